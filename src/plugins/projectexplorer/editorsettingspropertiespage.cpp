/*
 * Builds the project panel where the user picks global or custom editor settings and edits the
 * custom ones. Construction has a fixed order: the form is built, filled from the project's
 * EditorConfiguration, set to the global or custom state, and then connected. From then on the
 * wrap column controls and the behavior widget call the configuration's setters directly, so an
 * edit takes effect without a further step. Nothing flows back by signal, so code that changes the
 * configuration has to reload the form itself, as restoring the global values does.
 */
#include "editorsettingspropertiespage.h"

#include "editorconfiguration.h"
#include "project.h"

#include <texteditor/behaviorsettings.h>
#include <texteditor/behaviorsettingswidget.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/marginsettings.h>
#include <texteditor/storagesettings.h>
#include <texteditor/typingsettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTextCodec>

namespace ProjectExplorer {
namespace Internal {

// Looks texts up under a fixed translation context. The class here is EditorSettingsWidget, so
// tr() would search under that name and miss translations filed under
// EditorSettingsPropertiesPage.
static QString formText(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::Internal::EditorSettingsPropertiesPage",
                                       text);
}

EditorSettingsWidget::EditorSettingsWidget(Project *project)
    : m_project(project)
{
    // Must come first: settingsToUi() and globalSettingsActivated() dereference the widgets
    // created here, which are null until then.
    buildForm();
    EditorConfiguration *config = m_project->editorConfiguration();
    settingsToUi(config);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), so the
    // enabled state of the controls has to be set by hand once. The configuration merely gets back
    // the value it already holds.
    globalSettingsActivated(config->useGlobalSettings() ? 0 : 1);

    // After filling the form, so that filling it writes nothing back.
    connect(m_globalSelector, QOverload<int>::of(&QComboBox::activated),
            this, &EditorSettingsWidget::globalSettingsActivated);
    connect(m_restoreButton, &QAbstractButton::clicked,
            this, &EditorSettingsWidget::restoreDefaultValues);
    // From here on the configuration itself is the receiver. These connections stay bound to this
    // one object, while the slots of this class ask the project for its configuration on each
    // call.
    connect(m_showWrapColumn, &QAbstractButton::toggled,
            config, &EditorConfiguration::setShowWrapColumn);
    connect(m_wrapColumn, QOverload<int>::of(&QSpinBox::valueChanged),
            config, &EditorConfiguration::setWrapColumn);
    connect(m_behaviorSettingsWidget, &TextEditor::BehaviorSettingsWidget::typingSettingsChanged,
            config, &EditorConfiguration::setTypingSettings);
    connect(m_behaviorSettingsWidget, &TextEditor::BehaviorSettingsWidget::storageSettingsChanged,
            config, &EditorConfiguration::setStorageSettings);
    connect(m_behaviorSettingsWidget, &TextEditor::BehaviorSettingsWidget::behaviorSettingsChanged,
            config, &EditorConfiguration::setBehaviorSettings);
    connect(m_behaviorSettingsWidget,
            &TextEditor::BehaviorSettingsWidget::extraEncodingSettingsChanged,
            config, &EditorConfiguration::setExtraEncodingSettings);
    connect(m_behaviorSettingsWidget, &TextEditor::BehaviorSettingsWidget::textCodecChanged,
            config, &EditorConfiguration::setTextCodec);
}

void EditorSettingsWidget::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("ProjectExplorer__Internal__EditorSettingsPropertiesPage"));
    resize(401, 173);
    auto layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto label = new QLabel(formText("Editor settings:"), this);
    label->setObjectName(QLatin1String("label"));
    layout->addWidget(label, 0, 0);

    m_globalSelector = new QComboBox(this);
    m_globalSelector->setObjectName(QLatin1String("globalSelector"));
    // The order of the entries matters: settingsToUi() and globalSettingsActivated() take index 0
    // for global and index 1 for custom.
    m_globalSelector->addItem(formText("Global"));
    m_globalSelector->addItem(formText("Custom"));
    layout->addWidget(m_globalSelector, 0, 1);

    m_restoreButton = new QPushButton(formText("Restore Global"), this);
    m_restoreButton->setObjectName(QLatin1String("restoreButton"));
    layout->addWidget(m_restoreButton, 0, 2);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

    m_displaySettings = new QGroupBox(formText("Display Settings"), this);
    m_displaySettings->setObjectName(QLatin1String("displaySettings"));
    // Disabled until globalSettingsActivated() decides. A disabled group box also disables its
    // children, whatever their own state is.
    m_displaySettings->setEnabled(false);
    auto displayLayout = new QHBoxLayout(m_displaySettings);
    m_showWrapColumn = new QCheckBox(formText("Display right &margin at column:"),
                                     m_displaySettings);
    m_showWrapColumn->setObjectName(QLatin1String("showWrapColumn"));
    displayLayout->addWidget(m_showWrapColumn);
    m_wrapColumn = new QSpinBox(m_displaySettings);
    m_wrapColumn->setObjectName(QLatin1String("wrapColumn"));
    // Matches the check box, which starts unchecked: toggled fires only on a change, so loading an
    // unchecked state would never disable the spin box.
    m_wrapColumn->setEnabled(false);
    // A QSpinBox ends at 99 by default, so a margin column of 120 would be shown as 99. With this
    // limit 120 stays 120, and a larger value than 999 is cut to 999.
    m_wrapColumn->setMaximum(999);
    displayLayout->addWidget(m_wrapColumn);
    displayLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Connected here and not with the others in the constructor, because it has to work already
    // when settingsToUi() checks the box for the first time.
    connect(m_showWrapColumn, &QAbstractButton::toggled, m_wrapColumn, &QWidget::setEnabled);
    layout->addWidget(m_displaySettings, 1, 0, 1, 4);

    m_behaviorSettingsWidget = new TextEditor::BehaviorSettingsWidget(this);
    m_behaviorSettingsWidget->setObjectName(QLatin1String("behaviorSettingsWidget"));
    layout->addWidget(m_behaviorSettingsWidget, 2, 0, 1, 4);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
}

// Copies the configuration into the form. In the constructor this runs before the connections
// exist. When called from restoreDefaultValues() they are live, so a changed control sends its
// value to the configuration again: a margin column going from 100 to 80 calls setWrapColumn(80),
// the value just read.
void EditorSettingsWidget::settingsToUi(const EditorConfiguration *config)
{
    m_showWrapColumn->setChecked(config->marginSettings().showMargin);
    m_wrapColumn->setValue(config->marginSettings().marginColumn);
    m_behaviorSettingsWidget->setCodeStyle(config->codeStyle());
    m_globalSelector->setCurrentIndex(config->useGlobalSettings() ? 0 : 1);
    m_behaviorSettingsWidget->selectCodec(config->textCodec());
    m_behaviorSettingsWidget->loadTypingSettings(config->typingSettings());
    m_behaviorSettingsWidget->loadStorageSettings(config->storageSettings());
    m_behaviorSettingsWidget->loadBehaviorSettings(config->behaviorSettings());
    m_behaviorSettingsWidget->loadExtraEncodingSettings(config->extraEncodingSettings());
}

// Index 0 turns the global settings on and disables the form, index 1 does the reverse. The form
// is not reloaded, so after a switch to global the greyed controls still show the values they had
// before.
void EditorSettingsWidget::globalSettingsActivated(int index)
{
    const bool useCustom = index != 0;
    m_displaySettings->setEnabled(useCustom);
    m_behaviorSettingsWidget->setControlsEnabled(useCustom);
    m_restoreButton->setEnabled(useCustom);
    m_project->editorConfiguration()->setUseGlobalSettings(!useCustom);
}

void EditorSettingsWidget::restoreDefaultValues()
{
    EditorConfiguration *config = m_project->editorConfiguration();
    // The copy has to be made before the form is reloaded, or the form would show the old values
    // again.
    config->cloneGlobalSettings();
    settingsToUi(config);
}

} // namespace Internal
} // namespace ProjectExplorer
