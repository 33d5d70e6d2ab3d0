/*
 * Opens one generic project in a running instance of the application and checks its tree, code
 * model data, list editors, file following and the "Edit Files" dialog. initTestCase writes the
 * project files into a temporary directory and opens them; the resulting m_project is shared by
 * the slots after it. Qt Test runs the slots in declaration order, and follow, editorSave and
 * editFiles each start from the app.files the slot before them left on disk, so their order
 * matters. Reloads and code model updates arrive through the event loop, which is why many checks
 * poll with a timeout.
 */
#include <genericprojectmanager/genericproject.h>
#include <testlib/dialoganswerer.h>
#include <testlib/fakeproject.h>
#include <testlib/kitenvironment.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <cpptools/cppmodelmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/filenode.h>
#include <projectexplorer/iprojectmanager.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/toolchainmanager.h>
#include <projectexplorer/runconfiguration.h>
#include <texteditor/textdocument.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <testlib/buildqueueenvironment.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

using namespace ProjectExplorer;
using GenericProjectManager::Internal::GenericProject;

namespace {

// Creates the parent folders first, so callers can name files in folders that do not exist yet.
// WriteOnly alone truncates; passing Append keeps the old content and adds to it. The file is
// closed when the function returns, so the next step can read it.
bool writeFile(const QString &path, const QByteArray &data, QIODevice::OpenMode mode = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | mode) && file.write(data) == data.size();
}

// A file that cannot be opened gives "<missing>" instead of an empty array, so a comparison can
// tell it from an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Looks at direct children only and gives null when no name matches. fileNames dereferences its
// argument, so the folder has to exist before the two calls are chained.
FolderNode *subFolder(FolderNode *folder, const QString &name)
{
    for (FolderNode *sub : folder->subFolderNodes()) {
        if (sub->displayName() == name)
            return sub;
    }
    return nullptr;
}

// Gives bare file names from this folder alone, without those of its subfolders. Sorting makes the
// comparisons independent of the order of the nodes.
QStringList fileNames(FolderNode *folder)
{
    QStringList names;
    for (FileNode *file : folder->fileNodes())
        names << file->path().fileName();
    names.sort();
    return names;
}

// Answers the "Edit Files" dialog once its scan is done: unchecks the
// files named, then accepts.
class EditFilesAnswerer : public QObject
{
public:
    // Has to exist before the action is triggered: trigger() does not return until the modal
    // dialog is closed, and the timer started here fires inside the dialog's own event loop.
    explicit EditFilesAnswerer(const QStringList &uncheck) : m_uncheck(uncheck)
    {
        connect(&m_timer, &QTimer::timeout, this, &EditFilesAnswerer::answer);
        m_timer.start(10);
    }

    bool answered = false;

private:
    // Runs every 10 ms until the dialog can be answered. No modal dialog, no tree view or a hidden
    // view all mean "not yet", and the timer simply tries again.
    void answer()
    {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto view = dialog ? dialog->findChild<QTreeView *>() : nullptr;
        if (!view || view->isHidden())
            return;
        // Stopped before the click, so that no further tick can answer the dialog a second time
        // while it closes.
        m_timer.stop();
        QAbstractItemModel *model = view->model();
        for (const QString &name : m_uncheck) {
            // Searches from the first top-level row down through the children and stops at the
            // first hit. The match is exact, so "window.h" does not hit "window.cpp". A name that
            // is not found is skipped, and the caller notices from the list file it compares
            // afterwards.
            const QModelIndexList found = model->match(
                model->index(0, 0), Qt::DisplayRole, name, 1,
                Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty())
                model->setData(found.first(), Qt::Unchecked, Qt::CheckStateRole);
        }
        // Lets the caller tell a dialog that was answered here from a trigger() that returned
        // without showing one.
        answered = true;
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    }

    QStringList m_uncheck;
    QTimer m_timer;
};

// The standard g++ compiles C++ in without options, from its __cplusplus;
// -1 when it cannot be asked.
int gppDefaultStandard(const QString &gpp)
{
    QProcess process;
    // -E with -dM prints the macros defined after preprocessing instead of the text, and /dev/null
    // is the empty input. With no -std option given, __cplusplus shows the compiler's own default.
    process.start(gpp, {"-dM", "-E", "-x", "c++", "/dev/null"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch match = QRegularExpression("#define __cplusplus (\\d+)L")
                                              .match(QString::fromLatin1(process.readAll()));
    if (!match.hasMatch())
        return -1;
    const qlonglong value = match.captured(1).toLongLong();
    // Tested from the newest down, so a value between two standards falls to the older one. For
    // example 201703 and 202002 both give CXX17, 201402 gives CXX14 and 199711 gives CXX98.
    return value >= 201703 ? CppTools::ProjectPart::CXX17
           : value >= 201402 ? CppTools::ProjectPart::CXX14
           : value >= 201103 ? CppTools::ProjectPart::CXX11 : CppTools::ProjectPart::CXX98;
}

// A tool chain with the given answers for no flags.
class AnsweringToolChain : public TestLib::TestToolChain
{
public:
    AnsweringToolChain(CompilerFlags flags, const QByteArray &macros)
        : TestToolChain("answering"), m_flags(flags), m_macros(macros)
    {
    }
    // The flags passed in are ignored here and in predefinedMacros, so the answers are the same
    // whatever options the project asks with.
    CompilerFlags compilerFlags(const QStringList &) const override { return m_flags; }
    QByteArray predefinedMacros(const QStringList &) const override { return m_macros; }
    // The copy carries the same flags and macros, so a clone gives the same answers.
    ProjectExplorer::ToolChain *clone() const override { return new AnsweringToolChain(*this); }

private:
    CompilerFlags m_flags;
    QByteArray m_macros;
};

} // namespace

// Holds the one project the slots work on. A slot that changes the project's files has to leave
// them in a state the later slots can start from.
class tst_GenericProjectPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void open();
    void languageVersionOfToolChain_data();
    void languageVersionOfToolChain();
    void notAFile();
    void listEditors_data();
    void listEditors();
    void follow();
    void editorSave();
    void editFiles();

private:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Removed with the test object, which is after cleanupTestCase has closed the editors and
    // unloaded the project that uses its files.
    QTemporaryDir m_dir;
    // Null until initTestCase has opened the project.
    GenericProject *m_project = nullptr;
};

void tst_GenericProjectPlugin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QApplication::setActiveWindow(Core::ICore::mainWindow());
    QVERIFY(writeFile(path("app/app.orbelin"), "[General]\n"));
    for (const char *file : {"src/main.cpp", "gui/window.cpp", "gui/window.h"})
        QVERIFY(writeFile(path("app/") + file, "int x;\n"));
    // The last line has no newline, so whoever appends to the list has to begin with one. The
    // third entry names no file the test creates; open() compares the files of the root and of gui
    // exactly, so it may not turn up in either.
    QVERIFY(writeFile(path("app/app.files"),
                      "src/main.cpp\ngui/window.cpp\n$$(HOME)/../nothing.cpp\ngui/window.h"));
    QVERIFY(writeFile(path("app/app.includes"), "src\ngui\n"));
    QVERIFY(writeFile(path("app/app.config"), "#define THE_ANSWER 42\n"));
    // A fresh start detects no compiler; the default kit gets the real one.
    const QString gpp = QStandardPaths::findExecutable("g++");
    VORTANE_REQUIRE_TOOL(!gpp.isEmpty(), "g++");
    QVERIFY(KitManager::defaultKit());
    // Set before the project is opened, because open() later expects the language version of this
    // very compiler's default.
    TestLib::useCompiler(KitManager::defaultKit(), gpp);

    const auto result = ProjectExplorerPlugin::openProject(path("app/app.orbelin"));
    QVERIFY2(result, qPrintable(result.errorMessage()));
    m_project = qobject_cast<GenericProject *>(result.project());
    QVERIFY(m_project);
    // Its target runs the custom executable until the user picks another.
    QVERIFY(m_project->activeTarget());
    QVERIFY(m_project->activeTarget()->activeBuildConfiguration());
    RunConfiguration *run = m_project->activeTarget()->activeRunConfiguration();
    QVERIFY(run);
    QCOMPARE(run->id().toString(), QString("ProjectExplorer.CustomExecutableRunConfiguration"));
}

void tst_GenericProjectPlugin::cleanupTestCase()
{
    // Runs even when initTestCase stopped at a failed check, in which case m_project may still be
    // null.
    Core::EditorManager::closeAllEditors(false);
    if (m_project)
        ProjectExplorerPlugin::unloadProject(m_project);
}

// The tree shows the folders and the lists; the code model gets the
// include folders, the configuration and the language.
void tst_GenericProjectPlugin::open()
{
    ProjectNode *root = m_project->rootProjectNode();
    QCOMPARE(root->displayName(), QString("app"));
    // The root holds the three lists and nothing else: app.orbelin is not shown as a file, and the
    // sources sit in their subfolders.
    QCOMPARE(fileNames(root), QStringList({"app.config", "app.files", "app.includes"}));
    QVERIFY(subFolder(root, "src") && subFolder(root, "gui"));
    QCOMPARE(fileNames(subFolder(root, "gui")), QStringList({"window.cpp", "window.h"}));
    // The path of a folder node ends in a slash.
    QCOMPARE(subFolder(root, "gui")->path().toString(), path("app/gui/"));

    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    // The code model is filled in the background after opening, so the first project part has to
    // be awaited before the info is copied for the checks below.
    QTRY_VERIFY_WITH_TIMEOUT(!model->projectInfo(m_project).projectParts().isEmpty(), 30000);
    const CppTools::ProjectInfo info = model->projectInfo(m_project);
    QVERIFY(info.defines().contains("#define THE_ANSWER 42"));
    const CppTools::ProjectPart::Ptr part = info.projectParts().first();
    QCOMPARE(part->projectConfigFile, path("app/app.config"));
    QCOMPARE(part->qtVersion, CppTools::ProjectPart::NoQt);
    // app.includes holds the relative lines "src" and "gui"; the part has to carry them as
    // absolute paths under the project's folder.
    QVERIFY(part->headerPaths.contains(
        {path("app/src"), CppTools::ProjectPart::HeaderPath::IncludePath}));
    QVERIFY(part->headerPaths.contains(
        {path("app/gui"), CppTools::ProjectPart::HeaderPath::IncludePath}));
    // The project names no standard: the kit's g++ reads it in its default.
    const int standard = gppDefaultStandard(QStandardPaths::findExecutable("g++"));
    QVERIFY(standard >= 0);
    QCOMPARE(int(part->languageVersion), standard);
    QVERIFY(part->languageFeatures.cxx11);
    QVERIFY(m_project->projectLanguages().contains("CXX"));
}

void tst_GenericProjectPlugin::languageVersionOfToolChain_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("macros");
    QTest::addColumn<int>("version");

    // Flags and macros disagree here on purpose of the row: the macros say 201703 but the expected
    // version is C++11, so a standard named by the flags wins.
    QTest::newRow("the tool chain names C++11")
        << int(ToolChain::StandardCxx11 | ToolChain::GnuExtensions)
        << QByteArray("#define __cplusplus 201703L\n") << int(CppTools::ProjectPart::CXX11);
    // The flags name no standard, so the macros decide. __cplusplus stands on the second line, so
    // reading just the first would not find it.
    QTest::newRow("the macros name C++14")
        << int(ToolChain::GnuExtensions)
        << QByteArray("#define __GNUC__ 6\n#define __cplusplus 201402L\n")
        << int(CppTools::ProjectPart::CXX14);
    QTest::newRow("a later standard is the latest known")
        << int(ToolChain::GnuExtensions) << QByteArray("#define __cplusplus 202002L\n")
        << int(CppTools::ProjectPart::CXX17);
}

// The C++ part takes the tool chain's standard for no flags, else the one
// its macros give.
void tst_GenericProjectPlugin::languageVersionOfToolChain()
{
    QFETCH(int, flags);
    QFETCH(QByteArray, macros);
    QFETCH(int, version);

    Kit *kit = m_project->activeTarget()->kit();
    // Kept so that the kit can be given its real compiler back at the end.
    ToolChain *gpp = ToolChainKitInformation::toolChain(kit);
    QVERIFY(gpp);
    auto answering = new AnsweringToolChain(ToolChain::CompilerFlags(flags), macros);
    QVERIFY(ToolChainManager::registerToolChain(answering));
    ToolChainKitInformation::setToolChain(kit, answering);
    m_project->refresh(GenericProject::Everything);

    CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
    // After refresh() the model may still hold the parts built with g++. The macro text of the row
    // serves as the mark of the new part, and the result is a null pointer until a part carrying
    // it appears.
    const auto cxxPart = [&]() -> CppTools::ProjectPart::Ptr {
        for (const CppTools::ProjectPart::Ptr &part : model->projectInfo(m_project).projectParts()) {
            if (part->toolchainDefines == macros)
                return part;
        }
        return {};
    };
    QTRY_VERIFY_WITH_TIMEOUT(cxxPart(), 30000);
    // Read now but compared in the last line: a failed QCOMPARE leaves the function at once, and
    // the kit has to be restored before that for the slots that follow.
    const int found = int(cxxPart()->languageVersion);

    // The kit goes back to g++ before the other tool chain is deregistered, so it does not refer
    // to one that is no longer registered. The second refresh brings the project back to g++ as
    // well.
    ToolChainKitInformation::setToolChain(kit, gpp);
    ToolChainManager::deregisterToolChain(answering);
    m_project->refresh(GenericProject::Everything);
    QCOMPARE(found, version);
}

void tst_GenericProjectPlugin::notAFile()
{
    // The explorer takes a directory for one of another type; the manager
    // itself is asked here.
    IProjectManager *manager = nullptr;
    // Managers are told apart by the MIME type they handle, so the test needs no access to the
    // concrete class.
    for (IProjectManager *candidate : ExtensionSystem::PluginManager::objectsOfType<IProjectManager>()) {
        if (candidate->mimeType() == "text/x-generic-project")
            manager = candidate;
    }
    QVERIFY(manager);
    // A directory whose name ends like a project file: the name alone must not be enough for
    // opening. The manager has to return null and put the reason into error.
    QVERIFY(QDir().mkpath(path("tool.orbelin")));
    QString error;
    QVERIFY(!manager->openProject(path("tool.orbelin"), &error));
    QCOMPARE(error,
             QString("Failed opening project \"%1\": Project is not a file.")
                 .arg(path("tool.orbelin")));
}

void tst_GenericProjectPlugin::listEditors_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("files") << "x.files";
    QTest::newRow("includes") << "x.includes";
    QTest::newRow("config") << "x.config";
}

void tst_GenericProjectPlugin::listEditors()
{
    QFETCH(QString, file);
    // The file lies beside the app folder, not in it, so the open project's own lists stay as they
    // are. The three suffixes have to lead to the same editor id.
    QVERIFY(writeFile(path(file), "a\n"));
    Core::IEditor *editor = Core::EditorManager::openEditor(path(file));
    QVERIFY(editor);
    QCOMPARE(editor->document()->id(), Core::Id("QT4.FilesEditor"));
    QVERIFY(qobject_cast<TextEditor::TextDocument *>(editor->document()));
    Core::EditorManager::closeDocument(editor->document(), false);
}

// An outside change of the list adds its file and leaves the other nodes;
// the project's own writes come back as no reload.
void tst_GenericProjectPlugin::follow()
{
    FolderNode *gui = subFolder(m_project->rootProjectNode(), "gui");
    QVERIFY(gui);
    // The node pointers from before the change. Finding the same pointers afterwards shows that
    // the tree was updated in place and not built anew.
    const QList<FileNode *> guiFiles = gui->fileNodes();
    // The spy counts from here to the end of the slot, so the expected numbers add up: 1 after the
    // outside change, 2 after addFiles, 3 after the second outside change.
    QSignalSpy listChanged(m_project, &Project::fileListChanged);

    QVERIFY(writeFile(path("app/gui/dialog.cpp"), "\n"));
    // The leading newline ends the old last line, giving "gui/window.h\ngui/dialog.cpp\n"; without
    // it the two names would run together. The source file is written first, so it exists by the
    // time the list names it.
    QVERIFY(writeFile(path("app/app.files"), "\ngui/dialog.cpp\n", QIODevice::Append));
    QTRY_COMPARE_WITH_TIMEOUT(fileNames(gui),
                              QStringList({"dialog.cpp", "window.cpp", "window.h"}), 30000);
    QCOMPARE(listChanged.count(), 1);
    for (FileNode *node : guiFiles)
        QVERIFY(gui->fileNodes().contains(node));

    QVERIFY(writeFile(path("app/src/util.cpp"), "\n"));
    QVERIFY(m_project->addFiles({path("app/src/util.cpp")}));
    // Checked without waiting: addFiles has to announce the change before it returns.
    QCOMPARE(listChanged.count(), 2);
    // A later outside change shows that the own write did not come back.
    QVERIFY(writeFile(path("app/app.files"), "\ngui/window.h\n", QIODevice::Append));
    // The appended line repeats gui/window.h, which is already listed, so the signal is expected
    // even though no new file comes in. The repeated line stays in app.files for the later slots.
    QTRY_COMPARE_WITH_TIMEOUT(listChanged.count(), 3, 30000);
    // Gives a late extra reload half a second to show up, which would raise the count above 3.
    QTest::qWait(500);
    QCOMPARE(listChanged.count(), 3);
    // The folder of the added file, src, is in the include list already, so that list must stay
    // byte for byte as it was written.
    QCOMPARE(readFile(path("app/app.includes")), QByteArray("src\ngui\n"));
}

void tst_GenericProjectPlugin::editorSave()
{
    QVERIFY(writeFile(path("app/src/extra.cpp"), "\n"));
    Core::IEditor *editor = Core::EditorManager::openEditor(path("app/app.files"));
    QVERIFY(editor);
    QCOMPARE(editor->document()->id(), Core::Id("QT4.FilesEditor"));
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    QVERIFY(document);
    QTextCursor cursor(document->document());
    // The list ends in a newline since follow() ran, so the inserted name gets a line of its own.
    // Otherwise it would be glued to the last entry.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("src/extra.cpp\n");
    QVERIFY(Core::DocumentManager::saveDocument(document));
    // A save from an editor inside the application has to be followed like an outside change. The
    // project picks it up later, hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(m_project->files(Project::AllFiles).contains(path("app/src/extra.cpp")),
                             30000);
    QVERIFY(fileNames(subFolder(m_project->rootProjectNode(), "src")).contains("extra.cpp"));
}

// The command shows for a generic project only; accepting the dialog
// unchanged writes nothing, unchecking a file drops just its line.
void tst_GenericProjectPlugin::editFiles()
{
    Core::Command *command = Core::ActionManager::command("GenericProjectManager.EditFiles");
    QVERIFY(command);
    QMenu *menu = Core::ActionManager::actionContainer("Project.Menu.Project")->menu();
    QVERIFY(menu->actions().contains(command->action()));
    QCOMPARE(command->action()->text(), QString("Edit Files..."));

    // The session deletes it when it is removed.
    auto other = new TestLib::FakeProject("other", {}, path("other/other.pro"));
    SessionManager::addProject(other);
    // loose.txt belongs to neither project, so with it in the editor the startup project becomes
    // the current one. That makes a project of another type current while the generic one stays
    // open.
    SessionManager::setStartupProject(other);
    QVERIFY(writeFile(path("loose.txt"), "\n"));
    QVERIFY(Core::EditorManager::openEditor(path("loose.txt")));
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QTRY_COMPARE(ProjectTree::currentProject(), static_cast<Project *>(other));
    QVERIFY(!command->action()->isVisible());
    SessionManager::removeProject(other);

    QVERIFY(Core::EditorManager::openEditor(path("app/src/main.cpp")));
    QTRY_COMPARE(ProjectTree::currentProject(), static_cast<Project *>(m_project));
    QTRY_VERIFY(command->action()->isVisible());

    // The list as the earlier slots left it; both runs that accept the dialog unchanged have to
    // reproduce it exactly.
    const QByteArray before = readFile(path("app/app.files"));
    // Accepted while the scan of a big folder still runs.
    for (int i = 0; i < 5000; ++i)
        QVERIFY(writeFile(path("app/many/%1.txt").arg(i), ""));
    {
        // The block ends the answerer's life before the next one is made, so two of them do not
        // compete for one dialog.
        TestLib::DialogAnswerer answerer({"OK"});
        command->action()->trigger();
        QCOMPARE(answerer.titles, QStringList("Edit Files"));
    }
    QCOMPARE(readFile(path("app/app.files")), before);
    {
        // Accepted after the scan this time, with the complete tree on show. The 5000 files in
        // app/many are not in the list and must not get into it.
        EditFilesAnswerer answerer({});
        command->action()->trigger();
        QVERIFY(answerer.answered);
    }
    QCOMPARE(readFile(path("app/app.files")), before);

    {
        EditFilesAnswerer answerer({"window.h"});
        command->action()->trigger();
        QVERIFY(answerer.answered);
    }
    QByteArray expected = before;
    // The first replace removes the entry wherever a newline follows, repeated lines included; the
    // second catches it at the very end without one. "a\ngui/window.h\nb\n" becomes "a\nb\n", and
    // "a\ngui/window.h" becomes "a", to which the next step adds the closing newline.
    expected.replace("gui/window.h\n", "").replace("\ngui/window.h", "");
    if (!expected.endsWith('\n'))
        expected += '\n';
    QCOMPARE(readFile(path("app/app.files")), expected);
    // Checked without polling: the project has to know its new file list by the time the dialog's
    // action returns.
    QVERIFY(!m_project->files(Project::AllFiles).contains(path("app/gui/window.h")));
}

int main(int argc, char **argv)
{
    // Lives on the stack of main, so its temporary directory outlasts the whole run.
    tst_GenericProjectPlugin test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_genericprojectplugin.moc"
