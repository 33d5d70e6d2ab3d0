#include "cppquickfixhelpers.h"

namespace CppEditor::Internal {

QString memberBaseName(const QString &name)
{
    return name;
}

} // namespace CppEditor::Internal
