// The item sources that work on the code model's symbols: member access,
// qualified names, global names, calls and signatures, Qt signals and slots,
// connect class names and Objective-C messages.

#include "internalcppcompletionassistprocessor.h"

#include "cppassistproposalitem.h"
#include "cppassistproposalmodel.h"
#include "cppcompletionassistinterface.h"
#include "cppfunctionhintmodel.h"
#include "cppmodelmanager.h"

#include <cplusplus/ast.h>
#include <cplusplus/backwardsscanner.h>
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/document.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/icons.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/namevisitor.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>

#include <texteditor/convenience.h>

#include <utils/orbassert.h>

#include <QMetaObject>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

using namespace CPlusPlus;

namespace CppTools::Internal {

namespace {

// The misuse reports name the file and line that users of the code model know.
void reportMisuse(const char *condition, int line)
{
    Utils::writeAssertLocation(condition, "cpptools/cppcompletionassist", line);
}

// Turns a code model symbol into a proposal item by visiting its unqualified name: the visit
// method for that kind of name creates m_item, and the call operator hands it back. Selector and
// anonymous names create nothing, so the result is null for them and callers must test it.
class ConvertToCompletionItem : protected NameVisitor
{
public:
    ConvertToCompletionItem()
    {
        m_overview.printArgumentNames = true;
        m_overview.printReturnTypes = true;
    }

    CppAssistProposalItem *operator()(Symbol *symbol)
    {
        // An out-of-line definition such as "void A::f() {}" has a qualified name and is left out
        // here. A using-declaration such as "using A::f;" is also qualified but does introduce f
        // into its scope, so it passes and is listed under its unqualified name.
        if (!symbol || !symbol->name()
                || (symbol->name()->asQualifiedNameId() && !symbol->isUsingDeclaration())) {
            return nullptr;
        }
        // The state is saved and put back so that a nested call cannot disturb an outer one.
        // Clearing m_item matters as well: a visit that creates nothing must give null, not the
        // item of an earlier symbol.
        CppAssistProposalItem *previousItem = m_item;
        Symbol *previousSymbol = m_symbol;
        m_item = nullptr;
        m_symbol = symbol;
        accept(symbol->unqualifiedName());
        CppAssistProposalItem *item = m_item;
        if (item)
            item->setData(QVariant::fromValue(symbol));
        m_item = previousItem;
        m_symbol = previousSymbol;
        return item;
    }

protected:
    CppAssistProposalItem *newItem(const Name *name)
    {
        auto item = new CppAssistProposalItem;
        item->setText(m_overview.prettyName(name));
        return item;
    }

    // Writes to m_item and reads m_symbol, so a visit method has to create the item before it
    // calls this.
    void setTypeAsDetail(const Name *name)
    {
        // Details may be read as rich text: template arguments are not markup.
        m_item->setDetail(m_overview.prettyType(m_symbol->type(), name).toHtmlEscaped());
    }

    void visit(const SelectorNameId *) override {}

    void visit(const QualifiedNameId *name) override
    {
        m_item = newItem(name->name());
    }

    void visit(const ConversionNameId *name) override
    {
        m_item = newItem(name);
    }

    // Spelled as typed after the operator: "operator==", but "operator new".
    void visit(const OperatorNameId *name) override
    {
        m_item = newItem(name);
        // For "operator ==" the space is at 8 and the character at 9 is '=', so left(8) and mid(9)
        // join to "operator==". In "operator new" the character at 9 is a letter and the text
        // stays as it is. The size test keeps at() within the string.
        const QString text = m_item->text();
        const int space = text.indexOf(QLatin1Char(' '));
        if (space > 0 && space + 1 < text.size() && !text.at(space + 1).isLetter())
            m_item->setText(text.left(space) + text.mid(space + 1));
        setTypeAsDetail(name);
    }

    void visit(const DestructorNameId *name) override
    {
        m_item = newItem(name);
    }

    // The text is the bare identifier without template arguments, so a specialization named
    // vector<int> is offered as "vector". A template name without an identifier yields no item.
    void visit(const TemplateNameId *name) override
    {
        const Identifier *id = name->identifier();
        if (!id)
            return;
        m_item = new CppAssistProposalItem;
        m_item->setText(QString::fromUtf8(id->chars(), int(id->size())));
    }

    void visit(const Identifier *name) override
    {
        m_item = newItem(name);
        // Classes, namespaces and other scopes get no detail. A function is a scope too, but its
        // type is the signature the user wants to see, so it is let through together with
        // variables and typedefs.
        if (!m_symbol->isScope() || m_symbol->isFunction())
            setTypeAsDetail(name);
    }

    void visit(const AnonymousNameId *) override {}

private:
    CppAssistProposalItem *m_item = nullptr;
    Symbol *m_symbol = nullptr;
    Overview m_overview;
};

// Recognises the marker type that Qt adds to private signals purely by the name of the argument's
// type. A missing symbol or an invalid type counts as an ordinary argument.
bool isPrivateSignalArgument(const Symbol *symbol)
{
    if (!symbol)
        return false;
    const FullySpecifiedType type = symbol->type();
    if (!type.isValid())
        return false;
    const NamedType *named = type->asNamedType();
    if (!named)
        return false;
    // The length has to equal the number of characters in the literal, which is 14. The comparison
    // goes through match(), by content, because the identifiers in a parsed document are different
    // objects from this one.
    static const Identifier privateSignal("QPrivateSignal", 14);
    return named->name()->match(&privateSignal);
}

// Writes the text for SIGNAL() and SLOT() from the first count arguments; a smaller count gives
// the shorter form that leaves out trailing default arguments. The count must not exceed the
// function's argument count.
QString macroStyleSignature(const Function *function, const Overview &overview, int count)
{
    QString text = Overview().prettyName(function->name());
    text += QLatin1Char('(');
    for (int i = 0; i < count; ++i) {
        Symbol *argument = function->argumentAt(i);
        if (isPrivateSignalArgument(argument))
            continue;
        // The comma depends on the argument's index. With "changed(int, QPrivateSignal)" the
        // second argument has already been skipped above, so no comma is written for it and the
        // text becomes "changed(int)".
        if (i > 0)
            text += QLatin1Char(',');
        text += overview.prettyType(argument->type());
    }
    text += QLatin1Char(')');
    // Normalizing brings the text into the form Qt compares at connect time, so "changed(const
    // QString &)" becomes "changed(QString)". Two spellings of one signature thereby give equal
    // strings, which the duplicate check in completeSignalsOrSlots relies on.
    return QString::fromUtf8(QMetaObject::normalizedSignature(text.toUtf8().constData()));
}

QString pointerStyleName(const Function *function, const Overview &overview)
{
    return overview.prettyName(function->name());
}

// Finds the class behind a connect argument. An expression that names a class leads to that class;
// otherwise the type has to be a pointer to a named type, as with "Foo *sender". An object that is
// not a pointer, or an unnamed class, gives null.
ClassOrNamespace *bindingOfLookupItem(const LookupItem &item, const LookupContext &context)
{
    if (Symbol *declaration = item.declaration()) {
        if (Class *klass = declaration->asClass()) {
            if (klass->name())
                return context.lookupType(klass->name(), item.scope());
            return nullptr;
        }
    }
    // simplified() takes a reference off first, so a "Foo *&" is handled like a "Foo *". The same
    // is done for the type pointed to.
    const FullySpecifiedType type = item.type().simplified();
    if (PointerType *pointer = type->asPointerType()) {
        const FullySpecifiedType element = pointer->elementType().simplified();
        if (NamedType *named = element->asNamedType())
            return context.lookupType(named->name(), item.scope());
    }
    return nullptr;
}

// A binding can gather several kinds of symbols under one name, so the first one that is a class
// is picked. The result is null if there is none, for example when the binding stands for a
// namespace.
Class *classOfLookupItem(const LookupItem &item, const LookupContext &context)
{
    if (ClassOrNamespace *binding = bindingOfLookupItem(item, context)) {
        for (Symbol *symbol : binding->symbols()) {
            if (Class *klass = symbol->asClass())
                return klass;
        }
    }
    return nullptr;
}

const Name *minimalNameIn(Symbol *symbol, Scope *scope, const LookupContext &context)
{
    // The name is shortened as seen from the scope: a class A in namespace N becomes "A" inside N
    // and "N::A" outside. A scope without a binding is treated like the global namespace. The
    // Control of the context's bindings is passed along to hold the name that is built.
    ClassOrNamespace *target = context.lookupType(scope);
    if (!target)
        target = context.globalBinding();
    return LookupContext::shortestName(symbol, target, context.bindings()->control().data());
}

// The enclosing scope that is not a template's own.
Scope *enclosingNonTemplateScope(Symbol *symbol)
{
    Scope *scope = symbol->enclosingScope();
    // A function template's function sits inside a Template scope of its own. Stepping over it
    // makes "void f(int)" and "template <class T> void f(T)" in one class report the same scope,
    // so that functionsOf takes them as overloads of each other.
    if (scope && scope->isTemplate())
        return scope->enclosingScope();
    return scope;
}

Function *functionOf(const FullySpecifiedType &simplifiedType)
{
    if (Function *function = simplifiedType->asFunctionType())
        return function;
    if (Template *templ = simplifiedType->asTemplateType()) {
        // A declared (not defined) function template holds a Declaration
        // whose type is the function.
        if (Symbol *declaration = templ->declaration())
            return declaration->type()->asFunctionType();
    }
    return nullptr;
}

// Matches only when the type is the class itself or a class template. An object of class Foo has a
// NamedType and gives null, which is how completeCall tells "Foo(" from a call on a variable.
Class *classOf(const FullySpecifiedType &simplifiedType)
{
    if (Class *klass = simplifiedType->asClassType())
        return klass;
    if (Template *templ = simplifiedType->asTemplateType()) {
        if (Symbol *declaration = templ->declaration())
            return declaration->asClass();
    }
    return nullptr;
}

// Accepts the plain form "~Foo" as well as the qualified "Foo::~Foo", where the destructor name is
// the last part. A null name is allowed.
bool isDestructorName(NameAST *name)
{
    if (!name)
        return false;
    if (name->asDestructorName())
        return true;
    if (QualifiedNameAST *qualified = name->asQualifiedName())
        return qualified->unqualified_name && qualified->unqualified_name->asDestructorName();
    return false;
}

// Walks the bindings reached from start through their usings breadth first,
// each once, so base-class cycles end; visits the scopes that scopeOf picks
// from each binding's symbols, then its unscoped enums, each once per binding.
template <typename ScopeOf, typename Visit>
void forEachBindingScope(ClassOrNamespace *start, ScopeOf scopeOf, Visit visit)
{
    QSet<ClassOrNamespace *> visited;
    QList<ClassOrNamespace *> queue{start};
    while (!queue.isEmpty()) {
        ClassOrNamespace *binding = queue.takeFirst();
        // Null entries are dropped along with bindings already walked, so a null start simply
        // visits nothing.
        if (!binding || visited.contains(binding))
            continue;
        visited.insert(binding);
        queue += binding->usings();

        QList<Scope *> scopes;
        for (Symbol *symbol : binding->symbols()) {
            if (Scope *scope = scopeOf(symbol))
                scopes.append(scope);
        }
        for (Enum *e : binding->enums())
            scopes.append(e);
        // An enum can come both from scopeOf, when that accepts any scope, and from enums().
        // Without this set its enumerators would be visited twice.
        QSet<Scope *> seen;
        for (Scope *scope : qAsConst(scopes)) {
            if (!seen.contains(scope)) {
                seen.insert(scope);
                visit(scope);
            }
        }
    }
}

bool isDestructor(const Symbol *member)
{
    return member->name() && member->name()->asDestructorNameId();
}

bool isAssignment(const Symbol *member)
{
    const OperatorNameId *op = member->name() ? member->name()->asOperatorNameId() : nullptr;
    return op && op->kind() == OperatorNameId::EqualOp;
}

QList<Class *> classesOf(ClassOrNamespace *binding)
{
    QList<Class *> classes;
    for (Symbol *symbol : binding->symbols()) {
        if (Class *klass = symbol->asClass())
            classes.append(klass);
    }
    return classes;
}

template <typename Predicate>
Symbol *firstMember(const QList<Class *> &classes, Predicate predicate)
{
    for (Class *klass : classes) {
        for (int i = 0, count = klass->memberCount(); i < count; ++i) {
            if (predicate(klass->memberAt(i)))
                return klass->memberAt(i);
        }
    }
    return nullptr;
}

// A data member that cannot be assigned, or a move constructor: either
// leaves the copy assignment the compiler would declare deleted.
bool forbidsImplicitAssignment(Class *klass, Symbol *member)
{
    const FullySpecifiedType type = member->type();
    Function *function = type->asFunctionType();
    if (!function) {
        // Static members and typedefs are not part of an object's state, so "static const int n"
        // does not count while "const int n" and "int &r" do. Constness is that of the member
        // itself: "int *const p" blocks assignment, "const int *p" does not.
        const bool data = member->isDeclaration() && !member->isStatic() && !member->isTypedef();
        return data && (type.isConst() || type->asReferenceType());
    }
    const Identifier *classId = klass->name() ? klass->name()->identifier() : nullptr;
    const Identifier *id = function->name() ? function->name()->identifier() : nullptr;
    // A constructor is recognised by having the class's own identifier. Functions without
    // arguments are ruled out before argument 0 is read below.
    if (!classId || !id || !id->match(classId) || function->argumentCount() < 1)
        return false;
    // The type is deliberately not simplified, as that would strip the very reference being
    // tested. "Foo(Foo &&)" passes, "Foo(const Foo &)" fails the rvalue test, and "Foo(Bar &&)"
    // fails when the argument's identifier is compared with the class's.
    const ReferenceType *reference = function->argumentAt(0)->type()->asReferenceType();
    if (!reference || !reference->isRvalueReference())
        return false;
    const NamedType *named = reference->elementType()->asNamedType();
    const Identifier *argumentId = named && named->name() ? named->name()->identifier() : nullptr;
    return argumentId && argumentId->match(classId);
}

// Whether the copy assignment the compiler would declare for the class is
// deleted: by a member, or by a base whose own is private, the way
// Q_DISABLE_COPY declares it, or is deleted in turn. The model does not
// record "= delete" itself.
bool implicitAssignmentDeleted(ClassOrNamespace *binding, QSet<ClassOrNamespace *> *seen)
{
    // The shared set ends the recursion on cyclic bases. Answering false for a binding met before
    // loses nothing: had it been found deleted, that true would already have gone up through the
    // callers.
    if (!binding || seen->contains(binding))
        return false;
    seen->insert(binding);
    for (Class *klass : classesOf(binding)) {
        for (int i = 0, count = klass->memberCount(); i < count; ++i) {
            if (forbidsImplicitAssignment(klass, klass->memberAt(i)))
                return true;
        }
    }
    for (ClassOrNamespace *base : binding->usings()) {
        // A base that declares an assignment is judged by that declaration alone, and its own
        // bases are not looked at. The recursion is for a base that declares none, whose implicit
        // assignment depends in turn on its members and bases.
        if (Symbol *assignment = firstMember(classesOf(base), isAssignment)) {
            if (assignment->isPrivate())
                return true;
        } else if (implicitAssignmentDeleted(base, seen)) {
            return true;
        }
    }
    return false;
}

// What the compiler declares for a class that does not declare it, and lists
// after "X::": the destructor of the class and of each base, and the class's
// copy assignment unless that would be deleted.
QStringList implicitMemberNames(ClassOrNamespace *binding)
{
    QStringList names;
    // The walk begins at the class itself, so its destructor comes before those of its bases. With
    // "struct A { const int n; }; struct B : A {};" the result for B is "~B", "~A" and no
    // "operator=", because the const member in A makes B's assignment deleted as well.
    forEachBindingScope(binding, [](Symbol *symbol) { return symbol->asClass(); },
                        [&names](Scope *scope) {
        Class *klass = scope->asClass();
        const Identifier *id = klass && klass->name() && !klass->name()->asAnonymousNameId()
                ? klass->name()->identifier() : nullptr;
        // A declared destructor is already listed as a normal member by addClassBindingItems, so
        // adding it here would show it twice. Anonymous classes have no destructor name to offer.
        if (!id || firstMember({klass}, isDestructor))
            return;
        const QString name = QLatin1Char('~') + QString::fromUtf8(id->chars(), int(id->size()));
        if (!names.contains(name))
            names.append(name);
    });
    // Assignment is offered for the class itself only; the bases merely decide whether it would be
    // deleted. The first test also keeps "operator=" away from bindings that hold no class.
    const QList<Class *> own = classesOf(binding);
    QSet<ClassOrNamespace *> seen;
    if (!own.isEmpty() && !firstMember(own, isAssignment)
        && !implicitAssignmentDeleted(binding, &seen)) {
        names.append(QStringLiteral("operator="));
    }
    return names;
}

// The constructors of the first named class among the results.
QVector<Function *> constructorsOf(const QList<LookupItem> &results)
{
    QVector<Function *> functions;
    for (const LookupItem &result : results) {
        Class *klass = classOf(result.type().simplified());
        if (!klass || !klass->name())
            continue;
        for (int i = 0, count = klass->memberCount(); i < count; ++i) {
            Symbol *member = klass->memberAt(i);
            // A qualified name belongs to something declared elsewhere, so it cannot be a
            // constructor of this class.
            if (!member->name() || member->name()->asQualifiedNameId())
                continue;
            Function *function = member->type()->asFunctionType();
            if (function && member->name()->match(klass->name()))
                functions.append(function);
        }
        // The search ends at the first named class even if it declares no constructor. The list is
        // then empty and completeCall goes on to the other kinds of candidates.
        break;
    }
    return functions;
}

// The overloads of the first function's scope; a redeclaration counts once.
QVector<Function *> functionsOf(const QList<LookupItem> &results)
{
    QVector<Function *> functions;
    for (const LookupItem &result : results) {
        Function *function = functionOf(result.type().simplified());
        if (!function || !function->name())
            continue;
        // The first function found fixes the scope. Functions of the same name in another scope,
        // such as a base class, are hidden by it in C++ and are not overloads of it.
        if (!functions.isEmpty()
                && enclosingNonTemplateScope(function)
                    != enclosingNonTemplateScope(functions.first())) {
            continue;
        }
        const bool seen = std::any_of(functions.cbegin(), functions.cend(),
                                      [function](Function *collected) {
            return function->match(collected);
        });
        if (!seen)
            functions.append(function);
    }
    return functions;
}

// The call operators of the objects among the results.
QVector<Function *> callOperatorsOf(const QList<LookupItem> &results,
                                    const LookupContext &context)
{
    QVector<Function *> functions;
    const Name *callOperator = context.bindings()->control()->operatorNameId(
                OperatorNameId::FunctionCallOp);
    for (const LookupItem &result : results) {
        // Covers calls on objects: for "Less less;" the expression "less" has the named type Less,
        // and its "operator()" overloads become the candidates. The type name is looked up from
        // the scope of the result, since it may not be visible from elsewhere.
        NamedType *named = result.type().simplified()->asNamedType();
        if (!named)
            continue;
        ClassOrNamespace *binding = context.lookupType(named->name(), result.scope());
        if (!binding)
            continue;
        for (const LookupItem &found : binding->find(callOperator)) {
            Symbol *declaration = found.declaration();
            if (!declaration)
                continue;
            if (Function *function = declaration->type().simplified()->asFunctionType())
                functions.append(function);
        }
    }
    return functions;
}

// Depth first through the usings, each binding once.
QList<Class *> classesReachedFrom(ClassOrNamespace *start)
{
    QList<Class *> classes;
    QSet<ClassOrNamespace *> processed;
    // The start binding is taken first, so its own classes lead the list. completeSignalsOrSlots
    // keeps the first item with a given text, which lets a member redeclared in the start class
    // win over the inherited one.
    QList<ClassOrNamespace *> todo{start};
    while (!todo.isEmpty()) {
        ClassOrNamespace *binding = todo.takeLast();
        if (!binding || processed.contains(binding))
            continue;
        processed.insert(binding);
        for (Symbol *symbol : binding->symbols()) {
            if (Class *klass = symbol->asClass())
                classes.append(klass);
        }
        todo += binding->usings();
    }
    return classes;
}

// Block members, arguments and template parameters from the scope outwards,
// up to the nearest template.
QList<Symbol *> localsAround(Scope *innermost)
{
    QList<Symbol *> locals;
    // Classes and namespaces on the way out add nothing here; completeGlobal lists their members
    // through the bindings. Inner symbols come before outer ones, and a null scope gives an empty
    // list.
    for (Scope *scope = innermost; scope; scope = scope->enclosingScope()) {
        if (Block *block = scope->asBlock()) {
            for (int i = 0, count = block->memberCount(); i < count; ++i)
                locals.append(block->memberAt(i));
        } else if (Function *function = scope->asFunction()) {
            for (int i = 0, count = function->argumentCount(); i < count; ++i)
                locals.append(function->argumentAt(i));
        } else if (Template *templ = scope->asTemplate()) {
            for (int i = 0, count = templ->templateParameterCount(); i < count; ++i)
                locals.append(templ->templateParameterAt(i));
            break;
        }
    }
    return locals;
}

// The three values steer completeCall: a destructor ends it with nothing to offer, a function
// leads to signature items, and no declaration leads to the function hint.
enum class LineKind { NoDeclaration, Destructor, Function };

// What one line of text, parsed alone as a declaration, declares.
LineKind kindOfDeclaration(const QString &text)
{
    // The text is parsed in a throwaway document, so the code model's own documents stay
    // untouched. As an example, "void Foo::bar();" is a Function, "Foo::~Foo();" is a Destructor,
    // and "int x = f();" is neither because its declarator x is not followed by a parameter list.
    const Document::Ptr document = Document::create(QLatin1String("<completion>"));
    document->setUtf8Source(text.toUtf8());
    if (!document->parse(Document::ParseDeclaration))
        return LineKind::NoDeclaration;
    document->check();

    AST *ast = document->translationUnit()->ast();
    SimpleDeclarationAST *declaration = ast ? ast->asSimpleDeclaration() : nullptr;
    if (!declaration || !declaration->declarator_list || !declaration->declarator_list->value)
        return LineKind::NoDeclaration;
    DeclaratorAST *declarator = declaration->declarator_list->value;
    if (!declarator->postfix_declarator_list || !declarator->postfix_declarator_list->value
            || !declarator->postfix_declarator_list->value->asFunctionDeclarator()) {
        return LineKind::NoDeclaration;
    }
    if (declarator->core_declarator) {
        if (DeclaratorIdAST *id = declarator->core_declarator->asDeclaratorId()) {
            if (isDestructorName(id->name))
                return LineKind::Destructor;
        }
    }
    return LineKind::Function;
}

// What the line before a call's '(' declares, tested on that line alone; for a
// function, the signatures of the candidates written from the scope there.
LineKind declaredOnLine(const CppCompletionAssistInterface &request, const LookupContext &context,
                        const QVector<Function *> &functions, int endOfExpression,
                        QList<QPair<QString, Function *>> *signatures)
{
    const Document::Ptr thisDocument = context.thisDocument();
    if (!thisDocument)
        return LineKind::NoDeclaration;
    int line = 0;
    int column = 0;
    TextEditor::Convenience::convertPosition(request.textDocument(), request.position(), &line,
                                             &column);
    Scope *scope = thisDocument->scopeAt(line, column);
    // A member function can only be declared or defined at class or namespace level. Inside a
    // function body the scope is a block or a function, so "foo(" there is treated as a call
    // without looking at the text.
    if (!scope || !(scope->isClass() || scope->isNamespace()))
        return LineKind::NoDeclaration;

    QTextCursor cursor(request.textDocument());
    cursor.setPosition(endOfExpression);
    BackwardsScanner scanner(cursor, request.languageFeatures(), 10, QString(), true);
    const int startToken = scanner.startToken();
    const int lineStart = scanner.startOfLine(startToken);
    // The return value is not needed. Looking back this far makes the scanner read the tokens down
    // to the start of the line, which mid() in the next statement depends on.
    scanner.LA(startToken - lineStart);
    // The expression ends before the '(' the user typed, so closing it off gives a complete
    // declaration to parse: "void Foo::bar" becomes "void Foo::bar();".
    const QString text = scanner.mid(lineStart).trimmed() + QLatin1String("();");

    const LineKind kind = kindOfDeclaration(text);
    if (kind != LineKind::Function)
        return kind;

    // The environment makes rewriteType spell type names as briefly as the scope at the cursor
    // allows. It is given the address of minimalNames, so that object has to outlive the rewriting
    // in the loop below.
    SubstitutionContext env;
    env.setContext(context);
    env.switchScope(scope);
    ClassOrNamespace *target = context.lookupType(scope);
    if (!target)
        target = context.globalBinding();
    UseMinimalNames minimalNames(target);
    env.enter(&minimalNames);
    Control *control = context.bindings()->control().data();

    for (Function *function : functions) {
        Overview overview;
        overview.printArgumentNames = true;
        // C++ does not allow a definition to repeat a default argument given in the class, so
        // defaults are left out of the inserted text. Argument names stay, as the body will need
        // them.
        overview.printDefaultArguments = false;
        const FullySpecifiedType type = rewriteType(function->type(), &env, control);
        // The type is printed without the function's name, as in "(int a) const". The opening
        // parenthesis is already in the editor, so it is cut off and "int a) const" remains.
        const QString signature = overview.prettyType(type).mid(1);
        // A function without arguments or qualifiers leaves just ")", which is not worth an item.
        // One that is const leaves ") const" and is kept.
        if (signature == QLatin1String(")"))
            continue;
        signatures->append({signature, function});
    }
    return LineKind::Function;
}

} // namespace

void InternalCppCompletionAssistProcessor::addSymbolItem(Symbol *symbol, int order)
{
    if (CppAssistProposalItem *item = ConvertToCompletionItem()(symbol)) {
        item->setIcon(m_icons.iconForSymbol(symbol));
        item->setOrder(order);
        m_completions.append(item);
    }
}

void InternalCppCompletionAssistProcessor::addScopeMemberItems(Scope *scope)
{
    // Members of an anonymous class belong to the enclosing scope unless a variable is declared
    // with it. In "struct { int a; };" the class stays in the set and a is listed; in "struct {
    // int a; } s;" the declaration of s takes it out again, as a is then reached through s.
    QSet<Class *> anonymousClasses;
    for (int i = 0, count = scope->memberCount(); i < count; ++i) {
        Symbol *member = scope->memberAt(i);
        // Friends are not members of the class, and the Qt property and enum entries stand for
        // macro lines rather than for something that can be named in an access.
        if (member->isFriend() || member->isQtPropertyDeclaration() || member->isQtEnum())
            continue;
        if (Class *klass = member->asClass()) {
            if (klass->name() && klass->name()->asAnonymousNameId()) {
                anonymousClasses.insert(klass);
                continue;
            }
        } else if (member->isDeclaration()) {
            if (Class *klass = member->type()->asClassType()) {
                if (klass->name() && klass->name()->asAnonymousNameId())
                    anonymousClasses.remove(klass);
            }
        }
        addSymbolItem(member, member->isPublic() ? 1 : 0);
    }
    // This has to wait until the members have all been seen, because the declaration that removes
    // a class from the set comes after the class. The recursion also resolves anonymous classes
    // nested in one another.
    for (Class *klass : qAsConst(anonymousClasses))
        addScopeMemberItems(klass);
}

void InternalCppCompletionAssistProcessor::addClassBindingItems(ClassOrNamespace *binding)
{
    // Blocks are accepted besides classes because completeGlobal passes the binding of a block in
    // order to reach the members of local anonymous classes.
    forEachBindingScope(binding, [](Symbol *symbol) -> Scope * {
        if (Class *klass = symbol->asClass())
            return klass;
        return symbol->asBlock();
    }, [this](Scope *scope) {
        // The scope's own name is offered too, since a class name is visible inside its class, but
        // with the order -1 that sets it apart from the members. A scope without a name adds no
        // item for itself.
        addSymbolItem(scope, -1);
        addScopeMemberItems(scope);
    });
}

void InternalCppCompletionAssistProcessor::addNamespaceBindingItems(ClassOrNamespace *binding)
{
    // Unlike the class variant, this takes scopes of any kind and lists their members as they are,
    // without filtering them or ranking them by access.
    forEachBindingScope(binding, [](Symbol *symbol) { return symbol->asScope(); },
                        [this](Scope *scope) {
        for (int i = 0, count = scope->memberCount(); i < count; ++i)
            addSymbolItem(scope->memberAt(i), 0);
    });
}

bool InternalCppCompletionAssistProcessor::completeMemberAccess(const QList<LookupItem> &results)
{
    if (results.isEmpty())
        return false;
    const LookupContext &context = m_model->typeOfExpression()->context();
    ResolveExpression resolve(context);
    bool dotToArrow = false;
    // Resolves the object left of the operator to the class whose members apply. If '.' was typed
    // on a pointer, dotToArrow reports that it should become "->". For Objective-C that is
    // switched off by the null pointer, because a dot on an object pointer is valid property
    // syntax there.
    ClassOrNamespace *binding = resolve.baseExpression(
                results, int(m_model->completionOperator()),
                m_request->languageFeatures().objectiveC ? nullptr : &dotToArrow);
    if (dotToArrow)
        m_model->setDotToArrow(true);
    if (!binding)
        return false;
    addClassBindingItems(binding);
    return !m_completions.isEmpty();
}

bool InternalCppCompletionAssistProcessor::completeQualifiedScope(const QList<LookupItem> &results)
{
    if (results.isEmpty())
        return false;
    const LookupContext &context = m_model->typeOfExpression()->context();
    // The implicit names go in after the declared members and get the order of public ones, 1, so
    // that they rank alongside them.
    const auto addClassItems = [this](ClassOrNamespace *binding) {
        addClassBindingItems(binding);
        for (const QString &name : implicitMemberNames(binding))
            addItem(name, m_icons.iconForType(Icons::FuncPublic), 1);
    };
    // The results are tried in turn, and the first that leads to a binding ends the loop. One
    // whose lookup fails does not stop the search.
    for (const LookupItem &result : results) {
        const FullySpecifiedType type = result.type();
        Scope *scope = result.scope();

        if (NamedType *named = type->asNamedType()) {
            if (ClassOrNamespace *binding = context.lookupType(named->name(), scope)) {
                addClassItems(binding);
                break;
            }
        } else if (Class *klass = type->asClassType()) {
            ClassOrNamespace *binding = context.lookupType(klass);
            if (!binding) {
                Scope *enclosing = klass->enclosingScope();
                // A class local to a function may not be found by the direct lookup. It is then
                // looked up by name from the block that declares it.
                if (enclosing && enclosing->isBlock())
                    binding = context.lookupType(klass->name(), enclosing);
            }
            if (binding) {
                addClassItems(binding);
                break;
            }
        } else if (Namespace *ns = type->asNamespaceType()) {
            if (ClassOrNamespace *binding = context.lookupType(ns)) {
                addNamespaceBindingItems(binding);
                break;
            }
        } else if (Template *templ = type->asTemplateType()) {
            if (!result.binding())
                continue;
            if (ClassOrNamespace *binding = result.binding()->lookupType(templ->name())) {
                addClassItems(binding);
                break;
            }
        } else if (Enum *e = type->asEnumType()) {
            ClassOrNamespace *binding = nullptr;
            Scope *enclosing = e->enclosingScope();
            // For an enum declared in a block, the binding belonging to that block is tried first.
            // The plain lookup below serves enums at class or namespace level, and local ones for
            // which the block has no binding.
            if (enclosing && enclosing->isBlock()) {
                if (ClassOrNamespace *enumBinding = context.lookupType(e))
                    binding = enumBinding->blockBinding(enclosing->asBlock());
            }
            if (!binding)
                binding = context.lookupType(e);
            if (binding) {
                addNamespaceBindingItems(binding);
                break;
            }
        }
    }
    return !m_completions.isEmpty();
}

bool InternalCppCompletionAssistProcessor::completeGlobal(Scope *currentScope)
{
    const LookupContext &context = m_model->typeOfExpression()->context();

    // A leading "::" names the global namespace explicitly, so locals, keywords, macros and
    // snippets would be wrong here and are left out by returning early.
    if (m_model->completionOperator() == T_COLON_COLON) {
        addNamespaceBindingItems(context.globalBinding());
        return !m_completions.isEmpty();
    }

    ClassOrNamespace *currentBinding = nullptr;
    QList<ClassOrNamespace *> usingBindings;
    // Goes outwards through the nested blocks and stops at the first function, class or namespace,
    // whose binding starts the second walk further down. Blocks need this separate treatment
    // because their enums, using directives and anonymous classes are reached through block
    // bindings.
    for (Scope *scope = currentScope; scope; scope = scope->enclosingScope()) {
        if (Block *block = scope->asBlock()) {
            ClassOrNamespace *binding = context.lookupType(block);
            if (!binding)
                continue;
            for (int i = 0, count = block->memberCount(); i < count; ++i) {
                Symbol *member = block->memberAt(i);
                if (member->isEnum()) {
                    if (ClassOrNamespace *local = binding->blockBinding(block))
                        addNamespaceBindingItems(local);
                }
                // Nameless members are skipped here, which is what allows the code below to use
                // name() without a test.
                if (!member->name())
                    continue;
                // The namespace is resolved from the block that holds the directive but only
                // remembered; its members are added after those of the enclosing scopes.
                if (UsingNamespaceDirective *u = member->asUsingNamespaceDirective()) {
                    if (ClassOrNamespace *used = binding->lookupType(u->name()))
                        usingBindings.append(used);
                } else if (Class *klass = member->asClass()) {
                    if (klass->name()->asAnonymousNameId()) {
                        if (ClassOrNamespace *local = binding->blockBinding(block))
                            addClassBindingItems(local);
                    }
                }
            }
        } else if (scope->isFunction() || scope->isClass() || scope->isNamespace()) {
            currentBinding = context.lookupType(scope);
            break;
        }
    }

    // Locals get 2, the highest order given in this file, which puts them ahead of the public
    // class members with 1 and the namespace members with 0.
    for (Symbol *local : localsAround(currentScope))
        addSymbolItem(local, 2);

    // Follows the parents outwards, for example from a class to its namespace and on to the global
    // one. If no binding was found for the enclosing scope the loop does not run, and the locals,
    // keywords, macros and snippets are still offered.
    for (; currentBinding; currentBinding = currentBinding->parent()) {
        usingBindings += currentBinding->usings();
        const QList<Symbol *> symbols = currentBinding->symbols();
        if (!symbols.isEmpty()) {
            // The first symbol decides how the whole binding is listed: for a class the items are
            // ranked by access and anonymous classes are opened up, for anything else the members
            // are added flat.
            if (symbols.first()->isClass())
                addClassBindingItems(currentBinding);
            else
                addNamespaceBindingItems(currentBinding);
        }
    }

    for (ClassOrNamespace *binding : qAsConst(usingBindings))
        addNamespaceBindingItems(binding);

    addKeywordItems();
    addMacroItems(CppModelManager::configurationFileName(), context.snapshot());
    addMacroItems(context.thisDocument()->fileName(), context.snapshot());
    addSnippetItems();
    return !m_completions.isEmpty();
}

bool InternalCppCompletionAssistProcessor::completeCall(const QList<LookupItem> &results,
                                                        int endOfExpression, bool hintOnly)
{
    const LookupContext &context = m_model->typeOfExpression()->context();
    // The three sources are tried in order and a later one is used only if the earlier gave
    // nothing: "Foo(" with a class Foo lists constructors, "foo(" with a function lists its
    // overloads, and "foo(" with an object lists its call operators.
    QVector<Function *> functions = constructorsOf(results);
    if (functions.isEmpty())
        functions = functionsOf(results);
    if (functions.isEmpty())
        functions = callOperatorsOf(results, context);

    // With hintOnly set, the line is never examined as a declaration and the result can only be a
    // function hint.
    if (!functions.isEmpty() && !hintOnly) {
        QList<QPair<QString, Function *>> signatures;
        switch (declaredOnLine(*m_request, context, functions, endOfExpression, &signatures)) {
        case LineKind::Destructor:
            return false;
        case LineKind::Function:
            for (const QPair<QString, Function *> &signature : qAsConst(signatures)) {
                addItem(signature.first, QIcon(), 0,
                        QVariant::fromValue(CompleteFunctionDeclaration(signature.second)));
            }
            // True is returned even if the signature list came out empty, as it does for a lone
            // function without arguments. The line is a declaration, so a call hint must not
            // follow.
            return true;
        case LineKind::NoDeclaration:
            break;
        }
    }

    if (functions.isEmpty())
        return false;
    // The result goes into m_hintProposal and not into m_completions, so here true does not mean
    // that there are completion items.
    m_hintProposal = createFunctionHintProposal(functions);
    return true;
}

bool InternalCppCompletionAssistProcessor::completeSignalsOrSlots(const QList<LookupItem> &results,
                                                                  SignalSlotMode mode)
{
    if (results.isEmpty())
        return false;
    const LookupContext &context = m_model->typeOfExpression()->context();

    Overview overview;
    overview.printArgumentNames = false;
    overview.printReturnTypes = false;
    overview.printFunctionSignatures = true;

    // Both signal modes accept signals alone, and MacroSlots accepts slots alone. PointerSlots has
    // no filter, because a connect by member pointer can use any member function as its target.
    const bool wantSignals = mode == MacroSignals || mode == PointerSignals;
    const bool memberPointerStyle = mode == PointerSignals || mode == PointerSlots;

    QSet<QString> offered;
    for (const LookupItem &result : results) {
        ClassOrNamespace *binding = bindingOfLookupItem(result, context);
        if (!binding)
            continue;

        const QList<Class *> classes = classesReachedFrom(binding);
        for (Class *klass : classes) {
            for (int i = 0, count = klass->memberCount(); i < count; ++i) {
                Symbol *member = klass->memberAt(i);
                Function *function = member->type()->asFunctionType();
                if (!function || member->isGenerated())
                    continue;
                if (wantSignals && !function->isSignal())
                    continue;
                if (mode == MacroSlots && !function->isSlot())
                    continue;

                int argumentCount = function->argumentCount();
                // Each turn offers one form and then drops a trailing argument that has a default.
                // "done(int a, bool b = false)" gives "done(int,bool)" and then "done(int)", where
                // a has no default and the loop ends. In pointer style the text is the bare name,
                // so further turns and overloads find it already offered.
                for (;;) {
                    const QString text = memberPointerStyle
                            ? pointerStyleName(function, overview)
                            : macroStyleSignature(function, overview, argumentCount);
                    if (!offered.contains(text)) {
                        CppAssistProposalItem *item = ConvertToCompletionItem()(function);
                        if (!item)
                            break;
                        offered.insert(text);
                        item->setText(text);
                        item->setIcon(m_icons.iconForSymbol(function));
                        // In pointer style the list also holds ordinary member functions, so
                        // declared slots get an order of their own to stand out from them.
                        if (memberPointerStyle && function->isSlot())
                            item->setOrder(1);
                        m_completions.append(item);
                    }
                    if (argumentCount > 0) {
                        Argument *last = function->argumentAt(argumentCount - 1)->asArgument();
                        if (last && last->hasInitializer()) {
                            --argumentCount;
                            continue;
                        }
                    }
                    break;
                }
            }
        }
    }
    return !m_completions.isEmpty();
}

bool InternalCppCompletionAssistProcessor::completeConnectClassName(
        const QList<LookupItem> &results, Scope *scope)
{
    if (!scope) {
        reportMisuse("cursorScope", 1905);
        return false;
    }
    if (results.isEmpty())
        return false;
    const LookupContext &context = m_model->typeOfExpression()->context();
    // Offers at most one name: that of the first result whose class can be found and named from
    // the cursor's scope. Later results are consulted only when an earlier one fails.
    for (const LookupItem &result : results) {
        Class *klass = classOfLookupItem(result, context);
        if (!klass)
            continue;
        const Name *name = minimalNameIn(klass, scope, context);
        if (!name) {
            reportMisuse("name", 1919);
            continue;
        }
        addItem(Overview().prettyName(name), m_icons.iconForType(Icons::Class), 0);
        break;
    }
    return !m_completions.isEmpty();
}

bool InternalCppCompletionAssistProcessor::completeObjCMessage()
{
    int position = m_request->position();
    // Only the local position moves on, to find the ']' that closes the message around the cursor.
    // The text taken and the place of the proposal still go by the request's own position.
    while (m_request->characterAt(position).isSpace())
        ++position;
    if (m_request->characterAt(position) != QLatin1Char(']'))
        return false;

    QTextCursor cursor(m_request->textDocument());
    cursor.setPosition(position);
    // A message whose arguments take many lines is one expression.
    const BackwardsScanner scanner
            = ExpressionUnderCursor::scanner(cursor, m_request->languageFeatures());
    const int startToken = scanner.startToken();
    // The token just before startToken is the last one the scanner read. It has to be the closing
    // bracket for the search for its partner to make sense.
    if (scanner[startToken - 1].kind != T_RBRACKET)
        return false;
    const int openBracket = scanner.startOfMatchingBrace(startToken);
    // An unchanged index means that no matching '[' was found.
    if (openBracket == startToken)
        return false;

    // Token offsets count from where the scanner's text begins, so its start position is added to
    // get a position in the document: offset 12 in a text starting at 300 is position 312. The
    // expression ends at the cursor and therefore lacks the ']'.
    const int start = int(scanner[openBracket].utf16Start) + scanner.startPosition();
    const QString expression = m_request->textAt(start, m_request->position() - start);

    // This has to come before typeOfExpression() is used below, since it prepares that object for
    // the file and supplies the document in which the cursor's scope is found.
    const Document::Ptr document = prepareTyper(m_request->fileName());
    if (!document)
        return false;

    int line = 0;
    int column = 0;
    TextEditor::Convenience::convertPosition(m_request->textDocument(), m_request->position(), &line,
                                             &column);
    Scope *scope = document->scopeAt(line, column);
    if (!scope)
        return false;

    const QList<LookupItem> results = (*m_model->typeOfExpression())(expression.toUtf8(), scope);
    const LookupContext &context = m_model->typeOfExpression()->context();
    for (const LookupItem &result : results) {
        const FullySpecifiedType type = result.type().simplified();
        // A pointer to a named type is an object, so its instance methods are listed. A type that
        // is an Objective-C class means the message goes to the class itself, so its class methods
        // are listed.
        if (PointerType *pointer = type->asPointerType()) {
            const FullySpecifiedType element = pointer->elementType().simplified();
            if (NamedType *named = element->asNamedType())
                addObjCSelectorItems(context.lookupType(named->name(), result.scope()), false);
        } else if (ObjCClass *klass = type->asObjCClassType()) {
            addObjCSelectorItems(context.lookupType(klass->name(), result.scope()), true);
        }
    }
    if (m_completions.isEmpty())
        return false;
    // Set only once there are items, so a failed attempt leaves the position as it was for
    // whatever is tried next.
    m_positionForProposal = m_request->position();
    return true;
}

void InternalCppCompletionAssistProcessor::addObjCSelectorItems(ClassOrNamespace *binding,
                                                                bool classMethods)
{
    // The callers pass the result of a type lookup straight on, so null is an expected input and
    // adds nothing.
    if (!binding)
        return;
    Overview overview;
    for (Symbol *symbol : binding->symbols()) {
        ObjCClass *klass = symbol->asObjCClass();
        if (!klass)
            continue;
        for (int i = 0, count = klass->memberCount(); i < count; ++i) {
            Symbol *member = klass->memberAt(i);
            ObjCMethod *method = member->type()->asObjCMethodType();
            // Class methods count as static in the code model, so this comparison keeps the
            // methods of the wanted kind and drops the others.
            if (!method || method->isStatic() != classMethods)
                continue;
            const SelectorNameId *selector = method->name() ? method->name()->asSelectorNameId()
                                                            : nullptr;
            if (!selector)
                continue;
            QString text;
            if (!selector->hasArguments()) {
                if (selector->nameCount() > 0)
                    text = overview.prettyName(selector->nameAt(0));
            } else {
                // Builds a snippet with one "$...$" field for each selector part. A method
                // declared as "- (void)move:(int)x by:(int)y" gives "move:$(int)x$ by:$(int)y$".
                // If a part has no matching argument, its field is written as "$()$".
                for (int part = 0; part < selector->nameCount(); ++part) {
                    if (part > 0)
                        text += QLatin1Char(' ');
                    text += overview.prettyName(selector->nameAt(part));
                    text += QLatin1Char(':');
                    Symbol *argument = part < method->argumentCount() ? method->argumentAt(part)
                                                                      : nullptr;
                    text += QLatin1String("$(");
                    if (argument)
                        text += overview.prettyType(argument->type());
                    text += QLatin1Char(')');
                    if (argument)
                        text += overview.prettyName(argument->name());
                    text += QLatin1Char('$');
                }
            }
            // The text stays empty for a selector without any name, which is dropped here.
            // Otherwise it serves both as the item's label and as the data attached to it.
            if (!text.isEmpty())
                addItem(text, QIcon(), 0, text);
        }
    }
}

} // namespace CppTools::Internal
