#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "autocompleter.h"
#include "basehoverhandler.h"
#include "behaviorsettings.h"
#include "circularclipboard.h"
#include "circularclipboardassist.h"
#include "codecselector.h"
#include "codeassist/assistinterface.h"
#include "completionsettings.h"
#include "extraencodingsettings.h"
#include "fontsettings.h"
#include "generichighlighter/highlightdefinition.h"
#include "generichighlighter/highlighter.h"
#include "generichighlighter/highlightersettings.h"
#include "generichighlighter/manager.h"
#include "icodestylepreferences.h"
#include "indenter.h"
#include "marginsettings.h"
#include "refactoroverlay.h"
#include "selectionhtml.h"
#include "snippets/snippet.h"
#include "storagesettings.h"
#include "syntaxhighlighter.h"
#include "tabsettings.h"
#include "textblockuserdata.h"
#include "textdocument.h"
#include "textdocumentlayout.h"
#include "texteditextraarea.h"
#include "texteditoroverlay.h"
#include "texteditorsettings.h"
#include "texteditoranimator.h"
#include "textmark.h"
#include "textstyles.h"
#include "typingsettings.h"

#include <aggregation/aggregate.h>
#include <core/find/basetextfind.h>
#include <core/find/highlightscrollbar.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>
#include <core/infobar.h>
#include <utils/linecolumnlabel.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/theme.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolBar>

#include <algorithm>
#include <iterator>

namespace TextEditor {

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
    return kind == TextEditorWidget::CodeSemanticsSelection
            || kind == TextEditorWidget::SnippetPlaceHolderSelection;
}

static const int extraSelectionKindCount = 12;

namespace Internal {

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
    m_cursorPositionLabelAction = m_toolBar->addWidget(m_cursorPositionLabel);
    m_fileEncodingLabelAction = m_toolBar->addWidget(m_fileEncodingLabel);

    m_extraSelections.reserve(extraSelectionKindCount);

    connect(&m_codeAssistant, &CodeAssistant::finished, q, &TextEditorWidget::assistFinished);
}

TextEditorWidgetPrivate::~TextEditorWidgetPrivate()
{
    QObject::disconnect(q, nullptr, this, nullptr);
    if (m_searchWatcher)
        m_searchWatcher->cancel();
    delete m_toolBar;
    delete m_autoCompleter;
}

void TextEditorWidgetPrivate::connectDocumentSignals()
{
    QTextDocument *doc = m_document->document();
    q->setDocument(doc);
    q->setCursorWidth(2);

    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    ORB_CHECK(documentLayout);
    if (documentLayout) {
        connect(documentLayout, &QAbstractTextDocumentLayout::updateBlock,
                this, &TextEditorWidgetPrivate::onLayoutBlockUpdate);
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

    document->setFontSettings(TextEditorSettings::fontSettings());
    if (ICodeStylePreferences *globalCodeStyle = TextEditorSettings::codeStyle())
        document->setTabSettings(globalCodeStyle->currentTabSettings());
    document->setTypingSettings(TextEditorSettings::typingSettings());
    document->setStorageSettings(TextEditorSettings::storageSettings());
    m_behaviorSettings = TextEditorSettings::behaviorSettings();
    q->setMarginSettings(TextEditorSettings::marginSettings());
    q->setDisplaySettings(TextEditorSettings::displaySettings());
    q->setCompletionSettings(TextEditorSettings::completionSettings());
    document->setExtraEncodingSettings(TextEditorSettings::extraEncodingSettings());
    q->setCodeStyle(TextEditorSettings::codeStyle(m_languageSettingsId));
}

void TextEditorWidgetPrivate::onDocumentContentsChange(int position, int charsRemoved,
                                                       int charsAdded)
{
    finishAnimation();
    m_contentsChanged = true;
    QTextDocument *doc = q->document();
    if (auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout())) {
        const QTextBlock posBlock = doc->findBlock(position);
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

    if (charsAdded > 0 && doc->characterAt(position + charsAdded - 1).isPrint())
        m_assistContentTyped = true;

    // Lines that another editor of the document inserted or removed above
    // the visible part must not scroll this one's text away.
    const int newBlockCount = doc->blockCount();
    if (!q->hasFocus() && newBlockCount != m_blockCount) {
        const QTextBlock block = doc->findBlock(position);
        if (block.isValid() && q->firstVisibleBlock().blockNumber() > block.blockNumber()) {
            QScrollBar *scrollBar = q->verticalScrollBar();
            scrollBar->setValue(scrollBar->value() + newBlockCount - m_blockCount);
        }
    }
    m_blockCount = newBlockCount;
    m_scrollBarUpdateTimer.start(500);
}

void TextEditorWidgetPrivate::clearExtraSelections()
{
    m_extraSelections.clear();
    m_extraSelections.reserve(extraSelectionKindCount);
    q->QPlainTextEdit::setExtraSelections({});
}

void TextEditorWidgetPrivate::onDocumentAboutToReload()
{
    m_stateBeforeReload = q->saveState();
    clearExtraSelections();
    m_overlay->clear();
    m_snippetOverlay->clear();
    m_searchResultOverlay->clear();
    m_searchResults.clear();
}

void TextEditorWidgetPrivate::onDocumentReloaded(bool success)
{
    if (!success)
        return;
    q->restoreState(m_stateBeforeReload);
    updateDecodingErrorBar();
}

void TextEditorWidgetPrivate::applyFontSettingsDelayed()
{
    m_fontSettingsNeedsApply = true;
    if (q->isVisible())
        q->triggerPendingUpdates();
}

void TextEditorWidgetPrivate::updateTabStops()
{
    QTextDocument *doc = q->document();
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '))
                              * m_document->tabSettings().tabSize);
    doc->setDefaultTextOption(option);
}

void TextEditorWidgetPrivate::processTooltipRequest(const QTextCursor &cursor)
{
    const QPoint toolTipPoint = q->toolTipPosition(cursor);
    bool handled = false;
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
    qRegisterMetaType<TextMarkRequestKind>("TextEditor::TextMarkRequestKind");
    d->m_extraArea = new TextEditExtraArea(this);
    d->m_extraArea->setMouseTracking(true);
}

TextEditorWidget::~TextEditorWidget()
{
    disconnect(this, nullptr, this, nullptr);
    // The document may go with d; the plain-text edit must not be left showing it.
    if (d->m_document)
        setDocument(nullptr);
    delete d;
    d = nullptr;
}

void TextEditorWidget::setTextDocument(const TextDocumentPtr &document)
{
    ORB_ASSERT(document, return);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLayoutDirection(Qt::LeftToRight);
    viewport()->setMouseTracking(true);

    d->m_overlay = new TextEditorOverlay(this);
    d->m_snippetOverlay = new TextEditorOverlay(this);
    d->m_searchResultOverlay = new TextEditorOverlay(this);
    d->m_refactorOverlay = new RefactorOverlay(this);

    d->m_document = document;
    d->connectDocumentSignals();
    d->m_blockCount = document->document()->blockCount();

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
    connect(this, &QPlainTextEdit::selectionChanged, d, [this] {
        if (!textCursor().hasSelection())
            d->m_selectBlockOrigin = QTextCursor();
    });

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

void TextEditorWidget::setCodeStyle(ICodeStylePreferences *preferences)
{
    TextDocument *document = d->m_document.data();
    if (document)
        document->indenter()->setCodeStylePreferences(preferences);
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
    if (document)
        document->setTabSettings(preferences->currentTabSettings());
    slotCodeStyleSettingsChanged(preferences->currentValue());
}

void TextEditorWidget::setReadOnly(bool b)
{
    QPlainTextEdit::setReadOnly(b);
    emit readOnlyChanged();
    if (b)
        setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

void TextEditorWidget::setExtraSelections(Core::Id kind,
                                          const QList<QTextEdit::ExtraSelection> &selections)
{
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

    QList<QTextEdit::ExtraSelection> all;
    for (auto it = d->m_extraSelections.cbegin(); it != d->m_extraSelections.cend(); ++it) {
        if (!isOverlayKind(it.key()))
            all += it.value();
    }
    QPlainTextEdit::setExtraSelections(all);
}

QList<QTextEdit::ExtraSelection> TextEditorWidget::extraSelections(Core::Id kind) const
{
    return d->m_extraSelections.value(kind);
}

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
    int braceDepthDelta = 0;
    while (block.isValid()) {
        bool cleared = false;
        bool set = false;
        if (rangeNumber < blocks.size()) {
            const BlockRange &range = blocks.at(rangeNumber);
            const int lastPosition = block.position() + block.length() - 1;
            if (block.position() >= range.first && (lastPosition <= range.last || range.last == 0))
                set = TextDocumentLayout::setIfdefedOut(block);
            else
                cleared = TextDocumentLayout::clearIfdefedOut(block);
            if (block.contains(range.last))
                ++rangeNumber;
        } else {
            cleared = TextDocumentLayout::clearIfdefedOut(block);
        }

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
        block = block.next();
    }

    if (needUpdate)
        documentLayout->requestUpdate();
}

AutoCompleter *TextEditorWidget::autoCompleter() const
{
    return d->m_autoCompleter;
}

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
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid()) {
        *line = -1;
        *column = -1;
        return false;
    }
    *line = block.blockNumber() + 1;
    *column = pos - block.position();
    return true;
}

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
    d->m_navigationSavePending = false;
    const int blockNumber = qMin(line, document()->blockCount()) - 1;
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!block.isValid()) {
        d->recordNavigationPosition();
        return;
    }
    QTextCursor cursor(block);
    if (column <= 0) {
        const QString text = block.text();
        int i = 0;
        while (i < text.size() && text.at(i).category() == QChar::Separator_Space)
            ++i;
        cursor.setPosition(block.position() + i);
    } else {
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    }
    setTextCursor(cursor);
    if (centerLine)
        centerCursor();
    else
        ensureCursorVisible();
    d->recordNavigationPosition();
}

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

static const int editorStateVersion = 1;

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

    QList<int> foldedBlocks;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (TextDocumentLayout::testUserData(block) && TextDocumentLayout::isFolded(block))
            foldedBlocks += block.blockNumber();
    }
    stream << foldedBlocks;
    return state;
}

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
            if (stream.status() != QDataStream::Ok)
                break;
            if (blockNumber < 0 || blockNumber >= blockCount)
                continue;
            TextDocumentLayout::doFoldOrUnfold(document()->findBlockByNumber(blockNumber), false);
            layoutChanged = true;
        }
        if (layoutChanged) {
            auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
            ORB_ASSERT(documentLayout, return false);
            documentLayout->requestUpdate();
            emit documentLayout->documentSizeChanged(documentLayout->documentSize());
        }
    } else if (d->m_displaySettings.m_autoFoldFirstComment) {
        d->foldLeadingComment();
    }

    d->m_navigationSavePending = false;
    gotoLine(line, column, true);
    // The stored scroll position wins over the centring.
    verticalScrollBar()->setValue(vval);
    horizontalScrollBar()->setValue(hval);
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
    const QPoint cursorPos = mapToGlobal(cursorRect(c).bottomRight() + QPoint(1, 1));
    const int extraAreaWidth = d->m_extraArea ? d->m_extraArea->width() : 0;
    return cursorPos + QPoint(extraAreaWidth, -24);
}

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
    return tr("The text is too large to be displayed (%1 MB).").arg(size >> 20);
}

void TextEditorWidget::aboutToOpen(const QString &fileName, const QString &realFileName)
{
    Q_UNUSED(fileName)
    Q_UNUSED(realFileName)
}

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

void TextEditorWidget::triggerPendingUpdates()
{
    if (d->m_fontSettingsNeedsApply)
        applyFontSettings();
    if (d->m_document)
        d->m_document->triggerPendingUpdates();
}

void TextEditorWidget::applyFontSettings()
{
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
    p.setColor(QPalette::Highlight, selectionFormat.hasProperty(QTextFormat::BackgroundBrush)
               ? selectionFormat.background().color()
               : QApplication::palette().color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText, selectionFormat.foreground().color());
    // Selections look the same while the editor is inactive.
    p.setBrush(QPalette::Inactive, QPalette::Highlight, p.highlight());
    p.setBrush(QPalette::Inactive, QPalette::HighlightedText, p.highlightedText());
    setPalette(p);
    setFont(font);
    d->updateTabStops();

    if (d->m_extraArea) {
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

void TextEditorWidget::setDisplaySettings(const DisplaySettings &ds)
{
    setLineWrapMode(ds.m_textWrapping ? WidgetWidth : NoWrap);
    setLineNumbersVisible(ds.m_displayLineNumbers);
    d->setHighlightCurrentLine(ds.m_highlightCurrentLine);
    setRevisionsVisible(ds.m_markTextChanges);
    setCenterOnScroll(ds.m_centerCursorOnScroll);
    d->m_parenthesesMatchingEnabled = ds.m_highlightMatchingParentheses;
    d->m_fileEncodingLabelAction->setVisible(ds.m_displayFileEncoding);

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

    d->m_displaySettings = ds;
    d->refreshFoldingVisibility();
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
    d->m_shownWrapColumn = ms.showMargin ? ms.marginColumn : 0;
    d->m_marginSettings = ms;
    viewport()->update();
}

void TextEditorWidget::setBehaviorSettings(const BehaviorSettings &bs)
{
    d->m_behaviorSettings = bs;
}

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
    areaFont.setPointSizeF(font().pointSizeF());
    d->m_extraArea->setFont(areaFont);
    d->m_extraArea->update();
}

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
    ORB_ASSERT(line.isValid(), return QPlainTextEdit::viewportEvent(event));
    const QPointF offset = contentOffset();
    if (pos.x() > blockBoundingGeometry(block).left() + offset.x()
            + line.naturalTextRect().right())
        return QPlainTextEdit::viewportEvent(event);
    d->processTooltipRequest(cursor);
    return true;
}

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

void TextEditorWidget::inSnippetMode(bool *active)
{
    *active = d->m_snippetOverlay && d->m_snippetOverlay->isVisible();
}

void TextEditorWidget::slotCursorPositionChanged()
{
    if (d->m_contentsChanged) {
        d->recordNavigationPosition();
    } else if (d->m_navigationSavePending) {
        Core::IEditor *current = Core::EditorManager::currentEditor();
        if (current && current->widget() == this)
            Core::EditorManager::addCurrentPositionToNavigationHistory(
                        d->m_pendingNavigationState);
        d->m_navigationSavePending = false;
    }
    d->refreshCursorHighlights();
}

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

// Keyboard input

namespace Internal {

enum CamelCaseClass { CamelUpper, CamelLower, CamelUnderscore, CamelSpace, CamelOther };

static CamelCaseClass camelCaseClass(QChar c)
{
    if (c.isUpper())
        return CamelUpper;
    if (c.isLower() || c.isDigit())
        return CamelLower;
    if (c == QLatin1Char('_'))
        return CamelUnderscore;
    if (c.isSpace() && c != QChar::ParagraphSeparator)
        return CamelSpace;
    return CamelOther;
}

static bool isPrintableText(const QString &text)
{
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

static bool isBlankCharacter(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool TextEditorWidgetPrivate::moveToPreviousCamelCaseStop(QTextCursor &cursor,
                                                          QTextCursor::MoveMode mode) const
{
    if (!cursor.movePosition(QTextCursor::Left, mode))
        return false;
    const QTextDocument *doc = q->document();
    int state = 0;
    forever {
        const CamelCaseClass input = camelCaseClass(doc->characterAt(cursor.position()));
        switch (state) {
        case 0:
            if (input == CamelOther) {
                cursor.movePosition(QTextCursor::Right, mode);
                return cursor.movePosition(QTextCursor::WordLeft, mode);
            }
            state = input == CamelUpper ? 1 : input == CamelLower ? 2
                                             : input == CamelUnderscore ? 3 : 4;
            break;
        case 1:
            if (input != CamelUpper) {
                cursor.movePosition(QTextCursor::Right, mode);
                return true;
            }
            break;
        case 2:
            if (input == CamelUpper)
                return true;
            if (input != CamelLower) {
                cursor.movePosition(QTextCursor::Right, mode);
                return true;
            }
            break;
        case 3:
        case 4:
            if (input == CamelUpper) {
                state = 1;
            } else if (input == CamelLower) {
                state = 2;
            } else if (input == CamelUnderscore) {
                state = 3;
            } else if (state == 3 || input == CamelOther) {
                cursor.movePosition(QTextCursor::Right, mode);
                if (state == 3 || cursor.positionInBlock() == 0)
                    return true;
                return cursor.movePosition(QTextCursor::WordLeft, mode);
            }
            break;
        }
        if (!cursor.movePosition(QTextCursor::Left, mode))
            return true;
    }
}

bool TextEditorWidgetPrivate::moveToNextCamelCaseStop(QTextCursor &cursor,
                                                      QTextCursor::MoveMode mode) const
{
    const QTextDocument *doc = q->document();
    int state = 0;
    forever {
        const CamelCaseClass input = camelCaseClass(doc->characterAt(cursor.position()));
        switch (state) {
        case 0:
            if (input == CamelSpace || input == CamelOther)
                return cursor.movePosition(QTextCursor::WordRight, mode);
            state = input == CamelUpper ? 4 : input == CamelLower ? 1 : 6;
            break;
        case 1:
        case 2:
        case 4:
            if (input == CamelOther)
                return true;
            if (input == CamelUnderscore) {
                state = 6;
            } else if (input == CamelSpace) {
                state = 7;
            } else if (state == 1) {
                if (input == CamelUpper)
                    return true;
            } else if (state == 2) {
                if (input == CamelLower) {
                    // An upper-case run ends before its last letter: XML|Parser.
                    cursor.movePosition(QTextCursor::Left, mode);
                    return true;
                }
            } else {
                state = input == CamelUpper ? 2 : 1;
            }
            break;
        case 6:
            if (input == CamelSpace)
                state = 7;
            else if (input != CamelUnderscore)
                return true;
            break;
        case 7:
            if (input != CamelSpace)
                return true;
            break;
        }
        cursor.movePosition(QTextCursor::Right, mode);
    }
}

bool TextEditorWidgetPrivate::handleCursorMoveKey(QKeyEvent *e)
{
    struct CursorMove {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    };
    static const CursorMove moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
    };
    const auto match = std::find_if(std::begin(moves), std::end(moves),
                                    [e](const CursorMove &move) { return e->matches(move.key); });
    if (match == std::end(moves))
        return false;

    QTextCursor cursor = q->textCursor();
    QTextCursor::MoveOperation operation = match->operation;
    const QTextCursor::MoveMode mode = match->mode;
    if (match->key == QKeySequence::SelectNextLine) {
        // Down does nothing on the last visual line; select to the end instead.
        const QTextBlock block = cursor.block();
        const QTextLayout *layout = block.layout();
        const int line = layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
        if (!block.next().isValid() && line == layout->lineCount() - 1)
            operation = QTextCursor::End;
    }

    const bool visualNavigation = cursor.visualNavigation();
    cursor.setVisualNavigation(true);
    const bool camelCase = m_behaviorSettings.camelCaseNavigation;
    if (camelCase && operation == QTextCursor::WordRight)
        moveToNextCamelCaseStop(cursor, mode);
    else if (camelCase && operation == QTextCursor::WordLeft)
        moveToPreviousCamelCaseStop(cursor, mode);
    else if (!cursor.movePosition(operation, mode) && mode == QTextCursor::MoveAnchor)
        cursor.clearSelection();
    cursor.setVisualNavigation(visualNavigation);

    q->setTextCursor(cursor);
    q->ensureCursorVisible();
    return true;
}

void TextEditorWidgetPrivate::smartHome(bool keepAnchor)
{
    QTextCursor cursor = q->textCursor();
    const QTextCursor::MoveMode mode = keepAnchor ? QTextCursor::KeepAnchor
                                                  : QTextCursor::MoveAnchor;
    const int initialPosition = cursor.position();
    const QTextDocument *doc = q->document();
    const int lineStart = cursor.block().position();
    // From inside the leading blanks (or at their end) Home goes to column 0.
    int target = lineStart;
    while (isBlankCharacter(doc->characterAt(target))) {
        ++target;
        if (target == initialPosition)
            break;
    }
    if (target == initialPosition)
        target = lineStart;
    cursor.setPosition(target, mode);
    q->setTextCursor(cursor);
}

bool TextEditorWidgetPrivate::backspaceToPreviousIndent(QTextCursor &cursor)
{
    const TabSettings &tabSettings = m_document->tabSettings();
    const QTextBlock block = cursor.block();
    const int column = tabSettings.columnAt(block.text(), cursor.positionInBlock());
    for (QTextBlock previous = block.previous(); previous.isValid();
         previous = previous.previous()) {
        const QString text = previous.text();
        if (text.trimmed().isEmpty())
            continue;
        if (tabSettings.indentationColumn(text) >= column)
            continue;
        cursor.beginEditBlock();
        cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
        cursor.insertText(TabSettings::leadingWhitespace(text));
        cursor.endEditBlock();
        return true;
    }
    return false;
}

void TextEditorWidgetPrivate::smartBackspace()
{
    QTextCursor cursor = q->textCursor();
    ORB_ASSERT(!cursor.hasSelection(), return);
    const int position = cursor.position();
    if (position == 0)
        return;

    bool inside = false;
    if (m_snippetOverlay->isVisible()) {
        QTextCursor left = cursor;
        left.setPosition(position - 1);
        inside = cursorInsideSnippet(left);
    }

    const TypingSettings &typingSettings = m_document->typingSettings();
    if (typingSettings.autoIndent && m_autoCompleter->handleBackspace(cursor))
        return;

    const auto deletePrevious = [&cursor, &inside] {
        if (inside)
            cursor.beginEditBlock();
        cursor.deletePreviousChar();
        if (inside)
            cursor.endEditBlock();
    };
    const auto leaveIfInside = [this, &inside] {
        if (inside)
            leaveSnippetMode();
        inside = false;
    };

    switch (typingSettings.smartBackspaceBehavior) {
    case TypingSettings::BackspaceNone:
        deletePrevious();
        break;
    case TypingSettings::BackspaceFollowsPreviousIndents: {
        const int positionInBlock = cursor.positionInBlock();
        if (positionInBlock == 0
                || positionInBlock > TabSettings::firstNonSpaceIndex(cursor.block().text())) {
            deletePrevious();
            break;
        }
        leaveIfInside();
        if (!backspaceToPreviousIndent(cursor))
            deletePrevious();
        break;
    }
    case TypingSettings::BackspaceUnindents: {
        const QChar previous = q->document()->characterAt(position - 1);
        if (previous != QLatin1Char(' ') && previous != QLatin1Char('\t')) {
            deletePrevious();
            break;
        }
        leaveIfInside();
        q->unindent();
        return;
    }
    }

    if (inside)
        m_snippetOverlay->syncEquivalentSelections(cursor);
    q->setTextCursor(cursor);
}

bool TextEditorWidgetPrivate::cursorInsideSnippet(const QTextCursor &cursor)
{
    if (!m_snippetOverlay->isVisible() || m_snippetOverlay->isEmpty())
        return false;
    QTextCursor start = cursor;
    start.setPosition(cursor.selectionStart());
    QTextCursor end = cursor;
    end.setPosition(cursor.selectionEnd());
    if (m_snippetOverlay->containsCursor(start) && m_snippetOverlay->containsCursor(end)
            && !m_snippetOverlay->firstSelectionMoved()) {
        return true;
    }
    leaveSnippetMode();
    return false;
}

void TextEditorWidgetPrivate::jumpToSnippetField(bool forward)
{
    if (!m_snippetOverlay->isVisible() || m_snippetOverlay->isEmpty())
        return;
    const QList<OverlaySelection> &fields = m_snippetOverlay->selections();
    const int position = q->textCursor().position();
    int index = -1;
    if (forward) {
        for (int i = 0; i < fields.size() && index < 0; ++i) {
            if (fields.at(i).begin.position() >= position && fields.at(i).end.position() > position)
                index = i;
        }
        if (index < 0)
            index = 0;
    } else {
        for (int i = fields.size() - 1; i >= 0 && index < 0; --i) {
            if (fields.at(i).end.position() < position)
                index = i;
        }
        if (index < 0)
            index = fields.size() - 1;
    }
    q->setTextCursor(m_snippetOverlay->cursorForSelection(index));
}

void TextEditorWidgetPrivate::leaveSnippetMode()
{
    m_snippetOverlay->setVisible(false);
    m_snippetOverlay->applyNameManglers();
    m_snippetOverlay->clear();
}

void TextEditorWidgetPrivate::clearFoldedBlockPreview()
{
    m_pendingPreviewFoldBlockNumber = -1;
    m_foldedBlockTimer.stop();
    if (m_previewFoldBlockNumber < 0)
        return;
    m_previewFoldBlockNumber = -1;
    q->viewport()->update();
}

void TextEditorWidgetPrivate::removeLinkHighlight()
{
    m_pendingLinkUpdate = QTextCursor();
    m_lastLinkUpdate = QTextCursor();
    if (m_currentLink.begin == m_currentLink.end)
        return;
    q->setExtraSelections(TextEditorWidget::OtherSelection, {});
    q->viewport()->setCursor(Qt::IBeamCursor);
    m_currentLink = TextEditorWidget::Link();
    m_linkPressed = false;
}

// A line break, indented like the line before it or by the indenter.
void TextEditorWidgetPrivate::insertNewLine(QKeyEvent *e)
{
    if (m_snippetOverlay->isVisible()) {
        e->accept();
        leaveSnippetMode();
        QTextCursor cursor = q->textCursor();
        cursor.movePosition(QTextCursor::EndOfBlock);
        q->setTextCursor(cursor);
        return;
    }

    const bool autoIndent = m_document->typingSettings().autoIndent;
    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    int extraBlocks = m_autoCompleter->prepareParagraphSeparator(cursor,
                                                                 m_document->tabSettings());
    const QString previousIndentation = TabSettings::leadingWhitespace(cursor.block().text());
    const auto indentLine = [this, autoIndent, &previousIndentation](QTextCursor &c) {
        if (autoIndent)
            m_document->autoIndent(c);
        else if (!previousIndentation.isEmpty())
            c.insertText(previousIndentation);
    };
    cursor.insertBlock();
    indentLine(cursor);
    cursor.endEditBlock();
    e->accept();

    if (extraBlocks > 0) {
        QTextCursor below = cursor;
        while (extraBlocks-- > 0) {
            below.movePosition(QTextCursor::NextBlock);
            indentLine(below);
        }
        // Shows the lines the completer added.
        q->setTextCursor(below);
    }
    q->setTextCursor(cursor);
}

static bool altAndShiftHeld(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    return (e->modifiers() & altShift) == altShift;
}

// True when the key was consumed; Home on a later visual line of a wrapped
// line is left to the plain text edit.
bool TextEditorWidgetPrivate::handleHomeKey(QKeyEvent *e)
{
    const bool blockKey = e->matches(QKeySequence::MoveToStartOfBlock)
            || e->matches(QKeySequence::SelectStartOfBlock);
    const bool lineKey = e->matches(QKeySequence::MoveToStartOfLine)
            || e->matches(QKeySequence::SelectStartOfLine);
    if (!blockKey && !lineKey)
        return false;
    if (altAndShiftHeld(e)) {
        e->accept();
        return true;
    }
    if (lineKey) {
        const QTextCursor cursor = q->textCursor();
        const QTextLine line = cursor.block().layout()->lineForTextPosition(
                    cursor.positionInBlock());
        if (line.isValid() && line.lineNumber() > 0)
            return false;
    }
    smartHome(e->matches(QKeySequence::SelectStartOfBlock)
              || e->matches(QKeySequence::SelectStartOfLine));
    e->accept();
    return true;
}

bool TextEditorWidgetPrivate::handleWordDeletion(QKeyEvent *e)
{
    const bool toStart = e->matches(QKeySequence::DeleteStartOfWord);
    if (!toStart && !e->matches(QKeySequence::DeleteEndOfWord))
        return false;
    if (q->textCursor().hasSelection())
        return false;
    e->accept();

    const bool camelCase = m_behaviorSettings.camelCaseNavigation;
    QTextCursor cursor = q->textCursor();
    if (toStart && m_document->typingSettings().autoIndent) {
        // Leading white space goes indent by indent, as Backspace takes it.
        if (camelCase)
            moveToPreviousCamelCaseStop(cursor, QTextCursor::MoveAnchor);
        else
            cursor.movePosition(QTextCursor::StartOfWord);
        const int target = cursor.position();
        forever {
            const int before = q->textCursor().position();
            smartBackspace();
            const int after = q->textCursor().position();
            if (after == before || after <= target)
                break;
        }
        return true;
    }

    if (toStart) {
        if (camelCase)
            moveToPreviousCamelCaseStop(cursor, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    } else {
        if (camelCase)
            moveToNextCamelCaseStop(cursor, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    return true;
}

void TextEditorWidgetPrivate::handleTabKey(bool forward)
{
    if (m_snippetOverlay->isVisible() && !m_snippetOverlay->isEmpty()) {
        jumpToSnippetField(forward);
        return;
    }
    QTextCursor cursor = q->textCursor();
    int suggestedPosition = cursor.position();
    if (!m_document->typingSettings().tabKeyIndents(q->document(), cursor, &suggestedPosition)) {
        if (m_inBlockSelectionMode
                && m_blockSelection.firstVisualColumn() != m_blockSelection.lastVisualColumn()) {
            deleteBlockSelectionText();
        } else {
            forward ? q->indent() : q->unindent();
        }
        return;
    }
    if (suggestedPosition != cursor.position() && !cursor.hasSelection()) {
        cursor.setPosition(suggestedPosition);
        q->setTextCursor(cursor);
    }
    m_document->autoIndent(cursor);
}

void TextEditorWidgetPrivate::toggleOverwriteMode()
{
    if (!q->overwriteMode()) {
        // Brackets would land on the characters being overwritten.
        m_autoInsertBracketsSetting = m_autoCompleter->isAutoInsertBracketsEnabled();
        m_surroundWithBracketsSetting = m_autoCompleter->isSurroundWithBracketsEnabled();
        m_autoCompleter->setAutoInsertBracketsEnabled(false);
        m_autoCompleter->setSurroundWithBracketsEnabled(false);
        q->setOverwriteMode(true);
        return;
    }
    m_autoCompleter->setAutoInsertBracketsEnabled(m_autoInsertBracketsSetting);
    m_autoCompleter->setSurroundWithBracketsEnabled(m_surroundWithBracketsSetting);
    q->setOverwriteMode(false);
    q->viewport()->update();
}

// Keys handled by their code; true when the key was consumed.
bool TextEditorWidgetPrivate::handleKeyCode(QKeyEvent *e)
{
    const bool readOnly = q->isReadOnly();
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (readOnly)
            return false;
        handleTabKey(e->key() == Qt::Key_Tab);
        e->accept();
        return true;
    case Qt::Key_Backspace: {
        const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier
                | Qt::AltModifier | Qt::MetaModifier;
        if (readOnly || (e->modifiers() & held) || q->textCursor().hasSelection())
            return false;
        smartBackspace();
        e->accept();
        return true;
    }
    case Qt::Key_Insert:
        if (readOnly || e->modifiers() != Qt::NoModifier)
            return false;
        toggleOverwriteMode();
        e->accept();
        return true;
    default:
        return false;
    }
}

// Typed text with the completer's closing text, electric re-indentation,
// overwrite mode and the snippet's linked fields.
void TextEditorWidgetPrivate::typeText(const QString &text)
{
    QTextCursor cursor = q->textCursor();
    const QString autoText = m_autoCompleter->autoComplete(cursor, text);

    QChar electricChar;
    if (m_document->typingSettings().autoIndent) {
        const Indenter *indenter = m_document->indenter();
        const auto electric = std::find_if(text.cbegin(), text.cend(), [indenter](QChar c) {
            return indenter->isElectricCharacter(c);
        });
        if (electric != text.cend())
            electricChar = *electric;
    }

    const bool inside = m_snippetOverlay->isVisible() && cursorInsideSnippet(cursor);
    const bool editBlock = !electricChar.isNull() || !autoText.isEmpty() || inside;
    if (editBlock)
        cursor.beginEditBlock();

    if (q->overwriteMode()) {
        if (!editBlock)
            cursor.beginEditBlock();
        // The line's paragraph separator is never overwritten.
        const QTextBlock block = cursor.block();
        const int lineEnd = block.position() + block.length() - 1;
        cursor.setPosition(qMin(cursor.position() + text.length(), lineEnd),
                           QTextCursor::KeepAnchor);
        cursor.insertText(text);
        if (!editBlock)
            cursor.endEditBlock();
    } else {
        cursor.insertText(text);
    }

    if (!autoText.isEmpty()) {
        const int position = cursor.position();
        cursor.insertText(autoText);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }

    if (!electricChar.isNull() && m_autoCompleter->contextAllowsElectricChars(cursor))
        m_document->autoIndent(cursor, electricChar);

    if (!autoText.isEmpty())
        cursor.setPosition(autoText.length() == 1 ? cursor.position() : cursor.anchor());

    if (editBlock) {
        cursor.endEditBlock();
        if (inside)
            m_snippetOverlay->syncEquivalentSelections(cursor);
    }
    q->setTextCursor(cursor);
}

} // namespace Internal

void TextEditorWidget::keyPressEvent(QKeyEvent *e)
{
    if (!d->m_document) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control
            || key == Qt::Key_Meta || key == Qt::Key_Alt;
    if (!modifierKey && d->m_behaviorSettings.mouseHiding)
        viewport()->setCursor(Qt::BlankCursor);
    Utils::ToolTip::hide();
    d->m_lastEditWasLineMove = false;
    d->clearFoldedBlockPreview();

    if (key == Qt::Key_Alt && d->m_behaviorSettings.keyboardTooltips) {
        d->m_tooltipOnAltRelease = true;
    } else {
        d->m_tooltipOnAltRelease = false;
        if (key == Qt::Key_Escape && d->m_snippetOverlay->isVisible()) {
            e->accept();
            d->leaveSnippetMode();
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
            return;
        }
    }

    const bool readOnly = isReadOnly();
    const bool overwriting = overwriteMode();

    if (d->handleBlockSelectionKey(e, readOnly))
        return;
    if (!readOnly) {
        if (e->matches(QKeySequence::InsertParagraphSeparator)
                || (!d->m_lineSeparatorsAllowed && e->matches(QKeySequence::InsertLineSeparator))) {
            d->insertNewLine(e);
            return;
        }
        if (d->handleHomeKey(e) || d->handleWordDeletion(e))
            return;
    }
    if (d->handleKeyCode(e))
        return;

    const QString text = e->text();
    if (!readOnly && d->m_inBlockSelectionMode && isPrintableText(text)) {
        d->typeIntoBlockSelection(text);
    } else if (key == Qt::Key_H && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        return;
    } else if (readOnly || !isPrintableText(text)) {
        if (!d->handleCursorMoveKey(e)) {
            const bool fieldEdit = !readOnly
                    && (key == Qt::Key_Delete || key == Qt::Key_Backspace)
                    && d->m_snippetOverlay->isVisible() && d->cursorInsideSnippet(textCursor());
            if (fieldEdit) {
                QTextCursor cursor = textCursor();
                cursor.beginEditBlock();
                QPlainTextEdit::keyPressEvent(e);
                cursor.endEditBlock();
                d->m_snippetOverlay->syncEquivalentSelections(textCursor());
            } else {
                QPlainTextEdit::keyPressEvent(e);
            }
        }
        if (readOnly)
            return;
    } else if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
               != Qt::ControlModifier) {
        // Control with Alt is AltGr: its characters are typed.
        d->typeText(text);
    }

    if (key == Qt::Key_Delete && d->m_parenthesesMatchingEnabled)
        d->m_parenthesesMatchingTimer.start(50);
    if (d->m_contentsChanged && isPrintableText(text) && !overwriting)
        d->m_codeAssistant.process();
}

void TextEditorWidget::keyReleaseEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Control:
        d->removeLinkHighlight();
        break;
    case Qt::Key_Shift:
        if (d->m_behaviorSettings.constrainTooltips && Utils::ToolTip::isVisible())
            Utils::ToolTip::hide();
        break;
    case Qt::Key_Alt:
        if (d->m_tooltipOnAltRelease) {
            d->m_tooltipOnAltRelease = false;
            d->processTooltipRequest(textCursor());
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyReleaseEvent(e);
}

// In block selection mode the document shifts the rectangle's column on
// every line; the rectangle follows the text.
static void shiftIndentation(TextEditorWidget *widget, TextEditorWidgetPrivate *d, bool doIndent)
{
    int offset = 0;
    const bool blockSelection = d->m_inBlockSelectionMode;
    const int column = d->m_blockSelection.positionColumn;
    TextDocument *document = d->m_document.data();
    const QTextCursor cursor = doIndent
            ? document->indent(widget->textCursor(), blockSelection, column, &offset)
            : document->unindent(widget->textCursor(), blockSelection, column, &offset);
    widget->setTextCursor(cursor, blockSelection);
    if (!blockSelection)
        return;
    d->m_blockSelection.anchorColumn += offset;
    d->m_blockSelection.positionColumn += offset;
    widget->viewport()->update();
}

void TextEditorWidget::indent()
{
    shiftIndentation(this, d, true);
}

void TextEditorWidget::unindent()
{
    shiftIndentation(this, d, false);
}

void TextEditorWidget::encourageApply()
{
    if (!d->m_snippetOverlay->isVisible() || d->m_snippetOverlay->isEmpty())
        return;
    d->m_snippetOverlay->syncEquivalentSelections(textCursor());
}

void TextEditorWidget::insertCodeSnippet(const QTextCursor &cursorIn, const QString &snippet)
{
    const Snippet::ParseResult result = Snippet::parse(snippet);
    if (!result.success) {
        QString message = QString::fromLatin1("Cannot parse snippet \"%1\".").arg(snippet);
        if (!result.errorMessage.isEmpty())
            message += QLatin1String("\nParse error: ") + result.errorMessage;
        QMessageBox::warning(this, QLatin1String("Snippet Parse Error"), message);
        return;
    }

    QTextCursor cursor = cursorIn;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    cursor.insertText(result.text);

    const FontSettings &fontSettings = d->m_document->fontSettings();
    QList<QTextEdit::ExtraSelection> selections;
    QList<const NameMangler *> manglers;
    for (const Snippet::PlaceholderRange &range : result.placeholders) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(start + range.start);
        selection.cursor.setPosition(start + range.start + range.length,
                                     QTextCursor::KeepAnchor);
        selection.format = fontSettings.toTextCharFormat(range.length > 0 ? C_OCCURRENCES
                                                                          : C_OCCURRENCES_RENAME);
        selections.append(selection);
        manglers.append(range.mangler);
    }
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();

    setExtraSelections(SnippetPlaceHolderSelection, selections);
    d->m_snippetOverlay->setNameManglers(manglers);
    if (selections.isEmpty())
        return;
    const QTextCursor &first = selections.first().cursor;
    QTextCursor fieldCursor = textCursor();
    fieldCursor.setPosition(first.selectionStart());
    fieldCursor.setPosition(first.selectionEnd(), QTextCursor::KeepAnchor);
    setTextCursor(fieldCursor);
}


// Painting

namespace Internal {

namespace {

const Core::Id ScrollBarSearchResultCategory("TextEditor.ScrollBarSearchResult");
const Core::Id ScrollBarCurrentLineCategory("TextEditor.ScrollBarCurrentLine");

// Requesting a block update feeds back into the layout's updateBlock, in
// every editor of the document; one step of that chain is enough.
bool s_inLayoutBlockUpdate = false;

// The block after `block` that is shown; a folded region is skipped in one
// step, as its hidden blocks have no lines of their own.
QTextBlock nextShownBlock(const QTextBlock &block)
{
    QTextBlock next = block.next();
    if (next.isValid() && !next.isVisible())
        next = block.document()->findBlockByLineNumber(next.firstLineNumber());
    return next;
}

// The character under a block cursor, in inverted colours.
QTextLayout::FormatRange blockCursorFormatRange(int position, const QPalette &palette)
{
    QTextLayout::FormatRange range;
    range.start = position;
    range.length = 1;
    range.format.setForeground(palette.base());
    range.format.setBackground(palette.text());
    return range;
}

bool isWordCharacter(QChar c)
{
    return c.isLetter() || c.isDigit();
}

} // namespace

// What the passes of one paint event share.
struct TextAreaPaint
{
    QRect er;
    int width = 0;
    int height = 0;
    qreal lineX = 0;
    QPointF offset;
    QTextCharFormat scope;
    QTextCharFormat disabled;
    QTextCharFormat currentLine;
    QAbstractTextDocumentLayout::PaintContext context;
    QTextBlock cursorBlock;
    bool hasMainSelection = false;
    bool suppressSyntax = false;
    bool editable = false;
    int documentWidth = 0;
    int blockSelectionIndex = -1;

    // Left by the text pass for the last steps.
    bool walkedPastEnd = false;
    qreal endY = 0;
    QTextLayout *cursorLayout = nullptr;
    QPointF cursorOffset;
    int cursorPosition = 0;
    QPen cursorPen;
    QTextBlock previewBlock;
    QPointF previewOffset;
};

QColor mixColors(const QColor &a, const QColor &b, int alpha)
{
    return QColor((a.red() * (256 - alpha) + b.red() * alpha) / 256,
                  (a.green() * (256 - alpha) + b.green() * alpha) / 256,
                  (a.blue() * (256 - alpha) + b.blue() * alpha) / 256);
}

QColor nestingTint(const QColor &base, int level, int count)
{
    const int deep = base.value() > 128 ? -30 : 40;
    const int shallow = deep / 2;
    auto shifted = [&base](int delta) {
        return QColor(qBound(0, base.red() + delta, 255), qBound(0, base.green() + delta, 255),
                      qBound(0, base.blue() + delta, 255));
    };
    const QColor c80 = shifted(deep);
    const QColor c90 = shifted(shallow);
    if (level == count)
        return base;
    if (level == 0)
        return c80;
    if (level == count - 1)
        return c90;
    return mixColors(c80, c90, level * (256 / (count - 2)));
}

int TextEditorWidgetPrivate::positionAtColumn(const QString &text, int column, int *offset) const
{
    return m_document->tabSettings().positionForColumn(text, column, offset);
}

void TextEditorWidgetPrivate::paintTextArea(QPaintEvent *e)
{
    TextAreaPaint p;
    p.er = e->rect();
    p.width = q->viewport()->rect().width();
    p.height = q->viewport()->rect().height();
    const FontSettings &fontSettings = m_document->fontSettings();
    p.scope = fontSettings.toTextCharFormat(C_SEARCH_SCOPE);
    p.disabled = fontSettings.toTextCharFormat(C_DISABLED_CODE);
    p.currentLine = fontSettings.toTextCharFormat(C_CURRENT_LINE);

    paintRightOfWrapColumn(p);

    QPainter painter(q->viewport());
    QTextDocument *doc = q->document();
    auto documentLayout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    ORB_ASSERT(documentLayout, return);

    p.offset = q->contentOffset();
    const QTextCursor cursor = q->textCursor();
    p.cursorBlock = cursor.block();
    p.hasMainSelection = cursor.hasSelection();
    p.suppressSyntax = p.disabled.foreground() != q->palette().windowText();
    // Wave underlines start at the content offset.
    painter.setBrushOrigin(p.offset);
    p.editable = !q->isReadOnly();
    p.context = q->getPaintContext();
    p.documentWidth = int(doc->size().width());

    paintNestingTints(painter, p);

    // The block selection is painted by the text pass, not by the layout.
    if (m_inBlockSelectionMode && !p.context.selections.isEmpty()
            && p.context.selections.last().cursor == cursor) {
        p.blockSelectionIndex = p.context.selections.size() - 1;
        p.context.selections[p.blockSelectionIndex].format.clearBackground();
    }

    collectSearchResults(p);
    paintDisabledBlocks(painter, p);
    paintWrapLine(painter, p);
    if (!m_findScopeStart.isNull()) {
        if (m_findScopeFirstColumn >= 0)
            paintColumnFindScope(painter, p);
        else
            paintPlainFindScope(painter, p);
    }
    m_searchResultOverlay->fill(&painter, fontSettings.toTextCharFormat(C_SEARCH_RESULT)
                                              .background().color(), p.er);

    paintBlocks(painter, p);

    painter.setPen(p.context.palette.text().color());
    QScrollBar *scrollBar = q->verticalScrollBar();
    if (p.walkedPastEnd && q->backgroundVisible() && p.endY <= p.er.bottom()
            && (q->centerOnScroll() || scrollBar->maximum() == scrollBar->minimum())) {
        painter.fillRect(QRect(QPoint(p.er.left(), int(p.endY)), p.er.bottomRight()),
                         q->palette().window());
    }

    paintDecorations(painter, p);

    if (m_animator && m_animator->isRunning()) {
        QTextCursor animationCursor = cursor;
        animationCursor.setPosition(m_animator->position());
        m_animator->paint(&painter, q->cursorRect(animationCursor).topLeft());
    }

    // A find scope is easier to read without the overlays.
    if (m_findScopeStart.isNull()) {
        if (m_overlay->isVisible())
            m_overlay->paint(&painter, p.er);
        if (m_snippetOverlay->isVisible())
            m_snippetOverlay->paint(&painter, p.er);
        if (m_refactorOverlay && !m_refactorOverlay->isEmpty())
            m_refactorOverlay->paint(&painter, p.er);
    }
    if (!m_searchResultOverlay->isEmpty()) {
        m_searchResultOverlay->paint(&painter, p.er);
        m_searchResultOverlay->clear();
    }

    // The cursor goes over everything else.
    if (p.cursorLayout && !m_inBlockSelectionMode) {
        painter.setPen(p.cursorPen);
        p.cursorLayout->drawCursor(&painter, p.cursorOffset, p.cursorPosition, q->cursorWidth());
    }

    if (p.previewBlock.isValid())
        q->paintFoldedBlockPreview(painter, p.previewBlock, p.previewOffset, p.er);
}

void TextEditorWidgetPrivate::paintRightOfWrapColumn(TextAreaPaint &p)
{
    if (m_shownWrapColumn <= 0)
        return;
    QPainter painter(q->viewport());
    p.lineX = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char('x')) * m_shownWrapColumn
            + q->contentOffset().x() + 4;
    if (p.lineX < p.width) {
        painter.fillRect(QRectF(p.lineX, p.er.top(), p.width - p.lineX, p.er.height()),
                         p.disabled.background());
    }
}

void TextEditorWidgetPrivate::paintNestingTints(QPainter &painter, const TextAreaPaint &p)
{
    if (m_nestingHighlight.open.isEmpty() || m_nestingHighlight.close.isEmpty()
            || m_nestingHighlight.visualIndent.isEmpty()) {
        return;
    }
    const QColor base = p.context.palette.base().color();
    const int count = m_nestingHighlight.visualIndent.size();
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid();
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        const int n = block.blockNumber();
        const int depth = int(std::count_if(m_nestingHighlight.open.cbegin(),
                                            m_nestingHighlight.open.cend(),
                                            [n](int open) { return open <= n; }))
                - int(std::count_if(m_nestingHighlight.close.cbegin(),
                                    m_nestingHighlight.close.cend(),
                                    [n](int close) { return close < n; }));
        if (count != 0 && depth >= 0) {
            for (int i = 0; i <= depth; ++i) {
                const QColor color = nestingTint(base, i, count);
                const int vi = i > 0 ? m_nestingHighlight.visualIndent.at(i - 1) : 0;
                QRectF rect = r;
                rect.setWidth(qMax(q->viewport()->width(), p.documentWidth));
                rect.setLeft(rect.left() + vi);
                if (rect.left() >= rect.right())
                    continue;
                // The wrap line stays visible through the tint.
                if (p.lineX > 0 && rect.left() < p.lineX && p.lineX < rect.right()) {
                    QRectF right = rect;
                    right.setLeft(p.lineX + 1);
                    painter.fillRect(right, color);
                    rect.setRight(p.lineX - 1);
                }
                painter.fillRect(rect, color);
            }
        }
        offset.ry() += r.height();
        if (offset.y() > p.height + 5)
            break;
    }
}

void TextEditorWidgetPrivate::collectSearchResults(const TextAreaPaint &p)
{
    m_searchResultOverlay->clear();
    if (m_searchExpr.pattern().isEmpty())
        return;
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid();
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        if (r.bottom() >= p.er.top() - 5 && r.top() <= p.er.bottom() + 5)
            highlightSearchResults(block, m_searchResultOverlay);
        offset.ry() += r.height();
        if (offset.y() > p.height + 5)
            break;
    }
}

void TextEditorWidgetPrivate::paintDisabledBlocks(QPainter &painter, const TextAreaPaint &p)
{
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid() && offset.y() <= p.height;
         block = nextShownBlock(block)) {
        QRectF r = q->blockBoundingRect(block).translated(offset);
        if (r.bottom() >= p.er.top() && r.top() <= p.er.bottom()
                && TextDocumentLayout::ifdefedOut(block)) {
            qreal right = p.width - offset.x();
            if (p.lineX > 0)
                right = qMin(p.lineX, right);
            r.setRight(right);
            painter.fillRect(r, p.disabled.background());
        }
        offset.ry() += r.height();
    }
}

void TextEditorWidgetPrivate::paintWrapLine(QPainter &painter, const TextAreaPaint &p)
{
    if (m_shownWrapColumn <= 0 || p.lineX >= p.width)
        return;
    const QColor base = p.context.palette.base().color();
    const QColor contrast = base.value() > 128 ? Qt::black : Qt::white;
    const QBrush background = p.disabled.background();
    const QColor mixed = mixColors(background.isOpaque() ? background.color() : base,
                                   contrast, 32);
    const QPen previous = painter.pen();
    painter.setPen(mixed);
    painter.drawLine(QPointF(p.lineX, p.er.top()), QPointF(p.lineX, p.er.bottom()));
    painter.setPen(previous);
}

void TextEditorWidgetPrivate::paintColumnFindScope(QPainter &painter, const TextAreaPaint &p)
{
    const int firstPosition = m_findScopeStart.block().position();
    const int lastPosition = m_findScopeEnd.block().position();
    const qreal spaceWidth = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '));
    QPointF offset = p.offset;
    for (QTextBlock block = q->firstVisibleBlock(); block.isValid() && offset.y() <= p.height;
         block = nextShownBlock(block)) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        offset.ry() += r.height();
        if (r.bottom() < p.er.top() || r.top() > p.er.bottom()
                || block.position() < firstPosition || block.position() > lastPosition) {
            continue;
        }
        QTextLayout *layout = block.layout();
        const QString text = block.text();
        int columnOffset = 0;
        const int relPos = positionAtColumn(text, m_findScopeFirstColumn, &columnOffset);
        const QTextLine line = layout->lineForTextPosition(relPos);
        const qreal x = line.cursorToX(relPos) + columnOffset * spaceWidth;
        int eColumnOffset = 0;
        const int eRelPos = positionAtColumn(text, m_findScopeLastColumn, &eColumnOffset);
        const QTextLine eLine = layout->lineForTextPosition(eRelPos);
        const qreal ex = eLine.cursorToX(eRelPos) + eColumnOffset * spaceWidth;

        QRectF rect = line.naturalTextRect().translated(0, r.top());
        rect.setLeft(r.left() + x);
        if (line.lineNumber() == eLine.lineNumber())
            rect.setRight(r.left() + ex);
        painter.fillRect(rect, p.scope.background());

        const QPen previous = painter.pen();
        painter.setPen(p.scope.foreground().color());
        if (block == m_findScopeStart.block())
            painter.drawLine(rect.topLeft(), rect.topRight());
        if (block == m_findScopeEnd.block())
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.setPen(previous);
    }
}

void TextEditorWidgetPrivate::paintPlainFindScope(QPainter &painter, const TextAreaPaint &p)
{
    TextEditorOverlay overlay(q);
    overlay.addOverlaySelection(m_findScopeStart.position(), m_findScopeEnd.position(),
                                p.scope.foreground().color(), p.scope.background().color(),
                                TextEditorOverlay::ExpandAtStart);
    overlay.setAlphaEnabled(false);
    overlay.paint(&painter, p.er);
}

void TextEditorWidgetPrivate::paintBlocks(QPainter &painter, TextAreaPaint &p)
{
    QPointF offset = p.offset;
    QTextBlock block = q->firstVisibleBlock();
    while (block.isValid()) {
        const QRectF r = q->blockBoundingRect(block).translated(offset);
        if (r.bottom() >= p.er.top() && r.top() <= p.er.bottom())
            paintBlock(painter, p, block, r, offset);
        offset.ry() += r.height();
        if (offset.y() > p.height)
            break;
        block = block.next();
        if (block.isValid() && !block.isVisible()) {
            if (block.blockNumber() == m_previewFoldBlockNumber) {
                p.previewBlock = block;
                p.previewOffset = offset;
            }
            block = q->document()->findBlockByLineNumber(block.firstLineNumber());
        }
    }
    p.walkedPastEnd = !block.isValid();
    p.endY = offset.y();
}

void TextEditorWidgetPrivate::paintBlock(QPainter &painter, TextAreaPaint &p,
                                         const QTextBlock &block, const QRectF &r,
                                         QPointF offset)
{
    QTextLayout *layout = block.layout();
    QTextOption option = layout->textOption();
    if (p.suppressSyntax && TextDocumentLayout::ifdefedOut(block)) {
        option.setFlags(option.flags() | QTextOption::SuppressColors);
        painter.setPen(p.disabled.foreground().color());
    } else {
        option.setFlags(option.flags() & ~QTextOption::SuppressColors);
        painter.setPen(p.context.palette.text().color());
    }
    layout->setTextOption(option);
    layout->setFont(q->document()->defaultFont());

    const int blockPos = block.position();
    const int blockLen = block.length();
    QVector<QTextLayout::FormatRange> selections;
    QVector<QTextLayout::FormatRange> prioritySelections;
    for (int i = 0; i < p.context.selections.size(); ++i) {
        const QAbstractTextDocumentLayout::Selection &range = p.context.selections.at(i);
        const int s = range.cursor.selectionStart() - blockPos;
        const int e = range.cursor.selectionEnd() - blockPos;
        if (s >= blockLen || e < 0 || e < s)
            continue;
        QTextLayout::FormatRange o;
        o.start = s;
        o.length = e - s;
        o.format = range.format;
        if (i == p.blockSelectionIndex) {
            const QString text = block.text();
            o.start = positionAtColumn(text, qMin(m_blockSelection.positionColumn,
                                                  m_blockSelection.anchorColumn));
            o.length = positionAtColumn(text, qMax(m_blockSelection.positionColumn,
                                                   m_blockSelection.anchorColumn)) - o.start;
        }
        // The main selection and underlines are drawn over syntax and other ranges.
        const bool underlineOnly = o.format.foreground().style() == Qt::NoBrush
                && o.format.underlineStyle() != QTextCharFormat::NoUnderline
                && o.format.background().style() == Qt::NoBrush;
        if ((p.hasMainSelection && i == p.context.selections.size() - 1) || underlineOnly) {
            if (q->isSelectionShownInBlock(block.blockNumber()))
                prioritySelections.append(o);
        } else {
            selections.append(o);
        }
    }
    selections += prioritySelections;

    if (m_highlightCurrentLine && block == p.cursorBlock) {
        const QTextLine line = layout->lineForTextPosition(q->textCursor().positionInBlock());
        if (line.isValid()) {
            QRectF rect = line.rect().translated(0, r.top());
            rect.setLeft(0);
            rect.setRight(p.width - p.offset.x());
            // Translucent, so block tints and the find scope show through.
            QColor color = p.currentLine.background().color();
            color.setAlpha(128);
            if (!p.editable && !p.er.contains(rect.toRect())) {
                QRect updateRect = p.er;
                updateRect.setLeft(0);
                updateRect.setRight(p.width - int(p.offset.x()));
                // Asking again for the strip just being painted would never end.
                if (updateRect != p.er)
                    q->viewport()->update(updateRect);
            }
            painter.fillRect(rect, color);
        }
    }

    QRectF blockCursorRect;
    const int firstBlock = qMin(m_blockSelection.positionBlock, m_blockSelection.anchorBlock);
    const int lastBlock = qMax(m_blockSelection.positionBlock, m_blockSelection.anchorBlock);
    if (m_inBlockSelectionMode && block.blockNumber() >= firstBlock
            && block.blockNumber() <= lastBlock) {
        paintBlockSelection(painter, p, block, r, &selections, &blockCursorRect);
    }

    const int cursorPos = p.context.cursorPosition;
    const bool drawCursor = cursorPos >= blockPos && cursorPos < blockPos + blockLen;
    const bool asBlock = drawCursor && q->overwriteMode() && !m_inBlockSelectionMode;
    if (asBlock) {
        const int rel = cursorPos - blockPos;
        const QTextLine line = layout->lineForTextPosition(rel);
        qreal x = line.cursorToX(rel);
        qreal w = 0;
        bool inverted = true;
        if (rel < line.textLength() - line.textStart()) {
            w = line.cursorToX(rel + 1) - x;
            if (q->document()->characterAt(cursorPos) == QLatin1Char('\t')) {
                // A space-wide cell at the tab's right end; the tab is not inverted.
                inverted = false;
                const qreal spaceWidth = QFontMetricsF(layout->font())
                        .horizontalAdvance(QLatin1Char(' '));
                if (w > spaceWidth) {
                    x += w - spaceWidth;
                    w = spaceWidth;
                }
            }
        } else {
            w = QFontMetrics(layout->font()).horizontalAdvance(QLatin1Char(' '));
        }
        painter.fillRect(QRectF(r.left() + x, line.y() + r.top(), w, line.height()),
                         p.context.palette.text());
        if (inverted)
            selections.append(blockCursorFormatRange(rel, p.context.palette));
    }

    q->drawBlockText(painter, block, offset, selections, p.er);

    if ((drawCursor && !asBlock)
            || (p.editable && cursorPos < -1 && !layout->preeditAreaText().isEmpty())) {
        p.cursorLayout = layout;
        p.cursorOffset = offset;
        p.cursorPen = painter.pen();
        p.cursorPosition = cursorPos < -1 ? layout->preeditAreaPosition() - (cursorPos + 2)
                                          : cursorPos - blockPos;
    }

    if (blockCursorRect.width() > 0 && blockCursorRect.height() > 0)
        painter.fillRect(blockCursorRect, p.context.palette.text());
}

void TextEditorWidgetPrivate::paintBlockSelection(QPainter &painter, const TextAreaPaint &p,
                                                  const QTextBlock &block, const QRectF &r,
                                                  QVector<QTextLayout::FormatRange> *selections,
                                                  QRectF *blockCursorRect)
{
    QTextLayout *layout = block.layout();
    const QString text = block.text();
    const int firstColumn = qMin(m_blockSelection.positionColumn, m_blockSelection.anchorColumn);
    const int lastColumn = qMax(m_blockSelection.positionColumn, m_blockSelection.anchorColumn);
    const qreal spaceWidth = QFontMetricsF(q->font()).horizontalAdvance(QLatin1Char(' '));
    const bool overwrite = q->overwriteMode();
    const int cursorWidth = overwrite ? QFontMetrics(q->font()).horizontalAdvance(QLatin1Char(' '))
                                      : q->cursorWidth();
    // A character the block cursor can invert, rather than a cell beside it.
    auto invertible = [&](int relPos, int columnOffset) {
        return overwrite && columnOffset == 0 && relPos < text.length()
                && text.at(relPos) != QLatin1Char('\t') && text.at(relPos) != QLatin1Char('\n');
    };

    int columnOffset = 0;
    const int relPos = positionAtColumn(text, firstColumn, &columnOffset);
    int eColumnOffset = 0;
    const int eRelPos = positionAtColumn(text, lastColumn, &eColumnOffset);
    const QTextLine line = layout->lineForTextPosition(relPos);
    const QTextLine eLine = layout->lineForTextPosition(eRelPos);
    const qreal x = line.cursorToX(relPos) + columnOffset * spaceWidth;
    const qreal ex = eLine.cursorToX(eRelPos) + eColumnOffset * spaceWidth;

    QRectF rect = line.naturalTextRect().translated(0, r.top());
    rect.setLeft(r.left() + x);
    if (line.lineNumber() == eLine.lineNumber())
        rect.setRight(r.left() + ex);
    painter.fillRect(rect, p.context.palette.highlight());
    if (m_cursorVisible && firstColumn == m_blockSelection.positionColumn) {
        if (invertible(relPos, columnOffset)) {
            selections->append(blockCursorFormatRange(relPos, p.context.palette));
        } else {
            *blockCursorRect = rect;
            blockCursorRect->setRight(rect.left() + cursorWidth);
        }
    }
    for (int i = line.lineNumber() + 1; i < eLine.lineNumber(); ++i) {
        QRectF between = layout->lineAt(i).naturalTextRect().translated(0, r.top());
        between.setLeft(r.left() + x);
        painter.fillRect(between, p.context.palette.highlight());
    }
    rect = eLine.naturalTextRect().translated(0, r.top());
    rect.setRight(r.left() + ex);
    if (eLine.lineNumber() != line.lineNumber())
        painter.fillRect(rect, p.context.palette.highlight());
    if (m_cursorVisible && lastColumn == m_blockSelection.positionColumn) {
        if (invertible(eRelPos, eColumnOffset)) {
            selections->append(blockCursorFormatRange(eRelPos, p.context.palette));
        } else {
            *blockCursorRect = QRectF(rect.right(), rect.top(), cursorWidth, rect.height());
        }
    }
}

void TextEditorWidgetPrivate::paintDecorations(QPainter &painter, const TextAreaPaint &p)
{
    const QPointF offset = q->contentOffset();
    QTextBlock block = q->firstVisibleBlock();
    qreal top = q->blockBoundingGeometry(block).translated(offset).top();
    qreal bottom = top + q->blockBoundingRect(block).height();
    while (block.isValid() && top <= p.er.bottom()) {
        const QTextBlock next = block.next();
        QTextBlock nextVisible = next;
        if (nextVisible.isValid() && !nextVisible.isVisible()) {
            nextVisible = q->document()->findBlockByLineNumber(nextVisible.firstLineNumber());
            while (nextVisible.isValid() && !nextVisible.isVisible())
                nextVisible = nextVisible.next();
        }
        if (block.isVisible() && bottom >= p.er.top()) {
            paintWhitespaceMarkers(painter, block, offset, top);
            if (next.isValid() && !next.isVisible()
                    && q->isFoldPlaceholderShown(block.blockNumber())) {
                paintFoldPlaceholder(painter, block, next, nextVisible, offset, top);
            }
        }
        block = nextVisible;
        top = bottom;
        if (block.isValid())
            bottom = top + q->blockBoundingRect(block).height();
    }
}

void TextEditorWidgetPrivate::paintWhitespaceMarkers(QPainter &painter, const QTextBlock &block,
                                                     QPointF offset, qreal top)
{
    QTextLayout *layout = block.layout();
    const bool isLastBlock = block == q->document()->lastBlock();
    if (!m_displaySettings.m_visualizeWhitespace || (layout->lineCount() < 2 && !isLastBlock))
        return;
    painter.save();
    painter.setPen(Qt::lightGray);
    for (int i = 0; i < layout->lineCount() - 1; ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF lineRect = line.naturalTextRect().translated(offset.x(), top);
        painter.drawText(QPointF(lineRect.right(), lineRect.top() + line.ascent()),
                         QString(QChar(0x21B5)));
    }
    if (isLastBlock && layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(layout->lineCount() - 1);
        const QRectF lineRect = line.naturalTextRect().translated(offset.x(), top)
                .adjusted(0, 0, -1, -1);
        const QPointF pos(lineRect.right() + 8, lineRect.top() + line.ascent());
        QPainterPath path;
        path.moveTo(pos);
        path.lineTo(pos + QPointF(-4, -4));
        path.lineTo(pos + QPointF(0, -8));
        path.lineTo(pos + QPointF(4, -4));
        path.closeSubpath();
        painter.fillPath(path, painter.pen().color());
    }
    painter.restore();
}

void TextEditorWidgetPrivate::paintFoldPlaceholder(QPainter &painter, const QTextBlock &block,
                                                   const QTextBlock &next,
                                                   const QTextBlock &nextVisible,
                                                   QPointF offset, qreal top)
{
    const QTextCursor cursor = q->textCursor();
    const bool selected = cursor.hasSelection() && cursor.selectionStart() <= next.position()
            && next.position() < cursor.selectionEnd();
    const QPalette &palette = q->palette();
    painter.save();
    if (selected) {
        painter.setBrush(palette.highlight());
    } else {
        const QColor penColor = q->foldPlaceholderPenColor(block.blockNumber());
        if (penColor.isValid())
            painter.setPen(penColor);
    }

    QString text = q->foldPlaceholderText(block);
    const QRectF box = foldPlaceholderRect(block, offset, top);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    painter.drawRoundedRect(box.adjusted(0, 0, 0, -1), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-0.5, -0.5);

    // The folded region lends its opening and closing characters.
    if (TextBlockUserData *nextData = TextDocumentLayout::testUserData(next)) {
        if (nextData->foldingStartIncluded())
            text.prepend(next.text().trimmed().left(1));
    }
    const QTextBlock last = nextVisible.isValid() ? nextVisible.previous()
                                                  : q->document()->lastBlock();
    if (TextBlockUserData *lastData = TextDocumentLayout::testUserData(last)) {
        if (lastData->foldingEndIncluded()) {
            QString right = last.text().trimmed();
            const bool semicolon = right.endsWith(QLatin1Char(';'));
            if (semicolon) {
                right.chop(1);
                right = right.trimmed();
            }
            text += right.right(right.endsWith(QLatin1Char('/')) ? 2 : 1);
            if (semicolon)
                text += QLatin1Char(';');
        }
    }

    if (selected)
        painter.setPen(palette.highlightedText().color());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void TextEditorWidgetPrivate::setHighlightCurrentLine(bool highlight)
{
    m_highlightCurrentLine = highlight;
    refreshCurrentLineHighlight();
}

void TextEditorWidgetPrivate::refreshCurrentLineHighlight()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_highlightCurrentLine && m_document) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(
                    m_document->fontSettings().toTextCharFormat(C_CURRENT_LINE).background());
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = q->textCursor();
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    updateScrollBarCurrentLineMark();
    q->setExtraSelections(TextEditorWidget::CurrentLineSelection, selections);

    // The margin shows the whole current block highlighted, not only its line.
    const int blockNumber = q->textCursor().blockNumber();
    if (blockNumber == m_cursorBlockNumber)
        return;
    if (m_extraArea) {
        const QPointF offset = q->contentOffset();
        const QTextBlock previous = q->document()->findBlockByNumber(m_cursorBlockNumber);
        if (previous.isValid()) {
            m_extraArea->update(q->blockBoundingGeometry(previous).translated(offset)
                                .toAlignedRect());
        }
        const QTextBlock current = q->document()->findBlockByNumber(blockNumber);
        if (current.isValid() && current.isVisible()) {
            m_extraArea->update(q->blockBoundingGeometry(current).translated(offset)
                                .toAlignedRect());
        }
    }
    m_cursorBlockNumber = blockNumber;
}

void TextEditorWidgetPrivate::refreshCursorHighlights()
{
    if (m_parenthesesMatchingEnabled && q->hasFocus()) {
        if (q->extraSelections(TextEditorWidget::ParenthesesMatchingSelection).isEmpty()
                && m_animator.isNull()) {
            // Nothing is shown yet: a short delay avoids flicker while typing.
            m_parenthesesMatchingTimer.start(50);
        } else {
            // A highlight must not stick once the setting is off.
            if (!m_displaySettings.m_highlightMatchingParentheses)
                q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, {});
            // After the highlighter has updated the block's parentheses.
            m_parenthesesMatchingTimer.start(0);
        }
    }
    refreshCurrentLineHighlight();
    if (m_displaySettings.m_highlightBlocks) {
        m_hoveredFoldBlockNumber = q->textCursor().blockNumber();
        m_nestingHighlightTimer.start(100);
    }
}

void TextEditorWidgetPrivate::restartCursorFlash()
{
    m_cursorVisible = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (flashTime > 0)
        m_cursorFlashTimer.start(flashTime / 2, q);
}

void TextEditorWidgetPrivate::applyFindScope(const QTextCursor &start, const QTextCursor &end,
                                             int firstColumn, int lastColumn)
{
    if (start == m_findScopeStart && end == m_findScopeEnd
            && firstColumn == m_findScopeFirstColumn && lastColumn == m_findScopeLastColumn) {
        return;
    }
    m_findScopeStart = start;
    m_findScopeEnd = end;
    m_findScopeFirstColumn = firstColumn;
    m_findScopeLastColumn = lastColumn;
    q->viewport()->update();
    startScrollBarSearch();
}

bool TextEditorWidgetPrivate::inFindScope(const QTextCursor &cursor) const
{
    if (cursor.isNull())
        return false;
    return inFindScope(cursor.selectionStart(), cursor.selectionEnd());
}

bool TextEditorWidgetPrivate::inFindScope(int start, int end) const
{
    if (m_findScopeStart.isNull())
        return true;
    if (start < m_findScopeStart.position() || end > m_findScopeEnd.position())
        return false;
    if (m_findScopeFirstColumn < 0)
        return true;
    const QTextBlock block = q->document()->findBlock(start);
    if (block != q->document()->findBlock(end))
        return false;
    const QString text = block.text();
    return start - block.position() >= positionAtColumn(text, m_findScopeFirstColumn)
            && end - block.position() <= positionAtColumn(text, m_findScopeLastColumn);
}

void TextEditorWidgetPrivate::onLayoutBlockUpdate(const QTextBlock &block)
{
    if (s_inLayoutBlockUpdate)
        return;
    s_inLayoutBlockUpdate = true;
    if (m_overlay->isVisible()) {
        q->viewport()->update();
    } else {
        // A changed highlighter state may invalidate the fold marker above.
        const QTextBlock previous = block.previous();
        if (previous.isValid() && previous.userState() != block.userState())
            emit q->requestBlockUpdate(previous);
        if (!m_findScopeStart.isNull()
                && block.position() < m_findScopeEnd.position()
                && block.position() + block.length() >= m_findScopeStart.position()) {
            QTextBlock scopeBlock = q->document()->findBlock(m_findScopeStart.position());
            do {
                emit q->requestBlockUpdate(scopeBlock);
                scopeBlock = scopeBlock.next();
            } while (scopeBlock.isValid() && scopeBlock.position() < m_findScopeEnd.position());
        }
    }
    s_inLayoutBlockUpdate = false;
}

void TextEditorWidgetPrivate::onHighlightAllRequested(const QString &text, Core::FindFlags flags)
{
    // The flags count too: toggling the case must not keep the old marks.
    if (m_searchExpr.pattern() == text && m_findFlags == flags)
        return;
    m_searchExpr.setPattern(text);
    m_searchExpr.setPatternSyntax(flags & Core::FindRegularExpression ? QRegExp::RegExp
                                                                      : QRegExp::FixedString);
    m_searchExpr.setCaseSensitivity(flags & Core::FindCaseSensitive ? Qt::CaseSensitive
                                                                    : Qt::CaseInsensitive);
    m_findFlags = flags;
    m_delayedUpdateTimer.start(50);
    if (m_highlightScrollBar)
        m_scrollBarUpdateTimer.start(50);
}

void TextEditorWidgetPrivate::highlightSearchResults(const QTextBlock &block,
                                                     TextEditorOverlay *overlay)
{
    if (m_searchExpr.pattern().isEmpty())
        return;
    QString text = block.text();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    const int blockPosition = block.position();
    const QTextCursor cursor = q->textCursor();
    const QColor color = m_document->fontSettings().toTextCharFormat(C_SEARCH_RESULT)
            .background().color();
    int idx = -1;
    int l = 1;
    while (idx < text.length()) {
        idx = m_searchExpr.indexIn(text, idx + l);
        if (idx < 0)
            break;
        l = m_searchExpr.matchedLength();
        if (l == 0)
            break;
        if ((m_findFlags & Core::FindWholeWords)
                && ((idx > 0 && isWordCharacter(text.at(idx - 1)))
                    || (idx + l < text.length() && isWordCharacter(text.at(idx + l))))) {
            continue;
        }
        const int start = blockPosition + idx;
        const int end = start + l;
        if (!inFindScope(start, end))
            continue;
        const bool isSelection = cursor.selectionStart() == start && cursor.selectionEnd() == end;
        overlay->addOverlaySelection(start, end, color, QColor(),
                                     isSelection ? uint(TextEditorOverlay::DropShadow) : 0u);
    }
}

void TextEditorWidgetPrivate::setupScrollBarMarks()
{
    if (m_displaySettings.m_scrollBarHighlights) {
        if (m_highlightScrollBar)
            return;
        m_highlightScrollBar = new Core::HighlightScrollBar(Qt::Vertical, q);
        m_highlightScrollBar->setCategoryColor(ScrollBarSearchResultCategory,
                                               Utils::Theme::TextEditor_SearchResult_ScrollBarColor);
        m_highlightScrollBar->setCategoryPriority(ScrollBarSearchResultCategory, 2);
        m_highlightScrollBar->setCategoryColor(ScrollBarCurrentLineCategory,
                                               Utils::Theme::TextEditor_CurrentLine_ScrollBarColor);
        m_highlightScrollBar->setCategoryPriority(ScrollBarCurrentLineCategory, 3);
        q->setVerticalScrollBar(m_highlightScrollBar);
        startScrollBarSearch();
        scheduleScrollBarMarksUpdate();
    } else if (m_highlightScrollBar) {
        // The scroll area deletes the bar it replaces.
        q->setVerticalScrollBar(new QScrollBar(Qt::Vertical, q));
        m_highlightScrollBar = nullptr;
    }
}

void TextEditorWidgetPrivate::startScrollBarSearch()
{
    if (!m_highlightScrollBar)
        return;
    m_highlightScrollBar->removeMarks(ScrollBarSearchResultCategory);
    m_searchResults.clear();
    if (m_searchWatcher) {
        m_searchWatcher->disconnect();
        m_searchWatcher->cancel();
        m_searchWatcher->deleteLater();
        m_searchWatcher = nullptr;
    }
    if (m_searchExpr.pattern().isEmpty() || !m_document)
        return;

    adjustScrollBarMarkRange();
    m_searchWatcher = new QFutureWatcher<Utils::FileSearchResultList>(this);
    connect(m_searchWatcher, &QFutureWatcherBase::resultsReadyAt,
            this, &TextEditorWidgetPrivate::onScrollBarSearchResults);
    connect(m_searchWatcher, &QFutureWatcherBase::finished,
            this, &TextEditorWidgetPrivate::onScrollBarSearchFinished);
    m_searchWatcher->setPendingResultsLimit(10);

    // The unsaved text is searched, not the file on disk.
    const QString fileName = m_document->filePath().toString();
    auto files = new Utils::FileListIterator(
                {fileName}, {const_cast<QTextCodec *>(m_document->codec())});
    const QMap<QString, QString> contents{{fileName, m_document->plainText()}};
    const QTextDocument::FindFlags flags = Core::textDocumentFlagsForFindFlags(m_findFlags);
    const QString pattern = m_searchExpr.pattern();
    m_searchWatcher->setFuture(m_findFlags & Core::FindRegularExpression
                               ? Utils::searchFilesRegExp(pattern, files, flags, contents)
                               : Utils::searchFiles(pattern, files, flags, contents));
}

void TextEditorWidgetPrivate::onScrollBarSearchResults(int beginIndex, int endIndex)
{
    QVector<SearchResult> results;
    QTextDocument *doc = q->document();
    for (int index = beginIndex; index < endIndex; ++index) {
        const Utils::FileSearchResultList batch = m_searchWatcher->resultAt(index);
        for (const Utils::FileSearchResult &result : batch) {
            // The text may have changed since the search took its copy.
            const QTextBlock block = doc->findBlockByNumber(result.lineNumber - 1);
            if (!block.isValid())
                continue;
            const int start = block.position() + result.matchStart;
            if (inFindScope(start, start + result.matchLength))
                results.append({start, result.matchLength});
        }
    }
    m_searchResults += results;
    addScrollBarSearchMarks(results);
}

void TextEditorWidgetPrivate::onScrollBarSearchFinished()
{
    m_searchWatcher->deleteLater();
    m_searchWatcher = nullptr;
}

void TextEditorWidgetPrivate::adjustScrollBarMarkRange()
{
    if (!m_highlightScrollBar)
        return;
    const qreal lineSpacing = QFontMetricsF(q->font()).lineSpacing();
    if (lineSpacing == 0)
        return;
    const qreal offset = q->contentOffset().y();
    m_highlightScrollBar->setVisibleSpan(float((q->viewport()->height() - offset) / lineSpacing));
    m_highlightScrollBar->setSpanOffset(float(offset / lineSpacing));
}

void TextEditorWidgetPrivate::updateScrollBarCurrentLineMark()
{
    if (!m_highlightCurrentLine || !m_highlightScrollBar)
        return;
    m_highlightScrollBar->removeMarks(ScrollBarCurrentLineCategory);
    if (m_highlightScrollBar->maximum() <= 0)
        return;
    const QTextCursor cursor = q->textCursor();
    const QTextBlock block = cursor.block();
    const QTextLine line = block.layout()->lineForTextPosition(cursor.positionInBlock());
    m_highlightScrollBar->addMark(ScrollBarCurrentLineCategory,
                                  block.firstLineNumber() + qMax(0, line.lineNumber()));
}

void TextEditorWidgetPrivate::scheduleScrollBarMarksUpdate()
{
    if (m_scrollBarUpdateScheduled)
        return;
    m_scrollBarUpdateScheduled = true;
    QTimer::singleShot(0, this, &TextEditorWidgetPrivate::updateScrollBarMarks);
}

void TextEditorWidgetPrivate::updateScrollBarMarks()
{
    m_scrollBarUpdateScheduled = false;
    if (!m_highlightScrollBar)
        return;
    m_highlightScrollBar->clearMarks();
    updateScrollBarCurrentLineMark();
    addScrollBarSearchMarks(m_searchResults);
    if (!m_document)
        return;

    QHash<Core::Id, QSet<int>> markLines;
    QTextDocument *doc = q->document();
    for (const TextMark *mark : m_document->marks()) {
        if (!mark->isVisible() || !TextMark::categoryHasColor(mark->category()))
            continue;
        m_highlightScrollBar->setCategoryPriority(mark->category(), mark->priority());
        const QTextBlock block = doc->findBlockByNumber(mark->lineNumber() - 1);
        if (block.isVisible())
            markLines[mark->category()].insert(block.firstLineNumber());
    }
    for (auto it = markLines.cbegin(), end = markLines.cend(); it != end; ++it) {
        m_highlightScrollBar->setCategoryColor(it.key(), TextMark::categoryColor(it.key()));
        m_highlightScrollBar->addMarks(it.key(), it.value());
    }
}

void TextEditorWidgetPrivate::addScrollBarSearchMarks(const QVector<SearchResult> &results)
{
    if (!m_highlightScrollBar)
        return;
    QSet<int> lines;
    QTextDocument *doc = q->document();
    for (const SearchResult &result : results) {
        const QTextBlock block = doc->findBlock(result.start);
        if (!block.isValid() || !block.isVisible())
            continue;
        QTextLayout *layout = block.layout();
        const int relative = result.start - block.position();
        const int first = qMax(0, layout->lineForTextPosition(relative).lineNumber());
        const int last = qMax(first, layout->lineForTextPosition(relative + result.length)
                              .lineNumber());
        for (int line = first; line <= last; ++line)
            lines.insert(block.firstLineNumber() + line);
    }
    m_highlightScrollBar->addMarks(ScrollBarSearchResultCategory, lines);
}

} // namespace Internal

void TextEditorWidget::paintEvent(QPaintEvent *e)
{
    if (!d->m_document) {
        QPlainTextEdit::paintEvent(e);
        return;
    }
    d->paintTextArea(e);
}

void TextEditorWidget::timerEvent(QTimerEvent *e)
{
    if (e->timerId() == d->m_autoScrollTimer.timerId()) {
        d->autoScrollStep();
        return;
    }
    if (e->timerId() == d->m_foldedBlockTimer.timerId()) {
        d->showPendingFoldedBlockPreview();
        return;
    }
    if (e->timerId() == d->m_cursorFlashTimer.timerId()) {
        d->m_cursorVisible = !d->m_cursorVisible;
        viewport()->update();
    }
    QPlainTextEdit::timerEvent(e);
}

void TextEditorWidget::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    d->m_extraArea->setGeometry(QStyle::visualRect(layoutDirection(), cr,
                                                   QRect(cr.left(), cr.top(),
                                                         computeExtraAreaWidth(), cr.height())));
    d->adjustScrollBarMarkRange();
    d->updateScrollBarCurrentLineMark();
}

void TextEditorWidget::drawBlockText(QPainter &painter, const QTextBlock &block, QPointF offset,
                                     const QVector<QTextLayout::FormatRange> &selections,
                                     const QRect &clipRect) const
{
    block.layout()->draw(&painter, offset, selections, clipRect);
}

bool TextEditorWidget::isSelectionShownInBlock(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return true;
}

bool TextEditorWidget::isFoldPlaceholderShown(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return true;
}

QColor TextEditorWidget::foldPlaceholderPenColor(int blockNumber) const
{
    Q_UNUSED(blockNumber)
    return QColor();
}

QString TextEditorWidget::foldPlaceholderText(const QTextBlock &block) const
{
    Q_UNUSED(block)
    return QStringLiteral("...");
}

// Shows the hidden text of a folded region on a rounded panel over the lines
// below its placeholder. The hidden blocks are laid out only for this.
void TextEditorWidget::paintFoldedBlockPreview(QPainter &painter, const QTextBlock &first,
                                               QPointF offset, const QRect &clip)
{
    const int margin = int(document()->documentMargin());
    qreal width = 0;
    qreal height = 0;
    QTextBlock block = first;
    for (; block.isValid() && !block.isVisible(); block = block.next()) {
        block.setVisible(true);
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            width = qMax(width, layout->lineAt(i).naturalTextWidth() + 2 * margin);
        height += blockBoundingRect(block).height();
        block.setVisible(false);
        block.setLineCount(0);
    }
    const QTextBlock end = block;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    const QTextCharFormat disabled = d->m_document->fontSettings()
            .toTextCharFormat(C_DISABLED_CODE);
    painter.setBrush(disabled.hasProperty(QTextFormat::BackgroundBrush) ? disabled.background()
                                                                        : palette().base());
    painter.drawRoundedRect(QRectF(offset.x(), offset.y(), width, height), 3, 3);
    painter.restore();

    for (block = first; block.isValid() && block != end; block = block.next()) {
        block.setVisible(true);
        const qreal blockHeight = blockBoundingRect(block).height();
        block.layout()->draw(&painter, offset, {}, clip);
        block.setVisible(false);
        block.setLineCount(0);
        offset.ry() += blockHeight;
    }
}

// Parentheses and editor state

namespace Internal {

void TextEditorWidgetPrivate::refreshParenthesisMatch()
{
    if (q->isReadOnly())
        return;
    const bool highlight = m_displaySettings.m_highlightMatchingParentheses;
    const bool animate = m_displaySettings.m_animateMatchingParentheses;
    if (!highlight && !animate)
        return;

    QTextCursor backward = q->textCursor();
    QTextCursor forward = backward;
    // The character under the overwrite cursor counts as the one before it.
    if (q->overwriteMode())
        backward.movePosition(QTextCursor::Right);
    const TextBlockUserData::MatchType backwardType =
            TextBlockUserData::matchCursorBackward(&backward);
    const TextBlockUserData::MatchType forwardType =
            TextBlockUserData::matchCursorForward(&forward);

    if (backwardType == TextBlockUserData::NoMatch && forwardType == TextBlockUserData::NoMatch) {
        q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, {});
        return;
    }

    const FontSettings &fontSettings = m_document->fontSettings();
    const QTextCharFormat matchFormat = fontSettings.toTextCharFormat(C_PARENTHESES);
    const QTextCharFormat mismatchFormat = fontSettings.toTextCharFormat(C_PARENTHESES_MISMATCH);
    QList<QTextEdit::ExtraSelection> selections;
    int animatePosition = -1;

    const auto addCharacter = [&](const QTextCursor &from, int position) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = from;
        sel.cursor.setPosition(position);
        sel.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        sel.format = matchFormat;
        selections.append(sel);
    };
    const auto addMismatch = [&](const QTextCursor &span) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = span;
        sel.format = mismatchFormat;
        selections.append(sel);
    };

    if (backward.hasSelection()) {
        if (backwardType == TextBlockUserData::Mismatch) {
            addMismatch(backward);
        } else {
            const int start = backward.selectionStart();
            addCharacter(backward, start);
            animatePosition = animate && q->document()->findBlock(start).isVisible() ? start : -1;
            addCharacter(backward, backward.selectionEnd() - 1);
        }
    }
    if (forward.hasSelection()) {
        if (forwardType == TextBlockUserData::Mismatch) {
            addMismatch(forward);
        } else {
            const int end = forward.selectionEnd() - 1;
            addCharacter(forward, forward.selectionStart());
            addCharacter(forward, end);
            if (animate && q->document()->findBlock(end).isVisible())
                animatePosition = end;
        }
    }

    if (animatePosition >= 0) {
        // A parenthesis already shown is not animated again.
        const QList<QTextEdit::ExtraSelection> shown =
                q->extraSelections(TextEditorWidget::ParenthesesMatchingSelection);
        for (const QTextEdit::ExtraSelection &sel : shown) {
            if (sel.cursor.selectionStart() == animatePosition
                    || sel.cursor.selectionEnd() == animatePosition + 1) {
                animatePosition = -1;
                break;
            }
        }
    }

    if (animatePosition >= 0) {
        finishAnimation();
        m_animator = new TextEditorAnimator(this);
        m_animator->setPosition(animatePosition);
        QPalette palette;
        palette.setBrush(QPalette::Text, matchFormat.foreground());
        palette.setBrush(QPalette::Base, matchFormat.background());
        m_animator->setAppearance(q->font(), palette, q->characterAt(animatePosition));
        connect(m_animator.data(), &TextEditorAnimator::updateRequest,
                this, &TextEditorWidgetPrivate::repaintAnimation);
    }

    if (highlight)
        q->setExtraSelections(TextEditorWidget::ParenthesesMatchingSelection, selections);
}

void TextEditorWidgetPrivate::repaintAnimation(int position, QPointF lastPos, QRectF rect)
{
    QTextCursor cursor = q->textCursor();
    cursor.setPosition(position);
    const QPointF topLeft = q->cursorRect(cursor).topLeft();
    q->viewport()->update(QRectF(topLeft + rect.topLeft(), rect.size()).toAlignedRect());
    if (!lastPos.isNull())
        q->viewport()->update(QRectF(lastPos + rect.topLeft(), rect.size()).toAlignedRect());
}

void TextEditorWidgetPrivate::finishAnimation()
{
    if (m_animator)
        m_animator->finishNow();
}

void TextEditorWidgetPrivate::recordNavigationPosition()
{
    m_navigationSavePending = true;
    m_pendingNavigationState = q->saveState();
}

void TextEditorWidgetPrivate::updateCursorPosition()
{
    const QTextCursor cursor = q->textCursor();
    const QTextBlock block = cursor.block();
    const int line = block.blockNumber() + 1;
    const int column = m_document->tabSettings().columnAt(block.text(), cursor.positionInBlock())
            + 1;
    m_cursorPositionLabel->show();
    m_cursorPositionLabel->setText(TextEditorWidget::tr("Line: %1, Col: %2").arg(line).arg(column),
                                   TextEditorWidget::tr("Line: 9999, Col: 999"));
    m_contextHelpId.clear();
    if (!block.isVisible())
        q->ensureCursorVisible();
}

void TextEditorWidgetPrivate::updateEncodingLabel()
{
    const QTextCodec *codec = m_document->codec();
    const QString name = codec ? QString::fromLatin1(codec->name()) : QString();
    m_fileEncodingLabel->setText(name, name);
}

void TextEditorWidgetPrivate::updateDecodingErrorBar()
{
    static const Core::Id selectEncodingId("TextEditor.SelectEncoding");
    const bool hasError = m_document->hasDecodingError();
    q->setReadOnly(hasError);
    Core::InfoBar *infoBar = m_document->infoBar();
    if (!hasError) {
        infoBar->removeInfo(selectEncodingId);
        return;
    }
    if (!infoBar->canInfoBeAdded(selectEncodingId))
        return;
    const QTextCodec *codec = m_document->codec();
    Core::InfoBarEntry info(selectEncodingId,
                            TextEditorWidget::tr("<b>Error:</b> Could not decode \"%1\" with \"%2\"-"
                                                 "encoding. Editing not possible.")
                                .arg(m_document->displayName().toHtmlEscaped(),
                                     codec ? QString::fromLatin1(codec->name()) : QString()));
    info.setCustomButtonInfo(TextEditorWidget::tr("Select Encoding"),
                             [this] { q->selectEncoding(); });
    infoBar->addInfo(info);
}

void TextEditorWidgetPrivate::updateSyntaxInfoBar()
{
    static const Core::Id infoSyntaxDefinitionId("TextEditor.InfoSyntaxDefinition");
    Core::InfoBar *infoBar = m_document->infoBar();
    if (!m_isMissingSyntaxDefinition) {
        infoBar->removeInfo(infoSyntaxDefinitionId);
        return;
    }
    if (!infoBar->canInfoBeAdded(infoSyntaxDefinitionId))
        return;
    Core::InfoBarEntry info(infoSyntaxDefinitionId,
                            TextEditorWidget::tr("A highlight definition was not found for this "
                                                 "file. Would you like to try to find one?"),
                            Core::InfoBarEntry::GlobalSuppressionOn);
    info.setCustomButtonInfo(TextEditorWidget::tr("Show Highlighter Options..."), [this] {
        Core::ICore::showOptionsDialog("E.HighlighterSettings", q);
    });
    infoBar->addInfo(info);
}

void TextEditorWidgetPrivate::reconfigure()
{
    m_document->setMimeType(
            Utils::MimeDatabase().mimeTypeForFile(m_document->filePath().toString()).name());
    q->configureGenericHighlighter();
}

} // namespace Internal

void TextEditorWidget::insertExtraToolBarWidget(Side side, QWidget *widget)
{
    if (widget->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
        if (d->m_toolBarStretch)
            d->m_toolBarStretch->deleteLater();
        d->m_toolBarStretch = nullptr;
    }
    if (side == Right) {
        d->m_toolBar->insertWidget(d->m_cursorPositionLabelAction, widget);
        return;
    }
    const QList<QAction *> actions = d->m_toolBar->actions();
    d->m_toolBar->insertWidget(actions.isEmpty() ? nullptr : actions.first(), widget);
}

void TextEditorWidget::selectEncoding()
{
    TextDocument *doc = d->m_document.data();
    CodecSelector selector(this, doc);
    switch (selector.exec()) {
    case CodecSelector::Reload: {
        const QTextCodec *oldCodec = doc->codec();
        QString errorString;
        if (!doc->reload(&errorString, selector.selectedCodec())) {
            // A failed reload keeps the text, so it keeps the codec too.
            doc->setCodec(oldCodec);
            Utils::showPlainMessageBox(QMessageBox::Critical, this, tr("File Error"), errorString);
        }
        break;
    }
    case CodecSelector::Save:
        doc->setCodec(selector.selectedCodec());
        Core::EditorManager::saveDocument(doc);
        d->updateEncodingLabel();
        break;
    default:
        break;
    }
}

void TextEditorWidget::switchUtf8Bom()
{
    if (d->m_document->supportsUtf8Bom())
        d->m_document->switchUtf8Bom();
}

void TextEditorWidget::setupGenericHighlighter()
{
    d->m_marksVisible = true;
    d->updateViewportMargins();
    d->m_lineSeparatorsAllowed = true;
    connect(d->m_document.data(), &Core::IDocument::filePathChanged,
            d, &TextEditorWidgetPrivate::reconfigure);
    connect(Manager::instance(), &Manager::highlightingFilesRegistered,
            d, &TextEditorWidgetPrivate::reconfigure);
    d->updateSyntaxInfoBar();
}

void TextEditorWidget::configureGenericHighlighter()
{
    auto highlighter = new Highlighter;
    highlighter->setTabSettings(d->m_document->tabSettings());
    d->m_document->setSyntaxHighlighter(highlighter);
    d->m_codeFoldingSupported = false;
    d->refreshFoldingVisibility();

    const QString filePath = d->m_document->filePath().toString();
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForName(
                d->m_document->mimeType());
    if (mimeType.isValid()) {
        d->m_isMissingSyntaxDefinition = true;
        QString definitionId;
        highlighter->setMimeType(mimeType, filePath, &definitionId);
        if (!definitionId.isEmpty()) {
            d->m_isMissingSyntaxDefinition = false;
            const QSharedPointer<HighlightDefinition> definition =
                    Manager::instance()->highlightDefinition(definitionId);
            if (definition && definition->isValid()) {
                d->m_commentDefinition.afterWhitespace =
                        definition->isSingleLineCommentAfterWhiteSpaces();
                d->m_commentDefinition.singleLine = definition->singleLineComment();
                d->m_commentDefinition.multiLineStart = definition->multiLineCommentStart();
                d->m_commentDefinition.multiLineEnd = definition->multiLineCommentEnd();
                d->m_codeFoldingSupported = true;
                d->refreshFoldingVisibility();
            }
        } else if (TextEditorSettings::highlighterSettings().isIgnoredFile(filePath)) {
            d->m_isMissingSyntaxDefinition = false;
        }
    }

    d->m_document->setFontSettings(TextEditorSettings::fontSettings());
    d->updateSyntaxInfoBar();
}

// Editing commands

namespace Internal {

// The same selection with anchor and position exchanged.
static QTextCursor reversedCursor(const QTextCursor &cursor)
{
    QTextCursor reversed = cursor;
    reversed.setPosition(cursor.position());
    reversed.setPosition(cursor.anchor(), QTextCursor::KeepAnchor);
    return reversed;
}

// Whole lines of the selection, without the line a selection ends at the
// start of; without a selection the cursor's line. Line breaks excluded.
static void selectWholeLines(QTextCursor &cursor)
{
    if (!cursor.hasSelection()) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return;
    }
    const int end = cursor.selectionEnd();
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    if (cursor.atBlockStart() && cursor.position() > cursor.anchor()) {
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
}

// Opens an empty line below the cursor's line for text moved or copied down;
// on an empty line the new line goes after the next one.
static void openLineBelow(QTextCursor &cursor)
{
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (cursor.atBlockStart()) {
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Left);
    } else {
        cursor.insertBlock();
    }
}

static bool isCommentedOut(const Utils::CommentMarkers &markers, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (markers.hasSingleLineStyle() && trimmed.startsWith(markers.singleLine))
        return true;
    return markers.hasMultiLineStyle() && trimmed.startsWith(markers.multiLineStart)
            && trimmed.endsWith(markers.multiLineEnd);
}

void TextEditorWidgetPrivate::moveToCamelCaseStop(bool next, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = q->textCursor();
    if (next)
        moveToNextCamelCaseStop(cursor, mode);
    else
        moveToPreviousCamelCaseStop(cursor, mode);
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::moveToEnclosingBracket(bool opening, bool select)
{
    QTextCursor cursor = q->textCursor();
    const bool found = opening ? TextBlockUserData::findPreviousOpenParenthesis(&cursor, select)
                               : TextBlockUserData::findNextClosingParenthesis(&cursor, select);
    if (!found)
        return;
    q->setTextCursor(cursor);
    refreshParenthesisMatch();
}

void TextEditorWidgetPrivate::selectCurrentLineIfNone()
{
    QTextCursor cursor = q->textCursor();
    if (cursor.hasSelection())
        return;
    const QTextBlock block = cursor.block();
    if (block.next().isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line takes the line break before it with it.
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    }
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::moveLines(bool up)
{
    if (m_inBlockSelectionMode && q->textCursor().hasSelection())
        endBlockSelection(true);
    QTextCursor move = q->textCursor();
    move.setVisualNavigation(false); // folded lines move too
    if (m_lastEditWasLineMove)
        move.joinPreviousEditBlock();
    else
        move.beginEditBlock();

    const bool hasSelection = move.hasSelection();
    selectWholeLines(move);
    const bool atEdge = up ? !q->document()->findBlock(move.selectionStart()).previous().isValid()
                           : !move.block().next().isValid();
    if (atEdge) {
        // Nothing to move past: the text stays as it is.
        move.endEditBlock();
        m_lastEditWasLineMove = true;
        return;
    }
    const QString text = move.selectedText();

    const int selectionStart = move.selectionStart();
    const int selectionEnd = move.selectionEnd();
    RefactorMarkers moved;
    QList<int> offsets;
    RefactorMarkers others;
    const RefactorMarkers markers = m_refactorOverlay ? m_refactorOverlay->markers()
                                                      : RefactorMarkers();
    for (const RefactorMarker &marker : markers) {
        const int position = marker.cursor.position();
        if (position >= selectionStart && position <= selectionEnd) {
            moved.append(marker);
            offsets.append(position - selectionStart);
        } else {
            others.append(marker);
        }
    }

    // The last line has no line break after it; the one before it goes.
    const bool lastLine = !move.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    if (lastLine) {
        move.setPosition(selectionStart - 1);
        move.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    }
    move.removeSelectedText();

    if (up) {
        move.movePosition(lastLine ? QTextCursor::StartOfBlock : QTextCursor::PreviousBlock);
        move.insertBlock();
        move.movePosition(QTextCursor::Left);
    } else {
        openLineBelow(move);
    }

    const int start = move.position();
    move.insertText(text);
    const int end = move.position();
    if (hasSelection) {
        move.setPosition(end);
        move.setPosition(start, QTextCursor::KeepAnchor);
    } else {
        move.setPosition(start);
    }

    for (int i = 0; i < moved.size(); ++i)
        moved[i].cursor.setPosition(start + offsets.at(i));
    if (m_refactorOverlay)
        m_refactorOverlay->setMarkers(others + moved);

    // Commented-out code keeps its indentation.
    if (!isCommentedOut(m_commentDefinition, text)) {
        QTextCursor lines = move;
        lines.setPosition(start);
        lines.setPosition(end, QTextCursor::KeepAnchor);
        m_document->autoReindent(lines);
    }

    move.endEditBlock();
    q->setTextCursor(move);
    m_lastEditWasLineMove = true;
}

void TextEditorWidgetPrivate::duplicateLines(bool up)
{
    QTextCursor cursor = q->textCursor();
    cursor.setVisualNavigation(false);
    cursor.beginEditBlock();
    selectWholeLines(cursor);
    const QString text = cursor.selectedText();
    if (up) {
        cursor.setPosition(cursor.selectionStart());
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Left);
    } else {
        openLineBelow(cursor);
    }
    const int start = cursor.position();
    cursor.insertText(text);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    cursor = reversedCursor(cursor);
    m_document->autoIndent(cursor);
    cursor.endEditBlock();
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::transformSelectedText(
    const std::function<QString(const QString &)> &transform)
{
    if (m_inBlockSelectionMode) {
        transformBlockSelectedText(transform);
        return;
    }
    QTextCursor cursor = q->textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const QString text = cursor.selectedText();
    const QString transformed = transform(text);
    if (transformed == text)
        return;
    cursor.insertText(transformed);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    q->setTextCursor(cursor);
}

void TextEditorWidgetPrivate::transformBlockSelectedText(
    const std::function<QString(const QString &)> &transform)
{
    const BlockSelection selection = m_blockSelection;
    const TabSettings &tabSettings = m_document->tabSettings();
    const int firstColumn = qMin(m_blockSelection.anchorColumn, m_blockSelection.positionColumn);
    const int lastColumn = qMax(m_blockSelection.anchorColumn, m_blockSelection.positionColumn);
    const int lastBlock = qMax(m_blockSelection.anchorBlock, m_blockSelection.positionBlock);
    QTextBlock block = q->document()->findBlockByNumber(
        qMin(m_blockSelection.anchorBlock, m_blockSelection.positionBlock));

    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    for (; block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        const QString text = block.text();
        const int start = tabSettings.positionForColumn(text, firstColumn);
        const int end = tabSettings.positionForColumn(text, lastColumn);
        if (start >= end)
            continue;
        cursor.setPosition(block.position() + start);
        cursor.setPosition(block.position() + end, QTextCursor::KeepAnchor);
        const QString selected = cursor.selectedText();
        const QString transformed = transform(selected);
        if (transformed != selected)
            cursor.insertText(transformed);
    }
    cursor.endEditBlock();
    startBlockSelection(selection.positionBlock, selection.positionColumn, selection.anchorBlock,
                        selection.anchorColumn);
}

} // namespace Internal

void TextEditorWidget::gotoLineStart()
{
    d->smartHome(false);
}

void TextEditorWidget::gotoLineStartWithSelection()
{
    d->smartHome(true);
}

void TextEditorWidget::gotoLineEnd()
{
    moveCursor(QTextCursor::EndOfLine);
}

void TextEditorWidget::gotoLineEndWithSelection()
{
    moveCursor(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextLine()
{
    moveCursor(QTextCursor::Down);
}

void TextEditorWidget::gotoNextLineWithSelection()
{
    moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoPreviousLine()
{
    moveCursor(QTextCursor::Up);
}

void TextEditorWidget::gotoPreviousLineWithSelection()
{
    moveCursor(QTextCursor::Up, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoPreviousCharacter()
{
    moveCursor(QTextCursor::PreviousCharacter);
}

void TextEditorWidget::gotoPreviousCharacterWithSelection()
{
    moveCursor(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextCharacter()
{
    moveCursor(QTextCursor::NextCharacter);
}

void TextEditorWidget::gotoNextCharacterWithSelection()
{
    moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
}

// The word moves set the cursor again so that the selection rules run.
void TextEditorWidget::gotoPreviousWord()
{
    moveCursor(QTextCursor::PreviousWord);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoPreviousWordWithSelection()
{
    moveCursor(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoNextWord()
{
    moveCursor(QTextCursor::NextWord);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoNextWordWithSelection()
{
    moveCursor(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    setTextCursor(textCursor());
}

void TextEditorWidget::gotoPreviousWordCamelCase()
{
    d->moveToCamelCaseStop(false, QTextCursor::MoveAnchor);
}

void TextEditorWidget::gotoPreviousWordCamelCaseWithSelection()
{
    d->moveToCamelCaseStop(false, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoNextWordCamelCase()
{
    d->moveToCamelCaseStop(true, QTextCursor::MoveAnchor);
}

void TextEditorWidget::gotoNextWordCamelCaseWithSelection()
{
    d->moveToCamelCaseStop(true, QTextCursor::KeepAnchor);
}

void TextEditorWidget::gotoBlockStart()
{
    d->moveToEnclosingBracket(true, false);
}

void TextEditorWidget::gotoBlockEnd()
{
    d->moveToEnclosingBracket(false, false);
}

void TextEditorWidget::gotoBlockStartWithSelection()
{
    d->moveToEnclosingBracket(true, true);
}

void TextEditorWidget::gotoBlockEndWithSelection()
{
    d->moveToEnclosingBracket(false, true);
}

bool TextEditorWidget::selectBlockUp()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        d->m_selectBlockOrigin = cursor;
    else
        cursor.setPosition(cursor.selectionStart());
    if (!TextBlockUserData::findPreviousOpenParenthesis(&cursor, false))
        return false;
    if (!TextBlockUserData::findNextClosingParenthesis(&cursor, true))
        return false;
    setTextCursor(Internal::reversedCursor(cursor));
    d->refreshParenthesisMatch();
    return true;
}

bool TextEditorWidget::selectBlockDown()
{
    const QTextCursor current = textCursor();
    if (!current.hasSelection() || d->m_selectBlockOrigin.isNull())
        return false;
    const int selectionStart = current.selectionStart();

    // The outermost opening bracket still inside the selection.
    QTextCursor cursor = d->m_selectBlockOrigin;
    bool found = false;
    forever {
        QTextCursor opening = cursor;
        if (!TextBlockUserData::findPreviousOpenParenthesis(&opening, false)
                || opening.position() <= selectionStart) {
            break;
        }
        cursor = opening;
        found = true;
    }
    if (found)
        TextBlockUserData::findNextClosingParenthesis(&cursor, true);
    setTextCursor(Internal::reversedCursor(cursor));
    d->refreshParenthesisMatch();
    return true;
}

void TextEditorWidget::viewPageUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
}

void TextEditorWidget::viewPageDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
}

void TextEditorWidget::viewLineUp()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void TextEditorWidget::viewLineDown()
{
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TextEditorWidget::deleteLine()
{
    d->selectCurrentLineIfNone();
    textCursor().removeSelectedText();
}

void TextEditorWidget::deleteEndOfWord()
{
    moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    textCursor().removeSelectedText();
    setTextCursor(textCursor());
}

void TextEditorWidget::deleteEndOfWordCamelCase()
{
    QTextCursor cursor = textCursor();
    d->moveToNextCamelCaseStop(cursor, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextEditorWidget::deleteStartOfWord()
{
    moveCursor(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    textCursor().removeSelectedText();
    setTextCursor(textCursor());
}

void TextEditorWidget::deleteStartOfWordCamelCase()
{
    QTextCursor cursor = textCursor();
    d->moveToPreviousCamelCaseStop(cursor, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void TextEditorWidget::cutLine()
{
    d->selectCurrentLineIfNone();
    cut();
}

void TextEditorWidget::copyLine()
{
    QTextCursor previous = textCursor();
    d->selectCurrentLineIfNone();
    copy();
    if (!previous.hasSelection())
        previous.movePosition(QTextCursor::StartOfBlock);
    setTextCursor(previous, d->m_inBlockSelectionMode);
}

void TextEditorWidget::moveLineUp()
{
    d->moveLines(true);
}

void TextEditorWidget::moveLineDown()
{
    d->moveLines(false);
}

void TextEditorWidget::copyLineUp()
{
    d->duplicateLines(true);
}

void TextEditorWidget::copyLineDown()
{
    d->duplicateLines(false);
}

void TextEditorWidget::joinLines()
{
    QTextCursor cursor = textCursor();
    QTextCursor start = cursor;
    QTextCursor end = cursor;
    start.setPosition(cursor.selectionStart());
    end.setPosition(qMax(0, cursor.selectionEnd() - 1));
    int count = qMax(1, end.blockNumber() - start.blockNumber());

    static const QRegularExpression leadingWhitespace(QStringLiteral("^\\s*"));
    cursor.beginEditBlock();
    cursor.setPosition(cursor.selectionStart());
    while (count--) {
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QString line = cursor.selectedText();
        line.replace(leadingWhitespace, QStringLiteral(" "));
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(line);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::insertLineAbove()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.insertBlock();
    cursor.movePosition(QTextCursor::PreviousBlock);
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::insertLineBelow()
{
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TextEditorWidget::cleanWhitespace()
{
    d->m_document->cleanWhitespace(textCursor());
}

void TextEditorWidget::uppercaseSelection()
{
    d->transformSelectedText([](const QString &text) { return text.toUpper(); });
}

void TextEditorWidget::lowercaseSelection()
{
    d->transformSelectedText([](const QString &text) { return text.toLower(); });
}

void TextEditorWidget::autoIndent()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();
}

void TextEditorWidget::unCommentSelection()
{
    Utils::uncommentSelection(this, d->m_commentDefinition);
}

// Refills the paragraph around the cursor up to the margin column, keeping
// its indentation or the prefix its first two lines share ("// ", "# ").
void TextEditorWidget::rewrapParagraph()
{
    const int paragraphWidth = d->m_marginSettings.marginColumn;
    const TabSettings &tabSettings = d->m_document->tabSettings();
    static const QRegularExpression wordCharacter(QStringLiteral("\\w"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    const auto isParagraphLine = [](const QTextBlock &block) {
        return block.text().contains(wordCharacter);
    };

    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    while (cursor.movePosition(QTextCursor::PreviousBlock)) {
        if (!isParagraphLine(cursor.block())) {
            cursor.movePosition(QTextCursor::NextBlock);
            break;
        }
    }
    cursor.movePosition(QTextCursor::StartOfBlock);
    const QTextBlock first = cursor.block();

    const QString firstText = first.text();
    int indentLevel = 0;
    for (const QChar c : firstText) {
        if (c == QLatin1Char(' '))
            ++indentLevel;
        else if (c == QLatin1Char('\t'))
            indentLevel = indentLevel - indentLevel % tabSettings.tabSize + tabSettings.tabSize;
        else
            break;
    }

    QString commonPrefix;
    if (first.next().isValid()) {
        const QString secondText = first.next().text();
        for (int i = 0; i < qMin(firstText.size(), secondText.size()); ++i) {
            const QChar c = firstText.at(i);
            if (c.isLetterOrNumber() || c != secondText.at(i))
                break;
            commonPrefix.append(c);
        }
    }

    while (cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor)) {
        if (!isParagraphLine(cursor.block()))
            break;
    }
    if (!cursor.hasSelection()) {
        // A paragraph on the last line only: that line stays as it is.
        cursor.endEditBlock();
        return;
    }

    QString linePrefix;
    if (commonPrefix.isEmpty()) {
        linePrefix = tabSettings.indentationText(0, indentLevel, first);
    } else {
        linePrefix = commonPrefix;
        indentLevel = commonPrefix.length();
    }

    QString text = cursor.selectedText();
    if (!commonPrefix.isEmpty()) {
        if (text.startsWith(commonPrefix))
            text.remove(0, commonPrefix.length());
        text.replace(QChar(QChar::ParagraphSeparator) + commonPrefix, QStringLiteral("\n"));
    }

    QString result = linePrefix;
    int currentLength = indentLevel;
    QString word;
    bool lineHasWord = false;
    for (const QChar c : qAsConst(text)) {
        if (!c.isSpace()) {
            word.append(c);
            continue;
        }
        if (word.isEmpty())
            continue;
        currentLength += word.length() + 1;
        // A word longer than the width stays on its line rather than leaving an empty one.
        if (currentLength > paragraphWidth && lineHasWord) {
            currentLength = word.length() + 1 + indentLevel;
            result.chop(1);
            result.append(QChar::ParagraphSeparator);
            result.append(linePrefix);
        }
        result.append(word);
        result.append(QLatin1Char(' '));
        word.clear();
        lineHasWord = true;
    }
    result.chop(1);
    result.append(QChar::ParagraphSeparator);

    cursor.insertText(result);
    cursor.endEditBlock();
}

// Extra area and folding

namespace Internal {

namespace {

int foldBoxWidthFor(const QFontMetrics &fm)
{
    const int ls = fm.lineSpacing();
    return ls + ls % 2 + 1;
}

// Bold or italic can only widen the digits of the current line's number.
QFont currentLineNumberFont(QFont font, const QTextCharFormat &format)
{
    const QFont formatFont = format.font();
    font.setWeight(formatFont.weight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    font.setItalic(formatFont.italic());
    return font;
}

bool isNestingEmpty(const QList<int> &open, const QList<int> &close,
                    const QList<int> &visualIndent)
{
    return open.isEmpty() || close.isEmpty() || visualIndent.isEmpty();
}

} // namespace

int TextEditorWidgetPrivate::foldBoxWidth() const
{
    return foldBoxWidthFor(q->fontMetrics());
}

void TextEditorWidgetPrivate::updateViewportMargins()
{
    if (!m_extraArea)
        return;
    const int width = q->computeExtraAreaWidth();
    if (q->isLeftToRight())
        q->setViewportMargins(width, 0, 0, 0);
    else
        q->setViewportMargins(0, 0, width, 0);
    const QRect cr = q->contentsRect();
    m_extraArea->setGeometry(QStyle::visualRect(q->layoutDirection(), cr,
                                                QRect(cr.left(), cr.top(), width, cr.height())));
}

void TextEditorWidgetPrivate::refreshFoldingVisibility()
{
    const bool visible = m_codeFoldingSupported && m_displaySettings.m_displayFoldingMarkers;
    if (visible == bool(m_codeFoldingVisible))
        return;
    m_codeFoldingVisible = visible;
    updateViewportMargins();
}

void TextEditorWidgetPrivate::onUpdateRequest(const QRect &r, int dy)
{
    if (dy) {
        m_extraArea->scroll(0, dy);
    } else if (r.width() > 4) { // not just the cursor blinking
        m_extraArea->update(0, r.y(), m_extraArea->width(), r.height());
        if (!m_searchExpr.isEmpty()) {
            const int m = m_searchResultOverlay->dropShadowWidth();
            q->viewport()->update(r.adjusted(-m, -m, m, m));
        }
    }
    if (r.contains(q->viewport()->rect()))
        updateViewportMargins();
}

void TextEditorWidgetPrivate::updateFoldHighlight(const QPoint &pos)
{
    if (!m_codeFoldingVisible)
        return;
    const QTextCursor cursor = q->cursorForPosition(QPoint(0, pos.y()));
    const int old = m_hoveredFoldBlockNumber;
    m_hoveredFoldBlockNumber = -1;
    if (pos.x() > m_extraArea->width() - foldBoxWidth())
        m_hoveredFoldBlockNumber = cursor.blockNumber();
    else if (m_displaySettings.m_highlightBlocks)
        m_hoveredFoldBlockNumber = q->textCursor().blockNumber();
    if (old == m_hoveredFoldBlockNumber)
        return;
    // A first highlight waits a little; moving within one follows at once.
    const bool empty = isNestingEmpty(m_nestingHighlight.open, m_nestingHighlight.close,
                                      m_nestingHighlight.visualIndent);
    m_nestingHighlightTimer.start(empty ? 120 : 0);
}

void TextEditorWidgetPrivate::paintFoldIndicator(QPainter &painter, const QPalette &pal,
                                                 const QRect &rect, bool expanded, bool active,
                                                 bool hovered) const
{
    const QStyle *style = q->style();
    if (auto proxy = qobject_cast<const QProxyStyle *>(style)) {
        if (proxy->inherits("Core::Internal::RoridarerEdada"))
            style = proxy->baseStyle();
    }
    const QLatin1String className(style->metaObject()->className());

    if (className == QLatin1String("OxygenStyle")) {
        painter.save();
        painter.setPen(Qt::NoPen);
        const int size = rect.width();
        const int sq = 2 * (size / 2);
        QColor color = pal.color(QPalette::ButtonText);
        color.setAlpha(100);
        QPolygon polygon;
        if (expanded) {
            polygon << QPoint(0, sq / 3) << QPoint(sq / 2, sq - sq / 3) << QPoint(sq, sq / 3);
        } else {
            polygon << QPoint(sq - sq / 3, sq / 2) << QPoint(sq / 2 - sq / 3, 0)
                    << QPoint(sq / 2 - sq / 3, sq);
            painter.setBrush(color);
        }
        painter.translate(0.5, 0.5);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect.topLeft());
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawPolygon(polygon);
        painter.restore();
        return;
    }

    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Active | QStyle::State_Item | QStyle::State_Children;
    if (expanded)
        option.state |= QStyle::State_Open;
    if (active)
        option.state |= QStyle::State_MouseOver | QStyle::State_Enabled | QStyle::State_Selected;
    if (hovered)
        option.palette.setBrush(QPalette::Window, pal.highlight());
    if (className == QLatin1String("QGtkStyle"))
        option.rect.translate(-2, 0);
    else if (className == QLatin1String("QMacStyle"))
        option.rect.translate(-1, 0);
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, q);
}

void TextEditorWidgetPrivate::paintFoldRangeBox(QPainter &painter, const QRect &rect, bool start,
                                                bool end, const QPalette &pal) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor b = pal.color(QPalette::Base);
    const QColor h = pal.color(QPalette::Highlight);
    const QColor c((b.red() * 50) / 100 + (h.red() * 50) / 100,
                   (b.green() * 50) / 100 + (h.green() * 50) / 100,
                   (b.blue() * 50) / 100 + (h.blue() * 50) / 100);
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, c.lighter(110));
    gradient.setColorAt(1, c.lighter(130));
    painter.fillRect(rect, gradient);
    painter.setPen(c);
    if (start)
        painter.drawLine(rect.left() + 1, rect.top(), rect.right() - 1, rect.top());
    if (end)
        painter.drawLine(rect.left() + 1, rect.bottom(), rect.right() - 1, rect.bottom());
    const int top = start ? rect.top() + 1 : rect.top();
    const int bottom = end ? rect.bottom() - 1 : rect.bottom();
    painter.drawLine(rect.right(), top, rect.right(), bottom);
    painter.drawLine(rect.left(), top, rect.left(), bottom);
    painter.restore();
}

// The most important marks come last; at most the last three visible ones
// are painted, overlapping, each 2 pixels further right.
void TextEditorWidgetPrivate::paintExtraAreaMarks(QPainter &painter, const QTextBlock &block,
                                                  qreal top, int lineSpacing) const
{
    const TextBlockUserData *userData = TextDocumentLayout::testUserData(block);
    if (!userData)
        return;
    const TextMarks marks = userData->marks();
    int first = 0;
    if (marks.size() > 3) {
        int visible = 0;
        for (first = marks.size() - 1; first > 0; --first) {
            if (marks.at(first)->isVisible() && ++visible == 3)
                break;
        }
    }
    int x = 0;
    for (int i = first; i < marks.size(); ++i) {
        const TextMark *mark = marks.at(i);
        if (!mark->isVisible())
            continue;
        const int width = int(0.5 + (lineSpacing - 1) * mark->widthFactor());
        mark->paint(&painter, QRect(x, int(top), width, lineSpacing - 1));
        x += 2;
    }
}

void TextEditorWidgetPrivate::handleExtraAreaPress(QMouseEvent *e, const QTextCursor &cursor,
                                                   bool inMarkArea)
{
    if (m_codeFoldingVisible && e->pos().x() > m_extraArea->width() - foldBoxWidth()) {
        const QTextBlock next = cursor.block().next();
        if (next.isValid() && !next.isVisible()) {
            toggleFold(cursor.block());
            moveCursorOutOfFold(false);
        } else if (foldRangeBox().contains(e->pos())) {
            const QTextBlock block = q->document()->findBlockByNumber(
                        m_nestingHighlight.open.last());
            toggleFold(block);
            moveCursorOutOfFold(false);
        }
        return;
    }
    if (m_lineNumbersVisible && !inMarkArea) {
        // The whole line with its line break.
        QTextCursor selection = cursor;
        selection.setVisualNavigation(true);
        m_extraAreaSelectionAnchor = selection.blockNumber();
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selection.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        q->setTextCursor(selection);
        return;
    }
    m_extraAreaMarkBlock = cursor.blockNumber();
    m_markDragging = false;
    if (const TextBlockUserData *userData = TextDocumentLayout::testUserData(cursor.block())) {
        const TextMarks marks = userData->marks();
        for (int i = marks.size() - 1; i >= 0; --i) {
            if (marks.at(i)->isDraggable()) {
                m_markDragStart = e->pos();
                break;
            }
        }
    }
}

void TextEditorWidgetPrivate::extendLineSelection(const QTextCursor &cursor, QMouseEvent *e)
{
    const int anchor = m_extraAreaSelectionAnchor;
    const int blockNumber = cursor.blockNumber();
    QTextCursor selection = cursor;
    selection.setVisualNavigation(true);
    selection.setPosition(q->document()->findBlockByNumber(anchor).position());
    if (blockNumber < anchor) {
        selection.movePosition(QTextCursor::EndOfBlock);
        selection.movePosition(QTextCursor::Right);
    }
    selection.setPosition(cursor.block().position(), QTextCursor::KeepAnchor);
    if (blockNumber >= anchor) {
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selection.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    }
    const int y = e->pos().y();
    if (y >= 0 && y <= m_extraArea->height())
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start(100, q);
    q->setTextCursor(selection);
}

void TextEditorWidgetPrivate::handleExtraAreaRelease(QMouseEvent *e, const QTextCursor &cursor,
                                                     bool inMarkArea)
{
    if (m_extraAreaMarkBlock < 0 || !m_marksVisible || !m_requestMarkEnabled
            || e->type() != QEvent::MouseButtonRelease || e->button() != Qt::LeftButton) {
        return;
    }
    const int n = m_extraAreaMarkBlock;
    m_extraAreaMarkBlock = -1;
    const bool sameLine = cursor.blockNumber() == n;
    const bool wasDragging = m_markDragging;
    m_markDragging = false;
    m_markDragStart = QPoint();

    const QTextBlock block = q->document()->findBlockByNumber(n);
    if (const TextBlockUserData *userData = TextDocumentLayout::testUserData(block)) {
        const TextMarks marks = userData->marks();
        for (int i = marks.size() - 1; i >= 0; --i) {
            TextMark *mark = marks.at(i);
            if (sameLine) {
                if (mark->isClickable()) {
                    mark->clicked();
                    return;
                }
            } else if (wasDragging && mark->isDraggable()) {
                if (inMarkArea) {
                    mark->dragToLine(cursor.blockNumber() + 1);
                    m_extraArea->setCursor(Qt::PointingHandCursor);
                } else {
                    m_extraArea->setCursor(Qt::ArrowCursor);
                }
                return;
            }
        }
    }
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    emit q->markRequested(q, n + 1, shift ? ShiftMarkRequest : PlainMarkRequest);
}

// One line per step, faster the further the mouse is beyond the area.
void TextEditorWidgetPrivate::autoScrollStep()
{
    const QPoint p = m_extraArea->mapFromGlobal(QCursor::pos());
    const int height = m_extraArea->height();
    q->verticalScrollBar()->triggerAction(p.y() < (height - 1) / 2
                                          ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
    QMouseEvent move(QEvent::MouseMove, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    q->handleExtraAreaMouse(&move);
    const int delta = qMax(qMax(p.y(), height - 1 - p.y()) - height, 7);
    m_autoScrollTimer.start(qMax(1, 4900 / (delta * delta)), q);
}

void TextEditorWidgetPrivate::relayout()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    documentLayout->requestUpdate();
    emit documentLayout->documentSizeChanged(documentLayout->documentSize());
}

void TextEditorWidgetPrivate::toggleFold(const QTextBlock &block)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    TextDocumentLayout::doFoldOrUnfold(block, TextDocumentLayout::isFolded(block));
    relayout();
}

// Only a "/*" comment on the first non-blank line is folded.
void TextEditorWidgetPrivate::foldLeadingComment()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(q->document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    for (QTextBlock block = q->document()->firstBlock(); block.isValid() && block.isVisible();
         block = block.next()) {
        const QString text = block.text();
        if (TextDocumentLayout::canFold(block) && block.next().isVisible()
                && text.trimmed().startsWith(QLatin1String("/*"))) {
            TextDocumentLayout::doFoldOrUnfold(block, false);
            moveCursorOutOfFold(true);
            relayout();
            return;
        }
        if (TabSettings::firstNonSpaceIndex(text) < text.size())
            return;
    }
}

void TextEditorWidgetPrivate::moveCursorOutOfFold(bool ensureVisible)
{
    QTextCursor cursor = q->textCursor();
    if (!cursor.block().isVisible()) {
        cursor.setVisualNavigation(true);
        cursor.movePosition(QTextCursor::Up);
        q->setTextCursor(cursor);
    }
    if (ensureVisible)
        q->ensureCursorVisible();
}

void TextEditorWidgetPrivate::computeFoldHighlight()
{
    NestingHighlight highlight;
    QTextBlock block;
    if (m_hoveredFoldBlockNumber >= 0) {
        block = q->document()->findBlockByNumber(m_hoveredFoldBlockNumber);
        const QTextBlock next = block.next();
        // A block that opens a region counts as inside it.
        if (block.isValid() && next.isValid()
                && TextDocumentLayout::foldingIndent(next)
                   > TextDocumentLayout::foldingIndent(block)) {
            block = next;
        }
    }

    QTextBlock closeBlock = block;
    while (block.isValid()) {
        const int indent = TextDocumentLayout::foldingIndent(block);
        while (block.previous().isValid() && TextDocumentLayout::foldingIndent(block) >= indent)
            block = block.previous();
        if (TextDocumentLayout::foldingIndent(block) == indent)
            break;
        highlight.open.prepend(block.blockNumber());
        while (closeBlock.next().isValid()
               && TextDocumentLayout::foldingIndent(closeBlock.next()) >= indent) {
            closeBlock = closeBlock.next();
        }
        highlight.close.append(closeBlock.blockNumber());
        highlight.visualIndent.prepend(qMin(blockIndentX(closeBlock), blockIndentX(block)));
    }

    if (highlight.open == m_nestingHighlight.open && highlight.close == m_nestingHighlight.close
            && highlight.visualIndent == m_nestingHighlight.visualIndent) {
        return;
    }
    m_nestingHighlight = highlight;
    q->viewport()->update();
    m_extraArea->update();
}

int TextEditorWidgetPrivate::blockIndentX(const QTextBlock &block) const
{
    if (!block.isValid())
        return 0;
    const QString text = block.text();
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace()) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + i);
            return q->cursorRect(cursor).left();
        }
    }
    return 0;
}

QRect TextEditorWidgetPrivate::foldRangeBox() const
{
    if (isNestingEmpty(m_nestingHighlight.open, m_nestingHighlight.close,
                       m_nestingHighlight.visualIndent)
            || m_hoveredFoldBlockNumber < 0) {
        return QRect();
    }
    const QTextBlock begin = q->document()->findBlockByNumber(m_nestingHighlight.open.last());
    const QTextBlock end = q->document()->findBlockByNumber(m_nestingHighlight.close.first());
    if (!begin.isValid() || !end.isValid())
        return QRect();
    const QPointF offset = q->contentOffset();
    const QRectF b = q->blockBoundingGeometry(begin).translated(offset);
    const QRectF e = q->blockBoundingGeometry(end).translated(offset);
    const int w = foldBoxWidth();
    return QRect(m_extraArea->width() - w, int(b.top()), w, int(e.bottom() - b.top()));
}

// Where the placeholder after a folded block is painted; the block's top at `top`.
QRectF TextEditorWidgetPrivate::foldPlaceholderRect(const QTextBlock &block, QPointF offset,
                                                    qreal top) const
{
    QTextLayout *layout = block.layout();
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    const QRectF lineRect = line.naturalTextRect().translated(offset.x(), top)
            .adjusted(0, 0, -1, -1);
    const QString text = q->foldPlaceholderText(block);
    return QRectF(lineRect.right() + 12, lineRect.top(),
                  q->fontMetrics().horizontalAdvance(QLatin1String(" {") + text
                                                     + QLatin1String("}; ")),
                  lineRect.height());
}

QTextBlock TextEditorWidgetPrivate::foldPlaceholderAt(const QPoint &pos, QRect *box) const
{
    const QPointF offset = q->contentOffset();
    QTextBlock block = q->firstVisibleBlock();
    qreal top = q->blockBoundingGeometry(block).translated(offset).top();
    qreal bottom = top + q->blockBoundingRect(block).height();
    const int viewportHeight = q->viewport()->height();
    while (block.isValid() && top <= viewportHeight) {
        QTextBlock next = block.next();
        if (block.isVisible() && bottom >= 0 && q->isFoldPlaceholderShown(block.blockNumber())
                && next.isValid() && !next.isVisible()) {
            const QRectF placeholder = foldPlaceholderRect(block, offset, top);
            if (placeholder.contains(pos)) {
                if (box)
                    *box = placeholder.toAlignedRect();
                return block;
            }
            next = nextShownBlock(block);
        }
        block = next;
        top = bottom;
        if (block.isValid())
            bottom = top + q->blockBoundingRect(block).height();
    }
    return QTextBlock();
}

void TextEditorWidgetPrivate::showPendingFoldedBlockPreview()
{
    m_previewFoldBlockNumber = m_pendingPreviewFoldBlockNumber;
    m_pendingPreviewFoldBlockNumber = -1;
    m_foldedBlockTimer.stop();
    q->viewport()->update();
}

} // namespace Internal

QWidget *TextEditorWidget::extraArea() const
{
    return d->m_extraArea;
}

int TextEditorWidget::computeExtraAreaWidth(int *markWidthOut) const
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    if (!documentLayout || !d->m_extraArea)
        return 0;
    // Once the document has marks the mark area stays.
    if (!d->m_marksVisible && documentLayout->hasMarks)
        d->m_marksVisible = true;

    const QFontMetrics fm(d->m_extraArea->font());
    int space = 0;
    if (d->m_lineNumbersVisible) {
        const QFont font = currentLineNumberFont(
                    d->m_extraArea->font(),
                    d->m_document->fontSettings().toTextCharFormat(C_CURRENT_LINE_NUMBER));
        space = QFontMetrics(font).horizontalAdvance(QLatin1Char('9')) * lineNumberDigitCount();
    }
    int markWidth = 0;
    if (d->m_marksVisible) {
        markWidth = int(fm.lineSpacing() * documentLayout->maxMarkWidthFactor + 2.0);
        space += markWidth;
    } else {
        space += 2;
    }
    if (markWidthOut)
        *markWidthOut = markWidth;
    space += 4;
    if (d->m_codeFoldingVisible)
        space += foldBoxWidthFor(fm);
    return space;
}

void TextEditorWidget::paintExtraArea(QPaintEvent *e)
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);

    const QTextCursor textCursor = this->textCursor();
    const int selStart = textCursor.selectionStart();
    const int selEnd = textCursor.selectionEnd();
    QPalette pal = d->m_extraArea->palette();
    pal.setCurrentColorGroup(QPalette::Active);
    QPainter painter(d->m_extraArea);
    const QFontMetrics fm(d->m_extraArea->font());
    const int ls = fm.lineSpacing();
    const int markColumn = d->m_marksVisible ? ls : 0;
    const int foldColumn = d->m_codeFoldingVisible ? foldBoxWidthFor(fm) : 0;
    const int areaWidth = d->m_extraArea->width() - foldColumn;
    const QRect er = e->rect();
    painter.fillRect(er, pal.color(QPalette::Window));

    const QTextCharFormat currentLineNumber = d->m_document->fontSettings()
            .toTextCharFormat(C_CURRENT_LINE_NUMBER);
    const auto &nesting = d->m_nestingHighlight;
    int activeStart = -1;
    int activeEnd = -1;
    bool endVisible = false;
    if (!isNestingEmpty(nesting.open, nesting.close, nesting.visualIndent)) {
        activeStart = nesting.open.last();
        activeEnd = nesting.close.first();
        endVisible = document()->findBlockByNumber(activeEnd).isVisible();
    }

    QTextBlock block = firstVisibleBlock();
    int blockNumber = block.blockNumber();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    qreal bottom = top;
    while (block.isValid() && top <= er.bottom()) {
        top = bottom;
        const qreal height = blockBoundingRect(block).height();
        bottom = top + height;
        const QTextBlock next = block.next();
        const QTextBlock nextVisible = nextShownBlock(block);
        const int nextVisibleNumber = next.isValid() && !next.isVisible()
                ? nextVisible.blockNumber() : blockNumber + 1;
        if (bottom < er.top()) {
            block = nextVisible;
            blockNumber = nextVisibleNumber;
            continue;
        }
        painter.setPen(pal.color(QPalette::Dark));

        if (d->m_lineNumbersVisible) {
            const QString number = lineNumberText(blockNumber);
            const int position = block.position();
            const bool selected = (selStart < position + block.length() && selEnd > position)
                    || (selStart == selEnd && selStart == position);
            if (selected) {
                painter.save();
                painter.setFont(currentLineNumberFont(painter.font(), currentLineNumber));
                painter.setPen(currentLineNumber.foreground().color());
                if (currentLineNumber.background() != Qt::NoBrush) {
                    painter.fillRect(QRect(0, int(top), areaWidth, int(height)),
                                     currentLineNumber.background().color());
                }
            }
            painter.drawText(QRectF(markColumn, top, areaWidth - markColumn - 4, height),
                             Qt::AlignRight, number);
            if (selected)
                painter.restore();
        }

        if (d->m_marksVisible || d->m_codeFoldingVisible) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            if (d->m_marksVisible)
                d->paintExtraAreaMarks(painter, block, top, ls);
            if (d->m_codeFoldingVisible) {
                const bool drawIndicator = TextDocumentLayout::testUserData(next)
                        && TextDocumentLayout::foldingIndent(block)
                           < TextDocumentLayout::foldingIndent(next);
                const bool active = blockNumber == activeStart;
                const bool drawEnd = blockNumber == activeEnd || (active && !endVisible);
                const bool hovered = activeStart <= blockNumber && blockNumber <= activeEnd;
                if (hovered) {
                    d->paintFoldRangeBox(painter, QRect(areaWidth + 1, qRound(top),
                                                        foldColumn - 2,
                                                        qRound(bottom) - qRound(top)),
                                         active, drawEnd, pal);
                }
                if (drawIndicator) {
                    const int size = foldColumn / 4;
                    d->paintFoldIndicator(painter, pal,
                                          QRect(areaWidth + size, int(top + size),
                                                2 * size + 1, 2 * size + 1),
                                          next.isVisible(), active, hovered);
                }
            }
            painter.restore();
        }

        if (d->m_revisionsVisible && block.revision() != documentLayout->lastSaveRevision) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(block.revision() < 0 ? Qt::darkGreen : Qt::red, 2));
            painter.drawLine(areaWidth - 1, int(top), areaWidth - 1, int(bottom - 1));
            painter.restore();
        }

        block = nextVisible;
        blockNumber = nextVisibleNumber;
    }
}

void TextEditorWidget::handleExtraAreaLeave(QEvent *e)
{
    Q_UNUSED(e)
    // Ends the fold hover and restores the arrow; x < 0 asks for no tool tip.
    QMouseEvent move(QEvent::MouseMove, QPoint(-1, -1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    handleExtraAreaMouse(&move);
}

void TextEditorWidget::handleExtraAreaContextMenu(QContextMenuEvent *e)
{
    if (!d->m_marksVisible) {
        e->ignore();
        return;
    }
    const QTextCursor cursor = cursorForPosition(QPoint(0, e->pos().y()));
    auto menu = new QMenu(this);
    emit markContextMenuRequested(this, cursor.blockNumber() + 1, menu);
    if (!menu->actions().isEmpty())
        menu->exec(e->globalPos());
    delete menu;
    e->accept();
}

void TextEditorWidget::handleExtraAreaMouse(QMouseEvent *e)
{
    const QPoint pos = e->pos();
    const QTextCursor cursor = cursorForPosition(QPoint(0, pos.y()));
    int markWidth = 0;
    computeExtraAreaWidth(&markWidth);
    const bool inMarkArea = pos.x() >= 0 && pos.x() <= markWidth;

    if (d->m_codeFoldingVisible && e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton)
        d->updateFoldHighlight(pos);

    if (e->type() == QEvent::MouseMove) {
        if (inMarkArea) {
            emit markTooltipRequested(this, d->m_extraArea->mapToGlobal(pos),
                                      cursor.blockNumber() + 1);
        }
        if ((e->buttons() & Qt::LeftButton) && !d->m_markDragStart.isNull()
                && (pos - d->m_markDragStart).manhattanLength()
                   > QApplication::startDragDistance()) {
            d->m_markDragging = true;
        }
        if (d->m_markDragging) {
            d->m_extraArea->setCursor(inMarkArea ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        } else if (inMarkArea
                   != (d->m_extraArea->cursor().shape() == Qt::PointingHandCursor)) {
            d->m_extraArea->setCursor(inMarkArea ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }

    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        if (e->button() == Qt::LeftButton)
            d->handleExtraAreaPress(e, cursor, inMarkArea);
        return;
    }

    if (d->m_extraAreaSelectionAnchor >= 0) {
        if (e->type() == QEvent::MouseMove) {
            d->extendLineSelection(cursor, e);
        } else {
            d->m_autoScrollTimer.stop();
            d->m_extraAreaSelectionAnchor = -1;
        }
        return;
    }
    d->handleExtraAreaRelease(e, cursor, inMarkArea);
}

QString TextEditorWidget::lineNumberText(int blockNumber) const
{
    return QString::number(blockNumber + 1);
}

// At least two digits are reserved, so short documents keep one width.
int TextEditorWidget::lineNumberDigitCount() const
{
    int digits = 2;
    int n = qMax(1, blockCount());
    while (n >= 100) {
        n /= 10;
        ++digits;
    }
    return digits;
}

void TextEditorWidget::setLineNumbersVisible(bool b)
{
    d->m_lineNumbersVisible = b;
    d->updateViewportMargins();
}

void TextEditorWidget::setRevisionsVisible(bool b)
{
    d->m_revisionsVisible = b;
    d->updateViewportMargins();
}

void TextEditorWidget::setRequestMarkEnabled(bool b)
{
    d->m_requestMarkEnabled = b;
}

void TextEditorWidget::ensureCursorVisible()
{
    QTextBlock block = textCursor().block();
    if (!block.isVisible()) {
        auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
        ORB_ASSERT(documentLayout, return);
        // Unfold just the regions that enclose the cursor, innermost first.
        int indent = TextDocumentLayout::foldingIndent(block);
        for (block = block.previous(); block.isValid(); block = block.previous()) {
            const int blockIndent = TextDocumentLayout::foldingIndent(block);
            if (!TextDocumentLayout::canFold(block) || blockIndent >= indent)
                continue;
            TextDocumentLayout::doFoldOrUnfold(block, true);
            if (block.isVisible())
                break;
            indent = blockIndent;
        }
        d->relayout();
    }
    QPlainTextEdit::ensureCursorVisible();
}

void TextEditorWidget::foldCurrentBlock()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    QTextBlock block = textCursor().block();
    // Unless an expanded region starts here, the closest enclosing one folds.
    if (!(TextDocumentLayout::canFold(block) && block.next().isVisible())) {
        const int indent = TextDocumentLayout::foldingIndent(block);
        while (block.isValid()
               && !(block.isVisible() && TextDocumentLayout::foldingIndent(block) < indent)) {
            block = block.previous();
        }
    }
    if (!block.isValid())
        return;
    TextDocumentLayout::doFoldOrUnfold(block, false);
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
}

void TextEditorWidget::unfoldCurrentBlock()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    QTextBlock block = textCursor().block();
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    TextDocumentLayout::doFoldOrUnfold(block, true);
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
}

// Folds everything while any region is open, else unfolds everything.
void TextEditorWidget::toggleFoldAll()
{
    auto documentLayout = qobject_cast<TextDocumentLayout *>(document()->documentLayout());
    ORB_ASSERT(documentLayout, return);
    bool makeVisible = true;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.isVisible() && TextDocumentLayout::canFold(block) && block.next().isVisible()) {
            makeVisible = false;
            break;
        }
    }
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (TextDocumentLayout::canFold(block))
            TextDocumentLayout::doFoldOrUnfold(block, makeVisible);
    }
    d->moveCursorOutOfFold(false);
    d->relayout();
    ensureCursorVisible();
    centerCursor();
}

// Block selection, clipboard and mouse

namespace Internal {

static const char blockTextMimeType[] = "application/vnd.vortane.blocktext";

static bool hasClipboardData(const QMimeData *mimeData)
{
    return mimeData && !mimeData->formats().isEmpty();
}

static void collectForCircularPaste(const QMimeData *mimeData)
{
    if (!hasClipboardData(mimeData))
        return;
    CircularClipboard *clipboard = CircularClipboard::instance();
    clipboard->collect(TextEditorWidget::copyMimeData(mimeData));
    clipboard->toLastCollect();
}

// The upper corner takes the first column and the lower one the last, so the
// stream selection spans the whole rectangle.
QTextCursor TextEditorWidgetPrivate::BlockSelection::cursor(const TextDocument *document) const
{
    if (!document)
        return QTextCursor();
    const TabSettings &ts = document->tabSettings();
    QTextDocument *doc = document->document();
    int anchorAt = anchorColumn;
    int positionAt = positionColumn;
    if (anchorBlock < positionBlock) {
        anchorAt = firstVisualColumn();
        positionAt = lastVisualColumn();
    } else if (anchorBlock > positionBlock) {
        anchorAt = lastVisualColumn();
        positionAt = firstVisualColumn();
    }
    const auto blockAt = [doc](int number) {
        const QTextBlock block = doc->findBlockByNumber(number);
        return block.isValid() ? block : doc->lastBlock();
    };
    const QTextBlock anchorLine = blockAt(anchorBlock);
    const QTextBlock positionLine = blockAt(positionBlock);
    QTextCursor cursor(doc);
    cursor.setPosition(anchorLine.position() + ts.positionForColumn(anchorLine.text(), anchorAt));
    cursor.setPosition(positionLine.position()
                               + ts.positionForColumn(positionLine.text(), positionAt),
                       QTextCursor::KeepAnchor);
    return cursor;
}

void TextEditorWidgetPrivate::startBlockSelection(const QTextCursor &cursor)
{
    const TabSettings &ts = m_document->tabSettings();
    const QTextBlock positionBlock = cursor.block();
    const QTextBlock anchorBlock = q->document()->findBlock(cursor.anchor());
    startBlockSelection(positionBlock.blockNumber(),
                        ts.columnAt(positionBlock.text(), cursor.positionInBlock()),
                        anchorBlock.blockNumber(),
                        ts.columnAt(anchorBlock.text(), cursor.anchor() - anchorBlock.position()));
}

void TextEditorWidgetPrivate::startBlockSelection(int positionBlock, int positionColumn,
                                                  int anchorBlock, int anchorColumn)
{
    m_blockSelection.positionBlock = positionBlock;
    m_blockSelection.positionColumn = positionColumn;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = anchorColumn;
    restartCursorFlash();
    m_inBlockSelectionMode = true;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
    q->viewport()->update();
}

void TextEditorWidgetPrivate::endBlockSelection(bool keepSelection)
{
    m_inBlockSelectionMode = false;
    m_cursorFlashTimer.stop();
    QTextCursor cursor = m_blockSelection.cursor(m_document.data());
    m_blockSelection = BlockSelection();
    if (!keepSelection)
        cursor.clearSelection();
    if (!cursor.isNull())
        q->setTextCursor(cursor);
    q->viewport()->update();
}

void TextEditorWidgetPrivate::setBlockSelectionPosition(int block, int column)
{
    m_blockSelection.positionBlock = block;
    m_blockSelection.positionColumn = column;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
    q->viewport()->update();
}

// Splits a tab the column falls into and pads a line that ends before it,
// so that the cursor lands exactly on the column.
void TextEditorWidgetPrivate::placeCursorAtColumn(QTextCursor &cursor, int column,
                                                  QTextCursor::MoveMode mode)
{
    const TabSettings &ts = m_document->tabSettings();
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int start = cursor.anchor();
    int offset = 0;
    const int index = ts.positionForColumn(text, column, &offset);
    cursor.setPosition(block.position() + index, offset == 0 ? mode : QTextCursor::MoveAnchor);
    if (offset == 0)
        return;
    if (offset < 0) {
        cursor.setPosition(block.position() + index - 1);
        cursor.setPosition(block.position() + index, QTextCursor::KeepAnchor);
        cursor.insertText(ts.indentationText(ts.columnAt(text, index - 1),
                                             ts.columnAt(text, index), block));
    } else {
        cursor.insertText(ts.indentationText(ts.columnAt(text, text.length()), column, block));
    }
    if (mode == QTextCursor::KeepAnchor)
        cursor.setPosition(start);
    cursor.setPosition(block.position() + ts.positionForColumn(block.text(), column), mode);
}

void TextEditorWidgetPrivate::deleteBlockSelectionText()
{
    if (!m_inBlockSelectionMode)
        return;
    QTextCursor cursor = q->textCursor();
    const int firstColumn = m_blockSelection.firstVisualColumn();
    const int lastColumn = m_blockSelection.lastVisualColumn();
    if (!cursor.hasSelection() || firstColumn == lastColumn)
        return;
    const int positionBlock = m_blockSelection.positionBlock;
    const int anchorBlock = m_blockSelection.anchorBlock;
    const TabSettings &ts = m_document->tabSettings();
    const int lastBlock = m_blockSelection.lastBlock();

    cursor.beginEditBlock();
    for (QTextBlock block = q->document()->findBlockByNumber(m_blockSelection.firstBlock());
         block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        int offset = 0;
        const int index = ts.positionForColumn(block.text(), firstColumn, &offset);
        if (index >= block.text().length() && offset >= 0)
            continue;
        cursor.setPosition(block.position());
        placeCursorAtColumn(cursor, firstColumn, QTextCursor::MoveAnchor);
        placeCursorAtColumn(cursor, lastColumn, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();

    m_blockSelection.positionBlock = positionBlock;
    m_blockSelection.positionColumn = firstColumn;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = firstColumn;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), positionBlock != anchorBlock);
}

void TextEditorWidgetPrivate::typeIntoBlockSelection(const QString &text)
{
    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    if (q->overwriteMode()
            && m_blockSelection.positionColumn == m_blockSelection.lastVisualColumn()) {
        ++m_blockSelection.positionColumn;
    }
    if (m_blockSelection.positionColumn != m_blockSelection.anchorColumn) {
        deleteBlockSelectionText();
        if (!m_inBlockSelectionMode) {
            QTextCursor plain = q->textCursor();
            plain.insertText(text);
            cursor.endEditBlock();
            q->setTextCursor(plain);
            return;
        }
    }
    if (text.isEmpty()) {
        cursor.endEditBlock();
        return;
    }

    const TabSettings &ts = m_document->tabSettings();
    const int column = m_blockSelection.positionColumn;
    QStringList pieces = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString &piece : qAsConst(pieces))
        width = qMax(width, ts.textColumnWidth(piece, column));
    for (QString &piece : pieces)
        piece.append(QString(width - ts.textColumnWidth(piece, column), QLatin1Char(' ')));

    int positionBlock = m_blockSelection.positionBlock;
    int anchorBlock = m_blockSelection.anchorBlock;
    const int firstBlock = m_blockSelection.firstBlock();
    const int lastBlock = m_blockSelection.lastBlock();
    const bool onePiecePerLine = lastBlock - firstBlock == pieces.size() - 1;
    QTextDocument *doc = q->document();
    for (int number = lastBlock; number >= firstBlock; --number) {
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        cursor.setPosition(block.position());
        placeCursorAtColumn(cursor, column, QTextCursor::MoveAnchor);
        if (onePiecePerLine) {
            cursor.insertText(pieces.at(number - firstBlock));
            continue;
        }
        cursor.insertText(pieces.first());
        for (int i = 1; i < pieces.size(); ++i) {
            cursor.movePosition(QTextCursor::EndOfBlock);
            cursor.insertText(QString(QLatin1Char('\n')));
            placeCursorAtColumn(cursor, column, QTextCursor::MoveAnchor);
            cursor.insertText(pieces.at(i));
            if (anchorBlock >= positionBlock)
                ++anchorBlock;
            else
                ++positionBlock;
        }
    }
    cursor.endEditBlock();

    m_blockSelection.positionBlock = positionBlock;
    m_blockSelection.positionColumn = column + width;
    m_blockSelection.anchorBlock = anchorBlock;
    m_blockSelection.anchorColumn = column + width;
    q->setTextCursor(m_blockSelection.cursor(m_document.data()), true);
}

// Tabs cut at the edges become blanks and short lines are padded, so that
// pasting the text elsewhere gives the same rectangle.
QString TextEditorWidgetPrivate::blockSelectionText() const
{
    if (!m_inBlockSelectionMode)
        return QString();
    const TabSettings &ts = m_document->tabSettings();
    const int firstColumn = m_blockSelection.firstVisualColumn();
    const int lastColumn = m_blockSelection.lastVisualColumn();
    const int lastBlock = m_blockSelection.lastBlock();
    QStringList pieces;
    for (QTextBlock block = q->document()->findBlockByNumber(m_blockSelection.firstBlock());
         block.isValid() && block.blockNumber() <= lastBlock; block = block.next()) {
        if (!q->isSelectionShownInBlock(block.blockNumber()))
            continue;
        const QString text = block.text();
        int firstOffset = 0;
        int lastOffset = 0;
        const int firstIndex = ts.positionForColumn(text, firstColumn, &firstOffset);
        const int lastIndex = ts.positionForColumn(text, lastColumn, &lastOffset);
        if (firstIndex == lastIndex) {
            pieces.append(QString(qMax(0, lastOffset - firstOffset), QLatin1Char(' ')));
            continue;
        }
        QString piece;
        if (firstOffset < 0)
            piece += QString(-firstOffset, QLatin1Char(' '));
        piece += text.mid(firstIndex, lastIndex - firstIndex - (lastOffset < 0 ? 1 : 0));
        const int trailing = lastOffset < 0 ? lastOffset + ts.tabSize : lastOffset;
        piece += QString(qMax(0, trailing), QLatin1Char(' '));
        pieces.append(piece);
    }
    return pieces.join(QLatin1Char('\n'));
}

// The fragment with the highlighter's formats, as pre-formatted rich text.
QString TextEditorWidgetPrivate::selectionAsHtml(const QTextCursor &cursor) const
{
    return Internal::selectionToHtml(cursor, [this](int blockNumber) {
        return q->isSelectionShownInBlock(blockNumber);
    });
}

bool TextEditorWidgetPrivate::handleBlockSelectionKey(QKeyEvent *e, bool readOnly)
{
    const int key = e->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
            || key == Qt::Key_Down;
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    if (arrow && (e->modifiers() & altShift) == altShift) {
        if (!m_inBlockSelectionMode)
            startBlockSelection(q->textCursor());
        BlockSelection &s = m_blockSelection;
        if (key == Qt::Key_Left)
            s.positionColumn = qMax(0, s.positionColumn - 1);
        else if (key == Qt::Key_Right)
            ++s.positionColumn;
        else if (key == Qt::Key_Up)
            s.positionBlock = qMax(0, s.positionBlock - 1);
        else
            s.positionBlock = qMin(s.positionBlock + 1, q->document()->blockCount() - 1);
        restartCursorFlash();
        setBlockSelectionPosition(s.positionBlock, s.positionColumn);
        e->accept();
        return true;
    }
    if (!m_inBlockSelectionMode)
        return false;
    if (arrow) {
        endBlockSelection(true);
        return false;
    }
    if (e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::MoveToPreviousPage)) {
        if (readOnly)
            return false;
        endBlockSelection(false);
        q->QPlainTextEdit::keyPressEvent(e);
        return true;
    }
    if (e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage)) {
        if (readOnly)
            return false;
        q->QPlainTextEdit::keyPressEvent(e);
        setBlockSelectionPosition(q->textCursor().blockNumber(), m_blockSelection.positionColumn);
        e->accept();
        return true;
    }
    if (readOnly)
        return false;
    if (e->matches(QKeySequence::Cut)) {
        q->cut();
        e->accept();
        return true;
    }
    const bool forward = e->matches(QKeySequence::Delete);
    if (forward || key == Qt::Key_Backspace) {
        BlockSelection &s = m_blockSelection;
        if (s.positionColumn == s.anchorColumn) {
            if (forward)
                ++s.positionColumn;
            else if (s.positionColumn > 0)
                --s.positionColumn;
            // A one-line rectangle has no stream selection until it widens.
            q->setTextCursor(s.cursor(m_document.data()), true);
        }
        deleteBlockSelectionText();
        e->accept();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        deleteBlockSelectionText();
        return false;
    }
    if (e->matches(QKeySequence::InsertParagraphSeparator)
            || (!m_lineSeparatorsAllowed && e->matches(QKeySequence::InsertLineSeparator))) {
        endBlockSelection(false);
        e->accept();
        return true;
    }
    return false;
}

// Right of a line's end the column counts virtual blanks, below the last
// line the block counts virtual lines; the sums are truncated, not the
// quotients.
void TextEditorWidgetPrivate::blockAndColumnAt(const QTextCursor &cursor, const QPoint &pos,
                                               bool belowLastLine, int *block,
                                               int *column) const
{
    const QRect rect = q->cursorRect(cursor);
    const QFontMetricsF metrics(q->font());
    const QTextBlock textBlock = cursor.block();
    *column = m_document->tabSettings().columnAt(textBlock.text(), cursor.positionInBlock());
    if (cursor.atBlockEnd()) {
        *column = int(*column + (pos.x() - rect.center().x())
                      / metrics.horizontalAdvance(QLatin1Char(' ')));
    }
    *block = textBlock.blockNumber();
    if (belowLastLine && !textBlock.next().isValid())
        *block = int(*block + (pos.y() - rect.center().y()) / metrics.lineSpacing());
}

RefactorMarker TextEditorWidgetPrivate::refactorMarkerAt(const QPoint &pos) const
{
    return m_refactorOverlay ? m_refactorOverlay->markerAt(pos) : RefactorMarker();
}

void TextEditorWidgetPrivate::scheduleLinkUpdate(QMouseEvent *e, bool immediately)
{
    if (!m_behaviorSettings.mouseNavigation)
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        const QTextCursor cursor = q->cursorForPosition(e->pos());
        const int position = cursor.position();
        if (m_currentLink.begin <= position && position <= m_currentLink.end)
            return;
        bool onText = q->cursorRect(cursor).right() >= e->x();
        if (!onText) {
            QTextCursor next = cursor;
            next.movePosition(QTextCursor::Right);
            onText = q->cursorRect(next).right() >= e->x();
        }
        if (onText) {
            m_pendingLinkUpdate = cursor;
            if (immediately)
                refreshLink();
            else
                QMetaObject::invokeMethod(this, &TextEditorWidgetPrivate::refreshLink,
                                          Qt::QueuedConnection);
            return;
        }
    }
    removeLinkHighlight();
}

void TextEditorWidgetPrivate::refreshLink()
{
    if (m_pendingLinkUpdate.isNull() || m_pendingLinkUpdate == m_lastLinkUpdate)
        return;
    m_lastLinkUpdate = m_pendingLinkUpdate;
    const TextEditorWidget::Link link = q->linkAt(m_pendingLinkUpdate, false, false);
    if (link.begin == link.end)
        removeLinkHighlight();
    else
        highlightLink(link);
}

void TextEditorWidgetPrivate::highlightLink(const TextEditorWidget::Link &link)
{
    if (link.begin == m_currentLink.begin && link.end == m_currentLink.end)
        return;
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(q->document());
    selection.cursor.setPosition(link.begin);
    selection.cursor.setPosition(link.end, QTextCursor::KeepAnchor);
    selection.format = m_document->fontSettings().toTextCharFormat(C_LINK);
    selection.format.setFontUnderline(true);
    q->setExtraSelections(TextEditorWidget::OtherSelection, {selection});
    q->viewport()->setCursor(Qt::PointingHandCursor);
    m_currentLink = link;
    m_linkPressed = false;
}

} // namespace Internal

void TextEditorWidget::setTextCursor(const QTextCursor &cursor, bool keepBlockSelection)
{
    const bool selectionChange = cursor.hasSelection() || textCursor().hasSelection();
    if (!keepBlockSelection && d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QTextCursor copy = cursor;
    copy.setVisualNavigation(true);
    QPlainTextEdit::setTextCursor(copy);
    if (!selectionChange)
        return;
    if (!textCursor().hasSelection())
        d->m_selectBlockOrigin = QTextCursor();
    d->removeLinkHighlight();
}

bool TextEditorWidget::blockSelectionActive() const
{
    return d->m_inBlockSelectionMode;
}

int TextEditorWidget::verticalBlockSelectionFirstColumn() const
{
    return d->m_inBlockSelectionMode ? d->m_blockSelection.firstVisualColumn() : -1;
}

int TextEditorWidget::verticalBlockSelectionLastColumn() const
{
    return d->m_inBlockSelectionMode ? d->m_blockSelection.lastVisualColumn() : -1;
}

void TextEditorWidget::inputMethodEvent(QInputMethodEvent *e)
{
    if (!d->m_inBlockSelectionMode) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    if (!e->commitString().isEmpty())
        d->typeIntoBlockSelection(e->commitString());
    e->accept();
}

void TextEditorWidget::copy()
{
    if (!textCursor().hasSelection())
        return;
    if (d->m_inBlockSelectionMode
            && d->m_blockSelection.positionColumn == d->m_blockSelection.anchorColumn) {
        return;
    }
    QPlainTextEdit::copy();
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
}

void TextEditorWidget::paste()
{
    QPlainTextEdit::paste();
    encourageApply();
}

void TextEditorWidget::cut()
{
    if (d->m_inBlockSelectionMode) {
        copy();
        d->deleteBlockSelectionText();
        return;
    }
    QPlainTextEdit::cut();
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
}

void TextEditorWidget::selectAll()
{
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(true);
    QPlainTextEdit::selectAll();
}

void TextEditorWidget::circularPaste()
{
    Internal::collectForCircularPaste(QApplication::clipboard()->mimeData());
    Internal::CircularClipboard *clipboard = Internal::CircularClipboard::instance();
    if (clipboard->size() > 1) {
        if (!d->m_clipboardAssistProvider)
            d->m_clipboardAssistProvider = new Internal::ClipboardAssistProvider(d);
        invokeAssist(QuickFix, d->m_clipboardAssistProvider);
        return;
    }
    if (const QSharedPointer<const QMimeData> mimeData = clipboard->next()) {
        QApplication::clipboard()->setMimeData(copyMimeData(mimeData.data()));
        paste();
    }
}

void TextEditorWidget::undo()
{
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QPlainTextEdit::undo();
}

void TextEditorWidget::redo()
{
    if (d->m_inBlockSelectionMode)
        d->endBlockSelection(false);
    QPlainTextEdit::redo();
}

QMimeData *TextEditorWidget::copyMimeData(const QMimeData *source)
{
    auto mimeData = new QMimeData;
    mimeData->setText(source->text());
    mimeData->setHtml(source->html());
    const QString blockText = QLatin1String(Internal::blockTextMimeType);
    if (source->hasFormat(blockText))
        mimeData->setData(blockText, source->data(blockText));
    return mimeData;
}

QString TextEditorWidget::selectionAsPlainText(const QTextCursor &cursor) const
{
    QString text = cursor.selectedText();
    for (QChar &c : text) {
        const ushort u = c.unicode();
        if (u == 0x00a0)
            c = QLatin1Char(' ');
        else if (u == 0x2028 || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1)
            c = QLatin1Char('\n');
    }
    return text;
}

QMimeData *TextEditorWidget::createMimeDataFromSelection() const
{
    if (d->m_inBlockSelectionMode) {
        auto mimeData = new QMimeData;
        mimeData->setText(d->blockSelectionText());
        return mimeData;
    }
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return nullptr;

    auto mimeData = new QMimeData;
    mimeData->setText(selectionAsPlainText(cursor));
    mimeData->setHtml(d->selectionAsHtml(cursor));

    // Whole lines, for a paste at a line start that keeps the indentation.
    QTextCursor start = cursor;
    start.setPosition(cursor.selectionStart());
    QTextCursor end = cursor;
    end.setPosition(cursor.selectionEnd());
    if (!TabSettings::cursorInLeadingWhitespace(start) || start.block() == end.block())
        return mimeData;
    start.movePosition(QTextCursor::StartOfBlock);
    if (TabSettings::cursorInLeadingWhitespace(end))
        end.movePosition(QTextCursor::StartOfBlock);
    QTextCursor lines = cursor;
    lines.setPosition(start.position());
    lines.setPosition(end.position(), QTextCursor::KeepAnchor);
    mimeData->setData(QLatin1String(Internal::blockTextMimeType),
                      selectionAsPlainText(lines).toUtf8());
    return mimeData;
}

bool TextEditorWidget::canInsertFromMimeData(const QMimeData *source) const
{
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void TextEditorWidget::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QString text = source->text();
    if (text.isEmpty())
        return;
    if (d->m_codeAssistant.isActive())
        d->m_codeAssistant.dismiss();
    if (d->m_inBlockSelectionMode) {
        d->typeIntoBlockSelection(text);
        return;
    }
    if (d->m_snippetOverlay->isVisible()
            && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')))) {
        d->leaveSnippetMode();
    }

    QTextCursor cursor = textCursor();
    if (!d->m_document->typingSettings().autoIndent) {
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
        return;
    }

    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const bool atLineStart = TabSettings::cursorInLeadingWhitespace(cursor);
    const QString blockText = QLatin1String(Internal::blockTextMimeType);
    if (atLineStart && source->hasFormat(blockText)) {
        text = QString::fromUtf8(source->data(blockText));
        if (text.isEmpty()) {
            cursor.endEditBlock();
            return;
        }
    }
    const int firstLine = cursor.blockNumber() + (atLineStart ? 0 : 1);
    const QChar lastChar = text.at(text.length() - 1);
    const bool finalLineBreak = lastChar == QLatin1Char('\n') || lastChar == QChar::ParagraphSeparator
            || lastChar == QLatin1Char('\r');
    // The current line's indentation stays with it, below the inserted lines.
    if (atLineStart && finalLineBreak)
        cursor.movePosition(QTextCursor::StartOfBlock);
    const int insertPosition = cursor.position();
    cursor.insertText(text);
    const int lastLine = cursor.blockNumber() - (finalLineBreak ? 1 : 0);
    if (firstLine < lastLine
            || (firstLine == lastLine && (!atLineStart || finalLineBreak))) {
        if (atLineStart && !finalLineBreak) {
            QTextCursor blanks = cursor;
            blanks.setPosition(insertPosition);
            blanks.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            blanks.removeSelectedText();
        }
        QTextCursor reindent = cursor;
        reindent.setPosition(document()->findBlockByNumber(firstLine).position());
        reindent.setPosition(document()->findBlockByNumber(lastLine).position(),
                             QTextCursor::KeepAnchor);
        d->m_document->autoReindent(reindent);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// Files dropped on the editor belong to the windows around it.
void TextEditorWidget::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls()) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);
}

void TextEditorWidget::appendStandardContextMenuActions(QMenu *menu)
{
    const auto enabledAction = [](const char *id) -> QAction * {
        const Core::Command *command = Core::ActionManager::command(Core::Id(id));
        QAction *action = command ? command->action() : nullptr;
        return action && action->isEnabled() ? action : nullptr;
    };
    menu->addSeparator();
    for (const char *id : {"Vortane.Cut", "Vortane.Copy", "Vortane.Paste",
                           "TextEditor.CircularPaste"}) {
        if (QAction *action = enabledAction(id))
            menu->addAction(action);
    }
    const TextDocument *document = textDocument();
    if (!document || !document->codec() || document->codec()->name() != "UTF-8"
            || !document->supportsUtf8Bom()) {
        return;
    }
    QAction *bomAction = enabledAction("TextEditor.SwitchUtf8bom");
    if (!bomAction)
        return;
    bomAction->setText(document->format().hasUtf8Bom ? tr("Delete UTF-8 BOM on Save")
                                                     : tr("Add UTF-8 BOM on Save"));
    menu->addSeparator();
    menu->addAction(bomAction);
}

void TextEditorWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::AltModifier) {
        int block = 0;
        int column = 0;
        d->blockAndColumnAt(cursorForPosition(e->pos()), e->pos(), true, &block, &column);
        if (d->m_inBlockSelectionMode)
            d->setBlockSelectionPosition(block, column);
        else
            d->startBlockSelection(block, column, block, column);
    } else if (e->button() == Qt::LeftButton) {
        if (d->m_inBlockSelectionMode)
            d->endBlockSelection(false);
        const QTextBlock foldedBlock = d->foldPlaceholderAt(e->pos());
        const RefactorMarker marker = d->refactorMarkerAt(e->pos());
        if (foldedBlock.isValid()) {
            d->toggleFold(foldedBlock);
            viewport()->setCursor(Qt::IBeamCursor);
        } else if (!marker.isNull()) {
            refactorMarkerClicked(marker);
        } else {
            d->scheduleLinkUpdate(e, true);
            if (d->m_currentLink.begin != d->m_currentLink.end)
                d->m_linkPressed = true;
        }
    } else if (e->button() == Qt::RightButton) {
        const QTextCursor clicked = cursorForPosition(e->pos());
        const QTextCursor cursor = textCursor();
        if (clicked.position() < cursor.selectionStart()
                || clicked.position() > cursor.selectionEnd()) {
            setTextCursor(clicked);
        }
    }
    QPlainTextEdit::mousePressEvent(e);
}

void TextEditorWidget::mouseMoveEvent(QMouseEvent *e)
{
    d->scheduleLinkUpdate(e, false);
    if (e->buttons() != Qt::NoButton) {
        QPlainTextEdit::mouseMoveEvent(e);
        if (!(e->modifiers() & Qt::AltModifier)) {
            if (d->m_inBlockSelectionMode)
                d->endBlockSelection(true);
        } else if (d->m_inBlockSelectionMode) {
            int block = 0;
            int column = 0;
            d->blockAndColumnAt(textCursor(), e->pos(), false, &block, &column);
            d->setBlockSelectionPosition(block, column);
        } else if (textCursor().hasSelection()) {
            d->startBlockSelection(textCursor());
        } else {
            int block = 0;
            int column = 0;
            d->blockAndColumnAt(cursorForPosition(e->pos()), e->pos(), true, &block, &column);
            d->startBlockSelection(block, column, block, column);
        }
    } else {
        const QTextBlock foldedBlock = d->foldPlaceholderAt(e->pos());
        if (!foldedBlock.isValid()) {
            d->clearFoldedBlockPreview();
        } else if (foldedBlock.next().blockNumber() != d->m_previewFoldBlockNumber) {
            d->m_pendingPreviewFoldBlockNumber = foldedBlock.next().blockNumber();
            d->m_foldedBlockTimer.start(40, this);
        }
        const bool overMarker = foldedBlock.isValid()
                || !d->refactorMarkerAt(e->pos()).isNull();
        if (overMarker && !d->m_pointingHandShown) {
            d->m_pointingHandShown = true;
            viewport()->setCursor(Qt::PointingHandCursor);
        } else if (!overMarker && d->m_pointingHandShown) {
            d->m_pointingHandShown = false;
            viewport()->setCursor(Qt::IBeamCursor);
        }
    }
    if (viewport()->cursor().shape() == Qt::BlankCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

void TextEditorWidget::mouseReleaseEvent(QMouseEvent *e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers();
    if (d->m_behaviorSettings.mouseNavigation && d->m_linkPressed
            && (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier)
            && e->button() == Qt::LeftButton) {
        Core::EditorManager::addCurrentPositionToNavigationHistory();
        const bool inNextSplit = bool(modifiers & Qt::AltModifier)
                != d->m_displaySettings.m_openLinksInNextSplit;
        if (openLink(linkAt(cursorForPosition(e->pos()), true, false), inNextSplit)) {
            d->removeLinkHighlight();
            return;
        }
    }
    if (e->button() == Qt::BackButton) {
        Core::EditorManager::goBackInNavigationHistory();
        return;
    }
    if (e->button() == Qt::ForwardButton) {
        Core::EditorManager::goForwardInNavigationHistory();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

void TextEditorWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        QTextCursor cursor = textCursor();
        const int position = cursor.position();
        if (TextBlockUserData::findPreviousOpenParenthesis(&cursor, false, true)
                && position - cursor.position() == 1 && selectBlockUp()) {
            return;
        }
    }
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

void TextEditorWidget::wheelEvent(QWheelEvent *e)
{
    d->clearFoldedBlockPreview();
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(e);
        return;
    }
    if (!d->m_behaviorSettings.scrollWheelZooming)
        return;
    const float step = float(e->angleDelta().y()) / 120.0f;
    if (step != 0)
        zoomBy(step);
}

void TextEditorWidget::zoomBy(float step)
{
    d->clearFoldedBlockPreview();
    float zoom = step * 10.0f;
    // High-resolution wheels send small steps; each still zooms.
    if (zoom > 0 && zoom < 1)
        zoom = 1;
    else if (zoom < 0 && zoom > -1)
        zoom = -1;
    emit requestFontZoom(int(zoom));
}

void TextEditorWidget::leaveEvent(QEvent *e)
{
    d->removeLinkHighlight();
    QPlainTextEdit::leaveEvent(e);
}

void TextEditorWidget::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (viewport()->cursor().shape() == Qt::BlankCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

TextEditorWidget::Link TextEditorWidget::linkAt(const QTextCursor &cursor, bool resolveTarget,
                                                bool inNextSplit)
{
    Q_UNUSED(cursor)
    Q_UNUSED(resolveTarget)
    Q_UNUSED(inNextSplit)
    return Link();
}

bool TextEditorWidget::openLink(const Link &link, bool inNextSplit)
{
    if (link.fileName.isEmpty())
        return false;
    if (!inNextSplit && textDocument()->filePath().toString() == link.fileName) {
        Core::EditorManager::addCurrentPositionToNavigationHistory();
        gotoLine(link.line, link.column, true);
        setFocus();
        return true;
    }
    Core::EditorManager::OpenEditorFlags flags;
    if (inNextSplit)
        flags |= Core::EditorManager::UseOtherSplit;
    return Core::EditorManager::openEditorAt(link.fileName, link.line, link.column, Core::Id(),
                                             flags);
}

void TextEditorWidget::openLinkUnderCursor()
{
    const bool inNextSplit = d->m_displaySettings.m_openLinksInNextSplit;
    openLink(linkAt(textCursor(), true, inNextSplit), inNextSplit);
}

void TextEditorWidget::openLinkUnderCursorInNextSplit()
{
    const bool inNextSplit = !d->m_displaySettings.m_openLinksInNextSplit;
    openLink(linkAt(textCursor(), true, inNextSplit), inNextSplit);
}

void TextEditorWidget::refactorMarkerClicked(const RefactorMarker &marker)
{
    Q_UNUSED(marker)
}

// refactor markers and hover

RefactorMarkers TextEditorWidget::refactorMarkers() const
{
    return d->m_refactorOverlay ? d->m_refactorOverlay->markers() : RefactorMarkers();
}

void TextEditorWidget::setRefactorMarkers(const RefactorMarkers &markers)
{
    ORB_ASSERT(d->m_refactorOverlay, return);
    // Both the places the icons leave and the ones they go to are repainted.
    const RefactorMarkers oldMarkers = d->m_refactorOverlay->markers();
    for (const RefactorMarker &marker : oldMarkers)
        emit requestBlockUpdate(marker.cursor.block());
    d->m_refactorOverlay->setMarkers(markers);
    for (const RefactorMarker &marker : markers)
        emit requestBlockUpdate(marker.cursor.block());
}

namespace Internal {

bool TextEditorWidgetPrivate::showRefactorMarkerToolTip(const QHelpEvent *event)
{
    const RefactorMarker marker = refactorMarkerAt(event->pos());
    if (marker.isNull() || marker.tooltip.isEmpty())
        return false;
    Utils::ToolTip::show(event->globalPos(), marker.tooltip, q->viewport(), QString(),
                         marker.rect);
    return true;
}

QString TextEditorWidgetPrivate::hoverContextHelpId()
{
    if (m_contextHelpId.isEmpty() && !m_hoverHandlers.isEmpty())
        m_contextHelpId = m_hoverHandlers.first()->contextHelpId(q, q->textCursor().position());
    return m_contextHelpId;
}

} // namespace Internal
} // namespace TextEditor
