// The Python bridge inside a real gdb: selftest.py stops in the locals and
// Qt programs and checks the bridge's answers against its tables; the answers
// it saves are read again here through GdbMi and WatchItem's parser, and the
// resulting tree is compared with the golden files.
//
// VORTANE_UPDATE_GOLDEN=1 rewrites the golden files from the current answers.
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

#include <memory>

using namespace Debugger::Internal;

namespace {

struct SelfTestRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// One line per item; addresses differ from run to run and are masked.
void render(const WatchItem *item, int depth, QStringList *lines)
{
    static const QRegularExpression address(QStringLiteral("0x[0-9a-f]{5,}"));
    QString value = item->value;
    value.replace(address, QStringLiteral("0x?"));
    for (int i = value.size() - 1; i >= 0; --i) {
        if (value.at(i).unicode() < 0x20)
            value.replace(i, 1, QStringLiteral("\\x%1").arg(value.at(i).unicode(), 2, 16, QLatin1Char('0')));
    }
    lines->append(QString(depth * 2, QLatin1Char(' '))
                  + QStringLiteral("%1 | %2 | %3 | %4 | %5")
                        .arg(QString::fromLatin1(item->iname), item->name, value,
                             QString::fromLatin1(item->type))
                        .arg(item->hasChildren ? QStringLiteral("children") : QStringLiteral("leaf")));
    for (const Utils::TreeItem *child : item->children())
        render(static_cast<const WatchItem *>(child), depth + 1, lines);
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

private:
    const SelfTestRun &run(const QString &kind);

    QTemporaryDir m_output;
    QMap<QString, SelfTestRun> m_runs;
};

void tst_GdbBridge::initTestCase()
{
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
    env.remove(QStringLiteral("DEBUGINFOD_URLS"));
    env.insert(QStringLiteral("VORTANE_BRIDGE_DIR"), QStringLiteral(VORTANE_BRIDGE_DIR));
    env.insert(QStringLiteral("VORTANE_BRIDGE_KIND"), kind);
    QString program = QStringLiteral(VORTANE_GDB_LOCALS);
    if (kind == QLatin1String("qtlocals"))
        program = QStringLiteral(VORTANE_GDB_QTLOCALS);
    else if (kind == QLatin1String("moretypes"))
        program = QStringLiteral(VORTANE_BRIDGE_MORETYPES);
    env.insert(QStringLiteral("VORTANE_BRIDGE_PROGRAM"), program);
    env.insert(QStringLiteral("VORTANE_BRIDGE_OUTPUT"), m_output.path());
    gdb.setProcessEnvironment(env);
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-nx"), QStringLiteral("-batch"),
                                      QStringLiteral("-x"),
                                      QStringLiteral(VORTANE_BRIDGE_SELFTEST)});
    result.finished = gdb.waitForFinished(18000);
    if (!result.finished)
        gdb.kill();
    gdb.waitForFinished(2000);
    result.exitCode = gdb.exitCode();
    result.output = gdb.readAll();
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
    QVERIFY2(result.output.contains("SELFTEST " + kind.toLatin1() + ": 0 failures"),
             result.output.constData());
    QCOMPARE(result.exitCode, 0);
}

void tst_GdbBridge::answersThroughWatchItems_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("answer");
    QTest::newRow("scalars") << QStringLiteral("locals") << QStringLiteral("scalars");
    QTest::newRow("containers") << QStringLiteral("locals") << QStringLiteral("containers");
    QTest::newRow("qtlocals") << QStringLiteral("qtlocals") << QStringLiteral("qtlocals");
    QTest::newRow("moretypes") << QStringLiteral("moretypes") << QStringLiteral("moretypes");
}

void tst_GdbBridge::answersThroughWatchItems()
{
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty(), "gdb");
    QFETCH(QString, kind);
    QFETCH(QString, answer);
    const SelfTestRun &result = run(kind);
    QVERIFY2(result.finished, result.output.constData());

    QFile file(m_output.filePath(answer + QLatin1String(".answer")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    GdbMi all;
    all.parseTextAsTuple(file.readAll() + '}');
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
    if (!qEnvironmentVariableIsEmpty("VORTANE_UPDATE_GOLDEN")) {
        QFile out(goldenPath);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
    }
    QFile golden(goldenPath);
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(goldenPath));
    const QString expected = QString::fromUtf8(golden.readAll());
    if (actual != expected) {
        const QStringList want = expected.split(QLatin1Char('\n'));
        for (int i = 0; i < qMax(lines.size(), want.size()); ++i) {
            const QString a = lines.value(i);
            const QString w = want.value(i);
            QVERIFY2(a == w, qPrintable(QStringLiteral("line %1:\n got  %2\n want %3")
                                            .arg(i + 1).arg(a, w)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_GdbBridge)

#include "tst_gdbbridge.moc"
