/*
 * Binds small C++ and Objective-C snippets with CreateBindings and checks what the resulting
 * bindings answer to name and type lookups. Most tests are tables: a _data slot fills the rows,
 * and the slot of the same name runs once for each row. Answers and the markers in a snippet are
 * mostly compared as sorted "line:column" strings, so the order of results does not matter but
 * their number does. Each run parses its own snippet and, where it needs bindings, builds its own,
 * so rows do not influence each other. The names asked for come from the control of the bindings
 * under test, except where a context without bindings is tested.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>

#include <testlib/cppsnippet.h>
#include <testlib/rerunself.h>

#include <QtTest>

#include <memory>
#include <vector>

using namespace CPlusPlus;
using TestLib::CppSnippet;

using Files = QList<CppSnippet::File>;
// addColumn<Files> and QFETCH in the includes test pass the list through Qt's meta-type system,
// which has to know the type.
Q_DECLARE_METATYPE(Files)

namespace {

// "N::A" as names of the control; a leading "::" is the global qualifier.
const Name *makeName(Control *control, const QString &text)
{
    const bool global = text.startsWith(QLatin1String("::"));
    const Name *result = nullptr;
    // Qualified names nest to the left: "A::B::C" becomes ((A, B), C), and plain "A" stays a bare
    // identifier. For "::x" the first two characters are cut off before splitting, and x is then
    // qualified by a null name.
    for (const QString &part : text.mid(global ? 2 : 0).split(QStringLiteral("::"))) {
        const QByteArray utf8 = part.toUtf8();
        // The length counts UTF-8 bytes, not the characters of the QString, so the converted part
        // is kept in a local that lives through the call.
        const Name *id = control->identifier(utf8.constData(), quint32(utf8.size()));
        if (result)
            result = control->qualifiedNameId(result, id);
        else
            result = global ? control->qualifiedNameId(nullptr, id) : id;
    }
    return result;
}

// Has to produce the same format as markers(), since the two strings are compared as text.
QString at(const Symbol *symbol)
{
    return QStringLiteral("%1:%2").arg(symbol->line()).arg(symbol->column());
}

// The sort is by text, so "10:1" comes before "2:1". That does no harm as long as both positions()
// overloads sort the same way. A snippet without markers gives an empty list, which is how a row
// says that nothing must be found.
QStringList markers(const CppSnippet &s)
{
    QStringList positions;
    for (int i = 0; i < s.markerCount(); ++i)
        positions.append(QStringLiteral("%1:%2").arg(s.line(i)).arg(s.column(i)));
    positions.sort();
    return positions;
}

QStringList positions(const QList<LookupItem> &items)
{
    QStringList result;
    for (const LookupItem &item : items)
        result.append(item.declaration() ? at(item.declaration()) : QStringLiteral("<none>"));
    result.sort();
    return result;
}

// A null binding gives an empty list, as does a binding without symbols, so query() can pass the
// result of a failed type lookup straight in.
QStringList positions(ClassOrNamespace *binding)
{
    QStringList result;
    if (!binding)
        return result;
    for (Symbol *symbol : binding->symbols())
        result.append(at(symbol));
    result.sort();
    return result;
}

} // namespace

// Qt Test pairs the slots by name: X_data() is called before X(), so the two must be renamed
// together. Slots without a _data partner run once.
class tst_Bindings : public QObject
{
    Q_OBJECT

private slots:
    void query_data();
    void query();
    void includes_data();
    void includes();
    void blocks_data();
    void blocks();
    void functionTemplateArguments();
    void objectiveC_data();
    void objectiveC();
    void longChains_data();
    void longChains();
    void spentBudgetMakesNoBinding();
    void contextWithoutBindings();
    void debugOutput();
};

// Each row asks one binding, named by a path from the global binding, one
// question; the markers in the text are the declarations the answer holds
// (for a type lookup: the symbols of the binding found).
void tst_Bindings::query_data()
{
    // An empty "from" means the global binding. "operation" must be "lookup", "find" or
    // "lookupType"; query() fails the row on anything else. Values are streamed into a row in the
    // order of these columns.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");

    QTest::newRow("anonymous union member is a member")
        << QByteArray("struct S { union { int @a; float f; }; };\n") << "S" << "lookup" << "a";
    QTest::newRow("named anonymous struct's member is not")
        << QByteArray("struct S { struct { int b; } named; };\n") << "S" << "lookup" << "b";
    QTest::newRow("typedef'd anonymous struct's member is not")
        << QByteArray("typedef struct { int b; } T;\n") << "" << "lookup" << "b";
    // The struct has no name to point at, so the marker stands before its keyword.
    QTest::newRow("typedef'd anonymous struct is a nested type")
        << QByteArray("typedef @struct { int b; } T;\n") << "" << "lookupType" << "T";
    // Two markers: the declaration inside A and the definition outside it must both be in the
    // answer.
    QTest::newRow("nested class declared in and defined out of its class")
        << QByteArray("struct A { class @B; };\nclass A::@B { int x; };\n") << "" << "lookup"
        << "A::B";
    QTest::newRow("out-of-class definition joins the nested binding")
        << QByteArray("struct A { class @B; };\nclass A::@B { int x; };\n") << "" << "lookupType"
        << "A::B";
    QTest::newRow("inline namespace member found from the enclosing namespace")
        << QByteArray("namespace N { inline namespace V1 { struct @X {}; } }\n") << "N" << "lookup"
        << "X";
    QTest::newRow("inline namespace type found from the enclosing namespace")
        << QByteArray("namespace N { inline namespace V1 { struct @X {}; } }\n") << "N"
        << "lookupType" << "X";
    // The extern template line has no marker. The answer must be the class template inside __cxx11
    // alone, not a second basic_string bound directly in std that would shadow it.
    QTest::newRow("explicit instantiation outside the inline namespace hides nothing")
        << QByteArray("namespace std {\ninline namespace __cxx11 {\n"
                      "template <class T> class @basic_string { public: const T *c_str() const; };\n"
                      "}\nextern template class basic_string<char>;\n}\n")
        << "std" << "lookupType" << "basic_string";
    // Only the primary template is marked: X<int> stands outside V, yet asking N for X must still
    // lead to the template within V and not to the specialization.
    QTest::newRow("specialization outside the inline namespace specializes its template")
        << QByteArray("namespace N {\ninline namespace V {\ntemplate <class T> struct @X { int t; };\n"
                      "}\ntemplate <> struct X<int> { int i; };\n}\n")
        << "N" << "lookupType" << "X";
    // The inline namespace has no name to be found by. The row asks for a type that does not
    // exist, so the search must pass through everything here and come back empty.
    QTest::newRow("unnamed inline namespace around a specialization")
        << QByteArray("namespace N {\ninline namespace {\ntemplate <class T> struct X {};\n}\n"
                      "template <> struct X<int> {};\n}\n")
        << "N" << "lookupType" << "Missing";
    QTest::newRow("typedef of a class is that class's binding")
        << QByteArray("struct @A { int x; };\ntypedef A B;\n") << "" << "lookupType" << "B";
    QTest::newRow("typedef of a class finds its members")
        << QByteArray("struct A { int @x; };\ntypedef A B;\n") << "" << "lookup" << "B::x";
    // No marker, so no type is expected: the const makes the difference from the plain typedef
    // rows above.
    QTest::newRow("const typedef of a class is no nested type")
        << QByteArray("struct A { int x; };\ntypedef const A B;\n") << "" << "lookupType" << "B";
    QTest::newRow("typedef of a template instance finds its members")
        << QByteArray("template <class T> struct L { T @at; };\ntypedef L<int> IntList;\n") << ""
        << "lookup" << "IntList::at";
    // The typedef stands between the forward declaration and the definition. Both are marked, so B
    // must lead to the binding that also receives the later definition.
    QTest::newRow("typedef of a type declared after it")
        << QByteArray("namespace N { struct @A; typedef A B; struct @A {}; }\n") << "N" << "lookupType"
        << "B";
    // Only M is marked, so A must no longer be the answer once the alias reuses the name B.
    QTest::newRow("later namespace alias of the typedef's name wins")
        << QByteArray("struct A {};\nnamespace @M {}\ntypedef A B;\nnamespace B = M;\n") << ""
        << "lookupType" << "B";
    // Here a class, not a namespace alias, reuses the name, and the outcome differs: the binding
    // holds the symbols of both A and B.
    QTest::newRow("typedef's name taken by a later class joins the typedef's class")
        << QByteArray("struct @A {};\ntypedef A B;\nstruct @B;\n") << "" << "lookupType" << "B";
    // This row and the next have no class at the end of the typedefs. Resolving them must stop and
    // give an empty answer instead of going round for ever.
    QTest::newRow("typedef naming itself gives no type")
        << QByteArray("typedef B B;\n") << "" << "lookupType" << "B";
    QTest::newRow("mutual typedefs give no type")
        << QByteArray("typedef A B;\ntypedef B A;\n") << "" << "lookupType" << "A";
    // The friend rows ask once from A and once by the path A::F. The "declared class" row is the
    // counterpart in which the same name does get a binding.
    QTest::newRow("friend class makes no binding")
        << QByteArray("struct A { friend class F; int x; };\n") << "A" << "lookupType" << "F";
    QTest::newRow("friend class makes no global binding")
        << QByteArray("struct A { friend class F; int x; };\n") << "" << "lookupType" << "A::F";
    QTest::newRow("declared class makes a binding")
        << QByteArray("struct A { class @F; int x; };\n") << "A" << "lookupType" << "F";
    // Each namespace uses the other, so a search has to notice where it has already been. The
    // three rows cover a match in the second namespace, a match reached through the
    // enclosing-scope walk of find, and no match.
    QTest::newRow("using-directive cycle finds the other namespace")
        << QByteArray("namespace N1 { int a; using namespace N2; }\n"
                      "namespace N2 { int @b; using namespace N1; }\n")
        << "N1" << "lookup" << "b";
    QTest::newRow("using-directive cycle back to the first namespace")
        << QByteArray("namespace N1 { int @a; using namespace N2; }\n"
                      "namespace N2 { int b; using namespace N1; }\n")
        << "N2" << "find" << "a";
    QTest::newRow("using-directive cycle ends without a match")
        << QByteArray("namespace N1 { using namespace N2; }\n"
                      "namespace N2 { using namespace N1; }\n")
        << "N1" << "lookupType" << "Missing";
    // A is its own base. With duplicates kept by positions(), reporting x once for A and again for
    // the base would fail.
    QTest::newRow("self-inheriting class finds its member once")
        << QByteArray("struct A : A { int @x; };\n") << "A" << "lookup" << "x";
    QTest::newRow("self-inheriting class ends without a match")
        << QByteArray("struct A : A { int x; };\n") << "A" << "lookupType" << "Missing";
    QTest::newRow("classes inheriting from each other end")
        << QByteArray("struct B;\nstruct C : B { int @c; };\nstruct B : C { int b; };\n") << "B"
        << "lookup" << "c";
    QTest::newRow("base class member found")
        << QByteArray("struct B { int @m; };\nstruct D : B {};\n") << "D" << "lookup" << "m";
    QTest::newRow("injected class name is the class itself")
        << QByteArray("namespace N { struct @A { int x; }; }\n") << "N::A" << "lookupType" << "A";
    // The marker is on N, not on E: an unscoped enum has no binding of its own here, so its name
    // answers the binding that holds it. blocks() allows for the same rule.
    QTest::newRow("unscoped enum's name is a type of its namespace")
        << QByteArray("namespace @N { enum E { V }; }\n") << "N" << "lookupType" << "E";
    QTest::newRow("unscoped enumerator is a member of the namespace")
        << QByteArray("namespace N { enum E { @V }; }\n") << "N" << "lookup" << "V";
    QTest::newRow("scoped enumerator is not a member of the namespace")
        << QByteArray("namespace N { enum class E { V }; }\n") << "N" << "lookup" << "V";
    QTest::newRow("scoped enumerator through its enum")
        << QByteArray("namespace N { enum class E { @V }; }\n") << "N" << "lookup" << "E::V";
    // This row and the next ask for the same x from the same struct: find reaches the enclosing N,
    // while lookup gives nothing.
    QTest::newRow("find walks the enclosing namespaces, lookup does not")
        << QByteArray("namespace N { int @x; struct A { int y; }; }\n") << "N::A" << "find" << "x";
    QTest::newRow("lookup stays in its binding")
        << QByteArray("namespace N { int x; struct A { int y; }; }\n") << "N::A" << "lookup" << "x";
    // N has an x of its own, which is left unmarked: with the leading "::" it must not be
    // considered, although the search starts in N.
    QTest::newRow("leading :: starts at the global binding")
        << QByteArray("int @x;\nnamespace N { int x; }\n") << "N" << "find" << "::x";
    QTest::newRow("two definitions of a namespace are one binding")
        << QByteArray("namespace @N { int a; }\nnamespace @N { int b; }\n") << "" << "lookupType"
        << "N";
    QTest::newRow("members of both definitions of a namespace")
        << QByteArray("namespace N { int @a; }\nnamespace N { int @a(int); }\n") << "N" << "lookup"
        << "a";
    QTest::newRow("namespace alias is the aliased binding")
        << QByteArray("namespace @Long { int x; }\nnamespace S = Long;\n") << "" << "lookupType"
        << "S";
    QTest::newRow("using declaration delegates the type")
        << QByteArray("namespace N { struct X { int @m; }; }\nnamespace M { using N::X; }\n")
        << "M" << "lookup" << "X::m";
    // The definition of A::f is written at global level but belongs to A, so only the first line
    // is marked.
    QTest::newRow("out-of-class member definition is no namespace member")
        << QByteArray("void @f();\nstruct A { void f(); };\nvoid A::f() {}\n") << "" << "lookup"
        << "f";
    // Neither the friend, which is not a member of A, nor operator+, which is another kind of
    // operator, may appear. query() builds this name separately, since makeName() makes
    // identifiers only.
    QTest::newRow("operator member found by its kind, a friend is not")
        << QByteArray("struct A {\n  friend bool operator==(A, A);\n  int operator+(int);\n"
                      "  int @operator==(int);\n};\n")
        << "A" << "lookup" << "operator==";
}

// Resolves "from" to a binding, puts the one question to it and compares the positions of the
// answer with the markers.
void tst_Bindings::query()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, from);
    QFETCH(QString, operation);
    QFETCH(QString, name);

    const CppSnippet s(source);
    // A snippet that does not parse could leave its declarations out, and rows that expect an
    // empty answer would then pass for the wrong reason.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    CreateBindings bindings(s.document(), s.snapshot());
    Control *control = bindings.control().data();

    ClassOrNamespace *binding = bindings.globalBinding();
    // "N::A" becomes the path [N, A], resolved from the global binding down. The empty string is
    // kept out because splitting it would still give one part, an empty name.
    if (!from.isEmpty()) {
        QList<const Name *> path;
        for (const QString &part : from.split(QStringLiteral("::")))
            path.append(makeName(control, part));
        binding = bindings.lookupType(path);
    }
    QVERIFY(binding);

    const Name *looked = nullptr;
    // The prefix test matches both "lookup" and "lookupType". Only operator== is supported; the
    // comparison stops a row that names another operator before it silently asks for the wrong
    // one.
    if (operation.startsWith(QLatin1String("lookup")) && name.startsWith(QLatin1String("operator"))) {
        QCOMPARE(name, QString("operator=="));
        looked = control->operatorNameId(OperatorNameId::EqualEqualOp);
    } else {
        looked = makeName(control, name);
    }

    // lookup and find return items while lookupType returns a binding; the overloads of
    // positions() bring both to the same form.
    QStringList found;
    if (operation == QLatin1String("lookup"))
        found = positions(binding->lookup(looked));
    else if (operation == QLatin1String("find"))
        found = positions(binding->find(looked));
    else if (operation == QLatin1String("lookupType"))
        found = positions(binding->lookupType(looked));
    else
        QFAIL("unknown operation");
    QCOMPARE(found, markers(s));
}

// A header included twice is bound once; an include cycle ends.
void tst_Bindings::includes_data()
{
    // "cycle" is empty or holds exactly two names, the including file and the included one.
    // "namespaceFiles" has to be written in sorted order, because includes() sorts only the list
    // it found.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("cycle");
    QTest::addColumn<QString>("namespaceName");
    QTest::addColumn<QStringList>("namespaceFiles");

    // a.h is reached directly and through b.h. If it were bound twice, the list found would hold
    // "a.h" twice.
    QTest::newRow("header included by two files")
        << Files{{"a.h", "namespace N { int a; }\n"},
                 {"b.h", "#include \"a.h\"\nnamespace N { int b; }\n"}}
        << QByteArray("#include \"a.h\"\n#include \"b.h\"\n") << QStringList() << "N"
        << QStringList{"a.h", "b.h"};
    // main.cpp includes b.h, which includes a.h; the added pair makes a.h include b.h again. Each
    // of the three must contribute its part of N once.
    QTest::newRow("include cycle")
        << Files{{"a.h", "namespace N { int a; }\n"},
                 {"b.h", "#include \"a.h\"\nnamespace N { int b; }\n"}}
        << QByteArray("#include \"b.h\"\nnamespace N { int c; }\n") << QStringList{"a.h", "b.h"}
        << "N" << QStringList{"a.h", "b.h", "main.cpp"};
    QTest::newRow("file including itself")
        << Files{{"a.h", "namespace N { int a; }\n"}} << QByteArray("#include \"a.h\"\n")
        << QStringList{"a.h", "a.h"} << "N" << QStringList{"a.h"};
    // The include cannot be followed, and binding must still go on with the namespace in the main
    // file.
    QTest::newRow("header missing from the snapshot")
        << Files{} << QByteArray("#include \"gone.h\"\nnamespace N {}\n") << QStringList()
        << "N" << QStringList{"main.cpp"};
}

void tst_Bindings::includes()
{
    QFETCH(Files, files);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, cycle);
    QFETCH(QString, namespaceName);
    QFETCH(QStringList, namespaceFiles);

    const CppSnippet s(source, files);
    // The fixture checks files in order, so a cycle is closed by hand: the
    // first file of the pair includes the second.
    if (!cycle.isEmpty()) {
        // The include has to be recorded before CreateBindings is constructed below, or the
        // bindings would be built from files without a cycle.
        s.document(cycle.at(0))->recordInclude(
            Document::Include(cycle.at(1), cycle.at(1), 1, Client::QuotedInclude));
    }

    CreateBindings bindings(s.document(), s.snapshot());
    ClassOrNamespace *binding
        = bindings.globalBinding()->lookupType(makeName(bindings.control().data(), namespaceName));
    QVERIFY(binding);
    // Each symbol of the binding is one definition of the namespace, so the file names show which
    // files were bound and how often.
    QStringList boundFiles;
    for (Symbol *symbol : binding->symbols())
        boundFiles.append(QString::fromUtf8(symbol->fileName()));
    boundFiles.sort();
    QCOMPARE(boundFiles, namespaceFiles);
}

// Blocks get a binding only when they declare something that needs one.
void tst_Bindings::blocks_data()
{
    // The marker has another role here: it picks the block to test, which s.scope() returns. An
    // empty "typeName" skips the type lookup even where a binding is expected, as for an anonymous
    // struct.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("hasBinding");

    QTest::newRow("statements only")
        << QByteArray("void f() { int x = 1; x++; @ }\n") << QString() << false;
    QTest::newRow("local class")
        << QByteArray("void f() { struct Local { int m; }; @ }\n") << "Local" << true;
    QTest::newRow("local class in a nested block")
        << QByteArray("void f() { { struct Inner {}; @ } }\n") << "Inner" << true;
    QTest::newRow("local unscoped enum") << QByteArray("void f() { enum E { V }; @ }\n") << "E"
                                         << true;
    QTest::newRow("local anonymous struct")
        << QByteArray("void f() { struct { int m; } s; @ }\n") << QString() << true;
    QTest::newRow("member function body")
        << QByteArray("struct A { void f() { struct Local {}; @ } };\n") << "Local" << true;
    // Neither the directive nor the nested block with a plain variable is enough to give the
    // function's block a binding.
    QTest::newRow("using directive only")
        << QByteArray("namespace N { int n; }\nvoid f() { using namespace N; { int x; } @ }\n")
        << QString() << false;
    QTest::newRow("local class in a nested block of a class template's member")
        << QByteArray("template <class T> struct A { void f(); };\n"
                      "template <class T> void A<T>::f() { { struct Inner {}; @ } }\n")
        << "Inner" << true;
    // A typedef alone is enough for a binding; with an empty type name the row checks only that
    // the binding exists and belongs to the block.
    QTest::newRow("local typedef only")
        << QByteArray("struct A {};\nvoid f() { typedef A Alias; @ }\n") << QString() << true;
    QTest::newRow("out-of-class member function body")
        << QByteArray("namespace N { struct A { void f(); }; }\n"
                      "void N::A::f() { struct Local {}; @ }\n")
        << "Local" << true;
}

// Finds the function around the marked block, asks its binding for the block's binding, and then
// checks that a local type can be found from the block but not from the function itself.
void tst_Bindings::blocks()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, typeName);
    QFETCH(bool, hasBinding);

    const CppSnippet s(source);
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    Block *block = s.scope()->asBlock();
    QVERIFY(block);
    // The marker may be in a nested block. For Inner the walk goes from the inner block to the
    // function body and then to the function, whose binding is the one that knows the blocks.
    Scope *outer = block->enclosingScope();
    while (outer && outer->asBlock())
        outer = outer->enclosingScope();
    Function *function = outer ? outer->asFunction() : nullptr;
    QVERIFY(function);

    CreateBindings bindings(s.document(), s.snapshot());
    ClassOrNamespace *functionBinding = bindings.lookupType(function);
    QVERIFY(functionBinding);
    ClassOrNamespace *blockBinding = functionBinding->blockBinding(block);
    QCOMPARE(blockBinding != nullptr, hasBinding);
    if (!blockBinding)
        return;
    // The block itself must be the first symbol of its binding. value(0) gives null for an empty
    // list, so that case fails the comparison instead of reading past the end. The cast gives both
    // sides the same type, as QCOMPARE wants.
    QCOMPARE(blockBinding->symbols().value(0), static_cast<Symbol *>(block));
    if (typeName.isEmpty())
        return;
    const Name *name = makeName(bindings.control().data(), typeName);
    ClassOrNamespace *local = functionBinding->lookupType(name, block);
    QVERIFY(local);
    // An enum's name answers the binding that holds the enum.
    if (local != blockBinding)
        QCOMPARE(local->parent(), blockBinding);
    // Without the block as starting point the local name must stay hidden.
    QVERIFY(!functionBinding->lookupType(name));
    // From inside the block the search walks out to the block's binding.
    QCOMPARE(local->blockBinding(block), blockBinding);
}

// A function template named with explicit arguments: the item's type is the
// template with those arguments bound, its declaration the template itself.
void tst_Bindings::functionTemplateArguments()
{
    const CppSnippet s("template <typename T, typename U = T>\n"
                       "U @convert(T value) { return value; }\n");
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    CreateBindings bindings(s.document(), s.snapshot());
    Control *control = bindings.control().data();
    // Passed below by address with a count of 1, as a list of one template argument: the name
    // asked for is convert<int>.
    const FullySpecifiedType intType(control->integerType(IntegerType::Int));
    const TemplateNameId *name = control->templateNameId(control->identifier("convert"), false,
                                                         &intType, 1);
    const QList<LookupItem> items = bindings.globalBinding()->lookup(name);
    QCOMPARE(positions(items), markers(s));
    QVERIFY(items.first().declaration()->asTemplate());
    Template *instance = items.first().type()->asTemplateType();
    QVERIFY(instance);
    // The instance must be an object of its own, apart from the template declared in the snippet.
    QVERIFY(instance != items.first().declaration());
    Function *function = instance->declaration() ? instance->declaration()->asFunction() : nullptr;
    QVERIFY(function);
    const Overview oo;
    // Only T was given. The return type U has to pick up its default, T, and through it int; the
    // parameter has type T directly.
    QCOMPARE(oo.prettyType(function->returnType()), QString("int"));
    QCOMPARE(oo.prettyType(function->argumentAt(0)->type()), QString("int"));
}

// Objective-C classes and protocols are global bindings whose base class and
// protocols are usings.
void tst_Bindings::objectiveC_data()
{
    // "marker" is an index into the snippet's markers in text order: 0 is fromProtocol, 1 is
    // fromBase and 2 is own. -1 expects no result.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("marker");

    QTest::newRow("own method") << "Derived" << "own" << 2;
    QTest::newRow("base class method") << "Derived" << "fromBase" << 1;
    QTest::newRow("protocol method") << "Derived" << "fromProtocol" << 0;
    // The search goes from a class to its bases, not the other way: Base must not see a method of
    // Derived.
    QTest::newRow("not in the base") << "Base" << "own" << -1;
    QTest::newRow("forward-declared class has a binding") << "Later" << "own" << -1;
}

void tst_Bindings::objectiveC()
{
    QFETCH(QString, from);
    QFETCH(QString, name);
    QFETCH(int, marker);

    // '@' opens the Objective-C keywords, so this snippet uses '$' as its marker.
    const CppSnippet s("@class Later;\n"
                       "@protocol P\n$- (int)fromProtocol;\n@end\n"
                       "@interface Base\n$- (int)fromBase;\n@end\n"
                       "@interface Derived : Base <P>\n$- (int)own;\n@end\n",
                       {}, QStringLiteral("main.m"), '$');
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().join('\n')));
    CreateBindings bindings(s.document(), s.snapshot());
    Control *control = bindings.control().data();
    ClassOrNamespace *binding = bindings.globalBinding()->lookupType(makeName(control, from));
    QVERIFY(binding);
    QVERIFY(binding->symbols().value(0)->name());
    const QStringList found = positions(binding->lookup(makeName(control, name)));
    const QStringList expected = marker < 0 ? QStringList()
                                            : QStringList{QStringLiteral("%1:%2")
                                                              .arg(s.line(marker))
                                                              .arg(s.column(marker))};
    QCOMPARE(found, expected);
}

// Chains of bases and using directives: one of ordinary length is followed
// to its end, a very long one ends quickly without exhausting the stack.
void tst_Bindings::longChains_data()
{
    // "found" says whether the first member, m0, can be reached from the last link.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("found");

    QTest::newRow("ordinary class hierarchy") << "bases" << 30 << true;
    QTest::newRow("very long class hierarchy") << "bases" << 5000 << false;
    QTest::newRow("ordinary using-directive chain") << "usings" << 30 << true;
    QTest::newRow("very long using-directive chain") << "usings" << 5000 << false;
}

void tst_Bindings::longChains()
{
    QFETCH(QString, kind);
    QFETCH(int, length);
    QFETCH(bool, found);

    // Each Ci declares mi and derives from, or uses, the one before.
    QByteArray source;
    // For i = 1 the loop writes "struct C1 : C0 { int m1; };" or "namespace C1 { int m1; using
    // namespace C0; }". Link 0 has no predecessor, and the text "-1" computed for it is not used.
    const bool bases = kind == QLatin1String("bases");
    for (int i = 0; i < length; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray previous = QByteArray::number(i - 1);
        if (bases)
            source += "struct C" + n + (i ? " : C" + previous : QByteArray()) + " { int m" + n + "; };\n";
        else
            source += "namespace C" + n + " { int m" + n
                      + (i ? "; using namespace C" + previous : QByteArray()) + "; }\n";
    }
    const CppSnippet s(source);
    // value(0) gives just the first message and is also valid when the list is empty.
    QVERIFY2(s.diagnostics().isEmpty(), qPrintable(s.diagnostics().value(0)));

    CreateBindings bindings(s.document(), s.snapshot());
    Control *control = bindings.control().data();
    const auto binding = [&](int i) {
        return bindings.globalBinding()->lookupType(control->identifier("C" + QByteArray::number(i)));
    };
    const auto member = [&](int i) { return control->identifier("m" + QByteArray::number(i)); };
    QVERIFY(binding(length - 1));
    // The longest way through the chain: 29 steps for the ordinary rows and 4999 for the very long
    // ones, where the search is expected to give up.
    QCOMPARE(!binding(length - 1)->lookup(member(0)).isEmpty(), found);

    // Later queries start afresh, and what the spent one left half bound is
    // bound in full: every link of the chain is still there.
    const int reach = 10;
    // Asks the last links for the member ten links back, a distance that must succeed whatever the
    // length. With 30 links, i runs from 29 down to 10; with 5000, the second condition limits it
    // to the 300 values from 4999 to 4700.
    for (int i = length - 1; i >= reach && i >= length - 300; --i)
        QVERIFY2(!binding(i)->lookup(member(i - reach)).isEmpty(), qPrintable(QString::number(i)));
    // Linear in the chain: about 7 units a link today; quadratic would be thousands.
    const long long work = bindings.budget().work();
    QVERIFY2(work < 20LL * length + 1000, qPrintable(QString::number(work)));
}

// A search cut short by the budget may miss a nested type that exists; it
// must not make a second binding that would hide the first.
void tst_Bindings::spentBudgetMakesNoBinding()
{
    const CppSnippet s("namespace N { struct @A { int x; }; }\n");
    CreateBindings bindings(s.document(), s.snapshot());
    Control *control = bindings.control().data();
    ClassOrNamespace *n = bindings.globalBinding()->lookupType(control->identifier("N"));
    QVERIFY(n);
    // Shows that A is found while there is budget left, so the null results below come from the
    // spent budget.
    QCOMPARE(positions(n->lookupType(control->identifier("A"))), markers(s));
    {
        // The vector keeps the steps alive up to the closing brace, so the budget stays spent
        // during both calls. The lookups after the block depend on the steps being gone.
        std::vector<std::unique_ptr<LookupBudget::Step>> steps;
        while (!bindings.budget().spent())
            steps.emplace_back(new LookupBudget::Step(bindings.budget()));
        // A exists and B does not, yet both calls must give null: with the budget spent, a type
        // that was not found cannot be told from one that is missing, so nothing may be created.
        QVERIFY(!n->findOrCreateNestedType(control->identifier("A")));
        QVERIFY(!n->findOrCreateNestedType(control->identifier("B")));
    }
    // A must still answer with its one declaration, and the refused call must not have left a B
    // behind.
    QCOMPARE(positions(n->lookupType(control->identifier("A"))), markers(s));
    QVERIFY(!n->lookupType(control->identifier("B")));
}

// A default-made context has no bindings; asking it gives nothing.
void tst_Bindings::contextWithoutBindings()
{
    const CppSnippet s("namespace N { int x; }\nvoid f() { @ }\n");
    const LookupContext context;
    QVERIFY(context.bindings().isNull());
    // A control of the test's own makes the name, since this context has no bindings to take one
    // from. It must live as long as the name is used.
    Control control;
    const Name *name = control.identifier("x");
    QVERIFY(context.lookup(name, s.scope()).isEmpty());
    QVERIFY(!context.lookupType(name, s.scope()));
    QVERIFY(!context.lookupType(s.scope()));
}

// With the debug switch on, type lookups say where they look and name
// lookups what they found.
void tst_Bindings::debugOutput()
{
    // With the variable already set, this process is the one printing lookups, so it must not
    // start another run of itself.
    if (qEnvironmentVariableIsSet("ORB_LOOKUPCONTEXT_DEBUG"))
        QSKIP("runs only in the parent test");
    // The argument is a slot and a row name, so it has to match the row in query_data() to the
    // letter.
    const TestLib::SelfRun run = TestLib::rerunSelf({"query:base class member found"}, "ORB_LOOKUPCONTEXT_DEBUG");
    // Checked first, because the exit code and output mean little for a run that did not finish.
    QVERIFY(run.finished);
    const QByteArray &output = run.output;
    QCOMPARE(run.exitCode, 0);
    // The three messages follow the row's path: D is looked up from the unnamed global binding,
    // its base B is resolved from D, and m is then found in B.
    QVERIFY2(output.contains("Looking up \"D\" in \"\""), output.constData());
    QVERIFY2(output.contains("Looking up \"B\" in \"D\""), output.constData());
    QVERIFY2(output.contains("Found \"m\" in \"B\""), output.constData());
}

// The tests need no GUI application object, so they run without a display. The moc file is
// included after this because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_Bindings)

#include "tst_bindings.moc"
