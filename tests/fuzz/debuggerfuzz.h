#pragma once

// What the debugger's fuzz targets share: the application with the
// debugger's settings and an issue hub, and closing what a run opened.

#include "fuzzapplication.h"

#include <debugger/debuggeractions.h>

#include <projectexplorer/taskhub.h>

#include <QApplication>
#include <QString>
#include <QWidget>

namespace FuzzSupport {

// Once per process; the hub gets the category when one is named.
inline void ensureDebuggerSetUp(const char *taskCategory = nullptr,
                                const QString &categoryName = QString())
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ensureOffscreenApplication<QApplication>();
    Debugger::Internal::setDebuggerSettings(new Debugger::Internal::DebuggerSettings);
    new ProjectExplorer::TaskHub;
    if (taskCategory)
        ProjectExplorer::TaskHub::addCategory(taskCategory, categoryName);
}

// The views and windows a run opened go before the next run.
inline void closeRunWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace FuzzSupport
