/*
 * Reads the JSON metadata of a plugin into a spec and then moves that spec through its life, from
 * read to deleted. PluginSpec is a thin front that hands its calls to PluginSpecPrivate, where the
 * work is done. After reading, resolveDependencies links the spec to the specs it needs;
 * loadLibrary, initializePlugin and initializeExtensions then advance the state by one step each,
 * and stop and kill end the plugin. A failure is kept in hasError and errorString, and the
 * start-up steps refuse to act while it is set. Indirect enabling relies on the links, so it has
 * to follow resolving.
 */
#include "pluginspec.h"
#include "pluginspec_p.h"

#include "iplugin.h"
#include "iplugin_p.h"
#include "pluginmanager.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>

namespace ExtensionSystem {

namespace {

// These keys are the metadata format itself, so changing a text here makes existing metadata
// unreadable under that key. "Name", "Version" and "Description" occur at more than one level;
// separate constants let one level change without the others.
const char PLUGIN_METADATA[] = "MetaData";
const char PLUGIN_NAME[] = "Name";
const char PLUGIN_VERSION[] = "Version";
const char PLUGIN_COMPATVERSION[] = "CompatVersion";
const char PLUGIN_REQUIRED[] = "Required";
const char PLUGIN_EXPERIMENTAL[] = "Experimental";
const char PLUGIN_DISABLED_BY_DEFAULT[] = "DisabledByDefault";
const char VENDOR[] = "Vendor";
const char COPYRIGHT[] = "Copyright";
const char LICENSE[] = "License";
const char DESCRIPTION[] = "Description";
const char URL[] = "Url";
const char CATEGORY[] = "Category";
const char PLATFORM[] = "Platform";
const char DEPENDENCIES[] = "Dependencies";
const char DEPENDENCY_NAME[] = "Name";
const char DEPENDENCY_VERSION[] = "Version";
const char DEPENDENCY_TYPE[] = "Type";
const char DEPENDENCY_TYPE_SOFT[] = "optional";
const char DEPENDENCY_TYPE_HARD[] = "required";
const char DEPENDENCY_TYPE_TEST[] = "test";
const char ARGUMENTS[] = "Arguments";
const char ARGUMENT_NAME[] = "Name";
const char ARGUMENT_PARAMETER[] = "Parameter";
const char ARGUMENT_DESCRIPTION[] = "Description";

QString msgValueMissing(const char *key)
{
    return QCoreApplication::translate("PluginSpec", "\"%1\" is missing")
            .arg(QLatin1String(key));
}

QString msgValueIsNotAString(const char *key)
{
    return QCoreApplication::translate("PluginSpec", "Value for key \"%1\" is not a string")
            .arg(QLatin1String(key));
}

QString msgValueIsNotABool(const char *key)
{
    return QCoreApplication::translate("PluginSpec", "Value for key \"%1\" is not a bool")
            .arg(QLatin1String(key));
}

QString msgValueIsNotAObjectArray(const char *key)
{
    return QCoreApplication::translate("PluginSpec",
                                       "Value for key \"%1\" is not an array of objects")
            .arg(QLatin1String(key));
}

QString msgValueIsNotAMultilineString(const char *key)
{
    return QCoreApplication::translate(
               "PluginSpec", "Value for key \"%1\" is not a string and not an array of strings")
            .arg(QLatin1String(key));
}

QString msgInvalidFormat(const char *key, const QString &content)
{
    // Both texts go into a single arg() call, which replaces the placeholders in one pass. With
    // chained calls, a "%1" or "%2" inside the offending content could itself be taken for a
    // placeholder.
    return QCoreApplication::translate("PluginSpec", "Value \"%2\" for key \"%1\" has invalid format")
            .arg(QLatin1String(key), content);
}

// QJsonObject::value gives an undefined value for an absent key, which the readers use to tell
// "not there" from "wrong type".
QJsonValue valueOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key));
}

// An absent key reads as defaultValue; *error is set for a wrong type.
bool readBool(const QJsonObject &object, const char *key, bool defaultValue, bool *out,
              QString *error)
{
    const QJsonValue value = valueOf(object, key);
    // An explicit JSON null is not undefined, so it goes on to the type check and is reported as a
    // wrong type instead of yielding the default.
    if (value.isUndefined()) {
        *out = defaultValue;
        return true;
    }
    if (!value.isBool()) {
        *error = msgValueIsNotABool(key);
        return false;
    }
    *out = value.toBool();
    return true;
}

// An absent key reads as the empty text; *error is set for a wrong type.
bool readString(const QJsonObject &object, const char *key, QString *out, QString *error)
{
    const QJsonValue value = valueOf(object, key);
    if (value.isUndefined()) {
        out->clear();
        return true;
    }
    if (!value.isString()) {
        *error = msgValueIsNotAString(key);
        return false;
    }
    *out = value.toString();
    return true;
}

// Like readString, for a multi-line string; the wrong-value message differs per key.
bool readMultiLine(const QJsonObject &object, const char *key, QString *out,
                   const QString &wrongValueMessage, QString *error)
{
    const QJsonValue value = valueOf(object, key);
    // Tested here because readMultiLineString returns false for an undefined value, which would
    // turn an absent optional key into an error.
    if (value.isUndefined()) {
        out->clear();
        return true;
    }
    if (!Internal::PluginSpecPrivate::readMultiLineString(value, out)) {
        *error = wrongValueMessage;
        return false;
    }
    return true;
}

} // namespace

bool PluginDependency::operator==(const PluginDependency &other) const
{
    return name == other.name && version == other.version && type == other.type;
}

// Required gives no suffix, so the plain form of a dependency is the mandatory one. The switch has
// no default label, which lets compilers warn when a new type is not handled.
static QString typeString(PluginDependency::Type type)
{
    switch (type) {
    case PluginDependency::Optional:
        return QString::fromLatin1(", optional");
    case PluginDependency::Test:
        return QString::fromLatin1(", test");
    case PluginDependency::Required:
        break;
    }
    return QString();
}

QString PluginDependency::toString() const
{
    // For example, name "Core" with version "1.2" gives "Core (1.2)" when required and "Core (1.2,
    // optional)" when optional.
    return name + QLatin1String(" (") + version + typeString(type) + QLatin1Char(')');
}

// Hashing the name alone agrees with operator==, since equal dependencies have equal names. Two
// dependencies on one plugin that differ in version or type share a hash value but stay separate
// keys in dependencySpecs.
uint qHash(const PluginDependency &value)
{
    return qHash(value.name);
}

// PluginSpec

PluginSpec::PluginSpec()
    : d(new Internal::PluginSpecPrivate(this))
{
}

PluginSpec::~PluginSpec()
{
    delete d;
    d = nullptr;
}

// The metadata getters also work on a spec with an error: they return what was read before reading
// stopped.
QString PluginSpec::name() const { return d->name; }
QString PluginSpec::version() const { return d->version; }
QString PluginSpec::compatVersion() const { return d->compatVersion; }
QString PluginSpec::vendor() const { return d->vendor; }
QString PluginSpec::copyright() const { return d->copyright; }
QString PluginSpec::license() const { return d->license; }
QString PluginSpec::description() const { return d->description; }
QString PluginSpec::url() const { return d->url; }
QString PluginSpec::category() const { return d->category; }
QRegExp PluginSpec::platformSpecification() const { return d->platformSpecification; }

bool PluginSpec::isAvailableForHostPlatform() const
{
    // No pattern means every platform. exactMatch has to cover the whole host name, so a pattern
    // "Lin" would not accept a host called "Linux", while "Lin.*" would.
    return d->platformSpecification.isEmpty()
           || d->platformSpecification.exactMatch(PluginManager::hostPlatformName());
}

bool PluginSpec::isRequired() const { return d->required; }
bool PluginSpec::isExperimental() const { return d->experimental; }
bool PluginSpec::isEnabledByDefault() const { return d->enabledByDefault; }
bool PluginSpec::isEnabledBySettings() const { return d->enabledBySettings; }

// The order of the tests is the precedence of the switches. The platform overrules everything,
// even force enabling. Being forced on or needed by another plugin comes next, and only then force
// disabling and the settings. A force-disabled plugin with enabledIndirectly set therefore returns
// true at the second test and never reaches the third.
bool PluginSpec::isEffectivelyEnabled() const
{
    if (!isAvailableForHostPlatform())
        return false;
    if (isForceEnabled() || isEnabledIndirectly())
        return true;
    if (isForceDisabled())
        return false;
    return isEnabledBySettings();
}

bool PluginSpec::isEnabledIndirectly() const { return d->enabledIndirectly; }
bool PluginSpec::isForceEnabled() const { return d->forceEnabled; }
bool PluginSpec::isForceDisabled() const { return d->forceDisabled; }
QVector<PluginDependency> PluginSpec::dependencies() const { return d->dependencies; }

// Filled when resolveDependencies succeeds. An optional or test dependency that found no provider
// has no entry, so look up a key before using its spec.
QHash<PluginDependency, PluginSpec *> PluginSpec::dependencySpecs() const
{
    return d->dependencySpecs;
}

QVector<PluginArgumentDescription> PluginSpec::argumentDescriptions() const
{
    return d->argumentDescriptions;
}

QStringList PluginSpec::arguments() const { return d->arguments; }
// The collected arguments are handed to the plugin in initializePlugin, so anything added after
// that step no longer reaches its initialize() call.
void PluginSpec::addArgument(const QString &argument) { d->arguments.append(argument); }
QString PluginSpec::filePath() const { return d->filePath; }
QString PluginSpec::location() const { return d->location; }
// Null until loadLibrary has succeeded, and null again after kill().
IPlugin *PluginSpec::plugin() const { return d->plugin; }
PluginSpec::State PluginSpec::state() const { return d->state; }
bool PluginSpec::hasError() const { return d->hasError; }
QString PluginSpec::errorString() const { return d->errorString; }
void PluginSpec::setEnabledBySettings(bool value) { d->setEnabledBySettings(value); }

namespace Internal {

PluginSpecPrivate::PluginSpecPrivate(PluginSpec *spec)
    : q(spec)
{
}

PluginSpec *PluginSpecPrivate::createSpec()
{
    return new PluginSpec;
}

void PluginSpecPrivate::destroySpec(PluginSpec *spec)
{
    delete spec;
}

// Gives code that holds only the public spec access to the private steps; a null spec yields null.
PluginSpecPrivate *PluginSpecPrivate::get(PluginSpec *spec)
{
    return spec ? spec->d : nullptr;
}

void PluginSpecPrivate::clearForReading()
{
    name.clear();
    version.clear();
    compatVersion.clear();
    vendor.clear();
    copyright.clear();
    license.clear();
    description.clear();
    url.clear();
    category.clear();
    location.clear();
    // Only forgets the pointer; the object is not deleted here.
    staticInstance = nullptr;
    // A read that is turned down leaves the spec in this state, and resolveDependencies then
    // refuses it. Clearing the error as well lets a spec that failed earlier go through the steps
    // again after a new read.
    state = PluginSpec::Invalid;
    hasError = false;
    errorString.clear();
    dependencies.clear();
}

// Replaces any earlier message and returns false in all cases, so a caller can record the error
// and fail in one return statement. resolveDependencies appends to errorString itself instead,
// because it can have several messages to report.
bool PluginSpecPrivate::reportError(const QString &message)
{
    errorString = message;
    hasError = true;
    return false;
}

// Plugins are linked statically; a plugin file is never handed to a loader.
bool PluginSpecPrivate::read(const QString &fileName)
{
    qCDebug(pluginLog).noquote() << "\nReading meta data of" << fileName;
    // The paths are set after clearing, because clearForReading empties location. The spec stays
    // Invalid without hasError being set, so the false result is what tells the caller.
    clearForReading();
    const QFileInfo fileInfo(fileName);
    location = fileInfo.absolutePath();
    filePath = fileInfo.absoluteFilePath();
    qCDebug(pluginLog).noquote() << "Cannot open file" << filePath;
    qCDebug(pluginLog).noquote() << "Loading plugins from" << filePath
                                 << "not supported by this version";
    return false;
}

bool PluginSpecPrivate::readFromStaticPlugin(const QStaticPlugin &plugin)
{
    // Splits the Qt record into its metadata and its instance function, so that plugins from Qt
    // and records built by hand take the same path.
    return readFromStaticPlugin(plugin.metaData(), plugin.instance);
}

bool PluginSpecPrivate::readFromStaticPlugin(const QJsonObject &metaData,
                                             const std::function<QObject *()> &instance)
{
    clearForReading();
    if (!readMetaData(metaData))
        return false;
    // Also after a format error: the plugin spec keeps its object and shows the error.
    staticInstance = instance ? instance() : nullptr;
    // Set even when the metadata had a format error. The later steps test hasError before the
    // state, so such a spec is listed but goes no further.
    state = PluginSpec::Read;
    return true;
}

// False means the metadata belongs to some other kind of plugin and the spec is of no use. True
// means the plugin is one of ours, even if its metadata is malformed; that case shows only in
// hasError. Callers must not take true for an error-free read.
bool PluginSpecPrivate::readMetaData(const QJsonObject &metaData)
{
    if (pluginLog().isDebugEnabled()) {
        qCDebug(pluginLog).noquote()
                << "MetaData:" << QString::fromUtf8(QJsonDocument(metaData).toJson());
    }

    const QJsonValue iid = metaData.value(QLatin1String("IID"));
    if (!iid.isString()) {
        qCDebug(pluginLog) << "Not a plugin (no string IID found)";
        return false;
    }
    // The comparison uses the manager's current IID, so setPluginIID has to be called before
    // plugins are read; otherwise plugins with the intended IID are ignored here.
    if (iid.toString() != PluginManager::pluginIID()) {
        qCDebug(pluginLog) << "Plugin ignored (IID does not match)";
        return false;
    }

    const QJsonValue pluginInfo = metaData.value(QLatin1String(PLUGIN_METADATA));
    if (!pluginInfo.isObject()) {
        reportError(tr("Plugin meta data not found"));
        return true;
    }
    const QJsonObject info = pluginInfo.toObject();
    // Each part stops at its first error, which ends reading.
    if (readMetaDataValues(info)
            && readObjectArray(info, DEPENDENCIES,
                               [this](const QJsonObject &o) { return readDependency(o); })) {
        readObjectArray(info, ARGUMENTS,
                        [this](const QJsonObject &o) { return readArgumentDescription(o); });
    }
    return true;
}

// "Name" through "Platform", in this order.
bool PluginSpecPrivate::readMetaDataValues(const QJsonObject &info)
{
    return readNameAndVersions(info) && readFlags(info) && readTexts(info) && readPlatform(info);
}

// Fields are stored one by one as they pass, so a bad version still leaves the name in place for
// display beside the error.
bool PluginSpecPrivate::readNameAndVersions(const QJsonObject &info)
{
    QJsonValue value = valueOf(info, PLUGIN_NAME);
    if (value.isUndefined())
        return reportError(msgValueMissing(PLUGIN_NAME));
    if (!value.isString())
        return reportError(msgValueIsNotAString(PLUGIN_NAME));
    name = value.toString();

    value = valueOf(info, PLUGIN_VERSION);
    if (value.isUndefined())
        return reportError(msgValueMissing(PLUGIN_VERSION));
    if (!value.isString())
        return reportError(msgValueIsNotAString(PLUGIN_VERSION));
    if (!isValidVersion(value.toString()))
        return reportError(msgInvalidFormat(PLUGIN_VERSION, value.toString()));
    version = value.toString();

    value = valueOf(info, PLUGIN_COMPATVERSION);
    if (value.isUndefined()) {
        // Without a compatibility version the plugin provides just its own version: with version
        // 1.4.0, a request for 1.4.0 or 1.4 is met, but one for 1.3 is not.
        compatVersion = version;
        return true;
    }
    if (!value.isString())
        return reportError(msgValueIsNotAString(PLUGIN_COMPATVERSION));
    if (!isValidVersion(value.toString()))
        return reportError(msgInvalidFormat(PLUGIN_COMPATVERSION, value.toString()));
    compatVersion = value.toString();
    return true;
}

bool PluginSpecPrivate::readFlags(const QJsonObject &info)
{
    QString error;
    if (!readBool(info, PLUGIN_REQUIRED, false, &required, &error))
        return reportError(error);
    qCDebug(pluginLog) << "required =" << required;

    if (!readBool(info, PLUGIN_EXPERIMENTAL, false, &experimental, &error))
        return reportError(error);
    qCDebug(pluginLog) << "experimental =" << experimental;

    bool disabledByDefault = false;
    if (!readBool(info, PLUGIN_DISABLED_BY_DEFAULT, false, &disabledByDefault, &error))
        return reportError(error);
    // Experimental plugins are off by default even without "DisabledByDefault": with experimental
    // true and the other key absent, this is !false && !true, hence false.
    enabledByDefault = !disabledByDefault && !experimental;
    qCDebug(pluginLog) << "enabledByDefault =" << enabledByDefault;
    // The default is the starting point for the settings value. setEnabledBySettings must
    // therefore come after reading, or its value is overwritten here.
    enabledBySettings = enabledByDefault;
    return true;
}

bool PluginSpecPrivate::readTexts(const QJsonObject &info)
{
    QString error;
    // The && chain stops at the first bad value, so error holds the message for that key and the
    // texts after it are not read.
    const bool ok = readString(info, VENDOR, &vendor, &error)
                    && readString(info, COPYRIGHT, &copyright, &error)
                    && readMultiLine(info, DESCRIPTION, &description,
                                     msgValueIsNotAString(DESCRIPTION), &error)
                    && readString(info, URL, &url, &error)
                    && readString(info, CATEGORY, &category, &error)
                    && readMultiLine(info, LICENSE, &license,
                                     msgValueIsNotAMultilineString(LICENSE), &error);
    if (!ok)
        return reportError(error);
    return true;
}

bool PluginSpecPrivate::readPlatform(const QJsonObject &info)
{
    const QJsonValue value = valueOf(info, PLATFORM);
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return reportError(msgValueIsNotAString(PLATFORM));
    // Trimming first makes a value of blanks count as no restriction; otherwise it would become a
    // pattern that hardly any host name matches.
    const QString platformSpec = value.toString().trimmed();
    if (platformSpec.isEmpty())
        return true;
    platformSpecification.setPattern(platformSpec);
    if (!platformSpecification.isValid()) {
        return reportError(tr("Invalid platform pattern \"%1\": %2")
                                   .arg(platformSpec, platformSpecification.errorString()));
    }
    return true;
}

// An optional array of objects; readElement records the first error itself.
bool PluginSpecPrivate::readObjectArray(
        const QJsonObject &info, const char *key,
        const std::function<bool(const QJsonObject &)> &readElement)
{
    const QJsonValue value = valueOf(info, key);
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return reportError(msgValueIsNotAObjectArray(key));
    const QJsonArray array = value.toArray();
    // Elements are handled in order and the first bad one ends the loop. Those before it have
    // already been added by readElement and stay in the spec.
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return reportError(msgValueIsNotAObjectArray(key));
        if (!readElement(element.toObject()))
            return false;
    }
    return true;
}

// One element of "Dependencies": "Name", "Version" and "Type", in this order.
bool PluginSpecPrivate::readDependency(const QJsonObject &object)
{
    PluginDependency dependency;

    QJsonValue field = valueOf(object, DEPENDENCY_NAME);
    if (field.isUndefined())
        return reportError(tr("Dependency: %1").arg(msgValueMissing(DEPENDENCY_NAME)));
    if (!field.isString())
        return reportError(tr("Dependency: %1").arg(msgValueIsNotAString(DEPENDENCY_NAME)));
    dependency.name = field.toString();

    field = valueOf(object, DEPENDENCY_VERSION);
    if (!field.isUndefined() && !field.isString())
        return reportError(tr("Dependency: %1").arg(msgValueIsNotAString(DEPENDENCY_VERSION)));
    dependency.version = field.toString();
    // The pattern demands at least one number. An absent version has become an empty string by
    // now, so it is turned down here as an invalid format.
    if (!isValidVersion(dependency.version)) {
        return reportError(tr("Dependency: %1")
                                   .arg(msgInvalidFormat(DEPENDENCY_VERSION, dependency.version)));
    }

    field = valueOf(object, DEPENDENCY_TYPE);
    // Without a "Type" the dependency keeps the type a new PluginDependency starts with.
    if (!field.isUndefined()) {
        if (!field.isString())
            return reportError(tr("Dependency: %1").arg(msgValueIsNotAString(DEPENDENCY_TYPE)));
        const QString typeValue = field.toString();
        // The type is compared in lower case, so "Optional" and "optional" mean the same;
        // typeValue keeps the original spelling for the message.
        const QString lowered = typeValue.toLower();
        if (lowered == QLatin1String(DEPENDENCY_TYPE_HARD)) {
            dependency.type = PluginDependency::Required;
        } else if (lowered == QLatin1String(DEPENDENCY_TYPE_SOFT)) {
            dependency.type = PluginDependency::Optional;
        } else if (lowered == QLatin1String(DEPENDENCY_TYPE_TEST)) {
            dependency.type = PluginDependency::Test;
        } else {
            return reportError(tr("Dependency: \"%1\" must be \"%2\" or \"%3\" (is \"%4\")")
                                       .arg(QLatin1String(DEPENDENCY_TYPE),
                                            QLatin1String(DEPENDENCY_TYPE_HARD),
                                            QLatin1String(DEPENDENCY_TYPE_SOFT), typeValue));
        }
    }
    // Reached only when all three fields passed, so dependencies never holds a half-read entry.
    dependencies.append(dependency);
    return true;
}

// One element of "Arguments": "Name", "Description" and "Parameter", in this order.
bool PluginSpecPrivate::readArgumentDescription(const QJsonObject &object)
{
    PluginArgumentDescription argument;

    const QJsonValue field = valueOf(object, ARGUMENT_NAME);
    if (field.isUndefined())
        return reportError(tr("Argument: %1").arg(msgValueMissing(ARGUMENT_NAME)));
    if (!field.isString())
        return reportError(tr("Argument: %1").arg(msgValueIsNotAString(ARGUMENT_NAME)));
    argument.name = field.toString();
    // An empty name is refused separately, because it passes the string check above.
    if (argument.name.isEmpty())
        return reportError(tr("Argument: \"%1\" is empty").arg(QLatin1String(ARGUMENT_NAME)));

    QString error;
    if (!readString(object, ARGUMENT_DESCRIPTION, &argument.description, &error)
            || !readString(object, ARGUMENT_PARAMETER, &argument.parameter, &error)) {
        return reportError(tr("Argument: %1").arg(error));
    }
    argumentDescriptions.append(argument);
    qCDebug(pluginLog) << "Argument:" << argument.name << "Parameter:" << argument.parameter
                       << "Description:" << argument.description;
    return true;
}

// Accepts a string or an array of strings, which is joined with line breaks: ["a", "b"] becomes
// "a\nb", and an empty array becomes an empty text. The output is written only on success, so a
// non-string element in the middle leaves the old value untouched.
bool PluginSpecPrivate::readMultiLineString(const QJsonValue &value, QString *out)
{
    if (!out) {
        qCWarning(pluginLog, "%s: missing output parameter", Q_FUNC_INFO);
        return false;
    }
    if (value.isString()) {
        *out = value.toString();
        return true;
    }
    if (!value.isArray())
        return false;
    QStringList lines;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isString())
            return false;
        lines.append(element.toString());
    }
    *out = lines.join(QLatin1Char('\n'));
    return true;
}

// Matches one to three numbers separated by dots and an optional number after an underscore, as in
// "4", "4.11", "4.11.2" and "4.11.2_1". The four groups are what versionCompare reads by index, so
// a new capturing group would shift its meaning.
const QRegExp &PluginSpecPrivate::versionRegExp()
{
    static const QRegExp reg(QLatin1String(
            "([0-9]+)(?:[.]([0-9]+))?(?:[.]([0-9]+))?(?:_([0-9]+))?"));
    return reg;
}

bool PluginSpecPrivate::isValidVersion(const QString &version)
{
    // QRegExp keeps match state; the shared pattern is only ever copied.
    QRegExp reg = versionRegExp();
    return reg.exactMatch(version);
}

int PluginSpecPrivate::versionCompare(const QString &version1, const QString &version2)
{
    QRegExp reg1 = versionRegExp();
    QRegExp reg2 = versionRegExp();
    // An invalid version compares as equal, which provides() would take as satisfied. That is why
    // versions are checked with isValidVersion while the metadata is read.
    if (!reg1.exactMatch(version1) || !reg2.exactMatch(version2))
        return 0;
    // Components are compared as numbers from left to right, and the first difference decides.
    // "4.10" is above "4.9" because 10 > 9, "1.2" equals "1.2.0", and "2.1_3" is below "2.1.1"
    // because its absent third number is 0 and the underscore part comes last.
    for (int i = 1; i <= 4; ++i) {
        // An absent or overlong component reads as 0.
        const int number1 = reg1.cap(i).toInt();
        const int number2 = reg2.cap(i).toInt();
        if (number1 < number2)
            return -1;
        if (number1 > number2)
            return 1;
    }
    return 0;
}

// Leaves enabledBySettings as it is. isEffectivelyEnabled looks at the settings value and not at
// the default, so this call alone does not switch a plugin on or off.
void PluginSpecPrivate::setEnabledByDefault(bool value)
{
    enabledByDefault = value;
}

void PluginSpecPrivate::setEnabledBySettings(bool value)
{
    enabledBySettings = value;
}

// Together with setForceDisabled this keeps the two force flags from both being true: the last one
// set wins. Passing false clears only the flag named and does not turn the other on.
void PluginSpecPrivate::setForceEnabled(bool value)
{
    forceEnabled = value;
    if (value)
        forceDisabled = false;
}

void PluginSpecPrivate::setForceDisabled(bool value)
{
    forceDisabled = value;
    if (value)
        forceEnabled = false;
}

// A plugin satisfies every requested version from its compatibility version
// up to its version, both included.
bool PluginSpecPrivate::provides(const PluginDependency &dependency) const
{
    // Names match regardless of case. With version 2.3.1 and compatibility version 2.0, a request
    // for 2.1 is met; 2.4 fails the first comparison and 1.9 the second.
    return QString::compare(dependency.name, name, Qt::CaseInsensitive) == 0
           && versionCompare(version, dependency.version) >= 0
           && versionCompare(compatVersion, dependency.version) <= 0;
}

// Finds a provider for each dependency and stores the links only if no required one is left open.
// It collects all unresolved required dependencies into one message instead of stopping at the
// first. On failure the state stays Read, and hasError makes further calls return false until the
// spec is read again.
bool PluginSpecPrivate::resolveDependencies(const QVector<PluginSpec *> &specs)
{
    if (hasError)
        return false;
    if (state == PluginSpec::Resolved)
        state = PluginSpec::Read; // resolving may be repeated
    if (state != PluginSpec::Read) {
        return reportError(QCoreApplication::translate(
                "PluginSpec", "Resolving dependencies failed because state != Read"));
    }

    QHash<PluginDependency, PluginSpec *> resolved;
    for (const PluginDependency &dependency : qAsConst(dependencies)) {
        // The first match in list order wins, so the order of specs decides between several
        // providers. Null entries are skipped, and a provider counts whether or not it is enabled.
        const auto found = std::find_if(specs.cbegin(), specs.cend(), [&](PluginSpec *spec) {
            return spec && spec->d->provides(dependency);
        });
        if (found != specs.cend()) {
            resolved.insert(dependency, *found);
            continue;
        }
        // A missing optional or test dependency is no error; it just gets no entry in the result.
        if (dependency.type != PluginDependency::Required)
            continue;
        hasError = true;
        if (!errorString.isEmpty())
            errorString.append(QLatin1Char('\n'));
        errorString.append(QCoreApplication::translate("PluginSpec",
                                                       "Could not resolve dependency '%1(%2)'")
                                   .arg(dependency.name, dependency.version));
    }
    if (hasError)
        return false;

    // Assigned as a whole at the end, so a failed attempt does not leave a partly filled table
    // behind.
    dependencySpecs = resolved;
    state = PluginSpec::Resolved;
    return true;
}

// Reaches only direct dependencies, so callers must visit a plugin before the plugins it requires.
// If A requires B, B requires C and only A is enabled, visiting A turns on B and visiting B then
// turns on C; in the reverse order C stays off.
void PluginSpecPrivate::enableDependenciesIndirectly()
{
    if (!q->isEffectivelyEnabled())
        return;
    for (auto it = dependencySpecs.cbegin(), end = dependencySpecs.cend(); it != end; ++it) {
        if (it.key().type != PluginDependency::Required)
            continue;
        PluginSpec *dependencySpec = it.value();
        // This step sets the flag but never clears it. A dependency that does not fit the host
        // platform stays off regardless, since isEffectivelyEnabled tests the platform first.
        if (!dependencySpec->isEffectivelyEnabled())
            dependencySpec->d->enabledIndirectly = true;
    }
}

// The common start of the state-moving steps: an unset optional means the
// step has to act; otherwise it is the step's answer.
std::optional<bool> PluginSpecPrivate::checkStep(PluginSpec::State from,
                                                 const QString &wrongStateMessage)
{
    if (hasError)
        return false;
    if (state == from)
        return std::nullopt;
    // Relies on the enumerators standing in the order of the steps without gaps: the state after
    // from must be the one the calling step sets. A new state between two of them would break the
    // check for a repeated call.
    if (state == PluginSpec::State(from + 1))
        return true; // done before
    return reportError(wrongStateMessage);
}

bool PluginSpecPrivate::loadLibrary()
{
    // The condition asks whether there is an answer, not whether the answer is true. A stored
    // false, as after an earlier error, also enters the branch and is returned.
    if (const std::optional<bool> done = checkStep(
                PluginSpec::Resolved,
                QCoreApplication::translate("PluginSpec",
                                            "Loading the library failed because state != Resolved"))) {
        return *done;
    }
    // Plugin files are never loaded, so a spec without the object of its
    // static plugin has nothing that could become the plugin.
    auto pluginObject = qobject_cast<IPlugin *>(staticInstance);
    // qobject_cast gives null for a null object too, so a spec that got no object ends here as
    // well as one whose object has another type.
    if (!pluginObject) {
        return reportError(QCoreApplication::translate(
                "PluginSpec", "Plugin is not valid (does not derive from IPlugin)"));
    }
    plugin = pluginObject;
    // The link back to the spec is in place before initialize() runs, so the plugin can already
    // reach it there.
    plugin->d->pluginSpec = q;
    state = PluginSpec::Loaded;
    return true;
}

bool PluginSpecPrivate::initializePlugin()
{
    if (const std::optional<bool> done = checkStep(
                PluginSpec::Loaded,
                QCoreApplication::translate("PluginSpec",
                                            "Initializing the plugin failed because state != Loaded"))) {
        return *done;
    }
    if (!plugin) {
        return reportError(QCoreApplication::translate(
                "PluginSpec", "Internal error: have no plugin instance to initialize"));
    }
    QString err;
    // On failure the state remains Loaded and hasError keeps the later start-up steps from
    // running. The plugin object stays, so stop() and kill() still apply to it.
    if (!plugin->initialize(arguments, &err)) {
        return reportError(QCoreApplication::translate("PluginSpec",
                                                       "Plugin initialization failed: %1")
                                   .arg(err));
    }
    state = PluginSpec::Initialized;
    return true;
}

bool PluginSpecPrivate::initializeExtensions()
{
    if (const std::optional<bool> done = checkStep(
                PluginSpec::Initialized,
                QCoreApplication::translate(
                        "PluginSpec",
                        "Cannot perform extensionsInitialized because state != Initialized"))) {
        return *done;
    }
    if (!plugin) {
        return reportError(QCoreApplication::translate(
                "PluginSpec",
                "Internal error: have no plugin instance to perform extensionsInitialized"));
    }
    // The state changes only after the call, so the plugin still sees itself as Initialized while
    // it runs.
    plugin->extensionsInitialized();
    state = PluginSpec::Running;
    return true;
}

bool PluginSpecPrivate::delayedInitialize()
{
    if (hasError || state != PluginSpec::Running)
        return false;
    if (!plugin) {
        return reportError(QCoreApplication::translate(
                "PluginSpec", "Internal error: have no plugin instance to perform delayedInitialize"));
    }
    // The result is the plugin's own answer and the state does not change. False can therefore
    // mean either that the plugin returned it or that the spec was not running.
    return plugin->delayedInitialize();
}

IPlugin::ShutdownMode PluginSpecPrivate::stop()
{
    // Without a plugin there is nothing to wait for, so the answer is Synchronous and the state is
    // left alone. There is no test of hasError, so a plugin whose initialization failed is told to
    // shut down as well.
    if (!plugin)
        return IPlugin::Synchronous;
    // Set before the call, so the spec already reads as Stopped while aboutToShutdown() runs.
    state = PluginSpec::Stopped;
    return plugin->aboutToShutdown();
}

// Deletes the object that loadLibrary took over from staticInstance. Both pointers are reset
// because they refer to that one object: a second call then returns at the test above the delete,
// and no dangling pointer is left for a later cast.
void PluginSpecPrivate::kill()
{
    if (!plugin)
        return;
    delete plugin;
    plugin = nullptr;
    staticInstance = nullptr; // it was the plugin
    state = PluginSpec::Deleted;
}

} // namespace Internal
} // namespace ExtensionSystem
