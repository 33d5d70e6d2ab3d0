#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

// Offers an include for a class name under the cursor that the code model
// cannot resolve: every header declaring a class of that name, and for
// Qt-looking names the Qt header of the same name.
class AddIncludeForUndefinedIdentifier : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
