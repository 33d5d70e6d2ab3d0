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

private:
    void initLineEnds();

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
};

} // namespace CPlusPlus
