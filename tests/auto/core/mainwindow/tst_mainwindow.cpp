/*
 * Runs one real main window on a plugin manager with temporary settings files and checks its
 * commands, menus, dialogs, file opening and closing. initTestCase() builds the manager, the
 * settings, the action manager and the window in that order, and cleanupTestCase() takes the three
 * managed objects down in reverse. The cases reach the window mostly through the static functions
 * of ActionManager, ICore and DocumentManager. Listeners and factories live on a test's stack and
 * must leave the plugin manager before the test returns. closeSequence() comes last because its
 * final row closes the window for good.
 */
#include <testlib/fakeeditorkit.h>

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <core/icorelistener.h>
#include <core/imode.h>
#include <core/idocument.h>
#include <core/idocumentfactory.h>
#include <core/mainwindow.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fileutils.h>
#include <utils/stylehelper.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

namespace {

// A document without a file behind it: saving just clears the modified flag. With saveable set to
// false, save() fails and the document stays modified, which is how closeSequence() gets a
// document that blocks closing.
class TestDocument : public IDocument
{
public:
    explicit TestDocument(const QString &fileName, bool saveable = true)
        : m_saveable(saveable)
    {
        setFilePath(Utils::FileName::fromString(fileName));
    }
    bool save(QString *, const QString &, bool) override
    {
        if (m_saveable)
            m_modified = false;
        return m_saveable;
    }
    QString defaultPath() const override { return QString(); }
    QString suggestedFileName() const override { return QString(); }
    bool isModified() const override { return m_modified; }
    bool isSaveAsAllowed() const override { return false; }
    bool reload(QString *, ReloadFlag, ChangeType) override { return true; }

    // Public so that a test can set the state directly; a successful save() resets it.
    bool m_modified = false;

private:
    bool m_saveable;
};

// Answers the question whether the core may close with a preset value and counts how often it was
// asked. The count shows whether the question came at all and whether a veto stopped the round.
class Listener : public ICoreListener
{
public:
    bool coreAboutToClose() override
    {
        ++asked;
        return allow;
    }
    bool allow = true;
    int asked = 0;
};

// Turns a menu into a list that can be compared as a whole. Hidden actions are left out and
// separators become "--", so a comparison covers both the order and the grouping of what a user
// would see.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        texts.append(action->isSeparator() ? QString("--") : action->text());
    }
    return texts;
}

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaultCommands_data();
    void defaultCommands();
    void redoHasBothKeys();
    void commandSettings_data();
    void commandSettings();
    void menuOrder_data();
    void menuOrder();
    void menuBarAndToggles();
    void fileMenuOrder();
    void recentFiles();
    void recentFileOpensWithItsEditor();
    void newItemDialogDisablesNew();
    void warningWithOptions_data();
    void warningWithOptions();
    void exitWaitsForTheEventLoop();
    void openFiles_data();
    void openFiles();
    void openFilesModeAndLine_data();
    void openFilesModeAndLine();
    void closeSequence_data();
    void closeSequence();

private:
    // Declared first and therefore destroyed last, so the folder with the settings files outlives
    // the members that use it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
    // The object given to PluginManager::setSettings(), which this class does not delete itself.
    // closeSequence() uses the pointer to prepare stored values and to find the file on disk.
    QSettings *m_settings = nullptr;
};

void tst_MainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    m_settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    // Both settings objects are in place before the action manager and the window are created, so
    // these work with the temporary files from the start.
    PluginManager::setSettings(m_settings);
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new Internal::MainWindow);
    // Set before init(), and deliberately different from the blue that closeSequence() stores, so
    // that the two colours can be told apart there.
    m_mainWindow->setOverrideColor(Qt::red);
    QString error;
    QVERIFY(m_mainWindow->init(&error));
    m_mainWindow->extensionsInitialized();
    // The window need not be visible as soon as extensionsInitialized() returns, so the check
    // keeps the event loop running until it is.
    QTRY_VERIFY(m_mainWindow->isVisible());
}

// The reverse of the order of creation: the window goes while the action manager and the plugin
// manager still exist.
void tst_MainWindow::cleanupTestCase()
{
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

// The enabled column describes a window without an open document or editor. Save, Copy and Undo
// are therefore expected to be disabled, while New, Open and Exit are enabled.
void tst_MainWindow::defaultCommands_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");

    // An empty sequence, the expected value for commands without a default key.
    const QKeySequence none;
    QTest::newRow("new") << "Vortane.New" << "Vortane.Menu.File"
                         << QKeySequence(QKeySequence::New) << true << false;
    QTest::newRow("open") << "Vortane.Open" << "Vortane.Menu.File"
                          << QKeySequence(QKeySequence::Open) << true << false;
    QTest::newRow("save") << "Vortane.Save" << "Vortane.Menu.File"
                          << QKeySequence(QKeySequence::Save) << false << false;
    QTest::newRow("save all") << "Vortane.SaveAll" << "Vortane.Menu.File"
                              << QKeySequence("Ctrl+Shift+S") << true << false;
    QTest::newRow("exit") << "Vortane.Exit" << "Vortane.Menu.File" << QKeySequence("Ctrl+Q")
                          << true << false;
    QTest::newRow("copy") << "Vortane.Copy" << "Vortane.Menu.Edit"
                          << QKeySequence(QKeySequence::Copy) << false << false;
    QTest::newRow("redo") << "Vortane.Redo" << "Vortane.Menu.Edit"
                          << QKeySequence(QKeySequence::Redo) << false << false;
    QTest::newRow("go to line") << "Vortane.Goto" << "Vortane.Menu.Edit"
                                << QKeySequence("Ctrl+L") << false << false;
    QTest::newRow("options") << "Vortane.Options" << "Vortane.Menu.Tools"
                             << QKeySequence(QKeySequence::Preferences) << true << false;
    QTest::newRow("side bar") << "Vortane.ToggleSidebar" << "Vortane.Menu.Window"
                              << QKeySequence("Alt+0") << false << true;
    QTest::newRow("mode selector") << "Vortane.ToggleModeSelector" << "Vortane.Menu.Window"
                                   << none << true << true;
    QTest::newRow("about plugins") << "Vortane.AboutPlugins" << "Vortane.Menu.Help" << none
                                   << true << false;
    // The empty container marks a command that is reached by its key alone, and defaultCommands()
    // then skips the menu check.
    QTest::newRow("return to editor") << "Vortane.ReturnToEditor" << QString()
                                      << QKeySequence(Qt::Key_Escape) << true << false;
    QTest::newRow("open with") << "Vortane.OpenWith" << "Vortane.Menu.File" << none << true
                               << false;
    QTest::newRow("save as") << "Vortane.SaveAs" << "Vortane.Menu.File" << none << false
                             << false;
    QTest::newRow("print") << "Vortane.Print" << "Vortane.Menu.File"
                           << QKeySequence(QKeySequence::Print) << false << false;
    QTest::newRow("undo") << "Vortane.Undo" << "Vortane.Menu.Edit"
                          << QKeySequence(QKeySequence::Undo) << false << false;
    QTest::newRow("cut") << "Vortane.Cut" << "Vortane.Menu.Edit"
                         << QKeySequence(QKeySequence::Cut) << false << false;
    QTest::newRow("paste") << "Vortane.Paste" << "Vortane.Menu.Edit"
                           << QKeySequence(QKeySequence::Paste) << false << false;
    QTest::newRow("select all") << "Vortane.SelectAll" << "Vortane.Menu.Edit"
                                << QKeySequence(QKeySequence::SelectAll) << false << false;
    QTest::newRow("about") << "Vortane.AboutOrbelin" << "Vortane.Menu.Help" << none << true
                           << false;
    QTest::newRow("about toolkit") << "Vortane.AboutQt" << "Vortane.Menu.Help" << none << true
                                   << false;
}

void tst_MainWindow::defaultCommands()
{
    QFETCH(QString, id);
    QFETCH(QString, container);
    QFETCH(QKeySequence, key);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);

    Command *cmd = ActionManager::command(Id::fromString(id));
    QVERIFY(cmd);
    QCOMPARE(cmd->defaultKeySequence(), key);
    QCOMPARE(cmd->action()->isEnabled(), enabled);
    QCOMPARE(cmd->action()->isCheckable(), checkable);
    if (!container.isEmpty()) {
        ActionContainer *menu = ActionManager::actionContainer(Id::fromString(container));
        QVERIFY(menu);
        // The menu must hold the command's own action, not another one with the same text; the
        // list compares pointers.
        QVERIFY(menu->menu()->actions().contains(cmd->action()));
    }
}

// Ctrl+Y beside the desktop's own Redo keys, both listed in the Edit menu.
void tst_MainWindow::redoHasBothKeys()
{
    // Qt's Redo keys differ between desktops. Where they already include Ctrl+Y the list stays as
    // it is; where they are just Ctrl+Shift+Z, the result is Ctrl+Shift+Z followed by Ctrl+Y. The
    // order counts in the comparisons below.
    QList<QKeySequence> expected = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!expected.contains(QKeySequence("Ctrl+Y")))
        expected.append(QKeySequence("Ctrl+Y"));
    Command *redo = ActionManager::command("Vortane.Redo");
    QVERIFY(redo);
    QCOMPARE(redo->defaultKeySequences(), expected);
    QCOMPARE(redo->keySequences(), expected);
    QCOMPARE(redo->action()->shortcuts(), expected);
    // Qt menus show the part of the text after a tab in the shortcut column. Putting the whole
    // list there shows both keys, where a menu would otherwise show the first one.
    QCOMPARE(redo->action()->text(),
             "&Redo\t" + QKeySequence::listToString(expected, QKeySequence::NativeText));
}

// An empty description and a negative role both mean that commandSettings() does not check that
// value for the row.
void tst_MainWindow::commandSettings_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("updateText");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("role");

    const int text = -1; // the command's own default
    QTest::newRow("save") << "Vortane.Save" << true << "Save" << text;
    QTest::newRow("save as") << "Vortane.SaveAs" << true << "Save As..." << text;
    QTest::newRow("undo") << "Vortane.Undo" << true << "Undo" << text;
    QTest::newRow("redo") << "Vortane.Redo" << true << "Redo" << text;
    QTest::newRow("side bar") << "Vortane.ToggleSidebar" << true << QString() << text;
    QTest::newRow("copy") << "Vortane.Copy" << false << QString() << text;
    QTest::newRow("exit") << "Vortane.Exit" << false << QString() << int(QAction::QuitRole);
    QTest::newRow("options") << "Vortane.Options" << false << QString()
                             << int(QAction::PreferencesRole);
    QTest::newRow("about") << "Vortane.AboutOrbelin" << false << QString()
                           << int(QAction::AboutRole);
    QTest::newRow("about toolkit") << "Vortane.AboutQt" << false << QString()
                                   << int(QAction::ApplicationSpecificRole);
    QTest::newRow("about plugins") << "Vortane.AboutPlugins" << false << QString()
                                   << int(QAction::ApplicationSpecificRole);
}

void tst_MainWindow::commandSettings()
{
    QFETCH(QString, id);
    QFETCH(bool, updateText);
    QFETCH(QString, description);

    Command *cmd = ActionManager::command(Id::fromString(id));
    QVERIFY(cmd);
    QCOMPARE(cmd->hasAttribute(Command::CA_UpdateText), updateText);
    if (!description.isEmpty())
        QCOMPARE(cmd->description(), description);
    // The role is compared as an int, since the column has to hold -1 as well as the QAction
    // values.
    QFETCH(int, role);
    if (role >= 0)
        QCOMPARE(int(cmd->action()->menuRole()), role);
}

void tst_MainWindow::menuOrder_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("expected");

    // Worked out at run time because the keys depend on the desktop. The command can be looked up
    // here, as Qt Test calls the data function after initTestCase().
    const QString redo = "&Redo\t"
        + QKeySequence::listToString(ActionManager::command("Vortane.Redo")->keySequences(),
                                     QKeySequence::NativeText);
    // Each separator stands first in its group, also in a group the Core leaves empty.
    QTest::newRow("edit") << "Vortane.Menu.Edit"
                          << QStringList({"&Undo", redo, "--", "Cu&t", "&Copy", "&Paste", "--",
                                          "Select &All", "--", "Ad&vanced", "--",
                                          "&Go to Line..."});
    QTest::newRow("tools") << "Vortane.Menu.Tools"
                           << QStringList({"&External", "--", "&Options..."});
    QTest::newRow("window views") << "Vortane.Menu.Window"
                                  << QStringList({"Full Screen", "Show Sidebar",
                                                  "Show Mode Selector", "&Views",
                                                  "Output &Panes"});
}

void tst_MainWindow::menuOrder()
{
    QFETCH(QString, container);
    ActionContainer *menu = ActionManager::actionContainer(Id::fromString(container));
    QVERIFY(menu);
    QFETCH(QStringList, expected);
    QStringList texts = menuTexts(menu->menu());
    // The Window menu's later groups belong to the editors.
    if (container == "Vortane.Menu.Window")
        texts = texts.mid(0, expected.size());
    QCOMPARE(texts, expected);
}

void tst_MainWindow::menuBarAndToggles()
{
    QMenuBar *bar = ActionManager::actionContainer("Vortane.MenuBar")->menuBar();
    QStringList titles;
    for (QAction *action : bar->actions())
        titles.append(action->text());
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Tools", "&Window", "&Help"}));

    // The status bar's side-bar button shows the command's own action.
    Command *sideBar = ActionManager::command("Vortane.ToggleSidebar");
    // Compares the buttons' default actions with the command's action by pointer. Sharing the one
    // action is what keeps the button, the menu entry and the key in step.
    bool found = false;
    for (QToolButton *button : m_mainWindow->statusBar()->findChildren<QToolButton *>())
        found = found || button->defaultAction() == sideBar->action();
    QVERIFY(found);

    QAction *modeSelector = ActionManager::command("Vortane.ToggleModeSelector")->action();
    const bool visible = ModeManager::isModeSelectorVisible();
    // Brings the check mark into line with the real state before triggering, because trigger()
    // flips the mark. Starting from visible, the first trigger hides the selector and the second
    // shows it again, which also restores the state for later cases.
    modeSelector->setChecked(visible);
    modeSelector->trigger();
    QCOMPARE(ModeManager::isModeSelectorVisible(), !visible);
    modeSelector->trigger();
    QCOMPARE(ModeManager::isModeSelectorVisible(), visible);
}

void tst_MainWindow::fileMenuOrder()
{
    QMenu *file = ActionManager::actionContainer("Vortane.Menu.File")->menu();
    // The texts are compared exactly, including the space at the end of "Close ".
    const QStringList expected{"&New File or Project...", "&Open File or Project...",
                               "Open File &With...", "Recent &Files", "--", "&Save",
                               "Save &As...", "Save A&ll", "Revert to Saved", "--", "Close ",
                               "Close All", "Close Others", "Close All Except Visible", "--",
                               "&Print...", "--", "E&xit"};
    QCOMPARE(menuTexts(file), expected);
    QMenu *help = ActionManager::actionContainer("Vortane.Menu.Help")->menu();
    // Two separators open the Help menu and one ends it: a separator is listed even where no
    // visible entry follows it in its group.
    QCOMPARE(menuTexts(help), QStringList({"--", "--", "About &Vortane...", "About &Skelb...",
                                           "About &Plugins...", "--"}));
}

void tst_MainWindow::recentFiles()
{
    QMenu *file = ActionManager::actionContainer("Vortane.Menu.File")->menu();
    QMenu *recent = ActionManager::actionContainer("Vortane.Menu.File.RecentFiles")->menu();

    DocumentManager::clearRecentFiles();
    // The recent files submenu is brought up to date when the File menu is about to show. No menu
    // is opened here, so the signal is emitted by hand before the contents are checked. An empty
    // list leaves the submenu visible but disabled.
    emit file->aboutToShow();
    QVERIFY(!recent->isEnabled());
    QVERIFY(recent->menuAction()->isVisible());
    QVERIFY(recent->actions().isEmpty());

    const QString first = m_dir.filePath("first.txt");
    const QString second = m_dir.filePath("second.txt");
    DocumentManager::addToRecentFiles(first);
    DocumentManager::addToRecentFiles(second);
    emit file->aboutToShow();
    QVERIFY(recent->isEnabled());
    // The latest addition comes first: second.txt was added after first.txt and stands above it.
    QCOMPARE(menuTexts(recent), QStringList({QDir::toNativeSeparators(second),
                                             QDir::toNativeSeparators(first), "--",
                                             "Clear Menu"}));

    // An ampersand in a file name is shown, not taken as a mnemonic marker.
    const QString ampersand = m_dir.filePath("Tom & Jerry.txt");
    DocumentManager::addToRecentFiles(ampersand);
    emit file->aboutToShow();
    // Qt shows a doubled ampersand as a single one, so "Tom & Jerry.txt" has to be stored in the
    // action as "Tom && Jerry.txt".
    QCOMPARE(recent->actions().first()->text(),
             QDir::toNativeSeparators(ampersand).replace('&', "&&"));
    // Three files, the separator and the entry that clears the list.
    QCOMPARE(recent->actions().size(), 5);

    recent->actions().last()->trigger();
    QVERIFY(DocumentManager::recentFiles().isEmpty());
}

// Two editor factories are registered, and the recent entry names the second by id. Opening the
// entry has to honour that id and not fall back on the factory registered first.
void tst_MainWindow::recentFileOpensWithItsEditor()
{
    TestLib::FakeEditorFactory first("Fake.Editor");
    TestLib::FakeEditorFactory chosen("Other.Editor");
    PluginManager::addObject(&first);
    PluginManager::addObject(&chosen);
    const QString path = TestLib::writeEditorFile(QDir(m_dir.path()), "recent.txt");
    QVERIFY(!path.isEmpty());

    DocumentManager::clearRecentFiles();
    DocumentManager::addToRecentFiles(path, "Other.Editor");
    emit ActionManager::actionContainer("Vortane.Menu.File")->menu()->aboutToShow();
    ActionManager::actionContainer("Vortane.Menu.File.RecentFiles")->menu()->actions().first()
        ->trigger();
    // The counts are copied and checked after the clean-up. A failed check returns from the
    // function, and doing so earlier would leave factories from this stack frame registered.
    const int firstCount = first.createdCount;
    const int chosenCount = chosen.createdCount;

    // The editors are closed while the factories that created them are still registered.
    EditorManager::closeAllEditors(false);
    DocumentManager::clearRecentFiles();
    PluginManager::removeObject(&chosen);
    PluginManager::removeObject(&first);
    QCOMPARE(chosenCount, 1);
    QCOMPARE(firstCount, 0);
}

void tst_MainWindow::newItemDialogDisablesNew()
{
    QAction *newAction = ActionManager::command("Vortane.New")->action();
    QSignalSpy runningChanged(ICore::instance(), &ICore::newItemDialogRunningChanged);
    QVERIFY(newAction->isEnabled());

    // trigger() comes back with the dialog still open, so the running state can be looked at
    // directly from here.
    newAction->trigger();
    QVERIFY(ICore::isNewItemDialogRunning());
    QCOMPARE(runningChanged.count(), 1);
    QVERIFY(!newAction->isEnabled());
    QDialog *dialog = nullptr;
    // The test has no pointer to the dialog, so it looks for a visible top-level QDialog.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qobject_cast<QDialog *>(widget))
            dialog = qobject_cast<QDialog *>(widget);
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("New File or Project"));

    // A second one is refused while the first is open.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(R"re(^SOFT ASSERT: "!isNewItemDialogRunning\(\)")re"));
    ICore::showNewItemDialog("Second", {});
    QCOMPARE(runningChanged.count(), 1);

    // Destroying the dialog has to end the running state by itself, which gives the second signal
    // and enables the New action again.
    delete dialog;
    QVERIFY(!ICore::isNewItemDialogRunning());
    QCOMPARE(runningChanged.count(), 2);
    QVERIFY(newAction->isEnabled());
}

void tst_MainWindow::warningWithOptions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("optionsRequested");
    QTest::addColumn<QString>("text");

    // The expected buttons are in alphabetical order, as the test sorts the texts it finds. Qt
    // adds "Show Details..." by itself when a message box has a detailed text.
    QTest::newRow("no page, no settings button")
        << QString() << QString() << QStringList{"OK"} << 0 << "Text";
    QTest::newRow("page: the settings button opens the settings")
        << "Test.Page" << "More text" << QStringList{"OK", "Settings...", "Show Details..."}
        << 1 << "Text";
    // Debuggers' reasons are shown as they stand.
    QTest::newRow("markup in the text")
        << QString() << QString() << QStringList{"OK"} << 0 << "Cannot start <img src=x><b>a</b>";
}

void tst_MainWindow::warningWithOptions()
{
    QFETCH(QString, page);
    QFETCH(QString, details);
    QFETCH(QStringList, buttons);
    QFETCH(int, optionsRequested);
    QFETCH(QString, text);

    QSignalSpy requested(ICore::instance(), &ICore::optionsDialogRequested);
    // Filled in while the box is open and checked after it has closed. A failed check inside the
    // lambda would leave just the lambda, not the test.
    QStringList shownButtons;
    QString shownDetails;
    QString shownText;
    Qt::TextFormat shownFormat = Qt::AutoText;
    QWidget *shownParent = nullptr;
    // Has to be queued before the call below, which blocks in the message box. The timer fires in
    // the box's own event loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownParent = box->parentWidget();
        shownDetails = box->detailedText();
        shownText = box->text();
        shownFormat = box->textFormat();
        // OK is clicked unless a settings button is present, which then takes its place.
        QAbstractButton *toClick = box->button(QMessageBox::Ok);
        for (QAbstractButton *button : box->buttons()) {
            shownButtons.append(button->text());
            if (button->text() == "Settings...")
                toClick = button;
        }
        // The order of buttons in a message box depends on the desktop, so the texts are sorted
        // before the comparison.
        std::sort(shownButtons.begin(), shownButtons.end());
        toClick->click();
    });
    // The settings dialog that the button opens is cancelled.
    QTimer cancelSettings;
    // Polls every 10 ms, since it is not known beforehand when the settings dialog appears.
    // Message boxes are passed over, or this could dismiss the warning before the lambda above has
    // read it.
    connect(&cancelSettings, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto dialog = qobject_cast<QDialog *>(modal); dialog && !qobject_cast<QMessageBox *>(modal))
            dialog->reject();
    });
    cancelSettings.start(10);
    // An invalid Id stands for a warning without a settings page, and the box then has no settings
    // button.
    const bool result = ICore::showWarningWithOptions(
        "Title", text, details, page.isEmpty() ? Id() : Id::fromString(page));

    // Nothing was applied.
    QVERIFY(!result);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shownDetails, details);
    QCOMPARE(shownText, text);
    QCOMPARE(shownFormat, Qt::PlainText);
    QCOMPARE(shownParent, m_mainWindow.get());
    QCOMPARE(requested.count(), optionsRequested);
}

void tst_MainWindow::exitWaitsForTheEventLoop()
{
    Listener listener;
    listener.allow = false;
    PluginManager::addObject(&listener);
    // Triggering Exit must just schedule the close. The listener has not been asked when trigger()
    // returns and is asked once the event loop runs. Its veto keeps the window open for the cases
    // that follow.
    ActionManager::command("Vortane.Exit")->action()->trigger();
    QCOMPARE(listener.asked, 0);
    QTRY_COMPARE(listener.asked, 1);
    PluginManager::removeObject(&listener);
    QVERIFY(m_mainWindow->isVisible());
}

// The "opened" column lists the names the factory is asked for, in order, and "result" is the
// document that openFiles() returns. That is the first one opened successfully: a.txt when both
// work, c.txt when broken.txt fails before it, and none when the flag stops the run at broken.txt.
void tst_MainWindow::openFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("result");

    QTest::newRow("relative to the working folder")
        << QStringList{"a.txt", "sub/b.txt"} << 0
        << QStringList{"work/a.txt", "work/sub/b.txt"} << "work/a.txt";
    QTest::newRow("a failure is skipped")
        << QStringList{"broken.txt", "c.txt"} << 0
        << QStringList{"work/broken.txt", "work/c.txt"} << "work/c.txt";
    QTest::newRow("stop on first failure")
        << QStringList{"broken.txt", "c.txt"} << int(ICore::StopOnFirstFailure)
        << QStringList{"work/broken.txt"} << QString();
    // "ABS/" is replaced in openFiles() by the temporary folder, whose path is not known when the
    // rows are written. The result must not gain the "work/" part that relative names get.
    QTest::newRow("absolute names stay")
        << QStringList{"ABS/d.txt"} << 0 << QStringList{"d.txt"} << "d.txt";
}

void tst_MainWindow::openFiles()
{
    QFETCH(QStringList, names);
    QFETCH(int, flags);
    QFETCH(QStringList, opened);
    QFETCH(QString, result);

    // The trailing slash belongs to the prefix, so cutting root.size() characters turns the full
    // path of work/a.txt into exactly "work/a.txt".
    const QString root = m_dir.path() + QLatin1Char('/');
    QStringList calls;
    // Owns the documents that the opener hands out as plain pointers. They have to last until the
    // returned one has been read at the end.
    std::vector<std::unique_ptr<TestDocument>> documents;
    IDocumentFactory factory;
    factory.setMimeTypes({"text/plain"});
    // Records the request before deciding on it, so names that fail appear in the list as well.
    // Documents are made from the name alone, and no file is written.
    factory.setOpener([&](const QString &fileName) -> IDocument * {
        calls.append(fileName.mid(root.size()));
        if (fileName.endsWith("broken.txt"))
            return nullptr;
        documents.emplace_back(new TestDocument(fileName));
        return documents.back().get();
    });
    PluginManager::addObject(&factory);

    for (QString &name : names)
        name.replace("ABS/", root);
    IDocument *document = m_mainWindow->openFiles(names, ICore::OpenFilesFlags(flags),
                                                  root + "work");
    PluginManager::removeObject(&factory);

    QCOMPARE(calls, opened);
    // A null document becomes an empty string, which is what the row that stops on the first
    // failure expects.
    QCOMPARE(document ? document->filePath().toString().mid(root.size()) : QString(), result);
}

void tst_MainWindow::openFilesModeAndLine_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("withFactory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("result");

    QTest::newRow("a factory's document switches to Edit")
        << int(ICore::SwitchToEditMode) << true << "mode.txt" << "Edit" << "mode.txt";
    QTest::newRow("no switch without the flag")
        << 0 << true << "mode.txt" << "Other" << "mode.txt";
    // Without a factory the editor manager opens it, in its own mode, and
    // takes the line off.
    QTest::newRow("line number in the name")
        << int(ICore::LineNumbersInNames) << false << "line.txt:2" << "Edit" << "line.txt";
}

void tst_MainWindow::openFilesModeAndLine()
{
    QFETCH(int, flags);
    QFETCH(bool, withFactory);
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QString, result);

    // Two modes of the test's own are registered and "Other" is made current, so ending up in
    // "Edit" shows a real switch and staying in "Other" shows that none took place.
    IMode editMode;
    editMode.setId("Edit");
    editMode.setPriority(90);
    editMode.setWidget(new QWidget);
    IMode otherMode;
    otherMode.setId("Other");
    otherMode.setPriority(100);
    otherMode.setWidget(new QWidget);
    PluginManager::addObject(&editMode);
    PluginManager::addObject(&otherMode);
    ModeManager::activateMode("Other");

    // Writes the file under the expected name, without a line number: for "line.txt:2" the file on
    // disk is line.txt.
    QVERIFY(!TestLib::writeEditorFile(QDir(m_dir.path()), result).isEmpty());
    TestDocument document(m_dir.filePath(result));
    IDocumentFactory factory;
    factory.setMimeTypes({"text/plain"});
    factory.setOpener([&](const QString &) -> IDocument * { return &document; });
    TestLib::FakeEditorFactory editors;
    // One of the two is registered, depending on the row. The cast gives both branches of the
    // conditional the common type QObject pointer, without which it would not compile.
    PluginManager::addObject(withFactory ? static_cast<QObject *>(&factory) : &editors);

    IDocument *opened = m_mainWindow->openFiles({name}, ICore::OpenFilesFlags(flags),
                                                m_dir.path());
    // Copied into strings before the clean-up, because closing the editors may destroy the opened
    // document and the modes are about to be removed.
    const QString openedName = opened ? opened->filePath().fileName() : QString();
    const QString currentMode = ModeManager::currentMode()
                                    ? ModeManager::currentMode()->id().toString()
                                    : QString();

    EditorManager::closeAllEditors(false);
    PluginManager::removeObject(withFactory ? static_cast<QObject *>(&factory) : &editors);
    PluginManager::removeObject(&otherMode);
    PluginManager::removeObject(&editMode);
    // The widgets were created by this test and are deleted after their modes have left the plugin
    // manager, so no registered mode points to a deleted widget.
    delete otherMode.widget();
    delete editMode.widget();

    QCOMPARE(openedName, result);
    QCOMPARE(currentMode, mode);
}

// The counts follow from the order of the questions. Documents come first, so a failed save means
// that no listener is asked. A veto by the first listener leaves the count at 1, and agreement
// takes it to 2.
void tst_MainWindow::closeSequence_data()
{
    QTest::addColumn<bool>("documentModified");
    QTest::addColumn<bool>("unsaveableDocument");
    QTest::addColumn<bool>("listenerAllows");
    QTest::addColumn<int>("listenersAsked");
    QTest::addColumn<bool>("closed");

    // The accepted close comes last: the window stays closed afterwards.
    QTest::newRow("document not saved keeps the window") << true << true << true << 0 << false;
    QTest::newRow("listener vetoes") << true << false << false << 1 << false;
    QTest::newRow("listener vetoes, nothing to save") << false << false << false << 1 << false;
    QTest::newRow("everyone agrees") << true << false << true << 2 << true;
}

void tst_MainWindow::closeSequence()
{
    QFETCH(bool, documentModified);
    QFETCH(bool, unsaveableDocument);
    QFETCH(bool, listenerAllows);
    QFETCH(int, listenersAsked);
    QFETCH(bool, closed);

    // Removes what an earlier row may have written, so the checks at the end see the effect of
    // this close alone. sync() brings the file on disk to the same state.
    m_settings->remove("MainWindow");
    m_settings->remove("Test");
    m_settings->setValue("MainWindow/Color", QColor(Qt::blue));
    m_settings->sync();

    TestDocument document(m_dir.filePath("doc.txt"), !unsaveableDocument);
    document.m_modified = documentModified;
    DocumentManager::addDocument(&document, false);
    Listener agreeing;
    Listener deciding;
    deciding.allow = listenerAllows;
    // The deciding listener comes first: a veto must stop the questions.
    PluginManager::addObject(&deciding);
    PluginManager::addObject(&agreeing);

    QSignalSpy saveRequested(ICore::instance(), &ICore::saveSettingsRequested);
    // Stands in for a component that stores a value when asked to. Whether "Saved=1" can be found
    // in the file later tells if the settings were really written out, not just held in memory.
    const QMetaObject::Connection saving = connect(ICore::instance(), &ICore::saveSettingsRequested,
                                                   [this] { m_settings->setValue("Test/Saved", 1); });
    QSignalSpy aboutToClose(ICore::instance(), &ICore::coreAboutToClose);
    // The save question is answered with saving; a failed save reports
    // itself in a message box, which is closed.
    int boxes = 0;
    // close() blocks while a dialog is open, so the dialogs are answered by a timer that runs in
    // their event loops.
    QTimer boxCloser;
    connect(&boxCloser, &QTimer::timeout, [&boxes] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (box->windowTitle() == "Save Changes") {
            for (QPushButton *button : box->findChildren<QPushButton *>()) {
                // The mnemonic marker is removed first, since a button text such as "&Save" would
                // not start with "Save". Returning here leaves the question out of the count.
                if (button->text().remove('&').startsWith("Save"))
                    return button->click();
            }
        }
        // Reached for a modal window other than the save question, such as the report of a failed
        // save. That is why one box is expected for the unsaveable document and none otherwise.
        ++boxes;
        box->close();
    });
    boxCloser.start(20);
    QVERIFY(m_mainWindow->isVisible());
    m_mainWindow->close();
    boxCloser.stop();
    QCOMPARE(boxes, unsaveableDocument ? 1 : 0);

    PluginManager::removeObject(&deciding);
    PluginManager::removeObject(&agreeing);
    DocumentManager::removeDocument(&document);

    disconnect(saving);
    // Saving is requested exactly once per attempt to close, whether or not the close is accepted.
    QCOMPARE(saveRequested.count(), 1);
    // The settings are on disk before documents are asked about and after a
    // refused close; an accepted one leaves the write to the end.
    QFile file(m_settings->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads the file itself, because m_settings would also show values not yet written. In the row
    // with nothing to save and a veto, documentModified is false but the close is refused, so the
    // value must be on disk.
    QCOMPARE(file.readAll().contains("Saved=1"), documentModified || !closed);
    // The question was answered with saving, so a saveable document ends up unmodified. The
    // unsaveable one keeps its changes.
    QCOMPARE(document.isModified(), unsaveableDocument);
    QCOMPARE(agreeing.asked + deciding.asked, listenersAsked);
    QCOMPARE(aboutToClose.count(), closed ? 1 : 0);
    QCOMPARE(m_mainWindow->isVisible(), !closed);

    const QStringList keys{"MainWindow/WindowGeometry", "MainWindow/WindowState",
                           "MainWindow/ModeSelectorVisible"};
    // Geometry, state and selector visibility are stored by an accepted close. After a refused one
    // the keys must still be missing, as they were removed at the start.
    for (const QString &key : keys)
        QCOMPARE(m_settings->contains(key), closed);
    // The override colour is in use, so the stored colour is left alone.
    QCOMPARE(m_settings->value("MainWindow/Color").value<QColor>(), QColor(Qt::blue));
    QCOMPARE(Utils::StyleHelper::requestedBaseColor(), QColor(Qt::red));
}

QTEST_MAIN(tst_MainWindow)

#include "tst_mainwindow.moc"
