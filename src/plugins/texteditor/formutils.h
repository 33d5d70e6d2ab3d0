#pragma once

#include <QLatin1String>

namespace TextEditor::Internal {

// Gives a form's widget or layout the object name it is found by.
template <typename W>
W *named(W *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace TextEditor::Internal
