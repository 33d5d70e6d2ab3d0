/*
 * Exercises closing editors through the editor manager against a real document model, with fake
 * editors standing in for real ones and files kept in a temporary directory. The fixture builds
 * the plugin, document and editor managers once, and the tests share them, so state left by one
 * test reaches the next unless cleanup() removes it. A typical test opens files through open(),
 * may split the main area, triggers a close, and then compares the model, the views, the emitted
 * signals or the file on disk. Questions to the user are answered by DialogAnswerer or, in one
 * test, by a timer that runs inside the dialog's event loop.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorkit.h>

#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editortoolbar.h>
#include <core/icorelistener.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::DialogAnswerer;
using TestLib::FakeEditor;

// Refuses to close the editors of one file.
class VetoListener : public ICoreListener
{
public:
    // The comparison uses the full path, so refusedFile must hold what writeFile() returns and not
    // a bare file name. Returning false vetoes the close.
    bool editorAboutToClose(IEditor *editor) override
    {
        return editor->document()->filePath().toString() != refusedFile;
    }
    QString refusedFile;
};

// Gives null when the node is not split, when the index is out of range or when the widget has
// another type. Callers use the result unchecked, so they must split the area first.
static SplitterOrView *child(SplitterOrView *node, int index)
{
    return node->splitter() ? qobject_cast<SplitterOrView *>(node->splitter()->widget(index))
                            : nullptr;
}

// Sorted, so that expectations don't depend on the order of opening. Suspended entries are not
// listed here, which is why some tests compare entryCount() as well.
static QStringList openFileNames()
{
    QStringList names;
    for (IDocument *document : DocumentModel::openedDocuments())
        names << document->filePath().fileName();
    names.sort();
    return names;
}

class tst_EditorClosing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the tests, cleanupTestCase() once after them, and
    // cleanup() after each test function and each data row.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void nothingModifiedClosesWithoutQuestion();
    void closingKeepsEditorStateForReopening();
    void documentShownInOtherSplitStaysOpen();
    void emptiedViewShowsUnusedEditor();
    void vetoKeepsOneEditorAndClosesOthers();
    void closeAllAsksOnce_data();
    void closeAllAsksOnce();
    void editorClosedDuringSaveQuestion();
    void closeAllExceptVisibleKeepsShownDocuments();
    void closingSuspendedEntryRemovesIt();
    void quitClosesWithoutSecondQuestion();
    void toolBarCloseButtonClosesDocument();

private:
    QString writeFile(const QString &name);
    IEditor *open(const QString &name, EditorView *view = nullptr);
    EditorArea *mainArea() const;

    // Members are destroyed in reverse order, so the directory outlives the managers that use
    // files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

QString tst_EditorClosing::writeFile(const QString &name)
{
    return TestLib::writeEditorFile(QDir(m_dir.path()), name);
}

// A file that already exists is opened as it is, not written again. A test can therefore reopen a
// file, or prepare it with writeFile() first. Without a view the current one is used.
IEditor *tst_EditorClosing::open(const QString &name, EditorView *view)
{
    const QString path = QFile::exists(m_dir.filePath(name)) ? m_dir.filePath(name)
                                                             : writeFile(name);
    return EditorManagerPrivate::openEditor(view ? view : EditorManagerPrivate::currentEditorView(),
                                            path, Id(), EditorManager::NoFlags, nullptr);
}

// Null when there is no editor area, because value() falls back to a default for a missing index.
EditorArea *tst_EditorClosing::mainArea() const
{
    return EditorManagerPrivate::editorAreas().value(0);
}

void tst_EditorClosing::initTestCase()
{
    // Redirects the standard paths to test locations, which keeps the user's own configuration out
    // of the run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // QSignalSpy can only record signal arguments whose types are known to the meta-type system.
    qRegisterMetaType<IEditor *>();
    qRegisterMetaType<QList<IEditor *>>();
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    EditorManagerPrivate::extensionsInitialized();
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());
}

void tst_EditorClosing::cleanupTestCase()
{
    // The pool holds a plain pointer to the factory, so it is taken out while the factory still
    // exists. The editor manager then goes before the document manager, the reverse of their
    // creation.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    m_documentManager.reset();
}

void tst_EditorClosing::cleanup()
{
    // Passing false closes without asking about modified documents, so no dialog can block between
    // tests.
    EditorManager::closeAllEditors(false);
    if (mainArea()->isSplitter())
        mainArea()->unsplitAll();
    // Puts the switches back to their defaults, otherwise duplicateSupported would stay on for
    // later tests.
    m_factory->switches = {};
}

void tst_EditorClosing::nothingModifiedClosesWithoutQuestion()
{
    QVERIFY(open("plain-a.txt"));
    QVERIFY(open("plain-b.txt"));
    DialogAnswerer answerer;
    // Created after both files are open, so it records only the changes caused by closing.
    QSignalSpy current(EditorManager::instance(), &EditorManager::currentEditorChanged);

    QVERIFY(EditorManager::closeAllEditors(true));
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(DocumentModel::entryCount(), 0);
    QVERIFY(!EditorManager::currentEditor());
    QVERIFY(!current.isEmpty());
    // Other changes may be announced on the way, but the last one has to report that no editor is
    // current.
    QCOMPARE(current.last().first().value<IEditor *>(), nullptr);
    // Closing an empty list counts as success.
    QVERIFY(EditorManager::closeEditors({}));
}

void tst_EditorClosing::closingKeepsEditorStateForReopening()
{
    IEditor *editor = open("state.txt");
    QVERIFY(editor);
    editor->gotoLine(7, 3, false);
    EditorManager::closeEditor(editor);
    QVERIFY(DocumentModel::openedDocuments().isEmpty());

    editor = open("state.txt");
    QVERIFY(editor);
    QCOMPARE(editor->saveState(), QByteArray("7:3"));
}

void tst_EditorClosing::documentShownInOtherSplitStaysOpen()
{
    // Must be set before the split, which then creates a second editor for the same document. The
    // duplicate lands in child 0 and the original in child 1.
    m_factory->switches.duplicateSupported = true;
    IEditor *original = open("twice.txt");
    QVERIFY(original);
    mainArea()->split(Qt::Horizontal);
    EditorView *duplicateView = child(mainArea(), 0)->view();
    EditorView *originalView = child(mainArea(), 1)->view();
    IEditor *duplicate = duplicateView->currentEditor();
    QVERIFY(duplicate && duplicate != original);
    QCOMPARE(originalView->currentEditor(), original);
    QSignalSpy closed(EditorManager::instance(), &EditorManager::editorsClosed);

    EditorManagerPrivate::closeEditorOrDocument(duplicate);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.first().first().value<QList<IEditor *>>(), QList<IEditor *>{duplicate});
    QCOMPARE(DocumentModel::editorsForDocument(original->document()),
             QList<IEditor *>{original});
    QCOMPARE(originalView->currentEditor(), original);
    // The view stays empty: the only editor left is already shown in the other split.
    QVERIFY(!duplicateView->currentEditor());

    // The last one shown closes the document.
    EditorManagerPrivate::closeEditorOrDocument(original);
    QVERIFY(DocumentModel::openedDocuments().isEmpty());
}

void tst_EditorClosing::emptiedViewShowsUnusedEditor()
{
    // The right view is removed; its editor stays open, shown nowhere.
    mainArea()->split(Qt::Horizontal);
    EditorView *left = child(mainArea(), 0)->view();
    IEditor *shown = open("shown.txt", left);
    IEditor *hidden = open("hidden.txt", child(mainArea(), 1)->view());
    QVERIFY(shown && hidden);
    EditorManagerPrivate::closeView(child(mainArea(), 1)->view());
    // No view shows the editor now, yet its document is still open, which makes it the candidate
    // for filling an emptied view.
    QVERIFY(!EditorManagerPrivate::viewForEditor(hidden));
    QCOMPARE(openFileNames(), QStringList({"hidden.txt", "shown.txt"}));

    EditorManager::activateEditor(shown);
    EditorManager::closeEditor(shown);
    QCOMPARE(left->currentEditor(), hidden);
    QCOMPARE(EditorManager::currentEditor(), hidden);
    QCOMPARE(openFileNames(), QStringList{"hidden.txt"});
}

void tst_EditorClosing::vetoKeepsOneEditorAndClosesOthers()
{
    VetoListener listener;
    listener.refusedFile = writeFile("refused.txt");
    PluginManager::addObject(&listener);
    // A failing QVERIFY returns at once. The guard still removes the listener from the pool before
    // the stack object dies.
    auto unpool = qScopeGuard([&listener] { PluginManager::removeObject(&listener); });
    QVERIFY(open("refused.txt"));
    QVERIFY(open("other-1.txt"));
    QVERIFY(open("other-2.txt"));

    // The result is false as soon as one editor is refused, even though the other two do get
    // closed.
    QVERIFY(!EditorManager::closeAllEditors(false));
    QCOMPARE(openFileNames(), QStringList{"refused.txt"});

    listener.refusedFile.clear();
}

void tst_EditorClosing::closeAllAsksOnce_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("remaining");
    // Cancelling keeps the unmodified file open too: nothing closes until the question is
    // answered.
    QTest::newRow("cancel") << "Cancel" << false
                            << QStringList({"changed.txt", "unchanged.txt"});
    QTest::newRow("do-not-save") << "Do not Save" << true << QStringList();
}

void tst_EditorClosing::closeAllAsksOnce()
{
    QFETCH(QString, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, remaining);
    auto changed = static_cast<FakeEditor *>(open("changed.txt"));
    QVERIFY(changed);
    QVERIFY(open("unchanged.txt"));
    // The edit exists only in memory. The file must still read "contents\n" afterwards, in both
    // rows.
    changed->fakeDocument()->contents = "edited\n";
    changed->fakeDocument()->setModified(true);

    DialogAnswerer answerer({answer});
    QCOMPARE(EditorManager::closeAllEditors(true), result);
    QCOMPARE(answerer.titles.size(), 1);
    QCOMPARE(openFileNames(), remaining);
    QFile file(m_dir.filePath("changed.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("contents\n"));
    // In the "do-not-save" row the document is closed, so the pointer may be used only when files
    // remain.
    if (!remaining.isEmpty())
        changed->fakeDocument()->setModified(false);
}

void tst_EditorClosing::editorClosedDuringSaveQuestion()
{
    auto changed = static_cast<FakeEditor *>(open("asked.txt"));
    QVERIFY(changed);
    // QPointer turns null when the editor is deleted, so the later check can't touch freed memory.
    QPointer<IEditor> other = open("closed-meanwhile.txt");
    QVERIFY(other);
    changed->fakeDocument()->setModified(true);

    // Other code may close an editor while the question's event loop runs.
    QStringList titles;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The timer keeps firing every 5 ms. Ticks before the dialog appears do nothing, and a
        // filled titles list stops a second run.
        if (!dialog || !titles.isEmpty())
            return;
        titles << dialog->windowTitle();
        EditorManager::closeEditor(other, false);
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            // Button texts may contain a '&' that marks the shortcut key, so it is stripped before
            // comparing.
            if (button->text().remove('&') == "Do not Save")
                return button->click();
        }
        // Without a matching button the dialog is rejected, so the test fails instead of hanging.
        dialog->reject();
    });
    // Has to start before closeAllEditors(), which doesn't return while its question is open.
    closer.start(5);

    QSignalSpy closed(EditorManager::instance(), &EditorManager::editorsClosed);
    QVERIFY(EditorManager::closeAllEditors(true));
    QCOMPARE(titles.size(), 1);
    QVERIFY(!other);
    QCOMPARE(openFileNames(), QStringList());
    // The editor closed meanwhile is announced once, by its own closing.
    QCOMPARE(closed.count(), 2);
    // The first signal came from the timer's closeEditor(). The second must list only the editor
    // of asked.txt; a size of 2 would mean the closed editor was announced again.
    QCOMPARE(closed.at(1).first().value<QList<IEditor *>>().size(), 1);
}

void tst_EditorClosing::closeAllExceptVisibleKeepsShownDocuments()
{
    mainArea()->split(Qt::Horizontal);
    EditorView *left = child(mainArea(), 0)->view();
    EditorView *right = child(mainArea(), 1)->view();
    QVERIFY(open("behind-left.txt", left));
    QVERIFY(open("left.txt", left));
    QVERIFY(open("behind-right.txt", right));
    QVERIFY(open("right.txt", right));
    DocumentModel::addRestoredDocument(m_dir.filePath("suspended.txt"), "suspended.txt",
                                       "Fake.Editor");

    // The slot is looked up by name at run time. Renaming it still compiles, but invokeMethod()
    // then returns false and the test fails.
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(),
                                      "closeAllEditorsExceptVisible"));
    QCOMPARE(openFileNames(), QStringList({"left.txt", "right.txt"}));
    // Five entries existed: two shown, two hidden behind them and one suspended. The count proves
    // that the suspended one went too, which the file names can't show.
    QCOMPARE(DocumentModel::entryCount(), 2);
}

void tst_EditorClosing::closingSuspendedEntryRemovesIt()
{
    QVERIFY(open("loaded.txt"));
    DocumentModel::addRestoredDocument(m_dir.filePath("asleep.txt"), "asleep.txt", "Fake.Editor");
    DocumentModel::Entry *entry = DocumentModel::firstRestoredEntry();
    QVERIFY(entry);
    QCOMPARE(DocumentModel::entryCount(), 2);

    EditorManager::closeDocument(entry);
    QCOMPARE(DocumentModel::entryCount(), 1);
    QVERIFY(!DocumentModel::firstRestoredEntry());
    QCOMPARE(openFileNames(), QStringList{"loaded.txt"});
    // The cast gives the null pointer the entry type. Closing a null entry must leave the model
    // unchanged.
    EditorManager::closeDocument(static_cast<DocumentModel::Entry *>(nullptr));
    QCOMPARE(DocumentModel::entryCount(), 1);
}

void tst_EditorClosing::quitClosesWithoutSecondQuestion()
{
    auto changed = static_cast<FakeEditor *>(open("quit.txt"));
    QVERIFY(changed);
    changed->fakeDocument()->contents = "edited\n";
    changed->fakeDocument()->setModified(true);
    const QList<ICoreListener *> listeners = PluginManager::objectsOfType<ICoreListener>();
    // Makes sure that first() below is unambiguous; a listener left in the pool by another test
    // would fail here.
    QCOMPARE(listeners.size(), 1);

    DialogAnswerer answerer;
    QVERIFY(listeners.first()->coreAboutToClose());
    QCOMPARE(answerer.titles, QStringList());
    QCOMPARE(DocumentModel::entryCount(), 0);
    QFile file(m_dir.filePath("quit.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The unsaved edit is dropped at this point, neither asked about nor written to disk.
    QCOMPARE(file.readAll(), QByteArray("contents\n"));
}

void tst_EditorClosing::toolBarCloseButtonClosesDocument()
{
    QVERIFY(open("button.txt"));
    EditorView *view = mainArea()->view();
    QToolButton *close = nullptr;
    for (QToolButton *button : view->toolBar()->findChildren<QToolButton *>()) {
        // Only the start is compared, so the tooltip may continue after these words.
        if (button->toolTip().startsWith("Close Document"))
            close = button;
    }
    QVERIFY(close);
    QVERIFY(close->isEnabled());

    close->click();
    // Keeps processing events until the count is 0 or a timeout expires, so the close need not
    // finish within click().
    QTRY_COMPARE(DocumentModel::entryCount(), 0);
    QVERIFY(!view->currentEditor());
}

// Creates the application object that the dialogs and tool bars need. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_EditorClosing)

#include "tst_editorclosing.moc"
