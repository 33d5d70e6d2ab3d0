/*
 * Tests the Tarn indenter both directly and through an editor. One half calls indentBlock() on a
 * bare QTextDocument for a chosen block, and the other sends key events to a shown
 * TextEditorWidget whose document uses the indenter. Both take their rows from data functions and
 * their tab settings from one helper. The expected texts describe an indenter that copies the
 * indentation of the line directly above and does not react to braces or keywords.
 */
#include <tarnprojectmanager/tarnindenter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <testlib/editorfixture.h>
#include <testlib/markedtext.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace TextEditor;

namespace {

// Tab size and indent size differ, so a result of 8 columns shows that a tab was measured, while
// an added indent step would show up as 4.
TabSettings tabs(TabSettings::TabPolicy policy)
{
    TabSettings settings;
    settings.tabPolicy = policy;
    settings.setTabSize(8);
    settings.setIndentSize(4);
    return settings;
}

} // namespace

class tst_TarnIndenter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void indentBlock_data();
    void indentBlock();
    void typing_data();
    void typing();

private:
    TestLib::SettingsEnvironment m_environment;
};

void tst_TarnIndenter::initTestCase()
{
    QVERIFY(m_environment.setUp());
}

void tst_TarnIndenter::indentBlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blockNumber");
    QTest::addColumn<int>("policy");
    QTest::addColumn<QString>("expected");

    const int spaces = TabSettings::SpacesOnly;
    const int tabsOnly = TabSettings::TabsOnly;
    QTest::newRow("four-spaces") << "    a\nb" << 1 << spaces << "    a\n    b";
    // The tab above measures 8 columns, and SpacesOnly writes them as 8 spaces; the line above
    // keeps its own tab.
    QTest::newRow("tab-as-eight-spaces") << "\ta\nb" << 1 << spaces << "\ta\n        b";
    // The two spaces before b are replaced, not extended: the target is column 8, which TabsOnly
    // writes as one tab.
    QTest::newRow("tab-as-tab") << "\ta\n  b" << 1 << tabsOnly << "\ta\n\tb";
    QTest::newRow("opening-brace-adds-nothing") << "  p {\n    q" << 1 << spaces << "  p {\n  q";
    QTest::newRow("closing-brace-removes-nothing") << "    q\n}" << 1 << spaces << "    q\n    }";
    QTest::newRow("keyword-changes-nothing") << "end\n  x" << 1 << spaces << "end\nx";
    // Each of the two wide spaces counts as one column, so b gets two ordinary spaces. The literal
    // is split before "a" because the letter is a hex digit and would otherwise become part of the
    // escape.
    QTest::newRow("unicode-space") << QString::fromUtf8("\xE2\x80\x83\xE2\x80\x83" "a\nb") << 1
                                   << spaces << QString::fromUtf8("\xE2\x80\x83\xE2\x80\x83" "a\n  b");
    // An empty line above leaves b at its own 2 columns; the indenter neither resets it to 0 nor
    // looks further up to the 4 of a.
    QTest::newRow("below-empty-line") << "    a\n\n  b" << 2 << spaces << "    a\n\n  b";
    QTest::newRow("below-blank-line") << "    a\n \t\n  b" << 2 << spaces << "    a\n \t\n  b";
    QTest::newRow("first-line") << "  a\nb" << 0 << spaces << "  a\nb";
}

void tst_TarnIndenter::indentBlock()
{
    QFETCH(QString, text);
    QFETCH(int, blockNumber);
    QFETCH(int, policy);
    QFETCH(QString, expected);

    QTextDocument document;
    document.setPlainText(text);
    TarnProjectManager::Indenter indenter;
    indenter.indentBlock(&document, document.findBlockByNumber(blockNumber), QChar::Null,
                         tabs(TabSettings::TabPolicy(policy)));
    QCOMPARE(document.toPlainText(), expected);
}

void tst_TarnIndenter::typing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // The bar marks the cursor. The brace typed after the break stays at the 4 copied columns
    // instead of moving left.
    QTest::newRow("line-break-keeps-indent") << "    let a {|" << "\n}" << "    let a {\n    }|";
    QTest::newRow("line-break-after-tab") << "\ta|" << "\nb" << "\ta\n        b|";
    QTest::newRow("line-break-at-top") << "|a" << "\n" << "\n|a";
    // Auto-indenting a selection gives each line the indentation of the
    // one before as it then stands; below the emptied line nothing moves.
    QTest::newRow("auto-indent-selection")
        << "|  a\n      b\n\tc\n\n    d|" << "" << "|  a\n  b\n  c\n  \n    d|";
}

void tst_TarnIndenter::typing()
{
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    TextEditorWidget widget;
    TextDocumentPtr document(new TextDocument);
    document->setIndenter(new TarnProjectManager::Indenter);
    widget.setTextDocument(document);
    document->setTabSettings(tabs(TabSettings::SpacesOnly));
    // The text goes into the document the widget already shows, so the returned cursor, with any
    // marked selection, is valid for this widget.
    widget.setTextCursor(TestLib::setMarkedText(document->document(), text));
    widget.resize(400, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    // Empty keys select the other path: autoIndent() works on the marked selection and the loop
    // below does nothing.
    if (keys.isEmpty())
        widget.autoIndent();
    for (const QChar c : keys) {
        if (c == '\n')
            QTest::keyClick(&widget, Qt::Key_Return);
        else
            QTest::keyClicks(&widget, QString(c));
    }
    // Comparing marked text checks the cursor or selection along with the content.
    QCOMPARE(TestLib::markedText(widget.textCursor()), expected);
}

QTEST_MAIN(tst_TarnIndenter)

#include "tst_tarnindenter.moc"
