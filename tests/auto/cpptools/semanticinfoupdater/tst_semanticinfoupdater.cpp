/*
 * Checks when SemanticInfoUpdater answers from its last result, when it computes a new one, what a
 * cancelled run reports and what its destructor waits for. Detached updates run on the global
 * thread pool, so HeldPool blocks the pool's threads to keep a run queued until a test lets it go.
 * Results come through the updated signal: record() collects them in a list on the test's thread,
 * which needs the event loop for a background result, while the destructor tests count them
 * directly on the pool thread.
 */
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppsemanticinfoupdater.h>

#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/symbols.h>

#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace CppTools;
using CPlusPlus::Document;

namespace {

// Each generated text declares this many variables, so an equal global symbol count means the
// whole text was parsed and a smaller one that the run was cut short.
const int Declarations = 50;
const int WaitMs = 30000;

QByteArray declarations()
{
    QByteArray code;
    for (int i = 0; i < Declarations; ++i)
        code += "int v" + QByteArray::number(i) + ";\n";
    return code;
}

// Each call makes a new document, so two snapshots for the same name still hold different
// pointers; the "snapshot" change in reuse() depends on that.
CPlusPlus::Snapshot snapshotWith(const QString &fileName)
{
    CPlusPlus::Snapshot snapshot;
    snapshot.insert(Document::create(fileName));
    return snapshot;
}

SemanticInfo::Source source(unsigned revision, const CPlusPlus::Snapshot &snapshot,
                            const QString &fileName = QStringLiteral("/p/main.cpp"))
{
    return SemanticInfo::Source(fileName, declarations(), revision, snapshot, false);
}

// Pool threads, held until release: a background run queued meanwhile
// has not started yet when the test cancels it.
class HeldPool
{
public:
    // The former maximum is read in the initializer list, before the body overwrites it, so that
    // the destructor can put it back.
    explicit HeldPool(int threads = 1)
        : m_threads(threads), m_maxThreads(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        // The tasks keep a pointer to a member, so this object has to outlive them; waitForDone()
        // in the destructor sees to that.
        QSemaphore *gate = &m_gate;
        for (int i = 0; i < threads; ++i)
            QThreadPool::globalInstance()->start([gate] { gate->acquire(); });
    }
    // The gate opens first, since waitForDone() would otherwise wait forever for tasks blocked on
    // it.
    ~HeldPool()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_maxThreads);
    }
    void release()
    {
        // The destructor calls this again after an explicit release; exchange() returns the
        // earlier value, so the permits are given out once.
        if (!m_released.exchange(true))
            m_gate.release(m_threads);
    }

private:
    QSemaphore m_gate;
    std::atomic<bool> m_released{false};
    const int m_threads;
    const int m_maxThreads;
};

} // namespace

class tst_SemanticInfoUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reuse_data();
    void reuse();
    void synchronousUpdateNeverEmits();
    void cancelledRunIsIncompleteAndNotReused();
    void destructorWaitsForTheRun();
    void destructorWaitsForACancelledRun();
    void hasIncludeSearchesTheHeaderPaths_data();
    void hasIncludeSearchesTheHeaderPaths();

private:
    // Received on this thread, as the processor receives them.
    void record(SemanticInfoUpdater &updater, QList<SemanticInfo> *received)
    {
        // With the test object as context, an update emitted on a pool thread is queued for this
        // thread's event loop, and one emitted on this thread arrives before the emitting call
        // returns.
        connect(&updater, &SemanticInfoUpdater::updated, this,
                [received](const SemanticInfo &info) { received->append(info); });
    }
};

void tst_SemanticInfoUpdater::initTestCase()
{
    // Test mode makes QStandardPaths return locations apart from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_SemanticInfoUpdater::reuse_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("reused");
    QTest::newRow("same") << "" << true;
    QTest::newRow("force") << "force" << false;
    // Both requests are equal in this row; the result is still made anew because its snapshot was
    // empty.
    QTest::newRow("empty-snapshot") << "empty-snapshot" << false;
    QTest::newRow("other-revision") << "revision" << false;
    QTest::newRow("other-file") << "file" << false;
    QTest::newRow("other-snapshot") << "snapshot" << false;
}

// Asking again for what is there answers at once with the same document;
// anything that may change the result makes a new one in the background.
void tst_SemanticInfoUpdater::reuse()
{
    QFETCH(QString, change);
    QFETCH(bool, reused);
    const CPlusPlus::Snapshot snapshot
            = change == "empty-snapshot" ? CPlusPlus::Snapshot() : snapshotWith("/p/a.h");
    SemanticInfoUpdater updater;
    QList<SemanticInfo> received;
    record(updater, &received);
    const SemanticInfo::Source first = source(1, snapshot);
    updater.updateDetached(first);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, WaitMs);
    const SemanticInfo computed = received.first();
    QCOMPARE(computed.revision, 1u);
    QVERIFY(computed.complete);
    QCOMPARE(computed.doc->globalSymbolCount(), Declarations);
    QCOMPARE(computed.snapshot, snapshot);

    // Starting from a copy, a row changes at most one field, so a different outcome can be put
    // down to that field.
    SemanticInfo::Source second = first;
    if (change == "force")
        second.force = true;
    else if (change == "revision")
        second.revision = 2;
    else if (change == "file")
        second.fileName = "/p/other.cpp";
    else if (change == "snapshot")
        second.snapshot = snapshotWith("/p/a.h");
    updater.updateDetached(second);
    if (reused) {
        // No waiting here: the reused result was delivered before updateDetached() returned.
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.at(1).doc, computed.doc);
    } else {
        // Nothing has run the event loop since the call, so a background result cannot be in the
        // list yet.
        QCOMPARE(received.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, WaitMs);
        QVERIFY(received.at(1).doc != computed.doc);
        QCOMPARE(received.at(1).doc->fileName(), second.fileName);
    }
    const SemanticInfo last = received.at(1);
    QCOMPARE(last.revision, second.revision);
    QCOMPARE(last.snapshot, second.snapshot);
    QVERIFY(last.complete);
    QVERIFY(last.localUses.isEmpty());
    QVERIFY(!last.localUsesUpdated);
    QCOMPARE(updater.semanticInfo().doc, last.doc);
}

// Also when it reuses, and also over a result that was sent before.
void tst_SemanticInfoUpdater::synchronousUpdateNeverEmits()
{
    SemanticInfoUpdater updater;
    QList<SemanticInfo> received;
    record(updater, &received);
    const SemanticInfo::Source first = source(1, snapshotWith("/p/a.h"));
    const SemanticInfo computed = updater.update(first);
    QVERIFY(computed.complete);
    QCOMPARE(computed.doc->globalSymbolCount(), Declarations);
    QCOMPARE(updater.update(first).doc, computed.doc);

    const SemanticInfo::Source second = source(2, first.snapshot);
    updater.updateDetached(second);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, WaitMs);
    // The synchronous call takes over the document that the detached run computed.
    QCOMPARE(updater.update(second).doc, received.first().doc);
    // Only the latest result can be reused: going back to revision 1 makes a new document,
    // although that revision was computed before.
    const SemanticInfo recomputed = updater.update(first);
    QCOMPARE(recomputed.revision, 1u);
    QVERIFY(recomputed.doc != computed.doc);
    // Delivers anything still queued, so that the count below would show a late emission.
    QCoreApplication::processEvents();
    QCOMPARE(received.size(), 1);
}

// A run cancelled before it got far still reports, incomplete; asking
// again for that revision computes it in full.
void tst_SemanticInfoUpdater::cancelledRunIsIncompleteAndNotReused()
{
    SemanticInfoUpdater updater;
    QList<SemanticInfo> received;
    record(updater, &received);
    const SemanticInfo::Source cancelled = source(1, snapshotWith("/p/a.h"));
    {
        // The single pool thread is taken, so the run queued next cannot begin before release(),
        // and the synchronous update gets to cancel it first.
        HeldPool pool;
        updater.updateDetached(cancelled);
        // Cancels the queued run without starting another.
        QCOMPARE(updater.update(source(5, cancelled.snapshot)).revision, 5u);
        pool.release();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, WaitMs);
    }
    const SemanticInfo incomplete = received.first();
    QCOMPARE(incomplete.revision, 1u);
    QVERIFY(!incomplete.complete);
    QVERIFY(incomplete.doc->globalSymbolCount() < Declarations);
    // The cancelled run ended after the update to revision 5, and its incomplete result became the
    // current one.
    QCOMPARE(updater.semanticInfo().doc, incomplete.doc);

    // The source equals that of the current result, which is passed over because it is incomplete.
    updater.updateDetached(cancelled);
    QCOMPARE(received.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, WaitMs);
    QCOMPARE(received.at(1).revision, 1u);
    QVERIFY(received.at(1).complete);
    QCOMPARE(received.at(1).doc->globalSymbolCount(), Declarations);
}

// The run reports before the updater is gone, never after.
void tst_SemanticInfoUpdater::destructorWaitsForTheRun()
{
    std::atomic<int> emitted{0};
    HeldPool pool;
    auto updater = std::make_unique<SemanticInfoUpdater>();
    // A direct connection counts on the pool thread; a queued call would not be delivered, as no
    // event loop runs before the updater is destroyed.
    connect(updater.get(), &SemanticInfoUpdater::updated, updater.get(),
            [&emitted] { ++emitted; }, Qt::DirectConnection);
    updater->updateDetached(source(1, snapshotWith("/p/a.h")));
    // Has to precede reset(): the destructor waits for a run that cannot start while the pool is
    // held.
    pool.release();
    updater.reset();
    QCOMPARE(emitted.load(), 1);
}

// A cancelled run checks for it only between declarations; one long
// declaration keeps it busy after the newer, short run ended.
void tst_SemanticInfoUpdater::destructorWaitsForACancelledRun()
{
    QByteArray longDeclaration = "int values[] = {";
    for (int i = 0; i < 200000; ++i)
        longDeclaration += QByteArray::number(i) + ", ";
    longDeclaration += "0};\nint after;\n";
    const CPlusPlus::Snapshot snapshot = snapshotWith("/p/a.h");
    std::atomic<int> emitted{0};
    // Two threads, so that the long cancelled run and the short newer one can be under way
    // together.
    HeldPool pool(2);
    auto updater = std::make_unique<SemanticInfoUpdater>();
    connect(updater.get(), &SemanticInfoUpdater::updated, updater.get(),
            [&emitted] { ++emitted; }, Qt::DirectConnection);
    updater->updateDetached(SemanticInfo::Source("/p/long.cpp", longDeclaration, 1, snapshot,
                                                 false));
    updater->updateDetached(SemanticInfo::Source("/p/short.cpp", "int s;\n", 2, snapshot, false));
    pool.release();
    updater.reset();
    QCOMPARE(emitted.load(), 2);
}

// A "@" in the test column is replaced by the temporary folder's path.
void tst_SemanticInfoUpdater::hasIncludeSearchesTheHeaderPaths_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("detached");
    QTest::newRow("angle-on-header-path") << "__has_include(<onpath.h>)" << true << false;
    QTest::newRow("angle-detached") << "__has_include(<onpath.h>)" << true << true;
    QTest::newRow("quoted-beside-file") << "__has_include(\"beside.h\")" << true << false;
    QTest::newRow("quoted-on-header-path") << "__has_include(\"onpath.h\")" << true << false;
    QTest::newRow("angle-not-beside") << "__has_include(<beside.h>)" << false << false;
    QTest::newRow("framework") << "__has_include(<Kit/kit.h>)" << true << false;
    QTest::newRow("absolute") << "__has_include(\"@/src/beside.h\")" << true << false;
    // The name exists below the header path, but as a folder, so a plain existence check would
    // give the wrong answer.
    QTest::newRow("folder-is-no-file") << "__has_include(<sub>)" << false << false;
    QTest::newRow("missing") << "__has_include(<missing.h>)" << false << true;
}

// A header on disk that neither the file nor the snapshot includes.
void tst_SemanticInfoUpdater::hasIncludeSearchesTheHeaderPaths()
{
    QFETCH(QString, test);
    QFETCH(bool, found);
    QFETCH(bool, detached);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    for (const QString &name : {QString("/inc/onpath.h"), QString("/src/beside.h"),
                                QString("/fw/Kit.framework/Headers/kit.h")}) {
        QVERIFY(QDir().mkpath(QFileInfo(root + name).path()));
        QFile file(root + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(root + "/inc/sub"));
    const ProjectPart::HeaderPaths headerPaths{
        {root + "/inc", ProjectPart::HeaderPath::IncludePath},
        {root + "/fw", ProjectPart::HeaderPath::FrameworkPath}};

    const QString fileName = root + "/src/main.cpp";
    // One of the two declarations survives the condition, so the single global symbol's name tells
    // which branch was taken.
    const QByteArray code = "#if " + test.replace('@', root).toUtf8()
            + "\nint present;\n#else\nint absent;\n#endif\n";
    const SemanticInfo::Source source(fileName, code, 1, snapshotWith(fileName), false);
    const CPlusPlus::Snapshot::IncludeResolver resolver
            = BuiltinEditorDocumentParser::includeResolver(headerPaths, WorkingCopy());
    SemanticInfoUpdater updater;
    SemanticInfo info;
    if (detached) {
        QList<SemanticInfo> received;
        record(updater, &received);
        updater.updateDetached(source, resolver);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, WaitMs);
        info = received.first();
    } else {
        info = updater.update(source, resolver);
    }
    QVERIFY(info.doc);
    QCOMPARE(info.doc->globalSymbolCount(), 1);
    QCOMPARE(QByteArray(info.doc->globalSymbolAt(0)->name()->identifier()->chars()),
             QByteArray(found ? "present" : "absent"));
}

QTEST_GUILESS_MAIN(tst_SemanticInfoUpdater)

#include "tst_semanticinfoupdater.moc"
