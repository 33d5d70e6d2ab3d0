/*
 * Keeps the list of value tooltips and drives it from hovers, engine updates, editor changes,
 * window moves and the session. A hover either shows a local variable at once or registers a
 * waiting holder and asks the engine for the value, which refreshForEngine later delivers. The
 * functions share one process-wide state, and closed tooltips stay in its list as holders without
 * a widget until dropClosed removes them. Code that uses a widget without a null test therefore
 * has to call dropClosed first. Editor connections and the window filter exist between
 * enterDebugMode and leaveDebugMode.
 */
#include "debuggertooltipmanager.h"

#include "debuggeractions.h"
#include "debuggerengine.h"
#include "debuggerservices.h"
#include "debuggertooltipholder.h"
#include "debuggertooltiptreeview.h"
#include "debuggertooltipwidget.h"
#include "draggablelabel.h"
#include "sourceutils.h"
#include "stackhandler.h"
#include "watchhandler.h"
#include "watchitem.h"
#include "watchutils.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/icore.h>
#include <cpptools/projectpart.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>
#include <utils/tooltip.h>
#include <utils/xmlentityreferences.h>

#include <QCoreApplication>
#include <QMoveEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWindowStateChangeEvent>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace Debugger::Internal {

namespace {

// Serves as the key of the session value and as the name of the root element; data with another
// root is not read back.
const char sessionKey[] = "DebuggerToolTips";

QString trText(const char *text)
{
    return QCoreApplication::translate("DebuggerToolTipManager", text);
}

// The process-wide state of the tooltips.
struct ToolTipState
{
    // Held by pointer, so a holder keeps its address when the list grows, and what appendHolder
    // returns stays usable while the list owns it.
    std::vector<std::unique_ptr<DebuggerToolTipHolder>> holders;
    bool debugModeActive = false;
    DebuggerToolTipManager *manager = nullptr;
    QPointer<QWidget> filteredWindow;
    // Made while debug mode is active and cut together when it ends.
    QList<QMetaObject::Connection> connections;
};

ToolTipState &state()
{
    static ToolTipState theState;
    return theState;
}

// Runs from the end, since erase returns the place after the removed element and the next step
// back leads to the one before it. With A, closed B and C, it keeps C, erases B, stands on C again
// and goes on to A.
void dropClosed()
{
    auto &holders = state().holders;
    for (auto it = holders.end(); it != holders.begin();) {
        --it;
        if (!(*it)->widget)
            it = holders.erase(it);
    }
}

void hideAll()
{
    dropClosed();
    for (const auto &holder : state().holders)
        holder->widget->hide();
}

bool isCppFile(const QString &fileName)
{
    switch (CppTools::ProjectFile::classify(fileName)) {
    case CppTools::ProjectFile::CHeader:
    case CppTools::ProjectFile::CSource:
    case CppTools::ProjectFile::CXXHeader:
    case CppTools::ProjectFile::CXXSource:
    case CppTools::ProjectFile::ObjCHeader:
    case CppTools::ProjectFile::ObjCSource:
    case CppTools::ProjectFile::ObjCXXHeader:
    case CppTools::ProjectFile::ObjCXXSource:
        return true;
    default:
        return false;
    }
}

// Compares contexts, not widgets, so a closed holder would match too; handleHover drops those
// beforehand.
DebuggerToolTipHolder *findSameAs(const DebuggerToolTipContext &context)
{
    for (const auto &holder : state().holders) {
        if (holder->context.sameAs(context))
            return holder.get();
    }
    return nullptr;
}

DebuggerToolTipHolder *appendHolder(const DebuggerToolTipContext &context)
{
    state().holders.push_back(std::make_unique<DebuggerToolTipHolder>(context));
    return state().holders.back().get();
}

} // namespace

// Tests the current token before reading on, so a reader already standing on the element succeeds
// without moving. The caller must therefore step past a found element before searching again. The
// end of the document gives false quietly, malformed text gives false with a warning.
bool readStartElement(QXmlStreamReader &reader, const char *name)
{
    while (true) {
        if (reader.tokenType() == QXmlStreamReader::StartElement
                && reader.name() == QLatin1String(name)) {
            return true;
        }
        switch (reader.readNext()) {
        case QXmlStreamReader::EndDocument:
            return false;
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            qWarning("'%s'/'%s' encountered while looking for start element '%s'.",
                     qPrintable(reader.tokenString()), qPrintable(reader.name().toString()),
                     name);
            return false;
        default:
            break;
        }
    }
}

DebuggerToolTipManager::DebuggerToolTipManager()
{
    state().manager = this;
}

DebuggerToolTipManager::~DebuggerToolTipManager()
{
    leaveDebugMode();
    closeAll();
    // If another manager has registered itself meanwhile, its entry is left alone.
    if (state().manager == this)
        state().manager = nullptr;
}

bool DebuggerToolTipManager::isDebugModeActive() const
{
    return state().debugModeActive;
}

void DebuggerToolTipManager::enterDebugMode()
{
    ToolTipState &s = state();
    // A second entry would connect the slots again and make one signal run them twice.
    if (s.debugModeActive)
        return;
    s.debugModeActive = true;

    if (QWidget *window = Core::ICore::mainWindow()) {
        s.filteredWindow = window->window();
        s.filteredWindow->installEventFilter(this);
    }
    Core::EditorManager *editorManager = Core::EditorManager::instance();
    s.connections.append(connect(editorManager, &Core::EditorManager::currentEditorChanged,
                                 this, &DebuggerToolTipManager::slotUpdateVisibleToolTips));
    s.connections.append(connect(editorManager, &Core::EditorManager::editorOpened,
                                 this, &DebuggerToolTipManager::attachEditor));
    // editorOpened reports editors opened from now on, so those already open are attached here.
    for (Core::IEditor *editor : Core::DocumentModel::editorsForOpenedDocuments())
        attachEditor(editor);
    // After the mode's layout has settled.
    if (!s.holders.empty())
        QTimer::singleShot(0, this, &DebuggerToolTipManager::slotUpdateVisibleToolTips);
}

// Tooltips are hidden and not closed, so they can come back when the mode is entered again.
void DebuggerToolTipManager::leaveDebugMode()
{
    ToolTipState &s = state();
    if (!s.debugModeActive)
        return;
    s.debugModeActive = false;
    hideAll();
    if (s.filteredWindow)
        s.filteredWindow->removeEventFilter(this);
    s.filteredWindow = nullptr;
    for (const QMetaObject::Connection &connection : qAsConst(s.connections))
        disconnect(connection);
    s.connections.clear();
}

void DebuggerToolTipManager::attachEditor(Core::IEditor *editor)
{
    auto textEditor = qobject_cast<TextEditor::BaseTextEditor *>(editor);
    if (!textEditor)
        return;
    TextEditor::TextEditorWidget *widget = textEditor->editorWidget();
    if (!widget)
        return;
    ToolTipState &s = state();
    // Scrolling moves the text under the tooltips, so a change of the scroll bar places them anew.
    s.connections.append(connect(widget->verticalScrollBar(), &QScrollBar::valueChanged,
                                 this, &DebuggerToolTipManager::slotUpdateVisibleToolTips));
    s.connections.append(connect(widget, &TextEditor::TextEditorWidget::tooltipOverrideRequested,
                                 this, &DebuggerToolTipManager::handleHover));
}

void DebuggerToolTipManager::slotUpdateVisibleToolTips()
{
    dropClosed();
    ToolTipState &s = state();
    if (s.holders.empty())
        return;
    if (!s.debugModeActive) {
        hideAll();
        return;
    }
    TextEditor::BaseTextEditor *editor = TextEditor::BaseTextEditor::currentTextEditor();
    if (!editor) {
        hideAll();
        return;
    }
    const QString fileName = editor->textDocument()->filePath().toString();
    if (fileName.isEmpty()) {
        hideAll();
        return;
    }
    // Closing a tooltip while placing it empties its holder; the list stays.
    for (const auto &holder : s.holders) {
        // Tooltips of other files are hidden but kept, ready for a switch back to their editor.
        if (holder->context.file == fileName)
            holder->placeInEditor(editor->editorWidget());
        else if (holder->widget)
            holder->widget->hide();
    }
}

void DebuggerToolTipManager::handleHover(TextEditor::TextEditorWidget *editorWidget,
                                         const QPoint &point, int position, bool *handled)
{
    ORB_ASSERT(handled, return);
    ORB_ASSERT(editorWidget, return);
    *handled = false;

    if (!boolSetting(UseToolTips))
        return;
    DebuggerEngine *engine = currentEngine();
    // In other engine states handled stays false and no tooltip is made.
    if (!engine || engine->state() != InferiorStopOk)
        return;

    DebuggerToolTipContext context;
    context.engine = engine->objectName();
    context.file = editorWidget->textDocument()->filePath().toString();
    context.position = position;
    editorWidget->convertPosition(position, &context.line, &context.column);
    const QString raw = expressionAtCursor(editorWidget, position, &context.line, &context.column,
                                           &context.function, &context.scopeFirstLine,
                                           &context.scopeLastLine);
    // A hover only looks: the debugger would carry out an increment or an
    // assignment in the expression, a selected "++i" or "n = 0" among them.
    context.expression = simplifyCppExpression(stripObviousSideEffects(raw));
    context.inCppFile = isCppFile(context.file);

    if (context.expression.isEmpty()) {
        Utils::ToolTip::show(point, trText("No valid expression"), toolTipParent());
        *handled = true;
        return;
    }

    // Must precede findSameAs: a closed holder could match, and the hover would then try to move a
    // tooltip that is gone.
    dropClosed();

    // A known local needs no evaluation. It takes over the iname of its watch item, so hovers over
    // the same variable in the same scope share a tooltip, and refresh fills it at once.
    if (WatchItem *local = engine->watchHandler()->findLocal(context.expression)) {
        context.expression = local->exp.isEmpty() ? local->name : QString::fromLatin1(local->exp);
        context.iname = local->iname;
        DebuggerToolTipHolder *holder = findSameAs(context);
        if (holder) {
            holder->context.hoverPoint = point;
            Utils::ToolTip::move(point, toolTipParent());
        } else {
            holder = appendHolder(context);
            holder->setState(Attached);
            Utils::ToolTip::show(point, holder->widget, toolTipParent());
        }
        holder->refresh(engine);
        *handled = true;
        return;
    }

    // Hex digits keep dots and other signs of the expression out of the name, and the same
    // expression gives the same name: "a+b" becomes "tooltip.612b62". contextsToEvaluate goes by
    // the prefix.
    context.iname = "tooltip." + context.expression.toLatin1().toHex();
    // An equal tooltip, waiting or shown, is moved, and the engine is not asked again.
    if (DebuggerToolTipHolder *holder = findSameAs(context)) {
        holder->context.hoverPoint = point;
        Utils::ToolTip::move(point, toolTipParent());
        *handled = true;
        return;
    }

    context.hoverPoint = point;
    DebuggerToolTipHolder *holder = appendHolder(context);
    // Nothing is shown yet; the first refresh takes the holder to WaitingShown and shows the
    // widget at the stored hoverPoint.
    holder->setState(WaitingHidden);
    if (engine->canHandleToolTip(context)) {
        // The value arrives with the next refreshForEngine.
        engine->refreshWatchItem(context.iname);
    } else {
        Utils::ToolTip::show(point, trText("Expression too complex"), toolTipParent());
        // Leaves an empty holder in the list, which the next dropClosed removes.
        holder->close();
    }
}

// Refreshing can detach a tooltip but doesn't take its holder off the list, so the loop may run
// over the list directly.
void DebuggerToolTipManager::refreshForEngine(DebuggerEngine *engine)
{
    ORB_ASSERT(engine, return);
    dropClosed();
    ToolTipState &s = state();
    if (s.holders.empty())
        return;
    for (const auto &holder : s.holders)
        holder->refresh(engine);
    if (s.manager)
        s.manager->slotUpdateVisibleToolTips();
}

// The order matters: detaching and saving need the widgets, so closing comes last. Closing first
// would save nothing, since sessionData drops holders without a widget.
void DebuggerToolTipManager::engineFinished(DebuggerEngine *engine)
{
    ORB_ASSERT(engine, return);
    dropClosed();
    const QString name = engine->objectName();
    for (const auto &holder : state().holders) {
        if (holder->context.engine == name)
            holder->detachEngine();
    }
    saveSession();
    for (const auto &holder : state().holders)
        holder->close();
    dropClosed();
}

void DebuggerToolTipManager::pinAll()
{
    dropClosed();
    for (const auto &holder : state().holders)
        holder->widget->pin();
}

DebuggerToolTipContexts DebuggerToolTipManager::contextsToEvaluate(DebuggerEngine *engine)
{
    DebuggerToolTipContexts contexts;
    if (!engine)
        return contexts;
    const StackFrame frame = engine->stackHandler()->currentFrame();
    for (const auto &holder : state().holders) {
        const DebuggerToolTipContext &context = holder->context;
        // The prefix given in handleHover picks out expressions that need evaluation; a tooltip on
        // a local carries the name of its watch item.
        if (context.iname.startsWith("tooltip") && context.fitsFrame(frame))
            contexts.append(context);
    }
    return contexts;
}

void DebuggerToolTipManager::closeAll()
{
    ToolTipState &s = state();
    for (const auto &holder : s.holders)
        holder->close();
    s.holders.clear();
}

bool DebuggerToolTipManager::hasToolTips()
{
    // Closed holders count until dropClosed has removed them.
    return !state().holders.empty();
}

// The list keeps ownership; a pointer is good until dropClosed or closeAll removes its holder.
QList<DebuggerToolTipHolder *> DebuggerToolTipManager::holders()
{
    QList<DebuggerToolTipHolder *> result;
    for (const auto &holder : state().holders)
        result.append(holder.get());
    return result;
}

QString DebuggerToolTipManager::sessionData()
{
    dropClosed();
    QString data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(sessionKey));
    writer.writeAttribute(QLatin1String("version"), QLatin1String("1.0"));
    for (const auto &holder : state().holders) {
        if (holder->widget->pinned)
            holder->writeXml(writer);
    }
    // Also closes the root element, which is still open here.
    writer.writeEndDocument();
    return data;
}

void DebuggerToolTipManager::saveSession()
{
    setSessionValue(sessionKey, sessionData());
}

void DebuggerToolTipManager::restoreSession()
{
    // Present tooltips go first; otherwise pinned ones would appear again beside their saved
    // copies.
    closeAll();
    restoreFromData(sessionValue(sessionKey).toString());
}

// The session value is outside input: anything not understood ends the
// reading, and what was restored before it stays.
void DebuggerToolTipManager::restoreFromData(const QString &data)
{
    QString refusal;
    if (!Utils::XmlEntityReferences::checkText(
            data, trText("The debugger tooltip data of the session"), &refusal)) {
        qWarning("%s", qPrintable(refusal));
        return;
    }
    QXmlStreamReader reader(data);
    // Text whose first element is not the expected root restores nothing.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String(sessionKey)
            || reader.atEnd()) {
        return;
    }
    while (!reader.atEnd()) {
        if (readStartElement(reader, "DebuggerToolTip")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            DebuggerToolTipContext context;
            context.file = attributes.value(QLatin1String("name")).toString();
            // A missing or malformed number reads as 0; placeInEditor later limits the position to
            // the document.
            context.position = attributes.value(QLatin1String("position")).toInt();
            context.line = attributes.value(QLatin1String("line")).toInt();
            context.column = attributes.value(QLatin1String("column")).toInt();
            context.function = attributes.value(QLatin1String("function")).toString();
            context.iname = attributes.value(QLatin1String("iname")).toLatin1();
            context.expression = attributes.value(QLatin1String("expression")).toString();
            context.engine = attributes.value(QLatin1String("engine")).toString();
            if (!context.expression.isEmpty()) {
                DebuggerToolTipHolder *holder = appendHolder(context);
                // Pinned again, since sessionData would otherwise leave it out of the next save.
                holder->widget->pin();
                holder->widget->title->setText(trText("%1 (Restored)").arg(context.expression));
                holder->widget->view->expandAll();
            } else {
                // An element without an expression makes no tooltip and is skipped together with
                // its children.
                reader.readElementText(QXmlStreamReader::SkipChildElements);
            }
            // Steps off the current token. Without this, readStartElement would find the same
            // start element again and the loop would add the tooltip without end. The "tree" and
            // "item" elements that follow are passed over, as their names don't match.
            reader.readNext();
        }
    }
}

// The result is false throughout, so the window still handles the events itself.
bool DebuggerToolTipManager::eventFilter(QObject *watched, QEvent *event)
{
    ToolTipState &s = state();
    if (s.holders.empty() || watched != s.filteredWindow)
        return false;
    switch (event->type()) {
    case QEvent::Move: {
        dropClosed();
        const auto moveEvent = static_cast<const QMoveEvent *>(event);
        // Visible tooltips keep their place relative to the window: a move from (100, 100) to
        // (130, 90) shifts them by (30, -10).
        const QPoint delta = moveEvent->pos() - moveEvent->oldPos();
        for (const auto &holder : s.holders) {
            if (holder->widget->isVisible())
                holder->widget->move(holder->widget->pos() + delta);
        }
        break;
    }
    case QEvent::WindowStateChange: {
        const auto stateEvent = static_cast<const QWindowStateChangeEvent *>(event);
        const bool wasMinimized = stateEvent->oldState() & Qt::WindowMinimized;
        const bool isMinimized = s.filteredWindow->windowState() & Qt::WindowMinimized;
        // The event also reports other changes, such as maximising, which leave the tooltips as
        // they are.
        if (wasMinimized != isMinimized) {
            dropClosed();
            for (const auto &holder : s.holders)
                holder->widget->setVisible(!isMinimized);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Debugger::Internal
