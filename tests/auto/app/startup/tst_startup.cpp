/*
 * Drives the application's start-up with chosen arguments and plugin sets, then compares exit
 * code, message boxes, plugin states and written settings with expected values. Most tests go
 * through run(), whose optional callback gets control before the event loop starts. Hooks put the
 * text of would-be boxes into m_boxes, which init() empties along with giving the test a new
 * settings folder. A plugin provider can alter or drop Core before a run, and cleanup() puts the
 * default back. The remaining tests create an application object of their own, or none, and call
 * the box, HTML and file-open code directly.
 */
#include "messageboxes.h"
#include "qtsingleapplication.h"
#include "startup.h"

#include <testlib/modalbox.h>
#include <testlib/runvortane.h>
#include <testlib/shownplaintext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/icore.h>
#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginmanager_p.h>
#include <extensionsystem/pluginspec.h>

#include <QAction>
#include <QFileOpenEvent>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ExtensionSystem;
using Internal::PluginManagerPrivate;

namespace {

// Compared character by character with the box text, so a change to an option's help, its column
// or the plugin order has to be made here as well. Rejected command lines expect the same text as
// their second box.
const char usageText[] =
    "Usage: tst_startup [OPTION]... [FILE]...\n"
    "Options:\n"
    "    -help                         Display this help\n"
    "    -version                      Display program version\n"
    "    -client                       Attempt to connect to already running first instance\n"
    "    -settingspath <path>          Override the default path where user settings are stored\n"
    "    -pid <pid>                    Attempt to connect to instance given by pid\n"
    "    -block                        Block until editor is closed\n"
    "    -pluginpath <path>            Add a custom search path for plugins\n"
    "    -load <plugin>                Load <plugin> and all plugins that it requires\n"
    "    -load all                     Load all available plugins\n"
    "    -noload <plugin>              Do not load <plugin> and all plugins that require it\n"
    "    -noload all                   Do not load any plugin (useful when followed by one or more \"-load\" arguments)\n"
    "    -profile                      Profile plugin loading\n"
    "\n"
    "Plugin: Core\n"
    "    -color <color>                Override selected UI color\n"
    "    -theme <default|dark>         Choose a built-in theme or pass a .orbelintheme file\n"
    "    -presentationMode             Enable presentation mode with pop-ups for key combos\n"
    "\n"
    "Plugin: Debugger\n"
    "    -debug <pid>                  Attach to local process\n"
    "    -debug <executable>[,kit=<kit>][,terminal={0,1}]\n"
    "                                  Start and debug executable\n"
    "    -debug [executable,]core=<corefile>[,kit=<kit>]\n"
    "                                  Attach to core file\n"
    "    -debug <executable>,server=<server:port>[,kit=<kit>]\n"
    "                                  Attach to remote debug server\n"
    "    -wincrashevent <eventhandle:pid>\n"
    "                                  Event handle used for attaching to crashed processes\n"
    "\n"
    "Plugin: ProjectExplorer\n"
    "    -customwizard-verbose         Verbose loading of custom wizards\n"
    "    -lastsession                  Restore the last session\n";

// Built at run time because qVersion() reports the Qt library that is loaded, which can differ
// from the one compiled against. The rest is literal, including the leading newline. A plugin
// added to or removed from the linked set changes this list and the count of 13 in
// normalStartRunsAndShutsDownAllPlugins().
QString versionText()
{
    return QLatin1String("\nVortane 3.6.1 based on Qt ") + QLatin1String(qVersion())
           + QLatin1String(
               "\n\n"
               "  BinEditor 3.6.1 Binary editor component.\n"
               "  ClassView 3.6.1 Class View component.\n"
               "  Core 3.6.1 The core plugin for the IDE.\n"
               "  CppEditor 3.6.1 C/C++ editor component.\n"
               "  CppTools 3.6.1 Tools for analyzing C/C++ code.\n"
               "  Debugger 3.6.1 Debugger integration.\n"
               "  GenericProjectManager 3.6.1 Generic support.\n"
               "  Help 3.6.1 Help system.\n"
               "  ProjectExplorer 3.6.1 ProjectExplorer framework that can be extended with "
               "different kind of project types.\n"
               "  ResourceEditor 3.6.1 Editor for qrc files.\n"
               "  TarnProjectManager 3.6.1 TARN support.\n"
               "  TextEditor 3.6.1 Text editor framework and the implementation of the basic "
               "text editor.\n"
               "  Wizards 3.6.1 Various wizards.\n"
               "\n"
               "(C) 2026 SkelbProject\n");
}

// The prefix keeps the kind of box in the same string as its text, so one list comparison covers
// kind, text and order. For example, critical("Unknown option -x") gives "critical: Unknown option
// -x".
QString critical(const QString &text) { return QLatin1String("critical: ") + text; }
QString preformatted(const QString &text) { return QLatin1String("preformatted: ") + text; }

// Stands in for the Core plugin object and fails to initialise.
class FailingCorePlugin : public IPlugin
{
public:
    // The text set here comes back at the end of the box that coreFailsToInitialize() expects,
    // after "Plugin initialization failed: ".
    bool initialize(const QStringList &, QString *errorString) override
    {
        *errorString = QLatin1String("no main window");
        return false;
    }
    void extensionsInitialized() override {}
};

// The linked plugins, with Core's metadata changed, Core left out, or Core's
// object one that fails to initialise.
enum class CoreChange { None, Missing, InvalidVersion, InitializeFails };

// Has to be called before run(), since the provider is what supplies the plugin records during the
// start-up. CoreChange::None installs an empty provider, the state in which the tests with an
// unaltered plugin set run.
void provideStaticPlugins(CoreChange change)
{
    if (change == CoreChange::None) {
        PluginManagerPrivate::setStaticPluginProvider({});
        return;
    }
    // The lambda holds its own copy of the value because it is called after this function has
    // returned.
    PluginManagerPrivate::setStaticPluginProvider([change] {
        QVector<PluginManagerPrivate::StaticPluginRecord> records;
        for (const QStaticPlugin &plugin : PluginManager::registeredStaticPlugins()) {
            QJsonObject metaData = plugin.metaData();
            // The class name sits at the top level of the metadata, whereas the plugin's own keys,
            // such as the version, are in the nested "MetaData" object. Records of other plugins
            // pass through unchanged.
            if (metaData.value(QLatin1String("className")).toString() == QLatin1String("CorePlugin")) {
                if (change == CoreChange::Missing)
                    continue;
                if (change == CoreChange::InitializeFails) {
                    // Core's real metadata is kept and just the factory is replaced, so the plugin
                    // is found and resolved as usual and the failure comes from initialize().
                    records.append({metaData, [] { return new FailingCorePlugin; }});
                    continue;
                }
                // toObject() returns a copy, so the edited object must be inserted into metaData
                // again; without that the record would still carry the valid version.
                QJsonObject pluginData = metaData.value(QLatin1String("MetaData")).toObject();
                // Four numeric parts instead of three, which the expected error text of the
                // "metadata-error" row calls an invalid format.
                pluginData.insert(QLatin1String("Version"), QLatin1String("3.6.1.2"));
                metaData.insert(QLatin1String("MetaData"), pluginData);
            }
            records.append({metaData, plugin.instance});
        }
        return records;
    });
}

} // namespace

// Lets CoreChange be a column type for addColumn() and QFETCH. The macro specialises a Qt template
// and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CoreChange)

// Runs the whole start-up in this process, with the message boxes captured.
class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void informationalOptions_data();
    void informationalOptions();
    void rejectedCommandLine_data();
    void rejectedCommandLine();
    void unusableCore_data();
    void unusableCore();
    void coreFailsToInitialize();
    void missingCoreNamesThePluginPaths();
    void settingsPathWithBackslashes();
    void testOptionWithoutSettingsPath();
    void testOptionWithoutTemporaryFolder();
    void normalStartRunsAndShutsDownAllPlugins();
    void exitWritesWhatIsSetWhileShuttingDown();
    void preparedApplicationOpensRequestedFiles();
    void fileOpenEventBecomesRequest();
    void preformattedHtml_data();
    void preformattedHtml();
    void criticalBoxShowsTextAsItStands_data();
    void criticalBoxShowsTextAsItStands();
    void forwardFailureQuestion();

private:
    void installBoxHooks();
    QStringList settingsArguments() const;
    // Returns the exit code of the start-up. The callback is not reached when the start-up gives
    // up early, which coreFailsToInitialize() relies on.
    int run(const QStringList &arguments, const std::function<void()> &aboutToRunEventLoop = {});

    // Parent of the temporary, runtime and settings folders; it is deleted with its contents when
    // the test object goes.
    QTemporaryDir m_tempRoot;
    QString m_tempPath;
    // A pointer so that init() can replace the folder; assigning a new one deletes the previous
    // folder from disk.
    std::unique_ptr<QTemporaryDir> m_settingsDir;
    // Entries made by critical() and preformatted(), in the order the boxes came up.
    QStringList m_boxes;
    // Noted while a box is up, because QCoreApplication::applicationDirPath() needs an application
    // object and that is gone once run() has returned.
    QString m_applicationDirPath;
    // Called for a recorded box after its entry was appended, to look at state that exists just
    // during the run. May be empty.
    std::function<void()> m_whileBoxShown;
};

// The environment is set before the first run because the start-up reads it in this same process.
void tst_Startup::initTestCase()
{
    // Moves the standard locations to test folders, so the user's own settings and data are not
    // touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_tempRoot.isValid());
    // The start-up makes its temporary settings folder below this one.
    m_tempPath = m_tempRoot.path() + QLatin1String("/tmp");
    QVERIFY(QDir().mkpath(m_tempPath));
    // QDir::tempPath() follows TMPDIR on Unix. Having a folder that starts out empty lets the
    // tests check for leftovers by listing it.
    qputenv("TMPDIR", QFile::encodeName(m_tempPath));
    // Qt would otherwise make its runtime folder in the temporary folder.
    const QString runtimePath = m_tempRoot.path() + QLatin1String("/runtime");
    QVERIFY(QDir().mkpath(runtimePath));
    // Qt expects the runtime folder to be accessible to its owner alone and warns about other
    // permissions.
    QVERIFY(QFile::setPermissions(runtimePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimePath));

    installBoxHooks();
}

// The boxes are recorded instead of shown.
void tst_Startup::installBoxHooks()
{
    MessageBoxHooks hooks;
    // Both hooks get a copy of this lambda, which captures the test object, so they must not be
    // called after that object is destroyed.
    auto record = [this](const QString &entry) {
        m_boxes.append(entry);
        m_applicationDirPath = QCoreApplication::applicationDirPath();
        if (m_whileBoxShown)
            m_whileBoxShown();
    };
    hooks.criticalBox = [record](const QString &text) { record(critical(text)); };
    hooks.preformattedBox = [record](const QString &text) { record(preformatted(text)); };
    setMessageBoxHooks(hooks);
}

// The callback is reset because it may hold references to local variables of a test that has
// ended.
void tst_Startup::init()
{
    // The trailing X characters are replaced to make a unique name. The new folder is created
    // before the old one is deleted.
    m_settingsDir = std::make_unique<QTemporaryDir>(m_tempRoot.path() + QLatin1String("/settings-XXXXXX"));
    QVERIFY(m_settingsDir->isValid());
    m_boxes.clear();
    m_whileBoxShown = {};
}

void tst_Startup::cleanup()
{
    // Done here and not in the tests, since a failed QCOMPARE returns from the test function at
    // once while cleanup() still runs. An altered Core would otherwise carry over into the next
    // test.
    provideStaticPlugins(CoreChange::None);
    // Qt allows one application object at a time, so one left behind would disturb the next test
    // that creates its own.
    QVERIFY(!QCoreApplication::instance());
}

QStringList tst_Startup::settingsArguments() const
{
    return {QLatin1String("-settingspath"), m_settingsDir->path()};
}

int tst_Startup::run(const QStringList &arguments, const std::function<void()> &aboutToRunEventLoop)
{
    return TestLib::runVortaneWith("tst_startup", arguments, aboutToRunEventLoop);
}

void tst_Startup::informationalOptions_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("box");

    // Each row's option must end the start-up with exit code 0 and a single preformatted box.
    QTest::newRow("version") << "-version" << versionText();
    QTest::newRow("help") << "-help" << QString::fromLatin1(usageText);
    QTest::newRow("h") << "-h" << QString::fromLatin1(usageText);
    QTest::newRow("slash-h") << "/h" << QString::fromLatin1(usageText);
    QTest::newRow("double-dash-help") << "--help" << QString::fromLatin1(usageText);
}

void tst_Startup::informationalOptions()
{
    QFETCH(QString, option);
    QFETCH(QString, box);

    QCOMPARE(run(settingsArguments() << option), 0);
    QCOMPARE(m_boxes, QStringList{preformatted(box)});
}

void tst_Startup::rejectedCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown-option") << QStringList{"-x"} << "Unknown option -x";
    QTest::newRow("load-without-plugin") << QStringList{"-load"}
                                         << "The option -load requires an argument.";
    QTest::newRow("pid-without-number") << QStringList{"-pid"}
                                        << "The option -pid requires an argument.";
    QTest::newRow("unknown-plugin") << QStringList{"-load", "Nothing"}
                                    << "The plugin \"Nothing\" does not exist.";
    // With a settings path given, -test is reported like any unknown option.
    // testOptionWithoutSettingsPath() covers the case where a temporary settings folder is made
    // first.
    QTest::newRow("test-option-with-settings-path") << QStringList{"-test"}
                                                    << "Unknown option -test";
}

void tst_Startup::rejectedCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // A rejected command line ends with -1, whereas a Core plugin that cannot be used ends with 1.
    QCOMPARE(run(settingsArguments() + arguments), -1);
    // The order matters: first the error, then the usage text in a box of its own.
    const QStringList expected{critical(error), preformatted(QString::fromLatin1(usageText))};
    QCOMPARE(m_boxes, expected);
    // The settings path was given, so nothing may be left in the temporary folder.
    QCOMPARE(QDir(m_tempPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void tst_Startup::unusableCore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CoreChange>("change");
    QTest::addColumn<QString>("error");

    // Excluding everything and excluding Core by name must lead to the same message, as both leave
    // Core disabled.
    QTest::newRow("noload-all") << QStringList{"-noload", "all"} << CoreChange::None
                                << "Failed to load core: Core plugin is disabled.";
    QTest::newRow("noload-core") << QStringList{"-noload", "Core"} << CoreChange::None
                                 << "Failed to load core: Core plugin is disabled.";
    QTest::newRow("metadata-error") << QStringList() << CoreChange::InvalidVersion
                                    << "Failed to load core: Value \"3.6.1.2\" for key "
                                       "\"Version\" has invalid format";
}

void tst_Startup::unusableCore()
{
    QFETCH(QStringList, arguments);
    QFETCH(CoreChange, change);
    QFETCH(QString, error);

    provideStaticPlugins(change);
    // "+" binds tighter than "<<", so -version is appended to the joined list. It shows that the
    // Core error takes precedence: the result is 1 and one critical box, not 0 and the version
    // text.
    QCOMPARE(run(settingsArguments() + arguments << "-version"), 1);
    QCOMPARE(m_boxes, QStringList{critical(error)});
}

void tst_Startup::coreFailsToInitialize()
{
    provideStaticPlugins(CoreChange::InitializeFails);
    bool eventLoopReached = false;
    const int exitCode = run(settingsArguments(), [&] {
        eventLoopReached = true;
        // Ends the event loop should it be reached after all, so that a regression shows up as a
        // failed check and not as a test that hangs.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(m_boxes, QStringList{critical(
        "Failed to load core: Plugin initialization failed: no main window")});
    QVERIFY(!eventLoopReached);
}

void tst_Startup::missingCoreNamesThePluginPaths()
{
    provideStaticPlugins(CoreChange::Missing);
    // One path has a backslash, to show that separators are normalised: "first\custom" is expected
    // as "first/custom" before the conversion to native separators.
    const QStringList arguments{"-pluginpath", "first\\custom", "-pluginpath", "second"};
    QCOMPARE(run(settingsArguments() + arguments), 1);

    // The order is part of the expectation: the folder relative to the application, the user's
    // data folder, then the command line's paths as given. The list must be built after run(),
    // because m_applicationDirPath is filled in when the box comes up.
    const QStringList pluginPaths{
        QDir(m_applicationDirPath + QLatin1String("/..")).canonicalPath()
                + QLatin1String("/NOT_USED/vortane/plugins"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QLatin1String("/SkelbProject/vortane/plugins/3.6.1"),
        QLatin1String("first/custom"),
        QLatin1String("second")};
    const QString error = QLatin1String("Failed to load core: Could not find Core plugin in ")
                          + QDir::toNativeSeparators(pluginPaths.join(QLatin1Char(',')));
    QCOMPARE(m_boxes, QStringList{critical(error)});
}

void tst_Startup::settingsPathWithBackslashes()
{
    const QString settingsPath = m_settingsDir->path() + QLatin1String("/nested/folder");
    QString withBackslashes = settingsPath;
    withBackslashes.replace(QLatin1Char('/'), QLatin1Char('\\'));

    // Passes its own -settingspath in place of settingsArguments(). The version option ends the
    // run early, yet the settings folder must exist by then.
    QCOMPARE(run({"-settingspath", withBackslashes, "-version"}), 0);
    QCOMPARE(m_boxes, QStringList{preformatted(versionText())});
    // Looks below the path with forward slashes. On Unix a backslash is an ordinary file name
    // character, so an unconverted path would have created something else and this folder would be
    // missing.
    QVERIFY(QFileInfo(settingsPath + QLatin1String("/SkelbProject")).isDir());
}

void tst_Startup::testOptionWithoutSettingsPath()
{
    QStringList foldersWhileShown;
    // Runs for both expected boxes, and the second listing overwrites the first, so the check
    // below applies to the moment the usage text is up.
    m_whileBoxShown = [&] {
        foldersWhileShown = QDir(m_tempPath).entryList({"orb-test-settings-*"}, QDir::Dirs);
    };

    QCOMPARE(run({"-test"}), -1);
    const QStringList expected{critical("Unknown option -test"),
                               preformatted(QString::fromLatin1(usageText))};
    QCOMPARE(m_boxes, expected);
    // Together with the next check this pins the folder's lifetime: exactly one exists while the
    // box is up, and none is left after the run.
    QCOMPARE(foldersWhileShown.size(), 1);
    QCOMPARE(QDir(m_tempPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void tst_Startup::testOptionWithoutTemporaryFolder()
{
    // A regular file in the place of the temporary folder makes it impossible to create a folder
    // below it.
    const QString notAFolder = m_tempRoot.path() + QLatin1String("/not-a-folder");
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", QFile::encodeName(notAFolder));
    const int exitCode = run({"-test"});
    // Restored before the comparisons, because a failing QCOMPARE leaves the function and the
    // following tests would then run with the unusable path.
    qputenv("TMPDIR", QFile::encodeName(m_tempPath));

    QCOMPARE(exitCode, 1);
    // This failure is reported by the exit code alone, with no box.
    QCOMPARE(m_boxes, QStringList());
}

void tst_Startup::normalStartRunsAndShutsDownAllPlugins()
{
    QStringList names;
    QStringList errors;
    QVector<PluginSpec::State> statesBeforeEventLoop;
    QVector<PluginSpec::State> statesAfterShutdown;
    QStringList applicationData;

    const int exitCode = run(settingsArguments(), [&] {
        // Copies the values out during the run, since they are compared after run() has returned
        // and the plugins have been shut down.
        for (const PluginSpec *spec : PluginManager::plugins()) {
            names.append(spec->name());
            statesBeforeEventLoop.append(spec->state());
            if (spec->hasError())
                errors.append(spec->name() + QLatin1String(": ") + spec->errorString());
        }
        applicationData = QStringList{QCoreApplication::applicationName(),
                                      QCoreApplication::applicationVersion(),
                                      QCoreApplication::organizationName()};
        // Quits as soon as the plugin manager reports that initialisation is complete. The
        // connection is made before the event loop runs, so the signal is not missed.
        QObject::connect(PluginManager::instance(), &PluginManager::initializationDone,
                         qApp, &QCoreApplication::quit);
        // Connected after the start-up's own connection, so this sees the result.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [&] {
            for (const PluginSpec *spec : PluginManager::plugins())
                statesAfterShutdown.append(spec->state());
        });
        // Upper limit of 30 seconds. Exit code 2 tells a start-up that never finished apart from a
        // normal end with 0.
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });

    QCOMPARE(exitCode, 0);
    QCOMPARE(errors, QStringList());
    QCOMPARE(names.size(), 13);
    // One state per plugin: 13 in total, Running before the event loop and Deleted once the
    // application is about to quit.
    QCOMPARE(statesBeforeEventLoop, QVector<PluginSpec::State>(13, PluginSpec::Running));
    QCOMPARE(statesAfterShutdown, QVector<PluginSpec::State>(13, PluginSpec::Deleted));
    const QStringList expectedApplicationData{"Vortane", "3.6.1", "SkelbProject"};
    QCOMPARE(applicationData, expectedApplicationData);
    QCOMPARE(m_boxes, QStringList());
}

// After File > Exit the settings are written once more, when the plugin
// manager deletes them: nothing set after the window closed is lost.
void tst_Startup::exitWritesWhatIsSetWhileShuttingDown()
{
    // The path follows from the settings folder plus the organisation and application names.
    const QString fileName = m_settingsDir->path() + QLatin1String("/SkelbProject/Vortane.ini");
    // What the close writes reaches the disk in the one write at the end.
    QByteArray onDiskAfterClose;
    const int exitCode = run(settingsArguments(), [&] {
        TestLib::afterStartUp(0, [] {
            // Connected before the exit action is triggered, so the value 7 is set while the close
            // asks for settings to be saved.
            QObject::connect(Core::ICore::instance(), &Core::ICore::saveSettingsRequested, [] {
                PluginManager::settings()->setValue(QLatin1String("Test/SavedOnClose"), 7);
            });
            Core::ActionManager::command("Vortane.Exit")->action()->trigger();
        });
        // Connected after the start-up's own connection: the plugins are gone.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [&] {
            // The file is read before the next value is set, so the bytes show what the close
            // alone had put on disk. If the file cannot be opened, the array stays empty, which
            // also satisfies the check that the key is absent.
            QFile file(fileName);
            if (file.open(QIODevice::ReadOnly))
                onDiskAfterClose = file.readAll();
            // Set when the close is already over, so it can reach the file just through the final
            // write.
            PluginManager::settings()->setValue(QLatin1String("Test/SetWhileShuttingDown"), 42);
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });

    QCOMPARE(exitCode, 0);
    QVERIFY(!onDiskAfterClose.contains("SavedOnClose"));
    // Opened after the run, so it reads the final file. Both 7 and 42 have to be in it.
    QSettings written(fileName, QSettings::IniFormat);
    QCOMPARE(written.value(QLatin1String("Test/SavedOnClose")).toInt(), 7);
    QCOMPARE(written.value(QLatin1String("Test/SetWhileShuttingDown")).toInt(), 42);
    QVERIFY(written.contains(QLatin1String("MainWindow/WindowGeometry")));
    QCOMPARE(m_boxes, QStringList());
}

// What the start-up sets up before the plugins run, and the file-open
// request of the system reaching the Core plugin.
void tst_Startup::preparedApplicationOpensRequestedFiles()
{
    const QString file = m_settingsDir->path() + QLatin1String("/opened.txt");
    {
        // The inner block closes the file and so flushes the text before the application opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("text\n");
    }
    QStringList prepared;
    bool opened = false;
    const int idealThreads = QThread::idealThreadCount();
    const int exitCode = run(settingsArguments(), [&] {
        // The style is the theme's by now.
        prepared << QString::number(QThreadPool::globalInstance()->maxThreadCount())
                 << QString::number(QLoggingCategory("orb.startuptest").isDebugEnabled())
                 << QString::number(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
        TestLib::afterStartUp(0, [&] {
            // sendEvent() delivers synchronously, so the document can be looked up on the next
            // line, before quit() starts the shutdown that would close it.
            QFileOpenEvent event(file);
            QCoreApplication::sendEvent(qApp, &event);
            opened = Core::DocumentModel::documentForFilePath(file) != nullptr;
            QCoreApplication::quit();
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });

    QCOMPARE(exitCode, 0);
    // Twice the ideal thread count, but at least 4: 8 ideal threads give 16, and 1 gives 4. When
    // Qt cannot determine the count it returns -1, and the result is again 4.
    const QStringList expected{QString::number(qMax(4, 2 * idealThreads)), "0", "1"};
    QCOMPARE(prepared, expected);
    QVERIFY(opened);
    QCOMPARE(m_boxes, QStringList());
}

void tst_Startup::fileOpenEventBecomesRequest()
{
    // Qt keeps references to argc and argv, so they have to outlive the application object; being
    // declared first, they are destroyed after it. The name is an array because argv needs
    // writable characters.
    int argc = 1;
    char program[] = "tst_startup";
    char *argv[] = {program, nullptr};
    SharedTools::QtSingleApplication app(QLatin1String("Vortane"), argc, argv);
    QSignalSpy spy(&app, &SharedTools::QtSingleApplication::fileOpenRequest);

    QFileOpenEvent event(QLatin1String("/projects/main.cpp"));
    // A true result means the application handled the event. The signal must have come exactly
    // once, with the path unchanged.
    QVERIFY(QCoreApplication::sendEvent(&app, &event));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QLatin1String("/projects/main.cpp"));
}

void tst_Startup::preformattedHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    QTest::newRow("plain") << "  a b\n" << "<html><pre>  a b\n</pre></html>";
    // Angle brackets and the ampersand are escaped, while quotes stay as they are and white space
    // is kept by the pre element.
    QTest::newRow("markup") << "-load <plugin> & \"all\""
                            << "<html><pre>-load &lt;plugin&gt; &amp; \"all\"</pre></html>";
    // Text that already looks like an entity is escaped again, so the reader sees "&lt;" and not
    // "<".
    QTest::newRow("entity-stays-text") << "&lt;" << "<html><pre>&amp;lt;</pre></html>";
}

void tst_Startup::preformattedHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);

    // The leading "::" selects the free function; without it the name would resolve to this test
    // slot.
    QCOMPARE(::preformattedHtml(text), html);
}

void tst_Startup::criticalBoxShowsTextAsItStands_data()
{
    QTest::addColumn<QString>("text");

    // A file name on the command line that starts with "-" ends up in the
    // parser's error text.
    QTest::newRow("option-with-markup") << "Unknown option -<img src=\"a.png\"><b>x</b>.cpp";
    QTest::newRow("plugin-path-with-markup")
            << "Failed to load core: Could not find Core plugin in <i>/opt</i>,/usr";
    QTest::newRow("plain") << "Failed to load core: Core plugin is disabled.";
}

// Without the hooks: the boxes the user sees.
void tst_Startup::criticalBoxShowsTextAsItStands()
{
    QFETCH(QString, text);

    int argc = 1;
    char program[] = "tst_startup";
    char *argv[] = {program, nullptr};
    QApplication app(argc, argv);
    // Removing the hooks makes showCriticalBox() open a real box, for which the application object
    // above is needed.
    setMessageBoxHooks({});
    // Has to be set up before the box opens, because a modal box blocks until a button is pressed.
    const QSharedPointer<TestLib::ModalBoxSeen> seen = TestLib::pressOnNextModalBox({"OK"});
    showCriticalBox(text);
    // Put back before the checks, which may leave the function early; later runs would otherwise
    // open real boxes and wait for input.
    installBoxHooks();

    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QLatin1String("Vortane"));
    QCOMPARE(seen->buttons, QStringList{"OK"});
    // Compares what is displayed under the box's text format and not just the string it was given.
    // If the markup were interpreted, the tags would vanish from the text and the img tag would
    // count as an image.
    const TestLib::ShownPlainText shown = TestLib::shownPlainText(seen->text, seen->textFormat);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.images, 0);
}

void tst_Startup::forwardFailureQuestion()
{
    int argc = 1;
    char program[] = "tst_startup";
    char *argv[] = {program, nullptr};
    QApplication app(argc, argv);
    setMessageBoxHooks({});
    const QSharedPointer<TestLib::ModalBoxSeen> seen = TestLib::pressOnNextModalBox({"Retry"});
    // Blocks until the helper has pressed Retry, so the returned answer shows that the pressed
    // button is passed on to the caller.
    const QMessageBox::StandardButton answer = askAfterForwardFailure();
    installBoxHooks();

    QVERIFY(seen->shown);
    QCOMPARE(answer, QMessageBox::Retry);
    QCOMPARE(seen->windowTitle, QLatin1String("Could not send message"));
    QCOMPARE(seen->text, QLatin1String(
        "Unable to send command line arguments to the already running instance. It appears to "
        "be not responding. Do you want to start a new instance of Orbelin?"));
    QStringList buttons = seen->buttons;
    // Qt arranges dialog buttons by platform convention, so the names are sorted before they are
    // compared.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"No", "Retry", "Yes"}));
}

// Creates no application object, as the start-up and several tests create their own and a second
// one may not exist beside them.
QTEST_APPLESS_MAIN(tst_Startup)

#include "tst_startup.moc"
