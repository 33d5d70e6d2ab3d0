#pragma once

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginmanager_p.h>
#include <extensionsystem/pluginspec.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace TestPlugins {

inline const QString testIid = QStringLiteral("org.skelbproject.Orbelin.OrbelinPlugin");

// What one test plugin answers when the framework calls it.
struct Behaviour
{
    bool initializeResult = true;
    QString initializeError;
    bool delayedInitializeResult = false;
    ExtensionSystem::IPlugin::ShutdownMode shutdownMode
        = ExtensionSystem::IPlugin::Synchronous;
    QObject *remoteCommandResult = nullptr;
    std::function<void()> onInitialize;
    std::function<void()> onDelayedInitialize;
    std::function<void()> onAboutToShutdown;
};

struct RemoteCall
{
    QString plugin;
    QStringList options;
    QString workingDirectory;
    QStringList arguments;
};

class TestPlugin;

// Shared by the plugins of one test: every call lands in one log as
// "<call>:<plugin name>".
struct Recorder
{
    QStringList log;
    QHash<QString, Behaviour> behaviours;
    QHash<QString, QStringList> initializeArguments;
    QVector<RemoteCall> remoteCalls;
    QHash<QString, QPointer<TestPlugin>> plugins; // the latest object per name
    QList<QPointer<TestPlugin>> created;
};

class TestPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT

public:
    TestPlugin(const QString &name, Recorder *recorder)
        : m_name(name)
        , m_recorder(recorder)
    {
    }
    ~TestPlugin() override { m_recorder->log.append(QLatin1String("delete:") + m_name); }

    bool initialize(const QStringList &arguments, QString *errorString) override
    {
        record("initialize");
        m_recorder->initializeArguments.insert(m_name, arguments);
        const Behaviour b = behaviour();
        if (b.onInitialize)
            b.onInitialize();
        if (!b.initializeResult)
            *errorString = b.initializeError;
        return b.initializeResult;
    }

    void extensionsInitialized() override { record("extensionsInitialized"); }

    bool delayedInitialize() override
    {
        record("delayedInitialize");
        const Behaviour b = behaviour();
        if (b.onDelayedInitialize)
            b.onDelayedInitialize();
        return b.delayedInitializeResult;
    }

    ShutdownMode aboutToShutdown() override
    {
        record("aboutToShutdown");
        const Behaviour b = behaviour();
        if (b.onAboutToShutdown)
            b.onAboutToShutdown();
        return b.shutdownMode;
    }

    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override
    {
        record("remoteCommand");
        m_recorder->remoteCalls.append({m_name, options, workingDirectory, arguments});
        return behaviour().remoteCommandResult;
    }

    void finishShutdown()
    {
        record("finished");
        emit asynchronousShutdownFinished();
    }

private:
    Behaviour behaviour() const { return m_recorder->behaviours.value(m_name); }
    void record(const char *call)
    {
        m_recorder->log.append(QLatin1String(call) + QLatin1Char(':') + m_name);
    }

    QString m_name;
    Recorder *m_recorder;
};

inline QJsonObject dependency(const QString &name, const QString &version = QStringLiteral("1.0"),
                              const QString &type = QString())
{
    QJsonObject result{{"Name", name}, {"Version", version}};
    if (!type.isEmpty())
        result.insert("Type", type);
    return result;
}

inline QJsonObject argument(const QString &name, const QString &parameter,
                            const QString &description)
{
    QJsonObject result{{"Name", name}, {"Description", description}};
    if (!parameter.isEmpty())
        result.insert("Parameter", parameter);
    return result;
}

// The outer metadata object as Qt's plugin mechanism produces it.
inline QJsonObject metaData(const QString &name, const QJsonArray &dependencies = {},
                            const QJsonObject &extra = {})
{
    QJsonObject data{{"Name", name}, {"Version", "1.0"}};
    if (!dependencies.isEmpty())
        data.insert("Dependencies", dependencies);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    return QJsonObject{{"IID", testIid}, {"MetaData", data}};
}

// One plugin manager with statically "linked" test plugins. Plugin objects
// that the manager never deletes (never loaded) are deleted here.
class PluginSetup
{
public:
    using StaticPluginRecord = ExtensionSystem::Internal::PluginManagerPrivate::StaticPluginRecord;

    PluginSetup()
        : manager(new ExtensionSystem::PluginManager)
    {
        ExtensionSystem::PluginManager::setPluginIID(testIid);
    }

    ~PluginSetup()
    {
        for (const QPointer<TestPlugin> &plugin : qAsConst(recorder.created))
            delete plugin.data();
        delete manager;
        ExtensionSystem::Internal::PluginManagerPrivate::setStaticPluginProvider({});
    }

    void addPlugin(const QJsonObject &data)
    {
        const QString name = data.value("MetaData").toObject().value("Name").toString();
        records.append({data, [this, name] {
                            auto plugin = new TestPlugin(name, &recorder);
                            recorder.plugins.insert(name, plugin);
                            recorder.created.append(plugin);
                            return plugin;
                        }});
    }

    void read(const QStringList &paths = {})
    {
        const QVector<StaticPluginRecord> current = records;
        ExtensionSystem::Internal::PluginManagerPrivate::setStaticPluginProvider(
            [current] { return current; });
        ExtensionSystem::PluginManager::setPluginPaths(paths);
    }

    ExtensionSystem::PluginSpec *spec(const QString &name) const
    {
        const QVector<ExtensionSystem::PluginSpec *> specs = ExtensionSystem::PluginManager::plugins();
        for (ExtensionSystem::PluginSpec *spec : specs) {
            if (spec->name() == name)
                return spec;
        }
        return nullptr;
    }

    // The log entries of one kind of call, as plugin names.
    QStringList calls(const QString &call) const
    {
        QStringList names;
        const QString prefix = call + QLatin1Char(':');
        for (const QString &entry : recorder.log) {
            if (entry.startsWith(prefix))
                names.append(entry.mid(prefix.size()));
        }
        return names;
    }

    Recorder recorder;
    QVector<StaticPluginRecord> records;
    ExtensionSystem::PluginManager *manager;
};

// The framework's debug lines are many; tests look at them only through
// DebugCapture.
inline void setFrameworkDebugOutput(bool on)
{
    QLoggingCategory::setFilterRules(on ? QStringLiteral("orb.extensionsystem.debug=true")
                                        : QStringLiteral("orb.extensionsystem.debug=false"));
}

// Collects the debug lines of the framework's logging category; everything
// else goes on to the previous handler (and so to QTest::ignoreMessage).
class DebugCapture
{
public:
    DebugCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(handler);
        setFrameworkDebugOutput(true);
    }
    ~DebugCapture()
    {
        setFrameworkDebugOutput(false);
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }

    QStringList lines;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg && qstrcmp(context.category, "orb.extensionsystem") == 0) {
            s_current->lines.append(message);
            return;
        }
        s_current->m_previous(type, context, message);
    }

    inline static DebugCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// Ends every running event loop after a while, so that a test that would
// hang fails instead.
class Watchdog
{
public:
    explicit Watchdog(int milliseconds = 5000)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            fired = true;
            QCoreApplication::exit(1);
        });
        m_timer.start(milliseconds);
    }

    bool fired = false;

private:
    QTimer m_timer;
};

} // namespace TestPlugins
