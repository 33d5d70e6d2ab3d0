/*
 * Holds a colour, its name and plain pointers to the roles registered as using it; removing a role
 * that was never added asserts and changes nothing.
 */
#include "colorvariable.h"

#include <utils/orbassert.h>

namespace Core::Internal::ThemeEditor {

ColorVariable::ColorVariable(const QColor &color, const QString &name)
    : m_color(color)
    , m_variableName(name)
{
}

void ColorVariable::addReference(ColorRole *t)
{
    m_references.insert(t);
}

void ColorVariable::removeReference(ColorRole *t)
{
    ORB_ASSERT(m_references.contains(t), return);
    m_references.remove(t);
}

} // namespace Core::Internal::ThemeEditor
