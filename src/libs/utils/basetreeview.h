#pragma once

#include "utils_global.h"

#include "itemviews.h"

QT_BEGIN_NAMESPACE
class QSettings;
QT_END_NAMESPACE

namespace Utils {

namespace Internal { class BaseTreeViewPrivate; }

// The tree view of the debugger windows: remembers the column widths the user
// dragged, sizes the other columns to their contents on request, and toggles a
// column between content width and narrow on a click.
class ORBELIN_UTILS_EXPORT BaseTreeView : public TreeView
{
    Q_OBJECT

public:
    // Asked of the invalid index: a QModelIndexList of further rows to measure
    // when a column's content width is computed.
    enum { ColumnWidthIndexesRole = 12734 };

    explicit BaseTreeView(QWidget *parent = nullptr);
    ~BaseTreeView() override;

    // Called once, before a model is set; the widths go to the value
    // "Columns" of the group named by key.
    void setSettings(QSettings *settings, const QByteArray &key);

    void setModel(QAbstractItemModel *model) override;
    virtual void rowActivated(const QModelIndex &index);
    virtual void rowClicked(const QModelIndex &index);

    QModelIndexList selectedOrCurrentRows() const;

    void showProgressIndicator();
    void hideProgressIndicator();

public slots:
    void setAlternatingRowColorsHelper(bool on) { setAlternatingRowColors(on); }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Internal::BaseTreeViewPrivate *d;
};

} // namespace Utils
