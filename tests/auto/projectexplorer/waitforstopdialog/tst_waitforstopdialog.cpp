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
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("early-waits-for-the-second") << 200 << 1000 << 1600;
    QTest::newRow("late-closes-at-once") << 1300 << 1300 << 1900;
}

void tst_WaitForStopDialog::closesNotBeforeOneSecond()
{
    QFETCH(int, finishAfter);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    StoppingRunControl a("first");
    StoppingRunControl b("second");
    StoppingRunControl stranger("stranger");
    WaitForStopDialog dialog({&a, &b});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(dialog.findChild<QLabel *>()->text(),
             QString("Waiting for applications to stop.\n\nfirst\nsecond"));
    QCOMPARE(dialog.windowTitle(), QString("Waiting for Applications to Stop"));

    QString textAfterOne;
    QTimer::singleShot(finishAfter / 2, &dialog, [&] {
        stranger.finish();
        a.finish();
        textAfterOne = dialog.findChild<QLabel *>()->text();
    });
    QTimer::singleShot(finishAfter, &dialog, [&] { b.finish(); });
    dialog.exec();
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(textAfterOne, QString("Waiting for applications to stop.\n\nsecond"));
    QVERIFY2(elapsed >= minimum && elapsed <= maximum, qPrintable(QString::number(elapsed)));
    QVERIFY(!dialog.canceled());
}

void tst_WaitForStopDialog::cancelKeepsWaiting()
{
    StoppingRunControl a("first");
    WaitForStopDialog dialog({&a});
    QTimer::singleShot(50, &dialog, [&] { dialog.findChild<QPushButton *>()->click(); });
    dialog.exec();
    QVERIFY(dialog.canceled());
}

// Names of programs come from projects: never taken for markup.
void tst_WaitForStopDialog::namesShowAsText()
{
    const QString name = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>";
    StoppingRunControl control(name);
    WaitForStopDialog dialog({&control});
    const TestLib::ShownPlainText shown = TestLib::shownPlainText(dialog.findChild<QLabel *>());
    QCOMPARE(shown.text, "Waiting for applications to stop.\n\n" + name);
    QCOMPARE(shown.images, 0);
}

QTEST_MAIN(tst_WaitForStopDialog)

#include "tst_waitforstopdialog.moc"
