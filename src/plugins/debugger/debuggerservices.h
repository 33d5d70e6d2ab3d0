#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

QT_BEGIN_NAMESPACE
class QIcon;
class QMessageBox;
QT_END_NAMESPACE

namespace CPlusPlus { class Snapshot; }

namespace Debugger {

class DebuggerMainWindow;

class DebuggerRunParameters;

namespace Internal {

class BreakHandler;
class DebuggerEngine;
using Debugger::DebuggerRunParameters;
struct ModuleSection;
struct ModuleSymbol;
struct SourcePathMappingOptions;

// What the engines, models and views ask of the plugin; each forwards to the
// one private object. For the GUI thread only. The session, message and
// action-state functions are declared with the engine.
DebuggerMainWindow *mainWindow();
bool isDebuggerDockVisible(const QString &objectName);
QIcon locationMarkerIcon();
bool reverseDebuggingAvailable();
bool isReverseDirection();
void showWatchersAndReturnViews(bool showWatchers, bool showReturn);
bool hasDebuggingSessions();
void showEngine(DebuggerEngine *engine, bool refresh);

DebuggerEngine *currentEngine();
BreakHandler *breakHandler();
const CPlusPlus::Snapshot &codeModelSnapshot();
QVariant sessionValue(const char *name);
void setSessionValue(const char *name, const QVariant &value);
QString expandedStringSetting(int code);
QStringList stringListSetting(int code);
QSharedPointer<SourcePathMappingOptions> sourcePathMappingOptions();
void openTextEditor(const QString &titlePattern, const QString &contents);
QMessageBox *showMessageBox(int icon, const QString &title, const QString &text, int buttons);
void setThreadChoices(const QStringList &threads, int index);
void synchronizeBreakpoints();

// Each call shows the list in a new closable dock of the Debug mode; the
// table keeps what it was given.
void showModuleSections(const QString &moduleName, const QVector<ModuleSection> &sections);
void showModuleSymbols(const QString &moduleName, const QVector<ModuleSymbol> &symbols);

// The multi-line description of a session logged at its start.
QString startParametersText(const DebuggerRunParameters &parameters);

} // namespace Internal
} // namespace Debugger
