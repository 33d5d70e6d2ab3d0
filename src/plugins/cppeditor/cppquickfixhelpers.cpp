/*
 * Answers two kinds of question for the quick fixes: what a stub must return or initialize so that
 * it compiles, and whether a piece of the edited file can be changed as it is written although
 * macros are about. StubReturn works on the code model: statement() and memberInitializer() bring
 * a type down to a Resolved, then ask its class about constructors, bases and members, recursing
 * up to maxDepth. A type that cannot be resolved counts as one for which no value is known.
 * setPlace() has to come before these questions where it matters that a class is defined further
 * down in the same file. The functions after it compare tokens, macro uses and the text of the
 * file, and small helpers for names, literals and applying changes complete the set.
 */
#include "cppquickfixhelpers.h"

#include "cppquickfixassistant.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/document.h>
#include <cplusplus/fullyspecifiedtype.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/macro.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/preprocessortoken.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/types.h>

#include <QCoreApplication>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QVector>

#include <algorithm>

namespace CppEditor::Internal {

// What is left of a type once names and typedefs are followed. klass is set for Class, element and
// scope for Array. Unknown covers a name not found and a class not yet whole at the place, as well
// as void, references and functions, so a test has to treat it as a no.
struct StubReturn::Resolved
{
    enum Kind { Unknown, Scalar, Pointer, TemplateParameter, Array, Class };
    Kind kind = Unknown;
    CPlusPlus::Class *klass = nullptr;
    CPlusPlus::FullySpecifiedType element; // of an array
    CPlusPlus::Scope *scope = nullptr;      // where the element's names resolve
};

namespace {

// Bounds the walk through typedefs, array elements, bases and members, which might not end in code
// that is just being typed, say a class that has itself as a member. Depths 0 to 6 are looked at;
// beyond that resolve() gives Unknown.
const int maxDepth = 6;

// The name of the first named parameter of the given type.
QString parameterOfType(const CPlusPlus::Function *function,
                        const CPlusPlus::FullySpecifiedType &type,
                        const CPlusPlus::Overview &printer)
{
    // Types are compared in their printed form, so a parameter declared through a typedef of the
    // same type, or with another qualification, does not match.
    const QString wanted = printer.prettyType(type);
    // hasArguments() is also false for "(void)", whose single entry is no parameter.
    for (int i = 0; function->hasArguments() && i < function->argumentCount(); ++i) {
        CPlusPlus::Symbol *argument = function->argumentAt(i);
        // An unnamed parameter is passed over even if its type fits, since the body could not
        // refer to it.
        if (argument && argument->name() && argument->name()->identifier()
                && printer.prettyType(argument->type()) == wanted) {
            return printer.prettyName(argument->name());
        }
    }
    return QString();
}

// Compares the last identifier alone, without a lookup, so a name with a scope in front or
// template arguments behind matches as well. The class must have an identifier, which isCopyable()
// and constructorArguments() check before they get here.
bool namesClass(const CPlusPlus::FullySpecifiedType &type, const CPlusPlus::Class *klass)
{
    const CPlusPlus::NamedType *named = type.type() ? type->asNamedType() : nullptr;
    const CPlusPlus::Identifier *id = named && named->name() ? named->name()->identifier()
                                                             : nullptr;
    return id && klass->name() && id->equalTo(klass->name()->identifier());
}

enum class Special { None, Copy, Move };

// Whether the function, a constructor or an assignment, copies or moves
// an object of the class: its first parameter is a reference to it and
// any other one has a default.
Special copyOrMove(const CPlusPlus::Function *function, const CPlusPlus::Class *klass)
{
    // Looks at the parameters only; that the function is a constructor or an assignment is for the
    // caller to ask. "A(const A &, int = 0)" needs one argument and counts as a copy, "A(const A
    // &, int)" needs two and does not.
    if (!function || !function->hasArguments() || function->minimumArgumentCount() > 1)
        return Special::None;
    const CPlusPlus::ReferenceType *reference
            = function->argumentAt(0)->type()->asReferenceType();
    if (!reference || !namesClass(reference->elementType(), klass))
        return Special::None;
    return reference->isRvalueReference() ? Special::Move : Special::Copy;
}

// EqualOp is the plain "=". The comparison "==" and compound forms such as "+=" have kinds of
// their own and do not count.
bool isAssignment(const CPlusPlus::Symbol *member)
{
    const CPlusPlus::OperatorNameId *op = member->name() ? member->name()->asOperatorNameId()
                                                         : nullptr;
    return op && op->kind() == CPlusPlus::OperatorNameId::EqualOp;
}

} // namespace

// insideOf is the class whose private and protected members the new code may use. It may be null;
// isAccessible() then accepts public members alone.
StubReturn::StubReturn(const CPlusPlus::LookupContext &context,
                       const CppTools::CppRefactoringChanges &changes,
                       const CPlusPlus::Class *insideOf)
    : m_context(context)
    , m_changes(changes)
    , m_insideOf(insideOf)
{
}

// Gives the text of a body's return statement, or an empty string where none is needed or known.
// References try *this, a parameter, a static value and, for "&&", a cast of *this, in that order;
// values try a newly made one, then a copy of *this. Decisions rest on the function's own return
// type looked up in scope, while printedReturnType supplies the spelling for the text.
QString StubReturn::statement(const CPlusPlus::Function *function, CPlusPlus::Scope *scope,
                              const CPlusPlus::FullySpecifiedType &printedReturnType,
                              const CPlusPlus::Overview &printer,
                              const std::function<bool(const CPlusPlus::FullySpecifiedType &)>
                                  &isOwnKind) const
{
    using namespace CPlusPlus;
    // A null function leaves an empty type, which the next test turns into an empty result. That
    // test has to look at type() first, as the calls through -> need one.
    const FullySpecifiedType returnType = function ? function->returnType() : FullySpecifiedType();
    if (!returnType.type() || returnType->isVoidType() || returnType.isAuto()
            || returnType->isUndefinedType()) {
        return QString();
    }
    // Calling an empty std::function throws, so an isOwnKind left empty is caught here and means
    // that no type is the function's own class.
    const auto ownKind = [&](const FullySpecifiedType &type) {
        return isOwnKind && isOwnKind(type);
    };
    QString arguments;
    bool braces = false;
    if (const ReferenceType *reference = returnType->asReferenceType()) {
        const bool rvalue = reference->isRvalueReference();
        // With isOwnKind accepting a class A, "A &f()" and "const A &f() const" return *this,
        // while "A &f() const" goes on to the ways below, since a const object does not bind to "A
        // &".
        const FullySpecifiedType element = reference->elementType();
        // The object of a const member is const.
        if (!rvalue && ownKind(element) && (element.isConst() || !function->isConst()))
            return QStringLiteral("return *this;");
        // A stream operator gives back its stream.
        const QString passed = rvalue ? QString() : parameterOfType(function, returnType, printer);
        // For "std::ostream &operator<<(std::ostream &s, const A &a)" the first parameter prints
        // like the return type, and the result is "return s;".
        if (!passed.isEmpty())
            return QLatin1String("return ") + passed + QLatin1Char(';');
        // The printed type is used only if it is a reference too. Otherwise both the declared type
        // and the cast come from returnType, so that the two halves of the text agree.
        const ReferenceType *printed = printedReturnType.type()
                ? printedReturnType->asReferenceType() : nullptr;
        const QString printedType = printer.prettyType(printed ? printedReturnType : returnType);
        if (!makes(element, scope, printer, &arguments, &braces)) {
            // Else the object itself, where it may be moved from.
            if (rvalue && ownKind(element) && (element.isConst() || !function->isConst()))
                return QLatin1String("return static_cast<") + printedType
                        + QLatin1String(">(*this);");
            return QString();
        }
        // "value()" would declare a function.
        const QString initializer = braces || arguments.isEmpty()
                ? QStringLiteral("{}") : QLatin1Char('(') + arguments + QLatin1Char(')');
        // No lvalue binds to an rvalue reference: the static value is cast.
        const QString returned = rvalue
                ? QLatin1String("static_cast<") + printedType + QLatin1String(">(value)")
                : QStringLiteral("value");
        // The object is static because a local one would be gone before the caller used the
        // reference. For "int &" without a matching parameter the text declares "static int
        // value{};" and returns value; for "int &&" it returns value cast to that type.
        return QLatin1String("static ") + printer.prettyType(printed ? printed->elementType()
                                                                      : element)
                + QLatin1String(" value") + initializer + QLatin1String(";\n    return ")
                + returned + QLatin1Char(';');
    }
    // A new value is preferred to a copy of *this. "return {};" will not take an explicit
    // constructor, but naming the type will: a class A whose one constructor takes an int gives
    // "return A(int{});", and one with an explicit default constructor gives "return A();".
    if (makes(returnType, scope, printer, &arguments, &braces)) {
        if (braces)
            return QStringLiteral("return {};");
        // The notation "A(...)" takes no const or volatile in front of the type, so both are
        // dropped from the printed one.
        FullySpecifiedType plain = printedReturnType;
        plain.setConst(false);
        plain.setVolatile(false);
        return QLatin1String("return ") + printer.prettyType(plain) + QLatin1Char('(') + arguments
                + QLatin1String(");");
    }
    // Last resort for a class that cannot be made from nothing. In a const function *this is
    // const, so the copy constructor has to accept a const object, which is what the second
    // argument of isCopyable() says.
    const Resolved resolved = resolve(returnType, scope, 0);
    if (ownKind(returnType) && resolved.kind == Resolved::Class
            && isCopyable(resolved.klass, function->isConst(), 0)
            && isDestructible(resolved.klass)) {
        return QStringLiteral("return *this;");
    }
    return QString();
}

// Reports in two ways how an object can be made: *braces set means that "{}" will do, and
// *arguments is left alone; *braces cleared with a true result means that *arguments holds the
// constructor's arguments. After a false result neither is to be used.
bool StubReturn::makes(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                       const CPlusPlus::Overview &printer, QString *arguments,
                       bool *braces) const
{
    const Resolved resolved = resolve(type, scope, 0);
    // Asked first because allows() looks at neither: a class with a fitting constructor still
    // gives no object if it is abstract or its destructor is out of reach.
    if (resolved.kind == Resolved::Class
            && (isAbstract(resolved.klass, 0) || !isDestructible(resolved.klass))) {
        return false;
    }
    *braces = allows(type, scope, 0);
    if (*braces)
        return true;
    return resolved.kind == Resolved::Class
            && constructorArguments(resolved.klass, printer, arguments);
}

// Brings a type down to its kind. The scope must be the one the type was written in, as its names
// are looked up from there. An array is unwrapped by one level only, and its element is handed
// back with the scope for typePasses() to go on with.
StubReturn::Resolved StubReturn::resolve(const CPlusPlus::FullySpecifiedType &type,
                                         CPlusPlus::Scope *scope, int depth) const
{
    Resolved result;
    if (!type.type() || depth > maxDepth)
        return result;
    if (type->isIntegerType() || type->isFloatType() || type->isEnumType()) {
        result.kind = Resolved::Scalar;
    } else if (type->isPointerType() || type->isPointerToMemberType()) {
        result.kind = Resolved::Pointer;
    } else if (const CPlusPlus::ArrayType *array = type->asArrayType()) {
        result.kind = Resolved::Array;
        result.element = array->elementType();
        result.scope = scope;
    } else if (CPlusPlus::Class *klass = type->asClassType()) {
        if (isWholeAtPlace(klass)) {
            result.kind = Resolved::Class;
            result.klass = klass;
        }
    } else if (const CPlusPlus::NamedType *named = type->asNamedType()) {
        return resolveName(named->name(), scope, depth);
    }
    return result;
}

// Goes by the first declaration the lookup finds. A typedef is followed from its own enclosing
// scope, where the names it uses have their meaning, and costs one level of depth so that a circle
// of typedefs ends.
StubReturn::Resolved StubReturn::resolveName(const CPlusPlus::Name *name,
                                             CPlusPlus::Scope *scope, int depth) const
{
    Resolved result;
    if (!name || !scope || depth > maxDepth)
        return result;
    const QList<CPlusPlus::LookupItem> items = m_context.lookup(name, scope);
    CPlusPlus::Symbol *declaration = items.isEmpty() ? nullptr : items.first().declaration();
    // A class or alias template is wrapped in a Template symbol; what it declares is the part to
    // look at.
    if (CPlusPlus::Template *templ = declaration ? declaration->asTemplate() : nullptr)
        declaration = templ->declaration();
    if (!declaration)
        return result;
    // A template's parameter: what compiles depends on the argument.
    if (declaration->asTypenameArgument()) {
        result.kind = Resolved::TemplateParameter;
        return result;
    }
    if (declaration->isTypedef())
        return resolve(declaration->type(), declaration->enclosingScope(), depth + 1);
    if (declaration->asEnum()) {
        result.kind = Resolved::Scalar;
        return result;
    }
    // The declaration found may be just a forward one. The binding holds the declarations of that
    // name together, so the class with the body can be picked from it.
    CPlusPlus::ClassOrNamespace *binding = m_context.lookupType(name, scope);
    const QList<CPlusPlus::Symbol *> symbols = binding ? binding->symbols()
                                                       : QList<CPlusPlus::Symbol *>();
    for (CPlusPlus::Symbol *symbol : symbols) {
        if (CPlusPlus::Class *klass = symbol->asClass()) {
            // The first class with a body decides. If it is not whole at the place, the result
            // stays Unknown and later symbols are not tried.
            if (isWholeAtPlace(klass)) {
                result.kind = Resolved::Class;
                result.klass = klass;
            }
            break;
        }
    }
    return result;
}

// Sets where the new code will go. Until then, and for classes of other files, isWholeAtPlace()
// takes a class as whole. The name is compared as text with the one in the code model, so it has
// to be spelled the same way.
void StubReturn::setPlace(const QString &fileName, int line)
{
    m_placeFileName = fileName;
    m_placeLine = line;
}

bool StubReturn::isWholeAtPlace(const CPlusPlus::Class *klass) const
{
    if (m_placeFileName.isEmpty() || m_placeFileName != QString::fromUtf8(klass->fileName()))
        return true;
    // One begun before the place is whole there, or the place is in its
    // body, where it is whole too.
    return klass->line() > 0 && int(klass->line()) <= m_placeLine;
}

// Tells a class without a usable body from a type that is no class at all, which resolve() lumps
// together as Unknown. Pointers and references are not named types and give false, as an
// incomplete class may stand behind them. A name that is not found gives false too.
bool StubReturn::isIncompleteClass(const CPlusPlus::FullySpecifiedType &type,
                                   CPlusPlus::Scope *scope) const
{
    const CPlusPlus::NamedType *named = type.type() ? type->asNamedType() : nullptr;
    if (!named || !scope)
        return false;
    const QList<CPlusPlus::LookupItem> items = m_context.lookup(named->name(), scope);
    CPlusPlus::Symbol *declaration = items.isEmpty() ? nullptr : items.first().declaration();
    if (!declaration || (!declaration->asForwardClassDeclaration() && !declaration->asClass()))
        return false;
    CPlusPlus::ClassOrNamespace *binding = m_context.lookupType(named->name(), scope);
    if (!binding)
        return false;
    const QList<CPlusPlus::Symbol *> symbols = binding->symbols();
    for (CPlusPlus::Symbol *symbol : symbols) {
        if (CPlusPlus::Class *klass = symbol->asClass())
            return !isWholeAtPlace(klass);
    }
    // The name is bound, but to forward declarations alone.
    return true;
}

// A function may be declared with an incomplete class as its parameter or return type, but not
// defined or called. By-value uses are what counts: isIncompleteClass() lets pointers and
// references through.
bool StubReturn::passesIncompleteClass(const CPlusPlus::Function *function,
                                       CPlusPlus::Scope *scope) const
{
    if (!function)
        return false;
    if (isIncompleteClass(function->returnType(), scope))
        return true;
    for (int i = 0; function->hasArguments() && i < function->argumentCount(); ++i) {
        if (isIncompleteClass(function->argumentAt(i)->type(), scope))
            return true;
    }
    return false;
}

// Looks for data members like "std::unique_ptr<Private>" where Private is not whole, since code
// that creates or destroys such a member may need the whole class. Only the direct template
// arguments are tested, so "QList<Private *>" does not count. A null class gives false.
bool StubReturn::holdsIncompleteClass(const CPlusPlus::Class *klass) const
{
    for (int i = 0; klass && i < klass->memberCount(); ++i) {
        const CPlusPlus::Declaration *member = klass->memberAt(i)->asDeclaration();
        if (!member || member->isStatic() || member->isTypedef() || !member->type().type())
            continue;
        const CPlusPlus::NamedType *named = member->type()->asNamedType();
        const CPlusPlus::Name *name = named ? named->name() : nullptr;
        if (const CPlusPlus::QualifiedNameId *qualified = name ? name->asQualifiedNameId()
                                                               : nullptr) {
            // In "std::unique_ptr<Private>" the arguments belong to the last part of the qualified
            // name.
            name = qualified->name();
        }
        const CPlusPlus::TemplateNameId *instance = name ? name->asTemplateNameId() : nullptr;
        for (int a = 0; instance && a < instance->templateArgumentCount(); ++a) {
            // The lookup takes a scope that is not const; the cast serves that and nothing is
            // changed here.
            if (isIncompleteClass(instance->templateArgumentAt(a),
                                  const_cast<CPlusPlus::Class *>(klass))) {
                return true;
            }
        }
    }
    return false;
}

// Whether "{}" makes a value of the type. classAllows() decides for classes; scalars, pointers and
// template parameters pass in typePasses().
bool StubReturn::allows(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                        int depth) const
{
    return typePasses(type, scope, depth, [this](CPlusPlus::Class *klass, int classDepth) {
        return classAllows(klass, false, classDepth);
    });
}

// Applies classTest to the class a type comes down to. Arrays are taken apart first: "int[2][3]"
// resolves to Array at depths 0 and 1 and to Scalar at depth 2, so it passes.
bool StubReturn::typePasses(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                            int depth,
                            const std::function<bool(CPlusPlus::Class *, int)> &classTest) const
{
    Resolved resolved = resolve(type, scope, depth);
    while (resolved.kind == Resolved::Array && depth <= maxDepth)
        resolved = resolve(resolved.element, resolved.scope, ++depth);
    switch (resolved.kind) {
    case Resolved::Scalar:
    case Resolved::Pointer:
    case Resolved::TemplateParameter:
        return true;
    case Resolved::Class:
        return classTest(resolved.klass, depth);
    // No array is left by the loop, since one nested too deep ends as Unknown. The label is there
    // to complete the switch.
    case Resolved::Array:
    case Resolved::Unknown:
        break;
    }
    return false;
}

// A declared default constructor settles the matter by itself, and the members are then not looked
// at. Without one, the implicit constructor needs bases and members that can be initialized in
// turn. asBase admits a protected constructor, which a derived class may call.
bool StubReturn::classAllows(CPlusPlus::Class *klass, bool asBase, int depth) const
{
    if (depth > maxDepth || !klass->name() || !klass->name()->identifier())
        return false;
    bool declaresConstructor = false;
    if (CPlusPlus::Symbol *member = defaultConstructorOf(klass, &declaresConstructor)) {
        const bool accessible = isAccessible(member, klass) || (asBase && member->isProtected());
        // The specifiers of a declaration go with the type it declares.
        const CPlusPlus::Function *function = member->type()->asFunctionType();
        // "return {};" is a copy initialization, which an explicit constructor does not serve. The
        // flag can sit on the declaration's type or on the function's return type, so both are
        // read.
        const bool isExplicit = member->type().isExplicit() || function->returnType().isExplicit();
        return accessible && !isExplicit && !isDeleted(member);
    }
    // Declaring some constructor takes away the implicit default one, and none without arguments
    // was found above.
    if (declaresConstructor)
        return false;
    return partsPass(klass, depth, [&](CPlusPlus::Class *base) {
        return classAllows(base, true, depth + 1);
    }, [&](CPlusPlus::Declaration *member) {
        // Whether it has an initializer of its own is not known here.
        return !member->type()->isReferenceType() && !member->type().isConst()
                && allows(member->type(), klass, depth + 1);
    });
}

// Shared walk over what an object consists of: the base test sees each resolved base, the member
// test each data member that is not static, and the first failure ends it. A null memberTest
// leaves the members out. A base that cannot be resolved fails the class, while a template
// parameter as base is let through, as it depends on the argument.
bool StubReturn::partsPass(CPlusPlus::Class *klass, int depth,
                           const std::function<bool(CPlusPlus::Class *)> &baseTest,
                           const std::function<bool(CPlusPlus::Declaration *)> &memberTest) const
{
    for (int i = 0; i < klass->baseClassCount(); ++i) {
        // The names of the bases stand outside the class body, so they are looked up from the
        // scope around the class.
        const Resolved base = resolveName(klass->baseClassAt(i)->name(), klass->enclosingScope(),
                                          depth + 1);
        if (base.kind == Resolved::TemplateParameter)
            continue;
        if (base.kind != Resolved::Class || !baseTest(base.klass))
            return false;
    }
    for (int i = 0; memberTest && i < klass->memberCount(); ++i) {
        CPlusPlus::Declaration *member = klass->memberAt(i)->asDeclaration();
        // Drops the declarations that take no room in an object, such as member functions,
        // typedefs, friends and enumerators.
        if (!member || member->isStatic() || member->isTypedef() || member->isFriend()
                || member->asEnumeratorDeclarator() || member->type()->asFunctionType()) {
            continue;
        }
        if (!memberTest(member))
            return false;
    }
    return true;
}

// A base not found counts as abstract.
bool StubReturn::isAbstract(CPlusPlus::Class *klass, int depth) const
{
    QList<const CPlusPlus::Function *> pure;
    return !collectPure(klass, depth, &pure) || !pure.isEmpty();
}

// A pure function of a base is overridden by a member of the same
// signature; a pure destructor by the implicit one.
bool StubReturn::collectPure(CPlusPlus::Class *klass, int depth,
                             QList<const CPlusPlus::Function *> *pure) const
{
    // False means that the hierarchy could not be followed to its end, and the list is then not to
    // be relied on; isAbstract() answers yes in that case.
    if (depth > maxDepth)
        return false;
    QList<const CPlusPlus::Function *> inherited;
    // Data members have no say in whether a class is abstract, hence the null member test.
    if (!partsPass(klass, depth, [&](CPlusPlus::Class *base) {
            return collectPure(base, depth + 1, &inherited);
        }, nullptr)) {
        return false;
    }
    QList<const CPlusPlus::Function *> own;
    for (int i = 0; i < klass->memberCount(); ++i) {
        // Asking the type finds functions that are merely declared as well as those with a body in
        // the class.
        const CPlusPlus::Function *function = klass->memberAt(i)->type()->asFunctionType();
        if (!function)
            continue;
        own << function;
        if (function->isPureVirtual())
            pure->append(function);
    }
    // If A declares "virtual void f() = 0;" and B derives from A and declares "void f();", then
    // for B inherited holds A::f, own holds B::f with the same signature, and nothing is added.
    // Had B declared f pure again, it would already be in the list from the loop above.
    for (const CPlusPlus::Function *function : qAsConst(inherited)) {
        // The destructors of base and derived class have different names, so the comparison of
        // signatures would not pair them.
        if (function->name() && function->name()->asDestructorNameId())
            continue;
        const bool overridden = std::any_of(own.cbegin(), own.cend(),
                                            [&](const CPlusPlus::Function *member) {
            return member->isSignatureEqualTo(function);
        });
        if (!overridden)
            pure->append(function);
    }
    return true;
}

// Whether a copy of an object of the class is made, from a const object
// where fromConst says so. A declared move constructor or assignment
// deletes the implicit copy constructor.
bool StubReturn::isCopyable(CPlusPlus::Class *klass, bool fromConst, int depth) const
{
    if (depth > maxDepth || !klass->name() || !klass->name()->identifier())
        return false;
    bool declaresMove = false;
    for (int i = 0; i < klass->memberCount(); ++i) {
        CPlusPlus::Symbol *member = klass->memberAt(i);
        const CPlusPlus::Function *function = member->type()->asFunctionType();
        const Special kind = copyOrMove(function, klass);
        if (kind == Special::None)
            continue;
        if (kind == Special::Move) {
            // The walk goes on after a move member, because a copy constructor declared further
            // down still makes the class copyable.
            declaresMove = declaresMove || isConstructorOf(member, klass) || isAssignment(member);
            continue;
        }
        // copyOrMove() has looked at the parameters alone, so an assignment or a function such as
        // "bool equals(const A &)" arrives here as well. Neither says anything about copying.
        if (!isConstructorOf(member, klass))
            continue;
        const CPlusPlus::ReferenceType *reference
                = function->argumentAt(0)->type()->asReferenceType();
        // The first copy constructor decides. "A(A &)" does not accept a const object and so fails
        // when fromConst is set.
        return (reference->elementType().isConst() || !fromConst)
               && isAccessible(member, klass) && !isDeleted(member);
    }
    if (declaresMove)
        return false;
    // The implicit copy constructor takes its source as const, so bases and members have to be
    // copyable from a const object whatever fromConst says.
    return partsPass(klass, depth, [&](CPlusPlus::Class *base) {
        return isCopyable(base, true, depth + 1);
    }, [&](CPlusPlus::Declaration *member) {
        return typeIsCopyable(member->type(), klass, depth + 1);
    });
}

bool StubReturn::typeIsCopyable(const CPlusPlus::FullySpecifiedType &type,
                                CPlusPlus::Scope *scope, int depth) const
{
    // A reference member is copied by binding the new one to the same object, so its class need
    // not be copyable. This has to come before typePasses(), for which a reference is Unknown.
    if (type.type() && type->isReferenceType())
        return true;
    return typePasses(type, scope, depth, [this](CPlusPlus::Class *klass, int classDepth) {
        return isCopyable(klass, true, classDepth);
    });
}

// The class's own destructor decides if there is one. Without a declaration the implicit one is
// taken to do; bases and members are not asked.
bool StubReturn::isDestructible(CPlusPlus::Class *klass) const
{
    for (int i = 0; i < klass->memberCount(); ++i) {
        CPlusPlus::Symbol *member = klass->memberAt(i);
        if (member->name() && member->name()->asDestructorNameId())
            return isAccessible(member, klass) && !isDeleted(member);
    }
    return true;
}

// A call of the constructor taking the fewest arguments, all of them made
// from "{}", which no other constructor could take as many arguments as:
// the call must not be ambiguous nor choose another one. The copy and move
// constructors never win over it, a constructor template might.
bool StubReturn::constructorArguments(CPlusPlus::Class *klass, const CPlusPlus::Overview &printer,
                                      QString *arguments) const
{
    if (!klass->name() || !klass->name()->identifier())
        return false;
    struct Constructor
    {
        CPlusPlus::Symbol *declaration;
        const CPlusPlus::Function *function;
        bool isTemplate;
    };
    QList<Constructor> constructors;
    for (int i = 0; i < klass->memberCount(); ++i) {
        CPlusPlus::Symbol *member = klass->memberAt(i);
        const bool isTemplate = member->asTemplate();
        if (isTemplate)
            member = member->asTemplate()->declaration();
        if (!member || !isConstructorOf(member, klass))
            continue;
        const CPlusPlus::Function *function = member->type()->asFunctionType();
        // Copy and move constructors would need an object to begin with. A template is kept
        // whatever its parameters are, since in C++ it is never a copy or move constructor.
        if (!isTemplate && copyOrMove(function, klass) != Special::None)
            continue;
        constructors.append({member, function, isTemplate});
    }
    int best = -1;
    int bestCount = 0;
    QStringList bestArguments;
    for (int i = 0; i < constructors.size(); ++i) {
        const Constructor &constructor = constructors.at(i);
        // Templates and private or deleted constructors cannot be the one to call, but they stay
        // in the list: C++ chooses the overload before it checks access or deletion, so they can
        // still compete in the last loop.
        if (constructor.isTemplate || !isAccessible(constructor.declaration, klass)
                || isDeleted(constructor.declaration)) {
            continue;
        }
        const CPlusPlus::Function *function = constructor.function;
        const int count = function->hasArguments() ? function->minimumArgumentCount() : 0;
        // Only a constructor with fewer arguments replaces the best one, so of two with the same
        // count the first declared stays.
        if (best >= 0 && count >= bestCount)
            continue;
        QStringList values;
        for (int a = 0; a < count; ++a) {
            const QString value = argumentFor(function->argumentAt(a)->type(), klass, printer);
            if (value.isEmpty())
                break;
            values << value;
        }
        // The inner loop stopped at a parameter for which no value is known, so this constructor
        // is out. With no required arguments both sides are 0 and it is accepted with an empty
        // list.
        if (values.size() != count)
            continue;
        best = i;
        bestCount = count;
        bestArguments = values;
    }
    if (best < 0)
        return false;
    // With A(int) and A(int, int) one argument fits the first alone, and the result is "int{}".
    // With A(int) and A(const char *) one argument fits both, so there is no answer. Only the
    // number of arguments is compared, not their types.
    for (int i = 0; i < constructors.size(); ++i) {
        if (i != best && constructors.at(i).function->maybeValidPrototype(bestCount))
            return false;
    }
    *arguments = bestArguments.join(QLatin1String(", "));
    return true;
}

// A value of a parameter's type made from "{}", named where it is a
// built-in type of one word, nullptr for a pointer; empty when none is
// known to bind.
QString StubReturn::argumentFor(const CPlusPlus::FullySpecifiedType &type,
                                CPlusPlus::Scope *scope,
                                const CPlusPlus::Overview &printer) const
{
    CPlusPlus::FullySpecifiedType value = type;
    if (const CPlusPlus::ReferenceType *reference = type.type() ? type->asReferenceType()
                                                                : nullptr) {
        value = reference->elementType();
        // A temporary does not bind to a reference to a non-const object, so "int &" gets no value
        // while "const int &" and "int &&" do.
        if (!reference->isRvalueReference() && !value.isConst())
            return QString();
    }
    const Resolved resolved = resolve(value, scope, 0);
    switch (resolved.kind) {
    case Resolved::Pointer:
        return QStringLiteral("nullptr");
    case Resolved::Scalar:
        if (value->isIntegerType() || value->isFloatType()) {
            CPlusPlus::FullySpecifiedType plain = value;
            plain.setConst(false);
            plain.setVolatile(false);
            const QString name = printer.prettyType(plain);
            // A type of several words cannot stand before braces in an expression: "int" becomes
            // "int{}", but "unsigned int" becomes plain "{}". A typedef or enum also ends at "{}"
            // below, since the type as written is then a name.
            if (!name.contains(QLatin1Char(' ')))
                return name + QLatin1String("{}");
        }
        return QStringLiteral("{}");
    case Resolved::Class:
        return classAllows(resolved.klass, false, 1) && isDestructible(resolved.klass)
                ? QStringLiteral("{}") : QString();
    // For a template parameter, an array or an unknown type no value is offered, so a constructor
    // that requires one is not used.
    default:
        break;
    }
    return QString();
}

// Gives what to write behind a new member's name. A class whose one constructor takes an int
// yields "(int{})", a "const int" yields "{}" and a plain int nothing. An empty result means
// either that no initializer is needed or that none is known.
QString StubReturn::memberInitializer(const CPlusPlus::FullySpecifiedType &type,
                                     CPlusPlus::Scope *scope,
                                     const CPlusPlus::Overview &printer) const
{
    // A reference needs an existing object to refer to, and there is none to offer.
    if (!type.type() || type->isReferenceType())
        return QString();
    const Resolved resolved = resolve(type, scope, 0);
    bool declaresConstructor = false;
    // defaultConstructorOf() fills declaresConstructor, so it has to stand before the flag in this
    // condition.
    if (resolved.kind == Resolved::Class
            && !defaultConstructorOf(resolved.klass, &declaresConstructor) && declaresConstructor) {
        QString arguments;
        if (constructorArguments(resolved.klass, printer, &arguments) && !arguments.isEmpty())
            return QLatin1Char('(') + arguments + QLatin1Char(')');
        return QString();
    }
    return isConstObject(type, scope, 0) ? QStringLiteral("{}") : QString();
}

// The first constructor taking no argument, or null; whether the class
// declares any goes to declaresConstructor.
CPlusPlus::Symbol *StubReturn::defaultConstructorOf(const CPlusPlus::Class *klass,
                                                     bool *declaresConstructor)
{
    *declaresConstructor = false;
    // The flag is cleared first and set at the first constructor met, so it is right for an early
    // return too. Constructor templates are unwrapped and count as well, and so does a constructor
    // whose parameters all have defaults.
    for (int i = 0; i < klass->memberCount(); ++i) {
        CPlusPlus::Symbol *member = klass->memberAt(i);
        if (CPlusPlus::Template *templ = member->asTemplate())
            member = templ->declaration();
        if (!isConstructorOf(member, klass))
            continue;
        *declaresConstructor = true;
        const CPlusPlus::Function *function = member->type()->asFunctionType();
        if (!function->hasArguments() || function->minimumArgumentCount() == 0)
            return member;
    }
    return nullptr;
}

// Const itself, an array of const elements, or named by a typedef of one.
bool StubReturn::isConstObject(const CPlusPlus::FullySpecifiedType &type, CPlusPlus::Scope *scope,
                               int depth) const
{
    if (!type.type() || depth > maxDepth)
        return false;
    if (type.isConst())
        return true;
    if (const CPlusPlus::ArrayType *array = type->asArrayType())
        return isConstObject(array->elementType(), scope, depth + 1);
    // For "typedef const int Row[3];" a member of type Row is followed to the array and from there
    // to its const element, which gives true.
    const CPlusPlus::NamedType *named = type->asNamedType();
    if (!named || !named->name() || !scope)
        return false;
    const QList<CPlusPlus::LookupItem> items = m_context.lookup(named->name(), scope);
    CPlusPlus::Symbol *declaration = items.isEmpty() ? nullptr : items.first().declaration();
    return declaration && declaration->isTypedef()
            && isConstObject(declaration->type(), declaration->enclosingScope(), depth + 1);
}

// A plain name rules out destructors, operators and conversions, and the function type rules out
// anything else that shares the class's name. A null member gives false.
bool StubReturn::isConstructorOf(const CPlusPlus::Symbol *member, const CPlusPlus::Class *klass)
{
    const CPlusPlus::Name *name = member ? member->name() : nullptr;
    return name && name->asNameId() && member->type()->asFunctionType() && klass->name()
            && name->identifier()->equalTo(klass->name()->identifier());
}

// The class is compared with m_insideOf by its place in the source, as the two pointers need not
// be the same for one class. A match opens its private and protected members.
bool StubReturn::isAccessible(const CPlusPlus::Symbol *member,
                              const CPlusPlus::Class *klass) const
{
    return member->isPublic() || (m_insideOf && isSameSymbolPlace(klass, m_insideOf));
}

// "= delete" behind the declaration, read from its file.
bool StubReturn::isDeleted(const CPlusPlus::Symbol *declaration) const
{
    // A Function symbol stands for a definition with a body, which cannot be deleted; functions
    // merely declared are Declaration symbols.
    if (declaration->asFunction())
        return false;
    const CppTools::CppRefactoringFilePtr file
            = m_changes.file(QString::fromUtf8(declaration->fileName()));
    if (!file || !file->document())
        return false;
    const int start = file->position(int(declaration->line()), int(declaration->column()));
    // Reads no more than 1000 characters. The document counts a final paragraph separator that is
    // not part of the text, hence the minus one.
    QString text = file->textOf(start, std::min(start + 1000,
                                                file->document()->characterCount() - 1));
    // The text ends at the first ";" or "{", so that a neighbour's specifier is not taken for this
    // one's. In "A(); A(const A &) = delete;" the first declaration is read as "A()" and does not
    // match.
    const int end = text.indexOf(QRegularExpression(QStringLiteral("[;{]")));
    if (end >= 0)
        text.truncate(end);
    static const QRegularExpression deleted(QStringLiteral("=\\s*delete\\b"));
    return text.contains(deleted);
}

UseInstanceMinimalNames::UseInstanceMinimalNames(CPlusPlus::ClassOrNamespace *target)
    : m_names(target)
{
}

// Rewrites a name through m_names. If a qualified name leads into an instance of a template, that
// instance is made the current one for the time of the rewrite, so that names are substituted with
// its arguments. Names without a scope, or not bound to an instance, go straight through.
CPlusPlus::FullySpecifiedType UseInstanceMinimalNames::apply(const CPlusPlus::Name *name,
                                                             CPlusPlus::Rewrite *rewrite) const
{
    CPlusPlus::SubstitutionContext *env = rewrite->env();
    if (!env->scope() || !name->asQualifiedNameId())
        return m_names.apply(name, rewrite);
    const QList<CPlusPlus::LookupItem> items = env->context().lookup(name, env->scope());
    CPlusPlus::ClassOrNamespace *instance = items.isEmpty() ? nullptr : items.first().binding();
    if (!instance || !instance->templateId())
        return m_names.apply(name, rewrite);
    CPlusPlus::ClassOrNamespace *given = env->instance();
    env->setInstance(instance);
    const CPlusPlus::FullySpecifiedType type = m_names.apply(name, rewrite);
    // The environment is shared with the rest of the rewrite, so the former instance has to be
    // back before the next name is handled.
    env->setInstance(given);
    return type;
}

// Symbols made by separate parses of one file differ as pointers but agree in file, line and
// column. The file names are wrapped in QByteArray to compare their characters instead of their
// addresses.
bool isSameSymbolPlace(const CPlusPlus::Symbol *a, const CPlusPlus::Symbol *b)
{
    return a->line() == b->line() && a->column() == b->column()
            && QByteArray(a->fileName()) == QByteArray(b->fileName());
}

// The text is translated at run time in a fixed context. Since lupdate cannot see through the
// variable, the strings have to be marked for this same context where they are written; one
// without a translation comes back unchanged.
QString quickFixText(const char *text)
{
    return QCoreApplication::translate("CppTools::QuickFix", text);
}

// Finds the class with a body behind a name, passing over forward declarations, which are no Class
// symbols. Null is returned for a missing name or scope, a failed lookup or a class that is only
// declared. Unlike resolveName() it follows no place set for the new code.
CPlusPlus::Class *classOfName(const CPlusPlus::Name *name, CPlusPlus::Scope *scope,
                              const CPlusPlus::LookupContext &context)
{
    CPlusPlus::ClassOrNamespace *binding = name && scope ? context.lookupType(name, scope)
                                                         : nullptr;
    if (!binding)
        return nullptr;
    for (CPlusPlus::Symbol *symbol : binding->symbols()) {
        if (CPlusPlus::Class *klass = symbol->asClass())
            return klass;
    }
    return nullptr;
}

namespace {

// The argument ranges [begin, end) of the macro use, read from the text
// after its name; empty when no parenthesis follows.
QVector<QPair<int, int>> macroArguments(const QTextDocument *text,
                                        const CPlusPlus::Document::MacroUse &use)
{
    // For "M(a, f(b, c))" the ranges hold "a" and " f(b, c)", blanks included, as the inner comma
    // lies at depth 2. "M()" has one empty range, which keeps it apart from a use without
    // parentheses.
    QVector<QPair<int, int>> arguments;
    int at = int(use.utf16End());
    const int size = text->characterCount();
    while (at < size && text->characterAt(at).isSpace())
        ++at;
    if (at >= size || text->characterAt(at) != QLatin1Char('('))
        return arguments;
    // The loop starts on the opening parenthesis itself, which raises the depth to 1.
    int depth = 0;
    int begin = at + 1;
    QChar quote;
    for (; at < size; ++at) {
        const QChar c = text->characterAt(at);
        if (!quote.isNull()) {
            // Skips the character behind a backslash, so an escaped quote does not end the
            // literal. Commas and parentheses within quotes are not counted.
            if (c == QLatin1Char('\\'))
                ++at;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(',') && depth == 1) {
            arguments.append({begin, at});
            begin = at + 1;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            arguments.append({begin, at});
            return arguments;
        }
    }
    // The closing parenthesis is missing, which is treated like a use without arguments.
    return {};
}

// Whether the body names the parameter once, as an operand of its own: the
// whole body or in parentheses of its own, so no operator of the body binds
// part of it, and not inside a call's parentheses, where another macro
// might copy or stringize it.
bool putsInOnce(const CPlusPlus::Macro &macro, const QByteArray &parameter)
{
    // For a parameter x, "(x) + 1" passes. "x + 1" fails because an operator could bind to a part
    // of the argument, "(x) * (x)" because it is put in twice, and "g(x)" because it is inside a
    // call. A body that does not use x fails too.
    const QVector<CPlusPlus::PreprocessorToken> &body = macro.bodyTokens();
    int uses = 0;
    QVector<bool> inCall;
    for (int i = 0; i < body.size(); ++i) {
        const CPlusPlus::PreprocessorToken &token = body.at(i);
        if (token.kind == CPlusPlus::T_LPAREN) {
            // An identifier before the parenthesis makes it a call's, and parentheses nested
            // within inherit that, so "g((x))" is refused as well.
            inCall.append((i > 0 && body.at(i - 1).kind == CPlusPlus::T_IDENTIFIER)
                          || (!inCall.isEmpty() && inCall.last()));
        } else if (token.kind == CPlusPlus::T_RPAREN && !inCall.isEmpty()) {
            inCall.removeLast();
        }
        if (token.kind != CPlusPlus::T_IDENTIFIER || token.text() != parameter)
            continue;
        const auto kindAt = [&](int j) { return j >= 0 && j < body.size() ? body.at(j).kind
                                                                          : CPlusPlus::T_EOF_SYMBOL; };
        const bool whole = body.size() == 1
                || (kindAt(i - 1) == CPlusPlus::T_LPAREN && kindAt(i + 1) == CPlusPlus::T_RPAREN);
        if (!whole || (!inCall.isEmpty() && inCall.last()))
            return false;
        ++uses;
    }
    return uses == 1;
}

} // namespace

// Whether the position lies between the parentheses of a function-like macro use, both ends and
// the commas included. Without a document there are no uses to ask, and the answer is false.
bool isInMacroArgument(const CppQuickFixInterface &interface, int position)
{
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    const QTextDocument *text = interface.currentFile()->document();
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16End()) > position)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(text, use);
        if (!arguments.isEmpty() && arguments.first().first <= position
                && position <= arguments.last().second) {
            return true;
        }
    }
    return false;
}

// Whether the tokens from first to last, both included, are balanced and end in ";" or "}".
// "f(a);" passes, while "a; }" fails at once because its brace closes something opened before the
// range.
bool endsAsStatement(const CppTools::CppRefactoringFile &file, unsigned first, unsigned last)
{
    int depth = 0;
    int lastKind = CPlusPlus::T_EOF_SYMBOL;
    for (unsigned i = first; i <= last; ++i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        // Tokens of an expansion are left out, so the brackets and the end are those of the code
        // written outside macros. If nothing else is in the range, lastKind stays T_EOF_SYMBOL and
        // the answer is false.
        if (token.fromExpansion)
            continue;
        lastKind = token.kind;
        if (token.kind == CPlusPlus::T_LPAREN || token.kind == CPlusPlus::T_LBRACKET
                || token.kind == CPlusPlus::T_LBRACE) {
            ++depth;
        } else if ((token.kind == CPlusPlus::T_RPAREN || token.kind == CPlusPlus::T_RBRACKET
                    || token.kind == CPlusPlus::T_RBRACE) && --depth < 0) {
            return false;
        }
    }
    return depth == 0 && (lastKind == CPlusPlus::T_SEMICOLON || lastKind == CPlusPlus::T_RBRACE);
}

// Whether the text from start up to but not including end can be taken as a unit: a function-like
// macro use that it touches must lie wholly inside, and neither the macro's body nor its arguments
// may contain what would change meaning elsewhere. Without a document the answer is true.
bool keepsMacroUsesWhole(const CppQuickFixInterface &interface, int start, int end)
{
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return true;
    const QTextDocument *text = interface.currentFile()->document();
    const auto isJump = [](int kind) {
        return kind == CPlusPlus::T_RETURN || kind == CPlusPlus::T_BREAK
               || kind == CPlusPlus::T_CONTINUE || kind == CPlusPlus::T_GOTO;
    };
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16Begin()) >= end)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(text, use);
        if (arguments.isEmpty())
            continue;
        // A semicolon behind the use belongs to it. If the range takes in "M(x)" but not the ";"
        // after it, useEnd lies beyond end and the answer is false.
        int useEnd = arguments.last().second + 1;
        int after = useEnd;
        while (after < text->characterCount() && text->characterAt(after).isSpace())
            ++after;
        if (after < text->characterCount() && text->characterAt(after) == QLatin1Char(';'))
            useEnd = after + 1;
        if (useEnd <= start)
            continue;
        const bool inside = start <= int(use.utf16Begin()) && useEnd <= end;
        if (!inside)
            return false;
        // A jump in the body would act on whatever function or loop surrounds the use after a
        // move. The body's own tokens are tested; macros it uses are not followed.
        for (const CPlusPlus::PreprocessorToken &token : use.macro().bodyTokens()) {
            if (isJump(token.kind))
                return false;
        }
        const int argumentsStart = arguments.first().first;
        // The arguments are lexed from the text with the document's own language features, so that
        // keywords are recognized as they were in the parse. Jumps, semicolons and braces there
        // mean that whole statements are handed to the macro.
        const QString argumentText = text->toPlainText().mid(
                argumentsStart, arguments.last().second - argumentsStart);
        CPlusPlus::SimpleLexer lexer;
        lexer.setLanguageFeatures(document->languageFeatures());
        for (const CPlusPlus::Token &token : lexer(argumentText)) {
            if (isJump(token.kind) || token.kind == CPlusPlus::T_SEMICOLON
                    || token.kind == CPlusPlus::T_LBRACE || token.kind == CPlusPlus::T_RBRACE) {
                return false;
            }
        }
    }
    return true;
}

// Whether a function definition of the code model owes its declarator to a macro, so that the file
// does not hold it in the usual spelling. The signs are tried one after the other, and the first
// that applies gives true. A missing definition or declarator counts as macro-made too.
bool isMacroMadeFunction(const CppQuickFixInterface &interface,
                         CPlusPlus::FunctionDefinitionAST *definition)
{
    // equalTo() compares the characters, so these two need not come from the document's own table
    // of identifiers; the numbers are the lengths of the words.
    static const CPlusPlus::Identifier overrideName("override", 8);
    static const CPlusPlus::Identifier finalName("final", 5);
    const CppTools::CppRefactoringFile &file = *interface.currentFile();
    CPlusPlus::DeclaratorAST *declarator = definition ? definition->declarator : nullptr;
    if (!declarator || !declarator->core_declarator)
        return true;
    const auto expanded = [&](unsigned i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        return token.fromExpansion || token.generatedByExpansion;
    };
    CPlusPlus::AST *core = declarator->core_declarator;
    // lastToken() is one past the end here, unlike the last of endsAsStatement() and
    // isEditableInPlace(), which belongs to the range.
    for (unsigned i = core->firstToken(); i < core->lastToken(); ++i) {
        if (expanded(i))
            return true;
    }
    // The name may be written in the file while the parameter list comes out of a macro, so the
    // parentheses are looked at separately.
    for (auto it = declarator->postfix_declarator_list; it; it = it->next) {
        CPlusPlus::FunctionDeclaratorAST *function
                = it->value ? it->value->asFunctionDeclarator() : nullptr;
        if (function && (expanded(function->open_paren_token)
                         || expanded(function->close_paren_token))) {
            return true;
        }
    }
    // Only constructors, destructors and conversions go without a type; a
    // free function without one is a use of a macro out of sight.
    CPlusPlus::Function *function = definition->symbol;
    if (!definition->decl_specifier_list && function && function->name()
            && !function->name()->asQualifiedNameId()
            && !function->name()->asDestructorNameId()
            && !function->name()->asConversionNameId()
            && !(function->enclosingScope() && function->enclosingScope()->asClass())) {
        return true;
    }
    // "override" and "final" follow a declarator; read as a type, they
    // stand before a use of a macro the model does not know.
    for (auto it = definition->decl_specifier_list; it; it = it->next) {
        CPlusPlus::NamedTypeSpecifierAST *named
                = it->value ? it->value->asNamedTypeSpecifier() : nullptr;
        const CPlusPlus::Identifier *id = named && named->name && named->name->name
                ? named->name->name->identifier() : nullptr;
        if (id && (id->equalTo(&overrideName) || id->equalTo(&finalName)))
            return true;
    }
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    if (!document)
        return false;
    const int nameStart = file.startOf(core);
    // A use that was not expanded is parsed as if the macro's name were the function's: "CASE(a) {
    // }" looks like a function CASE. The use then begins exactly where the declarator does.
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (use.macro().isFunctionLike() && int(use.utf16Begin()) == nameStart)
            return true;
    }
    return false;
}

// Whether the tokens from first to last, both included, can be replaced in the file with an effect
// on that one spot of the program. Outside macros they can; within a macro's arguments they have
// to fill one argument at most, and it must be put into the program exactly once.
bool isEditableInPlace(const CppQuickFixInterface &interface, unsigned first, unsigned last)
{
    const CppTools::CppRefactoringFile &file = *interface.currentFile();
    bool expanded = false;
    bool plain = false;
    for (unsigned i = first; i <= last; ++i) {
        const CPlusPlus::Token &token = file.tokenAt(i);
        // Such a token comes from a macro's body and has no text of its own at this spot.
        if (token.generatedByExpansion)
            return false;
        (token.fromExpansion ? expanded : plain) = true;
    }
    // A range partly from an expansion and partly not reaches across the edge of a macro use.
    if (expanded && plain)
        return false;
    const CPlusPlus::Document::Ptr document = interface.semanticInfo().doc;
    // The macro uses are not known without a document, so only tokens from outside expansions are
    // accepted.
    if (!document)
        return !expanded;
    // Every use whose arguments the tokens reach must hold them in one
    // argument that its body puts in once. The text tells: a use the code
    // model did not expand leaves its arguments parsed as a call's.
    const int start = file.startOf(first);
    const int end = file.endOf(last);
    bool inArgument = false;
    for (const CPlusPlus::Document::MacroUse &use : document->macroUses()) {
        if (!use.macro().isFunctionLike() || int(use.utf16Begin()) >= end)
            continue;
        const QVector<QPair<int, int>> arguments = macroArguments(file.document(), use);
        if (arguments.isEmpty() || arguments.last().second < start)
            continue;
        // Reaching from outside into the use edits around it.
        if (int(use.utf16End()) > start)
            return false;
        int index = 0;
        // Looks for the one argument that holds the whole range. In "M(a, b + c)" the tokens "b +
        // c" lie in the second range, so index is 1 and the second parameter is looked at. A range
        // that reaches over a comma finds none and is refused.
        while (index < arguments.size()
               && !(arguments.at(index).first <= start && end <= arguments.at(index).second)) {
            ++index;
        }
        if (index == arguments.size())
            return false;
        const QVector<QByteArray> &parameters = use.macro().parameters();
        // The variadic rest is one argument, commas and all.
        if (index >= parameters.size() || (use.macro().isVariadic()
                                           && index >= parameters.size() - 1)) {
            return false;
        }
        if (!putsInOnce(use.macro(), parameters.at(index)))
            return false;
        inArgument = true;
    }
    if (!expanded)
        return true;
    // The tokens come from an expansion, yet no use in the text holds them, so where an edit would
    // take effect cannot be told.
    if (!inArgument)
        return false;
    // Nor may a macro the argument is handed on to copy it.
    CPlusPlus::TranslationUnit *unit = document->translationUnit();
    const quint32 firstStart = file.tokenAt(first).utf16Start;
    int copies = 0;
    // Tokens made from one argument keep the offset of its text, so each further copy shows up as
    // another token with the same start. Two copies mean that one edit would change two places.
    // Counting starts at 1 because token 0 of a translation unit is a placeholder.
    for (unsigned i = 1; i < unit->tokenCount(); ++i) {
        const CPlusPlus::Token &token = unit->tokenAt(i);
        if (token.fromExpansion && !token.generatedByExpansion && token.utf16Start == firstStart)
            ++copies;
    }
    return copies == 1;
}

// Opens the request's file and gives it the document the request was made with, so that token
// indexes and syntax trees taken from the request fit the file. Without a document the file is
// returned as it is.
CppTools::CppRefactoringFilePtr requestFile(const CppTools::CppRefactoringChanges &refactoring,
                                            const CppQuickFixInterface &request)
{
    CppTools::CppRefactoringFilePtr file = refactoring.file(request.fileName());
    if (request.semanticInfo().doc)
        file->setCppDocument(request.semanticInfo().doc);
    return file;
}

// Performs a change on the file of the request. The change set and the ranges to indent must be in
// place before apply(), which carries out what has been collected by then. The offsets therefore
// refer to the text as it was before the change.
void applyToEditedFile(const CppQuickFixInterface &request, const Utils::ChangeSet &changes,
                       const QList<Utils::ChangeSet::Range> &indentRanges)
{
    const CppTools::CppRefactoringChanges refactoring(request.snapshot());
    const CppTools::CppRefactoringFilePtr file = refactoring.file(request.fileName());
    file->setChangeSet(changes);
    for (const Utils::ChangeSet::Range &range : indentRanges)
        file->appendIndentRange(range);
    file->apply();
}

// Gives the reference qualifier and exception specification as written, so "void f() && noexcept"
// yields "&& noexcept". Const and volatile are not included. The first function declarator
// decides, even if it has neither and the result is empty.
QString functionQualifierText(const CppTools::CppRefactoringFilePtr &file,
                              CPlusPlus::DeclaratorAST *declarator)
{
    if (!declarator)
        return QString();
    for (CPlusPlus::PostfixDeclaratorListAST *it = declarator->postfix_declarator_list; it;
         it = it->next) {
        CPlusPlus::FunctionDeclaratorAST *function
                = it->value ? it->value->asFunctionDeclarator() : nullptr;
        if (!function)
            continue;
        QStringList parts;
        // Token index 0 stands for a token that is not there.
        if (function->ref_qualifier_token)
            parts << QString::fromUtf8(file->tokenAt(function->ref_qualifier_token).spell());
        if (function->exception_specification)
            parts << file->textOf(function->exception_specification);
        return parts.join(QLatin1Char(' '));
    }
    return QString();
}

// Indirect includes count too, since allIncludesOf() follows them through the snapshot. An empty
// source name gives false.
bool sourceIncludes(const CPlusPlus::Snapshot &snapshot, const QString &source,
                    const QString &header)
{
    return !source.isEmpty()
            && snapshot.allIncludesOf(Utils::FileName::fromString(source))
                   .contains(Utils::FileName::fromString(header));
}

// Climbs through classes to the nearest namespace, which is the global one if nothing encloses it.
// A function in a class nested in a global class gives true, one in a class of namespace N false,
// and so does a scope of another sort on the way. Whether the function is a friend is not asked
// here.
bool isFriendOfGlobalClass(CPlusPlus::Symbol *function)
{
    for (CPlusPlus::Scope *scope = function->enclosingScope(); scope;
         scope = scope->enclosingScope()) {
        if (scope->isNamespace())
            return !scope->enclosingScope();
        if (!scope->isClass())
            return false;
    }
    return false;
}

// Strips the marks of a data member from its name: "m_value", "mValue", "_value" and "value_" all
// give "value", while "mate" stays because no capital follows the m. A name with nothing but
// marks, such as "m_" or "__", gives an empty string.
QString memberBaseName(const QString &name)
{
    QString baseName = name;

    int start = 0;
    while (start < baseName.size() && baseName.at(start) == QLatin1Char('_'))
        ++start;
    int end = baseName.size();
    while (end > start && baseName.at(end - 1) == QLatin1Char('_'))
        --end;
    // Underscores at the ends are the only mark removed if there are some, so "_m_value" gives
    // "m_value".
    if (start > 0 || end < baseName.size())
        return baseName.mid(start, end - start);

    if (baseName.startsWith(QLatin1String("m_"))) {
        baseName.remove(0, 2);
    } else if (baseName.size() > 1 && baseName.at(0) == QLatin1Char('m')
               && baseName.at(1).isUpper()) {
        baseName.remove(0, 1);
        baseName[0] = baseName.at(0).toLower();
    }
    return baseName;
}

// Whether the file has the literal at the token's position exactly as literalSourceText() writes
// it. It does not if the token comes from a macro's body or the text there differs, and replacing
// by length would then hit the wrong characters.
bool isSpelledInPlace(const CppTools::CppRefactoringFilePtr &file, const CPlusPlus::Token &token)
{
    if (token.generatedByExpansion)
        return false;
    QString source = literalSourceText(token);
    // The literal's text leaves out a UTF-8 string's prefix; the file has it.
    if (token.kind == CPlusPlus::T_UTF8_STRING_LITERAL)
        source.prepend(QLatin1String("u8"));
    int line = 0;
    int column = 0;
    // The token's offset belongs to the parsed source, so it is turned into line and column and
    // from there into a position in the file.
    file->cppDocument()->translationUnit()->getPosition(token.utf16Start, &line, &column);
    const int at = file->position(line, column);
    return file->textOf(at, at + source.size()) == source;
}

// Puts back what the token's spelling leaves out, the quotes and the encoding prefix: a wide
// string with the text ab becomes L"ab". Tokens that are no literals of this kind, such as
// numbers, come back as they are spelled.
QString literalSourceText(const CPlusPlus::Token &token)
{
    const QString text = QString::fromUtf8(token.spell());
    const auto prefixFor = [](int kind) -> QString {
        switch (kind) {
        case CPlusPlus::T_WIDE_CHAR_LITERAL:
        case CPlusPlus::T_WIDE_STRING_LITERAL:
            return QStringLiteral("L");
        case CPlusPlus::T_UTF16_CHAR_LITERAL:
        case CPlusPlus::T_UTF16_STRING_LITERAL:
            return QStringLiteral("u");
        case CPlusPlus::T_UTF32_CHAR_LITERAL:
        case CPlusPlus::T_UTF32_STRING_LITERAL:
            return QStringLiteral("U");
        default:
            return QString();
        }
    };
    switch (token.kind) {
    case CPlusPlus::T_CHAR_LITERAL:
    case CPlusPlus::T_WIDE_CHAR_LITERAL:
    case CPlusPlus::T_UTF16_CHAR_LITERAL:
    case CPlusPlus::T_UTF32_CHAR_LITERAL:
        return prefixFor(token.kind) + QLatin1Char('\'') + text + QLatin1Char('\'');
    default:
        break;
    }
    // The spelling of a raw string still has its delimiter and parentheses, so the quotes go
    // around those: x(ab)x becomes R"x(ab)x". These kinds have to be dealt with before the general
    // string case, which would lose the R.
    switch (token.kind) {
    case CPlusPlus::T_RAW_STRING_LITERAL:
        return QLatin1String("R\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_WIDE_STRING_LITERAL:
        return QLatin1String("LR\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF8_STRING_LITERAL:
        return QLatin1String("u8R\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF16_STRING_LITERAL:
        return QLatin1String("uR\"") + text + QLatin1Char('"');
    case CPlusPlus::T_RAW_UTF32_STRING_LITERAL:
        return QLatin1String("UR\"") + text + QLatin1Char('"');
    default:
        break;
    }
    if (token.isStringLiteral())
        return prefixFor(token.kind) + QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

} // namespace CppEditor::Internal
