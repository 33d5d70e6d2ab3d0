#pragma once

#include <texteditor/texteditoroptionspage.h>

#include <QPointer>

namespace CppTools::Internal {

struct CompletionSettingsPageForm;

// Text Editor > Completion: the editor's completion settings and the C++
// documentation comment settings on one page.
class CompletionSettingsPage : public TextEditor::TextEditorOptionsPage
{
    Q_OBJECT

public:
    explicit CompletionSettingsPage(QObject *parent = nullptr);
    ~CompletionSettingsPage() override;

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    void onCompletionTriggerChanged();
    bool requiresCommentsSettingsUpdate() const;

    CompletionSettingsPageForm *m_page = nullptr;
    QPointer<QWidget> m_widget;
};

} // namespace CppTools::Internal
