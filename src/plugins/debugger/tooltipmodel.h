#pragma once

#include <utils/treemodel.h>

#include <QPointer>
#include <QSet>

namespace Debugger::Internal {

class DebuggerEngine;

// The value tree of one tooltip. It remembers which branches the user
// opened, so a refreshed tooltip opens them again.
class ToolTipModel : public Utils::TreeModel
{
    Q_OBJECT

public:
    ToolTipModel();

    void fetchMore(const QModelIndex &index) override;

    void onExpanded(const QModelIndex &index);
    void onCollapsed(const QModelIndex &index);

    QPointer<DebuggerEngine> engine;
    QSet<QByteArray> expandedInames;
    bool enabled = true;
};

} // namespace Debugger::Internal
