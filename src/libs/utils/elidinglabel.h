#pragma once

#include "utils_global.h"

#include <QLabel>

namespace Utils {

// A one-line label that elides a text too wide for it and then offers the
// full text as tool tip.
class ORBELIN_UTILS_EXPORT ElidingLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(Qt::TextElideMode elideMode READ elideMode WRITE setElideMode DESIGNABLE true)

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    Qt::TextElideMode elideMode() const;
    void setElideMode(const Qt::TextElideMode &elideMode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    // The full text it shows as tool tip while elided; one the owner set stays.
    QString m_ownToolTip;
};

} // namespace Utils
