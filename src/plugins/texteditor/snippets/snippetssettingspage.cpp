#include "snippetssettingspage.h"

#include <QWidget>

namespace TextEditor::Internal {

SnippetsSettingsPage::SnippetsSettingsPage(Core::Id id, QObject *parent)
    : TextEditorOptionsPage(parent)
{
    setId(id);
    setDisplayName(tr("Snippets"));
}

SnippetsSettingsPage::~SnippetsSettingsPage()
{
    delete m_widget;
}

QWidget *SnippetsSettingsPage::widget()
{
    if (!m_widget)
        m_widget = new QWidget;
    return m_widget;
}

void SnippetsSettingsPage::apply()
{
}

void SnippetsSettingsPage::finish()
{
    delete m_widget;
}

} // namespace TextEditor::Internal
