#pragma once

#include <QString>

namespace CppEditor::Internal {

// A member's name without its decorations: m_value, mValue and _value_ all
// give value.
QString memberBaseName(const QString &name);

} // namespace CppEditor::Internal
