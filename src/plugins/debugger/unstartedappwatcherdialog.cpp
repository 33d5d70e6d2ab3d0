/*
 * Lets the user pick a kit and an executable, then polls the local process list until a process of
 * that executable shows up. A timer tick starts a scan in the thread pool, and its result is
 * compared back in the dialog, which stores the match, stops the timer and emits processFound().
 * The opener at the end reacts by attaching and, if wanted, resumes the watch once that run
 * finishes. The watch button, the timer and the state shown have to change together, and much of
 * the order of calls below serves that.
 */
#include "unstartedappwatcherdialog.h"

#include "debuggerkitinformation.h"
#include "debuggerpluginprivate.h"
#include "debuggerrunparameters.h"

#include <core/icore.h>
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/devicetypekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitchooser.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/localapplicationrunconfiguration.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/runconfiguration.h>
#include <projectexplorer/target.h>
#include <utils/fileutils.h>
#include <utils/orderedmapreduce.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

using namespace ProjectExplorer;

namespace Debugger {
namespace Internal {

namespace {

// Null without a current project or active target, and also when the active run configuration is
// of another kind; callers then go without a suggested executable.
LocalApplicationRunConfiguration *currentLocalRunConfiguration()
{
    Project *project = ProjectTree::currentProject();
    if (!project || !project->activeTarget())
        return nullptr;
    return qobject_cast<LocalApplicationRunConfiguration *>(
                project->activeTarget()->activeRunConfiguration());
}

// Both sides of the comparison go through here; /proc gives resolved paths,
// so the typed one is resolved too.
QString normalized(const QString &path)
{
    // canonicalFilePath() is empty for a file that does not exist, so such a path is compared as
    // it was given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return Utils::FileUtils::normalizePathName(canonical.isEmpty() ? path : canonical);
}

} // namespace

UnstartedAppWatcherDialog::UnstartedAppWatcherDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Attach to Process Not Yet Started"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_kitChooser = new KitChooser(this);
    // Only kits for the desktop device qualify, because the scan sees nothing but processes of
    // this machine. The predicate is set before populate() so that the list is filled through it.
    m_kitChooser->setKitPredicate([](const Kit *k) {
        return DebuggerKitInformation::isValidDebugger(k)
                && DeviceTypeKitInformation::deviceTypeId(k) == Constants::DESKTOP_DEVICE_TYPE;
    });
    m_kitChooser->populate();

    // A project without a target falls back to the default kit too.
    Project *project = ProjectTree::currentProject();
    Target *target = project ? project->activeTarget() : nullptr;
    Kit *kit = target ? target->kit() : nullptr;
    if (!kit)
        kit = KitManager::defaultKit();
    if (kit)
        m_kitChooser->setCurrentKitId(kit->id());

    m_pathChooser = new Utils::PathChooser(this);
    m_pathChooser->setExpectedKind(Utils::PathChooser::ExistingCommand);
    m_pathChooser->setHistoryCompleter("LocalExecutable");
    if (LocalApplicationRunConfiguration *rc = currentLocalRunConfiguration())
        m_pathChooser->setPath(rc->executable());

    m_waitingLabel = new QLabel(this);
    m_waitingLabel->setAlignment(Qt::AlignCenter);

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_watchingPushButton = buttonBox->addButton(QLatin1String("Start Watching"),
                                                QDialogButtonBox::ActionRole);
    m_watchingPushButton->setCheckable(true);
    m_watchingPushButton->setChecked(false);
    m_watchingPushButton->setEnabled(false);

    m_reopenCheckBox = new QCheckBox(tr("Reopen dialog when application finishes"), this);
    m_reopenCheckBox->setToolTip(tr("Reopens this dialog when application finishes."));
    m_reopenCheckBox->setChecked(false);

    m_continueCheckBox = new QCheckBox(tr("Continue on attach"), this);
    m_continueCheckBox->setToolTip(tr("Debugger does not stop the application after attach."));
    m_continueCheckBox->setChecked(true);

    auto mainLayout = new QFormLayout(this);
    mainLayout->addRow(tr("Kit: "), m_kitChooser);
    mainLayout->addRow(tr("Executable: "), m_pathChooser);
    mainLayout->addRow(m_reopenCheckBox);
    mainLayout->addRow(m_continueCheckBox);
    mainLayout->addRow(m_waitingLabel);
    mainLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    mainLayout->addRow(buttonBox);

    // The slots are connected after the path and kit have their first values, so setting those
    // does not run them. The two calls at the end of the constructor bring the check box and the
    // state in line instead.
    connect(m_pathChooser, &Utils::PathChooser::beforeBrowsing,
            this, &UnstartedAppWatcherDialog::selectBrowseFolder);
    connect(m_watchingPushButton, &QAbstractButton::toggled,
            this, &UnstartedAppWatcherDialog::startStopWatching);
    connect(m_pathChooser, &Utils::PathChooser::pathChanged,
            this, &UnstartedAppWatcherDialog::stopAndCheck);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_timer, &QTimer::timeout, this, &UnstartedAppWatcherDialog::findProcess);
    connect(&m_scan, &QFutureWatcherBase::finished,
            this, &UnstartedAppWatcherDialog::processesScanned);
    // A closed dialog waits for its deletion: no later scan may attach.
    connect(this, &QDialog::finished, &m_timer, &QTimer::stop);
    connect(m_kitChooser, &KitChooser::currentIndexChanged,
            this, &UnstartedAppWatcherDialog::kitChanged);

    kitChanged();
    setState(isValidExecutable() ? NotWatching : InvalidExecutable);
}

Kit *UnstartedAppWatcherDialog::selectedKit() const
{
    return m_kitChooser->currentKit();
}

DeviceProcessItem UnstartedAppWatcherDialog::foundProcess() const
{
    return m_process;
}

bool UnstartedAppWatcherDialog::continueRequested() const
{
    // A disabled box counts as no, even though kitChanged() leaves it checked for a CDB kit.
    return m_continueCheckBox->isEnabled() && m_continueCheckBox->isChecked();
}

bool UnstartedAppWatcherDialog::reopenAfterRun() const
{
    return m_reopenCheckBox->isChecked();
}

// Changing the button's check mark emits toggled, which runs startStopWatching() and through it a
// nested setState(). That is why setChecked() comes first in each case: for InvalidExecutable the
// nested call sets up NotWatching, and the lines that follow then replace its label and disable
// the button. Moved to the end, setChecked() would leave the nested state on screen.
void UnstartedAppWatcherDialog::setState(State state)
{
    switch (state) {
    case InvalidExecutable:
        m_watchingPushButton->setChecked(false);
        m_waitingLabel->setText(tr("Select valid executable."));
        m_watchingPushButton->setEnabled(false);
        m_pathChooser->setEnabled(true);
        m_kitChooser->setEnabled(true);
        break;
    case NotWatching:
        m_watchingPushButton->setChecked(false);
        m_waitingLabel->setText(tr("Not watching."));
        m_watchingPushButton->setEnabled(true);
        m_pathChooser->setEnabled(true);
        m_kitChooser->setEnabled(true);
        break;
    case Watching:
        m_watchingPushButton->setChecked(true);
        m_waitingLabel->setText(tr("Waiting for process to start..."));
        m_watchingPushButton->setEnabled(true);
        m_pathChooser->setEnabled(false);
        m_kitChooser->setEnabled(false);
        break;
    // The button is still checked from watching, so no toggled signal is emitted here and
    // processesScanned() stops the timer itself.
    case Found:
        m_watchingPushButton->setChecked(true);
        m_waitingLabel->setText(tr("Attach"));
        m_watchingPushButton->setEnabled(false);
        m_pathChooser->setEnabled(false);
        m_kitChooser->setEnabled(true);
        break;
    }
}

bool UnstartedAppWatcherDialog::isValidExecutable() const
{
    const QString path = m_pathChooser->path();
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    // A directory exists too, so isFile() is needed to turn it down.
    return fi.exists() && fi.isFile();
}

QString UnstartedAppWatcherDialog::normalizedExecutable() const
{
    return normalized(m_pathChooser->path());
}

// Runs on a click and on a check mark changed by setState(). In the second case the setState()
// call below finds the button already as wanted, so the recursion ends there.
void UnstartedAppWatcherDialog::startStopWatching(bool start)
{
    setState(start ? Watching : NotWatching);
    m_watchingPushButton->setText(start ? QLatin1String("Stop Watching")
                                        : QLatin1String("Start Watching"));
    if (start)
        m_timer.start(10);
    else
        m_timer.stop();
}

void UnstartedAppWatcherDialog::stopAndCheck()
{
    // Stopped directly, since setState() reaches startStopWatching() only if the check mark
    // changes.
    m_timer.stop();
    setState(isValidExecutable() ? NotWatching : InvalidExecutable);
}

void UnstartedAppWatcherDialog::kitChanged()
{
    const DebuggerItem *debugger = DebuggerKitInformation::debugger(selectedKit());
    // Without a debugger the check box stays as the previous kit left it.
    if (!debugger)
        return;
    if (debugger->engineType() == CdbEngineType) {
        m_continueCheckBox->setEnabled(false);
        m_continueCheckBox->setChecked(true);
    } else {
        m_continueCheckBox->setEnabled(true);
    }
}

// Tries the folder of the run configuration's executable, then the active build directory, then
// the project directory. With no project the folder stays empty.
void UnstartedAppWatcherDialog::selectBrowseFolder()
{
    QString folder;
    if (LocalApplicationRunConfiguration *rc = currentLocalRunConfiguration())
        folder = QFileInfo(rc->executable()).path();
    if (folder.isEmpty()) {
        if (Project *project = ProjectTree::currentProject()) {
            Target *target = project->activeTarget();
            BuildConfiguration *bc = target ? target->activeBuildConfiguration() : nullptr;
            folder = bc ? bc->buildDirectory().toString()
                        : project->projectDirectory().toString();
        }
    }
    m_pathChooser->setFallbackBrowseDirectory(folder);
}

// An exact match of the executable wins at once, wherever it stands in the list; a command line
// that merely starts with the path is kept as second choice, and the last such process is the one
// returned. With "/bin/app" wanted, pid 10 matching by command line and pid 20 by exe, the result
// is pid 20. The executable must be nonempty and already normalized, as only the process side is
// normalized here. Without a match the default item is returned, which the caller recognizes by a
// pid that is not positive.
DeviceProcessItem UnstartedAppWatcherDialog::matchProcess(const QList<DeviceProcessItem> &processes,
                                                          const QString &executable,
                                                          const QSet<int> &ignoredPids)
{
    DeviceProcessItem fallback;
    for (const DeviceProcessItem &p : processes) {
        if (p.pid <= 0 || ignoredPids.contains(p.pid))
            continue;
        if (Utils::FileUtils::normalizePathName(p.exe) == executable)
            return p;
        if (p.cmdLine.startsWith(executable))
            fallback = p;
    }
    return fallback;
}

void UnstartedAppWatcherDialog::findProcess()
{
    // The future counts as done before its result is delivered here; until
    // then a new scan would take the place of that result.
    if (m_scanning)
        return;
    m_scanning = true;
    using Processes = QList<DeviceProcessItem>;
    // The lambda captures nothing, so the pool thread never touches the dialog, which may be
    // deleted while the scan runs. The watcher's finished signal brings the list back to the
    // dialog's thread.
    m_scan.setFuture(Utils::Internal::runInGlobalPool<Processes>(
        [](QFutureInterface<Processes> &future) {
            future.reportResult(DeviceProcessList::localProcesses());
        }));
}

void UnstartedAppWatcherDialog::processesScanned()
{
    // Cleared before the early returns; otherwise a dropped result would keep findProcess() from
    // ever starting another scan.
    m_scanning = false;
    // Watching may have stopped while the scan ran.
    if (!m_timer.isActive() || m_scan.future().resultCount() == 0)
        return;
    const QList<DeviceProcessItem> processes = m_scan.result();
    const QString executable = normalizedExecutable();

    // A found pid stays ignored while it lives; a gone one may be reused.
    QSet<int> alive;
    for (const DeviceProcessItem &p : processes) {
        if (m_foundPids.contains(p.pid))
            alive.insert(p.pid);
    }
    // Pids missing from this list are forgotten. With 100 and 200 found earlier and only 200
    // listed now, 200 stays ignored, while a later process that gets pid 100 can be reported.
    m_foundPids = alive;

    const DeviceProcessItem process = matchProcess(processes, executable, m_foundPids);
    if (process.pid <= 0)
        return;

    setState(Found);
    m_timer.stop();
    // Stored before processFound() is emitted, because the connected code reads it through
    // foundProcess().
    m_process = process;
    m_foundPids.insert(process.pid);
    // hide() does not emit finished, so the dialog survives for resumeWatching(). accept() does
    // emit it, which makes the opener schedule the deletion; that happens only back in the event
    // loop, so the signal below still comes from a live dialog.
    if (m_reopenCheckBox->isChecked())
        hide();
    else
        accept();
    emit processFound();
}

void UnstartedAppWatcherDialog::resumeWatching()
{
    show();
    if (isValidExecutable()) {
        // After a find the button is normally still checked, so this emits no toggled signal and
        // startStopWatching() does not run. The timer therefore has to be started here.
        m_watchingPushButton->setChecked(true);
        m_waitingLabel->setText(tr("Waiting for process to start..."));
        m_watchingPushButton->setEnabled(true);
        m_pathChooser->setEnabled(false);
        m_kitChooser->setEnabled(false);
        m_timer.start(10);
    } else {
        // This does emit toggled if the button was checked, which sets the NotWatching look; the
        // lines below then overwrite it, as in setState().
        m_watchingPushButton->setChecked(false);
        m_waitingLabel->setText(tr("Select valid executable."));
        m_watchingPushButton->setEnabled(false);
        m_pathChooser->setEnabled(true);
        m_kitChooser->setEnabled(true);
    }
}

// The dialog owns its lifetime from here on: it deletes itself once finished, and the returned
// pointer is valid only until then.
UnstartedAppWatcherDialog *openUnstartedAppWatcher(const UnstartedAttachFunction &attach)
{
    auto dlg = new UnstartedAppWatcherDialog(Core::ICore::dialogParent());
    QObject::connect(dlg, &QDialog::finished, dlg, &QObject::deleteLater);
    // attach is captured by value, since the lambda runs long after the reference passed in may
    // have ended. With dlg as context the connection goes away together with the dialog.
    QObject::connect(dlg, &UnstartedAppWatcherDialog::processFound, dlg, [dlg, attach] {
        RunControl *runControl = nullptr;
        if (attach)
            runControl = attach(dlg->selectedKit(), dlg->foundProcess(), dlg->continueRequested());
        else if (dd)
            runControl = dd->attachToProcess(dlg->selectedKit(), dlg->foundProcess(),
                                             dlg->continueRequested());
        // When reopening is off the dialog has been accepted and awaits deletion, so there is
        // nothing to resume.
        if (!runControl || !dlg->reopenAfterRun())
            return;
        // Each find connects the run control it started, so the cycle of attach, finish and watch
        // can repeat.
        QObject::connect(runControl, &RunControl::finished,
                         dlg, &UnstartedAppWatcherDialog::resumeWatching);
    });
    dlg->show();
    return dlg;
}

} // namespace Internal
} // namespace Debugger
