#pragma once

#include "cppquickfix.h"

#include <QString>

#include <functional>

namespace CppEditor::Internal {

// Moves the selected whole statements of a function body into a new
// function, placed right before it, and calls that function instead.
class ExtractFunction : public CppQuickFixFactory
{
    Q_OBJECT

public:
    // Gives the new function's name; without one the user is asked.
    using FunctionNameGetter = std::function<QString()>;

    explicit ExtractFunction(const FunctionNameGetter &functionNameGetter = FunctionNameGetter());

    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;

private:
    FunctionNameGetter m_functionNameGetter;
};

} // namespace CppEditor::Internal
