/*
 * Draws a text that briefly swells and shrinks back, then deletes itself. The timeline drives
 * setProgress, which requests a repaint of the affected area; the receiver is expected to answer
 * by calling paint.
 */
#include "texteditoranimator.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace TextEditor {
namespace Internal {

TextEditorAnimator::TextEditorAnimator(QObject *parent)
    : QObject(parent)
{
    m_timeline.setDuration(256);
    // Rises from 0 to 1 at half time and falls back to 0. A curve constructed
    // as Custom is rejected with a warning before the function is set.
    m_timeline.setEasingCurve(QEasingCurve(QEasingCurve::SineCurve));
    connect(&m_timeline, &QTimeLine::valueChanged, this, &TextEditorAnimator::setProgress);
    connect(&m_timeline, &QTimeLine::finished, this, &QObject::deleteLater);
    m_timeline.start();
}

void TextEditorAnimator::setAppearance(const QFont &font, const QPalette &palette,
                                       const QString &text)
{
    // The unscaled size is kept as the reference for centring.
    m_font = font;
    m_palette = palette;
    m_text = text;
    const QFontMetricsF fm(m_font);
    m_size = QSizeF(fm.horizontalAdvance(m_text), fm.height());
}

QFont TextEditorAnimator::scaledFont() const
{
    QFont font = m_font;
    // A 10 point font grows to 15 points at value 1.
    font.setPointSizeF(font.pointSizeF() * (1.0 + m_value / 2));
    return font;
}

QRectF TextEditorAnimator::scaledRect() const
{
    const QFontMetricsF fm(scaledFont());
    const qreal w = fm.horizontalAdvance(m_text);
    const qreal h = fm.height();
    // Centres the scaled text on the unscaled one: 60 wide over 40 gives x = -10.
    return QRectF((m_size.width() - w) / 2, (m_size.height() - h) / 2, w, h);
}

void TextEditorAnimator::setProgress(qreal value)
{
    // Taken before the value changes, so the united area also erases the larger text while
    // shrinking.
    const QRectF old = scaledRect();
    m_value = value;
    emit updateRequest(m_position, m_lastDrawPos, old.united(scaledRect()));
}

void TextEditorAnimator::paint(QPainter *painter, const QPointF &topLeft)
{
    // Remembered for the next updateRequest.
    m_lastDrawPos = topLeft;
    painter->setPen(m_palette.text().color());
    const QFont font = scaledFont();
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(m_text);
    const qreal h = fm.height();
    const QRectF rect(topLeft.x() + (m_size.width() - w) / 2,
                      topLeft.y() + (m_size.height() - h) / 2, w, h);
    painter->fillRect(rect, m_palette.base());
    painter->setFont(font);
    painter->drawText(rect, m_text, QTextOption());
}

bool TextEditorAnimator::isRunning() const
{
    return m_timeline.state() == QTimeLine::Running;
}

void TextEditorAnimator::finishNow()
{
    m_timeline.stop();
    // Requests a last repaint at normal size; stop() does not emit finished, so deletion is
    // scheduled explicitly.
    setProgress(0);
    deleteLater();
}

} // namespace Internal
} // namespace TextEditor
