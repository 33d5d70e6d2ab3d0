/*
 * Presents a target's build configurations as a list sorted by display name and keeps it sorted
 * while they are added, removed or renamed. The base class holds the sorted pointers and wraps
 * each change of rows in the begin and end calls that Qt's views need; the derived class forwards
 * the target's signals to it. The configurations themselves are not deleted here.
 */
#include "buildconfigurationmodel.h"

#include "buildconfiguration.h"
#include "target.h"

#include <algorithm>

namespace ProjectExplorer {
namespace Internal {

// Compares character codes, so capitals come before small letters: "Release" sorts before "debug".
static bool nameLess(const ProjectConfiguration *a, const ProjectConfiguration *b)
{
    return a->displayName() < b->displayName();
}

ConfigurationListModel::ConfigurationListModel(const QList<ProjectConfiguration *> &configurations,
                                               QObject *parent)
    : QAbstractListModel(parent), m_configurations(configurations)
{
    std::sort(m_configurations.begin(), m_configurations.end(), nameLess);
}

int ConfigurationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_configurations.size();
}

QVariant ConfigurationListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= m_configurations.size())
        return QVariant();
    return m_configurations.at(index.row())->displayName();
}

ProjectConfiguration *ConfigurationListModel::at(int row) const
{
    return m_configurations.value(row, nullptr);
}

QModelIndex ConfigurationListModel::indexOf(ProjectConfiguration *pc) const
{
    const int row = m_configurations.indexOf(pc);
    return row < 0 ? QModelIndex() : index(row, 0);
}

void ConfigurationListModel::insertSorted(ProjectConfiguration *pc)
{
    // The search needs a sorted list and puts a name equal to existing ones after them.
    const auto it = std::upper_bound(m_configurations.begin(), m_configurations.end(), pc,
                                     nameLess);
    const int row = int(it - m_configurations.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_configurations.insert(row, pc);
    endInsertRows();
}

void ConfigurationListModel::remove(ProjectConfiguration *pc)
{
    const int row = m_configurations.indexOf(pc);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_configurations.removeAt(row);
    endRemoveRows();
}

void ConfigurationListModel::moveRow(int from, int to)
{
    // The target row is the gap counted before the move, as beginMoveRows() expects, so it must be
    // neither from nor from + 1. With A B C D, moving 1 to 3 inserts a second B before D and then
    // removes row 1, giving A C B D with B at row 2. When moving up, the insertion shifts the old
    // entry to from + 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    ProjectConfiguration *pc = m_configurations.at(from);
    m_configurations.insert(to, pc);
    m_configurations.removeAt(to < from ? from + 1 : from);
    endMoveRows();
}

void ConfigurationListModel::resort(ProjectConfiguration *pc)
{
    const int p = m_configurations.indexOf(pc);
    if (!pc || p < 0)
        return;
    // Only the given configuration may be out of place, so comparing it with its two neighbours
    // tells whether and which way it has to move. Equal names stay put.
    const QString name = pc->displayName();
    auto nameAt = [this](int row) { return m_configurations.at(row)->displayName(); };

    if (p > 0 && name < nameAt(p - 1)) {
        int q = p - 1;
        while (q >= 0 && nameAt(q) > name)
            --q;
        ++q;
        moveRow(p, q);
        emit dataChanged(index(q, 0), index(q, 0));
        return;
    }
    const int count = m_configurations.size();
    if (p + 1 < count && nameAt(p + 1) < name) {
        int q = p + 1;
        while (q < count && nameAt(q) < name)
            ++q;
        // Take Debug, Profile, Release with the first renamed to Test: q runs from 1 to 3, and
        // after the move the entry sits at row 2, which is q - 1.
        moveRow(p, q);
        emit dataChanged(index(q - 1, 0), index(q - 1, 0));
        return;
    }
    emit dataChanged(index(p, 0), index(p, 0));
}

} // namespace Internal

static QList<ProjectConfiguration *> asConfigurations(const QList<BuildConfiguration *> &list)
{
    return QList<ProjectConfiguration *>(list.begin(), list.end());
}

BuildConfigurationModel::BuildConfigurationModel(Target *target, QObject *parent)
    : ConfigurationListModel(asConfigurations(target->buildConfigurations()), parent),
      m_target(target)
{
    connect(target, &Target::addedBuildConfiguration,
            this, &BuildConfigurationModel::addedBuildConfiguration);
    connect(target, &Target::removedBuildConfiguration,
            this, &BuildConfigurationModel::removedBuildConfiguration);
    // Configurations present from the start get no added signal, so they are connected here.
    for (ProjectConfiguration *pc : qAsConst(m_configurations)) {
        connect(pc, &ProjectConfiguration::displayNameChanged,
                this, &BuildConfigurationModel::displayNameChanged);
    }
}

BuildConfiguration *BuildConfigurationModel::configurationAt(int i)
{
    return static_cast<BuildConfiguration *>(at(i));
}

QModelIndex BuildConfigurationModel::modelIndexOf(BuildConfiguration *bc)
{
    return indexOf(bc);
}

void BuildConfigurationModel::addedBuildConfiguration(BuildConfiguration *bc)
{
    insertSorted(bc);
    connect(bc, &ProjectConfiguration::displayNameChanged,
            this, &BuildConfigurationModel::displayNameChanged);
}

void BuildConfigurationModel::removedBuildConfiguration(BuildConfiguration *bc)
{
    remove(bc);
}

void BuildConfigurationModel::displayNameChanged()
{
    // Removal from the list does not cut this connection; resort() ignores a sender that it no
    // longer finds.
    resort(qobject_cast<BuildConfiguration *>(sender()));
}

} // namespace ProjectExplorer
