#pragma once

#include <texteditor/basetexteditor.h>

namespace CppEditor::Internal {

// A text editor whose context also holds the C++ language context.
class CppEditor : public TextEditor::BaseTextEditor
{
    Q_OBJECT

public:
    CppEditor();
};

} // namespace CppEditor::Internal
