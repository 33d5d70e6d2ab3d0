#include "debuggeritemmanager.h"

#include <core/icore.h>

#include <QFileInfo>
#include <QSettings>
#include <QUuid>

namespace Debugger {

static DebuggerItemManager *s_instance = nullptr;
static QList<DebuggerItem> s_debuggers;

DebuggerItemManager::DebuggerItemManager()
{
    s_instance = this;
    m_fileName = userSettingsFileName();
}

DebuggerItemManager::~DebuggerItemManager()
{
    if (s_instance == this)
        s_instance = nullptr;
    s_debuggers.clear();
}

DebuggerItemManager *DebuggerItemManager::instance()
{
    return s_instance;
}

QString DebuggerItemManager::userSettingsFileName()
{
    const QSettings *settings = Core::ICore::settings();
    if (!settings)
        return QString();
    return QFileInfo(settings->fileName()).absolutePath() + QLatin1String("/vortane/debuggers.xml");
}

void DebuggerItemManager::restoreDebuggers()
{
    m_fileName = userSettingsFileName();
}

QList<DebuggerItem> DebuggerItemManager::debuggers()
{
    return s_debuggers;
}

const DebuggerItem *DebuggerItemManager::findById(const QVariant &id)
{
    if (!id.isValid())
        return nullptr;
    for (const DebuggerItem &item : qAsConst(s_debuggers)) {
        if (item.id() == id)
            return &item;
    }
    return nullptr;
}

QVariant DebuggerItemManager::registerDebugger(const DebuggerItem &item)
{
    DebuggerItem copy = item;
    if (!copy.id().isValid())
        copy.setId(QUuid::createUuid().toString());
    for (DebuggerItem &existing : s_debuggers) {
        if (existing.id() == copy.id()) {
            existing = copy;
            if (s_instance)
                emit s_instance->debuggersChanged();
            return copy.id();
        }
    }
    s_debuggers.append(copy);
    if (s_instance)
        emit s_instance->debuggersChanged();
    return copy.id();
}

void DebuggerItemManager::deregisterDebugger(const QVariant &id)
{
    for (int i = 0; i < s_debuggers.size(); ++i) {
        if (s_debuggers.at(i).id() == id) {
            s_debuggers.removeAt(i);
            if (s_instance)
                emit s_instance->debuggersChanged();
            return;
        }
    }
}

} // namespace Debugger
