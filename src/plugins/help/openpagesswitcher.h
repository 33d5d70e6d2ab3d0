#pragma once

#include <QFrame>

namespace Help::Internal {

class OpenPagesModel;
class OpenPagesWidget;

// The popup for cycling through the open pages while Control is held;
// releasing the modifiers switches to the highlighted page.
class OpenPagesSwitcher : public QFrame
{
    Q_OBJECT

public:
    explicit OpenPagesSwitcher(OpenPagesModel *model);

    void moveSelection(int step);
    void acceptCurrentAndHide();
    void syncSelection();

signals:
    void closePage(const QModelIndex &index);
    void setCurrentPage(const QModelIndex &index);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    OpenPagesModel *m_openPagesModel;
    OpenPagesWidget *m_openPagesWidget;
};

} // namespace Help::Internal
