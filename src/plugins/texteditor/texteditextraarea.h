#pragma once

#include <QWidget>

namespace TextEditor {

class TextEditorWidget;

namespace Internal {

// The margin beside the text. The editor computes, paints and interprets it;
// the area only hands its events over.
class TextEditExtraArea : public QWidget
{
    Q_OBJECT

public:
    explicit TextEditExtraArea(TextEditorWidget *editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TextEditorWidget *m_editor;
};

} // namespace Internal
} // namespace TextEditor
