/*
 * Exercises a plugin's spec from reading its metadata over dependency resolution and enabling to
 * loading, running and deletion. Most tests feed JSON built by small helpers into
 * PluginSpecPrivate and check the result through the public PluginSpec, so no plugin library has
 * to exist on disk. TestPlugin stands in for the loaded object and records the calls it gets. The
 * steps have to run in order, from reading through resolving, loading and initializing to
 * stopping, and several tests set the state by hand to see a step refuse. Specs and objects made
 * by the helpers are collected in the test class and freed in cleanup().
 */
#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>
#include <extensionsystem/pluginspec_p.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ExtensionSystem;
using Internal::PluginSpecPrivate;

// Has to equal the literal in Q_PLUGIN_METADATA below, and is handed to the manager in
// initTestCase(). Metadata with any other IID is ignored instead of being reported as an error.
static const char pluginIID[] = "org.skelbproject.Orbelin.OrbelinPlugin";

// Records what the framework asks of it; answers as configured.
class TestPlugin : public IPlugin
{
    Q_OBJECT

public:
    // Notes the call before deciding on the result, so a failing initialization is counted as
    // well. The error text is written only on failure.
    bool initialize(const QStringList &arguments, QString *errorString) override
    {
        calls << "initialize";
        receivedArguments = arguments;
        if (initializeError.isEmpty())
            return true;
        *errorString = initializeError;
        return false;
    }
    void extensionsInitialized() override { calls << "extensionsInitialized"; }
    bool delayedInitialize() override
    {
        calls << "delayedInitialize";
        return true;
    }
    // Deliberately not the Synchronous that stop() returns when there is no plugin, so the tests
    // can tell from the result whether this method was asked.
    ShutdownMode aboutToShutdown() override
    {
        calls << "aboutToShutdown";
        return Asynchronous;
    }

    // Names of the methods in the order in which they were called, for comparing a whole life
    // cycle at once.
    QStringList calls;
    QStringList receivedArguments;
    // Empty lets initialize() succeed; any other text makes it fail with that text.
    QString initializeError;
};

// Registered with Qt's static plugin list, to read a real QStaticPlugin record.
class StaticTestPlugin : public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "data/statictest.json")

public:
    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
};

// Adds the plugin to the list returned by QPluginLoader::staticPlugins(), where
// readStaticPluginRecord() finds it by its class name.
Q_IMPORT_PLUGIN(StaticTestPlugin)

// Switches the library's debug output on for one test; off elsewhere to keep
// the test log readable.
class DebugOutput
{
public:
    // Filter rules are global to the process. The destructor does not restore earlier rules but
    // sets the "off" rule of initTestCase(), so two of these objects must not be nested.
    DebugOutput() { QLoggingCategory::setFilterRules("orb.extensionsystem.debug=true"); }
    ~DebugOutput() { QLoggingCategory::setFilterRules("orb.extensionsystem.debug=false"); }
};

// The outer metadata object around a "MetaData" value given as JSON text;
// an empty text leaves "MetaData" out.
static QJsonObject outer(const QByteArray &metaData)
{
    QJsonObject result{{"IID", QString::fromLatin1(pluginIID)}};
    if (!metaData.isEmpty()) {
        // The text is wrapped in an object under the key "v", so that it may be any JSON value and
        // not just an object.
        const QJsonDocument doc = QJsonDocument::fromJson("{\"v\": " + metaData + "}");
        // Broken test data ends the run here. Otherwise the null document would pass an undefined
        // value on, and the row would look like one with absent metadata.
        if (doc.isNull())
            qFatal("bad JSON in test data: %s", metaData.constData());
        result.insert("MetaData", doc.object().value("v"));
    }
    return result;
}

// Builds well-formed metadata with the three version-related fields. "Dependencies" is left out
// when the list is empty, so that the plain case does not contain the key at all.
static QJsonObject plugin(const QString &name, const QString &version, const QString &compat,
                          const QJsonArray &dependencies = {})
{
    QJsonObject info{{"Name", name}, {"Version", version}, {"CompatVersion", compat}};
    if (!dependencies.isEmpty())
        info.insert("Dependencies", dependencies);
    return QJsonObject{{"IID", QString::fromLatin1(pluginIID)}, {"MetaData", info}};
}

// Without a type the key is absent, which exercises the default, a required dependency.
static QJsonObject dependency(const QString &name, const QString &version,
                              const QString &type = QString())
{
    QJsonObject result{{"Name", name}, {"Version", version}};
    if (!type.isEmpty())
        result.insert("Type", type);
    return result;
}

class tst_PluginSpec : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readMetaDataErrors_data();
    void readMetaDataErrors();
    void readMetaDataValues();
    void enabledByDefault_data();
    void enabledByDefault();
    void errorEndsReading();
    void notAPlugin_data();
    void notAPlugin();
    void formatErrorKeepsObjectAndBlocksLoading();
    void readingAgainStartsFromEmptyFields();
    void readMultiLineString_data();
    void readMultiLineString();
    void readMultiLineStringWithoutDestination();
    void readFile();
    void readStaticPluginRecord();

    void isValidVersion_data();
    void isValidVersion();
    void versionCompare_data();
    void versionCompare();

    void platform_data();
    void platform();

    void dependencyKey();
    void resolveVersionRange_data();
    void resolveVersionRange();
    void resolveReportsRequiredOnly();
    void resolveAgainAndWrongState();

    void effectivelyEnabled_data();
    void effectivelyEnabled();
    void forceFlags();
    void enableDependenciesIndirectly();

    void lifeCycle();
    void stepInWrongState_data();
    void stepInWrongState();
    void stepFailures();
    void stopAndKillWithoutPlugin();

private:
    PluginSpec *newSpec();
    PluginSpec *readSpec(const QJsonObject &metaData, QObject *instance = nullptr);
    TestPlugin *newPlugin();
    PluginSpec *loadableSpec(TestPlugin **pluginOut);

    std::unique_ptr<PluginManager> m_manager;
    // Specs handed out by newSpec(). They belong to the test class, and cleanup() destroys them.
    QVector<PluginSpec *> m_specs;
    // Guarded pointers, because kill() deletes the object of a loaded plugin; such an entry is
    // then null and cleanup() deletes nothing twice.
    QVector<QPointer<QObject>> m_objects;
};

// A single manager serves all tests. The IID has to be set before the first metadata is read,
// since reading compares against it.
void tst_PluginSpec::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules("orb.extensionsystem.debug=false");
    m_manager.reset(new PluginManager);
    PluginManager::setPluginIID(QString::fromLatin1(pluginIID));
}

// Specs go before objects: kill() still uses the plugin object, which must not have been deleted
// earlier. Afterwards the remaining objects are those that no spec had taken over, and deleting a
// null pointer does nothing.
void tst_PluginSpec::cleanup()
{
    for (PluginSpec *spec : qAsConst(m_specs)) {
        PluginSpecPrivate::get(spec)->kill();
        PluginSpecPrivate::destroySpec(spec);
    }
    m_specs.clear();
    for (const QPointer<QObject> &obj : qAsConst(m_objects))
        delete obj.data();
    m_objects.clear();
}

PluginSpec *tst_PluginSpec::newSpec()
{
    PluginSpec *spec = PluginSpecPrivate::createSpec();
    m_specs.append(spec);
    return spec;
}

// A format error still counts as read, so the warning appears only for metadata that does not
// belong to a plugin of this application. The function passed along returns the given instance,
// which may be null.
PluginSpec *tst_PluginSpec::readSpec(const QJsonObject &metaData, QObject *instance)
{
    PluginSpec *spec = newSpec();
    if (!PluginSpecPrivate::get(spec)->readFromStaticPlugin(metaData, [instance] { return instance; }))
        qWarning("test metadata was not read");
    return spec;
}

// The object is registered for deletion even if no spec loads it.
TestPlugin *tst_PluginSpec::newPlugin()
{
    auto result = new TestPlugin;
    m_objects.append(result);
    return result;
}

// A spec in state Resolved whose static instance is a TestPlugin.
PluginSpec *tst_PluginSpec::loadableSpec(TestPlugin **pluginOut)
{
    *pluginOut = newPlugin();
    PluginSpec *spec = readSpec(plugin("Core", "3.6.1", "3.6.0"), *pluginOut);
    // The plugin has no dependencies, so resolving against a list of just itself succeeds and
    // moves the state from Read to Resolved.
    PluginSpecPrivate::get(spec)->resolveDependencies({spec});
    return spec;
}

// Each row holds one defect and the exact text it has to produce. Problems inside an element of a
// list carry the prefix "Dependency: " or "Argument: ".
void tst_PluginSpec::readMetaDataErrors_data()
{
    QTest::addColumn<QByteArray>("metaData");
    QTest::addColumn<QString>("error");

    // A valid name and version to start from. Both are mandatory, and without them these errors
    // would be reported before the defect under test.
    const QByteArray nv = R"("Name": "Core", "Version": "3.6.1")";
    auto with = [nv](const QByteArray &rest) { return "{" + nv + ", " + rest + "}"; };

    // The empty text makes outer() leave out "MetaData". An array in its place gives the same
    // message, as only an object is accepted.
    QTest::newRow("metadata-absent") << QByteArray() << "Plugin meta data not found";
    QTest::newRow("metadata-array") << QByteArray("[]") << "Plugin meta data not found";
    QTest::newRow("name-absent") << QByteArray("{}") << "\"Name\" is missing";
    // A null value counts as present with the wrong type, not as missing.
    QTest::newRow("name-null") << QByteArray(R"({"Name": null})")
                               << "Value for key \"Name\" is not a string";
    QTest::newRow("version-absent") << QByteArray(R"({"Name": "Core"})") << "\"Version\" is missing";
    QTest::newRow("version-number") << QByteArray(R"({"Name": "Core", "Version": 3})")
                                    << "Value for key \"Version\" is not a string";
    QTest::newRow("version-four-parts")
            << QByteArray(R"({"Name": "Core", "Version": "3.6.1.2"})")
            << "Value \"3.6.1.2\" for key \"Version\" has invalid format";
    QTest::newRow("compat-not-string") << with(R"("CompatVersion": false)")
                                       << "Value for key \"CompatVersion\" is not a string";
    QTest::newRow("compat-trailing-dot") << with(R"("CompatVersion": "3.")")
                                         << "Value \"3.\" for key \"CompatVersion\" has invalid format";
    // Types are not converted: neither the string "true" nor the number 1 in the next row passes
    // for a bool.
    QTest::newRow("required-string-true") << with(R"("Required": "true")")
                                          << "Value for key \"Required\" is not a bool";
    QTest::newRow("experimental-number") << with(R"("Experimental": 1)")
                                         << "Value for key \"Experimental\" is not a bool";
    QTest::newRow("disabledbydefault-null") << with(R"("DisabledByDefault": null)")
                                            << "Value for key \"DisabledByDefault\" is not a bool";
    QTest::newRow("vendor-array") << with(R"("Vendor": ["a"])")
                                  << "Value for key \"Vendor\" is not a string";
    QTest::newRow("copyright-bool") << with(R"("Copyright": true)")
                                    << "Value for key \"Copyright\" is not a string";
    // Description may be an array of strings, but one element of another type spoils the whole
    // value.
    QTest::newRow("description-array-with-number") << with(R"("Description": ["a", 1])")
                                                   << "Value for key \"Description\" is not a string";
    QTest::newRow("url-object") << with(R"("Url": {})") << "Value for key \"Url\" is not a string";
    QTest::newRow("category-number") << with(R"("Category": 2)")
                                     << "Value for key \"Category\" is not a string";
    QTest::newRow("license-number")
            << with(R"("License": 7)")
            << "Value for key \"License\" is not a string and not an array of strings";
    QTest::newRow("platform-array") << with(R"("Platform": [])")
                                    << "Value for key \"Platform\" is not a string";
    // The pattern is trimmed before use, so the message shows "Linux(" without the blanks. The
    // reason is taken from QRegExp at run time, which keeps the row independent of the wording in
    // Qt.
    QTest::newRow("platform-unbalanced")
            << with(R"("Platform": " Linux( ")")
            << QString("Invalid platform pattern \"Linux(\": %1")
                       .arg(QRegExp("Linux(").errorString());
    QTest::newRow("dependencies-object") << with(R"("Dependencies": {})")
                                         << "Value for key \"Dependencies\" is not an array of objects";
    QTest::newRow("dependencies-string-element")
            << with(R"("Dependencies": ["Core"])")
            << "Value for key \"Dependencies\" is not an array of objects";
    QTest::newRow("dependency-name-absent") << with(R"("Dependencies": [{"Version": "1"}])")
                                            << "Dependency: \"Name\" is missing";
    QTest::newRow("dependency-name-number")
            << with(R"("Dependencies": [{"Name": 1, "Version": "1"}])")
            << "Dependency: Value for key \"Name\" is not a string";
    // An absent version is treated like an empty one, hence a complaint about the format and not
    // about a missing key.
    QTest::newRow("dependency-version-absent")
            << with(R"("Dependencies": [{"Name": "A"}])")
            << "Dependency: Value \"\" for key \"Version\" has invalid format";
    QTest::newRow("dependency-version-number")
            << with(R"("Dependencies": [{"Name": "A", "Version": 1}])")
            << "Dependency: Value for key \"Version\" is not a string";
    QTest::newRow("dependency-type-bool")
            << with(R"("Dependencies": [{"Name": "A", "Version": "1", "Type": true}])")
            << "Dependency: Value for key \"Type\" is not a string";
    // An unknown type is an error and does not fall back to the default. The message quotes the
    // value as written.
    QTest::newRow("dependency-type-weak")
            << with(R"("Dependencies": [{"Name": "A", "Version": "1", "Type": "Weak"}])")
            << "Dependency: \"Type\" must be \"required\" or \"optional\" (is \"Weak\")";
    QTest::newRow("arguments-string") << with(R"("Arguments": "-x")")
                                      << "Value for key \"Arguments\" is not an array of objects";
    QTest::newRow("arguments-number-element")
            << with(R"("Arguments": [1])")
            << "Value for key \"Arguments\" is not an array of objects";
    QTest::newRow("argument-name-absent") << with(R"("Arguments": [{"Description": "d"}])")
                                          << "Argument: \"Name\" is missing";
    QTest::newRow("argument-name-number") << with(R"("Arguments": [{"Name": 5}])")
                                          << "Argument: Value for key \"Name\" is not a string";
    // An empty name is refused separately from a missing one; it would be an option that nobody
    // could type.
    QTest::newRow("argument-name-empty") << with(R"("Arguments": [{"Name": ""}])")
                                         << "Argument: \"Name\" is empty";
    QTest::newRow("argument-description-number")
            << with(R"("Arguments": [{"Name": "-x", "Description": 5}])")
            << "Argument: Value for key \"Description\" is not a string";
    QTest::newRow("argument-parameter-null")
            << with(R"("Arguments": [{"Name": "-x", "Parameter": null}])")
            << "Argument: Value for key \"Parameter\" is not a string";
}

void tst_PluginSpec::readMetaDataErrors()
{
    QFETCH(QByteArray, metaData);
    QFETCH(QString, error);

    PluginSpec *spec = newSpec();
    // The return value only says that the metadata belongs to a plugin. A format error is kept in
    // the spec and does not turn it into false.
    QVERIFY(PluginSpecPrivate::get(spec)->readMetaData(outer(metaData)));
    QVERIFY(spec->hasError());
    QCOMPARE(spec->errorString(), error);
}

void tst_PluginSpec::readMetaDataValues()
{
    PluginSpec *spec = newSpec();
    // The dependencies cover the spellings of the type: absent means required, and "OPTIONAL"
    // shows that case is ignored. The second argument has a name only.
    const QByteArray metaData = R"({
        "Name": "Debugger", "Version": "3.6.1_2", "CompatVersion": "3.6",
        "Required": true, "Experimental": false, "DisabledByDefault": false,
        "Vendor": "SkelbProject", "Copyright": "(C) SkelbProject",
        "Description": ["a", "", "b"], "Url": "https://example.org", "Category": "Orbelin",
        "License": "terms", "Platform": "Linux|Windows.*",
        "Dependencies": [
            {"Name": "Core", "Version": "3.6.1"},
            {"Name": "Help", "Version": "3.6", "Type": "OPTIONAL"},
            {"Name": "Tests", "Version": "1", "Type": "Test"},
            {"Name": "Core2", "Version": "2", "Type": "required"}
        ],
        "Arguments": [
            {"Name": "-debug", "Parameter": "pid", "Description": "Attach to local process"},
            {"Name": "-wincrashevent"}
        ]
    })";
    QVERIFY(PluginSpecPrivate::get(spec)->readMetaData(outer(metaData)));

    QCOMPARE(spec->errorString(), QString());
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->name(), "Debugger");
    QCOMPARE(spec->version(), "3.6.1_2");
    QCOMPARE(spec->compatVersion(), "3.6");
    QVERIFY(spec->isRequired());
    QVERIFY(!spec->isExperimental());
    QVERIFY(spec->isEnabledByDefault());
    // Reading also presets the setting with the default; stored settings would be applied later
    // through setEnabledBySettings().
    QVERIFY(spec->isEnabledBySettings());
    QCOMPARE(spec->vendor(), "SkelbProject");
    QCOMPARE(spec->copyright(), "(C) SkelbProject");
    // The lines of the array are joined with line breaks, so the empty middle element becomes an
    // empty line.
    QCOMPARE(spec->description(), "a\n\nb");
    QCOMPARE(spec->url(), "https://example.org");
    QCOMPARE(spec->category(), "Orbelin");
    QCOMPARE(spec->license(), "terms");
    QCOMPARE(spec->platformSpecification().pattern(), "Linux|Windows.*");

    const QVector<PluginDependency> expectedDependencies{
        {"Core", "3.6.1", PluginDependency::Required},
        {"Help", "3.6", PluginDependency::Optional},
        {"Tests", "1", PluginDependency::Test},
        {"Core2", "2", PluginDependency::Required}};
    QCOMPARE(spec->dependencies(), expectedDependencies);

    const QVector<PluginArgumentDescription> arguments = spec->argumentDescriptions();
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments.at(0).name, "-debug");
    QCOMPARE(arguments.at(0).parameter, "pid");
    QCOMPARE(arguments.at(0).description, "Attach to local process");
    QCOMPARE(arguments.at(1).name, "-wincrashevent");
    // Absent optional texts of an argument read as empty strings and are no error.
    QCOMPARE(arguments.at(1).parameter, QString());
    QCOMPARE(arguments.at(1).description, QString());

    // Without "CompatVersion" it equals "Version".
    PluginSpec *other = newSpec();
    QVERIFY(PluginSpecPrivate::get(other)->readMetaData(
            outer(R"({"Name": "Help", "Version": "3.6.1"})")));
    QVERIFY(!other->hasError());
    QCOMPARE(other->compatVersion(), "3.6.1");
    QVERIFY(!other->isRequired());
    QCOMPARE(other->description(), QString());
}

// "flags" is appended to the JSON text after the version, which is why each non-empty value starts
// with a comma.
void tst_PluginSpec::enabledByDefault_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<bool>("experimental");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("none") << QByteArray() << false << true;
    QTest::newRow("disabled-by-default") << QByteArray(R"(, "DisabledByDefault": true)") << false
                                         << false;
    QTest::newRow("experimental") << QByteArray(R"(, "Experimental": true)") << true << false;
    // An experimental plugin is off by default, and an explicit "DisabledByDefault": false does
    // not change that.
    QTest::newRow("experimental-not-disabled")
            << QByteArray(R"(, "Experimental": true, "DisabledByDefault": false)") << true << false;
    QTest::newRow("explicitly-enabled") << QByteArray(R"(, "DisabledByDefault": false)") << false
                                        << true;
}

void tst_PluginSpec::enabledByDefault()
{
    QFETCH(QByteArray, flags);
    QFETCH(bool, experimental);
    QFETCH(bool, enabled);

    PluginSpec *spec = newSpec();
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    // Preset to the opposite of the expected value, so the check below passes only if reading
    // really writes the setting.
    d->enabledBySettings = !enabled;
    QVERIFY(d->readMetaData(outer(R"({"Name": "A", "Version": "1")" + flags + "}")));
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->isExperimental(), experimental);
    QCOMPARE(spec->isEnabledByDefault(), enabled);
    QCOMPARE(spec->isEnabledBySettings(), enabled);
}

void tst_PluginSpec::errorEndsReading()
{
    // Through a static plugin record: the reading step starts from empty fields.
    PluginSpec *spec = readSpec(outer(R"({
        "Name": "A", "Version": "1", "DisabledByDefault": true, "Vendor": 1,
        "Copyright": "c", "Url": "u", "Category": "k", "License": "l", "Platform": "Nowhere",
        "Dependencies": [{"Name": "B", "Version": "1"}], "Arguments": [{"Name": "-a"}]
    })"));
    // Fields are read in a fixed order. Name and the enabling flags come before Vendor and are
    // kept; what comes after it stays empty, although the text contains valid values for it.
    QCOMPARE(spec->errorString(), "Value for key \"Vendor\" is not a string");
    QCOMPARE(spec->name(), "A");
    QVERIFY(!spec->isEnabledByDefault());
    QVERIFY(!spec->isEnabledBySettings());
    QCOMPARE(spec->vendor(), QString());
    QCOMPARE(spec->copyright(), QString());
    QCOMPARE(spec->url(), QString());
    QCOMPARE(spec->category(), QString());
    QCOMPARE(spec->license(), QString());
    QVERIFY(spec->platformSpecification().isEmpty());
    QVERIFY(spec->dependencies().isEmpty());
    QVERIFY(spec->argumentDescriptions().isEmpty());

    // Read directly, the fields after the error keep what they held.
    PluginSpec *direct = newSpec();
    PluginSpecPrivate *d = PluginSpecPrivate::get(direct);
    // readMetaData() alone does not clear anything, unlike the complete reading step above. A
    // value that differs from the one in the text shows that reading stopped at "Url".
    d->category = "kept";
    QVERIFY(d->readMetaData(outer(R"({"Name": "A", "Version": "1", "Url": 2, "Category": "k"})")));
    QCOMPARE(direct->errorString(), "Value for key \"Url\" is not a string");
    QCOMPARE(direct->category(), "kept");

    // A dependency error keeps the complete dependencies before it.
    PluginSpec *partial = newSpec();
    // B is complete and is kept, C lacks a version and ends the reading. The arguments come after
    // the dependencies, so they are not reached.
    QVERIFY(PluginSpecPrivate::get(partial)->readMetaData(outer(R"({"Name": "A", "Version": "1",
        "Dependencies": [{"Name": "B", "Version": "1"}, {"Name": "C"}],
        "Arguments": [{"Name": "-a"}]})")));
    QCOMPARE(partial->errorString(), "Dependency: Value \"\" for key \"Version\" has invalid format");
    const QVector<PluginDependency> complete{{"B", "1"}};
    QCOMPARE(partial->dependencies(), complete);
    QVERIFY(partial->argumentDescriptions().isEmpty());
}

// These cases are not errors of a plugin but signs that the file is something else. A missing IID
// and one of the wrong type share a message; a well-formed but different one has its own.
void tst_PluginSpec::notAPlugin_data()
{
    QTest::addColumn<QJsonObject>("metaData");
    QTest::addColumn<QString>("message");

    const QJsonObject info{{"Name", "A"}, {"Version", "1"}};
    QTest::newRow("no-iid") << QJsonObject{{"MetaData", info}}
                            << "Not a plugin (no string IID found)";
    QTest::newRow("iid-number") << QJsonObject{{"IID", 1}, {"MetaData", info}}
                                << "Not a plugin (no string IID found)";
    QTest::newRow("foreign-iid") << QJsonObject{{"IID", "org.example.Other"}, {"MetaData", info}}
                                 << "Plugin ignored (IID does not match)";
    // The IID is compared with regard to case.
    QTest::newRow("iid-other-case")
            << QJsonObject{{"IID", QString::fromLatin1(pluginIID).toLower()}, {"MetaData", info}}
            << "Plugin ignored (IID does not match)";
}

void tst_PluginSpec::notAPlugin()
{
    QFETCH(QJsonObject, metaData);
    QFETCH(QString, message);

    // Needed for the message to be written at all. An expected message that does not arrive makes
    // the test fail.
    DebugOutput debug;
    PluginSpec *spec = newSpec();
    int instanceCalls = 0;
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    // The counter proves that a foreign object is not even created: the instance function must not
    // run before the IID has been accepted.
    QVERIFY(!PluginSpecPrivate::get(spec)->readFromStaticPlugin(metaData, [&instanceCalls] {
        ++instanceCalls;
        return nullptr;
    }));
    QCOMPARE(instanceCalls, 0);
    // A rejected candidate leaves the spec as if nothing had been read, with no error, no name and
    // the initial state. That is how a foreign file differs from a broken plugin.
    QCOMPARE(spec->state(), PluginSpec::Invalid);
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->name(), QString());
}

void tst_PluginSpec::formatErrorKeepsObjectAndBlocksLoading()
{
    TestPlugin *object = newPlugin();
    PluginSpec *spec = readSpec(outer(R"({"Name": "A", "Version": "1", "Required": "yes"})"), object);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    // The state advances to Read and the instance is remembered despite the error, so the plugin
    // can be listed along with the reason for its failure.
    QCOMPARE(spec->state(), PluginSpec::Read);
    QCOMPARE(spec->errorString(), "Value for key \"Required\" is not a bool");
    QCOMPARE(d->staticInstance, object);

    // Both steps refuse because of the error flag, and neither replaces the first message with one
    // of its own.
    QVERIFY(!d->resolveDependencies({spec}));
    QVERIFY(!d->loadLibrary());
    QCOMPARE(spec->state(), PluginSpec::Read);
    QCOMPARE(spec->errorString(), "Value for key \"Required\" is not a bool");
    QVERIFY(!spec->plugin());

    // Resolving adds nothing to the format error, even for a dependency it cannot resolve.
    PluginSpec *late = readSpec(outer(R"({"Name": "B", "Version": "1",
        "Dependencies": [{"Name": "Missing", "Version": "1"}], "Arguments": [{"Name": ""}]})"));
    // Dependencies are read before arguments, so the unresolvable one is in the list when the
    // empty argument name raises the error.
    QCOMPARE(late->dependencies().size(), 1);
    QVERIFY(!PluginSpecPrivate::get(late)->resolveDependencies({late}));
    QCOMPARE(late->errorString(), "Argument: \"Name\" is empty");
    QCOMPARE(late->state(), PluginSpec::Read);
}

// A spec read a second time keeps nothing of the first metadata but what
// reading never touches.
void tst_PluginSpec::readingAgainStartsFromEmptyFields()
{
    // The error sits in the argument list, the last part to be read. All fields before it are
    // therefore filled, which gives the second reading something to clear.
    PluginSpec *spec = readSpec(outer(R"({"Name": "A", "Version": "1", "Required": true,
        "Experimental": true, "Vendor": "v",
        "Copyright": "c", "Description": "d", "Url": "u", "Category": "k", "License": "l",
        "Dependencies": [{"Name": "B", "Version": "1"}], "Arguments": [{"Name": 1}]})"));
    QVERIFY(spec->hasError());
    QCOMPARE(spec->category(), "k");

    // Reading is allowed from state Read and resets the error together with the fields. Otherwise
    // a spec could not recover from broken metadata.
    QVERIFY(PluginSpecPrivate::get(spec)->readFromStaticPlugin(
            outer(R"({"Name": "A2", "Version": "2"})"), [] { return nullptr; }));
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->errorString(), QString());
    QCOMPARE(spec->name(), "A2");
    for (const QString &text : {spec->vendor(), spec->copyright(), spec->description(),
                                spec->url(), spec->category(), spec->license()})
        QCOMPARE(text, QString());
    QVERIFY(spec->dependencies().isEmpty());
    // Absent flags read as their defaults.
    QVERIFY(!spec->isRequired());
    QVERIFY(!spec->isExperimental());
    QVERIFY(spec->isEnabledByDefault());
    QCOMPARE(spec->state(), PluginSpec::Read);

    // Also the fields after an early error.
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    // A good record first sets the category. The next one fails at the missing version, long
    // before the category is reached, and must not leave the old value behind.
    QVERIFY(d->readFromStaticPlugin(outer(R"({"Name": "A", "Version": "1", "Category": "k"})"),
                                    [] { return nullptr; }));
    QVERIFY(d->readFromStaticPlugin(outer(R"({"Name": "A3"})"), [] { return nullptr; }));
    QCOMPARE(spec->errorString(), "\"Version\" is missing");
    QCOMPARE(spec->category(), QString());
}

// "text" is the content of the output string after the call. Rows that fail expect "unchanged",
// because a rejected value must not be written even in part.
void tst_PluginSpec::readMultiLineString_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");

    QTest::newRow("string") << QJsonValue("one\ntwo") << true << "one\ntwo";
    QTest::newRow("empty-string") << QJsonValue("") << true << "";
    QTest::newRow("lines") << QJsonValue(QJsonArray{"a", "", "b"}) << true << "a\n\nb";
    // An array without elements is valid and gives an empty text, in contrast to null, which is
    // refused.
    QTest::newRow("empty-array") << QJsonValue(QJsonArray{}) << true << "";
    // The first element is fine and still does not reach the output: the array is checked as a
    // whole.
    QTest::newRow("array-with-number") << QJsonValue(QJsonArray{"a", 1}) << false << "unchanged";
    QTest::newRow("array-with-null") << QJsonValue(QJsonArray{QJsonValue()}) << false << "unchanged";
    QTest::newRow("number") << QJsonValue(3) << false << "unchanged";
    QTest::newRow("null") << QJsonValue() << false << "unchanged";
    QTest::newRow("object") << QJsonValue(QJsonObject{}) << false << "unchanged";
}

void tst_PluginSpec::readMultiLineString()
{
    QFETCH(QJsonValue, value);
    QFETCH(bool, ok);
    QFETCH(QString, text);

    QString out = "unchanged";
    QCOMPARE(PluginSpecPrivate::readMultiLineString(value, &out), ok);
    QCOMPARE(out, text);
}

void tst_PluginSpec::readMultiLineStringWithoutDestination()
{
    // The pattern leaves open what precedes the class name and what stands between the
    // parentheses, and fixes only the function and the reason.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^.*PluginSpecPrivate::readMultiLineString\\(.*\\): "
                                            "missing output parameter$"));
    // A null destination is answered with a warning and false, even though the value itself is
    // valid.
    QVERIFY(!PluginSpecPrivate::readMultiLineString(QJsonValue("text"), nullptr));
}

void tst_PluginSpec::readFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("libplugin.so");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text under a library name: the file exists, but no plugin metadata can be found in it.
    file.write("not a library");
    file.close();

    DebugOutput debug;
    PluginSpec *spec = newSpec();
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    // A leftover of an earlier reading, which read() has to clear even when the file turns out to
    // be no plugin.
    d->name = "Earlier";
    // The messages are registered in the order of reading: the start, the failure to open the
    // library, then the verdict on the file.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("\nReading meta data of " + fileName));
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Cannot open file " + fileName));
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Loading plugins from " + fileName
                                                + " not supported by this version"));
    QVERIFY(!d->read(fileName));
    QCOMPARE(spec->state(), PluginSpec::Invalid);
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->name(), QString());
    // The paths are set although reading failed, so it stays known which file was tried.
    QCOMPARE(spec->location(), QFileInfo(fileName).absolutePath());
    QCOMPARE(spec->filePath(), QFileInfo(fileName).absoluteFilePath());
}

void tst_PluginSpec::readStaticPluginRecord()
{
    const QVector<QStaticPlugin> staticPlugins = QPluginLoader::staticPlugins();
    // Searched by class name, as other static plugins may be linked into the program too.
    const auto it = std::find_if(staticPlugins.cbegin(), staticPlugins.cend(),
                                 [](const QStaticPlugin &p) {
                                     return p.metaData().value("className") == "StaticTestPlugin";
                                 });
    QVERIFY(it != staticPlugins.cend());

    PluginSpec *spec = newSpec();
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    QVERIFY(d->readFromStaticPlugin(*it));
    QVERIFY(!spec->hasError());
    // Name and version come from data/statictest.json, which moc embeds into the record. Changing
    // that file means changing these two lines.
    QCOMPARE(spec->name(), "StaticTest");
    QCOMPARE(spec->version(), "1.2.3");
    QCOMPARE(spec->state(), PluginSpec::Read);
    QVERIFY(d->resolveDependencies({spec}));
    QVERIFY(d->loadLibrary());
    // The record creates its object on request, and the spec must use that very object and not a
    // second one. The link back to the spec is set while loading.
    QCOMPARE(spec->plugin(), it->instance());
    QCOMPARE(spec->plugin()->pluginSpec(), spec);
}

// Valid is one to three numbers separated by dots, optionally followed by '_' and a build number.
void tst_PluginSpec::isValidVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("valid");

    QTest::newRow("major") << "3" << true;
    QTest::newRow("minor") << "3.6" << true;
    QTest::newRow("patch") << "3.6.1" << true;
    QTest::newRow("build") << "3.6.1_4" << true;
    // The build number may follow directly after the major number; the parts between are optional.
    QTest::newRow("major-build") << "3_4" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing-dot") << "3." << false;
    QTest::newRow("prefix") << "v3" << false;
    QTest::newRow("four-parts") << "3.6.1.2" << false;
    QTest::newRow("dash") << "3.6-1" << false;
    // Nothing is trimmed, so a leading blank makes the version invalid.
    QTest::newRow("blank") << " 3" << false;
    QTest::newRow("two-builds") << "3_4_5" << false;
}

void tst_PluginSpec::isValidVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, valid);

    QCOMPARE(PluginSpecPrivate::isValidVersion(version), valid);
}

void tst_PluginSpec::versionCompare_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("result");

    // Missing parts count as zero, and so does a missing build number: "3.6", "3.6.0" and
    // "3.6.0_0" are all equal.
    QTest::newRow("missing-patch") << "3.6" << "3.6.0" << 0;
    QTest::newRow("missing-build") << "3.6.0_0" << "3.6" << 0;
    // Parts are compared from left to right. The patch numbers 1 and 0 decide, and the build
    // number 9 no longer matters.
    QTest::newRow("patch-over-build") << "3.6.1" << "3.6.0_9" << 1;
    // As numbers 10 is greater than 9; a comparison of the texts would give the opposite.
    QTest::newRow("numeric-not-textual") << "3.10" << "3.9" << 1;
    QTest::newRow("smaller") << "3.9" << "3.10" << -1;
    QTest::newRow("build-counts") << "1_2" << "1_1" << 1;
    QTest::newRow("build-after-patch") << "1" << "1.0.0_1" << -1;
    // An invalid version also gives 0, so this result alone does not prove equality. Callers need
    // isValidVersion() if they must tell the two apart.
    QTest::newRow("first-invalid") << "x" << "1" << 0;
    QTest::newRow("second-invalid") << "2" << "" << 0;
    // The number does not fit into an int, whose largest value is 2147483647 with 32 bits. The
    // version is still well-formed, and the part is taken as 0 instead of failing.
    QTest::newRow("overlong-counts-as-zero") << "99999999999" << "0" << 0;
}

void tst_PluginSpec::versionCompare()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, result);

    QCOMPARE(PluginSpecPrivate::versionCompare(first, second), result);
    // Swapping the arguments must flip the sign, so each row tests both directions.
    QCOMPARE(PluginSpecPrivate::versionCompare(second, first), -result);
}

void tst_PluginSpec::platform_data()
{
    QTest::addColumn<QJsonValue>("platform");
    QTest::addColumn<bool>("unrestricted");
    QTest::addColumn<bool>("available");

    // Taken from the running system, which lets the rows work on every platform. It is escaped
    // below because a platform name can contain characters with a meaning in a regular expression.
    const QString host = PluginManager::hostPlatformName();
    // Undefined is the mark for leaving the key out; platform() checks for it before inserting.
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << true << true;
    // A pattern of blanks is empty after trimming and restricts nothing, just like an absent one.
    QTest::newRow("blanks") << QJsonValue("  \t ") << true << true;
    QTest::newRow("host") << QJsonValue(QRegExp::escape(host)) << false << true;
    QTest::newRow("host-with-blanks") << QJsonValue(" " + QRegExp::escape(host) + " ") << false
                                      << true;
    QTest::newRow("alternatives") << QJsonValue("Nowhere|" + QRegExp::escape(host)) << false
                                  << true;
    // The pattern has to match the complete host name. The first two characters alone are a match
    // within it, but not an exact one.
    QTest::newRow("prefix-only") << QJsonValue(QRegExp::escape(host.left(2))) << false << false;
    // Matching respects case, so the upper-case form of the name does not fit.
    QTest::newRow("other-case") << QJsonValue(QRegExp::escape(host.toUpper())) << false << false;
    QTest::newRow("other") << QJsonValue("Nowhere") << false << false;
}

void tst_PluginSpec::platform()
{
    QFETCH(QJsonValue, platform);
    QFETCH(bool, unrestricted);
    QFETCH(bool, available);

    QJsonObject info{{"Name", "A"}, {"Version", "1"}};
    if (!platform.isUndefined())
        info.insert("Platform", platform);
    PluginSpec *spec = newSpec();
    QVERIFY(PluginSpecPrivate::get(spec)->readMetaData(
            QJsonObject{{"IID", QString::fromLatin1(pluginIID)}, {"MetaData", info}}));
    QVERIFY(!spec->hasError());
    QCOMPARE(spec->platformSpecification().isEmpty(), unrestricted);
    QCOMPARE(spec->isAvailableForHostPlatform(), available);
}

void tst_PluginSpec::dependencyKey()
{
    const PluginDependency required{"Core", "1"};
    const PluginDependency optional{"Core", "1", PluginDependency::Optional};
    const PluginDependency otherCase{"core", "1"};
    // Required is the default type of a dependency written with name and version only.
    QVERIFY(required == PluginDependency({"Core", "1", PluginDependency::Required}));
    QVERIFY(!(required == optional));
    QVERIFY(!(required == otherCase));
    // Equality includes the type but the hash is the same for both types. That is permitted, since
    // equal keys still have equal hashes, and the table below tells such keys apart by comparison.
    QCOMPARE(qHash(required), qHash(optional));

    // Three entries must survive: two differ in the type only and one in the case of the name. If
    // they were merged, a plugin could not be listed with both types.
    QHash<PluginDependency, int> table{{required, 1}, {optional, 2}, {otherCase, 3}};
    QCOMPARE(table.size(), 3);
    QCOMPARE(table.value(optional), 2);
    QCOMPARE(optional.toString(), "Core (1, optional)");
}

// The provider has version 3.6.1 and compatibility version 3.6.0. A request resolves if it lies
// between the two, with both ends included.
void tst_PluginSpec::resolveVersionRange_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("resolves");

    QTest::newRow("compat-version") << "3.6.0" << true;
    QTest::newRow("compat-short") << "3.6" << true;
    QTest::newRow("version") << "3.6.1" << true;
    // 3.6.0_5 is above 3.6.0 through its build number and below 3.6.1 through its patch number, so
    // it is inside the range.
    QTest::newRow("between-builds") << "3.6.0_5" << true;
    QTest::newRow("below-compat") << "3.5.9" << false;
    QTest::newRow("above-version") << "3.6.2" << false;
    // The version 3.6.1 counts as build 0, so a request for build 1 of it is already too new.
    QTest::newRow("above-by-build") << "3.6.1_1" << false;
}

void tst_PluginSpec::resolveVersionRange()
{
    QFETCH(QString, requested);
    QFETCH(bool, resolves);

    // Offers the same versions under another name and comes first in the list, so a lookup that
    // ignored the name would pick it.
    PluginSpec *other = readSpec(plugin("Other", "3.6.1", "3.6.0"));
    PluginSpec *core = readSpec(plugin("Core", "3.6.1", "3.6.0"));
    // Names match ignoring case.
    PluginSpec *user = readSpec(plugin("User", "1", "1", {dependency("core", requested)}));
    const QVector<PluginSpec *> specs{other, user, core};

    QCOMPARE(PluginSpecPrivate::get(user)->resolveDependencies(specs), resolves);
    if (resolves) {
        QCOMPARE(user->state(), PluginSpec::Resolved);
        QCOMPARE(user->errorString(), QString());
        const QHash<PluginDependency, PluginSpec *> expected{{{"core", requested}, core}};
        QCOMPARE(user->dependencySpecs(), expected);
    } else {
        // After a failure the state stays at Read and the table stays empty. The message repeats
        // the name in the spelling of the dependency, not that of the provider.
        QCOMPARE(user->state(), PluginSpec::Read);
        QVERIFY(user->hasError());
        QCOMPARE(user->errorString(), QString("Could not resolve dependency 'core(%1)'").arg(requested));
        QVERIFY(user->dependencySpecs().isEmpty());
    }
}

void tst_PluginSpec::resolveReportsRequiredOnly()
{
    // Both tools satisfy a request for 1.0. The second accepts older requests as well, but that
    // does not make it preferred; the position in the list decides.
    PluginSpec *first = readSpec(plugin("Tool", "1.0", "1.0"));
    PluginSpec *second = readSpec(plugin("Tool", "1.0", "0.5"));
    PluginSpec *failing = readSpec(plugin("A", "1", "1", {
            dependency("Missing1", "1.0"),
            dependency("Gone", "1.0", "optional"),
            dependency("Missing2", "2.0", "required")}));
    PluginSpec *ok = readSpec(plugin("B", "1", "1", {
            dependency("Gone", "1.0", "optional"),
            dependency("Tool", "1.0", "test"),
            dependency("B", "1")}));
    const QVector<PluginSpec *> specs{first, second, failing, ok};

    // All missing required dependencies are reported in one go, one per line and in the order of
    // their declaration. The optional "Gone" between them is not mentioned.
    QVERIFY(!PluginSpecPrivate::get(failing)->resolveDependencies(specs));
    QCOMPARE(failing->errorString(), "Could not resolve dependency 'Missing1(1.0)'\n"
                                     "Could not resolve dependency 'Missing2(2.0)'");
    QCOMPARE(failing->state(), PluginSpec::Read);

    // Optional misses are skipped silently; the first provider wins; a plugin
    // may provide its own dependency.
    QVERIFY(PluginSpecPrivate::get(ok)->resolveDependencies(specs));
    QVERIFY(!ok->hasError());
    // Only dependencies that were found appear in the table, under their full key with the type.
    // "Gone" has no entry, so users of the table must not expect one for each dependency.
    const QHash<PluginDependency, PluginSpec *> expected{
            {{"Tool", "1.0", PluginDependency::Test}, first}, {{"B", "1"}, ok}};
    QCOMPARE(ok->dependencySpecs(), expected);
}

void tst_PluginSpec::resolveAgainAndWrongState()
{
    PluginSpec *core = readSpec(plugin("Core", "1", "1"));
    PluginSpec *user = readSpec(plugin("User", "1", "1", {dependency("Core", "1")}));
    PluginSpecPrivate *d = PluginSpecPrivate::get(user);
    QVERIFY(d->resolveDependencies({core, user}));
    // A resolved spec may be resolved again, for instance against a changed list of plugins.
    QVERIFY(d->resolveDependencies({core, user}));
    QCOMPARE(user->state(), PluginSpec::Resolved);

    // A failed resolution keeps the previous table.
    QVERIFY(!d->resolveDependencies({user}));
    QCOMPARE(user->state(), PluginSpec::Read);
    QCOMPARE(user->errorString(), "Could not resolve dependency 'Core(1)'");
    const QHash<PluginDependency, PluginSpec *> expected{{{"Core", "1"}, core}};
    QCOMPARE(user->dependencySpecs(), expected);

    PluginSpec *unread = newSpec();
    // A spec that was not read is in state Invalid. The message speaks of Read only, although
    // Resolved is accepted too.
    QVERIFY(!PluginSpecPrivate::get(unread)->resolveDependencies({core}));
    QCOMPARE(unread->errorString(), "Resolving dependencies failed because state != Read");

    PluginSpec *loaded = readSpec(plugin("Loaded", "1", "1"));
    // The state is set by hand because only the check at the start of resolving matters. The
    // refusal leaves the state alone, unlike a failed lookup.
    PluginSpecPrivate::get(loaded)->state = PluginSpec::Loaded;
    QVERIFY(!PluginSpecPrivate::get(loaded)->resolveDependencies({core}));
    QCOMPARE(loaded->errorString(), "Resolving dependencies failed because state != Read");
    QCOMPARE(loaded->state(), PluginSpec::Loaded);
}

// The rows spell out an order of precedence. A foreign platform rules out everything; then being
// forced on or required by another plugin enables; then being forced off disables; only after that
// does the setting count.
void tst_PluginSpec::effectivelyEnabled_data()
{
    QTest::addColumn<bool>("onHost");
    QTest::addColumn<bool>("forceEnabled");
    QTest::addColumn<bool>("indirectly");
    QTest::addColumn<bool>("forceDisabled");
    QTest::addColumn<bool>("bySettings");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("by-settings") << true << false << false << false << true << true;
    QTest::newRow("not-by-settings") << true << false << false << false << false << false;
    QTest::newRow("force-disabled") << true << false << false << true << true << false;
    // Being required outranks being forced off, since the plugin that requires it could not run
    // otherwise.
    QTest::newRow("force-disabled-but-required") << true << false << true << true << false << true;
    QTest::newRow("force-enabled") << true << true << false << false << false << true;
    QTest::newRow("force-enabled-foreign-platform") << false << true << false << false << true
                                                    << false;
    QTest::newRow("required-foreign-platform") << false << false << true << false << true << false;
}

void tst_PluginSpec::effectivelyEnabled()
{
    QFETCH(bool, onHost);
    QFETCH(bool, forceEnabled);
    QFETCH(bool, indirectly);
    QFETCH(bool, forceDisabled);
    QFETCH(bool, bySettings);
    QFETCH(bool, enabled);

    QJsonObject metaData = plugin("A", "1", "1");
    if (!onHost) {
        // Values taken from a QJsonObject are copies, so the changed inner object has to be put
        // back into the outer one.
        QJsonObject info = metaData.value("MetaData").toObject();
        info.insert("Platform", "Nowhere");
        metaData.insert("MetaData", info);
    }
    PluginSpec *spec = readSpec(metaData);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    QCOMPARE(spec->isAvailableForHostPlatform(), onHost);
    // The fields are written directly. The setters clear the opposite force flag, which would make
    // the outcome depend on the order of the calls.
    d->forceEnabled = forceEnabled;
    d->enabledIndirectly = indirectly;
    d->forceDisabled = forceDisabled;
    spec->setEnabledBySettings(bySettings);
    QCOMPARE(spec->isEffectivelyEnabled(), enabled);
}

void tst_PluginSpec::forceFlags()
{
    PluginSpec *spec = newSpec();
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);

    d->setForceDisabled(true);
    // Passing false only clears its own flag; the opposite one set in the line before has to
    // survive.
    d->setForceEnabled(false);
    QVERIFY(spec->isForceDisabled());
    // Passing true also clears the opposite flag, so the last request wins and the setters do not
    // leave both set.
    d->setForceEnabled(true);
    QVERIFY(spec->isForceEnabled());
    QVERIFY(!spec->isForceDisabled());

    d->setForceDisabled(false);
    QVERIFY(spec->isForceEnabled());
    d->setForceDisabled(true);
    QVERIFY(spec->isForceDisabled());
    QVERIFY(!spec->isForceEnabled());

    d->setEnabledByDefault(false);
    QVERIFY(!spec->isEnabledByDefault());
    spec->setEnabledBySettings(false);
    QVERIFY(!spec->isEnabledBySettings());
}

// Top requires Middle and Middle requires Base, while Extra is only optional for Top. All but Top
// are switched off in some way, so what is enabled in the end owes it to the marking.
void tst_PluginSpec::enableDependenciesIndirectly()
{
    PluginSpec *base = readSpec(plugin("Base", "1", "1"));
    PluginSpec *middle = readSpec(plugin("Middle", "1", "1", {dependency("Base", "1")}));
    PluginSpec *extra = readSpec(plugin("Extra", "1", "1"));
    PluginSpec *top = readSpec(plugin("Top", "1", "1", {
            dependency("Middle", "1"), dependency("Extra", "1", "optional")}));
    const QVector<PluginSpec *> specs{base, middle, extra, top};
    for (PluginSpec *spec : specs)
        QVERIFY(PluginSpecPrivate::get(spec)->resolveDependencies(specs));
    // Forced off, so Middle can become effective only through being required by Top.
    PluginSpecPrivate::get(middle)->setForceDisabled(true);
    base->setEnabledBySettings(false);
    extra->setEnabledBySettings(false);

    // A plugin that is not enabled marks nothing.
    top->setEnabledBySettings(false);
    PluginSpecPrivate::get(top)->enableDependenciesIndirectly();
    QVERIFY(!middle->isEnabledIndirectly());

    // Dependents first, so the marking runs down the chain.
    top->setEnabledBySettings(true);
    // Middle passes the marking on to Base only if it is enabled itself, and that is the case only
    // after the call for Top. Handling Middle before Top would leave Base off.
    for (PluginSpec *spec : {top, extra, middle, base})
        PluginSpecPrivate::get(spec)->enableDependenciesIndirectly();
    QVERIFY(middle->isEnabledIndirectly());
    QVERIFY(middle->isEffectivelyEnabled());
    QVERIFY(base->isEnabledIndirectly());
    QVERIFY(base->isEffectivelyEnabled());
    // An optional dependency is not switched on by its user; Extra stays as the settings left it.
    QVERIFY(!extra->isEnabledIndirectly());
    QVERIFY(!extra->isEffectivelyEnabled());
    QVERIFY(!top->isEnabledIndirectly());
}

// Follows one plugin through all steps in their normal order and compares the state after each.
void tst_PluginSpec::lifeCycle()
{
    TestPlugin *object = nullptr;
    PluginSpec *spec = loadableSpec(&object);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    // Turns null when the object is deleted; the raw pointer could not show that.
    QPointer<TestPlugin> guard(object);
    // Arguments have to be added before initializePlugin(), which is where the plugin receives
    // them.
    spec->addArgument("-one");
    spec->addArgument("two");
    QCOMPARE(spec->state(), PluginSpec::Resolved);
    // The instance is known from reading, but plugin() stays null until the library step has run.
    QVERIFY(!spec->plugin());

    QVERIFY(d->loadLibrary());
    QCOMPARE(spec->state(), PluginSpec::Loaded);
    QCOMPARE(spec->plugin(), object);
    QCOMPARE(object->pluginSpec(), spec);
    // Loading connects object and spec but calls none of the plugin's own methods.
    QVERIFY(object->calls.isEmpty());

    QVERIFY(d->initializePlugin());
    QCOMPARE(spec->state(), PluginSpec::Initialized);
    QCOMPARE(object->receivedArguments, QStringList({"-one", "two"}));

    QVERIFY(d->initializeExtensions());
    QCOMPARE(spec->state(), PluginSpec::Running);

    // Does not change the state: a plugin is Running before and after its delayed initialization.
    QVERIFY(d->delayedInitialize());
    QCOMPARE(spec->state(), PluginSpec::Running);

    QCOMPARE(d->stop(), IPlugin::Asynchronous);
    QCOMPARE(spec->state(), PluginSpec::Stopped);
    QCOMPARE(object->calls, QStringList({"initialize", "extensionsInitialized",
                                         "delayedInitialize", "aboutToShutdown"}));

    // Deletes the plugin object. cleanup() calls kill() once more on this spec, so a second call
    // has to be harmless.
    d->kill();
    QVERIFY(guard.isNull());
    QVERIFY(!spec->plugin());
    QCOMPARE(spec->state(), PluginSpec::Deleted);
    QVERIFY(!spec->hasError());
}

// "state" and "withPlugin" describe the situation forced onto the spec, "step" names the method to
// call. An empty error means that the spec must not be marked as failed.
void tst_PluginSpec::stepInWrongState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("withPlugin");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("error");

    QTest::newRow("load-from-read") << int(PluginSpec::Read) << false << "loadLibrary" << false
                                    << "Loading the library failed because state != Resolved";
    QTest::newRow("load-from-running") << int(PluginSpec::Running) << true << "loadLibrary"
                                       << false
                                       << "Loading the library failed because state != Resolved";
    // A step whose target state has already been reached reports success without doing anything
    // again. The same holds for the two following steps in their rows below.
    QTest::newRow("load-when-loaded") << int(PluginSpec::Loaded) << true << "loadLibrary" << true
                                      << "";
    QTest::newRow("initialize-from-resolved")
            << int(PluginSpec::Resolved) << false << "initializePlugin" << false
            << "Initializing the plugin failed because state != Loaded";
    QTest::newRow("initialize-when-initialized") << int(PluginSpec::Initialized) << true
                                                 << "initializePlugin" << true << "";
    // The state fits but the object is missing. This is reported as an internal error, since a
    // regular load does not lead there.
    QTest::newRow("initialize-without-plugin")
            << int(PluginSpec::Loaded) << false << "initializePlugin" << false
            << "Internal error: have no plugin instance to initialize";
    QTest::newRow("extensions-from-loaded")
            << int(PluginSpec::Loaded) << true << "initializeExtensions" << false
            << "Cannot perform extensionsInitialized because state != Initialized";
    QTest::newRow("extensions-when-running") << int(PluginSpec::Running) << true
                                             << "initializeExtensions" << true << "";
    QTest::newRow("extensions-without-plugin")
            << int(PluginSpec::Initialized) << false << "initializeExtensions" << false
            << "Internal error: have no plugin instance to perform extensionsInitialized";
    // The delayed step differs from the others: in a wrong state it returns false and sets no
    // error, so callers can try it on any plugin.
    QTest::newRow("delayed-when-initialized") << int(PluginSpec::Initialized) << true
                                              << "delayedInitialize" << false << "";
    QTest::newRow("delayed-when-stopped") << int(PluginSpec::Stopped) << true
                                          << "delayedInitialize" << false << "";
    QTest::newRow("delayed-without-plugin")
            << int(PluginSpec::Running) << false << "delayedInitialize" << false
            << "Internal error: have no plugin instance to perform delayedInitialize";
}

void tst_PluginSpec::stepInWrongState()
{
    QFETCH(int, state);
    QFETCH(bool, withPlugin);
    QFETCH(QString, step);
    QFETCH(bool, result);
    QFETCH(QString, error);

    TestPlugin *object = nullptr;
    PluginSpec *spec = loadableSpec(&object);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    d->state = PluginSpec::State(state);
    // When the plugin is withheld here, the object still belongs to m_objects and cleanup()
    // deletes it.
    d->plugin = withPlugin ? object : nullptr;

    bool actual = false;
    if (step == "loadLibrary")
        actual = d->loadLibrary();
    else if (step == "initializePlugin")
        actual = d->initializePlugin();
    else if (step == "initializeExtensions")
        actual = d->initializeExtensions();
    else
        actual = d->delayedInitialize();

    QCOMPARE(actual, result);
    QCOMPARE(spec->errorString(), error);
    QCOMPARE(spec->hasError(), !error.isEmpty());
    // Whatever the result, none of these calls may move the state or reach the plugin. This covers
    // the rows that return true as well, as they have nothing left to do.
    QCOMPARE(int(spec->state()), state);
    QVERIFY(object->calls.isEmpty());
}

void tst_PluginSpec::stepFailures()
{
    // initialize() fails: its text becomes part of the error.
    TestPlugin *object = nullptr;
    PluginSpec *spec = loadableSpec(&object);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);
    object->initializeError = "no themes";
    QVERIFY(d->loadLibrary());
    QVERIFY(!d->initializePlugin());
    QCOMPARE(spec->errorString(), "Plugin initialization failed: no themes");
    // The state stays at Loaded, so the object still exists and stop() and kill() can deal with it
    // later.
    QCOMPARE(spec->state(), PluginSpec::Loaded);

    // With the error flag set every step refuses, even where the state fits.
    object->initializeError.clear();
    // In state Loaded this call returns true for a spec without error, as a row of
    // stepInWrongState_data() shows. Here the earlier failure makes it false.
    QVERIFY(!d->loadLibrary());
    QVERIFY(!d->initializePlugin());
    QCOMPARE(object->calls, QStringList{"initialize"});
    QCOMPARE(spec->errorString(), "Plugin initialization failed: no themes");
    QCOMPARE(spec->state(), PluginSpec::Loaded);

    // An object that is no IPlugin, and no object at all.
    auto plain = new QObject;
    // The spec refuses this object and does not take it over, so it has to be registered for
    // deletion here.
    m_objects.append(plain);
    PluginSpec *notPlugin = readSpec(plugin("Plain", "1", "1"), plain);
    PluginSpec *noObject = newSpec();
    // The {} hands over no instance function at all. Loading must cope with that and treat it like
    // an object of the wrong type.
    QVERIFY(PluginSpecPrivate::get(noObject)->readFromStaticPlugin(plugin("None", "1", "1"), {}));
    for (PluginSpec *s : {notPlugin, noObject}) {
        PluginSpecPrivate *sd = PluginSpecPrivate::get(s);
        QVERIFY(sd->resolveDependencies({s}));
        // Resolving does not look at the instance, so the defect shows up only here. The state
        // remains Resolved and plugin() remains null.
        QVERIFY(!sd->loadLibrary());
        QCOMPARE(s->errorString(), "Plugin is not valid (does not derive from IPlugin)");
        QCOMPARE(s->state(), PluginSpec::Resolved);
        QVERIFY(!s->plugin());
    }
}

void tst_PluginSpec::stopAndKillWithoutPlugin()
{
    TestPlugin *object = nullptr;
    PluginSpec *spec = loadableSpec(&object);
    PluginSpecPrivate *d = PluginSpecPrivate::get(spec);

    // Nothing has been loaded yet, so there is no one to ask: the result is Synchronous, which
    // tells the caller not to wait, and the state stays as it is.
    QCOMPARE(d->stop(), IPlugin::Synchronous);
    QCOMPARE(spec->state(), PluginSpec::Resolved);
    // Without a loaded plugin this is a no-op too. The static instance known from reading is not
    // deleted, and it can still be loaded below.
    d->kill();
    QCOMPARE(spec->state(), PluginSpec::Resolved);
    QVERIFY(object->calls.isEmpty());

    // stop() and kill() ignore the error flag.
    QVERIFY(d->loadLibrary());
    // Simulates a failure after loading. The object exists in that case and has to be shut down
    // and deleted all the same.
    d->hasError = true;
    d->errorString = "failed elsewhere";
    // Asynchronous comes from TestPlugin::aboutToShutdown(), which proves that the plugin was
    // asked in spite of the error.
    QCOMPARE(d->stop(), IPlugin::Asynchronous);
    QCOMPARE(spec->state(), PluginSpec::Stopped);
    QPointer<TestPlugin> guard(object);
    d->kill();
    QVERIFY(guard.isNull());
    QCOMPARE(spec->state(), PluginSpec::Deleted);
}

// Runs the tests with a QCoreApplication, as nothing here needs a GUI. The moc output is included
// last because the classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(tst_PluginSpec)

#include "tst_pluginspec.moc"
