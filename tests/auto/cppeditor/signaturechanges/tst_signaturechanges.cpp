/*
 * Checks how an edit to a function's declaration or definition is carried over to its counterpart.
 * Each row of apply_data gives two file texts, a replacement to type and the expected counterpart;
 * apply loads the files, waits for the link between the two signatures, types the edit, waits for
 * the link's marker and then applies the changes. The link has to exist before the edit, since it
 * compares the new signature with the one it started from. selectionTypedOverAtOnce covers the
 * case where the typing comes first. One QuickFixTestCase, set up once, serves all the tests.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfunctiondecldeflink.h>

#include <testlib/quickfixtestcase.h>

#include <QTextCursor>
#include <QtTest>

using CppEditor::Internal::FunctionDeclDefLink;
using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;

// What the counterpart becomes when an edited signature is applied to it:
// the real code model and editors, the edit typed into the first file after
// its link was found, the result compared as whole texts.
class tst_SignatureChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test calls this before apply(), which then runs once for each row.
    void apply_data();
    void apply();
    void selectionTypedOverAtOnce();

private:
    TestLib::QuickFixTestCase m_case;
};

void tst_SignatureChanges::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_SignatureChanges::cleanupTestCase()
{
    m_case.tearDown();
}

// In each row "edited" has an '@' directly before the function name; it is a marker and no part of
// the text. The first occurrence of "from" in the edited file is replaced by "to", so "from" must
// be long enough to hit the right place. "expectedOther" is the counterpart's whole text
// afterwards.
void tst_SignatureChanges::apply_data()
{
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("expectedOther");

    // The two sides use different parameter names, so a row shows whether a name came from the
    // edit or was kept from the definition.
    const QByteArray decl2 = "int @f(int a, int b);\n";
    const QByteArray def2 = "#include \"a.h\"\nint f(int x, int y) { return x - y; }\n";

    // a corresponds to x and b to y, so the order b, a becomes y, x. The body stays as it is.
    QTest::newRow("swap keeps the definition's names")
            << decl2 << def2 << "int a, int b" << "int b, int a"
            << QByteArray("#include \"a.h\"\nint f(int y, int x) { return x - y; }\n");
    // a becomes c, so x becomes c in the list and in the body; y belongs to b, which was not
    // touched, and keeps its name.
    QTest::newRow("rename in list and body")
            << decl2 << def2 << "int a," << "int c,"
            << QByteArray("#include \"a.h\"\nint f(int c, int y) { return c - y; }\n");
    // The list keeps its text, but the body's uses are still rewritten (to
    // the same text), so the marker shows.
    QTest::newRow("renamed to the definition's own name")
            << decl2 << def2 << "int a," << "int x,"
            << def2;
    // Neither new name occurs in the old list, so the first parameter is taken for the first and
    // the second for the second: x becomes c and y becomes d.
    QTest::newRow("both renamed, matched by position")
            << decl2 << def2 << "int a, int b" << "int c, int d"
            << QByteArray("#include \"a.h\"\nint f(int c, int d) { return c - d; }\n");
    // The blank before the name goes as well, giving "int," and not "int ,". The uses of x in the
    // body are left alone.
    QTest::newRow("name removed with its blank")
            << decl2 << def2 << "int a," << "int,"
            << QByteArray("#include \"a.h\"\nint f(int, int y) { return x - y; }\n");
    // The definition receives "long b" without the "= 1", as a default argument belongs to the
    // declaration.
    QTest::newRow("parameter added without default")
            << QByteArray("void @f(int a = 0);\n")
            << QByteArray("#include \"a.h\"\nvoid f(int a) {}\n")
            << "int a = 0" << "int a = 0, long b = 1"
            << QByteArray("#include \"a.h\"\nvoid f(int a, long b) {}\n");
    // Here the definition is edited. The type in the declaration changes from int to long, while
    // its own "= 0" stays.
    QTest::newRow("retyped keeps the default")
            << QByteArray("#include \"a.h\"\nvoid @f(int a) {}\n")
            << QByteArray("void f(int a = 0);\n")
            << "int a" << "long a"
            << QByteArray("void f(long a = 0);\n");
    // The definition's parameter has no name, just a comment, so the new type arrives but the
    // rename to b does not.
    QTest::newRow("commented name stays a comment")
            << QByteArray("void @f(int a);\n")
            << QByteArray("#include \"a.h\"\nvoid f(int /*a*/) {}\n")
            << "int a" << "long b"
            << QByteArray("#include \"a.h\"\nvoid f(long /*a*/) {}\n");

    // Characters outside Latin-1 (U+03A9, U+20AC, U+4E2D) only break lines in
    // the parsed copy; the edits land exactly in the counterpart's text.
    QTest::newRow("characters outside Latin-1 on both sides")
            << QByteArray("void @f(int a /* \xce\xa9\xe2\x82\xac */, const char *s);\n")
            << QByteArray("#include \"a.h\"\n// \xe4\xb8\xad\xce\xa9\nvoid f(int a, const char *s)"
                          " { s = \"\xe2\x82\xac\"; a = 1; }\n")
            << "int a" << "int b"
            << QByteArray("#include \"a.h\"\n// \xe4\xb8\xad\xce\xa9\nvoid f(int b, const char *s)"
                          " { s = \"\xe2\x82\xac\"; b = 1; }\n");

    const QByteArray cls = "struct C\n{\n    int @g();\n};\n";
    const QByteArray clsConst = "struct C\n{\n    int @g() const;\n};\n";
    QTest::newRow("const added")
            << cls << QByteArray("#include \"a.h\"\nint C::g() { return 0; }\n")
            << ")" << ") const"
            << QByteArray("#include \"a.h\"\nint C::g() const { return 0; }\n");
    QTest::newRow("const removed")
            << clsConst << QByteArray("#include \"a.h\"\nint C::g() const { return 0; }\n")
            << ") const" << ")"
            << QByteArray("#include \"a.h\"\nint C::g() { return 0; }\n");
    QTest::newRow("const made volatile")
            << clsConst << QByteArray("#include \"a.h\"\nint C::g() const { return 0; }\n")
            << "const" << "volatile"
            << QByteArray("#include \"a.h\"\nint C::g() volatile { return 0; }\n");

    // static is written in the class alone: the type after it is replaced and the keyword stays.
    QTest::newRow("return type keeps static")
            << QByteArray("#include \"a.h\"\nint C::@f() { return 0; }\n")
            << QByteArray("struct C\n{\n    static int f();\n};\n")
            << "int C::" << "long C::"
            << QByteArray("struct C\n{\n    static long f();\n};\n");
    // The reverse direction: static is not copied to the definition, and "C::" stays in front of
    // the name.
    QTest::newRow("return type keeps the qualified name")
            << QByteArray("struct C\n{\n    static int @f();\n};\n")
            << QByteArray("#include \"a.h\"\nint C::f() { return 0; }\n")
            << "static int" << "static long"
            << QByteArray("#include \"a.h\"\nlong C::f() { return 0; }\n");

    // The counterpart's "..." is no parameter and stays at the end of its list.
    const QByteArray variadic = "void @f(int a, long b, ...);\n";
    const QByteArray variadicDef = "#include \"a.h\"\nvoid f(int x, long y, ...) {}\n";
    QTest::newRow("variadic, swapped")
            << variadic << variadicDef << "int a, long b" << "long b, int a"
            << QByteArray("#include \"a.h\"\nvoid f(long y, int x, ...) {}\n");
    QTest::newRow("variadic, parameter added")
            << variadic << variadicDef << "long b," << "long b, char c,"
            << QByteArray("#include \"a.h\"\nvoid f(int x, long y, char c, ...) {}\n");
    QTest::newRow("variadic, parameter removed")
            << variadic << variadicDef << "int a, long b" << "int a"
            << QByteArray("#include \"a.h\"\nvoid f(int x, ...) {}\n");
    // The comma and blank after the last parameter are part of the typed edit; in the counterpart
    // the separator before "..." has to go too.
    QTest::newRow("variadic, all parameters removed")
            << variadic << variadicDef << "int a, long b, " << ""
            << QByteArray("#include \"a.h\"\nvoid f(...) {}\n");
    QTest::newRow("variadic, renamed")
            << variadic << variadicDef << "long b" << "long c"
            << QByteArray("#include \"a.h\"\nvoid f(int x, long c, ...) {}\n");
    QTest::newRow("only variadic, parameter added")
            << QByteArray("void @f(...);\n") << QByteArray("#include \"a.h\"\nvoid f(...) {}\n")
            << "..." << "int a, ..."
            << QByteArray("#include \"a.h\"\nvoid f(int a, ...) {}\n");
    // The new parameter gets a comma before it, but none is put in front of the dots, as the
    // counterpart had none there.
    QTest::newRow("variadic without comma, parameter added")
            << QByteArray("void @f(int a...);\n")
            << QByteArray("#include \"a.h\"\nvoid f(int x...) {}\n")
            << "int a..." << "int a, int b..."
            << QByteArray("#include \"a.h\"\nvoid f(int x, int b...) {}\n");

    // "(void)" is a parameter declaration without a parameter.
    QTest::newRow("void becomes a parameter")
            << QByteArray("void @f(void);\n") << QByteArray("#include \"a.h\"\nvoid f(void) {}\n")
            << "void)" << "int a)"
            << QByteArray("#include \"a.h\"\nvoid f(int a) {}\n");
    QTest::newRow("void becomes an unnamed parameter")
            << QByteArray("void @f(void);\n") << QByteArray("#include \"a.h\"\nvoid f(void) {}\n")
            << "void)" << "int)"
            << QByteArray("#include \"a.h\"\nvoid f(int) {}\n");
    QTest::newRow("parameter becomes void")
            << QByteArray("void @f(int a);\n") << QByteArray("#include \"a.h\"\nvoid f(int x) {}\n")
            << "int a" << "void"
            << QByteArray("#include \"a.h\"\nvoid f(void) {}\n");

    QTest::newRow("trailing return type")
            << QByteArray("auto @f() -> int;\n")
            << QByteArray("#include \"a.h\"\nauto f() -> int { return 0; }\n")
            << "-> int" << "-> long"
            << QByteArray("#include \"a.h\"\nauto f() -> long { return 0; }\n");
    // The edit changes the leading int, but in the counterpart the type stands after the arrow;
    // that one is replaced and auto stays.
    QTest::newRow("trailing return type in the counterpart only")
            << QByteArray("int @f();\n")
            << QByteArray("#include \"a.h\"\nauto f() -> int { return 0; }\n")
            << "int" << "long"
            << QByteArray("#include \"a.h\"\nauto f() -> long { return 0; }\n");
    // The other way round: a change after the arrow goes to the leading type of the counterpart.
    QTest::newRow("trailing return type in the edited declaration only")
            << QByteArray("auto @f() -> int;\n")
            << QByteArray("#include \"a.h\"\nint f() { return 0; }\n")
            << "-> int" << "-> long"
            << QByteArray("#include \"a.h\"\nlong f() { return 0; }\n");

    // An empty "other" means that both signatures are in the edited file, and "expectedOther" is
    // then that file's text. Turning a into abc in the declaration moves the definition 2
    // characters along after the link was found, so positions stored at that time must follow the
    // text.
    QTest::newRow("same file, offset shift")
            << QByteArray("int @f(int a);\nint f(int a) { return a; }\n")
            << QByteArray()
            << "int a)" << "int abc)"
            << QByteArray("int f(int abc);\nint f(int abc) { return abc; }\n");
}

void tst_SignatureChanges::apply()
{
    QFETCH(QByteArray, edited);
    QFETCH(QByteArray, other);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QByteArray, expectedOther);

    // The file that includes the other one is the source file, so the names follow from how the
    // edited text begins.
    const bool editedIsHeader = !edited.startsWith("#include");
    const QString editedName = editedIsHeader ? "a.h" : "a.cpp";
    const QString otherName = editedIsHeader ? "a.cpp" : "a.h";
    // The edited file holds the typed edit, nothing else.
    QString editedAfter = QString::fromUtf8(edited).remove(QLatin1Char('@'));
    // Same first-occurrence rule as for the typed edit further down, so the expected text and the
    // document change at the same place.
    editedAfter.replace(editedAfter.indexOf(from), from.size(), to);
    QList<QuickFixTestFile> files{quickFixFile(editedName, edited, editedAfter.toUtf8())};
    if (!other.isEmpty())
        files << quickFixFile(otherName, other, expectedOther);

    QString error;
    QVERIFY2(m_case.load(files, &error), qPrintable(error));
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    // The link is made some time after loading. Typing before it is there would let it start from
    // the edited signature, with no difference to apply.
    QTRY_VERIFY_WITH_TIMEOUT(widget->declDefLink(), 30000);
    // Held for the comparison after the edit, which checks that typing kept this link and did not
    // put a new one in its place.
    const QSharedPointer<FunctionDeclDefLink> link = widget->declDefLink();

    QTextCursor edit(widget->document());
    const int at = widget->document()->toPlainText().indexOf(from);
    QVERIFY(at >= 0);
    edit.setPosition(at);
    // Moving with the anchor kept selects "from"; insertText then replaces the selection, and an
    // empty "to" deletes it.
    edit.setPosition(at + from.size(), QTextCursor::KeepAnchor);
    edit.insertText(to);

    // Wait for the edited text to be parsed and compared; before the marker shows there is no
    // finding to apply.
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    QCOMPARE(widget->declDefLink(), link);
    widget->applyDeclDefLinkChanges(false);

    if (other.isEmpty()) {
        // The expected text registered with the test case holds just the typed edit, without the
        // change to the definition in the same file, so the document is compared directly.
        QCOMPARE(widget->document()->toPlainText(), QString::fromUtf8(expectedOther));
    } else {
        QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
    }
}

// The return type selected and typed over before the link's timer ran: the
// link still starts from the declaration as it was.
void tst_SignatureChanges::selectionTypedOverAtOnce()
{
    // The '@' is on another declaration, so that loading does not already produce a link for
    // computeTotal.
    const QByteArray header = "int computeTotal(int a);\nint @unrelated;\n";
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", header, "long computeTotal(int a);\nint unrelated;\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nint computeTotal(int a) { return a; }\n",
                                       "#include \"a.h\"\nlong computeTotal(int a) { return a; }\n")},
                         &error),
             qPrintable(error));
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    QVERIFY(!widget->declDefLink());

    QTextCursor selection(widget->document());
    selection.setPosition(0);
    // Selects positions 0 to 3, the word "int". No events are processed between the selection and
    // the typing, so a timer has no chance to run in between.
    selection.setPosition(3, QTextCursor::KeepAnchor);
    widget->setTextCursor(selection);
    widget->insertPlainText(QLatin1String("long"));

    // The link is tested first because it is still null when the wait begins.
    QTRY_VERIFY_WITH_TIMEOUT(widget->declDefLink() && widget->declDefLink()->isMarkerShown(),
                             30000);
    widget->applyDeclDefLinkChanges(false);
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

QTEST_MAIN(tst_SignatureChanges)

#include "tst_signaturechanges.moc"
