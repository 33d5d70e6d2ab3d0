/*
 * Adds C++ behaviour to the text editor widget: semantic marks, local and global renaming,
 * declaration/definition links, splitting of string literals, and the Refactor menu. The shared
 * document parses and sends its results by signal, and each split takes those whose revision
 * matches the text. An accepted semantic info is stored, then starts the search for local uses
 * and, after a delay, for a declaration/definition link. Most features read that stored info, so
 * they first check that it exists or is current. Key presses and clipboard commands go to a
 * running local renaming before anything else.
 */
#include "cppeditorwidget.h"

#include "cppcursorsymbolresolver.h"
#include "cppdocumentationcommenthelper.h"
#include "cppeditorconstants.h"
#include "cppeditordocument.h"
#include "cppeditorplugin.h"
#include "cppfollowsymbolundercursor.h"
#include "cppfunctiondecldeflink.h"
#include "cpplocalrenaming.h"
#include "cpppreprocessordialog.h"
#include "cppquickfixassistant.h"
#include "cppuseselectionsupdater.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <cplusplus/ast.h>
#include <cplusplus/astpath.h>
#include <cplusplus/backwardsscanner.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/name.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cpptools/cppcompletionassistprovider.h>
#include <cpptools/cppeditoroutline.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/qtstylecodeformatter.h>
#include <cpptools/symbolfinder.h>
#include <texteditor/autocompleter.h>
#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/quickfixoperation.h>
#include <texteditor/completionsettings.h>
#include <texteditor/refactoroverlay.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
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
// The delay counts from the last event, since each start() restarts the timer: cursor moves at 0,
// 100 and 250 ms lead to one search at 450 ms.
enum { updateFunctionDeclDefLinkIntervalInMs = 200 };

// Qt reports the main key as Key_Return and the keypad's as Key_Enter.
bool isReturnKey(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Character literals fall to the default branch: unlike strings, two adjacent ones are not joined
// into one.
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

// Expects the tokens of a whole line. For #include "a.h" token 0 is the pound sign and token 1 the
// identifier, which starts at offset 1 with length 7. The name is compared as text because the
// lexer reports it as a plain identifier.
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
    // The state left by the preceding line goes into the lexer, so a comment or literal begun
    // further up is recognised on this line.
    const Tokens tokens = lexer(text, BackwardsScanner::previousBlockState(block));
    if (isIncludeDirective(text, tokens))
        return false;
    // An index of -1 means that no token lies at the cursor, in which case nothing may be split.
    const int index = SimpleLexer::tokenAt(tokens, cursor.positionInBlock());
    return index != -1 && isSplittableStringKind(tokens.at(index).kind);
}

// An odd run of backslashes before the cursor: the last one is no escaped
// backslash, so a newline behind it continues the line. After an escaped
// one the newline would splice the literal into something else.
bool endsInLineContinuation(const QString &textBeforeCursor)
{
    int backslashes = 0;
    for (int i = textBeforeCursor.size() - 1;
         i >= 0 && textBeforeCursor.at(i) == QLatin1Char('\\'); --i) {
        ++backslashes;
    }
    // One backslash gives 1 and continues the line; two give 0, being one escaped backslash, and
    // three give 1 again.
    return backslashes % 2 == 1;
}

// Stands in while no parsed document can tell which language features apply; with each flag set,
// no kind of literal or keyword is missed.
LanguageFeatures allLanguageFeatures()
{
    LanguageFeatures features;
    features.flags = 0xffffffff;
    return features;
}

} // anonymous namespace

// The state of one split. The document and its parse results are shared with other splits, but the
// stored semantic info, the link and the marks belong to this widget alone.
class CppEditorWidgetPrivate
{
public:
    explicit CppEditorWidgetPrivate(CppEditorWidget *q);
    ~CppEditorWidgetPrivate();

    // Turns null when the model manager is destroyed, which is why the methods test it before use.
    QPointer<CppTools::CppModelManager> m_modelManager;
    // Not owned, and null when the attached text document is of another class.
    CppEditorDocument *m_cppEditorDocument;
    CppTools::CppEditorOutline *m_cppEditorOutline;
    QTimer m_updateFunctionDeclDefLinkTimer;
    CppLocalRenaming m_localRenaming;
    // The last result accepted by updateSemanticInfo. It stays here after further typing, so code
    // that depends on positions in the text must ask isSemanticInfoValid or
    // isSemanticInfoValidExceptLocalUses first.
    CppTools::SemanticInfo m_lastSemanticInfo;
    // The operations behind the entries of the current Refactor menu; the entries refer to them by
    // index, so the list must not be reordered while the menu is open.
    QList<TextEditor::QuickFixOperation::Ptr> m_quickFixes;
    CppUseSelectionsUpdater m_useSelectionsUpdater;
    FunctionDeclDefLinkFinder *m_declDefLinkFinder;
    // Null while no link is active. It is replaced and cleared through abortDeclDefLink, which
    // also removes the marker and the connection to the target document.
    QSharedPointer<FunctionDeclDefLink> m_declDefLink;
    QScopedPointer<FollowSymbolUnderCursor> m_followSymbolUnderCursor;
    QToolButton *m_preprocessorButton = nullptr;
};

// Runs before the widget's own d is assigned, so the helpers built here may store q but must not
// call widget methods that use d.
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
    // Cuts the widget's connections to itself, such as cursorPositionChanged, which base class
    // destructors might otherwise still trigger.
    disconnect(this, nullptr, this, nullptr);
    disconnect(document(), nullptr, this, nullptr);
    // Needs d and the text document, both of which are still there in the destructor's body.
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

// True when a document is present, its revision is that of the text now, and the snapshot has
// content. Local uses are left out because they arrive later, through onLocalUsesFound.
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

// Unsigned to match the revisions carried by the parse results, with which it is compared.
unsigned CppEditorWidget::documentRevision() const
{
    return static_cast<unsigned>(document()->revision());
}

void CppEditorWidget::finalizeInitialization()
{
    // The document is attached after construction, so the pointer is fetched again before the
    // connections below use it.
    d->m_cppEditorDocument = qobject_cast<CppEditorDocument *>(textDocument());

    setLanguageSettingsId(kCppLanguageSettingsId);

    if (CppEditorDocument *cppDocument = d->m_cppEditorDocument) {
        connect(cppDocument, &CppEditorDocument::codeWarningsUpdated,
                this, &CppEditorWidget::onCodeWarningsUpdated);
        connect(cppDocument, &CppEditorDocument::ifdefedOutBlocksUpdated,
                this, &CppEditorWidget::onIfdefedOutBlocksUpdated);
        connect(cppDocument, &CppEditorDocument::cppDocumentUpdated,
                this, &CppEditorWidget::onCppDocumentUpdated);
        // A lambda, because updateSemanticInfo is overloaded and its name alone would be ambiguous
        // to connect.
        connect(cppDocument, &CppEditorDocument::semanticInfoUpdated,
                this, [this](const CppTools::SemanticInfo &info) { updateSemanticInfo(info); });
    }

    connect(d->m_declDefLinkFinder, &FunctionDeclDefLinkFinder::foundLink,
            this, &CppEditorWidget::onFunctionDeclDefLinkFound);

    // One updater feeds two receivers: the renaming learns which selections to edit together, and
    // the widget stores the map of local uses.
    connect(&d->m_useSelectionsUpdater,
            &CppUseSelectionsUpdater::selectionsForVariableUnderCursorUpdated,
            &d->m_localRenaming, &CppLocalRenaming::updateSelectionsForVariableUnderCursor);
    connect(&d->m_useSelectionsUpdater, &CppUseSelectionsUpdater::finished,
            this, &CppEditorWidget::onLocalUsesFound);

    connect(document(), &QTextDocument::contentsChange,
            &d->m_localRenaming, &CppLocalRenaming::onContentsChangeOfEditorWidgetDocument);
    // While a renaming is active, new semantic infos do not refresh the use marks, so a fresh one
    // is requested when it ends.
    connect(&d->m_localRenaming, &CppLocalRenaming::finished, this, [this] {
        if (d->m_cppEditorDocument)
            d->m_cppEditorDocument->recalculateSemanticInfoDetached();
    });
    // The renaming hands back keys it does not want through processKeyNormally, which goes
    // straight to the base class. Sending them through keyPressEvent would offer them to the
    // renaming again.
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

    // During a local renaming the marked uses are the text being edited, so cursor moves must not
    // recompute them.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!d->m_localRenaming.isActive())
            d->m_useSelectionsUpdater.scheduleUpdate();
    });

    d->m_preprocessorButton = new QToolButton(this);
    d->m_preprocessorButton->setText(QLatin1String("#"));
    // The tooltip is refreshed on a change of shortcut, and once now for the initial text.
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

    // A new split shows the same text at the same revision, so it can take over the other's parse
    // result and warnings at once rather than wait for the next run.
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

// Drops a result computed for an older text: with the text at revision 12, an info for 11 would
// place marks at shifted positions. The synchronous form returns with the local uses already
// found, which renameSymbolUnderCursor needs; the asynchronous one leaves them to a later
// onLocalUsesFound.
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
    // From here on isSemanticInfoValid can be true, which is what lets createAssistInterface offer
    // quick fixes.
    d->m_lastSemanticInfo.localUsesUpdated = true;
    d->m_lastSemanticInfo.localUses = localUses;
}

void CppEditorWidget::onCppDocumentUpdated()
{
    d->m_cppEditorOutline->update();
}

// The selections hold positions of the parsed revision, so they are dropped if the text has moved
// on; a later run brings new ones.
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

// Applying edits the text the link was built from, so the link is dropped afterwards and a new
// search is scheduled.
void CppEditorWidget::applyDeclDefLinkChanges(bool jumpToMatch)
{
    if (!d->m_declDefLink)
        return;
    d->m_declDefLink->apply(this, jumpToMatch);
    abortDeclDefLink();
    updateFunctionDeclDefLink();
}

// Called on each cursor move, text change and new semantic info. It either drops a link that no
// longer fits, skips a search that is already covered, searches at once for a selection, or
// restarts the delay timer.
void CppEditorWidget::updateFunctionDeclDefLink()
{
    const int pos = textCursor().selectionStart();

    if (d->m_declDefLink) {
        // Both ends of the range count as inside. With the initial name foo, a name range reading
        // "int foo" still ends in it and keeps the link, while "foo2" does not and drops it.
        const QTextCursor &range = d->m_declDefLink->sourceRange;
        // Text typed in front of the name, a return type say, keeps the link.
        if (pos < range.selectionStart() || pos > range.selectionEnd()
                || !d->m_declDefLink->nameRange.selectedText().trimmed()
                        .endsWith(d->m_declDefLink->initialName)) {
            abortDeclDefLink();
            // No search is started here; the next cursor move or edit does that.
            return;
        }
    }

    // A search that covers the cursor, ends included, need not be started again.
    const QTextCursor scanned = d->m_declDefLinkFinder->scannedSelection();
    if (!scanned.isNull() && scanned.selectionStart() <= pos && pos <= scanned.selectionEnd())
        return;

    // A selection is often typed over at once: the link must start from the
    // declaration as it was before that, while the parse still shows it.
    if (!d->m_declDefLink && textCursor().hasSelection() && isSemanticInfoValidExceptLocalUses()) {
        // The pending run is cancelled, since the search is made right now.
        d->m_updateFunctionDeclDefLinkTimer.stop();
        updateFunctionDeclDefLinkNow();
        return;
    }

    d->m_updateFunctionDeclDefLinkTimer.start();
}

// With a link present this only refreshes its marker; otherwise it starts a search, whose result
// comes back through onFunctionDeclDefLinkFound.
void CppEditorWidget::updateFunctionDeclDefLinkNow()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    // Splits of one document all receive its changes, but just the one in the current editor goes
    // on to search or show a marker.
    if (!editor || editor->widget() != this)
        return;

    if (d->m_declDefLink) {
        // The marker follows the difference between both sides, so undoing an edit by hand makes
        // it disappear again.
        if (d->m_declDefLink->changes(d->m_lastSemanticInfo.snapshot).isEmpty())
            d->m_declDefLink->hideMarker(this);
        else
            d->m_declDefLink->showMarker(this);
        return;
    }

    if (!isSemanticInfoValidExceptLocalUses() || !d->m_modelManager)
        return;

    // A local copy of the global snapshot. This editor's own document is put in, so that the
    // finder sees the version that the cursor position refers to.
    Snapshot snapshot = d->m_modelManager->snapshot();
    snapshot.insert(d->m_lastSemanticInfo.doc);
    d->m_declDefLinkFinder->findLinkAt(textCursor(), d->m_lastSemanticInfo.doc, snapshot);
}

// Gives null when the link has no target file, when that file is not open, or when it is this very
// document. The last case matters because a connection to the own document would end the link at
// the first typed character.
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
    // The old link goes first, while its target is still known and can be disconnected. A null
    // link means that nothing was found and leaves the widget without one.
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
    // Must come before the clear, since the target is looked up through the link.
    if (TextEditor::TextDocument *target = otherOpenTextDocument(d->m_declDefLink, textDocument())) {
        disconnect(target, &TextEditor::TextDocument::contentsChanged,
                   this, &CppEditorWidget::abortDeclDefLink);
    }
    d->m_declDefLink->hideMarker(this);
    d->m_declDefLink.clear();
}

void CppEditorWidget::refactorMarkerClicked(const TextEditor::RefactorMarker &marker)
{
    // Other features may place refactoring markers too; the type of the data tells which ones
    // belong to the link.
    if (marker.data.userType() == qMetaTypeId<FunctionDeclDefLink::Marker>())
        applyDeclDefLinkChanges(true);
}

bool CppEditorWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Escape ends a local renaming rather than reaching a global shortcut.
        auto keyEvent = static_cast<QKeyEvent *>(e);
        if (keyEvent->key() == Qt::Key_Escape && d->m_localRenaming.isActive()) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // keyPressEvent then offers to the renaming.
            e->accept();
            return true;
        }
    }
    return TextEditor::TextEditorWidget::event(e);
}

// The order decides who gets the key: a running renaming, then the string split, then the comment
// handling, and last the plain editor. The first that handles it ends the chain.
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

// Splits the literal at the cursor on Return. From "ab|cd", with the bar as cursor, Return makes
// "ab" and "cd" on two lines, and Shift+Return puts a backslash at the end of the first line
// instead. False leaves the key to the next handler.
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

    // The parsed document knows the language version in use, which decides for instance whether a
    // prefix belongs to a literal.
    LanguageFeatures features = d->m_lastSemanticInfo.doc
            ? d->m_lastSemanticInfo.doc->languageFeatures() : allLanguageFeatures();
    if (!cursorIsInSplittableString(cursor, features))
        return false;

    // Groups the insertion and the indenting into one undo step.
    cursor.beginEditBlock();
    if (endsInLineContinuation(cursor.block().text().left(cursor.positionInBlock()))) {
        // Already a line continuation: the literal goes on in the next line.
        cursor.insertText(QLatin1String("\n"));
    } else if (e->modifiers() & Qt::ShiftModifier) {
        cursor.insertText(QLatin1String("\\\n"));
    } else {
        // Closes the first literal and opens the second. Only this form is indented: after a line
        // continuation, added spaces would become part of the string.
        cursor.insertText(QLatin1String("\"\n\""));
        textDocument()->autoIndent(cursor);
    }
    cursor.endEditBlock();
    // textCursor() returned a copy, so the widget's own cursor has to be set to the new position.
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
    Q_UNUSED(snapshot)
    auto cppEditorWidget = qobject_cast<CppEditorWidget *>(editorWidget);
    return cppEditorWidget && handleDocumentationComment(cppEditorWidget);
}

// As with cut, selectAll and encourageApply below, a running local renaming is asked first and the
// base class acts only if it declines.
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

// The formatter's states stored with the text blocks were computed under the old style, so they
// are cleared and not reused for indenting.
void CppEditorWidget::slotCodeStyleSettingsChanged(const QVariant &)
{
    CppTools::QtStyleCodeFormatter formatter;
    formatter.clearBlockStates(document());
}

// Combines the global snapshot with this editor's last parsed document. Without a model manager
// the link is empty, which callers recognise by its file name.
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

// Null means that no assistance is available now. Completion works even before the first parse,
// with broad language features, whereas a quick fix needs a current parse including the local
// uses.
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
        // Set from the document in both cases, since the fallback features would otherwise turn
        // Objective-C on for plain C++ files.
        features.objectiveC = d->m_cppEditorDocument->isObjCEnabled();
        return provider->createAssistInterface(textDocument()->filePath().toString(), this,
                                               features, position(), reason);
    }
    if (kind == TextEditor::QuickFix) {
        if (!isSemanticInfoValid())
            return nullptr;
        return new CppQuickFixInterface(const_cast<CppEditorWidget *>(this), reason);
    }
    return TextEditor::TextEditorWidget::createAssistInterface(kind, reason);
}

void CppEditorWidget::updatePreprocessorButtonTooltip()
{
    ORB_ASSERT(d->m_preprocessorButton, return);
    Core::Command *cmd = Core::ActionManager::command(kOpenPreprocessorDialogCommand);
    ORB_ASSERT(cmd, return);
    // Taken from the command's action, so the button shows the same text as the command does
    // elsewhere.
    d->m_preprocessorButton->setToolTip(cmd->action()->toolTip());
}

void CppEditorWidget::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu dies with the widget should the widget go while it runs.
    QPointer<QMenu> menu(createRefactorMenu(this));
    menu->exec(e->globalPos());
    // If the menu is gone, so is this widget, and touching d would be an access to freed memory.
    if (menu) {
        d->m_quickFixes.clear();
        delete menu;
    }
}

// Builds the context menu: the registered entries, the Refactor submenu at its marked place, then
// the standard text actions. The caller owns the result; contextMenuEvent clears m_quickFixes when
// it deletes the menu.
QMenu *CppEditorWidget::createRefactorMenu(QWidget *parent)
{
    d->m_quickFixes.clear();
    auto menu = new QMenu(parent);

    Core::ActionContainer *container = Core::ActionManager::actionContainer(Constants::M_CONTEXT);
    QMenu *contextMenu = container ? container->menu() : nullptr;

    auto quickFixMenu = new QMenu(tr("&Refactor"), menu);
    // Renaming is offered even without a current parse, because it makes a new one itself.
    if (Core::Command *rename = Core::ActionManager::command(
                Constants::RENAME_SYMBOL_UNDER_CURSOR)) {
        quickFixMenu->addAction(rename->action());
    }

    if (isSemanticInfoValidExceptLocalUses()) {
        // A renaming owns the marks until it ends.
        if (!d->m_localRenaming.isActive())
            d->m_useSelectionsUpdater.update(CppUseSelectionsUpdater::Synchronous);
        // The synchronous update above is what supplies the local uses; without them this
        // interface is null and the submenu holds no quick fixes.
        QScopedPointer<TextEditor::AssistInterface> interface(
                    createAssistInterface(TextEditor::QuickFix, TextEditor::Explicit));
        CppEditorPlugin *plugin = CppEditorPlugin::instance();
        CppQuickFixAssistProvider *provider = plugin ? plugin->quickFixProvider() : nullptr;
        if (interface && provider) {
            QScopedPointer<TextEditor::IAssistProcessor> processor(provider->createProcessor());
            // The processor takes the interface.
            QScopedPointer<TextEditor::IAssistProposal> proposal(
                        processor->perform(interface.take()));
            if (proposal) {
                // The model is not deleted along with the proposal here, so it gets an owner of
                // its own.
                QScopedPointer<TextEditor::IAssistProposalModel> model(proposal->model());
                if (auto quickFixes = dynamic_cast<TextEditor::GenericProposalModel *>(model.data())) {
                    for (int index = 0; index < quickFixes->size(); ++index) {
                        const auto op = quickFixes->proposalItem(index)->data()
                                .value<TextEditor::QuickFixOperation::Ptr>();
                        d->m_quickFixes.append(op);
                        // A description may hold a file name; "&" stays a character.
                        QAction *action = quickFixMenu->addAction(
                                    QString(op->description()).replace('&', QLatin1String("&&")));
                        // The index of the operation just appended, so the first entry captures 0.
                        // The entry captures the number rather than the loop variable, which keeps
                        // on changing.
                        const int listIndex = d->m_quickFixes.size() - 1;
                        connect(action, &QAction::triggered,
                                this, [this, listIndex] { performQuickFix(listIndex); });
                    }
                }
            }
        }
    }

    bool refactorMenuAdded = false;
    if (contextMenu) {
        for (QAction *action : contextMenu->actions()) {
            // The action is shared and not owned by this menu, so deleting the menu leaves the
            // registered commands intact.
            menu->addAction(action);
            if (action->objectName() == QLatin1String(Constants::M_REFACTORING_MENU_INSERTION_POINT)) {
                menu->addMenu(quickFixMenu);
                refactorMenuAdded = true;
            }
        }
    }
    // Covers a missing registered menu as well as one without the marked entry.
    if (!refactorMenuAdded)
        menu->addMenu(quickFixMenu);

    appendStandardContextMenuActions(menu);
    return menu;
}

void CppEditorWidget::performQuickFix(int index)
{
    // An index can outlive its list, for example when the menu has been rebuilt, so it is checked
    // first.
    ORB_ASSERT(index >= 0 && index < d->m_quickFixes.size(), return);
    // Keep the operation alive even if performing it rebuilds the list.
    const TextEditor::QuickFixOperation::Ptr op = d->m_quickFixes.at(index);
    op->perform();
}

// Jumps from a definition to its declaration, or from a declaration to its definition. The first
// node on the path to the cursor that has a function symbol decides and ends the search, even if
// no counterpart is found.
void CppEditorWidget::switchDeclarationDefinition(bool inNextSplit)
{
    if (!d->m_modelManager || !d->m_lastSemanticInfo.doc)
        return;

    const Document::Ptr document = d->m_lastSemanticInfo.doc;
    const Snapshot snapshot = d->m_modelManager->snapshot();
    ASTPath astPath(document);
    const QList<AST *> path = astPath(textCursor());

    Symbol *target = nullptr;
    for (AST *ast : path) {
        if (FunctionDefinitionAST *definition = ast->asFunctionDefinition()) {
            Function *function = definition->symbol;
            if (!function)
                continue;
            const LookupContext context(document, snapshot);
            ClassOrNamespace *binding = context.lookupType(function);
            QList<Symbol *> candidates;
            // The lookup finds names, overloads included. From the definition void A::f(int),
            // f(double) is skipped by its signature, the declaration in A goes to the front and
            // the definition itself to the back.
            for (const LookupItem &item : context.lookup(function->name(),
                                                         function->enclosingScope())) {
                Symbol *declaration = item.declaration();
                // A member template is found as its template.
                if (Template *templ = declaration ? declaration->asTemplate() : nullptr)
                    declaration = templ->declaration();
                if (!declaration)
                    continue;
                Function *type = declaration->type()->asFunctionType();
                if (!type || !type->isSignatureEqualTo(function))
                    continue;
                if (declaration != function && item.binding() == binding)
                    candidates.prepend(declaration);
                else
                    candidates.append(declaration);
            }
            // Gives the declaration if there is one, else a remaining match such as the definition
            // itself, and null for an empty list.
            target = candidates.value(0);
            break;
        }
        if (SimpleDeclarationAST *simpleDeclaration = ast->asSimpleDeclaration()) {
            // Looks at the first declarator only: in void f(), g(); that is f, wherever the cursor
            // stands in the declaration.
            Symbol *symbol = simpleDeclaration->symbols ? simpleDeclaration->symbols->value
                                                        : nullptr;
            if (symbol && symbol->asDeclaration() && symbol->type()->isFunctionType()) {
                target = d->m_modelManager->symbolFinder()->findMatchingDefinition(
                            symbol, snapshot, false);
                break;
            }
        }
    }
    if (!target)
        return;

    // The user's setting inverts the request: with it off, true opens the next split, and with it
    // on, true stays in the current one.
    const Link link = CppTools::linkToSymbol(target);
    if (!link.fileName.isEmpty())
        openLink(link, inNextSplit != openLinksInNextSplit());
}

void CppEditorWidget::findUsages()
{
    searchUsages(false, QString());
}

void CppEditorWidget::renameUsages(const QString &replacement)
{
    searchUsages(true, replacement);
}

// Serves both finding and renaming. It works with the last parse even if the text has changed
// since, and does nothing before the first one.
void CppEditorWidget::searchUsages(bool rename, const QString &replacement)
{
    if (!d->m_modelManager || !d->m_lastSemanticInfo.doc)
        return;

    CppTools::SemanticInfo info = d->m_lastSemanticInfo;
    // The stored info is left alone; the copy gets the global snapshot, so that the search reaches
    // other files, plus this editor's own version of its document.
    info.snapshot = d->m_modelManager->snapshot();
    info.snapshot.insert(info.doc);

    const QTextCursor cursor = textCursor();
    // Macros are tested first because they are no symbols and the resolver below could not find
    // them.
    if (const Macro *macro = CppTools::macroAtCursor(cursor, info.doc)) {
        if (rename)
            d->m_modelManager->renameMacroUsages(*macro, replacement);
        else
            d->m_modelManager->findMacroUsages(*macro);
        return;
    }

    CursorSymbolResolver resolver(info.doc, info.snapshot);
    Symbol *symbol = resolver(cursor);
    if (!symbol)
        return;
    if (!rename) {
        d->m_modelManager->findUsages(symbol, resolver.context());
    } else if (symbol->name() && symbol->name()->identifier()) {
        d->m_modelManager->renameUsages(symbol, resolver.context(), replacement);
    }
}

// Parses anew and finds the local uses before it returns from updateSemanticInfo, because the
// local renaming starts from the selections of those uses. If that cannot start, for example on a
// symbol that is not local, the renaming goes through the code model.
void CppEditorWidget::renameSymbolUnderCursor()
{
    if (!d->m_modelManager || !d->m_cppEditorDocument)
        return;
    // A scheduled update would otherwise arrive later and replace the marks that the renaming
    // works on.
    d->m_useSelectionsUpdater.abortSchedule();
    updateSemanticInfo(d->m_cppEditorDocument->recalculateSemanticInfo(), true);
    if (!d->m_localRenaming.start())
        renameUsages();
}

// Tries the parts that contain the file, then those of files that include it, which helps for a
// header listed in no project, and last the fallback part. The list therefore has at least one
// entry.
QList<CppTools::ProjectPart::Ptr> CppEditorWidget::projectPartsForPreprocessor(
        const QString &filePath)
{
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    const Utils::FileName fileName = Utils::FileName::fromString(filePath);
    QList<CppTools::ProjectPart::Ptr> parts = modelManager->projectPartsForFile(fileName);
    if (parts.isEmpty())
        parts = modelManager->projectPartsForIncluders(fileName);
    if (parts.isEmpty())
        parts.append(modelManager->fallbackProjectPart());
    return parts;
}

void CppEditorWidget::showPreProcessorWidget()
{
    if (!d->m_modelManager)
        return;
    const QString filePath = textDocument()->filePath().toString();
    CppPreProcessorDialog dialog(this, filePath, projectPartsForPreprocessor(filePath));
    // Cancelling leaves the settings and the parse untouched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    cppEditorDocument()->setPreprocessorSettings(
        dialog.projectPart(), dialog.additionalPreProcessorDirectives().toUtf8());
    // Needed because changed directives do not change the text, so no edit would set off a new
    // run.
    cppEditorDocument()->scheduleProcessDocument();
}

void CppEditorWidget::renameUsages()
{
    renameUsages(QString());
}

} // namespace CppEditor::Internal
