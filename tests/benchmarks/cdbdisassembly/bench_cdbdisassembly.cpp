// A 2 MB "u" listing of CDB, with function headers, source line numbers and
// a line now and then that is neither, parsed into disassembly lines. Runs
// five times, the fastest counts (the machine is shared). Reports MB/s
// against 50 MB/s.
//
//   bench_cdbdisassembly

#include <debugger/cdb/cdbparsehelpers.h>

#include <testlib/benchreport.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Debugger::Internal;

namespace {

QByteArray listing(int bytes)
{
    QByteArray text;
    text.reserve(bytes + 4096);
    int line = 100;
    quint64 address = 0x7ff64e1b1000;
    for (int function = 0; text.size() < bytes; ++function) {
        text += "app!worker::run" + QByteArray::number(function) + "+0x1a [c:\\work\\app\\worker"
                + QByteArray::number(function % 7) + ".cpp @ " + QByteArray::number(line) + "]:\n";
        for (int i = 0; i < 60; ++i) {
            if (i % 3 == 0)
                ++line;
            const QByteArray hex = QByteArray::number(address, 16).rightJustified(16, '0');
            text += QByteArray::number(line).rightJustified(5, ' ') + ' ' + hex.left(8) + '`'
                    + hex.mid(8) + " 488b4c2430      mov     rcx,qword ptr [rsp+30h]\n";
            address += 5;
        }
    }
    text.chop(1); // CDB's reply has no line feed after its last line
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The listing's file names do not exist; a source line is looked up once each.
    const QByteArray text = listing(2 * 1024 * 1024);
    TestLib::reportMachineLoad("before");
    // Each run's lines are kept: freeing them is the view's work, not the parse's.
    std::vector<DisassemblerLines> kept(5);
    int run = 0;
    const std::vector<double> runs = TestLib::timedRuns(5, [&] {
        kept[run++] = parseCdbDisassembler(text);
    });
    const int lines = kept.front().size();
    TestLib::reportMachineLoad("after");
    const double ms = *std::min_element(runs.begin(), runs.end());
    const double mb = text.size() / 1048576.0;
    const double rate = mb / (ms / 1000.0);
    std::printf("%.1f MB \"u\" listing, %d lines: %.1f ms, %.1f MB/s (limit >= 50 MB/s)%s\n", mb,
                lines, ms, rate, rate >= 50 ? "" : "  TOO SLOW");
    return rate >= 50 ? 0 : 1;
}
