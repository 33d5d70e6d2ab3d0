#include "dependenciespanel.h"

#include "project.h"
#include "sessionmanager.h"

#include <core/fileiconprovider.h>
#include <core/icore.h>

#include <utils/detailswidget.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ProjectExplorer {
namespace Internal {

DependenciesModel::DependenciesModel(Project *project, QObject *parent)
    : QAbstractListModel(parent)
    , m_project(project)
{
    fillProjects();
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::projectRemoved, this, &DependenciesModel::resetModel);
    connect(session, &SessionManager::projectAdded, this, &DependenciesModel::resetModel);
    connect(session, &SessionManager::sessionLoaded, this, &DependenciesModel::resetModel);
}

void DependenciesModel::fillProjects()
{
    m_projects = SessionManager::projects();
    m_projects.removeAll(m_project);
}

void DependenciesModel::resetModel()
{
    beginResetModel();
    fillProjects();
    endResetModel();
}

int DependenciesModel::rowCount(const QModelIndex &index) const
{
    if (index.isValid())
        return 0;
    // A placeholder row says that there is nothing to depend on.
    return m_projects.isEmpty() ? 1 : m_projects.size();
}

int DependenciesModel::columnCount(const QModelIndex &index) const
{
    return index.isValid() ? 0 : 1;
}

QVariant DependenciesModel::data(const QModelIndex &index, int role) const
{
    if (m_projects.isEmpty()) {
        if (role == Qt::DisplayRole)
            return tr("<No other projects in this session>");
        return QVariant();
    }
    const Project *project = m_projects.value(index.row());
    if (!project)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return project->displayName();
    case Qt::CheckStateRole:
        return SessionManager::hasDependency(m_project, project) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return Core::FileIconProvider::icon(project->projectFilePath().toFileInfo());
    default:
        return QVariant();
    }
}

bool DependenciesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return false;
    Project *project = m_projects.value(index.row());
    if (!project)
        return false;
    const auto state = static_cast<Qt::CheckState>(value.toInt());
    if (state == Qt::Checked) {
        if (SessionManager::addDependency(m_project, project)) {
            emit dataChanged(index, index);
            return true;
        }
        QMessageBox::warning(Core::ICore::dialogParent(),
                             QCoreApplication::translate("DependenciesModel",
                                                         "Unable to Add Dependency"),
                             QCoreApplication::translate("DependenciesModel",
                                                         "This would create a circular dependency."));
        return false;
    }
    if (state == Qt::Unchecked && SessionManager::hasDependency(m_project, project)) {
        SessionManager::removeDependency(m_project, project);
        emit dataChanged(index, index);
        return true;
    }
    return false;
}

Qt::ItemFlags DependenciesModel::flags(const QModelIndex &index) const
{
    if (m_projects.isEmpty())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return result;
}

DependenciesView::DependenciesView(QWidget *parent)
    : QTreeView(parent)
    , m_sizeHint(250, 250)
{
    setUniformRowHeights(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    setRootIsDecorated(false);
}

QSize DependenciesView::sizeHint() const
{
    return m_sizeHint;
}

void DependenciesView::setModel(QAbstractItemModel *newModel)
{
    if (QAbstractItemModel *oldModel = model()) {
        disconnect(oldModel, &QAbstractItemModel::rowsInserted,
                   this, &DependenciesView::updateSizeHint);
        disconnect(oldModel, &QAbstractItemModel::rowsRemoved,
                   this, &DependenciesView::updateSizeHint);
        disconnect(oldModel, &QAbstractItemModel::modelReset,
                   this, &DependenciesView::updateSizeHint);
        disconnect(oldModel, &QAbstractItemModel::layoutChanged,
                   this, &DependenciesView::updateSizeHint);
    }
    QTreeView::setModel(newModel);
    if (newModel) {
        connect(newModel, &QAbstractItemModel::rowsInserted,
                this, &DependenciesView::updateSizeHint);
        connect(newModel, &QAbstractItemModel::rowsRemoved,
                this, &DependenciesView::updateSizeHint);
        connect(newModel, &QAbstractItemModel::modelReset,
                this, &DependenciesView::updateSizeHint);
        connect(newModel, &QAbstractItemModel::layoutChanged,
                this, &DependenciesView::updateSizeHint);
    }
    updateSizeHint();
}

void DependenciesView::updateSizeHint()
{
    if (!model()) {
        m_sizeHint = QSize(250, 250);
        return;
    }
    const int heightOffset = height() - viewport()->height();
    int heightPerRow = sizeHintForRow(0);
    if (heightPerRow == -1)
        heightPerRow = 30;
    const int rows = qBound(2, model()->rowCount(), 10);
    const int newHeight = rows * heightPerRow + heightOffset;
    if (m_sizeHint.height() != newHeight) {
        m_sizeHint.setHeight(newHeight);
        updateGeometry();
    }
}

DependenciesWidget::DependenciesWidget(Project *project, QWidget *parent)
    : QWidget(parent)
    , m_project(project)
    , m_model(new DependenciesModel(project, this))
{
    auto vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    m_details = new Utils::DetailsWidget(this);
    m_details->setState(Utils::DetailsWidget::NoSummary);
    vbox->addWidget(m_details);

    auto details = new QWidget(m_details);
    m_details->setWidget(details);
    auto layout = new QGridLayout(details);
    layout->setContentsMargins(0, -1, 0, -1);
    auto treeView = new DependenciesView(this);
    treeView->setModel(m_model);
    treeView->setHeaderHidden(true);
    layout->addWidget(treeView, 0, 0);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    m_cascadeSetActiveCheckBox = new QCheckBox;
    m_cascadeSetActiveCheckBox->setText(tr("Synchronize configuration"));
    m_cascadeSetActiveCheckBox->setToolTip(
                tr("Synchronize active kit, build, and deploy configuration between projects."));
    m_cascadeSetActiveCheckBox->setChecked(SessionManager::isCascadeSetActive());
    connect(m_cascadeSetActiveCheckBox, &QCheckBox::toggled,
            this, &SessionManager::setCascadeSetActive);
    layout->addWidget(m_cascadeSetActiveCheckBox, 1, 0, 2, 1);
}

} // namespace Internal
} // namespace ProjectExplorer
