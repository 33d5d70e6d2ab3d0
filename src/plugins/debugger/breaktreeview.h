#pragma once

#include "breakpointitem.h"

#include <utils/basetreeview.h>

namespace Debugger::Internal {

class BreakHandler;

// Shows the breakpoint model and lets the user add, edit, enable, disable and
// delete breakpoints. Changes go through the breakpoint handles; the model
// synchronises the engines itself.
class BreakTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    BreakTreeView();

    // Also hides or shows the address column as the setting says.
    void setModel(QAbstractItemModel *model) override;
    // Opens the breakpoint's file at its line, or its disassembly.
    void rowActivated(const QModelIndex &index) override;

    // Runs the breakpoint dialog on the breakpoint and applies the result.
    static void editSingleBreakpoint(const Breakpoint &breakpoint, QWidget *parent);

    // What editing a breakpoint from outside the view runs; the breakpoint
    // dialog unless a test put something else here. Null: editing does nothing.
    using EditBreakpointHook = void (*)(const Breakpoint &breakpoint, QWidget *parent);
    static void setEditBreakpointHook(EditBreakpointHook hook);

    // Nothing for an invalid handle.
    static void editBreakpoint(const Breakpoint &breakpoint, QWidget *parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    BreakHandler *handler() const;
    void addBreakpointFromDialog();
    void editBreakpointList(const Breakpoints &breakpoints);
    void confirmDeleteAllBreakpoints();
    void showAddressColumn(bool on);
};

} // namespace Debugger::Internal
