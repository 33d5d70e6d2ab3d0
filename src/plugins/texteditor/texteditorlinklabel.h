#pragma once

#include "texteditorwidget.h"

#include <QLabel>

namespace TextEditor {

// A label standing for a place in a file: a click opens the file there,
// dragging it drags the file. Its user sets the text.
class TextEditorLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextEditorLinkLabel(QWidget *parent = nullptr);

    void setLink(const TextEditorWidget::Link &link);
    TextEditorWidget::Link link() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStartPosition;
    TextEditorWidget::Link m_link;
};

} // namespace TextEditor
