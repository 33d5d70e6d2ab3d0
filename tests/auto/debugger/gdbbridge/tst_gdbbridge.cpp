// The Python bridge inside a real gdb: selftest.py stops in the locals and
// Qt programs and checks the bridge's answers against its tables; the answers
// it saves are read again here through GdbMi and WatchItem's parser, and the
// resulting tree is compared with the golden files.
//
// VORTANE_UPDATE_GOLDEN=1 rewrites the golden files from the current answers.
// At the views stop the same answers are held against what gdb prints with
// its own pretty printers.
#include <debugger/debuggerprotocol.h>
#include <debugger/watchitem.h>

#include <testlib/requiretool.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

using namespace Debugger::Internal;

namespace {

// Runs gdb in batch mode on small programs and checks what comes out in three ways. run() starts
// one gdb per kind, caches the outcome and has the answer files written to a temporary directory
// that the tests share; gdbPrinted() starts a separate gdb without the bridge script and caches
// its text. Tests start what they need on demand, so each can run alone, but an answer file can be
// opened only after run() for its kind has returned. render() flattens whole item trees for the
// golden comparison, shownText() one item for the comparison with gdb's own printing.
struct SelfTestRun
{
    // True when gdb ended within the time limit. exitCode means something only then, so the tests
    // look at this first.
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// One line per item; addresses differ from run to run and are masked.
void render(const WatchItem *item, int depth, QStringList *lines)
{
    // Five or more hex digits count as an address. Shorter ones stay readable: a pointer set to
    // 0x10 keeps its value in the golden file.
    static const QRegularExpression address(QStringLiteral("0x[0-9a-f]{5,}"));
    QString value = item->value;
    value.replace(address, QStringLiteral("0x?"));
    // Control characters would break the rule of one line per item, so a newline becomes the four
    // characters \x0a. Going from the end keeps the positions still to be visited valid, since
    // each replacement lengthens the string behind them.
    for (int i = value.size() - 1; i >= 0; --i) {
        if (value.at(i).unicode() < 0x20)
            value.replace(i, 1, QStringLiteral("\\x%1").arg(value.at(i).unicode(), 2, 16, QLatin1Char('0')));
    }
    // The last column comes from the item's own hasChildren flag, not from the child list, so an
    // item can read "children" with no deeper lines below it.
    lines->append(QString(depth * 2, QLatin1Char(' '))
                  + QStringLiteral("%1 | %2 | %3 | %4 | %5")
                        .arg(QString::fromLatin1(item->iname), item->name, value,
                             QString::fromLatin1(item->type))
                        .arg(item->hasChildren ? QStringLiteral("children") : QStringLiteral("leaf")));
    // Children follow their parent directly, indented two more spaces. The cast relies on a
    // WatchItem having nothing but WatchItems below it.
    for (const Utils::TreeItem *child : item->children())
        render(static_cast<const WatchItem *>(child), depth + 1, lines);
}

// What a row of the Locals view and its children say: "value {name = value, ...}".
QString shownText(const WatchItem *item)
{
    // Goes one level deep: a child contributes its name and value, its own children nothing. A
    // value "<2 items>" with children a = 1 and b = 2 gives "<2 items> {a = 1, b = 2}".
    QString text = item->value;
    QStringList children;
    for (const Utils::TreeItem *child : item->children()) {
        auto watchChild = static_cast<const WatchItem *>(child);
        children.append(watchChild->name + QLatin1String(" = ") + watchChild->value);
    }
    // Without children the braces are left out, so a plain number stays just the number.
    if (!children.isEmpty())
        text += QLatin1String(" {") + children.join(QLatin1String(", ")) + QLatin1Char('}');
    return text;
}

} // namespace

class tst_GdbBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selfTest_data();
    void selfTest();
    void answersThroughWatchItems_data();
    void answersThroughWatchItems();
    void factsAsGdbPrintsThem_data();
    void factsAsGdbPrintsThem();

private:
    // Runs the self-test for a kind on first use and returns the cached result afterwards. The
    // reference points into m_runs and stays valid when other kinds are added.
    const SelfTestRun &run(const QString &kind);
    const QByteArray &gdbPrinted();

    // Receives the .answer files and is deleted with the test object, so the files outlive the
    // single test functions.
    QTemporaryDir m_output;
    QMap<QString, SelfTestRun> m_runs;
    // Empty means gdb has not been asked yet; see gdbPrinted().
    QByteArray m_gdbPrinted;
};

void tst_GdbBridge::initTestCase()
{
    // When this fails QtTest runs none of the test functions, which would otherwise have nowhere
    // to find the answers.
    QVERIFY(m_output.isValid());
}

const SelfTestRun &tst_GdbBridge::run(const QString &kind)
{
    auto it = m_runs.find(kind);
    if (it != m_runs.end())
        return *it;
    SelfTestRun result;
    QProcess gdb;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this variable set gdb may look for debug info on debuginfod servers, and the network
    // waits would count against the time limit below.
    env.remove(QStringLiteral("DEBUGINFOD_URLS"));
    env.insert(QStringLiteral("VORTANE_BRIDGE_DIR"), QStringLiteral(VORTANE_BRIDGE_DIR));
    env.insert(QStringLiteral("VORTANE_BRIDGE_KIND"), kind);
    // The locals program serves for any kind not named below, so a new kind with its own program
    // needs a branch here.
    QString program = QStringLiteral(VORTANE_GDB_LOCALS);
    if (kind == QLatin1String("qtlocals"))
        program = QStringLiteral(VORTANE_GDB_QTLOCALS);
    else if (kind == QLatin1String("moretypes"))
        program = QStringLiteral(VORTANE_BRIDGE_MORETYPES);
    env.insert(QStringLiteral("VORTANE_BRIDGE_PROGRAM"), program);
    env.insert(QStringLiteral("VORTANE_BRIDGE_OUTPUT"), m_output.path());
    gdb.setProcessEnvironment(env);
    // Errors from gdb and Python land in the same text as the self-test's report, so the failure
    // messages of the tests show them too.
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    // -nx keeps the user's gdbinit files out of the run, and -batch makes gdb exit once the script
    // is done instead of waiting for input.
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-nx"), QStringLiteral("-batch"),
                                      QStringLiteral("-x"),
                                      QStringLiteral(VORTANE_BRIDGE_SELFTEST)});
    // Also false when gdb could not be started at all.
    result.finished = gdb.waitForFinished(18000);
    if (!result.finished)
        gdb.kill();
    // Gives a killed gdb time to go away before its output is collected; after a normal end it
    // returns at once.
    gdb.waitForFinished(2000);
    result.exitCode = gdb.exitCode();
    result.output = gdb.readAll();
    // Failed runs are cached as well, so later rows of the same kind report the failure without
    // waiting for another timeout.
    return *m_runs.insert(kind, result);
}

void tst_GdbBridge::selfTest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("locals") << QStringLiteral("locals");
    QTest::newRow("qtlocals") << QStringLiteral("qtlocals");
    QTest::newRow("moretypes") << QStringLiteral("moretypes");
}

void tst_GdbBridge::selfTest()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb");
    QFETCH(QString, kind);
    const SelfTestRun &result = run(kind);
    QVERIFY2(result.finished, result.output.constData());
    // The summary line has to be there, so a script that dies before printing it fails even if it
    // reported nothing wrong. The colon and space before the 0 matter: "10 failures" does not
    // match.
    QVERIFY2(result.output.contains("SELFTEST " + kind.toLatin1() + ": 0 failures"),
             result.output.constData());
    QCOMPARE(result.exitCode, 0);
}

void tst_GdbBridge::answersThroughWatchItems_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    // One locals run leaves three answer files, so these three rows share a single gdb process.
    QTest::newRow("scalars") << QStringLiteral("locals") << QStringLiteral("scalars");
    QTest::newRow("containers") << QStringLiteral("locals") << QStringLiteral("containers");
    QTest::newRow("views") << QStringLiteral("locals") << QStringLiteral("views");
    QTest::newRow("qtlocals") << QStringLiteral("qtlocals") << QStringLiteral("qtlocals");
    QTest::newRow("moretypes") << QStringLiteral("moretypes") << QStringLiteral("moretypes");
}

void tst_GdbBridge::answersThroughWatchItems()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb");
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    // Has to come before the file is opened, because the run writes it. Only finishing is required
    // here; failures counted by the self-test are selfTest's business.
    const SelfTestRun &result = run(kind);
    QVERIFY2(result.finished, result.output.constData());

    QFile file(m_output.filePath(answer + QLatin1String(".answer")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    GdbMi all;
    // The closing brace is added here and again in factsAsGdbPrintsThem; both places depend on the
    // form in which the answers are saved.
    all.parseTextAsTuple(file.readAll() + '}');
    // Stops an empty answer before the golden file can be rewritten from it.
    QVERIFY(all["data"].childCount() > 0);
    QCOMPARE(all["partial"].toInt(), 0);

    QStringList lines;
    for (const GdbMi &child : all["data"].children()) {
        std::unique_ptr<WatchItem> item(new WatchItem(child));
        render(item.get(), 0, &lines);
    }
    const QString actual = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');

    const QString goldenPath = QStringLiteral(VORTANE_BRIDGE_GOLDEN) + QLatin1Char('/') + answer
                               + QLatin1String(".txt");
    // Any non-empty value switches rewriting on, even 0. The inner scope closes and thereby
    // flushes the file before it is opened again for reading below, and the comparison still runs
    // on what was written.
    if (!qEnvironmentVariableIsEmpty("VORTANE_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
    }
    QFile golden(goldenPath);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(goldenPath));
    const QString expected = QString::fromUtf8(golden.readAll());
    if (actual != expected) {
        // Looks for the first differing line, where QVERIFY2 ends the test. value() gives an empty
        // string past the end, so a shorter side is compared as empty lines. The golden text ends
        // in a newline, which makes its list one empty entry longer than lines.
        const QStringList want = expected.split(QLatin1Char('\n'));
        for (int i = 0; i < qMax(lines.size(), want.size()); ++i) {
            const QString a = lines.value(i);
            const QString w = want.value(i);
            QVERIFY2(a == w, qPrintable(QStringLiteral("line %1:\n got  %2\n want %3")
                                            .arg(i + 1).arg(a, w)));
        }
    }
}

// The expressions of factsAsGdbPrintsThem_data, printed by gdb with its own
// pretty printers at the views stop, before the bridge is anywhere near.
static const char *const printedExpressions[] = {
    "values", "__for_range", "owner", "*owner", "observer", "*observer._M_ptr", "ages",
    "scores", "third", "bob", "ben"};

// Returns gdb's standard output for printedExpressions, one line per expression in the order of
// that array, after whatever gdb prints on reaching the breakpoint.
const QByteArray &tst_GdbBridge::gdbPrinted()
{
    if (!m_gdbPrinted.isEmpty())
        return m_gdbPrinted;
    // The commands run in the order given, so the breakpoint and run must stay ahead of the output
    // commands. The line number is tied to locals.cpp: adding or removing lines above it there
    // moves the stop.
    QStringList arguments{QStringLiteral("-nx"), QStringLiteral("-batch"),
                          QStringLiteral("-ex"), QStringLiteral("break locals.cpp:82"),
                          QStringLiteral("-ex"), QStringLiteral("run")};
    for (const char *expression : printedExpressions) {
        // Unlike print, output writes neither a "$1 = " prefix nor a newline, so the echo ends the
        // line. An expression that gdb rejects still leaves its empty line, and the ones after it
        // keep their places.
        arguments << QStringLiteral("-ex")
                  << QStringLiteral("output %1").arg(QLatin1String(expression))
                  << QStringLiteral("-ex") << QStringLiteral("echo \\n");
    }
    QProcess gdb;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DEBUGINFOD_URLS"));
    gdb.setProcessEnvironment(env);
    gdb.setWorkingDirectory(m_output.path());
    gdb.start(QStringLiteral("gdb"), arguments << QStringLiteral(VORTANE_GDB_LOCALS));
    if (!gdb.waitForFinished(15000)) {
        gdb.kill();
        gdb.waitForFinished(2000);
    }
    // Standard error is left out, since warnings mixed in would shift the lines that
    // factsAsGdbPrintsThem counts.
    m_gdbPrinted = gdb.readAllStandardOutput();
    return m_gdbPrinted;
}

void tst_GdbBridge::factsAsGdbPrintsThem_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("printed");  // what gdb prints, the facts captured
    QTest::addColumn<QString>("shown");    // the IDE's text with \1... for the facts
    // Captures length, capacity and exactly five whole numbers, groups 1 to 7. Length 5, capacity
    // 8 and elements 1 to 5 would have to show as "<5 items, capacity 8> {[0] = 1, [1] = 2, ...}".
    const QString vector = QStringLiteral(
        "^std::vector of length (\\d+), capacity (\\d+) = \\{(\\d+), (\\d+), (\\d+), (\\d+), (\\d+)\\}$");
    const QString vectorShown = QStringLiteral(
        "<\\1 items, capacity \\2> {[0] = \\3, [1] = \\4, [2] = \\5, [3] = \\6, [4] = \\7}");
    // Not anchored, because gdb prints the pointer's type before the counts and more after them.
    const QString counts = QStringLiteral("\\(use count (\\d+), weak count (\\d+)\\)");
    const QString countsShown = QStringLiteral(" (use count \\1, weak count \\2)");
    QTest::newRow("const reference to a vector") << QByteArray("local.values")
                                                 << "values" << vector << vectorShown;
    QTest::newRow("range-for") << QByteArray("local.__for_range") << "__for_range" << vector
                               << vectorShown;
    QTest::newRow("shared_ptr counts") << QByteArray("local.owner") << "owner" << counts
                                       << countsShown;
    // The number must be followed by " (", the start of the counts, so the pointee is looked for
    // in front of them.
    QTest::newRow("shared_ptr pointee") << QByteArray("local.owner") << "*owner"
                                        << "^(\\d+)$" << "\\1 (";
    QTest::newRow("weak_ptr counts") << QByteArray("local.observer") << "observer" << counts
                                     << countsShown;
    // A weak_ptr cannot be dereferenced, so the expression goes through the pointer member of
    // libstdc++'s class.
    QTest::newRow("weak_ptr pointee") << QByteArray("local.observer") << "*observer._M_ptr"
                                      << "^(\\d+)$" << "\\1 (";
    QTest::newRow("map") << QByteArray("local.ages") << "ages"
                         << "^std::map with (\\d+) elements = "
                            "\\{\\[(\"\\w+\")\\] = (\\d+), \\[(\"\\w+\")\\] = (\\d+)\\}$"
                         << "<\\1 items> {\\2 = \\3, \\4 = \\5}";
    // gdb writes "1 element" but "2 elements", so this pattern fits a map of one entry only. The
    // bridge's text says "items" in both cases.
    QTest::newRow("unordered_map") << QByteArray("local.scores") << "scores"
                                   << "^std::unordered_map with (\\d+) element = "
                                      "\\{\\[(\"\\w+\")\\] = (\\d+)\\}$"
                                   << "<\\1 items> {\\2 = \\3}";
    QTest::newRow("vector iterator") << QByteArray("local.third") << "third" << "^(\\d+)$"
                                     << "\\1";
    // The wanted text starts at the brace and therefore has to come from the children, which must
    // be named first and second.
    QTest::newRow("map iterator") << QByteArray("local.bob") << "bob"
                                  << "^\\{first = (\"\\w+\"), second = (\\d+)\\}$"
                                  << " {first = \\1, second = \\2}";
    QTest::newRow("list iterator") << QByteArray("local.ben") << "ben" << "^(\"\\w+\")$"
                                   << "\\1";
}

// Each fact gdb prints of a variable is in what the IDE shows of it.
void tst_GdbBridge::factsAsGdbPrintsThem()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb");
    QFETCH(QByteArray, iname);
    QFETCH(QString, expression);
    QFETCH(QString, printed);
    QFETCH(QString, shown);
    const QStringList lines = QString::fromUtf8(gdbPrinted()).split(QLatin1Char('\n'));
    // Yields the expression's index in the array, or the array's size when it is missing, which
    // the check below rejects. A row's expression must be spelled exactly as in
    // printedExpressions.
    const int at = int(std::find_if(std::begin(printedExpressions), std::end(printedExpressions),
                                    [&expression](const char *printedOne) {
                                        return expression == QLatin1String(printedOne);
                                    })
                       - std::begin(printedExpressions));
    // The lines before the printed values are the breakpoint's and the stop's.
    const int first = lines.size() - 1 - int(std::size(printedExpressions));
    // Counting goes from the end, less one for the empty entry after the last newline. With 17
    // entries and 11 expressions first is 5, and "ages" at index 6 is read from entry 11.
    QVERIFY2(first >= 0 && at < int(std::size(printedExpressions)), gdbPrinted().constData());
    const QRegularExpressionMatch facts = QRegularExpression(printed).match(lines.at(first + at));
    QVERIFY2(facts.hasMatch(), qPrintable(lines.at(first + at)));

    const SelfTestRun &result = run(QStringLiteral("locals"));
    QVERIFY2(result.finished, result.output.constData());
    QFile file(m_output.filePath(QStringLiteral("views.answer")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    GdbMi all;
    all.parseTextAsTuple(file.readAll() + '}');
    const WatchItem *item = nullptr;
    // Owns the items for the rest of the function, because item points at one of them. Growing the
    // vector moves the owners, not the items.
    std::vector<std::unique_ptr<WatchItem>> roots;
    for (const GdbMi &child : all["data"].children()) {
        roots.emplace_back(new WatchItem(child));
        if (roots.back()->iname == iname)
            item = roots.back().get();
    }
    QVERIFY2(item, iname.constData());
    QString wanted = shown;
    // From the highest group down, so that \1 could not eat the start of a \10. Captures 2 and 1
    // turn " (use count \1, weak count \2)" into " (use count 2, weak count 1)". Group 0 is the
    // whole match and is not used.
    for (int i = facts.lastCapturedIndex(); i > 0; --i)
        wanted.replace(QLatin1Char('\\') + QString::number(i), facts.captured(i));
    const QString text = shownText(item);
    // Containment is enough, as a row may cover just part of the text: pointee and counts of a
    // shared_ptr are separate rows on the same item.
    QVERIFY2(text.contains(wanted), qPrintable(QStringLiteral("gdb: %1\nshown: %2\nwanted: %3")
                                                   .arg(lines.at(first + at), text, wanted)));
}

// Needs no display, as the items are built and read without any view.
QTEST_GUILESS_MAIN(tst_GdbBridge)

#include "tst_gdbbridge.moc"
