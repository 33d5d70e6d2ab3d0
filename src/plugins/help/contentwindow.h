#pragma once

#include <QUrl>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QModelIndex;
QT_END_NAMESPACE

class QHelpContentModel;

namespace Utils { class NavigationTreeView; }

// The table of contents of the help side bar; turns the user's choices into
// link requests.
class ContentWindow : public QWidget
{
    Q_OBJECT

public:
    ContentWindow();
    ~ContentWindow() override;

    void setOpenInNewPageActionVisible(bool visible);

signals:
    void linkActivated(const QUrl &link, bool newPage);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showContextMenu(const QPoint &pos);
    void itemActivated(const QModelIndex &index);

    Utils::NavigationTreeView *m_contentWidget = nullptr;
    QHelpContentModel *m_contentModel = nullptr;
    bool m_openInNewPageActionVisible = true;
};
