/*
 * Checks what the C++ auto-completer answers for a cursor in a given text: whether it is in a
 * comment or string, what gets inserted behind a typed character, whether electric characters are
 * allowed and what closes a block. Each check takes its rows from the matching _data() function,
 * where | in the text marks the cursor. load() puts the text into the document, highlights it and
 * returns the cursor for the completer. It relies on init() having created the document and its
 * highlighter.
 */
#include <cppeditor/cppautocompleter.h>
#include <cppeditor/cpphighlighter.h>

#include <texteditor/textdocumentlayout.h>

#include <testlib/markedtext.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppAutoCompleter;
using CppEditor::Internal::CppHighlighter;

class tst_CppAutoCompleter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void isInComment_data();
    void isInComment();
    void isInString_data();
    void isInString();
    void autoComplete_data();
    void autoComplete();
    void electricCharacters_data();
    void electricCharacters();
    void paragraphSeparator_data();
    void paragraphSeparator();

private:
    // The marked text in a highlighted document, so that every block
    // carries the lexer state its successor starts from.
    QTextCursor load(const QString &markedText);

    std::unique_ptr<QTextDocument> m_doc;
    // Refers to the highlighter of the current m_doc, so it is valid only until init() replaces
    // the document for the next row.
    CppHighlighter *m_highlighter = nullptr;
    CppAutoCompleter m_completer;
};

// Qt Test calls this before each row, so no text or lexer state carries over. The completer is a
// plain member and stays the same object throughout.
void tst_CppAutoCompleter::init()
{
    m_doc = std::make_unique<QTextDocument>();
    m_doc->setDocumentLayout(new TextEditor::TextDocumentLayout(m_doc.get()));
    m_highlighter = new CppHighlighter(m_doc.get());
}

QTextCursor tst_CppAutoCompleter::load(const QString &markedText)
{
    const QTextCursor cursor = TestLib::setMarkedText(m_doc.get(), markedText);
    // Brings the block states up to date with the text just set, before a query can read them.
    m_highlighter->rehighlight();
    return cursor;
}

void tst_CppAutoCompleter::isInComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("code") << "int |x;" << false;
    QTest::newRow("end of a line comment") << "x; // a|" << true;
    QTest::newRow("inside a block comment") << "a /* b| */ c;" << true;
    // Here the end of the token ends the comment, unlike the line comment above, which still
    // covers a cursor at its end.
    QTest::newRow("behind a closed block comment") << "x; /* a */|" << false;
    QTest::newRow("behind a block comment left open") << "x; /* a |" << true;
    // No token precedes the cursor on its own line, so only the state left by the first line can
    // tell that this is a comment.
    QTest::newRow("continued comment before its first token") << "/* a\n  |  b" << true;
    QTest::newRow("blank line inside a comment") << "/* a\n  |  \n*/" << true;
    QTest::newRow("blank line in code") << "x;\n  |  " << false;
    QTest::newRow("code after a comment's end") << "/* a\nb */ x|;" << false;
    QTest::newRow("continued line comment") << "x; // a \\\n  b| c" << true;
    // The emoji takes two UTF-16 units in a QString: the cursor is at position 10, although only
    // nine characters precede it.
    QTest::newRow("code behind non-BMP text") << QString::fromUtf8("s = \"\U0001F600\"; |x;")
                                              << false;
    QTest::newRow("comment behind non-BMP text")
        << QString::fromUtf8("s = \"\U0001F600\"; /* |x */") << true;
}

void tst_CppAutoCompleter::isInComment()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(m_completer.isInComment(load(text)), expected);
}

void tst_CppAutoCompleter::isInString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("before the opening quote") << "f(|\"abc\");" << false;
    QTest::newRow("after the opening quote") << "f(\"|abc\");" << true;
    QTest::newRow("between the quotes") << "f(\"a|bc\");" << true;
    QTest::newRow("after the closing quote") << "f(\"abc\"|);" << false;
    QTest::newRow("character literal") << "c = 'a|';" << false;
    QTest::newRow("raw string") << "s = R\"(a|b)\";" << true;
    // At the end of a line the closing quote decides: this cursor is outside, while the unclosed
    // string in the next row still contains it.
    QTest::newRow("string at the end of its line") << "s = \"abc\"|" << false;
    QTest::newRow("continued string at the end of its line") << "s = \"a\\\nbc|" << true;
    QTest::newRow("raw string on its second line") << "s = R\"(a\nb|c)\";" << true;
    // In UTF-16 units the literal covers 2 to 7 and the cursor is at 7, before the closing quote.
    // Counted in characters, the literal would end at 6 and the cursor would seem to be behind it.
    QTest::newRow("non-BMP text before the cursor")
        << QString::fromUtf8("f(\"\U0001F600\U0001F600|\");") << true;
    QTest::newRow("after a string behind non-BMP text")
        << QString::fromUtf8("f(\"\U0001F600\", |x);") << false;
}

void tst_CppAutoCompleter::isInString()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);

    QCOMPARE(m_completer.isInString(load(text)), expected);
}

// Through the generic completer, which asks the C++ answers.
void tst_CppAutoCompleter::autoComplete_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("( before a letter") << "f|x" << "(" << "";
    QTest::newRow("( before a space") << "f| x" << "(" << ")";
    QTest::newRow("( before ;") << "f|;" << "(" << ")";
    QTest::newRow("( at the end of the line") << "f|" << "(" << ")";
    QTest::newRow("[ before )") << "f(a|)" << "[" << "]";
    // The cursor again stands before a space, as in the second row, so only the comment suppresses
    // the closing parenthesis.
    QTest::newRow("( in a line comment") << "// f| x" << "(" << "";
    QTest::newRow("quote in a line comment") << "// f| x" << "\"" << "";
    QTest::newRow("quote in a block comment") << "/* | */" << "\"" << "";
    QTest::newRow("quote before a space") << "f(|)" << "\"" << "\"";
    QTest::newRow("quote after a complete string") << "f(\"a\"|)" << "\"" << "\"";
}

void tst_CppAutoCompleter::autoComplete()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(QString, inserted);

    QTextCursor cursor = load(text);
    QCOMPARE(m_completer.autoComplete(cursor, typed), inserted);
}

void tst_CppAutoCompleter::electricCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("code") << "if (x)| " << true;
    // The literal covers positions 4 to 8. A cursor at 9 still touches it and is refused, though
    // isInString() is false there; at 10, in the next row, it is free.
    QTest::newRow("just behind a closing quote") << "x = \"abc\"| + y;" << false;
    QTest::newRow("one character further") << "x = \"abc\" |+ y;" << true;
    QTest::newRow("behind a closing quote at the end") << "x = \"abc\"|" << false;
    QTest::newRow("inside a string") << "x = \"a|bc\";" << false;
    QTest::newRow("just behind a character literal") << "c = 'a'|;" << false;
    QTest::newRow("line comment") << "x; // |" << false;
    QTest::newRow("after the last token") << "x;|" << true;
}

void tst_CppAutoCompleter::electricCharacters()
{
    QFETCH(QString, text);
    QFETCH(bool, allowed);

    QCOMPARE(m_completer.contextAllowsElectricChars(load(text)), allowed);
}

void tst_CppAutoCompleter::paragraphSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("closing");

    QTest::newRow("struct") << "struct {|" << "};";
    QTest::newRow("named enum") << "enum E {|" << "};\n";
    // With a brace starting the next line the result has no trailing newline, unlike the named
    // enum above.
    QTest::newRow("named class before a brace") << "class A {|\n}" << "};";
    QTest::newRow("namespace") << "namespace N {|" << "}";
    QTest::newRow("if") << "if (x) {|" << "}";
    QTest::newRow("text after the brace") << "if (x) {| y;" << "";
}

void tst_CppAutoCompleter::paragraphSeparator()
{
    QFETCH(QString, text);
    QFETCH(QString, closing);

    QCOMPARE(m_completer.textAfterParagraphSeparator(load(text)), closing);
}

QTEST_MAIN(tst_CppAutoCompleter)

#include "tst_cppautocompleter.moc"
