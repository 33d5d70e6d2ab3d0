/*
 * Runs the find plugin inside a real main window and action manager and checks its settings,
 * histories, flags, menus and advanced find panel. Settings are written to a temporary file before
 * the plugin starts, so the first test can see what was read from them. One plugin and two filters
 * serve the whole run, and Qt Test calls the slots in the order of their declaration. State
 * therefore carries over from test to test, and several tests count on what an earlier one left
 * behind. The last test leaves an editor window with an open find bar, which the final cleanup
 * uses to check the shutdown.
 */
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/find/basetextfind.h>
#include <core/find/findplugin.h>
#include <core/find/findtoolbar.h>
#include <core/find/findtoolbarplaceholder.h>
#include <core/find/findtoolwindow.h>
#include <core/find/ifindfilter.h>
#include <core/icore.h>
#include <core/mainwindow.h>

#include <aggregation/aggregate.h>
#include <extensionsystem/pluginmanager.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

namespace {

// A filter whose state the test controls. It stores nothing itself but records which settings
// group was open on each read or write, which shows where the plugin lets filters keep their
// settings.
class TestFilter : public IFindFilter
{
public:
    TestFilter(const QString &id, bool enabled, const QKeySequence &shortcut = {})
        : m_id(id), m_name(id + " Files"), m_enabled(enabled), m_shortcut(shortcut) {}
    QString id() const override { return m_id; }
    QKeySequence defaultShortcut() const override { return m_shortcut; }
    void readSettings(QSettings *settings) override { readGroups.append(settings->group()); }
    void writeSettings(QSettings *settings) override { writeGroups.append(settings->group()); }
    QString displayName() const override { return m_name; }
    bool isEnabled() const override { return m_enabled; }
    void findAll(const QString &, FindFlags) override {}

    void setEnabled(bool enabled)
    {
        // The member is set before the signal goes out, so a slot that asks isEnabled() gets the
        // new state. The signal is sent even when the value did not change.
        m_enabled = enabled;
        emit enabledChanged(enabled);
    }
    void setDisplayName(const QString &name)
    {
        // As above, the new name is in place before listeners ask for it.
        m_name = name;
        emit displayNameChanged();
    }

    QStringList readGroups;
    QStringList writeGroups;

private:
    QString m_id;
    QString m_name;
    bool m_enabled;
    QKeySequence m_shortcut;
};

// An editor with its find support above a placeholder, as an editor view has.
struct EditorWindow
{
    EditorWindow()
    {
        auto layout = new QVBoxLayout(&window);
        editor = new QPlainTextEdit(&window);
        layout->addWidget(editor);
        layout->addWidget(new FindToolBarPlaceHolder(&window, &window));
        // The aggregate joins the editor and its find support, so that the support can be found
        // from the editor that has the focus.
        auto aggregate = new Aggregation::Aggregate;
        aggregate->add(editor);
        aggregate->add(new BaseTextFind(editor));
        window.show();
        // Focus only takes effect in the active window, and the find commands act on the widget
        // with the focus.
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    QPlainTextEdit *editor;
};

// Searches all widgets of the application, so it works wherever the panel has been placed. Null
// means that no panel exists yet, which the last test uses to show that it is created on demand.
Internal::FindToolWindow *advancedFindPanel()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto panel = qobject_cast<Internal::FindToolWindow *>(widget))
            return panel;
    }
    return nullptr;
}

// Lists what a user would see, in menu order. Ampersands stay in the texts: "&Find" marks a
// shortcut letter, while "&&" stands for one visible ampersand.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible())
            texts.append(action->text());
    }
    return texts;
}

} // namespace

// The order of the slots below is part of the test. Moving one, or leaving flags or filters in
// another state at its end, changes what the later ones find.
class tst_FindPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readSettingsAtStart();
    void histories_data();
    void histories();
    void historyBound();
    void flagsChanged();
    void menus();
    void filterActions();
    void writeSettingsOnRequest();
    void advancedFindTakesSelection();

private:
    // Declared first and so destroyed last, after the objects that may still use the settings
    // files inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<Internal::MainWindow> m_mainWindow;
    std::unique_ptr<FindPlugin> m_plugin;
    // Both filters start disabled and are owned by this object, so they have to be taken out of
    // the plugin manager before it goes.
    TestFilter m_first{"First", false};
    TestFilter m_second{"Second", false, QKeySequence("Ctrl+Alt+S")};
    std::unique_ptr<EditorWindow> m_editorWindow;
    // Stays -1 until initTestCase() has counted the signals.
    int m_changesAtStart = -1;
};

void tst_FindPlugin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    // These values must be in place before the plugin starts. The flag under "Find" and the one
    // under "Find/FindToolBar" differ on purpose, so that a mix-up of the two groups shows.
    settings->setValue("Find/WholeWords", true);
    settings->setValue("Find/FindStrings", QStringList({"older", "oldest"}));
    settings->setValue("Find/FindToolBar/RegularExpression", true);
    settings->setValue("Find/CurrentFilter", "Second");
    PluginManager::setSettings(settings);
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new Internal::MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_mainWindow->extensionsInitialized();

    // The filters must be registered before the plugin starts, since it makes an action for each
    // filter it finds then.
    PluginManager::addObject(&m_first);
    PluginManager::addObject(&m_second);
    m_plugin.reset(new FindPlugin);
    QCOMPARE(FindPlugin::instance(), m_plugin.get());
    m_plugin->initialize();
    // Counts only the signals sent during extensionsInitialized(). The spy ends with this
    // function, so the number is kept for readSettingsAtStart().
    QSignalSpy changes(m_plugin.get(), &FindPlugin::findFlagsChanged);
    m_plugin->extensionsInitialized();
    m_changesAtStart = changes.count();
}

void tst_FindPlugin::cleanupTestCase()
{
    // Taken before the shutdown, because afterwards the bar is no longer a child of the window and
    // could not be found there. The pointer turns null should the bar be deleted.
    QPointer<Internal::FindToolBar> bar;
    // The window is missing if the last test did not get far enough to make it.
    if (m_editorWindow)
        bar = m_editorWindow->window.findChild<Internal::FindToolBar *>();
    m_plugin->aboutToShutdown();
    if (bar) {
        // Out of the window, which may go before the plugin.
        QVERIFY(bar->isHidden());
        QCOMPARE(bar->parentWidget(), nullptr);
    }
    // Taken down in reverse order of creation: the plugin goes while its filters, the main window
    // and the managers still exist.
    m_editorWindow.reset();
    m_plugin.reset();
    QCOMPARE(FindPlugin::instance(), nullptr);
    PluginManager::removeObject(&m_first);
    PluginManager::removeObject(&m_second);
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

void tst_FindPlugin::readSettingsAtStart()
{
    // Reading the stored flags at start is announced once.
    QCOMPARE(m_changesAtStart, 1);
    // Each filter reads its own settings inside the group "Find".
    QCOMPARE(m_first.readGroups, QStringList({"Find"}));
    QCOMPARE(ActionManager::command("FindFilter.Second")->defaultKeySequence(),
             QKeySequence("Ctrl+Alt+S"));
    QVERIFY(ActionManager::command("FindFilter.First")->defaultKeySequence().isEmpty());
    QCOMPARE(m_plugin->findFlags(), FindFlags(FindWholeWords));
    QCOMPARE(m_plugin->findCompletionModel()->stringList(), QStringList({"older", "oldest"}));
    QVERIFY(m_plugin->replaceCompletionModel()->stringList().isEmpty());
    // The tool bar's flags are its own.
    QVERIFY(ActionManager::command("Find.RegularExpressions")->action()->isChecked());
    QVERIFY(!ActionManager::command("Find.WholeWords")->action()->isChecked());
}

void tst_FindPlugin::histories_data()
{
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<QStringList>("expectedFront");

    // The histories live on between rows, so each row uses texts of its own and only the front of
    // the list is compared.
    QTest::newRow("newest-first") << QStringList({"a1", "b1", "c1"})
                                  << QStringList({"c1", "b1", "a1"});
    // Recording b2 again moves it: c2, b2, a2 becomes b2, c2, a2.
    QTest::newRow("second-moves-to-front") << QStringList({"a2", "b2", "c2", "b2"})
                                           << QStringList({"b2", "c2", "a2"});
    QTest::newRow("empty-ignored") << QStringList({"a3", "", "b3", ""})
                                   << QStringList({"b3", "a3"});
    QTest::newRow("case-counts") << QStringList({"Word", "word"})
                                 << QStringList({"word", "Word"});
}

void tst_FindPlugin::histories()
{
    QFETCH(QStringList, recorded);
    QFETCH(QStringList, expectedFront);

    for (const QString &text : recorded) {
        m_plugin->updateFindCompletion(text);
        m_plugin->updateReplaceCompletion(text);
    }
    for (QStringListModel *model : {m_plugin->findCompletionModel(),
                                    m_plugin->replaceCompletionModel()}) {
        const QStringList list = model->stringList();
        QCOMPARE(list.mid(0, expectedFront.size()), expectedFront);
        // A text recorded twice must not be left at its old place as well.
        QCOMPARE(list.count(expectedFront.first()), 1);
        QVERIFY(!list.contains(QString()));
    }
}

void tst_FindPlugin::historyBound()
{
    // Recording bound0 to bound50 makes 51 entries, one more than the list keeps. The oldest,
    // bound0, drops out, and so does everything recorded by earlier tests.
    for (int i = 0; i < 51; ++i)
        m_plugin->updateFindCompletion(QString("bound%1").arg(i));
    const QStringList history = m_plugin->findCompletionModel()->stringList();
    QCOMPARE(history.size(), 50);
    QCOMPARE(history.first(), QString("bound50"));
    QCOMPARE(history.last(), QString("bound1"));
}

void tst_FindPlugin::flagsChanged()
{
    // Starts from the flags read at the start, with only whole words set.
    QSignalSpy changes(m_plugin.get(), &FindPlugin::findFlagsChanged);
    m_plugin->setCaseSensitive(true);
    m_plugin->setCaseSensitive(true);
    // Setting a flag to the value it already has sends no signal.
    QCOMPARE(changes.count(), 1);
    m_plugin->setBackward(true);
    QVERIFY(m_plugin->hasFindFlag(FindBackward));
    m_plugin->setBackward(false);
    // The direction changes without a signal, so the count is still 1.
    QCOMPARE(changes.count(), 1);
    m_plugin->setRegularExpression(true);
    m_plugin->setPreserveCase(true);
    m_plugin->setWholeWord(false);
    // Three more real changes, one of them switching whole words off, take the count from 1 to 4.
    QCOMPARE(changes.count(), 4);
    QCOMPARE(m_plugin->findFlags(),
             FindFlags(FindCaseSensitive | FindRegularExpression | FindPreserveCase));
    // Leaves no flag set, which writeSettingsOnRequest() builds on.
    m_plugin->setCaseSensitive(false);
    m_plugin->setRegularExpression(false);
    m_plugin->setPreserveCase(false);
}

void tst_FindPlugin::menus()
{
    QMenu *edit = ActionManager::actionContainer("Vortane.Menu.Edit")->menu();
    ActionContainer *find = ActionManager::actionContainer("Find.FindMenu");
    ActionContainer *advanced = ActionManager::actionContainer("Find.FindAdvancedMenu");
    QVERIFY(find && advanced);
    QVERIFY(menuTexts(edit).contains("&Find/Replace"));
    QCOMPARE(menuTexts(find->menu()),
             QStringList({"Find/Replace", "Advanced Find", "Case Sensitive", "Whole Words Only",
                          "Use Regular Expressions", "Preserve Case when Replacing",
                          "Find Next", "Find Previous", "Find Next (Selected)",
                          "Find Previous (Selected)", "Replace", "Replace && Find",
                          "Replace && Find Previous", "Replace All"}));

    Command *dialog = ActionManager::command("Find.Dialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->defaultKeySequence(), QKeySequence("Ctrl+Shift+F"));
    // The command has two texts: menus list it as "Open Advanced Find...", while a tool button
    // shows the shorter icon text.
    QCOMPARE(dialog->action()->iconText(), QString("Advanced..."));
    QCOMPARE(ActionManager::command("Find.FindInCurrentDocument")->defaultKeySequence(),
             QKeySequence(QKeySequence::Find));
    // Linux's clipboard has no find buffer.
    QVERIFY(!ActionManager::command("Find.EnterFindString"));
}

void tst_FindPlugin::filterActions()
{
    Command *first = ActionManager::command("FindFilter.First");
    Command *second = ActionManager::command("FindFilter.Second");
    QVERIFY(first && second);
    QMenu *advanced = ActionManager::actionContainer("Find.FindAdvancedMenu")->menu();
    // Filters are listed after the dialog command in the order they were registered, indented by
    // four spaces.
    QCOMPARE(menuTexts(advanced), QStringList({"Open Advanced Find...", "    First Files",
                                               "    Second Files"}));
    QAction *dialog = ActionManager::command("Find.Dialog")->action();
    QVERIFY(!dialog->isEnabled());
    QVERIFY(!first->action()->isEnabled());

    // The dialog is available as long as at least one filter is enabled. The steps go from second
    // only, to first only, to none, so the action has to look at both filters and not just at the
    // one that changed last.
    m_second.setEnabled(true);
    QVERIFY(dialog->isEnabled());
    QVERIFY(second->action()->isEnabled());
    m_first.setEnabled(true);
    m_second.setEnabled(false);
    QVERIFY(dialog->isEnabled());
    m_first.setEnabled(false);
    QVERIFY(!dialog->isEnabled());

    m_first.setDisplayName("Renamed");
    QCOMPARE(first->action()->text(), QString("    Renamed"));
    // Entry 0 is the dialog command, so the first filter is entry 1.
    QCOMPARE(menuTexts(advanced).at(1), QString("    Renamed"));
}

void tst_FindPlugin::writeSettingsOnRequest()
{
    // The plugin gets backward and preserve case, the bar's action gets case sensitive. The two
    // stored groups must then differ in all three.
    m_plugin->setBackward(true);
    m_plugin->setPreserveCase(true);
    m_plugin->updateReplaceCompletion("replacement");
    ActionManager::command("Find.CaseSensitive")->action()->setChecked(true);
    emit ICore::instance()->saveSettingsRequested();

    QSettings *settings = ICore::settings();
    // Writes pending changes to the file before it is opened a second time.
    settings->sync();
    QSettings stored(settings->fileName(), QSettings::IniFormat);
    stored.beginGroup("Find");
    QCOMPARE(stored.value("Backward").toBool(), true);
    QCOMPARE(stored.value("CaseSensitively").toBool(), false);
    // This was true in the file at the start, so false shows that the old value did not survive.
    QCOMPARE(stored.value("WholeWords").toBool(), false);
    QCOMPARE(stored.value("RegularExpression").toBool(), false);
    QCOMPARE(stored.value("PreserveCase").toBool(), true);
    QCOMPARE(stored.value("FindStrings").toStringList(),
             m_plugin->findCompletionModel()->stringList());
    QCOMPARE(stored.value("ReplaceStrings").toStringList().first(), QString("replacement"));
    // Groups nest, so this reads from "Find/FindToolBar". The regular expression flag there is
    // still the one stored before the start.
    stored.beginGroup("FindToolBar");
    QCOMPARE(stored.value("CaseSensitively").toBool(), true);
    QCOMPARE(stored.value("RegularExpression").toBool(), true);
    QCOMPARE(stored.value("WholeWords").toBool(), false);
    QCOMPARE(stored.value("Backward").toBool(), false);
}

void tst_FindPlugin::advancedFindTakesSelection()
{
    // The main window shows itself late; it must not take the focus later on.
    QTRY_VERIFY(m_mainWindow->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(m_mainWindow.get()));
    // Triggering a disabled action does nothing, and the dialog needs an enabled filter.
    m_second.setEnabled(true);
    m_editorWindow.reset(new EditorWindow);
    QVERIFY(QTest::qWaitForWindowActive(&m_editorWindow->window));
    QPlainTextEdit *editor = m_editorWindow->editor;
    editor->setPlainText("alpha needle beta ");
    QTextCursor cursor(editor->document());
    // Positions 6 to 12 cover "needle": "alpha" and the space fill 0 to 5.
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->setFocus();
    QCOMPARE(QApplication::focusWidget(), editor);

    // The find bar was never opened: the editor's support is taken here.
    QVERIFY(!advancedFindPanel());
    ActionManager::command("Find.Dialog")->action()->trigger();
    Internal::FindToolWindow *panel = advancedFindPanel();
    QVERIFY(panel);
    auto searchTerm = panel->findChild<QLineEdit *>("searchTerm");
    auto filterList = panel->findChild<QComboBox *>("filterList");
    QCOMPARE(searchTerm->text(), QString("needle"));
    // The remembered scope is shown first.
    QCOMPARE(panel->currentFilterId(), QString("Second"));

    // Nothing selected and no word at the cursor: the term stays.
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
    editor->setFocus();
    // The first filter itself is still disabled. Only its action is enabled here, as it would
    // otherwise ignore the trigger.
    ActionManager::command("FindFilter.First")->action()->setEnabled(true);
    ActionManager::command("FindFilter.First")->action()->trigger();
    QCOMPARE(searchTerm->text(), QString("needle"));
    QCOMPARE(panel->currentFilterId(), QString("First"));

    m_first.setDisplayName("Again Renamed");
    QCOMPARE(filterList->itemText(0), QString("Again Renamed"));
    QCOMPARE(filterList->currentIndex(), 0);

    // Drops what the earlier save recorded, so that exactly one write is expected.
    m_first.writeGroups.clear();
    emit ICore::instance()->saveSettingsRequested();
    QCOMPARE(m_first.writeGroups, QStringList({"Find"}));
    QSettings *settings = ICore::settings();
    settings->sync();
    QSettings stored(settings->fileName(), QSettings::IniFormat);
    QCOMPARE(stored.value("Find/CurrentFilter").toString(), QString("First"));
    QVERIFY(stored.contains("SearchResults/ExpandResults"));

    // The bar stays open in the editor until the plugin shuts down.
    editor->setFocus();
    ActionManager::command("Find.FindInCurrentDocument")->action()->trigger();
    auto bar = m_editorWindow->window.findChild<Internal::FindToolBar *>();
    QVERIFY(bar && bar->isVisible());
    m_second.setEnabled(false);
}

QTEST_MAIN(tst_FindPlugin)

#include "tst_findplugin.moc"
