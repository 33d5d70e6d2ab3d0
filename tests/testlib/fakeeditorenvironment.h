/*
 * Builds the plugin pool and the action, document and editor managers around a temporary folder,
 * so that files of one made-up MIME type open in a fake editor. A test calls setUp() first and
 * goes on only if it returned true, writes files with writeFile(), and calls tearDown() at the
 * end. The MIME type is registered before the factory that names it enters the pool.
 */
#pragma once

#include <testlib/fakeeditorkit.h>

#include <core/actionmanager/actionmanager.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestLib {

// The managers an editor test needs, with one fake factory for the files
// matching `glob` (MIME type `mimeType`), all below a temporary folder.
class FakeEditorEnvironment
{
public:
    bool setUp(const QString &mimeType, const QString &glob)
    {
        if (!dir.isValid())
            return false;
        const QString types = dir.filePath("types.xml");
        QFile file(types);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // With "text/x-fake" and "*.fake" the file declares that type for names ending in ".fake".
        // Both values are inserted unescaped, so they must be valid inside an XML attribute.
        file.write(QString::fromLatin1(
                       "<?xml version=\"1.0\"?>\n"
                       "<mime-info xmlns="
                       "\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>Fake</comment>\n"
                       "    <glob pattern=\"%2\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n").arg(mimeType, glob).toUtf8());
        file.close();
        Utils::MimeDatabase::addMimeTypes(types);

        pluginManager.reset(new ExtensionSystem::PluginManager);
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
        actionManager.reset(new Core::ActionManager);
        documentManager.reset(new Core::DocumentManager(nullptr));
        editorManager.reset(new Core::EditorManager(nullptr));
        factory.reset(new FakeEditorFactory("Fake.Editor", {mimeType}));
        ExtensionSystem::PluginManager::addObject(factory.get());
        return true;
    }

    // Needs a successful setUp(), since the factory is null before that. The factory leaves the
    // pool first, then the editor manager goes before the document manager, the reverse of their
    // creation.
    void tearDown()
    {
        ExtensionSystem::PluginManager::removeObject(factory.get());
        editorManager.reset();
        documentManager.reset();
    }

    QString writeFile(const QString &name) { return writeEditorFile(QDir(dir.path()), name); }

    // Declared first and so destroyed last: the folder with the settings file outlasts the
    // managers.
    QTemporaryDir dir;
    std::unique_ptr<ExtensionSystem::PluginManager> pluginManager;
    std::unique_ptr<Core::ActionManager> actionManager;
    std::unique_ptr<Core::DocumentManager> documentManager;
    std::unique_ptr<Core::EditorManager> editorManager;
    std::unique_ptr<FakeEditorFactory> factory;
};

} // namespace TestLib
