/*
 * Checks how editor views, splits, areas and windows work together with an EditorManager, using
 * fake editors. initTestCase() builds the managers once, and all tests share them along with the
 * document model and the current view, so tests that open documents through the manager close them
 * before they end. Files ending in .evf belong to a test MIME type, and the registered factory
 * makes a fake editor for each. Most tests use a view or area of their own; those that depend on
 * the manager's knowledge of its areas split its main area through splitMainArea() and unsplit it
 * afterwards.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/context.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/editorwindow.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/ieditorfactory.h>
#include <core/editormanager/richtextview.h>
#include <core/editortoolbar.h>
#include <core/idocument.h>
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/fakeeditorkit.h>
#include <utils/dropsupport.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/theme.h>
#include <testlib/modalbox.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>
#include <QDataStream>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

// The type name has to match the one given to the factory in initTestCase(); the glob is what ties
// the .evf files to it.
static const char kTestTypes[] =
    "<?xml version=\"1.0\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"text/x-ev-fake\">\n"
    "    <comment>Fake</comment>\n"
    "    <glob pattern=\"*.evf\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

using TestLib::FakeEditor;

// The caller owns the editor. Its document is new and has no file path, so two calls never share a
// document.
static FakeEditor *newEditor()
{
    return new FakeEditor(QSharedPointer<TestLib::FakeDocument>::create());
}

static QToolButton *closeSplitButton(EditorView *view)
{
    // The close-split button is taken to be the last item of the bar's layout; anything else there
    // that is not a tool button gives null.
    QLayout *layout = view->toolBar()->layout();
    return qobject_cast<QToolButton *>(layout->itemAt(layout->count() - 1)->widget());
}

// The tool bar's parts in layout order: back, forward, lock, drag handle, list...
static QWidget *barPart(EditorView *view, int index)
{
    // The tests below use 2 for the lock button and 4 for the document list.
    return view->toolBar()->layout()->itemAt(index)->widget();
}

// Compares rendered pixels, because icons loaded separately from one file have different cache
// keys. A missing image fails the check instead of matching an equally empty icon.
static bool hasIcon(EditorView *view, const QString &path)
{
    const QImage expected = QIcon(path).pixmap(16, 16).toImage();
    return !expected.isNull()
            && closeSplitButton(view)->icon().pixmap(16, 16).toImage() == expected;
}

// Index 0 is the left or upper half, 1 the right or lower one. A node that is not split gives
// null.
static SplitterOrView *child(SplitterOrView *node, int index)
{
    return node->splitter() ? qobject_cast<SplitterOrView *>(node->splitter()->widget(index))
                            : nullptr;
}

// The editor manager's own area, split side by side: the manager knows which
// editors its areas show, and closing in an area it does not know upsets it.
static EditorArea *splitMainArea()
{
    // Null if the area cannot be had or did not split, which the callers check first. They also
    // call unsplitAll() at the end, so that the next test finds the area whole again.
    auto area = qobject_cast<EditorArea *>(EditorManagerPrivate::mainEditorArea());
    if (!area)
        return nullptr;
    area->split(Qt::Horizontal);
    return area->isSplitter() ? area : nullptr;
}

class tst_EditorView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newViewIsEmpty();
    void editorsStackInRecencyOrder();
    void foreignEditorShowsEmptyPage();
    void switchMovesFocusAsQtDoes_data();
    void switchMovesFocusAsQtDoes();
    void splitKeepsOldViewSecondAndFocused_data();
    void splitKeepsOldViewSecondAndFocused();
    void closeSplitIconFollowsPosition();
    void findNextViewWalksDepthFirst();
    void saveStateOfNestedSplit();
    void restoreStateOfNestedSplit_data();
    void restoreStateOfNestedSplit();
    void dropOfThreeFilesOpensAll();
    void dropFromToolBar_data();
    void dropFromToolBar();
    void areaFollowsCurrentDocument();
    void areaFollowsFocus();
    void areaHidesRootCloseSplitButton();
    // Has to stay ahead of splitNewWindowDuplicatesOrMoves(), which opens windows too: QtTest runs
    // the slots in the order of their declaration.
    void thirdWindowContextAndClosing();
    void splitNewWindowDuplicatesOrMoves_data();
    void splitNewWindowDuplicatesOrMoves();
    void recencyDecidesTheNextCurrent();
    void barAndInfoBarFollowTheCurrentEditor();
    void toolBarSignalsReachTheEditorManager();
    void leftPressAndFocusMakeTheViewCurrent();
    void placeholderTextFollowsTheEditorManager();
    void placeholderPaintedOnCurrentEmptyView_data();
    void placeholderPaintedOnCurrentEmptyView();
    void lockButtonActsOnItsOwnDocument();
    void editorAddedInBackgroundLeavesTheBar();
    void documentMovedToAnotherViewKeepsItsChanges_data();
    void documentMovedToAnotherViewKeepsItsChanges();
    void moveThatNeverArrivesClosesNothing();
    void moveOpenedInTheSameViewStays();

private:
    QString writeFile(const QString &name);

    // Members are destroyed in reverse order, so the directory outlasts the managers and the
    // plugin manager outlasts the factory and the other managers.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

QString tst_EditorView::writeFile(const QString &name)
{
    return TestLib::writeEditorFile(QDir(m_dir.path()), name);
}

void tst_EditorView::initTestCase()
{
    // Keeps the standard paths apart from those of the user who runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(panes);
    QVERIFY(m_dir.isValid());
    // QSignalSpy can record an IEditor pointer as a signal argument only if its type is
    // registered.
    qRegisterMetaType<IEditor *>();
    const QString types = m_dir.filePath("types.xml");
    QFile file(types);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTestTypes);
    // Closing writes the buffered text out, so that the database reads a complete file.
    file.close();
    Utils::MimeDatabase::addMimeTypes(types);

    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    DocumentModel::init();
    // This id also ends up in saved states: saveStateOfNestedSplit() expects "Fake.Editor" in its
    // bytes.
    m_factory.reset(new TestLib::FakeEditorFactory("Fake.Editor", {"text/x-ev-fake"}));
    PluginManager::addObject(m_factory.get());
}

void tst_EditorView::cleanupTestCase()
{
    // The factory leaves the object pool here, while the plugin manager still exists and before
    // the factory itself is destroyed with the test object.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    DocumentModel::destroy();
    m_documentManager.reset();
}

void tst_EditorView::newViewIsEmpty()
{
    EditorView view(nullptr);
    // Page 0 of the container is the empty page; pages of editors come after it.
    QCOMPARE(view.container()->currentIndex(), 0);
    QVERIFY(!view.currentEditor());
    QCOMPARE(view.editorCount(), 0);
    // The count guards the loop: if the actions were renamed, it would find none and otherwise
    // pass without checking anything.
    int navigationActions = 0;
    for (QAction *action : view.findChildren<QAction *>()) {
        if (action->text() == "Go Back" || action->text() == "Go Forward") {
            QVERIFY(!action->isEnabled());
            ++navigationActions;
        }
    }
    QCOMPARE(navigationActions, 2);
}

void tst_EditorView::editorsStackInRecencyOrder()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editorA(newEditor()), editorB(newEditor()), editorC(newEditor());
    FakeEditor &a = *editorA, &b = *editorB, &c = *editorC;
    QSignalSpy changed(&view, &EditorView::currentEditorChanged);
    for (FakeEditor *e : {&a, &b, &c}) {
        view.addEditor(e);
        view.setCurrentEditor(e);
    }
    // Adding an editor the view already holds must change nothing, neither the number of editors
    // nor their order.
    view.addEditor(&a);
    QCOMPARE(view.editorCount(), 3);
    QCOMPARE(view.container()->count(), 4); // the empty page and one page per editor
    // The list runs from the least to the most recently current editor, so the current one comes
    // last.
    QCOMPARE(view.editors(), (QList<IEditor *>{&a, &b, &c}));
    QCOMPARE(view.editorForDocument(b.document()), &b);

    // Removing the current editor makes the most recent of the others current, here b, as the list
    // is then a, b.
    view.removeEditor(&c);
    QCOMPARE(view.currentEditor(), &b);
    // The view lets go of the widget, so the editor can outlive its stay in the view.
    QVERIFY(!c.widget()->parent());
    view.removeEditor(&a); // not current: b stays
    QCOMPARE(view.currentEditor(), &b);
    // Drops the signals of the steps above, so that only the last removal is counted.
    changed.clear();
    // With no editor left the view returns to the empty page and reports a null editor, once.
    view.removeEditor(&b);
    QVERIFY(!view.currentEditor());
    QCOMPARE(view.container()->currentIndex(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<IEditor *>(), nullptr);
}

void tst_EditorView::foreignEditorShowsEmptyPage()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editorA(newEditor()), foreignEditor(newEditor());
    FakeEditor &a = *editorA, &foreign = *foreignEditor;
    view.addEditor(&a);
    view.setCurrentEditor(&a);
    QSignalSpy changed(&view, &EditorView::currentEditorChanged);
    // The foreign editor was never added, so the view has no page for it. It shows the empty page
    // and reports null rather than an editor it does not hold.
    view.setCurrentEditor(&foreign);
    QCOMPARE(view.container()->currentIndex(), 0);
    QVERIFY(!view.currentEditor());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<IEditor *>(), nullptr);
}

// Gives a new page the shape a row names; a "late child" comes only once the
// page is on its stack, so it sits elsewhere in the focus chain.
static void shapePage(QWidget *page, const QString &shape, const std::function<void()> &putOnStack)
{
    // The object names are how focusAfterSwitch() reports where the focus went, so they match the
    // expected values of the test rows.
    page->setObjectName("page");
    page->setFocusPolicy(shape == "strong focus" ? Qt::StrongFocus : Qt::NoFocus);
    const auto addChild = [page](const char *name) {
        auto child = new QLineEdit(page);
        child->setObjectName(name);
        return child;
    };
    // The shapes "strong focus" and "nothing" match no branch and get no child; they differ only
    // in the focus policy set above.
    if (shape == "focusable child") {
        addChild("child");
    } else if (shape == "focus proxy") {
        // The page takes focus by its policy, but the proxy passes it on, so the child ends up
        // with it.
        page->setFocusPolicy(Qt::StrongFocus);
        page->setFocusProxy(addChild("child"));
    } else if (shape == "stacked against tab order") {
        // stackUnder() changes the stacking order of the children but not the tab order. Stacked
        // lowest is now "second", while the focus chain still starts with "first"; a search
        // through the children instead of the chain would pick the wrong one.
        QLineEdit *first = addChild("first");
        addChild("second")->stackUnder(first);
    }
    // All other shapes are complete at this point; the "late child" has to come after it.
    putOnStack();
    if (shape == "late child")
        addChild("child");
}

// The name of the focus widget after `switchPages`, in an active window that
// holds `content` (showing the focusable `old`) and a line edit beside it.
static QString focusAfterSwitch(QWidget *content, QWidget *old, bool focusOnOld,
                                const std::function<void()> &switchPages)
{
    // The layout makes this local window the parent of the content, which is therefore deleted on
    // return. Callers pass a widget made with new and do not touch it afterwards.
    QWidget window;
    auto layout = new QVBoxLayout(&window);
    layout->addWidget(content);
    auto outside = new QLineEdit;
    outside->setObjectName("outside");
    layout->addWidget(outside);
    window.show();
    // A widget has keyboard focus only in the active window, so without this every row would
    // report the same thing.
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        return "window not active";
    // Starting outside shows whether a switch takes the focus away from a widget that has nothing
    // to do with the pages. Failures on the way are returned as text, so they appear in the
    // caller's comparison.
    QWidget *focus = focusOnOld ? old : outside;
    focus->setFocus();
    if (!focus->hasFocus())
        return "no focus to start from";
    switchPages();
    focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString("none");
}

void tst_EditorView::switchMovesFocusAsQtDoes_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("focusOnOld");
    QTest::addColumn<QString>("expected");

    QTest::newRow("strong focus") << "strong focus" << true << "page";
    QTest::newRow("no focus, focusable child") << "focusable child" << true << "child";
    QTest::newRow("focus proxy") << "focus proxy" << true << "child";
    QTest::newRow("children stacked against tab order") << "stacked against tab order" << true
                                                         << "first";
    QTest::newRow("child added once on the stack") << "late child" << true << "child";
    // The page gets the focus although its policy is NoFocus, since the policy does not restrict
    // setFocus().
    QTest::newRow("nothing focusable") << "nothing" << true << "page";
    QTest::newRow("focus outside the view") << "strong focus" << false << "outside";
}

// Makes the same switch twice, first in a plain QStackedWidget and then in an EditorView. The
// first comparison pins down what the Qt in use does, the second requires the view to do the same.
void tst_EditorView::switchMovesFocusAsQtDoes()
{
    QFETCH(QString, shape);
    QFETCH(bool, focusOnOld);
    QFETCH(QString, expected);

    auto stack = new QStackedWidget;
    auto oldPage = new QWidget;
    oldPage->setFocusPolicy(Qt::StrongFocus);
    stack->addWidget(oldPage);
    auto newPage = new QWidget;
    const QString qtChoice = focusAfterSwitch(stack, oldPage, focusOnOld, [&] {
        // The page is shaped inside the callback, when the window is already active and the old
        // page or the outside line edit has the focus.
        shapePage(newPage, shape, [&] { stack->addWidget(newPage); });
        stack->setCurrentWidget(newPage);
    });
    QCOMPARE(qtChoice, expected);

    auto view = new EditorView(nullptr);
    // The trailing underscore keeps the variable from hiding the function newEditor(), which its
    // own initializer calls.
    std::unique_ptr<FakeEditor> oldEditor(newEditor()), newEditor_(newEditor());
    // Matches the old page of the reference run, so that both runs start from the same focus.
    oldEditor->widget()->setFocusPolicy(Qt::StrongFocus);
    view->addEditor(oldEditor.get());
    view->setCurrentEditor(oldEditor.get());
    const QString choice = focusAfterSwitch(view, oldEditor->widget(), focusOnOld, [&] {
        shapePage(newEditor_->widget(), shape, [&] { view->addEditor(newEditor_.get()); });
        view->setCurrentEditor(newEditor_.get());
    });
    QCOMPARE(choice, qtChoice);
}

void tst_EditorView::splitKeepsOldViewSecondAndFocused_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<QString>("firstIcon");
    QTest::addColumn<QString>("secondIcon");

    const QString left = ":/core/images/splitbutton_closeleft.png";
    const QString right = ":/core/images/splitbutton_closeright.png";
    const QString top = ":/core/images/splitbutton_closetop.png";
    const QString bottom = ":/core/images/splitbutton_closebottom.png";
    // The first icon belongs to the new view on the left or on top, the second to the old view on
    // the right or below.
    QTest::newRow("side-by-side-duplicated") << Qt::Horizontal << true << left << right;
    QTest::newRow("side-by-side-not-duplicated") << Qt::Horizontal << false << left << right;
    QTest::newRow("one-above-the-other") << Qt::Vertical << true << top << bottom;
}

// Splits an area showing one editor. The old view has to become the second child and stay current,
// while the new first view gets a duplicate of the editor or, if it cannot be duplicated, stays
// empty.
void tst_EditorView::splitKeepsOldViewSecondAndFocused()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(bool, duplicates);
    QFETCH(QString, firstIcon);
    QFETCH(QString, secondIcon);

    EditorArea area;
    EditorView *old = area.view();
    // The cast holds because the .evf files are opened by the fake factory. The data tag in the
    // name gives each row a file of its own.
    auto editor = static_cast<FakeEditor *>(EditorManagerPrivate::openEditor(
        old, writeFile(QString("split-%1.evf").arg(QTest::currentDataTag())), Id(),
        EditorManager::NoFlags, nullptr));
    QVERIFY(editor);
    // Has to be set before the split, which decides by it whether to duplicate.
    editor->setDuplicateSupported(duplicates);
    editor->gotoLine(4, 2, false);

    QSignalSpy splitState(&area, &SplitterOrView::splitStateChanged);
    area.split(orientation);
    QCOMPARE(splitState.count(), 1);
    QVERIFY(area.isSplitter());
    QCOMPARE(area.splitter()->orientation(), orientation);
    EditorView *first = child(&area, 0)->view();
    EditorView *second = child(&area, 1)->view();
    // The same view object has moved into the new child node. It was not replaced, so pointers to
    // it stay valid across a split.
    QCOMPARE(second, old);
    QCOMPARE(second->parentSplitterOrView(), child(&area, 1));
    QCOMPARE(second->currentEditor(), editor);
    QCOMPARE(EditorManagerPrivate::currentEditorView(), second);
    if (duplicates) {
        auto dup = static_cast<FakeEditor *>(first->currentEditor());
        QVERIFY(dup && dup != editor);
        QCOMPARE(dup->document(), editor->document());
        QCOMPARE(dup->saveState(), QByteArray("4:2"));
    } else {
        QCOMPARE(first->editorCount(), 0);
        QCOMPARE(first->container()->currentIndex(), 0);
    }
    QVERIFY(hasIcon(first, firstIcon));
    QVERIFY(hasIcon(second, secondIcon));

    // Of the two views the current one survives, which is the old view with its original editor.
    area.unsplitAll();
    QVERIFY(!area.isSplitter());
    QCOMPARE(area.view(), old);
    QCOMPARE(old->currentEditor(), editor);
    EditorManagerPrivate::closeEditorOrDocument(editor);
}

// The icon shows which side of its nearest split a view lies on, so it has to change when the tree
// around the view does, even if the view itself is not touched.
void tst_EditorView::closeSplitIconFollowsPosition()
{
    // Root split side by side; the right half split again one above the other.
    EditorArea area;
    area.split(Qt::Horizontal);
    SplitterOrView *right = child(&area, 1);
    right->split(Qt::Vertical);
    EditorView *bottom = child(right, 1)->view();
    QVERIFY(hasIcon(bottom, ":/core/images/splitbutton_closebottom.png"));

    // Closing the upper right view dissolves the inner split. Its node becomes a leaf and takes
    // over the remaining view, which now is the right half of the root, so "closebottom" turns
    // into "closeright".
    EditorManagerPrivate::closeView(child(right, 0)->view());
    QVERIFY(!right->isSplitter());
    QCOMPARE(right->view(), bottom);
    QCOMPARE(bottom->parentSplitterOrView(), right);
    QVERIFY(hasIcon(bottom, ":/core/images/splitbutton_closeright.png"));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), bottom);

    // Closing the left half lifts the remaining leaf into the root.
    EditorManagerPrivate::closeView(child(&area, 0)->view());
    QVERIFY(!area.isSplitter());
    QCOMPARE(area.view(), bottom);
    // The area is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the button would show along with its bar.
    QVERIFY(!closeSplitButton(bottom)->isVisibleTo(bottom->toolBar()));
}

void tst_EditorView::findNextViewWalksDepthFirst()
{
    EditorArea area;
    area.split(Qt::Horizontal);
    // With the left half split again, the walk has to climb out of the inner split to reach the
    // right half: upper left, lower left, right.
    child(&area, 0)->split(Qt::Vertical);
    const QList<EditorView *> expected{child(child(&area, 0), 0)->view(),
                                       child(child(&area, 0), 1)->view(),
                                       child(&area, 1)->view()};
    QList<EditorView *> visited;
    // The last view has no next one, and the null it returns ends the loop.
    for (EditorView *v = area.findFirstView(); v; v = v->findNextView())
        visited.append(v);
    QCOMPARE(visited, expected);
}

// Builds the expected bytes by hand and compares them whole. A split is written as a tag, the
// orientation, the splitter's own state and then both children, each as a nested byte array. A
// leaf is a tag followed by file path, editor id and editor state, or the tag "empty" alone.
void tst_EditorView::saveStateOfNestedSplit()
{
    // Left: a.evf; right: b.evf (the current editor) above a temporary document.
    const QString fileA = writeFile("save-a.evf");
    const QString fileB = writeFile("save-b.evf");
    EditorArea area;
    area.split(Qt::Horizontal);
    SplitterOrView *right = child(&area, 1);
    right->split(Qt::Vertical);
    IEditor *a = EditorManagerPrivate::openEditor(child(&area, 0)->view(), fileA, Id(),
                                                  EditorManager::NoFlags, nullptr);
    // A temporary document is not written to the state, so its view is expected as "empty"
    // although it shows an editor.
    FakeEditor *temporary = newEditor();
    temporary->document()->setTemporary(true);
    EditorManagerPrivate::activateEditor(child(right, 1)->view(), temporary, {});
    // Opened last, so that b is the current editor when the state is saved and its leaf gets the
    // tag "currenteditor" instead of "editor".
    IEditor *b = EditorManagerPrivate::openEditor(child(right, 0)->view(), fileB, Id(),
                                                  EditorManager::NoFlags, nullptr);
    QVERIFY(a && b);
    // The positions become the editor states "1:1" and "2:2" in the leaves below.
    a->gotoLine(1, 1);
    b->gotoLine(2, 2);
    QCOMPARE(EditorManager::currentEditor(), b);

    // The encoding must not depend on the stream version of the Qt in use.
    auto node = [](const QList<QVariant> &items) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_6);
        for (const QVariant &item : items) {
            // The type of each item decides its encoding: a number takes four bytes, while strings
            // and byte arrays carry a length and differ in their content. Picking the wrong one
            // would shift all that follows.
            if (item.type() == QVariant::Int)
                stream << qint32(item.toInt());
            else if (item.type() == QVariant::String)
                stream << item.toString();
            else
                stream << item.toByteArray();
        }
        return bytes;
    };
    const QByteArray leafA = node({QByteArray("editor"), fileA, QString("Fake.Editor"),
                                   QByteArray("1:1")});
    const QByteArray leafB = node({QByteArray("currenteditor"), fileB, QString("Fake.Editor"),
                                   QByteArray("2:2")});
    const QByteArray empty = node({QByteArray("empty")});
    // The finished leaves go in as byte arrays, so each is preceded by its length, and a reader
    // can take out a child without parsing it.
    const QByteArray inner = node({QByteArray("splitter"), int(Qt::Vertical),
                                   right->splitter()->saveState(), leafB, empty});
    const QByteArray expected = node({QByteArray("splitter"), int(Qt::Horizontal),
                                      area.splitter()->saveState(), leafA, inner});
    // The whole tree is compared at once; a change of tag, order or number width in the stored
    // layout shows up here.
    QCOMPARE(area.saveState(), expected);

    EditorManagerPrivate::closeEditorOrDocument(temporary);
    EditorManagerPrivate::closeEditorOrDocument(a);
    EditorManagerPrivate::closeEditorOrDocument(b);
}

void tst_EditorView::restoreStateOfNestedSplit_data()
{
    QTest::addColumn<bool>("removeFirstFile");
    QTest::newRow("all-files-there") << false;
    QTest::newRow("first-file-deleted") << true;
}

void tst_EditorView::restoreStateOfNestedSplit()
{
    QFETCH(bool, removeFirstFile);
    // The flag becomes 0 or 1 in the name, for example "restore-a-1.evf", so the row that deletes
    // its file does not disturb the other.
    const QString fileA = writeFile(QString("restore-a-%1.evf").arg(removeFirstFile));
    const QString fileB = writeFile(QString("restore-b-%1.evf").arg(removeFirstFile));
    QByteArray state;
    QList<int> outerSizes, innerSizes;
    {
        // The first area lives only in this block. Its editors are closed at the end, so the
        // second area has to open the files anew from the saved state.
        EditorArea area;
        // Both areas get the same size; otherwise the restored splitter sizes could not be
        // compared with the saved ones.
        area.resize(800, 600);
        area.split(Qt::Horizontal);
        SplitterOrView *right = child(&area, 1);
        right->split(Qt::Vertical);
        area.splitter()->setSizes({300, 500});
        right->splitter()->setSizes({200, 400});
        // Read back rather than taken from the numbers above, because a splitter adjusts the
        // requested sizes to the room it has, less its handle.
        outerSizes = area.splitter()->sizes();
        innerSizes = right->splitter()->sizes();
        IEditor *a = EditorManagerPrivate::openEditor(child(&area, 0)->view(), fileA, Id(),
                                                      EditorManager::NoFlags, nullptr);
        IEditor *b = EditorManagerPrivate::openEditor(child(right, 1)->view(), fileB, Id(),
                                                      EditorManager::NoFlags, nullptr);
        a->gotoLine(1, 1);
        b->gotoLine(2, 2);
        state = area.saveState();
        EditorManagerPrivate::closeEditorOrDocument(a);
        EditorManagerPrivate::closeEditorOrDocument(b);
    }
    // The file disappears between saving and restoring. Its view should then come up empty, with
    // the rest of the tree restored as before.
    if (removeFirstFile)
        QVERIFY(QFile::remove(fileA));

    EditorArea area;
    area.resize(800, 600);
    area.restoreState(state);
    QVERIFY(area.isSplitter());
    SplitterOrView *right = child(&area, 1);
    QVERIFY(right->isSplitter());
    QCOMPARE(area.splitter()->sizes(), outerSizes);
    QCOMPARE(right->splitter()->sizes(), innerSizes);
    // This view was empty when the state was saved and has to come back as an empty view, not be
    // left out.
    QCOMPARE(child(right, 0)->view()->editorCount(), 0);

    IEditor *b = child(right, 1)->view()->currentEditor();
    QVERIFY(b);
    QCOMPARE(b->document()->filePath().toString(), fileB);
    QCOMPARE(b->saveState(), QByteArray("2:2"));
    // The editor of b was opened last and so was saved as the current one; it has to be current
    // again whether or not the other file could be opened.
    QCOMPARE(EditorManager::currentEditor(), b);

    IEditor *a = child(&area, 0)->view()->currentEditor();
    if (removeFirstFile) {
        QVERIFY(!a);
        QCOMPARE(child(&area, 0)->view()->editorCount(), 0);
    } else {
        QVERIFY(a);
        QCOMPARE(a->document()->filePath().toString(), fileA);
        QCOMPARE(a->saveState(), QByteArray("1:1"));
        EditorManagerPrivate::closeEditorOrDocument(a);
    }
    EditorManagerPrivate::closeEditorOrDocument(b);
}

void tst_EditorView::dropOfThreeFilesOpensAll()
{
    const QStringList files{writeFile("drop-1.evf"), writeFile("drop-2.evf"),
                            writeFile("drop-3.evf")};
    EditorArea area;
    EditorView *view = area.view();
    // The events just point to this data, so the test deletes it itself at the end.
    auto data = new Utils::DropMimeData;
    for (const QString &file : files)
        data->addFile(file, 7, 2);
    // The application delivers a drop only to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    QVERIFY(drop.isAccepted());
    // The files may be opened after the drop event has returned, hence the wait instead of a plain
    // comparison.
    QTRY_COMPARE(view->editorCount(), 3);
    IEditor *current = view->currentEditor();
    QVERIFY(current);
    // Of several dropped files the last one ends up current, at the line and column that came with
    // it.
    QCOMPARE(current->document()->filePath().toString(), files.last());
    QCOMPARE(EditorManager::currentEditor(), current);
    QCOMPARE(current->currentLine(), 7);
    QCOMPARE(current->currentColumn(), 2);
    for (IEditor *editor : view->editors())
        EditorManagerPrivate::closeEditorOrDocument(editor);
    delete data;
}

void tst_EditorView::dropFromToolBar_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<Qt::DropAction>("action");
    // A drag without a source in this application can only be copied from: the filter turns the
    // proposed move into a copy.
    QTest::newRow("outside-copies") << "none" << true << Qt::CopyAction;
    QTest::newRow("other-view-moves") << "other" << true << Qt::MoveAction;
    // A refused event keeps the move action the test has set, so the last column checks that
    // nothing was changed.
    QTest::newRow("own-tool-bar-refused") << "own" << false << Qt::MoveAction;
}

// QDrag::exec does not run on the offscreen platform, so the drag's source
// goes to the filter directly.
void tst_EditorView::dropFromToolBar()
{
    QFETCH(QString, source);
    QFETCH(bool, accepted);
    QFETCH(Qt::DropAction, action);
    EditorArea area;
    area.split(Qt::Horizontal);
    EditorView *target = child(&area, 1)->view();
    EditorToolBar *sourceBar = source == "own" ? target->toolBar()
                                               : child(&area, 0)->view()->toolBar();
    Utils::DropMimeData data;
    data.addFile(writeFile("dragged.evf"));
    // The same filter judges the entering drag and the drop, and both have to get the same answer.
    for (QEvent::Type type : {QEvent::DragEnter, QEvent::Drop}) {
        // Both events are built anew in each round and one is picked; a QDragEnterEvent is also a
        // QDropEvent, so one pointer type serves for both.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QDropEvent *event = type == QEvent::DragEnter ? &enter : &drop;
        // Proposes a move each time, so that a copy seen afterwards is the filter's doing.
        event->setDropAction(Qt::MoveAction);
        QCOMPARE(target->acceptsDrop(event, source == "none" ? nullptr : sourceBar), accepted);
        QCOMPARE(event->dropAction(), action);
    }

    // Data without any files is refused, even from outside the application, where files would be
    // accepted.
    QMimeData noFiles;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &noFiles, Qt::LeftButton,
                          Qt::NoModifier);
    QVERIFY(!target->acceptsDrop(&enter, nullptr));
}

void tst_EditorView::areaFollowsCurrentDocument()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *b = EditorManagerPrivate::openEditor(view, writeFile("title-b.evf"), Id(),
                                                  EditorManager::NoFlags, nullptr);
    // Opened after b, so a is the current editor of the view when the checks begin.
    IEditor *a = EditorManagerPrivate::openEditor(view, writeFile("title-a.evf"), Id(),
                                                  EditorManager::NoFlags, nullptr);
    QVERIFY(a && b);
    a->setDuplicateSupported(true);
    // A second editor of the same document: switching to it changes the editor but not the
    // document, so no new title is needed.
    IEditor *a2 = EditorManagerPrivate::duplicateEditor(a);
    view->addEditor(a2);
    QCOMPARE(area.currentDocument(), a->document());

    QSignalSpy titles(&area, &EditorArea::windowTitleNeedsUpdate);
    view->setCurrentEditor(a2);
    QCOMPARE(titles.count(), 0);
    // This time the document changes, which counts as 1. A change in b then makes it 2, while a,
    // no longer shown, must not add to it.
    view->setCurrentEditor(b);
    QCOMPARE(titles.count(), 1);
    QCOMPARE(area.currentDocument(), b->document());
    emit b->document()->changed();
    QCOMPARE(titles.count(), 2);
    emit a->document()->changed();
    QCOMPARE(titles.count(), 2);

    EditorManager::closeEditors(view->editors(), false);
}

void tst_EditorView::areaFollowsFocus()
{
    QWidget outside;
    auto layout = new QVBoxLayout(&outside);
    // Area and line edit share one window, so the focus can leave the area without the window
    // becoming inactive.
    auto area = new EditorArea;
    auto elsewhere = new QLineEdit;
    layout->addWidget(area);
    layout->addWidget(elsewhere);
    area->split(Qt::Horizontal);
    IEditor *first = EditorManagerPrivate::openEditor(child(area, 0)->view(),
                                                      writeFile("focus-1.evf"), Id(),
                                                      EditorManager::NoFlags, nullptr);
    IEditor *second = EditorManagerPrivate::openEditor(child(area, 1)->view(),
                                                       writeFile("focus-2.evf"), Id(),
                                                       EditorManager::NoFlags, nullptr);
    QVERIFY(first && second);
    outside.show();
    QApplication::setActiveWindow(&outside);
    QVERIFY(QTest::qWaitForWindowActive(&outside));

    first->widget()->setFocus();
    QTRY_COMPARE(area->currentDocument(), first->document());
    second->widget()->setFocus();
    QTRY_COMPARE(area->currentDocument(), second->document());
    elsewhere->setFocus();
    // Waits until the focus has really moved; otherwise the next comparison could run too early.
    // The area keeps its last document when the focus goes to a widget outside it.
    QTRY_VERIFY(elsewhere->hasFocus());
    QCOMPARE(area->currentDocument(), second->document());

    EditorManagerPrivate::closeEditorOrDocument(first);
    EditorManagerPrivate::closeEditorOrDocument(second);
}

void tst_EditorView::areaHidesRootCloseSplitButton()
{
    EditorArea area;
    // The root view has no split to close, so its button stays hidden until the area is split.
    QVERIFY(!closeSplitButton(area.view())->isVisibleTo(area.view()->toolBar()));
    area.split(Qt::Vertical);
    for (int i = 0; i < 2; ++i) {
        EditorView *v = child(&area, i)->view();
        QVERIFY(closeSplitButton(v)->isVisibleTo(v->toolBar()));
    }
    EditorView *kept = child(&area, 1)->view();
    // The remaining view moves back into the root, where its button has to be hidden again.
    EditorManagerPrivate::closeView(child(&area, 0)->view());
    QCOMPARE(area.view(), kept);
    QVERIFY(!closeSplitButton(kept)->isVisibleTo(kept->toolBar()));
}

// Runs before any other test opens an editor window: the counter only grows.
void tst_EditorView::thirdWindowContextAndClosing()
{
    // Takes the first context object among the window's children. Without any it gives an empty
    // context, which fails the comparison.
    auto contextOf = [](QWidget *window) {
        const QList<IContext *> contexts = window->findChildren<IContext *>();
        return contexts.isEmpty() ? Context() : contexts.first()->context();
    };
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // This window uses up the number 1 although it is deleted at once, so the next one gets 2.
    // Likewise the third gets 3 after the second was closed: numbers are not reused.
    delete new EditorWindow;
    auto second = new EditorWindow;
    QCOMPARE(contextOf(second), Context(Id("EditorManager.ExternalWindow.2")));
    second->close();

    QPointer<EditorWindow> third = new EditorWindow;
    QCOMPARE(contextOf(third), Context(Id("EditorManager.ExternalWindow.3")));
    QCOMPARE(third->size(), QSize(800, 600));
    QVERIFY(!third->windowTitle().isEmpty()); // set before any document is shown
    // Tests run no event loop, so the application's last-window signal cannot tell.
    QVERIFY(!third->testAttribute(Qt::WA_QuitOnClose));
    // The pointers turn null when their objects are deleted, which is how the test sees that
    // window and area go together.
    QPointer<EditorArea> area = third->editorArea();
    third->show();
    QVERIFY(QTest::qWaitForWindowExposed(third));
    QVERIFY(third->close());
    // close() returns before the window is deleted; the deletion needs the event loop, which the
    // wait runs.
    QTRY_VERIFY(!third);
    QVERIFY(!area);
    QCOMPARE(lastClosed.count(), 0);

    // Deleting the area takes the window with it.
    QPointer<EditorWindow> fourth = new EditorWindow;
    delete fourth->editorArea();
    // The window forgets its area at once, while the window itself goes only when events are
    // processed.
    QVERIFY(!fourth->editorArea());
    QTRY_VERIFY(!fourth);
}

void tst_EditorView::splitNewWindowDuplicatesOrMoves_data()
{
    QTest::addColumn<bool>("duplicates");
    QTest::newRow("duplicated") << true;
    QTest::newRow("moved") << false;
}

// Opens a new window from a view. An editor that can be duplicated stays where it is and the
// window gets a twin; any other editor moves over and leaves its old view empty.
void tst_EditorView::splitNewWindowDuplicatesOrMoves()
{
    QFETCH(bool, duplicates);
    EditorArea area;
    EditorView *view = area.view();
    IEditor *editor = EditorManagerPrivate::openEditor(
        view, writeFile(QString("window-%1.evf").arg(duplicates)), Id(),
        EditorManager::NoFlags, nullptr);
    QVERIFY(editor);
    editor->setDuplicateSupported(duplicates);

    // Counted before the split, because the manager's list already has other areas in it; only the
    // difference matters.
    const int areas = EditorManagerPrivate::editorAreas().size();
    EditorManagerPrivate::splitNewWindow(view);
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), areas + 1);
    // The newest area is the last in the list.
    QPointer<EditorArea> newArea = EditorManagerPrivate::editorAreas().last();
    IEditor *shown = newArea->view()->currentEditor();
    QVERIFY(shown);
    QCOMPARE(shown->document(), editor->document());
    if (duplicates) {
        QVERIFY(shown != editor);
        QCOMPARE(view->currentEditor(), editor);
    } else {
        QCOMPARE(shown, editor);
        QCOMPARE(view->editorCount(), 0);
    }

    QPointer<QWidget> window = newArea->window();
    // Focus given to the window goes on to the area inside it.
    QCOMPARE(window->focusProxy(), newArea.data());
    QVERIFY(window->windowTitle().startsWith(editor->document()->displayName() + " - "));
    window->close();
    QTRY_VERIFY(!window);
    QVERIFY(!newArea);
    // The area has left the manager's list together with its window.
    QCOMPARE(EditorManagerPrivate::editorAreas().size(), areas);
    // Moved, it outlived its window as the only editor of its document.
    EditorManagerPrivate::closeEditorOrDocument(editor);
}

void tst_EditorView::recencyDecidesTheNextCurrent()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editorA(newEditor()), editorB(newEditor()), editorC(newEditor()),
        editorD(newEditor());
    FakeEditor &a = *editorA, &b = *editorB, &c = *editorC, &d = *editorD;
    for (FakeEditor *e : {&a, &b, &c}) {
        view.addEditor(e);
        view.setCurrentEditor(e);
    }
    // Making a current again moves it to the end of the list, from a, b, c to b, c, a.
    view.setCurrentEditor(&a);
    QCOMPARE(view.editors(), (QList<IEditor *>{&b, &c, &a}));
    // Adding an editor does not make it current; that takes setCurrentEditor().
    view.addEditor(&d);
    QCOMPARE(view.currentEditor(), &a);
    QSignalSpy changed(&view, &EditorView::currentEditorChanged);
    // Removing an editor that is not current changes nothing on display, so no signal is due.
    view.removeEditor(&b); // not the current one
    QCOMPARE(view.currentEditor(), &a);
    QCOMPARE(changed.count(), 0);
    view.addEditor(&b);
    b.setDuplicateSupported(true);
    // Shares b's document, so there are now two candidates for one document.
    std::unique_ptr<IEditor> twin(b.duplicate());
    view.addEditor(twin.get());
    QCOMPARE(view.editorForDocument(b.document()), &b); // the first in list order
}

void tst_EditorView::barAndInfoBarFollowTheCurrentEditor()
{
    EditorView view(nullptr);
    std::unique_ptr<FakeEditor> editorA(newEditor()), editorB(newEditor());
    editorA->document()->setFilePath(Utils::FileName::fromString(m_dir.filePath("bar-a.evf")));
    editorB->document()->setFilePath(Utils::FileName::fromString(m_dir.filePath("bar-b.evf")));
    for (FakeEditor *e : {editorA.get(), editorB.get()}) {
        // These editors do not come from the manager, so the test enters them in the model itself.
        // The bar's list shows the model's rows and could not select them otherwise.
        DocumentModel::addEditor(e);
        view.addEditor(e);
    }
    auto list = qobject_cast<QComboBox *>(barPart(&view, 4));
    QVERIFY(list);
    view.setCurrentEditor(editorA.get());
    QCOMPARE(list->currentIndex(), DocumentModel::rowOfDocument(editorA->document()));
    QWidget *ownBar = editorA->toolBar();
    QVERIFY(view.toolBar()->isAncestorOf(ownBar));

    // tool bar, container and find bar; a notice goes between the first two
    QCOMPARE(view.layout()->count(), 3);
    // The notice belongs to the document on display, so it appears at once as a fourth item in the
    // layout.
    editorA->document()->infoBar()->addInfo(InfoBarEntry(Id("Test.Notice"), "Notice"));
    QCOMPARE(view.layout()->count(), 4);
    // The other document has no notice, so the fourth item goes. It returns with the first
    // document, whose info bar still holds it.
    view.setCurrentEditor(editorB.get());
    QCOMPARE(list->currentIndex(), DocumentModel::rowOfDocument(editorB->document()));
    QCOMPARE(view.layout()->count(), 3);
    view.setCurrentEditor(editorA.get());
    QCOMPARE(view.layout()->count(), 4);

    // Goes first, while not current; the second removal then empties the view, which clears the
    // info bar and sets the list back to row 0.
    view.removeEditor(editorB.get());
    view.removeEditor(editorA.get());
    QCOMPARE(view.layout()->count(), 3);
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(!ownBar->parentWidget()); // handed back to its editor
    // The model is shared with the other tests, while these editors are deleted on return, so they
    // are taken out of it here.
    for (FakeEditor *e : {editorA.get(), editorB.get()})
        DocumentModel::removeEditor(e);
}

// The bar's signals are emitted here as its queued connections would deliver them.
void tst_EditorView::toolBarSignalsReachTheEditorManager()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *a = EditorManagerPrivate::openEditor(view, writeFile("signal-a.evf"), Id(),
                                                  EditorManager::NoFlags, nullptr);
    IEditor *b = EditorManagerPrivate::openEditor(view, writeFile("signal-b.evf"), Id(),
                                                  EditorManager::NoFlags, nullptr);
    QVERIFY(a && b);
    // Turns null when the document is deleted, which shows that a close has really gone through.
    QPointer<IDocument> documentA = a->document();
    QPointer<IDocument> documentB = b->document();
    EditorToolBar *bar = view->toolBar();
    // Takes the row of a, as b was opened last and is current; choosing b would change nothing and
    // prove nothing.
    emit bar->listSelectionActivated(DocumentModel::rowOfDocument(documentA));
    QCOMPARE(view->currentEditor(), a);

    QMenu menu;
    bar->fillListContextMenu(&menu);
    QVERIFY(!menu.actions().isEmpty());
    QVERIFY(menu.actions().first()->isEnabled()); // copying the current file's path

    // Closes the document now current, a. It had no other editor, so the document goes too and the
    // view falls back to b.
    emit bar->closeClicked();
    QVERIFY(!documentA);
    QCOMPARE(view->currentEditor(), b);
    emit bar->currentDocumentMoved(documentB, false); // dropped outside the application
    QVERIFY(!documentB);

    // The name refers to the dividing line: a horizontal split sets the halves one above the
    // other, for which QSplitter uses Qt::Vertical.
    emit bar->horizontalSplitClicked();
    QVERIFY(area.isSplitter());
    QCOMPARE(area.splitter()->orientation(), Qt::Vertical); // one above the other
    EditorToolBar *lowerBar = child(&area, 1)->view()->toolBar();
    // Closing the split removes the view this bar belongs to, so the signal is sent from the event
    // loop and not from within the test function.
    QMetaObject::invokeMethod(lowerBar, [lowerBar] { emit lowerBar->closeSplitClicked(); },
                              Qt::QueuedConnection);
    QTRY_VERIFY(!area.isSplitter());
    // Asks the area for its view again, since the one above or below may be the one that is left.
    emit area.view()->toolBar()->verticalSplitClicked();
    QVERIFY(area.isSplitter());
    QCOMPARE(area.splitter()->orientation(), Qt::Horizontal); // side by side
    area.unsplitAll();
}

void tst_EditorView::leftPressAndFocusMakeTheViewCurrent()
{
    EditorArea area;
    area.split(Qt::Horizontal);
    EditorView *first = child(&area, 0)->view();
    EditorView *second = child(&area, 1)->view();
    area.resize(600, 400);
    area.show();
    QApplication::setActiveWindow(&area);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    // Starts from the other view, so that a change of the current view can be seen.
    EditorManagerPrivate::setCurrentView(second);
    // The right button must not change the current view; only the left press further down does.
    QTest::mousePress(first, Qt::RightButton, Qt::NoModifier, QPoint(5, 60));
    QTest::mouseRelease(first, Qt::RightButton, Qt::NoModifier, QPoint(5, 60));
    QCOMPARE(EditorManagerPrivate::currentEditorView(), second);
    QTest::mousePress(first, Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
    QTest::mouseRelease(first, Qt::LeftButton, Qt::NoModifier, QPoint(5, 60));
    // Allows time for the change to follow the focus, which moves first.
    QTRY_COMPARE(EditorManagerPrivate::currentEditorView(), first);
    QVERIFY(first->hasFocus());
    area.unsplitAll();
}

void tst_EditorView::placeholderTextFollowsTheEditorManager()
{
    EditorView view(nullptr);
    // Finds the label by its place: the empty page is page 0 of the container, and its layout
    // holds just this one widget.
    QLayout *emptyPage = view.container()->widget(0)->layout();
    QVERIFY(emptyPage && emptyPage->count() == 1);
    auto label = static_cast<RichTextView *>(emptyPage->itemAt(0)->widget());
    // Makes sure the text differs beforehand; otherwise the comparison after the signal would pass
    // without it having any effect.
    QVERIFY(label->text() != QLatin1String("Nothing open"));
    emit EditorManagerPrivate::instance()->placeholderTextChanged("Nothing open");
    QCOMPARE(label->text(), QString("Nothing open"));
    // Other views may listen to the same manager, so the regular text is sent again at the end.
    emit EditorManagerPrivate::instance()->placeholderTextChanged(
        EditorManagerPrivate::placeholderText());
}

void tst_EditorView::placeholderPaintedOnCurrentEmptyView_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("cornerFilled");
    // The flat style fills the area up to its corner, the default one paints a shape whose rounded
    // corner leaves that pixel free.
    QTest::newRow("flat-fills") << "StyleFlat" << true;
    QTest::newRow("default-rounds-inside") << "StyleDefault" << false;
}

void tst_EditorView::placeholderPaintedOnCurrentEmptyView()
{
    QFETCH(QString, style);
    QFETCH(bool, cornerFilled);
    const QColor mark(250, 10, 10);
    {
        // The settings are written out when this object is destroyed at the end of the block, so
        // the theme below reads a finished file.
        QSettings ini(m_dir.filePath(style + ".creatortheme"), QSettings::IniFormat);
        // Stored as hexadecimal digits with the alpha value first: 250, 10, 10 becomes "fffa0a0a".
        ini.setValue("Colors/EditorPlaceholderColor", QString::number(mark.rgb(), 16));
        ini.setValue("Style/WidgetStyle", style);
    }
    QSettings ini(m_dir.filePath(style + ".creatortheme"), QSettings::IniFormat);
    auto theme = new Utils::Theme("placeholder");
    theme->readSettings(ini);
    Utils::setGlobalTheme(theme);

    EditorArea area;
    area.resize(600, 400);
    area.split(Qt::Horizontal);
    EditorView *other = child(&area, 0)->view();
    EditorView *current = child(&area, 1)->view();
    EditorManagerPrivate::setCurrentView(current);
    // Renders the view without showing it and picks a point relative to the container, dx from its
    // left edge and dy from its vertical middle.
    const auto pixel = [](EditorView *view, int dx, int dy) {
        const QRect r = view->container()->geometry();
        return QColor(view->grab().toImage().pixel(r.left() + dx, r.top() + r.height() / 2 + dy));
    };
    // Four pixels in from the left edge lies inside the painted shape in both styles. The other
    // view is just as empty but not current, so it must not show the colour there.
    QCOMPARE(pixel(current, 4, 0), mark);
    QVERIFY(pixel(other, 4, 0) != mark);
    const QRect r = current->container()->geometry();
    // One pixel from the corner, where the two styles differ: the flat one covers it and the
    // rounded one does not.
    const QColor corner(current->grab().toImage().pixel(r.left() + 1, r.top() + 1));
    QCOMPARE(corner == mark, cornerFilled);
    // The theme is global, so it is withdrawn before the following tests.
    Utils::setGlobalTheme(nullptr);
    area.unsplitAll();
}

// A click on the bar of a view that is not current leaves the current view as it is.
void tst_EditorView::lockButtonActsOnItsOwnDocument()
{
    EditorArea *area = splitMainArea();
    QVERIFY(area);
    EditorView *left = child(area, 0)->view();
    EditorView *right = child(area, 1)->view();
    // Switched on just while this file is opened, so that one document is read-only and the other
    // is writable.
    m_factory->switches.readOnly = true;
    IEditor *locked = EditorManagerPrivate::openEditor(right, writeFile("lock-b.evf"), Id(),
                                                       EditorManager::NoFlags, nullptr);
    m_factory->switches.readOnly = false;
    IEditor *writable = EditorManagerPrivate::openEditor(left, writeFile("lock-a.evf"), Id(),
                                                         EditorManager::NoFlags, nullptr);
    QVERIFY(locked && writable);
    // The left view is current, while the lock button clicked below belongs to the right one.
    // Acting on the current document would therefore show the wrong file.
    QCOMPARE(EditorManager::currentEditor(), writable);
    auto lock = qobject_cast<QToolButton *>(barPart(right, 2));
    QVERIFY(lock && lock->isEnabled());
    QStringList listed;
    // Has to be set up before the click, which does not return until the modal dialog is closed.
    // It collects the listed files and then rejects the dialog, so that no file is changed.
    TestLib::onNextModalDialog([&listed](QDialog *dialog) {
        for (QTreeWidget *tree : dialog->findChildren<QTreeWidget *>()) {
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                QTreeWidgetItem *item = tree->topLevelItem(row);
                for (int column = 0; column < item->columnCount(); ++column) {
                    // Picks out the file names by their ending, since the other columns hold
                    // different text.
                    if (item->text(column).endsWith(".evf"))
                        listed.append(item->text(column));
                }
            }
        }
        dialog->reject();
    });
    lock->click();
    QCOMPARE(listed, QStringList{"lock-b.evf"});
    EditorManagerPrivate::closeEditorOrDocument(locked);
    EditorManagerPrivate::closeEditorOrDocument(writable);
    area->unsplitAll();
}

// Only the last of several dropped files becomes current; when it cannot be
// opened, the bar still names the document the view shows.
void tst_EditorView::editorAddedInBackgroundLeavesTheBar()
{
    EditorArea area;
    EditorView *view = area.view();
    IEditor *shown = EditorManagerPrivate::openEditor(view, writeFile("shown.evf"), Id(),
                                                      EditorManager::NoFlags, nullptr);
    QVERIFY(shown);
    // The flags open the file in the view without making it current, as for a dropped file that is
    // not the last one.
    IEditor *background = EditorManagerPrivate::openEditor(
        view, writeFile("background.evf"), Id(),
        EditorManager::KeepCurrentEditor | EditorManager::KeepInvisible, nullptr);
    QVERIFY(background);
    QCOMPARE(view->currentEditor(), shown);
    auto list = qobject_cast<QComboBox *>(barPart(view, 4));
    QCOMPARE(list->currentIndex(), DocumentModel::rowOfDocument(shown->document()));
    QCOMPARE(list->toolTip(), QDir::toNativeSeparators(m_dir.filePath("shown.evf")));
    // Nor does its own tool bar replace the shown editor's.
    QVERIFY(shown->toolBar()->isVisibleTo(view->toolBar()));
    // isVisibleTo() is used because the area itself is not shown.
    QVERIFY(!background->toolBar()->isVisibleTo(view->toolBar()));
    EditorManagerPrivate::closeEditorOrDocument(background);
    EditorManagerPrivate::closeEditorOrDocument(shown);
}

void tst_EditorView::documentMovedToAnotherViewKeepsItsChanges_data()
{
    QTest::addColumn<bool>("duplicates");
    QTest::newRow("moved") << false;
    QTest::newRow("duplicated") << true;
}

// The target view gets the dropped file only after the drag has ended in the
// source view, which then learns that its document moved.
void tst_EditorView::documentMovedToAnotherViewKeepsItsChanges()
{
    QFETCH(bool, duplicates);
    EditorArea *area = splitMainArea();
    QVERIFY(area);
    EditorView *source = child(area, 0)->view();
    EditorView *target = child(area, 1)->view();
    QVERIFY(source && target);
    const QString path = writeFile(QString("moved-%1.evf").arg(duplicates));
    auto editor = static_cast<FakeEditor *>(EditorManagerPrivate::openEditor(
        source, path, Id(), EditorManager::NoFlags, nullptr));
    QVERIFY(editor);
    // Decides how the document gets to the target: a duplicable editor gets a twin there, any
    // other one is moved. In both cases a single editor has to be left at the end.
    editor->setDuplicateSupported(duplicates);
    QPointer<IDocument> document = editor->document();
    // Unsaved changes make a wrong order visible: closing the last editor of a modified document
    // would raise a question or lose the changes.
    editor->fakeDocument()->setModified(true);

    Utils::DropMimeData data;
    data.addFile(path);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // Set up before the move is announced. A question that came up would be cancelled and noted,
    // and the check of box->shown below would then fail.
    QSharedPointer<TestLib::ModalBoxSeen> box = TestLib::pressOnNextModalBox({"Cancel"}, 2000);
    // The flag says that the drop stayed inside the application, so the document must not be
    // closed here and now, but only leave this view once it has arrived in the other.
    emit source->toolBar()->currentDocumentMoved(document, true);
    // The document is tested first, as the pointer turns null if it has been deleted.
    QTRY_VERIFY(document && target->editorForDocument(document));
    QVERIFY(!box->shown);
    QVERIFY(document->isModified());
    QTRY_VERIFY(!source->editorForDocument(document));
    // Together with the checks above this means the one editor left is the target's, whether it
    // was moved or duplicated.
    QCOMPARE(DocumentModel::editorsForDocument(document).size(), 1);
    // With the flag cleared, closing the document raises no question about saving.
    static_cast<TestLib::FakeDocument *>(document.data())->setModified(false);
    EditorManagerPrivate::closeEditorOrDocument(target->editorForDocument(document));
    area->unsplitAll();
}

// Dropped on some other widget of the application: when another document
// becomes current next, the moved one stays where it was.
void tst_EditorView::moveThatNeverArrivesClosesNothing()
{
    EditorArea *area = splitMainArea();
    QVERIFY(area);
    EditorView *source = child(area, 0)->view();
    EditorView *other = child(area, 1)->view();
    IEditor *kept = EditorManagerPrivate::openEditor(source, writeFile("kept.evf"), Id(),
                                                     EditorManager::NoFlags, nullptr);
    QVERIFY(kept);
    // A duplicable editor lets the document be opened in the other view later while this editor
    // stays, so both steps below can look for it in the source.
    kept->setDuplicateSupported(true);
    // Announces a move within the application, but no drop follows to open the document elsewhere.
    emit source->toolBar()->currentDocumentMoved(kept->document(), true);
    // Another document becoming current ends the wait for the moved one.
    IEditor *next = EditorManagerPrivate::openEditor(other, writeFile("next.evf"), Id(),
                                                     EditorManager::NoFlags, nullptr);
    QVERIFY(next);
    QCOMPARE(source->editorForDocument(kept->document()), kept);
    // Nor later, once that has passed.
    QVERIFY(EditorManagerPrivate::activateEditorForDocument(other, kept->document(),
                                                            EditorManager::NoFlags));
    // The document is now shown in the other view as well, but that no longer counts as the
    // arrival of the earlier move, so the source keeps its editor.
    QCOMPARE(source->editorForDocument(kept->document()), kept);
    EditorManager::closeAllEditors(false);
    area->unsplitAll();
}

// A drop on a widget that opens files in the current view, which is the source.
void tst_EditorView::moveOpenedInTheSameViewStays()
{
    EditorArea *area = splitMainArea();
    QVERIFY(area);
    EditorView *source = child(area, 0)->view();
    IEditor *kept = EditorManagerPrivate::openEditor(source, writeFile("same-view.evf"), Id(),
                                                     EditorManager::NoFlags, nullptr);
    // Makes a second document current, so that activating the first one afterwards is a real
    // change of the current editor.
    QVERIFY(EditorManagerPrivate::openEditor(source, writeFile("same-view-other.evf"), Id(),
                                             EditorManager::NoFlags, nullptr));
    QVERIFY(kept);
    QPointer<IDocument> document = kept->document();
    // The document is then activated in the very view it came from. Taking its editor out of the
    // source would here close the only one there is, and the document with it.
    emit source->toolBar()->currentDocumentMoved(document, true);
    QVERIFY(EditorManagerPrivate::activateEditorForDocument(source, document,
                                                            EditorManager::NoFlags));
    QVERIFY(document);
    // The editor is still the same object: it was neither closed and opened again nor replaced by
    // a duplicate.
    QCOMPARE(source->currentEditor(), kept);
    EditorManager::closeAllEditors(false);
    area->unsplitAll();
}

// Supplies a main() that creates the QApplication the widgets need and then runs the slots of the
// class.
QTEST_MAIN(tst_EditorView)

#include "tst_editorview.moc"
