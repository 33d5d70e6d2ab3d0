/*
 * Drives the shared ToolTip instance with show, hide and hand-made events, and checks the outcome
 * from outside: the visible tip window, the shown and hidden signals, and two timers found by
 * object name. Events are sent synchronously, so immediate effects can be checked on the next
 * line, while delayed hiding takes 300 ms and is waited for. Because the instance outlives each
 * test, init() creates a fresh owner window and cleanup() dismisses the tip and lets pending
 * delays run out before that window is deleted.
 */
#include <testlib/timerfirings.h>
#include <utils/tooltip.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace Utils;

class tst_ToolTip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showTimes_data();
    void showTimes();
    void sameContentKeepsTimer();
    void placement_data();
    void placement();
    void clicksHideTextTip();
    void clicksAndWidgetTip();
    void leavingRectHidesLater();
    void emptyTextHidesLater();
    void delayedHideSurvivesUnchangedShow();
    void helpId();
    void nullWidgetWithRect();
    void pinWidget();
    void showAfterDelayedHide_data();
    void showAfterDelayedHide();
    void filterEvents_data();
    void filterEvents();
    void noFilterAfterHide();
    void nullWidgetKeepsPreviousRect();
    void placementClamped_data();
    void placementClamped();
    void wordWrap_data();
    void wordWrap();

private:
    static QTimer *timer(const char *name);
    static QWidget *tip();
    static void click(QWidget *w);

    // Widget that the tips belong to, new for each test and row. Rectangles passed to show() are
    // in its coordinates.
    QWidget *m_owner = nullptr;
};

// Searches the children of the instance by object name, so the tests depend on the names
// "showTimer" and "hideDelayTimer". An unknown name gives null, which callers do not check.
QTimer *tst_ToolTip::timer(const char *name)
{
    return ToolTip::instance()->findChild<QTimer *>(QLatin1String(name));
}

// The window is found by class name, which needs no access to the internal class. Hidden windows
// are skipped, so null means that no tip is on screen.
QWidget *tst_ToolTip::tip()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("Utils::Internal::QTipLabel") && w->isVisible())
            return w;
    }
    return nullptr;
}

// A press alone is enough to dismiss a tip, so no release follows. sendEvent() delivers before it
// returns and does not take ownership, which lets the event live on the stack.
void tst_ToolTip::click(QWidget *w)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), w->mapToGlobal(QPoint(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

void tst_ToolTip::init()
{
    m_owner = new QWidget;
    m_owner->setGeometry(50, 50, 200, 200);
    m_owner->show();
    // Losing activation hides a text tip, as filterEvents() shows, so the window has to settle
    // before a test shows one.
    QVERIFY(QTest::qWaitForWindowActive(m_owner));
}

void tst_ToolTip::cleanup()
{
    // A press on the owner is outside any tip and hides text and widget tips at once, without the
    // delay.
    if (ToolTip::isVisible()) {
        QSignalSpy hidden(ToolTip::instance(), &ToolTip::hidden);
        click(m_owner);
        QTRY_VERIFY(!ToolTip::isVisible());
    }
    // Longer than the 300 ms hide delay, so a timer started in one test cannot fire in the next.
    QTest::qWait(350); // let any pending delayed hide run out
    delete m_owner;
}

void tst_ToolTip::showTimes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("time");
    QTest::newRow("short") << 10 << 10000;
    QTest::newRow("100-characters") << 100 << 10000;
    // The rows fit 10 seconds plus 40 ms for each character beyond 100: 10000 + 50 * 40 = 12000.
    QTest::newRow("150-characters") << 150 << 12000;
    // Length 0 selects a tip with a widget as content, which has a fixed and longer time.
    QTest::newRow("widget") << 0 << 30000;
}

void tst_ToolTip::showTimes()
{
    QFETCH(int, length);
    QFETCH(int, time);
    QSignalSpy shown(ToolTip::instance(), &ToolTip::shown);
    if (length)
        ToolTip::show(QPoint(100, 100), QString(length, QLatin1Char('x')), m_owner);
    else
        ToolTip::show(QPoint(100, 100), new QLabel("content"), m_owner);
    QVERIFY(ToolTip::isVisible());
    QCOMPARE(shown.count(), 1);
    QVERIFY(timer("showTimer")->isActive());
    QCOMPARE(timer("showTimer")->interval(), time);
}

void tst_ToolTip::sameContentKeepsTimer()
{
    const QRect rect(0, 0, 100, 100);
    const QPoint inside = m_owner->mapToGlobal(QPoint(10, 10));
    ToolTip::show(inside, QString("same"), m_owner, QString(), rect);
    QWidget *first = tip();
    // Lets the timer run down visibly. If the second show restarted it, about 10000 ms would
    // remain; if not, about 9850, which is below the 9900 checked.
    QTest::qWait(150);
    QSignalSpy shown(ToolTip::instance(), &ToolTip::shown);
    ToolTip::show(m_owner->mapToGlobal(QPoint(20, 20)), QString("same"), m_owner, QString(),
                  rect);
    // The spy was created after the first show, so this one signal belongs to the repeated show:
    // it is announced although the tip stays as it is.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(tip(), first);
    QVERIFY2(timer("showTimer")->remainingTime() <= 9900,
             qPrintable(QString::number(timer("showTimer")->remainingTime())));

    // New text in the same window counts as a new tip, so the full time starts again.
    ToolTip::show(inside, QString("different"), m_owner, QString(), rect);
    QCOMPARE(tip(), first); // the window is reused
    QVERIFY(timer("showTimer")->remainingTime() > 9900);
    QCOMPARE(qobject_cast<QLabel *>(first)->text(), QString("different"));
}

void tst_ToolTip::placement_data()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("flipped");
    QTest::newRow("middle") << s.center() << false;
    // right() and bottom() name the last pixel that is still on the screen, so this point is
    // inside it, unlike the next row's.
    QTest::newRow("bottom-right") << QPoint(s.right(), s.bottom()) << true;
    QTest::newRow("outside-bottom-right") << (s.bottomRight() + QPoint(50, 50)) << true;
}

void tst_ToolTip::placement()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, flipped);
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    ToolTip::show(pos, QString("a tip near the corner"), m_owner);
    QWidget *t = tip();
    QVERIFY(t);
    // The algorithm places the window by its frame and its own size.
    const QRect g(t->frameGeometry().topLeft(), t->size());
    QVERIFY2(s.contains(g), qPrintable(QString("%1,%2 %3x%4").arg(g.x()).arg(g.y())
                                       .arg(g.width()).arg(g.height())));
    if (!flipped) {
        QCOMPARE(g.topLeft(), pos + ToolTip::tipOffset());
        return;
    }
    // A tip that does not fit below and to the right moves to the other side of the point, so it
    // must not cover it.
    QVERIFY(g.right() < pos.x());
    QVERIFY(g.bottom() < pos.y());
    // For a tip of 100 x 20 the offset is (2 - 4 - 100, 21 - 24 - 20) = (-102, -23). Its right
    // edge is then 3 pixels left of the point and its bottom edge 4 above. For a point off the
    // screen the exact corner is left open.
    if (s.contains(pos))
        QCOMPARE(g.topLeft(), pos + QPoint(2 - 4 - g.width(), 21 - 24 - g.height()));
}

void tst_ToolTip::clicksHideTextTip()
{
    ToolTip::show(QPoint(100, 100), QString("text"), m_owner);
    QSignalSpy hidden(ToolTip::instance(), &ToolTip::hidden);
    click(tip());
    QVERIFY(!ToolTip::isVisible());
    QCOMPARE(hidden.count(), 1);
}

void tst_ToolTip::clicksAndWidgetTip()
{
    auto content = new QWidget;
    auto button = new QPushButton("inside", content);
    auto layout = new QVBoxLayout(content);
    layout->addWidget(button);
    ToolTip::show(QPoint(100, 100), content, m_owner);
    // A press on a child of the content must leave the tip open, or controls inside it could not
    // be used.
    click(button);
    QVERIFY(ToolTip::isVisible());
    QSignalSpy hidden(ToolTip::instance(), &ToolTip::hidden);
    click(m_owner);
    QVERIFY(!ToolTip::isVisible());
    QCOMPARE(hidden.count(), 1);
}

void tst_ToolTip::leavingRectHidesLater()
{
    auto content = new QLabel("interactive");
    // The position (10, 10) lies inside the 50 x 50 rectangle, and the later move to (120, 120)
    // outside it but still within the owner.
    ToolTip::show(m_owner->mapToGlobal(QPoint(10, 10)), content, m_owner, QString(),
                  QRect(0, 0, 50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 120), m_owner->mapToGlobal(QPoint(120, 120)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_owner, &move);
    QVERIFY(ToolTip::isVisible());
    QVERIFY(timer("hideDelayTimer")->isActive());
    QCOMPARE(timer("hideDelayTimer")->interval(), 300);

    // Entering the tip cancels the pending hide, so the pointer can travel from the owner to the
    // tip's content.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tip(), &enter);
    QVERIFY(!timer("hideDelayTimer")->isActive());
    // Waits longer than the 300 ms delay to show that the hide was cancelled and not merely late.
    QTest::qWait(400);
    QVERIFY(ToolTip::isVisible());

    QCoreApplication::sendEvent(m_owner, &move);
    QTRY_VERIFY_WITH_TIMEOUT(!ToolTip::isVisible(), 3000);
}

void tst_ToolTip::emptyTextHidesLater()
{
    ToolTip::show(QPoint(100, 100), QString("text"), m_owner);
    QSignalSpy shown(ToolTip::instance(), &ToolTip::shown);
    QSignalSpy hidden(ToolTip::instance(), &ToolTip::hidden);
    TestLib::TimerFirings timers([] { return !ToolTip::isVisible(); });
    // Showing an empty text is a request to hide, and it takes the delayed way: the tip is still
    // visible right afterwards and no shown signal is sent.
    ToolTip::show(QPoint(100, 100), QString(), m_owner);
    QVERIFY(ToolTip::isVisible());
    QVERIFY(timer("hideDelayTimer")->isActive());
    QCOMPARE(timer("hideDelayTimer")->interval(), 300);
    QTRY_VERIFY_WITH_TIMEOUT(!ToolTip::isVisible(), 3000);
    // Shown until the delay timer fired, hidden by that firing alone.
    QVERIFY(timers.waitedFor(300));
    const QList<TestLib::TimerFirings::Firing> changes = timers.changes();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().interval, 300);
    QVERIFY(changes.first().singleShot);
    QCOMPARE(shown.count(), 0);
    QCOMPARE(hidden.count(), 1);
}

void tst_ToolTip::delayedHideSurvivesUnchangedShow()
{
    ToolTip::show(QPoint(100, 100), QString("text"), m_owner);
    // hide() merely starts the delay, so the tip is still up when the same content is shown again.
    // That show must not rescue it.
    ToolTip::hide();
    ToolTip::show(QPoint(100, 100), QString("text"), m_owner);
    QVERIFY(timer("hideDelayTimer")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!ToolTip::isVisible(), 3000);
}

void tst_ToolTip::helpId()
{
    QCOMPARE(ToolTip::contextHelpId(), QString());
    ToolTip::show(QPoint(100, 100), QString("with help"), m_owner, "help.id");
    QCOMPARE(ToolTip::contextHelpId(), QString("help.id"));
    // With a help id the text is wrapped in a table next to an F1 picture, so the label's text is
    // no longer the string passed in. The picture is checked separately, since a label would not
    // report a missing one.
    QCOMPARE(qobject_cast<QLabel *>(tip())->text(),
             QString("<table><tr><td valign=middle>with help</td><td>&nbsp;&nbsp;"
                     "<img src=\":/utils/tooltip/images/f1.png\"></td></tr></table>"));
    QVERIFY(QFile::exists(":/utils/tooltip/images/f1.png"));
}

void tst_ToolTip::nullWidgetWithRect()
{
    // The test fails if this warning does not appear. The rectangle has no widget to relate to,
    // but the tip is shown anyway.
    QTest::ignoreMessage(QtWarningMsg, "ToolTip::show: Cannot pass null widget if rect is set");
    ToolTip::show(QPoint(100, 100), QString("text"), nullptr, QString(), QRect(0, 0, 10, 10));
    QVERIFY(ToolTip::isVisible());
}

void tst_ToolTip::pinWidget()
{
    auto content = new QWidget;
    auto inner = new QLabel("pinned", content);
    ToolTip::show(QPoint(100, 100), content, m_owner);
    // Taken before pinning, because the tip window goes away afterwards while the content has to
    // stay at the same place.
    const QPoint corner = tip()->mapToGlobal(QPoint(0, 0));
    // The first argument has to lie within the tip's content. The owner does not, so nothing is
    // pinned; the nested label does, and the whole content is pinned with it.
    QVERIFY(!ToolTip::pinToolTip(m_owner, m_owner));
    QVERIFY(ToolTip::pinToolTip(inner, m_owner));
    // The content now belongs to the owner but is a window of its own, so it survives the end of
    // the tip.
    QCOMPARE(content->parentWidget(), m_owner);
    QVERIFY(content->isWindow());
    QVERIFY(content->isVisible());
    QCOMPARE(content->pos(), corner);
    QTRY_VERIFY_WITH_TIMEOUT(!ToolTip::isVisible(), 3000);
    QTest::qWait(50);
    QVERIFY(content->isVisible()); // lives on without its tip
    QPointer<QWidget> guard(content);
    content->close();
    QTRY_VERIFY(!guard); // closing the pinned window deletes it
}

void tst_ToolTip::showAfterDelayedHide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("otherWidget");
    QTest::addColumn<QString>("helpId");
    QTest::addColumn<QPoint>("localPos");
    QTest::addColumn<bool>("kept");
    // Moving from (10, 10) to (20, 20) stays inside the 50 x 50 rectangle and changes nothing
    // else, so the pending hide keeps running. The other rows each change one thing that sets the
    // tip up again.
    QTest::newRow("unchanged-inside-rect") << "text" << false << "" << QPoint(20, 20) << true;
    QTest::newRow("outside-rect") << "text" << false << "" << QPoint(70, 70) << false;
    QTest::newRow("other-text") << "other" << false << "" << QPoint(10, 10) << false;
    QTest::newRow("other-widget") << "text" << true << "" << QPoint(10, 10) << false;
    QTest::newRow("other-help-id") << "text" << false << "id" << QPoint(10, 10) << false;
}

// A show that sets the tip up again cancels a pending delayed hide; one
// that changes nothing leaves it running.
void tst_ToolTip::showAfterDelayedHide()
{
    QFETCH(QString, text);
    QFETCH(bool, otherWidget);
    QFETCH(QString, helpId);
    QFETCH(QPoint, localPos);
    QFETCH(bool, kept);
    QWidget other(m_owner);
    // Placed at the owner's corner, so local positions map to the same global points for both
    // widgets and the row differs by the widget alone.
    other.setGeometry(0, 0, 100, 100);
    ToolTip::show(m_owner->mapToGlobal(QPoint(10, 10)), QString("text"), m_owner, QString(),
                  QRect(0, 0, 50, 50));
    QWidget *first = tip();
    ToolTip::hide();
    QVERIFY(timer("hideDelayTimer")->isActive());
    QWidget *w = otherWidget ? &other : m_owner;
    ToolTip::show(w->mapToGlobal(localPos), text, w, helpId, QRect(0, 0, 50, 50));
    QCOMPARE(timer("hideDelayTimer")->isActive(), kept);
    QVERIFY(ToolTip::isVisible());
    // Whether or not the hide was cancelled, the same window is reused.
    QCOMPARE(tip(), first);
    QCOMPARE(ToolTip::contextHelpId(), helpId);
    ToolTip::show(QPoint(100, 100), QString(), nullptr); // forget the local widget
}

void tst_ToolTip::filterEvents_data()
{
    QTest::addColumn<bool>("widgetTip");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QString>("target"); // owner, tip, content
    QTest::addColumn<bool>("delayFirst");
    QTest::addColumn<QString>("outcome"); // hidden, delay, nodelay
    const int focusIn = QEvent::FocusIn;
    const int deactivate = QEvent::WindowDeactivate;
    const int enter = QEvent::Enter;
    const int leave = QEvent::Leave;
    const int move = QEvent::MouseMove;
    QTest::newRow("text-focus-in") << false << focusIn << "owner" << false << "hidden";
    QTest::newRow("text-deactivate") << false << deactivate << "owner" << false << "hidden";
    QTest::newRow("widget-focus-in") << true << focusIn << "owner" << false << "nodelay";
    QTest::newRow("widget-deactivate") << true << deactivate << "owner" << false << "nodelay";
    // The rows with delayFirst start a hide before the event. "nodelay" then means that the event
    // cancelled it, "delay" that it was left running. In the other rows "delay" means that the
    // event itself started it.
    QTest::newRow("widget-enter-tip") << true << enter << "tip" << true << "nodelay";
    QTest::newRow("widget-enter-owner") << true << enter << "owner" << true << "delay";
    QTest::newRow("widget-enter-content") << true << enter << "content" << true << "delay";
    // Hovering a text tip does not keep it open; this works just for tips with a widget.
    QTest::newRow("text-enter-tip") << false << enter << "tip" << true << "delay";
    QTest::newRow("widget-leave-tip") << true << leave << "tip" << false << "delay";
    QTest::newRow("widget-leave-owner") << true << leave << "owner" << false << "nodelay";
    QTest::newRow("move-out-of-rect") << true << move << "owner" << false << "delay";
    // The position is outside the rectangle too, but the event goes to a widget other than the
    // owner, so it does not count as leaving.
    QTest::newRow("move-on-other-widget") << true << move << "content" << false << "nodelay";
}

void tst_ToolTip::filterEvents()
{
    QFETCH(bool, widgetTip);
    QFETCH(int, eventType);
    QFETCH(QString, target);
    QFETCH(bool, delayFirst);
    QFETCH(QString, outcome);
    auto content = new QLabel("content");
    const QPoint pos = m_owner->mapToGlobal(QPoint(10, 10));
    const QRect rect(0, 0, 50, 50);
    if (widgetTip)
        ToolTip::show(pos, content, m_owner, QString(), rect);
    else
        ToolTip::show(pos, QString("text"), m_owner, QString(), rect);
    QVERIFY(ToolTip::isVisible());
    if (delayFirst)
        ToolTip::hide();
    QWidget *receiver = target == "tip" ? tip() : target == "content" ? content : m_owner;
    QVERIFY(receiver);
    const auto type = QEvent::Type(eventType);
    if (type == QEvent::MouseMove) {
        QMouseEvent e(type, QPointF(120, 120), receiver->mapToGlobal(QPoint(120, 120)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &e);
    } else if (type == QEvent::FocusIn) {
        // Focus and mouse events need their own classes, since receivers cast them by type; the
        // remaining types here carry no extra data.
        QFocusEvent e(type);
        QCoreApplication::sendEvent(receiver, &e);
    } else {
        QEvent e(type);
        QCoreApplication::sendEvent(receiver, &e);
    }
    if (outcome == "hidden") {
        QVERIFY(!ToolTip::isVisible());
    } else {
        QVERIFY(ToolTip::isVisible());
        QCOMPARE(timer("hideDelayTimer")->isActive(), outcome == "delay");
    }
    // A shown widget tip owns its content. In the text rows the label was never handed over, so
    // the test deletes it.
    if (!widgetTip)
        delete content;
}

// The filter goes with the tip: events after an immediate hide start nothing.
void tst_ToolTip::noFilterAfterHide()
{
    ToolTip::show(m_owner->mapToGlobal(QPoint(10, 10)), QString("text"), m_owner, QString(),
                  QRect(0, 0, 50, 50));
    // The press hides at once, without the delay. The move that follows would start the delayed
    // hide if the tip were still up.
    click(m_owner);
    QVERIFY(!ToolTip::isVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 120), m_owner->mapToGlobal(QPoint(120, 120)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_owner, &move);
    QVERIFY(!timer("hideDelayTimer")->isActive());
}

void tst_ToolTip::nullWidgetKeepsPreviousRect()
{
    ToolTip::show(m_owner->mapToGlobal(QPoint(10, 10)), QString("first"), m_owner, QString(),
                  QRect(0, 0, 50, 50));
    QTest::ignoreMessage(QtWarningMsg, "ToolTip::show: Cannot pass null widget if rect is set");
    ToolTip::show(QPoint(100, 100), QString("second"), nullptr, QString(), QRect(0, 0, 10, 10));
    QVERIFY(ToolTip::isVisible());
    // Still the owner's tip with the first rectangle: leaving it hides later.
    QMouseEvent inside(QEvent::MouseMove, QPointF(30, 30), m_owner->mapToGlobal(QPoint(30, 30)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // (30, 30) is inside the first rectangle but outside the 10 x 10 one of the refused call, so
    // an idle timer shows which of them is in force.
    QCoreApplication::sendEvent(m_owner, &inside);
    QVERIFY(!timer("hideDelayTimer")->isActive());
    QMouseEvent outside(QEvent::MouseMove, QPointF(120, 120),
                        m_owner->mapToGlobal(QPoint(120, 120)), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(m_owner, &outside);
    QVERIFY(timer("hideDelayTimer")->isActive());
}

void tst_ToolTip::placementClamped_data()
{
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("topLeft");
    // A point 100 pixels beyond the upper left corner puts the tip exactly into that corner, with
    // no offset left over.
    QTest::newRow("outside-top-left") << (s.topLeft() - QPoint(100, 100)) << s.topLeft();
}

void tst_ToolTip::placementClamped()
{
    QFETCH(QPoint, pos);
    QFETCH(QPoint, topLeft);
    ToolTip::show(pos, QString("a tip off the screen"), m_owner);
    QWidget *t = tip();
    QVERIFY(t);
    QCOMPARE(t->frameGeometry().topLeft(), topLeft);
}

void tst_ToolTip::wordWrap_data()
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<int>("maxWidth");
    QTest::newRow("short") << "a short tip" << false << screenWidth / 2;
    QString words;
    // Measured with the font registered for the tip's class, since the default font could give
    // another width. The text grows by one word until it takes three quarters of the screen, well
    // over the half at which wrapping starts.
    while (QFontMetrics(QApplication::font("QTipLabel")).horizontalAdvance(words)
           < screenWidth * 3 / 4) {
        words += "word ";
    }
    QTest::newRow("wider-than-half") << words << true << screenWidth;
    // 2000 letters without a space offer no place to break, so wrapping cannot narrow the text and
    // the label's width has to be limited itself.
    QTest::newRow("one-huge-word") << QString(2000, QLatin1Char('w')) << true << screenWidth - 10;
}

void tst_ToolTip::wordWrap()
{
    QFETCH(QString, text);
    QFETCH(bool, wrapped);
    QFETCH(int, maxWidth);
    ToolTip::show(QPoint(10, 10), text, m_owner);
    auto label = qobject_cast<QLabel *>(tip());
    QVERIFY(label);
    QCOMPARE(label->wordWrap(), wrapped);
    QVERIFY2(label->width() <= maxWidth, qPrintable(QString::number(label->width())));
}

QTEST_MAIN(tst_ToolTip)

#include "tst_tooltip.moc"
