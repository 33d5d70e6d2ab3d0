/*
 * Declares a plain value type of six switches that can be copied, compared, saved and carried in a
 * QVariant.
 */
#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// Mouse, wheel, navigation and tooltip behaviour of the editor widget.
class BehaviorSettings
{
public:
    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    // Keys absent from the map leave their fields as they are.
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const BehaviorSettings &other) const;
    friend bool operator==(const BehaviorSettings &a, const BehaviorSettings &b) { return a.equals(b); }
    friend bool operator!=(const BehaviorSettings &a, const BehaviorSettings &b) { return !a.equals(b); }

    // These initial values apply until fromMap finds a stored one.
    bool mouseHiding = true;
    bool mouseNavigation = true;
    bool scrollWheelZooming = true;
    bool constrainTooltips = false;
    bool camelCaseNavigation = true;
    bool keyboardTooltips = false;
};

} // namespace TextEditor

// Lets the type travel in a QVariant.
Q_DECLARE_METATYPE(TextEditor::BehaviorSettings)
