/*
 * Runs CppSourceProcessor over small source trees in temporary folders and checks how includes
 * resolve, what is published and in which order, the limits on size, nesting and expansion, and
 * how a header is read again under other macros. A typical test writes files through SourceTree,
 * sets up a Recorder's processor, calls run() on a root file and inspects the published documents
 * or the snapshot. The size limit is read once per process, so initTestCase() fixes it first, and
 * the rows without a limit run in a child process.
 */
#include <cpptools/cppsourceprocessor.h>
#include <cpptools/cpptoolsreuse.h>

#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

#include <testlib/hostilefiles.h>
#include <testlib/messagelog.h>
#include <testlib/processio.h>
#include <testlib/rerunself.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace CPlusPlus;
using namespace CppTools;
using CppTools::Internal::CppSourceProcessor;

namespace {

// Set to "1" in this process by initTestCase() and passed as "0", which means no limit, to the
// child processes.
const char LimitVariable[] = "ORB_CPP_FILE_SIZE_LIMIT_MB";
// Has to match the name of the test slot: it is handed to the child as the function to run, looked
// for among the child's arguments and looked for again in its output.
const char ChildFunction[] = "hostileIncludeInChild";

// The rows without a limit run in a child of their own: the limit is read once.
bool isUnlimitedChild()
{
    // The argument has the form "hostileIncludeInChild:row", so its beginning is compared. Naming
    // that function by hand on the command line makes a process count as a child as well.
    const QStringList arguments = QCoreApplication::arguments();
    return std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
        return argument.startsWith(QLatin1String(ChildFunction));
    });
}

// Files below a temporary folder, written from "relative/path=contents" lines;
// "\n" in the contents stands for a line break.
class SourceTree
{
public:
    bool isValid() const { return m_dir.isValid(); }
    // Joins the strings as they are: path("F/") keeps its slash at the end, which
    // frameworkLinksBack() compares with.
    QString path(const QString &relative) const { return m_dir.path() + '/' + relative; }

    void write(const QString &relative, const QByteArray &contents) const
    {
        const QString filePath = path(relative);
        // Folders on the way are made here, so a row can name a file at any depth without
        // preparing its folders.
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        QFile file(filePath);
        // A failed check marks the test as failed but returns from this helper alone; the calling
        // test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    void writeAll(const QStringList &files) const
    {
        for (const QString &entry : files) {
            // The first "=" separates path from contents, so contents may hold more of them but a
            // path may not. An entry such as "p/a.h=" makes an empty file.
            const int eq = entry.indexOf('=');
            // Turns the two characters backslash and n into a line break. Entries that already
            // hold real line breaks pass through unchanged, and some tests write them that way.
            write(entry.left(eq), entry.mid(eq + 1).replace("\\n", "\n").toUtf8());
        }
    }

    // "F:dir" is a framework path, anything else an include path.
    ProjectPart::HeaderPaths headerPaths(const QStringList &paths) const
    {
        ProjectPart::HeaderPaths result;
        // The order of the list is kept, as it is the order in which the processor searches:
        // {"p/inc1", "p/inc2"} finds a header in p/inc1 first.
        for (const QString &entry : paths) {
            if (entry.startsWith("F:"))
                result.append({path(entry.mid(2)), ProjectPart::HeaderPath::FrameworkPath});
            else
                result.append({path(entry), ProjectPart::HeaderPath::IncludePath});
        }
        return result;
    }

    // An unresolved include has an empty resolved name, which becomes the "-" used in the expected
    // lists. Other names lose the temporary folder, which differs from run to run.
    QString relative(const QString &absolute) const
    {
        return absolute.isEmpty() ? QString("-") : QDir(m_dir.path()).relativeFilePath(absolute);
    }

private:
    QTemporaryDir m_dir;
};

// A processor that keeps what it publishes.
struct Recorder
{
    // The callback holds the address of this object, so a Recorder has to stay where it was built:
    // a copy's processor would append to the first object's list.
    explicit Recorder(const Snapshot &snapshot = Snapshot())
        : processor(snapshot, [this](const Document::Ptr &doc) { published.append(doc); })
    {}

    QStringList publishedNames() const
    {
        QStringList names;
        for (const Document::Ptr &doc : published)
            names << doc->fileName();
        return names;
    }

    // Declared before the processor, so the list is built earlier and destroyed later than the
    // processor whose callback appends to it.
    QList<Document::Ptr> published;
    CppSourceProcessor processor;
};

} // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase() before the
// others, and takes a test's rows from the slot of the same name ending in _data.
class tst_SourceProcessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resolution_data();
    void resolution();
    void frameworkLinksBack_data();
    void frameworkLinksBack();
    void angleIncludesCachedAcrossHeaderPaths();
    void diskAskedOncePerPath();
    void headerCreatedLaterFoundByTheNextRun_data();
    void headerCreatedLaterFoundByTheNextRun();
    void sharedHeaderParsedOnce();
    void checkedDocumentsPublishedInOrder_data();
    void checkedDocumentsPublishedInOrder();
    void workingCopyBeforeDisk_data();
    void workingCopyBeforeDisk();
    void unsavedFileThroughDots_data();
    void unsavedFileThroughDots();
    void reuseFromGlobalSnapshot_data();
    void reuseFromGlobalSnapshot();
    void fingerprint_data();
    void fingerprint();
    void sizeLimit_data();
    void sizeLimit();
    void oversizedIncludeLeavesNoTrace();
    void endlessIncludeReadUpToTheLimit();
    void hostileIncludeWithLimit_data();
    void hostileIncludeWithLimit();
    void hostileIncludeWithoutLimit_data();
    void hostileIncludeWithoutLimit();
    void hostileIncludeInChild_data();
    void hostileIncludeInChild();
    void unresolvableRootMakesNoDocument();
    void nestingPastTheLimitWarns();
    void expansionPastTheBudgetWarns();
    void expandedMembersOnTheUseLine();
    void digitSeparatorsInMacroArguments();
    void rereadUnderOtherMacros_data();
    void rereadUnderOtherMacros();
    void rereadOfDocumentsFromElsewhere_data();
    void rereadOfDocumentsFromElsewhere();
    void rereadsBounded_data();
    void rereadsBounded();
    void rereadMacrosReachTheNextRoot();
    void globalLookupSeesEveryReading_data();
    void globalLookupSeesEveryReading();
    void systemHeadersReadAgain_data();
    void systemHeadersReadAgain();

private:
    void checkHostileInclude(TestLib::HostileFile kind);
};

void tst_SourceProcessor::initTestCase()
{
    // Read once per process, so before anything asks.
    const bool unlimited = isUnlimitedChild();
    // The child has got its "0" from the parent's call and must keep it; setting "1" here would
    // put the limit back.
    if (!unlimited)
        qputenv(LimitVariable, "1");
    // Asking here makes the one reading of the variable happen now, and confirms that it gave the
    // value the rest of the tests count on.
    QCOMPARE(fileSizeLimitInMb(), unlimited ? 0 : 1);
}

// A row describes a tree, its header paths, the file to run and the file whose includes are
// compared. Root and includer differ where the directive of interest stands in a header, as with
// #include_next.
void tst_SourceProcessor::resolution_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("headerPaths");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("includer");
    QTest::addColumn<QStringList>("resolved"); // the includer's includes, "-" unresolved
    QTest::addColumn<QStringList>("warnings"); // "line:text" in the includer

    // The name exists in both places; the quoted form takes p/src/a.h, beside the includer, before
    // the header path is searched.
    QTest::newRow("own directory first")
        << QStringList{"p/src/x.cpp=#include \"a.h\"", "p/src/a.h=", "p/inc/a.h="}
        << QStringList{"p/inc"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"p/src/a.h"} << QStringList();
    QTest::newRow("quoted falls back to header paths in order")
        << QStringList{"p/src/x.cpp=#include \"a.h\"", "p/inc1/a.h=", "p/inc2/a.h="}
        << QStringList{"p/inc1", "p/inc2"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"p/inc1/a.h"} << QStringList();
    QTest::newRow("angle skips own directory")
        << QStringList{"p/src/x.cpp=#include <a.h>", "p/src/a.h=", "p/inc/a.h="}
        << QStringList{"p/inc"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"p/inc/a.h"} << QStringList();
    QTest::newRow("not found warns at the directive's line")
        << QStringList{"p/src/x.cpp=int a;\\n\\n#include \"a.h\"\\n#include \"b.h\""}
        << QStringList{"p/inc"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"-", "-"}
        << QStringList{"3:a.h: No such file or directory", "4:b.h: No such file or directory"};
    // The root finds b.h in p/inc1, so the search goes on from p/inc2 and stops there; p/inc3 also
    // has a b.h to show that the next match wins, not the last.
    QTest::newRow("include_next continues after the finding directory")
        << QStringList{"p/x.cpp=#include <b.h>", "p/inc1/b.h=#include_next <b.h>",
                       "p/inc2/b.h=", "p/inc3/b.h="}
        << QStringList{"p/inc1", "p/inc2", "p/inc3"} << "p/x.cpp" << "p/inc1/b.h"
        << QStringList{"p/inc2/b.h"} << QStringList();
    // The finding directory is the header path p/inc1, not the folder p/inc1/sub that holds x.h.
    // So p/inc1/y.h is passed over and p/inc2/y.h is taken.
    QTest::newRow("include_next from a header found in a sub-folder")
        << QStringList{"p/x.cpp=#include <sub/x.h>", "p/inc1/sub/x.h=#include_next <y.h>",
                       "p/inc1/y.h=", "p/inc2/y.h="}
        << QStringList{"p/inc1", "p/inc2"} << "p/x.cpp" << "p/inc1/sub/x.h"
        << QStringList{"p/inc2/y.h"} << QStringList();
    // The header was found beside its includer and not through a header path, so there is no place
    // to continue from: the include stays unresolved although p/inc1/b.h exists.
    QTest::newRow("include_next outside the header paths")
        << QStringList{"p/x.cpp=#include \"other/b.h\"", "p/other/b.h=#include_next <b.h>",
                       "p/inc1/b.h="}
        << QStringList{"p/inc1"} << "p/x.cpp" << "p/other/b.h"
        << QStringList{"-"} << QStringList{"1:b.h: No such file or directory"};
    // The part before the slash names the framework, so <QtCore/qstring.h> becomes
    // QtCore.framework/Headers/qstring.h below the framework path.
    QTest::newRow("framework headers")
        << QStringList{"p/x.cpp=#include <QtCore/qstring.h>",
                       "F/QtCore.framework/Headers/qstring.h="}
        << QStringList{"p/inc", "F:F"} << "p/x.cpp" << "p/x.cpp"
        << QStringList{"F/QtCore.framework/Headers/qstring.h"} << QStringList();
    // The given path is F alone. Bar.framework lies in the Frameworks folder inside Foo.framework
    // and is found without being named.
    QTest::newRow("private framework inside a framework")
        << QStringList{"p/x.cpp=#include <Bar/bar.h>",
                       "F/Foo.framework/Frameworks/Bar.framework/Headers/bar.h="}
        << QStringList{"F:F"} << "p/x.cpp" << "p/x.cpp"
        << QStringList{"F/Foo.framework/Frameworks/Bar.framework/Headers/bar.h"}
        << QStringList();
    // y.h lies beside the includer, where the angle form does not look, so the condition holds and
    // x.h is included. A wrong answer to either test would record fallback.h instead.
    QTest::newRow("__has_include follows the header paths")
        << QStringList{"p/src/x.cpp=#if __has_include(<x.h>) && !__has_include(<y.h>)\\n"
                       "#include <x.h>\\n#else\\n#include \"fallback.h\"\\n#endif",
                       "p/inc/x.h=", "p/src/y.h="}
        << QStringList{"p/inc"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"p/inc/x.h"} << QStringList();
    QTest::newRow("__has_include of a quoted name looks in the own directory")
        << QStringList{"p/src/x.cpp=#if __has_include(\"a.h\")\\n#include \"a.h\"\\n#endif",
                       "p/src/a.h="}
        << QStringList{"p/inc"} << "p/src/x.cpp" << "p/src/x.cpp"
        << QStringList{"p/src/a.h"} << QStringList();
    // b.h exists again in p/inc2, so the first test holds. c.h exists in p/inc1 alone, which the
    // search has already passed, so the second one fails and no include of c.h is recorded.
    QTest::newRow("__has_include_next continues after the finding directory")
        << QStringList{"p/x.cpp=#include <b.h>",
                       "p/inc1/b.h=#if __has_include_next(<b.h>)\\n#include_next <b.h>\\n#endif\\n"
                       "#if __has_include_next(<c.h>)\\n#include_next <c.h>\\n#endif",
                       "p/inc1/c.h=", "p/inc2/b.h="}
        << QStringList{"p/inc1", "p/inc2"} << "p/x.cpp" << "p/inc1/b.h"
        << QStringList{"p/inc2/b.h"} << QStringList();
    // Both directives are recorded with the same target, while the check at the end of
    // resolution() demands that p/a.h is published once.
    QTest::newRow("seen file recorded again, entered once")
        << QStringList{"p/x.cpp=#include \"a.h\"\\n#include \"a.h\"", "p/a.h="}
        << QStringList() << "p/x.cpp" << "p/x.cpp"
        << QStringList{"p/a.h", "p/a.h"} << QStringList();
}

void tst_SourceProcessor::resolution()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, headerPaths);
    QFETCH(QString, root);
    QFETCH(QString, includer);
    QFETCH(QStringList, resolved);
    QFETCH(QStringList, warnings);

    SourceTree tree;
    QVERIFY(tree.isValid());
    tree.writeAll(files);
    Recorder recorder;
    recorder.processor.setHeaderPaths(tree.headerPaths(headerPaths));
    recorder.processor.run(tree.path(root));

    // Taken from the snapshot by the includer's name, since the file of interest may be a header
    // that the root reached.
    const Document::Ptr doc = recorder.processor.snapshot().document(tree.path(includer));
    QVERIFY(doc);
    // The document keeps resolved and unresolved includes in separate lists; sorting the joined
    // list by line brings back the order of the directives, so that it can be compared with one
    // list.
    QList<Document::Include> includes = doc->resolvedIncludes() + doc->unresolvedIncludes();
    std::sort(includes.begin(), includes.end(), [](const Document::Include &a,
                                                   const Document::Include &b) {
        return a.line() < b.line();
    });
    QStringList found;
    for (const Document::Include &include : includes)
        found << tree.relative(include.resolvedFileName());
    QCOMPARE(found, resolved);

    QStringList messages;
    // Whatever the row, a complaint about an include is a warning for the includer itself, with a
    // line but no column.
    for (const Document::DiagnosticMessage &m : doc->diagnosticMessages()) {
        QVERIFY(m.isWarning());
        QCOMPARE(m.fileName(), doc->fileName());
        QCOMPARE(m.column(), 0u);
        messages << QString("%1:%2").arg(m.line()).arg(m.text());
    }
    QCOMPARE(messages, warnings);

    // Every reached file is published once, includes before includers.
    const QStringList names = recorder.publishedNames();
    // A set drops duplicates, so equal sizes mean that no file was published twice. The root comes
    // last, because it is finished after the files it includes.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    QCOMPARE(names.last(), tree.path(root));
}

// A private frameworks folder that leads back by a link is entered once;
// the headers are found all the same.
void tst_SourceProcessor::frameworkLinksBack_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    // Following F/A.framework/Frameworks leads to F, which again holds A.framework with the same
    // link, and so on without end.
    QTest::newRow("back to the framework folder") << "F/A.framework/Frameworks" << "F";
    // Here the link is itself a framework inside the private folder, and entering it arrives at
    // A.framework again.
    QTest::newRow("back to its own framework")
            << "F/A.framework/Frameworks/Self.framework" << "F/A.framework";
}

void tst_SourceProcessor::frameworkLinksBack()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    SourceTree tree;
    tree.writeAll({"p/x.cpp=#include <A/a.h>\\n#include <B/b.h>\\n",
                   "F/A.framework/Headers/a.h=int a;\\n", "F/B.framework/Headers/b.h=int b;\\n"});
    // In the second row the Frameworks folder does not exist yet, and a link cannot be made in a
    // missing folder.
    QVERIFY(QDir().mkpath(QFileInfo(tree.path(link)).absolutePath()));
    QVERIFY(QFile::link(tree.path(target), tree.path(link)));
    Recorder recorder;
    recorder.processor.setHeaderPaths(tree.headerPaths({"F:F"}));

    // Each link followed once more would add a folder until the system's
    // limit on links in a path.
    QVERIFY2(recorder.processor.headerPaths().size() <= 2,
             qPrintable(QString::number(recorder.processor.headerPaths().size())));
    // The given folder stays first, ahead of whatever was added from private frameworks, and its
    // stored form ends in a slash.
    QCOMPARE(recorder.processor.headerPaths().first().path, tree.path("F/"));
    recorder.processor.run(tree.path("p/x.cpp"));
    const Document::Ptr x = recorder.processor.snapshot().document(tree.path("p/x.cpp"));
    QVERIFY(x);
    QVERIFY(x->diagnosticMessages().isEmpty());
    QCOMPARE(x->resolvedIncludes().size(), 2);
}

void tst_SourceProcessor::angleIncludesCachedAcrossHeaderPaths()
{
    SourceTree tree;
    tree.writeAll({"p/x.cpp=#include <a.h>", "p/y.cpp=#include <a.h>\\n#include \"a.h\"",
                   "p/inc1/a.h=", "p/inc2/a.h="});
    Recorder recorder;
    recorder.processor.setHeaderPaths(tree.headerPaths({"p/inc1"}));
    recorder.processor.run(tree.path("p/x.cpp"));
    // Makes the next root start without the macros and seen files of x.cpp, but keeps what was
    // learnt about angle includes, which the checks below show.
    recorder.processor.resetEnvironment();
    recorder.processor.setHeaderPaths(tree.headerPaths({"p/inc2"}));
    recorder.processor.run(tree.path("p/y.cpp"));

    const Document::Ptr y = recorder.processor.snapshot().document(tree.path("p/y.cpp"));
    QVERIFY(y);
    // Both directives of y.cpp name a.h, and they end in different files: the angle one in p/inc1,
    // which is no longer a header path, and the quoted one in p/inc2.
    const QList<Document::Include> includes = y->resolvedIncludes();
    QCOMPARE(includes.size(), 2);
    // The angle include is what the run learnt; the quoted one is looked up again.
    QCOMPARE(tree.relative(includes.at(0).resolvedFileName()), QString("p/inc1/a.h"));
    QCOMPARE(tree.relative(includes.at(1).resolvedFileName()), QString("p/inc2/a.h"));
}

// A run asks the disk about each path once, however many files include it
// or fail to find it.
void tst_SourceProcessor::diskAskedOncePerPath()
{
    SourceTree tree;
    tree.writeAll({"p/x.cpp=#include \"a.h\"\n#include \"b.h\"\n#include \"missing.h\"",
                   "p/a.h=#include \"b.h\"\n#include \"missing.h\"",
                   "p/b.h=#include \"missing.h\"\n#include <missing.h>"});
    // The header paths exist as empty folders, so a lookup of missing.h has to ask about a name in
    // each of them.
    QDir().mkpath(tree.path("p/inc1"));
    QDir().mkpath(tree.path("p/inc2"));
    Recorder recorder;
    recorder.processor.setHeaderPaths(tree.headerPaths({"p/inc1", "p/inc2"}));
    recorder.processor.run(tree.path("p/x.cpp"));
    QCOMPARE(recorder.published.size(), 3);

    // x.cpp, a.h, b.h, and missing.h in p, p/inc1 and p/inc2: four includes
    // of missing.h ask about three paths.
    QCOMPARE(recorder.processor.fileSystemProbes(), 6);
    const Document::Ptr b = recorder.processor.snapshot().document(tree.path("p/b.h"));
    QVERIFY(b);
    // Answers that come from memory still leave a trace: both failed includes of b.h are recorded,
    // though the disk was not asked again for them.
    QCOMPARE(b->unresolvedIncludes().size(), 2);
}

// Every index run and every editor reparse has a processor of its own: a
// header created after a run failed to find it is found by the next.
void tst_SourceProcessor::headerCreatedLaterFoundByTheNextRun_data()
{
    QTest::addColumn<QString>("includer");
    QTest::addColumn<QString>("header"); // created after the first run

    // The rows place the header at different points of the search, so a remembered failure for any
    // of the two forms of include would show.
    QTest::newRow("quoted, own folder") << "p/x.cpp=#include \"late.h\"" << "p/late.h";
    QTest::newRow("quoted, header path") << "p/x.cpp=#include \"late.h\"" << "p/inc2/late.h";
    QTest::newRow("angle") << "p/x.cpp=#include <late.h>" << "p/inc1/late.h";
    QTest::newRow("angle, sub-folder") << "p/x.cpp=#include <sub/late.h>" << "p/inc2/sub/late.h";
}

void tst_SourceProcessor::headerCreatedLaterFoundByTheNextRun()
{
    QFETCH(QString, includer);
    QFETCH(QString, header);

    SourceTree tree;
    tree.writeAll({includer});
    QDir().mkpath(tree.path("p/inc1"));
    QDir().mkpath(tree.path("p/inc2"));
    const ProjectPart::HeaderPaths headerPaths = tree.headerPaths({"p/inc1", "p/inc2"});
    // Each call builds a processor of its own, so nothing the first run learnt about missing files
    // can reach the second. A missing document and an unresolved include both give "-".
    const auto includeOfRun = [&] {
        Recorder recorder;
        recorder.processor.setHeaderPaths(headerPaths);
        recorder.processor.run(tree.path("p/x.cpp"));
        const Document::Ptr x = recorder.processor.snapshot().document(tree.path("p/x.cpp"));
        return x && x->resolvedIncludes().size() == 1
                   ? tree.relative(x->resolvedIncludes().first().resolvedFileName())
                   : QString("-");
    };

    // This run has to fail first: without it no failed lookup would exist that a later run could
    // wrongly repeat.
    QCOMPARE(includeOfRun(), QString("-"));
    tree.write(header, "int late;\n");
    QCOMPARE(includeOfRun(), header);
}

// Documents are checked beside the preprocessing of what follows them, but
// published as a serial run would publish them: includes before includers, on
// the run's thread, each checked, all before run() returns; also when the
// text waiting for its check passes what may wait at once.
void tst_SourceProcessor::checkedDocumentsPublishedInOrder_data()
{
    QTest::addColumn<int>("headers");
    QTest::addColumn<int>("declarations"); // in each header

    QTest::newRow("small headers") << 6 << 10;
    // Twelve headers with 60000 declarations each make 720000 in all, so that checking falls
    // behind the preprocessing and much text is waiting.
    QTest::newRow("more text than may wait") << 12 << 60000;
}

void tst_SourceProcessor::checkedDocumentsPublishedInOrder()
{
    QFETCH(int, headers);
    QFETCH(int, declarations);

    // x.cpp includes h0..hN; each odd header includes the even one before
    // it, which its includer then finds entered already.
    SourceTree tree;
    QByteArray root;
    QStringList expected;
    // Written in the order h0, h1 and so on, which is also the order of the root's includes. h1
    // includes h0, which the root has entered just before, so the expected order stays that of the
    // loop.
    for (int i = 0; i < headers; ++i) {
        const QByteArray name = "h" + QByteArray::number(i);
        QByteArray text;
        if (i % 2)
            text += "#include \"h" + QByteArray::number(i - 1) + ".h\"\n";
        for (int d = 0; d < declarations; ++d)
            text += "int " + name + "_" + QByteArray::number(d) + ";\n";
        tree.write("p/" + QString::fromLatin1(name) + ".h", text);
        root += "#include \"" + name + ".h\"\n";
        expected << tree.path("p/" + QString::fromLatin1(name) + ".h");
    }
    tree.write("p/x.cpp", root);
    expected << tree.path("p/x.cpp");

    QStringList published;
    // Problems are gathered here and compared after the run, since a failing QVERIFY inside the
    // callback would leave the callback and not the test.
    QStringList faults;
    QThread *const runThread = QThread::currentThread();
    // The captures are references to locals of this test; that holds because the documents are
    // published before run() returns.
    CppSourceProcessor processor(Snapshot(), [&](const Document::Ptr &doc) {
        published << doc->fileName();
        if (QThread::currentThread() != runThread)
            faults << doc->fileName() + ": published on another thread";
        // A syntax tree and a global namespace are present once a document has been checked. A
        // header must also have exactly its own declarations as members: h1 includes h0, yet
        // counts 10 in the first row, not 20.
        if (!doc->globalNamespace() || !doc->translationUnit()->ast())
            faults << doc->fileName() + ": published unchecked";
        else if (doc->fileName().endsWith(".h")
                 && int(doc->globalNamespace()->memberCount()) != declarations)
            faults << doc->fileName() + ": "
                          + QString::number(doc->globalNamespace()->memberCount()) + " members";
    });
    processor.run(tree.path("p/x.cpp"));

    QCOMPARE(faults, QStringList());
    QCOMPARE(published, expected);
    for (const QString &file : expected)
        QVERIFY(processor.snapshot().contains(file));
}

void tst_SourceProcessor::sharedHeaderParsedOnce()
{
    SourceTree tree;
    tree.writeAll({"p/h.h=#define X 1\\n",
                   "p/a.cpp=#include \"h.h\"\\n",
                   "p/b.cpp=#include \"h.h\"\\n#if X\\nint seen;\\n#else\\nint missed;\\n#endif\\n"});
    Recorder recorder;
    // h.h is pending too, although it is never run as a root. Reaching it through an include has
    // to be enough to take it off the list.
    recorder.processor.setPendingFiles({tree.path("p/a.cpp"), tree.path("p/b.cpp"),
                                        tree.path("p/h.h")});
    recorder.processor.run(tree.path("p/a.cpp"));
    // X is forgotten here, so b.cpp can get it only from the document of h.h, which is already in
    // the snapshot.
    recorder.processor.resetEnvironment();
    recorder.processor.run(tree.path("p/b.cpp"));

    // h.h appears once, ahead of a.cpp; the run of b.cpp publishes b.cpp alone.
    QCOMPARE(recorder.publishedNames(), QStringList({tree.path("p/h.h"), tree.path("p/a.cpp"),
                                                     tree.path("p/b.cpp")}));
    QVERIFY(recorder.processor.pendingFiles().isEmpty());
    // X reached b.cpp by the merge: the #else part is the skipped one.
    const Document::Ptr b = recorder.published.last();
    QCOMPARE(b->skippedBlocks().size(), 1);
    const QByteArray source = b->utf8Source();
    QVERIFY(source.contains("seen"));
    QVERIFY(!source.contains("missed"));
    // Taking the header from the snapshot still records the include in the includer's document.
    QCOMPARE(b->resolvedIncludes().size(), 1);
}

void tst_SourceProcessor::workingCopyBeforeDisk_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QByteArray>("expectedMacro");
    QTest::addColumn<unsigned>("expectedRevision");
    QTest::addColumn<int>("expectedMode");
    // The number 12 is the revision given with the editor's text below. An open file is checked
    // with function bodies, a closed one without.
    QTest::newRow("open with unsaved text") << true << QByteArray("FROM_EDITOR") << 12u
                                            << int(Document::CheckWithBodies);
    QTest::newRow("closed") << false << QByteArray("FROM_DISK") << 0u
                            << int(Document::CheckWithoutBodies);
}

void tst_SourceProcessor::workingCopyBeforeDisk()
{
    QFETCH(bool, open);
    QFETCH(QByteArray, expectedMacro);
    QFETCH(unsigned, expectedRevision);
    QFETCH(int, expectedMode);

    SourceTree tree;
    tree.writeAll({"p/x.cpp=#include \"a.h\"\\n", "p/a.h=#define FROM_DISK\\n"});
    WorkingCopy workingCopy;
    // The file on disk stays in place, so the macro's name tells which of the two texts was read.
    if (open)
        workingCopy.insert(tree.path("p/a.h"), "#define FROM_EDITOR\n", 12);
    Recorder recorder;
    recorder.processor.setWorkingCopy(workingCopy);
    recorder.processor.run(tree.path("p/x.cpp"));

    const Document::Ptr a = recorder.processor.snapshot().document(tree.path("p/a.h"));
    QVERIFY(a);
    QCOMPARE(a->definedMacros().size(), 1);
    QCOMPARE(a->definedMacros().first().name(), expectedMacro);
    QCOMPARE(a->editorRevision(), expectedRevision);
    QCOMPARE(int(a->checkMode()), expectedMode);
    // Holds in both rows: a document made from an editor's text has a modification time as well.
    QVERIFY(!a->lastModified().isNull());
    const Document::Ptr x = recorder.processor.snapshot().document(tree.path("p/x.cpp"));
    // The root is not open in either row. The mode is chosen per file, so an open header does not
    // make its includer's bodies checked.
    QCOMPARE(int(x->checkMode()), int(Document::CheckWithoutBodies));
}

// A file that exists only in an editor is found by the same names as one
// on disk, also when the name as written goes through "." or "..".
void tst_SourceProcessor::unsavedFileThroughDots_data()
{
    QTest::addColumn<QByteArray>("directive");
    QTest::addColumn<QString>("unsaved");
    // Joined to the includer's folder, the name reads p/src/../inc/new.h. It has to be reduced to
    // p/inc/new.h before it can match the name under which the working copy holds the text.
    QTest::newRow("quoted, parent folder") << QByteArray("#include \"../inc/new.h\"")
                                           << "p/inc/new.h";
    QTest::newRow("quoted, own folder") << QByteArray("#include \"./new.h\"") << "p/src/new.h";
    QTest::newRow("angle, header path") << QByteArray("#include <./new.h>") << "p/inc/new.h";
    // Leaves the header path and comes back: p/inc/../inc/new.h is the same file as p/inc/new.h.
    QTest::newRow("angle, back into the header path")
            << QByteArray("#include <../inc/new.h>") << "p/inc/new.h";
}

void tst_SourceProcessor::unsavedFileThroughDots()
{
    QFETCH(QByteArray, directive);
    QFETCH(QString, unsaved);

    SourceTree tree;
    // The one file written to disk. The folder p/inc is not even created, so a file that exists in
    // an editor alone is found without any help from the file system.
    tree.write("p/src/x.cpp", directive + '\n');
    WorkingCopy workingCopy;
    workingCopy.insert(tree.path(unsaved), "int fresh;\n", 3);
    Recorder recorder;
    recorder.processor.setWorkingCopy(workingCopy);
    recorder.processor.setHeaderPaths(tree.headerPaths({"p/inc"}));
    recorder.processor.run(tree.path("p/src/x.cpp"));

    const Document::Ptr x = recorder.processor.snapshot().document(tree.path("p/src/x.cpp"));
    QVERIFY(x);
    QVERIFY(x->diagnosticMessages().isEmpty());
    QCOMPARE(x->resolvedIncludes().size(), 1);
    // The resolved name is the plain one, without dots, so the same file cannot get a second
    // document under another spelling.
    QCOMPARE(x->resolvedIncludes().first().resolvedFileName(), tree.path(unsaved));
    const Document::Ptr fresh = recorder.processor.snapshot().document(tree.path(unsaved));
    QVERIFY(fresh);
    QCOMPARE(fresh->editorRevision(), 3u);
    QCOMPARE(fresh->globalSymbolCount(), 1);
}

void tst_SourceProcessor::reuseFromGlobalSnapshot_data()
{
    // What a.h holds at the second run. At the first it holds "#define A 1" and "int a;", so just
    // the row with the same text can take over the older document.
    QTest::addColumn<QByteArray>("secondText");
    QTest::addColumn<bool>("reused");
    QTest::newRow("unchanged") << QByteArray("#define A 1\nint a;\n") << true;
    QTest::newRow("other text") << QByteArray("#define A 1\nint b;\n") << false;
    QTest::newRow("other macro") << QByteArray("#define A 2\nint a;\n") << false;
    // The same body, but a macro of another shape to the includer.
    QTest::newRow("made function-like") << QByteArray("#define A(x) 1\nint a;\n") << false;
    QTest::newRow("empty parameter list") << QByteArray("#define A() 1\nint a;\n") << false;
}

void tst_SourceProcessor::reuseFromGlobalSnapshot()
{
    QFETCH(QByteArray, secondText);
    QFETCH(bool, reused);

    SourceTree tree;
    tree.writeAll({"p/x.cpp=#include \"a.h\"\\n"});
    tree.write("p/a.h", "#define A 1\nint a;\n");
    Recorder first;
    first.processor.run(tree.path("p/x.cpp"));
    // Kept as a pointer: the test below asks for the very same document, not for one with equal
    // contents.
    const Document::Ptr older = first.processor.snapshot().document(tree.path("p/a.h"));
    QVERIFY(older);

    tree.write("p/a.h", secondText);
    Recorder second;
    // The second processor has an empty snapshot of its own and gets the first one's for
    // comparison. As a.h is pending, it is read again, and the older document is taken if the
    // result is the same.
    second.processor.setGlobalSnapshot(first.processor.snapshot());
    second.processor.setPendingFiles({tree.path("p/a.h")});
    second.processor.run(tree.path("p/x.cpp"));

    const Document::Ptr now = second.processor.snapshot().document(tree.path("p/a.h"));
    QCOMPARE(now == older, reused);
    // A document taken over is not published again, since whoever listens has received it before.
    QCOMPARE(second.publishedNames().contains(tree.path("p/a.h")), !reused);
    // Reuse counts as processing: the file leaves the pending list in both cases.
    QVERIFY(second.processor.pendingFiles().isEmpty());
}

// macroBytes is what the macros add to the hashed bytes after the preprocessed text; it is empty
// for a file that neither defines nor undefines a macro.
void tst_SourceProcessor::fingerprint_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("macroBytes");
    QTest::newRow("plain text") << QByteArray("int a;\n") << QByteArray();
    // A definition is hashed as name, " #define ", body and a line break, so "#define N B" gives
    // "N #define B".
    QTest::newRow("defined macro")
        << QByteArray("#define N B\n") << QByteArray("N #define B\n");
    // Undefining a name that the file never defined still counts, as it changes what the includer
    // sees.
    QTest::newRow("hidden macro")
        << QByteArray("#undef N\n") << QByteArray("#undef N\n");
    // Both steps are hashed in their order, although no macro is left at the end of the file.
    QTest::newRow("define then undef")
        << QByteArray("#define N 1 + 2\n#undef N\n")
        << QByteArray("N #define 1 + 2\n#undef N\n");
    // The parameters are joined by bare commas, so the blank after the comma in the source does
    // not change the hash.
    QTest::newRow("function-like macro")
        << QByteArray("#define N(a, b) B\n") << QByteArray("N(a,b) #define B\n");
    // The unnamed variable part goes by its standard name and is marked by the dots: "..." becomes
    // "__VA_ARGS__...".
    QTest::newRow("variadic macro")
        << QByteArray("#define N(a, ...) B\n") << QByteArray("N(a,__VA_ARGS__...) #define B\n");
    // Texts ending around the hash's 64-byte blocks and its 56-byte padding
    // limit, and a macro that spans blocks on its own.
    for (int size : {1, 54, 55, 56, 57, 62, 63, 64, 65, 118, 119, 120, 121, 127, 128, 129, 100000}) {
        // The size includes the line break at the end, so size - 1 letters are written: the row of
        // 55 bytes has 54 letters and a line break.
        QTest::addRow("text of %d bytes", size) << QByteArray(size - 1, 'x') + '\n' << QByteArray();
    }
    // With 150 bytes the body is longer than two blocks of 64, so it spans a block boundary
    // wherever it starts.
    const QByteArray body(150, 'b');
    QTest::newRow("macro across blocks")
        << "int a;\n#define N " + body + '\n' << "N #define " + body + '\n';
}

void tst_SourceProcessor::fingerprint()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, macroBytes);

    SourceTree tree;
    tree.write("x.cpp", source);
    Recorder recorder;
    recorder.processor.run(tree.path("x.cpp"));
    QCOMPARE(recorder.published.size(), 1);
    const Document::Ptr doc = recorder.published.first();
    // The preprocessed text comes first, then the macros.
    const QByteArray expected = QCryptographicHash::hash(doc->utf8Source() + macroBytes,
                                                         QCryptographicHash::Sha1);
    // SHA-1 gives 20 raw bytes. The comparison uses the hexadecimal form so that a mismatch can be
    // read in the test's output.
    QCOMPARE(doc->fingerprint().size(), 20);
    QCOMPARE(doc->fingerprint().toHex(), expected.toHex());
}

void tst_SourceProcessor::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("no limit") << qint64(3000000) << 0 << false;
    // Whole megabytes of 1,000,000 bytes count: 2999999 bytes are 2 of them and fit a limit of 2,
    // while the 3000000 of the next row are 3 and do not.
    QTest::newRow("just below") << qint64(2999999) << 2 << false;
    QTest::newRow("whole megabyte over") << qint64(3000000) << 2 << true;
    QTest::newRow("empty file") << qint64(0) << 1 << false;
    // Sparse: without a limit, the largest file the code model takes.
    QTest::newRow("no limit, largest taken") << qint64(64999999) << 0 << false;
    // The same rule applies to the built-in bound of 64: 64999999 bytes still count as 64
    // megabytes, 65000000 as 65.
    QTest::newRow("no limit, past the largest taken") << qint64(65000000) << 0 << true;
}

void tst_SourceProcessor::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(int, limit);
    QFETCH(bool, skipped);
    SourceTree tree;
    QFile file(tree.path("big.h"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sets the length without writing contents, so the large rows need little time, and little
    // space where the file system supports holes.
    QVERIFY(file.resize(size));
    file.close();
    // The message has to be announced before the call. Qt Test also fails a test whose announced
    // message does not come, so this checks the warning as well as hiding it.
    if (skipped && limit > 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Files to process limited by "
                                                              "ORB_CPP_FILE_SIZE_LIMIT_MB, skipping"
                                                              " \".*/big.h\"$"));
    // Without a configured limit the text names the built-in bound instead of the variable.
    if (skipped && limit == 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Files larger than 64 MB are left "
                                                              "out of the code model, skipping"
                                                              " \".*/big.h\"$"));
    QCOMPARE(skipFileDueToSizeLimit(QFileInfo(file.fileName()), limit), skipped);
}

void tst_SourceProcessor::oversizedIncludeLeavesNoTrace()
{
    SourceTree tree;
    tree.writeAll({"x.cpp=#include \"big.h\"\n#include \"fits.h\"\n"});
    // With the limit of 1 set in initTestCase(), 2000000 bytes count as 2 megabytes and are
    // refused, while the 1999999 of fits.h count as 1 and are read.
    tree.write("big.h", QByteArray(2000000, ' '));
    tree.write("fits.h", QByteArray(1999999, ' '));
    Recorder recorder;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ORB_CPP_FILE_SIZE_LIMIT_MB.*big.h"));
    recorder.processor.run(tree.path("x.cpp"));
    QCOMPARE(recorder.publishedNames(), QStringList({tree.path("fits.h"), tree.path("x.cpp")}));
    const Document::Ptr x = recorder.published.last();
    // The refused header is still a resolved include: it was found, and only its document is
    // missing. So x.cpp gets no warning about a missing file either.
    QCOMPARE(x->resolvedIncludes().size(), 2);
    QVERIFY(x->diagnosticMessages().isEmpty());
}

// The file system says 0 bytes for a /proc file that reads on without end.
void tst_SourceProcessor::endlessIncludeReadUpToTheLimit()
{
    // The pagemap of a process covers its whole address space, so reading it does not come to an
    // end within any limit used here.
    const QString endless("/proc/self/pagemap");
    if (!QFileInfo(endless).isReadable() || TestLib::bytesReadByProcess() < 0)
        QSKIP("No /proc/self/pagemap to read");
    SourceTree tree;
    tree.writeAll({"x.cpp=#include \"endless.h\"\n#include \"fits.h\"\nint x;\n",
                   "fits.h=int fits;\n"});
    // The link gives the endless file a name beside x.cpp, so that an ordinary quoted include
    // reaches it.
    QVERIFY(QFile::link(endless, tree.path("endless.h")));
    Recorder recorder;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Files to process limited by "
                                                          "ORB_CPP_FILE_SIZE_LIMIT_MB, skipping"
                                                          " \".*/endless.h\"$"));
    // The count is for the whole process, so the difference also contains the small files and
    // whatever else is read during the run. The bound below leaves room for that.
    const qint64 before = TestLib::bytesReadByProcess();
    recorder.processor.run(tree.path("x.cpp"));
    const qint64 read = TestLib::bytesReadByProcess() - before;

    // The limit is 1 MB, so below 2,000,000 bytes of a file are taken.
    QVERIFY2(read < 3000000, qPrintable(QString::number(read)));
    QCOMPARE(recorder.publishedNames(), QStringList({tree.path("fits.h"), tree.path("x.cpp")}));
    const Document::Ptr x = recorder.published.last();
    QCOMPARE(x->resolvedIncludes().size(), 2);
    QVERIFY(x->diagnosticMessages().isEmpty());
}

void tst_SourceProcessor::hostileIncludeWithLimit_data()
{
    TestLib::addHostileFileRows();
}

void tst_SourceProcessor::hostileIncludeWithLimit()
{
    QFETCH(TestLib::HostileFile, kind);
    checkHostileInclude(kind);
}

void tst_SourceProcessor::hostileIncludeWithoutLimit_data()
{
    TestLib::addHostileFileRows();
}

// Each row runs in a child without the limit; its rows are those of
// hostileIncludeInChild.
void tst_SourceProcessor::hostileIncludeWithoutLimit()
{
    // Qt Test takes "function:row" as an argument, so the child runs the one row that has the same
    // tag as the current row here.
    const QString function = QLatin1String(ChildFunction) + QLatin1Char(':')
            + QLatin1String(QTest::currentDataTag());
    const TestLib::SelfRun run = TestLib::rerunSelf({function}, QLatin1String(LimitVariable),
                                                    QLatin1String("0"));
    // The exit code says something only about a child that came to its end, so this is checked
    // first.
    QVERIFY2(run.finished, run.output.constData());
    QVERIFY2(run.exitCode == 0, run.output.constData());
    // An exit code of 0 is not enough, since a child that skipped the row would return it too. The
    // PASS line with function and row shows that the row was carried out.
    const QByteArray passed = "PASS   : tst_SourceProcessor::" + QByteArray(ChildFunction) + '('
            + QTest::currentDataTag() + ')';
    QVERIFY2(run.output.contains(passed), run.output.constData());
}

void tst_SourceProcessor::hostileIncludeInChild_data()
{
    TestLib::addHostileFileRows();
}

void tst_SourceProcessor::hostileIncludeInChild()
{
    QFETCH(TestLib::HostileFile, kind);
    // In the ordinary process these rows are skipped, because it has read a limit of 1 and cannot
    // drop it.
    if (!isUnlimitedChild())
        QSKIP("run by hostileIncludeWithoutLimit in a child process");
    checkHostileInclude(kind);
}

// An include of each kind leaves no document for the header and the rest of
// the file is parsed; no more of it is read than the limit, or without one
// than the largest file the code model takes. A growing header may be taken
// as far as it had come, within the limit.
void tst_SourceProcessor::checkHostileInclude(TestLib::HostileFile kind)
{
    using TestLib::HostileFile;
    if (TestLib::bytesReadByProcess() < 0)
        QSKIP("The system does not tell the bytes read");
    // A configured 0 stands for no limit; the built-in largest size then takes its place, so that
    // the bounds below can be worked out in the same way for both processes.
    const int limitInMb = fileSizeLimitInMb() > 0 ? fileSizeLimitInMb() : int(MaxFileSizeInMb);
    const qint64 limit = fileSizeLimitInBytes(limitInMb);
    // Above what a limit of 1 megabyte lets through and far below the built-in 64, so a growing
    // file meets the limit in the parent process but not in the child.
    const qint64 growTo = 4000000;
    SourceTree tree;
    QVERIFY(tree.isValid());
    tree.writeAll({"x.cpp=#include \"hostile.h\"\nint after;\n"});
    // The warnings quote the header's absolute path, so the expected texts are built from the same
    // form.
    const QString header = QFileInfo(tree.path("hostile.h")).absoluteFilePath();
    // A growing header is made to reach growTo; the other kinds get a size one byte past the
    // limit.
    TestLib::HostileFileMaker maker(kind, header, kind == HostileFile::Growing ? growTo : limit + 1);
    QVERIFY(maker.ok());

    Recorder recorder;
    // Set up just before the run, so that the warnings compared below are those of the run.
    TestLib::MessageLog log;
    const qint64 before = TestLib::bytesReadByProcess();
    recorder.processor.run(tree.path("x.cpp"));
    const qint64 read = TestLib::bytesReadByProcess() - before;
    const QStringList warnings = log.warnings();

    const Document::Ptr x = recorder.processor.snapshot().document(tree.path("x.cpp"));
    QVERIFY(x);
    QStringList diagnostics;
    for (const Document::DiagnosticMessage &m : x->diagnosticMessages())
        diagnostics << QString("%1:%2").arg(m.line()).arg(m.text());
    QVERIFY2(x->utf8Source().contains("after"), x->utf8Source().constData());
    QCOMPARE(recorder.published.last()->fileName(), tree.path("x.cpp"));

    // The wording depends on which bound applied: the variable's in the parent process, the
    // built-in one in the child.
    const QString skipped = fileSizeLimitInMb() > 0
            ? QString("Files to process limited by ORB_CPP_FILE_SIZE_LIMIT_MB, skipping \"%1\"")
                  .arg(header)
            : QString("Files larger than %1 MB are left out of the code model, skipping \"%2\"")
                  .arg(int(MaxFileSizeInMb)).arg(header);
    // The reader takes at most one chunk past what it may keep.
    const qint64 chunk = 65536;
    switch (kind) {
    case HostileFile::Fifo:
    case HostileFile::ZeroLink:
        // Not a file: never opened, so nothing waits on it.
        QCOMPARE(recorder.publishedNames(), QStringList(tree.path("x.cpp")));
        QCOMPARE(diagnostics, QStringList("1:hostile.h: No such file or directory"));
        QCOMPARE(warnings, QStringList());
        QVERIFY2(read < chunk, qPrintable(QString::number(read)));
        break;
    case HostileFile::Sparse:
        // Refused by its size before a byte of it is read.
        QCOMPARE(recorder.publishedNames(), QStringList(tree.path("x.cpp")));
        QCOMPARE(diagnostics, QStringList());
        QCOMPARE(warnings, QStringList(skipped));
        QVERIFY2(read < chunk, qPrintable(QString::number(read)));
        break;
    case HostileFile::Growing: {
        QCOMPARE(diagnostics, QStringList());
        // Without a limit it is refused once it reads on past its size on disk.
        const QString grown = fileSizeLimitInMb() > 0
                ? skipped
                : QString("File reads on past its size on disk, skipping \"%1\"").arg(header);
        // Writer and reader race, so both outcomes are accepted. But they have to agree with the
        // warnings: none if the header has a document, exactly one if it was refused.
        const bool taken = recorder.publishedNames().contains(header);
        QCOMPARE(warnings, taken ? QStringList() : QStringList(grown));
        // The smaller of two ends counts: the file's final size with the slack for reading past
        // the size on disk, or the limit. One chunk is added for the reader's last step, and the
        // comparison allows one more.
        const qint64 most = qMin(growTo + qint64(ReadSlackBytes), limit) + chunk;
        QVERIFY2(read <= most + chunk, qPrintable(QString::number(read)));
        break;
    }
    }
}

void tst_SourceProcessor::unresolvableRootMakesNoDocument()
{
    SourceTree tree;
    Recorder recorder;
    // Neither a missing file nor a relative name makes a document. The relative one is not looked
    // for in the current folder.
    recorder.processor.run(tree.path("missing.cpp"));
    recorder.processor.run("relative.cpp");
    QVERIFY(recorder.published.isEmpty());
    QVERIFY(recorder.processor.snapshot().isEmpty());
}

void tst_SourceProcessor::nestingPastTheLimitWarns()
{
    SourceTree tree;
    // Five files more than may be nested, so the chain runs past the limit before it runs out of
    // files and a warning about a missing header cannot come up.
    const int files = Preprocessor::MaxRunDepth + 5;
    for (int i = 0; i < files; ++i)
        tree.write(QString("h%1.h").arg(i), QString("#include \"h%1.h\"\nint v%2;\n")
                   .arg(i + 1).arg(i).toUtf8());
    Recorder recorder;
    recorder.processor.run(tree.path("h0.h"));

    QStringList warnings;
    for (const Document::Ptr &doc : recorder.published) {
        for (const Document::DiagnosticMessage &m : doc->diagnosticMessages())
            warnings << tree.relative(doc->fileName()) + ':' + QString::number(m.line()) + ':'
                        + m.text();
    }
    const QString deepest = QString("h%1.h").arg(Preprocessor::MaxRunDepth - 1);
    QCOMPARE(warnings, QStringList(deepest + QString(":1:h%1.h: Include nesting too deep")
                                   .arg(Preprocessor::MaxRunDepth)));
    // The files from h0.h to the deepest one are published in spite of the warning; those past the
    // limit are not.
    QCOMPARE(recorder.published.size(), Preprocessor::MaxRunDepth);
}

// Each macro doubles the one before: the expansion stops at the file's
// budget, with one warning on the line it started, and the rest is read.
void tst_SourceProcessor::expansionPastTheBudgetWarns()
{
    QByteArray text = "#define A0 x\n";
    for (int i = 1; i < 40; ++i)
        text += QString("#define A%1 A%2 A%2\n").arg(i).arg(i - 1).toUtf8();
    text += "int y = A39;\nint after;\n";
    SourceTree tree;
    tree.write("x.cpp", text);
    Recorder recorder;
    recorder.processor.run(tree.path("x.cpp"));

    QCOMPARE(recorder.published.size(), 1);
    const Document::Ptr x = recorder.published.first();
    // The parse of what was expanded has its own complaints.
    QStringList warnings;
    for (const Document::DiagnosticMessage &m : x->diagnosticMessages()) {
        if (m.text().startsWith("Macro"))
            warnings << QString::number(m.line()) + ':' + m.text();
    }
    QCOMPARE(warnings, QStringList("41:Macro expansion exceeds the limit for this file; "
                                   "rest of the expansion skipped"));
    // Shows that giving up the expansion did not give up the file: the declaration on the next
    // line is still there.
    QVERIFY(x->utf8Source().contains("int after;"));
}

// Members that macros of a header declare are where the macros are used:
// a macro argument keeps its own place, and what the bodies make, pasted
// names too, is on the line of the use.
void tst_SourceProcessor::expandedMembersOnTheUseLine()
{
    SourceTree tree;
    tree.writeAll({"p/defs.h=#define TR static int tr();\\n"
                   "#define OBJECT public: TR int meta();\\n"
                   "#define PROPERTY(type, name) type name() const; void set_##name(type);\\n",
                   "p/a.cpp=#include \"defs.h\"\\nclass A\\n{\\n    OBJECT\\n"
                   "    PROPERTY(int,\\n             width)\\n    int plain;\\n};\\n"});
    Recorder recorder;
    recorder.processor.run(tree.path("p/a.cpp"));
    const Document::Ptr a = recorder.published.last();
    QCOMPARE(a->fileName(), tree.path("p/a.cpp"));
    QCOMPARE(a->globalSymbolCount(), 1);
    const Class *klass = a->globalSymbolAt(0)->asClass();
    QVERIFY(klass);
    QStringList members;
    for (int i = 0; i < klass->memberCount(); ++i) {
        const Symbol *member = klass->memberAt(i);
        members << Overview().prettyName(member->name()) + ' ' + QString::number(member->line());
    }
    QCOMPARE(members, QStringList({"tr 4", "meta 4", "width 6", "set_width 5", "plain 7"}));
}

// A C++14 file's "1'000" is one number to the preprocessor too, so the macro
// call around it expands and what follows it is declared.
void tst_SourceProcessor::digitSeparatorsInMacroArguments()
{
    SourceTree tree;
    // Read as the start of a character literal, the ' would swallow the comma and the closing
    // parenthesis, and the macro call would find no end on its line.
    tree.writeAll({"p/a.cpp=#define DECLARE(n, name) int name[n];\\nDECLARE(1'000, table)\\n"
                   "int after;\\n"});
    Recorder recorder;
    LanguageFeatures features;
    features.cxx11 = features.cxx14 = true;
    // Has to come before run(), as the separator belongs to the language only from C++14 on.
    recorder.processor.setLanguageFeatures(features);
    recorder.processor.run(tree.path("p/a.cpp"));
    const Document::Ptr a = recorder.published.last();
    QStringList names;
    for (int i = 0; i < a->globalSymbolCount(); ++i)
        names << Overview().prettyName(a->globalSymbolAt(i)->name());
    QCOMPARE(names, QStringList({"table", "after"}));
}

namespace {

// "document: name@file:line" for the global symbols of every document a run
// published, in publishing order; files relative to the tree, "*" after a
// generated symbol (made by a macro, or read from another file).
QStringList globalDeclarations(const SourceTree &tree, const QList<Document::Ptr> &documents)
{
    QStringList result;
    for (const Document::Ptr &doc : documents) {
        for (int i = 0; i < doc->globalSymbolCount(); ++i) {
            const Symbol *symbol = doc->globalSymbolAt(i);
            const QString file = QString::fromUtf8(symbol->fileName());
            result << tree.relative(doc->fileName()) + ": "
                          + Overview().prettyName(symbol->name()) + '@' + tree.relative(file)
                          + ':' + QString::number(symbol->line())
                          + (symbol->isGenerated() ? "*" : "");
        }
    }
    return result;
}

// Those of the names that qualified lookup finds after "::" from the root
// file's document.
QStringList globalNames(const CppSourceProcessor &processor, const QString &rootFile,
                        const QStringList &names)
{
    // Lookup goes over the documents the root reaches in this snapshot, so a name declared in a
    // header counts as found from the root.
    const Snapshot snapshot = processor.snapshot();
    const Document::Ptr root = snapshot.document(rootFile);
    // The returned text equals no expected list, so a missing root shows up in the comparison as
    // what it is.
    if (!root)
        return {"no document"};
    const LookupContext context(root, snapshot);
    ClassOrNamespace *global = context.bindings()->globalNamespace();
    QStringList found;
    for (const QString &name : names) {
        const QByteArray utf8 = name.toUtf8();
        // The identifier is made by the root document's Control, which owns it; root is held here
        // for as long as the identifier is used.
        const Identifier *id = root->control()->identifier(utf8.constData(),
                                                           unsigned(utf8.size()));
        // Names found are added in the order they were asked for, so the result can be compared
        // directly with the expected list.
        if (global && !global->find(id).isEmpty())
            found << name;
    }
    return found;
}

// need.h's first reading undefines the macro that chose it.
const char NeedHeader[] = "p/need.h=#if defined(NEED_A)\\ntypedef int a_t;\\n#undef NEED_A\\n"
                          "#else\\ntypedef long b_t;\\n#endif\\n";
// NEED_A holds at the first include, which gives a_t and undefines it; the second include then
// takes the #else branch and gives b_t.
const char NeedIncludedTwice[] = "p/a.cpp=#define NEED_A\\n#include \"need.h\"\\n"
                                 "#include \"need.h\"\\n";
// Has no guard and declares nothing by itself: what its two lines become depends on the X in force
// at the include.
const char XMacroHeader[] = "p/x.def=X(one)\\nX(two)\\n";
// The first X makes the variables one_i and two_i, the second the functions one_f and two_f.
const char XMacroIncludes[] = "p/a.cpp=#define X(n) int n##_i;\\n#include \"x.def\"\\n#undef X\\n"
                              "#define X(n) void n##_f();\\n#include \"x.def\"\\n";

} // namespace

// A header that reads differently under other macros is read again on each
// include: the later readings' declarations are the includer's, placed in the
// header at their own lines, and the text after the include keeps its lines.
void tst_SourceProcessor::rereadUnderOtherMacros_data()
{
    // The expected entries have the form that globalDeclarations() makes. rereads counts the
    // readings after a header's first, over the whole run.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("rereads");

    QTest::newRow("macro tested and undefined by the header")
            << QStringList({NeedHeader, QString(NeedIncludedTwice) + "int g();\\n"})
            << QStringList({"p/need.h: a_t@p/need.h:2", "p/a.cpp: b_t@p/need.h:5*",
                            "p/a.cpp: g@p/a.cpp:4"})
            << 1;
    // Three includes make one first reading and two later ones. The declarations in x.def carry
    // the mark even from the first reading, because a macro made them.
    QTest::newRow("x-macro header")
            << QStringList({XMacroHeader, QString(XMacroIncludes) + "#undef X\\n"
                            "#define X(n) struct n##_s {};\\n#include \"x.def\"\\nint after;\\n"})
            << QStringList({"p/x.def: one_i@p/x.def:1*", "p/x.def: two_i@p/x.def:2*",
                            "p/a.cpp: one_f@p/x.def:1*", "p/a.cpp: two_f@p/x.def:2*",
                            "p/a.cpp: one_s@p/x.def:1*", "p/a.cpp: two_s@p/x.def:2*",
                            "p/a.cpp: after@p/a.cpp:9"})
            << 2;
    // The header is a candidate for another reading because a.cpp has undefined G_H; NAME then
    // gives the second declaration.
    QTest::newRow("guard undefined again")
            << QStringList({"p/g.h=#ifndef G_H\\n#define G_H\\nint NAME;\\n#endif\\n",
                            "p/a.cpp=#define NAME first\\n#include \"g.h\"\\n#undef G_H\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"g.h\"\\n"})
            << QStringList({"p/g.h: first@p/g.h:3*", "p/a.cpp: second@p/g.h:3*"})
            << 1;
    QTest::newRow("guard still defined")
            << QStringList({"p/g.h=#ifndef G_H\\n#define G_H\\nint NAME;\\n#endif\\n",
                            "p/a.cpp=#define NAME first\\n#include \"g.h\"\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"g.h\"\\n"})
            << QStringList({"p/g.h: first@p/g.h:3*"}) << 0;
    // Comments kept, a line or documentation comment before the guard hides
    // it from the preprocessor, as in most library headers.
    QTest::newRow("guard after a line comment still defined")
            << QStringList({"p/g.h=// g.h\\n#ifndef G_H\\n#define G_H 1\\nint NAME;\\n#endif\\n",
                            "p/a.cpp=#define NAME first\\n#include \"g.h\"\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"g.h\"\\n"})
            << QStringList({"p/g.h: first@p/g.h:4*"}) << 0;
    QTest::newRow("guard after a documentation comment still defined")
            << QStringList({"p/g.h=/** @file g.h\\n */\\n\\n#ifndef G_H\\n#define G_H\\nint NAME;\\n"
                            "#endif // G_H\\n",
                            "p/a.cpp=#define NAME first\\n#include \"g.h\"\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"g.h\"\\n"})
            << QStringList({"p/g.h: first@p/g.h:6*"}) << 0;
    // The comment must not hide the guard in this direction either: once G_H is undefined, the
    // header is read again.
    QTest::newRow("guard after a line comment undefined again")
            << QStringList({"p/g.h=// g.h\\n#ifndef G_H\\n#define G_H\\nint NAME;\\n#endif\\n",
                            "p/a.cpp=#define NAME first\\n#include \"g.h\"\\n#undef G_H\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"g.h\"\\n"})
            << QStringList({"p/g.h: first@p/g.h:4*", "p/a.cpp: second@p/g.h:4*"})
            << 1;
    // Blanks before and after the "#" do not matter. The changed NAME has no effect, as the file
    // is not entered a second time.
    QTest::newRow("pragma once")
            << QStringList({"p/o.h=  # pragma once\\nint NAME;\\n",
                            "p/a.cpp=#define NAME first\\n#include \"o.h\"\\n"
                            "#undef NAME\\n#define NAME second\\n#include \"o.h\"\\n"})
            << QStringList({"p/o.h: first@p/o.h:2*"}) << 0;
    // The header has no guard, so it is read again at both later includes and rereads is 2. The
    // readings equal the first, so they add no declarations to a.cpp.
    QTest::newRow("same reading kept once")
            << QStringList({"p/s.h=int same;\\n",
                            "p/a.cpp=#include \"s.h\"\\n#include \"s.h\"\\n#include \"s.h\"\\n"
                            "int after;\\n"})
            << QStringList({"p/s.h: same@p/s.h:1", "p/a.cpp: after@p/a.cpp:4"}) << 2;
    // Reading out.h again makes it include in.h again, so two files are read again for one
    // directive. Both results go to a.cpp, the file whose include started it, and not to out.h.
    QTest::newRow("reading in a reading")
            << QStringList({"p/in.h=int IN;\\n",
                            "p/out.h=#include \"in.h\"\\nint OUT;\\n",
                            "p/a.cpp=#define IN in1\\n#define OUT out1\\n#include \"out.h\"\\n"
                            "#undef IN\\n#undef OUT\\n#define IN in2\\n#define OUT out2\\n"
                            "#include \"out.h\"\\n"})
            << QStringList({"p/in.h: in1@p/in.h:1*", "p/out.h: out1@p/out.h:2*",
                            "p/a.cpp: in2@p/in.h:1*", "p/a.cpp: out2@p/out.h:2*"})
            << 2;
    // g++ gives: the second reading's #undef and #define hold after it.
    QTest::newRow("macros of a later reading")
            << QStringList({"p/u.h=#ifdef A\\n#undef A\\n#define B 1\\n#endif\\n",
                            "p/a.cpp=#include \"u.h\"\\n#define A\\n#include \"u.h\"\\n"
                            "#if defined(B) && !defined(A)\\nint ok;\\n#endif\\n"})
            << QStringList({"p/a.cpp: ok@p/a.cpp:5"}) << 1;
}

void tst_SourceProcessor::rereadUnderOtherMacros()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(int, rereads);

    SourceTree tree;
    tree.writeAll(files);
    Recorder recorder;
    recorder.processor.run(tree.path("p/a.cpp"));
    // The published documents are compared in full, so a declaration that is doubled, missing or
    // in the wrong document fails the row.
    QCOMPARE(globalDeclarations(tree, recorder.published), expected);
    QCOMPARE(recorder.processor.rereadCount(), rereads);
    QStringList diagnostics;
    for (const Document::Ptr &doc : recorder.published) {
        for (const Document::DiagnosticMessage &m : doc->diagnosticMessages())
            diagnostics << m.text();
    }
    // Reading a file several times must not bring warnings into any document.
    QCOMPARE(diagnostics, QStringList());
}

// A document the processor was given may not know its guard: the file's
// opening tells it.
void tst_SourceProcessor::rereadOfDocumentsFromElsewhere_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("rereads");

    // The "#if 0" stands inside a comment that spans two lines and is not a directive, so H_H is
    // still the guard.
    QTest::newRow("ifndef guard after a comment")
            << QByteArray("/* a\n#if 0 */\n// b\n#ifndef H_H\n#define H_H\nint NAME;\n#endif\n")
            << 0;
    // The guard may also be spelled with defined(), and a blank may follow the "#" of the
    // definition.
    QTest::newRow("if !defined guard")
            << QByteArray("#if !defined(H_H)\n# define H_H\nint NAME;\n#endif\n") << 0;
    QTest::newRow("pragma once") << QByteArray("#pragma once\nint NAME;\n") << 0;
    QTest::newRow("pragma once after a once in a comment")
            << QByteArray("// read once\r\nint x;\r\n #pragma   once\r\nint NAME;\r\n") << 0;
    QTest::newRow("once without the pragma")
            << QByteArray("// once\nint once_more;\n#pragma onceover\nint NAME;\n") << 1;
    // The guard begins after more than 6000 bytes of comment, so looking at a short piece at the
    // start of the file would miss it.
    QTest::newRow("guard after a long comment")
            << QByteArray("/*\n" + QByteArray(6000, 'x') + "\n*/\n#ifndef H_H\n#define H_H\n"
                          "int NAME;\n#endif\n")
            << 0;
    // Here the guard's opening is near the top and its #endif about 1000 lines later.
    QTest::newRow("guard of a long file")
            << QByteArray("// h.h\n#ifndef H_H\n#define H_H\nint NAME;\n"
                          + QByteArray("int filler;\n").repeated(1000) + "#endif\n")
            << 0;
    // The name defined is not the name tested, so H_H stays undefined and nothing stops a second
    // reading. The defined name is 6000 characters long.
    QTest::newRow("ifndef and another define on a long line")
            << QByteArray("#ifndef H_H\n#define " + QByteArray(6000, 'H') + "\nint NAME;\n#endif\n")
            << 1;
    // An #ifndef that is followed by something other than a definition of the same name asks for
    // another header and guards nothing.
    QTest::newRow("ifndef then error")
            << QByteArray("#ifndef OUTER_H\n# error \"include outer.h\"\n#endif\nint NAME;\n") << 1;
    QTest::newRow("no guard") << QByteArray("int NAME;\n") << 1;
}

void tst_SourceProcessor::rereadOfDocumentsFromElsewhere()
{
    QFETCH(QByteArray, header);
    QFETCH(int, rereads);

    SourceTree tree;
    tree.write("p/h.h", header);
    // OUTER_H is defined so that the row with #error reads on without it. NAME changes between the
    // includes, so a header without a guard reads differently the second time.
    tree.write("p/a.cpp", "#define OUTER_H\n#define NAME first\n#include \"h.h\"\n#undef NAME\n"
                          "#define NAME second\n#include \"h.h\"\n");
    // Its macros, but no guard name.
    Recorder first;
    first.processor.run(tree.path("p/h.h"));
    QCOMPARE(first.published.size(), 1);
    // Takes away what the first run learnt, so the second processor receives a document that has
    // its macros but does not name its guard.
    first.published.first()->setIncludeGuardName(QByteArray());
    Snapshot given;
    given.insert(first.published.first());
    // The document is in the processor's snapshot from the start, and the header on disk is
    // unchanged.
    Recorder recorder(given);
    recorder.processor.run(tree.path("p/a.cpp"));
    QCOMPARE(recorder.processor.rereadCount(), rereads);
}

// Readings of one file are bounded per root file: equal ones add nothing,
// and past the bound the include is left as a file seen before.
void tst_SourceProcessor::rereadsBounded_data()
{
    QTest::addColumn<bool>("distinct");
    QTest::newRow("equal readings") << false;
    QTest::newRow("distinct readings") << true;
}

void tst_SourceProcessor::rereadsBounded()
{
    QFETCH(bool, distinct);
    // One include is the first reading and MaxRereadsPerFile more are read again, which leaves 49
    // that come after the bound.
    const int includes = CppSourceProcessor::MaxRereadsPerFile + 50;
    QByteArray main;
    for (int i = 0; i < includes; ++i) {
        // Each include sees another V, so the readings declare v0, v1, v2 and so on.
        if (distinct)
            main += "#undef V\n#define V v" + QByteArray::number(i) + "\n";
        main += "#include \"x.h\"\n";
    }
    SourceTree tree;
    tree.write("p/x.h", distinct ? "int V;\n" : "int x;\n");
    tree.write("p/a.cpp", main);
    Recorder recorder;
    recorder.processor.run(tree.path("p/a.cpp"));
    // Equal readings count towards the bound like distinct ones, although they leave nothing
    // behind.
    QCOMPARE(recorder.processor.rereadCount(), CppSourceProcessor::MaxRereadsPerFile);
    const Document::Ptr a = recorder.published.last();
    QCOMPARE(a->fileName(), tree.path("p/a.cpp"));
    // v0 belongs to x.h's own document, so a.cpp holds the declarations of the later readings
    // alone, one for each. With equal readings it holds none.
    QCOMPARE(a->globalSymbolCount(), distinct ? CppSourceProcessor::MaxRereadsPerFile : 0);
    // The includes past the bound are recorded too; they are treated as includes of a file already
    // seen, not dropped.
    QCOMPARE(a->resolvedIncludes().size(), includes);

    // The bound is per root file.
    recorder.processor.resetEnvironment();
    // Without this the root would still be in the snapshot. x.h stays there.
    recorder.processor.removeFromSnapshot(tree.path("p/a.cpp"));
    recorder.processor.run(tree.path("p/a.cpp"));
    // The counter runs on over both roots, so a fresh allowance for the second one doubles it.
    QCOMPARE(recorder.processor.rereadCount(), 2 * CppSourceProcessor::MaxRereadsPerFile);
}

// The includer's document carries a later reading's macros, so that a root
// file merging it from the snapshot has them as g++ would.
void tst_SourceProcessor::rereadMacrosReachTheNextRoot()
{
    SourceTree tree;
    // The first reading of u.h finds A undefined and does nothing; the second undefines A and
    // defines B. That leaves both.h with B defined and A not.
    tree.writeAll({"p/u.h=#ifdef A\\n#undef A\\n#define B 1\\n#endif\\n",
                   "p/both.h=#ifndef BOTH_H\\n#define BOTH_H\\n#include \"u.h\"\\n#define A\\n"
                   "#include \"u.h\"\\n#endif\\n",
                   "p/a.cpp=#include \"both.h\"\\n",
                   "p/b.cpp=#include \"both.h\"\\n#if defined(B) && !defined(A)\\nint ok;\\n"
                   "#endif\\n"});
    Recorder recorder;
    recorder.processor.run(tree.path("p/a.cpp"));
    // b.cpp starts without macros and takes both.h from the snapshot. If that document carried its
    // own "#define A" but not the later reading's "#undef A", the condition in b.cpp would fail
    // and ok would be missing.
    recorder.processor.resetEnvironment();
    recorder.processor.run(tree.path("p/b.cpp"));
    QCOMPARE(recorder.published.last()->fileName(), tree.path("p/b.cpp"));
    QCOMPARE(globalDeclarations(tree, {recorder.published.last()}),
             QStringList("p/b.cpp: ok@p/b.cpp:3"));
}

// What qualified lookup from the global namespace finds, over the documents
// the root reaches.
void tst_SourceProcessor::globalLookupSeesEveryReading_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");

    // a_t is declared in need.h's document and b_t in a.cpp's. Both are global names to the code,
    // so both have to be found.
    QTest::newRow("need")
            << QStringList({NeedHeader, QString(NeedIncludedTwice)
                                                + "int g() { return int(sizeof(::b_t) + "
                                                  "sizeof(::a_t)); }\\n"})
            << QStringList({"a_t", "b_t", "g"});
    QTest::newRow("x-macro")
            << QStringList({XMacroHeader, XMacroIncludes})
            << QStringList({"one_i", "two_i", "one_f", "two_f"});
}

void tst_SourceProcessor::globalLookupSeesEveryReading()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    SourceTree tree;
    tree.writeAll(files);
    Recorder recorder;
    recorder.processor.run(tree.path("p/a.cpp"));
    // "absent" is asked for but not expected, so a lookup that claims to find whatever it is asked
    // for fails too.
    QCOMPARE(globalNames(recorder.processor, tree.path("p/a.cpp"),
                         expected + QStringList("absent")),
             expected);
}

namespace {

// What the C++ compiler writes to stdout or stderr for an empty input.
QByteArray compilerOutput(const QStringList &arguments, bool errors)
{
    QProcess process;
    // Preprocesses standard input, given by the last "-", as C++. The caller's arguments decide
    // what is reported about it.
    process.start("g++", arguments + QStringList({"-xc++", "-E", "-"}));
    // Fails where there is no g++; the empty result then makes the caller see no header paths and
    // the test is skipped.
    if (!process.waitForStarted())
        return {};
    // Ends the compiler's input. Without this it would go on waiting for text and the wait below
    // would run into its timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return errors ? process.readAllStandardError() : process.readAllStandardOutput();
}

// The system include folders of the C++ compiler, empty without one.
ProjectPart::HeaderPaths compilerHeaderPaths()
{
    // With -v the list of search folders is written to standard error, hence the true.
    const QStringList lines = QString::fromLocal8Bit(compilerOutput({"-v"}, true)).split('\n');
    ProjectPart::HeaderPaths paths;
    bool inList = false;
    for (const QString &line : lines) {
        // The folders for angle includes stand between this line and "End of search list", each
        // indented by a blank. Lines before it are other output and are passed over.
        if (line.startsWith("#include <...>")) {
            inList = true;
        } else if (line.startsWith("End of search list")) {
            break;
        } else if (inList && line.startsWith(' ')) {
            // The compiler may print folders with ".." in them, so they are brought to the form
            // that the processor uses for paths.
            paths.append({CppSourceProcessor::cleanPath(QDir::cleanPath(line.trimmed())),
                          ProjectPart::HeaderPath::IncludePath});
        }
    }
    return paths;
}

} // namespace

void tst_SourceProcessor::systemHeadersReadAgain_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected");

    // The C library's string.h asks stddef.h for size_t and little more, by a macro that stddef.h
    // undefines. cstddef includes stddef.h again for the rest, so max_align_t and ptrdiff_t depend
    // on the second reading.
    QTest::newRow("string.h then cstddef")
            << QByteArray("#include <string.h>\n#include <cstddef>\n")
            << QStringList({"size_t", "max_align_t", "ptrdiff_t"});
    // The C library's math.h includes one header of declarations several times with other macros,
    // for double, float and long double: acos, acosf and acosl come from separate readings.
    QTest::newRow("cmath") << QByteArray("#include <cmath>\n")
                           << QStringList({"acos", "acosf", "acosl"});
}

void tst_SourceProcessor::systemHeadersReadAgain()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expected);

    // Static, so the compiler is asked once and the rows share the answer.
    static const ProjectPart::HeaderPaths paths = compilerHeaderPaths();
    if (paths.isEmpty())
        QSKIP("no g++ to name the system headers");
    SourceTree tree;
    // -dM prints the compiler's predefined macros as #define lines. The system headers test many
    // of them, so without this file they would read differently than under g++.
    tree.write("p/config.h", compilerOutput({"-dM"}, false));
    tree.write("p/a.cpp", source);
    Recorder recorder;
    recorder.processor.setHeaderPaths(paths);
    // As indexing does: the compiler's macros first, in the same environment.
    recorder.processor.run(tree.path("p/config.h"));
    // No resetEnvironment() in between: the macros of config.h have to be in force when the system
    // headers are read.
    recorder.processor.run(tree.path("p/a.cpp"));
    QCOMPARE(globalNames(recorder.processor, tree.path("p/a.cpp"), expected), expected);
}

// Creates an application object without a GUI before the tests start, which isUnlimitedChild()
// needs to ask for the command line arguments.
QTEST_GUILESS_MAIN(tst_SourceProcessor)
#include "tst_sourceprocessor.moc"
