#pragma once

#include <core/coreplugin.h>
#include <core/editormanager/editormanager.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/texteditorplugin.h>

#include <QObject>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// Outside any namespace, as the resource's init function is.
inline void textEditorPluginEnvironmentInitResources()
{
    Q_INIT_RESOURCE(themes);
}

namespace TestLib {

// The Core and text editor plugins started the way the plugin manager starts
// them, settings below a temporary folder. The pool objects join before the
// plugins' extensionsInitialized, so that both find them. Tests using it
// depend on the text editor plugin.
class TextEditorPluginEnvironment
{
public:
    bool setUp(const QList<QObject *> &poolObjects, QString *error)
    {
        if (!dir.isValid())
            return false;
        textEditorPluginEnvironmentInitResources();
        pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
            new QSettings(dir.filePath("global.ini"), QSettings::IniFormat));
        corePlugin = std::make_unique<Core::Internal::CorePlugin>();
        textEditorPlugin = std::make_unique<TextEditor::Internal::TextEditorPlugin>();
        if (!corePlugin->initialize({}, error) || !textEditorPlugin->initialize({}, error))
            return false;
        m_poolObjects = poolObjects;
        for (QObject *object : qAsConst(m_poolObjects))
            ExtensionSystem::PluginManager::addObject(object);
        // Dependents first, as the plugin manager orders them.
        textEditorPlugin->extensionsInitialized();
        corePlugin->extensionsInitialized();
        return true;
    }

    void tearDown()
    {
        if (!corePlugin)
            return;
        Core::EditorManager::closeAllEditors(false);
        for (QObject *object : qAsConst(m_poolObjects))
            ExtensionSystem::PluginManager::removeObject(object);
        textEditorPlugin->aboutToShutdown();
        corePlugin->aboutToShutdown();
        textEditorPlugin.reset();
        corePlugin.reset();
        pluginManager.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    std::unique_ptr<Core::Internal::CorePlugin> corePlugin;
    std::unique_ptr<TextEditor::Internal::TextEditorPlugin> textEditorPlugin;

private:
    QList<QObject *> m_poolObjects;
};

} // namespace TestLib
