/*
 * Wraps a base style and repaints the widgets that count as panels with theme colours and bundled
 * images, handing the rest to the base. isPanelWidget is the gate: the draw functions, most metric
 * overrides and polish ask it before changing anything. Drawing runs from the complex controls,
 * which split a button or combo box into parts, down to drawPrimitive. There a tool button panel
 * is first compared with its previous paint, kept in dynamic properties on the widget, and a
 * change of hover or checked state starts a fade in the shared animator. Image paths rely on the
 * resource registration done during construction.
 */
#include "roridareredada.h"

#include "styleanimator.h"

#include <utils/fancymainwindow.h>
#include <utils/imagecache.h>
#include <utils/stylehelper.h>
#include <utils/theme.h>

#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using Utils::ImageCache;
using Utils::StyleHelper;
using Utils::Theme;

// Outside any namespace: the bundle's registration function is a global one.
static bool registerStyleResources()
{
    // Makes the compiled-in files of the bundle reachable through ":/" paths. The macro declares a
    // global function, and inside a namespace that declaration would name a different symbol and
    // fail to link.
    Q_INIT_RESOURCE(style);
    return true;
}

namespace Core {
namespace Internal {

// The local static is initialised on the first call, so the registration runs once however many
// style instances are built, and later calls cost almost nothing.
void ensureStyleResources()
{
    static const bool registered = registerStyleResources();
    Q_UNUSED(registered)
}

// With no global theme set the flag reads as false, so callers need no null check of their own.
static bool themeFlag(Theme::Flag flag)
{
    const Theme *theme = Utils::globalTheme();
    return theme && theme->flag(flag);
}

// A colour the theme does not define paints nothing rather than black.
static void fillWithThemeColor(QPainter *painter, const QRect &rect, Theme::Color role)
{
    const QColor color = Utils::globalThemeColor(role);
    if (color.isValid())
        painter->fillRect(rect, color);
}

// Looks at the window that holds the widget, not at the widget itself. Dereferences the pointer,
// so callers must rule out null first, as isPanelWidget and isLightColored do.
static bool isInDialog(const QWidget *widget)
{
    return widget->window()->windowType() == Qt::Dialog;
}

// A null widget and an unset property both give false, because an invalid QVariant converts to
// false. Callers can therefore pass on the optional widget of a QStyle call unchecked.
static bool hasProperty(const QWidget *widget, const char *name)
{
    return widget && widget->property(name).toBool();
}

// The search starts at the widget itself and follows parentWidget, which also crosses window
// borders: a property set on a main window is found from a popup parented to it. A null widget
// skips the loop and gives false.
static bool ancestorHasProperty(const QWidget *widget, const char *name)
{
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if (p->property(name).toBool())
            return true;
    }
    return false;
}

// State that outlives a single paint call. The style's drawing functions are const, but they reach
// this object through a pointer and so may still start and stop animations.
class RoridarerEdadaPrivate
{
public:
    RoridarerEdadaPrivate();

    StyleAnimator animator;
};

// Both style constructors come through here, so the bundle is registered before the new style can
// be asked for an icon or a paint.
RoridarerEdadaPrivate::RoridarerEdadaPrivate()
{
    // The images themselves are read when first painted.
    ensureStyleResources();
}

// QProxyStyle creates the base style from its name.
RoridarerEdada::RoridarerEdada(const QString &baseStyleName)
    : QProxyStyle(baseStyleName),
      d(new RoridarerEdadaPrivate)
{
}

// QProxyStyle takes ownership of the style passed in, so the caller must not delete it or share it
// with another proxy.
RoridarerEdada::RoridarerEdada(QStyle *baseStyle)
    : QProxyStyle(baseStyle),
      d(new RoridarerEdadaPrivate)
{
}

RoridarerEdada::~RoridarerEdada()
{
    delete d;
    d = nullptr;
}

// The pointer refers to a member of d, so it is valid as long as this style exists and must not be
// deleted by the caller.
StyleAnimator *RoridarerEdada::animator() const
{
    return &d->animator;
}

// Opting out is inherited: setting the property on a container turns the panel look off for the
// whole subtree. A null widget counts as enabled.
bool RoridarerEdada::isCustomStyleEnabled(const QWidget *widget)
{
    return !ancestorHasProperty(widget, "_q_custom_style_disabled");
}

// Decides who gets the panel look. Null and anything inside a dialog are refused first, so a combo
// box in a tool bar qualifies in a main window but not in a dialog. After the two special types
// below, the widget or one of its ancestors must be a tool bar, status bar or menu bar, or carry
// "panelwidget".
bool RoridarerEdada::isPanelWidget(const QWidget *widget)
{
    if (!widget || isInDialog(widget))
        return false;
    // Accepted before the opt-out property is looked at, so "_q_custom_style_disabled" has no
    // effect on this type itself.
    if (qobject_cast<const Utils::FancyMainWindow *>(widget))
        return true;
    // Tab bars qualify without a panel ancestor; the opt-out is the one condition left for them.
    if (qobject_cast<const QTabBar *>(widget))
        return isCustomStyleEnabled(widget);
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        if (qobject_cast<const QToolBar *>(p) || qobject_cast<const QStatusBar *>(p)
                || qobject_cast<const QMenuBar *>(p) || p->property("panelwidget").toBool()) {
            // Tests from the widget rather than from the ancestor just found, so an opt-out set
            // between the two, or on the widget itself, is honoured.
            return isCustomStyleEnabled(widget);
        }
    }
    return false;
}

// Inherited from any ancestor, like the opt-out, but a widget in a dialog is not light whatever
// its ancestors say.
bool RoridarerEdada::isLightColored(const QWidget *widget)
{
    if (!widget || isInDialog(widget))
        return false;
    return ancestorHasProperty(widget, "lightColored");
}

// Recolours just the window and button text roles and keeps the rest of the given palette. A light
// panel takes the dark text colour and a dark panel the light one.
QPalette RoridarerEdada::makePanelPalette(const QPalette &palette, bool lightColored)
{
    QPalette pal = palette;
    QColor color = Utils::globalThemeColor(lightColored ? Theme::PanelTextColorDark
                                           : Theme::PanelTextColorLight);
    // The theme may leave the role undefined; an invalid colour must not reach the brushes, so the
    // helper's colour stands in.
    if (!color.isValid())
        color = StyleHelper::panelTextColor(lightColored);
    pal.setBrush(QPalette::All, QPalette::WindowText, color);
    pal.setBrush(QPalette::All, QPalette::ButtonText, color);
    // The disabled group is the same colour at alpha 100 of 255. It has to be set after the calls
    // with QPalette::All, which cover the disabled group too and would overwrite it.
    color.setAlpha(100);
    pal.setBrush(QPalette::Disabled, QPalette::WindowText, color);
    pal.setBrush(QPalette::Disabled, QPalette::ButtonText, color);
    return pal;
}

// Shortens text to the given width and can keep a trailing asterisk visible. With width 100 and an
// asterisk 6 wide, an overlong "name*" is elided to 94 and the asterisk is appended again. Eliding
// on the right has already cut the original one, so it is not doubled. Text that fits comes back
// unchanged.
QString RoridarerEdada::elidedComboText(const QString &text, const QFontMetrics &metrics,
                                        int width, bool keepAsterisk)
{
    const QLatin1Char asterisk('*');
    if (keepAsterisk && text.endsWith(asterisk) && metrics.horizontalAdvance(text) > width) {
        const int elideWidth = width - metrics.horizontalAdvance(asterisk);
        return metrics.elidedText(text, Qt::ElideRight, elideWidth) + asterisk;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void RoridarerEdada::polish(QWidget *widget)
{
    // The base goes first, so that whatever it installs or sets on the widget can be undone or
    // overridden below.
    QProxyStyle::polish(widget);

    // That style filters the events of tool bars and docks and fights the panel layout.
    if (baseStyle()->inherits("OxygenStyle") || baseStyle()->inherits("Oxygen::Style")) {
        if (qobject_cast<QToolBar *>(widget) || qobject_cast<QDockWidget *>(widget)) {
            // Works because the base has just polished the widget; removing a filter that was not
            // installed is harmless. This step comes before the panel check, so it also reaches
            // tool bars and docks that are not panels.
            widget->removeEventFilter(baseStyle());
            widget->setContentsMargins(0, 0, 0, 0);
        }
    }

    // The answer depends on the parents and properties the widget has right now. Properties such
    // as "panelwidget" must be set before polishing to take effect here.
    if (!isPanelWidget(widget))
        return;

    if (qobject_cast<QDockWidget *>(widget))
        widget->setContentsMargins(0, 0, 0, 0);
    // Layouts then place the widget by its real rectangle instead of the adjusted one a style may
    // report, which would leave gaps between panel items.
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    // The first matching branch wins. A tool button marked "panelwidget_singlerow" gets the 22
    // pixel limit, not the fixed 24, and a status bar with that property becomes 24 rather than 26
    // high.
    if (qobject_cast<QToolButton *>(widget) || qobject_cast<QLineEdit *>(widget)) {
        // Makes Qt repaint on enter and leave. Without it the hover state would not show, and
        // startPanelButtonTransition would have no change to notice.
        widget->setAttribute(Qt::WA_Hover);
        widget->setMaximumHeight(22);
    } else if (auto label = qobject_cast<QLabel *>(widget)) {
        // Labels paint from their own palette instead of asking for a panel primitive, so the
        // panel text colour has to be stored in the widget.
        label->setPalette(makePanelPalette(label->palette(), isLightColored(label)));
    } else if (widget->property("panelwidget_singlerow").toBool()) {
        widget->setFixedHeight(24);
    } else if (qobject_cast<QStatusBar *>(widget)) {
        widget->setFixedHeight(26);
    } else if (qobject_cast<QComboBox *>(widget)) {
        widget->setMaximumHeight(22);
        widget->setAttribute(Qt::WA_Hover);
    }
}

// Puts the same question to isPanelWidget as polish does, so widgets outside panels keep their
// attributes untouched.
void RoridarerEdada::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
    if (!isPanelWidget(widget))
        return;
    widget->setAttribute(Qt::WA_LayoutUsesWidgetRect, false);
    if (qobject_cast<QTabBar *>(widget) || qobject_cast<QToolBar *>(widget)
            || qobject_cast<QComboBox *>(widget)) {
        widget->setAttribute(Qt::WA_Hover, false);
    }
}

// Declaring polish(QWidget *) hides the base's other overloads for calls made through this class,
// and the same holds for unpolish. The overloads without changes are therefore spelled out and
// simply forwarded.
void RoridarerEdada::polish(QApplication *app)
{
    QProxyStyle::polish(app);
}

void RoridarerEdada::unpolish(QApplication *app)
{
    QProxyStyle::unpolish(app);
}

void RoridarerEdada::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
}

QPalette RoridarerEdada::standardPalette() const
{
    return QProxyStyle::standardPalette();
}

QRect RoridarerEdada::subElementRect(SubElement element, const QStyleOption *option,
                                     const QWidget *widget) const
{
    return QProxyStyle::subElementRect(element, option, widget);
}

QStyle::SubControl RoridarerEdada::hitTestComplexControl(ComplexControl control,
                                                         const QStyleOptionComplex *option,
                                                         const QPoint &pos,
                                                         const QWidget *widget) const
{
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
}

// drawToolButton and drawComboBoxLabel take their geometry from here, so any change to a rectangle
// moves both what they paint and where they paint it.
QRect RoridarerEdada::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                     SubControl subControl, const QWidget *widget) const
{
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QPixmap RoridarerEdada::generatedIconPixmap(QIcon::Mode iconMode, const QPixmap &pixmap,
                                            const QStyleOption *option) const
{
    return QProxyStyle::generatedIconPixmap(iconMode, pixmap, option);
}

// Starts from the base value and replaces it for selected metrics. Without a widget the panel
// tests fail and the base value stands, except for the dock metrics, which are fixed.
int RoridarerEdada::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                const QWidget *widget) const
{
    int value = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarItemMargin:
        if (isPanelWidget(widget))
            value = 0;
        break;
    case PM_DefaultFrameWidth:
        // Limited to line edits because drawToolButton asks for the same metric to inset its
        // label, and tool buttons should keep the base's frame width there.
        if (qobject_cast<const QLineEdit *>(widget) && isPanelWidget(widget))
            value = 1;
        break;
    case PM_DockWidgetSeparatorExtent:
    case PM_DockWidgetHandleExtent:
        // Applies with or without a widget, so dock separators are thin in every window that uses
        // this style.
        value = 1;
        break;
    case PM_SplitterWidth:
        // The property alone is enough here; a thin splitter need not sit in a panel.
        // sizeFromContents uses the same test, and the two should agree.
        if (hasProperty(widget, "minisplitter"))
            value = 1;
        break;
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
    case PM_MenuBarHMargin:
    case PM_ToolBarFrameWidth:
        if (isPanelWidget(widget))
            value = 1;
        break;
    case PM_ToolBarIconSize:
        if (isPanelWidget(widget))
            value = 16;
        break;
    default:
        break;
    }
    return value;
}

// A splitter marked "minisplitter" gets 1 by 1 regardless of the base. A panel combo box grows in
// width to leave space for the arrow drawComboBox paints: 80 by 22 becomes 94 by 22.
QSize RoridarerEdada::sizeFromContents(ContentsType type, const QStyleOption *option,
                                       const QSize &size, const QWidget *widget) const
{
    QSize newSize = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_Splitter && hasProperty(widget, "minisplitter"))
        return QSize(1, 1);
    if (type == CT_ComboBox && isPanelWidget(widget))
        newSize += QSize(14, 0);
    return newSize;
}

int RoridarerEdada::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    int value = QProxyStyle::styleHint(hint, option, widget, returnData);
    switch (hint) {
    case SH_EtchDisabledText:
        // Menus are named separately since a menu need not have a panel among its ancestors.
        if (isPanelWidget(widget) || qobject_cast<const QMenu *>(widget))
            value = 0;
        break;
    case SH_ItemView_ActivateItemOnSingleClick:
        if (widget) {
            const QVariant activationMode = widget->property("ActivationMode");
            // An unset property is invalid and leaves the base's choice alone. A set one decides
            // either way: true gives 1 and false gives 0, even if the base says otherwise.
            if (activationMode.isValid())
                value = activationMode.toBool();
        }
        break;
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
        // Not tied to panels: item views everywhere under this style step into child items with
        // the arrow keys.
        value = 1;
        break;
    default:
        break;
    }
    return value;
}

QPixmap RoridarerEdada::standardPixmap(StandardPixmap standardPixmap, const QStyleOption *option,
                                       const QWidget *widget) const
{
    // A missing widget is treated like a panel here, the opposite of isPanelWidget, so callers
    // that pass none still get the style's own images.
    if (widget && !isPanelWidget(widget))
        return QProxyStyle::standardPixmap(standardPixmap, option, widget);

    const char *fileName = nullptr;
    switch (standardPixmap) {
    case SP_TitleBarCloseButton:
        fileName = ":/core/images/closebutton.png";
        break;
    case SP_ToolBarHorizontalExtensionButton:
        fileName = ":/core/images/extension.png";
        break;
    default:
        break;
    }
    if (fileName) {
        const QPixmap pixmap = ImageCache::pixmap(QLatin1String(fileName));
        // An image that cannot be loaded gives a null pixmap; falling through to the base avoids
        // handing out an empty one.
        if (!pixmap.isNull())
            return pixmap;
    }
    return QProxyStyle::standardPixmap(standardPixmap, option, widget);
}

QIcon RoridarerEdada::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                   const QWidget *widget) const
{
    // Panels get the style's own extension image here too, as from
    // standardPixmap; the menu bar asks for it while the window is built, and
    // this one is read only when first painted.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && (!widget || isPanelWidget(widget)))
        return ImageCache::icon(QLatin1String(":/core/images/extension.png"));
    QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    if (standardIcon != SP_ComputerIcon)
        return icon;
    // Some base styles offer only small computer icons.
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    // Sizes 16 and 22 lead to the replacement, while 16 and 48 keep the base icon. none_of is true
    // for an empty list, so an icon that reports no sizes is replaced too.
    if (std::none_of(sizes.cbegin(), sizes.cend(),
                     [](const QSize &size) { return size.width() >= 32; })) {
        icon = ImageCache::icon(QLatin1String(":/core/images/Desktop.png"));
    }
    return icon;
}

// Draws a light and a dark line side by side, which look like a groove. In a rect from x 0 to 49
// the light line is at 49 and the dark one at 48; with reverse the dark one moves to 0 and the
// light one stays. The painter keeps the last pen, so a caller that needs its own must save and
// restore around the call.
void RoridarerEdada::paintButtonSeparator(QPainter *painter, const QRect &rect, bool reverse)
{
    QLinearGradient grad(rect.topRight(), rect.bottomRight());
    grad.setColorAt(0, QColor(255, 255, 255, 20));
    grad.setColorAt(0.4, QColor(255, 255, 255, 60));
    grad.setColorAt(0.7, QColor(255, 255, 255, 50));
    grad.setColorAt(1, QColor(255, 255, 255, 40));
    painter->setPen(QPen(grad, 0));
    painter->drawLine(rect.topRight(), rect.bottomRight());

    // Setting a colour at a position already in use replaces that stop. The pen used above holds
    // its own copy of the gradient, so reusing the object does not affect it.
    grad.setColorAt(0, QColor(0, 0, 0, 30));
    grad.setColorAt(0.4, QColor(0, 0, 0, 70));
    grad.setColorAt(0.7, QColor(0, 0, 0, 70));
    grad.setColorAt(1, QColor(0, 0, 0, 40));
    painter->setPen(QPen(grad, 0));
    if (reverse)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    else
        painter->drawLine(rect.topRight() - QPoint(1, 0), rect.bottomRight() - QPoint(1, 0));
}

// Compares this paint with the previous one and starts a fade if the hover or checked state
// changed. A style option describes just the present, so the last state and size are kept as
// dynamic properties on the widget; that is why the const is cast away.
void RoridarerEdada::startPanelButtonTransition(const QStyleOption *option,
                                                const QWidget *widget) const
{
    auto w = const_cast<QWidget *>(widget);
    const int oldState = w->property("_q_stylestate").toInt();
    const QRect oldRect = w->property("_q_stylerect").toRect();
    const QRect newRect = w->rect();
    // Stored before the early returns below, so that the next paint compares with this one even
    // when no fade starts.
    w->setProperty("_q_stylestate", int(option->state));
    w->setProperty("_q_stylerect", newRect);

    // On the first paint the stored rect is null and differs from the real one, so a button does
    // not fade in when it appears. After a resize, images made for the old size would no longer
    // fit, hence the stop.
    if (oldRect != newRect) {
        d->animator.stopAnimation(widget);
        return;
    }
    // Pressing a button changes neither bit and shows at once; moving the mouse onto it flips
    // State_MouseOver and fades. An empty rect is refused because an image of that size could not
    // be painted on.
    const int changing = int(State_On | State_MouseOver);
    if ((int(option->state) & changing) == (oldState & changing) || option->rect.isEmpty())
        return;

    QImage startImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    QImage endImage(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    // Zero is fully transparent in this format. New images hold undefined pixels, which would
    // otherwise show wherever the panel paints nothing.
    startImage.fill(0);
    endImage.fill(0);

    auto transition = new Transition;
    transition->setWidget(w);

    // The images are painted at their own origin.
    QStyleOption opt = *option;
    opt.rect = QRect(QPoint(0, 0), option->rect.size());
    // State_Animating marks these offscreen paints. It keeps drawPrimitive from calling back into
    // this function and makes drawPanelButtonTool paint the plain state instead of a running
    // animation.
    opt.state = State(oldState) | State(State_Animating);
    QPainter startPainter(&startImage);
    // If the state changes again during a fade, the new one starts from what the old one shows at
    // this moment, so the button does not jump. The frame must be painted before the animation is
    // stopped.
    if (Animation *running = d->animator.animationFor(widget)) {
        running->paint(&startPainter, &opt);
        d->animator.stopAnimation(widget);
    } else {
        drawPrimitive(PE_PanelButtonTool, &opt, &startPainter, widget);
    }
    startPainter.end();
    transition->setStartImage(startImage);
    d->animator.startAnimation(transition);

    // The flag is essential here: the new animation is already registered, and without it the end
    // image would be painted from that animation instead of from the new state.
    opt.state = option->state | State(State_Animating);
    QPainter endPainter(&endImage);
    drawPrimitive(PE_PanelButtonTool, &opt, &endPainter, widget);
    endPainter.end();
    transition->setEndImage(endImage);

    // Depends on the state being left: the mouse entering a button gives 75, leaving it gives 150,
    // so the highlight comes quickly and goes slowly. Checking a button under the mouse also gives
    // 150.
    transition->setDuration(oldState & State_MouseOver ? 150 : 75);
    transition->setStartTime(QTime::currentTime());
}

void RoridarerEdada::drawPanelButtonTool(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const
{
    // A fade in progress replaces the normal painting, unless the call comes from
    // startPanelButtonTransition, which needs the plain look of one state.
    Animation *animation = d->animator.animationFor(widget);
    if (!(option->state & State_Animating) && animation) {
        animation->paint(painter, option);
        return;
    }

    const QRect r = option->rect;
    painter->save();
    if (option->state & (State_Sunken | State_On)) {
        QColor shade = option->palette.base().color();
        // Inverts the brightness of the base colour, so the shade contrasts with it: a base value
        // of 255 gives 0 and a value of 40 gives 215. The alpha of 40 keeps it faint.
        shade.setHsv(shade.hue(), shade.saturation(), 255 - shade.value(), 40);
        painter->fillRect(r, shade);
        painter->setPen(QColor(0, 0, 0, 30));
        painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.topRight(), r.bottomRight());
    } else if (option->state & State_Enabled && option->state & State_MouseOver) {
        fillWithThemeColor(painter, r, Theme::PanelButtonToolBackgroundColorHover);
    } else if (hasProperty(widget, "highlightWidget")) {
        painter->fillRect(r, QColor(0, 0, 0, 128));
    }
    // Shown when focus was moved by keyboard, so a mouse click leaves no ring. It lies on top of
    // whichever background was chosen above.
    if (option->state & State_HasFocus && option->state & State_KeyboardFocusChange) {
        QColor highlight = option->palette.highlight().color();
        highlight.setAlphaF(0.4);
        // The pen takes its own lightened copy of the colour, so lowering the alpha afterwards
        // changes the fill and not the outline.
        painter->setPen(QPen(highlight.lighter(150), 1));
        highlight.setAlphaF(0.3);
        painter->setBrush(highlight);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawRoundedRect(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    }
    painter->restore();
}

static void drawToolBarHandle(const QStyleOption *option, QPainter *painter)
{
    const QRect r = option->rect;
    const bool horizontal = option->state & QStyle::State_Horizontal;
    const int length = horizontal ? r.height() : r.width();
    QPainterPath path;
    // Dots sit 6 pixels apart, starting 6 from the edge. A length of 24 gives dots at 6 and 12,
    // and a length of 14 or less gives none.
    for (int along = 6; along < length - 8; along += 6) {
        if (horizontal)
            path.addRect(r.x() + 2, r.y() + along, 2, 2);
        else
            path.addRect(r.x() + along, r.y() + 2, 2, 2);
    }

    QColor light = StyleHelper::baseColor();
    light.setAlphaF(0.4);
    QColor dark = StyleHelper::borderColor();
    dark.setAlphaF(0.4);

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillPath(path, light);
    // The translations add up, so the same path is painted at offsets 0, 1, 3 and 4. Light and
    // dark alternate, which makes two raised dots out of each entry in the path.
    painter->translate(1, 1);
    painter->fillPath(path, dark);
    painter->translate(2, 2);
    painter->fillPath(path, light);
    painter->translate(1, 1);
    painter->fillPath(path, dark);
    painter->restore();
}

// Paints without checking the widget again; drawPrimitive has already established that it is a
// panel and started any transition.
void RoridarerEdada::drawPanelPrimitive(PrimitiveElement element, const QStyleOption *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const QRect r = option->rect;
    switch (element) {
    case PE_PanelButtonTool:
        drawPanelButtonTool(option, painter, widget);
        break;
    case PE_PanelLineEdit: {
        painter->save();
        // The fill stays one pixel inside so that it does not show past the edge of the frame
        // image drawn over it.
        const QRect filledRect = r.adjusted(1, 1, -1, -1);
        painter->setBrushOrigin(filledRect.topLeft());
        painter->fillRect(filledRect, option->palette.base());
        const QImage frame = ImageCache::image(StyleHelper::dpiSpecificImageFile(QLatin1String(
            option->state & State_Enabled ? ":/core/images/inputfield.png"
                                          : ":/core/images/inputfield_disabled.png")));
        StyleHelper::drawCornerImage(frame, painter, r, 5, 5, 5, 5);
        if (option->state & (State_HasFocus | State_MouseOver)) {
            QColor outline = StyleHelper::baseColor();
            // Focus outranks hover: a field with both gets alpha 100, one that is merely hovered
            // gets 50.
            outline.setAlpha(option->state & State_HasFocus ? 100 : 50);
            painter->setPen(QPen(outline, 1));
            painter->drawRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
        }
        painter->restore();
        break;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        StyleHelper::drawArrow(element, painter, option);
        break;
    case PE_IndicatorDockWidgetResizeHandle:
        fillWithThemeColor(painter, r, Theme::DockWidgetResizeHandleColor);
        break;
    case PE_FrameDockWidget:
        // Calls QCommonStyle directly to go around the base style, whose own dock frame would not
        // match the panels.
        QCommonStyle::drawPrimitive(element, option, painter, widget);
        break;
    // Left empty on purpose of the look: passing it on would let the base draw a frame around each
    // status bar item.
    case PE_FrameStatusBarItem:
        break;
    case PE_IndicatorToolBarHandle:
        drawToolBarHandle(option, painter);
        break;
    case PE_IndicatorToolBarSeparator: {
        painter->save();
        if (option->state & State_Horizontal) {
            QColor separator = StyleHelper::borderColor();
            separator.setAlpha(100);
            painter->setPen(separator);
            // In a horizontal bar the separator is a vertical line, 6 pixels short at both ends.
            // With a top of 0 and a height of 24, bottom is 23 and the line runs from 6 to 17.
            const int x = r.left() + r.width() / 2;
            painter->drawLine(x, r.top() + 6, x, r.bottom() - 6);
        } else {
            painter->setPen(option->palette.window().color().darker(110));
            const int y = r.top() + r.height() / 2;
            painter->drawLine(r.left() + 6, y, r.right() - 6, y);
        }
        painter->restore();
        break;
    }
    case PE_PanelStatusBar:
        painter->save();
        if (Utils::isFlatThemeStyle()) {
            fillWithThemeColor(painter, r, Theme::PanelStatusBarBackgroundColor);
        } else {
            // The gradient covers the whole rect first; the pale line on the second row and the
            // darker border on the top row then go over it.
            painter->fillRect(r, StyleHelper::statusBarGradient(r));
            painter->setPen(QColor(255, 255, 255, 60));
            painter->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
            painter->setPen(StyleHelper::borderColor().darker(110));
            painter->drawLine(r.topLeft(), r.topRight());
        }
        painter->restore();
        break;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        break;
    }
}

void RoridarerEdada::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (!isPanelWidget(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Must come before the painting below, so that this very paint already shows the first frame
    // of a new fade. Offscreen paints carry State_Animating and skip it, which ends the recursion.
    if (element == PE_PanelButtonTool && widget && !(option->state & State_Animating))
        startPanelButtonTransition(option, widget);
    drawPanelPrimitive(element, option, painter, widget);
}

void RoridarerEdada::drawMenuBarItem(const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    // An option of another type gives null and nothing is painted.
    const auto mbi = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!mbi)
        return;
    const QRect r = option->rect;
    const bool enabled = mbi->state & State_Enabled;

    painter->save();
    // Without the flat style the gradient is laid out over the full menu bar and painted just
    // within this item, so neighbouring items join without a seam.
    if (Utils::isFlatThemeStyle())
        fillWithThemeColor(painter, r, Theme::MenuBarItemBackgroundColor);
    else
        StyleHelper::menuGradient(painter, widget ? widget->rect() : r, r);

    QStyleOptionMenuItem item = *mbi;
    const QColor textColor = Utils::globalThemeColor(enabled ? Theme::MenuBarItemTextColorNormal
                                                : Theme::MenuBarItemTextColorDisabled);
    // ButtonText is the role used for menu bar text. The change goes into a copy because the
    // option is const.
    if (textColor.isValid())
        item.palette.setBrush(QPalette::ButtonText, textColor);
    QCommonStyle::drawControl(CE_MenuBarItem, &item, painter, widget);

    // An open or highlighted item is painted over the normal one. The gradient covers the text
    // drawn just before, which is why the text is drawn again at the end.
    if (mbi->state & (State_Sunken | State_Selected)) {
        const QColor base = StyleHelper::baseColor();
        QLinearGradient grad(r.topLeft(), r.bottomLeft());
        grad.setColorAt(0, base.lighter(120));
        grad.setColorAt(1, base.lighter(130));
        painter->fillRect(r.adjusted(1, 1, -1, 0), grad);

        QColor border = StyleHelper::borderColor().lighter(120);
        painter->setPen(QPen(border, 0));
        painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom());
        painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        // The border lines stop short of the top corners; faint points there make the corners look
        // rounded.
        border.setAlpha(60);
        painter->setPen(border);
        painter->drawPoint(r.topLeft());
        painter->drawPoint(r.topRight());

        int flags = Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine;
        // Follows the platform's setting for shortcut underlines. In either case the ampersand
        // itself is not shown.
        flags |= styleHint(SH_UnderlineShortcut, mbi, widget) ? Qt::TextShowMnemonic
                                                               : Qt::TextHideMnemonic;
        painter->setPen(enabled ? QColor(0, 0, 0, 60) : QColor(Qt::gray));
        // A translucent copy one pixel lower serves as a shadow, so it has to be drawn before the
        // text proper.
        painter->drawText(r.translated(0, 1), flags, mbi->text);
        painter->setPen(enabled ? QColor(Qt::white) : QColor(Qt::gray));
        painter->drawText(r, flags, mbi->text);
    }
    painter->restore();
}

// Paints icon and text, while drawComboBox paints the background and arrow; QComboBox requests the
// two separately, the label last.
void RoridarerEdada::drawComboBoxLabel(const QStyleOption *option, QPainter *painter,
                                       const QWidget *widget) const
{
    const auto cb = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!cb)
        return;
    QRect editRect = subControlRect(CC_ComboBox, cb, SC_ComboBoxEditField, widget);

    painter->save();
    if (!cb->currentIcon.isNull() && !hasProperty(widget, "hideicon")) {
        const QIcon::Mode mode = cb->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = cb->currentIcon.pixmap(cb->iconSize, mode);
        const QSize boxSize(cb->iconSize.width() + 4, editRect.height());
        const QRect iconRect = alignedRect(cb->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                           boxSize, editRect);
        if (cb->editable)
            painter->fillRect(iconRect, cb->palette.brush(QPalette::Base));
        drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);

        const int shift = cb->iconSize.width() + 4;
        // Moves the text past the icon in reading direction. A 16 pixel icon shifts it by 20, to
        // the right normally and to the left in a right-to-left layout. The icon's own rect was
        // computed earlier and is unaffected.
        editRect.translate(cb->direction == Qt::RightToLeft ? -shift : shift, 0);
        // Room for the arrow.
        editRect.adjust(0, 0, -13, 0);
    }

    const QString text = elidedComboText(cb->currentText, option->fontMetrics, editRect.width(),
                                         hasProperty(widget, "notelideasterisk"));
    const QRect textRect = editRect.adjusted(1, 0, -1, 0);
    const int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (themeFlag(Theme::ComboBoxDrawTextShadow) && option->state & State_Enabled) {
        painter->setPen(QColor(0, 0, 0, 70));
        painter->drawText(textRect, alignment, text);
    }
    if (!(option->state & State_Enabled))
        painter->setOpacity(0.8);
    QColor textColor = Utils::globalThemeColor(Theme::ComboBoxTextColor);
    // The same fallback as in makePanelPalette, so combo box text matches the labels beside it
    // when the theme defines no colour.
    if (!textColor.isValid())
        textColor = StyleHelper::panelTextColor(isLightColored(widget));
    painter->setPen(textColor);
    painter->drawText(textRect, alignment, text);
    painter->restore();
}

void RoridarerEdada::drawToolBar(const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    const QRect r = option->rect;
    const bool horizontal = option->state & State_Horizontal;
    const bool light = isLightColored(widget);

    QRect gradientSpan;
    if (widget) {
        const QWidget *window = widget->window();
        // The rectangle of the whole window in this widget's coordinates. A tool bar 30 pixels
        // below the window's top gets a span starting at y -30. Bars in one window thus show parts
        // of a single gradient. Without a widget the span remains null.
        gradientSpan = QRect(widget->mapFromGlobal(window->mapToGlobal(QPoint(0, 0))),
                             window->size());
    }

    painter->save();
    if (Utils::isFlatThemeStyle())
        fillWithThemeColor(painter, r, Theme::ToolBarBackgroundColor);
    else if (horizontal)
        StyleHelper::horizontalGradient(painter, gradientSpan, r, light);
    else
        StyleHelper::verticalGradient(painter, gradientSpan, r, light);

    painter->setPen(light ? QColor(0x888888) : StyleHelper::borderColor());
    const QColor white(255, 255, 255, light ? 180 : 40);
    if (horizontal) {
        // Chooses the edge that carries the border. With "topBorder" it is the top row with the
        // pale line right under it; otherwise the border is on the bottom row and the pale line on
        // the top one.
        if (hasProperty(widget, "topBorder")) {
            painter->drawLine(r.topLeft(), r.topRight());
            painter->setPen(white);
            painter->drawLine(r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1));
        } else {
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->setPen(white);
            painter->drawLine(r.topLeft(), r.topRight());
        }
    } else {
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.topRight(), r.bottomRight());
    }
    painter->restore();
}

static void drawSizeGrip(const QStyleOption *option, QPainter *painter)
{
    const QRect r = option->rect;
    // The grip is drawn as a square on the shorter side. The translation below pushes it to the
    // far end of the longer side, so it stays in the corner.
    const int s = qMin(r.width(), r.height());
    QColor dark(Qt::white);
    dark.setAlphaF(0.1);

    painter->save();
    if (r.height() > r.width())
        painter->translate(0, r.height() - r.width());
    else
        painter->translate(r.width() - r.height(), 0);
    painter->setPen(dark);
    // Four diagonals, each starting and ending 4 pixels further in. For a 12 by 12 rect at the
    // origin they run from 0,12 to 12,0, then 4,12 to 12,4, then 8,12 to 12,8, and the last
    // shrinks to a point.
    for (int i = 0; i < 4; ++i) {
        if (option->direction == Qt::RightToLeft)
            painter->drawLine(r.left(), r.top() + 4 * i, r.left() + s - 4 * i, s);
        else
            painter->drawLine(r.left() + 4 * i, s, s, r.top() + 4 * i);
    }
    painter->restore();
}

void RoridarerEdada::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    // Menus are let through although they need not be panels, so that their items get the theme's
    // text colours. Other elements of a menu fall to the base in the default branch.
    if (!isPanelWidget(widget) && !qobject_cast<const QMenu *>(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    switch (element) {
    case CE_TabBarTabShape:
        if (const auto tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            // The first tab is widened by one pixel at its leading edge, left or right depending
            // on the layout direction, provided no corner widget takes up that place. Other tabs
            // go to the base unchanged.
            if (tab->version >= 3 && tab->cornerWidgets == QStyleOptionTab::NoCornerWidgets
                    && (tab->position == QStyleOptionTab::Beginning
                        || tab->position == QStyleOptionTab::OnlyOneTab)) {
                QStyleOptionTab adjusted = *tab;
                if (option->direction == Qt::LeftToRight)
                    adjusted.rect.adjust(-1, 0, 0, 0);
                else
                    adjusted.rect.adjust(0, 0, 1, 0);
                QProxyStyle::drawControl(element, &adjusted, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        break;
    case CE_MenuItem:
        if (const auto mi = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            const QColor color = Utils::globalThemeColor(mi->state & State_Enabled
                                            ? Theme::MenuItemTextColorNormal
                                            : Theme::MenuItemTextColorDisabled);
            // Menu items take their text from the Text role, unlike menu bar items. If the theme
            // has no colour, the option goes to the base as it came.
            if (color.isValid()) {
                QStyleOptionMenuItem item = *mi;
                item.palette.setBrush(QPalette::Text, color);
                QProxyStyle::drawControl(element, &item, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        break;
    case CE_MenuBarItem:
        drawMenuBarItem(option, painter, widget);
        break;
    case CE_MenuBarEmptyArea:
        if (Utils::isFlatThemeStyle()) {
            fillWithThemeColor(painter, option->rect, Theme::MenuBarEmptyAreaBackgroundColor);
        } else {
            StyleHelper::menuGradient(painter, option->rect, option->rect);
            painter->save();
            painter->setPen(StyleHelper::borderColor());
            // The half pixel offset puts the line on pixel centres, so it stays sharp if the
            // painter smooths edges.
            painter->drawLine(QPointF(option->rect.bottomLeft()) + QPointF(0.5, 0.5),
                              QPointF(option->rect.bottomRight()) + QPointF(0.5, 0.5));
            painter->restore();
        }
        break;
    case CE_SizeGrip:
        drawSizeGrip(option, painter);
        break;
    case CE_Splitter:
        if (Utils::isFlatThemeStyle())
            fillWithThemeColor(painter, option->rect, Theme::SplitterColor);
        else
            painter->fillRect(option->rect, StyleHelper::borderColor());
        break;
    case CE_ComboBoxLabel:
        drawComboBoxLabel(option, painter, widget);
        break;
    case CE_ToolBar:
        drawToolBar(option, painter, widget);
        break;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
        break;
    }
}

// Paints in order the optional separator, the button panel, the label and the menu arrow. A button
// with a separate menu area is treated as two halves with flags of their own.
void RoridarerEdada::drawToolButton(const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto toolbutton = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    if (!toolbutton)
        return;

    const bool reverse = option->direction == Qt::RightToLeft;
    if (hasProperty(widget, "showborder"))
        paintButtonSeparator(painter, option->rect, reverse);

    const QRect button = subControlRect(CC_ToolButton, toolbutton, SC_ToolButton, widget);
    QRect menuarea = subControlRect(CC_ToolButton, toolbutton, SC_ToolButtonMenu, widget);

    State bflags = toolbutton->state & ~State_Sunken;
    // An auto-raise button looks flat until the mouse is over it. This happens before the flags
    // are copied for the menu half, so both halves stay flat together.
    if (bflags & State_AutoRaise && !(bflags & State_MouseOver))
        bflags &= ~State_Raised;
    State mflags = bflags;
    // The pressed look goes to the half that is active. Pressing the arrow sinks the menu area and
    // leaves the main part as it was.
    if (toolbutton->state & State_Sunken) {
        if (toolbutton->activeSubControls & SC_ToolButton)
            bflags |= State_Sunken;
        if (toolbutton->activeSubControls & SC_ToolButtonMenu)
            mflags |= State_Sunken;
    }

    QStyleOption tool = *toolbutton;
    tool.rect = button;
    tool.state = bflags;
    // Goes through drawPrimitive and not straight to the painting function, since that is where
    // the hover fade is started.
    drawPrimitive(PE_PanelButtonTool, &tool, painter, widget);

    QStyleOptionToolButton label = *toolbutton;
    label.palette = makePanelPalette(option->palette, isLightColored(widget));
    // Has to follow makePanelPalette, which sets the same role and would wipe out the red.
    if (hasProperty(widget, "highlightWidget"))
        label.palette.setColor(QPalette::ButtonText, Qt::red);
    const int fw = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = button.adjusted(fw, fw, -fw, -fw);
    drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if (toolbutton->subControls & SC_ToolButtonMenu) {
        tool.state = mflags;
        tool.rect = menuarea.adjusted(1, 1, -1, -1);
        // The dividing line appears when the menu half is pressed, checked or raised; an idle
        // auto-raise button shows just the arrow.
        if (mflags & (State_Sunken | State_On | State_Raised)) {
            painter->setPen(Qt::gray);
            painter->drawLine(tool.rect.topLeft(), tool.rect.bottomLeft());
            if (mflags & State_Sunken)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(0, 0, 0, 50));
            else if (mflags & State_MouseOver)
                painter->fillRect(tool.rect.adjusted(0, -1, 1, 1), QColor(255, 255, 255, 50));
        }
        tool.rect = tool.rect.adjusted(2, 2, -2, -2);
        drawPrimitive(PE_IndicatorArrowDown, &tool, painter, widget);
    } else if (toolbutton->features & QStyleOptionToolButton::HasMenu
               && widget && !widget->property("noArrow").toBool()) {
        QStyleOptionToolButton arrow = *toolbutton;
        arrow.palette = makePanelPalette(option->palette, false);
        const QRect r = toolbutton->rect;
        // A small mark near the lower right corner, for buttons whose menu has no area of its own.
        // On a 32 by 24 button at the origin it is a 6 by 6 square at 23,14.
        arrow.rect = QRect(r.right() - 8, r.height() - 10, 6, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}

// Paints separators, button panel and arrow; the text and icon follow in drawComboBoxLabel.
void RoridarerEdada::drawComboBox(const QStyleOptionComplex *option, QPainter *painter,
                                  const QWidget *widget) const
{
    const auto cb = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!cb)
        return;

    const QRect r = option->rect;
    const bool isEmpty = cb->currentText.isEmpty() && cb->currentIcon.isNull();
    const bool reverse = option->direction == Qt::RightToLeft;
    const bool drawborder = !hasProperty(widget, "hideborder");
    const bool drawleftborder = hasProperty(widget, "drawleftborder");

    painter->save();
    if (drawborder) {
        paintButtonSeparator(painter, r, reverse);
        // Shrinks the rect to its two leftmost columns, so the routine for the right edge draws
        // its pair of lines at the left edge.
        if (drawleftborder)
            paintButtonSeparator(painter, r.adjusted(0, 0, -r.width() + 2, 0), reverse);
    }

    QStyleOption panel = *option;
    if (isEmpty)
        panel.state &= ~(State_Enabled | State_Sunken);
    painter->save();
    if (drawborder)
        painter->setClipRect(r.adjusted(drawleftborder ? 2 : 0, 0, -2, 0));
    drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    painter->restore();

    // With a 100 by 24 box at the origin, right is 99 and the centre row is 11, so the arrow's
    // rect starts at 87,8.
    QRect arrowRect(reverse ? r.left() + 12 : r.right() - 12, r.center().y() - 3, 9, 9);
    if (hasProperty(widget, "alignarrow")) {
        const int labelWidth = option->fontMetrics.horizontalAdvance(cb->currentText);
        // Puts the arrow right behind the text but keeps it inside the box. At a width of 100, a
        // 40 pixel label gives x 50, and a 90 pixel label is held at 84. The mirrored layout
        // computes from the other side and stops at 4.
        const int x = reverse ? qMax(r.width() - labelWidth - 14, 4)
                              : qMin(labelWidth + 10, r.width() - 16);
        arrowRect.moveLeft(x);
    }
    if (option->state & State_On) {
        // Asks the base explicitly: this class reports 0 for both shifts in panels, so its own
        // pixelMetric would leave the arrow where it is.
        arrowRect.translate(QProxyStyle::pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                            QProxyStyle::pixelMetric(PM_ButtonShiftVertical, option, widget));
    }

    QStyleOption arrowOpt = *option;
    arrowOpt.rect = arrowRect;
    if (isEmpty)
        arrowOpt.state &= ~(State_Enabled | State_Sunken);
    // When the list pops up over the box, two arrows are drawn, 3 pixels above and 3 below the
    // usual spot; the second move is 6 because it starts from the first.
    if (styleHint(SH_ComboBox_Popup, option, widget)) {
        arrowOpt.rect.translate(0, -3);
        drawPrimitive(PE_IndicatorArrowUp, &arrowOpt, painter, widget);
        arrowOpt.rect.translate(0, 6);
        drawPrimitive(PE_IndicatorArrowDown, &arrowOpt, painter, widget);
    } else {
        drawPrimitive(PE_IndicatorArrowDown, &arrowOpt, painter, widget);
    }
    painter->restore();
}

// Outside panels the base draws the control whole. Inside, tool buttons and combo boxes are
// assembled here, and their parts come back through drawPrimitive and drawControl.
void RoridarerEdada::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    if (!isPanelWidget(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    switch (control) {
    case CC_ToolButton:
        drawToolButton(option, painter, widget);
        break;
    case CC_ComboBox:
        drawComboBox(option, painter, widget);
        break;
    default:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        break;
    }
}

} // namespace Internal
} // namespace Core
