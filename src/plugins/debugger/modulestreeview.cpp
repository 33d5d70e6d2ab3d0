/*
 * Lets the user act on the modules of the debugged program: activating a row opens the file in its
 * path column, and a right click builds a fresh menu for the row under the mouse. The menu copies
 * that row's name and path out of the model first, then enables its entries by those two strings
 * and by what the engine reports it can do. The handlers carry the copied path, not a model index,
 * and ask for the current engine again when they run.
 */
#include "modulestreeview.h"

#include "debuggercapabilities.h"
#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "location.h"

#include <utils/orbassert.h>
#include <utils/savedaction.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>

namespace Debugger::Internal {

namespace {


const int NameColumn = 0;
const int PathColumn = 1;

// Any cell of the row will do as index. An invalid index gives an empty string, which the menu
// code treats as "no module here".
QString columnText(const QModelIndex &index, int column)
{
    return index.isValid() ? index.sibling(index.row(), column).data().toString() : QString();
}

// Sets the file name only; everything else stays as the default constructor of Location leaves it.
Location fileLocation(const QString &path)
{
    Location location;
    location.setFileName(path);
    return location;
}

} // namespace

ModulesTreeView::ModulesTreeView()
{
    setSortingEnabled(true);
    connect(this, &QAbstractItemView::activated, this, &ModulesTreeView::moduleActivated);
}

void ModulesTreeView::moduleActivated(const QModelIndex &index)
{
    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    if (!index.isValid())
        return;
    engine->gotoLocation(fileLocation(columnText(index, PathColumn)));
}

void ModulesTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    // A click below the last row gives an invalid index, so name and path come out empty. The menu
    // still opens, with the entries for a single module disabled and those for the whole list
    // still usable.
    const QModelIndex index = indexAt(event->pos());
    const QString name = columnText(index, NameColumn);
    const QString path = columnText(index, PathColumn);

    DebuggerEngine *engine = currentEngine();
    ORB_ASSERT(engine, return);
    const bool actionsEnabled = engine->actionsEnabled();
    const bool canReload = engine->hasCapability(ReloadModuleCapability);
    const bool canLoadSymbols = engine->hasCapability(ReloadModuleSymbolsCapability);
    const bool canListSymbols = engine->hasCapability(LoadUnknownSymbolsCapability);

    // The name is the debugger's; a '&' in it is no mnemonic.
    QString shownName = name;
    // "a&b" becomes "a&&b", which the menu draws as "a&b". Only the shown copy is changed.
    shownName.replace(QLatin1Char('&'), QLatin1String("&&"));
    const bool haveName = !name.isEmpty();

    QMenu menu;

    QAction *act = menu.addAction(tr("Update Module List"));
    act->setEnabled(actionsEnabled && canReload);
    // The engine is looked up when the entry is chosen, not captured here, because exec() below
    // runs an event loop in which the current engine may change.
    connect(act, &QAction::triggered, this, [] { currentEngine()->reloadModules(); });

    act = menu.addAction(haveName ? tr("Show Dependencies of \"%1\"").arg(shownName)
                                  : tr("Show Dependencies"));
    // Needs no engine capability, since an outside program does the work, but that program needs
    // the path as its argument.
    act->setEnabled(haveName && !path.isEmpty());
    connect(act, &QAction::triggered, this, [path] {
        // The path goes as an argument of its own; a missing program is no error here.
        QProcess::startDetached(QLatin1String("depends"), {path});
    });

    act = menu.addAction(tr("Load Symbols for All Modules"));
    act->setEnabled(actionsEnabled && canLoadSymbols);
    connect(act, &QAction::triggered, this, [] { currentEngine()->loadAllSymbols(); });

    act = menu.addAction(tr("Examine All Modules"));
    act->setEnabled(actionsEnabled && canLoadSymbols);
    connect(act, &QAction::triggered, this, [] { currentEngine()->inspectModules(); });

    act = menu.addAction(haveName ? tr("Load Symbols for Module \"%1\"").arg(shownName)
                                  : tr("Load Symbols for Module"));
    act->setEnabled(haveName && canLoadSymbols);
    connect(act, &QAction::triggered, this, [path] { currentEngine()->loadSymbols(path); });

    act = menu.addAction(haveName ? tr("Edit File \"%1\"").arg(shownName) : tr("Edit File"));
    act->setEnabled(haveName);
    connect(act, &QAction::triggered, this, [path] {
        currentEngine()->gotoLocation(fileLocation(path));
    });

    act = menu.addAction(haveName ? tr("Show Symbols in File \"%1\"").arg(shownName)
                                  : tr("Show Symbols"));
    act->setEnabled(haveName && canListSymbols);
    connect(act, &QAction::triggered, this, [path] {
        currentEngine()->requestModuleSymbols(path);
    });

    act = menu.addAction(haveName ? tr("Show Sections in File \"%1\"").arg(shownName)
                                  : tr("Show Sections"));
    act->setEnabled(haveName && canListSymbols);
    connect(act, &QAction::triggered, this, [path] {
        currentEngine()->requestSectionsOfModule(path);
    });

    menu.addSeparator();
    // This action is only shown here: unlike the ones made from text above, it does not belong to
    // the menu and outlives it.
    menu.addAction(settingAction(ConfigureDebugger));

    // Blocks until the menu closes, which is why the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace Debugger::Internal
