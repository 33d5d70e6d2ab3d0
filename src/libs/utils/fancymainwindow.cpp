/*
 * Manages a main window's dock widgets, giving them title bars that can collapse until the pointer
 * rests near the top. Hovering in a dock starts a timer, whose timeout activates the title bar;
 * leaving collapses it again. A dynamic property on each dock remembers whether it should be
 * visible, separately from whether it is visible right now, so floating docks can be hidden and
 * shown along with the main window. That property, the window state and the auto-hide choice are
 * what gets saved and restored. The auto-hide action is the single source for that choice: title
 * bars ask the window for it whenever they compute their look.
 */
#include "fancymainwindow.h"

#include "orbassert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

static const char stateKey[] = "State";
static const char autoHideTitleBarsKey[] = "AutoHideTitleBars";
// Name of the dynamic property that holds a dock's wanted visibility.
static const char dockWidgetActiveState[] = "DockWidgetActiveState";
// QMainWindow::restoreState() rejects a state saved under a different number and leaves the layout
// as it is.
static const int settingsVersion = 2;

namespace Utils {

class TitleBarWidget;

struct FancyMainWindowPrivate
{
    explicit FancyMainWindowPrivate(FancyMainWindow *parent);

    FancyMainWindow *q;
    // While false, visibility changes do not touch the remembered state of the docks.
    bool handleDockVisibilityChanges = true;
    // The actions are members without a parent. Menus merely refer to them, so nothing else may
    // delete them, and they go away with this struct.
    QAction menuSeparator1;
    QAction menuSeparator2;
    QAction resetLayoutAction;
    QDockWidget *toolBarDockWidget = nullptr;
    QAction autoHideTitleBars;
};

class DockWidgetTitleButton : public QAbstractButton
{
public:
    explicit DockWidgetTitleButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        ensurePolished();
        // The button is square, with the margin on both sides of the icon: margin 2 and a 16 by 16
        // icon give 20 by 20. Without an icon only the margins remain.
        int size = 2 * style()->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, this);
        if (!icon().isNull()) {
            const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
            const QSize sz = icon().actualSize(QSize(iconSize, iconSize));
            size += qMax(sz.width(), sz.height());
        }
        return QSize(size, size);
    }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.state |= QStyle::State_AutoRaise;
        opt.icon = icon();
        opt.subControls = QStyle::SC_None;
        opt.activeSubControls = QStyle::SC_None;
        opt.features = QStyleOptionToolButton::None;
        opt.arrowType = Qt::NoArrow;
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        opt.iconSize = QSize(size, size);
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
    }
};

class DockWidget;

// Title bar with two sizes: full height when its controls show, zero height when they do not. Both
// size hints and the visibility of the children depend on showsControls(), so they agree.
class TitleBarWidget : public QWidget
{
public:
    TitleBarWidget(DockWidget *parent, const QStyleOptionDockWidget &opt);

    void enterEvent(QEvent *event) override;

    void setActive(bool on)
    {
        m_active = on;
        updateButtonVisibility();
    }

    void updateButtonVisibility()
    {
        const bool clickable = showsControls();
        m_titleLabel->setVisible(clickable);
        m_floatButton->setVisible(clickable);
        m_closeButton->setVisible(clickable);
    }

    // True for an active bar, and for every bar once auto-hiding is off. Defined further down
    // because it needs the complete DockWidget class.
    bool showsControls() const;

    QSize sizeHint() const override
    {
        ensurePolished();
        return showsControls() ? m_maximumActiveSize : m_maximumInactiveSize;
    }

    QSize minimumSizeHint() const override
    {
        ensurePolished();
        return showsControls() ? m_minimumActiveSize : m_minimumInactiveSize;
    }

    DockWidget *m_dockWidget;
    bool m_active = true;
    QSize m_minimumActiveSize;
    QSize m_maximumActiveSize;
    QSize m_minimumInactiveSize;
    QSize m_maximumInactiveSize;
    QLabel *m_titleLabel;
    DockWidgetTitleButton *m_floatButton;
    DockWidgetTitleButton *m_closeButton;
};

class DockWidget : public QDockWidget
{
public:
    DockWidget(QWidget *inner, FancyMainWindow *parent);

    bool eventFilter(QObject *, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

    void onHoverTimeout();
    void onFloatingChanged(bool floating);

    // Set in the initialiser list, before the title bar is built, because the title bar's
    // constructor already reads the auto-hide choice through it.
    FancyMainWindow *q;

private:
    QPoint m_startPos;
    TitleBarWidget *m_titleBar;
    QTimer m_timer;
};

TitleBarWidget::TitleBarWidget(DockWidget *parent, const QStyleOptionDockWidget &opt)
    : QWidget(parent), m_dockWidget(parent)
{
    m_titleLabel = new QLabel(this);

    m_floatButton = new DockWidgetTitleButton(this);
    m_floatButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton, &opt, parent));

    m_closeButton = new DockWidgetTitleButton(this);
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, &opt, parent));

    // Must follow the creation of the label and both buttons, which it shows or hides.
    setActive(false);

    // A 20 pixel button gives an active bar 22 pixels high. The inactive sizes keep the widths but
    // have height 0, which gives the space to the dock's content.
    const int h = m_closeButton->sizeHint().height() + 2;
    m_minimumActiveSize = QSize(10, h);
    m_maximumActiveSize = QSize(10000, h);
    m_minimumInactiveSize = QSize(10, 0);
    m_maximumInactiveSize = QSize(10000, 0);

    auto layout = new QHBoxLayout(this);
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addWidget(m_floatButton);
    layout->addWidget(m_closeButton);
    setLayout(layout);

    setProperty("managed_titlebar", 1);
}

// Entering the bar itself activates it at once, without the hover delay.
void TitleBarWidget::enterEvent(QEvent *event)
{
    setActive(true);
    QWidget::enterEvent(event);
}

bool TitleBarWidget::showsControls() const
{
    return m_active || !m_dockWidget->q->autoHideTitleBars();
}

DockWidget::DockWidget(QWidget *inner, FancyMainWindow *parent)
    : QDockWidget(parent), q(parent)
{
    setWidget(inner);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable
                | QDockWidget::DockWidgetClosable);
    // The object name identifies the dock in the saved window state and is its key in
    // saveSettings(), so it should be unique and stay the same between runs: "Outline" becomes
    // "OutlineDockWidget".
    setObjectName(inner->objectName() + QLatin1String("DockWidget"));
    setWindowTitle(inner->windowTitle());
    setMouseTracking(true);

    QStyleOptionDockWidget opt;
    initStyleOption(&opt);
    m_titleBar = new TitleBarWidget(this, opt);
    m_titleBar->m_titleLabel->setText(inner->windowTitle());
    setTitleBarWidget(m_titleBar);

    m_timer.setSingleShot(true);
    // Single shot and restarted by further moves, so it fires once the pointer has been still for
    // half a second.
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &DockWidget::onHoverTimeout);

    connect(this, &QDockWidget::topLevelChanged, this, &DockWidget::onFloatingChanged);

    // triggered comes from user activation and not from setChecked(), so showing a dock from code
    // does not raise it here.
    connect(toggleViewAction(), &QAction::triggered, this, [this] {
        if (isVisible())
            raise();
    });

    // Our own title bar drives the standard buttons, which stay hidden.
    auto origFloatButton = findChild<QAbstractButton *>(QLatin1String("qt_dockwidget_floatbutton"));
    // The buttons are looked up by the names Qt gives them internally. Emitting their clicked
    // signal lets QDockWidget do the floating and closing itself; if one is not found, our button
    // has no effect.
    if (origFloatButton)
        connect(m_titleBar->m_floatButton, &QAbstractButton::clicked,
                origFloatButton, &QAbstractButton::clicked);
    auto origCloseButton = findChild<QAbstractButton *>(QLatin1String("qt_dockwidget_closebutton"));
    if (origCloseButton)
        connect(m_titleBar->m_closeButton, &QAbstractButton::clicked,
                origCloseButton, &QAbstractButton::clicked);
}

// Watches mouse moves across the application, since those over the inner widget go to that widget
// and not to the dock. Returning false lets every event continue to its receiver.
bool DockWidget::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && q->autoHideTitleBars()) {
        auto me = static_cast<QMouseEvent *>(event);
        const int y = me->pos().y();
        const int x = me->pos().x();
        const int h = m_titleBar->m_floatButton->height();
        if (!isFloating() && widget() && 0 <= x && x < widget()->width() && 0 <= y && y <= h) {
            m_timer.start();
            m_startPos = mapToGlobal(me->pos());
        }
    }
    return false;
}

void DockWidget::enterEvent(QEvent *event)
{
    // Installed only while the pointer is inside the dock; leaveEvent() removes it. Installing the
    // same filter again does not make it run twice.
    QApplication::instance()->installEventFilter(this);
    QDockWidget::enterEvent(event);
}

void DockWidget::leaveEvent(QEvent *event)
{
    // A floating dock keeps its title bar when the pointer leaves. For a docked one the pending
    // timer is stopped too, so that the bar does not open after the pointer has gone.
    if (!isFloating()) {
        m_timer.stop();
        m_titleBar->setActive(false);
    }
    QApplication::instance()->removeEventFilter(this);
    QDockWidget::leaveEvent(event);
}

void DockWidget::onHoverTimeout()
{
    // Manhattan length adds both axes: an offset of 2 and 1 gives 3 and opens the bar, while 2 and
    // 2 gives 4 and does not.
    const QPoint dist = m_startPos - QCursor::pos();
    if (!isFloating() && dist.manhattanLength() < 4)
        m_titleBar->setActive(true);
}

void DockWidget::onFloatingChanged(bool floating)
{
    // A dock that starts floating shows its bar at once; one that is docked again collapses it,
    // unless auto-hiding is off.
    m_titleBar->setActive(floating);
}

FancyMainWindowPrivate::FancyMainWindowPrivate(FancyMainWindow *parent)
    : q(parent),
      resetLayoutAction(FancyMainWindow::tr("Reset to Default Layout"), nullptr),
      autoHideTitleBars(FancyMainWindow::tr("Automatically Hide View Title Bars"), nullptr)
{
    menuSeparator1.setSeparator(true);
    menuSeparator2.setSeparator(true);

    autoHideTitleBars.setCheckable(true);
    // Checked before the connection below exists, so setting the default does not run the handler.
    autoHideTitleBars.setChecked(true);

    QObject::connect(&autoHideTitleBars, &QAction::toggled, q, [this](bool) {
        const QList<QDockWidget *> docks = q->dockWidgets();
        for (QDockWidget *dock : docks) {
            // dynamic_cast, because TitleBarWidget has no Q_OBJECT macro for qobject_cast to work
            // with. Docks with another title bar, or none, are skipped.
            if (auto titleBar = dynamic_cast<TitleBarWidget *>(dock->titleBarWidget()))
                titleBar->updateButtonVisibility();
        }
    });
}

FancyMainWindow::FancyMainWindow(QWidget *parent)
    : QMainWindow(parent), d(new FancyMainWindowPrivate(this))
{
    connect(&d->resetLayoutAction, &QAction::triggered, this, &FancyMainWindow::resetLayout);
}

FancyMainWindow::~FancyMainWindow()
{
    delete d;
}

// Wraps the widget in a dock owned by this window. The dock is not put into a dock area here,
// which is left to the caller. Object name and title must be set beforehand, as the dock copies
// both in its constructor.
QDockWidget *FancyMainWindow::createDockFor(QWidget *widget)
{
    ORB_ASSERT(widget, return nullptr);
    ORB_CHECK(widget->objectName().size());
    ORB_CHECK(widget->windowTitle().size());

    auto dockWidget = new DockWidget(widget, this);

    connect(dockWidget, &QDockWidget::visibilityChanged, this, [this, dockWidget](bool visible) {
        if (d->handleDockVisibilityChanges)
            dockWidget->setProperty(dockWidgetActiveState, visible);
    });

    // Queued, so the slot runs after the toggle itself has been handled and isVisible() gives the
    // new state.
    connect(dockWidget->toggleViewAction(), &QAction::triggered,
            this, &FancyMainWindow::onDockActionTriggered, Qt::QueuedConnection);

    dockWidget->setProperty(dockWidgetActiveState, true);

    return dockWidget;
}

void FancyMainWindow::onDockActionTriggered()
{
    // The parent of a dock's toggle action is the dock itself.
    auto dw = qobject_cast<QDockWidget *>(sender()->parent());
    if (dw && dw->isVisible())
        dw->raise();
}

// Switch tracking off around temporary visibility changes that should not be remembered. Switching
// it on again takes the current visibility as the wanted one, so do that while the window is
// shown: docks inside a hidden window report themselves as not visible.
void FancyMainWindow::setDockStateTracking(bool enabled)
{
    d->handleDockVisibilityChanges = enabled;
    if (!enabled)
        return;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dockWidget : docks)
        dockWidget->setProperty(dockWidgetActiveState, dockWidget->isVisible());
}

void FancyMainWindow::hideEvent(QHideEvent *event)
{
    Q_UNUSED(event)
    updateFloatingDocks(false);
}

void FancyMainWindow::showEvent(QShowEvent *event)
{
    Q_UNUSED(event)
    updateFloatingDocks(true);
}

void FancyMainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    fillDockMenu(&menu);
    menu.exec(event->globalPos());
}

// Floating docks are windows of their own and are therefore shown and hidden explicitly. Tracking
// is off meanwhile and, after hiding, stays off until the next show. A dock remembered as true is
// hidden, keeps true and comes back; one the user had closed keeps false and stays hidden.
void FancyMainWindow::updateFloatingDocks(bool visible)
{
    d->handleDockVisibilityChanges = false;
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dockWidget : docks) {
        if (dockWidget->isFloating())
            dockWidget->setVisible(visible && dockWidget->property(dockWidgetActiveState).toBool());
    }
    if (visible)
        d->handleDockVisibilityChanges = true;
}

QHash<QString, QVariant> FancyMainWindow::saveSettings() const
{
    QHash<QString, QVariant> settings;
    settings.insert(QLatin1String(stateKey), saveState(settingsVersion));
    settings.insert(QLatin1String(autoHideTitleBarsKey), d->autoHideTitleBars.isChecked());
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *dockWidget : docks)
        settings.insert(dockWidget->objectName(), dockWidget->property(dockWidgetActiveState));
    return settings;
}

void FancyMainWindow::restoreSettings(const QHash<QString, QVariant> &settings)
{
    // A missing or empty state leaves the current layout alone.
    const QByteArray ba = settings.value(QLatin1String(stateKey), QByteArray()).toByteArray();
    if (!ba.isEmpty())
        restoreState(ba, settingsVersion);
    // Without a saved value, title bars hide automatically. The handler that refreshes them runs
    // only if the choice actually changes.
    d->autoHideTitleBars.setChecked(settings.value(QLatin1String(autoHideTitleBarsKey), true).toBool());
    // Done last, because restoring the state can change visibility and so overwrite the property.
    // A dock that has no entry in the settings is remembered as not wanted.
    const QList<QDockWidget *> docks = dockWidgets();
    for (QDockWidget *widget : docks)
        widget->setProperty(dockWidgetActiveState, settings.value(widget->objectName(), false));
}

QList<QDockWidget *> FancyMainWindow::dockWidgets() const
{
    // The search is recursive, so docks nested deeper inside the window are included.
    return findChildren<QDockWidget *>();
}

bool FancyMainWindow::autoHideTitleBars() const
{
    return d->autoHideTitleBars.isChecked();
}

void FancyMainWindow::fillDockMenu(QMenu *menu)
{
    QList<QAction *> actions;
    const QList<QDockWidget *> dockwidgets = findChildren<QDockWidget *>();
    for (QDockWidget *dockWidget : dockwidgets) {
        // Docks carrying this property, whatever its value, are left out, as are docks whose
        // direct parent is another widget.
        if (dockWidget->property("managed_dockwidget").isNull()
                && dockWidget->parentWidget() == this) {
            actions.append(dockWidget->toggleViewAction());
        }
    }
    // Lower-cased so that "editor" sorts before "Files"; a plain comparison would put capitals
    // first.
    std::sort(actions.begin(), actions.end(), [](const QAction *a, const QAction *b) {
        return a->text().toLower() < b->text().toLower();
    });
    // QMenu::addAction() does not take ownership of an existing action, so a menu can be filled
    // and destroyed repeatedly, as contextMenuEvent() does with its local one.
    for (QAction *action : qAsConst(actions))
        menu->addAction(action);
    menu->addAction(&d->menuSeparator1);
    menu->addAction(&d->autoHideTitleBars);
    menu->addAction(&d->menuSeparator2);
    menu->addAction(&d->resetLayoutAction);
}

// Callers can use the separators as positions for inserting their own entries into a filled menu.
QAction *FancyMainWindow::firstMenuSeparator() const
{
    return &d->menuSeparator1;
}

QAction *FancyMainWindow::secondMenuSeparator() const
{
    return &d->menuSeparator2;
}

QAction *FancyMainWindow::resetLayoutAction() const
{
    return &d->resetLayoutAction;
}

// Affects the menu entries alone; the docks themselves stay as they are.
void FancyMainWindow::setDockActionsVisible(bool v)
{
    const QList<QDockWidget *> docks = dockWidgets();
    for (const QDockWidget *dockWidget : docks)
        dockWidget->toggleViewAction()->setVisible(v);
    d->autoHideTitleBars.setVisible(v);
    d->menuSeparator1.setVisible(v);
    d->menuSeparator2.setVisible(v);
    d->resetLayoutAction.setVisible(v);
}

QDockWidget *FancyMainWindow::toolBarDockWidget() const
{
    return d->toolBarDockWidget;
}

void FancyMainWindow::setToolBarDockWidget(QDockWidget *dock)
{
    d->toolBarDockWidget = dock;
}

} // namespace Utils
