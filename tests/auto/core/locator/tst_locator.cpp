/*
 * Runs the locator as a whole, with a real plugin manager, action manager and main window, against
 * scripted filters whose hits and timing the cases control. A case sets the targets of a filter,
 * types a text through the widget's line edit, waits for the background search to be handled and
 * then reads the result model. One fixture serves all cases and is only partly reset between them,
 * so a case has to put back any prefix, name or filter list it changes. The order of the cases
 * counts: the first ones need a locator that has not loaded its settings, and the last one
 * destroys it.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/editormanager_p.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/locator/basefilefilter.h>
#include <core/locator/directoryfilter.h>
#include <core/locator/locator.h>
#include <core/locator/locatormanager.h>
#include <core/locator/locatorwidget.h>
#include <core/locator/opendocumentsfilter.h>
#include <core/mainwindow.h>
#include <core/settingsdatabase.h>
#include <core/statusbarwidget.h>

#include <extensionsystem/iplugin.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/fakeeditorkit.h>
#include <testlib/registryprobe.h>

#include <utils/fancylineedit.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include <limits>

#include <atomic>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Serves only as the plugin that Locator::initialize() asks for; its own hooks do nothing, as the
// test calls the locator's start-up steps itself.
class TestPlugin : public ExtensionSystem::IPlugin
{
public:
    bool initialize(const QStringList &, QString *) override { return true; }
    void extensionsInitialized() override {}
};

// Returns its fixed entries; can hold a search until it is cancelled.
class TestFilter : public ILocatorFilter
{
public:
    // The id also gives the display name, so "Files" becomes "Files Filter", the text by which the
    // menu and the prefix list are checked.
    TestFilter(const char *id, const QString &prefix, bool included)
    {
        setId(id);
        setDisplayName(QString::fromLatin1(id) + " Filter");
        setShortcutString(prefix);
        setIncludedByDefault(included);
    }

    // Appends without the mutex, so it has to be called on the thread that reads the list.
    void prepareSearch(const QString &entry) override { prepared.append(entry); }

    // Runs on a worker thread in a search. It records the text, waits while held, optionally makes
    // a round trip to the GUI thread and then builds one entry per target. The text never narrows
    // the result, and a cancelled search still returns its entries.
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override
    {
        {
            // The lock ends with this block, before the wait below, so that searchedTexts() does
            // not block the test while a search is held.
            QMutexLocker lock(&mutex);
            searched.append(entry);
        }
        // Set after the text is recorded: a test that has seen this flag also finds the text in
        // searchedTexts().
        inSearch = true;
        // Either the test releases the flag or the search is cancelled; both are polled about once
        // a millisecond.
        while (holdSearches && !future.isCanceled())
            QThread::msleep(1);
        // As filters that read GUI-thread data do.
        if (callGuiThread)
            QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
        // Cleared only once the wait and the GUI-thread call are over, so a false value after a
        // search was seen running means it is past everything that can block.
        inSearch = false;
        QList<LocatorFilterEntry> result;
        for (const QString &target : targets) {
            // The target is both the shown name and the internal data, which lets a case check
            // that a row carries its own entry and not a neighbour's.
            result.append(LocatorFilterEntry(this, target, target));
            if (withFileNames)
                result.last().fileName = target;
            result.last().extraInfo = extraInfo;
        }
        return result;
    }

    void accept(LocatorFilterEntry selection) const override
    {
        accepted.append(selection.displayName);
    }

    void refresh(QFutureInterface<void> &) override {}

    // Returns a copy taken under the lock, as a worker may append at the same time. The list is
    // never cleared, so texts of earlier cases stay in it; a case that checks for a missing text
    // has to use one that no earlier case searched for with this filter.
    QStringList searchedTexts()
    {
        QMutexLocker lock(&mutex);
        return searched;
    }

    // Read by the worker without a lock, like the extra info and the file name switch, so these
    // have to be set before the search that is to use them starts.
    QStringList targets;
    QStringList prepared;
    QString extraInfo;
    bool withFileNames = false;
    // The flags are atomic because the test thread and a worker use them at the same time.
    std::atomic<bool> holdSearches{false};
    std::atomic<bool> callGuiThread{false};
    std::atomic<bool> inSearch{false};
    // Mutable because accept() is const in the interface.
    mutable QStringList accepted;

private:
    QMutex mutex;
    QStringList searched;
};

// Runs the base class's own matching and accepting over a fixed list of paths. There is nothing to
// refresh, as the list does not change.
class TestFileFilter : public BaseFileFilter
{
public:
    explicit TestFileFilter(const QStringList &paths)
    {
        setId("Test files");
        setShortcutString("tf");
        setFileIterator(new ListIterator(paths));
    }
    void refresh(QFutureInterface<void> &) override {}
};

// A cache refresh that runs until it is cancelled.
class SlowRefreshFilter : public ILocatorFilter
{
public:
    SlowRefreshFilter() { setId("Slow"); }

    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &,
                                         const QString &) override
    {
        return {};
    }
    void accept(LocatorFilterEntry) const override {}
    // Reports each stage through a flag, so that the test can tell a refresh that was cancelled
    // from one that has really ended.
    void refresh(QFutureInterface<void> &future) override
    {
        started = true;
        // Bounded, so that a cancel that never comes cannot hold the pool.
        for (int i = 0; i < 20000 && !future.isCanceled(); ++i)
            QThread::msleep(1);
        // Taken right after the loop, to tell a cancel from a loop that ran through all its
        // rounds.
        canceled = future.isCanceled();
        // Blocks until the thread this filter lives in handles the call. Code on that thread that
        // waits for the refresh has to go on handling events meanwhile, or both wait for each
        // other.
        QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
        finished = true;
    }

    std::atomic<bool> started{false};
    std::atomic<bool> canceled{false};
    std::atomic<bool> finished{false};
};

// Reads the display text of the top-level rows in one column, in row order; a model without rows
// gives an empty list.
QStringList column(QAbstractItemModel *model, int col = 0)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, col).data().toString());
    return texts;
}

// Builds a stored filter state: the prefix, then the included flag, as QDataStream writes them.
// For "o" and true that is a four-byte length of 2, the two bytes of the letter and one byte 1. A
// null prefix is written as a length marker without any text.
QByteArray prefixState(const QString &prefix, bool included)
{
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << prefix << included;
    return state;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, so moving a case here changes
// the state in which it and its neighbours run.
class tst_Locator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void statusBarAndCommand();
    void nothingSavedBeforeLoading();
    void loadMigratesUserSettings();
    void firstSaveWritesEveryFilter();
    void refreshSavesWhenDone();
    void goneFiltersLoseCommands();
    void sortIgnoresCase();
    void customFiltersSavedApart();
    void welcomeTextAndPlaceholder();

    void selectFilters_data();
    void selectFilters();
    void typingStartsOneSearch();
    void typingDuringSearchRunsLatestText();
    void cancelledSearchSkipsLaterFilters();
    void laterBatchKeepsCurrentRow();
    void menuFollowsFilterNames();
    void emptyTextListsPrefixes();
    void tabWraps();
    void modelAnswersAsListModel();
    void manyEntriesShownInOrder();
    void duplicatesDroppedAcrossFilters();
    void fileIconKeptWithRow();
    void filterSelectedKeepsSearchText_data();
    void filterSelectedKeepsSearchText();
    void acceptCallsFilter();
    void acceptSkipsGoneFilter();
    void rowToolTipAndColours();
    void keysAndFocus();
    void shortcutOverride_data();
    void shortcutOverride();
    void showSelects_data();
    void showSelects();
    void openDocumentsRanking();
    void fileEntryOpensAtLineAndColumn();
    // Last: it loads the stored settings again.
    void refreshIntervalPastTimerRange();
    // After all others: it destroys the locator.
    void destroyedDuringRefreshes();

private:
    void search(const QString &text);

    // Declared first and so destroyed last, after the members that may still use the settings
    // files in it.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<TestPlugin> m_plugin;
    std::unique_ptr<Locator> m_locator;
    std::unique_ptr<TestLib::FakeEditorFactory> m_factory;
    // The four filters cover the prefix rules between them: "Others" and "Things" share a prefix,
    // so one text can select two filters, "Capital" has an upper-case one, and only the two
    // sharing ones are searched for a text without a prefix.
    TestFilter m_files{"Files", "f", false};
    TestFilter m_things{"Things", "t", true};
    TestFilter m_others{"Others", "t", true};
    TestFilter m_capital{"Capital", "G", false};
    LocatorWidget *m_widget = nullptr;
    // Filters taken out of the object pool at the start. They have to be back in it before the
    // locator is destroyed.
    QList<ILocatorFilter *> m_builtInFilters;
    // Starts at -1, so that a count never taken cannot pass for the expected 0.
    int m_walksAtStart = -1;
};

void tst_Locator::initTestCase()
{
    // Sends the standard locations to test directories, away from the settings of the user who
    // runs the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // User and global settings are files in the temporary directory, so they start empty and go
    // away with it.
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    PluginManager::setSettings(settings);
    PluginManager::setGlobalSettings(new QSettings(m_dir.filePath("global.ini"),
                                                   QSettings::IniFormat));
    m_actionManager.reset(new ActionManager);
    m_mainWindow.reset(new MainWindow);
    QString error;
    QVERIFY2(m_mainWindow->init(&error), qPrintable(error));
    m_mainWindow->extensionsInitialized();
    m_factory.reset(new TestLib::FakeEditorFactory);
    PluginManager::addObject(m_factory.get());

    // In the pool before extensionsInitialized() below, which collects its filters from there.
    for (TestFilter *filter : {&m_files, &m_things, &m_others, &m_capital})
        PluginManager::addObject(filter);
    // Installed before the locator is created, so that the count read at the end covers its whole
    // start-up.
    TestLib::RegistryProbe::install();
    m_plugin.reset(new TestPlugin);
    m_locator.reset(new Locator);
    m_locator->initialize(m_plugin.get());
    // The cases below work on their own filters; the built-in file-system,
    // execute and external tools filters have tests of their own.
    for (const char *id : {"Files in file system", "Execute custom commands",
                           "Run external tool"}) {
        // This has to happen between the two start-up steps: the built-in filters exist only after
        // initialize(), and extensionsInitialized() would take them into the locator's list.
        ILocatorFilter *builtIn = PluginManager::firstObjectOfType<ILocatorFilter>(
            [id](ILocatorFilter *filter) { return filter->id() == Id(id); });
        QVERIFY2(builtIn, id);
        PluginManager::removeObject(builtIn);
        // Keeps the order of the ids above; welcomeTextAndPlaceholder() relies on the file-system
        // filter being the first.
        m_builtInFilters.append(builtIn);
    }
    m_locator->extensionsInitialized();
    // Nothing of the start-up reads images or changes widget states.
    m_walksAtStart = TestLib::RegistryProbe::walks();
    m_widget = m_locator->locatorWidget();
    QVERIFY(m_widget);
}

// Takes the fixture down roughly in the reverse order of its creation. It also works after
// destroyedDuringRefreshes(), which leaves an empty list of built-in filters and a null locator,
// so that the first two steps then do nothing.
void tst_Locator::cleanupTestCase()
{
    for (ILocatorFilter *builtIn : qAsConst(m_builtInFilters))
        PluginManager::addObject(builtIn);
    m_locator.reset();
    m_plugin.reset();
    // The filters are members of this object and not owned by the pool, so they have to leave it
    // before the plugin manager goes.
    for (TestFilter *filter : {&m_files, &m_things, &m_others, &m_capital})
        PluginManager::removeObject(filter);
    PluginManager::removeObject(m_factory.get());
    m_mainWindow.reset();
    m_actionManager.reset();
    m_manager.reset();
}

// Runs before each case and before each data row. It does not reset prefixes, names, the included
// flags, the GUI-thread switch or the recorded search texts.
void tst_Locator::init()
{
    for (TestFilter *filter : {&m_files, &m_things, &m_others, &m_capital}) {
        filter->targets.clear();
        filter->prepared.clear();
        filter->accepted.clear();
        filter->holdSearches = false;
        filter->withFileNames = false;
        filter->extraInfo.clear();
    }
}

// Types a text, starts its search without the popup's delay and returns once the end of that
// search has been handled on this thread, so the model can be read right after it. A failed check
// in here leaves only this helper; the calling case goes on.
void tst_Locator::search(const QString &text)
{
    m_widget->lineEdit()->setText(text);
    m_widget->showPopupNow();
    // The watcher's own flag: set once its end has been handled here, and
    // cleared again when that handling started a pending search.
    auto searchHandled = [this] {
        // Finds the watcher by its type among the widget's children, so the widget has to own one.
        return m_widget->findChild<QFutureWatcherBase *>()->isFinished();
    };
    QTRY_VERIFY(searchHandled());
    // Delivers what the end of the search left queued. If that starts another search, the check
    // below fails instead of letting the case read a half-filled model.
    QCoreApplication::processEvents();
    QVERIFY(searchHandled());
}

void tst_Locator::statusBarAndCommand()
{
    // The status bar entry is found through the widget it holds, as the pool may contain others.
    StatusBarWidget *view = PluginManager::firstObjectOfType<StatusBarWidget>(
        [this](StatusBarWidget *candidate) { return candidate->widget() == m_widget; });
    QVERIFY(view);
    QCOMPARE(view->position(), 0);
    QCOMPARE(m_walksAtStart, 0);
    // The field stays disabled until the settings are loaded; loadMigratesUserSettings() checks
    // that loading enables it. This case therefore has to run before that one.
    QVERIFY(!m_widget->isEnabled());
    QVERIFY(!m_widget->lineEdit()->isEnabled());

    Command *command = ActionManager::command("Vortane.Locate");
    QVERIFY(command);
    QCOMPARE(command->keySequence(), QKeySequence("Ctrl+K"));
    // The hint shows the shortcut in the platform's own notation, which differs between systems,
    // so the expected text is built from the key sequence and not written out.
    QCOMPARE(m_widget->lineEdit()->placeholderText(),
             QString("Type to locate (%1)").arg(QKeySequence("Ctrl+K")
                                                    .toString(QKeySequence::NativeText)));

    // Sorted by priority, then by id without case.
    QStringList ids;
    for (ILocatorFilter *filter : m_locator->filters())
        ids.append(filter->id().toString());
    // The two built-in filters come first by their priority; the four test filters then follow by
    // id, not in the order in which they were added.
    QCOMPARE(ids, QStringList({"FiltersFilter", "Open documents", "Capital", "Files", "Others",
                               "Things"}));

    // Commands for listed filters with a prefix; the filters filter is hidden.
    QVERIFY(ActionManager::command("Locator.Files"));
    QVERIFY(!ActionManager::command("Locator.FiltersFilter"));
    QVERIFY(EditorManagerPrivate::placeholderText().contains("Open a document"));
}

void tst_Locator::nothingSavedBeforeLoading()
{
    // Nothing has been loaded yet, so a save that wrote now would replace the stored settings with
    // defaults.
    m_locator->saveSettings();
    SettingsDatabase *db = ICore::settingsDatabase();
    db->beginGroup("QuickOpen");
    QVERIFY(db->childKeys().isEmpty());
    db->endGroup();
}

// A damaged stored count keeps a refresh of the largest period the timer holds.
void tst_Locator::refreshIntervalPastTimerRange()
{
    // Kept to be set again at the end, as the interval belongs to the shared locator.
    const int before = m_locator->refreshInterval();
    m_locator->setRefreshInterval(100000);
    // The interval is in minutes and the timer counts milliseconds in an int. 100000 minutes would
    // be 6000000000 ms, past the limit of 2147483647, so the value is cut to 2147483647 / 60000 =
    // 35791 minutes.
    QCOMPARE(m_locator->refreshInterval(), std::numeric_limits<int>::max() / 60000);
    // Read back from the store as well: a negative count is off, not a negative period.
    for (const int stored : {100000, -5}) {
        ICore::settingsDatabase()->setValue("QuickOpen/RefreshInterval", stored);
        // Loads everything from the store again, not just the interval, and so replaces what
        // earlier cases left in memory.
        m_locator->delayedInitialize();
        // The stored 100000 reads back as 35791 and the stored -5 as 0.
        QCOMPARE(m_locator->refreshInterval(), stored > 0 ? std::numeric_limits<int>::max() / 60000 : 0);
    }
    ICore::settingsDatabase()->remove("QuickOpen/RefreshInterval");
    m_locator->setRefreshInterval(before);
}

// Quitting while refreshes run: they are cancelled and have ended before the
// filters they read go, without the quit waiting for ever.
void tst_Locator::destroyedDuringRefreshes()
{
    // Locals of this case, not in the pool; they have to outlive the locator, which is destroyed
    // further down while it still refreshes them.
    SlowRefreshFilter first;
    SlowRefreshFilter second;
    // Two separate calls, so that the locator has more than one refresh to cancel and wait for.
    m_locator->refresh({&first});
    m_locator->refresh({&second});
    // Neither refresh ends by itself in the time this check waits, so once both have started they
    // are running side by side.
    QTRY_VERIFY(first.started && second.started);
    // A held search is added to the two refreshes. After its cancel it still needs a call on the
    // GUI thread, so the destructor cannot just block until it ends.
    m_files.holdSearches = true;
    m_files.callGuiThread = true;
    m_widget->lineEdit()->setText("f last");
    m_widget->showPopupNow();
    QTRY_VERIFY(m_files.inSearch);

    for (ILocatorFilter *builtIn : qAsConst(m_builtInFilters))
        PluginManager::addObject(builtIn);
    // Emptied so that cleanupTestCase() does not add the same filters to the pool a second time.
    m_builtInFilters.clear();
    // Has to cancel the three jobs and return only after they have ended; the flags below are
    // checked at once, without any further waiting.
    m_locator.reset();
    QVERIFY(first.finished);
    QVERIFY(first.canceled);
    QVERIFY(second.finished);
    QVERIFY(second.canceled);
    QVERIFY(!m_files.inSearch);
}

// Stores states in the user settings, loads them and checks that they are applied and then removed
// from there.
void tst_Locator::loadMigratesUserSettings()
{
    QSettings *settings = ICore::settings();
    // A null prefix with the flag set, as a state for a filter that has no prefix of its own.
    settings->setValue("QuickOpen/FiltersFilter", prefixState(QString(), true));
    settings->setValue("QuickOpen/Files", prefixState("F2", true));
    settings->setValue("QuickOpen/Things", QByteArray());
    SettingsDatabase *db = ICore::settingsDatabase();
    // The database holds a different prefix for this filter. As long as the user settings have the
    // group, they are the source, so "never" must not turn up below.
    db->setValue("QuickOpen/Others", prefixState("never", false));

    m_locator->delayedInitialize();
    QVERIFY(m_widget->lineEdit()->isEnabled());
    QCOMPARE(m_files.shortcutString(), QString("F2"));
    QVERIFY(m_files.isIncludedByDefault());
    // Empty states and the database are not read.
    QCOMPARE(m_things.shortcutString(), QString("t"));
    QCOMPARE(m_others.shortcutString(), QString("t"));
    // No interval was stored, so the default remains.
    QCOMPARE(m_locator->refreshInterval(), 60);
    QVERIFY(!settings->contains("QuickOpen/Files"));
    // The whole group has to be gone, or the next load would take the old states again instead of
    // those in the database.
    QVERIFY(settings->childGroups().indexOf("QuickOpen") < 0);

    // Back to the values the later cases expect: they type "f" for this filter and count on it
    // being left out of searches without a prefix.
    m_files.setShortcutString("f");
    m_files.setIncludedByDefault(false);
}

void tst_Locator::firstSaveWritesEveryFilter()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    // What a save does not write again is gone.
    db->setValue("QuickOpen/Gone filter", QByteArray("x"));
    // A key in a subgroup. The list of child keys compared below would not show it, so it has a
    // check of its own.
    db->setValue("QuickOpen/Old/key", 1);
    m_locator->saveSettings();
    QVERIFY(!db->contains("QuickOpen/Old/key"));
    db->beginGroup("QuickOpen");
    QCOMPARE(db->value("RefreshInterval").toInt(), 60);
    QStringList expected({"Capital", "Files", "FiltersFilter", "Open documents", "Others",
                          "RefreshInterval", "Things"});
    // Child keys come sorted by name and without subgroups, so a plain comparison also proves that
    // the "Gone filter" entry was dropped.
    QCOMPARE(db->childKeys(), expected);
    // Written out as bytes and not built with prefixState(), so that a change in the way states
    // are streamed fails here instead of changing both sides alike.
    QCOMPARE(db->value("Open documents").toByteArray(), QByteArray::fromHex("00000002006f01"));
    db->endGroup();
}

void tst_Locator::refreshSavesWhenDone()
{
    m_capital.setShortcutString("g2");
    // Nothing here calls saveSettings(); the new prefix can reach the database only through the
    // save at the end of the refresh. That runs in the background, hence the repeated check.
    m_locator->refresh();
    SettingsDatabase *db = ICore::settingsDatabase();
    QTRY_COMPARE(db->value("QuickOpen/Capital").toByteArray(), prefixState("g2", false));
    m_capital.setShortcutString("G");
}

void tst_Locator::goneFiltersLoseCommands()
{
    const QList<ILocatorFilter *> all = m_locator->filters();
    // Only the locator's list shrinks. The filter stays alive and in the pool, and listing it
    // again has to bring its command back.
    QList<ILocatorFilter *> fewer = all;
    fewer.removeOne(&m_capital);
    m_locator->setFilters(fewer);
    QVERIFY(!ActionManager::command("Locator.Capital"));
    QVERIFY(ActionManager::command("Locator.Files"));
    m_locator->setFilters(all);
    QVERIFY(ActionManager::command("Locator.Capital"));
}

void tst_Locator::sortIgnoresCase()
{
    const QList<ILocatorFilter *> all = m_locator->filters();
    // A lower-case id tells the two ways of sorting apart: by character codes "banana" would come
    // after "Things", without regard to case it comes before "Capital".
    TestFilter lower{"banana", "b", false};
    PluginManager::addObject(&lower);
    m_locator->extensionsInitialized();
    // A local filter, so it leaves the pool as soon as the locator has collected it.
    PluginManager::removeObject(&lower);
    QStringList ids;
    for (ILocatorFilter *filter : m_locator->filters())
        ids.append(filter->id().toString());
    // Puts the shared list back before the comparison. A failed QCOMPARE leaves the case at once,
    // and the locator would then keep a pointer to the destroyed local filter.
    m_locator->setFilters(all);
    QCOMPARE(ids, QStringList({"FiltersFilter", "Open documents", "banana", "Capital", "Files",
                               "Others", "Things"}));
}

// Custom filters are stored only in their own group, numbered by position.
void tst_Locator::customFiltersSavedApart()
{
    const QList<ILocatorFilter *> all = m_locator->filters();
    DirectoryFilter custom(Id("Locator.CustomFilter7"));
    // The filter is in both lists here, so a save that did not skip custom filters among the
    // ordinary ones would store it twice.
    m_locator->setFilters(all + QList<ILocatorFilter *>{&custom});
    m_locator->setCustomFilters({&custom});
    m_locator->saveSettings();
    // Taken out of both lists before the local filter goes out of scope.
    m_locator->setCustomFilters({});
    m_locator->setFilters(all);

    SettingsDatabase *db = ICore::settingsDatabase();
    QVERIFY(!db->contains("QuickOpen/Locator.CustomFilter7"));
    // The 0 is the position in the list of custom filters; the 7 in the id plays no part.
    QCOMPARE(db->value("QuickOpen/CustomFilters/directory0").toByteArray(), custom.saveState());
    // With no custom filter left, the next save has to drop the numbered entry of the previous
    // one.
    m_locator->saveSettings();
    QVERIFY(!db->contains("QuickOpen/CustomFilters/directory0"));
}

void tst_Locator::welcomeTextAndPlaceholder()
{
    const QList<ILocatorFilter *> all = m_locator->filters();
    // Shortcuts in the platform's own notation, as the welcome text shows them. The command has to
    // exist.
    const auto keys = [](const char *id) {
        return ActionManager::command(id)->keySequence().toString(QKeySequence::NativeText);
    };
    QString text = EditorManagerPrivate::placeholderText();
    // The lines about classes and functions depend on filters that are not in the list yet, so
    // they must be missing here.
    QVERIFY(!text.contains("class definition"));
    QVERIFY(!text.contains("function definition"));
    QVERIFY(text.contains(QString("&bull; File > Open File or Project (%1)")
                              .arg(keys("Vortane.Open"))));
    QVERIFY(text.contains(QString("&bull; Tools > Locate (%1) and").arg(keys("Vortane.Locate"))));

    // Prefixes are the user's text, never markup.
    TestFilter classes{"Classes", "c<", false};
    // Both prefixes contain a character with a meaning in HTML, which has to come out escaped in
    // the welcome text.
    TestFilter methods{"Methods", "m&", false};
    ILocatorFilter *fileSystem = m_builtInFilters.first();
    QCOMPARE(fileSystem->id(), Id("Files in file system"));
    // The functions filter is listed before the classes filter, yet the text below has the classes
    // line first: the order of the lines does not follow the list.
    m_locator->setFilters(all + QList<ILocatorFilter *>{&methods, &classes, fileSystem});
    text = EditorManagerPrivate::placeholderText();
    // The text has been fetched, so the list can go back before anything is compared; two of the
    // added filters are locals.
    m_locator->setFilters(all);
    const QString sub = "<div style=\"margin-left: 1em\">%1</div>";
    const QString lines
        = sub.arg("- type to open file from any open project")
          + sub.arg("- type <code>c&lt;&lt;space&gt;&lt;pattern&gt;</code> to jump to a class "
                    "definition")
          + sub.arg("- type <code>m&amp;&lt;space&gt;&lt;pattern&gt;</code> to jump to a "
                    "function definition")
          + sub.arg(QString("- type <code>%1&lt;space&gt;&lt;filename&gt;</code> to open file "
                            "from file system").arg(fileSystem->shortcutString()));
    QVERIFY2(text.contains(lines), qPrintable(text));

    Command *locate = ActionManager::command("Vortane.Locate");
    const QKeySequence before = locate->keySequence();
    // Without a shortcut the hint in the field loses its brackets, while the welcome text keeps an
    // empty pair. Both have to follow the change at once.
    locate->setKeySequence(QKeySequence());
    QCOMPARE(m_widget->lineEdit()->placeholderText(), QString("Type to locate"));
    text = EditorManagerPrivate::placeholderText();
    locate->setKeySequence(before);
    QVERIFY(text.contains("&bull; Tools > Locate () and"));
    QCOMPARE(m_widget->lineEdit()->placeholderText(),
             QString("Type to locate (%1)").arg(before.toString(QKeySequence::NativeText)));
}

// Each row gives the typed text, the filters it selects and what is left to search for.
void tst_Locator::selectFilters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("filterIds");
    QTest::addColumn<QString>("searchText");

    // The filters searched when the text has no known prefix. "Files" and "Capital" are missing
    // because they are not included by default.
    const QStringList included({"FiltersFilter", "Open documents", "Others", "Things"});
    QTest::newRow("prefix") << "f main" << QStringList({"Files"}) << "main";
    QTest::newRow("prefix-capital-typed") << "F main" << QStringList({"Files"}) << "main";
    QTest::newRow("stored-capital") << "g main" << QStringList({"Capital"}) << "main";
    QTest::newRow("no-prefix") << "main" << included << "main";
    // "x" is no filter's prefix, so it stays part of the search text.
    QTest::newRow("unknown-prefix") << "x main" << included << "x main";
    QTest::newRow("leading-space") << " main" << included << " main";
    QTest::newRow("prefix-only") << "f " << QStringList({"Files"}) << "";
    // Only one blank separates the prefix from the text; the second one belongs to the search
    // text.
    QTest::newRow("shared-prefix") << "t  two" << QStringList({"Others", "Things"}) << " two";
}

void tst_Locator::selectFilters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, filterIds);
    QFETCH(QString, searchText);

    QString chosenText;
    QStringList ids;
    // filtersFor() returns the filters and hands back the remaining text through its second
    // argument.
    for (ILocatorFilter *filter : m_widget->filtersFor(text, chosenText))
        ids.append(filter->id().toString());
    QCOMPARE(ids, filterIds);
    QCOMPARE(chosenText, searchText);
}

void tst_Locator::typingStartsOneSearch()
{
    // The burst has to come faster than the popup's delay; a loaded machine may
    // stall it, which says nothing about the widget, so such a burst is typed again.
    for (int attempt = 0;; ++attempt) {
        // Starts each attempt with no search outstanding and with a text that differs from the
        // first one of the burst.
        search("");
        // A stalled attempt may have prepared searches of its own, which would be counted in the
        // next one.
        m_files.prepared.clear();
        QElapsedTimer timer;
        timer.start();
        // Only the text is set, without showPopupNow(), so that the popup's own delay decides when
        // the search starts.
        for (const QString &text : {"f m", "f ma", "f mai", "f main", "f main."}) {
            m_widget->lineEdit()->setText(text);
            QCoreApplication::processEvents();
        }
        if (timer.elapsed() < 100)
            break;
        if (attempt == 9)
            QSKIP("No burst of typing came within the popup's delay on this machine.");
    }
    QVERIFY(m_files.prepared.isEmpty());
    QTRY_COMPARE(m_files.prepared, QStringList({"main."}));
    // Waits on, so that a second search started late by one of the earlier texts would still be
    // seen.
    QTest::qWait(150);
    QCOMPARE(m_files.prepared.size(), 1);
}

void tst_Locator::typingDuringSearchRunsLatestText()
{
    // Keeps the first search inside the filter, so the next two texts arrive while it is still
    // running.
    m_files.holdSearches = true;
    m_files.targets = QStringList({"found.cpp"});
    m_widget->lineEdit()->setText("f a");
    m_widget->showPopupNow();
    QTRY_VERIFY(m_files.inSearch);
    for (const QString &text : {"f ab", "f abc"}) {
        m_widget->lineEdit()->setText(text);
        m_widget->showPopupNow();
    }
    m_files.holdSearches = false;
    search("f abc");
    // The last search() above may ask for "abc" once more, so only the first two texts are
    // compared. "ab" was replaced by "abc" while it waited and must never reach the filter.
    QCOMPARE(m_files.prepared.mid(0, 2), QStringList({"a", "abc"}));
    QVERIFY(!m_files.searchedTexts().contains("ab"));
    QCOMPARE(column(m_widget->model()), QStringList({"found.cpp"}));
}

// A cancelled search calls none of the filters after the one it was in.
void tst_Locator::cancelledSearchSkipsLaterFilters()
{
    // "Others" comes before "Things" in the filter order, so the search is held in the first of
    // the two filters with this prefix.
    m_others.holdSearches = true;
    m_widget->lineEdit()->setText("t first");
    m_widget->showPopupNow();
    QTRY_VERIFY(m_others.inSearch);
    m_widget->lineEdit()->setText("t second");
    m_widget->showPopupNow();
    m_others.holdSearches = false;
    search("t second");
    // Shows that the first search had begun; without it, the next check would also pass if that
    // search had never run.
    QVERIFY(m_others.searchedTexts().contains("first"));
    QVERIFY(!m_things.searchedTexts().contains("first"));
    QVERIFY(m_things.searchedTexts().contains("second"));
}

// The first filter's hits are shown while a later one still searches; the row
// the user moved to meanwhile stays current when the later hits arrive.
void tst_Locator::laterBatchKeepsCurrentRow()
{
    m_others.targets = QStringList({"o1", "o2"});
    m_things.targets = QStringList({"t1"});
    // Only the second filter is held, so the first one's hits can arrive alone.
    m_things.holdSearches = true;
    m_widget->completionList()->show();
    m_widget->lineEdit()->setText("t x");
    m_widget->showPopupNow();
    QTRY_COMPARE(column(m_widget->model()), QStringList({"o1", "o2"}));
    QVERIFY(m_things.inSearch);
    QCOMPARE(m_widget->completionList()->currentIndex().row(), 0);
    // Moves from row 0 to row 1. Were the first row selected again for each batch, the last row
    // check would find 0.
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    m_things.holdSearches = false;
    QTRY_COMPARE(column(m_widget->model()), QStringList({"o1", "o2", "t1"}));
    QCOMPARE(m_widget->completionList()->currentIndex().row(), 1);
    // Waits for the search to end, so that it does not run on into the next case, where init()
    // clears the targets it reads.
    QTRY_VERIFY(m_widget->findChild<QFutureWatcherBase *>()->isFinished());
}

void tst_Locator::menuFollowsFilterNames()
{
    const QString name = m_capital.displayName();
    m_capital.setDisplayName("Renamed");
    // Setting the same list again is what makes the menu take up the new name.
    m_locator->setFilters(m_locator->filters());
    QStringList texts;
    for (QAction *action : m_widget->filterMenu()->actions())
        texts.append(action->text());
    // Name and menu are put back before the check, which leaves the case when it fails.
    m_capital.setDisplayName(name);
    m_locator->setFilters(m_locator->filters());
    QVERIFY2(texts.contains("Renamed"), qPrintable(texts.join(',')));
}

void tst_Locator::emptyTextListsPrefixes()
{
    search("");
    // The rows follow the order of the filters, not of the prefixes. The filter that lists them
    // has no row itself.
    QCOMPARE(column(m_widget->model()), QStringList({"G", "f", "o", "t", "t"}));
    QCOMPARE(column(m_widget->model(), 1), QStringList({"Capital Filter", "Files Filter",
                                                        "Open Documents", "Others Filter",
                                                        "Things Filter"}));
    // A disabled filter's prefix is not listed.
    m_capital.setEnabled(false);
    search("");
    m_capital.setEnabled(true);
    QCOMPARE(column(m_widget->model()), QStringList({"f", "o", "t", "t"}));
    search("");

    // A later text lists nothing of them.
    m_things.targets = QStringList({"thing"});
    search("thing");
    QCOMPARE(column(m_widget->model()), QStringList({"thing"}));

    // Choosing "o" leaves the prefix and a blank, the caret at the end.
    search("");
    QTreeView *list = m_widget->completionList();
    // Row 2 is the prefix of the open documents filter, as listed at the start of this case.
    list->setCurrentIndex(m_widget->model()->index(2, 0));
    m_widget->acceptCurrentEntry();
    QCOMPARE(m_widget->lineEdit()->text(), QString("o "));
    QCOMPARE(m_widget->lineEdit()->cursorPosition(), 2);
}

void tst_Locator::tabWraps()
{
    m_files.targets = QStringList({"a", "b", "c"});
    search("f x");
    QTreeView *list = m_widget->completionList();
    QCOMPARE(list->currentIndex().row(), 0);
    // Backward from the first of three rows leads to the last one, and forward from there to the
    // first again.
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Backtab);
    QCOMPARE(list->currentIndex().row(), 2);
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    QCOMPARE(list->currentIndex().row(), 1);
    // Without a current row, Tab has to start at the first row and not skip it.
    list->setCurrentIndex(QModelIndex());
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    QCOMPARE(list->currentIndex().row(), 0);
}

// The result model answers index and flags itself, as a list model of its
// size and two columns does, for every row, column and parent around its edges.
void tst_Locator::modelAnswersAsListModel()
{
    // Gives only the sizes; index() and flags() come from Qt's list model and serve as the
    // reference for the result model.
    class PlainModel : public QAbstractListModel
    {
    public:
        int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 3; }
        int columnCount(const QModelIndex &parent) const override
        {
            return parent.isValid() ? 0 : 2;
        }
        QVariant data(const QModelIndex &, int) const override { return QVariant(); }
    };
    PlainModel plain;
    m_files.targets = QStringList({"a", "b", "c"});
    search("f x");
    QAbstractItemModel *model = m_widget->model();
    QCOMPARE(model->rowCount(), 3);
    for (const bool underRow : {false, true}) {
        // Goes from one row before the first to two past the last index of three rows; the columns
        // likewise go one step beyond both edges.
        for (int row = -1; row <= 4; ++row) {
            for (int col = -1; col <= 2; ++col) {
                const QByteArray where = QString("row %1, column %2%3").arg(row).arg(col)
                        .arg(underRow ? " under row 0" : "").toLatin1();
                // A parent index has to belong to the model that is asked, so each model gets its
                // own row 0.
                const QModelIndex index = model->index(row, col, underRow ? model->index(0, 0)
                                                                         : QModelIndex());
                const QModelIndex expected = plain.index(row, col, underRow ? plain.index(0, 0)
                                                                            : QModelIndex());
                QVERIFY2(index.isValid() == expected.isValid(), where.constData());
                QVERIFY2(index.row() == expected.row(), where.constData());
                QVERIFY2(index.column() == expected.column(), where.constData());
                QVERIFY2(!index.isValid() || index.model() == model, where.constData());
                QVERIFY2(model->flags(index) == plain.flags(expected), where.constData());
            }
        }
    }
    // An index of another model is none of this one's.
    QCOMPARE(model->flags(plain.index(0, 0)), Qt::ItemFlags(Qt::ItemNeverHasChildren));
}

// A filter's many hits are handed over on several threads; the list shows
// them all, in the filter's order, each with its own entry.
void tst_Locator::manyEntriesShownInOrder()
{
    for (int i = 0; i < 40000; ++i)
        m_files.targets.append(QString::number(i));
    search("f x");
    QAbstractItemModel *model = m_widget->model();
    QCOMPARE(column(model), m_files.targets);
    // The last row, where a lost or shifted batch would show up.
    const auto entry = model->index(39999, 0).data(Qt::UserRole).value<LocatorFilterEntry>();
    QCOMPARE(entry.filter, &m_files);
    QCOMPARE(entry.internalData.toString(), QString("39999"));
    QCOMPARE(m_widget->completionList()->currentIndex().row(), 0);

    // The next search replaces them.
    m_files.targets = QStringList({"one"});
    search("f y");
    QCOMPARE(column(model), QStringList({"one"}));
}

void tst_Locator::duplicatesDroppedAcrossFilters()
{
    // Across several filters a repeated text is dropped both when it comes from another filter
    // ("same") and when one filter gives it twice ("own").
    m_others.targets = QStringList({"same", "own", "own"});
    m_things.targets = QStringList({"same", "thing"});
    search("t x");
    QCOMPARE(column(m_widget->model()), QStringList({"same", "own", "thing"}));

    // One filter keeps its own duplicates.
    m_files.targets = QStringList({"own", "own"});
    search("f x");
    QCOMPARE(column(m_widget->model()), QStringList({"own", "own"}));

    // Nothing found empties the list.
    m_files.targets.clear();
    search("f y");
    QCOMPARE(m_widget->model()->rowCount(), 0);
}

// A row's file icon is looked up once, when first asked for, and the whole
// entry of that row carries it from then on; rows not painted have none yet.
void tst_Locator::fileIconKeptWithRow()
{
    m_files.withFileNames = true;
    for (int i = 0; i < 40; ++i)
        m_files.targets.append(QString("file%1.cpp").arg(i));
    search("f x");
    QAbstractItemModel *model = m_widget->model();
    // Fetches the entry from the model at each call, so a change the model makes to its row is
    // seen.
    const auto entryAt = [model](int row) {
        return model->index(row, 0).data(Qt::UserRole).value<LocatorFilterEntry>();
    };
    QVERIFY(!entryAt(30).iconLoaded);
    // Asking for the decoration is what loads the icon; fetching the entry does not.
    const QIcon icon = model->index(30, 0).data(Qt::DecorationRole).value<QIcon>();
    QVERIFY(entryAt(30).iconLoaded);
    // Equal cache keys mean that both are the same icon and not one looked up again.
    QCOMPARE(entryAt(30).displayIcon.cacheKey(), icon.cacheKey());
    QCOMPARE(model->index(30, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             icon.cacheKey());
    QVERIFY(!entryAt(31).iconLoaded);
    QCOMPARE(entryAt(31).fileName, QString("file31.cpp"));

    // A new search starts without them.
    search("f y");
    QVERIFY(!entryAt(30).iconLoaded);
}

void tst_Locator::filterSelectedKeepsSearchText_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");

    // The known prefix "o" is exchanged for "f" and the rest is kept and selected, so that typing
    // replaces only the search text.
    QTest::newRow("other-prefix") << "o main.cpp" << "f main.cpp" << "main.cpp";
    QTest::newRow("other-prefix-other-case") << "O main.cpp" << "f main.cpp" << "main.cpp";
    QTest::newRow("plain") << "main.cpp" << "f main.cpp" << "main.cpp";
    // With nothing to keep, a hint takes the place of the search text; it is selected, so the
    // first key typed replaces it.
    QTest::newRow("empty") << "" << "f <type here>" << "<type here>";
}

void tst_Locator::filterSelectedKeepsSearchText()
{
    QFETCH(QString, current);
    QFETCH(QString, shown);
    QFETCH(QString, selected);

    m_widget->lineEdit()->setText(current);
    QAction *action = nullptr;
    // Looks the action up by its text, which is the filter's display name.
    for (QAction *candidate : m_widget->findChildren<QAction *>()) {
        if (candidate->text() == m_files.displayName())
            action = candidate;
    }
    QVERIFY(action);
    action->trigger();
    QCOMPARE(m_widget->lineEdit()->text(), shown);
    QCOMPARE(m_widget->lineEdit()->selectedText(), selected);
    // Runs the search for the new text here, so that it does not start during the next row or
    // case.
    search(shown);
}

void tst_Locator::acceptCallsFilter()
{
    m_files.targets = QStringList({"first", "second"});
    search("f x");
    // Return accepts an entry only while the list is shown.
    m_widget->completionList()->show();
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_files.accepted, QStringList({"second"}));
    QVERIFY(!m_widget->completionList()->isVisible());

    // Enter while a search is only scheduled accepts its first entry.
    m_widget->completionList()->show();
    m_files.targets = QStringList({"third"});
    m_widget->lineEdit()->setText("f y");
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Return);
    // No second entry yet: the rows on show belong to the old text, so the accept has to wait for
    // the new search.
    QVERIFY(m_files.accepted.size() == 1);
    m_widget->showPopupNow();
    QTRY_COMPARE(m_files.accepted, QStringList({"second", "third"}));
}

// The list may still show entries of a filter that the settings page took
// away (and deleted); accepting one must not reach that filter.
void tst_Locator::acceptSkipsGoneFilter()
{
    const QList<ILocatorFilter *> all = m_locator->filters();
    TestFilter gone{"Gone", "gone", false};
    // Only the locator's list gets this filter, not the pool.
    gone.targets = QStringList({"entry"});
    m_locator->setFilters(all + QList<ILocatorFilter *>{&gone});
    search("gone x");
    m_widget->completionList()->show();
    QCOMPARE(m_widget->completionList()->currentIndex().data().toString(), QString("entry"));
    // Removes the filter without a new search, so the row still points to it when the entry is
    // accepted.
    m_locator->setFilters(all);
    m_widget->acceptCurrentEntry();
    QCOMPARE(gone.accepted, QStringList());
    // Replaces the rows that point to the local filter before it is destroyed.
    search("");
}

void tst_Locator::rowToolTipAndColours()
{
    m_files.targets = QStringList({"name"});
    search("f x");
    QAbstractItemModel *model = m_widget->model();
    QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(),
             Utils::plainTextToolTip("name"));
    // The extra info is added to the tool tip after a blank line, and both columns show the same
    // tip.
    m_files.extraInfo = "/some/dir";
    search("f y");
    for (int col : {0, 1}) {
        QCOMPARE(model->index(0, col).data(Qt::ToolTipRole).toString(),
                 Utils::plainTextToolTip("name\n\n/some/dir"));
    }
    QCOMPARE(model->index(0, 1).data().toString(), QString("/some/dir"));
    QCOMPARE(model->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0x808080));
    QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());
}

// Focus, keys and the list in a shown window.
void tst_Locator::keysAndFocus()
{
    QWidget *window = m_mainWindow.get();
    // Something else in the window that can take the focus from the field.
    auto other = new QLineEdit(window);
    // As after loading the settings, also when this case runs alone.
    m_widget->setEnabled(true);
    other->show();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    m_files.targets = QStringList({"first", "second"});
    m_files.extraInfo = "info";
    m_widget->lineEdit()->setText("f x");
    QTreeView *list = m_widget->completionList();
    list->hide();

    // Taking the focus searches and shows the list right above the field.
    m_widget->lineEdit()->setFocus(Qt::OtherFocusReason);
    QVERIFY(list->isVisible());
    search("f x");
    const int border = list->frameWidth();
    // The list's frame is pushed outwards by its own width. With a frame of 1 and a height of 200,
    // the list starts 201 above the widget's top and 1 to the left of it.
    QCOMPARE(list->geometry(),
             QRect(m_widget->mapToGlobal(QPoint(-border, -list->height() - border)),
                   list->size()));
    QCOMPARE(list->width(), 730);

    // Alt pressed and released alone shows the current row's tool tip.
    // As the window system sends them: each with the state before it.
    QKeyEvent altPress(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(m_widget->lineEdit(), &altPress);
    QKeyEvent altRelease(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(m_widget->lineEdit(), &altRelease);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), Utils::plainTextToolTip("first\n\ninfo"));
    // Another key takes the tool tip away again.
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Tab);
    QTRY_VERIFY(!QToolTip::isVisible());

    // Escape hides the list; Return with the list hidden accepts nothing.
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_files.accepted, QStringList());

    // Down shows the list again and moves its current row.
    list->setCurrentIndex(m_widget->model()->index(0, 0));
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Down);
    QVERIFY(list->isVisible());
    QCOMPARE(list->currentIndex().row(), 1);

    // Accepting hands the focus back.
    m_widget->lineEdit()->setFocus(Qt::OtherFocusReason);
    search("f x");
    QTest::keyClick(m_widget->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_files.accepted, QStringList({"first"}));
    QVERIFY(!m_widget->lineEdit()->hasFocus());

    // Leaving the field hides the list.
    m_widget->lineEdit()->setFocus(Qt::OtherFocusReason);
    search("f x");
    QVERIFY(list->isVisible());
    // The focus moves within the same window, so it is the field losing it that hides the list,
    // not the window going inactive.
    other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!list->isVisible());

    // The main window is shared and would otherwise keep this child for the later cases.
    delete other;
    window->hide();
}

void tst_Locator::shortcutOverride_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("taken");

    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("alt-escape") << int(Qt::Key_Escape) << int(Qt::AltModifier) << true;
    // The state of an Alt press is that before it; the event adds Alt.
    QTest::newRow("alt") << int(Qt::Key_Alt) << int(Qt::NoModifier) << true;
    // Alt counts only when it is pressed alone; with Ctrl it is left to the shortcuts, as is
    // Escape with Ctrl.
    QTest::newRow("alt-with-ctrl") << int(Qt::Key_Alt) << int(Qt::ControlModifier) << false;
    QTest::newRow("ctrl-escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::AltModifier) << false;
}

// The widget keeps Escape and Alt from the shortcuts, for its field.
void tst_Locator::shortcutOverride()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, taken);

    QKeyEvent event(QEvent::ShortcutOverride, key, Qt::KeyboardModifiers(modifiers));
    // Events start out accepted, so without this the rows that expect the event to be taken would
    // pass even if the widget ignored it.
    event.ignore();
    QCoreApplication::sendEvent(m_widget, &event);
    QCOMPARE(event.isAccepted(), taken);
    // Lets work that the event queued run before the next row.
    QCoreApplication::processEvents();
}

void tst_Locator::showSelects_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("cursor");

    // In "x 10" position 2 is the "1", so two characters from there are "10" and the caret ends at
    // 4.
    QTest::newRow("range") << 2 << 2 << "10" << 4;
    // A negative start selects the whole text; a start with length 0, as in the next row, only
    // places the caret.
    QTest::newRow("all") << -1 << 0 << "x 10" << 4;
    QTest::newRow("cursor-only") << 1 << 0 << "" << 1;
}

void tst_Locator::showSelects()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selected);
    QFETCH(int, cursor);

    LocatorManager::show("x 10", start, length);
    QCOMPARE(m_widget->lineEdit()->text(), QString("x 10"));
    QCOMPARE(m_widget->lineEdit()->selectedText(), selected);
    QCOMPARE(m_widget->lineEdit()->cursorPosition(), cursor);
    // Setting the text through show() may leave a search outstanding; it ends here and not in the
    // next row.
    search("x 10");
}

void tst_Locator::openDocumentsRanking()
{
    DocumentModel::addRestoredDocument(m_dir.filePath("domain.h"), "domain.h", "Fake.Editor");
    DocumentModel::addRestoredDocument(m_dir.filePath("main.cpp"), "main.cpp", "Fake.Editor");
    // An entry without a file. Its name contains "main", yet it must not be listed.
    DocumentModel::addRestoredDocument(QString(), "untitled main", "Fake.Editor");

    search("o main");
    // Both names contain the text, but "main.cpp" begins with it and comes first although it was
    // added second.
    QCOMPARE(column(m_widget->model()), QStringList({"main.cpp", "domain.h"}));
    QCOMPARE(column(m_widget->model(), 1).first(),
             QDir::toNativeSeparators(m_dir.filePath("main.cpp")));
    search("o Main");
    // With a capital M neither name begins with the text as typed. Both still match, but
    // "main.cpp" is no longer moved to the front.
    QCOMPARE(column(m_widget->model()), QStringList({"domain.h", "main.cpp"}));
    search("o main.cpp:12");
    QCOMPARE(column(m_widget->model()), QStringList({"main.cpp"}));
    const auto entry = m_widget->model()->index(0, 0).data(Qt::UserRole)
                           .value<LocatorFilterEntry>();
    // The ":12" takes no part in matching the name; it is appended to the path so that accepting
    // the entry can go to that line.
    QCOMPARE(entry.internalData.toString(), m_dir.filePath("main.cpp") + ":12");

    DocumentModel::removeAllRestoredEntries();
    search("o main");
    QCOMPARE(m_widget->model()->rowCount(), 0);
}

void tst_Locator::fileEntryOpensAtLineAndColumn()
{
    const QString path = TestLib::writeEditorFile(QDir(m_dir.path()), "main.cpp");
    QVERIFY(!path.isEmpty());
    // Used directly, without the locator, so the case calls prepareSearch(), matchesFor() and
    // accept() itself, in the order of a real search.
    TestFileFilter filter({path});
    filter.prepareSearch("main.cpp:42:7");
    // Never cancelled, and the search runs on this thread.
    QFutureInterface<LocatorFilterEntry> future;
    const QList<LocatorFilterEntry> entries = filter.matchesFor(future, "main.cpp:42:7");
    QCOMPARE(entries.size(), 1);
    filter.accept(entries.first());
    IEditor *editor = EditorManager::currentEditor();
    QVERIFY(editor);
    QCOMPARE(editor->document()->filePath().toString(), path);
    QCOMPARE(editor->currentLine(), 42);
    // The typed column counts from one and the editor's from zero, so 7 becomes 6, while the line
    // stays 42.
    QCOMPARE(editor->currentColumn(), 6);
    EditorManager::closeAllEditors(false);
}

QTEST_MAIN(tst_Locator)

#include "tst_locator.moc"
