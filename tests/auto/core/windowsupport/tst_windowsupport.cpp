/*
 * Checks the numbered window entries and the shared full-screen command that WindowSupport keeps
 * up to date. The core, the action manager and the menu are built once in initTestCase() and
 * shared by all tests, while each test registers its own windows and cleanup() deletes them again.
 * Deleting a window gives its number back, so each test can count from entry 1. The tests change a
 * window or the context and then read the result from the actions, through entry() and
 * menuTexts(). The shutdown test has to stay last, because its entries are not removed.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/windowsupport.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/proxyaction.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// Window support without a main window: the facade, the action manager and
// the Window menu with its list group are all it needs.
class tst_WindowSupport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void entriesForEachWindow();
    void closingRenumbers();
    void entryText_data();
    void entryText();
    void entryVisibility();
    void activeWindowChecked();
    void fullScreenFollowsContext();
    void fullScreenCheckFollowsWindowState();
    void activeAtRegistration();
    void closingKeepsActiveEntryChecked();
    void shutdownLeavesEntries();

private:
    QWidget *createWindow(const QString &title, const char *context);
    QStringList menuTexts() const;
    static QAction *entry(int number);

    // Holds the settings file; declared first, so it is destroyed after the objects below.
    QTemporaryDir m_dir;
    // These three are declared in creation order, so even without cleanupTestCase() they would go
    // in reverse: action manager, core, plugin manager.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<ActionManager> m_actionManager;
    ActionContainer *m_windowMenu = nullptr;
    // The windows cleanup() still has to delete. A test that deletes one itself must take it out
    // of the list first, or it would be deleted twice.
    QList<QWidget *> m_windows;
};

void tst_WindowSupport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // An ini file in the temporary directory keeps the run away from the user's settings.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new ICore(nullptr));
    m_actionManager.reset(new ActionManager);
    m_windowMenu = ActionManager::createMenu("Vortane.Menu.Window");
    m_windowMenu->appendGroup("Vortane.Group.Window.List");
    // The separator shares the group with the window entries, which is why menuTexts() has to
    // filter separators out.
    m_windowMenu->addSeparator(Context("Global Context"), "Vortane.Group.Window.List");
    ActionManager::setContext(Context("Global Context"));
}

// Runs after every test function and every data row. Deleting the windows frees their numbers, and
// resetting the context undoes what the full-screen tests set.
void tst_WindowSupport::cleanup()
{
    qDeleteAll(m_windows);
    m_windows.clear();
    ActionManager::setContext(Context("Global Context"));
}

void tst_WindowSupport::cleanupTestCase()
{
    m_actionManager.reset();
    m_core.reset();
    m_pluginManager.reset();
}

// Title and visibility are set before registration, so the entry starts with the given title and
// is visible. The list takes over the window; callers use the returned pointer only while it is in
// there.
QWidget *tst_WindowSupport::createWindow(const QString &title, const char *context)
{
    auto window = new QWidget;
    window->setWindowTitle(title);
    window->resize(200, 100);
    window->show();
    new WindowSupport(window, Context(context));
    m_windows.append(window);
    return window;
}

// The texts of the numbered entries that stand for a window, in menu order.
QStringList tst_WindowSupport::menuTexts() const
{
    QStringList texts;
    for (QAction *action : m_windowMenu->menu()->actions()) {
        auto proxy = qobject_cast<Utils::ProxyAction *>(action);
        // A proxy with no action behind it stands for no window and is left out, so after a close
        // the list shows only the remaining windows.
        if (proxy && proxy->action() && !action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

// Numbers start at 1: entry(2) looks up "Vortane.Window.2". The result is null when no command has
// that number, which the tests use to show that an entry is gone.
QAction *tst_WindowSupport::entry(int number)
{
    Command *cmd = ActionManager::command(Id("Vortane.Window.").withSuffix(number));
    return cmd ? cmd->action() : nullptr;
}

void tst_WindowSupport::entriesForEachWindow()
{
    createWindow("Main", "Core.MainWindow");
    createWindow("first.cpp", "EditorManager.ExternalWindow.1");
    createWindow("second.cpp", "EditorManager.ExternalWindow.2");

    QCOMPARE(menuTexts(), QStringList({"Main", "first.cpp", "second.cpp"}));
    for (int number = 1; number <= 3; ++number) {
        QVERIFY(entry(number));
        QVERIFY(entry(number)->isCheckable());
        QVERIFY(entry(number)->isVisible());
    }
}

void tst_WindowSupport::closingRenumbers()
{
    createWindow("one", "Core.MainWindow");
    createWindow("two", "EditorManager.ExternalWindow.1");
    QWidget *third = createWindow("three", "EditorManager.ExternalWindow.2");

    // Another window is made active first, so that triggering the entry below has to bring about a
    // real change of the active window.
    QApplication::setActiveWindow(m_windows.first());
    m_windows.at(1)->close();
    // Taking the window out of the list while deleting it keeps cleanup() from deleting it again.
    delete m_windows.takeAt(1);

    QCOMPARE(menuTexts(), QStringList({"one", "three"}));
    // With three windows reduced to two, the highest number disappears and "three" moves from
    // entry 3 to entry 2.
    QVERIFY(!entry(3));
    QVERIFY(entry(2)->isVisible());

    // The second entry now stands for the third window.
    entry(2)->trigger();
    // Activation may arrive only through the event loop, so the comparison is retried instead of
    // made once.
    QTRY_COMPARE(QApplication::activeWindow(), third);

    // Further windows continue the numbering from the current count.
    createWindow("four", "EditorManager.ExternalWindow.3");
    QCOMPARE(menuTexts(), QStringList({"one", "three", "four"}));
    QVERIFY(entry(3)->isVisible());
}

void tst_WindowSupport::entryText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    QTest::newRow("suffix") << "main.cpp - Vortane" << "main.cpp";
    // Only one suffix is taken off the end, so a title that repeats it keeps the first one.
    QTest::newRow("suffix-once") << "a - Vortane - Vortane" << "a - Vortane";
    QTest::newRow("no-suffix-trimmed") << "  notes.txt  " << "notes.txt";
    QTest::newRow("suffix-not-at-end") << "Vortane - help" << "Vortane - help";
    QTest::newRow("ampersand-kept") << "A&B - Vortane" << "A&B";
}

void tst_WindowSupport::entryText()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);

    // The first text is the title as it was; the clean-up starts with the
    // first change of the title.
    QWidget *window = createWindow(title, "EditorManager.ExternalWindow.1");
    QCOMPARE(entry(1)->text(), title);
    // Setting the title a window already has is no change and sends no signal. Clearing it first
    // makes the next call a real change.
    window->setWindowTitle(QString());
    window->setWindowTitle(title);
    QCOMPARE(entry(1)->text(), expected);
}

void tst_WindowSupport::entryVisibility()
{
    QWidget *window = createWindow("editor", "EditorManager.ExternalWindow.1");
    QVERIFY(entry(1)->isVisible());

    window->hide();
    QVERIFY(!entry(1)->isVisible());
    window->show();
    QVERIFY(entry(1)->isVisible());

    // The state is set before hiding, so the window is already minimized when it disappears. That
    // keeps the entry, whereas the plain hide() above removed it from view.
    window->setWindowState(Qt::WindowMinimized);
    window->hide();
    QVERIFY(entry(1)->isVisible());

    // Built by hand because createWindow() shows its windows, and this one must be registered
    // without ever having been shown.
    auto hidden = new QWidget;
    hidden->setWindowTitle("hidden");
    new WindowSupport(hidden, Context("Core.NewDialog"));
    m_windows.append(hidden);
    QVERIFY(!entry(2)->isVisible());
}

void tst_WindowSupport::activeWindowChecked()
{
    QWidget *first = createWindow("first", "EditorManager.ExternalWindow.1");
    QWidget *second = createWindow("second", "EditorManager.ExternalWindow.2");

    QApplication::setActiveWindow(first);
    QTRY_VERIFY(entry(1)->isChecked());
    QVERIFY(!entry(2)->isChecked());

    QApplication::setActiveWindow(second);
    QTRY_VERIFY(entry(2)->isChecked());
    QVERIFY(!entry(1)->isChecked());
}

// One command serves all windows, and the current context picks the window it acts on. With no
// window's context in the list, the command is disabled.
void tst_WindowSupport::fullScreenFollowsContext()
{
    QWidget *first = createWindow("first", "EditorManager.ExternalWindow.1");
    QWidget *second = createWindow("second", "EditorManager.ExternalWindow.2");
    Command *cmd = ActionManager::command("Vortane.ToggleFullScreen");
    QVERIFY(cmd);

    ActionManager::setContext(Context("Global Context"));
    QVERIFY(!cmd->action()->isEnabled());

    ActionManager::setContext(Context("EditorManager.ExternalWindow.2", "Global Context"));
    QVERIFY(cmd->action()->isEnabled());
    cmd->action()->trigger();
    QVERIFY(second->isFullScreen());
    QVERIFY(!first->isFullScreen());
    QVERIFY(cmd->action()->isChecked());

    ActionManager::setContext(Context("EditorManager.ExternalWindow.1", "Global Context"));
    // The second window is still full screen here; the check mark drops because the context now
    // points at the first, which is not.
    QVERIFY(!cmd->action()->isChecked());

    ActionManager::setContext(Context("EditorManager.ExternalWindow.2", "Global Context"));
    cmd->action()->trigger();
    QVERIFY(!second->isFullScreen());
    QVERIFY(!cmd->action()->isChecked());
}

// The check mark follows the window's state however it changes, not only
// through the action.
void tst_WindowSupport::fullScreenCheckFollowsWindowState()
{
    auto window = new QWidget;
    window->setWindowTitle("full");
    // Full screen comes before registration, so the check mark must be taken from the state the
    // window already has, not from a later change.
    window->showFullScreen();
    new WindowSupport(window, Context("EditorManager.ExternalWindow.1"));
    m_windows.append(window);
    Command *cmd = ActionManager::command("Vortane.ToggleFullScreen");
    QVERIFY(cmd);
    ActionManager::setContext(Context("EditorManager.ExternalWindow.1", "Global Context"));
    QVERIFY(cmd->action()->isChecked());

    window->showNormal();
    QVERIFY(!cmd->action()->isChecked());
    window->showFullScreen();
    QVERIFY(cmd->action()->isChecked());
}

void tst_WindowSupport::activeAtRegistration()
{
    createWindow("other", "EditorManager.ExternalWindow.1");
    auto window = new QWidget;
    window->setWindowTitle("active");
    window->show();
    m_windows.append(window);
    QApplication::setActiveWindow(window);
    // Registration must not start until the window really is active, since the test is about a
    // window whose activation came earlier.
    QTRY_VERIFY(window->isActiveWindow());

    new WindowSupport(window, Context("EditorManager.ExternalWindow.2"));
    QVERIFY(entry(2)->isChecked());
    QVERIFY(!entry(1)->isChecked());
}

void tst_WindowSupport::closingKeepsActiveEntryChecked()
{
    createWindow("one", "Core.MainWindow");
    createWindow("two", "EditorManager.ExternalWindow.1");
    QWidget *third = createWindow("three", "EditorManager.ExternalWindow.2");
    QApplication::setActiveWindow(third);
    QTRY_VERIFY(entry(3)->isChecked());

    // The active window moves from entry 3 to entry 2, and the check mark has to move with it
    // although no activation change takes place.
    delete m_windows.takeAt(1);
    QVERIFY(entry(2)->isChecked());
    QVERIFY(!entry(1)->isChecked());
}

// Last, because it leaves its entries in the process-wide list.
void tst_WindowSupport::shutdownLeavesEntries()
{
    createWindow("one", "EditorManager.ExternalWindow.1");
    createWindow("two", "EditorManager.ExternalWindow.2");

    // The signal has to come before the windows are deleted. Without it, deletion would remove the
    // entries, as closingRenumbers() shows.
    emit m_core->coreAboutToClose();
    qDeleteAll(m_windows);
    m_windows.clear();

    QCOMPARE(menuTexts(), QStringList({"one", "two"}));
}

QTEST_MAIN(tst_WindowSupport)

#include "tst_windowsupport.moc"
