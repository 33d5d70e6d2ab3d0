/*
 * Tests the default behaviour of the Core document, editor and document factory interfaces, mostly
 * through the small TestDocument, and checks the fake editor kit from TestLib.
 * TestDocument::save() either writes a short file or reports an error on request, so the auto-save
 * slots can follow a copy from its creation through failure, removal and the end of the document.
 * The slots share one temporary directory, which goes away with the test object; if it cannot be
 * made, initTestCase() fails and the other slots do not run. Auto-save slots therefore use file
 * names of their own.
 */
#include <core/idocument.h>
#include <core/editormanager/ieditor.h>
#include <core/idocumentfactory.h>
#include <core/infobar.h>

#include <testlib/fakeeditorkit.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using Utils::FileName;

// open() is not overridden, so interfaceDefaults() sees what the interface itself answers.
class TestDocument : public IDocument
{
public:
    bool save(QString *errorString, const QString &fileName, bool autoSave) override
    {
        // Fails before touching the disk, so a file found after a failed save cannot come from
        // here. errorString must not be null in this case.
        if (failSave) {
            *errorString = QLatin1String("no space");
            return false;
        }
        QFile file(fileName);
        // Success means that all four bytes of the text were taken; a file that cannot be opened
        // gives false.
        return file.open(QIODevice::WriteOnly) && file.write("copy") == 4;
    }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return modified; }
    bool isSaveAsAllowed() const override { return true; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    bool modified = false;
    bool failSave = false;
};

// An editor that keeps every default of the interface.
class DefaultsEditor : public IEditor
{
public:
    IDocument *document() override { return nullptr; }
    QWidget *toolBar() override { return nullptr; }
};

// Lets QTest::addColumn() and QFETCH carry permissions in a QVariant. It has to stand at global
// scope, ahead of the first use.
Q_DECLARE_METATYPE(QFile::Permissions)

class tst_IDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void displayNames();
    void settersWithCurrentValueEmitNothing();
    void reloadBehavior_data();
    void reloadBehavior();
    void failedAutoSaveKeepsPreviousCopy();
    void removeAutoSaveFileOfRestoredDocument();
    void destructorDeletesAutoSaveCopy();
    void autoSaveCopyIsOwnerOnly_data();
    void autoSaveCopyIsOwnerOnly();
    void failedFirstAutoSaveLeavesNoCopy();
    void documentFactoryWithoutOpener();
    void interfaceDefaults();
    void fakeKitOpen_data();
    void fakeKitOpen();
    void fakeKitDuplicateSharesDocument();

private:
    // Its destructor deletes the directory with everything the slots left in it.
    QTemporaryDir m_dir;
};

void tst_IDocument::displayNames()
{
    TestDocument document;
    // The display name follows the most specific source set so far: first nothing, then the file
    // name, then the preferred name, and last the disambiguated one.
    QCOMPARE(document.displayName(), QString());
    QVERIFY(!document.isFileReadOnly());
    // The folder is never created; only the last part of the path becomes the name.
    document.setFilePath(FileName::fromString(m_dir.filePath("folder/name.cpp")));
    QCOMPARE(document.displayName(), QString("name.cpp"));
    QVERIFY(document.isFileReadOnly()); // a missing file is not writable
    document.setPreferredDisplayName("Preferred");
    QCOMPARE(document.baseDisplayName(), QString("Preferred"));
    document.setDisambiguatedName("Preferred (2)");
    QCOMPARE(document.displayName(), QString("Preferred (2)"));
    // The base name leaves out the disambiguation, so a suffix such as (2) can be chosen anew from
    // it.
    QCOMPARE(document.baseDisplayName(), QString("Preferred"));
}

void tst_IDocument::settersWithCurrentValueEmitNothing()
{
    TestDocument document;
    // The spies must exist before the first setter call, or its signal would go uncounted.
    QSignalSpy changed(&document, &IDocument::changed);
    QSignalSpy mimeChanged(&document, &IDocument::mimeTypeChanged);
    QSignalSpy pathChanged(&document, &IDocument::filePathChanged);

    document.setMimeType("text/plain");
    document.setMimeType("text/plain");
    document.setPreferredDisplayName("Name");
    document.setPreferredDisplayName("Name");
    document.setFilePath(FileName::fromString("/tmp/a.cpp"));
    document.setFilePath(FileName::fromString("/tmp/a.cpp"));

    QCOMPARE(mimeChanged.count(), 1);
    QCOMPARE(pathChanged.count(), 1);
    // Six calls make three real changes, and together these emit changed exactly twice; a repeated
    // call that emitted would raise the count.
    QCOMPARE(changed.count(), 2);
}

void tst_IDocument::reloadBehavior_data()
{
    // The enums travel as int, which needs no meta type declaration, and are cast back in
    // reloadBehavior().
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("expected");

    QTest::newRow("outside-change-asks") << int(IDocument::ExternalTrigger)
        << int(IDocument::ContentsChanged) << false << int(IDocument::AskBeforeReload);
    // Without unsaved edits nothing is lost by reloading after a change made from inside; the next
    // row differs only in being modified and has to ask.
    QTest::newRow("internal-change-unmodified-silent") << int(IDocument::InternalTrigger)
        << int(IDocument::ContentsChanged) << false << int(IDocument::ReloadSilently);
    QTest::newRow("internal-change-modified-asks") << int(IDocument::InternalTrigger)
        << int(IDocument::ContentsChanged) << true << int(IDocument::AskBeforeReload);
    // A removed file asks even when the trigger is internal and nothing is modified.
    QTest::newRow("internal-removal-asks") << int(IDocument::InternalTrigger)
        << int(IDocument::FileRemoved) << false << int(IDocument::AskBeforeReload);
    // A change of permissions leaves the text alone, so it is silent even for a modified document
    // and an outside trigger.
    QTest::newRow("permissions-silent") << int(IDocument::ExternalTrigger)
        << int(IDocument::PermissionsChanged) << true << int(IDocument::ReloadSilently);
}

void tst_IDocument::reloadBehavior()
{
    QFETCH(int, trigger);
    QFETCH(int, type);
    QFETCH(bool, modified);
    QFETCH(int, expected);

    TestDocument document;
    document.modified = modified;
    QCOMPARE(int(document.reloadBehavior(IDocument::ChangeTrigger(trigger),
                                         IDocument::ChangeType(type))), expected);
}

void tst_IDocument::failedAutoSaveKeepsPreviousCopy()
{
    const QString first = m_dir.filePath("first.autosave");
    TestDocument document;
    QString error;
    QVERIFY(document.autoSave(&error, first));
    QVERIFY(QFile::exists(first));

    document.failSave = true;
    // A different name is used on purpose: had the document taken it over despite the failure, the
    // removal below would miss the first copy.
    QVERIFY(!document.autoSave(&error, m_dir.filePath("second.autosave")));
    QCOMPARE(error, QString("no space"));
    // Deletes the copy the document still keeps track of, which must be the one from the
    // successful call.
    document.removeAutoSaveFile();
    QVERIFY(!QFile::exists(first));
}

void tst_IDocument::removeAutoSaveFileOfRestoredDocument()
{
    const QString copy = m_dir.filePath("restored.autosave");
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Closed before the document deletes it, since Windows does not remove a file that is open in
    // the usual way.
    file.close();

    TestDocument document;
    // An unrelated entry, there to show that the removal takes down one notice and not the whole
    // bar.
    document.infoBar()->addInfo(InfoBarEntry("Other.Notice", "text"));
    // Makes the existing file the document's own copy, although autoSave() was never called on
    // this object.
    document.setRestoredFrom(copy);
    QVERIFY(document.infoBar()->containsInfo("RestoredAutoSave"));

    document.removeAutoSaveFile();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(!document.infoBar()->containsInfo("RestoredAutoSave"));
    QVERIFY(document.infoBar()->containsInfo("Other.Notice"));
}

void tst_IDocument::destructorDeletesAutoSaveCopy()
{
    const QString copy = m_dir.filePath("closing.autosave");
    {
        // The inner scope ends the document's life, so the check after it sees what the destructor
        // did.
        TestDocument document;
        QString error;
        QVERIFY(document.autoSave(&error, copy));
        QVERIFY(QFile::exists(copy));
    }
    QVERIFY(!QFile::exists(copy));
}

using Perms = QFile::Permissions;
// Qt reports the owner's rights and those of the current user as separate flags. A file with mode
// 0600, read by its owner, shows all four, so the comparison needs both pairs.
static const Perms ownerReadWrite(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                  | QFile::WriteUser);
static const Perms everybodyRead(QFile::ReadGroup | QFile::ReadOther);

void tst_IDocument::autoSaveCopyIsOwnerOnly_data()
{
    QTest::addColumn<Perms>("original");
    QTest::addColumn<bool>("staleCopy");

    QTest::newRow("private-original") << ownerReadWrite << false;
    QTest::newRow("shared-original") << (ownerReadWrite | everybodyRead) << false;
    // Here the target already exists and is readable by everybody; saving has to narrow it.
    QTest::newRow("shared-stale-copy") << ownerReadWrite << true;
}

// The copy carries the original's text; the saver would otherwise create it
// with the process's default permissions, or keep a stale copy's.
void tst_IDocument::autoSaveCopyIsOwnerOnly()
{
    QFETCH(Perms, original);
    QFETCH(bool, staleCopy);

    // The row's tag gives each row its own files, so a copy from an earlier row cannot pass for a
    // stale one.
    const QString path = m_dir.filePath(QString("perm-%1.txt").arg(QTest::currentDataTag()));
    const QString copy = path + ".autosave";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    file.close();
    QVERIFY(file.setPermissions(original));
    if (staleCopy) {
        QFile stale(copy);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        // Set explicitly, because the umask may have created the file with narrower rights
        // already.
        QVERIFY(stale.setPermissions(ownerReadWrite | everybodyRead));
    }

    // TestDocument writes a fixed text; this one loads the file, so the copy can be compared with
    // the original's content.
    TestLib::FakeDocument document;
    QString error;
    QCOMPARE(document.open(&error, path, path), IDocument::OpenResult::Opened);
    QVERIFY2(document.autoSave(&error, copy), qPrintable(error));
    // The owner's execute bits are masked out and do not count. Group and other bits stay in, so
    // any access for them fails the row.
    QCOMPARE(QFile::permissions(copy) & ~QFile::Permissions(QFile::ExeOwner | QFile::ExeUser),
             ownerReadWrite);
    QFile written(copy);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("secret\n"));
}

void tst_IDocument::failedFirstAutoSaveLeavesNoCopy()
{
    // An empty copy left behind would pass for newer work at the next open.
    const QString copy = m_dir.filePath("never.autosave");
    TestDocument document;
    document.failSave = true;
    QString error;
    // There is no earlier copy to fall back on, unlike in failedAutoSaveKeepsPreviousCopy().
    QVERIFY(!document.autoSave(&error, copy));
    QVERIFY(!QFile::exists(copy));
}

void tst_IDocument::documentFactoryWithoutOpener()
{
    IDocumentFactory factory;
    // Has to be announced before the call. The test also fails if the message never comes, so this
    // checks the assertion as well.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"m_opener\""));
    QVERIFY(!factory.open("file.txt"));

    TestDocument document;
    // With an opener set, open() passes its result through unchanged; the file need not exist.
    factory.setOpener([&document](const QString &) { return &document; });
    factory.addMimeTypes({"text/plain"});
    QCOMPARE(factory.open("file.txt"), &document);
    QCOMPARE(factory.mimeTypes(), QStringList("text/plain"));
}

// The pretend editor plugin that the editor tests build on.
void tst_IDocument::fakeKitOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<int>("expected");

    QTest::newRow("opened") << "a.txt" << false << int(IDocument::OpenResult::Opened);
    // The suffix is on the refusal list set in fakeKitOpen(), although the file itself exists and
    // could be read.
    QTest::newRow("suffix-not-handled") << "a.bin" << false
                                        << int(IDocument::OpenResult::CannotHandle);
    QTest::newRow("read-fails") << "a.txt" << true << int(IDocument::OpenResult::ReadFailed);
}

void tst_IDocument::fakeKitOpen()
{
    QFETCH(QString, name);
    QFETCH(bool, readFails);
    QFETCH(int, expected);

    const QString path = m_dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("text");
    file.close();
    TestLib::FakeEditorFactory factory;
    factory.switches.cannotHandleSuffixes = QStringList("bin");
    factory.switches.readFails = readFails;
    // createEditor() leaves the editor to the caller, who has to delete it.
    std::unique_ptr<IEditor> editor(factory.createEditor());
    QString error;
    QCOMPARE(int(editor->document()->open(&error, path, path)), expected);
    // Only a failed read explains itself; a refused file leaves the error text empty.
    QCOMPARE(error.isEmpty(), expected != int(IDocument::OpenResult::ReadFailed));
    // The path is taken over on success only, so after a refusal or a failed read the document
    // still has none.
    QCOMPARE(editor->document()->filePath().toString(),
             expected == int(IDocument::OpenResult::Opened) ? path : QString());
}

void tst_IDocument::fakeKitDuplicateSharesDocument()
{
    TestLib::FakeEditorFactory factory;
    factory.switches.duplicateSupported = true;
    std::unique_ptr<IEditor> editor(factory.createEditor());
    QVERIFY(editor->duplicateSupported());
    QVERIFY(editor->widget());
    editor->gotoLine(12, 4, true);
    std::unique_ptr<IEditor> copy(editor->duplicate());
    QVERIFY(copy->restoreState(editor->saveState()));
    QCOMPARE(copy->document(), editor->document());
    QCOMPARE(copy->currentLine(), 12);
    QCOMPARE(copy->currentColumn(), 4);

    // The document outlives the first editor while a copy holds it.
    QPointer<IDocument> document = editor->document();
    // QPointer becomes null when its object is destroyed, so the document's end can be checked
    // without touching a dangling pointer.
    editor.reset();
    QVERIFY(document);
    // The last editor holding the document is gone, and the document must go with it.
    copy.reset();
    QVERIFY(!document);
}

void tst_IDocument::interfaceDefaults()
{
    TestDocument document;
    QString error;
    QCOMPARE(document.open(&error, "a.txt", "a.txt"), IDocument::OpenResult::CannotHandle);
    QVERIFY(!document.setContents("text"));
    QVERIFY(!document.shouldAutoSave());
    QVERIFY(!document.isTemporary());
    QVERIFY(!document.hasWriteWarning());
    // Asking for an id before setId() logs an assertion and gives an invalid id; after setId() no
    // message is expected.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"d->id.isValid\\(\\)\""));
    QVERIFY(!document.id().isValid());
    document.setId("Some.Editor");
    QCOMPARE(document.id(), Id("Some.Editor"));

    DefaultsEditor editor;
    QVERIFY(!editor.duplicateSupported());
    QVERIFY(!editor.duplicate());
    QVERIFY(editor.saveState().isEmpty());
    // The default has no state to restore and reports success for whatever it is given.
    QVERIFY(editor.restoreState("state"));
    QCOMPARE(editor.currentLine(), 0);
    QCOMPARE(editor.currentColumn(), 0);
    QVERIFY(!editor.isDesignModePreferred());
}

// Creates the application object first; the fake editor's widget could not exist without one.
QTEST_MAIN(tst_IDocument)

#include "tst_idocument.moc"
