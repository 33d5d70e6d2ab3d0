#pragma once

#include "watchhandler.h"

#include <utils/basetreeview.h>

#include <QList>
#include <QPair>
#include <QVector>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace Debugger::Internal {

// One of the views of the watch model; its type says which top-level row of
// the model it shows. The model keeps the wanted expansion of every row, the
// view only mirrors it.
class WatchTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    explicit WatchTreeView(WatchType type);

    WatchType type() const { return m_type; }

    void setModel(QAbstractItemModel *model) override;
    void reset() override;
    void doItemsLayout() override;

    // Restores the scroll position saved before the last relayout.
    Q_INVOKABLE void adjustSlider();

    // The context menu for a point of the viewport; the caller owns it.
    // Its entries ask the current engine again when triggered.
    QMenu *createContextMenu(const QPoint &viewportPos, const QPoint &globalPos);

    // Per byte of a memory area: a colour number and a tool tip.
    using MemoryRanges = QVector<QPair<int, QString>>;

    // Gives each member of the variable at index that lies within
    // [start, end) a colour number of its own, counting *colorNumber up,
    // members of members included; returns how many it marked.
    static int memberVariableRecursion(const QAbstractItemModel *model,
                                       const QModelIndex &index, const QString &name,
                                       quint64 start, quint64 end, int *colorNumber,
                                       MemoryRanges *ranges);

    // The bytes [*low, *high) that hold the non-pointer children of locals,
    // widened by registers pointing just outside; false when there is no
    // sensible range.
    static bool stackLayoutRange(const QAbstractItemModel *model, const QModelIndex &locals,
                                 const QList<quint64> &registerValues,
                                 quint64 *low, quint64 *high);

    // The whole model, one line per row: depth tabs, name, value and type.
    static QString contentsText(const QAbstractItemModel *model);

signals:
    void currentIndexChanged(const QModelIndex &index);

public slots:
    void watchExpression(const QString &expression);
    void watchExpression(const QString &expression, const QString &name);
    void handleItemIsExpanded(const QModelIndex &index);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setModelData(int role, const QVariant &value, const QModelIndex &index);
    void resetRootIndex();
    void applyRootExpansion();
    void applyExpansion(const QModelIndex &index);
    void inputNewExpression();
    void addFormatMenu(QMenu *menu, const QModelIndex &row0);
    void addMemoryMenu(QMenu *menu, const QModelIndex &row0, const QPoint &globalPos);
    void addDataBreakpointMenu(QMenu *menu, const QModelIndex &row0);
    void showVariableMemory(const QModelIndex &row0, bool atPointer, bool separateView);
    void showStackLayout();

    const WatchType m_type;
    int m_sliderPosition = 0;
    bool m_grabbing = false;
    QList<QMetaObject::Connection> m_modelConnections;
};

// Puts the text on the selection clipboard and on the clipboard.
void toClipboards(const QString &text);

} // namespace Debugger::Internal
