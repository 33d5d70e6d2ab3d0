/*
 * Checks the debugger as a user meets it in the running program: its place among the modes, the
 * entries of its menu, and the docks and thread box of Debug mode. The slots share one started
 * program and run in the order of their declaration. The first two look at it before Debug mode is
 * current, and the last one activates the mode, waits for its widgets and saves a picture of the
 * main window. Menus are found by title, docks by object name through the debugger's dd object.
 */
#include <testlib/insidevortane.h>

#include <core/icore.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace Core;
using namespace Debugger::Internal;

namespace {

QString plain(QString text)
{
    // Action texts carry the mnemonic marker, so "&Debug" has to become "Debug" before it can be
    // compared. The text is a copy, so the action keeps its marker.
    return text.remove(QLatin1Char('&'));
}

QMenu *menuNamed(const QList<QAction *> &actions, const QString &title)
{
    // An action without a submenu is passed over even when its text matches. That matters for
    // "Start Debugging", which names both a submenu of the Debug menu and an entry inside that
    // submenu.
    for (QAction *action : actions) {
        if (action->menu() && plain(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

QStringList visibleEntries(QMenu *menu)
{
    QStringList texts;
    // The flags are read from the actions, so the menu need not be open. Disabled entries are
    // listed as well, because only visibility counts here.
    for (QAction *action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator())
            texts << plain(action->text());
    }
    return texts;
}

QDockWidget *dockOf(const QString &objectName)
{
    // dd->m_mainWindow is used without a check, so callers must first wait until it exists, as
    // theDebugMode() does.
    for (QDockWidget *dock : dd->m_mainWindow->findChildren<QDockWidget *>()) {
        if (dock->objectName() == objectName)
            return dock;
    }
    return nullptr;
}

} // namespace

// What a user sees of the debugger: the mode, the menu and the Debug mode.
class tst_DebugModeShot : public QObject
{
    Q_OBJECT

private slots:
    void debugModeOnTheModeBar();
    void debugMenu();
    void theDebugMode();
};

void tst_DebugModeShot::debugModeOnTheModeBar()
{
    IMode *mode = ModeManager::mode("Mode.Debug");
    QVERIFY(mode);
    QCOMPARE(mode->displayName(), QString("Debug"));
    QVERIFY(mode->isEnabled());
    // Some other mode has to be current at this point, otherwise theDebugMode() would not be
    // testing a switch.
    QVERIFY(ModeManager::currentMode() != mode);
}

void tst_DebugModeShot::debugMenu()
{
    auto window = qobject_cast<QMainWindow *>(ICore::mainWindow());
    QVERIFY(window);
    QMenu *debug = menuNamed(window->menuBar()->actions(), "Debug");
    QVERIFY(debug);
    const QStringList entries = visibleEntries(debug);
    for (const char *text : {"Start Debugging", "Interrupt", "Continue", "Stop Debugger",
                             "Abort Debugging", "Restart Debugging", "Toggle Breakpoint",
                             "Show Application on Top", "Select", "Zoom",
                             "Add Expression Evaluator"}) {
        QVERIFY2(entries.contains(text), qPrintable(entries.join('|') + " lacks " + text));
    }
    // The C++ debugger's commands are hidden while their context is not current.
    for (const char *text : {"Step Out", "Run to Line", "Jump to Line",
                             "Immediately Return From Inner Function", "Reverse Direction"}) {
        QVERIFY2(!entries.contains(text), text);
    }

    QMenu *start = menuNamed(debug->actions(), "Start Debugging");
    QVERIFY(start);
    const QStringList startEntries = visibleEntries(start);
    for (const char *text : {"Start Debugging", "Attach to Running Application...",
                             "Attach to Unstarted Application...",
                             "Start Debug Server Attached to Process..."}) {
        QVERIFY2(startEntries.contains(text),
                 qPrintable(startEntries.join('|') + " lacks " + text));
    }
}

void tst_DebugModeShot::theDebugMode()
{
    // This has to be checked before the mode is activated, and it holds only if the earlier slots
    // left Debug mode alone.
    QVERIFY(!dd->m_debugWindowBuilt);
    ModeManager::activateMode("Mode.Debug");
    QTRY_COMPARE(ModeManager::currentMode()->id(), Id("Mode.Debug"));
    // The pointer is tested again on each retry, so a window that does not exist yet leads to more
    // waiting and not to a crash.
    QTRY_VERIFY(dd->m_mainWindow && dd->m_mainWindow->isVisible());

    QDockWidget *log = dockOf("Debugger.Docks.Output");
    QDockWidget *locals = dockOf("Debugger.Docks.LocalsAndWatchers");
    QVERIFY(log && locals);
    QTRY_VERIFY(locals->isVisible());
    // The default layout keeps the log closed; the user opens it from Views.
    if (!log->isVisible())
        log->toggleViewAction()->trigger();
    QTRY_VERIFY(log->isVisible());
    QCOMPARE(dd->m_mainWindow->dockWidgetArea(log), Qt::TopDockWidgetArea);
    QCOMPARE(dd->m_mainWindow->dockWidgetArea(locals), Qt::RightDockWidgetArea);
    QCOMPARE(locals->windowTitle(), QString("Locals and Expressions"));

    QVERIFY(dd->m_threadBox);
    QTRY_VERIFY(dd->m_threadBox->isVisible());
    QLabel *threads = nullptr;
    // The test has no pointer to this label, so it looks by text among the widgets that share the
    // thread box's parent.
    for (QLabel *label : dd->m_threadBox->parentWidget()->findChildren<QLabel *>()) {
        if (label->text() == "Threads:")
            threads = label;
    }
    QVERIFY(threads);
    QVERIFY(threads->isVisible());

    QWidget *window = ICore::mainWindow();
    window->resize(1280, 800);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    // Beside the test program, in the build tree, for a person to look at.
    const QString shotPath = QDir(QCoreApplication::applicationDirPath())
                                 .absoluteFilePath("debugmode.png");
    QVERIFY(window->grab().save(shotPath));
    qInfo().noquote() << "Debug mode picture:" << shotPath;
}

int main(int argc, char **argv)
{
    tst_DebugModeShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debugmodeshot.moc"
