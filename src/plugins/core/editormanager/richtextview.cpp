/*
 * Paints a text through a QTextDocument that is built when first needed. document() creates it,
 * sizeHint() measures it without a width limit, and paintEvent() lays it out to the widget's width
 * and draws it. textChanged() drops both the document and the cached size, so a change of text or
 * font has to go through it; a palette change needs a repaint alone.
 */
#include "richtextview.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>

namespace Core {
namespace Internal {

namespace {

const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

RichTextView::RichTextView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

RichTextView::~RichTextView() = default;

void RichTextView::setText(const QString &text)
{
    if (m_text == text && m_document)
        return;
    m_text = text;
    textChanged();
}

QString RichTextView::text() const
{
    return m_text;
}

void RichTextView::textChanged()
{
    // The next size request or paint rebuilds what is dropped here; updateGeometry() tells the
    // parent's layout that the size may differ.
    m_document.reset();
    m_sizeHint = QSize();
    updateGeometry();
    update();
}

// Set up as a label sets up its text control's document.
QTextDocument *RichTextView::document() const
{
    if (m_document)
        return m_document.get();
    m_document = std::make_unique<QTextDocument>();
    m_document->setUndoRedoEnabled(false);
    m_document->setDefaultFont(font());
    if (Qt::mightBeRichText(m_text))
        m_document->setHtml(m_text);
    else
        m_document->setPlainText(m_text);
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(QTextOption::ManualWrap);
    m_document->setDefaultTextOption(option);
    // The root frame's default margin would inset the text and enlarge the size hint.
    QTextFrameFormat frame = m_document->rootFrame()->frameFormat();
    frame.setMargin(0);
    m_document->rootFrame()->setFrameFormat(frame);
    return m_document.get();
}

QSize RichTextView::sizeHint() const
{
    if (!m_sizeHint.isValid()) {
        QTextDocument *doc = document();
        // Measured without a width limit (-1). The width in use is put back, so that paintEvent()
        // finds the one it set.
        const qreal width = doc->textWidth();
        doc->setTextWidth(-1);
        const QSizeF size = doc->size();
        doc->setTextWidth(width);
        const QMargins margins = contentsMargins();
        // Rounded up, so that no fraction is cut off: a text 120.3 wide with margins of 2 on both
        // sides asks for 125.
        m_sizeHint = QSize(qCeil(size.width()) + margins.left() + margins.right(),
                           qCeil(size.height()) + margins.top() + margins.bottom());
    }
    return m_sizeHint;
}

QSize RichTextView::minimumSizeHint() const
{
    return sizeHint();
}

void RichTextView::paintEvent(QPaintEvent *)
{
    QTextDocument *doc = document();
    const QRect area = contentsRect();
    if (doc->textWidth() != area.width())
        doc->setTextWidth(area.width());
    const qreal height = doc->documentLayout()->documentSize().height();
    // A text 20 high in an area of 50 starts 15 down; one taller than the area starts at its top
    // and not above it.
    const qreal offset = qMax((area.height() - height) / 2, qreal(0));
    const QRect layoutRect = QRectF(area.x(), area.y() + offset, area.width(), area.height())
            .toAlignedRect();

    QStyleOption option;
    option.initFrom(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = option.palette;
    // The layout draws with the palette's Text colour, so the widget's foreground role is copied
    // into it; a disabled widget keeps the Text colour.
    if (foregroundRole() != QPalette::Text && isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(foregroundRole()));

    QPainter painter(this);
    painter.translate(layoutRect.topLeft());
    const QRect clip = layoutRect.translated(-layoutRect.x(), -layoutRect.y());
    painter.setClipRect(clip);
    context.clip = clip;
    doc->documentLayout()->draw(&painter, context);
}

void RichTextView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        textChanged();
    else if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace Internal
} // namespace Core
