#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QModelIndex;
class QStandardItem;
class QToolButton;
QT_END_NAMESPACE

namespace Utils { class NavigationTreeView; }

namespace ClassView::Internal {

class TreeItemModel;

// One Class View pane of the side bar: the tree of the open projects' symbols,
// kept in step with the parser's newest tree without losing expanded rows.
class NavigationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationWidget(QWidget *parent = nullptr);
    ~NavigationWidget() override;

    // The "Show Subprojects" button, made on first use; the side bar owns it.
    QList<QToolButton *> toolButtons();

    bool flatMode() const;
    void setFlatMode(bool flat);

signals:
    void visibilityChanged(bool visibility);
    void requestGotoLocation(const QString &name, int line, int column);
    void requestGotoLocations(const QVariantList &locations);
    void requestTreeDataUpdate();

public slots:
    void onItemActivated(const QModelIndex &index);
    void onItemDoubleClicked(const QModelIndex &index);
    void onDataUpdate(QSharedPointer<QStandardItem> result);
    void onFullProjectsModeToggled(bool state);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void prefetchExpanded(QStandardItem *item, const QStandardItem *target) const;

    Utils::NavigationTreeView *treeView;
    TreeItemModel *treeModel;
    QPointer<QToolButton> fullProjectsModeButton;
};

} // namespace ClassView::Internal
