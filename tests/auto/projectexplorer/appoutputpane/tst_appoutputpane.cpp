/*
 * Drives an AppOutputPane with fake programs and checks which tabs stay, which programs are
 * stopped or deleted, and what the tool bar allows. Programs mostly enter the pane through
 * startIn(), which registers, selects and starts them in that order, and a test then ends them by
 * hand with finish(). The fakes share one static deletion counter, zeroed before each test, that
 * shows how many programs the pane has let go. Prompts and context menus block in nested event
 * loops, so whatever answers them (a DialogAnswerer, a timer or a callback) has to be in place
 * before the blocking call.
 */
#include <projectexplorer/appoutputpane.h>
#include <projectexplorer/runconfiguration.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>

#include <core/outputwindow.h>

#include <QAbstractButton>
#include <QMenu>
#include <QTabBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <functional>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// A program that runs until told otherwise; stop() either ends it at once
// or only later, as a debugger session would.
class FakeRunControl : public RunControl
{
public:
    // The base class gets a null run configuration from all fakes, so programs with different
    // names still count as runs of the same configuration. The tests of tab reuse depend on this.
    explicit FakeRunControl(const QString &name, RunControl::StopResult answer = StoppedNow)
        : RunControl(nullptr, Core::Id("RunConfiguration.NormalRunMode")),
          m_name(name), m_answer(answer)
    {
    }
    // The tests never delete a fake themselves, so a count of 1 means that the pane has dropped
    // one program.
    ~FakeRunControl() override { ++deleted; }

    void start() override
    {
        // Set before started() is emitted, so a slot that asks isRunning() during the signal
        // already gets true.
        m_running = true;
        ++starts;
        emit started();
    }
    StopResult stop() override
    {
        // Counted before the answer is chosen, so a pending stop counts too and a repeated request
        // would show up as 2.
        ++stops;
        // The program stays running here; the test has to call finish() later to end it.
        if (m_answer == StopPending)
            return StopPending;
        // finished() is emitted inside this call, so its directly connected listeners run before
        // the caller of stop() sees StoppedNow.
        finish();
        return StoppedNow;
    }
    bool isRunning() const override { return m_running; }
    QString displayName() const override { return m_name; }

    void finish()
    {
        // Cleared before the signal for the same reason as in start(): listeners must already see
        // the program as ended.
        m_running = false;
        emit finished();
    }

    int starts = 0;
    int stops = 0;
    // Static because it is read after the counted objects are gone.
    static int deleted;

private:
    QString m_name;
    StopResult m_answer;
    bool m_running = false;
};

int FakeRunControl::deleted = 0;

// Its prompt runs whatever the event loop of a real prompt might, then agrees.
class PromptingRunControl : public FakeRunControl
{
public:
    using FakeRunControl::FakeRunControl;
    // Shows no dialog at all, so a DialogAnswerer records nothing for these programs; the prompts
    // counter is the only trace. The bool argument is ignored.
    bool promptToStop(bool * = nullptr) const override
    {
        ++prompts;
        if (duringPrompt)
            duringPrompt();
        return true;
    }
    // Left empty, the prompt simply agrees. It is set after construction because the callback
    // usually needs the pane and the tabs that already exist.
    std::function<void()> duringPrompt;
    mutable int prompts = 0;
};

// Titles come in the present order of the bar, so after a move they differ from the order of
// creation. A pane without tabs gives an empty list.
QStringList tabTitles(AppOutputPane &pane)
{
    auto tabs = pane.outputWidget(nullptr)->findChild<QTabWidget *>();
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

Core::OutputWindow *window(AppOutputPane &pane, int tab)
{
    auto tabs = pane.outputWidget(nullptr)->findChild<QTabWidget *>();
    return qobject_cast<Core::OutputWindow *>(tabs->widget(tab));
}

// The window exists before start(), so the pane already knows the program when started() is
// emitted. While an earlier fake still runs, a further call adds a tab; once it has finished, the
// call takes over its tab.
FakeRunControl *startIn(AppOutputPane &pane, const QString &name,
                        RunControl::StopResult answer = RunControl::StoppedNow)
{
    auto rc = new FakeRunControl(name, answer);
    pane.createOutputWindow(rc);
    pane.selectTab(rc);
    rc->start();
    return rc;
}

// Picks an entry of the next context menu, once ready() holds.
class MenuChooser : public QObject
{
public:
    // Has to be created before the menu opens, because opening it blocks the test. The timer then
    // ticks inside the menu's own event loop and finds it as the active popup.
    explicit MenuChooser(int entry, const std::function<bool()> &ready = {})
    {
        connect(&m_timer, &QTimer::timeout, this, [this, entry, ready] {
            auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // ready() is asked only while a menu is up, and again on later ticks until it returns
            // true, so it may do work in its first call and wait in the following ones.
            if (chosen || !menu || (ready && !ready()))
                return;
            // Set before the key click, so a tick that arrives while the click is handled cannot
            // choose a second time.
            chosen = true;
            // The entry is an index into the menu's actions. In these tests 0 closes the tab and 2
            // closes the other tabs; a changed menu order needs new numbers here.
            menu->setActiveAction(menu->actions().at(entry));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        m_timer.start(1);
    }
    bool chosen = false;

private:
    QTimer m_timer;
};

// The pane's own stop action: the command's proxy follows it only once a context is set.
QAction *stopAction(AppOutputPane &pane)
{
    // Found by its visible text, so renaming the action makes this return null, which callers
    // check with QVERIFY.
    for (QAction *action : pane.findChildren<QAction *>()) {
        if (action->text() == "Stop")
            return action;
    }
    return nullptr;
}

} // namespace

class tst_AppOutputPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void finishedTabIsReused();
    void reusedTabTakesTheNewTitle();
    void runningTabGetsSecond();
    void outputFlashesOrPopsUp_data();
    void outputFlashesOrPopsUp();
    void closeRunningTab_data();
    void closeRunningTab();
    void asyncStopClosesWithoutSecondPrompt();
    void closeAllWithoutPrompt();
    void promptClosingAnotherTab();
    void confirmClose();
    void zoomFollowsFirstTab();
    void buttonsFollowRunState();
    void middleClickClosesPressedTab_data();
    void middleClickClosesPressedTab();
    void closeOtherTabsOfMovedTab();
    void tabsClosedDuringPrompt_data();
    void tabsClosedDuringPrompt();
    void tabClosedWhileMenuOpen_data();
    void tabClosedWhileMenuOpen();
    void closeOtherTabsWhilePromptClosesOne();

private:
    TestLib::FakeEditorEnvironment m_env;
};

void tst_AppOutputPane::initTestCase()
{
    // Redirects the standard locations to test directories, so the user's own settings and data
    // are not touched. It has to precede the set-up, which may look up such paths.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-vortane-fake", "*.fake"));
}

void tst_AppOutputPane::cleanupTestCase()
{
    m_env.tearDown();
}

void tst_AppOutputPane::init()
{
    // Programs deleted along with an earlier test's pane would otherwise be counted in this test.
    FakeRunControl::deleted = 0;
}

void tst_AppOutputPane::finishedTabIsReused()
{
    AppOutputPane pane;
    FakeRunControl *first = startIn(pane, "helper");
    first->appendMessage("old line\n", Utils::StandardOutput);
    first->finish();
    QTest::qWait(0);  // the second half of a finish is queued

    FakeRunControl *second = startIn(pane, "helper");
    // The reuse deletes the finished program, so from here on only the second one may be used.
    QCOMPARE(FakeRunControl::deleted, 1);
    QCOMPARE(tabTitles(pane), QStringList{"helper"});
    QCOMPARE(pane.runControls(), QList<RunControl *>{second});
    second->appendMessage("new line\n", Utils::StandardOutput);

    // The old text stays, in the dimmed colour, the new one does not.
    QTextDocument *document = window(pane, 0)->document();
    // The text has three blocks: "old line", an empty one and "new line". The comparison is
    // retried while the event loop runs, as output need not reach the document at once.
    QTRY_COMPARE(document->toPlainText(), QString("old line\n\nnew line"));
    // Block 0 holds the old text and the last block the new text; the first fragment of each gives
    // the colour it was written in.
    const QColor oldColor = document->findBlockByNumber(0).begin().fragment().charFormat()
            .foreground().color();
    const QColor newColor = document->lastBlock().begin().fragment().charFormat()
            .foreground().color();
    // Only the difference is checked, not a particular colour, so a change of theme does not break
    // the test.
    QVERIFY2(oldColor != newColor, qPrintable(oldColor.name() + " " + newColor.name()));
}

// A reused tab is titled by the run that now fills it (here the same run
// configuration under a new name).
void tst_AppOutputPane::reusedTabTakesTheNewTitle()
{
    AppOutputPane pane;
    startIn(pane, "helper")->finish();
    QTest::qWait(0);

    FakeRunControl *second = startIn(pane, "helper renamed");
    QCOMPARE(FakeRunControl::deleted, 1);
    QCOMPARE(pane.runControls(), QList<RunControl *>{second});
    QCOMPARE(tabTitles(pane), QStringList{"helper renamed"});
}

void tst_AppOutputPane::runningTabGetsSecond()
{
    AppOutputPane pane;
    startIn(pane, "helper");
    startIn(pane, "helper");
    QCOMPARE(tabTitles(pane), QStringList({"helper", "helper"}));
    // A running program must keep its tab, so here the second run may neither reuse the tab nor
    // delete the first program.
    QCOMPARE(FakeRunControl::deleted, 0);
    QVERIFY(pane.isRunning());
}

void tst_AppOutputPane::outputFlashesOrPopsUp_data()
{
    // The enums travel as int, which needs no metatype registration, and are cast back where they
    // are used. Behavior 0 is flash and 1 is popup.
    QTest::addColumn<int>("behavior");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("flashes");
    QTest::addColumn<int>("popups");
    // Normal messages never draw attention, whichever behaviour is set; the two output formats
    // below do.
    QTest::newRow("normal-message-flash") << 0 << int(Utils::NormalMessage) << 0 << 0;
    QTest::newRow("normal-message-popup") << 1 << int(Utils::NormalMessage) << 0 << 0;
    QTest::newRow("stdout-flash") << 0 << int(Utils::StandardOutput) << 1 << 0;
    QTest::newRow("stderr-popup") << 1 << int(Utils::StandardError) << 0 << 1;
}

void tst_AppOutputPane::outputFlashesOrPopsUp()
{
    QFETCH(int, behavior);
    QFETCH(int, format);
    QFETCH(int, flashes);
    QFETCH(int, popups);
    AppOutputPane pane;
    FakeRunControl *rc = startIn(pane, "helper");
    pane.setOutputBehavior(rc, AppOutputPane::OutputBehavior(behavior));
    // Both spies are made after startIn(), so signals caused by creating and starting the tab are
    // not counted.
    QSignalSpy flashed(&pane, &Core::IOutputPane::flashButton);
    QSignalSpy shown(&pane, &Core::IOutputPane::showPage);
    rc->appendMessage("text\n", Utils::OutputFormat(format));
    QCOMPARE(flashed.count(), flashes);
    QCOMPARE(shown.count(), popups);
    if (popups)
        QCOMPARE(shown.at(0).at(0).toInt(), 0);
}

void tst_AppOutputPane::closeRunningTab_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("tabsLeft");
    QTest::newRow("keep-running") << "Keep Running" << 1;
    QTest::newRow("force-quit") << "Force Quit" << 0;
}

void tst_AppOutputPane::closeRunningTab()
{
    QFETCH(QString, answer);
    QFETCH(int, tabsLeft);
    AppOutputPane pane;
    FakeRunControl *rc = startIn(pane, "helper");
    QSignalSpy hidden(&pane, &Core::IOutputPane::hidePage);
    bool closed = false;
    {
        // The inner scope ends the answerer right after the one close that may ask.
        TestLib::DialogAnswerer answerer({answer});
        closed = pane.closeTab(0, AppOutputPane::WithPrompt);
        QCOMPARE(answerer.titles, QStringList{"Application Still Running"});
    }
    // tabsLeft also decides the other results. With 0 left, closeTab() returns true and hidePage
    // is emitted once; with 1 left, it returns false and the pane is not hidden.
    QCOMPARE(closed, tabsLeft == 0);
    QCOMPARE(tabTitles(pane).size(), tabsLeft);
    QCOMPARE(hidden.count(), tabsLeft == 0 ? 1 : 0);
    // "Keep Running" must leave the program alone, not merely keep its tab.
    if (tabsLeft)
        QCOMPARE(rc->stops, 0);
}

void tst_AppOutputPane::asyncStopClosesWithoutSecondPrompt()
{
    AppOutputPane pane;
    FakeRunControl *rc = startIn(pane, "debugged", RunControl::StopPending);
    QSignalSpy finished(&pane, &AppOutputPane::runControlFinished);
    TestLib::DialogAnswerer answerer({"Force Quit"});
    // False means not closed yet: the program has been asked to stop, and its tab goes only when
    // it reports its end.
    QVERIFY(!pane.closeTab(0, AppOutputPane::WithPrompt));
    QCOMPARE(tabTitles(pane), QStringList{"debugged"});
    QCOMPARE(rc->stops, 1);

    rc->finish();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(tabTitles(pane), QStringList());
    QCOMPARE(FakeRunControl::deleted, 1);
    // Still the one title from closeTab(); closing the tab at the program's end did not ask again.
    QCOMPARE(answerer.titles.size(), 1);
}

void tst_AppOutputPane::closeAllWithoutPrompt()
{
    AppOutputPane pane;
    startIn(pane, "plain");
    FakeRunControl *slow = startIn(pane, "slow", RunControl::StopPending);
    QSignalSpy allFinished(&pane, &AppOutputPane::allRunControlsFinished);
    TestLib::DialogAnswerer answerer;
    // "plain" stops at once and loses its tab within the call, while "slow" only promises to stop.
    // One tab is left, so the result is false.
    QVERIFY(!pane.closeAllTabs(AppOutputPane::NoPrompt));
    QCOMPARE(tabTitles(pane), QStringList{"slow"});
    // Gives a signal that was queued too early time to arrive; without the wait the count of 0
    // would prove little.
    QTest::qWait(20);
    QCOMPARE(allFinished.count(), 0);

    slow->finish();
    QTRY_COMPARE(allFinished.count(), 1);
    QCOMPARE(tabTitles(pane), QStringList());
    QCOMPARE(answerer.titles, QStringList());
}

// The prompt runs an event loop; a tab that goes meanwhile must not confuse
// the close that asked.
void tst_AppOutputPane::promptClosingAnotherTab()
{
    AppOutputPane pane;
    startIn(pane, "first");
    FakeRunControl *second = startIn(pane, "second");
    bool closedOther = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, &pane, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (closedOther || !box)
            return;
        // Set before closing, so later ticks leave the box alone while this one is still at work.
        closedOther = true;
        // Closing tab 0 moves "second" from index 1 to index 0. The waiting closeTab(1) must then
        // go by the program, because index 1 no longer exists.
        pane.closeTab(0, AppOutputPane::NoPrompt);
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text() == "Force Quit")
                button->click();
        }
    });
    closer.start(1);
    QVERIFY(pane.closeTab(1, AppOutputPane::WithPrompt));
    QVERIFY(closedOther);
    QCOMPARE(tabTitles(pane), QStringList());
    QCOMPARE(second->stops, 1);
    QCOMPARE(FakeRunControl::deleted, 2);
}

void tst_AppOutputPane::confirmClose()
{
    AppOutputPane pane;
    FakeRunControl *rc = startIn(pane, "helper");
    rc->finish();
    TestLib::DialogAnswerer answerer({"Keep Running"});
    // A tab whose program has ended needs no question. The single prepared answer is therefore
    // still unused when "other" runs below.
    QVERIFY(pane.confirmClose());
    QCOMPARE(answerer.titles, QStringList());

    startIn(pane, "other");
    QVERIFY(!pane.confirmClose());
    QCOMPARE(answerer.titles, QStringList{"Application Still Running"});
    QVERIFY(pane.isRunning());
}

void tst_AppOutputPane::zoomFollowsFirstTab()
{
    AppOutputPane pane;
    // The zoom-in button is taken by its place in the tool bar, so adding a widget before it
    // changes the index.
    auto zoomIn = qobject_cast<QToolButton *>(pane.toolBarWidgets().at(3));
    zoomIn->click();  // no tab: the stored zoom stays
    startIn(pane, "helper");
    QCOMPARE(window(pane, 0)->fontZoom(), 0.f);
    zoomIn->click();
    zoomIn->click();
    // Two clicks from 0 give 2, and a tab opened later starts with that same zoom.
    QCOMPARE(window(pane, 0)->fontZoom(), 2.f);
    startIn(pane, "second");
    QCOMPARE(window(pane, 1)->fontZoom(), 2.f);
}

// Re-run and stop follow whether the current tab's program runs, also inside
// its started(); all-finished waits for the last program.
void tst_AppOutputPane::buttonsFollowRunState()
{
    AppOutputPane pane;
    QWidget *reRun = pane.toolBarWidgets().at(0);
    QAction *stop = stopAction(pane);
    QVERIFY(stop);
    QSignalSpy allFinished(&pane, &AppOutputPane::allRunControlsFinished);
    QVERIFY(!stop->isEnabled());

    FakeRunControl *first = startIn(pane, "first");
    // Checked without running the event loop: the buttons must already be right when started()
    // returns.
    QVERIFY(stop->isEnabled());
    QVERIFY(!reRun->isEnabled());
    FakeRunControl *second = startIn(pane, "second");

    second->finish();
    // "second" is the current tab, so its end enables re-run although "first" still runs. The end
    // is handled from the event loop, hence the retry.
    QTRY_VERIFY(reRun->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(allFinished.count(), 0);

    first->finish();
    QTRY_COMPARE(allFinished.count(), 1);
}

void tst_AppOutputPane::middleClickClosesPressedTab_data()
{
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("released");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("same-tab") << 1 << 1 << QStringList{"first"};
    // Pressing on one tab and releasing on another closes neither of them.
    QTest::newRow("other-tab") << 0 << 1 << QStringList({"first", "second"});
}

void tst_AppOutputPane::middleClickClosesPressedTab()
{
    QFETCH(int, pressed);
    QFETCH(int, released);
    QFETCH(QStringList, left);
    AppOutputPane pane;
    // Finished one by one; a finished tab would be reused by the next run.
    FakeRunControl *first = startIn(pane, "first");
    startIn(pane, "second")->finish();
    first->finish();
    QWidget *widget = pane.outputWidget(nullptr);
    widget->resize(400, 200);
    widget->show();
    // The tab rectangles used below come from a laid-out bar, so the widget is sized and shown
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QTabBar *bar = widget->findChild<QTabWidget *>()->tabBar();
    QTest::mousePress(bar, Qt::MiddleButton, {}, bar->tabRect(pressed).center());
    QTest::mouseRelease(bar, Qt::MiddleButton, {}, bar->tabRect(released).center());
    QCOMPARE(tabTitles(pane), left);
}

// "Close Other Tabs" keeps the tab the menu was opened on, by its place on the bar.
void tst_AppOutputPane::closeOtherTabsOfMovedTab()
{
    AppOutputPane pane;
    QList<FakeRunControl *> runs;
    for (const QString &name : {"a", "b", "c"})
        runs << startIn(pane, name);
    // Finished only after all three have started, which gives three tabs; as none runs any more,
    // closing them asks nothing.
    for (FakeRunControl *rc : runs)
        rc->finish();
    auto tabs = qobject_cast<TabWidget *>(pane.outputWidget(nullptr)->findChild<QTabWidget *>());
    QVERIFY(tabs);
    // Turns a, b, c into c, a, b. Index 1 is now "a", while counting in the order of creation
    // would give "b".
    tabs->tabBar()->moveTab(2, 0);
    QCOMPARE(tabTitles(pane), QStringList({"c", "a", "b"}));

    MenuChooser chooser(2);
    emit tabs->contextMenuRequested(QPoint(1, 1), 1);
    QVERIFY(chooser.chosen);
    QCOMPARE(tabTitles(pane), QStringList{"a"});
}

void tst_AppOutputPane::tabsClosedDuringPrompt_data()
{
    QTest::addColumn<QString>("asker");
    QTest::addColumn<int>("closedTab");
    QTest::newRow("stop-button-own-tab") << "stop" << 0;
    QTest::newRow("confirm-close-other-tab") << "confirm" << 1;
    QTest::newRow("confirm-close-own-tab") << "confirm" << 0;
}

// A prompt runs an event loop in which tabs may close; the asker must not
// touch a program or record that went meanwhile.
void tst_AppOutputPane::tabsClosedDuringPrompt()
{
    QFETCH(QString, asker);
    QFETCH(int, closedTab);
    AppOutputPane pane;
    auto first = new PromptingRunControl("first");
    auto second = new PromptingRunControl("second");
    for (FakeRunControl *rc : {first, second}) {
        pane.createOutputWindow(rc);
        rc->start();
    }
    // The stop action works on the current tab, so the program with the callback has to be
    // selected.
    pane.selectTab(first);
    // With closedTab 0 the program's own tab goes while its prompt is still being answered; with 1
    // it is the neighbour's.
    first->duringPrompt = [&] { pane.closeTab(closedTab, AppOutputPane::NoPrompt); };

    if (asker == "stop") {
        QAction *stop = stopAction(pane);
        QVERIFY(stop && stop->isEnabled());
        stop->trigger();
    } else {
        QVERIFY(pane.confirmClose());
    }
    QCOMPARE(FakeRunControl::deleted, 1);
    QCOMPARE(tabTitles(pane), QStringList{closedTab == 0 ? "second" : "first"});
}

void tst_AppOutputPane::tabClosedWhileMenuOpen_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("left");
    // The menu opens on "b" at index 1, and "a" closes meanwhile. Closing "b" then leaves "c", and
    // closing the others leaves "b"; a remembered index 1 would hit "c" instead.
    QTest::newRow("close-tab") << 0 << QStringList{"c"};
    QTest::newRow("close-other-tabs") << 2 << QStringList{"b"};
}

// The menu runs an event loop; a tab that closes meanwhile must not make
// the choice apply to a different tab.
void tst_AppOutputPane::tabClosedWhileMenuOpen()
{
    QFETCH(int, choice);
    QFETCH(QStringList, left);
    AppOutputPane pane;
    FakeRunControl *closing = startIn(pane, "a", RunControl::StopPending);
    FakeRunControl *b = startIn(pane, "b");
    FakeRunControl *c = startIn(pane, "c");
    b->finish();
    c->finish();
    QVERIFY(!pane.closeTab(0, AppOutputPane::NoPrompt));  // closes once it finished
    auto tabs = qobject_cast<TabWidget *>(pane.outputWidget(nullptr)->findChild<QTabWidget *>());

    MenuChooser chooser(choice, [&] {
        // The first call ends "a" and refuses, because the tab goes only later from the event
        // loop; the next calls wait until two tabs are left. Clearing the pointer keeps finish()
        // from being called again.
        if (closing) {
            closing->finish();
            closing = nullptr;
            return false;
        }
        return tabs->count() == 2;
    });
    emit tabs->contextMenuRequested(QPoint(1, 1), 1);  // on "b"
    QVERIFY(chooser.chosen);
    QCOMPARE(tabTitles(pane), left);
}

// A prompt among the closes of "Close Other Tabs" closes a tab itself: the
// tab the menu was opened on still stays.
void tst_AppOutputPane::closeOtherTabsWhilePromptClosesOne()
{
    AppOutputPane pane;
    startIn(pane, "p");
    startIn(pane, "k");
    auto q = new PromptingRunControl("q");
    pane.createOutputWindow(q);
    q->start();
    // Closes "p" at index 0 while "q" is being asked, which moves "k" from index 1 to 0 in the
    // middle of the closes.
    q->duringPrompt = [&] { pane.closeTab(0, AppOutputPane::NoPrompt); };
    auto tabs = qobject_cast<TabWidget *>(pane.outputWidget(nullptr)->findChild<QTabWidget *>());

    MenuChooser chooser(2);
    TestLib::DialogAnswerer answerer;  // "k" is never asked
    emit tabs->contextMenuRequested(QPoint(1, 1), 1);  // on "k"
    QVERIFY(chooser.chosen);
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(q->prompts, 1);
    QCOMPARE(tabTitles(pane), QStringList{"k"});
}

QTEST_MAIN(tst_AppOutputPane)

#include "tst_appoutputpane.moc"
