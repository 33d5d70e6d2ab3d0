/*
 * Paints its text on one line, cut with an ellipsis when the contents rectangle is too narrow, and
 * keeps the tool tip in step. The work is done in paintEvent(), so a changed text, size or mode
 * takes effect with the next repaint.
 */
#include "elidinglabel.h"
#include "plaintext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace Utils {

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    // Ignored makes layouts disregard the text's width, so the label can get narrower than its
    // text.
    setSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred,
                              QSizePolicy::Label));
}

Qt::TextElideMode ElidingLabel::elideMode() const
{
    return m_elideMode;
}

void ElidingLabel::setElideMode(const Qt::TextElideMode &elideMode)
{
    m_elideMode = elideMode;
    update();
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    const int m = margin();
    const QRect contents = contentsRect().adjusted(m, m, -m, -m);
    const QFontMetrics fm = fontMetrics();
    QString txt = text();
    const bool ownToolTip = toolTip().isEmpty() || toolTip() == m_ownToolTip;
    // Texts of up to four characters are drawn whole, however narrow the label.
    if (txt.length() > 4 && fm.horizontalAdvance(txt) > contents.width()) {
        if (ownToolTip) {
            m_ownToolTip = plainTextToolTip(txt);
            setToolTip(m_ownToolTip);
        }
        txt = fm.elidedText(txt, m_elideMode, contents.width());
    } else if (ownToolTip && !m_ownToolTip.isEmpty()) {
        m_ownToolTip.clear();
        setToolTip(QString());
    }
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;

    QPainter painter(this);
    drawFrame(&painter);
    painter.drawText(contents, flags, txt);
}

} // namespace Utils
