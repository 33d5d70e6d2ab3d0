/*
 * Keeps a tab settings form in step with one set of code style preferences. setPreferences() moves
 * the signal connections from the old preferences to the new ones. After that, changed settings
 * flow into the form, and edits flow back through slotTabSettingsChanged().
 */
#include "simplecodestylepreferenceswidget.h"

#include "icodestylepreferences.h"
#include "tabsettingswidget.h"

#include <QVBoxLayout>

namespace TextEditor {

SimpleCodeStylePreferencesWidget::SimpleCodeStylePreferencesWidget(QWidget *parent)
    : QWidget(parent)
    , m_tabSettingsWidget(new TabSettingsWidget(this))
{
    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_tabSettingsWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    // Nothing is bound yet, so an edit would have nowhere to go.
    m_tabSettingsWidget->setEnabled(false);
}

void SimpleCodeStylePreferencesWidget::setPreferences(ICodeStylePreferences *preferences)
{
    // Binding the same object twice would only repeat the work below.
    if (preferences == m_preferences)
        return;

    if (m_preferences) {
        disconnect(m_preferences, &ICodeStylePreferences::currentTabSettingsChanged,
                   m_tabSettingsWidget, &TabSettingsWidget::setTabSettings);
        disconnect(m_preferences, &ICodeStylePreferences::currentPreferencesChanged,
                   this, &SimpleCodeStylePreferencesWidget::slotCurrentPreferencesChanged);
        disconnect(m_tabSettingsWidget, &TabSettingsWidget::settingsChanged,
                   this, &SimpleCodeStylePreferencesWidget::slotTabSettingsChanged);
    }
    // Held as a plain pointer and not owned; setPreferences(nullptr) lets go of it.
    m_preferences = preferences;
    if (m_preferences) {
        // Filled before settingsChanged is connected, so that this cannot be written back as an
        // edit.
        m_tabSettingsWidget->setTabSettings(m_preferences->currentTabSettings());
        connect(m_preferences, &ICodeStylePreferences::currentTabSettingsChanged,
                m_tabSettingsWidget, &TabSettingsWidget::setTabSettings);
        connect(m_preferences, &ICodeStylePreferences::currentPreferencesChanged,
                this, &SimpleCodeStylePreferencesWidget::slotCurrentPreferencesChanged);
        connect(m_tabSettingsWidget, &TabSettingsWidget::settingsChanged,
                this, &SimpleCodeStylePreferencesWidget::slotTabSettingsChanged);
    }
    m_tabSettingsWidget->setEnabled(m_preferences);
}

TabSettingsWidget *SimpleCodeStylePreferencesWidget::tabSettingsWidget() const
{
    return m_tabSettingsWidget;
}

void SimpleCodeStylePreferencesWidget::slotCurrentPreferencesChanged(
    ICodeStylePreferences *preferences)
{
    // Editing needs writable current preferences and no delegate on the bound ones, whose settings
    // would otherwise come from elsewhere.
    const bool editable = preferences && !preferences->isReadOnly() && m_preferences
                          && !m_preferences->currentDelegate();
    m_tabSettingsWidget->setEnabled(editable);
}

void SimpleCodeStylePreferencesWidget::slotTabSettingsChanged(const TabSettings &settings)
{
    if (!m_preferences)
        return;
    // Edits go to the current preferences, which need not be the bound object itself.
    if (ICodeStylePreferences *current = m_preferences->currentPreferences())
        current->setTabSettings(settings);
}

} // namespace TextEditor
