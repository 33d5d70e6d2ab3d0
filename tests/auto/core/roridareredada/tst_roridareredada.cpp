#include <core/roridareredada.h>
#include <core/styleanimator.h>

#include <utils/fancymainwindow.h>
#include <utils/stylehelper.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core::Internal;

namespace {

// One top-level window holding the widget under test.
struct Fixture
{
    std::unique_ptr<QWidget> window;
    QWidget *widget = nullptr;
};

// Every fixture row names the window kind and how the widget sits in it.
Fixture makeFixture(const QString &name)
{
    Fixture f;
    const bool inDialog = name.startsWith("dialog-");
    if (inDialog)
        f.window.reset(new QDialog);
    else if (name == "fancymainwindow")
        f.window.reset(new Utils::FancyMainWindow);
    else
        f.window.reset(new QMainWindow);
    const QString kind = inDialog ? name.mid(7) : name;

    if (kind == "fancymainwindow") {
        f.widget = f.window.get();
    } else if (kind == "toolbar-button" || kind == "toolbar-button-disabled-style") {
        auto bar = new QToolBar(f.window.get());
        auto button = new QToolButton;
        bar->addWidget(button);
        if (kind == "toolbar-button-disabled-style")
            bar->setProperty("_q_custom_style_disabled", true);
        f.widget = button;
    } else if (kind == "panel-ancestor-label") {
        auto panel = new QWidget(f.window.get());
        panel->setProperty("panelwidget", true);
        f.widget = new QLabel(new QWidget(panel));
    } else if (kind == "statusbar-child") {
        auto bar = new QStatusBar(f.window.get());
        f.widget = new QLineEdit(bar);
    } else if (kind == "statusbar") {
        f.widget = new QStatusBar(f.window.get());
    } else if (kind == "singlerow-panel") {
        f.widget = new QWidget(f.window.get());
        f.widget->setProperty("panelwidget", true);
        f.widget->setProperty("panelwidget_singlerow", true);
    } else if (kind == "plain-button") {
        f.widget = new QToolButton(f.window.get());
    } else if (kind == "tabbar" || kind == "tabbar-disabled-style") {
        auto holder = new QWidget(f.window.get());
        if (kind == "tabbar-disabled-style")
            holder->setProperty("_q_custom_style_disabled", true);
        f.widget = new QTabBar(holder);
    }
    return f;
}

QImage render(const std::function<void(QPainter *)> &paint, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    paint(&painter);
    return image;
}

} // namespace

class tst_RoridarerEdada : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void panelWidget_data();
    void panelWidget();
    void noPanelLookInDialogs();
    void lightColored();
    void polish_data();
    void polish();
    void pixelMetric_data();
    void pixelMetric();
    void styleHints_data();
    void styleHints();
    void computerIconIsLarge();
    void panelPixmaps_data();
    void panelPixmaps();
    void paintsPanelWindow();
    void comboTextKeepsAsterisk_data();
    void comboTextKeepsAsterisk();
    void buttonTransitions_data();
    void buttonTransitions();
    void resizeStopsTransition();
    void transitionBlend_data();
    void transitionBlend();
    void animatorDropsHiddenWidgets();
    void animatorRepaintsAndStops();

private:
    std::unique_ptr<RoridarerEdada> m_style;
};

void tst_RoridarerEdada::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Utils::StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
    m_style.reset(new RoridarerEdada("fusion"));
    QVERIFY(m_style->baseStyle());
    QCOMPARE(m_style->baseStyle()->objectName().toLower(), QString("fusion"));
}

void tst_RoridarerEdada::panelWidget_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("panel");

    QTest::newRow("toolbar-button") << "toolbar-button" << true;
    QTest::newRow("toolbar-button-in-dialog") << "dialog-toolbar-button" << false;
    QTest::newRow("custom-style-disabled-ancestor") << "toolbar-button-disabled-style" << false;
    QTest::newRow("panelwidget-ancestor") << "panel-ancestor-label" << true;
    QTest::newRow("panelwidget-ancestor-in-dialog") << "dialog-panel-ancestor-label" << false;
    QTest::newRow("statusbar-child") << "statusbar-child" << true;
    QTest::newRow("plain-button") << "plain-button" << false;
    QTest::newRow("tabbar-outside-panel") << "tabbar" << true;
    QTest::newRow("tabbar-custom-style-disabled") << "tabbar-disabled-style" << false;
    QTest::newRow("tabbar-in-dialog") << "dialog-tabbar" << false;
    QTest::newRow("fancymainwindow") << "fancymainwindow" << true;
}

void tst_RoridarerEdada::panelWidget()
{
    QFETCH(QString, fixture);
    QFETCH(bool, panel);

    const Fixture f = makeFixture(fixture);
    QVERIFY(f.widget);
    QCOMPARE(RoridarerEdada::isPanelWidget(f.widget), panel);
    QVERIFY(!RoridarerEdada::isPanelWidget(nullptr));
}

// A tool bar inside a dialog is painted by the base style alone; the same
// tool bar in a main window gets the panel gradient and border.
void tst_RoridarerEdada::noPanelLookInDialogs()
{
    std::unique_ptr<QStyle> base(QStyleFactory::create("fusion"));
    const QSize size(60, 24);
    const auto paintToolBar = [size](QStyle *style, const QWidget *widget) {
        return render([&](QPainter *p) {
            QStyleOptionToolBar option;
            option.initFrom(widget);
            option.rect = QRect(QPoint(0, 0), size);
            option.state |= QStyle::State_Horizontal;
            style->drawControl(QStyle::CE_ToolBar, &option, p, widget);
            QStyleOption button;
            button.initFrom(widget);
            button.rect = QRect(0, 0, 24, 22);
            button.state |= QStyle::State_MouseOver | QStyle::State_Sunken;
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &button, p, widget);
        }, size);
    };

    QDialog dialog;
    auto dialogBar = new QToolBar(&dialog);
    dialogBar->resize(size);
    QCOMPARE(paintToolBar(m_style.get(), dialogBar), paintToolBar(base.get(), dialogBar));

    QMainWindow window;
    auto windowBar = new QToolBar(&window);
    windowBar->resize(size);
    const QImage panel = paintToolBar(m_style.get(), windowBar);
    QVERIFY(panel != paintToolBar(base.get(), windowBar));
    QCOMPARE(QColor(panel.pixel(40, size.height() - 1)).rgb(),
             Utils::StyleHelper::borderColor().rgb());
}

void tst_RoridarerEdada::lightColored()
{
    QMainWindow window;
    auto outer = new QWidget(&window);
    outer->setProperty("lightColored", true);
    auto inner = new QWidget(outer);
    QVERIFY(RoridarerEdada::isLightColored(inner));
    QVERIFY(!RoridarerEdada::isLightColored(&window));
    QVERIFY(!RoridarerEdada::isLightColored(nullptr));

    QDialog dialog;
    dialog.setProperty("lightColored", true);
    QVERIFY(!RoridarerEdada::isLightColored(new QWidget(&dialog)));
}

void tst_RoridarerEdada::polish_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("maximumHeight");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<bool>("panel");

    QTest::newRow("toolbar-button") << "toolbar-button" << 22 << 0 << true;
    QTest::newRow("toolbar-button-in-dialog") << "dialog-toolbar-button" << QWIDGETSIZE_MAX << 0
                                              << false;
    QTest::newRow("statusbar-lineedit") << "statusbar-child" << 22 << 0 << true;
    QTest::newRow("plain-button") << "plain-button" << QWIDGETSIZE_MAX << 0 << false;
    QTest::newRow("singlerow-panel") << "singlerow-panel" << 24 << 24 << true;
    QTest::newRow("statusbar") << "statusbar" << 26 << 26 << true;
}

void tst_RoridarerEdada::polish()
{
    QFETCH(QString, fixture);
    QFETCH(int, maximumHeight);
    QFETCH(int, minimumHeight);
    QFETCH(bool, panel);

    const Fixture f = makeFixture(fixture);
    f.widget->setAttribute(Qt::WA_Hover, false);
    m_style->polish(f.widget);
    QCOMPARE(f.widget->maximumHeight(), maximumHeight);
    QCOMPARE(f.widget->minimumHeight(), minimumHeight);
    if (!panel)
        return;
    QVERIFY(f.widget->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    if (qobject_cast<QToolButton *>(f.widget))
        QVERIFY(f.widget->testAttribute(Qt::WA_Hover));

    m_style->unpolish(f.widget);
    QVERIFY(!f.widget->testAttribute(Qt::WA_LayoutUsesWidgetRect));
}

void tst_RoridarerEdada::pixelMetric_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("metric");
    QTest::addColumn<bool>("fromBase");
    QTest::addColumn<int>("value");

    QTest::newRow("icon-size-panel") << "toolbar-button" << int(QStyle::PM_ToolBarIconSize)
                                     << false << 16;
    QTest::newRow("icon-size-plain") << "plain-button" << int(QStyle::PM_ToolBarIconSize)
                                     << true << 0;
    QTest::newRow("dock-separator-plain") << "plain-button"
                                          << int(QStyle::PM_DockWidgetSeparatorExtent)
                                          << false << 1;
    QTest::newRow("button-shift-panel") << "toolbar-button"
                                        << int(QStyle::PM_ButtonShiftHorizontal) << false << 0;
    QTest::newRow("frame-width-panel-lineedit") << "statusbar-child"
                                                << int(QStyle::PM_DefaultFrameWidth) << false
                                                << 1;
    QTest::newRow("frame-width-plain") << "plain-button" << int(QStyle::PM_DefaultFrameWidth)
                                       << true << 0;
    QTest::newRow("menubar-margin-panel") << "toolbar-button" << int(QStyle::PM_MenuBarHMargin)
                                          << false << 1;
}

void tst_RoridarerEdada::pixelMetric()
{
    QFETCH(QString, fixture);
    QFETCH(int, metric);
    QFETCH(bool, fromBase);
    QFETCH(int, value);

    const Fixture f = makeFixture(fixture);
    const auto pm = QStyle::PixelMetric(metric);
    if (fromBase)
        value = m_style->baseStyle()->pixelMetric(pm, nullptr, f.widget);
    QCOMPARE(m_style->pixelMetric(pm, nullptr, f.widget), value);
}

void tst_RoridarerEdada::styleHints_data()
{
    QTest::addColumn<QVariant>("activationMode");
    QTest::addColumn<bool>("fromBase");
    QTest::addColumn<int>("value");

    QTest::newRow("unset") << QVariant() << true << 0;
    QTest::newRow("single-click") << QVariant(true) << false << 1;
    QTest::newRow("double-click") << QVariant(false) << false << 0;
}

void tst_RoridarerEdada::styleHints()
{
    QFETCH(QVariant, activationMode);
    QFETCH(bool, fromBase);
    QFETCH(int, value);

    QWidget view;
    if (activationMode.isValid())
        view.setProperty("ActivationMode", activationMode);
    if (fromBase)
        value = m_style->baseStyle()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick,
                                                nullptr, &view);
    QCOMPARE(m_style->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, &view),
             value);
    QCOMPARE(m_style->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, &view),
             1);
}

void tst_RoridarerEdada::computerIconIsLarge()
{
    const QIcon icon = m_style->standardIcon(QStyle::SP_ComputerIcon);
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(std::any_of(sizes.cbegin(), sizes.cend(),
                        [](const QSize &size) { return size.width() >= 32; }));
}

void tst_RoridarerEdada::panelPixmaps_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("pixmap");
    QTest::addColumn<QString>("image");

    QTest::newRow("close-panel") << "toolbar-button" << int(QStyle::SP_TitleBarCloseButton)
                                 << ":/core/images/closebutton.png";
    QTest::newRow("extension-panel") << "toolbar-button"
                                     << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                     << ":/core/images/extension.png";
    QTest::newRow("close-plain") << "plain-button" << int(QStyle::SP_TitleBarCloseButton)
                                 << QString();
}

void tst_RoridarerEdada::panelPixmaps()
{
    QFETCH(QString, fixture);
    QFETCH(int, pixmap);
    QFETCH(QString, image);

    const Fixture f = makeFixture(fixture);
    const auto sp = QStyle::StandardPixmap(pixmap);
    const QImage expected = image.isEmpty()
            ? m_style->baseStyle()->standardPixmap(sp, nullptr, f.widget).toImage()
            : QImage(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!expected.isNull());
    QCOMPARE(m_style->standardPixmap(sp, nullptr, f.widget).toImage()
                 .convertToFormat(expected.format()), expected);
}

// Every panel element of a typical window paints without trouble.
void tst_RoridarerEdada::paintsPanelWindow()
{
    QMainWindow window;
    auto menu = window.menuBar()->addMenu("&File");
    menu->addAction("Open");
    auto bar = window.addToolBar("tools");
    bar->addAction("Run");
    auto menuButton = new QToolButton;
    menuButton->setMenu(menu);
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    menuButton->setProperty("showborder", true);
    bar->addWidget(menuButton);
    bar->addSeparator();
    auto combo = new QComboBox;
    combo->addItems({"Debug*", "Release"});
    combo->setProperty("notelideasterisk", true);
    combo->setProperty("drawleftborder", true);
    bar->addWidget(combo);
    bar->addWidget(new QLineEdit("filter"));
    window.statusBar()->addWidget(new QLabel("ready"));
    auto splitter = new QSplitter;
    splitter->setProperty("minisplitter", true);
    splitter->addWidget(new QLabel("left"));
    splitter->addWidget(new QLabel("right"));
    window.setCentralWidget(splitter);

    window.setStyle(m_style.get());
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setStyle(m_style.get());
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(combo->maximumHeight(), 22);
    QCOMPARE(window.statusBar()->height(), 26);

    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    // The status bar got the panel gradient, not the base style's plain window colour.
    const QPoint inStatusBar = window.statusBar()->geometry().center();
    QVERIFY(QColor(image.pixel(window.width() - 5, inStatusBar.y()))
            != window.palette().window().color());
}

void tst_RoridarerEdada::comboTextKeepsAsterisk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepAsterisk");
    QTest::addColumn<bool>("endsWithAsterisk");
    QTest::addColumn<bool>("elided");

    const QString longText = QString("a rather long name of a session").repeated(3) + '*';
    QTest::newRow("kept") << longText << true << true << true;
    QTest::newRow("elided-away") << longText << false << false << true;
    QTest::newRow("fits") << QString("main*") << true << true << false;
}

void tst_RoridarerEdada::comboTextKeepsAsterisk()
{
    QFETCH(QString, text);
    QFETCH(bool, keepAsterisk);
    QFETCH(bool, endsWithAsterisk);
    QFETCH(bool, elided);

    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance("a rather long name");
    const QString shown = RoridarerEdada::elidedComboText(text, metrics, width, keepAsterisk);
    QCOMPARE(shown.endsWith('*'), endsWithAsterisk);
    QCOMPARE(shown != text, elided);
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
}

static void paintButton(RoridarerEdada *style, QToolButton *button, QStyle::State state)
{
    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOption option;
    option.initFrom(button);
    option.rect = button->rect();
    option.state = state;
    style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, button);
}

void tst_RoridarerEdada::buttonTransitions_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("duration");

    const int enabled = QStyle::State_Enabled;
    const int hovered = enabled | QStyle::State_MouseOver;
    QTest::newRow("hover") << enabled << hovered << 75;
    QTest::newRow("leave") << hovered << enabled << 150;
    QTest::newRow("press-hovered") << hovered << int(hovered | QStyle::State_Sunken) << 0;
    QTest::newRow("check") << enabled << int(enabled | QStyle::State_On) << 75;
    QTest::newRow("unchanged") << hovered << hovered << 0;
}

void tst_RoridarerEdada::buttonTransitions()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, duration);

    const Fixture f = makeFixture("toolbar-button");
    auto button = qobject_cast<QToolButton *>(f.widget);
    button->resize(24, 22);
    StyleAnimator *animator = m_style->animator();

    // The first paint only records the button's rectangle.
    paintButton(m_style.get(), button, QStyle::State(from));
    paintButton(m_style.get(), button, QStyle::State(from));
    QVERIFY(!animator->animationFor(button));

    paintButton(m_style.get(), button, QStyle::State(to));
    auto transition = dynamic_cast<Transition *>(animator->animationFor(button));
    QCOMPARE(transition ? transition->duration() : 0, duration);
    QCOMPARE(button->property("_q_stylestate").toInt(), to);
    QCOMPARE(button->property("_q_stylerect").toRect(), button->rect());
    if (transition) {
        QCOMPARE(transition->startImage().size(), button->size());
        QCOMPARE(transition->endImage().size(), button->size());
    }
    animator->stopAnimation(button);
}

void tst_RoridarerEdada::resizeStopsTransition()
{
    const Fixture f = makeFixture("toolbar-button");
    auto button = qobject_cast<QToolButton *>(f.widget);
    button->resize(24, 22);
    StyleAnimator *animator = m_style->animator();

    paintButton(m_style.get(), button, QStyle::State_Enabled);
    paintButton(m_style.get(), button, QStyle::State_Enabled | QStyle::State_MouseOver);
    QVERIFY(animator->animationFor(button));

    button->resize(30, 22);
    paintButton(m_style.get(), button, QStyle::State_Enabled | QStyle::State_MouseOver);
    QVERIFY(!animator->animationFor(button));
}

void tst_RoridarerEdada::transitionBlend_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("startOffsetMs");
    QTest::addColumn<int>("expectedRed");
    QTest::addColumn<bool>("running");

    // Start image red 0, end image red 200 (both opaque).
    QTest::newRow("zero-duration") << 0 << 0 << 200 << false;
    QTest::newRow("start-in-future") << 100 << 60000 << 0 << true;
    QTest::newRow("duration-passed") << 100 << -1000 << 200 << false;
}

void tst_RoridarerEdada::transitionBlend()
{
    QFETCH(int, duration);
    QFETCH(int, startOffsetMs);
    QFETCH(int, expectedRed);
    QFETCH(bool, running);

    const QSize size(8, 8);
    QImage start(size, QImage::Format_ARGB32_Premultiplied);
    start.fill(QColor(0, 0, 0));
    QImage end(size, QImage::Format_ARGB32_Premultiplied);
    end.fill(QColor(200, 0, 0));

    Transition transition;
    transition.setStartImage(start);
    transition.setEndImage(end);
    transition.setDuration(duration);
    const QTime now = QTime::currentTime();
    const QTime startTime = now.addMSecs(startOffsetMs);
    // The start time is a time of day: near midnight the offset wraps round.
    if ((startOffsetMs > 0) != (startTime > now) || (startOffsetMs < 0) != (startTime < now))
        QSKIP("the offset passes midnight");
    transition.setStartTime(startTime);

    const QImage target = render([&](QPainter *p) {
        QStyleOption option;
        option.rect = QRect(QPoint(0, 0), size);
        transition.paint(p, &option);
    }, size);
    QCOMPARE(qRed(target.pixel(3, 3)), expectedRed);
    QCOMPARE(transition.running(), running);
}

namespace {
// Counts the events of one type an object receives.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type) : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};
} // namespace

// Each tick repaints the animated widget; the ticks end with the last animation.
void tst_RoridarerEdada::animatorRepaintsAndStops()
{
    StyleAnimator animator;
    QWidget widget;
    widget.resize(20, 20);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    EventCounter paints(&widget, QEvent::Paint);
    EventCounter ticks(&animator, QEvent::Timer);

    auto animation = new Animation;
    animation->setWidget(&widget);
    animator.startAnimation(animation);
    QTRY_VERIFY(paints.count > 0);
    animation->setRunning(false);
    QTRY_COMPARE(animator.animationCount(), 0);
    const int ticksAtEnd = ticks.count;
    QTest::qWait(200);
    QCOMPARE(ticks.count, ticksAtEnd);
}

void tst_RoridarerEdada::animatorDropsHiddenWidgets()
{
    StyleAnimator animator;
    QWidget visible;
    visible.show();
    QWidget hidden;

    auto first = new Animation;
    first->setWidget(&visible);
    animator.startAnimation(first);
    auto second = new Animation;
    second->setWidget(&hidden);
    animator.startAnimation(second);
    QCOMPARE(animator.animationCount(), 2);

    // A newer animation of the same widget replaces the older one.
    auto replacement = new Animation;
    replacement->setWidget(&visible);
    animator.startAnimation(replacement);
    QCOMPARE(animator.animationCount(), 2);
    QCOMPARE(animator.animationFor(&visible), replacement);

    QTRY_COMPARE(animator.animationCount(), 1);
    QCOMPARE(animator.animationFor(&hidden), nullptr);
    replacement->setRunning(false);
    QTRY_COMPARE(animator.animationCount(), 0);
}

QTEST_MAIN(tst_RoridarerEdada)

#include "tst_roridareredada.moc"
