// 200,000 lines of compiler-like output in 1,000-line chunks through the
// output window's append functions, with the default line limit. Reports the
// time, the peak resident memory and what the document kept.
//
//   bench_outputwindow [message|text|mixed]
//
// message: every chunk through appendMessage (standard output);
// text:    every chunk through appendText;
// mixed:   one appendMessage first, then appendText, as a build log does.
// Run one mode per process: the peak memory is the process's.

#include <core/actionmanager/actionmanager.h>
#include <core/outputwindow.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/outputformatter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/resource.h>

using namespace Core;

static const int totalLines = 200000;
static const int chunkLines = 1000;

static QString chunk(int first)
{
    QString text;
    text.reserve(chunkLines * 100);
    for (int i = first; i < first + chunkLines; ++i) {
        text += QString::fromLatin1("/home/user/project/src/module%1/file%2.cpp:%3:%4: "
                                    "warning: unused variable 'v%5' [-Wunused-variable]\n")
                    .arg(i % 17).arg(i % 101).arg(i % 977 + 1).arg(i % 80 + 1).arg(i);
    }
    return text;
}

static long peakKiB()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const char *mode = argc > 1 ? argv[1] : "message";
    if (std::strcmp(mode, "message") && std::strcmp(mode, "text") && std::strcmp(mode, "mixed")) {
        std::fprintf(stderr, "usage: %s [message|text|mixed]\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto actionManager = std::make_unique<ActionManager>();

    QStringList chunks;
    for (int first = 0; first < totalLines; first += chunkLines)
        chunks.append(chunk(first));
    const long baseline = peakKiB();

    OutputWindow view(Context(Id("Bench.Output")));
    Utils::OutputFormatter formatter;
    view.setFormatter(&formatter);
    view.resize(800, 400);
    view.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (!std::strcmp(mode, "mixed"))
        view.appendMessage(QStringLiteral("Running steps for project bench...\n"),
                           Utils::NormalMessage);
    for (const QString &text : qAsConst(chunks)) {
        if (!std::strcmp(mode, "message"))
            view.appendMessage(text, Utils::StandardOutput);
        else
            view.appendText(text);
        QCoreApplication::processEvents();
    }
    const qint64 ms = timer.elapsed();

    std::printf("mode %s: %d lines in %d-line chunks: %lld ms, peak RSS %ld KiB "
                "(%ld KiB before the view), %d blocks kept, %d undo steps\n",
                mode, totalLines, chunkLines, static_cast<long long>(ms), peakKiB(), baseline,
                view.document()->blockCount(), view.document()->availableUndoSteps());
    return 0;
}
