#pragma once

#include "listwidget.h"

namespace ProjectExplorer {

class Project;

namespace Internal {

// The selector's Project column: the open projects in name order; choosing a
// row makes its project the startup project. Projects that share a name show
// their file path too.
class ProjectListWidget : public ListWidget
{
    Q_OBJECT

public:
    explicit ProjectListWidget(QWidget *parent = nullptr);

private slots:
    void addProject(ProjectExplorer::Project *project);
    void removeProject(ProjectExplorer::Project *project);
    void projectDisplayNameChanged(ProjectExplorer::Project *project);
    void changeStartupProject(ProjectExplorer::Project *project);
    void setProject(int index);

private:
    Project *projectAt(int row) const;
    QListWidgetItem *itemOf(Project *project) const;
    QString qualifiedName(Project *project) const;
    static bool sortsBefore(Project *a, Project *b);
    int insertionRow(Project *project) const;
    void updatePreferredWidth();

    bool m_ignoreIndexChange = false;
};

} // namespace Internal
} // namespace ProjectExplorer
