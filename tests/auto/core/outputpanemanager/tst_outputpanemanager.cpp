/*
 * Drives OutputPaneManager through real action, mode and plugin managers, with fake panes that
 * record what is asked of them. setUp() builds these in a fixed order: settings, action manager,
 * Window menu, modes, then the panes, which enter the object pool before the manager's init().
 * Tests act through pane signals, buttons, commands and the manage menu, and read the outcome from
 * the fakes, the buttons, the splitter sizes and the saved settings. Buttons are indexed by pane
 * order, which goes by priority, while m_panes keeps the order of creation. cleanup() takes
 * everything down after each run, the manager first.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/fancytabwidget.h>
#include <core/icore.h>
#include <core/imode.h>
#include <core/ioutputpane.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Records what the manager asks of it; focus is a flag the test sets.
class FakePane : public IOutputPane
{
public:
    FakePane(const QString &name, int priority) : m_name(name), m_priority(priority) {}
    // The pane owns both widgets even while the manager has them in its own tree. If they were
    // destroyed along with a parent, the QPointers are null and the deletes do nothing.
    ~FakePane() override
    {
        delete m_widget;
        delete m_toolButton;
    }

    // Hands out the same label every time, moved under the given parent. The counter lets a test
    // prove that the manager asks just once.
    QWidget *outputWidget(QWidget *parent) override
    {
        ++widgetRequests;
        m_widget->setParent(parent);
        return m_widget;
    }
    QList<QWidget *> toolBarWidgets() const override
    {
        ++toolBarRequests;
        return {m_toolButton};
    }
    QString displayName() const override { return m_name; }
    int priorityInStatusBar() const override { return m_priority; }
    void clearContents() override { ++clears; }
    // Keeps the last state reported, not the number of calls.
    void visibilityChanged(bool visible) override { shown = visible; }
    // The fake holds on to the focus from here on: hasFocus() stays true until a test clears the
    // flag, even when another pane's page is on show.
    void setFocus() override { focused = true; ++focusRequests; }
    bool hasFocus() const override { return focused; }
    bool canFocus() const override { return true; }
    bool canNavigate() const override { return navigable; }
    bool canNext() const override { return hasNext; }
    bool canPrevious() const override { return hasPrevious; }
    void goToNext() override { ++nexts; }
    void goToPrev() override { ++previouses; }

    bool focused = false;
    bool shown = false;
    // The three navigation flags can change silently. The manager learns of it when the test emits
    // navigateStateChanged().
    bool navigable = false;
    bool hasNext = false;
    bool hasPrevious = false;
    int focusRequests = 0;
    int widgetRequests = 0;
    // Mutable because toolBarWidgets() is const but still has to count its calls.
    mutable int toolBarRequests = 0;
    int clears = 0;
    int nexts = 0;
    int previouses = 0;

    // Gives tests the widget without counting as a request, unlike outputWidget().
    QLabel *label() const { return m_widget; }
    QToolButton *toolButton() const { return m_toolButton; }

private:
    QPointer<QLabel> m_widget = new QLabel;
    QPointer<QToolButton> m_toolButton = new QToolButton;
    QString m_name;
    int m_priority;
};

// A bare mode whose id also serves as its display name.
class TestMode : public IMode
{
public:
    TestMode(Id id, int priority, QWidget *widget)
    {
        setId(id);
        setDisplayName(id.toString());
        setPriority(priority);
        setWidget(widget);
    }
};

} // namespace

class tst_OutputPaneManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after every test function and every data row, so each row starts without
    // a manager or panes.
    void cleanup();

    void numbering_data();
    void numbering();
    void commandIdDropsBlanks();
    void panesMenu();
    void buttonClickShowsAndHides();
    void shortcutFocusesThenHides();
    void showRequest_data();
    void showRequest();
    void minMax();
    void ensureSizeHint();
    void splitterSizes_data();
    void splitterSizes();
    void modeSwitchFollowsPlaceholder();
    void navigateAndClear();
    void paneSignalsReachItsButton();
    void manageMenuHidesAndShows();
    void manageMenuFollowsFlashedButton();
    void focusGoesToCurrentPage();
    void settingsRoundTrip();
    void destroyedPlaceholderReleasesManager();
    void destroyHandsBackPaneWidgets();
    void paneAskedForWidgetsWhenFirstShown();

private:
    using Prepare = std::function<void(QSettings &)>;
    // Builds the Edit mode with a placeholder, a second mode without one, and
    // the manager over panes of the given priorities ("Pane 0", "Pane 1", ...).
    void setUp(const QList<int> &priorities, const QStringList &names = {},
               const Prepare &prepare = {});
    // Null if the widget at index is not a toggle button, as with the manage button at the end.
    OutputPaneToggleButton *button(int index) const;
    Command *paneCommand(const QString &name) const;
    bool isFlashing(int index) const;
    // Picks the entry at row of the manage menu once it pops up, and
    // returns the texts and check states it offered.
    QStringList chooseManageMenuEntry(int row);

    QTemporaryDir m_tempDir;
    PluginManager *m_pluginManager = nullptr;
    ICore *m_core = nullptr;
    QSettings *m_settings = nullptr; // owned by the plugin manager
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ModeManager> m_modeManager;
    std::unique_ptr<TestMode> m_editMode;
    std::unique_ptr<TestMode> m_otherMode;
    QSplitter *m_splitter = nullptr;
    // A child of m_splitter, not owned through this pointer. A test that deletes it early has to
    // null the pointer.
    OutputPanePlaceHolder *m_placeHolder = nullptr;
    // In order of creation, which is also the pool order. cleanup() deletes whatever is still
    // listed, so a test that deletes a pane itself must take it out first.
    QList<FakePane *> m_panes;
    // Numbers the settings files, so that no run reads what an earlier one saved.
    int m_settingsCount = 0;
};

void tst_OutputPaneManager::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_tempDir.isValid());
    m_pluginManager = new PluginManager;
    m_core = new ICore(nullptr);
}

void tst_OutputPaneManager::cleanupTestCase()
{
    // Reverse order of creation: the core goes before the plugin manager it was built on top of.
    delete m_core;
    delete m_pluginManager;
}

// Panes beyond the end of names are called "Pane 0", "Pane 1" and so on by their place in
// priorities. A test calls this once, since cleanup() undoes a single set-up.
void tst_OutputPaneManager::setUp(const QList<int> &priorities, const QStringList &names,
                                  const Prepare &prepare)
{
    const QString iniPath = m_tempDir.filePath(QString("settings%1.ini").arg(++m_settingsCount));
    m_settings = new QSettings(iniPath, QSettings::IniFormat);
    // Stored values have to be in place before the manager is created and initialised, or it would
    // start from defaults.
    if (prepare)
        prepare(*m_settings);
    PluginManager::setSettings(m_settings);
    m_actionManager.reset(new ActionManager);
    // As the main window has it.
    ActionContainer *windowMenu = ActionManager::createMenu("Vortane.Menu.Window");
    // The menu has to exist before the manager is initialised, because the manager adds its
    // submenu there.
    windowMenu->appendGroup("Vortane.Group.Window.Panes");

    m_window.reset(new QWidget);
    m_window->resize(800, 600);
    auto layout = new QVBoxLayout(m_window.get());
    auto modeStack = new FancyTabWidget;
    layout->addWidget(modeStack);
    m_modeManager.reset(new ModeManager(nullptr, modeStack));
    ModeManager::init();

    m_splitter = new QSplitter(Qt::Vertical);
    // The plain widget comes first and the placeholder second, so sizes().at(1) is the height of
    // the output area throughout the tests.
    m_splitter->addWidget(new QWidget);
    m_editMode.reset(new TestMode("Edit", 90, m_splitter));
    m_placeHolder = new OutputPanePlaceHolder(m_editMode.get(), m_splitter);
    // This mode gets no placeholder, so entering it leaves the manager without an area.
    m_otherMode.reset(new TestMode("Other", 80, new QWidget));
    PluginManager::addObject(m_editMode.get());
    PluginManager::addObject(m_otherMode.get());

    OutputPaneManager::create();
    // The panes join the pool between create() and init(). The order in which they are added
    // decides between equal priorities.
    for (int i = 0; i < priorities.size(); ++i) {
        const QString name = i < names.size() ? names.at(i) : QString("Pane %1").arg(i);
        auto pane = new FakePane(name, priorities.at(i));
        m_panes.append(pane);
        PluginManager::addObject(pane);
    }
    OutputPaneManager::instance()->init();
    ActionManager::setContext(Context("Global Context"));

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The tests start in the mode that has an area. The placeholder must be the current one, or
    // requests to show a pane would merely flash its button.
    ModeManager::activateMode("Edit");
    QCOMPARE(OutputPanePlaceHolder::getCurrent(), m_placeHolder);
}

void tst_OutputPaneManager::cleanup()
{
    // The manager goes first and hands the pane widgets back, so that the panes can delete them.
    // One test has destroyed it already and another never creates it, so this call has to cope
    // with there being no manager.
    OutputPaneManager::destroy();
    for (FakePane *pane : qAsConst(m_panes)) {
        PluginManager::removeObject(pane);
        delete pane;
    }
    m_panes.clear();
    // The modes are null after a test that does not call setUp(), such as splitterSizes().
    if (m_editMode) {
        PluginManager::removeObject(m_editMode.get());
        PluginManager::removeObject(m_otherMode.get());
    }
    m_window.reset();
    m_editMode.reset();
    m_otherMode.reset();
    m_modeManager.reset();
    // The action manager was made before the window and the modes, so it outlives them.
    m_actionManager.reset();
    PluginManager::setSettings(nullptr);
    // The settings belong to the plugin manager, so the pointer is dropped together with its hold
    // on them.
    m_settings = nullptr;
    m_placeHolder = nullptr;
}

// The index counts places in the layout and includes hidden buttons. It has to be below the
// layout's count, because itemAt() returns null past the end.
OutputPaneToggleButton *tst_OutputPaneManager::button(int index) const
{
    // The toggle buttons in pane order, then the manage button.
    QLayout *layout = OutputPaneManager::instance()->buttonsWidget()->layout();
    return qobject_cast<OutputPaneToggleButton *>(layout->itemAt(index)->widget());
}

// Builds the id from the display name without its spaces: "Pane 0" gives "Vortane.Pane.Pane0". The
// name is copied because remove() changes the string in place. Null if there is no such command.
Command *tst_OutputPaneManager::paneCommand(const QString &name) const
{
    return ActionManager::command(Id("Vortane.Pane.").withSuffix(QString(name).remove(' ')));
}

bool tst_OutputPaneManager::isFlashing(int index) const
{
    return button(index)->findChild<QTimeLine *>()->state() == QTimeLine::Running;
}

// The click at the end is expected to return only after the menu has closed, so the choice is made
// by a timer started beforehand that fires while the menu is open. The row counts from 0 in pane
// order.
QStringList tst_OutputPaneManager::chooseManageMenuEntry(int row)
{
    auto offered = std::make_shared<QStringList>();
    auto timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [timer, offered, row] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The menu is not up yet; the timer tries again in 10 ms.
        if (!menu)
            return;
        // Stopped before the key is sent, so that events handled meanwhile cannot run this a
        // second time. The timer is inside its own signal here, hence deleteLater().
        timer->stop();
        timer->deleteLater();
        // Recorded before the choice, since choosing an entry changes the check states. A checked
        // entry reads "Pane 0 [x]".
        for (QAction *entry : menu->actions())
            *offered << entry->text() + (entry->isChecked() ? " [x]" : " [ ]");
        // Return triggers the active entry, so the row has to be made active first.
        menu->setActiveAction(menu->actions().at(row));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    timer->start();
    OutputPaneManager::instance()->buttonsWidget()->findChild<OutputPaneManageButton *>()->click();
    return *offered;
}

void tst_OutputPaneManager::numbering_data()
{
    QTest::addColumn<QList<int>>("priorities");
    // Which pane (by pool order) gets number 1, 2, ...
    QTest::addColumn<QList<int>>("order");
    // Priorities 10 and 50 put the second pane first, so the order is 1, 0.
    QTest::newRow("higher-first") << QList<int>{10, 50} << QList<int>{1, 0};
    // The pane with 30 leads; the two with 20 follow in the order they were added, giving 1, 0, 2.
    QTest::newRow("equal-keep-pool-order") << QList<int>{20, 30, 20} << QList<int>{1, 0, 2};
    // A priority of -1 sorts last and hides the button, but the pane keeps its number and
    // shortcut.
    QTest::newRow("no-button-still-numbered") << QList<int>{-1, 10} << QList<int>{1, 0};
}

void tst_OutputPaneManager::numbering()
{
    QFETCH(QList<int>, priorities);
    QFETCH(QList<int>, order);
    setUp(priorities);

    for (int n = 0; n < order.size(); ++n) {
        FakePane *pane = m_panes.at(order.at(n));
        Command *cmd = paneCommand(pane->displayName());
        QVERIFY(cmd);
        // Place 0 gets Alt+1, place 1 gets Alt+2, and so on.
        QCOMPARE(cmd->defaultKeySequence(), QKeySequence(Qt::ALT + Qt::Key_1 + n));
        QCOMPARE(cmd->action()->text(), pane->displayName());
        OutputPaneToggleButton *b = button(n);
        QVERIFY(b);
        QCOMPARE(b->isHidden(), pane->priorityInStatusBar() == -1);
        // The button at place n belongs to this pane: clicking it shows the pane.
        b->click();
        QVERIFY(pane->shown);
    }
    // The title does not make the tool bar jump between panes.
    const QString lastName = m_panes.at(order.last())->displayName();
    // The last pane clicked in the loop is on show, so the title label is the one that carries its
    // name.
    QLabel *title = nullptr;
    for (QLabel *label : OutputPaneManager::instance()->findChildren<QLabel *>()) {
        if (label->text() == lastName)
            title = label;
    }
    QVERIFY(title);
    // The minimum width has to hold the whole name and the margins, so that the layout cannot
    // squeeze it.
    QVERIFY(title->minimumWidth()
            >= title->fontMetrics().horizontalAdvance(lastName) + title->contentsMargins().left()
                       + title->contentsMargins().right());
    QLayout *layout = OutputPaneManager::instance()->buttonsWidget()->layout();
    // One item per pane, hidden buttons included, plus the manage button in last place.
    QCOMPARE(layout->count(), order.size() + 1);
    QVERIFY(qobject_cast<OutputPaneManageButton *>(layout->itemAt(order.size())->widget()));
}

void tst_OutputPaneManager::commandIdDropsBlanks()
{
    // Blanks at both ends, inside the name and a tab all have to go, which leaves "SearchResults".
    setUp({5}, {"  Search \t Results "});
    QVERIFY(ActionManager::command("Vortane.Pane.SearchResults"));
}

void tst_OutputPaneManager::panesMenu()
{
    setUp({10, 50});
    QMenu *windowMenu = ActionManager::actionContainer("Vortane.Menu.Window")->menu();
    QCOMPARE(windowMenu->actions().size(), 1);
    QCOMPARE(windowMenu->actions().at(0)->text(), QString("Output &Panes"));
    QStringList entries;
    for (QAction *entry : windowMenu->actions().at(0)->menu()->actions())
        entries << (entry->isSeparator() ? QString("--") : entry->text());
    // The general commands come first, then the panes in button order: Pane 1 has priority 50 and
    // so precedes Pane 0 with 10.
    QCOMPARE(entries, (QStringList{"Clear", "Previous Item", "Next Item", "Maximize Output Pane",
                                   "--", "Pane 1", "Pane 0"}));
}

void tst_OutputPaneManager::buttonClickShowsAndHides()
{
    setUp({50, 10});
    button(0)->click();
    QVERIFY(m_placeHolder->isVisible());
    QVERIFY(button(0)->isChecked());
    QVERIFY(m_panes[0]->shown);
    QCOMPARE(m_panes[0]->focusRequests, 1);

    // Another button shows its page with the focus, even over a focused pane.
    button(1)->click();
    QVERIFY(m_placeHolder->isVisible());
    QVERIFY(button(1)->isChecked());
    QVERIFY(!button(0)->isChecked());
    QVERIFY(!m_panes[0]->shown);
    QVERIFY(m_panes[1]->shown);
    QCOMPARE(m_panes[1]->focusRequests, 1);

    // The button of the page on show hides the area.
    button(1)->click();
    QVERIFY(!m_placeHolder->isVisible());
    QVERIFY(!button(1)->isChecked());
    QVERIFY(!m_panes[1]->shown);
}

// The shortcut has three outcomes: it shows and focuses a hidden pane, focuses one that is on show
// without the focus, and hides one that has it.
void tst_OutputPaneManager::shortcutFocusesThenHides()
{
    setUp({50, 10});
    QAction *shortcut = paneCommand("Pane 0")->action();
    shortcut->trigger();
    QVERIFY(m_placeHolder->isVisible());
    QVERIFY(button(0)->isChecked());
    QCOMPARE(m_panes[0]->focusRequests, 1);

    m_panes[0]->focused = false; // the user went back to the editor
    shortcut->trigger();
    QVERIFY(m_placeHolder->isVisible());
    QCOMPARE(m_panes[0]->focusRequests, 2);

    // The trigger before set the fake's focus flag again, so this one finds a focused pane and
    // hides the area without another focus request.
    shortcut->trigger();
    QVERIFY(!m_placeHolder->isVisible());
    QVERIFY(!button(0)->isChecked());
    QCOMPARE(m_panes[0]->focusRequests, 2);
}

void tst_OutputPaneManager::showRequest_data()
{
    QTest::addColumn<bool>("otherHasFocus");
    QTest::addColumn<bool>("inModeWithoutArea");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("shown");

    QTest::newRow("nothing-focused") << false << false << int(IOutputPane::NoModeSwitch) << true;
    // A request without WithFocus must not push aside a pane the user is working in.
    QTest::newRow("other-pane-focused") << true << false << int(IOutputPane::NoModeSwitch) << false;
    QTest::newRow("other-pane-focused-with-focus")
            << true << false << int(IOutputPane::WithFocus) << true;
    QTest::newRow("no-area") << false << true << int(IOutputPane::NoModeSwitch) << false;
    // ModeSwitch lets the request go to the mode that has an area, instead of being turned down.
    QTest::newRow("no-area-mode-switch") << false << true << int(IOutputPane::ModeSwitch) << true;
}

void tst_OutputPaneManager::showRequest()
{
    QFETCH(bool, otherHasFocus);
    QFETCH(bool, inModeWithoutArea);
    QFETCH(int, flags);
    QFETCH(bool, shown);
    setUp({50, 10});

    // Puts pane 0 on show without focusing it, so that the row alone decides whether it counts as
    // focused.
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    QVERIFY(m_panes[0]->shown);
    m_panes[0]->focused = otherHasFocus;
    if (inModeWithoutArea)
        ModeManager::activateMode("Other");

    m_panes[1]->popup(flags);
    QCOMPARE(m_panes[1]->shown, shown);
    QCOMPARE(button(1)->isChecked(), shown);
    // A request that is turned down flashes the button, and one that is granted does not.
    QCOMPARE(isFlashing(1), !shown);
    QCOMPARE(m_panes[1]->focusRequests, (flags & IOutputPane::WithFocus) ? 1 : 0);
    if (shown)
        QCOMPARE(ModeManager::currentMode(), m_editMode.get());
}

// Maximises through the command and restores through the placeholder. The manager's state, the
// placeholder's state and the command's text have to agree after either way.
void tst_OutputPaneManager::minMax()
{
    setUp({50});
    Command *cmd = ActionManager::command("Coreplugin.OutputPane.minmax");
    QVERIFY(cmd);
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence("Alt+9"));
    QCOMPARE(cmd->action()->text(), QString("Maximize Output Pane"));

    // Hidden area: nothing to maximise.
    cmd->action()->trigger();
    QVERIFY(!OutputPaneManager::instance()->isMaximized());

    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    QCoreApplication::sendPostedEvents(); // lets the splitter lay out the shown area
    const QList<int> before = m_splitter->sizes();
    QVERIFY(before.value(1) > 0);
    QCOMPARE(before.size(), 2);
    const int total = before[0] + before[1];

    cmd->action()->trigger();
    QVERIFY(OutputPaneManager::instance()->isMaximized());
    QVERIFY(m_placeHolder->isMaximized());
    QCOMPARE(cmd->action()->text(), QString("Minimize Output Pane"));
    // The other entry shrinks to 32 and the area gets the rest: a total of 500 becomes 32 and 468.
    QCOMPARE(m_splitter->sizes(), (QList<int>{32, total - 32}));

    // Restoring brings back the exact sizes from before, not an even split.
    m_placeHolder->unmaximize();
    QVERIFY(!OutputPaneManager::instance()->isMaximized());
    QCOMPARE(cmd->action()->text(), QString("Maximize Output Pane"));
    QCOMPARE(m_splitter->sizes(), before);
}

void tst_OutputPaneManager::ensureSizeHint()
{
    setUp({50});
    m_panes[0]->label()->setText(QString("line\n").repeated(12));
    m_panes[0]->label()->setMinimumSize(1, 1); // tall hint, small minimum
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    QCoreApplication::sendPostedEvents();
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes[0] + sizes[1];
    // Squeezes the area well below its hint, so that there is something to grow.
    m_splitter->setSizes({total - 40, 40});
    const int hint = OutputPaneManager::instance()->sizeHint().height();
    QVERIFY(hint > 40);

    // A plain request for a page already on show leaves the user's size alone. With EnsureSizeHint
    // the area grows to the hint at the other entry's cost: a total of 500 and a hint of 200 give
    // 300 and 200.
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    QCOMPARE(m_splitter->sizes().at(1), 40);
    m_panes[0]->popup(IOutputPane::EnsureSizeHint);
    QCOMPARE(m_splitter->sizes(), (QList<int>{total - hint, hint}));
}

void tst_OutputPaneManager::splitterSizes_data()
{
    QTest::addColumn<QList<int>>("initial");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> three{300, 200, 100};
    // The two other entries go down to 32 each, which leaves 600 - 64 = 536 for the placeholder.
    QTest::newRow("maximize") << three << QStringList{"max"} << QList<int>{32, 32, 536};
    // The placeholder gets its 100 back and the other 500 are shared evenly. The earlier 300 and
    // 200 of the other entries are not restored.
    QTest::newRow("maximize-restore")
            << three << QStringList{"max", "restore"} << QList<int>{250, 250, 100};
    // Growing from 100 to 200 takes 100 from the others, 50 from each: 300 becomes 250 and 200
    // becomes 150.
    QTest::newRow("grow") << three << QStringList{"grow 200"} << QList<int>{250, 150, 200};
    QTest::newRow("grow-zero") << three << QStringList{"grow 0"} << three;
    // A target equal to the present height changes nothing; growing never shrinks.
    QTest::newRow("grow-not-larger") << three << QStringList{"grow 100"} << three;
    // With no other entry to trade space with, every step leaves the size as it is.
    QTest::newRow("single-entry")
            << QList<int>{600} << QStringList{"max", "restore", "grow 700"} << QList<int>{600};
}

void tst_OutputPaneManager::splitterSizes()
{
    QFETCH(QList<int>, initial);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, expected);

    QSplitter splitter(Qt::Vertical);
    // Starts at 1 because the placeholder itself takes the last entry: three sizes need two plain
    // widgets.
    for (int i = 1; i < initial.size(); ++i)
        splitter.addWidget(new QWidget);
    // No mode and no manager are involved here, so the placeholder's size arithmetic is tested
    // alone.
    auto placeHolder = new OutputPanePlaceHolder(nullptr, &splitter);
    placeHolder->show();
    int total = 0;
    for (int size : initial)
        total += size;
    // sizes() leaves out the handles, so their width is added on top: three entries totalling 600
    // need two handles more.
    splitter.resize(100, total + (initial.size() - 1) * splitter.handleWidth());
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    splitter.setSizes(initial);
    // Makes sure that the splitter took the starting sizes unchanged; otherwise the expected
    // results would not apply.
    QCOMPARE(splitter.sizes(), initial);

    for (const QString &step : steps) {
        if (step == "max")
            placeHolder->maximizeOrMinimize(true);
        else if (step == "restore")
            placeHolder->maximizeOrMinimize(false);
        else
            placeHolder->growToHeight(step.section(' ', 1).toInt());
    }
    QCOMPARE(splitter.sizes(), expected);
}

void tst_OutputPaneManager::modeSwitchFollowsPlaceholder()
{
    setUp({50});
    OutputPaneManager *om = OutputPaneManager::instance();
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    QVERIFY(button(0)->isChecked());

    ModeManager::activateMode("Other");
    // The manager outlives the switch: it is detached from the old placeholder and hidden, and its
    // page counts as no longer shown.
    QVERIFY(!OutputPanePlaceHolder::getCurrent());
    QVERIFY(!om->parentWidget());
    QVERIFY(om->isHidden());
    QVERIFY(!button(0)->isChecked());
    QVERIFY(!m_panes[0]->shown);

    // The Edit mode's area was left open, so it comes back open.
    ModeManager::activateMode("Edit");
    QCOMPARE(om->parentWidget(), m_placeHolder);
    QVERIFY(om->isVisible());
    QVERIFY(button(0)->isChecked());
    QVERIFY(m_panes[0]->shown);
}

void tst_OutputPaneManager::navigateAndClear()
{
    setUp({50, 10});
    Command *next = ActionManager::command("Coreplugin.OutputPane.nextitem");
    Command *prev = ActionManager::command("Coreplugin.OutputPane.previtem");
    Command *clear = ActionManager::command("Coreplugin.OutputPane.clear");
    QVERIFY(next && prev && clear);
    QCOMPARE(next->defaultKeySequence(), QKeySequence("F6"));
    QCOMPARE(prev->defaultKeySequence(), QKeySequence("Shift+F6"));

    FakePane *pane = m_panes[0];
    pane->navigable = true;
    pane->hasNext = true;
    pane->popup(IOutputPane::NoModeSwitch);
    // Showing the pane is enough to bring the commands up to date with it; no signal was sent.
    QVERIFY(next->action()->isEnabled());
    QVERIFY(!prev->action()->isEnabled());

    next->action()->trigger();
    QCOMPARE(pane->nexts, 1);

    // A pane that ran out of items without saying so is not asked to move on,
    // and the command follows it.
    pane->hasNext = false;
    next->action()->trigger();
    QCOMPARE(pane->nexts, 1);
    QVERIFY(!next->action()->isEnabled());
    // Announcing the item turns the command on again for the check that follows.
    pane->hasNext = true;
    pane->navigateStateChanged();

    // Only the current pane's state counts.
    pane->hasNext = false;
    pane->hasPrevious = true;
    // The signal comes from a pane that is not current, so the stale state of the Next command has
    // to stay.
    m_panes[1]->navigateStateChanged();
    QVERIFY(next->action()->isEnabled());
    pane->navigateStateChanged();
    QVERIFY(!next->action()->isEnabled());
    QVERIFY(prev->action()->isEnabled());

    prev->action()->trigger();
    QCOMPARE(pane->previouses, 1);

    // Navigation needs support at all.
    pane->navigable = false;
    pane->navigateStateChanged();
    QVERIFY(!prev->action()->isEnabled());

    // Clearing goes to the current pane and leaves the other one untouched.
    clear->action()->trigger();
    QCOMPARE(pane->clears, 1);
    QCOMPARE(m_panes[1]->clears, 0);
}

void tst_OutputPaneManager::paneSignalsReachItsButton()
{
    setUp({50, 10, 5});
    m_panes[0]->popup(IOutputPane::NoModeSwitch);

    m_panes[0]->flash();
    QVERIFY(!isFlashing(0)); // its page is on show
    // Pane 2's page is hidden, so its button flashes, and the one between them stays still.
    m_panes[2]->flash();
    QVERIFY(isFlashing(2));
    QVERIFY(!isFlashing(1));

    const int plainWidth = button(1)->sizeHint().width();
    m_panes[1]->setIconBadgeNumber(3);
    QVERIFY(button(1)->sizeHint().width() > plainWidth);
    // The titles differ in one digit, so this counts on digits being equally wide in the font. It
    // shows that the badge went to one button only.
    QCOMPARE(button(2)->sizeHint().width(), plainWidth);
    m_panes[1]->setIconBadgeNumber(0);
    QCOMPARE(button(1)->sizeHint().width(), plainWidth);

    // Toggling shows a hidden page and hides the page on show.
    m_panes[1]->toggle(IOutputPane::NoModeSwitch);
    QVERIFY(button(1)->isChecked());
    m_panes[1]->toggle(IOutputPane::NoModeSwitch);
    QVERIFY(!m_placeHolder->isVisible());
    m_panes[1]->popup(IOutputPane::NoModeSwitch);
    m_panes[1]->hide();
    QVERIFY(!m_placeHolder->isVisible());
}

void tst_OutputPaneManager::manageMenuHidesAndShows()
{
    setUp({50, 10});
    m_panes[1]->popup(IOutputPane::NoModeSwitch);
    QVERIFY(button(1)->isChecked());

    // The list shows the states before the choice. Hiding the button of the page on show closes
    // the page as well.
    QCOMPARE(chooseManageMenuEntry(1), (QStringList{"Pane 0 [x]", "Pane 1 [x]"}));
    QVERIFY(button(1)->isHidden());
    QVERIFY(!button(1)->isChecked());
    QVERIFY(!m_panes[1]->shown);

    ICore::saveSettings();
    m_settings->beginReadArray("OutputPaneVisibility");
    // Entries are saved in pane order, so index 1 is Pane 1.
    m_settings->setArrayIndex(1);
    QCOMPARE(m_settings->value("id").toString(), QString("Vortane.Pane.Pane1"));
    QCOMPARE(m_settings->value("visible").toBool(), false);
    m_settings->endArray();

    // The same entry brings the button back and opens its page at once.
    QCOMPARE(chooseManageMenuEntry(1), (QStringList{"Pane 0 [x]", "Pane 1 [ ]"}));
    QVERIFY(!button(1)->isHidden());
    QVERIFY(m_panes[1]->shown);
    QVERIFY(button(1)->isChecked());
}

// A pane without a button flashes one into view; the menu offers to hide it.
void tst_OutputPaneManager::manageMenuFollowsFlashedButton()
{
    setUp({50, -1});
    QVERIFY(button(1)->isHidden());
    m_panes[1]->flash();
    QVERIFY(!button(1)->isHidden());

    // The flashed button counts as visible in spite of the priority of -1, so its entry is checked
    // and choosing it hides the button.
    QCOMPARE(chooseManageMenuEntry(1), (QStringList{"Pane 0 [x]", "Pane 1 [x]"}));
    QVERIFY(button(1)->isHidden());
    QCOMPARE(chooseManageMenuEntry(1), (QStringList{"Pane 0 [x]", "Pane 1 [ ]"}));
    QVERIFY(!button(1)->isHidden());
    QVERIFY(m_panes[1]->shown);
}

void tst_OutputPaneManager::focusGoesToCurrentPage()
{
    setUp({50, 10});
    m_panes[1]->popup(IOutputPane::NoModeSwitch);
    // This test uses the real keyboard focus, which a widget receives only in an active window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus given to the manager is passed on to the widget of the current page.
    OutputPaneManager::instance()->setFocus(Qt::ShortcutFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_panes[1]->label()));
}

void tst_OutputPaneManager::settingsRoundTrip()
{
    setUp({50, -1, 10}, {}, [](QSettings &settings) {
        settings.beginWriteArray("OutputPaneVisibility", 3);
        // The stored values contradict the priorities: Pane 0 is hidden despite its 50 and Pane 1
        // visible despite its -1. One id belongs to no pane, and Pane 2 has no entry.
        const QList<QPair<QString, bool>> stored{{"Vortane.Pane.Pane0", false},
                                                 {"Vortane.Pane.Gone", true},
                                                 {"Vortane.Pane.Pane1", true}};
        for (int i = 0; i < stored.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue("id", stored.at(i).first);
            settings.setValue("visible", stored.at(i).second);
        }
        settings.endArray();
        settings.setValue("OutputPanePlaceHolder/Height", 123);
    });
    // Pane order: Pane 0 (50), Pane 2 (10), Pane 1 (-1).
    QVERIFY(button(0)->isHidden());
    // Pane 2 has no stored entry, so its priority of 10 decides and the button is visible.
    QVERIFY(!button(1)->isHidden());
    QVERIFY(!button(2)->isHidden());

    ICore::saveSettings();
    QSettings written(m_settings->fileName(), QSettings::IniFormat);
    QStringList entries;
    const int size = written.beginReadArray("OutputPaneVisibility");
    for (int i = 0; i < size; ++i) {
        written.setArrayIndex(i);
        entries << written.value("id").toString() + '=' + written.value("visible").toString();
    }
    written.endArray();
    // Saving writes the panes that exist, in pane order. The entry without a pane is gone and Pane
    // 2 has been added.
    QCOMPARE(entries, (QStringList{"Vortane.Pane.Pane0=false", "Vortane.Pane.Pane2=true",
                                   "Vortane.Pane.Pane1=true"}));
    // The area has not been shown yet, so the stored height passes through unchanged.
    QCOMPARE(written.value("OutputPanePlaceHolder/Height").toInt(), 123);

    // Showing the area makes its height the one to keep.
    m_panes[2]->popup(IOutputPane::NoModeSwitch);
    QVERIFY(m_placeHolder->isVisible());
    ICore::saveSettings();
    QSettings again(m_settings->fileName(), QSettings::IniFormat);
    QCOMPARE(again.value("OutputPanePlaceHolder/Height").toInt(),
             OutputPaneManager::instance()->height());

    // A collapsed area keeps the height to come back to.
    OutputPaneManager *manager = OutputPaneManager::instance();
    const int kept = manager->height();
    QVERIFY(kept > 0);
    // Simulates the user dragging the area shut. Saving 0 would lose the height to reopen with.
    manager->resize(manager->width(), 0);
    QCOMPARE(manager->height(), 0);
    ICore::saveSettings();
    QSettings collapsed(m_settings->fileName(), QSettings::IniFormat);
    QCOMPARE(collapsed.value("OutputPanePlaceHolder/Height").toInt(), kept);
}

void tst_OutputPaneManager::destroyedPlaceholderReleasesManager()
{
    setUp({50, 10});
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    // A QPointer turns null if the manager is destroyed, which is what has to be ruled out.
    QPointer<OutputPaneManager> om = OutputPaneManager::instance();

    // The placeholder is the manager's parent, and Qt deletes children with their parent. The
    // manager has to be released before that happens.
    delete m_placeHolder;
    m_placeHolder = nullptr;
    QVERIFY(om);
    QVERIFY(!OutputPanePlaceHolder::getCurrent());
    QVERIFY(!om->parentWidget());
    QVERIFY(om->isHidden());

    // Without an area a request only flashes the button.
    m_panes[1]->popup(IOutputPane::NoModeSwitch);
    QVERIFY(isFlashing(1));
    QVERIFY(!m_panes[1]->shown);
}

void tst_OutputPaneManager::destroyHandsBackPaneWidgets()
{
    setUp({50, 10});
    m_panes[0]->popup(IOutputPane::NoModeSwitch);
    // The shown pane's tool button sits in a container inside a stacked widget. This proves that
    // it was taken in, so handing it back means something.
    QCOMPARE(m_panes[0]->toolButton()->parentWidget()->parentWidget()->metaObject()->className(),
             "QStackedWidget");
    // Panes of other plugins may go first at shut-down.
    FakePane *gone = m_panes.takeLast();
    PluginManager::removeObject(gone);
    delete gone;

    // These would turn null if the manager deleted the widgets along with its own children.
    QPointer<QLabel> widget = m_panes[0]->label();
    QPointer<QToolButton> toolButton = m_panes[0]->toolButton();
    OutputPaneManager::destroy();
    QVERIFY(widget);
    // Without a parent the widgets belong to the pane alone again, and its destructor deletes
    // them.
    QVERIFY(!widget->parentWidget());
    QVERIFY(toolButton);
    QVERIFY(!toolButton->parentWidget());
}

void tst_OutputPaneManager::paneAskedForWidgetsWhenFirstShown()
{
    setUp({50, 10, 5});
    // Set-up must not ask for widgets: a pane that is never shown is spared creating them.
    for (const FakePane *pane : qAsConst(m_panes)) {
        QCOMPARE(pane->widgetRequests, 0);
        QCOMPARE(pane->toolBarRequests, 0);
        QVERIFY(!pane->label()->parentWidget());
    }
    // Each way of showing a page, the first time for that pane.
    m_panes[1]->popup(IOutputPane::NoModeSwitch);
    button(2)->click();
    paneCommand("Pane 0")->action()->trigger();
    for (int i = 0; i < m_panes.size(); ++i) {
        const FakePane *pane = m_panes.at(i);
        QCOMPARE(pane->widgetRequests, 1);
        QCOMPARE(pane->toolBarRequests, 1);
        // The widgets of hidden pages stay in the manager's tree too, ready to be shown again.
        QVERIFY(OutputPaneManager::instance()->isAncestorOf(pane->label()));
        QVERIFY(OutputPaneManager::instance()->isAncestorOf(pane->toolButton()));
    }
    QVERIFY(m_panes[0]->label()->isVisible());
    QVERIFY(m_panes[0]->toolButton()->isVisible());
    QVERIFY(!m_panes[1]->label()->isVisible());

    // Later showings switch pages without asking again.
    button(1)->click();
    QVERIFY(m_panes[1]->label()->isVisible());
    QVERIFY(!m_panes[0]->label()->isVisible());
    button(2)->click();
    // The counts are still 1 although both panes have been shown twice.
    QCOMPARE(m_panes[1]->widgetRequests, 1);
    QCOMPARE(m_panes[2]->widgetRequests, 1);
    QVERIFY(m_panes[2]->label()->isVisible());
}

QTEST_MAIN(tst_OutputPaneManager)

#include "tst_outputpanemanager.moc"
