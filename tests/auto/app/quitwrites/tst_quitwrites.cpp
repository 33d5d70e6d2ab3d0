// Quitting as the program's own main does, in a process of its own: the end
// skips the application's and the static destructors, so what the quit writes
// and ends must be done before it.

#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <projectexplorer/projectexplorerplugin.h>

#include <utils/persistentsettings.h>

#include <QAction>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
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
// process owned by a plugin, then File > Exit. Prints the process's id.
int runChild(const QString &settingsPath, const QString &project, const QString &source)
{
    endProcessWhenRunEnds();
    return TestLib::runVortaneWith(
        "tst_quitwrites", {"-settingspath", settingsPath, project, source}, [] {
            TestLib::afterStartUp(0, [] {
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

} // namespace

class tst_QuitWrites : public QObject
{
    Q_OBJECT

private slots:
    void quitWritesSessionAndSettingsAndEndsProcesses();
};

void tst_QuitWrites::quitWritesSessionAndSettingsAndEndsProcesses()
{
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    QVERIFY(QDir().mkpath(root.filePath("runtime")));
    QFile::setPermissions(root.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {childOption, settingsPath, folder + "/TARN", folder + "/main.cpp"});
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

int main(int argc, char *argv[])
{
    if (argc == 5 && qstrcmp(argv[1], childOption) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    tst_QuitWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quitwrites.moc"
