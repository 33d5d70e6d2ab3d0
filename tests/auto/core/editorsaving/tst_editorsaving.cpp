/*
 * Drives the saving, save-as and reverting paths of the editor manager with fake documents and
 * editors, and checks the files on disk, the message boxes shown and the state left behind. File
 * dialogs are replaced by a function set on the document manager, while message boxes and other
 * modal dialogs are answered by helpers that must be in place before the blocking call starts. The
 * managers and the editor factory live for the whole run. After each test and each data row,
 * cleanup drops the dialog function, closes the editors and resets the factory switches.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorkit.h>
#include <testlib/fakeversioncontrol.h>
#include <testlib/modalbox.h>

#include <core/dialogs/readonlyfilesdialog.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <core/infobar.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::DialogAnswerer;
using TestLib::FakeDocument;
using TestLib::FakeEditor;

static const char kMakeWritableId[] = "Core.EditorManager.MakeWritable";

// A document not written yet: it proposes a folder and a name of its own.
class NewDocument : public FakeDocument
{
public:
    // The proposed path is expected to be this folder joined with the name below, for example
    // "proposed" and "fresh.txt" giving "proposed/fresh.txt".
    QString defaultPath() const override { return folder; }
    QString suggestedFileName() const override { return QLatin1String("fresh.txt"); }
    QString folder;
};

static QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, and shows up as such
    // in a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Takes the write permission away, for root through the immutable flag.
static bool setWritable(const QString &path, bool writable)
{
    // Permission bits do not stop root from writing, so for root they would leave the file
    // writable in effect.
    if (::geteuid() != 0) {
        return QFile::setPermissions(path, writable ? QFile::ReadOwner | QFile::WriteOwner
                                                    : QFile::ReadOwner);
    }
    // Opening for reading is enough to change the flags, and it still works on an immutable file,
    // where opening for writing would fail.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // The present flags are read first and a single bit is changed, so that the other attributes
    // of the file survive both locking and unlocking.
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = writable ? flags & ~FS_IMMUTABLE_FL : flags | FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // False when the file system does not know these flags or refuses the change; the caller then
    // skips its test.
    return ok;
}

// Returns the entries rather than a yes or no, so that a test can also notice a notice shown twice
// and read its text.
static QList<InfoBarEntry> makeWritableEntries(IDocument *document)
{
    QList<InfoBarEntry> found;
    for (const InfoBarEntry &entry : document->infoBar()->entries()) {
        if (entry.id() == kMakeWritableId)
            found << entry;
    }
    return found;
}

class tst_EditorSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after every test function, and for data-driven ones after every row, even
    // when the test failed.
    void cleanup();
    void saveWithoutFileNameGoesToSaveAs();
    void saveAsOntoOtherOpenDocument_data();
    void saveAsOntoOtherOpenDocument();
    void revertToSaved_data();
    void revertToSaved();
    void revertFailureShowsError();
    void documentClosedDuringRevertQuestion();
    void documentClosedDuringSaveAsDialog();
    void permissionsCheckedAroundSaves();
    void saveAddsToRecentFiles();
    void makeWritableNotice_data();
    void makeWritableNotice();
    void readOnlyFileChoices_data();
    void readOnlyFileChoices();

private:
    FakeEditor *open(const QString &name);
    // Answers the next file dialog with this name, later ones with none,
    // and notes the proposed paths.
    void answerSaveDialogWith(const QString &fileName);

    QTemporaryDir m_dir;
    // Cleared by answerSaveDialogWith, so its size is the number of file dialogs asked for since
    // then.
    QStringList m_proposedPaths;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<VcsManager> m_vcsManager;
    // Owned here and only lent to the object pool, so it has to be taken out of the pool before it
    // is destroyed.
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

FakeEditor *tst_EditorSaving::open(const QString &name)
{
    const QString path = TestLib::writeEditorFile(QDir(m_dir.path()), name);
    // The cast is unchecked and relies on the factory registered in initTestCase making the
    // editor. A null editor stays null through it, which is why the callers verify the result.
    return static_cast<FakeEditor *>(
        EditorManager::openEditor(path, Id(), EditorManager::NoFlags, nullptr));
}

void tst_EditorSaving::answerSaveDialogWith(const QString &fileName)
{
    m_proposedPaths.clear();
    // The path is noted before the count is tested, so the first dialog sees size 1 and gets the
    // name, while a second sees size 2 and gets an empty list, as if cancelled. Code that asks
    // again after a refusal therefore comes to an end. An empty fileName cancels from the first
    // dialog on.
    DocumentManager::setFileDialogFunction(
        [this, fileName](DocumentManager::FileDialogKind kind, QWidget *, const QString &,
                         const QString &path, const QString &, QString *) {
            m_proposedPaths << path;
            return kind == DocumentManager::SaveFileDialog && !fileName.isEmpty()
                           && m_proposedPaths.size() == 1
                       ? QStringList(fileName)
                       : QStringList();
        });
}

void tst_EditorSaving::initTestCase()
{
    // Keeps the standard locations away from the real settings and data of whoever runs the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    m_vcsManager.reset(new VcsManager);
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());
}

void tst_EditorSaving::cleanupTestCase()
{
    // First of all, while both the pool and the managers still exist.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    m_vcsManager.reset();
    m_documentManager.reset();
}

void tst_EditorSaving::cleanup()
{
    // The function may have captured locals of the test that just ended, so it must go before
    // anything below could call it.
    DocumentManager::setFileDialogFunction({});
    EditorManager::closeAllEditors(false);
    // makeWritableNotice makes the factory produce read-only documents, which would otherwise
    // carry over to the next test.
    m_factory->switches = {};
}

void tst_EditorSaving::saveWithoutFileNameGoesToSaveAs()
{
    NewDocument document;
    document.folder = m_dir.filePath("proposed");
    document.contents = "fresh\n";
    const QString target = m_dir.filePath("chosen.txt");

    // An empty name stands for a cancelled dialog: the save has to report failure and write
    // nothing, yet the path must have been proposed.
    answerSaveDialogWith(QString());
    QVERIFY(!EditorManager::saveDocument(&document));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(m_proposedPaths, QStringList(m_dir.filePath("proposed/fresh.txt")));

    // With a name chosen, the same call succeeds and the document takes the chosen path as its
    // own.
    answerSaveDialogWith(target);
    QVERIFY(EditorManager::saveDocument(&document));
    QCOMPARE(document.filePath().toString(), target);
    QCOMPARE(contentsOf(target), QByteArray("fresh\n"));
}

void tst_EditorSaving::saveAsOntoOtherOpenDocument_data()
{
    // The answers are given to the message boxes in turn, and questions lists the window titles
    // expected, so a missing or additional box fails the row.
    QTest::addColumn<bool>("otherModified");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("questions");

    const QString overwrite = "Overwrite?";
    QTest::newRow("unmodified-closes-unasked") << false << QStringList{"Yes"} << true
                                               << QStringList{overwrite};
    // Agreeing to overwrite is not enough when the other document has changes: its own question
    // follows, and Cancel there stops the whole save.
    QTest::newRow("modified-cancel") << true << QStringList({"Yes", "Cancel"}) << false
                                     << QStringList({overwrite, "Save Changes"});
    QTest::newRow("modified-do-not-save") << true << QStringList({"Yes", "Do not Save"}) << true
                                          << QStringList({overwrite, "Save Changes"});
}

void tst_EditorSaving::saveAsOntoOtherOpenDocument()
{
    QFETCH(bool, otherModified);
    QFETCH(QStringList, answers);
    QFETCH(bool, saved);
    QFETCH(QStringList, questions);
    FakeEditor *other = open("target.txt");
    // Opened second, so that it is the current editor, which saveDocumentAs without arguments
    // works on.
    FakeEditor *mine = open("source.txt");
    QVERIFY(other && mine);
    // These texts exist only in memory, while the file on disk still holds "contents\n". The file
    // can thus tell the outcomes apart: "mine\n" means saved, "contents\n" untouched, and
    // "theirs\n" that the other document was written by mistake.
    other->fakeDocument()->contents = "theirs\n";
    other->fakeDocument()->setModified(otherModified);
    mine->fakeDocument()->contents = "mine\n";
    const QString target = m_dir.filePath("target.txt");
    QCOMPARE(EditorManager::currentEditor(), mine);

    answerSaveDialogWith(target);
    DialogAnswerer answerer(answers);
    EditorManager::saveDocumentAs();
    QCOMPARE(answerer.titles, questions);
    // One path belongs to one open document: after a save the other is closed and a single entry
    // remains, after a refusal both stay and the target keeps its owner.
    IDocument *owner = saved ? mine->document() : other->document();
    QCOMPARE(DocumentModel::documentForFilePath(target), owner);
    QCOMPARE(DocumentModel::entryCount(), saved ? 1 : 2);
    QCOMPARE(contentsOf(target), saved ? QByteArray("mine\n") : QByteArray("contents\n"));
    QCOMPARE(mine->document()->filePath().toString(),
             saved ? target : m_dir.filePath("source.txt"));
    // On refusal the other document is still modified; clearing that leaves cleanup nothing
    // unsaved to close.
    if (saved)
        QCOMPARE(DocumentManager::recentFiles().value(0).first, target);
    else
        other->fakeDocument()->setModified(false);
}

void tst_EditorSaving::revertToSaved_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    // Serves as the expected number of reloads and, being 0 or 1, also as the sign of whether the
    // text on disk came back.
    QTest::addColumn<int>("reloads");

    QTest::newRow("unmodified-unasked") << false << QString() << 1;
    QTest::newRow("modified-cancel") << true << "Cancel" << 0;
    QTest::newRow("modified-proceed") << true << "Proceed" << 1;
}

void tst_EditorSaving::revertToSaved()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(int, reloads);
    FakeEditor *editor = open("revert.txt");
    QVERIFY(editor);
    FakeDocument *document = editor->fakeDocument();
    document->contents = "changed\n";
    document->setModified(modified);

    // The unmodified row passes one empty answer, which must stay unused because no box may
    // appear.
    DialogAnswerer answerer(QStringList{answer});
    EditorManager::revertToSaved();
    QCOMPARE(document->reloads.size(), reloads);
    QCOMPARE(document->contents, reloads ? QByteArray("contents\n") : QByteArray("changed\n"));
    if (!modified) {
        QCOMPARE(answerer.titles, QStringList());
    } else {
        QCOMPARE(answerer.titles, QStringList{"Revert to Saved"});
        QCOMPARE(answerer.texts.value(0),
                 QString("You will lose your current changes if you proceed reverting %1.")
                     .arg(QDir::toNativeSeparators(m_dir.filePath("revert.txt"))));
    }
    // After Cancel the change is still pending, and cleanup is about to close the document.
    document->setModified(false);
}

// Questions and file dialogs run event loops, in which other code may close
// the document they ask about.
void tst_EditorSaving::documentClosedDuringRevertQuestion()
{
    FakeEditor *editor = open("closed-while-asked.txt");
    QVERIFY(editor);
    // Turns null when the document is deleted, which is how the end of the test knows that the
    // close went through.
    QPointer<FakeDocument> document = editor->fakeDocument();
    document->contents = "changed\n";
    document->setModified(true);

    QStringList titles;
    QTimer closer;
    // revertToSaved blocks in the event loop of its question, so a timer running in that loop has
    // to find the box and answer it.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer can fire again before an answered box has gone; the property keeps it from
        // being answered and counted twice.
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        titles << box->windowTitle();
        // Only the first box closes the document, and it then still says Proceed, so that the
        // revert goes on with the document gone. Any later box is rejected, and its title makes
        // the final comparison fail.
        if (titles.size() == 1) {
            EditorManager::closeDocument(document, false);
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == "Proceed")
                    return button->click();
            }
        }
        // Also reached when there is no Proceed button, so that the test fails instead of hanging
        // in the dialog.
        box->reject();
    });
    closer.start(5);

    EditorManager::revertToSaved();
    QVERIFY(!document);
    QCOMPARE(titles, QStringList("Revert to Saved"));
}

void tst_EditorSaving::documentClosedDuringSaveAsDialog()
{
    FakeEditor *editor = open("closed-while-saving.txt");
    QVERIFY(editor);
    QPointer<FakeDocument> document = editor->fakeDocument();
    const QString target = m_dir.filePath("never-saved.txt");
    // Closes the document while the file dialog is supposedly open and still returns a name, so
    // the caller cannot take the result for a cancelled dialog and has to notice the loss itself.
    DocumentManager::setFileDialogFunction(
        [&](DocumentManager::FileDialogKind, QWidget *, const QString &, const QString &,
            const QString &, QString *) {
            EditorManager::closeDocument(document, false);
            return QStringList(target);
        });

    DialogAnswerer boxes;
    // The save must report failure without creating the file or showing an error box.
    QVERIFY(!EditorManagerPrivate::saveDocumentAs(document));
    QVERIFY(!document);
    QVERIFY(!QFile::exists(target));
    QVERIFY(boxes.titles.isEmpty());
}

void tst_EditorSaving::permissionsCheckedAroundSaves()
{
    // Notes the order of the calls the editor manager makes.
    class JournalDocument : public FakeDocument
    {
    public:
        void checkPermissions() override { journal << "check"; }
        bool save(QString *errorString, const QString &fileName, bool autoSave) override
        {
            journal << "save";
            return FakeDocument::save(errorString, fileName, autoSave);
        }
        QStringList journal;
    };
    JournalDocument document;
    document.setFilePath(Utils::FileName::fromString(
        TestLib::writeEditorFile(QDir(m_dir.path()), "journal.txt")));
    document.contents = "journal\n";
    QVERIFY(EditorManager::saveDocument(&document));
    // A plain save looks at the permissions before it writes to the file the document already has.
    QCOMPARE(document.journal, QStringList({"check", "save"}));

    document.journal.clear();
    const QString target = m_dir.filePath("journal-as.txt");
    answerSaveDialogWith(target);
    QVERIFY(EditorManagerPrivate::saveDocumentAs(&document));
    // Saving under a new name looks at them afterwards, once the document has moved to the new
    // file.
    QCOMPARE(document.journal, QStringList({"save", "check"}));
    QCOMPARE(contentsOf(target), QByteArray("journal\n"));
    // No editor holds this document, so cleanup does not close it; it leaves the document manager
    // here, before it goes out of scope.
    DocumentManager::removeDocument(&document);
}

void tst_EditorSaving::saveAddsToRecentFiles()
{
    FakeEditor *editor = open("recent.txt");
    QVERIFY(editor);
    // Cleared after opening, so that an entry found below can only come from the save.
    DocumentManager::clearRecentFiles();
    editor->fakeDocument()->contents = "recent\n";
    editor->fakeDocument()->setModified(true);
    QVERIFY(EditorManager::saveDocument(editor->document()));
    QCOMPARE(DocumentManager::recentFiles().size(), 1);
    QCOMPARE(DocumentManager::recentFiles().first().first, m_dir.filePath("recent.txt"));
    QCOMPARE(DocumentManager::recentFiles().first().second, editor->document()->id());

    // A temporary document's file is none the user opened.
    DocumentManager::clearRecentFiles();
    editor->document()->setTemporary(true);
    editor->fakeDocument()->setModified(true);
    QVERIFY(EditorManager::saveDocument(editor->document()));
    QVERIFY(DocumentManager::recentFiles().isEmpty());
}

void tst_EditorSaving::revertFailureShowsError()
{
    FakeEditor *editor = open("revert-gone.txt");
    QVERIFY(editor);
    // Removed only after opening, so that reading it again fails. The document is unmodified, so
    // the error is the only box to expect.
    QVERIFY(QFile::remove(m_dir.filePath("revert-gone.txt")));
    DialogAnswerer boxes({"OK"});
    EditorManager::revertToSaved();
    QCOMPARE(boxes.titles, QStringList("File Error"));
    QCOMPARE(boxes.texts, QStringList("No such file or directory"));
    // The failed attempt counts as a reload too; one entry shows that it was not tried again.
    QCOMPARE(editor->fakeDocument()->reloads.size(), 1);
}

void tst_EditorSaving::makeWritableNotice_data()
{
    QTest::addColumn<bool>("withVersionControl");
    QTest::addColumn<bool>("autoOpen");
    // An empty text means that no notice is expected at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");

    QTest::newRow("plain") << false << false
                           << "<b>Warning:</b> You are changing a read-only file."
                           << "Make Writable";
    QTest::newRow("version-control") << true << false
                                     << "<b>Warning:</b> This file was not opened in Fake yet."
                                     << "Open";
    QTest::newRow("version-control-opens-itself") << true << true << QString() << QString();
}

void tst_EditorSaving::makeWritableNotice()
{
    QFETCH(bool, withVersionControl);
    QFETCH(bool, autoOpen);
    QFETCH(QString, text);
    QFETCH(QString, button);
    // Made responsible for the whole temporary directory, but it takes part only in the rows that
    // add it to the pool.
    TestLib::FakeVersionControl versionControl("Fake", {QDir(m_dir.path()).absolutePath()});
    versionControl.openMode = IVersionControl::OpenOptional;
    if (autoOpen)
        versionControl.flags = IVersionControl::AutoOpen;
    if (withVersionControl)
        PluginManager::addObject(&versionControl);
    // Runs on early returns from a failed check as well. The guard is declared after
    // versionControl and so runs before that is destroyed, which keeps the pool from holding a
    // dangling pointer. The cache is cleared last, so that no remembered answer names the fake.
    auto unpool = qScopeGuard([&] {
        if (withVersionControl)
            PluginManager::removeObject(&versionControl);
        m_vcsManager->clearVersionControlCache();
    });
    // Earlier tests used the same directory, and an answer remembered from then would hide the
    // version control just added.
    m_vcsManager->clearVersionControlCache();
    // Has to be set before the document is made by opening the file.
    m_factory->switches.readOnly = true;
    // The row name in the file name gives each row a fresh file.
    FakeEditor *editor = open(QString("readonly-%1.txt").arg(QTest::currentDataTag()));
    QVERIFY(editor);
    FakeDocument *document = editor->fakeDocument();
    // Being read-only is not reason enough for a notice; it may come only with the first change.
    QVERIFY(makeWritableEntries(document).isEmpty());

    document->setModified(true);
    emit document->changed();
    const QList<InfoBarEntry> entries = makeWritableEntries(document);
    QCOMPARE(entries.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(entries.first().infoText(), text);
        QCOMPARE(entries.first().buttonText(), button);
    }
    // Only the row with AutoOpen may see the file opened without a click; in the others the fake
    // must not have been called.
    const QStringList opened = autoOpen ? QStringList("open " + document->filePath().toString())
                                        : QStringList();
    QCOMPARE(versionControl.calls, opened);

    // The file itself is writable; only the document says otherwise.
    QVERIFY(EditorManager::saveDocument(document));
    // A successful save takes the notice away again.
    QVERIFY(makeWritableEntries(document).isEmpty());
}

void tst_EditorSaving::readOnlyFileChoices_data()
{
    QTest::addColumn<bool>("chooseSaveAs");
    // Expected both as the return value of the save and as the existence of the file chosen
    // instead.
    QTest::addColumn<bool>("result");

    QTest::newRow("save-as") << true << true;
    QTest::newRow("cancel") << false << false;
}

void tst_EditorSaving::readOnlyFileChoices()
{
    QFETCH(bool, chooseSaveAs);
    QFETCH(bool, result);
    FakeEditor *editor = open(QString("locked-%1.txt").arg(QTest::currentDataTag()));
    QVERIFY(editor);
    const QString locked = editor->document()->filePath().toString();
    if (!setWritable(locked, false))
        QSKIP("The file system cannot take the write permission away.");
    // Set up only once the lock has worked. An immutable file left behind could not be deleted
    // along with the temporary directory, not even by root.
    auto unlock = qScopeGuard([locked] { setWritable(locked, true); });
    editor->fakeDocument()->contents = "mine\n";
    editor->fakeDocument()->setModified(true);
    const QString elsewhere = m_dir.filePath(QString("elsewhere-%1.txt")
                                                 .arg(QTest::currentDataTag()));
    // Set in the cancel row as well, where the other file must nevertheless not appear.
    answerSaveDialogWith(elsewhere);

    bool dialogShown = false;
    // Installed before the save, which blocks in the dialog until this function has answered it.
    TestLib::onNextModalDialog([&dialogShown, chooseSaveAs](QDialog *dialog) {
        dialogShown = qobject_cast<ReadOnlyFilesDialog *>(dialog);
        auto tree = dialog->findChild<QTreeWidget *>();
        // The choices are radio buttons placed into the columns of the tree, with one top-level
        // row for the single file. If the button is not found, the dialog is rejected and the
        // save-as row fails on the result.
        auto saveAs = tree ? qobject_cast<QRadioButton *>(tree->itemWidget(
                                 tree->topLevelItem(0), ReadOnlyFilesDialog::SaveAs))
                           : nullptr;
        if (!chooseSaveAs || !saveAs)
            return dialog->reject();
        saveAs->click();
        // The click only selects the choice; this button confirms it. Its label is compared
        // without the mnemonic marks.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().remove('&') == "Change Permission")
                return button->click();
        }
        // Without the button the dialog still has to close, or saveDocument would never return.
        dialog->reject();
    });
    QCOMPARE(EditorManager::saveDocument(editor->document()), result);
    QVERIFY(dialogShown);
    // In both rows the locked file keeps its first text, also when the save succeeded elsewhere.
    QCOMPARE(contentsOf(locked), QByteArray("contents\n"));
    QCOMPARE(QFile::exists(elsewhere), result);
    editor->fakeDocument()->setModified(false);
}

QTEST_MAIN(tst_EditorSaving)

#include "tst_editorsaving.moc"
