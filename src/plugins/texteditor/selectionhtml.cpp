#include "selectionhtml.h"

#include "textdocumentlayout.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVector>

#include <vector>

namespace TextEditor::Internal {

namespace {

// How Qt's export opens a paragraph whose block format is only preformatted.
const char paragraphStyle[] = " margin-top:0px; margin-bottom:0px; margin-left:0px; "
                              "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">";
const char emptyParagraphType[] = "-qt-paragraph-type:empty;";

// Qt's export up to the body, which carries the default font of a new document.
QString documentStart()
{
    const QString html = QTextDocument().toHtml();
    const int body = html.indexOf(QLatin1String("<body"));
    return html.left(html.indexOf(QLatin1Char('>'), body) + 1);
}

// The span style of each format seen, as Qt's export writes it for a new
// document: taken from the export of one character in that format, so that
// every property the export knows comes out the same.
class FormatStyles
{
public:
    int id(const QTextCharFormat &format)
    {
        const int known = m_formats.indexOf(format);
        if (known >= 0)
            return known;
        m_formats.append(format);
        m_styles.append(styleOf(format));
        return m_formats.size() - 1;
    }

    const QString &style(int id) const { return m_styles.at(id); }

private:
    static QString styleOf(const QTextCharFormat &format)
    {
        QTextDocument document;
        QTextCursor(&document).insertText(QString(QLatin1Char('x')), format);
        const QString html = document.toHtml();
        const QLatin1String open("<span style=\"");
        const int start = html.indexOf(open);
        if (start < 0)
            return QString();
        const int end = html.indexOf(QLatin1String("\">"), start + open.size());
        return html.mid(start + open.size(), end - start - open.size());
    }

    QVector<QTextCharFormat> m_formats;
    QVector<QString> m_styles;
};

void appendEscaped(QString *html, const QChar *text, int length)
{
    int plainStart = 0;
    for (int i = 0; i < length; ++i) {
        const char *escaped = nullptr;
        switch (text[i].unicode()) {
        case '<': escaped = "&lt;"; break;
        case '>': escaped = "&gt;"; break;
        case '&': escaped = "&amp;"; break;
        case '"': escaped = "&quot;"; break;
        case '\n':
        case QChar::LineSeparator: escaped = "<br />"; break;
        default: continue;
        }
        html->append(text + plainStart, i - plainStart);
        html->append(QLatin1String(escaped));
        plainStart = i + 1;
    }
    html->append(text + plainStart, length - plainStart);
}

void fill(std::vector<int> &ids, int start, int length, int id)
{
    const int end = qMin(start + length, int(ids.size()));
    for (int i = qMax(0, start); i < end; ++i)
        ids[size_t(i)] = id;
}

// The characters from..to of a line, each run of one format in its span.
void appendLine(QString *html, const QTextBlock &block, int from, int to, FormatStyles &styles,
                std::vector<int> &ids)
{
    html->append(QLatin1String("\n<pre style=\""));
    if (from == to) {
        html->append(QLatin1String(emptyParagraphType));
        html->append(QLatin1String(paragraphStyle));
        html->append(QLatin1String("<br /></pre>"));
        return;
    }
    html->append(QLatin1String(paragraphStyle));

    // Per character of the line: the document's format, then the layout's
    // ranges in their order, each replacing what it covers.
    ids.assign(size_t(block.length() - 1), 0);
    const int blockPosition = block.position();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        fill(ids, fragment.position() - blockPosition, fragment.length(),
             styles.id(fragment.charFormat()));
    }
    const QVector<QTextLayout::FormatRange> ranges = TextDocumentLayout::formats(block);
    for (const QTextLayout::FormatRange &range : ranges)
        fill(ids, range.start, range.length, styles.id(range.format));

    const QString text = block.text();
    int runStart = from;
    while (runStart < to) {
        const int id = ids[size_t(runStart)];
        int runEnd = runStart + 1;
        while (runEnd < to && ids[size_t(runEnd)] == id)
            ++runEnd;
        const QString &style = styles.style(id);
        if (!style.isEmpty()) {
            html->append(QLatin1String("<span style=\""));
            html->append(style);
            html->append(QLatin1String("\">"));
        }
        appendEscaped(html, text.constData() + runStart, runEnd - runStart);
        if (!style.isEmpty())
            html->append(QLatin1String("</span>"));
        runStart = runEnd;
    }
    html->append(QLatin1String("</pre>"));
}

} // namespace

QString selectionToHtml(const QTextCursor &cursor,
                        const std::function<bool(int blockNumber)> &isLineShown)
{
    const QTextDocument *document = cursor.document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = document->findBlock(start);
    const QTextBlock last = document->findBlock(end);

    QString html = documentStart();
    // The text, its markup per line and a few spans per line.
    html.reserve(html.size() + (end - start) + (last.blockNumber() - first.blockNumber() + 1) * 160);
    FormatStyles styles;
    std::vector<int> ids;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const bool isLast = block == last;
        if (isLineShown(block.blockNumber())) {
            const int blockPosition = block.position();
            const int from = qMax(start, blockPosition) - blockPosition;
            const int to = qMin(end, blockPosition + block.length() - 1) - blockPosition;
            appendLine(&html, block, from, to, styles, ids);
        } else if (isLast) {
            // The line break before it was selected and stays.
            appendLine(&html, block, 0, 0, styles, ids);
        }
        if (isLast)
            break;
    }
    html.append(QLatin1String("</body></html>"));
    return html;
}

} // namespace TextEditor::Internal
