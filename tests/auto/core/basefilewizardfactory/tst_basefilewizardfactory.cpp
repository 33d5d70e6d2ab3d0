/*
 * Runs file wizard factories against real files on disk and checks the overwrite check, the
 * writing, the opening of editors and the error boxes. A small factory returns a preset list of
 * files, so a test decides what gets generated by filling that list before it accepts a wizard or
 * calls a single step directly. The managers are set up once and shared by the tests, while the
 * work folder is new for each run of a test. Modal dialogs block the calling code, so whatever
 * answers them has to be in place before the call that may open them.
 */
#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorkit.h>
#include <testlib/shownplaintext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/basefilewizard.h>
#include <core/basefilewizardfactory.h>
#include <core/dialogs/promptoverwritedialog.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/generatedfile.h>
#include <core/ifilewizardextension.h>

#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QStandardItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <unistd.h>

using namespace Core;
using ExtensionSystem::PluginManager;

// Replaces the real generation with a preset list: one blank page, files handed over as they are,
// then the base class's own step for opening editors. writeFiles is made public so that a test can
// call it without a wizard.
class TestFileWizardFactory : public BaseFileWizardFactory
{
public:
    TestFileWizardFactory()
    {
        setId("T.TestFiles");
        setDisplayName("Test Files");
    }

    // Read when generateFiles() runs, so it has to be filled before the wizard is accepted.
    GeneratedFiles files;
    using BaseFileWizardFactory::writeFiles;

protected:
    BaseFileWizard *create(QWidget *parent, const WizardDialogParameters &parameters) const override
    {
        auto wizard = new BaseFileWizard(this, parameters.extraValues(), parent);
        // A blank page is enough, because the tests call accept() on the wizard instead of walking
        // through its pages.
        wizard->addPage(new QWizardPage);
        return wizard;
    }

    GeneratedFiles generateFiles(const QWizard *, QString *) const override { return files; }

    // Passes on to the static helper that openEditorsUsesEditorIdAndStopsAtFailure() also calls
    // directly.
    bool postGenerateFiles(const QWizard *, const GeneratedFiles &generated,
                           QString *errorMessage) const override
    {
        return postGenerateOpenEditors(generated, errorMessage);
    }
};

// Restyles every file before it is written and asks that no project be opened.
class TestExtension : public IFileWizardExtension
{
public:
    QList<QWizardPage *> extensionPages(const IWizardFactory *) override { return {}; }
    bool processFiles(const QList<GeneratedFile> &files, bool *removeOpenProjectAttribute,
                      QString *) override
    {
        for (const GeneratedFile &file : files)
            processed.append(QFileInfo(file.path()).fileName());
        *removeOpenProjectAttribute = true;
        return true;
    }
    // Prefixes the text instead of replacing it, so styling a file twice would show up as "styled
    // styled project".
    void applyCodeStyle(GeneratedFile *file) const override
    {
        file->setContents("styled " + file->contents());
    }
    void firstExtensionPageShown(const QList<GeneratedFile> &, const QVariantMap &) override {}

    // Grows with each processFiles() call and is never cleared, so comparing it with a one-name
    // list also shows that the call came just once.
    QStringList processed;
};

// Answers the next overwrite prompt: unchecks these files, then presses OK
// (or Cancel when asked to). The watcher goes with the returned guard.
static std::unique_ptr<QObject> answerOverwritePrompt(const QStringList &uncheck, bool accept,
                                                      bool *shown)
{
    *shown = false;
    // The guard owns the timer, so the caller has to keep it in a variable: a discarded result
    // would end the polling before a dialog shows.
    auto guard = std::make_unique<QObject>();
    auto timer = new QTimer(guard.get());
    timer->setInterval(10);
    // The dialog's own event loop fires this timer while the caller is blocked inside it. The list
    // is captured by value because this function has returned by then; shown is a plain pointer,
    // so callers declare that flag before the guard, which makes it outlive the timer.
    QObject::connect(timer, &QTimer::timeout, [timer, uncheck, accept, shown] {
        // The cast gives null both when no modal widget is up and when it is some other dialog; in
        // either case the next tick tries again.
        auto dialog = qobject_cast<PromptOverwriteDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stops before answering, so one guard answers one prompt and no later one.
        timer->stop();
        *shown = true;
        for (const QString &path : uncheck) {
            // A path the dialog doesn't list is passed over without an error.
            if (QStandardItem *item = dialog->itemForFile(path))
                item->setCheckState(Qt::Unchecked);
        }
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start();
    return guard;
}

// Replaces old contents and writes the bytes as given, with no newline translation. It doesn't
// create folders: with a missing parent the open fails and the result is false.
static bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The marker tells a file that can't be opened from an empty one, which gives an empty array.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class tst_BaseFileWizardFactory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void promptOverwrite_data();
    void promptOverwrite();
    void blockedTargets_data();
    void blockedTargets();
    void acceptKeepsUncheckedAndOpensNewFile();
    void write_data();
    void write();
    void writeReportsFolderFailure();
    void writeRefusesDanglingLink_data();
    void writeRefusesDanglingLink();
    void writeReportsSaverFailure();
    void extensionStylesAndTurnsProjectIntoEditor();
    void writeFilesSkipsCustomAndKept();
    void openEditorsUsesEditorIdAndStopsAtFailure();
    void failureBoxNamesFilesAsTheyStand_data();
    void failureBoxNamesFilesAsTheyStand();
    void factoryDroppedWhileWizardRuns();

private:
    // Valid for the current test run only, since init() replaces m_work.
    QString path(const QString &name) const { return m_work->filePath(name); }
    void generate(const QStringList &names);

    // Declared first and so destroyed last: the settings file and the work folders live in it.
    QTemporaryDir m_dir;
    std::unique_ptr<QTemporaryDir> m_work;
    // The managers and the editor factory are created in this order by initTestCase() and
    // destroyed in reverse.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<EditorManager> m_editorManager;
    std::unique_ptr<TestLib::FakeEditorFactory> m_editorFactory;
    // One instance serves the whole run, so its files carry over from test to test until
    // generate() or a clear() empties them.
    TestFileWizardFactory m_factory;
};

void tst_BaseFileWizardFactory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Settings go to a file in the temporary folder, which keeps the user's own settings out of
    // the run.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_documentManager.reset(new DocumentManager(nullptr));
    m_editorManager.reset(new EditorManager(nullptr));
    m_editorFactory.reset(new TestLib::FakeEditorFactory);
    // The pool only gets a raw pointer; m_editorFactory stays the owner, hence the matching
    // removeObject() in cleanupTestCase().
    PluginManager::addObject(m_editorFactory.get());
}

void tst_BaseFileWizardFactory::cleanupTestCase()
{
    // Editors are closed while the factory that made them is still registered.
    EditorManager::closeAllEditors(false);
    PluginManager::removeObject(m_editorFactory.get());
}

// Qt Test calls this before every test function and every data row, so files left by "keep-all"
// can't change the outcome of "cancel".
void tst_BaseFileWizardFactory::init()
{
    m_work.reset(new QTemporaryDir(m_dir.filePath("work")));
    QVERIFY(m_work->isValid());
}

// Fills the factory's list only; nothing reaches the disk. Each file's text holds its name, such
// as "new a.cpp\n", while the tests put "old\n" on disk, so reading a file back tells which one
// won.
void tst_BaseFileWizardFactory::generate(const QStringList &names)
{
    m_factory.files.clear();
    for (const QString &name : names) {
        GeneratedFile file(path(name));
        file.setContents("new " + name + "\n");
        file.setAttributes(GeneratedFile::OpenEditorAttribute);
        m_factory.files.append(file);
    }
}

// The names in existing are on disk beforehand, and those in kept must carry
// KeepExistingFileAttribute afterwards. The last column is compared for OverwriteOk rows only.
void tst_BaseFileWizardFactory::promptOverwrite_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("uncheck");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("nothing-exists") << QStringList() << QStringList() << true << false
                                    << int(BaseFileWizardFactory::OverwriteOk) << QStringList();
    QTest::newRow("overwrite") << QStringList{"a.cpp"} << QStringList() << true << true
                               << int(BaseFileWizardFactory::OverwriteOk) << QStringList();
    // a.cpp is kept, but b.h is not on disk and is still to be written, so the result is
    // OverwriteOk.
    QTest::newRow("keep-one") << QStringList{"a.cpp"} << QStringList{"a.cpp"} << true << true
                              << int(BaseFileWizardFactory::OverwriteOk)
                              << QStringList{"a.cpp"};
    // Here both generated files are kept. Nothing is left to write, so pressing OK has to count as
    // canceling.
    QTest::newRow("keep-all") << QStringList{"a.cpp", "b.h"} << QStringList{"a.cpp", "b.h"}
                              << true << true << int(BaseFileWizardFactory::OverwriteCanceled)
                              << QStringList();
    QTest::newRow("cancel") << QStringList{"a.cpp"} << QStringList() << false << true
                            << int(BaseFileWizardFactory::OverwriteCanceled) << QStringList();
}

void tst_BaseFileWizardFactory::promptOverwrite()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, uncheck);
    QFETCH(bool, accept);
    QFETCH(bool, prompted);
    QFETCH(int, result);
    QFETCH(QStringList, kept);

    generate({"a.cpp", "b.h"});
    for (const QString &name : existing)
        QVERIFY(writeFile(path(name), "old\n"));
    QStringList uncheckPaths;
    for (const QString &name : uncheck)
        uncheckPaths.append(path(name));

    bool shown = false;
    const auto watcher = answerOverwritePrompt(uncheckPaths, accept, &shown);
    QString errorMessage;
    // A copy is passed because the call marks kept files in the list itself.
    GeneratedFiles files = m_factory.files;
    QCOMPARE(int(m_factory.promptOverwrite(&files, &errorMessage)), result);
    QCOMPARE(shown, prompted);
    // Holds for canceled rows too: canceling is not an error and leaves no message.
    QCOMPARE(errorMessage, QString());
    if (result != BaseFileWizardFactory::OverwriteOk)
        return;
    QStringList keptNames;
    for (const GeneratedFile &file : qAsConst(files)) {
        if (file.attributes() & GeneratedFile::KeepExistingFileAttribute)
            keptNames.append(QFileInfo(file.path()).fileName());
    }
    QCOMPARE(keptNames, kept);
}

// b.h is an ordinary existing file in every row, so it is listed without a tag. A link to a folder
// is expected as [folder], not [symbolic link]: what it leads to decides.
void tst_BaseFileWizardFactory::blockedTargets_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("description");

    QTest::newRow("folder") << "folder" << "a.cpp [folder], b.h";
    QTest::newRow("link-to-folder") << "link" << "a.cpp [folder], b.h";
    QTest::newRow("link-to-file") << "file-link" << "a.cpp [symbolic link], b.h";
    QTest::newRow("read-only") << "read-only" << "a.cpp [read only], b.h";
}

void tst_BaseFileWizardFactory::blockedTargets()
{
    QFETCH(QString, blocker);
    QFETCH(QString, description);
    if (blocker == "read-only" && geteuid() == 0)
        QSKIP("root may write read-only files");

    generate({"a.cpp", "b.h"});
    QVERIFY(writeFile(path("b.h"), "old\n"));
    if (blocker == "folder") {
        QVERIFY(QDir(m_work->path()).mkdir("a.cpp"));
    } else if (blocker == "link") {
        QVERIFY(QDir(m_work->path()).mkdir("target"));
        QVERIFY(QFile::link(path("target"), path("a.cpp")));
    } else if (blocker == "file-link") {
        QVERIFY(writeFile(path("target"), "old\n"));
        QVERIFY(QFile::link(path("target"), path("a.cpp")));
    } else {
        QVERIFY(writeFile(path("a.cpp"), "old\n"));
        QVERIFY(QFile::setPermissions(path("a.cpp"), QFile::ReadOwner));
    }

    QString errorMessage;
    GeneratedFiles files = m_factory.files;
    // No watcher is set up, because a blocked target has to fail the call before any prompt is
    // shown.
    QCOMPARE(m_factory.promptOverwrite(&files, &errorMessage),
             BaseFileWizardFactory::OverwriteError);
    // The two-argument arg() fills both places in one pass, so a percent sign in the folder's name
    // can't be taken for a placeholder.
    QCOMPARE(errorMessage, QString("The project directory %1 contains files which cannot be "
                                   "overwritten:\n%2.")
                               .arg(QDir::toNativeSeparators(m_work->path()), description));
    QCOMPARE(readFile(path("b.h")), QByteArray("old\n"));
}

void tst_BaseFileWizardFactory::acceptKeepsUncheckedAndOpensNewFile()
{
    // Neither sub nor sub/deeper exists yet, so writing b.h also has to create its folders.
    generate({"a.cpp", "sub/deeper/b.h"});
    QVERIFY(writeFile(path("a.cpp"), "old\n"));

    Utils::Wizard *wizard = m_factory.runWizard(m_work->path(), nullptr, QString(), {});
    QVERIFY(wizard);
    QPointer<Utils::Wizard> guard = wizard;
    bool shown = false;
    const auto watcher = answerOverwritePrompt({path("a.cpp")}, true, &shown);
    // The overwrite prompt runs inside this call, which returns only after the watcher has
    // answered it.
    wizard->accept();
    QVERIFY(shown);
    QCOMPARE(wizard->result(), int(QDialog::Accepted));

    QCOMPARE(readFile(path("a.cpp")), QByteArray("old\n"));
    QCOMPARE(readFile(path("sub/deeper/b.h")), QByteArray("new sub/deeper/b.h\n"));
    QVERIFY(DocumentModel::documentForFilePath(path("sub/deeper/b.h")));
    // The wizard is deleted later, from the event loop, so its result is read before this wait.
    // QPointer turns null once it is gone.
    QTRY_VERIFY(!guard);
    QVERIFY(!IWizardFactory::isWizardRunning());
}

void tst_BaseFileWizardFactory::write_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("binary") << true << "one\ntwo\n" << QByteArray("one\ntwo\n");
#ifdef Q_OS_WIN
    // Text mode writes each "\n" as "\r\n" on Windows, so these 8 bytes become 10.
    QTest::newRow("text") << false << "one\ntwo\n" << QByteArray("one\r\ntwo\r\n");
#else
    QTest::newRow("text") << false << "one\ntwo\n" << QByteArray("one\ntwo\n");
#endif
    // Covers two-, three- and four-byte UTF-8. The last character is a surrogate pair in the
    // QString and has to come out as the single sequence f0 9f 98 80, not as two halves.
    QTest::newRow("non-ascii") << true << QString::fromUtf8("gr\u00fc\u00df \u20ac \U0001F600\n")
                               << QByteArray("gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80\n");
}

void tst_BaseFileWizardFactory::write()
{
    QFETCH(bool, binary);
    QFETCH(QString, contents);
    QFETCH(QByteArray, expected);

    // The path is cleaned as text: "." goes, "y/.." cancels out and "//" shrinks to "/", which
    // leaves x/z/out.txt. No folder y has to exist for that.
    GeneratedFile file(m_work->path() + "/x/./y/../z//out.txt");
    QCOMPARE(file.path(), path("x/z/out.txt"));
    file.setContents(contents);
    QCOMPARE(file.contents(), contents);
    file.setBinary(binary);
    QString errorMessage;
    QVERIFY2(file.write(&errorMessage), qPrintable(errorMessage));
    QCOMPARE(readFile(path("x/z/out.txt")), expected);
}

void tst_BaseFileWizardFactory::writeReportsFolderFailure()
{
    // A plain file stands where a parent folder is needed, so the message has to name the folder
    // plain/sub, not the file out.txt.
    QVERIFY(writeFile(path("plain"), "file, not a folder\n"));
    GeneratedFile file(path("plain/sub/out.txt"));
    QString errorMessage;
    QVERIFY(!file.write(&errorMessage));
    QCOMPARE(errorMessage, QString("Unable to create the directory %1.")
                               .arg(QDir::toNativeSeparators(path("plain/sub"))));
}

void tst_BaseFileWizardFactory::writeRefusesDanglingLink_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("source") << "a.cpp";
    QTest::newRow("written-in-place") << "TARN";
}

// The overwrite prompt sees no file behind a dangling link: the write must not
// create one wherever the link points.
void tst_BaseFileWizardFactory::writeRefusesDanglingLink()
{
    QFETCH(QString, name);

    // The folder exists and only the target is absent. A write that followed the link would
    // therefore succeed, and the checks below would catch it.
    QVERIFY(QDir(m_work->path()).mkdir("elsewhere"));
    QVERIFY(QFile::link(path("elsewhere/target"), path(name)));
    GeneratedFile file(path(name));
    file.setContents("new\n");
    QString errorMessage;
    QVERIFY(!file.write(&errorMessage));
    QVERIFY(errorMessage.contains(QDir::toNativeSeparators(path(name))));
    QVERIFY(!QFileInfo::exists(path("elsewhere/target")));
    // isSymLink() looks at the link itself, so this shows that it wasn't replaced by an ordinary
    // file.
    QVERIFY(QFileInfo(path(name)).isSymLink());
}

// A folder where the file goes: the saver's failure is reported, the folder stays.
void tst_BaseFileWizardFactory::writeReportsSaverFailure()
{
    QVERIFY(QDir(m_work->path()).mkpath("out.txt/inner"));
    GeneratedFile file(path("out.txt"));
    file.setContents("new\n");
    QString errorMessage;
    QVERIFY(!file.write(&errorMessage));
    QVERIFY2(errorMessage.contains(QDir::toNativeSeparators(path("out.txt"))),
             qPrintable(errorMessage));
    QVERIFY(QFileInfo(path("out.txt/inner")).isDir());
}

void tst_BaseFileWizardFactory::extensionStylesAndTurnsProjectIntoEditor()
{
    TestExtension extension;
    PluginManager::addObject(&extension);
    m_factory.files.clear();
    GeneratedFile project(path("main.txt"));
    project.setContents("project\n");
    // No OpenEditorAttribute is set here. The document found at the end thus depends on the
    // extension's request to drop the project attribute.
    project.setAttributes(GeneratedFile::OpenProjectAttribute);
    m_factory.files.append(project);

    QPointer<Utils::Wizard> wizard = m_factory.runWizard(m_work->path(), nullptr, QString(), {});
    QVERIFY(wizard);
    wizard->accept();
    // Taken out before the checks that follow: a failing check returns at once, and the pool would
    // keep a pointer to a dead stack object.
    PluginManager::removeObject(&extension);
    QCOMPARE(wizard->result(), int(QDialog::Accepted));
    QCOMPARE(readFile(path("main.txt")), QByteArray("styled project\n"));
    QCOMPARE(extension.processed, QStringList{"main.txt"});
    QVERIFY(DocumentModel::documentForFilePath(path("main.txt")));
    EditorManager::closeAllEditors(false);
    QTRY_VERIFY(!wizard);
}

void tst_BaseFileWizardFactory::writeFilesSkipsCustomAndKept()
{
    QVERIFY(writeFile(path("kept.txt"), "old\n"));
    GeneratedFiles files;
    // One file per rule: custom.txt must not appear at all, kept.txt must keep its old text, and
    // plain.txt must be written. Skipping the first two still counts as success.
    const QList<QPair<QString, GeneratedFile::Attributes>> entries{
        {"custom.txt", GeneratedFile::CustomGeneratorAttribute},
        {"kept.txt", GeneratedFile::KeepExistingFileAttribute},
        {"plain.txt", GeneratedFile::OpenEditorAttribute}};
    for (const auto &entry : entries) {
        GeneratedFile file(path(entry.first));
        file.setContents("new\n");
        file.setAttributes(entry.second);
        files.append(file);
    }
    QString errorMessage;
    QVERIFY2(m_factory.writeFiles(files, &errorMessage), qPrintable(errorMessage));
    QVERIFY(!QFileInfo::exists(path("custom.txt")));
    QCOMPARE(readFile(path("kept.txt")), QByteArray("old\n"));
    QCOMPARE(readFile(path("plain.txt")), QByteArray("new\n"));
}

void tst_BaseFileWizardFactory::openEditorsUsesEditorIdAndStopsAtFailure()
{
    // The shared factory stays registered beside this one, so finding "Fake.Other" on the document
    // proves that the file's editor id made the choice.
    TestLib::FakeEditorFactory other("Fake.Other");
    PluginManager::addObject(&other);
    QVERIFY(writeFile(path("first.txt"), "1\n"));
    QVERIFY(writeFile(path("last.txt"), "3\n"));
    GeneratedFiles files;
    for (const QString &name : {"first.txt", "missing/none.txt", "last.txt"}) {
        GeneratedFile file(path(name));
        file.setEditorId("Fake.Other");
        file.setAttributes(GeneratedFile::OpenEditorAttribute);
        files.append(file);
    }
    QString errorMessage;
    TestLib::DialogAnswerer answerer; // the editor manager's own box on the missing file
    // Kept in a variable so that the local factory leaves the pool before the first check can
    // return.
    const bool opened = BaseFileWizardFactory::postGenerateOpenEditors(files, &errorMessage);
    PluginManager::removeObject(&other);
    QVERIFY(!opened);
    QCOMPARE(errorMessage, QString("Failed to open an editor for \"%1\".")
                               .arg(QDir::toNativeSeparators(path("missing/none.txt"))));
    IDocument *first = DocumentModel::documentForFilePath(path("first.txt"));
    QVERIFY(first);
    QCOMPARE(first->id(), Id("Fake.Other"));
    // last.txt is on disk and could be opened, so a missing document means that the loop ended at
    // the second file.
    QVERIFY(!DocumentModel::documentForFilePath(path("last.txt")));
    // Closes the editor on first.txt before its factory goes out of scope.
    EditorManager::closeAllEditors(false);
}

void tst_BaseFileWizardFactory::failureBoxNamesFilesAsTheyStand_data()
{
    QTest::addColumn<QString>("blocker"); // what stands where the folder "sub" goes
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");   // %1: the project folder

    // Both files exist, but a folder stands at out.txt, so the run ends at the overwrite check,
    // before anything is written.
    QTest::newRow("existing-folder")
            << "folder" << "Existing files"
            << "The project directory %1 contains files which cannot be overwritten:\n"
               "out.txt [folder], old.txt.";
    // Nothing exists at sub/out.txt, so the overwrite check passes and the failure comes from the
    // writing step, under another title.
    QTest::newRow("folder-not-made")
            << "file" << "File Generation Failure"
            << "Unable to create the directory %1/sub.";
}

// The project folder's name looks like markup; the boxes show it as it is.
void tst_BaseFileWizardFactory::failureBoxNamesFilesAsTheyStand()
{
    QFETCH(QString, blocker);
    QFETCH(QString, title);
    QFETCH(QString, text);

    // Shown as rich text, this name would lose its "<i>" and read "project" in italics.
    const QString project = path("<i>project");
    QVERIFY(QDir().mkpath(project));
    m_factory.files.clear();
    if (blocker == "folder") {
        QVERIFY(QDir(project).mkdir("out.txt"));
        QVERIFY(writeFile(project + "/old.txt", "old\n"));
        m_factory.files.append(GeneratedFile(project + "/out.txt"));
        m_factory.files.append(GeneratedFile(project + "/old.txt"));
    } else {
        QVERIFY(writeFile(project + "/sub", "a file\n"));
        m_factory.files.append(GeneratedFile(project + "/sub/out.txt"));
    }
    // out.txt is the first entry in both branches.
    m_factory.files.first().setContents("new\n");

    QPointer<Utils::Wizard> wizard = m_factory.runWizard(project, nullptr, QString(), {});
    QVERIFY(wizard);
    // Has to exist before accept(), which blocks in the message box until OK is pressed.
    TestLib::DialogAnswerer answerer({"OK"});
    wizard->accept();
    // Comparing with a one-item list also shows that a single box came up.
    QCOMPARE(answerer.titles, QStringList{title});
    const QString expected = text.arg(QDir::toNativeSeparators(project));
    QCOMPARE(answerer.texts, QStringList{expected});
    // The raw text already equals the expected string, so it isn't escaped. What the user sees can
    // match as well only if the box's text format leaves the tag alone.
    QCOMPARE(TestLib::shownPlainText(answerer.texts.first(), answerer.textFormats.first()).text,
             expected);
    QTRY_VERIFY(!wizard);
}

void tst_BaseFileWizardFactory::factoryDroppedWhileWizardRuns()
{
    // Static, so the provider's lambda can use it without a capture and it stays valid after this
    // function returns. It turns null when the factory is deleted.
    static QPointer<TestFileWizardFactory> provided;
    IWizardFactory::initialize();
    IWizardFactory::registerFactoryProvider([this] {
        provided = new TestFileWizardFactory;
        provided->files = m_factory.files;
        return QList<IWizardFactory *>{provided.data()};
    });
    // The lambda copies m_factory.files when it runs, so the list is filled before the factories
    // are asked for.
    generate({"a.cpp"});
    QCOMPARE(IWizardFactory::allWizardFactories().size(), 1);

    QPointer<Utils::Wizard> wizard = provided->runWizard(m_work->path(), nullptr, QString(), {});
    QVERIFY(wizard);
    // A disabled QAction ignores trigger(), so the context is set first to make the reset command
    // active.
    ActionManager::setContext(Context(Id("Global Context")));
    ActionManager::command("Wizard.Factory.Reset")->action()->trigger();
    // The reset has deleted the factory while its wizard is still open.
    QVERIFY(!provided);

    wizard->accept();
    // With its factory gone, accepting has to end as a rejection that writes nothing, and the
    // wizard must still be deleted and no longer count as running.
    QCOMPARE(wizard->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(path("a.cpp")));
    QTRY_VERIFY(!wizard);
    QVERIFY(!IWizardFactory::isWizardRunning());
}

// Supplies main() with an application object. The moc file is included below because a class with
// Q_OBJECT is defined in this .cpp, not in a header.
QTEST_MAIN(tst_BaseFileWizardFactory)

#include "tst_basefilewizardfactory.moc"
