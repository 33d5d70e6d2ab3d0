#include "cppeditorwidget.h"

#include "cppeditordocument.h"
#include "cppfollowsymbolundercursor.h"
#include "cppfunctiondecldeflink.h"
#include "cpplocalrenaming.h"
#include "cppuseselectionsupdater.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <cplusplus/backwardsscanner.h>
#include <cplusplus/simplelexer.h>
#include <cpptools/cppcompletionassistprovider.h>
#include <cpptools/cppeditoroutline.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/qtstylecodeformatter.h>
#include <texteditor/autocompleter.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/completionsettings.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace CPlusPlus;

namespace CppEditor::Internal {

namespace {

const char kCppLanguageSettingsId[] = "Cpp";
const char kOpenPreprocessorDialogCommand[] = "CppEditor.OpenPreprocessorDialog";
enum { updateFunctionDeclDefLinkIntervalInMs = 200 };

bool isReturnKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

bool isSplittableStringKind(int kind)
{
    switch (kind) {
    case T_STRING_LITERAL:
    case T_WIDE_STRING_LITERAL:
    case T_UTF8_STRING_LITERAL:
    case T_UTF16_STRING_LITERAL:
    case T_UTF32_STRING_LITERAL:
    case T_AT_STRING_LITERAL:
        return true;
    default:
        return false;
    }
}

bool isIncludeDirective(const QString &text, const Tokens &tokens)
{
    if (tokens.size() < 2 || tokens.at(0).kind != T_POUND || tokens.at(1).kind != T_IDENTIFIER)
        return false;
    const Token &directive = tokens.at(1);
    const QStringRef name = text.midRef(int(directive.utf16Start), int(directive.utf16Length));
    return name == QLatin1String("include") || name == QLatin1String("include_next")
            || name == QLatin1String("import");
}

// The auto-completer's answer covers every kind of literal; only those that
// two adjacent literals can continue may be split, so never a raw string
// (its quotes are content) or the file name of an include.
bool cursorIsInSplittableString(const QTextCursor &cursor, const LanguageFeatures &features)
{
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    SimpleLexer lexer;
    lexer.setLanguageFeatures(features);
    const Tokens tokens = lexer(text, BackwardsScanner::previousBlockState(block));
    if (isIncludeDirective(text, tokens))
        return false;
    const int index = SimpleLexer::tokenAt(tokens, cursor.positionInBlock());
    return index != -1 && isSplittableStringKind(tokens.at(index).kind);
}

LanguageFeatures allLanguageFeatures()
{
    LanguageFeatures features;
    features.flags = 0xffffffff;
    return features;
}

} // anonymous namespace

class CppEditorWidgetPrivate
{
public:
    explicit CppEditorWidgetPrivate(CppEditorWidget *q);
    ~CppEditorWidgetPrivate();

    QPointer<CppTools::CppModelManager> m_modelManager;
    CppEditorDocument *m_cppEditorDocument;
    CppTools::CppEditorOutline *m_cppEditorOutline;
    QTimer m_updateFunctionDeclDefLinkTimer;
    CppLocalRenaming m_localRenaming;
    CppTools::SemanticInfo m_lastSemanticInfo;
    QList<TextEditor::QuickFixOperation::Ptr> m_quickFixes;
    CppUseSelectionsUpdater m_useSelectionsUpdater;
    FunctionDeclDefLinkFinder *m_declDefLinkFinder;
    QSharedPointer<FunctionDeclDefLink> m_declDefLink;
    QScopedPointer<FollowSymbolUnderCursor> m_followSymbolUnderCursor;
    QToolButton *m_preprocessorButton = nullptr;
};

CppEditorWidgetPrivate::CppEditorWidgetPrivate(CppEditorWidget *q)
    : m_modelManager(CppTools::CppModelManager::instance())
    , m_cppEditorDocument(qobject_cast<CppEditorDocument *>(q->textDocument()))
    , m_cppEditorOutline(new CppTools::CppEditorOutline(q))
    , m_localRenaming(q)
    , m_useSelectionsUpdater(q)
    , m_declDefLinkFinder(new FunctionDeclDefLinkFinder(q))
    , m_followSymbolUnderCursor(new FollowSymbolUnderCursor(q))
{
}

CppEditorWidgetPrivate::~CppEditorWidgetPrivate()
{
    delete m_declDefLinkFinder;
    delete m_cppEditorOutline;
}

CppEditorWidget::CppEditorWidget()
    : d(new CppEditorWidgetPrivate(this))
{
    qRegisterMetaType<CppTools::SemanticInfo>("CppTools::SemanticInfo");
    // Attaching the document picks the code style by this id.
    setLanguageSettingsId(kCppLanguageSettingsId);
}

CppEditorWidget::~CppEditorWidget()
{
    // The shared document outlives this split; nothing it emits from here on
    // may reach the private part, which goes first.
    if (d->m_cppEditorDocument)
        disconnect(d->m_cppEditorDocument, nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
    disconnect(document(), nullptr, this, nullptr);
    abortDeclDefLink();
}

CppEditorDocument *CppEditorWidget::cppEditorDocument() const
{
    return d->m_cppEditorDocument;
}

CppTools::CppEditorOutline *CppEditorWidget::outline() const
{
    return d->m_cppEditorOutline;
}

CppTools::SemanticInfo CppEditorWidget::semanticInfo() const
{
    return d->m_lastSemanticInfo;
}

bool CppEditorWidget::isSemanticInfoValidExceptLocalUses() const
{
    return d->m_lastSemanticInfo.doc
            && d->m_lastSemanticInfo.revision == documentRevision()
            && !d->m_lastSemanticInfo.snapshot.isEmpty();
}

bool CppEditorWidget::isSemanticInfoValid() const
{
    return isSemanticInfoValidExceptLocalUses() && d->m_lastSemanticInfo.localUsesUpdated;
}

QSharedPointer<FunctionDeclDefLink> CppEditorWidget::declDefLink() const
{
    return d->m_declDefLink;
}

unsigned CppEditorWidget::documentRevision() const
{
    return static_cast<unsigned>(document()->revision());
}

void CppEditorWidget::finalizeInitialization()
{
    d->m_cppEditorDocument = qobject_cast<CppEditorDocument *>(textDocument());

    setLanguageSettingsId(kCppLanguageSettingsId);

    if (CppEditorDocument *cppDocument = d->m_cppEditorDocument) {
        connect(cppDocument, &CppEditorDocument::codeWarningsUpdated,
                this, &CppEditorWidget::onCodeWarningsUpdated);
        connect(cppDocument, &CppEditorDocument::ifdefedOutBlocksUpdated,
                this, &CppEditorWidget::onIfdefedOutBlocksUpdated);
        connect(cppDocument, &CppEditorDocument::cppDocumentUpdated,
                this, &CppEditorWidget::onCppDocumentUpdated);
        connect(cppDocument, &CppEditorDocument::semanticInfoUpdated,
                this, [this](const CppTools::SemanticInfo &info) { updateSemanticInfo(info); });
    }

    connect(d->m_declDefLinkFinder, &FunctionDeclDefLinkFinder::foundLink,
            this, &CppEditorWidget::onFunctionDeclDefLinkFound);

    connect(&d->m_useSelectionsUpdater,
            &CppUseSelectionsUpdater::selectionsForVariableUnderCursorUpdated,
            &d->m_localRenaming, &CppLocalRenaming::updateSelectionsForVariableUnderCursor);
    connect(&d->m_useSelectionsUpdater, &CppUseSelectionsUpdater::finished,
            this, &CppEditorWidget::onLocalUsesFound);

    connect(document(), &QTextDocument::contentsChange,
            &d->m_localRenaming, &CppLocalRenaming::onContentsChangeOfEditorWidgetDocument);
    connect(&d->m_localRenaming, &CppLocalRenaming::finished, this, [this] {
        if (d->m_cppEditorDocument)
            d->m_cppEditorDocument->recalculateSemanticInfoDetached();
    });
    connect(&d->m_localRenaming, &CppLocalRenaming::processKeyPressNormally,
            this, &CppEditorWidget::processKeyNormally);

    connect(this, &QPlainTextEdit::cursorPositionChanged,
            d->m_cppEditorOutline, &CppTools::CppEditorOutline::updateIndex);

    if (CppEditorDocument *cppDocument = d->m_cppEditorDocument) {
        connect(cppDocument, &CppEditorDocument::preprocessorSettingsChanged,
                this, [this](bool customSettings) {
            if (!d->m_preprocessorButton)
                return;
            d->m_preprocessorButton->setProperty("highlightWidget", customSettings);
            d->m_preprocessorButton->update();
        });
    }

    d->m_updateFunctionDeclDefLinkTimer.setSingleShot(true);
    d->m_updateFunctionDeclDefLinkTimer.setInterval(updateFunctionDeclDefLinkIntervalInMs);
    connect(&d->m_updateFunctionDeclDefLinkTimer, &QTimer::timeout,
            this, &CppEditorWidget::updateFunctionDeclDefLinkNow);
    connect(this, &QPlainTextEdit::cursorPositionChanged,
            this, &CppEditorWidget::updateFunctionDeclDefLink);
    connect(this, &QPlainTextEdit::textChanged,
            this, &CppEditorWidget::updateFunctionDeclDefLink);

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!d->m_localRenaming.isActive())
            d->m_useSelectionsUpdater.scheduleUpdate();
    });

    d->m_preprocessorButton = new QToolButton(this);
    d->m_preprocessorButton->setText(QLatin1String("#"));
    if (Core::Command *cmd = Core::ActionManager::command(kOpenPreprocessorDialogCommand)) {
        connect(cmd, &Core::Command::keySequenceChanged,
                this, &CppEditorWidget::updatePreprocessorButtonTooltip);
    }
    updatePreprocessorButtonTooltip();
    connect(d->m_preprocessorButton, &QAbstractButton::clicked,
            this, &CppEditorWidget::showPreProcessorWidget);

    insertExtraToolBarWidget(TextEditor::TextEditorWidget::Left, d->m_preprocessorButton);
    insertExtraToolBarWidget(TextEditor::TextEditorWidget::Left,
                             d->m_cppEditorOutline->widget());
}

void CppEditorWidget::finalizeInitializationAfterDuplication(TextEditor::TextEditorWidget *other)
{
    ORB_ASSERT(other, return);
    auto cppEditorWidget = qobject_cast<CppEditorWidget *>(other);
    ORB_ASSERT(cppEditorWidget, return);

    if (cppEditorWidget->isSemanticInfoValidExceptLocalUses())
        updateSemanticInfo(cppEditorWidget->semanticInfo(), false);
    d->m_cppEditorOutline->update();
    setExtraSelections(TextEditor::TextEditorWidget::CodeWarningsSelection,
                       other->extraSelections(TextEditor::TextEditorWidget::CodeWarningsSelection));
}

void CppEditorWidget::updateSemanticInfo(const CppTools::SemanticInfo &semanticInfo)
{
    updateSemanticInfo(semanticInfo, false);
}

void CppEditorWidget::updateSemanticInfo(const CppTools::SemanticInfo &semanticInfo,
                                         bool updateUseSelectionSynchronously)
{
    if (semanticInfo.revision != documentRevision())
        return;

    d->m_lastSemanticInfo = semanticInfo;

    if (!d->m_localRenaming.isActive()) {
        d->m_useSelectionsUpdater.update(updateUseSelectionSynchronously
                                         ? CppUseSelectionsUpdater::Synchronous
                                         : CppUseSelectionsUpdater::Asynchronous);
    }

    updateFunctionDeclDefLink();
}

void CppEditorWidget::onLocalUsesFound(const CppTools::SemanticInfo::LocalUseMap &localUses)
{
    ORB_CHECK(isSemanticInfoValidExceptLocalUses());
    d->m_lastSemanticInfo.localUsesUpdated = true;
    d->m_lastSemanticInfo.localUses = localUses;
}

void CppEditorWidget::onCppDocumentUpdated()
{
    d->m_cppEditorOutline->update();
}

void CppEditorWidget::onCodeWarningsUpdated(unsigned revision,
                                            const QList<QTextEdit::ExtraSelection> &selections)
{
    if (revision != documentRevision())
        return;
    setExtraSelections(TextEditor::TextEditorWidget::CodeWarningsSelection, selections);
}

void CppEditorWidget::onIfdefedOutBlocksUpdated(unsigned revision,
                                                const QList<TextEditor::BlockRange> &ifdefedOutBlocks)
{
    if (revision != documentRevision())
        return;
    setIfdefedOutBlocks(ifdefedOutBlocks);
}

void CppEditorWidget::applyDeclDefLinkChanges(bool jumpToMatch)
{
    if (!d->m_declDefLink)
        return;
    d->m_declDefLink->apply(this, jumpToMatch);
    abortDeclDefLink();
    updateFunctionDeclDefLink();
}

void CppEditorWidget::updateFunctionDeclDefLink()
{
    const int pos = textCursor().selectionStart();

    if (d->m_declDefLink) {
        const QTextCursor &range = d->m_declDefLink->sourceRange;
        // Text typed in front of the name, a return type say, keeps the link.
        if (pos < range.selectionStart() || pos > range.selectionEnd()
                || !d->m_declDefLink->nameRange.selectedText().trimmed()
                        .endsWith(d->m_declDefLink->initialName)) {
            abortDeclDefLink();
            return;
        }
    }

    const QTextCursor scanned = d->m_declDefLinkFinder->scannedSelection();
    if (!scanned.isNull() && scanned.selectionStart() <= pos && pos <= scanned.selectionEnd())
        return;

    d->m_updateFunctionDeclDefLinkTimer.start();
}

void CppEditorWidget::updateFunctionDeclDefLinkNow()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    if (!editor || editor->widget() != this)
        return;

    if (d->m_declDefLink) {
        if (d->m_declDefLink->changes(d->m_lastSemanticInfo.snapshot).isEmpty())
            d->m_declDefLink->hideMarker(this);
        else
            d->m_declDefLink->showMarker(this);
        return;
    }

    if (!isSemanticInfoValidExceptLocalUses() || !d->m_modelManager)
        return;

    Snapshot snapshot = d->m_modelManager->snapshot();
    snapshot.insert(d->m_lastSemanticInfo.doc);
    d->m_declDefLinkFinder->findLinkAt(textCursor(), d->m_lastSemanticInfo.doc, snapshot);
}

static TextEditor::TextDocument *otherOpenTextDocument(const QSharedPointer<FunctionDeclDefLink> &link,
                                                       const TextEditor::TextDocument *own)
{
    if (!link->targetFile)
        return nullptr;
    auto textDocument = qobject_cast<TextEditor::TextDocument *>(
                Core::DocumentModel::documentForFilePath(link->targetFile->fileName()));
    return textDocument != own ? textDocument : nullptr;
}

void CppEditorWidget::onFunctionDeclDefLinkFound(QSharedPointer<FunctionDeclDefLink> link)
{
    abortDeclDefLink();
    d->m_declDefLink = link;
    if (!link)
        return;
    // Editing the target elsewhere invalidates what the link would change.
    if (TextEditor::TextDocument *target = otherOpenTextDocument(link, textDocument())) {
        connect(target, &TextEditor::TextDocument::contentsChanged,
                this, &CppEditorWidget::abortDeclDefLink);
    }
}

void CppEditorWidget::abortDeclDefLink()
{
    if (!d->m_declDefLink)
        return;
    if (TextEditor::TextDocument *target = otherOpenTextDocument(d->m_declDefLink, textDocument())) {
        disconnect(target, &TextEditor::TextDocument::contentsChanged,
                   this, &CppEditorWidget::abortDeclDefLink);
    }
    d->m_declDefLink->hideMarker(this);
    d->m_declDefLink.clear();
}

void CppEditorWidget::refactorMarkerClicked(const TextEditor::RefactorMarker &marker)
{
    if (marker.data.userType() == qMetaTypeId<FunctionDeclDefLink::Marker>())
        applyDeclDefLinkChanges(true);
}

bool CppEditorWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Escape ends a local renaming rather than reaching a global shortcut.
        auto keyEvent = static_cast<QKeyEvent *>(e);
        if (keyEvent->key() == Qt::Key_Escape && d->m_localRenaming.isActive()) {
            e->accept();
            return true;
        }
    }
    return TextEditor::TextEditorWidget::event(e);
}

void CppEditorWidget::keyPressEvent(QKeyEvent *e)
{
    if (d->m_localRenaming.handleKeyPress(e))
        return;

    if (trySplitString(e)) {
        e->accept();
        return;
    }

    if (isReturnKey(e) && trySplitComment(this, d->m_lastSemanticInfo.snapshot)) {
        e->accept();
        return;
    }

    TextEditor::TextEditorWidget::keyPressEvent(e);
}

bool CppEditorWidget::trySplitString(QKeyEvent *e)
{
    if (!isReturnKey(e) || isReadOnly()
            || !TextEditor::TextEditorSettings::completionSettings().autoSplitStrings) {
        return false;
    }

    const TextEditor::AutoCompleter *completer = autoCompleter();
    QTextCursor cursor = textCursor();
    if (!completer || !completer->isInString(cursor))
        return false;

    LanguageFeatures features = d->m_lastSemanticInfo.doc
            ? d->m_lastSemanticInfo.doc->languageFeatures() : allLanguageFeatures();
    if (!cursorIsInSplittableString(cursor, features))
        return false;

    cursor.beginEditBlock();
    const int positionInBlock = cursor.positionInBlock();
    if (positionInBlock > 0 && cursor.block().text().at(positionInBlock - 1) == QLatin1Char('\\')) {
        // Already a line continuation: the literal goes on in the next line.
        cursor.insertText(QLatin1String("\n"));
    } else if (e->modifiers() & Qt::ShiftModifier) {
        cursor.insertText(QLatin1String("\\\n"));
    } else {
        cursor.insertText(QLatin1String("\"\n\""));
        textDocument()->autoIndent(cursor);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void CppEditorWidget::processKeyNormally(QKeyEvent *e)
{
    TextEditor::TextEditorWidget::keyPressEvent(e);
}

// Comment continuation is not built yet; Return then behaves as in any
// text editor.
bool CppEditorWidget::trySplitComment(TextEditor::TextEditorWidget *editorWidget,
                                      const CPlusPlus::Snapshot &snapshot)
{
    Q_UNUSED(editorWidget)
    Q_UNUSED(snapshot)
    return false;
}

void CppEditorWidget::paste()
{
    if (d->m_localRenaming.handlePaste())
        return;
    TextEditor::TextEditorWidget::paste();
}

void CppEditorWidget::cut()
{
    if (d->m_localRenaming.handleCut())
        return;
    TextEditor::TextEditorWidget::cut();
}

void CppEditorWidget::selectAll()
{
    if (d->m_localRenaming.handleSelectAll())
        return;
    TextEditor::TextEditorWidget::selectAll();
}

void CppEditorWidget::encourageApply()
{
    if (d->m_localRenaming.encourageApply())
        return;
    TextEditor::TextEditorWidget::encourageApply();
}

void CppEditorWidget::slotCodeStyleSettingsChanged(const QVariant &)
{
    CppTools::QtStyleCodeFormatter formatter;
    formatter.clearBlockStates(document());
}

TextEditor::TextEditorWidget::Link CppEditorWidget::linkAt(const QTextCursor &cursor,
                                                           bool resolveTarget, bool inNextSplit)
{
    if (!d->m_modelManager)
        return Link();
    return d->m_followSymbolUnderCursor->findLink(cursor, resolveTarget,
                                                  d->m_modelManager->snapshot(),
                                                  d->m_lastSemanticInfo.doc,
                                                  d->m_modelManager->symbolFinder(),
                                                  inNextSplit);
}

TextEditor::AssistInterface *CppEditorWidget::createAssistInterface(
        TextEditor::AssistKind kind, TextEditor::AssistReason reason) const
{
    if (kind == TextEditor::Completion) {
        if (!d->m_cppEditorDocument)
            return nullptr;
        auto provider = qobject_cast<CppTools::CppCompletionAssistProvider *>(
                    d->m_cppEditorDocument->completionAssistProvider());
        if (!provider)
            return nullptr;
        LanguageFeatures features = d->m_lastSemanticInfo.doc
                ? d->m_lastSemanticInfo.doc->languageFeatures() : allLanguageFeatures();
        features.objectiveC = d->m_cppEditorDocument->isObjCEnabled();
        return provider->createAssistInterface(textDocument()->filePath().toString(), this,
                                               features, position(), reason);
    }
    if (kind == TextEditor::QuickFix) {
        // Quick fixes are not offered yet.
        return nullptr;
    }
    return TextEditor::TextEditorWidget::createAssistInterface(kind, reason);
}

void CppEditorWidget::updatePreprocessorButtonTooltip()
{
    ORB_ASSERT(d->m_preprocessorButton, return);
    Core::Command *cmd = Core::ActionManager::command(kOpenPreprocessorDialogCommand);
    ORB_ASSERT(cmd, return);
    d->m_preprocessorButton->setToolTip(cmd->action()->toolTip());
}

// The commands below are not built yet; each does nothing.

void CppEditorWidget::contextMenuEvent(QContextMenuEvent *e)
{
    TextEditor::TextEditorWidget::contextMenuEvent(e);
}

void CppEditorWidget::performQuickFix(int index)
{
    Q_UNUSED(index)
}

void CppEditorWidget::switchDeclarationDefinition(bool inNextSplit)
{
    Q_UNUSED(inNextSplit)
}

void CppEditorWidget::showPreProcessorWidget()
{
}

void CppEditorWidget::findUsages()
{
}

void CppEditorWidget::renameSymbolUnderCursor()
{
}

void CppEditorWidget::renameUsages(const QString &replacement)
{
    Q_UNUSED(replacement)
}

void CppEditorWidget::renameUsages()
{
    renameUsages(QString());
}

} // namespace CppEditor::Internal
