/*
 * Turns stored snippet content into text with placeholder ranges, and into rich text for a tool
 * tip. parse() expands macros first and hands the outcome to scanPlaceholders(), which strips
 * delimiters, escapes and case suffixes while noting where each placeholder lands in the stripped
 * text. A suffix becomes a pointer to one of three constant mangler objects. detailHtml() works on
 * the raw content instead and counts delimiters itself.
 */
#include "snippet.h"

#include "namemangler.h"

#include <utils/macroexpander.h>
#include <utils/templateengine.h>

namespace TextEditor {

namespace {

const QChar variableDelimiter(QLatin1Char('$'));
const QChar escapeChar(QLatin1Char('\\'));
const QChar manglerMarker(QLatin1Char(':'));

class UppercaseMangler : public NameMangler
{
public:
    Core::Id id() const override { return "TextEditor::UppercaseMangler"; }
    QString mangle(const QString &text) const override { return text.toUpper(); }
};

class LowercaseMangler : public NameMangler
{
public:
    Core::Id id() const override { return "TextEditor::LowercaseMangler"; }
    QString mangle(const QString &text) const override { return text.toLower(); }
};

// Changes only the first character and keeps the case of the rest, so "fooBar" becomes "FooBar".
class TitlecaseMangler : public NameMangler
{
public:
    Core::Id id() const override { return "TextEditor::TitlecaseMangler"; }

    QString mangle(const QString &text) const override
    {
        if (text.isEmpty())
            return text;
        QString result = text;
        // A first character outside the basic plane is a surrogate pair.
        if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) {
            // The two halves have to be converted as one code point; neither has a title case
            // alone.
            const uint title = QChar::toTitleCase(QChar::surrogateToUcs4(text.at(0), text.at(1)));
            result.replace(0, 2, QString::fromUcs4(&title, 1));
            return result;
        }
        result[0] = text.at(0).toTitleCase();
        return result;
    }
};

// Stateless and shared: placeholder ranges and the overlay only point at them.
const UppercaseMangler uppercaseMangler{};
const LowercaseMangler lowercaseMangler{};
const TitlecaseMangler titlecaseMangler{};

// Null for an unknown suffix, including the null QChar the scanner passes when a colon ends the
// text. Case matters, so ":U" is an error.
const NameMangler *manglerForSuffix(QChar suffix)
{
    switch (suffix.unicode()) {
    case 'u':
        return &uppercaseMangler;
    case 'l':
        return &lowercaseMangler;
    case 'c':
        return &titlecaseMangler;
    default:
        return nullptr;
    }
}

// content     := (escape | placeholder | char)*
// placeholder := '$' (escape | char but ':' and '$')* [':' ('u' | 'l' | 'c')] '$'
// escape      := '\\' ('\\' | '$'); any other backslash is a char
// Fills in the text and ranges; false on a syntax error.
bool scanPlaceholders(const QString &text, Snippet::ParseResult *result)
{
    // Offset of the open placeholder in the output, not the input; -1 means none is open. "a
    // $b:u$" gives the text "a b" and a range with start 2, length 1 and the uppercase mangler.
    int start = -1;
    const NameMangler *mangler = nullptr;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar current = text.at(i);
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();

        if (current == variableDelimiter) {
            if (start < 0) {
                start = result->text.size();
            } else {
                result->placeholders.append({start, int(result->text.size()) - start, mangler});
                mangler = nullptr;
                start = -1;
            }
            continue;
        }
        if (mangler)
            return false; // only the closing delimiter may follow a suffix
        // Outside a placeholder a colon is ordinary text.
        if (current == manglerMarker && start >= 0) {
            mangler = manglerForSuffix(next);
            if (!mangler)
                return false;
            // Skips the suffix letter, which the check above would otherwise reject as text after
            // a suffix.
            ++i;
            continue;
        }
        if (current == escapeChar && (next == escapeChar || next == variableDelimiter)) {
            result->text.append(next);
            ++i;
            continue;
        }
        result->text.append(current);
    }
    // A placeholder still open at the end is a syntax error.
    return start < 0;
}

} // namespace

Snippet::Snippet(const QString &groupId, const QString &id)
    : m_groupId(groupId)
    , m_id(id)
{
}

QString Snippet::detailHtml() const
{
    // Escaping has to come first, or the tags and entities added below would be escaped too.
    QString escaped = m_content.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));

    QString detail = QLatin1String("<nobr>");
    detail.reserve(escaped.size() + 16);
    int delimiters = 0;
    for (int i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        if (c != variableDelimiter) {
            detail.append(c);
            continue;
        }
        if (delimiters % 2 == 0) {
            detail.append(QLatin1String("<b>"));
        } else {
            // An odd count means a delimiter came earlier, so i is at least 1 here. "$$" has no
            // name to show and gets bold dots.
            if (escaped.at(i - 1) == variableDelimiter)
                detail.append(QLatin1String("..."));
            detail.append(QLatin1String("</b>"));
        }
        ++delimiters;
    }
    return detail;
}

// Accepts "_a1" but not "1a", as a digit may not come first.
bool Snippet::isTriggerValid(const QString &trigger)
{
    if (trigger.isEmpty())
        return false;
    // Code points, so that letters outside the basic plane count as letters.
    const QVector<uint> codePoints = trigger.toUcs4();
    for (int i = 0; i < codePoints.size(); ++i) {
        const uint c = codePoints.at(i);
        if (QChar::isLetter(c) || c == '_')
            continue;
        if (i > 0 && QChar::isDigit(c))
            continue;
        return false;
    }
    return true;
}

Snippet::ParseResult Snippet::parse(const QString &content)
{
    ParseResult result;
    QString errorMessage;
    // Macros are expanded before the scan, so dollar signs and backslashes they bring in count as
    // placeholder syntax.
    const QString processed = Utils::TemplateEngine::expandTemplate(Utils::globalMacroExpander(),
                                                                    content, &errorMessage);
    if (!errorMessage.isEmpty()) {
        result.text = content;
        result.errorMessage = errorMessage;
        return result;
    }

    result.text.reserve(processed.size());
    if (!scanPlaceholders(processed, &result)) {
        // The failed scan may have left partial text and ranges. errorMessage stays empty on this
        // path, so only success tells callers of the failure.
        result.text = processed;
        result.placeholders.clear();
        return result;
    }
    result.success = true;
    return result;
}

} // namespace TextEditor
