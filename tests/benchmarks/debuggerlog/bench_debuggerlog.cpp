// A chatty debugger: 100,000 and then 500,000 lines of debugger output through
// the plugin's message routing while the Debug mode is shown; the second flood
// passes the pane's line limit several times. Reports the time until the last
// line is in the log's output pane and the longest stall of the GUI thread,
// seen as the largest gap between ticks of a 1 ms timer.
//
// Run by hand: QT_QPA_PLATFORM=offscreen bench_debuggerlog

#include <testlib/benchreport.h>
#include <testlib/runvortane.h>

#include <core/modemanager.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/logwindow.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Debugger::Internal;

namespace {

// Lines per event, as a debugger's output arrives read by read.
const int linesPerBatch = 1000;

struct Figures
{
    qint64 finishedMs = -1;
    qint64 longestStallMs = 0;
};

class LogFlood : public QObject
{
public:
    LogFlood(QPlainTextEdit *pane, int lineCount, Figures *figures,
             std::function<void()> finished)
        : m_pane(pane), m_lineCount(lineCount), m_figures(figures), m_finished(finished)
    {
        m_lastLine = QLatin1Char('>') + lineText(lineCount - 1);
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        connect(&m_ticker, &QTimer::timeout, this, &LogFlood::tick);
    }

    void start()
    {
        m_clock.start();
        m_lastTick = 0;
        m_ticker.start();
        QTimer::singleShot(0, this, &LogFlood::feed);
    }

private:
    static QString lineText(int i)
    {
        return QStringLiteral("^done,frame={level=\"0\",addr=\"0x%1\",func=\"work\",line=\"%2\"}")
                .arg(i, 8, 16, QLatin1Char('0')).arg(i);
    }

    void feed()
    {
        const int end = std::min(m_sent + linesPerBatch, m_lineCount);
        for (; m_sent < end; ++m_sent)
            dd->showMessage(lineText(m_sent), 2);
        if (m_sent < m_lineCount)
            QTimer::singleShot(0, this, &LogFlood::feed);
    }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_figures->longestStallMs = std::max(m_figures->longestStallMs, now - m_lastTick);
        m_lastTick = now;
        if (m_sent == m_lineCount && m_pane->document()->lastBlock().text() == m_lastLine) {
            m_figures->finishedMs = now;
            m_ticker.stop();
            m_finished();
        }
    }

    QPlainTextEdit *m_pane;
    int m_lineCount;
    Figures *m_figures;
    std::function<void()> m_finished;
    QString m_lastLine;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    int m_sent = 0;
};

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc)
    QTemporaryDir settings;
    if (!settings.isValid())
        return 3;

    // The floods live with the application; the figures outlive both.
    const int lineCounts[] = {100000, 500000};
    const qint64 stallLimits[] = {50, 200};
    Figures figures[2];
    const int exitCode = TestLib::runVortaneWith(
        argv[0], {QStringLiteral("-settingspath"), settings.path()}, [&figures, &lineCounts] {
            TestLib::afterStartUp(0, [&figures, &lineCounts] {
                Core::ModeManager::activateMode("Mode.Debug");
                QPlainTextEdit *pane = dd && dd->m_logWindow
                        ? dd->m_logWindow->findChild<QPlainTextEdit *>(
                              QStringLiteral("DebuggerOutputPane"))
                        : nullptr;
                if (!pane) {
                    std::fprintf(stderr, "no debugger log\n");
                    QCoreApplication::exit(2);
                    return;
                }
                auto second = new LogFlood(pane, lineCounts[1], &figures[1],
                                           [] { QCoreApplication::exit(0); });
                second->setParent(qApp);
                auto first = new LogFlood(pane, lineCounts[0], &figures[0], [second] {
                    QTimer::singleShot(200, second, [second] { second->start(); });
                });
                first->setParent(qApp);
                // Let the mode show first.
                QTimer::singleShot(200, first, [first] { first->start(); });
            });
            QTimer::singleShot(600000, qApp, [] { QCoreApplication::exit(4); });
        });
    if (exitCode != 0 || figures[1].finishedMs < 0)
        return exitCode != 0 ? exitCode : 5;

    for (int i = 0; i < 2; ++i) {
        std::printf("debugger log: %d lines on channel 2, %d per event, Debug mode shown\n",
                    lineCounts[i], linesPerBatch);
        std::printf("%-60s %6lld ms\n", "time until the last line is in the output pane",
                    static_cast<long long>(figures[i].finishedMs));
        TestLib::reportTime("longest GUI stall", figures[i].longestStallMs, stallLimits[i]);
    }
    return 0;
}
