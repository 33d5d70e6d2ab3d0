// A command line and the text a second start forwards: the input's
// zero-separated UTF-8 texts are parsed as a command line and, when that
// succeeds, forwarded to the running plugins in serialised form; each must
// receive its own options, the working directory and the remaining
// arguments, unless a text holds the separator '|' or starts with ':' (the
// format's limits). The input itself, '|' for each zero, is forwarded too.
// Every running plugin is called once per forwarded text, and a connection
// that no plugin keeps is deleted.

#include "fuzzapplication.h"

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginmanager_p.h>
#include <extensionsystem/pluginspec.h>
#include <extensionsystem/pluginspec_p.h>

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ExtensionSystem;

namespace {

const char pluginIid[] = "org.skelbproject.Orbelin.OrbelinPlugin";

struct RemoteCall
{
    int count = 0;
    QStringList options;
    QString workingDirectory;
    QStringList arguments;
};

QHash<QString, RemoteCall> &remoteCalls()
{
    static QHash<QString, RemoteCall> calls;
    return calls;
}

class FuzzPlugin : public IPlugin
{
public:
    explicit FuzzPlugin(const QString &name) : m_name(name) {}

    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override
    {
        RemoteCall &call = remoteCalls()[m_name];
        ++call.count;
        call.options = options;
        call.workingDirectory = workingDirectory;
        call.arguments = arguments;
        return nullptr;
    }

private:
    QString m_name;
};

QJsonObject argument(const char *name, const char *parameter)
{
    QJsonObject result{{"Name", QLatin1String(name)}};
    if (*parameter)
        result.insert("Parameter", QLatin1String(parameter));
    return result;
}

Internal::PluginManagerPrivate::StaticPluginRecord record(const char *name,
                                                          const QJsonArray &dependencies,
                                                          const QJsonArray &arguments)
{
    const QJsonObject metaData{{"Name", QLatin1String(name)}, {"Version", "1.0"},
                               {"Dependencies", dependencies}, {"Arguments", arguments}};
    const QString pluginName = QLatin1String(name);
    return {QJsonObject{{"IID", QLatin1String(pluginIid)}, {"MetaData", metaData}},
            [pluginName] { return new FuzzPlugin(pluginName); }};
}

// Three running plugins, made once per process.
void ensurePlugins()
{
    static PluginManager *manager = nullptr;
    if (manager)
        return;
    manager = new PluginManager;
    PluginManager::setPluginIID(QLatin1String(pluginIid));
    const QJsonObject onCore{{"Name", "Core"}, {"Version", "1.0"}};
    const QVector<Internal::PluginManagerPrivate::StaticPluginRecord> records{
        record("Core", {}, {argument("-color", "color"), argument("-presentationMode", "")}),
        record("Debugger", {onCore}, {argument("-debug", "pid")}),
        record("Help", {onCore}, {})};
    Internal::PluginManagerPrivate::setStaticPluginProvider([records] { return records; });
    PluginManager::setPluginPaths({});
    PluginManager::loadPlugins();
}

bool withinFormat(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (text.contains(QLatin1Char('|')) || text.startsWith(QLatin1Char(':')))
            return false;
    }
    return true;
}

// Forwards text with a fresh connection object and checks what every running plugin got.
void forward(const QString &text)
{
    remoteCalls().clear();
    QPointer<QObject> connection = new QObject;
    PluginManager::instance()->remoteArguments(text, connection);
    const int expectedCalls = text.isEmpty() ? 0 : 1;
    for (const PluginSpec *spec : PluginManager::plugins()) {
        if (spec->state() == PluginSpec::Running
                && remoteCalls().value(spec->name()).count != expectedCalls) {
            std::fprintf(stderr, "%s called %d times\n", qPrintable(spec->name()),
                         remoteCalls().value(spec->name()).count);
            std::abort();
        }
    }
    if (text.isEmpty() != !connection.isNull())
        std::abort(); // kept only when nothing was forwarded
    delete connection.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    FuzzSupport::ensureApplication();
    ensurePlugins();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    // Each input starts from a command line that gave no plugin anything.
    for (PluginSpec *spec : PluginManager::plugins())
        Internal::PluginSpecPrivate::get(spec)->arguments.clear();
    QStringList commandLine{QStringLiteral("app")};
    for (const QByteArray &piece : bytes.split('\0'))
        commandLine.append(QString::fromUtf8(piece));
    const QMap<QString, bool> appOptions{{QStringLiteral("-client"), false},
                                         {QStringLiteral("-settingspath"), true}};
    QMap<QString, QString> found;
    QString error;
    const bool parsed = PluginManager::parseOptions(commandLine, appOptions, &found, &error);
    if (parsed != error.isEmpty())
        std::abort(); // a failure says why, a success nothing

    if (parsed) {
        const QString workingDirectory = QDir::currentPath();
        const QStringList remaining = PluginManager::arguments();
        forward(PluginManager::serializedArguments());
        bool checkable = withinFormat(remaining) && withinFormat({workingDirectory});
        for (const PluginSpec *spec : PluginManager::plugins())
            checkable = checkable && withinFormat(spec->arguments());
        for (const PluginSpec *spec : PluginManager::plugins()) {
            const RemoteCall call = remoteCalls().value(spec->name());
            if (checkable && (call.options != spec->arguments()
                              || call.workingDirectory != workingDirectory
                              || call.arguments != remaining)) {
                std::fprintf(stderr, "%s got other arguments than were parsed\n",
                             qPrintable(spec->name()));
                std::abort();
            }
        }
    }

    QByteArray text = bytes;
    text.replace('\0', '|');
    forward(QString::fromUtf8(text));
    return 0;
}
