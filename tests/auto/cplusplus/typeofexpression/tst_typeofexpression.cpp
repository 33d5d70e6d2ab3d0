/*
 * Types expression texts with TypeOfExpression inside small parsed snippets, and after real
 * libstdc++ and Qt headers, and compares the pretty-printed results with expected strings. Most
 * tests are data driven: a _data slot fills the rows, and the slot of the same name parses the
 * code, calls init() on a fresh typer, evaluates the text in the snippet's scope and prints what
 * was found. The rest hold the typer to its contract: results that outlive later evaluations,
 * bindings shared between typers, and a macro table that typed text leaves alone. The executable
 * has two roles: with one environment variable set, main() runs a broken call sequence instead of
 * the tests, so that a parent test process can watch it stop.
 */
#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/cpprewriter.h>
#include <cplusplus/createbindings.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/overview.h>
#include <cplusplus/resolveexpression.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>

#include <cpptools/cppmodelmanager.h>
#include <cpptools/cppsourceprocessor.h>

#include <auto/cplusplus/corpus/corpustest.h>
#include <testlib/cppsnippet.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace CPlusPlus;
using TestLib::CppSnippet;

namespace {

// Set by brokenContractIsFatal() for its child process and read by main() before anything else.
// Any non-empty value keeps the tests from running, so a normal run must not have it in its
// environment.
const char brokenContractVariable[] = "TST_TYPEOFEXPRESSION_BROKEN_CONTRACT";

// Gives one string per item, keeping order and duplicates, so a comparison also checks how many
// results there were. The default Overview leaves return types out: a function prints as "(int)",
// not "char (int)".
QStringList prettyTypes(const QList<LookupItem> &items)
{
    QStringList types;
    for (const LookupItem &item : items)
        types << Overview().prettyType(item.type());
    return types;
}

// Objects and macros that the rows type through; "a.h" is included by the
// snippets that need it.
const char header[] =
    "struct A { int m; };\n"
    "struct B { double m; };\n"
    "extern A a;\n"
    "extern B b;\n"
    "#define OBJ a\n"
    "#define MEMBER(x) x.m\n";

// A function body after the real libstdc++ and Qt headers and the globals,
// read as the indexer reads them, with the scope at the line after the
// declaration.
struct HeaderSnippet
{
    // Each failure leaves a message in error and returns early, with scope still null and document
    // possibly null. Callers therefore check error before they touch the other members.
    explicit HeaderSnippet(const QByteArray &declaration, const QByteArray &globals = {})
    {
        const QStringList qtArguments = CorpusSupport::qtArguments();
        const CorpusSupport::GccConfiguration gcc = CorpusSupport::probeGcc(qtArguments);
        if (!gcc.error.isEmpty()) {
            error = gcc.error;
            return;
        }
        if (!dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return;
        }
        const QString main = dir.path() + "/main.cpp";
        // The globals follow the includes so that they can use the included types, as a struct
        // with a QList member does. All text before the body has to be part of head, because its
        // line breaks are counted below to find the scope.
        const QByteArray head = "#include <functional>\n#include <map>\n#include <vector>\n"
                                "#include <QFutureWatcher>\n#include <QList>\n"
                                "#include <QString>\n#include <QVector>\n"
                                "#include <QGuiApplication>\n#include <QScreen>\n"
                                + globals + "void f() {\n";
        // Blocks the declaration opens close after the line typed at.
        const QByteArray closing(declaration.count('{') - declaration.count('}'), '}');
        // A declaration ending in "for (...) {" has one brace more open than closed, so closing is
        // "}". A lambda or a braced initializer is balanced and gives an empty closing. The last
        // "}" ends f().
        const QByteArray code = head + declaration + "\n" + closing + "\n}\n";
        // Both texts are handed over in memory. Nothing is written to main's path here; the
        // temporary folder only supplies a name for it.
        CppTools::WorkingCopy workingCopy;
        const QString configuration = CppTools::CppModelManager::configurationFileName();
        workingCopy.insert(configuration, gcc.macros);
        workingCopy.insert(main, code);

        CppTools::ProjectPart::HeaderPaths paths;
        // Quote directories come before angle directories in one list, and all are entered as the
        // same kind of path.
        for (const QString &path : gcc.quoteDirs + gcc.angleDirs)
            paths.append({path, CppTools::ProjectPart::HeaderPath::IncludePath});
        CppTools::Internal::CppSourceProcessor processor(Snapshot(), {});
        // C++17 is needed by the rows with structured bindings and with class templates whose
        // arguments are deduced. The Qt flags let the Qt headers' own keywords and macros be
        // understood.
        LanguageFeatures features;
        features.cxx11 = 1;
        features.cxx14 = 1;
        features.cxx17 = 1;
        features.qtKeywords = 1;
        features.qtMacros = 1;
        processor.setLanguageFeatures(features);
        processor.setWorkingCopy(workingCopy);
        processor.setHeaderPaths(paths);
        // The configuration has to run before main.cpp: it holds the macros from the gcc probe,
        // and the conditionals in the system headers depend on them. The features, working copy
        // and paths above must likewise be set before either run.
        processor.run(configuration);
        processor.run(main);

        snapshot = processor.snapshot();
        document = snapshot.document(main);
        if (!document) {
            error = QStringLiteral("main.cpp not parsed");
            return;
        }
        scope = document->scopeAt(head.count('\n') + declaration.count('\n') + 1, 1);
    }

    // Removes the folder when the snippet is destroyed. It also makes the snippet impossible to
    // copy.
    QTemporaryDir dir;
    Snapshot snapshot;
    Document::Ptr document;
    // Points into document and is valid only as long as that document lives. It can be null even
    // when error is empty, so callers test both.
    Scope *scope = nullptr;
    QString error;
};

} // namespace

// QTest runs the private slots as tests and pairs each with its _data slot by name alone, so the
// two must be renamed together.
class tst_TypeOfExpression : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void minimalNames_data();
    void minimalNames();
    void preprocess_data();
    void preprocess();
    void earlierResultsOutliveLaterEvaluations();
    void sharedBindings();
    void textCannotRedefineMacros();
    void brokenContractIsFatal_data();
    void brokenContractIsFatal();
    void expandedTemplates_data();
    void expandedTemplates();
    void membersOfElements_data();
    void membersOfElements();
};

// An empty types list means that the evaluation must find nothing. The mode travels as an int,
// which spares the enum a metatype declaration; typing() casts it back. With reference set the row
// goes through resolveReference(), and the order of its types counts.
void tst_TypeOfExpression::typing_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<QStringList>("types");

    const int plain = TypeOfExpression::NoPreprocess;
    const int expand = TypeOfExpression::Preprocess;
    const QByteArray withHeader = "#include \"a.h\"\nvoid f() { @ }\n";

    // The header gives A::m and B::m different types, so the result alone tells which object was
    // reached: int for a, double for b.
    QTest::newRow("plain text") << withHeader << QByteArray("b.m") << plain << false
                                << QStringList{"double"};
    QTest::newRow("mode 1 expands a header's macro")
        << withHeader << QByteArray("OBJ.m") << expand << false << QStringList{"int"};
    // Unexpanded, OBJ is an ordinary identifier that no declaration introduces, so nothing is
    // found. Together with the row above this shows that the mode makes the difference.
    QTest::newRow("mode 0 looks the macro's name up")
        << withHeader << QByteArray("OBJ.m") << plain << false << QStringList();
    QTest::newRow("function-like macro")
        << withHeader << QByteArray("MEMBER(b)") << expand << false << QStringList{"double"};
    // The header's OBJ is a, which would give int. The definition after the include replaces it
    // with b, hence double.
    QTest::newRow("the document's own definition wins")
        << QByteArray("#include \"a.h\"\n#define OBJ b\nvoid f() { @ }\n") << QByteArray("OBJ.m")
        << expand << false << QStringList{"double"};
    QTest::newRow("a macro defined after the header only")
        << QByteArray("#include \"a.h\"\n#define OTHER b\nvoid f() { @ }\n")
        << QByteArray("OTHER.m") << expand << false << QStringList{"double"};
    QTest::newRow("empty text") << withHeader << QByteArray() << expand << false << QStringList();
    QTest::newRow("white space only")
        << withHeader << QByteArray(" \n\t") << expand << false << QStringList();
    // Text that cannot be parsed as an expression yields an empty list, just as empty text does.
    QTest::newRow("not an expression")
        << withHeader << QByteArray("struct {") << plain << false << QStringList();
    const QByteArray overloads = "double g(double);\nint g(int, int = 0);\nchar g(int);\n"
                                 "void g(int, int);\nvoid f() { @ }\n";
    // g(int, int) cannot take one argument.
    QTest::newRow("call gives the return types")
        << overloads << QByteArray("g(1)") << plain << false
        << QStringList{"double", "int", "char"};
    // The strings are parameter lists here, since the functions themselves are resolved and not
    // the result of the call. The literal 1 fits both int overloads exactly, while g(double) needs
    // a conversion and comes last.
    QTest::newRow("reference ranks the called functions")
        << overloads << QByteArray("g(1)") << plain << true
        << QStringList{"(int, int = 0)", "(int)", "(double)"};
    // A quick fix declaring a local for a call needs the reference returned.
    const QByteArray returns = "struct Foo {\n  Foo &self(); const Foo &view() const;\n"
                               "  Foo &&moved(); Foo copy();\n  Foo &operator*();\n"
                               "  Foo &operator[](int);\n  Foo &operator()(int);\n};\n"
                               "Foo &get(); Foo foo;\nvoid f() { @ }\n";
    QTest::newRow("member call keeps a returned reference")
        << returns << QByteArray("foo.self()") << plain << false << QStringList{"Foo &"};
    QTest::newRow("member call keeps a returned const reference")
        << returns << QByteArray("foo.view()") << plain << false
        << QStringList{"const Foo &"};
    QTest::newRow("member call keeps a returned rvalue reference")
        << returns << QByteArray("foo.moved()") << plain << false << QStringList{"Foo &&"};
    QTest::newRow("member call returning a value")
        << returns << QByteArray("foo.copy()") << plain << false << QStringList{"Foo"};
    QTest::newRow("function call keeps a returned reference")
        << returns << QByteArray("get()") << plain << false << QStringList{"Foo &"};
    // The inner self() already yields a reference, and the member lookup for the outer call has to
    // see through it to Foo.
    QTest::newRow("chained call keeps a returned reference")
        << returns << QByteArray("foo.self().self()") << plain << false
        << QStringList{"Foo &"};
    QTest::newRow("operator call keeps a returned reference")
        << returns << QByteArray("foo(1)") << plain << false << QStringList{"Foo &"};
    QTest::newRow("subscript keeps a returned reference")
        << returns << QByteArray("foo[1]") << plain << false << QStringList{"Foo &"};
    QTest::newRow("dereference keeps a returned reference")
        << returns << QByteArray("*foo") << plain << false << QStringList{"Foo &"};
    // An expression found across many lines keeps its line breaks.
    QByteArray lines = "S(\n";
    // Builds a text of 14 lines: "S(", twelve string literals and ").arg(0)". Adjacent literals
    // join into one, so S still gets its single argument, and the type is the double that arg()
    // returns.
    for (int i = 1; i <= 12; ++i)
        lines += "  \"line " + QByteArray::number(i) + "\"\n";
    QTest::newRow("call of many lines")
        << QByteArray("struct S { S(const char *); double arg(int) const; };\nvoid f() { @ }\n")
        << lines + ").arg(0)" << expand << false << QStringList{"double"};
}

void tst_TypeOfExpression::typing()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, expression);
    QFETCH(int, mode);
    QFETCH(bool, reference);
    QFETCH(QStringList, types);

    // Every snippet is offered "a.h", but only those that include it see its declarations and
    // macros.
    const CppSnippet s(code, {{"a.h", header}});
    QVERIFY(s.scope());
    TypeOfExpression typer;
    typer.init(s.document(), s.snapshot());
    const auto preprocessMode = TypeOfExpression::PreprocessMode(mode);
    // The call operator gives the types of the expression, while resolveReference() gives the
    // candidates it refers to, best match first.
    const QList<LookupItem> items = reference
        ? typer.resolveReference(expression, s.scope(), preprocessMode)
        : typer(expression, s.scope(), preprocessMode);
    QStringList found = prettyTypes(items);
    // Only ranking orders candidates; otherwise the order is the lookup's.
    if (!reference) {
        // Both sides are sorted, so the row may list its types in any order: double, int, char
        // becomes char, double, int. A missing or repeated type still fails, as sorting keeps the
        // count.
        found.sort();
        types.sort();
    }
    QCOMPARE(found, types);
}

// A declaration quick fix writes the type of an expression with the names
// as short as the place allows: a member type of an instance keeps the
// instance's arguments.
void tst_TypeOfExpression::minimalNames_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<bool>("expandTemplates");
    QTest::addColumn<QString>("type");

    // The iterator typedef stands for W<T *, Vec>, and its target names the enclosing template
    // without arguments. Written out of context that would lose the int, so the rows expect the
    // typedef's own name, qualified by the instance.
    const QByteArray vec = "template <class T, class C> struct W {};\n"
                           "namespace lib {\n"
                           "template <class T> struct Vec {\n"
                           "  typedef W<T *, Vec> iterator;\n"
                           "  struct Node {};\n"
                           "  iterator begin(); iterator erase(iterator);\n"
                           "  Node *node();\n"
                           "};\n"
                           "struct Plain { struct Node {}; Node node(); };\n"
                           "}\n"
                           "void f() { lib::Vec<int> v; lib::Plain p; @ }\n";
    // Each row exists twice, with template expansion off and on, and the tag keeps the two names
    // apart. Only the pack row expects a different type in each mode.
    for (const bool expand : {false, true}) {
        const QByteArray tag = expand ? " (expanded)" : "";
        QTest::newRow("typedef member of an instance" + tag)
            << vec << QByteArray("v.erase(v.begin())") << expand
            << QString("lib::Vec<int>::iterator");
        QTest::newRow("nested class of an instance" + tag)
            << vec << QByteArray("v.node()") << expand << QString("lib::Vec<int>::Node *");
        // Works on a copy, as replace() changes the array in place. The function becomes g()
        // inside a reopened namespace lib, the "lib::" prefixes go, and the appended brace closes
        // the namespace. From there the shortest name is Vec<int>::iterator.
        QTest::newRow("typedef member of an instance, from its namespace" + tag)
            << QByteArray(vec).replace("void f() {", "namespace lib { void g() {")
                       .replace("lib::", "").append("}\n")
            << QByteArray("v.erase(v.begin())") << expand << QString("Vec<int>::iterator");
        // Expanded, the pack is put in; as declared it is written with "...".
        QTest::newRow("member naming a pack expansion" + tag)
            << QByteArray("template <class... T> struct Tuple {};\n"
                          "template <class... Args> struct User { Tuple<Args &...> t; };\n"
                          "void f() { User<int> u; @ }\n")
            << QByteArray("u.t") << expand
            << QString(expand ? "Tuple<int &>" : "Tuple<Args &...>");
        QTest::newRow("nested class of a class" + tag)
            << vec << QByteArray("p.node()") << expand << QString("lib::Plain::Node");
    }
}

void tst_TypeOfExpression::minimalNames()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, expression);
    QFETCH(bool, expandTemplates);
    QFETCH(QString, type);

    const CppSnippet s(code);
    QVERIFY(s.scope());
    TypeOfExpression typer;
    typer.init(s.document(), s.snapshot());
    // Has to come before the evaluation, because the results are computed with the flag as it is
    // at that moment.
    typer.setExpandTemplates(expandTemplates);
    const QList<LookupItem> items = typer(expression, s.scope(), TypeOfExpression::Preprocess);
    // The steps below use only the first item, so a second candidate must not pass unnoticed.
    QCOMPARE(items.size(), 1);
    // Two places matter in this rewrite. The type is read where it was declared, so env takes the
    // item's scope, and the item's binding supplies the instance's template arguments. The names
    // are then shortened for the place where the type will be written, which is the snippet's
    // scope.
    SubstitutionContext env;
    env.setContext(typer.context());
    env.switchScope(items.first().scope());
    env.setInstance(items.first().binding());
    // env is given only the address of this object, so it has to live until rewriteType() below is
    // done.
    UseMinimalNames minimal(typer.context().lookupType(s.scope()));
    env.enter(&minimal);
    // The rewrite creates its new types in this Control, which belongs to the bindings. The
    // typer's context has to stay alive while such a type is in use.
    Control *control = typer.context().bindings()->control().data();
    QCOMPARE(Overview().prettyType(rewriteType(items.first().type(), &env, control)), type);
}

void tst_TypeOfExpression::preprocess_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expanded"); // line markers dropped, white space simplified

    QTest::newRow("object-like") << QByteArray("OBJ.m") << QByteArray("a .m");
    // The argument is itself a macro: MEMBER(OBJ) becomes OBJ.m and then a.m. The space in "a .m"
    // comes from the expansion and is part of the expected text.
    QTest::newRow("function-like") << QByteArray("MEMBER(OBJ)") << QByteArray("a .m");
    QTest::newRow("no macro") << QByteArray("x + 1") << QByteArray("x + 1");
}

void tst_TypeOfExpression::preprocess()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expanded);

    // The snippet has no function body, because preprocess() takes only a text and needs no scope.
    const CppSnippet s("#include \"a.h\"\n", {{"a.h", header}});
    TypeOfExpression typer;
    typer.init(s.document(), s.snapshot());
    QByteArray out;
    // Lines starting with '#' are the preprocessor's line markers. The others are joined by
    // spaces, and simplified() below reduces each run of white space to one space, so the layout
    // of the output does not matter.
    for (const QByteArray &line : typer.preprocess(text).split('\n')) {
        if (!line.trimmed().startsWith('#'))
            out += line + ' ';
    }
    QCOMPARE(out.simplified(), expanded);

    // Nothing to preprocess stays as it is, white space included.
    QCOMPARE(typer.preprocess(" \t"), QByteArray(" \t"));
}

// Results point into the expression documents, which the typer keeps; the
// context is that of the last evaluation.
void tst_TypeOfExpression::earlierResultsOutliveLaterEvaluations()
{
    const CppSnippet s("#include \"a.h\"\nvoid f() { @ }\n", {{"a.h", header}});
    TypeOfExpression typer;
    typer.init(s.document(), s.snapshot());
    // init() alone leaves the context empty; the first evaluation fills it.
    QVERIFY(typer.context().bindings().isNull());

    const QList<LookupItem> first = typer("(A *) 0", s.scope());
    QCOMPARE(prettyTypes(first), QStringList{"A *"});
    // Holding this pointer keeps the first document's address from being used again, so the
    // inequality check after the second evaluation really compares two documents.
    const Document::Ptr firstDocument = typer.context().expressionDocument();
    QVERIFY(firstDocument);
    QVERIFY(typer.lastExpressionAST());
    QCOMPARE(typer.lastExpressionAST(), typer.expressionAST());

    const QList<LookupItem> second = typer("(B *) 0", s.scope());
    QCOMPARE(prettyTypes(second), QStringList{"B *"});
    QVERIFY(typer.context().expressionDocument() != firstDocument);
    QCOMPARE(typer.context().thisDocument(), s.document());
    QCOMPARE(typer.context().bindings(), typer.bindings());
    // Prints the first results once more on purpose: their types live in the first expression
    // document, and this would read freed memory if the typer kept only the latest one.
    QCOMPARE(prettyTypes(first), QStringList{"A *"});
}

void tst_TypeOfExpression::sharedBindings()
{
    const CppSnippet s("#include \"a.h\"\nvoid f() { @ }\n", {{"a.h", header}});
    TypeOfExpression own;
    own.init(s.document(), s.snapshot());
    QVERIFY(own.bindings());

    TypeOfExpression sharing;
    // The third argument makes this typer work on the given bindings instead of building its own,
    // which the pointer comparison below confirms.
    sharing.init(s.document(), s.snapshot(), own.bindings());
    QCOMPARE(sharing.bindings(), own.bindings());
    QVERIFY(!own.bindings()->expandTemplates());

    // The flag reaches the shared bindings at the evaluation.
    sharing.setExpandTemplates(true);
    // No evaluation has happened yet at this point: setting the flag on one typer is already
    // visible through the other, as both hold the same bindings.
    QVERIFY(own.bindings()->expandTemplates());
    // The two typers now ask for opposite settings. After sharing evaluates, the common bindings
    // must read true again, so the typer that evaluates decides and not the one whose setter ran
    // last.
    own.setExpandTemplates(false);
    QCOMPARE(prettyTypes(sharing("a.m", s.scope())), QStringList{"int"});
    QVERIFY(own.bindings()->expandTemplates());
    QVERIFY(sharing.context().expandTemplates());
}

// The macro table is shared by every typer of the document: directives in
// a typed text must not change what later texts expand to.
void tst_TypeOfExpression::textCannotRedefineMacros()
{
    const CppSnippet s("#include \"a.h\"\nvoid f() { @ }\n", {{"a.h", header}});
    TypeOfExpression first;
    first.init(s.document(), s.snapshot());
    // Within the text itself they apply.
    const QByteArray own = first.preprocess("#define OBJ b\n#undef MEMBER\nMEMBER(OBJ)");
    QByteArray text;
    // Drops the directives and line markers and joins what is left without separators.
    for (const QByteArray &line : own.split('\n')) {
        if (!line.trimmed().startsWith('#'))
            text += line.trimmed();
    }
    // Both directives show in the result: OBJ has become b, and MEMBER stays unexpanded because
    // the text undefined it.
    QCOMPARE(text, QByteArray("MEMBER(b)"));
    // With the header's macros intact, MEMBER(OBJ) is a.m and gives int. A leaked OBJ would lead
    // to b and double, and a leaked #undef would leave MEMBER as an unknown name.
    QCOMPARE(prettyTypes(first("MEMBER(OBJ)", s.scope(), TypeOfExpression::Preprocess)),
             QStringList{"int"});

    TypeOfExpression sharing;
    // Repeats the check with a second typer on the same bindings, which would show a change that
    // went into the shared table.
    sharing.init(s.document(), s.snapshot(), first.bindings());
    QCOMPARE(prettyTypes(sharing("MEMBER(OBJ)", s.scope(), TypeOfExpression::Preprocess)),
             QStringList{"int"});
}

void tst_TypeOfExpression::brokenContractIsFatal_data()
{
    QTest::addColumn<QString>("contract");
    QTest::addColumn<QByteArray>("condition");

    // The condition is matched with its quotation marks. The opening one tells the rows apart:
    // "m_bindings.isNull()" with its quotes does not occur inside the negated form.
    QTest::newRow("second init") << "second init" << QByteArray("\"m_bindings.isNull()\"");
    QTest::newRow("evaluation before init")
        << "no init" << QByteArray("\"!m_bindings.isNull()\"");
}

// The child runs the broken sequence; the parent sees it stop.
void tst_TypeOfExpression::brokenContractIsFatal()
{
    QFETCH(QString, contract);
    QFETCH(QByteArray, condition);

    QProcess child;
    // Starts from the full system environment, so the child still finds its libraries and paths,
    // and adds just the one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(brokenContractVariable), contract);
    child.setProcessEnvironment(environment);
    // Runs this same executable without arguments; the variable alone tells main() what to do.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // Fails if the child cannot be started or is still running after 60 seconds.
    QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
    const QByteArray errors = child.readAllStandardError();
    // How a failed assertion ends the process depends on the platform, so a crash and a non-zero
    // exit code both count. The text on standard error then shows that the expected condition
    // stopped it and not some other failure.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0,
             errors.constData());
    QVERIFY2(errors.contains(condition), errors.constData());
    QVERIFY2(!child.readAllStandardOutput().contains("went on"), errors.constData());
}

void tst_TypeOfExpression::expandedTemplates_data()
{
    // Each expression ends in the access operator after which completion would be asked. className
    // is the one class whose members must follow, and member is a name that has to be found there.
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("member");

    const QByteArray vectors = "std::vector<QString> v; const std::vector<QString> &cv = v;";
    QTest::newRow("vector front") << QByteArray("std::vector<QString> v;")
                                  << QByteArray("v.front().") << "QString"
                                  << QByteArray("isEmpty");
    QTest::newRow("map iterator") << QByteArray("std::map<int, QString>::iterator it;")
                                  << QByteArray("it->second.") << "QString"
                                  << QByteArray("isEmpty");
    QTest::newRow("vector subscript") << vectors << QByteArray("v[0].") << "QString"
                                      << QByteArray("isEmpty");
    QTest::newRow("const vector subscript") << vectors << QByteArray("cv[0].") << "QString"
                                            << QByteArray("isEmpty");
    QTest::newRow("vector iterator") << vectors << QByteArray("v.begin()->") << "QString"
                                     << QByteArray("isEmpty");
    QTest::newRow("const vector iterator") << vectors << QByteArray("cv.begin()->") << "QString"
                                           << QByteArray("isEmpty");
    // The braces of the lambda balance, so no closing brace is added after it.
    QTest::newRow("lambda call") << QByteArray("auto l = [](int) { return QString(); };")
                                 << QByteArray("l(1).") << "QString" << QByteArray("isEmpty");
    QTest::newRow("qAsConst") << QByteArray("QList<QString> list;")
                              << QByteArray("qAsConst(list).") << "QList" << QByteArray("first");
    // A range-for variable declared auto, typed at a line inside the loop.
    QTest::newRow("range-for over an auto list from a static member")
            << QByteArray("const auto screens = QGuiApplication::screens();\n"
                          "for (auto screen : screens) {\n")
            << QByteArray("screen->") << "QScreen" << QByteArray("name");
    // The loop is left open on purpose: HeaderSnippet closes it, and the line break at the end
    // puts the evaluated line inside the loop, where s is visible.
    QTest::newRow("range-for over a vector")
            << QByteArray("QVector<QString> strings;\nfor (const auto &s : strings) {\n")
            << QByteArray("s.") << "QString" << QByteArray("isEmpty");
    // The names of a structured binding, typed as the members of a pair.
    QTest::newRow("structured binding over a map")
            << QByteArray("std::map<int, QString> m;\nfor (const auto &[key, value] : m) {\n")
            << QByteArray("value.") << "QString" << QByteArray("isEmpty");
    QTest::newRow("structured binding of a pair")
            << QByteArray("std::pair<int, QString> p;\nauto [number, text] = p;")
            << QByteArray("text.") << "QString" << QByteArray("isEmpty");
    // A class template named alone takes the arguments its initializer
    // deduces: through a constructor or an initializer_list.
    QTest::newRow("deduced pair") << QByteArray("std::pair p(1, QString());")
                                  << QByteArray("p.second.") << "QString"
                                  << QByteArray("isEmpty");
    QTest::newRow("deduced vector") << QByteArray("std::vector v{QString(), QString()};")
                                    << QByteArray("v.front().") << "QString"
                                    << QByteArray("isEmpty");
    QTest::newRow("deduced QList") << QByteArray("QList l{QString(\"a\")};")
                                   << QByteArray("l.first().") << "QString"
                                   << QByteArray("isEmpty");
    // Needs no declaration, because the text names a type and not an object. It is the row that
    // takes the "::" branch of the test.
    QTest::newRow("future watcher") << QByteArray() << QByteArray("QFutureWatcher<QString>::")
                                    << "QFutureWatcher" << QByteArray("result");
}

// Through the real libstdc++ and Qt headers, read as the indexer reads them.
void tst_TypeOfExpression::expandedTemplates()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, expression);
    QFETCH(QString, className);
    QFETCH(QByteArray, member);
    CORPUS_REQUIRE_TREES();

    // Parses all the headers again for every row, since each row has its own declaration.
    const HeaderSnippet snippet(declaration);
    QVERIFY2(snippet.error.isEmpty(), qPrintable(snippet.error));
    const Snapshot &snapshot = snippet.snapshot;
    const Document::Ptr document = snippet.document;
    Scope *scope = snippet.scope;
    // A scope that is not a block would mean that the computed line fell outside the body of f(),
    // where the local declarations cannot be seen.
    QVERIFY(scope && scope->asBlock());

    TypeOfExpression typer;
    typer.init(document, snapshot);
    typer.setExpandTemplates(true);
    // What completion does after the final dot, arrow or scope: type the
    // object, then take the binding whose members follow.
    const int accessOp = expression.endsWith("->") ? T_ARROW
                         : expression.endsWith("::") ? T_COLON_COLON : T_DOT;
    // Cuts the operator off, one character for a dot and two otherwise: "v.front()." becomes
    // "v.front()", and "v.begin()->" becomes "v.begin()".
    const QByteArray object = expression.left(expression.size() - (accessOp == T_DOT ? 1 : 2));
    const QList<LookupItem> items = typer(object, scope, TypeOfExpression::Preprocess);
    QVERIFY2(!items.isEmpty(), object.constData());
    ClassOrNamespace *binding = nullptr;
    // Before "::" the item is a named type, so its name is looked up from the scope where the item
    // was found. For a dot or an arrow baseExpression() goes from the object's type to the class
    // behind it: in "v.begin()->" that is QString and not the iterator.
    if (accessOp == T_COLON_COLON) {
        const NamedType *named = items.first().type()->asNamedType();
        QVERIFY2(named, qPrintable(prettyTypes(items).join(", ")));
        binding = typer.context().lookupType(named->name(), items.first().scope());
    } else {
        binding = ResolveExpression(typer.context()).baseExpression(items, accessOp);
    }
    QVERIFY2(binding, qPrintable(prettyTypes(items).join(", ")));
    QStringList classes;
    // A binding can hold symbols that are not classes, and these are skipped. The comparison below
    // then demands exactly one class, so a second one fails the row too.
    for (Symbol *symbol : binding->symbols()) {
        if (symbol->asClass())
            classes << Overview().prettyName(symbol->name());
    }
    QCOMPARE(classes, QStringList{className});
    // find() takes a Name, so the text is first turned into an identifier in the Control of the
    // same bindings.
    const Name *name = typer.bindings()->control()->identifier(member.constData(), member.size());
    QVERIFY(!binding->find(name).isEmpty());
}

// With templates expanded, a member reached through an element of a
// container of structs is typed for the element's own template arguments:
// the type a call's argument expects there.
void tst_TypeOfExpression::membersOfElements_data()
{
    QTest::addColumn<QByteArray>("expression");
    QTest::addColumn<QStringList>("types");

    // These are the two overloads of append() for T = const char *. In "const T &" the const
    // applies to the pointer itself, which gives "const char * const &". The order matters, as the
    // test does not sort.
    const QStringList append{"void (const QList<const char *> &)", "void (const char * const &)"};
    QTest::newRow("subscript") << QByteArray("entries[0].names") << QStringList{"QList<const char *>"};
    QTest::newRow("subscript-call") << QByteArray("entries[0].names.append") << append;
    QTest::newRow("first-call") << QByteArray("entries.first().names.append") << append;
    QTest::newRow("at-call") << QByteArray("entries.at(0).names.append") << append;
    // e is the loop variable of the shared snippet, so this row also relies on the scope lying
    // inside the loop.
    QTest::newRow("range-for-call") << QByteArray("e.names.append") << append;
    QTest::newRow("member-call") << QByteArray("one.names.append") << append;
}

void tst_TypeOfExpression::membersOfElements()
{
    QFETCH(QByteArray, expression);
    QFETCH(QStringList, types);
    CORPUS_REQUIRE_TREES();

    // Static, so the headers are parsed once, for the first row that gets here, and all later rows
    // use the same document. That works because only the expression differs between rows; the
    // typer is still new for each.
    static const HeaderSnippet snippet("QList<Entry> entries; Entry one;\n"
                                       "for (const Entry &e : entries) {\n",
                                       "struct Entry { QList<const char *> names; };\n");
    QVERIFY2(snippet.error.isEmpty(), qPrintable(snippet.error));
    QVERIFY(snippet.scope && snippet.scope->asBlock());
    TypeOfExpression typer;
    typer.init(snippet.document, snippet.snapshot);
    typer.setExpandTemplates(true);
    Overview overview;
    // Without this a function would print as its parameter list alone, and the expected strings
    // start with "void".
    overview.printReturnTypes = true;
    QStringList typed;
    for (const LookupItem &item : typer(expression, snippet.scope, TypeOfExpression::Preprocess))
        typed << overview.prettyType(item.type());
    QCOMPARE(typed, types);
}

int main(int argc, char **argv)
{
    // Tested before the application and the tests are created. If the child ran the tests as well,
    // it would reach brokenContractIsFatal() and start children of its own.
    const QByteArray contract = qgetenv(brokenContractVariable);
    if (!contract.isEmpty()) {
        const CppSnippet s("int x;\n");
        TypeOfExpression typer;
        // Only this value is compared; any other non-empty one takes the branch that evaluates
        // without init().
        if (contract == "second init") {
            typer.init(s.document(), s.snapshot());
            typer.init(s.document(), s.snapshot());
        } else {
            typer("x", s.document()->globalNamespace());
        }
        // Reached only if the broken call returned. The parent looks for this text and fails if it
        // appears; returning from main() flushes it to the pipe.
        printf("went on\n");
        return 0;
    }
    QCoreApplication app(argc, argv);
    tst_TypeOfExpression test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_typeofexpression.moc"
