#pragma once

#include <testlib/fakeeditorkit.h>
#include <testlib/texteditorfactory.h>

#include <core/coreplugin.h>
#include <core/editormanager/editormanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QFile>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Outside any namespace, as the resource's init function is.
inline void fileFindEnvironmentInitResources()
{
    Q_INIT_RESOURCE(themes);
}

namespace TestLib {

// The Core plugin started as the program starts it: main window, editor and
// progress managers, the find plugin with its real results pane. Real text
// editors open plain text files; "Fake.ReadOnly" opens read-only documents.
// The objects that makePoolObjects returns join the pool before the find
// plugin collects its scopes.
class FileFindEnvironment
{
public:
    bool setUp(const std::function<QList<QObject *>()> &makePoolObjects, QString *error)
    {
        if (!dir.isValid())
            return false;
        fileFindEnvironmentInitResources();
        pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
        ExtensionSystem::PluginManager::setGlobalSettings(
            new QSettings(dir.filePath("global.ini"), QSettings::IniFormat));
        corePlugin.reset(new Core::Internal::CorePlugin);
        if (!corePlugin->initialize({}, error))
            return false;
        ExtensionSystem::PluginManager::addObject(&textEditorFactory);
        ExtensionSystem::PluginManager::addObject(&readOnlyFactory);
        if (makePoolObjects)
            m_poolObjects = makePoolObjects();
        for (QObject *object : qAsConst(m_poolObjects))
            ExtensionSystem::PluginManager::addObject(object);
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
        ExtensionSystem::PluginManager::removeObject(&readOnlyFactory);
        ExtensionSystem::PluginManager::removeObject(&textEditorFactory);
        corePlugin->aboutToShutdown();
        corePlugin.reset();
        // After the find dialog that showed their widgets.
        qDeleteAll(m_poolObjects);
        m_poolObjects.clear();
        pluginManager.reset();
    }

    QString writeFile(const QString &name, const QByteArray &contents)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            return QString();
        return path;
    }

    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    std::unique_ptr<Core::Internal::CorePlugin> corePlugin;
    TextEditorFactory textEditorFactory{"Test.FileFindEditor", {"text/plain"}};
    FakeEditorFactory readOnlyFactory{"Fake.ReadOnly", {}, readOnlySwitches()};

private:
    static FakeEditorSwitches readOnlySwitches()
    {
        FakeEditorSwitches switches;
        switches.readOnly = true;
        return switches;
    }

    QList<QObject *> m_poolObjects;
};

} // namespace TestLib
