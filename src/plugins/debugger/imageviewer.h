#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace Debugger::Internal {

// One image with a caption line above it, for a separate value window.
class ImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget *parent = nullptr);

    void showImage(const QImage &image);
    void setCaption(const QString &caption);

    QImage image() const { return m_image; }
    QString caption() const { return m_caption; }

private:
    void updateCaption();

    QImage m_image;
    QString m_caption;
    QLabel *m_captionLabel = nullptr;
    QLabel *m_imageLabel = nullptr;
};

} // namespace Debugger::Internal
