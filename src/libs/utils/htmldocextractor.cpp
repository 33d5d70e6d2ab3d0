#include "htmldocextractor.h"

#include "stringutils.h"

#include <QStringList>

#include <algorithm>

namespace Utils {

static void removeAll(QString *html, const char *pattern)
{
    html->remove(createMinimalRegExp(QLatin1String(pattern)));
}

static void replaceAll(QString *html, const char *pattern, const char *replacement)
{
    html->replace(createMinimalRegExp(QLatin1String(pattern)), QLatin1String(replacement));
}

// Ends a rewrite that copied `html` up to `from` into `result`.
static void keepRest(QString *html, QString *result, int from)
{
    if (from == 0)
        return;
    *result += html->midRef(from);
    *html = *result;
}

// Each part after the first may start anywhere after the one before it, as
// "first.*second.*third" matches minimally. When the parts do not follow
// the first occurrence of the first part, they do not follow any later one
// either, so the scan ends there instead of retrying every start.
static bool findChain(const QString &text, int from, const QStringList &parts, int *start,
                      int *end)
{
    const int first = text.indexOf(parts.first(), from);
    if (first == -1)
        return false;
    int at = first + parts.first().size();
    for (int i = 1; i < parts.size(); ++i) {
        const int next = text.indexOf(parts.at(i), at);
        if (next == -1)
            return false;
        at = next + parts.at(i).size();
    }
    *start = first;
    *end = at;
    return true;
}

// A `prefix` standing right before a chain is replaced with it, as an
// optional "(?:prefix)" in front of the expression.
static void replaceChains(QString *html, const QStringList &parts, const QString &replacement,
                          const QString &prefix = QString())
{
    QString result;
    int from = 0;
    int start = 0;
    int end = 0;
    while (findChain(*html, from, parts, &start, &end)) {
        if (!prefix.isEmpty() && start - from >= prefix.size()
                && html->midRef(start - prefix.size(), prefix.size()) == prefix) {
            start -= prefix.size();
        }
        result += html->midRef(from, start - from);
        result += replacement;
        from = end;
    }
    keepRest(html, &result, from);
}

// As "<(.*\\s+)class=\".*\">" replaced minimally by "<\\1>": from a "<" up to
// the first "\">" after a class attribute that follows a blank; the match
// may run over several tags.
static void removeClassAttributes(QString *html)
{
    const QString classAttribute = QLatin1String("class=\"");
    const QString attributeEnd = QLatin1String("\">");
    QString result;
    int from = 0;
    for (;;) {
        const int open = html->indexOf(QLatin1Char('<'), from);
        if (open == -1)
            break;
        int attribute = html->indexOf(classAttribute, open + 2);
        while (attribute != -1 && !html->at(attribute - 1).isSpace())
            attribute = html->indexOf(classAttribute, attribute + 1);
        if (attribute == -1)
            break;
        const int close = html->indexOf(attributeEnd, attribute + classAttribute.size());
        if (close == -1)
            break;
        // The tag keeps as much as it can: the last such attribute before the end.
        for (int later = html->lastIndexOf(classAttribute, close - classAttribute.size());
             later > attribute; later = html->lastIndexOf(classAttribute, later - 1)) {
            if (html->at(later - 1).isSpace()) {
                attribute = later;
                break;
            }
        }
        result += html->midRef(from, open + 1 - from);
        result += html->midRef(open + 1, attribute - open - 1);
        result += QLatin1Char('>');
        from = close + attributeEnd.size();
    }
    keepRest(html, &result, from);
}

// As removing "<opening.*>|closing" minimally: a closing where `closing`
// gives its length, or an opening where `opening` gives the length of its
// start, up to the first ">" after that. Once no ">" follows an opening,
// none follows a later one, so no start is tried twice.
template<typename Opening, typename Closing>
static void removeTags(QString *html, Opening opening, Closing closing)
{
    QString result;
    int from = 0;
    bool openingsLeft = true;
    for (int at = html->indexOf(QLatin1Char('<')); at != -1;
         at = html->indexOf(QLatin1Char('<'), at)) {
        int end = -1;
        if (const int length = closing(*html, at)) {
            end = at + length;
        } else if (openingsLeft) {
            if (const int length = opening(*html, at)) {
                const int close = html->indexOf(QLatin1Char('>'), at + length);
                if (close == -1)
                    openingsLeft = false;
                else
                    end = close + 1;
            }
        }
        if (end == -1) {
            ++at;
            continue;
        }
        result += html->midRef(from, at - from);
        from = end;
        at = end;
    }
    keepRest(html, &result, from);
}

static bool startsAt(const QString &html, int at, QLatin1String text)
{
    return html.midRef(at, text.size()) == text;
}

// "<name" and a blank: the start of "<name\\s+.*>".
static int openingWithBlank(const QString &html, int at, QLatin1String name)
{
    const int blank = at + name.size();
    return startsAt(html, at, name) && blank < html.size() && html.at(blank).isSpace()
            ? name.size() + 1 : 0;
}

static int literal(const QString &html, int at, QLatin1String text)
{
    return startsAt(html, at, text) ? text.size() : 0;
}

// "<h" or "</h" (as `prefix`) and one digit.
static int headingStart(const QString &html, int at, QLatin1String prefix)
{
    const int digit = at + prefix.size();
    return startsAt(html, at, prefix) && digit < html.size() && html.at(digit).isDigit()
            ? prefix.size() + 1 : 0;
}

void HtmlDocExtractor::setMode(Mode mode)
{
    m_mode = mode;
}

void HtmlDocExtractor::applyFormatting(bool format)
{
    m_formatContents = format;
}

QString HtmlDocExtractor::getClassOrNamespaceBrief(const QString &html, const QString &mark) const
{
    QString contents = getMarkedContents(html, mark + QLatin1String("-brief"), mark);
    if (!contents.isEmpty() && m_formatContents)
        contents.remove(QLatin1String("<a href=\"#details\">More...</a>"));
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getClassOrNamespaceDescription(const QString &html,
                                                         const QString &mark) const
{
    if (m_mode == FirstParagraph)
        return getClassOrNamespaceBrief(html, mark);

    QString contents = getMarkedContents(html, mark + QLatin1String("-description"), mark);
    if (!contents.isEmpty() && m_formatContents)
        contents.remove(QLatin1String("Detailed Description"));
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getQmlComponentDescription(const QString &html,
                                                     const QString &mark) const
{
    return getClassOrNamespaceDescription(html, mark);
}

QString HtmlDocExtractor::getMemberDescription(const QString &html, const QString &mark) const
{
    QString contents = getMarkedContents(html, mark, mark);
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getFunctionDescription(const QString &html, const QString &mark,
                                                 bool mainOverload) const
{
    QString plainName = mark;
    QString startMark = mark;
    const int parenthesis = mark.indexOf(QLatin1Char('('));
    if (parenthesis != -1) {
        plainName = mark.left(parenthesis);
        startMark = plainName;
        if (mainOverload) {
            startMark += QLatin1String("[overload1]");
        } else {
            QString signature = mark.mid(parenthesis);
            signature.remove(createMinimalRegExp(QLatin1String("[\\(\\), ]")));
            startMark += signature;
        }
    }

    QString contents = getMarkedContents(html, startMark, plainName);
    processOutput(&contents);
    if (!contents.isEmpty())
        return contents;

    // The function may be the accessor of a documented property.
    const QString linkPattern = QString::fromLatin1("<a href=\"[a-z\\.]+#([A-Za-z]+)-prop\">%1</a>");
    QRegExp propertyLink = createMinimalRegExp(linkPattern.arg(plainName));
    if (html.indexOf(propertyLink) == -1)
        return contents;
    const QString property = propertyLink.cap(1);
    contents = getMarkedContents(html, property + QLatin1String("-prop"), property);
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getQmlPropertyDescription(const QString &html, const QString &mark) const
{
    QString anchor = QString::fromLatin1("<a name=\"%1-prop\">").arg(mark);
    int index = html.indexOf(anchor);
    if (index == -1) {
        anchor = QString::fromLatin1("<a name=\"%1-signal\">").arg(mark);
        index = html.indexOf(anchor);
    }
    if (index == -1)
        return QString();

    QString contents = html.mid(index + anchor.size());
    index = contents.indexOf(QLatin1String("<div class=\"qmldoc\"><p>"));
    if (index == -1)
        return QString();
    contents = contents.mid(index);
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getQMakeVariableOrFunctionDescription(const QString &html,
                                                                const QString &mark) const
{
    const QString anchor = QString::fromLatin1("<a name=\"%1\"></a>").arg(mark);
    int index = html.indexOf(anchor);
    if (index == -1)
        return QString();

    QString contents = html.mid(index + anchor.size());
    index = contents.indexOf(QLatin1String("<!-- @@@qmake"));
    if (index == -1)
        return QString();
    contents = contents.left(index);
    processOutput(&contents);
    return contents;
}

QString HtmlDocExtractor::getMarkedContents(const QString &html, const QString &startMark,
                                            const QString &endMark) const
{
    int start = html.indexOf(QLatin1String("$$$") + startMark);
    if (start == -1)
        return QString();
    start = html.indexOf(QLatin1String("-->"), start);
    if (start == -1)
        return QString();
    const int end = html.indexOf(QLatin1String("<!-- @@@") + endMark, start);
    if (end == -1)
        return QString();
    start += 3;
    return html.mid(start, end - start);
}

void HtmlDocExtractor::processOutput(QString *html) const
{
    if (html->isEmpty())
        return;
    if (m_mode == FirstParagraph)
        keepFirstParagraph(html);
    if (!html->isEmpty() && m_formatContents)
        formatContents(html);
}

// A paragraph opened far into the text is not the item's own description.
void HtmlDocExtractor::keepFirstParagraph(QString *html) const
{
    const QString paragraph = QLatin1String("<p>");
    int index = html->indexOf(paragraph);
    if (index == -1 || index >= 400) {
        html->clear();
        return;
    }
    // A note paragraph comes before the real first one.
    if (html->indexOf(QLatin1String("<p><i>")) == index
            || html->indexOf(QLatin1String("<p><tt>")) == index
            || html->indexOf(QLatin1String("<p>[Conditional]</p>")) == index) {
        index = html->indexOf(paragraph, index + 6);
    }
    const int endIndex = html->indexOf(QLatin1String("</p>"), index + 3);
    if (endIndex == -1) {
        html->clear();
        return;
    }
    // Cut after the last full sentence; a paragraph without one is kept whole.
    const int period = html->lastIndexOf(QLatin1Char('.'), endIndex);
    if (period != -1) {
        html->truncate(period + 1);
        html->append(QLatin1String("</p>"));
    } else {
        html->truncate(endIndex + 4);
    }
}

// Reduces reference markup to what a tool tip shows well.
void HtmlDocExtractor::formatContents(QString *html)
{
    const auto noClosing = [](const QString &, int) { return 0; };
    html->remove(QLatin1String("<b>"));
    html->remove(QLatin1String("</b>"));
    // Headings become bold paragraphs.
    replaceAll(html, "<h\\d{1}>", "<p><b>");
    replaceAll(html, "</h\\d{1}>", "</b></p>");
    // Table rows become indented lines.
    replaceChains(html, {"<table", ">"}, QLatin1String("<p>"), QLatin1String("<p>"));
    html->replace(QLatin1String("</table>"), QLatin1String("</p>"));
    replaceChains(html, {"<thead", ">"}, QString());
    html->remove(QLatin1String("</thead>"));
    replaceChains(html, {"<tfoot", ">"}, QString());
    html->remove(QLatin1String("</tfoot>"));
    replaceChains(html, {"<tr", "><th", ">", "</th></tr>"}, QString());
    html->replace(QLatin1String("</td><td"), QLatin1String("</td>&nbsp;<td"));
    replaceChains(html, {"<td", "><p>"}, QString());
    replaceChains(html, {"<td", ">"}, QString());
    removeAll(html, "(?:</p>)?</td>");
    replaceChains(html, {"<tr", ">"}, QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;"));
    html->replace(QLatin1String("</tr>"), QLatin1String("<br />"));
    // List items become indented lines.
    removeTags(html, [](const QString &text, int at) {
        return std::max(literal(text, at, QLatin1String("<ul")),
                        literal(text, at, QLatin1String("<ol")));
    }, noClosing);
    removeAll(html, "</(?:ul|ol)>");
    html->replace(QLatin1String("<li>"), QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;"));
    html->replace(QLatin1String("</li>"), QLatin1String("<br />"));
    // Links, rules and divisions go; a tag keeps what stood before its class.
    removeTags(html, [](const QString &text, int at) {
        return openingWithBlank(text, at, QLatin1String("<a"));
    }, [](const QString &text, int at) { return literal(text, at, QLatin1String("</a>")); });
    removeAll(html, "<hr\\s+/>");
    // "<div\\s+.*/\\s*>" would end no earlier than "<div\\s+.*>".
    removeTags(html, [](const QString &text, int at) {
        return openingWithBlank(text, at, QLatin1String("<div"));
    }, [](const QString &text, int at) { return literal(text, at, QLatin1String("</div>")); });
    removeClassAttributes(html);
    // Headings with attributes, images and what is left empty go as well.
    removeTags(html, [](const QString &text, int at) {
        return headingStart(text, at, QLatin1String("<h"));
    }, [](const QString &text, int at) {
        const int length = headingStart(text, at, QLatin1String("</h"));
        return length && startsAt(text, at + length, QLatin1String(">")) ? length + 1 : 0;
    });
    replaceChains(html, {"<img", ">"}, QString());
    removeAll(html, "<p></p>");
}

} // namespace Utils
