/*
 * Drives the progress widgets from outside and checks their signals, timing, geometry and painted
 * pixels. Most FutureProgress tests hand the future of a Task to setFuture() and then wait with
 * QTRY_COMPARE, because a future watcher delivers its news through the event loop. Fade delays are
 * either recorded by FadeTimers and fired by hand, or measured in real time with RemovalClock. The
 * bar tests work on a lone ProgressBar, and the last test places a ProgressView inside a window.
 * The global theme is shared by all tests: initTestCase() sets it, and barFill() swaps it for a
 * while.
 */
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressbar.h>
#include <core/progressmanager/progressview.h>

#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QFutureInterface>
#include <QMetaEnum>
#include <QSettings>
#include <QTemporaryDir>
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
        // Tests such as clicks() never call finish(), so the future is ended here and does not
        // stay running after its task is gone.
        if (!m_fi.isFinished())
            m_fi.reportFinished();
    }
    QFuture<void> future() { return m_fi.future(); }
    void finish(bool canceled)
    {
        // Cancel comes first, so that whoever hears of the finish already finds the future
        // canceled.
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

    // Qt Test runs a function once for each row that its _data twin adds, with fresh local objects
    // each time.
    void finishStates_data();
    void finishStates();
    void fadeWithoutInput();
    void fadeAfterInput_data();
    void fadeAfterInput();
    void keepAlwaysAfterFinish_data();
    void keepAlwaysAfterFinish();
    void policyAfterFinish_data();
    void policyAfterFinish();
    void restartClearsError();
    void replacedWidgetsAreDeleted();
    void clicks_data();
    void clicks();

    void barValueRules();
    void barSizeHint_data();
    void barSizeHint();
    void cancelButtonShown_data();
    void cancelButtonShown();
    void barFill_data();
    void barFill();
    void cancelButtonFollowsHover();

    void viewOrderAndPlace();
};

void tst_FutureProgress::initTestCase()
{
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

static void sendUserInput()
{
    // The key goes to a widget unrelated to the progress, so the tests expect input anywhere in
    // the application to count, not just input to the progress itself.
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

    // Progress has to be reported before the finish: QFutureInterface ignores values and texts
    // that arrive once the future is finished or canceled.
    task.fi().setProgressRange(0, 10);
    task.fi().setProgressValueAndText(4, "4 of 10 files");
    task.finish(canceled);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(progress.hasError(), error);
    // The signal reports a change only, so a normal finish, which leaves the error state false,
    // must not emit it.
    QCOMPARE(errorChanged.count(), error ? 1 : 0);
    QVERIFY(progress.findChild<ProgressBar *>()->isFinished());
    QCOMPARE(progress.toolTip(), QString("<b>Indexing</b><br>4 of 10 files"));
    // Finishing alone does not start the fade; at the earliest it starts the delay before it.
    QVERIFY(!progress.isFading());
}

// Takes the fade timers instead of starting them, so that a test sees the
// delays asked for and fires the timers at once.
class FadeTimers
{
public:
    FadeTimers()
    {
        // The hook is static and applies to every FutureProgress, and the lambda holds this. Keep
        // one FadeTimers alive at a time, and declare it before the widgets so that it outlives
        // them.
        FutureProgress::setFadeTimer(
            [this](int msec, QObject *context, const std::function<void()> &fade) {
                m_pending.append({msec, context, fade});
            });
    }
    // An empty function replaces the lambda, which would otherwise keep pointing at the destroyed
    // object.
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
        // Works on a copy and clears the list first, so a fade that asks for another timer adds it
        // to the next round instead of changing the list being walked.
        const QVector<Timer> pending = m_pending;
        m_pending.clear();
        for (const Timer &timer : pending) {
            // The context turns null when its object is deleted, and the fade is then dropped, as
            // a single-shot timer with a context object would do.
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
        // The lambda writes into this object, so the clock has to exist whenever the progress can
        // emit removeMe.
        QObject::connect(progress, &FutureProgress::removeMe,
                         [this] { m_removedAt = m_clock.elapsed(); });
    }
    // Call this before the signal can arrive, since the elapsed time of a timer never started is
    // undefined.
    void restart() { m_clock.start(); }
    qint64 removedAt() const { return m_removedAt; }

private:
    QElapsedTimer m_clock;
    // Stays -1 until removal is requested, which also fails a check for a minimum time.
    qint64 m_removedAt = -1;
};

void tst_FutureProgress::fadeWithoutInput()
{
    Task task;
    FutureProgress progress;
    // No FadeTimers here: this test waits for the real delay.
    progress.setFuture(task.future());
    QSignalSpy fadeStarted(&progress, &FutureProgress::fadeStarted);
    QSignalSpy removeMe(&progress, &FutureProgress::removeMe);
    RemovalClock clock(&progress);

    clock.restart();
    task.finish(false);
    // Room for a late timer, yet short of the eight seconds that follow input.
    QTRY_COMPARE_WITH_TIMEOUT(removeMe.count(), 1, 7000);
    // Only the lower bound is exact: the request may not come before the one-second delay is over.
    // The upper bound is the generous timeout above.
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

    // Two ways to end up waiting for input: a canceled task does so even under the fading policy,
    // a normal finish only when the policy asks for it.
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
    // Nothing may be scheduled until the user does something, so that a result is not removed
    // unseen.
    QCOMPARE(timers.delays(), QList<int>());

    sendUserInput();
    QCOMPARE(timers.delays(), QList<int>({8000}));
    sendUserInput(); // the widget no longer waits
    QCOMPARE(timers.delays(), QList<int>({8000}));
    QCOMPARE(removeMe.count(), 0);
    QVERIFY(!progress.isFading());

    timers.fire();
    // No event loop runs between fire() and this check, so the request has to come from within the
    // fade call.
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
    // Changing the policy after the finish cannot take back a timer already requested, but it does
    // end a wait for input. Hence one delay of 1000 and a removal in the first row, and neither in
    // the second, even though input follows.
    progress.setFinishPolicy(FutureProgress::KeepAlways);
    sendUserInput();
    QCOMPARE(timers.delays(), fades ? QList<int>({1000}) : QList<int>());
    timers.fire();
    QCOMPARE(removeMe.count(), fades ? 1 : 0);
}

void tst_FutureProgress::policyAfterFinish_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("delays");

    // Under KeepAlways the finish schedules nothing, so the later policy still decides: 1000 for a
    // plain fade, 8000 once input has arrived.
    QTest::newRow("keep-always-to-fade") << int(FutureProgress::KeepAlways)
        << int(FutureProgress::FadeWhenFinished) << QList<int>({1000});
    QTest::newRow("keep-always-to-keep-until-input") << int(FutureProgress::KeepAlways)
        << int(FutureProgress::KeepUntilUserInput) << QList<int>({8000});
    // A fade once scheduled is not scheduled again.
    QTest::newRow("fade-to-keep-until-input") << int(FutureProgress::FadeWhenFinished)
        << int(FutureProgress::KeepUntilUserInput) << QList<int>({1000});
}

void tst_FutureProgress::policyAfterFinish()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QList<int>, delays);

    FadeTimers timers;
    Task task;
    FutureProgress progress;
    progress.setFinishPolicy(FutureProgress::FinishPolicy(before));
    progress.setFuture(task.future());
    QSignalSpy finished(&progress, &FutureProgress::finished);
    task.finish(false);
    QTRY_COMPARE(finished.count(), 1);

    progress.setFinishPolicy(FutureProgress::FinishPolicy(after));
    // Sent in every row; where a one-second fade is expected, it also proves that input adds no
    // second timer.
    sendUserInput();
    QCOMPARE(timers.delays(), delays);
}

void tst_FutureProgress::restartClearsError()
{
    FutureProgress progress;
    QSignalSpy finished(&progress, &FutureProgress::finished);
    {
        Task canceled;
        progress.setFinishPolicy(FutureProgress::KeepAlways);
        progress.setFuture(canceled.future());
        canceled.finish(true);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(progress.hasError());
        // The same future again is no new task.
        progress.setFuture(canceled.future());
        // Gives a wrongly repeated finish the chance to be delivered; without it the count below
        // could not change.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
    }

    Task next;
    // Reported before setFuture(), so the test also relies on a watcher being told the current
    // state of a future it joins late.
    next.fi().setProgressRange(10, 20);
    next.fi().setProgressValue(15);
    progress.setFuture(next.future());
    auto bar = progress.findChild<ProgressBar *>();
    QTRY_COMPARE(bar->value(), 15);
    QVERIFY(!progress.hasError());
    QCOMPARE(bar->minimum(), 10);
    QCOMPARE(bar->maximum(), 20);
}

void tst_FutureProgress::replacedWidgetsAreDeleted()
{
    FutureProgress progress;
    QSignalSpy changed(&progress, &FutureProgress::statusBarWidgetChanged);

    QPointer<QWidget> first = new QLabel("first");
    progress.setStatusBarWidget(first);
    // Setting the same widget again must count as no change; treating it as a replacement would
    // delete the widget still in use.
    progress.setStatusBarWidget(first);
    QCOMPARE(changed.count(), 1);
    auto second = new QLabel("second");
    progress.setStatusBarWidget(second);
    QCOMPARE(changed.count(), 2);
    // No events are processed in between, so the old widget must be deleted at once and not by
    // deleteLater().
    QVERIFY(!first);
    QCOMPARE(progress.statusBarWidget(), second);

    QPointer<QWidget> custom = new QLabel("custom");
    // Expanding differs from a label's default, so the checks can tell that the vertical policy is
    // kept while the horizontal one is overridden.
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
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("emitsClicked");

    QTest::newRow("cancel-button") << true << int(Qt::NoModifier) << true
                                   << int(Qt::LeftButton) << false;
    // With a modifier held, the button does not cancel, and the click counts as one on the
    // progress as a whole.
    QTest::newRow("cancel-button-with-shift") << true << int(Qt::ShiftModifier) << false
                                              << int(Qt::LeftButton) << true;
    QTest::newRow("outside-cancel-button") << false << int(Qt::NoModifier) << false
                                           << int(Qt::LeftButton) << true;
    QTest::newRow("right-button") << false << int(Qt::NoModifier) << false
                                  << int(Qt::RightButton) << false;
}

void tst_FutureProgress::clicks()
{
    QFETCH(bool, onCancelButton);
    QFETCH(int, modifiers);
    QFETCH(bool, cancels);
    QFETCH(int, button);
    QFETCH(bool, emitsClicked);

    Task task;
    FutureProgress progress;
    progress.setTitle("Searching");
    progress.setFuture(task.future());
    task.fi().setProgressRange(0, 100);
    task.fi().setProgressValue(20);
    // The fixed width keeps the point (10, 5) used below well to the left of the cancel button.
    progress.resize(250, progress.sizeHint().height());
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    auto bar = progress.findChild<ProgressBar *>();
    QVERIFY(bar);
    QTRY_COMPARE(bar->value(), 20);
    // Paints the bar before its cancel rectangle is read; keep this order.
    bar->grab();
    QVERIFY(!bar->cancelRect().isEmpty());

    QSignalSpy clicked(&progress, &FutureProgress::clicked);
    const QPoint pos = onCancelButton ? bar->cancelRect().center() : QPoint(10, 5);
    QTest::mouseClick(bar, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), pos);
    // The canceled flag is set on the shared state of the future directly, so no waiting is
    // needed.
    QCOMPARE(task.future().isCanceled(), cancels);
    QCOMPARE(clicked.count(), emitsClicked ? 1 : 0);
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
    // The value is not clamped: 12 is kept although the maximum is 10.
    bar.setValue(12);
    QCOMPARE(bar.value(), 12);
    // Out of range: ignored until a new range brings the value back.
    bar.setValue(5);
    QCOMPARE(bar.value(), 12);
    bar.setRange(0, 20);
    QCOMPARE(bar.value(), 12);
    // 12 does not fit into 3 to 8, so the value falls back to the minimum 3 and not to the nearer
    // end 8.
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

    // A title needs 16 pixels beside its text, and the width never drops below 50: a text of 30
    // pixels gives 50, one of 100 gives 116.
    const int width = titleVisible ? qMax(50, fm.horizontalAdvance(title) + 16) : 50;
    // Without title and separator the height is 19, with the separator alone 21.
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
    // At the maximum nothing is left to cancel, so the button goes even though canceling is
    // enabled.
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

// The three fills are opaque and differ from each other and from the grey of the other theme
// colours, since barFill() compares whole pixel values, alpha included.
static const QRgb normalFill = 0xff00ff00;
static const QRgb finishedFill = 0xff0000ff;
static const QRgb errorFill = 0xffff0000;

// A flat theme with a plain colour per bar state, so that a pixel tells the fill.
static Utils::Theme *flatBarTheme(const QString &fileName)
{
    QSettings ini(fileName, QSettings::IniFormat);
    ini.setValue("Style/WidgetStyle", "StyleFlat");
    const QMetaEnum colors = QMetaEnum::fromType<Utils::Theme::Color>();
    // Gives every colour in the enum a value first; the three bar colours are overwritten
    // afterwards, so this loop has to stay ahead of them.
    for (int i = 0; i < colors.keyCount(); ++i)
        ini.setValue(QString("Colors/") + colors.key(i), "ff808080");
    // Written as eight hex digits, here ff00ff00. The full alpha guarantees that length, as
    // QString::number() drops leading zeros.
    ini.setValue("Colors/ProgressBarColorNormal", QString::number(normalFill, 16));
    ini.setValue("Colors/ProgressBarColorFinished", QString::number(finishedFill, 16));
    ini.setValue("Colors/ProgressBarColorError", QString::number(errorFill, 16));
    const QMetaEnum flags = QMetaEnum::fromType<Utils::Theme::Flag>();
    for (int i = 0; i < flags.keyCount(); ++i)
        ini.setValue(QString("Flags/") + flags.key(i), false);
    ini.sync();
    auto theme = new Utils::Theme("flat-bar");
    theme->readSettings(ini);
    return theme;
}

void tst_FutureProgress::barFill_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("fillRight"); // first pixel column past the fill, 7 when none
    QTest::addColumn<QRgb>("colour");

    // Bar 200 wide without title: the fill area starts at x 7 and is 185 wide.
    QTest::newRow("half") << 0 << 100 << 50 << false << false << 100 << normalFill;
    // The minimum must be subtracted: (15 - 10) / (20 - 10) is again one half.
    QTest::newRow("offset-range") << 10 << 20 << 15 << false << false << 100 << normalFill;
    QTest::newRow("empty") << 0 << 100 << 0 << false << false << 7 << normalFill;
    // The span of 4000000000 does not fit into an int, so this row fails if the bar subtracts its
    // limits as plain ints.
    QTest::newRow("wider-than-int") << -2000000000 << 2000000000 << 0 << false << false << 100
                                    << normalFill;
    // A span of zero must neither divide by zero nor draw a fill.
    QTest::newRow("empty-range") << 5 << 5 << 5 << false << false << 7 << normalFill;
    // A finished bar is full whatever its value: 7 + 185 = 192.
    QTest::newRow("finished") << 0 << 100 << 20 << true << false << 192 << finishedFill;
    // An error stays visible at value 0 through a minimum fill of 10 pixels, 7 + 10 = 17.
    QTest::newRow("error-at-least-10") << 0 << 100 << 0 << false << true << 17 << errorFill;
    QTest::newRow("canceled-finished") << 0 << 100 << 50 << true << true << 192 << errorFill;
}

void tst_FutureProgress::barFill()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, finished);
    QFETCH(bool, error);
    QFETCH(int, fillRight);
    QFETCH(QRgb, colour);

    QTemporaryDir dir;
    Utils::setGlobalTheme(flatBarTheme(dir.filePath("flat.ini")));
    ProgressBar bar;
    // Title, separator and cancel button are off, so nothing else is drawn over the fill and the
    // bar is 19 pixels high, with row 9 in the middle.
    bar.setTitleVisible(false);
    bar.setSeparatorVisible(false);
    bar.setCancelEnabled(false);
    bar.resize(200, bar.sizeHint().height());
    bar.setRange(minimum, maximum);
    bar.setValue(value);
    bar.setFinished(finished);
    bar.setError(error);
    const QImage image = bar.grab().toImage();
    // Restored before the first check, because a failing check returns from the function and would
    // leave the flat theme to the later tests.
    Utils::setGlobalTheme(new Utils::Theme("test"));

    // Sample the middle row, clear of the outline drawn along the fill's edges.
    const int y = 9;
    QVector<int> filled;
    // Column 7 is the left outline, and 190 is the last inner column of a full bar.
    for (int x = 8; x < 191; ++x) {
        if (image.pixel(x, y) == colour)
            filled.append(x);
    }
    if (fillRight == 7) {
        QVERIFY(filled.isEmpty());
        return;
    }
    QVERIFY(!filled.isEmpty());
    QCOMPARE(filled.first(), 8);
    // The outline takes column fillRight - 1, so the plain colour ends one before it: at 98 for a
    // fill ending at 100.
    QCOMPARE(filled.last(), fillRight - 2);
    // First, last and count together prove a fill without gaps: columns 8 to 98 make 91.
    QCOMPARE(filled.size(), fillRight - 2 - 8 + 1);
}

void tst_FutureProgress::cancelButtonFollowsHover()
{
    ProgressBar bar;
    QCOMPARE(bar.cancelButtonFader(), 0.0f);
    QEvent enter(QEvent::Enter);
    // sendEvent() delivers at once and no event loop runs before the check, so the fader must have
    // its new value on return.
    QCoreApplication::sendEvent(&bar, &enter);
    QCOMPARE(bar.cancelButtonFader(), 1.0f);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leave);
    QCOMPARE(bar.cancelButtonFader(), 0.0f);
}

void tst_FutureProgress::viewOrderAndPlace()
{
    QWidget window;
    window.resize(400, 300);
    auto anchor = new QWidget(&window);
    anchor->setGeometry(20, 270, 300, 20);
    // Declared after the window that becomes its parent, so it is destroyed first and the window
    // never tries to delete an object on the stack.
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

    // The task added last is shown on top.
    QVERIFY(newer.y() < older.y());
    // As wide as the widest task, and 25 + 30 + 1 pixels high. The layout settles through events,
    // hence the waiting check.
    QTRY_COMPARE(view.size(), QSize(150, 56));
    // The view grows up and to the left from the anchor's top right corner: with the corner at
    // (319, 270), a 150 by 56 view starts at (170, 215).
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());

    // The view follows its anchor.
    anchor->setGeometry(10, 200, 200, 20);
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());

    view.removeTaskWidget(&newer);
    newer.setParent(nullptr);
    // With only the older label left, the view shrinks to 120 by 30 + 1 while its corner stays on
    // the anchor.
    QTRY_COMPARE(view.size(), QSize(120, 31));
    QCOMPARE(view.geometry().bottomRight(), anchor->geometry().topRight());
    QCOMPARE(view.windowTitle(), QString("Processes"));
}

QTEST_MAIN(tst_FutureProgress)

#include "tst_futureprogress.moc"
