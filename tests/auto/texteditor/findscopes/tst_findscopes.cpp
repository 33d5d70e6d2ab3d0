/*
 * Runs three search scopes (a folder on disk, the current file, the open documents) through a live
 * editor environment with editor manager, progress manager and search result window. The scopes
 * are created once, in initTestCase(), and shared by the tests, so text typed into their widgets
 * and the folder history carry over from one test to the next; cleanup() resets only the editors
 * and the default encoding. Tests set the scope's combo boxes, start a search through
 * waitForSearch(), then look at the combo boxes or the result pane. Others open and close editors
 * and watch whether a scope turns itself on or off.
 */
#include <texteditor/basetexteditor.h>
#include <texteditor/findincurrentfile.h>
#include <texteditor/findinfiles.h>
#include <texteditor/findinopenfiles.h>
#include <texteditor/textdocument.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/searchresultwindow.h>
#include <core/icore.h>
#include <core/progressmanager/progressmanager.h>

#include <utils/filesearch.h>
#include <utils/plaintext.h>

#include <testlib/filefindenvironment.h>
#include <testlib/searchresultpage.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using TextEditor::Internal::FindInCurrentFile;
using TextEditor::Internal::FindInOpenFiles;

namespace {

// Two different codecs, so that a result shows where its encoding came from: codecs() gives
// Latin-1 to an open document and makes Latin-9 the default setting. The spelling must match
// QTextCodec::name(), because the names are compared as text.
const char kLatin1[] = "ISO-8859-1";
const char kLatin9[] = "ISO-8859-15";

// Drains the iterator into entries such as "one.cpp=ISO-8859-15", in the order the iterator yields
// them. The folder part is dropped, so files of the same name in different folders look alike. The
// caller keeps ownership of the iterator, and each item must have a non-null encoding.
QStringList filesAndCodecs(const Utils::FileIterator *files)
{
    QStringList found;
    for (const Utils::FileIterator::Item &item : *files)
        found << QFileInfo(item.filePath).fileName() + "=" + QString(item.encoding->name());
    return found;
}

} // namespace

class tst_FindScopes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: the first runs once before the tests, the second once
    // after them, and cleanup() after each test function, and after each data row where there are
    // rows.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row and reads its columns with QFETCH.
    void identity_data();
    void identity();
    void settingsKeys_data();
    void settingsKeys();
    void directoryLabel_data();
    void directoryLabel();
    void toolTips();
    void searchToolTipKeepsNames_data();
    void searchToolTipKeepsNames();
    void codecs();
    void findOnFileSystem_data();
    void findOnFileSystem();
    void onlyFindAddsToFolderHistory();
    void patternPicksTheFiles();
    void folderHistoryKeepsThirtyNewestFirst();
    void settingsRestoreTheFolders();
    void browseTakesTheChosenFolder();
    void currentFileFollowsTheEditor();
    void currentFileNeedsAFilePath();
    void searchAgainFollowsTheScope();
    void currentFileStartsWithTheCurrentEditor();
    void openFilesFollowTheModel();

private:
    BaseFileFind *scope(const QString &id) const;
    QComboBox *directoryCombo() const;
    QComboBox *comboOf(const QString &labelText) const;
    bool waitForSearch(const std::function<void()> &start);

    // Supplies the temporary folder and the files that the tests write below it. It is set up and
    // torn down explicitly by initTestCase() and cleanupTestCase().
    TestLib::FileFindEnvironment m_env;
    // These three are null until the callback in initTestCase() has run. They are handed to m_env
    // in the returned list, and this class does not delete them.
    FindInFiles *m_files = nullptr;
    FindInCurrentFile *m_currentFile = nullptr;
    FindInOpenFiles *m_openFiles = nullptr;
};

void tst_FindScopes::initTestCase()
{
    // Has to come before the environment is set up, so that standard locations looked up from then
    // on point to Qt's test folders and not to the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // The scopes are built inside the callback, so setUp() decides at which point of its work they
    // come into being. On failure the text left in error becomes the test message.
    QVERIFY2(m_env.setUp([this] {
                 m_files = new FindInFiles;
                 m_currentFile = new FindInCurrentFile;
                 m_openFiles = new FindInOpenFiles;
                 return QList<QObject *>{m_files, m_currentFile, m_openFiles};
             }, &error),
             qPrintable(error));
}

void tst_FindScopes::cleanupTestCase()
{
    m_env.tearDown();
}

// Tests such as currentFileFollowsTheEditor() and openFilesFollowTheModel() begin by expecting a
// disabled scope, so no editor may survive the previous test. The encoding is set only by
// codecs(), but is removed here so that it goes away even when that test stops at a failed check.
void tst_FindScopes::cleanup()
{
    Core::EditorManager::closeAllEditors(false);
    Core::ICore::settings()->remove("General/DefaultFileEncoding");
}

// The list is built on each call and so sees the pointers as initTestCase() left them. An unknown
// id gives nullptr, which callers check before using the result.
BaseFileFind *tst_FindScopes::scope(const QString &id) const
{
    for (BaseFileFind *find : QList<BaseFileFind *>{m_files, m_currentFile, m_openFiles}) {
        if (find->id() == id)
            return find;
    }
    return nullptr;
}

QComboBox *tst_FindScopes::directoryCombo() const
{
    return comboOf("Director&y:");
}

// Finds a combo box through the label it is the buddy of. The text must match exactly, including
// the "&" that marks the shortcut key. The result is nullptr if no label matches, or if the buddy
// is missing or not a combo box. Callers type into the returned box and expect m_files to see the
// text, so they rely on createConfigWidget() giving access to the scope's live widget on repeated
// calls.
QComboBox *tst_FindScopes::comboOf(const QString &labelText) const
{
    for (QLabel *label : m_files->createConfigWidget()->findChildren<QLabel *>()) {
        if (label->text() == labelText)
            return qobject_cast<QComboBox *>(label->buddy());
    }
    return nullptr;
}

// Returns false if no task-finished signal arrives within ten seconds. QSignalSpy::wait() counts
// only signals that arrive while it is waiting, so the search must end through the event loop
// after start() has returned. The signal is not tied to one particular search, so run one at a
// time.
bool tst_FindScopes::waitForSearch(const std::function<void()> &start)
{
    QSignalSpy finished(Core::ProgressManager::instance(),
                        &Core::ProgressManager::allTasksFinished);
    start();
    return finished.wait(10000);
}

// The id is the lookup key and need not equal the name shown to the user, as the first and last
// rows show.
void tst_FindScopes::identity_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("displayName");

    QTest::newRow("files") << "Files on Disk" << "Files in File System";
    QTest::newRow("current-file") << "Current File" << "Current File";
    QTest::newRow("open-files") << "Open Files" << "Open Documents";
}

void tst_FindScopes::identity()
{
    QFETCH(QString, id);
    QFETCH(QString, displayName);
    BaseFileFind *find = scope(id);
    QVERIFY(find);
    QCOMPARE(find->displayName(), displayName);
    QVERIFY(find->isReplaceSupported());
    // Compared as a whole number, so a flag added or dropped in a scope fails here.
    QCOMPARE(int(find->supportedFindFlags()), 14);
}

// The keys are compared as a list, so both their order and their number count. Only the folder
// scope stores directories; the other two keep just their patterns.
void tst_FindScopes::settingsKeys_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("defaultPattern");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("files") << "Files on Disk" << "FindInFiles" << "*.cpp,*.h"
                           << QStringList({"currentDirectory", "currentFilter", "directories",
                                           "filters"});
    QTest::newRow("current-file") << "Current File" << "FindInCurrentFile" << "*"
                                  << QStringList({"filters"});
    QTest::newRow("open-files") << "Open Files" << "FindInOpenFiles" << "*"
                                << QStringList({"filters"});
}

// Each row uses its own ini file, which holds nothing yet, so reading leaves the scope with its
// defaults and writing shows what they are. The group check in between makes sure that both calls
// closed every group they opened; otherwise later keys would land in the wrong place.
void tst_FindScopes::settingsKeys()
{
    QFETCH(QString, id);
    QFETCH(QString, group);
    QFETCH(QString, defaultPattern);
    QFETCH(QStringList, keys);
    BaseFileFind *find = scope(id);
    QVERIFY(find);
    QSettings settings(m_env.dir.filePath(group + ".ini"), QSettings::IniFormat);
    settings.beginGroup("Find");
    find->readSettings(&settings);
    find->writeSettings(&settings);
    QCOMPARE(settings.group(), QString("Find"));
    settings.endGroup();

    settings.beginGroup("Find/" + group);
    QCOMPARE(settings.allKeys(), keys);
    // The default is a single history entry: "*.cpp,*.h" is stored as one string and not split at
    // the comma.
    QCOMPARE(settings.value("filters").toStringList(), QStringList(defaultPattern));
}

// The label shows only the last part of the path. The root has no such part and is shown whole,
// and a trailing slash must not produce an empty name: "/a/b/" gives "b".
void tst_FindScopes::directoryLabel_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("label");

    QTest::newRow("root") << "/" << "Directory \"/\":";
    QTest::newRow("nested") << "/a/b" << "Directory \"b\":";
    QTest::newRow("trailing-slash") << "/a/b/" << "Directory \"b\":";
}

void tst_FindScopes::directoryLabel()
{
    QFETCH(QString, directory);
    QFETCH(QString, label);
    QComboBox *combo = directoryCombo();
    QVERIFY(combo);
    combo->setEditText(directory);
    QCOMPARE(m_files->label(), label);
}

// The scopes' own tooltips keep one open placeholder for the description of the find flags. In the
// expected text arg() replaces only the lowest number, so %1 becomes the path and %3 stays as
// literal text. The open documents scope has nothing else to fill in, so its open placeholder is
// %1.
void tst_FindScopes::toolTips()
{
    directoryCombo()->setEditText("/a/b");
    QCOMPARE(m_files->toolTip(), QString("Path: %1\nFilter: *.cpp,*.h\n%3")
                                     .arg(QDir::toNativeSeparators("/a/b")));
    const QString fileName = m_env.writeFile("tip.txt", "text\n");
    QVERIFY(Core::EditorManager::openEditor(fileName));
    QCOMPARE(m_currentFile->label(), QString("File \"tip.txt\":"));
    QCOMPARE(m_currentFile->toolTip(),
             QString("File path: %1\n%2").arg(QDir::toNativeSeparators(fileName)));
    QCOMPARE(m_openFiles->label(), QString("Open documents:"));
    QCOMPARE(m_openFiles->toolTip(), QString("Open Documents\n%1"));
}

// If the flags were filled in with a plain arg() call after the path, a folder named "dir%1%3"
// would receive them at its own %1, and the real %3 at the end would stay open. The tag rows check
// that a name is shown as text and not as markup.
void tst_FindScopes::searchToolTipKeepsNames_data()
{
    QTest::addColumn<bool>("currentFile"); // else the files scope
    QTest::addColumn<QString>("name");
    // A placeholder or a tag in a name is the name's, not the find flags'.
    QTest::newRow("files-placeholder") << false << "dir%1%3";
    QTest::newRow("files-tag") << false << "<b>dir";
    QTest::newRow("current-file-placeholder") << true << "file%1%2.txt";
    QTest::newRow("current-file-tag") << true << "<i>file.txt";
}

void tst_FindScopes::searchToolTipKeepsNames()
{
    QFETCH(bool, currentFile);
    QFETCH(QString, name);
    // Built from the same flag that is passed to findAll() below, since the tooltip of the
    // finished search must end with this text.
    const QString flags = Core::IFindFilter::descriptionForFindFlags(Core::FindCaseSensitive);
    QString expected;
    if (currentFile) {
        const QString fileName = m_env.writeFile(name, "text\n");
        QVERIFY(Core::EditorManager::openEditor(fileName));
        expected = "File path: " + QDir::toNativeSeparators(fileName) + "\n" + flags;
        QVERIFY(waitForSearch([this] {
            m_currentFile->findAll("nothing-here", Core::FindCaseSensitive);
        }));
    } else {
        // The folder is not created here. The search needs only to finish and leave its page, not
        // to find anything.
        const QString folder = QDir::toNativeSeparators(m_env.dir.filePath(name));
        directoryCombo()->setEditText(folder);
        expected = "Path: " + folder + "\nFilter: *.cpp,*.h\n" + flags;
        QVERIFY(waitForSearch([this] {
            m_files->findAll("nothing-here", Core::FindCaseSensitive);
        }));
    }
    // The result pane shows tooltips as rich text, so the expected text goes through the same kind
    // of escaping before it is compared.
    expected = Utils::plainTextToolTip(expected);
    QStringList shown;
    const QWidget *pane = Core::SearchResultWindow::instance()->outputWidget(nullptr);
    // Gathers tooltips that mention the search term or the temporary folder, which is escaped to
    // match their markup. The filter only keeps the failure message short; the check itself needs
    // one tooltip that equals the expected text exactly.
    for (const QWidget *widget : pane->findChildren<QWidget *>()) {
        if (widget->toolTip().contains(QLatin1String("nothing")) || widget->toolTip().contains(
                QDir::toNativeSeparators(m_env.dir.path()).toHtmlEscaped())) {
            shown << widget->toolTip();
        }
    }
    QVERIFY2(shown.contains(expected), qPrintable(shown.join("\n--\n")));
}

// A file open in an editor is searched with its document's codec, and a file that is not open with
// the default encoding from the settings. The two differ here, so a mix-up shows in the result.
void tst_FindScopes::codecs()
{
    Core::ICore::settings()->setValue("General/DefaultFileEncoding", QByteArray(kLatin9));
    const QString openFile = m_env.writeFile("coded.txt", "text\n");
    const QString closedFile = m_env.writeFile("closed.txt", "text\n");
    auto editor = qobject_cast<BaseTextEditor *>(Core::EditorManager::openEditor(openFile));
    QVERIFY(editor);
    editor->textDocument()->setCodec(QTextCodec::codecForName(kLatin1));

    // The iterator returned by files() belongs to the caller. The second argument names the file
    // to search, which is why closed.txt can be asked for below while coded.txt is the current
    // editor.
    std::unique_ptr<Utils::FileIterator> current(m_currentFile->files({}, openFile));
    QCOMPARE(filesAndCodecs(current.get()), QStringList("coded.txt=ISO-8859-1"));
    current.reset(m_currentFile->files({}, closedFile));
    QCOMPARE(filesAndCodecs(current.get()), QStringList("closed.txt=ISO-8859-15"));

    // A document without a file is not searched.
    QVERIFY(Core::EditorManager::openEditorWithContents("Test.FileFindEditor"));
    std::unique_ptr<Utils::FileIterator> open(m_openFiles->files({}, QVariant()));
    QCOMPARE(filesAndCodecs(open.get()), QStringList("coded.txt=ISO-8859-1"));

    // A folder of its own, so that the only match for "*.cpp" is the file written here.
    QVERIFY(QDir(m_env.dir.path()).mkpath("tree"));
    m_env.writeFile("tree/one.cpp", "text\n");
    std::unique_ptr<Utils::FileIterator> tree(
        m_files->files({"*.cpp"}, m_env.dir.filePath("tree")));
    QCOMPARE(filesAndCodecs(tree.get()), QStringList("one.cpp=ISO-8859-15"));
}

// A request for a file selects the folder that contains it, while a request for a folder selects
// that folder itself.
void tst_FindScopes::findOnFileSystem_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");

    QTest::newRow("file") << "sub/file.txt" << "sub";
    QTest::newRow("directory") << "sub" << "sub";
}

// The request changes only the text in the directory box. The number of entries must stay the
// same, because a folder enters the history through a search and not by being selected.
void tst_FindScopes::findOnFileSystem()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QVERIFY(QDir(m_env.dir.path()).mkpath("sub"));
    m_env.writeFile("sub/file.txt", "text\n");
    QComboBox *combo = directoryCombo();
    const int entries = combo->count();

    emit Core::EditorManager::instance()->findOnFileSystemRequest(m_env.dir.filePath(path));
    QCOMPARE(combo->currentText(), QDir::toNativeSeparators(m_env.dir.filePath(directory)));
    QCOMPARE(combo->count(), entries);
}

// The box is emptied first so that its count is the number of folders added here. The replace
// search leaves it at 0, and the plain search then adds the folder.
void tst_FindScopes::onlyFindAddsToFolderHistory()
{
    QComboBox *combo = directoryCombo();
    combo->clear();
    const QString folder = QDir::toNativeSeparators(m_env.dir.path());
    combo->setEditText(folder);
    QVERIFY(waitForSearch([this] { m_files->replaceAll("nothing-here", {}); }));
    QCOMPARE(combo->count(), 0);
    QVERIFY(waitForSearch([this] { m_files->findAll("nothing-here", {}); }));
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), folder);
}

// All three files contain the word once, so a.cpp would turn up if the pattern were ignored. The
// blanks in " *.h, *.txt" must not become part of the patterns, and c.txt is found only if
// subfolders are searched.
void tst_FindScopes::patternPicksTheFiles()
{
    QVERIFY(QDir(m_env.dir.path()).mkpath("pattern/sub"));
    for (const char *name : {"pattern/a.cpp", "pattern/b.h", "pattern/sub/c.txt"})
        QVERIFY(!m_env.writeFile(name, "needle\n").isEmpty());
    directoryCombo()->setEditText(QDir::toNativeSeparators(m_env.dir.filePath("pattern")));
    QComboBox *pattern = comboOf("Fi&le pattern:");
    QVERIFY(pattern);
    const QString before = pattern->currentText();
    pattern->setEditText(" *.h, *.txt");
    QVERIFY(waitForSearch([this] { m_files->findAll("needle", {}); }));
    // The pattern box is shared with the other tests, so its text is put back once the search is
    // over.
    pattern->setEditText(before);
    QStringList found;
    for (const Core::SearchResultItem &item : TestLib::shownSearchHits())
        found << QFileInfo(item.pathParts.value(0)).fileName();
    // The order of the hits is not what is tested, so sorting makes the comparison independent of
    // it.
    found.sort();
    QCOMPARE(found, QStringList({"b.h", "c.txt"}));
}

// The 32 searches use h0 to h31, and the history holds 30. The newest, h31, is at index 0, index
// 29 holds h2, and h0 and h1 have dropped out.
void tst_FindScopes::folderHistoryKeepsThirtyNewestFirst()
{
    QComboBox *combo = directoryCombo();
    combo->clear();
    for (int i = 0; i < 32; ++i) {
        combo->setEditText(QDir::toNativeSeparators(m_env.dir.filePath(QString("h%1").arg(i))));
        QVERIFY(waitForSearch([this] { m_files->findAll("nothing-here", {}); }));
    }
    QCOMPARE(combo->count(), 30);
    QCOMPARE(combo->itemText(0), QDir::toNativeSeparators(m_env.dir.filePath("h31")));
    QCOMPARE(combo->itemText(29), QDir::toNativeSeparators(m_env.dir.filePath("h2")));
    combo->clear();
}

// Stored folders keep their order. The current folder "/z/w" is not among them, so it must appear
// as the box's text without becoming a third entry.
void tst_FindScopes::settingsRestoreTheFolders()
{
    QSettings settings(m_env.dir.filePath("folders.ini"), QSettings::IniFormat);
    settings.setValue("Find/FindInFiles/directories", QStringList({"/x", "/y"}));
    settings.setValue("Find/FindInFiles/currentDirectory", "/z/w");
    settings.beginGroup("Find");
    m_files->readSettings(&settings);
    settings.endGroup();
    QComboBox *combo = directoryCombo();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString("/x"));
    QCOMPARE(combo->itemText(1), QString("/y"));
    QCOMPARE(combo->currentText(), QDir::toNativeSeparators("/z/w"));
    combo->clear();
}

void tst_FindScopes::browseTakesTheChosenFolder()
{
    QVERIFY(QDir(m_env.dir.path()).mkpath("browse/chosen"));
    const QString start = m_env.dir.filePath("browse");
    const QString chosen = m_env.dir.filePath("browse/chosen");
    QComboBox *combo = directoryCombo();
    combo->setEditText(QDir::toNativeSeparators(start));
    QPushButton *browse = nullptr;
    // Keeps the last push button found, so the browse button has to be the last one in the widget.
    for (QPushButton *button : m_files->createConfigWidget()->findChildren<QPushButton *>())
        browse = button;
    QVERIFY(browse);

    QString title;
    QString startedIn;
    // Declared after the strings its handler writes to, so it is destroyed before them.
    QTimer answer;
    // Opening the dialog blocks click() in a nested event loop, so the answer has to come from a
    // timer running inside that loop. It fires repeatedly because the dialog may not be up at the
    // first tick. Once the title is recorded, further ticks do nothing, so the dialog is answered
    // once.
    connect(&answer, &QTimer::timeout, [&] {
        auto dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !title.isEmpty())
            return;
        title = dialog->windowTitle();
        startedIn = dialog->directory().absolutePath();
        dialog->setDirectory(chosen);
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start(5);
    browse->click();
    answer.stop();
    QCOMPARE(title, QString("Directory to search"));
    QCOMPARE(startedIn, start);
    QCOMPARE(combo->currentText(), QDir::toNativeSeparators(chosen));
    // Only a search puts it into the history.
    QCOMPARE(combo->findText(QDir::toNativeSeparators(chosen)), -1);
}

// The signal must report real changes only: one for the first editor, none when the same editor is
// activated or announced again, and one when the last editor closes.
void tst_FindScopes::currentFileFollowsTheEditor()
{
    QVERIFY(!m_currentFile->isEnabled());
    QSignalSpy enabled(m_currentFile, &Core::IFindFilter::enabledChanged);
    Core::IEditor *editor = Core::EditorManager::openEditor(m_env.writeFile("current.txt", "x\n"));
    QVERIFY(editor);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.at(0).at(0).toBool(), true);

    Core::EditorManager::activateEditor(editor);
    QCOMPARE(enabled.count(), 1);
    // Another editor of the same document: nothing changed for the scope.
    emit Core::EditorManager::instance()->currentEditorChanged(editor);
    QCOMPARE(enabled.count(), 1);

    Core::EditorManager::closeAllEditors(false);
    QCOMPARE(enabled.count(), 2);
    QCOMPARE(enabled.at(1).at(0).toBool(), false);
    QVERIFY(!m_currentFile->isEnabled());
}

// Being the current editor is not enough: this document has no file path, so the scope has nothing
// it could search and stays disabled.
void tst_FindScopes::currentFileNeedsAFilePath()
{
    QString title = "untitled";
    Core::IEditor *editor
        = Core::EditorManager::openEditorWithContents("Test.FileFindEditor", &title, "x\n");
    QVERIFY(editor);
    QCOMPARE(Core::EditorManager::currentEditor(), editor);
    QVERIFY(editor->document()->filePath().isEmpty());
    QVERIFY(!m_currentFile->isEnabled());
}

// The repeat button on an existing result page follows the scope's enabled state and not the file
// first searched: it comes back when a different file, again2.txt, is opened. The button is
// recognised by its tooltip, and the same pointer is used throughout, so the page must outlive the
// editors.
void tst_FindScopes::searchAgainFollowsTheScope()
{
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("again.txt", "needle\n")));
    QVERIFY(waitForSearch([this] { m_currentFile->findAll("needle", {}); }));
    QAbstractButton *again = nullptr;
    for (QAbstractButton *button : TestLib::newestSearchPage()->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == "Repeat the search with same parameters.")
            again = button;
    }
    QVERIFY(again);
    QVERIFY(again->isEnabled());
    // No current file left to search.
    Core::EditorManager::closeAllEditors(false);
    QVERIFY(!again->isEnabled());
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("again2.txt", "needle\n")));
    QVERIFY(again->isEnabled());
}

// This scope is created after the editor was opened and so never hears of that change; it has to
// ask for the current editor while being constructed. It is a local object, gone before cleanup()
// closes the editor.
void tst_FindScopes::currentFileStartsWithTheCurrentEditor()
{
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("early.txt", "x\n")));
    FindInCurrentFile late;
    QVERIFY(late.isEnabled());
    QCOMPARE(late.additionalParameters().toString(), m_env.dir.filePath("early.txt"));
}

// The first document to open enables the scope and closing the last one disables it, with one
// signal for each change.
void tst_FindScopes::openFilesFollowTheModel()
{
    QVERIFY(!m_openFiles->isEnabled());
    QSignalSpy enabled(m_openFiles, &Core::IFindFilter::enabledChanged);
    QVERIFY(Core::EditorManager::openEditor(m_env.writeFile("opened.txt", "x\n")));
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(enabled.at(0).at(0).toBool(), true);
    Core::EditorManager::closeAllEditors(false);
    QCOMPARE(enabled.count(), 2);
    QCOMPARE(enabled.at(1).at(0).toBool(), false);
}

// Provides main(), which creates the application object and runs the slots. The moc output is
// included after it because a Q_OBJECT class declared in a .cpp file needs its generated code in
// the same translation unit.
QTEST_MAIN(tst_FindScopes)

#include "tst_findscopes.moc"
