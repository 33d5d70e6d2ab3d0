/*
 * Exercises how an editor view records, walks, trims, copies and repairs its navigation history,
 * using fake editors whose state reads as "line:column". A typical test moves the cursor, records
 * places or opens further files, steps back or forward, and then compares the entry list, the
 * history position and the editor that became current. The position indexes the entry being shown
 * while stepping, and equals the list size just after a new place was recorded at the end. Tests
 * that open real files share one fake environment, which is set up before the first test and torn
 * down after the last.
 */
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/idocument.h>

#include <testlib/fakeeditorenvironment.h>

#include <QAction>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using TestLib::FakeEditor;

// The caller gets a bare pointer and must see to its deletion: some tests wrap it in a unique_ptr,
// others delete it or pass it to the editor manager. The document has no other owner here, so its
// life is tied to the editor.
static FakeEditor *newEditor()
{
    return new FakeEditor(QSharedPointer<TestLib::FakeDocument>::create());
}

// Turns the saved states into readable text, so a whole history can be compared with a literal
// list such as "0:0", "1:0". Order follows the history, oldest place first.
static QStringList states(const QList<EditLocation> &history)
{
    QStringList result;
    for (const EditLocation &location : history)
        result.append(QString::fromLatin1(location.state.toByteArray()));
    return result;
}

// Strips the directory, because the tests write their files into the environment's own directory
// and only the bare names are fixed. An entry without a file gives an empty string.
static QStringList fileNames(const QList<EditLocation> &history)
{
    QStringList result;
    for (const EditLocation &location : history)
        result.append(QFileInfo(location.fileName).fileName());
    return result;
}

// Looks the action up by its visible text among all descendants of the view, and the first match
// decides. A text that matches no action also gives false, so only a true result shows that the
// action exists.
static bool actionEnabled(EditorView *view, const QString &text)
{
    for (QAction *action : view->findChildren<QAction *>()) {
        if (action->text() == text)
            return action->isEnabled();
    }
    return false;
}

// Two kinds of setup are used. Tests of pure bookkeeping build a bare EditorView and add fake
// editors by hand, while tests that open, close or reopen files take the view of an EditorArea and
// go through the editor manager.
class tst_NavigationHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void recordingKeepsTwentyNine();
    void recordingAfterBackTrimsFarEnd_data();
    void recordingAfterBackTrimsFarEnd();
    void cutKeepsCursorEntryAndCopyTakesAll();
    void forwardKeepsThePlaceLeft();
    void backToLiveDocumentWithoutFile();
    void recordedState_data();
    void recordedState();
    void backReopensClosedFileWithState();
    void backDropsEntriesOfDeletedFiles();
    void forwardOntoFailingEntriesStopsAtLast();
    void closingCurrentEditorRecordsItsPlace_data();
    void closingCurrentEditorRecordsItsPlace();
    void editorHistoryKeepsOneEntryPerDocument();

private:
    IEditor *open(EditorView *view, const QString &name);

    TestLib::FakeEditorEnvironment m_env;
};

// Writes the file first and then opens it in the given view. Opening a second file in the same
// view also records the place left in the first one, which several tests use to build their
// history without recording explicitly.
IEditor *tst_NavigationHistory::open(EditorView *view, const QString &name)
{
    return EditorManagerPrivate::openEditor(view, m_env.writeFile(name), Id(),
                                            EditorManager::NoFlags, nullptr);
}

void tst_NavigationHistory::initTestCase()
{
    // Must come before anything asks for standard locations, so that the run uses Qt's test
    // directories and not the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    // Resources linked in from a static library are not registered by themselves, hence the
    // explicit call.
    Q_INIT_RESOURCE(core);
    // The names passed to open() end in .nhf to match this pattern.
    QVERIFY(m_env.setUp("text/x-nh-fake", "*.nhf"));
}

void tst_NavigationHistory::cleanupTestCase()
{
    m_env.tearDown();
}

// Runs after every test function and every data row, also when a check failed and returned early.
// Editors left open would otherwise carry over into the next test.
void tst_NavigationHistory::cleanup()
{
    EditorManager::closeAllEditors(false);
}

void tst_NavigationHistory::recordingKeepsTwentyNine()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editor(newEditor());
    view.addEditor(editor.get());
    view.setCurrentEditor(editor.get());
    QVERIFY(!actionEnabled(&view, "Go Back"));

    for (int line = 0; line < 40; ++line) {
        editor->gotoLine(line, 0, false);
        view.addCurrentPositionToNavigationHistory();
        if (line == 0) {
            QVERIFY(actionEnabled(&view, "Go Back"));
            QVERIFY(!actionEnabled(&view, "Go Forward"));
        }
    }
    QCOMPARE(view.navigationHistory().size(), 29);
    QCOMPARE(view.navigationHistoryPosition(), 29);
    QCOMPARE(states(view.navigationHistory()).first(), QString("11:0"));
    QCOMPARE(states(view.navigationHistory()).last(), QString("39:0"));
}

// The position column is the cursor expected after recording one more place at backTo. It differs
// between the rows because entries dropped from the front shift the cursor, while those dropped
// from the back do not.
void tst_NavigationHistory::recordingAfterBackTrimsFarEnd_data()
{
    QTest::addColumn<int>("backTo");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Near the start the far end is the back; past the middle it is the front.
    QTest::newRow("cursor-at-5") << 5 << 6 << "0:0" << "27:0"; // 28 and the appended 100 went
    QTest::newRow("cursor-at-15") << 15 << 15 << "1:0" << "28:0"; // 0 and 100 went
}

void tst_NavigationHistory::recordingAfterBackTrimsFarEnd()
{
    QFETCH(int, backTo);
    QFETCH(int, position);
    QFETCH(QString, first);
    QFETCH(QString, last);
    EditorArea area;
    EditorView *view = area.view();
    auto editor = static_cast<FakeEditor *>(open(view, "trim.nhf"));
    QVERIFY(editor);
    for (int line = 0; line < 29; ++line) {
        editor->gotoLine(line, 0, false);
        view->addCurrentPositionToNavigationHistory();
    }
    QCOMPARE(view->navigationHistory().size(), 29);

    editor->gotoLine(100, 0, false);
    view->goBackInNavigationHistory();
    QCOMPARE(view->navigationHistory().size(), 30); // the place left was appended
    QCOMPARE(states(view->navigationHistory()).last(), QString("100:0"));
    QCOMPARE(view->navigationHistoryPosition(), 28);
    QCOMPARE(editor->currentLine(), 28);

    while (view->navigationHistoryPosition() > backTo)
        view->goBackInNavigationHistory();
    QCOMPARE(editor->currentLine(), backTo);
    QVERIFY(view->canGoForward());

    editor->gotoLine(200, 0, false);
    view->addCurrentPositionToNavigationHistory();
    QCOMPARE(view->navigationHistoryPosition(), position);
    const QStringList trimmed = states(view->navigationHistory());
    QCOMPARE(trimmed.size(), 29);
    // The new place sits just before the cursor and the entry stepped back to sits on it, so what
    // lay ahead is still reachable.
    QCOMPARE(trimmed.at(position - 1), QString("200:0"));
    QCOMPARE(trimmed.at(position), QString("%1:0").arg(backTo));
    QCOMPARE(trimmed.first(), first);
    QCOMPARE(trimmed.last(), last);
}

void tst_NavigationHistory::cutKeepsCursorEntryAndCopyTakesAll()
{
    EditorArea area;
    EditorView *view = area.view();
    auto editor = static_cast<FakeEditor *>(open(view, "cut.nhf"));
    QVERIFY(editor);
    for (int line = 0; line < 4; ++line) {
        editor->gotoLine(line, 0, false);
        view->addCurrentPositionToNavigationHistory();
    }
    editor->gotoLine(50, 0, false);
    // The first step appends 50:0 and lands on 3:0, the second lands on 2:0, so two entries lie
    // ahead of the cursor for the cut to remove.
    view->goBackInNavigationHistory();
    view->goBackInNavigationHistory();
    QCOMPARE(view->navigationHistoryPosition(), 2);
    QCOMPARE(states(view->navigationHistory()),
             (QStringList{"0:0", "1:0", "2:0", "3:0", "50:0"}));

    EditorView copy(nullptr);
    std::unique_ptr<FakeEditor> other(newEditor());
    copy.addEditor(other.get());
    copy.setCurrentEditor(other.get());
    copy.copyNavigationHistoryFrom(view);
    QCOMPARE(copy.navigationHistoryPosition(), 2);
    QCOMPARE(states(copy.navigationHistory()), states(view->navigationHistory()));
    QCOMPARE(copy.editorHistory().size(), 1); // its own editor's entry was replaced
    QCOMPARE(copy.editorHistory().first().document.data(), editor->document());
    QVERIFY(actionEnabled(&copy, "Go Back"));
    QVERIFY(actionEnabled(&copy, "Go Forward"));
    // A null source is accepted and leaves the existing entries alone.
    copy.copyNavigationHistoryFrom(nullptr);
    QCOMPARE(copy.navigationHistory().size(), 5);

    view->cutForwardNavigationHistory();
    QCOMPARE(states(view->navigationHistory()), (QStringList{"0:0", "1:0", "2:0"}));
    QCOMPARE(view->navigationHistoryPosition(), 2);
    QCOMPARE(copy.navigationHistory().size(), 5); // a copy, not shared
}

void tst_NavigationHistory::forwardKeepsThePlaceLeft()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *a = open(view, "left-a.nhf");
    IEditor *b = open(view, "left-b.nhf");
    QVERIFY(a && b);
    view->goBackInNavigationHistory();
    QCOMPARE(view->currentEditor(), a);
    // Moves within a without recording. Going forward has to refresh a's entry with this place, or
    // the later step back would restore the old one.
    a->gotoLine(9, 4, false);
    view->goForwardInNavigationHistory();
    QCOMPARE(view->currentEditor(), b);
    QCOMPARE(states(view->navigationHistory()).first(), QString("9:4"));
    view->goBackInNavigationHistory();
    QCOMPARE(view->currentEditor(), a);
    QCOMPARE(a->currentLine(), 9);
    QCOMPARE(a->currentColumn(), 4);
}

// A document without a file can only be reached while it lives.
void tst_NavigationHistory::backToLiveDocumentWithoutFile()
{
    EditorArea area;
    EditorView *view = area.view();
    FakeEditor *untitled = newEditor();
    EditorManagerPrivate::activateEditor(view, untitled, EditorManager::NoFlags);
    QVERIFY(open(view, "after-untitled.nhf"));
    QCOMPARE(view->navigationHistory().size(), 1);
    QVERIFY(view->navigationHistory().first().fileName.isEmpty());
    view->goBackInNavigationHistory();
    QCOMPARE(view->currentEditor(), untitled);
    QCOMPARE(view->navigationHistory().size(), 2);
    QCOMPARE(view->navigationHistoryPosition(), 0);
}

void tst_NavigationHistory::recordedState_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("stored");
    // A null QByteArray means no state was given, so the editor's own 3:4 is stored. The last row
    // is empty but not null, and must be stored as it is.
    QTest::newRow("null-takes-editor-state") << QByteArray() << QByteArray("3:4");
    QTest::newRow("explicit") << QByteArray("9:9") << QByteArray("9:9");
    QTest::newRow("empty-kept") << QByteArray("") << QByteArray("");
}

void tst_NavigationHistory::recordedState()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, stored);
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editor(newEditor());
    view.addEditor(editor.get());
    view.setCurrentEditor(editor.get());
    editor->gotoLine(3, 4, false);
    view.addCurrentPositionToNavigationHistory(given);
    QCOMPARE(view.navigationHistory().size(), 1);
    QCOMPARE(view.navigationHistory().first().state.toByteArray(), stored);
}

void tst_NavigationHistory::backReopensClosedFileWithState()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *a = open(view, "back-a.nhf");
    QVERIFY(a);
    a->gotoLine(7, 3, false);
    IEditor *b = open(view, "back-b.nhf"); // leaving a records its place
    QVERIFY(b);
    QCOMPARE(fileNames(view->navigationHistory()), QStringList{"back-a.nhf"});
    QVERIFY(EditorManager::closeDocument(a->document(), false));

    // The factory's counter tells a real reopening from a switch to an editor that still exists.
    const int created = m_env.factory->createdCount;
    EditorManager::goBackInNavigationHistory();
    IEditor *reopened = EditorManager::currentEditor();
    QVERIFY(reopened);
    QCOMPARE(m_env.factory->createdCount, created + 1);
    QCOMPARE(reopened->document()->filePath().fileName(), QString("back-a.nhf"));
    QCOMPARE(view->currentEditor(), reopened);
    QCOMPARE(reopened->currentLine(), 7);
    QCOMPARE(reopened->currentColumn(), 3);
    QCOMPARE(fileNames(view->navigationHistory()), (QStringList{"back-a.nhf", "back-b.nhf"}));
    QCOMPARE(view->navigationHistoryPosition(), 0);
    QVERIFY(!view->canGoBack());
    QVERIFY(view->canGoForward());
    QVERIFY(!actionEnabled(view, "Go Back"));
    QVERIFY(actionEnabled(view, "Go Forward"));

    EditorManager::goForwardInNavigationHistory();
    QCOMPARE(EditorManager::currentEditor(), b);
    QCOMPARE(view->navigationHistoryPosition(), 1);
}

void tst_NavigationHistory::backDropsEntriesOfDeletedFiles()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *a = open(view, "gone-a.nhf");
    IEditor *b = open(view, "gone-b.nhf");
    IEditor *c = open(view, "gone-c.nhf");
    QVERIFY(a && b && c);
    // Taken while the document is open; the file is removed only after the close. Were b still
    // open, its live document could be shown without a file and the entry would not fail.
    const QString bPath = b->document()->filePath().toString();
    QVERIFY(EditorManager::closeDocuments({a->document(), b->document()}, false));
    QVERIFY(QFile::remove(bPath));

    // The list grows to a, b, c as c's place is appended. Then b cannot be opened and is dropped,
    // and the same call carries on to a, which is reopened from disk.
    view->goBackInNavigationHistory();
    QCOMPARE(EditorManager::currentDocument()->filePath().fileName(), QString("gone-a.nhf"));
    QCOMPARE(fileNames(view->navigationHistory()), (QStringList{"gone-a.nhf", "gone-c.nhf"}));
    QCOMPARE(view->navigationHistoryPosition(), 0);
}

void tst_NavigationHistory::forwardOntoFailingEntriesStopsAtLast()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *a = open(view, "fwd-a.nhf");
    IEditor *b = open(view, "fwd-b.nhf");
    IEditor *c = open(view, "fwd-c.nhf");
    QVERIFY(a && b && c);
    view->goBackInNavigationHistory();
    view->goBackInNavigationHistory();
    QCOMPARE(EditorManager::currentEditor(), a);
    QCOMPARE(view->navigationHistory().size(), 3);

    const QStringList paths{b->document()->filePath().toString(),
                            c->document()->filePath().toString()};
    QVERIFY(EditorManager::closeDocuments({b->document(), c->document()}, false));
    for (const QString &path : paths)
        QVERIFY(QFile::remove(path));
    // Both entries ahead fail and are removed in one call, leaving the cursor on a, now the only
    // entry.
    view->goForwardInNavigationHistory();
    QCOMPARE(EditorManager::currentEditor(), a);
    QCOMPARE(fileNames(view->navigationHistory()), QStringList{"fwd-a.nhf"});
    QCOMPARE(view->navigationHistoryPosition(), 0);
    QVERIFY(!view->canGoBack());
    QVERIFY(!view->canGoForward());

    view->goForwardInNavigationHistory(); // from the last entry: nothing
    QCOMPARE(view->navigationHistoryPosition(), 0);
}

void tst_NavigationHistory::closingCurrentEditorRecordsItsPlace_data()
{
    QTest::addColumn<bool>("command");
    QTest::newRow("close-command") << true;
    QTest::newRow("close-editor") << false;
}

void tst_NavigationHistory::closingCurrentEditorRecordsItsPlace()
{
    QFETCH(bool, command);
    EditorArea area;
    EditorView *view = area.view();
    QVERIFY(open(view, "close-a.nhf"));
    IEditor *b = open(view, "close-b.nhf");
    QVERIFY(b);
    b->gotoLine(9, 1, false);
    if (command)
        EditorManager::slotCloseCurrentEditorOrDocument();
    else
        EditorManager::closeEditor(b, false);
    QVERIFY(!DocumentModel::documentForFilePath(m_env.dir.filePath("close-b.nhf")));
    const QList<EditLocation> history = view->navigationHistory();
    // Only a lower limit is checked, as the test cares about the two ends: a's place first, and
    // b's last position at the end.
    QVERIFY(history.size() >= 2);
    QCOMPARE(fileNames(history).first(), QString("close-a.nhf"));
    QCOMPARE(fileNames(history).last(), QString("close-b.nhf"));
    QCOMPARE(states(history).last(), QString("9:1"));
}

void tst_NavigationHistory::editorHistoryKeepsOneEntryPerDocument()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> a(newEditor()), c(newEditor());
    auto b = newEditor();
    // Visiting a, b, a must give two entries with a in front: a repeat visit moves the document's
    // entry up and adds none.
    for (FakeEditor *editor : {a.get(), b, a.get()}) {
        view.addEditor(editor);
        view.setCurrentEditor(editor);
    }
    QList<EditLocation> history = view.editorHistory();
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).document.data(), a->document());
    QCOMPARE(history.at(1).document.data(), b->document());

    view.removeEditor(b);
    delete b; // the last editor takes its document along
    view.addEditor(c.get());
    view.setCurrentEditor(c.get());
    // The entry of the deleted document is gone as well, so c and a remain, newest first.
    history = view.editorHistory();
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).document.data(), c->document());
    QCOMPARE(history.at(1).document.data(), a->document());
}

// Supplies main() and the application object. The moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_NavigationHistory)

#include "tst_navigationhistory.moc"
