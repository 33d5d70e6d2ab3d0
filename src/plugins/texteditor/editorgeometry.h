#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

namespace TextEditor::Internal {

// The geometry the overlays need is protected in QPlainTextEdit; a pointer to
// member formed here reaches it on any editor.
class EditorGeometry : public QPlainTextEdit
{
public:
    static QPointF offsetOf(const QPlainTextEdit *editor)
    {
        return (editor->*(&EditorGeometry::contentOffset))();
    }

    static QRectF geometryOf(const QPlainTextEdit *editor, const QTextBlock &block)
    {
        return (editor->*(&EditorGeometry::blockBoundingGeometry))(block);
    }

    static QTextBlock firstVisibleOf(const QPlainTextEdit *editor)
    {
        return (editor->*(&EditorGeometry::firstVisibleBlock))();
    }
};

} // namespace TextEditor::Internal
