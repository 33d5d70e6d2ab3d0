/*
 * Walks the syntax tree of one function definition and collects the positions where its parameters
 * and local variables are declared and used. FindLocalSymbols keeps a stack of the scopes open
 * around the current node. Entering a scope records the names it declares, and names met later are
 * searched for on the stack from the innermost scope outwards. A push in visit needs its pop in
 * the matching endVisit, or names would stay findable after their block has ended. LocalSymbolUses
 * runs the walk and copies the result out.
 */
#include "localsymbols.h"

#include "checksymbols.h"

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/names.h>
#include <cplusplus/scope.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

using namespace CPlusPlus;

namespace CppTools {

namespace {

class FindLocalSymbols : protected ASTVisitor
{
public:
    explicit FindLocalSymbols(Document::Ptr doc)
        : ASTVisitor(doc->translationUnit())
    {}

    // Keyed by the declared symbol, not by its spelling, so two variables of the same name in
    // different blocks keep separate lists.
    SemanticInfo::LocalUseMap localUses;

    // Walks only function definitions and Objective-C methods whose symbol is set. For null or
    // another kind of declaration localUses is left empty, without results of an earlier call.
    void operator()(DeclarationAST *ast)
    {
        localUses.clear();
        if (!ast)
            return;
        if (FunctionDefinitionAST *def = ast->asFunctionDefinition()) {
            if (def->symbol)
                accept(ast);
        } else if (ObjCMethodDeclarationAST *decl = ast->asObjCMethodDeclaration()) {
            if (decl->method_prototype && decl->method_prototype->symbol)
                accept(ast);
        }
    }

protected:
    using ASTVisitor::visit;
    using ASTVisitor::endVisit;

    // Null is accepted, so the result of a failed find can be passed straight in. Nested blocks
    // and classes are members of a scope too, but neither declarations nor arguments.
    static bool isLocalCandidate(const Symbol *member)
    {
        return member && !member->isTypedef() && !member->isGenerated()
                && (member->isDeclaration() || member->isArgument());
    }

    // Runs before the children of the node are visited, which puts the declaration ahead of the
    // uses in its list. Unnamed parameters and names other than plain identifiers get no entry.
    void enterScope(Scope *scope)
    {
        m_scopeStack.append(scope);
        for (int i = 0; i < scope->memberCount(); ++i) {
            Symbol *member = scope->memberAt(i);
            if (!isLocalCandidate(member) || !member->name() || !member->name()->isNameId())
                continue;
            const Token &token = tokenAt(member->sourceLocation());
            int line = 0;
            int column = 0;
            getPosition(token.utf16Start, &line, &column);
            localUses[member].append(
                HighlightingResult(line, column, int(token.utf16Length), LocalKind));
        }
    }

    void leaveScope(Scope *scope)
    {
        // A null scope was not pushed by enter, so popping for it would remove the scope of an
        // outer node.
        if (scope)
            m_scopeStack.removeLast();
    }

    bool enter(Scope *scope)
    {
        if (scope)
            enterScope(scope);
        return true;
    }

    // True when nothing was recorded and the caller should go on as usual.
    bool checkLocalUse(NameAST *nameAst, unsigned firstToken)
    {
        SimpleNameAST *simpleName = nameAst ? nameAst->asSimpleName() : nullptr;
        if (!simpleName)
            return true;
        const Token &token = tokenAt(simpleName->identifier_token);
        // A token generated by a macro expansion is not recorded, and false tells the caller that
        // the name is dealt with.
        if (token.generatedByExpansion)
            return false;
        const Identifier *id = identifier(simpleName->identifier_token);
        for (int i = m_scopeStack.size() - 1; i >= 0; --i) {
            Symbol *member = m_scopeStack.at(i)->find(id);
            if (!isLocalCandidate(member))
                continue;
            const Scope *enclosing = member->enclosingScope();
            // Locations are token indexes. In "int n = 1; { int m = n; int n = 2; }" the inner
            // scope already knows its n while m is initialized, but that n comes later than the
            // use, so the search goes on to the outer n. Members directly in a function scope,
            // such as parameters, match at any position.
            if (member->sourceLocation() < firstToken || (enclosing && enclosing->isFunction())) {
                int line = 0;
                int column = 0;
                getPosition(token.utf16Start, &line, &column);
                localUses[member].append(
                    HighlightingResult(line, column, int(token.utf16Length), LocalKind));
                return false;
            }
        }
        return true;
    }

    // The name of a type-id that is a lone named type, as `(n)` or `sizeof(n)`
    // read as a type.
    static NamedTypeSpecifierAST *loneNamedType(ExpressionAST *expression)
    {
        // A declarator rules out "n *", and a second specifier rules out "const n": neither can be
        // an expression that merely names a variable.
        TypeIdAST *typeId = expression ? expression->asTypeId() : nullptr;
        if (!typeId || typeId->declarator || !typeId->type_specifier_list
                || typeId->type_specifier_list->next || !typeId->type_specifier_list->value) {
            return nullptr;
        }
        return typeId->type_specifier_list->value->asNamedTypeSpecifier();
    }

    bool visit(IdExpressionAST *ast) override
    {
        return checkLocalUse(ast->name, ast->firstToken());
    }

    bool visit(CaptureAST *ast) override
    {
        // An init-capture declares its name: only its initializer uses names.
        if (ast->initializer) {
            accept(ast->initializer);
            return false;
        }
        // A plain capture such as [n] or [&n] counts as a use of the n outside the lambda.
        return checkLocalUse(ast->identifier, ast->firstToken());
    }

    bool visit(SizeofExpressionAST *ast) override
    {
        if (NamedTypeSpecifierAST *named = loneNamedType(ast->expression))
            return !checkLocalUse(named->name, named->firstToken());
        return true;
    }

    bool visit(CastExpressionAST *ast) override
    {
        // "(n) - 1" can be read as a cast of -1 or as a subtraction from n, so n is tried as a
        // local. The operand is walked on either path.
        if (ast->expression && ast->expression->asUnaryExpression()) {
            if (NamedTypeSpecifierAST *named = loneNamedType(ast->type_id)) {
                if (checkLocalUse(named->name, named->firstToken())) {
                    accept(ast->expression);
                    return false;
                }
            }
        }
        return true;
    }

    bool visit(ExpressionOrDeclarationStatementAST *ast) override
    {
        // The node holds two readings of the same tokens. Walking both could record one use twice.
        accept(ast->declaration);
        return false;
    }

    // The parameters sit in this scope and the body's block is pushed above it, so names in the
    // body are searched for there first.
    bool visit(FunctionDefinitionAST *ast) override { return enter(ast->symbol); }
    void endVisit(FunctionDefinitionAST *ast) override { leaveScope(ast->symbol); }

    static Scope *lambdaScope(LambdaExpressionAST *ast)
    {
        // A lambda without a parameter list, as in "[n] { }", may have no declarator, so its own
        // symbol serves as the scope.
        if (ast->lambda_declarator)
            return ast->lambda_declarator->symbol;
        return ast->symbol;
    }

    // The captures and their initializers read the names around the lambda.
    bool visit(LambdaExpressionAST *ast) override
    {
        accept(ast->lambda_introducer);
        Scope *scope = lambdaScope(ast);
        enter(scope);
        accept(ast->lambda_declarator);
        accept(ast->statement);
        leaveScope(scope);
        // The children were walked by hand and the scope is popped again, so false prevents a
        // second walk. There is no endVisit to pair with.
        return false;
    }

    bool visit(CompoundStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(CompoundStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(IfStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(IfStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(WhileStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(WhileStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(ForStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(ForStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(ForeachStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(ForeachStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(RangeBasedForStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(RangeBasedForStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(SwitchStatementAST *ast) override { return enter(ast->symbol); }
    void endVisit(SwitchStatementAST *ast) override { leaveScope(ast->symbol); }
    bool visit(CatchClauseAST *ast) override { return enter(ast->symbol); }
    void endVisit(CatchClauseAST *ast) override { leaveScope(ast->symbol); }

private:
    using HighlightingResult = TextEditor::HighlightingResult;

    // The innermost scope is last. Null scopes are not stored, so the search needs no test.
    QList<Scope *> m_scopeStack;
};

} // namespace

LocalSymbolUses::LocalSymbolUses(Document::Ptr doc, DeclarationAST *ast)
{
    if (!doc || !doc->translationUnit())
        return;
    FindLocalSymbols findLocalSymbols(doc);
    findLocalSymbols(ast);
    uses = findLocalSymbols.localUses;
}

} // namespace CppTools
