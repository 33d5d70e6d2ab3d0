#include "debuggeritemmanager.h"

#include <core/icore.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/persistentsettings.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace Debugger {

static const char docType[] = "OrbelinDebuggers";
static const char versionKey[] = "Version";
static const char countKey[] = "DebuggerItem.Count";
static const char itemKeyPrefix[] = "DebuggerItem.";
static const char probeVersionPlaceholder[] = "\x01pending";
static const int probeWaitMsecs = 30000;

static DebuggerItemManager *s_instance = nullptr;
static QList<DebuggerItem> s_debuggers;
// Ids of items whose version probe waits for the main window.
static QList<QVariant> s_pendingProbes;
static int s_runningProbes = 0;

static QString tr(const char *text)
{
    return QCoreApplication::translate("Debugger::DebuggerItemManager", text);
}

static QString settingsFolder(QSettings::Scope scope)
{
    const QSettings *settings = Core::ICore::settings(scope);
    if (!settings)
        return QString();
    return QFileInfo(settings->fileName()).absolutePath();
}

static void notifyChanged()
{
    if (s_instance)
        emit s_instance->debuggersChanged();
}

static bool sameAbis(const QList<ProjectExplorer::Abi> &a, const QList<ProjectExplorer::Abi> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!(a.at(i) == b.at(i)))
            return false;
    }
    return true;
}

DebuggerItemManager::DebuggerItemManager()
{
    s_instance = this;
    m_fileName = userSettingsFileName();
    m_writer.reset(new Utils::PersistentSettingsWriter(debuggersFileName(),
                                                       QLatin1String(docType)));
    if (Core::ICore *core = Core::ICore::instance()) {
        connect(core, &Core::ICore::saveSettingsRequested, this,
                &DebuggerItemManager::saveDebuggers);
        // Probing runs the debuggers; the first window must not wait for that,
        // nor share its first paint with their starts.
        auto opened = std::make_shared<bool>(false);
        auto painted = std::make_shared<bool>(false);
        connect(core, &Core::ICore::firstWindowPainted, this, [opened, painted] {
            *painted = true;
            if (*opened)
                probePendingDebuggers();
        });
        connect(core, &Core::ICore::coreOpened, this, [this, opened, painted] {
            *opened = true;
            if (*painted)
                probePendingDebuggers();
            else
                QTimer::singleShot(2000, this, &DebuggerItemManager::probePendingDebuggers);
        });
    }
}

DebuggerItemManager::~DebuggerItemManager()
{
    m_writer.reset();
    // Probes still running end with the manager.
    for (QProcess *probe : findChildren<QProcess *>()) {
        probe->kill();
        probe->waitForFinished(1000);
        delete probe;
    }
    if (s_instance == this)
        s_instance = nullptr;
    m_helperDir.reset();
    s_pendingProbes.clear();
    s_debuggers.clear();
}

DebuggerItemManager *DebuggerItemManager::instance()
{
    return s_instance;
}

QString DebuggerItemManager::userSettingsFileName()
{
    const QString folder = settingsFolder(QSettings::UserScope);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1String("/vortane/debuggers.xml");
}

Utils::FileName DebuggerItemManager::debuggersFileName()
{
    return Utils::FileName::fromString(userSettingsFileName());
}

Utils::FileName DebuggerItemManager::installationDebuggersFileName()
{
    const QString folder = settingsFolder(QSettings::SystemScope);
    if (folder.isEmpty())
        return Utils::FileName();
    return Utils::FileName::fromString(folder + QLatin1String("/vortane/debuggers.xml"));
}

void DebuggerItemManager::restoreDebuggers()
{
    m_fileName = userSettingsFileName();
    readDebuggers(installationDebuggersFileName(), true);
    readDebuggers(debuggersFileName(), false);
    autoDetectCdbDebuggers();
    const QString installation = settingsFolder(QSettings::SystemScope);
    if (!installation.isEmpty())
        readLegacyDebuggers(Utils::FileName::fromString(installation
                                                        + QLatin1String("/vortane/profiles.xml")));
    const QString user = settingsFolder(QSettings::UserScope);
    if (!user.isEmpty())
        readLegacyDebuggers(Utils::FileName::fromString(user
                                                        + QLatin1String("/vortane/profiles.xml")));
}

void DebuggerItemManager::readDebuggers(const Utils::FileName &file, bool isSystem)
{
    Utils::PersistentSettingsReader reader;
    if (file.isEmpty() || !reader.load(file))
        return;
    const QVariantMap data = reader.restoreValues();
    if (data.value(QLatin1String(versionKey), 0).toInt() < 1)
        return;
    const int count = data.value(QLatin1String(countKey), 0).toInt();
    // The numbers of the entries present below the count, in order: a damaged
    // count must not make the start-up walk to it.
    const QString prefix = QLatin1String(itemKeyPrefix);
    QList<int> numbers;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        const QStringRef suffix = it.key().midRef(prefix.size());
        bool ok = false;
        const int number = suffix.toInt(&ok);
        if (ok && number >= 0 && number < count && QString::number(number) == suffix)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (const int i : qAsConst(numbers)) {
        QVariantMap map = data.value(prefix + QString::number(i)).toMap();
        // The map constructor would run the debugger right now.
        const bool needsProbe = map.value(QLatin1String(versionKey)).toString().isEmpty();
        if (needsProbe)
            map.insert(QLatin1String(versionKey), QLatin1String(probeVersionPlaceholder));
        DebuggerItem item(map);
        if (needsProbe)
            item.setVersion(QString());

        if (isSystem) {
            item.setAutoDetected(true);
        } else if (item.isAutoDetected()) {
            if (!item.isValid() || (!needsProbe && item.engineType() == NoEngineType)) {
                qWarning() << qPrintable(
                    QString::fromLatin1("DebuggerItem \"%1\" (%2) read from \"%3\" dropped "
                                        "since it is not valid.")
                        .arg(item.command().toUserOutput(), item.id().toString(),
                             file.toUserOutput()));
                continue;
            }
            const QFileInfo info = item.command().toFileInfo();
            if (!info.isFile() || !info.isExecutable()) {
                qWarning() << qPrintable(
                    QString::fromLatin1("DebuggerItem \"%1\" (%2) read from \"%3\" dropped "
                                        "since the command is not executable.")
                        .arg(item.command().toUserOutput(), item.id().toString(),
                             file.toUserOutput()));
                continue;
            }
        }
        const QVariant id = registerDebugger(item);
        if (needsProbe && id == item.id() && id.isValid() && !s_pendingProbes.contains(id))
            s_pendingProbes.append(id);
    }
}

void DebuggerItemManager::autoDetectCdbDebuggers()
{
    QList<QFileInfo> kitFolders;
    QList<Utils::FileName> candidates;

    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString programFolder = QString::fromLocal8Bit(qgetenv(variable));
        if (programFolder.isEmpty())
            continue;
        const QDir dir(programFolder);
        if (dir.exists(QLatin1String("Windows Kits"))) {
            const QDir kits(dir.absoluteFilePath(QLatin1String("Windows Kits")));
            kitFolders += kits.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                             QDir::Time | QDir::Reversed);
        }
        const QFileInfoList tools = dir.entryInfoList(
            {QLatin1String("Debugging Tools for Windows*")}, QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : tools) {
            const Utils::FileName candidate = Utils::FileName::fromString(
                info.absoluteFilePath() + QLatin1String("/cdb.exe"));
            if (!candidates.contains(candidate))
                candidates.append(candidate);
        }
    }

    // The installed-roots registry key exists on Windows only.
    if (Utils::HostOsInfo::isWindowsHost()) {
        const QSettings registry(QLatin1String("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
                                               "Windows Kits\\Installed Roots"),
                                 QSettings::NativeFormat);
        for (const char *key : {"KitsRoot", "KitsRoot81", "KitsRoot10"}) {
            const QFileInfo info(registry.value(QLatin1String(key)).toString());
            if (info.exists() && !info.filePath().isEmpty() && !kitFolders.contains(info))
                kitFolders.append(info);
        }
    }

    for (const QFileInfo &kitFolder : qAsConst(kitFolders)) {
        for (const char *arch : {"x86", "x64"}) {
            const QFileInfo cdb(kitFolder.absoluteFilePath() + QLatin1String("/Debuggers/")
                                + QLatin1String(arch) + QLatin1String("/cdb.exe"));
            if (cdb.isFile() && cdb.isExecutable())
                candidates.append(Utils::FileName::fromString(cdb.absoluteFilePath()));
        }
    }

    for (const Utils::FileName &cdb : qAsConst(candidates)) {
        if (findByCommand(cdb))
            continue;
        DebuggerItem item;
        item.createId();
        item.setAutoDetected(true);
        item.setAbis(ProjectExplorer::Abi::abisOfBinary(cdb));
        item.setCommand(cdb);
        item.setEngineType(CdbEngineType);
        item.setUnexpandedDisplayName(
            uniqueDisplayName(tr("Auto-detected CDB at %1").arg(cdb.toUserOutput())));
        appendDebugger(item);
    }
}

void DebuggerItemManager::readLegacyDebuggers(const Utils::FileName &file)
{
    Utils::PersistentSettingsReader reader;
    if (file.isEmpty() || !reader.load(file))
        return;
    const QVariantMap data = reader.restoreValues();
    for (const QVariant &value : data) {
        const QVariantMap kit = value.toMap();
        const QString kitName = kit.value(QLatin1String("PE.Profile.Name")).toString();
        const QVariant entry = kit.value(QLatin1String("PE.Profile.Data"))
                                   .toMap()
                                   .value(QLatin1String("Debugger.Information"));
        const QString path = entry.type() == QVariant::String
                                 ? entry.toString()
                                 : entry.toMap().value(QLatin1String("Binary")).toString();
        if (path.isEmpty() || path.startsWith(QLatin1Char('{')) || path == QLatin1String("auto"))
            continue;
        const Utils::FileName command = Utils::FileName::fromUserInput(path);
        if (!command.exists() || findByCommand(command))
            continue;
        DebuggerItem item;
        item.createId();
        item.setCommand(command);
        item.setAutoDetected(true);
        item.setUnexpandedDisplayName(tr("Extracted from Kit %1").arg(kitName));
        appendDebugger(item);
        s_pendingProbes.append(item.id());
    }
}

int DebuggerItemManager::pendingProbeCount()
{
    return s_pendingProbes.size() + s_runningProbes;
}

static QString versionOption(const Utils::FileName &command)
{
    // lldb-mi and lldbmi2 reject the single-dash form.
    const QString baseName = command.toFileInfo().baseName().toLower();
    return baseName.contains(QLatin1String("lldb-mi")) || baseName == QLatin1String("lldbmi2")
               ? QStringLiteral("--version")
               : QStringLiteral("-version");
}

static void applyProbe(const QVariant &id, const QByteArray &output, bool ok)
{
    for (DebuggerItem &item : s_debuggers) {
        if (item.id() != id)
            continue;
        if (ok)
            item.setFromVersionOutput(output);
        else
            item.setEngineType(NoEngineType);
        notifyChanged();
        return;
    }
}

void DebuggerItemManager::probePendingDebuggers()
{
    while (!s_pendingProbes.isEmpty()) {
        const QVariant id = s_pendingProbes.takeFirst();
        const DebuggerItem *found = findById(id);
        if (!found)
            continue;
        const Utils::FileName command = found->command();
        if (!s_instance) {
            DebuggerItem item = *found;
            item.detectFromCommand(probeWaitMsecs);
            updateOrAddDebugger(item);
            continue;
        }
        // One start per turn of the event loop: each start forks this
        // process, and ten at once held the window for a tenth of a second.
        if (!s_pendingProbes.isEmpty())
            QTimer::singleShot(0, s_instance, &DebuggerItemManager::probePendingDebuggers);
        // Asynchronous: a debugger that hangs must not freeze the window.
        auto process = new QProcess(s_instance);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        auto timer = new QTimer(process);
        timer->setSingleShot(true);
        ++s_runningProbes;
        auto done = std::make_shared<bool>(false);
        auto finish = [process, id, done](bool ok) {
            if (*done)
                return;
            *done = true;
            --s_runningProbes;
            const QByteArray output = ok ? process->readAllStandardOutput() : QByteArray();
            applyProbe(id, output, ok);
            process->disconnect();
            if (process->state() != QProcess::NotRunning)
                process->kill();
            process->deleteLater();
        };
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         s_instance, [finish] { finish(true); });
        QObject::connect(process, &QProcess::errorOccurred, s_instance,
                         [finish](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart)
                                 finish(false);
                         });
        QObject::connect(timer, &QTimer::timeout, s_instance, [finish] { finish(false); });
        QObject::connect(process, &QObject::destroyed, [done] {
            if (!*done) {
                *done = true;
                --s_runningProbes;
            }
        });
        timer->start(probeWaitMsecs);
        process->start(command.toString(), {versionOption(command)});
        return;
    }
}

void DebuggerItemManager::saveDebuggers()
{
    ORB_ASSERT(s_instance && s_instance->m_writer, return);
    QVariantMap data;
    data.insert(QLatin1String(versionKey), 1);
    int count = 0;
    for (const DebuggerItem &item : qAsConst(s_debuggers)) {
        if (!item.isValid() || item.engineType() == NoEngineType)
            continue;
        const QVariantMap map = item.toMap();
        if (map.isEmpty())
            continue;
        data.insert(QLatin1String(itemKeyPrefix) + QString::number(count), map);
        ++count;
    }
    data.insert(QLatin1String(countKey), count);
    s_instance->m_writer->save(data, Core::ICore::mainWindow());
}

QList<DebuggerItem> DebuggerItemManager::debuggers()
{
    return s_debuggers;
}

const DebuggerItem *DebuggerItemManager::findByCommand(const Utils::FileName &command)
{
    for (const DebuggerItem &item : qAsConst(s_debuggers)) {
        if (item.command() == command)
            return &item;
    }
    return nullptr;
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

void DebuggerItemManager::appendDebugger(const DebuggerItem &item)
{
    ORB_ASSERT(item.id().isValid(), return);
    s_debuggers.append(item);
    notifyChanged();
}

QVariant DebuggerItemManager::registerDebugger(const DebuggerItem &item)
{
    for (const DebuggerItem &existing : qAsConst(s_debuggers)) {
        if (existing.command() == item.command()
            && existing.isAutoDetected() == item.isAutoDetected()
            && existing.engineType() == item.engineType()
            && existing.unexpandedDisplayName() == item.unexpandedDisplayName()
            && sameAbis(existing.abis(), item.abis()))
            return existing.id();
    }
    DebuggerItem copy = item;
    if (!copy.id().isValid())
        copy.createId();
    // Registering a known id again changes that item instead of doubling it.
    for (DebuggerItem &existing : s_debuggers) {
        if (existing.id() == copy.id()) {
            existing = copy;
            notifyChanged();
            return copy.id();
        }
    }
    appendDebugger(copy);
    return copy.id();
}

void DebuggerItemManager::deregisterDebugger(const QVariant &id)
{
    for (int i = 0; i < s_debuggers.size(); ++i) {
        if (s_debuggers.at(i).id() == id) {
            s_debuggers.removeAt(i);
            notifyChanged();
            return;
        }
    }
}

void DebuggerItemManager::updateOrAddDebugger(const DebuggerItem &item)
{
    for (DebuggerItem &existing : s_debuggers) {
        if (existing.id() == item.id()) {
            existing = item;
            notifyChanged();
            return;
        }
    }
    appendDebugger(item);
}

QString DebuggerItemManager::uniqueDisplayName(const QString &name)
{
    for (const DebuggerItem &item : qAsConst(s_debuggers)) {
        if (item.unexpandedDisplayName() == name)
            return uniqueDisplayName(name + QLatin1String(" (1)"));
    }
    return name;
}

QString DebuggerItemManager::helperFilesDirectory()
{
    ORB_ASSERT(s_instance, return QString());
    if (s_instance->m_helperDir)
        return s_instance->m_helperPath;
    s_instance->m_helperDir.reset(new QTemporaryDir);
    QTemporaryDir &dir = *s_instance->m_helperDir;
    if (!dir.isValid()) {
        qWarning("Cannot create a folder for the debugger helper files: %s",
                 qPrintable(dir.errorString()));
        return QString();
    }
    // The debuggers load scripts from here: nobody else may write or swap them.
    const QFileInfo info(dir.path());
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::WriteOther | QFileDevice::ExeOther)
        && !QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                  | QFileDevice::ExeOwner)) {
        qWarning("Cannot make the debugger helper folder %s private", qPrintable(dir.path()));
        return QString();
    }
    if (!deployListedFiles(dir.path(), QLatin1String(":/debugger/python/filelist.txt"))
        || !deployListedFiles(dir.path(), QLatin1String(":/debugger/cdb/extension/filelist.txt")))
        return QString();
    s_instance->m_helperPath = dir.path();
    return s_instance->m_helperPath;
}

bool DebuggerItemManager::deployListedFiles(const QString &target, const QString &listResource)
{
    QFile list(listResource);
    if (!list.open(QIODevice::ReadOnly)) {
        qWarning("Cannot read %s: %s", qPrintable(listResource), qPrintable(list.errorString()));
        return false;
    }
    const QList<QByteArray> lines = list.readAll().split('\n');
    for (const QByteArray &rawLine : lines) {
        const QString name = QString::fromLatin1(rawLine.trimmed().constData());
        if (name.isEmpty())
            continue;
        QFile source(name);
        if (!source.open(QIODevice::ReadOnly)) {
            qWarning("Cannot read %s: %s", qPrintable(name), qPrintable(source.errorString()));
            return false;
        }
        const QByteArray content = source.readAll();
        QFile out(target + QLatin1Char('/') + QFileInfo(name).fileName());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(content) != content.size() || !out.flush()) {
            qWarning("Cannot write %s: %s", qPrintable(out.fileName()),
                     qPrintable(out.errorString()));
            return false;
        }
    }
    return true;
}

} // namespace Debugger
