/*
 * Highlights the uses of the symbol or macro under the text cursor and marks local variables that
 * are declared but not used. A timer delays update(), which checks that the semantic info matches
 * the text, handles a macro at once and otherwise has findUses() search for the symbol, in the
 * thread pool or directly. Pool results count only while text revision and cursor position are
 * unchanged, and long reference lists become selections slice by slice from the event loop.
 * m_document must stay set until that conversion ends, because references are token indexes into
 * it.
 */
#include "cppuseselectionsupdater.h"

#include "cppcursorsymbolresolver.h"
#include "cppeditorwidget.h"

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/localsymbols.h>
#include <texteditor/convenience.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QTextBlock>
#include <QTextDocument>

using namespace CPlusPlus;
using Use = CppTools::SemanticInfo::Use;
using LocalUseMap = CppTools::SemanticInfo::LocalUseMap;

namespace CppEditor::Internal {

namespace {

// A call to scheduleUpdate() within this time restarts the wait, so a quick run of cursor moves
// leads to one search.
enum { updateUseSelectionsIntervalInMs = 500 };
// About what a few milliseconds of line layouts on the GUI thread allow.
enum { referencesPerSlice = 100 };

// What the search task gets: copies only, so that it shares nothing mutable
// with the GUI thread.
struct Params
{
    Document::Ptr document;
    int line = 0;   // 1-based
    int column = 0; // 0-based
    // With a null scope or an empty expression, findReferences() returns nothing.
    Scope *scope = nullptr;
    QString expression;
    Snapshot snapshot;
};

// Reads the editor's text cursor, so it has to run on the GUI thread before the task starts; the
// task then works from the returned copies.
Params makeParams(const QTextCursor &textCursor, const Document::Ptr &document,
                  const Snapshot &snapshot)
{
    Params params;
    params.document = document;
    params.snapshot = snapshot;
    TextEditor::Convenience::convertPosition(textCursor.document(), textCursor.position(),
                                             &params.line, &params.column);
    CursorSymbolResolver resolver(document, snapshot);
    params.scope = resolver.scopeAndExpressionAt(textCursor, &params.expression);
    return params;
}

// The function definition (or Objective-C method with a body) that holds a
// line and column.
class FunctionDefinitionUnderCursor : protected ASTVisitor
{
public:
    explicit FunctionDefinitionUnderCursor(TranslationUnit *translationUnit)
        : ASTVisitor(translationUnit)
    {}

    DeclarationAST *operator()(AST *ast, int line, int column)
    {
        m_line = line;
        m_column = column;
        m_functionDefinition = nullptr;
        accept(ast);
        return m_functionDefinition;
    }

protected:
    // Nodes are visited from the outside in and the search stops at the first hit, so for a member
    // function of a local class the enclosing function is the result.
    bool preVisit(AST *ast) override
    {
        if (m_functionDefinition)
            return false;

        if (FunctionDefinitionAST *definition = ast->asFunctionDefinition())
            return checkDeclaration(definition);

        if (ObjCMethodDeclarationAST *method = ast->asObjCMethodDeclaration()) {
            // A method that is merely declared has no local variables to look for.
            if (method->function_body)
                return checkDeclaration(method);
        }

        return true;
    }

private:
    // The return value tells the visitor whether to go on into the node: false once the node is
    // the match, true when the position lies elsewhere.
    bool checkDeclaration(DeclarationAST *ast)
    {
        // lastToken() is one past the final token, hence the minus one below; zero means that the
        // node has no tokens to measure.
        if (ast->lastToken() == 0)
            return true;
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
        getTokenStartPosition(ast->firstToken(), &startLine, &startColumn);
        getTokenEndPosition(ast->lastToken() - 1, &endLine, &endColumn);

        const bool afterStart = m_line > startLine
                || (m_line == startLine && m_column >= startColumn);
        const bool beforeEnd = m_line < endLine || (m_line == endLine && m_column < endColumn);
        if (afterStart && beforeEnd) {
            m_functionDefinition = ast;
            return false;
        }
        return true;
    }

    int m_line = 0;
    int m_column = 0;
    DeclarationAST *m_functionDefinition = nullptr;
};

// Gives an empty map when the position is in no function, so at file scope there are neither local
// uses nor unused variables.
LocalUseMap findLocalUses(const Params &params)
{
    TranslationUnit *translationUnit = params.document->translationUnit();
    AST *ast = translationUnit->ast();
    FunctionDefinitionUnderCursor functionDefinitionUnderCursor(translationUnit);
    DeclarationAST *declaration = functionDefinitionUnderCursor(ast, params.line, params.column);
    if (!declaration)
        return {};
    return CppTools::LocalSymbolUses(params.document, declaration).uses;
}

bool isUseUnderCursor(const Use &use, const Params &params)
{
    // The column in params counts from 0, that of a use from 1. The end is inclusive, so a cursor
    // right behind the name still counts: a use at column 5 with length 3 is hit by params columns
    // 4 to 7.
    const int cursorColumn = params.column + 1;
    return use.line == params.line && cursorColumn >= use.column
            && cursorColumn <= use.column + use.length;
}

void splitLocalUses(const LocalUseMap &uses, const Params &params,
                    QList<Use> *selectionsForLocalVariableUnderCursor,
                    QList<Use> *selectionsForLocalUnusedVariables)
{
    ORB_ASSERT(selectionsForLocalVariableUnderCursor, return);
    ORB_ASSERT(selectionsForLocalUnusedVariables, return);

    const LookupContext context(params.document, params.snapshot);

    // The loop goes on after the symbol under the cursor is found, since later symbols may still
    // turn out to be unused.
    for (auto it = uses.cbegin(), end = uses.cend(); it != end; ++it) {
        const QList<Use> &symbolUses = it.value();
        bool underCursor = false;
        for (const Use &use : symbolUses) {
            if (isUseUnderCursor(use, params)) {
                underCursor = true;
                break;
            }
        }

        // Only the declaration: unused, unless merely holding it does the work.
        if (symbolUses.size() == 1) {
            if (!CppTools::isOwnershipRAIIType(it.key(), context))
                selectionsForLocalUnusedVariables->append(symbolUses);
            // A variable with a single use is not taken as the one under the cursor, even with the
            // cursor on it, so findUses() then goes on to the document-wide search.
            continue;
        }

        if (underCursor && selectionsForLocalVariableUnderCursor->isEmpty())
            *selectionsForLocalVariableUnderCursor = symbolUses;
    }
}

// The result holds token indexes into params.document, which toExtraSelections() turns into text
// positions. It is empty when the expression resolves to no symbol or there is no model manager.
QList<int> findReferences(const Params &params)
{
    if (!params.scope || params.expression.isEmpty())
        return {};

    // A copy, so adding the document leaves the snapshot in params alone; the lookup then works
    // with the very document the token indexes refer to.
    Snapshot snapshot = params.snapshot;
    snapshot.insert(params.document);

    TypeOfExpression typeOfExpression;
    typeOfExpression.init(params.document, snapshot);
    typeOfExpression.setExpandTemplates(true);

    Symbol *symbol = CursorSymbolResolver::resolveInScope(params.scope, params.expression,
                                                          typeOfExpression);
    if (!symbol)
        return {};
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    if (!modelManager)
        return {};
    return modelManager->references(symbol, typeOfExpression.context());
}

// Reads no widget state, so the same code serves the pool task and the synchronous call.
UseSelectionsResult findUses(const Params &params)
{
    UseSelectionsResult result;
    result.localUses = findLocalUses(params);
    splitLocalUses(result.localUses, params, &result.selectionsForLocalVariableUnderCursor,
                   &result.selectionsForLocalUnusedVariables);
    // A local's uses are complete already; the document-wide search is costly.
    if (result.selectionsForLocalVariableUnderCursor.isEmpty())
        result.references = findReferences(params);
    return result;
}

// The position argument becomes the side where the cursor sits. Swapping the last two arguments
// selects the same text with the cursor at the opposite end.
QTextEdit::ExtraSelection selection(QTextDocument *textDocument, const QTextCharFormat &format,
                                    int anchor, int position)
{
    QTextEdit::ExtraSelection selection;
    selection.format = format;
    selection.cursor = QTextCursor(textDocument);
    selection.cursor.setPosition(anchor);
    selection.cursor.setPosition(position, QTextCursor::KeepAnchor);
    return selection;
}

// Compares where the macros are defined and not what they are called, so two definitions of one
// name at different places stay apart.
bool sameMacro(const Macro &a, const Macro &b)
{
    return a.line() == b.line() && a.utf16Offset() == b.utf16Offset()
            && a.definitionLength() == b.definitionLength() && a.fileName() == b.fileName();
}

} // anonymous namespace

CppUseSelectionsUpdater::CppUseSelectionsUpdater(TextEditor::TextEditorWidget *editorWidget)
    : m_editorWidget(editorWidget)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(updateUseSelectionsIntervalInMs);
    // A lambda, since timeout carries no call type and update() has to use its default.
    connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    m_sliceTimer.setSingleShot(true);
    // With an interval of 0 the timer fires once the pending events are handled, so input and
    // painting get their turn between slices.
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout,
            this, &CppUseSelectionsUpdater::convertNextReferenceSlice);
}

CppUseSelectionsUpdater::~CppUseSelectionsUpdater()
{
    // cancel() does not wait for the task. One that is already running can still finish, because
    // it works on its own copies.
    if (m_findUsesWatcher)
        m_findUsesWatcher->cancel();
}

void CppUseSelectionsUpdater::scheduleUpdate()
{
    m_timer.start();
}

void CppUseSelectionsUpdater::abortSchedule()
{
    m_timer.stop();
}

void CppUseSelectionsUpdater::update(CallType callType)
{
    auto cppEditorWidget = qobject_cast<CppEditorWidget *>(m_editorWidget);
    ORB_ASSERT(cppEditorWidget, return);
    if (!cppEditorWidget->isSemanticInfoValidExceptLocalUses())
        return;

    const CppTools::SemanticInfo semanticInfo = cppEditorWidget->semanticInfo();
    const Document::Ptr document = semanticInfo.doc;
    const Snapshot snapshot = semanticInfo.snapshot;
    if (!document)
        return;
    // The semantic info lags behind while the user types. Positions from an older revision would
    // mark the wrong characters, so nothing is changed and no signal is sent.
    if (int(semanticInfo.revision) != m_editorWidget->document()->revision())
        return;

    ORB_ASSERT(document->translationUnit(), return);
    ORB_ASSERT(document->translationUnit()->ast(), return);
    ORB_ASSERT(!snapshot.isEmpty(), return);

    // Slices left over from an earlier search would later overwrite the new highlighting, so they
    // are dropped before anything new is shown.
    dropPendingReferences();

    // A macro has no local uses to report, so the signal carries an empty map.
    if (handleMacroCase(document)) {
        emit finished(LocalUseMap());
        return;
    }

    if (callType == Asynchronous)
        handleSymbolCaseAsynchronously(document, snapshot);
    else
        handleSymbolCaseSynchronously(document, snapshot);
}

bool CppUseSelectionsUpdater::handleMacroCase(const Document::Ptr &document)
{
    const Macro *macro = CppTools::macroAtCursor(m_editorWidget->textCursor(), document);
    if (!macro)
        return false;

    const QTextCharFormat format = textCharFormat(TextEditor::C_OCCURRENCES);
    QTextDocument *textDocument = m_editorWidget->document();
    QList<QTextEdit::ExtraSelection> selections;

    // For a macro from an included file there is no definition to mark here, just its uses. The
    // offsets are UTF-16 units, as QTextDocument positions are, and need no conversion.
    if (macro->fileName() == document->fileName()) {
        const int start = int(macro->utf16Offset());
        selections.append(selection(textDocument, format, start,
                                    start + macro->decodedName().size()));
    }

    const QList<Document::MacroUse> uses = document->macroUses();
    for (const Document::MacroUse &use : uses) {
        if (sameMacro(use.macro(), *macro)) {
            selections.append(selection(textDocument, format, int(use.utf16Begin()),
                                        int(use.utf16End())));
        }
    }

    updateUseSelections(selections);
    return true;
}

void CppUseSelectionsUpdater::handleSymbolCaseAsynchronously(const Document::Ptr &document,
                                                             const Snapshot &snapshot)
{
    // Kept beyond this call, because the references that come back can be resolved only with this
    // document.
    m_document = document;

    if (m_findUsesWatcher)
        m_findUsesWatcher->cancel();
    // Replacing the watcher also ends the connection to the previous search, so its result can no
    // longer arrive here.
    m_findUsesWatcher.reset(new QFutureWatcher<UseSelectionsResult>);
    // Connected before setFuture(), so that a task that finishes quickly is not missed.
    connect(m_findUsesWatcher.data(), &QFutureWatcherBase::finished,
            this, &CppUseSelectionsUpdater::onFindUsesFinished);

    // Both values are compared again when the result arrives and before each slice is converted.
    m_findUsesRevision = m_editorWidget->document()->revision();
    m_findUsesCursorPosition = m_editorWidget->position();

    const Params params = makeParams(m_editorWidget->textCursor(), document, snapshot);
    m_findUsesWatcher->setFuture(Utils::Internal::runInGlobalPool<UseSelectionsResult>(
        [params](QFutureInterface<UseSelectionsResult> &future) {
            future.reportResult(findUses(params));
        }));
}

void CppUseSelectionsUpdater::handleSymbolCaseSynchronously(const Document::Ptr &document,
                                                            const Snapshot &snapshot)
{
    // What a search still running would bring is no newer than this.
    if (m_findUsesWatcher) {
        m_findUsesWatcher->cancel();
        m_findUsesWatcher.reset();
    }

    // m_document is swapped in for the conversion, which reads tokens from it, and the former
    // value is put back afterwards.
    const Document::Ptr previousDocument = m_document;
    m_document = document;

    const Params params = makeParams(m_editorWidget->textCursor(), document, snapshot);
    processSymbolCaseResults(findUses(params));

    m_document = previousDocument;
}

// Drops the result if the search was cancelled or if the text or the cursor changed since it
// began. The watcher and the document are then left in place until a later search replaces them.
void CppUseSelectionsUpdater::onFindUsesFinished()
{
    ORB_ASSERT(m_findUsesWatcher, return);
    if (m_findUsesWatcher->isCanceled())
        return;
    if (m_findUsesRevision != m_editorWidget->document()->revision())
        return;
    if (m_findUsesCursorPosition != m_editorWidget->position())
        return;

    const UseSelectionsResult result = m_findUsesWatcher->result();
    // Up to 100 references are converted right here; from 101 on the slices take over. The watcher
    // is no longer needed then, but m_document stays set for the conversion.
    if (result.selectionsForLocalVariableUnderCursor.isEmpty()
            && result.references.size() > referencesPerSlice) {
        m_findUsesWatcher.reset();
        m_pendingResult = result;
        m_pendingSelections.clear();
        m_pendingSelections.reserve(result.references.size());
        m_pendingIndex = 0;
        m_sliceTimer.start();
        return;
    }

    processSymbolCaseResults(result);

    m_findUsesWatcher.reset();
    m_document.reset();
}

// Converts one slice per timer shot. With 250 references the counts are 100, 100 and 50, and the
// index goes from 0 to 100, 200 and 250. The highlighting is published once the last slice is
// done, so no partial result is shown.
void CppUseSelectionsUpdater::convertNextReferenceSlice()
{
    // A negative index means that no conversion is pending.
    if (m_pendingIndex < 0)
        return;
    // Events are handled between slices, so the user may have typed or moved the cursor since the
    // last one; the rest of the work is then pointless.
    if (m_findUsesRevision != m_editorWidget->document()->revision()
            || m_findUsesCursorPosition != m_editorWidget->position()) {
        dropPendingReferences();
        m_document.reset();
        return;
    }

    const QList<int> &references = m_pendingResult.references;
    const int count = qMin(int(referencesPerSlice), references.size() - m_pendingIndex);
    m_pendingSelections += toExtraSelections(references.mid(m_pendingIndex, count),
                                             TextEditor::C_OCCURRENCES);
    m_pendingIndex += count;
    if (m_pendingIndex < references.size()) {
        m_sliceTimer.start();
        return;
    }

    // Both are copied because dropPendingReferences() clears the members. Clearing them first
    // means that receivers of the signals find no conversion pending.
    const UseSelectionsResult result = m_pendingResult;
    const QList<QTextEdit::ExtraSelection> selections = m_pendingSelections;
    dropPendingReferences();
    processSymbolCaseResults(result, &selections);
    m_document.reset();
}

// Leaves m_document alone; the slice code resets it separately when it is done.
void CppUseSelectionsUpdater::dropPendingReferences()
{
    m_sliceTimer.stop();
    m_pendingIndex = -1;
    m_pendingResult = UseSelectionsResult();
    m_pendingSelections.clear();
}

// Publishes one result, with the uses of a local variable taking precedence over references.
// referenceSelections is the list already converted in slices; when it is null the conversion
// happens here and needs m_document.
void CppUseSelectionsUpdater::processSymbolCaseResults(
        const UseSelectionsResult &result,
        const QList<QTextEdit::ExtraSelection> *referenceSelections)
{
    QList<QTextEdit::ExtraSelection> localVariableSelections;
    if (!result.selectionsForLocalVariableUnderCursor.isEmpty()) {
        localVariableSelections = toExtraSelections(result.selectionsForLocalVariableUnderCursor,
                                                    TextEditor::C_OCCURRENCES);
        updateUseSelections(localVariableSelections);
    } else if (!result.references.isEmpty()) {
        updateUseSelections(referenceSelections
                            ? *referenceSelections
                            : toExtraSelections(result.references, TextEditor::C_OCCURRENCES));
    } else if (!currentUseSelections().isEmpty()) {
        // Reached when nothing was found but old highlights are still shown; with none shown, the
        // editor is spared the call.
        updateUseSelections({});
    }

    // Passed on even when empty, so the marks vanish from variables that have come into use.
    updateUnusedSelections(toExtraSelections(result.selectionsForLocalUnusedVariables,
                                             TextEditor::C_OCCURRENCES_UNUSED));

    // This list is empty unless the cursor is on a local variable with more than one use.
    emit selectionsForVariableUnderCursorUpdated(localVariableSelections);
    emit finished(result.localUses);
}

QList<QTextEdit::ExtraSelection> CppUseSelectionsUpdater::toExtraSelections(
        const QList<Use> &uses, TextEditor::TextStyle style) const
{
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(uses.size());
    QTextDocument *textDocument = m_editorWidget->document();
    const QTextCharFormat format = textCharFormat(style);

    for (const Use &use : uses) {
        // Lines count from 1, so 0 names no block. Lines beyond the end of the text give an
        // invalid block and are skipped as well.
        if (use.line == 0)
            continue;
        const QTextBlock block = textDocument->findBlockByNumber(use.line - 1);
        if (!block.isValid())
            continue;
        // Columns count from 1 too. In a block at position 200, a use at column 5 with length 3
        // starts at 204; the anchor goes to 207 and the position to 204, so the cursor sits at the
        // start of the use.
        const int start = block.position() + use.column - 1;
        selections.append(selection(textDocument, format, start + use.length, start));
    }
    return selections;
}

QList<QTextEdit::ExtraSelection> CppUseSelectionsUpdater::toExtraSelections(
        const QList<int> &tokenIndexes, TextEditor::TextStyle style) const
{
    // Token indexes have a meaning just within the document they were found in, so m_document has
    // to be that one here.
    ORB_ASSERT(m_document, return {});
    TranslationUnit *translationUnit = m_document->translationUnit();
    ORB_ASSERT(translationUnit, return {});

    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(tokenIndexes.size());
    QTextDocument *textDocument = m_editorWidget->document();
    const QTextCharFormat format = textCharFormat(style);

    for (int index : tokenIndexes) {
        int line = 0;
        int column = 0;
        translationUnit->getTokenStartPosition(unsigned(index), &line, &column);
        // Token columns count from 1 and offsets in a block from 0. In a block at position 200, a
        // token at column 5 that is 3 units long covers 204 to 207.
        if (column)
            --column;
        const int length = int(translationUnit->tokenAt(unsigned(index)).utf16Length);
        const QTextBlock block = textDocument->findBlockByNumber(line - 1);
        if (!block.isValid())
            continue;
        const int start = block.position() + column;
        selections.append(selection(textDocument, format, start, start + length));
    }
    return selections;
}

// The format is fetched from the settings for each conversion, so changed colours show with the
// next update.
QTextCharFormat CppUseSelectionsUpdater::textCharFormat(TextEditor::TextStyle style) const
{
    return m_editorWidget->textDocument()->fontSettings().toTextCharFormat(style);
}

// Macro and symbol highlights share this kind of selection, so a new result of either sort takes
// the place of the last one.
QList<QTextEdit::ExtraSelection> CppUseSelectionsUpdater::currentUseSelections() const
{
    return m_editorWidget->extraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection);
}

void CppUseSelectionsUpdater::updateUseSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    m_editorWidget->setExtraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection,
                                       selections);
}

// Unused variables have a kind of their own, so they stay marked when a macro under the cursor
// changes the other highlights.
void CppUseSelectionsUpdater::updateUnusedSelections(
        const QList<QTextEdit::ExtraSelection> &selections)
{
    m_editorWidget->setExtraSelections(TextEditor::TextEditorWidget::UnusedSymbolSelection,
                                       selections);
}

} // namespace CppEditor::Internal
