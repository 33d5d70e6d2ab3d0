/*
 * Applies refactorings to real files in a temporary folder and checks every place the result can
 * show. A typical test writes bytes, gets a file object from RefactoringChanges, sets a change set
 * or ranges and calls apply(). It then compares the bytes on disk, the open document, the calls
 * noted by RecordingData and the text of the messages pane. If the file is open in an editor, the
 * change goes into its document and the disk stays as it was; otherwise apply() writes the file.
 * The environment and managers live for the whole run, while cleanup() closes editors and drops
 * the recorder after each test.
 */
#include "refactoringfilewarning.h"

#include <texteditor/basetexteditor.h>
#include <texteditor/refactoringchanges.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>
#include <core/vcsmanager.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/texteditorfactory.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;
using Range = Utils::ChangeSet::Range;

// Needed for the Range column in selectionsFollowTheEdits_data(), since test data travels through
// the meta type system.
Q_DECLARE_METATYPE(Utils::ChangeSet::Range)

static const char kEditorId[] = "Test.RefactoringEditor";
static const char kMimeType[] = "text/x-refactoring";

// Notes what the refactoring asks of the language.
class RecordingData : public RefactoringChangesData
{
public:
    struct Call
    {
        QString kind;
        int anchor;
        int position;
        QString fileName;
        // Set for a file that is open in an editor and clear for a closed one; the tests check
        // both cases.
        bool withTextDocument;
    };

    void indentSelection(const QTextCursor &selection, const QString &fileName,
                         const TextDocument *textDocument) const override
    {
        // Stores the offsets as numbers, because a kept QTextCursor would move with later edits of
        // its document.
        calls.append(Call{"indent", selection.anchor(), selection.position(), fileName,
                          textDocument != nullptr});
    }

    void reindentSelection(const QTextCursor &selection, const QString &fileName,
                           const TextDocument *textDocument) const override
    {
        calls.append(Call{"reindent", selection.anchor(), selection.position(), fileName,
                          textDocument != nullptr});
    }

    void fileChanged(const QString &fileName) override { changedFiles.append(fileName); }

    // Mutable because the indent functions that append to it are const overrides.
    mutable QList<Call> calls;
    QStringList changedFiles;
};

static QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one when the contents are
    // compared.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

static bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates, so the bytes replace any earlier content, and a short write counts as
    // failure. The QFile is closed on return, before the caller goes on to read the file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One insertion; the position is a zero-based offset into the text as it is before the change.
static Utils::ChangeSet insertion(int position, const QString &text)
{
    Utils::ChangeSet changes;
    changes.insert(position, text);
    return changes;
}

class tst_RefactoringChanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void openFileChangesOnlyTheDocument();
    void requestedEditorGetsTheChange();
    void closedFileKeepsItsFormat_data();
    void closedFileKeepsItsFormat();
    void position_data();
    void position();
    void lineAndColumn_data();
    void lineAndColumn();
    void selectionsFollowTheEdits_data();
    void selectionsFollowTheEdits();
    void fileWithoutNameIgnoresChanges();
    void failedWriteIsReported();
    void unencodableChangeIsRefused();
    void fileChangedOnDiskIsRefused_data();
    void fileChangedOnDiskIsRefused();
    void ownWritesDoNotCountAsChanges();
    void readOnlyFileDialog_data();
    void readOnlyFileDialog();
    void undecodableFileIsNotChanged();
    void undecodableOpenFileIsNotSavedOver();
    void openedEditorIsCurrentOnlyWhenAsked_data();
    void openedEditorIsCurrentOnlyWhenAsked();
    void editorClosedAfterApplyIsNotReopened();
    void hostileFileIsNotChanged_data();
    void hostileFileIsNotChanged();

private:
    QString path(const QString &name) const { return m_env.dir.filePath(name); }
    QString generalMessages() const;

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<Core::VcsManager> m_vcsManager;
    std::unique_ptr<Core::MessageManager> m_messageManager;
    std::unique_ptr<QWidget> m_paneHost;
    // A member because it is registered with the plugin manager by address and has to live until
    // cleanupTestCase() removes it.
    TestLib::TextEditorFactory m_factory{kEditorId, {kMimeType}};
    // Shared with RefactoringChanges; the test keeps its own reference to read the records after
    // apply().
    QSharedPointer<RecordingData> m_data;
};

void tst_RefactoringChanges::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp(kMimeType, "*.rf"));
    // Our files are for the real text editor, not the fake one.
    m_env.factory->setMimeTypes({});
    // Makes the factory available for the *.rf files, whose MIME type it was constructed with.
    PluginManager::addObject(&m_factory);
    m_vcsManager.reset(new Core::VcsManager);
    m_paneHost.reset(new QWidget);
    m_messageManager.reset(new Core::MessageManager);
    Core::MessageManager::init();
}

void tst_RefactoringChanges::cleanupTestCase()
{
    // Taken down in the reverse of the order in initTestCase(), with the environment last.
    m_messageManager.reset();
    m_paneHost.reset();
    m_vcsManager.reset();
    PluginManager::removeObject(&m_factory);
    m_env.tearDown();
}

void tst_RefactoringChanges::cleanup()
{
    // Tests leave modified documents behind; with false they are closed without a question about
    // saving, which nobody would answer.
    Core::EditorManager::closeAllEditors(false);
    // Removed here and not in the test that sets it, because a failed check leaves a test early
    // while cleanup() still runs.
    PluginManager::settings()->remove("General/DefaultFileEncoding");
    m_data.reset();
}

// Returns the whole text of the only output pane. The text grows over the run, so tests that look
// for a new message take the length before apply() and examine what follows it.
QString tst_RefactoringChanges::generalMessages() const
{
    const QList<Core::IOutputPane *> panes = PluginManager::objectsOfType<Core::IOutputPane>();
    // The markers in angle brackets turn a missing pane or view into text that is easy to
    // recognise in a failed comparison.
    if (panes.size() != 1)
        return QString("<no pane>");
    auto view = qobject_cast<Core::OutputWindow *>(panes.first()->outputWidget(m_paneHost.get()));
    return view ? view->toPlainText() : QString("<no view>");
}

void tst_RefactoringChanges::openFileChangesOnlyTheDocument()
{
    const QString fileName = path("open.rf");
    QVERIFY(writeBytes(fileName, "one\ntwo\nthree\n"));
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(fileName));
    QVERIFY(editor);
    QTextDocument *document = editor->editorWidget()->document();

    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    QCOMPARE(file->editor(), editor->editorWidget());
    QCOMPARE(file->document(), document);

    file->setChangeSet(insertion(file->position(1, 1), "1: "));
    // Covers "two", offsets 4 to 7 of the text before the change; the end column is one past the
    // last letter.
    file->appendIndentRange(Range(file->position(2, 1), file->position(2, 4)));
    QVERIFY(file->apply());
    file->setChangeSet(insertion(file->position(3, 1), "3: "));
    QVERIFY(file->apply());

    QCOMPARE(document->toPlainText(), QString("1: one\ntwo\n3: three\n"));
    QVERIFY(editor->document()->isModified());
    QCOMPARE(contentsOf(fileName), QByteArray("one\ntwo\nthree\n"));
    // The change is reported once per apply() although nothing was written to disk. The indent
    // range, in contrast, was used up by the first one.
    QCOMPARE(m_data->changedFiles, QStringList({fileName, fileName}));
    QCOMPARE(m_data->calls.size(), 1);
    QVERIFY(m_data->calls.first().withTextDocument);

    // One undo takes both applies back.
    document->undo();
    QCOMPARE(document->toPlainText(), QString("one\ntwo\nthree\n"));
}

void tst_RefactoringChanges::requestedEditorGetsTheChange()
{
    const QString fileName = path("request.rf");
    QVERIFY(writeBytes(fileName, "one\ntwo\n"));
    RefactoringChanges changes;
    RefactoringFilePtr file = changes.file(fileName);
    QVERIFY(!file->editor());

    file->setOpenEditor(false, file->position(2, 2));
    file->setChangeSet(insertion(0, "x"));
    QVERIFY(file->apply());

    QVERIFY(file->editor());
    QCOMPARE(file->editor()->textCursor().position(), 6);
    QCOMPARE(file->editor()->document()->toPlainText(), QString("xone\ntwo\n"));
    // The editor opened on request takes the change, so the file itself is not written.
    QCOMPARE(contentsOf(fileName), QByteArray("one\ntwo\n"));
}

void tst_RefactoringChanges::closedFileKeepsItsFormat_data()
{
    QTest::addColumn<QByteArray>("defaultCodec");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QByteArray>("after");

    // The inserted text has a bare line feed, yet it must reach the disk as \r\n like the other
    // lines, and the byte order mark must still stand once at the front.
    QTest::newRow("crlf-bom") << QByteArray()
                              << QByteArray("\xef\xbb\xbfone\r\ntwo\r\n")
                              << QString("new\n")
                              << QByteArray("\xef\xbb\xbfone\r\nnew\r\ntwo\r\n");
    // The inserted letter is two bytes in UTF-8 but must be written as the single Latin-1 byte E0,
    // next to E9 and EF that stay as they were.
    QTest::newRow("latin-1") << QByteArray("ISO-8859-1")
                             << QByteArray("caf\xe9\nna\xefve\n")
                             << QString::fromUtf8("\xc3\xa0 ")
                             << QByteArray("caf\xe9\n\xe0 na\xefve\n");
    // QTextDocument::toPlainText() turns a no-break space into an ordinary one. Text taken that
    // way would be written with the byte 20 in place of C2 A0, on a line the change does not even
    // touch.
    QTest::newRow("no-break-space") << QByteArray()
                                    << QByteArray("100\xc2\xa0%\ntwo\n")
                                    << QString("new\n")
                                    << QByteArray("100\xc2\xa0%\nnew\ntwo\n");
    QTest::newRow("lf-without-bom") << QByteArray()
                                    << QByteArray("one\ntwo\n")
                                    << QString("new\n")
                                    << QByteArray("one\nnew\ntwo\n");
}

void tst_RefactoringChanges::closedFileKeepsItsFormat()
{
    QFETCH(QByteArray, defaultCodec);
    QFETCH(QByteArray, before);
    QFETCH(QString, inserted);
    QFETCH(QByteArray, after);
    // Has to be set before the file is read, because it decides how the bytes are decoded. Rows
    // without a codec leave the setting alone.
    if (!defaultCodec.isEmpty())
        PluginManager::settings()->setValue("General/DefaultFileEncoding", defaultCodec);
    const QString fileName = path(QString("closed-%1.rf").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, before));

    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    QVERIFY(!file->editor());
    file->setChangeSet(insertion(file->position(2, 1), inserted));
    QVERIFY(file->apply());

    QCOMPARE(contentsOf(fileName), after);
    QCOMPARE(m_data->changedFiles, QStringList(fileName));
    // The change goes straight to the file; no document for it may turn up in the editor's model.
    QVERIFY(!Core::DocumentModel::documentForFilePath(fileName));
}

void tst_RefactoringChanges::position_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("assertion");

    QTest::newRow("first") << 1 << 1 << 0 << QString();
    QTest::newRow("line-3") << 3 << 1 << 8 << QString();
    QTest::newRow("line-2-column-3") << 2 << 3 << 6 << QString();
    // Zero is outside the range for lines and columns: the call gives -1 after a soft assertion,
    // whose condition is the last column here.
    QTest::newRow("line-0") << 0 << 1 << -1 << QString("line != 0");
    QTest::newRow("column-0") << 1 << 0 << -1 << QString("column != 0");
}

void tst_RefactoringChanges::position()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, position);
    QFETCH(QString, assertion);
    // Built directly on a document, so no file of this name has to exist on disk.
    RefactoringFile file(new QTextDocument("one\ntwo\nthree\n"), path("bare.rf"));
    if (!assertion.isEmpty()) {
        // Must be announced before the call that causes it. The condition is escaped to match
        // literally, while the rest of the path is left open because it depends on the build.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
                                             "^SOFT ASSERT: \"" + QRegularExpression::escape(
                                                 assertion) + "\" in file .*refactoring"));
    }
    QCOMPARE(file.position(line, column), position);
}

void tst_RefactoringChanges::lineAndColumn_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("start") << 0 << 1 << 1;
    QTest::newRow("line-3") << 8 << 3 << 1;
    QTest::newRow("end-of-line-2") << 7 << 2 << 4;
    QTest::newRow("negative-untouched") << -1 << 99 << 99;
}

void tst_RefactoringChanges::lineAndColumn()
{
    QFETCH(int, offset);
    QFETCH(int, line);
    QFETCH(int, column);
    RefactoringFile file(new QTextDocument("one\ntwo\nthree\n"), path("bare.rf"));
    if (offset < 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"offset >= 0\""));
    // A value that none of the valid offsets gives: if it is still there after the call, the
    // outputs were not written, as the row with the negative offset expects.
    int foundLine = 99;
    int foundColumn = 99;
    file.lineAndColumn(offset, &foundLine, &foundColumn);
    QCOMPARE(foundLine, line);
    QCOMPARE(foundColumn, column);
}

void tst_RefactoringChanges::selectionsFollowTheEdits_data()
{
    QTest::addColumn<bool>("reindent");
    QTest::addColumn<Range>("range");
    QTest::addColumn<int>("insertAt");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");

    // "abc\ndef\n" has 9 characters with the final paragraph separator.
    QTest::newRow("end-beyond-document") << false << Range(4, 100) << -1 << 4 << 8;
    // Two characters inserted at 0 shift the range from 4..6 to 6..8.
    QTest::newRow("insert-before-moves-both") << false << Range(4, 6) << 0 << 6 << 8;
    // An insertion exactly at the start leaves the anchor at 4 and moves only the end, from 6 to
    // 8, so the new text is part of what gets indented.
    QTest::newRow("insert-at-start-is-inside") << false << Range(4, 6) << 4 << 4 << 8;
    // The end 50 is cut to 8, the last position a cursor can take in a document of 9 characters.
    QTest::newRow("reindent-end-beyond-document") << true << Range(0, 50) << -1 << 0 << 8;
}

void tst_RefactoringChanges::selectionsFollowTheEdits()
{
    QFETCH(bool, reindent);
    QFETCH(Range, range);
    QFETCH(int, insertAt);
    QFETCH(int, anchor);
    QFETCH(int, position);
    const QString fileName = path(QString("ranges-%1.rf").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, "abc\ndef\n"));

    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    // A row with -1 sets no change, so apply() has only the range to work on.
    if (insertAt >= 0)
        file->setChangeSet(insertion(insertAt, "xx"));
    reindent ? file->appendReindentRange(range) : file->appendIndentRange(range);
    QVERIFY(file->apply());

    QCOMPARE(m_data->calls.size(), 1);
    const RecordingData::Call call = m_data->calls.first();
    QCOMPARE(call.kind, QString(reindent ? "reindent" : "indent"));
    QCOMPARE(call.anchor, anchor);
    QCOMPARE(call.position, position);
    QCOMPARE(call.fileName, fileName);
    // The file is not open in an editor, so the language gets no text document.
    QVERIFY(!call.withTextDocument);

    // The ranges are used up: a second apply has nothing to do.
    QVERIFY(file->apply());
    QCOMPARE(m_data->calls.size(), 1);
    QCOMPARE(m_data->changedFiles.size(), 1);
}

void tst_RefactoringChanges::fileWithoutNameIgnoresChanges()
{
    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(QString());
    QVERIFY(!file->isValid());
    QVERIFY(file->cursor().isNull());

    file->setChangeSet(insertion(0, "x"));
    file->appendIndentRange(Range(0, 1));
    file->appendReindentRange(Range(0, 1));
    // Having nothing to do is no failure: apply() succeeds, but neither the text nor the language
    // sees the change or the ranges.
    QVERIFY(file->apply());

    QCOMPARE(file->document()->toPlainText(), QString());
    QVERIFY(m_data->calls.isEmpty());
    QVERIFY(m_data->changedFiles.isEmpty());
}

void tst_RefactoringChanges::failedWriteIsReported()
{
    const QString fileName = path("vanishing.rf");
    QVERIFY(writeBytes(fileName, "one\n"));
    RefactoringChanges changes;
    RefactoringFilePtr file = changes.file(fileName);
    // Makes sure the text has been read before the file disappears, so that it is the writing that
    // fails.
    QCOMPARE(file->document()->toPlainText(), QString("one\n"));
    // A folder in the file's place cannot be written, not even by root.
    QVERIFY(QFile::remove(fileName));
    QVERIFY(QDir().mkdir(fileName));
    // The pane still holds messages from earlier tests; only what is added after this point
    // belongs to this one.
    const QString before = generalMessages();

    const QString prefix = "Could not apply changes to " + QDir::toNativeSeparators(fileName)
                           + ". Error: ";
    // The reason comes from the system and its wording varies, so the pattern asks only for at
    // least one character after the prefix.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
                                           "^" + QRegularExpression::escape(prefix) + "."));
    file->setChangeSet(insertion(0, "x"));
    QVERIFY(!file->apply());

    // When the pane already had text, the new message starts on its own line, and the line break
    // in front of it is not part of the message.
    QString written = generalMessages().mid(before.size());
    if (!before.isEmpty() && written.startsWith('\n'))
        written.remove(0, 1);
    // The report has to be a single line with a reason after the prefix.
    QVERIFY2(written.startsWith(prefix) && written.size() > prefix.size()
                 && !written.contains('\n'),
             qPrintable(written));
}

// A closed Latin-1 file would get '?' for the euro sign: the change is refused.
void tst_RefactoringChanges::unencodableChangeIsRefused()
{
    QSettings *settings = PluginManager::settings();
    // Kept to be put back at the end; if a check ends the test before that, cleanup() removes the
    // key.
    const QVariant defaultCodec = settings->value("General/DefaultFileEncoding");
    settings->setValue("General/DefaultFileEncoding", QByteArray("ISO-8859-1"));
    const QString fileName = path("latin1-euro.rf");
    QVERIFY(writeBytes(fileName, "caf\xe9\n"));
    RefactoringChanges changes;
    RefactoringFilePtr file = changes.file(fileName);
    QVERIFY(!file->editor());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot represent every character"));
    file->setChangeSet(insertion(0, QString::fromUtf8("\xe2\x82\xac ")));
    QVERIFY(!file->apply());
    // The refusal comes before anything is written, so even the part that could be encoded is not
    // on disk.
    QCOMPARE(contentsOf(fileName), QByteArray("caf\xe9\n"));
    QVERIFY(generalMessages().contains("cannot represent every character"));
    settings->setValue("General/DefaultFileEncoding", defaultCodec);
}

void tst_RefactoringChanges::fileChangedOnDiskIsRefused_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<bool>("applied");

    QTest::newRow("other-text") << QByteArray("one\nsaved by someone\n") << false;
    // This row and the next decode to the text that was read, so comparing text alone would miss
    // the change. Writing over them would lose the new byte order mark or line endings.
    QTest::newRow("same-text-with-bom") << QByteArray("\xef\xbb\xbfone\ntwo\n") << false;
    QTest::newRow("same-text-crlf") << QByteArray("one\r\ntwo\r\n") << false;
    // Writing the same bytes again does not count as a change, even though the file was touched.
    QTest::newRow("same-bytes-again") << QByteArray("one\ntwo\n") << true;
}

void tst_RefactoringChanges::fileChangedOnDiskIsRefused()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, applied);
    const QString fileName = path(QString("changed-%1.rf").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(fileName, "one\ntwo\n"));

    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    // Loads the original text before the file is rewritten below, which is what makes the new
    // bytes a change behind the refactoring's back.
    QCOMPARE(file->document()->toPlainText(), QString("one\ntwo\n"));
    QVERIFY(writeBytes(fileName, onDisk));
    const QString before = generalMessages();

    const QString message = "Could not apply changes to " + QDir::toNativeSeparators(fileName)
                            + ". Error: The file was changed on disk after it was read.";
    if (!applied)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    file->setChangeSet(insertion(file->position(2, 1), "new\n"));
    // Added so that a refused apply() can be seen to skip the indentation too: no call may be
    // recorded then.
    file->appendIndentRange(Range(0, 3));
    QCOMPARE(file->apply(), applied);

    if (applied) {
        QCOMPARE(contentsOf(fileName), QByteArray("one\nnew\ntwo\n"));
        QCOMPARE(m_data->changedFiles, QStringList(fileName));
        return;
    }
    QCOMPARE(contentsOf(fileName), onDisk);
    QVERIFY(m_data->calls.isEmpty());
    QVERIFY(m_data->changedFiles.isEmpty());
    QVERIFY2(generalMessages().mid(before.size()).contains(message),
             qPrintable(generalMessages()));
}

void tst_RefactoringChanges::ownWritesDoNotCountAsChanges()
{
    const QString fileName = path("twice.rf");
    QVERIFY(writeBytes(fileName, "one\r\ntwo\r\n"));
    RefactoringChanges changes;
    RefactoringFilePtr file = changes.file(fileName);
    file->setChangeSet(insertion(file->position(2, 1), "new\n"));
    QVERIFY(file->apply());
    // The disk no longer holds what was first read, but the difference is the file's own first
    // write, so this second change must go through. Its line feed also becomes \r\n.
    file->setChangeSet(insertion(0, "0\n"));
    QVERIFY(file->apply());
    QCOMPARE(contentsOf(fileName), QByteArray("0\r\none\r\nnew\r\ntwo\r\n"));
}

void tst_RefactoringChanges::readOnlyFileDialog_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("lastText");

    QTest::newRow("cancelled") << QStringList({"Cancel"}) << QString();
    // Agreeing to change the permission leads to a second dialog when that fails, so this row
    // needs two answers.
    QTest::newRow("make-writable-fails")
        << QStringList({"Change Permission", "OK"})
        << QString("\nRefactoring cannot be applied.");
}

void tst_RefactoringChanges::readOnlyFileDialog()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, lastText);
    // Root may write anything that exists: a path below a regular file
    // is what stays unwritable.
    const QString blocker = path(QString("blocker-%1").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(blocker, "regular file\n"));
    // The parent is a regular file, so this path can neither exist nor be created, whatever rights
    // the user has.
    const QString fileName = blocker + "/below.rf";

    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    file->setChangeSet(insertion(0, "x"));
    // Has to be in place before apply(), because the dialogs open inside that call and wait there
    // for an answer.
    TestLib::DialogAnswerer answerer(answers);
    QVERIFY(!file->apply());

    // One title is noted per dialog, so equal sizes mean that exactly the expected dialogs came
    // up.
    QCOMPARE(answerer.titles.size(), answers.size());
    QVERIFY2(answerer.texts.last().endsWith(lastText), qPrintable(answerer.texts.last()));
    QVERIFY(m_data->changedFiles.isEmpty());
}

// Latin-1 bytes read as UTF-8: writing the decoded text back would lose them.
void tst_RefactoringChanges::undecodableFileIsNotChanged()
{
    const QString fileName = path("undecodable.rf");
    // In UTF-8 the byte E9 starts a sequence of three bytes, and the line feed after it cannot
    // continue one, so decoding fails.
    QVERIFY(writeBytes(fileName, "caf\xe9\n"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Could not read %1. Error: An encoding "
                                                          "error was encountered.").arg(fileName)));
    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    // A file that could not be read gives an empty document. Writing the change made to it would
    // leave just "x" in place of the old content.
    QVERIFY(file->document()->isEmpty());
    file->setChangeSet(insertion(0, "x"));
    // Nothing was written: a caller that moves text there must keep its own.
    const QString message = "Could not apply changes to " + QDir::toNativeSeparators(fileName)
                            + ". Error: An encoding error was encountered.";
    // The second of two expected warnings: the one above comes from reading, this one from
    // apply(), which also puts it into the messages pane.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    const QString before = generalMessages();
    QVERIFY(!file->apply());
    QCOMPARE(contentsOf(fileName), QByteArray("caf\xe9\n"));
    QVERIFY2(generalMessages().mid(before.size()).contains(message),
             qPrintable(generalMessages()));
    QVERIFY(m_data->changedFiles.isEmpty());
}

// Open in an editor, which is read-only for it, the file takes no change
// (its document could not be saved), and a document changed otherwise is not
// saved with replacement characters over its bytes.
void tst_RefactoringChanges::undecodableOpenFileIsNotSavedOver()
{
    const QString fileName = path("undecodable-open.rf");
    QVERIFY(writeBytes(fileName, "caf\xe9\n"));
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(fileName));
    QVERIFY(editor);
    QVERIFY(editor->editorWidget()->isReadOnly());
    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    QCOMPARE(file->editor(), editor->editorWidget());
    file->setChangeSet(insertion(0, "x"));
    const QString message = "Could not apply changes to " + QDir::toNativeSeparators(fileName)
                            + ". Error: The file could not be decoded with the encoding \"UTF-8\".";
    QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
    QVERIFY(!file->apply());
    // The refusal comes before the edit, so the open document is not even marked as modified.
    QVERIFY(!editor->document()->isModified());
    QVERIFY(m_data->changedFiles.isEmpty());

    // A cursor on the document gets past the read-only state, which only stops input through the
    // widget. This stands for a change made by other code.
    QTextCursor(editor->editorWidget()->document()).insertText("x");
    QString error;
    QVERIFY(!editor->document()->save(&error));
    QVERIFY2(error.contains("could not be decoded"), qPrintable(error));
    QCOMPARE(contentsOf(fileName), QByteArray("caf\xe9\n"));
}

void tst_RefactoringChanges::openedEditorIsCurrentOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("activate");

    QTest::newRow("kept-in-background") << false;
    QTest::newRow("activated") << true;
}

void tst_RefactoringChanges::openedEditorIsCurrentOnlyWhenAsked()
{
    QFETCH(bool, activate);
    const QString current = path("current.rf");
    const QString other = path(QString("other-%1.rf").arg(QTest::currentDataTag()));
    QVERIFY(writeBytes(current, "a\n"));
    QVERIFY(writeBytes(other, "b\n"));
    Core::IEditor *currentEditor = Core::EditorManager::openEditor(current);
    QVERIFY(currentEditor);
    QCOMPARE(Core::EditorManager::currentEditor(), currentEditor);

    RefactoringChanges changes;
    RefactoringFilePtr file = changes.file(other);
    // The position -1 asks for no particular place, and no change set follows: the request alone
    // makes apply() open the editor.
    file->setOpenEditor(activate, -1);
    QVERIFY(file->apply());
    QVERIFY(file->editor());
    Core::IEditor *now = Core::EditorManager::currentEditor();
    QVERIFY(now);
    // Exactly one of the two editors is current: the earlier one when the new editor stays in the
    // background, the new one when it is activated.
    QCOMPARE(now == currentEditor, !activate);
    QCOMPARE(now->widget() == file->editor(), activate);
}

// The request to open an editor is used up: once that editor is closed, a
// later apply writes the file instead of opening it again.
void tst_RefactoringChanges::editorClosedAfterApplyIsNotReopened()
{
    const QString fileName = path("reopen.rf");
    QVERIFY(writeBytes(fileName, "one\n"));
    m_data.reset(new RecordingData);
    RefactoringChanges changes(m_data);
    RefactoringFilePtr file = changes.file(fileName);
    file->setOpenEditor(false, -1);
    // There is no change yet, so this call only opens the editor and uses up the request.
    QVERIFY(file->apply());
    QVERIFY(file->editor());
    Core::EditorManager::closeAllEditors(false);
    // The file object outlives the editor and must give null here, not the address of the
    // destroyed widget.
    QVERIFY(!file->editor());

    file->setChangeSet(insertion(0, "x"));
    QVERIFY(file->apply());
    QVERIFY(!file->editor());
    QVERIFY(!Core::DocumentModel::documentForFilePath(fileName));
    QCOMPARE(contentsOf(fileName), QByteArray("xone\n"));
}

void tst_RefactoringChanges::hostileFileIsNotChanged_data()
{
    TestLib::addHostileFileRows();
}

// Replace in Files can meet any of these: it is read no further than an
// editor opens as text, and nothing is written to it.
void tst_RefactoringChanges::hostileFileIsNotChanged()
{
    QFETCH(TestLib::HostileFile, kind);

    const QString fileName = path(QString("hostile-%1.txt").arg(QTest::currentDataTag()));
    const qint64 limit = Core::EditorManager::maxTextFileSize();
    // A growing file stops at a few megabytes: the document holds what was read.
    TestLib::HostileFileMaker maker(kind, fileName,
                                    kind == TestLib::HostileFile::Growing ? 4 << 20 : limit + 1);
    // Every kind but the growing one is made with limit + 1 as its size, one byte more than an
    // editor opens as text.
    QVERIFY(maker.ok());
    // Announced before the file is read; for the growing kind nothing is expected.
    TestLib::expectRefusedRead(kind, fileName, limit);
    RefactoringChanges changes;
    const RefactoringFilePtr file = changes.file(fileName);
    if (kind == TestLib::HostileFile::Growing) {
        // 4 << 20 is 4194304, the most the maker lets the file grow to; the extra 1 is the final
        // paragraph separator, which characterCount() includes.
        QVERIFY(file->document()->characterCount() <= (4 << 20) + 1);
        // What was read of a growing file is accepted, so the refusal checked below does not apply
        // to it.
        return;
    }
    QVERIFY(file->document()->isEmpty());
    file->setChangeSet(insertion(0, "x"));
    // Only the start is matched, as the reason differs from kind to kind.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
                             "^" + QRegularExpression::escape("Could not apply changes to "
                                                              + fileName + ". Error: ")));
    QVERIFY(!file->apply());
    // The size is still the one the file was made with, so apply() neither truncated nor extended
    // it.
    if (kind == TestLib::HostileFile::Sparse)
        QCOMPARE(QFileInfo(fileName).size(), limit + 1);
}

QTEST_MAIN(tst_RefactoringChanges)

#include "tst_refactoringchanges.moc"
