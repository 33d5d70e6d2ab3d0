#pragma once

#include <texteditor/texteditorfactory.h>

namespace CppEditor::Internal {

// Opens C and C++ sources and headers in the C++ editor.
class CppEditorFactory : public TextEditor::TextEditorFactory
{
    Q_OBJECT

public:
    explicit CppEditorFactory(QObject *parent = nullptr);
};

} // namespace CppEditor::Internal
