/*
 * Checks how action containers order their entries and how they react when none of those entries
 * is usable. A helper registers actions as commands, the tests put them into menus or menu bars,
 * and the resulting order is read back from the Qt widget. State changes are checked after events
 * have been processed, because a container updates its own entry later, from the event loop. The
 * plugin manager and main window live for the whole run, while a new action manager and context
 * are set up for each test. Actions made by the helper belong to the test object and are deleted
 * after the manager.
 */
#include <core/actionmanager/actioncontainer_p.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/mainwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// Counts the updates that actually run.
class CountingMenu : public MenuActionContainer
{
public:
    using MenuActionContainer::MenuActionContainer;
    // Counts first and then forwards to the base class, so the menu still behaves as usual while
    // its updates are counted.
    bool updateInternal() override
    {
        ++updates;
        return MenuActionContainer::updateInternal();
    }
    // Adding or clearing commands schedules updates too, so the tests process events and reset
    // this to 0 before the part they measure.
    int updates = 0;
};

// Qt Test runs the private slots in the order they are declared, so separatorIds() has to stay
// ahead of the other tests that add separators.
class tst_ActionContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void separatorIds();
    void groupOrder();
    void insertedGroupComesFirst();
    void subMenuPlacement();
    void unknownGroup();
    void allDisabledBehavior_data();
    void allDisabledBehavior();
    void directActionCountsAsItem();
    void menuBarStaysVisible();
    void burstCausesOneUpdate();
    void clearKeepsGroups();
    void deletedCommandLeavesMenu();
    void deletedSubMenuLeavesParent();
    void commandAddedTwiceLeavesOnDelete();
    void usableItems_data();
    void usableItems();
    void clearDisconnectsAndUpdates();
    void separatorIsGlobal();
    void menuBarBehavior_data();
    void menuBarBehavior();

private:
    // The default context is the one init() activates, so a command made with the id alone is
    // active, and one made with "Ctx.B" stays inactive until a test switches context.
    Command *command(const char *id, const char *context = "Ctx.A");
    QStringList texts(const QMenu *menu) const;

    // Members are destroyed in reverse order, so being declared first keeps the directory with the
    // settings file alive longer than the managers and the window.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<ActionManager> m_actionManager;
    // Owns the actions made by command(). A test that deletes one itself must take it out of the
    // list first, or cleanup() would delete it again.
    QList<QAction *> m_actions;
    int m_menuCount = 0;
};

void tst_ActionContainer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // The settings go to an ini file in the temporary directory, which keeps the run independent
    // of the user's own settings.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_mainWindow.reset(new MainWindow);
}

void tst_ActionContainer::cleanupTestCase()
{
    m_mainWindow.reset();
    m_manager.reset();
}

void tst_ActionContainer::init()
{
    m_actionManager.reset(new ActionManager);
    ActionManager::setContext(Context(Id("Ctx.A")));
}

void tst_ActionContainer::cleanup()
{
    // The manager goes before the actions, so its commands are gone by the time the actions they
    // were registered with are deleted.
    m_actionManager.reset();
    qDeleteAll(m_actions);
    m_actions.clear();
}

Command *tst_ActionContainer::command(const char *id, const char *context)
{
    // The id doubles as the action's text, which is why the lists compared with texts() can be
    // read as command ids.
    auto action = new QAction(QString::fromLatin1(id));
    m_actions.append(action);
    return ActionManager::registerAction(action, id, Context(Id(context)));
}

QStringList tst_ActionContainer::texts(const QMenu *menu) const
{
    QStringList result;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        result.append(action->isSeparator() ? QString("-") : action->text());
    return result;
}

// Runs first: the separator counter is shared by the whole process.
void tst_ActionContainer::separatorIds()
{
    ActionContainer *file = ActionManager::createMenu("Vortane.Menu.File");
    ActionContainer *edit = ActionManager::createMenu("Vortane.Menu.Edit");
    QAction *separator = nullptr;
    // The third argument returns the new separator's action, which the test needs for checking its
    // type and parent.
    Command *first = file->addSeparator(Context(Id("Global Context")), Id(), &separator);
    QCOMPARE(first->id().name(), QByteArray("Vortane.Menu.File.Separator.1"));
    QCOMPARE(ActionManager::command("Vortane.Menu.File.Separator.1"), first);
    QVERIFY(separator && separator->isSeparator());
    // The container is the parent of the separator action, so the action does not go into
    // m_actions.
    QCOMPARE(separator->parent(), file);
    Command *second = edit->addSeparator();
    // The number goes on from 1 to 2 although this is a different menu: the prefix comes from the
    // container, the counter is shared.
    QCOMPARE(second->id().name(), QByteArray("Vortane.Menu.Edit.Separator.2"));
    QCOMPARE(texts(file->menu()), QStringList("-"));
}

void tst_ActionContainer::groupOrder()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->addAction(command("A"), "Vortane.Group.Default.Two");
    menu->addAction(command("B"), "Vortane.Group.Default.Three");
    menu->addAction(command("C")); // the default group is group two
    menu->addAction(command("D"), "Vortane.Group.Default.One");
    // Entries follow the order of the groups, and inside a group the order of adding. D was added
    // last but leads because group one comes first, and C follows A within group two.
    QCOMPARE(texts(menu->menu()), QStringList({"D", "A", "C", "B"}));
    // The insert location is the action that a new entry of the group has to precede. For group
    // one that is A, the first entry of group two.
    QCOMPARE(menu->insertLocation("Vortane.Group.Default.One"),
             ActionManager::command("A")->action());
    // Nothing follows the last group, so the result is null, which QWidget::insertAction() takes
    // as a request to append.
    QCOMPARE(menu->insertLocation("Vortane.Group.Default.Three"), nullptr);
}

void tst_ActionContainer::insertedGroupComesFirst()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->addAction(command("A"));
    // The new group goes directly ahead of group two, so "Early" precedes "A" even though it is
    // added last.
    menu->insertGroup("Vortane.Group.Default.Two", "Test.Group.Early");
    menu->insertGroup("No.Such.Group", "Test.Group.Lost"); // silently nothing
    menu->appendGroup("Test.Group.Late");
    menu->addAction(command("Late"), "Test.Group.Late");
    menu->addAction(command("Early"), "Test.Group.Early");
    QCOMPARE(texts(menu->menu()), QStringList({"Early", "A", "Late"}));
}

void tst_ActionContainer::subMenuPlacement()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    ActionContainer *sub1 = ActionManager::createMenu("Test.Sub1");
    ActionContainer *sub2 = ActionManager::createMenu("Test.Sub2");
    ActionContainer *bar = ActionManager::createMenuBar("Test.Bar");
    // A sub-menu appears in its parent as its menuAction(), whose text is the menu's title, so
    // texts() needs titles here.
    sub1->menu()->setTitle("Sub1");
    sub2->menu()->setTitle("Sub2");
    menu->addAction(command("B"), "Vortane.Group.Default.Three");
    menu->addMenu(sub1, "Vortane.Group.Default.Two");
    // This overload takes the existing sub-menu first and places the second one before it, which
    // gives Sub2, Sub1 within the group.
    menu->addMenu(sub1, sub2, "Vortane.Group.Default.Two");
    menu->addMenu(bar); // a menu bar is never a sub-menu
    QCOMPARE(texts(menu->menu()), QStringList({"Sub2", "Sub1", "B"}));
}

void tst_ActionContainer::unknownGroup()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    // ignoreMessage() also makes the test fail if the message never arrives. In the pattern the
    // parentheses form an empty group, and since the match is not anchored it still finds the text
    // up to "constEnd".
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("it != m_groups.constEnd()"));
    QCOMPARE(menu->insertLocation("No.Such.Group"), nullptr);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("groupIt != m_groups.constEnd()"));
    // A plain string, unlike the patterns, has to equal the whole message.
    QTest::ignoreMessage(QtDebugMsg,
                         "Can't find group \"No.Such.Group\" in container \"Test.Menu\"");
    menu->addAction(command("A"), "No.Such.Group");
    QVERIFY(menu->menu()->actions().isEmpty());
}

void tst_ActionContainer::allDisabledBehavior_data()
{
    // The enum value travels as int, so it needs no metatype of its own, and the test casts it
    // back.
    QTest::addColumn<int>("behavior");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::newRow("disable") << int(ActionContainer::Disable) << false << true;
    // A hidden action reports itself disabled as well.
    QTest::newRow("hide") << int(ActionContainer::Hide) << false << false;
    QTest::newRow("show") << int(ActionContainer::Show) << true << true;
}

void tst_ActionContainer::allDisabledBehavior()
{
    QFETCH(int, behavior);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->setOnAllDisabledBehavior(ActionContainer::OnAllDisabledBehavior(behavior));
    // The separator is there to show that it does not count as a usable item: with "Other"
    // inactive, the menu must still be treated as all disabled.
    menu->addSeparator();
    Command *other = command("Other", "Ctx.B");
    menu->addAction(other);
    QAction *entry = menu->menu()->menuAction();
    // Runs the update scheduled by the calls above; without it the entry would not yet show the
    // chosen behavior.
    QCoreApplication::processEvents();
    QCOMPARE(entry->isEnabled(), enabled);
    QCOMPARE(entry->isVisible(), visible);

    // The change shows one event-loop turn later, not at once.
    ActionManager::setContext(Context(Id("Ctx.B")));
    // The command has already switched, while the menu's own entry keeps its old state until
    // events are processed.
    QVERIFY(other->isActive());
    QCOMPARE(entry->isEnabled(), enabled);
    QCOMPARE(entry->isVisible(), visible);
    QCoreApplication::processEvents();
    QVERIFY(entry->isEnabled());
    QVERIFY(entry->isVisible());
}

void tst_ActionContainer::directActionCountsAsItem()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->addAction(command("Other", "Ctx.B"));
    // Added straight to the QMenu and not through the container, and as a separator it must not
    // make the menu usable.
    menu->menu()->addSeparator();
    QCoreApplication::processEvents();
    QVERIFY(!menu->menu()->menuAction()->isEnabled());
    // This action has no command behind it. Both commands in the menu stay inactive, so only this
    // action can account for the entry becoming enabled.
    QAction *direct = menu->menu()->addAction("Direct");
    menu->addAction(command("Again", "Ctx.B")); // schedules an update
    QCoreApplication::processEvents();
    QVERIFY(menu->menu()->menuAction()->isEnabled());
    delete direct;
}

void tst_ActionContainer::menuBarStaysVisible()
{
    ActionContainer *bar = ActionManager::createMenuBar("Test.Bar");
    // A menu bar container has no QMenu, so callers must expect null here and use menuBar().
    QVERIFY(!bar->menu());
    QCOMPARE(bar->onAllDisabledBehavior(), ActionContainer::Show);
    bar->addAction(command("Other", "Ctx.B"));
    // isVisible() is true only for a widget that has been shown, so the later check depends on
    // this call.
    bar->menuBar()->show();
    QCoreApplication::processEvents();
    QVERIFY(bar->menuBar()->isEnabled());
    QVERIFY(bar->menuBar()->isVisible());
    delete bar->menuBar();
}

void tst_ActionContainer::burstCausesOneUpdate()
{
    CountingMenu menu("Test.Counting");
    for (const char *id : {"A", "B", "C"})
        menu.addAction(command(id));
    // Runs the updates left over from adding the commands, so that they are not counted with the
    // burst.
    QCoreApplication::processEvents();
    menu.updates = 0;
    // Five rounds make ten context changes, each of which flips all three commands. They must
    // collapse into one update, run once events are processed.
    for (int i = 0; i < 5; ++i) {
        ActionManager::setContext(Context(Id("Ctx.B")));
        ActionManager::setContext(Context(Id("Ctx.A")));
    }
    QCOMPARE(menu.updates, 0);
    QCoreApplication::processEvents();
    QCOMPARE(menu.updates, 1);
}

void tst_ActionContainer::clearKeepsGroups()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    ActionContainer *sub = ActionManager::createMenu("Test.Sub");
    sub->addAction(command("Inner"));
    menu->addAction(command("A"));
    menu->addMenu(sub, "Vortane.Group.Default.Three");
    menu->clear();
    QVERIFY(menu->menu()->actions().isEmpty());
    // Clearing the parent is expected to empty its sub-menu as well.
    QVERIFY(sub->menu()->actions().isEmpty());
    // The command survived clear() and can be looked up and added again, even to another group.
    // Both groups are still known, so B in group one precedes A in group three.
    menu->addAction(ActionManager::command("A"), "Vortane.Group.Default.Three");
    menu->addAction(command("B"), "Vortane.Group.Default.One");
    QCOMPARE(texts(menu->menu()), QStringList({"B", "A"}));
}

void tst_ActionContainer::deletedCommandLeavesMenu()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    menu->addAction(command("A"));
    Command *b = command("B");
    menu->addAction(b, "Vortane.Group.Default.Three");
    // command("B") appended its action last, so this takes the right one, and only as long as no
    // other command is created in between.
    QAction *action = m_actions.takeLast();
    // This was the only action registered under the id, so the command itself goes away too, as
    // the lookup below confirms.
    ActionManager::unregisterAction(action, "B");
    delete action;
    QVERIFY(!ActionManager::command("B"));
    QCOMPARE(texts(menu->menu()), QStringList("A"));
    // The dropped command no longer serves as the insertion point.
    menu->addAction(command("C"), "Vortane.Group.Default.Two");
    QCOMPARE(texts(menu->menu()), QStringList({"A", "C"}));
    QCoreApplication::processEvents();
    QVERIFY(menu->menu()->menuAction()->isEnabled());
}

void tst_ActionContainer::deletedSubMenuLeavesParent()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    ActionContainer *sub = ActionManager::createMenu("Test.Sub");
    sub->addAction(command("Inner"));
    menu->addMenu(sub, "Vortane.Group.Default.Three");
    menu->addAction(command("Other", "Ctx.B"));
    QCOMPARE(menu->menu()->actions().size(), 2);
    delete sub;
    QCOMPARE(texts(menu->menu()), QStringList("Other"));
    // The gone sub-menu is neither an insertion point nor an item.
    menu->addAction(command("A"), "Vortane.Group.Default.One");
    QCOMPARE(texts(menu->menu()), QStringList({"A", "Other"}));
    QCoreApplication::processEvents();
    QVERIFY(menu->menu()->menuAction()->isEnabled());
    // Neither "A" nor "Other" is active in this context, so the menu has to become disabled unless
    // the deleted sub-menu is still counted.
    ActionManager::setContext(Context(Id("Ctx.C")));
    QCoreApplication::processEvents();
    QVERIFY(!menu->menu()->menuAction()->isEnabled());
    // Clearing runs while the sub-menu's container is already gone, so it would run into an entry
    // kept for it.
    menu->clear();
    QVERIFY(menu->menu()->actions().isEmpty());
}

void tst_ActionContainer::commandAddedTwiceLeavesOnDelete()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    Command *b = command("B");
    menu->addAction(b);
    // A widget lists an action once however often it is added, so any second entry could exist
    // only in the container's own records.
    menu->addAction(b);
    QAction *action = m_actions.takeLast();
    ActionManager::unregisterAction(action, "B");
    delete action;
    // Adding to group one makes the container look for the next entry in later groups, where a
    // leftover record of B would be found.
    menu->addAction(command("A"), "Vortane.Group.Default.One");
    QCOMPARE(texts(menu->menu()), QStringList("A"));
}

enum MenuContents { Nothing, SubMenuWithActive, ActiveCommand };

void tst_ActionContainer::usableItems_data()
{
    QTest::addColumn<int>("contents");
    QTest::addColumn<bool>("enabled");
    // An empty menu is expected to be treated like one whose commands are all inactive.
    QTest::newRow("nothing") << int(Nothing) << false;
    QTest::newRow("sub-menu-with-active") << int(SubMenuWithActive) << true;
    QTest::newRow("active-command") << int(ActiveCommand) << true;
}

void tst_ActionContainer::usableItems()
{
    QFETCH(int, contents);
    QFETCH(bool, enabled);
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    switch (contents) {
    case SubMenuWithActive: {
        ActionContainer *sub = ActionManager::createMenu("Test.Sub");
        // The parent has no command of its own, so it is enabled only because its sub-menu holds
        // an active one.
        sub->addAction(command("Inner"));
        menu->addMenu(sub);
        break;
    }
    case ActiveCommand:
        menu->addAction(command("A"));
        break;
    default:
        break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(menu->menu()->menuAction()->isEnabled(), enabled);
}

void tst_ActionContainer::clearDisconnectsAndUpdates()
{
    CountingMenu menu("Test.Counting");
    menu.addAction(command("A"));
    QCoreApplication::processEvents();
    QVERIFY(menu.menu()->menuAction()->isEnabled());
    menu.clear();
    QCoreApplication::processEvents();
    // No context change happened, so the entry can become disabled only if clear() itself
    // schedules an update.
    QVERIFY(!menu.menu()->menuAction()->isEnabled());
    menu.updates = 0;
    // The command still exists and flips twice here. A connection left over from before clear()
    // would raise the count.
    ActionManager::setContext(Context(Id("Ctx.B")));
    ActionManager::setContext(Context(Id("Ctx.A")));
    QCoreApplication::processEvents();
    QCOMPARE(menu.updates, 0);
}

void tst_ActionContainer::separatorIsGlobal()
{
    ActionContainer *menu = ActionManager::createMenu("Test.Menu");
    Command *separator = menu->addSeparator();
    ActionManager::setContext(Context(Id("Global Context")));
    // An enabled action and an inactive command are expected together, so isActive() and not the
    // action's state tells separators apart from usable items.
    QVERIFY(separator->action()->isEnabled());
    QVERIFY(!separator->isActive());
}

void tst_ActionContainer::menuBarBehavior_data()
{
    QTest::addColumn<int>("behavior");
    QTest::addColumn<bool>("hiddenWhenEmpty");
    QTest::addColumn<bool>("enabledWhenEmpty");
    // A hidden bar stays enabled, unlike the entry of a hidden menu, which reports itself
    // disabled.
    QTest::newRow("hide") << int(ActionContainer::Hide) << true << true;
    QTest::newRow("disable") << int(ActionContainer::Disable) << false << false;
}

void tst_ActionContainer::menuBarBehavior()
{
    QFETCH(int, behavior);
    QFETCH(bool, hiddenWhenEmpty);
    QFETCH(bool, enabledWhenEmpty);
    ActionContainer *bar = ActionManager::createMenuBar("Test.Bar");
    // The test owns the menu bar widget, so it is deleted on every way out, including a failed
    // check that returns early.
    std::unique_ptr<QMenuBar> owner(bar->menuBar());
    // A top-level widget that was never shown counts as hidden, so without this call isHidden()
    // would say nothing about the behavior under test.
    owner->show();
    bar->setOnAllDisabledBehavior(ActionContainer::OnAllDisabledBehavior(behavior));
    Command *other = command("Other", "Ctx.B");
    other->setAttribute(Command::CA_Hide);
    bar->addAction(other);
    QCoreApplication::processEvents();
    QCOMPARE(owner->isHidden(), hiddenWhenEmpty);
    QCOMPARE(owner->isEnabled(), enabledWhenEmpty);

    // With the command active again, both the hidden and the disabled state must be undone.
    ActionManager::setContext(Context(Id("Ctx.B")));
    QCoreApplication::processEvents();
    QVERIFY(!owner->isHidden());
    QVERIFY(owner->isEnabled());
}

// Provides main() and the application object that the widgets and event processing depend on.
QTEST_MAIN(tst_ActionContainer)

#include "tst_actioncontainer.moc"
