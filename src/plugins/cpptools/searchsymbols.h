/*
 * Declares a visitor that is used like a function object: configure it once, then call it for one
 * document after another. The overloads that return false right here cut off their symbols and
 * whatever lies below them; the others are implemented to add items or to descend.
 */
#pragma once

#include "indexitem.h"
#include "symbolsearcher.h"

#include <cplusplus/document.h>
#include <cplusplus/icons.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbolvisitor.h>

#include <QHash>

namespace CppTools {

namespace Internal { class StringTable; }

// Builds the symbol index of one document; every string it stores is
// interned in the string table. One thread at a time; reusable.
class SearchSymbols : public CPlusPlus::SymbolVisitor
{
public:
    using SymbolTypes = SymbolSearcher::SymbolTypes;

    // Keeps a reference, so the table must outlive this object.
    explicit SearchSymbols(Internal::StringTable &stringTable);

    // Replaces the whole set. Call it between runs, because the flags are read anew for the
    // symbols as they are visited.
    void setSymbolsToSearchFor(const SymbolTypes &types);

    // Null only on a broken internal check.
    IndexItem::Ptr operator()(CPlusPlus::Document::Ptr doc,
                              const QString &scope = QString());

protected:
    using SymbolVisitor::visit;

    bool visit(CPlusPlus::ObjCPropertyDeclaration *symbol) override;
    bool visit(CPlusPlus::ObjCMethod *symbol) override;
    bool visit(CPlusPlus::ObjCForwardProtocolDeclaration *) override { return false; }
    bool visit(CPlusPlus::ObjCProtocol *symbol) override;
    bool visit(CPlusPlus::ObjCForwardClassDeclaration *) override { return false; }
    bool visit(CPlusPlus::ObjCClass *symbol) override;
    bool visit(CPlusPlus::ObjCBaseProtocol *) override { return false; }
    bool visit(CPlusPlus::ObjCBaseClass *) override { return false; }
    // Forward declarations add nothing, so a class is listed where it is defined and not wherever
    // it is announced.
    bool visit(CPlusPlus::ForwardClassDeclaration *) override { return false; }
    // Keeps symbols local to a block out of the index.
    bool visit(CPlusPlus::Block *) override { return false; }
    bool visit(CPlusPlus::Class *symbol) override;
    bool visit(CPlusPlus::Namespace *symbol) override;
    bool visit(CPlusPlus::Function *symbol) override;
    bool visit(CPlusPlus::Enum *symbol) override;
    bool visit(CPlusPlus::BaseClass *) override { return false; }
    bool visit(CPlusPlus::TypenameArgument *) override { return false; }
    bool visit(CPlusPlus::Argument *) override { return false; }
    bool visit(CPlusPlus::Declaration *symbol) override;
    bool visit(CPlusPlus::NamespaceAlias *) override { return false; }
    bool visit(CPlusPlus::UsingDeclaration *) override { return false; }
    bool visit(CPlusPlus::UsingNamespaceDirective *) override { return false; }

private:
    // Takes a name that was already printed, which spares processClass printing it twice; the
    // overload below prints it itself.
    QString scopedSymbolName(const QString &symbolName, const CPlusPlus::Symbol *symbol) const;
    QString scopedSymbolName(const CPlusPlus::Symbol *symbol) const;
    QString printedName(const CPlusPlus::Symbol *symbol) const;
    QString scopeName(const QString &name, const CPlusPlus::Symbol *symbol) const;
    IndexItem::Ptr addChildItem(const QString &symbolName, const QString &symbolType,
                                const QString &symbolScope, IndexItem::ItemType itemType,
                                CPlusPlus::Symbol *symbol);
    void processClass(CPlusPlus::Scope *clazz, IndexItem::ItemType itemType);
    void processFunction(CPlusPlus::Symbol *function);
    QString findOrInsert(const QString &s);

    Internal::StringTable &strings;
    // Receives the next item: the file's root at first, then the innermost enclosing class or enum
    // that has an item. Null between runs, so addChildItem works only during one.
    IndexItem::Ptr _parent;
    // Scope text of the symbols being visited, starting from the argument of operator() and
    // growing by one "::" segment per level.
    QString _scope;
    CPlusPlus::Overview overview;
    CPlusPlus::Icons icons;
    SymbolTypes symbolsToSearchFor;
    // Decoded file names by the address of their literal, valid only while the document lives;
    // emptied at the end of a run.
    QHash<const CPlusPlus::StringLiteral *, QString> m_paths;
};

} // namespace CppTools
