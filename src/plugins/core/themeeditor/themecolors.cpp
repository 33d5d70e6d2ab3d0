/*
 * Owns a theme's roles and variables through shared pointers. Roles are appended, so a role's
 * index is its creation order, while variables form an unordered set; removing one from the set
 * does not destroy it while another shared pointer holds it.
 */
#include "themecolors.h"

#include <utils/orbassert.h>

namespace Core::Internal::ThemeEditor {

ColorVariablePtr ThemeColors::createVariable(const QColor &color, const QString &name)
{
    const ColorVariablePtr variable(new ColorVariable(color, name));
    m_colorVariables.insert(variable);
    return variable;
}

ColorRolePtr ThemeColors::createRole(const QString &roleName, const ColorVariablePtr &variable)
{
    const ColorRolePtr role(new ColorRole(roleName, variable));
    m_colorRoles.append(role);
    return role;
}

void ThemeColors::removeVariable(const ColorVariablePtr &variable)
{
    ORB_ASSERT(m_colorVariables.contains(variable), return);
    m_colorVariables.remove(variable);
}

} // namespace Core::Internal::ThemeEditor
