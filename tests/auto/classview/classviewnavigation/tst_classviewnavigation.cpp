/*
 * Checks the pane, its item model and its factory on one project that stays in the session for the
 * whole run. Each test makes a Manager first and then its panes through the factory; the panes are
 * locals, so they are gone before cleanup() destroys the Manager. Trees arrive asynchronously
 * after a pane is shown, so the tests poll the model until the expected rows are there. find()
 * fetches rows on its way down and rows() only reads them, a difference several checks depend on.
 */
#include <classview/classviewconstants.h>
#include <classview/classviewmanager.h>
#include <classview/classviewnavigationwidget.h>
#include <classview/classviewnavigationwidgetfactory.h>
#include <classview/classviewtreeitemmodel.h>

#include <testlib/fakeproject.h>
#include <testlib/followsymbolproject.h>

#include <core/icore.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/dropsupport.h>

#include <QSettings>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace ClassView;
using namespace ClassView::Internal;
using ProjectExplorer::FileNode;
using ProjectExplorer::ProjectNode;
using ProjectExplorer::SessionManager;

namespace {

const char shapesHeader[] =
        "namespace Geo {\n"
        "class Shape\n"
        "{\n"
        "public:\n"
        "    int area(char unit);\n"
        "    int m_size;\n"
        "};\n"
        "}\n"
        "int f(char);\n"
        "class Plain {\n"
        "    class b {};\n"
        "    template <typename T> class Box {};\n"
        "    void put(Box<b> x);\n"
        "};\n";

// Compared with the first text, m_size gives way to grow, and Rect and Tri join Geo. Rect sorts
// before Shape, so Shape moves from row 0 to row 1 and its index has to follow.
const char shapesEdited[] =
        "namespace Geo {\n"
        "class Shape\n"
        "{\n"
        "public:\n"
        "    int area(char unit);\n"
        "    void grow();\n"
        "};\n"
        "class Rect {};\n"
        "class Tri {};\n"
        "}\n"
        "int f(char);\n"
        "class Plain {};\n";

const char oneHeader[] = "namespace N {\nclass C {};\n}\n";
const char twoHeader[] = "namespace N {\nclass C {};\n}\n";
// Belongs to the subproject, so Deep is a direct row of P only in flat mode.
const char subHeader[] = "class Deep {};\n";

FileNode *fileNode(const QString &path)
{
    return new FileNode(Utils::FileName::fromString(path), ProjectExplorer::HeaderType, false);
}

} // namespace

// The Class View pane, its model and its factory over the real parser thread
// and code model, with a project of the session.
class tst_ClassViewNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void factoryAndSettings();
    void rowTexts_data();
    void rowTexts();
    void updateKeepsExpansion();
    void panesShareFlatMode();
    void doubleClickExpandsOnlyProjects();
    void dragAndActivation();

private:
    // Null when the factory's widget is of another type or does not come with exactly one button.
    std::unique_ptr<NavigationWidget> newPane();
    static QTreeView *view(NavigationWidget *pane) { return pane->findChild<QTreeView *>(); }
    // The index under the row names ("P/Geo/Shape"), fetched on the way.
    static QModelIndex find(QAbstractItemModel *model, const QString &path);
    // Never fetches, so it shows just the rows that are already there. An invalid parent means the
    // top level, so while find() fails the result is the project row or nothing, and a polled
    // comparison simply goes on.
    static QString rows(QAbstractItemModel *model, const QModelIndex &parent);
    // What a tool tip shows of the text: markup is rendered, as the tool tip does.
    static QString shownTip(const QString &tip);

    TestLib::FollowSymbolProject m_project;
    std::unique_ptr<Manager> m_manager;
};

// Builds P with three headers of its own and a subproject Sub that holds the fourth. The files are
// indexed before the project enters the session.
void tst_ClassViewNavigation::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    QVERIFY(m_project.write("shapes.h", shapesHeader));
    QVERIFY(m_project.write("one.h", oneHeader));
    QVERIFY(m_project.write("two.h", twoHeader));
    QVERIFY(m_project.write("sub/sub.h", subHeader));
    QVERIFY(m_project.index({"shapes.h", "one.h", "two.h", "sub/sub.h"}));

    const QStringList top = {m_project.path("shapes.h"), m_project.path("one.h"),
                             m_project.path("two.h")};
    // The project's own list names all four files; only the nodes added below tell which of them
    // belong to Sub.
    auto project = new TestLib::FakeProject("P", top + QStringList(m_project.path("sub/sub.h")),
                                            m_project.path("p.pro"));
    project->rootProjectNode()->addFileNodes({fileNode(top.at(0)), fileNode(top.at(1)),
                                              fileNode(top.at(2))});
    auto sub = new ProjectNode(Utils::FileName::fromString(m_project.path("sub/sub.pro")));
    sub->setDisplayName("Sub");
    sub->addFileNodes({fileNode(m_project.path("sub/sub.h"))});
    project->rootProjectNode()->addProjectNodes({sub});
    SessionManager::addProject(project);
}

// The project is shared by the tests, so it leaves the session here and not in cleanup().
void tst_ClassViewNavigation::cleanupTestCase()
{
    SessionManager::removeProjects(SessionManager::projects());
    m_project.tearDown();
}

void tst_ClassViewNavigation::init()
{
    m_manager = std::make_unique<Manager>();
}

void tst_ClassViewNavigation::cleanup()
{
    // dragAndActivation() opens an editor, which must not remain for another test.
    Core::EditorManager::closeAllEditors(false);
    m_manager.reset();
}

std::unique_ptr<NavigationWidget> tst_ClassViewNavigation::newPane()
{
    // The factory is gone when this function returns, so the pane must work without it.
    NavigationWidgetFactory factory;
    Core::NavigationView made = factory.createWidget();
    auto pane = std::unique_ptr<NavigationWidget>(qobject_cast<NavigationWidget *>(made.widget));
    if (!pane || made.toolButtons.size() != 1)
        return nullptr;
    // The side bar owns the buttons; here the pane does.
    made.toolButtons.first()->setParent(pane.get());
    return pane;
}

QModelIndex tst_ClassViewNavigation::find(QAbstractItemModel *model, const QString &path)
{
    // Starts at the invalid root index and goes down one name at a time. For "P/Geo" it fetches
    // the top level and P, but not Geo itself: the last item's rows stay as they were.
    QModelIndex parent;
    for (const QString &name : path.split('/')) {
        if (model->canFetchMore(parent))
            model->fetchMore(parent);
        QModelIndex found;
        for (int row = 0; row < model->rowCount(parent) && !found.isValid(); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // Compares the plain name, not the shown text, so "area" finds the row that reads
            // "area (char)".
            if (index.data(Constants::NameRole).toString() == name)
                found = index;
        }
        // A missing name ends the search with an invalid index, which lets callers poll until the
        // tree has arrived.
        if (!found.isValid())
            return {};
        parent = found;
    }
    return parent;
}

QString tst_ClassViewNavigation::rows(QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    return names.join(',');
}

QString tst_ClassViewNavigation::shownTip(const QString &tip)
{
    // Follows the rule a tool tip uses to choose between plain and rich text. An unescaped "put
    // (Box<b>)" would count as markup and come out as "put (Box)", so the comparison in rowTexts()
    // would fail.
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

void tst_ClassViewNavigation::factoryAndSettings()
{
    NavigationWidgetFactory factory;
    QCOMPARE(factory.displayName(), QString("Class View"));
    QCOMPARE(factory.priority(), 500);
    QCOMPARE(factory.id(), Core::Id("Class View"));

    QSignalSpy flatRequests(m_manager.get(), &Manager::requestSetFlatMode);
    std::unique_ptr<NavigationWidget> first = newPane();
    std::unique_ptr<NavigationWidget> second = newPane();
    QVERIFY(first && second);
    QToolButton *button = first->toolButtons().value(0);
    // Also guards the lines below: with no button, value(0) is null and the empty list differs
    // from a list holding one null, so the test ends before the pointer is used.
    QCOMPARE(first->toolButtons(), QList<QToolButton *>{button});
    QVERIFY(button->isCheckable());
    // Checked means that subprojects are shown, so the button is the inverse of flatMode().
    QVERIFY(button->isChecked());
    QCOMPARE(button->toolTip(), QString("Show Subprojects"));
    QVERIFY(!button->icon().isNull());
    // Creating panes must not ask the manager for a mode.
    QCOMPARE(flatRequests.count(), 0);

    QSettings *settings = Core::ICore::settings();
    settings->remove("ClassView");
    // Only position 1 gets a value. The pane restored from position 0 finds none and has to stay
    // hierarchical.
    settings->setValue("ClassView/Treewidget.1/FlatMode", true);
    factory.restoreSettings(0, first.get());
    factory.restoreSettings(1, second.get());
    QVERIFY(!first->flatMode());
    QVERIFY(second->flatMode());
    QVERIFY(!second->toolButtons().value(0)->isChecked());
    // Only the change of the second pane reached the manager.
    QCOMPARE(flatRequests.count(), 1);
    QCOMPARE(flatRequests.at(0).at(0).toBool(), true);

    // Positions 2 and 3 have held no values since the group was removed, so what is read back can
    // only come from these calls.
    factory.saveSettings(2, first.get());
    factory.saveSettings(3, second.get());
    QCOMPARE(settings->value("ClassView/Treewidget.2/FlatMode").toString(), QString("false"));
    QCOMPARE(settings->value("ClassView/Treewidget.3/FlatMode").toString(), QString("true"));

    // Another kind of widget leaves the settings alone.
    QWidget stranger;
    factory.saveSettings(4, &stranger);
    factory.restoreSettings(1, &stranger);
    QVERIFY(!settings->contains("ClassView/Treewidget.4/FlatMode"));
    // The settings object outlives this test, so the group is removed again.
    settings->remove("ClassView");
}

void tst_ClassViewNavigation::rowTexts_data()
{
    // The path holds plain names for find(), while the text is what the row displays: functions
    // add their argument types and data members their type, as in "m_size int".
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("project") << "P" << "P" << true;
    QTest::newRow("sub-project") << "P/Sub" << "Sub" << true;
    QTest::newRow("namespace") << "P/Geo" << "Geo" << true;
    QTest::newRow("class") << "P/Geo/Shape" << "Shape" << true;
    QTest::newRow("member function") << "P/Geo/Shape/area" << "area (char)" << true;
    QTest::newRow("data member") << "P/Geo/Shape/m_size" << "m_size int" << true;
    QTest::newRow("free function") << "P/f" << "f (char)" << true;
    // A template argument that reads as a markup tag.
    QTest::newRow("markup in type") << "P/Plain/put" << "put (Box<b>)" << true;
}

void tst_ClassViewNavigation::rowTexts()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(bool, hasIcon);

    std::unique_ptr<NavigationWidget> pane = newPane();
    QVERIFY(pane);
    pane->show();
    QAbstractItemModel *model = view(pane.get())->model();
    // The bare projects are published first, without symbols. A namespace row shows that the
    // complete tree is in.
    QTRY_VERIFY_WITH_TIMEOUT(find(model, "P/Geo").isValid(), 10000);
    // Shape's own rows are not fetched by this, so the check at the end sees an item that has no
    // rows yet.
    const QModelIndex index = find(model, path);
    QVERIFY(index.isValid());
    QCOMPARE(index.data(Qt::DisplayRole).toString(), text);
    QCOMPARE(shownTip(index.data(Qt::ToolTipRole).toString()), text);
    QCOMPARE(!index.data(Qt::DecorationRole).value<QIcon>().isNull(), hasIcon);
    // Expansion marks come from the parser's tree, before any row exists.
    if (path == "P/Geo/Shape")
        QVERIFY(model->hasChildren(index));
}

void tst_ClassViewNavigation::updateKeepsExpansion()
{
    // Created before the pane is shown so that it counts both publications.
    QSignalSpy trees(m_manager.get(), &Manager::treeDataUpdate);
    std::unique_ptr<NavigationWidget> pane = newPane();
    pane->show();
    QTreeView *tree = view(pane.get());
    QAbstractItemModel *model = tree->model();
    // The bare projects, then the complete tree.
    QTRY_COMPARE_WITH_TIMEOUT(trees.count(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(find(model, "P/Geo/Shape").isValid(), 10000);
    // The project row is open without any call from the test.
    QVERIFY(tree->isExpanded(find(model, "P")));
    tree->expand(find(model, "P/Geo"));
    tree->expand(find(model, "P/Geo/Shape"));
    // The view fetches the rows of an expanded item once it has laid out.
    QTRY_COMPARE(rows(model, find(model, "P/Geo")), QString("Shape"));
    // find() does not fetch the rows of Shape, so these can only have come from the expanded view.
    QTRY_COMPARE(rows(model, find(model, "P/Geo/Shape")), QString("area (char),m_size int"));
    // Collapsed with rows: those go at the next update.
    const QModelIndex n = find(model, "P/N");
    // N was never expanded, so its rows are still waiting; they are fetched through the model to
    // get a collapsed item that has rows.
    QVERIFY(model->canFetchMore(n));
    model->fetchMore(n);
    QCOMPARE(model->rowCount(n), 1);
    // A persistent index follows its row when the row moves and turns invalid when the row is
    // removed. It would therefore reveal an update that replaced Shape instead of keeping it.
    const QPersistentModelIndex shape = find(model, "P/Geo/Shape");

    QVERIFY(m_project.write("shapes.h", shapesEdited));
    // Returns before the file is parsed, so the new rows are polled for.
    CppTools::CppModelManager::instance()->updateSourceFiles({m_project.path("shapes.h")});
    QTRY_COMPARE_WITH_TIMEOUT(rows(model, find(model, "P/Geo")), QString("Rect,Shape,Tri"), 10000);
    QTRY_COMPARE(rows(model, find(model, "P/Geo/Shape")), QString("area (char),grow ()"));
    // The same row, still expanded.
    QCOMPARE(QModelIndex(shape), find(model, "P/Geo/Shape"));
    QVERIFY(tree->isExpanded(shape));
    QVERIFY(tree->isExpanded(find(model, "P/Geo")));
    QVERIFY(!tree->isExpanded(find(model, "P/N")));
    // N is looked up again, as a plain index must not be kept across a model change. The lookup
    // leaves N unfetched, so 0 is what the update left behind.
    QCOMPARE(model->rowCount(find(model, "P/N")), 0);

    QVERIFY(m_project.write("shapes.h", shapesHeader));
    CppTools::CppModelManager::instance()->updateSourceFiles({m_project.path("shapes.h")})
            .waitForFinished();
}

void tst_ClassViewNavigation::panesShareFlatMode()
{
    std::unique_ptr<NavigationWidget> first = newPane();
    std::unique_ptr<NavigationWidget> second = newPane();
    first->show();
    second->show();
    QAbstractItemModel *firstModel = view(first.get())->model();
    QAbstractItemModel *secondModel = view(second.get())->model();
    // Subprojects come first, then namespaces, classes and functions, by name within each kind.
    // Deep is not listed because it is below Sub.
    const QString hierarchical = "Sub,Geo,N,Plain,f (char)";
    QTRY_COMPARE_WITH_TIMEOUT(rows(firstModel, find(firstModel, "P")), hierarchical, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rows(secondModel, find(secondModel, "P")), hierarchical, 10000);

    first->toolButtons().value(0)->click();
    // Without the Sub row, Deep moves up among the classes and sorts before Plain.
    const QString flat = "Geo,N,Deep,Plain,f (char)";
    QTRY_COMPARE_WITH_TIMEOUT(rows(firstModel, find(firstModel, "P")), flat, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rows(secondModel, find(secondModel, "P")), flat, 10000);
    // Both panes now show the flat tree, yet only the clicked one reports flat mode: the tree is
    // common to the panes, the button state is not.
    QVERIFY(first->flatMode());
    QVERIFY(!second->flatMode());
}

void tst_ClassViewNavigation::doubleClickExpandsOnlyProjects()
{
    std::unique_ptr<NavigationWidget> pane = newPane();
    pane->show();
    QTreeView *tree = view(pane.get());
    QAbstractItemModel *model = tree->model();
    QTRY_VERIFY_WITH_TIMEOUT(find(model, "P/Sub").isValid(), 10000);

    const QModelIndex project = find(model, "P");
    QVERIFY(tree->isExpanded(project));
    // The slot is called directly, so the view's own reaction to a double click plays no part. P
    // starts expanded and goes to collapsed and back.
    pane->onItemDoubleClicked(project);
    QVERIFY(!tree->isExpanded(project));
    pane->onItemDoubleClicked(project);
    QVERIFY(tree->isExpanded(project));
    const QModelIndex sub = find(model, "P/Sub");
    pane->onItemDoubleClicked(sub);
    QVERIFY(tree->isExpanded(sub));

    const QModelIndex geo = find(model, "P/Geo");
    pane->onItemDoubleClicked(geo);
    // A namespace keeps its state, unlike the two project rows above.
    QVERIFY(!tree->isExpanded(geo));
}

void tst_ClassViewNavigation::dragAndActivation()
{
    std::unique_ptr<NavigationWidget> pane = newPane();
    pane->show();
    QAbstractItemModel *model = view(pane.get())->model();
    QTRY_VERIFY_WITH_TIMEOUT(find(model, "P/N/C").isValid(), 10000);
    QCOMPARE(model->mimeTypes(), QStringList("text/uri-list"));

    // Two items, three locations.
    std::unique_ptr<QMimeData> data(model->mimeData({find(model, "P/N/C"), find(model, "P/f")}));
    auto drop = qobject_cast<Utils::DropMimeData *>(data.get());
    QVERIFY(drop);
    QCOMPARE(drop->files().size(), 3);
    QCOMPARE(drop->urls().size(), 3);
    QVERIFY(drop->isOverridingFileDropAction());
    // The drop is to be taken as a copy whatever action is proposed, so the dragged source files
    // stay where they are.
    QCOMPARE(drop->overrideFileDropAction(), Qt::CopyAction);
    QStringList files;
    for (const Utils::DropSupport::FileSpec &spec : drop->files())
        files << QFileInfo(spec.filePath).fileName() + ':' + QString::number(spec.line);
    // Sorted because the order in which an item lists its locations is not fixed.
    files.sort();
    QCOMPARE(files, QStringList({"one.h:2", "shapes.h:9", "two.h:2"}));

    // Projects have no location: no drag.
    QVERIFY(!model->mimeData({find(model, "P"), find(model, "P/Sub")}));

    // Watches the first half of the path from pane to manager to editor; the editor that opens
    // below proves the second half, which the test does not connect itself.
    QSignalSpy requests(pane.get(), &NavigationWidget::requestGotoLocations);
    pane->onItemActivated(find(model, "P/f"));
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).toList(), find(model, "P/f").data(Constants::LocationsRole).toList());
    // Polled, since the editor need not be open when the activation call returns.
    QTRY_VERIFY(Core::EditorManager::currentEditor());
    QCOMPARE(Core::EditorManager::currentEditor()->document()->filePath().toString(),
             m_project.path("shapes.h"));
    QCOMPARE(Core::EditorManager::currentEditor()->currentLine(), 9);
    // An invalid index must send no request, so the count stays at 1.
    pane->onItemActivated(QModelIndex());
    QCOMPARE(requests.count(), 1);
}

QTEST_MAIN(tst_ClassViewNavigation)

#include "tst_classviewnavigation.moc"
