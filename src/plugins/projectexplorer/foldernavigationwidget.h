/*
 * Declares a side-bar widget that shows a single directory, together with the factory that creates
 * it and saves and restores its settings. A list view, a file system model and a filter model work
 * together to present the contents. The synchronization flag can be set through slots or as a Qt
 * property.
 */
#pragma once

#include <core/inavigationwidgetfactory.h>

#include <QWidget>

QT_BEGIN_NAMESPACE
class QAction;
class QModelIndex;
class QToolButton;
QT_END_NAMESPACE

namespace Core { class IEditor; }
namespace Utils {
class ElidingLabel;
class ListView;
} // namespace Utils

namespace ProjectExplorer::Internal {

class DotRemovalFilter;
class FolderNavigationModel;

// The "File System" side bar: one directory of the file system, following
// the current editor unless the user switches that off.
class FolderNavigationWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool autoSynchronization READ autoSynchronization WRITE setAutoSynchronization)

public:
    explicit FolderNavigationWidget(QWidget *parent = nullptr);

    bool autoSynchronization() const;
    bool hiddenFilesFilter() const;

    QString currentDirectory() const;

public slots:
    void setAutoSynchronization(bool sync);
    void toggleAutoSynchronization();

protected:
    void contextMenuEvent(QContextMenuEvent *ev) override;

private slots:
    void setCurrentFile(Core::IEditor *editor);
    void slotOpenItem(const QModelIndex &viewIndex);
    void setHiddenFilesFilter(bool filter);
    void ensureCurrentIndex();

private:
    // Takes an index of the source model, whereas slotOpenItem receives one of the view. The two
    // kinds must not be mixed, because a Qt model accepts only indexes it created itself.
    void openItem(const QModelIndex &srcIndex, bool openDirectoryAsProject = false);
    QModelIndex currentItem() const;
    bool setCurrentDirectory(const QString &directory);

    // The factory restores the stored state through the slots.
    friend class FolderNavigationWidgetFactory;

    Utils::ListView *m_listView = nullptr;
    FolderNavigationModel *m_fileSystemModel = nullptr;
    QAction *m_filterHiddenFilesAction = nullptr;
    DotRemovalFilter *m_filterModel = nullptr;
    Utils::ElidingLabel *m_title = nullptr;
    // Off for a new widget, until setAutoSynchronization or the factory's restored state turns it
    // on.
    bool m_autoSync = false;
    QToolButton *m_toggleSync = nullptr;
};

class FolderNavigationWidgetFactory : public Core::INavigationWidgetFactory
{
    Q_OBJECT

public:
    FolderNavigationWidgetFactory();

    Core::NavigationView createWidget() override;
    void saveSettings(int position, QWidget *widget) override;
    void restoreSettings(int position, QWidget *widget) override;
};

} // namespace ProjectExplorer::Internal
