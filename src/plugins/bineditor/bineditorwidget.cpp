/*
 * Holds the data side of the hex widget: the block cache, the edits with their undo history, and
 * saving. Bytes come in through addData() and are read back through blockData(), which prefers an
 * edited block to a loaded one. changeByte(), undo() and redo() write through storeByte(), which
 * copies a loaded block before its first change, and the saved state is remembered as a depth of
 * the undo stack. setSizes() and clear() drop the edits when they change the range, while save()
 * writes just the edited blocks over a file or a copy of it.
 */
#include "bineditorwidget.h"

#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/textstyles.h>
#include <utils/filesaver.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryFile>

#include <cstring>

namespace BinEditor {

// The loaded blocks are a cache; past this they are dropped and refetched.
static const qint64 LoadedBlocksLimit = 64 * 1024 * 1024;

BinEditorWidget::BinEditorWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    // Registering the types by name lets markup travel through queued signals and calls made by
    // way of the meta-object.
    qRegisterMetaType<Markup>("BinEditor::Markup");
    qRegisterMetaType<QList<Markup>>("QList<BinEditor::Markup>");

    m_zeroBlock = QByteArray(m_blockSize, '\0');
    init();
    setFocusPolicy(Qt::WheelFocus);
    setFrameStyle(QFrame::Plain);

    setFontSettings(TextEditor::TextEditorSettings::fontSettings());
    if (TextEditor::TextEditorSettings *settings = TextEditor::TextEditorSettings::instance()) {
        connect(settings, &TextEditor::TextEditorSettings::fontSettingsChanged,
                this, &BinEditorWidget::setFontSettings);
    }
}

BinEditorWidget::~BinEditorWidget()
{
    m_blinkTimer.stop();
    m_autoScrollTimer.stop();
}

void BinEditorWidget::setFontSettings(const TextEditor::FontSettings &fs)
{
    setFont(fs.toTextCharFormat(TextEditor::C_TEXT).font());
}

// The range is centred on startAddr, so that the user can move half a range
// either way before the provider has to move it.
void BinEditorWidget::setSizes(quint64 startAddr, int range, int blockSize)
{
    ORB_ASSERT(blockSize > 0 && range >= 0, return);
    int newBlockSize = blockSize;
    // A block has to hold whole lines: with 16 bytes per line, a size of 100 is raised to 112.
    ORB_ASSERT((blockSize/m_bytesPerLine) * m_bytesPerLine == blockSize,
               newBlockSize = (blockSize / m_bytesPerLine + 1) * m_bytesPerLine);

    const quint64 half = quint64(range / 2);
    // The base is held at 0 and then rounded down to a block boundary. For startAddr 0x12345,
    // range 0x2000 and 4096-byte blocks it is 0x11345, then 0x11000, and the cursor lands at
    // offset 0x1345.
    quint64 newBase = half > startAddr ? 0 : startAddr - half;
    newBase = newBase / quint64(newBlockSize) * quint64(newBlockSize);

    int newSize = range;
    const quint64 toTop = quint64(0) - newBase; // 2^64 - base
    // The range must not run past the top of the address space. Base 0 is left out because toTop
    // wraps round to 0 there.
    if (newBase != 0 && quint64(range) >= toTop)
        newSize = int(quint32(toTop));

    const quint64 end = newBase + quint64(quint32(newSize));
    // An end that has wrapped round is smaller than the base and needs 8 bytes too.
    const int newAddressBytes = (end >= newBase && end < (quint64(1) << 32)) ? 4 : 8;

    // An unchanged window keeps its edits, history and cursor; the steps below would drop or move
    // them.
    if (blockSize == m_blockSize && newBase == m_baseAddress && newSize == m_rangeSize
            && newAddressBytes == m_addressByteCount) {
        return;
    }

    // What the provider delivered stays valid for the addresses it covers.
    rekeyBlocks(&m_loadedBlocks, newBase, newBlockSize, newSize);
    rekeyBlocks(&m_previousBlocks, newBase, newBlockSize, newSize);

    // The members change only now, because rekeyBlocks() computes addresses from the old base and
    // block size.
    m_blockSize = newBlockSize;
    m_zeroBlock = QByteArray(m_blockSize, '\0');
    m_baseAddress = newBase;
    m_rangeSize = newSize;
    m_addressByteCount = newAddressBytes;
    dropEdits();

    init();
    setCursorPosition(int(startAddr - newBase));
    viewport()->update();
}

void BinEditorWidget::rekeyBlocks(BlockMap *blocks, quint64 newBase, int newBlockSize,
                                  int newRangeSize) const
{
    if (blocks->isEmpty())
        return;
    // Keys count in units of the old block size, so these blocks cannot be reused and have to be
    // requested again.
    if (newBlockSize != m_blockSize) {
        blocks->clear();
        return;
    }
    // With the same base and no shorter range, each key still names the same address.
    if (newBase == m_baseAddress && newRangeSize >= m_rangeSize)
        return;
    BlockMap rekeyed;
    for (auto it = blocks->cbegin(), end = blocks->cend(); it != end; ++it) {
        // With 4096-byte blocks, key 5 at base 0x10000 is address 0x15000; after a move to base
        // 0x12000 the same block gets key 3.
        const quint64 address = m_baseAddress + quint64(it.key()) * quint64(m_blockSize);
        if (address < newBase || address - newBase >= quint64(quint32(newRangeSize)))
            continue;
        rekeyed.insert(int((address - newBase) / quint64(m_blockSize)), it.value());
    }
    *blocks = rekeyed;
}

void BinEditorWidget::addData(quint64 block, const QByteArray &data)
{
    ORB_ASSERT(data.size() == m_blockSize, return);
    // Block numbers count from address 0; beyond this limit the multiplication below would
    // overflow.
    if (block > std::numeric_limits<quint64>::max() / quint64(m_blockSize))
        return;
    const quint64 address = block * quint64(m_blockSize);
    // The answer to an earlier request can arrive after the range has moved; a block outside the
    // new range is ignored.
    if (address < m_baseAddress || address - m_baseAddress >= quint64(quint32(m_rangeSize)))
        return;

    // With 4096-byte blocks the limit is 16384 blocks. Edited blocks have a map of their own and
    // survive this.
    if (qint64(m_loadedBlocks.size()) * m_blockSize >= LoadedBlocksLimit)
        m_loadedBlocks.clear();

    const int relative = int((address - m_baseAddress) / quint64(m_blockSize));
    // A search delivers in ascending order: the hint makes that a constant
    // time insert, any other order a plain one.
    m_loadedBlocks.insert(m_loadedBlocks.constEnd(), relative, data);
    m_pendingBlocks.remove(relative);
    viewport()->update();
}

void BinEditorWidget::updateContents()
{
    // The old contents stay readable through the "previous" argument of the read methods, while
    // the emptied cache causes blocks to be requested anew.
    m_previousBlocks = m_loadedBlocks;
    m_loadedBlocks.clear();
    // This centres the range on the cursor again. If that changes nothing, setSizes() returns
    // early and the edits stay.
    setSizes(m_baseAddress + quint64(qMax(0, m_cursorPosition)), m_rangeSize, m_blockSize);
    viewport()->update();
}

void BinEditorWidget::clear()
{
    m_baseAddress = 0;
    m_loadedBlocks.clear();
    m_previousBlocks.clear();
    m_rangeSize = 0;
    m_addressByteCount = 4;
    dropEdits();

    init();
    m_cursorPosition = 0;
    m_anchorPosition = 0;
    m_lowNibblePending = false;
    verticalScrollBar()->setValue(0);
    emit cursorPositionChanged(0);
    viewport()->update();
}

// The stacks also change without an edit (new range, clear, typing after an
// undo); the actions that follow them must not offer a stale step.
// A new range or an empty one: edits, pending requests and history go, and
// whoever shows their state hears it.
void BinEditorWidget::dropEdits()
{
    // The old state is read before anything is cleared, so that signals go out only for what
    // really changed. Depth 0 with an empty stack then counts as unmodified.
    const bool undoBefore = isUndoAvailable();
    const bool redoBefore = isRedoAvailable();
    const bool modifiedBefore = isModified();
    m_modifiedBlocks.clear();
    m_pendingBlocks.clear();
    m_cleanUndoDepth = 0;
    m_undoStack.clear();
    m_redoStack.clear();
    updateAvailability(undoBefore, redoBefore);
    if (modifiedBefore)
        emit modificationChanged(false);
}

void BinEditorWidget::updateAvailability(bool undoBefore, bool redoBefore)
{
    if (undoBefore != isUndoAvailable())
        emit undoAvailable(isUndoAvailable());
    if (redoBefore != isRedoAvailable())
        emit redoAvailable(isRedoAvailable());
}

bool BinEditorWidget::requestBlock(int offset)
{
    if (offset < 0 || m_blockSize <= 0)
        return false;
    // Offset 5000 with 4096-byte blocks is block 1 of the window; at base address 0x10000 the
    // number sent out is 16 + 1 = 17.
    const int block = offset / m_blockSize;
    if (m_modifiedBlocks.contains(block) || m_loadedBlocks.contains(block))
        return true;
    if (m_pendingBlocks.contains(block))
        return false;
    // The block is marked before the signal: a directly connected provider calls addData() during
    // the emit, and a mark set afterwards would never be removed by that delivery.
    m_pendingBlocks.insert(block);
    emit dataRequested(m_baseAddress / quint64(m_blockSize) + quint64(block));
    // True even if the provider answers later, so a caller that needs the real bytes has to ask
    // hasBlockFor() as well.
    return true;
}

bool BinEditorWidget::hasBlockFor(int offset) const
{
    const int block = offset / m_blockSize;
    return m_modifiedBlocks.contains(block) || m_loadedBlocks.contains(block);
}

QByteArray BinEditorWidget::blockData(int block, bool previous) const
{
    // An edited block wins for the previous contents too, so it shows no difference between the
    // two.
    const auto modified = m_modifiedBlocks.constFind(block);
    if (modified != m_modifiedBlocks.constEnd())
        return modified.value();
    const BlockMap &blocks = previous ? m_previousBlocks : m_loadedBlocks;
    // A block that is not there reads as zeros, so zeros are no proof that data has arrived.
    return blocks.value(block, m_zeroBlock);
}

char BinEditorWidget::byteAt(int offset, bool previous) const
{
    if (offset < 0)
        return 0;
    const int block = offset / m_blockSize;
    return blockData(block, previous).at(offset - block * m_blockSize);
}

QByteArray BinEditorWidget::bytesAt(int from, int length, bool previous) const
{
    if (from < 0 || length <= 0 || from >= m_rangeSize)
        return QByteArray();
    // A request that reaches past the range is cut short, so the result can be smaller than asked
    // for.
    length = qMin(length, m_rangeSize - from);
    const qint64 end = qint64(from) + length;
    int block = from / m_blockSize;
    const int offsetInFirst = from - block * m_blockSize;
    QByteArray data;
    // From 4090 with length 10 and 4096-byte blocks, blocks 0 and 1 are joined, and the ten bytes
    // at 4090 are cut out. The 64-bit end keeps the loop condition from overflowing near the
    // largest int.
    data.reserve(offsetInFirst + length + m_blockSize);
    do {
        data += blockData(block, previous);
        ++block;
    } while (qint64(block) * m_blockSize < end);
    return data.mid(offsetInFirst, length);
}

void BinEditorWidget::readIntegers(int offset, int count, quint64 *littleEndian,
                                   quint64 *bigEndian, bool previous) const
{
    const QByteArray data = bytesAt(offset, count, previous);
    *littleEndian = 0;
    *bigEndian = 0;
    // Bytes past the eighth do not fit; shifting by 64 or more is undefined.
    auto shifted = [](quint64 byte, int index) {
        return index >= 0 && index < 8 ? byte << (8 * index) : quint64(0);
    };
    // The bytes 01 02 with count 2 give 0x0201 as little endian and 0x0102 as big endian. Bytes
    // cut off at the end of the range count as zero in both.
    for (int i = 0; i < data.size(); ++i) {
        const quint64 byte = uchar(data.at(i));
        *littleEndian += shifted(byte, i);
        *bigEndian += shifted(byte, count - 1 - i);
    }
}

float BinEditorWidget::readFloat(int offset, bool previous) const
{
    // The bytes are taken in the host's order. Too close to the end of the range, fewer than four
    // come back and the result is 0.
    const QByteArray data = bytesAt(offset, sizeof(float), previous);
    ORB_ASSERT(data.size() == sizeof(float), return 0);
    float value;
    // Copied because the buffer need not be aligned for a float.
    std::memcpy(&value, data.constData(), sizeof(float));
    return value;
}

double BinEditorWidget::readDouble(int offset, bool previous) const
{
    const QByteArray data = bytesAt(offset, sizeof(double), previous);
    ORB_ASSERT(data.size() == sizeof(double), return 0);
    double value;
    std::memcpy(&value, data.constData(), sizeof(double));
    return value;
}

bool BinEditorWidget::changeByte(int offset, uchar value, bool highNibble)
{
    if (offset < 0 || offset >= m_rangeSize)
        return false;
    if (!requestBlock(offset))
        return false;
    // An asynchronous provider has not delivered yet: storing nothing but
    // telling it about the byte would write a guess into the debuggee.
    if (!hasBlockFor(offset))
        return false;

    const bool redoBefore = isRedoAvailable();
    m_redoStack.clear();
    // If the contents were saved at depth 3, undone to depth 1 and then edited, the saved state
    // lay on the redo steps just dropped. Depth -1 equals no stack size, so the contents stay
    // modified however far one undoes.
    if (m_cleanUndoDepth > m_undoStack.size())
        m_cleanUndoDepth = -1;

    EditCommand cmd;
    cmd.position = offset;
    // The step keeps the old value, which has to be read before storeByte() replaces it.
    cmd.character = uchar(byteAt(offset));
    cmd.highNibble = highNibble;
    // The two nibbles of a typed byte are one step, unless the contents were
    // saved between them: that state must stay reachable, and is left now.
    if (!highNibble && !m_undoStack.isEmpty() && m_undoStack.last().position == offset
            && m_undoStack.last().highNibble && m_undoStack.size() != m_cleanUndoDepth) {
        // Typing 5 and A over 0x41 stores 0x51, then 0x5A. The merged step takes over 0x41 from
        // the first one, so a single undo brings back the original byte.
        cmd.character = m_undoStack.last().character;
        m_undoStack.removeLast();
    }

    storeByte(offset, value);
    pushUndo(cmd);
    if (redoBefore)
        emit redoAvailable(false);
    return true;
}

void BinEditorWidget::pushUndo(const EditCommand &cmd)
{
    // Compared before the append, since leaving the clean depth is what makes the contents
    // modified.
    const bool wasClean = m_undoStack.size() == m_cleanUndoDepth;
    m_undoStack.append(cmd);
    if (wasClean)
        emit modificationChanged(m_undoStack.size() != m_cleanUndoDepth);
    if (m_undoStack.size() == 1)
        emit undoAvailable(true);
}

void BinEditorWidget::storeByte(int offset, uchar value)
{
    const int block = offset / m_blockSize;
    auto modified = m_modifiedBlocks.find(block);
    if (modified == m_modifiedBlocks.end()) {
        const auto loaded = m_loadedBlocks.constFind(block);
        // Without a loaded block there is nothing to copy, and an edit on top of zeros would
        // invent the other bytes; the callers check for the block first.
        if (loaded == m_loadedBlocks.constEnd())
            return;
        modified = m_modifiedBlocks.insert(block, loaded.value());
    }
    // Writing detaches this array from the loaded one that it shares its bytes with, so the loaded
    // block stays as it was delivered.
    modified.value()[offset - block * m_blockSize] = char(value);
    emit dataChanged(m_baseAddress + quint64(offset), QByteArray(1, char(value)));
}

void BinEditorWidget::undo()
{
    if (m_undoStack.isEmpty())
        return;
    const EditCommand cmd = m_undoStack.last();
    // The step stays on the stack when its block is missing, so nothing of the history is lost.
    if (!hasBlockFor(cmd.position))
        return;

    // Checked on both sides of the removal: with a clean depth of 3, going from 4 to 3 reports
    // unmodified and going from 3 to 2 reports modified.
    bool emitModificationChanged = m_undoStack.size() == m_cleanUndoDepth;
    m_undoStack.removeLast();
    emitModificationChanged |= m_undoStack.size() == m_cleanUndoDepth;

    EditCommand redoCmd = cmd;
    // Redo has to bring back the byte that is in place now, so it is read before the store.
    redoCmd.character = uchar(byteAt(cmd.position));
    storeByte(cmd.position, cmd.character);
    m_redoStack.append(redoCmd);
    setCursorPosition(cmd.position);
    if (emitModificationChanged)
        emit modificationChanged(m_undoStack.size() != m_cleanUndoDepth);
    if (m_undoStack.isEmpty())
        emit undoAvailable(false);
    if (m_redoStack.size() == 1)
        emit redoAvailable(true);
}

void BinEditorWidget::redo()
{
    if (m_redoStack.isEmpty())
        return;
    const EditCommand cmd = m_redoStack.last();
    if (!hasBlockFor(cmd.position))
        return;
    m_redoStack.removeLast();

    EditCommand undoCmd = cmd;
    // The mirror image of undo(): the byte about to be replaced becomes the value that the next
    // undo restores.
    undoCmd.character = uchar(byteAt(cmd.position));
    storeByte(cmd.position, cmd.character);
    // Redoing up to the saved state makes the contents clean again.
    bool emitModificationChanged = m_undoStack.size() == m_cleanUndoDepth;
    m_undoStack.append(undoCmd);
    emitModificationChanged |= m_undoStack.size() == m_cleanUndoDepth;
    // Redo leaves the cursor behind the byte, whereas undo leaves it on the byte.
    setCursorPosition(cmd.position + 1);
    if (emitModificationChanged)
        emit modificationChanged(m_undoStack.size() != m_cleanUndoDepth);
    if (m_undoStack.size() == 1)
        emit undoAvailable(true);
    if (m_redoStack.isEmpty())
        emit redoAvailable(false);
}

bool BinEditorWidget::isModified() const
{
    // Comparing depths rather than keeping a flag makes the contents unmodified again once the
    // edits since saving are undone.
    return m_undoStack.size() != m_cleanUndoDepth;
}

void BinEditorWidget::setModified(bool modified)
{
    // Marking as modified uses -1, which no stack size equals, so undoing cannot make the contents
    // clean until some depth is marked clean again.
    const int clean = modified ? -1 : m_undoStack.size();
    if (clean == m_cleanUndoDepth)
        return;
    m_cleanUndoDepth = clean;
    emit modificationChanged(m_undoStack.size() != m_cleanUndoDepth);
}

void BinEditorWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void BinEditorWidget::setMarkup(const QList<Markup> &markup)
{
    m_markups = markup;
    viewport()->update();
}

void BinEditorWidget::setNewWindowRequestAllowed(bool c)
{
    m_newWindowRequestAllowed = c;
}

// Writes the modified blocks over their places in an open file, which keeps
// its size. The zero padding of a last partial block is no data: it is not
// written, so bytes that another program appended meanwhile stay as they are.
static bool writeBlocks(QFile *file, const QMap<int, QByteArray> &blocks, int blockSize,
                        int dataSize)
{
    const qint64 size = file->size();
    for (auto it = blocks.cbegin(), end = blocks.cend(); it != end; ++it) {
        const qint64 offset = qint64(it.key()) * blockSize;
        // With 5000 bytes of data and 4096-byte blocks, block 1 starts at 4096 and has min(4096,
        // 904) = 904 bytes to write.
        const qint64 length = qMin(qint64(it.value().size()), dataSize - offset);
        if (length <= 0)
            continue;
        if (!file->seek(offset))
            return false;
        if (file->write(it.value().constData(), length) != length)
            return false;
        // QFile buffers writes; flushing here makes a failure, such as a full disk, show up while
        // it can still be returned.
        if (!file->flush())
            return false;
    }
    // If the file has become shorter than the data, writing a late block lengthens it; this cuts
    // it back to the size it had on entry.
    return file->resize(size);
}

static bool copyContents(QFile *from, QFile *to)
{
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = from->read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (to->write(buffer.constData(), n) != n)
            return false;
    }
}

// Saving under another name builds the whole new file next to its target and
// renames it over the target last, so a failure leaves both files as they were.
static bool saveAs(QString *errorString, const QString &oldFileName, const QString &newFileName,
                   const QMap<int, QByteArray> &blocks, int blockSize, int dataSize)
{
    auto fail = [errorString, &newFileName](const QFileDevice &file) {
        if (errorString) {
            *errorString = Utils::FileSaverBase::tr("Cannot create file %1: %2")
                    .arg(QDir::toNativeSeparators(newFileName), file.errorString());
        }
        return false;
    };

    QFile source(oldFileName);
    if (!source.open(QIODevice::ReadOnly)) {
        if (errorString) {
            *errorString = BinEditorWidget::tr("Cannot open %1: %2")
                    .arg(QDir::toNativeSeparators(oldFileName), source.errorString());
        }
        return false;
    }
    // XXXXXX is replaced by a unique part. Staying in the target's directory keeps the final
    // rename within one file system, and until auto-removal is switched off an early return
    // deletes the temporary file.
    QTemporaryFile target(newFileName + QLatin1String("_XXXXXX.new"));
    if (!target.open())
        return fail(target);
    // Copying can fail on either side; an error set on the source tells that reading was the
    // cause.
    if (!copyContents(&source, &target))
        return source.error() != QFileDevice::NoError ? fail(source) : fail(target);
    // QTemporaryFile creates its file for the owner alone, so the permissions of the source have
    // to be carried over.
    if (!target.setPermissions(source.permissions()))
        return fail(target);
    if (!writeBlocks(&target, blocks, blockSize, dataSize))
        return fail(target);
    const QString temporaryName = target.fileName();
    target.close();
    // Closing writes out what is still buffered, so a last write error can appear only here,
    // before the target is touched.
    if (target.error() != QFileDevice::NoError)
        return fail(target);
    if (!QFile::rename(temporaryName, newFileName)) {
        // Qt does not rename over an existing file.
        if (!QFile::remove(newFileName))
            return fail(QFile(newFileName));
        // The old target is gone: the new contents must not go with it.
        target.setAutoRemove(false);
        // An object is used instead of the static rename because the message needs its error
        // string.
        QFile renamed(temporaryName);
        if (!renamed.rename(newFileName))
            return fail(renamed);
    }
    // The file now bears its final name, and the destructor has nothing left to delete.
    target.setAutoRemove(false);
    return true;
}

bool BinEditorWidget::save(QString *errorString, const QString &oldFileName,
                           const QString &newFileName)
{
    if (oldFileName != newFileName) {
        // The edited blocks go on top of a copy of the old file, since unedited parts need not be
        // loaded and exist for certain only there.
        if (!saveAs(errorString, oldFileName, newFileName, m_modifiedBlocks, m_blockSize,
                    m_rangeSize)) {
            return false;
        }
    } else {
        // Only the changed blocks are written: a file removed meanwhile must
        // not come back as those blocks between holes.
        Utils::FileSaver saver(newFileName, QIODevice::ReadOnly | QIODevice::ExistingOnly);
        if (!saver.hasError()) {
            saver.setResult(writeBlocks(saver.file(), m_modifiedBlocks, m_blockSize,
                                        m_rangeSize));
        }
        if (!saver.finalize(errorString))
            return false;
    }
    // Reached only after success, so a failed save leaves the contents modified. The history and
    // the edited blocks stay: undo works across a save, and the next save writes those blocks
    // again.
    setModified(false);
    return true;
}

} // namespace BinEditor
