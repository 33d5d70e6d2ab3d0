#include <core/find/searchresulttreemodel.h>
#include <core/find/searchresulttreeview.h>
#include <core/find/searchresultwidget.h>
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fancylineedit.h>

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

QList<SearchResultItem> hits(int count)
{
    const SearchResultItem item = hit("/src/big.cpp", 1);
    return QList<SearchResultItem>::fromVector(QVector<SearchResultItem>(count, item));
}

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
    void finishAndRestart();
    void replaceFieldWidth();
    void descriptionShowsNamesAsText();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
};

void tst_SearchResultWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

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
    QVERIFY(!replaceEdit->isEnabled());
    QSignalSpy navigate(&page, &SearchResultWidget::navigateStateChanged);

    page.addResultItems(hits(count), Search::AppendInOrder);
    QCOMPARE(page.resultCount(), count);
    QCOMPARE(navigate.count(), 1);
    QVERIFY(replaceEdit->isEnabled());
    QCOMPARE(replaceEdit->isVisibleTo(&page), replace);
    QCOMPARE(showsText(&page, "This change cannot be undone."), undoNotice);

    // A second batch adds no second notice; after an empty first batch it
    // is a first batch again.
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(navigate.count(), count == 0 ? 2 : 1);
    int notices = 0;
    for (QLabel *label : page.findChildren<QLabel *>())
        notices += label->text() == "This change cannot be undone.";
    QCOMPARE(notices, undoNotice ? 1 : 0);

    if (!undoNotice)
        return;
    // The notice's id is what "Do Not Show Again" suppresses for good.
    QToolButton *forGood = button(&page, "Do Not Show Again");
    QVERIFY(forGood);
    forGood->click();
    QVERIFY(PluginManager::settings()->value("SuppressedWarnings").toStringList()
            .contains("warninglabel/" + group));
    SearchResultWidget next;
    next.setReplaceMode(true, group);
    next.addResultItems(hits(1), Search::AppendInOrder);
    QVERIFY(!showsText(&next, "This change cannot be undone."));
}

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
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList({"paused(true)", "requestPopup(false)"}));
    const QString warning
        = "The search resulted in more than 200000 items, do you still want to continue?";
    QVERIFY(showsText(&page, warning));

    // Hits still arrive while the question is open.
    page.addResultItems(hits(5), Search::AppendInOrder);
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
            if (b != pageCancel && b->text() == answer.section(':', -1))
                answerButton = b;
        }
        QVERIFY(answerButton);
        answerButton->click();
    }
    QCOMPARE(log.take(), signalsAfterAnswer);
    QVERIFY(!showsText(&page, warning));

    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList());

    // A restart arms the warning again.
    QSignalSpy restarted(&page, &SearchResultWidget::restarted);
    page.resetForRestart();
    QCOMPARE(restarted.count(), 1);
    QCOMPARE(page.resultCount(), 0);
    page.addResultItems(hits(200000), Search::AppendInOrder);
    page.addResultItems(hits(1), Search::AppendInOrder);
    QCOMPARE(log.take(), QStringList({"paused(true)", "requestPopup(false)"}));
}

void tst_SearchResultWidget::destroyedWhilePausedStopsSearcher()
{
    auto page = new SearchResultWidget;
    SignalLog log(page);
    page->addResultItems(hits(1), Search::AppendInOrder);
    page->addResultItems(hits(200000), Search::AppendInOrder);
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
    QVERIFY(model->setData(model->index(1, 0, fileA), Qt::Unchecked, Qt::CheckStateRole));

    auto replaceEdit = page.findChild<Utils::FancyLineEdit *>();
    replaceEdit->setText("renamed");
    QSignalSpy replaced(&page, &SearchResultWidget::replaceButtonClicked);
    // Before the search has finished, return in the field does nothing.
    QTest::keyClick(replaceEdit, Qt::Key_Return);
    QCOMPARE(replaced.count(), 0);

    page.finishSearch(false);
    QTest::keyClick(replaceEdit, Qt::Key_Return);
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(replaced.at(0).at(0).toString(), QString("renamed"));
    const auto items = replaced.at(0).at(1).value<QList<SearchResultItem>>();
    QStringList data;
    for (const SearchResultItem &item : items)
        data << item.userData.toString();
    QCOMPARE(data, QStringList({"a1", "b3"}));
    QCOMPARE(replaced.at(0).at(2).toBool(), false);
    QVERIFY(!replaceEdit->isVisibleTo(&page));
}

void tst_SearchResultWidget::finishAndRestart()
{
    SearchResultWidget page;
    page.setSearchAgainSupported(true);
    QToolButton *searchAgain = button(&page, "Search again");
    QVERIFY(!searchAgain->isVisibleTo(&page));
    QVERIFY(showsText(&page, "No matches found."));
    page.addSingleResult("/x/main.cpp", 4, "int main()", 4, 4);
    QVERIFY(showsText(&page, "1 matches found."));

    page.finishSearch(true);
    QVERIFY(showsText(&page, "Search was canceled."));
    QVERIFY(searchAgain->isVisibleTo(&page));
    QVERIFY(!button(&page, "Cancel")->isVisibleTo(&page));
    QSignalSpy again(&page, &SearchResultWidget::searchAgainRequested);
    searchAgain->click();
    QCOMPARE(again.count(), 1);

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
    const int base = edit->QLineEdit::minimumSizeHint().width();
    QCOMPARE(edit->sizeHint().width(), base + 25 * xWidth);
    const QString longText(60, QLatin1Char('w'));
    edit->setText(longText);
    QCOMPARE(edit->sizeHint().width(), base + edit->fontMetrics().horizontalAdvance(longText));
}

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
    QCOMPARE(plain, 2);
}

QTEST_MAIN(tst_SearchResultWidget)

#include "tst_searchresultwidget.moc"
