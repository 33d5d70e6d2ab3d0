#pragma once

#include <projectexplorer/devicesupport/deviceprocesslist.h>

#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <QSet>
#include <QTimer>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace ProjectExplorer {
class Kit;
class KitChooser;
class RunControl;
}
namespace Utils { class PathChooser; }

namespace Debugger {
namespace Internal {

// Watches the local process list for a program that is not running yet and
// reports the first process of it.
class UnstartedAppWatcherDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UnstartedAppWatcherDialog(QWidget *parent = nullptr);

    ProjectExplorer::Kit *selectedKit() const;
    ProjectExplorer::DeviceProcessItem foundProcess() const;
    bool continueRequested() const;
    bool reopenAfterRun() const;

    // One tick: starts a scan of the local processes in the pool unless one
    // is still running; its list is compared here when it comes back.
    void findProcess();
    // One search over a given list, so the choice can be checked without /proc.
    static ProjectExplorer::DeviceProcessItem
    matchProcess(const QList<ProjectExplorer::DeviceProcessItem> &processes,
                 const QString &executable, const QSet<int> &ignoredPids);

public slots:
    void resumeWatching();

signals:
    void processFound();

private:
    enum State { InvalidExecutable, NotWatching, Watching, Found };

    void setState(State state);
    bool isValidExecutable() const;
    QString normalizedExecutable() const;
    void startStopWatching(bool start);
    void stopAndCheck();
    void kitChanged();
    void selectBrowseFolder();
    void processesScanned();

    ProjectExplorer::KitChooser *m_kitChooser;
    Utils::PathChooser *m_pathChooser;
    QLabel *m_waitingLabel;
    QCheckBox *m_reopenCheckBox;
    QCheckBox *m_continueCheckBox;
    QPushButton *m_watchingPushButton;
    ProjectExplorer::DeviceProcessItem m_process;
    QTimer m_timer;
    // Destroyed with the dialog, so a scan still running delivers nowhere.
    QFutureWatcher<QList<ProjectExplorer::DeviceProcessItem>> m_scan;
    bool m_scanning = false;
    // Found processes that still run: a later tick must not report them again.
    QSet<int> m_foundPids;
};

// Attaches to a found process; returns the run control or null.
using UnstartedAttachFunction = std::function<ProjectExplorer::RunControl *(
        ProjectExplorer::Kit *kit, const ProjectExplorer::DeviceProcessItem &process,
        bool continueAfterAttach)>;

// The body of the "Attach to Unstarted Application..." action: opens a watcher
// that attaches through attach (DebuggerPluginPrivate::attachToProcess when
// empty) and, with reopen checked, watches again when the run finishes.
UnstartedAppWatcherDialog *openUnstartedAppWatcher(const UnstartedAttachFunction &attach = {});

} // namespace Internal
} // namespace Debugger
