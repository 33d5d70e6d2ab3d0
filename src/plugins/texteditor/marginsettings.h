/*
 * Holds whether a margin line is shown and at which column, as a comparable value that can be
 * saved and loaded.
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// The right margin line.
class MarginSettings
{
public:
    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const MarginSettings &other) const;
    friend bool operator==(const MarginSettings &a, const MarginSettings &b) { return a.equals(b); }
    friend bool operator!=(const MarginSettings &a, const MarginSettings &b) { return !a.equals(b); }

    bool showMargin = false;
    int marginColumn = 80;
};

} // namespace TextEditor

// Lets the settings be held in a QVariant; the macro has to stand outside the namespace, with the
// full type name.
Q_DECLARE_METATYPE(TextEditor::MarginSettings)
