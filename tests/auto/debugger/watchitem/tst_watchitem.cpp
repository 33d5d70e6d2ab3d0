/*
 * Checks how watch items are built, named, nested and replaced in the model that shows a
 * debuggee's variables. Items come either from item(), with fields set by hand, or from record(),
 * which parses debugger output text for the WatchItem constructor to read. Tests of the tree
 * insert items into the model and look them up again by dotted iname; tests of parsing or naming
 * work on a lone item without the model. init() builds a fresh engine and model before each test
 * function and data row, while the session and settings last for the whole run. The engine only
 * records expansion requests, so no debugger process is needed.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>
#include <testlib/debuggertestengine.h>
#include <testlib/messagelog.h>

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records the expansions the tree asks the engine for.
class ExpandingEngine : public TestLib::DebuggerTestEngine
{
public:
    // Stores the request as text such as "expandWatchItem local.e" in the inherited call list,
    // which fetchMoreAsksOnlyWithoutChildren() compares word for word.
    void expandWatchItem(const QByteArray &iname) override
    { calls << QLatin1String("expandWatchItem ") + QString::fromLatin1(iname); }
};

GdbMi record(const QByteArray &text)
{
    GdbMi mi;
    mi.parseText(text);
    return mi;
}

// The name is what follows the last dot: "local.a.b" gives "b". Without a dot lastIndexOf()
// returns -1, so mid(0) keeps the whole iname, as for "return". The item is a raw heap pointer
// that each caller passes on to insertWatchItem().
WatchItem *item(const QByteArray &iname, const QString &value = QString())
{
    auto it = new WatchItem;
    it->iname = iname;
    it->name = QString::fromLatin1(iname.mid(iname.lastIndexOf('.') + 1));
    it->value = value;
    return it;
}

// Lists direct children only, in row order, so a comparison checks order as well as content. The
// unchecked cast requires that all children are WatchItems.
QStringList childINames(const WatchItem *parent)
{
    QStringList names;
    for (Utils::TreeItem *child : parent->children())
        names << QString::fromLatin1(static_cast<WatchItem *>(child)->iname);
    return names;
}

} // namespace

class tst_WatchItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void topLevelItems();
    void insertNeedsParent();
    void insertRefusesEmptyIName();
    void insertKeepsTheTopLevelItems_data();
    void insertKeepsTheTopLevelItems();
    void replacementKeepsRow();
    void findByINameFollowsThePath();
    void nameFromRecord_data();
    void nameFromRecord();
    void vectorRecordWithArrayData();
    void nestedChildrenInRecordOrder();
    void cutListEndsWithMarker_data();
    void cutListEndsWithMarker();
    void canFetchMoreDuringUpdate();
    void fetchMoreAsksOnlyWithoutChildren();
    void predicates_data();
    void predicates();

private:
    // Members are destroyed in reverse order, so the model goes before the engine it points to,
    // and the settings before the session. Keep this order in step with cleanup() and
    // cleanupTestCase().
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<DebuggerSettings> m_settings;
    std::unique_ptr<ExpandingEngine> m_engine;
    std::unique_ptr<WatchModel> m_model;
};

void tst_WatchItem::initTestCase()
{
    m_session.reset(new ProjectExplorer::SessionManager);
    m_settings.reset(new DebuggerSettings);
    // Only a raw pointer is registered; m_settings stays the owner.
    setDebuggerSettings(m_settings.get());
}

void tst_WatchItem::cleanupTestCase()
{
    // The global pointer is cleared first, so that it never refers to deleted settings.
    setDebuggerSettings(nullptr);
    m_settings.reset();
    m_session.reset();
}

void tst_WatchItem::init()
{
    // Formats and the escape setting live outside the model and would outlast it. Resetting them
    // keeps one test's display choices from changing the texts another compares.
    typeFormatTable().clear();
    itemFormatTable().clear();
    escapeBaseSetting() = -1;
    m_engine.reset(new ExpandingEngine);
    // The engine is in its stopped state before the model is created on top of it.
    m_engine->setState(InferiorStopOk, true);
    m_model.reset(new WatchModel(nullptr, m_engine.get()));
}

void tst_WatchItem::cleanup()
{
    // The model was given a raw pointer to the engine, so it has to go first.
    m_model.reset();
    m_engine.reset();
}

void tst_WatchItem::topLevelItems()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_model->objectName(), QLatin1String("WatchModel"));
    QCOMPARE(m_model->columnCount(), 3);
    QCOMPARE(m_model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QLatin1String("Value"));
    // Row order is part of what is checked: the inames here and the display names below must match
    // position by position, so "return" at row 3 shows as "Return Value".
    QCOMPARE(childINames(m_model->root()),
             QStringList({"local", "inspect", "watch", "return", "tooltip"}));
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->index(row, 0).data().toString();
    QCOMPARE(names, QStringList({"Locals", "Inspector", "Expressions", "Return Value", "Tooltip"}));
}

// The parent's iname is the item's own without the last part, so "local.a.b" needs "local.a" to be
// there already. The model creates no levels in between: the first attempt is refused, and the
// same iname succeeds once its parent exists.
void tst_WatchItem::insertNeedsParent()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    {
        // The block limits the log to the refused insertion. The expected text is the condition
        // that failed.
        TestLib::MessageLog log;
        m_model->insertWatchItem(item("local.a.b"));
        QCOMPARE(log.softAssertions(), QStringList("parent"));
    }
    QVERIFY(!m_model->findByIName("local.a.b"));

    m_model->insertWatchItem(item("local.a"));
    m_model->insertWatchItem(item("local.a.b"));
    QVERIFY(m_model->findByIName("local.a.b"));
    QCOMPARE(m_model->findByIName("local.a.b")->parentItem(), m_model->findByIName("local.a"));
}

void tst_WatchItem::insertRefusesEmptyIName()
{
    TestLib::MessageLog log;
    m_model->insertWatchItem(new WatchItem);
    QCOMPARE(log.softAssertions(), QStringList("!item->iname.isEmpty()"));
    // Still the five top-level items: the refused one was not added as a row.
    QCOMPARE(m_model->root()->rowCount(), 5);
}

void tst_WatchItem::insertKeepsTheTopLevelItems_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::newRow("a top-level iname") << QByteArray("return");
    QTest::newRow("another top-level iname") << QByteArray("local");
    // Matches no existing item, so this row covers adding a sixth, while the two above cover
    // replacing one.
    QTest::newRow("no top-level item") << QByteArray("stray");
}

// The five top-level items live as long as the model, which keeps pointers
// to them: an engine's item without a dot in its iname replaces none of them
// and adds no sixth.
void tst_WatchItem::insertKeepsTheTopLevelItems()
{
    QFETCH(QByteArray, iname);
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Children under two top-level items make a replacement visible, since a new item would come
    // without them.
    m_model->insertWatchItem(item("return.0", "1"));
    m_model->insertWatchItem(item("local.a", "2"));
    // Holds the pointers from before the attempt. Comparing pointers rather than inames also
    // catches a new item that took over an old iname.
    const QVector<Utils::TreeItem *> topLevel = m_model->root()->children();
    {
        TestLib::MessageLog log;
        m_model->insertWatchItem(item(iname, "3"));
        QCOMPARE(log.softAssertions().size(), 1);
    }
    QCOMPARE(m_model->root()->children(), topLevel);
    QCOMPARE(m_model->findByIName("return"), m_model->m_returnItem);
    QCOMPARE(m_model->findByIName("local"), m_model->m_localsItem);
    QCOMPARE(childINames(m_model->m_returnItem), QStringList("return.0"));
    QCOMPARE(childINames(m_model->m_localsItem), QStringList("local.a"));
}

// Inserting an iname that exists already swaps the item in place: "local.y" stays at row 1 between
// its siblings, takes the new value and loses its old child "local.y.inner".
void tst_WatchItem::replacementKeepsRow()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char *iname : {"local.x", "local.y", "local.z", "local.y.inner"})
        m_model->insertWatchItem(item(iname, "1"));
    // Created after the setup, so it counts only signals from the replacement.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    m_model->insertWatchItem(item("local.y", "2"));
    QCOMPARE(childINames(m_model->m_localsItem), QStringList({"local.x", "local.y", "local.z"}));
    // Looked up after the insertion, because a pointer taken earlier could refer to the item that
    // was replaced.
    WatchItem *y = m_model->findByIName("local.y");
    QCOMPARE(y->value, QLatin1String("2"));
    QCOMPARE(y->rowCount(), 0);
    QVERIFY(!m_model->findByIName("local.y.inner"));
    QVERIFY(!changed.isEmpty());
    // Row 1 is "local.y" and column 1 is the value column, so this reads the new value the way a
    // view would.
    QCOMPARE(m_model->index(1, 1, m_model->indexForItem(m_model->m_localsItem)).data().toString(),
             QLatin1String("2"));
}

// "watch.1" is a textual prefix of "watch.10" and comes first, so a search that ignored the dots
// would descend into the wrong item. A path whose last part is missing, as in "watch.1.n", yields
// null and not the nearest ancestor.
void tst_WatchItem::findByINameFollowsThePath()
{
    m_model->insertWatchItem(item("watch.1"));
    m_model->insertWatchItem(item("watch.1.m"));
    m_model->insertWatchItem(item("watch.10"));
    WatchItem *ten = m_model->findByIName("watch.10");
    QVERIFY(ten);
    QCOMPARE(ten->parentItem(), m_model->m_watchersItem);
    QCOMPARE(m_model->findByIName("watch"), m_model->m_watchersItem);
    QVERIFY(!m_model->findByIName("watch.1.n"));
    QVERIFY(!m_model->findByIName("local.none"));
}

void tst_WatchItem::nameFromRecord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("exp");

    // The wname is hex text: "61" is the byte for "a". It supplies both name and expression, so
    // the record's own exp is ignored.
    QTest::newRow("wname") << QByteArray("{iname=\"watch.0\",wname=\"61\",exp=\"other\"}")
                           << "a" << QByteArray("a");
    // Two bytes form one UTF-8 character: the name holds one character, the expression keeps both
    // bytes.
    QTest::newRow("wname-utf8") << QByteArray("{iname=\"watch.0\",wname=\"c3a4\"}")
                                << QString::fromUtf8("\xc3\xa4") << QByteArray("\xc3\xa4");
    QTest::newRow("name") << QByteArray("{iname=\"local.x\",name=\"x\",exp=\"e\"}") << "x"
                          << QByteArray("e");
    QTest::newRow("no-name") << QByteArray("{iname=\"local.x\"}") << "" << QByteArray();
}

void tst_WatchItem::nameFromRecord()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QByteArray, exp);

    WatchItem it(record(text));
    QCOMPARE(it.name, name);
    QCOMPARE(it.exp, exp);
}

// The elements have no records of their own; they are built from the array data. Its 24 hex digits
// give three ints of eight digits each, low byte first. Addresses start at addrbase and grow by
// addrstep, so element 2 is at 0x1000 + 2 * 4 = 0x1008, which also goes into its expression.
void tst_WatchItem::vectorRecordWithArrayData()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_model->insertWatchItem(new WatchItem(record(
        "{iname=\"local.v\",name=\"v\",type=\"std::vector<int, std::allocator<int> >\","
        "value=\"<3 items>\",numchild=\"3\",addrbase=\"0x1000\",addrstep=\"4\","
        "childtype=\"int\",childnumchild=\"0\","
        "arraydata=\"010000000200000003000000\",arrayencoding=\"19\"}")));

    WatchItem *v = m_model->findByIName("local.v");
    QVERIFY(v);
    // The displayed type leaves out the default allocator that the record spells out.
    QCOMPARE(v->typeText(), QLatin1String("std::vector<int>"));
    QCOMPARE(v->rowCount(), 3);

    QStringList rows;
    for (Utils::TreeItem *child : v->children()) {
        auto element = static_cast<WatchItem *>(child);
        rows << QStringList({element->nameText(), element->valueText(), element->typeText(),
                             element->expressionText()}).join(QLatin1Char(' '));
    }
    QCOMPARE(rows, QStringList({"[0] 1 int *(int*)0x1000",
                                "[1] 2 int *(int*)0x1004",
                                "[2] 3 int *(int*)0x1008"}));
    QCOMPARE(childINames(v), QStringList({"local.v.0", "local.v.1", "local.v.2"}));
}

// Child records carry no iname, so it is made from the parent's iname and the child's name:
// "local.s" and "b" give "local.s.b". "b" stays ahead of "a", as children are not sorted by name
// here.
void tst_WatchItem::nestedChildrenInRecordOrder()
{
    WatchItem it(record("{iname=\"local.s\",name=\"s\",type=\"S\",value=\"\",numchild=\"2\","
                        "children=[{name=\"b\",type=\"int\",value=\"2\"},"
                        "{name=\"a\",type=\"T\",numchild=\"1\",children=[{name=\"x\",value=\"7\"}]}]}"));
    QCOMPARE(childINames(&it), QStringList({"local.s.b", "local.s.a"}));
    WatchItem *x = it.findByIName("local.s.a.x");
    QVERIFY(x);
    QCOMPARE(x->value, QLatin1String("7"));
    // The record has neither an expression nor an address, so the name serves as the expression.
    QCOMPARE(x->expressionText(), QLatin1String("x"));
}

void tst_WatchItem::cutListEndsWithMarker_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");

    // Two ints are sent out of five, and the marker row stands for the other 5 - 2 = 3.
    QTest::newRow("array data")
            << QByteArray("{iname=\"local.v\",numchild=\"5\",morechildren=\"3\",childtype=\"int\","
                          "addrbase=\"0x1000\",addrstep=\"4\",arraydata=\"0100000002000000\","
                          "arrayencoding=\"19\"}")
            << QStringList({"local.v.0 [0] 1", "local.v.1 [1] 2", "local.v.more ... <3 more items>"});
    // The key becomes the name, while the iname uses the position: key 7 at position 0 is
    // "local.m.0".
    QTest::newRow("records")
            << QByteArray("{iname=\"local.m\",numchild=\"2\",morechildren=\"1\","
                          "children=[{key=\"7\",value=\"49\"}]}")
            << QStringList({"local.m.0 7 49", "local.m.more ... <1 more items>"});
    QTest::newRow("nothing left out")
            << QByteArray("{iname=\"local.m\",numchild=\"1\",morechildren=\"0\","
                          "children=[{key=\"7\",value=\"49\"}]}")
            << QStringList({"local.m.0 7 49"});
    // Without children sent the count alone stands for them.
    QTest::newRow("collapsed")
            << QByteArray("{iname=\"local.m\",numchild=\"20000\",morechildren=\"10000\"}")
            << QStringList();
}

void tst_WatchItem::cutListEndsWithMarker()
{
    QFETCH(QByteArray, text);
    WatchItem it(record(text));
    QStringList rows;
    for (Utils::TreeItem *child : it.children()) {
        auto row = static_cast<WatchItem *>(child);
        rows << QString::fromLatin1(row->iname) + QLatin1Char(' ') + row->name + QLatin1Char(' ')
                        + row->value;
        // The marker is no variable, so it must not offer expansion or editing and has no type.
        if (row->iname.endsWith(".more")) {
            QVERIFY(!row->hasChildren);
            QVERIFY(!row->valueEditable);
            QVERIFY(!row->valueEnabled);
            QVERIFY(row->type.isEmpty());
        }
    }
    QTEST(rows, "rows");
}

void tst_WatchItem::canFetchMoreDuringUpdate()
{
    for (const char *iname : {"local.p", "inspect.q"}) {
        WatchItem *it = item(iname);
        // Marks the item as expandable although no child is inserted, which is the case where
        // fetching makes sense.
        it->hasChildren = true;
        m_model->insertWatchItem(it);
    }
    WatchItem *local = m_model->findByIName("local.p");
    WatchItem *inspector = m_model->findByIName("inspect.q");
    QVERIFY(local->canFetchMore());
    QVERIFY(m_model->hasChildren(m_model->indexForItem(local)));

    // While values are not valid, locals refuse to fetch but inspector items still may.
    m_model->m_valuesValid = false;
    QVERIFY(!local->canFetchMore());
    QVERIFY(inspector->canFetchMore());

    // An item outside a model cannot fetch, even when flagged as having children.
    WatchItem detached;
    detached.hasChildren = true;
    QVERIFY(!detached.canFetchMore());
}

// Fetching asks the engine only when no children are present: "local.f" already has one and causes
// no call, "local.e" causes exactly one. Both are still remembered as expanded.
void tst_WatchItem::fetchMoreAsksOnlyWithoutChildren()
{
    WatchItem *empty = item("local.e");
    empty->hasChildren = true;
    // Cleared so that the NeedsChildren state found later can only come from the fetch.
    empty->state = 0;
    m_model->insertWatchItem(empty);
    WatchItem *full = item("local.f");
    full->hasChildren = true;
    full->state = 0;
    m_model->insertWatchItem(full);
    m_model->insertWatchItem(item("local.f.c"));

    // Drops anything recorded during the insertions, leaving just the calls made by fetchMore().
    m_engine->calls.clear();
    m_model->fetchMore(m_model->indexForItem(m_model->findByIName("local.f")));
    QCOMPARE(m_engine->calls, QStringList());
    m_model->fetchMore(m_model->indexForItem(m_model->findByIName("local.e")));
    QCOMPARE(m_engine->calls, QStringList("expandWatchItem local.e"));
    QCOMPARE(m_model->findByIName("local.e")->state, int(WatchData::NeedsChildren));
    QCOMPARE(m_model->m_expandedSet, QSet<QByteArray>({"local.e", "local.f"}));
    QVERIFY(m_model->index(0, 0, m_model->indexForItem(m_model->m_localsItem))
                .data(ItemExpandedRole).toBool());
}

void tst_WatchItem::predicates_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QByteArray>("parent");
    QTest::addColumn<int>("kind"); // 1 local, 2 watcher, 3 inspector, 0 none

    // The top-level item has no dot, hence an empty parent, and does not count as a local itself.
    QTest::newRow("local-root") << QByteArray("local") << QByteArray() << 0;
    QTest::newRow("local") << QByteArray("local.argc") << QByteArray("local") << 1;
    QTest::newRow("member") << QByteArray("local.this.m_data") << QByteArray("local.this") << 1;
    QTest::newRow("watcher") << QByteArray("watch.3") << QByteArray("watch") << 2;
    QTest::newRow("inspector") << QByteArray("inspect.a") << QByteArray("inspect") << 3;
    QTest::newRow("tooltip") << QByteArray("tooltip.x") << QByteArray("tooltip") << 0;
    // Starts with the letters of "local" but not with "local.", so the match must include the dot.
    QTest::newRow("lookalike") << QByteArray("locals.x") << QByteArray("locals") << 0;
}

void tst_WatchItem::predicates()
{
    QFETCH(QByteArray, iname);
    QFETCH(QByteArray, parent);
    QFETCH(int, kind);

    // Only the iname is set, so the predicates have nothing else to go by. Comparing all three
    // against one kind also shows that no two hold at once.
    WatchItem it;
    it.iname = iname;
    QCOMPARE(parentIName(iname), parent);
    QCOMPARE(it.isLocalItem(), kind == 1);
    QCOMPARE(it.isWatcherItem(), kind == 2);
    QCOMPARE(it.isInspectorItem(), kind == 3);
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it; otherwise the meta-object code would be missing at link time.
QTEST_MAIN(tst_WatchItem)

#include "tst_watchitem.moc"
