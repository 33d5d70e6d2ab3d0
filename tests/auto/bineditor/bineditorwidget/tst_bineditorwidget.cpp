/*
 * Exercises a binary editor widget through its public calls, its signals and simulated key
 * presses. The widget covers an address range split into blocks and asks for missing ones with
 * dataRequested; a helper object answers with addData, and typed edits come back through
 * dataChanged or reach a file through save(). The helpers record what they were asked for, so the
 * tests can check requests as well as the bytes read. Order matters: a block has to arrive before
 * its bytes can be edited, and signal spies are set up just before the calls they count. The last
 * two tests cover the interface that callers reach by name, through strings and the meta-object.
 */
#include <bineditor/bineditorwidget.h>
#include <bineditor/bineditorwidgetfactory.h>
#include <bineditor/markup.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <testlib/requiretool.h>
#include <testlib/unwritablefile.h>

using namespace BinEditor;

Q_DECLARE_METATYPE(QTextDocument::FindFlags)

// Answers the widget's block requests from a byte array, at once or later.
class Provider : public QObject
{
public:
    // The widget and the provider live in the same thread, so the lambda runs inside the widget's
    // request signal and, by default, the block is there when the emit returns. With async it
    // comes on a later pass of the event loop, and "answer" is not looked at.
    Provider(BinEditorWidget *widget, const QByteArray &data, bool async = false)
        : m_widget(widget), m_data(data)
    {
        connect(widget, &BinEditorWidget::dataRequested, this, [this, async](quint64 block) {
            requests << block;
            if (async)
                QTimer::singleShot(0, this, [this, block] { deliver(block); });
            else if (answer)
                deliver(block);
        });
    }

    // Also works out the padding the widget insists on: a block must be exactly blockSize() long,
    // or addData refuses it.
    void deliver(quint64 block)
    {
        const int size = m_widget->blockSize();
        // Block numbers count from address 0, but the data starts at the base address, hence the
        // subtraction. With 5000 bytes at base 0 and blocks of 4096, block 1 takes the 904 bytes
        // from 4096 on; a block past the end of the data takes none.
        QByteArray bytes = m_data.mid(int(block * size - m_widget->baseAddress()), size);
        // Fills up with zeros, 3192 of them for the 904 bytes above.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        m_widget->addData(block, bytes);
    }

    // Absolute block numbers in the order asked for, recorded whether or not an answer follows.
    QList<quint64> requests;
    // Read at each request, so a test can switch it off after construction and then hand in blocks
    // itself with addData.
    bool answer = true;

private:
    BinEditorWidget *m_widget;
    QByteArray m_data;
};

// The contents differ from run to run. A test that needs a byte to differ from some value has to
// set that byte itself.
static QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Truncates an existing file. The file is closed on return, so the bytes are on disk before the
// widget's save() opens the path.
static bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Expects one soft assert and has to be called before the code that raises it. The test fails if
// the message does not come, so this checks that the assert fires. The condition is escaped
// because its parentheses and asterisks would otherwise be regular expression syntax; what follows
// "in file" is left open.
static void ignoreSoftAssert(const char *condition)
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        QLatin1String("SOFT ASSERT: \"") + QRegularExpression::escape(QLatin1String(condition))
        + QLatin1String("\" in file")));
}

// The private slots run in the order declared, with initTestCase() first. Each test creates its
// own widget, so the temporary directory is the only thing they share.
class tst_BinEditorWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void setSizes_data();
    void setSizes();
    void setSizesRoundsBlockSize();
    void setSizesSameArgumentsKeepHistory();
    void setSizesKeepsDeliveredBlocksByAddress();

    void addDataRefusesWrongBlocks();
    void loadedBlocksCapped();
    void requestsEachBlockOnce();

    void twoNibblesOneUndoStep();
    void modifiedStateFollowsSave();
    void saveBetweenTheNibbles();
    void editOnMissingBlockIgnored();

    void readIntegers();

    void saveWritesChangedBlocksOnly();
    void saveAsKeepsOriginalAndMode();
    void saveFailureReported();

    void namedInterface();
    void memoryViewContract();

private:
    // Deleted together with the test object. The tests use different file names in it, so none
    // depends on files from another.
    QTemporaryDir m_dir;
};

void tst_BinEditorWidget::initTestCase()
{
    // Keeps settings and caches out of the user's real locations.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here stops the whole run, which spares the file tests from writing to a bad path.
    QVERIFY(m_dir.isValid());
}

// Each row gives the three arguments of setSizes() and the geometry expected from them. The range
// is centred on the start address, the base is rounded down to a whole block, and the cursor is
// the offset of the start from the base.
void tst_BinEditorWidget::setSizes_data()
{
    QTest::addColumn<quint64>("start");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<quint64>("base");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("addressBytes");
    QTest::addColumn<int>("cursor");

    const quint64 top = 0; // 2^64 by wrap-around
    const quint64 four = quint64(1) << 32;
    // Half the range is 0x1000, more than the start of 0x800, so the base stops at 0 instead of
    // wrapping and the cursor is 0x800.
    QTest::newRow("start-below-half") << quint64(0x800) << 0x2000 << 1024
                                      << quint64(0) << 0x2000 << 4 << 0x800;
    // 0x100000 less half the range, 0x80000, gives the base; the start then lies 0x80000 into the
    // range.
    QTest::newRow("centred") << quint64(0x100000) << 0x100000 << 1024
                             << quint64(0x80000) << 0x100000 << 4 << 0x80000;
    // Only 0x1000 bytes lie above the start, so the size is cut from 0x100000 to 0x80000 + 0x1000
    // = 0x81000 and the range ends exactly at 2^64.
    QTest::newRow("top-of-address-space") << top - 0x1000 << 0x100000 << 1024
                                          << top - 0x81000 << 0x81000 << 8 << 0x80000;
    // The last address still fits in four bytes, but the end, one past it, is 2^32, and that
    // already switches the display to eight.
    QTest::newRow("ends-at-4g") << four - 0x80000 << 0x100000 << 1024
                                << four - 0x100000 << 0x100000 << 8 << 0x80000;
    // One byte lower than the row above. The start less 0x80000 is 2^32 - 0x100001, which rounds
    // down to the block at 2^32 - 0x100400. The end is then 2^32 - 0x400, so four bytes do, and
    // the cursor is 0x100400 - 0x80001 = 0x803ff.
    QTest::newRow("below-4g") << four - 0x80001 << 0x100000 << 1024
                              << four - 0x100400 << 0x100000 << 4 << 0x803ff;
    // The range need not be a multiple of the block size: 5000 bytes stay 5000 with blocks of
    // 4096.
    QTest::newRow("file") << quint64(0) << 5000 << 4096 << quint64(0) << 5000 << 4 << 0;
}

// Runs once per row of setSizes_data(); QTEST compares with the column of that name.
void tst_BinEditorWidget::setSizes()
{
    QFETCH(quint64, start);
    QFETCH(int, range);
    QFETCH(int, blockSize);

    BinEditorWidget widget;
    QSignalSpy cursorSpy(&widget, &BinEditorWidget::cursorPositionChanged);
    widget.setSizes(start, range, blockSize);

    QTEST(widget.baseAddress(), "base");
    QTEST(widget.rangeSize(), "size");
    QTEST(widget.addressByteCount(), "addressBytes");
    QTEST(widget.cursorPosition(), "cursor");
    QCOMPARE(widget.blockSize(), blockSize);
    // Exactly one signal per new range, even in the "file" row, where the cursor ends up at 0.
    QCOMPARE(cursorSpy.count(), 1);
    QCOMPARE(cursorSpy.last().at(0).toInt(), widget.cursorPosition());
}

void tst_BinEditorWidget::setSizesRoundsBlockSize()
{
    BinEditorWidget widget;
    // 1000 is not a multiple of the line length. The widget complains but carries on with the size
    // rounded up to 1008, which is 63 * 16.
    ignoreSoftAssert("(blockSize/m_bytesPerLine) * m_bytesPerLine == blockSize");
    widget.setSizes(0, 0x10000, 1000);
    QCOMPARE(widget.blockSize(), 1008);

    Provider provider(&widget, QByteArray(0x10000, 'x'));
    widget.setCursorPosition(100);
    // One digit is enough to create an undo step, and the reset below has to remove it.
    QTest::keyClicks(&widget, "4");
    QVERIFY(widget.isUndoAvailable());

    // The comparison uses the size as passed, so the same call resets again.
    ignoreSoftAssert("(blockSize/m_bytesPerLine) * m_bytesPerLine == blockSize");
    widget.setSizes(0, 0x10000, 1000);
    QCOMPARE(widget.blockSize(), 1008);
    QVERIFY(!widget.isUndoAvailable());
    QCOMPARE(widget.cursorPosition(), 0);
}

// Repeating a call with equal arguments must do nothing at all, so that callers can repeat it
// without costing the user edits, undo history or cursor position.
void tst_BinEditorWidget::setSizesSameArgumentsKeepHistory()
{
    BinEditorWidget widget;
    Provider provider(&widget, randomBytes(0x4000));
    widget.setSizes(0, 0x4000, 4096);
    widget.setCursorPosition(0x1234);
    // Two hex digits make one byte, after which the cursor moves on by one.
    QTest::keyClicks(&widget, "41");
    QCOMPARE(widget.cursorPosition(), 0x1235);

    QSignalSpy cursorSpy(&widget, &BinEditorWidget::cursorPositionChanged);
    QSignalSpy undoSpy(&widget, &BinEditorWidget::undoAvailable);
    widget.setSizes(0, 0x4000, 4096);
    QCOMPARE(cursorSpy.count(), 0);
    QVERIFY(widget.isUndoAvailable());
    QCOMPARE(widget.cursorPosition(), 0x1235);
    QCOMPARE(uchar(widget.byteAt(0x1234)), uchar(0x41));

    // Only the block size changes: a new range, the edits are gone.
    widget.setSizes(0, 0x4000, 1024);
    QVERIFY(!widget.isUndoAvailable());
    QVERIFY(!widget.isModified());
    // The spy also covers the repeated call above, so a single signal shows that only the real
    // change cleared the history.
    QCOMPARE(undoSpy.count(), 1);
    QCOMPARE(undoSpy.last().at(0).toBool(), false);
    QCOMPARE(widget.cursorPosition(), 0);
}

// Moving the range keeps what the provider delivered for the addresses that
// are still inside; a new block size drops it.
void tst_BinEditorWidget::setSizesKeepsDeliveredBlocksByAddress()
{
    BinEditorWidget widget;
    QByteArray memory(0x300000, '\0');
    for (int i = 0; i < memory.size(); i += 1024)
        memory[i] = char(i / 1024);
    // Blocks are absolute: the provider answers from absolute addresses.
    Provider provider(&widget, QByteArray());
    // From here on blocks come only from the explicit addData calls, and the request list shows
    // what the widget believes is missing.
    provider.answer = false;
    widget.setSizes(0x100000, 0x100000, 1024); // base 0x80000
    QCOMPARE(widget.baseAddress(), quint64(0x80000));
    // Block 768. The number comes from the absolute address, so it stays the same when the base
    // moves.
    const quint64 block = 0xc0000 / 1024;
    widget.addData(block, memory.mid(0xc0000, 1024));
    widget.addData(0x80000 / 1024, memory.mid(0x80000, 1024));
    QCOMPARE(widget.byteAt(0xc0000 - 0x80000), memory.at(0xc0000));

    widget.setSizes(0x140000, 0x100000, 1024); // base 0xc0000
    QCOMPARE(widget.baseAddress(), quint64(0xc0000));
    QVERIFY(widget.requestBlock(0));
    // Offset 0 is now address 0xc0000. requestBlock() returns true both for a block that is
    // present and for one it has just asked for, so it is the missing request that shows the block
    // was kept.
    QVERIFY(!provider.requests.contains(block));
    QCOMPARE(widget.byteAt(0), memory.at(0xc0000));
    QCOMPARE(widget.blockData(0), memory.mid(0xc0000, 1024));

    // The block at 0x80000 fell out of the range and is asked for anew.
    widget.setSizes(0x100000, 0x100000, 1024);
    // With the base back at 0x80000, the kept block is again at offset 0x40000.
    QCOMPARE(widget.byteAt(0x40000), memory.at(0xc0000));
    provider.requests.clear();
    widget.requestBlock(0);
    QCOMPARE(provider.requests, QList<quint64>() << 0x80000 / 1024);

    widget.setSizes(0x100000, 0x100000, 2048);
    provider.requests.clear();
    QCOMPARE(widget.byteAt(0x40000), '\0');
    widget.requestBlock(0x40000);
    // With blocks of 2048 the same address belongs to block 384 instead of 768, so blocks stored
    // under the old numbering cannot be reused.
    QCOMPARE(provider.requests, QList<quint64>() << 0xc0000 / 2048);
}

// Covers the two reasons for refusal, a wrong length and a block outside the range. Bytes that
// were never delivered read as zero, so a refused block shows up as zeros.
void tst_BinEditorWidget::addDataRefusesWrongBlocks()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray());
    provider.answer = false;
    widget.setSizes(0x100000, 0x100000, 1024); // 0x80000 .. 0x17ffff

    ignoreSoftAssert("data.size() == m_blockSize");
    // One byte short of a block.
    widget.addData(0x80000 / 1024, QByteArray(1023, 'a'));
    QCOMPARE(widget.blockData(0), QByteArray(1024, '\0'));

    // The blocks directly before and directly after the range, to catch a bound that is off by
    // one.
    widget.addData(0x80000 / 1024 - 1, QByteArray(1024, 'b'));
    widget.addData(0x180000 / 1024, QByteArray(1024, 'c'));
    QCOMPARE(widget.bytesAt(0, 0x100000), QByteArray(0x100000, '\0'));
    QVERIFY(!widget.bytesAt(0, 0x100000).contains('b'));

    // The last block inside the range. 0x17fc00 less the base 0x80000 is offset 0xffc00.
    widget.addData(0x17fc00 / 1024, QByteArray(1024, 'd'));
    QCOMPARE(widget.byteAt(0xffc00), 'd');
    QCOMPARE(widget.bytesAt(0xfffff, 10), QByteArray("d")); // ends with the data
}

void tst_BinEditorWidget::loadedBlocksCapped()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray());
    provider.answer = false;
    // The largest multiple of 4096 that fits in an int, so that there are far more blocks than the
    // cap allows.
    widget.setSizes(0, 0x7ffff000, 4096);
    const QByteArray block(4096, 'x');
    for (int i = 0; i < 16384; ++i)
        widget.addData(quint64(i), block);
    // 16384 blocks of 4096 bytes, 64 MiB, are held together.
    QCOMPARE(widget.byteAt(0), 'x');
    QCOMPARE(widget.byteAt(16383 * 4096), 'x');

    widget.addData(16384, block); // the 16,385th block
    // Going over the cap drops the earlier blocks as a group: the first and the most recent of
    // them are both gone, and the new one stays. Code that holds on to offsets must be ready to
    // ask for a block again.
    QCOMPARE(widget.byteAt(0), '\0');
    QCOMPARE(widget.byteAt(16383 * 4096), '\0');
    QCOMPARE(widget.byteAt(16384 * 4096), 'x');
}

// The result of requestBlock() has three cases: true for the call that sends the request, false
// while the answer is pending, true again once the data is in.
void tst_BinEditorWidget::requestsEachBlockOnce()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray());
    provider.answer = false;
    widget.setSizes(0x100000, 0x100000, 1024);

    // Offsets 10 and 1000 lie in the same 1024-byte block, number 512 for base 0x80000, so the
    // second call must not ask again.
    QVERIFY(widget.requestBlock(10));       // asked for: treat as present
    QVERIFY(!widget.requestBlock(1000));    // pending
    QCOMPARE(provider.requests, QList<quint64>() << 0x80000 / 1024);

    widget.addData(0x80000 / 1024, QByteArray(1024, 'a'));
    QVERIFY(widget.requestBlock(0));
    QCOMPARE(provider.requests.size(), 1);

    // A refetch asks again; what was there before stays readable as previous.
    widget.updateContents();
    QCOMPARE(widget.byteAt(0), '\0');
    QCOMPARE(widget.byteAt(0, true), 'a');
    // The old bytes do not count as present, so one more request goes out, the second in all.
    QVERIFY(widget.requestBlock(0));
    QCOMPARE(provider.requests.size(), 2);
}

// Typing a byte takes two key presses and sends two dataChanged signals, but it is undone and
// redone as a whole.
void tst_BinEditorWidget::twoNibblesOneUndoStep()
{
    BinEditorWidget widget;
    QByteArray data(4096, '\x5a');
    Provider provider(&widget, data);
    widget.setSizes(0, 4096, 4096);
    widget.setCursorPosition(7);

    QSignalSpy modSpy(&widget, &BinEditorWidget::modificationChanged);
    QSignalSpy changedSpy(&widget, &BinEditorWidget::dataChanged);
    // On 0x5a the 4 replaces the high nibble, giving 0x4a, and the 1 the low one, giving 0x41.
    QTest::keyClicks(&widget, "41");
    QCOMPARE(uchar(widget.byteAt(7)), uchar(0x41));
    QCOMPARE(widget.cursorPosition(), 8);
    QCOMPARE(changedSpy.count(), 2);
    // The signal carries the absolute address; it equals the offset here because the base is 0.
    QCOMPARE(changedSpy.last().at(0).toULongLong(), quint64(7));
    QCOMPARE(changedSpy.last().at(1).toByteArray(), QByteArray("\x41"));
    QVERIFY(widget.isModified());
    QCOMPARE(modSpy.first().at(0).toBool(), true);

    modSpy.clear();
    widget.undo();
    QCOMPARE(uchar(widget.byteAt(7)), uchar(0x5a));
    QVERIFY(!widget.isUndoAvailable());
    QVERIFY(!widget.isModified());
    // The undo restores both nibbles in one step, so the state changes just once.
    QCOMPARE(modSpy.count(), 1);
    QCOMPARE(modSpy.last().at(0).toBool(), false);
    // Undo returns the cursor to the edited byte, and redo puts it behind that byte again.
    QCOMPARE(widget.cursorPosition(), 7);

    widget.redo();
    QCOMPARE(uchar(widget.byteAt(7)), uchar(0x41));
    QCOMPARE(widget.cursorPosition(), 8);
    QVERIFY(widget.isModified());
}

// "Modified" means different from the saved point in the history, not that undo steps exist.
void tst_BinEditorWidget::modifiedStateFollowsSave()
{
    const QString path = m_dir.filePath("modified.bin");
    QVERIFY(writeFile(path, QByteArray(100, 'a')));
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(100, 'a'));
    widget.setSizes(0, 100, 4096);
    QTest::keyClick(&widget, Qt::Key_Tab); // character column
    QTest::keyClicks(&widget, "b");
    QVERIFY(widget.isModified());

    QString error;
    QVERIFY2(widget.save(&error, path, path), qPrintable(error));
    QVERIFY(!widget.isModified());
    // The block was padded to 4096 bytes, but the file keeps its 100.
    QCOMPARE(readFile(path), 'b' + QByteArray(99, 'a'));

    QSignalSpy modSpy(&widget, &BinEditorWidget::modificationChanged);
    // Undoing past the save moves away from what the file holds, so this makes the widget
    // modified; the redo brings it back.
    widget.undo();
    QVERIFY(widget.isModified());
    widget.redo();
    QVERIFY(!widget.isModified());
    QCOMPARE(modSpy.count(), 2);

    // An edit after undoing past the saved state: that state is gone.
    widget.undo();
    widget.setCursorPosition(5);
    // This edit replaces the redo step that led to the saved state. Undoing it gives 'a' in the
    // first byte while the file has 'b', so the widget stays modified even with nothing left to
    // undo.
    QTest::keyClicks(&widget, "c");
    QVERIFY(widget.isModified());
    widget.undo();
    QVERIFY(widget.isModified());
    QVERIFY(!widget.isUndoAvailable());
}

// Saved after the high nibble: the low nibble is a change of its own, and
// undoing it goes back to what the file holds.
void tst_BinEditorWidget::saveBetweenTheNibbles()
{
    const QString path = m_dir.filePath("nibbles.bin");
    QVERIFY(writeFile(path, QByteArray(100, 'a')));
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(100, 'a'));
    widget.setSizes(0, 100, 4096);
    // 'a' is 0x61, so the high nibble alone makes it 0x41, and that half-typed byte is what gets
    // saved.
    QTest::keyClicks(&widget, "4");
    QString error;
    QVERIFY2(widget.save(&error, path, path), qPrintable(error));
    QCOMPARE(readFile(path).at(0), '\x41');
    QVERIFY(!widget.isModified());

    QSignalSpy modSpy(&widget, &BinEditorWidget::modificationChanged);
    // The save does not end the entry of the byte: this digit still goes into the low nibble and
    // gives 0x42. It must not be merged into the step before it, as in twoNibblesOneUndoStep(), or
    // undo would jump past the saved 0x41.
    QTest::keyClicks(&widget, "2");
    QCOMPARE(widget.byteAt(0), '\x42');
    QVERIFY(widget.isModified());
    QCOMPARE(modSpy.count(), 1);
    QCOMPARE(modSpy.last().at(0).toBool(), true);

    widget.undo();
    QCOMPARE(widget.byteAt(0), '\x41');
    QVERIFY(!widget.isModified());
    // The second undo takes back the high nibble too and so leaves the saved state in the other
    // direction.
    widget.undo();
    QCOMPARE(widget.byteAt(0), 'a');
    QVERIFY(widget.isModified());
    QVERIFY(!widget.isUndoAvailable());
}

// Nothing may be stored or sent for a byte whose block has not arrived: the
// provider would get a guess written into its file or process.
void tst_BinEditorWidget::editOnMissingBlockIgnored()
{
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(0x2000, '\x11'), true);
    widget.setSizes(0, 0x2000, 1024);
    widget.setCursorPosition(0x1010);

    QSignalSpy changedSpy(&widget, &BinEditorWidget::dataChanged);
    QSignalSpy undoSpy(&widget, &BinEditorWidget::undoAvailable);
    QTest::keyClicks(&widget, "4");
    QCOMPARE(changedSpy.count(), 0);
    QCOMPARE(undoSpy.count(), 0);
    QVERIFY(!widget.isModified());
    // The ignored key press still asks for the block it needed, number 4 for offset 0x1010.
    QCOMPARE(provider.requests, QList<quint64>() << 0x1010 / 1024);

    QTest::keyClicks(&widget, "1"); // still pending: ignored again
    QCOMPARE(changedSpy.count(), 0);

    // Runs the event loop, which lets the provider's timer deliver the block.
    QTRY_COMPARE(widget.byteAt(0x1010), '\x11');
    // The ignored digits left no half-entered byte and did not move the cursor, so entry starts
    // with the high nibble. 0x11 is already 0x41 after the first digit; the second changes nothing
    // but is still signalled, hence the count of 2.
    QTest::keyClicks(&widget, "41");
    QCOMPARE(changedSpy.count(), 2);
    QCOMPARE(widget.byteAt(0x1010), '\x41');
    QCOMPARE(provider.requests.size(), 1);
}

// Reads the same bytes in both byte orders, as integers and as floating point numbers.
void tst_BinEditorWidget::readIntegers()
{
    BinEditorWidget widget;
    QByteArray data(4096, '\0');
    // These four bytes are 1.0f in little-endian order: 0x3f800000, or 1065353216. Read big-endian
    // they are 0x803f, or 32831. The eight bytes at 32 are 1.0 as a double.
    data.replace(0, 4, QByteArray::fromHex("0000803f"));
    data.replace(16, 2, QByteArray::fromHex("0010"));
    data.replace(32, 8, QByteArray::fromHex("000000000000f03f"));
    data.replace(4093, 3, QByteArray::fromHex("aabbcc"));
    Provider provider(&widget, data);
    widget.setSizes(0, 4096, 4096);
    // Fetches the only block, so that the reads below see the data.
    widget.requestBlock(0);

    quint64 le = 0;
    quint64 be = 0;
    widget.readIntegers(16, 2, &le, &be);
    QCOMPARE(le, quint64(0x1000));
    QCOMPARE(be, quint64(0x10));
    widget.readIntegers(0, 4, &le, &be);
    QCOMPARE(le, quint64(1065353216));
    QCOMPARE(be, quint64(32831));
    QCOMPARE(widget.readFloat(0), 1.0f);
    QCOMPARE(widget.readDouble(32), 1.0);

    // Past the end: what was read counts, the rest is missing.
    widget.readIntegers(4093, 4, &le, &be);
    // Three of four bytes exist, and the missing one counts as zero at the highest address. In
    // little-endian order that is the top byte and leaves the value alone; in big-endian order it
    // is the lowest and shifts the rest up.
    QCOMPARE(le, quint64(0xccbbaa));
    QCOMPARE(be, quint64(0xaabbcc00));
    // Floats are stricter than integers: a short read raises the assert and gives 0.
    ignoreSoftAssert("data.size() == sizeof(float)");
    QCOMPARE(widget.readFloat(4093), 0.0f);
}

void tst_BinEditorWidget::saveWritesChangedBlocksOnly()
{
    const QString path = m_dir.filePath("random.bin");
    QByteArray original = randomBytes(5000);
    original[10] = 'a';    // differs from the outside change below
    original[4999] = '\0'; // differs from the typed byte
    QVERIFY(writeFile(path, original));
    // An untouched copy for cmp, taken before either change is made.
    const QString copy = m_dir.filePath("random-original.bin");
    QVERIFY(QFile::copy(path, copy));

    BinEditorWidget widget;
    Provider provider(&widget, original);
    widget.setSizes(0, 5000, 4096);
    widget.setCursorPosition(4999);
    QTest::keyClicks(&widget, "41");

    // Only the edited block goes back: a change elsewhere on disk survives.
    {
        // ReadWrite does not truncate, and the braces close the file, so the "Z" is on disk before
        // the save. Offset 10 is in block 0 and the edit at 4999 in block 1; writing block 0 back
        // would overwrite the "Z".
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(10));
        QVERIFY(file.write("Z", 1) == 1);
    }
    QString error;
    QVERIFY2(widget.save(&error, path, path), qPrintable(error));
    QVERIFY(!widget.isModified());

    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("cmp").isEmpty(), "cmp");
    QProcess cmp;
    cmp.start("cmp", {"-l", copy, path});
    QVERIFY(cmp.waitForFinished(30000));
    const QList<QByteArray> lines = cmp.readAllStandardOutput().trimmed().split('\n');
    // cmp -l prints one line per differing byte: its position counted from 1, then both values in
    // octal. Offsets 10 and 4999 therefore appear as 11 and 5000, and any other damage would add
    // lines.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).simplified().split(' ').at(0), QByteArray("11"));
    const QList<QByteArray> last = lines.at(1).simplified().split(' ');
    QCOMPARE(last.at(0), QByteArray("5000"));
    QCOMPARE(last.at(2), QByteArray("101")); // octal 0x41
    // The zero padding of the last block must not reach the file.
    QCOMPARE(QFileInfo(path).size(), qint64(5000));
}

void tst_BinEditorWidget::saveAsKeepsOriginalAndMode()
{
    const QString path = m_dir.filePath("source.bin");
    QByteArray original = randomBytes(9000);
    // Makes sure that the typed 00 and ff really change the first and the last byte.
    original[0] = '\1';
    original[8999] = '\1';
    QVERIFY(writeFile(path, original));
    // An unusual mode, so that a newly created file would hardly have it by chance.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
            | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    const QString target = m_dir.filePath("target.bin");
    QVERIFY(writeFile(target, "old contents"));

    BinEditorWidget widget;
    Provider provider(&widget, original);
    widget.setSizes(0, 9000, 4096);
    // 9000 bytes are three blocks. The edits touch the first and the last, so the middle one has
    // to come from the source file.
    widget.setCursorPosition(8999);
    QTest::keyClicks(&widget, "ff");
    widget.setCursorPosition(0);
    QTest::keyClicks(&widget, "00");

    QString error;
    QVERIFY2(widget.save(&error, path, target), qPrintable(error));
    QVERIFY(!widget.isModified());
    QCOMPARE(readFile(path), original);
    QByteArray expected = original;
    expected[0] = '\0';
    expected[8999] = '\xff';
    QCOMPARE(readFile(target), expected);
    // Compared with the source file as read back, not with "mode", because QFile::permissions()
    // can report more flags than were set.
    QCOMPARE(QFile::permissions(target), QFile::permissions(path));
    // Looks at the whole shared directory, so a leftover from an earlier save would show up here
    // too.
    QCOMPARE(QDir(m_dir.path()).entryList({"*.new"}, QDir::Files), QStringList());
}

// A failed save has to return false, fill in the message and leave the widget modified, so that
// the user's edits still count as unsaved.
void tst_BinEditorWidget::saveFailureReported()
{
    const QString path = m_dir.filePath("locked.bin");
    QVERIFY(writeFile(path, QByteArray(64, 'a')));
    BinEditorWidget widget;
    Provider provider(&widget, QByteArray(64, 'a'));
    widget.setSizes(0, 64, 4096);
    QTest::keyClicks(&widget, "41");

    QString error;
    // The parent directories do not exist, so the target cannot be created.
    const QString unreachable = m_dir.filePath("missing/dir/out.bin");
    QVERIFY(!widget.save(&error, path, unreachable));
    QVERIFY2(error.startsWith("Cannot create file " + QDir::toNativeSeparators(unreachable)),
             qPrintable(error));
    QVERIFY(widget.isModified());

    TestLib::UnwritableFile locked(path);
    if (!locked.holds())
        QSKIP("cannot make a file unwritable here");
    // Makes sure that the message checked next comes from the second save.
    error.clear();
    QVERIFY(!widget.save(&error, path, path));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY(widget.isModified());
}

// Other plugins spell these in strings; the table is the interface.
void tst_BinEditorWidget::namedInterface()
{
    BinEditorWidget widget;
    const QMetaObject *mo = widget.metaObject();
    QCOMPARE(mo->className(), "BinEditor::BinEditorWidget");
    QCOMPARE(mo->superClass()->className(), "QAbstractScrollArea");

    // The lists are compared in order. moc puts signals first, then slots, then other invokable
    // methods, each in order of declaration, and adds a shorter entry for each default argument,
    // such as setSizes(quint64,int). Reordering declarations in the header or changing a default
    // therefore breaks this test.
    const QStringList expected = {
        "signal modificationChanged(bool)",
        "signal undoAvailable(bool)",
        "signal redoAvailable(bool)",
        "signal cursorPositionChanged(int)",
        "signal dataRequested(quint64)",
        "signal newWindowRequested(quint64)",
        "signal newRangeRequested(quint64)",
        "signal addWatchpointRequested(quint64,uint)",
        "signal dataChanged(quint64,QByteArray)",
        "slot setFontSettings(TextEditor::FontSettings)",
        "slot highlightSearchResults(QByteArray,QTextDocument::FindFlags)",
        "slot highlightSearchResults(QByteArray)",
        "slot copy(bool)",
        "slot copy()",
        "slot setMarkup(QList<Markup>)",
        "slot setNewWindowRequestAllowed(bool)",
        "method setSizes(quint64,int,int)",
        "method setSizes(quint64,int)",
        "method addData(quint64,QByteArray)",
        "method updateContents()",
        "method setCursorPosition(int,MoveMode)",
        "method setCursorPosition(int)",
    };
    // moc spells quint64 out; connecting by "quint64" still finds them.
    QStringList normalized;
    for (const QString &entry : expected)
        normalized << QString(entry).replace("quint64", "qulonglong");
    QStringList actual;
    // Starts at the offset to leave out what the base classes declare.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        const char *kind = m.methodType() == QMetaMethod::Signal ? "signal "
                : m.methodType() == QMetaMethod::Slot ? "slot " : "method ";
        actual << QLatin1String(kind) + QString::fromLatin1(m.methodSignature());
    }
    QCOMPARE(actual, normalized);

    QStringList properties;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        QVERIFY(p.isReadable() && p.isWritable() && !p.isDesignable());
        properties << QString::fromLatin1(p.name()) + ':' + QString::fromLatin1(p.typeName());
    }
    // The property type is spelled with its namespace, while the setMarkup slot above has the bare
    // QList<Markup>. Name lookups compare text, so the two spellings are not interchangeable.
    QCOMPARE(properties, QStringList({"modified:bool", "readOnly:bool",
                                      "markup:QList<BinEditor::Markup>",
                                      "newWindowRequestAllowed:bool"}));
    QCOMPARE(mo->enumeratorCount() - mo->enumeratorOffset(), 0);

    BinEditorWidgetFactory factory;
    const QMetaObject *fmo = factory.metaObject();
    QCOMPARE(fmo->className(), "BinEditor::BinEditorWidgetFactory");
    // The factory adds just one method of its own, which is why the offset is also its index
    // below.
    QCOMPARE(fmo->methodCount() - fmo->methodOffset(), 1);
    const QMetaMethod create = fmo->method(fmo->methodOffset());
    QCOMPARE(create.methodSignature(), QByteArray("createWidget(QWidget*)"));
    QCOMPARE(create.typeName(), "QWidget*");
    QCOMPARE(QMetaType::type("BinEditor::Markup"), qMetaTypeId<Markup>());
    QCOMPARE(QMetaType::type("QList<BinEditor::Markup>"), qMetaTypeId<QList<Markup>>());
}

// A stand-in for a memory view: it knows the widget by names only.
class MemoryAgent : public QObject
{
    Q_OBJECT

public:
    // Not owned. The widget has to outlive the agent, whose timers call into it.
    QObject *widget = nullptr;
    QByteArray memory;
    QList<quint64> fetched;
    QList<quint64> delivered;
    QList<QPair<quint64, QByteArray>> written;

public slots:
    // The memory starts at address 0, so the block number times 1024 is the index, with no base to
    // subtract. The 1024 has to match the block size that memoryViewContract() passes to setSizes.
    void fetch(quint64 block)
    {
        fetched << block;
        // Delivered later, as from a debugger.
        QTimer::singleShot(1, this, [this, block] {
            const QByteArray bytes = memory.mid(int(block * 1024), 1024);
            QMetaObject::invokeMethod(widget, "addData", Q_ARG(quint64, block),
                                      Q_ARG(QByteArray, bytes));
            delivered << block;
        });
    }
    void write(quint64 address, const QByteArray &data) { written.append({address, data}); }
};

// Goes through the life of a memory view as its caller sees it: create the widget by name,
// connect, configure, receive blocks, edit, refresh and disconnect.
void tst_BinEditorWidget::memoryViewContract()
{
    QObject *factory = new BinEditorWidgetFactory;
    QVERIFY(factory->inherits("BinEditor::BinEditorWidgetFactory"));
    QWidget *w = nullptr;
    QVERIFY(QMetaObject::invokeMethod(factory, "createWidget", Q_RETURN_ARG(QWidget *, w),
                                      Q_ARG(QWidget *, nullptr)));
    QVERIFY(w);
    // The widget was created without a parent, so nothing else deletes it, and it must work on
    // after its factory is gone.
    QScopedPointer<QWidget> owner(w);
    delete factory;

    // Declared after the owner and so destroyed before it, which cancels pending deliveries while
    // the widget still exists.
    MemoryAgent agent;
    agent.widget = w;
    // The range asked for below runs from 0x80000 to 0x180000, inside these 0x200000 bytes, so
    // each block can be filled completely.
    agent.memory = randomBytes(0x200000);
    // The callers connect by signature strings, so this does too.
    QVERIFY(connect(w, SIGNAL(dataRequested(quint64)), &agent, SLOT(fetch(quint64))));
    QVERIFY(connect(w, SIGNAL(dataChanged(quint64,QByteArray)),
                    &agent, SLOT(write(quint64,QByteArray))));
    QVERIFY(w->metaObject()->indexOfSignal("newWindowRequested(quint64)") >= 0);
    QVERIFY(w->metaObject()->indexOfSignal("newRangeRequested(quint64)") >= 0);
    QVERIFY(w->metaObject()->indexOfSignal("addWatchpointRequested(quint64,uint)") >= 0);

    QVERIFY(w->setProperty("readOnly", false));
    QVERIFY(w->setProperty("newWindowRequestAllowed", true));
    // The second entry leaves out colour and tool tip; its default colour is checked below.
    const QList<Markup> markups = {Markup(0x100010, 4, Qt::red, "rax"), Markup(0x100020, 8)};
    QVERIFY(w->setProperty("markup", QVariant::fromValue(markups)));
    QVERIFY(QMetaObject::invokeMethod(w, "setSizes", Q_ARG(quint64, 0x100010),
                                      Q_ARG(int, 1048576), Q_ARG(int, 1024)));

    const QVariant markupValue = w->property("markup");
    QVERIFY(markupValue.canConvert<QVariantList>());
    // Walks the list without naming its container type.
    QSequentialIterable iterable = markupValue.value<QSequentialIterable>();
    QCOMPARE(iterable.size(), 2);
    QCOMPARE(iterable.at(0).value<Markup>().toolTip, QString("rax"));
    QCOMPARE(iterable.at(1).value<Markup>().color, QColor(Qt::yellow));
    QCOMPARE(w->property("newWindowRequestAllowed").toBool(), true);

    w->resize(600, 400);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Typing any earlier would be ignored, as editOnMissingBlockIgnored() shows. Block 1024 holds
    // the cursor's address, 0x100010.
    QTRY_VERIFY(agent.delivered.contains(quint64(0x100000 / 1024)));

    // Typing writes into the process once the block is there.
    QTest::keyClicks(w, "fe");
    QCOMPARE(agent.written.size(), 2);
    // The absolute address, not the cursor's offset of 0x80010 into the range.
    QCOMPARE(agent.written.last().first, quint64(0x100010));
    QCOMPARE(agent.written.last().second, QByteArray("\xfe"));
    QVERIFY(w->property("modified").toBool());

    const int before = agent.fetched.size();
    QVERIFY(QMetaObject::invokeMethod(w, "updateContents"));
    // The visible widget has to ask for its blocks again; the requests may come later, from the
    // event loop.
    QTRY_VERIFY(agent.fetched.size() > before);

    QVERIFY(w->setProperty("readOnly", true));
    // Cuts both connections to the agent, but deliveries already scheduled still arrive, as those
    // timers belong to the agent.
    QVERIFY(w->disconnect(&agent));
    const int writes = agent.written.size();
    QTest::keyClicks(w, "00");
    QCOMPARE(agent.written.size(), writes);
}

// The .moc file has to be included below because the classes with Q_OBJECT are defined in this
// source file rather than in a header.
QTEST_MAIN(tst_BinEditorWidget)

#include "tst_bineditorwidget.moc"
