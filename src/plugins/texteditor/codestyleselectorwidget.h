/*
 * Declares a widget built with one factory and working on one code style at a time: outside
 * callers only construct it and call setCodeStyle, while private slots take the user's choices and
 * changes of the code styles.
 */
#pragma once

#include <QWidget>

namespace TextEditor {

class CodeStylePool;
class ICodeStylePreferences;
class ICodeStylePreferencesFactory;

namespace Internal { struct CodeStyleSelectorWidgetForm; }

// Picks the code style that edited preferences delegate to, among those of
// their pool, and copies, edits, removes, exports and imports code styles.
class CodeStyleSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CodeStyleSelectorWidget(ICodeStylePreferencesFactory *factory,
                                     QWidget *parent = nullptr);
    ~CodeStyleSelectorWidget() override;

    void setCodeStyle(ICodeStylePreferences *codeStyle);

private slots:
    void slotComboBoxActivated(int index);
    // The slot parameters spell out their namespace because string-based SIGNAL and SLOT
    // connections compare type names as text.
    void slotCurrentDelegateChanged(TextEditor::ICodeStylePreferences *delegate);
    void slotCopyClicked();
    void slotEditClicked();
    void slotRemoveClicked();
    void slotImportClicked();
    void slotExportClicked();
    void slotCodeStyleAdded(TextEditor::ICodeStylePreferences *codeStyle);
    void slotCodeStyleRemoved(TextEditor::ICodeStylePreferences *codeStyle);
    void slotUpdateName();

private:
    void updateEntry(ICodeStylePreferences *codeStyle);
    CodeStylePool *codeStylePool() const;
    QString displayText(ICodeStylePreferences *codeStyle) const;

    ICodeStylePreferencesFactory *m_factory;
    // Starts null, so members that can run before it is set have to allow for that.
    ICodeStylePreferences *m_codeStyle = nullptr;
    Internal::CodeStyleSelectorWidgetForm *m_form;
    bool m_ignoreGuiSignals = false;
};

} // namespace TextEditor
