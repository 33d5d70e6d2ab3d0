/*
 * Drives FancyMainWindow through its public interface and checks title bars, the dock menu and
 * saved layouts. Static helpers fill a window with three text views, show it and look docks up
 * again by object name. The tests then send events, click buttons or toggle menu actions, and read
 * the outcome from size hints, visibility and the dynamic property "DockWidgetActiveState".
 * Auto-hide has to be switched through its menu action, which is found by position. Every test
 * builds its own window on the stack, so no state passes from one to the next.
 */
#include <utils/fancymainwindow.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

using namespace Utils;

// The object name is the key that later finds the dock and its saved value, while the window title
// is the text seen in the title bar and the menu. The view is returned without a parent; it gets
// one when it is put into a dock widget.
static QWidget *makeView(const QString &name, const QString &title)
{
    auto view = new QTextEdit;
    view->setObjectName(name);
    view->setWindowTitle(title);
    return view;
}

// A window with the views "Alpha", "beta" and "Gamma"; Gamma starts floating.
static void populate(FancyMainWindow &window)
{
    window.setCentralWidget(new QLabel("central"));
    QDockWidget *alpha = window.createDockFor(makeView("alpha", "Alpha"));
    QDockWidget *beta = window.createDockFor(makeView("beta", "beta"));
    QDockWidget *gamma = window.createDockFor(makeView("gamma", "Gamma"));
    window.addDockWidget(Qt::LeftDockWidgetArea, alpha);
    window.addDockWidget(Qt::RightDockWidgetArea, beta);
    window.addDockWidget(Qt::BottomDockWidgetArea, gamma);
}

// Gives false if the window is not exposed before the wait times out. Callers wrap the call in
// QVERIFY, so a test ends there instead of checking widgets that were never laid out on screen.
static bool showPopulated(FancyMainWindow &window)
{
    populate(window);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// Relies on createDockFor() naming a dock after its view, so "alpha" is found as
// "alphaDockWidget". An unknown name gives null, and callers use the result without checking it.
static QDockWidget *dock(const FancyMainWindow &window, const QString &name)
{
    return window.findChild<QDockWidget *>(name + "DockWidget");
}

// Runs the event loop until a timer started now, and due after the title bar's
// hover delay, has fired: Qt fires due timers in the order they fall due.
static void passHoverDelay()
{
    QEventLoop loop;
    QTimer::singleShot(800, &loop, &QEventLoop::quit);
    loop.exec();
}

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row.
class tst_FancyMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void createDockFor();
    void titleBarCollapses();
    void titleBarOpensAfterHover();
    void titleBarStaysClosed_data();
    void titleBarStaysClosed();
    void floatingTitleBarStaysOpen();
    void saveRestoreRoundTrip();
    void restoreDefaults();
    void floatingDocksFollowWindow();
    void trackingRules();
    void dockMenu();
    void titleBarCloseButton();
    void titleBarFloatButton();
    void titleBarLayout();
    void resetLayoutSignal();
};

void tst_FancyMainWindow::createDockFor()
{
    FancyMainWindow window;
    QWidget *view = makeView("log", "Log");
    QDockWidget *dockWidget = window.createDockFor(view);
    QVERIFY(dockWidget);
    QCOMPARE(dockWidget->objectName(), QString("logDockWidget"));
    QCOMPARE(dockWidget->windowTitle(), QString("Log"));
    QCOMPARE(dockWidget->widget(), view);
    QCOMPARE(dockWidget->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                         | QDockWidget::DockWidgetFloatable);
    QCOMPARE(dockWidget->property("DockWidgetActiveState"), QVariant(true));
    QCOMPARE(dockWidget->titleBarWidget()->property("managed_titlebar"), QVariant(1));
    QCOMPARE(window.dockWidgets(), QList<QDockWidget *>{dockWidget});
    // A null view yields no dock at all rather than an empty one.
    QVERIFY(!window.createDockFor(nullptr));
}

void tst_FancyMainWindow::titleBarCollapses()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QVERIFY(window.autoHideTitleBars());

    QWidget *titleBar = dock(window, "alpha")->titleBarWidget();
    auto label = titleBar->findChild<QLabel *>();
    QCOMPARE(label->text(), QString("Alpha"));
    // Collapsing works through the size hints. Both must be 0, since a layout honours the minimum
    // as well as the preferred height and either one could keep the bar open.
    QCOMPARE(titleBar->sizeHint().height(), 0);
    QCOMPARE(titleBar->minimumSizeHint().height(), 0);
    // isHidden() tells whether the label itself was hidden, regardless of whether its parents are
    // on screen.
    QVERIFY(label->isHidden());

    // Switching auto-hide off shows every title bar's controls at once.
    QMenu menu;
    window.fillDockMenu(&menu);
    // The menu ends with the auto-hide action, a separator and the reset action, so auto-hide is
    // always third from the end. With three views there are 7 entries, and 7 - 3 gives index 4.
    QAction *autoHide = menu.actions().at(menu.actions().size() - 3);
    autoHide->setChecked(false);
    QVERIFY(!window.autoHideTitleBars());
    QVERIFY(titleBar->sizeHint().height() > 0);
    QVERIFY(!label->isHidden());
    QVERIFY(!dock(window, "beta")->titleBarWidget()->findChild<QLabel *>()->isHidden());

    // A floating view always shows its controls.
    autoHide->setChecked(true);
    QCOMPARE(titleBar->sizeHint().height(), 0);
    dock(window, "alpha")->setFloating(true);
    QVERIFY(titleBar->sizeHint().height() > 0);
    // Docking the view again must collapse the bar without another toggle of the switch.
    dock(window, "alpha")->setFloating(false);
    QCOMPARE(titleBar->sizeHint().height(), 0);
}

void tst_FancyMainWindow::titleBarOpensAfterHover()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *alpha = dock(window, "alpha");
    QWidget *titleBar = alpha->titleBarWidget();
    const QPoint pos(5, 0);
    // Events sent by hand do not change QCursor::pos(), so the real cursor is moved to the same
    // spot. Some platforms ignore setPos(), which the comparison below detects.
    QCursor::setPos(alpha->mapToGlobal(pos));
    if (QCursor::pos() != alpha->mapToGlobal(pos))
        QSKIP("The platform does not move the cursor.");

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(alpha, &enter);
    // The move goes to the inner widget because a collapsed title bar has no height in which to
    // receive it.
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alpha->widget(), &move);
    // Not at once: only the delay opens it.
    QCOMPARE(titleBar->sizeHint().height(), 0);
    // Polls until the bar opens or the macro's own timeout expires, so the test does not depend on
    // the exact length of the delay.
    QTRY_VERIFY(titleBar->sizeHint().height() > 0);

    // Closing has no delay: the height is compared right after the event, without running the
    // event loop.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(alpha, &leave);
    QCOMPARE(titleBar->sizeHint().height(), 0);
}

// Each row names one reason for a hover to fail, and titleBarStaysClosed() compares the string at
// the point where that step belongs. A name that matches no branch would leave a complete, valid
// hover at (5, 0), so a new row needs its own branch.
void tst_FancyMainWindow::titleBarStaysClosed_data()
{
    QTest::addColumn<QString>("step");

    QTest::newRow("below-the-strip") << "below";
    QTest::newRow("right-of-the-view") << "right";
    QTest::newRow("cursor-moved-away") << "away";
    QTest::newRow("left-before-the-delay") << "leave";
    QTest::newRow("moved-after-leaving") << "leave-then-move";
    QTest::newRow("moved-while-auto-hide-off") << "auto-hide-off";
}

// Mouse moves that must not open a collapsed title bar.
void tst_FancyMainWindow::titleBarStaysClosed()
{
    QFETCH(QString, step);

    // A plain view: its own coordinates are those of the dock's inner widget, so that the
    // platform's own mouse events for the cursor fall into the same place as ours.
    FancyMainWindow window;
    window.setCentralWidget(new QLabel("central"));
    QWidget *view = new QWidget;
    view->setObjectName("plain");
    view->setWindowTitle("Plain");
    // An empty QWidget has no size hint, so the minimum size gives the view room for the cursor
    // positions used below.
    view->setMinimumSize(100, 100);
    QDockWidget *alpha = window.createDockFor(view);
    window.addDockWidget(Qt::LeftDockWidgetArea, alpha);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *titleBar = alpha->titleBarWidget();
    // The collapsed title bar would report a height of 0, so the height of its first button is
    // used as the height of the hover strip.
    const int strip = titleBar->findChildren<QAbstractButton *>().at(0)->height();
    QPoint pos(5, 0);
    // Both positions lie just outside the strip. With a strip of 20, "below" uses y = 21; with a
    // view 100 wide, "right" uses x = 100, while the last column inside is 99.
    if (step == "below")
        pos.ry() = strip + 1;
    else if (step == "right")
        pos.rx() = view->width();
    QCursor::setPos(view->mapToGlobal(pos));
    if (QCursor::pos() != view->mapToGlobal(pos))
        QSKIP("The platform does not move the cursor.");
    // Delivers events caused by moving the cursor now, so that they do not mix with the sequence
    // sent below.
    QCoreApplication::processEvents();

    QMenu menu;
    window.fillDockMenu(&menu);
    QAction *autoHide = menu.actions().at(menu.actions().size() - 3);
    if (step == "auto-hide-off")
        autoHide->setChecked(false);

    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alpha, &enter);
    if (step == "leave-then-move")
        QApplication::sendEvent(alpha, &leave);
    // The order of events is what the rows differ in: "leave-then-move" has already left before
    // this move, while "away" and "leave" change the situation after it, before the delay has run
    // out.
    QApplication::sendEvent(view, &move);
    if (step == "away")
        QCursor::setPos(view->mapToGlobal(pos + QPoint(0, strip + 10)));
    else if (step == "leave")
        QApplication::sendEvent(alpha, &leave);
    // The height is 0 from the start, so polling would succeed at once. Only waiting out the whole
    // delay shows that the bar did not open.
    passHoverDelay();
    // Matters for "auto-hide-off", where an open bar is normal until the switch is back on; the
    // height must then return to 0 despite the earlier move. In the other rows the action is
    // already checked and nothing changes.
    autoHide->setChecked(true);
    QCOMPARE(titleBar->sizeHint().height(), 0);
}

// The same Enter and Leave pair that closes the bar of a docked view must leave a floating one
// open.
void tst_FancyMainWindow::floatingTitleBarStaysOpen()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *alpha = dock(window, "alpha");
    alpha->setFloating(true);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(alpha, &enter);
    QApplication::sendEvent(alpha, &leave);
    QVERIFY(alpha->titleBarWidget()->sizeHint().height() > 0);
}

void tst_FancyMainWindow::saveRestoreRoundTrip()
{
    // Declared outside the block so that the settings outlive the first window, which is destroyed
    // before the second one is built.
    QHash<QString, QVariant> saved;
    {
        FancyMainWindow window;
        QVERIFY(showPopulated(window));
        // populate() puts beta on the right, so finding it at the top in the second window proves
        // that the area came from the saved state.
        window.addDockWidget(Qt::TopDockWidgetArea, dock(window, "beta"));
        dock(window, "gamma")->setFloating(true);
        dock(window, "alpha")->close();
        window.fillDockMenu(new QMenu(&window));
        saved = window.saveSettings();
        QCOMPARE(saved.value("AutoHideTitleBars"), QVariant(true));
        QCOMPARE(saved.value("alphaDockWidget"), QVariant(false));
        QCOMPARE(saved.value("betaDockWidget"), QVariant(true));
        const QByteArray state = saved.value("State").toByteArray();
        // QMainWindow refuses a state whose version number differs from the one it was saved with.
        // Version 1 failing and 2 succeeding pins the number; changing it would make stored
        // layouts unreadable.
        QVERIFY(!window.restoreState(state, 1));
        QVERIFY(window.restoreState(state, 2));
    }
    // Replaces the saved true with false, the opposite of a new window's setting, so the check
    // below cannot pass by default.
    saved.insert("AutoHideTitleBars", false);

    FancyMainWindow window;
    // The docks must exist before restoring, because QMainWindow matches saved entries to docks by
    // object name.
    populate(window);
    window.restoreSettings(saved);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.dockWidgetArea(dock(window, "beta")), Qt::TopDockWidgetArea);
    QVERIFY(dock(window, "gamma")->isFloating());
    QVERIFY(dock(window, "gamma")->isVisible());
    QVERIFY(!dock(window, "alpha")->isVisible());
    QVERIFY(!window.autoHideTitleBars());
    // The state bytes also hold geometry, so only the recorded values are compared.
    QHash<QString, QVariant> resaved = window.saveSettings();
    resaved.remove("State");
    saved.remove("State");
    QCOMPARE(resaved, saved);
}

void tst_FancyMainWindow::restoreDefaults()
{
    FancyMainWindow window;
    populate(window);
    QMenu menu;
    window.fillDockMenu(&menu);
    menu.actions().at(menu.actions().size() - 3)->setChecked(false);
    // Only beta has an entry. The missing auto-hide value falls back to true, although it was just
    // switched off, and alpha without an entry is recorded as inactive.
    window.restoreSettings({{"betaDockWidget", true}});
    QVERIFY(window.autoHideTitleBars());
    QCOMPARE(dock(window, "alpha")->property("DockWidgetActiveState"), QVariant(false));
    QCOMPARE(dock(window, "beta")->property("DockWidgetActiveState"), QVariant(true));
}

void tst_FancyMainWindow::floatingDocksFollowWindow()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *beta = dock(window, "beta");
    QDockWidget *gamma = dock(window, "gamma");
    beta->setFloating(true);
    gamma->setFloating(true);
    // Beta is closed by choice and gamma stays open, so showing the window again must tell the two
    // apart.
    beta->close();

    window.hide();
    QVERIFY(!gamma->isVisible());
    QVERIFY(!beta->isVisible());
    // Hiding along with the window must not count as closing: the recorded true is what brings
    // gamma back.
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(true));

    window.show();
    QVERIFY(gamma->isVisible());
    QVERIFY(!beta->isVisible());

    // Re-enabling the tracking records what is open now.
    window.setDockStateTracking(false);
    gamma->close();
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(true));
    window.setDockStateTracking(true);
    QCOMPARE(gamma->property("DockWidgetActiveState"), QVariant(false));
}

void tst_FancyMainWindow::trackingRules()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *alpha = dock(window, "alpha");
    QDockWidget *beta = dock(window, "beta");

    // Switching tracking off records nothing.
    alpha->setProperty("DockWidgetActiveState", false);
    window.setDockStateTracking(false);
    QCOMPARE(alpha->property("DockWidgetActiveState"), QVariant(false));
    window.setDockStateTracking(true);
    QCOMPARE(alpha->property("DockWidgetActiveState"), QVariant(true));

    // Only floating views follow the window; docked ones stay as they are.
    alpha->setProperty("DockWidgetActiveState", false);
    window.hide();
    window.show();
    QVERIFY(alpha->isVisible());

    // While the window is hidden, nothing is recorded.
    beta->setFloating(true);
    beta->close();
    QCOMPARE(beta->property("DockWidgetActiveState"), QVariant(false));
    window.hide();
    // Beta is really shown here, yet the recorded value stays false because the window is hidden.
    beta->show();
    QCOMPARE(beta->property("DockWidgetActiveState"), QVariant(false));
}

void tst_FancyMainWindow::dockMenu()
{
    FancyMainWindow window;
    populate(window);
    QDockWidget *managed = window.createDockFor(makeView("toolbar", "Toolbar"));
    // A dock carrying this property gets no menu entry, which is why "Toolbar" is missing from the
    // expected texts.
    managed->setProperty("managed_dockwidget", "ManagedDockWidget");
    window.addDockWidget(Qt::TopDockWidgetArea, managed);
    // A dock widget of some inner widget is not one of the window's views.
    new QDockWidget("Nested", window.centralWidget());

    QMenu menu;
    window.fillDockMenu(&menu);
    QStringList texts;
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions)
        texts << (action->isSeparator() ? QString("--") : action->text());
    // The views come in alphabetical order regardless of case; a plain comparison of characters
    // would put "beta" after "Gamma".
    QCOMPARE(texts, (QStringList{"Alpha", "beta", "Gamma", "--", "Automatically Hide View Title Bars",
                                 "--", "Reset to Default Layout"}));
    QCOMPARE(actions.at(3), window.firstMenuSeparator());
    QCOMPARE(actions.at(5), window.secondMenuSeparator());
    QCOMPARE(actions.at(6), window.resetLayoutAction());

    // Hides all seven entries, separators included, not just those of the views.
    window.setDockActionsVisible(false);
    for (QAction *action : actions)
        QVERIFY(!action->isVisible());
}

void tst_FancyMainWindow::titleBarCloseButton()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *beta = dock(window, "beta");
    QVERIFY(beta->isVisible());
    // Limited to direct children, which are the float button at index 0 and the close button at
    // index 1.
    const QList<QAbstractButton *> buttons
        = beta->titleBarWidget()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->focusPolicy(), Qt::NoFocus);
    // click() needs only an enabled button, so it works even though the collapsed bar hides its
    // controls.
    buttons.at(1)->click();
    QVERIFY(!beta->isVisible());
    QCOMPARE(beta->property("DockWidgetActiveState"), QVariant(false));
    // Using the float button of a closed view must not disturb the other views.
    buttons.at(0)->click();
    QVERIFY(dock(window, "alpha")->isVisible());
}

void tst_FancyMainWindow::titleBarFloatButton()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QDockWidget *beta = dock(window, "beta");
    QVERIFY(!beta->isFloating());
    beta->titleBarWidget()->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly).at(0)->click();
    QVERIFY(beta->isFloating());
}

void tst_FancyMainWindow::titleBarLayout()
{
    FancyMainWindow window;
    QVERIFY(showPopulated(window));
    QWidget *titleBar = dock(window, "alpha")->titleBarWidget();
    auto label = titleBar->findChild<QLabel *>();
    const QList<QAbstractButton *> buttons
        = titleBar->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 2);
    for (QAbstractButton *button : buttons)
        QVERIFY(button->isHidden());

    QMenu menu;
    window.fillDockMenu(&menu);
    menu.actions().at(menu.actions().size() - 3)->setChecked(false);
    // The new size hint takes effect only once the event loop has processed the layout request, so
    // the height is polled.
    QTRY_VERIFY(titleBar->height() > 0);
    const int margin = titleBar->style()->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin);
    const int iconSize = titleBar->style()->pixelMetric(QStyle::PM_SmallIconSize);
    for (QAbstractButton *button : buttons) {
        QVERIFY(!button->isHidden());
        // An icon may be smaller than the size asked for, so the expected side uses its actual
        // size. With a margin of 2 and a 16 by 16 icon, the button is 2 * 2 + 16 = 20 on each side
        // and the title bar 22 high.
        const QSize icon = button->icon().actualSize(QSize(iconSize, iconSize));
        const int side = 2 * margin + qMax(icon.width(), icon.height());
        QCOMPARE(button->sizeHint(), QSize(side, side));
    }
    QCOMPARE(titleBar->sizeHint().height(), buttons.at(1)->sizeHint().height() + 2);
    QCOMPARE(label->x(), 4);
    // QRect::right() is the last column inside the rectangle, so a button flush with the edge of a
    // bar 200 wide ends at 199.
    QCOMPARE(buttons.at(1)->geometry().right(), titleBar->width() - 1);
    QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
}

void tst_FancyMainWindow::resetLayoutSignal()
{
    FancyMainWindow window;
    QSignalSpy spy(&window, &FancyMainWindow::resetLayout);
    window.resetLayoutAction()->trigger();
    QCOMPARE(spy.count(), 1);
    // Null until a dock is set; afterwards the getter returns the very pointer it was given.
    QCOMPARE(window.toolBarDockWidget(), nullptr);
    QDockWidget toolBarDock;
    window.setToolBarDockWidget(&toolBarDock);
    QCOMPARE(window.toolBarDockWidget(), &toolBarDock);
}

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_FancyMainWindow)

#include "tst_fancymainwindow.moc"
