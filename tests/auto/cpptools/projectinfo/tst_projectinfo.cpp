/*
 * Tests how project files are sorted into project parts and how those parts are summed up for the
 * code model. Files are classified by kind, ProjectPartBuilder groups them by language and puts a
 * ProjectPart for each group into a ProjectInfo, and a tool chain, if there is one, adds macros,
 * header paths and a language version. ProjectInfo::finish has to run before the joined defines,
 * header paths and source files are read or compared. RecordingToolChain stands in for a compiler,
 * and the last test hands a finished ProjectInfo to the CppModelManager.
 */
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectpartbuilder.h>

#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>
#include <testlib/messagelog.h>

#include <projectexplorer/target.h>

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace CppTools;
using HeaderPath = ProjectPart::HeaderPath;

// These types are used as columns in the data tables, which requires them to be known to the
// meta-type system.
Q_DECLARE_METATYPE(ProjectFile::Kind)
Q_DECLARE_METATYPE(ProjectPart::LanguageVersion)
Q_DECLARE_METATYPE(ProjectPart::QtVersion)
Q_DECLARE_METATYPE(ProjectPart::HeaderPaths)

namespace {

// A tool chain that answers what the test sets and keeps the flags it was
// asked with.
class RecordingToolChain : public TestLib::TestToolChain
{
public:
    // The second argument is the type id that the tests later expect in
    // ProjectPart::toolchainType.
    RecordingToolChain() : TestToolChain("Recording", "Test.Recording") {}

    QByteArray predefinedMacros(const QStringList &flags) const override
    {
        // Only this query logs its flags, so askedFlags holds one entry per macro request, in call
        // order. A test can tell from it how often the tool chain was evaluated and with which
        // flags.
        askedFlags.append(flags);
        return macros;
    }
    // The flags passed in are ignored: a test chooses the answer through compilerBits, whatever
    // command line it hands over.
    CompilerFlags compilerFlags(const QStringList &) const override
    {
        return CompilerFlags(int(compilerBits));
    }
    WarningFlags warningFlags(const QStringList &) const override { return warnings; }
    QList<ProjectExplorer::HeaderPath> systemHeaderPaths(const QStringList &,
                                                         const Utils::FileName &root) const override
    {
        // Holds just the root of the latest call, unlike askedFlags, which collects.
        sysRoot = root;
        return systemPaths;
    }

    uint compilerBits = 0;
    WarningFlags warnings = WarningsAll;
    QByteArray macros;
    QList<ProjectExplorer::HeaderPath> systemPaths;
    // Mutable because the overridden queries are const but still have to record what they were
    // asked.
    mutable QList<QStringList> askedFlags;
    mutable Utils::FileName sysRoot;
};

// Gives a part as one comparable line, such as "app: a.cpp a.h", with the files relative to root
// and in the part's own order. The order therefore counts in the comparison.
QString partLine(const ProjectPart::Ptr &part, const QString &root)
{
    QStringList files;
    for (const ProjectFile &file : part->files)
        files << QDir(root).relativeFilePath(file.path);
    return part->displayName + ": " + files.join(' ');
}

} // namespace

class tst_ProjectInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classify_data();
    void classify();
    void kinds_data();
    void kinds();
    void partsPerLanguage_data();
    void partsPerLanguage();
    void templateCopiedPerCall();
    void partWithoutProject();
    void includePaths_data();
    void includePaths();
    void languageFeatures_data();
    void languageFeatures();
    void id_data();
    void id();
    void toolChainEvaluated_data();
    void toolChainEvaluated();
    void compilersDefaultStandard_data();
    void compilersDefaultStandard();
    void kitToolChainPerLanguage();
    void unions();
    void configFileDefines();
    void configFileEncoding_data();
    void configFileEncoding();
    void changes_data();
    void changes();
    void storedInModelManager();

private:
    // The folder that classify() writes its files into; most other tests use paths that need not
    // exist or a directory of their own.
    QTemporaryDir m_dir;
};

void tst_ProjectInfo::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
}

// Real files: a ".m" file is told from other languages by its text.
void tst_ProjectInfo::classify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ProjectFile::Kind>("kind");
    QTest::newRow("c") << "a.c" << QByteArray() << ProjectFile::CSource;
    // A plain ".h" counts as a C header, even in a C++ project. Whether it also goes to a C++ part
    // is decided later, when the files are grouped.
    QTest::newRow("h-is-c") << "a.h" << QByteArray() << ProjectFile::CHeader;
    QTest::newRow("hpp") << "a.hpp" << QByteArray() << ProjectFile::CXXHeader;
    QTest::newRow("cpp") << "a.cpp" << QByteArray() << ProjectFile::CXXSource;
    QTest::newRow("cc") << "a.cc" << QByteArray() << ProjectFile::CXXSource;
    // The import line is what marks this ".m" file as Objective-C, so the text must be on disk
    // when classify() reads it.
    QTest::newRow("objc") << "a.m" << QByteArray("#import <x.h>\n") << ProjectFile::ObjCSource;
    QTest::newRow("objc++") << "a.mm" << QByteArray() << ProjectFile::ObjCXXSource;
    QTest::newRow("form") << "a.ui" << QByteArray("<ui/>\n") << ProjectFile::Unclassified;
    // A name without a suffix gives nothing to go by and stays unclassified, whatever the text.
    QTest::newRow("no-suffix") << "TARN" << QByteArray("let a : X {}\n")
                               << ProjectFile::Unclassified;
}

void tst_ProjectInfo::classify()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(ProjectFile::Kind, kind);
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the text to disk; classify() opens the file by its name and would otherwise
    // possibly find it empty.
    file.close();
    QCOMPARE(ProjectFile::classify(file.fileName()), kind);
}

void tst_ProjectInfo::kinds_data()
{
    // Stored as int so that values outside the enumeration can be tested as well.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("source");
    // An unclassified file counts as a header, not as neither of the two.
    QTest::newRow("unclassified") << int(ProjectFile::Unclassified) << true << false;
    QTest::newRow("c-header") << int(ProjectFile::CHeader) << true << false;
    QTest::newRow("c-source") << int(ProjectFile::CSource) << false << true;
    QTest::newRow("objc++-header") << int(ProjectFile::ObjCXXHeader) << true << false;
    QTest::newRow("objc++-source") << int(ProjectFile::ObjCXXSource) << false << true;
    QTest::newRow("cuda") << int(ProjectFile::CudaSource) << false << true;
    QTest::newRow("opencl") << int(ProjectFile::OpenCLSource) << false << true;
    // Out-of-range values must give false for both questions, on either side of the enumeration.
    QTest::newRow("past-the-end") << 11 << false << false;
    QTest::newRow("negative") << -1 << false << false;
}

void tst_ProjectInfo::kinds()
{
    QFETCH(int, kind);
    QFETCH(bool, header);
    QFETCH(bool, source);
    QCOMPARE(ProjectFile::isHeader(ProjectFile::Kind(kind)), header);
    QCOMPARE(ProjectFile::isSource(ProjectFile::Kind(kind)), source);
}

void tst_ProjectInfo::partsPerLanguage_data()
{
    QTest::addColumn<QStringList>("files");
    // The text that partLine makes. Sources come before headers within a part, whatever the order
    // of the input.
    QTest::addColumn<QStringList>("parts"); // "name: files" in part order
    // One "CXX" for every C++ or Objective-C++ part, repeats included; C and Objective-C parts add
    // nothing, so a list shorter than the parts is normal.
    QTest::addColumn<QStringList>("languages");

    // A single part keeps the template's name as it is. The language suffix is added only when
    // there are several parts to tell apart.
    QTest::newRow("c-only-named-as-template")
        << QStringList({"m.c", "m.h"}) << QStringList({"app: m.c m.h"}) << QStringList();
    QTest::newRow("c++-headers-only")
        << QStringList({"a.hpp", "b.hh"}) << QStringList({"app: a.hpp b.hh"})
        << QStringList({"CXX"});
    // No sources at all: each header goes to the part of its own language, and the C header is not
    // repeated in the C++ part.
    QTest::newRow("c-and-c++-headers-only")
        << QStringList({"a.h", "b.hpp"}) << QStringList({"app (C11): a.h", "app (C++11): b.hpp"})
        << QStringList({"CXX"});
    // With a C++ source and no C source the ".h" file joins the C++ part, and no C part is made
    // for it.
    QTest::newRow("c++-with-header")
        << QStringList({"a.cpp", "a.h"}) << QStringList({"app: a.cpp a.h"})
        << QStringList({"CXX"});
    // Once both languages have sources, a.h belongs to both parts. In the C++ part its own header
    // b.hpp comes first and the C header last.
    QTest::newRow("c-and-c++")
        << QStringList({"a.h", "m.c", "b.hpp", "a.cc", "b.cxx"})
        << QStringList({"app (C11): m.c a.h", "app (C++11): a.cc b.cxx b.hpp a.h"})
        << QStringList({"CXX"});
    // The two C++ dialects both get the full set of headers, and as both are C++ the language is
    // reported twice.
    QTest::newRow("objc++-and-c++")
        << QStringList({"o.mm", "a.cpp", "a.h", "b.hpp"})
        << QStringList({"app (C++11): a.cpp b.hpp a.h", "app (Obj-C++11): o.mm b.hpp a.h"})
        << QStringList({"CXX", "CXX"});
    // The Objective-C part takes a.h but not b.hpp. That header then needs a C++ part of its own,
    // which has no sources and so does not take a.h either.
    QTest::newRow("objc-takes-c-headers")
        << QStringList({"o.m", "a.h", "b.hpp"})
        << QStringList({"app (Obj-C11): o.m a.h", "app (C++11): b.hpp"})
        << QStringList({"CXX"});
    QTest::newRow("unknown-left-out")
        << QStringList({"form.ui", "res.qrc", "x.c"}) << QStringList({"app: x.c"})
        << QStringList();
    // An unclassified file alone makes no part, not even an empty one.
    QTest::newRow("nothing") << QStringList({"TARN"}) << QStringList() << QStringList();
}

void tst_ProjectInfo::partsPerLanguage()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, parts);
    QFETCH(QStringList, languages);
    QTemporaryDir dir;
    QStringList paths;
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An Objective-C file needs text that shows its language, since ".m" alone does not settle
        // it; for the other files a line feed is enough.
        file.write(name.endsWith(".m") ? "#import <Foundation/Foundation.h>\n" : "\n");
        paths << file.fileName();
    }
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    builder.setDisplayName("app");
    builder.setProjectFile("/p/TARN:3:1");
    builder.setDefines("#define A 1\n");
    builder.setQtVersion(ProjectPart::Qt5);
    QStringList found;
    // The call that makes the parts sits in the loop head and runs once; info is filled by the
    // time the loop ends.
    for (const Core::Id &id : builder.createProjectPartsForFiles(paths))
        found << id.toString();
    QCOMPARE(found, languages);

    QStringList madeParts;
    for (const ProjectPart::Ptr &part : info.projectParts()) {
        madeParts << partLine(part, dir.path());
        QCOMPARE(part->projectFile, QString("/p/TARN:3:1"));
        QCOMPARE(part->projectDefines, QByteArray("#define A 1\n"));
        QCOMPARE(part->qtVersion, ProjectPart::Qt5);
        QCOMPARE(part->project, &project);
        // Without a kit the template's language stays.
        QCOMPARE(part->languageVersion, ProjectPart::CXX14);
        // Read from the name suffix, which exists only when there is more than one part. A row
        // with Objective-C files must therefore produce at least two parts for this check to hold.
        // The suffix also says "C++11" while languageVersion is CXX14: it names the group, not the
        // version set in the part.
        const bool objc = part->displayName.contains("Obj-");
        QCOMPARE(part->languageExtensions, objc ? ProjectPart::ObjectiveCExtensions
                                                : ProjectPart::NoExtensions);
        for (const ProjectFile &file : part->files)
            QCOMPARE(file.kind, ProjectFile::classify(file.path));
    }
    QCOMPARE(madeParts, parts);
}

// The template starts from the project; each call copies the template as it
// is then, so that earlier parts keep their settings.
void tst_ProjectInfo::templateCopiedPerCall()
{
    TestLib::FakeProject project("Demo", {}, "/work/demo.pro");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    // Nothing has been set yet, so this part shows what the template takes from the project alone:
    // its name and its project file.
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    builder.setDisplayName("lib");
    builder.setDefines("#define LIB\n");
    builder.setQtVersion(ProjectPart::NoQt);
    // The second call uses the changed template. The project file was not set again and so still
    // comes from the project.
    builder.createProjectPartsForFiles({"/p/b.cpp"});
    const QList<ProjectPart::Ptr> parts = info.projectParts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(0)->displayName, QString("Demo"));
    QCOMPARE(parts.at(0)->projectFile, QString("/work/demo.pro"));
    QCOMPARE(parts.at(0)->projectDefines, QByteArray());
    // UnknownQt is the start value, as opposed to NoQt, which has to be set; languageFeatures
    // shows that the two are treated differently.
    QCOMPARE(parts.at(0)->qtVersion, ProjectPart::UnknownQt);
    QCOMPARE(parts.at(1)->displayName, QString("lib"));
    QCOMPARE(parts.at(1)->projectFile, QString("/work/demo.pro"));
    QCOMPARE(parts.at(1)->projectDefines, QByteArray("#define LIB\n"));
    QCOMPARE(parts.at(1)->qtVersion, ProjectPart::NoQt);
}

void tst_ProjectInfo::partWithoutProject()
{
    // Made without a project on purpose, to see the builder reject its parts.
    ProjectInfo info;
    ProjectPartBuilder builder(info);
    // Has to exist before the call, so that it catches the messages given during it.
    TestLib::MessageLog log;
    // The languages are still reported although no part is stored, so the return value alone does
    // not tell that parts were added.
    QCOMPARE(builder.createProjectPartsForFiles({"/p/m.c", "/p/a.cpp"}),
             QList<Core::Id>({"CXX"}));
    // One soft assertion per part: the C part and the C++ part fail separately, and the function
    // carries on after the first.
    QCOMPARE(log.softAssertions(), QStringList({"part->project", "part->project"}));
    QVERIFY(info.projectParts().isEmpty());
}

void tst_ProjectInfo::includePaths_data()
{
    QTest::addColumn<QStringList>("directories");
    QTest::addColumn<ProjectPart::HeaderPaths>("headerPaths");
    const auto include = [](const QString &path) {
        return HeaderPath(path, HeaderPath::IncludePath);
    };
    const auto framework = [](const QString &path) {
        return HeaderPath(path, HeaderPath::FrameworkPath);
    };
    // A directory that is itself a framework bundle is turned into a framework path to the folder
    // around it: "/Library/Frameworks/Foo.framework" gives "/Library/Frameworks".
    QTest::newRow("bundle") << QStringList({"/Library/Frameworks/Foo.framework"})
                            << ProjectPart::HeaderPaths({framework("/Library/Frameworks")});
    // Without a slash there is no surrounding folder to cut out, so the entry stays an ordinary
    // include path.
    QTest::newRow("bundle-without-slash") << QStringList({"Foo.framework"})
                                          << ProjectPart::HeaderPaths({include("Foo.framework")});
    // The suffix is matched with regard to case, so ".Framework" is not a bundle.
    QTest::newRow("other-case") << QStringList({"/a/foo.Framework"})
                                << ProjectPart::HeaderPaths({include("/a/foo.Framework")});
    // The conversion keeps one entry for each input, in place. Removing duplicates is not its job;
    // headerPaths() of the whole ProjectInfo does that, as unions() shows.
    QTest::newRow("order-and-duplicates-kept")
        << QStringList({"/usr/include", "/opt/Bar.framework", "/usr/include"})
        << ProjectPart::HeaderPaths(
               {include("/usr/include"), framework("/opt"), include("/usr/include")});
}

void tst_ProjectInfo::includePaths()
{
    QFETCH(QStringList, directories);
    QFETCH(ProjectPart::HeaderPaths, headerPaths);
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    // Must not show up in the result: setIncludePaths replaces the header paths set before and
    // does not add to them.
    builder.setHeaderPaths({HeaderPath("/replaced", HeaderPath::IncludePath)});
    builder.setIncludePaths(directories);
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    QCOMPARE(info.projectParts().size(), 1);
    QCOMPARE(info.projectParts().at(0)->headerPaths, headerPaths);
}

void tst_ProjectInfo::languageFeatures_data()
{
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<ProjectPart::QtVersion>("qtVersion");
    QTest::addColumn<ProjectPart::LanguageVersion>("languageVersion");
    QTest::addColumn<bool>("qt");
    QTest::addColumn<bool>("keywords");
    QTest::addColumn<bool>("cxx11");

    // The switch stands on the second line, so a match at the very start of the text is not enough
    // to find it.
    const QByteArray noKeywords = "#define A 1\n#define QT_NO_KEYWORDS\n";
    QTest::newRow("qt5") << QByteArray("#define A 1\n") << ProjectPart::Qt5 << ProjectPart::CXX11
                         << true << true << true;
    QTest::newRow("no-keywords") << noKeywords << ProjectPart::Qt5 << ProjectPart::CXX14
                                 << true << false << true;
    QTest::newRow("no-keywords-with-value") << QByteArray("#define QT_NO_KEYWORDS 1\n")
                                            << ProjectPart::Qt4 << ProjectPart::CXX11
                                            << true << false << true;
    // The name must end where the macro name ends; a longer name with the same beginning leaves
    // the keywords on.
    QTest::newRow("longer-name") << QByteArray("#define QT_NO_KEYWORDS_EVER\n")
                                 << ProjectPart::Qt5 << ProjectPart::CXX11 << true << true << true;
    // The end of the text ends the name just as a line feed, a blank, a tab or a carriage return
    // does in the other rows.
    QTest::newRow("last-in-text") << QByteArray("#define QT_NO_KEYWORDS") << ProjectPart::Qt5
                                  << ProjectPart::CXX11 << true << false << true;
    // A first match that turns out to be a longer name must not end the search, because the real
    // switch follows on the next line.
    QTest::newRow("after-a-longer-name")
        << QByteArray("#define QT_NO_KEYWORDS_EVER\n#define QT_NO_KEYWORDS\n")
        << ProjectPart::Qt5 << ProjectPart::CXX11 << true << false << true;
    QTest::newRow("tab-and-value") << QByteArray("#define QT_NO_KEYWORDS\t1\n")
                                   << ProjectPart::Qt5 << ProjectPart::CXX11 << true << false
                                   << true;
    QTest::newRow("crlf") << QByteArray("#define A 1\r\n#define QT_NO_KEYWORDS\r\n")
                          << ProjectPart::Qt5 << ProjectPart::CXX11 << true << false << true;
    QTest::newRow("longer-name-crlf") << QByteArray("#define QT_NO_KEYWORDS_EVER\r\n")
                                      << ProjectPart::Qt5 << ProjectPart::CXX11 << true << true
                                      << true;
    // The words occur in the middle of a line, inside the value of A, and so do not count as a
    // directive.
    QTest::newRow("in-another-macros-value")
        << QByteArray("#define A \"#define QT_NO_KEYWORDS\"\n") << ProjectPart::Qt5
        << ProjectPart::CXX11 << true << true << true;
    // Without Qt the keywords are off even though no define switches them off.
    QTest::newRow("no-qt") << QByteArray("#define A 1\n") << ProjectPart::NoQt
                           << ProjectPart::CXX17 << false << false << true;
    // Only NoQt turns the Qt features off; a project whose Qt version is not known is handled like
    // one that uses Qt.
    QTest::newRow("unknown-qt-is-qt") << noKeywords << ProjectPart::UnknownQt
                                      << ProjectPart::CXX11 << true << false << true;
    QTest::newRow("c++98") << QByteArray() << ProjectPart::Qt5 << ProjectPart::CXX98
                           << true << true << false;
    // A C version must not set the C++11 feature, even with 11 in its name.
    QTest::newRow("c11") << QByteArray() << ProjectPart::NoQt << ProjectPart::C11
                         << false << false << false;
    QTest::newRow("c++14") << QByteArray() << ProjectPart::NoQt << ProjectPart::CXX14
                           << false << false << true;
}

void tst_ProjectInfo::languageFeatures()
{
    QFETCH(QByteArray, defines);
    QFETCH(ProjectPart::QtVersion, qtVersion);
    QFETCH(ProjectPart::LanguageVersion, languageVersion);
    QFETCH(bool, qt);
    QFETCH(bool, keywords);
    QFETCH(bool, cxx11);
    ProjectPart part;
    part.projectDefines = defines;
    part.qtVersion = qtVersion;
    part.languageVersion = languageVersion;
    // Tool-chain defines do not count, and other bits keep their values.
    part.toolchainDefines = "#define QT_NO_KEYWORDS\n";
    // The keyword and C++11 bits start out as the opposite of what is expected, so a function that
    // fails to write them cannot pass by luck. objectiveC is set to see that it survives.
    part.languageFeatures.objectiveC = true;
    part.languageFeatures.qtKeywords = !keywords;
    part.languageFeatures.cxx11 = !cxx11;
    part.updateLanguageFeatures();
    QCOMPARE(bool(part.languageFeatures.qtMacros), qt);
    QCOMPARE(bool(part.languageFeatures.qtPrivateMacros), qt);
    QCOMPARE(bool(part.languageFeatures.qtKeywords), keywords);
    QCOMPARE(bool(part.languageFeatures.cxx11), cxx11);
    // Compares enumerators by order, so the C versions have to rank below CXX14 and the C++
    // versions have to ascend.
    QCOMPARE(bool(part.languageFeatures.cxx14), languageVersion >= ProjectPart::CXX14);
    QCOMPARE(bool(part.languageFeatures.cxx17), languageVersion >= ProjectPart::CXX17);
    QVERIFY(part.languageFeatures.objectiveC);
}

void tst_ProjectInfo::id_data()
{
    QTest::addColumn<QString>("projectFile");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("id");
    // The id is the project file, a blank and the display name, which is what keeps several parts
    // of one project file apart.
    QTest::newRow("named") << "/p/TARN:3:1" << "app (C++11)" << "/p/TARN:3:1 app (C++11)";
    // With an empty name the blank is left out too.
    QTest::newRow("no-name") << "/p/p.pro" << QString() << "/p/p.pro";
    // Backslashes become slashes, so the same project file gives one id however its path is
    // written.
    QTest::newRow("backslashes") << "C:\\p\\p.pro" << "app" << "C:/p/p.pro app";
}

void tst_ProjectInfo::id()
{
    QFETCH(QString, projectFile);
    QFETCH(QString, displayName);
    QFETCH(QString, id);
    ProjectPart part;
    part.projectFile = projectFile;
    part.displayName = displayName;
    QCOMPARE(part.id(), id);
    // A copy is a new object, but its id is built from the copied fields and stays the same.
    QCOMPARE(part.copy()->id(), id);
}

void tst_ProjectInfo::toolChainEvaluated_data()
{
    QTest::addColumn<uint>("bits");
    QTest::addColumn<ProjectPart::LanguageVersion>("version");
    QTest::addColumn<int>("extensions");
    // No bit names a standard and the macros in this test have no __cplusplus, so the result falls
    // back to CXX11, not to the CXX14 that a new part starts with.
    QTest::newRow("none") << 0u << ProjectPart::CXX11 << 0;
    // 0x6 is 0x4 together with 0x2. As 0x2 alone gives C99 in the next row, the later standard
    // wins when both are set.
    QTest::newRow("c11-before-c99") << 0x6u << ProjectPart::C11 << 0;
    QTest::newRow("c99") << 0x2u << ProjectPart::C99 << 0;
    // 0x301 adds 0x200 to the 0x101 of the next row, which gives C++14. The check has to start at
    // the newest standard, because a compiler flag for a newer one leaves the older bits set.
    QTest::newRow("c++17-before-c++14") << 0x301u << ProjectPart::CXX17 << 0;
    QTest::newRow("c++14") << 0x101u << ProjectPart::CXX14 << 0;
    QTest::newRow("c++11") << 0x1u << ProjectPart::CXX11 << 0;
    QTest::newRow("c++98") << 0x400u << ProjectPart::CXX98 << 0;
    // 0x405 sets the C++98 bit 0x400, the C++11 bit 0x1 and the C bit 0x4. The C bit decides.
    QTest::newRow("c-before-c++") << 0x405u << ProjectPart::C11 << 0;
    // 0x49 is 0x40, 0x8 and 0x1: two extensions next to the C++11 bit, so extensions and language
    // version are read independently.
    QTest::newRow("gnu-openmp") << 0x49u << ProjectPart::CXX11
                                << int(ProjectPart::GnuExtensions | ProjectPart::OpenMPExtensions);
    // 0xf8 sets the five bits from 0x8 to 0x80 and no language bit, so the version falls back to
    // CXX11 again.
    QTest::newRow("all-extensions") << 0xf8u << ProjectPart::CXX11
                                    << int(ProjectPart::AllExtensions);
}

void tst_ProjectInfo::toolChainEvaluated()
{
    QFETCH(uint, bits);
    QFETCH(ProjectPart::LanguageVersion, version);
    QFETCH(int, extensions);
    RecordingToolChain toolChain;
    toolChain.compilerBits = bits;
    toolChain.macros = "#define __GNUC__ 4\n";
    using SystemPath = ProjectExplorer::HeaderPath;
    // Global and user paths both turn into plain include paths, and a framework path stays one.
    // The first entry then repeats what the part already has and must be dropped.
    toolChain.systemPaths = {{"/p/include", SystemPath::GlobalHeaderPath},
                             {"/usr/include", SystemPath::UserHeaderPath},
                             {"/Library/Frameworks", SystemPath::FrameworkHeaderPath}};
    ProjectPart part;
    // The project's own paths are set beforehand, since evaluateToolchain appends to them. They
    // must stay in front of the system paths.
    part.headerPaths = {HeaderPath("/p/include", HeaderPath::IncludePath),
                        HeaderPath("/usr/include", HeaderPath::FrameworkPath)};
    part.qtVersion = ProjectPart::NoQt;
    part.evaluateToolchain(&toolChain, {"-std=c++11"}, Utils::FileName::fromString("/sys"));
    QCOMPARE(part.languageVersion, version);
    QCOMPARE(int(part.languageExtensions), extensions);
    QCOMPARE(part.warningFlags, ProjectExplorer::ToolChain::WarningsAll);
    QCOMPARE(part.toolchainDefines, QByteArray("#define __GNUC__ 4\n"));
    QCOMPARE(part.toolchainType, Core::Id("Test.Recording"));
    // Exactly one entry: the macros are asked for once per evaluation, with the flags unchanged.
    QCOMPARE(toolChain.askedFlags, QList<QStringList>({{"-std=c++11"}}));
    QCOMPARE(toolChain.sysRoot.toString(), QString("/sys"));
    // Equal path and type once; the same path of another type is another.
    QCOMPARE(part.headerPaths, ProjectPart::HeaderPaths(
                                   {HeaderPath("/p/include", HeaderPath::IncludePath),
                                    HeaderPath("/usr/include", HeaderPath::FrameworkPath),
                                    HeaderPath("/usr/include", HeaderPath::IncludePath),
                                    HeaderPath("/Library/Frameworks", HeaderPath::FrameworkPath)}));
    // The features are brought up to date within evaluateToolchain, without a separate call to
    // updateLanguageFeatures.
    QCOMPARE(bool(part.languageFeatures.cxx11), version >= ProjectPart::CXX11);

    // A null tool chain is allowed and leaves the part as constructed, with CXX14 and no
    // tool-chain type.
    ProjectPart untouched;
    untouched.evaluateToolchain(nullptr, {}, Utils::FileName());
    QCOMPARE(untouched.languageVersion, ProjectPart::CXX14);
    QCOMPARE(untouched.toolchainType, Core::Id());
}

// Without a flag that names a standard, the compiler's own default is read
// from its macros, which its library headers follow too.
void tst_ProjectInfo::compilersDefaultStandard_data()
{
    QTest::addColumn<uint>("bits");
    QTest::addColumn<QByteArray>("macros");
    QTest::addColumn<ProjectPart::LanguageVersion>("version");
    // 0x8 stands for an extension and not for a standard, so the macro still decides.
    QTest::newRow("gnu++17 by default") << 0x8u << QByteArray("#define __cplusplus 201703L\n")
                                        << ProjectPart::CXX17;
    // The macro is found although another define comes before it.
    QTest::newRow("c++14 by default") << 0u << QByteArray("#define A 1\n#define __cplusplus 201402L\n")
                                      << ProjectPart::CXX14;
    // A value above the newest known one, 201703, is taken as the newest known standard and not as
    // unknown.
    QTest::newRow("later than known") << 0u << QByteArray("#define __cplusplus 202002L\n")
                                      << ProjectPart::CXX17;
    QTest::newRow("c++98 by default") << 0u << QByteArray("#define __cplusplus 199711L\n")
                                      << ProjectPart::CXX98;
    // The flag wins over the macro: 0x1 gives C++11 although __cplusplus says 201703.
    QTest::newRow("a flag names it") << 0x1u << QByteArray("#define __cplusplus 201703L\n")
                                     << ProjectPart::CXX11;
    // Without the macro there is nothing to read the default from, and CXX11 is the fallback.
    QTest::newRow("no __cplusplus") << 0u << QByteArray("#define __STDC_VERSION__ 201710L\n")
                                    << ProjectPart::CXX11;
}

void tst_ProjectInfo::compilersDefaultStandard()
{
    QFETCH(uint, bits);
    QFETCH(QByteArray, macros);
    QFETCH(ProjectPart::LanguageVersion, version);
    RecordingToolChain toolChain;
    toolChain.compilerBits = bits;
    toolChain.macros = macros;
    ProjectPart part;
    // The flags are left empty; what the compiler makes of them comes from compilerBits in any
    // case.
    part.evaluateToolchain(&toolChain, {}, Utils::FileName());
    QCOMPARE(part.languageVersion, version);
    QCOMPARE(bool(part.languageFeatures.cxx17), version >= ProjectPart::CXX17);
}

// The active target's kit: its tool chain with the C flags for C groups,
// the C++ flags for C++ groups, and its system root.
void tst_ProjectInfo::kitToolChainPerLanguage()
{
    // Declared ahead of the environment that uses it, so the directory is removed only after the
    // environment is gone.
    QTemporaryDir folder;
    TestLib::KitEnvironment environment(folder.path());
    environment.startKitManager();
    environment.loadKits();
    ProjectExplorer::Kit *kit = TestLib::KitEnvironment::addKit("Kit");
    auto toolChain = new RecordingToolChain;
    toolChain->compilerBits = 0x8;
    QVERIFY(ProjectExplorer::ToolChainManager::registerToolChain(toolChain));
    // The kit must carry the tool chain and the system root before the parts are made, since they
    // are read at that point.
    ProjectExplorer::ToolChainKitInformation::setToolChain(kit, toolChain);
    ProjectExplorer::SysRootKitInformation::setSysRoot(kit,
                                                       Utils::FileName::fromString("/sysroot"));

    TestLib::FakeProject project("p");
    project.ownsTree = true;
    project.addTarget(new ProjectExplorer::Target(&project, kit));
    // The builder finds the kit through the active target. Without one the parts would be made
    // without a tool chain and the checks below would mean nothing.
    QVERIFY(project.activeTarget());
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    builder.setCFlags({"-std=c99"});
    builder.setCxxFlags({"-std=c++14"});
    builder.createProjectPartsForFiles({"/p/m.c", "/p/a.cpp"});
    // One request per part in part order, C before C++, each with the flags of its own language
    // and not the two lists joined.
    QCOMPARE(toolChain->askedFlags, QList<QStringList>({{"-std=c99"}, {"-std=c++14"}}));
    QCOMPARE(toolChain->sysRoot.toString(), QString("/sysroot"));
    for (const ProjectPart::Ptr &part : info.projectParts()) {
        QCOMPARE(part->toolchainType, Core::Id("Test.Recording"));
        // Follows from compilerBits being 0x8, which sets the GNU extension and names no standard.
        QCOMPARE(part->languageExtensions, ProjectPart::GnuExtensions);
    }
}

void tst_ProjectInfo::unions()
{
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    // Used in both parts, to show that the union lists it once.
    const HeaderPath common("/p/include", HeaderPath::IncludePath);
    builder.setDefines("#define NDEBUG 1\n#define A B=C\n");
    builder.setHeaderPaths({common});
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    builder.setDefines("#define NDEBUG 1\n#define X \n");
    // Brings "/p/include" a second time as a framework path. As the type differs, it has to stay
    // an entry of its own.
    builder.setHeaderPaths({{"/p/fw", HeaderPath::FrameworkPath}, common,
                            {"/p/include", HeaderPath::FrameworkPath}});
    // a.cpp is in both parts now, so the set of source files has to merge it.
    builder.createProjectPartsForFiles({"/p/b.cpp", "/p/a.cpp"});
    // Set by hand because there is no kit here, and before finish(), which collects the defines
    // from the parts.
    info.projectParts().at(1)->toolchainDefines = "#define __GNUC__ 4\n";
    info.finish();
    QCOMPARE(info.projectParts().size(), 2);
    // Tool-chain defines before the project's, part by part; the merge of
    // repeated lines is the model manager's.
    QCOMPARE(info.defines(), QByteArray("#define NDEBUG 1\n#define A B=C\n"
                                        "#define __GNUC__ 4\n#define NDEBUG 1\n#define X \n"));
    // Paths appear in the order in which they are first met, and the repeated common entry of the
    // second part is dropped. The defines above, in contrast, keep their repeated NDEBUG line.
    QCOMPARE(info.headerPaths(), ProjectPart::HeaderPaths(
                                     {common, {"/p/fw", HeaderPath::FrameworkPath},
                                      {"/p/include", HeaderPath::FrameworkPath}}));
    QCOMPARE(info.sourceFiles(), QSet<QString>({"/p/a.cpp", "/p/b.cpp"}));
    // finish brings the parts' features up to date.
    QVERIFY(info.projectParts().at(0)->languageFeatures.qtKeywords);

    // Parts compare by identity.
    ProjectInfo same(&project);
    // Same project but no parts, hence unequal.
    QVERIFY(!(same == info));
    // The assignment copies the pointers to the parts and not the parts themselves, which is why
    // the two are equal afterwards.
    same = info;
    QVERIFY(same == info);
    // Compiler call data is part of the comparison too, even with identical parts.
    same.setCompilerCallData({{"/p/a.cpp", {{"g++", "-c", "a.cpp"}}}});
    QVERIFY(same != info);
    ProjectInfo rebuilt(&project);
    // The copies have the same contents but are new objects, so the rebuilt info differs from the
    // old one.
    for (const ProjectPart::Ptr &part : info.projectParts())
        rebuilt.appendProjectPart(part->copy());
    rebuilt.finish();
    QVERIFY(rebuilt != info);
}

// The config file's text goes between line feeds after the part's defines;
// one that cannot be read leaves the line feeds alone.
void tst_ProjectInfo::configFileDefines()
{
    QTemporaryDir dir;
    QFile config(dir.filePath("config.h"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The text has no line feed at its end, so the closing one in the expected result must be
    // added by the code. The two bytes are one non-ASCII character in UTF-8, which has to pass
    // through unchanged.
    config.write("#define FROM_CONFIG \"\xc3\xa4\"");
    config.close();
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    builder.setDefines("#define A 1\n");
    builder.setConfigFileName(config.fileName());
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    // The name is changed between the calls, so the first part keeps the readable file and only
    // the second gets the missing one.
    builder.setConfigFileName(dir.filePath("missing.h"));
    builder.createProjectPartsForFiles({"/p/b.cpp"});
    info.finish();
    // For the first part: "#define A 1" with its own line feed, one more, the file's text, and a
    // closing one. For the second part the text is empty and the two added line feeds follow each
    // other, which makes three in a row.
    QCOMPARE(info.defines(), QByteArray("#define A 1\n\n#define FROM_CONFIG \"\xc3\xa4\"\n"
                                        "#define A 1\n\n\n"));
    // A file that cannot be read gives an empty array and no error.
    QCOMPARE(ProjectPart::readProjectConfigFile(info.projectParts().at(1)), QByteArray());
}

void tst_ProjectInfo::configFileEncoding_data()
{
    QTest::addColumn<QByteArray>("localeCodec");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray utf8("#define G \"caf\xc3\xa9\"\n");
    // Valid UTF-8 is taken as such before the locale is considered. Read as Latin-1, the two bytes
    // of the accented letter would come out as two characters.
    QTest::newRow("utf8-in-latin1-locale") << QByteArray("ISO-8859-1") << utf8 << utf8;
    QTest::newRow("utf8-in-utf8-locale") << QByteArray("UTF-8") << utf8 << utf8;
    // A single 0xe9 before a quote is not valid UTF-8, so the text is read as Latin-1 and the
    // letter becomes the two bytes 0xc3 0xa9.
    QTest::newRow("latin1-in-latin1-locale")
        << QByteArray("ISO-8859-1") << QByteArray("#define G \"caf\xe9\"\n") << utf8;
    // The locale is of no help here, as the text is not valid in it; the result must still be the
    // same.
    QTest::newRow("latin1-in-utf8-locale")
        << QByteArray("UTF-8") << QByteArray("#define G \"caf\xe9\"\n") << utf8;
    // The byte order mark is used up in reading and must not reach the defines, where it would
    // stand before the first directive.
    QTest::newRow("utf8-bom-in-latin1-locale")
        << QByteArray("ISO-8859-1") << "\xef\xbb\xbf" + utf8 << utf8;
    // The codec writes a byte order mark in front, and it is this mark that tells the reader of
    // the two-byte encoding.
    QTest::newRow("utf16-bom-in-latin1-locale")
        << QByteArray("ISO-8859-1")
        << QTextCodec::codecForName("UTF-16")->fromUnicode(QString::fromUtf8(utf8)) << utf8;
}

// The configuration file comes to the code model as UTF-8 from the encoding
// it was saved in, whatever the locale's.
void tst_ProjectInfo::configFileEncoding()
{
    QFETCH(QByteArray, localeCodec);
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, expected);

    // The locale codec is global to the process. Putting it back in a destructor also works when
    // QVERIFY returns early, so a failed row does not affect those after it.
    struct LocaleCodec
    {
        explicit LocaleCodec(const QByteArray &name)
        {
            QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
        }
        // A null codec makes Qt go back to the system's own locale codec.
        ~LocaleCodec() { QTextCodec::setCodecForLocale(nullptr); }
    } locale(localeCodec);
    QTemporaryDir dir;
    QFile config(dir.filePath("app.config"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(contents);
    config.close();
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPartBuilder builder(info);
    builder.setConfigFileName(config.fileName());
    builder.createProjectPartsForFiles({"/p/a.cpp"});
    QCOMPARE(ProjectPart::readProjectConfigFile(info.projectParts().at(0)), expected);
}

void tst_ProjectInfo::changes_data()
{
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<QString>("headerPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("definesChanged");
    QTest::addColumn<bool>("configurationChanged");
    QTest::addColumn<bool>("configurationOrFilesChanged");
    // The file is the second one of the project; /p/a.cpp is in both versions. The values here
    // match the old version exactly.
    QTest::newRow("same") << QByteArray("#define A\n") << "/p/inc" << "/p/b.cpp"
                          << false << false << false;
    // The three questions widen from left to right: a changed define also counts as a changed
    // configuration, and that as a change of configuration or files.
    QTest::newRow("one-more-define") << QByteArray("#define A\n#define B\n") << "/p/inc"
                                     << "/p/b.cpp" << true << true << true;
    QTest::newRow("header-path") << QByteArray("#define A\n") << "/p/other" << "/p/b.cpp"
                                 << false << true << true;
    // Another file in place of b.cpp leaves defines and header paths alone, so only the widest
    // question answers yes.
    QTest::newRow("files") << QByteArray("#define A\n") << "/p/inc" << "/p/c.cpp"
                           << false << false << true;
}

void tst_ProjectInfo::changes()
{
    QFETCH(QByteArray, defines);
    QFETCH(QString, headerPath);
    QFETCH(QString, file);
    QFETCH(bool, definesChanged);
    QFETCH(bool, configurationChanged);
    QFETCH(bool, configurationOrFilesChanged);
    TestLib::FakeProject project("p");
    project.ownsTree = true;
    // Builds a whole ProjectInfo from scratch on each call, so the two versions share the project
    // but none of the parts.
    const auto make = [&project](const QByteArray &defines, const QString &headerPath,
                                 const QString &file) {
        ProjectInfo info(&project);
        ProjectPartBuilder builder(info);
        builder.setDefines(defines);
        builder.setIncludePaths({headerPath});
        builder.createProjectPartsForFiles({"/p/a.cpp", file});
        // Has to come before the comparison, as the joined defines, paths and files are put
        // together here.
        info.finish();
        return info;
    };
    const ProjectInfo old = make("#define A\n", "/p/inc", "/p/b.cpp");
    const ProjectInfo updated = make(defines, headerPath, file);
    QCOMPARE(updated.definesChanged(old), definesChanged);
    QCOMPARE(updated.configurationChanged(old), configurationChanged);
    QCOMPARE(updated.configurationOrFilesChanged(old), configurationOrFilesChanged);
    // New parts all the same.
    QVERIFY(updated != old);
}

void tst_ProjectInfo::storedInModelManager()
{
    CppModelManager *manager = CppModelManager::instance();
    auto project = std::make_unique<TestLib::FakeProject>("p");
    project->ownsTree = true;
    // A project the manager has not been told about gives an invalid info.
    QVERIFY(!manager->projectInfo(project.get()).isValid());
    ProjectInfo info(project.get());
    // The builder may be a temporary, because it works on info by reference and the parts stay
    // there.
    ProjectPartBuilder(info).createProjectPartsForFiles({"/p/a.cpp"});
    info.finish();
    // The info must be finished at this point; the manager returns at once with a future for the
    // indexing.
    const QFuture<void> future = manager->updateProjectInfo(info);
    // The new file is indexed in the background.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 60000);
    // A cancelled future also counts as finished, so this has to be asked separately.
    QVERIFY(!future.isCanceled());
    QVERIFY(manager->projectInfo(project.get()) == info);

    // A closed project leaves nothing behind for a later one at its address.
    ProjectExplorer::Project *gone = project.get();
    project.reset();
    QVERIFY(!manager->projectInfo(gone).isValid());
}

// No GUI is needed here, so a core application is enough; it still provides the event handling
// that the wait for the future depends on.
QTEST_GUILESS_MAIN(tst_ProjectInfo)

#include "tst_projectinfo.moc"
