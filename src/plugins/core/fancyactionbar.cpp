/*
 * Draws a vertical bar of tool buttons, each bound to an action whose properties decide its look.
 * A plain button shows just an icon; one with the "titledAction" property also gets an optional
 * heading and up to two lines of subtitle. Size hint and painting both read these properties, so
 * their spacing has to be changed together. The bar itself only stacks the buttons and paints its
 * background and top edge.
 */
#include "fancyactionbar.h"
#include "fancytabwidget.h"

#include <utils/stringutils.h>
#include <utils/stylehelper.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOption>
#include <QVBoxLayout>

using namespace Utils;

namespace Core {
namespace Internal {

static void drawShadowedIcon(QPainter *painter, const QIcon &icon, const QRect &rect,
                             bool enabled)
{
    StyleHelper::drawIconWithShadow(icon, rect, painter, enabled ? QIcon::Normal : QIcon::Disabled,
                                    3, QColor(0, 0, 0, 130), QPoint(1, -2));
}

// A null action gives a button without a default action, which is why the other methods check
// defaultAction() before using it.
FancyToolButton::FancyToolButton(QAction *action, QWidget *parent)
    : QToolButton(parent)
{
    if (!action)
        return;
    setDefaultAction(action);
    connect(action, &QAction::changed, this, &FancyToolButton::actionChanged);
    // Never setVisible(true) here: without a parent that would open a window.
    if (!action->isVisible())
        setVisible(false);
}

// 0 means no hover highlight and 1 the full one; values between scale its opacity.
void FancyToolButton::setFader(float value)
{
    m_fader = value;
    update();
}

// Enter and leave only switch the hover highlight and are not passed on to QToolButton. The tool
// tip is shown through the Utils class, and returning true keeps the standard one from appearing
// as well.
bool FancyToolButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
        setFader(1);
        return false;
    case QEvent::Leave:
        setFader(0);
        return false;
    case QEvent::ToolTip: {
        auto he = static_cast<QHelpEvent *>(e);
        ToolTip::show(mapToGlobal(he->pos()), toolTip(), this);
        return true;
    }
    default:
        break;
    }
    return QToolButton::event(e);
}

QSize FancyToolButton::sizeHint() const
{
    // A titled button adds room for its texts. With a small icon and a line height of 15, the
    // height is 38 + 10 + 17 + 32 = 97 with a heading and 80 without.
    QSizeF buttonSize = iconSize().expandedTo(QSize(64, 38));
    QAction *action = defaultAction();
    if (action && action->property("titledAction").toBool()) {
        const qreal lineHeight = QFontMetrics(boldSidebarFont(font())).height();
        buttonSize += QSizeF(0, 10);
        if (!action->property("heading").toString().isEmpty())
            buttonSize += QSizeF(0, lineHeight + 2);
        buttonSize += QSizeF(0, lineHeight * 2 + 2);
    }
    return buttonSize.toSize();
}

// Far below the size hint, so a layout short of space can shrink the buttons instead of being held
// to their full height.
QSize FancyToolButton::minimumSizeHint() const
{
    return QSize(8, 8);
}

void FancyToolButton::actionChanged()
{
    if (QAction *action = defaultAction())
        setVisible(action->isVisible());
}

// Fills the area and, in non-flat themes, adds lines along the top and bottom edges. The painter's
// state is restored on both paths because the caller goes on drawing with it.
static void paintHighlight(QPainter *painter, const QRect &rect, const QColor &color,
                           bool selected)
{
    painter->save();
    if (isFlatThemeStyle()) {
        painter->fillRect(rect, color);
        painter->restore();
        return;
    }
    // Transparent at both sides and strongest in the middle. The pen uses the same gradient, so
    // the edge lines fade out with the fill.
    QLinearGradient grad(rect.topLeft(), rect.topRight());
    grad.setColorAt(0, Qt::transparent);
    grad.setColorAt(0.5, color);
    grad.setColorAt(1, Qt::transparent);
    painter->fillRect(rect, grad);
    painter->setPen(QPen(grad, 1.0));
    painter->drawLine(rect.topLeft(), rect.topRight());
    if (selected) {
        // Drawn again to make the edges of a pressed button stand out.
        painter->drawLine(rect.topLeft(), rect.topRight());
        painter->drawLine(rect.topLeft() + QPoint(0, 1), rect.topRight() + QPoint(0, 1));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

void FancyToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    // The pressed or checked look takes precedence over hovering, and a disabled button shows no
    // hover.
    if (m_fader > 0 && isEnabled() && !isDown() && !isChecked()) {
        QColor hoverColor = globalThemeColor(Theme::FancyToolButtonHoverColor);
        // A theme colour with alpha 200 and a fader of 0.5 is drawn with alpha 100.
        hoverColor.setAlpha(int(hoverColor.alpha() * m_fader));
        paintHighlight(&painter, rect(), hoverColor, false);
    } else if (isDown() || isChecked()) {
        paintHighlight(&painter, rect(), globalThemeColor(Theme::FancyToolButtonSelectedColor), true);
    }

    // The position is set later: centred in the whole button here, or in the space the texts leave
    // free in paintTitledContents.
    QRect iconRect(0, 0, 32, 32);
    QAction *action = defaultAction();
    if (action && action->property("titledAction").toBool()) {
        paintTitledContents(&painter, iconRect);
        return;
    }
    iconRect.moveCenter(rect().center());
    drawShadowedIcon(&painter, icon(), iconRect, isEnabled());
}

static void drawShadowedText(QPainter *painter, const QRect &rect, const QString &text,
                             const QColor &color, bool enabled)
{
    // The shadow lies one pixel lower and must be drawn first, so that the text covers it.
    // Disabled text gets none.
    if (enabled) {
        painter->setPen(QColor(30, 30, 30, 80));
        painter->drawText(rect.translated(0, 1), Qt::AlignCenter, text);
    }
    painter->setPen(color);
    painter->drawText(rect, Qt::AlignCenter, text);
}

// Needs a default action, which paintEvent has checked. The icon is centred between the room kept
// for heading and subtitle, and the texts are then placed relative to the icon.
void FancyToolButton::paintTitledContents(QPainter *painter, QRect iconRect)
{
    QAction *action = defaultAction();
    QFont normalFont(painter->font());
    normalFont.setPointSizeF(StyleHelper::sidebarFontSize());
    const QFont boldFont = boldSidebarFont(normalFont);
    const QFontMetrics fm(normalFont);
    const QFontMetrics boldFm(boldFont);
    const int lineHeight = boldFm.height();

    const QString heading = action->property("heading").toString();
    // With a height of 97, a line height of 15 and a heading, the free rows are 19 to 62 and the
    // icon is centred on row 40.
    QRect centerRect = rect();
    if (!heading.isNull())
        centerRect.adjust(0, lineHeight + 4, 0, 0);
    centerRect.adjust(0, 0, 0, -lineHeight * 2 - 4);
    iconRect.moveCenter(centerRect.center());
    drawShadowedIcon(painter, icon(), iconRect, isEnabled());

    const QColor penColor = isEnabled() ? QColor(Qt::white) : QColor(Qt::gray);
    const int availableWidth = width() - 6;

    painter->setFont(normalFont);
    // Placed above the icon, half of which is 16 pixels high, with a gap of 4. With the centre on
    // row 40 the heading starts at 40 - 16 - 15 - 4 = 5.
    const QRect headingRect(0, centerRect.center().y() - 16 - lineHeight - 4, width(), lineHeight);
    drawShadowedText(painter, headingRect,
                     fm.elidedText(heading, Qt::ElideMiddle, availableWidth), penColor,
                     isEnabled());

    // Continuing the example, the first line starts at 40 + 16 + 5 = 61 and the second at 76,
    // which ends inside the 97 rows.
    const int y0 = iconRect.center().y() + 16 + 5;
    const QRect line1Rect(0, y0, width(), lineHeight);
    const QRect line2Rect(0, y0 + lineHeight, width(), lineHeight);
    painter->setFont(boldFont);
    const QString subtitle = action->property("subtitle").toString();
    // A subtitle that fits stays on the first line; the empty second one is then not drawn.
    QPair<QString, QString> lines(subtitle, QString());
    if (boldFm.horizontalAdvance(subtitle) > availableWidth)
        lines = splitInTwoLines(subtitle, boldFm, availableWidth);
    if (!lines.first.isEmpty())
        drawShadowedText(painter, line1Rect, lines.first, penColor, isEnabled());
    if (!lines.second.isEmpty())
        drawShadowedText(painter, line2Rect, lines.second, penColor, isEnabled());

    if (!icon().isNull()) {
        QStyleOption option;
        option.initFrom(this);
        // For a button 64 pixels wide the arrow takes the columns 48 to 55, at the right edge and
        // centred over the full height.
        option.rect = QRect(width() - 16, 0, 8, height());
        StyleHelper::drawArrow(QStyle::PE_IndicatorArrowRight, painter, &option);
    }
}

// Prefers a break at a blank and falls back to cutting inside a word. Say each character is 10
// wide and 100 is available: "alpha beta gamma" breaks at the last blank, as "gamma" takes 50 and
// "alpha beta" exactly 100.
QPair<QString, QString> FancyToolButton::splitInTwoLines(const QString &text,
                                                         const QFontMetrics &fontMetrics,
                                                         int availableWidth)
{
    // Walk the blank runs from the end; the split moves left as long as the
    // tail still fits, and stops once the head fits.
    static const QRegularExpression blanks(QLatin1String("\\s+"));
    // Stays -1 if no blank leaves a tail that fits, which selects the fallback below.
    int splitPos = -1;
    int from = -1;
    forever {
        QRegularExpressionMatch match;
        const int pos = text.lastIndexOf(blanks, from, &match);
        if (pos < 0)
            break;
        const int candidate = pos + match.capturedLength();
        if (fontMetrics.horizontalAdvance(text.mid(candidate)) > availableWidth)
            break;
        splitPos = candidate;
        if (pos == 0 || fontMetrics.horizontalAdvance(text.left(pos)) <= availableWidth)
            break;
        from = pos - 1;
    }

    // The tail is known to fit, but the head may not. With only 80 available in the same example,
    // "beta gamma" is too wide for the second line, so the break stays before "gamma" and "alpha
    // beta" is elided.
    if (splitPos >= 0) {
        return {fontMetrics.elidedText(text.left(splitPos).trimmed(), Qt::ElideRight,
                                       availableWidth),
                text.mid(splitPos)};
    }

    const QString line1 = fontMetrics.elidedText(text, Qt::ElideRight, availableWidth);
    // The second line takes up where the visible part of the first one ends. Comparing with the
    // elided line finds that point, since its ellipsis differs from the text.
    QString line2 = text.mid(commonPrefix({line1, text}).length());
    const QString ellipsis(QChar(0x2026));
    // Characters are counted and dropped as whole code points, never half a pair.
    int chars = line2.toUcs4().size();
    // Drops characters from the front, so the end of the text stays visible. At 10 per character
    // and 80 available, "hijklmnop" becomes "jklmnop" behind the ellipsis. The loop stops at three
    // characters even if they are still too wide.
    while (fontMetrics.horizontalAdvance(ellipsis + line2) > availableWidth && chars > 3) {
        const bool pair = line2.size() > 1 && line2.at(0).isHighSurrogate()
                && line2.at(1).isLowSurrogate();
        line2.remove(0, pair ? 2 : 1);
        --chars;
    }
    return {line1, ellipsis + line2};
}

FancyActionBar::FancyActionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String("actionbar"));
    m_actionsLayout = new QVBoxLayout;
    auto spacerLayout = new QVBoxLayout;
    // The buttons have a layout of their own, so an insertion index counts buttons only and the 8
    // pixels of space stay below them.
    spacerLayout->addLayout(m_actionsLayout);
    spacerLayout->addSpacing(8);
    spacerLayout->setContentsMargins(0, 0, 0, 0);
    spacerLayout->setSpacing(0);
    setLayout(spacerLayout);
    // Keeps the top two pixel rows free for the lines drawn in paintEvent.
    setContentsMargins(0, 2, 0, 0);
}

// The button is a child of the bar and is destroyed with it. The action is not taken over.
void FancyActionBar::insertAction(int index, QAction *action)
{
    m_actionsLayout->insertWidget(index, new FancyToolButton(action, this));
}

void FancyActionBar::addProjectSelector(QAction *action)
{
    insertAction(0, action);
}

// The buttons alone would allow shrinking to 8 pixels; this asks the surrounding layout for their
// full size.
QSize FancyActionBar::minimumSizeHint() const
{
    return sizeHint();
}

void FancyActionBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (isFlatThemeStyle())
        painter.fillRect(event->rect(), globalThemeColor(Theme::FancyTabBarBackgroundColor));
    const int w = width();
    painter.setPen(QColor(0, 0, 0, 40));
    // A dark line with a light one right below it gives the upper edge an engraved look. Both are
    // translucent, so they work on any background.
    painter.drawLine(0, 0, w - 1, 0);
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawLine(1, 1, w - 1, 1);
}

} // namespace Internal
} // namespace Core
