#pragma once

#include "cppcodestylepreferences.h"
#include "cppcodestylesettings.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace TextEditor {
class FontSettings;
class ICodeStylePreferences;
class ISnippetProvider;
class SnippetEditorWidget;
class TabSettings;
}

namespace CppTools {

namespace Internal {

struct CppCodeStylePreferencesWidgetForm;

// The C++ snippet provider of the plugin pool, looked up anew each time; none
// until the C++ editor registers it.
TextEditor::ISnippetProvider *cppSnippetProvider();

// The sample of the General tab, Latin-1.
const char *cppCodeStylePreviewText();

// Edits the tab settings and the C++ options of one code style, with a live
// preview on every tab.
class CppCodeStylePreferencesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CppCodeStylePreferencesWidget(QWidget *parent = nullptr);
    ~CppCodeStylePreferencesWidget() override;

    // The preferences must outlive the widget.
    void setCodeStyle(CppCodeStylePreferences *preferences);

private slots:
    void decorateEditors(const TextEditor::FontSettings &fontSettings);
    void setVisualizeWhitespace(bool on);
    void slotTabSettingsChanged(const TextEditor::TabSettings &settings);
    void slotCodeStyleSettingsChanged();
    void updatePreview();
    void setTabSettings(const TextEditor::TabSettings &settings);
    void setCodeStyleSettings(const CppTools::CppCodeStyleSettings &settings, bool preview = true);
    void slotCurrentPreferencesChanged(TextEditor::ICodeStylePreferences *preferences,
                                       bool preview = true);

private:
    CppCodeStyleSettings cppCodeStyleSettings() const;

    // A host may delete the preferences before its children.
    QPointer<CppCodeStylePreferences> m_preferences;
    CppCodeStylePreferencesWidgetForm *m_form;
    QList<TextEditor::SnippetEditorWidget *> m_previews;
    bool m_blockUpdates = false;
};

} // namespace Internal
} // namespace CppTools
