#pragma once

#include <QMap>
#include <QUrl>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QModelIndex;
QT_END_NAMESPACE

namespace Utils {
class FancyLineEdit;
class NavigationTreeView;
} // namespace Utils

namespace Help::Internal {

class IndexFilterModel;

// The keyword index of the help side bar: a search field over the engine's
// keywords; a keyword with one page asks for that page, one with more for a choice.
class IndexWindow : public QWidget
{
    Q_OBJECT

public:
    IndexWindow();
    ~IndexWindow() override;

    void setOpenInNewPageActionVisible(bool visible);

    void filterIndices(const QString &filter);
    void enableSearchLineEdit();
    void disableSearchLineEdit();
    void open(const QModelIndex &index, bool newPage);

signals:
    void linkActivated(const QUrl &link, bool newPage);
    void linksActivated(const QMap<QString, QUrl> &links, const QString &keyword, bool newPage);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void searchKeyPressed(QKeyEvent *event);
    void showContextMenu(QContextMenuEvent *event);

    Utils::FancyLineEdit *m_searchLineEdit = nullptr;
    Utils::NavigationTreeView *m_indexWidget = nullptr;
    IndexFilterModel *m_filteredIndexModel = nullptr;
    bool m_openInNewPageActionVisible = true;
};

} // namespace Help::Internal
