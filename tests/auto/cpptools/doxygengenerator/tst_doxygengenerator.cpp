/*
 * Runs DoxygenGenerator on small pieces of source and compares the whole generated text, blanks
 * and line ends included. Each row gives a source with a marked cursor, the four generator options
 * and the expected comment; generate() removes the mark, places a text cursor there and calls the
 * generator once. Three outcomes recur in the rows: a filled comment, an empty comment body, and
 * an empty string when nothing is generated.
 */
#include <cpptools/doxygengenerator.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using CppTools::DoxygenGenerator;

// Lets the nested enum travel through QVariant, which the "style" data column and its QFETCH need.
Q_DECLARE_METATYPE(DoxygenGenerator::DocumentationStyle)

class tst_DoxygenGenerator : public QObject
{
    Q_OBJECT

private slots:
    void generate_data();
    void generate();
};

// The source marks the cursor with '@'; the editor puts it on the first
// non-blank after the opener and leaves the opener out.
void tst_DoxygenGenerator::generate_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<DoxygenGenerator::DocumentationStyle>("style");
    QTest::addColumn<bool>("startComment");
    QTest::addColumn<bool>("brief");
    QTest::addColumn<bool>("asterisks");
    QTest::addColumn<QString>("expected");

    const auto java = DoxygenGenerator::JavaStyle;
    const auto qt = DoxygenGenerator::QtStyle;
    const auto tripleSlash = DoxygenGenerator::CppStyleTripleSlash;
    const auto slashBang = DoxygenGenerator::CppStyleSlashBang;
    // The declaration is indented by four blanks, and generated lines repeat that indentation: a
    // Qt style line consists of the four blanks followed by " * ".
    const QString max = "class A {\n    @int max(int a, int b);\n};\n";

    // Without startComment the opener is already in the document, so the text begins with the line
    // break after it. With startComment the opener is part of the result.
    QTest::newRow("java-max") << max << java << false << true << true
        << "\n     * @brief max\n     * @param a\n     * @param b\n     * @return \n     */";
    QTest::newRow("qt-max") << max << qt << false << true << true
        << "\n     * \\brief max\n     * \\param a\n     * \\param b\n     * \\return \n     */";
    QTest::newRow("triple-slash-max") << max << tripleSlash << false << true << true
        << "\n    /// \\brief max\n    /// \\param a\n    /// \\param b\n    /// \\return \n///";
    QTest::newRow("slash-bang-started") << "@int max(int a);" << slashBang << true << true << true
        << "//!\n//! \\brief max\n//! \\param a\n//! \\return \n//!";
    QTest::newRow("java-started") << "  @void f();" << java << true << true << true
        << "  /**\n   * @brief f\n   */";
    // Without asterisks three blanks take the place of " * ", so the commands stay in the same
    // column.
    QTest::newRow("qt-started-no-asterisks") << "@void f(int x);" << qt << true << true << false
        << "/*!\n   \\brief f\n   \\param x\n */";
    // Leaving out the brief leaves an empty comment line in its place; the parameters and the
    // return value are still listed.
    QTest::newRow("no-brief") << max << qt << false << false << true
        << "\n     *\n     * \\param a\n     * \\param b\n     * \\return \n     */";

    QTest::newRow("definition-head") << "@int max(int a, int b) {\n    return a;\n}\n" << qt << false
        << true << true << "\n * \\brief max\n * \\param a\n * \\param b\n * \\return \n */";
    QTest::newRow("three-lines") << "@int max(int a,\n        int b,\n        int c);" << qt << false
        << true << true
        << "\n * \\brief max\n * \\param a\n * \\param b\n * \\param c\n * \\return \n */";
    QTest::newRow("unnamed-parameter") << "@void f(int, char *name);" << qt << false << true << true
        << "\n * \\brief f\n * \\param name\n */";
    // A pointer to void is a value, so it gets a return line, whereas plain void in "java-started"
    // gets none.
    QTest::newRow("void-pointer-returns") << "@void *f();" << qt << false << true << true
        << "\n * \\brief f\n * \\return \n */";
    // A constructor has no return type and so gets no return line.
    QTest::newRow("constructor") << "@Foo(int a);" << qt << false << true << true
        << "\n * \\brief Foo\n * \\param a\n */";
    QTest::newRow("qualified") << "@void Foo::bar();" << qt << false << true << true
        << "\n * \\brief Foo::bar\n */";
    // The ';' and '{' inside the literal must not end the declaration, otherwise the parameter b
    // would be lost.
    QTest::newRow("semicolon-in-string")
        << "@void f(const char *s = \";{\", int b);" << qt << false << true << true
        << "\n * \\brief f\n * \\param s\n * \\param b\n */";

    QTest::newRow("non-ascii-names")
        << QString::fromUtf8("@int gr\u00f6\u00dfe(int \u00e4, int b);") << qt << false << true
        << true << QString::fromUtf8("\n * \\brief gr\u00f6\u00dfe\n * \\param \u00e4\n"
                                     " * \\param b\n * \\return \n */");
    // The end token is found in UTF-16 units: a non-ASCII text before it
    // must not cut the candidate short or run past it.
    QTest::newRow("non-ascii-before-end")
        << QString::fromUtf8("@void f(const char *s = \"\u00e4\u00f6\u00fc\u20ac\", int b); int g;")
        << qt << false << true << true
        << "\n * \\brief f\n * \\param s\n * \\param b\n */";
    // A letter outside the basic plane starts with a surrogate.
    QTest::newRow("non-bmp-letter") << QString::fromUtf8("@\U0001D465f(int a);") << qt << false
        << true << true << QString::fromUtf8("\n * \\brief \U0001D465f\n * \\param a\n */");
    QTest::newRow("block-comment-before-end") << "@void f(int a /* ; { */, int b);" << qt << false
        << true << true << "\n * \\brief f\n * \\param a\n * \\param b\n */";
    // A declaration that is recognised as a candidate but not described gives a comment with an
    // empty body, not an empty string.
    QTest::newRow("template") << "@template <typename T> T f(T a);" << qt << false << true << true
        << "\n *\n */";
    QTest::newRow("trailing-return") << "@auto f(int a) -> int;" << qt << false << true << true
        << "\n * \\brief f\n * \\param a\n * \\return \n */";
    // The indentation is copied as the tabs it consists of, on the opener's line as well.
    QTest::newRow("indented-tabs") << "\t\t@int f();" << java << true << true << true
        << "\t\t/**\n\t\t * @brief f\n\t\t * @return \n\t\t */";

    QTest::newRow("class-head") << "@class Foo : public Bar {" << qt << false << true << true
        << "\n * \\brief The Foo class\n */";
    QTest::newRow("struct") << "@struct Foo {" << qt << false << true << true
        << "\n * \\brief The Foo struct\n */";
    // A class name followed by ';' has no body to describe, so in contrast to "class-head" the
    // comment stays empty.
    QTest::newRow("elaborated-class") << "@class Foo;" << qt << false << true << true
        << "\n *\n */";
    QTest::newRow("union") << "@union U {" << qt << false << true << true
        << "\n * \\brief The U union\n */";
    QTest::newRow("enum") << "@enum Color { Red };" << qt << false << true << true
        << "\n * \\brief The Color enum\n */";
    QTest::newRow("anonymous-class") << "@class {" << qt << false << true << true
        << "\n *\n */";
    QTest::newRow("class-head-no-brief") << "@class Foo {" << qt << false << false << true
        << "\n *\n */";

    // These first characters cannot begin a declaration, so nothing at all is generated, not even
    // the end of a comment.
    QTest::newRow("digit") << "@1x;" << qt << false << true << true << "";
    QTest::newRow("star") << "@*p;" << qt << false << true << true << "";
    QTest::newRow("hash") << "@#define X;" << qt << false << true << true << "";
    // The document ends before a ';' or '{' closes the declaration, which leaves no candidate.
    QTest::newRow("end-of-document") << "@int f(int a)\n" << qt << false << true << true << "";
    // The scan starts at the start of the cursor's line, so a ';' before
    // the cursor ends it.
    QTest::newRow("token-before-cursor") << "int a; @int b(int c);" << qt << false << true << true
        << "";
}

void tst_DoxygenGenerator::generate()
{
    QFETCH(QString, source);
    QFETCH(DoxygenGenerator::DocumentationStyle, style);
    QFETCH(bool, startComment);
    QFETCH(bool, brief);
    QFETCH(bool, asterisks);

    // Works on the first '@'. In the "max" source it stands at 14, after ten characters of the
    // first line and four blanks. The document counts a line break as one position, so 14 is also
    // the cursor position once the mark is removed.
    const int at = source.indexOf('@');
    QVERIFY(at >= 0);
    source.remove(at, 1);
    QTextDocument document(source);
    QTextCursor cursor(&document);
    cursor.setPosition(at);

    DoxygenGenerator generator;
    generator.setStyle(style);
    generator.setStartComment(startComment);
    generator.setGenerateBrief(brief);
    generator.setAddLeadingAsterisks(asterisks);
    // QTEST fetches the "expected" column itself, which is why it is not fetched above.
    QTEST(generator.generate(cursor), "expected");
}

QTEST_GUILESS_MAIN(tst_DoxygenGenerator)

#include "tst_doxygengenerator.moc"
