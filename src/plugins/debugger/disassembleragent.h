#pragma once

#include "breakpointitem.h"
#include "location.h"

#include <QObject>

namespace Debugger::Internal {

class DebuggerEngine;
class DisassemblerAgentPrivate;
class DisassemblerLines;

// Shows the machine code around a location in a read-only document of its
// own, with the current instruction and the engine's breakpoints marked.
// What the engine answers is cached by function and address range.
class DisassemblerAgent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mimeType READ mimeType WRITE setMimeType)

public:
    explicit DisassemblerAgent(DebuggerEngine *engine);
    ~DisassemblerAgent() override;

    void setLocation(const Location &location);
    const Location &location() const;
    quint64 address() const;
    // The engine's answer to fetchDisassembler().
    void setContents(const DisassemblerLines &contents);
    // Forgets the cache and asks the engine again.
    void reload();

    void updateBreakpointMarker(const Breakpoint &breakpoint);
    void removeBreakpointMarker(const Breakpoint &breakpoint);

    void scheduleResetLocation();
    // Takes the location mark away when a reset is pending.
    void resetLocation();

    QString mimeType() const;

public slots:
    void setMimeType(const QString &mimeType);

private:
    void setContentsToDocument(const DisassemblerLines &contents);
    void configureMimeType();
    void updateLocationMarker();

    DisassemblerAgentPrivate *d;
};

} // namespace Debugger::Internal
