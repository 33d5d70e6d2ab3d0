#pragma once

#include <cplusplus/astvisitor.h>
#include <utils/changeset.h>

#include <QSharedPointer>
#include <QString>

namespace CPlusPlus {
class Overview;
class Symbol;
} // namespace CPlusPlus

namespace CppTools {

class CppRefactoringFile;
using CppRefactoringFilePtr = QSharedPointer<CppRefactoringFile>;

// Collects replacements that re-place "*" and "&" in pointer and reference
// declarations after the overview's star binding. The document is left
// alone: the caller applies the change set. An enclosing declaration visited
// first wins over the declarations nested in it.
class PointerDeclarationFormatter : protected CPlusPlus::ASTVisitor
{
public:
    enum CursorHandling {
        // Only a declaration under the cursor, or inside the selection.
        RequireCursorInChange,
        IgnoreCursorPosition
    };

    // The overview is referenced: its operator-name spacing is set while
    // formatting.
    PointerDeclarationFormatter(const CppRefactoringFilePtr &refactoringFile,
                                CPlusPlus::Overview &overview,
                                CursorHandling cursorHandling = IgnoreCursorPosition);
    ~PointerDeclarationFormatter() override;

    // Repeated calls add to the same change set; a null node adds nothing.
    Utils::ChangeSet format(CPlusPlus::AST *ast);

protected:
    bool visit(CPlusPlus::WhileStatementAST *ast) override;
    bool visit(CPlusPlus::SimpleDeclarationAST *ast) override;
    bool visit(CPlusPlus::ParameterDeclarationAST *ast) override;
    bool visit(CPlusPlus::IfStatementAST *ast) override;
    bool visit(CPlusPlus::FunctionDefinitionAST *ast) override;
    bool visit(CPlusPlus::ForeachStatementAST *ast) override;
    bool visit(CPlusPlus::ForStatementAST *ast) override;

private:
    struct TokenRange {
        TokenRange() = default;
        TokenRange(unsigned first, unsigned last) : first(first), last(last) {}
        unsigned first = 0;
        unsigned last = 0; // inclusive
    };

    void processIfWhileForStatement(CPlusPlus::ExpressionAST *expression,
                                    CPlusPlus::Symbol *statementSymbol);
    // The printed type in front of a later declarator is cut off again when
    // it starts with typeText, the source text before the first declarator.
    void checkAndRewrite(CPlusPlus::DeclaratorAST *declarator,
                         CPlusPlus::Symbol *symbol,
                         TokenRange range,
                         const QString &typeText = QString());

    const CppRefactoringFilePtr m_cppRefactoringFile;
    CPlusPlus::Overview &m_overview;
    const CursorHandling m_cursorHandling;
    Utils::ChangeSet m_changeSet;
};

} // namespace CppTools
