/*
 * Checks the editing helpers that decide which closing text to add when a bracket, a quote or a
 * new line is typed. Test texts mark the cursor with a bar, or a selection with two, and
 * TestLib::setMarkedText turns them into a document and a cursor. The helpers build on one another
 * in the tests: first the test of the character ahead, then closers for typed characters, then
 * closers for a brace when a new line is started. Only returned values, and in one test the
 * cursor, are compared.
 */
#include <cplusplus/matchingtext.h>

#include <testlib/markedtext.h>

#include <QTextDocument>
#include <QtTest>

using namespace CPlusPlus;

class tst_MatchingText : public QObject
{
    Q_OBJECT

private slots:
    void shouldInsertMatchingText_data();
    void shouldInsertMatchingText();
    void shouldInsertAtCursor_data();
    void shouldInsertAtCursor();
    void insertMatchingBrace_data();
    void insertMatchingBrace();
    void eventCompression();
    void insertParagraphSeparator_data();
    void insertParagraphSeparator();
};

void tst_MatchingText::shouldInsertMatchingText_data()
{
    QTest::addColumn<QChar>("lookAhead");
    QTest::addColumn<bool>("insert");

    for (const char c : {')', ',', ';', ']', '{', '}'})
        QTest::addRow("closer-%c", c) << QChar(QLatin1Char(c)) << true;
    // 0x2029 is the paragraph separator that QTextDocument reports at the end of a block, so the
    // end of a line has to count as blank. The list also holds blanks outside ASCII, such as 0xa0
    // and 0x2003.
    for (const ushort space : {0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0x85, 0xa0, 0x2003, 0x2029})
        QTest::addRow("space-%04x", space) << QChar(space) << true;
    // Opening brackets, quotes and operators count like letters here: an expression follows the
    // cursor, and no closer is wanted before it.
    for (const char c : {'a', '_', '0', '(', '[', '"', '\'', '+', '.'})
        QTest::addRow("other-%c", c) << QChar(QLatin1Char(c)) << false;
}

void tst_MatchingText::shouldInsertMatchingText()
{
    QFETCH(QChar, lookAhead);
    QFETCH(bool, insert);
    QCOMPARE(MatchingText::shouldInsertMatchingText(lookAhead), insert);
}

void tst_MatchingText::shouldInsertAtCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("insert");

    // The text ends at the cursor here, yet insertion is expected, just as at the end of a line
    // with more lines after it.
    QTest::newRow("end-of-document") << "f|" << true;
    QTest::newRow("end-of-line") << "f|\ng" << true;
    QTest::newRow("before-letter") << "f|g" << false;
    QTest::newRow("before-paren") << "f|)" << true;
    // The character after the selection counts, not the one after its start.
    QTest::newRow("selection") << "f|ab|;" << true;
    QTest::newRow("backward-selection") << "f|ab|c" << false;
}

void tst_MatchingText::shouldInsertAtCursor()
{
    QFETCH(QString, text);
    QFETCH(bool, insert);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    QCOMPARE(MatchingText::shouldInsertMatchingText(cursor), insert);
}

void tst_MatchingText::insertMatchingBrace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    // The closing text to add behind what was typed, followed by the number of existing characters
    // that the typed text replaces. A row with an empty string and 1 means typing over a closer
    // that is already there.
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("skipped");

    QTest::newRow("paren-before-letter") << "f|x" << "(" << "" << 0;
    QTest::newRow("paren-before-blank") << "f| x" << "(" << ")" << 0;
    QTest::newRow("paren-before-paren") << "g(f|)" << "(" << ")" << 0;
    QTest::newRow("paren-at-line-end") << "f|\nx" << "(" << ")" << 0;
    QTest::newRow("paren-at-end") << "f|" << "(" << ")" << 0;
    QTest::newRow("bracket") << "a|;" << "[" << "]" << 0;
    QTest::newRow("close-paren-overwrites") << "f(a|)" << ")" << "" << 1;
    QTest::newRow("semicolon-overwrites") << "f(a)|;" << ";" << "" << 1;
    QTest::newRow("bracket-overwrites") << "a[1|]" << "]" << "" << 1;
    // Overwriting requires the typed closer to equal the next character, so a parenthesis before a
    // square bracket is simply inserted.
    QTest::newRow("different-closer") << "f(a|]" << ")" << "" << 0;
    // Unlike the other closers, a closing brace is inserted even when the same character follows.
    QTest::newRow("brace-not-overwritten") << "{|}" << "}" << "" << 0;
    QTest::newRow("quote-pairs") << "a = |" << "\"" << "\"" << 0;
    QTest::newRow("quote-overwrites") << "a = \"x|\"" << "\"" << "" << 1;
    // The number of backslashes before the cursor decides. One or three leave the typed quote
    // escaped, so it stays inside the string and the existing quote is kept; two form an escaped
    // backslash, so the typed quote ends the string and replaces the existing one.
    QTest::newRow("quote-after-backslash") << "a = \"x\\|\"" << "\"" << "" << 0;
    QTest::newRow("quote-after-two-backslashes") << "a = \"x\\\\|\"" << "\"" << "" << 1;
    QTest::newRow("quote-after-three-backslashes") << "a = \"x\\\\\\|\"" << "\"" << "" << 0;
    // Whether a quote opens or closes depends on the text before it. After an unfinished string it
    // closes and needs no partner; after a finished one it opens a new string and gets one.
    QTest::newRow("quote-closes-string") << "a = \"abc|" << "\"" << "" << 0;
    QTest::newRow("quote-after-string") << "f(\"abc\"|" << "\"" << "\"" << 0;
    // The quote after the backslash does not end the string, so the string is still open and the
    // typed quote closes it.
    QTest::newRow("quote-after-escaped-end") << "f(\"abc\\\"|" << "\"" << "" << 0;
    QTest::newRow("single-quote-pairs") << "c = |" << "'" << "'" << 0;
    QTest::newRow("single-quote-closes-char") << "c = 'a|" << "'" << "" << 0;
    QTest::newRow("single-quote-after-char") << "f('a'|" << "'" << "'" << 0;
    // A brace gets its partner at once when it starts an argument just before a closing
    // parenthesis, with or without blanks between. After if (x) nothing is added at this stage.
    QTest::newRow("brace-in-arguments") << "f(|)" << "{" << "}" << 0;
    QTest::newRow("brace-in-arguments-blanks") << "f(| )" << "{" << "}" << 0;
    QTest::newRow("brace-elsewhere") << "if (x) |" << "{" << "" << 0;
    QTest::newRow("letter") << "a|" << "b" << "" << 0;
    QTest::newRow("several-openers") << "f|" << "([" << ")]" << 0;
}

void tst_MatchingText::insertMatchingBrace()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, inserted);
    QFETCH(int, skipped);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    // Taken from the end of the selection, because typing replaces the selected text and the
    // character behind it becomes the next one.
    const QChar lookAhead = doc.characterAt(cursor.selectionEnd());
    // Starts at a value no row expects, so rows with 0 prove that the function writes the count
    // itself.
    int skippedChars = -1;
    QCOMPARE(MatchingText::insertMatchingBrace(cursor, typed, lookAhead, &skippedChars), inserted);
    QCOMPARE(skippedChars, skipped);
    // The caller's cursor stays where it was.
    QCOMPARE(TestLib::markedText(cursor), text);
}

void tst_MatchingText::eventCompression()
{
    // Two quotes in one event after a string: reported, answered as for one.
    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, "f(\"abc\"|");
    int skippedChars = -1;
    // Must come before the call. Besides hiding the warning, Qt Test fails the test if the message
    // does not appear.
    QTest::ignoreMessage(QtWarningMsg, "handle event compression");
    QCOMPARE(MatchingText::insertMatchingBrace(cursor, QStringLiteral("\"\""), QChar::ParagraphSeparator,
                                               &skippedChars),
             QStringLiteral("\""));
    QCOMPARE(skippedChars, 0);
}

void tst_MatchingText::insertParagraphSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("inserted");

    // A named class gets a semicolon and a line break after its brace. The break is left out when
    // blank lines or a closing brace already follow, as two rows below show.
    QTest::newRow("class") << "class A {|" << "};\n";
    QTest::newRow("class-code-follows") << "class A {|\nint x;" << "};\n";
    QTest::newRow("class-blank-lines-follow") << "class A {|\n\n\nint x;" << "};";
    QTest::newRow("class-brace-follows") << "class A {|\n}" << "};";
    QTest::newRow("class-trailing-blanks") << "class A {|   " << "};\n";
    QTest::newRow("class-brace-on-next-line") << "class A\n{|" << "};\n";
    QTest::newRow("struct-base") << "struct S : Base {|" << "};\n";
    QTest::newRow("qualified-base") << "class A : public ns::B {|" << "};\n";
    QTest::newRow("template-base") << "class A : public B<int> {|" << "};\n";
    // Going back from the brace to the class key has to pass whole template argument lists,
    // including parentheses and commas inside them; in the next row, >> ends two lists.
    QTest::newRow("template-bases")
        << "struct S : B<decltype(f())>, std::C<S, 2> {|" << "};\n";
    QTest::newRow("nested-template-base")
        << "struct S : std::vector<std::pair<int, int>> {|" << "};\n";
    QTest::newRow("specialization") << "template <> struct S<int *> {|" << "};\n";
    QTest::newRow("enum-base") << "enum class E : int {|" << "};\n";
    QTest::newRow("enum-base-two-words") << "enum E : unsigned char {|" << "};\n";
    // There is no class key before these braces, so they are initializers and get no semicolon,
    // although they end like a base class list. In a > b the greater sign has no partner and is an
    // ordinary operator.
    QTest::newRow("braced-temporary") << "x = std::vector<int> {|" << "}";
    QTest::newRow("braced-primitive") << "return int {|" << "}";
    QTest::newRow("unmatched-greater") << "x = a > b {|" << "}";
    QTest::newRow("enum-class") << "enum class E {|" << "};\n";
    QTest::newRow("union") << "union U {|" << "};\n";
    // Without a name the semicolon stays but the line break goes. After typedef even the semicolon
    // is left out, since the new type's name still has to follow the brace.
    QTest::newRow("anonymous-enum") << "enum {|" << "};";
    QTest::newRow("anonymous-struct") << "struct {|" << "};";
    QTest::newRow("typedef-struct") << "typedef struct {|" << "}";
    QTest::newRow("namespace") << "namespace N {|" << "}";
    QTest::newRow("nested-namespace") << "namespace N::M {|" << "}";
    QTest::newRow("anonymous-namespace") << "namespace {|" << "}";
    QTest::newRow("extern-c") << "extern \"C\" {|" << "}";
    // Control statements and functions both have a parenthesis before the brace; the word in front
    // of it tells them apart, and only the function gets a line break.
    QTest::newRow("if") << "if (x) {|" << "}";
    QTest::newRow("for") << "for (;;) {|" << "}";
    QTest::newRow("while") << "while (f(x)) {|" << "}";
    QTest::newRow("function") << "void f() {|" << "}\n";
    QTest::newRow("function-brace-follows") << "void f() {|\n}" << "}";
    // One closing parenthesis has no partner, so the construct cannot be recognised and nothing is
    // added.
    QTest::newRow("unbalanced-paren") << "f(a)) {|" << "";
    QTest::newRow("statement-before-name") << "x; A {|" << "}";
    QTest::newRow("initializer") << "int a[] = {|" << "}";
    QTest::newRow("else") << "} else {|" << "}";
    QTest::newRow("text-after-cursor") << "class A {| int x;" << "";
    QTest::newRow("no-brace") << "int x = 1;|" << "";
    // The brace is not the last character before the cursor here; a trailing comment is passed
    // over to find it.
    QTest::newRow("comment-skipped") << "class A { // note|" << "};\n";
    // Attributes and export macros stand between the class key and the name.
    QTest::newRow("alignas") << "struct alignas(16) V {|" << "};\n";
    QTest::newRow("alignas-nested-parens") << "struct alignas(alignof(T)) V {|" << "};\n";
    QTest::newRow("attribute-list") << "class [[nodiscard]] R {|" << "};\n";
    QTest::newRow("attribute-list-arguments") << "class [[deprecated(\"old\")]] R {|" << "};\n";
    QTest::newRow("gnu-attribute") << "struct __attribute__((packed)) P {|" << "};\n";
    QTest::newRow("declspec") << "class __declspec(dllexport) W {|" << "};\n";
    QTest::newRow("export-macro") << "class Q_DECL_EXPORT W {|" << "};\n";
    QTest::newRow("attributes-and-base") << "struct [[deprecated]] D : B {|" << "};\n";
    QTest::newRow("attributes-and-template-base")
        << "struct alignas(8) [[nodiscard]] D : B<int> {|" << "};\n";
    // An attribute must not be taken for the name: this struct is still anonymous, so it gets no
    // line break.
    QTest::newRow("attribute-anonymous-struct") << "struct alignas(8) {|" << "};";
    QTest::newRow("attribute-typedef-struct") << "typedef struct __attribute__((packed)) {|" << "}";
    QTest::newRow("attribute-namespace") << "namespace [[deprecated]] N {|" << "}";
    QTest::newRow("attribute-function") << "[[nodiscard]] int f() {|" << "}\n";
    QTest::newRow("attribute-if") << "if (x) [[likely]] {|" << "}";
    // Here struct S is the return type of make, so the brace opens a function body and a semicolon
    // would be wrong.
    QTest::newRow("elaborated-return-type") << "struct S make(int x) override {|" << "}";
    QTest::newRow("lambda-returning-struct") << "auto l = [](int x) -> S {|" << "}";
}

void tst_MatchingText::insertParagraphSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, inserted);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    QCOMPARE(MatchingText::insertParagraphSeparator(cursor), inserted);
}

QTEST_GUILESS_MAIN(tst_MatchingText)

#include "tst_matchingtext.moc"
