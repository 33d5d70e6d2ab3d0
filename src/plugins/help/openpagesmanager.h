#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QComboBox;
class QModelIndex;
class QPoint;
QT_END_NAMESPACE

namespace Help::Internal {

class HelpViewer;
class OpenPagesModel;
class OpenPagesSwitcher;
class OpenPagesWidget;

// Owns the Help mode's open pages and keeps the central widget's stack, the
// tool bar's combo box, the side bar's list and the switcher in step. The
// widgets are made at first need; start-up builds none of them.
class OpenPagesManager : public QObject
{
    Q_OBJECT

public:
    explicit OpenPagesManager(QObject *parent = nullptr);
    ~OpenPagesManager() override;

    static OpenPagesManager &instance();

    QComboBox *comboBox();
    QWidget *pagesWidget();

    // The pages of the start option; called once, when help is first shown.
    void restorePages();

signals:
    void pagesChanged();

public slots:
    HelpViewer *createPage();
    HelpViewer *createPage(const QUrl &url);
    void setCurrentPage(int index);
    void setCurrentPage(const QModelIndex &index);

    void closeCurrentPage();
    void closePage(const QModelIndex &index);
    void closePagesExcept(const QModelIndex &index);

    void gotoNextPage();
    void gotoPreviousPage();

private slots:
    void openPagesContextMenu(const QPoint &point);

private:
    OpenPagesSwitcher *switcher();
    void addPage(const QUrl &url, qreal zoom);
    void removePage(int index);
    void selectCurrentPage();
    void switchPage(int step);
    void showSwitcherOrSelect();

    QPointer<QComboBox> m_comboBox;
    OpenPagesModel *m_model = nullptr;
    QPointer<OpenPagesWidget> m_openPagesWidget;
    OpenPagesSwitcher *m_openPagesSwitcher = nullptr;
};

} // namespace Help::Internal
