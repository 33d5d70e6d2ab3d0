/*
 * Tests the watch model through the item-model interface and through the text methods of the items
 * in its tree. Around every test function and data row, init() resets the shared format state and
 * builds a recording engine with a model on top, and cleanup() tears both down, while the session
 * and the settings last for the whole run. A typical test inserts an item, changes fields on the
 * pointer it gets back, and compares what the index roles or the item itself then report. Tests of
 * writes look instead at the engine's list of calls. Renaming tests use the model that belongs to
 * the engine's own watch handler, not the one built by init().
 */
#include <debugger/breakhandler.h>
#include <debugger/debuggeractions.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>
#include <testlib/debuggertestengine.h>
#include <testlib/messagelog.h>

#include <utils/basetreeview.h>
#include <utils/savedaction.h>

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records what the model asks the engine to refresh or assign.
class RefreshingEngine : public TestLib::DebuggerTestEngine
{
public:
    // The calls are recorded by name in order, so a test that compares the whole list also catches
    // a missing, repeated or misplaced request.
    void refreshLocals() override { calls << "refreshLocals"; }
    void reloadStack() override { calls << "reloadStack"; }
    // Recorded as iname, expression and new value: writing 43 to "local.i" leaves "assign local.i
    // i 43". The three-argument arg() fills the places in one pass, so a percent sign in an
    // expression or value is not taken for a place marker.
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override
    {
        calls << QString::fromLatin1("assign %1 %2 %3").arg(QString::fromLatin1(item->iname),
                                                           expression, value.toString());
    }
    QByteArray qtNamespace() const override { return ns; }
    // Null until a test sets the field below, which lets watchpointRoles() check the roles without
    // a break handler first.
    BreakHandler *breakHandler() const override { return breakpoints; }
    QByteArray ns;
    // Borrowed, not owned. A test that points it at a local handler must set it back to null
    // before that handler goes out of scope.
    BreakHandler *breakpoints = nullptr;
};

// The item fields that one row of valueText_data() sets; valueText() copies them onto a fresh
// item.
struct Values
{
    QByteArray type;
    QString value;
    // Zero means that no entry is put into the item format table, so the automatic format applies.
    int format = 0;
    int size = 0;
    // Zero for a complete value, a positive number for its full length, -1 for a cut value of
    // unknown length.
    int elided = 0;
};

} // namespace

// Lets Values travel through a test data column. The macro specialises a template of the global
// namespace, so it has to stand outside the anonymous namespace above.
Q_DECLARE_METATYPE(Values)

class tst_WatchModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these four slots by name: the first pair runs once around the whole class, the
    // second around each test function and, for functions with data, around each row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
    // name without the suffix once for each row.
    void flags_data();
    void flags();
    void flagsWithoutModelOrEngine();
    void editValues_data();
    void editValues();
    void editingAsksTheEngine();
    void editingNameRenamesWatcher();
    void editingNameBeyondAscii();
    void toolTipFollowsSetting();
    void settingsAskForRefresh();
    void colours();
    void columnWidthIndices();
    void expansionRoleAndReannounce();
    void individualFormatRole();
    void watchpointRoles();
    void insertionKeepsTheReportedOrder();

    void formatKey_data();
    void formatKey();
    void formatName();
    void valueText_data();
    void valueText();
    void escapeBases_data();
    void escapeBases();
    void escapeBeyondTheBasicPlane_data();
    void escapeBeyondTheBasicPlane();
    void shortenValue();
    void nameText_data();
    void nameText();
    void typeText();
    void expressionText();
    void offeredFormats_data();
    void offeredFormats();
    void pointerFromValue();

private:
    WatchItem *insert(const QByteArray &iname, const QByteArray &type, const QString &value);

    // Members are destroyed in reverse order, so even without cleanup() the model goes before its
    // engine, and the settings before the session.
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<DebuggerSettings> m_settings;
    std::unique_ptr<RefreshingEngine> m_engine;
    std::unique_ptr<WatchModel> m_model;
};

void tst_WatchModel::initTestCase()
{
    // individualFormatRole() reads the saved type formats back through the static
    // SessionManager::value(), so a session manager is set up before any test runs.
    m_session.reset(new ProjectExplorer::SessionManager);
    m_settings.reset(new DebuggerSettings);
    // Only the plain pointer is handed over; m_settings remains the owner.
    setDebuggerSettings(m_settings.get());
}

void tst_WatchModel::cleanupTestCase()
{
    // Unregister the settings before deleting them, so that no pointer to a dead object stays
    // behind.
    setDebuggerSettings(nullptr);
    m_settings.reset();
    m_session.reset();
}

void tst_WatchModel::init()
{
    // These tables and the escape base are reached through free functions and do not belong to the
    // model, so a new model does not reset them. All rows of valueText() use "local.v"; a format
    // left by one row would change the text of the next.
    typeFormatTable().clear();
    itemFormatTable().clear();
    // -1 selects C-style escapes: a tab becomes \t. See the rows of escapeBases_data().
    escapeBaseSetting() = -1;
    m_engine.reset(new RefreshingEngine);
    // A stopped inferior is the state in which flags() expects the value of a local to be
    // editable; tests that need another state set it themselves.
    m_engine->setState(InferiorStopOk, true);
    m_model.reset(new WatchModel(nullptr, m_engine.get()));
}

void tst_WatchModel::cleanup()
{
    // The model was given a raw pointer to the engine, so it goes first.
    m_model.reset();
    m_engine.reset();
    // The settings object outlives the test, so the switches that tests turn are put back here,
    // which also happens after a failed check has left the test early. SortStructMembers is not in
    // the list; settingsAskForRefresh() restores it itself.
    for (int code : {ShowStandardNamespace, ShowQtNamespace, UseToolTipsInLocalsView})
        settingAction(code)->setValue(settingAction(code)->defaultValue());
}

// Builds an item and passes it to the model; the caller must not delete the returned pointer. A
// nested iname needs its parent inserted first. Inserting an iname that is already there replaces
// the old item, so look it up again by iname instead of using an earlier pointer.
WatchItem *tst_WatchModel::insert(const QByteArray &iname, const QByteArray &type,
                                  const QString &value)
{
    auto item = new WatchItem;
    item->iname = iname;
    // The name is the part after the last dot: "local.p.*" gives "*". Without a dot lastIndexOf()
    // returns -1 and the whole iname is used.
    item->name = QString::fromLatin1(iname.mid(iname.lastIndexOf('.') + 1));
    item->type = type;
    item->value = value;
    m_model->insertWatchItem(item);
    return item;
}

// Bits: 1 selectable and enabled, 2 editable.
static int flagBits(Qt::ItemFlags flags)
{
    int bits = 0;
    // Both flags are required; an item that is enabled but not selectable counts as 0.
    if (flags & Qt::ItemIsSelectable && flags & Qt::ItemIsEnabled)
        bits |= 1;
    if (flags & Qt::ItemIsEditable)
        bits |= 2;
    return bits;
}

// The three numbers in "columns" are the expected flagBits() of the name, value and type columns.
// {3, 3, 1} is thus a row whose name and value can be edited and whose type can merely be
// selected.
void tst_WatchModel::flags_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("columns");

    const int stopped = InferiorStopOk;
    const int running = InferiorRunOk;
    QTest::newRow("stopped-local") << stopped << false << QByteArray("local.x") << "x" << QList<int>{1, 3, 1};
    QTest::newRow("stopped-watcher") << stopped << false << QByteArray("watch.2") << "a" << QList<int>{3, 3, 1};
    // Just a top-level watcher has an editable name, since that name is the watched expression;
    // its children behave like locals.
    QTest::newRow("watcher-child") << stopped << false << QByteArray("watch.2.m") << "m" << QList<int>{1, 3, 1};
    // Without a name the child loses the editing of its value too.
    QTest::newRow("nameless-watcher-child") << stopped << false << QByteArray("watch.2.m") << "" << QList<int>{1, 1, 1};
    QTest::newRow("running-local") << running << false << QByteArray("local.x") << "x" << QList<int>{0, 0, 0};
    QTest::newRow("running-watcher") << running << false << QByteArray("watch.2") << "a" << QList<int>{0, 0, 0};
    // With the capability to watch while running, a running inferior gives the same flags as a
    // stopped one.
    QTest::newRow("running-capable-local") << running << true << QByteArray("local.x") << "x" << QList<int>{1, 3, 1};
    QTest::newRow("not-ready-watcher") << int(DebuggerNotReady) << false << QByteArray("watch.2") << "a" << QList<int>{3, 3, 1};
    // An unrunnable inferior still lets the expression of a watcher be changed, but no value.
    QTest::newRow("unrunnable-watcher") << int(InferiorUnrunnable) << false << QByteArray("watch.2") << "a" << QList<int>{3, 1, 1};
    QTest::newRow("unrunnable-local") << int(InferiorUnrunnable) << false << QByteArray("local.x") << "x" << QList<int>{1, 1, 1};
    // Inspector items do not depend on the state: this row runs without the capability and is
    // editable all the same.
    QTest::newRow("inspector") << running << false << QByteArray("inspect.o") << "o" << QList<int>{1, 3, 1};
    QTest::newRow("tooltip") << stopped << false << QByteArray("tooltip.t") << "t" << QList<int>{1, 1, 1};
    // The top-level item is part of the model already, so flags() looks it up instead of inserting
    // it.
    QTest::newRow("root") << stopped << false << QByteArray("local") << "Locals" << QList<int>{1, 1, 1};
}

void tst_WatchModel::flags()
{
    QFETCH(int, state);
    QFETCH(bool, whileRunning);
    QFETCH(QByteArray, iname);
    QFETCH(QString, name);
    QFETCH(QList<int>, columns);

    // Two dots or more mean a parent below the top level: for "watch.2.m" the item "watch.2" has
    // to exist first.
    if (iname.count('.') > 1)
        insert(parentIName(iname), "int", "1");
    WatchItem *item = iname.contains('.') ? insert(iname, "int", "1") : m_model->findByIName(iname);
    // Set after the insertion because insert() derives the name from the iname, which would never
    // give the empty name of one row.
    item->name = name;
    m_engine->setCapabilities(whileRunning ? CapWatchersWhileRunning : 0);
    m_engine->setState(DebuggerState(state), true);

    QList<int> actual;
    for (int column = 0; column < 3; ++column)
        actual << flagBits(m_model->flags(m_model->indexForItem(item).sibling(
                                              m_model->indexForItem(item).row(), column)));
    QCOMPARE(actual, columns);

    // Not editable once the engine cut the value, nor when it says so.
    item->elided = 10;
    const int cut = flagBits(m_model->flags(m_model->indexForItem(item).sibling(
                                                m_model->indexForItem(item).row(), 1)));
    // Only the editable bit is compared. A cut value loses it, except on inspector items, which
    // keep what the row expects: 3 & 2 is 2.
    QCOMPARE(cut & 2, item->isInspectorItem() ? columns.at(1) & 2 : 0);
}

// Covers two steps of the same call: an item in no model, then an item in a model that has no
// engine. Both give no flags at all and leave a soft assertion instead of crashing.
void tst_WatchModel::flagsWithoutModelOrEngine()
{
    TestLib::MessageLog log;
    WatchItem detached;
    detached.iname = "local.x";
    QCOMPARE(detached.flags(1), Qt::ItemFlags());
    WatchModel orphan(nullptr, nullptr);
    auto item = new WatchItem;
    item->iname = "local.x";
    orphan.insertWatchItem(item);
    QCOMPARE(item->flags(1), Qt::ItemFlags());
    // One entry for each failed check, in the order of the two calls above.
    QCOMPARE(log.softAssertions(), QStringList({"model()", "engine"}));
}

// "kind" is the variant type announced for the editor, "edit" the value the editor starts with.
// The two have to agree, also where the value text is not of that type.
void tst_WatchModel::editValues_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("edit");

    QTest::newRow("bool-false") << QByteArray("bool") << "false" << int(QVariant::Bool) << QVariant(false);
    // Any such non-zero number counts as true, though valueText() shows a bool of "2" as the
    // number.
    QTest::newRow("bool-2") << QByteArray("bool") << "2" << int(QVariant::Bool) << QVariant(true);
    QTest::newRow("int") << QByteArray("int") << "42" << int(QVariant::LongLong) << QVariant(qlonglong(42));
    // The type decides the kind of editor, so text that is no number starts the integer editor at
    // 0.
    QTest::newRow("int-text") << QByteArray("int") << "<optimized out>" << int(QVariant::LongLong) << QVariant(qlonglong(0));
    QTest::newRow("unsigned") << QByteArray("unsigned int") << "7" << int(QVariant::ULongLong) << QVariant(qulonglong(7));
    QTest::newRow("double") << QByteArray("double") << "0.5" << int(QVariant::Double) << QVariant(0.5);
    QTest::newRow("pointer-0x0") << QByteArray("Foo *") << "0x0" << int(QVariant::ULongLong) << QVariant(qulonglong(0));
    // Only the address in front is edited; the string that follows it is dropped.
    QTest::newRow("char-pointer") << QByteArray("char *") << "0x40 \"word\"" << int(QVariant::ULongLong) << QVariant(qulonglong(0x40));
    // A pointer whose value does not start with an address falls back to a text editor holding the
    // value as it stands.
    QTest::newRow("pointer-text") << QByteArray("Foo *") << "<null>" << int(QVariant::String) << QVariant(QString("<null>"));
    // The text between the quotes is edited, without the address in front, and the line break
    // becomes a backslash and an n so that it fits on one line.
    QTest::newRow("quoted") << QByteArray("QString") << "@0x1 \"a\nb\"" << int(QVariant::String) << QVariant(QString("a\\nb"));
    // A single quote encloses nothing, so the value is kept whole.
    QTest::newRow("lone-quote") << QByteArray("QString") << "x\"" << int(QVariant::String) << QVariant(QString("x\""));
    QTest::newRow("struct") << QByteArray("Foo") << "{...}" << int(QVariant::String) << QVariant(QString("{...}"));
}

void tst_WatchModel::editValues()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QVariant, edit);

    WatchItem *item = insert("local.v", type, value);
    const QModelIndex index = m_model->indexForItem(item);
    // The kind is asked of the item's own index, the edit value of the value column beside it.
    QCOMPARE(index.data(ItemEditKindRole).toInt(), kind);
    const QVariant actual = index.sibling(index.row(), 1).data(Qt::EditRole);
    // Compared separately because QVariant may convert between numeric types when comparing, which
    // would let a signed 7 pass for an unsigned one.
    QCOMPARE(int(actual.type()), int(edit.type()));
    QCOMPARE(actual, edit);
}

void tst_WatchModel::editingAsksTheEngine()
{
    WatchItem *item = insert("local.i", "int", "42");
    item->hasChildren = true;
    const QModelIndex index = m_model->indexForItem(item);
    // Writing to the value column becomes an assignment in the debugger. The item has no
    // expression of its own, so the last part of its iname, "i", is sent as the expression.
    QVERIFY(m_model->setData(index.sibling(index.row(), 1), 43, Qt::EditRole));
    QCOMPARE(m_engine->calls, QStringList("assign local.i i 43"));
    // The item claims to have children, yet editing its value must not expand it.
    QVERIFY(!index.data(ItemExpandedRole).toBool());
    QVERIFY(!m_model->setData(QModelIndex(), 1, Qt::EditRole));
}

void tst_WatchModel::editingNameRenamesWatcher()
{
    // Watchers are added by the handler, so this test works on the handler's model and leaves
    // m_model alone.
    WatchHandler *handler = m_engine->watchHandler();
    handler->addWatcher(QLatin1String("alpha"));
    const QByteArray iname = handler->watcherIName("alpha");
    WatchModel *model = handler->model();
    WatchItem *item = model->findByIName(iname);
    QVERIFY(item);

    // The surrounding blanks are trimmed: the expression becomes "beta".
    QVERIFY(model->setData(model->indexForItem(item), QLatin1String("  beta "), Qt::EditRole));
    item = model->findByIName(iname);
    QVERIFY(item);
    QCOMPARE(item->exp, QByteArray("beta"));
    // A rename changes the expression but not the iname, so the handler now finds the old iname
    // under the new expression.
    QCOMPARE(handler->watcherIName("beta"), iname);
    handler->removeItem(iname);
    // Removing the item must also take its expression off the list of current watchers.
    QVERIFY(!handler->currentWatchers().contains("beta"));
}

// The name editor starts from the expression text: committing it unchanged
// must leave the expression the engine gets as it was.
void tst_WatchModel::editingNameBeyondAscii()
{
    WatchHandler *handler = m_engine->watchHandler();
    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    handler->addWatcher(cafe);
    // The expression is looked up as Latin-1, where the last letter is the single byte 0xe9. In
    // UTF-8 it would be two bytes and name a different expression.
    const QByteArray iname = handler->watcherIName(cafe.toLatin1());
    WatchModel *model = handler->model();
    QModelIndex index = model->indexForItem(model->findByIName(iname));
    QCOMPARE(index.data(Qt::EditRole).toString(), cafe);
    // Passes the editor's starting text straight back, as a commit without typing does. The checks
    // below fail if the text is encoded differently on the way in than on the way out.
    QVERIFY(model->setData(index, index.data(Qt::EditRole), Qt::EditRole));
    QVERIFY(handler->currentWatchers().contains(cafe.toLatin1()));
    QCOMPARE(handler->watcherIName(cafe.toLatin1()), iname);

    // A new name is kept the way an added expression is.
    const QString naive = QString::fromUtf8("na\xc3\xafve");
    // Fetched again, because the index from before the first commit need not be valid any more.
    index = model->indexForItem(model->findByIName(iname));
    QVERIFY(model->setData(index, naive, Qt::EditRole));
    WatchItem *item = model->findByIName(iname);
    QVERIFY(item);
    QCOMPARE(item->name, naive);
    QCOMPARE(item->expressionText(), naive);
    QVERIFY(handler->watcherExpressions().contains(naive));
    handler->removeItem(iname);
}

void tst_WatchModel::toolTipFollowsSetting()
{
    WatchItem *item = insert("local.x", "int", "5");
    const QModelIndex index = m_model->indexForItem(item);
    settingAction(UseToolTipsInLocalsView)->setValue(false);
    // With the setting off the role gives an invalid variant, not an empty string.
    QVERIFY(!index.data(Qt::ToolTipRole).isValid());
    settingAction(UseToolTipsInLocalsView)->setValue(true);
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), item->toolTipHtml());
    QVERIFY(item->toolTipHtml().contains(QLatin1String("local.x")));
}

void tst_WatchModel::settingsAskForRefresh()
{
    // Two models listen: the engine's own and the test's.
    const bool sorted = settingAction(SortStructMembers)->value().toBool();
    // Flipping the present value guarantees a change, whatever the default is.
    settingAction(SortStructMembers)->setValue(!sorted);
    QCOMPARE(m_engine->calls, QStringList({"refreshLocals", "refreshLocals"}));
    settingAction(SortStructMembers)->setValue(sorted);
    // Restoring the setting was a change as well and has been recorded, so the list is emptied
    // before the next check.
    m_engine->calls.clear();
    settingAction(ShowQtNamespace)->setValue(false);
    QCOMPARE(m_engine->calls, QStringList({"reloadStack", "reloadStack"}));
    settingAction(ShowStandardNamespace)->setValue(false);
    // The list was not cleared in between: two calls from the setting before and two from this
    // one.
    QCOMPARE(m_engine->calls.size(), 4);
}

// Checks the order in which the colour rules apply: invalid beats changed, and a change shows in
// the value column alone.
void tst_WatchModel::colours()
{
    WatchItem *same = insert("local.same", "int", "1");
    WatchItem *changed = insert("local.changed", "int", "2");
    WatchItem *fresh = insert("local.fresh", "int", "3");
    WatchItem *empty = insert("local.empty", "Foo", "");
    WatchItem *inspector = insert("inspect.i", "int", "4");
    // Stands in for the values of the previous stop. "local.fresh" and "local.empty" are left out
    // on purpose, as items not seen before.
    m_model->m_previousValues = {{"local.same", "1"}, {"local.changed", "1"}, {"inspect.i", "1"}};

    const QColor normal(Qt::black);
    const QColor invalid(Qt::gray);
    const QColor red(Qt::red);
    auto colour = [this](WatchItem *item, int column) {
        const QModelIndex index = m_model->indexForItem(item);
        return index.sibling(index.row(), column).data(Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(colour(same, 1), normal);
    QCOMPARE(colour(changed, 1), red);
    QCOMPARE(colour(changed, 0), normal);
    // An item without a previous value counts as changed.
    QCOMPARE(colour(fresh, 1), red);
    // An empty value is grey although the item is new as well, so this rule comes before the
    // comparison with the old value.
    QCOMPARE(colour(empty, 1), invalid);
    same->valueEnabled = false;
    QCOMPARE(colour(same, 1), invalid);

    // With the values marked invalid, a local turns grey in both columns checked. The inspector
    // item is exempt and still compares 4 with its old value 1.
    m_model->m_valuesValid = false;
    QCOMPARE(colour(changed, 0), invalid);
    QCOMPARE(colour(changed, 1), invalid);
    QCOMPARE(colour(inspector, 1), red);
    QCOMPARE(colour(inspector, 2), normal);
}

void tst_WatchModel::columnWidthIndices()
{
    const int role = Utils::BaseTreeView::ColumnWidthIndexesRole;
    // Pins the number of the role, so that a change to the enum shows up here.
    QCOMPARE(role, 12734);
    insert("local.x", "int", "1");
    // No index, no list, even though the model has rows.
    QVERIFY(m_model->data(QModelIndex(), role).value<QModelIndexList>().isEmpty());

    WatchItem *w0 = insert("watch.0", "int", "1");
    WatchItem *w1 = insert("watch.1", "int", "2");
    WatchItem *r = insert("return.$1", "int", "3");
    // Watchers in row order, then returned values; locals do not take part.
    const QModelIndexList expected = {m_model->indexForItem(w0), m_model->indexForItem(w1),
                                      m_model->indexForItem(r)};
    // The answer concerns the whole model, so asking through a local, which is not in the list
    // itself, gives the same result as any other item would.
    const QModelIndex any = m_model->indexForItem(m_model->findByIName("local.x"));
    QCOMPARE(m_model->data(any, role).value<QModelIndexList>(), expected);
}

void tst_WatchModel::expansionRoleAndReannounce()
{
    // Stays attached to the model for the rest of the function and fails the test if the model's
    // signals and its structure disagree.
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    WatchItem *item = insert("local.s", "S", "");
    QSignalSpy adjust(m_model.get(), &WatchModelBase::columnAdjustmentRequested);
    QVERIFY(m_model->setData(m_model->indexForItem(item), true, ItemExpandedRole));
    QVERIFY(m_model->setData(m_model->indexForItem(m_model->m_localsItem), true, ItemExpandedRole));
    // Expanding the item and then the top-level entry asks for one adjustment between them, not
    // two.
    QCOMPARE(adjust.count(), 1);
    QVERIFY(m_model->setData(m_model->indexForItem(item), true, ItemExpandedRole));
    // An iname can remain in the set after its item has gone; announcing must skip it and not
    // fail.
    m_model->m_expandedSet.insert("local.gone");

    // The replacement is announced as expanded again; "local.gone" is not in the tree.
    insert("local.s", "S", "");
    // Created after the replacement, so that the spies count nothing but what
    // reannounceExpansion() sends.
    QSignalSpy byIndex(m_model.get(), &WatchModelBase::itemIsExpanded);
    QSignalSpy byIName(m_model.get(), &WatchModelBase::inameIsExpanded);
    m_model->reannounceExpansion();
    QStringList inames;
    for (const QList<QVariant> &args : byIName)
        inames << QString::fromLatin1(args.at(0).toByteArray());
    // Sorted because the order of the announcements is not part of what is checked.
    inames.sort();
    QCOMPARE(inames, QStringList({"local", "local.s"}));
    QCOMPARE(byIndex.count(), 2);

    // The first item has been replaced, so the new one is looked up by iname. Collapsing takes it
    // out of the set.
    QVERIFY(m_model->setData(m_model->indexForItem(m_model->findByIName("local.s")), false,
                             ItemExpandedRole));
    QVERIFY(!m_model->m_expandedSet.contains("local.s"));
}

void tst_WatchModel::individualFormatRole()
{
    WatchItem *item = insert("local.n", "int", "255");
    const QModelIndex index = m_model->indexForItem(item);
    // A format for one item is stored under its full iname and needs fresh locals only. The type
    // format further down also reloads the stack, and does so first.
    QVERIFY(m_model->setData(index, int(FormatHexInteger), ItemIndividualFormatRole));
    QCOMPARE(m_engine->calls, QStringList("refreshLocals"));
    QCOMPARE(itemFormatTable().value("local.n"), int(FormatHexInteger));
    QCOMPARE(index.data(ItemIndividualFormatRole).toInt(), int(FormatHexInteger));
    QCOMPARE(index.data(ItemIntegerBaseRole).toInt(), 16);
    // The text follows the table at once, without a new value from the engine: 255 is ff.
    QCOMPARE(index.sibling(index.row(), 1).data().toString(), QLatin1String("(hex) ff"));

    m_engine->calls.clear();
    // The type gets its own entry while the individual one stays, so both roles can be read back
    // independently.
    QVERIFY(m_model->setData(index, int(FormatBinaryInteger), ItemTypeFormatRole));
    QCOMPARE(m_engine->calls, QStringList({"reloadStack", "refreshLocals"}));
    QCOMPARE(typeFormatTable().value("int"), int(FormatBinaryInteger));
    QCOMPARE(index.data(ItemTypeFormatRole).toInt(), int(FormatBinaryInteger));

    // Type formats are also saved with the session, keyed by type.
    QCOMPARE(ProjectExplorer::SessionManager::value(QLatin1String("DefaultFormats")).toMap(),
             QVariantMap({{QLatin1String("int"), int(FormatBinaryInteger)}}));
    // Writing 0 removes the entry instead of storing a 0, and the saved map becomes empty with it.
    QVERIFY(m_model->setData(index, 0, ItemTypeFormatRole));
    QVERIFY(!typeFormatTable().contains("int"));
    QVERIFY(ProjectExplorer::SessionManager::value(QLatin1String("DefaultFormats")).toMap().isEmpty());
    QVERIFY(m_model->setData(index, 0, ItemIndividualFormatRole));
    QVERIFY(itemFormatTable().isEmpty());
    // With neither an individual nor a type format left, the base is 10 again.
    QCOMPARE(index.data(ItemIntegerBaseRole).toInt(), 10);
}

// The address 0x1000 appears in three ways: as the place of an object, as the value of a pointer
// stored elsewhere, and as the plain integer 4096.
void tst_WatchModel::watchpointRoles()
{
    WatchItem *object = insert("local.o", "Foo", "");
    object->address = 0x1000;
    WatchItem *pointer = insert("local.p", "Foo *", "0x1000");
    pointer->address = 0x2000;
    WatchItem *number = insert("local.n", "int", "4096");
    // Packs both roles into two digits: the first for a watchpoint at the item's own address, the
    // second for one at the address it points to.
    auto roles = [this](WatchItem *item) {
        const QModelIndex index = m_model->indexForItem(item);
        return QString::fromLatin1("%1%2").arg(index.data(ItemWatchpointAtAddressRole).toInt())
            .arg(index.data(ItemWatchpointAtPointeeRole).toInt());
    };
    // Without a break handler both roles are simply false.
    QCOMPARE(roles(object), QLatin1String("00"));

    BreakHandler breakpoints;
    m_engine->breakpoints = &breakpoints;
    breakpoints.setWatchpointAtAddress(0x1000, 0);
    QCOMPARE(roles(object), QLatin1String("10"));
    QCOMPARE(roles(pointer), QLatin1String("01"));
    // The number equals the watched address, but an int is not taken for a pointer.
    QCOMPARE(roles(number), QLatin1String("00"));
    // The handler lives in this function while the engine lasts until cleanup(), so the pointer
    // must not stay set.
    m_engine->breakpoints = nullptr;
}

// Stale items are the ones an update has yet to report; the reported ones
// lead in the order they came, whatever rows their old items had.
void tst_WatchModel::insertionKeepsTheReportedOrder()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto locals = [this] {
        QStringList names;
        // The tree hands out its base type; the children of the locals entry are watch items,
        // which makes the cast valid.
        for (Utils::TreeItem *child : m_model->m_localsItem->children())
            names << static_cast<WatchItem *>(child)->name;
        return names;
    };
    const auto markStale = [this](const QByteArrayList &inames) {
        for (const QByteArray &iname : inames)
            m_model->findByIName(iname)->stale = true;
    };
    for (const char *iname : {"local.a", "local.b", "local.c"})
        insert(iname, "int", "1");

    // From a, b, c, all stale, the update reports c, n and a. They take rows 0, 1 and 2 in that
    // order, and b, never reported, is pushed behind them.
    markStale({"local.a", "local.b", "local.c"});
    for (const char *iname : {"local.c", "local.n", "local.a"})
        insert(iname, "int", "2");
    QCOMPARE(locals(), QStringList({"c", "n", "a", "b"}));

    // An update of one item leaves it where it was.
    markStale({"local.n"});
    // Here "local.b" is stale as well, left over from the round above, and n must nevertheless
    // keep row 1.
    insert("local.n", "int", "3");
    QCOMPARE(locals(), QStringList({"c", "n", "a", "b"}));

    // Outside an update a replacement keeps its row, a new item comes last.
    m_model->findByIName("local.b")->stale = false;
    // With nothing stale any more, a is replaced in row 2 and z is appended. Had b stayed stale, z
    // would have been placed like n in the first update, ahead of it.
    insert("local.a", "int", "4");
    insert("local.z", "int", "4");
    QCOMPARE(locals(), QStringList({"c", "n", "a", "b", "z"}));
}

// A key stands for a family of types that share one format. Template arguments, array sizes,
// blanks and the reference sign are dropped, so "int [3][4]" and "int [5][6]" both give "int[][]".
// Digits outside brackets belong to the name and stay, and const remains as a prefix.
void tst_WatchModel::formatKey_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("key");

    QTest::newRow("template") << QByteArray("QMap<QString, int>") << QByteArray("QMap");
    QTest::newRow("array") << QByteArray("int [3][4]") << QByteArray("int[][]");
    QTest::newRow("reference") << QByteArray("Foo &") << QByteArray("Foo");
    QTest::newRow("const-ref") << QByteArray("const QList<int> &") << QByteArray("constQList");
    QTest::newRow("char-array") << QByteArray("char [16]") << QByteArray("char[]");
    QTest::newRow("digits-outside") << QByteArray("Vec3") << QByteArray("Vec3");
    QTest::newRow("namespace") << QByteArray("std::map<int,int>") << QByteArray("std::map");
}

void tst_WatchModel::formatKey()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, key);
    // Spelled with its namespace because the test method of the same name hides the free function.
    QCOMPARE(Debugger::Internal::formatKey(type), key);
}

void tst_WatchModel::formatName()
{
    QVERIFY(QMetaType::type("DisplayFormat") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("DisplayFormats") != QMetaType::UnknownType);
    QCOMPARE(Debugger::Internal::formatName(FormatHexInteger), QLatin1String("Hexadecimal Integer"));
    QCOMPARE(Debugger::Internal::formatName(FormatArray100), QLatin1String("Array of 100 items"));
    TestLib::MessageLog log;
    // One past the highest number that offeredFormats_data() lists, and one below zero. Both give
    // an empty name and a soft assertion each.
    QCOMPARE(Debugger::Internal::formatName(28), QString());
    QCOMPARE(Debugger::Internal::formatName(-1), QString());
    QCOMPARE(log.softAssertions(), QStringList({"false", "false"}));
}

void tst_WatchModel::valueText_data()
{
    QTest::addColumn<Values>("in");
    QTest::addColumn<QString>("text");

    // The cut length comes last so that rows with a complete value can leave it out.
    auto row = [](const char *tag, const char *type, const QString &value, int format,
                  int size, const QString &text, int elided = 0) {
        QTest::newRow(tag) << Values{type, value, format, size, elided} << text;
    };
    row("bool-1", "bool", "1", 0, 1, "true");
    // A bool that is neither 0 nor 1 keeps its number, so an uninitialised one can be told from
    // true.
    row("bool-2", "bool", "2", 0, 1, "2");
    row("char-A", "char", "65", 0, 1, "65 'A'");
    row("char-newline", "char", "10", 0, 1, "10 '\\n'");
    // The format changes the number alone, 10 to a; the character behind it is shown as before.
    row("char-newline-hex", "char", "10", FormatHexInteger, 1, "(hex) a '\\n'");
    row("char-tab", "char", "9", 0, 1, "9 '\\t'");
    // A negative char is followed by its unsigned reading, -1 + 256 = 255, and not by a character.
    row("char-minus-one", "signed char", "-1", 0, 1, "-1 / 255");
    row("uchar-200", "unsigned char", "200", 0, 1, QString::fromLatin1("200 '\xc8'"));
    row("char-text", "char", "x", 0, 1, "x");
    row("qchar-latin1", "QChar", "233", 0, 2, QString::fromUtf8("233 '\xc3\xa9'"));
    // 300 is 0x12c, beyond Latin-1, so the character must be treated as a 16-bit unit.
    row("qchar-wide", "QChar", "300", 0, 2, QString::fromUtf8("300 '\xc4\xac'"));
    row("qchar-wide-hex", "QChar", "300", FormatHexInteger, 2, QString::fromUtf8("(hex) 12c '\xc4\xac'"));
    row("int-bin", "int", "255", FormatBinaryInteger, 4, "(bin) 11111111");
    // The item's size limits the digits: -2 in two bytes is 0xfffe, or 177776 in octal. A wider
    // reading would put more digits in front.
    row("short-oct", "short", "-2", FormatOctalInteger, 2, "(oct) 177776");
    // Decimal keeps the sign, while hexadecimal in the next row shows the bits of the four bytes.
    row("int-minus-one-dec", "int", "-1", FormatDecimalInteger, 4, "-1");
    row("int-minus-one-hex", "int", "-1", FormatHexInteger, 4, "(hex) ffffffff");
    // A plain integer reported in hexadecimal is shown in decimal: 0x10 is 16. Types that hold an
    // address, below, keep the engine's notation.
    row("hex-shown-decimal", "int", "0x10", 0, 4, "16");
    // What a reference or a smart pointer holds is an address.
    row("reference-address-hex", "int &", "0x7ffc10", 0, 8, "0x7ffc10");
    row("smart-pointer-address-hex", "std::unique_ptr<int>", "0x5555aa0", 0, 8, "0x5555aa0");
    row("negative-automatic", "int", "-5", 0, 4, "-5");
    row("enum-name", "Colour", "Red", 0, 4, "Red");
    // Text that is no number passes through unchanged whatever the format, also without the
    // "(hex)" prefix.
    row("optimized-out-hex", "int", "<optimized out>", FormatHexInteger, 4, "<optimized out>");
    row("not-accessible-dec", "int", "<not accessible>", FormatDecimalInteger, 4, "<not accessible>");
    row("abc-oct", "int", "abc", FormatOctalInteger, 4, "abc");
    row("abc-bin", "long", "abc", FormatBinaryInteger, 8, "abc");
    row("double-scientific", "double", "0.1", FormatScientificFloat, 8, "1.000000e-01");
    row("double-compact", "double", "0.1", FormatCompactFloat, 8, "0.1");
    row("optimized-out-float", "double", "<optimized out>", FormatScientificFloat, 8, "<optimized out>");
    row("va-list", "va_list", "0x10", 0, 8, "0x10");
    row("pointer-kept", "Foo *", "0x10", 0, 8, "0x10");
    // The full length follows the text; a negative length, in the next row, is shown as unknown.
    row("elided", "QString", "\"abc\"", 0, 8, "\"abc\"... (1000)", 1000);
    row("elided-unknown", "QString", "\"abc\"", 0, 8, "\"abc\"... (unknown length)", -1);
    // With no value to show, the address that valueText() sets on the item stands in.
    row("empty-struct", "Foo", "", 0, 8, "@0x1000");
}

void tst_WatchModel::valueText()
{
    QFETCH(Values, in);
    QFETCH(QString, text);

    WatchItem *item = insert("local.v", in.type, in.value);
    item->size = in.size;
    item->elided = in.elided;
    item->address = 0x1000;
    // The table is read when the text is asked for, so the format may be set after the insertion.
    if (in.format)
        itemFormatTable().insert("local.v", in.format);
    QCOMPARE(item->valueText(), text);
}

void tst_WatchModel::escapeBases_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");

    QTest::newRow("16") << 16 << "a\\u0009b\\u0001";
    QTest::newRow("8") << 8 << "a\\011b\\001";
    QTest::newRow("c") << -1 << "a\\tb\\001";
    QTest::newRow("none") << 0 << "a\tb\x01";
}

void tst_WatchModel::escapeBases()
{
    QFETCH(int, base);
    QFETCH(QString, text);
    escapeBaseSetting() = base;
    QCOMPARE(escapeUnprintable(QString::fromLatin1("a\tb\x01")), text);
    WatchItem *item = insert("local.s", "QString", QString::fromLatin1("a\tb\x01"));
    // The item text must go through the same escaping as the free function.
    QCOMPARE(item->valueText(), text);
}

void tst_WatchModel::escapeBeyondTheBasicPlane_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    // A printable character beyond U+FFFF is two UTF-16 units, neither of
    // them printable on its own; a lone half and a pair that is no
    // printable character stay escaped.
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The first unit of the pair, 0xd83d, which is 154075 in octal.
    const QString loneHalf = smile.left(1);
    const QString tag = QString::fromUtf8("\xf3\xa0\x80\x81"); // U+E0001, a format character
    QTest::newRow("pair, c") << -1 << smile + "x" << smile + "x";
    QTest::newRow("pair, 8") << 8 << smile << smile;
    QTest::newRow("pair, 16") << 16 << smile << smile;
    QTest::newRow("lone half, c") << -1 << loneHalf + "x" << "\\154075x";
    // Here no unit follows the half, so the search for its partner must stop at the end of the
    // text.
    QTest::newRow("half at the end, 16") << 16 << "x" + loneHalf << "x\\ud83d";
    // U+E0001 is stored as 0xdb40 and 0xdc01. The pair is complete but not printable, so both
    // units are escaped one by one, as 155500 and 156001 in octal.
    QTest::newRow("unprintable pair, c") << -1 << tag << "\\155500\\156001";
    QTest::newRow("none") << 0 << loneHalf << loneHalf;
}

void tst_WatchModel::escapeBeyondTheBasicPlane()
{
    QFETCH(int, base);
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    escapeBaseSetting() = base;
    QCOMPARE(escapeUnprintable(text), escaped);
}

// The limit lies between 511 characters, which stay as they are, and 512, which get the dots.
void tst_WatchModel::shortenValue()
{
    const QString at511(511, QLatin1Char('x'));
    QCOMPARE(Debugger::Internal::shortenValue(at511), at511);
    const QString at512(512, QLatin1Char('x'));
    QCOMPARE(Debugger::Internal::shortenValue(at512), at512 + QLatin1String("..."));
    const QString quoted = QLatin1Char('"') + QString(600, QLatin1Char('y')) + QLatin1Char('"');
    // The opening quote counts among the first 512 characters, and a closing quote is put back
    // after the dots. That makes 512 + 4 = 516, the size checked through the item below.
    QCOMPARE(Debugger::Internal::shortenValue(quoted), quoted.left(512) + QLatin1String("...\""));
    WatchItem *item = insert("local.s", "QString", quoted);
    QCOMPARE(item->valueText().size(), 516);
}

void tst_WatchModel::nameText_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // The brackets count: 1 + 28 + 1 is 30, the longest bracketed name shown in full. One
    // character more, and 27 characters are kept before the dots and the bracket.
    const QString base30 = QLatin1String("[") + QString(28, QLatin1Char('b')) + QLatin1String("]");
    const QString base31 = QLatin1String("[") + QString(29, QLatin1Char('b')) + QLatin1String("]");
    QTest::newRow("plain") << QByteArray("local.x") << "x" << "x";
    // A dereferenced item shows the name of its parent, here p, behind the star.
    QTest::newRow("deref") << QByteArray("local.p.*") << "*" << "*p";
    QTest::newRow("returned") << QByteArray("return.$1") << "$1" << "returned value";
    // The same name outside the returned values is left alone, so the iname decides and not the
    // name.
    QTest::newRow("dollar-local") << QByteArray("local.$1") << "$1" << "$1";
    QTest::newRow("base-30") << QByteArray("local.p.b") << base30 << base30;
    QTest::newRow("base-31") << QByteArray("local.p.b") << base31 << base31.left(27) + "...]";
    // Simplified before it is measured: the long form exceeds 30 characters, yet the result is not
    // cut.
    QTest::newRow("base-simplified") << QByteArray("local.p.b")
        << "[std::basic_string<char, std::char_traits<char>, std::allocator<char> >]"
        << "[std::string]";
}

void tst_WatchModel::nameText()
{
    QFETCH(QByteArray, iname);
    QFETCH(QString, name);
    QFETCH(QString, text);

    if (iname.count('.') > 1)
        insert(parentIName(iname), "Foo *", "0x1");
    WatchItem *item = insert(iname, "int", "1");
    item->name = name;
    QCOMPARE(item->nameText(), text);
    QCOMPARE(m_model->root()->nameText(), QString());
}

void tst_WatchModel::typeText()
{
    WatchItem *item = insert("local.v", "std::vector<int, std::allocator<int> >", "");
    QCOMPARE(item->typeText(), QLatin1String("std::vector<int>"));
    // The same item gives a different text right away, so the type is simplified on each request
    // and not stored.
    settingAction(ShowStandardNamespace)->setValue(false);
    QCOMPARE(item->typeText(), QLatin1String("vector<int>"));
    QCOMPARE(m_model->indexForItem(item).data(ItemTypeRole).toString(), QLatin1String("vector<int>"));

    WatchItem *bits = insert("local.b", "unsigned int", "1");
    // A bit field shows its width behind the type.
    bits->bitsize = 3;
    QCOMPARE(bits->typeText(), QLatin1String("unsigned int:3"));

    m_engine->ns = "NS::";
    WatchItem *shown = insert("local.q", "NS::QString", "");
    QCOMPARE(shown->typeText(), QLatin1String("NS::QString"));
    settingAction(ShowQtNamespace)->setValue(false);
    QCOMPARE(shown->typeText(), QLatin1String("QString"));
    // A display type from the engine takes precedence over the type. Its quotes are removed for
    // display, but the edit role at the end still returns them.
    shown->displayType = QLatin1String("'Q'Name");
    QCOMPARE(shown->typeText(), QLatin1String("QName"));
    const QModelIndex index = m_model->indexForItem(shown);
    QCOMPARE(index.sibling(index.row(), 2).data(Qt::EditRole).toString(), QLatin1String("'Q'Name"));
}

void tst_WatchModel::expressionText()
{
    WatchItem *object = insert("local.o", "Foo", "");
    object->address = 0x1000;
    // Without an expression of its own, the object is reached by casting its address to a pointer
    // to its type.
    QCOMPARE(object->expressionText(), QLatin1String("*(Foo*)0x1000"));
    object->exp = "o";
    WatchItem *member = insert("local.o.m", "int", "1");
    // The parentheses make the member access apply to the whole expression of the parent, even if
    // that is more than a name.
    QCOMPARE(member->expressionText(), QLatin1String("(o).m"));
    QCOMPARE(m_model->indexForItem(member).data(ItemExpressionRole).toString(), QLatin1String("(o).m"));
    WatchItem *top = insert("local.t", "int", "1");
    // With neither expression nor address, the last part of the iname is used.
    QCOMPARE(top->expressionText(), QLatin1String("t"));
}

// The formats are listed as plain numbers, and their order counts because whole lists are
// compared.
void tst_WatchModel::offeredFormats_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("formats");

    const QList<int> pointer = {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const QList<int> integer = {22, 23, 24, 25};
    QTest::newRow("char-pointer") << QByteArray("char *") << "0x1000 \"text\"" << pointer;
    // Compared with a char pointer, an array puts 16 first and stops at 11.
    QTest::newRow("char-array") << QByteArray("char [8]") << "\"text\""
                                << QList<int>{16, 1, 5, 6, 7, 8, 9, 10, 11};
    // The type is the same as in the next row, so it is the value text that decides: "-12" is a
    // decimal number and gets 26 and 27 on top, "ff" does not.
    QTest::newRow("int") << QByteArray("int") << "-12" << QList<int>{26, 27} + integer;
    QTest::newRow("hex") << QByteArray("int") << "ff" << integer;
    // The entry is stored as "QString", so the namespace in front of the type must be ignored in
    // the lookup.
    QTest::newRow("helper") << QByteArray("ns::QString") << "\"s\"" << QList<int>{1, 5};
    // Found under "std__map": the template arguments are dropped and the colons replaced by
    // underscores.
    QTest::newRow("helper-template") << QByteArray("std::map<int, int>") << "<1 items>"
                                     << QList<int>{1, 17};
    QTest::newRow("struct") << QByteArray("Foo") << "{...}" << QList<int>();
}

void tst_WatchModel::offeredFormats()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, value);
    QFETCH(QList<int>, formats);

    // Fills in directly what is known about the formats of two types; the other rows must not be
    // affected by it.
    m_model->m_dumperFormats.insert(QLatin1String("QString"), {FormatRawData, FormatLatin1String});
    m_model->m_dumperFormats.insert(QLatin1String("std__map"), {FormatRawData, FormatKeysValuesSideBySide});
    WatchItem *item = insert("local.v", type, value);
    QList<int> actual;
    for (DisplayFormat f : m_model->indexForItem(item).data(ItemFormatListRole).value<DisplayFormats>())
        actual << int(f);
    QCOMPARE(actual, formats);
}

void tst_WatchModel::pointerFromValue()
{
    // Reading stops at the first blank, so a string behind the address does no harm.
    QCOMPARE(Debugger::Internal::pointerFromValue("0x40 \"abc\""), quint64(0x40));
    // A backtick between the two halves of a 64-bit address is skipped.
    QCOMPARE(Debugger::Internal::pointerFromValue("0x0000`1000"), quint64(0x1000));
    // The base follows the C prefixes, so a leading zero means octal: 010 is 8.
    QCOMPARE(Debugger::Internal::pointerFromValue("010"), quint64(8));
    // Text that is no number gives 0, which a caller cannot tell from a real null pointer.
    QCOMPARE(Debugger::Internal::pointerFromValue("<null>"), quint64(0));
}

// Provides main(), which creates the application object and runs the private slots. The moc output
// is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(tst_WatchModel)

#include "tst_watchmodel.moc"
