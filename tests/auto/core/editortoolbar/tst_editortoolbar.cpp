/*
 * Drives an EditorToolBar with fake editors and checks its buttons, document list, tool tips and
 * signals. Before each test, init() builds a fresh document model, action manager, parent widget
 * and bar; newEditor() then makes an editor known to both the model and the bar. Tests reach the
 * bar's widgets by their position in its layout, so the Part values have to follow that layout.
 * The bar is a child of m_view, which cleanup() deletes first, so the bar is gone before the
 * editors it was given.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/ieditor.h>
#include <core/editortoolbar.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/shownplaintext.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using Utils::FileName;

namespace {

// Read-only state switched by the test; the disk cannot say so for root.
class SwitchableDocument : public TestLib::FakeDocument
{
public:
    // Flipping readOnly emits nothing: a test either sets it before the document is shown or emits
    // changed() itself.
    bool isFileReadOnly() const override { return readOnly; }
    bool readOnly = false;
};

class FakeEditor : public TestLib::FakeEditor
{
public:
    // newEditor() passes a temporary shared pointer, so this reference stays valid through the
    // pointer handed to the base class.
    FakeEditor(const QSharedPointer<SwitchableDocument> &document, bool withToolBar)
        : TestLib::FakeEditor(document), m_document(*document), m_withToolBar(withToolBar)
    {}
    // Null stands for an editor that brings no tool bar, a case the bar has to accept.
    QWidget *toolBar() override { return m_withToolBar ? TestLib::FakeEditor::toolBar() : nullptr; }

    SwitchableDocument &m_document;

private:
    bool m_withToolBar;
};

// The bar's parts in layout order.
enum Part { BackButton, ForwardButton, LockButton, DragHandle, EditorList, CloseButton,
            // The values double as layout indexes, from 0 for BackButton to 8 for
            // CloseSplitButton; a widget inserted in the bar shifts all that follow it.
            ToolBarArea, SplitButton, CloseSplitButton };

} // namespace

class tst_EditorToolBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void currentEditor();
    void fileNameToolTipShowsAsText();
    void documentStatus_data();
    void documentStatus();
    void statusFollowsTheShownDocumentOnly();
    void editorAddedLaterLeavesTheShownDocument();
    void removedEditorTakesItsToolBarBack();
    void buttonsEmitSignals();
    void dragHandleClickOpensMenu();
    void closeButtonToolTipFollowsShortcut();

private:
    // Null if the widget at that position is not a T. Without a type argument it gives the plain
    // QWidget, enough for enabled, visible and tool tip checks.
    template<typename T = QWidget>
    T *part(Part p) const { return qobject_cast<T *>(m_toolBar->layout()->itemAt(p)->widget()); }
    FakeEditor *newEditor(const QString &relativePath, bool withToolBar = false);

    QTemporaryDir m_dir;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<QWidget> m_view;
    // Owned by m_view through the parent relation, so it dangles once m_view is reset and has to
    // be assigned again with a new view.
    EditorToolBar *m_toolBar = nullptr;
    // Held by pointer so that the addresses newEditor() returned stay valid when the vector grows.
    std::vector<std::unique_ptr<FakeEditor>> m_editors;
};

void tst_EditorToolBar::initTestCase()
{
    Q_INIT_RESOURCE(core);
    QVERIFY(m_dir.isValid());
}

void tst_EditorToolBar::init()
{
    // Comes before the bar, whose document list shows this model.
    DocumentModel::init();
    m_actionManager = std::make_unique<ActionManager>();
    m_view = std::make_unique<QWidget>();
    m_toolBar = new EditorToolBar(m_view.get());
}

void tst_EditorToolBar::cleanup()
{
    // The shortcut test leaves this pointer null, which reset() accepts.
    m_view.reset();
    m_editors.clear();
    m_actionManager.reset();
    DocumentModel::destroy();
}

FakeEditor *tst_EditorToolBar::newEditor(const QString &relativePath, bool withToolBar)
{
    m_editors.push_back(
        std::make_unique<FakeEditor>(QSharedPointer<SwitchableDocument>::create(), withToolBar));
    FakeEditor *editor = m_editors.back().get();
    // An empty path gives an unnamed document with just a display name. The name is set before the
    // editor is added, so the model and the bar see it from the start. The file itself need not
    // exist.
    if (!relativePath.isEmpty())
        editor->document()->setFilePath(FileName::fromString(m_dir.filePath(relativePath)));
    else
        editor->document()->setPreferredDisplayName("untitled");
    DocumentModel::addEditor(editor);
    m_toolBar->addEditor(editor);
    return editor;
}

// The slash of "</b>" puts the file in the folder "a<b>x<".
void tst_EditorToolBar::fileNameToolTipShowsAsText()
{
    // Holds a tag, an entity and an image element. Read as rich text, "&amp;" would shrink to "&"
    // and the tags would vanish. The slashes of the image source are written as "&#47;" because a
    // plain slash would split the path further.
    const QString name = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>.cpp";
    FakeEditor *editor = newEditor(name, true);
    m_toolBar->setCurrentEditor(editor);
    const TestLib::ShownPlainText shown
            = TestLib::shownPlainText(part<QComboBox>(EditorList)->toolTip());
    QCOMPARE(shown.text, QDir::toNativeSeparators(m_dir.filePath(name)));
    QCOMPARE(shown.images, 0);
}

void tst_EditorToolBar::currentEditor()
{
    FakeEditor *first = newEditor("a.cpp", true);
    FakeEditor *second = newEditor("b.cpp", true);
    FakeEditor *plain = newEditor("c.cpp");
    // isVisible() is false for any widget inside a hidden window, so without this the "not
    // visible" checks would prove nothing.
    m_view->show();

    auto list = part<QComboBox>(EditorList);
    // Sharing the model makes the list's indexes equal to the model's rows, which the comparisons
    // with rowOfDocument() rely on.
    QCOMPARE(list->model(), DocumentModel::model());
    // An added editor's own tool bar waits until that editor is made current.
    QVERIFY(!second->toolBar()->isVisible());
    QVERIFY(!first->toolBar()->isVisible());
    QCOMPARE(second->toolBar()->parentWidget(), part(ToolBarArea));

    m_toolBar->setCurrentEditor(first);
    QCOMPARE(list->currentIndex(), DocumentModel::rowOfDocument(first->document()));
    QCOMPARE(list->currentText(), QString("a.cpp"));
    QCOMPARE(list->toolTip(), QDir::toNativeSeparators(m_dir.filePath("a.cpp")));
    QVERIFY(part(CloseButton)->isEnabled());
    QVERIFY(first->toolBar()->isVisible());
    QVERIFY(!second->toolBar()->isVisible());
    QCOMPARE(first->toolBar()->parentWidget(), part(ToolBarArea));

    // This editor's toolBar() is null: the previous editor's tool bar must go even though no other
    // replaces it.
    m_toolBar->setCurrentEditor(plain);
    QVERIFY(!first->toolBar()->isVisible());
    QVERIFY(!second->toolBar()->isVisible());
    QCOMPARE(list->currentText(), QString("c.cpp"));

    // With no editor the list falls back to row 0, the model's entry for "no document".
    m_toolBar->setCurrentEditor(nullptr);
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->currentText(), QString("<no document>"));
    QVERIFY(!part(CloseButton)->isEnabled());
    QVERIFY(!part(LockButton)->isEnabled());
    QVERIFY(list->toolTip().isEmpty());
}

// QtTest calls this after initTestCase() but before init(), so m_dir can be used here while
// m_toolBar cannot.
void tst_EditorToolBar::documentStatus_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("lockEnabled");
    QTest::addColumn<QString>("lockToolTip");
    QTest::addColumn<int>("lockIcon");   // 0 none, 1 locked, 2 unlocked
    QTest::addColumn<QString>("listToolTip");

    QTest::newRow("no-path") << QString() << false << false << QString() << 0
                             << QString("untitled");
    QTest::newRow("read-only") << "x.cpp" << true << true << "Make Writable" << 1
                               << QDir::toNativeSeparators(m_dir.filePath("x.cpp"));
    QTest::newRow("writable") << "x.cpp" << false << false << "File is writable" << 2
                              << QDir::toNativeSeparators(m_dir.filePath("x.cpp"));
}

void tst_EditorToolBar::documentStatus()
{
    QFETCH(QString, path);
    QFETCH(bool, readOnly);
    QFETCH(bool, lockEnabled);
    QFETCH(QString, lockToolTip);
    QFETCH(int, lockIcon);
    QFETCH(QString, listToolTip);

    FakeEditor *editor = newEditor(path);
    // Set before the editor is made current, so the bar reads the right state without a changed()
    // signal.
    editor->m_document.readOnly = readOnly;
    m_toolBar->setCurrentEditor(editor);

    auto lock = part<QToolButton>(LockButton);
    QCOMPARE(lock->isEnabled(), lockEnabled);
    QCOMPARE(lock->toolTip(), lockToolTip);
    // Copies of one icon share a cache key, so equal keys mean the same icon without rendering it.
    // A default QIcon has the key 0, which serves as "none".
    const qint64 expectedIcon = lockIcon == 1 ? DocumentModel::lockedIcon().cacheKey()
                              : lockIcon == 2 ? DocumentModel::unlockedIcon().cacheKey()
                                              : QIcon().cacheKey();
    QCOMPARE(lock->icon().cacheKey(), expectedIcon);
    if (path.isEmpty())
        QVERIFY(part<QToolButton>(DragHandle)->icon().isNull());
    QCOMPARE(part(EditorList)->toolTip(), listToolTip);
    QVERIFY(part(CloseButton)->isEnabled());
}

void tst_EditorToolBar::statusFollowsTheShownDocumentOnly()
{
    FakeEditor *shown = newEditor("shown.cpp");
    FakeEditor *other = newEditor("other.cpp");
    m_toolBar->setCurrentEditor(shown);
    auto lock = part<QToolButton>(LockButton);
    QVERIFY(!lock->isEnabled());

    // The bar knows this document too, but does not show it, so its signal must leave the lock
    // button alone.
    other->m_document.readOnly = true;
    emit other->document()->changed();
    QVERIFY(!lock->isEnabled());

    shown->m_document.readOnly = true;
    emit shown->document()->changed();
    QVERIFY(lock->isEnabled());
    QCOMPARE(lock->toolTip(), QString("Make Writable"));

    shown->m_document.readOnly = false;
    emit shown->document()->changed();
    QVERIFY(!lock->isEnabled());
    QCOMPARE(lock->toolTip(), QString("File is writable"));
}

void tst_EditorToolBar::editorAddedLaterLeavesTheShownDocument()
{
    FakeEditor *shown = newEditor("shown.cpp");
    m_toolBar->setCurrentEditor(shown);
    FakeEditor *added = newEditor("added.cpp");
    // Read-only unlike the shown document: if the bar wrongly followed the added one, the lock
    // button would become enabled and the last check would fail.
    added->m_document.readOnly = true;
    emit added->document()->changed();
    auto list = part<QComboBox>(EditorList);
    QCOMPARE(list->currentIndex(), DocumentModel::rowOfDocument(shown->document()));
    QCOMPARE(list->toolTip(), QDir::toNativeSeparators(m_dir.filePath("shown.cpp")));
    QVERIFY(!part(LockButton)->isEnabled());
}

void tst_EditorToolBar::removedEditorTakesItsToolBarBack()
{
    FakeEditor *editor = newEditor("a.cpp", true);
    m_view->show();
    m_toolBar->setCurrentEditor(editor);
    QVERIFY(editor->toolBar()->isVisible());

    // The tool bar has to come back hidden and without a parent, so that it no longer depends on
    // the bar's lifetime.
    m_toolBar->removeToolbarForEditor(editor);
    QVERIFY(!editor->toolBar()->parentWidget());
    QVERIFY(!editor->toolBar()->isVisible());

    // The bar no longer follows the document.
    editor->m_document.readOnly = true;
    emit editor->document()->changed();
    QVERIFY(!part(LockButton)->isEnabled());
}

void tst_EditorToolBar::buttonsEmitSignals()
{
    newEditor("a.cpp");
    newEditor("b.cpp");
    QSignalSpy close(m_toolBar, &EditorToolBar::closeClicked);
    QSignalSpy back(m_toolBar, &EditorToolBar::goBackClicked);
    QSignalSpy forward(m_toolBar, &EditorToolBar::goForwardClicked);
    QSignalSpy horizontal(m_toolBar, &EditorToolBar::horizontalSplitClicked);
    QSignalSpy vertical(m_toolBar, &EditorToolBar::verticalSplitClicked);
    QSignalSpy newWindow(m_toolBar, &EditorToolBar::splitNewWindowClicked);
    QSignalSpy closeSplit(m_toolBar, &EditorToolBar::closeSplitClicked);
    QSignalSpy activated(m_toolBar, &EditorToolBar::listSelectionActivated);

    QVERIFY(!part(BackButton)->isEnabled());
    QVERIFY(!part(ForwardButton)->isEnabled());
    // click() does nothing on a disabled button, so both have to be enabled before they can be
    // counted.
    m_toolBar->setCanGoBack(true);
    m_toolBar->setCanGoForward(true);
    part<QToolButton>(BackButton)->click();
    part<QToolButton>(ForwardButton)->click();
    // Back and forward arrive within click() itself, unlike the signals checked further down.
    QCOMPARE(back.count(), 1);
    QCOMPARE(forward.count(), 1);
    m_toolBar->setCanGoBack(false);
    QVERIFY(!part<QToolButton>(BackButton)->isEnabled());

    m_toolBar->setCurrentEditor(m_editors.front().get());
    part<QToolButton>(CloseButton)->click();
    // The actions are triggered directly, without opening the menu. Their order is part of the
    // check, since they are told apart by index.
    const QList<QAction *> splitActions = part<QToolButton>(SplitButton)->menu()->actions();
    QCOMPARE(splitActions.size(), 3);
    QCOMPARE(splitActions.at(0)->text(), QString("Split"));
    QCOMPARE(splitActions.at(1)->text(), QString("Split Side by Side"));
    QCOMPARE(splitActions.at(2)->text(), QString("Open in New Window"));
    for (QAction *action : splitActions)
        action->trigger();
    part<QToolButton>(CloseSplitButton)->click();
    // All of these are queued, so the view acts after the click returned.
    QCOMPARE(close.count() + horizontal.count() + closeSplit.count(), 0);
    // Waiting for the first one is enough: all were posted before the event loop ran, and one pass
    // delivers them together.
    QTRY_COMPARE(close.count(), 1);
    QCOMPARE(horizontal.count(), 1);
    QCOMPARE(vertical.count(), 1);
    QCOMPARE(newWindow.count(), 1);
    QCOMPARE(closeSplit.count(), 1);

    auto list = part<QComboBox>(EditorList);
    // Row 0 is the "no document" entry, so with two documents 2 is the last row; it has to come
    // through unchanged.
    emit list->activated(2);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), 2);

    m_view->show();
    QVERIFY(part(CloseSplitButton)->isVisible());
    // Disabling hides the button rather than greying it out, hence the visibility check in a shown
    // window.
    m_toolBar->setCloseSplitEnabled(false);
    QVERIFY(!part(CloseSplitButton)->isVisible());
}

void tst_EditorToolBar::dragHandleClickOpensMenu()
{
    FakeEditor *editor = newEditor("a.cpp");
    m_toolBar->setCurrentEditor(editor);
    int provided = 0;
    // Counts its calls, so the test can tell at which step the menu is filled: on release, not on
    // press or a small move.
    m_toolBar->setMenuProvider([&provided](QMenu *menu) {
        ++provided;
        menu->addAction("Close Document");
    });
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));

    auto handle = part<QToolButton>(DragHandle);
    QTest::mousePress(handle, Qt::LeftButton);
    QCOMPARE(provided, 0);
    QVERIFY(!handle->isDown()); // the button never saw the press
    // Moving less than the drag distance starts nothing.
    const QPoint near = handle->rect().center() + QPoint(1, 1); // the press was at the centre
    // A move event names no button as its cause; the held one is in the second button argument.
    QMouseEvent move(QEvent::MouseMove, near, handle->mapToGlobal(near), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QCOMPARE(provided, 0);
    // A started drag leaves a QDrag among the bar's children, so counting them shows whether one
    // began.
    QVERIFY(m_toolBar->findChildren<QDrag *>().isEmpty());

    QPointer<QMenu> shownMenu;
    // Scheduled before the release, so that it fires from the event loop the menu runs while the
    // release is still being handled, and closes the menu again.
    QTimer::singleShot(0, this, [&shownMenu] {
        shownMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (shownMenu)
            shownMenu->close();
    });
    QTest::mouseRelease(handle, Qt::LeftButton);
    QCOMPARE(provided, 1);
    QVERIFY(shownMenu);
    // The single entry is the one the provider added.
    QCOMPARE(shownMenu->actions().size(), 1);

    // From the drag distance on, a drag starts; nobody takes its drop here.
    QSignalSpy moved(m_toolBar, &EditorToolBar::currentDocumentMoved);
    QTest::mousePress(handle, Qt::LeftButton);
    // Exactly the drag distance, so the limit itself is covered.
    const QPoint far = handle->rect().center() + QPoint(QApplication::startDragDistance(), 0);
    QMouseEvent longMove(QEvent::MouseMove, far, handle->mapToGlobal(far), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &longMove);
    QCOMPARE(m_toolBar->findChildren<QDrag *>().size(), 1);
    QCOMPARE(moved.count(), 0);

    // Only the left button drags, and only a document.
    QMouseEvent rightMove(QEvent::MouseMove, far, handle->mapToGlobal(far), Qt::NoButton,
                          Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &rightMove);
    QCOMPARE(m_toolBar->findChildren<QDrag *>().size(), 1);
    // The same left-button move that started a drag above must now leave the count at 1, as there
    // is no document to drag.
    m_toolBar->setCurrentEditor(nullptr);
    QApplication::sendEvent(handle, &longMove);
    QCOMPARE(m_toolBar->findChildren<QDrag *>().size(), 1);
}

void tst_EditorToolBar::closeButtonToolTipFollowsShortcut()
{
    // The commands exist before the bars of the views are built.
    m_view.reset();
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat));
    QAction closeAction("Close");
    QAction splitAction("Remove");
    Command *closeCommand = ActionManager::registerAction(&closeAction, "Vortane.Close");
    Command *splitCommand = ActionManager::registerAction(&splitAction,
                                                          "Vortane.RemoveCurrentSplit");
    closeCommand->setKeySequence(QKeySequence("Ctrl+W"));
    m_view = std::make_unique<QWidget>();
    m_toolBar = new EditorToolBar(m_view.get());

    // The command formats the expected text itself, which keeps the test independent of the
    // platform's shortcut style. The next check makes sure the shortcut is really in it.
    QCOMPARE(part(CloseButton)->toolTip(),
             closeCommand->stringWithAppendedShortcut("Close Document"));
    QVERIFY(part(CloseButton)->toolTip().contains(QKeySequence("Ctrl+W").toString(
        QKeySequence::NativeText)));

    // A new shortcut for the split command alone leaves its tool tip as it was; the text is
    // renewed when the close command's shortcut changes, as the checks below show with Ctrl+E.
    const QString splitToolTip = part(CloseSplitButton)->toolTip();
    splitCommand->setKeySequence(QKeySequence("Ctrl+E"));
    QCOMPARE(part(CloseSplitButton)->toolTip(), splitToolTip);

    closeCommand->setKeySequence(QKeySequence("Ctrl+Shift+W"));
    QCOMPARE(part(CloseButton)->toolTip(),
             closeCommand->stringWithAppendedShortcut("Close Document"));
    QCOMPARE(part(CloseSplitButton)->toolTip(),
             splitCommand->stringWithAppendedShortcut("Remove Split"));

    // The bar goes before the commands it shows and before the local actions behind them.
    m_view.reset();
    ActionManager::unregisterAction(&closeAction, "Vortane.Close");
    ActionManager::unregisterAction(&splitAction, "Vortane.RemoveCurrentSplit");
}

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(tst_EditorToolBar)

#include "tst_editortoolbar.moc"
