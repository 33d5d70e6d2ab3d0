/*
 * Builds the form for the general build and run settings and moves values between it and their two
 * stores, the plugin's settings record and the document manager. The page creates the widget on
 * first request and fills it from both stores; apply() reads the form back and passes the values
 * on, and finish() deletes the widget. Within the widget, one list of member and check box pairs
 * serves both directions. Two record values have no control on the form and are only kept in the
 * widget, so that they come back unchanged on apply.
 */
#include "projectexplorersettingspage.h"

#include "projectexplorerconstants.h"
#include "projectexplorerplugin.h"

#include <core/documentmanager.h>
#include <core/variablechooser.h>

#include <utils/pathchooser.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVector>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Kept as a template here: the %{...} variables are stored and compared as text, never expanded in
// this code.
const char defaultBuildDirectoryTemplate[]
    = "../build-%{CurrentProject:Name}-%{CurrentKit:FileSystemName}-%{CurrentBuild:Name}";
const char jomDownloadUrl[] = "https://download.vortane.example/jom/";

// Button ids in the directory group; useProjectsDirectory() compares the checked id with the
// second.
enum { UseCurrentDirectory, UseProjectDirectory };

// Looks the text up under one fixed context name, which translations must use as well. A text with
// no translation comes back as it was passed.
QString formText(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::Internal::ProjectExplorerSettingsPageUi",
                                       text);
}

// Returns the widget or layout with its own type, so an object can be created, named and assigned
// or added in one expression.
template <typename W>
W *named(W *widget, const char *objectName)
{
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

// The box is created without a parent; it gets one when the layout holding it is attached to the
// group box.
QCheckBox *checkBox(const char *objectName, const char *text)
{
    return named(new QCheckBox(formText(text)), objectName);
}

} // namespace

ProjectExplorerSettingsWidget::ProjectExplorerSettingsWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    // This must come after setupUi(), which gives both widgets a parent. Showing a widget that has
    // none would open it as a window of its own.
    m_jomCheckbox->setVisible(true);
    m_jomLabel->setVisible(true);
    // Without explicit ids the group numbers its buttons itself with negative values, starting at
    // -2, and checkedId() would never equal UseProjectDirectory.
    m_directoryButtonGroup->setId(m_currentDirectoryRadioButton, UseCurrentDirectory);
    m_directoryButtonGroup->setId(m_directoryRadioButton, UseProjectDirectory);

    // idClicked reports clicks by the user, not setChecked() calls, so setUseProjectsDirectory()
    // has to call the slot itself.
    connect(m_directoryButtonGroup, &QButtonGroup::idClicked,
            this, &ProjectExplorerSettingsWidget::slotDirectoryButtonGroupChanged);
    connect(m_resetButton, &QAbstractButton::clicked,
            this, &ProjectExplorerSettingsWidget::resetDefaultBuildDirectory);
    // Connected before the page fills in the build directory, so the first text also sets the
    // state of the reset button.
    connect(m_buildDirectoryEdit, &QLineEdit::textChanged,
            this, &ProjectExplorerSettingsWidget::updateResetButton);

    auto chooser = new Core::VariableChooser(this);
    // The build directory is a template with variables, so its edit is registered with the
    // chooser.
    chooser->addSupportedWidget(m_buildDirectoryEdit);
}

// Creates the controls and layouts only. Signals, button ids and stored values come later, from
// the constructor and the page, and both rely on the members assigned here.
void ProjectExplorerSettingsWidget::setupUi()
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__ProjectExplorerSettingsPageUi"));
    resize(831, 507);
    auto verticalLayout_3 = named(new QVBoxLayout(this), "verticalLayout_3");

    auto directoryGroupBox = named(new QGroupBox(formText("Projects Directory")),
                                   "directoryGroupBox");
    auto formLayout = named(new QFormLayout(directoryGroupBox), "formLayout");
    m_currentDirectoryRadioButton = named(new QRadioButton(formText("Current directory")),
                                          "currentDirectoryRadioButton");
    m_directoryRadioButton = named(new QRadioButton(formText("Directory")),
                                   "directoryRadioButton");
    // Matches the path chooser, which starts out enabled. setUseProjectsDirectory() returns early
    // when the choice already fits, so the two have to agree from the start.
    m_directoryRadioButton->setChecked(true);
    m_projectsDirectoryPathChooser = named(new Utils::PathChooser,
                                           "projectsDirectoryPathChooser");
    formLayout->addRow(m_currentDirectoryRadioButton);
    formLayout->addRow(m_directoryRadioButton, m_projectsDirectoryPathChooser);
    // The group provides the ids and checkedId(); it is not a widget and has no part in the
    // layout.
    m_directoryButtonGroup = named(new QButtonGroup(this), "directoryButtonGroup");
    m_directoryButtonGroup->addButton(m_currentDirectoryRadioButton);
    m_directoryButtonGroup->addButton(m_directoryRadioButton);
    verticalLayout_3->addWidget(directoryGroupBox);

    auto buildAndRunGroupBox = named(new QGroupBox(formText("Build and Run")),
                                     "buildAndRunGroupBox");
    // The grid gives a word-wrapped text that spans its columns too little
    // height, so the jom text and the build directory go below it.
    auto buildAndRunLayout = new QVBoxLayout(buildAndRunGroupBox);
    auto gridLayout = named(new QGridLayout, "gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);
    buildAndRunLayout->addLayout(gridLayout);
    m_saveAllFilesCheckBox = checkBox("saveAllFilesCheckBox", "Save all files before build");
    m_cleanOldAppOutputCheckBox = checkBox("cleanOldAppOutputCheckBox",
                                           "Clear old application output on a new run");
    m_buildProjectBeforeDeployCheckBox = checkBox("buildProjectBeforeDeployCheckBox",
                                                  "Always build project before deploying it");
    m_mergeStdErrAndStdOutCheckBox = checkBox("mergeStdErrAndStdOutCheckBox",
                                              "Merge stderr and stdout");
    m_mergeStdErrAndStdOutCheckBox->setToolTip(formText(
        "Enabling this option ensures that the order of interleaved messages from stdout and "
        "stderr is preserved, at the cost of disabling highlighting of stderr."));
    m_deployProjectBeforeRunCheckBox = checkBox("deployProjectBeforeRunCheckBox",
                                                "Always deploy project before running it");
    m_wrapAppOutputCheckBox = checkBox("wrapAppOutputCheckBox", "Word-wrap application output");
    m_showCompileOutputCheckBox = checkBox("showCompileOutputCheckBox",
                                           "Open Compile Output pane when building");

    auto limitWidget = named(new QWidget, "widget");
    auto limitLayout = new QHBoxLayout(limitWidget);
    limitLayout->setContentsMargins(0, 0, 0, 0);
    m_maxAppOutputBox = named(new QSpinBox, "maxAppOutputBox");
    // The spin box clamps what it is given: a stored limit of 200 shows as 500, and the next
    // apply() then stores 500.
    m_maxAppOutputBox->setRange(500, 1000000);
    m_maxAppOutputBox->setSingleStep(500);
    m_maxAppOutputBox->setValue(100000);
    limitLayout->addWidget(named(new QLabel(formText("Limit application output to ")), "label"));
    limitLayout->addWidget(m_maxAppOutputBox);
    limitLayout->addWidget(named(new QLabel(formText("lines")), "label_2"));

    m_showRunOutputCheckBox = checkBox("showRunOutputCheckBox",
                                       "Open Application Output pane on output when running");
    m_showDebugOutputCheckBox = checkBox("showDebugOutputCheckBox",
                                         "Open Application Output pane on output when debugging");
    m_promptToStopRunControlCheckBox = checkBox("promptToStopRunControlCheckBox",
                                                "Always ask before stopping applications");
    m_promptToStopRunControlCheckBox->setToolTip(formText(
        "Asks before terminating the running application in response to clicking the stop "
        "button in Application Output."));

    // The left column holds build, deploy and pane switches and the stop prompt; the right column,
    // rows 0 to 3, deals with the application output itself.
    gridLayout->addWidget(m_saveAllFilesCheckBox, 0, 0);
    gridLayout->addWidget(m_cleanOldAppOutputCheckBox, 0, 1);
    gridLayout->addWidget(m_buildProjectBeforeDeployCheckBox, 1, 0);
    gridLayout->addWidget(m_mergeStdErrAndStdOutCheckBox, 1, 1);
    gridLayout->addWidget(m_deployProjectBeforeRunCheckBox, 2, 0);
    gridLayout->addWidget(m_wrapAppOutputCheckBox, 2, 1);
    gridLayout->addWidget(m_showCompileOutputCheckBox, 3, 0);
    gridLayout->addWidget(limitWidget, 3, 1);
    gridLayout->addWidget(m_showRunOutputCheckBox, 4, 0);
    gridLayout->addWidget(m_showDebugOutputCheckBox, 5, 0);
    gridLayout->addWidget(m_promptToStopRunControlCheckBox, 6, 0);

    auto horizontalLayout_4 = named(new QHBoxLayout, "horizontalLayout_4");
    horizontalLayout_4->addWidget(named(new QLabel(formText("Stop applications before building:")),
                                        "labelStopBeforeBuild"));
    m_stopBeforeBuildComboBox = named(new QComboBox, "stopBeforeBuildComboBox");
    // The order must follow the StopBeforeBuild values, because the index is converted directly: 0
    // is StopNone, 1 StopSameProject and 2 StopAll.
    m_stopBeforeBuildComboBox->addItems({formText("None"), formText("Same Project"),
                                         formText("All")});
    horizontalLayout_4->addWidget(m_stopBeforeBuildComboBox);
    horizontalLayout_4->addStretch();
    // Row 7 spans both columns, so the length of this label does not widen the first one.
    gridLayout->addLayout(horizontalLayout_4, 7, 0, 1, 2);

    auto verticalLayout = named(new QVBoxLayout, "verticalLayout");
    verticalLayout->setSpacing(0);
    m_jomCheckbox = checkBox("jomCheckbox", "Use jom instead of nmake");
    // The address is filled in after translation, and arg() replaces both places marked %1, the
    // link target and the visible text.
    m_jomLabel = named(new QLabel(formText(
        "<i>jom</i> is a drop-in replacement for <i>nmake</i> which distributes the compilation "
        "process to multiple CPU cores. The latest binary is available at "
        "<a href=\"%1\">%1</a>. Disable it if you experience problems with your builds.")
        .arg(QLatin1String(jomDownloadUrl))), "jomLabel");
    m_jomLabel->setWordWrap(true);
    m_jomLabel->setIndent(20);
    m_jomLabel->setTextFormat(Qt::RichText);
    // Lets the label open the link itself in the system's browser; no linkActivated handler is
    // needed.
    m_jomLabel->setOpenExternalLinks(true);
    verticalLayout->addWidget(m_jomCheckbox);
    verticalLayout->addWidget(m_jomLabel);
    buildAndRunLayout->addLayout(verticalLayout);

    auto horizontalLayout_2 = named(new QHBoxLayout, "horizontalLayout_2");
    // Only the top margin is set, to 12 pixels, to part this row from the jom text; -1 leaves the
    // other sides at their defaults.
    horizontalLayout_2->setContentsMargins(-1, 12, -1, -1);
    horizontalLayout_2->addWidget(named(new QLabel(formText("Default build directory:")),
                                        "buildDirLabel"));
    m_buildDirectoryEdit = named(new QLineEdit, "buildDirectoryEdit");
    m_resetButton = named(new QPushButton(formText("Reset")), "resetButton");
    horizontalLayout_2->addWidget(m_buildDirectoryEdit);
    horizontalLayout_2->addWidget(m_resetButton);
    buildAndRunLayout->addLayout(horizontalLayout_2);

    verticalLayout_3->addWidget(buildAndRunGroupBox);
    verticalLayout_3->addStretch();
}

// The record's switches and the check boxes that show them.
QVector<QPair<bool ProjectExplorerSettings::*, QCheckBox *>>
ProjectExplorerSettingsWidget::flagBoxes() const
{
    // settings() and setSettings() both loop over these pairs, so a new check box needs one row
    // here. autoRestoreLastSession is left out because the form has no box for it. The pointers
    // are read at call time, so setupUi() must have run.
    return {
        {&ProjectExplorerSettings::buildBeforeDeploy, m_buildProjectBeforeDeployCheckBox},
        {&ProjectExplorerSettings::deployBeforeRun, m_deployProjectBeforeRunCheckBox},
        {&ProjectExplorerSettings::saveBeforeBuild, m_saveAllFilesCheckBox},
        {&ProjectExplorerSettings::showCompilerOutput, m_showCompileOutputCheckBox},
        {&ProjectExplorerSettings::showRunOutput, m_showRunOutputCheckBox},
        {&ProjectExplorerSettings::showDebugOutput, m_showDebugOutputCheckBox},
        {&ProjectExplorerSettings::cleanOldAppOutput, m_cleanOldAppOutputCheckBox},
        {&ProjectExplorerSettings::mergeStdErrAndStdOut, m_mergeStdErrAndStdOutCheckBox},
        {&ProjectExplorerSettings::wrapAppOutput, m_wrapAppOutputCheckBox},
        {&ProjectExplorerSettings::useJom, m_jomCheckbox},
        {&ProjectExplorerSettings::promptToStopRunControl, m_promptToStopRunControlCheckBox},
    };
}

// Builds a new record from the form and changes nothing in the widget. A member with neither a
// control nor a saved copy would come out with its default and overwrite the stored value on
// apply.
ProjectExplorerSettings ProjectExplorerSettingsWidget::settings() const
{
    ProjectExplorerSettings pes;
    for (const auto &flagBox : flagBoxes())
        pes.*flagBox.first = flagBox.second->isChecked();
    pes.maxAppOutputLines = m_maxAppOutputBox->value();
    // The index is 0 to 2 here, as the box is filled in setupUi() and an item is always selected;
    // -1 would occur only for an empty box.
    pes.stopBeforeBuild
        = ProjectExplorerSettings::StopBeforeBuild(m_stopBeforeBuildComboBox->currentIndex());
    // Handed back as received, since updateProjectExplorerSettings() demands the id that the
    // plugin already holds.
    pes.environmentId = m_environmentId;
    pes.autoRestoreLastSession = m_autoRestoreLastSession;
    return pes;
}

// The counterpart of settings(). It must run before settings() is used for an update, or the
// environment id would not be the plugin's.
void ProjectExplorerSettingsWidget::setSettings(const ProjectExplorerSettings &pes)
{
    for (const auto &flagBox : flagBoxes())
        flagBox.second->setChecked(pes.*flagBox.first);
    m_maxAppOutputBox->setValue(pes.maxAppOutputLines);
    m_stopBeforeBuildComboBox->setCurrentIndex(pes.stopBeforeBuild);
    m_environmentId = pes.environmentId;
    m_autoRestoreLastSession = pes.autoRestoreLastSession;
}

QString ProjectExplorerSettingsWidget::projectsDirectory() const
{
    return m_projectsDirectoryPathChooser->path();
}

void ProjectExplorerSettingsWidget::setProjectsDirectory(const QString &pd)
{
    // Shows the path in the platform's form: on Windows "C:/work" appears as "C:\work".
    m_projectsDirectoryPathChooser->setPath(QDir::toNativeSeparators(pd));
}

bool ProjectExplorerSettingsWidget::useProjectsDirectory()
{
    return m_directoryButtonGroup->checkedId() == UseProjectDirectory;
}

void ProjectExplorerSettingsWidget::setUseProjectsDirectory(bool b)
{
    // Nothing to do when the choice already fits, because the path chooser is then already in the
    // matching state.
    if (useProjectsDirectory() == b)
        return;
    (b ? m_directoryRadioButton : m_currentDirectoryRadioButton)->setChecked(true);
    slotDirectoryButtonGroupChanged();
}

QString ProjectExplorerSettingsWidget::buildDirectory() const
{
    return m_buildDirectoryEdit->text();
}

void ProjectExplorerSettingsWidget::setBuildDirectory(const QString &bd)
{
    m_buildDirectoryEdit->setText(bd);
}

void ProjectExplorerSettingsWidget::slotDirectoryButtonGroupChanged()
{
    // The chooser is only disabled, not cleared, so the path survives a switch to the current
    // directory and is still saved by apply().
    m_projectsDirectoryPathChooser->setEnabled(useProjectsDirectory());
}

void ProjectExplorerSettingsWidget::resetDefaultBuildDirectory()
{
    // Changes the text of the edit only; the document manager gets it on apply(). The text change
    // also disables the reset button through updateResetButton().
    setBuildDirectory(QLatin1String(defaultBuildDirectoryTemplate));
}

void ProjectExplorerSettingsWidget::updateResetButton()
{
    // The button is active only while there is something to reset. An edit that starts and stays
    // empty sends no textChanged, but the button is enabled from the start, which fits, as empty
    // text differs from the template.
    m_resetButton->setEnabled(buildDirectory() != QLatin1String(defaultBuildDirectoryTemplate));
}

ProjectExplorerSettingsPage::ProjectExplorerSettingsPage()
{
    setId(Constants::PROJECTEXPLORER_SETTINGS_ID);
    setDisplayName(tr("General"));
    setCategory(Constants::PROJECTEXPLORER_SETTINGS_CATEGORY);
    setDisplayCategory(QCoreApplication::translate("ProjectExplorer", "Build & Run"));
    setCategoryIcon(QLatin1String(":/projectexplorer/images/category_buildrun.png"));
}

// Fills the form only on creation. Further calls return the same widget with any edits in it,
// rather than reloading the stored values over them.
QWidget *ProjectExplorerSettingsPage::widget()
{
    if (!m_widget) {
        m_widget = new ProjectExplorerSettingsWidget;
        m_widget->setSettings(ProjectExplorerPlugin::projectExplorerSettings());
        m_widget->setProjectsDirectory(Core::DocumentManager::projectsDirectory());
        // Set after the path, though the order does not matter: the path can be set whether or not
        // the chooser is enabled.
        m_widget->setUseProjectsDirectory(Core::DocumentManager::useProjectsDirectory());
        m_widget->setBuildDirectory(Core::DocumentManager::buildDirectory());
    }
    return m_widget;
}

void ProjectExplorerSettingsPage::apply()
{
    // Without a widget there are no edits to store.
    if (!m_widget)
        return;
    // May emit settingsChanged() before returning, so a directly connected slot still sees the old
    // directories in the document manager.
    ProjectExplorerPlugin::updateProjectExplorerSettings(m_widget->settings());
    Core::DocumentManager::setProjectsDirectory(m_widget->projectsDirectory());
    Core::DocumentManager::setUseProjectsDirectory(m_widget->useProjectsDirectory());
    Core::DocumentManager::setBuildDirectory(m_widget->buildDirectory());
}

void ProjectExplorerSettingsPage::finish()
{
    // Edits that apply() has not passed on are lost with the widget. Deleting is harmless if the
    // widget was never created.
    delete m_widget;
}

} // namespace Internal
} // namespace ProjectExplorer
