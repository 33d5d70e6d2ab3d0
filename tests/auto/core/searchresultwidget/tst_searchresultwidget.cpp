/*
 * Plays the part of a search against a SearchResultWidget page: it adds batches of hits, finishes,
 * restarts and replaces, then checks the signals sent and what the page shows. Buttons and labels
 * are looked up by their text, so a change of wording breaks the lookups. initTestCase() sets up
 * one plugin manager with settings in a temporary directory for the whole run. A notice suppressed
 * by one test therefore stays suppressed in later ones, and tests that expect the notice need a
 * group name of their own.
 */
#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwidget.h>
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <utility>

using namespace Core;
using namespace Core::Internal;
using ExtensionSystem::PluginManager;

namespace {

SearchResultItem hit(const QString &file, int line, const QString &data = QString())
{
    SearchResultItem item;
    item.pathParts = QStringList(file);
    item.lineNumber = line;
    item.lineText = QString("line %1").arg(line);
    item.searchTermStart = 0;
    item.searchTermLength = 4;
    item.userData = data;
    return item;
}

// All copies are equal and belong to one file. A count of 0 gives the empty batch.
QList<SearchResultItem> hits(int count)
{
    const SearchResultItem item = hit("/src/big.cpp", 1);
    return QList<SearchResultItem>::fromVector(QVector<SearchResultItem>(count, item));
}

// Returns the first match among all descendants, or null. While the size warning is open two
// buttons read "Cancel", and the page's own comes first.
QToolButton *button(QWidget *page, const QString &text)
{
    for (QToolButton *b : page->findChildren<QToolButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

bool showsText(QWidget *page, const QString &text)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // isVisibleTo() tells whether the label would show if the page did, so most tests never
        // need to open a window.
        if (label->text() == text && label->isVisibleTo(page))
            return true;
    }
    return false;
}

SearchResultTreeModel *modelOf(QWidget *page)
{
    return page->findChild<SearchResultTreeView *>()->model();
}

// The page's signals in the order they came.
class SignalLog : public QObject
{
public:
    // One list for three signals keeps their relative order, which separate spies would lose. The
    // page is not owned and may be deleted before the log.
    explicit SignalLog(SearchResultWidget *page)
    {
        connect(page, &SearchResultWidget::cancelled, this, [this] { log << "cancelled"; });
        connect(page, &SearchResultWidget::paused, this, [this](bool paused) {
            log << QString("paused(%1)").arg(paused ? "true" : "false");
        });
        connect(page, &SearchResultWidget::requestPopup, this, [this](bool focus) {
            log << QString("requestPopup(%1)").arg(focus ? "true" : "false");
        });
    }
    // Empties the log as it returns it, so each comparison sees only the signals since the last
    // call.
    QStringList take() { return std::exchange(log, {}); }

    QStringList log;
};

} // namespace

class tst_SearchResultWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstBatch_data();
    void firstBatch();
    void sizeWarning_data();
    void sizeWarning();
    void destroyedWhilePausedStopsSearcher();
    void replaceEmitsCheckedHitsOnly();
    void replacePreserveCase_data();
    void replacePreserveCase();
    void replaceRowOwnsCheckBoxes();
    void navigateHits();
    void focusContent();
    void finishAndRestart();
    void replaceFieldWidth();
    void descriptionShowsNamesAsText();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it, while the directory with the settings file
    // still exists.
    std::unique_ptr<PluginManager> m_pluginManager;
};

void tst_SearchResultWidget::initTestCase()
{
    // Moves the standard paths to test locations, away from the real user's files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

// The notice is expected only in replace mode with a group name, and then even if the first batch
// is empty.
void tst_SearchResultWidget::firstBatch_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("undoNotice");

    QTest::newRow("replace-with-group") << true << "RenameGroup" << 2 << true;
    QTest::newRow("replace-empty-batch") << true << "EmptyGroup" << 0 << true;
    QTest::newRow("replace-without-group") << true << "" << 2 << false;
    QTest::newRow("find-only") << false << "IgnoredGroup" << 2 << false;
}

void tst_SearchResultWidget::firstBatch()
{
    QFETCH(bool, replace);
    QFETCH(QString, group);
    QFETCH(int, count);
    QFETCH(bool, undoNotice);

    SearchResultWidget page;
    page.setReplaceMode(replace, replace ? group : QString());
    auto replaceEdit = page.findChild<Utils::FancyLineEdit *>();
    // The replacement can only be typed once the first batch has come in.
    QVERIFY(!replaceEdit->isEnabled());
    QSignalSpy navigate(&page, &SearchResultWidget::navigateStateChanged);

    page.addResultItems(hits(count), Search::AppendInOrder);
    QCOMPARE(page.resultCount(), count);
    // One signal for the batch, not one for each hit, and also for a batch without hits.
    QCOMPARE(navigate.count(), 1);
    QVERIFY(replaceEdit->isEnabled());
    QCOMPARE(replaceEdit->isVisibleTo(&page), replace);
    QCOMPARE(showsText(&page, "This change cannot be undone."), undoNotice);

    // A second batch adds no second notice; after an empty first batch it
    // is a first batch again.
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(navigate.count(), count == 0 ? 2 : 1);
    int notices = 0;
    // Counts hidden labels as well, so a second notice cannot go unnoticed because it is not
    // visible.
    for (QLabel *label : page.findChildren<QLabel *>())
        notices += label->text() == "This change cannot be undone.";
    QCOMPARE(notices, undoNotice ? 1 : 0);

    if (!undoNotice)
        return;
    // The notice's id is what "Do Not Show Again" suppresses for good.
    QToolButton *forGood = button(&page, "Do Not Show Again");
    QVERIFY(forGood);
    forGood->click();
    // The stored id contains the group, as in "warninglabel/RenameGroup", so suppressing one group
    // leaves the others alone.
    QVERIFY(PluginManager::settings()->value("SuppressedWarnings").toStringList()
            .contains("warninglabel/" + group));
    // A new page with the same group must respect the choice, which shows that it outlives the
    // page it was made on.
    SearchResultWidget next;
    next.setReplaceMode(true, group);
    next.addResultItems(hits(1), Search::AppendInOrder);
    QVERIFY(!showsText(&next, "This change cannot be undone."));
}

// An answer is the button text, with the button's place in front where "Cancel" alone would be
// ambiguous. The cancel must be announced before the pause ends, so that a searcher waking up
// already finds itself cancelled.
void tst_SearchResultWidget::sizeWarning_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("signalsAfterAnswer");

    QTest::newRow("continue") << "Continue" << QStringList{"paused(false)"};
    QTest::newRow("warning-cancel") << "warning:Cancel"
                                    << QStringList{"cancelled", "paused(false)"};
    QTest::newRow("page-cancel") << "page:Cancel" << QStringList{"cancelled", "paused(false)"};
}

void tst_SearchResultWidget::sizeWarning()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, signalsAfterAnswer);

    SearchResultWidget page;
    SignalLog log(&page);
    // The first batch never warns, however large.
    page.addResultItems(hits(250000), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList());
    // This second batch brings the total to 250001, over the limit of 200000. The page pauses the
    // search first and then asks to be shown without taking the focus.
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList({"paused(true)", "requestPopup(false)"}));
    const QString warning
        = "The search resulted in more than 200000 items, do you still want to continue?";
    QVERIFY(showsText(&page, warning));

    // Hits still arrive while the question is open.
    page.addResultItems(hits(5), Search::AppendInOrder);
    // 250000 + 1 + 5: hits sent before the searcher reacted to the pause are kept, and they do not
    // raise the question again.
    QCOMPARE(page.resultCount(), 250006);
    QCOMPARE(log.take(), QStringList());

    QToolButton *pageCancel = button(&page, "Cancel");
    QVERIFY(pageCancel);
    if (answer == "page:Cancel") {
        pageCancel->click();
    } else {
        // The warning's own buttons sit in its panel, after the page's header.
        QToolButton *answerButton = nullptr;
        for (QToolButton *b : page.findChildren<QToolButton *>()) {
            // section() with -1 takes the part after the last colon: "warning:Cancel" gives
            // "Cancel", and "Continue" stays whole.
            if (b != pageCancel && b->text() == answer.section(':', -1))
                answerButton = b;
        }
        QVERIFY(answerButton);
        answerButton->click();
    }
    QCOMPARE(log.take(), signalsAfterAnswer);
    QVERIFY(!showsText(&page, warning));

    // The question is asked once per search, whatever the answer was.
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList());

    // A restart arms the warning again.
    QSignalSpy restarted(&page, &SearchResultWidget::restarted);
    page.resetForRestart();
    QCOMPARE(restarted.count(), 1);
    QCOMPARE(page.resultCount(), 0);
    // The count starts again from 0, so this first batch passes silently and the next hit makes
    // 200001.
    page.addResultItems(hits(200000), Search::AppendInOrder);
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList({"paused(true)", "requestPopup(false)"}));
}

// A searcher waiting in a pause would never wake if its page simply went away, so deleting the
// page has to cancel and resume it.
void tst_SearchResultWidget::destroyedWhilePausedStopsSearcher()
{
    auto page = new SearchResultWidget;
    // Connections last until the QObject base destructor runs, so signals sent from the page's own
    // destructor still reach the log.
    SignalLog log(page);
    page->addResultItems(hits(1), Search::AppendInOrder);
    page->addResultItems(hits(200000), Search::AppendInOrder);
    // Drops the pause and popup entries, which leaves only what the deletion sends.
    log.take();
    delete page;
    QCOMPARE(log.take(), QStringList({"cancelled", "paused(false)"}));
}

void tst_SearchResultWidget::replaceEmitsCheckedHitsOnly()
{
    SearchResultWidget page;
    page.setReplaceMode(true);
    page.setPreserveCaseOffered(false);
    page.addResultItems({hit("/a.cpp", 1, "a1"), hit("/a.cpp", 2, "a2"), hit("/b.cpp", 3, "b3")},
                        Search::AppendInOrder);
    SearchResultTreeModel *model = modelOf(&page);
    const QModelIndex fileA = model->index(0, 0);
    // Hits start out checked, so unticking "a2" alone must leave "a1" and "b3".
    QVERIFY(model->setData(model->index(1, 0, fileA), Qt::Unchecked, Qt::CheckStateRole));

    auto replaceEdit = page.findChild<Utils::FancyLineEdit *>();
    replaceEdit->setText("renamed");
    QSignalSpy replaced(&page, &SearchResultWidget::replaceButtonClicked);
    // Before the search has finished, return in the field does nothing.
    QTest::keyClick(replaceEdit, Qt::Key_Return);
    QCOMPARE(replaced.count(), 0);

    // The argument tells whether the search was cancelled; false is a normal end.
    page.finishSearch(false);
    QTest::keyClick(replaceEdit, Qt::Key_Return);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.at(0).at(0).toString(), QString("renamed"));
    // The signal carries the replacement text, the checked hits in tree order and the
    // preserve-case choice.
    const auto items = replaced.at(0).at(1).value<QList<SearchResultItem>>();
    QStringList data;
    for (const SearchResultItem &item : items)
        data << item.userData.toString();
    QCOMPARE(data, QStringList({"a1", "b3"}));
    QCOMPARE(replaced.at(0).at(2).toBool(), false);
    // A replace takes the replace row away, and the field with it.
    QVERIFY(!replaceEdit->isVisibleTo(&page));
}

void tst_SearchResultWidget::replacePreserveCase_data()
{
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("preserveCase");

    QTest::newRow("offered-checked") << true << true << true;
    QTest::newRow("offered-unchecked") << true << false << false;
    // A tick in a box that is not offered must not count: the user could not see it.
    QTest::newRow("hidden-checked") << false << true << false;
}

void tst_SearchResultWidget::replacePreserveCase()
{
    QFETCH(bool, offered);
    QFETCH(bool, checked);
    QFETCH(bool, preserveCase);

    SearchResultWidget page;
    page.setReplaceMode(true, "PreserveGroup");
    page.setPreserveCaseOffered(offered);
    auto check = page.findChild<QCheckBox *>();
    QCOMPARE(check->isVisibleTo(&page), offered);
    // Finishing without hits leaves nothing to replace, so the box stays disabled. The restart
    // then runs the same page with one hit, and finishing enables it.
    page.finishSearch(false);
    QVERIFY(!check->isEnabled());
    page.resetForRestart();
    page.addResultItems({hit("/a.cpp", 1)}, Search::AppendInOrder);
    // Depends on no other test having suppressed "PreserveGroup".
    QVERIFY(showsText(&page, "This change cannot be undone."));
    page.finishSearch(false);
    QVERIFY(check->isEnabled());
    check->setChecked(checked);

    QSignalSpy replaced(&page, &SearchResultWidget::replaceButtonClicked);
    button(&page, "Replace")->click();
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.at(0).at(2).toBool(), preserveCase);
    // The replace takes the page's notices away with the replace row.
    QVERIFY(!showsText(&page, "This change cannot be undone."));
}

void tst_SearchResultWidget::replaceRowOwnsCheckBoxes()
{
    SearchResultWidget page;
    page.setReplaceMode(true);
    page.addResultItems({hit("/a.cpp", 1), hit("/a.cpp", 2)}, Search::AppendInOrder);
    SearchResultTreeModel *model = modelOf(&page);
    const QModelIndex row = model->index(0, 0, model->index(0, 0));
    // Check boxes exist only while the replace row is shown. The index can be reused below because
    // no rows are added or removed.
    QVERIFY(model->flags(row) & Qt::ItemIsUserCheckable);
    // The first file row starts selected.
    QVERIFY(page.findChild<SearchResultTreeView *>()->selectionModel()
            ->isSelected(model->index(0, 0)));
    // Replace only takes effect after the search has finished, so this has to come before the
    // click.
    page.finishSearch(false);
    button(&page, "Replace")->click();
    QVERIFY(!(model->flags(row) & Qt::ItemIsUserCheckable));
    page.showReplaceRow(true);
    QVERIFY(model->flags(row) & Qt::ItemIsUserCheckable);
}

void tst_SearchResultWidget::navigateHits()
{
    SearchResultWidget page;
    QStringList activated;
    connect(&page, &SearchResultWidget::activated, &page, [&](const SearchResultItem &item) {
        activated << item.userData.toString();
    });
    // Without hits both directions do nothing, and in particular do not activate an invalid row.
    page.jumpToPreviousHit();
    page.jumpToNextHit();
    QCOMPARE(activated, QStringList());
    page.addResultItems({hit("/a.cpp", 1, "a1"), hit("/a.cpp", 2, "a2"), hit("/b.cpp", 3, "b3")},
                        Search::AppendInOrder);
    // The steps pass over file rows: "a1", "a2", then across the row of /b.cpp to "b3", and back
    // across it to "a2".
    page.jumpToNextHit();
    page.jumpToNextHit();
    page.jumpToNextHit();
    page.jumpToPreviousHit();
    QCOMPARE(activated, QStringList({"a1", "a2", "b3", "a2"}));
    // Activating is not enough; the tree's current row has to follow along.
    const QModelIndex current = page.findChild<SearchResultTreeView *>()->currentIndex();
    QCOMPARE(current.data(SearchResultTreeModel::HitRole).value<SearchResultItem>()
             .userData.toString(), QString("a2"));
}

void tst_SearchResultWidget::focusContent()
{
    SearchResultWidget page;
    page.setReplaceMode(true);
    page.show();
    page.activateWindow();
    // focusWidget() only reports a widget in the active window, so the focus checks need the
    // window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    auto replaceEdit = page.findChild<Utils::FancyLineEdit *>();
    auto tree = page.findChild<SearchResultTreeView *>();
    page.addResultItems({hit("/a.cpp", 1)}, Search::AppendInOrder);
    // In replace mode the first batch itself moves the focus to the field.
    QCOMPARE(QApplication::focusWidget(), replaceEdit);
    replaceEdit->setText("new");
    // Clears the selection, so the one found afterwards must come from focusContent().
    replaceEdit->deselect();
    page.focusContent();
    QCOMPARE(QApplication::focusWidget(), replaceEdit);
    QCOMPARE(replaceEdit->selectedText(), QString("new"));
    // A tree that already has the focus keeps it, even though the replace field is available.
    tree->setFocus();
    page.focusContent();
    QCOMPARE(QApplication::focusWidget(), tree);

    // Without the replace row the tree always takes the focus.
    page.finishSearch(false);
    button(&page, "Replace")->click();
    replaceEdit->setFocus();
    page.focusContent();
    QCOMPARE(QApplication::focusWidget(), tree);
}

void tst_SearchResultWidget::finishAndRestart()
{
    SearchResultWidget page;
    page.setSearchAgainSupported(true);
    QToolButton *searchAgain = button(&page, "Search again");
    QVERIFY(!searchAgain->isVisibleTo(&page));
    // The empty state has its text from the start, before a search has reported anything.
    QVERIFY(showsText(&page, "No matches found."));
    // The last two arguments are start and length: 4 characters from column 4 of "int main()" are
    // "main".
    page.addSingleResult("/x/main.cpp", 4, "int main()", 4, 4);
    QVERIFY(showsText(&page, "1 matches found."));

    // The cancel message appears although one hit was found. Search again and Cancel are never
    // offered together: one belongs to a finished search, the other to a running one.
    page.finishSearch(true);
    QVERIFY(showsText(&page, "Search was canceled."));
    QVERIFY(searchAgain->isVisibleTo(&page));
    QVERIFY(!button(&page, "Cancel")->isVisibleTo(&page));
    QSignalSpy again(&page, &SearchResultWidget::searchAgainRequested);
    searchAgain->click();
    QCOMPARE(again.count(), 1);

    // A restart returns the page to its first state: message gone, count text back, buttons
    // swapped and tree empty.
    page.resetForRestart();
    QVERIFY(!showsText(&page, "Search was canceled."));
    QVERIFY(showsText(&page, "No matches found."));
    QVERIFY(!searchAgain->isVisibleTo(&page));
    QVERIFY(button(&page, "Cancel")->isVisibleTo(&page));
    QCOMPARE(modelOf(&page)->rowCount(), 0);
}

void tst_SearchResultWidget::replaceFieldWidth()
{
    SearchResultWidget page;
    auto edit = page.findChild<Utils::FancyLineEdit *>();
    const int xWidth = edit->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // The qualified call bypasses any override and gives the plain line edit's minimum, to which
    // the text width is added.
    const int base = edit->QLineEdit::minimumSizeHint().width();
    // An empty field has room for 25 letters x: at 7 pixels each that is 175 above the minimum.
    QCOMPARE(edit->sizeHint().width(), base + 25 * xWidth);
    const QString longText(60, QLatin1Char('w'));
    edit->setText(longText);
    // Text wider than that sets the width itself: 60 letters w of 10 pixels ask for 600 above the
    // minimum.
    QCOMPARE(edit->sizeHint().width(), base + edit->fontMetrics().horizontalAdvance(longText));
}

// A label left to detect its format would take names with tags for rich text and swallow the tags,
// so directory and search term must be set as plain text.
void tst_SearchResultWidget::descriptionShowsNamesAsText()
{
    SearchResultWidget page;
    page.setDescription("Directory \"<b>dir\":", "tip", "<i>term");
    int plain = 0;
    for (QLabel *label : page.findChildren<QLabel *>()) {
        if (label->text() == "Directory \"<b>dir\":" || label->text() == "<i>term") {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            ++plain;
        }
    }
    // Makes sure both labels were met, since the loop alone would also pass without finding
    // either.
    QCOMPARE(plain, 2);
}

QTEST_MAIN(tst_SearchResultWidget)

#include "tst_searchresultwidget.moc"
