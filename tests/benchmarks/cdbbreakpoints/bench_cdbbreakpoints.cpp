// 200 breakpoints in one C++ file of 20,000 lines, each on a comment line:
// the line correction one synchronisation does for them (one context, as
// the CDB engine makes it), beside a single parse of the file, and how many
// documents it parsed (one per file); then the CDB engine's synchronisation
// of the 200 breakpoints itself, with the commands it writes counted. Each
// figure is the fastest of three runs (the machine is shared).
//
//   bench_cdbbreakpoints

#include <debugger/breakhandler.h>
#include <debugger/cdb/breakpointcorrectioncontext.h>
#include <debugger/cdb/cdbengine.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>

#include <cplusplus/findcdbbreakpoint.h>

#include <testlib/benchreport.h>
#include <testlib/debuggerbench.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

const int functions = 2000; // ten lines each
const int breakpoints = 200;

// Function k spans lines 10k+1 to 10k+10; its comment is line 10k+4.
QByteArray sourceText()
{
    QByteArray text;
    for (int k = 0; k < functions; ++k) {
        const QByteArray n = QByteArray::number(k);
        text += "int f" + n + "(int a)\n{\n    int b = a * " + n + ";\n"
                "    // the value is doubled below\n    b += b;\n    if (b > 100)\n"
                "        b -= 100;\n    return b;\n}\n\n";
    }
    return text;
}

int commentLine(int breakpoint)
{
    return (breakpoint * (functions / breakpoints)) * 10 + 4;
}

class BenchEngine : public CdbEngine
{
public:
    BenchEngine() : CdbEngine(parameters())
    {
        setState(InferiorStopOk, true);
        m_hasDebuggee = true;
        m_accessible = true;
        m_cdbBreakpointCorrection = true; // the correction is measured on its own
        m_extensionPrefix = "!orbelincdbext64.";
    }

    static DebuggerRunParameters parameters()
    {
        DebuggerRunParameters rp;
        rp.startMode = AttachExternal;
        return rp;
    }

    BreakHandler *breakHandler() const override { return const_cast<BreakHandler *>(&handler); }

    void setupEngine() override {}
    void setupInferior() override {}
    void runEngine() override {}
    void shutdownInferior() override {}
    void shutdownEngine() override {}
    void interruptInferior() override {}

    BreakHandler handler;
    int writes = 0;

protected:
    void writeToProcess(const QByteArray &) override { ++writes; }
};

double fastest(const std::function<void()> &run)
{
    const std::vector<double> ms = TestLib::timedRuns(3, run);
    return *std::min_element(ms.cbegin(), ms.cend());
}

} // namespace

int main(int argc, char **argv)
{
    TestLib::DebuggerBenchApplication application(argc, argv);

    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String("big.cpp"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(sourceText()) < 0)
            return 2;
    }

    TestLib::reportMachineLoad("before");
    int parsed = 0;
    bool corrected = true;
    const double correction = fastest([&] {
        const BreakpointCorrectionContext context{CPlusPlus::Snapshot(), CppTools::WorkingCopy()};
        for (int i = 0; i < breakpoints; ++i)
            corrected = corrected && context.fixLineNumber(file, commentLine(i)) == commentLine(i) + 1;
        parsed = context.parsedDocumentCount();
    });
    const double oneParse = fastest([&] {
        const BreakpointCorrectionContext context{CPlusPlus::Snapshot(), CppTools::WorkingCopy()};
        context.fixLineNumber(file, commentLine(0));
    });

    int writes = 0;
    double sync = 1e30;
    for (int i = 0; i < 3; ++i) {
        BenchEngine engine;
        for (int b = 0; b < breakpoints; ++b) {
            BreakpointParameters parameters(BreakpointByFileAndLine);
            parameters.fileName = file;
            parameters.lineNumber = commentLine(b) + 1;
            engine.handler.appendBreakpoint(parameters);
        }
        QElapsedTimer timer;
        timer.start();
        engine.synchronizeBreakpoints();
        sync = std::min(sync, timer.nsecsElapsed() / 1e6);
        writes = engine.writes;
    }
    TestLib::reportMachineLoad("after");

    std::printf("line correction of %d breakpoints in a %d-line file: %8.1f ms, %d document(s) "
                "parsed%s\n", breakpoints, functions * 10, correction, parsed,
                corrected ? "" : "  WRONG LINES");
    std::printf("one parse of that file:                              %8.1f ms\n", oneParse);
    std::printf("synchronisation of the %d breakpoints:              %8.1f ms, %d writes to CDB\n",
                breakpoints, sync, writes);
    return corrected && parsed == 1 ? 0 : 1;
}
