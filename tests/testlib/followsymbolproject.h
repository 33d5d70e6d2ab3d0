#pragma once

#include <testlib/benchreport.h>
#include <testlib/texteditorpluginenvironment.h>

#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppeditorwidget.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/cpptoolsplugin.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <projectexplorer/sessionmanager.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace TestLib {

// The Core, text editor, C++ tools and C++ editor plugins started in order,
// files written below a temporary folder and indexed by the real model
// manager, and C++ editors opened on them through the editor manager.
// Tests using it depend on the C++ editor plugin.
class FollowSymbolProject
{
public:
    bool setUp(QString *error)
    {
        if (!env.setUp({}, error))
            return false;
        // Before the model manager, which follows the session's projects.
        session = std::make_unique<ProjectExplorer::SessionManager>(nullptr);
        cppToolsPlugin = std::make_unique<CppTools::Internal::CppToolsPlugin>();
        cppEditorPlugin = std::make_unique<CppEditor::Internal::CppEditorPlugin>();
        if (!cppToolsPlugin->initialize({}, error) || !cppEditorPlugin->initialize({}, error))
            return false;
        cppEditorPlugin->extensionsInitialized();
        cppToolsPlugin->extensionsInitialized();
        return true;
    }

    void tearDown()
    {
        if (!cppEditorPlugin)
            return;
        Core::EditorManager::closeAllEditors(false);
        QSet<QString> paths;
        const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
        for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
            paths << it.key().toString();
        CppTools::CppModelManager::instance()->removeFilesFromSnapshot(paths);
        cppEditorPlugin->aboutToShutdown();
        cppToolsPlugin->aboutToShutdown();
        cppEditorPlugin.reset();
        cppToolsPlugin.reset();
        session.reset();
        env.tearDown();
    }

    QString path(const QString &name) const { return env.dir.filePath(name); }

    bool write(const QString &name, const QByteArray &contents)
    {
        const QString filePath = path(name);
        if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
            return false;
        QFile file(filePath);
        return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
    }

    // Parses the files into the model manager's snapshot and waits for it.
    bool index(const QStringList &names, int timeoutMs = 60000)
    {
        QSet<QString> paths;
        for (const QString &name : names)
            paths << path(name);
        CppTools::CppModelManager::instance()->updateSourceFiles(paths).waitForFinished();
        return waitUntil([&paths] {
            const CPlusPlus::Snapshot snapshot = CppTools::CppModelManager::instance()->snapshot();
            for (const QString &filePath : paths) {
                if (!snapshot.contains(filePath))
                    return false;
            }
            return true;
        }, timeoutMs);
    }

    // A C++ editor on the file, its semantic information current; null when
    // it did not open or was not parsed in time.
    CppEditor::Internal::CppEditorWidget *open(const QString &name, int timeoutMs = 60000)
    {
        Core::IEditor *editor = Core::EditorManager::openEditor(path(name), "CppEditor.C++Editor");
        if (!editor)
            return nullptr;
        auto widget = qobject_cast<CppEditor::Internal::CppEditorWidget *>(editor->widget());
        if (!widget || !waitUntil([widget] { return widget->isSemanticInfoValidExceptLocalUses(); },
                                  timeoutMs)) {
            return nullptr;
        }
        return widget;
    }

    // The document position of the n-th (0-based) occurrence of the marker
    // text, plus the offset; -1 when there is none.
    static int position(const QTextDocument *document, const QString &marker, int offset = 0,
                        int occurrence = 0)
    {
        const QString text = document->toPlainText();
        int at = -1;
        for (int i = 0; i <= occurrence; ++i) {
            at = text.indexOf(marker, at + 1);
            if (at < 0)
                return -1;
        }
        return at + offset;
    }

    TextEditorPluginEnvironment env;
    std::unique_ptr<ProjectExplorer::SessionManager> session;
    std::unique_ptr<CppTools::Internal::CppToolsPlugin> cppToolsPlugin;
    std::unique_ptr<CppEditor::Internal::CppEditorPlugin> cppEditorPlugin;
};

} // namespace TestLib
