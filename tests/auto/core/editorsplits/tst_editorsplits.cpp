/*
 * Drives the editor manager's split views, extra editor windows and Escape handling through a real
 * main window, then checks which view, editor and focus widget end up current. The managers, the
 * main window, the edit mode and the fake editor factory are built once and shared by the tests.
 * Around each test, init opens a.txt and cleanup goes back to a single unsplit area without
 * editors, so a test starts from one view with one editor. Tests act through public EditorManager
 * calls, through EditorManagerPrivate or through registered actions, and read the result back by
 * walking the area's views.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editmode.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editortoolbar.h>
#include <core/idocument.h>
#include <core/ioutputpane.h>
#include <core/mainwindow.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <core/outputpane.h>
#include <core/outputpanemanager.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorkit.h>
#include <utils/dropsupport.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// The list is read afresh on every call, and its first area is taken as the main window's. With an
// empty list, value(0) gives a null pointer, where at(0) would assert.
static EditorArea *mainArea()
{
    return EditorManagerPrivate::editorAreas().value(0);
}

// Qt Test runs the private slots in the order of their declaration, with init and cleanup around
// each function and around each data row. A slot ending in _data supplies the rows for the
// function it is named after.
class tst_EditorSplits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void gotoOtherSplitSplitsLoneArea();
    void nextSplitKeepsLoneView();
    void nextSplitWrapsFromWindowToMainArea();
    void closingWindowMakesMainViewCurrent();
    void removeCurrentSplit();
    void removeAllSplitsKeepsCurrentView();
    void visibleEditorsOfSplitArea();
    void movedDocumentClosesOnlyItsEditor_data();
    void movedDocumentClosesOnlyItsEditor();
    void escapeFromOutputPane();
    void splitOrientation_data();
    void splitOrientation();
    void newWindowShowsDuplicate();
    void nextSplitWithinArea();
    void closingWindowKeepsViewElsewhere();
    void closingWindowPrefersActiveWindow();
    void escapeRestoresMaximizedOutputPane();
    void splitCopiesHistory();
    void unsplitAllKeepsEveryDocument();
    void unsplitAllKeepsFocus();
    void closingHalfTakesOtherHalfsSplit();
    void savedLeafSkipsTemporary_data();
    void savedLeafSkipsTemporary();
    void restoredLeafTakesEditorState();
    void closedWindowKeepsOnlyEditor();
    void escapeReturnsToEditMode();

private:
    IEditor *open(const QString &name);

    // Holds the settings files as well as the documents. As the first member it is destroyed last,
    // so the folder outlives the objects declared below it.
    QTemporaryDir m_dir;
    // cleanupTestCase resets these by hand, because its order is not the reverse of the
    // declarations: the main window goes before the edit mode.
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<EditMode> m_editMode;
    // Registered with the plugin manager through its plain pointer, so it has to leave the object
    // pool before it is destroyed. It is freed with the fixture itself, after the managers.
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

// Callers get the editor as openEditor returns it and have to check the pointer themselves.
IEditor *tst_EditorSplits::open(const QString &name)
{
    return EditorManager::openEditor(TestLib::writeEditorFile(QDir(m_dir.path()), name));
}

void tst_EditorSplits::initTestCase()
{
    // Has to come before anything asks for a standard path, so that the run keeps away from the
    // user's own settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // Both settings objects are in place before the main window exists. As INI files in a fresh
    // temporary folder they carry no values from an earlier run.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new MainWindow);
    QString error;
    // On failure, init explains itself through the string, which QVERIFY2 prints.
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    // The edit mode joins the object pool between init and extensionsInitialized, so it is already
    // there when the main window finishes starting up.
    m_editMode.reset(new EditMode);
    PluginManager::addObject(m_editMode.get());
    m_mainWindow->extensionsInitialized();
    m_factory.reset(new TestLib::FakeEditorFactory);
    // Lets one document have several editors. The tests on visible editors and on the new window
    // expect a second editor for a.txt, which needs this.
    m_factory->switches.duplicateSupported = true;
    PluginManager::addObject(m_factory.get());
    ModeManager::activateMode("Edit");
    // QApplication::focusWidget reports a widget only while one of the application's windows is
    // active. The later focus checks would time out if the tests started before this window is
    // shown and active.
    QTRY_VERIFY(m_mainWindow->isVisible());
    m_mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));
}

void tst_EditorSplits::cleanupTestCase()
{
    // Editors close while their factory is still registered, and both registered objects leave the
    // pool before the plugin manager goes.
    EditorManager::closeAllEditors(false);
    PluginManager::removeObject(m_factory.get());
    PluginManager::removeObject(m_editMode.get());
    m_mainWindow.reset();
    m_editMode.reset();
    m_actionManager.reset();
    m_manager.reset();
}

// Runs before each data row too. The visibility check stops a test early if the one before it left
// a mode without editors active.
void tst_EditorSplits::init()
{
    QVERIFY(open("a.txt"));
    QVERIFY(mainArea()->isVisible());
}

void tst_EditorSplits::cleanup()
{
    // The loop runs over mid(1), a separate list, because deleting a window takes its area out of
    // the manager's list. Index 0 is the main area, which stays.
    for (EditorArea *area : EditorManagerPrivate::editorAreas().mid(1))
        delete area->window();
    // A view of the main area is made current first, so the splits collapse with the current view
    // inside the area that remains.
    EditorManagerPrivate::activateView(mainArea()->findFirstView());
    if (mainArea()->isSplitter())
        mainArea()->unsplitAll();
    EditorManager::closeAllEditors(false);
}

// On an unsplit area the call makes the split itself. The new view is placed in front of the old
// one: current is the second view after the first call, the first view after the next and the
// second again after the last, where it equals the view from before the split.
void tst_EditorSplits::gotoOtherSplitSplitsLoneArea()
{
    EditorView *before = EditorManagerPrivate::currentEditorView();
    EditorManager::gotoOtherSplit();
    QVERIFY(mainArea()->isSplitter());
    EditorView *first = mainArea()->findFirstView();
    QCOMPARE(EditorManagerPrivate::currentEditorView(), first->findNextView());
    QVERIFY(EditorManagerPrivate::currentEditorView() != first);

    // Split already: the other side, and back.
    EditorManager::gotoOtherSplit();
    QCOMPARE(EditorManagerPrivate::currentEditorView(), first);
    EditorManager::gotoOtherSplit();
    QCOMPARE(EditorManagerPrivate::currentEditorView(), before);
}

void tst_EditorSplits::nextSplitKeepsLoneView()
{
    EditorView *view = EditorManagerPrivate::currentEditorView();
    // Called by name through the meta-object system. invokeMethod returns false if no such slot
    // exists, so renaming the slot fails here and not unnoticed.
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "gotoNextSplit"));
    // With one view in one area the next split is that view again. Unlike gotoOtherSplit, this
    // step does not create a split.
    QCOMPARE(EditorManagerPrivate::currentEditorView(), view);
    QVERIFY(!mainArea()->isSplitter());
}

void tst_EditorSplits::nextSplitWrapsFromWindowToMainArea()
{
    // The new window brings an area of its own, appended at index 1, and its view becomes current.
    EditorManagerPrivate::splitNewWindow(EditorManagerPrivate::currentEditorView());
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 2);
    EditorArea *windowArea = EditorManagerPrivate::editorAreas().at(1);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), windowArea->findFirstView());

    // The window holds the last view of the last area, so the first step wraps round to the main
    // area. That has only one view, so the second step leads into the window again.
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "gotoNextSplit"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), mainArea()->findFirstView());
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "gotoNextSplit"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), windowArea->findFirstView());
}

void tst_EditorSplits::closingWindowMakesMainViewCurrent()
{
    // Nothing open: the window's empty view becomes current.
    EditorManager::closeAllEditors(false);
    // A null view means there is nothing to duplicate, so the window starts with an empty view.
    EditorManagerPrivate::splitNewWindow(nullptr);
    EditorArea *windowArea = EditorManagerPrivate::editorAreas().at(1);
    EditorManagerPrivate::activateView(windowArea->findFirstView());
    QVERIFY(!EditorManager::currentEditor());

    // Deleting the window destroys its area as well, and with it the current view. The manager has
    // to choose another before anything uses the old pointer.
    delete windowArea->window();
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 1);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), mainArea()->findFirstView());
    // Without an editor the view itself takes the focus. The comparison is retried because focus
    // changes may need the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), mainArea()->findFirstView());
}

void tst_EditorSplits::removeCurrentSplit()
{
    QAction *remove = ActionManager::command("Vortane.RemoveCurrentSplit")->action();
    // The context is set by hand before the action's enabled state is read. With a lone view there
    // is nothing to remove, so the action is disabled.
    ActionManager::setContext(Context("Core.EditorManager"));
    QVERIFY(!remove->isEnabled());
    // The slot is invoked directly, past the disabled action, and refuses with this soft assert,
    // since the lone view's parent is the area itself. ignoreMessage keeps the message out of the
    // log and also fails the test if it does not appear.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^SOFT ASSERT: \"!qobject_cast<EditorArea \\*>"
                                            "\\(viewToClose->parentSplitterOrView\\(\\)\\)\""));
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "removeCurrentSplit"));
    QVERIFY(mainArea()->findFirstView());
    QVERIFY(EditorManager::currentEditor());

    EditorManager::splitSideBySide();
    QVERIFY(mainArea()->isSplitter());
    // The enabled state is checked without retrying, so it has to follow the split within the same
    // call.
    QVERIFY(remove->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "removeCurrentSplit"));
    QVERIFY(!mainArea()->isSplitter());
    QVERIFY(!remove->isEnabled());
    // Whichever half remains must still show an editor, not an empty view.
    QVERIFY(mainArea()->findFirstView()->currentEditor());
}

void tst_EditorSplits::removeAllSplitsKeepsCurrentView()
{
    EditorManager::splitSideBySide();
    // Splits the current half once more, which leaves three views in two nested splitters.
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "split"));
    EditorView *current = EditorManagerPrivate::currentEditorView();
    QAction *removeAll = ActionManager::command("Vortane.RemoveAllSplits")->action();
    ActionManager::setContext(Context("Core.EditorManager"));
    QVERIFY(removeAll->isEnabled());

    EditorManagerPrivate::instance()->removeAllSplits();
    QVERIFY(!mainArea()->isSplitter());
    // Compares pointers: the current view object itself has to survive and become the area's only
    // view. A new view with the same editor would not do.
    QCOMPARE(mainArea()->view(), current);
    QVERIFY(!removeAll->isEnabled());
}

void tst_EditorSplits::visibleEditorsOfSplitArea()
{
    IEditor *editor = EditorManager::currentEditor();
    QCOMPARE(EditorManager::visibleEditors(), QList<IEditor *>{editor});
    EditorManager::splitSideBySide();
    const QList<IEditor *> visible = EditorManager::visibleEditors();
    QCOMPARE(visible.size(), 2);
    // Two editors are visible but they share one document, so the document count below is 1 and
    // not 2.
    QCOMPARE(visible.at(0)->document(), visible.at(1)->document());
    QCOMPARE(EditorManagerPrivate::visibleDocumentsCount(), 1);
}

void tst_EditorSplits::movedDocumentClosesOnlyItsEditor_data()
{
    // The flag decides whether the dragged document may have a second editor. Both rows expect the
    // same end: one editor for it, in the target view.
    QTest::addColumn<bool>("duplicates");
    QTest::newRow("duplicated") << true;
    QTest::newRow("moved") << false;
}

// A document dragged from one view's tool bar onto the other view. QDrag::exec
// does not run on the offscreen platform: the drop goes to the target view and
// the source bar's signal is sent by hand.
void tst_EditorSplits::movedDocumentClosesOnlyItsEditor()
{
    QFETCH(bool, duplicates);
    IEditor *other = EditorManager::currentEditor();
    EditorManager::splitSideBySide();
    // The split leaves the old view current as the second one, still with its own editor. The
    // first view is the new one and serves as the target.
    EditorView *source = EditorManagerPrivate::currentEditorView();
    EditorView *target = mainArea()->findFirstView();
    QVERIFY(source != target);
    QCOMPARE(source->currentEditor(), other);
    const QString file = TestLib::writeEditorFile(QDir(m_dir.path()), "moved.txt");
    // Opens straight into the source view, which now has the moved document on top and a.txt
    // behind it.
    IEditor *moved = EditorManagerPrivate::openEditor(source, file, Id(),
                                                      EditorManager::NoFlags, nullptr);
    QVERIFY(moved);
    // Set on this one editor, in place of the factory's switch, so that both rows share the rest
    // of the test.
    moved->setDuplicateSupported(duplicates);
    // Kept apart from the editor, because the move may close that editor while the document lives
    // on.
    IDocument *movedDocument = moved->document();

    Utils::DropMimeData data;
    data.addFile(file);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    // A drag enters a widget before it drops there, so the two events are sent in that order.
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // As a real drag ends: the source hears of it before the drop is delivered.
    emit source->toolBar()->currentDocumentMoved(movedDocument, true);
    QTRY_VERIFY(target->currentEditor() && target->currentEditor()->document() == movedDocument);

    // The source falls back to the editor it showed before. That editor has to be untouched, even
    // though a.txt also has an editor in the target view.
    QCOMPARE(source->currentEditor(), other);
    QVERIFY(!source->editorForDocument(movedDocument));
    QCOMPARE(target->currentEditor()->document(), movedDocument);
    QCOMPARE(DocumentModel::editorsForDocument(movedDocument).size(), 1);
    QVERIFY(DocumentModel::editorsForDocument(other->document()).contains(other));
}

// Three Escapes undo one step each: the first closes the find tool bar, the second moves the focus
// to the editor while the pane stays open, and the third hides the pane.
void tst_EditorSplits::escapeFromOutputPane()
{
    // The predicate accepts everything, so this is simply the first pane registered.
    auto pane = PluginManager::firstObjectOfType<IOutputPane>([](IOutputPane *) { return true; });
    QVERIFY(pane);
    pane->popup(IOutputPane::WithFocus);
    OutputPanePlaceHolder *placeHolder = OutputPanePlaceHolder::getCurrent();
    QVERIFY(placeHolder);
    QTRY_VERIFY(placeHolder->isVisible());
    QWidget *editorWidget = EditorManager::currentEditor()->widget();
    QWidget *paneWidget = placeHolder->findChild<QWidget *>();
    QVERIFY(paneWidget);
    paneWidget->setFocusPolicy(Qt::StrongFocus);
    paneWidget->setFocus();
    // Asks for any descendant of the place holder, so the check also holds if the focus lands on a
    // different child.
    QTRY_VERIFY(placeHolder->isAncestorOf(QApplication::focusWidget()));

    // The find tool bar of the focused pane goes first, the focus stays.
    auto find = std::make_unique<FindToolBarPlaceHolder>(paneWidget, paneWidget);
    find->show();
    // Makes this bar the current one, which is how the Escape handling gets to it.
    FindToolBarPlaceHolder::setCurrent(find.get());
    EditorManagerPrivate::handleEscapeKey();
    QVERIFY(!find->isVisible());
    QVERIFY(placeHolder->isAncestorOf(QApplication::focusWidget()));
    // The bar has a parent as well as this owner. Deleting a child removes it from its parent, so
    // it is not freed twice.
    find.reset();

    EditorManagerPrivate::handleEscapeKey();
    QTRY_COMPARE(QApplication::focusWidget(), editorWidget);
    QVERIFY(placeHolder->isVisible());

    EditorManagerPrivate::handleEscapeKey();
    QVERIFY(!placeHolder->isVisible());
    QCOMPARE(QApplication::focusWidget(), editorWidget);
}

void tst_EditorSplits::splitOrientation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withEditor");
    QTest::addColumn<int>("orientation");
    // QSplitter names the direction in which its widgets are laid out: Qt::Vertical puts the views
    // above each other, Qt::Horizontal side by side. The value is held as an int to fit a plain
    // test column.
    QTest::newRow("split") << "Vortane.Split" << true << int(Qt::Vertical);
    QTest::newRow("side by side") << "Vortane.SplitSideBySide" << true << int(Qt::Horizontal);
    QTest::newRow("split, nothing open") << "Vortane.Split" << false << int(Qt::Vertical);
}

void tst_EditorSplits::splitOrientation()
{
    QFETCH(QString, command);
    QFETCH(bool, withEditor);
    QFETCH(int, orientation);
    // Splitting has to work on an empty view too, so this row drops the editor that init opened.
    if (!withEditor)
        EditorManager::closeAllEditors(false);
    ActionManager::setContext(Context("Core.EditorManager"));
    QAction *remove = ActionManager::command("Vortane.RemoveCurrentSplit")->action();
    QVERIFY(!remove->isEnabled());
    ActionManager::command(Id::fromString(command))->action()->trigger();
    QVERIFY(mainArea()->isSplitter());
    QCOMPARE(int(mainArea()->splitter()->orientation()), orientation);
    QVERIFY(remove->isEnabled());
}

void tst_EditorSplits::newWindowShowsDuplicate()
{
    IEditor *editor = EditorManager::currentEditor();
    // An editor's widget can sit in one place only, so the window needs a second editor for a.txt.
    // The main area keeps the original, and the duplicate becomes current.
    EditorManagerPrivate::splitNewWindow(EditorManagerPrivate::currentEditorView());
    EditorArea *windowArea = EditorManagerPrivate::editorAreas().at(1);
    IEditor *shown = windowArea->view()->currentEditor();
    QVERIFY(shown);
    QVERIFY(shown != editor);
    QCOMPARE(shown->document(), editor->document());
    QCOMPARE(mainArea()->view()->currentEditor(), editor);
    QCOMPARE(EditorManager::currentEditor(), shown);
}

void tst_EditorSplits::nextSplitWithinArea()
{
    EditorManager::splitSideBySide();
    EditorView *first = mainArea()->findFirstView();
    EditorView *second = first->findNextView();
    QVERIFY(second);
    // The split leaves the second view current, so the walk is started from the first on purpose:
    // first, second, then round to the first again.
    EditorManagerPrivate::activateView(first);
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "gotoNextSplit"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), second);
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "gotoNextSplit"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), first);
}

// Closing a window whose views are not current leaves the current view alone.
void tst_EditorSplits::closingWindowKeepsViewElsewhere()
{
    EditorManager::closeAllEditors(false);
    EditorManager::splitSideBySide();
    EditorView *first = mainArea()->findFirstView();
    EditorView *second = first->findNextView();
    EditorManagerPrivate::splitNewWindow(nullptr);
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 2);
    EditorManagerPrivate::activateView(first);
    // Makes the second view current without activating it. Falling back to the area's first view,
    // or to the one activated last, would give the other view and fail the comparison at the end.
    EditorManagerPrivate::setCurrentView(second);
    QVERIFY(!EditorManager::currentEditor());

    delete EditorManagerPrivate::editorAreas().at(1)->window();
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 1);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), second);
}

void tst_EditorSplits::closingWindowPrefersActiveWindow()
{
    EditorManager::closeAllEditors(false);
    EditorManagerPrivate::splitNewWindow(nullptr);
    EditorManagerPrivate::splitNewWindow(nullptr);
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 3);
    EditorArea *active = EditorManagerPrivate::editorAreas().at(1);
    EditorArea *closing = EditorManagerPrivate::editorAreas().at(2);
    // The active window and the current view are set apart: window 1 is active while the current
    // view lies in window 2. Once window 2 goes, the choice has to fall on window 1 and not on the
    // main area.
    active->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active->window()));
    EditorManagerPrivate::setCurrentView(closing->view());

    delete closing->window();
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), 2);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), active->view());
    // Later tests check the focus in the main window, so it has to be active again.
    m_mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));
}

void tst_EditorSplits::escapeRestoresMaximizedOutputPane()
{
    auto pane = PluginManager::firstObjectOfType<IOutputPane>([](IOutputPane *) { return true; });
    QVERIFY(pane);
    pane->popup(IOutputPane::WithFocus);
    OutputPanePlaceHolder *placeHolder = OutputPanePlaceHolder::getCurrent();
    QVERIFY(placeHolder);
    QTRY_VERIFY(placeHolder->isVisible());
    // Toggles the size, so the pane is maximized from here on.
    OutputPaneManager::instance()->slotMinMax();
    QVERIFY(placeHolder->isMaximized());
    QWidget *paneWidget = placeHolder->findChild<QWidget *>();
    paneWidget->setFocusPolicy(Qt::StrongFocus);
    paneWidget->setFocus();
    QTRY_VERIFY(placeHolder->isAncestorOf(QApplication::focusWidget()));

    // With a maximized pane, the first Escape gives the focus to the editor and also restores the
    // pane's size, as the editor would otherwise stay covered. The second one hides the pane.
    EditorManagerPrivate::handleEscapeKey();
    QTRY_COMPARE(QApplication::focusWidget(), EditorManager::currentEditor()->widget());
    QVERIFY(placeHolder->isVisible());
    QVERIFY(!placeHolder->isMaximized());
    EditorManagerPrivate::handleEscapeKey();
    QVERIFY(!placeHolder->isVisible());
}

void tst_EditorSplits::splitCopiesHistory()
{
    // With a.txt from init, opening b.txt leaves one step to go back in this view.
    QVERIFY(open("b.txt"));
    EditorView *view = EditorManagerPrivate::currentEditorView();
    QVERIFY(view->canGoBack());
    EditorManager::splitSideBySide();
    EditorView *first = mainArea()->findFirstView();
    QVERIFY(first != view);
    // This view was just created and has opened nothing itself, so a step back can only come from
    // the history copied in the split.
    QVERIFY(first->canGoBack());
    // A split area passes on its splitter's minimum size; a lone view asks for 64 by 64.
    QCOMPARE(mainArea()->minimumSizeHint(), mainArea()->splitter()->minimumSizeHint());
    EditorManagerPrivate::instance()->removeAllSplits();
    QCOMPARE(mainArea()->minimumSizeHint(), QSize(64, 64));
}

// The views that go give their editors back; no document is lost.
void tst_EditorSplits::unsplitAllKeepsEveryDocument()
{
    EditorManager::splitSideBySide();
    EditorView *first = mainArea()->findFirstView();
    // The second half is activated so that the next split happens there. The views then follow
    // each other as first, kept and nested.
    EditorManagerPrivate::activateView(first->findNextView());
    EditorManager::splitSideBySide();  // the second half splits again
    EditorView *nested = first->findNextView()->findNextView();
    QVERIFY(nested);
    const QString top = TestLib::writeEditorFile(QDir(m_dir.path()), "top.txt");
    const QString deep = TestLib::writeEditorFile(QDir(m_dir.path()), "deep.txt");
    // Each file is opened in just one of the two views about to go, so its only editor is in
    // danger when that view is removed.
    QVERIFY(EditorManagerPrivate::openEditor(first, top, Id(), EditorManager::NoFlags, nullptr));
    QVERIFY(EditorManagerPrivate::openEditor(nested, deep, Id(), EditorManager::NoFlags, nullptr));
    EditorView *kept = first->findNextView();
    EditorManagerPrivate::activateView(kept);
    // Counts a.txt, top.txt and deep.txt. The number must not change when the views go.
    const int entries = DocumentModel::entryCount();

    EditorManagerPrivate::instance()->removeAllSplits();
    QCOMPARE(mainArea()->view(), kept);
    QCOMPARE(DocumentModel::entryCount(), entries);
    for (const QString &file : {top, deep}) {
        // One editor is left for the file although no view shows it. Opening the file again brings
        // it up in the remaining view.
        QCOMPARE(DocumentModel::editorsForFilePath(file).size(), 1);
        QVERIFY(EditorManager::openEditor(file));
        QCOMPARE(kept->currentEditor()->document()->filePath().toString(), file);
    }
}

void tst_EditorSplits::unsplitAllKeepsFocus()
{
    EditorManager::splitSideBySide();
    IEditor *current = EditorManager::currentEditor();
    // Changing a widget's parent hides it, and a hidden widget loses the focus. Collapsing the
    // splits therefore has to give the focus back, which the retried comparison waits for.
    current->widget()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), current->widget());
    EditorManagerPrivate::instance()->removeAllSplits();
    QTRY_COMPARE(QApplication::focusWidget(), current->widget());
}

// The left half goes; the right half, split itself, becomes the area's split.
void tst_EditorSplits::closingHalfTakesOtherHalfsSplit()
{
    EditorManager::splitSideBySide();
    EditorView *left = mainArea()->findFirstView();
    // The second half is current after the first split, so this one lands inside it: left, then a
    // pair on the right.
    EditorManager::splitSideBySide();
    // Starts as the outer splitter and is then replaced by the splitter inside its second child.
    QSplitter *inner = mainArea()->splitter();
    inner = qobject_cast<SplitterOrView *>(inner->widget(1))->splitter();
    QVERIFY(inner);
    EditorManagerPrivate::activateView(left);
    QVERIFY(QMetaObject::invokeMethod(EditorManagerPrivate::instance(), "removeCurrentSplit"));
    // The inner QSplitter object is taken over and not rebuilt. Qt hides a widget that gets a new
    // parent, so the visibility check fails if it is not shown again.
    QCOMPARE(mainArea()->splitter(), inner);
    QVERIFY(inner->isVisible());
    EditorView *first = mainArea()->findFirstView();
    QCOMPARE(EditorManagerPrivate::currentEditorView(), first);
}

void tst_EditorSplits::savedLeafSkipsTemporary_data()
{
    QTest::addColumn<QString>("shown");  // "contents", "temporary"
    QTest::addColumn<bool>("fileBehind");
    QTest::addColumn<QByteArray>("mode");

    // In a saved leaf, "editor" comes with a file name and "empty" without one. When the shown
    // editor cannot be saved, the file behind it in the same view takes its place.
    QTest::newRow("contents shown, file behind") << "contents" << true << QByteArray("editor");
    QTest::newRow("temporary shown, file behind") << "temporary" << true << QByteArray("editor");
    QTest::newRow("only temporary") << "temporary" << false << QByteArray("empty");
}

void tst_EditorSplits::savedLeafSkipsTemporary()
{
    QFETCH(QString, shown);
    QFETCH(bool, fileBehind);
    QFETCH(QByteArray, mode);

    // The a.txt from init would itself be a file behind the shown editor and spoil the last row.
    EditorManager::closeAllEditors(false);
    EditorView *view = mainArea()->view();
    const QString behind = TestLib::writeEditorFile(QDir(m_dir.path()), "behind.txt");
    if (fileBehind)
        QVERIFY(EditorManagerPrivate::openEditor(view, behind, Id(), EditorManager::NoFlags,
                                                 nullptr));
    IEditor *current = nullptr;
    if (shown == "contents") {
        // Made from text alone, so this editor has no file that a saved layout could name.
        current = EditorManager::openEditorWithContents("Fake.Editor", nullptr, "text");
    } else {
        current = EditorManagerPrivate::openEditor(
            view, TestLib::writeEditorFile(QDir(m_dir.path()), "temporary.txt"), Id(),
            EditorManager::NoFlags, nullptr);
        // The null check only guards this call; the QVERIFY below reports the failure.
        if (current)
            current->document()->setTemporary(true);
    }
    QVERIFY(current);
    QCOMPARE(view->currentEditor(), current);

    QDataStream stream(mainArea()->saveState());
    QByteArray savedMode;
    QString file;
    // Only the first two fields are read, the mode and the file name. The rest of the leaf stays
    // in the stream.
    stream >> savedMode >> file;
    QCOMPARE(savedMode, mode);
    QCOMPARE(file, fileBehind ? behind : QString());
    current->document()->setTemporary(false);
}

void tst_EditorSplits::restoredLeafTakesEditorState()
{
    EditorManager::closeAllEditors(false);
    const QString file = TestLib::writeEditorFile(QDir(m_dir.path()), "state.txt");
    QByteArray layout;
    QDataStream stream(&layout, QIODevice::WriteOnly);
    stream << QByteArray("currenteditor") << file << QString("Fake.Editor") << QByteArray("5:3");
    mainArea()->restoreState(layout);
    IEditor *editor = EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), file);
    QCOMPARE(editor->currentLine(), 5);
    QCOMPARE(editor->currentColumn(), 3);
}

// The window's view gives its editors back before it goes.
void tst_EditorSplits::closedWindowKeepsOnlyEditor()
{
    EditorManagerPrivate::splitNewWindow(EditorManagerPrivate::currentEditorView());
    EditorArea *windowArea = EditorManagerPrivate::editorAreas().at(1);
    const QString file = TestLib::writeEditorFile(QDir(m_dir.path()), "window.txt");
    IEditor *editor = EditorManagerPrivate::openEditor(windowArea->view(), file, Id(),
                                                       EditorManager::NoFlags, nullptr);
    QVERIFY(editor);
    // The guarded pointer turns null if the widget is deleted, so the check after closing the
    // window shows that the widget was taken out in time.
    QPointer<QWidget> widget = editor->widget();
    QCOMPARE(EditorManager::currentEditor(), editor);
    delete windowArea->window();
    QVERIFY(widget);
    // The main area's editor takes over from the one that lost its view.
    QCOMPARE(EditorManagerPrivate::currentEditorView(), mainArea()->view());
    QVERIFY(mainArea()->view()->currentEditor());
    QCOMPARE(EditorManager::currentEditor(), mainArea()->view()->currentEditor());
    // The editor outlives its window without any view showing it. Opening the file must return
    // this same editor and not create a second one.
    QCOMPARE(DocumentModel::editorsForFilePath(file), QList<IEditor *>{editor});
    QCOMPARE(EditorManager::openEditor(file), editor);
    QCOMPARE(mainArea()->view()->currentEditor(), editor);
}

// In a mode without editors Escape goes back to the editor.
void tst_EditorSplits::escapeReturnsToEditMode()
{
    OutputPanePlaceHolder *placeHolder = OutputPanePlaceHolder::getCurrent();
    // Escape hides a visible pane, as the pane tests show, so an open pane would use up the one
    // key press sent here.
    if (placeHolder && placeHolder->isVisible())
        OutputPaneManager::instance()->slotHide();
    IMode other;
    other.setId("Other");
    other.setDisplayName("Other");
    other.setPriority(10);
    auto page = new QLineEdit;
    other.setWidget(page);
    PluginManager::addObject(&other);
    // The mode is a local object and must leave the pool before it is destroyed. The guard is
    // declared after it and so runs first, also when a failed check returns early.
    const auto remove = qScopeGuard([&other] { PluginManager::removeObject(&other); });
    ModeManager::activateMode("Other");
    QCOMPARE(ModeManager::currentMode(), &other);
    QTRY_VERIFY(!mainArea()->isVisible());
    // The focus starts on the other mode's page, so that finding it in the editor afterwards
    // proves it moved.
    page->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page);

    EditorManagerPrivate::handleEscapeKey();
    QCOMPARE(ModeManager::currentMode()->id(), Id("Edit"));
    QTRY_COMPARE(QApplication::focusWidget(), EditorManager::currentEditor()->widget());
}

// Supplies main with a QApplication, which the widgets need. The Q_OBJECT class is declared in a
// source file, so its moc output is included below.
QTEST_MAIN(tst_EditorSplits)

#include "tst_editorsplits.moc"
