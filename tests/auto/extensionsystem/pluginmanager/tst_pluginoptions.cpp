/*
 * Checks how PluginManager parses a command line, prints option help and hands arguments to
 * plugins, both at start and through a text sent by another instance. Before a test, init() builds
 * a fixed set of fake plugins and makes a fresh temporary directory the current one; cleanup()
 * undoes both. Many tests call the static parseOptions() first, which changes state held by the
 * manager, and then inspect the plugin specs or load the plugins and read what the setup's
 * recorder noted. Tests that load plugins end with shutdown(), before cleanup() destroys the
 * setup.
 */
#include "testplugins.h"

#include <utils/hostosinfo.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ExtensionSystem;
using namespace TestPlugins;

using StringMap = QMap<QString, QString>;
// The alias is needed here: the macro takes one argument, and the comma in QMap<QString, QString>
// would split it in two. The registration lets the map serve as a test data column.
Q_DECLARE_METATYPE(StringMap)

class tst_PluginOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void loadAndNoLoad_data();
    void loadAndNoLoad();
    void noLoadWithdrawsIndirectEnabling();
    void pluginArgumentsReachInitialize();
    void formatOptions();
    void formatPluginOptions();
    void formatPluginVersions();
    void serializedArguments_data();
    void serializedArguments();
    void remoteArguments_data();
    void remoteArguments();
    void remoteArgumentsIgnoresEmptyText();
    void remoteArgumentsSections();
    void keptConnectionClosesWithItsOwner_data();
    void keptConnectionClosesWithItsOwner();

private:
    void readOnlyPlain();

    // Current directory of the process while a test runs, so cleanup() has to leave it before this
    // object removes it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Rebuilt for each test, so that force flags, recorded calls and configured behaviours do not
    // leak into the next one.
    std::unique_ptr<PluginSetup> m_setup;
    QString m_previousCurrentPath;
};

// The value tells whether the option takes an argument. Two names collide on purpose: "-load" is
// also an option of the manager, which wins, and "-shared" is also declared by Alpha, which loses
// against the application.
static const QMap<QString, bool> appOptions = {
    {"-client", false}, {"-settingspath", true}, {"-shared", false}, {"-load", true}};

static QStringList names(const QVector<PluginSpec *> &specs,
                         const std::function<bool(const PluginSpec *)> &predicate)
{
    QStringList result;
    for (const PluginSpec *spec : specs) {
        if (predicate(spec))
            result.append(spec->name());
    }
    return result;
}

// Gives one entry such as "Core: -color red" per plugin that received arguments. Plugins without
// any are left out, so an empty list means that no option reached a plugin.
static QStringList collectedArguments()
{
    QStringList result;
    for (const PluginSpec *spec : PluginManager::plugins()) {
        if (!spec->arguments().isEmpty())
            result.append(spec->name() + ": " + spec->arguments().join(' '));
    }
    return result;
}

void tst_PluginOptions::initTestCase()
{
    // Redirects the standard locations to test directories, which keeps the settings of the real
    // user out of the run.
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

// Plugins are added in alphabetical order, the order in which the expected lists of the tests name
// them. A new plugin or dependency here changes the expected values of many rows below.
void tst_PluginOptions::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_previousCurrentPath = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));

    m_setup.reset(new PluginSetup);
    // Alpha declares only contested options: "-both" is shared with Zulu, "-load" is taken by the
    // manager and "-shared" by the application.
    m_setup->addPlugin(metaData("Alpha", {}, {{"Arguments", QJsonArray{
        argument("-both", {}, "Shared by two plugins"),
        argument("-load", "plugin", "Never reached"),
        argument("-shared", {}, "Also an application option")}}}));
    m_setup->addPlugin(metaData("Core", {}, {{"Description", "The core plugin."},
                                            {"Arguments", QJsonArray{
        argument("-color", "color", "Override selected UI color"),
        argument("-presentationMode", {}, "Enable presentation mode with pop-ups for key combos")}}}));
    m_setup->addPlugin(metaData("CppTools", {dependency("TextEditor")}));
    // The three names probe the help layout and the matching. "-debug" takes a parameter, the
    // second name carries its whole usage text and no parameter, and the third is 30 characters
    // long, which with an indentation of 4 ends exactly at column 34.
    m_setup->addPlugin(metaData("Debugger", {dependency("Core")}, {{"Arguments", QJsonArray{
        argument("-debug", "pid", "Attach to local process"),
        argument("-debug <executable>[,kit=<kit>]", {}, "Start and debug executable"),
        argument("-abcdefghijklmnopqrstuvwxyz123", {}, "Fills its column exactly")}}}));
    // The one plugin that is off unless asked for; rows that expect it among the effective plugins
    // must have loaded it explicitly.
    m_setup->addPlugin(metaData("Extra", {}, {{"DisabledByDefault", true}}));
    m_setup->addPlugin(metaData("Help", {dependency("Core")}));
    m_setup->addPlugin(metaData("TextEditor", {dependency("Core")}));
    m_setup->addPlugin(metaData("Zulu", {}, {{"Arguments", QJsonArray{
        argument("-both", {}, "Shared by two plugins")}}}));
    m_setup->read();
}

// The setup goes first, while its directory still exists. The current path is restored before the
// directory is removed, because some platforms refuse to delete the current directory of a
// process.
void tst_PluginOptions::cleanup()
{
    m_setup.reset();
    QDir::setCurrent(m_previousCurrentPath);
    m_dir.reset();
}

// Swaps the standard plugins for a single one that declares no arguments and reads again, for the
// case where there is nothing to print.
void tst_PluginOptions::readOnlyPlain()
{
    m_setup->records.clear();
    m_setup->addPlugin(metaData("Plain"));
    m_setup->read();
}

// "remaining" is what PluginManager::arguments() returns, "found" holds the application options,
// and "pluginArguments" uses the form of collectedArguments(). The first argument is the program
// name and is skipped. In failing rows these columns hold what was collected before the error.
void tst_PluginOptions::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<StringMap>("found");
    QTest::addColumn<QStringList>("pluginArguments");

    const QStringList none;
    QTest::newRow("plain-arguments") << QStringList{"app", "a.cpp", "x"} << true << QString()
                                     << QStringList{"a.cpp", "x"} << StringMap() << none;
    QTest::newRow("program-only") << QStringList{"app"} << true << QString() << none
                                  << StringMap() << none;
    QTest::newRow("unknown-option") << QStringList{"app", "a", "-x", "b"} << false
                                    << "Unknown option -x" << QStringList{"a"} << StringMap()
                                    << none;
    QTest::newRow("dash-alone") << QStringList{"app", "-"} << false << "Unknown option -"
                                << none << StringMap() << none;
    QTest::newRow("test-is-unknown") << QStringList{"app", "-test", "Core"} << false
                                     << "Unknown option -test" << none << StringMap() << none;
    // Only the first "--" ends the options and is dropped. What follows is taken literally, so
    // "-load", the second "--" and the unknown "-x" all end up as plain arguments.
    QTest::newRow("end-of-options") << QStringList{"app", "a", "--", "-load", "--", "-x"} << true
                                    << QString() << QStringList{"a", "-load", "--", "-x"}
                                    << StringMap() << none;
    QTest::newRow("load-without-argument") << QStringList{"app", "-load"} << false
                                           << "The option -load requires an argument." << none
                                           << StringMap() << none;
    QTest::newRow("noload-without-argument") << QStringList{"app", "x", "-noload"} << false
                                             << "The option -noload requires an argument."
                                             << QStringList{"x"} << StringMap() << none;
    QTest::newRow("unknown-plugin") << QStringList{"app", "-load", "Nope"} << false
                                    << "The plugin \"Nope\" does not exist." << none
                                    << StringMap() << none;
    QTest::newRow("plugin-name-case") << QStringList{"app", "-noload", "core"} << false
                                      << "The plugin \"core\" does not exist." << none
                                      << StringMap() << none;
    // The keyword is "all" in lower case only. "All" is looked up as a plugin name and fails like
    // any other unknown name.
    QTest::newRow("all-case") << QStringList{"app", "-load", "All"} << false
                              << "The plugin \"All\" does not exist." << none << StringMap()
                              << none;
    // An option that takes no argument is entered with an empty value, so its presence has to be
    // tested with contains() and not by its value.
    QTest::newRow("app-options") << QStringList{"app", "-settingspath", "/s", "f", "-client"}
                                 << true << QString() << QStringList{"f"}
                                 << StringMap{{"-settingspath", "/s"}, {"-client", ""}} << none;
    // The option is entered in the map before its argument is looked for, hence the empty value
    // next to the error.
    QTest::newRow("app-option-without-argument") << QStringList{"app", "-settingspath"} << false
                                                 << "The option -settingspath requires an argument."
                                                 << none << StringMap{{"-settingspath", ""}} << none;
    QTest::newRow("app-option-before-plugin-option") << QStringList{"app", "-shared"} << true
                                                     << QString() << none
                                                     << StringMap{{"-shared", ""}} << none;
    QTest::newRow("manager-option-first") << QStringList{"app", "-load", "Core"} << true
                                          << QString() << none << StringMap() << none;
    QTest::newRow("plugin-options")
        << QStringList{"app", "-color", "red", "f.cpp", "-presentationMode", "-debug", "42"}
        << true << QString() << QStringList{"f.cpp"} << StringMap()
        << QStringList{"Core: -color red -presentationMode", "Debugger: -debug 42"};
    // Core has already been given "-color" when the missing parameter is noticed, so the
    // incomplete option stays in its arguments.
    QTest::newRow("plugin-option-without-parameter") << QStringList{"app", "-color"} << false
                                                     << "The option -color requires an argument."
                                                     << none << StringMap()
                                                     << QStringList{"Core: -color"};
    // The first plugin that declares the option gets it alone; Zulu declares "-both" too but
    // receives nothing.
    QTest::newRow("option-of-two-plugins") << QStringList{"app", "-both"} << true << QString()
                                           << none << StringMap() << QStringList{"Alpha: -both"};
    // Parsing ends at "-y": the color before it has been passed on, while "-both" and "z" behind
    // it are not looked at.
    QTest::newRow("stops-at-first-error") << QStringList{"app", "-color", "red", "-y", "-both", "z"}
                                          << false << "Unknown option -y" << none << StringMap()
                                          << QStringList{"Core: -color red"};
}

void tst_PluginOptions::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QStringList, remaining);
    QFETCH(StringMap, found);
    QFETCH(QStringList, pluginArguments);

    // Leftovers of an earlier parse must not survive.
    QMap<QString, QString> foundAppOptions{{"-stale", "x"}};
    // On success the text has to become empty, not just stay untouched, which a preset value makes
    // visible. The preset "-stale" entry does the same for the map.
    QString errorString = "stale";
    // Leaves "stale" in the manager's own argument list and shows that both output pointers may be
    // null.
    PluginManager::parseOptions({"app", "stale"}, appOptions, nullptr, nullptr);

    QCOMPARE(PluginManager::parseOptions(args, appOptions, &foundAppOptions, &errorString), ok);
    QCOMPARE(errorString, error);
    QCOMPARE(PluginManager::arguments(), remaining);
    QCOMPARE(foundAppOptions, found);
    QCOMPARE(collectedArguments(), pluginArguments);
}

// "forcedOn" and "forcedOff" list the plugins with the respective force flag, "effective" those
// that would really run. The last can contain plugins that are forced off, when an enabled plugin
// requires them.
void tst_PluginOptions::loadAndNoLoad_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("forcedOn");
    QTest::addColumn<QStringList>("forcedOff");
    QTest::addColumn<QStringList>("effective");

    const QStringList all = {"Alpha", "Core", "CppTools", "Debugger", "Extra", "Help",
                             "TextEditor", "Zulu"};
    QStringList allButCppTools = all;
    allButCppTools.removeOne("CppTools");
    QTest::newRow("nothing") << QStringList{"app"} << true << QStringList() << QStringList()
                             << QStringList{"Alpha", "Core", "CppTools", "Debugger", "Help",
                                            "TextEditor", "Zulu"};
    // Switching a plugin off takes its dependents along: CppTools requires TextEditor. Debugger
    // and Help need only Core and stay on.
    QTest::newRow("noload-with-dependents") << QStringList{"app", "-noload", "TextEditor"} << true
                                            << QStringList() << QStringList{"CppTools", "TextEditor"}
                                            << QStringList{"Alpha", "Core", "Debugger", "Help",
                                                           "Zulu"};
    // Options apply from left to right. After everything is forced off, "-load CppTools" forces on
    // only that plugin. TextEditor and Core keep their force-disabled flag but are effective,
    // because CppTools requires TextEditor and that in turn requires Core.
    QTest::newRow("noload-all-then-load-one")
        << QStringList{"app", "-noload", "all", "-load", "CppTools"} << true
        << QStringList{"CppTools"} << allButCppTools
        << QStringList{"Core", "CppTools", "TextEditor"};
    // The unknown "-x" makes parsing fail, yet the indirect enabling is brought up to date for the
    // options handled before it.
    QTest::newRow("refresh-despite-error")
        << QStringList{"app", "-noload", "all", "-load", "CppTools", "-x"} << false
        << QStringList{"CppTools"} << allButCppTools
        << QStringList{"Core", "CppTools", "TextEditor"};
    QTest::newRow("load-all") << QStringList{"app", "-load", "all"} << true << all
                              << QStringList() << all;
    QTest::newRow("load-disabled-plugin") << QStringList{"app", "-load", "Extra"} << true
                                          << QStringList{"Extra"} << QStringList() << all;
    // "-noload Core" also switches off Debugger, Help and TextEditor, and CppTools through
    // TextEditor. Loading Core afterwards lifts the flag of Core alone; its dependents stay off.
    QTest::newRow("noload-then-load-same")
        << QStringList{"app", "-noload", "Core", "-load", "Core"} << true << QStringList{"Core"}
        << QStringList{"CppTools", "Debugger", "Help", "TextEditor"}
        << QStringList{"Alpha", "Core", "Zulu"};
}

void tst_PluginOptions::loadAndNoLoad()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QStringList, forcedOn);
    QFETCH(QStringList, forcedOff);
    QFETCH(QStringList, effective);

    QCOMPARE(PluginManager::parseOptions(args, appOptions, nullptr, nullptr), ok);
    const QVector<PluginSpec *> specs = PluginManager::plugins();
    QCOMPARE(names(specs, [](const PluginSpec *s) { return s->isForceEnabled(); }), forcedOn);
    QCOMPARE(names(specs, [](const PluginSpec *s) { return s->isForceDisabled(); }), forcedOff);
    QCOMPARE(names(specs, [](const PluginSpec *s) { return s->isEffectivelyEnabled(); }), effective);
}

// The indirect enabling of the reading step is recomputed, not kept.
void tst_PluginOptions::noLoadWithdrawsIndirectEnabling()
{
    auto user = new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat);
    // With TextEditor switched off by the settings, the requirement of CppTools is the only thing
    // that keeps it enabled. The settings take effect with the second read() below.
    user->setValue("Plugins/Ignored", QStringList("TextEditor"));
    PluginManager::setSettings(user);
    m_setup->read();
    PluginSpec *textEditor = m_setup->spec("TextEditor");
    QVERIFY(textEditor->isEnabledIndirectly()); // CppTools requires it

    QVERIFY(PluginManager::parseOptions({"app", "-noload", "CppTools"}, appOptions, nullptr,
                                        nullptr));
    QVERIFY(!textEditor->isEnabledIndirectly());
    QVERIFY(!textEditor->isEffectivelyEnabled());
}

void tst_PluginOptions::pluginArgumentsReachInitialize()
{
    QVERIFY(PluginManager::parseOptions({"app", "-color", "red", "-both", "file"}, appOptions,
                                        nullptr, nullptr));
    PluginManager::loadPlugins();

    const QHash<QString, QStringList> &received = m_setup->recorder.initializeArguments;
    QCOMPARE(received.value("Core"), QStringList({"-color", "red"}));
    QCOMPARE(received.value("Alpha"), QStringList({"-both"}));
    // value() gives an empty list for a missing key as well, so contains() is needed to prove that
    // Zulu was initialized with no arguments rather than not at all.
    QVERIFY(received.contains("Zulu"));
    QCOMPARE(received.value("Zulu"), QStringList());
    PluginManager::instance()->shutdown();
}

// The blanks are chosen so that the description starts at column 34. For "-load <plugin>" that is
// 4 for the indentation, 14 for the option and 16 blanks.
static QString optionLine(const QString &option, int blanks, const QString &description)
{
    return "    " + option + QString(blanks, ' ') + description + '\n';
}

// Layout for an option too long for its column: the description moves to a line of its own,
// indented by 34 blanks.
static QString wrappedOptionLine(const QString &option, const QString &description)
{
    return "    " + option + '\n' + QString(34, ' ') + description + '\n';
}

void tst_PluginOptions::formatOptions()
{
    QString text;
    QTextStream str(&text);
    PluginManager::formatOptions(str, 4, 34);
    str.flush();

    QCOMPARE(text,
             optionLine("-load <plugin>", 16, "Load <plugin> and all plugins that it requires")
                 + optionLine("-load all", 21, "Load all available plugins")
                 + optionLine("-noload <plugin>", 14,
                              "Do not load <plugin> and all plugins that require it")
                 + optionLine("-noload all", 19,
                              "Do not load any plugin (useful when followed by one or more "
                              "\"-load\" arguments)")
                 + optionLine("-profile", 22, "Profile plugin loading"));
}

void tst_PluginOptions::formatPluginOptions()
{
    QString text;
    QTextStream str(&text);
    PluginManager::formatPluginOptions(str, 4, 34);
    str.flush();

    // Plugins without arguments get no heading. An option must end before column 34 to share a
    // line with its description: the long "-debug" form has 31 characters and reaches 35, and the
    // 30-character one reaches 34 and leaves no room for a separating blank, so both wrap. Alpha's
    // "-load" is listed although the manager handles that option first.
    QCOMPARE(text,
             "\nPlugin: Alpha\n"
                 + optionLine("-both", 25, "Shared by two plugins")
                 + optionLine("-load <plugin>", 16, "Never reached")
                 + optionLine("-shared", 23, "Also an application option")
                 + "\nPlugin: Core\n"
                 + optionLine("-color <color>", 16, "Override selected UI color")
                 + optionLine("-presentationMode", 13,
                              "Enable presentation mode with pop-ups for key combos")
                 + "\nPlugin: Debugger\n"
                 + optionLine("-debug <pid>", 18, "Attach to local process")
                 + wrappedOptionLine("-debug <executable>[,kit=<kit>]", "Start and debug executable")
                 + wrappedOptionLine("-abcdefghijklmnopqrstuvwxyz123", "Fills its column exactly")
                 + "\nPlugin: Zulu\n"
                 + optionLine("-both", 25, "Shared by two plugins"));

    readOnlyPlain();
    text.clear();
    PluginManager::formatPluginOptions(str, 4, 34);
    str.flush();
    QCOMPARE(text, QString());
}

void tst_PluginOptions::formatPluginVersions()
{
    QString text;
    QTextStream str(&text);
    PluginManager::formatPluginVersions(str);
    str.flush();

    // The blank after the version is written even when the description is empty, so those lines
    // end in a blank.
    QCOMPARE(text, QString("  Alpha 1.0 \n"
                           "  Core 1.0 The core plugin.\n"
                           "  CppTools 1.0 \n"
                           "  Debugger 1.0 \n"
                           "  Extra 1.0 \n"
                           "  Help 1.0 \n"
                           "  TextEditor 1.0 \n"
                           "  Zulu 1.0 \n"));
}

// The text consists of sections joined by '|'. A section starts with a key that begins with ':'
// and is followed by its entries. Plugin sections come first, then the working directory, for
// which "%1" is replaced by the test, then the plain arguments. The last section is missing when
// there are none.
void tst_PluginOptions::serializedArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("serialized");

    QTest::newRow("nothing") << QStringList{"app"} << ":pwd|%1";
    QTest::newRow("remaining-only") << QStringList{"app", "x", "y"} << ":pwd|%1|:arguments|x|y";
    QTest::newRow("plugin-and-remaining") << QStringList{"app", "-color", "red", "a.cpp"}
                                          << ":Core|-color|red|:pwd|%1|:arguments|a.cpp";
    // Sections follow the order of the plugins, not of the command line: "-debug" was given first,
    // but Alpha precedes Debugger.
    QTest::newRow("two-plugins") << QStringList{"app", "-debug", "7", "-both"}
                                 << ":Alpha|-both|:Debugger|-debug|7|:pwd|%1";
}

void tst_PluginOptions::serializedArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, serialized);

    QVERIFY(PluginManager::parseOptions(args, appOptions, nullptr, nullptr));
    QCOMPARE(PluginManager::serializedArguments(), serialized.arg(QDir::currentPath()));
}

// "takers" are the plugins that return an object for the remote command, "calls" the expected
// calls in order, and "owner" the taker whose object becomes the parent of the connection. An
// empty owner means that the connection is deleted.
void tst_PluginOptions::remoteArguments_data()
{
    QTest::addColumn<QStringList>("senderArgs");
    QTest::addColumn<QStringList>("takers");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("owner");

    // "@" stands for the working directory of the test.
    const auto call = [](const QString &plugin, const QString &options, const QString &args) {
        return QString("%1 [%2] @ [%3]").arg(plugin, options, args);
    };
    // Extra is disabled, so it does not run and is not asked.
    const auto allCalls = [call](const QString &coreOptions, const QString &args) {
        return QStringList{call("Alpha", "", args), call("Core", coreOptions, args),
                           call("CppTools", "", args), call("Debugger", "", args),
                           call("Help", "", args), call("TextEditor", "", args),
                           call("Zulu", "", args)};
    };
    QTest::newRow("no-taker") << QStringList{"app", "-color", "red", "a.cpp"} << QStringList()
                              << allCalls("-color,red", "a.cpp") << QString();
    // Plugins are asked in their own order, so Core wins although Help is listed first. The
    // plugins after Core are still called, but the object of Help no longer changes the parent.
    QTest::newRow("first-taker-keeps-it") << QStringList{"app", "b.cpp", "c.cpp"}
                                          << QStringList{"Help", "Core"}
                                          << allCalls("", "b.cpp,c.cpp") << "Core";
    // A ':' argument ends the section early, a '|' splits an argument.
    QTest::newRow("format-limits") << QStringList{"app", "x|y", ":b", "c"} << QStringList()
                                   << allCalls("", "x,y") << QString();
}

void tst_PluginOptions::remoteArguments()
{
    QFETCH(QStringList, senderArgs);
    QFETCH(QStringList, takers);
    QFETCH(QStringList, calls);
    QFETCH(QString, owner);

    QVERIFY(PluginManager::parseOptions(senderArgs, appOptions, nullptr, nullptr));
    const QString text = PluginManager::serializedArguments();
    // Clears the sender's arguments, so that this process plays an instance started without any.
    // What the plugins see later can then only come from the text.
    QVERIFY(PluginManager::parseOptions({"app"}, appOptions, nullptr, nullptr));
    PluginManager::loadPlugins();
    std::map<QString, std::unique_ptr<QObject>> documents;
    for (const QString &taker : takers) {
        documents[taker].reset(new QObject);
        m_setup->recorder.behaviours[taker].remoteCommandResult = documents[taker].get();
    }
    // Has no parent: remoteArguments() either deletes it or gives it to the object of a taker. The
    // QPointer turns null on deletion, which the test checks right after the call.
    QPointer<QObject> socket = new QObject;

    PluginManager::instance()->remoteArguments(text, socket);

    QStringList seen;
    for (const RemoteCall &c : qAsConst(m_setup->recorder.remoteCalls)) {
        seen.append(QString("%1 [%2] %3 [%4]").arg(c.plugin, c.options.join(','),
                                                   c.workingDirectory, c.arguments.join(',')));
    }
    calls.replaceInStrings("@", QDir::currentPath());
    QCOMPARE(seen, calls);
    if (owner.isEmpty()) {
        QVERIFY(!socket);
    } else {
        QVERIFY(socket);
        QCOMPARE(socket->parent(), documents[owner].get());
    }
    PluginManager::instance()->shutdown();
}

void tst_PluginOptions::remoteArgumentsIgnoresEmptyText()
{
    PluginManager::loadPlugins();
    QObject parent;
    QPointer<QObject> socket = new QObject(&parent);

    // An empty text is dropped before any plugin is asked, and the socket stays with its caller,
    // alive and with its old parent.
    PluginManager::instance()->remoteArguments(QString(), socket);

    QVERIFY(socket);
    QCOMPARE(socket->parent(), &parent);
    QVERIFY(m_setup->recorder.remoteCalls.isEmpty());
    PluginManager::instance()->shutdown();
}

// Sections of a text from another instance: empty parts are kept, a section
// ends at the next key, the working directory is the first entry.
void tst_PluginOptions::remoteArgumentsSections()
{
    PluginManager::loadPlugins();

    // Between "-color" and ":pwd" stands an empty entry, which Core receives as an empty option.
    // "/x" is ignored, as only the first directory counts. The new object is left to the call,
    // which deletes it when no plugin takes it.
    PluginManager::instance()->remoteArguments(
        ":Core|-color||:pwd|/w|/x|:arguments||f.cpp", new QObject);

    const auto it = std::find_if(m_setup->recorder.remoteCalls.cbegin(),
                                 m_setup->recorder.remoteCalls.cend(),
                                 [](const RemoteCall &c) { return c.plugin == "Core"; });
    QVERIFY(it != m_setup->recorder.remoteCalls.cend());
    QCOMPARE(it->options, QStringList({"-color", ""}));
    QCOMPARE(it->workingDirectory, QString("/w"));
    QCOMPARE(it->arguments, QStringList({"", "f.cpp"}));
    // Options belong to the plugin that the section names; the others are called with an empty
    // list.
    for (const RemoteCall &c : qAsConst(m_setup->recorder.remoteCalls)) {
        if (c.plugin != "Core")
            QCOMPARE(c.options, QStringList());
    }
    PluginManager::instance()->shutdown();
}

void tst_PluginOptions::keptConnectionClosesWithItsOwner_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept-until-owner-goes") << true;
    QTest::newRow("closed-at-once") << false;
}

void tst_PluginOptions::keptConnectionClosesWithItsOwner()
{
    QFETCH(bool, kept);

    const QString name = QString("vortane-options-%1").arg(QCoreApplication::applicationPid());
    QLocalServer server;
    // On Windows the name denotes a pipe. Elsewhere the full path puts the socket file into the
    // temporary directory, where it vanishes with the test.
    QVERIFY(server.listen(Utils::HostOsInfo::isWindowsHost() ? name : m_dir->filePath(name)));
    QLocalSocket client;
    client.connectToServer(server.fullServerName());
    QVERIFY(client.waitForConnected(2000));
    QVERIFY(server.waitForNewConnection(2000));
    QLocalSocket *connection = server.nextPendingConnection();
    QVERIFY(connection);

    auto document = std::make_unique<QObject>();
    if (kept)
        m_setup->recorder.behaviours["Core"].remoteCommandResult = document.get();
    PluginManager::loadPlugins();

    PluginManager::instance()->remoteArguments(":pwd|/work|:arguments|f.cpp", connection);
    if (kept) {
        // Lets the event loop run for a while, so that a connection closed too early would have
        // reached the client before its state is compared.
        QTest::qWait(50);
        QCOMPARE(client.state(), QLocalSocket::ConnectedState);
        // Deleting the document deletes its child, the server side of the connection, and that
        // closes it. The client learns of it only through the event loop, hence the polling
        // comparison below.
        document.reset();
    }
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
    PluginManager::instance()->shutdown();
}

// The tests need an event loop for the sockets but no GUI. The included moc output belongs at the
// end, since the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_PluginOptions)

#include "tst_pluginoptions.moc"
