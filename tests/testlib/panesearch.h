#pragma once

#include <core/find/findflags.h>
#include <core/find/ifindfilter.h>
#include <core/find/searchresultwindow.h>
#include <core/id.h>
#include <core/progressmanager/progressmanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace TestLib {

// The hit count the newest search shows ("%n matches found."), 0 for none,
// -1 without a search.
inline int shownHits()
{
    static const QRegularExpression found(QStringLiteral("^(\\d+) matches found\\.$"));
    int hits = -1;
    for (QLabel *label : Core::SearchResultWindow::instance()->outputWidget(nullptr)
                             ->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("No matches found."))
            hits = std::max(hits, 0);
        const QRegularExpressionMatch match = found.match(label->text());
        if (match.hasMatch())
            hits = std::max(hits, match.captured(1).toInt());
    }
    return hits;
}

struct PaneSearch
{
    double ms = -1;
    int hits = -1;
    double longestStallMs = 0; // between the ticks of a 1 ms timer
    int longStalls = 0; // ticks more than 16 ms apart
};

// One search into the results pane that start begins, until the progress
// manager says its task of the given type has ended and the pane holds the
// last hit, as the user sees them. Needs the Core plugin.
inline PaneSearch timeSearchIntoPane(const std::function<void()> &start, Core::Id taskType)
{
    Core::SearchResultWindow::instance()->clearContents();
    QEventLoop loop;
    const QMetaObject::Connection finished = QObject::connect(
        Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished, &loop,
        [&loop, taskType](Core::Id type) {
            if (type == taskType)
                loop.quit();
        });
    QElapsedTimer sinceTick;
    double longestStall = 0;
    int longStalls = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double stall = sinceTick.nsecsElapsed() / 1e6;
        longestStall = std::max(longestStall, stall);
        if (stall > 16)
            ++longStalls;
        sinceTick.restart();
    });

    PaneSearch run;
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start(1);
    start();
    loop.exec();
    // The batches the search handed over before it ended go into the pane.
    QCoreApplication::processEvents();
    run.ms = timer.nsecsElapsed() / 1e6;
    ticker.stop();
    QObject::disconnect(finished);
    run.hits = shownHits();
    run.longestStallMs = longestStall;
    run.longStalls = longStalls;
    return run;
}

// One search through a find scope, from the find dialog's request until the
// results pane holds the last hit.
inline PaneSearch searchIntoPane(Core::IFindFilter *scope, const QString &text,
                                 Core::FindFlags flags)
{
    return timeSearchIntoPane([&] { scope->findAll(text, flags); }, "Find.Task.Search");
}

} // namespace TestLib
