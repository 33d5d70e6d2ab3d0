// The saved state and the auto-save timer under load, with the pretend
// editor plugin of the tests:
//   - saveState and restoreState with 20,000 remembered editor states (the
//     map only grows) and 20 open documents: bytes and time, each < 200 ms;
//   - one auto-save timeout over 20 modified documents of 5 MB each: the
//     GUI thread pauses < 300 ms.
// Run by hand: bench_editorstate

#include <testlib/benchreport.h>
#include <testlib/fakeeditorkit.h>

#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

// Fills the settings with 20,000 editor states, opens 20 files through a pretend factory, then
// times a save of the state, its restore and one auto-save round. The steps build on each other:
// the saved bytes feed the restore, and the auto-save works on the documents the model holds
// afterwards. A refused state or a missing copy shows only in the printed text, not in the exit
// code.
static const int editorStates = 20000;
static const int openDocuments = 20;
static const int documentSize = 5 * 1000 * 1000;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    PluginManager pluginManager;
    auto settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
    PluginManager::setSettings(settings);
    // The states are put into the settings before readSettings runs, so that it can find them.
    // Entry 12345 is project/src123/file12345.cpp with the value "12345:25"; no such files are
    // written here.
    QVariantMap states;
    for (int i = 0; i < editorStates; ++i) {
        states.insert(dir.filePath(QString("project/src%1/file%2.cpp").arg(i / 100).arg(i)),
                      QByteArray::number(i) + ":" + QByteArray::number(i % 80));
    }
    settings->setValue("EditorManager/DocumentStates", states);

    auto documentManager = std::make_unique<DocumentManager>(nullptr);
    auto editorManager = std::make_unique<EditorManager>(nullptr);
    Internal::EditorManagerPrivate::readSettings();
    TestLib::FakeEditorSwitches switches;
    switches.shouldAutoSave = true;
    TestLib::FakeEditorFactory factory("Fake.Editor", {"text/plain"}, switches);
    PluginManager::addObject(&factory);

    const QByteArray big(documentSize, 'x');
    QList<TestLib::FakeDocument *> documents;
    for (int i = 0; i < openDocuments; ++i) {
        const QString path = TestLib::writeEditorFile(QDir(dir.path()), QString("doc%1.txt").arg(i));
        auto editor = static_cast<TestLib::FakeEditor *>(EditorManager::openEditor(path));
        if (!editor)
            return 1;
        documents << editor->fakeDocument();
    }

    QElapsedTimer timer;
    timer.start();
    const QByteArray state = EditorManager::saveState();
    TestLib::reportTime("saveState, 20,000 editor states", timer.elapsed(), 200);
    std::printf("  %d bytes\n", state.size());

    timer.restart();
    const bool restored = EditorManager::restoreState(state);
    TestLib::reportTime("restoreState, 20,000 editor states", timer.elapsed(), 200);
    if (!restored)
        std::printf("  the state was refused\n");

    // Pointers gathered before restoreState are dropped, as the restore may have replaced the
    // documents. Entries still marked as restored are activated first, so that their documents are
    // open when the model is asked for them.
    documents.clear();
    for (DocumentModel::Entry *entry : DocumentModel::entries()) {
        if (entry->isRestored)
            EditorManager::activateEditorForEntry(entry, EditorManager::KeepCurrentEditor);
    }
    for (IDocument *document : DocumentModel::openedDocuments()) {
        auto fake = static_cast<TestLib::FakeDocument *>(document);
        fake->contents = big;
        fake->setModified(true);
        documents << fake;
    }
    QTimer *autoSaveTimer = editorManager->findChild<QTimer *>("EditorManager::m_autoSaveTimer");
    if (!autoSaveTimer)
        return 1;
    timer.restart();
    // Invoked from the timer's own thread, the signal runs directly connected slots before the
    // call returns, so the elapsed time covers their work without waiting for the interval.
    QMetaObject::invokeMethod(autoSaveTimer, "timeout");
    TestLib::reportTime("one auto-save timeout, 20 modified 5 MB documents", timer.elapsed(), 300);
    int copies = 0;
    // Adds 1 for a copy of exactly 5,000,000 bytes; a missing file has size 0 and adds nothing.
    for (TestLib::FakeDocument *document : qAsConst(documents))
        copies += QFileInfo(document->filePath().toString() + ".autosave").size() == documentSize;
    std::printf("  %d of %d documents opened, %d copies written\n", documents.size(),
                openDocuments, copies);

    EditorManager::closeAllEditors(false);
    PluginManager::removeObject(&factory);
    // The managers go while the factory still exists. Left to the end of the scope, the factory
    // would be destroyed first, as it is declared after them.
    editorManager.reset();
    documentManager.reset();
    return 0;
}
