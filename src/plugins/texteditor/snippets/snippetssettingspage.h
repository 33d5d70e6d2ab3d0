#pragma once

#include <texteditor/texteditoroptionspage.h>

#include <QPointer>

namespace TextEditor::Internal {

// The page "Snippets" of the text editor category.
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
    QPointer<QWidget> m_widget;
};

} // namespace TextEditor::Internal
