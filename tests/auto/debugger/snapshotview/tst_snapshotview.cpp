/*
 * Drives the snapshot view by context menu, Delete and Return, and checks which sessions are
 * reached. Before each test init() builds a fresh handler with three engines and a visible view on
 * it; user input goes through the view to an engine, which writes its name and the request into
 * the shared m_log, and the test compares that log. Only the activation test uses the plugin's own
 * list, since switching sessions goes through the plugin. cleanup() detaches the engines from the
 * plugin before they are destroyed.
 */
#include <debugger/debuggercapabilities.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/snapshothandler.h>
#include <debugger/snapshottreeview.h>

#include <testlib/contextmenu.h>
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QItemSelectionModel>
#include <QtTest>

#include <array>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using TestLib::useContextMenu;

namespace {


// Notes snapshot and quit requests under its session's name; a session that
// ends at once leaves the list while it is being quit.
class SnapshotTestEngine : public TestLib::DebuggerTestEngine
{
public:
    // The log is only pointed to and has to outlive the engine.
    SnapshotTestEngine(const QString &name, unsigned capabilities, QStringList *log)
        : DebuggerTestEngine(parameters(name), capabilities), m_log(log)
    {}

    // The name in front tells the sessions apart, as in "third takeSnapshot".
    void takeSnapshot() override { *m_log << runParameters().displayName + " takeSnapshot"; }
    void quitDebugger() override
    {
        *m_log << runParameters().displayName + " quitDebugger";
        if (leaveAtOnce)
            leaveAtOnce->removeSnapshot(this);
    }

    // Null means that the session stays listed after a quit. When set, quitDebugger() removes its
    // row from within the call, while the view may still be working through several sessions.
    SnapshotHandler *leaveAtOnce = nullptr;

private:
    // Static, because it runs for the base class initializer, before there is an object.
    static DebuggerRunParameters parameters(const QString &name)
    {
        DebuggerRunParameters result;
        result.displayName = name;
        return result;
    }

    QStringList *m_log;
};

using Rows = QList<int>;

} // namespace

// Test columns of this type need it registered as a meta type, and the macro has to stand outside
// of namespaces.
Q_DECLARE_METATYPE(Rows)

class tst_SnapshotView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries_data();
    void menuEntries();
    void menuEntriesAskTheRowsEngine_data();
    void menuEntriesAskTheRowsEngine();
    void menuEntriesFollowTheirSession_data();
    void menuEntriesFollowTheirSession();
    void deleteQuitsTheChosenSessions_data();
    void deleteQuitsTheChosenSessions();
    void activationSwitchesTheSession();

private:
    // Gives a viewport position for a mouse click; a negative row stands for the empty area.
    QPoint rowCenter(int row) const;

    // Declared before the engines, which point to it, so it is destroyed after them.
    QStringList m_log;
    std::unique_ptr<SnapshotHandler> m_handler;
    // "first" and "third" can make snapshots, "second" cannot.
    std::array<std::unique_ptr<SnapshotTestEngine>, 3> m_engines;
    std::unique_ptr<SnapshotTreeView> m_view;
};

void tst_SnapshotView::initTestCase()
{
    QVERIFY(dd);
    // The plugin's views and its session list are used through dd later on. A failed check here
    // keeps the test functions from running at all.
    dd->ensureDebugWindow();
    QVERIFY(dd->m_snapshotHandler);
}

void tst_SnapshotView::init()
{
    // One test object serves all tests and data rows, so the log would otherwise carry over.
    m_log.clear();
    m_handler = std::make_unique<SnapshotHandler>();
    const char *names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        m_engines[i] = std::make_unique<SnapshotTestEngine>(
            names[i], i == 1 ? 0u : SnapshotCapability, &m_log);
        m_handler->appendSnapshot(m_engines[i].get());
    }
    m_view = std::make_unique<SnapshotTreeView>(m_handler.get());
    m_view->setModel(m_handler->model());
    m_view->resize(600, 300);
    m_view->show();
    // Row rectangles and input events are only meaningful once the window is up and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_SnapshotView::cleanup()
{
    // The view goes before the handler it shows. The plugin must also let go of its list and its
    // current engine before the engines are destroyed, or it would keep pointers to dead objects
    // after the activation test.
    m_view.reset();
    m_handler.reset();
    dd->m_snapshotHandler->removeAll();
    dd->switchToEngine(nullptr);
    for (auto &engine : m_engines)
        engine.reset();
}

QPoint tst_SnapshotView::rowCenter(int row) const
{
    // Five pixels above the lower edge is below the last row, given three rows in a view 300
    // pixels high.
    if (row < 0)
        return QPoint(5, m_view->viewport()->height() - 5);
    return m_view->visualRect(m_handler->index(row, 0)).center();
}

void tst_SnapshotView::menuEntries_data()
{
    QTest::addColumn<int>("row"); // -1: the empty area
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QStringList>("expected");

    // In the expected lists "--" is a separator, and a single "-" in front marks an entry that is
    // disabled.
    const QStringList tail = {"--", "Configure Debugger..."};
    QTest::newRow("can-snapshot") << 0 << false
        << QStringList({"Create Snapshot", "--", "Remove Snapshot"}) + tail;
    QTest::newRow("cannot-snapshot") << 1 << false
        << QStringList({"-Create Snapshot", "--", "Remove Snapshot"}) + tail;
    // Without an engine there is nothing to make a snapshot of, but the row can still be chosen
    // for removal.
    QTest::newRow("finished-session") << 0 << true
        << QStringList({"-Create Snapshot", "--", "Remove Snapshot"}) + tail;
    QTest::newRow("empty-area") << -1 << false
        << QStringList({"-Create Snapshot", "--", "-Remove Snapshot"}) + tail;
}

void tst_SnapshotView::menuEntries()
{
    QFETCH(int, row);
    QFETCH(bool, finished);
    QFETCH(QStringList, expected);

    if (finished)
        m_engines[row].reset();
    QCOMPARE(useContextMenu(m_view.get(), rowCenter(row)), expected);
    // Opening the menu without choosing an entry must not ask anything of a session.
    QCOMPARE(m_log, QStringList());
}

void tst_SnapshotView::menuEntriesAskTheRowsEngine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("create") << 2 << false << "Create Snapshot"
                            << QStringList({"third takeSnapshot"});
    QTest::newRow("remove") << 1 << false << "Remove Snapshot"
                            << QStringList({"second quitDebugger"});
    // A finished session has no engine that could be asked to quit, so the log stays empty.
    QTest::newRow("remove-finished") << 1 << true << "Remove Snapshot" << QStringList();
}

void tst_SnapshotView::menuEntriesAskTheRowsEngine()
{
    QFETCH(int, row);
    QFETCH(bool, finished);
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);

    // Neither the current entry nor the selection decides.
    m_view->setCurrentIndex(m_handler->index(0, 0));
    if (finished)
        m_engines[row].reset();
    useContextMenu(m_view.get(), rowCenter(row), entry);
    QCOMPARE(m_log, expected);
    // Asking a session to quit does not remove its row; that is left to the session, and these
    // engines stay listed.
    QCOMPARE(m_handler->rowCount(), 3);
}

void tst_SnapshotView::menuEntriesFollowTheirSession_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("create") << 2 << "Create Snapshot" << QStringList({"third takeSnapshot"});
    QTest::newRow("remove") << 1 << "Remove Snapshot" << QStringList({"second quitDebugger"});
}

// The first session ends while the menu is open, and the rows below move up:
// the entry still acts on the session it was offered for.
void tst_SnapshotView::menuEntriesFollowTheirSession()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QStringList, expected);

    SnapshotHandler *handler = m_handler.get();
    SnapshotTestEngine *first = m_engines[0].get();
    // The timer fires once the event loop runs, which is when the menu is open. The engine only
    // leaves the list here and stays alive in m_engines.
    QTimer::singleShot(0, handler, [handler, first] { handler->removeSnapshot(first); });
    useContextMenu(m_view.get(), rowCenter(row), entry);
    QCOMPARE(m_handler->rowCount(), 2);
    // For "remove", the menu was opened on row 1, the second session. After the removal row 1
    // holds the third one, so an entry that remembered the row would quit the wrong session.
    QCOMPARE(m_log, expected);
}

void tst_SnapshotView::deleteQuitsTheChosenSessions_data()
{
    QTest::addColumn<Rows>("selected");
    QTest::addColumn<int>("current"); // -1: none
    QTest::addColumn<Rows>("finished");
    QTest::addColumn<bool>("leaveAtOnce");
    QTest::addColumn<QStringList>("expected");

    // A selection takes precedence: row 1 is current but not selected, and it is not quit.
    QTest::newRow("two-selected") << Rows({0, 2}) << 1 << Rows() << false
        << QStringList({"first quitDebugger", "third quitDebugger"});
    // With nothing selected, the current row is used instead.
    QTest::newRow("current-only") << Rows() << 1 << Rows() << false
        << QStringList({"second quitDebugger"});
    QTest::newRow("nothing") << Rows() << -1 << Rows() << false << QStringList();
    QTest::newRow("finished-skipped") << Rows({0, 1}) << 0 << Rows({0}) << false
        << QStringList({"second quitDebugger"});
    QTest::newRow("current-finished") << Rows() << 2 << Rows({2}) << false << QStringList();
    // The first quit removes its row; the second still reaches its own engine.
    QTest::newRow("rows-leave-at-once") << Rows({0, 1, 2}) << 0 << Rows() << true
        << QStringList({"first quitDebugger", "second quitDebugger", "third quitDebugger"});
}

void tst_SnapshotView::deleteQuitsTheChosenSessions()
{
    QFETCH(Rows, selected);
    QFETCH(int, current);
    QFETCH(Rows, finished);
    QFETCH(bool, leaveAtOnce);
    QFETCH(QStringList, expected);

    QItemSelectionModel *selection = m_view->selectionModel();
    // This drops the current index as well as the selection, so each data row starts from nothing.
    selection->clear();
    if (current >= 0)
        selection->setCurrentIndex(m_handler->index(current, 1), QItemSelectionModel::NoUpdate);
    // Selecting by rows extends the single index to the whole row, as a click by the user would.
    for (int row : selected)
        selection->select(m_handler->index(row, 1),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The engines end after the selection is made, so it still includes their rows.
    for (int row : finished)
        m_engines[row].reset();
    for (auto &engine : m_engines) {
        if (engine && leaveAtOnce)
            engine->leaveAtOnce = m_handler.get();
    }

    // With sessions that leave at once, quitting row 0 moves the second session there, and a plain
    // row number 1 would then reach the third. The chosen sessions therefore have to be tracked
    // independently of their rows.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_log, expected);
    if (leaveAtOnce)
        QCOMPARE(m_handler->rowCount(), 0);
}

void tst_SnapshotView::activationSwitchesTheSession()
{
    // The plugin's list, so that activation goes through the plugin.
    SnapshotHandler *sessions = dd->m_snapshotHandler;
    // The engines are now in two lists, this one and that of m_handler; cleanup() empties this
    // one.
    sessions->appendSnapshot(m_engines[0].get());
    sessions->appendSnapshot(m_engines[1].get());
    // Starting on the second session makes the first activation, of row 0, a real switch.
    dd->switchToEngine(m_engines[1].get());
    SnapshotTreeView view(sessions);
    view.setModel(sessions->model());

    // The sequence switches to the first session, then to the second, and then activates the
    // second again.
    for (int row : {0, 1, 1}) {
        SnapshotTestEngine *engine = m_engines[row].get();
        // Calls from earlier rounds are dropped, so an "updateAll" found below comes from this
        // activation.
        engine->calls.clear();
        view.setCurrentIndex(sessions->index(row, 1));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(sessions->currentIndex(), row);
        QCOMPARE(currentEngine(), engine);
        // The other debugger views have to follow the switch too; the modules view stands for
        // them.
        QCOMPARE(dd->m_modulesView->model(), engine->modulesModel());
        // Even the session already shown is refreshed.
        QVERIFY2(engine->calls.contains("updateAll"), qPrintable(engine->calls.join(", ")));
    }
}

// The usual test main is not enough, because dd only exists inside the running program.
int main(int argc, char **argv)
{
    tst_SnapshotView test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_snapshotview.moc"
