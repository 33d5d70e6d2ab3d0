/*
 * Drives the Locator settings page through its real widgets and checks what reaches the Locator:
 * its filter lists, their prefixes and the refresh interval. One environment and one page serve
 * the whole run, while the page's widget is made by openPage() and given up by finish(). The
 * helpers look up widgets and tree rows inside the open page, so openPage() has to come first. Qt
 * Test runs the slots in declaration order, and some depend on it: the first case empties the
 * custom filters, addThenApply() leaves "Mine" behind, and the two remove cases after it need that
 * filter.
 */
#include <core/icore.h>
#include <core/locator/ilocatorfilter.h>
#include <core/locator/locator.h>
#include <core/locator/locatorsettingspage.h>
#include <core/progressmanager/progressmanager.h>
#include <core/settingsdatabase.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/locatorenvironment.h>
#include <testlib/modalbox.h>

#include <utils/fancylineedit.h>

#include <QDataStream>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeView>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

// Finds nothing and refreshes nothing; the cases use it just for its settings and its place in the
// tree. The id doubles as the display name, so a row can be looked up by the same text that forms
// the settings key, as in "QuickOpen/Configurable".
class TestFilter : public ILocatorFilter
{
public:
    TestFilter(const char *id, const QString &prefix, bool configurable, bool hidden = false)
    {
        setId(id);
        setDisplayName(QString::fromLatin1(id));
        setShortcutString(prefix);
        setConfigurable(configurable);
        setHidden(hidden);
    }
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &,
                                         const QString &) override
    {
        return {};
    }
    void accept(LocatorFilterEntry) const override {}
    void refresh(QFutureInterface<void> &) override {}
};

// A refresh that runs until it is cancelled, then calls into the GUI thread.
// What it saw outlives the filter, which the page deletes.
class SlowRefreshFilter : public ILocatorFilter
{
public:
    // Written by the refreshing thread and read by the test in the GUI thread, hence the atomics.
    // It is shared through a shared_ptr so the test can still read it once the filter is gone.
    struct State
    {
        std::atomic<bool> started{false};
        std::atomic<bool> canceled{false};
        std::atomic<bool> finished{false};
    };

    explicit SlowRefreshFilter(std::shared_ptr<State> state) : m_state(std::move(state))
    {
        setId("Slow");
        setDisplayName("Slow");
    }
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &,
                                         const QString &) override
    {
        return {};
    }
    void accept(LocatorFilterEntry) const override {}
    // Has to run outside the GUI thread, since a blocking queued call to an object of the calling
    // thread would deadlock.
    void refresh(QFutureInterface<void> &future) override
    {
        // A local reference keeps the state alive for the last write below, even if the filter and
        // its m_state are destroyed first.
        const std::shared_ptr<State> state = m_state;
        state->started = true;
        // Bounded, so that a cancel that never comes cannot hold the pool.
        for (int i = 0; i < 20000 && !future.isCanceled(); ++i)
            QThread::msleep(1);
        // Tells a real cancel from a loop that ran out: 20000 sleeps of 1 ms end it after roughly
        // 20 seconds, and then this stays false.
        state->canceled = future.isCanceled();
        // Returns once the filter's own thread has processed the empty call. Code in that thread
        // that waits for this refresh must therefore keep handling events, or both sides wait for
        // each other. Because finished is set afterwards, it proves that the call got through.
        QMetaObject::invokeMethod(this, [] {}, Qt::BlockingQueuedConnection);
        state->finished = true;
    }

private:
    std::shared_ptr<State> m_state;
};

// Builds the stored form of one custom directory filter. The order and types of the streamed
// values must stay equal to what the filter itself writes, because
// customFiltersLoadInNumericOrder() compares these bytes with what the locator saves.
QByteArray directoryState(const QString &name)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << name << QStringList() << QStringList({"*.h"}) << QString() << true << QStringList();
    return bytes;
}

} // namespace

class tst_LocatorSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void customFiltersLoadInNumericOrder();
    void identity();
    void treeAndButtons();
    void addThenCancelLeavesLocator();
    void addRejectedAddsNothing();
    void addThenApply();
    void removeThenCancelKeepsFilter();
    void removeThenApplyDeletes();
    void removeDuringRefreshEndsItFirst();
    void prefixEditedInPlace_data();
    void prefixEditedInPlace();
    void filterTextMatchesPrefix();
    void refreshInterval();

private:
    QWidget *openPage();
    QAbstractItemModel *model() const;
    // Without a name the category's own index is returned.
    QModelIndex row(const QString &category, const QString &name = QString()) const;
    QStringList rows(const QString &category) const;
    void select(const QModelIndex &index);
    void addCustomFilter(const QString &name, bool accept);
    // Needs an open page, as it searches below m_widget. It gives null when no descendant has both
    // this object name and this type.
    template <typename W>
    W *child(const char *name) const { return m_widget->findChild<W *>(QLatin1String(name)); }

    TestLib::LocatorEnvironment m_environment;
    Locator *m_locator = nullptr;
    // Registered by address and shared by all cases, so a case that changes one has to put it
    // back. As members they outlive the tearDown() call in cleanupTestCase().
    TestFilter m_configurable{"Configurable", "c", true};
    TestFilter m_fixed{"Fixed", "xq", false};
    TestFilter m_hidden{"Hidden", "h", true, true};
    LocatorSettingsPage *m_page = nullptr;
    QWidget *m_widget = nullptr;
};

void tst_LocatorSettingsPage::initTestCase()
{
    // Comes before the environment is built, so that standard paths asked for from here on lead to
    // Qt's test locations and not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(m_environment.setUp({&m_configurable, &m_fixed, &m_hidden}, &error),
             qPrintable(error));
    m_locator = m_environment.locator.get();
    // value(0) gives null for an empty list instead of asserting, which lets the check below
    // report a page that was not registered.
    m_page = PluginManager::objectsOfType<LocatorSettingsPage>().value(0);
    QVERIFY(m_page);
}

void tst_LocatorSettingsPage::cleanupTestCase()
{
    m_environment.tearDown();
}

// Runs after each case, also when a failed check returned early. A non-null m_widget means that
// the page is still open, so a case that calls finish() itself must reset the pointer to avoid a
// second finish() here.
void tst_LocatorSettingsPage::cleanup()
{
    if (m_widget) {
        m_page->finish();
        m_widget = nullptr;
    }
}

QWidget *tst_LocatorSettingsPage::openPage()
{
    m_widget = m_page->widget();
    return m_widget;
}

QAbstractItemModel *tst_LocatorSettingsPage::model() const
{
    return child<QTreeView>("filterList")->model();
}

// Compares display texts in column 0, first of the categories and then of the children of the
// matching one. An invalid index means that no such row exists, so callers can pass the result on
// without a separate search.
QModelIndex tst_LocatorSettingsPage::row(const QString &category, const QString &name) const
{
    QAbstractItemModel *m = model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex categoryIndex = m->index(r, 0);
        if (categoryIndex.data().toString() != category)
            continue;
        if (name.isEmpty())
            return categoryIndex;
        for (int c = 0; c < m->rowCount(categoryIndex); ++c) {
            const QModelIndex filterIndex = m->index(c, 0, categoryIndex);
            if (filterIndex.data().toString() == name)
                return filterIndex;
        }
    }
    return QModelIndex();
}

QStringList tst_LocatorSettingsPage::rows(const QString &category) const
{
    QStringList names;
    const QModelIndex categoryIndex = row(category);
    for (int c = 0; c < model()->rowCount(categoryIndex); ++c)
        names.append(model()->index(c, 0, categoryIndex).data().toString());
    return names;
}

void tst_LocatorSettingsPage::select(const QModelIndex &index)
{
    child<QTreeView>("filterList")->setCurrentIndex(index);
}

void tst_LocatorSettingsPage::addCustomFilter(const QString &name, bool accept)
{
    // The handler is installed before the click, because the click opens the modal dialog and does
    // not come back until that dialog has been closed.
    TestLib::onNextModalDialog([name, accept](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("nameEdit")->setText(name);
        accept ? dialog->accept() : dialog->reject();
    });
    child<QPushButton>("addButton")->click();
}

// Stores eleven filters, directory0 to directory10. Sorted as text, directory10 would land between
// directory1 and directory2; the expected list has it last. The ids count from 1, so the filter
// from directory0 becomes CustomFilter1 and the one from directory10 CustomFilter11.
void tst_LocatorSettingsPage::customFiltersLoadInNumericOrder()
{
    SettingsDatabase *db = ICore::settingsDatabase();
    QStringList expected;
    for (int i = 0; i <= 10; ++i) {
        db->setValue(QString("QuickOpen/CustomFilters/directory%1").arg(i),
                     directoryState(QString("Dir %1").arg(i)));
        expected.append(QString("Dir %1").arg(i));
    }
    m_locator->delayedInitialize();
    QStringList names;
    QStringList ids;
    for (ILocatorFilter *filter : m_locator->customFilters()) {
        names.append(filter->displayName());
        ids.append(filter->id().toString());
    }
    QCOMPARE(names, expected);
    QCOMPARE(ids.first(), QString("Locator.CustomFilter1"));
    QCOMPARE(ids.last(), QString("Locator.CustomFilter11"));
    // The custom filters form the tail of the full list, in the same order. With 20 filters in
    // all, mid(9) yields the last eleven.
    QCOMPARE(m_locator->filters().mid(m_locator->filters().size() - 11),
             m_locator->customFilters());

    // Saving has to write the same bytes back under the same keys, so loading neither renumbers
    // the entries nor loses a value.
    m_locator->saveSettings();
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(db->value(QString("QuickOpen/CustomFilters/directory%1").arg(i)).toByteArray(),
                 directoryState(QString("Dir %1").arg(i)));
    }

    // The other cases start without custom filters.
    QList<ILocatorFilter *> filters = m_locator->filters();
    // A custom filter is in both of the locator's lists. It is taken out of this copy of the full
    // list, and the custom list is emptied separately, so neither list set below holds a deleted
    // filter.
    for (ILocatorFilter *filter : m_locator->customFilters())
        filters.removeOne(filter);
    qDeleteAll(m_locator->customFilters());
    m_locator->setCustomFilters({});
    m_locator->setFilters(filters);
}

void tst_LocatorSettingsPage::identity()
{
    QCOMPARE(m_page->id().toString(), QString("Locator"));
    QCOMPARE(m_page->displayName(), QString("Locator"));
    QCOMPARE(m_page->category().toString(), QString("A.Core"));
    QCOMPARE(m_page->displayCategory(), QString("Environment"));
}

void tst_LocatorSettingsPage::treeAndButtons()
{
    openPage();
    QVERIFY(m_widget);
    // Asking again while the page is open gives the same widget, not a second one.
    QCOMPARE(m_page->widget(), m_widget);
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(model()->index(0, 0).data().toString(), QString("Built-in"));
    QCOMPARE(model()->index(1, 0).data().toString(), QString("Custom"));
    const QStringList builtIn = rows("Built-in");
    QVERIFY(builtIn.contains("Configurable"));
    QVERIFY(builtIn.contains("Files in File System"));
    QVERIFY(!builtIn.contains("Hidden"));
    QVERIFY(!builtIn.contains("Available filters"));
    QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QString("Prefix"));
    QCOMPARE(model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             ILocatorFilter::msgPrefixToolTip());

    // Edit follows whether the filter is configurable, and Remove stays off for built-in filters.
    // "Configurable" thus enables Edit alone, while "Fixed" and the category row enable neither.
    auto edit = child<QPushButton>("editButton");
    auto remove = child<QPushButton>("removeButton");
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isEnabled());
    select(row("Built-in", "Configurable"));
    QVERIFY(edit->isEnabled());
    QVERIFY(!remove->isEnabled());
    select(row("Built-in", "Fixed"));
    QVERIFY(!edit->isEnabled());
    select(row("Built-in"));
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isEnabled());

    m_page->finish();
    m_widget = nullptr;
    // Being hidden keeps a filter out of the tree, but closing the page must not drop it from the
    // locator.
    QVERIFY(m_locator->filters().contains(&m_hidden));
}

void tst_LocatorSettingsPage::addThenCancelLeavesLocator()
{
    const QList<ILocatorFilter *> before = m_locator->filters();
    openPage();
    addCustomFilter("Mine", true);
    QCOMPARE(rows("Custom"), QStringList({"Mine"}));
    select(row("Custom", "Mine"));
    QVERIFY(child<QPushButton>("removeButton")->isEnabled());
    // Cancelling is finish() without a preceding apply().
    m_page->finish();
    m_widget = nullptr;
    QCOMPARE(m_locator->filters(), before);
    QVERIFY(m_locator->customFilters().isEmpty());
}

void tst_LocatorSettingsPage::addRejectedAddsNothing()
{
    openPage();
    addCustomFilter("Mine", false);
    QCOMPARE(rows("Custom"), QStringList());
    m_page->apply();
    QVERIFY(m_locator->customFilters().isEmpty());
}

// Adds two filters and removes the second before applying, so just "Mine" may reach the locator.
// It gets number 1 although earlier cases loaded eleven filters and cancelled another. The filter
// stays registered for the next two cases.
void tst_LocatorSettingsPage::addThenApply()
{
    openPage();
    addCustomFilter("Mine", true);
    addCustomFilter("Removed again", true);
    select(row("Custom", "Removed again"));
    child<QPushButton>("removeButton")->click();
    QCOMPARE(rows("Custom"), QStringList({"Mine"}));
    // The spy is connected before apply(), so a refresh that ends quickly is still counted.
    QSignalSpy refreshed(ProgressManager::instance(), &ProgressManager::allTasksFinished);
    m_page->apply();
    // The new filter is refreshed; later cases delete it.
    QTRY_COMPARE(refreshed.count(), 1);
    m_page->finish();
    m_widget = nullptr;
    QCOMPARE(m_locator->customFilters().size(), 1);
    ILocatorFilter *filter = m_locator->customFilters().first();
    QCOMPARE(filter->id().toString(), QString("Locator.CustomFilter1"));
    QCOMPARE(filter->displayName(), QString("Mine"));
    QCOMPARE(m_locator->filters().last(), filter);
}

void tst_LocatorSettingsPage::removeThenCancelKeepsFilter()
{
    QCOMPARE(m_locator->customFilters().size(), 1);
    ILocatorFilter *filter = m_locator->customFilters().first();
    openPage();
    select(row("Custom", "Mine"));
    child<QPushButton>("removeButton")->click();
    QCOMPARE(rows("Custom"), QStringList());
    m_page->finish();
    m_widget = nullptr;
    QCOMPARE(m_locator->customFilters(), QList<ILocatorFilter *>({filter}));
    QVERIFY(m_locator->filters().contains(filter));
    QCOMPARE(filter->displayName(), QString("Mine"));
}

void tst_LocatorSettingsPage::removeThenApplyDeletes()
{
    // A QPointer becomes null when its object is destroyed, which makes the check after apply() a
    // test of the deletion itself.
    QPointer<ILocatorFilter> filter = m_locator->customFilters().first();
    openPage();
    select(row("Custom", "Mine"));
    child<QPushButton>("removeButton")->click();
    m_page->apply();
    QVERIFY(!filter);
    QVERIFY(m_locator->customFilters().isEmpty());
    QVERIFY(!m_locator->filters().contains(filter.data()));
}

void tst_LocatorSettingsPage::removeDuringRefreshEndsItFirst()
{
    const auto state = std::make_shared<SlowRefreshFilter::State>();
    auto slow = new SlowRefreshFilter(state);
    // The filter goes into both lists, as a custom filter that the page has applied would.
    m_locator->setFilters(m_locator->filters() << slow);
    m_locator->setCustomFilters(m_locator->customFilters() << slow);
    m_locator->refresh({slow});
    QTRY_VERIFY(state->started);
    openPage();
    select(row("Custom", "Slow"));
    child<QPushButton>("removeButton")->click();
    // apply() has to cancel the refresh and wait for its end while still serving events, since the
    // refresh makes a blocking call into this thread. The flags are checked right afterwards,
    // without another turn of the event loop.
    m_page->apply();
    QVERIFY(state->finished);
    QVERIFY(state->canceled);
    QVERIFY(!m_locator->customFilters().contains(slow));
}

void tst_LocatorSettingsPage::prefixEditedInPlace_data()
{
    QTest::addColumn<bool>("apply");
    // The cancelling row has to come first. Applying stores the edited state, and a later
    // cancelling row could then find it in the database and fail.
    QTest::newRow("cancel-restores") << false;
    QTest::newRow("apply-keeps-and-saves") << true;
}

void tst_LocatorSettingsPage::prefixEditedInPlace()
{
    QFETCH(bool, apply);
    openPage();
    const QModelIndex name = row("Built-in", "Configurable");
    // Column 1 is the prefix and column 2 the included-by-default box; the name in column 0
    // refuses edits. Edits reach the filter object at once, before apply(), so finish() without
    // apply() has to restore the old values.
    QVERIFY(model()->setData(name.sibling(name.row(), 1), "cc", Qt::EditRole));
    QVERIFY(model()->setData(name.sibling(name.row(), 2), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!model()->setData(name, "renamed", Qt::EditRole));
    QCOMPARE(m_configurable.shortcutString(), QString("cc"));
    QVERIFY(m_configurable.isIncludedByDefault());
    // Taken while the edits are in force, to be compared with the database: equal after apply(),
    // different after a cancel.
    const QByteArray edited = m_configurable.saveState();
    if (apply)
        m_page->apply();
    m_page->finish();
    m_widget = nullptr;
    QCOMPARE(m_configurable.shortcutString(), QString(apply ? "cc" : "c"));
    QCOMPARE(m_configurable.isIncludedByDefault(), apply);
    const QByteArray saved = ICore::settingsDatabase()->value("QuickOpen/Configurable")
                                 .toByteArray();
    QCOMPARE(saved == edited, apply);
    // The filter is shared by both rows and by later cases, so its starting values are put back.
    m_configurable.setShortcutString("c");
    m_configurable.setIncludedByDefault(false);
}

void tst_LocatorSettingsPage::filterTextMatchesPrefix()
{
    openPage();
    // "Fixed" does not contain this text, but its prefix "xq" does when case is ignored. The
    // Custom category has no match and disappears, which leaves one top-level row.
    child<Utils::FancyLineEdit>("filterEdit")->setText("XQ");
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(rows("Built-in"), QStringList({"Fixed"}));
}

void tst_LocatorSettingsPage::refreshInterval()
{
    openPage();
    auto spin = child<QSpinBox>("refreshInterval");
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), 320);
    QCOMPARE(spin->singleStep(), 5);
    QCOMPARE(spin->value(), m_locator->refreshInterval());
    // Applies twice with the page still open, so apply() must leave the page usable. Zero is the
    // lower end of the range and has to be stored like any other value.
    spin->setValue(0);
    m_page->apply();
    QCOMPARE(m_locator->refreshInterval(), 0);
    spin->setValue(15);
    m_page->apply();
    QCOMPARE(m_locator->refreshInterval(), 15);
}

QTEST_MAIN(tst_LocatorSettingsPage)

#include "tst_locatorsettingspage.moc"
