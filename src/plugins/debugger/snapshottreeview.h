#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

class SnapshotHandler;

// Shows the running sessions; the handler is also the view's model.
class SnapshotTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    explicit SnapshotTreeView(SnapshotHandler *handler);

    SnapshotHandler *snapshotHandler() const { return m_snapshotHandler; }

    // Activating a row switches to that session.
    void rowActivated(const QModelIndex &index) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void quitSession(int row);

    SnapshotHandler *m_snapshotHandler;
};

} // namespace Debugger::Internal
