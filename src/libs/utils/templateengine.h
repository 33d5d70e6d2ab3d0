#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

class MacroExpander;

// Macro expansion, conditional sections and backslash escapes, in that order.
class ORBELIN_UTILS_EXPORT TemplateEngine
{
public:
    // Empty when the sections cannot be processed, with the reason in *errorMessage.
    static QString expandTemplate(MacroExpander *expander, const QString &in,
                                  QString *errorMessage = nullptr);
};

} // namespace Utils
