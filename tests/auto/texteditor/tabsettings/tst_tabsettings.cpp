/*
 * Checks how tab and indent sizes turn text into columns and columns into indentation, how lines
 * of a document are rewritten, and how the settings go to and from a map. Two tables carry most of
 * the cases: a row names an operation in its op column, and arithmetic() or indentation() picks
 * the call for it and compares the result with the expected value. The other tests cover undo
 * steps, limits on the sizes and the comparison of settings. Nothing is shared between tests; they
 * build their own settings and documents.
 */
#include <texteditor/tabsettings.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

class tst_TabSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void arithmetic_data();
    void arithmetic();
    void indentation_data();
    void indentation();
    void unchangedLineMakesNoUndoStep();
    void fromMap_data();
    void fromMap();
    void settersClampToOne();
    void hugeSizesFromMapIndentOneLine_data();
    void hugeSizesFromMapIndentOneLine();
    void toMapKeepsOtherEntries();
};

// The tables count on the default arguments, an indent size of 4 and padding in spaces. Changing
// them shifts the expected results of the rows that leave them out.
static TabSettings makeSettings(TabSettings::TabPolicy policy, int tabSize, int indentSize = 4,
                                TabSettings::ContinuationAlignBehavior align
                                = TabSettings::AlignWithSpaces)
{
    TabSettings ts;
    ts.tabPolicy = policy;
    ts.tabSize = tabSize;
    ts.indentSize = indentSize;
    ts.continuationAlignBehavior = align;
    return ts;
}

void tst_TabSettings::arithmetic_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("arg");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("expectedOffset");

    // Tab size 8, indent size 4 throughout.
    QTest::newRow("columnAt after leading tab") << "columnAt" << "\tab" << 1 << 8 << 0;
    QTest::newRow("columnAt tab after two letters") << "columnAt" << "ab\tc" << 3 << 8 << 0;
    QTest::newRow("columnAt two tabs") << "columnAt" << "a\t\tb" << 3 << 16 << 0;
    // Widths depend on the starting column. A tab at column 6 reaches the stop at 8 and is 2 wide.
    // In the next row the first letter goes from 9 to 10, the tab to 16 and the last letter to 17,
    // and 17 - 9 = 8.
    QTest::newRow("textColumnWidth tab from column 6") << "textColumnWidth" << "\t" << 6 << 2 << 0;
    QTest::newRow("textColumnWidth letter and tab from column 9") << "textColumnWidth" << "a\tb"
                                                                 << 9 << 8 << 0;
    // The offset is the wanted column less the one reached. Column 4 lies inside the tab, so the
    // position after it is taken, which is column 8: 4 - 8 = -4. Past the end of "ab" it is 5 - 2
    // = 3, and with overstep the position runs on to 5 and nothing is left over.
    QTest::newRow("positionForColumn inside tab") << "positionForColumn" << "\tx" << 4 << 1 << -4;
    QTest::newRow("positionForColumn past end") << "positionForColumn" << "ab" << 5 << 2 << 3;
    QTest::newRow("positionForColumn overstep") << "positionForColumnOverstep" << "ab" << 5 << 5 << 0;
    QTest::newRow("step back from 0") << "stepBackward" << "" << 0 << 0 << 0;
    // A step ends on a multiple of the indent size: from 9 back to 8, from 8, which is one
    // already, to 4, and from 2 to 0.
    QTest::newRow("step back from 9") << "stepBackward" << "" << 9 << 8 << 0;
    QTest::newRow("step back from 8") << "stepBackward" << "" << 8 << 4 << 0;
    QTest::newRow("step back from 2") << "stepBackward" << "" << 2 << 0 << 0;
    QTest::newRow("step forward from 5") << "stepForward" << "" << 5 << 8 << 0;
    QTest::newRow("alignedIndentPosition") << "alignedIndentPosition" << "      x" << 0 << 4 << 0;
    QTest::newRow("trailingIndentSpaces stops at tab") << "trailingIndentSpaces" << " \t  x" << 0 << 2 << 0;
    QTest::newRow("whitespaceBefore") << "whitespaceBefore" << "ab  " << 4 << 2 << 0;
    // A position beyond the text gives 0; it is not moved back to the end, where the result would
    // be 2.
    QTest::newRow("whitespaceBefore beyond end") << "whitespaceBefore" << "ab  " << 5 << 0 << 0;
    QTest::newRow("trailingWhitespaceLength all spaces") << "trailingWhitespaceLength" << "   " << 0 << 3 << 0;
    QTest::newRow("firstNonSpaceIndex no-break space") << "firstNonSpaceIndex" << QString::fromUtf8("\t\u00a0x") << 0 << 2 << 0;
}

void tst_TabSettings::arithmetic()
{
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(int, arg);
    QFETCH(int, expected);
    QFETCH(int, expectedOffset);

    const TabSettings ts = makeSettings(TabSettings::SpacesOnly, 8);
    // Stays 0 for the operations that do not take it, so their rows expect 0 there.
    int offset = 0;
    int result = -1;
    if (op == "columnAt")
        result = ts.columnAt(text, arg);
    else if (op == "textColumnWidth")
        result = ts.textColumnWidth(text, arg);
    else if (op == "positionForColumn")
        result = ts.positionForColumn(text, arg, &offset);
    else if (op == "positionForColumnOverstep")
        result = ts.positionForColumn(text, arg, &offset, true);
    else if (op == "stepBackward")
        result = ts.stepIndentColumn(arg, false);
    else if (op == "stepForward")
        result = ts.stepIndentColumn(arg, true);
    else if (op == "alignedIndentPosition")
        result = ts.alignedIndentPosition(text);
    else if (op == "trailingIndentSpaces")
        result = ts.trailingIndentSpaces(text);
    else if (op == "whitespaceBefore")
        result = TabSettings::whitespaceBefore(text, arg);
    else if (op == "trailingWhitespaceLength")
        result = TabSettings::trailingWhitespaceLength(text);
    else if (op == "firstNonSpaceIndex")
        result = TabSettings::firstNonSpaceIndex(text);
    else
        QFAIL("unknown operation");

    QCOMPARE(result, expected);
    QCOMPARE(offset, expectedOffset);
}

void tst_TabSettings::indentation_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<TabSettings>("settings");
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("line");
    // What a and b mean depends on op: start and target column for text, new column and padding
    // for indentLine, the distance in columns for shift, and the cursor's offset in the line for
    // leading. strip and clean use neither.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");

    const TabSettings tabs8 = makeSettings(TabSettings::TabsOnly, 8);
    const TabSettings tabs4 = makeSettings(TabSettings::TabsOnly, 4);
    const TabSettings spaces = makeSettings(TabSettings::SpacesOnly, 8);
    const TabSettings mixed = makeSettings(TabSettings::Mixed, 8);

    // Tabs from column 3 stop at 8 and 16; a third would end at 24, past 21, so five spaces fill
    // the rest. Without tabs the same distance is 21 - 3 = 18 spaces.
    QTest::newRow("text 3 to 21 with tabs") << "text" << tabs8 << "x" << 0 << 3 << 21 << "\t\t     ";
    QTest::newRow("text 3 to 21 with spaces") << "text" << spaces << "x" << 0 << 3 << 21
                                              << QString(18, ' ');
    QTest::newRow("text target below start") << "text" << tabs8 << "x" << 0 << 5 << 3 << "";
    QTest::newRow("text 3 to the next tab stop") << "text" << tabs8 << "x" << 0 << 3 << 8 << "\t";
    QTest::newRow("mixed line below decides") << "text" << mixed << "x\n\ty" << 0 << 0 << 8 << "\t";
    // With an indented line on either side at the same distance, the one above decides, whether it
    // starts with a tab or a space.
    QTest::newRow("mixed tab above wins") << "text" << mixed << "\ta\nb\n c" << 1 << 0 << 8 << "\t";
    QTest::newRow("mixed space above wins") << "text" << mixed << " a\nb\n\tc" << 1 << 0 << 8
                                            << QString(8, ' ');
    QTest::newRow("mixed passes other lines") << "text" << mixed << "\ta\nx\n\nb" << 3 << 0 << 8
                                              << "\t";
    QTest::newRow("mixed finds line 100 away")
        << "text" << mixed << QString("\ta\n") + QString("x\n").repeated(99) + "b" << 100 << 0 << 8
        << "\t";
    QTest::newRow("mixed stops after 100 lines")
        << "text" << mixed << QString("\ta\n") + QString("x\n").repeated(100) + "b" << 101 << 0 << 8
        << QString(8, ' ');

    // The column of 10 includes the padding of 2. The indentation proper is 10 - 2 = 8, two tabs,
    // and the padding follows as two spaces. AlignNotAtAll leaves those two out, so its row ends
    // at column 8.
    QTest::newRow("indentLine align with spaces") << "indentLine" << tabs4 << "foo" << 0 << 10 << 2
                                                  << "\t\t  foo";
    // Here the whole column is treated as indentation: 10 becomes two tabs and two spaces, the
    // same text as above. The next row tells the two modes apart, as its 12 columns become three
    // tabs.
    QTest::newRow("indentLine align with regular indent")
        << "indentLine"
        << makeSettings(TabSettings::TabsOnly, 4, 4, TabSettings::AlignWithRegularIndent) << "foo"
        << 0 << 10 << 2 << "\t\t  foo";
    // The padding joins the indentation, more than a tab of it too.
    QTest::newRow("indentLine regular indent takes padding")
        << "indentLine"
        << makeSettings(TabSettings::TabsOnly, 4, 4, TabSettings::AlignWithRegularIndent) << "foo"
        << 0 << 12 << 6 << "\t\t\tfoo";
    QTest::newRow("indentLine align not at all")
        << "indentLine" << makeSettings(TabSettings::TabsOnly, 4, 4, TabSettings::AlignNotAtAll)
        << "foo" << 0 << 10 << 2 << "\t\tfoo";
    QTest::newRow("indentLine replaces tabs by spaces") << "indentLine" << spaces << "\t foo" << 0
                                                        << 4 << 0 << "    foo";
    // A right-to-left line: the leading white space is taken in text order.
    QTest::newRow("indentLine right-to-left line")
        << "indentLine" << spaces << QString("a\n ") + QChar(0x05d0) + "x" << 1 << 4 << 0
        << QString("    ") + QChar(0x05d0) + "x";
    QTest::newRow("shift below column 0") << "shift" << spaces << "  x" << 0 << -5 << 0 << "x";
    // The four spaces after the tab are padding and stay spaces, though one tab would be as wide.
    // The shift by 4 columns adds a tab in front of them.
    QTest::newRow("shift keeps a tab's worth of padding")
        << "shift" << makeSettings(TabSettings::TabsOnly, 4, 4) << "\t    x" << 0 << 4 << 0
        << "\t\t    x";
    QTest::newRow("shift keeps tabs-only padding")
        << "shift" << makeSettings(TabSettings::TabsOnly, 4, 4) << "\t  x" << 0 << 4 << 0
        << "\t\t  x";

    QTest::newRow("strip one space") << "strip" << spaces << "a \nb" << 0 << 0 << 0 << "a";
    QTest::newRow("strip mixed white space") << "strip" << spaces << "a \t\u00a0 \nb" << 0 << 0 << 0
                                             << "a";
    QTest::newRow("strip nothing") << "strip" << spaces << " a\nb" << 0 << 0 << 0 << " a";
    QTest::newRow("leading at first non-space") << "leading" << spaces << "  x" << 0 << 2 << 0
                                                << "true";
    QTest::newRow("leading after first non-space") << "leading" << spaces << "  x" << 0 << 3 << 0
                                                   << "false";
    QTest::newRow("clean spaces-only tab") << "clean" << spaces << "\tx" << 0 << 0 << 0 << "false";
    // With tabs, spaces may fill less than one tab: four at tab size 4 are not clean, two are, and
    // a space in front of a tab is not.
    QTest::newRow("clean tabs four spaces") << "clean" << tabs4 << "    x" << 0 << 0 << 0 << "false";
    QTest::newRow("clean tabs space then tab") << "clean" << tabs4 << " \tx" << 0 << 0 << 0 << "false";
    QTest::newRow("clean tabs two tabs") << "clean" << tabs4 << "\t\tx" << 0 << 0 << 0 << "true";
    QTest::newRow("clean tabs two spaces") << "clean" << tabs4 << "  x" << 0 << 0 << 0 << "true";
}

void tst_TabSettings::indentation()
{
    QFETCH(QString, op);
    QFETCH(TabSettings, settings);
    QFETCH(QString, document);
    QFETCH(int, line);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);

    QTextDocument doc(document);
    const QTextBlock block = doc.findBlockByNumber(line);
    // Catches a row whose line number does not exist, before the operations below work on an
    // invalid block.
    QVERIFY(block.isValid());

    QString result;
    if (op == "text") {
        result = settings.indentationText(a, b, block);
    } else if (op == "indentLine") {
        settings.indentLine(block, a, b);
        result = block.text();
    } else if (op == "shift") {
        settings.shiftIndentation(block, a);
        result = block.text();
    } else if (op == "strip") {
        TabSettings::stripTrailingWhitespace(QTextCursor(&doc), block);
        result = block.text();
    } else if (op == "leading") {
        QTextCursor cursor(&doc);
        cursor.setPosition(block.position() + a);
        result = TabSettings::cursorInLeadingWhitespace(cursor) ? "true" : "false";
    } else if (op == "clean") {
        result = settings.hasCleanIndentation(block) ? "true" : "false";
    } else {
        QFAIL("unknown operation");
    }
    QCOMPARE(result, expected);
}

void tst_TabSettings::unchangedLineMakesNoUndoStep()
{
    const TabSettings ts = makeSettings(TabSettings::SpacesOnly, 8);
    QTextDocument doc(QString(4, ' '));
    const int steps = doc.availableUndoSteps();
    // The line already holds four spaces, the very text this call would write. The document has to
    // be left alone then, or undo would first take back a change that nobody can see.
    ts.indentLine(doc.firstBlock(), 4);
    QCOMPARE(doc.availableUndoSteps(), steps);

    // The same column, written differently, is rewritten as one undo step.
    QTextDocument tabbed("\tx");
    makeSettings(TabSettings::SpacesOnly, 4).indentLine(tabbed.firstBlock(), 4);
    QCOMPARE(tabbed.firstBlock().text(), QString("    x"));
    tabbed.undo();
    QCOMPARE(tabbed.firstBlock().text(), QString("\tx"));
}

void tst_TabSettings::fromMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("tabSize");
    QTest::addColumn<int>("indentSize");
    QTest::addColumn<int>("padding");

    // The value read into starts as tab size 5, indent size 3, padding 2.
    QTest::newRow("empty keeps all but policy") << QVariantMap() << int(TabSettings::SpacesOnly)
                                                << 5 << 3 << 2;
    QTest::newRow("no spaces wins over auto")
        << QVariantMap{{"p.SpacesForTabs", false}, {"p.AutoSpacesForTabs", true}}
        << int(TabSettings::TabsOnly) << 5 << 3 << 2;
    QTest::newRow("auto spaces") << QVariantMap{{"p.AutoSpacesForTabs", true}}
                                 << int(TabSettings::Mixed) << 5 << 3 << 2;
    QTest::newRow("zero sizes read as 1") << QVariantMap{{"p.TabSize", 0}, {"p.IndentSize", 0}}
                                          << int(TabSettings::SpacesOnly) << 1 << 1 << 2;
    QTest::newRow("negative sizes read as 1")
        << QVariantMap{{"p.TabSize", -3}, {"p.IndentSize", -1}} << int(TabSettings::SpacesOnly) << 1
        << 1 << 2;
    // Sizes are held between 1 and 20 on reading: 21 is the first value to be cut, and INT_MAX
    // ends at the same 20.
    QTest::newRow("sizes above 20 read as 20")
        << QVariantMap{{"p.TabSize", 21}, {"p.IndentSize", INT_MAX}} << int(TabSettings::SpacesOnly)
        << 20 << 20 << 2;
    QTest::newRow("padding out of range kept") << QVariantMap{{"p.PaddingMode", 7}}
                                               << int(TabSettings::SpacesOnly) << 5 << 3 << 7;
    QTest::newRow("prefix required") << QVariantMap{{"TabSize", 2}} << int(TabSettings::SpacesOnly)
                                     << 5 << 3 << 2;
}

void tst_TabSettings::fromMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(int, policy);
    QFETCH(int, tabSize);
    QFETCH(int, indentSize);
    QFETCH(int, padding);

    // The policy starts as TabsOnly, so the rows that expect SpacesOnly show that fromMap() sets
    // it even when the map has no entry for it. The other three values are kept when their entries
    // are missing.
    TabSettings ts = makeSettings(TabSettings::TabsOnly, 5, 3, TabSettings::AlignWithRegularIndent);
    ts.fromMap("p.", map);
    QCOMPARE(int(ts.tabPolicy), policy);
    QCOMPARE(ts.tabSize, tabSize);
    QCOMPARE(ts.indentSize, indentSize);
    QCOMPARE(int(ts.continuationAlignBehavior), padding);
}

void tst_TabSettings::settersClampToOne()
{
    TabSettings ts;
    ts.setTabSize(0);
    ts.setIndentSize(-2);
    QCOMPARE(ts.tabSize, 1);
    QCOMPARE(ts.indentSize, 1);
    // The arithmetic that divides by them stays defined.
    QCOMPARE(ts.stepIndentColumn(3, true), 4);
    QCOMPARE(ts.columnAt("\t\t", 2), 2);
}

void tst_TabSettings::hugeSizesFromMapIndentOneLine_data()
{
    QTest::addColumn<bool>("spaces");

    QTest::newRow("spaces") << true;
    QTest::newRow("tabs") << false;
}

// A project's settings file may say anything: one indentation step must stay
// a few characters, and columns must not overflow.
void tst_TabSettings::hugeSizesFromMapIndentOneLine()
{
    QFETCH(bool, spaces);
    TabSettings ts;
    ts.fromMap("p.", {{"p.SpacesForTabs", spaces}, {"p.TabSize", INT_MAX},
                      {"p.IndentSize", INT_MAX}});
    QTextDocument document("\t\tx");
    const QTextBlock block = document.firstBlock();
    // With both sizes cut to 20 the two tabs end at column 40, and one step leads to 60. That is
    // written as 60 spaces or 3 tabs, well under the 100 characters allowed below.
    const int column = ts.indentationColumn(block.text());
    QVERIFY(column > 0);
    const int target = ts.stepIndentColumn(column, true);
    QVERIFY(target > column);
    ts.indentLine(block, target, 0);
    QVERIFY2(document.characterCount() < 100, qPrintable(QString::number(document.characterCount())));
    QCOMPARE(ts.indentationColumn(document.firstBlock().text()), target);
}

void tst_TabSettings::toMapKeepsOtherEntries()
{
    const TabSettings ts = makeSettings(TabSettings::Mixed, 3, 2, TabSettings::AlignNotAtAll);
    QVariantMap map{{"other", 1}, {"x.TabSize", 99}};
    // Writes into the map it is given: x.TabSize goes from 99 to 3, and the entry without the
    // prefix stays. Mixed is stored as both flags being true, which fromMap() turns back into
    // Mixed.
    ts.toMap("x.", &map);
    QCOMPARE(map.value("other").toInt(), 1);
    QCOMPARE(map.value("x.SpacesForTabs").toBool(), true);
    QCOMPARE(map.value("x.AutoSpacesForTabs").toBool(), true);
    QCOMPARE(map.value("x.TabSize").toInt(), 3);
    QCOMPARE(map.value("x.IndentSize").toInt(), 2);
    QCOMPARE(map.value("x.PaddingMode").toInt(), int(TabSettings::AlignNotAtAll));

    TabSettings read;
    read.fromMap("x.", map);
    QCOMPARE(read, ts);
    // One field differs at a time, and read is set back to ts in between, so a field left out of
    // the comparison would be noticed. A new field in TabSettings needs such a step as well.
    read.indentSize = 7;
    QVERIFY(read != ts);
    read = ts;
    read.continuationAlignBehavior = TabSettings::AlignWithSpaces;
    QVERIFY(read != ts);
    read = ts;
    read.tabSize = 4;
    QVERIFY(read != ts);
    read = ts;
    read.tabPolicy = TabSettings::TabsOnly;
    QVERIFY(read != ts);
}

// Runs with a QCoreApplication, so tests added here have to do without fonts, windows and laid out
// text.
QTEST_GUILESS_MAIN(tst_TabSettings)

#include "tst_tabsettings.moc"
