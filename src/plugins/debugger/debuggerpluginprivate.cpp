#include "debuggerpluginprivate.h"

#include "debuggerplugin.h"
#include "debuggerservices.h"

#include <QIcon>

namespace Debugger::Internal {

DebuggerPluginPrivate *dd = nullptr;

DebuggerPluginPrivate::DebuggerPluginPrivate(DebuggerPlugin *plugin)
    : m_sourcePathMappingOptions(new SourcePathMappingOptions)
{
    dd = this;
    m_plugin = plugin;
}

DebuggerPluginPrivate::~DebuggerPluginPrivate() = default;

bool DebuggerPluginPrivate::initialize(const QStringList &arguments, QString *errorMessage)
{
    Q_UNUSED(errorMessage)
    m_arguments = arguments;
    return true;
}

void DebuggerPluginPrivate::aboutToShutdown() {}
void DebuggerPluginPrivate::remoteCommand(const QStringList &, const QStringList &) {}
void DebuggerPluginPrivate::onModeChanged(Core::IMode *) {}
void DebuggerPluginPrivate::onCoreAboutToOpen() {}
void DebuggerPluginPrivate::writeSettings() {}
void DebuggerPluginPrivate::fontSettingsChanged(const TextEditor::FontSettings &) {}
void DebuggerPluginPrivate::sessionLoaded() {}
void DebuggerPluginPrivate::aboutToSaveSession() {}
void DebuggerPluginPrivate::aboutToUnloadSession() {}
void DebuggerPluginPrivate::runScheduled() {}
bool DebuggerPluginPrivate::parseArgument(QStringList::const_iterator &,
                                          QStringList::const_iterator, QString *)
{
    return true;
}
bool DebuggerPluginPrivate::parseArguments(QStringList, QString *) { return true; }
void DebuggerPluginPrivate::parseCommandLineArguments() {}

DebuggerMainWindow *mainWindow() { return dd ? dd->m_mainWindow : nullptr; }
bool isDebuggerDockVisible(const QString &) { return false; }
QIcon locationMarkerIcon() { return dd ? dd->m_locationMarkIcon : QIcon(); }
bool reverseDebuggingAvailable() { return false; }
bool isReverseDirection() { return false; }
void showWatchersAndReturnViews(bool, bool) {}
bool hasDebuggingSessions() { return false; }

} // namespace Debugger::Internal
