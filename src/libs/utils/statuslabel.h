#pragma once

#include "utils_global.h"

#include <QLabel>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace Utils {

// A status bar label whose timed messages give way to the last permanent one.
class ORBELIN_UTILS_EXPORT StatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusLabel(QWidget *parent = nullptr);

public slots:
    void showStatusMessage(const QString &message, int timeoutMS = 5000);
    void clearStatusMessage();

private slots:
    void slotTimeout();

private:
    void stopTimer();

    QTimer *m_timer = nullptr;
    QString m_lastPermanentStatusMessage;
};

} // namespace Utils
