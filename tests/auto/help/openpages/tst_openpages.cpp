// The open pages of the Help mode over a real help file: the pages restored
// from the last run, closing and switching pages, and what the list shows.
// The picture openpages.png of the Help mode's widget is saved beside the test.

#include <auto/help/helpwidgetenvironment.h>
#include <core/icore.h>
#include <core/fancytabwidget.h>
#include <core/modemanager.h>
#include <help/centralwidget.h>
#include <help/helpmode.h>
#include <help/helpviewer.h>
#include <help/helpwidget.h>
#include <help/localhelpmanager.h>
#include <help/openpagesmanager.h>
#include <help/openpagesmodel.h>
#include <help/openpagesswitcher.h>
#include <help/openpageswidget.h>

#include <testlib/contextmenu.h>

#include <testlib/requiretool.h>

#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Help::Internal;

namespace {

using Urls = QList<QUrl>;
using Scales = QList<qreal>;

// The address is a string because the stored last pages are a string list; tests wrap it in a QUrl
// where they compare or open pages.
QString page(const char *name)
{
    return HelpFixture::url(QLatin1String(name));
}

} // namespace

// Most tests go the same way: createPages() or restorePages() fills the manager, one action is
// triggered through the manager, a viewer or a widget, and sources() reads the result back from
// the central widget. verifyInStep() then checks that model, stack, combo box and list still
// match. The help environment is set up once and shared by all tests, while the open pages are
// started and the central widget is built anew for every test and data row, so expected page lists
// are complete and row numbers start at 0.
class tst_OpenPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls init() before and cleanup() after each test function, and for data-driven ones
    // once per data row.
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name plus "_data", so the two must be renamed
    // together.
    void restorePages_data();
    void restorePages();
    void restoreAfterNewPage();
    void closePagesExcept();
    void closeCurrentPage();
    void closeLastPageReturnsToEditMode();
    void gotoNextAndPreviousPage();
    void newPageRequested_data();
    void newPageRequested();
    void pageTitles_data();
    void pageTitles();
    void pagesListMenu_data();
    void pagesListMenu();
    void comboBoxMenu();
    void switcherKeys_data();
    void switcherKeys();
    void picture();

private:
    OpenPagesManager &manager() const { return OpenPagesManager::instance(); }
    // The model has no accessor here and is reached through the combo box it feeds. The cast gives
    // null if the combo box ever gets a model of another type.
    OpenPagesModel *model() const
    {
        return qobject_cast<OpenPagesModel *>(manager().comboBox()->model());
    }
    QTreeView *pagesList() const { return qobject_cast<QTreeView *>(manager().pagesWidget()); }
    Urls sources() const;
    void createPages(const QStringList &pages);
    // Call this after any action that adds, closes or switches pages.
    void verifyInStep() const;

    HelpWidgetEnvironment m_environment;
    // Owned here and replaced for every test; viewers obtained from it must not be kept beyond the
    // test.
    std::unique_ptr<CentralWidget> m_central;
};

// Test mode comes first, so that the standard paths already point to the test locations when the
// environment is set up. The home page b.html set here is what the rows of restorePages_data()
// expect whenever the home page is shown.
void tst_OpenPages::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // generator() is empty when the tool is neither on the PATH nor in /usr/lib/qt5/bin.
    VORTANE_REQUIRE_TOOL(!QchBuilder::generator().isEmpty(), "qhelpgenerator");
    QString error;
    QVERIFY2(m_environment.setUp(&error), qPrintable(error));
    LocalHelpManager::setHomePage(page("b.html"));
}

void tst_OpenPages::cleanupTestCase()
{
    m_environment.tearDown();
}

void tst_OpenPages::init()
{
    // closeLastPageReturnsToEditMode() switches this on, and the setting would otherwise last into
    // the tests after it.
    LocalHelpManager::setReturnOnClose(false);
    m_environment.startOpenPages();
    m_central = std::make_unique<CentralWidget>(Core::Context("Help Mode"));
}

void tst_OpenPages::cleanup()
{
    // Without this, the next init() would construct its new central widget while the old one still
    // existed, because make_unique() runs before the assignment drops the old object. QtTest calls
    // cleanup() after a failed test as well.
    m_central.reset();
}

// Reads the viewers of the central widget and not the model, so a comparison shows that the pages
// really arrived in the stack, and in which order.
Urls tst_OpenPages::sources() const
{
    Urls urls;
    for (int i = 0; i < m_central->viewerCount(); ++i)
        urls.append(m_central->viewerAt(i)->source());
    return urls;
}

// Pages are added in list order to those already open. Tests that depend on a certain current page
// set it afterwards with setCurrentPage().
void tst_OpenPages::createPages(const QStringList &pages)
{
    for (const QString &url : pages)
        QVERIFY(manager().createPage(QUrl(url)));
}

// The model, the central widget's stack, the combo box and the list agree.
void tst_OpenPages::verifyInStep() const
{
    // The counts are compared first, because a mismatch returns at once and the loop below can
    // then use each row as an index into both.
    QCOMPARE(model()->rowCount(), m_central->viewerCount());
    for (int i = 0; i < model()->rowCount(); ++i)
        QCOMPARE(model()->pageAt(i), m_central->viewerAt(i));
    QCOMPARE(manager().comboBox()->currentIndex(), m_central->currentIndex());
    const QModelIndexList selected = pagesList()->selectionModel()->selectedRows();
    // Has to precede first(), which must not be called on an empty list.
    QCOMPARE(selected.count(), 1);
    // Selection and current index are separate states of a selection model, so one can be right
    // while the other lags behind; both are checked.
    QCOMPARE(selected.first().row(), m_central->currentIndex());
    // Return in the list opens its current row.
    QCOMPARE(pagesList()->currentIndex().row(), m_central->currentIndex());
}

void tst_OpenPages::restorePages_data()
{
    QTest::addColumn<int>("startOption");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("zoom");
    // "tab" counts in the stored list, "current" in the list of pages that are really opened. The
    // two differ once a missing page is dropped.
    QTest::addColumn<int>("tab");
    QTest::addColumn<Urls>("pages");
    QTest::addColumn<Scales>("scales");
    QTest::addColumn<int>("current");

    const QString index = page("index.html");
    const QString a = page("a.html");
    const QString b = page("b.html");
    const QString missing = page("missing.html");
    // Stored as int because QtTest wants the type of a value to match its column exactly; the enum
    // values further down are cast for the same reason.
    const int lastTabs = LocalHelpManager::ShowLastSessionTabs;

    // Stored tab 2 is a.html. With missing.html dropped, a.html moves from row 2 to row 1, so 1 is
    // current.
    QTest::newRow("missing-page") << lastTabs << QStringList{index, missing, a} << QString()
                                  << 2 << Urls{QUrl(index), QUrl(a)} << Scales{0, 0} << 1;
    // Here the selected page is itself the dropped one, at stored tab 1; the page before it, row
    // 0, becomes current.
    QTest::newRow("missing-page-selected") << lastTabs << QStringList{index, missing, a}
                                           << QString() << 1 << Urls{QUrl(index), QUrl(a)}
                                           << Scales{0, 0} << 0;
    // Tab 5 with two pages ends on the last row, 1.
    QTest::newRow("tab-past-end") << lastTabs << QStringList{index, a} << QString() << 5
                                  << Urls{QUrl(index), QUrl(a)} << Scales{0, 0} << 1;
    // A negative tab ends on the first row.
    QTest::newRow("negative-tab") << lastTabs << QStringList{index, a} << QString() << -1
                                  << Urls{QUrl(index), QUrl(a)} << Scales{0, 0} << 0;
    // The viewer keeps whole zoom steps; the missing ones are 0.
    QTest::newRow("short-zoom") << lastTabs << QStringList{index, a, b} << "1.5" << 0
                                << Urls{QUrl(index), QUrl(a), QUrl(b)} << Scales{1, 0, 0} << 0;
    // A zoom belongs to its stored page, also past a dropped one.
    QTest::newRow("zoom-past-missing") << lastTabs << QStringList{index, missing, a} << "1|2|3"
                                       << 0 << Urls{QUrl(index), QUrl(a)} << Scales{1, 3} << 0;
    // The blank page is in no help file, yet it must not be dropped like a missing one.
    QTest::newRow("blank-kept") << lastTabs << QStringList{"about:blank"} << QString() << 0
                                << Urls{QUrl("about:blank")} << Scales{0} << 0;
    // When no stored page survives, the home page is opened, so the list never ends up empty.
    QTest::newRow("all-missing") << lastTabs << QStringList{missing} << QString() << 0
                                 << Urls{QUrl(b)} << Scales{0} << 0;
    // The stored tab 3 means nothing without stored pages; the home page that steps in is row 0.
    QTest::newRow("none-stored") << lastTabs << QStringList() << QString() << 3
                                 << Urls{QUrl(b)} << Scales{0} << 0;
    // With this option the stored index.html is ignored, even though it exists.
    QTest::newRow("home-page") << int(LocalHelpManager::ShowHomePage) << QStringList{index}
                               << QString() << 0 << Urls{QUrl(b)} << Scales{0} << 0;
    QTest::newRow("blank-page") << int(LocalHelpManager::ShowBlankPage) << QStringList{index}
                                << QString() << 0 << Urls{QUrl("about:blank")} << Scales{0}
                                << 0;
}

void tst_OpenPages::restorePages()
{
    QFETCH(int, startOption);
    QFETCH(QStringList, stored);
    QFETCH(QString, zoom);
    QFETCH(int, tab);
    QFETCH(Urls, pages);
    QFETCH(Scales, scales);
    QFETCH(int, current);

    // All four settings are written for every row, since they outlast a row, and before
    // restorePages(), which works from them.
    LocalHelpManager::setStartOption(startOption);
    LocalHelpManager::setLastShownPages(stored);
    Core::ICore::settings()->setValue("Help/LastShownPagesZoom", zoom);
    LocalHelpManager::setLastSelectedTab(tab);

    // However many pages are restored or dropped, the whole restore is announced once.
    QSignalSpy changed(&manager(), &OpenPagesManager::pagesChanged);
    manager().restorePages();
    QCOMPARE(changed.count(), 1);

    QCOMPARE(sources(), pages);
    Scales actualScales;
    for (int i = 0; i < m_central->viewerCount(); ++i)
        actualScales.append(m_central->viewerAt(i)->scale());
    QCOMPARE(actualScales, scales);
    QCOMPARE(m_central->currentIndex(), current);
    verifyInStep();
}

// A Control-click in the pane beside the editor opens a page of the Help mode
// before the mode was ever shown; the restore comes later and adds its own.
void tst_OpenPages::restoreAfterNewPage()
{
    LocalHelpManager::setStartOption(LocalHelpManager::ShowLastSessionTabs);
    // With a.html opened first, the restored pages land behind it at rows 1 and 2. Stored tab 1 is
    // b.html, the second restored page, and so becomes row 2.
    LocalHelpManager::setLastShownPages({page("index.html"), page("b.html")});
    Core::ICore::settings()->setValue("Help/LastShownPagesZoom", QString());
    LocalHelpManager::setLastSelectedTab(1);

    createPages({page("a.html")});
    manager().restorePages();
    QCOMPARE(sources(), (Urls{QUrl(page("a.html")), QUrl(page("index.html")),
                              QUrl(page("b.html"))}));
    // The stored tab counts the restored pages.
    QCOMPARE(m_central->currentIndex(), 2);
    verifyInStep();

    // Every page is in the widget once: one change, one signal.
    manager().setCurrentPage(0);
    // The spy is created after the switch to row 0, so that only the change of source below is
    // counted.
    QSignalSpy changed(m_central.get(), &HelpWidget::sourceChanged);
    model()->pageAt(0)->setSource(QUrl(page("b.html")));
    QCOMPARE(changed.count(), 1);
}

void tst_OpenPages::closePagesExcept()
{
    createPages({page("index.html"), page("a.html"), page("b.html")});
    // Starts on a page that is about to be closed, so the current page has to move to the one that
    // is kept.
    manager().setCurrentPage(0);
    QSignalSpy changed(&manager(), &OpenPagesManager::pagesChanged);

    // The kept page is at row 1 now and at row 0 as soon as index.html is gone, so its index is
    // only good for the state before the call.
    manager().closePagesExcept(model()->index(1, 0));
    QCOMPARE(sources(), Urls{QUrl(page("a.html"))});
    // One signal for each closed page: three pages less the one kept.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_central->currentViewer(), model()->pageAt(0));
    verifyInStep();

    // With one page left there is nothing to close.
    manager().closePagesExcept(model()->index(0, 0));
    QCOMPARE(model()->rowCount(), 1);
}

void tst_OpenPages::closeCurrentPage()
{
    createPages({page("index.html")});
    // Return-on-close is off: the last page stays and nothing else happens.
    manager().closeCurrentPage();
    QCOMPARE(sources(), Urls{QUrl(page("index.html"))});

    // These join the page that was left, giving index, a, b; closing row 1 then removes a.html.
    createPages({page("a.html"), page("b.html")});
    manager().setCurrentPage(1);
    manager().closeCurrentPage();
    QCOMPARE(sources(), (Urls{QUrl(page("index.html")), QUrl(page("b.html"))}));
    verifyInStep();

    // Removed viewers go through the event loop.
    QPointer<HelpViewer> removed = model()->pageAt(0);
    manager().closePage(model()->index(0, 0));
    // The test function does not return to the event loop, so the pending deletion has to be
    // delivered by hand. The event type is named because processEvents() leaves deferred deletions
    // alone. Only then does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!removed);
    QCOMPARE(sources(), Urls{QUrl(page("b.html"))});
    verifyInStep();
}

// Builds a small mode manager with an edit and a help mode, makes Help current and closes the only
// page with return-on-close on. The mode must change to Edit while the page itself stays open.
void tst_OpenPages::closeLastPageReturnsToEditMode()
{
    Core::Internal::FancyTabWidget modeStack;
    Core::ModeManager modeManager(nullptr, &modeStack);
    Core::ModeManager::init();
    Core::IMode edit;
    edit.setId("Edit");
    edit.setPriority(90);
    // The mode stack is the parent and deletes the widget.
    edit.setWidget(new QWidget(&modeStack));
    HelpMode help;
    help.setWidget(new QWidget(&modeStack));
    ExtensionSystem::PluginManager::addObject(&edit);
    ExtensionSystem::PluginManager::addObject(&help);
    Core::ModeManager::activateMode("Help");
    // Makes sure the test really starts in Help; otherwise the check for the edit mode below could
    // pass without any switch.
    QCOMPARE(Core::ModeManager::currentMode(), &help);

    createPages({page("index.html")});
    LocalHelpManager::setReturnOnClose(true);
    manager().closeCurrentPage();
    QCOMPARE(Core::ModeManager::currentMode(), &edit);
    QCOMPARE(sources(), Urls{QUrl(page("index.html"))});

    // The modes are local objects that the plugin manager only points to, so they have to be taken
    // out before they go out of scope.
    ExtensionSystem::PluginManager::removeObject(&help);
    ExtensionSystem::PluginManager::removeObject(&edit);
}

void tst_OpenPages::gotoNextAndPreviousPage()
{
    createPages({page("index.html"), page("a.html"), page("b.html")});
    manager().setCurrentPage(0);

    // No modifier held: the switch happens at once, next going one row up.
    manager().gotoNextPage();
    // Going up from row 0 wraps round to the last row, 2.
    QCOMPARE(m_central->currentIndex(), 2);
    manager().gotoNextPage();
    QCOMPARE(m_central->currentIndex(), 1);
    manager().gotoPreviousPage();
    QCOMPARE(m_central->currentIndex(), 2);
    manager().gotoPreviousPage();
    // The other direction wraps as well: from row 2 down to row 0.
    QCOMPARE(m_central->currentIndex(), 0);
    verifyInStep();
}

// Control or middle click on a link, in a page of the Help mode or in the
// viewer of the pane beside the editor or of a separate window.
void tst_OpenPages::newPageRequested_data()
{
    // -1 stands for the open page itself; a value from 0 up is the style of a separate help widget
    // to create.
    QTest::addColumn<int>("requester");

    QTest::newRow("mode-page") << -1;
    QTest::newRow("side-bar") << int(HelpWidget::SideBarStyle);
    QTest::newRow("window") << int(HelpWidget::WindowStyle);
}

void tst_OpenPages::newPageRequested()
{
    QFETCH(int, requester);

    createPages({page("index.html")});
    // Declared outside the branch so that the widget, and with it its viewer, lives until the
    // checks are done.
    std::unique_ptr<HelpWidget> widget;
    HelpViewer *viewer = model()->pageAt(0);
    if (requester >= 0) {
        const auto style = HelpWidget::Style(requester);
        widget = std::make_unique<HelpWidget>(Core::Context("Help.Test"), style);
        viewer = widget->currentViewer();
        QVERIFY(viewer);
    }
    // Emitting the signal directly replaces the click, so the test covers what follows the request
    // and not the mouse handling.
    emit viewer->newPageRequested(QUrl(page("a.html")));
    QCOMPARE(sources(), (Urls{QUrl(page("index.html")), QUrl(page("a.html"))}));
    QCOMPARE(m_central->currentIndex(), 1);
    verifyInStep();
    // The new page belongs to the Help mode alone; the widget that asked for it keeps its single
    // viewer.
    if (widget)
        QCOMPARE(widget->viewerCount(), 1);
}

void tst_OpenPages::pageTitles_data()
{
    // The entity in the first row is decoded to one ampersand in the title, which the model then
    // doubles: "&amp;" becomes "&" and is handed out as "&&".
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("display");

    // The combo box shows a doubled ampersand once.
    QTest::newRow("ampersand") << "<html><head><title>Tom &amp; Jerry</title></head></html>"
                               << "Tom && Jerry";
    QTest::newRow("untitled") << "<html><body>no title</body></html>" << "(Untitled)";
}

void tst_OpenPages::pageTitles()
{
    QFETCH(QString, html);
    QFETCH(QString, display);

    createPages({page("index.html")});
    const QModelIndex row = model()->index(0, 0);
    QCOMPARE(row.data().toString(), QString("Index Page"));
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), page("index.html"));
    // Column 1 belongs to the close button and carries no text.
    QVERIFY(!model()->index(0, 1).data().isValid());

    // Created after the page is open, so it counts only the update caused by the new title.
    QSignalSpy dataChanged(model(), &QAbstractItemModel::dataChanged);
    HelpViewer *viewer = model()->pageAt(0);
    viewer->setHtml(html);
    emit viewer->titleChanged();
    QCOMPARE(dataChanged.count(), 1);
    // The index taken at the start can still be used, since no row was added, removed or moved.
    QCOMPARE(row.data().toString(), display);
    QCOMPARE(manager().comboBox()->currentText(), display);
}

void tst_OpenPages::pagesListMenu_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("signal");

    // With a single page both entries carry a leading dash in the returned list, and choosing one
    // emits nothing: an empty signal name makes both expected counts 0.
    QTest::newRow("one-page") << 1 << "Close Index Page"
                              << QStringList{"-Close Index Page", "-Close All Except Index Page"}
                              << QString();
    QTest::newRow("close") << 2 << "Close Index Page"
                           << QStringList{"Close Index Page", "Close All Except Index Page"}
                           << "closePage";
    QTest::newRow("close-others") << 2 << "Close All Except Index Page"
                                  << QStringList{"Close Index Page",
                                                 "Close All Except Index Page"}
                                  << "closePagesExcept";
}

void tst_OpenPages::pagesListMenu()
{
    QFETCH(int, pages);
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    QFETCH(QString, signal);

    // mid() cuts the list to the wanted number of pages, so 1 leaves only index.html.
    createPages(QStringList{page("index.html"), page("a.html")}.mid(0, pages));
    // A list of its own on the shared model. Its signals reach only the spies, so no page is
    // closed and the indexes stay good for the checks below.
    OpenPagesWidget list(model());
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy closePage(&list, &OpenPagesWidget::closePage);
    QSignalSpy closePagesExcept(&list, &OpenPagesWidget::closePagesExcept);

    // Asked over the close-button column, the menu is about the row's page.
    const QPoint pos = list.visualRect(model()->index(0, 1)).center();
    QCOMPARE(TestLib::useWidgetContextMenu(list.viewport(), pos, choice), entries);
    // Checking both spies also catches an entry that sends the wrong signal or both of them.
    QCOMPARE(closePage.count(), signal == "closePage" ? 1 : 0);
    QCOMPARE(closePagesExcept.count(), signal == "closePagesExcept" ? 1 : 0);
    // The menu was asked for at column 1, but the signal has to carry column 0 of that row.
    for (const QSignalSpy *spy : {&closePage, &closePagesExcept}) {
        if (!spy->isEmpty())
            QCOMPARE(spy->at(0).at(0).toModelIndex(), model()->index(0, 0));
    }

    // The switcher's list offers no menu.
    list.setContextMenuAllowed(false);
    QVERIFY(TestLib::useWidgetContextMenu(list.viewport(), pos).isEmpty());
}

void tst_OpenPages::comboBoxMenu()
{
    createPages({page("index.html"), page("a.html")});
    manager().setCurrentPage(0);
    QComboBox *box = manager().comboBox();
    // Emptied first, so that text left from earlier cannot satisfy the check at the end.
    QApplication::clipboard()->clear();

    // Where the menu is asked for does not matter: it copies the current page.
    const QStringList entries = TestLib::useWidgetContextMenu(
        box, QPoint(box->width() - 2, box->height() / 2), "Copy Full Path to Clipboard");
    QCOMPARE(entries, QStringList{"Copy Full Path to Clipboard"});
    QCOMPARE(QApplication::clipboard()->text(), page("index.html"));
}

void tst_OpenPages::switcherKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("visible");

    // Key codes; the switcher starts on the first of three pages, one row
    // down, as the previous-page command leaves it.
    QTest::newRow("release-control") << QList<int>{Qt::Key_Control} << 1 << false;
    // Tab moves from row 1 to row 2, and the release opens it.
    QTest::newRow("tab-then-release") << QList<int>{Qt::Key_Tab, Qt::Key_Control} << 2 << false;
    // Backtab moves from row 1 back to row 0, and the release opens that.
    QTest::newRow("backtab-then-release") << QList<int>{Qt::Key_Backtab, Qt::Key_Control} << 0
                                          << false;
    // Escape hides the switcher without opening the marked row 1, so page 0 stays current.
    QTest::newRow("escape") << QList<int>{Qt::Key_Escape} << 0 << false;
    // Return opens the marked row 1 but does not hide the switcher, as Control is still held.
    QTest::newRow("return") << QList<int>{Qt::Key_Return} << 1 << true;
}

void tst_OpenPages::switcherKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, current);
    QFETCH(bool, visible);

    createPages({page("index.html"), page("a.html"), page("b.html")});
    manager().setCurrentPage(0);
    OpenPagesSwitcher switcher(model());
    // The overload is named because setCurrentPage() also takes a plain row number.
    connect(&switcher, &OpenPagesSwitcher::setCurrentPage, &manager(),
            QOverload<const QModelIndex &>::of(&OpenPagesManager::setCurrentPage));
    // Must come before moveSelection(), which moves relative to the selected row: the sync selects
    // row 0 and the move by 1 gives row 1.
    switcher.syncSelection();
    switcher.moveSelection(1);
    switcher.show();
    QVERIFY(QTest::qWaitForWindowExposed(&switcher));
    // The keys are sent to the list inside the switcher, so they have to get from there to the
    // switcher's own handling.
    auto list = switcher.findChild<OpenPagesWidget *>();
    QVERIFY(list);

    // Control is held until it is released.
    for (const int key : qAsConst(keys)) {
        switch (key) {
        case Qt::Key_Control:
            // The event of a modifier key reports the state after it.
            QTest::keyRelease(list, Qt::Key_Control, Qt::ControlModifier);
            break;
        case Qt::Key_Tab:
            QTest::keyPress(list, Qt::Key_Tab, Qt::ControlModifier);
            break;
        // Shift is part of the event because Backtab is what Shift and Tab produce together.
        case Qt::Key_Backtab:
            QTest::keyPress(list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        default:
            QTest::keyPress(list, Qt::Key(key), Qt::ControlModifier);
            break;
        }
    }
    // Read from the central widget, so the choice must have passed through the connected manager
    // to the stack.
    QCOMPARE(m_central->currentIndex(), current);
    QCOMPARE(switcher.isVisible(), visible);
}

void tst_OpenPages::picture()
{
    LocalHelpManager::setStartOption(LocalHelpManager::ShowLastSessionTabs);
    LocalHelpManager::setLastShownPages({page("index.html"), page("a.html")});
    LocalHelpManager::setLastSelectedTab(1);
    manager().restorePages();
    m_central->resize(900, 500);
    // The visibility checks below hold only once the top-level widget is shown, as a child of a
    // hidden window is never visible.
    m_central->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_central.get()));
    // Brings up the list of open pages in the side bar; it has to happen before the check on the
    // list and before the picture is taken.
    m_central->activateSideBarItem("Help.OpenPages");

    // Stored tab 1 is a.html, whose title is "Page A".
    QCOMPARE(manager().comboBox()->currentText(), QString("Page A"));
    QVERIFY(manager().comboBox()->isVisible());
    QVERIFY(pagesList()->isVisible());
    QVERIFY(m_central->currentViewer()->isVisible());

    const QString shot = QCoreApplication::applicationDirPath() + "/openpages.png";
    // save() returns false when the image cannot be written, which fails the test.
    QVERIFY(m_central->grab().save(shot));
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OpenPages)

#include "tst_openpages.moc"
