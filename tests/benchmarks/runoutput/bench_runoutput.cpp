// The helper writes 200,000 lines into an Application Output tab: the time
// from the start of the run to its last line in the tab, against the same
// helper writing into /dev/null, with the worst lateness of a 1 ms timer on
// the GUI thread meanwhile and the peak resident memory.
//
//   bench_runoutput [lines]

#include <testlib/benchreport.h>

#include <projectexplorer/appoutputpane.h>
#include <projectexplorer/localapplicationruncontrol.h>
#include <projectexplorer/projectexplorerplugin.h>

#include <core/actionmanager/actionmanager.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace ProjectExplorer;

namespace {

// Counts the helper's whole life, from start to exit, with no time limit on the wait.
qint64 intoDevNullMs(int lines)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(RUN_HELPER, {"lines", QString::number(lines)});
    process.waitForFinished(-1);
    return timer.elapsed();
}

struct TabRun
{
    // Stays -1 when the last line is not seen in time; main turns that into exit code 1.
    qint64 ms = -1;
    qint64 worstLatenessMs = 0;
};

TabRun intoTab(Internal::AppOutputPane *pane, int lines)
{
    auto rc = new LocalApplicationRunControl(nullptr, "RunConfiguration.NormalRunMode");
    rc->setCommand(RUN_HELPER, QString::fromLatin1("lines %1").arg(lines));
    rc->setApplicationLauncherMode(ApplicationLauncher::Gui);
    // The expected text counts lines from 0, so for 200,000 lines the last is number 199999.
    const QString last = QString::fromLatin1("line %1 of the helper's output").arg(lines - 1);

    TabRun result;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // One millisecond of each gap is the interval itself: 40 ms between two ticks means 39 ms
        // late. The clock restarts before the tab is searched, so the time of that search counts
        // towards the next tick's lateness.
        result.worstLatenessMs = qMax(result.worstLatenessMs, sinceTick.elapsed() - 1);
        sinceTick.restart();
        // Looked up anew on each tick, because the current tab may not be an output window yet;
        // the next tick then tries again.
        auto tabs = pane->outputWidget(nullptr)->findChild<QTabWidget *>();
        auto window = qobject_cast<Core::OutputWindow *>(tabs->currentWidget());
        if (!window)
            return;
        // The last line written is followed by the finish message.
        for (QTextBlock block = window->document()->lastBlock(); block.isValid();
             block = block.previous()) {
            if (block.text() == last) {
                result.ms = clock.elapsed();
                loop.quit();
                return;
            }
            // Keeps a tick cheap however long the document is. With 1000 blocks the loop looks at
            // 999 down to 995 and stops, as 995 is below 996.
            if (block.blockNumber() < window->document()->blockCount() - 4)
                break;
        }
    });
    clock.start();
    sinceTick.start();
    tick.start();
    ProjectExplorerPlugin::startRunControl(rc, "RunConfiguration.NormalRunMode");
    // Ends the wait after two minutes if the last line does not turn up, leaving ms at -1.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    // Settings go to a file in the temporary directory, so the run neither depends on the user's
    // own nor changes them. They are set before the plugin below is constructed.
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    Core::ActionManager actionManager;
    ProjectExplorerPlugin plugin;  // the settings record: default line limit
    auto pane = new Internal::AppOutputPane;
    ExtensionSystem::PluginManager::addObject(pane);
    QWidget *shown = pane->outputWidget(nullptr);
    shown->resize(1000, 600);
    shown->show();

    // A peak never falls, so it is read before both runs to show how much the set-up alone had
    // reached.
    const qint64 baseKiB = TestLib::peakMemoryKiB();
    const qint64 devNull = intoDevNullMs(lines);
    const TabRun tab = intoTab(pane, lines);
    const qint64 peakKiB = TestLib::peakMemoryKiB();

    std::printf("%d lines: /dev/null %lld ms, Application Output tab %lld ms\n", lines,
                static_cast<long long>(devNull), static_cast<long long>(tab.ms));
    TestLib::reportTime("tab over /dev/null", tab.ms - devNull, 1000);
    std::printf("worst lateness of a 1 ms timer: %lld ms\n",
                static_cast<long long>(tab.worstLatenessMs));
    std::printf("peak resident memory: %lld KiB (%lld KiB before the runs)\n",
                static_cast<long long>(peakKiB), static_cast<long long>(baseKiB));

    // NoPrompt, since nobody is there to answer a question on the offscreen platform.
    pane->closeAllTabs(Internal::AppOutputPane::NoPrompt);
    // The pane was registered with addObject, so it is taken out before it is deleted; otherwise
    // the plugin manager would keep a pointer to a dead object.
    ExtensionSystem::PluginManager::removeObject(pane);
    delete pane;
    // Only a missing last line fails the run here; the time over /dev/null does not change this
    // exit code.
    return tab.ms < 0 ? 1 : 0;
}
