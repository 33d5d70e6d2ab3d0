#pragma once

#include "cppquickfixassistant.h"

#include <texteditor/codeassist/quickfixfactory.h>
#include <texteditor/codeassist/quickfixoperation.h>

namespace CppEditor {

// One C++ quick fix offered for a request. It is the request as well: every
// accessor answers from the copy taken when the operation was made.
class CppQuickFixOperation : public TextEditor::QuickFixOperation,
                             public Internal::CppQuickFixInterface
{
public:
    explicit CppQuickFixOperation(const Internal::CppQuickFixInterface &interface,
                                  int priority = -1);
    ~CppQuickFixOperation() override;
};

// The base of the C++ quick-fix factories; the assist provider finds them
// in the object pool by this class.
class CppQuickFixFactory : public TextEditor::QuickFixFactory
{
    Q_OBJECT

public:
    CppQuickFixFactory();
    ~CppQuickFixFactory() override;

    void matchingOperations(const QSharedPointer<const TextEditor::AssistInterface> &interface,
                            TextEditor::QuickFixOperations &result) override;

    // Called only with a non-empty path. Appends operations that apply at
    // the request's position.
    virtual void match(const Internal::CppQuickFixInterface &interface,
                       TextEditor::QuickFixOperations &result) = 0;
};

} // namespace CppEditor
