#pragma once

#include "astvisitor.h"
#include "document.h"
#include "lookupcontext.h"
#include "lookupitem.h"
#include "snapshot.h"
#include "typeofexpression.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

namespace CPlusPlus {

class Identifier;
class Name;
class Scope;
class Symbol;

// One found use of a symbol. Lines count from 1, columns from 0, both
// columns and lengths in UTF-16 code units.
class Usage
{
public:
    Usage() = default;
    Usage(const QString &fileName, const QString &lineText, int line, int column, int length)
        : fileName(fileName), lineText(lineText), line(line), column(column), length(length)
    {}

    QString fileName;
    QString lineText;
    int line = 0;
    int column = 0;
    int length = 0;
};

// Lists the places in one document where a symbol is used or declared.
// Every identifier token spelled like the symbol is proven by lookup or by
// typing an expression; what cannot be proven is left out.
class FindUsages : protected ASTVisitor
{
public:
    explicit FindUsages(const LookupContext &context);
    // originalSource is the text as the user sees it: line texts come from it.
    FindUsages(const QByteArray &originalSource, Document::Ptr document, const Snapshot &snapshot);
    ~FindUsages() override;

    void operator()(Symbol *symbol);

    QList<Usage> usages() const { return _usages; }
    QList<int> references() const { return _references; }

protected:
    bool visit(SimpleNameAST *ast) override;
    bool visit(TemplateIdAST *ast) override;
    bool visit(QualifiedNameAST *ast) override;
    bool visit(MemberAccessAST *ast) override;
    bool visit(ObjCSelectorAST *ast) override;

    bool visit(NamespaceAST *ast) override;
    bool visit(NamespaceAliasDefinitionAST *ast) override;
    bool visit(ClassSpecifierAST *ast) override;
    bool visit(EnumSpecifierAST *ast) override;
    bool visit(FunctionDefinitionAST *ast) override;
    bool visit(MemInitializerAST *ast) override;
    bool visit(ObjCClassDeclarationAST *ast) override;
    bool visit(ObjCProtocolDeclarationAST *ast) override;
    bool visit(ObjCMethodPrototypeAST *ast) override;

    // Nodes whose inner parts all stand in their own scope.
    bool visit(CompoundStatementAST *ast) override;
    void endVisit(CompoundStatementAST *) override;
    bool visit(IfStatementAST *ast) override;
    void endVisit(IfStatementAST *) override;
    bool visit(ForStatementAST *ast) override;
    void endVisit(ForStatementAST *) override;
    bool visit(WhileStatementAST *ast) override;
    void endVisit(WhileStatementAST *) override;
    bool visit(SwitchStatementAST *ast) override;
    void endVisit(SwitchStatementAST *) override;
    bool visit(RangeBasedForStatementAST *ast) override;
    void endVisit(RangeBasedForStatementAST *) override;
    bool visit(ForeachStatementAST *ast) override;
    void endVisit(ForeachStatementAST *) override;
    bool visit(CatchClauseAST *ast) override;
    void endVisit(CatchClauseAST *) override;
    bool visit(TemplateDeclarationAST *ast) override;
    void endVisit(TemplateDeclarationAST *) override;

private:
    void initLineEnds();
    void enterScope(Scope *scope);
    void leaveScope();
    Scope *switchScope(Scope *scope);
    void declarator(DeclaratorAST *ast, Scope *symbol);
    // Names proven by lookup from the current scope.
    void reportByLookup(unsigned tokenIndex, const Name *name);
    // Names proven by typing the text from firstToken up to tokenIndex.
    void checkExpression(unsigned firstToken, unsigned tokenIndex);
    void checkNamePart(unsigned firstToken, NameAST *part);
    bool isSearched(unsigned tokenIndex) const;
    bool checkCandidates(const QList<LookupItem> &candidates) const;
    void reportResult(unsigned tokenIndex);
    QString lineTextFor(unsigned tokenIndex, int line) const;

    const Identifier *_searchedIdentifier = nullptr;
    Symbol *_symbol = nullptr;
    QList<const Name *> _symbolQualifiedName;
    Document::Ptr _document;
    Snapshot _snapshot;
    LookupContext _context;
    QByteArray _lineSource;
    std::vector<int> _sourceLineEnds;
    QByteArray _source;
    QList<int> _references;
    QList<Usage> _usages;
    QSet<unsigned> _processed;
    TypeOfExpression _typer;
    Scope *_currentScope = nullptr;
    QList<Scope *> _scopeStack;
};

} // namespace CPlusPlus
