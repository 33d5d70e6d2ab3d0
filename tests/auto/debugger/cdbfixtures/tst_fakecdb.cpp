/*
 * Starts the fake debugger as a child process, hands it a whole session's commands on standard
 * input and compares what it prints, byte for byte, with the text expected. The table rows and the
 * transcript check go through one helper, which builds the environment, starts the process, can
 * interrupt it, and returns its output or a text saying what went wrong. One temporary directory
 * is shared by the runs and holds the inline scenario and the transcript. The commands have to end
 * the session themselves, because the helper leaves the input channel open.
 */
#include <testlib/requiretool.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/types.h>

// The fake CDB speaks the protocol the CDB engine tests rely on; a fault here
// would show up as a confusing engine failure, so its framing is checked alone.
class tst_FakeCdb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void session_data();
    void session();
    void transcript();

private:
    // Runs the fake until it ends; `interrupt` sends SIGINT once it runs.
    QByteArray runSession(const QStringList &arguments, const QByteArray &input,
                          const QString &scenario, bool interrupt, qint64 *pid);

    // Lives as long as the test object. The runs reuse two fixed names in it, "inline.scenario"
    // and "transcript", so a run finds what the one before it left there.
    QTemporaryDir m_dir;
};

static const char idleArgument64[] = ".idle_cmd !orbelincdbext64.idle";
static const char banner10[] = "Microsoft (R) Windows Debugger Version 10.0.19041.685 AMD64\n";
static const char initialStop[] = "<orbelincdbext>|E|-1|0|session_accessible|6\n"
        "<orbelincdbext>|E|-1|0|session_idle|reason=\"exception\",exceptionCode=\"2147483651\","
        "exceptionFlags=\"0\",exceptionAddress=\"0\",firstChance=\"1\","
        "exceptionFunction=\"ntdll!LdrpDoDebuggerBreak\",threadId=\"0\"\n";
// The stop that follows SIGINT. It differs from the initial stop in the function and in the
// thread, which is 1 instead of 0.
static const char breakIn[] = "<orbelincdbext>|E|-1|0|session_accessible|6\n"
        "<orbelincdbext>|E|-1|0|session_idle|reason=\"exception\",exceptionCode=\"2147483651\","
        "exceptionFlags=\"0\",exceptionAddress=\"0\",firstChance=\"1\","
        "exceptionFunction=\"ntdll!DbgBreakPoint\",threadId=\"1\"\n";

void tst_FakeCdb::initTestCase()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QLatin1String("python3")).isEmpty(), "python3");
    // A failure in initTestCase() keeps Qt Test from running the other functions, so they use
    // paths in m_dir without checking it again.
    QVERIFY(m_dir.isValid());
}

// Failures come back as text in place of the output, so the caller's comparison shows them. *pid
// is written once the process has started, which is why callers set it to 0 first.
QByteArray tst_FakeCdb::runSession(const QStringList &arguments, const QByteArray &input,
                                   const QString &scenario, bool interrupt, qint64 *pid)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the tester's shell must not reach the fake: a row without a scenario
    // relies on the variable being unset.
    environment.remove(QLatin1String("VORTANE_FAKECDB_SCENARIO"));
    environment.remove(QLatin1String("VORTANE_FAKECDB_TRANSCRIPT"));
    if (scenario.contains(QLatin1String("=>"))) {
        const QString path = m_dir.filePath(QLatin1String("inline.scenario"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(scenario.toUtf8()) < 0)
            return "cannot write the scenario";
        // Closing flushes the buffered text; otherwise the fake could start and find the file
        // still empty.
        file.close();
        environment.insert(QLatin1String("VORTANE_FAKECDB_SCENARIO"), path);
    } else if (!scenario.isEmpty()) {
        environment.insert(QLatin1String("VORTANE_FAKECDB_SCENARIO"), scenario);
    }
    environment.insert(QLatin1String("VORTANE_FAKECDB_TRANSCRIPT"), m_dir.filePath(QLatin1String("transcript")));
    // A fixed value, because transcript() expects this variable word for word in the log.
    environment.insert(QLatin1String("_NT_DEBUGGER_EXTENSION_PATH"), QLatin1String("C:\\ext;D:\\more"));
    process.setProcessEnvironment(environment);
    process.start(QLatin1String(VORTANE_FAKECDB), arguments);
    if (!process.waitForStarted(30000))
        return "not started: " + process.errorString().toUtf8();
    *pid = process.processId();
    // QProcess queues the input and sends it during the waits below. Nothing signals the end of
    // input, so it must finish with "q" or "qq", or the run ends in the timeout.
    process.write(input);
    QByteArray output;
    if (interrupt) {
        // Signalled only once it runs: the fake ignores SIGINT while stopped.
        const QByteArray running = "session_inaccessible|1\n";
        // Reading takes the data out of the process, so it is collected here piece by piece. The
        // limit is 600 waits of 100 ms, one minute. In the "defaults" row "p" announces
        // session_inaccessible|4, which does not match; the signal waits for the |1 that "g"
        // prints.
        for (int i = 0; i < 600 && !output.endsWith(running) && process.state() == QProcess::Running; ++i) {
            process.waitForReadyRead(100);
            output += process.readAllStandardOutput();
        }
        ::kill(pid_t(*pid), SIGINT);
    }
    if (!process.waitForFinished(15000)) {
        // Waiting again after the kill lets the process end before its QProcess is destroyed, and
        // lets the last output be read.
        process.kill();
        process.waitForFinished();
        return "timeout; output so far:\n" + output + process.readAllStandardOutput();
    }
    output += process.readAllStandardOutput();
    // Appended to the output so that a bad exit fails the comparison even when the session text is
    // right, with standard error as the explanation.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        output += "\nexit code " + QByteArray::number(process.exitCode()) + process.readAllStandardError();
    return output;
}

void tst_FakeCdb::session_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("scenario"); // a file name, or inline text when it holds "=>"
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<QByteArray>("expected"); // "{pid}" stands for the fake's process id

    const QStringList launch64{"-aorbelincdbext64.dll", "-lines", "-G", "-c", idleArgument64, "-n", "app.exe"};
    // A command that prints nothing leaves its prompt directly in front of the next one: after
    // "sxn ibp" the output reads "0:000> 0:000> ", and the same after setparameter. Without a
    // scenario "stack" is answered with N, while "pid" works, even with a blank after its token.
    // "p" stops by itself, "g" runs until the signal.
    QTest::newRow("defaults")
            << launch64
            << QByteArray(".echo \"<token>0<\"\nsxn ibp\n.echo \"<token>0>\"\n"
                          "!orbelincdbext64.pid -t 1\n!orbelincdbext64.setparameter maxStackDepth=1000\n"
                          "!orbelincdbext64.stack -t 2\n!orbelincdbext64.pid -t 3 \np\ng\nq\n")
            << QString() << true
            << QByteArray(banner10) + initialStop
               + "0:000> <token>0<\n0:000> 0:000> <token>0>\n"
                 "0:000> <orbelincdbext>|R|1|0|pid|{pid}\n0:000> 0:000> "
                 "<orbelincdbext>|N|2|0|stack|No scenario reply for \"stack\".\n"
                 "0:000> <orbelincdbext>|R|3|0|pid|{pid}\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|4\n"
                 "<orbelincdbext>|E|-1|0|session_accessible|6\n"
                 "<orbelincdbext>|E|-1|0|session_idle|reason=\"step\",threadId=\"0\"\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
               + breakIn + "0:000> quit:\n";

    // The locals reply arrives in three parts whose second number counts down 2, 1, 0. The first
    // two parts hold 12 characters and the last 10; joined they read
    // [{iname="local.x",value="abcdef"}]. A second "locals" gets the N reply instead. The first
    // "g" ends at the breakpoint, so the signal belongs to the second.
    QTest::newRow("scenario-file")
            << QStringList{"-aorbelincdbext32.dll", "-lines", "-G", "-c", ".idle_cmd !orbelincdbext32.idle"}
            << QByteArray("bu100 app!foo\nbl\n!orbelincdbext32.locals -t 0 local.x\n"
                          "!orbelincdbext32.locals -t 1 local.x\n!orbelincdbext32.registers -t 2\n"
                          "g\ng\nqq\n")
            << QString("selftest") << true
            << QByteArray("Microsoft (R) Windows Debugger Version 6.12.0002.633 X86\n"
                          "ModLoad: 00400000 00420000   app.exe\n")
               + QByteArray(initialStop)
               + "0:000> Matched: 00401000 app!foo (int)\nMatched: 00402000 app!foo (double) for 100\n"
                 "0:000>  0 e 00401000     0001 (0001)  0:**** app!foo\n"
                 "0:000> <orbelincdbext>|R|0|2|locals|[{iname=\"loc\n"
                 "<orbelincdbext>|R|0|1|locals|al.x\",value=\n"
                 "<orbelincdbext>|R|0|0|locals|\"abcdef\"}]\n"
                 "0:000> <orbelincdbext>|N|1|0|locals|No locals\n"
                 "0:000> <orbelincdbext>|N|2|0|registers|not available\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
                 "<orbelincdbext>|E|-1|0|event|Breakpoint 100100 hit\n"
                 "<orbelincdbext>|E|-1|0|session_accessible|6\n"
                 "<orbelincdbext>|E|-1|0|session_idle|reason=\"breakpoint\",threadId=\"0\",breakpointId=\"100100\"\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
               + breakIn + "0:000> quit:\n";

    // No -a argument here, so there is no initial stop report and "pid" is not found until ".load"
    // has run. After that the same command answers and "t" reports its stop.
    QTest::newRow("remote-loads-later")
            << QStringList{"-remote", "tcp:server=h,port=1", "-lines", "-G", "-c", idleArgument64}
            << QByteArray("!orbelincdbext64.pid -t 0\n.load orbelincdbext64.dll\n!orbelincdbext64.pid -t 1\n"
                          "t\nqq\n")
            << QString() << false
            << QByteArray(banner10)
               + "0:000> No export pid found\n0:000> 0:000> <orbelincdbext>|R|1|0|pid|{pid}\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|5\n"
                 "<orbelincdbext>|E|-1|0|session_accessible|6\n"
                 "<orbelincdbext>|E|-1|0|session_idle|reason=\"step\",threadId=\"0\"\n"
                 "0:000> quit:\n";

    // The 32-bit extension is loaded, but the idle command and "pid" name the 64-bit one. The
    // session is still reported accessible, without any session_idle line, and "pid" has no
    // export.
    QTest::newRow("idle-of-other-bitness")
            << QStringList{"-aorbelincdbext32.dll", "-c", idleArgument64}
            << QByteArray("gu\n!orbelincdbext64.pid -t 0\nq\n") << QString() << false
            << QByteArray(banner10)
               + "<orbelincdbext>|E|-1|0|session_accessible|6\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
                 "<orbelincdbext>|E|-1|0|session_accessible|6\n"
                 "0:000> No export pid found\n0:000> quit:\n";

    // The two "stop" entries are used up in order, one for each "g". The first prints its indented
    // lines without the two leading blanks and replaces the usual stop report. The second turns
    // "exit 3" into the exit event and session_accessible|7, after which "pid" still answers.
    QTest::newRow("exit-and-raw-stop")
            << launch64 << QByteArray("g\ng\n!orbelincdbext64.pid -t 0\nq\n")
            << QString("banner => Microsoft (R) Windows Debugger Version 6.3.9600.16384 AMD64\n"
                       "stop =>\n  ModLoad: 1 2 x.dll\n  0:000> raw\n"
                       "stop => exit 3\n") << false
            << QByteArray("Microsoft (R) Windows Debugger Version 6.3.9600.16384 AMD64\n") + initialStop
               + "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
                 "ModLoad: 1 2 x.dll\n0:000> raw\n"
                 "0:000> <orbelincdbext>|E|-1|0|session_inaccessible|1\n"
                 "<orbelincdbext>|E|-1|0|event|Process exited with code 3\n"
                 "<orbelincdbext>|E|-1|0|session_accessible|7\n"
                 "0:000> <orbelincdbext>|R|0|0|pid|{pid}\n0:000> quit:\n";
}

void tst_FakeCdb::session()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, scenario);
    QFETCH(bool, interrupt);
    QFETCH(QByteArray, expected);

    qint64 pid = 0;
    const QByteArray output = runSession(arguments, input, scenario, interrupt, &pid);
    // The process id is known only after the run, so the placeholder is filled in here, in the
    // local copy of the row's text.
    QCOMPARE(QString::fromUtf8(output),
             QString::fromUtf8(expected.replace("{pid}", QByteArray::number(pid))));
}

void tst_FakeCdb::transcript()
{
    // Earlier session rows wrote to the same path; what they left must not end up in this
    // comparison.
    QFile::remove(m_dir.filePath(QLatin1String("transcript")));
    qint64 pid = 0;
    const QByteArray output = runSession({"-aorbelincdbext64.dll", "-c", idleArgument64, "a b"},
                                         ".echo \"<token>0<\"\ng\nq\r\n", QString(), true, &pid);
    // Checked before the transcript, so that a run that failed is reported with its own output and
    // not as a difference in the log.
    QVERIFY2(output.endsWith("quit:\n"), output.constData());
    QFile file(m_dir.filePath(QLatin1String("transcript")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // In the log "> " marks output, "< " input and "! " the signal. A multi-line constant gets its
    // first mark from the literal before it and the others from replacing "\n<". A prompt, which
    // has no line feed on standard output, takes a line of its own here. "a b" stays one argument,
    // and the "\r" sent after "q" does not appear.
    const QString expected = QLatin1String(
            "arg: -aorbelincdbext64.dll\narg: -c\narg: .idle_cmd !orbelincdbext64.idle\narg: a b\n"
            "env: _NT_DEBUGGER_EXTENSION_PATH=C:\\ext;D:\\more\n> ") + QLatin1String(banner10)
            + QLatin1String("> ") + QString::fromLatin1(initialStop).replace(QLatin1String("\n<"), QLatin1String("\n> <"))
            + QLatin1String("> 0:000> \n< .echo \"<token>0<\"\n> <token>0<\n> 0:000> \n< g\n"
                            "> <orbelincdbext>|E|-1|0|session_inaccessible|1\n! SIGINT\n> ")
            + QString::fromLatin1(breakIn).replace(QLatin1String("\n<"), QLatin1String("\n> <"))
            + QLatin1String("> 0:000> \n< q\n> quit:\n");
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
}

// QProcess needs no window system, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(tst_FakeCdb)

#include "tst_fakecdb.moc"
