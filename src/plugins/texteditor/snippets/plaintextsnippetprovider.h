#pragma once

#include "isnippetprovider.h"

namespace TextEditor::Internal {

// The group "Text": snippets every language's completion offers after its own.
class PlainTextSnippetProvider : public ISnippetProvider
{
    Q_OBJECT

public:
    QString groupId() const override;
    QString displayName() const override;
    void decorateEditor(TextEditorWidget *editor) const override;
};

} // namespace TextEditor::Internal
