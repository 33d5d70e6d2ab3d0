#pragma once

#include <core/editormanager/opendocumentstreeview.h>

namespace Help::Internal {

class OpenPagesModel;

// The "Open Pages" list of the help side bar; close buttons only while there
// is more than one page, since the last page stays.
class OpenPagesWidget : public Core::OpenDocumentsTreeView
{
    Q_OBJECT

public:
    explicit OpenPagesWidget(OpenPagesModel *model, QWidget *parent = nullptr);

    // Selects the central widget's current page.
    void syncSelection();
    void setContextMenuAllowed(bool contextMenuAllowed);

signals:
    void setCurrentPage(const QModelIndex &index);
    void closePage(const QModelIndex &index);
    void closePagesExcept(const QModelIndex &index);

private slots:
    void contextMenuRequested(QPoint pos);
    void handleActivated(const QModelIndex &index);
    void handleCloseActivated(const QModelIndex &index);
    void updateCloseButtonVisibility();

private:
    bool m_contextMenuAllowed = true;
};

} // namespace Help::Internal
