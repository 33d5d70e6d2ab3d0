#pragma once

#include <texteditor/textmark.h>

#include <QPointer>

namespace Debugger::Internal {

class DebuggerEngine;

// The mark at the line where the debugged program stands. Dragging it moves
// the program counter when the engine can jump to a line.
class LocationMark : public TextEditor::TextMark
{
public:
    LocationMark(DebuggerEngine *engine, const QString &fileName, int lineNumber);

    DebuggerEngine *engine() const { return m_engine.data(); }

    void removedFromEditor() override;
    bool isDraggable() const override;
    void dragToLine(int lineNumber) override;

private:
    QPointer<DebuggerEngine> m_engine;
};

} // namespace Debugger::Internal
