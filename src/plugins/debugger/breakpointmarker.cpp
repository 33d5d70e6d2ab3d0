/*
 * Ties a text mark in the editor margin to one breakpoint item and carries editor events back into
 * it. Renames and line moves go to the base mark first, then to the user's side of the item; a
 * click or a removal asks the item to remove its breakpoint. Static helpers compute where a mark
 * belongs. The item pointer is null after resetItem(), so each handler checks it.
 */
#include "breakpointmarker.h"

#include "breakpointitem.h"

#include <QFileInfo>

namespace Debugger::Internal {

BreakpointMarker::BreakpointMarker(BreakpointItem *item, const QString &fileName, int lineNumber)
    : TextEditor::TextMark(fileName, lineNumber, Core::Id("Debugger.Mark.Breakpoint"))
    , m_item(item)
{
    if (m_item)
        setIcon(m_item->icon());
    setPriority(1);
}

BreakpointMarker::~BreakpointMarker() = default;

void BreakpointMarker::updateFileName(const QString &fileName)
{
    TextMark::updateFileName(fileName);
    if (m_item)
        m_item->setUserFileName(fileName);
}

void BreakpointMarker::updateLineNumber(int lineNumber)
{
    TextMark::updateLineNumber(lineNumber);
    // The item may rebuild this marker: nothing of it is used afterwards.
    BreakpointItem *item = m_item;
    if (!item)
        return;
    const int userLine = item->parameters().lineNumber;
    item->setUserLineNumber(userLineAfterMove(lineNumber, userLine, item->response().lineNumber,
                                              item->isEngineRunning()));
    item->updateMarker();
}

void BreakpointMarker::removedFromEditor()
{
    if (m_item)
        m_item->removeBreakpoint();
}

void BreakpointMarker::clicked()
{
    if (m_item)
        m_item->removeBreakpoint();
}

void BreakpointMarker::dragToLine(int lineNumber)
{
    if (m_item)
        m_item->changeLineNumberFromMarker(lineNumber);
}

// Empty when the name is empty or nothing exists there; relative names resolve against the
// process's working directory.
static QString existingAbsolutePath(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
    const QFileInfo info(fileName);
    return info.exists() ? info.absoluteFilePath() : QString();
}

QString BreakpointMarker::markerFileName(const BreakpointParameters &user,
                                         const BreakpointResponse &engine)
{
    // A user file found on disk wins even when the engine reported a different one.
    const QString userFile = existingAbsolutePath(user.fileName);
    if (!userFile.isEmpty())
        return userFile;
    const QString engineFile = existingAbsolutePath(engine.fileName);
    if (!engineFile.isEmpty())
        return engineFile;
    // Neither on disk: the name that carries more of the path wins.
    if (engine.fileName.endsWith(user.fileName))
        return engine.fileName;
    if (user.fileName.endsWith(engine.fileName))
        return user.fileName;
    return engine.fileName.size() > user.fileName.size() ? engine.fileName : user.fileName;
}

int BreakpointMarker::markerLineNumber(const BreakpointParameters &user,
                                       const BreakpointResponse &engine)
{
    // Zero counts as no line from the engine.
    return engine.lineNumber != 0 ? engine.lineNumber : user.lineNumber;
}

int BreakpointMarker::userLineAfterMove(int newLine, int userLine, int engineLine,
                                        bool engineRuns)
{
    if (newLine == userLine)
        return userLine;
    // Until the engine reports a line the mark sits on the user's line, so
    // the mark's move is the user line's move.
    if (engineRuns && engineLine != 0)
        return newLine + userLine - engineLine;
    return newLine;
}

} // namespace Debugger::Internal
