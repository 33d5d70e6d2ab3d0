#pragma once

#include "potentialnames.h"

#include <cplusplus/astvisitor.h>
#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/typeofexpression.h>
#include <texteditor/highlightingresult.h>

#include <QFuture>
#include <QFutureInterface>
#include <QList>
#include <QObject>
#include <QRunnable>
#include <QSet>
#include <QVector>

namespace CppTools {

// The kinds of semantic highlighting results; values start at 1.
enum HighlightingKind {
    TypeKind = 1,
    LocalKind,
    FieldKind,
    EnumeratorKind,
    VirtualFunctionKind,
    LabelKind,
    MacroKind,
    FunctionKind,
    ContextualKeywordKind,
    StringKind
};

// The semantic highlighting pass of one parsed document. Started once on
// the global thread pool, it reports its results in sorted batches through
// its future and its warnings once at the end; the pool deletes it.
class CheckSymbols : public QObject,
                     protected CPlusPlus::ASTVisitor,
                     public QRunnable,
                     public QFutureInterface<TextEditor::HighlightingResult>
{
    Q_OBJECT

public:
    using Result = TextEditor::HighlightingResult;
    using Future = QFuture<Result>;

    ~CheckSymbols() override;

    // Null, after a soft assertion, without document, unit or syntax tree.
    static CheckSymbols *create(CPlusPlus::Document::Ptr doc,
                                const CPlusPlus::LookupContext &context,
                                const QList<Result> &macroUses);
    static Future createAndStart(CPlusPlus::Document::Ptr doc,
                                 const CPlusPlus::LookupContext &context,
                                 const QList<Result> &macroUses);

    // From here on the pass belongs to the thread pool.
    Future start();

    void run() override;

signals:
    // Once, from the worker, at the end of the run (also when cancelled).
    void codeWarningsUpdated(CPlusPlus::Document::Ptr document,
                             const QList<CPlusPlus::Document::DiagnosticMessage> &selections);

protected:
    bool preVisit(CPlusPlus::AST *ast) override;
    void postVisit(CPlusPlus::AST *) override;

    bool visit(CPlusPlus::NamespaceAST *) override;
    bool visit(CPlusPlus::ClassSpecifierAST *) override;
    bool visit(CPlusPlus::SimpleSpecifierAST *) override;
    bool visit(CPlusPlus::EnumeratorAST *) override;
    bool visit(CPlusPlus::DotDesignatorAST *) override;
    bool visit(CPlusPlus::LabeledStatementAST *) override;
    bool visit(CPlusPlus::GotoStatementAST *) override;
    bool visit(CPlusPlus::ElaboratedTypeSpecifierAST *) override;
    bool visit(CPlusPlus::TemplateTypeParameterAST *) override;
    bool visit(CPlusPlus::TypenameTypeParameterAST *) override;
    bool visit(CPlusPlus::ParameterDeclarationAST *) override;
    bool visit(CPlusPlus::NewExpressionAST *) override;
    bool visit(CPlusPlus::SimpleNameAST *) override;
    bool visit(CPlusPlus::TemplateIdAST *) override;
    bool visit(CPlusPlus::DestructorNameAST *) override;
    bool visit(CPlusPlus::QualifiedNameAST *) override;
    bool visit(CPlusPlus::MemberAccessAST *) override;
    bool visit(CPlusPlus::CallAST *) override;
    bool visit(CPlusPlus::MemInitializerAST *) override;
    bool visit(CPlusPlus::FunctionDefinitionAST *) override;
    bool visit(CPlusPlus::SimpleDeclarationAST *) override;

private:
    CheckSymbols(CPlusPlus::Document::Ptr doc, const CPlusPlus::LookupContext &context,
                 const QList<Result> &macroUses);

    void addUse(const Result &use);
    void addUse(unsigned tokenIndex, HighlightingKind kind);
    void addUse(CPlusPlus::NameAST *name, HighlightingKind kind);
    void addTypeUse(CPlusPlus::ClassOrNamespace *binding, CPlusPlus::NameAST *name);
    void flush();

    CPlusPlus::Scope *enclosingScope() const;
    CPlusPlus::FunctionDefinitionAST *enclosingFunctionDefinition(bool skipTopOfStack) const;

    void checkName(CPlusPlus::NameAST *ast, CPlusPlus::Scope *scope = nullptr);
    CPlusPlus::ClassOrNamespace *checkNestedName(CPlusPlus::QualifiedNameAST *ast);
    // A qualified name is checked and replaced by its last part; a
    // template-id gets its arguments visited.
    CPlusPlus::NameAST *prepareName(CPlusPlus::NameAST *name);

    bool isPotentialType(const CPlusPlus::Name *name) const;
    bool isPotentialField(const CPlusPlus::Name *name) const;
    bool isPotentialFunction(const CPlusPlus::Name *name) const;
    bool isPotentialStatic(const CPlusPlus::Name *name) const;

    bool addTypeOrStaticUse(const QList<CPlusPlus::LookupItem> &candidates,
                            CPlusPlus::NameAST *ast);
    bool addFieldUse(const QList<CPlusPlus::LookupItem> &candidates, CPlusPlus::NameAST *ast);
    bool addFunctionUse(const QList<CPlusPlus::LookupItem> &candidates, CPlusPlus::NameAST *ast,
                        unsigned argumentCount);

    void addWarning(unsigned line, unsigned column, const QString &text, unsigned length = 0);
    void addWarning(CPlusPlus::AST *ast, const QString &text);

    void visitPartOfDeclarator(CPlusPlus::DeclaratorAST *declarator);
    QByteArray sourceTextOf(CPlusPlus::AST *ast) const;
    unsigned startToken(CPlusPlus::NameAST *ast) const;
    bool hasVirtualDestructor(CPlusPlus::Class *klass) const;
    bool hasVirtualDestructor(CPlusPlus::ClassOrNamespace *binding) const;

    // Declared first, so that it goes last: the typer keeps one expression
    // document per typed expression until it goes, which for a big file is
    // hundreds of megabytes the heap would keep.
    struct ReturnFreedMemory
    {
        ~ReturnFreedMemory();
        bool afterBigDocument = false;
    } m_returnFreedMemory;
    CPlusPlus::Document::Ptr m_doc;
    CPlusPlus::LookupContext m_context;
    CPlusPlus::TypeOfExpression m_typeOfExpression;
    QString m_fileName;
    Internal::PotentialNames m_potentialNames;
    QList<CPlusPlus::AST *> m_astStack;
    QVector<Result> m_usages;
    QList<CPlusPlus::Document::DiagnosticMessage> m_diagMsgs;
    unsigned m_chunkSize = 50;
    unsigned m_lineOfLastUsage = 0;
    // Nodes nested too deeply to visit get one warning per document.
    bool m_nestingWarned = false;
    QList<Result> m_macroUses;
};

} // namespace CppTools
