/*
 * Checks that a Terminal stays unusable even after two setup() calls and one round of event
 * processing. isUsable() must still be false, the slave device empty, and the spies on its three
 * signals must not have recorded a single emission.
 */
#include <debugger/terminal.h>

#include <QSignalSpy>
#include <QtTest>

using Debugger::Internal::Terminal;

class tst_DebuggerTerminal : public QObject
{
    Q_OBJECT

private slots:
    void staysUnusable();
};

// Engines relay the terminal only when it is usable; here it never is.
void tst_DebuggerTerminal::staysUnusable()
{
    Terminal terminal;
    QSignalSpy out(&terminal, &Terminal::stdOutReady);
    QSignalSpy err(&terminal, &Terminal::stdErrReady);
    QSignalSpy error(&terminal, &Terminal::error);
    QVERIFY(!terminal.isUsable());

    terminal.setup();
    terminal.setup();
    QCoreApplication::processEvents();
    QVERIFY(!terminal.isUsable());
    QVERIFY(terminal.slaveDevice().isEmpty());
    QCOMPARE(out.count() + err.count() + error.count(), 0);
}

QTEST_GUILESS_MAIN(tst_DebuggerTerminal)

#include "tst_debuggerterminal.moc"
