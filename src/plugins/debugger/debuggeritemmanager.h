#pragma once

#include "debuggeritem.h"

#include <utils/fileutils.h>

#include <QObject>

#include <memory>

QT_BEGIN_NAMESPACE
class QTemporaryDir;
QT_END_NAMESPACE

namespace Utils { class PersistentSettingsWriter; }

namespace Debugger {

// The registry of configured debuggers; one instance lives in the object pool.
// The list itself is process-wide and outlives the instance.
class DebuggerItemManager : public QObject
{
    Q_OBJECT

public:
    DebuggerItemManager();
    ~DebuggerItemManager() override;

    static DebuggerItemManager *instance();

    // Next to the user settings file: ".../vortane/debuggers.xml".
    static QString userSettingsFileName();
    static Utils::FileName debuggersFileName();
    // Next to the installation settings file.
    static Utils::FileName installationDebuggersFileName();
    QString settingsFileName() const { return m_fileName; }

    // Reads the files and detects CDB; items that need the debugger run to
    // learn their version are probed once the main window is up.
    void restoreDebuggers();
    static void saveDebuggers();
    // Probes the items restoreDebuggers left without a version.
    static void probePendingDebuggers();
    static int pendingProbeCount();

    static QList<DebuggerItem> debuggers();
    static const DebuggerItem *findByCommand(const Utils::FileName &command);
    static const DebuggerItem *findById(const QVariant &id);
    // Returns the id of an equal item already known (command, auto-detection,
    // engine type, unexpanded name, ABIs), otherwise adds the item; an item
    // whose id is known overwrites that one.
    static QVariant registerDebugger(const DebuggerItem &item);
    static void deregisterDebugger(const QVariant &id);
    static void updateOrAddDebugger(const DebuggerItem &item);
    static QString uniqueDisplayName(const QString &name);

    // Made and filled on the first call; empty when no private folder could
    // be made.
    static QString helperFilesDirectory();

    static void readDebuggers(const Utils::FileName &file, bool isSystem);
    static void autoDetectCdbDebuggers();
    static void readLegacyDebuggers(const Utils::FileName &file);
    // Copies the resources a list resource names into target; false (and a
    // log line) when a file could not be read or written.
    static bool deployListedFiles(const QString &target, const QString &listResource);

signals:
    void debuggersChanged();

private:
    static void appendDebugger(const DebuggerItem &item);

    QString m_fileName;
    std::unique_ptr<Utils::PersistentSettingsWriter> m_writer;
    std::unique_ptr<QTemporaryDir> m_helperDir;
    QString m_helperPath;
};

} // namespace Debugger
