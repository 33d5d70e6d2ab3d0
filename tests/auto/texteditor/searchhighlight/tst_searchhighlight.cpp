/*
 * Checks how search results show in a text editor, as colour in the text and as marks on the
 * scroll bar. SearchEditor writes the text to a file, opens it in a widget and gives the styles
 * fixed colours; a test asks for a search through the widget's IFindSupport and reads the outcome
 * from grabbed pixels. Text colours are read straight after the request, while the scroll bar
 * marks arrive later and are waited for. The colours of the marks come from a global theme that
 * initTestCase() installs before the first editor is made.
 */
#include <testlib/editorfixture.h>
#include <testlib/editorpixels.h>
#include <testlib/marktheme.h>
#include <testlib/timerfirings.h>

#include <texteditor/displaysettings.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textstyles.h>

#include <aggregation/aggregate.h>
#include <core/find/highlightscrollbar.h>
#include <core/find/ifindsupport.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/theme.h>

#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TestLib::countColor;
using TestLib::countPixels;
using TestLib::grabViewport;
using TestLib::setStyleColors;
using TestLib::textRect;

namespace {

const QColor kBase(255, 255, 255);
const QColor kSearchResult(0, 0, 255);
const QRgb kSearchMark = 0xffff00ff;
const QRgb kCurrentLineMark = 0xff00ffff;

// An editor of a real file, with the search result style in pure blue.
struct SearchEditor
{
    // When the file cannot be written the constructor returns early, with opened false and find
    // null; tests check opened before they touch anything else.
    SearchEditor(const QString &fileName, const QString &text)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(text.toUtf8());
        file.close();
        QString error;
        opened = document->open(&error, fileName, fileName) == Core::IDocument::OpenResult::Opened;
        widget.setTextDocument(document);
        setStyleColors(document.data(), C_TEXT, kBase, Qt::black);
        setStyleColors(document.data(), C_SEARCH_RESULT, kSearchResult);
        widget.resize(400, 300);
        widget.show();
        find = Aggregation::query<Core::IFindSupport>(&widget);
    }

    // The rows of the scroll bar that show marks of the colour.
    QVector<int> markRows(QRgb color = kSearchMark)
    {
        // Asks for the scroll bar on each call, because setDisplaySettings() can put another in
        // its place. Rows come out top to bottom, so first() is the topmost mark and last() the
        // lowest.
        const QImage image = widget.verticalScrollBar()->grab().toImage()
                .convertToFormat(QImage::Format_RGB32);
        QVector<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            if (countColor(image, QRect(0, y, image.width(), 1), QColor(color)) > 0)
                rows.append(y);
        }
        return rows;
    }

    TextDocumentPtr document{new TextDocument};
    TextEditorWidget widget;
    Core::IFindSupport *find = nullptr;
    bool opened = false;
};

QString numberedLines(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QString("line %1\n").arg(i);
    return text;
}

} // namespace

class tst_SearchHighlight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void blockMatches_data();
    void blockMatches();
    void sameTextWithOtherFlagsIsNewRequest();
    void dropShadowOnSelection_data();
    void dropShadowOnSelection();
    void unsavedTextSearchedAgainAfterEdit();
    void foldedMatchesUnmarked();
    void scrollBarHighlightsSwitch();
    void newRequestReplacesMarks_data();
    void newRequestReplacesMarks();
    void findScopeLimitsMatches();
    void currentLineMarkOverSearchMark();

private:
    QString filePath() const;
    QVector<bool> markedCharacters(SearchEditor &editor, int length) const;

    TestLib::SettingsEnvironment m_environment;
};

void tst_SearchHighlight::initTestCase()
{
    QVERIFY(m_environment.setUp());

    TestLib::installMarkTheme(m_environment.dir.filePath("marks.creatortheme"),
                              {{"TextEditor_SearchResult_ScrollBarColor", kSearchMark},
                               {"TextEditor_CurrentLine_ScrollBarColor", kCurrentLineMark}});
}

void tst_SearchHighlight::cleanupTestCase()
{
    Utils::setGlobalTheme(nullptr);
}

QString tst_SearchHighlight::filePath() const
{
    // The row "plain" of blockMatches gives "blockMatches-plain.txt"; without rows the tag is null
    // and the name is the function's alone. A test that opens two editors has to name its files
    // itself, as foldedMatchesUnmarked does.
    QString tag = QTest::currentDataTag();
    if (!tag.isEmpty())
        tag.prepend('-');
    return m_environment.dir.filePath(QString(QTest::currentTestFunction()) + tag + ".txt");
}

// Per character of the first line: whether a search result colours it.
QVector<bool> tst_SearchHighlight::markedCharacters(SearchEditor &editor, int length) const
{
    const QImage image = grabViewport(editor.widget);
    QVector<bool> marked;
    for (int i = 0; i < length; ++i) {
        // Inside the character cell, clear of a neighbour's outline.
        const QRect cell = textRect(editor.widget, i, i + 1).adjusted(2, 0, -2, 0);
        marked.append(countColor(image, cell, kSearchResult) > 0);
    }
    return marked;
}

void tst_SearchHighlight::blockMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("flags");
    // One mark per character of the text, x for coloured and a space for plain, so both strings
    // must have the same length.
    QTest::addColumn<QString>("marks");

    QTest::newRow("plain") << "foo bar foo" << "foo" << 0 << "xxx     xxx";
    QTest::newRow("case-insensitive") << "Foo foo" << "foo" << 0 << "xxx xxx";
    QTest::newRow("case-sensitive") << "Foo foo" << "foo" << int(Core::FindCaseSensitive)
                                    << "    xxx";
    // The underscore is no word character here.
    QTest::newRow("whole-words") << "foo_ foox xfoo foo" << "foo" << int(Core::FindWholeWords)
                                 << "xxx            xxx";
    QTest::newRow("regexp") << "a1 b22" << "\\d+" << int(Core::FindRegularExpression)
                            << " x  xx";
    // x* matches nothing at position 0, and the search of the block ends with that empty match, so
    // the x at position 4 stays plain.
    QTest::newRow("empty-match-ends-block") << "abc x" << "x*"
                                            << int(Core::FindRegularExpression) << "     ";
    QTest::newRow("no-break-space") << QString("a") + QChar(0xa0) + "b c" << "a b" << 0
                                    << "xxx  ";
    QTest::newRow("fixed-string") << "abc a.c" << "a.c" << 0 << "    xxx";
}

void tst_SearchHighlight::blockMatches()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, flags);
    QFETCH(QString, marks);

    SearchEditor editor(filePath(), text + "\n\nend\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.find->highlightAll(pattern, Core::FindFlags(flags));

    const QVector<bool> marked = markedCharacters(editor, text.size());
    QString seen;
    for (bool m : marked)
        seen += m ? 'x' : ' ';
    QCOMPARE(seen, marks);
}

void tst_SearchHighlight::sameTextWithOtherFlagsIsNewRequest()
{
    SearchEditor editor(filePath(), "Foo foo\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.find->highlightAll("foo", {});
    QCOMPARE(markedCharacters(editor, 7), QVector<bool>({true, true, true, false, true, true, true}));

    // Ignoring case marked both words, and now just the second may stay coloured. Were requests
    // compared by text alone, this one would pass for a repeat and Foo would keep its colour.
    editor.find->highlightAll("foo", Core::FindCaseSensitive);
    QCOMPARE(markedCharacters(editor, 7),
             QVector<bool>({false, false, false, false, true, true, true}));
}

void tst_SearchHighlight::dropShadowOnSelection_data()
{
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("shadow");

    // The match is 0 to 3. A shadow belongs to a selection that is exactly the match; one
    // character more, or an empty selection, gives none.
    QTest::newRow("equal") << 3 << true;
    QTest::newRow("longer") << 4 << false;
    QTest::newRow("none") << 0 << false;
}

void tst_SearchHighlight::dropShadowOnSelection()
{
    QFETCH(int, selectionEnd);
    QFETCH(bool, shadow);

    SearchEditor editor(filePath(), "foo bar\n\nend\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QTextCursor cursor = editor.widget.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    editor.widget.setTextCursor(cursor);
    editor.find->highlightAll("foo", {});

    // The shadow falls below the match, onto the empty line.
    const QRect match = textRect(editor.widget, 0, 3);
    // Begins one pixel under the match, on a line without text, so a gray pixel there cannot come
    // from a glyph.
    const QRect below(match.left(), match.bottom() + 1, match.width() + 4, 4);
    // Equal channels rule out the blue of a match, and the limit of 240 rules out the white
    // background.
    auto gray = [](const QColor &c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() < 240;
    };
    const int shadowPixels = countPixels(grabViewport(editor.widget), below, gray);
    if (shadow)
        QVERIFY(shadowPixels > 0);
    else
        QCOMPARE(shadowPixels, 0);
}

void tst_SearchHighlight::unsavedTextSearchedAgainAfterEdit()
{
    SearchEditor editor(filePath(), numberedLines(200));
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    QVERIFY(qobject_cast<Core::HighlightScrollBar *>(editor.widget.verticalScrollBar()));
    editor.find->highlightAll("needle", {});
    // Absence cannot be polled for, so the search gets time to finish before the bar is looked at.
    QTest::qWait(200);
    QVERIFY(editor.markRows().isEmpty());

    // Set up before the edit, so a timer the edit starts is watched from the beginning. It is
    // destroyed before the editor its condition refers to.
    TestLib::TimerFirings timers([&editor] { return !editor.markRows().isEmpty(); });
    QTextCursor cursor(editor.widget.document()->findBlockByNumber(150));
    cursor.insertText("needle ");
    QVERIFY(editor.markRows().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!editor.markRows().isEmpty(), 3000);
    // The search again waited for the editor's half-second timer after the
    // edit: no marks until it fired.
    QVERIFY(timers.waitedFor(500));
    // The needle is in the document but not in the file, so the match was found in the editor's
    // text.
    QVERIFY(editor.document->isModified());
}

void tst_SearchHighlight::foldedMatchesUnmarked()
{
    // Matches on lines 2 to 11, which fold under line 1, and on line 60.
    QStringList lines{"start"};
    for (int i = 0; i < 10; ++i)
        lines << "    needle";
    for (int i = 0; i < 100; ++i)
        lines << (i == 48 ? "needle" : "x");
    QVector<int> topRows;
    for (const bool fold : {false, true}) {
        const QString fileName = m_environment.dir.filePath(QString("fold-%1.txt").arg(fold));
        SearchEditor editor(fileName, lines.join('\n'));
        QVERIFY(editor.opened);
        QTextDocument *doc = editor.widget.document();
        // Set in both runs, so that folding is the one difference between them. The first block
        // keeps the lower indent, which makes these ten its foldable body.
        for (int i = 1; i <= 10; ++i)
            TextDocumentLayout::setFoldingIndent(doc->findBlockByNumber(i), 1);
        if (fold) {
            TextDocumentLayout::doFoldOrUnfold(doc->firstBlock(), false);
            auto layout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
            QVERIFY(layout);
            // The fold changes the blocks; the view and its scroll bar learn of it through this
            // update and the size signal.
            layout->requestUpdate();
            emit layout->documentSizeChanged(layout->documentSize());
        }
        QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
        editor.find->highlightAll("needle", {});
        QTRY_VERIFY(!editor.markRows().isEmpty());
        topRows.append(editor.markRows().first());
    }
    // Unfolded, the marks start near the top; folded, only line 60's remains.
    QVERIFY2(topRows.at(1) > topRows.at(0) + 20,
             qPrintable(QString("%1 %2").arg(topRows.at(0)).arg(topRows.at(1))));
}

void tst_SearchHighlight::scrollBarHighlightsSwitch()
{
    SearchEditor editor(filePath(), numberedLines(100) + "needle\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.find->highlightAll("needle", {});
    QTRY_VERIFY(!editor.markRows().isEmpty());

    DisplaySettings display = editor.widget.displaySettings();
    display.m_scrollBarHighlights = false;
    editor.widget.setDisplaySettings(display);
    QScrollBar *plain = editor.widget.verticalScrollBar();
    QVERIFY(!qobject_cast<Core::HighlightScrollBar *>(plain));
    // Exactly QScrollBar: the cast above would let other subclasses through.
    QCOMPARE(plain->metaObject(), &QScrollBar::staticMetaObject);
    QTest::qWait(100);
    QVERIFY(editor.markRows().isEmpty());

    // Switched on again, a new search brings the marks back.
    display.m_scrollBarHighlights = true;
    // highlightAll() is not called again, so the widget has to remember the text asked for and
    // search for it with the new bar.
    editor.widget.setDisplaySettings(display);
    QVERIFY(qobject_cast<Core::HighlightScrollBar *>(editor.widget.verticalScrollBar()));
    QTRY_VERIFY(!editor.markRows().isEmpty());
}

void tst_SearchHighlight::newRequestReplacesMarks_data()
{
    QTest::addColumn<bool>("switchedOff");

    QTest::newRow("shown") << false;
    // Asked while the highlight scroll bar was off: switched on, it searches.
    QTest::newRow("asked-while-off") << true;
}

// The marks of the text asked for last stand alone: "line 5" (lines 5 and
// 50 to 59, near the top) replaces "needle" (the last line) and the regular
// expression "ne+dle" finds the needle again.
void tst_SearchHighlight::newRequestReplacesMarks()
{
    QFETCH(bool, switchedOff);

    SearchEditor editor(filePath(), numberedLines(100) + "needle\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    editor.find->highlightAll("needle", {});
    QTRY_VERIFY(!editor.markRows().isEmpty());
    const int needleRow = editor.markRows().first();

    DisplaySettings display = editor.widget.displaySettings();
    if (switchedOff) {
        display.m_scrollBarHighlights = false;
        editor.widget.setDisplaySettings(display);
    }
    // With the bar switched off there is nothing to mark yet; once it is back, this request and
    // not the needle's has to be run.
    editor.find->highlightAll("line 5", {});
    if (switchedOff) {
        display.m_scrollBarHighlights = true;
        editor.widget.setDisplaySettings(display);
    }
    // Waits for the position as well, since the needle's old mark may still be there on the first
    // look and would satisfy a wait for non-empty rows.
    QTRY_VERIFY(!editor.markRows().isEmpty() && editor.markRows().first() < needleRow / 2);
    QVERIFY(editor.markRows().last() < needleRow - 2);

    editor.find->highlightAll("ne+dle", Core::FindRegularExpression);
    QTRY_VERIFY(!editor.markRows().isEmpty() && editor.markRows().first() > needleRow / 2);
}

// Matches outside the find scope are neither drawn nor marked.
void tst_SearchHighlight::findScopeLimitsMatches()
{
    QString text = "foo\nfoo foo\n";
    for (int i = 0; i < 80; ++i)
        text += "x\n";
    text += "foo\n";
    SearchEditor editor(filePath(), text);
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    // The scope is the second line, "foo foo" at 4 to 11.
    QTextCursor cursor = editor.widget.textCursor();
    cursor.setPosition(4);
    // Position 11 is the newline and 12 the start of the third line, so the scope takes in the
    // whole second line with its end.
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor.widget.setTextCursor(cursor);
    // Takes the selection as it is now, so the selection comes before it and the search after it.
    editor.find->defineFindScope();
    editor.find->highlightAll("foo", {});

    QTRY_VERIFY(!editor.markRows().isEmpty());
    QVERIFY2(editor.markRows().last() < editor.widget.verticalScrollBar()->height() / 2,
             qPrintable(QString::number(editor.markRows().last())));
    const QImage image = grabViewport(editor.widget);
    const auto drawn = [&editor, &image](int position) {
        const QRect cell = textRect(editor.widget, position, position + 1).adjusted(2, 0, -2, 0);
        return countColor(image, cell, kSearchResult) > 0;
    };
    QVERIFY(!drawn(1));
    QVERIFY(drawn(5));
    QVERIFY(drawn(9));
}

// The current line's mark is drawn over a search result's on the same line.
void tst_SearchHighlight::currentLineMarkOverSearchMark()
{
    SearchEditor editor(filePath(), numberedLines(100) + "needle\n");
    QVERIFY(editor.opened);
    QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
    DisplaySettings display = editor.widget.displaySettings();
    display.m_highlightCurrentLine = true;
    editor.widget.setDisplaySettings(display);
    editor.find->highlightAll("needle", {});
    QTRY_VERIFY(!editor.markRows().isEmpty());
    // Kept from before the cursor moves, because the current line's mark is going to cover these
    // rows.
    const QVector<int> searchRows = editor.markRows();
    QTRY_VERIFY(!editor.markRows(kCurrentLineMark).isEmpty());
    QVERIFY(editor.markRows(kCurrentLineMark).first() < searchRows.first());

    editor.widget.moveCursor(QTextCursor::End);
    editor.widget.moveCursor(QTextCursor::Up);
    // The editor grows by a pixel, so rows saved earlier may be off by one; the check below allows
    // for that.
    editor.widget.resize(400, 301);
    QTRY_VERIFY(!editor.markRows(kCurrentLineMark).isEmpty()
                && editor.markRows(kCurrentLineMark).first() >= searchRows.first() - 1);
    for (int row : editor.markRows(kCurrentLineMark))
        QVERIFY(!editor.markRows().contains(row));
}

QTEST_MAIN(tst_SearchHighlight)

#include "tst_searchhighlight.moc"
