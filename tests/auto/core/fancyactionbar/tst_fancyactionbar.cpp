/*
 * Tests the side bar's tool buttons: how a long subtitle is split in two lines, how large a button
 * wants to be, how it is highlighted, and how the bar orders and hides its buttons. A theme
 * written to a temporary file makes the highlights recognisable by colour. Expected text widths
 * are measured with the same font instead of being fixed, since fonts differ between machines.
 * Mouse and help events are sent straight to the buttons, while tests of the bar place it in a
 * BarWindow and call relayout before they look at positions.
 */
#include <core/fancyactionbar.h>

#include <utils/stylehelper.h>
#include <utils/theme.h>
#include <utils/tooltip.h>

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QApplication>
#include <QMetaEnum>
#include <QLayout>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace Core::Internal;

class tst_FancyActionBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void splitAtBlankRun_data();
    void splitAtBlankRun();
    void splitWithoutBlank_data();
    void splitWithoutBlank();
    void sizeHint_data();
    void sizeHint();
    void buttonOrder();
    void buttonFollowsActionVisibility();
    void highlight_data();
    void highlight();
    void toolTipShownByOwnTip();

private:
    QTemporaryDir m_dir;
};

// Opaque red and green. Neither is black, the colour of the rest of the theme, nor 0, which
// highlight_data uses for "no highlight".
static const QRgb hoverColor = 0xffff0000;
static const QRgb selectedColor = 0xff00ff00;

// A flat theme in which every colour is black but the two button highlights.
void tst_FancyActionBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString fileName = m_dir.filePath("test.orbelintheme");
    {
        // The settings object writes its file when this block ends, before the second one below
        // reads it.
        QSettings ini(fileName, QSettings::IniFormat);
        ini.setValue("ThemeName", "test");
        ini.setValue("Style/WidgetStyle", "StyleFlat");
        const QMetaEnum colors = QMetaEnum::fromType<Utils::Theme::Color>();
        // Walks the enum, so each colour role gets an entry without a list to maintain here.
        for (int i = 0; i < colors.keyCount(); ++i)
            ini.setValue(QString("Colors/") + colors.key(i), "ff000000");
        const QMetaEnum flags = QMetaEnum::fromType<Utils::Theme::Flag>();
        for (int i = 0; i < flags.keyCount(); ++i)
            ini.setValue(QString("Flags/") + flags.key(i), false);
        // Must follow the loop, which would overwrite it with black. Base 16 gives "ffff0000", the
        // same form as the "ff000000" above.
        ini.setValue("Colors/FancyToolButtonHoverColor", QString::number(hoverColor, 16));
        ini.setValue("Colors/FancyToolButtonSelectedColor", QString::number(selectedColor, 16));
    }
    QSettings ini(fileName, QSettings::IniFormat);
    auto theme = new Utils::Theme("test");
    theme->readSettings(ini);
    Utils::setGlobalTheme(theme);
}

void tst_FancyActionBar::cleanupTestCase()
{
    Utils::setGlobalTheme(nullptr);
}

// Has to build the font as the button does for its subtitle, in sidebar size and bold; with
// another font the widths passed to splitInTwoLines would mean something else.
static QFontMetrics subtitleMetrics()
{
    QFont font = QApplication::font();
    font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    font.setBold(true);
    return QFontMetrics(font);
}

// A measuring rod: the width of n such letters serves as the available width.
static QString xs(int n)
{
    return QString(n, QLatin1Char('x'));
}

void tst_FancyActionBar::splitAtBlankRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf"); // the available width is this text's width
    QTest::addColumn<QString>("line1");   // before eliding
    QTest::addColumn<QString>("line2");

    // The split starts at the last blank and moves left until the head fits. With room for two
    // words, the head shrinks from three words to two, which leaves two for the tail.
    QTest::newRow("stops-once-head-fits")
        << "xxxx xxxx xxxx xxxx" << "xxxx xxxx" << "xxxx xxxx" << "xxxx xxxx";
    // The head fits at the first try, so the tail stays at one word although two would fit.
    QTest::newRow("head-fits-before-tail-fills")
        << "xxxx xxxx xxxx" << "xxxx xxxx" << "xxxx xxxx" << "xxxx";
    QTest::newRow("blank-run-trimmed")
        << "xxxx   xxxx" << "xxxx" << "xxxx" << "xxxx";
    // The head never fits here. Moving the split further left would put the 30 letters into the
    // tail, which is then too wide, so it stops and the head is elided.
    QTest::newRow("tail-stops-fitting")
        << (xs(4) + " " + xs(30) + " xxxx xxxx") << "xxxx xxxx"
        << (xs(4) + " " + xs(30)) << "xxxx xxxx";
    // There is no blank left of the 30 letters, so the search ends there and they are elided.
    QTest::newRow("no-more-blanks")
        << (xs(30) + " xxxx xxxx") << "xxxx xxxx" << xs(30) << "xxxx xxxx";
}

void tst_FancyActionBar::splitAtBlankRun()
{
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(QString, line1);
    QFETCH(QString, line2);

    const QFontMetrics fm = subtitleMetrics();
    const int available = fm.horizontalAdvance(widthOf);
    // splitInTwoLines is tested here for text that is too wide for one line; this guards the rows
    // against a font in which that would not hold.
    QVERIFY(fm.horizontalAdvance(text) > available);

    const QPair<QString, QString> lines = FancyToolButton::splitInTwoLines(text, fm, available);
    // elidedText returns its text unchanged if it fits, so one comparison covers both the whole
    // and the shortened heads.
    QCOMPARE(lines.first, fm.elidedText(line1, Qt::ElideRight, available));
    QCOMPARE(lines.second, line2);
}

void tst_FancyActionBar::splitWithoutBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("availableChars");

    const QString latin = QLatin1String("abcdefghijklmnopqrstuvwxyz0123456789");
    QTest::newRow("ten-chars-wide") << latin << 10;
    // Three characters are kept even where they do not fit.
    QTest::newRow("too-narrow-keeps-three") << latin << 2;
    // 14 letters with room for about ten: what line one leaves over is short enough to be shown
    // whole, so the tail ends at line one's cut rather than at the width.
    QTest::newRow("short-tail-kept-whole") << QString("abcdefghijklmn") << 10;
    // Characters outside the basic plane: a cut must not leave half of one.
    QString wide;
    // 24 characters of two UTF-16 units each, so the string's size is 48.
    for (uint c = 0x20000; c < 0x20000 + 24; ++c)
        wide += QString::fromUcs4(&c, 1);
    QTest::newRow("surrogate-pairs") << wide << 10;
    QTest::newRow("surrogate-pairs-too-narrow") << wide << 2;
}

void tst_FancyActionBar::splitWithoutBlank()
{
    QFETCH(QString, text);
    QFETCH(int, availableChars);

    const QFontMetrics fm = subtitleMetrics();
    const int available = fm.horizontalAdvance(xs(availableChars));
    const QString ellipsis(QChar(0x2026));

    const QPair<QString, QString> lines = FancyToolButton::splitInTwoLines(text, fm, available);
    QCOMPARE(lines.first, fm.elidedText(text, Qt::ElideRight, available));
    QVERIFY2(lines.second.startsWith(ellipsis), qPrintable(lines.second));

    // Line two is the end of the text: as much as fits, but never under 3 characters.
    const QString tail = lines.second.mid(1);
    QVERIFY(text.endsWith(tail));
    // A tail that begins with a low surrogate would mean that the cut went through a character.
    QVERIFY2(!tail.at(0).isLowSurrogate(), qPrintable(tail));
    const int tailChars = tail.toUcs4().size(); // code points
    QVERIFY(tailChars >= 3);
    // Exactly three characters are the minimum and may be wider than the line; any longer tail
    // must fit.
    if (tailChars > 3)
        QVERIFY(fm.horizontalAdvance(lines.second) <= available);
    QVERIFY(lines.first.endsWith(ellipsis));
    // Line one is the start of the text plus a one-unit ellipsis, so size minus one is where it
    // was cut. The tail must not reach back over that point, or letters would show twice.
    const QString remaining = text.mid(lines.first.size() - 1);
    QVERIFY(tail.size() <= remaining.size());
    if (tail.size() < remaining.size()) {
        const int before = text.size() - tail.size();
        // Checks that the tail is as long as possible: one more character would be too wide. That
        // character takes two units if it is a surrogate pair.
        const int step = text.at(before - 1).isLowSurrogate() ? 2 : 1;
        QVERIFY(fm.horizontalAdvance(ellipsis + text.right(tail.size() + step)) > available);
    }
}

void tst_FancyActionBar::sizeHint_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("lines"); // extra line heights

    QTest::newRow("plain") << false << QString() << 0;
    QTest::newRow("titled-no-heading") << true << QString() << 2;
    // A heading adds a third line to the title and subtitle.
    QTest::newRow("titled-with-heading") << true << QString("Project") << 3;
}

void tst_FancyActionBar::sizeHint()
{
    QFETCH(bool, titled);
    QFETCH(QString, heading);
    QFETCH(int, lines);

    QAction action("Build");
    if (titled) {
        action.setProperty("titledAction", true);
        action.setProperty("subtitle", "Debug");
    }
    if (!heading.isEmpty())
        action.setProperty("heading", heading);
    QWidget parent;
    FancyToolButton button(&action, &parent);
    button.setIconSize(QSize(16, 16));

    QFont font(button.font());
    font.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    font.setBold(true);
    const int l = QFontMetrics(font).height();
    int height = 38;
    // With a line height of 12, a titled button is 38 + 10 + 24 + 2 = 74 high, and 38 + 10 + 36 +
    // 4 = 88 with a heading.
    if (titled)
        height += 10 + l * lines + (lines == 3 ? 4 : 2);
    QCOMPARE(button.sizeHint(), QSize(64, height));
    QCOMPARE(button.minimumSizeHint(), QSize(8, 8));

    // 64 and 38 act as minimums for the icon area. The 16 pixel icon leaves them as they are,
    // while an 80 by 40 icon raises the width to 80 and the height by 2.
    button.setIconSize(QSize(80, 40));
    QCOMPARE(button.sizeHint(), QSize(80, height + 2));
}

// Sorts by position because findChildren does not follow the layout. A button in a window that is
// not shown is not visible, so the result is empty until relayout has run.
static QStringList buttonsTopToBottom(const FancyActionBar &bar)
{
    QList<FancyToolButton *> buttons = bar.findChildren<FancyToolButton *>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](QWidget *w) { return !w->isVisible(); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) {
        return a->y() < b->y();
    });
    QStringList texts;
    for (const FancyToolButton *button : buttons)
        texts << button->defaultAction()->text();
    return texts;
}

// The bar stands above a stretch, as in the mode selector's corner.
struct BarWindow
{
    BarWindow()
    {
        auto layout = new QVBoxLayout(&window);
        layout->addWidget(bar);
        layout->addStretch(1);
        window.resize(100, 400);
    }

    void relayout()
    {
        window.show();
        // A relayout of the bar asks its parent for one in turn.
        for (int i = 0; i < 3; ++i)
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    QWidget window;
    // Created without a parent. addWidget in the constructor hands it to the window, which then
    // deletes it.
    FancyActionBar *bar = new FancyActionBar;
};

void tst_FancyActionBar::buttonOrder()
{
    BarWindow w;
    QCOMPARE(w.bar->objectName(), QString("actionbar"));
    QAction run("Run"), debug("Debug"), selector("Selector");
    w.bar->insertAction(0, &run);
    w.bar->insertAction(1, &debug);
    // Added last, yet it must appear above the actions.
    w.bar->addProjectSelector(&selector);
    w.relayout();

    QCOMPARE(buttonsTopToBottom(*w.bar), (QStringList{"Selector", "Run", "Debug"}));
    // With both hints equal, a layout has no leave to squeeze the bar below the height of its
    // buttons.
    QCOMPARE(w.bar->minimumSizeHint(), w.bar->sizeHint());
    QCOMPARE(w.bar->contentsMargins(), QMargins(0, 2, 0, 0));
    QCOMPARE(w.bar->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(w.bar->layout()->spacing(), 0);
}

void tst_FancyActionBar::buttonFollowsActionVisibility()
{
    BarWindow w;
    QAction run("Run"), debug("Debug"), build("Build");
    // Hidden before it is inserted, so the button must take over the action's present state and
    // not just follow later changes.
    debug.setVisible(false);
    w.bar->insertAction(0, &run);
    w.bar->insertAction(1, &debug);
    w.bar->insertAction(2, &build);
    w.relayout();
    QCOMPARE(buttonsTopToBottom(*w.bar), (QStringList{"Run", "Build"}));

    debug.setVisible(true);
    w.relayout();
    QCOMPARE(buttonsTopToBottom(*w.bar), (QStringList{"Run", "Debug", "Build"}));

    // The others close up: Debug takes the place Run had.
    const QList<FancyToolButton *> buttons = w.bar->findChildren<FancyToolButton *>();
    const int top = buttons.at(0)->y();
    QVERIFY(buttons.at(1)->y() > top);
    run.setVisible(false);
    w.relayout();
    QCOMPARE(buttonsTopToBottom(*w.bar), (QStringList{"Debug", "Build"}));
    QCOMPARE(buttons.at(1)->y(), top);
}

void tst_FancyActionBar::highlight_data()
{
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QRgb>("expected"); // 0: no highlight

    QTest::newRow("idle") << false << false << true << QRgb(0);
    QTest::newRow("hovered") << true << false << true << hoverColor;
    QTest::newRow("checked") << false << true << true << selectedColor;
    // The checked colour wins over the hover colour.
    QTest::newRow("checked-and-hovered") << true << true << true << selectedColor;
    QTest::newRow("disabled-hovered") << true << false << false << QRgb(0);
}

void tst_FancyActionBar::highlight()
{
    QFETCH(bool, entered);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(QRgb, expected);

    QAction action("Run");
    action.setCheckable(true);
    action.setChecked(checked);
    action.setEnabled(enabled);
    QWidget parent;
    FancyToolButton button(&action, &parent);
    button.resize(64, 38);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    // Read straight after the event, without a wait, so the fader has to reach its end value at
    // once. This holds for the disabled button too, which merely does not draw it.
    QCOMPARE(button.fader(), 1.0f);
    if (!entered) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(button.fader(), 0.0f);
    }

    const QRgb corner = button.grab().toImage().pixel(2, 2);
    if (expected)
        QCOMPARE(corner, expected);
    else
        QVERIFY(corner != hoverColor && corner != selectedColor);
}

// The button's own tip shows the tool tip; the standard one must not open as well.
void tst_FancyActionBar::toolTipShownByOwnTip()
{
    QAction action("Run");
    action.setToolTip("Run \"demo\"");
    QWidget parent;
    parent.resize(100, 100);
    FancyToolButton button(&action, &parent);
    button.resize(64, 38);
    parent.show();

    // Set up before the event, since the tip is shown while the event is handled.
    QSignalSpy shown(Utils::ToolTip::instance(), &Utils::ToolTip::shown);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QVERIFY(QApplication::sendEvent(&button, &help));
    QCOMPARE(shown.count(), 1);
    QVERIFY(!QToolTip::isVisible());
    // The tip is shared by the whole application and would otherwise outlast the button.
    Utils::ToolTip::hide();
}

QTEST_MAIN(tst_FancyActionBar)

#include "tst_fancyactionbar.moc"
