#pragma once

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/translationunit.h>

#include <QByteArray>

#include <utility>
#include <vector>

namespace TestLib {

// Checks a syntax tree's token ranges: every node has first <= last, and a
// node with tokens lies inside its parent and after its previous sibling.
// Nodes without tokens (0/0) are allowed anywhere, and so are the second
// readings of ambiguous text, which span the first one's tokens again (a
// function declarator's initializer, an expression-or-declaration's
// declaration), a function's try block, which starts before the
// function's constructor initializer, and an Objective-C keyword selector,
// whose parts lie between the arguments that follow it. `faults` names the
// first few offending nodes by their ranges and start positions.
class AstRangeCheck : public CPlusPlus::ASTVisitor
{
public:
    explicit AstRangeCheck(CPlusPlus::TranslationUnit *unit) : ASTVisitor(unit) {}

    static QByteArray check(CPlusPlus::AST *ast, CPlusPlus::TranslationUnit *unit)
    {
        AstRangeCheck checker(unit);
        checker.accept(ast);
        return checker.faults;
    }

    bool preVisit(CPlusPlus::AST *ast) override
    {
        const unsigned first = ast->firstToken();
        const unsigned last = ast->lastToken();
        if (first > last)
            fault("reversed", first, last);
        if (first && !m_open.empty()) {
            Open &parent = m_open.back();
            if (parent.first && (first < parent.first || last > parent.last))
                fault("outside its parent", first, last);
            if (ast != parent.rereading) {
                if (first < parent.siblingsEnd)
                    fault("before its previous sibling's end", first, last);
                parent.siblingsEnd = last;
            }
        }
        m_open.push_back({first, last, first, secondReading(ast)});
        return true;
    }

    void postVisit(CPlusPlus::AST *) override { m_open.pop_back(); }

    QByteArray faults;

private:
    struct Open
    {
        unsigned first;
        unsigned last;
        unsigned siblingsEnd;
        const CPlusPlus::AST *rereading;
    };

    static const CPlusPlus::AST *secondReading(CPlusPlus::AST *ast)
    {
        if (CPlusPlus::FunctionDeclaratorAST *function = ast->asFunctionDeclarator())
            return function->direct_initializer;
        if (CPlusPlus::ExpressionOrDeclarationStatementAST *both
            = ast->asExpressionOrDeclarationStatement()) {
            return both->declaration;
        }
        if (CPlusPlus::FunctionDefinitionAST *function = ast->asFunctionDefinition()) {
            if (function->ctor_initializer && function->function_body
                && function->function_body->asTryBlockStatement()) {
                return function->function_body;
            }
        }
        if (CPlusPlus::ObjCMessageExpressionAST *message = ast->asObjCMessageExpression())
            return message->selector;
        if (CPlusPlus::ObjCMethodPrototypeAST *method = ast->asObjCMethodPrototype())
            return method->selector;
        return nullptr;
    }

    void fault(const char *what, unsigned first, unsigned last)
    {
        if (++m_faultCount > 8)
            return;
        faults += what;
        faults += ' ' + QByteArray::number(first) + ".." + QByteArray::number(last);
        if (first && translationUnit()) {
            int line = 0;
            int column = 0;
            translationUnit()->getTokenStartPosition(first, &line, &column);
            faults += " at " + QByteArray::number(line) + ':' + QByteArray::number(column);
        }
        faults += '\n';
    }

    std::vector<Open> m_open;
    int m_faultCount = 0;
};

} // namespace TestLib
