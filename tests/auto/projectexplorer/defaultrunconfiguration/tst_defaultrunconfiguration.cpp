/*
 * Opens small projects from a temporary directory inside the running program and waits for each to
 * get its run configuration. initTestCase writes the project files and gives the default kit a g++
 * tool chain, which the Tarn row needs before it can be parsed. Each row then opens one file,
 * collects the warnings logged on the way, and compares the configuration that was found with the
 * active one. main passes the test object to runTestsInsideVortane and does not use QTEST_MAIN,
 * because the tests need the program's main window, kits and plugins.
 */
#include <testlib/helloproject.h>
#include <testlib/insidevortane.h>
#include <testlib/messagelog.h>
#include <testlib/requiretool.h>

#include <core/icore.h>
#include <projectexplorer/gcctoolchain.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/toolchainmanager.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

// Returns false when the file cannot be opened or is written only in part; a directory that could
// not be made shows up as a failed open. Empty data is a success, since 0 bytes written equals a
// size of 0, and app.orbelin is created that way.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Returns the first match by prefix, since an id can go on after it, as "Tarn.RunConfiguration:"
// suggests with its colon. A missing target and a missing configuration both give nullptr, so the
// caller can simply ask again until parsing is done.
RunConfiguration *runConfiguration(Project *project, const QString &idPrefix)
{
    Target *target = project->activeTarget();
    if (!target)
        return nullptr;
    for (RunConfiguration *rc : target->runConfigurations()) {
        if (rc->id().toString().startsWith(idPrefix))
            return rc;
    }
    return nullptr;
}

} // namespace

// Projects opened without a ".user" file, in the whole program: each target
// gets its run configuration, and the set-up on the way warns of nothing.
class tst_DefaultRunConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openedWithoutUserFile_data();
    void openedWithoutUserFile();

private:
    QTemporaryDir m_dir;
};

void tst_DefaultRunConfiguration::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QApplication::setActiveWindow(Core::ICore::mainWindow());
    QVERIFY(writeFile(m_dir.filePath("hello/TARN"), TestLib::HelloTarn));
    QVERIFY(writeFile(m_dir.filePath("hello/main.cpp"), TestLib::HelloMain));
    QVERIFY(writeFile(m_dir.filePath("app/app.orbelin"), ""));
    QVERIFY(writeFile(m_dir.filePath("app/app.files"), "main.cpp\n"));
    QVERIFY(writeFile(m_dir.filePath("app/main.cpp"), TestLib::HelloMain));
    // A fresh start detects no compiler, and a Tarn project is parsed only
    // on a kit with one that names the host.
    const QString gpp = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");
    Kit *kit = KitManager::defaultKit();
    QVERIFY(kit);
    auto gcc = new GccToolChain(ToolChain::ManualDetection);
    gcc->setCompilerCommand(Utils::FileName::fromString(gpp));
    gcc->setTargetAbi(Abi::hostAbi());
    QVERIFY(ToolChainManager::registerToolChain(gcc));
    ToolChainKitInformation::setToolChain(kit, gcc);
}

void tst_DefaultRunConfiguration::openedWithoutUserFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("idPrefix");
    QTest::addColumn<QString>("displayName");

    // Its programs are known once the project is parsed.
    QTest::newRow("tarn-hello") << "hello/TARN" << "Tarn.RunConfiguration:" << "hello";
    // The project makes its own.
    QTest::newRow("generic") << "app/app.orbelin"
                             << "ProjectExplorer.CustomExecutableRunConfiguration"
                             << "Custom Executable";
}

void tst_DefaultRunConfiguration::openedWithoutUserFile()
{
    QFETCH(QString, file);
    QFETCH(QString, idPrefix);
    QFETCH(QString, displayName);

    const QString path = m_dir.filePath(file);
    // A settings file left beside the project could bring a run configuration with it, and the row
    // would then pass without testing the default.
    QVERIFY(!QFileInfo::exists(path + ".user"));
    QStringList warnings;
    Project *project = nullptr;
    RunConfiguration *rc = nullptr;
    bool found = false;
    {
        // The log lives through both the opening and the wait, because configurations can be made
        // in either. Its warnings are copied out before it goes out of scope.
        TestLib::MessageLog log;
        const auto result = ProjectExplorerPlugin::openProject(path);
        project = result.project();
        // The wait ends as soon as it is there; its limit only keeps a
        // failure from hanging.
        found = project && QTest::qWaitFor([&] {
            rc = runConfiguration(project, idPrefix);
            return rc != nullptr;
        }, 60000);
        warnings = log.warnings().filter("configuration factory");
        QVERIFY2(project, qPrintable(result.errorMessage()));
    }

    QCOMPARE(warnings, QStringList());
    QVERIFY(found);
    QCOMPARE(rc->displayName(), displayName);
    QCOMPARE(project->activeTarget()->activeRunConfiguration(), rc);
    ProjectExplorerPlugin::unloadProject(project);
}

int main(int argc, char **argv)
{
    tst_DefaultRunConfiguration test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_defaultrunconfiguration.moc"
