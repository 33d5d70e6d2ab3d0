#include "debuggerpluginprivate.h"

#include "debuggerservices.h"

#include <QMessageBox>

namespace Debugger::Internal {

const CPlusPlus::Snapshot &DebuggerPluginPrivate::codeModelSnapshot()
{
    return m_codeModelSnapshot;
}
void DebuggerPluginPrivate::openTextEditor(const QString &, const QString &) {}
void DebuggerPluginPrivate::setThreadChoices(const QStringList &, int) {}
void DebuggerPluginPrivate::synchronizeBreakpoints() {}

DebuggerEngine *currentEngine() { return nullptr; }
BreakHandler *breakHandler() { return nullptr; }
const CPlusPlus::Snapshot &codeModelSnapshot() { return dd->codeModelSnapshot(); }
QVariant sessionValue(const char *) { return QVariant(); }
void setSessionValue(const char *, const QVariant &) {}
QString expandedStringSetting(int) { return QString(); }
QStringList stringListSetting(int) { return QStringList(); }
QSharedPointer<SourcePathMappingOptions> sourcePathMappingOptions()
{
    return dd ? dd->m_sourcePathMappingOptions : QSharedPointer<SourcePathMappingOptions>();
}
void openTextEditor(const QString &, const QString &) {}
QMessageBox *showMessageBox(int, const QString &, const QString &, int) { return nullptr; }
void setThreadChoices(const QStringList &, int) {}
void synchronizeBreakpoints() {}

} // namespace Debugger::Internal
