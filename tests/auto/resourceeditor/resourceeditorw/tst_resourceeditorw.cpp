/*
 * Tests the resource document and its editor in a fake editor environment, without the plugin.
 * init() gives each test, and each data row, a new folder with r.qrc and a new document, so the
 * tests do not depend on each other. The first group works on the document alone: opening, saving,
 * auto-saving and reloading. The later tests create an editor through the factory and check how
 * its undo history, the modified state and the request for an auto-save work together.
 */
#include <resourceeditor/resourceeditorfactory.h>
#include <resourceeditor/resourceeditorw.h>
#include <resourceeditor/qrceditor/qrceditor.h>
#include <resourceeditor/qrceditor/resourcefile.h>
#include <resourceeditor/qrceditor/resourceview.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/unwritablefile.h>

#include "../resourcetest.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace ResourceEditor::Internal;
using namespace ResourceTest;
using OpenResult = Core::IDocument::OpenResult;

namespace {

// On one line and without a prefix, unlike the saved form below, so comparing bytes tells an
// untouched file from a rewritten one.
const QByteArray contents("<RCC><qresource><file>a.png</file></qresource></RCC>");
// What saving makes of the contents above: indented, with the missing prefix written as "/".
const QByteArray saved("<RCC>\n    <qresource prefix=\"/\">\n        <file>a.png</file>\n"
                       "    </qresource>\n</RCC>\n");

} // namespace

class tst_ResourceEditorW : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void openAutoSaved();
    void openFailure();
    void saving();
    void savingElsewhere();
    void autoSave();
    void failedSave();
    void reload();
    void setContents();
    void factoryAndEditor();
    void modifiedFollowsHistory_data();
    void modifiedFollowsHistory();
    void reloadForgetsHistory_data();
    void reloadForgetsHistory();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }

    TestLib::FakeEditorEnvironment m_environment;
    QAction m_refresh;
    // Replaced in init(), so paths from an earlier test are no longer valid.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder and therefore destroyed before it.
    std::unique_ptr<ResourceEditorDocument> m_document;
};

void tst_ResourceEditorW::initTestCase()
{
    // Sends the standard locations to test folders, so the user's own settings stay out of the
    // run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_environment.setUp("text/x-fake", "*.fake"));
    // The refresh button of the tool bar stands for the plugin's command.
    Core::ActionManager::registerAction(&m_refresh, "ResourceEditor.Refresh");
}

// QtTest calls this before each test function and again for each row of data.
void tst_ResourceEditorW::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path("r.qrc"), contents));
    m_document.reset(new ResourceEditorDocument);
}

// An auto-saved copy read in the file's place leaves the document modified.
void tst_ResourceEditorW::openAutoSaved()
{
    QVERIFY(writeFile(path("r.qrc.autosave"), contents));
    QSignalSpy loaded(m_document.get(), &ResourceEditorDocument::loaded);
    QString error;
    // The first path is the name the document takes, the second the file that is read. Both the
    // document and its model must report the first.
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc.autosave")), OpenResult::Opened);
    QCOMPARE(m_document->filePath().toString(), path("r.qrc"));
    QCOMPARE(m_document->model()->fileName(), path("r.qrc"));
    QVERIFY(m_document->isModified());
    QCOMPARE(loaded.count(), 1);
    // The argument of loaded() tells whether reading worked.
    QCOMPARE(loaded.at(0).at(0).toBool(), true);

    // Reading the file itself with the same document clears the modified state left by the copy.
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    QVERIFY(!m_document->isModified());
    // The property holds the text as it would be saved, not the bytes on disk.
    QCOMPARE(m_document->property("plainText").toString(), QString::fromUtf8(saved));
}

void tst_ResourceEditorW::openFailure()
{
    // Well-formed XML, but element names are case-sensitive, so the root does not count as RCC.
    QVERIFY(writeFile(path("bad.qrc"), "<rcc/>"));
    QSignalSpy loaded(m_document.get(), &ResourceEditorDocument::loaded);
    QString error;
    QCOMPARE(m_document->open(&error, path("bad.qrc"), path("bad.qrc")), OpenResult::CannotHandle);
    QCOMPARE(error, QString("The <RCC> root element is missing."));
    // The signal comes after a failure too, with false.
    QCOMPARE(loaded.at(0).at(0).toBool(), false);
}

void tst_ResourceEditorW::saving()
{
    QString error;
    // Nothing was opened and no name is given, so there is no place to save to: the call fails and
    // leaves the message empty.
    QVERIFY(!m_document->save(&error, QString(), false));
    QVERIFY(error.isEmpty());

    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    m_document->model()->addEmptyPrefix();
    QVERIFY(m_document->isModified());
    QSignalSpy changed(m_document.get(), &Core::IDocument::changed);
    // Saving under another name makes that name the document's own, and the document counts as
    // unmodified. The file it was read from keeps its bytes.
    QVERIFY(m_document->save(&error, path("copy.qrc"), false));
    QCOMPARE(m_document->filePath().toString(), path("copy.qrc"));
    QVERIFY(!m_document->isModified());
    QVERIFY(changed.count() >= 1);
    QVERIFY(readFile(path("copy.qrc")).contains("/new/prefix1"));
    QCOMPARE(readFile(path("r.qrc")), contents);
}

// The entries still name the same files when the resource file moves, and
// the auto-saved copy beside it names them as the file would.
void tst_ResourceEditorW::savingElsewhere()
{
    QString error;
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    QVERIFY(QDir().mkpath(path("sub")));
    // Done while the document is still r.qrc. The copy lies in the same folder, so its entry stays
    // "a.png".
    QVERIFY(m_document->save(&error, path("r.qrc.autosave"), true));
    QVERIFY(m_document->save(&error, path("sub/r.qrc"), false));
    QCOMPARE(readFile(path("r.qrc.autosave")), saved);
    // From the folder sub the same file is "../a.png"; the model still resolves the entry to a.png
    // in the upper folder.
    QCOMPARE(readFile(path("sub/r.qrc")),
             QByteArray("<RCC>\n    <qresource prefix=\"/\">\n        <file>../a.png</file>\n"
                        "    </qresource>\n</RCC>\n"));
    const RelativeResourceModel *model = m_document->model();
    QCOMPARE(model->file(model->index(0, 0, model->index(0, 0))), path("a.png"));
}

// An auto-save writes a copy and leaves the document as it was.
void tst_ResourceEditorW::autoSave()
{
    QString error;
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    m_document->model()->addEmptyPrefix();
    // Set by hand, because there is no editor here whose history would ask for it.
    m_document->setShouldAutoSave(true);
    QVERIFY(m_document->save(&error, path("r.qrc.autosave"), true));
    QVERIFY(readFile(path("r.qrc.autosave")).contains("/new/prefix1"));
    QCOMPARE(readFile(path("r.qrc")), contents);
    QCOMPARE(m_document->filePath().toString(), path("r.qrc"));
    QCOMPARE(m_document->model()->fileName(), path("r.qrc"));
    QVERIFY(m_document->isModified());
    // The auto-save has met the request, although the document remains modified.
    QVERIFY(!m_document->shouldAutoSave());
}

void tst_ResourceEditorW::failedSave()
{
    QString error;
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    m_document->model()->addEmptyPrefix();
    QVERIFY(QDir().mkpath(path("locked")));
    TestLib::UnwritableFile locked(path("locked"));
    // Some users, such as root, can write in spite of the permissions; the failure cannot be
    // provoked then.
    if (!locked.holds())
        QSKIP("the folder stays writable here");
    QVERIFY(!m_document->save(&error, path("locked/r.qrc"), false));
    QVERIFY(!error.isEmpty());
    // The new name may be taken over only once the save has worked. Otherwise the document would
    // point at a file that was never written.
    QCOMPARE(m_document->filePath().toString(), path("r.qrc"));
    QCOMPARE(m_document->model()->fileName(), path("r.qrc"));
    QVERIFY(m_document->isModified());
}

void tst_ResourceEditorW::reload()
{
    QString error;
    QCOMPARE(m_document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    // Changed before the first reload, so that a call which reads the file too early shows up as
    // zero rows.
    QVERIFY(writeFile(path("r.qrc"), "<RCC/>"));
    QSignalSpy changed(m_document.get(), &Core::IDocument::changed);
    QSignalSpy finished(m_document.get(), &Core::IDocument::reloadFinished);
    // A change of permissions is announced with changed() but reads nothing: the one prefix of the
    // old contents stays.
    QVERIFY(m_document->reload(&error, Core::IDocument::ReloadContents,
                               Core::IDocument::PermissionsChanged));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_document->model()->rowCount(), 1);
    // Ignoring the change keeps the old contents as well.
    QVERIFY(m_document->reload(&error, Core::IDocument::IgnoreChange,
                               Core::IDocument::ContentsChanged));
    QCOMPARE(m_document->model()->rowCount(), 1);
    // The one call of the three that reads the file. "<RCC/>" has no prefix, so no row is left,
    // and reloadFinished has come once in all.
    QVERIFY(m_document->reload(&error, Core::IDocument::ReloadContents,
                               Core::IDocument::ContentsChanged));
    QCOMPARE(m_document->model()->rowCount(), 0);
    QCOMPARE(finished.count(), 1);
}

void tst_ResourceEditorW::setContents()
{
    // Set first, because the model takes its file name from the document.
    m_document->setFilePath(Utils::FileName::fromString(path("new.qrc")));
    QSignalSpy loaded(m_document.get(), &ResourceEditorDocument::loaded);
    QVERIFY(m_document->setContents(contents));
    QCOMPARE(loaded.at(0).at(0).toBool(), true);
    QCOMPARE(m_document->model()->fileName(), path("new.qrc"));
    // The relative entry is resolved against the temporary folder, not against the folder of
    // new.qrc. With /tmp and a test folder /tmp/x, the dump shows "../a.png".
    QCOMPARE(dump(*m_document->model()), QStringList({"/", "  " + QDir(m_dir->path())
                                                                      .relativeFilePath(QDir::temp().filePath("a.png"))}));
    QVERIFY(!m_document->shouldAutoSave());
}

// Each change of the history asks for an auto-save.
void tst_ResourceEditorW::factoryAndEditor()
{
    // The factory and its editors work without a plugin object.
    ResourceEditorFactory factory(nullptr);
    QCOMPARE(factory.id(), Core::Id("Qt4.ResourceEditor"));
    QCOMPARE(factory.mimeTypes(), QStringList("application/vnd.qt.xml.resource"));
    QCOMPARE(factory.displayName(), QString("Resource Editor"));
    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    auto resourceEditor = qobject_cast<ResourceEditorW *>(editor.get());
    QVERIFY(resourceEditor);
    QCOMPARE(editor->context(), Core::Context("Qt4.ResourceEditor"));
    QVERIFY(editor->toolBar());
    QCOMPARE(editor->widget(), resourceEditor->resourceEditor());

    QString error;
    auto document = static_cast<ResourceEditorDocument *>(editor->document());
    QCOMPARE(document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    // Opening a file is no reason for an auto-save.
    QVERIFY(!document->shouldAutoSave());
    // After loading, the first prefix is the current item.
    QCOMPARE(resourceEditor->resourceEditor()->treeView()->currentIndex(),
             document->model()->index(0, 0));
    // The command changes nothing in the model; the movement of the history alone sets the
    // request.
    resourceEditor->resourceEditor()->commandHistory()->push(new QUndoCommand);
    QVERIFY(document->shouldAutoSave());
}

// Steps: "e" adds a prefix, "u" undoes, "r" redoes, "s" saves, "n" renames the
// file entry in place (which renames the file and cannot be undone).
void tst_ResourceEditorW::modifiedFollowsHistory_data()
{
    QTest::addColumn<bool>("autoSaved"); // opened from an auto-saved copy
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("modified");

    QTest::newRow("edit") << false << "e" << true;
    QTest::newRow("edit-undo") << false << "eu" << false;
    QTest::newRow("edits-all-undone") << false << "eeuu" << false;
    QTest::newRow("undo-redo") << false << "eur" << true;
    // Saved with one prefix; the second is added and undone, which leads back to the saved state.
    QTest::newRow("save-edit-undo") << false << "eseu" << false;
    // Saved with two prefixes, then undone to one: the file and the document differ although the
    // step was an undo.
    QTest::newRow("undo-past-save") << false << "eesu" << true;
    QTest::newRow("redo-back-to-save") << false << "esur" << false;
    // The save happens after an undo, with one prefix left. The next undo goes below that, to none
    // added.
    QTest::newRow("save-after-undo") << false << "eeusu" << true;
    // The rename is no step of the history, so undoing the added prefix gets back to the start of
    // the history but not to the file's contents.
    QTest::newRow("rename-edit-undo") << false << "neu" << true;
    // Here the save has written the rename, so the same undo does end at the saved state.
    QTest::newRow("rename-save-edit-undo") << false << "nseu" << false;
    // What was read from the copy was never saved to the file, so even the start of the history
    // counts as modified.
    QTest::newRow("auto-saved-edit-undo") << true << "eu" << true;
}

void tst_ResourceEditorW::modifiedFollowsHistory()
{
    QFETCH(bool, autoSaved);
    QFETCH(QString, steps);
    QFETCH(bool, modified);

    ResourceEditorFactory factory(nullptr);
    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    auto resourceEditor = qobject_cast<ResourceEditorW *>(editor.get());
    QVERIFY(resourceEditor);
    QrcEditor *widget = resourceEditor->resourceEditor();
    // The "n" step edits in place and sends keys, which needs a visible view.
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    auto document = static_cast<ResourceEditorDocument *>(editor->document());
    QString error;
    if (autoSaved)
        QVERIFY(writeFile(path("r.qrc.autosave"), contents));
    QCOMPARE(document->open(&error, path("r.qrc"), path(autoSaved ? "r.qrc.autosave" : "r.qrc")),
             OpenResult::Opened);
    // The starting state: modified exactly when the copy was read.
    QCOMPARE(document->isModified(), autoSaved);

    auto addButton = widget->findChild<QPushButton *>("addButton");
    QVERIFY(addButton && addButton->menu());
    // Taken by position; the check of its text below notices a changed menu.
    QAction *addPrefix = addButton->menu()->actions().value(1);
    QVERIFY(addPrefix);
    QCOMPARE(addPrefix->text(), QString("Add Prefix"));
    ResourceView *view = widget->treeView();
    RelativeResourceModel *model = document->model();
    for (const QChar step : steps) {
        if (step == 'e') {
            addPrefix->trigger();
        } else if (step == 'u') {
            widget->onUndo();
        } else if (step == 'r') {
            widget->onRedo();
        } else if (step == 's') {
            // An empty name saves under the document's own name.
            QVERIFY2(document->save(&error, QString(), false), qPrintable(error));
            QVERIFY(!document->isModified());
        } else if (step == 'n') {
            const QModelIndex file = model->index(0, 0, model->index(0, 0));
            view->setCurrentIndex(file);
            // Opens a line edit as a child of the viewport, where the next line finds it.
            view->edit(file);
            auto edit = view->viewport()->findChild<QLineEdit *>();
            QVERIFY(edit);
            edit->setText("b.png");
            QTest::keyClick(edit, Qt::Key_Return); // commits queued
            // Waits, because the new name reaches the model through the event loop. The rename
            // keeps the row, so the index is still good.
            QTRY_COMPARE(model->file(file), path("b.png"));
            QVERIFY(document->isModified());
        }
    }
    QCOMPARE(document->isModified(), modified);
}

// The history holds rows of what was read before; a file changed on disk
// has other entries at those rows, or none.
void tst_ResourceEditorW::reloadForgetsHistory_data()
{
    QTest::addColumn<QByteArray>("changed");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("other-prefixes")
        << QByteArray("<RCC><qresource prefix=\"/keep\"/><qresource prefix=\"/x\"/></RCC>")
        << QStringList({"/keep", "/x"});
    // The reload fails and leaves no entries, so an old command would find no prefix to put its
    // file back into.
    QTest::newRow("not-well-formed") << QByteArray("<RCC><qresource>") << QStringList();
}

// Removes a.png, which leaves a step to undo, then reloads different contents. Undoing that step
// on the new rows would insert a.png below a prefix it never belonged to.
void tst_ResourceEditorW::reloadForgetsHistory()
{
    QFETCH(QByteArray, changed);
    QFETCH(QStringList, entries);

    ResourceEditorFactory factory(nullptr);
    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    auto resourceEditor = qobject_cast<ResourceEditorW *>(editor.get());
    QVERIFY(resourceEditor);
    QrcEditor *widget = resourceEditor->resourceEditor();
    auto document = static_cast<ResourceEditorDocument *>(editor->document());
    QString error;
    QCOMPARE(document->open(&error, path("r.qrc"), path("r.qrc")), OpenResult::Opened);
    RelativeResourceModel *model = document->model();
    // a.png is missing: it goes without a question.
    widget->treeView()->setCurrentIndex(model->index(0, 0, model->index(0, 0)));
    auto removeButton = widget->findChild<QPushButton *>("removeButton");
    QVERIFY(removeButton);
    removeButton->click();
    QCOMPARE(dump(*model), QStringList("/"));
    // Saving keeps the history: the removal can still be undone, which the next line makes sure of
    // before the reload.
    QVERIFY2(document->save(&error, QString(), false), qPrintable(error));
    QVERIFY(widget->commandHistory()->canUndo());

    QVERIFY(writeFile(path("r.qrc"), changed));
    // The return value is not checked, since one of the rows cannot be read; the entries show the
    // outcome.
    document->reload(&error, Core::IDocument::ReloadContents, Core::IDocument::ContentsChanged);
    QCOMPARE(dump(*model), entries);
    QVERIFY(!widget->commandHistory()->canUndo());
    // With an empty history this must do nothing: no entry comes back, and the document stays
    // unmodified.
    widget->onUndo();
    QCOMPARE(dump(*model), entries);
    QVERIFY(!document->isModified());
    QVERIFY(!document->shouldAutoSave());
}

// The editor is a widget, so the tests need a full QApplication.
QTEST_MAIN(tst_ResourceEditorW)

#include "tst_resourceeditorw.moc"
