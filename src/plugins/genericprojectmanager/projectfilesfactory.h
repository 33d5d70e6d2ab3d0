#pragma once

#include <texteditor/texteditorfactory.h>

namespace GenericProjectManager::Internal {

// The plain text editor of a generic project's lists; saving one is an
// outside change that the project follows.
class ProjectFilesFactory : public TextEditor::TextEditorFactory
{
    Q_OBJECT

public:
    ProjectFilesFactory();
};

} // namespace GenericProjectManager::Internal
