/*
 * Shows a margin widget whose work is done by the text editor it belongs to. Size, painting,
 * mouse, leave and context menu requests go to dedicated editor methods, while wheel events go to
 * the editor's viewport.
 */
#include "texteditextraarea.h"

#include "texteditorwidget.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace TextEditor::Internal {

TextEditExtraArea::TextEditExtraArea(TextEditorWidget *editor)
    : QWidget(editor)
    , m_editor(editor)
{
    setAutoFillBackground(true);
}

QSize TextEditExtraArea::sizeHint() const
{
    // A height of 0 leaves only the width meaningful.
    return QSize(m_editor->computeExtraAreaWidth(), 0);
}

void TextEditExtraArea::paintEvent(QPaintEvent *event)
{
    m_editor->paintExtraArea(event);
}

void TextEditExtraArea::mousePressEvent(QMouseEvent *event)
{
    m_editor->handleExtraAreaMouse(event);
}

void TextEditExtraArea::mouseMoveEvent(QMouseEvent *event)
{
    m_editor->handleExtraAreaMouse(event);
}

void TextEditExtraArea::mouseReleaseEvent(QMouseEvent *event)
{
    m_editor->handleExtraAreaMouse(event);
}

void TextEditExtraArea::leaveEvent(QEvent *event)
{
    m_editor->handleExtraAreaLeave(event);
}

void TextEditExtraArea::contextMenuEvent(QContextMenuEvent *event)
{
    m_editor->handleExtraAreaContextMenu(event);
}

// The wheel scrolls and zooms the text as if it turned over the text.
void TextEditExtraArea::wheelEvent(QWheelEvent *event)
{
    // sendEvent delivers before it returns and leaves ownership of the event with the caller, so
    // the event can be passed on directly.
    QCoreApplication::sendEvent(m_editor->viewport(), event);
}

} // namespace TextEditor::Internal
