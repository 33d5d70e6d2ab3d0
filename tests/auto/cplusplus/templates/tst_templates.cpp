/*
 * Parses small C++ and Objective-C snippets into symbols, puts types and names from them through
 * the template substitution code, and compares the results, mainly as printed text. Most tests
 * follow one path: a snippet is parsed into its own Control, a Subst is filled with bindings, a
 * Clone copies a symbol, type or name into a second Control, and the copy is checked against the
 * source. Others drive the older generator, which replaces template parameters by position and
 * spelling, and the evaluation of alias templates and constant arguments. Keeping source and
 * target controls apart lets pointer comparisons tell a real copy from a shared object. Several
 * tests address symbols by their position in the snippet, so the order of declarations there
 * matters.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/deprecatedgentemplateinstance.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/templates.h>

#include <testlib/capturefd.h>
#include <testlib/cppsnippet.h>

#include <QtTest>

#include <functional>

using namespace CPlusPlus;
using TestLib::CppSnippet;

namespace {

// "A::f" from the global namespace; a template stands for its declaration.
Symbol *findSymbol(const CppSnippet &snippet, const QByteArray &path)
{
    // Splitting "A::f" at each colon gives "A", "" and "f", so the empty part is skipped and a
    // leading "::" does no harm. An empty path, or a part that isn't found, gives null.
    Control *control = snippet.document()->control();
    Scope *scope = snippet.document()->globalNamespace();
    Symbol *symbol = nullptr;
    for (const QByteArray &part : path.split(':')) {
        if (part.isEmpty())
            continue;
        // The part before this one named something that is not a scope, such as a variable, so
        // there is nowhere to look for the rest of the path.
        if (!scope)
            return nullptr;
        const Identifier *id = control->findIdentifier(part.constData(), quint32(part.size()));
        symbol = scope->find(id);
        if (!symbol)
            return nullptr;
        // Stepping from the template to its declaration lets "S::v" reach a member of a class
        // template. It also means the Template itself can't be had through this function; tests
        // that need it use memberAt().
        if (Template *templ = symbol->asTemplate()) {
            if (templ->declaration())
                symbol = templ->declaration();
        }
        // Null for a plain declaration, which is fine when it was the last part of the path.
        scope = symbol->asScope();
    }
    return symbol;
}

QString printed(const FullySpecifiedType &type)
{
    // Argument names and return types are switched on, so the expected strings of function types
    // must contain both, as in "const int &(const int &a, int b = 3) const".
    Overview overview;
    overview.printReturnTypes = true;
    overview.printArgumentNames = true;
    return overview.prettyType(type);
}

QString spelling(const Name *name)
{
    return Overview().prettyName(name);
}

// "T=Int,U=CharPtr": each name bound to the type of a global declaration;
// "template W=AVec" binds W as a template template parameter.
void bindAll(Subst *subst, const CppSnippet &snippet, const QString &bindings)
{
    // An empty string yields no bindings, which is how rows without an outer level pass through. A
    // comma always separates bindings, so a bound type can't be written with one; declare a global
    // of that type and name it instead.
    for (const QString &binding : bindings.split(',', Qt::SkipEmptyParts)) {
        const QStringList sides = binding.split('=');
        // The prefix with its space is 9 characters long, so "template W=AVec" leaves the name
        // "W", bound through bindTemplate(); "W=AVec" binds the same name as an ordinary type.
        const bool asTemplate = sides.at(0).startsWith(QLatin1String("template "));
        const QByteArray name = sides.at(0).mid(asTemplate ? 9 : 0).toLatin1();
        // The identifier is made in the control of the Subst, not in that of the snippet.
        const Identifier *id = subst->control()->identifier(name.constData(), quint32(name.size()));
        // "int" is a keyword and has no symbol to find. The shortcut also serves snippets that
        // declare no global of type int.
        if (sides.at(1) == QLatin1String("int")) {
            subst->bind(id, FullySpecifiedType(subst->control()->integerType(IntegerType::Int)));
            continue;
        }
        Symbol *bound = findSymbol(snippet, sides.at(1).toLatin1());
        // QVERIFY2 returns from the function it stands in, so a failure is recorded here and ends
        // this helper, while the calling test carries on.
        QVERIFY2(bound, qPrintable(binding));
        if (asTemplate)
            subst->bindTemplate(id, bound->type());
        else
            subst->bind(id, bound->type());
    }
}

// The text ends inside the open struct S. Each user appends one member, which must be called v to
// be found as "S::v", and then the closing brace. The globals exist to lend their types to
// bindings: CharPtr stands for char *, AVec for Vec.
const char cloneTypePreamble[] =
    "struct Vec { typedef int value_type; };\n"
    "int Int; const int ConstInt; char *CharPtr; Vec AVec;\n"
    "template <class T, class U, template <class> class W>\n"
    "struct S {\n";

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class tst_Templates : public QObject
{
    Q_OBJECT

private slots:
    void cloneType_data();
    void cloneType();
    void cacheIsPerSubst();
    void clonedMembers_data();
    void clonedMembers();
    void clonedTemplateKeepsItsShape();
    void memberCopiesInScopesAreNotReused();
    void selfContainingClassEnds();
    void kindsKeepTheirFields();
    void objectiveCKindsKeepTheirFields();
    void cloneName_data();
    void cloneName();
    void typeOfMember_data();
    void typeOfMember();
    void memberFunctionBecomesNewFunction();
    void ignoredNames_data();
    void ignoredNames();
    void parametersMatchBySpelling();
    void aliasTemplateType_data();
    void aliasTemplateType();
    void constantValues_data();
    void constantValues();
};

void tst_Templates::cloneType_data()
{
    // One member declaration named v, the bindings of the inner Subst, those of its parent, and
    // the printed type of the copy.
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("expected");

    QTest::newRow("const T * keeps const") << QByteArray("const T *v;") << "T=Int" << "" << "const int *";
    // The const of the bound type is dropped when it replaces a bare T; a const written in the
    // member itself, as in the next row, stays.
    QTest::newRow("T = const int gives int") << QByteArray("T v;") << "T=ConstInt" << "" << "int";
    QTest::newRow("const T") << QByteArray("const T v;") << "T=Int" << "" << "const int";
    // The const belongs to the pointer and not to T, so with T as char * it ends up after both
    // stars.
    QTest::newRow("const pointer") << QByteArray("T *const v;") << "T=CharPtr" << "" << "char ** const";
    QTest::newRow("lvalue reference") << QByteArray("T &v;") << "T=CharPtr" << "" << "char *&";
    QTest::newRow("rvalue reference") << QByteArray("T &&v;") << "T=Int" << "" << "int &&";
    // The printed form leaves out the array's length, so this row checks the element type only.
    QTest::newRow("array") << QByteArray("T v[4];") << "T=Int" << "" << "int[]";
    // The qualifier is replaced but the typedef is not followed: the result is the name
    // Vec::value_type, not int.
    QTest::newRow("T::value_type") << QByteArray("typename T::value_type v;") << "T=AVec" << ""
                                   << "Vec::value_type";
    // W is bound here as an ordinary type, which takes the place of the whole W<int>, arguments
    // included. In the next row W is bound as a template, so only the template's name changes and
    // the argument list is kept: Vec<int>.
    QTest::newRow("template-id of a bound name") << QByteArray("W<int> v;") << "W=AVec" << ""
                                                 << "Vec";
    QTest::newRow("template-id of a bound template") << QByteArray("W<int> v;")
                                                     << "template W=AVec" << "" << "Vec<int>";
    // One type needs both levels: T is found in the inner Subst and W only in its parent.
    QTest::newRow("bound template of an outer level")
            << QByteArray("const W<T> *v;") << "T=CharPtr" << "template W=AVec"
            << "const Vec<char *> *";
    // The inner Subst binds only T, so U is looked up in the parent.
    QTest::newRow("outer level") << QByteArray("U v;") << "T=ConstInt" << "U=CharPtr"
                                 << "char *";
    // T is bound at both levels, to char * inside and to int outside; the inner binding hides the
    // outer one.
    QTest::newRow("inner level first") << QByteArray("T v;") << "T=CharPtr" << "T=Int"
                                       << "char *";
    QTest::newRow("unbound name") << QByteArray("Vec v;") << "T=Int" << "" << "Vec";
    QTest::newRow("function pointer") << QByteArray("T (*v)(U, const T &);") << "T=Int,U=CharPtr"
                                      << "" << "int (*)(char *, const int &)";
    // T is bound to Vec, yet the class part of the member pointer goes on printing as T.
    QTest::newRow("member pointer's class is not substituted")
        << QByteArray("int T::*v;") << "T=AVec" << "" << "int T::*";
}

void tst_Templates::cloneType()
{
    QFETCH(QByteArray, member);
    QFETCH(QString, bindings);
    QFETCH(QString, outer);
    QFETCH(QString, expected);

    const CppSnippet snippet(cloneTypePreamble + member + "\n};\n");
    Symbol *v = findSymbol(snippet, "S::v");
    QVERIFY2(v, qPrintable(snippet.diagnostics().join('\n')));

    Control target;
    Subst outerSubst(&target);
    // The inner Subst holds a pointer to the outer one, so the outer is declared first and
    // outlives it. Without outer bindings the parent is null, which covers the case of a single
    // level.
    Subst subst(&target, outer.isEmpty() ? nullptr : &outerSubst);
    bindAll(&outerSubst, snippet, outer);
    bindAll(&subst, snippet, bindings);

    Clone clone(&target);
    const FullySpecifiedType copy = clone.copyType(v->type(), &subst);
    QCOMPARE(printed(copy), expected);
}

// The same type under one Subst is copied once; another Subst, even with
// the same bindings, gets copies of its own.
void tst_Templates::cacheIsPerSubst()
{
    // A function pointer is used because a control hands out one shared object for a basic type
    // such as int, which would hide whether a copy was made. A Function is a separate object for
    // each copy.
    const CppSnippet snippet(QByteArray(cloneTypePreamble) + "void (*v)(T);\n};\n");
    Symbol *v = findSymbol(snippet, "S::v");
    QVERIFY(v);

    Control target;
    Subst first(&target);
    Subst second(&target);
    bindAll(&first, snippet, "T=Int");
    bindAll(&second, snippet, "T=Int");

    Clone clone(&target);
    const FullySpecifiedType once = clone.copyType(v->type(), &first);
    const FullySpecifiedType again = clone.copyType(v->type(), &first);
    const FullySpecifiedType other = clone.copyType(v->type(), &second);
    QCOMPARE(printed(once), QStringLiteral("void (*)(int)"));
    QCOMPARE(printed(other), QStringLiteral("void (*)(int)"));

    // The printed texts are equal for both Substs, so only the identity of the Function behind the
    // pointer can tell the copies apart.
    Function *onceFunction = once->asPointerType()->elementType()->asFunctionType();
    Function *otherFunction = other->asPointerType()->elementType()->asFunctionType();
    QVERIFY(onceFunction);
    QVERIFY(otherFunction);
    QCOMPARE(again.type(), once.type());
    QVERIFY(otherFunction != onceFunction);
    // Without this check a Clone that returned the source type untouched would still pass the
    // identity check on the repeated call.
    QVERIFY(onceFunction != v->type()->asPointerType()->elementType()->asFunctionType());
}

void tst_Templates::clonedMembers_data()
{
    // A path from the global namespace to a member of A, and its printed type after T has become
    // int. An empty expected text skips the comparison of types, as the enumerator row does.
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("expected");

    QTest::newRow("data member") << QByteArray("A::value") << "int";
    QTest::newRow("member function") << QByteArray("A::get")
                                     << "int get(const int &other, int n = 2) const";
    // A typedef prints as the type it stands for, with T already replaced.
    QTest::newRow("typedef") << QByteArray("A::pointer") << "int *";
    QTest::newRow("nested class member") << QByteArray("A::Inner::x") << "int *";
    QTest::newRow("enum") << QByteArray("A::E") << "E";
    QTest::newRow("enumerator") << QByteArray("A::E::First") << "";
}

// Every member of a cloned class keeps its name, place and position, and
// has the clone as its scope.
void tst_Templates::clonedMembers()
{
    QFETCH(QByteArray, member);
    QFETCH(QString, expected);

    const CppSnippet snippet("struct Base {};\n"
                             "template <class T>\n"
                             "struct A : Base {\n"
                             "    T value;\n"
                             "    T get(const T &other, int n = 2) const;\n"
                             "    typedef T *pointer;\n"
                             "    struct Inner { T *x; };\n"
                             "    enum E { First = 3, Second };\n"
                             "};\n");
    Symbol *source = findSymbol(snippet, member);
    QVERIFY2(source, qPrintable(snippet.diagnostics().join('\n')));
    Class *sourceClass = findSymbol(snippet, "A")->asClass();
    QVERIFY(sourceClass);

    Control target;
    Subst subst(&target);
    bindAll(&subst, snippet, "T=int");
    Clone clone(&target);
    // The class is copied as a whole and the member looked up in the result, so the checks see the
    // member as the class copy made it and not as a separately requested copy.
    Class *copyClass = clone.copySymbol(sourceClass, &subst)->asClass();
    QVERIFY(copyClass);

    // Walk the same path in the copy.
    QList<Scope *> path;
    // Collects the scopes between the member and class A, outermost first. For A::Inner::x that is
    // just Inner; for A::value the list stays empty and the class copy itself is searched. The
    // loop ends only at sourceClass, so each row must name something inside A.
    for (Scope *s = source->enclosingScope(); s != sourceClass; s = s->enclosingScope())
        path.prepend(s);
    Scope *copyScope = copyClass;
    for (Scope *s : path)
        copyScope = copyScope->memberAt(s->index())->asScope();
    QVERIFY(copyScope);
    QCOMPARE(copyScope->memberCount(), source->enclosingScope()->memberCount());
    // The walk goes by index and not by name, so it relies on the copy keeping the order of
    // members. A lost or reordered member shows up in the comparisons of count and name.
    Symbol *copy = copyScope->memberAt(source->index());

    QCOMPARE(spelling(copy->name()), spelling(source->name()));
    QCOMPARE(copy->line(), source->line());
    QCOMPARE(copy->column(), source->column());
    QCOMPARE(copy->sourceLocation(), source->sourceLocation());
    QCOMPARE(QByteArray(copy->fileName()), QByteArray(source->fileName()));
    // The file name has the same text on both sides but a different id, so ids must not be
    // compared between a symbol and its copy.
    QVERIFY(copy->fileId() != source->fileId());
    QCOMPARE(copy->storage(), source->storage());
    QCOMPARE(copy->visibility(), source->visibility());
    QCOMPARE(copy->enclosingScope(), copyScope);
    QCOMPARE(copy->index(), source->index());
    QVERIFY(copy != source);
    // Only members that are scopes themselves, such as the enum E, have offsets to compare.
    if (Scope *sourceScope = source->asScope()) {
        QCOMPARE(copy->asScope()->startOffset(), sourceScope->startOffset());
        QCOMPARE(copy->asScope()->endOffset(), sourceScope->endOffset());
    }

    Overview overview;
    overview.printReturnTypes = true;
    overview.printArgumentNames = true;
    if (!expected.isEmpty()) {
        // Functions are printed together with their name, to give "int get(...) const"; for all
        // other members the type alone is printed.
        const bool named = copy->isFunction() || (copy->isDeclaration()
                                                  && copy->type()->isFunctionType());
        QCOMPARE(named ? overview.prettyType(copy->type(), copy->name())
                       : overview.prettyType(copy->type()),
                 expected);
    }

    // Enumerators are copied as plain declarations, without their values.
    if (source->asDeclaration() && source->asDeclaration()->asEnumeratorDeclarator()) {
        QVERIFY(source->asDeclaration()->asEnumeratorDeclarator()->constantValue());
        QVERIFY(copy->asDeclaration());
        QVERIFY(!copy->asDeclaration()->asEnumeratorDeclarator());
    }
}

void tst_Templates::clonedTemplateKeepsItsShape()
{
    const CppSnippet snippet("struct Base {};\n"
                             "template <class T, int N = 3>\n"
                             "class A : public Base { T m[N]; };\n");
    // Fetched by position, after Base, because findSymbol() would step through the template and
    // return the class.
    Template *source = snippet.document()->globalNamespace()->memberAt(1)->asTemplate();
    QVERIFY(source);

    Control target;
    Subst subst(&target);
    bindAll(&subst, snippet, "T=int");
    Clone clone(&target);
    Template *copy = clone.copySymbol(source, &subst)->asTemplate();
    QVERIFY(copy);

    // Both parameters survive although T is bound: copying a template replaces the uses of T in
    // its declaration but does not instantiate the template or shorten its parameter list.
    QCOMPARE(copy->templateParameterCount(), 2);
    QCOMPARE(spelling(copy->templateParameterAt(0)->name()), QStringLiteral("T"));
    QCOMPARE(spelling(copy->templateParameterAt(1)->name()), QStringLiteral("N"));
    Class *copyClass = copy->declaration()->asClass();
    QVERIFY(copyClass);
    QCOMPARE(spelling(copyClass->name()), QStringLiteral("A"));
    QVERIFY(copyClass->isClass());
    // The class starts on the third line of the snippet, one below its template header.
    QCOMPARE(copyClass->line(), 3u);
    QCOMPARE(copyClass->baseClassCount(), 1);
    QCOMPARE(spelling(copyClass->baseClassAt(0)->name()), QStringLiteral("Base"));
    QCOMPARE(copyClass->baseClassAt(0)->visibility(), Symbol::Public);
    QCOMPARE(copyClass->memberCount(), 1);
    ArrayType *array = copyClass->memberAt(0)->type()->asArrayType();
    QVERIFY(array);
    // The pointer comparison shows two things at once: T became int, and that int belongs to the
    // target control and not to the snippet's.
    QCOMPARE(array->elementType().type(), static_cast<Type *>(target.integerType(IntegerType::Int)));
}

// A copy already entered into the cloned class is not handed out for the
// source member again; a copy that sits in no scope is.
void tst_Templates::memberCopiesInScopesAreNotReused()
{
    const CppSnippet snippet("template <class T> struct A { T value; };\n");
    Class *sourceClass = findSymbol(snippet, "A")->asClass();
    QVERIFY(sourceClass);
    Symbol *value = sourceClass->memberAt(0);

    Control target;
    Subst subst(&target);
    Clone clone(&target);
    // The Subst is empty, so T stays as it is; only the identity of the copies matters here.
    Class *copyClass = clone.copySymbol(sourceClass, &subst)->asClass();
    QVERIFY(copyClass);
    Symbol *inClass = copyClass->memberAt(0);
    // Asks for the member on its own, under the same Subst that has just copied it as part of the
    // class. A symbol has one enclosing scope, so handing out the copy in the class would give the
    // caller a symbol that is already placed.
    Symbol *requested = clone.copySymbol(value, &subst);
    QVERIFY(requested != inClass);
    QVERIFY(!requested->enclosingScope());

    Control source;
    // This declaration was never added to a scope, so neither is its copy, and the second request
    // may return the first result.
    Declaration *loose = source.newDeclaration(0, source.identifier("loose"));
    Symbol *first = clone.copySymbol(loose, &subst);
    QVERIFY(first);
    QCOMPARE(clone.copySymbol(loose, &subst), first);
}

// A class whose member has the class itself as its type: the copy ends.
void tst_Templates::selfContainingClassEnds()
{
    // Built by hand, since C++ allows no data member of the class's own, still incomplete type,
    // and a class mentioned in a snippet appears as a named type instead of the class object.
    Control source;
    Class *klass = source.newClass(0, source.identifier("Loop"));
    Declaration *member = source.newDeclaration(0, source.identifier("self"));
    member->setType(FullySpecifiedType(klass));
    // Closes the circle: the class leads to its member, the member to its type, and the type back
    // to the class. A copy that followed this path without remembering where it had been would
    // recurse until the stack ran out.
    klass->addMember(member);

    Control target;
    Clone clone(&target);
    Subst subst(&target);
    Class *copy = clone.copySymbol(klass, &subst)->asClass();
    QVERIFY(copy);
    QCOMPARE(copy->memberCount(), 1);
    QCOMPARE(spelling(copy->memberAt(0)->name()), QStringLiteral("self"));
}

// The fields each kind adds come across, types substituted.
void tst_Templates::kindsKeepTheirFields()
{
    // The checks below address global members by index: N is 0, the alias M is 1, the using
    // declaration is 2 and the template Q is 3. New declarations belong at the end.
    const CppSnippet snippet("namespace N { struct Base {}; }\n"
                             "namespace M = N;\n"
                             "using N::Base;\n"
                             "template <class T>\n"
                             "class Q : public virtual N::Base {\n"
                             "    Q_OBJECT\n"
                             "    Q_PROPERTY(T value READ value WRITE setValue NOTIFY changed)\n"
                             "    Q_ENUMS(Kind)\n"
                             "public:\n"
                             "    enum class Kind { A };\n"
                             "    virtual T value() const = 0;\n"
                             "    void setValue(T v = T());\n"
                             "signals:\n"
                             "    void changed(T);\n"
                             "};\n");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Namespace *global = snippet.document()->globalNamespace();

    Control target;
    Subst subst(&target);
    bindAll(&subst, snippet, "T=int");
    Clone clone(&target);
    Namespace *copy = clone.copySymbol(global, &subst)->asNamespace();
    QVERIFY(copy);
    QCOMPARE(copy->memberCount(), global->memberCount());

    NamespaceAlias *alias = copy->memberAt(1)->asNamespaceAlias();
    QVERIFY(alias);
    QCOMPARE(spelling(alias->namespaceName()), QStringLiteral("N"));
    // The spelling is the same but the object is not: the name has been copied for the target
    // instead of being borrowed from the source.
    QVERIFY(alias->namespaceName() != global->memberAt(1)->asNamespaceAlias()->namespaceName());
    QVERIFY(copy->memberAt(2)->asUsingDeclaration());
    QCOMPARE(spelling(copy->memberAt(2)->name()), QStringLiteral("N::Base"));

    // Source and copy are both unwrapped from their templates, so that the loop below can compare
    // members pairwise by index.
    Class *sourceQ = global->memberAt(3)->asTemplate()->declaration()->asClass();
    Class *q = copy->memberAt(3)->asTemplate()->declaration()->asClass();
    QVERIFY(q);
    QCOMPARE(q->baseClassCount(), 1);
    QVERIFY(q->baseClassAt(0)->isVirtual());
    QCOMPARE(spelling(q->baseClassAt(0)->name()), QStringLiteral("N::Base"));
    QVERIFY(q->baseClassAt(0) != sourceQ->baseClassAt(0));
    QCOMPARE(q->memberCount(), sourceQ->memberCount());

    Overview overview;
    // Name and visibility are compared for every member, the rest by kind. A member that fits none
    // of the branches gets only the two common checks.
    for (int i = 0; i < q->memberCount(); ++i) {
        Symbol *from = sourceQ->memberAt(i);
        Symbol *to = q->memberAt(i);
        const QString what = spelling(from->name());
        QCOMPARE(spelling(to->name()), what);
        QCOMPARE(to->visibility(), from->visibility());
        if (QtPropertyDeclaration *property = to->asQtPropertyDeclaration()) {
            QCOMPARE(property->flags(), from->asQtPropertyDeclaration()->flags());
            QCOMPARE(overview.prettyType(property->type()), QStringLiteral("int"));
        } else if (Enum *e = to->asEnum()) {
            QVERIFY(e->isScoped());
            QCOMPARE(e->memberCount(), 1);
        } else if (Declaration *declaration = to->asDeclaration()) {
            Function *function = declaration->type()->asFunctionType();
            Function *sourceFunction = from->type()->asFunctionType();
            // A plain declaration in Q is expected to be a function. Adding a data member to the
            // snippet would fail here.
            QVERIFY2(function && sourceFunction, qPrintable(what));
            QCOMPARE(function->flags(), sourceFunction->flags());
            QCOMPARE(function->argumentCount(), sourceFunction->argumentCount());
            if (what == QLatin1String("value")) {
                QVERIFY(function->isPureVirtual());
                QCOMPARE(overview.prettyType(function->returnType()), QStringLiteral("int"));
            } else if (what == QLatin1String("changed")) {
                QVERIFY(function->isSignal());
            } else if (what == QLatin1String("setValue")) {
                // The parameter T v = T() becomes an int, but its default value is kept as text
                // and still reads as in the source; substitution does not reach into initializers.
                const Argument *v = function->argumentAt(0)->asArgument();
                QCOMPARE(overview.prettyType(v->type()), QStringLiteral("int"));
                QVERIFY(v->initializer());
                QCOMPARE(QByteArray(v->initializer()->chars()),
                         QByteArray(sourceFunction->argumentAt(0)->asArgument()->initializer()->chars()));
            }
        }
    }
    // The loop proves nothing about members that were never parsed, because the earlier count only
    // compares the copy with its source. This sets a lower bound on what it has visited.
    QVERIFY(q->memberCount() >= 5);
}

void tst_Templates::objectiveCKindsKeepTheirFields()
{
    // Positions used below: P1 is 0, P2 is 1, Fwd is 2, Base is 3, Thing is 4 and its category
    // Extra is 5.
    const CppSnippet snippet("@protocol P1 @end\n"
                             "@protocol P2 <P1> @end\n"
                             "@class Fwd;\n"
                             "@interface Base @end\n"
                             "@interface Thing : Base <P1, P2>\n"
                             "- (int)value:(int)x with:(char)y, ...;\n"
                             "@end\n"
                             "@interface Thing (Extra) @end\n",
                             {}, QStringLiteral("main.m"), '$');
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Namespace *global = snippet.document()->globalNamespace();

    Control target;
    // With nothing bound this is a plain copy, so any difference from the source comes from the
    // copying itself.
    Subst subst(&target);
    Clone clone(&target);
    Namespace *copy = clone.copySymbol(global, &subst)->asNamespace();
    QVERIFY(copy);
    QCOMPARE(copy->memberCount(), global->memberCount());

    ObjCProtocol *p2 = copy->memberAt(1)->asObjCProtocol();
    QVERIFY(p2);
    QCOMPARE(p2->protocolCount(), 1);
    QCOMPARE(spelling(p2->protocolAt(0)->name()), QStringLiteral("P1"));
    QVERIFY(copy->memberAt(2)->asObjCForwardClassDeclaration());

    ObjCClass *thing = copy->memberAt(4)->asObjCClass();
    QVERIFY(thing);
    QVERIFY(thing->isInterface());
    QVERIFY(thing->baseClass());
    QCOMPARE(spelling(thing->baseClass()->name()), QStringLiteral("Base"));
    QCOMPARE(thing->protocolCount(), 2);
    QCOMPARE(spelling(thing->protocolAt(1)->name()), QStringLiteral("P2"));
    // The reference to the protocol is an object of the copy; sharing the source's would tie the
    // two documents together.
    QVERIFY(thing->protocolAt(1) != global->memberAt(4)->asObjCClass()->protocolAt(1));
    // A method declaration is a declaration of the method's type.
    ObjCMethod *method = thing->memberAt(0)->type()->asObjCMethodType();
    QVERIFY(method);
    QVERIFY(method != global->memberAt(4)->asObjCClass()->memberAt(0)->type()->asObjCMethodType());
    // The trailing ", ..." is kept as a flag and not counted as an argument, so the method has
    // two.
    QVERIFY(method->isVariadic());
    QCOMPARE(method->argumentCount(), 2);
    QCOMPARE(Overview().prettyType(method->returnType()), QStringLiteral("int"));
    QCOMPARE(Overview().prettyType(method->argumentAt(1)->type()), QStringLiteral("char"));

    ObjCClass *category = copy->memberAt(5)->asObjCClass();
    QVERIFY(category);
    QCOMPARE(spelling(category->categoryName()), QStringLiteral("Extra"));

    // No binder path makes properties; one made by hand.
    Control source;
    // Created with new instead of by a factory function of the control, so it has to be handed to
    // the control with addSymbol() in the next step.
    auto property = new ObjCPropertyDeclaration(nullptr, 0, source.identifier("on"));
    source.addSymbol(property);
    property->setGetterName(source.identifier("isOn"));
    property->setSetterName(source.identifier("setOn"));
    property->setType(FullySpecifiedType(source.integerType(IntegerType::Bool)));
    // The number only has to come back unchanged from the copy.
    property->setAttributes(0x15);
    ObjCPropertyDeclaration *propertyCopy = clone.copySymbol(property, &subst)->asObjCPropertyDeclaration();
    QVERIFY(propertyCopy);
    QCOMPARE(spelling(propertyCopy->getterName()), QStringLiteral("isOn"));
    QCOMPARE(spelling(propertyCopy->setterName()), QStringLiteral("setOn"));
    QCOMPARE(propertyCopy->attributes(), 0x15u);
    QCOMPARE(propertyCopy->type().type(), static_cast<Type *>(target.integerType(IntegerType::Bool)));
}

namespace {

using NameMaker = std::function<const Name *(Control *)>;

const Identifier *id(Control *control, const char *chars)
{
    return control->identifier(chars);
}

// The test tables refer to these makers by their index, from 0 for T to 9 for the empty selector,
// so new ones go at the end. Each takes the control as a parameter, which lets a test build the
// same name once in the source and once in the target.
const QList<NameMaker> &nameMakers()
{
    static const QList<NameMaker> makers = {
        [](Control *c) -> const Name * { return id(c, "T"); },
        [](Control *c) -> const Name * {
            // The argument is passed by address with a count of one, so it needs a variable of its
            // own.
            const FullySpecifiedType arg(c->namedType(id(c, "T")));
            return c->templateNameId(id(c, "L"), false, &arg, 1);
        },
        [](Control *c) -> const Name * { return c->qualifiedNameId(id(c, "N"), id(c, "T")); },
        [](Control *c) -> const Name * { return c->qualifiedNameId(nullptr, id(c, "g")); },
        [](Control *c) -> const Name * { return c->operatorNameId(OperatorNameId::PlusOp); },
        [](Control *c) -> const Name * {
            return c->conversionNameId(FullySpecifiedType(c->namedType(id(c, "T"))));
        },
        [](Control *c) -> const Name * { return c->destructorNameId(id(c, "A")); },
        [](Control *c) -> const Name * { return c->anonymousNameId(7); },
        [](Control *c) -> const Name * {
            // A destructor of an operator name can't be written in C++. It gives a destructor name
            // with no identifier in it, for the row that expects a soft assertion.
            return c->destructorNameId(c->operatorNameId(OperatorNameId::PlusOp));
        },
        [](Control *c) -> const Name * { return c->selectorNameId(nullptr, 0, false); },
    };
    return makers;
}

} // namespace

void tst_Templates::cloneName_data()
{
    // The index into nameMakers(), the spelling of the copy, and the start of the message expected
    // on stderr. An empty message means that nothing at all may be written.
    QTest::addColumn<int>("maker");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("assertion");

    // T is bound to int in this test, yet a name that is just T remains T: copyName() copies
    // names, and replacing a T that stands for a type is left to the types.
    QTest::newRow("identifier is not substituted") << 0 << "T" << QByteArray();
    // Here T is the type of an argument inside the name, so L<T> becomes L<int>. The conversion
    // row works the same way, from operator T to operator int.
    QTest::newRow("template arguments are") << 1 << "L<int>" << QByteArray();
    QTest::newRow("qualified name is not") << 2 << "N::T" << QByteArray();
    QTest::newRow("global qualifier") << 3 << "::g" << QByteArray();
    QTest::newRow("operator") << 4 << "operator +" << QByteArray();
    QTest::newRow("conversion type is") << 5 << "operator int" << QByteArray();
    QTest::newRow("destructor") << 6 << "~A" << QByteArray();
    QTest::newRow("anonymous") << 7 << "Anonymous:7" << QByteArray();
    // The text stops before the line number, which changes with every edit of the file it names;
    // the test compares only the beginning.
    QTest::newRow("destructor without identifier")
        << 8 << "" << QByteArray("SOFT ASSERT: \"r != 0\" in file cplusplus/Templates, line ");
    QTest::newRow("selector without names")
        << 9 << "" << QByteArray("SOFT ASSERT: \"name->nameCount() > 0\" in file cplusplus/Templates, line ");
}

// Names are copied into the target control; only the types inside them are
// substituted.
void tst_Templates::cloneName()
{
    QFETCH(int, maker);
    QFETCH(QString, expected);
    QFETCH(QByteArray, assertion);

    Control source;
    const Name *name = nameMakers().at(maker)(&source);
    Control target;
    Subst subst(&target);
    subst.bind(target.identifier("T"), FullySpecifiedType(target.integerType(IntegerType::Int)));
    Clone clone(&target);

    // Capturing starts right before the call and ends right after it, so that the checks' own
    // output can't mix with what copyName() writes.
    TestLib::CaptureFd err(stderr);
    const Name *copy = clone.copyName(name, &subst);
    const QByteArray written = err.finish();

    if (assertion.isEmpty()) {
        QVERIFY2(written.isEmpty(), written.constData());
        QVERIFY(copy);
        QVERIFY(copy != name);
        QCOMPARE(spelling(copy), expected);
        // Makers 1 and 5 contain the type T, which has become int in the copy, so those two copies
        // no longer match their source.
        if (maker != 1 && maker != 5)
            QVERIFY(copy->match(name));
        // Interned in the target: asking again gives the same name.
        QCOMPARE(nameMakers().at(maker)(&target) == copy, maker != 1 && maker != 5);
    } else {
        QVERIFY2(written.startsWith(assertion), written.constData());
        // Only the destructor is required to give null. For the selector the message alone is
        // checked.
        if (maker == 8)
            QVERIFY(!copy);
    }
}

void tst_Templates::typeOfMember_data()
{
    // The member whose type is wanted, a global variable whose declared type supplies the template
    // arguments, and the printed result.
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QByteArray>("through");
    QTest::addColumn<QString>("expected");

    QTest::newRow("T * via A<int>") << QByteArray("A::p") << QByteArray("a2") << "int *";
    // A has two parameters and a3 gives three arguments, so the double has no parameter to go
    // with; T is still int.
    QTest::newRow("extra arguments ignored") << QByteArray("A::r") << QByteArray("a3") << "int";
    // Unlike Clone, which turns T::value_type into Vec::value_type, the older generator leaves a
    // qualified name as it is.
    QTest::newRow("qualifier kept") << QByteArray("A::q") << QByteArray("a2") << "T::type";
    QTest::newRow("template-id argument") << QByteArray("A::list") << QByteArray("a2")
                                          << "List<int> *";
    // The unnamed first parameter of B still uses up an argument: char goes to it and int to U.
    // Counting only named parameters would give char.
    QTest::newRow("unnamed parameter skipped") << QByteArray("B::u") << QByteArray("b")
                                               << "int";
    // The variable's type is the bare name Plain, which brings no arguments, so T is left alone.
    QTest::newRow("not through a template-id") << QByteArray("A::r") << QByteArray("plain")
                                               << "T";
    // T in Plain is the global struct and not a parameter. It has to stay even though a2 would
    // supply int for a parameter of that spelling.
    QTest::newRow("not in a template") << QByteArray("Plain::m") << QByteArray("a2") << "T *";
}

namespace {

// The global struct T deliberately has the same spelling as the parameter of A, so replacing by
// name alone, outside a template, would be noticed.
const char generatorSnippet[] =
    "template <class X> struct List {};\n"
    "struct T {};\n"
    "template <class T, class>\n"
    "struct A {\n"
    "    T *p;\n"
    "    typename T::type q;\n"
    "    T r;\n"
    "    List<T> *list;\n"
    "    const T &f(const T &a, int b = 3) const;\n"
    "};\n"
    "template <class, class U> struct B { U u; };\n"
    "struct Plain { T *m; };\n"
    "A<int, char> a2;\n"
    "A<int, char, double> a3;\n"
    "B<char, int> b;\n"
    "Plain plain;\n";

// For a2 this is the name A<int, char>. Null means that the variable is missing or that its type
// is not a named one.
const Name *declaredTypeName(const CppSnippet &snippet, const QByteArray &variable)
{
    Symbol *symbol = findSymbol(snippet, variable);
    if (!symbol)
        return nullptr;
    const NamedType *named = symbol->type()->asNamedType();
    return named ? named->name() : nullptr;
}

} // namespace

void tst_Templates::typeOfMember()
{
    QFETCH(QByteArray, member);
    QFETCH(QByteArray, through);
    QFETCH(QString, expected);

    const CppSnippet snippet(generatorSnippet);
    Symbol *candidate = findSymbol(snippet, member);
    const Name *className = declaredTypeName(snippet, through);
    QVERIFY2(candidate && className, qPrintable(snippet.diagnostics().join('\n')));

    QSharedPointer<Control> control(new Control);
    const FullySpecifiedType type
        = DeprecatedGenTemplateInstance::typeOfMember(className, candidate, control);
    QCOMPARE(printed(type), expected);
}

// const T & in and out: a new Function, with the default argument's text.
void tst_Templates::memberFunctionBecomesNewFunction()
{
    const CppSnippet snippet(generatorSnippet);
    Symbol *f = findSymbol(snippet, "A::f");
    QVERIFY(f);
    // Kept to show later that the generator builds a second Function instead of changing this one.
    Function *old = f->type()->asFunctionType();
    QVERIFY(old);

    QSharedPointer<Control> control(new Control);
    const FullySpecifiedType type
        = DeprecatedGenTemplateInstance::typeOfMember(declaredTypeName(snippet, "a2"), f, control);
    Function *fun = type->asFunctionType();
    QVERIFY(fun);
    QVERIFY(fun != old);
    QVERIFY(type.isConst());
    QCOMPARE(printed(type), QStringLiteral("const int &(const int &a, int b = 3) const"));
    QCOMPARE(fun->enclosingScope(), old->enclosingScope());
    QCOMPARE(fun->argumentCount(), 2);
    const Argument *b = fun->argumentAt(1)->asArgument();
    QVERIFY(b->initializer());
    QCOMPARE(QByteArray(b->initializer()->chars()), QByteArray("3"));
    QCOMPARE(spelling(fun->name()), QStringLiteral("f"));
    // The source is untouched.
    QCOMPARE(printed(f->type()), QStringLiteral("const T &(const T &a, int b = 3) const"));
}

void tst_Templates::ignoredNames_data()
{
    // An index into nameMakers() and the exact warning the generator prints for that name.
    QTest::addColumn<int>("maker");
    QTest::addColumn<QString>("message");

    QTest::newRow("operator") << 4 << "ignored name: operator +";
    // The warning shows the name as written, with T, although T is bound to int in the test.
    QTest::newRow("conversion") << 5 << "ignored name: operator T";
    QTest::newRow("destructor") << 6 << "ignored name: ~A";
}

// A named type whose name the old generator cannot substitute becomes the
// undefined type with its flags.
void tst_Templates::ignoredNames()
{
    QFETCH(int, maker);
    QFETCH(QString, message);

    Control control;
    FullySpecifiedType type(control.namedType(nameMakers().at(maker)(&control)));
    // Sets a flag that must reach the result, so a plain undefined type without it would fail the
    // last check.
    type.setConst(true);
    DeprecatedGenTemplateInstance::Substitution substitution;
    substitution.append(qMakePair(control.identifier("T"),
                                  FullySpecifiedType(control.integerType(IntegerType::Int))));
    ApplySubstitution apply(&control, nullptr, substitution);

    // Has to come before the call that warns. Qt Test fails the test if the message does not
    // arrive, so this also checks that the warning is given.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    const FullySpecifiedType result = apply.substituteType(type);
    QVERIFY(result->isUndefinedType());
    QVERIFY(result.isConst());
}

// Parameters from one document, names from another: equal spelling is
// enough, and the first of two equal parameters wins.
void tst_Templates::parametersMatchBySpelling()
{
    // Two controls never share identifier objects, so comparing pointers would find no parameter
    // at all.
    Control one;
    Control other;
    DeprecatedGenTemplateInstance::Substitution substitution;
    // U takes position 0 and T appears at 1 as int and again at 2 as double. Looking up T must
    // therefore give 1, and a name that is not in the list gives -1.
    substitution.append(qMakePair(one.identifier("U"), FullySpecifiedType(one.voidType())));
    substitution.append(qMakePair(one.identifier("T"),
                                  FullySpecifiedType(one.integerType(IntegerType::Int))));
    substitution.append(qMakePair(one.identifier("T"),
                                  FullySpecifiedType(one.floatType(FloatType::Double))));
    ApplySubstitution apply(&other, nullptr, substitution);

    QCOMPARE(apply.indexOfParameter(other.identifier("T")), 1);
    QCOMPARE(apply.indexOfParameter(other.identifier("V")), -1);
    // Confirms that substitution uses the same first match as the lookup: T * becomes int *, not
    // double *.
    const FullySpecifiedType result
        = apply.substituteType(FullySpecifiedType(other.pointerType(other.namedType(other.identifier("T")))));
    QCOMPARE(printed(result), QStringLiteral("int *"));
}

// An alias template-id stands for the aliased type with the arguments put
// in, and the defaults, themselves substituted, where it leaves them out.
void tst_Templates::aliasTemplateType_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("expected");

    // With T as int and U as char, Pair<U, T> puts the second argument first.
    QTest::newRow("all arguments") << QByteArray("full") << "Pair<char, int>";
    // U is left out and takes its default T *, in which T is already int, so the result is
    // Pair<int *, int>.
    QTest::newRow("default from an earlier argument") << QByteArray("defaulted")
                                                      << "Pair<int *, int>";
    // The substitution has to reach both the qualifier and the last part of the name: U as long
    // goes into Box and T as int into Inner.
    QTest::newRow("alias of a member alias") << QByteArray("member") << "Box<long>::Inner<int>";
}

void tst_Templates::aliasTemplateType()
{
    QFETCH(QByteArray, variable);
    QFETCH(QString, expected);

    const CppSnippet snippet("template <class A, class B> struct Pair {};\n"
                             "template <class T> struct Box { template <class U> struct Inner {}; };\n"
                             "template <class T, class U = T *> using Alias = Pair<U, T>;\n"
                             "template <class T, class U> using Nested\n"
                             "    = typename Box<U>::template Inner<T>;\n"
                             "Alias<int, char> full;\n"
                             "Alias<int> defaulted;\n"
                             "Nested<int, long> member;\n");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    Symbol *declaration = findSymbol(snippet, variable);
    QVERIFY(declaration);
    const NamedType *named = declaration->type()->asNamedType();
    QVERIFY(named);
    // The variable's type is still the template-id as written, such as Alias<int>; nothing has
    // replaced it by the aliased type yet.
    const TemplateNameId *templateId = named->name()->asTemplateNameId();
    QVERIFY(templateId);
    // Here the copies go into the snippet's own control, not into a separate target.
    Control *control = snippet.document()->control();
    Symbol *found = snippet.document()->globalNamespace()->find(templateId->identifier());
    Template *alias = found ? found->asTemplate() : nullptr;
    QVERIFY(alias);

    Clone cloner(control);
    // The qualification is needed because the test function of the same name hides the library
    // function inside this class.
    QCOMPARE(printed(CPlusPlus::aliasTemplateType(&cloner, alias, templateId)), expected);
}

// The value of a constant argument, written as a name or, as the binder
// writes other expressions, as a name spelled like the expression; "?"
// where it cannot be told.
void tst_Templates::constantValues_data()
{
    QTest::addColumn<QByteArray>("spelling");
    QTest::addColumn<QString>("value");

    QTest::newRow("decimal") << QByteArray("42") << "42";
    // In turn 16, 1, octal 8 and 1000 with a digit separator and suffix. 1000 already contains the
    // bit for 8, so the result is 1000 + 16 + 1 = 1017.
    QTest::newRow("prefixes-and-suffixes") << QByteArray("0x10 | 0b1 | 010 | 1'000ul") << "1017";
    // 'a' is 97 and the escaped newline 10. The doubled backslash leaves the escape sequence in
    // the expression for the evaluator to read.
    QTest::newRow("character") << QByteArray("'a' + '\\n'") << "107";
    QTest::newRow("keywords") << QByteArray("true && !false") << "1";
    // Division and remainder go from left to right: 8 / 4 is 2 and 2 % 3 is 2, so the sum is 1 + 6
    // - 2 = 5.
    QTest::newRow("precedence") << QByteArray("1 + 2 * 3 - 8 / 4 % 3") << "5";
    QTest::newRow("shifts-and-comparisons") << QByteArray("(1 << 4) >= 16 == 1") << "1";
    QTest::newRow("conditional") << QByteArray("2 > 3 ? 4 : -5") << "-5";
    // The conditional groups to the right, as 0 ? 1 : (0 ? 2 : 3).
    QTest::newRow("nested-conditional") << QByteArray("0 ? 1 : 0 ? 2 : 3") << "3";
    // Fast has no initializer and is 0, so Safe is 0 + 2; Checked, without a value of its own, is
    // one more than Safe.
    QTest::newRow("enumerator") << QByteArray("Safe") << "2";
    QTest::newRow("enumerator-counted-on") << QByteArray("Checked") << "3";
    QTest::newRow("scoped-enumerator") << QByteArray("Level::High") << "11";
    // The value leads through another enumerator: mode is initialized with Safe, which is found
    // outside Config.
    QTest::newRow("enumerator-of-a-class") << QByteArray("Config::mode") << "2";
    QTest::newRow("global-qualifier") << QByteArray("::Config::mode * 2") << "4";
    // The left side would settle the result, but sizeof(int) makes the whole expression unknown.
    // An unknown name, as in the next two rows, only makes its own operand unknown, and the other
    // operand can still decide.
    QTest::newRow("short-circuit-past-unknown") << QByteArray("false && sizeof(int)") << "?";
    QTest::newRow("and-with-unknown-name") << QByteArray("0 && unknown") << "0";
    QTest::newRow("or-with-unknown-name") << QByteArray("unknown || 1") << "1";
    QTest::newRow("unknown-name") << QByteArray("unknown + 1") << "?";
    QTest::newRow("division-by-zero") << QByteArray("1 / 0") << "?";
    QTest::newRow("sizeof") << QByteArray("sizeof(int) == 4") << "?";
    QTest::newRow("call") << QByteArray("f(1)") << "?";
    QTest::newRow("template-id") << QByteArray("Box<int>::value") << "?";
    QTest::newRow("floating") << QByteArray("1.5") << "?";
    QTest::newRow("unbalanced") << QByteArray("(1 + 2") << "?";
    QTest::newRow("dangling-operator") << QByteArray("1 +") << "?";
    // a is defined by b and b by a, so the evaluation has to notice the circle and give up instead
    // of following it forever.
    QTest::newRow("self-referring") << QByteArray("Loop::a") << "?";
}

void tst_Templates::constantValues()
{
    // Hides the spelling() helper for the rest of this function.
    QFETCH(QByteArray, spelling);
    QFETCH(QString, value);

    const CppSnippet snippet("enum Mode { Fast, Safe = Fast + 2, Checked };\n"
                             "enum class Level { Low = 10, High };\n"
                             "struct Config { enum { mode = Safe }; };\n"
                             "struct Loop { enum { a = b, b = a }; };\n"
                             "template <class T> struct Box {};\n");
    QVERIFY2(snippet.diagnostics().isEmpty(), qPrintable(snippet.diagnostics().join('\n')));
    LookupContext context(snippet.document(), snippet.snapshot());
    Control *control = snippet.document()->control();
    // The whole expression becomes a single identifier, spaces and operators included, which is
    // the form the evaluator has to take apart again.
    const FullySpecifiedType argument
            = control->namedType(control->identifier(spelling.constData(), spelling.size()));
    const std::optional<qint64> known = constantValue(argument, context.globalBinding());
    QCOMPARE(known ? QString::number(*known) : QStringLiteral("?"), value);
    // A known value is turned back into an argument and read again. No binding is passed this
    // time, so the written form must be readable without any lookup; the conditional row does this
    // with the negative value -5.
    if (known)
        QCOMPARE(constantValue(constantArgument(control, *known), nullptr), known);
}

// The tests need no GUI application. The moc output is included after it because the class with
// Q_OBJECT is defined in a .cpp file, not in a header.
QTEST_GUILESS_MAIN(tst_Templates)

#include "tst_templates.moc"
