/*
 * Holds the typing settings as plain public fields, with conversion to and from stored maps and
 * the Tab key decision based on them.
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
class QTextCursor;
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

// Automatic indentation and what the Tab and Backspace keys do with it.
class TypingSettings
{
public:
    // A stored value outside the list reads as the field's current value.
    enum TabKeyBehavior : int {
        // These numbers are what toMap() stores, so renumbering would change the meaning of saved
        // settings.
        TabNeverIndents = 0,
        TabAlwaysIndents = 1,
        TabIndentsInLeadingWhiteSpace = 2
    };

    enum SmartBackspaceBehavior : int {
        BackspaceNone = 0,
        BackspaceFollowsPreviousIndents = 1,
        BackspaceUnindents = 2
    };

    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    // Fields without a key in the map keep their values.
    void fromMap(const QString &prefix, const QVariantMap &map);

    // Leaves suggestedPosition untouched under TabNeverIndents; otherwise sets it even when the
    // result is false.
    bool tabKeyIndents(const QTextDocument *document, QTextCursor cursor,
                       int *suggestedPosition = nullptr) const;

    // Compares field by field, so a new field must be added here as well.
    bool equals(const TypingSettings &other) const;
    friend bool operator==(const TypingSettings &a, const TypingSettings &b) { return a.equals(b); }
    friend bool operator!=(const TypingSettings &a, const TypingSettings &b) { return !a.equals(b); }

    bool autoIndent = true;
    TabKeyBehavior tabKeyBehavior = TabNeverIndents;
    SmartBackspaceBehavior smartBackspaceBehavior = BackspaceNone;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::TypingSettings)
