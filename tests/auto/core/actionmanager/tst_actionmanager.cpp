/*
 * Checks the action registry: commands, stored shortcuts, contexts, containers and presentation
 * mode. init() builds the plugin manager, settings, main window and registry before a test
 * function, and cleanup() deletes them after it, so the functions do not depend on one another.
 * The registry's functions are called statically and act on the current ActionManager, while the
 * member pointer serves signal spies and lets a test end its life early. Shortcut tests save, then
 * look at the settings object or the raw INI text, and restart() shows what a new registry makes
 * of the same store.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/mainwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Core;

class tst_ActionManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registerTwiceGivesOneCommand();
    void storedShortcutBeatsDefault();
    void shortcutBackToDefaultLeavesNoKey();
    void clearedShortcutSurvivesRestart();
    void severalKeysSurviveRestart_data();
    void severalKeysSurviveRestart();
    void unregisterLastAction();
    void unregisterUnknownId();
    void contextReachesAllCommands();
    void containers();
    void presentationMode();
    void teardownDeletesContainersAndCommands();

private:
    QString settingsFile() const { return m_dir.filePath("settings.ini"); }
    QByteArray settingsFileContents();
    void restart();

    // One folder serves the whole run, so the settings file would carry shortcuts from one test
    // function into the next if init() did not remove it.
    QTemporaryDir m_dir;
    // Plain owning pointers: init() sets them and cleanup() deletes them.
    ExtensionSystem::PluginManager *m_pluginManager = nullptr;
    Internal::MainWindow *m_mainWindow = nullptr;
    ActionManager *m_actionManager = nullptr;
};

void tst_ActionManager::init()
{
    QFile::remove(settingsFile());
    m_pluginManager = new ExtensionSystem::PluginManager;
    // Installed before the window and the registry exist, so whatever they read while being built
    // comes from this file.
    ExtensionSystem::PluginManager::setSettings(new QSettings(settingsFile(), QSettings::IniFormat));
    m_mainWindow = new Internal::MainWindow;
    m_actionManager = new ActionManager;
}

// Reverse order of init(). A null m_actionManager is fine here, since deleting null does nothing.
void tst_ActionManager::cleanup()
{
    delete m_actionManager;
    delete m_mainWindow;
    delete m_pluginManager;
}

// QSettings holds changes back for a while, so sync() must run before the file is read. A file
// that cannot be opened gives an empty array, so checks that a key is absent also hold when
// nothing was ever written.
QByteArray tst_ActionManager::settingsFileContents()
{
    ICore::settings()->sync();
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// What the next start of the program sees: a fresh registry over the same file.
void tst_ActionManager::restart()
{
    // The old registry takes its commands with it, so a Command pointer from before restart() must
    // not be used afterwards. The window and the caller's actions stay.
    delete m_actionManager;
    ICore::settings()->sync();
    m_actionManager = new ActionManager;
}

// Two actions with different contexts share one Command under one id, yet both registrations send
// both signals.
void tst_ActionManager::registerTwiceGivesOneCommand()
{
    QSignalSpy listSpy(m_actionManager, &ActionManager::commandListChanged);
    QSignalSpy addedSpy(m_actionManager, &ActionManager::commandAdded);
    QAction a("a");
    QAction b("b");
    Command *first = ActionManager::registerAction(&a, "Test.Twice", Context("A"));
    Command *second = ActionManager::registerAction(&b, "Test.Twice", Context("B"));

    QCOMPARE(first, second);
    QCOMPARE(ActionManager::command("Test.Twice"), first);
    QCOMPARE(ActionManager::commands(), QList<Command *>{first});
    QCOMPARE(listSpy.count(), 2);
    QCOMPARE(addedSpy.count(), 2);
    QCOMPARE(addedSpy.at(1).at(0).value<Id>(), Id("Test.Twice"));
    // The command's own action is added to the window once, not once per registered action.
    QCOMPARE(m_mainWindow->actions().count(first->action()), 1);
    QCOMPARE(first->action()->objectName(), QString("Test.Twice"));
    QCOMPARE(first->action()->shortcutContext(), Qt::ApplicationShortcut);
    QCOMPARE(ActionManager::command("Test.Unknown"), nullptr);
}

void tst_ActionManager::storedShortcutBeatsDefault()
{
    // The stored value is in place before registration, and the default set later must not replace
    // it.
    ICore::settings()->setValue("KeyboardShortcuts/Test.Stored", "Alt+S");
    QAction a("a");
    Command *cmd = ActionManager::registerAction(&a, "Test.Stored");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+S"));
    QCOMPARE(cmd->keySequence(), QKeySequence("Alt+S"));

    ActionManager::saveSettings();
    QCOMPARE(ICore::settings()->value("KeyboardShortcuts/Test.Stored").toString(), QString("Alt+S"));
}

// A shortcut is stored only while it differs from the default: Ctrl+S leaves no key, the two-chord
// sequence writes one, and going back to Ctrl+S removes it again.
void tst_ActionManager::shortcutBackToDefaultLeavesNoKey()
{
    QAction a("a");
    Command *cmd = ActionManager::registerAction(&a, "Test.Reset");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+S"));
    ActionManager::saveSettings();
    QVERIFY(!settingsFileContents().contains("Test.Reset"));

    cmd->setKeySequence(QKeySequence("Ctrl+Shift+F5, Ctrl+T"));
    ActionManager::saveSettings();
    // The INI format quotes the value because of its comma, which would otherwise separate list
    // items.
    QVERIFY(settingsFileContents().contains("Test.Reset=\"Ctrl+Shift+F5, Ctrl+T\""));

    cmd->setKeySequence(QKeySequence("Ctrl+S"));
    ActionManager::saveSettings();
    QVERIFY(!settingsFileContents().contains("Test.Reset"));
}

void tst_ActionManager::clearedShortcutSurvivesRestart()
{
    auto a = new QAction("a");
    Command *cmd = ActionManager::registerAction(a, "Test.Cleared");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+K"));
    cmd->setKeySequence(QKeySequence());
    ActionManager::saveSettings();
    // A missing key also reads as an empty string, so the presence of the key is what tells
    // "cleared by the user" from "never changed".
    QVERIFY(ICore::settings()->contains("KeyboardShortcuts/Test.Cleared"));
    QCOMPARE(ICore::settings()->value("KeyboardShortcuts/Test.Cleared").toString(), QString());

    restart();
    // The action lives on the heap so that it can outlast the first registry and still be gone
    // before the id is registered again.
    delete a;
    QAction b("b");
    cmd = ActionManager::registerAction(&b, "Test.Cleared");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+K"));
    QCOMPARE(cmd->keySequence(), QKeySequence());
}

void tst_ActionManager::severalKeysSurviveRestart_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<QString>("stored");

    const QKeySequence redo("Ctrl+Shift+Z");
    const QKeySequence ctrlY("Ctrl+Y");
    QTest::newRow("defaults") << QList<QKeySequence>{redo, ctrlY} << QString();
    QTest::newRow("one-key") << QList<QKeySequence>{QKeySequence("F5")} << "F5";
    // The same keys as the defaults, but the order counts, so this is a change and gets stored.
    QTest::newRow("reordered") << QList<QKeySequence>{ctrlY, redo} << "Ctrl+Y; Ctrl+Shift+Z";
    // The sequences are joined by "; ". Splitting at a bare semicolon would break "Ctrl+K, Ctrl+;;
    // F2", which has to come back as "Ctrl+K, Ctrl+;" and "F2".
    QTest::newRow("chord-ending-in-semicolon")
        << QList<QKeySequence>{QKeySequence("Ctrl+K, Ctrl+;"), QKeySequence("F2")}
        << "Ctrl+K, Ctrl+;; F2";
    QTest::newRow("none") << QList<QKeySequence>() << "";
}

void tst_ActionManager::severalKeysSurviveRestart()
{
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(QString, stored);

    const QList<QKeySequence> defaults{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")};
    auto a = new QAction("a");
    Command *cmd = ActionManager::registerAction(a, "Test.Several");
    cmd->setDefaultKeySequences(defaults);
    QCOMPARE(cmd->keySequences(), defaults);
    cmd->setKeySequences(keys);
    ActionManager::saveSettings();
    const QString key = "KeyboardShortcuts/Test.Several";
    // A null text in the row stands for "no key at all", which differs from a key with an empty
    // value.
    QCOMPARE(ICore::settings()->contains(key), !stored.isNull());
    if (!stored.isNull())
        QCOMPARE(ICore::settings()->value(key).toString(), stored);

    restart();
    delete a;
    QAction b("b");
    cmd = ActionManager::registerAction(&b, "Test.Several");
    cmd->setDefaultKeySequences(defaults);
    QCOMPARE(cmd->keySequences(), keys);
    // The stored keys replace the current ones but leave the defaults untouched.
    QCOMPARE(cmd->defaultKeySequences(), defaults);
}

// A command lives as long as one action is registered for its id. When the last one goes, it
// leaves the registry, the menu and the main window, and its changed shortcut is stored.
void tst_ActionManager::unregisterLastAction()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    QAction a("a");
    QAction b("b");
    Command *cmd = ActionManager::registerAction(&a, "Test.Gone", Context("A"));
    ActionManager::registerAction(&b, "Test.Gone", Context("B"));
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+G"));
    cmd->setKeySequence(QKeySequence("Ctrl+H"));
    menu->addAction(cmd);
    QCOMPARE(menu->menu()->actions().size(), 1);

    QSignalSpy listSpy(m_actionManager, &ActionManager::commandListChanged);
    ActionManager::unregisterAction(&a, "Test.Gone");
    QCOMPARE(ActionManager::command("Test.Gone"), cmd);
    QCOMPARE(listSpy.count(), 1);
    // Nothing has been saved so far, so the key found further down can only come from the second
    // unregistering.
    QVERIFY(!ICore::settings()->contains("KeyboardShortcuts/Test.Gone"));

    ActionManager::unregisterAction(&b, "Test.Gone");
    QCOMPARE(listSpy.count(), 2);
    QCOMPARE(ActionManager::command("Test.Gone"), nullptr);
    QVERIFY(menu->menu()->actions().isEmpty());
    QVERIFY(m_mainWindow->actions().isEmpty());
    QVERIFY(settingsFileContents().contains("Test.Gone=Ctrl+H"));

    // A new command reads the stored shortcut anew.
    cmd = ActionManager::registerAction(&a, "Test.Gone");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+G"));
    QCOMPARE(cmd->keySequence(), QKeySequence("Ctrl+H"));
}

void tst_ActionManager::unregisterUnknownId()
{
    QSignalSpy listSpy(m_actionManager, &ActionManager::commandListChanged);
    QAction a("a");
    // ignoreMessage() also makes the test fail if this warning does not appear.
    QTest::ignoreMessage(QtWarningMsg, "unregisterAction: id Test.Never is registered with"
                                       " a different command type.");
    ActionManager::unregisterAction(&a, "Test.Never");
    QCOMPARE(listSpy.count(), 0);

    // An action never registered for the id removes nothing but still notifies.
    QAction b("b");
    ActionManager::registerAction(&b, "Test.Kept");
    ActionManager::unregisterAction(&a, "Test.Kept");
    QVERIFY(ActionManager::command("Test.Kept"));
    // One notification comes from registering b and one from the fruitless unregistering of a.
    QCOMPARE(listSpy.count(), 2);
}

void tst_ActionManager::contextReachesAllCommands()
{
    QAction a("a");
    QAction b("b");
    Command *first = ActionManager::registerAction(&a, "Test.First", Context("A"));
    ActionManager::setContext(Context("A", "Global Context"));
    QVERIFY(first->isActive());
    QCOMPARE(first->context(), Context("A", "Global Context"));

    // Created later, it gets the current context at once.
    Command *second = ActionManager::registerAction(&b, "Test.Second", Context("A"));
    QVERIFY(second->isActive());
    QCOMPARE(second->context(), Context("A", "Global Context"));

    // The new context replaces the former one instead of adding to it, so commands registered for
    // "A" go inactive.
    ActionManager::setContext(Context("B"));
    QVERIFY(!first->isActive());
    QVERIFY(!second->isActive());

    // Registered for "A" only, not for every context.
    ActionManager::setContext(Context("Global Context"));
    QVERIFY(!first->isActive());
}

void tst_ActionManager::teardownDeletesContainersAndCommands()
{
    QAction a("a");
    Command *cmd = ActionManager::registerAction(&a, "Test.Torn");
    ActionContainer *menu = ActionManager::createMenu("Test.TornMenu");
    menu->addAction(cmd);
    // A QPointer turns null when its object is destroyed, so deletion can be checked without
    // touching freed memory.
    QPointer<QObject> command(cmd);
    QPointer<QMenu> qmenu(menu->menu());

    delete m_actionManager;
    // Keeps cleanup() from deleting the registry a second time.
    m_actionManager = nullptr;
    QVERIFY(!command);
    QVERIFY(!qmenu);
}

void tst_ActionManager::containers()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    QCOMPARE(ActionManager::createMenu("Test.Menu"), menu);
    QCOMPARE(ActionManager::actionContainer("Test.Menu"), menu);
    QVERIFY(menu->menu());

    ActionContainer *bar = ActionManager::createMenuBar("Test.MenuBar");
    QVERIFY(bar->menuBar());
    QCOMPARE(bar->menuBar()->objectName(), QString("Test.MenuBar"));
    // An id that is taken returns its existing container, even when the other kind of container is
    // asked for.
    QCOMPARE(ActionManager::createMenu("Test.MenuBar"), bar);
    QCOMPARE(ActionManager::createMenuBar("Test.MenuBar"), bar);

    // Deleting a container also takes its id out of the registry, while the other container stays.
    delete menu;
    QCOMPARE(ActionManager::actionContainer("Test.Menu"), nullptr);
    QCOMPARE(ActionManager::actionContainer("Test.MenuBar"), bar);
    QCOMPARE(ActionManager::actionContainer("Test.Unknown"), nullptr);
    delete bar->menuBar();
}

// Gathers the text of any label below the window, so it shows the indicator only while the window
// has no other labels.
static QStringList indicatorTexts(QWidget *window)
{
    QStringList texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

void tst_ActionManager::presentationMode()
{
    m_mainWindow->show();
    // The test needs an active window, and activation arrives through the event loop, hence the
    // wait.
    QApplication::setActiveWindow(m_mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow));

    QAction find("Find");
    QAction plain("Plain");
    Command *findCmd = ActionManager::registerAction(&find, "Test.Find");
    findCmd->setDefaultKeySequence(QKeySequence("Ctrl+F"));
    ActionManager::setPresentationModeEnabled(true);
    // Turning the mode on twice must not double its effect: one trigger of Find is expected to
    // give exactly one label.
    ActionManager::setPresentationModeEnabled(true);
    // Created while the mode is on.
    Command *plainCmd = ActionManager::registerAction(&plain, "Test.Plain");
    ActionManager::setContext(Context("Global Context"));

    // This command has no shortcut, so there is nothing to show.
    plainCmd->action()->trigger();
    QVERIFY(indicatorTexts(m_mainWindow).isEmpty());
    findCmd->action()->trigger();
    QCOMPARE(indicatorTexts(m_mainWindow), QStringList("Ctrl+F"));

    QAction late("Late");
    Command *lateCmd = ActionManager::registerAction(&late, "Test.Late");
    lateCmd->setDefaultKeySequence(QKeySequence("Ctrl+L"));
    ActionManager::setContext(Context("Global Context"));
    lateCmd->action()->trigger();
    // The label for Ctrl+F may still be there, so this looks for the new text among the others.
    QVERIFY(indicatorTexts(m_mainWindow).contains("Ctrl+L"));
}

QTEST_MAIN(tst_ActionManager)

#include "tst_actionmanager.moc"
