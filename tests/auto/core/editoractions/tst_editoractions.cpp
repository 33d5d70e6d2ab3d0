/*
 * Checks the editor commands and the context menus of documents: their keys, menus, texts, enabled
 * state and effect. One plugin manager, action manager and main window are built in initTestCase()
 * and serve all tests, while cleanup() closes the editors after each one. A test usually opens
 * files through open() and then looks either at the action of a command, reached with
 * editorAction(), or at a menu of its own that EditorManager has filled. Other state, such as the
 * navigation history of the view, carries over from test to test.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/actionmanager/command_p.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editorarea.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/editorview.h>
#include <core/editormanager/ieditor.h>
#include <core/editortoolbar.h>
#include <core/idocument.h>
#include <core/mainwindow.h>

#include <extensionsystem/pluginmanager.h>
#include <testlib/dialoganswerer.h>
#include <testlib/fakeeditorkit.h>
#include <utils/macroexpander.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;
using TestLib::FakeEditor;

Q_DECLARE_METATYPE(Core::Context)

static QAction *actionWithText(QMenu *menu, const QString &text)
{
    // Compares the whole text, mnemonic included, so "Save A&ll" has to be given with its
    // ampersand. Submenus are found too, since a menu lists them as actions. The result is null if
    // nothing matches.
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A document whose answers the table below sets.
class StubDocument : public IDocument
{
public:
    // save() and reload() only report success, as the test using this class looks at nothing but
    // the state of the actions.
    bool save(QString *, const QString &, bool) override { return true; }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return modified; }
    bool isSaveAsAllowed() const override { return saveAsAllowed; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    // Plain fields that send no signal when they change, so they have to be set before the
    // document is handed to setupSaveActions().
    bool modified = false;
    bool saveAsAllowed = false;
};

// Separators become "-", so an expected list also fixes the grouping. The result has one item per
// action at the same index, which contextMenuOfEntry() relies on when it replaces texts by
// position.
static QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QString("-") : action->text());
    return texts;
}

// The title includes the mnemonic, as in "&File". Actions in the bar that open no menu are passed
// over.
static QMenu *menuBarMenu(QMenuBar *bar, const QString &title)
{
    for (QAction *action : bar->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// The shown action of a command as it is while an editor area has the focus.
static QAction *editorAction(const char *id)
{
    // The context is global and stays set after this call. A command shows the action registered
    // for the current context, so without this the state read could be that of another context.
    ActionManager::setContext(Context("Core.EditorManager"));
    Command *cmd = ActionManager::command(id);
    // Null for an id that is not registered.
    return cmd ? cmd->action() : nullptr;
}

class tst_EditorActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void commandTable_data();
    void commandTable();
    void menusWithoutDocument();
    void textsFollowCurrentDocument();
    void revertFollowsModification();
    void copyLocationOnlyWithLine_data();
    void copyLocationOnlyWithLine();
    void contextMenuCopiesAndCloses();
    void toolBarMenuOfCurrentEditor();
    void findInDirectoryEmitsFolder();
    void currentDocumentVariables();
    void saveActionsFollowDocument_data();
    void saveActionsFollowDocument();
    void contextMenuOfEntry_data();
    void contextMenuOfEntry();
    void contextSaveActionsMirrorCommands();
    void contextRevertReloads();
    void closeExceptVisibleNeedsHiddenDocument();
    void historyActionsFollowView();
    void nextSplitEnabledWithSecondWindow();
    void advancedMenuSeparators();

private:
    FakeEditor *open(const QString &name);

    // Holds the settings files as well as the files that the tests open.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
    // The object pool is given a raw pointer to the factory, so it has to be taken out of the pool
    // before it is destroyed.
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
};

FakeEditor *tst_EditorActions::open(const QString &name)
{
    const QString path = TestLib::writeEditorFile(QDir(m_dir.path()), name);
    // The cast relies on the file being opened by m_factory. Null stays null through it, so
    // callers check the result before using it.
    return static_cast<FakeEditor *>(EditorManager::openEditor(path));
}

void tst_EditorActions::initTestCase()
{
    // Sends the standard locations to test folders. It comes first so that nothing looks up a real
    // location before.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // Both settings files lie in the temporary directory, so a run neither reads nor changes the
    // user's own settings.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    // The managers and settings come first because the main window is built on top of them.
    // cleanupTestCase() takes the three down in reverse.
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new Internal::MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_mainWindow->extensionsInitialized();
    // Covers plain text and C++ sources, so that a.cpp and b.cpp open in a fake editor. Tests use
    // the same id when they name an editor themselves.
    m_factory.reset(new TestLib::FakeEditorFactory("Fake.Editor",
                                                   {QLatin1String("text/plain"),
                                                    QLatin1String("text/x-c++src")}));
    PluginManager::addObject(m_factory.get());
}

void tst_EditorActions::cleanupTestCase()
{
    // The editors are closed while the factory and the window that shows them still exist, and the
    // factory leaves the pool while there is still a manager to remove it from.
    EditorManager::closeAllEditors(false);
    PluginManager::removeObject(m_factory.get());
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

void tst_EditorActions::cleanup()
{
    // Runs after every data row as well. Commands, context, clipboard and navigation history are
    // left as they are, so a test must not expect them to be fresh.
    EditorManager::closeAllEditors(false);
}

void tst_EditorActions::commandTable_data()
{
    QTest::addColumn<QString>("id");
    // In the text form of QKeySequence. Empty means that the command has no default keys.
    QTest::addColumn<QString>("keys");
    // Id of the container that must show the command. Empty skips that check.
    QTest::addColumn<QString>("menu");
    // Whether the command is registered for design mode in addition to the editor context.
    QTest::addColumn<bool>("designToo");
    QTest::addColumn<bool>("scriptable");
    QTest::addColumn<QString>("description");  // empty: the action's text

    const QString file("Vortane.Menu.File");
    const QString window("Vortane.Menu.Window");
    const QString none;
    QTest::newRow("close") << "Vortane.Close" << "Ctrl+W" << file << false << true
                           << "Close";
    // A second command for closing with keys of its own. It has no menu to be looked for in.
    QTest::newRow("close alternative") << "Vortane.Close_Alternative" << "Ctrl+F4" << none
                                       << false << false << "Close";
    QTest::newRow("close all") << "Vortane.CloseAll" << "Ctrl+Shift+W" << file << false << true
                               << none;
    QTest::newRow("close others") << "Vortane.CloseOthers" << none << file << false << true
                                  << none;
    QTest::newRow("close all except visible") << "Vortane.CloseAllExceptVisible" << none
                                              << file << false << true << none;
    QTest::newRow("revert") << "Vortane.RevertToSaved" << none << file << false << false
                            << "Revert File to Saved";
    // The two history commands and Go Back and Go Forward work in design mode too; the split
    // commands below do not.
    QTest::newRow("previous in history") << "Vortane.GotoPreviousInHistory" << "Ctrl+Tab"
                                         << window << true << false << none;
    QTest::newRow("next in history") << "Vortane.GotoNextInHistory" << "Ctrl+Shift+Tab"
                                     << window << true << false << none;
    QTest::newRow("back") << "Vortane.GoBack" << "Alt+Left" << window << true << false << none;
    QTest::newRow("forward") << "Vortane.GoForward" << "Alt+Right" << window << true << false
                             << none;
    // A comma separates two strokes: Ctrl+E is pressed first and then 2.
    QTest::newRow("split") << "Vortane.Split" << "Ctrl+E,2" << window << false << false << none;
    QTest::newRow("side by side") << "Vortane.SplitSideBySide" << "Ctrl+E,3" << window << false
                                  << false << none;
    QTest::newRow("new window") << "Vortane.SplitNewWindow" << "Ctrl+E,4" << window << false
                                << false << none;
    QTest::newRow("remove current") << "Vortane.RemoveCurrentSplit" << "Ctrl+E,0" << window
                                    << false << false << none;
    QTest::newRow("remove all") << "Vortane.RemoveAllSplits" << "Ctrl+E,1" << window << false
                                << false << none;
    QTest::newRow("other split") << "Vortane.GotoOtherSplit" << "Ctrl+E,o" << window << false
                                 << false << none;
}

void tst_EditorActions::commandTable()
{
    QFETCH(QString, id);
    QFETCH(QString, keys);
    QFETCH(QString, menu);
    QFETCH(bool, designToo);
    QFETCH(bool, scriptable);
    QFETCH(QString, description);

    Command *cmd = ActionManager::command(Id::fromString(id));
    QVERIFY(cmd);
    if (!description.isEmpty())
        QCOMPARE(cmd->description(), description);
    QCOMPARE(cmd->defaultKeySequence(), QKeySequence(keys));
    // The contexts are not part of the Command interface used elsewhere here, hence the cast to
    // the implementing class.
    const Context contexts = static_cast<Internal::Action *>(cmd)->registeredContexts();
    QVERIFY(contexts.contains("Core.EditorManager"));
    QCOMPARE(contexts.contains("Core.DesignMode"), designToo);
    QCOMPARE(cmd->isScriptable(Context("Core.EditorManager")), scriptable);
    if (menu.isEmpty())
        return;
    ActionContainer *container = ActionManager::actionContainer(Id::fromString(menu));
    QVERIFY(container);
    // A menu holds the very action that the command shows, so the pointers are compared instead of
    // the texts.
    QVERIFY(container->menu()->actions().contains(cmd->action()));
}

// What the user sees in the menu bar before anything is open.
void tst_EditorActions::menusWithoutDocument()
{
    QMenuBar *bar = m_mainWindow->menuBar();
    QMenu *file = menuBarMenu(bar, "&File");
    QVERIFY(file);
    // The blank at the end belongs to the text: the place for the document's name follows it and
    // is empty when nothing is open.
    QAction *close = actionWithText(file, "Close ");
    QVERIFY(close);
    QVERIFY(!close->isEnabled());

    QMenu *window = menuBarMenu(bar, "&Window");
    QVERIFY(window);
    // commandTable() checks the default keys of the commands; here the texts and the keys count as
    // they appear on the actions in the menu.
    const QList<QPair<QString, QString>> expected{
        {"Split", "Ctrl+E,2"}, {"Split Side by Side", "Ctrl+E,3"},
        {"Open in New Window", "Ctrl+E,4"}, {"Remove Current Split", "Ctrl+E,0"},
        {"Remove All Splits", "Ctrl+E,1"}, {"Go to Next Split or Window", "Ctrl+E,o"},
        {"Previous Open Document in History", "Ctrl+Tab"},
        {"Next Open Document in History", "Ctrl+Shift+Tab"}, {"Go Back", "Alt+Left"},
        {"Go Forward", "Alt+Right"}};
    for (const auto &entry : expected) {
        QAction *action = actionWithText(window, entry.first);
        // The text is given as the message, since the line alone would not tell which item of the
        // loop is missing.
        QVERIFY2(action, qPrintable(entry.first));
        QCOMPARE(action->shortcut(), QKeySequence(entry.second));
    }

    QVERIFY(ActionManager::actionContainer("Vortane.Menu.Edit.Advanced"));
    // The container existing is not enough; it must also hang in the Edit menu, where its title
    // has a mnemonic.
    QVERIFY(actionWithText(menuBarMenu(bar, "&Edit"), "Ad&vanced"));
}

void tst_EditorActions::textsFollowCurrentDocument()
{
    // Fetched once and read again after each step: a command keeps its action object and changes
    // the text and state on it.
    QAction *close = editorAction("Vortane.Close");
    QAction *closeOthers = editorAction("Vortane.CloseOthers");
    QCOMPARE(close->text(), QString("Close "));
    QVERIFY(!close->isEnabled());
    QVERIFY(!editorAction("Vortane.CloseAll")->isEnabled());
    QVERIFY(!editorAction("Vortane.GotoPreviousInHistory")->isEnabled());
    QVERIFY(!editorAction("Vortane.GotoNextInHistory")->isEnabled());
    QCOMPARE(closeOthers->text(), QString("Close Others"));
    QVERIFY(!closeOthers->isEnabled());

    QVERIFY(open("a.cpp"));
    QCOMPARE(close->text(), QString("Close \"a.cpp\""));
    QVERIFY(close->isEnabled());
    // With a single document there are no others to close, so the text stays general and does not
    // name a.cpp.
    QCOMPARE(closeOthers->text(), QString("Close Others"));

    QVERIFY(open("b.cpp"));
    // Makes a.cpp the current document again, with b.cpp still open behind it. The texts must then
    // name a.cpp, not the file opened first or last.
    QVERIFY(open("a.cpp"));
    QCOMPARE(close->text(), QString("Close \"a.cpp\""));
    QCOMPARE(closeOthers->text(), QString("Close All Except \"a.cpp\""));
    QVERIFY(closeOthers->isEnabled());
    QVERIFY(editorAction("Vortane.CloseAll")->isEnabled());
    QVERIFY(editorAction("Vortane.GotoPreviousInHistory")->isEnabled());
    // Only a.cpp is visible; b.cpp would go.
    QVERIFY(editorAction("Vortane.CloseAllExceptVisible")->isEnabled());

    EditorManager::closeAllEditors(false);
    QCOMPARE(close->text(), QString("Close "));
    QVERIFY(!close->isEnabled());
}

void tst_EditorActions::revertFollowsModification()
{
    FakeEditor *editor = open("a.cpp");
    QVERIFY(editor);
    QAction *revert = editorAction("Vortane.RevertToSaved");
    QCOMPARE(revert->text(), QString("Reload \"a.cpp\""));
    // An unmodified file can still be read again from disk, so the action is enabled and only its
    // text differs from that of a modified one.
    QVERIFY(revert->isEnabled());

    editor->fakeDocument()->setModified(true);
    QCOMPARE(revert->text(), QString("Revert \"a.cpp\" to Saved"));
    QAction *save = editorAction("Vortane.Save");
    QVERIFY(save->isEnabled());

    // Saving clears the modified state, which has to reach both actions: the revert text goes back
    // to Reload and Save is disabled.
    QVERIFY(EditorManager::saveDocument(editor->document()));
    QCOMPARE(revert->text(), QString("Reload \"a.cpp\""));
    QVERIFY(!editorAction("Vortane.Save")->isEnabled());
}

void tst_EditorActions::copyLocationOnlyWithLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("offered");
    QTest::newRow("line 0") << 0 << false;
    QTest::newRow("line 1") << 1 << true;
}

void tst_EditorActions::copyLocationOnlyWithLine()
{
    QFETCH(int, line);
    QFETCH(bool, offered);
    FakeEditor *editor = open("a.cpp");
    QVERIFY(editor);
    // Set before the menu is filled, because the item is added or left out at that time.
    editor->gotoLine(line, 0, false);
    DocumentModel::Entry *entry = DocumentModel::entryForDocument(editor->document());
    QMenu menu;
    EditorManager::addSaveAndCloseEditorActions(&menu, entry, editor);
    QAction *copyLocation = actionWithText(&menu, "Copy Path and Line Number");
    QCOMPARE(copyLocation != nullptr, offered);
    if (!copyLocation)
        return;
    copyLocation->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QDir::toNativeSeparators(editor->document()->filePath().toString()) + ":1");
}

void tst_EditorActions::contextMenuCopiesAndCloses()
{
    FakeEditor *editor = open("a.cpp");
    QVERIFY(open("b.cpp"));
    QVERIFY(editor);
    DocumentModel::Entry *entry = DocumentModel::entryForDocument(editor->document());

    QMenu menu;
    // The menu is for a.cpp although b.cpp was opened last, so its texts must name the entry
    // passed in and not the current document.
    EditorManager::addSaveAndCloseEditorActions(&menu, entry, nullptr);
    QAction *closeOthers = actionWithText(&menu, "Close All Except \"a.cpp\"");
    QVERIFY(closeOthers);
    QVERIFY(actionWithText(&menu, "Close \"a.cpp\""));
    QVERIFY(actionWithText(&menu, "Reload \"a.cpp\""));
    actionWithText(&menu, "Copy File Name")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("a.cpp"));

    // Keeps the entry of the menu and closes b.cpp, the current document.
    closeOthers->trigger();
    QCOMPARE(DocumentModel::entryCount(), 1);
    QCOMPARE(DocumentModel::entries().first()->displayName(), QString("a.cpp"));

    QMenu noEntry;
    // Without an entry the items are still there, but with general texts, and those that need a
    // document are disabled.
    EditorManager::addSaveAndCloseEditorActions(&noEntry, nullptr, nullptr);
    QAction *closeEditor = actionWithText(&noEntry, "Close Editor");
    QVERIFY(closeEditor);
    QVERIFY(!closeEditor->isEnabled());
    QVERIFY(!actionWithText(&noEntry, "Copy Full Path")->isEnabled());
    QVERIFY(actionWithText(&noEntry, "Close Other Editors"));
}

void tst_EditorActions::toolBarMenuOfCurrentEditor()
{
    FakeEditor *editor = open("a.cpp");
    QVERIFY(editor);
    // Any line from 1 on makes the item for path and line appear.
    editor->gotoLine(3, 0, false);
    QMenu menu;
    // No entry is passed here: the tool bar has to find the current editor and its document
    // itself.
    Internal::EditorManagerPrivate::currentEditorView()->toolBar()->fillListContextMenu(&menu);
    QVERIFY(actionWithText(&menu, "Close \"a.cpp\""));
    QVERIFY(actionWithText(&menu, "Copy Path and Line Number"));
    QAction *find = actionWithText(&menu, "Find in This Directory...");
    QVERIFY(find);
    QVERIFY(find->isEnabled());
}

void tst_EditorActions::findInDirectoryEmitsFolder()
{
    // A suspended entry is enough, as the folder comes from its path alone. Nothing has to be
    // opened.
    DocumentModel::addRestoredDocument("/src/a.cpp", "a.cpp", "Fake.Editor");
    DocumentModel::Entry *entry = DocumentModel::firstRestoredEntry();
    QVERIFY(entry);
    QMenu menu;
    EditorManager::addNativeDirAndOpenWithActions(&menu, entry);
    QAction *find = actionWithText(&menu, "Find in This Directory...");
    QVERIFY(find);
    QVERIFY(find->isEnabled());
    QVERIFY(actionWithText(&menu, "Open With"));
    // Created before trigger() so that it catches the request.
    QSignalSpy requests(EditorManager::instance(), &EditorManager::findOnFileSystemRequest);
    find->trigger();
    QCOMPARE(requests.count(), 1);
    // The folder of /src/a.cpp, without the file name.
    QCOMPARE(requests.first().first().toString(), QString("/src"));
    // Removes the entry while the menu and its action are still alive.
    DocumentModel::removeAllRestoredEntries();

    // The entry is gone: the kept pointer must not be used.
    find->trigger();
    // Still 1, the request from before: the second trigger() sent none.
    QCOMPARE(requests.count(), 1);
}

void tst_EditorActions::currentDocumentVariables()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    QCOMPARE(expander->expand(QString("%{CurrentDocument:FilePath}")), QString());
    // With no editor a position expands to 0, while the path above expands to nothing.
    QCOMPARE(expander->expand(QString("%{CurrentDocument:XPos}")), QString("0"));
    FakeEditor *editor = open("a.cpp");
    QVERIFY(editor);
    QCOMPARE(expander->expand(QString("%{CurrentDocument:FilePath}")),
             editor->document()->filePath().toString());
    // The position is that of the editor's top left corner on the screen. It depends on where the
    // window was placed, so it is worked out here instead of being a fixed number.
    const QPoint corner = editor->widget()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(expander->expand(QString("%{CurrentDocument:YPos}")), QString::number(corner.y()));
}

void tst_EditorActions::saveActionsFollowDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("saveAsAllowed");
    QTest::addColumn<bool>("saveEnabled");
    QTest::addColumn<bool>("saveAsEnabled");
    QTest::addColumn<bool>("revertEnabled");
    QTest::addColumn<QStringList>("texts");  // save, save as, revert

    // The texts the actions are created with below. A row that expects them shows that
    // setupSaveActions() left the texts alone.
    const QStringList untouched{"old save", "old save as", "old revert"};
    // After the name come the two answers of the document, modified and Save As allowed, and then
    // the expected state of save, save as and revert.
    QTest::newRow("modified file") << "/src/a.cpp" << "a.cpp" << true << true << true << true
                                   << true
                                   << QStringList{"&Save \"a.cpp\"", "Save \"a.cpp\" &As...",
                                                  "Revert \"a.cpp\" to Saved"};
    // With nothing changed there is nothing to save, but the file can still be reloaded.
    QTest::newRow("unmodified file, no save as")
        << "/src/a.cpp" << "a.cpp" << false << false << false << false << true
        << QStringList{"&Save \"a.cpp\"", "Save \"a.cpp\" &As...", "Reload \"a.cpp\""};
    // Although it is modified, the document has no file to write to or to go back to. That leaves
    // Save As as the only enabled action.
    QTest::newRow("modified, no file") << QString() << "scratch" << true << true << false << true
                                       << false
                                       << QStringList{"&Save \"scratch\"",
                                                      "Save \"scratch\" &As...",
                                                      "Revert \"scratch\" to Saved"};
    // Without a file or a preferred name there is nothing to put between the quotes, so the old
    // texts stay. All three actions are disabled, even though the document is modified.
    QTest::newRow("no name keeps texts") << QString() << QString() << true << false << false
                                         << false << false << untouched;
}

void tst_EditorActions::saveActionsFollowDocument()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(bool, modified);
    QFETCH(bool, saveAsAllowed);
    QFETCH(bool, saveEnabled);
    QFETCH(bool, saveAsEnabled);
    QFETCH(bool, revertEnabled);
    QFETCH(QStringList, texts);

    StubDocument document;
    document.setFilePath(Utils::FileName::fromString(file));
    document.setPreferredDisplayName(name);
    document.modified = modified;
    document.saveAsAllowed = saveAsAllowed;
    QAction save("old save"), saveAs("old save as"), revert("old revert");
    Internal::EditorManagerPrivate::setupSaveActions(&document, &save, &saveAs, &revert);
    QCOMPARE(save.isEnabled(), saveEnabled);
    QCOMPARE(saveAs.isEnabled(), saveAsEnabled);
    QCOMPARE(revert.isEnabled(), revertEnabled);
    QCOMPARE((QStringList{save.text(), saveAs.text(), revert.text()}), texts);

    // A null document disables all three actions but keeps their texts, so the same list is
    // expected again.
    Internal::EditorManagerPrivate::setupSaveActions(nullptr, &save, &saveAs, &revert);
    QVERIFY(!save.isEnabled() && !saveAs.isEnabled() && !revert.isEnabled());
    QCOMPARE((QStringList{save.text(), saveAs.text(), revert.text()}), texts);
}

// The menus of a tab, the tool bar and the open documents list, item by item.
void tst_EditorActions::contextMenuOfEntry_data()
{
    QTest::addColumn<QString>("kind");  // "file", "contents", "none"
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("enabled");  // texts of the enabled items, separators aside

    const QStringList fileMenu{"Copy Full Path", "Copy Path and Line Number", "Copy File Name",
                               "-", "&Save \"a.cpp\"", "Save \"a.cpp\" &As...", "Save A&ll",
                               "Reload \"a.cpp\"", "-", "Close \"a.cpp\"", "Close All",
                               "Close All Except \"a.cpp\"", "Close All Except Visible", "-",
                               "Show in Explorer", "Open Command Prompt Here",
                               "Find in This Directory...", "Open With"};
    // Everything is enabled except what is taken out below. Separators go because the enabled list
    // leaves them out.
    QStringList fileEnabled = fileMenu;
    fileEnabled.removeAll("-");
    fileEnabled.removeAll("&Save \"a.cpp\"");  // not modified
    // None of the open documents is modified, so there is nothing to save at all.
    fileEnabled.removeAll("Save A&ll");
    QTest::newRow("file") << "file" << fileMenu << fileEnabled;

    // The contents editor stands at line 0: no line to copy.
    const QStringList contentsMenu{"Copy Full Path", "Copy File Name",
                                   "-", "&Save \"scratch\"", "Save \"scratch\" &As...",
                                   "Save A&ll", "Reload \"scratch\"", "-", "Close \"scratch\"",
                                   "Close All", "Close All Except \"scratch\"",
                                   "Close All Except Visible", "-", "Show in Explorer",
                                   "Open Command Prompt Here", "Find in This Directory...",
                                   "Open With"};
    // Without a file the items that need a path are disabled, and so is Reload. Save As and the
    // closing items remain.
    QTest::newRow("contents only") << "contents" << contentsMenu
                                   << QStringList{"Save \"scratch\" &As...", "Close \"scratch\"",
                                                  "Close All", "Close All Except \"scratch\"",
                                                  "Close All Except Visible"};
    // The capital words are put in by contextMenuOfEntry() for texts that belong to the commands
    // and not to an entry. Only the two closing items that need no entry are enabled.
    QTest::newRow("no entry") << "none"
                              << QStringList{"Copy Full Path", "Copy File Name", "-",
                                             "SAVE", "SAVEAS", "Save A&ll", "REVERT", "-",
                                             "Close Editor", "Close All", "Close Other Editors",
                                             "Close All Except Visible", "-", "Show in Explorer",
                                             "Open Command Prompt Here",
                                             "Find in This Directory...", "Open With"}
                              << QStringList{"Close All", "Close All Except Visible"};
}

void tst_EditorActions::contextMenuOfEntry()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, enabled);

    FakeEditor *a = open("a.cpp");
    QVERIFY(a);
    // A line above 0 brings the item for path and line into the menu of a.cpp.
    a->gotoLine(2, 0, false);
    QString title("scratch");
    IEditor *scratch = EditorManager::openEditorWithContents("Fake.Editor", &title, "text",
                                                             QString(),
                                                             EditorManager::NoFlags);
    QVERIFY(scratch);
    // The hidden documents are what enables Close All Except Visible in every row. As b.cpp is
    // current each time, no menu here belongs to the current document.
    QVERIFY(open("b.cpp"));  // a.cpp and the contents are hidden
    IEditor *editor = kind == "file" ? a : kind == "contents" ? scratch : nullptr;
    DocumentModel::Entry *entry = editor ? DocumentModel::entryForDocument(editor->document())
                                         : nullptr;
    QMenu menu;
    EditorManager::addSaveAndCloseEditorActions(&menu, entry, editor);
    menu.addSeparator();
    EditorManager::addNativeDirAndOpenWithActions(&menu, entry);
    QStringList shown = menuTexts(&menu);
    if (kind == "none") {
        // Without an entry the save texts are those of the commands.
        for (int i = 0; i < shown.size(); ++i) {
            // The positions count the separator: Copy Full Path, Copy File Name, separator, save
            // (3), save as (4), Save All (5), revert (6). There is no item for path and line, as
            // no editor was passed.
            if (menu.actions().at(i) == menu.actions().value(3))
                shown[i] = "SAVE";
            else if (menu.actions().at(i) == menu.actions().value(4))
                shown[i] = "SAVEAS";
            else if (menu.actions().at(i) == menu.actions().value(6))
                shown[i] = "REVERT";
        }
    }
    QCOMPARE(shown, texts);
    QStringList shownEnabled;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator() && action->isEnabled())
            shownEnabled.append(action->text());
    }
    QCOMPARE(shownEnabled, enabled);
    // Open With is added last. Its submenu is there in every case, but only a document with a file
    // has editors to offer in it.
    QMenu *openWith = menu.actions().last()->menu();
    QVERIFY(openWith);
    QCOMPARE(openWith->actions().isEmpty(), kind != "file");
}

// The context save actions show what the commands show: texts, keys, state.
void tst_EditorActions::contextSaveActionsMirrorCommands()
{
    FakeEditor *a = open("a.cpp");
    QVERIFY(a);
    QMenu first;
    // A menu for an entry is filled first, so the checks below also show that none of its texts or
    // states carries over to the menu without an entry.
    EditorManager::addSaveAndCloseEditorActions(&first, DocumentModel::entryForDocument(a->document()),
                                                a);
    QMenu noEntry;
    EditorManager::addSaveAndCloseEditorActions(&noEntry, nullptr, nullptr);
    const QList<QAction *> actions = noEntry.actions();
    // The numbers are positions in the menu without an entry, the same 3, 4 and 6 as in
    // contextMenuOfEntry().
    const QList<QPair<const char *, int>> rows{
        {"Vortane.Save", 3}, {"Vortane.SaveAs", 4}, {"Vortane.RevertToSaved", 6}};
    for (const auto &row : rows) {
        QAction *command = ActionManager::command(row.first)->action();
        QAction *shown = actions.at(row.second);
        QCOMPARE(shown->text(), command->text());
        QCOMPARE(shown->shortcut(), command->shortcut());
        // Text and keys follow the command, but the state does not: with no entry there is nothing
        // to act on. The id is the message, to tell the rows apart.
        QVERIFY2(!shown->isEnabled(), row.first);
    }
    // Two empty shortcuts would be equal too, so this shows that the comparison above had keys to
    // compare.
    QVERIFY(!ActionManager::command("Vortane.Save")->action()->shortcut().isEmpty());
}

void tst_EditorActions::contextRevertReloads()
{
    FakeEditor *a = open("a.cpp");
    QVERIFY(a);
    // Moves a.cpp out of the current place, so the revert below must act on the entry of the menu.
    QVERIFY(open("b.cpp"));
    a->fakeDocument()->setModified(true);
    QMenu menu;
    EditorManager::addSaveAndCloseEditorActions(&menu, DocumentModel::entryForDocument(a->document()),
                                                a);
    QAction *revert = actionWithText(&menu, "Revert \"a.cpp\" to Saved");
    QVERIFY(revert);
    QVERIFY(revert->isEnabled());
    // Drops whatever was recorded up to here, so the single reload counted below comes from the
    // action.
    a->fakeDocument()->reloads.clear();
    // Has to be in place before trigger(), which asks with a dialog and would otherwise wait for a
    // user.
    TestLib::DialogAnswerer answerer({"Proceed"});
    revert->trigger();
    // Exactly one dialog was shown, and it was the expected one.
    QCOMPARE(answerer.titles, QStringList{"Revert to Saved"});
    QCOMPARE(a->fakeDocument()->reloads.size(), 1);
    QCOMPARE(a->fakeDocument()->reloads.first().first, IDocument::ReloadContents);
}

void tst_EditorActions::closeExceptVisibleNeedsHiddenDocument()
{
    QAction *exceptVisible = editorAction("Vortane.CloseAllExceptVisible");
    FakeEditor *a = open("a.cpp");
    QVERIFY(a);
    // The only open document is the visible one, so there is nothing to close.
    QVERIFY(!exceptVisible->isEnabled());
    QMenu menu;
    EditorManager::addSaveAndCloseEditorActions(&menu, DocumentModel::entryForDocument(a->document()),
                                                a);
    QAction *contextExceptVisible = actionWithText(&menu, "Close All Except Visible");
    QVERIFY(contextExceptVisible);
    QVERIFY(!contextExceptVisible->isEnabled());
    // Takes the place of a.cpp in the only view. That hides a.cpp, which the command could now
    // close.
    QVERIFY(open("b.cpp"));
    QVERIFY(exceptVisible->isEnabled());
}

void tst_EditorActions::historyActionsFollowView()
{
    QAction *back = editorAction("Vortane.GoBack");
    QAction *forward = editorAction("Vortane.GoForward");
    // Earlier tests' places stay in the view's history; only the new ones count.
    QVERIFY(open("a.cpp"));
    // Leaves a.cpp behind as a place to go back to, and nothing lies ahead of the newest place.
    QVERIFY(open("b.cpp"));
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
    EditorManager::goBackInNavigationHistory();
    QVERIFY(forward->isEnabled());
    // Drops the places ahead without moving, so Go Forward has to be disabled although the current
    // editor stays the same.
    EditorManager::cutForwardNavigationHistory();
    QVERIFY(!forward->isEnabled());
    // Nothing lies ahead after the cut, so this step has nowhere to go. The step back after it
    // leaves a place ahead again, which enables Go Forward.
    EditorManager::goForwardInNavigationHistory();
    EditorManager::goBackInNavigationHistory();
    QVERIFY(forward->isEnabled());
    EditorManager::goForwardInNavigationHistory();
    QVERIFY(!forward->isEnabled());
    QVERIFY(back->isEnabled());
}

void tst_EditorActions::nextSplitEnabledWithSecondWindow()
{
    QAction *nextSplit = editorAction("Vortane.GotoOtherSplit");
    // With one window and no split there is no other view to go to.
    QVERIFY(!nextSplit->isEnabled());
    QVERIFY(open("a.cpp"));
    // Counted first, so that the checks below depend on the change and not on a fixed number.
    const int areas = Internal::EditorManagerPrivate::editorAreas().size();
    editorAction("Vortane.SplitNewWindow")->trigger();
    QCOMPARE(Internal::EditorManagerPrivate::editorAreas().size(), areas + 1);
    QVERIFY(nextSplit->isEnabled());
    // The new window is now the current one, and its only view is not a split that could be
    // removed.
    QVERIFY(!editorAction("Vortane.RemoveCurrentSplit")->isEnabled());
    // The new window's view has no history of its own yet.
    QVERIFY(!editorAction("Vortane.GoBack")->isEnabled());
    // The newest area is the last in the list. Deleting its window has to take the area off the
    // list too, which the count below shows.
    QWidget *window = Internal::EditorManagerPrivate::editorAreas().last()->window();
    delete window;
    QCOMPARE(Internal::EditorManagerPrivate::editorAreas().size(), areas);
    // Brings the actions up to date with the remaining window before the state is read.
    Internal::EditorManagerPrivate::updateActions();
    QVERIFY(!nextSplit->isEnabled());
}

void tst_EditorActions::advancedMenuSeparators()
{
    ActionContainer *advanced = ActionManager::actionContainer("Vortane.Menu.Edit.Advanced");
    QVERIFY(advanced);
    int separators = 0;
    for (QAction *action : advanced->menu()->actions())
        separators += action->isSeparator() ? 1 : 0;
    // The number is that of the whole menu, so a separator added to or taken from any of its
    // groups changes it.
    QCOMPARE(separators, 5);
}

// Creates the QApplication before the test object, as the menus, the main window and the clipboard
// need one.
QTEST_MAIN(tst_EditorActions)

#include "tst_editoractions.moc"
