#include "foldernavigationwidget.h"

#include "projectexplorerplugin.h"

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/fileiconprovider.h>
#include <core/fileutils.h>
#include <core/icore.h>
#include <core/idocument.h>

#include <texteditor/findinfiles.h>

#include <utils/elidinglabel.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>
#include <utils/pathchooser.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace ProjectExplorer::Internal {

// Tool tips show the whole path the way the host writes it.
class FolderNavigationModel : public QFileSystemModel
{
public:
    explicit FolderNavigationModel(QObject *parent) : QFileSystemModel(parent) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ToolTipRole)
            return Utils::plainTextToolTip(
                QDir::toNativeSeparators(QDir::cleanPath(filePath(index))));
        return QFileSystemModel::data(index, role);
    }
};

// Drops ".", keeps ".." so that the user can go up.
class DotRemovalFilter : public QSortFilterProxyModel
{
public:
    explicit DotRemovalFilter(QObject *parent) : QSortFilterProxyModel(parent) {}

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        const QVariant fileName = sourceModel()->data(sourceModel()->index(sourceRow, 0,
                                                                           sourceParent));
        return fileName != QLatin1String(".");
    }
};

FolderNavigationWidget::FolderNavigationWidget(QWidget *parent)
    : QWidget(parent),
      m_listView(new Utils::ListView(this)),
      m_fileSystemModel(new FolderNavigationModel(this)),
      m_filterHiddenFilesAction(new QAction(tr("Show Hidden Files"), this)),
      m_filterModel(new DotRemovalFilter(this)),
      m_title(new Utils::ElidingLabel(this)),
      m_toggleSync(new QToolButton(this))
{
    m_fileSystemModel->setResolveSymlinks(false);
    m_fileSystemModel->setIconProvider(Core::FileIconProvider::iconProvider());
    m_fileSystemModel->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::Readable
                                 | QDir::Writable | QDir::Executable | QDir::Hidden
                                 | QDir::NoSymLinks);
    m_filterModel->setSourceModel(m_fileSystemModel);
    m_filterHiddenFilesAction->setCheckable(true);
    setHiddenFilesFilter(false);

    m_listView->setIconSize(QSize(16, 16));
    m_listView->setModel(m_filterModel);
    m_listView->setFrameStyle(QFrame::NoFrame);
    m_listView->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_listView->setDragEnabled(true);
    m_listView->setDragDropMode(QAbstractItemView::DragOnly);
    setFocusProxy(m_listView);

    auto layout = new QVBoxLayout;
    layout->addWidget(m_title);
    layout->addWidget(m_listView);
    m_title->setMargin(5);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    setLayout(layout);

    m_toggleSync->setIcon(QIcon(QLatin1String(":/core/images/linkicon.png")));
    m_toggleSync->setCheckable(true);
    m_toggleSync->setToolTip(tr("Synchronize with Editor"));
    setAutoSynchronization(true);
    // Without an editor to follow, the list starts where the user's files are.
    if (!Core::EditorManager::currentEditor())
        setCurrentDirectory(Utils::PathChooser::homePath());

    connect(m_listView, &QAbstractItemView::activated,
            this, &FolderNavigationWidget::slotOpenItem);
    connect(m_filterHiddenFilesAction, &QAction::toggled,
            this, &FolderNavigationWidget::setHiddenFilesFilter);
    connect(m_toggleSync, &QAbstractButton::clicked,
            this, &FolderNavigationWidget::toggleAutoSynchronization);
    connect(m_filterModel, &QAbstractItemModel::layoutChanged,
            this, &FolderNavigationWidget::ensureCurrentIndex);
}

void FolderNavigationWidget::toggleAutoSynchronization()
{
    setAutoSynchronization(!m_autoSync);
}

bool FolderNavigationWidget::autoSynchronization() const
{
    return m_autoSync;
}

void FolderNavigationWidget::setAutoSynchronization(bool sync)
{
    m_toggleSync->setChecked(sync);
    if (sync == m_autoSync)
        return;
    m_autoSync = sync;
    Core::EditorManager *editorManager = Core::EditorManager::instance();
    if (m_autoSync) {
        connect(editorManager, &Core::EditorManager::currentEditorChanged,
                this, &FolderNavigationWidget::setCurrentFile);
        setCurrentFile(Core::EditorManager::currentEditor());
    } else {
        disconnect(editorManager, &Core::EditorManager::currentEditorChanged,
                   this, &FolderNavigationWidget::setCurrentFile);
    }
}

void FolderNavigationWidget::setCurrentFile(Core::IEditor *editor)
{
    if (!editor)
        return;
    const QString filePath = editor->document()->filePath().toString();
    if (!filePath.isEmpty()) {
        const QFileInfo fileInfo(filePath);
        if (fileInfo.exists() && setCurrentDirectory(fileInfo.absolutePath())) {
            const QModelIndex fileIndex = m_fileSystemModel->index(filePath);
            if (fileIndex.isValid()) {
                QItemSelectionModel *selections = m_listView->selectionModel();
                const QModelIndex mainIndex = m_filterModel->mapFromSource(fileIndex);
                selections->setCurrentIndex(mainIndex, QItemSelectionModel::SelectCurrent
                                                           | QItemSelectionModel::Clear);
                m_listView->scrollTo(mainIndex);
            }
            return;
        }
    }
    setCurrentDirectory(Utils::PathChooser::homePath());
}

bool FolderNavigationWidget::setCurrentDirectory(const QString &directory)
{
    const QString newDirectory = directory.isEmpty() ? QDir::rootPath() : directory;
    const QModelIndex index = m_fileSystemModel->setRootPath(newDirectory);
    if (!index.isValid()) {
        m_title->clear();
        m_title->setToolTip(QString());
        return false;
    }
    const QModelIndex oldRootIndex = m_listView->rootIndex();
    const QModelIndex newRootIndex = m_filterModel->mapFromSource(index);
    m_listView->setRootIndex(newRootIndex);
    const QDir current(QDir::cleanPath(newDirectory));
    QString title = current.dirName();
    if (title.isEmpty())
        title = current.path();
    m_title->setText(title);
    m_title->setToolTip(Utils::plainTextToolTip(QDir::toNativeSeparators(current.absolutePath())));
    if (oldRootIndex.parent() == newRootIndex) {
        m_listView->setCurrentIndex(oldRootIndex);
        m_listView->scrollTo(oldRootIndex, QAbstractItemView::EnsureVisible);
    }
    return !directory.isEmpty();
}

QString FolderNavigationWidget::currentDirectory() const
{
    return m_fileSystemModel->rootPath();
}

void FolderNavigationWidget::slotOpenItem(const QModelIndex &viewIndex)
{
    if (viewIndex.isValid())
        openItem(m_filterModel->mapToSource(viewIndex));
}

void FolderNavigationWidget::openItem(const QModelIndex &srcIndex, bool openDirectoryAsProject)
{
    const QString fileName = m_fileSystemModel->fileName(srcIndex);
    if (fileName == QLatin1String("."))
        return;
    if (fileName == QLatin1String("..")) {
        // The parent directory; its former child becomes current.
        setCurrentDirectory(m_fileSystemModel->fileInfo(srcIndex).absoluteFilePath());
        return;
    }
    const QString path = m_fileSystemModel->filePath(srcIndex);
    if (m_fileSystemModel->isDir(srcIndex)) {
        const QFileInfo fi = m_fileSystemModel->fileInfo(srcIndex);
        if (!fi.isReadable() || !fi.isExecutable())
            return;
        if (!openDirectoryAsProject) {
            setCurrentDirectory(path);
            return;
        }
        const QDir dir(path);
        QStringList projectFiles;
        const QFileInfoList entries
            = dir.entryInfoList(ProjectExplorerPlugin::projectFilePatterns(), QDir::Files,
                                QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries)
            projectFiles.append(entry.absoluteFilePath());
        if (!projectFiles.isEmpty())
            Core::ICore::openFiles(projectFiles);
        return;
    }
    Core::ICore::openFiles(QStringList(path));
}

QModelIndex FolderNavigationWidget::currentItem() const
{
    return m_filterModel->mapToSource(m_listView->currentIndex());
}

void FolderNavigationWidget::ensureCurrentIndex()
{
    QModelIndex index = m_listView->currentIndex();
    if (!index.isValid() || index.parent() != m_listView->rootIndex()) {
        index = m_filterModel->index(0, 0, m_listView->rootIndex());
        m_listView->setCurrentIndex(index);
    }
    m_listView->scrollTo(index);
}

void FolderNavigationWidget::contextMenuEvent(QContextMenuEvent *ev)
{
    QMenu menu;
    const QModelIndex current = currentItem();
    const bool hasCurrentItem = current.isValid();
    const QString fileName = hasCurrentItem ? m_fileSystemModel->fileName(current) : QString();
    const bool isParent = fileName == QLatin1String("..");
    const bool isDirectory = hasCurrentItem && m_fileSystemModel->isDir(current);
    const QString filePath = hasCurrentItem ? m_fileSystemModel->filePath(current) : QString();

    QAction *actionOpen = menu.addAction(!hasCurrentItem ? tr("Open")
                                         : isParent ? tr("Open Parent Folder")
                                                    : tr("Open \"%1\"").arg(
                                                          Utils::literalMenuText(fileName)));
    actionOpen->setEnabled(hasCurrentItem);

    QAction *actionOpenProjects = nullptr;
    if (isDirectory && !isParent)
        actionOpenProjects = menu.addAction(
            tr("Open Project in \"%1\"").arg(Utils::literalMenuText(fileName)));

    QAction *actionExplorer = menu.addAction(Core::FileUtils::msgGraphicalShellAction());
    actionExplorer->setEnabled(hasCurrentItem);
    QAction *actionTerminal = menu.addAction(Core::FileUtils::msgTerminalAction());
    actionTerminal->setEnabled(hasCurrentItem);
    QAction *actionFind = menu.addAction(Core::FileUtils::msgFindInDirectory());
    actionFind->setEnabled(hasCurrentItem);

    if (hasCurrentItem && !isDirectory) {
        QMenu *openWith = menu.addMenu(tr("Open With"));
        Core::EditorManager::populateOpenWithMenu(openWith, filePath);
    }

    menu.addSeparator();
    QAction *actionChooseFolder = menu.addAction(tr("Choose Folder..."));

    QAction *action = menu.exec(ev->globalPos());
    if (!action)
        return;

    ev->accept();
    if (action == actionOpen) {
        openItem(current);
    } else if (action == actionOpenProjects) {
        openItem(current, true);
    } else if (action == actionChooseFolder) {
        const QString newPath = QFileDialog::getExistingDirectory(this, tr("Choose Folder"),
                                                                  currentDirectory());
        if (!newPath.isEmpty())
            setCurrentDirectory(newPath);
    } else if (action == actionTerminal) {
        Core::FileUtils::openTerminal(filePath);
    } else if (action == actionExplorer) {
        Core::FileUtils::showInGraphicalShell(this, filePath);
    } else if (action == actionFind) {
        TextEditor::FindInFiles::findOnFileSystem(filePath);
    }
}

bool FolderNavigationWidget::hiddenFilesFilter() const
{
    return m_filterHiddenFilesAction->isChecked();
}

void FolderNavigationWidget::setHiddenFilesFilter(bool filter)
{
    QDir::Filters filters = m_fileSystemModel->filter();
    if (filter)
        filters |= QDir::Hidden;
    else
        filters &= ~(QDir::Hidden);
    m_fileSystemModel->setFilter(filters);
    m_filterHiddenFilesAction->setChecked(filter);
}

// --------------------FolderNavigationWidgetFactory

FolderNavigationWidgetFactory::FolderNavigationWidgetFactory()
{
    setDisplayName(tr("File System"));
    setPriority(400);
    setId("File System");
    setActivationSequence(QKeySequence(tr("Alt+Y")));
}

Core::NavigationView FolderNavigationWidgetFactory::createWidget()
{
    Core::NavigationView n;
    auto fnw = new FolderNavigationWidget;
    n.widget = fnw;
    auto filter = new QToolButton;
    filter->setIcon(QIcon(QLatin1String(":/core/images/filtericon.png")));
    filter->setToolTip(tr("Filter Files"));
    filter->setPopupMode(QToolButton::InstantPopup);
    filter->setProperty("noArrow", true);
    auto filterMenu = new QMenu(filter);
    filterMenu->addAction(fnw->m_filterHiddenFilesAction);
    filter->setMenu(filterMenu);
    n.toolButtons << filter;
    n.toolButtons << fnw->m_toggleSync;
    return n;
}

static QString settingsKey(int position, const char *item)
{
    return QLatin1String("FolderNavigationWidget.") + QString::number(position)
           + QLatin1String(item);
}

void FolderNavigationWidgetFactory::saveSettings(int position, QWidget *widget)
{
    auto fnw = qobject_cast<FolderNavigationWidget *>(widget);
    ORB_ASSERT(fnw, return);
    QSettings *settings = Core::ICore::settings();
    settings->setValue(settingsKey(position, ".HiddenFilesFilter"), fnw->hiddenFilesFilter());
    settings->setValue(settingsKey(position, ".SyncWithEditor"), fnw->autoSynchronization());
}

void FolderNavigationWidgetFactory::restoreSettings(int position, QWidget *widget)
{
    auto fnw = qobject_cast<FolderNavigationWidget *>(widget);
    ORB_ASSERT(fnw, return);
    QSettings *settings = Core::ICore::settings();
    fnw->setHiddenFilesFilter(settings->value(settingsKey(position, ".HiddenFilesFilter"),
                                              false).toBool());
    fnw->setAutoSynchronization(settings->value(settingsKey(position, ".SyncWithEditor"),
                                                true).toBool());
}

} // namespace ProjectExplorer::Internal
