/*
 * Tests InspectionReport, which dumps the state of the code model to a text file: its value
 * conversions, the choice and creation of the file, and the layout of the sections. init() points
 * TMPDIR at a new folder before each test and data row, so that files of different rows do not
 * mix. The text checks go through reportText(), which builds a report, lets a callback write
 * sections and reads the file back once the report is gone. A report writes its last line when it
 * is destroyed and names its file on standard error, so reports live in inner scopes with a
 * CaptureFd around them.
 */
#include <cpptools/cppmodelmanager.h>
#include <cpptools/inspectionreport.h>
#include <cpptools/workingcopy.h>

#include <testlib/capturefd.h>
#include <testlib/fakeproject.h>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace CppTools;
using CPlusPlus::Document;
using HeaderPath = ProjectPart::HeaderPath;

class tst_InspectionReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void conversions_data();
    void conversions();
    void fileName_data();
    void fileName();
    void newFileOnCollision_data();
    void newFileOnCollision();
    void standardErrorWithoutFile();
    void fullReport();
    void privateSnapshot();
    void fieldsKeepToTheirLines_data();
    void fieldsKeepToTheirLines();
    void textKeptInAnyLocale();

private:
    // Runs `write` on a new report and returns the finished text, or an empty string if the file
    // cannot be opened. `globalSnapshot` is what writeSnapshot() compares documents with; while it
    // is empty, no document can count as shared.
    QString reportText(const std::function<void(InspectionReport &)> &write,
                       const CPlusPlus::Snapshot &globalSnapshot = CPlusPlus::Snapshot());

    QTemporaryDir m_tempRoot;
    QString m_tempDir;
};

void tst_InspectionReport::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The manager only stores what it is told, so that the parts of a file
    // are known at once.
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_tempRoot.isValid());
}

// Each test its own temporary folder, so that file names can be counted.
void tst_InspectionReport::init()
{
    // QtTest calls init() before each data row as well, so the row's tag is part of the name:
    // "fileName" and "with-id" give "fileNamewith-id". For a test without rows the tag is null and
    // adds nothing.
    m_tempDir = m_tempRoot.filePath(QTest::currentTestFunction()
                                    + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(m_tempDir));
    // QDir::tempPath() reads TMPDIR at each call on Unix, so the change works at once, which the
    // check below confirms. standardErrorWithoutFile() sets another value, and the next init()
    // replaces it.
    qputenv("TMPDIR", m_tempDir.toLocal8Bit());
    QCOMPARE(QDir::tempPath(), m_tempDir);
}

// The conversions run while the table is built and the rows keep just their results, so
// conversions() compares two finished strings. The "outside" rows cast numbers that have no
// enumerator, and these have to give an empty string.
void tst_InspectionReport::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    using R = InspectionReport;
    QTest::newRow("date-time") << R::toString(QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5)))
                               << "13:04:05 02.01.24";
    // A file's time, kept in UTC, is shown in local time: three hours east here.
    {
        const QByteArray zone = qgetenv("TZ");
        // In POSIX notation the sign is reversed: XYZ-3 is three hours ahead of UTC. 23:04:05 on 2
        // January therefore becomes 02:04:05 on 3 January, so the date has to move along with the
        // time.
        qputenv("TZ", "XYZ-3");
        QTest::newRow("utc-date-time")
                << R::toString(QDateTime(QDate(2024, 1, 2), QTime(23, 4, 5), Qt::UTC))
                << "02:04:05 03.01.24";
        // A null array means that TZ was unset, which is not the same as being set to an empty
        // value, so the two cases are restored differently.
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
    }
    QTest::newRow("unsigned") << R::toString(4294967295u) << "4294967295";
    QTest::newRow("yes") << R::toString(true) << "Yes";
    QTest::newRow("no") << R::toString(false) << "No";
    QTest::newRow("unchecked") << R::toString(Document::NotChecked) << "Unchecked";
    QTest::newRow("full-check") << R::toString(Document::CheckWithBodies) << "FullCheck";
    QTest::newRow("fast-check") << R::toString(Document::CheckWithoutBodies) << "FastCheck";
    QTest::newRow("check-mode-outside") << R::toString(Document::CheckMode(3)) << QString();
    QTest::newRow("warning") << R::toString(Document::DiagnosticMessage::Warning) << "Warning";
    QTest::newRow("fatal") << R::toString(Document::DiagnosticMessage::Fatal) << "Fatal";
    QTest::newRow("level-outside") << R::toString(Document::DiagnosticMessage::Level(3))
                                   << QString();
    QTest::newRow("c89") << R::toString(ProjectPart::C89) << "C89";
    QTest::newRow("cxx03") << R::toString(ProjectPart::CXX03) << "CXX03";
    QTest::newRow("cxx17") << R::toString(ProjectPart::CXX17) << "CXX17";
    QTest::newRow("version-outside") << R::toString(ProjectPart::LanguageVersion(8)) << QString();
    QTest::newRow("no-extensions") << R::toString(ProjectPart::LanguageExtensions()) << QString();
    QTest::newRow("one-extension") << R::toString(ProjectPart::LanguageExtensions(
                                          ProjectPart::ObjectiveCExtensions))
                                   << "ObjectiveCExtensions";
    // The names come in the order of the bits, not of the operands: OpenMP is given first and
    // printed last.
    QTest::newRow("extensions-in-bit-order")
        << R::toString(ProjectPart::OpenMPExtensions | ProjectPart::GnuExtensions
                       | ProjectPart::BorlandExtensions)
        << "GnuExtensions, BorlandExtensions, OpenMPExtensions";
    // 0xff also sets bits that have no name here; they add nothing to the text, not even a
    // separator.
    QTest::newRow("all-extensions") << R::toString(ProjectPart::LanguageExtensions(0xff))
                                    << "GnuExtensions, MicrosoftExtensions, BorlandExtensions, "
                                       "OpenMPExtensions, ObjectiveCExtensions";
    QTest::newRow("unknown-qt") << R::toString(ProjectPart::UnknownQt) << "UnknownQt";
    QTest::newRow("qt5") << R::toString(ProjectPart::Qt5) << "Qt5";
    QTest::newRow("qt-outside") << R::toString(ProjectPart::QtVersion(3)) << QString();
    QTest::newRow("qt-below") << R::toString(ProjectPart::QtVersion(-2)) << QString();
    QTest::newRow("unclassified") << R::toString(ProjectFile::Unclassified) << "Unclassified";
    QTest::newRow("objc++-header") << R::toString(ProjectFile::ObjCXXHeader) << "ObjCXXHeader";
    QTest::newRow("opencl") << R::toString(ProjectFile::OpenCLSource) << "OpenCLSource";
    QTest::newRow("kind-outside") << R::toString(ProjectFile::Kind(11)) << QString();
    QTest::newRow("eof-token") << R::toString(CPlusPlus::T_EOF_SYMBOL) << "T_EOF_SYMBOL";
    // Several enumerators can share one value, as T_AMPER and T_BITAND do. Their names are then
    // joined with slashes.
    QTest::newRow("token-alternative") << R::toString(CPlusPlus::T_BITAND) << "T_AMPER/T_BITAND";
    QTest::newRow("token-three-names") << R::toString(CPlusPlus::T___ASM__)
                                       << "T_ASM/T___ASM/T___ASM__";
    QTest::newRow("typeof") << R::toString(CPlusPlus::T_TYPEOF)
                            << "T___TYPEOF__/T_TYPEOF/T___TYPEOF";
    QTest::newRow("first-objc-keyword") << R::toString(CPlusPlus::T_AT_CATCH) << "T_AT_CATCH";
    // 196 is the last value with a name and 197 the first without, so this row and the next pin
    // down the end of the token names. Both numbers have to move when a token is added.
    QTest::newRow("last-token") << R::toString(CPlusPlus::Kind(196)) << "T_Q_GADGET";
    QTest::newRow("token-outside") << R::toString(CPlusPlus::Kind(197)) << QString();
    QTest::newRow("header-paths")
        << R::toString(ProjectPart::HeaderPaths(
               {HeaderPath("/usr/include", HeaderPath::IncludePath),
                HeaderPath("/Library/Frameworks", HeaderPath::FrameworkPath)}))
        << "/usr/include (include path)\n/Library/Frameworks (framework path)";
    QTest::newRow("string-list") << R::toString(QStringList({"/b", "/a"})) << "/b\n/a";
    QTest::newRow("project-files-sorted")
        << R::toString(QVector<ProjectFile>({{"/p/b.cpp", ProjectFile::CXXSource},
                                             {"/p/B.h", ProjectFile::CHeader},
                                             {"/p/a.cpp", ProjectFile::CXXSource}}))
        << "/p/B.h\n/p/a.cpp\n/p/b.cpp";
    QTest::newRow("local-include")
        << R::toString(Document::Include("a.h", "/p/a.h", 3, CPlusPlus::Client::QuotedInclude))
        << "\"a.h\"";
    QTest::newRow("global-include")
        << R::toString(Document::Include("vector", QString(), 1, CPlusPlus::Client::AngleInclude))
        << "<vector>";
    QTest::newRow("next-include")
        << R::toString(Document::Include("b.h", QString(), 1, CPlusPlus::Client::NextInclude))
        << "<b.h>";
}

void tst_InspectionReport::conversions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void tst_InspectionReport::fileName_data()
{
    QTest::addColumn<QString>("logFileId");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("with-id") << "updateProjectInfo"
                             << "orb-codemodelinspection_\\d{6}_\\d{6}_updateProjectInfo\\.txt";
    QTest::newRow("without-id") << QString() << "orb-codemodelinspection_\\d{6}_\\d{6}\\.txt";
}

// In the temporary folder, readable by the owner alone, the name on
// standard error.
void tst_InspectionReport::fileName()
{
    QFETCH(QString, logFileId);
    QFETCH(QString, pattern);
    QString name;
    TestLib::CaptureFd capture(stderr);
    {
        // The inner scope ends the report, which then writes its END line and closes the file.
        // Read any earlier, the text could be incomplete.
        InspectionReport report(CPlusPlus::Snapshot(), logFileId);
        name = report.logFileName();
    }
    const QString printed = QString::fromLocal8Bit(capture.finish());
    QCOMPARE(QFileInfo(name).path(), m_tempDir);
    QVERIFY2(QRegularExpression('^' + pattern + '$').match(QFileInfo(name).fileName()).hasMatch(),
             qPrintable(name));
    QCOMPARE(printed, "Code model inspection log file is \"" + name + "\".\n");
    // Qt gives the owner's rights twice on Unix, as Owner and as User for the current user, so
    // this set stands for mode 0600. A right for the group or for others would make the values
    // differ.
    QCOMPARE(QFile(name).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                            | QFile::WriteUser);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("*** START Code Model Inspection Report for "));
    QVERIFY(text.endsWith("*** END Code Model Inspection Report\n"));
}

// A taken name, even a link to elsewhere, is left alone: the next free
// "-N" is used.
void tst_InspectionReport::newFileOnCollision_data()
{
    // A plain entry is made as a file holding "kept". A leading @ makes a link to the existing
    // file "target", a leading ! a link to "nowhere", which does not exist.
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("made");
    QTest::newRow("free") << QStringList() << "r.txt";
    QTest::newRow("taken") << QStringList({"r.txt"}) << "r-1.txt";
    QTest::newRow("two-taken") << QStringList({"r.txt", "r-1.txt"}) << "r-2.txt";
    // The lowest free number is taken, not the one after the highest.
    QTest::newRow("gap") << QStringList({"r.txt", "r-2.txt"}) << "r-1.txt";
    QTest::newRow("link") << QStringList({"@r.txt"}) << "r-1.txt";
    // QFileInfo::exists() is false for a link without a target, so a mere test for existence would
    // take this name for free, and opening it would create "nowhere" through the link.
    QTest::newRow("dangling-link") << QStringList({"!r.txt"}) << "r-1.txt";
}

void tst_InspectionReport::newFileOnCollision()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, made);
    const QString target = m_tempDir + "/target";
    QFile targetFile(target);
    QVERIFY(targetFile.open(QIODevice::WriteOnly));
    targetFile.write("kept");
    targetFile.close();
    for (QString name : taken) {
        if (name.startsWith('@')) {
            QVERIFY(QFile::link(target, m_tempDir + '/' + name.mid(1)));
        } else if (name.startsWith('!')) {
            QVERIFY(QFile::link(m_tempDir + "/nowhere", m_tempDir + '/' + name.mid(1)));
        } else {
            QFile file(m_tempDir + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
    }
    QFile file;
    const QString name = InspectionReport::createNewFile(&file, m_tempDir + "/r", ".txt");
    QCOMPARE(name, m_tempDir + '/' + made);
    QVERIFY(file.isOpen());
    // Three bytes against the four of "kept": the size checked below shows that the file started
    // out empty and that the returned name belongs to the file that was opened.
    QCOMPARE(file.write("new"), qint64(3));
    file.close();
    QCOMPARE(QFileInfo(name).size(), qint64(3));
    // Links to "target" are followed, so a write through one would show here as changed content.
    // Links without a target are not listed, hence the separate check for "nowhere" after the
    // loop. The loop's `name` holds bare file names, as `made` does, and hides the full path
    // above.
    for (const QString &name : QDir(m_tempDir).entryList(QDir::Files)) {
        if (name != made) {
            QFile other(m_tempDir + '/' + name);
            QVERIFY(other.open(QIODevice::ReadOnly));
            QCOMPARE(other.readAll(), QByteArray("kept"));
        }
    }
    QVERIFY(!QFileInfo::exists(m_tempDir + "/nowhere"));

    // Two reports within one second get two files.
    QString first;
    QString second;
    {
        // Both reports are open at once and share their id and, as a rule, their second. Should
        // the clock tick between them the names differ anyway, so the result does not depend on
        // timing.
        TestLib::CaptureFd capture(stderr);
        InspectionReport one(CPlusPlus::Snapshot(), "same");
        InspectionReport two(CPlusPlus::Snapshot(), "same");
        first = one.logFileName();
        second = two.logFileName();
    }
    QVERIFY(!first.isEmpty());
    QVERIFY(!second.isEmpty());
    QVERIFY(first != second);
}

// A folder that cannot take the file (here a plain file, which even the
// super user cannot create files in): the report goes to standard error.
void tst_InspectionReport::standardErrorWithoutFile()
{
    const QString notAFolder = m_tempDir + "/plain";
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    QCOMPARE(QDir::tempPath(), notAFolder);
    TestLib::CaptureFd capture(stderr);
    {
        // The braces are needed: with round brackets this line would declare a function that
        // returns a report.
        InspectionReport report{CPlusPlus::Snapshot()};
        QCOMPARE(report.logFileName(), QString());
        report.writeWorkingCopy(WorkingCopy());
    }
    const QString printed = QString::fromLocal8Bit(capture.finish());
    // The report itself is on standard error now and has to start with its own first line, so no
    // message about a log file may come before it.
    QVERIFY2(printed.startsWith("*** START Code Model Inspection Report for "),
             qPrintable(printed));
    QVERIFY(printed.contains("\nWorking Copy contains 0 entries{{{1\n"));
    QVERIFY(printed.endsWith("\n*** END Code Model Inspection Report\n"));
    QCOMPARE(QDir(m_tempDir).entryList(QDir::Files), QStringList({"plain"}));
}

QString tst_InspectionReport::reportText(const std::function<void(InspectionReport &)> &write,
                                         const CPlusPlus::Snapshot &globalSnapshot)
{
    QString name;
    {
        // Declared before the report and so destroyed after it, which keeps whatever the report
        // prints, up to its very end, out of the test's own output.
        TestLib::CaptureFd capture(stderr);
        InspectionReport report(globalSnapshot);
        name = report.logFileName();
        write(report);
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Decoded as UTF-8 and not with the locale's codec, which textKeptInAnyLocale() swaps.
    return QString::fromUtf8(file.readAll());
}

namespace {

// A document with a record of every kind.
Document::Ptr fullDocument(const QString &fileName)
{
    Document::Ptr document = Document::create(fileName);
    document->setRevision(3);
    document->setEditorRevision(5);
    document->setLastModified(QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5)));
    // This include is resolved and the next one is not, as its empty path shows. fullReport()
    // expects them the other way round, the unresolved one first.
    document->recordInclude(Document::Include("vector", "/usr/include/c++/12/vector", 1,
                                              CPlusPlus::Client::AngleInclude));
    document->recordInclude(Document::Include("missing.h", QString(), 2,
                                              CPlusPlus::Client::QuotedInclude));
    document->appendDiagnostic(Document::DiagnosticMessage(
        Document::DiagnosticMessage::Warning, fileName, 2, 10,
        "missing.h: No such file or directory"));
    CPlusPlus::Macro macro;
    macro.setName("A");
    macro.setBodyText("1");
    macro.setLine(4);
    document->recordMacro(macro);
    CPlusPlus::Macro function;
    function.setName("FN");
    function.setFunctionLike(true);
    // Offset 40 plus length 6 gives "begin=40, end=46" in the report, and the two argument ranges
    // give "args=2". The numbers are just recorded and need not fit the seven bytes of source set
    // below.
    document->recordMacroUse(function, 40, 6, 40, 6, 5,
                             {CPlusPlus::MacroArgumentRange(43, 1, 43, 1),
                              CPlusPlus::MacroArgumentRange(45, 1, 45, 1)});
    document->setUtf8Source("int a;\n");
    // The same for all documents made here, so two copies of one path count as equal in
    // privateSnapshot().
    document->setFingerprint("a1");
    return document;
}

} // namespace

void tst_InspectionReport::fullReport()
{
    TestLib::FakeProject project("demo", {}, "/work/demo/demo.pro");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = "app";
    part->projectFile = "/work/demo/TARN:3:1";
    part->project = &project;
    part->projectConfigFile = "/work/demo/config.h";
    part->files = {{"/work/demo/a.cpp", ProjectFile::CXXSource},
                   {"/work/demo/a.h", ProjectFile::CHeader}};
    // The line break at the end yields one more line in the report, made of indentation alone.
    // projectDefines ends without a break and gets no such line.
    part->toolchainDefines = "#define __GNUC__ 4\n";
    part->projectDefines = "#define A 1";
    part->headerPaths = {HeaderPath("/usr/include", HeaderPath::IncludePath),
                         HeaderPath("/Library/Frameworks", HeaderPath::FrameworkPath)};
    part->precompiledHeaders = QStringList({"/work/demo/pch.h"});
    part->languageVersion = ProjectPart::CXX11;
    part->languageExtensions = ProjectPart::GnuExtensions | ProjectPart::OpenMPExtensions;
    part->qtVersion = ProjectPart::Qt5;
    info.appendProjectPart(part);
    // A part left at its defaults shows how absent values are printed: "<None>" for the project,
    // CXX14 and UnknownQt as they stand, and no headings for the empty lists.
    info.appendProjectPart(ProjectPart::Ptr(new ProjectPart));
    info.finish();
    // The project parts of a document come from the manager, not from the snapshot: "app" appears
    // for a.cpp because the part registered here lists that file.
    CppModelManager::instance()->updateProjectInfo(info);

    CPlusPlus::Snapshot snapshot;
    snapshot.insert(fullDocument("/work/demo/a.cpp"));
    WorkingCopy workingCopy;
    workingCopy.insert("/work/demo/a.cpp", "int a;", 12);

    const QString text = reportText([&](InspectionReport &report) {
        report.writeProjectInfos({info});
        // The same snapshot is also passed as the global one, so the document counts as shared.
        // The final true has it written in full all the same, where privateSnapshot() expects just
        // its name.
        report.writeSnapshot(snapshot, "Global/Indexing Snapshot (1 Documents)", true);
        report.writeWorkingCopy(workingCopy);
        report.writeMergedEntities(part->headerPaths, "#define A 1\n#define B\n");
    }, snapshot);
    // The manager was given an info that points to the local `project`, so an empty one replaces
    // it before the function ends. This comes ahead of QCOMPARE, which returns at once on failure.
    CppModelManager::instance()->updateProjectInfo(ProjectInfo(&project));

    // Compared character by character, so blanks at the ends of lines count, for instance after
    // "==>" where an include has no path. Header paths appear in two forms: without a blank before
    // the bracket in a project part, and with one in the merged section. The merged defines and
    // the source block are not indented.
    const QString expected = QString::fromUtf8(R"report(*** START Code Model Inspection Report for Vortane 3.6.1 from revision 
Note: This file contains vim fold markers ("{{{n"). Make use of them via ":set foldmethod=marker".
Projects loaded: 1{{{1
  Project demo (/work/demo/demo.pro){{{2
      Project Config File: /work/demo/config.h
    Project Part "/work/demo/TARN:3:1 app"{{{3
      Project Part Name   : app
      Project Name        : demo
      Project File        : /work/demo/demo.pro
      Lanugage Version    : CXX11
      Lanugage Extensions : GnuExtensions, OpenMPExtensions
      Qt Version          : Qt5
      Files:{{{4
        CXXSource: /work/demo/a.cpp
        CHeader: /work/demo/a.h
      Toolchain Defines:{{{4
        #define __GNUC__ 4
        
      Project Defines:{{{4
        #define A 1
      Header Paths:{{{4
        /usr/include(include path)
        /Library/Frameworks(framework path)
      Precompiled Headers:{{{4
        /work/demo/pch.h
    Project Part ""{{{3
      Project Part Name   : 
      Project Name        : <None>
      Project File        : <None>
      Lanugage Version    : CXX14
      Lanugage Extensions : 
      Qt Version          : UnknownQt
Snapshot "Global/Indexing Snapshot (1 Documents)"{{{1
  Globally-Shared documents{{{2
    Document "/work/demo/a.cpp"{{{3
      Last Modified  : 13:04:05 02.01.24
      Revision       : 3
      Editor Revision: 5
      Check Mode     : Unchecked
      Tokenized      : No
      Parsed         : No
      Project Parts  : app
      Includes:{{{4
        at line 2: "missing.h" ==> 
        at line 1: <vector> ==> /usr/include/c++/12/vector
      Diagnostic Messages:{{{4
        at 2:10, Warning: missing.h: No such file or directory
      (Un)Defined Macros:{{{4
        at line 4: #define A 1
      Macro Uses:{{{4
        at line 5, 2, begin=40, end=46, function-like, args=2
        Source:{{{4
int a;

<<<EOF
Working Copy contains 1 entries{{{1
  rev=12, /work/demo/a.cpp
Merged Entities{{{1
    Merged Header Paths{{{2
      /usr/include (include path)
      /Library/Frameworks (framework path)
    Merged Defines{{{2
#define A 1
#define B
*** END Code Model Inspection Report
)report");
    QCOMPARE(text.split('\n'), expected.split('\n'));
}

// Documents equal to the global ones are only named, after the others.
void tst_InspectionReport::privateSnapshot()
{
    CPlusPlus::Snapshot global;
    const Document::Ptr shared = fullDocument("/work/demo/a.cpp");
    global.insert(shared);
    const Document::Ptr changed = fullDocument("/work/demo/b.cpp");
    global.insert(changed);

    CPlusPlus::Snapshot mine;
    mine.insert(fullDocument("/work/demo/a.cpp")); // same fingerprint, other copy
    // b.cpp has the fingerprint "b2" here and "a1" in the global snapshot, so it is not shared and
    // its fields are written out. It has no records, so the headings for includes, macros and the
    // like are left out.
    const Document::Ptr edited = Document::create("/work/demo/b.cpp");
    edited->setFingerprint("b2");
    mine.insert(edited);
    const QString text = reportText([&](InspectionReport &report) {
        report.writeSnapshot(mine, "Current Editor's Snapshot (2 Documents)");
    }, global);
    const QStringList lines = text.split('\n');
    const int at = lines.indexOf("Snapshot \"Current Editor's Snapshot (2 Documents)\"{{{1");
    QVERIFY(at > 0);
    // The whole rest of the report is compared, so nothing more can follow. The last, empty entry
    // comes from the line break after the END line.
    QCOMPARE(lines.mid(at + 1), QStringList({
        "  Not-Globally-Shared documents:{{{2",
        "    Document \"/work/demo/b.cpp\"{{{3",
        "      Last Modified  : ",
        "      Revision       : 0",
        "      Editor Revision: 0",
        "      Check Mode     : Unchecked",
        "      Tokenized      : No",
        "      Parsed         : No",
        "      Project Parts  : ",
        "  Globally-Shared documents{{{2",
        "    \"/work/demo/a.cpp\"",
        "*** END Code Model Inspection Report",
        ""}));

    // All shared: only the names.
    const QString allShared = reportText([&](InspectionReport &report) {
        CPlusPlus::Snapshot same;
        same.insert(shared);
        report.writeSnapshot(same, "S");
    }, global);
    QVERIFY2(allShared.contains("Snapshot \"S\"{{{1\n  Globally-Shared documents{{{2\n"
                                "    \"/work/demo/a.cpp\"\n*** END"),
             qPrintable(allShared));
}

// A name from outside with a tab or a line break keeps the report's line
// structure; the source block is written as it is.
void tst_InspectionReport::fieldsKeepToTheirLines_data()
{
    // `field` chooses the one place that gets the text with a tab and line breaks; the others get
    // plain values. Tab, carriage return and line feed each become one blank, so "a\tb\r\nc" is
    // printed as "a b  c", with two blanks before the c.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("line");
    QTest::newRow("project-name") << "project" << "  Project a b  c (/p/x.pro){{{2";
    QTest::newRow("part-name") << "part" << "      Project Part Name   : a b  c";
    QTest::newRow("file") << "file" << "        CXXSource: /p/a b  c.cpp";
    QTest::newRow("document") << "document" << "    Document \"/p/a b  c.cpp\"{{{3";
    QTest::newRow("include") << "include" << "        at line 1: \"a b  c.h\" ==> ";
    QTest::newRow("diagnostic") << "diagnostic" << "        at 1:1, Error: a b  c";
    QTest::newRow("define") << "define" << "        #define a b  c";
    QTest::newRow("working-copy") << "working-copy" << "  rev=1, /p/a b  c.cpp";
}

void tst_InspectionReport::fieldsKeepToTheirLines()
{
    QFETCH(QString, field);
    QFETCH(QString, line);
    const QString hostile = "a\tb\r\nc";
    TestLib::FakeProject project(field == "project" ? hostile : QString("p"), {}, "/p/x.pro");
    project.ownsTree = true;
    ProjectInfo info(&project);
    ProjectPart::Ptr part(new ProjectPart);
    part->displayName = field == "part" ? hostile : QString("p");
    if (field == "file")
        part->files = {{"/p/" + hostile + ".cpp", ProjectFile::CXXSource}};
    // Two carriage returns and no line feed, since defines are laid out line by line and a line
    // feed would rightly start a new one.
    if (field == "define")
        part->projectDefines = "#define a\tb\r\rc";
    info.appendProjectPart(part);

    CPlusPlus::Snapshot snapshot;
    const QString documentName = field == "document" ? "/p/" + hostile + ".cpp" : "/p/d.cpp";
    Document::Ptr document = Document::create(documentName);
    if (field == "include") {
        document->recordInclude(Document::Include(hostile + ".h", QString(), 1,
                                                  CPlusPlus::Client::QuotedInclude));
    }
    if (field == "diagnostic") {
        document->appendDiagnostic(Document::DiagnosticMessage(
            Document::DiagnosticMessage::Error, documentName, 1, 1, hostile));
    }
    document->setUtf8Source("x\ty\r\n");
    snapshot.insert(document);
    WorkingCopy workingCopy;
    if (field == "working-copy")
        workingCopy.insert("/p/" + hostile + ".cpp", "x", 1);

    const QString text = reportText([&](InspectionReport &report) {
        report.writeProjectInfos({info});
        report.writeSnapshot(snapshot, "S", true);
        report.writeWorkingCopy(workingCopy);
    });
    const QStringList lines = text.split('\n');
    // The text is split at line feeds alone, so a carriage return left in a field would stay in
    // its line and fail the match.
    QVERIFY2(lines.contains(line), qPrintable(text));
    QVERIFY(text.contains("Source:{{{4\nx\ty\r\n\n<<<EOF\n"));
}

// The file is UTF-8 whatever the user's locale: a source, a define or a name
// the locale cannot encode is not turned into question marks.
void tst_InspectionReport::textKeptInAnyLocale()
{
    // The codec is global to the process, so the present one is kept and put back before the later
    // checks, which leave the function when they fail.
    QTextCodec *localeCodec = QTextCodec::codecForLocale();
    QTextCodec *latin1 = QTextCodec::codecForName("ISO-8859-1");
    QVERIFY(latin1);
    QTextCodec::setCodecForLocale(latin1);
    // The first two characters outside ASCII take three UTF-8 bytes each and so lie beyond the 256
    // characters of ISO-8859-1, while the third has a place there. Writing through the locale's
    // codec would lose the first two.
    const QByteArray source = "const char *s = \"\xe2\x82\xac \xe4\xb8\xad \xc3\xa9\";\n";
    const QString fileName = QString::fromUtf8("/p/\xe4\xb8\xad.cpp");
    Document::Ptr document = Document::create(fileName);
    document->setUtf8Source(source);
    CPlusPlus::Snapshot snapshot;
    snapshot.insert(document);
    const QString text = reportText([&](InspectionReport &report) {
        report.writeSnapshot(snapshot, "S", true);
        report.writeMergedEntities({}, "#define E \"\xe2\x82\xac\"\n");
    });
    QTextCodec::setCodecForLocale(localeCodec);
    QVERIFY2(text.contains("Source:{{{4\n" + QString::fromUtf8(source) + "\n<<<EOF\n"),
             qPrintable(text));
    QVERIFY(text.contains("    Document \"" + fileName + "\"{{{3\n"));
    QVERIFY(text.contains(
        QString::fromUtf8("Merged Defines{{{2\n#define E \"\xe2\x82\xac\"\n")));
}

QTEST_GUILESS_MAIN(tst_InspectionReport)

#include "tst_inspectionreport.moc"
