#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

// Renames an underscored identifier (my_value, MY_VALUE) and its uses to
// camel case (myValue, MyValue) through the project-wide rename.
class ConvertToCamelCase : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

// Writes the integer literal at the cursor in another base; the suffix
// stays.
class ConvertNumericLiteral : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
