// The parser and the command framing against what Debian's gdb really says
// about the fixture program.

#include <debugger/debuggerprotocol.h>

#include <testlib/requiretool.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using namespace Debugger::Internal;

namespace {

// One output line of gdb's machine interface.
struct Record
{
    // Stays -1 when the line has no leading digits, so a record without a token can't match a
    // command's number.
    int token = -1;
    char kind = 0;       // '^' result, '*' '+' '=' asynchronous, '~' '@' '&' stream, 0 prompt
    QByteArray word;     // the class of a result or asynchronous record
    QByteArray results;  // the text behind "word,"
    // Left as a default, invalid value unless a comma follows the class; the transcript test
    // relies on that for a bare "2^running".
    GdbMi data;          // the results as a tuple named "data"
    QByteArray stream;   // the unescaped text of a stream record
    QByteArray line;
};

// Splits a line from left to right. For 1^done,bkpt={...} the token is 1, the kind '^', the word
// "done" and the results bkpt={...}, which are also parsed into data.
Record parseRecord(const QByteArray &line)
{
    Record record;
    record.line = line;
    int pos = 0;
    while (pos < line.size() && line.at(pos) >= '0' && line.at(pos) <= '9')
        ++pos;
    if (pos > 0)
        record.token = line.left(pos).toInt();
    // A prompt, an empty line or one of digits alone keeps kind 0, so no test that asks for a kind
    // matches it. This also guards the read at pos below.
    if (pos >= line.size() || line.startsWith("(gdb)"))
        return record;
    record.kind = line.at(pos);
    const char *from = line.constData() + pos + 1;
    const char *to = line.constData() + line.size();
    switch (record.kind) {
    case '~':
    case '@':
    case '&':
        record.stream = GdbMi::parseCString(from, to);
        break;
    default: {
        const char *comma = from;
        // Without a comma this stops at the end of the line: the whole rest becomes the word, and
        // results and data stay unset.
        while (comma < to && *comma != ',')
            ++comma;
        record.word = QByteArray(from, int(comma - from));
        if (comma < to) {
            record.results = QByteArray(comma + 1, int(to - comma - 1));
            const char *body = comma + 1;
            // The text has no braces around it, so its fields become direct children of data,
            // which is why callers can write data["bkpt"].
            record.data.parseTuple(body, to);
            record.data.setName("data");
        }
        break;
    }
    }
    return record;
}

// Runs one gdb and logs each record it reads. Reading only moves forward: a record passed over by
// one wait is in the log but is not offered to a later wait, so waits must follow the order of
// gdb's output.
class GdbProcess
{
public:
    ~GdbProcess()
    {
        // A failed check returns early from the test function, before -gdb-exit is sent; the
        // process is then ended here.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    bool start(const QString &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps gdb's messages untranslated, since the transcript compares the English text of an
        // error.
        env.insert("LC_ALL", "C");
        env.insert("DEBUGINFOD_URLS", QString()); // no network look-ups
        m_process.setProcessEnvironment(env);
        // Standard error arrives in the same stream, so its lines go through parseRecord as well.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{"-nx", "-q", "--interpreter=mi2"};
        if (!program.isEmpty())
            args << program;
        m_process.start("gdb", args);
        return m_process.waitForStarted(5000);
    }

    // Sends the command framed as the engines frame it.
    void send(const DebuggerCommand &command, int token)
    {
        const QByteArray line = frameCommand(command, token, GdbSyntax);
        // A failure here returns from send() only; the calling test goes on to its next statement.
        QVERIFY(!line.isEmpty());
        m_process.write(line);
    }

    // Reads records until one matches, within the time left of the test.
    bool waitFor(const std::function<bool(const Record &)> &matches, Record *found = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        // The limit of ten seconds holds for each call and is not extended by output that arrives
        // meanwhile.
        while (timer.elapsed() < 10000) {
            // Only complete lines are taken; a partial one stays buffered until its end has
            // arrived.
            while (m_process.canReadLine()) {
                QByteArray line = m_process.readLine();
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                const Record record = parseRecord(line);
                m_records.append(record);
                if (matches(record)) {
                    if (found)
                        *found = record;
                    return true;
                }
            }
            // Checked after the buffered lines are used up, so the last records of a gdb that has
            // ended can still match.
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
        }
        return false;
    }

    Record result(int token)
    {
        Record record;
        const bool ok = waitFor([token](const Record &r) {
            // The token alone is not enough, as asynchronous records may come before the reply;
            // the kind singles out the result.
            return r.kind == '^' && r.token == token;
        }, &record);
        if (!ok)
            qWarning("no reply to command %d", token);
        // After a timeout this is an empty record with token -1, so the caller's comparisons of
        // its line or word fail.
        return record;
    }

    const QVector<Record> &records() const { return m_records; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QVector<Record> m_records;
};

bool haveGdb()
{
    return !QStandardPaths::findExecutable("gdb").isEmpty();
}

} // namespace

class tst_GdbTranscript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void transcript();
    void consoleQuoting();
};

void tst_GdbTranscript::initTestCase()
{
    VORTANE_REQUIRE_TOOL(haveGdb(), "gdb");
    QVERIFY2(QFileInfo::exists(VORTANE_GDBFIXTURE), VORTANE_GDBFIXTURE);
}

// One session in which each step needs the state left by the one before. Every command has its own
// token, so result() can find its reply.
void tst_GdbTranscript::transcript()
{
    GdbProcess gdb;
    QVERIFY(gdb.start(VORTANE_GDBFIXTURE));

    gdb.send(DebuggerCommand("-break-insert f"), 1);
    const Record bkpt = gdb.result(1);
    QCOMPARE(bkpt.line.left(7), QByteArray("1^done,"));
    QCOMPARE(resultClassFromName(bkpt.word), ResultDone);
    // Two overloads: the breakpoint and, after it, one unnamed tuple per location.
    const GdbMi &data = bkpt.data;
    QCOMPARE(data.childCount(), 3);
    QCOMPARE(data.childAt(0).name(), QByteArray("bkpt"));
    QCOMPARE(data["bkpt"]["number"].data(), QByteArray("1"));
    QCOMPARE(data["bkpt"]["type"].data(), QByteArray("breakpoint"));
    QCOMPARE(data["bkpt"]["addr"].data(), QByteArray("<MULTIPLE>"));
    QCOMPARE(data["bkpt"]["original-location"].data(), QByteArray("f"));
    QStringList functions;
    for (int i = 1; i <= 2; ++i) {
        // Child 0 is the breakpoint itself, so children 1 and 2 are the locations numbered 1.1 and
        // 1.2.
        const GdbMi &location = data.childAt(i);
        QCOMPARE(location.type(), GdbMi::Tuple);
        QVERIFY(location.name().isEmpty());
        QCOMPARE(location["number"].data(), "1." + QByteArray::number(i));
        QVERIFY(location["addr"].toAddress() != 0);
        QVERIFY(location["fullname"].toUtf8().endsWith("gdbfixture.cpp"));
        QVERIFY(location["line"].toInt() > 0);
        QCOMPARE(location["thread-groups"].type(), GdbMi::List);
        functions << location["func"].toUtf8();
    }
    // Sorted so that the order in which gdb lists the overloads doesn't matter.
    functions.sort();
    QCOMPARE(functions, QStringList({"f(double)", "f(int)"}));

    gdb.send(DebuggerCommand("-exec-run"), 2);
    const Record running = gdb.result(2);
    QCOMPARE(running.line, QByteArray("2^running"));
    QCOMPARE(resultClassFromName(running.word), ResultRunning);
    QVERIFY(!running.data.isValid());

    Record stopped;
    // The stop is reported separately from the reply to -exec-run, so it is matched by kind and
    // class instead of by token.
    QVERIFY(gdb.waitFor([](const Record &r) { return r.kind == '*' && r.word == "stopped"; },
                        &stopped));
    QCOMPARE(stopped.data["reason"].data(), QByteArray("breakpoint-hit"));
    QCOMPARE(stopped.data["bkptno"].toInt(), 1);
    QCOMPARE(stopped.data["frame"]["func"].data(), QByteArray("f"));
    QCOMPARE(stopped.data["frame"]["args"].childCount(), 1);
    QCOMPARE(stopped.data["frame"]["args"].childAt(0)["name"].data(), QByteArray("x"));
    QCOMPARE(stopped.data["frame"]["args"].childAt(0)["value"].data(), QByteArray("0"));
    QCOMPARE(stopped.data["thread-id"].data(), QByteArray("1"));

    gdb.send(DebuggerCommand("-stack-list-frames"), 3);
    const GdbMi stack = gdb.result(3).data["stack"];
    QCOMPARE(stack.type(), GdbMi::List);
    QCOMPARE(stack.childCount(), 2);
    QCOMPARE(stack.childAt(0).name(), QByteArray("frame"));
    QCOMPARE(stack.childAt(0)["level"].toInt(), 0);
    QCOMPARE(stack.childAt(0)["func"].data(), QByteArray("f"));
    QCOMPARE(stack.childAt(1)["level"].toInt(), 1);
    QCOMPARE(stack.childAt(1)["func"].data(), QByteArray("main"));
    // These are code addresses, so the check rests on where main and f lie in the fixture, not on
    // the depth of the stack.
    QVERIFY(stack.childAt(1)["addr"].toAddress() > stack.childAt(0)["addr"].toAddress());

    gdb.send(DebuggerCommand("-thread-info"), 4);
    const GdbMi threads = gdb.result(4).data;
    QCOMPARE(threads["threads"].childCount(), 1);
    QCOMPARE(threads["threads"].childAt(0)["id"].data(), QByteArray("1"));
    QCOMPARE(threads["threads"].childAt(0)["state"].data(), QByteArray("stopped"));
    QCOMPARE(threads["threads"].childAt(0)["frame"]["func"].data(), QByteArray("f"));
    QCOMPARE(threads["current-thread-id"].data(), QByteArray("1"));

    gdb.send(DebuggerCommand("-data-evaluate-expression nosuch"), 5);
    const Record error = gdb.result(5);
    QCOMPARE(resultClassFromName(error.word), ResultError);
    QCOMPARE(error.data["msg"].data(), QByteArray("No symbol \"nosuch\" in current context."));

    // With the breakpoint gone, the program can run on to its exit, which the next wait expects.
    gdb.send(DebuggerCommand("-break-delete 1"), 6);
    QCOMPARE(gdb.result(6).line, QByteArray("6^done"));

    gdb.send(DebuggerCommand("-exec-continue"), 7);
    QCOMPARE(gdb.result(7).line, QByteArray("7^running"));
    QVERIFY(gdb.waitFor([](const Record &r) {
        return r.kind == '*' && r.word == "stopped" && r.data["reason"].data() == "exited-normally";
    }));

    gdb.send(DebuggerCommand("-gdb-exit"), 8);
    const Record exit = gdb.result(8);
    QCOMPARE(exit.line, QByteArray("8^exit"));
    QCOMPARE(resultClassFromName(exit.word), ResultExit);
    QVERIFY(gdb.process().waitForFinished(5000));

    // What the parser read, written back, is gdb's own text byte for byte.
    int checked = 0;
    for (const Record &record : gdb.records()) {
        if (record.results.isEmpty())
            continue;
        bool ascii = true;
        // The cast matters where char is signed: bytes from 128 up would be negative there and
        // pass as ASCII.
        for (const char c : record.results)
            ascii = ascii && uchar(c) < 128;
        if (!ascii)
            continue;
        QByteArrayList written;
        // Only the children are written, since the name "data" and an outer pair of braces are not
        // in gdb's text; joining with commas restores the separators.
        for (const GdbMi &child : record.data.children())
            written << child.toString(false, 0);
        QCOMPARE(written.join(','), record.results);
        ++checked;
    }
    // Keeps the loop from passing with little or nothing compared.
    QVERIFY(checked >= 10);
}

void tst_GdbTranscript::consoleQuoting()
{
    GdbProcess gdb;
    QVERIFY(gdb.start(QString()));

    // Quotes and backslashes survive the wrapping as a console command.
    gdb.send(DebuggerCommand("echo say \"hi\" a\\\\b\\n", ConsoleCommand), 1);
    QByteArray console;
    QVERIFY(gdb.waitFor([&console](const Record &r) {
        // The echoed text may be spread over several stream records, so they are joined until the
        // result arrives.
        if (r.kind == '~')
            console += r.stream;
        return r.kind == '^' && r.token == 1;
    }));
    // gdb receives a\\b\n and its echo command turns that into a, one backslash, b and a newline.
    QCOMPARE(console, QByteArray("say \"hi\" a\\b\n"));

    gdb.send(DebuggerCommand("-gdb-exit"), 2);
    QCOMPARE(gdb.result(2).line, QByteArray("2^exit"));
}

QTEST_GUILESS_MAIN(tst_GdbTranscript)

#include "tst_gdbtranscript.moc"
