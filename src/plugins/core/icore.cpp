#include "icore.h"

#include "mainwindow.h"
#include "iwizardfactory.h"
#include "windowsupport.h"
#include "dialogs/newdialog.h"

#include <extensionsystem/pluginmanager.h>

#include <utils/orbassert.h>

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

namespace Core {

using ExtensionSystem::PluginManager;

static ICore *m_instance = nullptr;
static Internal::MainWindow *m_mainwindow = nullptr;
static bool m_newItemDialogRunning = false;
static bool m_windowPainted = false;
static bool m_saveWhenPainted = false;

static QString compilerString()
{
#if defined(Q_CC_CLANG)
    return QLatin1String("Clang ") + QString::number(__clang_major__) + QLatin1Char('.')
           + QString::number(__clang_minor__);
#elif defined(Q_CC_GNU)
    return QLatin1String("GCC ") + QLatin1String(__VERSION__);
#elif defined(Q_CC_MSVC)
    if (_MSC_VER >= 1900)
        return QLatin1String("MSVC 2015");
    return QLatin1String("MSVC");
#else
    return QLatin1String("<unknown compiler>");
#endif
}

ICore::ICore(Internal::MainWindow *mainwindow)
{
    m_instance = this;
    m_mainwindow = mainwindow;
    m_windowPainted = false;
    m_saveWhenPainted = false;
    // Write the settings files once, after every plugin has initialised. The
    // writes wait for the disk, so a shown window gets its first paint first.
    connect(PluginManager::instance(), &PluginManager::initializationDone, this, [] {
        if (m_mainwindow && m_mainwindow->isVisible() && !m_windowPainted)
            m_saveWhenPainted = true;
        else
            saveSettings();
    });
    connect(this, &ICore::firstWindowPainted, this, [] {
        m_windowPainted = true;
        if (m_saveWhenPainted) {
            m_saveWhenPainted = false;
            saveSettings();
        }
    });
    connect(PluginManager::instance(), &PluginManager::testsFinished,
            this, &ICore::finishTests);
}

ICore::~ICore()
{
    m_instance = nullptr;
    m_mainwindow = nullptr;
}

void ICore::finishTests(int failedTests)
{
    emit coreAboutToClose();
    QCoreApplication::exit(failedTests);
}

ICore *ICore::instance()
{
    return m_instance;
}

QWidget *ICore::mainWindow()
{
    return m_mainwindow;
}

QStatusBar *ICore::statusBar()
{
    return m_mainwindow ? m_mainwindow->statusBar() : nullptr;
}

QWidget *ICore::dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return m_mainwindow;
}

void ICore::raiseWindow(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    if (window == m_mainwindow)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

QSettings *ICore::settings(QSettings::Scope scope)
{
    if (scope == QSettings::UserScope)
        return PluginManager::settings();
    return PluginManager::globalSettings();
}

SettingsDatabase *ICore::settingsDatabase()
{
    return m_mainwindow ? m_mainwindow->settingsDatabase() : nullptr;
}

void ICore::saveSettings()
{
    // Listeners write their values first, so they reach the disk in this call.
    if (m_instance)
        emit m_instance->saveSettingsRequested();
    if (QSettings *global = PluginManager::globalSettings())
        global->sync();
    if (QSettings *user = PluginManager::settings())
        user->sync();
}

QString ICore::resourcePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QLatin1String("/../share/vortane"));
}

QString ICore::userResourcePath()
{
    QSettings *user = settings(QSettings::UserScope);
    const QString configDir = user ? QFileInfo(user->fileName()).path() : QString();
    const QString urp = configDir + QLatin1String("/vortane");
    if (!QFileInfo::exists(urp + QLatin1Char('/'))) {
        if (!QDir().mkpath(urp))
            qWarning() << "could not create" << urp;
    }
    return urp;
}

QString ICore::userInterfaceLanguage()
{
    return qApp->property("orb_locale").toString();
}

QString ICore::versionString()
{
    return tr("Vortane %1%2").arg(QLatin1String("3.6.1"), QString());
}

QString ICore::buildCompatibilityString()
{
    return tr("Based on Skelb (%1, %2 bit) and the TARN build system.")
        .arg(compilerString(), QString::number(QSysInfo::WordSize));
}

QString ICore::msgShowOptionsDialog()
{
    return QCoreApplication::translate("Core", "Configure...", "msgShowOptionsDialog");
}

QString ICore::msgShowOptionsDialogToolTip()
{
    return QCoreApplication::translate("Core", "Open Options dialog.",
                                       "msgShowOptionsDialogToolTip (non-mac version)");
}

QPrinter *ICore::printer()
{
    return m_mainwindow ? m_mainwindow->printer() : nullptr;
}

QStringList ICore::additionalAboutInformation()
{
    return m_mainwindow ? m_mainwindow->additionalAboutInformation() : QStringList();
}

bool ICore::showOptionsDialog(Id page, QWidget *parent)
{
    return m_mainwindow && m_mainwindow->showOptionsDialog(page, parent);
}

bool ICore::showWarningWithOptions(const QString &title, const QString &text,
                                   const QString &details, Id settingsId, QWidget *parent)
{
    return m_mainwindow
           && m_mainwindow->showWarningWithOptions(title, text, details, settingsId, parent);
}

bool ICore::isNewItemDialogRunning()
{
    return Internal::NewDialog::isRunning() || IWizardFactory::isWizardRunning();
}

void ICore::showNewItemDialog(const QString &title, const QList<IWizardFactory *> &factories,
                              const QString &defaultLocation, const QVariantMap &extraVariables)
{
    ORB_ASSERT(!isNewItemDialogRunning(), return);
    auto newDialog = new Internal::NewDialog(dialogParent());
    connect(newDialog, &QObject::destroyed, m_instance, &ICore::updateNewItemDialogState);
    newDialog->setWizardFactories(factories, defaultLocation, extraVariables);
    newDialog->setWindowTitle(title);
    newDialog->showDialog();
    if (m_instance)
        m_instance->updateNewItemDialogState();
}

void ICore::updateNewItemDialogState()
{
    const bool running = isNewItemDialogRunning();
    if (running == m_newItemDialogRunning)
        return;
    m_newItemDialogRunning = running;
    if (m_instance)
        emit m_instance->newItemDialogRunningChanged();
}

void ICore::openFiles(const QStringList &fileNames, OpenFilesFlags flags)
{
    if (m_mainwindow)
        m_mainwindow->openFiles(fileNames, flags);
}

IContext *ICore::currentContextObject()
{
    return m_mainwindow ? m_mainwindow->currentContextObject() : nullptr;
}

void ICore::addContextObject(IContext *context)
{
    if (m_mainwindow)
        m_mainwindow->addContextObject(context);
}

void ICore::removeContextObject(IContext *context)
{
    if (m_mainwindow)
        m_mainwindow->removeContextObject(context);
}

void ICore::updateAdditionalContexts(const Context &remove, const Context &add,
                                     ContextPriority priority)
{
    if (m_mainwindow)
        m_mainwindow->updateAdditionalContexts(remove, add, priority);
}

void ICore::addAdditionalContext(const Context &context, ContextPriority priority)
{
    updateAdditionalContexts(Context(), context, priority);
}

void ICore::removeAdditionalContext(const Context &context)
{
    updateAdditionalContexts(context, Context(), ContextPriority::Low);
}

void ICore::registerWindow(QWidget *window, const Context &context)
{
    // Owns itself: it goes with the window.
    new Internal::WindowSupport(window, context);
}

} // namespace Core
