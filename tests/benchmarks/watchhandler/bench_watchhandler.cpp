// Update cycles of the locals as an engine runs them after each stop:
// snapshot, begin, the reply through the engine's updateLocalsView, end.
// The reply holds 200 locals, 50 of them expanded with four members each,
// and a 10,000-element int array sent as one blob; every cycle changes the
// values. Reports the median and worst of 20 cycles against 100 ms, then
// the first showing of the expanded 10,000-element array in a tree view
// against 200 ms.
//
//   bench_watchhandler

#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/separatedview.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <testlib/benchreport.h>
#include <testlib/debuggertestengine.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

using namespace Debugger::Internal;

// Feeds made-up debugger replies through a real WatchHandler with a tree view attached, and exits
// with 1 when a time limit is missed. arrayRecord() and reply() build the reply text, parsed()
// turns it into a GdbMi tree, and cycle() hands that tree to the engine. Text is built and parsed
// before a timer starts, so the figures cover the handler, model and view but not the parser. Two
// scopes in main() each use their own engine and view: one for repeated updates, one for a first
// expansion.
static const int localCount = 200;
static const int expandedCount = 50;
static const int arraySize = 10000;

// Each element is i + cycle, copied as four bytes in the machine's own order and then written as
// eight hex digits, 80,000 for the whole array. On a little-endian machine element 0 of cycle 1
// becomes 01000000. The counts and the address step in the text are literals, so they must be
// changed together with arraySize and the element type.
static QByteArray arrayRecord(int cycle)
{
    QByteArray blob;
    blob.reserve(arraySize * 4);
    for (int i = 0; i < arraySize; ++i) {
        const qint32 value = i + cycle;
        blob.append(reinterpret_cast<const char *>(&value), 4);
    }
    return "{iname=\"local.array\",name=\"array\",type=\"std::vector<int, std::allocator<int> >\","
           "value=\"<10000 items>\",numchild=\"10000\",childtype=\"int\",childnumchild=\"0\","
           "addrbase=\"0x10000\",addrstep=\"4\",arraydata=\"" + blob.toHex()
            + "\",arrayencoding=\"19\"}";
}

// Locals 0 to 49 are structs with children, 50 to 199 plain ints. A value is (i + cycle) % 7, so
// it differs between any two successive cycles: local 5 shows 6 in cycle 1 and 0 in cycle 2.
static QByteArray reply(int cycle, bool withArray)
{
    QByteArray text = "data=[";
    for (int i = 0; i < localCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray value = QByteArray::number((i + cycle) % 7);
        if (i)
            text += ',';
        if (i < expandedCount) {
            // Structs lie 16 bytes apart, room for four 4-byte ints, so s1 is at 0x7ffd0010.
            text += "{iname=\"local.s" + n + "\",name=\"s" + n
                    + "\",type=\"struct Point\",value=\"{...}\",numchild=\"4\",address=\"0x"
                    + QByteArray::number(0x7ffd0000 + i * 16, 16) + "\",children=[";
            for (int m = 0; m < 4; ++m) {
                const QByteArray member = QByteArray::number(m);
                if (m)
                    text += ',';
                // A member's iname extends its parent's after a dot, as in local.s3.m2.
                text += "{iname=\"local.s" + n + ".m" + member + "\",name=\"m" + member
                        + "\",type=\"int\",value=\"" + value + "\",numchild=\"0\"}";
            }
            text += "]}";
        } else {
            text += "{iname=\"local.i" + n + "\",name=\"i" + n + "\",type=\"int\",value=\""
                    + value + "\",numchild=\"0\"}";
        }
    }
    if (withArray)
        text += ',' + arrayRecord(cycle);
    return text + "],partial=\"0\"";
}

// The reply is a bare list of name=value fields with no braces around it, hence the tuple parser.
static GdbMi parsed(const QByteArray &text)
{
    GdbMi all;
    all.parseTextAsTuple(text);
    return all;
}

// The order matters: the snapshot is taken while the old values are still in place, and the reply
// goes in between beginUpdate() and endUpdate().
static void cycle(TestLib::DebuggerTestEngine &engine, const GdbMi &all)
{
    WatchHandler *handler = engine.watchHandler();
    handler->snapshotValues();
    handler->beginUpdate();
    engine.updateLocalsView(all);
    handler->endUpdate();
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DebuggerSettings settings;
    // Set before the first engine is created. The settings object lives until main() returns, so
    // it outlasts both engines.
    setDebuggerSettings(&settings);
    TestLib::reportMachineLoad("before");
    bool ok = true;

    {
        TestLib::DebuggerTestEngine engine;
        WatchModel *model = engine.watchHandler()->model();
        QTreeView view;
        view.setModel(model);
        view.resize(800, 600);
        view.show();
        // Filled before the first cycle, so that the structs and the array count as expanded from
        // the start. The connection below passes the model's expansion signal on to the view.
        for (int i = 0; i < expandedCount; ++i)
            model->m_expandedSet.insert("local.s" + QByteArray::number(i));
        model->m_expandedSet.insert("local.array");
        QObject::connect(model, &WatchModelBase::itemIsExpanded, &view, &QTreeView::expand);

        // 21 replies: number 0 fills the tree untimed, 1 to 20 are the timed updates.
        std::vector<GdbMi> replies;
        for (int c = 0; c < 21; ++c)
            replies.push_back(parsed(reply(c, true)));
        cycle(engine, replies[0]); // the first stop fills the tree
        app.processEvents();

        std::vector<double> ms;
        for (int c = 1; c <= 20; ++c) {
            QElapsedTimer timer;
            timer.start();
            cycle(engine, replies[size_t(c)]);
            // Inside the timed part, so that view work queued by the update is counted too.
            app.processEvents();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double median = TestLib::percentile(ms, 0.5);
        const double worst = *std::max_element(ms.begin(), ms.end());
        TestLib::reportTime("update cycle, 200 locals + 10,000 elements (median)", qint64(median), 100);
        TestLib::reportTime("update cycle, 200 locals + 10,000 elements (worst of 20)", qint64(worst), 100);
        // Only the worst cycle decides the result. It is compared unrounded, while the report gets
        // whole milliseconds: 100.4 is reported as 100 and still fails.
        ok = ok && worst < 100;
    }

    {
        // A new engine and view, with nothing marked as expanded, so the array is opened for the
        // first time by the explicit expand() below.
        TestLib::DebuggerTestEngine engine;
        WatchModel *model = engine.watchHandler()->model();
        QTreeView view;
        view.setModel(model);
        view.resize(800, 600);
        view.show();
        // Gets the empty view's first layout and paint done before the timer starts.
        app.processEvents();
        const GdbMi all = parsed("data=[" + arrayRecord(0) + "],partial=\"0\"");

        QElapsedTimer timer;
        timer.start();
        cycle(engine, all);
        WatchItem *array = engine.watchHandler()->findByIName("local.array");
        view.expand(model->indexForItem(array));
        app.processEvents();
        const qint64 expanded = timer.elapsed();
        std::printf("children of the array: %d\n", array ? array->rowCount() : -1);
        TestLib::reportTime("10,000 children read and expanded in a view", expanded, 200);
        // The row count must match as well, so a quick run that did not produce every element
        // fails.
        ok = ok && expanded < 200 && array && array->rowCount() == arraySize;
    }

    TestLib::reportMachineLoad("after");
    return ok ? 0 : 1;
}
