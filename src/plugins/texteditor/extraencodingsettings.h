#pragma once

#include <QMetaType>
#include <QVariantMap>

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace TextEditor {

// What saving does with a UTF-8 byte order mark.
class ExtraEncodingSettings
{
public:
    // A stored number outside the list reads as the field's current value.
    enum Utf8BomMode : int {
        AddIfUtf8 = 0,
        KeepIfPresent = 1,
        AlwaysDelete = 2
    };

    // The category is ignored: the key always lives in "EditorManager".
    void toSettings(const QString &category, QSettings *s) const;
    void fromSettings(const QString &category, const QSettings *s);

    void toMap(const QString &prefix, QVariantMap *map) const;
    void fromMap(const QString &prefix, const QVariantMap &map);

    bool equals(const ExtraEncodingSettings &other) const;
    friend bool operator==(const ExtraEncodingSettings &a, const ExtraEncodingSettings &b)
    { return a.equals(b); }
    friend bool operator!=(const ExtraEncodingSettings &a, const ExtraEncodingSettings &b)
    { return !a.equals(b); }

    Utf8BomMode utf8BomBehavior = KeepIfPresent;
};

} // namespace TextEditor

Q_DECLARE_METATYPE(TextEditor::ExtraEncodingSettings)
