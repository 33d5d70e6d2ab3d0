#pragma once

#include "codeassist/assistenums.h"
#include "displaysettings.h"

#include <core/id.h>

#include <QPlainTextEdit>
#include <QSharedPointer>
#include <QTextEdit>
#include <QTextLayout>

QT_BEGIN_NAMESPACE
class QMenu;
class QMimeData;
class QToolBar;
QT_END_NAMESPACE

namespace TextEditor {

class AssistInterface;
class AutoCompleter;
class BehaviorSettings;
class CompletionSettings;
class DisplaySettings;
class ExtraEncodingSettings;
class IAssistProvider;
class ICodeStylePreferences;
class MarginSettings;
struct RefactorMarker;
class StorageSettings;
class TextDocument;
class TypingSettings;

namespace Internal {
class TextEditorFactoryPrivate;
class TextEditorWidgetPrivate;
} // namespace Internal

using TextDocumentPtr = QSharedPointer<TextDocument>;

// What a click in the margin's mark area asks for.
enum TextMarkRequestKind {
    PlainMarkRequest,
    ShiftMarkRequest
};

// A range of document positions; last 0 means up to the document's end.
struct BlockRange
{
    int first = 0;
    int last = 0;
};

// The editing surface of every text editor. Several widgets (splits,
// duplicates) may share one document, which each of them keeps alive.
class TextEditorWidget : public QPlainTextEdit
{
    Q_OBJECT
    // -1 outside block selection mode.
    Q_PROPERTY(int verticalBlockSelectionFirstColumn READ verticalBlockSelectionFirstColumn)
    Q_PROPERTY(int verticalBlockSelectionLastColumn READ verticalBlockSelectionLastColumn)

public:
    enum TextPositionOperation {
        CurrentPosition = 1,
        EndOfLinePosition = 2,
        StartOfLinePosition = 3,
        AnchorPosition = 4,
        EndOfDocPosition = 5
    };

    // A link in the text; the empty link has begin and end -1.
    struct Link
    {
        int begin = -1;
        int end = -1;
        QString fileName;
        int line = 0;
        int column = 0;
    };

    explicit TextEditorWidget(QWidget *parent = nullptr);
    ~TextEditorWidget() override;

    // Called once, right after construction.
    void setTextDocument(const TextDocumentPtr &document);
    TextDocument *textDocument() const;
    TextDocumentPtr textDocumentPtr() const;

    // Must be set before setTextDocument, which picks the code style with it.
    void setLanguageSettingsId(Core::Id settingsId);
    Core::Id languageSettingsId() const;

    const DisplaySettings &displaySettings() const;
    const MarginSettings &marginSettings() const;
    const BehaviorSettings &behaviorSettings() const;
    bool openLinksInNextSplit() const;

    // The document follows the tab settings in force of the preferences.
    void setCodeStyle(ICodeStylePreferences *preferences);

    void setReadOnly(bool b);

    void setExtraSelections(Core::Id kind, const QList<QTextEdit::ExtraSelection> &selections);
    QList<QTextEdit::ExtraSelection> extraSelections(Core::Id kind) const;
    QString extraSelectionTooltip(int pos) const;

    void setIfdefedOutBlocks(const QList<BlockRange> &blocks);

    AutoCompleter *autoCompleter() const;
    // Takes ownership.
    void setAutoCompleter(AutoCompleter *autoCompleter);
    void setParenthesesMatchingEnabled(bool b);

    QChar characterAt(int pos) const;
    QString textAt(int pos, int length) const;

    // Line 1-based, column 0-based; false outside the document.
    bool convertPosition(int pos, int *line, int *column) const;
    int position(TextPositionOperation posOp = CurrentPosition, int at = -1) const;
    void gotoLine(int line, int column = 0, bool centerLine = true);
    int columnCount() const;
    int rowCount() const;

    QByteArray saveState() const;
    bool restoreState(const QByteArray &state);

    QToolBar *toolBar() const;
    enum Side { Left = 0, Right = 1 };
    // An expanding widget takes the room of the tool bar's stretch.
    void insertExtraToolBarWidget(Side side, QWidget *widget);

    // Reloads or saves the document in an encoding the user picks.
    void selectEncoding();
    void switchUtf8Bom();
    // For editors without a language of their own: the definition file
    // highlighter, set up again when the file or the definitions change.
    void setupGenericHighlighter();
    void configureGenericHighlighter();
    QString contextHelpId() const;
    void setContextHelpId(const QString &id);

    QPoint toolTipPosition(const QTextCursor &c) const;
    QRect globalCursorRect(int pos) const;

    // What a document shows instead of a text of `size` characters.
    static QString msgTextTooLarge(quint64 size);

    Q_INVOKABLE void inSnippetMode(bool *active);
    // Inserts the parsed snippet at the cursor; its fields are then edited
    // together until snippet mode ends. A snippet that does not parse is
    // reported in a message box and inserts nothing.
    void insertCodeSnippet(const QTextCursor &cursor, const QString &snippet);
    // Copies the text of the snippet field at the cursor into its equivalents.
    virtual void encourageApply();
    void indent();
    void unindent();

    // Editing and navigation commands; each edit is one undo step.
    void gotoLineStart();
    void gotoLineStartWithSelection();
    void gotoLineEnd();
    void gotoLineEndWithSelection();
    void gotoNextLine();
    void gotoNextLineWithSelection();
    void gotoPreviousLine();
    void gotoPreviousLineWithSelection();
    void gotoPreviousCharacter();
    void gotoPreviousCharacterWithSelection();
    void gotoNextCharacter();
    void gotoNextCharacterWithSelection();
    void gotoPreviousWord();
    void gotoPreviousWordWithSelection();
    void gotoNextWord();
    void gotoNextWordWithSelection();
    void gotoPreviousWordCamelCase();
    void gotoPreviousWordCamelCaseWithSelection();
    void gotoNextWordCamelCase();
    void gotoNextWordCamelCaseWithSelection();
    void gotoBlockStart();
    void gotoBlockEnd();
    void gotoBlockStartWithSelection();
    void gotoBlockEndWithSelection();
    // True when the selection changed.
    bool selectBlockUp();
    bool selectBlockDown();
    void viewPageUp();
    void viewPageDown();
    void viewLineUp();
    void viewLineDown();
    void deleteLine();
    void deleteEndOfWord();
    void deleteEndOfWordCamelCase();
    void deleteStartOfWord();
    void deleteStartOfWordCamelCase();
    void cutLine();
    void copyLine();
    void moveLineUp();
    void moveLineDown();
    void copyLineUp();
    void copyLineDown();
    void joinLines();
    void insertLineAbove();
    void insertLineBelow();
    void cleanWhitespace();
    void uppercaseSelection();
    void lowercaseSelection();
    virtual void autoIndent();
    virtual void unCommentSelection();
    virtual void rewrapParagraph();

    static const Core::Id CodeSemanticsSelection;
    static const Core::Id CodeWarningsSelection;
    static const Core::Id CurrentLineSelection;
    static const Core::Id ParenthesesMatchingSelection;
    static const Core::Id OtherSelection;
    static const Core::Id SnippetPlaceHolderSelection;
    static const Core::Id UnusedSymbolSelection;
    static const Core::Id UndefinedSymbolSelection;
    static const Core::Id ObjCSelection;
    static const Core::Id DebuggerExceptionSelection;

    virtual void aboutToOpen(const QString &fileName, const QString &realFileName);
    virtual void openFinishedSuccessfully();
    // Starts an explicit assist request; no provider means the kind's default.
    void invokeAssist(AssistKind kind, IAssistProvider *provider = nullptr);
    // A new request over the widget's text; the caller owns it.
    virtual AssistInterface *createAssistInterface(AssistKind kind, AssistReason reason) const;
    virtual void triggerPendingUpdates();
    virtual void applyFontSettings();
    // Hooks for the editor factory, after creation and after duplication.
    virtual void finalizeInitialization();
    virtual void finalizeInitializationAfterDuplication(TextEditorWidget *source);

    // Extra area and folding
    QWidget *extraArea() const;
    // The margin's width; markWidth receives the mark area's part of it.
    virtual int computeExtraAreaWidth(int *markWidth = nullptr) const;
    virtual void paintExtraArea(QPaintEvent *e);
    virtual void handleExtraAreaLeave(QEvent *e);
    virtual void handleExtraAreaContextMenu(QContextMenuEvent *e);
    virtual void handleExtraAreaMouse(QMouseEvent *e);
    virtual QString lineNumberText(int blockNumber) const;
    virtual int lineNumberDigitCount() const;
    void setLineNumbersVisible(bool b);
    void setRevisionsVisible(bool b);
    void setRequestMarkEnabled(bool b);
    // Unfolds the regions that hide the cursor before scrolling to it.
    void ensureCursorVisible();
    void centerCursor();
    // A long line is never laid out whole, so the edit itself cannot tell
    // where a position on it is; these can.
    QTextCursor cursorForPosition(const QPoint &pos) const;
    QRect cursorRect(const QTextCursor &cursor) const;
    QRect cursorRect() const;

    // Block selection, clipboard and mouse
    // Every programmatic cursor change ends block selection mode unless kept.
    void setTextCursor(const QTextCursor &cursor, bool keepBlockSelection = false);
    bool blockSelectionActive() const;
    int verticalBlockSelectionFirstColumn() const;
    int verticalBlockSelectionLastColumn() const;
    virtual void copy();
    virtual void paste();
    virtual void cut();
    virtual void selectAll();
    // With several history entries the user picks one from a list.
    void circularPaste();
    void undo();
    void redo();
    // The plain text, HTML and block text of source; the caller owns the copy.
    static QMimeData *copyMimeData(const QMimeData *source);
    virtual QString selectionAsPlainText(const QTextCursor &cursor) const;
    void appendStandardContextMenuActions(QMenu *menu);
    // The base class offers no links; without resolveTarget only the range counts.
    virtual Link linkAt(const QTextCursor &cursor, bool resolveTarget = true,
                        bool inNextSplit = false);
    bool openLink(const Link &link, bool inNextSplit = false);
    void openLinkUnderCursor();
    void openLinkUnderCursorInNextSplit();
    // One step is ten percent; a fraction still zooms by one.
    void zoomBy(float step);
    virtual void refactorMarkerClicked(const RefactorMarker &marker);
    // Setting them repaints the lines of the old and the new markers.
    QList<RefactorMarker> refactorMarkers() const;
    void setRefactorMarkers(const QList<RefactorMarker> &markers);

public slots:
    virtual void setDisplaySettings(const TextEditor::DisplaySettings &ds);
    virtual void setMarginSettings(const TextEditor::MarginSettings &ms);
    void setBehaviorSettings(const TextEditor::BehaviorSettings &bs);
    void setTypingSettings(const TextEditor::TypingSettings &typingSettings);
    void setStorageSettings(const TextEditor::StorageSettings &storageSettings);
    void setCompletionSettings(const TextEditor::CompletionSettings &completionSettings);
    void setExtraEncodingSettings(const TextEditor::ExtraEncodingSettings &extraEncodingSettings);

    void foldCurrentBlock();
    void unfoldCurrentBlock();
    void toggleFoldAll();

signals:
    void markRequested(TextEditor::TextEditorWidget *widget, int line,
                       TextEditor::TextMarkRequestKind kind);
    void markContextMenuRequested(TextEditor::TextEditorWidget *widget, int line, QMenu *menu);
    void markTooltipRequested(TextEditor::TextEditorWidget *widget, const QPoint &globalPos,
                              int line);
    void assistFinished();
    void readOnlyChanged();
    void requestFontZoom(int zoom);
    void requestZoomReset();
    void requestBlockUpdate(const QTextBlock &);
    void tooltipOverrideRequested(TextEditor::TextEditorWidget *widget, const QPoint &globalPos,
                                  int position, bool *handled);
    void tooltipRequested(const QPoint &globalPos, int position);
    void activateEditor();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // Every cursor set through the edit, by any caller, passes here.
    void doSetTextCursor(const QTextCursor &cursor) override;

    // Painting hooks; language editors may change what a block or a
    // folded region shows.
    virtual void drawBlockText(QPainter &painter, const QTextBlock &block, QPointF offset,
                               const QVector<QTextLayout::FormatRange> &selections,
                               const QRect &clipRect) const;
    virtual bool isSelectionShownInBlock(int blockNumber) const;
    virtual bool isFoldPlaceholderShown(int blockNumber) const;
    // An invalid colour keeps the painter's pen.
    virtual QColor foldPlaceholderPenColor(int blockNumber) const;
    virtual QString foldPlaceholderText(const QTextBlock &block) const;
    virtual void paintFoldedBlockPreview(QPainter &painter, const QTextBlock &first,
                                         QPointF offset, const QRect &clip);

protected slots:
    virtual void slotCursorPositionChanged();
    virtual void slotCodeStyleSettingsChanged(const QVariant &);
    // Asked by name by the find support about matches in a block scope.
    bool inFindScope(const QTextCursor &cursor);
    bool inFindScope(int selectionStart, int selectionEnd);

private:
    Internal::TextEditorWidgetPrivate *d;
    friend class Internal::TextEditorWidgetPrivate;
    friend class Internal::TextEditorFactoryPrivate;
    friend class BaseTextEditor;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::TextMarkRequestKind)
Q_DECLARE_METATYPE(TextEditor::TextEditorWidget::Link)
