/*
 * Saves and loads the typing settings and decides whether the Tab key indents at a given cursor.
 * The settings calls pass this object to shared helpers with a group name, while toMap() and
 * fromMap() define the keys and must agree on them.
 */
#include "typingsettings.h"

#include "settingsutils.h"

#include <QTextCursor>
#include <QTextDocument>

namespace TextEditor {

static const char autoIndentKey[] = "AutoIndent";
static const char tabKeyBehaviorKey[] = "TabKeyBehavior";
static const char smartBackspaceBehaviorKey[] = "SmartBackspaceBehavior";
static const char groupPostfix[] = "TypingSettings";

void TypingSettings::toSettings(const QString &category, QSettings *s) const
{
    Internal::toSettings(QLatin1String(groupPostfix), category, s, this);
}

void TypingSettings::fromSettings(const QString &category, const QSettings *s)
{
    Internal::fromSettings(QLatin1String(groupPostfix), category, s, this);
}

void TypingSettings::toMap(const QString &prefix, QVariantMap *map) const
{
    map->insert(prefix + QLatin1String(autoIndentKey), autoIndent);
    // Stored as a plain int, which fromMap() checks against the range of the enum.
    map->insert(prefix + QLatin1String(tabKeyBehaviorKey), int(tabKeyBehavior));
    map->insert(prefix + QLatin1String(smartBackspaceBehaviorKey), int(smartBackspaceBehavior));
}

void TypingSettings::fromMap(const QString &prefix, const QVariantMap &map)
{
    // The present value is the default, so a missing key leaves the field unchanged.
    autoIndent = map.value(prefix + QLatin1String(autoIndentKey), autoIndent).toBool();
    // The last argument is the highest enumerator and must change if one is added after it.
    tabKeyBehavior = Internal::enumFromMap(map, prefix + QLatin1String(tabKeyBehaviorKey),
                                           tabKeyBehavior, TabIndentsInLeadingWhiteSpace);
    smartBackspaceBehavior
        = Internal::enumFromMap(map, prefix + QLatin1String(smartBackspaceBehaviorKey),
                                smartBackspaceBehavior, BackspaceUnindents);
}

bool TypingSettings::tabKeyIndents(const QTextDocument *document, QTextCursor cursor,
                                   int *suggestedPosition) const
{
    if (tabKeyBehavior == TabNeverIndents)
        return false;
    // The default answer is the cursor itself; only a cursor in leading white space gets another
    // one below.
    if (suggestedPosition)
        *suggestedPosition = cursor.position();
    QTextCursor lineStart = cursor;
    lineStart.movePosition(QTextCursor::StartOfLine);
    // Nothing follows the start of the line, so Tab indents in both remaining modes.
    if (lineStart.atBlockEnd())
        return true;
    if (document->characterAt(lineStart.position()).isSpace()) {
        lineStart.movePosition(QTextCursor::NextWord);
        // True while the cursor is not past the first word. In "    foo" in a block starting at
        // 100, a cursor in column 2 gets position 104. In column 6 the suggestion stays 106, and
        // only TabAlwaysIndents returns true.
        if (lineStart.positionInBlock() >= cursor.positionInBlock()) {
            if (suggestedPosition)
                *suggestedPosition = lineStart.position();
            if (tabKeyBehavior == TabIndentsInLeadingWhiteSpace)
                return true;
        }
    }
    return tabKeyBehavior == TabAlwaysIndents;
}

bool TypingSettings::equals(const TypingSettings &other) const
{
    return autoIndent == other.autoIndent && tabKeyBehavior == other.tabKeyBehavior
        && smartBackspaceBehavior == other.smartBackspaceBehavior;
}

} // namespace TextEditor
