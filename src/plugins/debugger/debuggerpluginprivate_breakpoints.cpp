/*
 * Connects editor margins to the debugger: a plain margin click toggles a breakpoint, and the
 * margin's context menu offers entries to set, change or remove one and to steer a stopped engine.
 * Editor signals arrive with a widget and a line, which getLocationContext turns into a
 * ContextData, either a file and line or an address. Clicks, menu entries and the cursor command
 * add breakpoints through toggleBreakpointAt, which first searches for an existing one. Menu
 * actions run later than the code that builds them, so their handlers capture values rather than
 * references to locals.
 */
#include "debuggerpluginprivate.h"

#include "debuggercapabilities.h"
#include "breakhandler.h"
#include "breaktreeview.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "sourceutils.h"
#include "stackframe.h"

#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <utils/orbassert.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>

namespace Debugger::Internal {

namespace {

// Engine capability bits the margin menu depends on.

// A message goes to the engine on one command line.
bool isUsableTracepointMessage(const QString &message)
{
    // An empty message passes this test, so a caller that needs text has to check for that itself.
    return !message.contains(QLatin1Char('\r')) && !message.contains(QLatin1Char('\n'))
           && !message.contains(QChar(0));
}

// Returns an invalid Breakpoint when there is no handler, no match, or a location of neither type,
// so callers test isValid() and need not tell these cases apart.
Breakpoint findBreakpointAt(const ContextData &location)
{
    BreakHandler *handler = breakHandler();
    if (!handler)
        return Breakpoint();
    if (location.type == LocationByFile) {
        // The two lookups differ only in the last flag. The one with true has priority, and the
        // other runs only when it finds nothing; swapping them could pick a different breakpoint
        // where both would match.
        Breakpoint breakpoint = handler->breakpointAtFileAndLine(location.fileName,
                                                                 location.lineNumber, true);
        if (!breakpoint.isValid())
            breakpoint = handler->breakpointAtFileAndLine(location.fileName,
                                                          location.lineNumber, false);
        return breakpoint;
    }
    if (location.type == LocationByAddress)
        return handler->breakpointAtAddress(location.address);
    return Breakpoint();
}

// Gives bare lower-case digits: 4096 becomes "1000". The texts that use it supply the "0x"
// themselves.
QString hex(quint64 address)
{
    return QString::number(address, 16);
}

QString tr(const char *text)
{
    return DebuggerPluginPrivate::tr(text);
}

// Each entry keeps its handle: a breakpoint gone by then makes it do nothing.
void addBreakpointEntries(QMenu *menu, const Breakpoint &breakpoint)
{
    const QString id = breakpoint.id().toString();
    // The menu owns the action and the connection ends with the action, so no receiver object is
    // needed. The handler holds its own copy of the handle, because the parameter is gone by the
    // time it runs.
    QAction *remove = menu->addAction(tr("Remove Breakpoint %1").arg(id));
    QObject::connect(remove, &QAction::triggered, [breakpoint] { breakpoint.removeBreakpoint(); });
    // The state is read while the menu is built, and only the entry that changes it is offered.
    // The handlers set a fixed value instead of flipping the state, so a change made in between is
    // not reversed.
    if (breakpoint.isEnabled()) {
        QAction *disable = menu->addAction(tr("Disable Breakpoint %1").arg(id));
        QObject::connect(disable, &QAction::triggered,
                         [breakpoint] { breakpoint.setEnabled(false); });
    } else {
        QAction *enable = menu->addAction(tr("Enable Breakpoint %1").arg(id));
        QObject::connect(enable, &QAction::triggered,
                         [breakpoint] { breakpoint.setEnabled(true); });
    }
    QAction *edit = menu->addAction(tr("Edit Breakpoint %1...").arg(id));
    QObject::connect(edit, &QAction::triggered, [breakpoint] {
        BreakTreeView::editBreakpoint(breakpoint, Core::ICore::dialogParent());
    });
}

// The entries ask the engine that is current when they are triggered.
void addEngineEntries(QMenu *menu, DebuggerEngine *engine, const ContextData &location, int line)
{
    menu->addSeparator();
    // A nonzero address takes precedence over the line, but only in the labels: the handlers pass
    // on the whole location.
    const bool byAddress = location.address != 0;
    if (engine->hasCapability(RunToLineCapability)) {
        const QString text = byAddress
                ? tr("Run to Address 0x%1").arg(hex(location.address))
                : tr("Run to Line %1").arg(location.lineNumber);
        QAction *runTo = menu->addAction(text);
        // The engine parameter is deliberately not captured. The session may be over when the
        // entry is triggered, and a stored pointer could then dangle; a null current engine makes
        // the entry do nothing.
        QObject::connect(runTo, &QAction::triggered, [location] {
            if (DebuggerEngine *current = currentEngine())
                current->executeRunToLine(location);
        });
    }
    if (engine->hasCapability(JumpToLineCapability)) {
        const QString text = byAddress
                ? tr("Jump to Address 0x%1").arg(hex(location.address))
                : tr("Jump to Line %1").arg(location.lineNumber);
        QAction *jumpTo = menu->addAction(text);
        QObject::connect(jumpTo, &QAction::triggered, [location] {
            if (DebuggerEngine *current = currentEngine())
                current->executeJumpToLine(location);
        });
    }
    // The disassembler entry comes last, which is why the function may simply return here and
    // again when no function is found. An entry added further down would be missing in both cases.
    if (!engine->hasCapability(DisassemblerCapability))
        return;
    StackFrame frame;
    frame.function = cppFunctionAt(location.fileName, line, 1);
    // The engine shows the whole function; the line only has to be set.
    frame.line = 42;
    if (frame.function.isEmpty())
        return;
    // An "operator&" is no mnemonic.
    QString name = frame.function;
    // Qt menus take a single '&' as the mark of a shortcut letter and show "&&" as one '&'. Only
    // the label's copy is changed: frame.function keeps "operator&", since that frame goes to the
    // engine.
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction *disassemble = menu->addAction(tr("Disassemble Function \"%1\"").arg(name));
    QObject::connect(disassemble, &QAction::triggered, [frame] {
        if (DebuggerEngine *current = currentEngine())
            current->openDisassemblerView(Location(frame, true));
    });
}

} // namespace

void DebuggerPluginPrivate::onEditorOpened(Core::IEditor *editor)
{
    if (!editor)
        return;
    auto widget = qobject_cast<TextEditor::TextEditorWidget *>(editor->widget());
    if (!widget)
        return;
    // UniqueConnection matters if the same widget is passed in again: with two connections one
    // click would toggle twice, setting a breakpoint and removing it at once. Qt can detect
    // duplicates only for member functions, so a lambda would not do here.
    connect(widget, &TextEditor::TextEditorWidget::markRequested,
            this, &DebuggerPluginPrivate::onMarginClicked, Qt::UniqueConnection);
    connect(widget, &TextEditor::TextEditorWidget::markContextMenuRequested,
            this, &DebuggerPluginPrivate::fillMarginContextMenu, Qt::UniqueConnection);
}

// An empty message makes a plain breakpoint, any other text a tracepoint that carries it. The
// location must be valid; an invalid one ends in the assertion, so callers filter it out or
// disable the entry that leads here.
void DebuggerPluginPrivate::toggleBreakpointAt(const ContextData &location,
                                               const QString &message)
{
    ORB_ASSERT(location.isValid(), return);
    BreakHandler *handler = breakHandler();
    ORB_ASSERT(handler, return);

    const Breakpoint existing = findBreakpointAt(location);
    if (existing.isValid()) {
        existing.removeBreakpoint();
        return;
    }

    // Type and fields have to agree: a file location fills file name and line number, an address
    // location only the address.
    BreakpointParameters parameters(location.type == LocationByFile ? BreakpointByFileAndLine
                                                                     : BreakpointByAddress);
    parameters.tracepoint = !message.isEmpty();
    parameters.message = message;
    if (location.type == LocationByFile) {
        if (boolSetting(BreakpointsFullPath))
            parameters.pathUsage = UseFullPath;
        parameters.fileName = location.fileName;
        parameters.lineNumber = location.lineNumber;
    } else {
        parameters.address = location.address;
    }
    handler->appendBreakpoint(parameters);
}

// With messageOnly false this is a plain toggle without a dialog. Otherwise the user edits a
// proposed message, and cancelling or accepting an empty text leaves the breakpoints untouched.
void DebuggerPluginPrivate::setBreakpointFromMargin(bool messageOnly,
                                                    const ContextData &location)
{
    if (!messageOnly) {
        toggleBreakpointAt(location, QString());
        return;
    }

    QString proposed;
    if (location.type == LocationByAddress) {
        proposed = tr("0x%1 hit").arg(hex(location.address));
    } else {
        // One pass over the pattern: a "%2" in a file name stays as it is. The
        // code model counts columns from 1: a line's start is column 1.
        proposed = tr("%1:%2 %3() hit")
                       .arg(QFileInfo(location.fileName).fileName(),
                            QString::number(location.lineNumber),
                            cppFunctionAt(location.fileName, location.lineNumber, 1));
    }

    QInputDialog dialog(Core::ICore::dialogParent());
    dialog.setWindowFlags(dialog.windowFlags()
                          & ~(Qt::WindowContextHelpButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint));
    dialog.setWindowTitle(tr("Add Message Tracepoint"));
    dialog.setLabelText(tr("Message:"));
    dialog.setTextValue(proposed);
    // The size hint lays the dialog out, which creates its buttons.
    dialog.resize(600, dialog.sizeHint().height());
    // Finding the button is optional: without it the dialog still works, and the check after
    // exec() alone rejects unusable text.
    if (auto buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) {
            const auto updateOk = [ok](const QString &text) {
                ok->setEnabled(isUsableTracepointMessage(text));
            };
            // The button is the context object, so the connection ends with it and the captured
            // pointer is not used afterwards.
            connect(&dialog, &QInputDialog::textValueChanged, ok, updateOk);
            // The proposal was set before the connection existed, so no signal has reported it;
            // this call checks it.
            updateOk(dialog.textValue());
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString message = dialog.textValue();
    // Empty text leaves the OK button enabled, so it has to be caught here.
    if (message.isEmpty() || !isUsableTracepointMessage(message))
        return;
    toggleBreakpointAt(location, message);
}

void DebuggerPluginPrivate::onMarginClicked(TextEditor::TextEditorWidget *widget, int line,
                                            TextEditor::TextMarkRequestKind kind)
{
    if (kind != TextEditor::PlainMarkRequest || !widget)
        return;
    const ContextData location = getLocationContext(widget->textDocument(), line);
    // A position without a valid location is dropped quietly, before it can reach the assertion in
    // toggleBreakpointAt.
    if (location.isValid())
        toggleBreakpointAt(location, QString());
}

void DebuggerPluginPrivate::fillMarginContextMenu(TextEditor::TextEditorWidget *widget,
                                                  int line, QMenu *menu)
{
    if (!widget || !menu)
        return;
    const ContextData location = getLocationContext(widget->textDocument(), line);

    Breakpoint breakpoint;
    if (location.type == LocationByAddress) {
        BreakpointResponse needle;
        needle.type = BreakpointByAddress;
        needle.address = location.address;
        needle.lineNumber = -1;
        if (BreakHandler *handler = breakHandler())
            breakpoint = handler->matchingBreakpoint(needle);
    } else if (location.type == LocationByFile) {
        breakpoint = findBreakpointAt(location);
    }

    if (breakpoint.isValid()) {
        addBreakpointEntries(menu, breakpoint);
    } else {
        const bool byAddress = location.address != 0;
        const QString setText = byAddress
                ? tr("Set Breakpoint at 0x%1").arg(hex(location.address))
                : tr("Set Breakpoint at Line %1").arg(line);
        QAction *set = menu->addAction(setText);
        // An invalid location still shows both set entries, but disabled. This keeps such a
        // location away from setBreakpointFromMargin, which does not test it.
        set->setEnabled(location.isValid());
        // Using this as context drops the connection if the plugin object goes before the menu
        // does.
        connect(set, &QAction::triggered, this, [this, location] {
            toggleBreakpointAt(location, QString());
        });

        const QString traceText = byAddress
                ? tr("Set Message Tracepoint at 0x%1...").arg(hex(location.address))
                : tr("Set Message Tracepoint at Line %1...").arg(line);
        QAction *trace = menu->addAction(traceText);
        trace->setEnabled(location.isValid());
        connect(trace, &QAction::triggered, this, [this, location] {
            setBreakpointFromMargin(true, location);
        });
    }

    DebuggerEngine *engine = currentEngine();
    // These entries need a stopped program and are independent of the part above: they also follow
    // the entries of an existing breakpoint.
    if (engine && engine->state() == InferiorStopOk && location.isValid())
        addEngineEntries(menu, engine, location, line);
}

// Does the same as a plain margin click, but for the current editor's cursor line. Having no
// current text editor trips the assertion, while a line without a valid location is ignored
// silently.
void DebuggerPluginPrivate::toggleBreakpointAtCursor()
{
    TextEditor::BaseTextEditor *textEditor = TextEditor::BaseTextEditor::currentTextEditor();
    ORB_ASSERT(textEditor, return);
    const ContextData location = getLocationContext(textEditor->textDocument(),
                                                    textEditor->currentLine());
    if (location.isValid())
        toggleBreakpointAt(location, QString());
}

} // namespace Debugger::Internal
