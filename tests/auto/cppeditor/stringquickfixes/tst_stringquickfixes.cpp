/*
 * Tests the quick fixes for string and character literals on two levels. The conversion functions
 * are called directly with the content of literals, and where unescaping might join two escapes,
 * g++ confirms that the bytes are unchanged. The other rows load a source file behind a common
 * prelude, compare the list of offers for the literal at the cursor, and perform one of them if
 * the row names it. Objective-C rows first need a project part that switches the grammar on, and
 * the projects made for that live until cleanup.
 */
#include <cppeditor/cppstringquickfixes.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpartbuilder.h>
#include <testlib/fakeproject.h>
#include <testlib/quickfixtestcase.h>
#include <testlib/requiretool.h>

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>
#include <vector>

using namespace CppEditor::Internal;
using TestLib::QuickFixTestFile;

namespace {

// A class that declares tr, one that only looks like it, the class that
// translates, a function to pass literals to that takes everything and one
// that takes a char pointer only. The rows' code follows it.
const QByteArray prelude =
        "struct QChar { QChar(char); };\n"
        "struct QString { QString(const char *); QString(QChar); };\n"
        "struct QObject { static const char *tr(const char *s); };\n"
        "struct QCoreApplication\n"
        "{ static QString translate(const char *c, const char *s); };\n"
        "namespace N {\n"
        "class Widget\n"
        "{\n"
        "public:\n"
        "    static const char *tr(const char *s);\n"
        "    void f();\n"
        "};\n"
        "}\n"
        "void take(const char *);\n"
        "void take(char);\n"
        "void take(const QString &);\n"
        "void take(QChar);\n"
        "void raw(const char *);\n";

// ownOffers keeps only texts found in this list. A fix missing here is dropped before the
// comparison, so the text of a new string fix has to be added here before a row can expect it or
// notice it.
const QStringList stringOffers{
    "Convert to Objective-C String Literal",
    "Mark as Translatable",
    "Convert to Character Literal and Enclose in QLatin1Char(...)",
    "Convert to Character Literal",
    "Enclose in QLatin1Char(...)",
    "Convert to String Literal",
    "Enclose in QLatin1String(...) (Qt 4)",
    "Enclose in QStringLiteral(...) (Qt 5)",
    "Escape String Literal as UTF-8",
    "Unescape String Literal as UTF-8",
};

// Short names for the rows. Each text has to appear in stringOffers as well, or the filter would
// remove the offer and a row expecting it would fail.
const QString translate = "Mark as Translatable";
const QString latin1Char = "Enclose in QLatin1Char(...)";
const QString toString = "Convert to String Literal";
const QString toCharEnclosed = "Convert to Character Literal and Enclose in QLatin1Char(...)";
const QString toChar = "Convert to Character Literal";
const QString latin1String = "Enclose in QLatin1String(...) (Qt 4)";
const QString stringLiteral = "Enclose in QStringLiteral(...) (Qt 5)";
const QString escape = "Escape String Literal as UTF-8";
const QString unescape = "Unescape String Literal as UTF-8";
const QString toObjC = "Convert to Objective-C String Literal";

// The two fixes that wrap a literal for a QString. Rows compare whole lists, so the order here is
// the order in which the offers must arrive.
const QStringList wraps{latin1String, stringLiteral};

// The text without its markers, removed as the harness removes them: the
// first "@" and the one after it. Objective-C rows write "@@" for the cursor
// so that their own "@" stays.
QByteArray withoutMarkers(QByteArray text)
{
    const int first = text.indexOf('@');
    if (first >= 0) {
        text.remove(first, 1);
        // The search starts over in the shortened text, so adjacent markers work: with "@@@" in
        // front of a literal, two go and the third, which belongs to the code, is left.
        const int second = text.indexOf('@');
        if (second >= 0)
            text.remove(second, 1);
    }
    return text;
}
// What a literal of exactly one character gets on top of translation: the two conversions to a
// character, then the wrappers, in the order of the offers.
const QStringList oneChar{toCharEnclosed, toChar, latin1String, stringLiteral};

// Whether g++ takes the C++17 text without a diagnostic; its messages
// otherwise.
bool compiles(const QByteArray &source, QString *messages)
{
    QProcess gcc;
    // g++ writes its diagnostics to the error channel. Merging puts them into what readAll returns
    // below.
    gcc.setProcessChannelMode(QProcess::MergedChannels);
    // The final "-" reads the source from standard input, which has no file suffix, so "-x c++"
    // has to name the language. "-fsyntax-only" writes no object file, and "-Werror" makes a
    // warning count as a failure.
    gcc.start(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", "-Werror", "-x", "c++", "-"});
    // On this return and the one after the timeout the caller's message string is left as it was.
    if (!gcc.waitForStarted())
        return false;
    gcc.write(source);
    // g++ reads until the end of its input. Without closing the channel it would go on waiting
    // until the timeout below.
    gcc.closeWriteChannel();
    if (!gcc.waitForFinished(60000))
        return false;
    *messages = QString::fromLocal8Bit(gcc.readAll());
    // The exit code means something only after a normal exit, so a crashed compiler is ruled out
    // first.
    return gcc.exitStatus() == QProcess::NormalExit && gcc.exitCode() == 0;
}

} // namespace

// Three pairs of slots are driven by rows, and Qt Test finds the data function by the "_data"
// suffix. One test case serves all rows of offersAndResult; the conversion tests do not use it.
class tst_StringQuickFixes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void characterConversions_data();
    void characterConversions();
    void escapeAndUnescape_data();
    void escapeAndUnescape();
    void unescapeKeeps();
    void unescapeKeepsEscapesApart_data();
    void unescapeKeepsEscapesApart();
    void offersAndResult_data();
    void offersAndResult();

private:
    QStringList ownOffers();
    bool parseAsObjectiveC(const QString &fileName);

    TestLib::QuickFixTestCase m_case;
    // Owns a project for each Objective-C row. The model manager has been told of these projects,
    // so they must outlive the rows and may go only after cleanupTestCase has announced their
    // removal.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
};

void tst_StringQuickFixes::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

// The order matters: the model manager hears that the projects go while they still exist, then the
// test case is torn down. The projects themselves are freed later, with the test object.
void tst_StringQuickFixes::cleanupTestCase()
{
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        // The call goes by name through the meta-object system. Q_ARG has to spell the type as the
        // slot's signature does, or no match is found at run time.
        QMetaObject::invokeMethod(CppTools::CppModelManager::instance(), "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_case.tearDown();
}

// Only a project part can switch the Objective-C grammar on: give the loaded
// file one and wait until its editor has the new parse.
bool tst_StringQuickFixes::parseAsObjectiveC(const QString &fileName)
{
    // The builder, the info and the model manager all work with this one project, so it is stored
    // first and then used through back().
    m_projects.emplace_back(new TestLib::FakeProject("objc"));
    CppTools::ProjectInfo info(m_projects.back().get());
    CppTools::ProjectPartBuilder builder(info);
    builder.createProjectPartsForFiles({m_case.path(fileName)});
    // The flag has to be set after the builder has made the parts and before the info is handed to
    // the model manager.
    for (const CppTools::ProjectPart::Ptr &part : info.projectParts())
        part->languageFeatures.objectiveC = true;
    info.finish();
    // The update runs in the background. Waiting for it ensures that the parse started below finds
    // the new part.
    CppTools::CppModelManager::instance()->updateProjectInfo(info).waitForFinished();

    // A new revision makes the editor parse again, now with the part.
    CppEditor::Internal::CppEditorWidget *widget = m_case.editorWidget();
    // A cursor of its own on the document, so that the editor's cursor stays where the markers put
    // it. Inserting a blank at the end and deleting it again leaves the text equal but counts as
    // an edit.
    QTextCursor cursor(widget->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" "));
    cursor.deletePreviousChar();
    const QDeadlineTimer deadline(TestLib::QuickFixTestCase::TimeoutMs);
    while (!deadline.hasExpired()) {
        // The order of the conditions matters, since the document is tested before its messages
        // are read. A document that still has a diagnostic is not accepted, so the text of an
        // Objective-C row, prelude included, must parse without one; otherwise the loop runs to
        // the deadline and the row fails.
        if (widget->isSemanticInfoValid() && widget->semanticInfo().doc
                && widget->semanticInfo().doc->diagnosticMessages().isEmpty()) {
            return true;
        }
        // qWait keeps the event loop running, and the editor needs it to receive the new parse. A
        // plain sleep would block that.
        QTest::qWait(20);
    }
    return false;
}

// Reduces the offers at the cursor to the ones under test and keeps their order, so fixes from
// elsewhere in the editor do not disturb the rows.
QStringList tst_StringQuickFixes::ownOffers()
{
    QStringList result;
    for (const QString &text : m_case.offers()) {
        if (stringOffers.contains(text))
            result << text;
    }
    return result;
}

// An empty charContent means that the string cannot become a character. backToString is what the
// reverse function makes of the character content, or of the string content when there is no
// character form.
void tst_StringQuickFixes::characterConversions_data()
{
    QTest::addColumn<QByteArray>("stringContent");
    QTest::addColumn<QByteArray>("charContent");
    QTest::addColumn<QByteArray>("backToString");

    QTest::newRow("letter") << QByteArray("a") << QByteArray("a") << QByteArray("a");
    // Each kind of literal has to escape only its own quote: a single quote gains a backslash on
    // the way to a character and loses it on the way back. The next row is the mirror image.
    QTest::newRow("single-quote") << QByteArray("'") << QByteArray("\\'") << QByteArray("'");
    QTest::newRow("double-quote") << QByteArray("\\\"") << QByteArray("\"")
                                  << QByteArray("\\\"");
    QTest::newRow("new-line") << QByteArray("\\n") << QByteArray("\\n") << QByteArray("\\n");
    // Two letters are refused in one direction only: a string of two does not become a character,
    // but a literal such as 'ab' does turn into "ab".
    QTest::newRow("two-letters") << QByteArray("ab") << QByteArray() << QByteArray("ab");
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    // Three letters are refused in both directions.
    QTest::newRow("three-letters") << QByteArray("abc") << QByteArray() << QByteArray();
}

void tst_StringQuickFixes::characterConversions()
{
    QFETCH(QByteArray, stringContent);
    QFETCH(QByteArray, charContent);
    QFETCH(QByteArray, backToString);

    // For "letter" both calls work on a. For "two-letters" the first call has to return nothing
    // and the second is then given ab from the string column.
    QCOMPARE(stringToCharEscapeSequences(stringContent), charContent);
    // The second column read as the content of a character literal.
    const QByteArray charSource = charContent.isEmpty() ? stringContent : charContent;
    QCOMPARE(charToStringEscapeSequences(charSource), backToString);
}

void tst_StringQuickFixes::escapeAndUnescape_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("escaped");

    // The umlaut is the two bytes c3 a4 in UTF-8, and each byte gets an escape of its own.
    QTest::newRow("a-umlaut") << QByteArray("\xc3\xa4") << QByteArray("\\xc3\\xa4");
    // In C++ a hex escape takes as many hex digits as follow. A plain b behind \xa4 would become
    // part of it, so b and 1 are escaped too; g is no hex digit and ends the chain. The test's own
    // literal is split in two for the same reason.
    QTest::newRow("hex-digit-after-escape")
            << QByteArray("\xc3\xa4" "b1g") << QByteArray("\\xc3\\xa4\\x62\\x31g");
    // Printable ASCII stays, and so does an escape already written out: the backslash and the n
    // pass through unchanged.
    QTest::newRow("ascii-stays") << QByteArray("a b\\n") << QByteArray("a b\\n");
    // A tab is not printable, so it is escaped although it is ASCII. The z behind it is no hex
    // digit and can stay.
    QTest::newRow("control-byte") << QByteArray("a\tz") << QByteArray("a\\x09z");
}

void tst_StringQuickFixes::escapeAndUnescape()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, escaped);

    QCOMPARE(escapeString(plain), escaped);
    // The way back is left out for the tab, because unescapeString keeps escapes of characters
    // that are not printable: \x09 would come back as \x09.
    if (!plain.contains('\t'))
        QCOMPARE(unescapeString(escaped), plain);
}

void tst_StringQuickFixes::unescapeKeeps()
{
    // Escapes that stay: not printable, no digits, a backslash or a quote
    // that would change the rest of the literal.
    QCOMPARE(unescapeString("\\x0a\\n\\xg\\x"), QByteArray("\\x0a\\n\\xg\\x"));
    // Code 5c is the backslash: decoded in front of the n it would turn into a line break. Code 22
    // is the double quote, which would end the literal.
    QCOMPARE(unescapeString("\\x5cn\\x22"), QByteArray("\\x5cn\\x22"));
    // At most three octal and two hex digits belong to an escape.
    QCOMPARE(unescapeString("\\101\\1012\\x41\\X42"), QByteArray("AA2AB"));
}

void tst_StringQuickFixes::unescapeKeepsEscapesApart_data()
{
    QTest::addColumn<QByteArray>("escaped");
    QTest::addColumn<QByteArray>("expected");

    // A character decoded right after an escape that stays would become
    // one of its digits.
    QTest::newRow("hex-letter-after-hex")
            << QByteArray("\\x1b\\x63") << QByteArray("\\x1b\\x63");
    // The effect carries on: c stays escaped because of \x1b, and then d has to stay because it
    // now follows the escape of c. The z has no escape to begin with.
    QTest::newRow("hex-digits-after-hex")
            << QByteArray("\\x1b\\x63\\x64z") << QByteArray("\\x1b\\x63\\x64z");
    // Decoded, the 2 would turn \1 into \12, one byte of value 10 in place of two bytes.
    QTest::newRow("octal-digit-after-octal")
            << QByteArray("\\1\\x32") << QByteArray("\\1\\x32");
    // An octal escape takes up to three digits, so \12 still has room for one: with the 3 it would
    // read \123, which is the letter S.
    QTest::newRow("octal-digit-after-two-digit-octal")
            << QByteArray("\\12\\x33") << QByteArray("\\12\\x33");
    // Nothing joins where the kept escape cannot take the character.
    QTest::newRow("other-letter-after-hex")
            << QByteArray("\\x1b\\x67") << QByteArray("\\x1bg");
    // \001 already has its three digits. The 2 can stand right behind it and remains a character.
    QTest::newRow("digit-after-full-octal")
            << QByteArray("\\001\\x32") << QByteArray("\\0012");
    // 8 is no octal digit, so \1 ends in front of it.
    QTest::newRow("eight-after-octal")
            << QByteArray("\\1\\x38") << QByteArray("\\18");
    // The letter a would extend a hex escape but not an octal one, so the kind of the kept escape
    // decides and not just the character.
    QTest::newRow("hex-letter-after-octal")
            << QByteArray("\\1\\x61") << QByteArray("\\1a");
}

void tst_StringQuickFixes::unescapeKeepsEscapesApart()
{
    QFETCH(QByteArray, escaped);
    QFETCH(QByteArray, expected);

    // Checks the text first and then the meaning. The second check does not rely on the expected
    // column: it lets the compiler compare both spellings.
    const QByteArray result = unescapeString(escaped);
    QCOMPARE(result, expected);

    // The literal still holds the same bytes.
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("g++").isEmpty(), "g++");
    // The comparison happens during compilation. same walks over the arrays from index 0,
    // including the terminating null, and succeeds when it reaches the end of a. The sizes are
    // compared first, so b is not read past its end when the lengths differ. A changed byte fails
    // the static_assert and with it the compilation.
    const QByteArray source = "constexpr char a[] = \"" + escaped + "\";\n"
                              "constexpr char b[] = \"" + result + "\";\n"
                              "constexpr bool same(unsigned i)\n"
                              "{ return i == sizeof a || (a[i] == b[i] && same(i + 1)); }\n"
                              "static_assert(sizeof a == sizeof b && same(0), \"changed\");\n";
    QString messages;
    // The generated source is printed in front of the compiler's messages, since it exists in no
    // file that could be opened afterwards.
    QVERIFY2(compiles(source, &messages), qPrintable(source + messages));
}

// offers is the full list in its order. With an empty perform the row ends after comparing that
// list, and expected is not used.
void tst_StringQuickFixes::offersAndResult_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<QString>("perform");
    QTest::addColumn<QByteArray>("expected");

    const QString cpp = "main.cpp";
    // These three helpers place a statement where a different form of translation applies: in a
    // member of Widget, which declares tr; in a function inside namespace M; and in a function
    // outside any namespace.
    const auto member = [](const QByteArray &statement) {
        return "void N::Widget::f()\n{\n    " + statement + "\n}\n";
    };
    const auto inNamespace = [](const QByteArray &statement) {
        return "namespace M {\nvoid g()\n{\n    " + statement + "\n}\n}\n";
    };
    const auto global = [](const QByteArray &statement) {
        return "void g()\n{\n    " + statement + "\n}\n";
    };

    // Translation: the function's class declares tr, else its namespace
    // path, else no function at all.
    QTest::newRow("member-of-class-with-tr")
            << cpp << member("take(\"ab@c\");") << (QStringList{translate} + wraps) << translate
            << member("take(tr(\"abc\"));");
    // With no tr in reach, the path of the enclosing namespace, here M, is passed as the
    // translation context.
    QTest::newRow("function-in-namespace")
            << cpp << inNamespace("take(\"ab@c\");") << (QStringList{translate} + wraps)
            << translate << inNamespace("take(QCoreApplication::translate(\"M\", \"abc\"));");
    // A function outside any class or namespace has no path to give, so the fixed text GLOBAL
    // takes its place.
    QTest::newRow("global-function")
            << cpp << global("take(\"ab@c\");") << (QStringList{translate} + wraps) << translate
            << global("take(QCoreApplication::translate(\"GLOBAL\", \"abc\"));");
    // At namespace scope the macro form keeps a literal in place, which still initializes a char
    // pointer. The wrappers produce class objects and are not offered.
    QTest::newRow("namespace-scope")
            << cpp << QByteArray("const char *s = \"ab@c\";\n")
            << QStringList{translate} << translate
            << QByteArray("const char *s = QT_TRANSLATE_NOOP(\"\", \"abc\");\n");
    // The same place with a QString as target: now the wrappers fit too.
    QTest::newRow("namespace-scope-qstring")
            << cpp << QByteArray("QString s = \"ab@c\";\n")
            << (QStringList{translate} + wraps) << stringLiteral
            << QByteArray("QString s = QStringLiteral(\"abc\");\n");
    // Where only a char pointer or array fits, nothing that gives a QString.
    QTest::newRow("qualified-tr-takes-char-pointer")
            << cpp << global("QObject::tr(\"ab@c\");") << QStringList() << QString()
            << QByteArray();
    QTest::newRow("char-pointer-parameter")
            << cpp << global("raw(\"ab@c\");") << QStringList() << QString() << QByteArray();
    // In contrast to the row above, tr is in reach here, and Widget's tr returns a char pointer,
    // which raw accepts. The wrappers remain unsuitable.
    QTest::newRow("char-pointer-parameter-tr-gives-pointer")
            << cpp << member("raw(\"ab@c\");") << QStringList{translate} << translate
            << member("raw(tr(\"abc\"));");
    // A single character could be converted, but a char does not fit a char pointer either, so
    // these offers have to disappear as well.
    QTest::newRow("one-char-to-char-pointer")
            << cpp << global("raw(\"@a\");") << QStringList() << QString() << QByteArray();
    // An array can be initialized only by a literal, and the macro form leaves one, so translation
    // alone is offered.
    QTest::newRow("char-array")
            << cpp << QByteArray("char s[] = \"ab@c\";\n") << QStringList{translate}
            << QString() << QByteArray();
    // An element in the braces takes the element type of the array, here a char pointer.
    QTest::newRow("char-pointer-array")
            << cpp << QByteArray("const char *s[] = {\"a\", \"ab@c\"};\n")
            << QStringList{translate} << QString() << QByteArray();
    // Inside a function the translation would be a call that returns a QString, so the offer
    // allowed at namespace scope is missing here.
    QTest::newRow("char-pointer-variable")
            << cpp << global("const char *s = \"ab@c\";") << QStringList() << QString()
            << QByteArray();
    // Both branches of the conditional need a common type. The other one is a char pointer, and so
    // is the parameter of raw.
    QTest::newRow("conditional-beside-char-pointer")
            << cpp << global("const char *p = 0; raw(p ? p : \"ab@c\");") << QStringList()
            << QString() << QByteArray();
    // Beside a QString in the other branch the literal may become something that converts to
    // QString.
    QTest::newRow("conditional-beside-qstring")
            << cpp << global("bool b = true; QString q(\"q\"); take(b ? q : \"ab@c\");")
            << (QStringList{translate} + wraps) << QString() << QByteArray();
    // The language demands a plain string literal here, so it cannot be wrapped or translated.
    QTest::newRow("static-assert")
            << cpp << QByteArray("static_assert(true, \"ab@c\");\n") << QStringList()
            << QString() << QByteArray();
    // For a return statement the return type of the enclosing function decides. The next row has
    // the same body with a QString result.
    QTest::newRow("returned-as-char-pointer")
            << cpp << QByteArray("const char *h()\n{\n    return \"ab@c\";\n}\n")
            << QStringList() << QString() << QByteArray();
    QTest::newRow("returned-as-qstring")
            << cpp << QByteArray("QString h()\n{\n    return \"ab@c\";\n}\n")
            << (QStringList{translate} + wraps) << latin1String
            << QByteArray("QString h()\n{\n    return QLatin1String(\"abc\");\n}\n");
    // Beside a class other than QString, in a macro's arguments: the
    // literal as it is.
    QTest::newRow("compared-with-other-class")
            << cpp << ("struct Bytes { bool operator==(const char *) const; };\n"
                       + global("Bytes b; bool same = b == \"@[\";"))
            << QStringList() << QString() << QByteArray();
    // The parameter of the operator is const T &, and T is Bytes in this list. Bytes can be made
    // from a char pointer only.
    QTest::newRow("streamed-into-other-list")
            << cpp << ("template <typename T> struct QList { QList &operator<<(const T &); };\n"
                       "struct Bytes { Bytes(const char *); };\n"
                       + global("QList<Bytes> list; list << \"ab@c\";"))
            << QStringList() << QString() << QByteArray();
    // The left side of the second "<<" is itself a "<<" expression. Its result is the list again,
    // so T is still found to be QString.
    QTest::newRow("streamed-into-string-list")
            << cpp << ("template <typename T> struct QList { QList &operator<<(const T &); };\n"
                       + global("QList<QString> list; list << \"a\" << \"ab@c\";"))
            << (QStringList{translate} + wraps) << QString() << QByteArray();
    QTest::newRow("macro-argument")
            << cpp << ("#define CALL(x) take(x)\n" + global("CALL(\"ab@c\");")) << QStringList()
            << QString() << QByteArray();
    // The literal is the second argument and is therefore matched with the second parameter, a
    // QChar. That has no constructor for a char pointer, so the conversion to a string is not
    // offered.
    QTest::newRow("constructor-argument-char")
            << cpp << ("struct Pad { Pad(int n, QChar c); };\n" + global("int n = 2; const Pad p(n * 2, '@a');"))
            << QStringList{latin1Char} << latin1Char
            << ("struct Pad { Pad(int n, QChar c); };\n"
                + global("int n = 2; const Pad p(n * 2, QLatin1Char('a'));"));
    // A lambda's parameters, a forward-declared or aliased class: what the
    // definition takes.
    QTest::newRow("lambda-takes-char-pointer")
            << cpp << global("const auto add = [](const char *s) { raw(s); }; add(\"ab@c\");")
            << QStringList() << QString() << QByteArray();
    QTest::newRow("lambda-takes-qstring")
            << cpp << global("const auto add = [](const QString &s) { take(s); }; add(\"ab@c\");")
            << (QStringList{translate} + wraps) << latin1String
            << global("const auto add = [](const QString &s) { take(s); }; "
                      "add(QLatin1String(\"abc\"));");
    // Context is declared before it is defined, so its first declaration shows no constructor. Key
    // leads to Id, which takes a char pointer. The two rows below each need one more step of
    // lookup than a plain class does.
    const QByteArray idAndContext = "class Context;\n"
                                    "struct Id { Id(const char *); };\n"
                                    "using Key = Id;\n"
                                    "void setKey(Key key);\n"
                                    "class Context { public: explicit Context(Id id); };\n";
    QTest::newRow("forward-declared-class-takes-id")
            << cpp << (idAndContext + global("(void)Context(\"ab@c\");")) << QStringList()
            << QString() << QByteArray();
    // The parameter type is written Key. Only after following the alias to Id does the char
    // pointer constructor come into view.
    QTest::newRow("alias-of-class-takes-char-pointer")
            << cpp << (idAndContext + global("setKey(\"ab@c\");")) << QStringList() << QString()
            << QByteArray();
    // A plain char accepts neither a QLatin1Char nor a string, so the character keeps its form.
    QTest::newRow("char-variable")
            << cpp << global("char c = '@a';") << QStringList() << QString() << QByteArray();
    // A character compared with a character stays one: a pointer and an
    // integer do not compare.
    // A subscript takes what the class's operator[] takes.
    QTest::newRow("subscript-taking-char-pointer")
            << cpp << ("struct Item { int operator[](const char *key) const; };\n"
                       + global("Item item; int n = item[\"ab@c\"];"))
            << QStringList() << QString() << QByteArray();
    // item is not declared anywhere in this row. When the type cannot be determined, nothing is
    // offered, as no form is known to fit.
    QTest::newRow("subscript-of-unknown-type")
            << cpp << global("int n = item[\"ab@c\"];") << QStringList() << QString()
            << QByteArray();
    // The counterpart with a QString key: the subscript alone is no reason to refuse.
    QTest::newRow("subscript-taking-string")
            << cpp << ("struct Map { int operator[](const QString &key) const; };\n"
                       + global("Map map; int n = map[\"ab@c\"];"))
            << (QStringList{translate} + wraps) << stringLiteral
            << ("struct Map { int operator[](const QString &key) const; };\n"
                + global("Map map; int n = map[QStringLiteral(\"abc\")];"));
    // An aggregate's element is its member of that place.
    QTest::newRow("aggregate-member-char-pointer")
            << cpp << global("struct Row { const char *name; int n; } row = {\"ab@c\", 1};")
            << QStringList() << QString() << QByteArray();
    // Two levels of braces: the outer one selects an element of the array, the inner one a member
    // of the unnamed struct. The literal is in the first place and so belongs to name, a char
    // pointer.
    QTest::newRow("aggregate-in-array-member-char-pointer")
            << cpp << global("static const struct { const char *name; int n; } table[] = "
                             "{{\"ab@c\", 1}, {\"d\", 2}};")
            << QStringList() << QString() << QByteArray();
    // A function template's parameter decides as a function's does.
    QTest::newRow("template-function-taking-char-pointer")
            << cpp << ("template <typename W> W *named(W *w, const char *name);\n"
                       + global("int *p = named(p, \"ab@c\");"))
            << QStringList() << QString() << QByteArray();
    // A container's list takes what its element type takes, the class
    // template's parameter read from the instance; a list inside it makes
    // one element, an aggregate's list its members.
    const QByteArray list = "namespace std {\n"
                            "template <class E> class initializer_list { const E *b; long n; };\n"
                            "}\n"
                            "template <typename T> struct QList { QList(std::initializer_list<T>); };\n";
    // Two aggregates of the same shape, one taking char pointers throughout and the other
    // QStrings. The nested rows below differ in little more than this choice.
    const QByteArray menu = list + "struct Menu { const char *id; QList<const char *> groups; };\n"
                                   "struct Page { QString title; QList<QString> lines; };\n";
    QTest::newRow("template-list-of-char-pointers")
            << cpp << (list + global("QList<const char *> ids = {\"a\", \"ab@c\"};"))
            << QStringList() << QString() << QByteArray();
    // Another definition of QList, with a member function and no list constructor. It must not be
    // joined with list or menu in one row, because the template would then be defined twice.
    const QByteArray appendingList
            = "template <typename T> struct QList { void append(const T &t); };\n";
    QTest::newRow("template-list-member-takes-char-pointer")
            << cpp << (appendingList + global("QList<const char *> ids; ids.append(\"ab@c\");"))
            << QStringList() << QString() << QByteArray();
    // The same call through "->": the template argument has to be found behind the pointer as
    // well.
    QTest::newRow("template-list-member-through-pointer-takes-char-pointer")
            << cpp << (appendingList
                       + global("QList<const char *> *ids = nullptr; ids->append(\"ab@c\");"))
            << QStringList() << QString() << QByteArray();
    // With QString for T the parameter becomes const QString &, so the wrappers and the
    // translation fit.
    QTest::newRow("template-list-member-takes-string")
            << cpp << (appendingList + global("QList<QString> lines; lines.append(\"ab@c\");"))
            << (QStringList{translate} + wraps) << QString() << QByteArray();
    QTest::newRow("template-list-of-strings")
            << cpp << (list + global("QList<QString> lines = {\"a\", \"ab@c\"};"))
            << (QStringList{translate} + wraps) << QString() << QByteArray();
    // From outside in: the outer braces are the list of Menu, the next ones a single Menu, and the
    // inner ones its second member groups, whose elements are char pointers.
    QTest::newRow("aggregate-list-in-template-list-char-pointers")
            << cpp << (menu + global("const QList<Menu> menus = {{\"m\", {\"a\", \"ab@c\"}}};"))
            << QStringList() << QString() << QByteArray();
    // One level less deep than the row above: the literal is the first member of a Menu, the char
    // pointer id.
    QTest::newRow("aggregate-in-template-list-char-pointer")
            << cpp << (menu + global("const QList<Menu> menus = {{\"m@n\", {\"a\"}}, {\"o\", {}}};"))
            << QStringList() << QString() << QByteArray();
    // The same nesting with Page ends at a QString, and the rewrite touches only the literal at
    // the cursor.
    QTest::newRow("aggregate-list-in-template-list-strings")
            << cpp << (menu + global("const QList<Page> pages = {{\"t\", {\"a\", \"ab@c\"}}};"))
            << (QStringList{translate} + wraps) << stringLiteral
            << (menu + global("const QList<Page> pages = "
                              "{{\"t\", {\"a\", QStringLiteral(\"abc\")}}};"));
    // With a char on the other side of the comparison, neither QLatin1Char nor a string is offered
    // for the literal.
    QTest::newRow("char-compared-with-char")
            << cpp << global("char c = 'x'; bool low = c <= '@f';") << QStringList() << QString()
            << QByteArray();

    // Already wrapped or translated: nothing.
    for (const char *wrapper : {"tr", "trUtf8", "translate", "QLatin1String", "QLatin1Literal",
                                "QStringLiteral"}) {
        // The call's name alone has to stop the fixes: the prelude does not declare trUtf8 or the
        // QLatin1 and QStringLiteral wrappers, so there is no parameter to judge by. Qt Test
        // copies the row name, so the temporary array may go after the statement.
        QTest::newRow(QByteArray(QByteArray("inside-") + wrapper).constData())
                << cpp << member(QByteArray(wrapper) + "(\"ab@c\");") << QStringList()
                << QString() << QByteArray();
    }
    QTest::newRow("inside-translate-noop")
            << cpp << QByteArray("const char *s = QT_TRANSLATE_NOOP(\"C\", \"ab@c\");\n")
            << QStringList() << QString() << QByteArray();

    // Characters and one-character strings.
    QTest::newRow("char-inside-latin1-char")
            << cpp << global("QLatin1Char('@a');") << QStringList() << QString() << QByteArray();
    // A string in QLatin1Char still gets the conversion to a character, which here gives
    // QLatin1Char('a') without a second wrapper.
    QTest::newRow("string-inside-latin1-char")
            << cpp << global("QLatin1Char(\"@a\");") << (QStringList{translate} + oneChar)
            << toChar << global("QLatin1Char('a');");
    // take has overloads for a char, a QChar, a char pointer and a QString, so both offers fit and
    // the choice is not narrowed by the parameter.
    QTest::newRow("char-to-string")
            << cpp << global("take('@a');") << QStringList{latin1Char, toString} << toString
            << global("take(\"a\");");
    // A character literal may hold two letters, and the conversion to a string keeps both.
    QTest::newRow("two-letter-char-to-string")
            << cpp << global("take('a@b');") << QStringList{latin1Char, toString} << toString
            << global("take(\"ab\");");
    // The double quote needs no backslash in a character literal but does in a string, so the
    // conversion has to add one.
    QTest::newRow("double-quote-char-to-string")
            << cpp << global("take('@\"');") << QStringList{latin1Char, toString} << toString
            << global("take(\"\\\"\");");
    QTest::newRow("char-enclosed")
            << cpp << global("take('@a');") << QStringList{latin1Char, toString} << latin1Char
            << global("take(QLatin1Char('a'));");
    // The L prefix makes this a wide character, and neither fix is offered for it.
    QTest::newRow("wide-char-offers-nothing")
            << cpp << global("take(L'@a');") << QStringList() << QString() << QByteArray();
    // The opposite case of the double quote: the single quote gains a backslash when it moves into
    // a character literal.
    QTest::newRow("single-quote-string-to-char")
            << cpp << global("take(\"@'\");") << (QStringList{translate} + oneChar) << toChar
            << global("take('\\'');");
    // Two characters of source, but one escape sequence and so one character. It is carried over
    // as written.
    QTest::newRow("new-line-string-to-char-enclosed")
            << cpp << global("take(\"@\\n\");") << (QStringList{translate} + oneChar)
            << toCharEnclosed << global("take(QLatin1Char('\\n'));");
    // With two letters the conversions to a character drop out, and translation and the wrappers
    // remain.
    QTest::newRow("two-letters-no-char")
            << cpp << global("take(\"a@b\");") << (QStringList{translate} + wraps)
            << latin1String << global("take(QLatin1String(\"ab\"));");
    // One letter, but the prefix rules out the conversion to a character.
    QTest::newRow("prefixed-string-no-char")
            << cpp << global("take(u8\"@a\");") << (QStringList{translate} + wraps) << QString()
            << QByteArray();

    // Adjacent pieces: wrapping only, over the whole run.
    QTest::newRow("pieces-wrap-whole")
            << cpp << global("take(\"@a\" \"\xc3\xa4\");") << (QStringList{translate} + wraps)
            << stringLiteral << global("take(QStringLiteral(\"a\" \"\xc3\xa4\"));");

    // Escaping as UTF-8 and back.
    QTest::newRow("escape-a-umlaut")
            << cpp << global("take(\"@\xc3\xa4" "b\");")
            << (QStringList{translate} + wraps + QStringList{escape}) << escape
            << global("take(\"\\xc3\\xa4\\x62\");");
    // Both bytes of the umlaut are escaped, and together they are valid UTF-8, so they are decoded
    // as a pair.
    QTest::newRow("unescape-a-umlaut")
            << cpp << global("take(\"@\\xc3\\xa4\");")
            << (QStringList{translate} + wraps + QStringList{unescape}) << unescape
            << global("take(\"\xc3\xa4\");");
    // Octal escapes are recognized too: 101 in base eight is 65, the letter A.
    QTest::newRow("unescape-octal")
            << cpp << global("take(\"@\\101\");")
            << (QStringList{translate} + wraps + QStringList{unescape}) << unescape
            << global("take(\"A\");");
    // The offer depends on an escape being present and not on whether it can be decoded.
    // Performing it here leaves the text as it was.
    QTest::newRow("new-line-escape-stays")
            << cpp << global("take(\"@\\x0a\");")
            << (QStringList{translate} + wraps + QStringList{unescape}) << unescape
            << global("take(\"\\x0a\");");
    // c3 starts a two-byte sequence in UTF-8 and its second byte is missing, so the escape stays.
    QTest::newRow("broken-utf8-not-unescaped")
            << cpp << global("take(\"@\\xc3\");")
            << (QStringList{translate} + wraps + QStringList{unescape}) << unescape
            << global("take(\"\\xc3\");");
    // A literal the body also stringizes would print its escapes.
    QTest::newRow("stringized-argument-not-escaped")
            << cpp << ("#define SHOWN(x) (take(x), #x)\n" + global("SHOWN(\"@\xc3\xa4\");"))
            << QStringList() << QString() << QByteArray();
    // SAME inserts its argument once and as code. Escaping keeps the literal a literal and is
    // allowed, while wrapping and translating are not offered in a macro's argument.
    QTest::newRow("argument-put-in-once-is-escaped")
            << cpp << ("#define SAME(x) (x)\n" + global("take(SAME(\"@\xc3\xa4\"));"))
            << QStringList{escape} << escape
            << ("#define SAME(x) (x)\n" + global("take(SAME(\"\\xc3\\xa4\"));"));
    // A raw string does not interpret backslashes, so an escape in it would end up as visible
    // text.
    QTest::newRow("raw-string-not-escaped")
            << cpp << global("take(R\"(@\xc3\xa4)\");") << (QStringList{translate} + wraps)
            << QString() << QByteArray();

    // Objective-C: the "@" goes when wrapping, C strings get one.
    const QString objc = "main.mm";
    // Of the three signs two are markers and the third belongs to the literal. After the
    // conversion that one is gone as well, while the blank in front of it remains. Translation is
    // not offered for an Objective-C literal.
    QTest::newRow("objc-to-char")
            << objc << global("take( @@@\"x\");") << oneChar << toChar << global("take( 'x');");
    QTest::newRow("objc-enclosed")
            << objc << global("take( @@@\"xy\");") << wraps << latin1String
            << global("take( QLatin1String(\"xy\"));");
    // The pieces are wrapped together in one call, and each of them loses its own sign.
    QTest::newRow("objc-pieces-enclosed")
            << objc << global("take( @@@\"x\" @\"y\");") << wraps << stringLiteral
            << global("take( QStringLiteral(\"x\" \"y\"));");
    // The single sign here is the cursor marker in a C string. The conversion to Objective-C comes
    // first in the list of offers.
    QTest::newRow("c-string-to-objc")
            << objc << global("take(\"x@y\");") << (QStringList{toObjC, translate} + wraps)
            << toObjC << global("take(@\"xy\");");
    // The wrapper is replaced along with its argument: the call disappears and only the
    // Objective-C literal stays. It is the one offer for a literal that is already wrapped.
    QTest::newRow("latin1-string-to-objc")
            << objc << global("take(QLatin1String(\"x@y\"));") << QStringList{toObjC} << toObjC
            << global("take(@\"xy\");");
}

// Loads the row, switches the grammar for a .mm file, compares the offers and then performs the
// named fix. The offers may be read only after the grammar switch, because they depend on the
// parse.
void tst_StringQuickFixes::offersAndResult()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, offers);
    QFETCH(QString, perform);
    QFETCH(QByteArray, expected);

    const QByteArray original = prelude + source;
    QString error;
    // The prelude is put in front of expected only when the row has one, so that a row without a
    // result hands over no text that looks like one.
    QVERIFY2(m_case.load({{fileName, original, expected.isEmpty() ? QByteArray()
                                                                  : prelude + expected}},
                         &error),
             qPrintable(error));
    if (fileName.endsWith(QLatin1String(".mm"))) {
        QVERIFY(parseAsObjectiveC(fileName));
        if (source.contains("@@@")) {
            // The markers cannot follow an "@" of the code: step into the literal.
            QTextCursor cursor = m_case.editorWidget()->textCursor();
            // Two steps to the right lead over the sign and the opening quote. From there the
            // cursor is inside the literal.
            cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
            m_case.editorWidget()->setTextCursor(cursor);
            QTRY_VERIFY_WITH_TIMEOUT(m_case.editorWidget()->isSemanticInfoValid(), 20000);
        }
    }
    // The comparison covers the whole list with its order, so an additional offer fails the row
    // just as a missing one does.
    QCOMPARE(ownOffers(), offers);
    if (perform.isEmpty())
        return;

    QVERIFY2(m_case.perform(perform, &error), qPrintable(error));
    // error is used again here and holds the difference between the texts if they do not match.
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));

    // One undo step takes back the whole rewrite.
    QTextDocument *document = m_case.editorWidget()->document();
    // A fix may leave the text unchanged, as with the line break escape that stays. Then there may
    // be no step to take back, and an undo would have nothing to do with the fix.
    if (document->isUndoAvailable()) {
        document->undo();
        QCOMPARE(document->toPlainText(), QString::fromUtf8(withoutMarkers(original)));
    }
}

// The test object, and with it the remaining projects, is destroyed at the end of the main
// function generated here, after cleanupTestCase has run.
QTEST_MAIN(tst_StringQuickFixes)
#include "tst_stringquickfixes.moc"
