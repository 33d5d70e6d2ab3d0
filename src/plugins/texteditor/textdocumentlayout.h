#pragma once

#include "longlinelayout.h"
#include "textblockuserdata.h"

#include <QHash>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVector>

#include <memory>
#include <unordered_map>
#include <vector>

namespace TextEditor {

class TextDocument;

// The layout of every editor document: the per-block user data operations
// and the document-wide values the mark area needs.
class TextDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit TextDocumentLayout(QTextDocument *doc);
    ~TextDocumentLayout() override;

    // The getters never create user data; a block without it reads as the defaults.
    static TextBlockUserData *userData(const QTextBlock &block);
    static TextBlockUserData *testUserData(const QTextBlock &block);

    static Parentheses parentheses(const QTextBlock &block);
    static bool hasParentheses(const QTextBlock &block);
    static void setParentheses(const QTextBlock &block, const Parentheses &parentheses);
    static void clearParentheses(const QTextBlock &block) { setParentheses(block, Parentheses()); }

    static int foldingIndent(const QTextBlock &block);
    static void setFoldingIndent(const QTextBlock &block, int indent);
    static void changeFoldingIndent(QTextBlock &block, int delta);

    static int lexerState(const QTextBlock &block);
    static void setLexerState(const QTextBlock &block, int state);

    static bool ifdefedOut(const QTextBlock &block);
    static bool setIfdefedOut(const QTextBlock &block);
    static bool clearIfdefedOut(const QTextBlock &block);

    static bool isFolded(const QTextBlock &block);
    // Folding is kept track of here, so that the folded blocks are known
    // without a walk over the document.
    static void setFolded(const QTextBlock &block, bool folded);
    static bool canFold(const QTextBlock &block);
    static void doFoldOrUnfold(const QTextBlock &block, bool unfold);

    static int braceDepth(const QTextBlock &block);
    static void setBraceDepth(QTextBlock &block, int depth);
    static void changeBraceDepth(QTextBlock &block, int delta);
    static int braceDepthDelta(const QTextBlock &block);

    // A block's format ranges in the order its QTextLayout holds them. An
    // editor document keeps them in the block's user data, as spans of
    // formats from its table, and gives them to the block's QTextLayout
    // only when the block is laid out; another document keeps them in the
    // QTextLayout.
    static QVector<QTextLayout::FormatRange> formats(const QTextBlock &block);
    // The block's formats in from..to, counted from from: the document's,
    // merged where they repeat, under the highlighter's, the way the block's
    // layout resolves them; only those of the part are copied.
    static QVector<QTextLayout::FormatRange> formatsIn(const QTextBlock &block, int from, int to);
    QVector<QTextLayout::FormatRange> formats(const TextBlockUserData *data) const;

    int formatIndex(const QTextCharFormat &format);
    const QTextCharFormat &formatAt(int index) const { return m_formats.at(index); }
    int formatCount() const { return int(m_formats.size()); }
    // Replaces the block's spans. Returns whether its QTextLayout held the
    // old ones (it holds the new ones then and has dropped its lines);
    // *laidOut says whether it had lines.
    bool setFormatSpans(const QTextBlock &block, const FormatSpan *spans, int count,
                        bool *laidOut = nullptr);
    // The spans written so far, to user data and to QTextLayouts; what
    // setting formats costs, for tests to bound.
    qint64 formatSpansWritten() const { return m_formatSpansWritten; }

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    // A block longer than this, in a document whose lines never wrap, is never
    // laid out whole: its QTextLayout stays without lines, and what is shown
    // of it or asked about is laid out from a layout of that part alone.
    static constexpr int LongLineLength = 4096;
    // Such a block's measured line; none for any other block.
    const Internal::LongLineLayout *longLine(const QTextBlock &block) const;
    // Whether a block was found long since the last change of many blocks.
    bool hasLongLines() const;
    // A laid out part of a long block that holds at least from..to, with the
    // block's formats; the last one asked for is kept.
    Internal::LongLineLayout::Part longLinePart(const QTextBlock &block, int from, int to) const;
    // Where a position of a long block is, and which position is at x, in
    // the block's coordinates, from a part around it.
    qreal longLineX(const QTextBlock &block, int position) const;
    int longLinePosition(const QTextBlock &block, qreal x,
                         QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters) const;

    // While one lives, asking where a block lies that has no lines yet does
    // not lay it out; its rectangle is taller than any view. Cursors ask the
    // layout for their x position, and the extra selections ask for their
    // rectangles to repaint them: the diagnostics of a big file are
    // thousands of lines that would each be laid out and shaped for
    // nothing. A block shown is laid out when painted. With every block,
    // the laid out ones answer so too, for a caller that repaints the whole
    // view instead.
    class NoLayoutScope
    {
    public:
        enum Blocks { BlocksNotLaidOut, EveryBlock };
        explicit NoLayoutScope(QTextDocument *document, Blocks blocks = BlocksNotLaidOut);
        ~NoLayoutScope();

    private:
        Q_DISABLE_COPY(NoLayoutScope)
        TextDocumentLayout *m_layout = nullptr;
        Blocks m_blocks = BlocksNotLaidOut;
    };

    // Repairs folding while a highlighter re-highlights a run of blocks.
    class FoldValidator
    {
    public:
        void setup(TextDocumentLayout *layout);
        void reset();
        void process(QTextBlock block);
        void finalize();

    private:
        TextDocumentLayout *m_layout = nullptr;
        bool m_requestDocUpdate = false;
        int m_insideFold = 0;
    };

    // Takes every mark out of the blocks (they keep their line numbers).
    TextMarks documentClosing();
    // Puts marks back on their lines after a reload; marks past the end leave.
    void documentReloaded(TextMarks marks, TextDocument *document);
    void updateMarksLineNumber();
    void updateMarksBlock(const QTextBlock &block);

    // The numbers of the folded blocks, in document order.
    QList<int> foldedBlockNumbers() const;

    void setRequiredWidth(int width);
    QSizeF documentSize() const override;

    int lastSaveRevision = 0;
    bool hasMarks = false;
    bool hasIfdefedOutBlocks = false; // may be true with none left
    double maxMarkWidthFactor = 1.0;
    int requiredWidth = 0;

signals:
    void updateExtraArea();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    friend class TextBlockUserData;
    static TextDocumentLayout *ownLayout(const QTextBlock &block);

    void giveFormats(const QTextBlock &block, TextBlockUserData *data) const;
    struct LongLine;
    bool mayHaveLongLine(const QTextBlock &block) const;
    LongLine *knownLongLine(const QTextBlock &block) const;
    bool formatsKeepLineHeight(const TextBlockUserData *data) const;
    qreal blockTabWidth() const;
    QRectF longLineRect(const QTextBlock &block, const Internal::LongLineLayout &line) const;
    qreal longLinesWidth() const;

    struct LongLine
    {
        int length = 0;
        std::unique_ptr<Internal::LongLineLayout> layout; // none where the line reorders
        Internal::LongLineLayout::Part lastPart;
    };

    bool m_documentDestroyed = false;
    mutable bool m_absorbingChange = false;
    int m_noLayoutScopes = 0;
    int m_everyBlockScopes = 0;
    // Every format any block of the document has, each once.
    QVector<QTextCharFormat> m_formats;
    // The last few formats found, which the next block most likely uses too.
    int m_recentFormats[8] = {};
    int m_recentCount = 0;
    mutable qint64 m_formatSpansWritten = 0;
    // A block's handle stays valid as long as its user data lives.
    QHash<TextBlockUserData *, QTextBlock> m_foldedBlocks;
    // By the blocks' fragment index; dropped when their block changes.
    mutable std::unordered_map<int, LongLine> m_longLines;
    int m_blockCount = 0;
    mutable QFont m_heightFont;
    mutable std::vector<qint8> m_formatKeepsHeight; // by format index; -1 unknown
};

} // namespace TextEditor
