#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLabel;
class QScrollArea;
QT_END_NAMESPACE

namespace Debugger::Internal {

class ImageWidget;

// An image of a watched value with its information line above it; a click
// on the image adds the colour of that pixel below the line.
class ImageViewer : public QWidget
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    void setInfo(const QString &text);
    void showPixelInfo(const QString &message);

    QImage image() const;
    QString caption() const { return m_info; }

    // Where the PNG files opened from viewers go: a private folder of this
    // run, removed at exit.
    static QString imageFolder();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QScrollArea *m_scrollArea = nullptr;
    ImageWidget *m_imageWidget = nullptr;
    QLabel *m_infoLabel = nullptr;
    QString m_info;
};

} // namespace Debugger::Internal
