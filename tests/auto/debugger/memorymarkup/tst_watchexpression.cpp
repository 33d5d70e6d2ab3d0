/*
 * Drives a WatchTreeView inside the running host and checks through WatchHandler what
 * watchExpression() stored. The receiving engine depends on dd->m_currentEngine, so both tests set
 * that shared pointer themselves: first to a test engine, then to null, where the idle engine
 * takes the expression.
 */
#include <debugger/debuggerpluginprivate.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchtreeview.h>

#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QtTest>

#include <memory>

using namespace Debugger::Internal;

class tst_WatchExpression : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addsToCurrentEngine();
    void withoutSessionToTheIdleEngine();
};

void tst_WatchExpression::initTestCase()
{
    QVERIFY(dd);
}

void tst_WatchExpression::addsToCurrentEngine()
{
    auto engine = std::make_unique<TestLib::DebuggerTestEngine>();
    dd->m_currentEngine = engine.get();
    WatchTreeView view(WatchersType);
    view.watchExpression("a + b");
    // The item is filed under its expression, not its label, so the lookup below asks for "c" and
    // finds the name "count".
    view.watchExpression("c", "count");
    const QStringList expressions = WatchHandler::watcherExpressions();
    QVERIFY(expressions.contains("a + b"));
    QVERIFY(expressions.contains("c"));
    WatchHandler *handler = engine->watchHandler();
    const WatchItem *named = handler->findByIName(WatchHandler::watcherIName("c"));
    QVERIFY(named);
    QCOMPARE(named->name, QString("count"));
    const WatchItem *unnamed = handler->findByIName(WatchHandler::watcherIName("a + b"));
    QVERIFY(unnamed);
    QCOMPARE(unnamed->name, QString("a + b"));
    // The engine is destroyed when this function ends, so the shared pointer is cleared first and
    // does not dangle into the next test.
    dd->m_currentEngine = nullptr;
}

// Outside a session the watchers are kept for the next one.
void tst_WatchExpression::withoutSessionToTheIdleEngine()
{
    dd->m_currentEngine = nullptr;
    WatchTreeView view(WatchersType);
    view.watchExpression("later");
    QVERIFY(WatchHandler::watcherExpressions().contains("later"));
    QVERIFY(dd->dummyEngine()->watchHandler()->findByIName(WatchHandler::watcherIName("later")));
}

int main(int argc, char **argv)
{
    tst_WatchExpression test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_watchexpression.moc"
