/*
 * Drives the editor manager with fake editor factories and a fake outside program, and checks how
 * files and plain contents are matched to an editor kind, opened, reopened as another kind, or
 * refused. The managers and fakes are built once and shared by the test functions, which rely on
 * the order in which the fakes are registered. Between functions only the open editors are closed,
 * so a function that changes splits, switches or registered objects has to put them back itself.
 * Handlers that answer modal dialogs are installed before the call that opens the dialog, because
 * that call does not return until the dialog is closed.
 */
#include <testlib/fakeeditorkit.h>
#include <testlib/modalbox.h>

#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/iexternaleditor.h>

#include <extensionsystem/pluginmanager.h>

#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::FakeEditor;
using TestLib::FakeEditorFactory;

// Stands for an outside program; notes what it was asked to open.
class FakeExternalEditor : public IExternalEditor
{
public:
    QStringList mimeTypes() const override { return {QLatin1String("text/plain")}; }
    Id id() const override { return "Fake.External"; }
    QString displayName() const override { return QLatin1String("Outside"); }
    bool startEditor(const QString &fileName, QString *errorMessage) override
    {
        // Recorded before the outcome is decided, so a start that fails is listed too.
        started << fileName;
        if (!failWith.isEmpty())
            *errorMessage = failWith;
        return failWith.isEmpty();
    }

    // Grows for as long as the shared object lives; a test that compares it clears it first.
    QStringList started;
    // Both the switch and the message: empty means the start succeeds, any other text makes it
    // fail with that text.
    QString failWith;
};

// Its documents refuse every contents.
class RefusingDocument : public TestLib::FakeDocument
{
public:
    using FakeDocument::FakeDocument;
    // Reports failure without storing anything, which drives the error path checked in
    // refusedContentsDeleteEditor.
    bool setContents(const QByteArray &) override { return false; }
};

// Registered by a single test only, with a MIME type of its own, so the text/plain candidates stay
// the same for the others.
class RefusingFactory : public IEditorFactory
{
public:
    RefusingFactory()
    {
        setId("Refusing.Editor");
        setDisplayName("Refusing");
        setMimeTypes({"application/x-refusing"});
    }
    IEditor *createEditor() override
    {
        return new FakeEditor(QSharedPointer<RefusingDocument>::create(
            TestLib::FakeEditorSwitches(), Id("Refusing.Editor")));
    }
};

// Qt Test runs the private slots in the order of declaration: initTestCase once at the start,
// cleanup after each function and each data row, cleanupTestCase at the end. Slots ending in _data
// supply the rows for the function of the same name.
class tst_OpenWith : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void makeTitleUnique_data();
    void makeTitleUnique();
    void contentsEditorFoundAgainByUniqueId();
    void contentsEditorWithoutTitle();
    void reopensInEachSplit();
    void withoutCandidatesNoDialog();
    void dialogChoosesExternalEditor();
    void openWithMenu();
    void externalEditorFailureIsShown();
    void reopenedOnlyWhereShown_data();
    void reopenedOnlyWhereShown();
    void cancelledCloseOpensNothing();
    void dialogChoosesEditorKind();
    void refusedContentsDeleteEditor();
    void contentsInOtherSplit();

private:
    QString writeFile(const QString &name) { return TestLib::writeEditorFile(QDir(m_dir.path()), name); }

    // Declared first and so destroyed last: the directory outlives the plugin manager, whose
    // settings file lies in it.
    QTemporaryDir m_dir;
    // Not reset in cleanupTestCase; it goes with the test object, after the fakes declared below
    // it.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<FakeEditorFactory> m_fake;
    std::unique_ptr<FakeEditorFactory> m_other;
    std::unique_ptr<FakeExternalEditor> m_external;
};

void tst_OpenWith::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Settings live in the temporary directory, so a run neither reads nor changes those of the
    // user.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    TestLib::FakeEditorSwitches duplicable;
    // Needed by the split tests, where one document has an editor in two views at once.
    duplicable.duplicateSupported = true;
    m_fake.reset(new FakeEditorFactory("Fake.Editor", {"text/plain"}, duplicable));
    m_other.reset(new FakeEditorFactory("Other.Editor", {"text/plain"}, duplicable));
    m_external.reset(new FakeExternalEditor);
    // The order matters: the dialog and menu tests expect Fake.Editor at index 0, Other.Editor at
    // 1 and the outside program at 2.
    PluginManager::addObject(m_fake.get());
    PluginManager::addObject(m_other.get());
    PluginManager::addObject(m_external.get());
}

void tst_OpenWith::cleanup()
{
    EditorManager::closeAllEditors(false);
}

void tst_OpenWith::cleanupTestCase()
{
    // The fakes are unregistered while they still exist, then the managers go in the reverse order
    // of their creation.
    PluginManager::removeObject(m_external.get());
    PluginManager::removeObject(m_other.get());
    PluginManager::removeObject(m_fake.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

void tst_OpenWith::makeTitleUnique_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("title");

    // "Output 1" and "Output 2" are taken by the test, so 3 is the first free number.
    QTest::newRow("next-free-number") << "Output $" << "Output 3";
    // The open file output1.txt takes "output1", although that title was never given to an editor.
    QTest::newRow("file-base-name-counts") << "output$" << "output2";
    // Both dollars receive the same number, and 1 will do because nothing is called "1-1".
    QTest::newRow("every-dollar") << "$-$" << "1-1";
    QTest::newRow("empty-is-unnamed") << "" << "unnamed1";
    // Without a dollar there is nowhere to put a number, so the title stays even though it is
    // already taken.
    QTest::newRow("no-dollar-kept") << "Output 1" << "Output 1";
}

void tst_OpenWith::makeTitleUnique()
{
    QFETCH(QString, pattern);
    QFETCH(QString, title);

    for (const QString name : {"Output 1", "Output 2"}) {
        // The call wants a pointer to a title it may change, and the loop variable is const.
        QString taken = name;
        QVERIFY(EditorManager::openEditorWithContents("Fake.Editor", &taken, "x"));
    }
    QVERIFY(EditorManager::openEditor(writeFile("output1.txt")));
    // The title is expected both as the return value and written back into pattern; a null pointer
    // gives an empty string.
    QCOMPARE(EditorManagerPrivate::makeTitleUnique(&pattern), title);
    QCOMPARE(pattern, title);
    QCOMPARE(EditorManagerPrivate::makeTitleUnique(nullptr), QString());
}

void tst_OpenWith::contentsEditorFoundAgainByUniqueId()
{
    QString title = "Log";
    // The cast holds because the Fake.Editor factory makes FakeEditor objects; a null result stays
    // null and is caught by the next check.
    auto first = static_cast<FakeEditor *>(
        EditorManager::openEditorWithContents("Fake.Editor", &title, "one", "log.id"));
    QVERIFY(first);
    // The id is kept as a property of the document, under this exact name.
    QCOMPARE(first->document()->property("_q_emScratchBuffer").toString(), QString("log.id"));
    const int entries = DocumentModel::entryCount();

    // Same id, new title and contents: the existing editor must come back with "one" replaced by
    // "two" and the title updated, and without another entry in the model.
    QString renamed = "Log again";
    IEditor *second = EditorManager::openEditorWithContents("Fake.Editor", &renamed, "two",
                                                           "log.id");
    QCOMPARE(second, first);
    QCOMPARE(DocumentModel::entryCount(), entries);
    QCOMPARE(first->fakeDocument()->contents, QByteArray("two"));
    QCOMPARE(first->document()->displayName(), QString("Log again"));
    QCOMPARE(EditorManager::currentEditor(), first);

    // Another id is another editor.
    QVERIFY(EditorManager::openEditorWithContents("Fake.Editor", nullptr, "", "other.id") != first);
}

void tst_OpenWith::contentsEditorWithoutTitle()
{
    IEditor *editor = EditorManager::openEditorWithContents("Fake.Editor", nullptr, "text");
    QVERIFY(editor);
    QVERIFY(editor->document()->preferredDisplayName().isEmpty());
    // An unknown editor id gives null; no other kind is used in its place.
    QVERIFY(!EditorManager::openEditorWithContents("No.Such.Editor", nullptr, "text"));
}

void tst_OpenWith::reopensInEachSplit()
{
    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    QVERIFY(area);
    area->split(Qt::Horizontal);
    // Runs on early returns as well, since a failing QVERIFY leaves the function at once and later
    // tests expect an unsplit area.
    const auto unsplit = qScopeGuard([area] { area->unsplitAll(); });
    EditorView *left = qobject_cast<SplitterOrView *>(area->splitter()->widget(0))->view();
    EditorView *right = qobject_cast<SplitterOrView *>(area->splitter()->widget(1))->view();
    const QString path = writeFile("split.txt");
    QVERIFY(EditorManagerPrivate::openEditor(left, path, "Fake.Editor", EditorManager::NoFlags,
                                             nullptr));
    // Opened second so that the right view ends up current, which is where the reopened editor is
    // expected.
    QVERIFY(EditorManagerPrivate::openEditor(right, path, "Fake.Editor", EditorManager::NoFlags,
                                             nullptr));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), right);

    IEditor *result = EditorManagerPrivate::openEditorWith(path, "Other.Editor");
    QVERIFY(result);
    QCOMPARE(result->document()->id(), Id("Other.Editor"));
    QCOMPARE(right->currentEditor(), result);
    QVERIFY(left->currentEditor());
    // Both views must show the same new document, hence two editors for the path rather than two
    // documents.
    QCOMPARE(left->currentEditor()->document(), result->document());
    QCOMPARE(DocumentModel::editorsForFilePath(path).size(), 2);
}

void tst_OpenWith::withoutCandidatesNoDialog()
{
    const auto dialog = TestLib::pressOnNextModalBox({"Cancel"}, 500);
    bool external = true;
    // No factory or external editor takes images.
    QVERIFY(!EditorManagerPrivate::getOpenWithEditorId(writeFile("nothing.png"), &external)
                 .isValid());
    // Keeps the event loop running for longer than the 500 given above, so that a dialog appearing
    // late would still be noticed.
    QTest::qWait(600);
    QVERIFY(!dialog->shown);
}

void tst_OpenWith::dialogChoosesExternalEditor()
{
    const QString path = writeFile("choose.txt");
    QStringList offered;
    // Runs while getOpenWithEditorId is waiting below, so capturing the local list by reference is
    // fine.
    TestLib::onNextModalDialog([&offered](QDialog *dialog) {
        auto list = dialog->findChild<QListWidget *>("editorListWidget");
        for (int row = 0; list && row < list->count(); ++row)
            offered << list->item(row)->text();
        if (list)
            list->setCurrentRow(2);
        // Accepted even if the list was not found, so the call below returns and the comparisons
        // fail instead of the test hanging.
        dialog->accept();
    });
    bool external = false;
    QCOMPARE(EditorManagerPrivate::getOpenWithEditorId(path, &external), Id("Fake.External"));
    QVERIFY(external);
    QCOMPARE(offered, QStringList({"Fake.Editor", "Other.Editor", "Outside"}));

    // The first row is preselected; cancelling chooses nothing.
    TestLib::onNextModalDialog([](QDialog *dialog) { dialog->reject(); });
    QVERIFY(!EditorManagerPrivate::getOpenWithEditorId(path, &external).isValid());
}

void tst_OpenWith::openWithMenu()
{
    const QString path = writeFile("menu.txt");
    QMenu menu;
    // Must be gone afterwards: filling the menu replaces its old actions.
    menu.addAction("stale");
    EditorManager::populateOpenWithMenu(&menu, path);
    QStringList names;
    for (QAction *action : menu.actions())
        names << action->text();
    QCOMPARE(names, QStringList({"Fake.Editor", "Other.Editor", "Outside"}));
    QVERIFY(menu.isEnabled());

    menu.actions().at(1)->trigger();
    QCOMPARE(EditorManager::currentDocument()->id(), Id("Other.Editor"));
    // Drops starts recorded by earlier tests, so the comparison sees this trigger alone.
    m_external->started.clear();
    menu.actions().at(2)->trigger();
    QCOMPARE(m_external->started, QStringList{path});

    // Refilling with a file nobody takes must empty the menu and disable it.
    EditorManager::populateOpenWithMenu(&menu, writeFile("menu.png"));
    QVERIFY(menu.actions().isEmpty());
    QVERIFY(!menu.isEnabled());
}

void tst_OpenWith::externalEditorFailureIsShown()
{
    m_external->failWith = "No such program.";
    const auto box = TestLib::pressOnNextModalBox({"OK"});
    QVERIFY(!EditorManager::openExternalEditor(writeFile("ext.txt"), "Fake.External"));
    // Reset before the box is checked, as a failing check returns at once and later tests share
    // this object.
    m_external->failWith.clear();
    QVERIFY(box->shown);
    QCOMPARE(box->windowTitle, QString("Opening File"));
    QCOMPARE(box->text, QString("No such program."));
    QVERIFY(!EditorManager::openExternalEditor(writeFile("ext.txt"), "No.Such.External"));
}

void tst_OpenWith::reopenedOnlyWhereShown_data()
{
    QTest::addColumn<bool>("leftShowsFile");
    QTest::addColumn<bool>("duplicable");
    QTest::addColumn<bool>("leftGetsNewKind");

    QTest::newRow("both-views") << true << true << true;
    // The left view has the file only behind other.txt, so its old editor is closed without a
    // replacement and one editor remains.
    QTest::newRow("hidden-in-left") << false << true << false;
    // The new kind cannot be duplicated, so only the current view gets it, although the left one
    // was showing the file.
    QTest::newRow("not-duplicable") << true << false << false;
}

// The file is current in the right view; the left one shows it or another file.
void tst_OpenWith::reopenedOnlyWhereShown()
{
    QFETCH(bool, leftShowsFile);
    QFETCH(bool, duplicable);
    QFETCH(bool, leftGetsNewKind);

    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    area->split(Qt::Horizontal);
    // The switch belongs to the shared factory, so it is set back to the value from initTestCase
    // along with the split.
    const auto restore = qScopeGuard([this, area] {
        area->unsplitAll();
        m_other->switches.duplicateSupported = true;
    });
    m_other->switches.duplicateSupported = duplicable;
    EditorView *left = qobject_cast<SplitterOrView *>(area->splitter()->widget(0))->view();
    EditorView *right = qobject_cast<SplitterOrView *>(area->splitter()->widget(1))->view();
    const QString path = writeFile("shown.txt");
    QVERIFY(EditorManagerPrivate::openEditor(right, path, "Fake.Editor", EditorManager::NoFlags,
                                             nullptr));
    QVERIFY(EditorManagerPrivate::openEditor(left, path, "Fake.Editor", EditorManager::NoFlags,
                                             nullptr));
    IEditor *otherFile = nullptr;
    if (!leftShowsFile) {
        // The left view keeps its editor of the file behind another one.
        otherFile = EditorManagerPrivate::openEditor(left, writeFile("other.txt"), "Fake.Editor",
                                                     EditorManager::NoFlags, nullptr);
        QVERIFY(otherFile);
        QCOMPARE(DocumentModel::editorsForFilePath(path).size(), 2);
    }
    // The left view was used last and is current; reopening has to start from the right one.
    EditorManagerPrivate::activateView(right);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), right);

    IEditor *result = EditorManagerPrivate::openEditorWith(path, "Other.Editor");
    QVERIFY(result);
    QCOMPARE(right->currentEditor(), result);
    QCOMPARE(EditorManager::currentEditor(), result);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), right);
    IEditor *leftShown = left->currentEditor();
    // The left view may be left without an editor, so null is tested first and counts as not
    // having the new kind.
    QCOMPARE(leftShown && leftShown->document() == result->document(), leftGetsNewKind);
    if (otherFile)
        QCOMPARE(leftShown, otherFile);
    QCOMPARE(DocumentModel::editorsForFilePath(path).size(), leftGetsNewKind ? 2 : 1);
}

void tst_OpenWith::cancelledCloseOpensNothing()
{
    const QString path = writeFile("modified.txt");
    auto editor = static_cast<FakeEditor *>(EditorManager::openEditor(path, "Fake.Editor"));
    QVERIFY(editor);
    editor->fakeDocument()->setModified(true);
    // Clears the flag before cleanup closes the editors. The pointer is still valid then, because
    // a cancelled close keeps the editor.
    const auto unmodify = qScopeGuard([editor] { editor->fakeDocument()->setModified(false); });
    bool asked = false;
    TestLib::onNextModalDialog([&asked](QDialog *dialog) {
        asked = true;
        dialog->reject();
    });
    QVERIFY(!EditorManagerPrivate::openEditorWith(path, "Other.Editor"));
    QVERIFY(asked);
    QCOMPARE(DocumentModel::editorsForFilePath(path), QList<IEditor *>{editor});
    QCOMPARE(EditorManager::currentDocument()->id(), Id("Fake.Editor"));
}

void tst_OpenWith::dialogChoosesEditorKind()
{
    TestLib::onNextModalDialog([](QDialog *dialog) {
        if (auto list = dialog->findChild<QListWidget *>("editorListWidget"))
            list->setCurrentRow(1);
        dialog->accept();
    });
    // Starts as true, so the false checked below can only come from the call.
    bool external = true;
    QCOMPARE(EditorManagerPrivate::getOpenWithEditorId(writeFile("kind.txt"), &external),
             Id("Other.Editor"));
    QVERIFY(!external);
}

void tst_OpenWith::refusedContentsDeleteEditor()
{
    RefusingFactory factory;
    PluginManager::addObject(&factory);
    // Declared after the factory and so run before its destruction: the plugin manager never holds
    // a dangling pointer to this local object.
    const auto remove = qScopeGuard([&factory] { PluginManager::removeObject(&factory); });
    const int entries = DocumentModel::entryCount();
    QString title = "refused";
    QVERIFY(!EditorManager::openEditorWithContents("Refusing.Editor", &title, "x", "refused.id"));
    QCOMPARE(DocumentModel::entryCount(), entries);
    // Cleanup closed the editors of earlier tests, so a current editor here could only be the
    // refused one.
    QVERIFY(!EditorManager::currentEditor());
}

void tst_OpenWith::contentsInOtherSplit()
{
    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    // Starting unsplit is the point: UseOtherSplit has to create the second view itself, and that
    // view must become the current one.
    QVERIFY(!area->isSplitter());
    const auto unsplit = qScopeGuard([area] { area->unsplitAll(); });
    QVERIFY(EditorManager::openEditor(writeFile("left.txt"), "Fake.Editor"));
    IEditor *editor = EditorManager::openEditorWithContents("Fake.Editor", nullptr, "text",
                                                            QString(),
                                                            EditorManager::UseOtherSplit);
    QVERIFY(editor);
    QVERIFY(area->isSplitter());
    QCOMPARE(EditorManagerPrivate::currentEditorView(), EditorManagerPrivate::viewForEditor(editor));
}

QTEST_MAIN(tst_OpenWith)

#include "tst_openwith.moc"
