/*
 * Checks what a parsed Tarn project hands on to the code model, to the targets' application lists
 * and deployment data, and to the run configurations. Each test starts from a new folder,
 * environment and kit made in init, opens the same fixture through openFixture and then parses it
 * explicitly. Results are read back from the code model manager and the targets, with signal spies
 * to tell a real change from a repeated one. Two tool chain classes stand in for the kit's
 * compiler where a test must see who asks it for macros or whether its macros arrive.
 */
#include <auto/tarnprojectmanager/tarnprojecttest.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <tarnprojectmanager/tarnrunconfiguration.h>

#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/buildsteplist.h>
#include <projectexplorer/buildtargetinfo.h>
#include <projectexplorer/deploymentdata.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/projectexplorerconstants.h>

#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <mutex>

using namespace ProjectExplorer;
using namespace TarnProjectManager::Internal;
using TarnProjectTest::writeFile;

namespace {

// The host's compiler, noting the threads that ask it for its macros.
class ThreadNotingGcc : public GccToolChain
{
public:
    ThreadNotingGcc() : GccToolChain(ManualDetection) {}

    // Notes the calling thread and then lets the base class do the work. The inner block releases
    // the mutex before that call, so the lock covers only the insertion and not the time the
    // compiler takes.
    QByteArray predefinedMacros(const QStringList &flags) const override
    {
        {
            std::lock_guard<std::mutex> locker(mutex);
            threads.insert(QThread::currentThread());
        }
        return GccToolChain::predefinedMacros(flags);
    }

    // Both members are mutable because predefinedMacros is const. A reader of threads has to hold
    // the mutex too, as toolChainAskedOnGuiThread does.
    mutable std::mutex mutex;
    mutable QSet<QThread *> threads;
};

// The host's compiler with one macro of its own.
class MarkedGcc : public GccToolChain
{
public:
    MarkedGcc() : GccToolChain(ManualDetection) {}

    // Adds a line to the real macros instead of replacing them, so a part still looks like one
    // from GCC and differs only by the marker.
    QByteArray predefinedMacros(const QStringList &flags) const override
    {
        return GccToolChain::predefinedMacros(flags) + "#define MARKED_COMPILER 1\n";
    }
};

} // namespace

// What a parsed Tarn project tells the code model and the targets.
class tst_TarnProjectFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defineLines_data();
    void defineLines();
    void partsPerProduct_data();
    void partsPerProduct();
    void failedParseKeepsModel();
    void applicationTargets();
    void deploymentDataCleared();
    void everyTargetGetsRunConfigurations();
    void buildRefreshesWithoutReindexing();
    void buildWithoutModel();
    void toolChainAskedOnGuiThread();
    void otherCompilerReachesModel();

private:
    TarnProject *openFixture();
    QString path(const QString &relative) const { return m_dir->filePath(relative); }

    // The environment is made on a path inside this folder, so the folder has to exist first and
    // go last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TarnProjectTest::TarnEnvironment> m_env;
    TarnRunConfigurationFactory m_runFactory;
};

void tst_TarnProjectFeed::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// QTest calls this before each test function and before each data row, so a row of partsPerProduct
// never sees the project or kit of the row before it.
void tst_TarnProjectFeed::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_env = std::make_unique<TarnProjectTest::TarnEnvironment>(path("env"));
    DeviceKitInformation::setDeviceId(m_env->kit, "Desktop Device");
    Core::DocumentManager::setBuildDirectory("../build-%{CurrentBuild:Name}");
    // Makes the factory visible to code that looks it up in the object pool. It is a member of the
    // test object, so cleanup has to take it out of the pool again before the next init adds it.
    ExtensionSystem::PluginManager::addObject(&m_runFactory);
}

// Undoes init in reverse: the factory leaves the pool first, then the environment goes while its
// files still exist, and the folder is deleted last.
void tst_TarnProjectFeed::cleanup()
{
    ExtensionSystem::PluginManager::removeObject(&m_runFactory);
    m_env.reset();
    m_dir.reset();
}

// "name program-file TARN" per application target, relative to app.
static QStringList applicationEntries(const Target *target, const QString &root)
{
    QStringList entries;
    for (const BuildTargetInfo &entry : target->applicationTargets().list) {
        entries << entry.targetName + ' ' + entry.targetFilePath.fileName() + ' '
                       + QDir(root).relativeFilePath(entry.projectFilePath.toString());
    }
    return entries;
}

static QString parseErrors(TarnProject *project)
{
    return tarn::formatMessages(project->tarnProject().getErrors());
}

// The program "app" declared at line 12, column 5 with C++ sources, a header
// and a file outside the project (no form or resource file: a program with
// one does not build); a second program "zed" before it; an active C library
// and the library of the submodule net that app uses, an unused library, an
// inactive program and a group.
TarnProject *tst_TarnProjectFeed::openFixture()
{
    const QString outside = path("q/common/x.cpp");
    const bool written
        = writeFile(path("app/TARN"),
                    "submod net\n"
                    "let core : Library { .sources += ./core/c.c }\n"
                    "let unused : Library { .sources += ./unused.cpp }\n"
                    "let tool : Executable { .sources += ./main.cpp }\n"
                    "let all! : Group { .deps += [ core ] }\n"
                    "let zed! : Executable { .sources += ./zed.cpp }\n"
                    "\n\n\n\n\n"
                    "let app! : Executable {\n"
                    "  .sources += [ ./main.cpp ./src/a.cpp ./a/b/c/f.cpp\n"
                    "    ../q/common/x.cpp ]\n"
                    "  .defines += [ \"NDEBUG\" \"A=B=C\" \"X=\" ]\n"
                    "  .include_dirs += [ ./src ../q/common ]\n"
                    "  .deps += [ core net.n ]\n"
                    "}\n")
          && writeFile(path("app/net/TARN"), "let n* : Library { .sources += ./n.cpp }\n");
    // src/a.h is written although no .sources names it, and partsPerProduct expects it in app's
    // part all the same.
    for (const char *file : {"main.cpp", "src/a.cpp", "src/a.h",
                             "a/b/c/f.cpp", "core/c.c", "unused.cpp", "zed.cpp", "net/n.cpp"}) {
        // Only these two files get a main function, since they are the sources that programs need
        // in order to link. The others hold just a newline, which is enough to compile.
        const bool program = qstrcmp(file, "main.cpp") == 0 || qstrcmp(file, "zed.cpp") == 0;
        const QByteArray text = program ? "int main() { return 0; }\n" : "\n";
        if (!written || !writeFile(path("app/") + file, text))
            return nullptr;
    }
    if (!writeFile(outside, "\n"))
        return nullptr;
    // Opens the project without relying on a parse: callers parse it themselves, and
    // buildWithoutModel depends on there being no model yet. Null means that a file could not be
    // written or the project could not be opened, so callers check the result first.
    return m_env->open(path("app/TARN"));
}

// The rows fix the rule for turning a define into a line. The text is split at the first equals
// sign only, so "A=B=C" gives A the value "B=C". Without an equals sign the value is 1, while "X="
// keeps an empty value and leaves a space at the end of the line. Order is kept and the bytes are
// UTF-8.
void tst_TarnProjectFeed::defineLines_data()
{
    QTest::addColumn<QStringList>("defines");
    QTest::addColumn<QByteArray>("lines");
    QTest::newRow("none") << QStringList() << QByteArray();
    QTest::newRow("no-equals") << QStringList({"NDEBUG"}) << QByteArray("#define NDEBUG 1\n");
    QTest::newRow("value") << QStringList({"VERSION=2"}) << QByteArray("#define VERSION 2\n");
    QTest::newRow("first-equals-only") << QStringList({"A=B=C"}) << QByteArray("#define A B=C\n");
    QTest::newRow("empty-value") << QStringList({"X="}) << QByteArray("#define X \n");
    QTest::newRow("in-order") << QStringList({"B", "A=1"})
                              << QByteArray("#define B 1\n#define A 1\n");
    QTest::newRow("utf-8") << QStringList({QString::fromUtf8("GRÜSSE=\"ä\"")})
                           << QByteArray("#define GR\xc3\x9c" "SSE \"\xc3\xa4\"\n");
}

void tst_TarnProjectFeed::defineLines()
{
    QFETCH(QStringList, defines);
    QFETCH(QByteArray, lines);
    QCOMPARE(TarnProject::defineLines(defines), lines);
}

// An empty parts list means that the product must not appear in the code model at all. The other
// columns of such a row are placeholders, because no part is found to compare them with.
void tst_TarnProjectFeed::partsPerProduct_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QStringList>("parts"); // the files of each part
    QTest::addColumn<QByteArray>("defines");
    QTest::addColumn<QStringList>("includes");
    QTest::addColumn<QString>("location"); // "file:line:column"

    // The C header goes with the C++ sources, after them.
    QTest::newRow("program") << "app"
                             << QStringList({"main.cpp src/a.cpp a/b/c/f.cpp "
                                             "../q/common/x.cpp src/a.h"})
                             << QByteArray("#define NDEBUG 1\n#define A B=C\n#define X \n")
                             << QStringList({"src", "../q/common"}) << "TARN:12:5";
    QTest::newRow("second-program") << "zed" << QStringList({"zed.cpp"}) << QByteArray()
                                    << QStringList() << "TARN:6:5";
    QTest::newRow("used-library") << "core" << QStringList({"core/c.c"}) << QByteArray()
                                  << QStringList() << "TARN:2:5";
    // A product of a submodule carries the module's name in front, and its location points into
    // the submodule's own TARN, still relative to the app folder.
    QTest::newRow("submodule") << "net.n" << QStringList({"net/n.cpp"}) << QByteArray()
                               << QStringList() << "net/TARN:1:5";
    QTest::newRow("unused-library") << "unused" << QStringList() << QByteArray()
                                    << QStringList() << QString();
    QTest::newRow("inactive-program") << "tool" << QStringList() << QByteArray()
                                      << QStringList() << QString();
    QTest::newRow("not-compiled") << "all" << QStringList() << QByteArray() << QStringList()
                                  << QString();
}

// Collects the files of each part whose name is the product's and compares the whole list at the
// end. A missing part, a second part or a wrong file order therefore all fail on that one
// comparison, also for rows where the loop body never gets past the name check.
void tst_TarnProjectFeed::partsPerProduct()
{
    QFETCH(QString, product);
    QFETCH(QStringList, parts);
    QFETCH(QByteArray, defines);
    QFETCH(QStringList, includes);
    QFETCH(QString, location);
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));

    const CppTools::ProjectInfo info = CppTools::CppModelManager::instance()->projectInfo(project);
    QVERIFY(info.isValid());
    QStringList found;
    // Used both as the base for relative paths and as a plain prefix for the location column,
    // which is why it ends in a slash.
    const QString root = path("app") + '/';
    for (const CppTools::ProjectPart::Ptr &part : info.projectParts()) {
        if (part->displayName != product)
            continue;
        QStringList files;
        for (const CppTools::ProjectFile &file : part->files)
            files << QDir(root).relativeFilePath(file.path);
        found << files.join(' ');
        QCOMPARE(part->projectDefines, defines);
        // The product's include folders, then the compiler's own.
        QStringList headerPaths;
        for (const CppTools::ProjectPart::HeaderPath &headerPath : part->headerPaths) {
            QCOMPARE(headerPath.type, CppTools::ProjectPart::HeaderPath::IncludePath);
            headerPaths << QDir(root).relativeFilePath(headerPath.path);
        }
        // Strictly more, so at least one folder has to come from the compiler. Otherwise the loop
        // over the remaining paths could pass without looking at anything.
        QVERIFY(headerPaths.size() > includes.size());
        QCOMPARE(headerPaths.mid(0, includes.size()), includes);
        // Tells the compiler's folders from the project's. Seen from app, a folder of the fixture
        // needs at most one step up, as in "../q/common", while a system folder lies further out:
        // from /tmp/x/app, /usr/include becomes "../../../usr/include".
        for (const QString &systemPath : headerPaths.mid(includes.size()))
            QVERIFY2(systemPath.startsWith("../../"), qPrintable(systemPath));
        // The kit's compiler was asked.
        QCOMPARE(part->toolchainType, Core::Id(ProjectExplorer::Constants::GCC_TOOLCHAIN_TYPEID));
        QVERIFY2(part->toolchainDefines.contains("#define __GNUC__ "), part->toolchainDefines);
        // The part's project file is not a bare path but carries the line and column of the
        // product's declaration.
        QCOMPARE(part->projectFile, root + location);
        QCOMPARE(part->qtVersion, CppTools::ProjectPart::Qt5);
        QCOMPARE(part->project, project);
    }
    QCOMPARE(found, parts);
    // The languages found are the project's too; a C part adds none.
    QCOMPARE(project->projectLanguages(), Core::Context("CXX"));
}

// A broken TARN leaves the code model with what the last good parse said.
void tst_TarnProjectFeed::failedParseKeepsModel()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    // This and the application list below are kept as values from the good parse, to be compared
    // with what is stored after the bad one.
    const CppTools::ProjectInfo good = model->projectInfo(project);
    QCOMPARE(good.projectParts().size(), 4); // net.n, core, zed, app
    const BuildTargetInfoList applications = m_env->target()->applicationTargets();
    QCOMPARE(applications.list.size(), 2);

    // The block is never closed, so the parse has to fail. The file still names app, which shows
    // that a half-read project does not replace the stored one.
    QVERIFY(writeFile(path("app/TARN"), "let app! : Executable {\n"));
    QVERIFY(!project->parseActiveBuildConfiguration());
    QVERIFY(model->projectInfo(project) == good);
    QVERIFY(m_env->target()->applicationTargets() == applications);
}

// One entry per active program in the engine's order, with its program
// file and its TARN; an unchanged reparse announces nothing.
void tst_TarnProjectFeed::applicationTargets()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    // Created after the project is open, so it counts only what the parses below announce.
    QSignalSpy changed(m_env->target(), &Target::applicationTargetsChanged);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    QCOMPARE(changed.count(), 1);
    // Nothing is built yet: the programs are listed without their files.
    QCOMPARE(applicationEntries(m_env->target(), path("app")),
             QStringList({"zed  TARN", "app  TARN"}));

    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    QCOMPARE(changed.count(), 1);
}

// Puts a file into the target's deployment data by hand and expects the parse to empty it. The
// first parse announces one change; the second finds the data already empty and must stay silent,
// so the count remains 1.
void tst_TarnProjectFeed::deploymentDataCleared()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    DeploymentData held;
    held.addFile(DeployableFile(path("app/main.cpp"), "/opt"));
    m_env->target()->setDeploymentData(held);
    QSignalSpy changed(m_env->target(), &Target::deploymentDataChanged);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    QCOMPARE(m_env->target()->deploymentData().fileCount(), 0);
    QCOMPARE(changed.count(), 1);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    QCOMPARE(changed.count(), 1);
}

// Adds a second target and checks that a parse of the active one gives run configurations to both.
// The application list is different: it is filled for the active target only.
void tst_TarnProjectFeed::everyTargetGetsRunConfigurations()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    // The second kit gets the same device type, device and compiler settings as a usable kit needs
    // here, since the environment prepared only its own.
    Kit *second = m_env->addKit("Second Kit");
    DeviceTypeKitInformation::setDeviceTypeId(second, "Desktop");
    DeviceKitInformation::setDeviceId(second, "Desktop Device");
    TarnProjectTest::useGcc(second, "/usr/bin/g++");
    Target *other = project->createTarget(second);
    QVERIFY(other);
    project->addTarget(other);
    // The rest of the test depends on the new target staying inactive, so this is checked rather
    // than assumed.
    QVERIFY(project->activeTarget() != other);

    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    for (Target *target : project->targets()) {
        QStringList products;
        for (RunConfiguration *rc : target->runConfigurations()) {
            // Run configurations of other types are passed over, so only those made for Tarn
            // products are counted.
            if (auto tarnRc = qobject_cast<TarnRunConfiguration *>(rc))
                products << tarnRc->uniqueProductName();
        }
        // Sorted because the test is about which products are there, not about the order in which
        // they were added.
        products.sort();
        QCOMPARE(products, QStringList({"app", "zed"}));
    }
    // Only the active target lists the programs.
    QCOMPARE(m_env->target()->applicationTargets().list.size(), 2);
    QCOMPARE(other->applicationTargets().list.size(), 0);
}

// After a build the targets are refreshed and the code model is told the
// same once more, which starts no work.
void tst_TarnProjectFeed::buildRefreshesWithoutReindexing()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    const CppTools::ProjectInfo before = model->projectInfo(project);
    // The build meets targets that were changed behind the project's back.
    m_env->target()->setApplicationTargets(BuildTargetInfoList());

    // Starts after the first parse, so the check for soft assertions covers the build alone.
    TestLib::MessageLog log;
    TarnBuildStep *step = m_env->configuration()->tarnStep();
    QVERIFY(step);
    // Set up before the step starts, so that its output and result are caught from the beginning.
    // init has to succeed before run is called.
    TarnProjectTest::StepRun run(step);
    QVERIFY(step->init());
    step->run(run.fi);
    QVERIFY(run.wait());
    QVERIFY2(run.result(), qPrintable(run.output.join('\n')));
    QCOMPARE(log.softAssertions(), QStringList());
    QVERIFY(model->projectInfo(project) == before);
    // The build told the programs' files.
    QCOMPARE(applicationEntries(m_env->target(), path("app")),
             QStringList({"zed zed TARN", "app app TARN"}));
}

// Calls the refresh on a project that is open but was never parsed. It must stop at the soft
// assertion about the root module, and neither announce applications nor give the code model a
// project. The exact list also rules out a second assertion further on.
void tst_TarnProjectFeed::buildWithoutModel()
{
    TarnProject *project = openFixture();
    QVERIFY(project);
    QSignalSpy changed(m_env->target(), &Target::applicationTargetsChanged);
    TestLib::MessageLog log;
    project->updateTargetsAndCodeModel();
    QCOMPARE(log.softAssertions(), QStringList({"m_rootModule.isValid()"}));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!CppTools::CppModelManager::instance()->projectInfo(project).isValid());
}

// The tool chain belongs to the GUI thread; the parse's thread must not
// ask it while building the code model's parts.
void tst_TarnProjectFeed::toolChainAskedOnGuiThread()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    // In place of the environment's equal one.
    ToolChainManager::deregisterToolChain(ToolChainKitInformation::toolChain(m_env->kit));
    auto gcc = new ThreadNotingGcc;
    gcc->setCompilerCommand(Utils::FileName::fromString("/usr/bin/g++"));
    gcc->setTargetAbi(Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(gcc));
    ToolChainKitInformation::setToolChain(m_env->kit, gcc);
    TarnProject *project = openFixture();
    QVERIFY(project);
    // On the parse's thread to the end.
    const int budget = TarnProject::setInlineParseBudget(0);
    QSignalSpy done(project, &TarnProject::projectParsingDone);
    project->parseActiveBuildConfiguration();
    TarnProject::setInlineParseBudget(budget);
    // The signal may already have come during the call above. Waiting without checking the count
    // first would then wait for a second signal and fail after 30 seconds.
    QVERIFY(done.count() == 1 || done.wait(30000));
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(CppTools::CppModelManager::instance()->projectInfo(project).projectParts().size(), 4);
    // Reading the set needs the same lock as writing it, since another thread may have been the
    // writer.
    std::lock_guard<std::mutex> locker(gcc->mutex);
    // Equality asks for two things: the compiler was asked at least once, and no thread but this
    // one asked it. An empty set would fail as well.
    QCOMPARE(gcc->threads, QSet<QThread *>({QThread::currentThread()}));
}

// The parts carry the macros of the kit's compiler, so a parse after the kit
// changed its compiler tells the model again though the files say the same.
void tst_TarnProjectFeed::otherCompilerReachesModel()
{
    VORTANE_REQUIRE_TOOL(QFileInfo::exists("/usr/bin/g++"), "g++");
    TarnProject *project = openFixture();
    QVERIFY(project);
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    QCOMPARE(model->projectInfo(project).projectParts().size(), 4);
    // Shows that the marker is absent beforehand, so finding it after the change can only come
    // from the new compiler.
    for (const CppTools::ProjectPart::Ptr &part : model->projectInfo(project).projectParts())
        QVERIFY(!part->toolchainDefines.contains("MARKED_COMPILER"));

    // In place of the environment's equal one.
    ToolChainManager::deregisterToolChain(ToolChainKitInformation::toolChain(m_env->kit));
    auto gcc = new MarkedGcc;
    gcc->setCompilerCommand(Utils::FileName::fromString("/usr/bin/g++"));
    gcc->setTargetAbi(Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(gcc));
    ToolChainKitInformation::setToolChain(m_env->kit, gcc);
    // No file has changed since the first parse, so the new macros would be lost if the project
    // compared only what the files say.
    QVERIFY2(project->parseActiveBuildConfiguration(), qPrintable(parseErrors(project)));
    const QList<CppTools::ProjectPart::Ptr> parts = model->projectInfo(project).projectParts();
    QCOMPARE(parts.size(), 4);
    // The C part of core is checked along with the C++ parts, since this compiler is the one that
    // supplies the macros for all four.
    for (const CppTools::ProjectPart::Ptr &part : parts)
        QVERIFY2(part->toolchainDefines.contains("MARKED_COMPILER"), qPrintable(part->displayName));
}

// Creates the application object and runs the tests on its thread, which is why
// toolChainAskedOnGuiThread can take the current thread for the GUI thread.
QTEST_MAIN(tst_TarnProjectFeed)

#include "tst_tarnprojectfeed.moc"
