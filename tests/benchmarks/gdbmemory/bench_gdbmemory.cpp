// Memory reads under gdb, by hand. The recursion program stopped in its
// deepest call: a memory view's KiB read from the program (the block of
// `counter`) and from page 0, which is never mapped and so is read again in
// halves down to single bytes; from the request until the view has the
// block, with the read commands sent, beside gdb alone answering the same
// command for the mapped KiB.
#include "deepstop.h"

#include <debugger/memoryagent.h>
#include <debugger/memoryview.h>

#include <bineditor/bineditorwidget.h>
#include <bineditor/bineditorwidgetfactory.h>
#include <extensionsystem/pluginmanager.h>

#include <testlib/gdbrecordingengine.h>

#include <QApplication>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int runs = 5;
// What the view holds before an answer: no read gives this block.
const QByteArray undelivered(MemoryBlockSize, char(0xa5));

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Milliseconds until the view holds the block of `address`, and the read
// commands that took; -1 when it never came.
double readBlock(TestLib::GdbRecordingEngine &e, quint64 address, int *reads)
{
    MemoryViewSetupData data;
    data.startAddress = address;
    data.flags = DebuggerEngine::MemorySeparateView;
    e.openMemoryView(data);
    auto widget = qobject_cast<BinEditor::BinEditorWidget *>(
        e.memoryAgent()->views().last()->binEditor());
    if (!widget)
        return -1;
    const quint64 block = address & ~quint64(MemoryBlockSize - 1);
    const int index = int((block - widget->baseAddress()) / MemoryBlockSize);
    widget->addData(block / MemoryBlockSize, undelivered);
    const int before = e.commands().size();
    QElapsedTimer timer;
    timer.start();
    e.fetchMemory(e.memoryAgent(), widget, block, MemoryBlockSize);
    while (widget->blockData(index) == undelivered && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = timer.nsecsElapsed() / 1e6;
    *reads = 0;
    const QByteArrayList commands = e.commands();
    for (int i = before; i < commands.size(); ++i)
        *reads += commands.at(i).startsWith("-data-read-memory ");
    return widget->blockData(index) == undelivered ? -1 : ms;
}

} // namespace

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The engine logs every line it reads; only the figures are wanted.
    qInstallMessageHandler(quiet);
    qunsetenv("DEBUGINFOD_URLS");
    if (QStandardPaths::findExecutable("gdb").isEmpty()) {
        std::fprintf(stderr, "gdb not found\n");
        return 1;
    }
    TestLib::GdbTestSettings settings;
    BinEditor::BinEditorWidgetFactory factory;
    ExtensionSystem::PluginManager::addObject(&factory);

    TestLib::GdbRecordingEngine e(DeepStop::parameters());
    if (!DeepStop::stop(e)) {
        std::fprintf(stderr, "the program did not stop\n");
        return 1;
    }
    const quint64 counter = DeepStop::ask(e, "-data-evaluate-expression &counter")
                                .data["value"].data().split(' ').first().toULongLong(nullptr, 16);

    std::vector<double> mapped, unmapped, plain;
    int mappedReads = 0, unmappedReads = 0;
    for (int run = 0; run < runs; ++run) {
        mapped.push_back(readBlock(e, counter, &mappedReads));
        unmapped.push_back(readBlock(e, 0, &unmappedReads));
        // gdb alone: the same command for the mapped KiB, answer to answer.
        const QByteArray command = "-data-read-memory 0x"
                                   + QByteArray::number(counter & ~quint64(MemoryBlockSize - 1), 16)
                                   + " x 1 1 " + QByteArray::number(MemoryBlockSize);
        bool answered = false;
        QElapsedTimer timer;
        timer.start();
        e.runCommand(DebuggerCommand(command, [&answered](const DebuggerResponse &) {
            answered = true;
        }));
        while (!answered && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("mapped KiB (block of counter) until shown, median of %d: %.1f ms, %d read command(s)\n",
                runs, median(mapped), mappedReads);
    std::printf("gdb's own answer to the same read, median of %d: %.1f ms\n", runs, median(plain));
    std::printf("unmapped KiB (page 0) until shown as zeros, median of %d: %.1f ms, %d read commands\n",
                runs, median(unmapped), unmappedReads);
    ExtensionSystem::PluginManager::removeObject(&factory);
    return 0;
}
