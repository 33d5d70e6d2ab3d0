#pragma once

#include "breakpoint.h"

#include <texteditor/textmark.h>

namespace Debugger::Internal {

class BreakpointItem;

// A breakpoint's mark in the editors' margin. It follows the breakpoint and
// feeds moves, renames, drags and clicks back into it.
class BreakpointMarker : public TextEditor::TextMark
{
public:
    BreakpointMarker(BreakpointItem *item, const QString &fileName, int lineNumber);
    ~BreakpointMarker() override;

    BreakpointItem *item() const { return m_item; }
    // The item forgets its marker this way before it deletes it.
    void resetItem() { m_item = nullptr; }

    void updateFileName(const QString &fileName) override;
    void updateLineNumber(int lineNumber) override;
    void removedFromEditor() override;
    bool isClickable() const override { return true; }
    void clicked() override;
    bool isDraggable() const override { return true; }
    void dragToLine(int lineNumber) override;

    // Where the mark of a breakpoint belongs: the engine's place when it
    // reported one, else the user's.
    static QString markerFileName(const BreakpointParameters &user,
                                  const BreakpointResponse &engine);
    static int markerLineNumber(const BreakpointParameters &user,
                                const BreakpointResponse &engine);
    // The user's line after the text moved the mark to newLine. While an
    // engine runs the user's line keeps its distance to the engine's line.
    static int userLineAfterMove(int newLine, int userLine, int engineLine, bool engineRuns);

private:
    BreakpointItem *m_item = nullptr;
};

} // namespace Debugger::Internal
