#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressbar.h>
#include <core/progressmanager/progressview.h>

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QFutureInterface>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace Core;
using namespace Core::Internal;

// Drives a future by hand, as a worker thread would.
class Task
{
public:
    Task() { m_fi.reportStarted(); }
    ~Task()
    {
        if (!m_fi.isFinished())
            m_fi.reportFinished();
    }
    QFuture<void> future() { return m_fi.future(); }
    void finish(bool canceled)
    {
        if (canceled)
            m_fi.reportCanceled();
        m_fi.reportFinished();
    }
    QFutureInterface<void> &fi() { return m_fi; }

private:
    QFutureInterface<void> m_fi;
};

class tst_FutureProgress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void finishStates_data();
    void finishStates();
    void fadeWithoutInput();
    void fadeAfterInput_data();
    void fadeAfterInput();
    void keepAlwaysAfterFinish_data();
    void keepAlwaysAfterFinish();
    void replacedWidgetsAreDeleted();
    void clicks_data();
    void clicks();

    void barValueRules();
    void barSizeHint_data();
    void barSizeHint();
    void cancelButtonShown_data();
    void cancelButtonShown();

    void viewOrderAndPlace();
};

void tst_FutureProgress::initTestCase()
{
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

static void sendUserInput()
{
    QWidget target;
    QTest::keyClick(&target, Qt::Key_A);
}

void tst_FutureProgress::finishStates_data()
{
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<bool>("error");

    QTest::newRow("finished") << false << false;
    QTest::newRow("canceled") << true << true;
}

void tst_FutureProgress::finishStates()
{
    QFETCH(bool, canceled);
    QFETCH(bool, error);

    Task task;
    FutureProgress progress;
    progress.setTitle("Indexing");
    progress.setFuture(task.future());
    QSignalSpy finished(&progress, &FutureProgress::finished);
    QSignalSpy errorChanged(&progress, &FutureProgress::hasErrorChanged);

    task.fi().setProgressRange(0, 10);
    task.fi().setProgressValueAndText(4, "4 of 10 files");
    task.finish(canceled);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(progress.hasError(), error);
    QCOMPARE(errorChanged.count(), error ? 1 : 0);
    QCOMPARE(progress.toolTip(), QString("<b>Indexing</b><br>4 of 10 files"));
    QVERIFY(!progress.isFading());
}

// Takes the fade timers instead of starting them, so that a test sees the
// delays asked for and fires the timers at once.
class FadeTimers
{
public:
    FadeTimers()
    {
        FutureProgress::setFadeTimer(
            [this](int msec, QObject *context, const std::function<void()> &fade) {
                m_pending.append({msec, context, fade});
            });
    }
    ~FadeTimers() { FutureProgress::setFadeTimer({}); }

    QList<int> delays() const
    {
        QList<int> result;
        for (const Timer &timer : m_pending)
            result.append(timer.msec);
        return result;
    }

    void fire()
    {
        const QVector<Timer> pending = m_pending;
        m_pending.clear();
        for (const Timer &timer : pending) {
            if (timer.context)
                timer.fade();
        }
    }

private:
    struct Timer
    {
        int msec;
        QPointer<QObject> context;
        std::function<void()> fade;
    };
    QVector<Timer> m_pending;
};

// Takes the time of the removal request, so that a late timer on a loaded
// machine fails no check while an early one still does.
class RemovalClock
{
public:
    explicit RemovalClock(FutureProgress *progress)
    {
        QObject::connect(progress, &FutureProgress::removeMe,
                         [this] { m_removedAt = m_clock.elapsed(); });
    }
    void restart() { m_clock.start(); }
    qint64 removedAt() const { return m_removedAt; }

private:
    QElapsedTimer m_clock;
    qint64 m_removedAt = -1;
};

void tst_FutureProgress::fadeWithoutInput()
{
    Task task;
    FutureProgress progress;
    progress.setFuture(task.future());
    QSignalSpy fadeStarted(&progress, &FutureProgress::fadeStarted);
    QSignalSpy removeMe(&progress, &FutureProgress::removeMe);
    RemovalClock clock(&progress);

    clock.restart();
    task.finish(false);
    // Room for a late timer, yet short of the eight seconds that follow input.
    QTRY_COMPARE_WITH_TIMEOUT(removeMe.count(), 1, 7000);
    QVERIFY2(clock.removedAt() >= 1000, qPrintable(QString::number(clock.removedAt())));
    QCOMPARE(fadeStarted.count(), 1);
    QVERIFY(progress.isFading());
    QVERIFY(progress.isHidden());
    QCOMPARE(progress.maximumHeight(), 0);
}

void tst_FutureProgress::fadeAfterInput_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("canceled");

    QTest::newRow("canceled") << int(FutureProgress::FadeWhenFinished) << true;
    QTest::newRow("keep-until-input") << int(FutureProgress::KeepUntilUserInput) << false;
}

void tst_FutureProgress::fadeAfterInput()
{
    QFETCH(int, policy);
    QFETCH(bool, canceled);

    FadeTimers timers;
    Task task;
    FutureProgress progress;
    progress.setFinishPolicy(FutureProgress::FinishPolicy(policy));
    progress.setFuture(task.future());
    QSignalSpy finished(&progress, &FutureProgress::finished);
    QSignalSpy removeMe(&progress, &FutureProgress::removeMe);

    task.finish(canceled);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(timers.delays(), QList<int>());

    sendUserInput();
    QCOMPARE(timers.delays(), QList<int>({8000}));
    sendUserInput(); // the widget no longer waits
    QCOMPARE(timers.delays(), QList<int>({8000}));
    QCOMPARE(removeMe.count(), 0);
    QVERIFY(!progress.isFading());

    timers.fire();
    QCOMPARE(removeMe.count(), 1);
    QVERIFY(progress.isFading());
}

void tst_FutureProgress::keepAlwaysAfterFinish_data()
{
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<bool>("fades");

    // The one-second timer runs already; a widget waiting for input stops waiting.
    QTest::newRow("finished-normally") << false << true;
    QTest::newRow("waiting-for-input") << true << false;
}

void tst_FutureProgress::keepAlwaysAfterFinish()
{
    QFETCH(bool, canceled);
    QFETCH(bool, fades);

    FadeTimers timers;
    Task task;
    FutureProgress progress;
    progress.setFuture(task.future());
    QSignalSpy finished(&progress, &FutureProgress::finished);
    QSignalSpy removeMe(&progress, &FutureProgress::removeMe);

    task.finish(canceled);
    QTRY_COMPARE(finished.count(), 1);
    progress.setFinishPolicy(FutureProgress::KeepAlways);
    sendUserInput();
    QCOMPARE(timers.delays(), fades ? QList<int>({1000}) : QList<int>());
    timers.fire();
    QCOMPARE(removeMe.count(), fades ? 1 : 0);
}

void tst_FutureProgress::replacedWidgetsAreDeleted()
{
    FutureProgress progress;
    QSignalSpy changed(&progress, &FutureProgress::statusBarWidgetChanged);

    QPointer<QWidget> first = new QLabel("first");
    progress.setStatusBarWidget(first);
    progress.setStatusBarWidget(first);
    QCOMPARE(changed.count(), 1);
    auto second = new QLabel("second");
    progress.setStatusBarWidget(second);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!first);
    QCOMPARE(progress.statusBarWidget(), second);

    QPointer<QWidget> custom = new QLabel("custom");
    custom->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    progress.setWidget(custom);
    QCOMPARE(custom->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    QCOMPARE(custom->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(progress.isAncestorOf(custom));
    progress.setWidget(new QLabel("other"));
    QVERIFY(!custom);
}

void tst_FutureProgress::clicks_data()
{
    QTest::addColumn<bool>("onCancelButton");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("cancels");

    QTest::newRow("cancel-button") << true << int(Qt::NoModifier) << true;
    QTest::newRow("cancel-button-with-shift") << true << int(Qt::ShiftModifier) << false;
    QTest::newRow("outside-cancel-button") << false << int(Qt::NoModifier) << false;
}

void tst_FutureProgress::clicks()
{
    QFETCH(bool, onCancelButton);
    QFETCH(int, modifiers);
    QFETCH(bool, cancels);

    Task task;
    FutureProgress progress;
    progress.setTitle("Searching");
    progress.setFuture(task.future());
    task.fi().setProgressRange(0, 100);
    task.fi().setProgressValue(20);
    progress.resize(250, progress.sizeHint().height());
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    auto bar = progress.findChild<ProgressBar *>();
    QVERIFY(bar);
    QTRY_COMPARE(bar->value(), 20);
    bar->grab();
    QVERIFY(!bar->cancelRect().isEmpty());

    QSignalSpy clicked(&progress, &FutureProgress::clicked);
    const QPoint pos = onCancelButton ? bar->cancelRect().center() : QPoint(10, 5);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pos);
    QCOMPARE(task.future().isCanceled(), cancels);
    QCOMPARE(clicked.count(), cancels ? 0 : 1);
}

void tst_FutureProgress::barValueRules()
{
    ProgressBar bar;
    QCOMPARE(bar.minimum(), 1);
    QCOMPARE(bar.maximum(), 100);
    QCOMPARE(bar.value(), 1);

    bar.setRange(0, 10);
    bar.setValue(4);
    QCOMPARE(bar.value(), 4);
    bar.setValue(12);
    QCOMPARE(bar.value(), 12);
    // Out of range: ignored until a new range brings the value back.
    bar.setValue(5);
    QCOMPARE(bar.value(), 12);
    bar.setRange(0, 20);
    QCOMPARE(bar.value(), 12);
    bar.setRange(3, 8);
    QCOMPARE(bar.value(), 3);
    bar.setValue(6);
    QCOMPARE(bar.value(), 6);
    bar.reset();
    QCOMPARE(bar.value(), 3);
}

void tst_FutureProgress::barSizeHint_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("titleVisible");
    QTest::addColumn<bool>("separatorVisible");

    QTest::newRow("summary-bar") << QString() << false << false;
    QTest::newRow("separator-only") << QString() << false << true;
    QTest::newRow("short-title") << "C++" << true << true;
    QTest::newRow("long-title") << QString(60, 'W') << true << true;
}

void tst_FutureProgress::barSizeHint()
{
    QFETCH(QString, title);
    QFETCH(bool, titleVisible);
    QFETCH(bool, separatorVisible);

    ProgressBar bar;
    bar.setTitle(title);
    bar.setTitleVisible(titleVisible);
    bar.setSeparatorVisible(separatorVisible);
    const QFontMetrics fm(bar.titleFont());
    QCOMPARE(bar.titleFont().pointSizeF(), Utils::StyleHelper::sidebarFontSize());
    QCOMPARE(bar.titleFont().bold(), true);

    const int width = titleVisible ? qMax(50, fm.horizontalAdvance(title) + 16) : 50;
    const int height = (titleVisible ? fm.height() + 23 : 19) + (separatorVisible ? 2 : 0);
    QCOMPARE(bar.sizeHint(), QSize(width, height));
}

void tst_FutureProgress::cancelButtonShown_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("cancelEnabled");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty") << 0 << false << true << true;
    QTest::newRow("half") << 50 << false << true << true;
    QTest::newRow("full") << 100 << false << true << false;
    QTest::newRow("error") << 50 << true << true << false;
    QTest::newRow("cancel-disabled") << 50 << false << false << false;
}

void tst_FutureProgress::cancelButtonShown()
{
    QFETCH(int, value);
    QFETCH(bool, error);
    QFETCH(bool, cancelEnabled);
    QFETCH(bool, shown);

    ProgressBar bar;
    bar.resize(200, bar.sizeHint().height());
    bar.setRange(0, 100);
    bar.setValue(value);
    bar.setError(error);
    bar.setCancelEnabled(cancelEnabled);
    bar.grab();
    QCOMPARE(!bar.cancelRect().isEmpty(), shown);
    if (!shown)
        return;
    // The rightmost 14 pixels of the bar without its top row.
    QCOMPARE(bar.cancelRect().right(), 5 + (200 - 11) - 1);
    QCOMPARE(bar.cancelRect().width(), 14);

    QSignalSpy clicked(&bar, &ProgressBar::clicked);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.cancelRect().center());
    QCOMPARE(clicked.count(), 1);
}

void tst_FutureProgress::viewOrderAndPlace()
{
    QWidget window;
    window.resize(400, 300);
    auto anchor = new QWidget(&window);
    anchor->setGeometry(20, 270, 300, 20);
    ProgressView view;
    view.setParent(&window);
    view.setAnchorWidget(anchor);

    QLabel older("older");
    QLabel newer("newer");
    older.setFixedSize(120, 30);
    newer.setFixedSize(150, 25);
    view.addTaskWidget(&older);
    view.addTaskWidget(&newer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(newer.y() < older.y());
    QTRY_COMPARE(view.size(), QSize(150, 56));
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());

    // The view follows its anchor.
    anchor->setGeometry(10, 200, 200, 20);
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());

    view.removeTaskWidget(&newer);
    newer.setParent(nullptr);
    QTRY_COMPARE(view.size(), QSize(120, 31));
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());
    QCOMPARE(view.windowTitle(), QString("Processes"));
}

QTEST_MAIN(tst_FutureProgress)

#include "tst_futureprogress.moc"
