// A pattern that does not occur, searched through the binary editor's find
// support over a 512 MiB file, one call after the other as the find
// tool bar makes them (without its 50 ms pauses), beside `rg -F -a -c` on the
// same file. Once with a text pattern, once with one that also reads as hex
// bytes, which the widget looks for as well.
//
// The file is written out, not left sparse: over a hole the kernel maps its
// zero page for rg's memory map but fills every read() buffer, so the two
// sides would not read the same page-cache data.
//
//   bench_binfind [runs]

#include <testlib/benchreport.h>

#include <bineditor/bineditordocument.h>
#include <bineditor/bineditorfind.h>
#include <bineditor/bineditorwidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace BinEditor;
using namespace BinEditor::Internal;

namespace {

constexpr qint64 kFileSize = qint64(512) * 1024 * 1024;

struct SearchRun
{
    double ms = 0;
    int calls = 0;
    Core::IFindSupport::Result result = Core::IFindSupport::NotYetFound;
};

SearchRun searchOnce(BinEditorWidget *widget, BinEditorFind *find, const QString &pattern)
{
    find->resetIncrementalSearch();
    widget->setCursorPosition(0);
    SearchRun run;
    QElapsedTimer timer;
    timer.start();
    do {
        run.result = find->findIncremental(pattern, {});
        ++run.calls;
    } while (run.result == Core::IFindSupport::NotYetFound);
    run.ms = timer.nsecsElapsed() / 1e6;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const QString path = dir.filePath("large.bin");
    {
        QFile file(path);
        bool written = dir.isValid() && file.open(QIODevice::WriteOnly);
        const QByteArray chunk(1024 * 1024, '\0');
        for (qint64 size = 0; written && size < kFileSize; size += chunk.size())
            written = file.write(chunk) == chunk.size();
        if (!written || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    BinEditorWidget widget;
    auto document = new BinEditorDocument(&widget);
    QString error;
    if (document->open(&error, path, path) != Core::IDocument::OpenResult::Opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
        return 2;
    }
    BinEditorFind find(&widget);
    const QString rg = QStandardPaths::findExecutable("rg");
    TestLib::reportMachineLoad("before");

    // Both sides read the file from the page cache: one untimed run first.
    searchOnce(&widget, &find, QString("VortaneMissingPattern"));

    bool ok = true;
    for (const QString &pattern : {QString("VortaneMissingPattern"), QString("4f52424e")}) {
        std::vector<double> ours;
        SearchRun run;
        for (int i = 0; i < runs; ++i) {
            run = searchOnce(&widget, &find, pattern);
            ours.push_back(run.ms);
        }
        const double median = TestLib::median(ours);
        std::printf("find support, \"%s\" over 512 MiB: %.0f ms median of %d, %d calls, %s\n",
                    qPrintable(pattern), median, runs, run.calls,
                    run.result == Core::IFindSupport::NotFound ? "not found" : "FOUND?");
        ok = ok && run.result == Core::IFindSupport::NotFound;
        if (rg.isEmpty()) {
            std::printf("  rg is not installed: no peer\n");
            continue;
        }
        // rg exits with 1 when nothing matched; the shell makes that a success.
        const QString command = QString("'%1' -F -a -c '%2' '%3'; [ $? -le 1 ]")
                                    .arg(rg, pattern, path);
        std::vector<double> peer;
        for (int i = 0; i < runs; ++i)
            peer.push_back(TestLib::spawnedMilliseconds("/bin/sh", {"-c", command}));
        const double peerMedian = TestLib::median(peer);
        const double ratio = peerMedian > 0 ? median / peerMedian : -1;
        std::printf("  rg -F -a -c: %.0f ms median; ratio %.2f (limit 2)%s\n", peerMedian, ratio,
                    ratio >= 0 && ratio <= 2 ? "" : "  TOO SLOW");
        ok = ok && ratio >= 0 && ratio <= 2;
    }
    TestLib::reportMachineLoad("after");
    return ok ? 0 : 1;
}
