/*
 * Drives DetailsWidget through its states, summary forms, hover, icon and themes, and checks the
 * result in child visibility, geometry, signals and pixels. initTestCase() runs first and installs
 * the default theme that the other tests paint and lay out with. The two background tests replace
 * that theme and call initTestCase() again at their end, so that later tests get the default back.
 * Inner controls are reached by type and, for the labels, by creation order. Tests that ask for
 * isVisible() show the widget first, because a child of a window that is not shown is never
 * visible.
 */
#include <utils/detailsbutton.h>
#include <utils/detailswidget.h>
#include <utils/fadingpanel.h>
#include <utils/theme.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

// Records the fading requests of the details panel.
class RecordingPanel : public FadingPanel
{
public:
    // Stores the target instead of animating, so a test can compare the whole sequence of
    // requests: 1.0 for fading in, 0.0 for fading out.
    void fadeTo(qreal value) override { fades.append(value); }
    // Ignored, so that opacity set directly does not mix with the recorded fades.
    void setOpacity(qreal value) override { Q_UNUSED(value) }
    QList<qreal> fades;
};

// A black backdrop, so that the panel's translucent background can be measured.
class BlackWindow : public QWidget
{
public:
    BlackWindow()
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        setAutoFillBackground(true);
    }
};

class tst_DetailsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newWidget();
    void states_data();
    void states();
    void noSummaryStartsAtTop();
    void setStateEmitsOnce();
    void detailsButtonToggles();
    void additionalSummary();
    void checkBoxSummary();
    void replaceAndTakeWidget();
    void toolWidgetFollowsHover();
    void flatBackground();
    void defaultBackground();
    void controlsLayout();
    void iconAndFont();
    void summaryLinks();
    void scrollAreaFollowsAtOnce();

private:
    static QLabel *summaryLabel(DetailsWidget &w);
    static QCheckBox *checkBox(DetailsWidget &w);
    static DetailsButton *button(DetailsWidget &w);
    static QLabel *additionalLabel(DetailsWidget &w);
};

void tst_DetailsWidget::initTestCase()
{
    // editedTheme() relies on this call too: it opens a file under :/themes without registering
    // the resource itself.
    Q_INIT_RESOURCE(themes);
    // Each call makes a new theme and installs it, which is why the function can also be used to
    // undo a theme change.
    auto theme = new Theme("default");
    QSettings settings(":/themes/default.orbelintheme", QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);
}

// The constructor creates the labels in this order: icon, summary, additional.
QLabel *tst_DetailsWidget::summaryLabel(DetailsWidget &w)
{
    // Limited to direct children, so labels inside a details widget cannot shift the positions: 0
    // is the icon, 1 the summary, 2 the additional text.
    return w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).at(1);
}

QLabel *tst_DetailsWidget::additionalLabel(DetailsWidget &w)
{
    return w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).at(2);
}

QCheckBox *tst_DetailsWidget::checkBox(DetailsWidget &w)
{
    // Searches all levels, so it would also look into the details widget; the tests here use plain
    // widgets without controls as contents.
    return w.findChild<QCheckBox *>();
}

DetailsButton *tst_DetailsWidget::button(DetailsWidget &w)
{
    return w.findChild<DetailsButton *>();
}

// A new widget starts collapsed and offers its button even though there are no details yet. The
// check box and the additional label exist from the start and are only hidden.
void tst_DetailsWidget::newWidget()
{
    DetailsWidget w;
    w.show();
    QCOMPARE(w.state(), DetailsWidget::Collapsed);
    QVERIFY(summaryLabel(w)->isVisible());
    QVERIFY(button(w)->isVisible());
    QVERIFY(!checkBox(w)->isVisible());
    QVERIFY(!additionalLabel(w)->isVisible());
    QVERIFY(!w.isChecked());
    QVERIFY(!w.widget());
}

// The rows follow four rules. Details show in Expanded and NoSummary. The button shows in Expanded
// and Collapsed and is checked only in Expanded. A summary shows in every state but NoSummary.
// With useCheckBox the check box takes the label's place.
void tst_DetailsWidget::states_data()
{
    // Passed as int, so that the enum needs no metatype of its own; states() casts it back.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("useCheckBox");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("buttonVisible");
    QTest::addColumn<bool>("buttonChecked");
    QTest::addColumn<bool>("labelVisible");
    QTest::addColumn<bool>("checkBoxVisible");

    QTest::newRow("expanded") << int(DetailsWidget::Expanded) << false
                              << true << true << true << true << false;
    QTest::newRow("collapsed") << int(DetailsWidget::Collapsed) << false
                               << false << true << false << true << false;
    QTest::newRow("no-summary") << int(DetailsWidget::NoSummary) << false
                                << true << false << false << false << false;
    QTest::newRow("only-summary") << int(DetailsWidget::OnlySummary) << false
                                  << false << false << false << true << false;
    QTest::newRow("expanded-checkbox") << int(DetailsWidget::Expanded) << true
                                       << true << true << true << false << true;
    QTest::newRow("no-summary-checkbox") << int(DetailsWidget::NoSummary) << true
                                         << true << false << false << false << false;
    QTest::newRow("only-summary-checkbox") << int(DetailsWidget::OnlySummary) << true
                                           << false << false << false << false << true;
}

void tst_DetailsWidget::states()
{
    QFETCH(int, state);
    QFETCH(bool, useCheckBox);
    QFETCH(bool, details);
    QFETCH(bool, buttonVisible);
    QFETCH(bool, buttonChecked);
    QFETCH(bool, labelVisible);
    QFETCH(bool, checkBoxVisible);

    DetailsWidget w;
    auto contents = new QWidget;
    // Needed for the "expanded" rows: without a details widget the button would stay unchecked
    // even in that state.
    w.setWidget(contents);
    w.setUseCheckBox(useCheckBox);
    w.setState(DetailsWidget::State(state));
    w.show();

    QCOMPARE(contents->isVisible(), details);
    QCOMPARE(button(w)->isVisible(), buttonVisible);
    QCOMPARE(button(w)->isChecked(), buttonChecked);
    QCOMPARE(summaryLabel(w)->isVisible(), labelVisible);
    // The icon label goes with the summary label. In check box mode both are hidden, since the
    // check box carries the icon itself.
    QCOMPARE(w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).at(0)->isVisible(),
             labelVisible);
    QCOMPARE(checkBox(w)->isVisible(), checkBoxVisible);
}

// The hidden summary row leaves no strip above the details.
void tst_DetailsWidget::noSummaryStartsAtTop()
{
    DetailsWidget w;
    w.setSummaryText("summary");
    auto contents = new QWidget;
    contents->setFixedHeight(60);
    w.setWidget(contents);
    w.setState(DetailsWidget::NoSummary);
    // Exactly the height of the contents: the hidden row must add neither its height nor margins
    // or spacing.
    QCOMPARE(w.sizeHint().height(), 60);
    w.resize(300, 60);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(contents->y(), 0);

    // The summary row comes back with its margins.
    w.setState(DetailsWidget::Expanded);
    // Contents of 60 and a summary row no longer fit into 60, so the widget gets more room before
    // positions are read.
    w.resize(300, 120);
    QCOMPARE(summaryLabel(w)->y(), 8);
    QVERIFY(contents->y() > summaryLabel(w)->geometry().bottom());
}

void tst_DetailsWidget::setStateEmitsOnce()
{
    DetailsWidget w;
    QSignalSpy expanded(&w, &DetailsWidget::expanded);
    w.setState(DetailsWidget::Expanded);
    // Setting the current state again must be silent, so the count stays at 1.
    w.setState(DetailsWidget::Expanded);
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(expanded.at(0).at(0).toBool(), true);
    // The signal stands for the Expanded state, not for visible details: NoSummary shows the
    // details and still reports false.
    w.setState(DetailsWidget::NoSummary);
    QCOMPARE(expanded.count(), 2);
    QCOMPARE(expanded.at(1).at(0).toBool(), false);
    // Without a details widget an expanded panel's button stays unchecked.
    QVERIFY(!button(w)->isChecked());
}

void tst_DetailsWidget::detailsButtonToggles()
{
    DetailsWidget w;
    w.setWidget(new QWidget);
    w.show();
    QSignalSpy expanded(&w, &DetailsWidget::expanded);
    // A click must change the state itself, not just the button's check mark, so state, visibility
    // and signal are all compared.
    button(w)->click();
    QCOMPARE(w.state(), DetailsWidget::Expanded);
    QVERIFY(w.widget()->isVisible());
    button(w)->click();
    QCOMPARE(w.state(), DetailsWidget::Collapsed);
    QVERIFY(!w.widget()->isVisible());
    QCOMPARE(expanded.count(), 2);
    QCOMPARE(expanded.at(0).at(0).toBool(), true);
    QCOMPARE(expanded.at(1).at(0).toBool(), false);
}

void tst_DetailsWidget::additionalSummary()
{
    DetailsWidget w;
    w.show();
    w.setAdditionalSummaryText("more");
    QVERIFY(additionalLabel(w)->isVisible());
    QCOMPARE(w.additionalSummaryText(), QString("more"));
    // An empty text is the way to remove the additional summary; there is no separate call to hide
    // the label.
    w.setAdditionalSummaryText(QString());
    QVERIFY(!additionalLabel(w)->isVisible());
}

// Label and check box each keep their own text, and the summary functions work on whichever is in
// use. Switching the mode therefore changes what summaryText() returns, but loses nothing.
void tst_DetailsWidget::checkBoxSummary()
{
    DetailsWidget w;
    QSignalSpy checked(&w, &DetailsWidget::checked);
    w.setSummaryText("label text");
    w.setUseCheckBox(true);
    QCOMPARE(w.summaryText(), QString()); // texts are not moved over
    w.setSummaryText("box text");
    QCOMPARE(checkBox(w)->text(), QString("box text"));
    QCOMPARE(summaryLabel(w)->text(), QString("label text"));
    w.setChecked(true);
    QVERIFY(w.isChecked());
    QCOMPARE(checked.count(), 1);
    // Without the check box the panel never counts as checked, although the box was checked a
    // moment ago.
    w.setUseCheckBox(false);
    QVERIFY(!w.isChecked());
    QCOMPARE(w.summaryText(), QString("label text"));
}

void tst_DetailsWidget::replaceAndTakeWidget()
{
    DetailsWidget w;
    QPointer<QWidget> first = new QWidget;
    w.setWidget(first);
    // The panel becomes the parent and so takes ownership of the widget.
    QCOMPARE(first->parentWidget(), &w);
    // A plain QWidget has no margins of its own, so these 8 pixels come from setWidget().
    QCOMPARE(first->contentsMargins(), QMargins(8, 8, 8, 8));
    w.setWidget(first); // the same one again: kept
    QVERIFY(first);

    auto second = new QWidget;
    w.setWidget(second);
    // Deleted during the call: no event loop runs here that could carry out a deferred deletion.
    QVERIFY(!first);
    QWidget *taken = w.takeWidget();
    QCOMPARE(taken, second);
    // takeWidget() gives the ownership back. Without a parent nobody else deletes the widget, so
    // the test does it below.
    QVERIFY(!taken->parentWidget());
    QVERIFY(!w.widget());
    // Taking from an empty panel is allowed and returns nullptr.
    QVERIFY(!w.takeWidget());
    delete taken;
}

void tst_DetailsWidget::toolWidgetFollowsHover()
{
    DetailsWidget w;
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);

    // Hovering without a tool widget is not remembered.
    QCoreApplication::sendEvent(&w, &enter);
    auto first = new RecordingPanel;
    w.setToolWidget(first);
    // A new tool widget is faded out at once when the panel is not known to be hovered. The enter
    // event sent before it was set has no effect.
    QCOMPARE(first->fades, QList<qreal>{0.0});

    QCoreApplication::sendEvent(&w, &enter);
    QCoreApplication::sendEvent(&w, &leave);
    QCoreApplication::sendEvent(&w, &enter);
    QCOMPARE(first->fades, (QList<qreal>{0.0, 1.0, 0.0, 1.0}));

    auto second = new RecordingPanel;
    w.setToolWidget(second);
    // The last event was an enter with a tool widget present, so that hover is remembered and the
    // new panel is faded in straight away.
    QCOMPARE(second->fades, QList<qreal>{1.0});
    QCOMPARE(w.toolWidget(), second);
    // Replacing the tool widget leaves the old panel alive.
    delete first;
}

// The default theme with one line of its file replaced.
static Theme *editedTheme(const QByteArray &from, const QByteArray &to)
{
    QFile source(":/themes/default.orbelintheme");
    if (!source.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray contents = source.readAll();
    // replace() does nothing when the text is missing, and the test would then run with the
    // unedited theme. Returning nullptr makes the caller's check fail instead.
    if (!contents.contains(from))
        return nullptr;
    contents.replace(from, to);
    // The directory is removed when the function returns, so the theme has to be read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("edited.orbelintheme");
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(contents);
    file.close();

    auto theme = new Theme("edited");
    QSettings settings(path, QSettings::IniFormat);
    theme->readSettings(settings);
    return theme;
}

void tst_DetailsWidget::flatBackground()
{
    Theme *flat = editedTheme("WidgetStyle=StyleDefault", "WidgetStyle=StyleFlat");
    QVERIFY(flat);
    QCOMPARE(flat->widgetStyle(), Theme::StyleFlat);
    // This colour has an alpha value, so its brightness on screen depends on what lies behind it.
    const QColor background = flat->color(Theme::DetailsWidgetBackgroundColor);
    setGlobalTheme(flat);

    BlackWindow window;
    auto w = new DetailsWidget(&window);
    w->setSummaryText("summary");
    window.resize(300, 100);
    w->resize(300, 100);
    const QImage image = window.grab().toImage();

    // A plain rectangle: the header's corner looks like the panel's bottom.
    const QColor bottom = image.pixelColor(150, 97);
    QCOMPARE(image.pixelColor(1, 1), bottom);
    QCOMPARE(image.pixelColor(0, 0), bottom);
    // Over black a colour keeps only its alpha share: alpha 0.5 with red 200 gives 100. The
    // tolerance of 1 covers rounding in the blending.
    const int expected = qRound(background.alphaF() * background.red());
    QVERIFY2(qAbs(bottom.red() - expected) <= 1, qPrintable(bottom.name()));

    // Puts the default theme back for the tests that follow.
    initTestCase();
}

// White header gradient with a dark outer and a light inner rounded border over the
// translucent body; the header keeps its height when the panel grows.
void tst_DetailsWidget::defaultBackground()
{
    // An opaque header gradient, so that the header shows against the translucent body.
    Theme *theme = editedTheme("DetailsWidgetHeaderGradient\\1\\color=ffffff",
                               "DetailsWidgetHeaderGradient\\1\\color=ffffffff");
    // Null if the gradient line was not found in the theme or the temporary file could not be
    // written.
    QVERIFY(theme);
    QCOMPARE(theme->widgetStyle(), Theme::StyleDefault);
    setGlobalTheme(theme);

    BlackWindow window;
    auto w = new DetailsWidget(&window);
    w->setSummaryText("summary");
    auto contents = new QWidget;
    // Lets the contents take up the extra height, so that growing the panel does not stretch the
    // summary row.
    contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    w->setWidget(contents);
    w->setState(DetailsWidget::Expanded);

    // The same rows relative to the header are checked at both heights; a header that grew with
    // the panel would fail at 200.
    for (int height : {100, 200}) {
        window.resize(300, height);
        w->resize(300, height);
        const QImage image = window.grab().toImage();
        // The row is as high as its tallest control. With 22, for example, row 20 must be bright
        // and row 24 dark.
        const int header = qMax(summaryLabel(*w)->height(), button(*w)->height());
        const QString where = QString("%1, header %2").arg(height).arg(header);
        // Makes sure that the rows probed below, from header - 2 to header + 10, lie inside the
        // panel.
        QVERIFY2(header > 4 && header + 12 < height, qPrintable(where));
        QVERIFY2(image.pixelColor(150, header - 2).value() > 200, qPrintable(where));
        QVERIFY2(image.pixelColor(150, header + 2).value() < 100, qPrintable(where));
        // The inner light border, one pixel in.
        QVERIFY2(image.pixelColor(1, header + 10).value() > image.pixelColor(3, header + 10).value() + 40,
                 qPrintable(where));
        // Rounded corners: the corner pixel is not part of the straight border.
        QVERIFY2(image.pixelColor(0, height - 1) != image.pixelColor(10, height - 1), qPrintable(where));
    }

    initTestCase();
}

void tst_DetailsWidget::controlsLayout()
{
    DetailsWidget w;
    w.setSummaryText("summary");
    auto contents = new QWidget;
    contents->setMinimumHeight(30);
    w.setWidget(contents);
    auto tool = new RecordingPanel;
    tool->setFixedSize(20, 10);
    w.setToolWidget(tool);
    auto grid = qobject_cast<QGridLayout *>(w.layout());
    QVERIFY(grid);
    // Makes the tool column much wider than the 20 pixel tool widget. Without this, left and right
    // alignment could give the same position.
    grid->setColumnMinimumWidth(1, 100);
    w.setState(DetailsWidget::Expanded);
    w.resize(400, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    const QRect buttonRect = button(w)->geometry();
    // right() is the last pixel inside the rectangle, so a button flush with the edge of a 400
    // wide panel ends at 399.
    QCOMPARE(buttonRect.right(), w.width() - 1);
    // Overlapping vertical ranges mean that the button shares the summary's row instead of lying
    // below it.
    QVERIFY(buttonRect.top() < summaryLabel(w)->geometry().bottom());
    // The tool widget sits right-aligned between the summary and the button.
    QCOMPARE(tool->geometry().right() + 1, buttonRect.left());
    QVERIFY(tool->x() > summaryLabel(w)->geometry().right());
    // The details run under all three columns.
    QCOMPARE(contents->x(), 0);
    QCOMPARE(contents->width(), w.width());
    QVERIFY(contents->y() > buttonRect.bottom());
}

void tst_DetailsWidget::iconAndFont()
{
    DetailsWidget w;
    QLabel *iconLabel = w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).at(0);
    // Without an icon the label is limited to zero width, so the summary text starts without an
    // empty space in front.
    QCOMPARE(iconLabel->maximumWidth(), 0);

    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::red);
    w.setIcon(QIcon(pixmap));
    // Taken from the style instead of a fixed number, since the icon size differs between styles.
    const int size = w.style()->pixelMetric(QStyle::PM_ButtonIconSize, nullptr, &w);
    QCOMPARE(iconLabel->maximumWidth(), size);
    QVERIFY(iconLabel->pixmap());
    // The 64 x 64 source has to be scaled to the style's size: with a metric of 16, the label's
    // pixmap is 16 x 16.
    QCOMPARE(iconLabel->pixmap()->size(), QSize(size, size));
    QVERIFY(!checkBox(w)->icon().isNull());
    w.setIcon(QIcon());
    QCOMPARE(iconLabel->maximumWidth(), 0);

    w.setSummaryFontBold(true);
    // The label and the check box change together whichever is in use, so switching the mode keeps
    // the weight: 75 for bold, 50 after setting it back.
    QCOMPARE(summaryLabel(w)->font().weight(), 75);
    QCOMPARE(checkBox(w)->font().weight(), 75);
    w.setSummaryFontBold(false);
    QCOMPARE(summaryLabel(w)->font().weight(), 50);
    QCOMPARE(checkBox(w)->font().weight(), 50);
}

void tst_DetailsWidget::summaryLinks()
{
    DetailsWidget w;
    QSignalSpy links(&w, &DetailsWidget::linkActivated);
    // Emits the label's signal directly in place of a mouse click on a link; the panel must pass
    // it on once, with the target unchanged.
    emit summaryLabel(w)->linkActivated("target");
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.at(0).at(0).toString(), QString("target"));
}

// A settings page in a scroll area gets its new height before the next event loop pass.
void tst_DetailsWidget::scrollAreaFollowsAtOnce()
{
    QScrollArea area;
    // Lets the area resize the page itself; the page's new height has to reach the area before the
    // scroll bar can change.
    area.setWidgetResizable(true);
    auto page = new QWidget;
    auto layout = new QVBoxLayout(page);
    auto w = new DetailsWidget;
    layout->addWidget(w);
    auto contents = new QWidget;
    contents->setMinimumHeight(600);
    w->setWidget(contents);
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Collapsed, the page fits into 200 pixels, so there is nothing to scroll yet.
    QCOMPARE(area.verticalScrollBar()->maximum(), 0);

    w->setState(DetailsWidget::Expanded);
    // No events are processed after setState(). A layout request that was only posted would still
    // be waiting here and the page would have its old height.
    QVERIFY(page->height() >= 600);
    // A page of at least 600 in an area of 200 leaves 400 or more to scroll.
    QVERIFY(area.verticalScrollBar()->maximum() > 0);
}

QTEST_MAIN(tst_DetailsWidget)

#include "tst_detailswidget.moc"
