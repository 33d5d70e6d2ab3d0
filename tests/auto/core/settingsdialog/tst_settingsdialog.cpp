/*
 * Exercises the settings dialog and the keyword search of its pages with Qt Test. The dialog tests
 * register counting test pages in the plugin manager's object pool, ask
 * SettingsDialog::dialogFor() for a dialog at a page id, and read or click it through DialogView.
 * Some do this on a dialog that is never run, others from inside its modal loop by way of
 * runWith(). The settings, the object pool and finishedTitles outlive a single test, so init() and
 * cleanup() reset them around each one. Dialogs have to be gone before the pages they point to are
 * destroyed.
 */
#include <core/dialogs/ioptionspage.h>
#include <core/dialogs/settingsdialog.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/fancylineedit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Core;
using Core::Internal::SettingsDialog;
using ExtensionSystem::PluginManager;

namespace {

using WidgetFactory = std::function<QWidget *()>;

// The titles of the pages in the order their finish() ran.
QStringList finishedTitles;

// The widget is returned without a parent. The layout is installed on it and reparents the label,
// so deleting the widget frees all three.
QWidget *labelWidget(const QString &text)
{
    auto widget = new QWidget;
    auto layout = new QVBoxLayout(widget);
    layout->addWidget(new QLabel(text));
    return widget;
}

class TestPage : public IOptionsPage
{
public:
    TestPage(Id id, Id category, const QString &title, const QString &displayCategory,
             WidgetFactory factory)
        : m_factory(std::move(factory))
    {
        setId(id);
        setCategory(category);
        setDisplayName(title);
        setDisplayCategory(displayCategory);
    }

    QWidget *widget() override
    {
        // Builds again whenever no widget is alive, be it after finish() or because a parent
        // deleted it. A factory that returns null is asked anew on every call, which
        // keywordsOfNullWidget() counts.
        if (!m_widget) {
            ++widgetCalls;
            m_widget = m_factory();
        }
        return m_widget;
    }
    void apply() override
    {
        // Counted before the hook runs, because a hook may open a nested loop and the call must
        // already show up by then.
        ++applyCount;
        if (applyHook)
            applyHook();
    }
    void finish() override
    {
        ++finishCount;
        finishedTitles.append(displayName());
        // The hook comes before the deletion, so the page's widget still exists while a nested
        // request for the dialog is handled.
        if (finishHook)
            finishHook();
        // Deleting a null pointer is harmless, so pages that were never built can be finished too.
        // The QPointer clears itself, and a later widget() starts afresh.
        delete m_widget;
    }

    std::function<void()> applyHook;
    std::function<void()> finishHook;
    int widgetCalls = 0;
    int applyCount = 0;
    int finishCount = 0;

private:
    WidgetFactory m_factory;
    // A QPointer, because a parent widget may delete the page's widget first. It is null then, and
    // finish() does not delete it a second time.
    QPointer<QWidget> m_widget;
};

// A provider that records how often its pages are fetched, so that tests can tell a category that
// is merely listed from one that has been built.
class TestProvider : public IOptionsPageProvider
{
public:
    // The default id sorts behind the standard categories A.Env and B.Other. A test that needs the
    // provider in front passes an id such as 0.Early.
    explicit TestProvider(Id category = "D.Lazy")
    {
        setCategory(category);
        setDisplayCategory("Deferred");
    }

    QList<IOptionsPage *> pages() const override
    {
        ++pagesCalls;
        auto page = new TestPage("D.Page", category(), "Lazy", QString(),
                                 [] { return labelWidget("Made late"); });
        // The provider owns the page. A further call destroys the page handed out before, so
        // pointers from an earlier list must not be used after it.
        created.reset(page);
        return {page};
    }
    bool matches(const QString &text) const override
    {
        // The check runs from the fixed word to the search text: "la" matches since "lazy"
        // contains it, while "lazy page" does not. It needs no page, so filtering alone does not
        // raise pagesCalls.
        return QString("lazy").contains(text, Qt::CaseInsensitive);
    }

    // Mutable because pages() is const in the interface but has to count the call and keep the
    // page.
    mutable int pagesCalls = 0;
    mutable std::unique_ptr<TestPage> created;
};

// What the user sees of a dialog, read through its widgets.
struct DialogView
{
    // Holds plain pointers into the dialog. A view can be copied freely, for instance into a
    // timer's lambda, but is usable only as long as the dialog lives.
    explicit DialogView(SettingsDialog *dialog)
        : list(dialog->findChild<QListView *>())
        , filter(dialog->findChild<Utils::FancyLineEdit *>())
    {
        // The tab widgets hold stacked layouts of their own.
        for (QStackedLayout *layout : dialog->findChildren<QStackedLayout *>()) {
            // For a layout nested in another layout, parentWidget() gives the widget the outermost
            // one is installed on, so the dialog's stack is recognised even inside its main
            // layout.
            if (layout->parentWidget() == dialog)
                stack = layout;
        }
        // Limited to direct children, as a recursive search would also return the labels inside
        // the pages.
        const auto labels = dialog->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
        header = labels.isEmpty() ? nullptr : labels.first();
        buttons = dialog->findChild<QDialogButtonBox *>();
    }

    QStringList categories() const
    {
        QStringList names;
        // Reads the model the list is showing, so categories removed by a filter are missing here
        // as well.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names.append(list->model()->index(row, 0).data().toString());
        return names;
    }
    // Looked up anew on each call, so a view made earlier follows later page changes. Null if the
    // stack currently shows something other than a tab widget, as when no category is selected.
    QTabWidget *tabs() const { return qobject_cast<QTabWidget *>(stack->currentWidget()); }
    QStringList tabTitles(bool enabledOnly = false) const
    {
        QStringList titles;
        for (int tab = 0; tabs() && tab < tabs()->count(); ++tab) {
            if (!enabledOnly || tabs()->isTabEnabled(tab))
                titles.append(tabs()->tabText(tab));
        }
        return titles;
    }
    QString currentTab() const { return tabs() ? tabs()->tabText(tabs()->currentIndex()) : QString(); }
    // A failing QVERIFY records the failure and returns from this function alone; the caller
    // carries on with its next action.
    void selectTab(const QString &title) const
    {
        QVERIFY(tabs());
        const int tab = tabTitles().indexOf(title);
        QVERIFY(tab >= 0);
        tabs()->setCurrentIndex(tab);
    }
    // click() takes the same path as a user's click, and does nothing on a disabled button. The
    // button box must contain the button asked for, since button() returns null otherwise.
    void press(QDialogButtonBox::StandardButton button) const { buttons->button(button)->click(); }

    QListView *list;
    Utils::FancyLineEdit *filter;
    QStackedLayout *stack = nullptr;
    QLabel *header;
    QDialogButtonBox *buttons;
};

// Runs the dialog with the actions done from inside its modal loop. A dialog
// that the actions left open is cancelled, so that a failure cannot hang.
bool runWith(SettingsDialog *dialog, const std::function<void(const DialogView &)> &actions)
{
    // The timer is set before runModal() blocks and fires once its event loop runs. With the
    // dialog as context, the call is dropped if the dialog is destroyed first. The dialog is used
    // again after the actions, so they may close it but not delete it.
    QTimer::singleShot(0, dialog, [dialog, actions] {
        actions(DialogView(dialog));
        if (dialog->isVisible())
            dialog->reject();
    });
    return dialog->runModal();
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() and cleanup() around
// every test and every data row. A slot ending in _data feeds the test of the same name, so the
// two must be renamed together.
class tst_SettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keywords_data();
    void keywords();
    void keywordsOfNullWidget();
    void keywordsKeptAfterRebuild();

    void categoryAndTabOrder();
    void filter_data();
    void filter();
    void closing_data();
    void closing();
    void reopensAtLastPage();
    void reopensAtLastSize();
    void secondRequestWhileRunning();
    void requestWhileClosing_data();
    void requestWhileClosing();
    void duplicatePageId();
    void providerPages();
    void tallPageScrollsVertically();
    void pageOrderAcrossCategories();
    void filterByAnyPagesDisplayCategory();
    void providerPagesSortedInAndFetchedLate();
    void largePageAsksForAtMostTheLimit();

private:
    TestPage *addPage(Id id, Id category, const QString &title, const QString &displayCategory,
                      const QString &label);
    void addStandardPages();
    QSettings *settings() const { return PluginManager::settings(); }

    // Declared first and hence destroyed last, so the directory with the settings file outlives
    // the plugin manager.
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_manager;
    // Owns every object put into the pool, pages and providers alike, until cleanup().
    std::vector<std::unique_ptr<QObject>> m_pooled;
    // Looks up pages made by addPage() by title, without owning them. Pages that a test creates
    // itself are not in here, and a repeated title replaces the earlier entry.
    QHash<QString, TestPage *> m_pages;
};

void tst_SettingsDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_manager.reset(new PluginManager);
    // The file lies in the temporary directory, which keeps the tests away from the user's own
    // settings.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_SettingsDialog::init()
{
    // The dialog stores its last page and size here, and values left by one test would decide
    // where the next dialog opens.
    settings()->clear();
    finishedTitles.clear();
}

void tst_SettingsDialog::cleanup()
{
    // Dialogs that were run are waiting for deferred deletion. No event loop is running here, so
    // the events are sent by hand, while the pages still exist. Then the objects leave the pool,
    // and only after that are they destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &object : m_pooled)
        PluginManager::removeObject(object.get());
    m_pooled.clear();
    m_pages.clear();
}

TestPage *tst_SettingsDialog::addPage(Id id, Id category, const QString &title,
                                      const QString &displayCategory, const QString &label)
{
    // The label is captured by value, because the factory runs long after this function has
    // returned.
    auto page = new TestPage(id, category, title, displayCategory,
                             [label] { return labelWidget(label); });
    m_pooled.emplace_back(page);
    m_pages.insert(title, page);
    PluginManager::addObject(page);
    return page;
}

// Added against their order, so that the dialog has to sort.
void tst_SettingsDialog::addStandardPages()
{
    // Sorted, this gives the category A.Env with the tabs One, Two, Four, followed by B.Other with
    // Three. The expected values of many tests rest on this order.
    addPage("C.Three", "B.Other", "Three", "Other", "Other stuff");
    addPage("B.Two", "A.Env", "Two", "Environment", "Nothing special");
    addPage("A.One", "A.Env", "One", "Environment", "Frobnicate the widgets");
    addPage("C.Four", "A.Env", "Four", "Environment", "Quux rules (C++)");
}

void tst_SettingsDialog::keywords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matches");

    QTest::newRow("label") << "label" << "Patch command:" << "patch" << true;
    QTest::newRow("label-any-case") << "label" << "Patch command:" << "PATCH COMMAND" << true;
    QTest::newRow("mnemonic-dropped") << "label" << "&Patch command:" << "patch c" << true;
    QTest::newRow("mnemonic-in-search") << "label" << "&Patch command:" << "&patch" << false;
    // Both ampersands are dropped, not just one. "Save && Close" turns into "Save  Close" with two
    // spaces, which is why the next row searches with two.
    QTest::newRow("escaped-ampersand-gone") << "label" << "Save && Close" << "Save & Close" << false;
    QTest::newRow("escaped-ampersand-both-gone") << "label" << "Save && Close" << "save  close" << true;
    QTest::newRow("rich-text-keeps-markup") << "label" << "<b>Bold</b> move" << "<b>bold" << true;
    QTest::newRow("check-box") << "checkbox" << "Auto-&save" << "auto-save" << true;
    QTest::newRow("push-button") << "button" << "Reset Warnings" << "warnings" << true;
    QTest::newRow("group-box-title") << "group" << "Behavior" << "behav" << true;
    // The texts of combo boxes, radio buttons and line edits are not gathered as keywords, so
    // these rows expect no match for a text that is plainly there.
    QTest::newRow("combo-item") << "combo" << "Always Ask" << "always" << false;
    QTest::newRow("radio-button") << "radio" << "Always Ask" << "always" << false;
    QTest::newRow("line-edit") << "edit" << "Always Ask" << "always" << false;
    // An empty search is contained in any keyword, but there has to be one. A page with only a
    // line edit has none and does not match.
    QTest::newRow("empty-search-with-keyword") << "label" << "Anything" << "" << true;
    QTest::newRow("empty-search-without-keyword") << "edit" << "Anything" << "" << false;
}

void tst_SettingsDialog::keywords()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, search);

    TestPage page("X.Page", "X.Category", "Page", "Category", [kind, text] {
        auto widget = new QWidget;
        // Nested one level, so that the search has to recurse.
        auto inner = new QWidget(widget);
        if (kind == "label")
            new QLabel(text, inner);
        else if (kind == "checkbox")
            new QCheckBox(text, inner);
        else if (kind == "button")
            new QPushButton(text, inner);
        else if (kind == "group")
            new QGroupBox(text, inner);
        else if (kind == "combo")
            (new QComboBox(inner))->addItem(text);
        else if (kind == "radio")
            new QRadioButton(text, inner);
        else if (kind == "edit")
            new QLineEdit(text, inner);
        return widget;
    });

    QTEST(page.matches(search), "matches");
    // No dialog takes over the widget here, so finish() has to delete it.
    page.finish();
}

void tst_SettingsDialog::keywordsOfNullWidget()
{
    int calls = 0;
    TestPage page("X.Page", "X.Category", "Page", "Category", [&calls]() -> QWidget * {
        ++calls;
        return nullptr;
    });
    // Without a widget there are no keywords, so even the empty search fails, and the page's own
    // title "Page" does not count. Nothing is remembered either: each of the two searches asks the
    // factory again.
    QVERIFY(!page.matches(""));
    QVERIFY(!page.matches("Page"));
    QCOMPARE(calls, 2);
}

void tst_SettingsDialog::keywordsKeptAfterRebuild()
{
    QString text = "First text";
    // Captured by reference, so the widget built after finish() carries the changed text.
    TestPage page("X.Page", "X.Category", "Page", "Category", [&text] { return labelWidget(text); });
    QVERIFY(page.matches("first"));
    page.finish();

    text = "Second text";
    QVERIFY(page.widget());
    // The keywords come from the first widget searched and are kept from then on. The new widget's
    // text is not picked up, even though it has been built by now.
    QVERIFY(page.matches("first"));
    QVERIFY(!page.matches("second"));
    page.finish();
}

void tst_SettingsDialog::categoryAndTabOrder()
{
    addPage("Z.Page", "C.Third", "Last", "Beta", "z");
    addPage("Y.Page", "B.Second", "Middle", "Alpha", "y");
    addPage("b", "a.First", "Small b", "First", "b");
    // First in page order but without a display category, so the name "First" must come from the
    // page after it. The category id starts with a small letter: a case-sensitive sort would put
    // a.First behind C.Third.
    addPage("A", "a.First", "Capital A", QString(), "a");

    // This dialog is never run, so nothing schedules its deletion and the test has to own it.
    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "A"));
    const DialogView view(dialog.get());
    QCOMPARE(dialog->windowTitle(), QString("Options"));
    QCOMPARE(view.categories(), QStringList({"First", "Alpha", "Beta"}));
    QCOMPARE(view.header->text(), QString("First"));
    QCOMPARE(view.tabTitles(), QStringList({"Capital A", "Small b"}));
    QCOMPARE(view.currentTab(), QString("Capital A"));
    // Only the categories passed on the way to the page were built.
    QCOMPARE(m_pages.value("Middle")->widgetCalls, 0);
}

void tst_SettingsDialog::filter_data()
{
    QTest::addColumn<QString>("initialPage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("enabledTabs");
    QTest::addColumn<QString>("currentTab");

    QTest::newRow("keyword-moves-to-its-tab")
        << "B.Two" << "frobnic" << QStringList{"Environment"} << "Environment"
        << QStringList{"One"} << "One";
    // The text must be taken literally. As a Perl-style pattern, "(c++)" would match any c, such
    // as the one in "Frobnicate", and enable tab One too.
    QTest::newRow("keyword-with-regexp-characters")
        << "B.Two" << "(c++)" << QStringList{"Environment"} << "Environment"
        << QStringList{"Four"} << "Four";
    QTest::newRow("title-enables-its-tab")
        << "A.One" << "TWO" << QStringList{"Environment"} << "Environment"
        << QStringList{"Two"} << "Two";
    // The list looks at the display category, the tabs at the category id.
    QTest::newRow("display-category-keeps-category-only")
        << "B.Two" << "environ" << QStringList{"Environment"} << "Environment"
        << QStringList() << "Two";
    // "env" is part of the id A.Env, so every tab of the category stays enabled. "environ" in the
    // row above occurs in the display name alone, which keeps the category but enables no tab.
    QTest::newRow("category-id-enables-all-tabs")
        << "B.Two" << "env" << QStringList{"Environment"} << "Environment"
        << QStringList{"One", "Two", "Four"} << "Two";
    QTest::newRow("current-category-removed")
        << "A.One" << "other" << QStringList{"Other"} << "Other"
        << QStringList{"Three"} << "Three";
    // With no selection to keep, the dialog has to select the category that remains by itself.
    QTest::newRow("nothing-selected-before")
        << "X.Unknown" << "other" << QStringList{"Other"} << "Other"
        << QStringList{"Three"} << "Three";
    QTest::newRow("everything-removed")
        << "A.One" << "nowhere" << QStringList() << QString()
        << QStringList() << QString();
}

void tst_SettingsDialog::filter()
{
    QFETCH(QString, initialPage);
    QFETCH(QString, text);

    addStandardPages();
    std::unique_ptr<SettingsDialog> dialog(
        SettingsDialog::dialogFor(nullptr, Id::fromString(initialPage)));
    const DialogView view(dialog.get());
    // The results are read straight after this, without running an event loop, so the dialog must
    // filter synchronously.
    view.filter->setText(text);

    QTEST(view.categories(), "categories");
    QTEST(view.header->text(), "header");
    QTEST(view.tabTitles(true), "enabledTabs");
    QTEST(view.currentTab(), "currentTab");
}

void tst_SettingsDialog::closing_data()
{
    QTest::addColumn<bool>("withPages");
    // Actions are the words that closing() understands. The applied column names a page once per
    // apply() call, grouped in the fixed order One, Two, Three, Four, not in the order of the
    // calls.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("applied");

    // Once Apply has been pressed the result stays true, even if the dialog is cancelled
    // afterwards. Two was visited after Apply and is therefore not applied.
    QTest::newRow("apply-then-cancel")
        << true << QStringList{"apply", "tab:Two", "cancel"} << true << QStringList{"One"};
    QTest::newRow("ok-after-two-pages")
        << true << QStringList{"tab:Two", "ok"} << true << QStringList{"One", "Two"};
    QTest::newRow("apply-twice-then-ok")
        << true << QStringList{"apply", "apply", "ok"} << true << QStringList{"One", "One", "One"};
    // Tab Two lies between the current tab and the match; it must not count as visited.
    QTest::newRow("filter-jumps-to-match")
        << true << QStringList{"filter:quux", "ok"} << true << QStringList{"One", "Four"};
    QTest::newRow("cancel") << true << QStringList{"tab:Two", "cancel"} << false << QStringList();
    QTest::newRow("window-closed") << true << QStringList{"close"} << false << QStringList();
    // The second press arrives when the dialog is already closing and must not apply the pages
    // again. In the mixed rows below, the first button decides the result.
    QTest::newRow("ok-twice")
        << true << QStringList{"tab:Two", "ok", "ok"} << true << QStringList{"One", "Two"};
    QTest::newRow("cancel-then-ok")
        << true << QStringList{"tab:Two", "cancel", "ok"} << false << QStringList();
    QTest::newRow("ok-then-cancel")
        << true << QStringList{"ok", "cancel"} << true << QStringList{"One"};
    QTest::newRow("no-pages-ok") << false << QStringList{"ok"} << true << QStringList();
    QTest::newRow("no-pages-cancel") << false << QStringList{"cancel"} << false << QStringList();
}

void tst_SettingsDialog::closing()
{
    QFETCH(bool, withPages);
    QFETCH(QStringList, actions);

    if (withPages)
        addStandardPages();
    SettingsDialog *dialog = SettingsDialog::dialogFor(nullptr, "A.One");
    QPointer<SettingsDialog> guard(dialog);
    const bool result = runWith(dialog, [dialog, actions](const DialogView &view) {
        // "filter:quux" is cut to "quux" by mid(7), and "tab:Two" to "Two" by mid(4). Any word not
        // listed ends in selectTab(), so a misspelt action fails the test instead of passing
        // unnoticed.
        for (const QString &action : actions) {
            if (action == "apply")
                view.press(QDialogButtonBox::Apply);
            else if (action == "ok")
                view.press(QDialogButtonBox::Ok);
            else if (action == "cancel")
                view.press(QDialogButtonBox::Cancel);
            else if (action == "close")
                dialog->close();
            else if (action.startsWith("filter:"))
                view.filter->setText(action.mid(7));
            else
                view.selectTab(action.mid(4));
        }
    });
    QTEST(result, "result");

    QStringList applied;
    for (const QString &title : QStringList{"One", "Two", "Three", "Four"}) {
        if (TestPage *page = m_pages.value(title)) {
            for (int i = 0; i < page->applyCount; ++i)
                applied.append(title);
            // Every page is finished exactly once, whether or not it was visited and however the
            // dialog was closed. With no pages, value() returns null and the loop checks nothing.
            QCOMPARE(page->finishCount, 1);
        }
    }
    QTEST(applied, "applied");

    // runModal() must leave the dialog alive when it returns, as callers may still use it. It goes
    // away with the deferred delete event sent next.
    QVERIFY(guard);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

void tst_SettingsDialog::reopensAtLastPage()
{
    addStandardPages();
    runWith(SettingsDialog::dialogFor(nullptr, "C.Three"),
            [](const DialogView &view) { view.press(QDialogButtonBox::Cancel); });
    // The page is remembered after Cancel too, not just after OK.
    QCOMPARE(settings()->value("General/LastPreferencePage").toString(), QString("C.Three"));

    QString header;
    QString tab;
    // An empty id asks for the page stored by the previous dialog.
    runWith(SettingsDialog::dialogFor(nullptr, Id()), [&](const DialogView &view) {
        header = view.header->text();
        tab = view.currentTab();
        view.press(QDialogButtonBox::Cancel);
    });
    QCOMPARE(header, QString("Other"));
    QCOMPARE(tab, QString("Three"));

    // A page nobody has selects nothing (until the list gets the focus).
    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "X.Unknown"));
    const DialogView view(dialog.get());
    QCOMPARE(view.header->text(), QString());
    QCOMPARE(view.stack->currentIndex(), 0);
}

void tst_SettingsDialog::reopensAtLastSize()
{
    addStandardPages();
    const QSize size(1100, 900);
    runWith(SettingsDialog::dialogFor(nullptr, "A.One"), [size](const DialogView &view) {
        // The list's window is the dialog itself. The size must not be below the dialog's minimum,
        // or resize() would enlarge it and the comparison would fail.
        view.list->window()->resize(size);
        view.press(QDialogButtonBox::Ok);
    });
    QCOMPARE(settings()->value("Core/PreferenceDialogSize").toSize(), size);

    QSize reopened;
    runWith(SettingsDialog::dialogFor(nullptr, "A.One"), [&reopened](const DialogView &view) {
        reopened = view.list->window()->size();
        view.press(QDialogButtonBox::Cancel);
    });
    QCOMPARE(reopened, size);
}

void tst_SettingsDialog::secondRequestWhileRunning()
{
    addStandardPages();
    SettingsDialog *dialog = SettingsDialog::dialogFor(nullptr, "A.One");
    SettingsDialog *second = nullptr;
    QString tab;
    bool secondResult = false;
    const bool firstResult = runWith(dialog, [&](const DialogView &view) {
        // While a dialog is running, dialogFor() returns that same dialog and moves it to the
        // requested page.
        second = SettingsDialog::dialogFor(nullptr, "C.Three");
        tab = view.currentTab();
        // Queued before the nested runModal(), which blocks until the dialog closes. This one OK
        // ends both calls, each returning true, and applies page Three once.
        QTimer::singleShot(0, dialog, [view] { view.press(QDialogButtonBox::Ok); });
        secondResult = second->runModal();
    });
    QCOMPARE(second, dialog);
    QCOMPARE(tab, QString("Three"));
    QVERIFY(firstResult);
    QVERIFY(secondResult);
    QCOMPARE(m_pages.value("Three")->applyCount, 1);
}

// A page's apply() may run a message box whose button asks for the settings
// again; the dialog is closing then, and the request must not wait for a
// close that its buttons can no longer bring.
void tst_SettingsDialog::requestWhileClosing_data()
{
    QTest::addColumn<bool>("ok");

    QTest::newRow("from-apply-after-ok") << true;
    QTest::newRow("from-finish-after-cancel") << false;
}

void tst_SettingsDialog::requestWhileClosing()
{
    QFETCH(bool, ok);

    addStandardPages();
    SettingsDialog *dialog = SettingsDialog::dialogFor(nullptr, "A.One");
    QPointer<SettingsDialog> guard(dialog);
    bool nestedReturned = false;
    bool nestedResult = false;
    bool stuck = false;
    // Runs inside apply() or finish(), when the dialog is already closing. Expected is that the
    // nested runModal() returns at once, before either timer fires. If it waits instead, Cancel
    // gets its chance first, then the second timer marks the test as stuck and ends the loop with
    // done().
    const auto askAgain = [&] {
        QTimer::singleShot(0, dialog, [dialog] { DialogView(dialog).press(QDialogButtonBox::Cancel); });
        QTimer::singleShot(0, dialog, [&] {
            if (!nestedReturned) {
                stuck = true;
                dialog->done(QDialog::Rejected);
            }
        });
        nestedResult = SettingsDialog::dialogFor(nullptr, "C.Three")->runModal();
        nestedReturned = true;
    };
    // OK applies the visited page One, so its apply() can ask again. Cancel applies nothing, which
    // leaves finish() as the place to do so.
    if (ok)
        m_pages.value("One")->applyHook = askAgain;
    else
        m_pages.value("One")->finishHook = askAgain;
    const bool result = runWith(dialog, [ok](const DialogView &view) {
        view.press(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    QVERIFY(!stuck);
    QVERIFY(nestedReturned);
    // The nested call reports the outcome already settled by the outer button: true from apply()
    // after OK, false from finish() after Cancel.
    QCOMPARE(nestedResult, ok);
    QCOMPARE(result, ok);
    QCOMPARE(m_pages.value("One")->applyCount, ok ? 1 : 0);
    QCOMPARE(m_pages.value("One")->finishCount, 1);
}

void tst_SettingsDialog::duplicatePageId()
{
    addPage("A.One", "A.Env", "One", "Environment", "first");
    addPage("A.One", "A.Env", "Again", "Environment", "second");

    // Both messages have to be announced before the dialog is created, and the test fails if one
    // does not appear. The pattern leaves the path and line number open. Despite the clash, both
    // pages get a tab.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        "^SOFT ASSERT: \"!m_pageIds.contains\\(page->id\\(\\)\\)\" in file .*settingsdialog.cpp, line \\d+$"));
    QTest::ignoreMessage(QtWarningMsg, "duplicate options page id 'A.One'");
    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "A.One"));
    QCOMPARE(DialogView(dialog.get()).tabTitles().size(), 2);
}

void tst_SettingsDialog::providerPages()
{
    addStandardPages();
    auto provider = new TestProvider;
    m_pooled.emplace_back(provider);
    PluginManager::addObject(provider);

    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "A.One"));
    const DialogView view(dialog.get());
    QCOMPARE(view.categories(), QStringList({"Environment", "Other", "Deferred"}));
    QCOMPARE(provider->pagesCalls, 0);

    view.filter->setText("lazy");
    QCOMPARE(view.categories(), QStringList{"Deferred"});
    QCOMPARE(provider->pagesCalls, 1);
    QCOMPARE(view.tabTitles(true), QStringList{"Lazy"});

    // Asked once per dialog, also when its page is selected.
    view.filter->setText(QString());
    // The returned pointer is not needed: an existing dialog is reused even if it is not running,
    // so the view already shows the result.
    SettingsDialog::dialogFor(nullptr, "D.Page");
    QCOMPARE(view.header->text(), QString("Deferred"));
    QCOMPARE(provider->pagesCalls, 1);
}

void tst_SettingsDialog::tallPageScrollsVertically()
{
    auto page = new TestPage("A.Tall", "A.Env", "Tall", "Environment", [] {
        auto widget = new QWidget;
        auto layout = new QVBoxLayout(widget);
        auto tall = new QWidget;
        // Narrow enough for the width limit but far too high, so only vertical scrolling is called
        // for.
        tall->setMinimumSize(300, 2000);
        layout->addWidget(tall);
        return widget;
    });
    m_pooled.emplace_back(page);
    PluginManager::addObject(page);

    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "A.Tall"));
    auto area = dialog->findChild<QScrollArea *>();
    QVERIFY(area);
    QVERIFY(area->minimumSizeHint().width() <= 810);
    QCOMPARE(area->minimumSizeHint().height(), 450);

    dialog->resize(700, 500);
    dialog->show();
    // Scroll bars report themselves visible only once the window is shown and laid out, so the
    // checks below have to wait for it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // The page keeps the full height it needs and takes the width the viewport has left beside the
    // scroll bar, so nothing is cut off at the side.
    QCOMPARE(area->widget()->height(), area->widget()->minimumSizeHint().height());
    QCOMPARE(area->widget()->width(), area->viewport()->width());
}

void tst_SettingsDialog::pageOrderAcrossCategories()
{
    // Added against page order; "a.First" precedes "B.Second" ignoring case,
    // while the later category's page id precedes the others.
    addPage("Z.Page", "a.First", "First Z", "First", "y");
    addPage("B.Page", "a.First", "First B", "Also first", "z");
    addPage("A.Page", "B.Second", "Second A", "Second", "x");

    bool rowsHighEnough = false;
    QIcon icon;
    runWith(SettingsDialog::dialogFor(nullptr, "Z.Page"), [&](const DialogView &view) {
        // The first page in page order names the category.
        QCOMPARE(view.categories(), QStringList({"Also first", "Second"}));
        // Kept in a local for checking after the loop. A failed QCOMPARE above only leaves the
        // lambda, and runWith() then cancels the dialog.
        rowsHighEnough = view.list->sizeHintForRow(0) >= 32;
        icon = view.list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        view.press(QDialogButtonBox::Cancel);
    });
    QVERIFY(rowsHighEnough);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(24, 24)));
    // Pages are finished by category first and by page id within it. Sorting by page id alone
    // would put "Second A" (A.Page) in front.
    QCOMPARE(finishedTitles, QStringList({"First B", "First Z", "Second A"}));
}

void tst_SettingsDialog::filterByAnyPagesDisplayCategory()
{
    addPage("A.One", "A.Env", "One", "Environment", "first");
    // Its display category differs from that of A.One, which comes first and names the category.
    // Searching for "locations" must still find the category, listed as "Environment".
    addPage("B.Two", "A.Env", "Two", "Locations", "second");
    addPage("C.Three", "B.Other", "Three", "Other", "third");

    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "C.Three"));
    const DialogView view(dialog.get());
    view.filter->setText("locations");
    QCOMPARE(view.categories(), QStringList{"Environment"});
    QCOMPARE(view.header->text(), QString("Environment"));
}

void tst_SettingsDialog::providerPagesSortedInAndFetchedLate()
{
    addStandardPages();
    auto provider = new TestProvider("0.Early");
    m_pooled.emplace_back(provider);
    PluginManager::addObject(provider);
    // Shares the provider's category, whose name in the list comes from this page and not from the
    // provider's "Deferred".
    addPage("Z.Eager", "0.Early", "Eager", "Early", "eager");

    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "C.Three"));
    const DialogView view(dialog.get());
    QCOMPARE(view.categories(), QStringList({"Early", "Environment", "Other"}));
    // Found without building the provider's category listed before it.
    QCOMPARE(view.header->text(), QString("Other"));
    QCOMPARE(provider->pagesCalls, 0);

    // The id D.Page is known only after the provider has been asked, so the dialog has to fetch
    // the pages to find it.
    SettingsDialog::dialogFor(nullptr, "D.Page");
    QCOMPARE(provider->pagesCalls, 1);
    QCOMPARE(view.header->text(), QString("Early"));
    // The late page is sorted in by id, D.Page before Z.Page, rather than appended behind the page
    // known from the start.
    QCOMPARE(view.tabTitles(), QStringList({"Lazy", "Eager"}));
    QCOMPARE(view.currentTab(), QString("Lazy"));
}

void tst_SettingsDialog::largePageAsksForAtMostTheLimit()
{
    auto page = new TestPage("A.Large", "A.Env", "Large", "Environment", [] {
        auto widget = new QWidget;
        auto layout = new QVBoxLayout(widget);
        auto large = new QWidget;
        // Exceeds the limit in both directions, so the hint must be exactly 810 by 450. The tall
        // page above can check its width only against an upper bound.
        large->setMinimumSize(2000, 2000);
        layout->addWidget(large);
        return widget;
    });
    m_pooled.emplace_back(page);
    PluginManager::addObject(page);

    std::unique_ptr<SettingsDialog> dialog(SettingsDialog::dialogFor(nullptr, "A.Large"));
    auto area = dialog->findChild<QScrollArea *>();
    QVERIFY(area);
    QCOMPARE(area->minimumSizeHint(), QSize(810, 450));
}

QTEST_MAIN(tst_SettingsDialog)

#include "tst_settingsdialog.moc"
