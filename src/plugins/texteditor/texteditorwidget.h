#pragma once

#include "codeassist/assistenums.h"
#include "displaysettings.h"

#include <core/id.h>

#include <QPlainTextEdit>
#include <QSharedPointer>
#include <QTextEdit>

QT_BEGIN_NAMESPACE
class QToolBar;
QT_END_NAMESPACE

namespace TextEditor {

class AssistInterface;
class AutoCompleter;
class BehaviorSettings;
class CompletionSettings;
class DisplaySettings;
class ExtraEncodingSettings;
class ICodeStylePreferences;
class MarginSettings;
class StorageSettings;
class TextDocument;
class TypingSettings;

namespace Internal {
class TextEditorFactoryPrivate;
class TextEditorWidgetPrivate;
} // namespace Internal

using TextDocumentPtr = QSharedPointer<TextDocument>;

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
    QString contextHelpId() const;
    void setContextHelpId(const QString &id);

    QPoint toolTipPosition(const QTextCursor &c) const;
    QRect globalCursorRect(int pos) const;

    // What a document shows instead of a text of `size` characters.
    static QString msgTextTooLarge(quint64 size);

    Q_INVOKABLE void inSnippetMode(bool *active);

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
    // A new request over the widget's text; the caller owns it.
    virtual AssistInterface *createAssistInterface(AssistKind kind, AssistReason reason) const;
    virtual void triggerPendingUpdates();
    virtual void applyFontSettings();
    // Hooks for the editor factory, after creation and after duplication.
    virtual void finalizeInitialization();
    virtual void finalizeInitializationAfterDuplication(TextEditorWidget *source);

public slots:
    virtual void setDisplaySettings(const TextEditor::DisplaySettings &ds);
    virtual void setMarginSettings(const TextEditor::MarginSettings &ms);
    void setBehaviorSettings(const TextEditor::BehaviorSettings &bs);
    void setTypingSettings(const TextEditor::TypingSettings &typingSettings);
    void setStorageSettings(const TextEditor::StorageSettings &storageSettings);
    void setCompletionSettings(const TextEditor::CompletionSettings &completionSettings);
    void setExtraEncodingSettings(const TextEditor::ExtraEncodingSettings &extraEncodingSettings);

signals:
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

protected slots:
    virtual void slotCursorPositionChanged();
    virtual void slotCodeStyleSettingsChanged(const QVariant &);

private:
    Internal::TextEditorWidgetPrivate *d;
    friend class Internal::TextEditorWidgetPrivate;
    friend class Internal::TextEditorFactoryPrivate;
    friend class BaseTextEditor;
};

} // namespace TextEditor
