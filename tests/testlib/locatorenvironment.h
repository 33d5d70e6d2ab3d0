/*
 * Builds a small running program for locator tests in dependency order: plugin manager and
 * settings, action manager, main window, pool objects, then the locator. tearDown() undoes this in
 * reverse, because the later parts are built on the earlier ones. The members are public, so a
 * test reaches the locator and the window directly once setUp() has returned true.
 */
#pragma once

#include <core/actionmanager/actionmanager.h>
#include <core/locator/locator.h>
#include <core/mainwindow.h>

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <QObject>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace TestLib {

// The main window and a locator started as the Core plugin starts it, with
// the given objects in the pool before the locator collects its filters.
// Settings live below a temporary folder.
class LocatorEnvironment
{
public:
    bool setUp(const QList<QObject *> &poolObjects, QString *error)
    {
        if (!dir.isValid())
            return false;
        pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
            new QSettings(dir.filePath("global.ini"), QSettings::IniFormat));
        actionManager.reset(new Core::ActionManager);
        mainWindow.reset(new Core::Internal::MainWindow);
        if (!mainWindow->init(error))
            return false;
        mainWindow->extensionsInitialized();
        // Remembered so that tearDown() takes the same objects out of the pool; they are never
        // deleted here and stay the caller's.
        m_poolObjects = poolObjects;
        for (QObject *object : poolObjects)
            ExtensionSystem::PluginManager::addObject(object);
        plugin.reset(new Plugin);
        locator.reset(new Core::Internal::Locator);
        locator->initialize(plugin.get());
        locator->extensionsInitialized();
        return true;
    }

    void tearDown()
    {
        locator.reset();
        plugin.reset();
        // The objects leave the pool after the locator is gone but while the plugin manager still
        // exists.
        for (QObject *object : qAsConst(m_poolObjects))
            ExtensionSystem::PluginManager::removeObject(object);
        mainWindow.reset();
        actionManager.reset();
        pluginManager.reset();
    }

    class Plugin : public ExtensionSystem::IPlugin
    {
    public:
        bool initialize(const QStringList &, QString *) override { return true; }
        void extensionsInitialized() override {}
    };

    // Declared first and so destroyed last: the folder outlives the managers whose settings files
    // lie in it.
    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    std::unique_ptr<Core::ActionManager> actionManager;
    std::unique_ptr<Core::Internal::MainWindow> mainWindow;
    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<Core::Internal::Locator> locator;

private:
    QList<QObject *> m_poolObjects;
};

} // namespace TestLib
