/*
 * Runs tests of the debugger plugin inside the started program: objects in the plugin pool, mime
 * types, issue categories, the watchers window, docks and the shutdown flag. A message handler
 * installed in main() gathers soft assertions into a shared list, which the first test checks and
 * main() checks again once the run is over. The tests share one live plugin through dd, and QtTest
 * runs the slots in the order of their declaration, so each test meets the state left by those
 * before it. Two of them depend on that: one needs the debug window not yet built, and the last
 * one changes state that is not reset.
 */
#include <testlib/insidevortane.h>

#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerplugin.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/debugmode.h>
#include <debugger/watchhandler.h>

#include <core/context.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/ioutputpane.h>
#include <core/modemanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

using namespace Debugger::Internal;

namespace {

// Soft assertions seen while the program starts and shuts down, outside the
// test functions (QTest takes the messages over while they run).
QStringList softAsserts;
// Stays null until main() stores the handler it replaced; messages are passed on to it so that
// they still get printed.
QtMessageHandler previousHandler = nullptr;

// Keeps a copy of each soft assertion and hands every message on unchanged, so recording does not
// hide any output.
void recordSoftAsserts(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("SOFT ASSERT")))
        softAsserts.append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// Looks the mode up by its id in the object pool and gives null when no mode carries it, so
// callers have to check the result.
Core::IMode *debugMode()
{
    for (Core::IMode *mode : ExtensionSystem::PluginManager::objectsOfType<Core::IMode>()) {
        if (mode->id() == Core::Id("Mode.Debug"))
            return mode;
    }
    return nullptr;
}

QStringList issueCategoryNames()
{
    for (Core::IOutputPane *pane : ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>()) {
        if (pane->displayName() != QLatin1String("Issues"))
            continue;
        // The pane has no direct access to its category filter here, so the button is recognised
        // by its tool tip, and a button without a menu is passed over.
        for (QWidget *widget : pane->toolBarWidgets()) {
            auto button = qobject_cast<QToolButton *>(widget);
            if (!button || button->toolTip() != QLatin1String("Filter by categories")
                    || !button->menu()) {
                continue;
            }
            // Emitted by hand because the menu is never opened here; a menu that is filled on
            // demand gets its actions only through this signal.
            emit button->menu()->aboutToShow();
            QStringList names;
            for (QAction *action : button->menu()->actions())
                names << action->text();
            return names;
        }
    }
    // An empty list means that the pane or its filter button was not found, or that the menu had
    // no actions.
    return {};
}

} // namespace

class tst_DebuggerPlugin : public QObject
{
    Q_OBJECT

private slots:
    // Goes first, while the list holds just what was recorded before the test functions began.
    void noSoftAssertDuringStartUp();
    void pluginObjectInPool();
    void debugModeInPool();
    void debugModeDeletesItsWidget();
    void mimeTypes_data();
    void mimeTypes();
    void taskCategories();
    void reverseDebuggingAvailableIsCached();
    // Before anything builds the Debug window.
    void watchersOfTheSessionShownWithTheWindow();
    void unknownDockIsNotVisible();
    void debugModeEntryFocusesEditorAndShowsDocks();
    // Last: it puts the plugin into its shutting-down state.
    void coreAboutToCloseSetsShuttingDown();
};

void tst_DebuggerPlugin::noSoftAssertDuringStartUp()
{
    QCOMPARE(softAsserts, QStringList());
}

void tst_DebuggerPlugin::pluginObjectInPool()
{
    DebuggerPlugin *plugin = nullptr;
    // The object is found by name and then cast, so plugin stays null both when the name is
    // missing and when an object of another type bears it.
    for (QObject *object : ExtensionSystem::PluginManager::allObjects()) {
        if (object->objectName() == QLatin1String("DebuggerPlugin"))
            plugin = qobject_cast<DebuggerPlugin *>(object);
    }
    QVERIFY(plugin);
    QVERIFY(dd);
    QCOMPARE(dd->m_plugin, plugin);
    QVERIFY(ExtensionSystem::PluginManager::objectsOfType<DebuggerPlugin>().contains(plugin));
}

void tst_DebuggerPlugin::debugModeInPool()
{
    Core::IMode *mode = debugMode();
    QVERIFY(mode);
    QVERIFY(qobject_cast<DebugMode *>(mode));
    QCOMPARE(mode->objectName(), QString("DebugMode"));
    QCOMPARE(mode->displayName(), QString("Debug"));
    QCOMPARE(mode->priority(), 85);
    QCOMPARE(mode->context(), Core::Context("Debugger.DebugMode", "Core.NavigationPane"));
    QVERIFY(!mode->icon().isNull());
}

void tst_DebuggerPlugin::debugModeDeletesItsWidget()
{
    auto mode = new DebugMode;
    // QPointer turns null when the widget is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QWidget> widget = new QWidget;
    mode->setWidget(widget);
    delete mode;
    QVERIFY(widget.isNull());

    // A widget that went first is not deleted twice.
    mode = new DebugMode;
    auto gone = new QWidget;
    mode->setWidget(gone);
    delete gone;
    delete mode;
}

void tst_DebuggerPlugin::mimeTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("comment");

    QTest::newRow("asm") << "text/x-asm" << "text/plain" << "Assembler";
    QTest::newRow("generic-asm") << "text/x-orbelin-generic-asm" << "text/x-asm"
                                 << "Orbelin Generic Assembler";
}

void tst_DebuggerPlugin::mimeTypes()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, comment);

    const Utils::MimeType type = Utils::MimeDatabase().mimeTypeForName(name);
    QVERIFY(type.isValid());
    QCOMPARE(type.parentMimeTypes(), QStringList(parent));
    QCOMPARE(type.globPatterns(), QStringList("*.asm"));
    QCOMPARE(type.comment(), comment);
}

void tst_DebuggerPlugin::taskCategories()
{
    const QStringList names = issueCategoryNames();
    // The second argument prints the names that were found when the check fails.
    QVERIFY2(names.contains("Debug Information"), qPrintable(names.join(", ")));
    QVERIFY2(names.contains("Debugger Runtime"), qPrintable(names.join(", ")));
}

void tst_DebuggerPlugin::reverseDebuggingAvailableIsCached()
{
    // The variable is flipped to the opposite of the first answer, so a function that read the
    // environment again would give a different result the second time.
    const bool before = reverseDebuggingAvailable();
    if (before)
        qunsetenv("ORB_DEBUGGER_ENABLE_REVERSE");
    else
        qputenv("ORB_DEBUGGER_ENABLE_REVERSE", "1");
    const bool after = reverseDebuggingAvailable();
    // Put back before the comparison, since a failing QCOMPARE returns at once and would leave the
    // changed variable to later tests.
    if (before)
        qputenv("ORB_DEBUGGER_ENABLE_REVERSE", "1");
    else
        qunsetenv("ORB_DEBUGGER_ENABLE_REVERSE");
    QCOMPARE(after, before);
    // The reverse-direction action is never checkable.
    QVERIFY(!isReverseDirection());
}

void tst_DebuggerPlugin::watchersOfTheSessionShownWithTheWindow()
{
    // Guards the precondition: with the window already built, the test would not show that a
    // watcher added earlier is picked up when the window is created.
    QVERIFY(!dd->m_debugWindowBuilt);
    // As a loaded session brings them: into the idle engine, with no window yet.
    WatchHandler *watchHandler = dd->dummyEngine()->watchHandler();
    watchHandler->addWatcher("counter");
    QVERIFY(mainWindow());
    QVERIFY(dd->m_watchersWindow && dd->m_returnWindow);
    QVERIFY(!dd->m_watchersWindow->isHidden());
    QVERIFY(dd->m_returnWindow->isHidden());

    // Removes the only watcher, after which the expression list must be empty and the window
    // hidden again.
    watchHandler->removeItem(WatchHandler::watcherIName("counter"));
    QVERIFY(WatchHandler::watcherExpressions().isEmpty());
    QVERIFY(dd->m_watchersWindow->isHidden());
}

void tst_DebuggerPlugin::unknownDockIsNotVisible()
{
    QVERIFY(!isDebuggerDockVisible("Debugger.Docks.NoSuchDock"));
    QVERIFY(mainWindow());
    QVERIFY(!isDebuggerDockVisible("Debugger.Docks.NoSuchDock"));
}

void tst_DebuggerPlugin::debugModeEntryFocusesEditorAndShowsDocks()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = folder.filePath("notes.txt");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("text\n");
    file.close();

    Core::IEditor *editor = Core::EditorManager::openEditor(fileName);
    QVERIFY(editor);
    QWidget *window = Core::ICore::mainWindow();
    window->activateWindow();
    // Window activation is asynchronous on most platforms, so the check is retried while events
    // are processed; focus cannot be tested before it succeeds.
    QTRY_VERIFY(window->isActiveWindow());
    Core::ModeManager::activateMode("Edit");
    // Somewhere else first, so that the focus move is the mode change's.
    auto other = window->findChild<QLineEdit *>();
    QVERIFY(other);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    Core::ModeManager::activateMode("Mode.Debug");
    // Checked without a retry: the window has to be built by the time activateMode() returns,
    // whereas the focus may arrive later.
    QVERIFY(dd->m_debugWindowBuilt);
    QTRY_VERIFY(editor->widget()->hasFocus());

    QDockWidget *shown = nullptr;
    // Takes the first dock whose toggle action is checked; which one it is does not matter to the
    // checks below.
    for (QDockWidget *dock : dd->m_mainWindow->findChildren<QDockWidget *>()) {
        if (dock->toggleViewAction()->isChecked()) {
            shown = dock;
            break;
        }
    }
    QVERIFY(shown);
    QVERIFY(isDebuggerDockVisible(shown->objectName()));
    shown->toggleViewAction()->trigger();
    QVERIFY(!isDebuggerDockVisible(shown->objectName()));
    // The second trigger shows the dock again, so the layout is left as it was found.
    shown->toggleViewAction()->trigger();

    Core::ModeManager::activateMode("Edit");
    Core::EditorManager::closeDocument(editor->document(), false);
}

void tst_DebuggerPlugin::coreAboutToCloseSetsShuttingDown()
{
    QVERIFY(!dd->m_shuttingDown);
    emit Core::ICore::instance()->coreAboutToClose();
    QVERIFY(dd->m_shuttingDown);
}

int main(int argc, char *argv[])
{
    // Installed before the program starts, so that messages from start-up are recorded too.
    previousHandler = qInstallMessageHandler(recordSoftAsserts);
    tst_DebuggerPlugin test;
    const int result = TestLib::runTestsInsideVortane(&test, argc, argv);
    qInstallMessageHandler(previousHandler);
    // Assertions recorded during shutdown come too late for a test function, so they are turned
    // into an exit code here: a failing result is kept, and a 0 becomes 1.
    if (!softAsserts.isEmpty()) {
        fprintf(stderr, "Soft assertions outside the test functions:\n%s\n",
                qPrintable(softAsserts.join(QLatin1Char('\n'))));
        return result != 0 ? result : 1;
    }
    return result;
}

#include "tst_debuggerplugin.moc"
