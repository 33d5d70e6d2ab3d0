/*
 * Starts the application with settings of its own, fills the output pane with two pretend runs,
 * opens the session dialog and saves a picture of each. Control passes from testShots() into the
 * event loop, where look() runs shortly after coreOpened and copies what it sees into a Look. The
 * checks run only after the application has ended, on that copy, because the widgets are gone by
 * then.
 */
#include <testlib/runvortane.h>

#include <core/icore.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/appoutputpane.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/sessiondialog.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Stands in for a real process: it starts and stops at once, within the call. The flag changes
// before the signal is emitted, so a slot that asks isRunning() gets the new state.
class ShotRunControl : public RunControl
{
public:
    ShotRunControl() : RunControl(nullptr, Core::Id("RunConfiguration.NormalRunMode")) {}

    void start() override { m_running = true; emit started(); }
    StopResult stop() override { finish(); return StoppedNow; }
    bool isRunning() const override { return m_running; }
    QString displayName() const override { return QLatin1String("helper"); }
    void finish() { m_running = false; emit finished(); }

private:
    bool m_running = false;
};

// The defaults all mean "not seen", so a step that look() skips or fails makes a later check fail.
struct Look
{
    bool paneFound = false;
    QStringList tabs;
    QString text;
    bool paneShot = false;
    QStringList sessions;
    bool defaultItalic = false;
    bool dialogShot = false;
};

void runOnce(AppOutputPane *pane, const QString &line)
{
    auto rc = new ShotRunControl;
    // The tab has to exist before the first message is appended, and finish() comes last so that
    // the next run finds this one ended.
    pane->createOutputWindow(rc);
    pane->selectTab(rc);
    rc->start();
    rc->appendMessage(QLatin1String("Starting helper...\n"), Utils::NormalMessage);
    rc->appendMessage(line, Utils::StandardOutput);
    rc->finish();
}

// Runs the pretend helper twice into "Application Output" (the second run
// reuses the tab and dims the first one's text), then shows the session
// manager dialog with a session "work".
Look look(const QString &paneShot, const QString &dialogShot)
{
    Look look;
    auto pane = qobject_cast<AppOutputPane *>(
                ExtensionSystem::PluginManager::objectByName(QLatin1String("AppOutputPane")));
    look.paneFound = pane != nullptr;
    if (!pane)
        return look;
    Core::ICore::mainWindow()->resize(900, 700);
    runOnce(pane, QLatin1String("first run\n"));
    // Lets the event loop handle what the first run queued before the second begins.
    QTest::qWait(50);
    runOnce(pane, QLatin1String("second run\n"));
    pane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);
    QTest::qWait(300);
    auto tabs = pane->outputWidget(nullptr)->findChild<QTabWidget *>();
    for (int i = 0; i < tabs->count(); ++i)
        look.tabs << tabs->tabText(i);
    if (auto window = qobject_cast<Core::OutputWindow *>(tabs->currentWidget()))
        look.text = window->toPlainText();
    look.paneShot = pane->outputWidget(nullptr)->grab().save(paneShot);

    // Created before the dialog, so that its list can include it.
    SessionManager::createSession(QLatin1String("work"));
    SessionDialog dialog(Core::ICore::mainWindow());
    // show() rather than exec(), which would block here until somebody closed the dialog.
    dialog.show();
    QTest::qWait(200);
    auto list = dialog.findChild<QListWidget *>(QLatin1String("sessionList"));
    for (int i = 0; i < list->count(); ++i) {
        look.sessions << list->item(i)->text();
        if (list->item(i)->text() == QLatin1String("default"))
            look.defaultItalic = list->item(i)->font().italic();
    }
    look.dialogShot = dialog.grab().save(dialogShot);
    return look;
}

} // namespace

class tst_AppOutputShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void testShots();

private:
    QTemporaryDir m_root;
};

void tst_AppOutputShot::initTestCase()
{
    // Must precede the start of the application, which may look up its paths early.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_AppOutputShot::testShots()
{
    const QString settingsPath = m_root.filePath("settings");
    QVERIFY(TestLib::writeUserSettings(settingsPath, {}));
    const QString paneShot = m_root.filePath("appoutput.png");
    const QString dialogShot = m_root.filePath("sessiondialog.png");

    Look result;
    // Blocks until the application exits, which keeps the locals captured by reference alive for
    // the callbacks.
    const int exitCode = TestLib::runVortaneWith(
        "tst_appoutputshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    result = look(paneShot, dialogShot);
                    QCoreApplication::exit(0);
                });
            });
            // Fallback if coreOpened never arrives: after 60 seconds the exit code is 2 and the
            // comparison with 0 fails.
            QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Application Output picture:" << paneShot;
    qInfo().noquote() << "Session Manager picture:" << dialogShot;
    QCOMPARE(exitCode, 0);
    QVERIFY(result.paneFound);
    // Two runs but one tab: the second run took over the first one's, and the text below must hold
    // the output of both.
    QCOMPARE(result.tabs, QStringList{"helper"});
    QVERIFY2(result.text.contains("first run") && result.text.contains("second run"),
             qPrintable(result.text));
    QVERIFY(result.paneShot);
    QCOMPARE(result.sessions, QStringList({"default", "work"}));
    QVERIFY(result.defaultItalic);
    QVERIFY(result.dialogShot);
}

// Creates no application object; the callback above already finds one in qApp, and a process can
// have only one.
QTEST_APPLESS_MAIN(tst_AppOutputShot)

#include "tst_appoutputshot.moc"
