#include "bineditordocument.h"

#include "bineditorwidget.h"

#include <core/icore.h>

#include <utils/filereader.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QVarLengthArray>

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/uio.h>
#endif

namespace BinEditor::Internal {

namespace {

constexpr int kFileBlockSize = 4096;
// One read for this many consecutive blocks.
constexpr int kReadAheadBytes = 1024 * 1024;
constexpr qint64 kMaxFileSize = qint64(1) << 31;

void showFileError(const QString &message)
{
    Utils::showPlainMessageBox(QMessageBox::Critical, Core::ICore::mainWindow(),
                               BinEditorDocument::tr("File Error"), message);
}

} // namespace

BinEditorDocument::BinEditorDocument(BinEditorWidget *parent)
    : Core::IDocument(parent)
    , m_widget(parent)
{
    setId("Core.BinaryEditor");
    setMimeType(QLatin1String("application/octet-stream"));
    // Direct connections: a file block is delivered before the request returns.
    connect(m_widget, &BinEditorWidget::dataRequested, this, &BinEditorDocument::provideData);
    connect(m_widget, &BinEditorWidget::newRangeRequested,
            this, &BinEditorDocument::provideNewRange);
}

Core::IDocument::OpenResult BinEditorDocument::open(QString *errorString, const QString &fileName,
                                                    const QString &realFileName)
{
    ORB_CHECK(fileName == realFileName);
    return openFile(errorString, fileName, 0);
}

Core::IDocument::OpenResult BinEditorDocument::openFile(QString *errorString,
                                                        const QString &fileName, quint64 offset)
{
    closeBlockFile();
    const auto report = [errorString](const QString &message) {
        if (errorString)
            *errorString = message;
        else
            showFileError(message);
    };
    // A FIFO would keep the GUI thread waiting for a writer.
    QFile file(fileName);
    QString openError;
    if (!Utils::FileReader::openRegularFile(&file, QIODevice::NotOpen, &openError)) {
        report(tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(fileName), openError));
        return OpenResult::ReadFailed;
    }
    const qint64 size = file.size();
    file.close();
    if (size == 0) {
        report(tr("The Binary Editor cannot open empty files."));
        return OpenResult::CannotHandle;
    }
    if (size >= kMaxFileSize) {
        report(tr("The file is too big for the Binary Editor (max. 2GB)."));
        return OpenResult::CannotHandle;
    }
    if (offset >= quint64(size))
        return OpenResult::CannotHandle;
    setFilePath(Utils::FileName::fromString(fileName));
    m_widget->setSizes(offset, int(size), kFileBlockSize);
    return OpenResult::Opened;
}

bool BinEditorDocument::save(QString *errorString, const QString &fileName, bool autoSave)
{
    // Never asked for: shouldAutoSave() is false.
    ORB_ASSERT(!autoSave, return true);
    const QString target = fileName.isEmpty() ? filePath().toString() : fileName;
    closeBlockFile();
    if (!m_widget->save(errorString, filePath().toString(), target))
        return false;
    setFilePath(Utils::FileName::fromString(target));
    return true;
}

bool BinEditorDocument::setContents(const QByteArray &contents)
{
    // Only the memory views' empty start is taken; they deliver the bytes.
    if (!contents.isEmpty())
        return false;
    m_widget->clear();
    return true;
}

bool BinEditorDocument::isFileReadOnly() const
{
    const QString path = filePath().toString();
    return !path.isEmpty() && !QFileInfo(path).isWritable();
}

QString BinEditorDocument::defaultPath() const
{
    return QString();
}

QString BinEditorDocument::suggestedFileName() const
{
    return QString();
}

bool BinEditorDocument::shouldAutoSave() const
{
    return false;
}

bool BinEditorDocument::isModified() const
{
    return !isTemporary() && m_widget->isModified();
}

bool BinEditorDocument::isSaveAsAllowed() const
{
    return true;
}

Core::IDocument::ReloadBehavior BinEditorDocument::reloadBehavior(ChangeTrigger trigger,
                                                                  ChangeType type) const
{
    Q_UNUSED(trigger)
    return type == FileRemoved ? ReloadSilently : AskBeforeReload;
}

bool BinEditorDocument::reload(QString *errorString, ReloadFlag flag, ChangeType type)
{
    if (flag == IgnoreChange)
        return true;
    if (type == PermissionsChanged) {
        emit changed();
        return true;
    }
    emit aboutToReload();
    const int cursor = m_widget->cursorPosition();
    {
        // Clearing scrolls to the top, which asks for a range again.
        const QScopedValueRollback<bool> reloading(m_reloading, true);
        m_widget->clear();
    }
    const bool success = openFile(errorString, filePath().toString(), 0) == OpenResult::Opened;
    m_widget->setCursorPosition(cursor);
    emit reloadFinished(success);
    return success;
}

void BinEditorDocument::provideData(quint64 block)
{
    const QString path = filePath().toString();
    if (path.isEmpty())
        return;
    const int blockSize = m_widget->blockSize();
    if (block > quint64(std::numeric_limits<qint64>::max() / blockSize))
        return;
    // A search asks for thousands of blocks in one go: the file stays open
    // until the event loop turns, and is opened afresh for the next requests.
    if (!m_blockFile.isOpen() || m_blockFilePath != path) {
        closeBlockFile();
        m_blockFile.setFileName(path);
        // The file may have been swapped for a FIFO since it was opened.
        QString openError;
        if (!Utils::FileReader::openRegularFile(&m_blockFile, QIODevice::Unbuffered, &openError)) {
            reportBlockReadError(tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path),
                                                               openError));
            return;
        }
        m_blockFilePath = path;
        QMetaObject::invokeMethod(this, [this] { closeBlockFile(); }, Qt::QueuedConnection);
    }
    QByteArray data;
    if (readAhead(block, blockSize)) {
        // Each block is read into its own array and handed over as it is.
        data = std::move(m_readAhead[int(block - m_readAheadBlock)]);
    } else if (m_blockFile.error() == QFileDevice::NoError
               && m_blockFile.seek(qint64(block) * blockSize)) {
        data = m_blockFile.read(blockSize);
    }
    if (m_blockFile.error() != QFileDevice::NoError) {
        const QString error = m_blockFile.errorString();
        closeBlockFile();
        reportBlockReadError(tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path),
                                                           error));
        return;
    }
    m_blockReadErrorShown = false;
    // The last block of a file is padded; saving cuts the padding off again.
    if (data.size() < blockSize)
        data.append(blockSize - data.size(), '\0');
    m_widget->addData(block, data);
}

// Whether the block is in the read-ahead buffer. A request for the block
// next to the last one, either way, fills the buffer with the blocks that
// follow in that direction; a single request (painting) reads one block.
// A failed read leaves the block to the plain read, which reports the error.
bool BinEditorDocument::readAhead(quint64 block, int blockSize)
{
    const bool sequential = m_hasLastBlock
            && (block == m_lastBlock + 1 || block + 1 == m_lastBlock);
    const bool backward = m_hasLastBlock && block + 1 == m_lastBlock;
    m_lastBlock = block;
    m_hasLastBlock = true;
    if (block >= m_readAheadBlock && block - m_readAheadBlock < quint64(m_readAhead.size()))
        return !m_readAhead.at(int(block - m_readAheadBlock)).isNull();
    if (!sequential || blockSize > kReadAheadBytes)
        return false;
    const quint64 count = quint64(kReadAheadBytes / blockSize);
    const quint64 first = backward ? (block >= count - 1 ? block - (count - 1) : 0) : block;
    const qint64 offset = qint64(first) * blockSize;
    m_readAhead.clear();
    m_readAhead.resize(int(count));
    qint64 read = -1;
#ifdef Q_OS_UNIX
    // One system call fills the blocks' own arrays: no copy afterwards.
    QVarLengthArray<iovec, 256> vectors(static_cast<int>(count));
    for (int i = 0; i < int(count); ++i) {
        m_readAhead[i] = QByteArray(blockSize, Qt::Uninitialized);
        vectors[i].iov_base = m_readAhead[i].data();
        vectors[i].iov_len = size_t(blockSize);
    }
    do {
        read = ::preadv(m_blockFile.handle(), vectors.constData(), int(count), offset);
    } while (read < 0 && errno == EINTR);
#else
    if (m_blockFile.seek(offset)) {
        read = 0;
        for (int i = 0; i < int(count); ++i) {
            m_readAhead[i] = QByteArray(blockSize, Qt::Uninitialized);
            const qint64 n = m_blockFile.read(m_readAhead[i].data(), blockSize);
            if (n < 0) {
                read = -1;
                break;
            }
            read += n;
            if (n < blockSize)
                break;
        }
    }
#endif
    if (read < 0) {
        m_readAhead.clear();
        return false;
    }
    int complete = int(read / blockSize);
    const int rest = int(read % blockSize);
    // A short read ends in a partial block only at the end of the file; the
    // padding is zeros, as with a plain read.
    if (rest > 0 && offset + read >= m_blockFile.size()) {
        std::memset(m_readAhead[complete].data() + rest, 0, size_t(blockSize - rest));
        ++complete;
    }
    m_readAhead.resize(complete);
    m_readAheadBlock = first;
    return block - first < quint64(complete);
}

void BinEditorDocument::closeBlockFile()
{
    m_blockFile.close();
    m_blockFilePath.clear();
    m_readAhead.clear();
    m_hasLastBlock = false;
}

void BinEditorDocument::reportBlockReadError(const QString &message)
{
    if (m_blockReadErrorShown)
        return;
    m_blockReadErrorShown = true;
    // Requests come from painting: a modal box there would paint again and
    // ask for the same block while the first box is up.
    QMetaObject::invokeMethod(this, [message] { showFileError(message); },
                              Qt::QueuedConnection);
}

void BinEditorDocument::provideNewRange(quint64 offset)
{
    if (filePath().isEmpty() || m_reloading)
        return;
    // A file's range never moves; re-reading the size of a file that changed
    // on disk would drop the unsaved edits with the old range.
    if (m_widget->isModified())
        return;
    const QString path = filePath().toString();
    // A file that changed its size on disk changed its contents: the blocks
    // read before are stale, the last one padded where the file has bytes now.
    const qint64 size = QFileInfo(path).size();
    if (size != m_widget->rangeSize() && size > 0 && size < kMaxFileSize
            && offset < quint64(size)) {
        const QScopedValueRollback<bool> reloading(m_reloading, true);
        m_widget->clear();
    }
    openFile(nullptr, path, offset);
}

} // namespace BinEditor::Internal
