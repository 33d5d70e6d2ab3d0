/*
 * Checks the helpers that relate a place in an editor to the program being debugged: the location
 * behind a line of disassembly, the expression at a cursor with its enclosing function, and the
 * locals not yet initialized at a line. The inputs are documents and C++ snippets held in memory,
 * where "@" marks positions that are taken out of the text before use. Function names come from
 * the global code-model snapshot, so a test that needs them installs its own snapshot first.
 * Output variables are often preset to "stale" to prove that a failed lookup clears them.
 */
#include <debugger/disassemblerlines.h>
#include <debugger/sourceutils.h>

#include <testlib/cppsnippet.h>
#include <testlib/editorfixture.h>
#include <testlib/globalsnapshot.h>

#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QTextCursor>
#include <QtTest>

using namespace Debugger::Internal;

class tst_SourceUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void disassemblerContext_data();
    void disassemblerContext();
    void expressionAndFunction();
    void expressionAtPosition_data();
    void expressionAtPosition();
    void uninitializedVariables_data();
    void uninitializedVariables();

private:
    TestLib::SettingsEnvironment m_environment;
};

void tst_SourceUtils::initTestCase()
{
    // The variable is in place before setUp() runs, so whatever starts there can already read it.
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_environment.setUp());
}

void tst_SourceUtils::disassemblerContext_data()
{
    QTest::addColumn<QString>("sourceFile");
    QTest::addColumn<QString>("line");
    // The location type travels as an int, which needs no metatype registration for the enum.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<quint64>("address");
    // The lines as the disassembler agent renders them.
    QTest::newRow("address") << "/src/a.cpp" << "0x401a2f  <+0x000f>        89 c3 mov %eax,%ebx"
                             << int(LocationByAddress) << "" << 2 << quint64(0x401a2f);
    // The number in front is the source line, here 27; the bracketed number after it has no effect
    // on the result.
    QTest::newRow("source-line") << "/src/a.cpp" << "        27 [3]"
                                 << int(LocationByFile) << "/src/a.cpp" << 27 << quint64(0);
    QTest::newRow("source-line-with-text") << "/src/a.cpp" << "        27 [3]\t    int x = 1;"
                                 << int(LocationByFile) << "/src/a.cpp" << 27 << quint64(0);
    QTest::newRow("bare-number") << "/src/a.cpp" << "        31"
                                 << int(LocationByFile) << "/src/a.cpp" << 31 << quint64(0);
    // The number is readable, but without a source file it points nowhere, so the location is
    // unknown.
    QTest::newRow("no-source-file") << "" << "        27 [3]" << int(UnknownLocation) << "" << 0
                                    << quint64(0);
    // The line number has to come first on the line; a later 27 does not count.
    QTest::newRow("starts-with-bracket") << "/src/a.cpp" << "[3] 27"
                                         << int(UnknownLocation) << "" << 0 << quint64(0);
    // Source lines count from 1, so 0 is no location even with a file set.
    QTest::newRow("line-zero") << "/src/a.cpp" << "        0 [1]" << int(UnknownLocation) << ""
                               << 0 << quint64(0);
    QTest::newRow("comment") << "/src/a.cpp" << "        Function: main"
                             << int(UnknownLocation) << "" << 0 << quint64(0);
    QTest::newRow("label") << "/src/a.cpp" << "main:" << int(UnknownLocation) << "" << 0
                           << quint64(0);
}

void tst_SourceUtils::disassemblerContext()
{
    QFETCH(QString, sourceFile);
    QFETCH(QString, line);
    QFETCH(int, type);
    QFETCH(QString, fileName);
    QFETCH(int, lineNumber);
    QFETCH(quint64, address);
    TextEditor::TextDocument document;
    document.setProperty("DisassemblerView", true);
    // The row without a source file leaves the property unset instead of setting it to an empty
    // text.
    if (!sourceFile.isEmpty())
        document.setProperty("DisassemblerSourceFile", sourceFile);
    // The tested text is the second line of the document, hence the 2 passed below. For an address
    // that same 2 comes back as the line number, since there is no source line to report.
    document.setPlainText("f():\n" + line + "\n");
    const ContextData data = getLocationContext(&document, 2);
    QCOMPARE(int(data.type), type);
    QCOMPARE(data.fileName, fileName);
    QCOMPARE(data.lineNumber, lineNumber);
    QCOMPARE(data.address, address);
}

void tst_SourceUtils::expressionAndFunction()
{
    const QByteArray text = "namespace N {\nint g(int a)\n{\n    return a + @other;\n}\n}\n";
    const TestLib::CppSnippet snippet(text, {}, "/src/f.cpp");
    TestLib::setGlobalSnapshot(snippet.snapshot());
    TextEditor::TextEditorWidget widget;
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    widget.setTextDocument(document);
    // The path must equal the one given to the snippet, as the document is matched with its entry
    // in the snapshot through it.
    document->setFilePath(Utils::FileName::fromString("/src/f.cpp"));
    document->setPlainText(QString::fromLatin1(snippet.source()));
    const int position = snippet.position().offset;

    // Inside a word the scan starts at the word's end.
    int line = 0;
    int column = 0;
    QString function = "stale";
    int from = 0;
    int to = 0;
    QCOMPARE(expressionAtCursor(&widget, position + 2, &line, &column, &function, &from, &to),
             QString("other"));
    QCOMPARE(line, 4);
    QCOMPARE(column, 20);
    QCOMPARE(function, QString("N::g"));
    QCOMPARE(from, 2);
    QCOMPARE(to, 5);

    // On a blank the cursor stays, so the expression is what ends there.
    QCOMPARE(expressionAtCursor(&widget, position - 3, &line, &column, &function), QString("a"));
    QCOMPARE(column, 12);
    QCOMPARE(function, QString("N::g"));
    // Nothing ends on a line's leading blanks.
    function = "stale";
    // Column 15 - 14 = 1 lies within the indentation. The expression is empty, and the function is
    // cleared too although the line belongs to N::g.
    QCOMPARE(expressionAtCursor(&widget, position - 14, &line, &column, &function), QString());
    QCOMPARE(column, 1);
    QVERIFY(function.isEmpty());

    // A selection wins over the position.
    QTextCursor cursor = widget.textCursor();
    cursor.setPosition(position - 4);
    cursor.setPosition(position + 5, QTextCursor::KeepAnchor);
    widget.setTextCursor(cursor);
    // The selection runs from column 11 to column 20, so the position 0 that is passed in plays no
    // part. The line is taken from the selection as well: 4, not 1.
    QCOMPARE(expressionAtCursor(&widget, 0, &line, &column, &function), QString("a + other"));
    QCOMPARE(line, 4);
    QCOMPARE(function, QString("N::g"));

    // Without a code-model document the expression comes, the function does not.
    TestLib::setGlobalSnapshot(CPlusPlus::Snapshot());
    function = "stale";
    QCOMPARE(expressionAtCursor(&widget, 0, &line, &column, &function), QString("a + other"));
    QVERIFY(function.isEmpty());
}

void tst_SourceUtils::expressionAtPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // "|" marks the position.
    QTest::newRow("underscores") << "x = my_lo|ng_name2 + 1;" << "my_long_name2";
    QTest::newRow("non-latin") << "int z = gr|\u00fc\u00dfe;" << "gr\u00fc\u00dfe";
    // The chain is followed to the left through "->" but ends with the word under the position, so
    // ".size()" is not part of it.
    QTest::newRow("member-chain") << "p->m_d|ata.size();" << "p->m_data";
    // At the first letter of a word the word itself is taken, not what ends before it.
    QTest::newRow("at-word-start") << "a + |bc;" << "bc";
    QTest::newRow("on-operator") << "foo|->bar;" << "foo";
    // The position is one past the last character, so the scan must stop at the end of the text.
    QTest::newRow("end-of-text") << "value|" << "value";
    // Letters outside the first plane take two UTF-16 units each.
    QTest::newRow("astral-letters") << QString::fromUtf8("f(a|\xF0\x9D\x90\x9B\xF0\xA0\x80\x8B);")
                                    << QString::fromUtf8("a\xF0\x9D\x90\x9B\xF0\xA0\x80\x8B");
}

void tst_SourceUtils::expressionAtPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Nothing before the marker is removed, so its index is still the right position afterwards.
    // QString and text cursors both count UTF-16 units, which keeps the two in step.
    const int position = text.indexOf('|');
    text.remove(position, 1);
    TextEditor::TextEditorWidget widget;
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    widget.setTextDocument(document);
    document->setPlainText(text);
    int line = 0;
    int column = 0;
    QCOMPARE(expressionAtCursor(&widget, position, &line, &column), expected);
    QCOMPARE(line, 1);
}

void tst_SourceUtils::uninitializedVariables_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("marker");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("names");
    const QString file = "/src/u.cpp";
    QTest::newRow("before-all") << "foo" << file << 0 << true << QStringList{"x", "y"};
    QTest::newRow("after-y") << "foo" << file << 1 << true << QStringList{"x"};
    QTest::newRow("inner-hides-outer") << "ns::foo" << file << 2 << true
                                       << QStringList{"x", "x <shadowed 1>"};
    // The module prefix in front of "!" is dropped before the name is compared.
    QTest::newRow("cdb-form") << "app!foo" << file << 1 << true << QStringList{"x"};
    // The name merely ends in "foo". A match has to begin at a name boundary, as it does for a
    // plain "foo" against ns::foo.
    QTest::newRow("only-suffix") << "barfoo" << file << 0 << false << QStringList();
    QTest::newRow("other-function") << "bar" << file << 0 << false << QStringList();
    QTest::newRow("no-function") << "" << file << 0 << false << QStringList();
    QTest::newRow("unknown-file") << "foo" << "/src/other.cpp" << 0 << false << QStringList();
    QTest::newRow("no-file") << "foo" << "" << 0 << false << QStringList();
}

void tst_SourceUtils::uninitializedVariables()
{
    QFETCH(QString, function);
    QFETCH(QString, file);
    QFETCH(int, marker);
    QFETCH(bool, result);
    QFETCH(QStringList, names);
    // Markers: 0 before any local, 1 after y, 2 inside the inner block
    // before its x, which hides the outer x declared after the block.
    const TestLib::CppSnippet snippet("namespace ns {\n"
                                      "int foo(int arg)\n"
                                      "{\n"
                                      "    @arg = 1;\n"
                                      "    int y = arg;\n"
                                      "    @y = 2;\n"
                                      "    {\n"
                                      "        int w = y;\n"
                                      "        @w = 3;\n"
                                      "        int x = w;\n"
                                      "    }\n"
                                      "    int x = y;\n"
                                      "    return x;\n"
                                      "}\n"
                                      "}\n", {}, "/src/u.cpp");
    // Preset so that the rows expecting false also prove that the list is emptied.
    QStringList collected{"stale"};
    QCOMPARE(collectUninitializedVariables(snippet.snapshot(), function, file,
                                           snippet.line(marker), &collected), result);
    QCOMPARE(collected, names);
}

QTEST_MAIN(tst_SourceUtils)

#include "tst_sourceutils.moc"
