// The help side bar's contents and index windows over a real help file: what
// the user's clicks, keys and menus ask to open, and the search field during
// indexing. The picture helpwindows.png is saved beside the test.

#include <help/contentwindow.h>
#include <help/indexwindow.h>
#include <help/localhelpmanager.h>
#include <help/qhelpcontentwidget.h>
#include <help/qhelpengine.h>
#include <help/qhelpindexwidget.h>

#include <utils/fancylineedit.h>
#include <utils/itemviews.h>

#include <testlib/contextmenu.h>

#include "../qchbuilder.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Help::Internal;

namespace {

using Links = QMap<QString, QUrl>;

// Milliseconds. The engine builds its index and contents in the background, so the tests poll with
// this limit. A wait ends as soon as its condition holds, so the length costs time only when a
// test fails.
const int ModelTimeout = 60000;

// Builds the address the engine gives a file of sourceFiles(): the host is the project's namespace
// and the first folder its virtualFolder, so the three must change together. The path is parsed
// with the rest, so "string.html#lower" ends up as a page and a fragment.
QUrl page(const QString &path)
{
    return QUrl(QStringLiteral("qthelp://org.example.windows/doc/") + path);
}

// Keywords of one and of two pages, and names that differ only in case.
QchBuilder::SourceFiles sourceFiles()
{
    // Seven keyword entries give six index rows, because the two "twice" entries share one row.
    // The row counts and selections in the tests below are worked out from this list, so a new
    // keyword means going through them again. The contents have a single top row, "Overview", with
    // "Lists" and "Strings" under it.
    const QByteArray project =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<QtHelpProject version=\"1.0\">\n"
        "  <namespace>org.example.windows</namespace>\n"
        "  <virtualFolder>doc</virtualFolder>\n"
        "  <filterSection>\n"
        "    <toc><section title=\"Overview\" ref=\"index.html\">"
        "<section title=\"Lists\" ref=\"list.html\"/>"
        "<section title=\"Strings\" ref=\"string.html\"/></section></toc>\n"
        "    <keywords>\n"
        "      <keyword name=\"QList\" ref=\"list.html\"/>\n"
        "      <keyword name=\"QString\" ref=\"string.html#class\"/>\n"
        "      <keyword name=\"qstring\" ref=\"string.html#lower\"/>\n"
        "      <keyword name=\"QStringList\" ref=\"list.html#strings\"/>\n"
        "      <keyword name=\"String\" ref=\"string.html\"/>\n"
        "      <keyword name=\"twice\" ref=\"list.html#twice\"/>\n"
        "      <keyword name=\"twice\" ref=\"string.html#twice\"/>\n"
        "    </keywords>\n"
        "    <files><file>index.html</file><file>list.html</file><file>string.html</file></files>\n"
        "  </filterSection>\n"
        "</QtHelpProject>\n";
    // The pages hold only a title. Anchors such as #twice are not in them, which does no harm
    // here: the tests compare the addresses that the windows emit.
    return {
        {QStringLiteral("doc.qhp"), project},
        {QStringLiteral("index.html"), "<html><head><title>Overview</title></head></html>"},
        {QStringLiteral("list.html"), "<html><head><title>Lists</title></head></html>"},
        {QStringLiteral("string.html"), "<html><head><title>Strings</title></head></html>"},
    };
}

// Without a current row the index is invalid and its data converts to an empty string, which is
// what the "nothing" row of search_data() expects.
QString currentText(const QAbstractItemView *view)
{
    return view->currentIndex().data().toString();
}

// Looks only at the direct children of the parent and compares with case, so "QString" and
// "qstring" are told apart. A deeper item takes one call for each level, with the result of the
// first as the parent of the next. If nothing matches, the result is an invalid index, and its
// visualRect() would be empty.
QModelIndex findRow(const QAbstractItemView *view, const QString &text,
                    const QModelIndex &parent = QModelIndex())
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
    }
    return QModelIndex();
}

} // namespace

// The manager, the engine and the help file live for the whole run, while the two windows are made
// anew for each test and each data row. A test that rebuilds the index must therefore wait for the
// end of it, or the next init() finds the search field disabled.
class tst_HelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void search_data();
    void search();
    void upAndDown();
    void focusSelectsText();
    void openKeyword_data();
    void openKeyword();
    void indexNewPage();
    void indexContextMenu_data();
    void indexContextMenu();
    void searchDisabledWhileIndexing();
    void contentsActivation();
    void contentsNewPage();
    void contentsContextMenu_data();
    void contentsContextMenu();
    void screenshot();

private:
    QHelpEngine &engine() { return LocalHelpManager::sharedHelpEngine(); }

    // Holds the help file and the collection. It is declared first, so it is destroyed last, after
    // the members that use those files.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalHelpManager> m_manager;
    // Owns both windows and, through them, the views and the search field. The plain pointers
    // below only borrow; they dangle once the frame is reset, until init() fills them again.
    std::unique_ptr<QWidget> m_frame;
    IndexWindow *m_index = nullptr;
    ContentWindow *m_contents = nullptr;
    Utils::FancyLineEdit *m_search = nullptr;
    Utils::NavigationTreeView *m_list = nullptr;
    Utils::NavigationTreeView *m_tree = nullptr;
};

void tst_HelpWindows::initTestCase()
{
    // Lets QSignalSpy record the map that linksActivated carries, which openKeyword() reads back
    // with value<Links>().
    qRegisterMetaType<Links>();
    QVERIFY(m_dir.isValid());
    const QString qch = QchBuilder::generate(m_dir.path(), QStringLiteral("windows"), sourceFiles());
    QVERIFY(!qch.isEmpty());

    // The order counts from here on: the manager exists before its shared engine is used, the
    // collection file is set before the engine opens it, and documentation is registered only in
    // an opened collection.
    m_manager.reset(new LocalHelpManager);
    engine().setCollectionFile(m_dir.filePath(QStringLiteral("collection.qhc")));
    QVERIFY2(engine().setupData(), qPrintable(engine().error()));
    QVERIFY2(engine().registerDocumentation(qch), qPrintable(engine().error()));
    QSignalSpy indexCreated(engine().indexModel(), &QHelpIndexModel::indexCreated);
    QSignalSpy contentsCreated(engine().contentModel(), &QHelpContentModel::contentsCreated);
    // The first set-up ran on a collection without documentation. This one makes the engine read
    // the file just registered.
    QVERIFY(engine().setupData());
    // Six rows for seven keyword entries, as "twice" counts once. The macro runs the event loop
    // while it waits, so the result of the background work can arrive.
    QTRY_COMPARE_WITH_TIMEOUT(engine().indexModel()->rowCount(), 6, ModelTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(engine().contentModel()->rowCount(), 1, ModelTimeout);
}

void tst_HelpWindows::cleanupTestCase()
{
    // The windows show the engine's models, so they go while the manager still exists.
    m_frame.reset();
    m_manager.reset();
}

// Fresh windows for each test, shown side by side as in the side bar.
void tst_HelpWindows::init()
{
    // Deletes the frame of the test before together with its windows, so no filter text, selection
    // or menu setting carries over.
    m_frame.reset(new QWidget);
    auto layout = new QHBoxLayout(m_frame.get());
    m_contents = new ContentWindow;
    m_index = new IndexWindow;
    // Adding a window to the layout makes the frame its parent, and so its owner.
    layout->addWidget(m_contents);
    layout->addWidget(m_index);
    m_frame->resize(640, 360);
    m_frame->show();
    // The tests click at positions taken from visualRect(), which need views that are shown and
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));

    // The windows' inner widgets are found by type. Each call takes a match anywhere below the
    // window, so a second widget of the same type in a window could be picked instead.
    m_search = m_index->findChild<Utils::FancyLineEdit *>();
    m_list = m_index->findChild<Utils::NavigationTreeView *>();
    m_tree = m_contents->findChild<Utils::NavigationTreeView *>();
    QVERIFY(m_search && m_list && m_tree);
    // Holds because initTestCase() and searchDisabledWhileIndexing() both wait until indexing is
    // over.
    QVERIFY(m_search->isEnabled());
    // "Lists" and "Strings" have a place on screen to click only while "Overview" is expanded.
    m_tree->expandAll();
}

void tst_HelpWindows::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("selected");

    // Matches QString, qstring, QStringList and String, as case is ignored and the text may stand
    // anywhere in the name. "String" is selected although it is not the first row, because it has
    // the length of the text.
    QTest::newRow("same-length") << "string" << 4 << "String";
    // QString is just as long and equal but for case; the row with the exact case wins.
    QTest::newRow("exact-case") << "qstring" << 3 << "qstring";
    // With a wildcard the first matching row is selected, here QList before QStringList.
    QTest::newRow("wildcard") << "*list" << 2 << "QList";
    // The two pages of "twice" show as one row.
    QTest::newRow("several-pages") << "tw" << 1 << "twice";
    QTest::newRow("nothing") << "vector" << 0 << QString();
}

void tst_HelpWindows::search()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, selected);

    // The keys arrive one by one, so the list is filtered for every longer beginning of the text.
    // The checks see the state after the last key.
    QTest::keyClicks(m_search, text);
    QCOMPARE(m_list->model()->rowCount(), rows);
    QCOMPARE(currentText(m_list), selected);

    // An empty field shows the whole index again and selects its first row.
    m_search->clear();
    QCOMPARE(m_list->model()->rowCount(), 6);
    QCOMPARE(currentText(m_list), QString("QList"));
}

void tst_HelpWindows::upAndDown()
{
    m_search->setFocus();
    // Leaves two rows, QList and QStringList, so each end of the list is one key away.
    QTest::keyClicks(m_search, "*list");
    QCOMPARE(currentText(m_list), QString("QList"));
    // The field has the focus, yet the key moves the selection in the list. At the first row it
    // stays where it is and does not wrap round to the last.
    QTest::keyClick(m_search, Qt::Key_Up);
    QCOMPARE(currentText(m_list), QString("QList"));
    QTest::keyClick(m_search, Qt::Key_Down);
    QCOMPARE(currentText(m_list), QString("QStringList"));
    QTest::keyClick(m_search, Qt::Key_Down);
    QCOMPARE(currentText(m_list), QString("QStringList"));
    QTest::keyClick(m_search, Qt::Key_Up);
    QCOMPARE(currentText(m_list), QString("QList"));
    // Moving through the list does not put the selected keyword into the field, which would change
    // the filter.
    QCOMPARE(m_search->text(), QString("*list"));
}

// Coming back to the field by any means but the mouse selects what it holds,
// so that typing replaces it.
void tst_HelpWindows::focusSelectsText()
{
    // A widget gets the focus only in the active window, so without this the hasFocus() checks
    // below would time out.
    QApplication::setActiveWindow(m_frame.get());
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    QTest::keyClicks(m_search, "qstring");
    for (Qt::FocusReason reason : {Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        // Clears any selection left from the round before, so that what is checked comes from the
        // focus change alone.
        m_search->deselect();
        // The focus has to leave the field first: setFocus() on a widget that already has it sends
        // no new focus event, and the reason would not be seen.
        m_tree->setFocus();
        QTRY_VERIFY(m_tree->hasFocus());
        m_search->setFocus(reason);
        QTRY_VERIFY(m_search->hasFocus());
        QCOMPARE(m_search->selectedText(),
                 reason == Qt::MouseFocusReason ? QString() : QString("qstring"));
    }
}

void tst_HelpWindows::openKeyword_data()
{
    // "single" is what linkActivated should carry and "several" what linksActivated should carry.
    // An empty list means that the signal must not come.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QUrl>>("single");
    QTest::addColumn<QList<QUrl>>("several");

    QTest::newRow("one-page") << "qstring" << QList<QUrl>({page("string.html#lower")})
                              << QList<QUrl>();
    // Listed in sorted order, because openKeyword() sorts the addresses it received before it
    // compares.
    QTest::newRow("two-pages") << "twice" << QList<QUrl>()
                               << QList<QUrl>({page("list.html#twice"), page("string.html#twice")});
    // The filter leaves no row, so Return has no keyword to open and neither signal comes.
    QTest::newRow("no-keyword") << "vector" << QList<QUrl>() << QList<QUrl>();
}

// Return in the search field opens the selected keyword in the current page.
void tst_HelpWindows::openKeyword()
{
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, single);
    QFETCH(QList<QUrl>, several);

    QSignalSpy one(m_index, &IndexWindow::linkActivated);
    QSignalSpy more(m_index, &IndexWindow::linksActivated);
    QTest::keyClicks(m_search, text);
    QTest::keyClick(m_search, Qt::Key_Return);

    QCOMPARE(one.count(), single.size());
    // The second argument tells whether a new page is wanted; Return asks for the current one.
    if (!single.isEmpty())
        QCOMPARE(one.at(0), QVariantList({single.first(), false}));
    QCOMPARE(more.count(), several.isEmpty() ? 0 : 1);
    if (!several.isEmpty()) {
        // values() comes in the order of the map's keys, not of the addresses, so both sides are
        // compared sorted.
        QList<QUrl> urls = more.at(0).at(0).value<Links>().values();
        std::sort(urls.begin(), urls.end());
        QCOMPARE(urls, several);
        // The signal also carries the keyword. For "twice" it is the same as the typed text.
        QCOMPARE(more.at(0).at(1).toString(), text);
        QCOMPARE(more.at(0).at(2).toBool(), false);
    }
}

// Ctrl+click and middle click open a new page, whether or not the menu offers it.
void tst_HelpWindows::indexNewPage()
{
    QSignalSpy one(m_index, &IndexWindow::linkActivated);
    QSignalSpy more(m_index, &IndexWindow::linksActivated);
    for (bool menuOffersNewPage : {true, false}) {
        // The setting concerns only the menu here, so both rounds expect the same signals. The
        // contents window differs; see contentsNewPage().
        m_index->setOpenInNewPageActionVisible(menuOffersNewPage);
        const QRect list = m_list->visualRect(findRow(m_list, "QList"));
        // Mouse events of an item view go to its viewport, and visualRect() gives positions in the
        // viewport's coordinates.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::ControlModifier, list.center());
        QCOMPARE(one.count(), 1);
        // takeFirst() empties the spy, so the counts in the next step and the next round start at
        // zero again.
        QCOMPARE(one.takeFirst(), QVariantList({page("list.html"), true}));

        const QRect twice = m_list->visualRect(findRow(m_list, "twice"));
        QTest::mouseClick(m_list->viewport(), Qt::MiddleButton, Qt::NoModifier, twice.center());
        // A keyword with several pages goes out through linksActivated even for a new page; its
        // third argument holds the new page flag.
        QCOMPARE(more.count(), 1);
        QCOMPARE(more.takeFirst().at(2).toBool(), true);

        // A plain click only selects the row.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, list.center());
        QCOMPARE(one.count() + more.count(), 0);
    }
}

void tst_HelpWindows::indexContextMenu_data()
{
    // contentsContextMenu_data() uses this table too, so both windows must offer the same entries
    // under the same names.
    QTest::addColumn<bool>("menuOffersNewPage");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("newPage");

    const QStringList both = {"Open Link", "Open Link as New Page"};
    QTest::newRow("open") << true << "Open Link" << both << false;
    QTest::newRow("open-as-new-page") << true << "Open Link as New Page" << both << true;
    QTest::newRow("no-new-page") << false << "Open Link" << QStringList({"Open Link"}) << false;
}

void tst_HelpWindows::indexContextMenu()
{
    QFETCH(bool, menuOffersNewPage);
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    QFETCH(bool, newPage);

    m_index->setOpenInNewPageActionVisible(menuOffersNewPage);
    QSignalSpy one(m_index, &IndexWindow::linkActivated);
    const QPoint pos = m_list->visualRect(findRow(m_list, "String")).center();
    // The helper picks the choice and gives back the entries it found, so one line checks what the
    // menu offers and makes the selection whose signal is checked next.
    QCOMPARE(TestLib::useWidgetContextMenu(m_list->viewport(), pos, choice), entries);
    QCOMPARE(one.count(), 1);
    // "String" has the page string.html, and the flag follows the entry chosen, not the setting of
    // the menu.
    QCOMPARE(one.at(0), QVariantList({page("string.html"), newPage}));

    // Below the last row there is nothing to open.
    const QPoint empty(5, m_list->viewport()->height() - 2);
    // Guards the next check: if the rows ever filled the view, the point would hit a keyword and
    // the test would no longer cover the empty area.
    QVERIFY(!m_list->indexAt(empty).isValid());
    // No entries means that no menu came up. The count below stays at the one signal from before.
    QCOMPARE(TestLib::useWidgetContextMenu(m_list->viewport(), empty, choice), QStringList());
    QCOMPARE(one.count(), 1);
}

// From the start of indexing to its end the field takes no text; then the
// text typed before selects again in the new list.
void tst_HelpWindows::searchDisabledWhileIndexing()
{
    QTest::keyClicks(m_search, "string");
    QCOMPARE(currentText(m_list), QString("String"));

    QSignalSpy created(engine().indexModel(), &QHelpIndexModel::indexCreated);
    // Starts a rebuild that ends later, through the event loop. No events have run when the next
    // line checks the field, so it must be disabled by the time this call returns.
    engine().indexModel()->createIndex(engine().currentFilter());
    QVERIFY(!m_search->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_search->isEnabled(), ModelTimeout);
    QVERIFY(created.count() >= 1);
    // Four of six rows: the text typed before still filters the rebuilt list.
    QCOMPARE(m_list->model()->rowCount(), 4);
    QCOMPARE(currentText(m_list), QString("String"));

    // A new set-up rebuilds the index, which disables the field again.
    QVERIFY(engine().setupData());
    QVERIFY(!m_search->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(m_search->isEnabled(), ModelTimeout);
    // The contents are waited for as well, so that the next init() expands a complete tree.
    QTRY_COMPARE_WITH_TIMEOUT(engine().contentModel()->rowCount(), 1, ModelTimeout);
    QCOMPARE(currentText(m_list), QString("String"));
}

void tst_HelpWindows::contentsActivation()
{
    QSignalSpy spy(m_contents, &ContentWindow::linkActivated);
    const QModelIndex overview = findRow(m_tree, "Overview");
    // "Lists" is one level below "Overview", so it is looked up with that index as the parent.
    m_tree->setCurrentIndex(findRow(m_tree, "Lists", overview));
    m_tree->setFocus();
    QTest::keyClick(m_tree, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    // The keyboard opens the item in the current page, as Return does in the index window.
    QCOMPARE(spy.at(0), QVariantList({page("list.html"), false}));
}

// A Ctrl+click or middle click on an item opens a new page, but only while
// the window offers new pages.
void tst_HelpWindows::contentsNewPage()
{
    QSignalSpy spy(m_contents, &ContentWindow::linkActivated);
    const QModelIndex overview = findRow(m_tree, "Overview");
    const QPoint lists = m_tree->visualRect(findRow(m_tree, "Lists", overview)).center();
    const QPoint strings = m_tree->visualRect(findRow(m_tree, "Strings", overview)).center();

    // Ctrl+click also toggles the item in the selection. This first one selects "Lists" and opens
    // it as a new page.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::ControlModifier, lists);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst(), QVariantList({page("list.html"), true}));
    // A second Ctrl+click takes the selection away: the user unselected it.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::ControlModifier, lists);
    QVERIFY(m_tree->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(m_tree->viewport(), Qt::MiddleButton, Qt::NoModifier, strings);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst(), QVariantList({page("string.html"), true}));
    // A plain click selects the item and opens nothing.
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::NoModifier, lists);
    QCOMPARE(spy.count(), 0);

    // With new pages off, both clicks that worked above must stay silent. In the index window they
    // go on working.
    m_contents->setOpenInNewPageActionVisible(false);
    QTest::mouseClick(m_tree->viewport(), Qt::MiddleButton, Qt::NoModifier, strings);
    QTest::mouseClick(m_tree->viewport(), Qt::LeftButton, Qt::ControlModifier, lists);
    QCOMPARE(spy.count(), 0);
}

void tst_HelpWindows::contentsContextMenu_data()
{
    // The same rows fit both windows: "String" in the index and "Strings" in the contents lead to
    // the same page, string.html.
    indexContextMenu_data();
}

void tst_HelpWindows::contentsContextMenu()
{
    QFETCH(bool, menuOffersNewPage);
    QFETCH(QString, choice);
    QFETCH(QStringList, entries);
    QFETCH(bool, newPage);

    m_contents->setOpenInNewPageActionVisible(menuOffersNewPage);
    QSignalSpy spy(m_contents, &ContentWindow::linkActivated);
    const QModelIndex strings = findRow(m_tree, "Strings", findRow(m_tree, "Overview"));
    const QPoint pos = m_tree->visualRect(strings).center();

    // Without a current item the menu has nothing to open.
    m_tree->setCurrentIndex(QModelIndex());
    QCOMPARE(TestLib::useWidgetContextMenu(m_tree->viewport(), pos, choice), QStringList());

    // The menu goes by the current item, so the same position that gave nothing above now gives
    // the full menu.
    m_tree->setCurrentIndex(strings);
    QCOMPARE(TestLib::useWidgetContextMenu(m_tree->viewport(), pos, choice), entries);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), QVariantList({page("string.html"), newPage}));
}

void tst_HelpWindows::screenshot()
{
    // Three keywords contain "qstr" if case is ignored: QString, qstring and QStringList.
    QTest::keyClicks(m_search, "qstr");
    QCOMPARE(m_list->model()->rowCount(), 3);
    m_tree->setCurrentIndex(findRow(m_tree, "Lists", findRow(m_tree, "Overview")));

    // Runs the event loop for a moment, so pending layout and paint work is done before the
    // picture is taken.
    QTest::qWait(200);
    const QString shot = QCoreApplication::applicationDirPath() + "/helpwindows.png";
    // Renders the frame with both windows in it, independent of other windows on the screen.
    const QPixmap picture = m_frame->grab();
    QVERIFY(picture.save(shot));
    qInfo().noquote() << "picture:" << shot;
}

// Creates a QApplication, which widgets need.
QTEST_MAIN(tst_HelpWindows)

#include "tst_helpwindows.moc"
