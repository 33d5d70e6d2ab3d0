/*
 * Checks how descriptions are cut out of generated HTML documentation and simplified for display.
 * Each data row names an operation, the mode and formatting switches, the input, the mark to look
 * for and the exact expected result; the helper maps the operation to an extractor method.
 * Extraction first finds the text between a start and an end mark, or after an anchor, and then
 * shortens or reformats it according to the switches. A missing or incomplete mark gives an empty
 * string, and several rows rely on that.
 */
#include <utils/htmldocextractor.h>

#include <QtTest>

using namespace Utils;

class tst_HtmlDocExtractor : public QObject
{
    Q_OBJECT

private slots:
    void extract_data();
    void extract();
};

static QString extract(const HtmlDocExtractor &extractor, const QString &operation,
                       const QString &html, const QString &mark)
{
    if (operation == QLatin1String("brief"))
        return extractor.getClassOrNamespaceBrief(html, mark);
    if (operation == QLatin1String("description"))
        return extractor.getClassOrNamespaceDescription(html, mark);
    if (operation == QLatin1String("qml-component"))
        return extractor.getQmlComponentDescription(html, mark);
    if (operation == QLatin1String("member"))
        return extractor.getMemberDescription(html, mark);
    // The two function operations differ in the last argument alone: true asks for the main
    // overload, false for the one whose parameters match.
    if (operation == QLatin1String("function"))
        return extractor.getFunctionDescription(html, mark, true);
    if (operation == QLatin1String("function-overload"))
        return extractor.getFunctionDescription(html, mark, false);
    if (operation == QLatin1String("qml-property"))
        return extractor.getQmlPropertyDescription(html, mark);
    if (operation == QLatin1String("qmake"))
        return extractor.getQMakeVariableOrFunctionDescription(html, mark);
    // Ends the run on a misspelt operation. Returning an empty string instead would let such a row
    // pass wherever an empty result is expected.
    qFatal("Unknown operation %s", qPrintable(operation));
    return QString();
}

void tst_HtmlDocExtractor::extract_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("format");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("expected");

    // This link closes the brief. Formatting removes it together with its text, while unformatted
    // output keeps it.
    const QString more = QLatin1String("<a href=\"#details\">More...</a>");
    const QString brief = QLatin1String("<html><!-- $$$QWidget-brief -->")
            + QLatin1String("<p>The base class. It paints.</p><p>Second.</p> ") + more
            + QLatin1String("<!-- @@@QWidget --></html>");
    // First-paragraph mode stops at the first closing tag, so "Second." is left out while both
    // sentences of the first paragraph stay.
    QTest::newRow("brief") << "brief" << false << true << brief << "QWidget"
                           << "<p>The base class. It paints.</p>";
    QTest::newRow("brief-extended") << "brief" << true << true << brief << "QWidget"
                                    << "<p>The base class. It paints.</p><p>Second.</p> ";
    QTest::newRow("brief-unformatted") << "brief" << true << false << brief << "QWidget"
                                       << "<p>The base class. It paints.</p><p>Second.</p> "
                                          + more;
    QTest::newRow("brief-missing-end") << "brief" << false << true
                                       << "<!-- $$$QWidget-brief --><p>x.</p>" << "QWidget" << "";
    // The names are present, but the start mark's comment is never closed before the text, so the
    // start of the content cannot be told.
    QTest::newRow("brief-missing-comment-end") << "brief" << false << true
                                               << "$$$QWidget-brief<p>x.</p><!-- @@@QWidget"
                                               << "QWidget" << "";
    // The first paragraph must open at an offset below 400. At 399 it is accepted, and the blanks
    // before it stay in the result; the next row moves it by one character and gets nothing.
    QTest::newRow("paragraph-at-399") << "member" << false << true
                                      << "<!-- $$$m -->" + QString(399, QLatin1Char(' '))
                                         + "<p>Kept.</p><!-- @@@m -->"
                                      << "m" << QString(399, QLatin1Char(' ')) + "<p>Kept.</p>";
    QTest::newRow("paragraph-at-400") << "member" << false << true
                                      << "<!-- $$$m -->" + QString(400, QLatin1Char(' '))
                                         + "<p>Too far.</p><!-- @@@m -->"
                                      << "m" << "";
    QTest::newRow("no-paragraph") << "member" << false << true << "<!-- $$$m -->text<!-- @@@m -->"
                                  << "m" << "";
    QTest::newRow("unclosed-paragraph") << "member" << false << true
                                        << "<!-- $$$m --><p>text.<!-- @@@m -->" << "m" << "";
    // A first paragraph that opens with an italic note says little by itself, so the following one
    // is included. The result is cut after the last period, which drops "More". The next two rows
    // do the same for a bracketed condition and for typewriter text.
    QTest::newRow("note-paragraph") << "member" << false << true
                                    << "<!-- $$$m --><p><i>Note</i></p><p>Real text. More</p>"
                                       "<!-- @@@m -->"
                                    << "m" << "<p><i>Note</i></p><p>Real text.</p>";
    QTest::newRow("conditional-paragraph") << "member" << false << true
                                           << "<!-- $$$m --><p>[Conditional]</p><p>Yes. No</p>"
                                              "<!-- @@@m -->"
                                           << "m" << "<p>[Conditional]</p><p>Yes.</p>";
    QTest::newRow("typewriter-note-paragraph") << "member" << false << true
                                               << "<!-- $$$m --><p><tt>T</tt></p><p>Yes. No</p>"
                                                  "<!-- @@@m -->"
                                               << "m" << "<p><tt>T</tt></p><p>Yes.</p>";
    // Without a period there is nowhere to cut, so the paragraph is kept whole instead of being
    // lost.
    QTest::newRow("no-period") << "member" << false << true
                               << "<!-- $$$m --><p>No period here</p><p>Next.</p><!-- @@@m -->"
                               << "m" << "<p>No period here</p>";

    const QString described = QLatin1String(
                "<!-- $$$QWidget-brief --><p>Brief.</p><!-- @@@QWidget -->"
                "<!-- $$$QWidget-description --><h2>Detailed Description</h2>"
                "<p>Long text.</p><p>More text.</p><!-- @@@QWidget -->");
    // In first-paragraph mode the description comes from the brief section, although a detailed
    // section exists.
    QTest::newRow("description-first-paragraph") << "description" << false << true << described
                                                 << "QWidget" << "<p>Brief.</p>";
    // Extended mode takes the detailed section. Its standard heading text is removed, but the
    // heading tags still turn into a bold paragraph, which is why an empty one leads the result.
    QTest::newRow("description-extended") << "description" << true << true << described
                                          << "QWidget"
                                          << "<p><b></b></p><p>Long text.</p><p>More text.</p>";
    // Without formatting the section comes back as it stands between the marks, heading included.
    QTest::newRow("description-unformatted") << "qml-component" << true << false << described
                                             << "QWidget"
                                             << "<h2>Detailed Description</h2>"
                                                "<p>Long text.</p><p>More text.</p>";

    // Marks join the name and the parameter types, so f(int, bool) is found as "fintbool". The
    // block for "fx" stands first to catch a search for "f" that matches a mere prefix. The main
    // overload carries two marks in one comment, and both overloads of f end with the same mark.
    const QString functions = QLatin1String(
                "<!-- $$$fx --><p>Other.</p><!-- @@@fx -->"
                "<!-- $$$f[overload1]$$$fint --><p>Main.</p><!-- @@@f -->"
                "<!-- $$$fintbool --><p>Second.</p><!-- @@@f -->"
                "<!-- $$$g --><p>Plain.</p><!-- @@@g -->"
                "<a href=\"qwidget.html#visible-prop\">isVisible</a>"
                "<!-- $$$visible-prop --><p>Holds visibility.</p><!-- @@@visible -->");
    QTest::newRow("function-main-overload") << "function" << false << true << functions
                                            << "f(int)" << "<p>Main.</p>";
    QTest::newRow("function-signature") << "function-overload" << false << true << functions
                                        << "f(int, bool)" << "<p>Second.</p>";
    QTest::newRow("function-without-signature") << "function" << false << true << functions
                                                << "g" << "<p>Plain.</p>";
    // There is no mark for isVisible. The link with that text points to "visible-prop", and the
    // property's own description is returned.
    QTest::newRow("function-property-accessor") << "function" << false << true << functions
                                                << "isVisible()" << "<p>Holds visibility.</p>";
    QTest::newRow("function-unknown") << "function" << false << true << functions
                                      << "h(int)" << "";

    // Tables become plain lines: four hard blanks indent a row, one separates its cells and a line
    // break ends it.
    QTest::newRow("table-row") << "member" << true << true
                               << "<!-- $$$m --><table class=\"t\"><tr><td>a</td><td>b</td></tr>"
                                  "</table><!-- @@@m -->"
                               << "m" << "<p>&nbsp;&nbsp;&nbsp;&nbsp;a&nbsp;b<br /></p>";
    // The header and footer groups vanish with their contents, and the paragraph tags inside a
    // cell are dropped so that its text stays on the row's line.
    QTest::newRow("table-header-and-paragraph-cells")
            << "member" << true << true
            << "<!-- $$$m --><p><table><thead><tr class=\"h\"><th>H</th></tr></thead>"
               "<tr valign=\"top\"><td class=\"c\"><p>x</p></td></tr>"
               "<tfoot class=\"f\"></tfoot></table><!-- @@@m -->"
            << "m" << "<p>&nbsp;&nbsp;&nbsp;&nbsp;x<br /></p>";
    QTest::newRow("class-attribute-keeps-what-stood-before-the-last")
            << "member" << true << true
            << "<!-- $$$m --><span x class=\"1\" class=\"2\">t</span><!-- @@@m -->"
            << "m" << "<span x class=\"1\" >t</span>";
    // Each row once opened a scan over the rest of the text.
    QString enumTable = QLatin1String("<!-- $$$m --><table class=\"valuelist\">"
                                      "<tr><th>Constant</th><th>Value</th></tr>");
    QString enumLines;
    // Input and expected text grow together, one line per row, so that 5000 rows make any repeated
    // scan noticeable in the running time. The header row built above has no counterpart in the
    // expected text.
    for (int i = 0; i < 5000; ++i) {
        enumTable += QString::fromLatin1("<tr valign=\"top\"><td class=\"topAlign\"><code>Key%1"
                                         "</code></td><td class=\"topAlign\"><code>%1</code>"
                                         "</td></tr>\n").arg(i);
        enumLines += QString::fromLatin1("&nbsp;&nbsp;&nbsp;&nbsp;<code>Key%1</code>&nbsp;"
                                         "<code>%1</code><br />\n").arg(i);
    }
    enumTable += QLatin1String("</table><!-- @@@m -->");
    // Tags that never close: each once made a scan over the rest of the text.
    const QString unclosed = QLatin1String("<p>x</p>")
            + QString::fromLatin1("<a <div <table<ul<h1").repeated(20000);
    // The 20000 repeats of 20 characters make 400000 characters of tags without an end. They must
    // come back unchanged, since nothing in them can be matched as a complete tag.
    QTest::newRow("unclosed-tags") << "member" << true << true
                                   << "<!-- $$$m -->" + unclosed + "<!-- @@@m -->" << "m"
                                   << unclosed;
    QTest::newRow("long-enum-table") << "member" << true << true << enumTable << "m"
                                     << "<p>" + enumLines + "</p>";
    // The name "data-class" ends in "class" but has a hyphen before it, so the attribute must
    // survive.
    QTest::newRow("class-attribute-needs-a-blank-before")
            << "member" << true << true
            << "<!-- $$$m --><p>t</p><em data-class=\"a\">u</em><!-- @@@m -->"
            << "m" << "<p>t</p><em data-class=\"a\">u</em>";
    QTest::newRow("image-first") << "member" << true << true
                                 << "<!-- $$$m --><img src=\"i.png\"><img src=\"j.png\"><p>x</p>"
                                    "<!-- @@@m -->"
                                 << "m" << "<p>x</p>";
    // Headings turn into bold paragraphs, and bold tags already in the text are removed, which
    // leaves headings as the bold parts.
    QTest::newRow("headings-and-bold") << "member" << true << true
                                       << "<!-- $$$m --><h3>Title</h3><p><b>bold</b> text</p>"
                                          "<!-- @@@m -->"
                                       << "m" << "<p><b>Title</b></p><p>bold text</p>";
    QTest::newRow("heading-with-attributes") << "member" << true << true
                                             << "<!-- $$$m --><h3 class=\"fn\">T</h3><!-- @@@m -->"
                                             << "m" << "T</b></p>";
    // List items get the same indent and line break as table rows, and the list tags themselves
    // disappear.
    QTest::newRow("lists") << "member" << true << true
                           << "<!-- $$$m --><ul><li>one</li><li>two</li></ul><!-- @@@m -->"
                           << "m" << "&nbsp;&nbsp;&nbsp;&nbsp;one<br />"
                                     "&nbsp;&nbsp;&nbsp;&nbsp;two<br />";
    // A link keeps its text and loses its tags, while divisions, rulers, images and empty
    // paragraphs go entirely. Removing the class attribute leaves the blank that stood before it,
    // hence "<p >".
    QTest::newRow("links-lines-divisions-classes-images")
            << "member" << true << true
            << "<!-- $$$m --><div class=\"d\"><p class=\"c\">See <a href=\"x.html\">x</a>.</p>"
               "<hr /><img src=\"i.png\"/><p></p></div><!-- @@@m -->"
            << "m" << "<p >See x.</p>";

    // QML entries are found by an anchor made of the name and "-prop", and the text is taken from
    // the division that follows.
    QTest::newRow("qml-property") << "qml-property" << false << true
                                  << "<a name=\"width-prop\"></a><div class=\"qmldoc\">"
                                     "<p>Width of the item. In pixels.</p><p>More.</p></div>"
                                  << "width" << "<p>Width of the item. In pixels.</p>";
    // No "-prop" anchor exists for this name, so the "-signal" one is used. Unformatted output
    // keeps the division's tags.
    QTest::newRow("qml-signal") << "qml-property" << true << false
                                << "<a name=\"clicked-signal\"></a><div class=\"qmldoc\">"
                                   "<p>Emitted.</p></div>"
                                << "clicked" << "<div class=\"qmldoc\"><p>Emitted.</p></div>";
    // The anchor alone is not enough: without the division there is nothing that bounds the text.
    QTest::newRow("qml-property-without-division") << "qml-property" << false << true
                                                   << "<a name=\"width-prop\"></a><p>W.</p>"
                                                   << "width" << "";
    QTest::newRow("qml-property-missing") << "qml-property" << false << true
                                          << "<a name=\"height-prop\"></a>" << "width" << "";
    // The content runs from the anchor to an end mark that has "qmake-" before the name. The next
    // row leaves that mark out and gets an empty result.
    QTest::newRow("qmake") << "qmake" << false << true
                           << "<a name=\"CONFIG\"></a><p>Project configuration.</p>"
                              "<!-- @@@qmake-CONFIG -->"
                           << "CONFIG" << "<p>Project configuration.</p>";
    QTest::newRow("qmake-unterminated") << "qmake" << false << true
                                        << "<a name=\"CONFIG\"></a><p>x.</p>" << "CONFIG" << "";
}

void tst_HtmlDocExtractor::extract()
{
    QFETCH(QString, operation);
    QFETCH(bool, extended);
    QFETCH(bool, format);
    QFETCH(QString, html);
    QFETCH(QString, mark);
    QFETCH(QString, expected);

    // A new extractor for each row keeps the switches of one row from reaching the next; both must
    // be set before the extraction that reads them.
    HtmlDocExtractor extractor;
    extractor.setMode(extended ? HtmlDocExtractor::Extended : HtmlDocExtractor::FirstParagraph);
    extractor.applyFormatting(format);
    // The leading colons pick the helper at file scope. Without them the name would resolve to
    // this test method, which takes no arguments.
    QCOMPARE(::extract(extractor, operation, html, mark), expected);
}

QTEST_GUILESS_MAIN(tst_HtmlDocExtractor)

#include "tst_htmldocextractor.moc"
