#pragma once

#include "debuggeritem.h"

#include <QObject>

namespace Debugger {

// The registry of configured debuggers; one instance lives in the object pool.
class DebuggerItemManager : public QObject
{
    Q_OBJECT

public:
    DebuggerItemManager();
    ~DebuggerItemManager() override;

    static DebuggerItemManager *instance();

    // Next to the user settings file: ".../vortane/debuggers.xml".
    static QString userSettingsFileName();
    QString settingsFileName() const { return m_fileName; }

    void restoreDebuggers();

    static QList<DebuggerItem> debuggers();
    static const DebuggerItem *findById(const QVariant &id);
    // Returns the item's id; an item without one gets a fresh id.
    static QVariant registerDebugger(const DebuggerItem &item);
    static void deregisterDebugger(const QVariant &id);

signals:
    void debuggersChanged();

private:
    QString m_fileName;
};

} // namespace Debugger
