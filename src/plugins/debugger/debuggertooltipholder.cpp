/*
 * Runs a single value tooltip from creation to closing: it tracks the state, fills the widget from
 * the engine's watch data, places it over the editor text and writes it as XML. The holder has its
 * own copy of the context but just watches the widget, which can vanish by itself; hence the tests
 * for null. A hover whose value must be fetched goes from Created through WaitingHidden to
 * WaitingShown, while one with a known value goes straight to Attached. Detached means that the
 * tooltip no longer follows the engine.
 */
#include "debuggertooltipholder.h"

#include "debuggerengine.h"
#include "debuggermainwindow.h"
#include "debuggerservices.h"
#include "debuggertooltiptreeview.h"
#include "debuggertooltipwidget.h"
#include "draggablelabel.h"
#include "stackhandler.h"
#include "tooltipwatchitem.h"
#include "watchhandler.h"
#include "watchitem.h"

#include <core/icore.h>
#include <texteditor/texteditorwidget.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/tooltip.h>
#include <utils/xmltextwriter.h>

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QTextCursor>
#include <QToolButton>
#include <QXmlStreamWriter>

#include <cstdlib>
#include <functional>

namespace Debugger::Internal {

static QString trText(const char *text)
{
    return QCoreApplication::translate("DebuggerToolTipManager", text);
}

QWidget *toolTipParent()
{
    if (QWidget *window = mainWindow())
        return window;
    return Core::ICore::mainWindow();
}

DebuggerToolTipHolder::DebuggerToolTipHolder(const DebuggerToolTipContext &context)
    : widget(new DebuggerToolTipWidget)
    , context(context)
{
    widget->setObjectName(QLatin1String("DebuggerTreeViewToolTipWidget: ")
                          + QString::fromLatin1(context.iname));
    // The parameter hides the member of the same name, so this-> is needed to reach the stored
    // copy.
    this->context.created = QDate::currentDate();

    // The lambda holds the widget, not the holder, and the widget is also the connection's
    // context, so a click doesn't depend on the holder still being there.
    DebuggerToolTipWidget *w = widget;
    QObject::connect(w->pinButton, &QAbstractButton::clicked, w, [w] {
        if (w->pinned)
            w->close();
        else
            w->pin();
    });
}

// A step outside the list is reported but still taken. Detached may be entered from any state.
void DebuggerToolTipHolder::setState(DebuggerTooltipState newState)
{
    const bool ok = (state == Created && newState == WaitingHidden)
            || (state == Created && newState == Attached)
            || (state == WaitingHidden && newState == WaitingShown)
            || newState == Detached;
    if (!ok) {
        ORB_CHECK(ok);
        qDebug() << "Unexpected tooltip state transition from " << int(state) << " to "
                 << int(newState);
    }
    state = newState;
}

void DebuggerToolTipHolder::refresh(DebuggerEngine *engine)
{
    if (!widget)
        return;
    widget->model.engine = engine;
    if (!engine) {
        detachEngine();
        return;
    }

    const StackFrame frame = engine->stackHandler()->currentFrame();
    WatchItem *item = engine->watchHandler()->findByIName(context.iname);
    const bool sameFrame = context.fitsFrame(frame) || context.file.endsWith(QLatin1String(".py"));

    // First answer for a waiting hover. The state changes before the item is checked, so that a
    // failure below finds WaitingShown and puts a message in the widget's place.
    if (state == WaitingHidden) {
        setState(WaitingShown);
        Utils::ToolTip::show(context.hoverPoint, widget, toolTipParent());
    }

    if (item && sameFrame)
        widget->replaceContents(new ToolTipWatchItem(item));
    else
        detachEngine();

    // detachEngine may have scheduled the widget for deletion, but deleteLater leaves it alive
    // until control returns to the event loop.
    if (widget)
        widget->title->setToolTip(Utils::plainTextToolTip(context.describe()));
}

// A second call returns at once, so repeated refreshes without a value don't show the message or
// set the title again.
void DebuggerToolTipHolder::detachEngine()
{
    if (state == Detached)
        return;
    ORB_ASSERT(widget, return);
    const DebuggerTooltipState previous = state;
    state = Detached;

    if (previous == WaitingShown) {
        // The value never came.
        Utils::ToolTip::show(context.hoverPoint, trText("No valid expression"), toolTipParent());
        widget->deleteLater();
        return;
    }

    widget->model.enabled = false;
    emit widget->model.layoutChanged();
    widget->title->setText(trText("%1 (Previous)").arg(context.expression));
}

void DebuggerToolTipHolder::placeInEditor(TextEditor::TextEditorWidget *editorWidget)
{
    ORB_ASSERT(editorWidget, return);
    if (!widget)
        return;
    QTextCursor cursor(editorWidget->document());
    // characterCount includes the closing paragraph mark, so the last cursor position is one less:
    // the text "abc" counts 4, and a stored position of 10 becomes 3.
    cursor.setPosition(qBound(0, context.position, editorWidget->document()->characterCount() - 1));
    // The text moved too far: the tooltip no longer belongs to its place.
    // The context's line counts from 1, the block number from 0.
    if (std::abs(context.line - (cursor.blockNumber() + 1)) >= 3) {
        close();
        return;
    }
    const QPoint screenPoint = editorWidget->toolTipPosition(cursor) + widget->title->offset;
    const QRect toolTipArea(screenPoint, widget->sizeHint());
    // Both rectangles are in screen coordinates. A tooltip scrolled out of the editor is hidden,
    // not closed, and returns with its text.
    const QRect editorArea(editorWidget->mapToGlobal(QPoint(0, 0)), editorWidget->size());
    if (toolTipArea.intersects(editorArea)) {
        widget->move(screenPoint);
        widget->show();
    } else {
        widget->hide();
    }
}

void DebuggerToolTipHolder::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QLatin1String("DebuggerToolTip"));
    Utils::XmlTextWriter::writeAttribute(writer, QLatin1String("name"), context.file);
    if (!context.function.isEmpty())
        Utils::XmlTextWriter::writeAttribute(writer, QLatin1String("function"), context.function);
    writer.writeAttribute(QLatin1String("position"), QString::number(context.position));
    writer.writeAttribute(QLatin1String("line"), QString::number(context.line));
    writer.writeAttribute(QLatin1String("column"), QString::number(context.column));
    // The C locale: the system's could write other digits into the file.
    writer.writeAttribute(QLatin1String("date"),
                          QLocale::c().toString(context.created, QLatin1String("yyyyMMdd")));
    const QPoint offset = widget ? widget->title->offset : QPoint();
    if (offset.x())
        writer.writeAttribute(QLatin1String("offset_x"), QString::number(offset.x()));
    if (offset.y())
        writer.writeAttribute(QLatin1String("offset_y"), QString::number(offset.y()));
    Utils::XmlTextWriter::writeAttribute(writer, QLatin1String("engine"), context.engine);
    Utils::XmlTextWriter::writeAttribute(writer, QLatin1String("expression"), context.expression);
    writer.writeAttribute(QLatin1String("iname"), QString::fromLatin1(context.iname));

    writer.writeStartElement(QLatin1String("tree"));
    if (widget) {
        // Writes a node before its children, three items for each, with an empty element for an
        // empty cell, so the column follows from the position. The items form a flat list; nesting
        // is not recorded.
        const std::function<void(const Utils::TreeItem *)> visit = [&](const Utils::TreeItem *item) {
            for (int column = 0; column < 3; ++column) {
                const QString text = item->data(column, Qt::DisplayRole).toString();
                if (text.isEmpty())
                    writer.writeEmptyElement(QLatin1String("item"));
                else
                    Utils::XmlTextWriter::writeTextElement(writer, QLatin1String("item"), text);
            }
            for (int row = 0, rows = item->rowCount(); row < rows; ++row)
                visit(item->child(row));
        };
        visit(widget->model.rootItem());
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

void DebuggerToolTipHolder::close()
{
    if (widget) {
        widget->close();
        // Cleared by hand, because closing need not delete the widget at once, and dropClosed
        // takes a null pointer as the sign of a closed tooltip.
        widget = nullptr;
    }
}

} // namespace Debugger::Internal
