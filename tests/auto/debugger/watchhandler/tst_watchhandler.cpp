/*
 * Drives a WatchHandler and its model without a real debugger: watchers and their numbers, formats
 * kept in the session, arguments for the data scripts, updates of the item tree, and finally
 * canned replies sent through a test engine. The table of watched expressions and the two format
 * tables are shared by all handlers, so init() resets them before a test. During an update, items
 * go in between beginUpdate() and endUpdate(), and marked items that were not reported again are
 * then removed. Many checks look at the rows, the shared tables and the session values together,
 * because a change has to reach all three.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/separatedview.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>
#include <testlib/debuggertestengine.h>
#include <testlib/editorfixture.h>
#include <testlib/modalbox.h>
#include <testlib/watchitems.h>
#include <utils/checkablemessagebox.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::SessionManager;

// initTestCase() runs once, while Qt Test calls init() before each test function and again before
// each data row. The tests make their own handlers, but the tables behind them outlive a handler.
class tst_WatchHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void watcherNumbers();
    void renameToAWatchedExpression();
    void reportedWatcherKeepsItsEntry_data();
    void reportedWatcherKeepsItsEntry();
    void clearWatchesAsks_data();
    void clearWatchesAsks();
    void watchersAndFormatsInTheSession();
    void formatKeysBeyondAsciiInTheSession();
    void sessionValuesOfTheWrongKind();
    void formatArguments();
    void formatArgumentsBeyondAscii();
    void itemFormatArgumentSkipsUnsafeInames_data();
    void itemFormatArgumentSkipsUnsafeInames();
    void watcherArguments();
    void registerDumpers();
    void staleItemsBelowTheTopLevel();
    void partialUpdate();
    void localsInTheReplyOrder_data();
    void localsInTheReplyOrder();
    void resetAfterSessionKeepsTheInspector();
    void resetAfterSessionWithoutSeparateWindow();
    void contentsAsText();
    void escapeBaseRedrawsTheValues();
    void vectorThroughTheEngine();

private:
    // Set up before the session manager and the settings are made. That is why those two are
    // pointers filled in initTestCase() and not plain members, which would exist too early.
    TestLib::SettingsEnvironment m_environment;
    std::unique_ptr<SessionManager> m_sessionManager;
    // Owned here, while setDebuggerSettings() is given the bare pointer that the code under test
    // reads.
    std::unique_ptr<DebuggerSettings> m_settings;
};

// Short form for building an item with int as the default type. The caller passes the pointer
// straight on to insertWatchItem() and does not delete it.
static WatchItem *item(const QByteArray &iname, const QString &value = QString(),
                const QByteArray &type = "int")
{
    return TestLib::makeWatchItem(iname, value, type);
}

// Lists the direct children in the order of the tree, so comparisons also check the sequence of
// rows. An unknown iname gives an empty list, the same as an item without children. The empty
// iname stands for the root and yields the top-level items.
static QStringList childINames(WatchHandler &handler, const QByteArray &iname)
{
    QStringList inames;
    if (WatchItem *parent = handler.findByIName(iname)) {
        for (Utils::TreeItem *child : parent->children())
            inames.append(QString::fromLatin1(static_cast<WatchItem *>(child)->iname));
    }
    return inames;
}

void tst_WatchHandler::initTestCase()
{
    // A failed setup ends the function here, before anything is created on top of it.
    QVERIFY(m_environment.setUp());
    m_sessionManager = std::make_unique<SessionManager>();
    m_settings = std::make_unique<DebuggerSettings>();
    setDebuggerSettings(m_settings.get());
}

// Watchers and formats are shared by every handler: each test starts empty.
void tst_WatchHandler::init()
{
    // The session values are blanked before loadSessionState() reads them, or the old watchers
    // would come straight back.
    SessionManager::setValue("Watchers", QStringList());
    SessionManager::setValue("DefaultFormats", QVariantMap());
    SessionManager::setValue("IndividualFormats", QVariantMap());
    // Loading adds to the format tables and does not empty them, so they are cleared by hand.
    typeFormatTable().clear();
    itemFormatTable().clear();
    // A temporary handler is enough, since the watcher table it resets is not its own.
    WatchHandler().loadSessionState();
    // A question suppressed earlier would not appear again, and clearWatchesAsks waits for its
    // box.
    Utils::CheckableMessageBox::resetSuppressedQuestions(m_environment.settings);
}

// A watcher gets the next free number, and its iname is "watch." with that number. Follows the
// numbers through adding, renaming and removing.
void tst_WatchHandler::watcherNumbers()
{
    WatchHandler handler;
    // Checks the model's structure and signals on every change while the test runs.
    QAbstractItemModelTester tester(handler.model());
    handler.addWatcher("a");
    handler.addWatcher("b", "Bee");
    // Neither the repeated "a" nor the empty expression makes a row or uses up a number, so the
    // two watchers remain 0 and 1.
    handler.addWatcher("a");
    handler.addWatcher("");
    QCOMPARE(WatchHandler::watcherIName("a"), QByteArray("watch.0"));
    QCOMPARE(WatchHandler::watcherIName("b"), QByteArray("watch.1"));
    QCOMPARE(childINames(handler, "watch"), QStringList({"watch.0", "watch.1"}));
    QCOMPARE(handler.findByIName("watch.1")->name, QString("Bee"));
    // Without a running engine there is nothing to fetch.
    QCOMPARE(handler.findByIName("watch.0")->value, QString(" "));
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList({"a", "b"}));

    // The rename keeps the iname and with it the number.
    handler.renameWatcher(handler.findByIName("watch.1"), "c");
    // An empty new name is ignored, so the watcher keeps the "c" from the line before.
    handler.renameWatcher(handler.findByIName("watch.1"), "");
    QCOMPARE(handler.findByIName("watch.1")->name, QString("c"));
    QCOMPARE(handler.findByIName("watch.1")->exp, QByteArray("c"));
    QCOMPARE(WatchHandler::currentWatchers(), (QHash<QByteArray, int>{{"a", 0}, {"c", 1}}));
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList({"a", "c"}));

    // Numbers are not reused until the table is cleared.
    handler.removeItem("watch.0");
    // No such watcher exists, and removing it must change nothing.
    handler.removeItem("watch.7");
    // Number 0 is free again by now, yet "d" gets 2, the number after the highest one handed out.
    handler.addWatcher("d");
    QCOMPARE(WatchHandler::watcherIName("d"), QByteArray("watch.2"));
    QCOMPARE(childINames(handler, "watch"), QStringList({"watch.1", "watch.2"}));
    QCOMPARE(WatchHandler::watcherExpressions(), QStringList({"c", "d"}));

    // Characters beyond Latin-1 become "?".
    handler.addWatcher(QString::fromUtf8("x\xe2\x82\xac"));
    QVERIFY(WatchHandler::currentWatchers().contains("x?"));
}

// Two rows must not share one table entry: removing one would drop the
// other from the session while it still shows.
void tst_WatchHandler::renameToAWatchedExpression()
{
    WatchHandler handler;
    handler.addWatcher("a");
    handler.addWatcher("b");
    // The name is taken, so the rename is refused and row 1 stays "b" with its own entry.
    handler.renameWatcher(handler.findByIName("watch.1"), "a");
    QCOMPARE(WatchHandler::currentWatchers(), (QHash<QByteArray, int>{{"a", 0}, {"b", 1}}));
    QCOMPARE(handler.findByIName("watch.1")->exp, QByteArray("b"));
    // Removing "a" now takes away one row and one table entry, and "b" survives in the view, the
    // table and the session.
    handler.removeItem("watch.0");
    QCOMPARE(childINames(handler, "watch"), QStringList("watch.1"));
    QCOMPARE(WatchHandler::watcherExpressions(), QStringList("b"));
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList("b"));
}

// Two forms in which the accented letter may come back in a report: correctly as UTF-8, or as the
// replacement character U+FFFD that decoders put in place of a byte that is not valid UTF-8.
void tst_WatchHandler::reportedWatcherKeepsItsEntry_data()
{
    QTest::addColumn<QString>("echoed"); // the name the engine's report gives
    QTest::newRow("utf-8") << QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("replacement") << QString::fromUtf8("caf\xef\xbf\xbd");
}

// The engine's report replaces a watcher's row, its expression the name the
// report echoes in UTF-8, not the Latin-1 bytes of the table: the row must
// still find its entry, or a removed watcher comes back at the next update.
void tst_WatchHandler::reportedWatcherKeepsItsEntry()
{
    QFETCH(QString, echoed);
    WatchHandler handler;
    handler.addWatcher("a");
    handler.addWatcher(QString::fromUtf8("caf\xc3\xa9"));
    // Builds a report like the engine's and inserts it under the iname of the existing row, which
    // it replaces. The name is sent in hex, so no character in it can disturb the syntax of the
    // record.
    const auto report = [&handler, &echoed] {
        GdbMi record;
        record.parseText("{iname=\"watch.1\",wname=\"" + echoed.toUtf8().toHex()
                         + "\",value=\"<not accessible>\",type=\"\",numchild=\"0\"}");
        handler.insertWatchItem(new WatchItem(record));
    };

    report();
    // The old entry has to be found through the row, not through the echoed name. If it were
    // missed, the table would keep it beside "tea".
    handler.renameWatcher(handler.findByIName("watch.1"), "tea");
    QCOMPARE(WatchHandler::currentWatchers(), (QHash<QByteArray, int>{{"a", 0}, {"tea", 1}}));
    QCOMPARE(handler.findByIName("watch.1")->exp, QByteArray("tea"));

    handler.renameWatcher(handler.findByIName("watch.1"), "caf\xe9");
    report();
    handler.removeItem("watch.1");
    QCOMPARE(WatchHandler::currentWatchers(), (QHash<QByteArray, int>{{"a", 0}}));
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList("a"));
}

void tst_WatchHandler::clearWatchesAsks_data()
{
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("yes") << QStringList("Yes") << true;
    QTest::newRow("no") << QStringList("No") << false;
}

// Adds two watchers, answers the question with the row's button and expects the rows, the table
// and the session list to be emptied together or kept together.
void tst_WatchHandler::clearWatchesAsks()
{
    QFETCH(QStringList, buttons);
    QFETCH(bool, cleared);

    WatchHandler handler;
    handler.addWatcher("a");
    handler.addWatcher("b");
    // Arranged before the call, because clearWatches() does not return until its modal box is
    // closed. The returned record is read afterwards to see that the box did appear.
    const auto seen = TestLib::pressOnNextModalBox(buttons);
    handler.clearWatches();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Remove All Expression Evaluators"));
    QCOMPARE(WatchHandler::watcherExpressions().isEmpty(), cleared);
    QCOMPARE(childINames(handler, "watch").isEmpty(), cleared);
    QCOMPARE(SessionManager::value("Watchers").toStringList().isEmpty(), cleared);
    if (cleared) {
        // Clearing also resets the counter: the next watcher is number 0 again and not 2.
        handler.addWatcher("e");
        QCOMPARE(WatchHandler::watcherIName("e"), QByteArray("watch.0"));
    }
}

// Loads prepared session values, checks the tables, then adds entries that must not all be written
// and saves again.
void tst_WatchHandler::watchersAndFormatsInTheSession()
{
    // The blanks around "x" are trimmed on loading, so the watcher is found as "x" and saved in
    // that form.
    SessionManager::setValue("Watchers", QStringList({" x ", "y"}));
    // The entry with the empty key is dropped on loading, which leaves "QString" with 5.
    SessionManager::setValue("DefaultFormats", QVariantMap({{"QString", 5}, {"", 3}}));
    SessionManager::setValue("IndividualFormats", QVariantMap({{"local.buf", 7}}));
    typeFormatTable().insert("int", 23); // kept: the tables are not emptied first

    WatchHandler handler;
    handler.loadSessionState();
    QCOMPARE(WatchHandler::watcherIName("x"), QByteArray("watch.0"));
    QCOMPARE(WatchHandler::watcherIName("y"), QByteArray("watch.1"));
    QCOMPARE(childINames(handler, "watch"), QStringList({"watch.0", "watch.1"}));
    QCOMPARE(typeFormatTable(), (QHash<QByteArray, int>{{"QString", 5}, {"int", 23}}));
    QCOMPARE(itemFormatTable(), (QHash<QByteArray, int>{{"local.buf", 7}}));

    // Automatic type formats and blank keys are not written; individual
    // formats are, whatever their number.
    typeFormatTable().insert("char", 0);
    typeFormatTable().insert("  ", 4);
    itemFormatTable().insert("local.zero", 0);
    itemFormatTable().insert(" ", 9);
    handler.saveSessionState();
    // The saved maps show the difference: "char" with format 0 is left out of the type formats,
    // while "local.zero" with format 0 is kept among the individual ones. The keys made of blanks
    // appear in neither.
    QCOMPARE(SessionManager::value("Watchers").toStringList(), QStringList({"x", "y"}));
    QCOMPARE(SessionManager::value("DefaultFormats").toMap(),
             QVariantMap({{"QString", 5}, {"int", 23}}));
    QCOMPARE(SessionManager::value("IndividualFormats").toMap(),
             QVariantMap({{"local.buf", 7}, {"local.zero", 0}}));
}

// Types and locals come from the engines as UTF-8 bytes; a format chosen for
// one must come back from the session under the same key, session after session.
void tst_WatchHandler::formatKeysBeyondAsciiInTheSession()
{
    // Both keys hold a letter that takes two bytes in UTF-8, so a conversion as Latin-1 on either
    // side would change them.
    const QByteArray type = "Caf\xc3\xa9";
    const QByteArray iname = "local.na\xc3\xafve";
    typeFormatTable().insert(type, 23);
    itemFormatTable().insert(iname, 7);
    WatchHandler handler;
    // A single round could miss a key that grows on each trip. The bytes c3 a9 read as Latin-1 and
    // written as UTF-8 become c3 83 c2 a9, and would double again in the next round.
    for (int round = 0; round < 2; ++round) {
        handler.saveSessionState();
        // Without clearing, the old entries would stay in the tables and hide a failure to load
        // them.
        typeFormatTable().clear();
        itemFormatTable().clear();
        handler.loadSessionState();
        QCOMPARE(typeFormatTable(), (QHash<QByteArray, int>{{type, 23}}));
        QCOMPARE(itemFormatTable(), (QHash<QByteArray, int>{{iname, 7}}));
    }
}

// Session values of another type count as empty. The watcher "old" has to go as well, because
// loading replaces the watcher table.
void tst_WatchHandler::sessionValuesOfTheWrongKind()
{
    WatchHandler handler;
    handler.addWatcher("old");
    // QVariant would turn a single string into a list with one element, so a plain toStringList()
    // would yield a watcher called "notalist".
    SessionManager::setValue("Watchers", QString("notalist"));
    SessionManager::setValue("DefaultFormats", QStringList({"a", "b"}));
    handler.loadSessionState();
    QVERIFY(WatchHandler::watcherExpressions().isEmpty());
    QVERIFY(childINames(handler, "watch").isEmpty());
    QVERIFY(typeFormatTable().isEmpty());
}

// Covers the same formats in two forms: as plain text, and as JSON objects within the arguments of
// a command.
void tst_WatchHandler::formatArguments()
{
    WatchHandler handler;
    QCOMPARE(WatchHandler::typeFormatArgument(), QByteArray());
    // Format 0 is the automatic one and is not sent, so the argument stays empty.
    typeFormatTable().insert("float", 0);
    QCOMPARE(WatchHandler::typeFormatArgument(), QByteArray());
    typeFormatTable().insert("int", 23);
    // Type names are written in hex: "int" is 69 6e 74. This keeps commas and equal signs in a
    // type name from being taken for separators.
    QCOMPARE(WatchHandler::typeFormatArgument(), QByteArray("696e74=23"));
    itemFormatTable().insert("local.x", 23);
    itemFormatTable().insert("local.s", 5);
    itemFormatTable().insert("local.auto", 0);
    // The table is a hash without a fixed order, so the parts are split and sorted before
    // comparing. "local.auto" is missing because its format is 0.
    QList<QByteArray> items = WatchHandler::itemFormatArgument().split(',');
    std::sort(items.begin(), items.end());
    QCOMPARE(items, QList<QByteArray>({"local.s=5", "local.x=23"}));

    // Sets the expanded items directly in the model, without a view that would expand them.
    handler.model()->m_expandedSet = {"local", "local.this"};
    DebuggerCommand cmd("fetchVariables");
    handler.appendFormatArguments(&cmd);
    const QJsonObject args = cmd.args.toObject();
    QStringList expanded;
    for (const QJsonValue &value : args.value("expanded").toArray())
        expanded.append(value.toString());
    expanded.sort();
    QCOMPARE(expanded, QStringList({"local", "local.this"}));
    // In the JSON form the names are ordinary object keys and not hex, but entries with format 0
    // are left out here too.
    QCOMPARE(args.value("typeformats").toObject(), QJsonObject({{"int", 23}}));
    QCOMPARE(args.value("formats").toObject(), QJsonObject({{"local.s", 5}, {"local.x", 23}}));
}

// The bridges name locals and types in UTF-8 and match these arguments as
// text: a struct named so must expand, its format must apply.
void tst_WatchHandler::formatArgumentsBeyondAscii()
{
    WatchHandler handler;
    const QByteArray iname = "local.caf\xc3\xa9";
    // The explicit length of 9 keeps the zero byte and the "t" after it, where the plain
    // constructor would stop at the zero. The expected list has just "local.s", so the name is cut
    // at that byte.
    handler.model()->m_expandedSet = {iname, QByteArray("local.s\0t", 9)};
    typeFormatTable().insert("Caf\xc3\xa9", 23);
    itemFormatTable().insert(iname, 7);
    DebuggerCommand cmd("fetchVariables");
    handler.appendFormatArguments(&cmd);
    const QJsonObject args = cmd.args.toObject();
    const QString local = QString::fromUtf8("local.caf\xc3\xa9");
    QStringList expanded;
    for (const QJsonValue &value : args.value("expanded").toArray())
        expanded.append(value.toString());
    expanded.sort();
    QCOMPARE(expanded, QStringList({local, "local.s"}));
    QCOMPARE(args.value("typeformats").toObject(),
             QJsonObject({{QString::fromUtf8("Caf\xc3\xa9"), 23}}));
    QCOMPARE(args.value("formats").toObject(), QJsonObject({{local, 7}}));
}

// Inames that cannot stand in the plain text form "iname=format,iname=format". With format 7 the
// first row would give "local.a,local.b=7", which reads as two entries. Blanks and control
// characters are left out in the same way.
void tst_WatchHandler::itemFormatArgumentSkipsUnsafeInames_data()
{
    QTest::addColumn<QByteArray>("iname");
    QTest::newRow("comma") << QByteArray("local.a,local.b");
    QTest::newRow("equals") << QByteArray("local.a=1");
    QTest::newRow("blank") << QByteArray("local.a b");
    QTest::newRow("tab") << QByteArray("local.a\tb");
    QTest::newRow("line feed") << QByteArray("local.a\nb");
    // The length is given because the zero byte would otherwise end the text after "local.a".
    QTest::newRow("zero byte") << QByteArray("local.a\0b", 9);
    QTest::newRow("delete") << QByteArray("local.a\x7f");
}

// The good entry beside the bad one shows that a single iname is skipped and not the whole
// argument.
void tst_WatchHandler::itemFormatArgumentSkipsUnsafeInames()
{
    QFETCH(QByteArray, iname);
    itemFormatTable().insert("local.ok", 4);
    itemFormatTable().insert(iname, 7);
    // Set up before the call, since the message is printed while the argument is built. The test
    // also fails if no message comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Skipping the individual format"));
    QCOMPARE(WatchHandler::itemFormatArgument(), QByteArray("local.ok=4"));
}

// Watchers are sent in the order of their numbers, each with its iname and the expression in hex,
// so "a + b" becomes 61 20 2b 20 62.
void tst_WatchHandler::watcherArguments()
{
    WatchHandler handler;
    handler.addWatcher("a + b");
    // Two characters, of which Latin-1 has the first as e4 and lacks the second, which becomes "?"
    // or 3f. Together that is the expected "e43f".
    handler.addWatcher(QString::fromUtf8("\xc3\xa4\xe2\x82\xac"));
    DebuggerCommand cmd("fetchVariables");
    handler.appendWatcherArguments(&cmd);
    const QJsonArray watchers = cmd.args.toObject().value("watchers").toArray();
    QCOMPARE(watchers.size(), 2);
    QCOMPARE(watchers.at(0).toObject(), QJsonObject({{"iname", "watch.0"}, {"exp", "61202b2062"}}));
    // Latin-1 bytes, "?" for what Latin-1 lacks.
    QCOMPARE(watchers.at(1).toObject(), QJsonObject({{"iname", "watch.1"}, {"exp", "e43f"}}));
}

// The format list of a type is comma-separated text. In "3,x,,4" the letter and the empty part are
// skipped and the two numbers remain, placed after FormatRawData. A type with an empty list still
// gets FormatRawData.
void tst_WatchHandler::registerDumpers()
{
    WatchHandler handler;
    GdbMi list;
    list.parseText("[{type=\"QMap<QString, int>\",formats=\"3,x,,4\"},{type=\"Foo\",formats=\"\"}]");
    handler.registerDumpers(list);
    const auto &formats = handler.model()->m_dumperFormats;
    // The formats are stored under formatKey() of the type name, so the lookup has to go through
    // the same function.
    QCOMPARE(formats.value(QString::fromLatin1(formatKey("QMap<QString, int>"))),
             DisplayFormats({FormatRawData, FormatEnhanced, FormatSeparateWindow}));
    QCOMPARE(formats.value(QString::fromLatin1(formatKey("Foo"))), DisplayFormats({FormatRawData}));
}

// beginUpdate() marks the present items as stale, inserting an item again brings in a fresh one,
// and endUpdate() removes what is still marked.
void tst_WatchHandler::staleItemsBelowTheTopLevel()
{
    WatchHandler handler;
    QAbstractItemModelTester tester(handler.model());
    handler.insertWatchItem(item("local.a", "1"));
    handler.insertWatchItem(item("local.b", "2"));
    handler.insertWatchItem(item("local.b.c", "3"));
    handler.insertWatchItem(item("inspect.i", "4"));
    // Created after the first insertions, so it counts the signals of the update alone.
    QSignalSpy finished(handler.model(), &WatchModelBase::updateFinished);

    handler.beginUpdate();
    QVERIFY(!handler.model()->m_valuesValid);
    // Flags on the top-level items and the root never remove them.
    handler.model()->root()->stale = true;
    handler.model()->m_localsItem->stale = true;
    // The only item reported again. "local.b" therefore goes together with its child "local.b.c",
    // and so does "inspect.i" under another top-level item.
    handler.insertWatchItem(item("local.a", "5"));
    handler.endUpdate();

    QVERIFY(handler.model()->m_valuesValid);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(childINames(handler, ""), QStringList({"local", "inspect", "watch", "return", "tooltip"}));
    QCOMPARE(childINames(handler, "local"), QStringList("local.a"));
    QCOMPARE(handler.findByIName("local.a")->value, QString("5"));
    QVERIFY(!handler.findByIName("inspect.i"));
}

// An update may name the items it covers. Those and their children are marked, and the others stay
// untouched even if the reply does not mention them.
void tst_WatchHandler::partialUpdate()
{
    WatchHandler handler;
    handler.addWatcher("w");
    handler.insertWatchItem(item("watch.0.x", "1"));
    handler.insertWatchItem(item("local.a", "1"));
    QSignalSpy started(handler.model(), &WatchModelBase::updateStarted);

    // "local.missing" does not exist and has to be passed over.
    handler.beginUpdate({"watch.0", "local.missing"});
    QVERIFY(handler.findByIName("watch.0")->stale);
    QVERIFY(handler.findByIName("watch.0.x")->stale);
    QVERIFY(!handler.findByIName("local.a")->stale);
    // An update that takes long is shown as running.
    QTRY_COMPARE(started.count(), 1);
    handler.endUpdate();
    // The watcher was marked and not reported again, so its row is gone, whereas "local.a" was
    // outside the update and remains.
    QVERIFY(!handler.findByIName("watch.0"));
    QCOMPARE(childINames(handler, "local"), QStringList("local.a"));

    // Declares the values outdated without starting an update or touching the rows.
    handler.markContentsInvalid();
    QVERIFY(!handler.model()->m_valuesValid);
}

// Each update reports the locals in the engine's order (one text of names
// per update); the view shows the last one in that order.
void tst_WatchHandler::localsInTheReplyOrder_data()
{
    QTest::addColumn<QStringList>("updates");
    // The second update puts b between two rows that already exist, so adding new rows at the end
    // would give "a c b".
    QTest::newRow("local-added") << QStringList({"a c", "a b c"});
    QTest::newRow("local-added-first") << QStringList({"b c", "a b c"});
    QTest::newRow("local-removed") << QStringList({"a b c", "a c"});
    QTest::newRow("local-removed-and-back") << QStringList({"a b c", "a c", "a b c"});
    QTest::newRow("inner-block-entered") << QStringList({"argc argv total", "round argc argv total"});
    // No name is added or removed here, so the rows have to be moved and not just refreshed.
    QTest::newRow("same-names-other-order") << QStringList({"x y z", "z x y"});
}

// Runs the updates one after another on one handler, with the model tester watching the insertions
// and moves, and compares the rows with the last update.
void tst_WatchHandler::localsInTheReplyOrder()
{
    QFETCH(QStringList, updates);
    WatchHandler handler;
    QAbstractItemModelTester tester(handler.model());
    // qAsConst keeps the range loop from detaching the shared list.
    for (const QString &update : qAsConst(updates)) {
        handler.beginUpdate();
        for (const QString &name : update.split(QLatin1Char(' ')))
            handler.insertWatchItem(item("local." + name.toLatin1(), "1"));
        handler.endUpdate();
    }
    QStringList expected;
    for (const QString &name : updates.last().split(QLatin1Char(' ')))
        expected << QLatin1String("local.") + name;
    QCOMPARE(childINames(handler, "local"), expected);
}

// The end of a session empties the locals, watch, return and tooltip branches, but leaves the
// inspector's items in place.
void tst_WatchHandler::resetAfterSessionKeepsTheInspector()
{
    WatchHandler handler;
    handler.addWatcher("w");
    handler.insertWatchItem(item("local.a", "1"));
    handler.insertWatchItem(item("inspect.i", "2"));
    handler.insertWatchItem(item("return.r", "3"));
    handler.insertWatchItem(item("tooltip.t", "4"));
    handler.model()->m_expandedSet.insert("local.a");
    // Opens the separate window, so that the check below can see it being hidden.
    handler.model()->separateWindow()->show();
    QSignalSpy finished(handler.model(), &WatchModelBase::updateFinished);

    handler.resetAfterSession();
    for (const char *root : {"local", "watch", "return", "tooltip"})
        QVERIFY2(childINames(handler, root).isEmpty(), root);
    QCOMPARE(childINames(handler, "inspect"), QStringList("inspect.i"));
    // The watcher rows are gone, yet their expressions stay in the table and can be shown again in
    // the next session.
    QCOMPARE(WatchHandler::watcherExpressions(), QStringList("w"));
    QVERIFY(handler.expandedInameSet().isEmpty());
    QCOMPARE(finished.count(), 1);
    QVERIFY(!handler.model()->separateWindow()->isVisible());

    // With true as its argument the call removes the inspector's items as well, which the reset
    // above had spared.
    handler.clearModel(true);
    QVERIFY(childINames(handler, "inspect").isEmpty());
}

// A session that never showed a separate value has no window to hide: one
// made for that would store a geometry nobody gave it, and the next window
// would open there.
void tst_WatchHandler::resetAfterSessionWithoutSeparateWindow()
{
    // Blanks any geometry stored before, so that a valid value at the end could come from this
    // test alone.
    SessionManager::setValue("DebuggerSeparateWidgetGeometry", QVariant());
    {
        // The handler lives in a block of its own, because the geometry could also be stored when
        // it is destroyed. The session is therefore read after that.
        WatchHandler handler;
        handler.resetAfterSession();
        QVERIFY(!handler.model()->m_separatedView);
    }
    QVERIFY(!SessionManager::value("DebuggerSeparateWidgetGeometry").isValid());
}

// A line starts with one tab per level of depth, followed by name, value and type with tabs
// between them. "local.a" lies two levels deep and gives two tabs and "a", "1", "int". The root
// has no depth and three empty fields, hence its two tabs.
void tst_WatchHandler::contentsAsText()
{
    WatchHandler handler;
    handler.insertWatchItem(item("local.a", "1", "int"));
    handler.insertWatchItem(item("local.a.b", "x", "char"));
    const QStringList lines = handler.contentsAsText().split('\n');
    QCOMPARE(lines.at(0), QString("\t\t"));
    QCOMPARE(lines.at(1), QString("\tLocals\t\t"));
    QCOMPARE(lines.at(2), QString("\t\ta\t1\tint"));
    QCOMPARE(lines.at(3), QString("\t\t\tb\tx\tchar"));
    QCOMPARE(lines.at(4), QString("\tInspector\t\t"));
}

void tst_WatchHandler::escapeBaseRedrawsTheValues()
{
    WatchHandler handler;
    QAbstractItemModelTester tester(handler.model());
    handler.insertWatchItem(item("local.s", "\"a\tb\"", "char [4]"));
    // The values themselves do not change, just the way they are written, so one layoutChanged
    // signal is the cue for views to draw them again.
    QSignalSpy layout(handler.model(), &QAbstractItemModel::layoutChanged);
    // The base is shared by all handlers. It is remembered here and set back at the end for the
    // tests that follow.
    const int before = WatchHandler::escapeBase();
    handler.setEscapeBase(16);
    QCOMPARE(WatchHandler::escapeBase(), 16);
    QCOMPARE(layout.count(), 1);
    handler.setEscapeBase(before);
}

// A canned reply of the data-formatting scripts.
static GdbMi reply(const char *name)
{
    // VORTANE_WATCH_REPLIES has to be a string literal supplied by the build, since it is joined
    // to "/" at compile time.
    QFile file(QLatin1String(VORTANE_WATCH_REPLIES "/") + QLatin1String(name));
    // An unreadable file gives a warning and an empty reply. The test then stops at its first
    // check for "local.v", with this line in the log as the hint.
    if (!file.open(QIODevice::ReadOnly))
        qWarning("Cannot read %s", qPrintable(file.fileName()));
    GdbMi all;
    // trimmed() drops the line break at the end of the file before parsing.
    all.parseTextAsTuple(file.readAll().trimmed());
    return all;
}

// Feeds two canned stops through the engine and checks the rows a view would show: types, element
// names, values, expressions, colours of changed values and the expanded state.
void tst_WatchHandler::vectorThroughTheEngine()
{
    TestLib::DebuggerTestEngine engine;
    WatchHandler *handler = engine.watchHandler();
    WatchModel *model = handler->model();
    QAbstractItemModelTester tester(model);

    // The snapshot comes before the update, as it records the values with which the next ones are
    // compared.
    handler->snapshotValues();
    handler->beginUpdate();
    engine.updateLocalsView(reply("vector-first.gdbmi"));
    handler->endUpdate();

    const WatchItem *v = handler->findByIName("local.v");
    QVERIFY(v);
    const QModelIndex vIndex = model->indexForItem(v);
    QCOMPARE(vIndex.sibling(vIndex.row(), 2).data().toString(), QString("std::vector<int>"));
    QCOMPARE(childINames(*handler, "local.v"), QStringList({"local.v.0", "local.v.1", "local.v.2"}));
    // The elements are named "[0]" to "[2]" and hold 1 to 3. Their expressions address ints four
    // bytes apart from 0x1000, so row 1 has to give "*(int*)0x1004".
    for (int row = 0; row < 3; ++row) {
        const QModelIndex child = model->index(row, 0, vIndex);
        QCOMPARE(child.data().toString(), QString("[%1]").arg(row));
        QCOMPARE(child.sibling(row, 1).data().toString(), QString::number(row + 1));
        QCOMPARE(child.data(ItemExpressionRole).toString(),
                 QString("*(int*)0x%1").arg(0x1000 + 4 * row, 0, 16));
    }
    QVERIFY(handler->findByIName("local.count"));
    QCOMPARE(handler->findByIName("local.count")->size, 4); // from the type sizes

    // The user expands the vector; the next stop changes its middle element
    // and leaves the plain int out.
    QVERIFY(model->setData(vIndex, true, ItemExpandedRole));
    // Created after the expansion above, so whatever it records comes from the second stop.
    QSignalSpy expanded(model, &WatchModelBase::inameIsExpanded);
    // A new snapshot is taken so that the second reply is compared with the first one.
    handler->snapshotValues();
    handler->beginUpdate();
    engine.updateLocalsView(reply("vector-second.gdbmi"));
    handler->endUpdate();

    QVERIFY(!handler->findByIName("local.count"));
    // The update may have replaced the item, so both the pointer and the index are fetched again.
    // The old ones must not be used any more.
    v = handler->findByIName("local.v");
    QVERIFY(v);
    const QModelIndex newIndex = model->indexForItem(v);
    // The middle element was 2 after the first reply.
    QCOMPARE(model->index(1, 1, newIndex).data().toString(), QString("9"));
    const QVariant unchanged = model->index(0, 1, newIndex).data(Qt::ForegroundRole);
    // The changed element needs a colour that differs from its neighbours. Rows 0 and 2 kept their
    // values and have to look alike.
    const QVariant changed = model->index(1, 1, newIndex).data(Qt::ForegroundRole);
    QVERIFY(changed.isValid());
    QVERIFY(changed != unchanged);
    QCOMPARE(model->index(2, 1, newIndex).data(Qt::ForegroundRole), unchanged);
    QVERIFY(handler->expandedInameSet().contains("local.v"));
    // Besides staying in the expanded set, the item has to be announced again, so that a view can
    // open its new row.
    QVERIFY(expanded.contains(QVariantList({QByteArray("local.v")})));
}

QTEST_MAIN(tst_WatchHandler)

#include "tst_watchhandler.moc"
