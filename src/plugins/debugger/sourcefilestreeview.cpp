/*
 * Opens source files through the current engine and asks it to reload the list. The view stores no
 * engine: each action fetches currentEngine() and gives up when there is none. Activation opens
 * the text of the activated cell, while the context menu works with the name in column 0 of the
 * clicked row.
 */
#include "sourcefilestreeview.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QContextMenuEvent>
#include <QMenu>

namespace Debugger::Internal {

namespace {

void openFile(DebuggerEngine *engine, const QString &name)
{
    Location location;
    location.setFileName(name);
    engine->gotoLocation(location);
}

} // namespace

SourceFilesTreeView::SourceFilesTreeView()
{
    setSortingEnabled(true);
}

void SourceFilesTreeView::rowActivated(const QModelIndex &index)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    openFile(engine, index.data().toString());
}

void SourceFilesTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);

    QModelIndex index = indexAt(event->pos());
    if (index.isValid() && index.column() != 0)
        index = index.sibling(index.row(), 0);
    // Empty space gives an invalid index and so an empty name, which leads to the disabled entry
    // below.
    const QString name = index.data().toString();

    QMenu menu;
    QAction *reload = menu.addAction(tr("Reload Data"));
    reload->setEnabled(engine->actionsEnabled());
    QAction *open = nullptr;
    if (name.isEmpty()) {
        open = menu.addAction(tr("Open File"));
        open->setEnabled(false);
    } else {
        // The name is shown as it is, not read for a mnemonic.
        QString shown = name;
        // For "a&b.cpp" the menu text holds "a&&b.cpp", while openFile() later gets the unchanged
        // name.
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        open = menu.addAction(tr("Open File \"%1\"'").arg(shown));
    }
    menu.addSeparator();
    if (QAction *configure = settingAction(ConfigureDebugger))
        menu.addAction(configure);

    // A dismissed menu returns null. The settings action can be returned too; it matches neither
    // branch below, as its own handlers have already run.
    QAction *chosen = menu.exec(event->globalPos());
    if (!chosen)
        return;
    // The menu ran an event loop: the engine may have changed meanwhile.
    engine = currentEngine();
    ORB_ASSERT(engine, return);
    if (chosen == reload)
        engine->requestSourceFiles();
    else if (chosen == open)
        openFile(engine, name);
}

} // namespace Debugger::Internal
