#pragma once

#include <utils/itemviews.h>

namespace Core {

namespace Internal { class OpenDocumentsDelegate; }

// A flat list of open items with a close button painted under the mouse in
// column 1. The view closes nothing itself: its user answers closeActivated.
class OpenDocumentsTreeView : public Utils::TreeView
{
    Q_OBJECT

public:
    explicit OpenDocumentsTreeView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setCloseButtonVisible(bool visible);

signals:
    void closeActivated(const QModelIndex &index);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    Internal::OpenDocumentsDelegate *m_delegate;
};

} // namespace Core
