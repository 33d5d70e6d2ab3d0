/*
 * Offers the virtual functions of a class's bases and writes the ticked ones into the class. The
 * operation's constructor does the searching: it finds the class under the cursor, walks the bases
 * and fills the dialog's model with a two-level tree of classes and functions. When the operation
 * is performed it reads the user's ticks back from that same tree, edits the header and, in the
 * mode for it, then appends definitions to the implementation file. Declarations of one virtual
 * function in several bases are linked in a ring, so that they are ticked, removed and searched
 * together. The tree belongs to the dialog's model and must stay unchanged in structure between
 * construction and performing.
 */
#include "cppinsertvirtualmethods.h"
#include "cppquickfixhelpers.h"

#include "cppinsertvirtualmethodsdialog.h"

#include <cplusplus/ast.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/token.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cpprefactoringchanges.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/functionutils.h>
#include <cpptools/insertionpointlocator.h>
#include <texteditor/fontsettings.h>
#include <texteditor/textstyles.h>
#include <texteditor/texteditorsettings.h>
#include <utils/changeset.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QHash>
#include <QQueue>
#include <QSet>
#include <QStringList>
#include <QTextDocument>

using namespace CPlusPlus;
using namespace CppTools;

namespace CppEditor::Internal {

// Items

ClassItem::ClassItem(const QString &className, Class *classSymbol)
    : InsertVirtualMethodsItem(nullptr)
    , classSymbol(classSymbol)
    , text(className)
{
}

// The class item owns its function items. One that was taken out with removeFunction() is no
// longer in the list and has to be deleted by whoever removed it.
ClassItem::~ClassItem()
{
    qDeleteAll(functions);
    functions.clear();
}

// A class can be ticked as long as one of its functions is still missing from the target class.
// With none missing it stays selectable but is not enabled.
Qt::ItemFlags ClassItem::itemFlags() const
{
    for (const FunctionItem *func : functions) {
        if (!func->presentInClass)
            return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    }
    return Qt::ItemIsSelectable;
}

// The state is derived from the functions and not stored: all alike gives their common state, one
// ticked and one unticked gives Qt::PartiallyChecked. The empty case must be caught first because
// first() needs an element.
Qt::CheckState ClassItem::checkState() const
{
    if (functions.isEmpty())
        return Qt::Unchecked;
    const Qt::CheckState state = functions.first()->checkState();
    for (const FunctionItem *function : functions) {
        if (function->checkState() != state)
            return Qt::PartiallyChecked;
    }
    return state;
}

// Unlinks the item without deleting it. The rows behind it are renumbered because the model builds
// its indexes from the stored row: removing row 1 of 4 turns the old rows 2 and 3 into 1 and 2.
void ClassItem::removeFunction(int row)
{
    ORB_ASSERT(row >= 0 && row < functions.count(), return);
    functions.removeAt(row);
    for (int i = row; i < functions.count(); ++i)
        functions.at(i)->row = i;
}

FunctionItem::FunctionItem(const Function *func, const QString &functionName, ClassItem *parent)
    : InsertVirtualMethodsItem(parent)
    , function(func)
    , text(functionName)
{
    // The group is a circular list, and an item on its own is a ring of one. Loops over a group
    // can therefore start at any member and stop when they are back where they began.
    nextInGroup = this;
}

Qt::ItemFlags FunctionItem::itemFlags() const
{
    // A function the class already has is shown, but it can be neither selected nor ticked.
    if (presentInClass)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

// Models

InsertVirtualMethodsModel::InsertVirtualMethodsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    // The format is read once here; data() uses this copy to paint functions that the class
    // already has.
    const TextEditor::FontSettings &fs = TextEditor::TextEditorSettings::fontSettings();
    format = fs.formatFor(TextEditor::C_DISABLED_CODE);
}

InsertVirtualMethodsModel::~InsertVirtualMethodsModel()
{
    clear();
}

// Deletes the class items and through them their function items. Indexes carry raw item pointers,
// so the deletion has to happen inside a model reset, which invalidates them.
void InsertVirtualMethodsModel::clear()
{
    beginResetModel();
    qDeleteAll(classes);
    classes.clear();
    endResetModel();
}

// Takes ownership of the item, which clear() deletes later. The row has to be set before the
// insertion is announced, since a view may ask for indexes as soon as endInsertRows() runs.
void InsertVirtualMethodsModel::appendClass(ClassItem *classItem)
{
    const int row = classes.count();
    classItem->row = row;
    beginInsertRows(QModelIndex(), row, row);
    classes.append(classItem);
    endInsertRows();
}

// The item is neither deleted nor taken out of its ring. A caller has to delete it and to remove
// the rest of the group as well, or the remaining members would point to a dead item.
void InsertVirtualMethodsModel::removeFunction(FunctionItem *funcItem)
{
    auto classItem = static_cast<ClassItem *>(funcItem->parent);
    beginRemoveRows(createIndex(classItem->row, 0, classItem), funcItem->row, funcItem->row);
    classItem->removeFunction(funcItem->row);
    endRemoveRows();
}

// The internal pointer of an index is the item itself. An item without a parent is a class at the
// top level, one with a parent is a function, and the static casts in this model rest on that
// distinction.
QModelIndex InsertVirtualMethodsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return QModelIndex();
    if (parent.isValid()) {
        auto item = static_cast<InsertVirtualMethodsItem *>(parent.internalPointer());
        // Functions are leaves, so nothing can be indexed below them.
        if (item->parent)
            return QModelIndex();
        auto classItem = static_cast<ClassItem *>(item);
        if (row >= classItem->functions.count())
            return QModelIndex();
        return createIndex(row, column, classItem->functions.at(row));
    }
    if (row >= classes.count())
        return QModelIndex();
    return createIndex(row, column, classes.at(row));
}

// Works from the stored row of the class item and needs no search, which is why the rows must
// match the list positions.
QModelIndex InsertVirtualMethodsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    auto parent = static_cast<InsertVirtualMethodsItem *>(child.internalPointer())->parent;
    if (!parent)
        return QModelIndex();
    return createIndex(parent->row, 0, parent);
}

int InsertVirtualMethodsModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return classes.count();
    auto item = static_cast<InsertVirtualMethodsItem *>(parent.internalPointer());
    if (item->parent) // function
        return 0;
    return static_cast<ClassItem *>(item)->functions.count();
}

int InsertVirtualMethodsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant InsertVirtualMethodsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();

    // The cast to FunctionItem is valid only for items with a parent; for classes the pointer
    // stays null and the roles specific to functions fall through to an empty value.
    auto item = static_cast<InsertVirtualMethodsItem *>(index.internalPointer());
    auto function = item->parent ? static_cast<FunctionItem *>(item) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return item->displayText();
    case Qt::CheckStateRole:
        return item->checkState();
    case Qt::ForegroundRole:
        if (function && function->presentInClass)
            return format.foreground();
        break;
    case Qt::BackgroundRole:
        if (function && function->presentInClass) {
            const QColor background = format.background();
            // A format may come without a background. The empty value then leaves the view's own
            // background in place.
            if (background.isValid())
                return background;
        }
        break;
    // Private channel to the filter model, which asks through it whether the function is already
    // in the class.
    case Qt::UserRole:
        if (function)
            return function->presentInClass;
        break;
    default:
        break;
    }
    return QVariant();
}

bool InsertVirtualMethodsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;

    auto item = static_cast<InsertVirtualMethodsItem *>(index.internalPointer());
    // Anything other than Qt::Checked, a partial state included, counts as unticking.
    const bool checked = value.toInt() == Qt::Checked;
    if (item->parent) {
        auto funcItem = static_cast<FunctionItem *>(item);
        // The whole group follows: one override decides for all bases.
        while (funcItem->checked != checked) {
            // Setting the flag before moving on is what ends the loop. In a ring A, B, C with
            // nothing ticked, ticking B sets B, C and A, then meets B again, which already has the
            // wanted state. This relies on the members of a group sharing one state.
            funcItem->checked = checked;
            const QModelIndex funcIndex = createIndex(funcItem->row, 0, funcItem);
            emit dataChanged(funcIndex, funcIndex);
            // The class derives its check state from its functions, so its row has changed too and
            // must be announced.
            const QModelIndex parentIndex = createIndex(funcItem->parent->row, 0,
                                                        funcItem->parent);
            emit dataChanged(parentIndex, parentIndex);
            funcItem = funcItem->nextInGroup;
        }
        return true;
    }

    auto classItem = static_cast<ClassItem *>(item);
    const QList<FunctionItem *> functions = classItem->functions;
    for (FunctionItem *funcItem : functions) {
        // Ticking a class goes through the function branch above, so groups carry the change into
        // other classes. Functions already in the class keep their state, and one that an earlier
        // group brought along needs no second round.
        if (funcItem->presentInClass || funcItem->checked == checked)
            continue;
        setData(createIndex(funcItem->row, 0, funcItem), value, role);
    }
    return true;
}

Qt::ItemFlags InsertVirtualMethodsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return static_cast<InsertVirtualMethodsItem *>(index.internalPointer())->itemFlags();
}

InsertVirtualMethodsFilterModel::InsertVirtualMethodsFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool InsertVirtualMethodsFilterModel::filterAcceptsRow(int sourceRow,
                                                       const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);

    // Class: only its functions are filtered by the text.
    if (!sourceParent.isValid()) {
        const int childCount = sourceModel()->rowCount(index);
        // A class can lose its last function after it was added to the model, when a final
        // override removes a whole group. Such an empty class is hidden.
        if (childCount == 0)
            return false;
        if (!m_hideReimplemented)
            return true;
        // With reimplemented functions hidden, a class stays visible as long as one of its
        // functions is still missing from the target class.
        for (int i = 0; i < childCount; ++i) {
            const QModelIndex child = sourceModel()->index(i, 0, index);
            if (!child.data(Qt::UserRole).toBool())
                return true;
        }
        return false;
    }

    // The text filter of the base class decides first; hiding reimplemented functions can only
    // narrow its result.
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    if (m_hideReimplemented)
        return !index.data(Qt::UserRole).toBool();
    return true;
}

void InsertVirtualMethodsFilterModel::setHideReimplemented(bool hide)
{
    m_hideReimplemented = hide;
    invalidateFilter();
}

// Operation

namespace {


// The first class specifier that the cursor's path names, on the class's own
// name or on the (last component of a) base class name.
ClassSpecifierAST *classAtCursor(const CppQuickFixInterface &interface)
{
    // The path runs from the outermost node to the innermost, so the node under the cursor is last
    // and its parents are found by counting back.
    const QList<AST *> &path = interface.path();
    const int pathSize = path.size();
    if (pathSize < 2)
        return nullptr;

    SimpleNameAST *nameAST = path.at(pathSize - 1)->asSimpleName();
    if (!nameAST || !interface.isCursorOn(nameAST))
        return nullptr;

    if (ClassSpecifierAST *classAST = path.at(pathSize - 2)->asClassSpecifier())
        return classAST;

    // For ": public Base" the path ends in class, base specifier, simple name, and one step up
    // from the base specifier reaches the class. For ": public ns::Base" a qualified name stands
    // in between, so the base specifier is one place further up and the index moves with it.
    int index = pathSize - 2;
    const BaseSpecifierAST *baseAST = path.at(index)->asBaseSpecifier();
    if (!baseAST) {
        if (index > 0 && path.at(index)->asQualifiedName()) {
            baseAST = path.at(index - 1)->asBaseSpecifier();
            index--;
        }
    }
    --index;
    if (baseAST && index >= 0)
        return path.at(index)->asClassSpecifier();
    return nullptr;
}

// The member carries the visibility, its function type the signal and slot
// marks.
int accessOf(const Symbol *member, const Function *func)
{
    // Signals have a section of their own whatever their visibility, so they are settled first.
    // Otherwise the slot mark is added to the visibility, so a protected slot gives Protected with
    // SlotBit set. A member with no known visibility gives -1.
    if (func->isSignal())
        return InsertionPointLocator::Signals;
    int access = -1;
    if (member->isPrivate())
        access = InsertionPointLocator::Private;
    else if (member->isProtected())
        access = InsertionPointLocator::Protected;
    else if (member->isPublic())
        access = InsertionPointLocator::Public;
    if (access != -1 && func->isSlot())
        access |= InsertionPointLocator::SlotBit;
    return access;
}

QString accessLabel(int access)
{
    // A negative value means that accessOf() found no visibility; such a function is written as
    // public.
    if (access < 0)
        return InsertionPointLocator::accessSpecToString(InsertionPointLocator::Public);
    return InsertionPointLocator::accessSpecToString(
                static_cast<InsertionPointLocator::AccessSpec>(access));
}

// The type passed in is the base's function type with the template arguments already filled in.
// For a base Base<int>, "void set(T)" has to arrive as "void set(int)" to match what the class
// declares.
bool isPresentInClass(const Class *clazz, const Function *func, const FullySpecifiedType &type)
{
    if (!func->name())
        return false;
    // Operators and conversions have no identifier; their whole names compare.
    const Name *name = func->name()->identifier();
    if (!name)
        name = func->name();
    for (int i = 0; i < clazz->memberCount(); ++i) {
        Symbol *symbol = clazz->memberAt(i);
        if (!symbol->name() || !symbol->name()->match(name))
            continue;
        // The name alone is not enough: an overload with other parameters does not count as
        // present, and the search goes on to the next member.
        if (symbol->type().match(type))
            return true;
    }
    return false;
}

// Whether a macro's use in the class may declare the function: its name is
// in the use's arguments ("MOCK_METHOD(bool, save, ...)"), or an expansion
// wrote it. Neither the expansion's signature nor, where the editor keeps
// the use unexpanded, any declaration is seen.
bool isNamedInMacroUse(const CppQuickFixInterface &interface, const ClassSpecifierAST *klass,
                       const Function *func)
{
    const Identifier *id = func->name() ? func->name()->identifier() : nullptr;
    if (!id)
        return false;
    const CppRefactoringFilePtr file = interface.currentFile();
    for (unsigned index = klass->firstToken(); index < klass->lastToken(); ++index) {
        const Token &token = file->tokenAt(index);
        if (token.kind != T_IDENTIFIER || !token.literal || !token.literal->equalTo(id))
            continue;
        // The same identifier also turns up in ordinary code, for instance as a call in an inline
        // body. That is no declaration, so only tokens that come from a macro use are accepted.
        if (token.fromExpansion || token.generatedByExpansion
                || isInMacroArgument(interface, file->startOf(index))) {
            return true;
        }
    }
    return false;
}

// Rewriting copies arguments without their default values; a declaration
// repeats those of the base.
FullySpecifiedType rewrittenDeclarationType(const Function *func, SubstitutionContext *env,
                                            Control *control)
{
    const FullySpecifiedType type = rewriteType(func->type(), env, control);
    Function *rewritten = type->asFunctionType();
    // Arguments are paired by position below, which works only if rewriting kept their number.
    if (!rewritten || rewritten->argumentCount() != func->argumentCount())
        return type;
    for (int i = 0; i < func->argumentCount(); ++i) {
        const Argument *original = func->argumentAt(i)->asArgument();
        Argument *copy = rewritten->argumentAt(i)->asArgument();
        // For "void f(int a = 3)" the copy arrives as "int a", and this puts the "= 3" back. An
        // initializer that the copy already has is left alone.
        if (original && copy && !copy->hasInitializer())
            copy->setInitializer(original->initializer());
    }
    return type;
}

// The base call forwards the parameters by their names: an unnamed one, an
// rvalue reference (a named one is an lvalue) or "..." cannot be passed on.
bool forwardsArguments(const Function *function, QStringList *names)
{
    // The names are appended while the arguments are checked, so after a false result the list may
    // be partly filled and must not be used.
    if (function->isVariadic())
        return false;
    // hasArguments() is false for "f(void)", whose single entry of type void is no parameter to
    // forward.
    for (int i = 0; function->hasArguments() && i < function->argumentCount(); ++i) {
        const Symbol *argument = function->argumentAt(i);
        const Identifier *id = argument && argument->name() ? argument->name()->identifier()
                                                             : nullptr;
        const ReferenceType *reference = argument ? argument->type()->asReferenceType() : nullptr;
        if (!id || (reference && reference->isRvalueReference()))
            return false;
        *names << QString::fromUtf8(id->chars(), id->size());
    }
    return true;
}

// Whether the type names the class or one of the bases listed.
bool isClassOrBase(const FullySpecifiedType &type, const Class *target,
                   const InsertVirtualMethodsModel *model)
{
    // Only the last identifier of the name is compared, without its scope. A type that is not a
    // named one, such as int or a pointer, never matches.
    const NamedType *named = type->asNamedType();
    const Identifier *id = named && named->name() ? named->name()->identifier() : nullptr;
    if (!id)
        return false;
    const auto sameName = [id](const Class *clazz) {
        return clazz && clazz->name() && id->equalTo(clazz->name()->identifier());
    };
    if (sameName(target))
        return true;
    for (const ClassItem *classItem : model->classes) {
        if (sameName(classItem->classSymbol))
            return true;
    }
    return false;
}

// A written definition that returns a value returns the result of the
// nearest base implementation it may call, else what a stub of Add
// Definition returns: running off the end of it would be undefined.
QString definitionBody(const FunctionItem *item, const Function *type, const Overview &printer,
                       const InsertVirtualMethodsModel *model, Class *target,
                       const StubReturn &stub)
{
    const FullySpecifiedType returnType = type ? type->returnType() : FullySpecifiedType();
    if (!returnType.type() || returnType->isVoidType())
        return QLatin1String("\n{\n}");

    // The model lists the farthest class first, so a higher index means a nearer base. If run() is
    // pure in class 0 and implemented in classes 1 and 2, the walk ends with the one in class 2.
    // The ring is in no useful order, hence the comparison of indexes.
    const FunctionItem *nearest = nullptr;
    int nearestClass = -1;
    const FunctionItem *member = item;
    do {
        const int index = model->classes.indexOf(static_cast<ClassItem *>(member->parent));
        // A private implementation is not the derived class's to call.
        const bool callable = member->access != InsertionPointLocator::Private
                && member->access != InsertionPointLocator::PrivateSlot;
        if (!member->function->isPureVirtual() && callable && index > nearestClass) {
            nearest = member;
            nearestClass = index;
        }
        member = member->nextInGroup;
    } while (member && member != item);

    QString statement;
    QStringList names;
    // The parameter names come from the item's own function, because that is the declaration being
    // written; the nearest implementation may name its parameters differently. It supplies just
    // the qualified name, as in "return Middle::size(role);".
    if (nearest && forwardsArguments(item->function, &names)) {
        const auto baseClass = static_cast<const ClassItem *>(nearest->parent);
        statement = QLatin1String("return ") + printer.prettyName(baseClass->classSymbol->name())
                + QLatin1String("::") + printer.prettyName(nearest->function->name())
                + QLatin1Char('(') + names.join(QLatin1String(", ")) + QLatin1String(");");
    } else {
        // The object itself where it is of that type: a base may be abstract.
        statement = stub.statement(type, target, returnType, printer,
                                   [&](const FullySpecifiedType &referred) {
            return isClassOrBase(referred, target, model);
        });
    }
    // With no usable return statement the body is left empty. The result of this function is never
    // an empty string, which lets perform() use one as a mark of its own.
    if (statement.isEmpty())
        return QLatin1String("\n{\n}");
    return QLatin1String("\n{\n    ") + statement + QLatin1String("\n}");
}

} // namespace

// Does the whole search up front, because match() asks for validity right after construction. Each
// early return leaves the operation invalid. The dialog and its model are handed in from outside
// and shared by successive operations, so the model holds the functions of the operation that
// filled it last.
InsertVirtualMethodsOp::InsertVirtualMethodsOp(const CppQuickFixInterface &interface,
                                               InsertVirtualMethodsDialog *dialog)
    : CppQuickFixOperation(interface, 0)
    , m_dialog(dialog)
{
    setDescription(QCoreApplication::translate("CppEditor::QuickFix",
                                               "Insert Virtual Functions of Base Classes"));

    m_classSpecifier = classAtCursor(interface);
    // Without a base clause there is nothing to override, and without a symbol the bases could not
    // be looked up.
    if (!m_classSpecifier || !m_classSpecifier->base_clause_list || !m_classSpecifier->symbol)
        return;

    const CppRefactoringFilePtr file = interface.currentFile();
    const int end = file->endOf(m_classSpecifier);
    // With the closing brace at position 40 the class ends at 41. Declarations go in at 40, right
    // before the brace, and definitions at 42, behind a semicolon that follows directly. The
    // second value is a fallback for when no semicolon is found in the path.
    m_declarationPosition = end - 1;
    m_definitionPosition = end + 1;
    // Definitions go behind the declaration's semicolon, wherever it stands
    // ("} ;", "} ATTRIBUTE;"): before it they would end the class's declaration.
    const QList<AST *> &path = interface.path();
    const int classIndex = int(path.indexOf(m_classSpecifier));
    if (classIndex > 0) {
        if (SimpleDeclarationAST *declaration = path.at(classIndex - 1)->asSimpleDeclaration()) {
            if (declaration->semicolon_token)
                m_definitionPosition = file->endOf(declaration->semicolon_token);
        }
    }

    // Remembers what the derived class filled in for a template base: for "class D : public
    // Base<int>" and a parameter T it stores T with int. Later both the comparison with the
    // class's members and the written declarations replace T by it.
    const auto recordTemplateArguments = [this](const Class *baseClass,
                                                ClassOrNamespace *instance) {
        const Template *templ = baseClass->enclosingTemplate();
        const TemplateNameId *arguments = instance->templateId();
        if (!templ || !arguments)
            return;
        m_instances.insert(baseClass, instance);
        TemplateArguments bound;
        // A base may be named with fewer arguments than the template has parameters when the rest
        // have defaults. Those parameters stay unbound.
        const int count = qMin(templ->templateParameterCount(), arguments->templateArgumentCount());
        for (int i = 0; i < count; ++i) {
            const Name *parameter = templ->templateParameterAt(i)->name();
            if (parameter && arguments->templateArgumentAt(i).isValid())
                bound.append({parameter, arguments->templateArgumentAt(i)});
        }
        m_templateArguments.insert(baseClass, bound);
    };

    // The base classes, breadth first, each once; the farthest first.
    Class *theClass = m_classSpecifier->symbol;
    const LookupContext &context = interface.context();
    QList<Class *> baseClasses;
    if (ClassOrNamespace *clazz = context.lookupType(theClass)) {
        QQueue<ClassOrNamespace *> queue;
        QSet<ClassOrNamespace *> visited;
        queue.enqueue(clazz);
        while (!queue.isEmpty()) {
            ClassOrNamespace *binding = queue.dequeue();
            visited.insert(binding);
            const QList<ClassOrNamespace *> bases = binding->usings();
            for (ClassOrNamespace *base : bases) {
                const QList<Symbol *> symbols = base->symbols();
                for (Symbol *symbol : symbols) {
                    Class *baseClass = symbol->asClass();
                    // A binding can hold several symbols, for example forward declarations next to
                    // the class itself. Only real classes have members to offer.
                    if (!baseClass)
                        continue;
                    ClassOrNamespace *baseBinding = context.lookupType(baseClass);
                    // Visited covers the bindings already taken from the queue, the list covers
                    // those still waiting in it. Both checks are needed for a base reached on two
                    // paths, and they also end the walk if the bases form a cycle.
                    if (baseBinding && !visited.contains(baseBinding)
                            && !baseClasses.contains(baseClass)) {
                        // Prepending reverses the order of discovery. With D derived from B and C,
                        // and B from A, the walk finds B, C, A and the list becomes A, C, B. The
                        // loop below needs that order, since a redeclaration looks for the item of
                        // the function's first declaration.
                        baseClasses.prepend(baseClass);
                        queue.enqueue(baseBinding);
                        recordTemplateArguments(baseClass, base);
                    }
                }
            }
        }
    }

    InsertVirtualMethodsModel *model = m_dialog->classesModel();
    // The dialog outlives a single operation, so items of an earlier class may still be in the
    // model.
    model->clear();

    Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
    printer.printFunctionSignatures = true;
    printer.printArgumentNames = false;
    printer.printReturnTypes = false;

    // Maps a listed function to its item. Looking up the first virtual declaration yields the
    // start of its group, or null if that declaration was skipped and has no item.
    QHash<const Function *, FunctionItem *> virtualFunctions;
    for (Class *clazz : qAsConst(baseClasses)) {
        auto itemBase = new ClassItem(printer.prettyName(clazz->name()), clazz);
        for (Scope::iterator it = clazz->memberBegin(); it != clazz->memberEnd(); ++it) {
            Symbol *symbol = *it;
            const Function *func = symbol->type()->asFunctionType();
            if (!func)
                continue;
            const Name *name = func->name();
            if (name && name->isDestructorNameId())
                continue;

            // Receives the declaration that made the function virtual in the first place. If that
            // is the function itself, it starts a group; otherwise it redeclares one from a
            // farther base.
            const Function *firstVirtual = nullptr;
            if (!FunctionUtils::isVirtualFunction(func, context, &firstVirtual))
                continue;

            if (func->isFinal()) {
                // Nothing below this may override it again.
                if (FunctionItem *first = virtualFunctions.value(firstVirtual)) {
                    // The successor has to be read before the item is deleted. In a ring A, B the
                    // first round deletes A with next at B, the second deletes B with next back at
                    // A, and the loop stops. A is by then only compared as an address, not
                    // accessed.
                    FunctionItem *next = nullptr;
                    for (FunctionItem *removed = first; next != first; removed = next) {
                        next = removed->nextInGroup;
                        model->removeFunction(removed);
                        delete removed;
                    }
                    virtualFunctions.remove(firstVirtual);
                }
                continue;
            }

            // Meta-object plumbing every QObject subclass gets from its macro.
            const QString functionName = printer.prettyName(name);
            if (firstVirtual && firstVirtual->enclosingClass()) {
                const QString originClass
                        = printer.prettyName(firstVirtual->enclosingClass()->name());
                if (originClass == QLatin1String("QObject")
                        && (functionName == QLatin1String("metaObject")
                            || functionName == QLatin1String("qt_metacast")
                            || functionName == QLatin1String("qt_metacall"))) {
                    continue;
                }
            }

            // Used only for the comparison with the class's members. The text in the dialog keeps
            // the base's own spelling, template parameters included.
            FullySpecifiedType declaredType = func->type();
            if (const auto bound = m_templateArguments.constFind(clazz);
                    bound != m_templateArguments.cend() && !bound->isEmpty()) {
                SubstitutionContext env;
                env.setContext(context);
                env.switchScope(clazz->enclosingScope());
                SubstitutionMap templateArguments;
                for (const auto &binding : *bound)
                    templateArguments.bind(binding.first, binding.second);
                env.enter(&templateArguments);
                declaredType = rewriteType(func->type(), &env,
                                           context.bindings()->control().data());
            }
            const bool funcExistsInClass = isPresentInClass(theClass, func, declaredType)
                    || isNamedInMacroUse(interface, m_classSpecifier, func);

            // The parts add up to a line such as "save(int) = 0 : bool (redeclared)". The return
            // type is appended by hand because the printer was told to leave it out.
            QString itemName = printer.prettyType(func->type(), name);
            if (func->isPureVirtual())
                itemName += QLatin1String(" = 0");
            itemName += QLatin1String(" : ") + printer.prettyType(func->returnType());
            if (func != firstVirtual)
                itemName += QLatin1String(" (redeclared)");

            auto funcItem = new FunctionItem(func, itemName, itemBase);
            if (func == firstVirtual) {
                // Never written again, so never ticked: a tick would say it is.
                if (funcExistsInClass) {
                    funcItem->presentInClass = true;
                    m_dialog->setHasReimplementedFunctions(true);
                } else {
                    // Pure virtual functions start ticked, as the class stays abstract without
                    // them; the others wait for the user.
                    funcItem->checked = func->isPureVirtual();
                }
            } else {
                m_dialog->setHasReimplementedFunctions(true);
                // A redeclared item is only for display and ticking. perform() skips it and writes
                // the group's first item, so that one function is not declared twice.
                funcItem->redeclared = true;
                funcItem->presentInClass = funcExistsInClass;
                if (FunctionItem *first = virtualFunctions.value(firstVirtual)) {
                    FunctionItem *last = first;
                    if (!first->presentInClass) {
                        // The classes come farthest first, so the declaration seen last is the one
                        // that decides. A pure run() starts ticked, and an implementation in a
                        // nearer base unticks it again. The loop flips the ring until it meets an
                        // item that already has the state, and the new item then takes over that
                        // state.
                        while (last->checked != func->isPureVirtual()) {
                            last->checked = func->isPureVirtual();
                            last = last->nextInGroup;
                        }
                    }
                    funcItem->checked = last->checked;
                    // Inserts the new item behind the one found. Adding B and then C to a ring
                    // that starts with A gives A, C, B, so ring order does not follow class order.
                    funcItem->nextInGroup = last->nextInGroup;
                    last->nextInGroup = funcItem;
                }
            }
            funcItem->access = accessOf(symbol, func);

            // The row must be the item's position in the list, so it is taken before the item is
            // appended.
            funcItem->row = itemBase->functions.count();
            itemBase->functions.append(funcItem);
            virtualFunctions[func] = funcItem;

            if (!funcExistsInClass)
                ++m_offeredCount;
        }
        // A class item without functions never reaches the model and is deleted here; otherwise
        // the model takes it over.
        if (itemBase->functions.isEmpty())
            delete itemBase;
        else
            model->appendClass(itemBase);
    }

    if (!model->classes.isEmpty() && m_offeredCount > 0) {
        // Only the mode that writes to the implementation file depends on what is found here. The
        // other modes work without such a file, so the operation becomes valid in either case.
        bool isHeaderFile = false;
        m_implementationFileName = CppTools::Internal::CppToolsPlugin::correspondingHeaderOrSource(
                    interface.currentFile()->fileName(), &isHeaderFile);
        // A source that does not include the header would not see the class.
        m_dialog->setHasImplementationFile(
                    isHeaderFile && sourceIncludes(interface.snapshot(), m_implementationFileName,
                                                   interface.currentFile()->fileName()));
        m_valid = true;
    }
}

void InsertVirtualMethodsOp::perform()
{
    // Without the user's consent nothing is written and the settings are not stored.
    if (!m_dialog->collectChoices())
        return;
    m_dialog->storeSettings();

    const InsertVirtualMethodsSettings *settings = m_dialog->settings();
    const int mode = settings->implementationMode;
    const bool insertVirtual = settings->insertKeywordVirtual;
    // An empty replacement text counts as switched off, otherwise a lone space would end up behind
    // the declaration.
    const bool insertOverride = settings->insertOverrideReplacement
            && !settings->overrideReplacement.isEmpty();
    const QString overrideReplacement = settings->overrideReplacement;

    Class *targetClass = m_classSpecifier->symbol;
    Overview printer = CppCodeStyleSettings::overviewForProjectCodeStyle();
    printer.printFunctionSignatures = true;
    printer.printArgumentNames = true;
    printer.printReturnTypes = true;
    // A default value given again in a definition does not compile.
    Overview definitionPrinter = printer;
    definitionPrinter.printDefaultArguments = false;

    const CppRefactoringChanges refactoring(snapshot());
    const QString fileName = currentFile()->fileName();
    const CppRefactoringFilePtr headerFile = refactoring.file(fileName);
    const LookupContext targetContext(headerFile->cppDocument(), snapshot());

    // Names are shortened relative to the scope that contains the class: inside namespace N the
    // type N::Item can be written as Item. If that scope cannot be resolved, names are shortened
    // as seen from the global one.
    ClassOrNamespace *targetCoN = targetContext.lookupType(targetClass->enclosingScope());
    if (!targetCoN)
        targetCoN = targetContext.globalBinding();
    UseInstanceMinimalNames useMinimalNames(targetCoN);
    // The Control owns the types and names that rewriting creates, so those made below stay valid
    // while its bindings live.
    Control *control = context().bindings()->control().data();

    // The types are written as seen from the class.
    StubReturn stub(context(), refactoring, targetClass);
    stub.setPlace(fileName, int(targetClass->line()));
    // Definitions in the source see the types as the source does.
    const Document::Ptr sourceDocument = mode == DefinitionsInImplementationFile
            ? snapshot().document(m_implementationFileName) : Document::Ptr();
    // In the other modes, or if the snapshot does not have the source, the operation's own context
    // stands in.
    const LookupContext sourceContext = sourceDocument
            ? LookupContext(sourceDocument, snapshot()) : context();
    const StubReturn sourceStub(sourceContext, refactoring, targetClass);
    Utils::ChangeSet headerChangeSet;
    const InsertVirtualMethodsModel *model = m_dialog->classesModel();
    // One per declaration written, in order; empty for one the source
    // cannot define.
    QStringList bodies;
    for (const ClassItem *classItem : model->classes) {
        if (classItem->checkState() == Qt::Unchecked)
            continue;

        QString lastAccessSpecString;
        // The heading is written with the first function that really goes in. A class whose ticked
        // functions are all redeclared ones passes the check above, yet gets no heading.
        bool first = true;
        for (const FunctionItem *funcItem : classItem->functions) {
            if (funcItem->redeclared || funcItem->presentInClass || !funcItem->checked)
                continue;

            if (first) {
                first = false;
                // Headings, access labels and declarations are all inserted at this one position,
                // so the order of the insert calls is the order of the text in the class.
                headerChangeSet.insert(m_declarationPosition,
                                       QLatin1String("\n// ") + classItem->text
                                       + QLatin1String(" interface\n"));
            }

            // The names as they resolve from the class under the cursor; the
            // base's own member types are looked up in the base, through the
            // instance the class names.
            const Function *func = funcItem->function;
            SubstitutionContext env;
            env.setContext(context());
            env.switchScope(classItem->classSymbol);
            // Entries exist only for bases that are template instances; for other classes this is
            // null.
            env.setInstance(m_instances.value(classItem->classSymbol));
            env.enter(&useMinimalNames);
            // The arguments are written as the class under the cursor gives them.
            SubstitutionMap templateArguments;
            // A function "void set(T value)" taken from Base<int> comes out as "void set(int
            // value)".
            for (const auto &binding : m_templateArguments.value(classItem->classSymbol))
                templateArguments.bind(binding.first, binding.second);
            env.enter(&templateArguments);
            const FullySpecifiedType type = rewrittenDeclarationType(func, &env, control);

            // The unqualified name is needed because a declaration inside the class must not name
            // another class in front.
            QString declaration = printer.prettyType(type, func->unqualifiedName());
            if (insertVirtual)
                declaration = QLatin1String("virtual ") + declaration;
            if (insertOverride)
                declaration += QLatin1Char(' ') + overrideReplacement;
            const bool inSource = mode == DefinitionsInImplementationFile;
            const QString body = definitionBody(funcItem, type->asFunctionType(), printer, model,
                                                targetClass, inSource ? sourceStub : stub);
            // A definition in the header cannot take or return by value a
            // class only declared there: the declaration is written alone.
            const bool definedHere = !stub.passesIncompleteClass(type->asFunctionType(),
                                                                 targetClass);
            if (mode == InsertVirtualMethodsOp::DefinitionsInsideClass && definedHere)
                declaration += body + QLatin1Char('\n');
            else
                declaration += QLatin1String(";\n");

            const QString accessSpecString = accessLabel(funcItem->access);
            // A label is written only when the section changes: two public functions and a
            // protected one give "public:" once, then a blank line and "protected:". The
            // remembered label starts empty for each base class, so the first function under a
            // heading gets its label even if the previous class ended in the same section.
            if (accessSpecString != lastAccessSpecString) {
                declaration = accessSpecString + QLatin1String(":\n") + declaration;
                if (!lastAccessSpecString.isEmpty())
                    declaration = QLatin1String("\n") + declaration;
                lastAccessSpecString = accessSpecString;
            }
            headerChangeSet.insert(m_declarationPosition, declaration);

            if (mode == InsertVirtualMethodsOp::DefinitionsOutsideClass && definedHere) {
                // The class name without its namespaces is enough here, as the definition follows
                // the class in the same scope.
                const QString name = printer.prettyName(targetClass->name()) + QLatin1String("::")
                        + printer.prettyName(func->name());
                // Built anew from the type and not from the declaration text, because "virtual"
                // and "override" may not be repeated on a definition outside the class.
                const QString defText = definitionPrinter.prettyType(type, name) + body;
                headerChangeSet.insert(m_definitionPosition, QLatin1String("\n\n") + defText);
            }
            // An entry is added for each declaration, whatever the mode, so that positions in this
            // list match the order of the new members. The loop over the reparsed class counts on
            // that.
            bodies << (inSource && sourceStub.passesIncompleteClass(type->asFunctionType(),
                                                                     targetClass)
                       ? QString() : body);
        }
    }

    headerFile->setChangeSet(headerChangeSet);
    headerFile->appendIndentRange(Utils::ChangeSet::Range(m_declarationPosition,
                                                          m_declarationPosition + 1));
    headerFile->setOpenEditor(true, m_declarationPosition);
    // Definitions of declarations that were not written would not link.
    if (!headerFile->apply() || mode != InsertVirtualMethodsOp::DefinitionsInImplementationFile)
        return;

    // The reparsed header tells which declarations were added.
    const Document::Ptr headerDocument = headerFile->cppDocument();
    if (!headerDocument)
        return;
    // The class is found again by the place of its name. The insertions all lie behind that place,
    // so its line and column are the same in the changed header.
    Symbol *symbol = headerDocument->lastVisibleSymbolAt(
                int(targetClass->line()), int(targetClass->column()));
    Class *clazz = symbol ? symbol->asClass() : nullptr;
    if (!clazz)
        return;

    const CppRefactoringFilePtr implementationFile = refactoring.file(m_implementationFileName);
    Utils::ChangeSet implementationChangeSet;
    // QTextDocument counts a final paragraph separator as a character, so the last place to insert
    // is one less. An empty document has a count of 1 and gives position 0.
    const int insertPos = qMax(0, implementationFile->document()->characterCount() - 1);

    int line = 0;
    int column = 0;
    implementationFile->lineAndColumn(insertPos, &line, &column);
    const Document::Ptr implementationDocument = implementationFile->cppDocument();
    if (!implementationDocument)
        return;
    // The scope at the end of the file decides how far names can be shortened there. If it cannot
    // be resolved, the global scope is used.
    Scope *targetScope = implementationDocument->scopeAt(line, column);
    const LookupContext implementationContext(implementationDocument, snapshot());
    ClassOrNamespace *implementationCoN = targetScope
            ? implementationContext.lookupType(targetScope) : nullptr;
    if (!implementationCoN)
        implementationCoN = implementationContext.globalBinding();

    int written = 0;
    // The old symbol still has the member count from before the edit, and the new declarations
    // stand last in the class. With 5 members before and 2 written, indexes 5 and 6 are the new
    // ones and take bodies 0 and 1.
    for (int i = targetClass->memberCount(); i < clazz->memberCount(); ++i) {
        // In this mode the functions were written with a semicolon and no body, so they appear as
        // declarations; other members are passed over without using up a body.
        Declaration *decl = clazz->memberAt(i)->asDeclaration();
        if (!decl)
            continue;
        // The counter moves on before the check for an empty body, so a definition that is left
        // out does not shift the bodies of those after it.
        const QString body = bodies.value(written++, QLatin1String("\n{\n}"));
        if (body.isEmpty())
            continue;

        // The names as they resolve from the end of the implementation file.
        SubstitutionContext env;
        env.setContext(context());
        env.switchScope(decl->enclosingScope());
        UseInstanceMinimalNames implementationNames(implementationCoN);
        env.enter(&implementationNames);
        const FullySpecifiedType type = rewriteType(decl->type(), &env, control);
        // The name is qualified as far as the end of the file requires: "Widget::save" where the
        // enclosing namespace is still open, "N::Widget::save" where it is not.
        const QString name = printer.prettyName(
                    LookupContext::shortestName(decl, implementationCoN, control));
        const QString defText = definitionPrinter.prettyType(type, name) + body;

        // As in the header, the shared position makes the definitions follow the order of their
        // declarations.
        implementationChangeSet.insert(insertPos, QLatin1String("\n\n") + defText);
    }

    implementationFile->setChangeSet(implementationChangeSet);
    implementationFile->appendIndentRange(Utils::ChangeSet::Range(insertPos, insertPos + 1));
    implementationFile->apply();
}

// Takes over the dialog it is given, since the destructor disposes of it just like one created
// here.
InsertVirtualMethods::InsertVirtualMethods(InsertVirtualMethodsDialog *dialog)
    : m_dialog(dialog)
{
    if (!m_dialog)
        m_dialog = new InsertVirtualMethodsDialog;
}

InsertVirtualMethods::~InsertVirtualMethods()
{
    // Deletion is left to the event loop, so events still being handled for the dialog can finish
    // first.
    m_dialog->deleteLater();
}

// Whether the fix applies is known only after the full search, so a complete operation is built
// each time and this refills the shared dialog's model once a class with bases is found. An
// operation that turns out invalid is freed with its shared pointer.
void InsertVirtualMethods::match(const CppQuickFixInterface &interface,
                                 TextEditor::QuickFixOperations &result)
{
    QSharedPointer<InsertVirtualMethodsOp> op(new InsertVirtualMethodsOp(interface, m_dialog));
    if (op->isValid())
        result.append(op);
}

} // namespace CppEditor::Internal
