/*
 * Checks a block-based memory pool through the addresses it returns and the two counters it
 * reports. Distances between pointers show the rounding to 8 bytes and the move to another block,
 * blockCount() gives the index of the current block, and allocatedBlocks() the capacity of the
 * block table. The last slot checks the assertion macros instead, by capturing what they write to
 * standard error.
 */
#include <cplusplus/cppassert.h>
#include <cplusplus/memorypool.h>

#include <testlib/capturefd.h>

#include <QtTest>

#include <cstring>

using namespace CPlusPlus;

namespace {

// The destructor writes through the pointer it was given, so the flag must outlive the node.
class Node : public Managed
{
public:
    explicit Node(bool *destroyed) : m_destroyed(destroyed) {}
    ~Node() override { *m_destroyed = true; }

    char payload[40];

private:
    bool *m_destroyed;
};

} // namespace

class tst_MemoryPool : public QObject
{
    Q_OBJECT

private slots:
    void emptyPool();
    void allocationsFollowEachOther_data();
    void allocationsFollowEachOther();
    void strictEndOfBlock_data();
    void strictEndOfBlock();
    void blockTableGrows();
    void resetReusesBlocks();
    void requestBeyondBlockSize();
    void managedObjects();
    void softAssertion();
};

void tst_MemoryPool::emptyPool()
{
    MemoryPool pool;
    QCOMPARE(pool.allocatedBlocks(), 0);
    // This is an index, not a count: -1 means no current block, and the first allocation makes it
    // 0.
    QCOMPARE(pool.blockCount(), -1);
    pool.reset();
    QCOMPARE(pool.blockCount(), -1);
}

void tst_MemoryPool::allocationsFollowEachOther_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("advance");

    QTest::newRow("24") << 24 << 24;
    QTest::newRow("5-rounds-to-8") << 5 << 8;
    QTest::newRow("1") << 1 << 8;
    QTest::newRow("9-rounds-to-16") << 9 << 16;
    // An empty request does not advance the pool, so the next allocation returns the same address.
    QTest::newRow("0") << 0 << 0;
}

void tst_MemoryPool::allocationsFollowEachOther()
{
    QFETCH(int, size);
    QFETCH(int, advance);

    MemoryPool pool;
    char *first = static_cast<char *>(pool.allocate(size_t(size)));
    QCOMPARE(pool.allocatedBlocks(), 8);
    QCOMPARE(pool.blockCount(), 0);
    QCOMPARE(quintptr(first) % alignof(double), quintptr(0));
    char *second = static_cast<char *>(pool.allocate(24));
    QCOMPARE(second, first + advance);
    QCOMPARE(pool.blockCount(), 0);
    std::memset(first, 0xab, size_t(advance) + 24);
}

// The fit test is strict: 16 and 9, which both round to 16, go to the next block although 16 bytes
// are left, while 8 stays.
void tst_MemoryPool::strictEndOfBlock_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("nextBlock");

    // 16 bytes are left in the block.
    QTest::newRow("16-of-16-left") << 16 << true;
    QTest::newRow("9-rounds-to-16") << 9 << true;
    QTest::newRow("8-of-16-left") << 8 << false;
}

void tst_MemoryPool::strictEndOfBlock()
{
    QFETCH(int, request);
    QFETCH(bool, nextBlock);

    MemoryPool pool;
    char *start = static_cast<char *>(pool.allocate(MemoryPool::BLOCK_SIZE - 16));
    char *p = static_cast<char *>(pool.allocate(size_t(request)));
    QCOMPARE(pool.blockCount(), nextBlock ? 1 : 0);
    if (!nextBlock)
        QCOMPARE(p, start + MemoryPool::BLOCK_SIZE - 16);
    else
        QVERIFY(p < start || p >= start + MemoryPool::BLOCK_SIZE);
    std::memset(p, 0, size_t(request));
}

void tst_MemoryPool::blockTableGrows()
{
    MemoryPool pool;
    // The table doubles when the block index reaches its capacity: index 8 makes it 16 and index
    // 16 makes it 32, where steps of 8 would give 24.
    const QList<int> expectedTable = {8, 8, 8, 8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
    for (int block = 0; block < expectedTable.size(); ++block) {
        pool.allocate(MemoryPool::BLOCK_SIZE - 8);
        QCOMPARE(pool.blockCount(), block);
        QCOMPARE(pool.allocatedBlocks(), expectedTable.at(block));
    }
}

void tst_MemoryPool::resetReusesBlocks()
{
    MemoryPool pool;
    QList<void *> blocks;
    // Two requests of more than half a block cannot share one, so these take three blocks.
    for (int i = 0; i < 3; ++i)
        blocks.append(pool.allocate(MemoryPool::BLOCK_SIZE / 2 + 8));

    pool.reset();
    QCOMPARE(pool.blockCount(), -1);
    QCOMPARE(pool.allocatedBlocks(), 8);
    // Equal addresses in the same order show that reset() keeps the blocks and starts again from
    // the first.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pool.allocate(MemoryPool::BLOCK_SIZE / 2 + 8), blocks.at(i));
    // Past the kept blocks a new one is obtained.
    void *fourth = pool.allocate(MemoryPool::BLOCK_SIZE / 2 + 8);
    QVERIFY(!blocks.contains(fourth));
    QCOMPARE(pool.blockCount(), 3);
}

void tst_MemoryPool::requestBeyondBlockSize()
{
    MemoryPool pool;
    char *small = static_cast<char *>(pool.allocate(16));

    TestLib::CaptureFd capture(stderr);
    char *big = static_cast<char *>(pool.allocate(MemoryPool::BLOCK_SIZE * 3));
    const QByteArray output = capture.finish();

    // The whole message is compared, so the test depends on the file name and line that the pool's
    // assertion reports.
    QCOMPARE(output, QByteArray("SOFT ASSERT: \"size < BLOCK_SIZE\" in file cplusplus/MemoryPool, line 57\n"));
    QVERIFY(big);
    std::memset(big, 0x5a, MemoryPool::BLOCK_SIZE * 3);
    // The current block goes on where it was.
    QCOMPARE(static_cast<char *>(pool.allocate(8)), small + 16);
}

void tst_MemoryPool::managedObjects()
{
    MemoryPool pool;
    void *before = pool.allocate(8);
    bool destroyed = false;
    Node *node = new (&pool) Node(&destroyed);
    QCOMPARE(static_cast<void *>(node), static_cast<char *>(before) + 8);
    std::memset(node->payload, 1, sizeof node->payload);

    delete node;
    QVERIFY(destroyed);
    // Nothing went back to the heap: the pool still owns the memory.
    QCOMPARE(pool.allocate(8), static_cast<void *>(static_cast<char *>(before) + 8 + ((sizeof(Node) + 7) & ~size_t(7))));
}

// The front end's own assertion: a message on standard error, then it goes on.
void tst_MemoryPool::softAssertion()
{
    int reached = 0;
    TestLib::CaptureFd capture(stderr);
    CPP_CHECK(reached == 0);
    // Keep the lines from here to the CPP_ASSERT together: the expected text uses line for the
    // check right below and line + 2 for the assertion.
    const int line = __LINE__ + 1;
    CPP_CHECK(reached + 1 == 3);
    ++reached;
    CPP_ASSERT(reached == 2, reached = 10);
    const QByteArray output = capture.finish();

    // At the CPP_ASSERT reached was 1, so the condition failed and the second argument ran, which
    // set 10.
    QCOMPARE(reached, 10);
    const QByteArray expected = "SOFT ASSERT: \"reached + 1 == 3\" in file " + QByteArray(__FILE__)
                                + ", line " + QByteArray::number(line) + "\n"
                                + "SOFT ASSERT: \"reached == 2\" in file " + QByteArray(__FILE__)
                                + ", line " + QByteArray::number(line + 2) + "\n";
    QCOMPARE(output, expected);
}

QTEST_GUILESS_MAIN(tst_MemoryPool)

#include "tst_memorypool.moc"
