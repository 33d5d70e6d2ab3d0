// A 20 MB reply of the data-formatting scripts (locals nested three levels,
// each item a tuple of short fields with escaped quotes and backslashes and a
// hexadecimal value of about a kilobyte) parsed as the engines parse a
// result's body and written back on one line. Reports the times and the peak
// resident memory above what the input itself takes, against three times the
// input. A second reply with the same shape but values of a few bytes shows
// what the tree costs per node.
//
//   bench_gdbmi

#include <debugger/debuggerprotocol.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace Debugger::Internal;

static const int targetSize = 20 * 1024 * 1024;

static QByteArray item(int i, int valueSize)
{
    const QByteArray n = QByteArray::number(i);
    QByteArray value;
    value.reserve(valueSize);
    while (value.size() < valueSize)
        value += QByteArray::number(0x6869 + i % 97, 16);
    return "{iname=\"local.list." + n + "\",name=\"[" + n
            + "]\",type=\"std::map<QString, \\\"C:\\\\path\\\\" + n
            + "\\\">\",valueencoded=\"2\",value=\"" + value
            + "\",numchild=\"0\",address=\"0x7ffd" + QByteArray::number(i * 8, 16) + "\"}";
}

// data=[{...,children=[{...,children=[items]}]}] up to about targetSize bytes.
static QByteArray reply(int valueSize, int *items)
{
    QByteArray text;
    text.reserve(targetSize + 64 * 1024);
    text += "data=[";
    int i = 0;
    for (int outer = 0; text.size() < targetSize; ++outer) {
        if (outer)
            text += ',';
        text += "{iname=\"local.o" + QByteArray::number(outer) + "\",children=[";
        for (int middle = 0; middle < 16 && text.size() < targetSize; ++middle) {
            if (middle)
                text += ',';
            text += "{iname=\"local.o.m" + QByteArray::number(middle) + "\",children=[";
            for (int k = 0; k < 64; ++k) {
                if (k)
                    text += ',';
                text += item(i++, valueSize);
            }
            text += "]}";
        }
        text += "]}";
    }
    text += "],typeinfo=[],partial=\"0\"";
    *items = i;
    return text;
}

// Clears the peak mark of /proc/self/status, so that VmHWM starts again from
// the resident size of now.
static void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

static bool run(const char *label, int valueSize, bool withLimits)
{
    int items = 0;
    const QByteArray text = reply(valueSize, &items);
    const double inputMiB = text.size() / 1048576.0;

    resetPeak();
    const qint64 before = TestLib::residentMemoryKiB();
    QElapsedTimer timer;
    timer.start();
    GdbMi value;
    value.parseTextAsTuple(text);
    const qint64 parseMs = timer.elapsed();
    timer.restart();
    const QByteArray written = value.toString(false, 0);
    const qint64 writeMs = timer.elapsed();
    const qint64 peak = TestLib::peakMemoryKiB();
    const double peakMiB = (peak - before) / 1024.0;

    const bool same = written == '{' + text + '}';
    std::printf("%s: %.1f MiB input, %d items%s\n", label, inputMiB,
                items, same ? "" : "  WRITTEN TEXT DIFFERS");
    if (withLimits) {
        TestLib::reportTime("  parse", parseMs, 300);
        TestLib::reportTime("  parse and write back", parseMs + writeMs, 300);
        std::printf("  peak above the input %.1f MiB = %.2f x the input (limit 3 x)%s\n", peakMiB,
                    peakMiB / inputMiB, peakMiB <= 3 * inputMiB ? "" : "  TOO BIG");
        return same && parseMs + writeMs <= 300 && peakMiB <= 3 * inputMiB;
    }
    std::printf("  parse %lld ms, write back %lld ms, peak above the input %.1f MiB = %.2f x\n",
                static_cast<long long>(parseMs), static_cast<long long>(writeMs), peakMiB,
                peakMiB / inputMiB);
    return same;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestLib::reportMachineLoad("before");
    bool ok = run("kilobyte values", 1024, true);
    ok = run("few-byte values (the tree's cost per node)", 4, false) && ok;
    TestLib::reportMachineLoad("after");
    return ok ? 0 : 1;
}
