#pragma once

#include "utils_global.h"

#include <QAbstractButton>
#include <QPixmap>

namespace Utils {

// A borderless button that paints only its pixmap, faded by the icon opacity
// while auto-hide is on.
class ORBELIN_UTILS_EXPORT IconButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(float iconOpacity READ iconOpacity WRITE setIconOpacity)
    Q_PROPERTY(bool autoHide READ hasAutoHide WRITE setAutoHide)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit IconButton(QWidget *parent = nullptr);

    float iconOpacity() const { return m_iconOpacity; }
    void setIconOpacity(float value);
    bool hasAutoHide() const { return m_autoHide; }
    void setAutoHide(bool hide) { m_autoHide = hide; }
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *ke) override;
    void keyReleaseEvent(QKeyEvent *ke) override;

private:
    float m_iconOpacity = 1.0f;
    bool m_autoHide = false;
    QPixmap m_pixmap;
};

} // namespace Utils
