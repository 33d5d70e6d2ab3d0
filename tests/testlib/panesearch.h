#pragma once

#include <core/find/findflags.h>
#include <core/find/ifindfilter.h>
#include <core/find/searchresultwidget.h>
#include <core/find/searchresultwindow.h>
#include <core/id.h>
#include <core/progressmanager/progressmanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace TestLib {

// The page of the newest search in the results pane.
inline Core::Internal::SearchResultWidget *newestSearchPage()
{
    auto stack = qobject_cast<QStackedWidget *>(
        Core::SearchResultWindow::instance()->outputWidget(nullptr));
    return stack ? qobject_cast<Core::Internal::SearchResultWidget *>(stack->widget(1))
                 : nullptr;
}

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
};

// One search through a find scope, from the find dialog's request until the
// results pane holds the last hit, as the user sees them. Needs the Core
// plugin, whose progress manager says when the search has ended.
inline PaneSearch searchIntoPane(Core::IFindFilter *scope, const QString &text,
                                 Core::FindFlags flags)
{
    Core::SearchResultWindow::instance()->clearContents();
    QEventLoop loop;
    const QMetaObject::Connection finished = QObject::connect(
        Core::ProgressManager::instance(), &Core::ProgressManager::allTasksFinished, &loop,
        [&loop](Core::Id type) {
            if (type == "Find.Task.Search")
                loop.quit();
        });
    QElapsedTimer sinceTick;
    double longestStall = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    PaneSearch run;
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start(1);
    scope->findAll(text, flags);
    loop.exec();
    // The batches the search handed over before it ended go into the pane.
    QCoreApplication::processEvents();
    run.ms = timer.nsecsElapsed() / 1e6;
    ticker.stop();
    QObject::disconnect(finished);
    run.hits = shownHits();
    run.longestStallMs = longestStall;
    return run;
}

} // namespace TestLib
