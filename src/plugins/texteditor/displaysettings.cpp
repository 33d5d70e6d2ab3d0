/*
 * Moves the display switches between DisplaySettings, a variant map and QSettings, and compares
 * two sets of them. toMap and fromMap join the caller's prefix to the same key constants, so what
 * one writes the other finds again. The QSettings pair hands the object, the category and a fixed
 * postfix to the shared helpers in settingsutils. A new switch needs a key here and an entry in
 * toMap, fromMap and equals.
 */
#include "displaysettings.h"

#include "settingsutils.h"

namespace TextEditor {

// Stored keys, misspellings and suffixes included: existing user settings use them.
static const char displayLineNumbersKey[] = "DisplayLineNumbers";
static const char textWrappingKey[] = "TextWrapping";
static const char visualizeWhitespaceKey[] = "VisualizeWhitespace";
static const char displayFoldingMarkersKey[] = "DisplayFoldingMarkers";
static const char highlightCurrentLineKey[] = "HighlightCurrentLine2Key";
static const char highlightBlocksKey[] = "HighlightBlocksKey";
static const char animateMatchingParenthesesKey[] = "AnimateMatchingParenthesesKey";
static const char highlightMatchingParenthesesKey[] = "HightlightMatchingParenthesesKey";
static const char markTextChangesKey[] = "MarkTextChanges";
static const char autoFoldFirstCommentKey[] = "AutoFoldFirstComment";
static const char centerCursorOnScrollKey[] = "CenterCursorOnScroll";
static const char openLinksInNextSplitKey[] = "OpenLinksInNextSplitKey";
static const char displayFileEncodingKey[] = "DisplayFileEncoding";
static const char scrollBarHighlightsKey[] = "ScrollBarHighlights";
// Passed with the category to both helpers; saving and loading must use the same postfix to meet
// in the same place.
static const char groupPostfix[] = "DisplaySettings";

void DisplaySettings::toSettings(const QString &category, QSettings *s) const
{
    Internal::toSettings(QLatin1String(groupPostfix), category, s, this);
}

void DisplaySettings::fromSettings(const QString &category, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), category, s, this);
}

// Writes every switch, including those still at their default. An entry already in the map under
// the same key is replaced, while entries under other keys stay, so one map can carry several
// prefixes.
void DisplaySettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(displayLineNumbersKey), m_displayLineNumbers);
    map->insert(prefix + QLatin1String(textWrappingKey), m_textWrapping);
    map->insert(prefix + QLatin1String(visualizeWhitespaceKey), m_visualizeWhitespace);
    map->insert(prefix + QLatin1String(displayFoldingMarkersKey), m_displayFoldingMarkers);
    map->insert(prefix + QLatin1String(highlightCurrentLineKey), m_highlightCurrentLine);
    map->insert(prefix + QLatin1String(highlightBlocksKey), m_highlightBlocks);
    map->insert(prefix + QLatin1String(animateMatchingParenthesesKey),
                m_animateMatchingParentheses);
    map->insert(prefix + QLatin1String(highlightMatchingParenthesesKey),
                m_highlightMatchingParentheses);
    map->insert(prefix + QLatin1String(markTextChangesKey), m_markTextChanges);
    map->insert(prefix + QLatin1String(autoFoldFirstCommentKey), m_autoFoldFirstComment);
    map->insert(prefix + QLatin1String(centerCursorOnScrollKey), m_centerCursorOnScroll);
    map->insert(prefix + QLatin1String(openLinksInNextSplitKey), m_openLinksInNextSplit);
    map->insert(prefix + QLatin1String(displayFileEncodingKey), m_displayFileEncoding);
    map->insert(prefix + QLatin1String(scrollBarHighlightsKey), m_scrollBarHighlights);
}

// Reads into the existing object rather than resetting it, so a key that the map lacks leaves its
// field alone. With the prefix "x" and a map that holds only "xTextWrapping" = true,
// m_textWrapping becomes true and the other fields keep their values.
void DisplaySettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // The field's current value is the fallback of the lookup, which is what makes older settings
    // without a newer key keep the default. toBool also accepts text, as settings backends may
    // return strings: "false", "0" and the empty string read as false, other text as true.
    const auto read = [&](const char *key, bool *field) {
        *field = map.value(prefix + QLatin1String(key), *field).toBool();
    };
    read(displayLineNumbersKey, &m_displayLineNumbers);
    read(textWrappingKey, &m_textWrapping);
    read(visualizeWhitespaceKey, &m_visualizeWhitespace);
    read(displayFoldingMarkersKey, &m_displayFoldingMarkers);
    read(highlightCurrentLineKey, &m_highlightCurrentLine);
    read(highlightBlocksKey, &m_highlightBlocks);
    read(animateMatchingParenthesesKey, &m_animateMatchingParentheses);
    read(highlightMatchingParenthesesKey, &m_highlightMatchingParentheses);
    read(markTextChangesKey, &m_markTextChanges);
    read(autoFoldFirstCommentKey, &m_autoFoldFirstComment);
    read(centerCursorOnScrollKey, &m_centerCursorOnScroll);
    read(openLinksInNextSplitKey, &m_openLinksInNextSplit);
    read(displayFileEncodingKey, &m_displayFileEncoding);
    read(scrollBarHighlightsKey, &m_scrollBarHighlights);
}

// Every field takes part. DisplaySettingsPage::apply saves and announces only when this reports a
// difference, so a field left out here would be lost when it is the only one changed.
bool DisplaySettings::equals(const DisplaySettings &other) const
{
    return m_displayLineNumbers == other.m_displayLineNumbers
        && m_textWrapping == other.m_textWrapping
        && m_visualizeWhitespace == other.m_visualizeWhitespace
        && m_displayFoldingMarkers == other.m_displayFoldingMarkers
        && m_highlightCurrentLine == other.m_highlightCurrentLine
        && m_highlightBlocks == other.m_highlightBlocks
        && m_animateMatchingParentheses == other.m_animateMatchingParentheses
        && m_highlightMatchingParentheses == other.m_highlightMatchingParentheses
        && m_markTextChanges == other.m_markTextChanges
        && m_autoFoldFirstComment == other.m_autoFoldFirstComment
        && m_centerCursorOnScroll == other.m_centerCursorOnScroll
        && m_openLinksInNextSplit == other.m_openLinksInNextSplit
        && m_displayFileEncoding == other.m_displayFileEncoding
        && m_scrollBarHighlights == other.m_scrollBarHighlights;
}

} // namespace TextEditor
