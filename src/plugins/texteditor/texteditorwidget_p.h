/*
 * Gathers the state and internal operations of a text editor widget in one object, which reaches
 * its widget through the back pointer q. Key, mouse, painting, folding and search code share these
 * members, so a mode or rectangle stored by one method steers another. On long lines the cursor is
 * moved, the view is scrolled and the cursor's rectangle is recorded; the event filter reads that
 * rectangle when the blink timer fires. A block selection is kept beside the edit's own cursor, as
 * two corners. An inline helper steps from a block to the next one that is not folded away.
 */
#pragma once

#include "behaviorsettings.h"
#include "codeassist/codeassistant.h"
#include "displaysettings.h"
#include "marginsettings.h"
#include "texteditorwidget.h"

#include <core/find/findflags.h>
#include <core/id.h>
#include <utils/filesearch.h>
#include <utils/uncommentselection.h>

#include <QBasicTimer>
#include <QFutureWatcher>
#include <QHash>
#include <QPointer>
#include <QRegExp>
#include <QSharedPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVector>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QToolBar;
QT_END_NAMESPACE

namespace Core { class HighlightScrollBar; }
namespace Utils { class LineColumnLabel; }

namespace TextEditor {

class AutoCompleter;
class BaseHoverHandler;
class ICodeStylePreferences;
class RefactorOverlay;
class TextDocument;

namespace Internal {

class TextEditorAnimator;
class ClipboardAssistProvider;
// Incomplete here, which is enough for the pointer that longLine() returns. A source that calls
// into it, say for lineHeight(), has to include longlinelayout.h itself.
class LongLineLayout;
class TextEditorOverlay;
struct TextAreaPaint;

// The block after `block` that is shown; a folded region is skipped in one
// step, as its hidden blocks have no lines of their own.
inline QTextBlock nextShownBlock(const QTextBlock &block)
{
    QTextBlock next = block.next();
    if (next.isValid() && !next.isVisible())
        next = block.document()->findBlockByLineNumber(next.firstLineNumber());
    // Invalid when `block` is the last one, and also when only hidden blocks follow, as the line
    // number then lies past the document's end. Loops must test isValid().
    return next;
}

// The tints of nested code blocks: level 0 is the outermost, count the base.
QColor nestingTint(const QColor &base, int level, int count);
QColor mixColors(const QColor &a, const QColor &b, int alpha);

// Everything a TextEditorWidget holds; the painting, input and folding code
// of the widget reads and writes these members directly.
class TextEditorWidgetPrivate : public QObject
{
    Q_OBJECT

public:
    explicit TextEditorWidgetPrivate(TextEditorWidget *parent);
    ~TextEditorWidgetPrivate() override;

    void connectDocumentSignals();
    void onDocumentContentsChange(int position, int charsRemoved, int charsAdded);
    void onDocumentAboutToReload();
    void onDocumentReloaded(bool success);
    void applyFontSettingsDelayed();
    void updateTabStops();
    // Runs what lays the document out again and notes the width it used.
    void layOut(const std::function<void()> &relayout);
    bool keepsLayoutAt(int viewWidth) const;
    void processTooltipRequest(const QTextCursor &cursor);
    void clearExtraSelections();

    // Keyboard input
    bool handleCursorMoveKey(QKeyEvent *e);
    // Long lines, which only the document layout can place positions on.
    const LongLineLayout *longLine(const QTextBlock &block) const;
    // Changes only the cursor passed in, so the caller still has to set it on the widget. It acts
    // when the current block or the next shown one is long; a wrapped ordinary block first uses up
    // its own lines. A negative remembered x is replaced by the x of the current position. The x
    // is written back after setPosition(), or a run of moves across short lines would lose its
    // column.
    bool moveVerticallyOverLongLine(QTextCursor &cursor, QTextCursor::MoveOperation operation,
                                    QTextCursor::MoveMode mode) const;
    void scrollToLongLine(const QTextBlock &block);
    // Also false when the document has some other layout class. It lets handleLongLineKey() leave
    // page keys to the edit in documents without long lines.
    bool hasLongLines() const;
    // True means the key was consumed. A page is the lines that fit less one, and at least one: a
    // height of 400 with a spacing of 16 gives 24. Each step tries moveVerticallyOverLongLine()
    // first and falls back to the cursor's own move; the loop ends early at the document's edge.
    // The steps run on a copy of the cursor, which is set once after the view has scrolled.
    bool handleLongLineKey(QKeyEvent *e);
    void undoOrRedo(bool redo);
    // False when the cursor is on an ordinary line, so the caller can use the edit's own
    // scrolling. The overshoot is rounded up to whole lines: 13 pixels below the view with lines
    // of 20 gives (13 + 19) / 20 = 1. The cursor's rectangle is in view coordinates, so it is
    // fetched again after the vertical scroll. Sideways the cursor is centred, and only if it lies
    // outside the view.
    bool ensureLongLineCursorVisible();
    // A null hit or one on an ordinary line changes nothing. With `word` set, the word around the
    // hit is selected and `mode` is ignored. `horizontalScroll` is the value to put back, so it
    // has to be read before the edit handles the press and scrolls.
    void moveToLongLineHit(const QTextCursor &hit, QTextCursor::MoveMode mode, bool word,
                           int horizontalScroll);
    // Updates both the old and the new rectangle, so a cursor that leaves a long line is erased
    // there. The rectangle spans the whole view width. An unchanged rectangle is still repainted,
    // as a blink does not move it; the early return is for a cursor that was and stays off long
    // lines.
    void repaintLongLineCursor();
    // Only watches: the event is passed on in every case, so the edit's text control still gets
    // its timer. The filter reacts to objects whose parent is the widget.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool moveToPreviousCamelCaseStop(QTextCursor &cursor, QTextCursor::MoveMode mode) const;
    bool moveToNextCamelCaseStop(QTextCursor &cursor, QTextCursor::MoveMode mode) const;
    void smartHome(bool keepAnchor);
    void smartBackspace();
    bool backspaceToPreviousIndent(QTextCursor &cursor);
    bool cursorInsideSnippet(const QTextCursor &cursor);
    void jumpToSnippetField(bool forward);
    void leaveSnippetMode();
    void clearFoldedBlockPreview();
    void removeLinkHighlight();
    void insertNewLine(QKeyEvent *e);
    bool handleHomeKey(QKeyEvent *e);
    bool handleWordDeletion(QKeyEvent *e);
    bool handleKeyCode(QKeyEvent *e);
    void handleTabKey(bool forward);
    void toggleOverwriteMode();
    void typeText(const QString &text);

    // Block selection, clipboard and mouse
    void startBlockSelection(const QTextCursor &cursor);
    void startBlockSelection(int positionBlock, int positionColumn, int anchorBlock,
                             int anchorColumn);
    void endBlockSelection(bool keepSelection);
    void setBlockSelectionPosition(int block, int column);
    void placeCursorAtColumn(QTextCursor &cursor, int column, QTextCursor::MoveMode mode);
    void deleteBlockSelectionText();
    void typeIntoBlockSelection(const QString &text);
    QString blockSelectionText() const;
    QString selectionAsHtml(const QTextCursor &cursor) const;
    // True when the key was consumed.
    bool handleBlockSelectionKey(QKeyEvent *e, bool readOnly);
    void blockAndColumnAt(const QTextCursor &cursor, const QPoint &pos, bool belowLastLine,
                          int *block, int *column) const;
    // No overlay, no markers.
    RefactorMarker refactorMarkerAt(const QPoint &pos) const;
    // False when no marker with a tool tip of its own is at the event's place.
    bool showRefactorMarkerToolTip(const QHelpEvent *event);
    // The stored id, else the first hover handler's answer for the cursor.
    QString hoverContextHelpId();
    void scheduleLinkUpdate(QMouseEvent *e, bool immediately);
    void refreshLink();
    void highlightLink(const TextEditorWidget::Link &link);

    // Painting
    void paintTextArea(QPaintEvent *e);
    void paintRightOfWrapColumn(TextAreaPaint &p);
    void paintNestingTints(QPainter &painter, const TextAreaPaint &p);
    void collectSearchResults(const TextAreaPaint &p);
    void paintDisabledBlocks(QPainter &painter, const TextAreaPaint &p);
    void paintWrapLine(QPainter &painter, const TextAreaPaint &p);
    void paintColumnFindScope(QPainter &painter, const TextAreaPaint &p);
    void paintPlainFindScope(QPainter &painter, const TextAreaPaint &p);
    void paintBlocks(QPainter &painter, TextAreaPaint &p);
    void paintBlock(QPainter &painter, TextAreaPaint &p, const QTextBlock &block,
                    const QRectF &r, QPointF offset);
    void paintBlockSelection(QPainter &painter, const TextAreaPaint &p,
                             const QTextBlock &block, const QRectF &r,
                             QVector<QTextLayout::FormatRange> *selections,
                             QRectF *blockCursorRect);
    void paintDecorations(QPainter &painter, const TextAreaPaint &p);
    void paintWhitespaceMarkers(QPainter &painter, const QTextBlock &block, QPointF offset,
                                qreal top);
    void paintFoldPlaceholder(QPainter &painter, const QTextBlock &block,
                              const QTextBlock &next, const QTextBlock &nextVisible,
                              QPointF offset, qreal top);
    void setHighlightCurrentLine(bool highlight);
    void refreshCurrentLineHighlight();
    void refreshCursorHighlights();
    void restartCursorFlash();
    void applyFindScope(const QTextCursor &start, const QTextCursor &end, int firstColumn,
                        int lastColumn);
    void onLayoutBlockUpdate(const QTextBlock &block);
    int positionAtColumn(const QString &text, int column, int *offset = nullptr) const;
    QRectF longLineColumnsRect(const QTextBlock &block, int firstColumn, int lastColumn) const;
    bool inFindScope(const QTextCursor &cursor) const;
    bool inFindScope(int start, int end) const;

    // Extra area and folding
    int foldBoxWidth() const;
    void updateViewportMargins();
    void refreshFoldingVisibility();
    void onUpdateRequest(const QRect &r, int dy);
    void updateFoldHighlight(const QPoint &pos);
    void paintFoldIndicator(QPainter &painter, const QPalette &pal, const QRect &rect,
                            bool expanded, bool active, bool hovered) const;
    void paintFoldRangeBox(QPainter &painter, const QRect &rect, bool start, bool end,
                           const QPalette &pal) const;
    void paintExtraAreaMarks(QPainter &painter, const QTextBlock &block, qreal top,
                             int lineSpacing) const;
    void handleExtraAreaPress(QMouseEvent *e, const QTextCursor &cursor, bool inMarkArea);
    void handleExtraAreaRelease(QMouseEvent *e, const QTextCursor &cursor, bool inMarkArea);
    void extendLineSelection(const QTextCursor &cursor, QMouseEvent *e);
    void autoScrollStep();
    void relayout();
    void toggleFold(const QTextBlock &block);
    void foldLeadingComment();
    void moveCursorOutOfFold(bool ensureVisible);
    void computeFoldHighlight();
    int blockIndentX(const QTextBlock &block) const;
    QRect foldRangeBox() const;
    QRectF foldPlaceholderRect(const QTextBlock &block, QPointF offset, qreal top) const;
    QTextBlock foldPlaceholderAt(const QPoint &pos, QRect *box = nullptr) const;
    void showPendingFoldedBlockPreview();

    // Search results
    void onHighlightAllRequested(const QString &text, Core::FindFlags flags);
    void highlightSearchResults(const QTextBlock &block, TextEditorOverlay *overlay);
    void setupScrollBarMarks();
    void startScrollBarSearch();
    void onScrollBarSearchResults(int beginIndex, int endIndex);
    void onScrollBarSearchFinished();
    void adjustScrollBarMarkRange();
    void updateScrollBarCurrentLineMark();
    void scheduleScrollBarMarksUpdate();
    void updateScrollBarMarks();
    // Declared ahead of its definition because the next method names it; a reference to a vector
    // of it does not need the full type.
    struct SearchResult;
    void addScrollBarSearchMarks(const QVector<SearchResult> &results);

    // Editing commands
    void moveToCamelCaseStop(bool next, QTextCursor::MoveMode mode);
    void moveToEnclosingBracket(bool opening, bool select);
    void moveLines(bool up);
    void duplicateLines(bool up);
    void selectCurrentLineIfNone();
    void transformSelectedText(const std::function<QString(const QString &)> &transform);
    void transformBlockSelectedText(const std::function<QString(const QString &)> &transform);

    // Parentheses and editor state
    void refreshParenthesisMatch();
    void repaintAnimation(int position, QPointF lastPos, QRectF rect);
    void finishAnimation();
    void recordNavigationPosition();
    void updateCursorPosition();
    void updateEncodingLabel();
    void updateDecodingErrorBar();
    void updateSyntaxInfoBar();
    void reconfigure();

    // Has no default value, so the constructor must set it before anything else runs. The long
    // line methods use it without a null check.
    TextEditorWidget *q;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_toolBarStretch = nullptr;
    Utils::LineColumnLabel *m_cursorPositionLabel = nullptr;
    Utils::LineColumnLabel *m_fileEncodingLabel = nullptr;
    QAction *m_cursorPositionLabelAction = nullptr;
    QAction *m_fileEncodingLabelAction = nullptr;

    bool m_contentsChanged = false;
    bool m_navigationSavePending = false;

    QSharedPointer<TextDocument> m_document;
    QByteArray m_stateBeforeReload;
    QByteArray m_pendingNavigationState;

    bool m_parenthesesMatchingEnabled = false;
    QTimer m_parenthesesMatchingTimer;
    // A QPointer turns null by itself when its object is deleted, so test it before each use.
    QPointer<TextEditorAnimator> m_animator;

    QWidget *m_extraArea = nullptr;

    Core::Id m_languageSettingsId;
    QPointer<ICodeStylePreferences> m_codeStylePreferences;
    DisplaySettings m_displaySettings;
    MarginSettings m_marginSettings;
    bool m_fontSettingsNeedsApply = true;
    BehaviorSettings m_behaviorSettings;

    int m_extraAreaSelectionAnchor = -1;
    int m_extraAreaMarkBlock = -1;
    // Block numbers count from 0, which leaves -1 free to mean no block.
    int m_hoveredFoldBlockNumber = -1;

    TextEditorOverlay *m_overlay = nullptr;
    TextEditorOverlay *m_snippetOverlay = nullptr;
    TextEditorOverlay *m_searchResultOverlay = nullptr;
    RefactorOverlay *m_refactorOverlay = nullptr;
    QString m_contextHelpId;

    // A QBasicTimer has no signal: its ticks arrive as a QTimerEvent at the object passed to
    // start(), to be told apart by timer id. The same holds for the auto scroll and cursor flash
    // timers.
    QBasicTimer m_foldedBlockTimer;
    int m_previewFoldBlockNumber = -1;
    int m_pendingPreviewFoldBlockNumber = -1;
    bool m_pointingHandShown = false;
    QBasicTimer m_autoScrollTimer;

    // Bit-fields cannot have default values before C++20, so unlike their neighbours these flags
    // are indeterminate until a constructor sets them, and a new flag needs its line there too.
    // Assign bools: a single bit keeps only the lowest one, so the number 2 would be stored as 0.
    uint m_marksVisible : 1;
    uint m_codeFoldingVisible : 1;
    uint m_codeFoldingSupported : 1;
    uint m_revisionsVisible : 1;
    uint m_lineNumbersVisible : 1;
    uint m_highlightCurrentLine : 1;
    uint m_requestMarkEnabled : 1;
    uint m_lineSeparatorsAllowed : 1;
    uint m_autoInsertBracketsSetting : 1;
    uint m_surroundWithBracketsSetting : 1;
    uint m_tooltipOnAltRelease : 1;

    int m_shownWrapColumn = 0;
    TextEditorWidget::Link m_currentLink;
    bool m_linkPressed = false;
    QTextCursor m_pendingLinkUpdate;
    QTextCursor m_lastLinkUpdate;

    QRegExp m_searchExpr;
    Core::FindFlags m_findFlags;
    QTimer m_delayedUpdateTimer;

    // One list per kind, so a kind can be replaced without touching the others.
    QHash<Core::Id, QList<QTextEdit::ExtraSelection>> m_extraSelections;
    int m_extraSelectionsInEdit = 0; // the edit's own list, all kinds but the overlays
    int m_layoutWidth = 0; // the view width the document's lines were last laid out for

    bool m_inBlockSelectionMode = false;
    // Set while the widget's own setter hands the cursor to the edit.
    bool m_settingTextCursor = false;
    QBasicTimer m_cursorFlashTimer;
    bool m_cursorVisible = false;
    bool m_lastEditWasLineMove = false;

    // Cursors rather than plain offsets, so both ends move along when text before them is edited.
    // They are null until a scope is set.
    QTextCursor m_findScopeStart;
    QTextCursor m_findScopeEnd;
    int m_findScopeFirstColumn = -1;
    int m_findScopeLastColumn = -1;

    QTextCursor m_selectBlockOrigin;

    // A rectangle given by two opposite corners, the position and the anchor. They are stored
    // unsorted, which keeps the direction of the selection; code that walks the rectangle should
    // use the first and last accessors, whose bounds are both inclusive for blocks.
    struct BlockSelection {
        int firstBlock() const { return qMin(positionBlock, anchorBlock); }
        int lastBlock() const { return qMax(positionBlock, anchorBlock); }
        // Columns are sorted apart from blocks, as the corners can be crossed. A position at block
        // 7, column 2 with an anchor at block 3, column 10 gives blocks 3 to 7 and columns 2 to
        // 10.
        int firstVisualColumn() const { return qMin(positionColumn, anchorColumn); }
        int lastVisualColumn() const { return qMax(positionColumn, anchorColumn); }
        // The stream selection spanning the rectangle; null without a document.
        QTextCursor cursor(const TextDocument *document) const;

        int positionBlock = 0;
        int positionColumn = 0;
        int anchorBlock = 0;
        int anchorColumn = 0;
    } m_blockSelection;
    ClipboardAssistProvider *m_clipboardAssistProvider = nullptr;

    struct NestingHighlight {
        QList<int> open;
        QList<int> close;
        QList<int> visualIndent;
    } m_nestingHighlight;
    QTimer m_nestingHighlightTimer;

    CodeAssistant m_codeAssistant;
    bool m_assistContentTyped = false;
    QList<BaseHoverHandler *> m_hoverHandlers;

    int m_cursorBlockNumber = -1;
    // Null while the cursor is off long lines, which is how eventFilter() skips ordinary blinks.
    // repaintLongLineCursor() has to run after a move for it to stay current.
    QRect m_longLineCursorRect; // repainted when the cursor on a long line blinks or leaves
    int m_blockCount = 0;

    QPoint m_markDragStart;
    bool m_markDragging = false;

    bool m_isMissingSyntaxDefinition = false;
    AutoCompleter *m_autoCompleter = nullptr;
    Utils::CommentMarkers m_commentDefinition;

    QFutureWatcher<Utils::FileSearchResultList> *m_searchWatcher = nullptr;
    // Neither member has a default, so a plain local starts out indeterminate; give both values at
    // once, as in SearchResult{12, 3}.
    struct SearchResult {
        int start;
        int length;
    };
    QVector<SearchResult> m_searchResults;
    QTimer m_scrollBarUpdateTimer;
    Core::HighlightScrollBar *m_highlightScrollBar = nullptr;
    bool m_scrollBarUpdateScheduled = false;
};

} // namespace Internal
} // namespace TextEditor
