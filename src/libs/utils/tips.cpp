/*
 * Implements the windows that show a tool tip, one for text and one that hosts a widget, and picks
 * the screen for them. Content and help id are only stored at first; configure then applies them
 * and sizes the window, so it has to follow both setters. The owner of the tip asks
 * canReplaceContent and equals to decide between updating the window and making a new one.
 */
#include "tips.h"

#include "orbassert.h"
#include "tooltip.h"
#include "widgetresources.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QVBoxLayout>

namespace Utils {
namespace Internal {

// A position identifies a screen only if all screens form one virtual desktop, that is, if the
// primary's siblings, itself included, are as many as the screens. Otherwise the screen of w
// decides. A position outside all screens or a null w falls back to the primary screen, so the
// result is null only without one.
QScreen *tipScreen(const QPoint &pos, QWidget *w)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    const bool oneVirtualDesktop = primary
            && primary->virtualSiblings().size() == QGuiApplication::screens().size();
    QScreen *screen = nullptr;
    if (oneVirtualDesktop)
        screen = QGuiApplication::screenAt(pos);
    else if (w)
        screen = w->screen();
    return screen ? screen : primary;
}

QTipLabel::QTipLabel(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{}

// The repaint alone does not bring up the help image: TextTip builds its label text from the id in
// configure.
void QTipLabel::setHelpId(const QString &id)
{
    m_helpId = id;
    update();
}

QString QTipLabel::helpId() const
{
    return m_helpId;
}

TextTip::TextTip(QWidget *parent)
    : QTipLabel(parent)
{
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    // Lets the style finish setting up the widget before its metrics and hints are queried below.
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft);
    setIndent(1);
    // The style hint runs from 0 to 255 and the window opacity from 0 to 1, so 204 becomes 0.8.
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
}

void TextTip::setContent(const QVariant &content)
{
    m_text = content.toString();
}

void TextTip::configure(const QPoint &pos, QWidget *w)
{
    Internal::ensureWidgetResources();
    if (helpId().isEmpty())
        setText(m_text);
    else
        setText(QString::fromLatin1("<table><tr><td valign=middle>%1</td><td>&nbsp;&nbsp;"
                                    "<img src=\":/utils/tooltip/images/f1.png\"></td>"
                                    "</tr></table>").arg(m_text));

    // Some fonts cut off the last row of pixels otherwise.
    const QFontMetrics fm(font());
    const int extraHeight = (fm.descent() == 2 && fm.ascent() >= 11) ? 1 : 0;

    const QScreen *screen = tipScreen(pos, w);
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // The label is reused when one text replaces another, so wrapping may still be on from a
    // longer text.
    setWordWrap(false);
    int tipWidth = sizeHint().width();
    // On a screen 1920 wide, a text that needs up to 960 stays unwrapped. A wider one is wrapped
    // and measured again, and if it still needs more than 1920, say for one long word, it gets
    // 1910.
    if (tipWidth > screenWidth / 2) {
        setWordWrap(true);
        tipWidth = sizeHint().width();
        if (tipWidth > screenWidth)
            tipWidth = screenWidth - 10;
    }
    resize(tipWidth, heightForWidth(tipWidth) + extraHeight);
}

bool TextTip::canReplaceContent(int typeId) const
{
    return typeId == ToolTip::TextContent;
}

int TextTip::showTime() const
{
    // In milliseconds: ten seconds for up to 100 characters and 40 ms for each one beyond, so 350
    // characters stay for 20 seconds.
    return 10000 + 40 * qMax(0, m_text.size() - 100);
}

// Compares with m_text and not text(), which holds the table markup when there is a help id.
bool TextTip::equals(int typeId, const QVariant &other, const QString &otherHelpId) const
{
    return typeId == ToolTip::TextContent && otherHelpId == helpId()
            && other.toString() == m_text;
}

void TextTip::paintEvent(QPaintEvent *event)
{
    QStylePainter p(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    p.drawPrimitive(QStyle::PE_PanelTipLabel, opt);
    // Must end before QLabel paints, as a widget can have only one active painter at a time.
    p.end();
    QLabel::paintEvent(event);
}

// The mask depends on the size, so a style with shaped tips is asked again at each resize.
void TextTip::resizeEvent(QResizeEvent *event)
{
    QStyleHintReturnMask frameMask;
    QStyleOption option;
    option.initFrom(this);
    if (style()->styleHint(QStyle::SH_ToolTip_Mask, &option, this, &frameMask))
        setMask(frameMask.region);
    QLabel::resizeEvent(event);
}

WidgetTip::WidgetTip(QWidget *parent)
    : QTipLabel(parent)
    , m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_layout);
}

void WidgetTip::setContent(const QVariant &content)
{
    m_widget = content.value<QWidget *>();
}

// Works once per tip, on an empty layout; this holds because canReplaceContent refuses any later
// content.
void WidgetTip::configure(const QPoint &pos, QWidget *w)
{
    Q_UNUSED(w)
    ORB_ASSERT(m_widget && m_layout->count() == 0, return);

    move(pos);
    // Makes the widget a child of the tip, which from here on deletes it unless it is pinned.
    m_layout->addWidget(m_widget);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

// Moves the widget out of the tip into a tool window of its own, at the same place on the screen,
// so that it outlives the tip.
bool WidgetTip::pinToolTipWidget(QWidget *parent)
{
    ORB_ASSERT(m_layout->count(), return false);

    const QPoint screenPos = mapToGlobal(QPoint(0, 0));
    QLayoutItem *item = m_layout->takeAt(0);
    QWidget *widget = item->widget();
    // Deleting the layout item leaves the widget itself alive.
    delete item;
    m_widget = nullptr;
    ORB_ASSERT(widget, return false);

    // Changing the parent hides the widget, hence the show() below.
    widget->setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
    widget->move(screenPos);
    widget->show();
    widget->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

bool WidgetTip::canReplaceContent(int typeId) const
{
    Q_UNUSED(typeId)
    return false;
}

bool WidgetTip::equals(int typeId, const QVariant &other, const QString &otherHelpId) const
{
    return typeId == ToolTip::WidgetContent && otherHelpId == helpId()
            && other.value<QWidget *>() == m_widget;
}

} // namespace Internal
} // namespace Utils
