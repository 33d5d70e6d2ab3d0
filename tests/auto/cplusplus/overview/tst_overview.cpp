/*
 * Checks the C++ text printed for types and names. Table rows hold string keys: Fixture turns them
 * into types or names, overviewWith() turns option words into printer settings, and the slot
 * compares the result with the expected string. Other slots print types bound from parsed source,
 * check the highlighted range of an argument, and print very long or deeply nested types to limit
 * the work done and the size of the output. Types and names come from a Control, which stays alive
 * until the printing is done.
 */
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>

#include "../countedargument.h"

#include <QtTest>

using namespace CPlusPlus;

namespace {

// The types and names of the tables, made in one control.
class Fixture
{
    // Declared before intType and charType because their initializers call it, and members are
    // initialized in the order of their declaration.
    Control control;

public:
    FullySpecifiedType intType{control.integerType(IntegerType::Int)};
    FullySpecifiedType charType{control.integerType(IntegerType::Char)};

    // Builds the type for a table key on demand. An unknown key gives a FullySpecifiedType without
    // a type, which the "undefined" row relies on: it prints just the name.
    FullySpecifiedType type(const QString &key)
    {
        if (key == "int*")
            return control.pointerType(intType);
        if (key == "const char*") {
            // The qualifier goes on a copy, since setting it on charType would make later uses of
            // that member const too. Here the pointee is const; for "int* const" below the flag is
            // set on the pointer instead.
            FullySpecifiedType constChar = charType;
            constChar.setConst(true);
            return control.pointerType(constChar);
        }
        if (key == "const int&")
            return control.referenceType(constInt(), false);
        if (key == "int&&")
            return control.referenceType(intType, true);
        if (key == "int* const") {
            FullySpecifiedType pointer(control.pointerType(intType));
            pointer.setConst(true);
            return pointer;
        }
        // Two levels are const, the int and the pointer to it, while the outer pointer is not,
        // which gives "const int * const *q".
        if (key == "const int* const*") {
            FullySpecifiedType pointer(control.pointerType(constInt()));
            pointer.setConst(true);
            return control.pointerType(pointer);
        }
        if (key == "int(*)(int)")
            return control.pointerType(function({intType}));
        // The 1 is the index of the first argument with a default, so the int has none and the
        // char pointer gets "= 0".
        if (key == "f(int, char* = 0)")
            return function({intType, control.pointerType(charType)}, 1);
        // The -1 means no defaults and is spelled out to reach the return type that follows it.
        if (key == "void g(int(*)(int))")
            return function({control.pointerType(function({intType}))}, -1,
                            control.voidType());
        if (key == "g(...) const") {
            Function *f = function({});
            f->setVariadic(true);
            f->setConst(true);
            return f;
        }
        // This function has one argument, of type void, and must still print as "f()".
        if (key == "f(void)")
            return function({control.voidType()});
        if (key == "int[]")
            return control.arrayType(intType);
        if (key == "int(*)[]")
            return control.pointerType(control.arrayType(intType));
        if (key == "unsigned") {
            // With the flag set and no type below it, the printer has to produce "unsigned" from
            // the flag alone.
            FullySpecifiedType onlyUnsigned;
            onlyUnsigned.setUnsigned(true);
            return onlyUnsigned;
        }
        if (key == "unsigned int") {
            FullySpecifiedType type = intType;
            type.setUnsigned(true);
            return type;
        }
        if (key == "const volatile long double") {
            FullySpecifiedType type(control.floatType(FloatType::LongDouble));
            type.setConst(true);
            type.setVolatile(true);
            return type;
        }
        if (key == "QString")
            return control.namedType(control.identifier("QString"));
        if (key == "int C::*")
            return control.pointerToMemberType(control.identifier("C"), intType);
        return FullySpecifiedType();
    }

    // Keys without a branch give null; the "null" row of the table uses this.
    const Name *name(const QString &key)
    {
        if (key == "QList<QList<int> >") {
            // The inner template-id has to be wrapped in a named type first, because template
            // arguments are types, not names.
            const FullySpecifiedType inner(control.namedType(listOf(intType)));
            return listOf(inner);
        }
        if (key == "Pair<int, _Tp2>") {
            // The second argument has no type and would print as nothing, so the printer puts a
            // placeholder with its position, counted from 1, in its place: _Tp2.
            const FullySpecifiedType arguments[] = {intType, FullySpecifiedType()};
            return control.templateNameId(control.identifier("Pair"), false, arguments, 2);
        }
        if (key == "operator==")
            return control.operatorNameId(OperatorNameId::EqualEqualOp);
        if (key == "operator[]")
            return control.operatorNameId(OperatorNameId::ArrayAccessOp);
        if (key == "operator bool")
            return control.conversionNameId(control.integerType(IntegerType::Bool));
        if (key == "::name")
            return control.qualifiedNameId(nullptr, control.identifier("name"));
        if (key == "setX:y:" || key == "count") {
            const bool two = key == "setX:y:";
            // Both keys share this array. For "count" the length passed is 1, so the second entry
            // is not part of the selector, and the false flag keeps the colon out of the text.
            const Name *parts[] = {control.identifier(two ? "setX" : "count"),
                                   control.identifier("y")};
            return control.selectorNameId(parts, two ? 2 : 1, two);
        }
        if (key == "~vector")
            return control.destructorNameId(control.identifier("vector"));
        if (key == "anonymous")
            return control.anonymousNameId(12);
        return nullptr;
    }

private:
    FullySpecifiedType constInt()
    {
        // Works on a copy so that intType itself stays unqualified.
        FullySpecifiedType type = intType;
        type.setConst(true);
        return type;
    }

    const Name *listOf(const FullySpecifiedType &argument)
    {
        return control.templateNameId(control.identifier("QList"), false, &argument, 1);
    }

    // int f(args); the arguments from firstDefault on default to 0, and
    // are named a, b, ...
    Function *function(const QList<FullySpecifiedType> &arguments, int firstDefault = -1,
                       Type *returnType = nullptr)
    {
        Function *f = control.newFunction(0, nullptr);
        f->setReturnType(returnType ? FullySpecifiedType(returnType) : intType);
        for (int i = 0; i < arguments.size(); ++i) {
            // Index 0 gives "a" and index 1 gives "b". The scheme yields letters for the first 26
            // arguments, more than the tables need.
            const char name[] = {char('a' + i), '\0'};
            Argument *argument = control.newArgument(0, control.identifier(name));
            argument->setType(arguments.at(i));
            // With firstDefault 1 and two arguments, i = 0 gets no initializer and i = 1 gets "0".
            // The default of -1 turns initializers off.
            if (firstDefault >= 0 && i >= firstDefault)
                argument->setInitializer(control.stringLiteral("0", 1));
            f->addMember(argument);
        }
        return f;
    }
};

// Options named in the tables, on top of the defaults.
Overview overviewWith(const QStringList &options)
{
    Overview overview;
    // Options apply in list order, which matters for the star binding: "typeName" replaces the
    // whole value, while the two specifier options add a flag to what is there. A word that
    // matches no branch is ignored.
    for (const QString &option : options) {
        if (option == "typeName")
            overview.starBinding = Overview::StarBindsToTypeName;
        else if (option == "rightSpecifier")
            overview.starBinding |= Overview::StarBindsToRightSpecifier;
        else if (option == "leftSpecifier")
            overview.starBinding |= Overview::StarBindsToLeftSpecifier;
        else if (option == "returnTypes")
            overview.printReturnTypes = true;
        else if (option == "argumentNames")
            overview.printArgumentNames = true;
        else if (option == "noDefaults")
            overview.printDefaultArguments = false;
        else if (option == "noSignatures")
            overview.printFunctionSignatures = false;
        else if (option == "noOperatorSpace")
            overview.spaceInOperatorName = false;
    }
    return overview;
}

// A type or name nested count times, printed; families from the tables.
QString printedDeep(const QString &family, int count)
{
    Control control;
    Overview overview;
    // In the returned-function family the nesting sits in the return type, so without this setting
    // the inner layers would not be printed.
    overview.printReturnTypes = true;
    FullySpecifiedType type(control.integerType(IntegerType::Int));
    const Name *name = control.identifier("x");
    // Wraps the previous result once per pass, from the inside out, so building 100000 layers
    // needs no recursion here.
    for (int i = 0; i < count; ++i) {
        if (family == "pointer") {
            type = control.pointerType(type);
        } else if (family == "array") {
            type = control.arrayType(type);
        } else if (family == "pointer-to-member") {
            type = control.pointerToMemberType(control.identifier("C"), type);
        } else if (family == "returned-function") {
            // One pass adds two layers, a pointer and a function. The first gives a function
            // returning int *, the second a function returning a pointer to that function.
            Function *f = control.newFunction(0, nullptr);
            f->setReturnType(control.pointerType(type));
            type = f;
        } else if (family == "argument-function") {
            // The nesting runs through the single argument: the first pass gives void (int *), the
            // second void (void (*)(int *)).
            Function *f = control.newFunction(0, nullptr);
            f->setReturnType(FullySpecifiedType(control.voidType()));
            Argument *argument = control.newArgument(0, nullptr);
            argument->setType(control.pointerType(type));
            f->addMember(argument);
            type = f;
        } else if (family == "template-id") {
            // The type carries the name into the next pass as its argument: first A<int>, then
            // A<A<int> >.
            name = control.templateNameId(control.identifier("A"), false, &type, 1);
            type = control.namedType(name);
        } else if (family == "qualified") {
            // The previous name becomes the base, so the text grows on the right: x::N, then
            // x::N::N.
            name = control.qualifiedNameId(name, control.identifier("N"));
        }
    }
    // These two families are printed as names, without the declarator p that the others get.
    if (family == "template-id" || family == "qualified")
        return overview.prettyName(name);
    return overview.prettyType(type, QStringLiteral("p"));
}

} // namespace

class tst_Overview : public QObject
{
    Q_OBJECT

private slots:
    void types_data();
    void types();
    void names_data();
    void names();
    void boundTemplateArguments_data();
    void boundTemplateArguments();
    void nameList();
    void highlightedArgument();
    void longParameterList();
    void deepNesting_data();
    void deepNesting();
    void deepNestingScaling_data();
    void deepNestingScaling();
};

void tst_Overview::types_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    // An empty name asks for the type alone, and options are separated by commas. By default the
    // star binds to the identifier, return types and argument names are left out, and default
    // arguments are shown. That is why a function pointer without options prints as "(*fp)(int)"
    // and gets its leading "int" from "returnTypes".
    const struct { const char *type; const char *name; const char *options; const char *expected; } rows[] = {
        {"int*", "p", "", "int *p"},
        {"int*", "p", "typeName", "int* p"},
        {"int*", "", "", "int *"},
        {"const char*", "s", "", "const char *s"},
        {"const int&", "r", "", "const int &r"},
        {"int&&", "", "", "int &&"},
        {"int* const", "p", "", "int * const p"},
        {"int* const", "p", "rightSpecifier", "int *const p"},
        {"const int* const*", "q", "", "const int * const *q"},
        {"int(*)(int)", "fp", "", "(*fp)(int)"},
        {"int(*)(int)", "fp", "returnTypes", "int (*fp)(int)"},
        {"void g(int(*)(int))", "g", "", "g(int (*)(int))"},
        {"f(int, char* = 0)", "f", "", "f(int, char * = 0)"},
        {"f(int, char* = 0)", "f", "returnTypes", "int f(int, char * = 0)"},
        {"f(int, char* = 0)", "f", "argumentNames", "f(int a, char *b = 0)"},
        {"f(int, char* = 0)", "f", "noDefaults", "f(int, char *)"},
        {"f(int, char* = 0)", "f", "noSignatures", "f"},
        {"f(void)", "f", "", "f()"},
        {"g(...) const", "g", "", "g(...) const"},
        {"int[]", "a", "", "int a[]"},
        {"int[]", "", "", "int[]"},
        {"int(*)[]", "pa", "", "int (*pa)[]"},
        {"unsigned", "", "", "unsigned"},
        {"unsigned", "u", "", "unsigned u"},
        {"unsigned int", "", "", "unsigned int"},
        {"const volatile long double", "d", "", "const volatile long double d"},
        {"QString", "s", "", "QString s"},
        {"int C::*", "pm", "", "int C::*pm"},
        {"undefined", "x", "", "x"},
    };
    for (const auto &row : rows) {
        const QString options = QString::fromLatin1(row.options);
        // The options are part of the row name because the same type and name recur with different
        // settings.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 [%3]").arg(row.type, row.name, options)))
            << QString::fromLatin1(row.type) << QString::fromLatin1(row.name)
            << options.split(QLatin1Char(','), Qt::SkipEmptyParts)
            << QString::fromLatin1(row.expected);
    }
}

void tst_Overview::types()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);

    Fixture fixture;
    const Overview overview = overviewWith(options);
    // The second argument is the declared name, which the printer places inside the type where the
    // syntax asks for it, as in "int (*pa)[]".
    QCOMPARE(overview.prettyType(fixture.type(type), name), expected);
}

void tst_Overview::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");

    // A blank separates the closing brackets, so that the text does not end in the token >>.
    QTest::newRow("nested template-ids") << "QList<QList<int> >" << QStringList() << "QList<QList<int> >";
    QTest::newRow("argument that prints empty") << "Pair<int, _Tp2>" << QStringList() << "Pair<int, _Tp2>";
    QTest::newRow("operator") << "operator==" << QStringList() << "operator ==";
    QTest::newRow("operator without blank") << "operator==" << QStringList{"noOperatorSpace"}
                                             << "operator==";
    QTest::newRow("operator[]") << "operator[]" << QStringList() << "operator []";
    QTest::newRow("conversion") << "operator bool" << QStringList() << "operator bool";
    QTest::newRow("global qualification") << "::name" << QStringList() << "::name";
    QTest::newRow("selector with arguments") << "setX:y:" << QStringList() << "setX:y:";
    QTest::newRow("selector without arguments") << "count" << QStringList() << "count";
    QTest::newRow("destructor") << "~vector" << QStringList() << "~vector";
    QTest::newRow("anonymous") << "anonymous" << QStringList() << "Anonymous:12";
    QTest::newRow("null") << "null" << QStringList() << "";
}

void tst_Overview::names()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);

    Fixture fixture;
    const Overview overview = overviewWith(options);
    QCOMPARE(overview.prettyName(fixture.name(name)), expected);
    // The call operator must give the same text as prettyName().
    QCOMPARE(overview(fixture.name(name)), expected);
}

// Template arguments as the binder gives them, a pack expansion with its "...".
void tst_Overview::boundTemplateArguments_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QString>("expected");

    QTest::newRow("forwarding pack") << QByteArray("Tuple<Args &&...> t;")
                                     << "Tuple<Args &&...>";
    QTest::newRow("plain pack") << QByteArray("Tuple<Args...> t;") << "Tuple<Args...>";
    QTest::newRow("pack after an argument") << QByteArray("Tuple<int, const Args &...> t;")
                                            << "Tuple<int, const Args &...>";
    // The dots belong to the level where the pack is expanded, so the inner list and the outer
    // list get their own.
    QTest::newRow("nested pack") << QByteArray("Tuple<Tuple<Args *...>, Args...> t;")
                                 << "Tuple<Tuple<Args *...>, Args...>";
    // Args names a pack here too, but it is not expanded, so the dots must not follow from the
    // parameter alone.
    QTest::newRow("no pack") << QByteArray("Tuple<Args &&> t;") << "Tuple<Args &&>";
}

void tst_Overview::boundTemplateArguments()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QString, expected);

    const Document::Ptr document = Document::create(QStringLiteral("pack.cpp"));
    // The declaration becomes the single member of User, where Args is in scope, and Tuple accepts
    // whatever number of arguments a row gives it.
    document->setUtf8Source("template <class... T> struct Tuple {};\n"
                            "template <class... Args> struct User { "
                            + declaration + " };\n");
    // Parsing has to come first, because check() binds the syntax tree that it builds.
    document->parse();
    document->check();
    // A mistake in the source of a row fails here instead of showing up later as odd text.
    QVERIFY(document->diagnosticMessages().isEmpty());
    // User is declared last, so it is the last global symbol. The template wraps the class, which
    // in turn holds the member t.
    Template *user = document->globalSymbolAt(document->globalSymbolCount() - 1)->asTemplate();
    QVERIFY(user);
    Class *klass = user->declaration() ? user->declaration()->asClass() : nullptr;
    QVERIFY(klass && klass->memberCount() == 1);
    QCOMPARE(Overview().prettyType(klass->memberAt(0)->type()), expected);
}

void tst_Overview::nameList()
{
    Control control;
    const Overview overview;
    QCOMPARE(overview.prettyNameList({control.identifier("A"), control.identifier("B"),
                                      control.identifier("C")}),
             QStringLiteral("A::B::C"));
    // An empty list gives an empty string, and a single name gets no separator.
    QCOMPARE(overview.prettyNameList({}), QString());
    QCOMPARE(overview.prettyNameList({control.identifier("A")}), QStringLiteral("A"));
}

void tst_Overview::highlightedArgument()
{
    Fixture fixture;
    Overview overview;
    // Arguments are counted from 1 here, so 2 selects the char pointer.
    overview.highlightedArgument = 2;
    const QString text = overview.prettyType(fixture.type("f(int, char* = 0)"), QStringLiteral("f"));
    QCOMPARE(text, QStringLiteral("f(int, char * = 0)"));
    // Printing sets the two positions, so they are read after the call. The end is exclusive: in
    // "f(int, char * = 0)" the range runs from 7 to 17 and covers the type and its default, but
    // not the closing parenthesis.
    QCOMPARE(overview.highlightStart, int(text.indexOf(QLatin1String("char"))));
    QCOMPARE(overview.highlightEnd, int(text.indexOf(QLatin1String("0")) + 1));
    QCOMPARE(text.mid(overview.highlightStart, overview.highlightEnd - overview.highlightStart),
             QStringLiteral("char * = 0"));
}

void tst_Overview::longParameterList()
{
    // f(int, ..., int) { }: the list is walked once, not once per argument.
    const int count = 2000;
    Control control;
    Function *function = control.newFunction(0, nullptr);
    for (int i = 0; i < count; ++i) {
        // Created with new rather than newArgument(), because the counting subclass is needed; it
        // is then handed to the control explicitly.
        auto argument = new CountedArgument(control.translationUnit(), 0, nullptr);
        control.addSymbol(argument);
        argument->setType(control.integerType(IntegerType::Int));
        function->addMember(argument);
    }
    // The body is a member of the function as well, placed after the arguments, and must not be
    // printed or counted as one of them.
    function->addMember(control.newBlock(0));

    Overview overview;
    // The last argument is the one furthest into the list, so finding it by a fresh search would
    // cost the most.
    overview.highlightedArgument = count;
    // The counter is static and building the function may already have changed it, so it is
    // cleared right before the call that is measured.
    CountedArgument::casts = 0;
    const QString text = overview.prettyType(function->type(), QStringLiteral("f"));
    // The limit of 20000 leaves room for several casts per argument, while walking the list again
    // for each of the 2000 arguments would take millions.
    QVERIFY2(CountedArgument::casts <= 10 * count,
             qPrintable(QString::number(CountedArgument::casts)));
    QCOMPARE(text.count(QLatin1String("int")), count);
    QVERIFY(text.startsWith(QLatin1String("f(int, int, ")));
    QVERIFY(text.endsWith(QLatin1String(", int)")));
    QCOMPARE(text.mid(overview.highlightStart, overview.highlightEnd - overview.highlightStart),
             QStringLiteral("int"));
    // The highlighted range ends right before the closing parenthesis, which is the last
    // character.
    QCOMPARE(overview.highlightEnd, text.size() - 1);
}

// Shared by both deep nesting tests. The suffix is the end of the text as the outermost layers
// produce it, which has to survive when the inner layers are cut. The scaling test does not fetch
// that column.
static void addDeepFamilies()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pointer") << "pointer" << "**p";
    QTest::newRow("array") << "array" << "[][]";
    QTest::newRow("pointer-to-member") << "pointer-to-member" << "C::*C::*p";
    QTest::newRow("returned-function") << "returned-function" << "(*)() p()";
    QTest::newRow("argument-function") << "argument-function" << "))";
    QTest::newRow("template-id") << "template-id" << "> > >";
    QTest::newRow("qualified") << "qualified" << "::N::N";
}

void tst_Overview::deepNesting_data()
{
    addDeepFamilies();
}

// Printed past the walks' nesting limit, the inner rest is elided and the
// outer layers keep their text.
void tst_Overview::deepNesting()
{
    QFETCH(QString, family);
    QFETCH(QString, suffix);
    const int count = 100000;
    const QString text = printedDeep(family, count);
    // The text can be very long, so a failure shows its last 40 characters, the part that the
    // suffix is compared with.
    QVERIFY2(text.endsWith(suffix), qPrintable(text.right(40)));
    // U+2026 is the ellipsis that stands for the elided rest, and it must appear once, not once
    // per layer.
    QCOMPARE(text.count(QChar(0x2026)), 1);
    // Even the shortest family prints one character per layer, so a complete text would have at
    // least count characters.
    QVERIFY(text.size() < count);
}

void tst_Overview::deepNestingScaling_data()
{
    addDeepFamilies();
}

void tst_Overview::deepNestingScaling()
{
    QFETCH(QString, family);
    // The lengths of the texts are compared, not times, so the result does not depend on the speed
    // of the machine.
    const int small = printedDeep(family, 25000).size();
    const int large = printedDeep(family, 100000).size();
    // Four times the depth may give at most 4.5 times the text. Linear growth gives about 4,
    // quadratic growth would give about 16, and output cut at a fixed depth stays near 1.
    QVERIFY2(large <= 4.5 * small, qPrintable(QString("%1 %2").arg(small).arg(large)));
}

QTEST_GUILESS_MAIN(tst_Overview)

#include "tst_overview.moc"
