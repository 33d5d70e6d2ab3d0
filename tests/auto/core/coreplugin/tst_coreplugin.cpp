/*
 * Runs the core plugin inside a test process and checks how command-line arguments and stored
 * settings decide the theme, base colour and presentation mode, then how macros, the path chooser
 * menu and remote file opening behave. One plugin manager with its own settings serves the whole
 * run, while startPlugin() swaps in a fresh plugin for each row that tests arguments. The last
 * three tests reuse whichever plugin was started last. Order matters at the start, because the
 * missing-themes test expects that no core object or global theme exists yet.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/coreplugin.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/imode.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>
#include <utils/fileutils.h>
#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>
#include <utils/pathchooser.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

namespace {

// A document that has only a file path. save() and reload() report success without touching the
// disk, so the path need not exist.
class TestDocument : public IDocument
{
public:
    explicit TestDocument(const QString &fileName)
    {
        setFilePath(Utils::FileName::fromString(fileName));
    }
    bool save(QString *, const QString &, bool) override { return true; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return false; }
    bool isSaveAsAllowed() const override { return false; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }
};

} // namespace

class tst_CorePlugin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last. The
    // tests between run in declaration order, once per row where a matching _data() function
    // exists.
    void initTestCase();
    void cleanupTestCase();
    // Runs first: the built-in themes come back only afterwards.
    void noThemesNoWindow();
    void themeChoice_data();
    void themeChoice();
    void colorOption_data();
    void colorOption();
    void presentationModeOption_data();
    void presentationModeOption();
    void macroVariables_data();
    void macroVariables();
    void pathChooserMenu();
    void remoteCommandOpensRelativeToWorkingFolder();

private:
    // Replaces m_plugin with a new plugin initialized from the arguments; extensionsInitialized()
    // is left to the caller.
    void startPlugin(const QStringList &arguments);

    // Declared first and therefore destroyed last, after the manager and the plugin that use
    // settings files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    // Null until the first startPlugin() call, so tests that don't start a plugin themselves have
    // to check it.
    std::unique_ptr<Internal::CorePlugin> m_plugin;
};

void tst_CorePlugin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // Both settings live in the temporary directory, so the user's own settings neither influence
    // the rows nor get changed by them.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
}

void tst_CorePlugin::cleanupTestCase()
{
    // The plugin goes before its manager. The check in between shows that destroying the plugin
    // also takes down the global theme.
    m_plugin.reset();
    QVERIFY(!Utils::globalTheme());
    m_manager.reset();
}

void tst_CorePlugin::startPlugin(const QStringList &arguments)
{
    // Destroys the old plugin before the new one is built. With the next line alone, the argument
    // would be constructed first and two plugins would exist for a moment.
    m_plugin.reset();
    m_plugin.reset(new Internal::CorePlugin);
    QString error;
    QVERIFY(m_plugin->initialize(arguments, &error));
    QCOMPARE(error, QString());
}

void tst_CorePlugin::noThemesNoWindow()
{
    // No installed or user themes exist here; take the built-in ones away too.
    Q_CLEANUP_RESOURCE(themes);
    // A local plugin, so m_plugin stays null and the failed start leaves nothing behind for later
    // tests.
    Internal::CorePlugin plugin;
    QString error;
    // Has to be set up before the call that logs. Qt Test also reports a failure if the expected
    // warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Warning: No themes found"));
    QVERIFY(!plugin.initialize({}, &error));
    QCOMPARE(error, QString("No themes found in installation."));
    // A failed start must leave no core singletons or theme, even while the plugin object itself
    // still exists.
    QVERIFY(!ICore::instance());
    QVERIFY(!ICore::mainWindow());
    QVERIFY(!ActionManager::instance());
    QVERIFY(!Utils::globalTheme());

    // The following tests need the built-in "default" and "dark" themes again.
    Q_INIT_RESOURCE(themes);
}

void tst_CorePlugin::themeChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    // An empty value means that themeChoice() removes the key instead of storing an empty id.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing stored") << QStringList() << QString() << "default";
    QTest::newRow("stored theme") << QStringList() << "dark" << "dark";
    QTest::newRow("-theme dark beats the setting")
        << QStringList{"-theme", "dark"} << "default" << "dark";
    QTest::newRow("unknown id falls back to the stored theme")
        << QStringList{"-theme", "nosuch"} << "dark" << "dark";
    // Neither "nosuch" nor "missing" names a theme, so both sources fail and the result is the
    // same as with nothing stored.
    QTest::newRow("unknown id and unknown setting take the first theme")
        << QStringList{"-theme", "nosuch"} << "missing" << "default";
    QTest::newRow("empty id falls back to the stored theme")
        << QStringList{"-theme", ""} << "dark" << "dark";
    // The path points at the dark theme while "default" is stored. Had the path been accepted, the
    // result would be "dark".
    QTest::newRow("a theme file path is no id")
        << QStringList{"-theme", ":/themes/dark.orbelintheme"} << "default" << "default";
    QTest::newRow("the later -theme wins")
        << QStringList{"-theme", "default", "-color", "red", "-theme", "dark"} << QString()
        << "dark";
}

void tst_CorePlugin::themeChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    // For the first row no plugin exists yet, so the settings must be reachable before a plugin is
    // started. The value has to be in place by then because startPlugin() picks the theme.
    QSettings *settings = ICore::settings();
    if (stored.isEmpty())
        settings->remove("Core/OrbelinTheme");
    else
        settings->setValue("Core/OrbelinTheme", stored);

    startPlugin(arguments);
    QVERIFY(Utils::globalTheme());
    QCOMPARE(Utils::globalTheme()->id(), expected);
    QVERIFY(ICore::mainWindow());
    // The dark theme asks for its palette to be the application's.
    if (expected == "dark") {
        QVERIFY(Utils::globalTheme()->flag(Utils::Theme::ApplyThemePaletteGlobally));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 Utils::globalTheme()->palette().color(QPalette::Window));
    }
    // Keeps this row's theme from deciding later plugin starts.
    settings->remove("Core/OrbelinTheme");
}

void tst_CorePlugin::colorOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QColor>("expected");

    // "-color" takes just one value; the option after it must not disturb the colour.
    QTest::newRow("named colour, then another option")
        << QStringList{"-color", "red", "-presentationMode"} << QColor(Qt::red);
    // Qt::green is pure #00ff00, whereas the colour name "green" would give QColor #008000.
    QTest::newRow("hexadecimal") << QStringList{"-color", "#00ff00"} << QColor(Qt::green);
    QTest::newRow("invalid colour keeps the stored one")
        << QStringList{"-color", "notacolour"} << QColor(Qt::blue);
}

void tst_CorePlugin::colorOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QColor, expected);

    // Blue differs from the red and green that the first rows expect, so those can only come from
    // the argument. The invalid row must fall back to this blue.
    ICore::settings()->setValue("MainWindow/Color", QColor(Qt::blue));
    startPlugin(arguments);
    // The base colour is checked only after this second start phase, which startPlugin() doesn't
    // run.
    m_plugin->extensionsInitialized();
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), expected);
    ICore::settings()->remove("MainWindow/Color");
}

void tst_CorePlugin::presentationModeOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("off by default") << QStringList() << false;
    QTest::newRow("alone") << QStringList{"-presentationMode"} << true;
    QTest::newRow("after a colour") << QStringList{"-color", "red", "-presentationMode"} << true;
    QTest::newRow("before a theme")
        << QStringList{"-presentationMode", "-theme", "dark"} << true;
    // "-theme" consumes the next argument whatever it looks like. "-presentationMode" is then an
    // unknown theme id and the mode stays off.
    QTest::newRow("taken as the theme's value")
        << QStringList{"-theme", "-presentationMode"} << false;
    QTest::newRow("case matters") << QStringList{"-presentationmode"} << false;
}

// Presentation mode shows the shortcut of every triggered command.
void tst_CorePlugin::presentationModeOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, enabled);

    startPlugin(arguments);
    QAction action(nullptr);
    Command *cmd = ActionManager::registerAction(&action, "Test.Presentation",
                                                 Context("Global Context"));
    // The pop-up displays a shortcut, so the command needs one.
    cmd->setDefaultKeySequence(QKeySequence("Ctrl+Alt+F9"));
    ICore::updateAdditionalContexts(Context(), Context());
    // Triggering a disabled action does nothing, which would let the rows expecting no pop-up pass
    // for the wrong reason.
    QVERIFY(cmd->action()->isEnabled());

    // Finds the pop-ups by class name through the meta-object, as their class is internal to
    // Utils.
    const auto popups = [] {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->inherits("Utils::Internal::FadingIndicatorPrivate"))
                found.append(widget);
        }
        return found;
    };
    // A new pop-up replaces the last one, so start without any.
    qDeleteAll(popups());
    cmd->action()->trigger();
    QCOMPARE(popups().size(), enabled ? 1 : 0);
    // The action is on the stack, so it is unregistered before it goes out of scope.
    ActionManager::unregisterAction(&action, "Test.Presentation");
}

void tst_CorePlugin::macroVariables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QDate today = QDate::currentDate();
    QTest::newRow("date format") << "%{CurrentDate:yyyy-MM-dd}" << today.toString("yyyy-MM-dd");
    // "ISO" is a keyword here, not a format string; for a date it gives the same text as
    // yyyy-MM-dd.
    QTest::newRow("date ISO") << "%{CurrentDate:ISO}" << today.toString(Qt::ISODate);
    QTest::newRow("comment disappears") << "a%{#:any text at all}b" << "ab";
    // The expected host values are computed at run time, so the rows aren't tied to one platform.
    QTest::newRow("windows host")
        << "%{HostOs:isWindows}"
        << QString(Utils::HostOsInfo::isWindowsHost() ? "true" : "false");
    QTest::newRow("linux host")
        << "%{HostOs:isLinux}" << QString(Utils::HostOsInfo::isLinuxHost() ? "true" : "false");
    QTest::newRow("unix host")
        << "%{HostOs:isUnix}" << QString(Utils::HostOsInfo::isAnyUnixHost() ? "true" : "false");
}

void tst_CorePlugin::macroVariables()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // A plugin is normally left over from the earlier tests; starting one here lets this test also
    // run alone.
    if (!m_plugin)
        startPlugin({});
    QCOMPARE(Utils::globalMacroExpander()->expand(text), expected);
}

void tst_CorePlugin::pathChooserMenu()
{
    if (!m_plugin)
        startPlugin({});
    Utils::PathChooser chooser;
    chooser.setPath(m_dir.path());
    const QList<QAction *> standard = chooser.lineEdit()->createStandardContextMenu()->actions();
    QVERIFY(!standard.isEmpty());

    // Stands in for a right click. The menu must open without blocking, or this emit would not
    // return to the checks.
    emit chooser.lineEdit()->customContextMenuRequested(QPoint());
    // The standard menu created above is a child of the line edit too, so the newest child menu is
    // the one just opened.
    auto menu = chooser.lineEdit()->findChildren<QMenu *>().last();
    const QList<QAction *> actions = menu->actions();
    QVERIFY(actions.size() >= 3);
    QCOMPARE(actions.at(0)->text(), QString("Show in Explorer"));
    QCOMPARE(actions.at(1)->text(), QString("Open Command Prompt Here"));
    QVERIFY(actions.at(2)->isSeparator());
    // Two path entries and a separator come first, hence 3 extra actions, and the first standard
    // action moves from index 0 to 3. Texts are compared because the two menus have separate
    // action objects.
    QCOMPARE(actions.size(), standard.size() + 3);
    QCOMPARE(actions.at(3)->text(), standard.first()->text());
    menu->close();
}

void tst_CorePlugin::remoteCommandOpensRelativeToWorkingFolder()
{
    if (!m_plugin)
        startPlugin({});
    QStringList opened;
    // Owns the documents, as the opener hands out plain pointers. Declared before the factory, so
    // what the opener captures by reference outlives it.
    std::vector<std::unique_ptr<TestDocument>> documents;
    IDocumentFactory factory;
    factory.setMimeTypes({"text/plain"});
    factory.setOpener([&](const QString &fileName) -> IDocument * {
        opened.append(fileName);
        documents.emplace_back(new TestDocument(fileName));
        return documents.back().get();
    });
    PluginManager::addObject(&factory);

    const QString workingFolder = m_dir.filePath("second-start");
    // Minimized on purpose, to show that the remote command brings the window back.
    ICore::mainWindow()->setWindowState(Qt::WindowMinimized);
    QObject *result = m_plugin->remoteCommand({"-client"}, workingFolder,
                                              {"notes.txt", "../other.txt"});
    // Removed before the first check, since a failing check returns at once and would leave the
    // manager with a pointer to a dead stack object.
    PluginManager::removeObject(&factory);

    // The folder "second-start" is never created; paths are resolved as text.
    // "second-start/../other.txt" becomes "other.txt" directly in the temporary directory.
    QCOMPARE(opened, QStringList({workingFolder + "/notes.txt", m_dir.filePath("other.txt")}));
    QVERIFY(!ICore::mainWindow()->isMinimized());
    // With two files opened, the result is the document of the first one.
    QCOMPARE(result, documents.front().get());
    QVERIFY(ModeManager::currentMode());
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
}

QTEST_MAIN(tst_CorePlugin)

#include "tst_coreplugin.moc"
