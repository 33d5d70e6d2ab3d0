// Quitting as the program's own main does, in a process of its own: the end
// skips the application's and the static destructors, so what the quit writes
// and ends must be done before it.

#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <cplusplus/document.h>
#include <cpptools/cpplocatordata.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/projectinfo.h>
#include <cpptools/stringtable.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projectexplorerplugin.h>

#include <testlib/fakeproject.h>

#include <utils/persistentsettings.h>

#include <QAction>
#include <QDirIterator>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

const char childOption[] = "-child";

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The child: opens the project and a file, changes a setting, starts a
// process owned by a plugin (and, with "pool-busy", pool work that never
// ends), then File > Exit. Prints the process's id.
int runChild(const QString &settingsPath, const QString &project, const QString &source,
             const QString &mode)
{
    endProcessWhenRunEnds();
    return TestLib::runVortaneWith(
        "tst_quitwrites", {"-settingspath", settingsPath, project, source}, [mode] {
            TestLib::afterStartUp(0, [mode] {
                if (mode == "pool-busy") {
                    static QSemaphore never;
                    QThreadPool::globalInstance()->start([] { never.acquire(); });
                }
                Core::ICore::settings()->setValue("Test/ChangedBeforeQuit", 7);
                auto sleeper = new QProcess(ProjectExplorer::ProjectExplorerPlugin::instance());
                sleeper->start("sleep", {"600"});
                if (!sleeper->waitForStarted())
                    QCoreApplication::exit(3);
                std::printf("sleeper %lld\n", static_cast<long long>(sleeper->processId()));
                std::fflush(stdout);
                Core::ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });
}

const char indexChildOption[] = "-index-child";

// Refuses the quit once, then ends the event loop as a test host would.
class RefusingListener : public Core::ICoreListener
{
public:
    bool coreAboutToClose() override
    {
        QTimer::singleShot(0, qApp, [this] {
            ExtensionSystem::PluginManager::removeObject(this);
            delete this;
            QCoreApplication::exit(0);
        });
        return false;
    }
};

// The child for the code model's index: indexes one document and gives the
// model manager a project part, then ends as `mode` says ("quit",
// "quit-cancelled" or "shut-down", the last ending the event loop with no
// quit at all). Prints whether the index, the string table and the model
// manager still held their entries once the C++ tools plugin was deleted.
int runIndexChild(const QString &settingsPath, const QString &mode)
{
    endProcessWhenRunEnds();
    return TestLib::runVortaneWith(
        "tst_quitwrites", {"-settingspath", settingsPath}, [mode] {
            TestLib::afterStartUp(0, [mode] {
                const auto datas
                        = ExtensionSystem::PluginManager::objectsOfType<CppTools::CppLocatorData>();
                CppTools::CppLocatorData *data = datas.isEmpty() ? nullptr : datas.first();
                auto plugin = CppTools::Internal::CppToolsPlugin::instance();
                if (!data || !plugin) {
                    QCoreApplication::exit(3);
                    return;
                }
                auto document = CPlusPlus::Document::create("/kept/atexit.cpp");
                document->setUtf8Source("struct KeptAtExit { int member; };\n");
                document->parse();
                document->check();
                data->onDocumentUpdated(document);
                QWeakPointer<CppTools::IndexItem> item;
                data->filterAllFiles([&item](const CppTools::IndexItem::Ptr &each) {
                    item = each;
                    return CppTools::IndexItem::Break;
                });
                // A buffer of its own: the table's entry is the only other holder.
                const QString probe = CppTools::Internal::CppToolsPlugin::stringTable().insert(
                        QString::fromLatin1("quitwrites-probe").toUpper());
                // A project of its own, outside the session: only the manager
                // holds the part.
                auto project = new TestLib::FakeProject("kept");
                CppTools::ProjectInfo info(project);
                CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
                info.appendProjectPart(part);
                info.finish();
                CppTools::CppModelManager::instance()->updateProjectInfo(info);
                const QWeakPointer<CppTools::ProjectPart> partHeld = part;
                part.reset();
                info = CppTools::ProjectInfo();
                QObject::connect(CppTools::CppModelManager::instance(), &QObject::destroyed,
                                 [partHeld] {
                    std::printf("parts %d\n", partHeld.isNull() ? 0 : 1);
                    std::fflush(stdout);
                });
                QObject::connect(plugin, &QObject::destroyed, [item, probe] {
                    std::printf("index %d strings %d\n", item.isNull() ? 0 : 1,
                                const_cast<QString &>(probe).data_ptr()->ref.atomic.loadRelaxed() > 1 ? 1 : 0);
                    std::fflush(stdout);
                });
                std::printf("indexed %d\n", item.isNull() ? 0 : 1);
                if (mode == "shut-down") {
                    QCoreApplication::exit(0);
                    return;
                }
                if (mode == "quit-cancelled")
                    ExtensionSystem::PluginManager::addObject(new RefusingListener);
                Core::ActionManager::command("Vortane.Exit")->action()->trigger();
            });
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });
}

bool processIsRunning(qint64 pid)
{
    QFile status(QString("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // The state follows the parenthesised name; a zombie has ended.
    const QByteArray stat = status.readAll();
    const int nameEnd = stat.lastIndexOf(')');
    return nameEnd > 0 && stat.mid(nameEnd + 2, 1) != "Z";
}

// Starts this test as a child on the offscreen platform, its runtime files
// in a folder of its own; false when the folder cannot be made.
bool startChild(QProcess *child, const QString &runtimeFolder, const QStringList &arguments)
{
    if (!QDir().mkpath(runtimeFolder))
        return false;
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(), arguments);
    return true;
}

} // namespace

class tst_QuitWrites : public QObject
{
    Q_OBJECT

private slots:
    void quitWritesSessionAndSettingsAndEndsProcesses_data();
    void quitWritesSessionAndSettingsAndEndsProcesses();
    void codeModelIndexKeptOnlyWhenQuitGoesAhead_data();
    void codeModelIndexKeptOnlyWhenQuitGoesAhead();
};

void tst_QuitWrites::quitWritesSessionAndSettingsAndEndsProcesses_data()
{
    QTest::addColumn<QString>("mode");

    QTest::newRow("idle") << QString("idle");
    // Pool work still running is ended with the process, not waited for.
    QTest::newRow("pool-busy") << QString("pool-busy");
}

void tst_QuitWrites::quitWritesSessionAndSettingsAndEndsProcesses()
{
    QFETCH(QString, mode);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath("hello");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/TARN", "let hello ! : Executable {\n"
                                        "    .sources += [ ./main.cpp ]\n"
                                        "}\n"));
    QVERIFY(writeFile(folder + "/main.cpp", "int main()\n{\n    return 0;\n}\n"));
    const QString settingsPath = root.filePath("settings");

    QProcess child;
    QVERIFY(startChild(&child, root.filePath("runtime"),
                       {childOption, settingsPath, folder + "/TARN", folder + "/main.cpp", mode}));
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    qint64 sleeper = -1;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("sleeper "))
            sleeper = line.mid(8).trimmed().toLongLong();
    }
    QVERIFY(sleeper > 0);
    // The single-instance socket went with the instance.
    QStringList leftBehind;
    QDirIterator it(root.filePath("runtime"), QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (!entry.isFile() && !entry.isDir())
            leftBehind << entry.fileName();
    }
    QCOMPARE(leftBehind, QStringList());
    const bool sleeperRunning = processIsRunning(sleeper);
    if (sleeperRunning)
        QProcess::execute("kill", {QString::number(sleeper)});
    QVERIFY(!sleeperRunning);

    // The settings the close holds back reach the disk, with what was set last.
    QSettings user(settingsPath + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    QCOMPARE(user.value("Test/ChangedBeforeQuit").toInt(), 7);
    QVERIFY(user.value("RecentFiles/Files").toStringList().contains(folder + "/main.cpp"));
    QVERIFY(user.contains("MainWindow/WindowGeometry"));

    Utils::PersistentSettingsReader session;
    QVERIFY(session.load(Utils::FileName::fromString(
            settingsPath + "/SkelbProject/vortane/default.qws")));
    QCOMPARE(session.restoreValue("ProjectList").toStringList(), QStringList{folder + "/TARN"});

    // The project's own settings, written when the plugins shut down.
    Utils::PersistentSettingsReader userFile;
    QVERIFY(userFile.load(Utils::FileName::fromString(folder + "/TARN.user")));
    QVERIFY(!userFile.restoreValue("EnvironmentId").toByteArray().isEmpty());
}

void tst_QuitWrites::codeModelIndexKeptOnlyWhenQuitGoesAhead_data()
{
    QTest::addColumn<bool>("kept");

    QTest::newRow("quit") << true;
    QTest::newRow("quit-cancelled") << false;
    QTest::newRow("shut-down") << false;
}

// A quit leaves the symbol index, the string table and the model manager's
// project parts to the end of the process; any other end of the plugins
// frees them, or a program started again in the same process would pile
// them up.
void tst_QuitWrites::codeModelIndexKeptOnlyWhenQuitGoesAhead()
{
    QFETCH(bool, kept);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcess child;
    QVERIFY(startChild(&child, root.filePath("runtime"),
                       {indexChildOption, root.filePath("settings"), QTest::currentDataTag()}));
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    QList<QByteArray> report;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("index") || line.startsWith("parts"))
            report << line;
    }
    const QByteArray end = kept ? "index 1 strings 1" : "index 0 strings 0";
    const QByteArray parts = kept ? "parts 1" : "parts 0";
    QCOMPARE(report, (QList<QByteArray>{"indexed 1", end, parts}));
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], indexChildOption) == 0)
        return runIndexChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 6 && qstrcmp(argv[1], childOption) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    tst_QuitWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitwrites.moc"
