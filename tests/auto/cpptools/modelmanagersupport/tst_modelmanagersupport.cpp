/*
 * Checks the built-in code model back end both when ModelManagerSupportProviderInternal makes it
 * directly and when it is reached through CppModelManager. initTestCase sets up the plugin
 * manager, settings and Core objects that the test functions share. The tests then ask a back end
 * for its completion provider, which stays the same object from call to call, and for document
 * processors, which are made anew on request and are owned by the caller. The documents exist in
 * memory only, with paths inside a temporary directory.
 */
#include <cpptools/builtineditordocumentprocessor.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/internalcompletionassistprovider.h>
#include <cpptools/modelmanagersupportinternal.h>
#include <cpptools/modelmanagersupportproviderinternal.h>
#include <cpptools/semantichighlighter.h>

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/progressmanager/progressmanager_p.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/textdocument.h>
#include <utils/theme.h>

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CppTools;
using namespace CppTools::Internal;

namespace {

// The text is set directly and nothing is saved, so the path serves as a name and no file has to
// exist there. The caller owns the document and must keep it alive while a processor made for it
// is in use.
std::unique_ptr<TextEditor::TextDocument> cppDocument(const QString &filePath)
{
    auto document = std::make_unique<TextEditor::TextDocument>();
    document->setFilePath(Utils::FileName::fromString(filePath));
    document->setPlainText(QStringLiteral("int main() { return 0; }\n"));
    return document;
}

} // anonymous namespace

class tst_ModelManagerSupport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void builtinProvider();
    void oneProviderAndAProcessorPerDocument();
    void backendOwnsItsProvider();
    void managerAsksTheBuiltinBackend();

private:
    QTemporaryDir m_dir;
    // Declared in the order in which initTestCase creates them, so that whatever cleanupTestCase
    // leaves is destroyed in reverse, with the plugin manager after the core.
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    std::unique_ptr<Core::ICore> m_core;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
};

void tst_ModelManagerSupport::initTestCase()
{
    // Keeps QStandardPaths away from the user's real configuration and data directories; it has to
    // come before code that looks such paths up.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new ExtensionSystem::PluginManager);
    // The settings go to a file in the temporary directory, so a run neither reads nor leaves
    // behind state from another run.
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new Core::ICore(nullptr));
    Utils::setGlobalTheme(new Utils::Theme("test"));
    m_actionManager.reset(new Core::ActionManager);
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_progressManager->init();
}

void tst_ModelManagerSupport::cleanupTestCase()
{
    // Reset explicitly in reverse order of creation, while m_core and m_pluginManager are still
    // there; those two go with the test object.
    m_progressManager.reset();
    m_actionManager.reset();
}

void tst_ModelManagerSupport::builtinProvider()
{
    ModelManagerSupportProviderInternal provider;
    QCOMPARE(provider.id(), QStringLiteral("CppTools.BuiltinCodeModel"));
    QCOMPARE(provider.displayName(), QStringLiteral("Vortane Built-in"));
    const ModelManagerSupport::Ptr first = provider.createModelManagerSupport();
    const ModelManagerSupport::Ptr second = provider.createModelManagerSupport();
    QVERIFY(dynamic_cast<ModelManagerSupportInternal *>(first.data()));
    // Compares the pointers held, so two calls must give two separate back ends, and the next
    // check shows that these do not share a completion provider either.
    QVERIFY(first != second);
    QVERIFY(first->completionAssistProvider() != second->completionAssistProvider());
}

void tst_ModelManagerSupport::oneProviderAndAProcessorPerDocument()
{
    // The provider object is a temporary that is gone after this statement, so the back end has to
    // work without it.
    const ModelManagerSupport::Ptr support
            = ModelManagerSupportProviderInternal().createModelManagerSupport();
    CppCompletionAssistProvider *provider = support->completionAssistProvider();
    QVERIFY(qobject_cast<InternalCompletionAssistProvider *>(provider));
    QCOMPARE(support->completionAssistProvider(), provider);
    // Without a QObject parent nothing but its holder deletes the provider; backendOwnsItsProvider
    // checks that the back end does.
    QVERIFY(!provider->parent());

    const auto firstDocument = cppDocument(m_dir.filePath("first.cpp"));
    const auto secondDocument = cppDocument(m_dir.filePath("second.cpp"));
    std::unique_ptr<BaseEditorDocumentProcessor> first(
                support->editorDocumentProcessor(firstDocument.get()));
    std::unique_ptr<BaseEditorDocumentProcessor> second(
                support->editorDocumentProcessor(secondDocument.get()));
    // A second processor for firstDocument shows that they are not cached per document. It also
    // means that firstDocument has had two processors, which is why the highlighter count below is
    // taken on secondDocument, which has had one.
    std::unique_ptr<BaseEditorDocumentProcessor> again(
                support->editorDocumentProcessor(firstDocument.get()));

    QVERIFY(qobject_cast<BuiltinEditorDocumentProcessor *>(first.get()));
    QVERIFY(qobject_cast<BuiltinEditorDocumentProcessor *>(second.get()));
    QVERIFY(first != second);
    QVERIFY(again != first);
    QCOMPARE(first->textDocument(), firstDocument.get());
    QCOMPARE(second->textDocument(), secondDocument.get());
    QCOMPARE(first->filePath(), m_dir.filePath("first.cpp"));
    // Each processor brings the document's semantic highlighting.
    QCOMPARE(secondDocument->findChildren<SemanticHighlighter *>().size(), 1);
    // Making processors in between must not replace the provider handed out earlier.
    QCOMPARE(support->completionAssistProvider(), provider);
}

void tst_ModelManagerSupport::backendOwnsItsProvider()
{
    ModelManagerSupport::Ptr support
            = ModelManagerSupportProviderInternal().createModelManagerSupport();
    // QPointer turns null when the object is destroyed, so the deletion can be tested without
    // touching a dangling pointer.
    QPointer<QObject> provider = support->completionAssistProvider();
    const auto document = cppDocument(m_dir.filePath("kept.cpp"));
    std::unique_ptr<BaseEditorDocumentProcessor> processor(
                support->editorDocumentProcessor(document.get()));
    QVERIFY(provider);

    // Drops the one reference held here, which must destroy the back end and its provider at once,
    // while the processor lives on.
    support.reset();
    QVERIFY(!provider);
    // The processor belongs to its document, not to the back end.
    QCOMPARE(processor->textDocument(), document.get());
    QCOMPARE(processor->filePath(), m_dir.filePath("kept.cpp"));
}

void tst_ModelManagerSupport::managerAsksTheBuiltinBackend()
{
    // The same promises as for a directly made back end, but now asked of the manager, which has
    // to pass the requests on to the built-in one.
    CppModelManager *manager = CppModelManager::instance();
    CppCompletionAssistProvider *provider = manager->completionAssistProvider();
    QVERIFY(qobject_cast<InternalCompletionAssistProvider *>(provider));
    QCOMPARE(manager->completionAssistProvider(), provider);

    const auto firstDocument = cppDocument(m_dir.filePath("a.cpp"));
    const auto secondDocument = cppDocument(m_dir.filePath("b.cpp"));
    std::unique_ptr<BaseEditorDocumentProcessor> first(
                manager->editorDocumentProcessor(firstDocument.get()));
    std::unique_ptr<BaseEditorDocumentProcessor> second(
                manager->editorDocumentProcessor(secondDocument.get()));
    QVERIFY(qobject_cast<BuiltinEditorDocumentProcessor *>(first.get()));
    QVERIFY(qobject_cast<BuiltinEditorDocumentProcessor *>(second.get()));
    QVERIFY(first != second);
    QCOMPARE(second->textDocument(), secondDocument.get());
}

// Uses QTEST_MAIN for a full application object, since the test works with GUI classes such as the
// theme and the action manager.
QTEST_MAIN(tst_ModelManagerSupport)

#include "tst_modelmanagersupport.moc"
