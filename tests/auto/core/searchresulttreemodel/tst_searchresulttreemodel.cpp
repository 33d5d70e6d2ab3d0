/*
 * Fills the search result tree model with hits written as short strings and compares the resulting
 * tree, dumped as one line of text, with the expected one. hit() and hits() turn the strings into
 * items, addResults() puts them into the model, and dump() or itemFields() read the rows back
 * through the public model interface. Signal spies check how the changes are announced, since
 * views and held indexes depend on that as much as on the final rows. A fresh model, watched by
 * Qt's model tester, is set up before each test function and each data row.
 */
#include <core/find/searchresultitem.h>
#include <core/find/searchresulttreeitems.h>
#include <core/find/searchresulttreemodel.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSequentialIterable>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Core;
using namespace Core::Internal;

using Batches = QList<QStringList>;

namespace {

// "dir/file|text": the path parts before the bar, split at '/', and the line text.
SearchResultItem hit(const QString &spec, int lineNumber = 1)
{
    // The first bar splits the string: "x/y|2" gives the path parts x and y and the text "2". In
    // "|top" nothing stands before the bar, and skipping empty parts turns that into an empty list
    // instead of a list with one empty name.
    const int bar = spec.indexOf('|');
    SearchResultItem item;
    item.pathParts = spec.left(bar).split('/', Qt::SkipEmptyParts);
    item.lineText = spec.mid(bar + 1);
    item.lineNumber = lineNumber;
    // Keeps the whole string, so a test can tell which hit a row came from even when several rows
    // show the same text.
    item.userData = spec;
    return item;
}

QList<SearchResultItem> hits(const QStringList &specs)
{
    QList<SearchResultItem> items;
    for (const QString &spec : specs)
        items.append(hit(spec));
    return items;
}

// Rows as "text(children)", path nodes marked with a trailing '/'.
QString dump(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList rows;
    // Walks depth first and goes by the rows alone: a row gets its slash from PathNodeRole and its
    // parentheses from having children. The two are independent, so a hit that has children reads
    // "b(h)" and a path node "b/(h)".
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString text = index.data().toString();
        if (index.data(SearchResultTreeModel::PathNodeRole).toBool())
            text += '/';
        if (model.rowCount(index) > 0)
            text += '(' + dump(model, index) + ')';
        rows.append(text);
    }
    return rows.join(' ');
}

class Sender : public QObject
{
    Q_OBJECT

signals:
    // The type is written with its namespace because moc stores the parameter type as spelled
    // here, and initTestCase() looks for the metatype under that same name.
    void hitsFound(const QList<Core::SearchResultItem> &items);
};

} // namespace

class tst_SearchResultTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void grouping_data();
    void grouping();
    void returnsTouchedPathNodes();
    void appendInOrderAnnouncesOneRange();
    void insertSortedReplacesEqualHit();
    void checkStatePropagates();
    void navigation_data();
    void navigation();
    void navigationOnSingleAndEmpty();
    void checkBoxFlagsAndSizeHint();
    void queuedItemListKeepsFields();
    void persistentIndexesFollowTheirRows_data();
    void persistentIndexesFollowTheirRows();
    void unsortedBatchActsAsSortedOne_data();
    void unsortedBatchActsAsSortedOne();
    void handedOverListGivesTheSameHits_data();
    void handedOverListGivesTheSameHits();
    void selectedRangeFollowsItsRows();

private:
    std::unique_ptr<SearchResultTreeModel> m_model;
    // Declared after the model it watches, so it is also destroyed first.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// String-based connections name the types before any hit exists.
void tst_SearchResultTreeModel::initTestCase()
{
    QVERIFY(QMetaType::type("Core::SearchResultItem") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<Core::SearchResultItem>") != QMetaType::UnknownType);
    const SearchResultItem item;
    // Start and line are -1 in a default item, not 0. hit() sets the line but leaves the search
    // term fields at these defaults.
    QCOMPARE(item.searchTermStart, -1);
    QCOMPARE(item.searchTermLength, 0);
    QCOMPARE(item.lineNumber, -1);
    QVERIFY(!item.useEditorFont);
    QVERIFY(!item.userData.isValid());
    QVERIFY(item.icon.isNull());
}

void tst_SearchResultTreeModel::init()
{
    m_model = std::make_unique<SearchResultTreeModel>();
    // The tester rechecks the model's structure whenever the model emits a change, and in this
    // mode a violation fails the running test. Even a test without checks of its own on signals
    // thus covers their consistency.
    m_tester = std::make_unique<QAbstractItemModelTester>(
        m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void tst_SearchResultTreeModel::cleanup()
{
    // The tester goes first because it refers to the model.
    m_tester.reset();
    m_model.reset();
}

void tst_SearchResultTreeModel::grouping_data()
{
    QTest::addColumn<Batches>("batches");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // Three hits out of order for the first two rows. Both modes put node a before node b, but
    // under a the hits stay "2 1" in arrival order when appended and become "1 2" when inserted by
    // text.
    const Batches bAa{{"b|1", "a|2", "a|1"}};
    QTest::newRow("append-keeps-arrival-order") << bAa << int(Search::AppendInOrder)
                                                << "a/(2 1) b/(1)";
    QTest::newRow("insert-sorts-by-text") << bAa << int(Search::InsertSorted) << "a/(1 2) b/(1)";
    // A hit without path parts becomes a row of the top level, here behind node a although it has
    // the shorter path.
    QTest::newRow("empty-path-is-top-level") << Batches{{"a|x", "|top"}}
                                             << int(Search::AppendInOrder) << "a/(x) top";
    // Both paths share a single node x, and below it y comes before z although z arrived first.
    QTest::newRow("shared-prefix") << Batches{{"x/z|1", "x/y|2"}} << int(Search::AppendInOrder)
                                   << "x/(y/(2) z/(1))";
    QTest::newRow("append-keeps-equal-texts") << Batches{{"a|same", "a|same"}}
                                              << int(Search::AppendInOrder) << "a/(same same)";
    QTest::newRow("insert-merges-equal-texts") << Batches{{"a|same", "a|same"}}
                                               << int(Search::InsertSorted) << "a/(same)";
    QTest::newRow("later-batch-joins-nodes") << Batches{{"a|1", "b|1"}, {"b|2", "a|3"}}
                                               << int(Search::AppendInOrder) << "a/(1 3) b/(1 2)";
    // The first batch gives "a/(b/(h))". The second brings a hit with the text "b" under a, which
    // equals the text of path node b, so the row is taken over by the hit: it loses its slash, but
    // keeps its child h.
    QTest::newRow("hit-replaces-path-node") << Batches{{"a/b|h"}, {"a|b"}}
                                            << int(Search::InsertSorted) << "a/(b(h))";
}

void tst_SearchResultTreeModel::grouping()
{
    QFETCH(Batches, batches);
    QFETCH(int, mode);
    QFETCH(QString, expected);

    // The mode travels through the test table as an int and is cast back here, so the enum needs
    // no metatype of its own.
    for (const QStringList &batch : batches)
        m_model->addResults(hits(batch), Search::AddMode(mode));

    QCOMPARE(dump(*m_model), expected);
}

void tst_SearchResultTreeModel::returnsTouchedPathNodes()
{
    // Three hits touch four path nodes, because "x/y|2" needs both x and y.
    const QList<QModelIndex> first = m_model->addResults(hits({"b|1", "x/y|2", "a|1"}),
                                                         Search::AppendInOrder);
    QStringList texts;
    for (const QModelIndex &index : first) {
        QVERIFY(index.isValid());
        QCOMPARE(index.model(), m_model.get());
        QVERIFY(index.data(SearchResultTreeModel::PathNodeRole).toBool());
        texts.append(index.data().toString());
    }
    // Sorted because the order of the returned indexes is not part of what is checked.
    texts.sort();
    QCOMPARE(texts, QStringList({"a", "b", "x", "y"}));

    // The batch carries on under the last node: no path is walked.
    QVERIFY(m_model->addResults(hits({"x/y|3"}), Search::AppendInOrder).isEmpty());
    QCOMPARE(dump(*m_model), QString("a/(1) b/(1) x/(y/(2 3))"));
}

void tst_SearchResultTreeModel::appendInOrderAnnouncesOneRange()
{
    m_model->addResults(hits({"f|1", "f|2"}), Search::AppendInOrder);
    const QModelIndex file = m_model->index(0, 0);

    // The spies start after the first batch, so they count the signals of the second one alone.
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->addResults(hits({"f|3", "f|4", "f|5"}), Search::AppendInOrder);

    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0).at(0).value<QModelIndex>(), file);
    // The file had rows 0 and 1, so the three new hits take rows 2 to 4, announced as one range
    // and not as three insertions.
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 4);
    // The file's own row is reported as changed too, once for the whole batch.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), file);
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), file);
    QCOMPARE(dump(*m_model), QString("f/(1 2 3 4 5)"));
}

void tst_SearchResultTreeModel::insertSortedReplacesEqualHit()
{
    m_model->addResults(hits({"f|a", "f|b"}), Search::InsertSorted);
    m_model->setShowCheckBoxes(true);
    const QModelIndex file = m_model->index(0, 0);
    const QModelIndex b = m_model->index(1, 0, file);
    // Unchecked before the replacement arrives, so that the check at the end can tell a state that
    // was kept from one that was reset.
    QVERIFY(m_model->setData(b, Qt::Unchecked, Qt::CheckStateRole));

    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    SearchResultItem replacement = hit("f|b", 42);
    replacement.userData = "new";
    // Text and path equal those of the existing row b, so no row is added: the item in the row is
    // exchanged and index b stays usable.
    m_model->addResults({replacement}, Search::InsertSorted);

    QCOMPARE(inserted.count(), 0);
    QCOMPARE(m_model->rowCount(file), 2);
    const SearchResultItem shown = b.data(SearchResultTreeModel::HitRole).value<SearchResultItem>();
    QCOMPARE(shown.lineNumber, 42);
    QCOMPARE(shown.userData.toString(), QString("new"));
    // The new hit does not bring its own check state; what was set on the row survives.
    QCOMPARE(b.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), b);
}

void tst_SearchResultTreeModel::checkStatePropagates()
{
    // Gives "x/(y/(1 2 3) z/(1))": two files of different size under one folder, so that a change
    // in one can be told from a change in both.
    m_model->addResults(hits({"x/y|1", "x/y|2", "x/y|3", "x/z|1"}), Search::AppendInOrder);
    m_model->setShowCheckBoxes(true);
    const QModelIndex x = m_model->index(0, 0);
    const QModelIndex y = m_model->index(0, 0, x);
    auto state = [](const QModelIndex &index) {
        return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    };
    auto hitOfY = [&](int row) { return m_model->index(row, 0, y); };

    const QModelIndex z = m_model->index(1, 0, x);
    // z has a single hit, so unchecking it unchecks z at once, while x turns partial because y is
    // still checked.
    QVERIFY(m_model->setData(m_model->index(0, 0, z), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(state(z), Qt::Unchecked);
    QCOMPARE(state(x), Qt::PartiallyChecked);

    // A partially checked child counts as checked and as unchecked.
    QVERIFY(m_model->setData(hitOfY(0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(state(y), Qt::PartiallyChecked);
    QCOMPARE(state(x), Qt::PartiallyChecked);

    // With the last two hits of y gone, nothing checked is left below x, and the partial state has
    // to clear on both levels.
    m_model->setData(hitOfY(1), Qt::Unchecked, Qt::CheckStateRole);
    m_model->setData(hitOfY(2), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(state(y), Qt::Unchecked);
    QCOMPARE(state(x), Qt::Unchecked);

    // Setting a path node works downwards through all levels, not just on its direct children.
    QVERIFY(m_model->setData(x, Qt::Checked, Qt::CheckStateRole));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(state(hitOfY(row)), Qt::Checked);
    QCOMPARE(state(y), Qt::Checked);
    QCOMPARE(state(z), Qt::Checked);

    // Only the row handed in announces itself and its ancestors; below it one
    // range per parent: the hits of y, the hit of z, then y and z.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(m_model->setData(x, Qt::Unchecked, Qt::CheckStateRole));
    // The four signals are x itself, the three hits of y as one range, the hit of z, and last the
    // range from y to z. x is at the top level, so no ancestor adds a fifth.
    QCOMPARE(changed.count(), 4);
    QCOMPARE(changed.first().first().value<QModelIndex>(), x);
    QCOMPARE(changed.last().first().value<QModelIndex>(), y);
    QCOMPARE(changed.last().at(1).value<QModelIndex>(), z);
    // Checks everything again, so that the next call asks for a state the row already has.
    QVERIFY(m_model->setData(x, Qt::Checked, Qt::CheckStateRole));
    changed.clear();

    // A state that is already set, or a role other than the check state, is refused with false and
    // without a signal.
    QVERIFY(!m_model->setData(hitOfY(0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!m_model->setData(hitOfY(0), "ignored", Qt::DisplayRole));
    QCOMPARE(changed.count(), 0);
}

void tst_SearchResultTreeModel::navigation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");

    // Tree: a/(a1 a2) b/(c/(c1)) with hits named by their text.
    QTest::newRow("none") << "" << "a1" << "c1";
    // The hits in tree order are a1, a2, c1. Going back from the first one wraps around to c1,
    // just as going forward from c1 wraps to a1.
    QTest::newRow("first-hit") << "a1" << "a2" << "c1";
    QTest::newRow("across-files") << "a2" << "c1" << "a1";
    QTest::newRow("last-hit-wraps") << "c1" << "a1" << "a2";
    // Path nodes are passed over in both directions: from b the next hit is c1 two levels below,
    // and the previous one is a2 in the file before.
    QTest::newRow("from-path-node") << "b" << "c1" << "a2";
}

static QModelIndex findRow(const QAbstractItemModel &model, const QString &text)
{
    // An empty name stands for having no start. The invalid index makes nextHit() begin at the
    // first hit and previousHit() at the last.
    if (text.isEmpty())
        return QModelIndex();
    // The search has to be recursive, as hits lie below their path nodes. It stops at the first
    // match, so texts must be unique in the tree under test.
    const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, text, 1,
                                              Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void tst_SearchResultTreeModel::navigation()
{
    QFETCH(QString, from);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    m_model->addResults(hits({"b/c|c1", "a|a1", "a|a2"}), Search::AppendInOrder);
    QCOMPARE(dump(*m_model), QString("a/(a1 a2) b/(c/(c1))"));

    const QModelIndex start = findRow(*m_model, from);
    QCOMPARE(m_model->nextHit(start).data().toString(), next);
    QCOMPARE(m_model->previousHit(start).data().toString(), previous);
}

void tst_SearchResultTreeModel::navigationOnSingleAndEmpty()
{
    QVERIFY(!m_model->nextHit(QModelIndex()).isValid());
    QVERIFY(!m_model->previousHit(QModelIndex()).isValid());

    m_model->addResults(hits({"a|only"}), Search::AppendInOrder);
    const QModelIndex only = m_model->index(0, 0, m_model->index(0, 0));
    // Wrapping around with a single hit leads back to that hit and not to an invalid index.
    QCOMPARE(m_model->nextHit(only), only);
    QCOMPARE(m_model->previousHit(only), only);
}

void tst_SearchResultTreeModel::checkBoxFlagsAndSizeHint()
{
    SearchResultItem editorHit = hit("f|1");
    editorHit.useEditorFont = true;
    // One hit in the editor font and one without, below a path node. The size hint must
    // nevertheless be the same for all three rows.
    m_model->addResults({editorHit, hit("f|2")}, Search::AppendInOrder);
    const QModelIndex file = m_model->index(0, 0);
    QVERIFY(!(m_model->flags(file) & Qt::ItemIsUserCheckable));

    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->setShowCheckBoxes(true);
    QVERIFY(m_model->flags(file) & Qt::ItemIsUserCheckable);
    // The invalid index stands for the root, which has no row that could show a check box.
    QVERIFY(!(m_model->flags(QModelIndex()) & Qt::ItemIsUserCheckable));
    QCOMPARE(changed.count(), 2); // the top level, then the hits of the file

    QFont bigFont = QApplication::font();
    bigFont.setPointSize(bigFont.pointSize() * 4);
    m_model->setTextEditorFont(bigFont, ResultColors());
    const int applicationHeight = QFontMetrics(QApplication::font()).height();
    const int editorHeight = QFontMetrics(bigFont).height();
    QVERIFY(editorHeight > applicationHeight);
    QCOMPARE(file.data(Qt::SizeHintRole).toSize(), QSize(0, editorHeight));
    QCOMPARE(m_model->index(1, 0, file).data(Qt::SizeHintRole).toSize(), QSize(0, editorHeight));

    // The greater of the two heights, also when the editor font is the smaller.
    QFont smallFont = QApplication::font();
    smallFont.setPixelSize(2);
    m_model->setTextEditorFont(smallFont, ResultColors());
    QVERIFY(QFontMetrics(smallFont).height() < applicationHeight);
    QCOMPARE(file.data(Qt::SizeHintRole).toSize(), QSize(0, applicationHeight));

    // Invalidates the index file, so the rows below are looked up anew. The small editor font
    // stays set, which is why the application's height is still expected.
    m_model->clear();
    SearchResultItem spaced = hit("f|\t  indented line  ");
    m_model->addResults({spaced}, Search::AppendInOrder);
    QCOMPARE(m_model->index(0, 0).data(Qt::SizeHintRole).toSize(), QSize(0, applicationHeight));
    const QModelIndex spacedIndex = m_model->index(0, 0, m_model->index(0, 0));
    QCOMPARE(spacedIndex.data().toString(), spaced.lineText);
    // The tool tip is trimmed at both ends, while the row itself keeps the line as it was found.
    QCOMPARE(spacedIndex.data(Qt::ToolTipRole).toString(), QString("indented line"));
}

void tst_SearchResultTreeModel::queuedItemListKeepsFields()
{
    QVERIFY(QMetaType::type("Core::SearchResultItem") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<Core::SearchResultItem>") != QMetaType::UnknownType);

    SearchResultItem sent = hit("dir/file.cpp|int main()", 7);
    // Start 4 and length 4 cover "main" in "int main()".
    sent.searchTermStart = 4;
    sent.searchTermLength = 4;
    sent.useEditorFont = true;
    sent.userData = QVariantList{QString("file.cpp"), 7};

    Sender sender;
    QList<SearchResultItem> received;
    connect(&sender, &Sender::hitsFound, this,
            [&](const QList<SearchResultItem> &items) { received = items; },
            Qt::QueuedConnection);
    emit sender.hitsFound({sent});
    // Still empty right after the emit, which proves that the call was queued and the list was
    // copied by way of its metatype. The event loop run by the next line delivers it.
    QVERIFY(received.isEmpty());
    QTRY_COMPARE(received.size(), 1);

    const SearchResultItem &item = received.first();
    QCOMPARE(item.pathParts, sent.pathParts);
    QCOMPARE(item.lineText, sent.lineText);
    QCOMPARE(item.searchTermStart, 4);
    QCOMPARE(item.searchTermLength, 4);
    QCOMPARE(item.lineNumber, 7);
    QVERIFY(item.useEditorFont);
    QCOMPARE(item.userData, sent.userData);

    const QVariant list = QVariant::fromValue(received);
    // Generic code can walk the list without knowing the item type, provided that the list is
    // registered as a sequential container.
    QVERIFY(list.canConvert<QVariantList>());
    QCOMPARE(list.value<QSequentialIterable>().size(), 1);
}

// Two hits in each of the files f000 ... under dirs folders: the even files
// in a first batch, the odd ones in a second that puts them in between.
static Batches interleavedFiles(int files, int dirs)
{
    Batches batches{{}, {}};
    for (int file = 0; file < files; ++file) {
        // With 3 folders, file 7 becomes "d1/f007" and goes into the second batch. The number is
        // padded to three digits so that text order equals number order; without the zeros f10
        // would come before f2.
        const QString path = QString("d%1/f%2").arg(file % dirs).arg(file, 3, 10, QChar('0'));
        // Text b goes before a, so appended and sorted hits end up in different orders.
        batches[file % 2] << path + "|b" << path + "|a";
    }
    return batches;
}

static void collectRows(const QAbstractItemModel &model, const QModelIndex &parent,
                        QList<QPersistentModelIndex> *rows)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        // A parent is stored before its children, and the indexes are persistent, so the model has
        // to update them when rows move.
        rows->append(model.index(row, 0, parent));
        collectRows(model, rows->last(), rows);
    }
}

void tst_SearchResultTreeModel::persistentIndexesFollowTheirRows_data()
{
    QTest::addColumn<Batches>("batches");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("laidOut");

    // Six files give three old rows with three new ones between them, which are announced as
    // insertions. With 200 files, 100 new ones go in between 100 old ones, and the model is
    // expected to announce a single layout change instead.
    QTest::newRow("few-rows-in-front") << interleavedFiles(6, 1) << int(Search::AppendInOrder)
                                       << false;
    QTest::newRow("many-rows-in-front") << interleavedFiles(200, 1)
                                        << int(Search::AppendInOrder) << true;
    QTest::newRow("many-in-folders") << interleavedFiles(200, 3) << int(Search::AppendInOrder)
                                     << true;
    QTest::newRow("many-sorted") << interleavedFiles(200, 1) << int(Search::InsertSorted)
                                 << true;
}

void tst_SearchResultTreeModel::persistentIndexesFollowTheirRows()
{
    QFETCH(Batches, batches);
    QFETCH(int, mode);
    QFETCH(bool, laidOut);

    // The reference gets the same batches, but nobody holds indexes into it.
    SearchResultTreeModel plain;
    for (const QStringList &batch : batches)
        plain.addResults(hits(batch), Search::AddMode(mode));

    m_model->addResults(hits(batches.first()), Search::AddMode(mode));
    // Held as a view holds its expanded and current rows.
    QList<QPersistentModelIndex> held;
    collectRows(*m_model, QModelIndex(), &held);
    // Records what each held index shows before the second batch. Afterwards the row numbers may
    // differ, but not the contents: f002 is at row 1 at first and at row 2 once f001 has gone in
    // before it.
    QStringList heldHits;
    for (const QPersistentModelIndex &index : qAsConst(held))
        heldHits.append(index.data(SearchResultTreeModel::HitRole).value<SearchResultItem>()
                            .userData.toString() + index.data().toString());

    QSignalSpy layoutChanged(m_model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    for (const QStringList &batch : batches.mid(1))
        m_model->addResults(hits(batch), Search::AddMode(mode));

    QCOMPARE(layoutChanged.count(), laidOut ? 1 : 0);
    // The two ways of announcing exclude each other: a layout change comes without any inserted
    // rows.
    QCOMPARE(inserted.isEmpty(), laidOut);
    QCOMPARE(dump(*m_model), dump(plain));
    for (int i = 0; i < held.size(); ++i) {
        const QPersistentModelIndex &index = held.at(i);
        QCOMPARE(index.data(SearchResultTreeModel::HitRole).value<SearchResultItem>()
                     .userData.toString() + index.data().toString(), heldHits.at(i));
        // Looks the row up again from its parent. This catches an index that still shows the right
        // text but carries a wrong row number.
        QCOMPARE(m_model->index(index.row(), 0, index.parent()), QModelIndex(index));
    }
}

// Insertions and changes as "+parent first-last" and "~row", in emission order.
static QStringList recordSignals(SearchResultTreeModel *model, const QList<SearchResultItem> &items,
                                 Search::AddMode mode)
{
    QStringList log;
    // Ends the connections when the function returns. They write to the local log, so they must
    // not outlive it.
    QObject context;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &context,
                     [&log](const QModelIndex &parent, int first, int last) {
                         // Three hits appended below f at rows 2 to 4 read "+f 2-4". At the top
                         // level the parent has no text, and the entry starts with "+ ".
                         log << QString("+%1 %2-%3").arg(parent.data().toString()).arg(first)
                                    .arg(last);
                     });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &context,
                     [&log](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         log << QString("~%1-%2").arg(topLeft.data().toString(),
                                                      bottomRight.data().toString());
                     });
    model->addResults(items, mode);
    return log;
}

void tst_SearchResultTreeModel::unsortedBatchActsAsSortedOne_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<int>("mode");

    const QStringList none;
    QTest::newRow("interleaved-files") << none << QStringList{"b|1", "a|2", "b|3", "a|4", "a|5"}
                                       << int(Search::AppendInOrder);
    QTest::newRow("already-sorted") << none << QStringList{"a|1", "a|2", "b|3", "c|4"}
                                    << int(Search::AppendInOrder);
    // Sorted by depth first, this becomes "|3", "a|5", "z|2", "a/b|1", "a/b|4": the empty path
    // leads, and a/b comes after z because it has two parts.
    QTest::newRow("depth-before-text") << none
                                       << QStringList{"a/b|1", "z|2", "|3", "a/b|4", "a|5"}
                                       << int(Search::AppendInOrder);
    QTest::newRow("continues-last-file") << QStringList{"a|1", "c|2"}
                                         << QStringList{"c|3", "b|4", "c|5", "a|6"}
                                         << int(Search::AppendInOrder);
    // Covers both kinds of merging: a|x meets a row from the first batch, and b|y occurs twice
    // within the second.
    QTest::newRow("sorted-merges") << QStringList{"a|x"}
                                   << QStringList{"b|y", "a|x", "b|w", "a|v", "b|y"}
                                   << int(Search::InsertSorted);
}

// Hits of one path spread over a batch go in as if the batch came sorted.
void tst_SearchResultTreeModel::unsortedBatchActsAsSortedOne()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(int, mode);

    QList<SearchResultItem> sorted = hits(second);
    // The sort must be stable: hits of the same path have to stay in arrival order, which is the
    // order AppendInOrder shows.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SearchResultItem &a, const SearchResultItem &b) {
                         if (a.pathParts.size() != b.pathParts.size())
                             return a.pathParts.size() < b.pathParts.size();
                         return a.pathParts < b.pathParts;
                     });
    SearchResultTreeModel plain;
    plain.addResults(hits(first), Search::AddMode(mode));
    const QStringList expectedSignals = recordSignals(&plain, sorted, Search::AddMode(mode));

    m_model->addResults(hits(first), Search::AddMode(mode));
    // The signals have to match in content and order, not just the final tree, so a view sees the
    // same steps in both cases.
    QCOMPARE(recordSignals(m_model.get(), hits(second), Search::AddMode(mode)),
             expectedSignals);
    QCOMPARE(dump(*m_model), dump(plain));
}

// Every row's whole item, depth first, as "path|text|line|start+length|data|font".
static QStringList itemFields(const QAbstractItemModel &model,
                              const QModelIndex &parent = QModelIndex())
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const auto item = index.data(SearchResultTreeModel::HitRole).value<SearchResultItem>();
        // The fields are read from the item behind the row, including those that dump() does not
        // show, such as line, search term and font.
        rows << QString("%1|%2|%3|%4+%5|%6|%7")
                    .arg(item.pathParts.join('/'), item.lineText)
                    .arg(item.lineNumber)
                    .arg(item.searchTermStart)
                    .arg(item.searchTermLength)
                    .arg(item.userData.toString())
                    .arg(item.useEditorFont);
        rows << itemFields(model, index);
    }
    return rows;
}

static QStringList listFields(const QList<SearchResultItem> &items)
{
    // Runs the list through a model of its own, so that two lists can be compared with
    // itemFields(). The caller still holds the list, so it is copied and not emptied.
    SearchResultTreeModel model;
    model.addResults(items, Search::AppendInOrder);
    return itemFields(model);
}

void tst_SearchResultTreeModel::handedOverListGivesTheSameHits_data()
{
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<int>("mode");

    const QStringList interleaved{"b|1", "a/x|2", "b|3", "a/x|4", "|top"};
    QTest::newRow("append") << interleaved << int(Search::AppendInOrder);
    QTest::newRow("insert") << interleaved << int(Search::InsertSorted);
    // The third hit equals the first in path and text, so one row has to stand for both. They
    // differ in line, 10 and 12, which shows whose fields the row carries.
    QTest::newRow("insert-merges") << QStringList{"a|same", "a|other", "a|same"}
                                   << int(Search::InsertSorted);
}

// A list only the model holds gives its hits up; one the caller keeps is copied
// and stays as it was.
void tst_SearchResultTreeModel::handedOverListGivesTheSameHits()
{
    QFETCH(QStringList, specs);
    QFETCH(int, mode);
    const auto withFields = [&specs] {
        QList<SearchResultItem> items = hits(specs);
        for (int i = 0; i < items.size(); ++i) {
            // Start and line differ for each hit, so fields that end up on the wrong row are
            // noticed.
            items[i].searchTermStart = i;
            items[i].searchTermLength = 1;
            items[i].useEditorFont = i % 2;
            items[i].lineNumber = 10 + i;
        }
        return items;
    };

    const QList<SearchResultItem> kept = withFields();
    // kept still refers to the list during and after this call, so the model has to copy the hits.
    m_model->addResults(kept, Search::AddMode(mode));
    SearchResultTreeModel handedOver;
    // The temporary has no other holder, so here the model may move the hits out of it.
    handedOver.addResults(withFields(), Search::AddMode(mode));

    QCOMPARE(itemFields(handedOver), itemFields(*m_model));
    // Compares the kept list with a newly made one: hits taken from it by mistake would be missing
    // their fields here.
    QCOMPARE(listFields(kept), listFields(withFields()));
}

// A selection model turns a selected range into one persistent index per row
// when the layout is about to change; those rows must follow too.
void tst_SearchResultTreeModel::selectedRangeFollowsItsRows()
{
    const Batches batches = interleavedFiles(200, 1);
    m_model->addResults(hits(batches.first()), Search::AppendInOrder);
    const QModelIndex dir = m_model->index(0, 0);
    QList<QPersistentModelIndex> held;
    // Holds the hits below the files but not the file rows themselves, so that the rows inside the
    // selected range get their indexes from the selection model.
    for (int row = 0; row < m_model->rowCount(dir); ++row)
        collectRows(*m_model, m_model->index(row, 0, dir), &held);

    QItemSelectionModel selection(m_model.get());
    // Rows 2 to 7 are the six files f004 to f014 with even numbers. After the second batch they
    // are at rows 4 to 14 with five odd files between them, so a selection that merely kept its
    // two ends would grow to eleven rows.
    selection.select(QItemSelection(m_model->index(2, 0, dir), m_model->index(7, 0, dir)),
                     QItemSelectionModel::Select);
    const auto selectedTexts = [&selection] {
        QStringList texts;
        for (const QModelIndex &index : selection.selectedIndexes())
            texts.append(index.data().toString());
        // The selection may be split into several ranges afterwards, so the texts are compared
        // without regard to their order.
        texts.sort();
        return texts;
    };
    const QStringList before = selectedTexts();
    QCOMPARE(before.size(), 6);

    QSignalSpy layoutChanged(m_model.get(), &QAbstractItemModel::layoutChanged);
    m_model->addResults(hits(batches.at(1)), Search::AppendInOrder);
    QCOMPARE(layoutChanged.count(), 1);
    QCOMPARE(selectedTexts(), before);
}

// Creates the QApplication that the font and size checks need.
QTEST_MAIN(tst_SearchResultTreeModel)

#include "tst_searchresulttreemodel.moc"
