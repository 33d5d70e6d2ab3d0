/*
 * Checks the C++ tools plugin from construction to the time after start-up: its model manager,
 * settings, menu, commands, macro variables and license template. Most tests build a PluginHost,
 * which stores user settings before it creates the core and its managers, and then call start() to
 * run the plugin's two start-up steps. The plugin manager, the core and the plugin are reached
 * through static accessors, so a test that needs them builds its own set and lets it go before the
 * next one. The table-driven tests pair stored settings or template text with the exact result.
 */
#include <cpptools/cppcodemodelsettings.h>
#include <cpptools/cppfilesettings.h>
#include <cpptools/cpplocatordata.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>
#include <cpptools/cpptoolssettings.h>
#include <cpptools/stringtable.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/documentmanager.h>
#include <core/icore.h>
#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/macroexpander.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;

// Qt Test runs these slots in the order they are declared, after initTestCase, and calls a slot
// ending in _data before its namesake to fill the table whose rows the namesake then goes through.
class tst_CppToolsPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initializeWiresTheManager();
    void constructedWithoutInitialize();
    void filesChangedInternallyAreReparsed();
    void cppMenu();
    void commands_data();
    void commands();
    void macroVariables();
    void suffixesWaitForTheWindow();
    void fileSettings_data();
    void fileSettings();
    void licenseTemplate_data();
    void licenseTemplate();
    void unreadableLicenseTemplate();
};

namespace {

// What a running program gives the plugin: user settings in a file of the
// test's own, the core, its managers and the Tools menu.
struct PluginHost
{
    // The settings go in through a member initializer because the core and the managers are
    // members too: by the time the constructor's body ran, they would already exist without the
    // user's values.
    explicit PluginHost(const QVariantMap &userSettings = {})
        : settingsInstalled(installSettings(userSettings))
    {
    }

    // Brings the plugin up as the plugin manager does.
    Internal::CppToolsPlugin *start()
    {
        // The plugin is made here and not with the host, so that a test can work with the core and
        // the settings alone, as licenseTemplate() does.
        plugin.reset(new Internal::CppToolsPlugin);
        QString error;
        // A failed initialize gives null, which callers check before they go on.
        if (!plugin->initialize({}, &error))
            return nullptr;
        // Has to follow a successful initialize(). start() does not emit the core's opened or
        // painted signals, so a test of work tied to them emits them itself.
        plugin->extensionsInitialized();
        return plugin.get();
    }

    // The result is always true and exists so that the call can initialize a member. It needs dir
    // for the file's path and pluginManager for setSettings, so both must be declared ahead of
    // settingsInstalled.
    bool installSettings(const QVariantMap &userSettings)
    {
        auto *settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
        for (auto it = userSettings.cbegin(), end = userSettings.cend(); it != end; ++it)
            settings->setValue(it.key(), it.value());
        ExtensionSystem::PluginManager::setSettings(settings);
        return true;
    }

    // Members are built top to bottom and destroyed bottom to top, so their order is the start-up
    // order. The plugin comes last and therefore goes first, while everything it was wired to
    // still exists.
    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    // Holds the place of installSettings() in the member order, between the plugin manager and the
    // core; the value itself is not read.
    bool settingsInstalled;
    Core::ICore core{nullptr};
    Core::VcsManager vcsManager;
    Core::DocumentManager documentManager{nullptr};
    Core::ActionManager actionManager;
    // The plugin's menu ends up inside this one, as cppMenu() checks, so it has to exist before
    // start() and after the action manager.
    Core::ActionContainer *toolsMenu = Core::ActionManager::createMenu("Vortane.Menu.Tools");
    std::unique_ptr<Internal::CppToolsPlugin> plugin;
};

// The context both header/source commands are registered for; commands() makes it current to see
// them enabled.
const char cppEditorContext[] = "CppEditor.C++Editor";

// Succeeds only if the file opens and takes all of contents. The bytes go out without line-end
// translation, and the destructor of QFile closes the file before the caller goes on to read it.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

void tst_CppToolsPlugin::initTestCase()
{
    // Sends the standard locations to test directories, so it comes before anything asks for one.
    QStandardPaths::setTestModeEnabled(true);
    // The short date format is taken once per process.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The plugin owns the manager and the settings the user stored; bringing
// it up starts no background work.
void tst_CppToolsPlugin::initializeWiresTheManager()
{
    // Set up by hand instead of through PluginHost, because only initialize() is looked at:
    // extensionsInitialized() is not called, and there is neither a document manager nor an action
    // manager.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ExtensionSystem::PluginManager pluginManager;
    auto *settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
    settings->setValue("CppTools/PCHUsage", 2);
    ExtensionSystem::PluginManager::setSettings(settings);
    Core::ICore core(nullptr);
    Core::VcsManager vcsManager;

    auto plugin = std::make_unique<Internal::CppToolsPlugin>();
    QCOMPARE(Internal::CppToolsPlugin::instance(), plugin.get());
    QString error;
    QVERIFY(plugin->initialize({}, &error));
    CppModelManager *manager = CppModelManager::instance();
    QCOMPARE(manager->parent(), plugin.get());
    const QSharedPointer<CppCodeModelSettings> codeModelSettings
            = Internal::CppToolsPlugin::codeModelSettings();
    QVERIFY(codeModelSettings);
    QCOMPARE(codeModelSettings->pchUsage(), 2);
    QCOMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);

    // disconnect() returns true only if it broke a connection, so these calls prove that the
    // signals were connected to the manager. The null stands for any slot of the receiver. The
    // links are gone afterwards, so a check that needs them has to come earlier.
    QVERIFY(disconnect(codeModelSettings.data(), &CppCodeModelSettings::changed, manager, nullptr));
    QVERIFY(disconnect(&vcsManager, &Core::VcsManager::repositoryChanged, manager, nullptr));

    // The symbol index, its filters, the C++ pages and the find scope join the
    // pool after the completion page; this host has no editor manager, so the
    // document filters stay out.
    QStringList pool;
    // Only class names in the CppTools namespace count, and nested ones such as CppTools::Internal
    // pass the same prefix test. The comparison below covers the order too, so moving a
    // registration changes the expected list.
    for (QObject *object : ExtensionSystem::PluginManager::allObjects()) {
        const QString className = QString::fromLatin1(object->metaObject()->className());
        if (className.startsWith("CppTools::"))
            pool << className;
    }
    QCOMPARE(pool, (QStringList{"CppTools::Internal::CompletionSettingsPage",
                                "CppTools::CppLocatorData",
                                "CppTools::Internal::CppLocatorFilter",
                                "CppTools::CppClassesFilter",
                                "CppTools::Internal::CppFunctionsFilter",
                                "CppTools::Internal::CppFileSettingsPage",
                                "CppTools::Internal::CppCodeModelSettingsPage",
                                "CppTools::Internal::SymbolsFindFilter",
                                "CppTools::Internal::CppCodeStyleSettingsPage"}));
    // value(0) gives null for an empty list, so missing locator data ends in the check below and
    // not in an access out of range.
    CppLocatorData *locatorData
            = ExtensionSystem::PluginManager::objectsOfType<CppLocatorData>().value(0);
    QVERIFY(locatorData);
    QVERIFY(disconnect(manager, &CppModelManager::documentUpdated, locatorData, nullptr));
    QVERIFY(disconnect(manager, &CppModelManager::aboutToRemoveFiles, locatorData, nullptr));
    QPointer<CppLocatorData> poolGuard(locatorData);

    // A QPointer clears itself when its object is destroyed. The raw pointers dangle after
    // reset(), so from there on only the guards may be looked at.
    QPointer<CppModelManager> guard(manager);
    plugin.reset();
    QVERIFY(!guard);
    QVERIFY(!poolGuard);
    QVERIFY(!Internal::CppToolsPlugin::instance());

    // A program started again in this process gets a manager of its own.
    CppModelManager *again = CppModelManager::instance();
    QCOMPARE(CPlusPlus::CppModelManagerBase::instance(), again);
    QVERIFY(again->snapshot().isEmpty());
    // With no plugin left to be its parent, the test has to delete this manager itself.
    delete again;
}

// The symbol searchers and the header/source lookup reach the plugin's
// objects before, or without, initialize.
void tst_CppToolsPlugin::constructedWithoutInitialize()
{
    // No settings, core or plugin manager exist here, so the accessors have to work with what the
    // constructor alone has made.
    Internal::CppToolsPlugin plugin;
    QCOMPARE(Internal::CppToolsPlugin::instance(), &plugin);
    const QString interned = Internal::CppToolsPlugin::stringTable().insert(QString("name"));
    QCOMPARE(interned, QString("name"));
    const QSharedPointer<Internal::CppFileSettings> fileSettings
            = Internal::CppToolsPlugin::fileSettings();
    QVERIFY(fileSettings);
    // Before initialize() the values are blank, not the defaults: the suffix is empty here, while
    // fromSettings() on an empty store gives "h", as the first row of fileSettings_data() shows.
    QVERIFY(fileSettings->headerSuffix.isEmpty());
    QVERIFY(fileSettings->headerSearchPaths.isEmpty());
    QVERIFY(Internal::CppToolsPlugin::codeModelSettings());
    QVERIFY(Internal::CppToolsPlugin::licenseTemplatePath().isEmpty());
    QVERIFY(!CppToolsSettings::instance());
}

// A file the program wrote itself is parsed again without a project.
void tst_CppToolsPlugin::filesChangedInternallyAreReparsed()
{
    PluginHost host;
    QVERIFY(host.start());
    const QString fileName = host.dir.filePath("written.cpp");
    QVERIFY(writeFile(fileName, "int written();\n"));

    CppModelManager *manager = CppModelManager::instance();
    // The spy is attached before the signal goes out, so no refresh is missed. wait() runs the
    // event loop for up to 30 seconds and counts only signals that arrive meanwhile, so the
    // refresh has to come after the emit has returned.
    QSignalSpy refreshed(manager, &CppModelManager::sourceFilesRefreshed);
    emit host.documentManager.filesChangedInternally({fileName});
    QVERIFY(refreshed.wait(30000));
    QCOMPARE(refreshed.first().first().value<QSet<QString>>(), QSet<QString>{fileName});
    QVERIFY(manager->snapshot().contains(fileName));
    // Lets work left on the shared thread pool end before the host and its manager are destroyed.
    QThreadPool::globalInstance()->waitForDone();
}

void tst_CppToolsPlugin::cppMenu()
{
    PluginHost host;
    Internal::CppToolsPlugin *plugin = host.start();
    QVERIFY(plugin);
    QVERIFY(CppToolsSettings::instance());
    QCOMPARE(CppToolsSettings::instance()->parent(), plugin);

    Core::ActionContainer *cppMenu = Core::ActionManager::actionContainer("CppTools.Tools.Menu");
    QVERIFY(cppMenu);
    QMenu *menu = cppMenu->menu();
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString("&C++"));
    QVERIFY(menu->isEnabled());
    // Equality with a one-element list means that the plugin added its submenu to the Tools menu
    // and nothing besides.
    QCOMPARE(host.toolsMenu->menu()->actions(), QList<QAction *>{menu->menuAction()});
    const QList<QAction *> expected{
        Core::ActionManager::command("CppTools.SwitchHeaderSource")->action(),
        Core::ActionManager::command("CppTools.OpenHeaderSourceInNextSplit")->action()};
    QCOMPARE(menu->actions(), expected);
}

void tst_CppToolsPlugin::commands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // The text of the condition that fails when the handler runs without a document. It differs
    // between the rows, which is how commands() tells the two handlers apart.
    QTest::addColumn<QString>("softAssertion");

    QTest::newRow("switch") << "CppTools.SwitchHeaderSource" << "Switch Header/Source"
                            << QKeySequence(Qt::Key_F4) << "currentDocument";
    // The shortcut is two strokes in sequence, Ctrl+E and then F4, passed as two arguments.
    QTest::newRow("next split") << "CppTools.OpenHeaderSourceInNextSplit"
                                << "Open Corresponding Header/Source in Next Split"
                                << QKeySequence(Qt::CTRL + Qt::Key_E, Qt::Key_F4) << "document";
}

// Both commands belong to the C++ editor: disabled until one is current,
// and then each reaches its own handler, which needs a current document.
void tst_CppToolsPlugin::commands()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, softAssertion);

    PluginHost host;
    QVERIFY(host.start());
    Core::Command *command = Core::ActionManager::command(Core::Id::fromString(id));
    QVERIFY(command);
    QCOMPARE(command->defaultKeySequence(), shortcut);
    QCOMPARE(command->keySequence(), shortcut);
    // registeredContexts() is called on the internal Action class, hence the cast, which checks
    // nothing and relies on the command being such an Action.
    QCOMPARE(static_cast<Core::Internal::Action *>(command)->registeredContexts(),
             Core::Context(cppEditorContext));
    QVERIFY(command->isScriptable());
    QCOMPARE(command->action()->text(), text);

    Core::ActionManager::setContext(Core::Context("Global Context"));
    QVERIFY(!command->action()->isEnabled());
    Core::ActionManager::setContext(Core::Context(cppEditorContext));
    QVERIFY(command->action()->isEnabled());

    // Qt Test fails a test whose expected message does not arrive, so this proves that the handler
    // ran and does more than keep the output quiet.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
            "SOFT ASSERT: \"" + softAssertion + "\" in file .*cpptools"));
    command->action()->trigger();
    Core::ActionManager::setContext(Core::Context());
}

void tst_CppToolsPlugin::macroVariables()
{
    // Separate from the host's directory, since the template's path has to be known before the
    // host, and with it host.dir, is built.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString templatePath = dir.filePath("license.txt");
    QVERIFY(writeFile(templatePath, "(C) %YEAR% %CLASS%"));

    PluginHost host({{"CppTools/LicenseTemplate", templatePath}});
    QVERIFY(host.start());
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    bool found = false;
    // The keywords have become variables that value() leaves unexpanded, and a newline is added
    // because the file has none. The text "other\n" further down already ends in one and gets no
    // second.
    QCOMPARE(expander->value("Cpp:LicenseTemplate", &found),
             QString("(C) %{CurrentDate:yyyy} %{Cpp:License:ClassName}\n"));
    QVERIFY(found);
    QCOMPARE(expander->value("Cpp:LicenseTemplatePath:FilePath"), templatePath);
    QCOMPARE(expander->value("Cpp:LicenseTemplatePath:FileName"), QString("license.txt"));
    const QList<QByteArray> visible = expander->visibleVariables();
    QVERIFY(visible.contains("Cpp:LicenseTemplate"));
    QVERIFY(visible.contains("Cpp:LicenseTemplatePath:FilePath"));
    QCOMPARE(expander->variableDescription("Cpp:LicenseTemplate"),
             QString("The license template."));

    // The template is read from the settings each time; the path is the
    // one loaded at start-up.
    const QString otherPath = dir.filePath("other.txt");
    QVERIFY(writeFile(otherPath, "other\n"));
    Core::ICore::settings()->setValue("CppTools/LicenseTemplate", otherPath);
    QCOMPARE(expander->value("Cpp:LicenseTemplate"), QString("other\n"));
    QCOMPARE(expander->value("Cpp:LicenseTemplatePath:FilePath"), templatePath);
}

// Setting the preferred suffixes parses the MIME database, which the
// start-up leaves to the time after the window has painted.
void tst_CppToolsPlugin::suffixesWaitForTheWindow()
{
    // Gives the first suffix of the type, or an empty string if it has none, and asks the database
    // afresh on each call.
    const auto preferred = [](const char *mimeType) {
        return Utils::MimeDatabase().mimeTypeForName(QLatin1String(mimeType)).suffixes().value(0);
    };
    PluginHost host({{"CppTools/HeaderSuffix", "hxx"}, {"CppTools/SourceSuffix", "cxx"}});
    QVERIFY(host.start());
    // The stored suffix is in the plugin's settings at once; only its transfer to the MIME
    // database waits.
    QCOMPARE(Internal::CppToolsPlugin::fileSettings()->headerSuffix, QString("hxx"));
    // Asking only for a difference keeps the test independent of the suffix the database puts
    // first by itself.
    QVERIFY(preferred("text/x-c++hdr") != "hxx");
    QVERIFY(preferred("text/x-c++src") != "cxx");
    // Even the core's opening comes before the window has painted.
    emit host.core.coreOpened();
    QVERIFY(preferred("text/x-c++hdr") != "hxx");
    emit host.core.firstWindowPainted();
    QCOMPARE(preferred("text/x-c++hdr"), QString("hxx"));
    QCOMPARE(preferred("text/x-c++src"), QString("cxx"));
}

void tst_CppToolsPlugin::fileSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("headerPrefixes");
    QTest::addColumn<QString>("headerSuffix");
    QTest::addColumn<QStringList>("headerSearchPaths");
    QTest::addColumn<QStringList>("sourcePrefixes");
    QTest::addColumn<QString>("sourceSuffix");
    QTest::addColumn<QStringList>("sourceSearchPaths");
    QTest::addColumn<bool>("lowerCaseFiles");
    QTest::addColumn<QString>("licenseTemplatePath");

    // Default paths are expected in the platform's notation, so "../include" is "..\include" on
    // Windows. The "stored" row expects its "../lib" back just as it was written.
    const QStringList defaultHeaderPaths{"include", "Include", QDir::toNativeSeparators("../include"),
                                         QDir::toNativeSeparators("../Include")};
    const QStringList defaultSourcePaths{QDir::toNativeSeparators("../src"),
                                         QDir::toNativeSeparators("../Src"), ".."};
    QTest::newRow("defaults") << QVariantMap() << QStringList() << "h" << defaultHeaderPaths
                              << QStringList() << "cpp" << defaultSourcePaths << true << "";
    QTest::newRow("stored")
            << QVariantMap{{"CppTools/HeaderPrefixes", QStringList{"i_"}},
                           {"CppTools/SourcePrefixes", QStringList{"s_", "t_"}},
                           {"CppTools/HeaderSuffix", "hpp"},
                           {"CppTools/SourceSuffix", "cc"},
                           {"CppTools/HeaderSearchPaths", QStringList{"inc"}},
                           {"CppTools/SourceSearchPaths", QStringList{"../lib", "."}},
                           {"CppTools/LowerCaseFiles", false},
                           {"CppTools/LicenseTemplate", "/t/license.txt"}}
            << QStringList{"i_"} << "hpp" << QStringList{"inc"} << QStringList{"s_", "t_"}
            << "cc" << QStringList{"../lib", "."} << false << "/t/license.txt";
    // A stored empty list replaces the defaults.
    QTest::newRow("empty search paths")
            << QVariantMap{{"CppTools/HeaderSearchPaths", QStringList()},
                           {"CppTools/SourceSearchPaths", QStringList()}}
            << QStringList() << "h" << QStringList() << QStringList() << "cpp" << QStringList()
            << true << "";
}

void tst_CppToolsPlugin::fileSettings()
{
    QFETCH(QVariantMap, stored);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath("user.ini"), QSettings::IniFormat);
    for (auto it = stored.cbegin(), end = stored.cend(); it != end; ++it)
        settings.setValue(it.key(), it.value());
    // Writes the values out before a second object is opened on the same path, which is the one
    // fromSettings() reads.
    settings.sync();
    QSettings reread(dir.filePath("user.ini"), QSettings::IniFormat);

    Internal::CppFileSettings fileSettings;
    fileSettings.fromSettings(&reread);
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(fileSettings.headerPrefixes, "headerPrefixes");
    QTEST(fileSettings.headerSuffix, "headerSuffix");
    QTEST(fileSettings.headerSearchPaths, "headerSearchPaths");
    QTEST(fileSettings.sourcePrefixes, "sourcePrefixes");
    QTEST(fileSettings.sourceSuffix, "sourceSuffix");
    QTEST(fileSettings.sourceSearchPaths, "sourceSearchPaths");
    QTEST(fileSettings.lowerCaseFiles, "lowerCaseFiles");
    QTEST(fileSettings.licenseTemplatePath, "licenseTemplatePath");
    // A group left open by fromSettings() would be put in front of each key the caller uses
    // afterwards.
    QCOMPARE(reread.group(), QString());
}

void tst_CppToolsPlugin::licenseTemplate_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("year and user") << QByteArray("Written %YEAR% by %USER%")
                                   << "Written %{CurrentDate:yyyy} by %{Env:USER}\n";
    QTest::newRow("month day file") << QByteArray("%DAY%.%MONTH% %FILENAME%\n")
                                    << "%{CurrentDate:d}.%{CurrentDate:M} %{Cpp:License:FileName}\n";
    // The doubled percent becomes one, and as no keyword is replaced in this text, the backslash
    // stays single. In the next row %YEAR% becomes a variable, and there the backslash is doubled.
    QTest::newRow("double percent") << QByteArray("100%% done C:\\dir")
                                    << "100% done C:\\dir\n";
    QTest::newRow("backslashes doubled") << QByteArray("%YEAR% C:\\dir")
                                         << "%{CurrentDate:yyyy} C:\\\\dir\n";
    // The first percent pairs with the one before YEAR, and " of " between them is no keyword.
    // Both stay, the scan goes on behind the second, and the percent after YEAR is left without a
    // partner, so the text comes out unchanged.
    QTest::newRow("unknown keyword swallows the next percent")
            << QByteArray("50% of %YEAR%") << "50% of %YEAR%\n";
    QTest::newRow("environment") << QByteArray("%$HOME%") << "%{Env:HOME}\n";
    QTest::newRow("empty environment name") << QByteArray("%$%") << "%{Env:}\n";
    QTest::newRow("unknown keyword") << QByteArray("%FOO% and %") << "%FOO% and %\n";
    QTest::newRow("lower case is unknown") << QByteArray("%year%") << "%year%\n";
    // The two percents in the middle are not taken for a doubled one: going left to right, the
    // first is already used up as the end of %YEAR%.
    QTest::newRow("replacement not scanned again") << QByteArray("%YEAR%%DAY%")
            << "%{CurrentDate:yyyy}%{CurrentDate:d}\n";
    // An empty file that can be read still gets its newline, unlike one that cannot be opened,
    // which gives an empty string.
    QTest::newRow("empty file") << QByteArray() << "\n";
    QTest::newRow("two-digit year widened") << QByteArray("%DATE%")
                                            << "%{CurrentDate:dd.MM.yyyy}\n";
    QTest::newRow("utf-8") << QByteArray("\xc2\xa9 %YEAR%") << QString::fromUtf8("\xc2\xa9 %{CurrentDate:yyyy}\n");
    // The size of 8 has to be given because the data contains zero bytes: without it, QByteArray
    // would stop at the first of them, after three bytes.
    QTest::newRow("byte-order mark") << QByteArray("\xff\xfe\xa9\x00 \x00!\x00", 8)
                                     << QString::fromUtf8("\xc2\xa9 !\n");
}

void tst_CppToolsPlugin::licenseTemplate()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    // The row with %DATE% holds only under this format, which initTestCase() sets through the
    // default locale; the yy in it is what becomes yyyy.
    QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QString("dd.MM.yy"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString templatePath = dir.filePath("license.txt");
    QVERIFY(writeFile(templatePath, contents));
    // licenseTemplate() is static and finds the path in the core's settings, so the plugin need
    // not be started.
    PluginHost host({{"CppTools/LicenseTemplate", templatePath}});
    QCOMPARE(Internal::CppFileSettings::licenseTemplate(), expected);
}

void tst_CppToolsPlugin::unreadableLicenseTemplate()
{
    PluginHost host;
    QCOMPARE(Internal::CppFileSettings::licenseTemplate(), QString());
    const QString missing = host.dir.filePath("missing.txt");
    Core::ICore::settings()->setValue("CppTools/LicenseTemplate", missing);
    // escape() keeps the dots in the path literal. The pattern ends at the colon, as the reason
    // behind it depends on the system.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            "^Unable to open the license template " + QRegularExpression::escape(missing) + ": "));
    QCOMPARE(Internal::CppFileSettings::licenseTemplate(), QString());
}

// Creates a QApplication, which the menus need.
QTEST_MAIN(tst_CppToolsPlugin)

#include "tst_cpptoolsplugin.moc"
