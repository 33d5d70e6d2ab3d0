/*
 * Marks the current line in the editor and turns a drag of the mark into a jump request to the
 * engine. The mark holds the engine in a QPointer and so may outlive it.
 */
#include "locationmark.h"

#include "debuggerengine.h"
#include "debuggerservices.h"
#include "sourceutils.h"

#include <texteditor/basetexteditor.h>

#include <QIcon>

namespace Debugger::Internal {

LocationMark::LocationMark(DebuggerEngine *engine, const QString &fileName, int lineNumber)
    : TextMark(fileName, lineNumber, Core::Id("Debugger.Mark.Location")), m_engine(engine)
{
    QIcon icon = locationMarkerIcon();
    // Without the plugin (tests) the icon still comes from the resources.
    if (icon.isNull())
        icon = QIcon(QStringLiteral(":/debugger/images/location_16.png"));
    setIcon(icon);
    // Above breakpoint marks on the same line.
    setPriority(2);
}

void LocationMark::removedFromEditor()
{
    updateLineNumber(0);
}

bool LocationMark::isDraggable() const
{
    // Once the engine is gone, the mark can no longer be dragged.
    return m_engine && m_engine->hasCapability(CapJumpToLine);
}

void LocationMark::dragToLine(int lineNumber)
{
    // Checked again, as the engine may vanish during a drag.
    if (!m_engine)
        return;
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    if (!editor)
        return;
    // The target is taken from the current editor's document; a line that yields no known location
    // is ignored.
    const ContextData context = getLocationContext(editor->textDocument(), lineNumber);
    if (context.type != UnknownLocation)
        m_engine->executeJumpToLine(context);
}

} // namespace Debugger::Internal
