/*
 * Finds plugins, decides which of them are on, takes them through their life cycle and keeps a
 * pool of shared objects. The static functions of PluginManager work on one PluginManagerPrivate
 * reached through d, which exists only as long as the manager does. Settings have to be handed
 * over before setPluginPaths(), which reads the enablement lists, creates the specs and resolves
 * their dependencies. loadPlugins() then moves the specs on state by state in the order of
 * loadQueue(), and a timer runs the delayed initialisation. shutdown() stops the plugins, waits
 * for the asynchronous ones and deletes them.
 */
#include "pluginmanager.h"

#include "iplugin.h"
#include "optionsparser.h"
#include "plugincollection.h"
#include "pluginmanager_p.h"
#include "pluginspec_p.h"

#include <utils/hostosinfo.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QOperatingSystemVersion>
#include <QPluginLoader>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

// The library is static: referencing the bundle here keeps the linker from
// dropping its images.
static int initExtensionSystemResources()
{
    // The macro declares an external function, so it has to be used outside any namespace; inside
    // ExtensionSystem the name would not link.
    Q_INIT_RESOURCE(extensionsystem);
    return 0;
}
// Runs the function during static initialisation, before main() needs any of the resources.
Q_CONSTRUCTOR_FUNCTION(initExtensionSystemResources)

Q_LOGGING_CATEGORY(pluginLog, "orb.extensionsystem")

namespace ExtensionSystem {

using namespace Internal;

// Both are set by the constructor and reset by the destructor. Functions that use d without a
// check therefore need a live manager.
static PluginManager *m_instance = nullptr;
static PluginManagerPrivate *d = nullptr;

// The same two keys are read from both settings objects: in the global one they change a plugin's
// default, in the user's one they hold the user's choice.
static const char ignoredPluginsKey[] = "Plugins/Ignored";
static const char forceEnabledPluginsKey[] = "Plugins/ForceEnabled";
// Milliseconds between two rounds of delayed initialisation, in which the event loop can run.
static const int delayedInitializeInterval = 20;

PluginManager *PluginManager::instance()
{
    return m_instance;
}

PluginManager::PluginManager()
{
    m_instance = this;
    d = new PluginManagerPrivate(this);
}

PluginManager::~PluginManager()
{
    // Deletes the specs, and with them the settings objects, which are children of the private
    // object. The pointer is cleared afterwards, so settings() and globalSettings() return null
    // from then on.
    delete d;
    d = nullptr;
    if (m_instance == this)
        m_instance = nullptr;
}

void PluginManager::addObject(QObject *obj)
{
    d->addObject(obj);
}

void PluginManager::removeObject(QObject *obj)
{
    d->removeObject(obj);
}

// Copies the list without taking the lock. Code that runs beside addObject() or removeObject() on
// another thread has to hold listLock() around the call.
QList<QObject *> PluginManager::allObjects()
{
    return d->allObjects;
}

QReadWriteLock *PluginManager::listLock()
{
    return &d->m_lock;
}

QObject *PluginManager::objectByName(const QString &name)
{
    QReadLocker lock(&d->m_lock);
    // Objects are searched in the order they were added, so the first of several with the same
    // name wins.
    for (QObject *obj : qAsConst(d->allObjects)) {
        if (obj->objectName() == name)
            return obj;
    }
    return nullptr;
}

QObject *PluginManager::objectByClassName(const QString &className)
{
    const QByteArray ba = className.toUtf8();
    QReadLocker lock(&d->m_lock);
    // inherits() also matches base classes: asking for "QObject" returns the first object in the
    // pool, whatever its own class is.
    for (QObject *obj : qAsConst(d->allObjects)) {
        if (obj->inherits(ba.constData()))
            return obj;
    }
    return nullptr;
}

void PluginManager::setPluginIID(const QString &iid)
{
    d->pluginIID = iid;
}

QString PluginManager::pluginIID()
{
    return d->pluginIID;
}

// Ownership passes to the manager. The enablement lists are read in setPluginPaths(), so settings
// handed over later do not affect specs that already exist.
void PluginManager::setSettings(QSettings *settings)
{
    d->setSettings(settings);
}

void PluginManager::setGlobalSettings(QSettings *settings)
{
    d->setGlobalSettings(settings);
}

// None without a plugin manager, as in unit tests of single classes.
QSettings *PluginManager::settings()
{
    return d ? d->settings : nullptr;
}

QSettings *PluginManager::globalSettings()
{
    return d ? d->globalSettings : nullptr;
}

void PluginManager::setPluginPaths(const QStringList &paths)
{
    d->setPluginPaths(paths);
}

QStringList PluginManager::pluginPaths()
{
    return d->pluginPaths;
}

// The list is a copy but the specs stay the manager's; the pointers become invalid at the next
// setPluginPaths() and when the manager is destroyed.
QVector<PluginSpec *> PluginManager::plugins()
{
    return d->pluginSpecs;
}

// Filled by static initialisers, before any plugin manager exists.
static QVector<QStaticPlugin> &staticPluginRegistry()
{
    // Local to the function, so it is constructed on first use. A plain global might not be
    // constructed yet when a static initialiser in another source file registers its plugin.
    static QVector<QStaticPlugin> registry;
    return registry;
}

void PluginManager::registerStaticPlugin(const QStaticPlugin &plugin)
{
    staticPluginRegistry().append(plugin);
}

QVector<QStaticPlugin> PluginManager::registeredStaticPlugins()
{
    return staticPluginRegistry();
}

QHash<QString, PluginCollection *> PluginManager::pluginCollections()
{
    return d->pluginCategories;
}

void PluginManager::writeSettings()
{
    d->writeSettings();
}

bool PluginManager::hasPluginErrors()
{
    // Errors of disabled plugins do not count, since those plugins were not going to be loaded
    // anyway.
    return std::any_of(d->pluginSpecs.cbegin(), d->pluginSpecs.cend(), [](PluginSpec *spec) {
        return spec->hasError() && spec->isEffectivelyEnabled();
    });
}

QSet<PluginSpec *> PluginManager::pluginsRequiredBy(PluginSpec *spec)
{
    return d->pluginsRequiredBy(spec);
}

QSet<PluginSpec *> PluginManager::pluginsRequiring(PluginSpec *spec)
{
    return d->pluginsRequiring(spec);
}

static QString computeHostPlatformName()
{
    switch (Utils::HostOsInfo::hostOs()) {
    case Utils::OsTypeWindows: {
        const QOperatingSystemVersion version = QOperatingSystemVersion::current();
        return PluginManagerPrivate::windowsPlatformName(version.majorVersion(),
                                                         version.minorVersion());
    }
    case Utils::OsTypeLinux:
        return QStringLiteral("Linux");
    case Utils::OsTypeMac:
        return QStringLiteral("Mac OS");
    case Utils::OsTypeOtherUnix:
        return QStringLiteral("Unix");
    // Leaves the switch for the common fallback below. With no default branch, a compiler can
    // point out an operating system type that is added later.
    case Utils::OsTypeOther:
        break;
    }
    return QStringLiteral("Unknown");
}

QString PluginManager::hostPlatformName()
{
    // Computed on the first call and kept, as the host cannot change while the process runs.
    static const QString name = computeHostPlatformName();
    return name;
}

void PluginManager::loadPlugins()
{
    d->loadPlugins();
}

void PluginManager::shutdown()
{
    d->shutdown();
}

// Command line

QStringList PluginManager::arguments()
{
    return d->arguments;
}

// Serialised form: keys start with ':' and the entries after a key belong to it until the next
// key. remoteArguments() splits the text at each separator, so both functions have to agree on
// these three values.
static const QChar argumentSeparator = QLatin1Char('|');
static const char pwdKey[] = ":pwd";
static const char argumentsKey[] = ":arguments";

// Packs the command line into one string for remoteArguments(). A plugin Core with the arguments
// -x and 1, started in /home/me with the file a.txt, gives
// ":Core|-x|1|:pwd|/home/me|:arguments|a.txt". Plugins without arguments are left out.
QString PluginManager::serializedArguments()
{
    QString rc;
    for (const PluginSpec *spec : qAsConst(d->pluginSpecs)) {
        const QStringList arguments = spec->arguments();
        if (arguments.isEmpty())
            continue;
        if (!rc.isEmpty())
            rc += argumentSeparator;
        rc += QLatin1Char(':') + spec->name() + argumentSeparator
              + arguments.join(argumentSeparator);
    }
    // Needed only after a plugin section; without one the text starts directly with the working
    // directory key.
    if (!rc.isEmpty())
        rc += argumentSeparator;
    rc += QLatin1String(pwdKey) + argumentSeparator + QDir::currentPath();
    if (!d->arguments.isEmpty()) {
        rc += argumentSeparator + QLatin1String(argumentsKey);
        for (const QString &argument : qAsConst(d->arguments))
            rc += argumentSeparator + argument;
    }
    return rc;
}

// The entries after the key, up to the next one that starts with ':'.
static QStringList subList(const QStringList &in, const QString &key)
{
    QStringList rc;
    // The key has to match a whole entry, colon included. In ":Core|-x|1|:pwd|/home/me" the key
    // ":Core" yields "-x" and "1", and a key that is not there yields an empty list.
    auto it = std::find(in.cbegin(), in.cend(), key);
    if (it == in.cend())
        return rc;
    for (++it; it != in.cend() && !it->startsWith(QLatin1Char(':')); ++it)
        rc.append(*it);
    return rc;
}

void PluginManager::remoteArguments(const QString &serializedArguments, QObject *socket)
{
    if (serializedArguments.isEmpty())
        return;
    const QStringList serialized = serializedArguments.split(argumentSeparator);
    const QStringList pwdValue = subList(serialized, QLatin1String(pwdKey));
    const QString workingDirectory = pwdValue.isEmpty() ? QString() : pwdValue.first();
    const QStringList arguments = subList(serialized, QLatin1String(argumentsKey));
    for (const PluginSpec *spec : qAsConst(d->pluginSpecs)) {
        // Only running plugins get the command. Each receives its own options, which may be empty,
        // together with the shared working directory and arguments.
        if (spec->state() != PluginSpec::Running)
            continue;
        const QStringList pluginOptions = subList(serialized, QLatin1Char(':') + spec->name());
        QObject *socketParent = spec->plugin()->remoteCommand(pluginOptions, workingDirectory,
                                                              arguments);
        // The first plugin that wants to answer later keeps the connection.
        if (socketParent && socket) {
            // The connection now lives as long as the object the plugin returned. Clearing the
            // pointer keeps later plugins from taking it over and turns the delete at the end into
            // a no-op.
            socket->setParent(socketParent);
            socket = nullptr;
        }
    }
    // Deleting the connection releases a start that waits for it.
    delete socket;
}

bool PluginManager::parseOptions(const QStringList &args,
                                 const QMap<QString, bool> &appOptions,
                                 QMap<QString, QString> *foundAppOptions,
                                 QString *errorString)
{
    PluginOptionParser options(args, appOptions, foundAppOptions, errorString, d);
    return options.parse();
}

static void formatOption(QTextStream &str, const QString &opt, const QString &parm,
                         const QString &description, int optionIndentation,
                         int descriptionIndentation)
{
    // The number of blanks between option and description. With indentations 4 and 24 and an
    // option of 5 characters it is 24 - 4 - 5 = 15; a parameter "plugin" takes 3 + 6 more for "
    // <plugin>", which leaves 6.
    int remainingIndent = descriptionIndentation - optionIndentation - opt.size();
    str << QString(optionIndentation, QLatin1Char(' ')) << opt;
    if (!parm.isEmpty()) {
        str << " <" << parm << '>';
        remainingIndent -= 3 + parm.size();
    }
    // An option that reaches the description column or runs past it gets a line of its own, with
    // the description indented on the next one.
    if (remainingIndent > 0)
        str << QString(remainingIndent, QLatin1Char(' '));
    else
        str << '\n' << QString(descriptionIndentation, QLatin1Char(' '));
    str << description << '\n';
}

void PluginManager::formatOptions(QTextStream &str, int optionIndentation,
                                  int descriptionIndentation)
{
    const QString load = QLatin1String(PluginOptionParser::loadOption);
    const QString noLoad = QLatin1String(PluginOptionParser::noLoadOption);
    // Printed as part of the option name and not as a parameter, because it is a literal word and
    // must not appear in angle brackets.
    const QString all = QLatin1String(" all");
    formatOption(str, load, QLatin1String("plugin"),
                 QLatin1String("Load <plugin> and all plugins that it requires"),
                 optionIndentation, descriptionIndentation);
    formatOption(str, load + all, QString(), QLatin1String("Load all available plugins"),
                 optionIndentation, descriptionIndentation);
    formatOption(str, noLoad, QLatin1String("plugin"),
                 QLatin1String("Do not load <plugin> and all plugins that require it"),
                 optionIndentation, descriptionIndentation);
    formatOption(str, noLoad + all, QString(),
                 QString::fromLatin1("Do not load any plugin (useful when "
                                     "followed by one or more \"%1\" arguments)")
                     .arg(load),
                 optionIndentation, descriptionIndentation);
    formatOption(str, QLatin1String(PluginOptionParser::profileOption), QString(),
                 QLatin1String("Profile plugin loading"),
                 optionIndentation, descriptionIndentation);
}

void PluginManager::formatPluginOptions(QTextStream &str, int optionIndentation,
                                        int descriptionIndentation)
{
    for (const PluginSpec *spec : qAsConst(d->pluginSpecs)) {
        const QVector<PluginArgumentDescription> descriptions = spec->argumentDescriptions();
        if (descriptions.isEmpty())
            continue;
        str << "\nPlugin: " << spec->name() << '\n';
        for (const PluginArgumentDescription &description : descriptions) {
            formatOption(str, description.name, description.parameter, description.description,
                         optionIndentation, descriptionIndentation);
        }
    }
}

void PluginManager::formatPluginVersions(QTextStream &str)
{
    for (const PluginSpec *spec : qAsConst(d->pluginSpecs)) {
        str << "  " << spec->name() << ' ' << spec->version() << ' ' << spec->description()
            << '\n';
    }
}

namespace Internal {

// Kept outside the private object, so a provider outlasts any single manager. While it is empty,
// readPluginPaths() uses the registered static plugins.
static PluginManagerPrivate::StaticPluginProvider &staticPluginProvider()
{
    static PluginManagerPrivate::StaticPluginProvider provider;
    return provider;
}

// Replaces an earlier error text and leaves the state alone. The flag by itself makes loadPlugin()
// skip the spec from then on.
static void setError(PluginSpec *spec, const QString &errorString)
{
    PluginSpecPrivate *specPrivate = PluginSpecPrivate::get(spec);
    specPrivate->hasError = true;
    specPrivate->errorString = errorString;
}

static QString dependencyFailedMessage(const PluginSpec *dependency)
{
    // The dependency's own error text is embedded, so reasons pile up along a chain: if A needs B
    // and B needs C, the message of A contains that of B, which contains the one of C.
    return PluginManager::tr("Cannot load plugin because dependency failed to load: %1(%2)\n"
                             "Reason: %3")
        .arg(dependency->name(), dependency->version(), dependency->errorString());
}

PluginManagerPrivate::PluginManagerPrivate(PluginManager *pluginManager)
    : q(pluginManager)
{
}

PluginManagerPrivate::~PluginManagerPrivate()
{
    // The specs are plain pointers without a QObject parent to clean them up, so they are deleted
    // by hand, like the timer and the event loop.
    deleteSpecs();
    delete delayedInitializeTimer;
    delete shutdownEventLoop;
}

// Plugin objects are not touched: the specs' plugins were killed at shut-down.
void PluginManagerPrivate::deleteSpecs()
{
    for (PluginSpec *spec : qAsConst(pluginSpecs))
        delete spec;
    pluginSpecs.clear();
    qDeleteAll(pluginCategories);
    pluginCategories.clear();
    // This collection was one of the values deleted just above, so the pointer is only reset.
    defaultCollection = nullptr;
    // The totals are keyed by spec pointers, which profilingSummary() dereferences for the names;
    // old keys would point to deleted specs.
    m_profileTotal.clear();
}

void PluginManagerPrivate::setStaticPluginProvider(StaticPluginProvider provider)
{
    staticPluginProvider() = std::move(provider);
}

// Object pool

void PluginManagerPrivate::addObject(QObject *obj)
{
    {
        // The lock covers the checks and the append together, so two threads cannot both add the
        // same object. The block ends before the signal is emitted.
        QWriteLocker lock(&m_lock);
        if (!obj) {
            qCWarning(pluginLog, "PluginManagerPrivate::addObject(): trying to add null object");
            return;
        }
        if (allObjects.contains(obj)) {
            qCWarning(pluginLog,
                      "PluginManagerPrivate::addObject(): trying to add duplicate object");
            return;
        }
        // Single objects are logged only at a raised verbosity: the first initProfiling() call
        // starts the timer, further calls raise the level.
        if (m_profileTimer && m_profilingVerbosity > 0) {
            qCDebug(pluginLog, "  %-43s %8dms", obj->metaObject()->className(),
                    int(m_profileTimer->elapsed()));
        }
        allObjects.append(obj);
    }
    // Emitted without the lock, so that a connected slot may search the pool or add objects itself
    // without blocking on it.
    emit q->objectAdded(obj);
}

void PluginManagerPrivate::removeObject(QObject *obj)
{
    if (!obj) {
        qCWarning(pluginLog, "PluginManagerPrivate::removeObject(): trying to remove null object");
        return;
    }
    bool known;
    {
        QReadLocker lock(&m_lock);
        known = allObjects.contains(obj);
    }
    if (!known) {
        qCWarning(pluginLog) << "PluginManagerPrivate::removeObject(): object not in list:"
                             << obj << obj->objectName();
        return;
    }
    // The object is still in the pool while the slots run, so they can look it up, and no lock is
    // held that could block them. Only afterwards is it taken out.
    emit q->aboutToRemoveObject(obj);
    QWriteLocker lock(&m_lock);
    allObjects.removeAll(obj);
}

// Plugin list and settings

// The manager owns the settings object of each role; handing the same one
// over again must not delete it.
static void handOverSettings(QSettings *&role, QSettings *settings, QObject *owner)
{
    if (settings == role)
        return;
    // The role is passed by reference, so the member itself changes. A null argument is allowed
    // and just drops the current settings object.
    delete role;
    role = settings;
    if (role)
        role->setParent(owner);
}

void PluginManagerPrivate::setSettings(QSettings *s)
{
    handOverSettings(settings, s, this);
}

void PluginManagerPrivate::setGlobalSettings(QSettings *s)
{
    handOverSettings(globalSettings, s, this);
}

void PluginManagerPrivate::setPluginPaths(const QStringList &paths)
{
    qCDebug(pluginLog) << "Plugin search paths:" << paths;
    qCDebug(pluginLog) << "Required IID:" << pluginIID;
    pluginPaths = paths;
    // Has to come before the plugins are read, because addReadSpec() applies these lists to each
    // spec as it comes in.
    readSettings();
    readPluginPaths();
}

void PluginManagerPrivate::readSettings()
{
    // The lists of a role without a settings object keep their present contents.
    if (globalSettings) {
        defaultDisabledPlugins = globalSettings->value(QLatin1String(ignoredPluginsKey)).toStringList();
        defaultEnabledPlugins = globalSettings->value(QLatin1String(forceEnabledPluginsKey)).toStringList();
    }
    if (settings) {
        disabledPlugins = settings->value(QLatin1String(ignoredPluginsKey)).toStringList();
        forceEnabledPlugins = settings->value(QLatin1String(forceEnabledPluginsKey)).toStringList();
    }
}

void PluginManagerPrivate::writeSettings()
{
    if (!settings)
        return;
    QStringList tempDisabledPlugins;
    QStringList tempForceEnabledPlugins;
    // Only deviations from the default are stored. A plugin that is on by default and switched off
    // goes into the first list, one that is off by default and switched on into the second, and
    // one left at its default into neither.
    for (const PluginSpec *spec : qAsConst(pluginSpecs)) {
        if (spec->isEnabledByDefault() && !spec->isEnabledBySettings())
            tempDisabledPlugins.append(spec->name());
        if (!spec->isEnabledByDefault() && spec->isEnabledBySettings())
            tempForceEnabledPlugins.append(spec->name());
    }
    // Written even when empty; otherwise a plugin that is back at its default would stay in the
    // stored list.
    settings->setValue(QLatin1String(ignoredPluginsKey), tempDisabledPlugins);
    settings->setValue(QLatin1String(forceEnabledPluginsKey), tempForceEnabledPlugins);
}

static bool isPluginLibrary(const QFileInfo &info)
{
    if (Utils::HostOsInfo::isWindowsHost())
        return info.fileName().endsWith(QLatin1String(".dll"), Qt::CaseInsensitive);
    // Judged by the file name alone; the file is not opened here.
    return QLibrary::isLibrary(info.fileName());
}

// Breadth first below every path. Directory links are followed, but each
// directory is entered once, so a link cycle cannot trap the walk.
static QStringList pluginFiles(const QStringList &pluginPaths)
{
    QStringList files;
    QStringList searchPaths = pluginPaths;
    QSet<QString> visited;
    while (!searchPaths.isEmpty()) {
        const QDir dir(searchPaths.takeFirst());
        // Resolves links, so a directory reached by two routes has one name in the visited set.
        // The result is empty for a directory that does not exist, which is then skipped.
        const QString canonicalPath = dir.canonicalPath();
        if (canonicalPath.isEmpty() || visited.contains(canonicalPath))
            continue;
        visited.insert(canonicalPath);
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs
                                                        | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            // Links to directories are followed, links to files are not. If libfoo.so links to
            // libfoo.so.1 in the same directory, just the real file is listed and the plugin is
            // not read twice.
            if (entry.isDir())
                searchPaths.append(entry.absoluteFilePath());
            else if (entry.isFile() && !entry.isSymLink() && isPluginLibrary(entry))
                files.append(entry.absoluteFilePath());
        }
    }
    return files;
}

// Replaces the whole plugin list: old specs are deleted, static plugins are read first and files
// second, then dependencies are resolved and the list is sorted. Spec pointers obtained earlier
// are invalid afterwards.
void PluginManagerPrivate::readPluginPaths()
{
    deleteSpecs();

    const QStringList files = pluginFiles(pluginPaths);

    // Inserted before the first spec is read, so addReadSpec() finds it by its key instead of
    // creating a second collection for it.
    defaultCollection = new PluginCollection(QString());
    pluginCategories.insert(QString(), defaultCollection);

    QVector<StaticPluginRecord> staticPlugins;
    // A provider replaces both sources of static plugins and does not add to them.
    if (const StaticPluginProvider &provider = staticPluginProvider()) {
        staticPlugins = provider();
    } else {
        const QVector<QStaticPlugin> registered = PluginManager::registeredStaticPlugins()
                + QPluginLoader::staticPlugins();
        for (const QStaticPlugin &plugin : registered)
            staticPlugins.append({plugin.metaData(), plugin.instance});
    }
    for (const StaticPluginRecord &record : qAsConst(staticPlugins)) {
        PluginSpec *spec = PluginSpecPrivate::createSpec();
        // A spec whose read returns false is deleted at once. It reaches no collection and no
        // list, and so is not reported as a plugin with an error either.
        if (PluginSpecPrivate::get(spec)->readFromStaticPlugin(record.metaData, record.instance))
            addReadSpec(spec);
        else
            delete spec;
    }
    for (const QString &file : files) {
        PluginSpec *spec = PluginSpecPrivate::createSpec();
        if (PluginSpecPrivate::get(spec)->read(file))
            addReadSpec(spec);
        else
            delete spec;
    }

    resolveAllDependencies();
    // Stable, so plugins of the same name keep the order they were read in, static ones before
    // files. pluginByName() returns the first of them.
    std::stable_sort(pluginSpecs.begin(), pluginSpecs.end(),
                     [](const PluginSpec *first, const PluginSpec *second) {
                         return first->name() < second->name();
                     });
    emit q->pluginsChanged();
}

void PluginManagerPrivate::addReadSpec(PluginSpec *spec)
{
    PluginCollection *collection = pluginCategories.value(spec->category());
    if (!collection) {
        collection = new PluginCollection(spec->category());
        pluginCategories.insert(spec->category(), collection);
    }
    // Done before resolveAllDependencies() runs, since marking the dependencies of enabled plugins
    // needs the final settings of each spec.
    applyEnablementLists(spec);
    collection->addPlugin(spec);
    pluginSpecs.append(spec);
}

// The installation lists change a plugin's default; the user lists only
// record deviations from that default.
void PluginManagerPrivate::applyEnablementLists(PluginSpec *spec) const
{
    PluginSpecPrivate *specPrivate = PluginSpecPrivate::get(spec);
    // Example: a plugin is on by default, the installation ignores it and the user forces it on.
    // Here default and setting both become false, then the user's list below sets the setting to
    // true. writeSettings() sees off by default but on by setting, and stores it as force-enabled
    // again.
    if (spec->isEnabledByDefault() && defaultDisabledPlugins.contains(spec->name())) {
        specPrivate->setEnabledByDefault(false);
        specPrivate->setEnabledBySettings(false);
    } else if (!spec->isEnabledByDefault() && defaultEnabledPlugins.contains(spec->name())) {
        specPrivate->setEnabledByDefault(true);
        specPrivate->setEnabledBySettings(true);
    }
    // Tested against the default as changed above. A user entry that merely repeats the default,
    // such as ignoring a plugin that is off already, has no effect.
    if (!spec->isEnabledByDefault() && forceEnabledPlugins.contains(spec->name()))
        specPrivate->setEnabledBySettings(true);
    if (spec->isEnabledByDefault() && disabledPlugins.contains(spec->name()))
        specPrivate->setEnabledBySettings(false);
}

PluginSpec *PluginManagerPrivate::pluginByName(const QString &name) const
{
    const auto it = std::find_if(pluginSpecs.cbegin(), pluginSpecs.cend(),
                                 [&name](const PluginSpec *spec) { return spec->name() == name; });
    return it == pluginSpecs.cend() ? nullptr : *it;
}

QSet<PluginSpec *> PluginManagerPrivate::pluginsRequiredBy(PluginSpec *spec) const
{
    // Seeded with the plugin itself, so a cycle leading back to it ends the walk; it is removed
    // again before returning. If A requires B and B requires C, the result for A is B and C.
    // Optional and test dependencies are not followed.
    QSet<PluginSpec *> recursiveDependencies{spec};
    QVector<PluginSpec *> queue{spec};
    while (!queue.isEmpty()) {
        const PluginSpec *checkSpec = queue.takeFirst();
        const QHash<PluginDependency, PluginSpec *> deps = checkSpec->dependencySpecs();
        for (auto it = deps.cbegin(); it != deps.cend(); ++it) {
            if (it.key().type != PluginDependency::Required)
                continue;
            PluginSpec *depSpec = it.value();
            if (!recursiveDependencies.contains(depSpec)) {
                recursiveDependencies.insert(depSpec);
                queue.append(depSpec);
            }
        }
    }
    recursiveDependencies.remove(spec);
    return recursiveDependencies;
}

QSet<PluginSpec *> PluginManagerPrivate::pluginsRequiring(PluginSpec *spec)
{
    // Dependencies come first in the queue, so one pass finds indirect dependents.
    QSet<PluginSpec *> dependents{spec};
    // Building the queue can record errors in the specs. For C required by B and B by A the queue
    // is C, B, A: B is added because of C, then A because of B.
    const QVector<PluginSpec *> queue = loadQueue();
    for (PluginSpec *checkSpec : queue) {
        const QHash<PluginDependency, PluginSpec *> deps = checkSpec->dependencySpecs();
        for (auto it = deps.cbegin(); it != deps.cend(); ++it) {
            if (it.key().type == PluginDependency::Required && dependents.contains(it.value())) {
                dependents.insert(checkSpec);
                break;
            }
        }
    }
    dependents.remove(spec);
    return dependents;
}

QString PluginManagerPrivate::windowsPlatformName(int majorVersion, int minorVersion)
{
    QString result = QStringLiteral("Windows");
    // Versions without a branch keep the bare name, so 5.0 gives "Windows". 6.1 gives "Windows 7",
    // and everything from 6.2 upwards shares the last branch.
    if (majorVersion == 5 && minorVersion == 1)
        result += QLatin1String(" XP");
    else if (majorVersion == 5 && minorVersion == 2)
        result += QLatin1String(" 2003");
    else if (majorVersion == 6 && minorVersion == 0)
        result += QLatin1String(" Vista");
    else if (majorVersion == 6 && minorVersion == 1)
        result += QLatin1String(" 7");
    else if (majorVersion > 6 || (majorVersion == 6 && minorVersion >= 2))
        result += QLatin1String(" 8");
    return result;
}

// Load sequence

QVector<PluginSpec *> PluginManagerPrivate::loadQueue()
{
    QVector<PluginSpec *> queue;
    for (PluginSpec *spec : qAsConst(pluginSpecs)) {
        // Fresh for each starting plugin, as it records only the specs visited from there; the
        // queue itself is shared by all starting points.
        QVector<PluginSpec *> circularityCheckQueue;
        loadQueue(spec, queue, circularityCheckQueue);
    }
    return queue;
}

// Walks the dependencies depth first and appends a spec after the ones it depends on. A false
// result travels up the chain, and each spec on the way gets an error and stays out of the queue
// during this walk.
bool PluginManagerPrivate::loadQueue(PluginSpec *spec, QVector<PluginSpec *> &queue,
                                     QVector<PluginSpec *> &circularityCheckQueue)
{
    // Has to come before the cycle test, because visited specs are not removed from
    // circularityCheckQueue. If A needs B and C and both need D, D is met a second time through C;
    // being in the queue already, it counts as done and not as a cycle.
    if (queue.contains(spec))
        return true;
    const int cycleStart = circularityCheckQueue.indexOf(spec);
    if (cycleStart >= 0) {
        QString errorString = PluginManager::tr("Circular dependency detected:");
        errorString += QLatin1Char('\n');
        // Starts at the first occurrence, so plugins that merely lead into the cycle are not
        // named. For A, B, C with C depending on B again, cycleStart is 1 and the text lists B, C
        // and finally B.
        for (int i = cycleStart; i < circularityCheckQueue.size(); ++i) {
            const PluginSpec *member = circularityCheckQueue.at(i);
            errorString += PluginManager::tr("%1(%2) depends on")
                               .arg(member->name(), member->version());
            errorString += QLatin1Char('\n');
        }
        errorString += PluginManager::tr("%1(%2)").arg(spec->name(), spec->version());
        setError(spec, errorString);
        return false;
    }
    circularityCheckQueue.append(spec);
    // The dependencies of such a spec have not been resolved, so there is nothing to follow. It is
    // queued itself, but the false result makes the plugin that led here fail.
    if (spec->state() == PluginSpec::Invalid || spec->state() == PluginSpec::Read) {
        queue.append(spec);
        return false;
    }

    const QHash<PluginDependency, PluginSpec *> deps = spec->dependencySpecs();
    for (auto it = deps.cbegin(); it != deps.cend(); ++it) {
        // Test dependencies do not influence the load order, so they may form cycles without
        // causing an error.
        if (it.key().type == PluginDependency::Test)
            continue;
        PluginSpec *depSpec = it.value();
        if (!loadQueue(depSpec, queue, circularityCheckQueue)) {
            setError(spec, dependencyFailedMessage(depSpec));
            return false;
        }
    }
    queue.append(spec);
    return true;
}

void PluginManagerPrivate::resolveAllDependencies()
{
    // This pass has to be complete before loadQueue() is called, which follows the dependency
    // links of all specs. Marks left by an earlier run are cleared on the way.
    for (PluginSpec *spec : qAsConst(pluginSpecs)) {
        PluginSpecPrivate *specPrivate = PluginSpecPrivate::get(spec);
        specPrivate->enabledIndirectly = false;
        specPrivate->resolveDependencies(pluginSpecs);
    }
    // Dependents first, so the marking runs down whole chains in one pass.
    const QVector<PluginSpec *> queue = loadQueue();
    for (auto it = queue.crbegin(); it != queue.crend(); ++it)
        PluginSpecPrivate::get(*it)->enableDependenciesIndirectly();
}

void PluginManagerPrivate::loadPlugins()
{
    // One queue serves all three passes. Every library is tried before the first plugin is
    // initialised, and a plugin is initialised after the ones it depends on.
    const QVector<PluginSpec *> queue = loadQueue();
    for (PluginSpec *spec : queue)
        loadPlugin(spec, PluginSpec::Loaded);
    for (PluginSpec *spec : queue)
        loadPlugin(spec, PluginSpec::Initialized);
    // Backwards, so a plugin's extension step runs after that of the plugins depending on it,
    // which may have added objects it wants to collect. The delayed initialisation inherits this
    // order.
    for (auto it = queue.crbegin(); it != queue.crend(); ++it) {
        PluginSpec *spec = *it;
        loadPlugin(spec, PluginSpec::Running);
        if (spec->state() == PluginSpec::Running)
            delayedInitializeQueue.append(spec);
        else
            PluginSpecPrivate::get(spec)->kill(); // failed: gone at once, never stopped
    }
    emit q->pluginsChanged();

    delete delayedInitializeTimer;
    delayedInitializeTimer = new QTimer;
    delayedInitializeTimer->setInterval(delayedInitializeInterval);
    // Restarted by nextDelayedInitialize() when plugins are left, so the interval counts from the
    // end of one round and no timeout comes due during it.
    delayedInitializeTimer->setSingleShot(true);
    connect(delayedInitializeTimer, &QTimer::timeout,
            this, &PluginManagerPrivate::nextDelayedInitialize);
    delayedInitializeTimer->start();
}

void PluginManagerPrivate::loadPlugin(PluginSpec *spec, PluginSpec::State destState)
{
    // States are taken one step at a time, which relies on consecutive enumerators: only an
    // initialised spec can become running. A disabled plugin never reaches Loaded and so drops out
    // of all later steps here, as does one with an error.
    if (spec->hasError() || spec->state() != destState - 1)
        return;
    // Disabled plugins are never loaded.
    if (destState == PluginSpec::Loaded && !spec->isEffectivelyEnabled())
        return;

    PluginSpecPrivate *specPrivate = PluginSpecPrivate::get(spec);
    // These two steps run through the queue backwards, so the dependencies have not reached the
    // new state yet. They return before the dependency check below, which would fail for them.
    switch (destState) {
    case PluginSpec::Running:
        profilingReport(">initializeExtensions", spec);
        specPrivate->initializeExtensions();
        profilingReport("<initializeExtensions", spec);
        return;
    case PluginSpec::Deleted:
        profilingReport(">delete", spec);
        specPrivate->kill();
        profilingReport("<delete", spec);
        return;
    default:
        break;
    }

    const QHash<PluginDependency, PluginSpec *> deps = spec->dependencySpecs();
    for (auto it = deps.cbegin(); it != deps.cend(); ++it) {
        if (it.key().type != PluginDependency::Required)
            continue;
        // The queue is walked forwards for the remaining states, so a dependency has had its turn
        // already; if it is not in the same state now, its own step failed or was skipped. Only
        // required dependencies block.
        if (it.value()->state() != destState) {
            setError(spec, dependencyFailedMessage(it.value()));
            return;
        }
    }

    switch (destState) {
    case PluginSpec::Loaded:
        profilingReport(">loadLibrary", spec);
        specPrivate->loadLibrary();
        profilingReport("<loadLibrary", spec);
        break;
    case PluginSpec::Initialized:
        profilingReport(">initializePlugin", spec);
        specPrivate->initializePlugin();
        profilingReport("<initializePlugin", spec);
        break;
    case PluginSpec::Stopped: {
        profilingReport(">stop", spec);
        // Connected before the call: a plugin may already finish inside
        // aboutToShutdown, and must then not be waited for.
        QMetaObject::Connection connection;
        if (IPlugin *plugin = spec->plugin()) {
            // Entered as pending before stop() is called, so that a finish signal sent from within
            // the call finds the entry and removes it.
            asynchronousPlugins.append(spec);
            connection = connect(plugin, &IPlugin::asynchronousShutdownFinished,
                                 this, &PluginManagerPrivate::asyncShutdownFinished);
        }
        if (specPrivate->stop() == IPlugin::Synchronous) {
            // A synchronous plugin is finished on return. Without the disconnect, a signal it
            // sends later would still reach asyncShutdownFinished().
            asynchronousPlugins.removeAll(spec);
            disconnect(connection);
        }
        profilingReport("<stop", spec);
        break;
    }
    default:
        break;
    }
}

void PluginManagerPrivate::nextDelayedInitialize()
{
    // Runs plugins until one reports that it did real work. With A returning false, B true and C
    // still waiting, the first timeout handles A and B, and C follows after the next interval.
    while (!delayedInitializeQueue.isEmpty()) {
        PluginSpec *spec = delayedInitializeQueue.takeFirst();
        profilingReport(">delayedInitialize", spec);
        const bool delay = PluginSpecPrivate::get(spec)->delayedInitialize();
        profilingReport("<delayedInitialize", spec);
        if (delay)
            break; // give the event loop a break before the next one
    }
    // Also reached when the last plugin asked for a break, as there is nothing left to wait for.
    // The profile is complete at this point and is printed before the signal goes out.
    if (delayedInitializeQueue.isEmpty()) {
        delete delayedInitializeTimer;
        delayedInitializeTimer = nullptr;
        profilingSummary();
        emit q->initializationDone();
    } else {
        delayedInitializeTimer->start();
    }
}

// Shut-down

void PluginManagerPrivate::shutdown()
{
    stopAll();
    // Plugins that finished already during the stop pass are not pending.
    if (!asynchronousPlugins.isEmpty()) {
        if (!shutdownEventLoop)
            shutdownEventLoop = new QEventLoop;
        // Keeps events flowing while asynchronous plugins finish; asyncShutdownFinished() ends the
        // loop when the last one has reported. Deleting plugins before that would pull them away
        // in the middle of their work.
        shutdownEventLoop->exec();
    }
    deleteAll();

    QList<QObject *> leftOver;
    {
        // Copied under the lock and logged after its release. Objects left over are only reported,
        // not deleted.
        QReadLocker lock(&m_lock);
        leftOver = allObjects;
    }
    if (!leftOver.isEmpty()) {
        qCDebug(pluginLog) << "There are" << leftOver.size()
                           << "objects left in the plugin manager pool.";
        qCDebug(pluginLog) << "The following objects left in the plugin manager pool:"
                           << leftOver;
    }
}

void PluginManagerPrivate::stopAll()
{
    // Cancels delayed initialisation that is still due, so it cannot start in the event loop that
    // shutdown() may run.
    if (delayedInitializeTimer && delayedInitializeTimer->isActive()) {
        delayedInitializeTimer->stop();
        delete delayedInitializeTimer;
        delayedInitializeTimer = nullptr;
    }
    const QVector<PluginSpec *> queue = loadQueue();
    for (PluginSpec *spec : queue)
        loadPlugin(spec, PluginSpec::Stopped);
}

void PluginManagerPrivate::deleteAll()
{
    const QVector<PluginSpec *> queue = loadQueue();
    // Backwards, so a plugin is deleted before the plugins it depends on. loadPlugin() lets
    // through only specs that were stopped.
    for (auto it = queue.crbegin(); it != queue.crend(); ++it)
        loadPlugin(*it, PluginSpec::Deleted);
}

void PluginManagerPrivate::asyncShutdownFinished()
{
    // sender() is set only during a signal delivery, so this slot must not be called directly.
    auto plugin = qobject_cast<IPlugin *>(sender());
    ORB_ASSERT(plugin, return);
    asynchronousPlugins.removeAll(plugin->pluginSpec());
    // There is no loop yet if the last plugin finishes during the stop pass; shutdown() then finds
    // the list empty and does not wait.
    if (asynchronousPlugins.isEmpty() && shutdownEventLoop)
        shutdownEventLoop->exit();
}

// Profiling

void PluginManagerPrivate::initProfiling()
{
    // A repeated call does not restart the clock, it just asks for more detail.
    if (m_profileTimer) {
        ++m_profilingVerbosity;
        return;
    }
    m_profileTimer.reset(new QElapsedTimer);
    m_profileTimer->start();
    m_profileElapsedMS = 0;
    qCDebug(pluginLog, "Profiling started");
}

void PluginManagerPrivate::profilingReport(const char *marker, const PluginSpec *spec)
{
    if (!m_profileTimer)
        return;
    const int absoluteElapsedMS = int(m_profileTimer->elapsed());
    // Time since the previous report, whichever plugin that was for. Reports at 100 ms and 130 ms
    // add 30 ms to the plugin of the second one, so the short gap before a step counts towards the
    // plugin about to run.
    const int elapsedMS = absoluteElapsedMS - m_profileElapsedMS;
    m_profileElapsedMS = absoluteElapsedMS;
    m_profileTotal[spec] += elapsedMS;
    qCDebug(pluginLog, "%-22s %-22s %8dms (%8dms)", marker, qPrintable(spec->name()),
            absoluteElapsedMS, elapsedMS);
}

void PluginManagerPrivate::profilingSummary() const
{
    if (!m_profileTimer)
        return;
    QVector<QPair<int, const PluginSpec *>> sorted;
    int total = 0;
    for (auto it = m_profileTotal.cbegin(); it != m_profileTotal.cend(); ++it) {
        sorted.append(qMakePair(it.value(), it.key()));
        total += it.value();
    }
    // Ascending, so the slowest plugins end up right above the total. Equal times are ordered by
    // name to keep the output the same from run to run.
    std::sort(sorted.begin(), sorted.end(), [](const auto &first, const auto &second) {
        if (first.first != second.first)
            return first.first < second.first;
        return first.second->name() < second.second->name();
    });
    for (const auto &entry : qAsConst(sorted)) {
        // The total is 0 if nothing took a full millisecond, and must not be divided by then.
        // Otherwise 30 ms out of 120 ms gives 25.00%.
        const double share = total == 0 ? 0.0 : 100.0 * entry.first / total;
        qCDebug(pluginLog, "%-22s %8dms   ( %5.2f%% )", qPrintable(entry.second->name()),
                entry.first, share);
    }
    qCDebug(pluginLog, "Total: %8dms", total);
}

} // namespace Internal
} // namespace ExtensionSystem
