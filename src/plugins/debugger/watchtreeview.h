#pragma once

#include "watchhandler.h"

#include <utils/basetreeview.h>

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

private:
    void resetRootIndex();

    const WatchType m_type;
};

} // namespace Debugger::Internal
