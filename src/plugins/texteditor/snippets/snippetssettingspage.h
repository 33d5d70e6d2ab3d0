#pragma once

#include <texteditor/texteditoroptionspage.h>

namespace TextEditor::Internal {

class SnippetsSettingsPagePrivate;

// The page "Snippets" of the text editor category. Edits go to the
// snippets collection at once; apply saves it, finish drops what was not saved.
class SnippetsSettingsPage : public TextEditorOptionsPage
{
    Q_OBJECT

public:
    SnippetsSettingsPage(Core::Id id, QObject *parent = nullptr);
    ~SnippetsSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    SnippetsSettingsPagePrivate *d;
};

} // namespace TextEditor::Internal
