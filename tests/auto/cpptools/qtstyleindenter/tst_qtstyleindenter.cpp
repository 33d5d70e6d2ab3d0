/*
 * Checks the indenter against golden files for whole samples and against expected columns or text
 * for short snippets. Documents are built inside the tests, but m_preferences and m_indenter are
 * shared, and init() resets them before each test function and data row. Code style options reach
 * m_indenter through m_preferences, so they must be set before indenting, while tab settings are
 * passed with each indenting call. Further tests cover typed characters, the extent and undo of a
 * selection, raw strings and a change of preferences.
 */
#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppqtstyleindenter.h>

#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/tabsettings.h>

#include <testlib/goldenfile.h>

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace CppTools;
using namespace TextEditor;

using Option = bool CppCodeStyleSettings::*;
// Lets a pointer to a bool member be stored in a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(Option)

namespace {

// Keeps together the two halves of a style that take different routes: settings goes into
// m_preferences, tabSettings is an argument of each indenting call.
struct Style
{
    TabSettings tabSettings;
    CppCodeStyleSettings settings;
};

TabSettings tabSettings(TabSettings::TabPolicy policy, int tabSize, int indentSize)
{
    TabSettings tabs;
    tabs.tabPolicy = policy;
    tabs.tabSize = tabSize;
    tabs.indentSize = indentSize;
    tabs.continuationAlignBehavior = TabSettings::AlignWithRegularIndent;
    return tabs;
}

// The built-in styles, and one that turns on every brace and alignment option.
Style style(const QString &name)
{
    // A name that matches no branch below, such as "qt", keeps the default code style options and
    // four-space indentation.
    Style s;
    s.tabSettings = tabSettings(TabSettings::SpacesOnly, 4, 4);
    if (name == QLatin1String("gnu")) {
        // A level is two columns wide and a tab eight, so it takes four levels to fill one tab
        // stop.
        s.tabSettings = tabSettings(TabSettings::Mixed, 8, 2);
        s.settings.indentBlockBraces = true;
        s.settings.indentNamespaceBody = true;
        s.settings.indentSwitchLabels = true;
        s.settings.indentBlocksRelativeToSwitchLabels = true;
    } else if (name == QLatin1String("braces")) {
        s.settings.indentFunctionBraces = true;
        s.settings.indentClassBraces = true;
        s.settings.indentEnumBraces = true;
        s.settings.indentNamespaceBraces = true;
        s.settings.indentAccessSpecifiers = true;
        s.settings.alignAssignments = true;
        s.settings.extraPaddingForConditionsIfConfusingAlign = false;
    }
    return s;
}

// Removes the leading blanks of each line, so that the indentation already in a sample cannot help
// a test to pass. "    --b;" becomes "--b;", while trailing blanks and the number of lines stay
// the same.
QString flattened(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The reference matters: the lines are shortened in place, and join() below reads the same
    // list.
    for (QString &line : lines)
        line = line.mid(TabSettings::firstNonSpaceIndex(line));
    return lines.join(QLatin1Char('\n'));
}

// Gives one entry per text block, so an expected list needs a number for every line, unindented
// ones included. Leading blanks are measured in columns, which means a tab counts by the tab size
// in tabs.
QList<int> columns(const QTextDocument &document, const TabSettings &tabs)
{
    QList<int> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        result.append(tabs.indentationColumn(block.text()));
    return result;
}

} // namespace

class tst_QtStyleIndenter : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void goldenFiles_data();
    void goldenFiles();
    void lineColumns_data();
    void lineColumns();
    void electricCharacters_data();
    void electricCharacters();
    void typedCharacter_data();
    void typedCharacter();
    void selectionIncludesBlockOfItsEnd();
    void selectionKeepsRawStrings();
    void preferences();

private:
    void indentEveryBlock(QTextDocument *document, const TabSettings &tabs);

    // The indenter is given a pointer to this object. Declared first, it is destroyed last and so
    // outlives m_indenter.
    CppCodeStylePreferences m_preferences;
    CppQtStyleIndenter m_indenter;
};

// Runs before every data row as well as every plain test, so options set by one row do not leak
// into the next. Attaching m_preferences again also replaces whatever preferences() attached last.
void tst_QtStyleIndenter::init()
{
    m_preferences.setCodeStyleSettings(CppCodeStyleSettings());
    m_indenter.setCodeStylePreferences(&m_preferences);
}

// Goes from top to bottom, so the lines above already stand at their new columns when a line is
// reached. The null character means that nothing was typed, which asks for plain indentation.
void tst_QtStyleIndenter::indentEveryBlock(QTextDocument *document, const TabSettings &tabs)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        m_indenter.indentBlock(document, block, QChar::Null, tabs);
}

void tst_QtStyleIndenter::goldenFiles_data()
{
    QTest::addColumn<QString>("styleName");
    QTest::addColumn<QString>("fileName");

    // DATA_DIR has to expand to a string literal, since it is joined with the neighbouring literal
    // at compile time.
    const QStringList inputs = QDir(QStringLiteral(DATA_DIR "/input"))
            .entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name);
    // With a wrong or empty directory the loops below would add no rows and nothing would be
    // compared, so this fails instead.
    QVERIFY(!inputs.isEmpty());
    for (const QString &styleName : {QStringLiteral("qt"), QStringLiteral("gnu"),
                                     QStringLiteral("braces")}) {
        // Every style is combined with every input. The row name, such as "gnu/statements.cpp", is
        // also the path of the golden file below DATA_DIR.
        for (const QString &fileName : inputs) {
            QTest::addRow("%s/%s", qPrintable(styleName), qPrintable(fileName))
                    << styleName << fileName;
        }
    }
}

// A flattened file re-indented as a selection must match its golden file,
// and re-indenting line by line (as typing does) must give the same text.
void tst_QtStyleIndenter::goldenFiles()
{
    QFETCH(QString, styleName);
    QFETCH(QString, fileName);

    QFile input(QStringLiteral(DATA_DIR "/input/") + fileName);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QString text = flattened(QString::fromUtf8(input.readAll()));
    const Style s = style(styleName);
    // Must come before both indenting passes, because the calls below carry only the tab settings.
    m_preferences.setCodeStyleSettings(s.settings);

    QTextDocument document(text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    m_indenter.indent(&document, all, QChar::Null, s.tabSettings);
    TESTLIB_COMPARE_GOLDEN(document.toPlainText().toUtf8(),
                           QStringLiteral(DATA_DIR "/") + styleName + QLatin1Char('/') + fileName);

    // Starts again from the flattened text rather than from the first result; otherwise the second
    // pass would find its lines already in place.
    QTextDocument byLine(text);
    indentEveryBlock(&byLine, s.tabSettings);
    QCOMPARE(byLine.toPlainText(), document.toPlainText());
}

// Each row has a text without indentation, at most one option to turn on, and the column expected
// for each line at four spaces per level.
void tst_QtStyleIndenter::lineColumns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Option>("option");
    QTest::addColumn<QList<int>>("expected");

    // A typed null is needed here, as a bare nullptr has a type of its own that does not match the
    // Option column.
    const Option none = nullptr;
    QTest::newRow("function braces")
            << "void f()\n{\nint x;\n}" << none << QList<int>{0, 0, 4, 0};
    // The option moves both braces to column 4, and the body goes one level further to 8.
    QTest::newRow("function braces indented")
            << "void f()\n{\nint x;\n}" << &CppCodeStyleSettings::indentFunctionBraces
            << QList<int>{0, 4, 8, 4};
    // An if without braces indents just the next statement: b() goes to 8 and the following if
    // returns to 4. The second if is complete on its line, so c() stays at 4.
    QTest::newRow("statement without braces")
            << "void f()\n{\nif (a)\nb();\nif (a) b();\nc();\n}" << none
            << QList<int>{0, 0, 4, 8, 4, 4, 0};
    QTest::newRow("switch")
            << "void f()\n{\nswitch (x) {\ncase 1:\nfoo();\nbreak;\n}\n}" << none
            << QList<int>{0, 0, 4, 4, 8, 8, 4, 0};
    // Labels move from 4 to 8 and their statements from 8 to 12, while the closing brace stays
    // with the switch at 4.
    QTest::newRow("switch labels indented")
            << "void f()\n{\nswitch (x) {\ncase 1:\nfoo();\nbreak;\n}\n}"
            << &CppCodeStyleSettings::indentSwitchLabels << QList<int>{0, 0, 4, 8, 12, 12, 4, 0};
    QTest::newRow("call broken after parenthesis")
            << "foo(\nb);" << none << QList<int>{0, 8};
    // The initializer starts at column 8, and a further step of four gives 12.
    QTest::newRow("call broken after parenthesis in an initializer")
            << "int a = foo(\nb);" << none << QList<int>{0, 12};
    // As above, but inside a function: the initializer starts at column 12, which gives 16.
    QTest::newRow("call broken after parenthesis with padding")
            << "void f()\n{\nint a = foo(\nb);\n}" << none << QList<int>{0, 0, 4, 16, 0};
    // With an argument before the break, b aligns with a, which follows "foo(" at column 8.
    QTest::newRow("call broken after argument")
            << "void f()\n{\nfoo(a,\nb);\n}" << none << QList<int>{0, 0, 4, 8, 0};
    // The directives go to column 0 without disturbing the code between them, which keeps the
    // function's level.
    QTest::newRow("preprocessor at column 0")
            << "void f()\n{\n#ifdef X\nint x;\n#endif\n}" << none << QList<int>{0, 0, 0, 4, 0, 0};
    // Lines continued by a backslash are indented by 4. The last macro line has no backslash, so
    // the declaration after it is back at 0.
    QTest::newRow("macro continuation")
            << "#define M(x) \\\nfoo(x); \\\nbar(x)\nint y;" << none << QList<int>{0, 4, 4, 0};
    QTest::newRow("label at column 0")
            << "void f()\n{\nfoo();\nend:\nreturn;\n}" << none << QList<int>{0, 0, 4, 0, 4, 0};
    QTest::newRow("access specifier")
            << "class A\n{\npublic:\nint x;\n};" << none << QList<int>{0, 0, 0, 4, 0};
    QTest::newRow("access specifier indented")
            << "class A\n{\npublic:\nint x;\n};" << &CppCodeStyleSettings::indentAccessSpecifiers
            << QList<int>{0, 0, 4, 8, 0};
    // The else returns to its if at 4, and z() shows that the whole statement has ended after y().
    QTest::newRow("else aligns with its if")
            << "void f()\n{\nif (a)\nx();\nelse\ny();\nz();\n}" << none
            << QList<int>{0, 0, 4, 8, 4, 8, 4, 0};
    // The second operator goes below the first, which stands at column 8 once out is indented by
    // 4.
    QTest::newRow("stream continuation")
            << "void f()\n{\nout << a\n<< b;\n}" << none << QList<int>{0, 0, 4, 8, 0};
    // The colon goes below the question mark at column 10.
    QTest::newRow("ternary continuation")
            << "int a = b ? c\n: d;" << none << QList<int>{0, 10};
    QTest::newRow("constructor initializer")
            << "A::A()\n: x(1)\n, y(2)\n{\n}" << none << QList<int>{0, 4, 4, 0, 0};
    QTest::newRow("namespace body")
            << "namespace n {\nint x;\n}" << none << QList<int>{0, 0, 0};
    QTest::newRow("namespace body indented")
            << "namespace n {\nint x;\n}" << &CppCodeStyleSettings::indentNamespaceBody
            << QList<int>{0, 4, 0};
    // A quote between digits separates them; it opens no character literal.
    QTest::newRow("digit separator")
            << "void f()\n{\nint a = 1'000;\nint b;\n}" << none << QList<int>{0, 0, 4, 4, 0};
    // Here the quote stands between letters that are hex digits, so a check for decimal digits
    // alone would not recognise the separator.
    QTest::newRow("digit separator in hex")
            << "void f()\n{\nint a = 0xff'ff;\nint b;\n}" << none << QList<int>{0, 0, 4, 4, 0};
    // The third line of the body begins inside the string, so its two blanks are content and stay.
    // The statement after it is back at 4.
    QTest::newRow("raw string keeps its lines")
            << "void f()\n{\nconst char *s = R\"(a\n  b)\";\nint b;\n}" << none
            << QList<int>{0, 0, 4, 2, 4, 0};
    QTest::newRow("if constexpr")
            << "void f()\n{\nif constexpr (a)\nb();\nc();\n}" << none
            << QList<int>{0, 0, 4, 8, 4, 0};
    QTest::newRow("structured binding")
            << "void f()\n{\nauto [a, b] = g();\nc();\n}" << none << QList<int>{0, 0, 4, 4, 0};
}

void tst_QtStyleIndenter::lineColumns()
{
    QFETCH(QString, text);
    QFETCH(Option, option);
    QFETCH(QList<int>, expected);

    CppCodeStyleSettings settings;
    // A null member pointer tests false and must not be applied to an object, so rows without an
    // option run with the defaults.
    if (option)
        settings.*option = true;
    m_preferences.setCodeStyleSettings(settings);

    const TabSettings tabs = tabSettings(TabSettings::SpacesOnly, 4, 4);
    QTextDocument document(text);
    indentEveryBlock(&document, tabs);
    QCOMPARE(columns(document, tabs), expected);
}

void tst_QtStyleIndenter::electricCharacters_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<bool>("electric");

    // Iterating a QByteArray leaves out the terminating null, which a loop over the bare literal
    // would add as one more row.
    for (const char c : QByteArray("{}:;#<>"))
        QTest::addRow("%c", c) << QChar::fromLatin1(c) << true;
    // These rows are named by character code, since a blank or a newline would be unreadable in a
    // name; the letter a becomes "0x61".
    for (const char c : QByteArray("a (=\n"))
        QTest::addRow("0x%x", c) << QChar::fromLatin1(c) << false;
    QTest::newRow("null") << QChar() << false;
    // The low byte of this character is 0x3a, the code of the colon, so cutting it down to eight
    // bits would wrongly make it electric.
    QTest::newRow("outside Latin-1") << QChar(0x203a) << false;
}

void tst_QtStyleIndenter::electricCharacters()
{
    QFETCH(QChar, ch);
    QFETCH(bool, electric);
    QCOMPARE(m_indenter.isElectricCharacter(ch), electric);
}

void tst_QtStyleIndenter::typedCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QString>("lastLine");

    // Every last line starts where a fresh line after the one above would, so
    // only the typed character decides whether it moves.
    const QString inCase = QStringLiteral("void f()\n{\nswitch (x) {\ncase 1:\nfoo();\n");
    // The line starts at 8, level with foo(), and the colon that completes the case label moves it
    // to 4.
    QTest::newRow("colon after case") << inCase + "        case 2:" << QChar(':')
                                      << "    case 2:";
    // The line begins with a label that plain indentation would move to column 0, as the next row
    // shows. Staying at 8 therefore proves that this colon triggered nothing.
    QTest::newRow("colon in ternary") << inCase + "        end: x = a ? b : c" << QChar(':')
                                      << "        end: x = a ? b : c";
    QTest::newRow("label without typing") << inCase + "        end: x = a ? b : c" << QChar()
                                          << "end: x = a ? b : c";
    QTest::newRow("scope colon inside expression") << inCase + "        end: x = A::b"
                                                   << QChar(':') << "        end: x = A::b";
    // A directive belongs at column 0, so any indenting would show. The semicolon after break
    // moves the line, while the one after foo() in the next row does not.
    QTest::newRow("semicolon with break") << inCase + "        #define B break;" << QChar(';')
                                          << "#define B break;";
    QTest::newRow("semicolon without break") << inCase + "        #define F foo();" << QChar(';')
                                             << "        #define F foo();";
    // The typed character is not the first on its line, so the directive stays at 8; the hash in
    // the next row is first and moves it to 0.
    QTest::newRow("less in the middle") << inCase + "        #if a << b" << QChar('<')
                                        << "        #if a << b";
    QTest::newRow("hash") << inCase + "        #if a << b" << QChar('#') << "#if a << b";
    // The operator starts at 11, below a, and moves to 8, below the operator of the line above.
    QTest::newRow("less at the start") << "void f()\n{\nout << a\n           << b" << QChar('<')
                                       << "        << b";
    QTest::newRow("brace where a new line starts") << "void f()\n{\nint x;\n    }" << QChar('}')
                                                   << "}";
    QTest::newRow("brace after return") << "void f()\n{\nreturn sum;\n    }" << QChar('}')
                                        << "}";
    // Column 2 is not where a new line after "int x;" would start, which is 4, so the brace counts
    // as placed by hand and stays.
    QTest::newRow("brace indented by hand") << "void f()\n{\nint x;\n  }" << QChar('}')
                                            << "  }";
}

void tst_QtStyleIndenter::typedCharacter()
{
    QFETCH(QString, text);
    QFETCH(QChar, typed);
    QFETCH(QString, lastLine);

    const TabSettings tabs = tabSettings(TabSettings::SpacesOnly, 4, 4);
    QTextDocument document(text);
    // This handle stays usable during the loop, because indenting changes the text of blocks but
    // adds or removes none.
    const QTextBlock last = document.lastBlock();
    for (QTextBlock block = document.begin(); block != last; block = block.next())
        m_indenter.indentBlock(&document, block, QChar::Null, tabs);
    // Only the last line gets the typed character, and it still has the indentation written in the
    // row.
    m_indenter.indentBlock(&document, last, typed, tabs);
    QCOMPARE(document.lastBlock().text(), lastLine);
}

// The block containing the selection end belongs to the range even when the
// selection ends at its start; the whole change is one undo step.
void tst_QtStyleIndenter::selectionIncludesBlockOfItsEnd()
{
    const QString text = QStringLiteral("void f()\n{\nint x;\nint y;\nint z;\n}");
    QTextDocument document(text);
    // The anchor is at the start of "int x;" and the position at the start of "int y;", so no
    // character of the second line is selected, yet it has to be indented.
    QTextCursor cursor(document.findBlockByNumber(2));
    cursor.setPosition(document.findBlockByNumber(3).position(), QTextCursor::KeepAnchor);

    const TabSettings tabs = tabSettings(TabSettings::SpacesOnly, 4, 4);
    m_indenter.indent(&document, cursor, QChar::Null, tabs);
    // The line "int z;" would belong at 4; its 0 shows that nothing below the selection was
    // touched.
    QCOMPARE(columns(document, tabs), (QList<int>{0, 0, 4, 4, 0, 0}));

    // Two lines were changed, so a single undo restores the text only if both changes were
    // grouped.
    document.undo();
    QCOMPARE(document.toPlainText(), text);
}

// Re-indenting a selection leaves the inside of a raw string as it was, even
// when the tab settings would turn its leading spaces into tabs.
void tst_QtStyleIndenter::selectionKeepsRawStrings()
{
    const QString text = QStringLiteral("void f()\n{\nauto s = R\"(\n        a\n  b)\";\n}");
    QTextDocument document(text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    m_indenter.indent(&document, all, QChar::Null, tabSettings(TabSettings::TabsOnly, 4, 4));
    // Compares text instead of columns, since eight spaces and two tabs of width four would both
    // measure as column 8.
    QCOMPARE(document.toPlainText(),
             QStringLiteral("void f()\n{\n\tauto s = R\"(\n        a\n  b)\";\n}"));
}

// The indenter follows a change of its preferences at the next call, ignores
// preferences of another language and falls back to the defaults without any.
void tst_QtStyleIndenter::preferences()
{
    const QString text = QStringLiteral("void f()\n{\nint x;\n}");
    const TabSettings tabs = tabSettings(TabSettings::SpacesOnly, 4, 4);

    CppCodeStyleSettings braces;
    braces.indentFunctionBraces = true;
    m_preferences.setCodeStyleSettings(braces);
    // Neither of the next two calls may detach m_preferences: the columns expected below still
    // depend on its function brace option.
    SimpleCodeStylePreferences other;
    m_indenter.setCodeStylePreferences(&other);
    m_indenter.setCodeStylePreferences(nullptr);
    QTextDocument document(text);
    indentEveryBlock(&document, tabs);
    QCOMPARE(columns(document, tabs), (QList<int>{0, 4, 8, 4}));

    m_preferences.setCodeStyleSettings(CppCodeStyleSettings());
    m_indenter.invalidateCache(&document);
    // The document still has the columns of the first pass, so this one has to move lines back to
    // the left, not just indent flat text.
    indentEveryBlock(&document, tabs);
    QCOMPARE(columns(document, tabs), (QList<int>{0, 0, 4, 0}));

    // This indenter is never given preferences. Its loop is written out because indentEveryBlock()
    // works on m_indenter.
    CppQtStyleIndenter withoutPreferences;
    QTextDocument plain(text);
    for (QTextBlock block = plain.begin(); block.isValid(); block = block.next())
        withoutPreferences.indentBlock(&plain, block, QChar::Null, tabs);
    QCOMPARE(columns(plain, tabs), (QList<int>{0, 0, 4, 0}));
}

// Supplies a main() without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(tst_QtStyleIndenter)

#include "tst_qtstyleindenter.moc"
