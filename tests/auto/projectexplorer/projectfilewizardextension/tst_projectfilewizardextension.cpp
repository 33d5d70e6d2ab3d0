/*
 * Checks how ProjectFileWizardExtension picks a project node for newly generated files, hands them
 * over and formats their text. Fake nodes, a fake version control and an automatic dialog answerer
 * stand in for the real ones, and the fakes record what they were given so that the tests can
 * compare it afterwards. init() puts one project into the session for each test, and showPage()
 * then plays the part of the wizard: it asks for the extension page and reports it as shown, which
 * must come before processFiles() or applyCodeStyle(). The session, the text editor settings and
 * the MIME type are set up once and shared by all tests, while the version control manager, the
 * extension and the project are replaced for each test and each data row.
 */
#include <projectexplorer/editorconfiguration.h>
#include <projectexplorer/foldernode.h>
#include <projectexplorer/project.h>
#include <projectexplorer/projectfilewizardextension.h>
#include <projectexplorer/projectnode.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorenvironment.h>
#include <testlib/fakeproject.h>
#include <testlib/fakeversioncontrol.h>

#include <texteditor/icodestylepreferences.h>
#include <texteditor/tabsettings.h>
#include <texteditor/texteditorsettings.h>

#include <core/iwizardfactory.h>
#include <core/vcsmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QWizardPage>
#include <QtTest>

using namespace ProjectExplorer;
using ProjectExplorer::Internal::ProjectFileWizardExtension;

namespace {

// A project node that adds files or refuses them, as the test says.
class FakeProjectNode : public ProjectNode
{
public:
    using ProjectNode::ProjectNode;

    // Offers both actions, so the same node can be chosen by a file wizard and by a project
    // wizard.
    QList<ProjectAction> supportedActions(Node *) const override
    {
        return {AddNewFile, AddSubProject};
    }
    bool addFiles(const QStringList &filePaths, QStringList *) override
    {
        // The paths are recorded before the answer is given, so a refused call shows up in the
        // list as well. Tests can thus tell "asked and refused" from "not asked at all".
        added += filePaths;
        return accepts;
    }
    bool acceptsSubProject(const QString &proFilePath) const override
    {
        // Accepts whatever it is offered; the refusal in subProject() comes later, from
        // addSubProjects().
        offeredSubProjects += proFilePath;
        return true;
    }
    bool addSubProjects(const QStringList &proFilePaths) override
    {
        addedSubProjects += proFilePaths;
        return accepts;
    }

    bool accepts = true;
    QStringList added;
    QStringList addedSubProjects;
    // Mutable because acceptsSubProject() is const but has to note the path it was asked about.
    mutable QStringList offeredSubProjects;
};

// A folder that takes files, as some build systems' folders do.
class FakeFolderNode : public FolderNode
{
public:
    using FolderNode::FolderNode;

    // There is no AddSubProject here: the folder is a target for files alone.
    QList<ProjectAction> supportedActions(Node *) const override { return {AddNewFile}; }
    bool addFiles(const QStringList &filePaths, QStringList *) override
    {
        added += filePaths;
        return true;
    }

    QStringList added;
};

// A minimal project whose document and root node carry the same project file path. The directory
// of that path is what lets a test place generated files inside or outside the project.
class NodeProject : public Project
{
public:
    explicit NodeProject(const QString &projectFile)
        : m_root(new FakeProjectNode(Utils::FileName::fromString(projectFile)))
    {
        m_document.setFilePath(Utils::FileName::fromString(projectFile));
    }
    // The session node deletes the tree when the project leaves the session.

    QString displayName() const override { return QLatin1String("app"); }
    Core::IDocument *document() const override { return &m_document; }
    IProjectManager *projectManager() const override { return nullptr; }
    ProjectNode *rootProjectNode() const override { return m_root; }
    QStringList files(FilesMode) const override { return {}; }

    FakeProjectNode *root() const { return m_root; }

private:
    // Mutable because document() is const yet hands out a pointer through which the document can
    // be changed.
    mutable TestLib::FakeDocument m_document;
    FakeProjectNode *m_root;
};

// A wizard that is not run. The tests pass it to the extension as the description of the wizard in
// use, with its kind as the part they vary.
class FileWizardFactory : public Core::IWizardFactory
{
public:
protected:
    Utils::Wizard *runWizardImpl(const QString &, QWidget *, const QString &,
                                 const QVariantMap &) override
    {
        return nullptr;
    }
};

Core::GeneratedFile generated(const QString &path, const QString &contents)
{
    Core::GeneratedFile file(path);
    file.setContents(contents);
    return file;
}

} // namespace

// Each test drives the extension through showPage() and then compares what the fakes recorded, the
// text of the generated files, or the result and error text of processFiles().
class tst_ProjectFileWizardExtension : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void processFiles_data();
    void processFiles();
    void versionControlFailure_data();
    void versionControlFailure();
    void applyCodeStyle_data();
    void applyCodeStyle();
    void chosenProjectsCodeStyle_data();
    void chosenProjectsCodeStyle();
    void subProject_data();
    void subProject();
    void chosenNodeRemovedMeanwhile();
    void contextNode_data();
    void contextNode();

private:
    void showPage(bool withContextNode);
    // Takes the wizard and the values explicitly, for tests that need another wizard kind or a
    // node other than the root of m_project.
    void showPage(const Core::IWizardFactory *wizard, const QVariantMap &values);

    TestLib::FakeEditorEnvironment m_env;
    std::unique_ptr<SessionManager> m_session;
    std::unique_ptr<TextEditor::TextEditorSettings> m_textSettings;
    std::unique_ptr<Core::VcsManager> m_vcsManager;
    // Not a smart pointer, since the project is handed to the session in init() and given up
    // through removeProject() in cleanup().
    NodeProject *m_project = nullptr;
    FileWizardFactory m_factory;
    std::unique_ptr<ProjectFileWizardExtension> m_extension;
    std::unique_ptr<QWizardPage> m_page;
    // The files shown to the page. Their paths decide which project is picked when no context node
    // is given, so some tests replace the list before calling showPage().
    QList<Core::GeneratedFile> m_files;
};

void tst_ProjectFileWizardExtension::initTestCase()
{
    // Binds the pattern *.wizardext to a MIME type of its own. Together with the language
    // registered below, this makes such a file one that has a language, while a name like
    // notes.unknownext has none.
    QVERIFY(m_env.setUp(QLatin1String("text/x-wizardext"), QLatin1String("*.wizardext")));
    m_session.reset(new SessionManager);
    m_textSettings.reset(new TextEditor::TextEditorSettings);
    TextEditor::TextEditorSettings::registerMimeTypeForLanguageId(
            "text/x-wizardext", Core::Id("WizardExt"));
}

void tst_ProjectFileWizardExtension::init()
{
    m_vcsManager.reset(new Core::VcsManager);
    m_project = new NodeProject(m_env.dir.filePath("app.pro"));
    SessionManager::addProject(m_project);
    m_extension.reset(new ProjectFileWizardExtension);
    // The files exist in memory only. Both paths lie beside app.pro, so m_project is the project
    // of their directory.
    m_files = {generated(m_env.dir.filePath("a.cpp"), "int a;\n"),
               generated(m_env.dir.filePath("b.h"), "int b;\n")};
}

void tst_ProjectFileWizardExtension::cleanup()
{
    // Takes things down in reverse order of use: the page goes before the extension that made it,
    // and both go before the project whose nodes they were shown.
    m_page.reset();
    m_extension.reset();
    SessionManager::removeProject(m_project);
    m_project = nullptr;
    m_vcsManager.reset();
}

void tst_ProjectFileWizardExtension::showPage(bool withContextNode)
{
    QVariantMap values;
    if (withContextNode) {
        // The cast to Node * matters, because QVariant stores the static type it is given. A
        // pointer stored as FakeProjectNode * would have a different type from the Node * that
        // contextNode() uses under the same key.
        values.insert(QLatin1String("ProjectExplorer.PreferredProjectNode"),
                      QVariant::fromValue(static_cast<Node *>(m_project->root())));
    }
    showPage(&m_factory, values);
}

void tst_ProjectFileWizardExtension::showPage(const Core::IWizardFactory *wizard,
                                              const QVariantMap &values)
{
    const QList<QWizardPage *> pages = m_extension->extensionPages(wizard);
    QCOMPARE(pages.size(), 1);
    // The test owns the page from here on; a page left from an earlier call is deleted by the
    // reset.
    m_page.reset(pages.first());
    m_extension->firstExtensionPageShown(m_files, values);
}

void tst_ProjectFileWizardExtension::processFiles_data()
{
    QTest::addColumn<bool>("withContextNode");
    QTest::addColumn<bool>("accepts");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("addsFiles");

    QTest::newRow("chosen node takes the files") << true << true << true << true;
    // The node records the files although it refuses them, hence a false result together with a
    // true addsFiles.
    QTest::newRow("chosen node refuses") << true << false << false << true;
    QTest::newRow("the project of the files' directory is chosen")
            << false << true << true << true;
}

void tst_ProjectFileWizardExtension::processFiles()
{
    QFETCH(bool, withContextNode);
    QFETCH(bool, accepts);
    QFETCH(bool, result);
    QFETCH(bool, addsFiles);

    m_project->root()->accepts = accepts;
    showPage(withContextNode);
    // Starts as true, so that the check below proves processFiles() has written false for plain
    // files, whether they were accepted or refused.
    bool removeOpenProject = true;
    QString error;
    QCOMPARE(m_extension->processFiles(m_files, &removeOpenProject, &error), result);
    QVERIFY(!removeOpenProject);
    const QStringList paths = {m_files.at(0).path(), m_files.at(1).path()};
    QCOMPARE(m_project->root()->added, addsFiles ? paths : QStringList());
    if (!result) {
        // The project path is shown with native separators, whereas the file paths are joined as
        // they are, by a comma without a space.
        QCOMPARE(error, QString("Failed to add one or more files to project\n\"%1\" (%2).")
                                .arg(QDir::toNativeSeparators(m_project->root()->path().toString()),
                                     paths.join(QLatin1Char(','))));
    }
}

void tst_ProjectFileWizardExtension::versionControlFailure_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");

    QTest::newRow("No ends the wizard") << QString("No") << false;
    QTest::newRow("Yes goes on") << QString("Yes") << true;
}

// The box replaces the wizard's own message: the error text comes back empty.
void tst_ProjectFileWizardExtension::versionControlFailure()
{
    QFETCH(QString, answer);
    QFETCH(bool, result);

    // The fake takes charge of the directory of the generated files, supports adding, and fails
    // for the first of the two files. One failure is enough to bring up the message box.
    TestLib::FakeVersionControl vc(QLatin1String("Fake"),
                                   {QFileInfo(m_env.dir.path()).absoluteFilePath()});
    vc.supported << Core::IVersionControl::AddOperation;
    vc.failingFiles << m_files.at(0).path();
    ExtensionSystem::PluginManager::addObject(&vc);
    showPage(true);

    // Has to exist before processFiles() is called, since the box is opened and answered inside
    // that call.
    TestLib::DialogAnswerer answerer({answer});
    bool removeOpenProject = false;
    QString error;
    const bool processed = m_extension->processFiles(m_files, &removeOpenProject, &error);
    // The object lives on the stack, so it must leave the plugin manager before this function
    // returns. A failing QCOMPARE returns at once, which is why the removal stands before the
    // first of them.
    ExtensionSystem::PluginManager::removeObject(&vc);

    QCOMPARE(processed, result);
    QVERIFY(error.isEmpty());
    QCOMPARE(answerer.titles, QStringList({QLatin1String("Version Control Failure")}));
    QCOMPARE(answerer.texts.first(),
             QString("Failed to add \"%1\" to the version control system.\n\n"
                     "Open project anyway?").arg(m_files.at(0).path()));
    // Both answers leave the two files in the project: "No" changes the result but does not take
    // back what was added.
    QCOMPARE(m_project->root()->added.size(), 2);
}

void tst_ProjectFileWizardExtension::applyCodeStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("expected");

    // Holds trailing spaces, a trailing tab and an indented second line. Formatting strips the
    // first two and moves the second line back to column 0, to match the line above it.
    const QString text = QLatin1String("int a;  \n    int b;\t\n");
    QTest::newRow("text of a language")
            << QString("a.wizardext") << text << false << QString("int a;\nint b;\n");
    // Same name and text as the row above, so the binary flag alone accounts for the text staying
    // as it was.
    QTest::newRow("binary") << QString("a.wizardext") << text << true << text;
    QTest::newRow("empty") << QString("a.wizardext") << QString() << false << QString();
    QTest::newRow("no language") << QString("notes.unknownext") << text << false << text;
    // QChar counts U+00A0 as a space, so code that rebuilds white space could easily replace it.
    // The row has one between two words and one in a string literal, and both must survive while
    // ordinary trailing spaces go.
    const QChar nbsp(0xa0);
    QTest::newRow("no-break spaces stay")
            << QString("a.wizardext") << QString("int%1a;  \n    char b[] = \"x%1y\";\n").arg(nbsp)
            << false << QString("int%1a;\nchar b[] = \"x%1y\";\n").arg(nbsp);
}

void tst_ProjectFileWizardExtension::applyCodeStyle()
{
    QFETCH(QString, name);
    QFETCH(QString, contents);
    QFETCH(bool, binary);
    QFETCH(QString, expected);

    Core::GeneratedFile file = generated(m_env.dir.filePath(name), contents);
    file.setBinary(binary);
    // The page is shown with the files from init(), not with the file under test. Those select
    // m_project, and the file is then formatted on its own.
    showPage(false);
    m_extension->applyCodeStyle(&file);
    QCOMPARE(file.contents(), expected);
}

void tst_ProjectFileWizardExtension::chosenProjectsCodeStyle_data()
{
    QTest::addColumn<bool>("inProject");

    QTest::newRow("project chosen: its own tab settings") << true;
    QTest::newRow("no project: the global ones") << false;
}

void tst_ProjectFileWizardExtension::chosenProjectsCodeStyle()
{
    QFETCH(bool, inProject);

    TextEditor::TabSettings own;
    own.setTabSize(3);
    // Without this the project would go on using the global style and its own tab size would have
    // no effect.
    m_project->editorConfiguration()->setUseGlobalSettings(false);
    m_project->editorConfiguration()->codeStyle()->setTabSettings(own);
    const int globalTab = TextEditor::TextEditorSettings::codeStyle()->currentTabSettings().tabSize;
    // If both sizes were 3, the two rows would expect the same text and could not show which
    // settings were used.
    QVERIFY(globalTab != own.tabSize);

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString path = (inProject ? m_env.dir.path() : elsewhere.path()) + "/c.wizardext";
    // The path alone matters for picking the project, so the contents stay empty. A path in the
    // other temporary directory belongs to no open project.
    m_files = {generated(path, QString())};
    showPage(false);
    // The first line starts with a tab, so its column depends on the tab size. The second line is
    // brought to that same column with spaces: with the project's size of 3 it becomes three
    // spaces and "int b;", and the first line keeps its tab.
    Core::GeneratedFile file = generated(path, "\tint a;\nint b;\n");
    m_extension->applyCodeStyle(&file);
    const int column = inProject ? own.tabSize : globalTab;
    QCOMPARE(file.contents(), "\tint a;\n" + QString(column, ' ') + "int b;\n");
}

void tst_ProjectFileWizardExtension::subProject_data()
{
    QTest::addColumn<bool>("accepts");

    QTest::newRow("added: opened in an editor, not as a project") << true;
    QTest::newRow("refused") << false;
}

// A project wizard adds the generated project file, the first one marked to
// be opened as a project, to the chosen project.
void tst_ProjectFileWizardExtension::subProject()
{
    QFETCH(bool, accepts);

    FileWizardFactory projectWizard;
    // A local factory is used because m_factory is shared by the other tests and must stay a file
    // wizard.
    projectWizard.setWizardKind(Core::IWizardFactory::ProjectWizard);
    // The README comes first but is only to be opened in an editor, so taking the first file of
    // the list would be wrong. The second .pro file carries the same mark as sub.pro and must be
    // passed over.
    Core::GeneratedFile readme = generated(m_env.dir.filePath("sub/README"), "x\n");
    readme.setAttributes(Core::GeneratedFile::OpenEditorAttribute);
    Core::GeneratedFile subPro = generated(m_env.dir.filePath("sub/sub.pro"), "x\n");
    subPro.setAttributes(Core::GeneratedFile::OpenProjectAttribute);
    Core::GeneratedFile otherPro = generated(m_env.dir.filePath("sub/other.pro"), "x\n");
    otherPro.setAttributes(Core::GeneratedFile::OpenProjectAttribute);
    m_files = {readme, subPro, otherPro};
    m_project->root()->accepts = accepts;
    showPage(&projectWizard, {});
    // Comparing with a list of one also proves that the node was asked about sub.pro once and
    // about no other path.
    QCOMPARE(m_project->root()->offeredSubProjects, QStringList(subPro.path()));

    // Starts as the opposite of the expected value in both rows, so a call that leaves it alone
    // cannot pass.
    bool removeOpenProject = !accepts;
    QString error;
    QCOMPARE(m_extension->processFiles(m_files, &removeOpenProject, &error), accepts);
    QCOMPARE(removeOpenProject, accepts);
    QCOMPARE(m_project->root()->addedSubProjects, QStringList(subPro.path()));
    // A project wizard hands over the project file only; the README does not reach the project
    // through addFiles().
    QVERIFY(m_project->root()->added.isEmpty());
    QCOMPARE(error, accepts ? QString()
                            : QString("Failed to add subproject \"%1\"\nto project \"%2\".")
                                      .arg(subPro.path(), QDir::toNativeSeparators(
                                                              m_project->root()->path().toString())));
}

// The tree may be rebuilt while the wizard is open (its project file changed
// on disk): a chosen folder that has gone is not used.
void tst_ProjectFileWizardExtension::chosenNodeRemovedMeanwhile()
{
    auto folder = new FakeFolderNode(Utils::FileName::fromString(m_env.dir.filePath("src")));
    m_project->root()->addFolderNodes({folder});
    m_files = {generated(m_env.dir.filePath("src/a.wizardext"), "int a;\n    int b;\n")};
    QVariantMap values;
    values.insert(QLatin1String("ProjectExplorer.PreferredProjectNode"),
                  QVariant::fromValue(static_cast<Node *>(folder)));
    showPage(&m_factory, values);
    // Removing a node from the tree also deletes it, so "folder" dangles from here on and must not
    // be touched, neither by the test nor by the extension.
    m_project->root()->removeFolderNodes({folder});

    Core::GeneratedFile file = m_files.first();
    m_extension->applyCodeStyle(&file);
    // Formatting still works without the chosen node: the second line loses its four spaces.
    QCOMPARE(file.contents(), QString("int a;\nint b;\n"));
    bool removeOpenProject = true;
    QString error;
    // With the chosen node gone the call succeeds and adds nothing. It does not fall back to the
    // root of m_project, as the last check shows.
    QVERIFY(m_extension->processFiles(m_files, &removeOpenProject, &error));
    QVERIFY(!removeOpenProject);
    QVERIFY(m_project->root()->added.isEmpty());
}

void tst_ProjectFileWizardExtension::contextNode_data()
{
    QTest::addColumn<bool>("nodeValue");
    QTest::addColumn<bool>("otherTakesFiles");

    QTest::newRow("node the wizard was started from") << true << true;
    QTest::newRow("value that is no node") << false << false;
}

// The node the wizard was started from wins over the project of the files'
// directory; anything else under that key counts as no node.
void tst_ProjectFileWizardExtension::contextNode()
{
    QFETCH(bool, nodeValue);
    QFETCH(bool, otherTakesFiles);

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // This project lies outside the directory of m_files, so it can get the files only by being
    // named as the context node.
    auto other = new NodeProject(elsewhere.filePath("other.pro"));
    SessionManager::addProject(other);
    QVariantMap values;
    values.insert(QLatin1String("ProjectExplorer.PreferredProjectNode"),
                  nodeValue ? QVariant::fromValue(static_cast<Node *>(other->root()))
                            : QVariant(42));
    showPage(&m_factory, values);

    bool removeOpenProject = true;
    QString error;
    QVERIFY(m_extension->processFiles(m_files, &removeOpenProject, &error));
    const QStringList paths = {m_files.at(0).path(), m_files.at(1).path()};
    QCOMPARE(other->root()->added, otherTakesFiles ? paths : QStringList());
    QCOMPARE(m_project->root()->added, otherTakesFiles ? QStringList() : paths);
    // The page is dropped before the project, the same order as in cleanup(), which would run too
    // late for this second project.
    m_page.reset();
    SessionManager::removeProject(other);
}

// The tests create wizard pages and message boxes, so they need the full widget application that
// this macro sets up.
QTEST_MAIN(tst_ProjectFileWizardExtension)

#include "tst_projectfilewizardextension.moc"
