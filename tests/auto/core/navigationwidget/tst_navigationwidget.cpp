/*
 * Drives a navigation pane through settings files, mode switches, button clicks and activation,
 * and compares what it then shows, stores and logs. init() builds a mode fixture, a toggle action,
 * a pane and six logging factories afresh for a test, and setUpPane() turns ini text into a
 * restored pane. Results are read back through shownViews() and positions(), which walk the pane's
 * entries from top to bottom. The factories write saves and restores into one shared list, which
 * setUpPane() empties last, so that a test sees just the entries it causes itself. cleanup() tears
 * the objects down in a fixed order and checks that no pane instance and no current place holder
 * remain.
 */
#include "../rightpane/modefixture.h"

#include <core/actionmanager/command.h>
#include <core/inavigationwidgetfactory.h>
#include <core/navigationsubwidget.h>
#include <core/navigationwidget.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::NavigationSubWidget;

namespace {

// The tests expect the left icon on a sub-widget that is alone, the top icon on the first of
// several and the bottom icon on those below it.
const char closeBottom[] = ":/core/images/splitbutton_closebottom.png";
const char closeLeft[] = ":/core/images/splitbutton_closeleft.png";
const char closeTop[] = ":/core/images/splitbutton_closetop.png";

// Room for two sub-widgets of 512 and 256 pixels and the handle between them;
// a splitter that is not shown scales its sizes to its height.
const int paneHeight = 769;

// Makes line edits named after the factory's id and logs what the pane asks
// of it, so the order of saves and restores can be checked.
class TestFactory : public INavigationWidgetFactory
{
public:
    // The log is borrowed, not owned: it has to outlive the factory, which appends to it on a save
    // or restore.
    TestFactory(const QString &displayName, Id id, int priority, QStringList *log,
                const QKeySequence &keys = QKeySequence(), int toolButtons = 0)
        : m_log(log)
        , m_toolButtons(toolButtons)
    {
        setDisplayName(displayName);
        setId(id);
        setPriority(priority);
        setActivationSequence(keys);
    }

    // Makes a new line edit on each call, so two sub-widgets showing the same view never share a
    // widget. The object name carries the id, which log() uses to recognise the widget later.
    // Neither the line edit nor the buttons get a parent here; whoever receives the view has to
    // adopt them.
    NavigationView createWidget() override
    {
        NavigationView view;
        view.widget = new QLineEdit(id().toString());
        view.widget->setObjectName(id().toString());
        for (int i = 0; i < m_toolButtons; ++i) {
            auto button = new QToolButton;
            // Yields "Projects.button0" and "Projects.button1" for two buttons. They get no tool
            // tip, so button() does not mistake them for "Split" or "Close", and switchView()
            // lists them by object name.
            button->setObjectName(QString("%1.button%2").arg(id().toString()).arg(i));
            view.toolButtons.append(button);
        }
        return view;
    }

    // Saving and restoring touch no settings; they leave just a trace of the call, its position
    // and whether the right widget was passed.
    void saveSettings(int position, QWidget *widget) override { log("save", position, widget); }
    void restoreSettings(int position, QWidget *widget) override { log("restore", position, widget); }

private:
    // Appends entries such as "save Outline 1". A widget made by another factory adds "
    // wrong-widget", which makes the exact list comparison in the test fail. The widget must not
    // be null, since its name is read.
    void log(const char *what, int position, QWidget *widget)
    {
        QString entry = QString("%1 %2 %3").arg(QLatin1String(what), id().toString()).arg(position);
        if (widget->objectName() != id().toString())
            entry += " wrong-widget";
        m_log->append(entry);
    }

    QStringList *m_log;
    int m_toolButtons;
};

} // namespace

class tst_NavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoreSettings_data();
    void restoreSettings();
    void restoreSplitterState();
    void unknownViewDropsSplitterState_data();
    void unknownViewDropsSplitterState();
    void fallbackViewIsProjects_data();
    void fallbackViewIsProjects();
    void restoreAppliesWidthToCurrentHolder();
    void insertAtTopMovesCloseIcons();
    void saveSettingsRoundTrip();
    void noFactories();
    void factoriesSortedByPriority();
    void activationCommands();
    void comboBoxToolTip_data();
    void comboBoxToolTip();
    void switchView();
    void splitSubWidget();
    void closeSubWidget();
    void closeLastSubWidgetHidesPane();
    void closeSubWidgets();
    void activateSubWidget();
    void activateRaisesWindow_data();
    void activateRaisesWindow();
    void followsModeBeforeSwitch();
    void hiddenPaneKeepsToggleUnchecked();

private:
    void setUpPane(const QByteArray &ini = QByteArray());
    // Null until setUpPane() or the test itself has created the settings object; cleanup() resets
    // it.
    QSettings *settings() const { return m_settings.get(); }
    QStringList shownViews() const;
    QList<int> positions() const;
    NavigationSubWidget *subWidget(int index) const;
    static QToolButton *button(NavigationSubWidget *subWidget, const QString &toolTip);
    static bool hasIcon(QToolButton *button, const char *fileName);

    // Lives as long as the test object, not just for one test, which is why init() has to remove
    // the ini files.
    QTemporaryDir m_dir;
    std::unique_ptr<ModeFixture> m_modes;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QAction> m_toggle;
    std::unique_ptr<NavigationWidget> m_pane;
    // Owned by the fixture and deleted in cleanup(). A test that deletes a factory itself must
    // take it out of this list first.
    QList<TestFactory *> m_factories;
    // The factories keep a pointer to this list, so tests may clear it but not replace it with
    // another object.
    QStringList m_log;
};

void tst_NavigationWidget::initTestCase()
{
    // Registers the resource collection before the first test runs; Qt asks for this explicit call
    // when resources are linked in from a static library.
    Q_INIT_RESOURCE(panes);
    QVERIFY(m_dir.isValid());
}

void tst_NavigationWidget::init()
{
    // Files of the previous test would otherwise leak in: restoreSplitterState() adds keys to
    // navigation.ini through QSettings, which keeps the keys already there. The removal comes
    // before the fixture is given user.ini.
    QFile::remove(m_dir.filePath("user.ini"));
    QFile::remove(m_dir.filePath("navigation.ini"));
    m_modes.reset(new ModeFixture(m_dir.filePath("user.ini")));
    m_toggle.reset(new QAction("Show Sidebar"));
    m_toggle->setCheckable(true);
    // The pane receives a plain pointer to the toggle, which stays owned here and so has to be
    // destroyed after the pane.
    m_pane.reset(new NavigationWidget(m_toggle.get()));
    m_log.clear();
    // Registration order differs from priority order on purpose; "Bookmarks"
    // shares its priority with "File System" and comes after it.
    m_factories = {
        new TestFactory("Outline", "Outline", 600, &m_log),
        new TestFactory("File System", "File System", 400, &m_log, QKeySequence("Alt+Y")),
        new TestFactory("Projects", "Projects", 100, &m_log, QKeySequence("Alt+X"), 2),
        new TestFactory("Bookmarks", "Bookmarks", 400, &m_log),
        new TestFactory("Open Documents", "Open Documents", 200, &m_log, QKeySequence("Alt+O")),
        new TestFactory("Type Hierarchy", "CppEditor.TypeHierarchy", 700, &m_log),
    };
}

// The pane goes first, because it was given the toggle, the factories and the settings, and none
// of these should vanish before it. The two checks at the end then blame the test that left a pane
// or place holder registered, not the one after it.
void tst_NavigationWidget::cleanup()
{
    m_pane.reset();
    m_settings.reset();
    m_modes.reset();
    qDeleteAll(m_factories);
    m_factories.clear();
    m_toggle.reset();
    QCOMPARE(NavigationWidget::instance(), nullptr);
    QCOMPARE(NavigationWidgetPlaceHolder::current(), nullptr);
}

// Takes the settings as the text of an ini file, so that tests can describe old or damaged layouts
// literally; the default empty text stands for a first start. It overwrites navigation.ini, hence
// tests that prepare this file themselves read it back and pass its content in.
void tst_NavigationWidget::setUpPane(const QByteArray &ini)
{
    const QString fileName = m_dir.filePath("navigation.ini");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Closing flushes the text to disk before QSettings opens the same file.
    file.close();
    m_settings.reset(new QSettings(fileName, QSettings::IniFormat));
    // The order matters: the height has to be set before the restore, as sizes are scaled to it,
    // and the factories have to be known before the listed views can be looked up among them.
    m_pane->resize(240, paneHeight);
    m_pane->setFactories(QList<INavigationWidgetFactory *>(m_factories.begin(), m_factories.end()));
    m_pane->restoreSettings(settings());
    // Drops the entries that the initial restore caused, so later comparisons start from an empty
    // log.
    m_log.clear();
}

// Lists factory ids, not display names, from top to bottom. Entries that are no sub-widget or have
// no factory are skipped, so the list can be shorter than the pane's count.
QStringList tst_NavigationWidget::shownViews() const
{
    QStringList views;
    for (int i = 0; i < m_pane->count(); ++i) {
        auto sub = subWidget(i);
        if (sub && sub->factory())
            views.append(sub->factory()->id().toString());
    }
    return views;
}

// Reads the number each sub-widget holds for itself, which can differ from its index: closing the
// middle one of three leaves {0, 2}. Expects every entry of the pane to be a sub-widget.
QList<int> tst_NavigationWidget::positions() const
{
    QList<int> result;
    for (int i = 0; i < m_pane->count(); ++i)
        result.append(subWidget(i)->position());
    return result;
}

// Returns null when the entry is of another class, since qobject_cast checks the type.
NavigationSubWidget *tst_NavigationWidget::subWidget(int index) const
{
    return qobject_cast<NavigationSubWidget *>(m_pane->widget(index));
}

// Searches all descendants by exact tool tip and returns the first match, or null if there is
// none.
QToolButton *tst_NavigationWidget::button(NavigationSubWidget *subWidget, const QString &toolTip)
{
    const QList<QToolButton *> buttons = subWidget->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

bool tst_NavigationWidget::hasIcon(QToolButton *button, const char *fileName)
{
    // Compares rendered 16 by 16 pixels, as an icon does not tell which file it came from. The
    // null check keeps a missing resource from matching a button without an icon, where two null
    // images would compare equal.
    const QImage expected = QIcon(QLatin1String(fileName)).pixmap(16, 16).toImage();
    return !expected.isNull() && button->icon().pixmap(16, 16).toImage() == expected;
}

// Rows with one view leave the sizes empty, because restoreSettings() compares sizes just for two
// or more views.
void tst_NavigationWidget::restoreSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("width");

    QTest::newRow("first-start")
        << QByteArray()
        << QStringList{"Projects", "Open Documents"} << QList<int>{512, 256} << true << 240;
    // Without a Version key the settings count as version 1, and "Open Documents" is added below
    // the listed view. The version 2 rows with one known view stay at one.
    QTest::newRow("version-1")
        << QByteArray("[Navigation]\nViews=Outline\nVisible=false\nWidth=320\n")
        << QStringList{"Outline", "Open Documents"} << QList<int>{512, 256} << false << 320;
    // The splitter has one entry only and ignores the size of the other.
    QTest::newRow("version-2-unknown-id")
        << QByteArray("[Navigation]\nVersion=2\nViews=Outline, Nowhere\n")
        << QStringList{"Outline"} << QList<int>() << true << 240;
    // When no listed id is known the pane must not stay empty; it falls back to "Projects".
    QTest::newRow("no-known-view")
        << QByteArray("[Navigation]\nVersion=2\nViews=Nowhere\n")
        << QStringList{"Projects"} << QList<int>() << true << 240;
    // A stored width of 10 is raised to 40, and the next row shows that 40 itself passes
    // unchanged, so the limit is inclusive.
    QTest::newRow("narrow")
        << QByteArray("[Navigation]\nVersion=2\nViews=Projects\nWidth=10\n")
        << QStringList{"Projects"} << QList<int>() << true << 40;
    QTest::newRow("width-40-kept")
        << QByteArray("[Navigation]\nVersion=2\nViews=Projects\nWidth=40\n")
        << QStringList{"Projects"} << QList<int>() << true << 40;
}

void tst_NavigationWidget::restoreSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, views);
    QFETCH(QList<int>, sizes);
    QFETCH(bool, shown);
    QFETCH(int, width);

    setUpPane(ini);
    QCOMPARE(shownViews(), views);
    // After a restore the positions have to run from 0 without gaps, so two views give {0, 1}.
    QList<int> expectedPositions;
    for (int i = 0; i < views.size(); ++i)
        expectedPositions.append(i);
    QCOMPARE(positions(), expectedPositions);
    if (views.size() > 1)
        QCOMPARE(m_pane->sizes(), sizes);
    QCOMPARE(m_pane->isShown(), shown);
    QCOMPARE(m_pane->storedWidth(), width);
    // The restore itself has to mark the settings as version 2, even when the file had no such
    // key. Otherwise the next start would treat them as version 1 and add "Open Documents" again
    // after the user had closed it.
    QCOMPARE(settings()->value("Navigation/Version"), QVariant(2));
}

// Version 1 settings that already list "Open Documents" keep their layout.
void tst_NavigationWidget::restoreSplitterState()
{
    // Produces a genuine saved state from a separate splitter of the same height. Two labels
    // suffice, because the state describes sizes and not the views behind them.
    MiniSplitter layout(Qt::Vertical);
    layout.addWidget(new QLabel("a"));
    layout.addWidget(new QLabel("b"));
    layout.resize(240, paneHeight);
    layout.setSizes({300, 468});
    // Makes sure the source layout took the numbers unscaled; if it did not, the comparison with
    // the pane further down would prove nothing.
    QCOMPARE(layout.sizes(), (QList<int>{300, 468}));
    {
        // The inner scope matters: destroying the QSettings object writes the values to disk
        // before the file is read back. No Version key is written, which makes this a version 1
        // file.
        QSettings written(m_dir.filePath("navigation.ini"), QSettings::IniFormat);
        written.setValue("Navigation/Views", QStringList{"Open Documents", "Projects"});
        written.setValue("Navigation/VerticalPosition", layout.saveState());
    }
    QFile file(m_dir.filePath("navigation.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // readAll() finishes before setUpPane() truncates and rewrites this same file.
    setUpPane(file.readAll());

    QCOMPARE(shownViews(), (QStringList{"Open Documents", "Projects"}));
    QCOMPARE(m_pane->sizes(), (QList<int>{300, 468}));
    QCOMPARE(settings()->value("Navigation/Version"), QVariant(2));
}

void tst_NavigationWidget::unknownViewDropsSplitterState_data()
{
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<bool>("stateApplied");

    // The control row: with the same saved state and two known views the layout is applied, so the
    // second row can fail for the unknown name alone.
    QTest::newRow("all-known") << QStringList{"Outline", "Projects"} << true;
    QTest::newRow("unknown-between") << QStringList{"Outline", "Nowhere", "Projects"} << false;
}

// A saved layout belongs to the list of views it was saved with.
void tst_NavigationWidget::unknownViewDropsSplitterState()
{
    QFETCH(QStringList, views);
    QFETCH(bool, stateApplied);

    MiniSplitter layout(Qt::Vertical);
    layout.addWidget(new QLabel("a"));
    layout.addWidget(new QLabel("b"));
    layout.resize(240, paneHeight);
    layout.setSizes({300, 468});
    {
        QSettings written(m_dir.filePath("navigation.ini"), QSettings::IniFormat);
        written.setValue("Navigation/Version", 2);
        written.setValue("Navigation/Views", views);
        // The state describes two entries in both rows, while the second row lists three names.
        // Two sub-widgets are left there too, so a matching count alone must not be enough to
        // apply the state.
        written.setValue("Navigation/VerticalPosition", layout.saveState());
    }
    QFile file(m_dir.filePath("navigation.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    setUpPane(file.readAll());

    QCOMPARE(shownViews(), (QStringList{"Outline", "Projects"}));
    const QList<int> sizes = m_pane->sizes();
    if (stateApplied) {
        QCOMPARE(sizes, (QList<int>{300, 468}));
    } else {
        // 512 for each listed view but the last; the two shown ones split evenly.
        QCOMPARE(sizes.size(), 2);
        // For three names the default sizes are 512, 512 and 256. The two sub-widgets take the
        // first two, which shrink to 384 each in the 768 pixels available.
        QCOMPARE(sizes.at(0), sizes.at(1));
    }
}

void tst_NavigationWidget::fallbackViewIsProjects_data()
{
    QTest::addColumn<int>("projectsPriority"); // -1: no "Projects" factory
    QTest::addColumn<QString>("view");

    QTest::newRow("projects-first") << 100 << "Projects";
    // Priority 650 puts "Projects" behind "Outline" with 600, so a fallback that merely took the
    // first factory would show "Open Documents" and fail here. That first factory, with priority
    // 200, is what the last row expects once "Projects" is gone.
    QTest::newRow("projects-not-first") << 650 << "Projects";
    QTest::newRow("no-projects") << -1 << "Open Documents";
}

void tst_NavigationWidget::fallbackViewIsProjects()
{
    QFETCH(int, projectsPriority);
    QFETCH(QString, view);

    // Changes the factories before setUpPane() hands them to the pane. The factory leaves the list
    // before it is deleted, so cleanup() does not delete it twice, and the loop must end right
    // after the removal, which invalidates its iterators.
    for (TestFactory *factory : qAsConst(m_factories)) {
        if (factory->id() != "Projects")
            continue;
        if (projectsPriority < 0) {
            m_factories.removeOne(factory);
            delete factory;
        } else {
            factory->setPriority(projectsPriority);
        }
        break;
    }
    setUpPane("[Navigation]\nVersion=2\nViews=Nowhere\n");
    QCOMPARE(shownViews(), QStringList{view});
}

void tst_NavigationWidget::restoreAppliesWidthToCurrentHolder()
{
    MiniSplitter *editSplitter = ModeFixture::editingPage();
    IMode *edit = m_modes->addMode("Test.Edit", 90, editSplitter);
    auto editHolder = new NavigationWidgetPlaceHolder(edit);
    editSplitter->insertWidget(0, editHolder);
    // With a stretch factor of 0 the place holder keeps its width when the window grows, and the
    // rest of the page takes the extra space.
    editSplitter->setStretchFactor(0, 0);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));

    // Shown on its own and resized to 123, the pane still reports a stored width of 0. Early
    // layout passes therefore cannot pass for a width the user chose.
    m_pane->show();
    m_pane->resize(123, paneHeight);
    // Before the restore the width is not tracked.
    QCOMPARE(m_pane->storedWidth(), 0);
    m_pane->hide();

    // The mode is switched before the settings are read, so the restore has to push the width of
    // 310 into a place holder that is already current.
    m_modes->activate("Test.Edit");
    QCOMPARE(NavigationWidgetPlaceHolder::current(), editHolder);
    setUpPane("[Navigation]\nVersion=2\nViews=Projects\nWidth=310\n");
    // Layout changes may arrive through the event loop, so the comparison is retried until it
    // matches or times out.
    QTRY_COMPARE(editSplitter->sizes().at(0), 310);
    QCOMPARE(m_pane->storedWidth(), 310);
}

void tst_NavigationWidget::insertAtTopMovesCloseIcons()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Outline\n");
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeLeft));

    // The new sub-widget takes index 0, so the old one has to move to position 1 and trade its
    // left icon for the bottom one.
    m_pane->insertSubWidget(0, m_pane->factoryRow("Projects"));
    QCOMPARE(shownViews(), (QStringList{"Projects", "Outline"}));
    QCOMPARE(positions(), (QList<int>{0, 1}));
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeTop));
    QVERIFY(hasIcon(button(subWidget(1), "Close"), closeBottom));
}

void tst_NavigationWidget::saveSettingsRoundTrip()
{
    setUpPane("[Navigation]\nVersion=2\nViews=File System, Outline\nWidth=300\n");
    m_pane->setSizes({150, 618});
    m_pane->setShown(false);
    // Removed on purpose to show that saveSettings() does not write the key; it is put back by
    // hand below. Without it the second restore would count as version 1 and add "Open Documents".
    settings()->remove("Navigation/Version");

    m_pane->saveSettings(settings());
    QCOMPARE(m_log, (QStringList{"save File System 0", "save Outline 1"}));
    QCOMPARE(settings()->value("Navigation/Views").toStringList(),
             (QStringList{"File System", "Outline"}));
    QCOMPARE(settings()->value("Navigation/Visible"), QVariant(false));
    QCOMPARE(settings()->value("Navigation/Width"), QVariant(300));
    QVERIFY(!settings()->contains("Navigation/Version"));

    settings()->setValue("Navigation/Version", 2);
    settings()->sync();
    // The old pane is destroyed first. A single reset() with the new object would construct the
    // second pane while the first still exists, and instance() has room for one.
    m_pane.reset();
    m_pane.reset(new NavigationWidget(m_toggle.get()));
    m_pane->resize(240, paneHeight);
    m_pane->setFactories(QList<INavigationWidgetFactory *>(m_factories.begin(), m_factories.end()));
    m_pane->restoreSettings(settings());
    QCOMPARE(shownViews(), (QStringList{"File System", "Outline"}));
    QCOMPARE(m_pane->sizes(), (QList<int>{150, 618}));
    QVERIFY(!m_pane->isShown());
    QCOMPARE(m_pane->storedWidth(), 300);
}

void tst_NavigationWidget::noFactories()
{
    // Goes round setUpPane(), which would hand over the six factories. With none the pane stays
    // hidden and empty, and the toggle is both invisible and disabled.
    m_settings.reset(new QSettings(m_dir.filePath("navigation.ini"), QSettings::IniFormat));
    m_pane->setFactories({});
    m_pane->restoreSettings(settings());
    QVERIFY(!m_pane->isShown());
    QCOMPARE(m_pane->count(), 0);
    QVERIFY(!m_toggle->isVisible());
    QVERIFY(!m_toggle->isEnabled());
    QCOMPARE(m_pane->activateSubWidget("Projects"), nullptr);
}

void tst_NavigationWidget::factoriesSortedByPriority()
{
    setUpPane();
    // Follows the priorities 100, 200, 400, 400, 600 and 700. "File System" and "Bookmarks" share
    // 400 and keep their order of registration, so the sort has to be stable.
    const QStringList expected{"Projects", "Open Documents", "File System", "Bookmarks",
                               "Outline", "Type Hierarchy"};
    QAbstractItemModel *model = m_pane->factoryModel();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.append(model->index(row, 0).data().toString());
        // The id role and the object role have to describe the same factory in a row, or looking
        // up a row by id would open another view.
        QCOMPARE(model->index(row, 0).data(NavigationWidget::FactoryIdRole).value<Id>(),
                 m_pane->factoryModel()->index(row, 0).data(NavigationWidget::FactoryObjectRole)
                     .value<INavigationWidgetFactory *>()->id());
    }
    QCOMPARE(rows, expected);
    QCOMPARE(m_pane->factoryRow("CppEditor.TypeHierarchy"), 5);
    QCOMPARE(m_pane->factoryRow("Nowhere"), -1);

    // Every sub-widget offers all views, also the ones shown elsewhere.
    auto combo = subWidget(1)->findChild<QComboBox *>();
    QStringList comboItems;
    for (int i = 0; i < combo->count(); ++i)
        comboItems.append(combo->itemText(i));
    QCOMPARE(comboItems, expected);

    QMenu *menu = button(subWidget(1), "Split")->menu();
    // The menu is filled when it is about to show. Emitting the signal twice proves that the
    // entries are replaced and do not pile up.
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    QStringList menuItems;
    for (QAction *action : menu->actions())
        menuItems.append(action->text());
    QCOMPARE(menuItems, expected);
}

void tst_NavigationWidget::activationCommands()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Outline\n");
    Command *cmd = ActionManager::command("Vortane.Sidebar.File System");
    QVERIFY(cmd);
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence("Alt+Y"));
    QCOMPARE(m_pane->commandMap().value("File System"), cmd);
    QCOMPARE(m_pane->commandMap().size(), m_factories.size());
    // The command id is built from the factory's id and not from its display name, "Type
    // Hierarchy".
    QVERIFY(ActionManager::command("Vortane.Sidebar.CppEditor.TypeHierarchy"));

    // The command has to react to the pane's own context; with the global context alone it must
    // stay inactive.
    ActionManager::setContext(Context("Global Context"));
    QVERIFY(!cmd->isActive());
    ActionManager::setContext(Context("Core.NavigationPane"));
    QVERIFY(cmd->isActive());
    QCOMPARE(cmd->action()->text(), QString("Activate File System View"));
    // Hidden first, so that triggering the command has to show the pane as well as switch
    // "Outline" to "File System".
    m_pane->setShown(false);
    cmd->action()->trigger();
    QCOMPARE(shownViews(), QStringList{"File System"});
    QVERIFY(m_pane->isShown());
}

void tst_NavigationWidget::comboBoxToolTip_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("withShortcut");

    QTest::newRow("projects") << "Projects" << true;
    // This view has no key sequence, so the plain display name is expected, and its id differs
    // from that name, so a tool tip built from the id would be noticed.
    QTest::newRow("name-is-not-id") << "CppEditor.TypeHierarchy" << false;
}

void tst_NavigationWidget::comboBoxToolTip()
{
    QFETCH(QString, view);
    QFETCH(bool, withShortcut);

    setUpPane(QString("[Navigation]\nVersion=2\nViews=%1\n").arg(view).toUtf8());
    auto combo = subWidget(0)->findChild<QComboBox *>();
    // Sends the event straight to the combo box instead of hovering with the mouse. sendEvent()
    // returns after the handler has run, so the tool tip can be read at once.
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), combo->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(combo, &event);

    const QString text = combo->currentText();
    if (withShortcut) {
        Command *cmd = ActionManager::command(Id::fromString(view).withPrefix("Vortane.Sidebar."));
        QCOMPARE(combo->toolTip(), cmd->stringWithAppendedShortcut("Activate Projects View"));
        QVERIFY(combo->toolTip().contains(QKeySequence("Alt+X").toString(QKeySequence::NativeText)));
    } else {
        QCOMPARE(combo->toolTip(), QString("Type Hierarchy"));
    }
}

void tst_NavigationWidget::switchView()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Outline\n");
    NavigationSubWidget *sub = subWidget(0);
    // The guarded pointer turns null when the old view is deleted. No event loop runs in between,
    // so the check below demands deletion within the switch itself.
    QPointer<QWidget> oldView = sub->widget();

    sub->setFactoryRow(m_pane->factoryRow("Projects"));
    // The old view is saved before the new one is restored, both at position 0. The other order
    // could let the new view read settings that are out of date.
    QCOMPARE(m_log, (QStringList{"save Outline 0", "restore Projects 0"}));
    QVERIFY(!oldView);
    QCOMPARE(sub->widget()->objectName(), QString("Projects"));
    QCOMPARE(sub->widget()->parentWidget(), sub);

    // The view's buttons sit between the combo box and split and close.
    auto toolBarLayout = sub->findChild<QComboBox *>()->parentWidget()->layout();
    QStringList order;
    for (int i = 0; i < toolBarLayout->count(); ++i) {
        QWidget *w = toolBarLayout->itemAt(i)->widget();
        // Names the combo box by type and a button by its tool tip, or by its object name if it
        // has none, which gives "Projects.button0" for a view's own button.
        order.append(qobject_cast<QComboBox *>(w) ? QString("combo")
                     : w->toolTip().isEmpty() ? w->objectName() : w->toolTip());
    }
    QCOMPARE(order, (QStringList{"combo", "Projects.button0", "Projects.button1", "Split", "Close"}));

    m_log.clear();
    sub->setFactoryRow(m_pane->factoryRow("Outline"));
    QCOMPARE(m_log, (QStringList{"save Projects 0", "restore Outline 0"}));
    // Only "Split" and "Close" are left: the two buttons of "Projects" have to go together with
    // their view.
    QCOMPARE(sub->findChildren<QToolButton *>().size(), 2);
}

void tst_NavigationWidget::splitSubWidget()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Projects, Outline, File System\n");
    QMenu *menu = button(subWidget(0), "Split")->menu();
    // The actions exist once the menu has been about to show. They follow the factory rows, so
    // factoryRow() can serve as index; "Bookmarks" is row 3.
    emit menu->aboutToShow();
    menu->actions().at(m_pane->factoryRow("Bookmarks"))->trigger();

    QCOMPARE(shownViews(), (QStringList{"Projects", "Bookmarks", "Outline", "File System"}));
    // The new sub-widget goes directly below the one that was split, and "Outline" and "File
    // System" move from 1 and 2 to 2 and 3.
    QCOMPARE(positions(), (QList<int>{0, 1, 2, 3}));
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeTop));
    for (int i = 1; i < 4; ++i)
        QVERIFY(hasIcon(button(subWidget(i), "Close"), closeBottom));

    // A view may be shown twice, each time with a view of its own.
    emit menu->aboutToShow();
    menu->actions().at(m_pane->factoryRow("Projects"))->trigger();
    QCOMPARE(shownViews(), (QStringList{"Projects", "Projects", "Bookmarks", "Outline",
                                        "File System"}));
    QVERIFY(subWidget(0)->widget() != subWidget(1)->widget());
}

void tst_NavigationWidget::closeSubWidget()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Projects, Outline, File System\n");
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeTop));
    // Shows that hasIcon() can tell two of the icons apart; otherwise the icon checks could pass
    // with the wrong picture.
    QVERIFY(!hasIcon(button(subWidget(0), "Close"), closeLeft));

    button(subWidget(1), "Close")->click();
    QCOMPARE(m_log, QStringList{"save Outline 1"});
    // Delivers pending deleteLater() requests, which would otherwise wait for the event loop.
    // Until then the closed sub-widget can still count as an entry of the pane.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shownViews(), (QStringList{"Projects", "File System"}));
    // Closing does not renumber: with position 1 gone, the remaining two keep 0 and 2.
    QCOMPARE(positions(), (QList<int>{0, 2}));
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeTop));
    QVERIFY(hasIcon(button(subWidget(1), "Close"), closeBottom));

    button(subWidget(0), "Close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shownViews(), QStringList{"File System"});
    QVERIFY(hasIcon(button(subWidget(0), "Close"), closeLeft));

    // Splitting below the survivor renumbers nothing above it.
    emit button(subWidget(0), "Split")->menu()->aboutToShow();
    button(subWidget(0), "Split")->menu()->actions().at(0)->trigger();
    // The survivor keeps position 2 while the new sub-widget below takes 1, its index in the pane,
    // so positions need not rise from top to bottom.
    QCOMPARE(positions(), (QList<int>{2, 1}));
}

void tst_NavigationWidget::closeLastSubWidgetHidesPane()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Projects\n");
    QVERIFY(m_pane->isShown());
    button(subWidget(0), "Close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The last sub-widget is kept and the pane hidden instead, so showing it again brings back the
    // same view. Nothing is closed, hence nothing is saved.
    QVERIFY(!m_pane->isShown());
    QCOMPARE(shownViews(), QStringList{"Projects"});
    QVERIFY(m_log.isEmpty());
}

void tst_NavigationWidget::closeSubWidgets()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Projects, Outline\n");
    QPointer<QWidget> view = subWidget(1)->widget();
    // Unlike the "Close" button, this has to remove the sub-widgets and their views at once: the
    // checks follow without delivering deferred deletions. Saving goes from top to bottom.
    m_pane->closeSubWidgets();
    QCOMPARE(m_log, (QStringList{"save Projects 0", "save Outline 1"}));
    QCOMPARE(m_pane->count(), 0);
    QVERIFY(!view);
}

void tst_NavigationWidget::activateSubWidget()
{
    setUpPane("[Navigation]\nVersion=2\nViews=Projects, Outline\nVisible=false\n");
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    layout->addWidget(m_pane.get());
    window.show();
    // Keyboard focus is given within the active window, so the focus checks below have to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QWidget *outline = m_pane->activateSubWidget("Outline");
    QCOMPARE(outline, subWidget(1)->widget());
    QVERIFY(m_pane->isShown());
    QTRY_COMPARE(QApplication::focusWidget(), outline);
    // A view that is already shown is focused where it is; the list of views stays as it was.
    QCOMPARE(shownViews(), (QStringList{"Projects", "Outline"}));

    QWidget *bookmarks = m_pane->activateSubWidget("Bookmarks");
    // A view that is not shown replaces the first sub-widget, here "Projects", and leaves
    // "Outline" alone.
    QCOMPARE(shownViews(), (QStringList{"Bookmarks", "Outline"}));
    QCOMPARE(bookmarks, subWidget(0)->widget());
    QTRY_COMPARE(QApplication::focusWidget(), bookmarks);

    m_pane->setShown(false);
    // An unknown id yields null and changes no view, yet the pane is still shown.
    QCOMPARE(m_pane->activateSubWidget("Nowhere"), nullptr);
    QVERIFY(m_pane->isShown());
    QCOMPARE(shownViews(), (QStringList{"Bookmarks", "Outline"}));
    layout->removeWidget(m_pane.get());
    // The local window would delete its children at the end of the test, while the pane belongs to
    // m_pane; it has to be detached before that.
    m_pane->setParent(nullptr);
}

void tst_NavigationWidget::activateRaisesWindow_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("index"); // the sub-widget that shows it afterwards

    QTest::newRow("already-shown") << "Outline" << 1;
    QTest::newRow("switched-in") << "Bookmarks" << 0;
}

void tst_NavigationWidget::activateRaisesWindow()
{
    QFETCH(QString, view);
    QFETCH(int, index);

    setUpPane("[Navigation]\nVersion=2\nViews=Projects, Outline\n");
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    layout->addWidget(m_pane.get());
    // The pane is the fixture's; a failing check must not let the window delete it.
    const auto release = qScopeGuard([this, layout] {
        layout->removeWidget(m_pane.get());
        m_pane->setParent(nullptr);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A second window takes the activation away, so the pane's window has to win it back through
    // activateSubWidget().
    QLineEdit other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    QWidget *shown = m_pane->activateSubWidget(Id::fromString(view));
    QCOMPARE(shown, subWidget(index)->widget());
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void tst_NavigationWidget::followsModeBeforeSwitch()
{
    MiniSplitter *editSplitter = ModeFixture::editingPage();
    MiniSplitter *debugSplitter = ModeFixture::editingPage();
    IMode *edit = m_modes->addMode("Test.Edit", 90, editSplitter);
    IMode *debug = m_modes->addMode("Test.Debug", 85, debugSplitter);
    m_modes->addMode("Test.Plain", 80, new QLabel("no pane here"));
    auto editHolder = new NavigationWidgetPlaceHolder(edit);
    editSplitter->insertWidget(0, editHolder);
    editSplitter->setStretchFactor(0, 0);
    auto debugHolder = new NavigationWidgetPlaceHolder(debug);
    debugSplitter->insertWidget(0, debugHolder);
    debugSplitter->setStretchFactor(0, 0);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));

    // Connected after the place holders: they have already acted.
    QList<QWidget *> parentsBeforeSwitch;
    connect(ModeManager::instance(), &ModeManager::currentModeAboutToChange, this,
            [&] { parentsBeforeSwitch.append(m_pane->parentWidget()); });

    setUpPane("[Navigation]\nVersion=2\nViews=Projects\nWidth=300\n");
    // No place holder is current yet, so there is nothing the toggle could show or hide.
    QVERIFY(!m_toggle->isEnabled());

    m_modes->activate("Test.Edit");
    QCOMPARE(parentsBeforeSwitch, QList<QWidget *>{editHolder});
    QCOMPARE(NavigationWidgetPlaceHolder::current(), editHolder);
    QVERIFY(editHolder->isVisible());
    QVERIFY(m_toggle->isEnabled());
    QVERIFY(m_toggle->isChecked());
    QCOMPARE(m_toggle->toolTip(), QString("Hide Sidebar"));
    QTRY_COMPARE(editSplitter->sizes().at(0), 300);

    // The user narrows the pane; the next mode gets that width.
    editSplitter->setSizes({260, editSplitter->sizes().at(1) + 40});
    QTRY_COMPARE(m_pane->storedWidth(), 260);

    m_modes->activate("Test.Debug");
    // The pane is already in the new holder when the change is announced, so the page appears with
    // the pane in place.
    QCOMPARE(parentsBeforeSwitch.last(), debugHolder);
    QCOMPARE(shownViews(), QStringList{"Projects"});
    QTRY_COMPARE(debugSplitter->sizes().at(0), 260);

    m_pane->setShown(false);
    QVERIFY(debugHolder->isHidden());
    QVERIFY(!m_toggle->isChecked());
    QCOMPARE(m_toggle->toolTip(), QString("Show Sidebar"));
    m_pane->setShown(true);
    QVERIFY(!debugHolder->isHidden());

    m_modes->activate("Test.Plain");
    QCOMPARE(NavigationWidgetPlaceHolder::current(), nullptr);
    // In a mode without a place holder the pane has no parent. It also has to be hidden, or it
    // would turn into a window of its own.
    QCOMPARE(m_pane->parentWidget(), nullptr);
    QVERIFY(m_pane->isHidden());
    QVERIFY(!m_toggle->isEnabled());
    QVERIFY(!m_toggle->isChecked());

    m_modes->activate("Test.Edit");
    QCOMPARE(m_pane->parentWidget(), editHolder);
    QVERIFY(m_toggle->isChecked());
    QTRY_COMPARE(editSplitter->sizes().at(0), 260);

    // A mode page that goes away gives the pane back instead of taking it along.
    delete editHolder;
    QCOMPARE(m_pane->parentWidget(), nullptr);
    QCOMPARE(NavigationWidgetPlaceHolder::current(), nullptr);
}

void tst_NavigationWidget::hiddenPaneKeepsToggleUnchecked()
{
    MiniSplitter *editSplitter = ModeFixture::editingPage();
    IMode *edit = m_modes->addMode("Test.Edit", 90, editSplitter);
    m_modes->addMode("Test.Plain", 80, new QLabel("no pane here"));
    auto editHolder = new NavigationWidgetPlaceHolder(edit);
    editSplitter->insertWidget(0, editHolder);
    m_modes->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_modes->window()));
    setUpPane("[Navigation]\nVersion=2\nViews=Projects\nVisible=false\n");

    // Without a place holder the toggle is never checked.
    m_modes->activate("Test.Plain");
    // Puts the toggle out of step by hand, so that the pane has to correct it; an untouched toggle
    // would pass the check without proving anything.
    m_toggle->setChecked(true);
    m_pane->setShown(true);
    QVERIFY(!m_toggle->isChecked());
    m_pane->setShown(false);

    // A hidden pane arrives hidden and leaves the toggle unchecked.
    m_toggle->setChecked(true);
    m_modes->activate("Test.Edit");
    // The holder becomes current although it stays hidden, so the toggle is enabled and can bring
    // the pane back.
    QCOMPARE(NavigationWidgetPlaceHolder::current(), editHolder);
    QVERIFY(editHolder->isHidden());
    QVERIFY(m_toggle->isEnabled());
    QVERIFY(!m_toggle->isChecked());
    QCOMPARE(m_toggle->toolTip(), QString("Show Sidebar"));
}

// Supplies a main() with a QApplication, which widgets require, and runs the private slots. The
// moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_NavigationWidget)

#include "tst_navigationwidget.moc"
