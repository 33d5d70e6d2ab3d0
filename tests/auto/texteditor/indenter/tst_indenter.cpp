/*
 * Runs indenters on small documents and compares the text and the blocks they were asked about.
 * The loops behind indent() and reindent() are watched through a subclass that logs each
 * indentBlock() call and can move lines to a chosen column, so a row can expect both a list of
 * block numbers and the resulting text. The plain base class is then shown to leave a document
 * alone, and the normal indenter is called directly on single blocks. Marks in the input text give
 * the cursor or the selection.
 */
#include <texteditor/indenter.h>
#include <texteditor/normalindenter.h>
#include <texteditor/tabsettings.h>

#include <testlib/markedtext.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

// Records the blocks it is asked about and, when a column is set, indents
// every non-blank one to it.
class FixedIndenter : public Indenter
{
public:
    void indentBlock(QTextDocument *, const QTextBlock &block, const QChar &typedChar,
                     const TabSettings &tabSettings) override
    {
        calls.append(block.blockNumber());
        typed.append(typedChar.isNull() ? QChar('0') : typedChar);
        const QString text = block.text();
        // For a blank line the index equals the text length, so the line is logged but keeps its
        // blanks.
        if (column >= 0 && TabSettings::firstNonSpaceIndex(text) < text.length())
            tabSettings.indentLine(block, column);
    }

    // A negative column makes the indenter record only; 0 is a real target.
    int column = -1;
    QList<int> calls;
    QString typed; // '0' for none
};

class tst_Indenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void selectionLoops_data();
    void selectionLoops();
    void baseIndenterChangesNothing();
    void typedCharacterReachesEveryLine();
    void normalIndenter_data();
    void normalIndenter();
};

static TabSettings spaces()
{
    TabSettings ts;
    ts.tabPolicy = TabSettings::SpacesOnly;
    ts.tabSize = 8;
    ts.indentSize = 4;
    return ts;
}

void tst_Indenter::selectionLoops_data()
{
    QTest::addColumn<bool>("reindent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("calls");
    QTest::addColumn<QString>("expected");

    QTest::newRow("indent-cursor-line") << false << "a\nb|\nc" << -1 << QList<int>{1} << "a\nb\nc";
    QTest::newRow("indent-selection-in-one-line")
        << false << "a\n|b|\nc" << -1 << QList<int>{1} << "a\nb\nc";
    // The selection ends before "c" without covering any of it, yet block 2 is still visited.
    QTest::newRow("indent-selection-ends-at-line-start")
        << false << "|a\nb\n|c\nd" << -1 << QList<int>{0, 1, 2} << "a\nb\nc\nd";
    QTest::newRow("indent-selection-from-line-end")
        << false << "a\nb|\nc\n|d" << -1 << QList<int>{1, 2, 3} << "a\nb\nc\nd";
    QTest::newRow("indent-to-last-block")
        << false << "a\n|b\nc|" << 2 << QList<int>{1, 2} << "a\n  b\n  c";

    QTest::newRow("reindent-cursor-line")
        << true << "  a\n b|" << 4 << QList<int>{1} << "  a\n    b";
    // Only the first line is asked for. It moves from 2 to 4, and the same shift of 2 takes the
    // others from 4 to 6 and from 2 to 4.
    QTest::newRow("reindent-keeps-relative-indentation")
        << true << "|  a\n    b\n  c|\nd" << 4 << QList<int>{0}
        << "    a\n      b\n    c\nd";
    // The shift is -4: "b" at 2 would land at -2 and stops at 0, while "c" goes from 6 to 2.
    QTest::newRow("reindent-stops-at-column-0")
        << true << "|    a\n  b\n      c|" << 0 << QList<int>{0} << "a\nb\n  c";
    // Blank lines give no shift to apply, so the loop asks on until block 2, the first with text.
    // That one moves from 2 to 4, and the last line follows from 4 to 6 without a call.
    QTest::newRow("reindent-leading-blank-lines")
        << true << "|\n  \n  a\n    b|\nc" << 4 << QList<int>{0, 1, 2}
        << "\n  \n    a\n      b\nc";
    QTest::newRow("reindent-only-blank-lines")
        << true << "a\n|\n  |\nb" << 4 << QList<int>{1, 2} << "a\n\n  \nb";
}

void tst_Indenter::selectionLoops()
{
    QFETCH(bool, reindent);
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QList<int>, calls);
    QFETCH(QString, expected);

    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, text);
    FixedIndenter indenter;
    indenter.column = column;
    if (reindent)
        indenter.reindent(&doc, cursor, spaces());
    else
        indenter.indent(&doc, cursor, QChar::Null, spaces());

    QCOMPARE(indenter.calls, calls);
    QCOMPARE(doc.toPlainText(), expected);
}

void tst_Indenter::typedCharacterReachesEveryLine()
{
    QTextDocument doc;
    const QTextCursor cursor = TestLib::setMarkedText(&doc, "|a\nb\nc|");
    FixedIndenter indenter;
    indenter.indent(&doc, cursor, QLatin1Char('}'), spaces());
    QCOMPARE(indenter.typed, QString("}}}"));
    // Re-indenting comes from no key.
    indenter.typed.clear();
    // Three lines are selected but one call is expected, since the first line has text and sets
    // the shift for the rest.
    indenter.reindent(&doc, cursor, spaces());
    QCOMPARE(indenter.typed, QString("0"));
}

void tst_Indenter::baseIndenterChangesNothing()
{
    const QString text = QStringLiteral("a\n  b\n\tc\n");
    QTextDocument doc;
    QTextCursor cursor = TestLib::setMarkedText(&doc, QLatin1Char('|') + text + QLatin1Char('|'));
    Indenter indenter;
    indenter.indent(&doc, cursor, QLatin1Char('}'), spaces());
    indenter.reindent(&doc, cursor, spaces());
    // Position 4 lies just before "b" on the second line, which drops the selection and covers the
    // single-line case.
    cursor.setPosition(4);
    indenter.indent(&doc, cursor, QChar::Null, spaces());
    indenter.reindent(&doc, cursor, spaces());
    QCOMPARE(doc.toPlainText(), text);
    // An edit that wrote the same text back would pass the comparison above but leave an undo
    // step.
    QVERIFY(!doc.isUndoAvailable());
}

void tst_Indenter::normalIndenter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blockNumber");
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("tabSize");
    QTest::addColumn<QString>("expected");

    // Eight blanks are column 8, which at a tab size of 4 becomes two tabs: the column is carried
    // over, not the characters.
    QTest::newRow("tabs-below-eight-spaces")
        << "        a\nb" << 1 << int(TabSettings::TabsOnly) << 4 << "        a\n\t\tb";
    QTest::newRow("spaces-below-tab")
        << "\ta\nb" << 1 << int(TabSettings::SpacesOnly) << 8 << "\ta\n        b";
    QTest::newRow("replaces-deeper-indentation")
        << "  a\n\t  b" << 1 << int(TabSettings::SpacesOnly) << 8 << "  a\n  b";
    QTest::newRow("below-unindented-line")
        << "a\n    b" << 1 << int(TabSettings::SpacesOnly) << 8 << "a\nb";
    QTest::newRow("first-line") << "  a\nb" << 0 << int(TabSettings::SpacesOnly) << 8 << "  a\nb";
    // An empty line above gives no indentation to copy: "b" stays at 2 and does not look further
    // up to the 4 of "a".
    QTest::newRow("below-empty-line")
        << "    a\n\n  b" << 2 << int(TabSettings::SpacesOnly) << 8 << "    a\n\n  b";
    QTest::newRow("below-white-space-line")
        << "    a\n \t\n  b" << 2 << int(TabSettings::SpacesOnly) << 8 << "    a\n \t\n  b";
}

void tst_Indenter::normalIndenter()
{
    QFETCH(QString, text);
    QFETCH(int, blockNumber);
    QFETCH(int, policy);
    QFETCH(int, tabSize);
    QFETCH(QString, expected);

    QTextDocument doc;
    doc.setPlainText(text);
    TabSettings ts;
    // The data column holds the policy as a plain int, so it is cast back here.
    ts.tabPolicy = TabSettings::TabPolicy(policy);
    ts.tabSize = tabSize;
    ts.indentSize = 4;
    NormalIndenter indenter;
    QVERIFY(!indenter.isElectricCharacter(QLatin1Char('}')));
    indenter.indentBlock(&doc, doc.findBlockByNumber(blockNumber), QChar::Null, ts);
    QCOMPARE(doc.toPlainText(), expected);
}

QTEST_GUILESS_MAIN(tst_Indenter)

#include "tst_indenter.moc"
