/*
 * Runs one editor view on top of QPlainTextEdit: the widget keeps the public calls and Qt's event
 * handlers, while a private object, d, holds the state and hears the document's signals.
 * setTextDocument brings a view to life; it stores the document, builds the overlays, then hooks
 * up layout, document and settings hub, and the handlers count on that order. Settings are pulled
 * once at that point and afterwards arrive by signal, some kept in the view, others passed on to
 * the document, which several views may share. Edits reach d through contentsChange and set a flag
 * that tells the cursor slot an edit from a plain move. View state travels as a versioned byte
 * array, used across a reload and for the navigation history.
 */
#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "autocompleter.h"
#include "basehoverhandler.h"
#include "behaviorsettings.h"
#include "codeassist/assistinterface.h"
#include "completionsettings.h"
#include "convenience.h"
#include "extraencodingsettings.h"
#include "fontsettings.h"
#include "icodestylepreferences.h"
#include "indenter.h"
#include "marginsettings.h"
#include "refactoroverlay.h"
#include "storagesettings.h"
#include "syntaxhighlighter.h"
#include "textdocument.h"
#include "textdocumentlayout.h"
#include "texteditextraarea.h"
#include "texteditoroverlay.h"
#include "texteditorsettings.h"
#include "typingsettings.h"

#include <aggregation/aggregate.h>
#include <core/find/basetextfind.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <utils/linecolumnlabel.h>
#include <utils/orbassert.h>
#include <utils/tooltip.h>

#include <QApplication>
#include <QDataStream>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QToolBar>

namespace TextEditor {

// Keys of the table that setExtraSelections fills. Setting one kind replaces the selections of
// that kind alone, so features that mark text need not know of each other.
const Core::Id TextEditorWidget::CodeSemanticsSelection("TextEdit.CodeSemanticsSelection");
const Core::Id TextEditorWidget::CodeWarningsSelection("TextEdit.CodeWarningsSelection");
const Core::Id TextEditorWidget::CurrentLineSelection("TextEdit.CurrentLineSelection");
const Core::Id TextEditorWidget::ParenthesesMatchingSelection(
        "TextEdit.ParenthesesMatchingSelection");
const Core::Id TextEditorWidget::OtherSelection("TextEdit.OtherSelection");
const Core::Id TextEditorWidget::SnippetPlaceHolderSelection(
        "TextEdit.SnippetPlaceHolderSelection");
const Core::Id TextEditorWidget::UnusedSymbolSelection("TextEdit.UnusedSymbolSelection");
const Core::Id TextEditorWidget::UndefinedSymbolSelection("TextEdit.UndefinedSymbolSelection");
const Core::Id TextEditorWidget::ObjCSelection("TextEdit.ObjCSelection");
const Core::Id TextEditorWidget::DebuggerExceptionSelection("TextEdit.DebuggerExceptionSelection");

// Kinds whose selections an overlay paints instead of the plain-text edit.
static bool isOverlayKind(Core::Id kind)
{
    // A kind named here must also have its own branch in setExtraSelections: the merge there
    // leaves it out, so without a branch its selections would be stored but not shown.
    return kind == TextEditorWidget::CodeSemanticsSelection
            || kind == TextEditorWidget::SnippetPlaceHolderSelection;
}

// Room reserved in the table of selections by kind. It is a hint, not a limit: a further kind just
// makes the table grow.
static const int extraSelectionKindCount = 12;

namespace Internal {

// Builds what needs no document: completer, find support and toolbar. The document and all that
// hangs on it follow in setTextDocument, so nothing here may touch m_document.
TextEditorWidgetPrivate::TextEditorWidgetPrivate(TextEditorWidget *parent)
    : q(parent)
    , m_marksVisible(false)
    , m_codeFoldingVisible(false)
    , m_codeFoldingSupported(false)
    , m_revisionsVisible(false)
    , m_lineNumbersVisible(true)
    , m_highlightCurrentLine(true)
    , m_requestMarkEnabled(true)
    , m_lineSeparatorsAllowed(false)
    , m_autoInsertBracketsSetting(false)
    , m_surroundWithBracketsSetting(false)
    , m_tooltipOnAltRelease(false)
{
    // Owned here: freed by the destructor, or by setAutoCompleter when another takes its place.
    m_autoCompleter = new AutoCompleter;

    // Querying the widget for its find support finds the BaseTextFind.
    auto aggregate = new Aggregation::Aggregate;
    auto baseTextFind = new Core::BaseTextFind(q);
    connect(baseTextFind, &Core::BaseTextFind::highlightAllRequested,
            this, &TextEditorWidgetPrivate::onHighlightAllRequested);
    connect(baseTextFind, &Core::BaseTextFind::findScopeChanged,
            this, &TextEditorWidgetPrivate::applyFindScope);
    aggregate->add(baseTextFind);
    aggregate->add(q);

    // Added first and set to expand, the empty widget takes up the spare width and so pushes the
    // two labels to the far end of the toolbar.
    m_toolBarStretch = new QWidget;
    m_toolBarStretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar = new QToolBar;
    m_toolBar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_toolBar->addWidget(m_toolBarStretch);

    m_cursorPositionLabel = new Utils::LineColumnLabel;
    const int spacing = q->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) / 2;
    m_cursorPositionLabel->setContentsMargins(spacing, 0, spacing, 0);
    m_fileEncodingLabel = new Utils::LineColumnLabel;
    m_fileEncodingLabel->setContentsMargins(spacing, 0, spacing, 0);
    // The actions are kept because a widget inside a QToolBar is shown and hidden through its
    // action, as setDisplaySettings does for the encoding label.
    m_cursorPositionLabelAction = m_toolBar->addWidget(m_cursorPositionLabel);
    m_fileEncodingLabelAction = m_toolBar->addWidget(m_fileEncodingLabel);

    m_extraSelections.reserve(extraSelectionKindCount);

    connect(&m_codeAssistant, &CodeAssistant::finished, q, &TextEditorWidget::assistFinished);
}

// Runs from the widget's destructor, while the plain-text edit beneath is still alive and able to
// emit.
TextEditorWidgetPrivate::~TextEditorWidgetPrivate()
{
    // Cuts the widget's signals to this object first; one emitted during the deletions below would
    // otherwise reach a half-destroyed receiver.
    QObject::disconnect(q, nullptr, this, nullptr);
    if (m_searchWatcher)
        m_searchWatcher->cancel();
    // The labels and the stretch go along, since addWidget made them the toolbar's children.
    delete m_toolBar;
    delete m_autoCompleter;
}

// Ties the view to m_document, which must be set by now. The text document is installed first,
// because the later steps ask the widget for its document and would otherwise change the one it
// was created with.
void TextEditorWidgetPrivate::connectDocumentSignals()
{
    QTextDocument *doc = m_document->document();
    layOut([this, doc] { q->setDocument(doc); });
    q->setCursorWidth(2);

    // With a layout of another type the check reports it and the layout's signals stay
    // unconnected; the rest of the setup still runs.
    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    ORB_CHECK(documentLayout);
    if (documentLayout) {
        connect(documentLayout, &QAbstractTextDocumentLayout::updateBlock,
                this, &TextEditorWidgetPrivate::onLayoutBlockUpdate);
        // A signal wired to a signal: the request goes out again as the layout's own updateBlock,
        // so each view connected to that layout gets it in onLayoutBlockUpdate, not just the one
        // that asked.
        connect(q, &TextEditorWidget::requestBlockUpdate,
                documentLayout, &QAbstractTextDocumentLayout::updateBlock);
        connect(documentLayout, &TextDocumentLayout::updateExtraArea,
                this, &TextEditorWidgetPrivate::scheduleScrollBarMarksUpdate);
        connect(documentLayout, &QAbstractTextDocumentLayout::documentSizeChanged,
                this, &TextEditorWidgetPrivate::scheduleScrollBarMarksUpdate);
        connect(documentLayout, &QAbstractTextDocumentLayout::update,
                this, &TextEditorWidgetPrivate::scheduleScrollBarMarksUpdate);
    }

    connect(doc, &QTextDocument::contentsChange,
            this, &TextEditorWidgetPrivate::onDocumentContentsChange);
    TextDocument *document = m_document.data();
    connect(document, &Core::IDocument::aboutToReload,
            this, &TextEditorWidgetPrivate::onDocumentAboutToReload);
    connect(document, &Core::IDocument::reloadFinished,
            this, &TextEditorWidgetPrivate::onDocumentReloaded);
    connect(document, &TextDocument::tabSettingsChanged,
            this, &TextEditorWidgetPrivate::updateTabStops);
    connect(document, &TextDocument::fontSettingsChanged,
            this, &TextEditorWidgetPrivate::applyFontSettingsDelayed);

    // Without a hub there are no changes to hear of, yet the calls further down still work, as the
    // getters then answer the defaults. The font settings go straight to the document; the view
    // learns of them through the document's fontSettingsChanged, connected above.
    if (TextEditorSettings *settings = TextEditorSettings::instance()) {
        connect(settings, &TextEditorSettings::fontSettingsChanged,
                document, &TextDocument::setFontSettings);
        connect(settings, &TextEditorSettings::typingSettingsChanged,
                q, &TextEditorWidget::setTypingSettings);
        connect(settings, &TextEditorSettings::storageSettingsChanged,
                q, &TextEditorWidget::setStorageSettings);
        connect(settings, &TextEditorSettings::behaviorSettingsChanged,
                q, &TextEditorWidget::setBehaviorSettings);
        connect(settings, &TextEditorSettings::marginSettingsChanged,
                q, &TextEditorWidget::setMarginSettings);
        connect(settings, &TextEditorSettings::displaySettingsChanged,
                q, &TextEditorWidget::setDisplaySettings);
        connect(settings, &TextEditorSettings::completionSettingsChanged,
                q, &TextEditorWidget::setCompletionSettings);
        connect(settings, &TextEditorSettings::extraEncodingSettingsChanged,
                q, &TextEditorWidget::setExtraEncodingSettings);
        connect(q, &TextEditorWidget::requestFontZoom,
                settings, &TextEditorSettings::fontZoomRequested);
        connect(q, &TextEditorWidget::requestZoomReset,
                settings, &TextEditorSettings::zoomResetRequested);
    }

    // The signals tell of later changes only, so the present values are fetched once here.
    document->setFontSettings(TextEditorSettings::fontSettings());
    // The global tab settings are a base to start from; setCodeStyle at the end replaces them with
    // those of the language's style when there is one.
    if (ICodeStylePreferences *globalCodeStyle = TextEditorSettings::codeStyle())
        document->setTabSettings(globalCodeStyle->currentTabSettings());
    document->setTypingSettings(TextEditorSettings::typingSettings());
    document->setStorageSettings(TextEditorSettings::storageSettings());
    m_behaviorSettings = TextEditorSettings::behaviorSettings();
    q->setMarginSettings(TextEditorSettings::marginSettings());
    q->setDisplaySettings(TextEditorSettings::displaySettings());
    q->setCompletionSettings(TextEditorSettings::completionSettings());
    document->setExtraEncodingSettings(TextEditorSettings::extraEncodingSettings());
    // Uses the language id as it stands now, so setLanguageSettingsId has to come before
    // setTextDocument for the language's own style to be picked.
    q->setCodeStyle(TextEditorSettings::codeStyle(m_languageSettingsId));
}

// Follows an edit from whichever view made it: keeps text marks on their lines, holds the visible
// text still and puts off the scroll bar search until typing pauses.
void TextEditorWidgetPrivate::onDocumentContentsChange(int position, int charsRemoved,
                                                       int charsAdded)
{
    finishAnimation();
    // Read by slotCursorPositionChanged, which takes a cursor change with this flag set for the
    // result of an edit; event() and viewportEvent() clear it again.
    m_contentsChanged = true;
    QTextDocument *doc = q->document();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    // Without marks the walk over every block finds nothing to renumber.
    if (documentLayout && !m_document->marks().isEmpty()) {
        const QTextBlock posBlock = doc->findBlock(position);
        // Once text was removed, the document no longer tells whether line breaks went with it, so
        // the marks are renumbered in any case. For pure insertions the blocks at both ends
        // decide: a letter typed in block 7 starts and ends in block 7 and refreshes that block
        // alone, while a line break there ends in block 8, so all marks are renumbered and both
        // blocks refreshed.
        if (charsRemoved != 0) {
            documentLayout->updateMarksLineNumber();
            documentLayout->updateMarksBlock(posBlock);
        } else {
            const QTextBlock nextBlock = doc->findBlock(position + charsAdded);
            if (posBlock != nextBlock) {
                documentLayout->updateMarksLineNumber();
                documentLayout->updateMarksBlock(posBlock);
                documentLayout->updateMarksBlock(nextBlock);
            } else {
                documentLayout->updateMarksBlock(posBlock);
            }
        }
    }

    // The count is tested first because with nothing added the index would name the character
    // before the change. A pure deletion therefore leaves the flag as it was.
    if (charsAdded > 0 && doc->characterAt(position + charsAdded - 1).isPrint())
        m_assistContentTyped = true;

    // Lines that another editor of the document inserted or removed above
    // the visible part must not scroll this one's text away.
    const int newBlockCount = doc->blockCount();
    // A view with focus is left alone, as it follows its own cursor. Example: it showed block 40
    // at the top of 100 blocks, and another view inserts three lines at block 10. The count is now
    // 103, so the scroll bar moves on by 103 - 100 = 3 and the same text stays on top. A removal
    // gives a negative difference and scrolls back.
    if (!q->hasFocus() && newBlockCount != m_blockCount) {
        const QTextBlock block = doc->findBlock(position);
        if (block.isValid() && q->firstVisibleBlock().blockNumber() > block.blockNumber()) {
            QScrollBar *scrollBar = q->verticalScrollBar();
            scrollBar->setValue(scrollBar->value() + newBlockCount - m_blockCount);
        }
    }
    // Updated on each change, with or without focus, so that the next difference covers just that
    // one change.
    m_blockCount = newBlockCount;
    // Starting a running timer again restarts it: the search begins half a second after the last
    // change, not once per keystroke.
    m_scrollBarUpdateTimer.start(500);
}

// Empties both the table and the plain-text edit's list. The qualified call goes past the method
// of the same name that works by kind and would need a kind to clear.
void TextEditorWidgetPrivate::clearExtraSelections()
{
    m_extraSelections.clear();
    m_extraSelections.reserve(extraSelectionKindCount);
    q->QPlainTextEdit::setExtraSelections({});
}

// The state has to be saved while the old text is still there, since it holds line, column and
// folded blocks. Selections and search results go because their positions belong to text about to
// be replaced.
void TextEditorWidgetPrivate::onDocumentAboutToReload()
{
    m_stateBeforeReload = q->saveState();
    clearExtraSelections();
    m_overlay->clear();
    m_snippetOverlay->clear();
    m_searchResultOverlay->clear();
    m_searchResults.clear();
}

// After a failed reload nothing is restored and the error bar is left as it was. On success the
// state saved in onDocumentAboutToReload brings back folds, cursor and scroll position.
void TextEditorWidgetPrivate::onDocumentReloaded(bool success)
{
    if (!success)
        return;
    q->restoreState(m_stateBeforeReload);
    updateDecodingErrorBar();
}

// Marks the font as outdated and applies it at once only in a visible view. A hidden one catches
// up in showEvent, so several changes made meanwhile cost one update.
void TextEditorWidgetPrivate::applyFontSettingsDelayed()
{
    m_fontSettingsNeedsApply = true;
    if (q->isVisible())
        q->triggerPendingUpdates();
}

// Runs relayout, which must do its work before it returns. A hidden view with a viewport of 640 by
// 480 is made 1 by 480 for the call, m_layoutWidth becomes 1, and the old geometry is put back. In
// a visible view the width does not change, and m_layoutWidth records the real one.
void TextEditorWidgetPrivate::layOut(const std::function<void()> &relayout)
{
    // A view not shown yet has its document laid out for a width below any
    // line's, so that the width it is shown at keeps the lines' layouts
    // (resizeEvent) and no line seems to shrink from that width.
    QWidget *viewport = q->viewport();
    const QRect viewportGeometry = viewport->geometry();
    const int narrowWidth = 1;
    if (!q->isVisible() && viewportGeometry.width() > narrowWidth)
        viewport->resize(narrowWidth, viewportGeometry.height());
    relayout();
    // Has to be read before the geometry is restored, as it tells the width the blocks were really
    // laid out for.
    m_layoutWidth = viewport->width();
    viewport->setGeometry(viewportGeometry);
}

// Qt wants the tab stop in pixels: with a space 7.5 wide and a tab size of 8 the distance is 60.
// It is measured in the widget's present font, so callers that change the font must do that first.
void TextEditorWidgetPrivate::updateTabStops()
{
    QTextDocument *doc = q->document();
    QTextOption option = doc->defaultTextOption();
    const qreal distance = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '))
            * m_document->tabSettings().tabSize;
    // Setting an option has every block laid out anew.
    if (qFuzzyCompare(option.tabStopDistance(), distance))
        return;
    option.setTabStopDistance(distance);
    doc->setDefaultTextOption(option);
}

// Offers the request in a fixed order: first to whoever overrides tool tips, then, if there are no
// hover handlers, to listeners of tooltipRequested, otherwise to the first handler.
void TextEditorWidgetPrivate::processTooltipRequest(const QTextCursor &cursor)
{
    const QPoint toolTipPoint = q->toolTipPosition(cursor);
    bool handled = false;
    // The flag is a local variable handed out by address, so a receiver has to be connected
    // directly and answer before the emit returns.
    emit q->tooltipOverrideRequested(q, toolTipPoint, cursor.position(), &handled);
    if (handled)
        return;
    if (m_hoverHandlers.isEmpty()) {
        emit q->tooltipRequested(toolTipPoint, cursor.position());
        return;
    }
    m_hoverHandlers.first()->showToolTip(q, toolTipPoint, cursor.position());
}

} // namespace Internal

using namespace Internal;

TextEditorWidget::TextEditorWidget(QWidget *parent)
    : QPlainTextEdit(parent)
    , d(new TextEditorWidgetPrivate(this))
{
    // Lets the type travel by name as a signal argument, as queued connections require.
    qRegisterMetaType<TextMarkRequestKind>("TextEditor::TextMarkRequestKind");
    d->m_extraArea = new TextEditExtraArea(this);
    d->m_extraArea->setMouseTracking(true);
    // Its timers make the cursor blink, which a long line repaints itself.
    for (QObject *child : children()) {
        if (child->inherits("QWidgetTextControl"))
            child->installEventFilter(d);
    }
}

TextEditorWidget::~TextEditorWidget()
{
    // Setting the document below can move the cursor; with the widget's connections to itself cut,
    // slotCursorPositionChanged does not run during the teardown.
    disconnect(this, nullptr, this, nullptr);
    // The document may go with d; the plain-text edit must not be left showing it.
    if (d->m_document)
        setDocument(nullptr);
    delete d;
    d = nullptr;
}

// Puts a document into the view. Meant to be called once per widget: it makes new overlays and
// connections and takes none away. A null document is refused before anything is touched.
void TextEditorWidget::setTextDocument(const TextDocumentPtr &document)
{
    ORB_ASSERT(document, return);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLayoutDirection(Qt::LeftToRight);
    viewport()->setMouseTracking(true);

    // Created before the document is connected, because onDocumentAboutToReload and
    // setExtraSelections use the overlays without a check.
    d->m_overlay = new TextEditorOverlay(this);
    d->m_snippetOverlay = new TextEditorOverlay(this);
    d->m_searchResultOverlay = new TextEditorOverlay(this);
    d->m_refactorOverlay = new RefactorOverlay(this);

    d->m_document = document;
    d->connectDocumentSignals();
    // A view made for a file about to be read gets the editor's font and tab
    // stops at once: lines laid out before it is shown would be measured in
    // another font, and the widest of them shrinking on the change has every
    // block asked for its width, which gives each a layout.
    if (document->document()->isEmpty()) {
        setFont(document->fontSettings().toTextCharFormat(C_TEXT).font());
        d->updateTabStops();
    }
    // The starting point for onDocumentContentsChange, which compares later block counts with it.
    d->m_blockCount = document->document()->blockCount();

    // Block numbers start at 0, so -1 stands for none.
    d->m_extraAreaSelectionAnchor = -1;
    d->m_extraAreaMarkBlock = -1;
    d->m_hoveredFoldBlockNumber = -1;
    d->m_previewFoldBlockNumber = -1;
    d->m_pendingPreviewFoldBlockNumber = -1;

    connect(this, &QPlainTextEdit::cursorPositionChanged,
            this, &TextEditorWidget::slotCursorPositionChanged);
    // slotCursorPositionChanged refreshes the cursor highlights.
    connect(this, &QPlainTextEdit::cursorPositionChanged,
            d, &TextEditorWidgetPrivate::updateCursorPosition);
    // Also for selections the plain-text edit makes itself, past setTextCursor;
    // the click on a link, which moves the cursor, keeps the link to follow.
    connect(this, &QPlainTextEdit::selectionChanged, d, [this] {
        // The origin of a block selection means nothing once the selection is gone; kept, it could
        // be taken as the start of the next one.
        if (!textCursor().hasSelection())
            d->m_selectBlockOrigin = QTextCursor();
        if (!d->m_linkPressed)
            d->removeLinkHighlight();
    });

    // Single shot, like the other timers here: each start leads to at most one run, and starting
    // again before it fires moves that run back.
    d->m_parenthesesMatchingTimer.setSingleShot(true);
    connect(&d->m_parenthesesMatchingTimer, &QTimer::timeout,
            d, &TextEditorWidgetPrivate::refreshParenthesisMatch);
    d->m_nestingHighlightTimer.setSingleShot(true);
    connect(&d->m_nestingHighlightTimer, &QTimer::timeout,
            d, &TextEditorWidgetPrivate::computeFoldHighlight);
    connect(this, &QPlainTextEdit::blockCountChanged,
            d, &TextEditorWidgetPrivate::updateViewportMargins);
    connect(this, &QPlainTextEdit::modificationChanged,
            d->m_extraArea, QOverload<>::of(&QWidget::update));
    connect(this, &QPlainTextEdit::updateRequest, d, &TextEditorWidgetPrivate::onUpdateRequest);
    d->m_scrollBarUpdateTimer.setSingleShot(true);
    connect(&d->m_scrollBarUpdateTimer, &QTimer::timeout,
            d, &TextEditorWidgetPrivate::startScrollBarSearch);

    d->refreshCursorHighlights();
    setFrameStyle(QFrame::NoFrame);

    d->m_delayedUpdateTimer.setSingleShot(true);
    connect(&d->m_delayedUpdateTimer, &QTimer::timeout,
            viewport(), QOverload<>::of(&QWidget::update));

    d->m_lastEditWasLineMove = false;
    d->updateDecodingErrorBar();

    connect(document.data(), &TextDocument::aboutToOpen, this, &TextEditorWidget::aboutToOpen);
    connect(document.data(), &TextDocument::openFinishedSuccessfully,
            this, &TextEditorWidget::openFinishedSuccessfully);
    connect(d->m_fileEncodingLabel, &Utils::LineColumnLabel::clicked,
            this, &TextEditorWidget::selectEncoding);
    // Connected to the QTextDocument itself, so the label follows the modified state whichever
    // view made the change.
    connect(document->document(), &QTextDocument::modificationChanged,
            d, &TextEditorWidgetPrivate::updateEncodingLabel);
    d->updateEncodingLabel();
    d->updateCursorPosition();
}

TextDocument *TextEditorWidget::textDocument() const
{
    return d->m_document.data();
}

TextDocumentPtr TextEditorWidget::textDocumentPtr() const
{
    return d->m_document;
}

// Stores the id and nothing more. A style already chosen is not looked up again; setCodeStyle has
// to be called for that.
void TextEditorWidget::setLanguageSettingsId(Core::Id settingsId)
{
    d->m_languageSettingsId = settingsId;
}

Core::Id TextEditorWidget::languageSettingsId() const
{
    return d->m_languageSettingsId;
}

const DisplaySettings &TextEditorWidget::displaySettings() const
{
    return d->m_displaySettings;
}

const MarginSettings &TextEditorWidget::marginSettings() const
{
    return d->m_marginSettings;
}

const BehaviorSettings &TextEditorWidget::behaviorSettings() const
{
    return d->m_behaviorSettings;
}

bool TextEditorWidget::openLinksInNextSplit() const
{
    return d->m_displaySettings.m_openLinksInNextSplit;
}

// Moves the view and its document from the old style to the new one. Null is allowed: the indenter
// is told, the old style is disconnected, and tab settings stay as they are.
void TextEditorWidget::setCodeStyle(ICodeStylePreferences *preferences)
{
    TextDocument *document = d->m_document.data();
    if (document)
        document->indenter()->setCodeStylePreferences(preferences);
    // Without this the old style would go on changing the document's tab settings after it was
    // replaced.
    if (d->m_codeStylePreferences) {
        if (document) {
            disconnect(d->m_codeStylePreferences, &ICodeStylePreferences::currentTabSettingsChanged,
                       document, &TextDocument::setTabSettings);
        }
        disconnect(d->m_codeStylePreferences, &ICodeStylePreferences::currentValueChanged,
                   this, &TextEditorWidget::slotCodeStyleSettingsChanged);
    }
    d->m_codeStylePreferences = preferences;
    if (!preferences)
        return;
    if (document) {
        connect(preferences, &ICodeStylePreferences::currentTabSettingsChanged,
                document, &TextDocument::setTabSettings);
    }
    connect(preferences, &ICodeStylePreferences::currentValueChanged,
            this, &TextEditorWidget::slotCodeStyleSettingsChanged);
    // The connections above bring later changes only, so the current values are handed on once by
    // hand.
    if (document)
        document->setTabSettings(preferences->currentTabSettings());
    slotCodeStyleSettingsChanged(preferences->currentValue());
}

void TextEditorWidget::setReadOnly(bool b)
{
    QPlainTextEdit::setReadOnly(b);
    emit readOnlyChanged();
    // The plain-text edit's read-only mode resets the interaction flags; adding keyboard selection
    // lets the user still move through the text and select it with the keys.
    if (b)
        setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

// Replaces the selections of one kind. Two kinds go to their overlays and return early; the rest
// are merged into the one list that the plain-text edit can hold.
void TextEditorWidget::setExtraSelections(Core::Id kind,
                                          const QList<QTextEdit::ExtraSelection> &selections)
{
    // Nothing before and nothing now: leaves without rebuilding the merged list, which costs time
    // even when it comes out the same.
    if (selections.isEmpty() && d->m_extraSelections.value(kind).isEmpty())
        return;
    d->m_extraSelections[kind] = selections;

    if (kind == CodeSemanticsSelection) {
        d->m_overlay->clear();
        for (const QTextEdit::ExtraSelection &selection : selections) {
            const QColor color = selection.format.background().color();
            d->m_overlay->addOverlaySelection(selection.cursor, color, color,
                                              TextEditorOverlay::FixedLength);
        }
        d->m_overlay->setVisible(!d->m_overlay->isEmpty());
        return;
    }
    if (kind == SnippetPlaceHolderSelection) {
        // Has to run before clear(), which drops the selections it works on.
        d->m_snippetOverlay->applyNameManglers();
        d->m_snippetOverlay->clear();
        for (const QTextEdit::ExtraSelection &selection : selections) {
            const QColor color = selection.format.background().color();
            d->m_snippetOverlay->addOverlaySelection(selection.cursor, color, color,
                                                     TextEditorOverlay::ExpandAtStart);
        }
        d->m_snippetOverlay->groupEquivalentSelections();
        d->m_snippetOverlay->setVisible(!d->m_snippetOverlay->isEmpty());
        return;
    }

    // The base replaces its whole list on each call, so the other kinds must be passed again or
    // they would vanish.
    QList<QTextEdit::ExtraSelection> all;
    for (auto it = d->m_extraSelections.cbegin(); it != d->m_extraSelections.cend(); ++it) {
        if (!isOverlayKind(it.key()))
            all += it.value();
    }
    // The base finds the rectangle of each new and each dropped selection
    // to repaint it, walking the blocks from the top of the view to it, and
    // lays out the block; for the thousands of diagnostics of a big file one
    // repaint of the view is far cheaper.
    const bool many = all.size() + d->m_extraSelectionsInEdit > 100;
    {
        using Scope = TextDocumentLayout::NoLayoutScope;
        // Holds layouts back just for the base's call; the braces end it before the view is
        // repainted.
        const Scope noLayout(document(), many ? Scope::EveryBlock : Scope::BlocksNotLaidOut);
        QPlainTextEdit::setExtraSelections(all);
    }
    // With layout held back for all blocks, the base cannot be relied on for the right rectangles,
    // so the whole view is repainted.
    if (many)
        viewport()->update();
    d->m_extraSelectionsInEdit = all.size();
}

QList<QTextEdit::ExtraSelection> TextEditorWidget::extraSelections(Core::Id kind) const
{
    return d->m_extraSelections.value(kind);
}

// Both ends count as inside, so the position just behind the last character still finds the tip.
// Selections without a tip are passed over, and an empty string means there was none. The overlay
// kinds are searched too, as the table holds them as well.
QString TextEditorWidget::extraSelectionTooltip(int pos) const
{
    for (const QList<QTextEdit::ExtraSelection> &selections : qAsConst(d->m_extraSelections)) {
        for (const QTextEdit::ExtraSelection &selection : selections) {
            if (selection.cursor.selectionStart() <= pos
                    && selection.cursor.selectionEnd() >= pos
                    && !selection.format.toolTip().isEmpty()) {
                return selection.format.toolTip();
            }
        }
    }
    return QString();
}

// Marks the blocks lying wholly inside a range and unmarks the others in one walk, so the ranges
// must come in ascending order. Example with lines of 10 characters, separator included, and the
// range 10 to 29: the blocks at 10 and 20 are marked, and the second holds position 29, so the
// walk moves to the next range there. A last of 0 means up to the document's end.
void TextEditorWidget::setIfdefedOutBlocks(const QList<BlockRange> &blocks)
{
    QTextDocument *doc = document();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    ORB_ASSERT(documentLayout, return);
    if (doc->isEmpty())
        return;

    bool needUpdate = false;
    QTextBlock block = doc->firstBlock();
    int rangeNumber = 0;
    // The change in brace depth that the blocks so far have caused. It is applied to each
    // following block until it is back to 0, because text switched off no longer opens or closes
    // anything.
    int braceDepthDelta = 0;
    // Counted along: asking each of a big file's blocks for its position
    // costs a search of the document's block tree.
    int position = 0;
    // The blocks no range holds need a look only when some were marked
    // before, or to carry a change of brace depth on.
    const bool markedBefore = documentLayout->hasIfdefedOutBlocks;
    bool marked = false;
    while (block.isValid()) {
        bool cleared = false;
        bool set = false;
        const int length = block.length();
        if (rangeNumber < blocks.size()) {
            const BlockRange &range = blocks.at(rangeNumber);
            const int lastPosition = position + length - 1;
            // Nothing to clear or carry on up to the range: on to its block.
            if (!markedBefore && braceDepthDelta == 0 && lastPosition < range.first
                    && (range.last == 0 || range.last >= range.first)) {
                block = doc->findBlock(range.first);
                position = block.position();
                continue;
            }
            // A block just partly covered is not marked. Its length includes the separator, hence
            // the 1 taken off for the last position.
            if (position >= range.first && (lastPosition <= range.last || range.last == 0)) {
                set = TextDocumentLayout::setIfdefedOut(block);
                marked = true;
            } else if (markedBefore) {
                cleared = TextDocumentLayout::clearIfdefedOut(block);
            }
            // A range that runs to the end (last 0) is not ended by the
            // first block, which holds position 0.
            if (range.last != 0 && position <= range.last && range.last < position + length)
                ++rangeNumber;
        } else if (markedBefore) {
            cleared = TextDocumentLayout::clearIfdefedOut(block);
        } else if (braceDepthDelta == 0) {
            // No ranges left, no old marks to clear and no depth to carry: the remaining blocks
            // cannot change.
            break;
        }

        // Looks only at blocks whose mark really changed. If a newly marked block opened one
        // brace, the depth handed on falls by 1; when it is unmarked later, the same 1 is added
        // back.
        if (cleared || set) {
            needUpdate = true;
            const int delta = TextDocumentLayout::braceDepthDelta(block);
            if (cleared)
                braceDepthDelta += delta;
            else
                braceDepthDelta -= delta;
        }

        if (braceDepthDelta) {
            TextDocumentLayout::changeBraceDepth(block, braceDepthDelta);
            TextDocumentLayout::changeFoldingIndent(block, braceDepthDelta);
        }
        position += length;
        block = block.next();
    }
    // Lets the next call skip the unmarked stretches when this one left no marks behind.
    documentLayout->hasIfdefedOutBlocks = marked;

    if (needUpdate)
        documentLayout->requestUpdate();
}

AutoCompleter *TextEditorWidget::autoCompleter() const
{
    return d->m_autoCompleter;
}

// Takes ownership and deletes the old completer. Handing in the current one must change nothing,
// or it would be deleted and then kept.
void TextEditorWidget::setAutoCompleter(AutoCompleter *autoCompleter)
{
    if (autoCompleter == d->m_autoCompleter)
        return;
    delete d->m_autoCompleter;
    d->m_autoCompleter = autoCompleter;
}

void TextEditorWidget::setParenthesesMatchingEnabled(bool b)
{
    d->m_parenthesesMatchingEnabled = b;
}

QChar TextEditorWidget::characterAt(int pos) const
{
    return d->m_document->characterAt(pos);
}

QString TextEditorWidget::textAt(int pos, int length) const
{
    return d->m_document->textAt(pos, length);
}

bool TextEditorWidget::convertPosition(int pos, int *line, int *column) const
{
    return Convenience::convertPosition(document(), pos, line, column);
}

// Works on a copy of the cursor, so the view's own does not move. An at of -1 means the present
// position. With any other value setPosition also moves the anchor, so the copy has no selection
// and AnchorPosition answers -1.
int TextEditorWidget::position(TextPositionOperation posOp, int at) const
{
    QTextCursor tc = textCursor();
    if (at != -1)
        tc.setPosition(at);

    switch (posOp) {
    case CurrentPosition:
        return tc.position();
    case EndOfLinePosition:
        tc.movePosition(QTextCursor::EndOfLine);
        return tc.position();
    case StartOfLinePosition:
        tc.movePosition(QTextCursor::StartOfLine);
        return tc.position();
    case AnchorPosition:
        return tc.hasSelection() ? tc.anchor() : -1;
    case EndOfDocPosition:
        tc.movePosition(QTextCursor::End);
        return tc.position();
    }
    return -1;
}

void TextEditorWidget::gotoLine(int line, int column, bool centerLine)
{
    // Otherwise the cursor change below could make slotCursorPositionChanged put the pending state
    // into the history in the midst of the jump.
    d->m_navigationSavePending = false;
    const int blockNumber = qMin(line, document()->blockCount()) - 1;
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid()) {
        d->recordNavigationPosition();
        return;
    }
    QTextCursor cursor(block);
    // A column of 0 or less goes to the first character that is not a space: in a line indented by
    // four spaces that is position 4 of the block.
    if (column <= 0) {
        const QString text = block.text();
        int i = 0;
        while (i < text.size() && text.at(i).category() == QChar::Separator_Space)
            ++i;
        cursor.setPosition(block.position() + i);
    } else {
        // Moves in cursor steps, not UTF-16 units, and runs on into the next line when the column
        // is too large; restoreState converts its column beforehand.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    }
    setTextCursor(cursor);
    if (centerLine)
        centerCursor();
    else
        ensureCursorVisible();
    d->recordNavigationPosition();
}

// Counts full columns and drops a partly visible one: a viewport 725 wide with an x of 7.25 gives
// 100. Exact for fonts of fixed width, an estimate for others.
int TextEditorWidget::columnCount() const
{
    const QFontMetricsF fm(font());
    return int(viewport()->rect().width() / fm.horizontalAdvance(QLatin1Char('x')));
}

int TextEditorWidget::rowCount() const
{
    const QFontMetricsF fm(font());
    return int(viewport()->rect().height() / fm.lineSpacing());
}

// Written first in each saved state. Whoever adds a field has to raise it and let restoreState
// test for it, as older states lack the field.
static const int editorStateVersion = 1;

// The order of the fields is the format: restoreState reads them back one after the other with the
// same types.
QByteArray TextEditorWidget::saveState() const
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << editorStateVersion;
    stream << verticalScrollBar()->value();
    stream << horizontalScrollBar()->value();
    int line = 0;
    int column = 0;
    convertPosition(textCursor().position(), &line, &column);
    stream << line;
    stream << column;

    // Every keystroke saves a state for the navigation history: the layout
    // knows its folded blocks without a walk over a long document.
    QList<int> foldedBlocks;
    if (auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout())) {
        foldedBlocks = documentLayout->foldedBlockNumbers();
    } else {
        // For a layout of another type, which keeps no such list.
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            if (TextDocumentLayout::isFolded(block))
                foldedBlocks += block.blockNumber();
        }
    }
    // QDataStream writes the list as its count followed by the numbers, which is why restoreState
    // can read them singly.
    stream << foldedBlocks;
    return state;
}

// The saved column counts UTF-16 units; gotoLine moves by cursor steps, one
// for a surrogate pair or a letter with its combining marks.
static int cursorStepsTo(const QTextBlock &block, int column)
{
    // The line does not exist, so there is no text to measure; gotoLine will clamp the line number
    // by itself.
    if (!block.isValid())
        return column;
    const QString text = block.text();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int steps = 0;
    int position = 0;
    while (position < column && position < text.size()) {
        const int next = graphemes.toNextBoundary();
        if (next < 0 || next > column)
            break;
        position = next;
        ++steps;
    }
    // Past the line's end, a stale state goes on into the next lines.
    return steps + qMax(0, column - text.size());
}

// Brings back folds first, then the cursor, then the scroll position, since folding changes what a
// scroll value means. False tells that the state was empty and nothing was restored.
bool TextEditorWidget::restoreState(const QByteArray &state)
{
    if (state.isEmpty()) {
        if (d->m_displaySettings.m_autoFoldFirstComment)
            d->foldLeadingComment();
        return false;
    }
    int version = 0;
    int vval = 0;
    int hval = 0;
    int line = 0;
    int column = 0;
    QDataStream stream(state);
    stream >> version >> vval >> hval >> line >> column;

    if (version >= 1) {
        // The count is not trusted: a corrupt one must not reserve memory,
        // so the numbers are read one by one up to the data's end.
        quint32 count = 0;
        stream >> count;
        bool layoutChanged = false;
        const int blockCount = document()->blockCount();
        for (quint32 i = 0; i < count && !stream.atEnd(); ++i) {
            qint32 blockNumber = -1;
            stream >> blockNumber;
            // Data that ends inside a number leaves the stream in an error state; the value read
            // then must not be used.
            if (stream.status() != QDataStream::Ok)
                break;
            // The text may have become shorter since the state was saved, so numbers without a
            // block are skipped and the others still fold.
            if (blockNumber < 0 || blockNumber >= blockCount)
                continue;
            TextDocumentLayout::doFoldOrUnfold(document()->findBlockByNumber(blockNumber), false);
            layoutChanged = true;
        }
        if (layoutChanged) {
            auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
            ORB_ASSERT(documentLayout, return false);
            documentLayout->requestUpdate();
            // Folding changes the document's height; announcing it here lets the scroll bars learn
            // their new range before values are set below.
            emit documentLayout->documentSizeChanged(documentLayout->documentSize());
        }
    } else if (d->m_displaySettings.m_autoFoldFirstComment) {
        d->foldLeadingComment();
    }

    d->m_navigationSavePending = false;
    gotoLine(line, cursorStepsTo(document()->findBlockByNumber(line - 1), column), true);
    // The stored scroll position wins over the centring.
    verticalScrollBar()->setValue(vval);
    horizontalScrollBar()->setValue(hval);
    // gotoLine has recorded a position already, but before the scroll bars were set; this records
    // the one the user really sees.
    d->recordNavigationPosition();
    return true;
}

QToolBar *TextEditorWidget::toolBar() const
{
    return d->m_toolBar;
}

QString TextEditorWidget::contextHelpId() const
{
    return d->m_contextHelpId;
}

void TextEditorWidget::setContextHelpId(const QString &id)
{
    d->m_contextHelpId = id;
}

QPoint TextEditorWidget::toolTipPosition(const QTextCursor &c) const
{
    // The cursor's rectangle is in the viewport's coordinates.
    const QPoint cursorPos = viewport()->mapToGlobal(cursorRect(c).bottomRight() + QPoint(1, 1));
    const int extraAreaWidth = d->m_extraArea ? d->m_extraArea->width() : 0;
    return cursorPos + QPoint(extraAreaWidth, -24);
}

// A negative pos means the view's present cursor. Only the corner is converted to screen
// coordinates; the size stays that of the cursor.
QRect TextEditorWidget::globalCursorRect(int pos) const
{
    QTextCursor cursor = textCursor();
    if (pos >= 0)
        cursor.setPosition(pos);
    QRect rect = cursorRect(cursor);
    rect.moveTo(viewport()->mapToGlobal(rect.topLeft()));
    return rect;
}

QString TextEditorWidget::msgTextTooLarge(quint64 size)
{
    // Shifting by 20 divides by 1024 * 1024 and drops the rest: 5767168 bytes, which is 5.5 times
    // that, show as 5.
    return tr("The text is too large to be displayed (%1 MB).").arg(size >> 20);
}

void TextEditorWidget::aboutToOpen(const QString &fileName, const QString &realFileName)
{
    Q_UNUSED(fileName)
    Q_UNUSED(realFileName)
}

// The encoding and any decoding errors are known once the file was read, so label and error bar
// are brought up to date here.
void TextEditorWidget::openFinishedSuccessfully()
{
    moveCursor(QTextCursor::Start);
    d->updateEncodingLabel();
    d->updateDecodingErrorBar();
}

AssistInterface *TextEditorWidget::createAssistInterface(AssistKind kind,
                                                         AssistReason reason) const
{
    Q_UNUSED(kind)
    return new AssistInterface(document(), position(), d->m_document->filePath().toString(),
                               reason);
}

// Does the work put off while the view was hidden. The font is applied just when marked as
// outdated; the document is asked each time.
void TextEditorWidget::triggerPendingUpdates()
{
    if (d->m_fontSettingsNeedsApply)
        applyFontSettings();
    if (d->m_document)
        d->m_document->triggerPendingUpdates();
}

// Turns the colour scheme into the widget's palette and font. It also answers a change of the
// application's palette, so it must be able to run at any time, even before a document is set.
void TextEditorWidget::applyFontSettings()
{
    // Cleared before the test for a document, so a view without one does not keep asking.
    d->m_fontSettingsNeedsApply = false;
    if (!d->m_document)
        return;
    const FontSettings &fs = d->m_document->fontSettings();
    const QTextCharFormat textFormat = fs.toTextCharFormat(C_TEXT);
    const QTextCharFormat selectionFormat = fs.toTextCharFormat(C_SELECTION);
    const QTextCharFormat lineNumberFormat = fs.toTextCharFormat(C_LINE_NUMBER);

    const QFont font = textFormat.font();
    const QColor foreground = textFormat.foreground().color();
    const QColor background = textFormat.background().color();
    QPalette p = palette();
    p.setColor(QPalette::Text, foreground);
    p.setColor(QPalette::WindowText, foreground);
    p.setColor(QPalette::Base, background);
    // A scheme need not set a background for selections; the application's own highlight colour
    // then takes its place.
    p.setColor(QPalette::Highlight, selectionFormat.hasProperty(QTextFormat::BackgroundBrush)
               ? selectionFormat.background().color()
               : QApplication::palette().color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, selectionFormat.foreground().color());
    // Selections look the same while the editor is inactive.
    p.setBrush(QPalette::Inactive, QPalette::Highlight, p.highlight());
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText, p.highlightedText());
    setPalette(p);
    setFont(font);
    // Must follow setFont, as the tab stop is measured in the widget's font.
    d->updateTabStops();

    if (d->m_extraArea) {
        // Starts from a fresh palette, so nothing of the text's colours carries over to the side
        // area except the background, used when line numbers have none of their own.
        QPalette ep;
        ep.setColor(QPalette::Dark, lineNumberFormat.foreground().color());
        ep.setColor(QPalette::Window, lineNumberFormat.hasProperty(QTextFormat::BackgroundBrush)
                    ? lineNumberFormat.background().color()
                    : background);
        d->m_extraArea->setPalette(ep);
    }
    d->refreshCursorHighlights();
    d->updateViewportMargins();
}

void TextEditorWidget::finalizeInitialization()
{
}

void TextEditorWidget::finalizeInitializationAfterDuplication(TextEditorWidget *source)
{
    Q_UNUSED(source)
}

// Applies new display settings. The stored ones stay the old ones until the comparison is done, so
// nothing before the assignment may count on m_displaySettings being new.
void TextEditorWidget::setDisplaySettings(const DisplaySettings &ds)
{
    const LineWrapMode wrapMode = ds.m_textWrapping ? WidgetWidth : NoWrap;
    // Changing the wrap mode lays out the whole document, so it is done only for a real change,
    // and through layOut, which spares a hidden view the second pass.
    if (wrapMode != lineWrapMode())
        d->layOut([this, wrapMode] { setLineWrapMode(wrapMode); });
    setLineNumbersVisible(ds.m_displayLineNumbers);
    d->setHighlightCurrentLine(ds.m_highlightCurrentLine);
    setRevisionsVisible(ds.m_markTextChanges);
    setCenterOnScroll(ds.m_centerCursorOnScroll);
    d->m_parenthesesMatchingEnabled = ds.m_highlightMatchingParentheses;
    d->m_fileEncodingLabelAction->setVisible(ds.m_displayFileEncoding);

    // Compared with the old value because both steps are dear: the first highlights all text
    // again, the second gives the document a new option and so a new layout.
    if (d->m_displaySettings.m_visualizeWhitespace != ds.m_visualizeWhitespace) {
        if (d->m_document) {
            if (SyntaxHighlighter *highlighter = d->m_document->syntaxHighlighter())
                highlighter->rehighlight();
        }
        QTextOption option = document()->defaultTextOption();
        QTextOption::Flags flags = option.flags();
        flags.setFlag(QTextOption::ShowTabsAndSpaces, ds.m_visualizeWhitespace);
        flags |= QTextOption::AddSpaceForLineAndParagraphSeparators;
        option.setFlags(flags);
        document()->setDefaultTextOption(option);
    }

    // From here on the refresh calls below see the new values.
    d->m_displaySettings = ds;
    d->refreshFoldingVisibility();
    // Drops a highlight computed earlier, which would otherwise stay on screen after the option
    // was switched off.
    if (!ds.m_highlightBlocks) {
        d->m_hoveredFoldBlockNumber = -1;
        d->m_nestingHighlight = {};
    }
    d->refreshCursorHighlights();
    d->setupScrollBarMarks();
    viewport()->update();
}

void TextEditorWidget::setMarginSettings(const MarginSettings &ms)
{
    // A shown column of 0 stands for no margin: with a margin column of 80 it is 80 while the
    // margin is shown and 0 while it is not. The settings themselves keep the 80.
    d->m_shownWrapColumn = ms.showMargin ? ms.marginColumn : 0;
    d->m_marginSettings = ms;
    viewport()->update();
}

void TextEditorWidget::setBehaviorSettings(const BehaviorSettings &bs)
{
    d->m_behaviorSettings = bs;
}

// Kept in the document, not here, so it holds for other views of the same document too. Needs the
// document to be set, like the storage and encoding setters.
void TextEditorWidget::setTypingSettings(const TypingSettings &typingSettings)
{
    d->m_document->setTypingSettings(typingSettings);
}

void TextEditorWidget::setStorageSettings(const StorageSettings &storageSettings)
{
    d->m_document->setStorageSettings(storageSettings);
}

void TextEditorWidget::setCompletionSettings(const CompletionSettings &completionSettings)
{
    d->m_autoCompleter->setAutoInsertBracketsEnabled(completionSettings.autoInsertBrackets);
    // Surrounding a selection depends on both options, so switching off automatic brackets
    // switches it off as well.
    d->m_autoCompleter->setSurroundWithBracketsEnabled(
                completionSettings.autoInsertBrackets
                && completionSettings.surroundingAutoBrackets);
    d->m_codeAssistant.updateFromCompletionSettings(completionSettings);
}

void TextEditorWidget::setExtraEncodingSettings(const ExtraEncodingSettings &extraEncodingSettings)
{
    d->m_document->setExtraEncodingSettings(extraEncodingSettings);
}

bool TextEditorWidget::event(QEvent *e)
{
    // Each event starts with no edit seen, so that a cursor change during it can be told from one
    // caused by an edit. Queries of the input method are left out: they can arrive while an edit
    // is being handled and would wipe the flag before the cursor slot reads it.
    if (e->type() != QEvent::InputMethodQuery)
        d->m_contentsChanged = false;
    switch (e->type()) {
    case QEvent::ApplicationPaletteChange:
        // The colour scheme's palette stays.
        applyFontSettings();
        return true;
    case QEvent::ShortcutOverride:
        // Escape leaves the snippet fields before any shortcut sees it.
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape
                && d->m_snippetOverlay && d->m_snippetOverlay->isVisible()) {
            // An accepted override comes back as an ordinary key press instead of setting off a
            // shortcut.
            e->accept();
        } else {
            e->ignore();
            d->m_tooltipOnAltRelease = false;
        }
        return true;
    default:
        break;
    }
    return QPlainTextEdit::event(e);
}

// The delayed font and document updates come before the base handles the event, so the first paint
// already shows them.
void TextEditorWidget::showEvent(QShowEvent *e)
{
    triggerPendingUpdates();
    QPlainTextEdit::showEvent(e);
}

void TextEditorWidget::changeEvent(QEvent *e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() != QEvent::ApplicationFontChange && e->type() != QEvent::FontChange)
        return;
    if (!d->m_extraArea)
        return;
    QFont areaFont = d->m_extraArea->font();
    // Only the size is taken over; the side area keeps its own font family.
    areaFont.setPointSizeF(font().pointSizeF());
    d->m_extraArea->setFont(areaFont);
    // The line numbers' width follows the size.
    d->updateViewportMargins();
    d->m_extraArea->update();
}

// Passes on all but tool tip requests, and of those answers only the ones made over text.
// Returning true ends a request without showing anything.
bool TextEditorWidget::viewportEvent(QEvent *event)
{
    d->m_contentsChanged = false;
    if (event->type() != QEvent::ToolTip)
        return QPlainTextEdit::viewportEvent(event);

    // Ctrl belongs to links; constrained tool tips need Shift.
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        return true;
    if (!(modifiers & Qt::ShiftModifier) && d->m_behaviorSettings.constrainTooltips)
        return true;

    const QPoint pos = static_cast<QHelpEvent *>(event)->pos();
    if (d->showRefactorMarkerToolTip(static_cast<QHelpEvent *>(event)))
        return true;
    const QTextCursor cursor = cursorForPosition(pos);
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(cursor.positionInBlock());
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    // A long line has a layout of its own and may have no QTextLine, so its width is asked for
    // there. One of the two has to exist for the test below.
    const LongLineLayout *longLine = documentLayout ? documentLayout->longLine(block) : nullptr;
    ORB_ASSERT(line.isValid() || longLine, return QPlainTextEdit::viewportEvent(event));
    const qreal right = longLine ? longLine->width() : line.naturalTextRect().right();
    const QPointF offset = contentOffset();
    // cursorForPosition finds the nearest position even far to the right of the text. With the
    // line ending at 300 and the mouse at 450, the request goes to the base instead of showing a
    // tip for the last word. The content offset accounts for horizontal scrolling.
    if (pos.x() > blockBoundingGeometry(block).left() + offset.x() + right)
        return QPlainTextEdit::viewportEvent(event);
    d->processTooltipRequest(cursor);
    return true;
}

// Overwrite mode is switched off just for the call and put back after it, whatever it was. A quick
// fix first ends the snippet fields, as it may change the text they lie in.
void TextEditorWidget::invokeAssist(AssistKind kind, IAssistProvider *provider)
{
    if (kind == QuickFix && d->m_snippetOverlay && d->m_snippetOverlay->isVisible())
        d->leaveSnippetMode();

    // The proposal is placed at the thin cursor, not over a replaced character.
    const bool previousMode = overwriteMode();
    setOverwriteMode(false);
    ensureCursorVisible();
    d->m_codeAssistant.invoke(kind, provider);
    setOverwriteMode(previousMode);
}

// Answers through the pointer, which must not be null; false also while the overlay does not exist
// yet.
void TextEditorWidget::inSnippetMode(bool *active)
{
    *active = d->m_snippetOverlay && d->m_snippetOverlay->isVisible();
}

// Tells edits from moves by m_contentsChanged. An edit records its place; the first plain move
// with a save pending puts that place into the navigation history, so that going back leads to
// where the user last typed.
void TextEditorWidget::slotCursorPositionChanged()
{
    if (d->m_contentsChanged) {
        d->recordNavigationPosition();
    } else if (d->m_navigationSavePending) {
        Core::IEditor *current = Core::EditorManager::currentEditor();
        // The history belongs to the current editor, so a cursor moved in another view adds
        // nothing, but its pending save is dropped all the same.
        if (current && current->widget() == this)
            Core::EditorManager::addCurrentPositionToNavigationHistory(
                        d->m_pendingNavigationState);
        d->m_navigationSavePending = false;
    }
    d->refreshCursorHighlights();
    d->repaintLongLineCursor();
}

// Does nothing here, yet setCodeStyle calls it once with the current value and the style's
// currentValueChanged calls it on later changes.
void TextEditorWidget::slotCodeStyleSettingsChanged(const QVariant &)
{
}

bool TextEditorWidget::inFindScope(const QTextCursor &cursor)
{
    return d->inFindScope(cursor);
}

bool TextEditorWidget::inFindScope(int selectionStart, int selectionEnd)
{
    return d->inFindScope(selectionStart, selectionEnd);
}

} // namespace TextEditor
