/*
 * Turns a general quick-fix request into a C++ one and passes it to the factory's match(), and
 * gives each operation its own copy of the request.
 */
#include "cppquickfix.h"

namespace CppEditor {

CppQuickFixOperation::CppQuickFixOperation(const Internal::CppQuickFixInterface &interface,
                                           int priority)
    : TextEditor::QuickFixOperation(priority)
    , Internal::CppQuickFixInterface(interface)
{
}

CppQuickFixOperation::~CppQuickFixOperation() = default;

CppQuickFixFactory::CppQuickFixFactory() = default;

CppQuickFixFactory::~CppQuickFixFactory() = default;

void CppQuickFixFactory::matchingOperations(
        const QSharedPointer<const TextEditor::AssistInterface> &interface,
        TextEditor::QuickFixOperations &result)
{
    // The C++ provider only ever makes C++ requests.
    const auto cppInterface = interface.staticCast<const Internal::CppQuickFixInterface>();
    // The request's constructor leaves the path empty when the document has no syntax tree.
    if (cppInterface->path().isEmpty())
        return;
    match(*cppInterface, result);
}

} // namespace CppEditor
