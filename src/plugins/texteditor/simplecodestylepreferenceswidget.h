#pragma once

#include <QWidget>

namespace TextEditor {

class ICodeStylePreferences;
class TabSettings;
class TabSettingsWidget;

// Binds a tab settings form to code style preferences: it shows the tab
// settings in force and writes edits into the end of the delegate chain.
class SimpleCodeStylePreferencesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleCodeStylePreferencesWidget(QWidget *parent = nullptr);

    void setPreferences(ICodeStylePreferences *preferences);
    TabSettingsWidget *tabSettingsWidget() const;

private slots:
    void slotCurrentPreferencesChanged(TextEditor::ICodeStylePreferences *preferences);
    void slotTabSettingsChanged(const TextEditor::TabSettings &settings);

private:
    ICodeStylePreferences *m_preferences = nullptr;
    TabSettingsWidget *m_tabSettingsWidget;
};

} // namespace TextEditor
