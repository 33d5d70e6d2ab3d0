#pragma once

#include "cppquickfix.h"

// Registered in its place so the order holds; it offers nothing yet.
namespace CppEditor::Internal {

class ExtractFunction : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
