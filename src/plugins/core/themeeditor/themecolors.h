#pragma once

#include "colorrole.h"
#include "colorvariable.h"

#include <QList>
#include <QSet>
#include <QSharedPointer>

namespace Core::Internal::ThemeEditor {

// The colour roles of one theme, in the order of the theme's colour keys,
// and the variables they share.
class ThemeColors
{
public:
    ThemeColors() = default;

    ColorVariablePtr createVariable(const QColor &color, const QString &name = QString());
    ColorRolePtr createRole(const QString &roleName, const ColorVariablePtr &variable);
    void removeVariable(const ColorVariablePtr &variable);

    QSet<ColorVariablePtr> variables() const { return m_colorVariables; }
    ColorRolePtr colorRole(int index) const { return m_colorRoles.at(index); }
    int numColorRoles() const { return m_colorRoles.size(); }

private:
    QList<ColorRolePtr> m_colorRoles;
    QSet<ColorVariablePtr> m_colorVariables;

    Q_DISABLE_COPY(ThemeColors)
};

using ThemeColorsPtr = QSharedPointer<ThemeColors>;

} // namespace Core::Internal::ThemeEditor
