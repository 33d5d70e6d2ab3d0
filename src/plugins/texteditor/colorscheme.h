#pragma once

#include "format.h"
#include "textstyles.h"

#include <QMap>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace TextEditor {

// A named set of formats, one per text style, as kept in a style file.
class ColorScheme
{
public:
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }

    bool isEmpty() const { return m_formats.isEmpty(); }
    bool contains(TextStyle category) const { return m_formats.contains(category); }

    Format &formatFor(TextStyle category) { return m_formats[category]; }
    Format formatFor(TextStyle category) const { return m_formats.value(category); }

    void setFormatFor(TextStyle category, const Format &format) { m_formats[category] = format; }

    void clear() { m_formats.clear(); }

    bool save(const QString &fileName, QWidget *parent) const;
    // False when the file cannot be read or is not a colour scheme; then
    // *errorString says why.
    bool load(const QString &fileName, QString *errorString = nullptr);

    bool operator==(const ColorScheme &other) const;
    bool operator!=(const ColorScheme &other) const { return !(*this == other); }

    static QString readNameOfScheme(const QString &fileName);
    static QStringList builtInSchemeFiles();

private:
    QMap<TextStyle, Format> m_formats;
    QString m_displayName;
};

} // namespace TextEditor
