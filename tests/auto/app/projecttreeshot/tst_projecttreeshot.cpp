/*
 * Runs the whole program in this process and records what the project tree shows before and after
 * it is synced to the editor and simplified. A delayed callback fills a SideBarLook while the
 * event loop runs, then triggers the exit. The checks come after the run has returned, partly on
 * that record and partly on the picture and settings file left on disk.
 */
#include "startup.h"

#include <testlib/fakeproject.h>
#include <testlib/runvortane.h>

#include <projectexplorer/filenode.h>
#include <projectexplorer/flatmodel.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/modemanager.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace Core;
using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProjectTreeWidget;

namespace {

// Defaults double as failure values: when lookAtSideBar returns early, the untouched fields fail
// the later comparisons.
struct SideBarLook
{
    QString shortcut;
    bool shown = false;
    QStringList filterEntries;
    bool syncChecked = false;
    QString rows;
    QString currentRow;
    QString simplifiedRows;
};

Utils::FileName fileName(const QString &path)
{
    return Utils::FileName::fromString(path);
}

// The rows under the view's root as text: "name[child,child]" for expanded rows.
QString shownRows(QTreeView *view, const QModelIndex &parent)
{
    // Recurses only into expanded rows, so a collapsed folder appears as its bare name and its
    // children stay hidden. An expanded row without children would give "name[]".
    QStringList rows;
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString text = index.data().toString();
        if (view->isExpanded(index))
            text += QLatin1Char('[') + shownRows(view, index) + QLatin1Char(']');
        rows << text;
    }
    return rows.join(QLatin1Char(','));
}

// A project of the test kind: its file, a source folder and a generated file.
void openProject(const QString &dir)
{
    auto project = new TestLib::FakeProject("shot", {}, dir + "/shot.pro");
    auto src = new FolderNode(fileName(dir + "/src"), FolderNodeType, "src");
    // The last argument is true for moc_util.cpp alone, which makes it the one file expected to be
    // missing from the simplified rows.
    src->addFileNodes({new FileNode(fileName(dir + "/src/main.cpp"), SourceType, false),
                       new FileNode(fileName(dir + "/src/Util.h"), HeaderType, false),
                       new FileNode(fileName(dir + "/src/moc_util.cpp"), SourceType, true)});
    ProjectNode *root = project->rootProjectNode();
    root->addFileNodes({new FileNode(fileName(dir + "/shot.pro"), ProjectFileType, false)});
    root->addFolderNodes({src});
    SessionManager::addProject(project);
    SessionManager::setStartupProject(project);
}

// Runs inside the live event loop. The order matters: each reading is taken before the next click
// or trigger changes the state it describes.
void lookAtSideBar(SideBarLook *look, const QString &dir, const QString &shotPath)
{
    ModeManager::activateMode("Edit");
    openProject(dir);
    Command *command = ActionManager::command("Vortane.Sidebar.Projects");
    if (!command)
        return;
    look->shortcut = command->keySequence().toString();
    command->action()->trigger();
    // Lets events queued by the trigger run before the widget is searched for and its visibility
    // read.
    QCoreApplication::processEvents();
    QWidget *window = ICore::mainWindow();
    auto widget = window->findChild<ProjectTreeWidget *>();
    if (!widget)
        return;
    look->shown = widget->isVisible();
    for (QToolButton *button : window->findChildren<QToolButton *>()) {
        // The button is found by its tool tip, so a changed text leaves filterEntries empty and
        // fails the comparison.
        if (button->toolTip() == "Filter Tree" && button->menu()) {
            for (QAction *action : button->menu()->actions())
                look->filterEntries << action->text();
        }
    }
    // Must be read before the click below, which toggles it.
    look->syncChecked = widget->syncButton()->isChecked();
    QTreeView *view = widget->treeView();
    look->rows = shownRows(view, view->rootIndex());

    // Nothing stored: the view starts without following the editor.
    EditorManager::openEditor(dir + "/src/main.cpp");
    QCoreApplication::processEvents();
    widget->syncButton()->click();
    // main.cpp sits under src, which was collapsed in the first reading, so finding it current
    // shows that the view followed the editor.
    look->currentRow = view->currentIndex().data().toString();

    widget->simplifyTreeAction()->trigger();
    QCoreApplication::processEvents();
    look->simplifiedRows = shownRows(view, view->rootIndex());
    window->grab().save(shotPath);
}

} // namespace

// Starts the whole program with a project of the test kind, looks at the
// "Projects" side bar, follows the editor, simplifies the tree and exits.
class tst_ProjectTreeShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sideBarShowsProject();

private:
    // Holds the settings, sources, runtime folder and picture. It is removed with this object, so
    // they last until the checks are done.
    QTemporaryDir m_root;
};

void tst_ProjectTreeShot::initTestCase()
{
    // Has to come before the program starts, so that standard paths already point to test
    // locations.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
}

void tst_ProjectTreeShot::sideBarShowsProject()
{
    const QString settingsPath = m_root.filePath("settings");
    const QString shotPath = m_root.filePath("projects.png");
    const QString dir = m_root.filePath("shot");
    // Only main.cpp is written to disk, because it is the one file opened in an editor; the other
    // nodes are just names in the tree.
    QVERIFY(QDir().mkpath(dir + "/src"));
    QFile source(dir + "/src/main.cpp");
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("int main() { return 0; }\n");
    source.close();
    SideBarLook look;

    // The callbacks capture locals by reference, which holds because this call returns only after
    // the program's run has ended.
    const int exitCode = TestLib::runVortaneWith(
        "tst_projecttreeshot", {"-settingspath", settingsPath}, [&] {
            QObject::connect(ICore::instance(), &ICore::coreOpened, qApp, [&] {
                QTimer::singleShot(200, qApp, [&] {
                    lookAtSideBar(&look, dir, shotPath);
                    ActionManager::command("Vortane.Exit")->action()->trigger();
                });
            });
            // A run that hangs ends after 30 seconds with code 2, so the exit code check fails
            // instead of the test blocking.
            QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
        });

    qInfo().noquote() << "Projects picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QCOMPARE(look.shortcut, QKeySequence("Alt+X").toString());
    QVERIFY(look.shown);
    QCOMPARE(look.filterEntries, QStringList({"Simplify Tree", "Hide Generated Files"}));
    QVERIFY(!look.syncChecked);
    QCOMPARE(look.rows, QString("shot.pro[shot.pro,src]"));
    QCOMPARE(look.currentRow, QString("main.cpp"));
    // The src level is gone: main.cpp and Util.h move up beside shot.pro, and the generated
    // moc_util.cpp is left out.
    QCOMPARE(look.simplifiedRows, QString("shot.pro[shot.pro,main.cpp,Util.h]"));
    QVERIFY(QFileInfo::exists(shotPath));

    // Sync and simplify were switched on during the run, while the generated filter was never
    // touched and is expected to be on already.
    QSettings settings(settingsPath + "/SkelbProject/Vortane.ini", QSettings::IniFormat);
    QCOMPARE(settings.value("ProjectTreeWidget.0.ProjectFilter").toString(), QString("true"));
    QCOMPARE(settings.value("ProjectTreeWidget.0.GeneratedFilter").toString(), QString("true"));
    QCOMPARE(settings.value("ProjectTreeWidget.0.SyncWithEditor").toString(), QString("true"));
}

// No application object is made here, since the run brings its own.
QTEST_APPLESS_MAIN(tst_ProjectTreeShot)

#include "tst_projecttreeshot.moc"
