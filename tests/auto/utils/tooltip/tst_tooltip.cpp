#include <testlib/timerfirings.h>
#include <utils/tooltip.h>

#include <QApplication>
#include <QLabel>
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

private:
    static QTimer *timer(const char *name);
    static QWidget *tip();
    static void click(QWidget *w);

    QWidget *m_owner = nullptr;
};

QTimer *tst_ToolTip::timer(const char *name)
{
    return ToolTip::instance()->findChild<QTimer *>(QLatin1String(name));
}

QWidget *tst_ToolTip::tip()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("Utils::Internal::QTipLabel") && w->isVisible())
            return w;
    }
    return nullptr;
}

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
    QVERIFY(QTest::qWaitForWindowActive(m_owner));
}

void tst_ToolTip::cleanup()
{
    if (ToolTip::isVisible()) {
        QSignalSpy hidden(ToolTip::instance(), &ToolTip::hidden);
        click(m_owner);
        QTRY_VERIFY(!ToolTip::isVisible());
    }
    QTest::qWait(350); // let any pending delayed hide run out
    delete m_owner;
}

void tst_ToolTip::showTimes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("time");
    QTest::newRow("short") << 10 << 10000;
    QTest::newRow("100-characters") << 100 << 10000;
    QTest::newRow("150-characters") << 150 << 12000;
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
    QTest::qWait(150);
    QSignalSpy shown(ToolTip::instance(), &ToolTip::shown);
    ToolTip::show(m_owner->mapToGlobal(QPoint(20, 20)), QString("same"), m_owner, QString(),
                  rect);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(tip(), first);
    QVERIFY2(timer("showTimer")->remainingTime() <= 9900,
             qPrintable(QString::number(timer("showTimer")->remainingTime())));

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
    QVERIFY(g.right() < pos.x());
    QVERIFY(g.bottom() < pos.y());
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
    ToolTip::show(m_owner->mapToGlobal(QPoint(10, 10)), content, m_owner, QString(),
                  QRect(0, 0, 50, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 120), m_owner->mapToGlobal(QPoint(120, 120)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_owner, &move);
    QVERIFY(ToolTip::isVisible());
    QVERIFY(timer("hideDelayTimer")->isActive());
    QCOMPARE(timer("hideDelayTimer")->interval(), 300);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tip(), &enter);
    QVERIFY(!timer("hideDelayTimer")->isActive());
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
    QCOMPARE(qobject_cast<QLabel *>(tip())->text(),
             QString("<table><tr><td valign=middle>with help</td><td>&nbsp;&nbsp;"
                     "<img src=\":/utils/tooltip/images/f1.png\"></td></tr></table>"));
    QVERIFY(QFile::exists(":/utils/tooltip/images/f1.png"));
}

void tst_ToolTip::nullWidgetWithRect()
{
    QTest::ignoreMessage(QtWarningMsg, "ToolTip::show: Cannot pass null widget if rect is set");
    ToolTip::show(QPoint(100, 100), QString("text"), nullptr, QString(), QRect(0, 0, 10, 10));
    QVERIFY(ToolTip::isVisible());
}

void tst_ToolTip::pinWidget()
{
    auto content = new QWidget;
    auto inner = new QLabel("pinned", content);
    ToolTip::show(QPoint(100, 100), content, m_owner);
    const QPoint corner = tip()->mapToGlobal(QPoint(0, 0));
    QVERIFY(!ToolTip::pinToolTip(m_owner, m_owner));
    QVERIFY(ToolTip::pinToolTip(inner, m_owner));
    QCOMPARE(content->parentWidget(), m_owner);
    QVERIFY(content->isWindow());
    QVERIFY(content->isVisible());
    QCOMPARE(content->pos(), corner);
    QTRY_VERIFY_WITH_TIMEOUT(!ToolTip::isVisible(), 3000);
    QTest::qWait(50);
    QVERIFY(content->isVisible()); // lives on without its tip
}

QTEST_MAIN(tst_ToolTip)

#include "tst_tooltip.moc"
