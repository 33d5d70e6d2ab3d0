/*
 * Shows a text in a rounded box, or an image, centred over a parent widget and hides it when a
 * timer ends. The widget is set up by setText() or setPixmap(), which settle size and position,
 * and then started with run().
 */
#include "fadingindicator.h"

#include "stylehelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace Utils {
namespace Internal {

class FadingIndicatorPrivate : public QWidget
{
    Q_OBJECT

public:
    FadingIndicatorPrivate(QWidget *parent, FadingIndicator::TextSize size)
        : QWidget(parent)
    {
        m_label = new QLabel;
        QFont font = m_label->font();
        font.setPixelSize(size == FadingIndicator::LargeText ? 45 : 22);
        m_label->setFont(font);
        QPalette pal = palette();
        // Text in the window's background colour stands out from the box, which paintEvent() fills
        // with the widget's own, unchanged WindowText colour.
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Window));
        m_label->setPalette(pal);
        auto layout = new QHBoxLayout;
        setLayout(layout);
        layout->addWidget(m_label);
    }

    void setText(const QString &text)
    {
        m_pixmap = QPixmap();
        m_label->setText(text);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
        centerOnParent();
    }

    void setPixmap(const QString &uri)
    {
        m_label->hide();
        m_pixmap.load(StyleHelper::dpiSpecificImageFile(uri));
        // With the fixed size constraint the layout, not the resize below, would decide the size.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        // The pixmap's size is in device pixels, the widget's in logical ones: 200 pixels at a
        // ratio of 2 give 100.
        resize(m_pixmap.size() / m_pixmap.devicePixelRatio());
        centerOnParent();
    }

    void run(int ms)
    {
        show();
        raise();
        // With this as context the timer does nothing if the widget is deleted before it ends.
        QTimer::singleShot(ms, this, &FadingIndicatorPrivate::runInternal);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!m_pixmap.isNull()) {
            p.drawPixmap(rect(), m_pixmap);
            return;
        }
        p.setBrush(palette().color(QPalette::WindowText));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(rect(), 15, 15);
    }

private slots:
    void runInternal() { hide(); }

private:
    void centerOnParent()
    {
        if (QWidget *parent = parentWidget())
            move(parent->rect().center() - rect().center());
    }

    QLabel *m_label;
    QPixmap m_pixmap;
};

} // namespace Internal

namespace FadingIndicator {

void showText(QWidget *parent, const QString &text, TextSize size)
{
    // One text at a time in the whole program: the last indicator goes, even under another parent.
    // QPointer turns null when a parent has already deleted it, and deleting null does nothing.
    static QPointer<Internal::FadingIndicatorPrivate> indicator;
    delete indicator;
    indicator = new Internal::FadingIndicatorPrivate(parent, size);
    indicator->setText(text);
    indicator->run(2500);
}

void showPixmap(QWidget *parent, const QString &pixmap)
{
    static QPointer<Internal::FadingIndicatorPrivate> indicator;
    delete indicator;
    indicator = new Internal::FadingIndicatorPrivate(parent, LargeText);
    indicator->setPixmap(pixmap);
    indicator->run(300);
}

} // namespace FadingIndicator
} // namespace Utils

#include "fadingindicator.moc"
