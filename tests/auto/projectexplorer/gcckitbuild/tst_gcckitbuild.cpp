/*
 * Builds a small make project with the real g++ and checks that the compiler's output reaches the
 * task hub as one error and one warning for sub/bad.cpp. The fixture is copied into a temporary
 * directory, a GccToolChain for the found compiler is set in the kit, and a process step that runs
 * make is queued for a project using that kit. Signal spies record the end of the queue and the
 * tasks added on the way.
 */
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/processstep.h>
#include <projectexplorer/task.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>

#include <testlib/buildqueueenvironment.h>
#include <testlib/requiretool.h>

#include <utils/fileutils.h>

#include <QDirIterator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;

// The make fixture of the build queue tests, built with a kit whose compiler
// is a real g++ chain: its parser turns the compiler's messages into issues.
class tst_GccKitBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void makeFixtureGivesIssuesThroughChainParser();

private:
    QTemporaryDir m_dir;
};

void tst_GccKitBuild::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // QSignalSpy stores signal arguments as variants, so their types have to be registered before
    // a spy is created.
    qRegisterMetaType<Project *>();
    qRegisterMetaType<Task>();
}

void tst_GccKitBuild::makeFixtureGivesIssuesThroughChainParser()
{
    const QString gpp = QStandardPaths::findExecutable("g++");
    const QString make = QStandardPaths::findExecutable("make");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");
    VORTANE_REQUIRE_TOOL(!make.isEmpty(), "make");

    const QString fixture = QDir::cleanPath(QStringLiteral(FIXTURE_DIR));
    QVERIFY(QFileInfo::exists(fixture));
    const QString tree = m_dir.filePath("build-errors");
    QDirIterator it(fixture, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The cut keeps the leading slash: with the fixture at /f, /f/sub/bad.cpp becomes tree +
        // "/sub/bad.cpp". A trailing slash on the fixture path would be cut away too, which
        // cleanPath() prevents.
        const QString target = tree + source.mid(fixture.size());
        // QFile::copy() creates no directories, so the target's folder has to be there first.
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        QVERIFY(QFile::copy(source, target));
    }

    // No text editor plugin here, so no registry for the mark colours.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    // Each call covers one message, and an announced message that does not come fails the test, so
    // two are expected.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"registry\""));
    TestLib::BuildQueueEnvironment env(m_dir.filePath("env"));
    auto gcc = new GccToolChain(ToolChain::ManualDetection);
    gcc->setCompilerCommand(Utils::FileName::fromString(gpp));
    gcc->setTargetAbi(Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(gcc));
    ToolChainKitInformation::setToolChain(env.kit, gcc);

    TestLib::BuildProject project("P", env.kit);
    project.project->setFiles({tree + "/Makefile", tree + "/sub/Makefile", tree + "/sub/bad.cpp"});
    auto step = new Internal::ProcessStep(project.stepList);
    step->setCommand("make");
    step->setWorkingDirectory(tree);
    project.stepList->insertStep(0, step);

    QSignalSpy finished(env.manager.get(), &BuildManager::buildQueueFinished);
    // Both spies have to exist before the build starts, as they miss signals sent earlier.
    QSignalSpy tasks(TaskHub::instance(), &TaskHub::taskAdded);
    QVERIFY(BuildManager::buildList(project.stepList, "Build"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.first().first().toBool(), false);

    // The parser's "In function" lines are no errors or warnings.
    QStringList issues;
    for (const QList<QVariant> &arguments : tasks) {
        const Task task = arguments.first().value<Task>();
        if (task.file.toString() != tree + "/sub/bad.cpp" || task.type == Task::Unknown)
            continue;
        const QString kind = task.type == Task::Error ? "error" : "warning";
        // An error has to name undefinedThing and a warning has to contain "unused". Otherwise the
        // whole description goes into the list, and the failed comparison shows what the compiler
        // said.
        const bool named = task.description.contains(task.type == Task::Error ? "undefinedThing"
                                                                               : "unused");
        issues.append(kind + (named ? " as expected" : ": " + task.description));
    }
    // Sorting makes the result independent of the order of the messages, while a missing or
    // repeated issue still changes the list.
    issues.sort();
    QCOMPARE(issues, QStringList({"error as expected", "warning as expected"}));
}

QTEST_MAIN(tst_GccKitBuild)

#include "tst_gcckitbuild.moc"
