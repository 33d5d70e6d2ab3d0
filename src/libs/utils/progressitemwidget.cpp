/*
 * Lays out a picture label and a title label side by side and switches the picture on and off
 * without moving the title.
 */
#include "progressitemwidget.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Utils {

ProgressItemWidget::ProgressItemWidget(const QPixmap &indicatorPixmap, const QString &title,
                                       QWidget *parent)
    : QWidget(parent),
      m_indicatorPixmap(indicatorPixmap),
      m_indicatorLabel(new QLabel(this)),
      m_titleLabel(new QLabel(title, this))
{
    // A title holding angle brackets shows them literally.
    m_titleLabel->setTextFormat(Qt::PlainText);
    // The size comes from the pixmap, shown or not, so the title keeps its place when the label is
    // emptied.
    m_indicatorLabel->setFixedSize(m_indicatorPixmap.size());
    auto l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_indicatorLabel);
    l->addWidget(m_titleLabel);
}

void ProgressItemWidget::setIndicatorShown(bool shown)
{
    if (m_indicatorVisible == shown)
        return;
    m_indicatorVisible = shown;
    m_indicatorLabel->setPixmap(m_indicatorVisible ? m_indicatorPixmap : QPixmap());
}

void ProgressItemWidget::setTitleText(const QString &text)
{
    m_titleLabel->setText(text);
}

void ProgressItemWidget::setTitleWordWrap(bool wrap)
{
    m_titleLabel->setWordWrap(wrap);
}

} // namespace Utils
