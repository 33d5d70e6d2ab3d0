/*
 * Runs OpenEditorsWidget against a real EditorManager and DocumentModel, with fake editors on
 * files in a temporary directory. The managers and the editor factory are built once and shared,
 * while each test gets its own widget and closes its editors at the end, so the next one starts
 * with an empty list. Tests open documents through open() and then read the widget's model,
 * selection and current index. Activation and context menu requests are made by emitting the
 * view's signals directly, so no result depends on how a style turns clicks into activation.
 */
#include <testlib/fakeeditorkit.h>

#include <core/actionmanager/actionmanager.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/ieditor.h>
#include <core/editormanager/openeditorsview.h>
#include <core/idocument.h>

#include <extensionsystem/pluginmanager.h>

#include <QAbstractItemModelTester>
#include <QAbstractProxyModel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;
using TestLib::FakeEditor;

class tst_OpenEditorsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void factoryInPool();
    void proxyHidesNoDocumentRow();
    void selectionFollowsCurrentEditor();
    void currentRowIsScrolledIntoView();
    void clickActivatesRow();
    void closeButtonClosesAndKeepsSelection();
    void closeKeysCloseDocument();
    void displayChangeUpdatesRow();
    void contextMenuEntry_data();
    void contextMenuEntry();

private:
    IEditor *open(const QString &name);
    QStringList rowNames() const;
    QModelIndex rowOf(IEditor *editor) const;
    int selectedRow() const;

    // Members are destroyed in reverse order, so the directory outlives the settings and managers
    // that use files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
    std::unique_ptr<OpenEditorsWidget> m_view;
};

IEditor *tst_OpenEditorsView::open(const QString &name)
{
    // The directory lasts for the whole run, so a name used by an earlier test already has its
    // file; it is written only the first time.
    const QString path = QFile::exists(m_dir.filePath(name))
            ? m_dir.filePath(name) : TestLib::writeEditorFile(QDir(m_dir.path()), name);
    return EditorManager::openEditor(path);
}

// Reads the display text through the widget's model, so a modified document shows up with its
// trailing "*".
QStringList tst_OpenEditorsView::rowNames() const
{
    QStringList names;
    QAbstractItemModel *model = m_view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QModelIndex tst_OpenEditorsView::rowOf(IEditor *editor) const
{
    // indexOfDocument() is used as a row of the widget's model without an offset, because that
    // model leaves out the "<no document>" row. With a.txt and b.txt open, b.txt is row 1.
    return m_view->model()->index(DocumentModel::indexOfDocument(editor->document()), 0);
}

int tst_OpenEditorsView::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    // Gives -1 both for no selected row and for several, so a comparison with a row number also
    // proves that the selection is single.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void tst_OpenEditorsView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<IEditor *>();
    m_pluginManager.reset(new PluginManager);
    // The settings live in the temporary directory and are set before the managers are created.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    EditorManagerPrivate::extensionsInitialized();
    m_factory.reset(new TestLib::FakeEditorFactory);
    // The object pool is where the editor manager can find the factory, so this has to come before
    // the first open().
    PluginManager::addObject(m_factory.get());
}

void tst_OpenEditorsView::cleanupTestCase()
{
    // The factory leaves the pool while it is still alive; the managers then go in the reverse
    // order of their creation.
    PluginManager::removeObject(m_factory.get());
    m_editorManager.reset();
    m_documentManager.reset();
    m_actionManager.reset();
}

void tst_OpenEditorsView::init()
{
    m_view.reset(new OpenEditorsWidget);
    m_view->resize(300, 400);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_OpenEditorsView::cleanup()
{
    // The widget goes first, so closing the editors no longer passes through it.
    // displayChangeUpdatesRow() leaves a modified document behind, and the closing must not stop
    // to ask about it.
    m_view.reset();
    EditorManager::closeAllEditors(false);
}

void tst_OpenEditorsView::factoryInPool()
{
    // The test itself adds only an editor factory to the pool, so the navigation factory found
    // here was registered by the managers' own setup.
    const QList<INavigationWidgetFactory *> factories
            = PluginManager::objectsOfType<INavigationWidgetFactory>();
    QCOMPARE(factories.size(), 1);
    INavigationWidgetFactory *factory = factories.first();
    QCOMPARE(factory->id(), Id("Open Documents"));
    QCOMPARE(factory->displayName(), QString("Open Documents"));
    QCOMPARE(factory->priority(), 200);
    QCOMPARE(factory->activationSequence(), QKeySequence("Alt+O"));

    const NavigationView view = factory->createWidget();
    // Deletes the created widget at the end of the test, also when a failing check returns early.
    std::unique_ptr<QWidget> widget(view.widget);
    QVERIFY(qobject_cast<OpenEditorsWidget *>(widget.get()));
    QCOMPARE(widget->windowTitle(), QString("Open Documents"));
    QCOMPARE(qobject_cast<OpenEditorsWidget *>(widget.get())->dragDropMode(),
             QAbstractItemView::DragOnly);
    QVERIFY(view.toolButtons.isEmpty());
}

void tst_OpenEditorsView::proxyHidesNoDocumentRow()
{
    QAbstractItemModel *proxy = m_view->model();
    // The tester stays connected for the whole test, so it also checks the row insertions and
    // removals caused by opening and closing below.
    QAbstractItemModelTester tester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(DocumentModel::model()->rowCount(), 1);  // "<no document>"
    QCOMPARE(proxy->rowCount(), 0);
    QVERIFY(!proxy->index(0, 0).isValid());
    auto mapping = qobject_cast<QAbstractProxyModel *>(proxy);
    QVERIFY(mapping);
    QVERIFY(!mapping->mapFromSource(DocumentModel::model()->index(0, 0)).isValid());

    open("b.txt");
    open("a.txt");
    open("c.txt");
    // The files were opened as b, a, c: rows are sorted by name, not by order of opening.
    QCOMPARE(rowNames(), QStringList({"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(proxy->columnCount(), DocumentModel::model()->columnCount());
    // With three rows and two columns, row 3 and column 2 are the first ones out of range.
    QVERIFY(!proxy->index(3, 0).isValid());
    QVERIFY(!proxy->index(0, 2).isValid());
    QCOMPARE(proxy->rowCount(proxy->index(0, 0)), 0);

    EditorManager::closeDocument(DocumentModel::documentForFilePath(m_dir.filePath("b.txt")));
    QCOMPARE(rowNames(), QStringList({"a.txt", "c.txt"}));
    EditorManager::closeAllEditors(false);
    // The source model falls back to its "<no document>" row here, and the proxy must still be
    // empty.
    QCOMPARE(proxy->rowCount(), 0);
}

void tst_OpenEditorsView::selectionFollowsCurrentEditor()
{
    IEditor *a = open("a.txt");
    QCOMPARE(selectedRow(), 0);
    IEditor *b = open("b.txt");
    QCOMPARE(selectedRow(), 1);
    // The current index has to move along with the selection, because the close keys act on it.
    QCOMPARE(m_view->currentIndex(), rowOf(b));

    EditorManager::activateEditor(a);
    QCOMPARE(selectedRow(), 0);
    QCOMPARE(m_view->currentIndex(), rowOf(a));

    // No current editor while documents stay open: nothing is selected.
    emit EditorManager::instance()->currentEditorChanged(nullptr);
    QVERIFY(m_view->selectionModel()->selectedRows().isEmpty());

    // The other way to lose the current editor: the documents themselves go away.
    EditorManager::closeAllEditors(false);
    QVERIFY(!EditorManager::currentEditor());
    QVERIFY(m_view->selectionModel()->selectedRows().isEmpty());
}

void tst_OpenEditorsView::currentRowIsScrolledIntoView()
{
    IEditor *first = open("scroll-00.txt");
    // The number is padded to two digits, so 1 gives "scroll-01.txt" and sorting by name keeps the
    // numeric order. Row 0 thus stays the first file.
    for (int i = 1; i < 60; ++i)
        QVERIFY(open(QString("scroll-%1.txt").arg(i, 2, 10, QChar('0'))));
    const QRect shown = m_view->viewport()->rect();
    // Sixty rows do not fit into the 400 pixel high widget, and each opened editor scrolled the
    // list towards its end. If the first row were still visible, the check after activation would
    // prove nothing.
    QVERIFY(!shown.contains(m_view->visualRect(rowOf(first))));
    EditorManager::activateEditor(first);
    QVERIFY(shown.contains(m_view->visualRect(rowOf(first))));
}

void tst_OpenEditorsView::clickActivatesRow()
{
    IEditor *a = open("a.txt");
    open("b.txt");
    QCOMPARE(EditorManager::currentEditor()->document()->filePath().fileName(), QString("b.txt"));

    emit m_view->activated(rowOf(a));
    QCOMPARE(EditorManager::currentEditor(), a);
    QCOMPARE(selectedRow(), 0);
}

void tst_OpenEditorsView::closeButtonClosesAndKeepsSelection()
{
    open("a.txt");
    open("b.txt");
    IEditor *c = open("c.txt");
    QCOMPARE(selectedRow(), 2);

    // The close button of the row above the current one.
    emit m_view->activated(m_view->model()->index(1, 1));
    // Activating column 1 closes the row instead of opening it. With b.txt gone, c.txt moves from
    // row 2 to row 1 and must stay both current and selected.
    QCOMPARE(rowNames(), QStringList({"a.txt", "c.txt"}));
    QCOMPARE(EditorManager::currentEditor(), c);
    QCOMPARE(selectedRow(), 1);
}

void tst_OpenEditorsView::closeKeysCloseDocument()
{
    open("a.txt");
    open("b.txt");
    // Makes a.txt current in the view without activating it, since the key closes the view's
    // current row. b.txt then moves from row 1 to row 0 and is selected there.
    m_view->setCurrentIndex(m_view->model()->index(0, 0));
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(rowNames(), QStringList({"b.txt"}));
    QCOMPARE(selectedRow(), 0);
}

void tst_OpenEditorsView::displayChangeUpdatesRow()
{
    open("a.txt");
    auto b = static_cast<FakeEditor *>(open("b.txt"));
    // The spy listens to the widget's model, not to DocumentModel, so the source row must arrive
    // translated: b.txt is source row 2, after "<no document>" and a.txt, but row 1 here.
    QSignalSpy spy(m_view->model(), &QAbstractItemModel::dataChanged);
    b->fakeDocument()->setModified(true);
    // One change may be reported more than once, so the test looks at the last signal instead of
    // an exact count.
    QVERIFY(!spy.isEmpty());
    const QModelIndex changed = spy.last().at(0).value<QModelIndex>();
    QCOMPARE(changed.row(), 1);
    QCOMPARE(rowNames().at(1), QString("b.txt*"));
}

void tst_OpenEditorsView::contextMenuEntry_data()
{
    QTest::addColumn<bool>("onRow");
    QTest::newRow("on-row") << true;
    QTest::newRow("below-last-row") << false;
}

void tst_OpenEditorsView::contextMenuEntry()
{
    QFETCH(bool, onRow);

    open("a.txt");
    IEditor *b = open("b.txt");
    const QPoint pos = onRow ? m_view->visualRect(rowOf(b)).center()
                             : QPoint(10, m_view->viewport()->height() - 5);
    QStringList shown;
    // Queued before the request, because a menu that runs its own event loop would hold up the
    // emit below. The timer then fires inside that loop, notes the entries and closes the menu. If
    // no menu is open, the list stays empty and the check fails.
    QTimer::singleShot(0, this, [&shown] {
        if (auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                shown << action->text();
            menu->close();
        }
    });
    emit m_view->customContextMenuRequested(pos);
    // The close entry names the row's document, or none below the rows.
    QVERIFY2(shown.contains(onRow ? QString("Close \"b.txt\"") : QString("Close Editor")),
             qPrintable(shown.join(" | ")));
}

QTEST_MAIN(tst_OpenEditorsView)

#include "tst_openeditorsview.moc"
