#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimeLine>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace TextEditor {
namespace Internal {

// Briefly enlarges one character (a matched parenthesis) and deletes itself
// when its time line has run.
class TextEditorAnimator : public QObject
{
    Q_OBJECT

public:
    explicit TextEditorAnimator(QObject *parent);

    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }

    void setAppearance(const QFont &font, const QPalette &palette, const QString &text);
    QRectF scaledRect() const;

    void setProgress(qreal value);
    void paint(QPainter *painter, const QPointF &topLeft);
    bool isRunning() const;
    // Shows the normal size at once and goes.
    void finishNow();

signals:
    void updateRequest(int position, QPointF lastPos, QRectF rect);

private:
    QFont scaledFont() const;

    QTimeLine m_timeline;
    qreal m_value = 0;
    int m_position = 0;
    QPointF m_lastDrawPos;
    QFont m_font;
    QPalette m_palette;
    QString m_text;
    QSizeF m_size = QSizeF(-1, -1);
};

} // namespace Internal
} // namespace TextEditor
