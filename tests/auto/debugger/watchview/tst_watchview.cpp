/*
 * Drives a real WatchTreeView on the model of a test engine and checks what a user would see or
 * cause through menus, keys, drops, dialogs and expansion. A typical test inserts items through
 * the engine's watch handler, calls makeView, opens a context menu on a row or on empty space,
 * looks entries up by text and triggers them. The outcome is read back from the requests the
 * engine recorded, the evaluator expressions, the clipboard or the format tables. Engine and view
 * are new for each test, but expressions and format tables are reached without an engine, so tests
 * have to put those back themselves.
 */
#include <debugger/debuggerpluginprivate.h>
#include <debugger/localsandexpressionswindow.h>
#include <debugger/registerhandler.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>
#include <debugger/watchtreeview.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/timerfirings.h>

#include <utils/fancylineedit.h>

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// All bits are set, so nothing is disabled for lack of a capability. Tests clear a single bit to
// see one feature go away.
const unsigned AllCapabilities = 0xFFFFFFFFu;

// Returns the first entry whose text begins with the prefix, or null. Only this menu's own entries
// are looked at; for an entry in a submenu, find the submenu's action first and search its menu().
// Where several texts share a beginning, the prefix must be long enough to tell them apart.
QAction *findAction(QMenu *menu, const QString &prefix)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(prefix))
            return action;
    }
    return nullptr;
}

// Keeps the order of the menu, so comparing the result with a list also checks the order.
// Separators are left out, since they are actions too and would add empty texts.
QStringList enabledTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            texts.append(action->text());
    }
    return texts;
}

// The dotted iname gives the place in the tree: "local.s.a" goes below "local.s", and the tests
// insert the parent first. The expression starts out equal to the name, and tests that need
// another one overwrite exp afterwards. The item is not deleted here; callers hand it on to
// insertWatchItem or appendChild.
WatchItem *makeItem(const QByteArray &iname, const QString &name, const QString &value,
                    const QByteArray &type, quint64 address = 0, int size = 0)
{
    auto item = new WatchItem;
    item->iname = iname;
    item->exp = name.toLatin1();
    item->name = name;
    item->value = value;
    item->type = type;
    item->address = address;
    item->size = size;
    return item;
}

} // namespace

class tst_WatchView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOnEmptySpace_data();
    void menuOnEmptySpace();
    void evaluatorEntryTexts();
    void addEntryOnEvaluatorsAndMembers();
    void pointerAtOwnAddressOffersNoPointerEntries();
    void plainPointerAndItsPointee();
    void memoryRequestCarriesMarkupAndPosition_data();
    void memoryRequestCarriesMarkupAndPosition();
    void individualFormatIsChecked();
    void stackLayoutRange_data();
    void stackLayoutRange();
    void copyViewContents();
    void dropAddsPrintableText();
    void deleteRemovesSelectedEvaluatorsOnly();
    void controlReturnAddsLocal();
    void showLocalsIsDebounced();
    void doubleClickOnEmptySpaceAsksForExpression_data();
    void expansionFollowsTheModel();
    void automaticResetsEverySelectedType();
    void widgetPickingEndsAtTheNextPress();
    void doubleClickOnEmptySpaceAsksForExpression();

private:
    WatchTreeView *makeView(WatchType type);

    // Declared before the view so that it is destroyed after it, because the view shows a model
    // that belongs to this engine.
    std::unique_ptr<TestLib::DebuggerTestEngine> m_engine;
    std::unique_ptr<WatchTreeView> m_view;
};

// Runs before each test, and before each row of a table, so no row sees the items of another. The
// engine is put into the stopped state and made the current one, which cleanup has to undo.
void tst_WatchView::init()
{
    QVERIFY(dd);
    m_engine = std::make_unique<TestLib::DebuggerTestEngine>(DebuggerRunParameters(),
                                                             AllCapabilities);
    m_engine->setState(InferiorStopOk, true);
    dd->m_currentEngine = m_engine.get();
}

void tst_WatchView::cleanup()
{
    // The view goes first, while the model it shows still exists.
    m_view.reset();
    WatchHandler *handler = m_engine->watchHandler();
    // Expressions are listed by a static function and are not tied to this engine, so they would
    // show up in the next test. Removing them needs the handler, and therefore has to happen
    // before the engine is deleted.
    for (const QString &exp : WatchHandler::watcherExpressions())
        handler->removeItem(WatchHandler::watcherIName(exp.toLatin1()));
    // Cleared before the engine is deleted, so that dd is not left with a dangling pointer.
    dd->m_currentEngine = nullptr;
    m_engine.reset();
}

// Returns null if the window does not appear, because QVERIFY contains a plain return and can't be
// used in a function with a result; callers check the pointer instead. Each call deletes the
// previous view, so a pointer from an earlier call must not be used any more. The fixed size
// leaves free space below the few rows, which several tests click on.
WatchTreeView *tst_WatchView::makeView(WatchType type)
{
    m_view = std::make_unique<WatchTreeView>(type);
    m_view->setModel(m_engine->watchHandler()->model());
    m_view->resize(800, 400);
    m_view->show();
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return nullptr;
    return m_view.get();
}

void tst_WatchView::menuOnEmptySpace_data()
{
    // The view type travels as an int, which QFETCH can handle without a metatype declaration for
    // the enum, and is cast back in the test.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("memoryEntries");

    QTest::newRow("locals") << int(LocalsType)
                            << QStringList({"Open Memory Editor Showing Stack Layout",
                                            "Open Memory Editor..."});
    QTest::newRow("expressions") << int(WatchersType)
                                 << QStringList({"Open Memory Editor..."});
}

void tst_WatchView::menuOnEmptySpace()
{
    QFETCH(int, type);
    QFETCH(QStringList, memoryEntries);

    // Gives "Remove All Expression Evaluators" something to remove, so that its state below
    // depends on the type of view alone.
    m_engine->watchHandler()->addWatcher("counter");
    WatchTreeView *view = makeView(WatchType(type));
    QVERIFY(view);
    // Five pixels from the left and bottom edges; the next line makes sure that no row lies there,
    // as a hit would test a row's menu instead.
    const QPoint empty(5, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(empty).isValid());

    std::unique_ptr<QMenu> menu(view->createContextMenu(empty, view->mapToGlobal(empty)));
    QVERIFY(findAction(menu.get(), "Add New Expression Evaluator...")->isEnabled());
    // The prefix also matches the longer form that names an expression, so the whole text is
    // compared to show that nothing is named here.
    QAction *add = findAction(menu.get(), "Add Expression Evaluator");
    QCOMPARE(add->text(), QString("Add Expression Evaluator"));
    QVERIFY(!add->isEnabled());
    QAction *remove = findAction(menu.get(), "Remove Expression Evaluator");
    QCOMPARE(remove->text(), QString("Remove Expression Evaluator"));
    QVERIFY(!remove->isEnabled());
    QCOMPARE(findAction(menu.get(), "Remove All Expression Evaluators")->isEnabled(),
             type == WatchersType);
    QVERIFY(!findAction(menu.get(), "Copy Value to Clipboard")->isEnabled());
    QVERIFY(findAction(menu.get(), "Copy View Contents to Clipboard")->isEnabled());

    // With no row there are no formats to offer, but the entry itself stays in the menu, disabled
    // and with an empty submenu.
    QAction *formats = findAction(menu.get(), "Change Value Display Format");
    QVERIFY(formats && formats->menu());
    QVERIFY(!formats->isEnabled());
    QVERIFY(formats->menu()->actions().isEmpty());
    QAction *breakpoints = findAction(menu.get(), "Add Data Breakpoint");
    QVERIFY(breakpoints && breakpoints->menu());
    QVERIFY(!breakpoints->isEnabled());
    QAction *memory = findAction(menu.get(), "Open Memory Editor");
    QVERIFY(memory && memory->menu());
    QCOMPARE(enabledTexts(memory->menu()), memoryEntries);

    // Without the capability the memory submenu is empty and disabled.
    m_engine->setCapabilities(AllCapabilities & ~0x20u);
    // Entries get their state when the menu is created, so a new menu is needed to see the changed
    // capabilities.
    menu.reset(view->createContextMenu(empty, view->mapToGlobal(empty)));
    memory = findAction(menu.get(), "Open Memory Editor");
    QVERIFY(!memory->isEnabled());
    QVERIFY(memory->menu()->actions().isEmpty());
}

// The add entry shows the expression as it is, the remove entry doubles "&"
// so that the menu does not read it as a mnemonic; both cut after 30.
void tst_WatchView::evaluatorEntryTexts()
{
    // 3 characters and 28 times "x" make 31, one more than is shown, so this is the shortest text
    // that gets cut.
    const QString exp = QString("a&b") + QString(28, QLatin1Char('x'));
    QCOMPARE(exp.size(), 31);
    WatchHandler *handler = m_engine->watchHandler();
    handler->addWatcher(exp);
    WatchItem *item = handler->findByIName(WatchHandler::watcherIName(exp.toLatin1()));
    QVERIFY(item);
    WatchItem *member = makeItem(item->iname + ".m", "m", "1", "int");
    // The member's expression differs from its evaluator's, so the test can tell which of the two
    // an entry refers to: adding names the member, removing names the evaluator above it.
    member->exp = "(" + exp.toLatin1() + ").m";
    handler->insertWatchItem(member);

    WatchTreeView *view = makeView(WatchersType);
    QVERIFY(view);
    view->expandAll();
    const QModelIndex index = handler->model()->indexForItem(member);
    const QPoint pos = view->visualRect(index).center();
    std::unique_ptr<QMenu> menu(view->createContextMenu(pos, view->mapToGlobal(pos)));

    // The first 30 characters are "(a&b", which is 4, and 26 times "x".
    const QString cutMember = QString("(a&b") + QString(26, QLatin1Char('x')) + "...";
    QCOMPARE(findAction(menu.get(), "Add Expression Evaluator for")->text(),
             QString("Add Expression Evaluator for \"%1\"").arg(cutMember));
    // The cut comes before the doubling: 3 characters and 27 times "x" make 30, and the second "&"
    // is added on top of those.
    const QString cutTop = QString("a&&b") + QString(27, QLatin1Char('x')) + "...";
    QAction *remove = findAction(menu.get(), "Remove Expression Evaluator for");
    QCOMPARE(remove->text(), QString("Remove Expression Evaluator for \"%1\"").arg(cutTop));
    QVERIFY(remove->isEnabled());

    // Removing from a member removes its evaluator.
    remove->trigger();
    QVERIFY(!handler->findByIName(WatchHandler::watcherIName(exp.toLatin1())));
    QVERIFY(!WatchHandler::watcherExpressions().contains(exp));
}

void tst_WatchView::addEntryOnEvaluatorsAndMembers()
{
    WatchHandler *handler = m_engine->watchHandler();
    handler->addWatcher("s");
    WatchItem *top = handler->findByIName(WatchHandler::watcherIName("s"));
    QVERIFY(top);
    WatchItem *member = makeItem(top->iname + ".x", "x", "1", "int");
    member->exp = "s.x";
    handler->insertWatchItem(member);
    WatchTreeView *view = makeView(WatchersType);
    QVERIFY(view);
    view->expandAll();

    // Builds a new menu on each call, so a change of capabilities between two calls takes effect.
    const auto addEnabled = [&](WatchItem *item) {
        const QPoint pos = view->visualRect(handler->model()->indexForItem(item)).center();
        std::unique_ptr<QMenu> menu(view->createContextMenu(pos, view->mapToGlobal(pos)));
        return findAction(menu.get(), "Add Expression Evaluator for")->isEnabled();
    };
    // The top row already is an evaluator, so there is nothing to add, while its member can still
    // become one of its own.
    QVERIFY(!addEnabled(top));
    QVERIFY(addEnabled(member));
    m_engine->setCapabilities(AllCapabilities & ~0x8000u);
    QVERIFY(!addEnabled(member));
}

void tst_WatchView::pointerAtOwnAddressOffersNoPointerEntries()
{
    WatchHandler *handler = m_engine->watchHandler();
    // This pointer holds its own address, so the entries for the pointer would lead to the same
    // place as those for the object. They stay in the menu but are disabled, and the breakpoint
    // entry shows no address. The second item points elsewhere and gets working entries.
    WatchItem *self = makeItem("local.p", "p", "0x1000", "void *", 0x1000, 8);
    self->origaddr = 0x1000;
    handler->insertWatchItem(self);
    WatchItem *other = makeItem("local.q", "q", "0x2000", "void *", 0x1008, 8);
    other->origaddr = 0x2000;
    handler->insertWatchItem(other);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);

    const auto menuFor = [&](WatchItem *item) {
        const QPoint pos = view->visualRect(handler->model()->indexForItem(item)).center();
        return view->createContextMenu(pos, view->mapToGlobal(pos));
    };
    std::unique_ptr<QMenu> menu(menuFor(self));
    QMenu *memory = findAction(menu.get(), "Open Memory Editor")->menu();
    QMenu *breakpoints = findAction(menu.get(), "Add Data Breakpoint")->menu();
    QVERIFY(!findAction(memory, "Open Memory View at Pointer's Address")->isEnabled());
    QVERIFY(!findAction(memory, "Open Memory Editor at Pointer's Address")->isEnabled());
    QCOMPARE(findAction(memory, "Open Memory View at Object's Address")->text(),
             QString("Open Memory View at Object's Address (0x1000)"));
    QAction *atPointer = findAction(breakpoints, "Add Data Breakpoint at Pointer's Address");
    QCOMPARE(atPointer->text(), QString("Add Data Breakpoint at Pointer's Address"));
    QVERIFY(!atPointer->isEnabled());
    QCOMPARE(findAction(breakpoints, "Add Data Breakpoint at Expression")->text(),
             QString("Add Data Breakpoint at Expression \"p\""));

    menu.reset(menuFor(other));
    memory = findAction(menu.get(), "Open Memory Editor")->menu();
    QAction *view2 = findAction(memory, "Open Memory View at Pointer's Address");
    QCOMPARE(view2->text(), QString("Open Memory View at Pointer's Address (0x2000)"));
    QVERIFY(view2->isEnabled());
    // Drops whatever was recorded so far, so the comparison covers only what the trigger causes.
    m_engine->calls.clear();
    view2->trigger();
    QCOMPARE(m_engine->calls, QStringList("openMemoryView 0x2000"));
}

// `int *out` as the bridge reports it, its value the target, and its
// pointee "*" below: the pointer entries reach the other end from both rows,
// the pointee's expression is its own, and no evaluator is named in Locals.
void tst_WatchView::plainPointerAndItsPointee()
{
    WatchHandler *handler = m_engine->watchHandler();
    // Unlike the items in the test before, this one has no origaddr set, so the address 0x2000 can
    // only come from the value text.
    WatchItem *out = makeItem("local.out", "out", "0x2000", "int *", 0x1008, 8);
    handler->insertWatchItem(out);
    WatchItem *pointee = makeItem("local.out.*", "*", "7", "int", 0x2000, 4);
    pointee->exp = "*(int*)0x2000";
    handler->insertWatchItem(pointee);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    view->expandAll();

    // The pointer column is the other end as seen from each row: 0x2000 is where out points,
    // 0x1008 is where out itself is stored.
    const struct {
        WatchItem *item;
        const char *pointer;
        const char *expression;
    } rows[] = {{out, "0x2000", "out"}, {pointee, "0x1008", "*(int*)0x2000"}};
    for (const auto &row : rows) {
        const QPoint pos = view->visualRect(handler->model()->indexForItem(row.item)).center();
        std::unique_ptr<QMenu> menu(view->createContextMenu(pos, view->mapToGlobal(pos)));
        QMenu *memory = findAction(menu.get(), "Open Memory Editor")->menu();
        for (const char *entry : {"Open Memory View at Pointer's Address",
                                  "Open Memory Editor at Pointer's Address"}) {
            QAction *action = findAction(memory, entry);
            QCOMPARE(action->text(), QString("%1 (%2)").arg(entry, row.pointer));
            QVERIFY(action->isEnabled());
        }
        QMenu *breakpoints = findAction(menu.get(), "Add Data Breakpoint")->menu();
        QAction *atPointer = findAction(breakpoints, "Add Data Breakpoint at Pointer's Address");
        QCOMPARE(atPointer->text(),
                 QString("Add Data Breakpoint at Pointer's Address (%1)").arg(row.pointer));
        QCOMPARE(findAction(breakpoints, "Add Data Breakpoint at Expression")->text(),
                 QString("Add Data Breakpoint at Expression \"%1\"").arg(row.expression));
        // The short text without a name must appear even though a row was clicked, because rows in
        // Locals have no evaluator above them.
        QAction *remove = findAction(menu.get(), "Remove Expression Evaluator");
        QCOMPARE(remove->text(), QString("Remove Expression Evaluator"));
        QVERIFY(!remove->isEnabled());

        m_engine->calls.clear();
        findAction(memory, "Open Memory View at Pointer's Address")->trigger();
        QCOMPARE(m_engine->calls, QStringList(QString("openMemoryView ") + row.pointer));
    }
}

void tst_WatchView::memoryRequestCarriesMarkupAndPosition_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("iname");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("markup");

    // Members in their own colours, the byte rsp points at in the register's.
    const QStringList members = {"0x1000+4 int s.a", "0x1004+1 Register rsp",
                                 "0x1005+3 int s.b at #4"};
    // The expected marks cover the 8 bytes of s without a gap: 4 for a, 1 for the register and the
    // remaining 3 for b. The "#4" in b's text agrees with where b begins, 0x1004 being 4 bytes
    // into s.
    QTest::newRow("view at object")
        << "Open Memory View at Object's Address" << QByteArray("local.s") << quint64(0x1000)
        << 5u << "Memory at Object's Address \"s\" (0x1000)" << members;
    QTest::newRow("editor at object")
        << "Open Memory Editor at Object's Address" << QByteArray("local.s") << quint64(0x1000)
        << 0u << "Memory at Object's Address \"s\" (0x1000)" << members;
    // A KiB guessed at the target, where no member lies: nothing to mark.
    QTest::newRow("editor at pointer")
        << "Open Memory Editor at Pointer's Address" << QByteArray("local.p") << quint64(0x2000)
        << 0u << "Memory at Pointer's Address \"p\" (0x2000)" << QStringList();
    // Pointers are left out of the layout, s is all of it.
    QTest::newRow("stack layout")
        << "Open Memory Editor Showing Stack Layout" << QByteArray("local.s") << quint64(0x1000)
        << 0u << "Memory Layout of Local Variables at 0x1000" << members;
}

void tst_WatchView::memoryRequestCarriesMarkupAndPosition()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, iname);
    QFETCH(quint64, start);
    QFETCH(unsigned, flags);
    QFETCH(QString, title);
    QFETCH(QStringList, markup);

    WatchHandler *handler = m_engine->watchHandler();
    handler->insertWatchItem(makeItem("local.s", "s", "{...}", "S", 0x1000, 8));
    handler->insertWatchItem(makeItem("local.s.a", "a", "1", "int", 0x1000, 4));
    handler->insertWatchItem(makeItem("local.s.b", "b", "2", "int", 0x1004, 4));
    // Lies 8 bytes past the end of s, which is why the stack layout row would look different if
    // pointers were counted in.
    WatchItem *p = makeItem("local.p", "p", "0x2000", "int *", 0x1010, 8);
    p->origaddr = 0x2000;
    handler->insertWatchItem(p);
    Register rsp;
    rsp.name = "rsp";
    // This is the first byte of s.b, so the register's mark takes that byte and b's own mark
    // starts only at 0x1005.
    rsp.value.v.u64[0] = 0x1004;
    m_engine->registerHandler()->updateRegister(rsp);

    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    WatchItem *item = handler->findByIName(iname);
    QVERIFY(item);
    const QModelIndex index = handler->model()->indexForItem(item);
    // visualRect is empty for a row that is not laid out in the visible part, and its centre would
    // then hit no row or a wrong one.
    view->scrollTo(index);
    const QPoint pos = view->visualRect(index).center();
    // Unrelated to the place of the row on purpose: finding it in the request shows that the
    // position given to createContextMenu is passed on, not one computed from the row.
    const QPoint globalPos(321, 654);
    std::unique_ptr<QMenu> menu(view->createContextMenu(pos, globalPos));
    QAction *action = findAction(findAction(menu.get(), "Open Memory Editor")->menu(), entry);
    QVERIFY(action && action->isEnabled());
    action->trigger();

    QCOMPARE(m_engine->memoryViews.size(), 1);
    const MemoryViewSetupData data = m_engine->memoryViews.first();
    QCOMPARE(data.startAddress, start);
    QCOMPARE(data.flags, flags);
    QCOMPARE(data.title, title);
    QCOMPARE(data.pos, globalPos);
    QCOMPARE(data.parent, view);
    QVERIFY(data.registerName.isEmpty());
    // Each mark becomes one line of text, such as "0x1000+4 int s.a", so a failed comparison shows
    // readable differences.
    QStringList texts;
    for (const MemoryMarkup &mark : data.markup)
        texts << QString("0x%1+%2 %3").arg(mark.address, 0, 16).arg(mark.length).arg(mark.toolTip);
    QCOMPARE(texts, markup);
}

void tst_WatchView::individualFormatIsChecked()
{
    WatchHandler *handler = m_engine->watchHandler();
    WatchItem *item = makeItem("local.i", "i", "3", "int");
    handler->insertWatchItem(item);
    const DisplayFormats formats = item->offeredFormats();
    // Guards the at(1) below, which needs a second entry.
    QVERIFY(formats.size() >= 2);
    const int chosen = formats.at(1);
    // The table is keyed by iname and has to be filled before the menu is created, since that is
    // when the check marks are set.
    itemFormatTable().insert("local.i", chosen);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);

    const QPoint pos = view->visualRect(handler->model()->indexForItem(item)).center();
    std::unique_ptr<QMenu> menu(view->createContextMenu(pos, view->mapToGlobal(pos)));
    // Taken out as soon as the menu exists, not at the end, because a failing check returns early
    // and would leave the entry to later tests.
    itemFormatTable().remove("local.i");
    QMenu *sub = findAction(menu.get(), "Change Value Display Format")->menu();
    QVERIFY(sub->isEnabled());
    const QString indent = "     ";
    QAction *basedOnType = findAction(sub, indent + "Use Display Format Based on Type");
    QVERIFY(basedOnType);
    QCOMPARE(basedOnType->text(), indent + "Use Display Format Based on Type ");
    QVERIFY(!basedOnType->isChecked());
    // Collected in menu order over the whole submenu, so a mark too many fails the test as much as
    // a missing one.
    QStringList checked;
    for (QAction *action : sub->actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    // The escape base, the row's own format and "Automatic" for the type.
    QCOMPARE(checked, QStringList({"Show Unprintable Characters as Escape Sequences",
                                   indent + formatName(chosen), indent + "Automatic"}));
}

void tst_WatchView::stackLayoutRange_data()
{
    QTest::addColumn<QList<quint64>>("registers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint64>("high");

    using L = QList<quint64>;
    // The end is 0x1018, eight bytes past the start of the last local at 0x1010, although that
    // local has a size of only 2.
    QTest::newRow("locals only") << L() << true << quint64(0x1000) << quint64(0x1018);
    QTest::newRow("register below") << L({0x0F00}) << true << quint64(0x0F00) << quint64(0x1018);
    // 0x1300 is 744 bytes above the end of the locals, which is too far to belong to the frame, so
    // the range stays as it is.
    QTest::newRow("register far above") << L({0x1300}) << true << quint64(0x1000)
                                        << quint64(0x1018);
    // The farther register comes first in the list and is still taken in, with 0x1100 as the step
    // between it and the locals, so the result must not depend on the order. The end lies one byte
    // past the last register.
    QTest::newRow("registers chain") << L({0x1200, 0x1100}) << true << quint64(0x1000)
                                     << quint64(0x1201);
}

void tst_WatchView::stackLayoutRange()
{
    QFETCH(QList<quint64>, registers);
    QFETCH(bool, ok);
    QFETCH(quint64, low);
    QFETCH(quint64, high);

    // The range is computed from item roles alone, so a plain standard model with these three
    // roles is enough and no view is needed.
    QStandardItemModel model;
    auto locals = new QStandardItem("local");
    model.appendRow(locals);
    const auto add = [locals](quint64 address, uint size, quint64 pointer) {
        auto item = new QStandardItem;
        item->setData(address, ItemAddressRole);
        item->setData(size, ItemSizeRole);
        item->setData(pointer, ItemPointerAddressRole);
        locals->appendRow(item);
    };
    // The higher address is added first, so the result can't come from simply taking the first and
    // last rows.
    add(0x1010, 2, 0);
    add(0x1000, 4, 0);
    add(0x9000, 8, 0x1234); // pointers do not count
    add(0, 4, 0);           // nor locals without an address

    quint64 gotLow = 0;
    quint64 gotHigh = 0;
    QCOMPARE(WatchTreeView::stackLayoutRange(&model, locals->index(), registers, &gotLow,
                                             &gotHigh), ok);
    QCOMPARE(gotLow, low);
    QCOMPARE(gotHigh, high);

    // More than 100 KiB, or nothing at all, is no range.
    add(0x1000 + 100 * 1024, 4, 0);
    // The new local starts exactly 100 KiB above the lowest one, so its own bytes push the range
    // over the limit.
    QVERIFY(!WatchTreeView::stackLayoutRange(&model, locals->index(), registers, &gotLow,
                                             &gotHigh));
    QStandardItemModel empty;
    auto none = new QStandardItem("local");
    empty.appendRow(none);
    QVERIFY(!WatchTreeView::stackLayoutRange(&empty, none->index(), registers, &gotLow,
                                             &gotHigh));
}

void tst_WatchView::copyViewContents()
{
    WatchHandler *handler = m_engine->watchHandler();
    handler->insertWatchItem(makeItem("local.i", "i", "3", "int"));
    // The view is rooted at the return values, yet the checks below expect Locals and Expressions
    // as well: the copy takes in the whole model, not just what this view shows.
    WatchTreeView *view = makeView(ReturnType);
    QVERIFY(view);
    const QPoint empty(5, view->viewport()->height() - 5);
    std::unique_ptr<QMenu> menu(view->createContextMenu(empty, view->mapToGlobal(empty)));
    // Without this, text left on the clipboard by something else could be mistaken for the result.
    QApplication::clipboard()->clear();
    findAction(menu.get(), "Copy View Contents to Clipboard")->trigger();

    const QStringList lines = QApplication::clipboard()->text().split('\n');
    // Has to come before the at() calls, which would assert on a shorter list.
    QVERIFY2(lines.size() > 3, qPrintable(lines.join('|')));
    // The invisible root: no indentation, three empty columns.
    QCOMPARE(lines.at(0), QString("\t\t"));
    // The indentation is one tab for each level, followed by name, value and type with tabs
    // between them. "Locals" is on level one and has neither value nor type; "i" is on level two
    // and has both.
    QCOMPARE(lines.at(1), QString("\tLocals\t\t"));
    QCOMPARE(lines.at(2), QString("\t\ti\t3\tint"));
    QVERIFY(lines.contains("\tExpressions\t\t"));
    QVERIFY(lines.contains("\tReturn Value\t\t"));
    // The text ends with a line break, so splitting it leaves an empty string at the end.
    QCOMPARE(lines.last(), QString());
}

void tst_WatchView::dropAddsPrintableText()
{
    WatchTreeView *view = makeView(WatchersType);
    QVERIFY(view);
    QMimeData data;
    // The line break is not printable and has to arrive as a blank, giving "a b" as one
    // expression, not two.
    data.setText("a\nb");
    const QPoint pos(10, 10);
    // Drag events go to the viewport, from where the scroll area passes them on to the view. The
    // enter event comes first, as in a real drag, where a refused enter means that no drop
    // follows.
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY2(WatchHandler::watcherExpressions().contains("a b"),
             qPrintable(WatchHandler::watcherExpressions().join('|')));
}

void tst_WatchView::deleteRemovesSelectedEvaluatorsOnly()
{
    WatchHandler *handler = m_engine->watchHandler();
    handler->insertWatchItem(makeItem("local.i", "i", "3", "int"));
    for (const char *exp : {"e1", "e2", "e3", "e4"})
        handler->addWatcher(exp);

    // The Delete key must leave locals alone even when all of them are selected.
    WatchTreeView *locals = makeView(LocalsType);
    QVERIFY(locals);
    locals->setFocus();
    locals->selectAll();
    QTest::keyClick(locals, Qt::Key_Delete);
    QVERIFY(handler->findByIName("local.i"));

    // Replaces the first view, so the pointer locals is dangling from here on.
    WatchTreeView *view = makeView(WatchersType);
    QVERIFY(view);
    view->setFocus();
    QItemSelection selection;
    // Leaves out e3 between selected rows: once e1 and e2 are gone, the rows behind them move up,
    // and a removal that went by the old row numbers would hit the wrong evaluator.
    for (const char *exp : {"e1", "e2", "e4"}) {
        const QModelIndex index = handler->model()->indexForItem(
                    handler->findByIName(WatchHandler::watcherIName(exp)));
        selection.select(index, index);
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect
                                   | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(WatchHandler::watcherExpressions(), QStringList("e3"));
}

void tst_WatchView::controlReturnAddsLocal()
{
    WatchHandler *handler = m_engine->watchHandler();
    WatchItem *x = makeItem("local.x", "x", "3", "int");
    handler->insertWatchItem(x);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    view->setFocus();
    view->setCurrentIndex(handler->model()->indexForItem(x));

    // With Shift held as well the key must do nothing. This is tried first, because after the
    // plain Control+Return the expression would already be in the list.
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(WatchHandler::watcherExpressions().isEmpty());
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(WatchHandler::watcherExpressions(), QStringList("x"));
    const WatchItem *added = handler->findByIName(WatchHandler::watcherIName("x"));
    QVERIFY(added);
    QCOMPARE(added->name, QString("x"));
}

// A stop within half a second of the program running on keeps the locals.
void tst_WatchView::showLocalsIsDebounced()
{
    auto locals = new QWidget;
    auto inspector = new QWidget;
    // The inspector is the page shown at the start, so the first switch below is a real change.
    LocalsAndExpressionsWindow window(locals, inspector, new QWidget, new QWidget);
    auto stack = window.findChild<QStackedWidget *>();
    QVERIFY(stack);
    QCOMPARE(stack->currentWidget(), inspector);

    window.setShowLocals(true);
    // Waits for the first switch to be over before signals are counted, so it can't be taken for
    // one caused by the calls below.
    QTRY_COMPARE(stack->currentWidget(), locals);
    int switches = 0;
    connect(stack, &QStackedWidget::currentChanged, this, [&switches] { ++switches; });

    const int delay = 500;
    // The current page is returned as a number, so that a firing that changed the page can be told
    // from one that did not.
    TestLib::TimerFirings timers(
        [stack] { return QVariant(qulonglong(quintptr(stack->currentWidget()))); });
    // Both calls are made without returning to the event loop, so no timer can fire between them;
    // the second has to call off the switch that the first one started.
    window.setShowLocals(false);
    window.setShowLocals(true);
    // Once the delay's timer has fired, whatever was going to switch has switched.
    QTRY_VERIFY(timers.fired(delay));
    QCOMPARE(switches, 0);
    QCOMPARE(stack->currentWidget(), locals);

    window.setShowLocals(false);
    // Checked directly after the call: the page must not change before the delay is over.
    QCOMPARE(stack->currentWidget(), locals);
    QTRY_COMPARE(stack->currentWidget(), inspector);
    // The switch came from the half-second timer, the only one that switched.
    const QList<TestLib::TimerFirings::Firing> changes = timers.changes();
    // The window may use other timers too, so the number of firings that changed the page is
    // checked, not the number of firings.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().interval, delay);
    QVERIFY(changes.first().singleShot);
}

void tst_WatchView::doubleClickOnEmptySpaceAsksForExpression_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expressions");

    QTest::newRow("trimmed") << "  a + b  " << QStringList("a + b");
    // Only blanks are left with nothing after trimming, so accepting the dialog must not add an
    // evaluator.
    QTest::newRow("blank") << "   " << QStringList();
}

void tst_WatchView::doubleClickOnEmptySpaceAsksForExpression()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expressions);

    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    QString title;
    QStringList labels;
    // The dialog is modal and the double click returns only once it is closed, so the answer has
    // to come from a timer started beforehand.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The timer repeats, so it may fire before the dialog is there and again after it was
        // answered. The title serves as the mark that the answer has been given.
        if (!dialog || !title.isEmpty())
            return;
        title = dialog->windowTitle();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            labels.append(label->text());
        auto edit = dialog->findChild<Utils::FancyLineEdit *>();
        auto box = dialog->findChild<QDialogButtonBox *>();
        // Closes the dialog even if it lacks the expected parts, since the test would otherwise
        // hang in the dialog's event loop.
        if (!edit || !box)
            return dialog->reject();
        edit->setText(typed);
        box->button(QDialogButtonBox::Ok)->click();
    });
    answer.start(5);
    const QPoint empty(5, view->viewport()->height() - 5);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);

    QCOMPARE(title, QString("New Evaluated Expression"));
    QVERIFY2(labels.contains("Enter an expression to evaluate."), qPrintable(labels.join('|')));
    QVERIFY(labels.at(1).startsWith("<html>Note: Evaluators will be re-evaluated after each "
                                    "step. For details check the <a href="));
    // The double click is made in the Locals view, but what it adds is still an evaluator.
    QCOMPARE(WatchHandler::watcherExpressions(), expressions);
    for (const QString &exp : expressions) {
        const WatchItem *item = m_engine->watchHandler()->findByIName(
                    WatchHandler::watcherIName(exp.toLatin1()));
        QVERIFY(item);
        QCOMPARE(item->name, exp);
    }
}

// The model keeps which rows are open; the view opens them again after a
// relayout and tells the model what the user opened or closed.
void tst_WatchView::expansionFollowsTheModel()
{
    WatchHandler *handler = m_engine->watchHandler();
    WatchModel *model = handler->model();
    WatchItem *s = makeItem("local.s", "s", "{...}", "S");
    // A row without children can't be opened, so the child is attached before the item goes into
    // the model.
    s->appendChild(makeItem("local.s.x", "x", "1", "int"));
    handler->insertWatchItem(s);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    const QModelIndex index = model->indexForItem(s);
    QVERIFY(!view->isExpanded(index));

    QVERIFY(view->isExpanded(view->rootIndex()));
    // Setting the role stores the state in the model, and the call after it makes the model
    // announce what it has stored, after which the view has to have the row open.
    model->setData(index, true, ItemExpandedRole);
    model->reannounceExpansion();
    QVERIFY(view->isExpanded(index));

    // From here on the direction is reversed: the view is operated and the set kept by the handler
    // is expected to follow.
    view->collapse(index);
    QVERIFY(!handler->expandedInameSet().contains("local.s"));
    view->expand(index);
    QVERIFY(handler->expandedInameSet().contains("local.s"));
}

void tst_WatchView::automaticResetsEverySelectedType()
{
    WatchHandler *handler = m_engine->watchHandler();
    WatchItem *i = makeItem("local.i", "i", "3", "int");
    WatchItem *u = makeItem("local.u", "u", "4", "unsigned int");
    handler->insertWatchItem(i);
    handler->insertWatchItem(u);
    const int format = i->offeredFormats().value(1);
    // value(1) gives 0 when there is no second format, and 0 is also what the checks below expect
    // after the reset. Without this check the test could pass without having set anything.
    QVERIFY(format != 0);
    typeFormatTable().insert(formatKey("int"), format);
    typeFormatTable().insert(formatKey("unsigned int"), format);
    WatchTreeView *view = makeView(LocalsType);
    QVERIFY(view);
    const QModelIndex ii = handler->model()->indexForItem(i);
    const QModelIndex ui = handler->model()->indexForItem(u);
    // The selection runs from one row to the other and includes both, while the menu is opened on
    // the first of them only.
    view->selectionModel()->select(QItemSelection(ii, ui), QItemSelectionModel::ClearAndSelect
                                   | QItemSelectionModel::Rows);

    const QPoint pos = view->visualRect(ii).center();
    std::unique_ptr<QMenu> menu(view->createContextMenu(pos, view->mapToGlobal(pos)));
    QMenu *sub = findAction(menu.get(), "Change Value Display Format")->menu();
    QList<QAction *> automatic;
    for (QAction *action : sub->actions()) {
        if (action->text() == "     Automatic")
            automatic.append(action);
    }
    // Exactly one entry has this text, so triggering it can't be confused with the choice for a
    // single item.
    QCOMPARE(automatic.size(), 1);
    automatic.first()->trigger();
    QCOMPARE(ii.data(ItemTypeFormatRole).toInt(), 0);
    QCOMPARE(ui.data(ItemTypeFormatRole).toInt(), 0);

    // A concrete type format goes to the clicked row's type only.
    menu.reset(view->createContextMenu(pos, view->mapToGlobal(pos)));
    sub = findAction(menu.get(), "Change Value Display Format")->menu();
    const QList<QAction *> actions = sub->actions();
    QAction *typeEntry = nullptr;
    // Searches backwards, because the same format name is also offered for the individual item,
    // and the entries for the type come last in the menu.
    for (int k = actions.size() - 1; k >= 0 && !typeEntry; --k) {
        if (actions.at(k)->text() == "     " + formatName(format))
            typeEntry = actions.at(k);
    }
    QVERIFY(typeEntry);
    typeEntry->trigger();
    QCOMPARE(ii.data(ItemTypeFormatRole).toInt(), format);
    QCOMPARE(ui.data(ItemTypeFormatRole).toInt(), 0);
    // The table is not tied to the engine, so cleanup leaves it alone and later tests would find
    // these formats.
    typeFormatTable().clear();
}

void tst_WatchView::widgetPickingEndsAtTheNextPress()
{
    WatchTreeView *view = makeView(WatchersType);
    QVERIFY(view);
    const QPoint empty(5, view->viewport()->height() - 5);
    std::unique_ptr<QMenu> menu(view->createContextMenu(empty, view->mapToGlobal(empty)));
    QAction *select = findAction(menu.get(), "Select Widget to Add into Expression Evaluator");
    QVERIFY(select->isEnabled());
    select->trigger();
    // Triggering the entry starts the picking at once, and the view then receives all mouse input
    // until the next press.
    QCOMPARE(QWidget::mouseGrabber(), view);

    // Sent to the view and not to its viewport, because the view is the one that grabbed the
    // mouse.
    QMouseEvent press(QEvent::MouseButtonPress, empty, view->mapToGlobal(empty), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QVERIFY(!QWidget::mouseGrabber());

    // Picking depends on a capability of its own, so clearing that one bit disables the entry in a
    // newly built menu.
    m_engine->setCapabilities(AllCapabilities & ~0x20000u);
    menu.reset(view->createContextMenu(empty, view->mapToGlobal(empty)));
    QVERIFY(!findAction(menu.get(), "Select Widget to Add")->isEnabled());
}

int main(int argc, char **argv)
{
    // Lives on the stack of main and so outlasts the whole run; engine and view are created in
    // init and makeView, not in a constructor, because init first checks that dd is there.
    tst_WatchView test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_watchview.moc"
