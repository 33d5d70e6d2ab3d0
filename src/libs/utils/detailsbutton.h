#pragma once

#include "utils_global.h"

#include <QAbstractButton>
#include <QPixmap>

namespace Utils {

// The "Details" toggle of a details panel; paints from one cached pixmap per
// checked state.
class ORBELIN_UTILS_EXPORT DetailsButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    explicit DetailsButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    float fader() const { return m_fader; }
    void setFader(float value);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QPixmap cacheRendering(const QSize &size, bool checked);

    QPixmap m_checkedPixmap;
    QPixmap m_uncheckedPixmap;
    float m_fader = 0;
};

} // namespace Utils
