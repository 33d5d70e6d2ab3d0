#include "debuggerpluginprivate.h"

#include <core/id.h>

#include <QToolButton>

namespace Debugger::Internal {

void DebuggerPluginPrivate::extensionsInitialized() {}
void DebuggerPluginPrivate::ensureDebugWindow() {}
void DebuggerPluginPrivate::createIcons() {}
void DebuggerPluginPrivate::createViews() {}
void DebuggerPluginPrivate::createExecutionActions() {}
void DebuggerPluginPrivate::createDocks() {}
void DebuggerPluginPrivate::createStartActions() {}
void DebuggerPluginPrivate::registerCommands() {}
void DebuggerPluginPrivate::createToolBars() {}
QWidget *DebuggerPluginPrivate::wrapSearchableView(QAbstractItemView *, const QString &,
                                                   const QString &)
{
    return nullptr;
}
QToolButton *DebuggerPluginPrivate::createToolButton(QAction *) { return nullptr; }
QToolButton *DebuggerPluginPrivate::createToolButton(Core::Id) { return nullptr; }
void DebuggerPluginPrivate::syncWatchColumnWidths(int, int, int) {}
void DebuggerPluginPrivate::onEditorOpened(Core::IEditor *) {}

} // namespace Debugger::Internal
