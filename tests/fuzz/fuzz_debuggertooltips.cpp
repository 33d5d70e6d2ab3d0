// The session value of the debugger's value tooltips, read back as the
// session loads it: the input is the XML text. The restored tooltips must be
// pinned and carry an expression, writing them again must give a document
// that restores the same number, and nothing may crash or hang.

#include "fuzzapplication.h"

#include <debugger/debuggertooltipholder.h>
#include <debugger/debuggertooltipmanager.h>
#include <debugger/debuggertooltipwidget.h>

#include <QApplication>

#include <cstdint>
#include <cstdlib>

using namespace Debugger::Internal;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

int checkedHolders()
{
    const QList<DebuggerToolTipHolder *> holders = DebuggerToolTipManager::holders();
    for (const DebuggerToolTipHolder *holder : holders) {
        check(holder->widget && holder->widget->pinned);
        check(!holder->context.expression.isEmpty());
        check(holder->state == Created);
    }
    return holders.size();
}

// No event loop runs here: the closed widgets are deleted now, and sending
// everything else empties the queue, which otherwise keeps growing and makes
// every later deletion slower.
void closeAll()
{
    DebuggerToolTipManager::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureOffscreenApplication<QApplication>();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));

    DebuggerToolTipManager::restoreFromData(text);
    const int restored = checkedHolders();
    const QString written = DebuggerToolTipManager::sessionData();
    closeAll();

    DebuggerToolTipManager::restoreFromData(written);
    check(checkedHolders() == restored);
    closeAll();
    return 0;
}
