#pragma once

#include "debuggertooltipcontext.h"

#include <QPointer>

QT_BEGIN_NAMESPACE
class QWidget;
class QXmlStreamWriter;
QT_END_NAMESPACE

namespace TextEditor { class TextEditorWidget; }

namespace Debugger::Internal {

class DebuggerEngine;
class DebuggerToolTipWidget;

enum DebuggerTooltipState
{
    Created = 0,
    WaitingHidden,
    WaitingShown,
    Attached,
    Detached
};

// One value tooltip: its context, its widget while that lives, and how far
// its value has come.
class DebuggerToolTipHolder
{
public:
    explicit DebuggerToolTipHolder(const DebuggerToolTipContext &context);

    void setState(DebuggerTooltipState newState);
    void refresh(DebuggerEngine *engine);
    void detachEngine();
    void placeInEditor(TextEditor::TextEditorWidget *editorWidget);
    void writeXml(QXmlStreamWriter &writer) const;
    void close();

    QPointer<DebuggerToolTipWidget> widget;
    DebuggerToolTipContext context;
    DebuggerTooltipState state = Created;
};

// The window text tooltips of the debugger belong to.
QWidget *toolTipParent();

} // namespace Debugger::Internal
