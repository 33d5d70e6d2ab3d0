#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

// Shows the source files model of the current engine and opens the files.
class SourceFilesTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    SourceFilesTreeView();

    // Opens the name in the activated cell: the internal or the full name.
    void rowActivated(const QModelIndex &index) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace Debugger::Internal
