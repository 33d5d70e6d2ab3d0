/*
 * Tests the list of debugger sessions as an item model: what its rows show, how the current row
 * moves on removal, what is left of a session whose engine is gone, and which core files are
 * deleted with the list. makeEngine() builds the engines, and the tests own them; the handler only
 * refers to them, so an engine can end while its row is still listed. Where a test changes rows,
 * it mostly does so under a model tester that follows the signals.
 */
#include <debugger/snapshothandler.h>

#include <testlib/debuggertestengine.h>
#include <testlib/messagelog.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;

namespace {

// Notes the request in the call list inherited from the base, so that a test can tell which engine
// was asked.
class SnapshotEngine : public DebuggerTestEngine
{
public:
    using DebuggerTestEngine::DebuggerTestEngine;
    void takeSnapshot() override { calls << "takeSnapshot"; }
};

// The executable is derived from the name, so "app" runs "/bin/app". The engine can make snapshots
// until a test takes that capability away.
std::unique_ptr<DebuggerTestEngine> makeEngine(const QString &name, const QString &coreFile = {},
                                               bool isSnapshot = false)
{
    DebuggerRunParameters parameters;
    parameters.displayName = name;
    parameters.executable = QLatin1String("/bin/") + name;
    parameters.coreFile = coreFile;
    parameters.isSnapshot = isSnapshot;
    return std::make_unique<SnapshotEngine>(parameters, CapSnapshots);
}

bool writeFile(const QString &path)
{
    QFile file(path);
    // All four bytes must be accepted. The file is closed when the function returns, so the caller
    // finds it complete on disk.
    return file.open(QIODevice::WriteOnly) && file.write("core") == 4;
}

} // namespace

class tst_SnapshotHandler : public QObject
{
    Q_OBJECT

private slots:
    void rowsShowTheSessions();
    void removalMovesTheCurrentRow_data();
    void removalMovesTheCurrentRow();
    void finishedEntries();
    void destructionDeletesOnlyCreatedCoreFiles();
};

void tst_SnapshotHandler::rowsShowTheSessions()
{
    auto normal = makeEngine(QLatin1String("app"));
    auto core = makeEngine(QLatin1String("crash"), QLatin1String("/tmp/core.1"));
    SnapshotHandler handler;
    // The tester is attached while the list is still empty, so it sees each insertion from the
    // first one on.
    QAbstractItemModelTester tester(&handler,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.appendSnapshot(normal.get());
    handler.appendSnapshot(core.get());
    // An appended session becomes the current one, so after two of them the current row is 1.
    QCOMPARE(handler.currentIndex(), 1);
    QCOMPARE(handler.headerData(0, Qt::Horizontal).toString(), QLatin1String("Name"));
    QCOMPARE(handler.headerData(1, Qt::Horizontal).toString(), QLatin1String("File"));
    QCOMPARE(handler.index(0, 0).data().toString(), QLatin1String("app"));
    // Without a core file the second column falls back to the executable.
    QCOMPARE(handler.index(0, 1).data().toString(), QLatin1String("/bin/app"));
    QCOMPARE(handler.index(1, 1).data().toString(), QLatin1String("/tmp/core.1"));
    QVERIFY(handler.index(0, 0).data(SnapshotCapabilityRole).toBool());
    // The capability is read from the engine at each request; the row follows the change without
    // being told.
    normal->setCapabilities(0);
    QVERIFY(!handler.index(0, 0).data(SnapshotCapabilityRole).toBool());

    // The current row has the position icon, the others the empty one.
    const QIcon current = handler.index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    const QIcon other = handler.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(!current.isNull() && !other.isNull());
    // QIcon has no comparison operator, but copies of one icon share their cache key.
    QVERIFY(current.cacheKey() != other.cacheKey());
    QVERIFY(!handler.index(1, 1).data(Qt::DecorationRole).isValid());
    handler.setCurrentIndex(0);
    QCOMPARE(handler.index(0, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             current.cacheKey());
    const Qt::ItemFlags cell = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The mask limits the comparison to these two flags, so the model may set others.
    QCOMPARE(handler.flags(handler.index(0, 1)) & cell, cell);
    QCOMPARE(handler.flags(handler.index(0, 1)) & Qt::ItemIsEditable, Qt::ItemFlags());

    // Row 0 is current at this point, so the request must go by the row it is given.
    handler.requestSnapshot(1);
    QCOMPARE(core->calls, QStringList("takeSnapshot"));
}

void tst_SnapshotHandler::removalMovesTheCurrentRow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("after");

    // Removing row 0 moves the current session from row 2 to row 1. Removing the current row
    // leaves none, which is -1, and a removal behind the current row changes nothing.
    QTest::newRow("below current") << 2 << 0 << 1;
    QTest::newRow("the current one") << 1 << 1 << -1;
    QTest::newRow("above current") << 0 << 2 << 0;
}

void tst_SnapshotHandler::removalMovesTheCurrentRow()
{
    QFETCH(int, current);
    QFETCH(int, removed);
    QFETCH(int, after);

    std::vector<std::unique_ptr<DebuggerTestEngine>> engines;
    SnapshotHandler handler;
    QAbstractItemModelTester tester(&handler,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 3; ++i) {
        engines.push_back(makeEngine(QString::number(i)));
        handler.appendSnapshot(engines.back().get());
    }
    handler.setCurrentIndex(current);
    // Removal takes the engine off the list but does not delete it, so the same pointer is still
    // valid for the second call below.
    handler.removeSnapshot(engines.at(removed).get());
    QCOMPARE(handler.size(), 2);
    QCOMPARE(handler.currentIndex(), after);
    // The same engine again: no longer listed.
    handler.removeSnapshot(engines.at(removed).get());
    QCOMPARE(handler.size(), 2);
}

void tst_SnapshotHandler::finishedEntries()
{
    auto first = makeEngine(QLatin1String("first"));
    auto gone = makeEngine(QLatin1String("gone"));
    SnapshotHandler handler;
    handler.appendSnapshot(first.get());
    handler.appendSnapshot(gone.get());
    // Destroying the engine does not remove its row; the entry stays and its pointer reads as
    // null.
    gone.reset();

    QCOMPARE(handler.at(1), nullptr);
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(handler.index(1, column).data().toString(), QLatin1String("<finished>"));
        QCOMPARE(handler.index(1, column).data(Qt::ToolTipRole).toString(),
                 QLatin1String("<finished>"));
    }
    const QVariant capability = handler.index(1, 0).data(SnapshotCapabilityRole);
    // The type is compared too, because an invalid variant would also convert to false.
    QCOMPARE(capability.type(), QVariant::Bool);
    QVERIFY(!capability.toBool());

    TestLib::MessageLog log;
    handler.removeSnapshot(1);
    handler.requestSnapshot(1);
    // Row 1 has no engine, so both calls stop at a soft assertion and leave the list and the
    // current row as they were.
    QCOMPARE(log.softAssertions(), QStringList({"engine", "engine"}));
    QCOMPARE(handler.size(), 2);
    QCOMPARE(handler.currentIndex(), 1);
    handler.removeSnapshot(0);
    QCOMPARE(handler.size(), 1);
    // The finished session was current in row 1 and moves up to row 0 with its entry.
    QCOMPARE(handler.currentIndex(), 0);
}

// A core file is deleted only if its engine is still alive, is marked as a snapshot and has its
// file recorded as created. Each of the other three engines misses exactly one of these
// conditions.
void tst_SnapshotHandler::destructionDeletesOnlyCreatedCoreFiles()
{
    QTemporaryDir dir;
    const QString created = dir.filePath(QLatin1String("snapshot.core"));
    const QString users = dir.filePath(QLatin1String("users.core"));
    const QString createdOfGone = dir.filePath(QLatin1String("gone.core"));
    const QString createdNotSnapshot = dir.filePath(QLatin1String("plain.core"));
    for (const QString &path : {created, users, createdOfGone, createdNotSnapshot})
        QVERIFY(writeFile(path));

    auto snapshot = makeEngine(QLatin1String("s"), created, true);
    auto usersSnapshot = makeEngine(QLatin1String("u"), users, true);
    auto gone = makeEngine(QLatin1String("g"), createdOfGone, true);
    auto plain = makeEngine(QLatin1String("p"), createdNotSnapshot, false);
    {
        // The handler lives in a block of its own, so its destructor has run before the files are
        // checked.
        SnapshotHandler handler;
        for (DebuggerTestEngine *engine : {snapshot.get(), usersSnapshot.get(), gone.get(),
                                           plain.get()})
            handler.appendSnapshot(engine);
        handler.recordCreatedCoreFile(created);
        handler.recordCreatedCoreFile(createdOfGone);
        handler.recordCreatedCoreFile(createdNotSnapshot);
        // This session ends before the handler does, so its file stays although it was recorded.
        gone.reset();
    }
    QVERIFY(!QFile::exists(created));
    QVERIFY(QFile::exists(users));
    QVERIFY(QFile::exists(createdOfGone));
    QVERIFY(QFile::exists(createdNotSnapshot));
}

// The rows carry icons, which need a GUI application.
QTEST_MAIN(tst_SnapshotHandler)

#include "tst_snapshothandler.moc"
