/*
 * Checks a code-completion fix for switch statements by comparing whole editor texts: each data
 * row gives a source with an "@" at the cursor and, where the fix applies, the text it must
 * produce. Rows in the first group are bodies wrapped in a common set of enums, while the later
 * groups spell out complete sources, because there the scope around the switch decides how a label
 * is qualified. Those later results are also handed to g++, so a label that matches the
 * expectation but does not resolve still fails. One fixture object, set up before the first test
 * and torn down after the last, serves all the tests.
 */
#include <testlib/quickfixtestcase.h>
#include <testlib/requiretool.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The name under which the fix is offered, compared literally. It has to follow the fix's own
// wording: with a stale name the tests that expect no offer would still pass, since they only look
// for its absence.
const char completeSwitch[] = "Complete Switch Statement";

// Wraps statements in a function whose parameters cover the cases the rows need: a global enum,
// one in a namespace, one nested in a class, and a plain int. All three enums are unscoped, so Red
// and Color::Red both name the same enumerator. Rows depend on the declaration order Red, Green,
// Blue and on these parameter names.
QByteArray withEnums(const QByteArray &body)
{
    return "enum Color { Red, Green, Blue };\n"
           "namespace N { enum Shape { Round, Square }; }\n"
           "struct S { enum Mode { On, Off }; Mode mode; };\n"
           "void f(Color c, N::Shape shape, S s, int i)\n"
           "{\n" + body + "}\n";
}

// Whether g++ takes the text, with every enumerator handled (-Werror=switch);
// its messages otherwise.
bool compiles(const QByteArray &text, QString *messages)
{
    // Declared before the file and the process, so it is destroyed after them and the directory is
    // removed once neither uses it any more.
    QTemporaryDir dir;
    // The early returns here and below leave *messages as the caller passed it; it is only written
    // once g++ has finished.
    if (!dir.isValid())
        return false;
    QFile out(dir.filePath(QStringLiteral("main.cpp")));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return false;
    // Closing flushes QFile's buffer, so g++ reads the full text and not a partly written file.
    out.close();
    QProcess gcc;
    // g++ reports diagnostics on standard error; merging the channels lets the single readAll()
    // below pick them up.
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    gcc.start(QStringLiteral("g++"),
              {"-std=c++17", "-fsyntax-only", "-Werror=switch", out.fileName()});
    // Also false when g++ could not be started, not only after the 60 seconds have run out.
    if (!gcc.waitForFinished(60000))
        return false;
    *messages = QString::fromLocal8Bit(gcc.readAll());
    // The exit code only means something after a normal exit, so a crashed g++ is ruled out first.
    return gcc.exitStatus() == QProcess::NormalExit && gcc.exitCode() == 0;
}

} // namespace

// QtTest runs the private slots in declaration order and calls each "_data" slot to build the rows
// for the test of the same name. A row is then one run of that test.
class tst_SwitchQuickFix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void completes_data();
    void completes();
    void offersNothing_data();
    void offersNothing();
    void offersNothingForTemplateArguments();
    void completesScopedEnum_data();
    void completesScopedEnum();
    void completesCompilableLabels_data();
    void completesCompilableLabels();

private:
    // Kept out of the slots section so that QtTest does not run it as a test of its own; it needs
    // the row of a calling test.
    void checkCompletesAndCompiles();
    // Shared by all tests and rows, so each of them loads its own text before looking at the
    // result.
    TestLib::QuickFixTestCase m_case;
};

void tst_SwitchQuickFix::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_SwitchQuickFix::cleanupTestCase()
{
    m_case.tearDown();
}

void tst_SwitchQuickFix::completes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    // Green and Blue go in front of the existing label, directly after the opening brace, each
    // with its own break. The existing "case Red: break;" keeps its one-line layout.
    QTest::newRow("missing-labels-first-in-enum-order")
            << QByteArray("    @switch (c) {\n"
                          "    case Red: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case Red: break;\n"
                          "    }\n");
    // The cursor sits inside the keyword here, before it in the row above and right after it in
    // the next one; all three positions must offer the fix.
    QTest::newRow("empty-body")
            << QByteArray("    sw@itch (c) {\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Red:\n"
                          "        break;\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    }\n");
    // Both spellings resolve to the same enumerator.
    QTest::newRow("qualified-and-plain-labels-count")
            << QByteArray("    switch@ (c) {\n"
                          "    case Color::Red: break;\n"
                          "    case Blue: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Color::Red: break;\n"
                          "    case Blue: break;\n"
                          "    }\n");
    // Only labels that are plain or qualified names count as handled. With Red, Green, Blue as 0,
    // 1, 2, "case 1" has Green's value and "Red | Blue" is 0 | 2 = 2, Blue's value, yet all three
    // names are added. A default label does not suppress the fix either. Only the text is compared
    // for this row; it is not compiled.
    QTest::newRow("default-and-non-name-labels")
            << QByteArray("    @switch (c) {\n"
                          "    case 1: break;\n"
                          "    case Red | Blue: break;\n"
                          "    default: break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Red:\n"
                          "        break;\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case 1: break;\n"
                          "    case Red | Blue: break;\n"
                          "    default: break;\n"
                          "    }\n");
    // The inner switch handles Green and Blue, but those labels belong to it alone, so the outer
    // one still lacks both.
    QTest::newRow("nested-switch-labels-ignored")
            << QByteArray("    @switch (c) {\n"
                          "    case Red:\n"
                          "        switch (c) { case Green: case Blue: break; }\n"
                          "        break;\n"
                          "    }\n")
            << QByteArray("    switch (c) {\n"
                          "    case Green:\n"
                          "        break;\n"
                          "    case Blue:\n"
                          "        break;\n"
                          "    case Red:\n"
                          "        switch (c) { case Green: case Blue: break; }\n"
                          "        break;\n"
                          "    }\n");
    // The new label carries the "N::" needed at global scope, and the existing N::Round is
    // recognised as handled.
    QTest::newRow("enum-in-namespace")
            << QByteArray("    @switch (shape) {\n"
                          "    case N::Round: break;\n"
                          "    }\n")
            << QByteArray("    switch (shape) {\n"
                          "    case N::Square:\n"
                          "        break;\n"
                          "    case N::Round: break;\n"
                          "    }\n");
    // Mode is unscoped, so its enumerators are reachable through the class: S::On, without the
    // enum's name.
    QTest::newRow("enum-in-class")
            << QByteArray("    @switch (s.mode) {\n"
                          "    }\n")
            << QByteArray("    switch (s.mode) {\n"
                          "    case S::On:\n"
                          "        break;\n"
                          "    case S::Off:\n"
                          "        break;\n"
                          "    }\n");
}

void tst_SwitchQuickFix::completes()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);

    const QByteArray original = withEnums(source);
    QString error;
    QVERIFY2(m_case.check({{"main.cpp", original, withEnums(expected)}},
                          QLatin1String(completeSwitch), &error),
             qPrintable(error));

    // A single undo must bring back the complete source, which requires the fix to apply all its
    // insertions as one undo step. The "@" is removed from the comparison text because it only
    // marks the cursor and is not part of the document.
    QTextDocument *document = m_case.editorWidget()->document();
    document->undo();
    QCOMPARE(document->toPlainText(), QString::fromUtf8(original).remove(QLatin1Char('@')));
}

void tst_SwitchQuickFix::offersNothing_data()
{
    QTest::addColumn<QByteArray>("source");

    // This row lacks all three labels and the next one two, so only the cursor position, outside
    // the keyword, can explain that nothing is offered.
    QTest::newRow("cursor-on-condition") << QByteArray("    switch (@c) {\n    }\n");
    QTest::newRow("cursor-in-body") << QByteArray("    switch (c) {\n    case Red: @break;\n    }\n");
    // Covers labels stacked on one statement and a mix of plain and qualified spelling; together
    // they name every enumerator.
    QTest::newRow("all-covered")
            << QByteArray("    @switch (c) {\n    case Red: case Color::Green: case Blue: break;\n"
                          "    }\n");
    QTest::newRow("not-an-enum") << QByteArray("    @switch (i) {\n    }\n");
    // Green and Blue are missing here, but without braces there is no place to insert them.
    QTest::newRow("body-not-compound") << QByteArray("    @switch (c)\n    case Red: break;\n");
}

void tst_SwitchQuickFix::offersNothingForTemplateArguments()
{
    // "W::A" names no type outside W: the labels would need W's arguments.
    QString error;
    // The cursor is on the keyword and the body is empty, so the type of the condition is the only
    // thing left that can withhold the offer. Inside the template itself the fix does apply, as
    // the "class-template-member" row shows.
    QVERIFY2(m_case.load({{"main.cpp",
                           "template <class T> struct W { enum E { A, B }; };\n"
                           "void g(W<int>::E e)\n{\n    @switch (e) {\n    }\n}\n",
                           QByteArray()}},
                         &error),
             qPrintable(error));
    QVERIFY(!m_case.offers().contains(QLatin1String(completeSwitch)));
}

void tst_SwitchQuickFix::offersNothing()
{
    QFETCH(QByteArray, source);

    QString error;
    QVERIFY2(m_case.load({{"main.cpp", withEnums(source), QByteArray()}}, &error),
             qPrintable(error));
    // Looks for this one name only, so other fixes may be offered at the same place.
    QVERIFY(!m_case.offers().contains(QLatin1String(completeSwitch)));
}

void tst_SwitchQuickFix::completesScopedEnum_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray color = "enum class Color { Red, Green };\n";
    QTest::newRow("global")
            << color + "void f(Color c)\n{\n    @switch (c) {\n    }\n}\n"
            << color + "void f(Color c)\n{\n    switch (c) {\n    case Color::Red:\n"
                       "        break;\n    case Color::Green:\n        break;\n    }\n}\n";
    QTest::newRow("label-present")
            << color + "void f(Color c)\n{\n    @switch (c) {\n    case Color::Red: break;\n"
                       "    }\n}\n"
            << color + "void f(Color c)\n{\n    switch (c) {\n    case Color::Green:\n"
                       "        break;\n    case Color::Red: break;\n    }\n}\n";
    QTest::newRow("with-underlying-type")
            << QByteArray("enum class Bit : unsigned char { Off, On };\n"
                          "void f(Bit b)\n{\n    @switch (b) {\n    }\n}\n")
            << QByteArray("enum class Bit : unsigned char { Off, On };\n"
                          "void f(Bit b)\n{\n    switch (b) {\n    case Bit::Off:\n"
                          "        break;\n    case Bit::On:\n        break;\n    }\n}\n");
    // Labels name the enum itself, Color::Red, and not the typedef the parameter was declared
    // with. The "alias" row expects the same for a using declaration, even where the source
    // already writes Tint::Red.
    QTest::newRow("typedef")
            << color + "typedef Color Paint;\n"
                       "void f(Paint p)\n{\n    @switch (p) {\n    }\n}\n"
            << color + "typedef Color Paint;\n"
                       "void f(Paint p)\n{\n    switch (p) {\n    case Color::Red:\n"
                       "        break;\n    case Color::Green:\n        break;\n    }\n}\n";
    QTest::newRow("alias")
            << color + "using Tint = Color;\n"
                       "void f()\n{\n    Tint t = Tint::Red;\n    @switch (t) {\n    }\n}\n"
            << color + "using Tint = Color;\n"
                       "void f()\n{\n    Tint t = Tint::Red;\n    switch (t) {\n"
                       "    case Color::Red:\n        break;\n    case Color::Green:\n"
                       "        break;\n    }\n}\n";

    const QByteArray shape = "namespace N { enum class Shape { Round, Square }; }\n";
    QTest::newRow("namespace-from-outside")
            << shape + "void f(N::Shape s)\n{\n    @switch (s) {\n    }\n}\n"
            << shape + "void f(N::Shape s)\n{\n    switch (s) {\n    case N::Shape::Round:\n"
                       "        break;\n    case N::Shape::Square:\n        break;\n    }\n}\n";
    // Same enum as in the row above, but the switch now lies within N, so the labels drop "N::"
    // and keep only the enum's name.
    QTest::newRow("namespace-from-inside")
            << shape + "namespace N {\nvoid f(Shape s)\n{\n    @switch (s) {\n    }\n}\n}\n"
            << shape + "namespace N {\nvoid f(Shape s)\n{\n    switch (s) {\n"
                       "    case Shape::Round:\n        break;\n    case Shape::Square:\n"
                       "        break;\n    }\n}\n}\n";

    const QByteArray klass = "struct S\n{\n    enum class Mode { On, Off };\n    Mode mode;\n"
                             "    void g();\n};\n";
    QTest::newRow("class-from-outside")
            << klass + "void f(S s)\n{\n    @switch (s.mode) {\n    }\n}\n"
            << klass + "void f(S s)\n{\n    switch (s.mode) {\n    case S::Mode::On:\n"
                       "        break;\n    case S::Mode::Off:\n        break;\n    }\n}\n";
    // Within a member function of S the class is already in scope: Mode::On here against
    // S::Mode::On from the free function above.
    QTest::newRow("class-from-member")
            << klass + "void S::g()\n{\n    @switch (mode) {\n    }\n}\n"
            << klass + "void S::g()\n{\n    switch (mode) {\n    case Mode::On:\n"
                       "        break;\n    case Mode::Off:\n        break;\n    }\n}\n";
}

// Completes the row's source into its expected text, which must compile.
void tst_SwitchQuickFix::checkCompletesAndCompiles()
{
    // QFETCH reads the current row of whichever test is running, so a caller's data needs both
    // columns, "source" and "expected", as QByteArray.
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);

    QString error;
    QVERIFY2(m_case.check({{"main.cpp", source, expected}}, QLatin1String(completeSwitch),
                          &error),
             qPrintable(error));

    // Placed after the text comparison, so that part is checked even on a machine without g++.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    QString messages;
    QVERIFY2(compiles(expected, &messages), qPrintable(messages));
}

// A scoped enumerator is only known by its qualified name; the result must
// compile.
void tst_SwitchQuickFix::completesScopedEnum()
{
    checkCompletesAndCompiles();
}

void tst_SwitchQuickFix::completesCompilableLabels_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray klass = "struct S { void g(); };\n";
    // An unscoped enum local to the function needs no qualification at all, hence the bare A and
    // B.
    QTest::newRow("free-function")
            << QByteArray("void f()\n{\n    enum L { A, B };\n    L l = A;\n    @switch (l) {\n"
                          "    }\n}\n")
            << QByteArray("void f()\n{\n    enum L { A, B };\n    L l = A;\n    switch (l) {\n"
                          "    case A:\n        break;\n    case B:\n        break;\n    }\n}\n");
    // The member function's class does not qualify what is declared in its body.
    QTest::newRow("member-function")
            << klass + "void S::g()\n{\n    enum L { A, B };\n    L l = A;\n    @switch (l) {\n"
                       "    case A: break;\n    }\n}\n"
            << klass + "void S::g()\n{\n    enum L { A, B };\n    L l = A;\n    switch (l) {\n"
                       "    case B:\n        break;\n    case A: break;\n    }\n}\n";
    QTest::newRow("scoped-in-member-function")
            << klass + "void S::g()\n{\n    enum class L { A, B };\n    L l = L::A;\n"
                       "    @switch (l) {\n    }\n}\n"
            << klass + "void S::g()\n{\n    enum class L { A, B };\n    L l = L::A;\n"
                       "    switch (l) {\n    case L::A:\n        break;\n    case L::B:\n"
                       "        break;\n    }\n}\n";
    // Within the template, W alone stands for the current instantiation, so W::A is valid without
    // "<T>". The switch is also one level deeper than in the other rows: labels align with it at 8
    // columns and the breaks go to 12.
    QTest::newRow("class-template-member")
            << QByteArray("template <class T>\nstruct W\n{\n    enum E { A, B };\n    E e;\n"
                          "    void g()\n    {\n        @switch (e) {\n        }\n    }\n};\n")
            << QByteArray("template <class T>\nstruct W\n{\n    enum E { A, B };\n    E e;\n"
                          "    void g()\n    {\n        switch (e) {\n        case W::A:\n"
                          "            break;\n        case W::B:\n            break;\n        }\n"
                          "    }\n};\n");
    // The local class is named, as its enumerators are members of it, but neither S nor g appears:
    // Local::A.
    QTest::newRow("local-class-in-member-function")
            << klass + "void S::g()\n{\n    struct Local { enum E { A, B }; };\n"
                       "    Local::E e = Local::A;\n    @switch (e) {\n    }\n}\n"
            << klass + "void S::g()\n{\n    struct Local { enum E { A, B }; };\n"
                       "    Local::E e = Local::A;\n    switch (e) {\n    case Local::A:\n"
                       "        break;\n    case Local::B:\n        break;\n    }\n}\n";
}

// The labels compile where the switch is: an enumeration declared in a
// function body is seen from that body only, and a class template's own
// members may leave out its arguments.
void tst_SwitchQuickFix::completesCompilableLabels()
{
    checkCompletesAndCompiles();
}

// Supplies main(). The .moc include below is needed because the Q_OBJECT class is defined in a
// .cpp file, so its generated meta-object code has to be compiled in here, after the class
// definition.
QTEST_MAIN(tst_SwitchQuickFix)
#include "tst_switchquickfix.moc"
