/*
 * Drives a SideBar made of three labelled test items through its own calls and through the combo
 * boxes and toolbar actions of its sub-widgets, then checks which items end up shown, available,
 * saved or deleted. A typical test builds the bar with makeSideBar(), feeds it settings through
 * restore(), acts on it and compares shownIds(), comboTitles() and ownershipProblem() with what it
 * expects. The bar has to exist before restore() is called, because restore() ends by calling
 * readSettings() on it. QtTest calls init() and cleanup() around each data row, so rows share no
 * bar and no user settings, while the plugin and action managers last for the whole run.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/sidebar.h>
#include <core/sidebarwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::SideBarWidget;

namespace {

// Which of these the Close action should carry depends on position: the first of several
// sub-widgets gets closeTop, the last closeBottom and a sole one closeLeft. splitAndClose() checks
// all three.
const char closeBottom[] = ":/core/images/splitbutton_closebottom.png";
const char closeLeft[] = ":/core/images/splitbutton_closeleft.png";
const char closeTop[] = ":/core/images/splitbutton_closetop.png";

// Ids sort differently from titles, so that mixing them up shows.
const QStringList itemIds = {"z.contents", "m.index", "a.search"};
// Matched to itemIds by index, so both lists need the same length and order. Sorted by title the
// items run Contents, Index, Search; sorted by id they run exactly the other way.
const QStringList itemTitles = {"Contents", "Index", "Search"};

// An item wrapping a plain label, with a chosen number of tool buttons. When it is passed in the
// bar's item list, the bar deletes both item and label, as deletesItems() checks, so such items
// are created with new and not deleted by the tests.
class TestItem : public SideBarItem
{
public:
    TestItem(const QString &id, const QString &title, int toolButtons)
        : SideBarItem(new QLabel(title), id)
        , m_toolButtons(toolButtons)
    {
        widget()->setWindowTitle(title);
        // activateItem() recognises the focused label by this name, so it has to equal the item
        // id.
        widget()->setObjectName(id);
    }

    // Builds new, parentless buttons on each call and keeps no pointer to them. toolButtons()
    // expects them to be destroyed when the sub-widget changes to another item.
    QList<QToolButton *> createToolButtons() override
    {
        QList<QToolButton *> buttons;
        for (int i = 0; i < m_toolButtons; ++i) {
            auto button = new QToolButton;
            // Gives names such as "m.index.button0", by which toolButtons() finds the buttons and
            // checks their order.
            button->setObjectName(QString("%1.button%2").arg(id()).arg(i));
            buttons.append(button);
        }
        return buttons;
    }

private:
    int m_toolButtons;
};

} // namespace

// Each private slot without a special name is run as a test, and a slot with the suffix _data
// supplies the rows for the test of the same name. The smart pointers below carry the state that
// the helpers work on.
class tst_SideBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readSettings_data();
    void readSettings();
    void saveSettings_data();
    void saveSettings();
    void saveRoundTrip();
    void chooseOtherItem();
    void setCurrentItemKeepsOneOwner_data();
    void setCurrentItemKeepsOneOwner();
    void splitAndClose();
    void closeLastSubWidget_data();
    void closeLastSubWidget();
    void emptySubWidget();
    void toolButtons();
    void comboBoxToolTip_data();
    void comboBoxToolTip();
    void activateItem_data();
    void activateItem();
    void deletesItems();
    void foreignDefaultItemIgnored();
    void emptyViewsShowFirstSortedTitle();
    void givenBackItemsListedSorted();
    void makeAvailableTwiceChangesNothing();
    void readsVisibilityAndWidth_data();
    void readsVisibilityAndWidth();

private:
    // The default shows two of the three items, which leaves Search available for splitting and
    // choosing.
    void makeSideBar(const QStringList &defaultVisible = {"z.contents", "m.index"});
    void restore(const QVariantMap &values, const QString &name = "Help");
    QList<SideBarWidget *> subWidgets() const;
    QStringList shownIds() const;
    static QStringList comboTitles(SideBarWidget *widget);
    static QAction *action(SideBarWidget *widget, const QString &text);
    static bool hasIcon(QAction *action, const char *fileName);
    QString ownershipProblem() const;

    // Declared first and therefore destroyed last, after the settings object whose file lies in
    // this directory.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SideBar> m_sideBar;
    // Plain pointers to items owned by the bar. They dangle once the bar is gone, so the list has
    // to be cleared whenever the bar is reset.
    QList<TestItem *> m_items;
};

void tst_SideBar::initTestCase()
{
    // hasIcon() loads its reference images from this resource, so it is registered before any test
    // runs.
    Q_INIT_RESOURCE(panes);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // Uses a file of its own, so that removing user.ini in init() leaves the plugin manager's
    // settings alone.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("plugins.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
}

void tst_SideBar::init()
{
    // The file has to go before QSettings opens it, or keys written by the previous row would be
    // read as if this row had set them.
    QFile::remove(m_dir.filePath("user.ini"));
    m_settings.reset(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

// Runs after each row, also when a check has failed. saveRoundTrip() calls it directly as well,
// which works because resetting pointers that are already null does nothing.
void tst_SideBar::cleanup()
{
    m_sideBar.reset();
    m_items.clear();
    m_settings.reset();
}

// Creates all items in itemIds order and marks those named in defaultVisible as shown by default.
// The default views therefore follow itemIds, whatever order the argument has, and an id not in
// itemIds is ignored.
void tst_SideBar::makeSideBar(const QStringList &defaultVisible)
{
    QList<SideBarItem *> items;
    QList<SideBarItem *> visible;
    for (int i = 0; i < itemIds.size(); ++i) {
        // Only "m.index" has tool buttons, so switching to or from it changes the number of
        // toolbar actions.
        auto item = new TestItem(itemIds.at(i), itemTitles.at(i), itemIds.at(i) == "m.index" ? 2 : 0);
        m_items.append(item);
        items.append(item);
        if (defaultVisible.contains(item->id()))
            visible.append(item);
    }
    m_sideBar.reset(new SideBar(items, visible));
}

void tst_SideBar::restore(const QVariantMap &values, const QString &name)
{
    // "Help" gives keys such as "Help/Views"; an empty name gives plain "Views" without a leading
    // slash.
    const QString prefix = name.isEmpty() ? QString() : name + '/';
    // An empty map writes nothing, so the bar then meets missing keys, which is a different case
    // from a "Views" key holding an empty list.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_settings->setValue(prefix + it.key(), it.value());
    m_sideBar->readSettings(m_settings.get(), name);
}

// Returns the sub-widgets in splitter order. The list is a snapshot: after a split or a close it
// has to be fetched again.
QList<SideBarWidget *> tst_SideBar::subWidgets() const
{
    QList<SideBarWidget *> result;
    for (int i = 0; i < m_sideBar->count(); ++i) {
        if (auto widget = qobject_cast<SideBarWidget *>(m_sideBar->widget(i)))
            result.append(widget);
    }
    return result;
}

// One entry per sub-widget, in the same order as subWidgets(), so an index found here can be used
// there. A sub-widget without an item adds an empty string.
QStringList tst_SideBar::shownIds() const
{
    QStringList ids;
    for (SideBarWidget *widget : subWidgets())
        ids.append(widget->currentItemId());
    return ids;
}

QStringList tst_SideBar::comboTitles(SideBarWidget *widget)
{
    auto combo = widget->findChild<QComboBox *>();
    QStringList titles;
    for (int i = 0; i < combo->count(); ++i)
        titles.append(combo->itemText(i));
    return titles;
}

// Looks the action up by its text and returns null if there is none. Callers use the result
// directly, so they pass only "Split" or "Close", which the toolbar is expected to have.
QAction *tst_SideBar::action(SideBarWidget *widget, const QString &text)
{
    const QList<QAction *> actions = widget->findChild<QToolBar *>()->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

bool tst_SideBar::hasIcon(QAction *action, const char *fileName)
{
    // QIcon offers no comparison, so both icons are rendered at the same size and their pixels
    // compared.
    return action->icon().pixmap(16).toImage() == QIcon(fileName).pixmap(16).toImage();
}

// Every item is either available or shown by exactly one sub-widget, whose
// layout then holds its widget.
QString tst_SideBar::ownershipProblem() const
{
    // Returns a description of the first problem found, or an empty string. Tests compare the
    // result with QString(), so a failure prints the item and what is wrong with it.
    const QStringList shown = shownIds();
    const QStringList available = m_sideBar->availableItemIds();
    for (TestItem *item : m_items) {
        const int shownCount = shown.count(item->id());
        const int availableCount = available.count(item->id());
        // Shown once and not available gives 1 + 0, available and not shown gives 0 + 1. An item
        // that got lost gives 0, and one both shown and available gives 2.
        if (shownCount + availableCount != 1)
            return QString("%1 shown %2, available %3").arg(item->id()).arg(shownCount).arg(availableCount);
        const QWidget *owner = item->widget()->parentWidget();
        // The count check above has already ensured that a shown item occurs exactly once, so
        // indexOf() finds it and names its only sub-widget.
        if (shownCount && owner != subWidgets().at(shown.indexOf(item->id())))
            return item->id() + " widget is not in its sub-widget";
        // An available item must have no parent and be invisible; otherwise its label would still
        // sit in a sub-widget or float as a window.
        if (availableCount && (owner || item->widget()->isVisible()))
            return item->id() + " widget is still placed";
        // Titles are distinct, so each title must occur as often in the title list as its id does
        // in the id list.
        if (availableCount != m_sideBar->availableItemTitles().count(item->title()))
            return item->id() + " title list out of step";
    }
    return QString();
}

void tst_SideBar::readSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QStringList>("shown");
    // One entry per sub-widget, its combo box titles joined with '|'. A combo box lists the
    // sub-widget's own item plus all available ones.
    QTest::addColumn<QStringList>("combos");
    // One character per sub-widget: '+' if Split is enabled, '-' if not. Split needs an available
    // item.
    QTest::addColumn<QString>("splits");

    QTest::newRow("no-keys-defaults") << "Help" << QVariantMap()
        << QStringList{"z.contents", "m.index"}
        << QStringList{"Contents|Search", "Index|Search"} << "++";
    QTest::newRow("views-in-order") << "Help"
        << QVariantMap{{"Views", QStringList{"a.search", "z.contents"}}}
        << QStringList{"a.search", "z.contents"}
        << QStringList{"Index|Search", "Contents|Index"} << "++";
    // The second mention finds the item already taken, so one sub-widget results, not two and not
    // an empty one.
    QTest::newRow("id-listed-twice") << "Help"
        << QVariantMap{{"Views", QStringList{"m.index", "m.index"}}}
        << QStringList{"m.index"} << QStringList{"Contents|Index|Search"} << "+";
    // A stored empty list does not bring back the defaults: one sub-widget appears with the first
    // title in sorted order, Contents.
    QTest::newRow("empty-list-first-title") << "Help"
        << QVariantMap{{"Views", QStringList()}}
        << QStringList{"z.contents"} << QStringList{"Contents|Index|Search"} << "+";
    // "Contents" is a title and not an id, so no entry matches and the defaults are used.
    QTest::newRow("unknown-ids-defaults") << "Help"
        << QVariantMap{{"Views", QStringList{"nosuch", "Contents"}}}
        << QStringList{"z.contents", "m.index"}
        << QStringList{"Contents|Search", "Index|Search"} << "++";
    // With nothing left available, each combo box holds just its own title and Split is disabled
    // everywhere.
    QTest::newRow("every-item-shown") << "Help"
        << QVariantMap{{"Views", QStringList{"m.index", "a.search", "z.contents"}}}
        << QStringList{"m.index", "a.search", "z.contents"}
        << QStringList{"Index", "Search", "Contents"} << "---";
    QTest::newRow("no-settings-name") << ""
        << QVariantMap{{"Views", QStringList{"a.search"}}}
        << QStringList{"a.search"} << QStringList{"Contents|Index|Search"} << "+";
}

void tst_SideBar::readSettings()
{
    QFETCH(QString, name);
    QFETCH(QVariantMap, values);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, combos);
    QFETCH(QString, splits);

    makeSideBar();
    restore(values, name);

    QCOMPARE(shownIds(), shown);
    QStringList actualCombos;
    QString actualSplits;
    for (SideBarWidget *widget : subWidgets()) {
        actualCombos.append(comboTitles(widget).join('|'));
        actualSplits += action(widget, "Split")->isEnabled() ? '+' : '-';
    }
    QCOMPARE(actualCombos, combos);
    QCOMPARE(actualSplits, splits);
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::saveSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("closeAll");
    QTest::addColumn<QStringList>("views");

    QTest::newRow("shown-views") << "Help" << false << QStringList{"z.contents", "m.index"};
    // With no views left the smallest id is saved, "a.search". That differs from reading an empty
    // list, where the first title decides and gives "z.contents".
    QTest::newRow("nothing-shown-smallest-id") << "Help" << true << QStringList{"a.search"};
    QTest::newRow("no-settings-name") << "" << false << QStringList{"z.contents", "m.index"};
}

void tst_SideBar::saveSettings()
{
    QFETCH(QString, name);
    QFETCH(bool, closeAll);
    QFETCH(QStringList, views);

    makeSideBar();
    restore({}, name);
    if (closeAll)
        m_sideBar->closeAllWidgets();
    m_sideBar->resize(210, 400);
    m_sideBar->saveSettings(m_settings.get(), name);

    const QString prefix = name.isEmpty() ? QString() : name + '/';
    QCOMPARE(m_settings->value(prefix + "Views").toStringList(), views);
    // This bar has no parent and the test never calls show(), yet Visible is expected to be true.
    // saveRoundTrip() covers the false case with a hidden child of a parent.
    QCOMPARE(m_settings->value(prefix + "Visible").toBool(), true);
    QCOMPARE(m_settings->value(prefix + "Width").toInt(), 210);
    QCOMPARE(m_settings->value(prefix + "VerticalPosition").toByteArray(), m_sideBar->saveState());
}

void tst_SideBar::saveRoundTrip()
{
    QWidget parent;
    makeSideBar();
    m_sideBar->setParent(&parent);
    restore({{"Views", QStringList{"a.search", "m.index"}}});
    // Uneven sizes make the splitter state differ from an even split, so the later comparison
    // shows that it was really restored.
    m_sideBar->setSizes({300, 100});
    m_sideBar->hide();
    m_sideBar->saveSettings(m_settings.get(), "Help");
    QCOMPARE(m_settings->value("Help/Visible").toBool(), false);
    const QByteArray state = m_sideBar->saveState();

    m_sideBar->setParent(nullptr);
    // Destroys the bar and the settings object, which writes the keys to disk. The next lines open
    // the file again, so the new bar reads what was saved.
    cleanup();
    m_settings.reset(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    makeSideBar();
    // Shown first, so that being hidden after readSettings() can only come from the stored Visible
    // value.
    m_sideBar->show();
    m_sideBar->readSettings(m_settings.get(), "Help");

    QCOMPARE(shownIds(), (QStringList{"a.search", "m.index"}));
    QVERIFY(m_sideBar->isHidden());
    QCOMPARE(m_sideBar->saveState(), state);
}

void tst_SideBar::chooseOtherItem()
{
    makeSideBar();
    restore({});
    // Created after restore(), so that signals from setting up the views are not counted.
    QSignalSpy changed(m_sideBar.get(), &SideBar::availableItemsChanged);

    auto combo = subWidgets().at(0)->findChild<QComboBox *>();
    // Changing the index on the combo box itself takes the path of a user's choice, unlike
    // setCurrentItem() on the sub-widget.
    combo->setCurrentIndex(combo->findText("Search"));

    QCOMPARE(shownIds(), (QStringList{"a.search", "m.index"}));
    // Search moved in and Contents was given back, so Contents is now offered by both sub-widgets,
    // while Search has left the second one's list.
    QCOMPARE(comboTitles(subWidgets().at(0)), (QStringList{"Contents", "Search"}));
    QCOMPARE(comboTitles(subWidgets().at(1)), (QStringList{"Contents", "Index"}));
    QCOMPARE(m_sideBar->availableItemIds(), QStringList{"z.contents"});
    // The available items change twice, as Search leaves them and Contents returns. Extra signals
    // are tolerated.
    QVERIFY(changed.count() >= 2);
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::setCurrentItemKeepsOneOwner_data()
{
    QTest::addColumn<int>("widget");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("comboText"); // of that sub-widget afterwards

    // An item shown by another sub-widget is not taken from it; the request leaves both
    // sub-widgets and the combo box as they were.
    QTest::newRow("item-shown-elsewhere") << 1 << "z.contents" << QStringList{"z.contents", "m.index"}
                                          << "Index";
    QTest::newRow("own-item-again") << 0 << "z.contents" << QStringList{"z.contents", "m.index"}
                                    << "Contents";
    QTest::newRow("unknown-id") << 0 << "nosuch" << QStringList{"z.contents", "m.index"}
                                << "Contents";
    // The only row that changes anything: Search is available, so it replaces Index in the second
    // sub-widget.
    QTest::newRow("available-item") << 1 << "a.search" << QStringList{"z.contents", "a.search"}
                                    << "Search";
}

void tst_SideBar::setCurrentItemKeepsOneOwner()
{
    QFETCH(int, widget);
    QFETCH(QString, id);
    QFETCH(QStringList, shown);

    QFETCH(QString, comboText);

    makeSideBar();
    restore({});
    SideBarWidget *subWidget = subWidgets().at(widget);
    // A change made by code is no choice of the user's.
    QSignalSpy chosen(subWidget, &SideBarWidget::currentWidgetChanged);
    subWidget->setCurrentItem(id);

    QCOMPARE(shownIds(), shown);
    QCOMPARE(subWidget->findChild<QComboBox *>()->currentText(), comboText);
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::splitAndClose()
{
    makeSideBar();
    // Starts with one sub-widget, leaving Contents and Index available. The first split takes
    // Contents, the first title of the two, and the second split gets Index.
    restore({{"Views", QStringList{"a.search"}}});
    QVERIFY(hasIcon(action(subWidgets().at(0), "Close"), closeLeft));

    action(subWidgets().at(0), "Split")->trigger();
    QCOMPARE(shownIds(), (QStringList{"a.search", "z.contents"}));
    QVERIFY(hasIcon(action(subWidgets().at(0), "Close"), closeTop));
    QVERIFY(hasIcon(action(subWidgets().at(1), "Close"), closeBottom));

    // The new sub-widget goes right below the one that was split.
    action(subWidgets().at(0), "Split")->trigger();
    QCOMPARE(shownIds(), (QStringList{"a.search", "m.index", "z.contents"}));
    QCOMPARE(ownershipProblem(), QString());

    // Kept because subWidgets() no longer lists this sub-widget after it is closed, and its
    // deletion is checked at the end.
    SideBarWidget *first = subWidgets().at(0);
    action(first, "Close")->trigger();
    QCOMPARE(shownIds(), (QStringList{"m.index", "z.contents"}));
    QVERIFY(hasIcon(action(subWidgets().at(0), "Close"), closeTop));
    // Closing the first sub-widget made Search available again, so the combo box of the remaining
    // one offers it.
    QCOMPARE(comboTitles(subWidgets().at(0)), (QStringList{"Index", "Search"}));
    QCOMPARE(ownershipProblem(), QString());

    action(subWidgets().at(1), "Close")->trigger();
    QCOMPARE(shownIds(), QStringList{"m.index"});
    QVERIFY(hasIcon(action(subWidgets().at(0), "Close"), closeLeft));

    QPointer<SideBarWidget> gone = first;
    // Deletion may wait for the event loop, so this processes events until the pointer is cleared.
    QTRY_VERIFY(!gone);
}

void tst_SideBar::closeLastSubWidget_data()
{
    QTest::addColumn<bool>("closeWhenEmpty");
    QTest::newRow("close-when-empty") << true;
    QTest::newRow("keep-open") << false;
}

void tst_SideBar::closeLastSubWidget()
{
    QFETCH(bool, closeWhenEmpty);

    makeSideBar();
    m_sideBar->setCloseWhenEmpty(closeWhenEmpty);
    restore({{"Views", QStringList{"m.index"}}});
    // The bar must be visible first, or the "keep-open" row would find it hidden for another
    // reason.
    m_sideBar->show();
    QSignalSpy closed(m_sideBar.get(), &SideBar::sideBarClosed);

    action(subWidgets().at(0), "Close")->trigger();

    QCOMPARE(closed.count(), closeWhenEmpty ? 1 : 0);
    QCOMPARE(m_sideBar->isHidden(), closeWhenEmpty);
    // In both rows the last sub-widget survives the close and keeps its item, so the bar is never
    // left without a view.
    QCOMPARE(shownIds(), QStringList{"m.index"});
}

void tst_SideBar::emptySubWidget()
{
    makeSideBar();
    restore({{"Views", itemIds}});
    // Index 3 is one past the three existing sub-widgets, so the new one goes to the bottom. All
    // items are taken, so it has nothing to show.
    SideBarWidget *empty = m_sideBar->insertSideBarWidget(3);

    QCOMPARE(empty->currentItemId(), QString());
    QCOMPARE(comboTitles(empty), QStringList());
    QVERIFY(!action(empty, "Split")->isEnabled());
    m_sideBar->saveSettings(m_settings.get(), "Help");
    // The empty sub-widget is left out of the saved views; the list has three ids and no empty
    // entry.
    QCOMPARE(m_settings->value("Help/Views").toStringList(), itemIds);
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::toolButtons()
{
    makeSideBar();
    restore({{"Views", QStringList{"m.index"}}});
    SideBarWidget *widget = subWidgets().at(0);
    auto toolBar = widget->findChild<QToolBar *>();

    QPointer<QToolButton> button0 = widget->findChild<QToolButton *>("m.index.button0");
    QPointer<QToolButton> button1 = widget->findChild<QToolButton *>("m.index.button1");
    QVERIFY(button0 && button1);
    const QList<QAction *> actions = toolBar->actions();
    const int split = actions.indexOf(action(widget, "Split"));
    // The buttons are expected directly before Split, in the order in which createToolButtons()
    // returned them.
    QCOMPARE(toolBar->widgetForAction(actions.at(split - 2)), button0.data());
    QCOMPARE(toolBar->widgetForAction(actions.at(split - 1)), button1.data());

    widget->setCurrentItem("z.contents");
    // No events are processed in between, so the buttons must be deleted within setCurrentItem()
    // itself, not later.
    QVERIFY(!button0 && !button1);
    // Both buttons' actions must leave the toolbar too. The earlier list is a copy, so its size is
    // still the old one.
    QCOMPARE(toolBar->actions().size(), actions.size() - 2);
}

void tst_SideBar::comboBoxToolTip_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("with-command") << "z.contents" << "Activate Contents View";
    QTest::newRow("without-command") << "m.index" << "Index";
}

void tst_SideBar::comboBoxToolTip()
{
    QFETCH(QString, view);
    QFETCH(QString, toolTip);

    QAction activate;
    Command *cmd = ActionManager::registerAction(&activate, "Test.Sidebar.Contents");
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+Shift+1"));
    makeSideBar();
    // Maps only Contents to a command; Index has none, so its tool tip is expected to be the bare
    // title.
    m_sideBar->setShortcutMap({{"z.contents", cmd}});
    restore({{"Views", QStringList{view}}});

    auto combo = subWidgets().at(0)->findChild<QComboBox *>();
    // The event is sent straight to the combo box, so the test needs no mouse movement and no tool
    // tip delay.
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), combo->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(combo, &event);
    const QString expected = view == "z.contents" ? cmd->stringWithAppendedShortcut(toolTip) : toolTip;
    // Has to come before the checks: a failing QCOMPARE returns at once and would leave the
    // manager with an action that lives on this stack. The expected text is computed earlier,
    // while the command is still registered.
    ActionManager::unregisterAction(&activate, "Test.Sidebar.Contents");

    QCOMPARE(combo->toolTip(), expected);
    // Ensures that the expected text itself contains the shortcut; otherwise the comparison would
    // also pass with a text that lacks it.
    if (view == "z.contents")
        QVERIFY(expected.contains(QKeySequence("Ctrl+Shift+1").toString(QKeySequence::NativeText)));
}

void tst_SideBar::activateItem_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QStringList>("combos");

    QTest::newRow("shown-by-second") << "m.index" << QStringList{"z.contents", "m.index"} << true
                                     << QStringList{"Contents|Search", "Index|Search"};
    // An item not shown yet goes into the first sub-widget in place of Contents, which then
    // becomes available to both.
    QTest::newRow("not-shown") << "a.search" << QStringList{"a.search", "m.index"} << true
                               << QStringList{"Contents|Search", "Contents|Index"};
    QTest::newRow("unknown") << "nosuch" << QStringList{"z.contents", "m.index"} << false
                             << QStringList{"Contents|Search", "Index|Search"};
}

void tst_SideBar::activateItem()
{
    QFETCH(QString, id);
    QFETCH(QStringList, shown);
    QFETCH(bool, focused);
    QFETCH(QStringList, combos);

    makeSideBar();
    restore({});
    m_sideBar->show();
    // A widget gets keyboard focus only in an active window, so the test waits for activation
    // before it activates an item.
    QApplication::setActiveWindow(m_sideBar.get());
    QVERIFY(QTest::qWaitForWindowActive(m_sideBar.get()));

    // The unknown id must be reported by this soft assert. QtTest fails the row if the announced
    // message does not arrive.
    if (!focused)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"d->itemMap.contains\\(id\\)\""));
    m_sideBar->activateItem(id);

    QCOMPARE(shownIds(), shown);
    if (focused)
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), id);
    QStringList actualCombos;
    for (SideBarWidget *widget : subWidgets())
        actualCombos.append(comboTitles(widget).join('|'));
    QCOMPARE(actualCombos, combos);
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::deletesItems()
{
    makeSideBar();
    restore({{"Views", QStringList{"m.index"}}});
    // Filled while the items are alive. It covers one shown item and two available ones, whose
    // labels have no parent that could delete them.
    QList<QPointer<QObject>> objects;
    for (TestItem *item : m_items)
        objects << QPointer<QObject>(item) << QPointer<QObject>(item->widget());

    m_sideBar.reset();
    m_items.clear();

    for (const QPointer<QObject> &object : objects)
        QVERIFY(!object);
}

void tst_SideBar::foreignDefaultItemIgnored()
{
    // Lives on the stack and is missing from the item list, so the bar must neither show it nor
    // take ownership of it.
    TestItem foreign("b.foreign", "Bookmarks", 0);
    QList<SideBarItem *> items;
    for (int i = 0; i < itemIds.size(); ++i) {
        m_items.append(new TestItem(itemIds.at(i), itemTitles.at(i), 0));
        items.append(m_items.last());
    }
    // The foreign item comes first among the defaults, so skipping it must not stop the valid one
    // after it, "a.search", from being shown.
    m_sideBar.reset(new SideBar(items, {&foreign, m_items.at(2)}));
    restore({});

    QCOMPARE(shownIds(), QStringList{"a.search"});
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::emptyViewsShowFirstSortedTitle()
{
    // Item order differs from title order.
    QList<SideBarItem *> items;
    // Creates Search, Index, Contents in that order. The bar must still pick "z.contents", so the
    // choice rests on sorted titles and not on the first item given.
    for (int i : {2, 1, 0}) {
        m_items.append(new TestItem(itemIds.at(i), itemTitles.at(i), 0));
        items.append(m_items.last());
    }
    m_sideBar.reset(new SideBar(items, {}));
    restore({{"Views", QStringList()}});

    QCOMPARE(shownIds(), QStringList{"z.contents"});
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::givenBackItemsListedSorted()
{
    makeSideBar();
    restore({{"Views", QStringList{"m.index", "z.contents"}}});
    QCOMPARE(m_sideBar->availableItemTitles(), QStringList{"Search"});

    // Starting from "a.search" alone, closing from top to bottom gives back "m.index" and then
    // "z.contents", each added at the end of the id list.
    m_sideBar->closeAllWidgets();
    // Ids in the order they came back, titles sorted.
    QCOMPARE(m_sideBar->availableItemIds(), (QStringList{"a.search", "m.index", "z.contents"}));
    QCOMPARE(m_sideBar->availableItemTitles(), (QStringList{"Contents", "Index", "Search"}));
}

void tst_SideBar::makeAvailableTwiceChangesNothing()
{
    makeSideBar();
    restore({{"Views", QStringList{"m.index"}}});
    QSignalSpy changed(m_sideBar.get(), &SideBar::availableItemsChanged);
    TestItem foreign("b.foreign", "Bookmarks", 0);

    // Contents is already available, the second item is unknown to the bar and the third is null.
    // None of them may change the lists or send the signal.
    m_sideBar->makeItemAvailable(m_items.at(0));
    m_sideBar->makeItemAvailable(&foreign);
    m_sideBar->makeItemAvailable(nullptr);

    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_sideBar->availableItemIds(), (QStringList{"z.contents", "a.search"}));
    QCOMPARE(m_sideBar->availableItemTitles(), (QStringList{"Contents", "Search"}));
    QCOMPARE(ownershipProblem(), QString());
}

void tst_SideBar::readsVisibilityAndWidth_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("width");

    // Without a Width key the bar keeps the width of 200 that the test sets before reading.
    QTest::newRow("no-keys") << QVariantMap() << false << 200;
    QTest::newRow("hidden-narrow") << QVariantMap{{"Visible", false}, {"Width", 120}} << true << 120;
    QTest::newRow("visible-wide") << QVariantMap{{"Visible", true}, {"Width", 333}} << false << 333;
}

void tst_SideBar::readsVisibilityAndWidth()
{
    QFETCH(QVariantMap, values);
    QFETCH(bool, hidden);
    QFETCH(int, width);

    // Never shown itself. As a child the bar counts as hidden only if it was hidden explicitly,
    // which lets isHidden() reveal the stored value.
    QWidget parent;
    makeSideBar();
    m_sideBar->setParent(&parent);
    m_sideBar->resize(200, 400);
    restore(values);
    // Hidden state and size are taken before the bar is detached, because setParent() hides the
    // widget.
    const bool isHidden = m_sideBar->isHidden();
    const QSize size = m_sideBar->size();
    // Detached before the checks: a failing one returns early, and the parent would then delete a
    // bar that m_sideBar still owns.
    m_sideBar->setParent(nullptr);

    QCOMPARE(isHidden, hidden);
    // The height has to stay at 400, since only the width is stored.
    QCOMPARE(size, QSize(width, 400));
}

// Creates the QApplication that the widgets need and runs the tests. The moc file is included
// below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_SideBar)

#include "tst_sidebar.moc"
