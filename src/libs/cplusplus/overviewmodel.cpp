/*
 * Serves a document's symbols to Qt views as a tree. Each index carries a Symbol pointer, null for
 * the prompt in row 0 of the top level, so global symbol n sits in row n + 1, while nested members
 * keep their own index as row. A template and its declaration share a row: index() and rowCount()
 * go down through listedSymbol() and parent() goes back up through rowListing(), so the two ways
 * must be changed together. The pointers belong to the held document, which rebuild() swaps inside
 * a model reset.
 */
#include "overviewmodel.h"

#include "cppassert.h"
#include "names.h"
#include "symbols.h"

#include <utils/dropsupport.h>

namespace CPlusPlus {

namespace {

// The symbol whose members a row lists: a template lists its declaration's.
Symbol *listedSymbol(Symbol *symbol)
{
    if (Template *templ = symbol->asTemplate()) {
        if (Symbol *declaration = templ->declaration())
            return declaration;
    }
    return symbol;
}

// A symbol merely enclosed by a template gives null; it has to be the one the template declares.
Template *templateDeclaring(const Symbol *symbol)
{
    Scope *scope = symbol->enclosingScope();
    Template *templ = scope ? scope->asTemplate() : nullptr;
    return templ && templ->declaration() == symbol ? templ : nullptr;
}

// A template's declaration has no row of its own where the template has one.
bool hasRow(const Symbol *symbol)
{
    // With nested templates the rows alternate: if an outer template declares an inner one that
    // declares a class, the outer has a row, the inner is folded into it and has none, and the
    // class has one again, listed below the outer.
    const Template *templ = templateDeclaring(symbol);
    return !templ || !hasRow(templ);
}

// The symbol of the row that lists the scope's members.
Symbol *rowListing(Scope *scope)
{
    // The members of a folded declaration hang below its template. When the template has no row
    // itself, the scope is their parent.
    Template *templ = templateDeclaring(scope);
    if (templ && hasRow(templ))
        return templ;
    return scope;
}

} // namespace

OverviewModel::OverviewModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

QModelIndex OverviewModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!parent.isValid()) {
        // The prompt is there even without a document and carries a null pointer.
        if (row == 0)
            return createIndex(row, column);
        Symbol *symbol = m_document ? m_document->globalSymbolAt(row - 1) : nullptr;
        if (!symbol)
            return QModelIndex();
        return createIndex(row, column, symbol);
    }

    Symbol *parentSymbol = symbolFromIndex(parent);
    // The prompt has no children, so a parent without a symbol is a caller's mistake.
    CPP_ASSERT(parentSymbol, return QModelIndex());
    Scope *scope = listedSymbol(parentSymbol)->asScope();
    CPP_ASSERT(scope, return QModelIndex());
    Symbol *symbol = scope->memberAt(row);
    if (!symbol)
        return QModelIndex();
    return createIndex(row, 0, symbol);
}

QModelIndex OverviewModel::parent(const QModelIndex &child) const
{
    const Symbol *symbol = symbolFromIndex(child);
    if (!symbol || !symbol->enclosingScope())
        return QModelIndex();
    // A class template's members have the class as their scope, but the row
    // that lists them is the template's.
    Symbol *parentSymbol = rowListing(symbol->enclosingScope());
    Scope *enclosing = parentSymbol->enclosingScope();
    // A scope that nothing encloses is the global one. It has no row, so its members are at the
    // top level.
    if (!enclosing)
        return QModelIndex();
    // Rows must agree with index(): a parent in an inner scope has its member index as row, while
    // one directly in the global scope is moved down by the prompt, so global symbol 2 is row 3.
    if (enclosing->enclosingScope())
        return createIndex(parentSymbol->index(), 0, parentSymbol);
    return createIndex(parentSymbol->index() + 1, 0, parentSymbol);
}

int OverviewModel::rowCount(const QModelIndex &parent) const
{
    if (!m_document)
        return parent.isValid() ? 0 : 1;
    if (!parent.isValid())
        return m_document->globalSymbolCount() + 1;
    Symbol *symbol = symbolFromIndex(parent);
    if (!symbol)
        return 0;
    // Unwrapped first, so that a function template is also seen as a function and gets no
    // children.
    symbol = listedSymbol(symbol);
    // Function bodies are not outlined.
    if (symbol->isFunction() || symbol->isObjCMethod())
        return 0;
    if (const Scope *scope = symbol->asScope())
        return scope->memberCount();
    return 0;
}

int OverviewModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OverviewModel::data(const QModelIndex &index, int role) const
{
    Symbol *symbol = symbolFromIndex(index);
    if (!symbol) {
        // Only the prompt passes: it is valid, has no parent and no symbol.
        if (!index.isValid() || index.parent().isValid() || role != Qt::DisplayRole)
            return QVariant();
        return rowCount() < 2 ? tr("<No Symbols>") : tr("<Select Symbol>");
    }

    switch (role) {
    case Qt::DisplayRole:
        return displayText(symbol);
    case Qt::EditRole:
        return nameText(symbol);
    case Qt::DecorationRole:
        return m_icons.iconForSymbol(symbol);
    case FileNameRole:
        return QString::fromUtf8(symbol->fileName());
    case LineNumberRole:
        return symbol->line();
    default:
        return QVariant();
    }
}

QString OverviewModel::nameText(const Symbol *symbol) const
{
    // The printer spells an unnamed class with its token index, which
    // means nothing to a reader.
    const Name *name = symbol->name();
    const QString text = name && !name->asAnonymousNameId() ? m_overview.prettyName(name)
                                                            : QString();
    return text.isEmpty() ? QStringLiteral("anonymous") : text;
}

// Builds the row's text around the plain name: Objective-C prefixes, template parameters, then the
// type. int f(int) reads f(int): int, as the overview is set to print signatures without return
// types and the return type is added at the end.
QString OverviewModel::displayText(const Symbol *symbol) const
{
    QString name = nameText(symbol);

    if (symbol->isObjCForwardClassDeclaration())
        name.prepend(QLatin1String("@class "));
    if (symbol->isObjCForwardProtocolDeclaration() || symbol->isObjCProtocol())
        name.prepend(QLatin1String("@protocol "));
    if (const ObjCClass *objCClass = symbol->asObjCClass()) {
        name.prepend(objCClass->isInterface() ? QLatin1String("@interface ")
                                              : QLatin1String("@implementation "));
        if (objCClass->isCategory()) {
            name += QLatin1String(" (") + m_overview.prettyName(objCClass->categoryName())
                    + QLatin1Char(')');
        }
    }
    if (symbol->isObjCPropertyDeclaration())
        name.prepend(QLatin1String("@property "));

    if (const Template *templ = symbol->asTemplate()) {
        if (const Symbol *declaration = templ->declaration()) {
            QStringList parameters;
            for (int i = 0; i < templ->templateParameterCount(); ++i)
                parameters.append(m_overview.prettyName(templ->templateParameterAt(i)->name()));
            name += QLatin1Char('<') + parameters.join(QLatin1String(", ")) + QLatin1Char('>');
            // From here the declaration decides, so a function template also shows its signature
            // and return type.
            symbol = declaration;
        }
    }

    if (symbol->isObjCMethod()) {
        name.prepend(symbol->isStatic() ? QLatin1Char('+') : QLatin1Char('-'));
    } else if (!symbol->isScope() || symbol->isFunction()) {
        // Scopes other than functions, such as classes, do not get here and show no type.
        QString type = m_overview.prettyType(symbol->type());
        if (const Function *function = symbol->type()->asFunctionType()) {
            name += type;
            type = m_overview.prettyType(function->returnType());
        }
        if (!type.isEmpty())
            name += QLatin1String(": ") + type;
    }
    return name;
}

QStringList OverviewModel::mimeTypes() const
{
    return Utils::DropSupport::fileDropMimeTypes();
}

QMimeData *OverviewModel::mimeData(const QModelIndexList &indexes) const
{
    auto mimeData = new Utils::DropMimeData;
    for (const QModelIndex &index : indexes) {
        // For the prompt, which has no symbol, both roles give an invalid variant.
        const QVariant fileName = data(index, FileNameRole);
        const QVariant line = data(index, LineNumberRole);
        if (fileName.canConvert<QString>() && line.canConvert<unsigned>())
            mimeData->addFile(fileName.toString(), int(line.value<unsigned>()));
    }
    // Ownership passes to the caller, as Qt expects of mimeData().
    return mimeData;
}

Qt::DropActions OverviewModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags OverviewModel::flags(const QModelIndex &index) const
{
    // The root is no item: a view must not select, drag or drop on it.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
}

Document::Ptr OverviewModel::document() const
{
    return m_document;
}

Symbol *OverviewModel::symbolFromIndex(const QModelIndex &index) const
{
    return static_cast<Symbol *>(index.internalPointer());
}

void OverviewModel::rebuild(Document::Ptr document)
{
    // The reset has to enclose the assignment: existing indexes point into the old document, whose
    // symbols may be gone once its last reference is dropped.
    beginResetModel();
    m_document = document;
    endResetModel();
}

} // namespace CPlusPlus
