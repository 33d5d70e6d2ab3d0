#pragma once

#include <QColor>
#include <QSet>
#include <QSharedPointer>
#include <QString>

namespace Core::Internal::ThemeEditor {

class ColorRole;

// A colour that one or more roles of a theme use; a named one is a palette
// entry of the theme file, an unnamed one belongs to a single role.
class ColorVariable
{
public:
    ColorVariable(const QColor &color, const QString &name = QString());

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    QString variableName() const { return m_variableName; }

    void addReference(ColorRole *t);
    void removeReference(ColorRole *t);
    QSet<ColorRole *> references() const { return m_references; }

private:
    QColor m_color;
    QString m_variableName;
    QSet<ColorRole *> m_references;

    Q_DISABLE_COPY(ColorVariable)
};

using ColorVariablePtr = QSharedPointer<ColorVariable>;

} // namespace Core::Internal::ThemeEditor
