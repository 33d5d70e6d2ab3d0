#pragma once

#include "listwidget.h"

namespace ProjectExplorer {

class ProjectConfiguration;

namespace Internal {

// A Kit, Build, Deploy or Run column of the selector, filled by the popup and
// kept in name order. Only the user's choices are reported: moves the list
// makes itself are not.
class GenericListWidget : public ListWidget
{
    Q_OBJECT

public:
    explicit GenericListWidget(QWidget *parent = nullptr);

    void setConfigurations(const QList<ProjectConfiguration *> &list,
                           ProjectConfiguration *active);
    void addConfiguration(ProjectConfiguration *pc);
    void removeConfiguration(ProjectConfiguration *pc);
    void setActiveConfiguration(ProjectConfiguration *pc);

signals:
    void changeActiveProjectConfiguration(ProjectExplorer::ProjectConfiguration *pc);

private slots:
    void rowChanged(int index);
    void displayNameChanged();

private:
    ProjectConfiguration *configurationAt(int row) const;
    QListWidgetItem *itemOf(ProjectConfiguration *pc) const;
    int insertionRow(const QString &name) const;
    void updatePreferredWidth();

    bool m_ignoreIndexChange = false;
};

} // namespace Internal
} // namespace ProjectExplorer
