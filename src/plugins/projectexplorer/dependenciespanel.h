#pragma once

#include <QAbstractListModel>
#include <QTreeView>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QCheckBox;
QT_END_NAMESPACE

namespace Utils { class DetailsWidget; }

namespace ProjectExplorer {

class Project;

namespace Internal {

// The other open projects of the session; a checked one is a dependency of
// the project. Edits go to the session at once.
class DependenciesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    DependenciesModel(Project *project, QObject *parent = nullptr);

    int rowCount(const QModelIndex &index = QModelIndex()) const override;
    int columnCount(const QModelIndex &index = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void resetModel();

private:
    void fillProjects();

    Project *m_project;
    QList<Project *> m_projects;
};

// Between two and ten rows high.
class DependenciesView : public QTreeView
{
    Q_OBJECT

public:
    explicit DependenciesView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

private slots:
    void updateSizeHint();

private:
    QSize m_sizeHint;
};

// The "Dependencies" panel, with the session's switch that synchronises
// configurations between projects.
class DependenciesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DependenciesWidget(Project *project, QWidget *parent = nullptr);

private:
    Project *m_project;
    DependenciesModel *m_model;
    Utils::DetailsWidget *m_details;
    QCheckBox *m_cascadeSetActiveCheckBox;
};

} // namespace Internal
} // namespace ProjectExplorer
