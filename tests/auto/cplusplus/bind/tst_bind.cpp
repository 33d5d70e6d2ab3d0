/*
 * Binds short C++, Objective-C and Qt-flavoured sources and compares the symbols, types, names and
 * diagnostics that come out with expected values. Most slots get their document from bound(), or
 * from preprocessedAndBound() where macro expansion matters, then walk down from the global
 * symbols by index or by printed name. A slot with a table runs once for each row of the function
 * whose name adds _data, and fetches the columns declared there. Two slots parse without checking
 * and call Bind by hand on chosen nodes with a scope they create. Documents are built anew in each
 * run, so rows share no state.
 */
#include <cplusplus/ast.h>
#include <cplusplus/bind.h>
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/environment.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/types.h>

#include <testlib/capturefd.h>

#include <QtTest>

using namespace CPlusPlus;

// Qt Test finds the private slots through the meta-object and runs them in declaration order. The
// pairing of a slot with its table rests on the name alone, so both must be renamed together;
// otherwise QFETCH finds no data.
class tst_Bind : public QObject
{
    Q_OBJECT

private slots:
    void specifiers_data();
    void specifiers();
    void declarators_data();
    void declarators();
    void functionQualifiers();
    void deductionInitializers_data();
    void deductionInitializers();
    void argumentDefaults_data();
    void argumentDefaults();
    void enumeratorValues_data();
    void enumeratorValues();
    void members_data();
    void members();
    void declarationDiagnostics_data();
    void declarationDiagnostics();
    void templates();
    void repairedClassName_data();
    void repairedClassName();
    void templateIdsAndGlobalNames();
    void explicitInstantiations_data();
    void explicitInstantiations();
    void blocks();
    void rangeFor_data();
    void rangeFor();
    void rangeOverLambda_data();
    void rangeOverLambda();
    void expressionOrDeclaration();
    void lambda();
    void cxx17Names_data();
    void cxx17Names();
    void variadicFunctionTypeSpecialization();
    void names_data();
    void names();
    void qtProperty_data();
    void qtProperty();
    void qtMembers();
    void objcVisibility();
    void objcFastCheckKeepsMethods();
    void objcUnnamedMethodSkipped();
    void nestingLimit();
    void unreachableNode();
    void quietBinding_data();
    void quietBinding();
};

// Creates a document, sets its text and checks it in one go. Neither a failed parse nor a
// diagnostic is reported from here: callers compare diagnosticTexts() when it matters. They also
// keep the returned pointer in a local while reading raw symbol pointers out of the document. The
// text is not preprocessed, so directives and macros need preprocessedAndBound().
static Document::Ptr bound(const QByteArray &source,
                           Document::CheckMode mode = Document::CheckWithBodies)
{
    // The name is just a label; the text is set from memory on the next line.
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->setUtf8Source(source);
    // The text has to be set before this call. With CheckWithoutBodies functions are still
    // declared but get no body block, as blocks() shows.
    doc->check(mode);
    return doc;
}

// The source as the preprocessor hands it over, expansion marks included.
static Document::Ptr preprocessedAndBound(const QByteArray &source)
{
    // A fresh environment for each call keeps the macros of one row out of the next. It is
    // declared before the preprocessor that holds its address, and so is destroyed after it.
    Environment environment;
    Preprocessor preprocessor(nullptr, &environment);
    return bound(preprocessor.run(QStringLiteral("a.cpp"), source));
}

// Keeps the texts in the order of reporting and drops positions and levels, so comparing the list
// checks wording, number and order at once.
static QStringList diagnosticTexts(const Document::Ptr &doc)
{
    QStringList texts;
    for (const Document::DiagnosticMessage &message : doc->diagnosticMessages())
        texts.append(message.text());
    return texts;
}

// Prints with the default settings of Overview. For an unnamed argument the result equals an empty
// string, which argumentDefaults() relies on.
static QString nameText(const Name *name)
{
    return Overview().prettyName(name);
}

// Returns the first direct member whose printed name matches, so with duplicates the earliest
// declaration wins. Nested scopes are not searched; countNamed() does that. A null scope behaves
// like an empty one and gives null. Comparing printed text lets callers look up Objective-C
// selectors such as "setX:y:" in the same way.
static Symbol *member(Scope *scope, const QString &name)
{
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        if (nameText(scope->memberAt(i)->name()) == name)
            return scope->memberAt(i);
    }
    return nullptr;
}

// Maps a missing literal to "<unset>", so that a row can tell "no value recorded" from a recorded
// text. The stored size sets the length, not a terminator.
static QString literalText(const StringLiteral *literal)
{
    return literal ? QString::fromUtf8(literal->chars(), int(literal->size()))
                   : QStringLiteral("<unset>");
}

// Gives -1 for a type that is not an integer type, the value the tables use for "not of this
// sort".
static int integerKind(const FullySpecifiedType &type)
{
    return type->asIntegerType() ? type->asIntegerType()->kind() : -1;
}

// Follows the same -1 convention as integerKind(). Each row of specifiers_data() has -1 in at
// least one of the two columns.
static int floatKind(const FullySpecifiedType &type)
{
    return type->asFloatType() ? type->asFloatType()->kind() : -1;
}

void tst_Bind::specifiers_data()
{
    // QFETCH looks columns up by name and type, so these declarations must agree with the fetches
    // in specifiers().
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("integer");
    QTest::addColumn<int>("floating");
    QTest::addColumn<bool>("isUnsigned");
    QTest::addColumn<QStringList>("diagnostics");

    const QStringList none;
    const QStringList duplicateType{QStringLiteral("duplicate data type in declaration")};
    // Row values must have exactly the type of their column. The enum value is therefore cast to
    // int, and the source is wrapped in QByteArray because Qt Test stores a bare string literal as
    // a QString.
    QTest::newRow("unsigned long long")
        << QByteArray("unsigned long long x;") << int(IntegerType::LongLong) << -1 << true << none;
    QTest::newRow("long double") << QByteArray("long double x;") << -1
                                 << int(FloatType::LongDouble) << false << none;
    // The order of the two words does not matter: "double long" gives the same kind as "long
    // double", without a diagnostic.
    QTest::newRow("double long") << QByteArray("double long x;") << -1
                                 << int(FloatType::LongDouble) << false << none;
    // A plain "int" does not replace a more specific length that stands beside it, whichever comes
    // first: here "long" follows it, in the next row "short" precedes it.
    QTest::newRow("int long keeps long")
        << QByteArray("int long x;") << int(IntegerType::Long) << -1 << false << none;
    QTest::newRow("short int") << QByteArray("short int x;") << int(IntegerType::Short) << -1
                               << false << none;
    // Conflicting words are reported once and the later one stays, so "short long" ends as Long.
    QTest::newRow("short long") << QByteArray("short long x;") << int(IntegerType::Long) << -1
                                << false << duplicateType;
    // The first two words combine to LongLong. The third is the duplicate, and the result is Long
    // rather than LongLong.
    QTest::newRow("long long long") << QByteArray("long long long x;") << int(IntegerType::Long)
                                    << -1 << false << duplicateType;
    // Unlike "int long", this pair is a conflict: "int" replaces "char" and the duplicate is
    // reported.
    QTest::newRow("char int") << QByteArray("char int x;") << int(IntegerType::Int) << -1 << false
                              << duplicateType;
    // A repeated qualifier is reported with its own text and leaves the type as it is.
    QTest::newRow("const twice")
        << QByteArray("const const int x;") << int(IntegerType::Int) << -1 << false
        << QStringList{QStringLiteral("duplicate `const'")};
    // With no other type word there is neither an integer nor a float type, so both kinds are -1
    // and just the unsigned flag is set.
    QTest::newRow("unsigned twice")
        << QByteArray("unsigned unsigned x;") << -1 << -1 << true
        << QStringList{QStringLiteral("duplicate `unsigned'")};
}

void tst_Bind::specifiers()
{
    QFETCH(QByteArray, source);
    QFETCH(int, integer);
    QFETCH(int, floating);
    QFETCH(bool, isUnsigned);
    QFETCH(QStringList, diagnostics);

    const Document::Ptr doc = bound(source);
    // A duplicate specifier must not cost the declaration: one symbol is expected even in rows
    // with diagnostics.
    QCOMPARE(doc->globalSymbolCount(), 1);
    Declaration *x = doc->globalSymbolAt(0)->asDeclaration();
    QVERIFY(x);
    QCOMPARE(integerKind(x->type()), integer);
    QCOMPARE(floatKind(x->type()), floating);
    // Signedness is a flag of the FullySpecifiedType itself, hence the dot, while the kind belongs
    // to the type it wraps and is reached through the arrow.
    QCOMPARE(x->type().isUnsigned(), isUnsigned);
    QCOMPARE(diagnosticTexts(doc), diagnostics);
}

void tst_Bind::declarators_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QStringList>("diagnostics");

    // Shared by the rows without diagnostics. The printed column holds the whole declaration as
    // Overview writes it, name and return type included.
    const QStringList none;
    QTest::newRow("function returning pointer")
        << QByteArray("int *f();") << QStringLiteral("int *f()") << none;
    // The parentheses decide the reading: here the variable is a pointer to a function, while in
    // the row above the function returns a pointer.
    QTest::newRow("pointer to function")
        << QByteArray("int (*fp)(int);") << QStringLiteral("int (*fp)(int)") << none;
    QTest::newRow("const pointer") << QByteArray("int *const p;")
                                   << QStringLiteral("int * const p") << none;
    // Here g takes a char and returns a pointer to a function from int to int. The printer writes
    // the return type first as a unit, so the text differs in form from the source.
    QTest::newRow("function returning function pointer")
        << QByteArray("int (*g(char))(int);") << QStringLiteral("int (*)(int) g(char)") << none;
    // The ill-formed type is still built and printed next to the diagnostic, so a reader of the
    // symbol sees what was written.
    QTest::newRow("pointer to reference")
        << QByteArray("int &*p;") << QStringLiteral("int &*p")
        << QStringList{QStringLiteral("cannot declare pointer to a reference")};
    // The space matters: "& &" is two reference tokens and an error, whereas the "&&" of the next
    // row is one token for an rvalue reference.
    QTest::newRow("reference to reference")
        << QByteArray("int & &r;") << QStringLiteral("int & &r")
        << QStringList{QStringLiteral("cannot declare reference to a reference")};
    QTest::newRow("rvalue reference") << QByteArray("int &&r;") << QStringLiteral("int &&r")
                                      << none;
    // The bound 10 does not reach the type: it prints as "[]", and declarators() expects a size of
    // 0.
    QTest::newRow("array of any size") << QByteArray("int a[10];") << QStringLiteral("int a[]")
                                       << none;
}

void tst_Bind::declarators()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, printed);
    QFETCH(QStringList, diagnostics);

    const Document::Ptr doc = bound(source);
    QCOMPARE(doc->globalSymbolCount(), 1);
    Symbol *symbol = doc->globalSymbolAt(0);
    Overview overview;
    // The rows for functions spell the return type, as in "int *f()", so it has to be printed
    // here.
    overview.printReturnTypes = true;
    QCOMPARE(overview.prettyType(symbol->type(), symbol->name()), printed);
    QCOMPARE(diagnosticTexts(doc), diagnostics);
    // Just the row with the array gets here; for the others the conversion gives null.
    if (ArrayType *array = symbol->type()->asArrayType())
        QCOMPARE(array->size(), 0u);
}

void tst_Bind::functionQualifiers()
{
    // The methods are read by index below, so f, g, h and i must stay in this order.
    const Document::Ptr doc = bound("struct S { virtual void f() const override; void g(...);\n"
                                    "  int &h() &; int &&i() const &&; };");
    Class *s = doc->globalSymbolAt(0)->asClass();
    QVERIFY(s);
    // A method without a body is a declaration whose type is the Function. That is why the
    // qualifiers are reached through type() and not through asFunction().
    Function *f = s->memberAt(0)->type()->asFunctionType();
    QVERIFY(f);
    QVERIFY(f->isConst());
    QVERIFY(f->isOverride());
    QVERIFY(f->isVirtual());
    QVERIFY(!f->isFinal());
    // The function hangs from the type of a declaration, yet its enclosing scope must still be the
    // class. The cast gives both sides of the comparison the same pointer type.
    QCOMPARE(f->enclosingScope(), static_cast<Scope *>(s));
    QCOMPARE(nameText(f->name()), QStringLiteral("f"));
    Function *g = s->memberAt(1)->type()->asFunctionType();
    QVERIFY(g);
    // An ellipsis alone, with no named parameter before it, is enough to make the function
    // variadic.
    QVERIFY(g->isVariadic());
    QVERIFY(!g->isConst());
    QCOMPARE(g->refQualifier(), Function::NoRefQualifier);
    Function *h = s->memberAt(2)->type()->asFunctionType();
    QVERIFY(h);
    QCOMPARE(h->refQualifier(), Function::LvalueRefQualifier);
    Function *i = s->memberAt(3)->type()->asFunctionType();
    QVERIFY(i);
    // The "const" before "&&" must survive beside the ref-qualifier, so both are checked on the
    // same function.
    QCOMPARE(i->refQualifier(), Function::RvalueRefQualifier);
    QVERIFY(i->isConst());
}

// A variable named with a class template alone keeps its "(...)" or
// "{...}" initializer for the deduction of the arguments, in C++17 only.
void tst_Bind::deductionInitializers_data()
{
    // Each declaration is appended to the templates X and n::Y and the variable "int a" that
    // deductionInitializers() supplies.
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<bool>("cxx17");
    QTest::addColumn<QString>("initializer");

    QTest::newRow("parenthesized") << QByteArray("X x(1);") << true << "(1)";
    QTest::newRow("braced") << QByteArray("X x{1, 2};") << true << "{1, 2}";
    QTest::newRow("qualified") << QByteArray("n::Y x(1);") << true << "(1)";
    // By its form this could also declare a function that takes a type named a. Because a is a
    // variable in the fixture, the row expects a variable with the initializer "(a)".
    QTest::newRow("also-a-function") << QByteArray("X x(a);") << true << "(a)";
    QTest::newRow("cxx11") << QByteArray("X x(1);") << false << "<unset>";
    // The same text without the C++17 feature still has to bind as a variable, but its initializer
    // is not kept.
    QTest::newRow("cxx11-also-a-function") << QByteArray("X x(a);") << false << "<unset>";
    // With the template arguments written out nothing is left to deduce, so the initializer is
    // dropped even in C++17.
    QTest::newRow("arguments-written") << QByteArray("X<int> x(1);") << true << "<unset>";
    // The "=" form is not one of the kept forms: no text is recorded, although the type names the
    // template alone.
    QTest::newRow("copy-initialized") << QByteArray("X x = X(1);") << true << "<unset>";
}

void tst_Bind::deductionInitializers()
{
    QFETCH(QByteArray, declaration);
    QFETCH(bool, cxx17);
    QFETCH(QString, initializer);

    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    // This is a copy, so the change takes effect only once it is handed back, and that happens
    // before the text is set and checked.
    LanguageFeatures features = doc->languageFeatures();
    features.cxx17 = cxx17;
    doc->setLanguageFeatures(features);
    doc->setUtf8Source("template <class T> struct X { X(T); };\n"
                       "namespace n { template <class T> struct Y { Y(T); }; }\n"
                       "int a;\n" + declaration);
    doc->check();
    // The fixture and the row must both bind without a diagnostic, including "X x(a);" in either
    // language mode. The joined texts become the failure message.
    QVERIFY2(doc->diagnosticMessages().isEmpty(), qPrintable(diagnosticTexts(doc).join('\n')));
    // X, n and a are declared first, so the variable is found by name rather than by index.
    Declaration *x = member(doc->globalNamespace(), QStringLiteral("x"))->asDeclaration();
    QVERIFY(x);
    QCOMPARE(literalText(x->initializer()), initializer);
}

void tst_Bind::argumentDefaults_data()
{
    // Names and defaults run parallel, with one entry in each for every parameter of the function.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("preprocessed");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("defaults");

    // The first parameter has neither a name nor a default, hence the empty string and "<unset>".
    // Spaces inside a default stay, as in "g( 1 )", but those around it do not belong to the text.
    QTest::newRow("token texts")
        << QByteArray("void f(int, int a = 1, char *p = g( 1 ), int q = x+y);") << false
        << QStringList{QString(), "a", "p", "q"} << QStringList{"<unset>", "1", "g( 1 )", "x+y"};
    // A default printed in a signature must read as it was written.
    QTest::newRow("literals keep their quotes")
        << QByteArray("void f(char c = 'g', const char *s = h(\"a b\"), wchar_t w = L'x', "
                      "const char *t = u8\"z\", const char *r = R\"(y)\");")
        << false << QStringList{"c", "s", "w", "t", "r"}
        << QStringList{"'g'", "h(\"a b\")", "L'x'", "u8\"z\"", "R\"(y)\""};
    // The defaults show what the macros expand to, not the macro names: SPACE gives a quoted blank
    // and TEXT(a) the string "a" with its quotes.
    QTest::newRow("literals from an expansion")
        << QByteArray("#define SPACE ' '\n#define TEXT(x) #x\n"
                      "void f(char c = SPACE, const char *s = TEXT(a));")
        << true << QStringList{"c", "s"} << QStringList{"' '", "\"a\""};
    // The text types an «auto» variable: without its suffix a user-defined
    // literal would read as a plain string.
    QTest::newRow("literals keep their suffixes and u8")
        << QByteArray("void f(const char *s = \"x\"_s, int n = 10_km, char c = u8'a', "
                      "const char *w = L\"y\"s);")
        << false << QStringList{"s", "n", "c", "w"}
        << QStringList{"\"x\"_s", "10_km", "u8'a'", "L\"y\"s"};
}

void tst_Bind::argumentDefaults()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, preprocessed);
    QFETCH(QStringList, names);
    QFETCH(QStringList, defaults);
    const Document::Ptr doc = preprocessed ? preprocessedAndBound(source) : bound(source);
    QVERIFY(doc->globalSymbolCount() > 0);
    // The function is the last global symbol in every row. It has no body, so it is reached
    // through the type of its declaration.
    Function *f = doc->globalSymbolAt(doc->globalSymbolCount() - 1)->type()->asFunctionType();
    QVERIFY(f);
    // Checked before the loop, so that a wrong number of parameters fails here with both counts.
    QCOMPARE(f->argumentCount(), names.size());
    QStringList argumentNames;
    QStringList argumentDefaults;
    for (int i = 0; i < f->argumentCount(); ++i) {
        Argument *argument = f->argumentAt(i)->asArgument();
        argumentNames.append(nameText(argument->name()));
        argumentDefaults.append(literalText(argument->initializer()));
    }
    QCOMPARE(argumentNames, names);
    QCOMPARE(argumentDefaults, defaults);
}

void tst_Bind::enumeratorValues_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("values");

    // Traced through: a starts at 0, b is given 5, c counts on to 6, and d copies the value of b,
    // which is 5.
    QTest::newRow("counted and copied")
        << QByteArray("enum E { a, b = 5, c, d = b };") << QStringList{"0", "5", "6", "5"};
    // Counting on works from decimal texts. After "0x10" the next value is left unset instead of
    // being guessed.
    QTest::newRow("after hex") << QByteArray("enum E { a = 0x10, b };")
                               << QStringList{"0x10", "<unset>"};
    // A sign is enough to stop the counting: b has no recorded value although the one before it is
    // "-1".
    QTest::newRow("after negative") << QByteArray("enum E { a = -1, b };")
                                    << QStringList{"-1", "<unset>"};
    // A value that names an earlier enumerator takes over that enumerator's text, so b reads "1 <<
    // 2" and not "a".
    QTest::newRow("expression text") << QByteArray("enum E { a = 1 << 2, b = a };")
                                     << QStringList{"1 << 2", "1 << 2"};
    QTest::newRow("scoped") << QByteArray("enum class E : int { a, b };")
                            << QStringList{"0", "1"};
    // 010 is eight: counting on from its digits would say the next is 11.
    QTest::newRow("after octal") << QByteArray("enum E { a = 010, b, c = 0, d };")
                                 << QStringList{"010", "<unset>", "0", "1"};
    // The value is the largest a signed 64-bit integer can hold, and one more would overflow it.
    // The next value stays unset even though the enum's own unsigned type has room for it.
    QTest::newRow("after the largest value")
        << QByteArray("enum E : unsigned long long { a = 9223372036854775807, b };")
        << QStringList{"9223372036854775807", "<unset>"};
}

void tst_Bind::enumeratorValues()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, values);

    const Document::Ptr doc = bound(source);
    Enum *e = doc->globalSymbolAt(0)->asEnum();
    QVERIFY(e);
    // The expectation comes from the source text itself, so a row needs no separate column for it.
    QCOMPARE(e->isScoped(), source.contains("enum class"));
    QStringList found;
    for (int i = 0; i < e->memberCount(); ++i) {
        Declaration *declaration = e->memberAt(i)->asDeclaration();
        // The value is kept on the enumerator form of the declaration, so the conversion must
        // succeed before it is read on the next line.
        QVERIFY(declaration && declaration->asEnumeratorDeclarator());
        found.append(literalText(declaration->asEnumeratorDeclarator()->constantValue()));
    }
    QCOMPARE(found, values);
}

void tst_Bind::members_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("memberName");
    QTest::addColumn<int>("visibility");
    // Holds -1 for a member that is not a function; see how members() computes it.
    QTest::addColumn<int>("methodKey");
    QTest::addColumn<bool>("pureVirtual");

    QTest::newRow("class default private")
        << QByteArray("class C { int m; };") << "m" << int(Symbol::Private) << -1 << false;
    QTest::newRow("struct default public")
        << QByteArray("struct C { int m; };") << "m" << int(Symbol::Public) << -1 << false;
    QTest::newRow("union default public")
        << QByteArray("union C { int m; };") << "m" << int(Symbol::Public) << -1 << false;
    QTest::newRow("protected label")
        << QByteArray("struct C { protected: int m; };") << "m" << int(Symbol::Protected) << -1
        << false;
    // One class serves four rows, so each of them also shows that a section or marker before its
    // method does not spill over.
    const QByteArray qt("class C { signals: void s(); public slots: void t(); "
                        "public: Q_INVOKABLE void i(); void n(); };");
    // Signals are expected to be Protected, although the label carries no access word.
    QTest::newRow("signal") << qt << "s" << int(Symbol::Protected) << int(Function::SignalMethod)
                            << false;
    QTest::newRow("slot") << qt << "t" << int(Symbol::Public) << int(Function::SlotMethod)
                          << false;
    // The marker belongs to the one method behind it: n follows in the same section and is a
    // normal method.
    QTest::newRow("invokable") << qt << "i" << int(Symbol::Public)
                               << int(Function::InvokableMethod) << false;
    // A plain "public:" ends the slots section. Without that reset n would still count as a slot.
    QTest::newRow("normal after public")
        << qt << "n" << int(Symbol::Public) << int(Function::NormalMethod) << false;
    // A method with a body is a Function symbol itself, so this row covers the other branch in
    // members() and shows that the method key is set there too.
    QTest::newRow("definition in slots")
        << QByteArray("class C { private slots: void t() {} };") << "t" << int(Symbol::Private)
        << int(Function::SlotMethod) << false;
    QTest::newRow("pure virtual = 0")
        << QByteArray("struct C { virtual void f() = 0; };") << "f" << int(Symbol::Public)
        << int(Function::NormalMethod) << true;
    // A value other than 0 marks the function as pure virtual as well.
    QTest::newRow("pure virtual = 1")
        << QByteArray("struct C { virtual void f() = 1; };") << "f" << int(Symbol::Public)
        << int(Function::NormalMethod) << true;
    // Without "virtual" the "= 0" has no such effect.
    QTest::newRow("not virtual = 0")
        << QByteArray("struct C { void f() = 0; };") << "f" << int(Symbol::Public)
        << int(Function::NormalMethod) << false;
}

void tst_Bind::members()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, memberName);
    QFETCH(int, visibility);
    QFETCH(int, methodKey);
    QFETCH(bool, pureVirtual);

    const Document::Ptr doc = bound(source);
    Class *c = doc->globalSymbolAt(0)->asClass();
    QVERIFY(c);
    Symbol *m = member(c, memberName);
    QVERIFY(m);
    QCOMPARE(int(m->visibility()), visibility);
    // A definition is the Function itself, while a prototype carries it as its type. A data member
    // gives null both ways, which leads to the -1 and the false compared below.
    Function *function = m->asFunction() ? m->asFunction() : m->type()->asFunctionType();
    QCOMPARE(function ? function->methodKey() : -1, methodKey);
    QCOMPARE(function && function->isPureVirtual(), pureVirtual);
}

void tst_Bind::declarationDiagnostics_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("preprocess");
    QTest::addColumn<QStringList>("diagnostics");

    // The variable is inside a body, so this diagnostic depends on a check that includes bodies,
    // which is the default of bound().
    QTest::newRow("auto without initializer")
        << QByteArray("void f() { auto x; }") << false
        << QStringList{"auto-initialized variable must have an initializer"};
    QTest::newRow("auto with initializer") << QByteArray("auto x = 1;") << false << QStringList();
    // The first semicolon after the method body is the surplus one; the one that ends the class is
    // required.
    QTest::newRow("extra semicolon in class")
        << QByteArray("class C { void f() {}; };") << false << QStringList{"extra `;'"};
    QTest::newRow("extra semicolon in namespace")
        << QByteArray("namespace N { int a; ; }") << false << QStringList{"extra `;'"};
    // The same surplus semicolon is not reported when a macro expansion produced it. The row has
    // to be preprocessed, because the expansion marks tell the two apart.
    QTest::newRow("semicolon from a macro")
        << QByteArray("#define END ;\nclass C { void f() {} END };\n") << true << QStringList();
}

void tst_Bind::declarationDiagnostics()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, preprocess);
    QFETCH(QStringList, diagnostics);

    const Document::Ptr doc = preprocess ? preprocessedAndBound(source) : bound(source);
    QCOMPARE(diagnosticTexts(doc), diagnostics);
    // For this one source an empty list of diagnostics is not enough: the initializer text must
    // have been kept too.
    if (source.startsWith("auto x = 1")) {
        Declaration *x = doc->globalSymbolAt(0)->asDeclaration();
        QVERIFY(x);
        QCOMPARE(literalText(x->initializer()), QStringLiteral("1"));
    }
}

void tst_Bind::templates()
{
    const Document::Ptr doc = bound("template <class T, typename U = int> class C;\n"
                                    "class D : public C<int>, virtual B, protected E {};\n");
    // A template counts as one global symbol that wraps its declaration, so D is the second symbol
    // and not the third.
    QCOMPARE(doc->globalSymbolCount(), 2);
    Template *t = doc->globalSymbolAt(0)->asTemplate();
    QVERIFY(t);
    QCOMPARE(nameText(t->name()), QStringLiteral("C"));
    QCOMPARE(t->templateParameterCount(), 2);
    QVERIFY(t->declaration() && t->declaration()->asForwardClassDeclaration());
    // The template takes its location from the class it wraps, so going to either symbol leads to
    // the same place.
    QCOMPARE(t->sourceLocation(), t->declaration()->sourceLocation());
    // The parameters are the leading members of the template, so index 1 is U. The default of a
    // type parameter is stored as its type, hence "int" below.
    QCOMPARE(nameText(t->memberAt(1)->name()), QStringLiteral("U"));
    QCOMPARE(Overview().prettyType(t->memberAt(1)->type()), QStringLiteral("int"));

    // A base without an access token is public, even under the class key.
    Class *d = doc->globalSymbolAt(1)->asClass();
    QVERIFY(d);
    QCOMPARE(d->baseClassCount(), 3);
    QCOMPARE(nameText(d->baseClassAt(0)->name()), QStringLiteral("C<int>"));
    QCOMPARE(int(d->baseClassAt(0)->visibility()), int(Symbol::Public));
    QCOMPARE(int(d->baseClassAt(1)->visibility()), int(Symbol::Public));
    // Here "virtual" stands without an access word; it must be recorded and must not disturb the
    // default visibility.
    QVERIFY(d->baseClassAt(1)->isVirtual());
    QCOMPARE(int(d->baseClassAt(2)->visibility()), int(Symbol::Protected));
}

void tst_Bind::repairedClassName_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("forward");

    // The tilde is dropped and the class is declared under the remaining name, so code that uses A
    // still finds it.
    QTest::newRow("destructor name") << QByteArray("class ~A {};") << "A" << false;
    // Just the last part is repaired and the qualification stays in front of it.
    QTest::newRow("qualified destructor name") << QByteArray("class A::~B {};") << "A::B"
                                               << false;
    QTest::newRow("forward destructor name") << QByteArray("class ~A;") << "A" << true;
}

void tst_Bind::repairedClassName()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, name);
    QFETCH(bool, forward);

    const Document::Ptr doc = bound(source);
    QCOMPARE(doc->globalSymbolCount(), 1);
    Symbol *symbol = doc->globalSymbolAt(0);
    // The wrong name must not change the sort of symbol: exactly one of the two conversions
    // succeeds, depending on whether a body was written.
    QCOMPARE(symbol->asForwardClassDeclaration() != nullptr, forward);
    QCOMPARE(symbol->asClass() != nullptr, !forward);
    QCOMPARE(nameText(symbol->name()), name);
    // Exactly one diagnostic is expected, so the repair must not set off further ones.
    QCOMPARE(diagnosticTexts(doc), QStringList{"expected a class-name"});
}

// An explicit instantiation of a class declares nothing beside the
// template; one of a function still declares the function.
void tst_Bind::explicitInstantiations_data()
{
    QTest::addColumn<QByteArray>("instantiation");
    // Counts all global symbols, the class template of the fixture included, so 1 means that the
    // instantiation added nothing.
    QTest::addColumn<int>("symbols");

    QTest::newRow("class") << QByteArray("template class C<int>;") << 1;
    QTest::newRow("extern-class") << QByteArray("extern template class C<char>;") << 1;
    QTest::newRow("extern-struct") << QByteArray("extern template struct C<char>;") << 1;
    // The empty "<>" makes this a specialization, which declares a symbol of its own.
    QTest::newRow("specialization-declared")
            << QByteArray("template <> class C<int>;") << 2;
    QTest::newRow("function") << QByteArray("template void f<int>(int);") << 2;
}

void tst_Bind::explicitInstantiations()
{
    QFETCH(QByteArray, instantiation);
    QFETCH(int, symbols);

    const Document::Ptr doc = bound("template <class T> class C { public: T m; };\n"
                                    + instantiation + "\n");
    QVERIFY2(doc->diagnosticMessages().isEmpty(), qPrintable(diagnosticTexts(doc).join('\n')));
    QCOMPARE(doc->globalSymbolCount(), symbols);
    Template *templ = doc->globalSymbolAt(0)->asTemplate();
    // The first symbol must still be the template with its full class body; an instantiation must
    // not replace or empty it.
    QVERIFY(templ && templ->declaration() && templ->declaration()->asClass());
}

void tst_Bind::templateIdsAndGlobalNames()
{
    // No primary template is declared. Binding does not need one to build the names, and the three
    // symbols below are read by index.
    const Document::Ptr doc = bound("template <> struct C<int> {};\n"
                                    "C<int> c;\n"
                                    "::T t;\n");
    QCOMPARE(doc->globalSymbolCount(), 3);
    Template *specialization = doc->globalSymbolAt(0)->asTemplate();
    QVERIFY(specialization);
    const TemplateNameId *specialized = specialization->name()->asTemplateNameId();
    QVERIFY(specialized);
    // The same spelling "C<int>" gives two different names: the one that declares the
    // specialization is marked as such, while the use in the type of c is not.
    QVERIFY(specialized->isSpecialization());

    const NamedType *named = doc->globalSymbolAt(1)->type()->asNamedType();
    QVERIFY(named && named->name()->asTemplateNameId());
    QVERIFY(!named->name()->asTemplateNameId()->isSpecialization());
    QCOMPARE(named->name()->asTemplateNameId()->templateArgumentCount(), 1);

    const NamedType *global = doc->globalSymbolAt(2)->type()->asNamedType();
    QVERIFY(global);
    const QualifiedNameId *qualified = global->name()->asQualifiedNameId();
    QVERIFY(qualified);
    // A leading "::" gives a qualified name without a base, which keeps "::T" distinct from a
    // plain "T".
    QVERIFY(!qualified->base());
    QCOMPARE(nameText(qualified->name()), QStringLiteral("T"));
}

void tst_Bind::blocks()
{
    // The offsets below are searched for in this text, so its braces, "(int" and "k();" must stay
    // easy to find.
    const QByteArray source("void f()\n"
                            "{\n"
                            "    if (int x = 1)\n"
                            "        g(x);\n"
                            "    else\n"
                            "        h();\n"
                            "    k();\n"
                            "}\n");
    const Document::Ptr doc = bound(source);
    Function *f = doc->globalSymbolAt(0)->asFunction();
    QVERIFY(f);
    // There are no parameters, so the body block is the sole member. With parameters it comes
    // after them, as lambda() shows.
    QCOMPARE(f->memberCount(), 1);
    Block *body = f->memberAt(0)->asBlock();
    QVERIFY(body);
    // The scope begins right behind the opening brace and ends right behind the closing one, hence
    // + 1 on both.
    QCOMPARE(body->startOffset(), unsigned(source.indexOf('{') + 1));
    QCOMPARE(body->endOffset(), unsigned(source.lastIndexOf('}') + 1));
    // Calls declare nothing, so the "if" statement is all that the body contributes.
    QCOMPARE(body->memberCount(), 1);
    Block *ifBlock = body->memberAt(0)->asBlock();
    QVERIFY(ifBlock);
    // From after the parenthesis to the start of what follows the statement,
    // so the else branch lies inside.
    QCOMPARE(ifBlock->startOffset(), unsigned(source.indexOf("(int") + 1));
    QCOMPARE(ifBlock->endOffset(), unsigned(source.indexOf("k();")));
    QCOMPARE(ifBlock->memberCount(), 1);
    QCOMPARE(nameText(ifBlock->memberAt(0)->name()), QStringLiteral("x"));
    QVERIFY(ifBlock->memberAt(0)->asDeclaration());

    // The fast check binds the declaration but no body.
    const Document::Ptr fast = bound(source, Document::CheckWithoutBodies);
    Function *fastF = fast->globalSymbolAt(0)->asFunction();
    QVERIFY(fastF);
    QCOMPARE(fastF->memberCount(), 0);
}

void tst_Bind::rangeFor_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("initializer");

    // The type is left null because rangeFor() compares it only when it is given. What counts is
    // the initializer put together for "auto": the element that begin() of the range points to.
    QTest::newRow("container") << QByteArray("void f() { for (auto v : list.items()) ; }")
                               << QString() << QStringLiteral("*list.items().begin()");
    // The type is written out, so no initializer text is made for it.
    QTest::newRow("named type") << QByteArray("void f() { for (int v : list) ; }")
                                << QStringLiteral("int") << QStringLiteral("<unset>");
}

void tst_Bind::rangeFor()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, type);
    QFETCH(QString, initializer);

    const Document::Ptr doc = bound(source);
    Function *f = doc->globalSymbolAt(0)->asFunction();
    QVERIFY(f);
    Block *body = f->memberAt(0)->asBlock();
    QVERIFY(body);
    // The loop has its own block inside the body, which keeps the loop variable out of the scope
    // behind the statement.
    Block *loop = body->memberAt(0)->asBlock();
    QVERIFY(loop);
    Declaration *v = loop->memberAt(0)->asDeclaration();
    QVERIFY(v);
    QCOMPARE(nameText(v->name()), QStringLiteral("v"));
    QCOMPARE(literalText(v->initializer()), initializer);
    // The test is for a null string, so a row opts out with QString().
    if (!type.isNull())
        QCOMPARE(Overview().prettyType(v->type()), type);
}

void tst_Bind::rangeOverLambda_data()
{
    // The name z occurs just inside the lambda, so countNamed() can use it to count how often the
    // lambda was bound.
    QTest::addColumn<QByteArray>("loop");

    QTest::newRow("range-for") << QByteArray("for (auto v : []() { int z = 1; return z; }()) ;");
    QTest::newRow("range-for, no parameter list")
        << QByteArray("for (auto v : [] { int z = 1; return z; }()) ;");
    // The source is not preprocessed, so Q_FOREACH reaches the parser as written.
    QTest::newRow("Q_FOREACH")
        << QByteArray("Q_FOREACH (auto v, []() { int z = 1; return z; }()) ;");
}

// Counts matches at any depth by adding the result for each member that is itself a scope. For
// other symbols asScope() gives null, which the loop condition turns into 0. Functions that exist
// just as the type of a declaration are not visited.
static int countNamed(Scope *scope, const QString &name)
{
    int count = 0;
    for (int i = 0; scope && i < scope->memberCount(); ++i) {
        Symbol *symbol = scope->memberAt(i);
        if (nameText(symbol->name()) == name)
            ++count;
        count += countNamed(symbol->asScope(), name);
    }
    return count;
}

// The range is bound once: a second copy of the lambda would be the scope
// found at its body, with a z that no name in the tree refers to.
void tst_Bind::rangeOverLambda()
{
    QFETCH(QByteArray, loop);

    const Document::Ptr doc = bound("void f() { " + loop + " }");
    QVERIFY2(doc->diagnosticMessages().isEmpty(), qPrintable(diagnosticTexts(doc).join('\n')));
    Block *body = doc->globalSymbolAt(0)->asFunction()->memberAt(0)->asBlock();
    QVERIFY(body);
    Block *loopBlock = body->memberAt(0)->asBlock();
    QVERIFY(loopBlock);
    QVERIFY(member(loopBlock, QStringLiteral("v")));
    QCOMPARE(countNamed(loopBlock, QStringLiteral("z")), 1);
    // The two members are the variable v and the function of the lambda. With a second binding
    // there would be three members here and two symbols named z.
    QCOMPARE(loopBlock->memberCount(), 2);
}

void tst_Bind::expressionOrDeclaration()
{
    // The parser settles most such statements alone; the node is made here
    // from one statement of each reading.
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->setUtf8Source("void f() { g(x); int(b); }");
    // Parses without checking, so nothing is bound before the explicit call below.
    QVERIFY(doc->parse());
    TranslationUnitAST *unit = doc->translationUnit()->ast()->asTranslationUnit();
    FunctionDefinitionAST *definition = unit->declaration_list->value->asFunctionDefinition();
    QVERIFY(definition);
    // The two statements are read by position: "g(x);" first, as the expression, and "int(b);"
    // next, as the declaration.
    StatementListAST *statements = definition->function_body->asCompoundStatement()->statement_list;
    QVERIFY(statements && statements->next);
    ExpressionStatementAST *expression = statements->value->asExpressionStatement();
    DeclarationStatementAST *declaration = statements->next->value->asDeclarationStatement();
    QVERIFY(expression && declaration);
    // Placed in the memory pool of the translation unit like the parsed nodes, so there is no
    // delete for it here.
    auto *both = new (doc->translationUnit()->memoryPool()) ExpressionOrDeclarationStatementAST;
    both->expression = expression;
    both->declaration = declaration;

    Block *block = doc->control()->newBlock(0);
    Bind bind(doc->translationUnit());
    bind.bindInScope(both, block);
    // The declaration reading adds b to the block. The expression reading adds no symbol.
    QCOMPARE(block->memberCount(), 1);
    QCOMPARE(nameText(block->memberAt(0)->name()), QStringLiteral("b"));
    // The names in the syntax tree of the expression have to be set as well, which shows that
    // binding the declaration did not skip the other reading.
    CallAST *call = expression->expression->asCall();
    QVERIFY(call);
    QCOMPARE(nameText(call->base_expression->asIdExpression()->name->name), QStringLiteral("g"));
    QCOMPARE(nameText(call->argument_list->value->asIdExpression()->name->name),
             QStringLiteral("x"));
}

void tst_Bind::lambda()
{
    const Document::Ptr doc = bound("void f() { auto l = [x](int a) { return a; };\n"
                                    "auto m = []() -> int { return 1; }; }");
    Block *body = doc->globalSymbolAt(0)->asFunction()->memberAt(0)->asBlock();
    QVERIFY(body);
    QList<Function *> lambdas;
    for (int i = 0; i < body->memberCount(); ++i) {
        // The body holds the variables l and m beside the lambdas, so the functions are filtered
        // out instead of being read by index.
        if (Function *function = body->memberAt(i)->asFunction())
            lambdas.append(function);
    }
    QCOMPARE(lambdas.size(), 2);
    // No return type is written, and the body is not used to work one out: the type is void here
    // even though the lambda returns a.
    QVERIFY(lambdas.at(0)->returnType()->isVoidType());
    // The capture x does not count as an argument. Member 0 is the argument a, which puts the body
    // block at index 1.
    QCOMPARE(lambdas.at(0)->argumentCount(), 1);
    QVERIFY(lambdas.at(0)->memberAt(1)->asBlock());
    QCOMPARE(Overview().prettyType(lambdas.at(1)->returnType()), QStringLiteral("int"));
}

void tst_Bind::cxx17Names_data()
{
    // "$" stands before the declaring name, "@" right after a use of it.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("name");
    QTest::newRow("if-init in condition")
        << QByteArray("void f() { if (int $x = g(); x@ > 0) ; }") << QStringLiteral("x");
    QTest::newRow("if-init in else")
        << QByteArray("void f() { if (auto $it = g(); it) ; else { it@; } }")
        << QStringLiteral("it");
    QTest::newRow("if-constexpr-init in body")
        << QByteArray("void f() { if constexpr (auto $n = N; n) { n@; } }") << QStringLiteral("n");
    QTest::newRow("switch-init in body")
        << QByteArray("void f() { switch (int $k = g(); k) { case 1: k@; } }")
        << QStringLiteral("k");
    QTest::newRow("binding first name")
        << QByteArray("void f() { auto [$a, b] = g(); a@; }") << QStringLiteral("a");
    QTest::newRow("binding second name by reference")
        << QByteArray("void f() { const auto &[k, $v] = g(); v@; }") << QStringLiteral("v");
    QTest::newRow("binding in range-for")
        << QByteArray("void f() { for (auto &[$k, v] : m) k@; }") << QStringLiteral("k");
    QTest::newRow("binding at namespace scope")
        << QByteArray("namespace n { auto [p, $q] = g(); void h() { q@; } }")
        << QStringLiteral("q");
    QTest::newRow("init-capture")
        << QByteArray("void f(int y) { auto l = [$x = y](int a) { return x@ + a; }; }")
        << QStringLiteral("x");
    QTest::newRow("reference init-capture without parameters")
        << QByteArray("void f(int y) { [&$r = y] { r@ = 1; }(); }") << QStringLiteral("r");
    // The initializer reads the names around the lambda.
    QTest::newRow("init-capture initializer")
        << QByteArray("void f(int $x) { [x = x@ + 1] { return x; }; }") << QStringLiteral("x");
    QTest::newRow("init-capture initializer with parameters")
        << QByteArray("void f(int $x) { [x = x@](int a) { return x + a; }; }")
        << QStringLiteral("x");
    QTest::newRow("generic lambda pack")
        << QByteArray("void f() { [](auto v, auto &&... $vs) { g(vs@...); }; }")
        << QStringLiteral("vs");
}

// Lookup from the use, outward through the scopes, finds the declaration.
void tst_Bind::cxx17Names()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, name);
    // The marks are taken out one at a time, so the second index already refers to the text
    // without "$". That needs "$" before "@" in every row. In the first row "$" is at index 19, so
    // x is declared in column 20; "@" is then at index 29, and the lookup starts in column 30,
    // right behind the x that is used.
    const int declared = source.indexOf('$');
    source.remove(declared, 1);
    const int used = source.indexOf('@');
    source.remove(used, 1);
    // Lines count from 1 in preprocessed text.
    const Document::Ptr doc = preprocessedAndBound(source);
    QVERIFY2(doc->diagnosticMessages().isEmpty(), qPrintable(diagnosticTexts(doc).join('\n')));
    // Held in a variable so that the bytes outlive the call that reads them on the next line.
    const QByteArray utf8 = name.toUtf8();
    // The identifier comes from the control of this document, the one its symbols were bound with.
    const Identifier *id = doc->control()->identifier(utf8.constData(), unsigned(utf8.size()));
    Symbol *found = nullptr;
    // Goes from the innermost scope outward and stops at the first hit, so a nearer declaration
    // hides an outer one as it does in the language.
    for (Scope *scope = doc->scopeAt(1, used + 1); scope && !found;
         scope = scope->enclosingScope()) {
        found = scope->find(id);
    }
    QVERIFY(found);
    QVERIFY(found->asDeclaration() || found->asArgument());
    QCOMPARE(found->line(), 1u);
    // The position tells declarations of the same name apart. In the rows on init-capture
    // initializers, finding the capture instead of the parameter would fail here.
    QCOMPARE(found->column(), unsigned(declared + 1));
}

// The specializations for C-variadic function types («(A... ...)»,
// «(A......)») keep their members, and what follows stays at namespace
// scope; an unnamed pack is one template parameter.
void tst_Bind::variadicFunctionTypeSpecialization()
{
    const Document::Ptr doc = bound(
        "template<unsigned long...> struct I;\n"
        "template<class S> struct T;\n"
        "template<class R, class C, class... A> struct T<R (C::*)(A... ...) const &> "
        "{ using V = long; };\n"
        "template<class R, class... A> struct T<R (*)(A......)> { using V = int; };\n"
        "template<class X> X ref(X &);\n");
    QVERIFY2(doc->diagnosticMessages().isEmpty(), qPrintable(diagnosticTexts(doc).join('\n')));
    Namespace *global = doc->globalNamespace();
    // V belongs inside the specializations. If the parser lost its place in the ellipses, their
    // members could end up at namespace scope.
    QVERIFY(!member(global, QStringLiteral("V")));
    QVERIFY(member(global, QStringLiteral("ref")));
    int specializations = 0;
    for (int i = 0; i < global->memberCount(); ++i) {
        Template *templ = global->memberAt(i)->asTemplate();
        // Yields null for the primary template T, which is a forward declaration, and for the
        // function ref, so just class definitions are searched for V.
        Class *klass = templ && templ->declaration() ? templ->declaration()->asClass() : nullptr;
        if (klass && member(klass, QStringLiteral("V")))
            ++specializations;
    }
    QCOMPARE(specializations, 2);
    Template *indexes = global->memberAt(0)->asTemplate();
    QVERIFY(indexes);
    QCOMPARE(nameText(indexes->name()), QStringLiteral("I"));
    QCOMPARE(indexes->templateParameterCount(), 1);
}

void tst_Bind::names_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("printed");
    // A value of 0 or more is compared as an operator kind, and the printed column is then unused;
    // -1 selects the comparison of the printed name.
    QTest::addColumn<int>("kind");

    QTest::newRow("operator new[]") << QByteArray("void *operator new[](unsigned long);")
                                    << QString() << int(OperatorNameId::NewArrayOp);
    QTest::newRow("operator call") << QByteArray("struct S { void operator()(); };")
                                   << QString() << int(OperatorNameId::FunctionCallOp);
    QTest::newRow("operator +=") << QByteArray("struct S { S &operator+=(int); };")
                                 << QString() << int(OperatorNameId::PlusEqualOp);
    QTest::newRow("destructor") << QByteArray("struct S { ~S(); };") << QStringLiteral("~S")
                                << -1;
    QTest::newRow("conversion") << QByteArray("struct S { operator bool *(); };")
                                << QStringLiteral("operator bool *") << -1;
    QTest::newRow("qualified") << QByteArray("int A::B::c;") << QStringLiteral("A::B::c") << -1;
}

void tst_Bind::names()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, printed);
    QFETCH(int, kind);

    const Document::Ptr doc = bound(source);
    Symbol *symbol = doc->globalSymbolAt(0);
    // In rows with a struct the name to check is that of its first member.
    if (Class *klass = symbol->asClass())
        symbol = klass->memberAt(0);
    QVERIFY(symbol->name());
    if (kind >= 0) {
        QVERIFY(symbol->name()->asOperatorNameId());
        QCOMPARE(int(symbol->name()->asOperatorNameId()->kind()), kind);
    } else {
        QCOMPARE(nameText(symbol->name()), printed);
    }
}

void tst_Bind::qtProperty_data()
{
    QTest::addColumn<QByteArray>("items");
    // The rows build on 672, the value without any item, so each sum shows what its items change.
    QTest::addColumn<int>("flags");

    QTest::newRow("none") << QByteArray("") << 672;
    QTest::newRow("read notify") << QByteArray("READ x NOTIFY xChanged") << 672 + 1 + 16;
    // This is 672 - 32: a false value takes away a flag that is set by default.
    QTest::newRow("designable false") << QByteArray("DESIGNABLE false") << 640;
    // This is 640 + 1, so switching one flag off does not disturb the one that READ adds.
    QTest::newRow("read, designable false") << QByteArray("READ x DESIGNABLE false") << 641;
    // A word without a value is ignored and leaves the default of 672.
    QTest::newRow("stored without value") << QByteArray("STORED") << 672;
    // Naming a function swaps one flag for another: 672 - 32 + 64 is 704.
    QTest::newRow("designable function") << QByteArray("DESIGNABLE isOn") << 672 - 32 + 64;
    QTest::newRow("user true") << QByteArray("USER true") << 672 + 2048;
    QTest::newRow("constant final revision")
        << QByteArray("MEMBER m CONSTANT FINAL REVISION 2") << 672 + 4 + 8192 + 16384;
    // The lower-case word is not recognised, so the flags stay at the default.
    QTest::newRow("words are case sensitive") << QByteArray("read x") << 672;
}

void tst_Bind::qtProperty()
{
    QFETCH(QByteArray, items);
    QFETCH(int, flags);

    // The items are spliced in behind the type and name, and the text goes to the parser
    // unexpanded, with Q_PROPERTY still in it.
    const Document::Ptr doc = bound("class C { Q_PROPERTY(int x " + items + ") };");
    Class *c = doc->globalSymbolAt(0)->asClass();
    QVERIFY(c);
    QtPropertyDeclaration *property = c->memberAt(0)->asQtPropertyDeclaration();
    QVERIFY(property);
    QCOMPARE(nameText(property->name()), QStringLiteral("x"));
    QCOMPARE(Overview().prettyType(property->type()), QStringLiteral("int"));
    QCOMPARE(property->flags(), flags);
}

void tst_Bind::qtMembers()
{
    const Document::Ptr doc = bound("class C { Q_ENUMS(E F) void f() { Q_D(C); Q_Q(N::C); } };");
    Class *c = doc->globalSymbolAt(0)->asClass();
    QVERIFY(c);
    // Q_ENUMS yields one symbol for each name listed, so E and F take the indexes 0 and 1 and the
    // function f follows at 2.
    QVERIFY(c->memberAt(0)->asQtEnum());
    QVERIFY(c->memberAt(1)->asQtEnum());
    QCOMPARE(nameText(c->memberAt(1)->name()), QStringLiteral("F"));
    Function *f = c->memberAt(2)->asFunction();
    QVERIFY(f);
    Block *body = f->memberAt(0)->asBlock();
    QVERIFY(body);
    // Both macros declare a local variable in the body. Q_D(C) gives d of type "CPrivate *", the
    // class name with "Private" added, and Q_Q(N::C) gives q with the name taken as written.
    QCOMPARE(body->memberCount(), 2);
    QCOMPARE(Overview().prettyType(body->memberAt(0)->type(), body->memberAt(0)->name()),
             QStringLiteral("CPrivate *d"));
    QCOMPARE(Overview().prettyType(body->memberAt(1)->type(), body->memberAt(1)->name()),
             QStringLiteral("N::C *q"));
}

void tst_Bind::objcVisibility()
{
    const Document::Ptr doc = bound("@class A, B;\n"
                                    "@interface C : A <P, Q> {\n"
                                    "  int i;\n"
                                    "@private\n"
                                    "  int p;\n"
                                    "}\n"
                                    "- (int)count;\n"
                                    "+ (void)setX:(int)x y:(int)y;\n"
                                    "@end\n");
    // The one "@class" line declares A and B as separate symbols, so the interface is the third.
    QCOMPARE(doc->globalSymbolCount(), 3);
    QVERIFY(doc->globalSymbolAt(0)->asObjCForwardClassDeclaration());
    QCOMPARE(nameText(doc->globalSymbolAt(1)->name()), QStringLiteral("B"));
    ObjCClass *c = doc->globalSymbolAt(2)->asObjCClass();
    QVERIFY(c);
    QVERIFY(c->isInterface());
    QVERIFY(c->baseClass());
    QCOMPARE(nameText(c->baseClass()->name()), QStringLiteral("A"));
    QCOMPARE(c->protocolCount(), 2);
    // An instance variable before any access word is protected; "@private" then applies to p.
    QCOMPARE(int(member(c, "i")->visibility()), int(Symbol::Protected));
    QCOMPARE(int(member(c, "p")->visibility()), int(Symbol::Private));
    Symbol *count = member(c, "count");
    // A method prototype is a declaration whose type is the method, just as with C++ functions.
    QVERIFY(count && count->asDeclaration());
    ObjCMethod *countMethod = count->type()->asObjCMethodType();
    QVERIFY(countMethod);
    // The "@private" among the instance variables must not carry over to the methods.
    QCOMPARE(int(countMethod->visibility()), int(Symbol::Public));
    // The printed name of a method with arguments joins all parts of its selector, colons
    // included.
    Symbol *setter = member(c, "setX:y:");
    QVERIFY(setter);
    ObjCMethod *setterMethod = setter->type()->asObjCMethodType();
    QVERIFY(setterMethod);
    // The leading "+" marks a class method, which is recorded as static.
    QVERIFY(setterMethod->isStatic());
    QCOMPARE(setterMethod->argumentCount(), 2);
}

void tst_Bind::objcFastCheckKeepsMethods()
{
    const QByteArray source("@implementation C\n"
                            "- (int)count { int n = 0; return n; }\n"
                            "@end\n");
    // Without bodies the method must still be declared, because other code looks it up by name;
    // just its contents are left out.
    const Document::Ptr fast = bound(source, Document::CheckWithoutBodies);
    ObjCClass *c = fast->globalSymbolAt(0)->asObjCClass();
    QVERIFY(c);
    QVERIFY(!c->isInterface());
    QCOMPARE(c->memberCount(), 1);
    ObjCMethod *method = c->memberAt(0)->asObjCMethod();
    QVERIFY(method);
    QCOMPARE(nameText(method->name()), QStringLiteral("count"));
    QCOMPARE(method->memberCount(), 0);

    const Document::Ptr full = bound(source);
    ObjCMethod *fullMethod = full->globalSymbolAt(0)->asObjCClass()->memberAt(0)->asObjCMethod();
    QVERIFY(fullMethod);
    // The method takes no arguments, so its single member is the body block; n lies inside that
    // block and is not counted here.
    QCOMPARE(fullMethod->memberCount(), 1);
    QVERIFY(fullMethod->memberAt(0)->asBlock());
}

void tst_Bind::objcUnnamedMethodSkipped()
{
    // The prototype gives no selector, so there is no name to declare.
    const Document::Ptr doc = bound("@interface C\n- (int);\n- (int)named;\n@end\n");
    ObjCClass *c = doc->globalSymbolAt(0)->asObjCClass();
    QVERIFY(c);
    // The unnamed prototype is left out, and the one behind it must still be bound.
    QCOMPARE(c->memberCount(), 1);
    QCOMPARE(nameText(c->memberAt(0)->name()), QStringLiteral("named"));
}

// Counts namespaces by following the first member at each level. Null or another sort of symbol
// gives 0, and an empty namespace counts as 1, so "namespace n { namespace n { } }" gives 2.
static int namespaceDepth(Symbol *symbol)
{
    Namespace *ns = symbol ? symbol->asNamespace() : nullptr;
    if (!ns)
        return 0;
    return 1 + (ns->memberCount() ? namespaceDepth(ns->memberAt(0)) : 0);
}

void tst_Bind::nestingLimit()
{
    // Each namespace takes two levels (the namespace and its body), so 50
    // fit into 100 levels; the 51st is not bound, what follows it is.
    QByteArray source;
    // The 60 levels go past the limit, so the ten innermost namespaces and the variable deep are
    // not bound.
    for (int i = 0; i < 60; ++i)
        source += "namespace n { ";
    source += "int deep; ";
    for (int i = 0; i < 60; ++i)
        source += "} ";
    source += "int after;";
    const Document::Ptr doc = bound(source);
    // The outermost namespace and the variable after: reaching the limit must not stop the binding
    // of later declarations.
    QCOMPARE(doc->globalSymbolCount(), 2);
    QCOMPARE(namespaceDepth(doc->globalSymbolAt(0)), 50);
    QCOMPARE(nameText(doc->globalSymbolAt(1)->name()), QStringLiteral("after"));
}

void tst_Bind::unreachableNode()
{
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->setUtf8Source("int x = 1;");
    // The document is parsed but not checked, so the scope made below sees just the two explicit
    // calls.
    QVERIFY(doc->parse());
    TranslationUnitAST *unit = doc->translationUnit()->ast()->asTranslationUnit();
    QVERIFY(unit);
    SimpleDeclarationAST *declaration = unit->declaration_list->value->asSimpleDeclaration();
    QVERIFY(declaration);

    Namespace *scope = doc->control()->newNamespace(0, nullptr);
    Bind bind(doc->translationUnit());
    // Capturing starts before the two calls, since the assertion goes straight to standard error.
    TestLib::CaptureFd capture(stderr);
    // Neither a bare declarator nor a whole translation unit is a node that bindInScope() handles.
    // Each call has to report that and return, so that the next one still runs.
    bind.bindInScope(declaration->declarator_list->value, scope);
    bind.bindInScope(unit, scope);
    const QByteArray written = capture.finish();
    // Trimming removes the final line break, which would otherwise yield an empty third entry.
    const QList<QByteArray> lines = written.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    for (const QByteArray &line : lines) {
        // The line number is matched by pattern, so edits to the binder do not break the
        // comparison, while the rest of the text must match exactly.
        QVERIFY2(QRegularExpression(
                     R"(^SOFT ASSERT: "!"unreachable"" in file cplusplus/Bind, line \d+$)")
                     .match(QString::fromUtf8(line))
                     .hasMatch(),
                 line.constData());
    }
    // A rejected node must leave the scope untouched.
    QCOMPARE(scope->memberCount(), 0);
}

void tst_Bind::quietBinding_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("globals");

    // Both declarators get their type from the same specifier, so x and y refer to one function
    // type, and each must still become a symbol.
    QTest::newRow("function type shared by declarators")
        << QByteArray("__typeof__(void()) x, y;") << 2;
    // The same sharing between class members; the struct itself is the single global symbol.
    QTest::newRow("function type shared in a class")
        << QByteArray("struct S { __typeof__(void()) a, b; };") << 1;
}

// Inputs that once made the library write a soft assertion.
void tst_Bind::quietBinding()
{
    QFETCH(QByteArray, source);
    QFETCH(int, globals);

    // Has to be in place before bound(), which does all of the binding.
    TestLib::CaptureFd capture(stderr);
    const Document::Ptr doc = bound(source);
    // Nothing at all may have been written, not just no assertion. The symbols are counted
    // afterwards, so that silence is not mistaken for a successful bind.
    QCOMPARE(capture.finish(), QByteArray());
    QCOMPARE(doc->globalSymbolCount(), globals);
}

QTEST_GUILESS_MAIN(tst_Bind)

#include "tst_bind.moc"
