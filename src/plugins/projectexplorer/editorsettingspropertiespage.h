/*
 * Declares the panel widget, which keeps a pointer to its project and reaches the editor
 * configuration through it.
 */
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
QT_END_NAMESPACE

namespace TextEditor { class BehaviorSettingsWidget; }

namespace ProjectExplorer {

class EditorConfiguration;
class Project;

namespace Internal {

// The "Editor" panel: edits the project's editor configuration directly,
// without an apply step.
class EditorSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EditorSettingsWidget(Project *project);

public slots:
    // Takes the index in the selector: 0 is global, anything else custom.
    void globalSettingsActivated(int index);
    void restoreDefaultValues();

private:
    void buildForm();
    void settingsToUi(const EditorConfiguration *config);

    // Not owned, and used by the slots after construction, so it must outlive user input to the
    // panel.
    Project *m_project;
    QComboBox *m_globalSelector = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QGroupBox *m_displaySettings = nullptr;
    QCheckBox *m_showWrapColumn = nullptr;
    QSpinBox *m_wrapColumn = nullptr;
    TextEditor::BehaviorSettingsWidget *m_behaviorSettingsWidget = nullptr;
};

} // namespace Internal
} // namespace ProjectExplorer
