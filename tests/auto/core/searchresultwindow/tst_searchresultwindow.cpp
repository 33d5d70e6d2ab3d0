/*
 * Drives the search results pane, and the panel that starts searches, through their real widgets.
 * startSearches() puts numbered entries into the pane straight through the window, while the panel
 * tests set a term and a scope, then click or press Return and look at what reaches a GrepFilter.
 * Only the last test gives such a filter a directory, so there a real grep feeds the pane through
 * the event loop. One window, panel and plugin serve the whole run: init() empties the pane, but
 * the panel's scope and term, the find flags and the expand toggle carry over from test to test.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/find/findplugin.h>
#include <core/find/findtoolwindow.h>
#include <core/find/ifindfilter.h>
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwindow.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>
#include <utils/filesearch.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFutureWatcher>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Greps a directory tree on the thread pool and streams each file's hits
// into its entry of the pane, the way the text editor's file search does.
class GrepFilter : public IFindFilter
{
    Q_OBJECT

public:
    explicit GrepFilter(const QString &id) : m_id(id) {}

    QString id() const override { return m_id; }
    QString displayName() const override { return m_id + " Scope"; }
    bool isEnabled() const override { return m_enabled; }
    bool isReplaceSupported() const override { return m_replace; }
    FindFlags supportedFindFlags() const override { return m_flags; }

    // With an empty directory this only counts the call and records the flags, which is all the
    // panel tests look at; no entry appears in the pane. With a directory it opens an entry at
    // once and returns, and the hits arrive later through the watcher.
    void findAll(const QString &txt, FindFlags findFlags) override
    {
        ++findCalls;
        lastFlags = findFlags;
        if (directory.isEmpty())
            return;
        // Held weakly, because clearContents() or a thirteenth search can delete the entry while
        // the grep is still running. Both watcher lambdas test the pointer before they use it.
        QPointer<SearchResult> search
            = SearchResultWindow::instance()->startNewSearch(displayName(), QString(), txt);
        handle = search;
        connect(search, &SearchResult::activated, this, [this](const SearchResultItem &item) {
            activatedData << item.userData.toString();
        });
        // The signals are connected before setFuture() below, so a result that is ready early is
        // not missed. The watcher lives in this object's thread, so the lambdas run there and may
        // touch widgets.
        auto watcher = new QFutureWatcher<Utils::FileSearchResultList>(this);
        connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher, search](int i) {
            if (!search)
                return;
            QList<SearchResultItem> items;
            for (const Utils::FileSearchResult &hit : watcher->resultAt(i)) {
                SearchResultItem item;
                item.pathParts = QStringList(hit.fileName);
                item.lineNumber = hit.lineNumber;
                item.lineText = hit.lineText;
                item.searchTermStart = hit.matchStart;
                item.searchTermLength = hit.matchLength;
                item.userData = QString("%1:%2").arg(QFileInfo(hit.fileName).fileName())
                                    .arg(hit.lineNumber);
                items << item;
            }
            ++batches;
            // Results are taken in the order the watcher reports them, which lets
            // grepStreamsIntoPane() expect a fixed sequence of hits.
            search->addResults(items, SearchResult::AppendInOrder);
        });
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, search] {
            if (search)
                search->finishSearch(watcher->isCanceled());
            // deleteLater() rather than delete, because this runs inside a signal of the watcher
            // itself.
            watcher->deleteLater();
            emit searchDone();
        });
        // The text is matched with default flags. The flags the panel passed in go no further than
        // lastFlags.
        watcher->setFuture(Utils::searchFiles(
            txt, new Utils::SubDirFileIterator({directory}, {"*"}), QTextDocument::FindFlags()));
    }

    void replaceAll(const QString &, FindFlags) override { ++replaceCalls; }

    void setEnabled(bool enabled)
    {
        // The value is stored before the signal goes out, so a slot that calls isEnabled() in
        // response gets the new state.
        m_enabled = enabled;
        emit enabledChanged(enabled);
    }

    QString directory;
    // The entry of the latest search that had a directory. Null before the first one, and null
    // again once the window deletes the entry.
    QPointer<SearchResult> handle;
    QStringList activatedData;
    int batches = 0;
    int findCalls = 0;
    int replaceCalls = 0;
    FindFlags lastFlags;
    // These three are public so that a test can change what the filter claims to support. Changing
    // them sends no signal; the tests call setCurrentFilter() afterwards to make the panel take
    // the new flags.
    bool m_enabled = true;
    bool m_replace = false;
    FindFlags m_flags = FindCaseSensitive | FindWholeWords | FindRegularExpression;

signals:
    void searchDone();

private:
    QString m_id;
};

// Relies on the history box being the last of the window's tool bar widgets. Index 0 is "New
// Search" and the searches follow from index 1, newest first.
QComboBox *historyBox(SearchResultWindow *window)
{
    return qobject_cast<QComboBox *>(window->toolBarWidgets().last());
}

// The search the window counts as shown: the one the pane's visibility reaches.
int shownSearch(SearchResultWindow *window, const QList<QPointer<SearchResult>> &handles)
{
    // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers. Every
    // handle passed in must still be alive.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const QPointer<SearchResult> &handle : handles)
        spies.append(std::make_shared<QSignalSpy>(handle.data(), &SearchResult::visibilityChanged));
    window->visibilityChanged(true);
    // The result is an index into handles, not a position in the history box, and stays -1 when no
    // search was told. After startSearches(), 1 means "label2 term2" wherever that entry now
    // stands.
    int shown = -1;
    for (int i = 0; i < spies.size(); ++i) {
        if (!spies.at(i)->isEmpty())
            shown = i;
    }
    return shown;
}

} // namespace

class tst_SearchResultWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void emptyPane();
    void thirteenthSearchDropsOldest();
    void newSearchWhileEntryShown_data();
    void newSearchWhileEntryShown();
    void restartMovesToTop();
    void clearContents();
    void clearWhileSizeWarningShows();
    void handleRelaysThePage();
    void expandToggle();
    void matchColoursFallBack();
    void panelButtons();
    void panelRunsFilter();
    void panelRemembersFilter();
    void panelKeysAndScopeSwitch();
    void grepStreamsIntoPane();

private:
    // Starts searches named "label1 term1", "label2 term2" and so on. Handle i belongs to label
    // i+1 and stands at entry count - i: of 6 searches, handle 1 is label2 at entry 5. The handles
    // are weak; the window owns the searches.
    QList<QPointer<SearchResult>> startSearches(int count);

    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<FindPlugin> m_plugin;
    // Created on the plugin and handed to the window; the test itself never deletes it.
    FindToolWindow *m_panel = nullptr;
    std::unique_ptr<SearchResultWindow> m_window;
    GrepFilter m_grep{"Grep"};
    GrepFilter m_other{"Other"};
};

void tst_SearchResultWindow::initTestCase()
{
    // Has to come first, so that anything that asks for a standard path gets the test location
    // instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    auto settings = new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat);
    // Stored before the window is built; expandToggle() checks that the expand action starts out
    // checked because of it.
    settings->setValue("SearchResults/ExpandResults", true);
    PluginManager::setSettings(settings);
    m_actionManager.reset(new ActionManager);
    ActionManager::setContext(Context("Global Context"));
    m_plugin.reset(new FindPlugin);
    m_panel = new FindToolWindow(m_plugin.get());
    m_window.reset(new SearchResultWindow(m_panel));
    QCOMPARE(SearchResultWindow::instance(), m_window.get());
    // The two filters differ on purpose: Other can replace but knows only case sensitivity, Grep
    // cannot replace but knows all three flags. Switching between them must therefore change the
    // state of the panel's buttons and boxes.
    m_other.m_replace = true;
    m_other.m_flags = FindCaseSensitive;
    // The order counts: Grep gets index 0 and Other index 1 in the scope list, which
    // panelKeysAndScopeSwitch() checks.
    m_panel->setFindFilters({&m_grep, &m_other});
    // The panel takes its states when first shown.
    m_window->outputWidget(nullptr)->show();
}

void tst_SearchResultWindow::init()
{
    m_window->clearContents();
}

void tst_SearchResultWindow::cleanupTestCase()
{
    // Torn down in the reverse order of initTestCase(), so the window goes while the plugin, the
    // action manager and the plugin manager it was built on still exist.
    m_window.reset();
    m_plugin.reset();
    m_actionManager.reset();
    m_pluginManager.reset();
}

QList<QPointer<SearchResult>> tst_SearchResultWindow::startSearches(int count)
{
    QList<QPointer<SearchResult>> handles;
    for (int i = 1; i <= count; ++i)
        handles << m_window->startNewSearch("label" + QString::number(i), QString(),
                                            "term" + QString::number(i));
    return handles;
}

void tst_SearchResultWindow::emptyPane()
{
    QCOMPARE(m_window->displayName(), QString("Search Results"));
    QCOMPARE(m_window->priorityInStatusBar(), 80);
    QCOMPARE(historyBox(m_window.get())->count(), 1);
    QCOMPARE(historyBox(m_window.get())->itemText(0), QString("New Search"));
    QVERIFY(!m_window->canNext());
    QVERIFY(!m_window->canPrevious());
    QVERIFY(m_window->canFocus());
    // With no search there is nothing to go to; both calls just have to return.
    m_window->goToNext();
    m_window->goToPrev();
}

void tst_SearchResultWindow::thirteenthSearchDropsOldest()
{
    const QList<QPointer<SearchResult>> handles = startSearches(12);
    // The spy is attached after the twelve searches, so it counts only what the thirteenth one
    // causes: a single "hidden" before the page is deleted.
    QSignalSpy oldestVisibility(handles.first().data(), &SearchResult::visibilityChanged);
    QPointer<SearchResult> newest = m_window->startNewSearch("label13", QString(), "term13");
    QVERIFY(!handles.first());
    QCOMPARE(oldestVisibility.count(), 1);
    QCOMPARE(oldestVisibility.at(0).at(0).toBool(), false);
    QComboBox *box = historyBox(m_window.get());
    // Twelve searches are kept, plus "New Search" at index 0. label13 is now on top, label1 is
    // gone, and label2 has become the last entry at index 12.
    QCOMPARE(box->count(), 13);
    QCOMPARE(box->itemText(1), QString("label13 term13"));
    QCOMPARE(box->itemText(12), QString("label2 term2"));
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(newest);
}

void tst_SearchResultWindow::newSearchWhileEntryShown_data()
{
    QTest::addColumn<int>("shown");

    // Entry 3 survives the thirteenth search and moves down; entry 12 is the oldest and is the
    // very page that gets dropped.
    QTest::newRow("entry-3") << 3;
    QTest::newRow("entry-12") << 12;
}

void tst_SearchResultWindow::newSearchWhileEntryShown()
{
    QFETCH(int, shown);

    // Twelve searches fill the history. Row 3 picks handle 9, which is label10, and row 12 picks
    // handle 0, which is label1.
    const QList<QPointer<SearchResult>> handles = startSearches(12);
    // Entry n is the n-th newest search.
    SearchResult *shownSearch = handles.at(12 - shown);
    QSignalSpy shownVisibility(shownSearch, &SearchResult::visibilityChanged);
    shownSearch->popup();
    QComboBox *box = historyBox(m_window.get());
    QCOMPARE(box->currentIndex(), shown);
    // An entry that was already on top would be signalled twice by popup(). Both rows pick another
    // entry, so they expect one signal, with true.
    QCOMPARE(shownVisibility.count(), shown == 1 ? 2 : 1);
    QCOMPARE(shownVisibility.last().at(0).toBool(), true);
    // For row 12 the shown page is itself deleted by the next search, so the spy goes on label2,
    // the next oldest. That page must be told once that it is hidden, just as the shown page is in
    // row 3.
    SearchResult *belowShown = shown == 12 ? handles.at(1).data() : shownSearch;
    QSignalSpy belowVisibility(belowShown, &SearchResult::visibilityChanged);

    QPointer<SearchResult> newest = m_window->startNewSearch("label13", QString(), "term13");
    // Created only after the search has started, so it leaves out whatever the start itself
    // signalled and counts just the hiding below.
    QSignalSpy newVisibility(newest.data(), &SearchResult::visibilityChanged);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(belowVisibility.count(), 1);
    QCOMPARE(belowVisibility.at(0).at(0).toBool(), false);
    QVERIFY(handles.first().isNull());
    // The pane shows the new search: hiding the pane tells it.
    m_window->visibilityChanged(false);
    // Only the new page hears that the pane was hidden. The older page's count stays at 1, which
    // shows the window no longer takes it for the visible one.
    QCOMPARE(newVisibility.count(), 1);
    QCOMPARE(belowVisibility.count(), 1);
}

void tst_SearchResultWindow::restartMovesToTop()
{
    const QList<QPointer<SearchResult>> handles = startSearches(6);
    QComboBox *box = historyBox(m_window.get());
    // label6 is already at the top, so this restart must leave the order alone: 6, 5, 4, 3, 2, 1.
    handles.at(5)->restart();
    QCOMPARE(box->itemText(1), QString("label6 term6"));

    handles.at(1)->popup(); // entry 5
    QCOMPARE(box->currentIndex(), 5);
    // label2 goes from entry 5 to the top, giving 2, 6, 5, 4, 3, 1. The history box, the widget
    // stack and the page that hears visibility changes must all agree on it, hence the three kinds
    // of check.
    handles.at(1)->restart();
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(box->itemText(1), QString("label2 term2"));
    QCOMPARE(box->itemText(2), QString("label6 term6"));
    auto stack = qobject_cast<QStackedWidget *>(m_window->outputWidget(nullptr));
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(shownSearch(m_window.get(), handles), 1);

    // A restart below the shown entry pushes the shown one down.
    handles.at(3)->popup(); // entry 4
    // The order becomes 1, 2, 6, 5, 4, 3. label4 stays shown, but its index goes from 4 to 5, so
    // an index remembered from before the move would point at label5.
    handles.at(0)->restart(); // entry 6 moves above it
    QCOMPARE(box->currentIndex(), 5);
    QCOMPARE(box->currentText(), QString("label4 term4"));
    QCOMPARE(stack->currentIndex(), 5);
    QCOMPARE(shownSearch(m_window.get(), handles), 3);

    // Restarting the entry right below the shown one pushes it down as well.
    QCOMPARE(box->itemText(6), QString("label3 term3"));
    // Now 3, 1, 2, 6, 5, 4. The restarted entry comes from index 6, next to the shown one at 5,
    // and the two end up at 1 and 6.
    handles.at(2)->restart();
    QCOMPARE(box->currentIndex(), 6);
    QCOMPARE(shownSearch(m_window.get(), handles), 3);
}

void tst_SearchResultWindow::clearContents()
{
    QList<QPointer<SearchResult>> handles = startSearches(3);
    // canNext() needs a hit in the entry on show, so the oldest search gets one and is then
    // brought up.
    handles.first()->addResult("/a.cpp", 1, "text", 0, 1);
    handles.first()->popup();
    QVERIFY(m_window->canNext());
    m_window->clearContents();
    QComboBox *box = historyBox(m_window.get());
    QCOMPARE(box->count(), 1);
    for (const QPointer<SearchResult> &handle : handles)
        QVERIFY(!handle);
    QVERIFY(!m_window->canNext());
    QVERIFY(!m_window->toolBarWidgets().first()->isEnabled());
    // The tool bar must come back to life with the next search, not stay disabled after a clear.
    startSearches(1);
    QVERIFY(m_window->toolBarWidgets().first()->isEnabled());
}

// A page that goes away while its size warning shows cancels its search
// through its handle; a searcher that asks for its page meanwhile gets nothing
// of the pages on their way out.
void tst_SearchResultWindow::clearWhileSizeWarningShows()
{
    QList<QPointer<SearchResult>> handles = startSearches(2);
    QPointer<SearchResult> warned = handles.first();
    QList<SearchResultItem> many;
    SearchResultItem item;
    item.pathParts = QStringList("/big.cpp");
    item.lineText = "hit";
    // Runs to 200000 inclusive, so the list holds 200001 items, enough to bring up the size
    // warning.
    for (int i = 0; i <= 200000; ++i)
        many.append(item);
    QSignalSpy paused(warned.data(), &SearchResult::paused);
    warned->addResults(many, Search::AppendInOrder);
    // More hits may arrive while the warning is up. They must not pause the search a second time.
    warned->addResult("/big.cpp", 2, "one more", 0, 1);
    QCOMPARE(paused.count(), 1);
    // Gives the other page a hit too, so canNext() would still be true at the end if that page
    // outlived the clearing.
    handles.last()->addResult("/a.cpp", 1, "text", 0, 1);

    QObject context;
    QStringList seen;
    // Connected after the first pause, so seen holds only what clearing causes. The slot asks for
    // the page while it is being removed, the moment at which a careless popup() would bring back
    // a dying page.
    connect(warned.data(), &SearchResult::cancelled, &context, [&] {
        seen << "cancelled";
        warned->popup();
    });
    connect(warned.data(), &SearchResult::paused, &context,
            [&](bool on) { seen << QString("paused %1").arg(on); });
    QSignalSpy showPage(m_window.get(), &IOutputPane::showPage);
    m_window->clearContents();
    // The search is told it is cancelled first and that the pause is over second; arg() writes the
    // false as "0".
    QCOMPARE(seen, QStringList({"cancelled", "paused 0"}));
    // The popup() from within the cancelled slot must not have asked for the pane to be shown.
    QCOMPARE(showPage.count(), 0);
    QVERIFY(!warned);
    QComboBox *box = historyBox(m_window.get());
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentIndex(), 0);
    QVERIFY(!m_window->canNext());
    QVERIFY(!m_window->toolBarWidgets().first()->isEnabled());
}

// Returns the first button below page whose text matches exactly, or null. Callers check the
// result before they click.
static QToolButton *pageButton(QWidget *page, const QString &text)
{
    for (QToolButton *button : page->findChildren<QToolButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void tst_SearchResultWindow::handleRelaysThePage()
{
    QPointer<SearchResult> search = m_window->startNewSearch(
        "label", QString(), "term", SearchResultWindow::FindAndReplace,
        SearchResultWindow::PreserveCaseHidden);
    // This data belongs to the whole search. The hit activated further down must not carry it,
    // which is why its own userData is expected to be invalid.
    search->setUserData(42);
    QCOMPARE(search->userData(), QVariant(42));
    QSignalSpy counts(search.data(), &SearchResult::countChanged);
    QSignalSpy activated(search.data(), &SearchResult::activated);
    QSignalSpy replace(search.data(), &SearchResult::replaceButtonClicked);
    QSignalSpy again(search.data(), &SearchResult::searchAgainRequested);

    search->addResult("/a.cpp", 3, "text", 0, 1);
    SearchResultItem other;
    other.pathParts = QStringList("/b.cpp");
    search->addResults({other}, Search::AppendInOrder);
    QCOMPARE(counts.count(), 2);
    // countChanged carries the running total, not the number just added: 1 after the first hit, 2
    // after the second.
    QCOMPARE(counts.at(0).at(0).toInt(), 1);
    QCOMPARE(counts.at(1).at(0).toInt(), 2);

    m_window->goToNext();
    QCOMPARE(activated.count(), 1);
    const auto hit = activated.first().first().value<SearchResultItem>();
    QCOMPARE(hit.lineNumber, 3);
    QVERIFY(!hit.userData.isValid());

    search->setSearchAgainSupported(true);
    search->setTextToReplace("new");
    // The search has to be finished before the buttons are tried. click() does nothing on a
    // disabled button, so the signal counts also prove that both are enabled by now.
    search->finishSearch(false);
    auto stack = qobject_cast<QStackedWidget *>(m_window->outputWidget(nullptr));
    QWidget *page = stack->currentWidget();
    QToolButton *searchAgain = pageButton(page, "Search again");
    QVERIFY(searchAgain);
    searchAgain->click();
    QCOMPARE(again.count(), 1);
    QToolButton *replaceButton = pageButton(page, "Replace");
    QVERIFY(replaceButton);
    replaceButton->click();
    QCOMPARE(replace.count(), 1);
    QCOMPARE(replace.first().at(0).toString(), QString("new"));
    // The signal hands over the hits of both files, along with the replacement text set above.
    QCOMPARE(replace.first().at(1).value<QList<SearchResultItem>>().size(), 2);
    QCOMPARE(replace.first().at(2).toBool(), false);
}

void tst_SearchResultWindow::expandToggle()
{
    QAction *expand = ActionManager::command("Find.ExpandAll")->action();
    // The stored setting checks the action without a search on screen.
    QVERIFY(expand->isChecked());
    QCOMPARE(expand->text(), QString("Expand All"));
    // Without a search the action still toggles, here from on to off, but its text stays "Expand
    // All". The new state reaches the settings with saveExpandSetting().
    expand->trigger();
    QCOMPARE(expand->text(), QString("Expand All"));
    m_window->saveExpandSetting();
    QCOMPARE(PluginManager::settings()->value("SearchResults/ExpandResults").toBool(), false);

    startSearches(1);
    QVERIFY(m_window->toolBarWidgets().first()->isEnabled());
    // With a search present the same trigger turns the toggle on and the text follows it.
    expand->trigger();
    QCOMPARE(expand->text(), QString("Collapse All"));
    // New searches take the toggle as their auto-expand state.
    QPointer<SearchResult> expanded = m_window->startNewSearch("label", QString(), "term");
    expanded->addResult("/a.cpp", 1, "text", 0, 1);
    auto stack = qobject_cast<QStackedWidget *>(m_window->outputWidget(nullptr));
    auto tree = stack->currentWidget()->findChild<QTreeView *>();
    QVERIFY(tree);
    // Row 0 at the top level is the file, and the hit lies below it; an expanded file row shows
    // that auto-expand was applied as the hit came in.
    QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
    expand->trigger();
    QCOMPARE(expand->text(), QString("Expand All"));
}

void tst_SearchResultWindow::matchColoursFallBack()
{
    // The last two colours are invalid, meaning no colours for matches. The hit must then report
    // the plain text pair: black on white.
    m_window->setTextEditorFont(QFont(), Qt::black, Qt::white, QColor(), QColor());
    startSearches(1).first()->addResult("/a.cpp", 1, "text", 0, 1);
    auto model = m_window->outputWidget(nullptr)->findChild<SearchResultTreeView *>()->model();
    // The inner index is the file row, the outer one its first hit; the colours are read from the
    // hit.
    const QModelIndex hit = model->index(0, 0, model->index(0, 0));
    QCOMPARE(hit.data(SearchResultTreeModel::MatchBackgroundRole).value<QColor>(),
             QColor(Qt::white));
    QCOMPARE(hit.data(SearchResultTreeModel::MatchForegroundRole).value<QColor>(),
             QColor(Qt::black));
}

void tst_SearchResultWindow::panelButtons()
{
    auto term = m_panel->findChild<Utils::FancyLineEdit *>("searchTerm");
    auto search = m_panel->findChild<QPushButton *>("searchButton");
    auto replace = m_panel->findChild<QPushButton *>("replaceButton");
    auto wholeWords = m_panel->findChild<QCheckBox *>("wholeWords");
    m_panel->setCurrentFilter(&m_other);
    term->clear();
    QVERIFY(!search->isEnabled());
    QVERIFY(!replace->isEnabled());
    term->setText("x");
    QVERIFY(search->isEnabled());
    QVERIFY(replace->isEnabled());
    // Unsupported flags stay disabled, but follow the plugin's flags.
    QVERIFY(!wholeWords->isEnabled());
    // A box the filter does not support cannot be clicked, but it still mirrors the plugin's flag.
    // The flag is reset right after, because the plugin is shared with the later tests.
    m_plugin->setWholeWord(true);
    QVERIFY(wholeWords->isChecked());
    m_plugin->setWholeWord(false);

    // The panel learns of this through enabledChanged alone; the filter is not selected again.
    m_other.setEnabled(false);
    QVERIFY(!search->isEnabled());
    QVERIFY(!term->isEnabled());
    m_other.setEnabled(true);
    QVERIFY(search->isEnabled());

    m_panel->setCurrentFilter(&m_grep);
    QVERIFY(!replace->isEnabled());
    QVERIFY(wholeWords->isEnabled());
}

void tst_SearchResultWindow::panelRunsFilter()
{
    m_panel->setCurrentFilter(&m_other);
    auto term = m_panel->findChild<Utils::FancyLineEdit *>("searchTerm");
    term->setText("needle");
    m_panel->findChild<QCheckBox *>("matchCase")->click();
    QVERIFY(m_plugin->hasFindFlag(FindCaseSensitive));
    // m_other is shared and keeps counting over the whole run, so the test compares with the count
    // before the key press.
    const int before = m_other.findCalls;
    QTest::keyClick(m_panel, Qt::Key_Return);
    QCOMPARE(m_other.findCalls, before + 1);
    // Compares the whole set, so a flag left over from an earlier test would fail here too.
    QCOMPARE(m_other.lastFlags, FindFlags(FindCaseSensitive));
    QCOMPARE(m_plugin->findCompletionModel()->stringList().value(0), QString("needle"));
    m_panel->findChild<QPushButton *>("replaceButton")->click();
    // An absolute count works because this is the only place that clicks the panel's replace
    // button.
    QCOMPARE(m_other.replaceCalls, 1);
    m_plugin->setCaseSensitive(false);
}

void tst_SearchResultWindow::panelRemembersFilter()
{
    m_panel->setCurrentFilter(&m_other);
    QCOMPARE(m_panel->currentFilterId(), QString("Other"));
    m_panel->setCurrentFilter(&m_grep);
    m_panel->selectFilter("Other");
    auto scopes = m_panel->findChild<QComboBox *>("filterList");
    QCOMPARE(scopes->currentText(), QString("Other Scope"));
    QCOMPARE(m_panel->currentFilterId(), QString("Other"));

    // An id that no filter has leaves the current scope as it is.
    m_panel->selectFilter("Gone");
    QCOMPARE(scopes->currentText(), QString("Other Scope"));
}

void tst_SearchResultWindow::panelKeysAndScopeSwitch()
{
    auto term = m_panel->findChild<Utils::FancyLineEdit *>("searchTerm");
    auto scopes = m_panel->findChild<QComboBox *>("filterList");
    m_panel->setCurrentFilter(&m_other);
    term->setText("needle");
    const int before = m_other.findCalls;
    // The keypad's Enter is a key of its own in Qt, apart from Return, and has to start the search
    // as well.
    QTest::keyClick(m_panel, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_other.findCalls, before + 1);
    // Nothing to search for: Return does nothing.
    term->clear();
    QTest::keyClick(m_panel, Qt::Key_Return);
    QCOMPARE(m_other.findCalls, before + 1);

    // A renamed scope keeps its place in the list.
    m_panel->updateFindFilterNames();
    QCOMPARE(scopes->currentIndex(), 1);

    // Each option follows the scope's own flags.
    m_grep.m_flags = FindWholeWords;
    m_panel->setCurrentFilter(&m_grep);
    QVERIFY(!m_panel->findChild<QCheckBox *>("matchCase")->isEnabled());
    QVERIFY(m_panel->findChild<QCheckBox *>("wholeWords")->isEnabled());
    QVERIFY(!m_panel->findChild<QCheckBox *>("regExp")->isEnabled());
    // Both steps are needed: restoring the flags changes only the filter, and selecting it again
    // brings the panel's boxes back in line.
    m_grep.m_flags = FindCaseSensitive | FindWholeWords | FindRegularExpression;
    m_panel->setCurrentFilter(&m_grep);
    term->clear();
}

void tst_SearchResultWindow::grepStreamsIntoPane()
{
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QVERIFY(QDir(tree.path()).mkpath("sub"));
    const QList<QPair<QString, QByteArray>> files = {
        {"a.txt", "needle one\nnothing\nneedle two\n"},
        {"sub/b.txt", "no match\n"},
        {"sub/c.txt", "the needle\n"}};
    for (const auto &file : files) {
        QFile out(tree.filePath(file.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.second);
    }
    m_grep.directory = tree.path();
    m_grep.batches = 0;
    m_panel->setCurrentFilter(&m_grep);
    m_panel->findChild<Utils::FancyLineEdit *>("searchTerm")->setText("needle");

    QSignalSpy done(&m_grep, &GrepFilter::searchDone);
    // click() runs findAll() before it returns, so the handle is set on the next line. The hits
    // need the event loop, so the count spy below is still in time.
    m_panel->findChild<QPushButton *>("searchButton")->click();
    QVERIFY(m_grep.handle);
    QSignalSpy counts(m_grep.handle.data(), &SearchResult::countChanged);
    QVERIFY(done.wait(10000));
    // A lower bound: the two files with hits must arrive separately, while a result for the file
    // without hits may or may not add to the number.
    QVERIFY(m_grep.batches >= 2);
    QCOMPARE(counts.last().at(0).toInt(), 3);
    QCOMPARE(historyBox(m_window.get())->itemText(1), QString("Grep Scope needle"));

    // Four steps over three hits, so the last one wraps round to the first.
    m_window->goToNext();
    m_window->goToNext();
    m_window->goToNext();
    m_window->goToNext();
    QStringList expected = {"a.txt:1", "a.txt:3", "c.txt:1", "a.txt:1"};
    QCOMPARE(m_grep.activatedData, expected);
    // The tree is deleted with this function, so the filter goes back to merely counting calls.
    m_grep.directory.clear();
}

// The tests create widgets, so a full QApplication is needed.
QTEST_MAIN(tst_SearchResultWindow)

#include "tst_searchresultwindow.moc"
