/*
 * Declares the form and the options page for the general project settings. The page holds the form
 * through a guarded pointer. The form trades values with its caller through getter and setter
 * pairs: one for a whole ProjectExplorerSettings, the others for the projects folder, its on/off
 * switch and the build folder. Settings without a control pass through the form in two plain
 * fields, so that the object read back is complete.
 */
#pragma once

#include "projectexplorersettings.h"

#include <core/dialogs/ioptionspage.h>

#include <QPair>
#include <QPointer>
#include <QVector>
#include <QWidget>

// Qt can be built inside a namespace of its own; without these macros the forward declarations
// would then name different classes.
QT_BEGIN_NAMESPACE
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace ProjectExplorer {
namespace Internal {

// The form of the "General" page: the project explorer's switches and the
// document manager's project and build folders.
class ProjectExplorerSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectExplorerSettingsWidget(QWidget *parent = nullptr);

    ProjectExplorerSettings settings() const;
    void setSettings(const ProjectExplorerSettings &pes);

    QString projectsDirectory() const;
    void setProjectsDirectory(const QString &pd);

    bool useProjectsDirectory();
    void setUseProjectsDirectory(bool v);

    QString buildDirectory() const;
    void setBuildDirectory(const QString &bd);

private slots:
    void slotDirectoryButtonGroupChanged();
    void resetDefaultBuildDirectory();
    void updateResetButton();

private:
    void setupUi();
    // Ties a bool member of ProjectExplorerSettings to the check box that shows it. With a
    // settings object s and an entry p, s.*(p.first) reads or writes the flag and p.second is its
    // box, so one loop can serve both directions.
    QVector<QPair<bool ProjectExplorerSettings::*, QCheckBox *>> flagBoxes() const;

    QButtonGroup *m_directoryButtonGroup = nullptr;
    QRadioButton *m_currentDirectoryRadioButton = nullptr;
    QRadioButton *m_directoryRadioButton = nullptr;
    Utils::PathChooser *m_projectsDirectoryPathChooser = nullptr;
    QCheckBox *m_saveAllFilesCheckBox = nullptr;
    QCheckBox *m_cleanOldAppOutputCheckBox = nullptr;
    QCheckBox *m_buildProjectBeforeDeployCheckBox = nullptr;
    QCheckBox *m_mergeStdErrAndStdOutCheckBox = nullptr;
    QCheckBox *m_deployProjectBeforeRunCheckBox = nullptr;
    QCheckBox *m_wrapAppOutputCheckBox = nullptr;
    QCheckBox *m_showCompileOutputCheckBox = nullptr;
    QSpinBox *m_maxAppOutputBox = nullptr;
    QCheckBox *m_showRunOutputCheckBox = nullptr;
    QCheckBox *m_showDebugOutputCheckBox = nullptr;
    QCheckBox *m_promptToStopRunControlCheckBox = nullptr;
    QComboBox *m_stopBeforeBuildComboBox = nullptr;
    QCheckBox *m_jomCheckbox = nullptr;
    QLabel *m_jomLabel = nullptr;
    QLineEdit *m_buildDirectoryEdit = nullptr;
    QPushButton *m_resetButton = nullptr;

    // What the form does not show, handed back unchanged.
    QUuid m_environmentId;
    bool m_autoRestoreLastSession = false;
};

// "Build & Run" > "General" of the settings dialog.
class ProjectExplorerSettingsPage : public Core::IOptionsPage
{
    Q_OBJECT

public:
    ProjectExplorerSettingsPage();

    QWidget *widget() override;
    void apply() override;
    void finish() override;

private:
    // Turns null by itself when the form is deleted, whoever deletes it, so testing it tells
    // whether a form exists.
    QPointer<ProjectExplorerSettingsWidget> m_widget;
};

} // namespace Internal
} // namespace ProjectExplorer
