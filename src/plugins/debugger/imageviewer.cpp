#include "imageviewer.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Debugger::Internal {

ImageViewer::ImageViewer(QWidget *parent)
    : QWidget(parent),
      m_captionLabel(new QLabel(this)),
      m_imageLabel(new QLabel)
{
    // The caption holds type names from the debuggee: never rich text.
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->setObjectName(QLatin1String("ImageViewerCaption"));
    m_imageLabel->setObjectName(QLatin1String("ImageViewerImage"));
    m_imageLabel->setAlignment(Qt::AlignCenter);

    auto scrollArea = new QScrollArea(this);
    scrollArea->setWidget(m_imageLabel);

    auto layout = new QVBoxLayout(this);
    layout->addWidget(m_captionLabel);
    layout->addWidget(scrollArea, 1);
}

void ImageViewer::showImage(const QImage &image)
{
    m_image = image;
    m_imageLabel->setPixmap(QPixmap::fromImage(m_image));
    m_imageLabel->resize(m_image.size() + QSize(2, 2));
    m_imageLabel->update();
    updateCaption();
}

void ImageViewer::setCaption(const QString &caption)
{
    m_caption = caption;
    updateCaption();
}

void ImageViewer::updateCaption()
{
    m_captionLabel->setText(m_caption);
}

} // namespace Debugger::Internal
