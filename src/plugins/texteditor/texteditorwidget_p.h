#pragma once

#include "behaviorsettings.h"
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
#include <QTextEdit>
#include <QTimer>
#include <QVector>

QT_BEGIN_NAMESPACE
class QAction;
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

class TextEditorOverlay;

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
    void processTooltipRequest(const QTextCursor &cursor);
    void clearExtraSelections();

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

    QWidget *m_extraArea = nullptr;

    Core::Id m_languageSettingsId;
    QPointer<ICodeStylePreferences> m_codeStylePreferences;
    DisplaySettings m_displaySettings;
    MarginSettings m_marginSettings;
    bool m_fontSettingsNeedsApply = true;
    BehaviorSettings m_behaviorSettings;

    int m_extraAreaSelectionAnchor = -1;
    int m_extraAreaMarkBlock = -1;
    int m_hoveredFoldBlockNumber = -1;

    TextEditorOverlay *m_overlay = nullptr;
    TextEditorOverlay *m_snippetOverlay = nullptr;
    TextEditorOverlay *m_searchResultOverlay = nullptr;
    RefactorOverlay *m_refactorOverlay = nullptr;
    QString m_contextHelpId;

    QBasicTimer m_foldedBlockTimer;
    int m_previewFoldBlockNumber = -1;
    int m_pendingPreviewFoldBlockNumber = -1;
    bool m_pointingHandShown = false;
    QBasicTimer m_autoScrollTimer;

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

    QHash<Core::Id, QList<QTextEdit::ExtraSelection>> m_extraSelections;

    bool m_inBlockSelectionMode = false;
    QBasicTimer m_cursorFlashTimer;
    bool m_cursorVisible = false;
    bool m_lastEditWasLineMove = false;

    QTextCursor m_findScopeStart;
    QTextCursor m_findScopeEnd;
    int m_findScopeFirstColumn = -1;
    int m_findScopeLastColumn = -1;

    QTextCursor m_selectBlockOrigin;

    struct BlockSelection {
        int positionBlock = 0;
        int positionColumn = 0;
        int anchorBlock = 0;
        int anchorColumn = 0;
    } m_blockSelection;

    struct NestingHighlight {
        QList<int> open;
        QList<int> close;
        QList<int> visualIndent;
    } m_nestingHighlight;
    QTimer m_nestingHighlightTimer;

    bool m_assistContentTyped = false;
    QList<BaseHoverHandler *> m_hoverHandlers;

    int m_cursorBlockNumber = -1;
    int m_blockCount = 0;

    QPoint m_markDragStart;
    bool m_markDragging = false;

    bool m_isMissingSyntaxDefinition = false;
    AutoCompleter *m_autoCompleter = nullptr;
    Utils::CommentMarkers m_commentDefinition;

    QFutureWatcher<Utils::FileSearchResultList> *m_searchWatcher = nullptr;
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
