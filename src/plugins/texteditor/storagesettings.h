/*
 * Holds the clean-up flags as a plain value that can be copied, compared and stored, with both
 * operators going through equals().
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// Clean-ups made when a file is saved.
class StorageSettings
{
public:
    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const StorageSettings &other) const;
    friend bool operator==(const StorageSettings &a, const StorageSettings &b) { return a.equals(b); }
    friend bool operator!=(const StorageSettings &a, const StorageSettings &b) { return !a.equals(b); }

    // On a new object these are also the values fromMap() keeps for missing keys.
    bool cleanWhitespace = true;
    bool inEntireDocument = false;
    bool addFinalNewLine = true;
    bool cleanIndentation = true;
};

} // namespace TextEditor

// Lets a QVariant hold the settings; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(TextEditor::StorageSettings)
