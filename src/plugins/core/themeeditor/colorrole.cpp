/*
 * Registers a role with its colour variable, at construction and on each later assignment.
 */
#include "colorrole.h"

namespace Core::Internal::ThemeEditor {

ColorRole::ColorRole(const QString &roleName, const ColorVariablePtr &variable)
    : m_roleName(roleName)
    , m_colorVariable(variable)
{
    m_colorVariable->addReference(this);
}

void ColorRole::assignColorVariable(const ColorVariablePtr &variable)
{
    // The variable must not be null.
    variable->addReference(this);
    m_colorVariable = variable;
}

} // namespace Core::Internal::ThemeEditor
