/*
 * Turns C++ symbols, macros and includes into elements carrying a tooltip, a link target and the
 * keys for finding help. Elements made from a Symbol first run the CppDeclarableElement
 * constructor, which fills in names, help candidates, tooltip, icon and link; the derived
 * constructor then replaces or extends what differs for its kind. Macros and includes have no
 * Symbol and fill these fields from their own data. Constructing a class element does not look at
 * its relatives: collectBases and collectDerived are separate calls that grow a tree of nested
 * CppClass values below the element.
 */
#include "cppelement.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/icons.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/overview.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/types.h>
#include <cpptools/cpptoolsreuse.h>
#include <cpptools/typehierarchybuilder.h>

#include <QDir>
#include <QPair>
#include <QQueue>
#include <QSet>

using namespace CPlusPlus;

namespace CppEditor::Internal {

// One set for every element: a type hierarchy makes thousands of them.
static const Icons &codeModelIcons()
{
    // Constructed on the first call rather than at load time, and the language guarantees that
    // this happens once even with several threads.
    static const Icons icons;
    return icons;
}


namespace {

// Null counts as not qualifying, so callers can pass enclosingScope() unchecked. Symbols in other
// scopes, such as a function body, keep their plain name.
bool isQualifyingScope(const Scope *scope)
{
    return scope && (scope->isClass() || scope->isNamespace() || scope->isEnum());
}

} // namespace

// Runs from the longest name to the shortest: "A::B::c" gives "A::B::c", "B::c" and "c". The list
// is never empty, which lets CppVariable take last() as the unqualified name.
QStringList qualifiedNameSuffixes(const QString &name)
{
    QStringList suffixes{name};
    const QLatin1String separator("::");
    for (int at = name.indexOf(separator); at != -1; at = name.indexOf(separator, at + 2))
        suffixes.append(name.mid(at + 2));
    return suffixes;
}

CppElement::CppElement() = default;

CppElement::~CppElement() = default;

CppDeclarableElement::CppDeclarableElement() = default;

CppDeclarableElement::CppDeclarableElement(Symbol *declaration)
    : declaration(declaration)
    , icon(codeModelIcons().iconForSymbol(declaration))
{
    Overview overview;
    overview.printArgumentNames = true;
    overview.printReturnTypes = true;

    name = overview.prettyName(declaration->name());
    if (isQualifyingScope(declaration->enclosingScope())) {
        qualifiedName = overview.prettyNameList(LookupContext::fullyQualifiedName(declaration));
        helpCandidates = qualifiedNameSuffixes(qualifiedName);
    } else {
        qualifiedName = name;
        helpCandidates.append(name);
    }

    // Needs qualifiedName set above. Derived constructors may overwrite this text, since they run
    // later.
    toolTip = overview.prettyType(declaration->type(), qualifiedName);
    link = CppTools::linkToSymbol(declaration);
    docMark = name;
}

CppNamespace::CppNamespace(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::ClassOrNamespace;
    // Replaces the type text of the base constructor with the bare qualified name.
    toolTip = qualifiedName;
}

CppClass::CppClass() = default;

// Leaves bases and derived empty; the collect methods fill them on request.
CppClass::CppClass(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::ClassOrNamespace;
    toolTip = qualifiedName;
}

// Appends without clearing, so a second call on the same element would list its bases again.
// Without a binding for the declaration nothing is added.
void CppClass::collectBases(Symbol *declaration, const LookupContext &context)
{
    ClassOrNamespace *binding = context.lookupType(declaration);
    if (!binding)
        return;

    // A binding counts as visited once it is taken, not when queued, so a
    // base reached along two paths shows under both.
    QSet<ClassOrNamespace *> visited;
    // Pairs a binding with the element that receives its bases. First in, first out makes the walk
    // breadth-first, so nearer bases are listed before farther ones.
    QQueue<QPair<ClassOrNamespace *, CppClass *>> queue;
    queue.enqueue({binding, this});
    int listedCount = 0;
    while (!queue.isEmpty()) {
        const QPair<ClassOrNamespace *, CppClass *> current = queue.dequeue();
        // Skipping taken bindings ends the walk on cyclic input. If D derives from B and C, and
        // both derive from A, A is still untaken when C is handled, so it is listed under B and
        // under C.
        visited.insert(current.first);
        // Invalid code can name one base twice in a binding; it is listed once.
        QSet<ClassOrNamespace *> listed;
        for (ClassOrNamespace *baseBinding : current.first->usings()) {
            for (Symbol *symbol : baseBinding->symbols()) {
                if (!symbol->isClass())
                    continue;
                ClassOrNamespace *symbolBinding = context.lookupType(symbol);
                if (!symbolBinding || visited.contains(symbolBinding)
                        || listed.contains(symbolBinding)) {
                    continue;
                }
                // The count covers the whole tree, not one class. With a limit of 3, three bases
                // are added and the fourth ends the entire walk, leaving the tree built so far.
                if (listedCount++ == maxListedBases)
                    return;
                listed.insert(symbolBinding);
                current.second->bases.append(CppClass(symbol));
                // The pointer stays queued while more bases are appended to the same list, so the
                // container must not move its elements on append.
                queue.enqueue({symbolBinding, &current.second->bases.last()});
            }
        }
    }
}

void CppClass::collectDerived(Symbol *declaration, const Snapshot &snapshot)
{
    CppTools::TypeHierarchyBuilder builder(declaration, snapshot);
    // Must outlive the loop below, because the queue holds pointers to its nodes.
    const CppTools::TypeHierarchy root = builder.buildDerivedTypeHierarchy();

    QQueue<QPair<CppClass *, const CppTools::TypeHierarchy *>> queue;
    queue.enqueue({this, &root});
    while (!queue.isEmpty()) {
        const QPair<CppClass *, const CppTools::TypeHierarchy *> current = queue.dequeue();
        for (const CppTools::TypeHierarchy &child : current.second->hierarchy()) {
            current.first->derived.append(CppClass(child.symbol()));
            queue.enqueue({&current.first->derived.last(), &child});
        }
    }
}

CppFunction::CppFunction(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::Function;

    Overview overview;
    overview.printDefaultArguments = false;
    // A fresh Overview leaves out the argument names and return type that the tooltip shows: "int
    // f(int a = 1)" gives "f(int)".
    docMark = overview.prettyType(declaration->type(), name);

    overview.printFunctionSignatures = false;
    helpCandidates.append(overview.prettyName(declaration->name()));
}

CppEnum::CppEnum(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::Enum;
    toolTip = qualifiedName;
}

CppTypedef::CppTypedef(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::Typedef;
    toolTip = Overview().prettyType(declaration->type(), qualifiedName);
}

// Describes the variable by its class where that can be found. Each early return keeps the base
// constructor's description of the variable itself.
CppVariable::CppVariable(Symbol *declaration, const LookupContext &context, Scope *scope)
    : CppDeclarableElement(declaration)
{
    const FullySpecifiedType type = declaration->type();

    const Name *typeName = nullptr;
    if (type->isNamedType()) {
        typeName = type->asNamedType()->name();
    } else if (type->isPointerType() || type->isReferenceType()) {
        FullySpecifiedType elementType;
        if (type->isPointerType())
            elementType = type->asPointerType()->elementType();
        else
            elementType = type->asReferenceType()->elementType();
        if (elementType->isNamedType())
            typeName = elementType->asNamedType()->name();
    }
    if (!typeName)
        return;

    ClassOrNamespace *binding = context.lookupType(typeName, scope);
    if (!binding)
        return;
    const QList<Symbol *> symbols = binding->symbols();
    if (symbols.isEmpty())
        return;
    const QString className
            = Overview().prettyNameList(LookupContext::fullyQualifiedName(symbols.first()));
    if (className.isEmpty())
        return;

    toolTip = className;
    category = TextEditor::HelpItem::ClassOrNamespace;
    // Assigned, not appended, so the variable's own name is dropped. For "ns::Foo *p" the
    // candidates become "ns::Foo" and "Foo", and docMark becomes "Foo".
    helpCandidates = qualifiedNameSuffixes(className);
    docMark = helpCandidates.last();
}

CppEnumerator::CppEnumerator(Symbol *declaration)
    : CppDeclarableElement(declaration)
{
    category = TextEditor::HelpItem::Enum;

    Overview overview;
    QString enumName;
    if (Symbol *enumSymbol = declaration->enclosingScope()) {
        enumName = overview.prettyNameList(LookupContext::fullyQualifiedName(enumSymbol));
        // Overrides the enumerator's own name as the mark, while helpCandidates keep the
        // enumerator's names.
        docMark = overview.prettyName(enumSymbol->name());
    }
    const QString enumeratorName = overview.prettyName(declaration->name());
    QString value;
    if (const Declaration *plain = declaration->asDeclaration()) {
        if (const EnumeratorDeclaration *enumerator = plain->asEnumeratorDeclarator()) {
            if (const StringLiteral *constantValue = enumerator->constantValue())
                value = QString::fromUtf8(constantValue->chars(), int(constantValue->size()));
        }
    }

    // For "enum Color { Red = 4 }" this builds "Color Red = 4"; without a constant value it stops
    // at "Color Red".
    toolTip = enumeratorName;
    if (!enumName.isEmpty())
        toolTip.prepend(enumName + QLatin1Char(' '));
    if (!value.isEmpty())
        toolTip.append(QLatin1String(" = ") + value);
}

CppMacro::CppMacro(const Macro &macro)
{
    category = TextEditor::HelpItem::Macro;
    const QString name = macro.decodedName();
    helpCandidates.append(name);
    docMark = name;
    link.fileName = macro.fileName();
    link.line = int(macro.line());
    toolTip = macro.toString();
}

// The file name is taken from the resolved name, not from path, whose separators may have been
// converted.
CppInclude::CppInclude(const Document::Include &includeFile)
    : path(QDir::toNativeSeparators(includeFile.resolvedFileName()))
    , fileName(Utils::FileName::fromString(includeFile.resolvedFileName()).fileName())
{
    category = TextEditor::HelpItem::Brief;
    // Only the last path component serves as the help key, so "QtCore/qlist.h" is looked up as
    // "qlist.h".
    helpCandidates.append(fileName);
    docMark = fileName;
    link.fileName = path;
    toolTip = path;
}

// Carries nothing but the type text; this constructor sets no link and no help candidates.
Unknown::Unknown(const QString &type)
    : typeText(type)
{
    toolTip = type;
}

} // namespace CppEditor::Internal
