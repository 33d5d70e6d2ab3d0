/*
 * Declares two factories that examine the request's syntax path and append at most one operation
 * each, for Q_PROPERTY members and for string-based connect() calls.
 */
#pragma once

#include "cppquickfix.h"

namespace CppEditor::Internal {

class InsertQtPropertyMembers : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

class ConvertQt4Connect : public CppQuickFixFactory
{
    Q_OBJECT

public:
    void match(const CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override;
};

} // namespace CppEditor::Internal
