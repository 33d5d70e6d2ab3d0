#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

class MacroExpander;

// Macro expansion, then conditional sections; text without a section line
// comes back macro-expanded and otherwise as it was.
class ORBELIN_UTILS_EXPORT TemplateEngine
{
public:
    // Empty when the sections cannot be processed, with the reason in *errorMessage.
    static QString expandTemplate(MacroExpander *expander, const QString &in,
                                  QString *errorMessage = nullptr);
};

} // namespace Utils
