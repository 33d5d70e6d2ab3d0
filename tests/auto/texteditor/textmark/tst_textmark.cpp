/*
 * Checks how marks tied to a file name and line get into an open text document and out of it
 * again. The fixture brings up a pretend editor environment, a real text editor factory and one
 * mark registry, which the tests share. Apart from the colour test, a test writes a *.tmt file,
 * makes marks before or after opening it, then compares the document's list, the per-line block
 * data and the mark's own counters. Closing and reopening shows what the registry still remembers,
 * since marks can outlive the document. Marks are locals, so they die before cleanup() closes what
 * is still open.
 */
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/textmark.h>
#include <texteditor/textmarkregistry.h>

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/texteditorfactory.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using Core::EditorManager;

static const char editorId[] = "TextMarkTest.Editor";
// m_factory is built with this type, and initTestCase hands it to the environment together with
// *.tmt, so the test files use that suffix.
static const char mimeType[] = "text/x-textmark-test";

// Counts the two notifications instead of acting on them; neither override calls the base class.
// The removals counter tells a mark whose line vanished (1) from one merely detached by closing
// the file (0).
class RecordingMark : public TextMark
{
public:
    RecordingMark(const QString &fileName, int lineNumber)
        : TextMark(fileName, lineNumber, "TextMarkTest.Mark")
    {}

    void updateBlock(const QTextBlock &) override { ++blockUpdates; }
    void removedFromEditor() override { ++removals; }

    int blockUpdates = 0;
    int removals = 0;
};

// The registry hands marks over in no particular order.
static QSet<TextMark *> markSet(const TextMarks &marks)
{
    // A set also folds duplicates, so checks that a mark appears just once compare the list
    // itself.
    return QSet<TextMark *>(marks.cbegin(), marks.cend());
}

static TextMarks marksOfLine(TextDocument *document, int line)
{
    const QTextBlock block = document->document()->findBlockByNumber(line - 1);
    const TextBlockUserData *data = TextDocumentLayout::testUserData(block);
    return data ? data->marks() : TextMarks();
}

class tst_TextMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void markMadeBeforeOpenShowsOncePerDocument();
    void markOutsideTheFileIsNotShown_data();
    void markOutsideTheFileIsNotShown();
    void moveTakesMarkToItsNewLine();
    void moveToItsOwnLineChangesNothing();
    void newFileNameTakesMarkToThatFile();
    void renameMovesMarks_data();
    void renameMovesMarks();
    void categoryColors();
    void reloadDropsMarksBeyondTheEnd();
    void deletedBlocksTakeTheirMarksAlong();
    void visibilityRelayouts();

private:
    QString writeFile(const QString &name, int lineCount);
    TextDocument *open(const QString &fileName);

    TestLib::FakeEditorEnvironment m_env;
    TestLib::TextEditorFactory m_factory{editorId, {QLatin1String(mimeType)}};
    std::unique_ptr<Internal::TextMarkRegistry> m_registry;
};

// Each line ends in a newline, so five lines load as six blocks, the last one empty. WriteOnly
// truncates, which lets a test shrink a file by writing the same name again. An empty return means
// the file could not be opened.
QString tst_TextMark::writeFile(const QString &name, int lineCount)
{
    const QString path = m_env.dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    for (int line = 1; line <= lineCount; ++line)
        file.write("line " + QByteArray::number(line) + '\n');
    return path;
}

// Null stands for both a failed open and a document of another type. QVERIFY can't be used in a
// function that returns a value, so callers check the result themselves.
TextDocument *tst_TextMark::open(const QString &fileName)
{
    Core::IEditor *editor = EditorManager::openEditor(fileName);
    return editor ? qobject_cast<TextDocument *>(editor->document()) : nullptr;
}

void tst_TextMark::initTestCase()
{
    // Has to come before anything looks up a standard path, or the run would touch the user's real
    // settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    // The next step uses m_env.factory, so the environment has to be up first; on failure QVERIFY
    // leaves the function here.
    QVERIFY(m_env.setUp(QLatin1String(mimeType), QLatin1String("*.tmt")));
    // The real text editors take the files instead of the pretend ones.
    m_env.factory->setMimeTypes({});
    // Duplicates share the document, as splits do.
    m_factory.setDuplicateSupported(true);
    ExtensionSystem::PluginManager::addObject(&m_factory);
    m_registry.reset(new Internal::TextMarkRegistry);
    QCOMPARE(Internal::TextMarkRegistry::instance(), m_registry.get());
}

void tst_TextMark::cleanupTestCase()
{
    // Undoes initTestCase backwards. The factory is a member of the fixture, so the plugin manager
    // has to let go of it before the fixture is destroyed.
    m_registry.reset();
    ExtensionSystem::PluginManager::removeObject(&m_factory);
    m_env.tearDown();
}

// Runs after each data row as well, so rows that write the same file name, such as outside.tmt,
// start with no document open.
void tst_TextMark::cleanup()
{
    EditorManager::closeAllEditors(false);
}

void tst_TextMark::markMadeBeforeOpenShowsOncePerDocument()
{
    const QString fileName = writeFile("waiting.tmt", 5);
    RecordingMark mark(fileName, 3);
    QVERIFY(!mark.baseTextDocument());

    Core::IEditor *editor = EditorManager::openEditor(fileName);
    QVERIFY(editor);
    auto document = qobject_cast<TextDocument *>(editor->document());
    QVERIFY(document);
    QCOMPARE(mark.baseTextDocument(), document);
    QCOMPARE(document->marks(), TextMarks{&mark});
    QCOMPARE(marksOfLine(document, 3), TextMarks{&mark});
    // Attaching the mark on open reports its block once. The count must still be 1 after the split
    // below, because the second editor brings no second document.
    QCOMPARE(mark.blockUpdates, 1);

    Core::IEditor *second = Core::Internal::EditorManagerPrivate::duplicateEditor(editor);
    QVERIFY(second);
    QCOMPARE(second->document(), document);
    QCOMPARE(document->marks(), TextMarks{&mark});
    QCOMPARE(marksOfLine(document, 3), TextMarks{&mark});
    QCOMPARE(mark.blockUpdates, 1);

    // A mark made while the file is open goes in at once.
    RecordingMark late(fileName, 1);
    QCOMPARE(late.baseTextDocument(), document);
    QCOMPARE(marksOfLine(document, 1), TextMarks{&late});

    // Closing detaches the marks; they come back with the file.
    EditorManager::closeAllEditors(false);
    QVERIFY(!mark.baseTextDocument());
    QVERIFY(!late.baseTextDocument());
    // Closing is not a removal: removedFromEditor() stays uncalled although the mark no longer has
    // a document.
    QCOMPARE(mark.removals, 0);
    // The earlier pointer belongs to a closed document, so it has to be fetched anew before any
    // further comparison.
    document = open(fileName);
    QVERIFY(document);
    QCOMPARE(markSet(document->marks()), (QSet<TextMark *>{&mark, &late}));
    QCOMPARE(marksOfLine(document, 3), TextMarks{&mark});
}

void tst_TextMark::markOutsideTheFileIsNotShown_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("softAssertion");
    // The file has five lines and thus six blocks: 0 lies before the first and 9 after the last.
    // Just the first case is expected to log a soft assertion.
    QTest::newRow("line-0") << 0 << true;
    QTest::newRow("beyond-the-end") << 9 << false;
}

void tst_TextMark::markOutsideTheFileIsNotShown()
{
    QFETCH(int, line);
    QFETCH(bool, softAssertion);
    const QString fileName = writeFile("outside.tmt", 5);
    RecordingMark mark(fileName, line);
    if (softAssertion) {
        // Has to be registered before open(), which is where the message appears. QTest also fails
        // the row if the message never comes.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
                                 "^SOFT ASSERT: \"mark->lineNumber\\(\\) >= 1\""));
    }
    TextDocument *document = open(fileName);
    QVERIFY(document);
    QVERIFY(!mark.baseTextDocument());
    QVERIFY(document->marks().isEmpty());
    // The requested line is kept as given, not clamped to the file.
    QCOMPARE(mark.lineNumber(), line);
}

void tst_TextMark::moveTakesMarkToItsNewLine()
{
    const QString fileName = writeFile("move.tmt", 5);
    TextDocument *document = open(fileName);
    QVERIFY(document);
    RecordingMark mark(fileName, 2);
    mark.move(4);
    QCOMPARE(mark.lineNumber(), 4);
    QCOMPARE(mark.baseTextDocument(), document);
    QVERIFY(marksOfLine(document, 2).isEmpty());
    QCOMPARE(marksOfLine(document, 4), TextMarks{&mark});
    QCOMPARE(document->marks(), TextMarks{&mark});
}

void tst_TextMark::moveToItsOwnLineChangesNothing()
{
    const QString fileName = writeFile("stay.tmt", 5);
    TextDocument *document = open(fileName);
    QVERIFY(document);
    RecordingMark mark(fileName, 2);
    // The document is already open, so making the mark has updated its block; comparing with this
    // snapshot isolates the effect of move().
    const int blockUpdates = mark.blockUpdates;
    mark.move(2);
    QCOMPARE(mark.blockUpdates, blockUpdates);
    QCOMPARE(marksOfLine(document, 2), TextMarks{&mark});
}

// A mark given another file leaves the first file's document and registry
// entry and shows in the other file.
void tst_TextMark::newFileNameTakesMarkToThatFile()
{
    const QString first = writeFile("first.tmt", 5);
    const QString second = writeFile("second.tmt", 5);
    RecordingMark mark(first, 2);
    TextDocument *secondDocument = open(second);
    QVERIFY(secondDocument);
    // Only the second file is open, so a mark naming the first has nowhere to show yet.
    QVERIFY(!mark.baseTextDocument());

    mark.updateFileName(second);
    QCOMPARE(mark.fileName(), second);
    QCOMPARE(mark.baseTextDocument(), secondDocument);
    QCOMPARE(marksOfLine(secondDocument, 2), TextMarks{&mark});

    // Reopening both files asks the registry rather than the old document: the first must come up
    // empty and the second with the mark.
    EditorManager::closeAllEditors(false);
    TextDocument *firstDocument = open(first);
    QVERIFY(firstDocument);
    QVERIFY(firstDocument->marks().isEmpty());
    secondDocument = open(second);
    QVERIFY(secondDocument);
    QCOMPARE(secondDocument->marks(), TextMarks{&mark});
}

void tst_TextMark::renameMovesMarks_data()
{
    QTest::addColumn<bool>("saveAs");
    // Save-as moves only the marks the document shows; a rename outside the
    // editor moves every mark of the file.
    QTest::newRow("save-as") << true;
    QTest::newRow("folder-renamed") << false;
}

void tst_TextMark::renameMovesMarks()
{
    QFETCH(bool, saveAs);
    // The row tag doubles as folder name, so the two rows work in separate trees and find no
    // leftovers from each other.
    const QString folder = QLatin1String(QTest::currentDataTag());
    const QString oldName = writeFile(folder + "/old/file.tmt", 5);
    const QString newName = m_env.dir.filePath(folder + "/new/file.tmt");
    RecordingMark shown(oldName, 2);
    RecordingMark hidden(oldName, 9);
    TextDocument *document = open(oldName);
    QVERIFY(document);
    QCOMPARE(document->marks(), TextMarks{&shown});

    if (saveAs) {
        // Saving does not get a folder made for it, so it is created first. In the other branch
        // the folder comes into being through the rename itself.
        QVERIFY(QDir().mkpath(QFileInfo(newName).absolutePath()));
        QVERIFY(Core::DocumentManager::saveDocument(document, newName));
    } else {
        QVERIFY(QDir(m_env.dir.filePath(folder)).rename("old", "new"));
        // Renaming the folder changes only the disk; this call is what passes the new name on to
        // the open document and the marks.
        Core::DocumentManager::notifyFileRenamed(oldName, newName);
    }
    QCOMPARE(document->filePath().toString(), newName);
    QCOMPARE(shown.fileName(), newName);
    QCOMPARE(hidden.fileName(), saveAs ? oldName : newName);
    QCOMPARE(shown.baseTextDocument(), document);

    // The registry keeps the shown mark under the new name.
    EditorManager::closeAllEditors(false);
    document = open(newName);
    QVERIFY(document);
    // The hidden mark is absent in both rows: after save-as it still names the old file, after the
    // rename its line is beyond the end.
    QCOMPARE(document->marks(), TextMarks{&shown});
}

void tst_TextMark::categoryColors()
{
    const Core::Id category("TextMarkTest.Colored");
    QVERIFY(!TextMark::categoryHasColor(category));
    QCOMPARE(TextMark::categoryColor(category), Utils::Theme::ProjectExplorer_TaskWarn_TextMarkColor);
    // Pins the enumerator's numeric value, so a shift in the Theme enum fails here even while the
    // comparison above still passes.
    QCOMPARE(int(TextMark::categoryColor(category)), 113);

    // Set through a static function, so the colour outlasts this test; no other test here uses the
    // category.
    TextMark::setCategoryColor(category, Utils::Theme::BackgroundColorDark);
    QVERIFY(TextMark::categoryHasColor(category));
    QCOMPARE(TextMark::categoryColor(category), Utils::Theme::BackgroundColorDark);
    QVERIFY(!TextMark::categoryHasColor("TextMarkTest.Other"));
}

void tst_TextMark::reloadDropsMarksBeyondTheEnd()
{
    const QString fileName = writeFile("reload.tmt", 12);
    RecordingMark kept(fileName, 3);
    RecordingMark dropped(fileName, 10);
    TextDocument *document = open(fileName);
    QVERIFY(document);
    QCOMPARE(markSet(document->marks()), (QSet<TextMark *>{&kept, &dropped}));

    QVERIFY(!writeFile("reload.tmt", 5).isEmpty());
    QString error;
    QVERIFY2(document->reload(&error), qPrintable(error));
    QCOMPARE(document->document()->blockCount(), 6);
    QCOMPARE(dropped.removals, 1);
    QVERIFY(!dropped.baseTextDocument());
    // A dropped mark keeps its line number, so it still tells where it was meant to be.
    QCOMPARE(dropped.lineNumber(), 10);
    QCOMPARE(kept.removals, 0);
    QCOMPARE(kept.baseTextDocument(), document);
    QCOMPARE(document->marks(), TextMarks{&kept});
    QCOMPARE(marksOfLine(document, 3), TextMarks{&kept});
}

void tst_TextMark::deletedBlocksTakeTheirMarksAlong()
{
    const QString fileName = writeFile("replaced.tmt", 5);
    RecordingMark mark(fileName, 4);
    TextDocument *document = open(fileName);
    QVERIFY(document);
    QCOMPARE(mark.baseTextDocument(), document);

    QVERIFY(document->setPlainText("other"));
    QCOMPARE(mark.removals, 1);
    QVERIFY(!mark.baseTextDocument());
    QVERIFY(document->marks().isEmpty());
}

void tst_TextMark::visibilityRelayouts()
{
    const QString fileName = writeFile("visible.tmt", 5);
    TextDocument *document = open(fileName);
    QVERIFY(document);
    auto layout = qobject_cast<TextDocumentLayout *>(document->document()->documentLayout());
    QVERIFY(layout);
    // Stays in place throughout, so deleting the other mark never leaves the document without
    // marks.
    RecordingMark other(fileName, 1);
    auto mark = std::make_unique<RecordingMark>(fileName, 2);

    // The spies start after both marks are attached, so signals from attaching are not counted.
    QSignalSpy relayouts(layout, &QAbstractTextDocumentLayout::update);
    QSignalSpy markArea(layout, &TextDocumentLayout::updateExtraArea);
    mark->setVisible(false);
    QVERIFY(!mark->isVisible());
    QVERIFY(relayouts.count() > 0);

    // Cleared so that the counts below belong to the deletion alone: destroying a mark that is
    // already invisible must trigger neither signal.
    relayouts.clear();
    markArea.clear();
    mark.reset();
    QCOMPARE(document->marks(), TextMarks{&other});
    QCOMPARE(markArea.count(), 0);
    QCOMPARE(relayouts.count(), 0);
}

// Opening editors creates widgets, so this test needs a full GUI application.
QTEST_MAIN(tst_TextMark)

#include "tst_textmark.moc"
