/*
 * Times the Class View over a generated project: the first complete tree, the calls into its model
 * that hold up the GUI thread, and the tree after one edited document. The headers are written and
 * indexed first, then put into the session as a fake project, and the manager and pane are created
 * only once no indexing runs. Signals of the manager note their times on one shared clock, and the
 * waiting loops poll these while events are processed. The exit code tells of failed set-up, a
 * missing tree, a wrong row count or an edit that is not shown; a time over its limit is only
 * printed.
 */
#include <classview/classviewconstants.h>
#include <classview/classviewmanager.h>
#include <classview/classviewnavigationwidget.h>
#include <classview/classviewnavigationwidgetfactory.h>

#include <testlib/benchreport.h>
#include <testlib/fakeproject.h>
#include <testlib/followsymbolproject.h>

#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/sessionmanager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItem>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ClassView::Internal;

namespace {

const int documentCount = 5000;
// Must be even, as documentText() writes the symbols in pairs of a class and a function.
const int symbolsPerDocument = 50;
// 200 documents share a namespace: 10,000 children each.
const int documentsPerNamespace = 200;

// Names carry the document's number, so documents that share a namespace add separate rows instead
// of merging. Document 250 goes to Space1 (250 / 200) with K250_0, g250_0 and so on; the edited
// form adds one variable inside the same namespace.
QByteArray documentText(int i, bool edited)
{
    QByteArray text = "namespace Space" + QByteArray::number(i / documentsPerNamespace) + " {\n";
    for (int j = 0; j < symbolsPerDocument / 2; ++j) {
        const QByteArray suffix = QByteArray::number(i) + '_' + QByteArray::number(j);
        text += "class K" + suffix + " {};\n";
        text += "int g" + suffix + "(char c);\n";
    }
    if (edited)
        text += "int added" + QByteArray::number(i) + ";\n";
    return text + "}\n";
}

QString fileName(int i)
{
    return QString("doc%1.h").arg(i);
}

// Searches the direct children only, and only the rows already in the model, so a lazily filled
// parent must be fetched first. Returns an invalid index if nothing matches.
QModelIndex childNamed(const QAbstractItemModel *model, const QModelIndex &parent,
                       const QString &name)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(ClassView::Constants::NameRole).toString() == name)
            return index;
    }
    return {};
}

double msSince(const QElapsedTimer &timer)
{
    // Fractions matter here, since a single model call can take far less than a millisecond.
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Keeps settings and caches found through QStandardPaths away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    TestLib::reportMachineLoad("at start");

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    QStringList names;
    for (int i = 0; i < documentCount; ++i) {
        if (!project.write(fileName(i), documentText(i, false)))
            return 1;
        names << fileName(i);
    }
    // Connected before index() is called, so that no start or finish is missed. "indexed" stays
    // true once set, while "indexing" follows the current task and is used again after the project
    // is added.
    bool indexed = false;
    bool indexing = false;
    // The signal comes for other kinds of task too; with a plain assignment one of those would
    // clear the flag during indexing.
    QObject::connect(Core::ProgressManager::instance(), &Core::ProgressManager::taskStarted,
                     [&](Core::Id type) { indexing |= type == "CppTools.Task.Index"; });
    QObject::connect(Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished,
                     [&](Core::Id type) {
        if (type == "CppTools.Task.Index") {
            indexed = true;
            indexing = false;
        }
    });
    QElapsedTimer indexTime;
    indexTime.start();
    if (!project.index(names, 600000) || !TestLib::waitUntil([&] { return indexed; }, 60000)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }
    std::printf("indexed %d documents of %d symbols in %lld ms\n", documentCount,
                symbolsPerDocument, static_cast<long long>(indexTime.elapsed()));

    QStringList files;
    QList<ProjectExplorer::FileNode *> nodes;
    for (const QString &name : qAsConst(names)) {
        files << project.path(name);
        nodes << new ProjectExplorer::FileNode(Utils::FileName::fromString(project.path(name)),
                                               ProjectExplorer::HeaderType, false);
    }
    auto fake = new TestLib::FakeProject("Big", files, project.path("big.pro"));
    fake->rootProjectNode()->addFileNodes(nodes);
    ProjectExplorer::SessionManager::addProject(fake);
    // The code model may index the project's files again; the tree is timed after that.
    TestLib::waitUntil([] { return false; }, 1000);
    // The second spent above gives a new indexing task time to raise the flag; without it this
    // condition could hold before the task had begun.
    if (!TestLib::waitUntil([&] { return !indexing; }, 600000))
        return 1;

    int result = 0;
    {
        // The block ends the manager's life before the projects are removed and the files torn
        // down.
        Manager manager;
        NavigationWidgetFactory factory;
        Core::NavigationView made = factory.createWidget();
        auto pane = qobject_cast<NavigationWidget *>(made.widget);
        // With the pane as its parent, the button is deleted together with the pane below.
        made.toolButtons.value(0)->setParent(pane);
        pane->resize(300, 800);
        auto view = pane->findChild<QTreeView *>();
        QAbstractItemModel *model = view->model();
        QApplication::processEvents();

        QElapsedTimer clock;
        int trees = 0;
        double lastTreeAt = 0;
        QObject::connect(&manager, &Manager::treeDataUpdate, [&] {
            ++trees;
            lastTreeAt = msSince(clock);
        });
        double lastDocumentAt = 0;
        QObject::connect(&manager, &Manager::requestDocumentUpdated,
                         [&] { lastDocumentAt = msSince(clock); });

        // First show: the bare projects, then the complete tree.
        clock.start();
        pane->show();
        if (!TestLib::waitUntil([&] { return trees >= 2; }, 60000)) {
            std::fprintf(stderr, "no complete tree\n");
            return 1;
        }
        // Saved now, because lastTreeAt is reset for the edit.
        const double firstPublication = lastTreeAt;

        // The GUI thread's calls into the parser's tree.
        const QModelIndex big = model->index(0, 0);
        QModelIndex space = childNamed(model, big, "Space0");
        double longestWait = 0;
        // Keeps the longest call, not the sum: the limit is for a single stall of the GUI thread.
        auto timed = [&](const std::function<void()> &call) {
            QElapsedTimer t;
            t.start();
            call();
            longestWait = std::max(longestWait, msSince(t));
        };
        bool children = false;
        timed([&] { children = model->hasChildren(space); });
        timed([&] { model->fetchMore(space); });
        const double fetchTime = longestWait;
        QElapsedTimer expandTimer;
        expandTimer.start();
        // The rows are already fetched, so this measures the view's own expanding and layout. It
        // is reported apart and not counted in longestWait.
        view->expand(space);
        QApplication::processEvents();
        const double expandTime = msSince(expandTimer);
        const int fetched = model->rowCount(space);
        double longestHasChildren = 0;
        for (int row = 0; row < fetched; ++row) {
            QElapsedTimer t;
            t.start();
            model->hasChildren(model->index(row, 0, space));
            longestHasChildren = std::max(longestHasChildren, msSince(t));
        }
        longestWait = std::max(longestWait, longestHasChildren);
        QApplication::processEvents();

        // One edit; the parser gathers updates for 400 ms before it publishes.
        const int editedDocument = documentCount / 2;
        project.write(fileName(editedDocument), documentText(editedDocument, true));
        // Reset before the update is requested, so that the counter and times below belong to the
        // edit and not to the first show.
        trees = 0;
        lastDocumentAt = 0;
        lastTreeAt = 0;
        clock.restart();
        CppTools::CppModelManager::instance()->updateSourceFiles(
                    {project.path(fileName(editedDocument))});
        // Meanwhile the view asks as it paints.
        double longestDuringRebuild = 0;
        // Persistent, because the model changes while the loop below keeps asking about this row;
        // a plain index could go stale.
        const QPersistentModelIndex other = childNamed(model, big, "Space1");
        // Waits for the tree that shows the edited document.
        const QString editedSpace = QString("Space%1").arg(editedDocument / documentsPerNamespace);
        const QString added = QString("added%1").arg(editedDocument);
        int checkedTrees = 0;
        double editTreeAt = -1;
        // Each turn times two model calls as a painting view would make them, then runs events for
        // up to 2 ms so that the manager's signals can arrive. The tree is searched only when a
        // new one has been published, until the added variable turns up or 30 s have passed.
        while (editTreeAt < 0 && clock.elapsed() < 30000) {
            QElapsedTimer t;
            t.start();
            model->hasChildren(other);
            model->canFetchMore(other);
            longestDuringRebuild = std::max(longestDuringRebuild, msSince(t));
            QApplication::processEvents(QEventLoop::AllEvents, 2);
            if (trees == checkedTrees)
                continue;
            checkedTrees = trees;
            const double treeAt = lastTreeAt;
            // Looked up again for each tree, since an index from before the update may no longer
            // be valid. The children must be fetched before the search, or the new row would not
            // be found.
            space = childNamed(model, big, editedSpace);
            if (model->canFetchMore(space))
                model->fetchMore(space);
            if (childNamed(model, space, added).isValid())
                editTreeAt = treeAt;
        }
        longestWait = std::max(longestWait, longestDuringRebuild);
        const bool editShown = editTreeAt >= 0;
        // What remains beyond parsing and the deliberate delay: with the document reported at 120
        // ms and the tree at 550 ms, 550 - 120 - 400 = 30 ms. It is -1 if the edit never showed or
        // no document update was seen.
        const double afterEdit = editShown && lastDocumentAt > 0
                ? editTreeAt - lastDocumentAt - ClassView::Constants::PUBLISH_DELAY_MS : -1;

        std::printf("Class View, %d documents x %d symbols:\n", documentCount, symbolsPerDocument);
        TestLib::reportTime("first complete tree after the first show", qint64(firstPublication), 1000);
        TestLib::reportTime("tree after one edit (beyond the 400 ms gathering)", qint64(afterEdit), 50);
        std::printf("  fetched %d rows below one namespace (has children: %s); edit shown: %s\n",
                    fetched, children ? "yes" : "no", editShown ? "yes" : "no");
        std::printf("  fetching the 10,000 rows of a namespace %.2f ms, then expanding and laying it out %.2f ms\n",
                    fetchTime, expandTime);
        std::printf("  longest hasChildren of a fetched row %.2f ms; longest call during the rebuild %.2f ms\n",
                    longestHasChildren, longestDuringRebuild);
        std::printf("%-60s %9.2f ms  (limit 16 ms)%s\n",
                    "longest GUI wait in hasChildren/fetchMore", longestWait,
                    longestWait < 16 ? "" : "  TOO SLOW");
        // 200 * 50 = 10,000 rows are expected; fewer would mean that the times above were taken on
        // an incomplete tree.
        if (fetched != documentsPerNamespace * symbolsPerDocument || !editShown)
            result = 1;
        // The pane has no parent that would delete it, and it has to go while the manager still
        // exists.
        delete pane;
    }
    TestLib::reportMachineLoad("at end");
    ProjectExplorer::SessionManager::removeProjects(ProjectExplorer::SessionManager::projects());
    project.tearDown();
    return result;
}
