/*
 * Shows timed messages over a remembered permanent one, with a single-shot timer, made on first
 * use, that puts the permanent text back.
 */
#include "statuslabel.h"

#include <QTimer>

namespace Utils {

StatusLabel::StatusLabel(QWidget *parent)
    : QLabel(parent)
{
    setMinimumSize(QSize(30, 10));
}

void StatusLabel::stopTimer()
{
    if (m_timer && m_timer->isActive())
        m_timer->stop();
}

void StatusLabel::showStatusMessage(const QString &message, int timeoutMS)
{
    setText(message);
    if (timeoutMS > 0) {
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setSingleShot(true);
            connect(m_timer, &QTimer::timeout, this, &StatusLabel::slotTimeout);
        }
        // Starting a running timer restarts it, so a second timed message gets its full time and
        // the permanent text stays remembered.
        m_timer->start(timeoutMS);
    } else {
        m_lastPermanentStatusMessage = message;
        stopTimer();
    }
}

void StatusLabel::slotTimeout()
{
    setText(m_lastPermanentStatusMessage);
}

void StatusLabel::clearStatusMessage()
{
    stopTimer();
    m_lastPermanentStatusMessage.clear();
    clear();
}

} // namespace Utils
