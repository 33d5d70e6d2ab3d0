/*
 * Starts and shuts down the core of the application: command line, theme, main window, edit and
 * design modes, find, locator, wizards and macro variables. initialize() first checks that a theme
 * exists, then parseArguments() installs one and creates the window, find plugin and locator that
 * the later steps use. extensionsInitialized() and delayedInitialize() finish the set-up,
 * aboutToShutdown() passes the notice on to the find plugin and the window, and the destructor
 * takes apart what was built. Files handed over at run time go through remoteCommand(), which
 * fileOpenRequest() also uses.
 */
#include "coreplugin.h"

#include "designmode.h"
#include "documentmanager.h"
#include "editmode.h"
#include "fileutils.h"
#include "helpmanager.h"
#include "icore.h"
#include "idocument.h"
#include "infobar.h"
#include "iwizardfactory.h"
#include "mainwindow.h"
#include "modemanager.h"
#include "themesettings.h"
#include "find/findplugin.h"
#include "locator/locator.h"

#include <core/actionmanager/actionmanager.h>

#include <extensionsystem/pluginerroroverview.h>
#include <extensionsystem/pluginmanager.h>

#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>
#include <utils/pathchooser.h>
#include <utils/savefile.h>
#include <utils/theme.h>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QSettings>

#include <cstdlib>

namespace Core::Internal {

CorePlugin::CorePlugin()
{
    // Makes Id known to Qt's meta-type system, which queued signal connections need in order to
    // copy an argument of that type.
    qRegisterMetaType<Id>();
}

// Copes with an initialize() that stopped early: the pointers start as null, so deleting them does
// nothing and the guarded blocks are skipped. A mode leaves the object pool before it is deleted,
// so that the pool keeps no dangling pointer.
CorePlugin::~CorePlugin()
{
    IWizardFactory::destroyFeatureProviders();

    delete m_findPlugin;
    delete m_locator;

    if (m_editMode) {
        removeObject(m_editMode);
        delete m_editMode;
    }
    if (m_designMode) {
        // Mirrors extensionsInitialized(), which adds the mode under the same condition, so the
        // flag has to keep its value between the two.
        if (m_designMode->designModeIsRequired())
            removeObject(m_designMode);
        delete m_designMode;
    }

    delete m_mainWindow;
    Utils::setGlobalTheme(nullptr);
}

// Picks the theme in order of preference: the -theme argument, the stored setting, the first
// available theme. With themes A, B and C, a stored B and "-theme X", the search for X gives -1,
// the second search for B gives 1, and B is loaded.
void CorePlugin::parseArguments(const QStringList &arguments)
{
    const Id settingsThemeId = Id::fromSetting(
        ICore::settings()->value(QLatin1String("Core/OrbelinTheme"), QLatin1String("default")));
    Id themeId = settingsThemeId;
    QColor overrideColor;
    bool presentationMode = false;

    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-color")) {
            // value() yields an empty string past the end, so a trailing -color leaves an invalid
            // colour, which is ignored at the end of this method. The index then equals the list's
            // size, where at() would be out of range; the tests that follow therefore use value().
            overrideColor = QColor(arguments.value(i + 1));
            ++i;
        }
        if (arguments.value(i) == QLatin1String("-presentationMode"))
            presentationMode = true;
        if (arguments.value(i) == QLatin1String("-theme")) {
            const QString wanted = arguments.value(i + 1);
            themeId = wanted.isEmpty() ? Id() : Id::fromString(wanted);
            ++i;
        }
    }

    const QList<ThemeEntry> availableThemes = ThemeSettings::availableThemes();
    const auto indexOf = [&availableThemes](Id id) {
        for (int i = 0; i < availableThemes.size(); ++i) {
            if (availableThemes.at(i).id() == id)
                return i;
        }
        return -1;
    };
    int themeIndex = indexOf(themeId);
    if (themeIndex == -1)
        themeIndex = indexOf(settingsThemeId);
    if (themeIndex == -1)
        themeIndex = 0;

    QString themeError;
    if (themeIndex < availableThemes.size()
            && !Utils::Theme::canReadFile(availableThemes.at(themeIndex).filePath(), &themeError)) {
        // The first theme is one of ours.
        qWarning("%s", qPrintable(themeError));
        themeIndex = 0;
    }
    if (themeIndex < availableThemes.size()) {
        const ThemeEntry &entry = availableThemes.at(themeIndex);
        QSettings themeSettings(entry.filePath(), QSettings::IniFormat);
        // Has qApp as its parent because the theme must outlive this method; the plugin's
        // destructor clears the global pointer and does not delete the theme.
        auto theme = new Utils::Theme(entry.id().toString(), qApp);
        theme->readSettings(themeSettings);
        if (theme->flag(Utils::Theme::ApplyThemePaletteGlobally))
            QApplication::setPalette(theme->palette());
        Utils::setGlobalTheme(theme);
    }

    // The window's widgets take their colours from the theme installed above.
    m_mainWindow = new MainWindow;
    ActionManager::setPresentationModeEnabled(presentationMode);
    m_findPlugin = new FindPlugin;
    m_locator = new Locator;

    if (overrideColor.isValid())
        m_mainWindow->setOverrideColor(overrideColor);
}

bool CorePlugin::initialize(const QStringList &arguments, QString *errorString)
{
    // Checked before anything is created, since parseArguments() needs at least one entry for its
    // fallback to index 0 to find a theme.
    if (ThemeSettings::availableThemes().isEmpty()) {
        *errorString = tr("No themes found in installation.");
        return false;
    }
    // Comes before parseArguments(), which already calls
    // ActionManager::setPresentationModeEnabled().
    new ActionManager(this);
    // The result is not used here; the call precedes parseArguments(), which may replace the
    // application's palette.
    Utils::Theme::initialPalette();
    std::srand(unsigned(QDateTime::currentSecsSinceEpoch()));
    parseArguments(arguments);
    // A failed init() skips the modes, but the steps after the block still run and the failure is
    // returned at the end.
    const bool success = m_mainWindow->init(errorString);
    if (success) {
        m_editMode = new EditMode;
        addObject(m_editMode);
        ModeManager::activateMode(m_editMode->id());
        // Enters the pool only when some plugin asks for it.
        m_designMode = new DesignMode;
        InfoBar::initializeGloballySuppressed();
    }
    IWizardFactory::initialize();

    Utils::SaveFile::initializeUmask();
    m_findPlugin->initialize();
    m_locator->initialize(this);

    registerVariables();

    // The wizards' commands must exist before the settings list the shortcuts.
    connect(ICore::instance(), &ICore::optionsDialogRequested, this,
            [] { IWizardFactory::allWizardFactories(); });

    Utils::PathChooser::setContextMenuHandler(&CorePlugin::addPathChooserMenuActions);

    return success;
}

// The lambdas run when a variable is expanded, not here, so dates, times and directories are those
// of that moment.
void CorePlugin::registerVariables()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    expander->registerVariable("CurrentDate:ISO", tr("The current date (ISO)."),
                               [] { return QDate::currentDate().toString(Qt::ISODate); });
    expander->registerVariable("CurrentTime:ISO", tr("The current time (ISO)."),
                               [] { return QTime::currentTime().toString(Qt::ISODate); });
    expander->registerVariable("CurrentDate:RFC", tr("The current date (RFC2822)."),
                               [] { return QDate::currentDate().toString(Qt::RFC2822Date); });
    expander->registerVariable("CurrentTime:RFC", tr("The current time (RFC2822)."),
                               [] { return QTime::currentTime().toString(Qt::RFC2822Date); });
    expander->registerVariable("CurrentDate:Locale", tr("The current date (Locale)."), [] {
        return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    });
    expander->registerVariable("CurrentTime:Locale", tr("The current time (Locale)."), [] {
        return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    });
    expander->registerVariable("Config:DefaultProjectDirectory",
                               tr("The configured default directory for projects."),
                               [] { return DocumentManager::projectsDirectory(); });
    expander->registerVariable("Config:LastFileDialogDirectory",
                               tr("The directory last visited in a file dialog."),
                               [] { return DocumentManager::lastVisitedDirectory(); });
    // QVariant turns the bool into the text "true" or "false"; the other HostOs variables do the
    // same.
    expander->registerVariable("HostOs:isWindows", tr("Is Vortane running on Windows?"), [] {
        return QVariant(Utils::HostOsInfo::isWindowsHost()).toString();
    });
    expander->registerVariable("HostOs:isOSX", tr("Is Vortane running on OS X?"), [] {
        return QVariant(Utils::HostOsInfo::isMacHost()).toString();
    });
    expander->registerVariable("HostOs:isLinux", tr("Is Vortane running on Linux?"), [] {
        return QVariant(Utils::HostOsInfo::isLinuxHost()).toString();
    });
    expander->registerVariable("HostOs:isUnix",
                               tr("Is Vortane running on any unix-based platform?"), [] {
        return QVariant(Utils::HostOsInfo::isAnyUnixHost()).toString();
    });
    // The text after the prefix is used as the format: at five past two in the afternoon,
    // "CurrentTime:hh" gives 14.
    expander->registerPrefix("CurrentDate:", tr("The current date (QDate formatstring)."),
                             [](const QString &fmt) { return QDate::currentDate().toString(fmt); });
    expander->registerPrefix("CurrentTime:", tr("The current time (QTime formatstring)."),
                             [](const QString &fmt) { return QTime::currentTime().toString(fmt); });
    expander->registerPrefix("#:", tr("A comment."), [](const QString &) { return QString(); });
}

// Puts two actions above the existing entries, with a separator in between. Both go in before the
// same old first action, so they keep their order: a menu holding Cut becomes shell, terminal,
// separator, Cut. In an empty menu the null anchor makes insertAction() append, and no separator
// is needed.
void CorePlugin::addPathChooserMenuActions(Utils::PathChooser *pathChooser, QMenu *menu)
{
    QList<QAction *> actions = menu->actions();
    QAction *firstAction = actions.isEmpty() ? nullptr : actions.first();

    auto showInGraphicalShell = new QAction(FileUtils::msgGraphicalShellAction(), menu);
    // The path is read when the action is triggered, not when the menu is built. Naming
    // pathChooser as the context ends the connection when it is destroyed.
    connect(showInGraphicalShell, &QAction::triggered, pathChooser, [pathChooser] {
        FileUtils::showInGraphicalShell(pathChooser, pathChooser->path());
    });
    menu->insertAction(firstAction, showInGraphicalShell);

    auto showInTerminal = new QAction(FileUtils::msgTerminalAction(), menu);
    connect(showInTerminal, &QAction::triggered, pathChooser, [pathChooser] {
        FileUtils::openTerminal(pathChooser->path());
    });
    menu->insertAction(firstAction, showInTerminal);

    if (firstAction)
        menu->insertSeparator(firstAction);
}

// Requires a successful initialize(), since m_designMode is created only then. The design mode is
// added here because the other plugins have had their chance by now to mark it as required.
void CorePlugin::extensionsInitialized()
{
    if (m_designMode->designModeIsRequired())
        addObject(m_designMode);
    m_findPlugin->extensionsInitialized();
    m_locator->extensionsInitialized();
    m_mainWindow->extensionsInitialized();
    if (ExtensionSystem::PluginManager::hasPluginErrors()) {
        // show() returns at once, so start-up goes on behind the modal overview; WA_DeleteOnClose
        // frees it, which is why no pointer is kept.
        auto errorOverview = new ExtensionSystem::PluginErrorOverview(m_mainWindow);
        errorOverview->setAttribute(Qt::WA_DeleteOnClose);
        errorOverview->setModal(true);
        errorOverview->show();
    }
}

bool CorePlugin::delayedInitialize()
{
    HelpManager::setupHelpManager();
    m_locator->delayedInitialize();
    // Creates the wizard factories now rather than on first use.
    IWizardFactory::allWizardFactories();
    return true;
}

ExtensionSystem::IPlugin::ShutdownMode CorePlugin::aboutToShutdown()
{
    m_findPlugin->aboutToShutdown();
    m_mainWindow->aboutToShutdown();
    return Synchronous;
}

void CorePlugin::fileOpenRequest(const QString &path)
{
    remoteCommand({}, QString(), {path});
}

// The window is null until parseArguments() has created it, so a request that comes earlier opens
// nothing and returns null. Otherwise the window is raised even if no document was opened.
QObject *CorePlugin::remoteCommand(const QStringList &options, const QString &workingDirectory,
                                   const QStringList &arguments)
{
    Q_UNUSED(options)
    if (!m_mainWindow)
        return nullptr;
    IDocument *document = m_mainWindow->openFiles(
        arguments, ICore::OpenFilesFlags(ICore::SwitchToEditMode | ICore::LineNumbersInNames),
        workingDirectory);
    m_mainWindow->raiseWindow();
    return document;
}

} // namespace Core::Internal
