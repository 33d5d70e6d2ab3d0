/*
 * Tests a quick fix that turns a literal of a function body into a parameter, with the literal as
 * its default value. Source texts, with an @ at the place where the fix is asked for, go to one
 * shared test case object that loads them, lists the offers and applies the fix. Positive rows
 * compare the resulting texts, undo the edit and let g++ judge the sources before and after it.
 * Negative rows check that the offer is absent, and the last test that a cancelled write leaves
 * both files unchanged. The shared object has to be set up before the first test uses it.
 */
#include <testlib/quickfixtestcase.h>
#include <testlib/requiretool.h>
#include <testlib/unwritablefile.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using TestLib::QuickFixTestFile;
using Files = QList<QuickFixTestFile>;

// Lets QList<QuickFixTestFile> travel through a test data column and QFETCH. It has to stand at
// global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(QuickFixTestFile)

namespace {

// Compared as a whole string with the offers, so it has to follow the fix's wording exactly. With
// a text that no fix offers, the tests for an absent offer would pass without testing anything.
const QString extractOffer = "Extract Constant as Function Parameter";

// Whether g++ takes each source of the files, with the expected texts or the
// original ones, without an error; its messages otherwise.
bool compiles(const Files &files, bool expected, QString *messages)
{
    // Removed with its contents when the function returns, on the early failures too.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    QStringList sources;
    // The files are all written before the first compilation, since a source such as s.cpp finds
    // s.h through its include in the same directory.
    for (const QuickFixTestFile &file : files) {
        // An empty expected text means the file does not change, so its original stands in for it.
        QByteArray text = expected && !file.expected.isEmpty() ? file.expected : file.original;
        // The @ marks a place and is no part of the source; g++ would reject it.
        text.replace('@', QByteArray());
        QFile out(dir.filePath(file.name));
        // The file is closed when out goes out of scope at the end of each round, so g++ later
        // reads the complete text.
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
            return false;
        // Headers are not compiled by themselves, just through the sources that include them.
        if (file.name.endsWith(QLatin1String(".cpp")))
            sources << out.fileName();
    }
    for (const QString &source : qAsConst(sources)) {
        QProcess gcc;
        // g++ writes its errors to standard error; merged, they come out of readAll() too.
        gcc.setProcessChannelMode(QProcess::MergedChannels);
        // A syntax check neither links nor writes an object file, so a source without main() or
        // with undefined functions can pass.
        gcc.start(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", source});
        // Also false when g++ could not be started, not just after the 60 seconds; messages then
        // gains no text from this source.
        if (!gcc.waitForFinished(60000))
            return false;
        *messages += QString::fromLocal8Bit(gcc.readAll());
        // After a crash the exit code means nothing, so the exit status is asked first. The first
        // source that fails ends the loop.
        if (gcc.exitStatus() != QProcess::NormalExit || gcc.exitCode() != 0)
            return false;
    }
    return true;
}

} // namespace

// Turning a literal of a function body into a new parameter, on the real
// code model and editors, with files on disk.
class tst_ExtractLiteral : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests: this one once before the others, cleanupTestCase()
    // once after them. A slot ending in _data fills the table whose rows the slot of the same name
    // without the ending runs through.
    void initTestCase();
    void cleanupTestCase();

    void extract_data();
    void extract();
    void notOffered_data();
    void notOffered();
    void notOfferedDeclarationUnchangeable();
    void staleHeaderParseLeavesOtherOverload();
    void failedApplyChangesNeitherFile_data();
    void failedApplyChangesNeitherFile();

private:
    // Shared by the tests, so each of them starts by giving it its own files through load() or
    // check().
    TestLib::QuickFixTestCase m_case;
};

void tst_ExtractLiteral::initTestCase()
{
    QString error;
    // A failure here keeps the test functions from running at all.
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_ExtractLiteral::cleanupTestCase()
{
    m_case.tearDown();
}

// In each row the file with the @ comes first, because extract() compares the first file's
// original with the editor's text after the undo.
void tst_ExtractLiteral::extract_data()
{
    // The type has to be the one QFETCH names in extract(), or fetching the column fails.
    QTest::addColumn<Files>("files");

    // Equal literals of the same kind go too; 421, 42u and "42" stay.
    QTest::newRow("default-on-definition") << Files{{
        "main.cpp",
        "int f(int a)\n"
        "{\n"
        "    const char *s = \"42\";\n"
        "    return a + @42 + 42 + 421 + 42u + *s;\n"
        "}\n",
        "int f(int a, int newParameter = 42)\n"
        "{\n"
        "    const char *s = \"42\";\n"
        "    return a + newParameter + newParameter + 421 + 42u + *s;\n"
        "}\n"}};

    // An empty list takes the parameter without a separator, where the row above needs ", " after
    // int a.
    QTest::newRow("no-parameters-no-comma") << Files{{
        "main.cpp",
        "int f()\n{\n    return @42;\n}\n",
        "int f(int newParameter = 42)\n{\n    return newParameter;\n}\n"}};

    // void may stand in a parameter list just on its own, so it has to go from declaration and
    // definition alike. The call f() in g() stays valid because the declaration before it carries
    // the default.
    QTest::newRow("void-parameter-list-replaced") << Files{{
        "main.cpp",
        "int f(void);\nint g() { return f(); }\nint f(void)\n{\n    return @42;\n}\n",
        "int f(int newParameter = 42);\nint g() { return f(); }\n"
        "int f(int newParameter)\n{\n    return newParameter;\n}\n"}};
    QTest::newRow("void-definition-alone") << Files{{
        "main.cpp",
        "int f(void) { return @42; }\n",
        "int f(int newParameter = 42) { return newParameter; }\n"}};

    // The name follows the star directly: "const char *newParameter", not "const char *
    // newParameter". Both equal strings become the parameter.
    QTest::newRow("pointer-type-no-blank") << Files{{
        "main.cpp",
        "const char *f(int a)\n{\n    return a ? @\"abc\" : \"abc\";\n}\n",
        "const char *f(int a, const char *newParameter = \"abc\")\n"
        "{\n    return a ? newParameter : newParameter;\n}\n"}};

    // The parameter's type follows the kind of literal, here bool and not int, and the 0 beside it
    // stays.
    QTest::newRow("bool") << Files{{
        "main.cpp",
        "bool f(int a)\n{\n    return a > 0 && @true;\n}\n",
        "bool f(int a, bool newParameter = true)\n{\n    return a > 0 && newParameter;\n}\n"}};

    QTest::newRow("character") << Files{{
        "main.cpp",
        "char f()\n{\n    return @'x';\n}\n",
        "char f(char newParameter = 'x')\n{\n    return newParameter;\n}\n"}};

    // The default belongs to the declaration; the definition gets none.
    QTest::newRow("member-declared-in-header") << Files{
        {"s.cpp",
         "#include \"s.h\"\n"
         "int S::f(int a)\n"
         "{\n"
         "    return a * @42;\n"
         "}\n",
         "#include \"s.h\"\n"
         "int S::f(int a, int newParameter)\n"
         "{\n"
         "    return a * newParameter;\n"
         "}\n"},
        {"s.h",
         "struct S\n{\n    int f(int a);\n};\n",
         "struct S\n{\n    int f(int a, int newParameter = 42);\n};\n", false}};

    // Declaration and definition change in the same document here. The default goes to the
    // declaration alone, since C++ does not allow it to be repeated in the definition.
    QTest::newRow("member-declared-in-same-file") << Files{{
        "main.cpp",
        "struct S\n{\n    int f();\n};\n"
        "int S::f()\n{\n    return @42;\n}\n",
        "struct S\n{\n    int f(int newParameter = 42);\n};\n"
        "int S::f(int newParameter)\n{\n    return newParameter;\n}\n"}};

    // The definition has a qualified name and the declaration stands inside the namespace's block,
    // so the two heads match by scope and type, not by their text.
    QTest::newRow("namespace-function-declared-in-paired-header") << Files{
        {"n.cpp",
         "#include \"n.h\"\n"
         "int N::f(int a)\n"
         "{\n"
         "    return a - @7;\n"
         "}\n",
         "#include \"n.h\"\n"
         "int N::f(int a, int newParameter)\n"
         "{\n"
         "    return a - newParameter;\n"
         "}\n"},
        {"n.h",
         "namespace N {\nint f(int a);\n}\n",
         "namespace N {\nint f(int a, int newParameter = 7);\n}\n", false}};

    // The overload of the definition's type takes the parameter, whichever
    // the header declares first.
    QTest::newRow("namespace-overload-declared-second") << Files{
        {"n.cpp",
         "#include \"n.h\"\n"
         "int N::f(double a)\n"
         "{\n"
         "    return int(a) - @7;\n"
         "}\n",
         "#include \"n.h\"\n"
         "int N::f(double a, int newParameter)\n"
         "{\n"
         "    return int(a) - newParameter;\n"
         "}\n"},
        {"n.h",
         "namespace N {\nint f(int a);\nint f(double a);\n}\n",
         "namespace N {\nint f(int a);\nint f(double a, int newParameter = 7);\n}\n", false}};
    // The mirror of the row above: the match is now the first declaration. Simply taking the first
    // or the last f of the header would fail one of the two rows.
    QTest::newRow("namespace-overload-declared-first") << Files{
        {"n.cpp",
         "#include \"n.h\"\n"
         "int N::f(int a)\n"
         "{\n"
         "    return a - @7;\n"
         "}\n",
         "#include \"n.h\"\n"
         "int N::f(int a, int newParameter)\n"
         "{\n"
         "    return a - newParameter;\n"
         "}\n"},
        {"n.h",
         "namespace N {\nint f(int a);\nint f(double a);\n}\n",
         "namespace N {\nint f(int a, int newParameter = 7);\nint f(double a);\n}\n", false}};

    // Defined inside the namespace's block rather than with a qualified name:
    // the header's declaration still takes the default, or calls of the old
    // signature would be ambiguous.
    QTest::newRow("namespace-block-function-declared-in-paired-header") << Files{
        {"n.cpp",
         "#include \"n.h\"\n"
         "namespace N {\n"
         "int scale(int v) { return v * @3; }\n"
         "int use() { return scale(1); }\n"
         "}\n",
         "#include \"n.h\"\n"
         "namespace N {\n"
         "int scale(int v, int newParameter) { return v * newParameter; }\n"
         "int use() { return scale(1); }\n"
         "}\n"},
        {"n.h",
         "namespace N { int scale(int v); }\n",
         "namespace N { int scale(int v, int newParameter = 3); }\n", false}};

    // A header that is not the file's pair, as for a module split over sources.
    QTest::newRow("namespace-block-function-declared-in-included-header") << Files{
        {"n_formats.cpp",
         "#include \"n.h\"\n"
         "namespace N {\n"
         "int scale(int v) { return v * @3; }\n"
         "int use() { return scale(1); }\n"
         "}\n",
         "#include \"n.h\"\n"
         "namespace N {\n"
         "int scale(int v, int newParameter) { return v * newParameter; }\n"
         "int use() { return scale(1); }\n"
         "}\n"},
        {"n.h",
         "namespace N { int scale(int v); }\n",
         "namespace N { int scale(int v, int newParameter = 3); }\n", false}};
    // Joins the two conditions tested apart above: a qualified definition, and a header whose base
    // name differs from the source's.
    QTest::newRow("namespace-qualified-function-declared-in-included-header") << Files{
        {"n_formats.cpp",
         "#include \"n.h\"\n"
         "int N::scale(int v) { return v * @3; }\n",
         "#include \"n.h\"\n"
         "int N::scale(int v, int newParameter) { return v * newParameter; }\n"},
        {"n.h",
         "namespace N { int scale(int v); }\n",
         "namespace N { int scale(int v, int newParameter = 3); }\n", false}};

    // A declaration earlier in the file takes the default, as a header's would.
    QTest::newRow("free-function-declared-earlier") << Files{{
        "main.cpp",
        "int twice(int n);\n"
        "int use() { return twice(1); }\n"
        "int twice(int n)\n"
        "{\n"
        "    return n * @2;\n"
        "}\n",
        "int twice(int n, int newParameter = 2);\n"
        "int use() { return twice(1); }\n"
        "int twice(int n, int newParameter)\n"
        "{\n"
        "    return n * newParameter;\n"
        "}\n"}};

    // A constructor's name stands wherever its class does.
    QTest::newRow("constructor") << Files{{
        "main.cpp",
        "struct S\n{\n    S();\n    int v;\n};\n"
        "S::S()\n{\n    v = @3;\n}\n"
        "S *make() { return new S; }\n",
        "struct S\n{\n    S(int newParameter = 3);\n    int v;\n};\n"
        "S::S(int newParameter)\n{\n    v = newParameter;\n}\n"
        "S *make() { return new S; }\n"}};

    // Literals that read the same without their quotes and prefixes hold
    // other values: they stay.
    QTest::newRow("character-of-the-digit-stays") << Files{{
        "main.cpp",
        "int f()\n{\n    return @4 + '4';\n}\n",
        "int f(int newParameter = 4)\n{\n    return newParameter + '4';\n}\n"}};
    // L"ab" is an array of wchar_t; a const char * parameter in its place could not be assigned to
    // w.
    QTest::newRow("wide-string-stays") << Files{{
        "main.cpp",
        "const char *f(const wchar_t *&w)\n{\n    w = L\"ab\";\n    return @\"ab\";\n}\n",
        "const char *f(const wchar_t *&w, const char *newParameter = \"ab\")\n"
        "{\n    w = L\"ab\";\n    return newParameter;\n}\n"}};
    // "ab" "cd" is one string, abcd. Replacing its first piece would leave newParameter "cd",
    // which does not parse.
    QTest::newRow("adjacent-pieces-stay") << Files{{
        "main.cpp",
        "const char *f(const char *&s)\n{\n    s = \"ab\" \"cd\";\n    return @\"ab\";\n}\n",
        "const char *f(const char *&s, const char *newParameter = \"ab\")\n"
        "{\n    s = \"ab\" \"cd\";\n    return newParameter;\n}\n"}};

    // The default keeps its R prefix: the raw string holds a backslash and an n, while the plain
    // "a\nb" would hold a line break.
    QTest::newRow("raw-string-default") << Files{{
        "main.cpp",
        "const char *f()\n{\n    return @R\"(a\\nb)\";\n}\n",
        "const char *f(const char *newParameter = R\"(a\\nb)\")\n{\n    return newParameter;\n}\n"}};
    // The prefix may go: in C++17, which compiles() asks for, u8"ab" is an array of const char
    // with the same bytes as "ab".
    QTest::newRow("utf8-string") << Files{{
        "main.cpp",
        "const char *f()\n{\n    return @u8\"ab\";\n}\n",
        "const char *f(const char *newParameter = \"ab\")\n{\n    return newParameter;\n}\n"}};

    // A lambda or a local class cannot see the parameter.
    QTest::newRow("lambda-body-stays") << Files{{
        "main.cpp",
        "int f()\n{\n    auto l = [] { return 42; };\n    return @42 + l();\n}\n",
        "int f(int newParameter = 42)\n"
        "{\n    auto l = [] { return 42; };\n    return newParameter + l();\n}\n"}};
    // The 42 inside L::g() is equal to the extracted one but stays. Such a literal does not stop
    // the offer, it is just passed over.
    QTest::newRow("local-class-stays") << Files{{
        "main.cpp",
        "int f()\n{\n    struct L { int g() { return 42; } };\n    return @42 + L().g();\n}\n",
        "int f(int newParameter = 42)\n"
        "{\n    struct L { int g() { return 42; } };\n    return newParameter + L().g();\n}\n"}};
}

void tst_ExtractLiteral::extract()
{
    QFETCH(Files, files);

    QString error;
    QVERIFY2(m_case.check(files, extractOffer, &error), qPrintable(error));

    // The edited file's changes undo as one step.
    QTextDocument *document = m_case.editorWidget()->document();
    // One undo() has to be enough. In the row default-on-definition the fix changes three places,
    // the parameter list and two literals; as separate steps, some of them would remain changed.
    document->undo();
    QCOMPARE(document->toPlainText(),
             QString::fromUtf8(files.first().original).remove(QLatin1Char('@')));

    // What compiled still does.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    // The original is compiled first, which tells a row with a faulty source from one the fix
    // broke. The string is shared, so the second failure also shows what g++ said in the first
    // run.
    QString messages;
    QVERIFY2(compiles(files, false, &messages), qPrintable(messages));
    QVERIFY2(compiles(files, true, &messages), qPrintable(messages));
}

// A row is the text of a single file; there is no expected text, because just the absence of the
// offer is checked.
void tst_ExtractLiteral::notOffered_data()
{
    QTest::addColumn<QByteArray>("source");

    // No function surrounds the literal, so there is no parameter list to extend.
    QTest::newRow("global-initializer") << QByteArray("int g = @42;\n");
    // Here the chosen literal itself is in the lambda; in lambda-body-stays just an equal one is.
    QTest::newRow("lambda")
            << QByteArray("int f()\n{\n    auto l = [] { return @42; };\n    return l();\n}\n");
    // Nothing may follow the ellipsis, and a parameter put before it would take the first variable
    // argument of existing calls.
    QTest::newRow("ellipsis") << QByteArray("int f(int a, ...)\n{\n    return a + @42;\n}\n");
    // Only the first piece would become the parameter.
    QTest::newRow("adjacent-pieces")
            << QByteArray("const char *f()\n{\n    return @\"ab\" \"cd\";\n}\n");
    // A built-in macro's literal has other text at its place.
    QTest::newRow("file-macro")
            << QByteArray("int g(const char *);\nint f()\n{\n    return g(__FI@LE__);\n}\n");
    QTest::newRow("line-macro")
            << QByteArray("int f()\n{\n    return __LI@NE__ + 1;\n}\n");
    // Only the body's literals are replaced.
    QTest::newRow("default-argument")
            << QByteArray("int f(int a = @42)\n{\n    return a;\n}\n");
    // Parameters the language or the function's other users fix.
    QTest::newRow("main") << QByteArray("int main()\n{\n    return @1;\n}\n");
    // A default does not change a function's type: f would become int(int), and p, a pointer to
    // int(), could no longer be initialized with it.
    QTest::newRow("pointer-taken")
            << QByteArray("int f()\n{\n    return @42;\n}\nint (*p)() = f;\n");
    QTest::newRow("member-pointer-taken")
            << QByteArray("struct S\n{\n    int f();\n};\nint S::f()\n{\n    return @42;\n}\n"
                          "int (S::*p)() = &S::f;\n");
    // f(int a, int newParameter) would have the signature of f(int a, int b) and so become the
    // definition of that overload.
    QTest::newRow("longer-overload")
            << QByteArray("int f(int a, int b);\nint f(int a)\n{\n    return a + @1;\n}\n");
    QTest::newRow("function-template")
            << QByteArray("template <typename T>\nT f(T a)\n{\n    return a + @1;\n}\n"
                          "int g() { return f(2); }\n");
    // A binary operator outside a class takes exactly two parameters, and default arguments are
    // not allowed for it.
    QTest::newRow("operator")
            << QByteArray("struct S { int v; };\nbool operator==(S a, S b)\n{\n"
                          "    return a.v == b.v + @1;\n}\n");
    // A destructor cannot have parameters.
    QTest::newRow("destructor")
            << QByteArray("struct S\n{\n    ~S();\n    int v;\n};\nS::~S()\n{\n    v = @1;\n}\n");
    // The same value initializes a constant the compiler needs, or a static.
    QTest::newRow("same-value-in-constexpr")
            << QByteArray("int f(int a)\n{\n    constexpr int table[] = {1, 2};\n"
                          "    return table[a] + @2;\n}\n");
    // The initializer runs at the first call alone, so a value passed in later calls would have no
    // effect.
    QTest::newRow("static-local")
            << QByteArray("int f()\n{\n    static int calls = @3;\n    return ++calls;\n}\n");
    // A head a macro writes has no parameter list of its own: the use's
    // arguments are the macro's, expanded or kept unexpanded.
    const QByteArray fixture = "struct Fixture\n{\n    virtual ~Fixture() = default;\n"
                               "    virtual void body() = 0;\n    int member = 0;\n};\n"
                               "TEST_F(Fixture, Works)\n{\n    member = @1;\n}\n";
    // TEST_F(Fixture, Works) expands to a class and the head void Fixture_Works::body(). The
    // parentheses in the source hold macro arguments, where a parameter would become a third
    // argument.
    QTest::newRow("macro-made-function")
            << ("#define TEST_F(fixture, name) \\\n"
                "    class fixture##_##name : public fixture { void body() override; }; \\\n"
                "    void fixture##_##name::body()\n" + fixture);
    // Without the #define the same line looks like a function head with two unnamed parameters,
    // yet it must not be extended either.
    QTest::newRow("unknown-macro-made-function") << fixture;
    QTest::newRow("not-a-literal") << QByteArray("int f(int a)\n{\n    return @a;\n}\n");
    // The function body holds just the name N; the 42 itself stands in the #define.
    QTest::newRow("from-macro-body")
            << QByteArray("#define N 42\nint f()\n{\n    return @N;\n}\n");
    // A macro's argument may have to be a literal: pasted, stringized or
    // concatenated with another.
    QTest::newRow("macro-argument")
            << QByteArray("#define WIDE(s) L\"\" s\nconst wchar_t *f()\n{\n"
                          "    return WIDE(@\"ab\");\n}\n");
    // The chosen literal is an ordinary one, but its equal is an argument of WIDE, where L""
    // newParameter would not parse. Unlike the equal literal in a lambda, this one withdraws the
    // offer.
    QTest::newRow("equal-literal-in-macro-argument")
            << QByteArray("#define WIDE(s) L\"\" s\nconst wchar_t *f(const char *&n)\n{\n"
                          "    n = @\"ab\";\n    return WIDE(\"ab\");\n}\n");
    // The literal sits in inner parentheses of the argument. NAME gives the text "(3 + 1)", which
    // would silently turn into "(newParameter + 1)".
    QTest::newRow("macro-argument-nested")
            << QByteArray("#define NAME(n) #n\nconst char *f(int a)\n{\n"
                          "    return a ? NAME((@3 + 1)) : \"\";\n}\n");
}

void tst_ExtractLiteral::notOffered()
{
    QFETCH(QByteArray, source);

    QString error;
    // A failed load has to end the test here; otherwise a missing offer could merely mean that
    // nothing was loaded.
    QVERIFY2(m_case.load({{"main.cpp", source, QByteArray()}}, &error), qPrintable(error));
    QVERIFY2(!m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
}

// A declaration a macro writes has no parameter list of its own to extend;
// the definition alone would become a second overload.
void tst_ExtractLiteral::notOfferedDeclarationUnchangeable()
{
    // The file names are those of the included-header rows, where the fix is offered; what differs
    // is that the parameter list stands in the #define, shared by whatever else DECLARE would
    // declare.
    const Files files{
        {"n_formats.cpp",
         "#include \"n.h\"\nnamespace N {\nint scale(int v) { return v * @3; }\n}\n",
         QByteArray()},
        {"n.h", "#define DECLARE(name) int name(int v);\nnamespace N { DECLARE(scale) }\n",
         QByteArray(), false}};
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    QVERIFY2(!m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
}

// The code model's parse of a header may lag behind its text. Where the
// declaration it places there is now another overload's, that overload
// keeps its parameters: the fix is not offered until the parse catches up.
void tst_ExtractLiteral::staleHeaderParseLeavesOtherOverload()
{
    const QByteArray header = "struct S\n{\n    int f(int a);\n    int f(int *p);\n};\n";
    const Files files{
        {"s.cpp", "#include \"s.h\"\nint S::f(int a)\n{\n    return a * @42;\n}\n", QByteArray()},
        {"s.h", header, QByteArray(), false}};
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    // The offer has to be there first, or its absence after the swap would prove nothing.
    QVERIFY2(m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));

    // The same declarations in the other order, so the text keeps its size. Where f(int a) began,
    // f(int *p) begins now, and a position from the old parse leads to the wrong overload.
    const QByteArray swapped = "struct S\n{\n    int f(int *p);\n    int f(int a);\n};\n";
    QFile file(m_case.path("s.h"));
    // Written straight to the disk, not through an editor.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(swapped), qint64(swapped.size()));
    // Closing flushes the text, so the offers are computed against the new header on disk.
    file.close();
    QVERIFY2(!m_case.offers().contains(extractOffer), qPrintable(m_case.offers().join(", ")));
    // Asking for the offers must not have touched the header either.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), swapped);
}

void tst_ExtractLiteral::failedApplyChangesNeitherFile_data()
{
    // The name of the file made unwritable; it goes to path(), so it has to be one of the names in
    // the test's list.
    QTest::addColumn<QString>("readOnly");

    QTest::newRow("declaration-file") << "s.h";
    QTest::newRow("definition-file") << "s.cpp";
}

// A file that cannot be written (making it writable is cancelled) keeps the
// other one as it was, whichever of the two it is.
void tst_ExtractLiteral::failedApplyChangesNeitherFile()
{
    QFETCH(QString, readOnly);

    // Both expected texts are empty, meaning unchanged, so matchesExpected() at the end asks for
    // the originals of both files.
    const Files files{
        {"s.cpp", "#include \"s.h\"\nint S::f()\n{\n    return @42;\n}\n", QByteArray()},
        // A no-break space in the declaration's file survives its restore.
        {"s.h", "struct S\n{\n    int f(); // \xc2\xa0\n};\n", QByteArray(), false}};
    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    // Created after load() has put the files in place, and alive until the test returns, so the
    // file is still unwritable while the fix is applied.
    const TestLib::UnwritableFile unwritable(m_case.path(readOnly));
    // Some users, such as root, may write whatever the permission bits say; the apply would then
    // not fail.
    if (!unwritable.holds())
        QSKIP("The file stays writable for this user.");

    // A modal dialog blocks perform() in its own event loop, where this timer still fires. It
    // repeats because the moment a dialog appears is not known, and more than one may come.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        // Without a modal widget, or with one that is no dialog, the cast gives null and the round
        // does nothing.
        if (auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancel.start(20);
    // The result is kept and checked after the timer has stopped, as a failing QVERIFY2 returns at
    // once.
    const bool performed = m_case.perform(extractOffer, &error);
    cancel.stop();
    QVERIFY2(performed, qPrintable(error));
    // The comparison covers the no-break space too: QTextDocument::toPlainText() gives a plain
    // blank for it, so a restore from that text would differ from the original.
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

// Supplies main() with the application object and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a source, not in a header.
QTEST_MAIN(tst_ExtractLiteral)
#include "tst_extractliteral.moc"
