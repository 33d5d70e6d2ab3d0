/*
 * Tells a click from a drag on the label. A press records where the left button went down, moves
 * compare against that point, and once the pointer has gone far enough a drag carrying the link's
 * file and position starts; a release opens the link in an editor.
 */
#include "texteditorlinklabel.h"

#include <core/editormanager/editormanager.h>
#include <utils/dropsupport.h>

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

namespace TextEditor {

TextEditorLinkLabel::TextEditorLinkLabel(QWidget *parent)
    : QLabel(parent)
{
}

void TextEditorLinkLabel::setLink(const TextEditorWidget::Link &link)
{
    m_link = link;
}

TextEditorWidget::Link TextEditorLinkLabel::link() const
{
    return m_link;
}

void TextEditorLinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->localPos().toPoint();
    QLabel::mousePressEvent(event);
}

void TextEditorLinkLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The distance is the sum of both axes: with a start distance of 10, 6 right and 5 down make
    // 11 and start the drag.
    if ((event->localPos().toPoint() - m_dragStartPosition).manhattanLength()
            < QApplication::startDragDistance()) {
        return;
    }
    auto data = new Utils::DropMimeData;
    data->addFile(m_link.fileName, m_link.line, m_link.column);
    auto drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

void TextEditorLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    if (m_link.fileName.isEmpty())
        return;
    Core::EditorManager::openEditorAt(m_link.fileName, m_link.line, m_link.column);
}

} // namespace TextEditor
