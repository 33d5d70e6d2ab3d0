#pragma once

#include "colorvariable.h"

#include <QSharedPointer>
#include <QString>

namespace Core::Internal::ThemeEditor {

// One colour role of a theme and the variable it takes its colour from.
// Assigning a variable registers the role with it; dropping the role from the
// previous variable is left to the caller.
class ColorRole
{
public:
    ColorRole(const QString &roleName, const ColorVariablePtr &variable);

    QString roleName() const { return m_roleName; }
    ColorVariablePtr colorVariable() const { return m_colorVariable; }
    void assignColorVariable(const ColorVariablePtr &variable);

private:
    QString m_roleName;
    ColorVariablePtr m_colorVariable;

    Q_DISABLE_COPY(ColorRole)
};

using ColorRolePtr = QSharedPointer<ColorRole>;

} // namespace Core::Internal::ThemeEditor
