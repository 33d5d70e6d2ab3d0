#pragma once

#include <QAbstractListModel>
#include <QList>

namespace ProjectExplorer {

class BuildConfiguration;
class ProjectConfiguration;
class Target;

namespace Internal {

// A flat list of configurations for a chooser, kept sorted by display name
// in plain, case-sensitive order while they come, go and get renamed.
class ConfigurationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    ConfigurationListModel(const QList<ProjectConfiguration *> &configurations, QObject *parent);

    ProjectConfiguration *at(int row) const;
    QModelIndex indexOf(ProjectConfiguration *pc) const;
    void insertSorted(ProjectConfiguration *pc);
    void remove(ProjectConfiguration *pc);
    // Moves the renamed configuration to its new place.
    void resort(ProjectConfiguration *pc);

    // The list would be const if the subclasses did not connect to it.
    QList<ProjectConfiguration *> m_configurations;

private:
    void moveRow(int from, int to);
};

} // namespace Internal

class BuildConfigurationModel : public Internal::ConfigurationListModel
{
    Q_OBJECT

public:
    explicit BuildConfigurationModel(Target *target, QObject *parent = nullptr);

    BuildConfiguration *configurationAt(int i);
    QModelIndex modelIndexOf(BuildConfiguration *bc);

private slots:
    void addedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void removedBuildConfiguration(ProjectExplorer::BuildConfiguration *bc);
    void displayNameChanged();

private:
    Target *m_target;
};

} // namespace ProjectExplorer
