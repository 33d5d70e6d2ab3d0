/*
 * Works out where the '*' and '&' of C++ declarations belong according to an Overview, and returns
 * the edits as a change set. format() walks a syntax tree; the visit methods choose the tokens
 * that may be rewritten for their kind of declaration and the symbol these declare, then hand both
 * to checkAndRewrite(). That prints the symbol's type and name and records a replacement in
 * m_changeSet only when print and source agree apart from whitespace, '*' and '&'. The visits
 * return true, so declarations nested in parameters, bodies and classes get their own turn.
 */
#include "cpppointerdeclarationformatter.h"

#include "cpprefactoringchanges.h"
#include "cpptoolsreuse.h"

#include <cplusplus/ast.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

#include <QTextCursor>

using namespace CPlusPlus;

namespace CppTools {

namespace {

// Called while the base class is being constructed, so it takes the file as an argument instead of
// reading a member. A missing file or document gives null, and format() then visits nothing.
TranslationUnit *translationUnitOf(const CppRefactoringFilePtr &file)
{
    if (!file)
        return nullptr;
    const Document::Ptr document = file->cppDocument();
    return document ? document->translationUnit() : nullptr;
}

// Overview does not print these words with a type, so a range that held one would fail the
// comparison in checkAndRewrite(). For `static char *s` the range therefore begins at `char`.
bool isSkippedSpecifier(int kind)
{
    switch (kind) {
    case T_CONSTEXPR:
    case T_EXTERN:
    case T_FRIEND:
    case T_INLINE:
    case T_MUTABLE:
    case T_REGISTER:
    case T_STATIC:
    case T_TYPEDEF:
    case T_VIRTUAL:
    case T___ATTRIBUTE__:
        return true;
    default:
        return false;
    }
}

// Where the rewritable text of a declaration begins: its first specifier
// that is not a storage or function specifier. An attribute between there
// and endToken makes the declaration one to leave alone.
unsigned firstTypeSpecifierToken(SpecifierListAST *specifiers, TranslationUnit *unit,
                                 unsigned endToken, bool *found)
{
    *found = false;
    if (!specifiers || !unit || !endToken)
        return 0;
    for (SpecifierListAST *it = specifiers; it; it = it->next) {
        if (!it->value)
            return 0;
        const unsigned first = it->value->firstToken();
        if (first >= endToken)
            return 0;
        // Passes over such specifiers only ahead of the type. In `char static *s` the range begins
        // at `char` and still holds `static`, so checkAndRewrite() leaves that declaration as it
        // is.
        if (isSkippedSpecifier(unit->tokenKind(first)))
            continue;
        // Includes endToken, since for a variable that is the declarator's first token, which may
        // itself open an attribute.
        for (unsigned i = first; i <= endToken; ++i) {
            if (unit->tokenKind(i) == T___ATTRIBUTE__)
                return 0;
        }
        *found = true;
        return first;
    }
    return 0;
}

// Sees the outer declarator only: in `void (*p)(int)` the star belongs to a nested declarator, so
// the answer is false. References count as well as pointers.
bool hasPointerOperator(DeclaratorAST *declarator)
{
    return declarator && declarator->ptr_operator_list;
}

// Looks at the first postfix only: `f(int)` yields its function declarator, `a[3]` yields null.
FunctionDeclaratorAST *firstFunctionDeclarator(DeclaratorAST *declarator)
{
    if (!declarator || !declarator->postfix_declarator_list
            || !declarator->postfix_declarator_list->value) {
        return nullptr;
    }
    return declarator->postfix_declarator_list->value->asFunctionDeclarator();
}

bool hasPointerOrReference(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('&'));
}

QString withoutWhiteSpace(const QString &text)
{
    QString result;
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

// `char * s` and `char *s` both become `chars`, so texts that differ only in spacing and pointer
// signs compare equal.
QString withoutWhiteSpaceAndPointers(const QString &text)
{
    QString result = withoutWhiteSpace(text);
    result.remove(QLatin1Char('*'));
    result.remove(QLatin1Char('&'));
    return result;
}

} // namespace

PointerDeclarationFormatter::PointerDeclarationFormatter(const CppRefactoringFilePtr &refactoringFile,
                                                         Overview &overview,
                                                         CursorHandling cursorHandling)
    : ASTVisitor(translationUnitOf(refactoringFile))
    , m_cppRefactoringFile(refactoringFile)
    , m_overview(overview)
    , m_cursorHandling(cursorHandling)
{
}

PointerDeclarationFormatter::~PointerDeclarationFormatter() = default;

// m_changeSet is not cleared here, so a second call on the same object returns the earlier
// replacements too.
Utils::ChangeSet PointerDeclarationFormatter::format(AST *ast)
{
    if (ast && translationUnit())
        accept(ast);
    return m_changeSet;
}

bool PointerDeclarationFormatter::visit(WhileStatementAST *ast)
{
    processIfWhileForStatement(ast->condition, ast->symbol);
    return true;
}

bool PointerDeclarationFormatter::visit(SimpleDeclarationAST *ast)
{
    // Only the first token is tested, so `struct S *p;` is passed over as well. Members inside a
    // class body are still visited.
    const int firstKind = tokenKind(ast->firstToken());
    // Type definitions are left alone.
    if (firstKind == T_CLASS || firstKind == T_STRUCT || firstKind == T_ENUM)
        return true;
    if (!ast->declarator_list || !ast->declarator_list->value || !ast->symbols
            || !ast->symbols->value) {
        return true;
    }

    const int declarationStart = m_cppRefactoringFile->startOf(ast);
    const int firstDeclaratorStart = m_cppRefactoringFile->startOf(ast->declarator_list->value);
    QString typeText;
    bool isFirst = true;
    DeclaratorListAST *declarators = ast->declarator_list;
    List<Symbol *> *symbols = ast->symbols;
    // Declarators and symbols are walked in step, pairing each name with its own type. In `char
    // *s, *t` the first range is `char *s` and the second just `*t`.
    for (; declarators && symbols; declarators = declarators->next, symbols = symbols->next) {
        DeclaratorAST *declarator = declarators->value;
        Symbol *symbol = symbols->value;
        if (!declarator || !symbol)
            break;
        if (!isFirst) {
            // Later declarators share the type written before the first one. checkAndRewrite()
            // needs that text, here `char ` with its space, to cut it off the printed `char *t`.
            if (firstDeclaratorStart - declarationStart <= 0)
                break;
            typeText = m_cppRefactoringFile->textOf(declarationStart, firstDeclaratorStart);
        }

        TokenRange range;
        bool found = false;
        // A function's range stops before its opening parenthesis: `char *f` in `char *f(char
        // *p)`. The parameter is handled by its own visit.
        if (symbol->type().type() && symbol->type()->asFunctionType()) {
            FunctionDeclaratorAST *function = firstFunctionDeclarator(declarator);
            if (!function || !function->open_paren_token)
                break;
            range.last = function->open_paren_token - 1;
            range.first = firstTypeSpecifierToken(isFirst ? ast->decl_specifier_list
                                                          : declarator->attribute_list,
                                                  translationUnit(), range.last, &found);
            if (!found) {
                if (isFirst)
                    break;
                range.first = declarator->firstToken();
            }
        } else {
            if (isFirst) {
                range.first = firstTypeSpecifierToken(ast->decl_specifier_list, translationUnit(),
                                                      declarator->firstToken(), &found);
                if (!found)
                    break;
            } else {
                // Starts at the declarator itself, because the shared type lies before an earlier
                // declarator and must not be replaced twice.
                range.first = declarator->firstToken();
            }
            // lastToken() is one past the end, hence the subtraction. An initializer stays outside
            // the range, as the printed type and name do not contain it.
            range.last = declarator->assign_token ? declarator->assign_token - 1
                                                  : declarator->lastToken() - 1;
        }

        checkAndRewrite(declarator, symbol, range, typeText);
        isFirst = false;
    }
    return true;
}

bool PointerDeclarationFormatter::visit(ParameterDeclarationAST *ast)
{
    DeclaratorAST *declarator = ast->declarator;
    if (!hasPointerOperator(declarator))
        return true;
    // The default argument is left out for the same reason as an initializer.
    const TokenRange range(ast->firstToken(),
                           ast->assign_token ? ast->assign_token - 1 : ast->lastToken() - 1);
    checkAndRewrite(declarator, ast->symbol, range);
    return true;
}

bool PointerDeclarationFormatter::visit(IfStatementAST *ast)
{
    processIfWhileForStatement(ast->condition, ast->symbol);
    return true;
}

bool PointerDeclarationFormatter::visit(FunctionDefinitionAST *ast)
{
    DeclaratorAST *declarator = ast->declarator;
    FunctionDeclaratorAST *function = firstFunctionDeclarator(declarator);
    if (!hasPointerOperator(declarator) || !function || !function->open_paren_token)
        return true;
    // Ends the range at the function's name, which matches the return type and name that
    // checkAndRewrite() prints.
    const unsigned last = function->open_paren_token - 1;
    bool found = false;
    const unsigned first = firstTypeSpecifierToken(ast->decl_specifier_list, translationUnit(),
                                                   last, &found);
    if (!found)
        return true;
    checkAndRewrite(declarator, ast->symbol, TokenRange(first, last));
    return true;
}

bool PointerDeclarationFormatter::visit(ForeachStatementAST *ast)
{
    DeclaratorAST *declarator = ast->declarator;
    if (!hasPointerOperator(declarator) || !ast->type_specifier_list
            || !ast->type_specifier_list->value || !ast->symbol
            || ast->symbol->memberCount() < 1) {
        return true;
    }
    const TokenRange range(ast->type_specifier_list->value->firstToken(),
                           declarator->assign_token ? declarator->assign_token - 1
                                                    : declarator->lastToken() - 1);
    // The loop variable is taken as the first member of the statement's block, so an empty block
    // has to be turned away above.
    checkAndRewrite(declarator, ast->symbol->memberAt(0), range);
    return true;
}

bool PointerDeclarationFormatter::visit(ForStatementAST *ast)
{
    processIfWhileForStatement(ast->condition, ast->symbol);
    return true;
}

// A declaration in the condition of if, while or for.
void PointerDeclarationFormatter::processIfWhileForStatement(ExpressionAST *expression,
                                                             Symbol *statementSymbol)
{
    ConditionAST *condition = expression ? expression->asCondition() : nullptr;
    if (!condition || !hasPointerOperator(condition->declarator)
            || !condition->declarator->assign_token) {
        return;
    }
    Block *block = statementSymbol ? statementSymbol->asBlock() : nullptr;
    if (!block || block->memberCount() < 1)
        return;

    // The last member is the body when that is in braces.
    int index = block->memberCount() - 1;
    // With `for (int i = 0; char *s = f(i);) { }` the block holds i, s and the body. The index
    // starts at 2, drops to 1 and picks s.
    if (block->memberAt(index)->asScope())
        --index;
    if (index < 0)
        return;

    const TokenRange range(condition->firstToken(), condition->declarator->assign_token - 1);
    checkAndRewrite(condition->declarator, block->memberAt(index), range);
}

void PointerDeclarationFormatter::checkAndRewrite(DeclaratorAST *declarator,
                                                  Symbol *symbol,
                                                  TokenRange range,
                                                  const QString &typeText)
{
    // A range needs at least two tokens, a pointer sign and something beside it.
    if (range.last == 0 || range.first >= range.last || !symbol)
        return;
    // Tokens from a macro expansion are not written out in the source, so a replacement over them
    // would overwrite the use of the macro.
    for (unsigned i = range.first; i <= range.last; ++i) {
        if (tokenAt(i).fromExpansion)
            return;
    }

    const int start = m_cppRefactoringFile->startOf(range.first);
    const int end = m_cppRefactoringFile->endOf(range.last);
    if (start < 0 || end <= 0 || start >= end)
        return;

    // A selection must enclose the whole range, while a bare cursor may also stand at either end.
    // For a range from 10 to 20, a selection from 8 to 25 passes and one from 12 to 25 does not; a
    // cursor at 20 passes.
    if (m_cursorHandling == RequireCursorInChange) {
        const QTextCursor cursor = m_cppRefactoringFile->cursor();
        if (cursor.hasSelection()) {
            if (cursor.selectionStart() > start || end > cursor.selectionEnd())
                return;
        } else if (cursor.position() < start || cursor.position() > end) {
            return;
        }
    }

    // The range of a function ends before its parameters, so only the return type is printed with
    // the name.
    FullySpecifiedType type = symbol->type();
    if (Function *function = type.type() ? type->asFunctionType() : nullptr)
        type = function->returnType();

    const QString current = m_cppRefactoringFile->textOf(start, end);
    if (!hasPointerOrReference(current))
        return;

    // The comparison further down ignores whitespace, so a change between `operator==` and
    // `operator ==` would slip through. Taking the flag from the source keeps the spacing as
    // written.
    if (isOperatorName(symbol->name()) && declarator && declarator->core_declarator) {
        m_overview.spaceInOperatorName
            = m_cppRefactoringFile->textOf(declarator->core_declarator).contains(QLatin1Char(' '));
    }

    // A pointer to a function prints as a whole: without its return type and
    // parameter names the declaration would lose them.
    const bool printReturnTypes = m_overview.printReturnTypes;
    const bool printArgumentNames = m_overview.printArgumentNames;
    m_overview.printReturnTypes = true;
    m_overview.printArgumentNames = true;
    QString rewritten = m_overview.prettyType(type, symbol->name());
    // Restored at once, so that the settings the Overview came with hold for its other uses.
    m_overview.printReturnTypes = printReturnTypes;
    m_overview.printArgumentNames = printArgumentNames;

    if (!typeText.isEmpty()) {
        // Cutting by length alone would eat into the declarator where the
        // source spaces its type differently from the printer.
        const QString printedType = rewritten.left(typeText.size());
        // `char  *s, *t` with two spaces gives a type text of 6 characters. The first 6 printed
        // ones are `char *`, which has a star too many, so `*t` stays untouched.
        if (withoutWhiteSpace(printedType) != withoutWhiteSpace(typeText))
            return;
        rewritten.remove(0, typeText.size());
        // For `char*s, *t` the type text has no trailing space, and cutting it from `char *t`
        // leaves ` *t`; the blank must go as well.
        while (!rewritten.isEmpty() && rewritten.at(0).isSpace())
            rewritten.remove(0, 1);
    }

    // Only the placement of '*' and '&' changes; where the printer spells
    // the declaration otherwise (other specifier order, dropped tokens) the
    // source stays as written.
    if (withoutWhiteSpaceAndPointers(rewritten) != withoutWhiteSpaceAndPointers(current))
        return;

    // The comparison above strips pointer signs from both sides, so a print that had lost them all
    // would pass it. This test turns such a print away.
    if (rewritten == current || !hasPointerOrReference(rewritten))
        return;

    // Refused when it overlaps an earlier replacement: the enclosing
    // declaration, visited first, wins.
    Utils::ChangeSet changes = m_changeSet;
    // Tried on a copy, so a refused replacement leaves m_changeSet as it was.
    if (changes.replace(start, end, rewritten))
        m_changeSet = changes;
}

} // namespace CppTools
