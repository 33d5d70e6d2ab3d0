#include "startup.h"

#include <testlib/runvortane.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/theme.h>

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;
using ExtensionSystem::PluginManager;

// Starts the whole program in this process, looks at the first window and
// leaves through File > Exit.
class tst_MainWindowShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartShowsWindowAndExitWritesState_data();
    void firstStartShowsWindowAndExitWritesState();

private:
    int run(const QStringList &arguments, const std::function<void()> &aboutToRunEventLoop);

    QTemporaryDir m_root;
};

void tst_MainWindowShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    const QString tmpPath = m_root.filePath("tmp");
    QVERIFY(QDir().mkpath(tmpPath));
    qputenv("TMPDIR", QFile::encodeName(tmpPath));
    const QString runtimePath = m_root.filePath("runtime");
    QVERIFY(QDir().mkpath(runtimePath));
    QVERIFY(QFile::setPermissions(runtimePath,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));
}

int tst_MainWindowShot::run(const QStringList &arguments,
                            const std::function<void()> &aboutToRunEventLoop)
{
    return TestLib::runVortaneWith("tst_mainwindowshot", arguments, aboutToRunEventLoop);
}

static QStringList menuTitles(QMenuBar *menuBar)
{
    QStringList titles;
    for (QAction *action : menuBar->actions()) {
        if (action->menu() && action->isVisible())
            titles.append(action->text());
    }
    return titles;
}

void tst_MainWindowShot::firstStartShowsWindowAndExitWritesState_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("theme");

    QTest::newRow("default") << QStringList() << "default";
    QTest::newRow("dark") << QStringList{"-theme", "dark"} << "dark";
}

void tst_MainWindowShot::firstStartShowsWindowAndExitWritesState()
{
    QFETCH(QStringList, options);
    QFETCH(QString, theme);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QString settingsPath = m_root.filePath("settings-" + name);
    const QString shotPath = m_root.filePath("mainwindow-" + name + ".png");
    QString settingsFile;
    QString themeId;
    QSize windowSize;
    QSize shotSize;
    QStringList titles;
    bool modeSelectorShown = false;
    bool recentFilesShown = false;
    bool recentFilesEnabled = true;
    bool closedByExit = false;

    const int exitCode = run(QStringList{"-settingspath", settingsPath} + options, [&] {
        settingsFile = PluginManager::settings()->fileName();
        QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
            // Let the window lay itself out before the picture is taken.
            QTimer::singleShot(200, qApp, [&] {
                auto window = qobject_cast<QMainWindow *>(ICore::mainWindow());
                if (!window)
                    return;
                windowSize = window->size();
                themeId = Utils::globalTheme() ? Utils::globalTheme()->id() : QString();
                const QPixmap shot = window->grab();
                shotSize = shot.size();
                shot.save(shotPath);
                titles = menuTitles(window->menuBar());
                modeSelectorShown = ModeManager::isModeSelectorVisible();

                ActionContainer *recent
                    = ActionManager::actionContainer("Vortane.Menu.File.RecentFiles");
                QMenu *fileMenu = ActionManager::actionContainer("Vortane.Menu.File")->menu();
                emit fileMenu->aboutToShow();
                recentFilesShown = recent->menu()->menuAction()->isVisible();
                recentFilesEnabled = recent->menu()->isEnabled();

                QObject::connect(ICore::instance(), &ICore::coreAboutToClose, qApp,
                                 [&] { closedByExit = true; });
                ActionManager::command("Vortane.Exit")->action()->trigger();
                // The exit waits for the event loop; the window is still open here.
                if (!window->isVisible())
                    closedByExit = false;
            });
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });

    qInfo().noquote() << "Main window picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(themeId, theme);
    QCOMPARE(windowSize, QSize(1008, 700));
    QCOMPARE(shotSize, QSize(1008, 700));
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Tools", "&Window", "&Help"}));
    QVERIFY(modeSelectorShown);
    QVERIFY(recentFilesShown);
    QVERIFY(!recentFilesEnabled);
    QVERIFY(closedByExit);

    QSettings settings(settingsFile, QSettings::IniFormat);
    for (const char *key : {"MainWindow/WindowGeometry", "MainWindow/WindowState",
                            "MainWindow/ModeSelectorVisible", "MainWindow/Color"}) {
        QVERIFY2(settings.contains(QLatin1String(key)), key);
    }
    QCOMPARE(settings.value("MainWindow/ModeSelectorVisible").toBool(), true);
    QCOMPARE(settings.value("MainWindow/Color").value<QColor>(), QColor(0x666666));
}

QTEST_APPLESS_MAIN(tst_MainWindowShot)

#include "tst_mainwindowshot.moc"
