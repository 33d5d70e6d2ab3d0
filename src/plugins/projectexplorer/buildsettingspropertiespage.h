#pragma once

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
QT_END_NAMESPACE

namespace ProjectExplorer {

class BuildConfiguration;
class BuildConfigurationModel;
class BuildInfo;
class NamedWidget;
class Target;

namespace Internal {

// The build settings of one target: a chooser of the configuration to edit
// (which becomes the active one), Add, Remove and Rename, and the chosen
// configuration's settings widgets under their headings.
class BuildSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BuildSettingsWidget(Target *target);
    ~BuildSettingsWidget() override;

private slots:
    void updateBuildSettings();
    void currentIndexChanged(int index);
    void cloneConfiguration();
    void deleteConfiguration();
    void renameConfiguration();
    void updateAddButtonMenu();
    void updateActiveConfiguration();

private:
    void appendSubWidget(NamedWidget *widget);
    void removeSubWidgets();
    void addConfigurationFromSetup(BuildInfo *info);
    // Distinct among the target's configurations other than own.
    QString makeDistinctName(const QString &name, const BuildConfiguration *own) const;
    void deleteConfiguration(BuildConfiguration *toDelete);
    void addConfigurationFromKeptSetup(BuildInfo *info);

    Target *m_target;
    BuildConfiguration *m_buildConfiguration = nullptr;

    QComboBox *m_buildConfigurationComboBox = nullptr;
    BuildConfigurationModel *m_buildConfigurationModel = nullptr;
    QPushButton *m_addButton = nullptr;
    QMenu *m_addButtonMenu = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_renameButton = nullptr;

    QList<NamedWidget *> m_subWidgets;
    QList<QLabel *> m_labels;
    QList<BuildInfo *> m_builds;
    // Menu descriptions replaced while a set-up's name prompt runs; the chosen
    // one must outlive the prompt.
    QList<BuildInfo *> m_retiredBuilds;
    bool m_keepBuilds = false;
    bool m_chooserLosingRow = false;
};

} // namespace Internal
} // namespace ProjectExplorer
