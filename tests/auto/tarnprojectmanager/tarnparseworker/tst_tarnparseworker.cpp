/*
 * Tests reading a Tarn project on a worker thread, first with TarnParseWorker alone and then
 * through a whole TarnProject. A worker gets the project file, the parse parameters and the keys
 * of nodes the tree already has; its result carries the module data, new nodes for what was not
 * known, and the file lists. The result can be taken once, after the worker has finished. All
 * tests read the same small project, which init() writes into a temporary folder: a root module
 * with two products and a submodule with one.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <tarnprojectmanager/tarnparseworker.h>
#include <tarnprojectmanager/tarnprojectnodes.h>
#include <testlib/requiretool.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

// The compiler path is the one the tests look for before they parse, so a machine without it meets
// the tool check first. The environment is that of the test process.
tarn::Project::ParseParams gccParams(const QString &buildDir)
{
    tarn::Project::ParseParams params;
    params.buildDir = buildDir;
    params.toolchain = "gcc";
    params.compilerPath = "/usr/bin/g++";
    params.env = QProcessEnvironment::systemEnvironment();
    return params;
}

// The modules and products of the data, one line each, with "+" where a
// node was built beside the parse.
void dump(const TarnNodes::ModuleData &module, const QString &indent, QStringList &lines)
{
    // Products come before submodules, and each level of modules adds two blanks. The product of
    // net therefore prints as "  net.n" below the line "net/".
    for (const TarnNodes::ProductData &product : module.products)
        lines << indent + product.designator + (product.node ? "+" : "");
    for (const TarnNodes::ModuleData &sub : module.subs) {
        lines << indent + sub.name + '/' + (sub.node ? "+" : "");
        dump(sub, indent + "  ", lines);
    }
}

} // namespace

// Runs under the thread sanitizer: the parse, the nodes it builds and the
// hand-over of its result cross threads.
class tst_TarnParseWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void result_data();
    void result();
    void destroyedWhileParsing();
    void projectParsesBeside();

private:
    QString root() const { return m_dir->filePath("app"); }

    // Made anew by init() for each test function and data row, so no run sees the files of
    // another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TarnParseWorker::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_TarnParseWorker::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The source src/a.cpp belongs to both app and lib, which lets result() check that a shared
    // file is listed once.
    QVERIFY(writeFile(root() + "/TARN",
                      "submod net\n"
                      "let app! : Executable { .sources += [ ./main.cpp ./src/a.cpp ] }\n"
                      "let lib* : Library { .sources += ./src/a.cpp }\n"));
    QVERIFY(writeFile(root() + "/net/TARN", "let n* : Library { .sources += ./n.cpp }\n"));
    // No module file names src/a.h. It is there to be found as the header beside src/a.cpp.
    for (const char *file : {"main.cpp", "src/a.cpp", "src/a.h", "net/n.cpp"})
        QVERIFY(writeFile(root() + '/' + file, "\n"));
}

void tst_TarnParseWorker::cleanup()
{
    m_dir.reset();
}

void tst_TarnParseWorker::result_data()
{
    // A module's key is its path, "/net", and a product's key is the module's path, "|" and the
    // designator: "/net|net.n", or "|app" in the root module, whose path is empty.
    QTest::addColumn<QStringList>("known"); // keys of the nodes the tree has
    QTest::addColumn<QStringList>("tree");
    // With net unknown the new node is marked at the module, and net.n below it has no mark of its
    // own. When net is known and net.n is not, as in the last row, the mark moves to the product.
    QTest::newRow("empty-tree") << QStringList() << QStringList({"app+", "lib+", "net/+", "  net.n"});
    QTest::newRow("all-known") << QStringList({"|app", "|lib", "/net", "/net|net.n"})
                               << QStringList({"app", "lib", "net/", "  net.n"});
    QTest::newRow("new-product") << QStringList({"|app", "/net", "/net|net.n"})
                                 << QStringList({"app", "lib+", "net/", "  net.n"});
    QTest::newRow("new-product-in-submodule") << QStringList({"|app", "|lib", "/net"})
                                              << QStringList({"app", "lib", "net/", "  net.n+"});
}

// What the parse reads for the project, nodes for what the tree lacks.
void tst_TarnParseWorker::result()
{
    QFETCH(QStringList, known);
    QFETCH(QStringList, tree);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // Atomic, as the callback may run on the worker's thread. It is declared before the worker and
    // so outlives it.
    std::atomic<int> finished{0};
    TarnParseWorker worker(root() + "/TARN", gccParams(m_dir->filePath("build")), nullptr,
                           QSet<QString>(known.begin(), known.end()), [&finished] { ++finished; });
    QVERIFY(worker.waitForFinished(60000));
    std::unique_ptr<TarnParseResult> result = worker.takeResult();
    QVERIFY(result);
    // The first call handed the result over, so a second one has nothing left to give.
    QVERIFY(!worker.takeResult());
    QVERIFY2(result->success, qPrintable(tarn::formatMessages(result->errors)));
    QStringList lines;
    dump(result->tree, QString(), lines);
    QCOMPARE(lines, tree);

    QStringList files;
    for (const QString &file : qAsConst(result->files))
        files << file.mid(root().size() + 1);
    // The list is not sorted here, so this also checks that the worker delivers it in order and
    // without repeats.
    QCOMPARE(files, QStringList({"TARN", "main.cpp", "net/TARN", "net/n.cpp", "src/a.cpp",
                                 "src/a.h"}));
    QCOMPARE(result->moduleFiles, QSet<QString>({root() + "/TARN", root() + "/net/TARN"}));
    // Of the three products app is the one Executable, and it is the sole entry both here and in
    // the feed.
    QCOMPARE(result->applications.size(), 1);
    QCOMPARE(result->applications.first().name, QString("app"));
    QCOMPARE(result->feed.size(), 1);
    QCOMPARE(result->feed.first().designator, QString("app"));
    QVERIFY(!result->feedHash.isEmpty());
}

// Destroyed at once, the worker waits for its thread and keeps nothing.
void tst_TarnParseWorker::destroyedWhileParsing()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // The destructor meets the thread at a different moment from round to round, so a few rounds
    // cover more than one timing. The callback is left empty.
    for (int round = 0; round < 3; ++round) {
        auto worker = std::make_unique<TarnParseWorker>(root() + "/TARN",
                                                        gccParams(m_dir->filePath("build")),
                                                        nullptr, QSet<QString>(), nullptr);
        worker.reset();
    }
}

// The project's road: the result comes back to the GUI thread through the
// event queue and replaces the tree.
void tst_TarnParseWorker::projectParsesBeside()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProjectTest::TarnEnvironment env(m_dir->filePath("env"));
    TarnProject *project = env.open(root() + "/TARN");
    QVERIFY(project);
    // A budget of 0 sends the parses to the worker. The call returns the former budget, which is
    // put back once both rounds are through.
    const int budget = TarnProject::setInlineParseBudget(0);
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    // The first round fills an empty tree, and the second meets a tree that already has the nodes.
    // The false returned by the call means that the parse is still going on, not that it failed.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!project->parseActiveBuildConfiguration());
        QVERIFY(done.wait(60000));
        QCOMPARE(done.last().first().toBool(), true);
    }
    TarnProject::setInlineParseBudget(budget);
    auto rootNode = static_cast<TarnRootProjectNode *>(project->rootProjectNode());
    QVERIFY(rootNode->findProductNode("app"));
    QVERIFY(rootNode->findProjectNode("net"));
    QCOMPARE(project->files(ProjectExplorer::Project::AllFiles).size(), 6);
}

QTEST_MAIN(tst_TarnParseWorker)

#include "tst_tarnparseworker.moc"
