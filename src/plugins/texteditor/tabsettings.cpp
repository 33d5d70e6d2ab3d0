#include "tabsettings.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace TextEditor {

static const char spacesForTabsKey[] = "SpacesForTabs";
static const char autoSpacesForTabsKey[] = "AutoSpacesForTabs";
static const char tabSizeKey[] = "TabSize";
static const char indentSizeKey[] = "IndentSize";
static const char paddingModeKey[] = "PaddingMode";

void TabSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(spacesForTabsKey), tabPolicy != TabsOnly);
    map->insert(prefix + QLatin1String(autoSpacesForTabsKey), tabPolicy == Mixed);
    map->insert(prefix + QLatin1String(tabSizeKey), tabSize);
    map->insert(prefix + QLatin1String(indentSizeKey), indentSize);
    map->insert(prefix + QLatin1String(paddingModeKey), int(continuationAlignBehavior));
}

void TabSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    const bool spacesForTabs = map.value(prefix + QLatin1String(spacesForTabsKey), true).toBool();
    const bool autoSpacesForTabs
        = map.value(prefix + QLatin1String(autoSpacesForTabsKey), false).toBool();
    tabPolicy = spacesForTabs ? (autoSpacesForTabs ? Mixed : SpacesOnly) : TabsOnly;
    setTabSize(map.value(prefix + QLatin1String(tabSizeKey), tabSize).toInt());
    setIndentSize(map.value(prefix + QLatin1String(indentSizeKey), indentSize).toInt());
    continuationAlignBehavior = ContinuationAlignBehavior(
        map.value(prefix + QLatin1String(paddingModeKey), int(continuationAlignBehavior)).toInt());
}

void TabSettings::setTabSize(int size)
{
    tabSize = std::clamp(size, 1, MaxSize);
}

void TabSettings::setIndentSize(int size)
{
    indentSize = std::clamp(size, 1, MaxSize);
}

int TabSettings::nextTabStop(int column) const
{
    return column - (column % tabSize) + tabSize;
}

int TabSettings::columnAt(const QString &text, int position) const
{
    int column = 0;
    for (int i = 0; i < position; ++i)
        column = text.at(i) == QLatin1Char('\t') ? nextTabStop(column) : column + 1;
    return column;
}

int TabSettings::textColumnWidth(const QString &text, int startColumn) const
{
    int column = startColumn;
    for (const QChar c : text)
        column = c == QLatin1Char('\t') ? nextTabStop(column) : column + 1;
    return column - startColumn;
}

int TabSettings::indentationColumn(const QString &text) const
{
    return columnAt(text, firstNonSpaceIndex(text));
}

int TabSettings::positionForColumn(const QString &text, int column, int *offset,
                                   bool allowOverstep) const
{
    int reached = 0;
    int i = 0;
    const int length = text.length();
    while ((i < length || allowOverstep) && reached < column) {
        if (i < length && text.at(i) == QLatin1Char('\t'))
            reached = nextTabStop(reached);
        else
            ++reached;
        ++i;
    }
    if (offset)
        *offset = column - reached;
    return i;
}

int TabSettings::stepIndentColumn(int column, bool forward) const
{
    const int aligned = indentSize * (column / indentSize);
    if (forward)
        return aligned + indentSize;
    if (aligned < column)
        return aligned;
    return std::max(aligned - indentSize, 0);
}

int TabSettings::alignedIndentPosition(const QString &text) const
{
    const int i = firstNonSpaceIndex(text);
    return i - (columnAt(text, i) % indentSize);
}

int TabSettings::trailingIndentSpaces(const QString &text) const
{
    int count = 0;
    for (int i = firstNonSpaceIndex(text) - 1; i >= 0 && text.at(i) == QLatin1Char(' '); --i)
        ++count;
    return count;
}

// The first character of the nearest line above or below that starts with a
// space or a tab decides; the line above wins at equal distance.
bool TabSettings::spacesForTabsAt(const QTextBlock &block) const
{
    if (tabPolicy == Mixed && block.isValid()) {
        const QTextDocument *doc = block.document();
        QTextBlock upper = block;
        QTextBlock lower = block;
        for (int step = 0; step < 100; ++step) {
            if (upper.isValid())
                upper = upper.previous();
            if (lower.isValid())
                lower = lower.next();
            for (const QTextBlock &b : {upper, lower}) {
                if (!b.isValid() || b.length() == 0)
                    continue;
                const QChar c = doc->characterAt(b.position());
                if (c == QLatin1Char(' '))
                    return true;
                if (c == QLatin1Char('\t'))
                    return false;
            }
            if (!upper.isValid() && !lower.isValid())
                break;
        }
    }
    return tabPolicy != TabsOnly;
}

bool TabSettings::hasCleanIndentation(const QTextBlock &block) const
{
    const bool spaces = spacesForTabsAt(block);
    int spaceCount = 0;
    const QString text = block.text();
    for (const QChar c : text) {
        if (!c.isSpace())
            return true;
        if (c == QLatin1Char(' ')) {
            ++spaceCount;
            if (!spaces && spaceCount == tabSize)
                return false;
        } else if (c == QLatin1Char('\t')) {
            if (spaces || spaceCount != 0)
                return false;
        }
    }
    return true;
}

QString TabSettings::indentationText(int startColumn, int targetColumn,
                                     const QTextBlock &block) const
{
    targetColumn = std::max(startColumn, targetColumn);
    if (spacesForTabsAt(block))
        return QString(targetColumn - startColumn, QLatin1Char(' '));

    QString text;
    const int alignedStart = nextTabStop(startColumn);
    if (alignedStart > startColumn && alignedStart <= targetColumn) {
        text += QLatin1Char('\t');
        startColumn = alignedStart;
    }
    if (targetColumn != startColumn) {
        const int tabs = (targetColumn - startColumn) / tabSize;
        text += QString(tabs, QLatin1Char('\t'));
        text += QString(targetColumn - startColumn - tabs * tabSize, QLatin1Char(' '));
    }
    return text;
}

void TabSettings::replaceIndentation(const QTextBlock &block, const QString &indent) const
{
    const QString text = block.text();
    if (text.length() == indent.length() && text == indent)
        return;
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    // In text order: moving "right" goes backwards on a right-to-left line.
    cursor.setPosition(block.position() + firstNonSpaceIndex(text), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertText(indent);
    cursor.endEditBlock();
}

void TabSettings::indentLine(const QTextBlock &block, int newIndent, int padding) const
{
    switch (continuationAlignBehavior) {
    case AlignNotAtAll:
        newIndent -= padding;
        padding = 0;
        break;
    case AlignWithRegularIndent:
        padding = 0;
        break;
    default:
        break;
    }

    const QString indent = tabPolicy == TabsOnly
        ? indentationText(0, newIndent - padding, block) + QString(padding, QLatin1Char(' '))
        : indentationText(0, newIndent, block);
    replaceIndentation(block, indent);
}

void TabSettings::shiftIndentation(const QTextBlock &block, int delta) const
{
    const QString text = block.text();
    const int oldIndent = columnAt(text, firstNonSpaceIndex(text));
    const int newIndent = std::max(oldIndent + delta, 0);
    if (newIndent == oldIndent)
        return;

    QString indent;
    if (tabPolicy == TabsOnly && indentSize == tabSize) {
        const int padding = std::min(trailingIndentSpaces(text), newIndent);
        indent = indentationText(0, newIndent - padding, block) + QString(padding, QLatin1Char(' '));
    } else {
        indent = indentationText(0, newIndent, block);
    }
    replaceIndentation(block, indent);
}

int TabSettings::firstNonSpaceIndex(const QString &text)
{
    int i = 0;
    while (i < text.length() && text.at(i).isSpace())
        ++i;
    return i;
}

QString TabSettings::leadingWhitespace(const QString &text)
{
    return text.left(firstNonSpaceIndex(text));
}

bool TabSettings::cursorInLeadingWhitespace(const QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    return firstNonSpaceIndex(block.text()) >= cursor.position() - block.position();
}

int TabSettings::whitespaceBefore(const QString &text, int position)
{
    if (position > text.length())
        return 0;
    int i = position;
    while (i > 0 && text.at(i - 1).isSpace())
        --i;
    return position - i;
}

int TabSettings::trailingWhitespaceLength(const QString &text)
{
    int i = text.length();
    while (i > 0 && text.at(i - 1).isSpace())
        --i;
    return text.length() - i;
}

void TabSettings::stripTrailingWhitespace(QTextCursor cursor, const QTextBlock &block)
{
    const int n = trailingWhitespaceLength(block.text());
    if (n <= 0)
        return;
    cursor.setPosition(block.position() + block.length() - 1);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, n);
    cursor.removeSelectedText();
}

bool TabSettings::equals(const TabSettings &other) const
{
    return tabPolicy == other.tabPolicy && tabSize == other.tabSize
        && indentSize == other.indentSize
        && continuationAlignBehavior == other.continuationAlignBehavior;
}

} // namespace TextEditor
