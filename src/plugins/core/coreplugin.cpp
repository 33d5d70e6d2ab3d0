#include "coreplugin.h"

#include "mainwindow.h"

#include <core/actionmanager/actionmanager.h>

#include <extensionsystem/pluginerroroverview.h>
#include <extensionsystem/pluginmanager.h>

#include <utils/savefile.h>

namespace Core::Internal {

CorePlugin::CorePlugin() = default;

CorePlugin::~CorePlugin()
{
    delete m_mainWindow;
}

bool CorePlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Utils::SaveFile::initializeUmask();
    // Before the main window, so that everything it builds can register commands.
    new ActionManager(this);
    m_mainWindow = new MainWindow;
    return true;
}

void CorePlugin::extensionsInitialized()
{
    if (ExtensionSystem::PluginManager::hasPluginErrors()) {
        auto errorOverview = new ExtensionSystem::PluginErrorOverview(m_mainWindow);
        errorOverview->setAttribute(Qt::WA_DeleteOnClose);
        errorOverview->setModal(true);
        errorOverview->show();
    }
}

void CorePlugin::fileOpenRequest(const QString &path)
{
    remoteCommand({}, QString(), {path});
}

QObject *CorePlugin::remoteCommand(const QStringList &options, const QString &workingDirectory,
                                   const QStringList &arguments)
{
    // Nothing can be opened before the main window has editors.
    return nullptr;
}

} // namespace Core::Internal
