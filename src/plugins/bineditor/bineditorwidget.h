/*
 * Declares the widget's interface and the state behind it, in which positions are int offsets into
 * a window and only addresses have 64 bits. setSizes() comes first, because addData() ignores
 * blocks outside the window. After that, requestBlock() emits dataRequested for a missing block,
 * the receiver answers with addData(), and the read methods find the bytes in the block maps.
 * Edits live in a map of their own next to the undo and redo stacks, and dataChanged passes each
 * stored byte on to whoever owns the data.
 */
#pragma once

#include "markup.h"

#include <texteditor/fontsettings.h>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QVector>

QT_BEGIN_NAMESPACE
class QMenu;
class QPainter;
QT_END_NAMESPACE

namespace BinEditor {

// A hex and character view of a window of bytes starting at a 64-bit base
// address. It never owns the bytes: it asks for blocks through dataRequested
// and is fed through addData. The debugger's memory views know it only
// through its meta-object, so the names and signatures of the signals, slots,
// properties and invokables below are an interface: do not rename them.
class BinEditorWidget : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool modified READ isModified WRITE setModified DESIGNABLE false)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly DESIGNABLE false)
    Q_PROPERTY(QList<BinEditor::Markup> markup READ markup WRITE setMarkup DESIGNABLE false)
    Q_PROPERTY(bool newWindowRequestAllowed READ newWindowRequestAllowed
               WRITE setNewWindowRequestAllowed DESIGNABLE false)

public:
    explicit BinEditorWidget(QWidget *parent = nullptr);
    ~BinEditorWidget() override;

    enum MoveMode { MoveAnchor = 0, KeepAnchor = 1 };

    quint64 baseAddress() const { return m_baseAddress; }
    int blockSize() const { return m_blockSize; }
    int rangeSize() const { return m_rangeSize; }
    // 4 as long as the window ends below 2^32, otherwise 8.
    int addressByteCount() const { return m_addressByteCount; }

    // startAddr becomes the cursor position around the middle of the window, not its first byte. A
    // call that changes the window drops the edits and the undo history.
    Q_INVOKABLE void setSizes(quint64 startAddr, int range, int blockSize = 4096);
    // The block number counts from address 0, as in dataRequested, and the data must be exactly
    // one block long. For a file of 5000 bytes and 4096-byte blocks, the second block is 904 bytes
    // plus padding.
    Q_INVOKABLE void addData(quint64 block, const QByteArray &data);
    // For when the bytes behind the view may have changed: the cache is emptied, and its contents
    // are kept as the previous ones.
    Q_INVOKABLE void updateContents();
    Q_INVOKABLE void setCursorPosition(int pos, MoveMode moveMode = MoveAnchor);

    void clear();
    // Writes in place when both names are equal, otherwise builds a new file from the old one and
    // the edits. A false result leaves the modified state as it was.
    bool save(QString *errorString, const QString &oldFileName, const QString &newFileName);

    void undo();
    void redo();
    bool isUndoAvailable() const { return !m_undoStack.isEmpty(); }
    bool isRedoAvailable() const { return !m_redoStack.isEmpty(); }

    bool isModified() const;
    // False makes the present undo depth the clean one; true makes no depth clean.
    void setModified(bool modified);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    QList<Markup> markup() const { return m_markups; }
    bool newWindowRequestAllowed() const { return m_newWindowRequestAllowed; }

    int cursorPosition() const { return m_cursorPosition; }
    // The anchor can lie on either side of the cursor, so the order is settled here and not when
    // the selection changes.
    int selectionStart() const { return qMin(m_anchorPosition, m_cursorPosition); }
    int selectionEnd() const { return qMax(m_anchorPosition, m_cursorPosition); }
    bool isHexColumnActive() const { return m_hexColumnActive; }

    void selectAll();
    void jumpToAddress(quint64 address);
    void ensureCursorVisible();
    void setBlinkingCursorEnabled(bool enable);
    void zoomIn(int range = 1);
    void zoomOut(int range = 1);

    // Returns the offset of the match (and selects it), -1 when there is
    // none up to the end (or start) of the data, -2 when the 1 MiB stride
    // ended first. An empty pattern gives 0.
    int find(const QByteArray &pattern, int from = 0,
             QTextDocument::FindFlags findFlags = QTextDocument::FindFlags());

    // Whether the block holding the offset may be treated as present;
    // requests it when it is neither loaded nor pending.
    bool requestBlock(int offset);
    // The result has the length of a whole block even if nothing is loaded; it then consists of
    // zeros.
    QByteArray blockData(int block, bool previous = false) const;
    char byteAt(int offset, bool previous = false) const;
    // Shorter than asked at the end of the range, and empty for a start outside it or a length
    // below 1.
    QByteArray bytesAt(int from, int length, bool previous = false) const;
    // Both results are written in every case, so neither pointer may be null; with no bytes to
    // read they are 0.
    void readIntegers(int offset, int count, quint64 *littleEndian, quint64 *bigEndian,
                      bool previous = false) const;
    float readFloat(int offset, bool previous = false) const;
    double readDouble(int offset, bool previous = false) const;

    QString toolTipText(const QPoint &pos) const;
    QString addressString(quint64 address);

    static QByteArray hexPattern(const QByteArray &pattern);

public slots:
    void setFontSettings(const TextEditor::FontSettings &fs);
    void highlightSearchResults(const QByteArray &pattern,
                                QTextDocument::FindFlags findFlags = QTextDocument::FindFlags());
    void copy(bool raw = false);
    void setMarkup(const QList<Markup> &markup);
    void setNewWindowRequestAllowed(bool c);

signals:
    void modificationChanged(bool modified);
    void undoAvailable(bool);
    void redoAvailable(bool);
    void cursorPositionChanged(int position);

    // The number is the base address divided by the block size, plus the block's index in the
    // window.
    void dataRequested(quint64 block);
    void newWindowRequested(quint64 address);
    void newRangeRequested(quint64 address);
    void addWatchpointRequested(quint64 address, uint size);
    // Sent for undo and redo as well as for new edits, with an absolute address and one byte at a
    // time.
    void dataChanged(quint64 address, const QByteArray &data);

protected:
    bool event(QEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // One step on either stack. The character is the value to put back when the step is taken, not
    // the one that was typed.
    struct EditCommand
    {
        int position = 0;
        uchar character = 0;
        // Set for the first digit of a byte typed in hex, so that the second digit can join the
        // same step.
        bool highNibble = false;
    };

    using BlockMap = QMap<int, QByteArray>;

    // data (bineditorwidget.cpp)
    bool changeByte(int offset, uchar value, bool highNibble);
    // Records no step itself; its callers keep the stacks in order around it.
    void storeByte(int offset, uchar value);
    void pushUndo(const EditCommand &cmd);
    // Has to run while the members still hold the old base and block size.
    void rekeyBlocks(BlockMap *blocks, quint64 newBase, int newBlockSize, int newRangeSize) const;
    bool hasBlockFor(int offset) const;
    void dropEdits();
    void updateAvailability(bool undoBefore, bool redoBefore);

    // layout and painting (bineditorwidget_paint.cpp)
    void init();
    QRect cursorRect() const;
    int posAt(const QPoint &pos) const;
    bool inTextArea(const QPoint &pos) const;
    void updateLines();
    void updateLines(int fromPosition, int toPosition);
    void drawItems(QPainter *painter, int x, int y, const QString &itemString);
    void drawChanged(QPainter *painter, int x, int y);
    QString charString(int line, bool showPrevious) const;
    QChar displayChar(uchar c) const;
    int nextMatch(const QByteArray &textWindow, const QByteArray &hexWindow, int from,
                  int *length) const;

    // cursor, input and search (bineditorwidget_input.cpp)
    bool handleShortcutKeys(QKeyEvent *e);
    void handleMouseMove(const QPoint &pos);
    void setHexColumnActive(bool active);
    void handleAutoScrollTick();
    int searchForward(const QByteArray &pattern, int from, bool caseSensitive);
    int searchBackward(const QByteArray &pattern, int from, bool caseSensitive);
    QByteArray requestedBytes(int from, int length);
    void addJumpEntries(QMenu *menu, quint64 value, QMap<QAction *, quint64> *thisWindow,
                        QMap<QAction *, quint64> *newWindow);

    // Keys are block indexes within the window, not absolute block numbers, so a new base calls
    // for new keys.
    BlockMap m_loadedBlocks;
    // What was loaded at the last updateContents(), with the same kind of keys.
    BlockMap m_previousBlocks;
    int m_blockSize = 4096;
    // Whole blocks, each copied from its loaded one at the first edit. They take precedence when
    // reading and are what save() writes.
    BlockMap m_modifiedBlocks;
    // Blocks asked for and not yet delivered, which keeps a block from being requested twice.
    QSet<int> m_pendingBlocks;
    // Stands in for blocks that are not there, so its length has to follow m_blockSize.
    QByteArray m_zeroBlock;
    int m_rangeSize = 0;
    int m_bytesPerLine = 16;
    // The size of the undo stack at which the contents equal the saved ones, or -1 if no size
    // does.
    int m_cleanUndoDepth = 0;
    bool m_readOnly = false;

    int m_margin = 0;
    int m_descent = 0;
    int m_ascent = 0;
    int m_lineHeight = 0;
    int m_charWidth = 0;
    int m_labelWidth = 0;
    int m_textWidth = 0;
    int m_columnWidth = 0;
    int m_lineCount = 0;
    int m_visibleLineCount = 0;

    // Kept a multiple of m_blockSize, so that a block of the window is also a whole block counted
    // from address 0.
    quint64 m_baseAddress = 0;
    bool m_cursorShown = false;
    // Cursor and anchor are offsets from m_baseAddress.
    int m_cursorPosition = 0;
    int m_anchorPosition = 0;
    bool m_hexColumnActive = true;
    bool m_lowNibblePending = false;
    bool m_monospaced = true;

    QByteArray m_highlightPattern;
    QByteArray m_highlightHexPattern;
    bool m_highlightCaseSensitive = false;

    QBasicTimer m_blinkTimer;
    QBasicTimer m_autoScrollTimer;
    QVector<EditCommand> m_undoStack;
    // Filled by undo() and emptied by any new edit.
    QVector<EditCommand> m_redoStack;
    QString m_addressText;
    int m_addressByteCount = 4;
    bool m_newWindowRequestAllowed = false;
    QList<Markup> m_markups;
};

} // namespace BinEditor
