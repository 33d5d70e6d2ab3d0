/*
 * Opens the dialog on fake run controls whose stop stays pending until the test makes them emit
 * finished(). Where the dialog runs, a single-shot timer set beforehand acts from inside exec(),
 * because exec() blocks the test function. The timing test only records what it sees in its timers
 * and checks it after exec() has returned.
 */
#include <testlib/shownplaintext.h>

#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/waitforstopdialog.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace ProjectExplorer;
using namespace ProjectExplorer::Internal;

namespace {

// Still claims to be running after finish(), so the signal is the only news of its end that the
// dialog can get.
class StoppingRunControl : public RunControl
{
public:
    explicit StoppingRunControl(const QString &name)
        : RunControl(nullptr, Core::Id("RunConfiguration.NormalRunMode")), m_name(name) {}

    void start() override {}
    StopResult stop() override { return StopPending; }
    bool isRunning() const override { return true; }
    QString displayName() const override { return m_name; }
    void finish() { emit finished(); }

private:
    QString m_name;
};

} // namespace

class tst_WaitForStopDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void closesNotBeforeOneSecond_data();
    void closesNotBeforeOneSecond();
    void cancelKeepsWaiting();
    void namesShowAsText();
};

void tst_WaitForStopDialog::closesNotBeforeOneSecond_data()
{
    QTest::addColumn<int>("finishAfter");
    QTest::newRow("early-waits-for-the-second") << 200;
    QTest::newRow("late-closes-at-once") << 1300;
}

// Asserts only what happens and in what order: the dialog never closes by
// itself before a second has passed since it was made, and once that second
// is over the last finish closes it at once.
void tst_WaitForStopDialog::closesNotBeforeOneSecond()
{
    QFETCH(int, finishAfter);
    StoppingRunControl a("first");
    StoppingRunControl b("second");
    StoppingRunControl stranger("stranger");
    // Two clocks bracket the construction, as the dialog's own second starts somewhere between
    // them. sinceBuilt never reads more than the dialog's age and sinceBeforeBuilt never less, so
    // one can prove the second over and the other prove it not over.
    QElapsedTimer sinceBeforeBuilt;
    sinceBeforeBuilt.start();
    WaitForStopDialog dialog({&a, &b});
    QElapsedTimer sinceBuilt;
    sinceBuilt.start();
    QCOMPARE(dialog.findChild<QLabel *>()->text(),
             QString("Waiting for applications to stop.\n\nfirst\nsecond"));
    QCOMPARE(dialog.windowTitle(), QString("Waiting for Applications to Stop"));

    QString textAfterOne;
    bool openAfterStranger = false;
    bool openAfterFirst = false;
    // Runs at 100 ms or 650 ms. The dialog was not given the stranger, whose finish must change
    // nothing.
    QTimer::singleShot(finishAfter / 2, &dialog, [&] {
        stranger.finish();
        openAfterStranger = dialog.isVisible();
        a.finish();
        openAfterFirst = dialog.isVisible();
        textAfterOne = dialog.findChild<QLabel *>()->text();
    });
    bool secondSurelyLate = false;
    bool secondSurelyEarly = false;
    bool openAfterLast = false;
    QTimer::singleShot(finishAfter, &dialog, [&] {
        // Read before the finish, while the early flag is read after it, so that each holds for
        // the moment of the finish itself.
        secondSurelyLate = sinceBuilt.elapsed() >= 1000;
        b.finish();
        openAfterLast = dialog.isVisible();
        secondSurelyEarly = sinceBeforeBuilt.elapsed() < 1000;
    });
    dialog.exec();
    const qint64 elapsed = sinceBeforeBuilt.elapsed();

    QVERIFY(openAfterStranger);
    QVERIFY(openAfterFirst);
    QCOMPARE(textAfterOne, QString("Waiting for applications to stop.\n\nsecond"));
    if (finishAfter >= 1000)
        QVERIFY(secondSurelyLate);
    // A loaded machine may deliver the early finish late; it then must close at once.
    if (secondSurelyLate)
        QVERIFY(!openAfterLast);
    else if (secondSurelyEarly)
        QVERIFY(openAfterLast);
    // Counted from before the construction, so timer delays can only raise it.
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
    QVERIFY(!dialog.canceled());
}

void tst_WaitForStopDialog::cancelKeepsWaiting()
{
    StoppingRunControl a("first");
    WaitForStopDialog dialog({&a});
    // The control never finishes here, so only this click can end exec().
    QTimer::singleShot(50, &dialog, [&] { dialog.findChild<QPushButton *>()->click(); });
    dialog.exec();
    QVERIFY(dialog.canceled());
}

// Names of programs come from projects: never taken for markup.
void tst_WaitForStopDialog::namesShowAsText()
{
    // Taken as markup, the tags would vanish, the entities would turn into other characters and an
    // image would be requested.
    const QString name = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>";
    StoppingRunControl control(name);
    WaitForStopDialog dialog({&control});
    const TestLib::ShownPlainText shown = TestLib::shownPlainText(dialog.findChild<QLabel *>());
    QCOMPARE(shown.text, "Waiting for applications to stop.\n\n" + name);
    QCOMPARE(shown.images, 0);
}

QTEST_MAIN(tst_WaitForStopDialog)

#include "tst_waitforstopdialog.moc"
