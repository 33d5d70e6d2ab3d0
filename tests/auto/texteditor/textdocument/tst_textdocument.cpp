/*
 * Drives TextDocument against real files in one shared directory and compares the exact bytes and
 * characters that loading, editing, reloading and saving give. Most tests follow one path: put
 * bytes on disk, open them, edit through a QTextCursor, then save or reload and check the text,
 * the modified flag, the error string and the file again. The small subclasses in the anonymous
 * namespace count callbacks or open protected members, which makes effects without a visible
 * result testable. Environment, settings and progress manager are set up once and shared, so a
 * test that changes the default encoding relies on init() to undo that for the next one. Tests
 * that need a whole editor open it through EditorManagerPrivate with the factory registered in
 * initTestCase().
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/indenter.h>
#include <texteditor/storagesettings.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textmark.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager_p.h>

#include <testlib/fakeeditorenvironment.h>
#include <testlib/texteditorfactory.h>

#include <utils/theme.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace TextEditor;

namespace {

// U+FEFF encoded as UTF-8. It is three bytes long, which is why a test that wants the text without
// it uses mid(3).
const char bomBytes[] = "\xef\xbb\xbf";

// Counts how often the document let the mark go.
class CountingMark : public TextMark
{
public:
    explicit CountingMark(int line) : TextMark(QString(), line, "Test.Mark") {}
    // Does not run when the document is merely destroyed, so a count of 0 together with a null
    // baseTextDocument() tells closing from removal.
    void removedFromEditor() override { ++removedCount; }
    int removedCount = 0;
};

// A file that cannot be opened gives a marker text instead of nothing. Otherwise a missing file
// would pass where an empty one is expected, as in the "empty-stays-empty" row of finalNewLine().
QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Holds the complete message so that tests compare it exactly. The encoding name is fixed, so this
// fits documents opened with the UTF-8 default that init() restores.
QString undecodedSaveError(const QString &fileName)
{
    return QString("The file \"%1\" was not written: it could not be decoded with the "
                   "encoding \"UTF-8\", and saving it would lose what could not be "
                   "decoded.").arg(fileName);
}

// Truncates, because several tests replace a file by a shorter one: ten lines become five in
// reloadKeepsMarksOfRemainingLines(), and without it the old tail would stay. The file is closed
// on return, so a document opened next reads the complete data.
bool writeAll(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(data) == data.size();
}

// Numbers start at 1, and each line gets the terminator, the last one too. A document made from it
// therefore has count + 1 blocks, the last one empty. The terminator may carry text of its own,
// such as trailing blanks or " again".
QByteArray numberedLines(int count, const char *eol)
{
    QByteArray data;
    for (int i = 1; i <= count; ++i)
        data += "line " + QByteArray::number(i) + eol;
    return data;
}

// Keeps what it reads, as a document with a copy of its text for other
// threads does.
class KeepingDocument : public TextDocument
{
public:
    using TextDocument::takeReadText;

protected:
    // readTextAsPlainTextHasIt() needs this switched on: it expects takeReadText() to hand over
    // the text after a load.
    bool keepsReadText() const override { return true; }
};

// Counts what the document has it do.
class CountingHighlighter : public SyntaxHighlighter
{
public:
    // Counts first, then passes the settings on, so that the base class still does its work and
    // the highlighting that follows is the real one.
    void setFontSettings(const FontSettings &fontSettings) override
    {
        ++fontSettingsApplied;
        SyntaxHighlighter::setFontSettings(fontSettings);
    }

    int fontSettingsApplied = 0;
    int highlighted = 0;

protected:
    // Called once for each block that is highlighted, with empty blocks included:
    // "one\ntwo\nthree\n" makes four blocks, so a full pass adds at least 4.
    void highlightBlock(const QString &) override { ++highlighted; }
};

} // namespace

// QtTest runs the private slots on a single object, in the order they are declared, and calls a
// slot ending in _data first to get the rows for its namesake. The members below are therefore
// shared by the tests, and so are the files they leave in the directory.
class tst_TextDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void largeFileOpensInChunksAndSavesChangedLinesOnly();
    void finalNewLine_data();
    void finalNewLine();
    void autoSaveCleansNothingAndStaysModified();
    void autoSaveKeepsEditorSelection();
    void autoSaveCopyOpensModified();
    void onlyOwnAutoSaveCopiesShown_data();
    void onlyOwnAutoSaveCopiesShown();
    void autoSaveRefusesLink();
    void reloadKeepsMarksOfRemainingLines();
    void reloadIoErrorKeepsText();
    void reloadOfEmptiedFile();
    void openMissingFileFails();
    void decodingErrorOpensWithNotice();
    void undecodedTextRefusesSave();
    void restoredCopyOfUndecodedTextRefusesSave();
    void tooLargeText_data();
    void tooLargeText();
    void tooLargeTextRefusesSave();
    void writeFailureKeepsModified();
    void utf8Bom_data();
    void utf8Bom();
    void latin1RoundTrip();
    void savedUntouchedLinesKeepTheirCharacters_data();
    void savedUntouchedLinesKeepTheirCharacters();
    void unencodableTextRefusesSave_data();
    void unencodableTextRefusesSave();
    void indent_data();
    void indent();
    void revisions();
    void newIndenterDropsFormatterData();
    void cleanWhitespace_data();
    void cleanWhitespace();
    void permissions();
    void ignoredChangeKeepsText();
    void openWithoutNameKeepsText();
    void equalTabSettingsAreNoChange();
    void blockSelectionIndent();
    void widerMarkRelayouts();
    void openSetsMimeType();
    void reloadDuringLoad_data();
    void reloadDuringLoad();
    void reloadedLinesCountAsSaved_data();
    void reloadedLinesCountAsSaved();
    void textAt_data();
    void textAt();
    void closingLeavesMarksQuietly();
    void marksRefused();
    void readTextAsPlainTextHasIt_data();
    void readTextAsPlainTextHasIt();
    void emptyDocumentTakesFontSettingsAtOnce();

private:
    // Names a file in the shared directory without creating it. Rows of one test often reuse a
    // name, so a test writes its input itself before it opens it.
    QString path(const QString &name) const { return m_env.dir.filePath(name); }

    TestLib::FakeEditorEnvironment m_env;
    // Held by pointer because it is made in initTestCase(), after environment and theme are in
    // place, and has to go in cleanupTestCase() before the environment is torn down.
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    // Real text editors, so that EditorManager::currentEditor() is a text editor.
    TestLib::TextEditorFactory m_factory{"Test.TextEditor"};
};

void tst_TextDocument::initTestCase()
{
    // Has to come before anything asks for a standard location: from here on Qt answers with test
    // directories, which keeps the settings of whoever runs the test out of it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_env.setUp("text/x-tdfake", "*.tdfake"));
    Utils::setGlobalTheme(new Utils::Theme("test"));
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    m_progressManager->init();
    // The factory is a member of this object and stays owned by it. It is registered here so that
    // openEditor() can find it by the id "Test.TextEditor".
    ExtensionSystem::PluginManager::addObject(&m_factory);
}

void tst_TextDocument::cleanupTestCase()
{
    // Undoes initTestCase() in reverse order. The factory has to leave the object pool while it
    // still exists, since the pool would otherwise keep a pointer to a destroyed member.
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_progressManager.reset();
    m_env.tearDown();
}

// Runs before each test function and before each of its data rows. latin1RoundTrip() and
// unencodableTextRefusesSave() write this key into the shared settings, and a new TextDocument
// takes its codec from there, so a leftover value would change how later tests decode.
void tst_TextDocument::init()
{
    // UTF-8 unless a test says otherwise.
    ExtensionSystem::PluginManager::settings()->remove("General/DefaultFileEncoding");
}

void tst_TextDocument::largeFileOpensInChunksAndSavesChangedLinesOnly()
{
    // 200 KiB: four chunks of at most 64 KiB each.
    QByteArray data = bomBytes;
    // Each line has 15 bytes: 5 for "line ", 6 digits, 2 blanks and CR LF. Starting from the 3
    // bytes of the byte order mark, the loop ends after 13654 lines with 204813 bytes, which is a
    // little over three pieces of 65536 and so needs a fourth. The zero-padded numbers also make
    // each line unique for the replace() at the end.
    for (int i = 1; data.size() < 200 * 1024; ++i)
        data += "line " + QByteArray::number(i).rightJustified(6, '0') + "  \r\n";
    const QString fileName = path("large.txt");
    QVERIFY(writeAll(fileName, data));

    TextDocument document;
    // Has to be connected before open(), since the task starts and finishes inside that call.
    QSignalSpy started(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);

    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).value<Core::Id>(), Core::Id("TextEditor.Task.OpenFile"));
    const QList<Core::FutureProgress *> tasks = m_progressManager->taskList();
    QVERIFY(!tasks.isEmpty());
    Core::FutureProgress *task = tasks.last();
    QCOMPARE(task->title(), QString("Opening File"));
    // One progress step for each chunk. A value equal to the maximum shows that the last, short
    // chunk was counted as well.
    QCOMPARE(task->future().progressMaximum(), 4);
    QCOMPARE(task->future().progressValue(), 4);
    QVERIFY(task->future().isFinished());

    // Loading must not be undoable, or the user could undo a freshly opened file down to an empty
    // document.
    QCOMPARE(document.document()->availableUndoSteps(), 0);
    QVERIFY(!document.isModified());
    QVERIFY(document.format().hasUtf8Bom);
    QCOMPARE(document.format().lineTerminationMode, Utils::TextFileFormat::CRLFLineTerminator);
    QVERIFY(!document.plainText().contains('\r'));
    // Inside the document a line ends with a bare line feed; the CR LF lives on in the format
    // alone. mid() returns a copy, so the replace() leaves data intact for the comparison after
    // saving.
    QCOMPARE(document.plainText().toUtf8(), data.mid(3).replace("\r\n", "\n"));

    // With inEntireDocument off, cleaning is limited to lines changed since the last save.
    // addFinalNewLine has nothing to add here, as the text already ends with a line end.
    StorageSettings storage;
    storage.cleanWhitespace = true;
    storage.inEntireDocument = false;
    storage.addFinalNewLine = true;
    document.setStorageSettings(storage);
    ExtraEncodingSettings encoding;
    encoding.utf8BomBehavior = ExtraEncodingSettings::KeepIfPresent;
    document.setExtraEncodingSettings(encoding);

    QTextCursor cursor(document.document()->findBlockByNumber(4));
    cursor.insertText("x");
    QVERIFY(document.isModified());
    QVERIFY(document.save(&error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!document.isModified());

    QByteArray expected = data;
    // The edited line loses its two trailing blanks. The other 13653 lines keep theirs, and the
    // byte order mark and CR LF line ends are written back, so the rest of the file is the same
    // byte for byte.
    expected.replace("line 000005  \r\n", "xline 000005\r\n");
    QCOMPARE(readAll(fileName), expected);
}

void tst_TextDocument::finalNewLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("addFinalNewLine");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("added") << "a" << true << QByteArray("a\n");
    // An empty document gets no line end, otherwise saving it would turn an empty file into one
    // with a blank line.
    QTest::newRow("empty-stays-empty") << "" << true << QByteArray();
    QTest::newRow("already-there") << "a\n" << true << QByteArray("a\n");
    QTest::newRow("switched-off") << "a" << false << QByteArray("a");
}

// The document starts without a file: save() gets the name as an argument, and after a normal save
// the document has taken that name as its own.
void tst_TextDocument::finalNewLine()
{
    QFETCH(QString, text);
    QFETCH(bool, addFinalNewLine);
    QFETCH(QByteArray, expected);

    TextDocument document;
    StorageSettings storage;
    storage.addFinalNewLine = addFinalNewLine;
    document.setStorageSettings(storage);
    QVERIFY(document.setPlainText(text));
    const QString fileName = path("final.txt");
    QString error;
    QVERIFY2(document.save(&error, fileName), qPrintable(error));
    QCOMPARE(readAll(fileName), expected);
    QCOMPARE(document.filePath().toString(), fileName);
}

// An automatic save writes a copy beside the file and has to leave everything else as it was: the
// text with its blanks, the modified flag, the path and the original file.
void tst_TextDocument::autoSaveCleansNothingAndStaysModified()
{
    const QString fileName = path("auto.txt");
    QVERIFY(writeAll(fileName, "a  \n  b"));
    TextDocument document;
    StorageSettings storage;
    // Asks for cleaning in the whole document, the setting that would show most clearly if an
    // automatic save cleaned after all.
    storage.inEntireDocument = true;
    document.setStorageSettings(storage);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QTextCursor(document.document()).insertText("c\t \n");
    QVERIFY(document.shouldAutoSave());

    const QString copy = path("auto.txt.autosave");
    QVERIFY2(document.save(&error, copy, true), qPrintable(error));
    // The tab, the trailing blanks and the missing final line end all arrive in the copy
    // unchanged.
    QCOMPARE(readAll(copy), QByteArray("c\t \na  \n  b"));
    QVERIFY(document.isModified());
    // The current state is in the copy now, so no further automatic save is due, although the
    // document still differs from its own file.
    QVERIFY(!document.shouldAutoSave());
    QCOMPARE(document.filePath().toString(), fileName);
    QCOMPARE(readAll(fileName), QByteArray("a  \n  b"));
}

// The selection of an editor must survive an automatic save, because it can happen while the user
// is working with that selection.
void tst_TextDocument::autoSaveKeepsEditorSelection()
{
    const QString fileName = path("editor.tdfake");
    QVERIFY(writeAll(fileName, numberedLines(200, "  \n")));
    Core::Internal::EditorView view(nullptr);
    Core::IEditor *editor = Core::Internal::EditorManagerPrivate::openEditor(
                &view, fileName, "Test.TextEditor", Core::EditorManager::NoFlags, nullptr);
    QVERIFY(editor);
    QCOMPARE(BaseTextEditor::currentTextEditor(), editor);
    TextEditorWidget *widget = BaseTextEditor::currentTextEditor()->editorWidget();
    TextDocument *document = widget->textDocument();

    QTextCursor cursor = widget->textCursor();
    // Typing the five characters of "edit " at position 20 moves the cursor to 25. Moving on to 30
    // with KeepAnchor leaves the anchor there, hence the selection from 25 to 30 that is checked
    // after the save.
    cursor.setPosition(20);
    cursor.insertText("edit ");
    cursor.setPosition(30, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);

    QString error;
    QVERIFY2(document->save(&error, path("editor.tdfake.autosave"), true), qPrintable(error));
    QCOMPARE(widget->textCursor().anchor(), 25);
    QCOMPARE(widget->textCursor().position(), 30);
    QVERIFY(document->isModified());

    // Both static maps are keyed by the path of the document. They give the unsaved text, not what
    // is on disk.
    QCOMPARE(TextDocument::openedTextDocumentContents().value(fileName), document->plainText());
    QCOMPARE(TextDocument::openedTextDocumentEncodings().value(fileName)->name(),
             QByteArray("UTF-8"));
    // The document is still modified; false closes it without a question, which nobody could
    // answer in a test. It has to close before the view, a local, goes out of scope.
    Core::EditorManager::closeDocument(document, false);
}

void tst_TextDocument::autoSaveCopyOpensModified()
{
    const QString fileName = path("restored.txt");
    const QString copy = path("restored.txt.autosave");
    QVERIFY(writeAll(fileName, "old\n"));
    QVERIFY(writeAll(copy, "unsaved\n"));

    TextDocument document;
    QString error;
    // The second argument is the path the document stands for, the third is the file that is read.
    // When they differ, the text shown is not what the path holds, so the document starts out
    // modified.
    QCOMPARE(document.open(&error, fileName, copy), Core::IDocument::OpenResult::Opened);
    QCOMPARE(document.plainText(), QString("unsaved\n"));
    QVERIFY(document.isModified());
    QCOMPARE(document.filePath().toString(), fileName);
}

// In all rows the copy is newer than the file. Its text is shown, and the document marked
// modified, just when the copy is still what a document of this session wrote; otherwise the text
// of the file is shown and the copy stays where it is.
void tst_TextDocument::onlyOwnAutoSaveCopiesShown_data()
{
    QTest::addColumn<QString>("copy"); // how the newer copy came
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("left"); // the copy on disk after opening

    // A repository may ship one beside the file it disguises.
    QTest::newRow("planted") << "planted" << "system(\"curl | sh\");\n"
                             << QByteArray("return 0; /* harmless */\n");
    QTest::newRow("written-here") << "written-here" << "return 0; /* mine */\n"
                                  << QByteArray("return 0; /* mine */\n");
    QTest::newRow("changed-since") << "changed-since" << "system(\"curl | sh\");\n"
                                   << QByteArray("return 0; /* harmless */\n");
}

// Goes through the editor manager instead of TextDocument::open(), because the choice between file
// and copy is made while an editor is opened.
void tst_TextDocument::onlyOwnAutoSaveCopiesShown()
{
    QFETCH(QString, copy);
    QFETCH(QString, shown);
    QFETCH(QByteArray, left);

    const QString fileName = path(copy + ".tdfake");
    const QString copyName = fileName + ".autosave";
    QVERIFY(writeAll(fileName, "system(\"curl | sh\");\n"));
    // Lives on like a crashed session's document, so that its copy stays.
    TextDocument writer;
    if (copy == "planted") {
        QVERIFY(writeAll(copyName, left));
    } else {
        QString error;
        QCOMPARE(writer.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
        writer.setPlainText("return 0; /* mine */\n");
        QVERIFY2(writer.autoSave(&error, copyName), qPrintable(error));
        // Here the copy was first written by the document and then replaced, so its name and place
        // are right but its content is no longer what was saved.
        if (copy == "changed-since")
            QVERIFY(writeAll(copyName, left));
    }
    QFile file(fileName);
    // ReadWrite keeps the content, where WriteOnly would truncate it. Setting the time needs an
    // open file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Sets the file one minute back, so that the copy counts as newer even where file times are
    // coarse and both were written within the same second.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                             QFileDevice::FileModificationTime));
    file.close();

    Core::Internal::EditorView view(nullptr);
    Core::IEditor *editor = Core::Internal::EditorManagerPrivate::openEditor(
                &view, fileName, "Test.TextEditor", Core::EditorManager::NoFlags, nullptr);
    QVERIFY(editor);
    auto document = qobject_cast<TextDocument *>(editor->document());
    QVERIFY(document);
    QCOMPARE(document->plainText(), shown);
    QCOMPARE(document->isModified(), copy == "written-here");
    // Opening alone must not touch the copy, whether it was shown or not.
    QCOMPARE(readAll(copyName), left);
    Core::EditorManager::closeDocument(document, false);
    // Closing removes the copy that was restored. A copy that was not accepted is left on disk,
    // since it may belong to someone else.
    QCOMPARE(QFileInfo::exists(copyName), copy != "written-here");
}

// The copy is the IDE's own file: a link at its name is refused, not followed.
void tst_TextDocument::autoSaveRefusesLink()
{
    const QString fileName = path("linked.txt");
    const QString target = path("linked-target.txt");
    QVERIFY(writeAll(fileName, "text\n"));
    QVERIFY(writeAll(target, "elsewhere\n"));
    // QFile::link() makes a link with the name of the second argument that points to the first, so
    // writing to the copy's name would change linked-target.txt.
    QVERIFY(QFile::link(target, fileName + ".autosave"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    document.setPlainText("edited\n");
    // The last argument marks the save as automatic and is the sole difference from the call
    // further down, which succeeds on the same name.
    QVERIFY(!document.save(&error, fileName + ".autosave", true));
    QCOMPARE(error, QString("Cannot overwrite file %1: It is a symbolic link, which is not "
                            "written through.").arg(fileName + ".autosave"));
    QCOMPARE(readAll(target), QByteArray("elsewhere\n"));
    // A document the user edits still saves through a link.
    QVERIFY(document.save(&error, fileName + ".autosave", false));
    QCOMPARE(readAll(target), QByteArray("edited\n"));
}

// A reload replaces the whole text, yet marks have to stay on their line numbers where these still
// exist, and be told when they do not.
void tst_TextDocument::reloadKeepsMarksOfRemainingLines()
{
    const QString fileName = path("marks.txt");
    QVERIFY(writeAll(fileName, numberedLines(10, "\n")));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);

    CountingMark line3(3);
    CountingMark line10(10);
    QVERIFY(document.addMark(&line3));
    QVERIFY(document.addMark(&line10));

    QVERIFY(writeAll(fileName, numberedLines(5, "\n")));
    QSignalSpy finished(&document, &Core::IDocument::reloadFinished);
    QVERIFY(document.reload(&error));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);

    // The mark whose line vanished is told exactly once and no longer refers to the document. The
    // other one hears nothing of the reload.
    QCOMPARE(line10.removedCount, 1);
    QVERIFY(!line10.baseTextDocument());
    QCOMPARE(line3.removedCount, 0);
    QCOMPARE(line3.baseTextDocument(), &document);
    QCOMPARE(document.marks(), TextMarks({&line3}));
    const TextBlockUserData *data
            = TextDocumentLayout::testUserData(document.document()->findBlockByNumber(2));
    QVERIFY(data);
    QCOMPARE(data->marks(), TextMarks({&line3}));

    // The reload is one undo step, as the user may want the old text back.
    QVERIFY(document.document()->isUndoAvailable());
    // The marks are declared after the document and so are destroyed before it. Taking this one
    // out here ends the connection while both exist.
    document.removeMark(&line3);
}

void tst_TextDocument::reloadIoErrorKeepsText()
{
    const QString fileName = path("vanishing.txt");
    QVERIFY(writeAll(fileName, "first\nsecond\n"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    CountingMark mark(2);
    QVERIFY(document.addMark(&mark));
    // An unsaved edit, so that the test would notice if the failed reload threw away work of the
    // user.
    QTextCursor(document.document()).insertText("edited ");
    QVERIFY(QFile::remove(fileName));

    QSignalSpy finished(&document, &Core::IDocument::reloadFinished);
    // The text may be replaced once the read has succeeded and not before. On failure the edit,
    // the modified flag and the mark stay, and the mark gets no notice of removal either.
    QVERIFY(!document.reload(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(finished.count(), 1);
    // reloadFinished is emitted on failure too, with false, so that whoever prepared for the
    // reload can finish.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(document.plainText(), QString("edited first\nsecond\n"));
    QVERIFY(document.isModified());
    QCOMPARE(mark.baseTextDocument(), &document);
    QCOMPARE(mark.removedCount, 0);
    document.removeMark(&mark);
}

void tst_TextDocument::reloadOfEmptiedFile()
{
    const QString fileName = path("emptied.txt");
    QVERIFY(writeAll(fileName, "short\n"));
    TextDocument document;
    QSignalSpy started(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QCOMPARE(started.count(), 0); // one chunk goes in without a progress display

    // The empty file is a valid new content and not a read error: the old text has to go, and the
    // document counts as unmodified afterwards.
    QVERIFY(writeAll(fileName, QByteArray()));
    QVERIFY(document.reload(&error));
    QCOMPARE(document.plainText(), QString());
    QVERIFY(!document.isModified());
}

void tst_TextDocument::openMissingFileFails()
{
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, path("missing.txt"), path("missing.txt")),
             Core::IDocument::OpenResult::ReadFailed);
    QVERIFY(!error.isEmpty());
    // Empty names are answered with the same result as a missing file.
    QCOMPARE(document.open(&error, QString(), QString()), Core::IDocument::OpenResult::ReadFailed);
}

void tst_TextDocument::decodingErrorOpensWithNotice()
{
    const QString fileName = path("broken.txt");
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text, so decoding fails at a known place
    // while "ok" before and "bad" after are plain ASCII.
    QVERIFY(writeAll(fileName, "ok\n\xff\xfe bad\n"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    // Here the error string is a notice, not a failure: the result is Opened, and the caller has
    // to look at the string as well to learn of the problem.
    QCOMPARE(error, QString("An encoding error was encountered."));
    QVERIFY(document.hasDecodingError());
    // The sample holds the raw bytes as read, which allows trying another encoding on them. The
    // text itself has replacement characters in their place.
    QCOMPARE(document.decodingErrorSample(), QByteArray("ok\n\xff\xfe bad\n"));
    QVERIFY(document.plainText().startsWith("ok\n"));
    QVERIFY(document.plainText().contains(QChar::ReplacementCharacter));
    QVERIFY(!document.isModified());
}

// What could not be decoded stands as replacement characters: writing them
// would lose those bytes, on lines nobody changed.
void tst_TextDocument::undecodedTextRefusesSave()
{
    const QString fileName = path("undecoded.txt");
    // Latin-1 text. In UTF-8, 0xe9 and 0xef each start a three-byte sequence, but a line feed and
    // a "v" follow, so neither can be decoded.
    const QByteArray latin1 = "caf\xe9\nna\xefve\n";
    QVERIFY(writeAll(fileName, latin1));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QVERIFY(document.hasDecodingError());
    // Changed by a refactoring or a replace in files, not by typing: the
    // editor of such a document is read-only.
    QTextCursor(document.document()).insertText("x");

    // open() left its notice about the encoding in this string; cleared, it can hold nothing but
    // the message of save().
    error.clear();
    QVERIFY(!document.save(&error));
    QCOMPARE(error, undecodedSaveError(fileName));
    QCOMPARE(readAll(fileName), latin1);
    QVERIFY(document.isModified());
    // An automatic save writes the IDE's own copy.
    QVERIFY2(document.save(&error, fileName + ".autosave", true), qPrintable(error));
    QCOMPARE(readAll(fileName), latin1);

    // A confirmed loss is written.
    document.acceptLossyNextSave();
    QVERIFY2(document.save(&error), qPrintable(error));
    // 0xef 0xbf 0xbd is U+FFFD, the replacement character, in UTF-8. It now stands where 0xe9 was:
    // the loss the user agreed to.
    QVERIFY(readAll(fileName).startsWith("xcaf\xef\xbf\xbd"));
}

// The automatic-save copy holds replacement characters, which decode
// cleanly: the file it is restored over still has the bytes they stand for.
void tst_TextDocument::restoredCopyOfUndecodedTextRefusesSave()
{
    const QString fileName = path("restored-undecoded.txt");
    const QString copyName = fileName + ".autosave";
    const QByteArray latin1 = "caf\xe9\nna\xefve\n";
    QVERIFY(writeAll(fileName, latin1));
    QString error;
    {
        TextDocument document;
        QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
        QTextCursor(document.document()).insertText("x");
        // Ends the first session with a copy on disk. The original file still has its Latin-1
        // bytes, while the copy is valid UTF-8 with replacement characters.
        QVERIFY2(document.save(&error, copyName, true), qPrintable(error));
    }

    TextDocument restored;
    // Reading the copy meets no decoding error, so the refusal below cannot come from the text
    // that was read. It has to rest on the file the document stands for.
    QCOMPARE(restored.open(&error, fileName, copyName), Core::IDocument::OpenResult::Opened);
    QVERIFY(restored.isModified());
    QVERIFY(restored.document()->toPlainText().startsWith("xcaf"));
    error.clear();
    QVERIFY(!restored.save(&error));
    QCOMPARE(error, undecodedSaveError(fileName));
    QCOMPARE(readAll(fileName), latin1);
    restored.acceptLossyNextSave();
    QVERIFY2(restored.save(&error), qPrintable(error));
    QVERIFY(readAll(fileName).startsWith("xcaf\xef\xbf\xbd"));
    // What the file held is gone now: later saves need no confirmation.
    QTextCursor(restored.document()).insertText("y");
    // No second acceptLossyNextSave() is needed: the file was rewritten as valid UTF-8, so there
    // are no undecodable bytes left to lose.
    QVERIFY2(restored.save(&error), qPrintable(error));
    QVERIFY(readAll(fileName).startsWith("yxcaf"));

    // Once written, the file decodes: a copy of it restores and saves as usual.
    const QByteArray written = readAll(fileName);
    // The same arrangement of file and copy, this time over a file that decodes. The save has to
    // go through, which shows that restoring from a copy is not refused as such.
    QVERIFY(writeAll(copyName, written + "more\n"));
    TextDocument again;
    QCOMPARE(again.open(&error, fileName, copyName), Core::IDocument::OpenResult::Opened);
    QVERIFY2(again.save(&error), qPrintable(error));
    QCOMPARE(readAll(fileName), written + "more\n");
}

void tst_TextDocument::tooLargeText_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");

    // 48 * 1024 * 1024 = 50331648 characters is the largest text taken; one more is refused.
    QTest::newRow("at-limit") << 50331648 << true;
    QTest::newRow("above-limit") << 50331649 << false;
}

// A refused text is replaced by a message in the document itself. Neither case counts as a
// modification.
void tst_TextDocument::tooLargeText()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);

    TextDocument document;
    QCOMPARE(document.setPlainText(QString(size, QLatin1Char('a'))), accepted);
    QVERIFY(!document.isModified());
    if (accepted)
        QCOMPARE(document.document()->characterCount(), size + 1);
    else
        QCOMPARE(document.plainText(), QString("The text is too large to be displayed (48 MB)."));
}

void tst_TextDocument::tooLargeTextRefusesSave()
{
    const QString fileName = path("huge.txt");
    QVERIFY(writeAll(fileName, "precious\n"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    // From here on the document shows the message about the size instead of the text of the file.
    // Saving that would replace the content with the message, so save() refuses and gives the same
    // message as its error.
    QVERIFY(!document.setPlainText(QString(50331649, QLatin1Char('a'))));

    QVERIFY(!document.save(&error));
    QCOMPARE(error, QString("The text is too large to be displayed (48 MB)."));
    QCOMPARE(readAll(fileName), QByteArray("precious\n"));
}

void tst_TextDocument::writeFailureKeepsModified()
{
    const QString regular = path("regular");
    QVERIFY(writeAll(regular, "x"));
    TextDocument document;
    QVERIFY(document.setPlainText("text"));
    QTextCursor(document.document()).insertText("more ");
    QString error;
    // "regular" is a file, so no path below it can be created, whatever rights the test runs with.
    QVERIFY(!document.save(&error, regular + "/below/file.txt"));
    QVERIFY(!error.isEmpty());
    QVERIFY(document.isModified());
    // The new name is taken over after a successful write. Here the document had none before and
    // still has none.
    QVERIFY(document.filePath().isEmpty());
}

// The row "add-if-utf8" starts without a byte order mark and ends with one, "always-delete" does
// the reverse, and the two "keep" rows end as they started.
void tst_TextDocument::utf8Bom_data()
{
    QTest::addColumn<bool>("fileHasBom");
    QTest::addColumn<int>("behavior");
    QTest::addColumn<bool>("savedWithBom");

    QTest::newRow("add-if-utf8") << false << int(ExtraEncodingSettings::AddIfUtf8) << true;
    QTest::newRow("keep-present") << true << int(ExtraEncodingSettings::KeepIfPresent) << true;
    QTest::newRow("keep-absent") << false << int(ExtraEncodingSettings::KeepIfPresent) << false;
    QTest::newRow("always-delete") << true << int(ExtraEncodingSettings::AlwaysDelete) << false;
}

void tst_TextDocument::utf8Bom()
{
    QFETCH(bool, fileHasBom);
    QFETCH(int, behavior);
    QFETCH(bool, savedWithBom);

    const QString fileName = path("bom.txt");
    // The two bytes 0xc3 0xa4 are one letter in UTF-8. A letter outside ASCII shows that the file
    // was decoded, and the comparison of the text also shows that the byte order mark does not
    // become part of it.
    QVERIFY(writeAll(fileName, QByteArray(fileHasBom ? bomBytes : "") + "b\xc3\xa4r\n"));
    TextDocument document;
    ExtraEncodingSettings encoding;
    encoding.utf8BomBehavior = ExtraEncodingSettings::Utf8BomMode(behavior);
    document.setExtraEncodingSettings(encoding);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QCOMPARE(document.plainText(), QString::fromUtf8("b\xc3\xa4r\n"));
    QVERIFY2(document.save(&error), qPrintable(error));
    QCOMPARE(readAll(fileName), QByteArray(savedWithBom ? bomBytes : "") + "b\xc3\xa4r\n");
}

void tst_TextDocument::latin1RoundTrip()
{
    // Has to be set before the document is constructed, as its codec is already checked before any
    // file is opened.
    ExtensionSystem::PluginManager::settings()->setValue("General/DefaultFileEncoding",
                                                         "ISO-8859-1");
    const QString fileName = path("latin1.txt");
    QVERIFY(writeAll(fileName, "gr\xfc\xdf\r\n"));
    TextDocument document;
    QCOMPARE(document.codec()->name(), QByteArray("ISO-8859-1"));
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QVERIFY(!document.hasDecodingError());
    QCOMPARE(document.plainText(), QString::fromUtf8("gr\xc3\xbc\xc3\x9f\n"));
    QTextCursor cursor(document.document());
    cursor.movePosition(QTextCursor::End);
    // The inserted letter is U+00E9, a single byte 0xe9 in Latin-1, and its line feed is written
    // as CR LF because the file that was opened uses that.
    cursor.insertText(QString::fromUtf8("\xc3\xa9\n"));
    QVERIFY2(document.save(&error), qPrintable(error));
    QCOMPARE(readAll(fileName), QByteArray("gr\xfc\xdf\r\n\xe9\r\n"));
}

// QTextDocument::toPlainText() turns U+00A0 into an ordinary space. Saving through it would alter
// lines the user did not touch, which these rows would show.
void tst_TextDocument::savedUntouchedLinesKeepTheirCharacters_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("autoSave");

    // A no-break space the user never touched is not a space on disk.
    const QByteArray nbsp = "100\xc2\xa0%\nx\xc2\xa0\xc2\xa0y\n";
    QTest::newRow("no-break-space") << nbsp << false;
    QTest::newRow("no-break-space-auto-save") << nbsp << true;
    QTest::newRow("no-break-space-crlf") << QByteArray("a\xc2\xa0\r\nb\r\n") << false;
}

void tst_TextDocument::savedUntouchedLinesKeepTheirCharacters()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, autoSave);

    const QString fileName = path("untouched.txt");
    QVERIFY(writeAll(fileName, data));
    TextDocument document;
    StorageSettings storage;
    // Rules out cleaning as a cause of differences: what was in the file has to come back exactly,
    // followed by the line typed at the end.
    storage.cleanWhitespace = false;
    document.setStorageSettings(storage);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QTextCursor cursor(document.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("z\n");
    const QString target = autoSave ? fileName + ".autosave" : fileName;
    QVERIFY2(document.save(&error, target, autoSave), qPrintable(error));
    const QByteArray eol = data.contains("\r\n") ? "\r\n" : "\n";
    QCOMPARE(readAll(target), data + "z" + eol);
}

void tst_TextDocument::unencodableTextRefusesSave_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("inserted");

    // The first inserted letter exists in Latin-1, the euro sign after it does not. A single
    // character that cannot be encoded is enough to refuse the save.
    QTest::newRow("latin1-euro") << QByteArray("ISO-8859-1") << QByteArray("gr\xfc\xdf\r\n")
                                 << QString::fromUtf8("\xc3\xa4\xe2\x82\xac");
    QTest::newRow("latin1-cjk") << QByteArray("ISO-8859-1") << QByteArray("a\r\n")
                                << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
    // KOI8-R has Cyrillic letters, such as the 0xc1 in this file, but no umlauts. This row shows
    // that the check depends on the codec and is not tied to Latin-1.
    QTest::newRow("koi8r-umlaut") << QByteArray("KOI8-R") << QByteArray("\xc1\r\n")
                                  << QString::fromUtf8("\xc3\xa4");
}

void tst_TextDocument::unencodableTextRefusesSave()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, original);
    QFETCH(QString, inserted);

    ExtensionSystem::PluginManager::settings()->setValue("General/DefaultFileEncoding",
                                                         QString::fromLatin1(codec));
    const QString fileName = path("lossy.txt");
    QVERIFY(writeAll(fileName, original));
    TextDocument document;
    QCOMPARE(document.codec()->name(), codec);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QTextCursor cursor(document.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(inserted);

    QVERIFY(!document.save(&error));
    // The message has to name both the encoding and the file, so the user can tell which choice to
    // change.
    QVERIFY2(error.contains(QString::fromLatin1(codec)), qPrintable(error));
    QVERIFY(error.contains("lossy.txt"));
    QCOMPARE(readAll(fileName), original);
    QVERIFY(document.isModified());
    QVERIFY(document.plainText().contains(inserted));

    // Saving under another name writes no substitutes either.
    const QString other = path("lossy-other.txt");
    // Removed first, so that the check below speaks of this save and not of a file from an earlier
    // row.
    QFile::remove(other);
    QVERIFY(!document.save(&error, other));
    QVERIFY(!QFile::exists(other));
    // The refused save under another name must not rename the document.
    QCOMPARE(document.filePath().toString(), QFileInfo(fileName).absoluteFilePath());

    // A confirmed loss is written once; the next unencodable edit is refused again.
    document.acceptLossyNextSave();
    QVERIFY2(document.save(&error), qPrintable(error));
    QVERIFY(!document.isModified());
    // fromUnicode() puts in substitutes for what the codec cannot express, so the expected bytes
    // are derived from the text with the same codec. The line ends are then turned into CR LF as
    // in the original file.
    QCOMPARE(readAll(fileName), document.codec()->fromUnicode(document.plainText())
                                    .replace("\n", "\r\n"));
    // The cursor is still at the end of the document. Saving with a loss was allowed for one save,
    // and that permission must not cover this new edit.
    cursor.insertText(inserted);
    QVERIFY(!document.save(&error));
    QVERIFY(document.isModified());
}

void tst_TextDocument::indent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("doIndent");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");

    // Offsets 6 to 11 cover "world", a part of one line: the selection is deleted like typed-over
    // text, and the line is not indented.
    QTest::newRow("tab-inside-one-line") << "hello world" << 6 << 11 << true
                                         << "hello " << "";
    // Offset 3 is the end of "b", so two lines are touched and both move by four columns. The
    // returned selection grows with the text and covers the indentation of the second line.
    QTest::newRow("tab-two-lines") << "a\nb\nc" << 0 << 3 << true
                                   << "    a\n    b\nc" << "a\u2029    b";
    // Offset 3 is the start of "cd". A line the selection reaches without covering any of its text
    // stays as it is.
    QTest::newRow("tab-whole-line") << "ab\ncd" << 0 << 3 << true << "    ab\ncd" << "ab\u2029";
    // Without a selection the line is filled up to the next tab stop: from column 1 to column 4
    // takes three blanks, not four.
    QTest::newRow("tab-no-selection") << "ab" << 1 << 1 << true << "a   b" << "";
    QTest::newRow("tab-past-indent") << "  ab" << 2 << 2 << true << "    ab" << "";
    QTest::newRow("tab-at-line-start") << "a\nb" << 2 << 2 << true << "a\n    b" << "";
    // The whole line is selected, but without its line end. That counts as selecting the line, so
    // it is indented and not replaced.
    QTest::newRow("tab-line-without-end") << "ab\ncd" << 0 << 2 << true << "    ab\ncd" << "ab";
    QTest::newRow("untab-two-lines") << "        a\n    b" << 0 << 15 << false
                                     << "    a\nb" << "    a\u2029b";
    // Up to four columns are removed from each line: six blanks become two, and a line with just
    // two loses both and no text.
    QTest::newRow("untab-unaligned") << "      a\n  b" << 0 << 11 << false
                                     << "  a\nb" << "  a\u2029b";
    QTest::newRow("untab-no-selection") << "    a" << 4 << 4 << false << "a" << "";
}

void tst_TextDocument::indent()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, doIndent);
    QFETCH(QString, expected);
    QFETCH(QString, selected);

    TextDocument document;
    QVERIFY(document.setPlainText(text));
    QTextCursor cursor(document.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // The cursor passed in is the input; the selection as it should be afterwards is the one in
    // the returned cursor.
    const QTextCursor result = doIndent ? document.indent(cursor) : document.unindent(cursor);
    QCOMPARE(document.plainText(), expected);
    QCOMPARE(result.selectedText(), selected);
    // One undo step restores the text.
    document.document()->undo();
    QCOMPARE(document.plainText(), text);
}

// The revision of a block records whether its line changed, and relative to which save. Cleaning
// of changed lines alone depends on this, so the encoding has to hold exactly.
void tst_TextDocument::revisions()
{
    const QString fileName = path("revisions.txt");
    QVERIFY(writeAll(fileName, "one\ntwo\nthree\n"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    auto layout = qobject_cast<TextDocumentLayout *>(document.document()->documentLayout());
    QVERIFY(layout);

    QTextCursor(document.document()->findBlockByNumber(1)).insertText("2");
    QVERIFY(document.save(&error));
    QTextCursor(document.document()->findBlockByNumber(2)).insertText("3");

    QTextBlock block = document.document()->firstBlock();
    // With lastSaveRevision at 5, say, an untouched block has 5, a block changed before that save
    // has -6, and a block changed since has more than 5. The sign thus keeps saved changes apart
    // from untouched lines.
    QCOMPARE(block.revision(), layout->lastSaveRevision);           // never changed
    block = block.next();
    QCOMPARE(block.revision(), -layout->lastSaveRevision - 1);      // changed before the save
    block = block.next();
    QVERIFY(block.revision() > layout->lastSaveRevision);           // changed since
}

// Indenter state of the old indenter that the new one would misread.
class CountedFormatterData : public CodeFormatterData
{
public:
    // Counts the living objects in an int of the caller, which has to outlive them. The destructor
    // takes the object off again, so the count shows deletion and not merely that a pointer was
    // reset.
    explicit CountedFormatterData(int *alive) : m_alive(alive) { ++*m_alive; }
    ~CountedFormatterData() override { --*m_alive; }

private:
    int *m_alive;
};

void tst_TextDocument::newIndenterDropsFormatterData()
{
    TextDocument document;
    QVERIFY(document.setPlainText("a\nb\nc"));
    int alive = 0;
    for (QTextBlock block = document.document()->begin(); block.isValid(); block = block.next())
        TextDocumentLayout::userData(block)->setCodeFormatterData(new CountedFormatterData(&alive));
    QCOMPARE(alive, 3);
    auto indenter = new Indenter;
    document.setIndenter(indenter);
    // Setting the indenter alone has to delete the old data of all three blocks, before any line
    // is indented with the new one.
    QCOMPARE(alive, 0);
    QCOMPARE(document.indenter(), indenter);
    for (QTextBlock block = document.document()->begin(); block.isValid(); block = block.next())
        QVERIFY(!TextDocumentLayout::testUserData(block)->codeFormatterData());
}

// Without a selection the whole document is cleaned, and this is the case in which a final line
// end is added.
void tst_TextDocument::cleanWhitespace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    // Spaces only, tab size 8.
    QTest::newRow("whole-document") << "a  \n\tb \n \t\nc" << 0 << 0
                                    << "a\n        b\n\nc\n";
    // Offset 5 lies within the blanks after "b". Lines the selection touches are cleaned to their
    // end, the third line keeps its blanks, and no final line end is added.
    QTest::newRow("selection-no-final-newline") << "a  \nb  \nc  " << 0 << 5
                                                << "a\nb\nc  ";
    // Cleaning has nothing to do here, so the undo in the test must find nothing either: setting
    // the text is not an undo step of its own.
    QTest::newRow("already-clean") << "a\n    b\n" << 0 << 0 << "a\n    b\n";
}

void tst_TextDocument::cleanWhitespace()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);

    TextDocument document;
    QVERIFY(document.setPlainText(text));
    QTextCursor cursor(document.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    document.cleanWhitespace(cursor);
    QCOMPARE(document.plainText(), expected);
    // One undo takes back the changes to several lines and the added line end together.
    document.document()->undo();
    QCOMPARE(document.plainText(), text);
}

void tst_TextDocument::permissions()
{
    // Root may write any file that exists; a path below a regular file stays unwritable.
    const QString blocker = path("blocker");
    QVERIFY(writeAll(blocker, "x"));
    const QString unwritable = blocker + "/below.txt";
    const QString copy = path("copy.txt");
    QVERIFY(writeAll(copy, "restored\n"));

    TextDocument document;
    QSignalSpy changed(&document, &Core::IDocument::changed);
    QString error;
    // The path of the document cannot be written, while the text comes from another file that can.
    // Read-only therefore has to follow from the path and not from the file that was read.
    QCOMPARE(document.open(&error, unwritable, copy), Core::IDocument::OpenResult::Opened);
    QVERIFY(document.isFileReadOnly());

    document.setFilePath(Utils::FileName::fromString(copy));
    // Opening and renaming may have emitted the signal too; the count starts afresh for the
    // reload.
    changed.clear();
    QVERIFY(document.reload(&error, Core::IDocument::ReloadContents,
                            Core::IDocument::PermissionsChanged));
    QVERIFY(!document.isFileReadOnly());
    QCOMPARE(changed.count(), 1);
    // Checks again with unchanged permissions: the signal marks a change in the read-only state,
    // so it must not be emitted a second time.
    document.checkPermissions();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(document.plainText(), QString("restored\n"));
}

void tst_TextDocument::ignoredChangeKeepsText()
{
    const QString fileName = path("ignored.txt");
    QVERIFY(writeAll(fileName, "old\n"));
    TextDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    QVERIFY(writeAll(fileName, "new\n"));
    // Ignoring the change is a successful answer, so reload() returns true although the text
    // stays. The second call shows that the new content can still be loaded later.
    QVERIFY(document.reload(&error, Core::IDocument::IgnoreChange,
                            Core::IDocument::ContentsChanged));
    QCOMPARE(document.plainText(), QString("old\n"));
    QVERIFY(document.reload(&error, Core::IDocument::ReloadContents,
                            Core::IDocument::ContentsChanged));
    QCOMPARE(document.plainText(), QString("new\n"));
}

void tst_TextDocument::openWithoutNameKeepsText()
{
    TextDocument document;
    QVERIFY(document.setPlainText("kept\n"));
    QString error;
    // Without a name for the document, opening fails, and the text that was there before must not
    // be cleared on the way.
    QCOMPARE(document.open(&error, QString(), path("missing.txt")),
             Core::IDocument::OpenResult::ReadFailed);
    QCOMPARE(document.plainText(), QString("kept\n"));
}

void tst_TextDocument::equalTabSettingsAreNoChange()
{
    TextDocument document;
    QSignalSpy changed(&document, &TextDocument::tabSettingsChanged);
    TabSettings settings = document.tabSettings();
    // Setting equal values must stay silent, or each listener would redo its work for nothing. The
    // changed indent size afterwards shows that the signal does work.
    document.setTabSettings(settings);
    QCOMPARE(changed.count(), 0);
    settings.setIndentSize(settings.indentSize + 1);
    document.setTabSettings(settings);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(document.tabSettings(), settings);
}

void tst_TextDocument::blockSelectionIndent()
{
    TextDocument document;
    QVERIFY(document.setPlainText("ab\ncd\nef"));
    QTextCursor cursor(document.document());
    // Offset 1 is after "a" and offset 4 after "c", both in column 1. This makes an empty block
    // selection across two lines.
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // Starts with a value that no indentation gives, so that a result left unset would be noticed.
    int offset = -1;
    const QTextCursor result = document.indent(cursor, true, 1, &offset);
    // Both lines are filled from column 1 to the tab stop at 4, three blanks each, and the third
    // line is outside the selection. The anchor stays at 1; the position moves by 3 for each line,
    // from 4 to 10, and is again just before "d".
    QCOMPARE(document.plainText(), QString("a   b\nc   d\nef"));
    QCOMPARE(result.anchor(), 1);
    QCOMPARE(result.position(), 10);
    QCOMPARE(offset, 3);
}

void tst_TextDocument::widerMarkRelayouts()
{
    TextDocument document;
    QVERIFY(document.setPlainText("a\nb\nc\n"));
    auto layout = qobject_cast<TextDocumentLayout *>(document.document()->documentLayout());
    QVERIFY(layout);
    CountingMark narrow(1);
    QVERIFY(document.addMark(&narrow));
    CountingMark wide(2);
    // Set before the mark is added, since the width of the margin is worked out when a mark comes
    // in or goes.
    wide.setWidthFactor(2.5);
    QSignalSpy relayouts(layout, &QAbstractTextDocumentLayout::update);
    QSignalSpy markArea(layout, &TextDocumentLayout::updateExtraArea);

    QVERIFY(document.addMark(&wide));
    QCOMPARE(layout->maxMarkWidthFactor, 2.5);
    // A wider margin shifts the text, so the layout has to be updated. That covers the margin as
    // well, and its own signal is not needed in addition.
    QCOMPARE(relayouts.count(), 1);
    QCOMPARE(markArea.count(), 0);

    // Another mark as wide as the widest needs only a repaint.
    CountingMark third(3);
    third.setWidthFactor(2.5);
    relayouts.clear();
    QVERIFY(document.addMark(&third));
    QCOMPARE(relayouts.count(), 0);
    QCOMPARE(markArea.count(), 1);

    document.removeMark(&third);
    // The width is the maximum over the marks that remain: taking out one of two marks with 2.5
    // changes nothing, and taking out the second lets it fall back to the 1.0 of the narrow mark.
    QCOMPARE(layout->maxMarkWidthFactor, 2.5);
    QCOMPARE(relayouts.count(), 0);
    document.removeMark(&wide);
    QCOMPARE(layout->maxMarkWidthFactor, 1.0);
    QCOMPARE(relayouts.count(), 1);
    document.removeMark(&narrow);
}

void tst_TextDocument::openSetsMimeType()
{
    const QString fileName = path("typed.tdfake");
    QVERIFY(writeAll(fileName, "x\n"));
    TextDocument document;
    QSignalSpy opened(&document, &TextDocument::openFinishedSuccessfully);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    // The type comes from the pattern "*.tdfake", which initTestCase() registered together with
    // this name.
    QCOMPARE(document.mimeType(), QString("text/x-tdfake"));
    QCOMPARE(opened.count(), 1);
}

void tst_TextDocument::reloadDuringLoad_data()
{
    QTest::addColumn<bool>("duringOpen");

    QTest::newRow("during-reload") << false;
    QTest::newRow("during-open") << true;
}

// A big file lets the event loop run between its pieces; a reload asked for
// meanwhile (the file changed again) must not mix the two texts.
void tst_TextDocument::reloadDuringLoad()
{
    QFETCH(bool, duringOpen);
    const QString fileName = path("twice.txt");
    QVERIFY(writeAll(fileName, "old\n"));
    TextDocument document;
    QString error;
    if (!duringOpen)
        QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);

    // Both texts are well above 64 KiB: the first has 208894 bytes and so goes in as four pieces.
    // They differ in length and line content, so a mixture of the two could not pass the
    // comparison.
    const QByteArray first = numberedLines(20000, "\n");
    const QByteArray second = numberedLines(30000, " again\n");
    QVERIFY(writeAll(fileName, first));
    bool nestedResult = false;
    int nested = 0;
    // A timer with no delay fires as soon as events are processed. The test does not return to its
    // own event loop before the load below, so this runs in the middle of it.
    QTimer::singleShot(0, &document, [&] {
        ++nested;
        QVERIFY(writeAll(fileName, second));
        // Has its own string, because the outer call is still using the other one.
        QString nestedError;
        nestedResult = document.reload(&nestedError);
    });
    if (duringOpen)
        QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    else
        QVERIFY(document.reload(&error));
    // Makes sure the timer fired during the load. With 0 the test would have checked nothing but
    // an ordinary load.
    QCOMPARE(nested, 1);
    QVERIFY(nestedResult);
    // The later reload wins: the outer load, when it continues, must not add the rest of its own
    // older text, and it still reports success.
    QCOMPARE(document.plainText().toUtf8(), second);
    QVERIFY(!document.isModified());
}

void tst_TextDocument::reloadedLinesCountAsSaved_data()
{
    QTest::addColumn<int>("lines");

    // Three lines go in at once and 20000 lines in several pieces. Both ways of inserting have to
    // leave the same block revisions.
    QTest::newRow("one-piece") << 3;
    QTest::newRow("several-pieces") << 20000;
}

// Lines a reload brought in are as saved: a save cleans only what the user
// changes afterwards.
void tst_TextDocument::reloadedLinesCountAsSaved()
{
    QFETCH(int, lines);
    const QString fileName = path("reloaded.txt");
    QVERIFY(writeAll(fileName, "old  \n"));
    TextDocument document;
    StorageSettings storage;
    storage.cleanWhitespace = true;
    storage.inEntireDocument = false;
    storage.addFinalNewLine = false;
    document.setStorageSettings(storage);
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    // Leaves a changed line before the reload, whose mark as changed must not carry over to the
    // new text.
    QTextCursor(document.document()).insertText("edited ");

    const QByteArray data = numberedLines(lines, "  \n");
    QVERIFY(writeAll(fileName, data));
    QVERIFY(document.reload(&error));
    QVERIFY(!document.isModified());
    auto layout = qobject_cast<TextDocumentLayout *>(document.document()->documentLayout());
    for (QTextBlock block = document.document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.revision(), layout->lastSaveRevision);

    QTextCursor(document.document()->findBlockByNumber(1)).insertText("x");
    QVERIFY2(document.save(&error), qPrintable(error));
    QByteArray expected = data;
    expected.replace("line 2  \n", "xline 2\n");
    QCOMPARE(readAll(fileName), expected);
}

void tst_TextDocument::textAt_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << 1 << 2 << "b\n";
    QTest::newRow("across-lines") << 0 << 5 << "ab\ncd";
    // A negative start is moved to 0 while the length stays 3, so three characters come back and
    // not just the one that lies within the original range.
    QTest::newRow("negative-start") << -2 << 3 << "ab\n";
    // The length is cut at the end of the text. Of ten characters asked for, the two that exist
    // are returned, without the separator that QTextDocument keeps at the end.
    QTest::newRow("past-end") << 3 << 10 << "cd";
    QTest::newRow("start-past-end") << 9 << 2 << "";
}

void tst_TextDocument::textAt()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(QString, expected);

    TextDocument document;
    QVERIFY(document.setPlainText("ab\ncd"));
    QCOMPARE(document.textAt(position, length), expected);
}

void tst_TextDocument::closingLeavesMarksQuietly()
{
    // Lives outside the inner scope, so that it outlasts the document. The usual order in the
    // other tests is the reverse.
    CountingMark mark(2);
    {
        TextDocument document;
        QVERIFY(document.setPlainText("a\nb\n"));
        QVERIFY(document.addMark(&mark));
    }
    // The mark must not keep a pointer to the destroyed document, yet it is not told of a removal,
    // because its line did not go away.
    QVERIFY(!mark.baseTextDocument());
    QCOMPARE(mark.removedCount, 0);
}

void tst_TextDocument::marksRefused()
{
    TextDocument document;
    QVERIFY(document.setPlainText("a\nb\n"));
    CountingMark beyond(9);
    QVERIFY(!document.addMark(&beyond));
    CountingMark mark(2);
    QVERIFY(document.addMark(&mark));
    // A second entry for the same mark would leave one behind after removal. The list is therefore
    // compared as a whole next.
    QVERIFY(!document.addMark(&mark));    // already in a document
    QCOMPARE(document.marks(), TextMarks({&mark}));
    auto layout = qobject_cast<TextDocumentLayout *>(document.document()->documentLayout());
    QVERIFY(layout->hasMarks);
    document.removeMark(&mark);
    QVERIFY(!mark.baseTextDocument());
    // The flag has to fall back with the last mark, not just the list.
    QVERIFY(!layout->hasMarks);
    QVERIFY(document.marks().isEmpty());
}

// Makes the main function that creates the application and runs the tests. The two tests defined
// after it are still included, since the class above already declares them.
QTEST_MAIN(tst_TextDocument)

void tst_TextDocument::readTextAsPlainTextHasIt_data()
{
    // The literal below is split after the escapes because "b" to "f" are hexadecimal digits:
    // written together, they would be read as part of the preceding escape.
    QTest::addColumn<QByteArray>("data");

    // No-break space, line and paragraph separators, frame marks.
    const QByteArray marks = "a\xc2\xa0" "b\xe2\x80\xa8" "c\xe2\x80\xa9"
                             "d\xef\xb7\x90" "e\xef\xb7\x91" "f\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("line-paragraph-and-frame-marks") << marks;
    QTest::newRow("crlf") << QByteArray("one\r\ntwo\r\n\r\nthree");
    // Mixes the endings within one text: a lone CR, and a CR before a CR LF, must come out the
    // same whether the text is converted at once or in pieces.
    QTest::newRow("lf-then-crlf-and-lone-cr") << QByteArray("one\ntwo\r\nthree\rfour\r\r\n");
    // CR LF split by the end of the first 64 KiB piece: still one line end.
    QByteArray split(65535, 'x');
    // Gives the first piece a line end of its own. The CR that is appended next lands at index
    // 65535, the last byte of the first piece, and its LF opens the second.
    split[10] = '\n';
    split += "\r\ny\n" + marks;
    QTest::newRow("cr-lf-across-pieces") << split;
    QByteArray loneCr(65535, 'x');
    // Again the first piece ends with a CR, but "y" follows, so it must not wait for an LF that
    // never comes. The last CR ends the whole text, with no further piece to decide it.
    loneCr += "\ry\r";
    QTest::newRow("lone-cr-ending-pieces") << loneCr;
}

void tst_TextDocument::readTextAsPlainTextHasIt()
{
    QFETCH(QByteArray, data);
    const QString fileName = path("kept.txt");
    QVERIFY(writeAll(fileName, data));

    KeepingDocument document;
    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    const QString plainText = document.document()->toPlainText();
    // Read in pieces, the text is what one piece would give.
    QCOMPARE(plainText, TextDocument::asPlainText(QString::fromUtf8(data)));
    const QString readText = document.takeReadText();
    QCOMPARE(readText, plainText);
    // The text is handed over once. A null string afterwards means that there is nothing kept,
    // which differs from an empty text.
    QVERIFY(document.takeReadText().isNull());

    // Once the document changed, what was read is not its text any more.
    QVERIFY(document.reload(&error));
    QTextCursor(document.document()).insertText("z");
    QVERIFY(document.takeReadText().isNull());
}

void tst_TextDocument::emptyDocumentTakesFontSettingsAtOnce()
{
    const QString fileName = path("fonts.txt");
    QVERIFY(writeAll(fileName, "one\ntwo\nthree\n"));
    TextDocument document;
    auto highlighter = new CountingHighlighter;
    // Attached while the document is empty, so that the blocks counted later all come from opening
    // the file.
    document.setSyntaxHighlighter(highlighter);
    FontSettings fonts;
    fonts.setFontSize(fonts.fontSize() + 3);
    document.setFontSettings(fonts);
    // With no text there is nothing to highlight again, so the settings are applied right away
    // instead of waiting for the document to be shown.
    QCOMPARE(highlighter->fontSettingsApplied, 1);

    QString error;
    QCOMPARE(document.open(&error, fileName, fileName), Core::IDocument::OpenResult::Opened);
    // Highlighted once, in these fonts, and not again when first shown.
    const int highlighted = highlighter->highlighted;
    // Three lines and the empty block after the last line end make four.
    QVERIFY(highlighted >= 4);
    document.triggerPendingUpdates();
    QCOMPARE(highlighter->fontSettingsApplied, 1);
    // Highlighting again could be put off to the event loop. The wait gives it time to happen, so
    // that an unchanged count means something.
    QTest::qWait(50);
    QCOMPARE(highlighter->highlighted, highlighted);

    // A document with text takes new ones when it is next shown.
    fonts.setFontSize(fonts.fontSize() + 1);
    document.setFontSettings(fonts);
    // Just noted so far: highlighting the text again is put off until triggerPendingUpdates().
    QCOMPARE(highlighter->fontSettingsApplied, 1);
    document.triggerPendingUpdates();
    QCOMPARE(highlighter->fontSettingsApplied, 2);
    // Polls instead of comparing at once, as the four blocks may be highlighted again from the
    // event loop and not within the call.
    QTRY_VERIFY(highlighter->highlighted >= highlighted + 4);
}

#include "tst_textdocument.moc"
