#include "breakpointmarker.h"

#include <QFileInfo>

namespace Debugger::Internal {

BreakpointMarker::BreakpointMarker(BreakpointItem *item, const QString &fileName, int lineNumber)
    : TextEditor::TextMark(fileName, lineNumber, Core::Id("Debugger.Mark.Breakpoint"))
    , m_item(item)
{
}

BreakpointMarker::~BreakpointMarker() = default;

void BreakpointMarker::updateFileName(const QString &fileName)
{
    TextMark::updateFileName(fileName);
}

void BreakpointMarker::updateLineNumber(int lineNumber)
{
    TextMark::updateLineNumber(lineNumber);
}

void BreakpointMarker::removedFromEditor()
{
}

void BreakpointMarker::clicked()
{
}

void BreakpointMarker::dragToLine(int lineNumber)
{
    Q_UNUSED(lineNumber)
}

QString BreakpointMarker::markerFileName(const BreakpointParameters &user,
                                         const BreakpointResponse &engine)
{
    Q_UNUSED(user)
    Q_UNUSED(engine)
    return QString();
}

int BreakpointMarker::markerLineNumber(const BreakpointParameters &user,
                                       const BreakpointResponse &engine)
{
    return engine.lineNumber != 0 ? engine.lineNumber : user.lineNumber;
}

int BreakpointMarker::userLineAfterMove(int newLine, int userLine, int engineLine,
                                        bool engineRuns)
{
    Q_UNUSED(userLine)
    Q_UNUSED(engineLine)
    Q_UNUSED(engineRuns)
    return newLine;
}

} // namespace Debugger::Internal
