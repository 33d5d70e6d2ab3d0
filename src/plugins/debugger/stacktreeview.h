#pragma once

#include <utils/basetreeview.h>

namespace Debugger::Internal {

class StackFrame;
class StackHandler;

// Shows the stack model of the current engine; every gesture goes to the
// engine that is current at the time.
class StackTreeView : public Utils::BaseTreeView
{
    Q_OBJECT

public:
    StackTreeView();

    // Also applies the address column setting.
    void setModel(QAbstractItemModel *model) override;
    void rowActivated(const QModelIndex &index) override;

    void showAddressColumn(bool on);
    // Every top-level cell, tab after each, newline after each row; to the
    // selection clipboard, then to the clipboard.
    void copyContentsToClipboard();

    // Asks for a file until one opens for writing, then writes one task line
    // per usable frame. Cancelling writes nothing.
    static void saveTaskFile(QWidget *parent, const StackHandler *handler);
    // "module!function" or "function"; a default frame when cancelled or empty.
    static StackFrame askFunctionToDisassemble();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void reloadFullStack();
};

} // namespace Debugger::Internal
