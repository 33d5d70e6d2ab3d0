#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace Debugger::Internal {

// An image inside a one-pixel frame that reports the colour under a click.
class ImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageWidget(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }

signals:
    // Empty when the click was on the frame or outside the image.
    void clicked(const QString &message);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

} // namespace Debugger::Internal
