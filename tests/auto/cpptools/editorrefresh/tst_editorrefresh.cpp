/*
 * Counts how often the processors of two registered editor documents run while a project is
 * updated and tabs are switched. The main window, edit mode and editor manager are the program's
 * own, with editors from a fake factory, and a handle belongs to an editor through its file path.
 * The order matters: editors are opened first, handles registered next, and then the project
 * update arrives.
 */
#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppmodelmanager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/editmode.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/mainwindow.h>
#include <core/modemanager.h>
#include <extensionsystem/pluginmanager.h>
#include <testlib/fakecppeditorhandle.h>
#include <testlib/fakeeditorkit.h>
#include <testlib/fakeproject.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;

namespace {

using CountingProcessor = TestLib::CountingEditorDocumentProcessor;

class Handle : public TestLib::FakeCppEditorHandle
{
public:
    using FakeCppEditorHandle::FakeCppEditorHandle;
    BaseEditorDocumentProcessor *processor() const override { return &m_processor; }
    // Mutable because processor() is const but hands out a pointer through which the processor is
    // changed.
    mutable CountingProcessor m_processor;
};

} // namespace

// After a project update only the shown C++ editors reparse; a hidden one
// reparses once when its tab comes to the front.
class tst_EditorRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void hiddenEditorsWaitUntilShown();

private:
    // Declared first and so destroyed last, after the plugin manager whose settings files lie in
    // it.
    QTemporaryDir m_dir;
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<Core::Internal::MainWindow> m_mainWindow;
    std::unique_ptr<Core::Internal::EditMode> m_editMode;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

void tst_EditorRefresh::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    ExtensionSystem::PluginManager::setGlobalSettings(
                new QSettings(m_dir.filePath("global.ini"), QSettings::IniFormat));
    m_actionManager.reset(new Core::ActionManager);
    m_mainWindow.reset(new Core::Internal::MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_editMode.reset(new Core::Internal::EditMode);
    // The mode joins the object pool before extensionsInitialized(), so it is there when the
    // window finishes its setup.
    ExtensionSystem::PluginManager::addObject(m_editMode.get());
    m_mainWindow->extensionsInitialized();
    m_factory.reset(new TestLib::FakeEditorFactory);
    ExtensionSystem::PluginManager::addObject(m_factory.get());
    Core::ModeManager::activateMode("Edit");
    // A widget in a window that is not shown is not visible either, so the editors need this
    // window up.
    QTRY_VERIFY(m_mainWindow->isVisible());
    CppModelManager::instance();
}

void tst_EditorRefresh::cleanupTestCase()
{
    // False closes the editors without asking about changes. The two pooled objects are then taken
    // out of the pool while they are still alive.
    Core::EditorManager::closeAllEditors(false);
    ExtensionSystem::PluginManager::removeObject(m_factory.get());
    ExtensionSystem::PluginManager::removeObject(m_editMode.get());
    m_mainWindow.reset();
    m_editMode.reset();
    m_actionManager.reset();
}

void tst_EditorRefresh::hiddenEditorsWaitUntilShown()
{
    CppModelManager *manager = CppModelManager::instance();
    const QString shownPath = TestLib::writeEditorFile(QDir(m_dir.path()), "shown.txt");
    const QString hiddenPath = TestLib::writeEditorFile(QDir(m_dir.path()), "hidden.txt");
    // The editor opened last becomes the current one, so the order of these two calls decides
    // which is hidden.
    Core::IEditor *hiddenEditor = Core::EditorManager::openEditor(hiddenPath);
    Core::IEditor *shownEditor = Core::EditorManager::openEditor(shownPath);
    QVERIFY(hiddenEditor && shownEditor);
    QCOMPARE(Core::EditorManager::currentEditor(), shownEditor);

    // One call covers one message and fails the test if it does not come, so the line stands
    // twice, before the handles are made.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"document\""));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"document\""));
    Handle shown(shownPath);
    Handle hidden(hiddenPath);
    manager->registerCppEditorDocument(&shown);
    manager->registerCppEditorDocument(&hidden);

    TestLib::FakeProject project("p");
    project.ownsTree = true;
    ProjectPart::Ptr part(new ProjectPart);
    part->files.append(ProjectFile(m_dir.filePath("a.cpp"), ProjectFile::CXXSource));
    ProjectInfo info(&project);
    info.appendProjectPart(part);
    info.finish();
    manager->updateProjectInfo(info).waitForFinished();
    // The shown document has run; the hidden one is just marked, and that mark is what activating
    // its tab uses up.
    QCOMPARE(shown.m_processor.runs, 1);
    QCOMPARE(hidden.m_processor.runs, 0);
    QVERIFY(!shown.needsRefresh());
    QVERIFY(hidden.needsRefresh());

    Core::EditorManager::activateEditor(hiddenEditor);
    QCOMPARE(Core::EditorManager::currentEditor(), hiddenEditor);
    QCOMPARE(hidden.m_processor.runs, 1);
    QVERIFY(!hidden.needsRefresh());

    // Switching there and back adds no run, since neither document is marked any more.
    Core::EditorManager::activateEditor(shownEditor);
    Core::EditorManager::activateEditor(hiddenEditor);
    QCOMPARE(hidden.m_processor.runs, 1);
    QCOMPARE(shown.m_processor.runs, 1);

    // Handles and project are local variables, so the manager has to let go of them, and pool
    // threads have to finish, before this function returns.
    manager->unregisterCppEditorDocument(shownPath);
    manager->unregisterCppEditorDocument(hiddenPath);
    QMetaObject::invokeMethod(manager, "onAboutToRemoveProject",
                              Q_ARG(ProjectExplorer::Project *, &project));
    QThreadPool::globalInstance()->waitForDone();
}

QTEST_MAIN(tst_EditorRefresh)

#include "tst_editorrefresh.moc"
