#pragma once

#include "watchhandler.h"

#include <utils/basetreeview.h>

#include <QPair>
#include <QVector>

namespace Debugger::Internal {

// One of the four views of the watch model; its type says which part of the
// model it shows.
class WatchTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    explicit WatchTreeView(WatchType type);

    WatchType type() const { return m_type; }

    // The watch model holds one root per type; the view shows only its own.
    void setModel(QAbstractItemModel *model) override;

    // Per byte of a memory area: a colour number and a tool tip.
    using MemoryRanges = QVector<QPair<int, QString>>;

    // Gives each member of the variable at index that lies within
    // [start, end) a colour number of its own, counting *colorNumber up,
    // members of members included; returns how many it marked.
    static int memberVariableRecursion(const QAbstractItemModel *model,
                                       const QModelIndex &index, const QString &name,
                                       quint64 start, quint64 end, int *colorNumber,
                                       MemoryRanges *ranges);

public slots:
    void watchExpression(const QString &expression);
    void watchExpression(const QString &expression, const QString &name);

private:
    void resetRootIndex();

    const WatchType m_type;
};

} // namespace Debugger::Internal
