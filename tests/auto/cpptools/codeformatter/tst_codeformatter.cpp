/*
 * Feeds short texts through CodeFormatter and checks the resulting stack of states, the saved
 * indents and how many lines were recomputed. StackFormatter supplies the hooks the machine calls,
 * keeps the records with the text blocks, and notes pushes, lexed lines and the arguments of the
 * last adjustment. The stack checks go through endStates, which refreshes the lines above a block,
 * then the block, and reads its record back. Other tests edit, undo, drop or damage what is
 * stored, to see that stale records are redone and bad ones do not stall the machine.
 */
#include <cpptools/cppcodeformatter.h>
#include <texteditor/textdocumentlayout.h>

#include <testlib/messagelog.h>

#include <QMetaEnum>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace CppTools;

namespace {

// The machine alone: every push indents by a fixed step, lines are not
// adjusted, and the records live where the editor keeps them.
class StackFormatter : public CodeFormatter
{
public:
    // Added to the indent depth on each push. With the default 0 the depth stays flat and only the
    // states matter.
    int step = 0;
    // Goes up once per stored lexer state, so after a reset to 0 it tells how many lines a refresh
    // really worked through.
    int linesLexed = 0;
    // The states in the order they were pushed, including those popped again before the line ends,
    // which no stored stack shows.
    QVector<int> pushed;

    void computeEntryIndent(int newState, int *indentDepth, int *, int *, int *) override
    {
        pushed.append(newState);
        *indentDepth += step;
    }
    void adjustLineIndent(const CPlusPlus::Tokens &tokens, int lexerState, int *, int *) const override
    {
        adjustedTokens = tokens.size();
        adjustedLexerState = lexerState;
    }
    // Mutable because the adjustment hook is const. The value -1 means that the hook has not run
    // yet.
    mutable int adjustedTokens = -1;
    mutable int adjustedLexerState = -1;
    void storeBlockData(const QTextBlock &block, const BlockStates &data) override
    {
        Internal::CppCodeFormatterData::store(block, data);
    }
    bool fetchBlockData(const QTextBlock &block, BlockStates *data) const override
    {
        return Internal::CppCodeFormatterData::fetch(block, data);
    }
    void storeLexerState(const QTextBlock &block, int state) override
    {
        ++linesLexed;
        TextEditor::TextDocumentLayout::setLexerState(block, state);
    }
    int fetchLexerState(const QTextBlock &block) const override
    {
        return TextEditor::TextDocumentLayout::lexerState(block);
    }
};

// Turns a stack into one line of enum key names, bottom entry first, so that a failed comparison
// prints something readable.
QString stateNames(const QVector<CodeFormatter::StackEntry> &stack)
{
    const QMetaEnum names = QMetaEnum::fromType<CodeFormatter::StateType>();
    QStringList result;
    for (const CodeFormatter::StackEntry &entry : stack)
        result << QString::fromLatin1(names.valueToKey(entry.type));
    return result.join(' ');
}

QString savedIndents(const QVector<CodeFormatter::StackEntry> &stack)
{
    QStringList result;
    for (const CodeFormatter::StackEntry &entry : stack)
        result << QString::number(entry.savedIndent);
    return result.join(' ');
}

// The result of the fetch is ignored on purpose: a block without a record leaves the default
// BlockStates, whose revision of -1 the tests look for.
CodeFormatter::BlockStates record(const StackFormatter &formatter, const QTextBlock &block)
{
    CodeFormatter::BlockStates states;
    formatter.fetchBlockData(block, &states);
    return states;
}

// The stack at the end of the line, after the lines up to it were brought up to date.
CodeFormatter::BlockStates endStates(StackFormatter &formatter, QTextDocument &document, int line)
{
    const QTextBlock block = document.findBlockByNumber(line);
    // This call stops short of the block itself, which is why refreshBlockState has to follow
    // before the record is read.
    formatter.refreshStatesUpTo(block);
    formatter.refreshBlockState(block);
    return record(formatter, block);
}

} // namespace

class tst_CodeFormatter : public QObject
{
    Q_OBJECT

private slots:
    void stackAtEndOfLine_data();
    void stackAtEndOfLine();
    void chainedRecordsRecomputeNothing();
    void changesAboveReachBelow_data();
    void changesAboveReachBelow();
    void deepIndentSaturates();
    void deepNestingStaysLinear_data();
    void deepNestingStaysLinear();
    void depthsForLine();
    void pushedOnLine_data();
    void pushedOnLine();
    void damagedRecord_data();
    void damagedRecord();
};

void tst_CodeFormatter::stackAtEndOfLine_data()
{
    // Line numbers in the rows count from 0, and the stack is the one expected at the end of that
    // line.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("stack");

    QTest::newRow("first-line ifdef")
        << "#ifdef A\nint x;\n" << 0
        << "topmost_intro cpp_macro_start cpp_macro_conditional topmost_intro";
    QTest::newRow("top level after first-line ifdef")
        << "#ifdef A\nint x;\n" << 1
        << "topmost_intro cpp_macro_start cpp_macro_conditional topmost_intro";
    const QString ifElse = "#if A\nint f() {\n#else\nint f(int x) {\n#endif\n}\n";
    QTest::newRow("if branch") << ifElse << 1
        << "topmost_intro cpp_macro_start cpp_macro_conditional topmost_intro "
           "declaration_start defun_open";
    QTest::newRow("else restarts from before if") << ifElse << 2
        << "topmost_intro cpp_macro_start cpp_macro_conditional topmost_intro";
    QTest::newRow("endif keeps the last branch") << ifElse << 4
        << "topmost_intro declaration_start defun_open";
    QTest::newRow("brace after endif closes the body") << ifElse << 5 << "topmost_intro";
    // Stray #endif and #else have no marker to return to and must leave the bottom entry in place.
    QTest::newRow("endif without if") << "#endif\n#else\nint a;\n" << 1 << "topmost_intro";
    QTest::newRow("lone hash stays open") << "#\ndefine X\nint a;\n" << 0
        << "topmost_intro cpp_macro_start";
    // The brace belongs to the directive, so it must not open a block: the stack is back at its
    // bottom entry when the line ends.
    QTest::newRow("line after lone hash is a directive") << "#\ndefine X {\nint a;\n" << 1
        << "topmost_intro";
    QTest::newRow("if else on one line closes all")
        << "void f() {\nif (a) x; else y;\n}\n" << 1 << "topmost_intro declaration_start defun_open";
    // Without an else on the same line the if cannot be closed yet, because the next line may
    // still begin with one; maybe_else stays on top until then.
    QTest::newRow("if without else waits for it")
        << "void f() {\nif (a) x;\n}\n" << 1
        << "topmost_intro declaration_start defun_open if_statement maybe_else";
    QTest::newRow("Q_OBJECT without semicolon")
        << "class C {\nQ_OBJECT\n" << 1 << "topmost_intro class_start class_open";
    QTest::newRow("QDOC_ prefix is a macro")
        << "class C {\nQDOC_PROPERTY(int x)\n" << 1 << "topmost_intro class_start class_open";
    // The state differs between the line that opens the comment and those inside it, and it is
    // gone at the end of the line that closes it.
    const QString comment = "/* a\n b\n c */\n";
    QTest::newRow("comment opens") << comment << 0 << "topmost_intro multiline_comment_start";
    QTest::newRow("comment continues") << comment << 1 << "topmost_intro multiline_comment_cont";
    QTest::newRow("comment ends") << comment << 2 << "topmost_intro";
    const QString define = "#define A \\\n  1 \\\n  2\nint a;\n";
    QTest::newRow("define continued") << define << 0 << "topmost_intro cpp_macro_cont";
    QTest::newRow("define still continued") << define << 1 << "topmost_intro cpp_macro_cont";
    QTest::newRow("define ends") << define << 2 << "topmost_intro";
    // A closing brace with nothing open must not pop topmost_intro, however often it comes.
    QTest::newRow("unbalanced braces at top level") << "}\n}\n" << 1 << "topmost_intro";

    const QString body = "void f() {\n";
    const QString inBody = "topmost_intro declaration_start defun_open";
    QTest::newRow("stream operator") << body + "out << a\n" << 1
        << inBody + " declaration_start expression stream_op";
    // The same operator as in the row above, but inside parentheses it pushes no stream_op:
    // arglist_open stays on top.
    QTest::newRow("shift inside an argument list") << body + "foo(a << b,\n" << 1
        << inBody + " declaration_start expression arglist_open";
    const QString forLoop = body + "for (int i = 0; i < n; ++i)\nx;\n";
    // The semicolons within the parentheses do not end the statement; substatement on top means
    // that the body is still awaited.
    QTest::newRow("for header") << forLoop << 1 << inBody + " for_statement substatement";
    QTest::newRow("for body ends the loop") << forLoop << 2 << inBody;
    const QString switchCase = body + "switch (a) {\ncase 1:\nbreak;\n}\n";
    QTest::newRow("case") << switchCase << 2
        << inBody + " switch_statement substatement_open case_cont";
    // One brace has to pop three entries here: case_cont, substatement_open and switch_statement.
    QTest::newRow("brace ends case and switch") << switchCase << 4 << inBody;
    const QString elseLine = body + "if (a)\nx;\nelse\ny;\n";
    QTest::newRow("else on its own line") << elseLine << 3
        << inBody + " if_statement else_clause substatement";
    QTest::newRow("else statement ends the if") << elseLine << 4 << inBody;
    QTest::newRow("do while") << body + "do x; while (a);\n" << 1 << inBody;
    QTest::newRow("return continued") << body + "return a +\n" << 1
        << inBody + " return_statement expression";
    const QString lambda = "auto l = [&](int x) {\n};\n";
    QTest::newRow("lambda body") << lambda << 0
        << "topmost_intro declaration_start assign_open_or_initializer assign_open "
           "substatement_open";
    QTest::newRow("lambda closed") << lambda << 1 << "topmost_intro";
    const QString init = "A::A()\n    : a(1), b(2)\n{\n";
    QTest::newRow("member initializers") << init << 1
        << "topmost_intro declaration_start member_init_open";
    // The brace after the initializers replaces member_init_open with defun_open, which gives the
    // same stack as an ordinary function body.
    QTest::newRow("constructor body") << init << 2 << inBody;
    // The two closing brackets must end both the inner and the outer argument list, or a template
    // state would be left over.
    QTest::newRow("nested template closed by >>")
        << "template <typename T = A<B>>\n" << 0 << "topmost_intro";
    QTest::newRow("extern C block") << "extern \"C\" {\n" << 0
        << "topmost_intro extern_start extern_open";
    QTest::newRow("access specifier") << "class C {\npublic:\n" << 1
        << "topmost_intro class_start class_open";
    QTest::newRow("namespace closed") << "namespace N {\nint a;\n}\n" << 2 << "topmost_intro";
    QTest::newRow("enum open") << "enum E {\n" << 0 << "topmost_intro enum_start enum_open";
}

void tst_CodeFormatter::stackAtEndOfLine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, stack);

    QTextDocument document(text);
    StackFormatter formatter;
    // Set up before the run so that soft assertions raised while the states are computed are
    // caught; ordinary text must raise none.
    TestLib::MessageLog log;
    const CodeFormatter::BlockStates states = endStates(formatter, document, line);
    QCOMPARE(stateNames(states.endStack), stack);
    // A record counts as current when it carries the block's own revision.
    QCOMPARE(states.revision, document.findBlockByNumber(line).revision());
    QCOMPARE(log.softAssertions(), QStringList());
}

void tst_CodeFormatter::chainedRecordsRecomputeNothing()
{
    QTextDocument document("int a;\nvoid f() {\nif (a)\nx = 1;\n}\n");
    const QTextBlock last = document.lastBlock();
    StackFormatter formatter;
    formatter.refreshStatesUpTo(last);
    // The text has five lines plus the empty block after the last newline. The refresh covers the
    // five and leaves that block without a record.
    QCOMPARE(formatter.linesLexed, 5);
    QCOMPARE(record(formatter, last).revision, -1);

    formatter.linesLexed = 0;
    formatter.refreshStatesUpTo(last);
    QCOMPARE(formatter.linesLexed, 0);

    // An edit makes its own line stale; lines above keep their records.
    QTextCursor cursor(document.findBlockByNumber(2));
    cursor.insertText(" ");
    formatter.refreshStatesUpTo(document.findBlockByNumber(3));
    QCOMPARE(formatter.linesLexed, 1);
    QCOMPARE(stateNames(record(formatter, document.findBlockByNumber(2)).endStack),
             QString("topmost_intro declaration_start defun_open if_statement substatement"));
    QCOMPARE(record(formatter, document.findBlockByNumber(3)).revision, -1);

    // A style change drops every record; the next refresh starts over.
    formatter.clearBlockStates(nullptr);
    formatter.clearBlockStates(&document);
    QCOMPARE(record(formatter, document.firstBlock()).revision, -1);
    formatter.linesLexed = 0;
    formatter.refreshStatesUpTo(last);
    QCOMPARE(formatter.linesLexed, 5);
}

void tst_CodeFormatter::changesAboveReachBelow_data()
{
    QTest::addColumn<bool>("editorLayout");
    // Only a laid-out document tells where it changed.
    QTest::newRow("editor's layout") << true;
    QTest::newRow("no layout") << false;
}

// Records far below an edit were verified before it; the edit, its undo and a
// record dropped behind the formatter's back must all be seen there.
void tst_CodeFormatter::changesAboveReachBelow()
{
    QFETCH(bool, editorLayout);
    QTextDocument document("int a;\nint b;\nint c;\nint d;\n");
    // The document takes ownership of the layout, so nothing has to delete it here.
    if (editorLayout)
        document.setDocumentLayout(new TextEditor::TextDocumentLayout(&document));
    StackFormatter formatter;
    formatter.refreshStatesUpTo(document.lastBlock());
    // The last block is the empty one after the final newline, so the block before it is the
    // lowest line with text. Its stack shows whether a change above got through.
    const auto beforeLast = [&] {
        formatter.refreshStatesUpTo(document.lastBlock());
        return stateNames(record(formatter, document.lastBlock().previous()).endStack);
    };
    QCOMPARE(beforeLast(), QString("topmost_intro"));

    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.insertText("void f() {\n");
    QCOMPARE(beforeLast(), QString("topmost_intro declaration_start defun_open"));

    document.undo();
    QCOMPARE(beforeLast(), QString("topmost_intro"));

    cursor = QTextCursor(document.findBlockByNumber(2));
    // This insertion adds no line, unlike the first edit, so the number of blocks gives no hint
    // that something changed.
    cursor.insertText("struct S {");
    QCOMPARE(beforeLast(), QString("topmost_intro class_start class_open"));
    formatter.linesLexed = 0;
    // Removes the stored record without an edit, so no text changes. The refresh must still notice
    // the gap and lex again.
    document.lastBlock().previous().setUserData(nullptr);
    QCOMPARE(beforeLast(), QString("topmost_intro class_start class_open"));
    QVERIFY(formatter.linesLexed > 0);
}

void tst_CodeFormatter::deepIndentSaturates()
{
    QTextDocument document("int f() {\n");
    StackFormatter formatter;
    // Each entry saves the depth from before its own push. The declaration saves 0 and raises the
    // depth to 70000, which defun_open then has to save in a field that ends at 65535.
    formatter.step = 70000;
    const CodeFormatter::BlockStates states = endStates(formatter, document, 0);
    QCOMPARE(stateNames(states.endStack), QString("topmost_intro declaration_start defun_open"));
    // Wrapping would leave 4464, far less than the line really has.
    QCOMPARE(savedIndents(states.endStack), QString("0 0 65535"));
}

void tst_CodeFormatter::deepNestingStaysLinear_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("braces") << "{\n";
    QTest::newRow("arguments") << "g(a,\n";
    QTest::newRow("conditionals") << "#if A\n";
}

// Every block keeps the stack at its end: for text nested on every line the
// records must grow with the text, not with its square.
void tst_CodeFormatter::deepNestingStaysLinear()
{
    QFETCH(QString, line);

    // Sums the stack sizes of all records for a text with the given number of nested lines,
    // including the empty last block, which is refreshed separately.
    const auto storedEntries = [&line](int lines) {
        QTextDocument document("void f() {\n" + line.repeated(lines) + "x;\n");
        StackFormatter formatter;
        formatter.refreshStatesUpTo(document.lastBlock());
        formatter.refreshBlockState(document.lastBlock());
        qint64 entries = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            entries += record(formatter, block).endStack.size();
        return entries;
    };
    const qint64 once = storedEntries(4000);
    const qint64 twice = storedEntries(8000);
    // Doubling the text doubles a linear total but makes a quadratic one about four times as
    // large. The factor 3 lies between the two and leaves room for small fixed costs.
    QVERIFY2(twice < 3 * once, qPrintable(QString("%1 then %2").arg(once).arg(twice)));
}

void tst_CodeFormatter::depthsForLine()
{
    QTextDocument document("int f() {\n/* open\n");
    StackFormatter formatter;
    // The first line pushes two states, a declaration and a body, so the depth after it is 2 * 4 =
    // 8.
    formatter.step = 4;
    const QTextBlock body = document.findBlockByNumber(1);
    formatter.refreshStatesUpTo(body.next());

    // Starting from -1 shows that both outputs are really written; a padding of 0 would otherwise
    // prove nothing.
    int indent = -1;
    int padding = -1;
    formatter.indentationAfter(document.firstBlock(), &indent, &padding);
    QCOMPARE(indent, 8);
    QCOMPARE(padding, 0);
    // The line to come has no text yet, so the adjustment gets an empty token list and a lexer
    // state of 0.
    QCOMPARE(formatter.adjustedTokens, 0);
    QCOMPARE(formatter.adjustedLexerState, 0);

    // The line's own tokens and lexer state reach the adjustment.
    formatter.indentationFor(body, &indent, &padding);
    // The comment opened on this line pushes a state as well, but that counts only for the lines
    // below; the line itself stays at 8.
    QCOMPARE(indent, 8);
    QCOMPARE(formatter.adjustedTokens, 1);
    // Only the low seven bits are compared, so whatever the state holds above them does not matter
    // here.
    QCOMPARE(formatter.adjustedLexerState & 0x7f, int(CPlusPlus::T_COMMENT));

    formatter.indentationAfter(body, &indent, &padding);
    // Now the comment's push counts too: 8 + 4 = 12.
    QCOMPARE(indent, 12);
    QCOMPARE(formatter.adjustedLexerState & 0x7f, int(CPlusPlus::T_COMMENT));
}

void tst_CodeFormatter::pushedOnLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("pushed");

    // A label is pushed only when the name and colon come first on the line. The next row has the
    // same pair after a statement, and no push is expected.
    QTest::newRow("label") << "foo:" << int(CodeFormatter::label) << true;
    QTest::newRow("label pair after another token") << "x; foo:" << int(CodeFormatter::label)
                                                    << false;
    QTest::newRow("QT_ prefix") << "QT_BEGIN_NAMESPACE" << int(CodeFormatter::qt_like_macro)
                                << true;
    QTest::newRow("Q_EMIT is no declaration macro") << "Q_EMIT changed();"
                                                    << int(CodeFormatter::qt_like_macro) << false;
    QTest::newRow("C++11 words stay identifiers") << "nullptr;"
                                                  << int(CodeFormatter::declaration_start) << true;
}

// Whether the last line, in a function body, pushed the state.
void tst_CodeFormatter::pushedOnLine()
{
    QFETCH(QString, line);
    QFETCH(int, state);
    QFETCH(bool, pushed);

    QTextDocument document("void f() {\n" + line + "\n");
    StackFormatter formatter;
    endStates(formatter, document, 0);
    // The first line pushes declaration_start itself, which would satisfy the nullptr row by
    // mistake. Its record is current by now, so the second call adds only the pushes of the line
    // under test.
    formatter.pushed.clear();
    endStates(formatter, document, 1);
    QCOMPARE(formatter.pushed.contains(state), pushed);
}

void tst_CodeFormatter::damagedRecord_data()
{
    QTest::addColumn<QVector<int>>("previousStack");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stack");
    // Holds one text per failed condition, in order, so a row with two refused pops lists the same
    // text twice.
    QTest::addColumn<QStringList>("softAssertions");
    QTest::addColumn<QString>("warning");

    // The closing braces ask for a pop the guard refuses; the machine must
    // go on to the next token instead of dispatching the same one forever.
    QTest::newRow("stack without its bottom")
        << QVector<int>{CodeFormatter::class_open} << "} }" << "class_open"
        << QStringList({"m_currentState.size() > 1", "m_currentState.size() > 1"}) << QString();
    // The token is passed over with a warning: no soft assertion is raised and the stack stays as
    // it was.
    QTest::newRow("marker on top")
        << QVector<int>{CodeFormatter::topmost_intro, CodeFormatter::cpp_macro_conditional}
        << "x" << "topmost_intro cpp_macro_conditional" << QStringList() << "Unhandled state 7";
    // Here the machine recovers: it reports the state and still gets back to the bottom entry by
    // the end of the line.
    QTest::newRow("else clause on top")
        << QVector<int>{CodeFormatter::topmost_intro, CodeFormatter::else_clause}
        << "x;" << "topmost_intro" << QStringList("false") << "Current state:";
}

void tst_CodeFormatter::damagedRecord()
{
    QFETCH(QVector<int>, previousStack);
    QFETCH(QString, line);
    QFETCH(QString, stack);
    QFETCH(QStringList, softAssertions);
    QFETCH(QString, warning);

    QTextDocument document("int a;\n" + line + "\n");
    StackFormatter formatter;
    const QTextBlock first = document.firstBlock();
    CodeFormatter::BlockStates damaged;
    // With the block's own revision the damaged record looks current, as one stored by the
    // formatter would.
    damaged.revision = first.revision();
    damaged.beginStack = CodeFormatter::initialStack();
    for (int type : previousStack)
        damaged.endStack.append(CodeFormatter::StackEntry(0, 0, quint8(type)));
    formatter.storeBlockData(first, damaged);

    TestLib::MessageLog log;
    // The second line is recomputed directly from the first line's stored end stack, so the damage
    // is sure to reach the machine.
    formatter.recalculateStateAfter(first.next());
    QCOMPARE(stateNames(record(formatter, first.next()).endStack), stack);
    QCOMPARE(log.softAssertions(), softAssertions);
    // Rows with an empty warning are not checked for warnings at all; on failure the whole log is
    // printed.
    if (!warning.isEmpty())
        QVERIFY2(log.warnings().contains(warning), qPrintable(log.warnings().join('\n')));
}

QTEST_MAIN(tst_CodeFormatter)
#include "tst_codeformatter.moc"
