/*
 * Takes the larger of the base width and the measured one; the zero height leaves the base height
 * unchanged.
 */
#include "codeclistwidget.h"

#include <QScrollBar>

namespace TextEditor::Internal {

CodecListWidget::CodecListWidget(QWidget *parent)
    : Utils::ListWidget(parent)
{}

QSize CodecListWidget::sizeHint() const
{
    return Utils::ListWidget::sizeHint().expandedTo(
        QSize(sizeHintForColumn(0) + verticalScrollBar()->sizeHint().width() + 4, 0));
}

} // namespace TextEditor::Internal
