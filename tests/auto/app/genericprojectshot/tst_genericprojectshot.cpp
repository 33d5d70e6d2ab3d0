/*
 * Runs a generic project through the whole program: loading it, editing its file list, a failing
 * build, a run that lacks an executable, and the import wizard. The slots execute inside the
 * started program and share one temporary tree and one open project, so they depend on their
 * order: the first case opens the project, the build case needs the broken source, and the run
 * case repairs it. Each case checks the widgets or files and also saves pictures beside the test
 * program. Waits poll with a generous limit, while the short fixed pauses serve the pictures
 * alone.
 */
#include <genericprojectmanager/customexecutabledialog.h>
#include <genericprojectmanager/customexecutablerunconfiguration.h>
#include <genericprojectmanager/filesselectionwizardpage.h>
#include <genericprojectmanager/genericproject.h>
#include <genericprojectmanager/genericprojectwizarddialog.h>
#include <testlib/buildqueueenvironment.h>
#include <testlib/contextmenu.h>
#include <testlib/goldenfile.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>
#include <testlib/useractions.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/dialogs/newdialog.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/modemanager.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/projecttreeview.h>
#include <projectexplorer/projecttreewidget.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/taskhub.h>
#include <utils/filewizardpage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWizard>
#include <QtTest>

using namespace ProjectExplorer;
using GenericProjectManager::CustomExecutableRunConfiguration;
using GenericProjectManager::Internal::CustomExecutableDialog;
using GenericProjectManager::Internal::GenericProject;
using GenericProjectManager::Internal::GenericProjectWizardDialog;

namespace {

// Builds, scans and windows of a loaded machine.
const int slowMs = 120000;

// The return statement lacks its semicolon on the third line, and the build case expects the error
// on exactly that line. The run case repairs the text by replacing "windowCount() }", so a change
// here must keep both in step.
const char brokenMain[] = "#include \"window.h\"\n\n"
                          "int main() { return windowCount() }\n";

QString shotPath(const QString &name)
{
    // Beside the test program, in the build tree, for a person to look at.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

// Reads the first column of the direct children, in the order of the model; deeper levels are not
// visited.
QStringList childTexts(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

// The rows of a checkable file tree below parent, each "folder/name" with
// " [x]" when checked, " [-]" when partly, " [ ]" when not.
QStringList checkedRows(const QAbstractItemModel *model, const QModelIndex &parent,
                        const QString &prefix = QString())
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString name = prefix + index.data().toString();
        const int state = index.data(Qt::CheckStateRole).toInt();
        const char *mark = state == Qt::Checked ? " [x]"
                           : state == Qt::PartiallyChecked ? " [-]" : " [ ]";
        rows << name + mark;
        // The children follow their folder directly, with its path as prefix. A partly checked
        // "gui" gives "gui [-]", and its file then gives "gui/window.cpp [x]". The parent passed
        // in first gets no row of its own.
        rows << checkedRows(model, index, name + '/');
    }
    return rows;
}

// Returns the first visible top-level widget of the type, or null. Null is a normal answer while a
// window is still on its way, so callers repeat the call until it finds one.
template <typename Widget>
Widget *shownTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto wanted = qobject_cast<Widget *>(widget);
        if (wanted && wanted->isVisible())
            return wanted;
    }
    return nullptr;
}

// Matches the visible text without its shortcut marker, so "&Cancel" is found as "Cancel". Hidden
// buttons are passed over, and null means that no visible one matches.
QAbstractButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && TestLib::withoutMnemonic(button->text()) == text)
            return button;
    }
    return nullptr;
}

QStringList labelTexts(QWidget *parent)
{
    QStringList texts;
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

// A generic project as a user meets it in the whole program: loaded through
// "Load Project...", its tree, "Edit Files...", a build with an error, a
// run without an executable and the import wizard.
class tst_GenericProjectShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs the slots in the order of their declaration, and the later cases build on this
    // one, which sets m_project. Moving a case changes the state the following ones start from.
    void loadShowsTree();
    void editFilesShowsListedFiles();
    void buildErrorBecomesIssue();
    void runAsksForExecutable();
    void importWizardPages();

private:
    QString path(const QString &relative) const { return m_root + '/' + relative; }
    QTreeView *projectTreeView() const;
    QModelIndex projectRow() const;

    QTemporaryDir m_dir;
    // The real path of m_dir with symbolic links resolved. File names reported by the program are
    // compared with paths built from it, and an unresolved link would make equal files look
    // different.
    QString m_root;
    // Null until loadShowsTree has opened the project. The cases that use it check it first, so
    // they fail instead of crashing when loading went wrong.
    GenericProject *m_project = nullptr;
};

// Prepares the files, the compiler and the window for all the cases. A machine without g++ or make
// is dealt with before anything is written.
void tst_GenericProjectShot::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = QFileInfo(m_dir.path()).canonicalFilePath();
    const QString gpp = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");
    VORTANE_REQUIRE_TOOL(!QStandardPaths::findExecutable("make").isEmpty(), "make");

    // The .files list names three sources, and the checks count on exactly those. The Makefile
    // links with $(CXX), so the compiler chosen by the kit can reach it through the environment.
    const QList<QPair<QString, QByteArray>> files = {
        {"app/app.orbelin", "[General]\n"},
        {"app/app.files", "src/main.cpp\ngui/window.cpp\ngui/window.h\n"},
        {"app/app.includes", "gui\n"},
        {"app/app.config", "#define APP_NAME \"app\"\n"},
        {"app/src/main.cpp", brokenMain},
        {"app/gui/window.h", "int windowCount();\n"},
        {"app/gui/window.cpp", "#include \"window.h\"\n\nint windowCount() { return 0; }\n"},
        // In the tree, not in the project.
        {"app/gui/unused.cpp", "\n"},
        {"app/Makefile", "all: app\n\n"
                         "app: src/main.cpp gui/window.cpp gui/window.h\n"
                         "\t$(CXX) -Igui -o app src/main.cpp gui/window.cpp\n\n"
                         "clean:\n\trm -f app\n"}};
    for (const auto &file : files)
        QVERIFY(TestLib::writeGoldenFile(path(file.first), file.second));

    // A fresh start detects no compiler; the default kit gets the real one.
    QVERIFY(KitManager::defaultKit());
    TestLib::useCompiler(KitManager::defaultKit(), gpp);
    QWidget *window = Core::ICore::mainWindow();
    // A fixed size keeps the pictures comparable from run to run.
    window->resize(1200, 800);
    QApplication::setActiveWindow(window);
}

// The project may still be null here, when loading never succeeded; there is nothing to unload
// then.
void tst_GenericProjectShot::cleanupTestCase()
{
    Core::EditorManager::closeAllEditors(false);
    if (m_project)
        ProjectExplorerPlugin::unloadProject(m_project);
}

// Null when the side bar holds no project tree yet, for instance before its view has been opened
// for the first time.
QTreeView *tst_GenericProjectShot::projectTreeView() const
{
    auto widget = Core::ICore::mainWindow()->findChild<Internal::ProjectTreeWidget *>();
    return widget ? widget->treeView() : nullptr;
}

QModelIndex tst_GenericProjectShot::projectRow() const
{
    QTreeView *view = projectTreeView();
    if (!view)
        return QModelIndex();
    // Without the recursive flag match() looks just at the top level, so a file or folder named
    // "app" further down cannot be taken for the project. On an empty result value(0) yields an
    // invalid index, which callers can poll for.
    const QModelIndexList found = view->model()->match(
        view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, "app", 1,
        Qt::MatchExactly);
    return found.value(0);
}

// The project opens from its file dialog; the side bar shows its folders
// and its three lists.
void tst_GenericProjectShot::loadShowsTree()
{
    Core::ModeManager::activateMode("Edit");
    TestLib::loadProjectThroughDialog(path("app/app.orbelin"));
    // The dialog is answered inside the trigger; the project is open on return.
    m_project = qobject_cast<GenericProject *>(SessionManager::startupProject());
    QVERIFY(m_project);
    QCOMPARE(SessionManager::projects().size(), 1);
    QCOMPARE(m_project->displayName(), QString("app"));
    QVERIFY(m_project->activeTarget());
    QCOMPARE(m_project->activeTarget()->kit(), KitManager::defaultKit());

    Core::Command *sideBar = Core::ActionManager::command("Vortane.Sidebar.Projects");
    QVERIFY(sideBar);
    sideBar->action()->trigger();
    QTreeView *view = projectTreeView();
    QVERIFY(view);
    // The waits keep the event loop running while the view appears, fills and expands. Checking at
    // once would depend on how much of that is done synchronously.
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(projectRow().isValid(), slowMs);
    // Fetched again after the wait, because a plain model index is good only as long as the model
    // does not change.
    const QModelIndex project = projectRow();
    QTRY_VERIFY_WITH_TIMEOUT(view->isExpanded(project), slowMs);
    // The project's own files first, then the folders.
    QCOMPARE(childTexts(view->model(), project),
             QStringList({"app.config", "app.files", "app.includes", "gui", "src"}));
    // Rows 3 and 4 are "gui" and "src" because the comparison above has just fixed the order of
    // the five entries.
    const QModelIndex gui = view->model()->index(3, 0, project);
    const QModelIndex src = view->model()->index(4, 0, project);
    // The folder also holds unused.cpp on disk. It must not appear here, since app.files does not
    // list it.
    QCOMPARE(childTexts(view->model(), gui), QStringList({"window.cpp", "window.h"}));
    QCOMPARE(childTexts(view->model(), src), QStringList("main.cpp"));
    view->expand(gui);
    view->expand(src);

    // The Build menu follows the open project a moment later.
    auto window = qobject_cast<QMainWindow *>(Core::ICore::mainWindow());
    QVERIFY(window);
    QAction *buildMenu = nullptr;
    for (QAction *action : window->menuBar()->actions()) {
        if (TestLib::withoutMnemonic(action->text()) == "Build")
            buildMenu = action;
    }
    QVERIFY(buildMenu);
    // A disabled Build menu would otherwise end up in the picture, depending on timing.
    QTRY_VERIFY_WITH_TIMEOUT(buildMenu->isEnabled(), slowMs);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString shot = shotPath("genericproject-tree.png");
    QVERIFY(window->grab().save(shot));
    qInfo().noquote() << "Project tree picture:" << shot;
}

// The project's context menu offers "Edit Files..."; its dialog shows the
// listed files checked and the others not; Cancel writes nothing.
void tst_GenericProjectShot::editFilesShowsListedFiles()
{
    QVERIFY(m_project);
    QTreeView *view = projectTreeView();
    QVERIFY(view);
    const QModelIndex project = projectRow();
    QVERIFY(project.isValid());
    const QPoint at = view->visualRect(project).center();
    // The click makes the project the current one, and the wait that follows confirms it before
    // the command's visibility is checked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(ProjectTree::currentProject(), static_cast<Project *>(m_project),
                              slowMs);
    Core::Command *command = Core::ActionManager::command("GenericProjectManager.EditFiles");
    QVERIFY(command);
    QTRY_VERIFY_WITH_TIMEOUT(command->action()->isVisible(), slowMs);

    // The event needs the position twice: relative to the viewport, to find the row, and on the
    // screen, to place the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    QMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())),
                             slowMs);
    const QStringList entries = TestLib::entries(menu);
    QVERIFY2(entries.contains("Edit Files..."), qPrintable(entries.join('|')));
    // The entry must be the registered command's own action and not just one with the same text,
    // because that action is triggered below.
    QVERIFY(menu->actions().contains(command->action()));

    // The snapshot is taken before the dialog opens, so the comparison at the end reveals any file
    // that was changed, added or removed.
    const QMap<QString, QByteArray> before = TestLib::readFileTree(path("app"));
    const QString shot = shotPath("genericproject-editfiles.png");
    bool scanned = false;
    QStringList shownRows;
    bool saved = false;
    // The lambda works on the dialog while the test is still busy with the menu entry, so it
    // records its findings in locals, and the checks follow afterwards. Those locals are declared
    // before the catcher and outlive it.
    TestLib::DialogCatcher catcher([&](QDialog *dialog) {
        auto tree = dialog->findChild<QTreeView *>();
        // The tree becomes visible late, after the scan of the folder. Reading the rows earlier
        // could give an empty or partial list.
        scanned = tree && QTest::qWaitFor([tree] { return tree->isVisible(); }, slowMs);
        if (scanned) {
            const QModelIndex root = tree->model()->index(0, 0);
            shownRows = checkedRows(tree->model(), root);
            dialog->resize(600, 600);
            QTest::qWait(50); // one layout pass for the picture; nothing waits on it
            saved = dialog->grab().save(shot);
        }
        // The dialog is closed on either path, even when no Cancel button is found. Left open, it
        // would hold up the rest of the test.
        if (QAbstractButton *cancel = buttonNamed(dialog, "Cancel"))
            cancel->click();
        else
            dialog->reject();
    });
    // The entry is made active first, so that Return triggers this one as it would for a user with
    // the keyboard.
    menu->setActiveAction(command->action());
    QTest::keyClick(menu, Qt::Key_Return);
    // Comparing the whole list also shows that no second dialog came up.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.titles, QStringList("Edit Files"), slowMs);
    QVERIFY(scanned);
    qInfo().noquote() << "Edit Files picture:" << shot;
    QVERIFY(saved);
    // The lists and the Makefile are filtered out of the dialog.
    QCOMPARE(shownRows, QStringList({"gui [-]", "gui/unused.cpp [ ]", "gui/window.cpp [x]",
                                     "gui/window.h [x]", "src [x]", "src/main.cpp [x]"}));
    QCOMPARE(TestLib::readFileTree(path("app")), before);
    // The unchecked unused.cpp must not have slipped in: the project still has the three files
    // from app.files.
    QCOMPARE(m_project->files(Project::AllFiles).size(), 3);
}

// Ctrl+B runs make with the kit's g++; the compiler's error shows in the
// compile output and becomes an issue on the source line.
void tst_GenericProjectShot::buildErrorBecomesIssue()
{
    QVERIFY(m_project);
    QList<Task> tasks;
    // Ends the connection when the slot returns. It is declared after tasks and so goes first, and
    // no later task can be added to a list that is gone.
    QObject context;
    QObject::connect(TaskHub::instance(), &TaskHub::taskAdded, &context,
                     [&tasks](const Task &task) { tasks << task; });
    // Set up before the key press, so that a build that finishes quickly is still seen.
    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    QVERIFY(TestLib::pressShortcutOf("ProjectExplorer.Build", "Ctrl+B"));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), slowMs);
    // The signal's first argument tells whether the queue succeeded; this build has to fail.
    QCOMPARE(finished.first().first().toBool(), false);

    QString output;
    // The closing line of the output can arrive after the signal. Waiting for the elapsed time
    // makes sure that the text checked below is complete.
    QTRY_VERIFY_WITH_TIMEOUT(
        (output = TestLib::outputPaneText("Compile Output")).contains("Elapsed time: "), slowMs);
    QVERIFY2(output.contains("src/main.cpp gui/window.cpp"), qPrintable(output));
    QVERIFY2(output.contains("src/main.cpp:3:"), qPrintable(output));
    QVERIFY2(output.contains(" error: "), qPrintable(output));
    // GNU make ends with 2 when a command of a rule fails, whatever code the compiler itself
    // returned.
    QVERIFY2(output.contains("exited with code 2."), qPrintable(output));

    QList<Task> errors;
    for (const Task &task : qAsConst(tasks)) {
        // Other tasks may come with a failed build, such as one about make itself. Just the errors
        // on the source file are counted, and there must be exactly one.
        if (task.type == Task::Error && task.file.toString() == path("app/src/main.cpp"))
            errors << task;
    }
    QCOMPARE(errors.size(), 1);
    const Task error = errors.first();
    QCOMPARE(error.line, 3);
    QVERIFY2(error.description.contains("expected ';'"), qPrintable(error.description));
    const QString issues = TestLib::outputPaneText("Issues");
    QVERIFY2(issues.contains(error.description), qPrintable(issues));
    Core::IOutputPane *issuesPane = TestLib::outputPane("Issues");
    QVERIFY(issuesPane);
    // The Issues pane must come to the front by itself after the failed build; nothing in this
    // slot asks for it.
    QTRY_VERIFY_WITH_TIMEOUT(issuesPane->outputWidget(nullptr)->isVisible(), slowMs);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString issuesShot = shotPath("genericproject-issues.png");
    QVERIFY(Core::ICore::mainWindow()->grab().save(issuesShot));
    qInfo().noquote() << "Issues picture:" << issuesShot;
    Core::IOutputPane *compilePane = TestLib::outputPane("Compile Output");
    QVERIFY(compilePane);
    // The compile output has to be brought up by hand, since the picture before needed the Issues
    // pane in front.
    compilePane->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::EnsureSizeHint);
    QTRY_VERIFY_WITH_TIMEOUT(compilePane->outputWidget(nullptr)->isVisible(), slowMs);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString outputShot = shotPath("genericproject-compileoutput.png");
    QVERIFY(Core::ICore::mainWindow()->grab().save(outputShot));
    qInfo().noquote() << "Compile Output picture:" << outputShot;
}

// With the error fixed, Ctrl+R builds and then asks for the program to run;
// Cancel leaves the run configuration as it was.
void tst_GenericProjectShot::runAsksForExecutable()
{
    QVERIFY(m_project);
    auto run = qobject_cast<CustomExecutableRunConfiguration *>(
        m_project->activeTarget()->activeRunConfiguration());
    QVERIFY(run);
    // The case rests on this state: with an executable already set, the question would have no
    // reason to appear.
    QVERIFY(!run->isConfigured());
    // Turns "return windowCount() }" into "return windowCount(); }" and leaves the rest of the
    // source alone.
    const QByteArray fixedMain = QByteArray(brokenMain).replace("windowCount() }",
                                                                "windowCount(); }");
    QVERIFY(TestLib::writeGoldenFile(path("app/src/main.cpp"), fixedMain));

    QSignalSpy finished(BuildManager::instance(), &BuildManager::buildQueueFinished);
    QVERIFY(TestLib::pressShortcutOf("ProjectExplorer.Run", "Ctrl+R"));
    CustomExecutableDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = shownTopLevel<CustomExecutableDialog>()), slowMs);
    // When the question shows, exactly one build has already finished, and with success. This
    // proves the order: first build, then ask.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(QFileInfo::exists(path("app/app")));

    QCOMPARE(dialog->windowTitle(), QString("Custom Executable"));
    const QStringList labels = labelTexts(dialog);
    QVERIFY2(labels.contains("Could not find the executable, please specify one."),
             qPrintable(labels.join('|')));
    QAbstractButton *ok = buttonNamed(dialog, "OK");
    QAbstractButton *cancel = buttonNamed(dialog, "Cancel");
    QVERIFY(ok && cancel);
    // OK stays disabled while no executable is given, so the question can be left only by
    // cancelling or by filling it in.
    QVERIFY(!ok->isEnabled());
    QVERIFY(cancel->isEnabled());

    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString shot = shotPath("genericproject-runexecutable.png");
    QVERIFY(dialog->grab().save(shot));
    qInfo().noquote() << "Custom executable picture:" << shot;
    // The pointer turns null when the dialog is destroyed. Waiting for that, and not just for it
    // to hide, makes sure that the next search finds a new dialog and not this one.
    QPointer<CustomExecutableDialog> watched(dialog);
    cancel->click();
    QTRY_VERIFY_WITH_TIMEOUT(!watched, slowMs);
    QVERIFY(!run->isConfigured());
    QCOMPARE(run->executable(), QString());

    // A cancelled question is asked again on the next run.
    QVERIFY(TestLib::pressShortcutOf("ProjectExplorer.Run", "Ctrl+R"));
    QTRY_VERIFY_WITH_TIMEOUT((dialog = shownTopLevel<CustomExecutableDialog>()), slowMs);
    watched = dialog;
    // This time the dialog is rejected directly, the way QDialog treats Escape, and not through
    // the button. Both ways must leave the run configuration without an executable.
    dialog->reject();
    QTRY_VERIFY_WITH_TIMEOUT(!watched, slowMs);
    QVERIFY(!run->isConfigured());
}

// File > New Project... offers the import; its pages ask for the name and
// place, then for the files; Cancel writes nothing.
void tst_GenericProjectShot::importWizardPages()
{
    // A tree of its own beside "app", so the import does not meet the files of the open project.
    QVERIFY(TestLib::writeGoldenFile(path("tree/lib/util.cpp"), "int util() { return 1; }\n"));
    QVERIFY(TestLib::writeGoldenFile(path("tree/lib/util.h"), "int util();\n"));
    QVERIFY(TestLib::writeGoldenFile(path("tree/Makefile"), "all:\n"));
    const QMap<QString, QByteArray> before = TestLib::readFileTree(path("tree"));

    QVERIFY(TestLib::pressShortcutOf("ProjectExplorer.NewProject", "Ctrl+Shift+N"));
    Core::Internal::NewDialog *chooser = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((chooser = shownTopLevel<Core::Internal::NewDialog>()), slowMs);
    auto categories = chooser->findChild<QTreeView *>("templateCategoryView");
    auto templates = chooser->findChild<QListView *>("templatesView");
    QVERIFY(categories && templates);
    // The category sits below another entry, so the search goes through all levels and accepts
    // text around the wanted words.
    const QModelIndexList found = categories->model()->match(
        categories->model()->index(0, 0), Qt::DisplayRole, "Import Project", 1,
        Qt::MatchContains | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    categories->setCurrentIndex(found.first());
    // Choosing the category must also select its template; the test never clicks one in the
    // right-hand list.
    QCOMPARE(templates->currentIndex().data().toString(), QString("Import Existing Project"));
    QAbstractButton *choose = buttonNamed(chooser, "Choose...");
    QVERIFY(choose && choose->isEnabled());
    choose->click();

    GenericProjectWizardDialog *wizard = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((wizard = shownTopLevel<GenericProjectWizardDialog>()), slowMs);
    QCOMPARE(wizard->windowTitle(), QString("Import Existing Project"));
    auto location = qobject_cast<Utils::FileWizardPage *>(wizard->currentPage());
    QVERIFY(location);
    QCOMPARE(location->title(), QString("Project Name and Location"));
    const QStringList labels = labelTexts(location);
    QVERIFY2(labels.contains("Project name:") && labels.contains("Location:"),
             qPrintable(labels.join('|')));
    location->setFileName("imported");
    location->setPath(path("tree"));
    QAbstractButton *next = wizard->button(QWizard::NextButton);
    // Next becomes available once the page accepts both name and folder, so the wait also checks
    // the input just given.
    QTRY_VERIFY_WITH_TIMEOUT(next->isEnabled(), slowMs);
    wizard->resize(800, 600);
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString locationShot = shotPath("genericproject-import-location.png");
    QVERIFY(wizard->grab().save(locationShot));
    qInfo().noquote() << "Import location picture:" << locationShot;
    next->click();

    auto files = qobject_cast<GenericProjectManager::Internal::FilesSelectionWizardPage *>(
        wizard->currentPage());
    QVERIFY(files);
    QCOMPARE(files->title(), QString("File Selection"));
    // The page is complete after its scan of the folder has ended; before that, the tree may still
    // be missing rows.
    QTRY_VERIFY_WITH_TIMEOUT(files->isComplete(), slowMs);
    // The project wizards' summary page comes next.
    QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
    auto tree = files->findChild<QTreeView *>();
    QVERIFY(tree);
    QTRY_VERIFY_WITH_TIMEOUT(tree->isVisible(), slowMs);
    // A new import starts with the files it found checked, and their folder with them. The
    // Makefile lies in the same tree but is filtered out of the list.
    QCOMPARE(checkedRows(tree->model(), tree->model()->index(0, 0)),
             QStringList({"lib [x]", "lib/util.cpp [x]", "lib/util.h [x]"}));
    QTest::qWait(50); // one layout pass for the picture; nothing waits on it
    const QString filesShot = shotPath("genericproject-import-files.png");
    QVERIFY(wizard->grab().save(filesShot));
    qInfo().noquote() << "Import files picture:" << filesShot;

    QPointer<GenericProjectWizardDialog> watched(wizard);
    // Cancelling on the second page comes after name, folder and files are all known, so there
    // would be something to write. The next checks show that nothing was, and that no project was
    // added to the open one.
    wizard->button(QWizard::CancelButton)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!watched, slowMs);
    QCOMPARE(TestLib::readFileTree(path("tree")), before);
    QCOMPARE(SessionManager::projects().size(), 1);
}

// The test object is handed to a helper that runs its slots inside the started program. That is
// why the main window and the kits can be used from initTestCase on, without a start in each case.
int main(int argc, char **argv)
{
    tst_GenericProjectShot test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_genericprojectshot.moc"
