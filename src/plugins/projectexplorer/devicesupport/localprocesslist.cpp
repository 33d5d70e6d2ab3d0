/*
 * Lists the processes of the local computer, from a system snapshot on Windows and from /proc
 * elsewhere. An update goes from doUpdate() through a timer to handleUpdate(), which collects the
 * processes and hands them to the base class. A kill goes to the device's signal operation, whose
 * finished signal comes back to reportDelayedKillStatus(). The collecting function is static, so
 * the list can be had without a model as well.
 */
#include "localprocesslist.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef Q_OS_WIN
#include <QLibrary>

#include <windows.h>
#include <tlhelp32.h>
#else
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ProjectExplorer {
namespace Internal {

LocalProcessList::LocalProcessList(const IDevice::ConstPtr &device, QObject *parent)
    : DeviceProcessList(device, parent), m_myPid(QCoreApplication::applicationPid())
{
}

// Disabling the row of the running program keeps the user from choosing it as a process to kill.
// The index is checked first because at() needs a real row.
Qt::ItemFlags LocalProcessList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = DeviceProcessList::flags(index);
    if (index.isValid() && at(index.row()).pid == m_myPid)
        flags &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return flags;
}

// Delivered from the event loop, never from inside update().
void LocalProcessList::doUpdate()
{
    // With this as the context object, the call is dropped if the list is deleted first.
    QTimer::singleShot(0, this, &LocalProcessList::handleUpdate);
}

void LocalProcessList::handleUpdate()
{
    reportProcessListUpdated(getLocalProcesses());
}

void LocalProcessList::doKillProcess(const DeviceProcessItem &process)
{
    const DeviceProcessSignalOperation::Ptr signalOperation = device()->signalOperation();
    // Connected before the kill starts, as the operation may finish within the call.
    connect(signalOperation.data(), &DeviceProcessSignalOperation::finished,
            this, &LocalProcessList::reportDelayedKillStatus);
    signalOperation->killProcess(qint64(process.pid));
}

void LocalProcessList::reportDelayedKillStatus(const QString &errorMessage)
{
    if (errorMessage.isEmpty())
        reportProcessKilled();
    else
        reportError(errorMessage);
}

#ifdef Q_OS_WIN

using QueryFullProcessImageNameWPtr = BOOL (WINAPI *)(HANDLE, DWORD, LPWSTR, PDWORD);

// Returns the full path of a process's program, or an empty string when the function or the
// process cannot be accessed.
static QString imageName(DWORD processId)
{
    // Resolved at run time, and only once, because the variable is static.
    static const auto queryFullProcessImageNameW = reinterpret_cast<QueryFullProcessImageNameWPtr>(
                QLibrary::resolve(QLatin1String("kernel32.dll"), "QueryFullProcessImageNameW"));
    if (!queryFullProcessImageNameW)
        return QString();
    const HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (handle == NULL)
        return QString();
    wchar_t buffer[MAX_PATH];
    // Counted in characters, not bytes.
    DWORD size = MAX_PATH;
    QString result;
    if (queryFullProcessImageNameW(handle, 0, buffer, &size))
        result = QString::fromWCharArray(buffer);
    CloseHandle(handle);
    return result;
}

QList<DeviceProcessItem> LocalProcessList::getLocalProcesses()
{
    QList<DeviceProcessItem> processes;
    PROCESSENTRY32W pe;
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    pe.dwSize = sizeof(PROCESSENTRY32W);
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // This function signals failure with INVALID_HANDLE_VALUE, not with NULL as OpenProcess does.
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    for (bool more = Process32FirstW(snapshot, &pe); more; more = Process32NextW(snapshot, &pe)) {
        DeviceProcessItem p;
        p.pid = int(pe.th32ProcessID);
        const QString image = imageName(pe.th32ProcessID);
        // The snapshot knows only the bare file name, so it serves as a fallback when the full
        // path cannot be read.
        p.cmdLine = image.isEmpty() ? QString::fromWCharArray(pe.szExeFile) : image;
        p.exe = p.cmdLine;
        processes << p;
    }
    CloseHandle(snapshot);
    return processes;
}

#else

// The target of /proc/<pid>/exe, or empty when it cannot be read (another
// user's process, a kernel thread, or one that has ended).
static QString exeTarget(const QByteArray &procDir)
{
    char buffer[4096];
    const ssize_t n = ::readlink((procDir + "/exe").constData(), buffer, sizeof(buffer));
    // readlink() neither adds a terminator nor reports a cut, so a full buffer counts as
    // unreadable: the path may be incomplete.
    if (n <= 0 || n == ssize_t(sizeof(buffer)))
        return QString();
    QString target = QString::fromLocal8Bit(buffer, int(n));
    static const QLatin1String deleted(" (deleted)");
    // Linux adds this suffix when the program file has been removed or replaced while running:
    // "/usr/bin/foo (deleted)" becomes "/usr/bin/foo".
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// The kernel's short name of the process; a null text when it has gone.
static QString commName(const QByteArray &procDir)
{
    const int fd = ::open((procDir + "/comm").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    ::close(fd);
    if (n <= 0)
        return QString();
    int length = int(n);
    // The name ends in a newline: "bash\n" is read as 5 bytes and gives the 4 characters "bash".
    if (buffer[length - 1] == '\n')
        --length;
    return QString::fromLocal8Bit(buffer, length);
}

// The program and its arguments, blank-separated, from /proc/<pid>/cmdline;
// empty for a kernel thread, a zombie, or one that has ended. Long command
// lines are cut.
static QString commandLine(const QByteArray &procDir)
{
    const int fd = ::open((procDir + "/cmdline").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    constexpr int limit = 32 * 1024;
    QByteArray data(limit, '\0');
    int length = 0;
    // A single read() may return less than asked for, so go on until the end, an error or the
    // limit of 32768 bytes.
    while (length < limit) {
        const ssize_t n = ::read(fd, data.data() + length, size_t(limit - length));
        if (n <= 0)
            break;
        length += int(n);
    }
    ::close(fd);
    data.truncate(length);
    // Each argument normally ends in a zero byte. Removing the last ones first avoids trailing
    // blanks: "ls\0-l\0" becomes "ls\0-l" and then "ls -l". An argument that contains blanks can
    // no longer be told from two arguments.
    while (data.endsWith('\0'))
        data.chop(1);
    data.replace('\0', ' ');
    return QString::fromLocal8Bit(data);
}

QList<DeviceProcessItem> LocalProcessList::getLocalProcesses()
{
    QList<DeviceProcessItem> processes;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return processes;
    while (const dirent *entry = ::readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Only names that are numbers throughout are processes: "1234" passes, "self" gives 0, and
        // "12ab" stops at the "a".
        if (pid <= 0 || *end != '\0')
            continue;
        const QByteArray procDir = QByteArray("/proc/") + entry->d_name;
        // The full path is preferred; the short name covers processes whose link cannot be read.
        QString name = exeTarget(procDir);
        if (name.isEmpty())
            name = commName(procDir);
        // Tests for null, not for empty: commName() returns a null string when reading fails,
        // while a process whose name is blank stays in the list.
        if (name.isNull())
            continue; // ended while we looked
        DeviceProcessItem p;
        p.pid = int(pid);
        // The filter looks at the arguments too.
        p.cmdLine = commandLine(procDir);
        // Kernel threads have no arguments and would otherwise show an empty row.
        if (p.cmdLine.isEmpty())
            p.cmdLine = name;
        p.exe = name;
        processes << p;
    }
    ::closedir(proc);
    return processes;
}

#endif

} // namespace Internal

// Defined here rather than with the rest of its class, as the work is done by LocalProcessList.
QList<DeviceProcessItem> DeviceProcessList::localProcesses()
{
    return Internal::LocalProcessList::getLocalProcesses();
}

} // namespace ProjectExplorer
