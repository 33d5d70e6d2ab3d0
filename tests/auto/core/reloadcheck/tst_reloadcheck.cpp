/*
 * Exercises how the document manager reacts when a watched file is altered, touched or deleted
 * behind the program's back. A test writes a fresh file, attaches a fake document to it with or
 * without an editor, alters the file on disk and then polls what the document was told. Nothing is
 * noticed until the event loop runs, so answers to expected message boxes are set up before the
 * file is altered. The plugin, document and editor managers, the editor factory and one window are
 * shared by the whole run; per-test state is put back after every test function or data row.
 */
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/dialoganswerer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::EditorManagerPrivate;
using ExtensionSystem::PluginManager;
using TestLib::FakeDocument;
using Reload = QPair<IDocument::ReloadFlag, IDocument::ChangeType>;
using TestLib::DialogAnswerer;

// Stored as int in the data tables and cast back with Change(kind), which spares registering the
// enum as a meta type.
enum Change { Contents, Permissions, Removed };
// Goes to setReloadSetting() as a plain number, so the values are spelled out and must agree with
// the numbering used there.
enum Setting { AlwaysAsk = 0, ReloadUnmodified = 1, IgnoreAll = 2 };

static bool shell(const QString &command)
{
    // Blocks until the command ends and does not enter the event loop, so no check can start in
    // between. A shell that cannot be started gives a negative result, which counts as failure
    // just like a non-zero exit code.
    return QProcess::execute("sh", {"-c", command}) == 0;
}

// Alters the file in one of three ways and reports whether that worked. Callers wrap it in
// QVERIFY, since a change that never happened would otherwise show up only as a timeout later.
static bool change(const QString &path, Change kind)
{
    switch (kind) {
    case Contents:
        // Appending makes the size grow as well as the modification time. The path stands between
        // single quotes, so it must not contain one itself.
        return shell(QString("echo changed >> '%1'").arg(path));
    case Permissions:
        // Takes the write permission away and leaves the contents alone.
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    case Removed:
        return QFile::remove(path);
    }
    return false;
}

// What became of a document: its reloads, "closed", or "saved" when its
// removed file is back.
static QString outcome(const QPointer<FakeDocument> &document, const QString &path = QString())
{
    // The guarded pointer turns null once the document is destroyed, which is how closing its
    // editor shows here.
    if (!document)
        return "closed";
    // Several reloads are joined with commas, so a document told twice yields "reload:N,reload:N"
    // and fails a comparison with the single entry a test expects.
    QStringList reloads;
    for (const Reload &reload : qAsConst(document->reloads)) {
        reloads << QString(reload.first == IDocument::ReloadContents ? "reload" : "ignore")
                       + QString(":%1").arg(reload.second);
    }
    // Needs a path whose file was removed before the call: a file that was there all along would
    // count as "saved" at once. Recorded reloads take precedence over this result.
    if (reloads.isEmpty() && !path.isEmpty() && QFile::exists(path) && !document->isModified())
        return "saved";
    // An empty string means that nothing has happened yet, and the tests poll until it changes.
    return reloads.join(',');
}

// Qt Test calls the private slots in the order of their declaration, initTestCase() first and
// cleanup() after each test function or data row. A slot ending in _data fills the table for the
// slot of the same name.
class tst_ReloadCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void decisionTable_data();
    void decisionTable();
    void answersForAllLastOneCheck_data();
    void answersForAllLastOneCheck();
    void removedFileSavedUnderNewName();
    void documentGoneBeforeItsSave();
    void removedWithoutEditor_data();
    void removedWithoutEditor();
    void ownSaveIsNoOutsideChange();
    void touchedWithSameContents();
    void waitsForActiveWindowAndModalDialog();

private:
    QString writeFile(const QString &name);
    // A closed message box leaves no active window behind on this platform.
    void activate()
    {
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }
    QPointer<FakeDocument> open(const QString &path, const TestLib::FakeEditorSwitches &switches);

    // Members are destroyed in reverse order: the factory and the managers go before the window,
    // and the directory with the files and settings goes last.
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
    // Never reset, so a name used again still gives a new path: three calls with "all.txt" may
    // give 4-all.txt, 5-all.txt and 6-all.txt.
    int m_fileCount = 0;
};

// Returns the path of a new file, or an empty string if any step fails.
QString tst_ReloadCheck::writeFile(const QString &name)
{
    const QString path = m_dir.filePath(QString("%1-%2").arg(++m_fileCount).arg(name));
    QFile file(path);
    // Flushing comes before the time is set, because data still in the buffer would be written on
    // closing and move the modification time back to now.
    if (!file.open(QIODevice::WriteOnly) || file.write("contents\n") < 0 || !file.flush())
        return QString();
    // File times have a coarse clock: an outside write right after the
    // document was recorded could otherwise carry the same time.
    if (!file.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                          QFileDevice::FileModificationTime))
        return QString();
    return path;
}

// Gives a guarded pointer, null if no editor opened, so that a test can see the document being
// closed. The cast is unchecked and relies on the editor coming from m_factory.
QPointer<FakeDocument> tst_ReloadCheck::open(const QString &path,
                                             const TestLib::FakeEditorSwitches &switches)
{
    // Set before openEditor(), during which the factory creates the editor. They stay in the
    // factory until the next call replaces them.
    m_factory->switches = switches;
    auto editor = static_cast<TestLib::FakeEditor *>(EditorManager::openEditor(path));
    return editor ? editor->fakeDocument() : nullptr;
}

void tst_ReloadCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The settings live in the temporary directory, away from those of the user, and are in place
    // before the other two managers are built.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());
    // Checks run only while the program has an active window.
    m_window.show();
    activate();
}

// Also runs after a failed test, so one failure does not leave its editors or settings to the next
// test.
void tst_ReloadCheck::cleanup()
{
    EditorManager::closeAllEditors(false);
    // The function installed by removedFileSavedUnderNewName() captures that test's local
    // variables by reference and must not stay installed once they are gone.
    DocumentManager::setFileDialogFunction(nullptr);
    // Several tests expect prompts without choosing a setting themselves, so they depend on this
    // value.
    EditorManagerPrivate::setReloadSetting(AlwaysAsk);
    activate();
}

// Each row combines a kind of change, the user's setting, the modified state and the document's
// policy with the result they must lead to. Rows without an answer also require that no box
// appears.
void tst_ReloadCheck::decisionTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("asksSilently");  // the document's own policy
    QTest::addColumn<QString>("answer");     // the prompt's button, empty for none
    QTest::addColumn<QString>("expected");

    const int contents = IDocument::ContentsChanged;
    const int removed = IDocument::FileRemoved;
    const QString reloadContents = QString("reload:%1").arg(contents);
    const QString ignoreContents = QString("ignore:%1").arg(contents);

    // A change of permissions alone leads to a reload notice without a question, even for a
    // modified document, and the next row shows the same under IgnoreAll.
    QTest::newRow("permissions-always-ask-modified")
        << int(Permissions) << int(AlwaysAsk) << true << false << ""
        << QString("reload:%1").arg(IDocument::PermissionsChanged);
    QTest::newRow("permissions-ignore")
        << int(Permissions) << int(IgnoreAll) << false << false << ""
        << QString("reload:%1").arg(IDocument::PermissionsChanged);
    QTest::newRow("contents-reload-unmodified") << int(Contents) << int(ReloadUnmodified)
                                                << false << false << "" << reloadContents;
    // With its file gone an unmodified document has nothing to reload, so its editor is closed
    // instead.
    QTest::newRow("removed-reload-unmodified") << int(Removed) << int(ReloadUnmodified) << false
                                               << false << "" << "closed";
    QTest::newRow("contents-ignore-modified") << int(Contents) << int(IgnoreAll) << true << false
                                              << "" << ignoreContents;
    // Under IgnoreAll the removal is still reported to the document, with the ignore flag, and the
    // editor stays open.
    QTest::newRow("removed-ignore-stays-open") << int(Removed) << int(IgnoreAll) << false << false
                                               << "" << QString("ignore:%1").arg(removed);
    // The document's silent policy wins over AlwaysAsk, here even though the document is modified.
    QTest::newRow("contents-always-ask-silent-policy") << int(Contents) << int(AlwaysAsk) << true
                                                       << true << "" << reloadContents;
    QTest::newRow("removed-always-ask-silent-policy") << int(Removed) << int(AlwaysAsk) << false
                                                      << true << "" << "closed";
    QTest::newRow("contents-prompt-yes") << int(Contents) << int(AlwaysAsk) << false << false
                                         << "Yes" << reloadContents;
    QTest::newRow("contents-prompt-no") << int(Contents) << int(AlwaysAsk) << false << false
                                        << "No" << ignoreContents;
    QTest::newRow("contents-prompt-close") << int(Contents) << int(AlwaysAsk) << false << false
                                           << "Close" << "closed";
    // ReloadUnmodified does not cover a modified document, so the question comes after all and
    // "No" keeps the changes.
    QTest::newRow("contents-reload-unmodified-but-modified")
        << int(Contents) << int(ReloadUnmodified) << true << false << "No" << ignoreContents;
    QTest::newRow("removed-prompt-close") << int(Removed) << int(AlwaysAsk) << false << false
                                          << "Close" << "closed";
    // Saving puts the file back and clears the modified flag, the two things outcome() needs to
    // report "saved".
    QTest::newRow("removed-reload-unmodified-but-modified-save")
        << int(Removed) << int(ReloadUnmodified) << true << false << "Save" << "saved";
}

void tst_ReloadCheck::decisionTable()
{
    QFETCH(int, kind);
    QFETCH(int, setting);
    QFETCH(bool, modified);
    QFETCH(bool, asksSilently);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    TestLib::FakeEditorSwitches switches;
    switches.ownReloadPolicy = true;
    switches.reloadPolicy = asksSilently ? IDocument::ReloadSilently : IDocument::AskBeforeReload;
    const QString path = writeFile("table.txt");
    QPointer<FakeDocument> document = open(path, switches);
    QVERIFY(document);
    // Has to follow opening and precede the change, as the modified state takes part in the
    // decision.
    document->setModified(modified);
    EditorManagerPrivate::setReloadSetting(setting);

    DialogAnswerer boxes({answer});
    QVERIFY(change(path, Change(kind)));
    // Only removals pass the path on. After a contents change the file still exists, and an
    // unmodified document would be reported as "saved" before any check ran.
    const QString savedPath = kind == Removed ? path : QString();
    // Waits for any outcome first; the comparison after it then prints the actual and expected
    // values if they differ.
    QTRY_VERIFY(!outcome(document, savedPath).isEmpty());
    QCOMPARE(outcome(document, savedPath), expected);
    QCOMPARE(boxes.titles.size(), answer.isEmpty() ? 0 : 1);
    if (kind == Contents && !answer.isEmpty()) {
        // The contents prompt names just the file, such as 12-table.txt for the twelfth row of a
        // full run, while the removal prompt below gives the whole native path.
        const QString name = QFileInfo(path).fileName();
        const QString text = modified
            ? QString("The unsaved file <i>%1</i> has changed outside Vortane. "
                      "Do you want to reload it and discard your changes?").arg(name)
            : QString("The file <i>%1</i> has changed outside Vortane. "
                      "Do you want to reload it?").arg(name);
        QCOMPARE(boxes.titles.first(), QString("File Changed"));
        QCOMPARE(boxes.texts.first(), text);
    }
    if (kind == Removed && !answer.isEmpty()) {
        // Never announced and never written by the program: the removal came
        // from outside.
        QCOMPARE(boxes.titles.first(), QString("File has been removed"));
        QVERIFY2(boxes.texts.first().startsWith(
                     QString("The file %1 has been removed outside Vortane. ")
                         .arg(QDir::toNativeSeparators(path))),
                 qPrintable(boxes.texts.first()));
    }
}

void tst_ReloadCheck::answersForAllLastOneCheck_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");  // outcome of each document

    QTest::newRow("yes-to-all") << int(Contents) << "Yes to All"
                                << QString("reload:%1").arg(IDocument::ContentsChanged);
    QTest::newRow("no-to-all") << int(Contents) << "No to All"
                               << QString("ignore:%1").arg(IDocument::ContentsChanged);
    QTest::newRow("close-all") << int(Removed) << "Close All" << "closed";
}

// Changes three files before the event loop runs again, so that a single check finds them all and
// a single answer has to settle all three.
void tst_ReloadCheck::answersForAllLastOneCheck()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(QString, expected);

    QStringList paths;
    QList<QPointer<FakeDocument>> documents;
    for (int i = 0; i < 3; ++i) {
        paths << writeFile("all.txt");
        documents << open(paths.last(), {});
        QVERIFY(documents.last());
    }
    {
        // Lives in its own block so that it is gone before the second answerer is set up further
        // down.
        DialogAnswerer boxes({answer});
        // All in one check.
        if (kind == Contents)
            QVERIFY(shell(QString("for f in '%1'; do echo x >> \"$f\"; done").arg(paths.join("' '"))));
        // Does nothing for Contents, where the shell command has already written to all the files.
        for (const QString &path : qAsConst(paths))
            QVERIFY(kind == Contents || change(path, Change(kind)));
        for (int i = 0; i < 3; ++i)
            QTRY_COMPARE(outcome(documents.at(i)), expected);
        // One box for three documents proves that the answer was carried over to the other two.
        QCOMPARE(boxes.titles.size(), 1);
    }

    // The next check asks again.
    if (kind == Removed)
        return;
    // The answered box left no active window, and without one the next check would not run.
    activate();
    DialogAnswerer boxes({"No"});
    QVERIFY(change(paths.first(), Change(kind)));
    // One reload stems from the first round and one from this change. The box counted next shows
    // that the earlier answer for all was forgotten.
    QTRY_COMPARE(documents.first()->reloads.size(), 2);
    QCOMPARE(boxes.titles.size(), 1);
}

void tst_ReloadCheck::removedFileSavedUnderNewName()
{
    const QString path = writeFile("gone.txt");
    QPointer<FakeDocument> document = open(path, {});
    QVERIFY(document);
    const QString newName = m_dir.filePath("saved-elsewhere.txt");
    QStringList asked;
    DocumentManager::setFileDialogFunction(
        [&](DocumentManager::FileDialogKind, QWidget *, const QString &title,
            const QString &dialogPath, const QString &, QString *) {
            // The entry is added before the size is tested, so the first call sees 1 and cancels
            // with an empty list, and the second sees 2 and returns the new name.
            asked << title + '|' + dialogPath;
            // Cancelled the first time: the question comes again.
            return asked.size() == 1 ? QStringList() : QStringList(newName);
        });

    DialogAnswerer boxes({"Save as...", "Save as..."});
    QVERIFY(change(path, Removed));
    QTRY_VERIFY(QFile::exists(newName));
    QCOMPARE(boxes.titles.size(), 2);
    // Both dialogs start from the old path, so the cancelled attempt left the document's path as
    // it was.
    QCOMPARE(asked, QStringList({"Save File As|" + path, "Save File As|" + path}));
    QVERIFY(document);
    QCOMPARE(document->filePath().toString(), newName);
    QVERIFY(!QFile::exists(path));
}

// The prompts run event loops, in which other code may destroy a document
// that an earlier answer of the same check chose to save.
void tst_ReloadCheck::documentGoneBeforeItsSave()
{
    TestLib::FakeEditorSwitches switches;
    switches.ownReloadPolicy = true;
    switches.reloadPolicy = IDocument::AskBeforeReload;
    // Maps each path to its document, to recognise which one a box is about. The raw pointer of
    // the destroyed document stays in the map, so only the keys are used after that.
    QMap<QString, FakeDocument *> documents;
    QList<QPointer<FakeDocument>> guarded;
    for (const QString &name : {"first.txt", "second.txt"}) {
        const QString path = writeFile(name);
        auto document = new FakeDocument(switches);
        document->setFilePath(Utils::FileName::fromString(path));
        DocumentManager::addDocument(document);
        documents.insert(path, document);
        guarded.append(document);
    }

    QStringList asked;
    // Declared after the variables its handler captures, so it is destroyed before them and cannot
    // fire into dead locals.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer fires every 5 ms and may find the same box again before it has closed; the
        // property makes sure each box is answered once.
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QString path;
        for (const QString &candidate : documents.keys()) {
            if (box->text().contains(QDir::toNativeSeparators(candidate)))
                path = candidate;
        }
        asked << path;
        QString wanted = "Save";
        // The first box is answered with "Save". While the second is open the document from the
        // first is destroyed, and "Close" lets the check continue with that save still pending.
        if (asked.size() == 2) {
            delete documents.value(asked.first());
            wanted = "Close";
        }
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            // Button texts may carry a mnemonic marker, so "&Save" has to compare equal to "Save".
            if (button->text().remove('&') == wanted)
                return button->click();
        }
        // Without a matching button the box is dismissed, since its event loop would otherwise
        // hold up the test.
        box->reject();
    });
    answerer.start(5);

    for (const QString &path : documents.keys())
        QVERIFY(change(path, Removed));
    // The prompts' event loops are nested inside this wait, so it can only return after the check
    // that opened them has finished.
    QTRY_COMPARE(asked.size(), 2);
    // An empty entry would mean that a box named neither of the two files.
    QVERIFY(!asked.contains(QString()));
    // The check went on after the last answer without touching the
    // destroyed document.
    QCOMPARE(int(guarded.count(nullptr)), 1);
    // The chosen save must not have happened, so the file of the destroyed document is still
    // missing.
    QVERIFY(!QFile::exists(asked.first()));
    for (const QPointer<FakeDocument> &document : guarded) {
        if (document) {
            DocumentManager::removeDocument(document);
            delete document.data();
        }
    }
}

void tst_ReloadCheck::removedWithoutEditor_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("asksSilently");
    QTest::addColumn<QString>("expected");
    const QString reloadRemoved = QString("reload:%1").arg(IDocument::FileRemoved);
    // The same setting and policy close a document shown in an editor; here the document gets a
    // reload notice for the removal instead.
    QTest::newRow("reload-unmodified-silent") << int(ReloadUnmodified) << true << reloadRemoved;
    QTest::newRow("always-ask-silent") << int(AlwaysAsk) << true << reloadRemoved;
    QTest::newRow("ignore-silent") << int(IgnoreAll) << true
                                   << QString("ignore:%1").arg(IDocument::FileRemoved);
}

// A watched document that no editor shows, as a project's file is, hears of
// the removal of its file: it cannot be closed.
void tst_ReloadCheck::removedWithoutEditor()
{
    QFETCH(int, setting);
    QFETCH(bool, asksSilently);
    QFETCH(QString, expected);
    TestLib::FakeEditorSwitches switches;
    switches.ownReloadPolicy = true;
    switches.reloadPolicy = asksSilently ? IDocument::ReloadSilently : IDocument::AskBeforeReload;
    const QString path = writeFile("project.txt");
    auto document = new FakeDocument(switches);
    QPointer<FakeDocument> watched(document);
    document->setFilePath(Utils::FileName::fromString(path));
    DocumentManager::addDocument(document);
    EditorManagerPrivate::setReloadSetting(setting);

    DialogAnswerer boxes;
    QVERIFY(change(path, Removed));
    QTRY_VERIFY(!outcome(watched).isEmpty());
    QCOMPARE(outcome(watched), expected);
    QVERIFY(boxes.titles.isEmpty());
    // The manager has to forget the document before it is deleted, as the test owns it and no
    // editor will do this.
    DocumentManager::removeDocument(document);
    delete document;
}

void tst_ReloadCheck::ownSaveIsNoOutsideChange()
{
    const QString path = writeFile("own.txt");
    QPointer<FakeDocument> document = open(path, {});
    QVERIFY(document);
    // A second document on the same file acts as the witness: once it has been reloaded, the check
    // is known to have run, and an empty list in the saving document means something.
    FakeDocument second;
    second.setFilePath(Utils::FileName::fromString(path));
    DocumentManager::addDocument(&second);

    DialogAnswerer boxes;
    document->contents = "saved\n";
    document->setModified(true);
    QVERIFY(DocumentManager::saveDocument(document));
    QTRY_COMPARE(second.reloads, QList<Reload>({{IDocument::ReloadContents,
                                                 IDocument::ContentsChanged}}));
    // The save came from the program itself, so the other document is asked with the internal
    // trigger.
    QCOMPARE(second.askedTriggers, QList<IDocument::ChangeTrigger>({IDocument::InternalTrigger}));
    QCOMPARE(second.contents, QByteArray("saved\n"));
    // Leaves time for a late notice to the saving document before its list is checked.
    QTest::qWait(300);
    QVERIFY(document->reloads.isEmpty());
    QVERIFY(boxes.titles.isEmpty());
    // The document lives on the stack and must be unregistered before it goes out of scope.
    DocumentManager::removeDocument(&second);
}

void tst_ReloadCheck::touchedWithSameContents()
{
    const QString path = writeFile("touched.txt");
    QPointer<FakeDocument> document = open(path, {});
    QVERIFY(document);
    EditorManagerPrivate::setReloadSetting(ReloadUnmodified);
    // The new time lies before the recorded one, so this also shows that an older time counts as a
    // change, even with identical bytes.
    QVERIFY(shell(QString("touch -d '2001-02-03 04:05:06' '%1'").arg(path)));
    QTRY_COMPARE(document->reloads, QList<Reload>({{IDocument::ReloadContents,
                                                    IDocument::ContentsChanged}}));
}

void tst_ReloadCheck::waitsForActiveWindowAndModalDialog()
{
    const QString path = writeFile("later.txt");
    QPointer<FakeDocument> document = open(path, {});
    QVERIFY(document);
    // Reloads happen without a prompt, so no message box gets mixed up with the dialog and window
    // states tested here.
    EditorManagerPrivate::setReloadSetting(ReloadUnmodified);

    QDialog dialog(&m_window);
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    QVERIFY(change(path, Contents));
    // Long enough for two retries at 200 ms, so an empty list shows that the check holds back and
    // was not just late.
    QTest::qWait(500);
    QVERIFY(document->reloads.isEmpty());
    dialog.hide();
    activate();
    // The waiting check tries again every 200 ms.
    QTRY_COMPARE_WITH_TIMEOUT(document->reloads.size(), 1, 1000);

    // Another program in front; the offscreen platform reports no
    // activation of its own, so the test sends it.
    QApplication::setActiveWindow(nullptr);
    QVERIFY(change(path, Contents));
    QTest::qWait(500);
    QCOMPARE(document->reloads.size(), 1);
    QApplication::setActiveWindow(&m_window);
    // An event on the stack is fine here because sendEvent() delivers it before returning and does
    // not take ownership.
    QEvent activation(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &activation);
    // The change made while no window was active was kept and is reported after activation,
    // bringing the count from 1 to 2.
    QTRY_COMPARE(document->reloads.size(), 2);
}

// Creates the QApplication before the test object, which m_window needs because it is a widget
// held by value.
QTEST_MAIN(tst_ReloadCheck)

#include "tst_reloadcheck.moc"
