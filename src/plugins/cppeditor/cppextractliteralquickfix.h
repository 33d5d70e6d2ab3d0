#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

// Makes a literal of a function body a new last parameter with the literal
// as its default, in the declaration when there is a separate one.
class ExtractLiteralAsParameter : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
