#include <utils/detailsbutton.h>
#include <utils/fadingindicator.h>
#include <utils/fadingwidget.h>
#include <utils/theme.h>

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QtTest>

using namespace Utils;

class tst_DetailsButton : public QObject
{
    Q_OBJECT

private slots:
    void button();
    void bodyOnlyInDefaultStyle_data();
    void bodyOnlyInDefaultStyle();
    void fadingWidgetStaysVisible();
    void textIndicatorReplacesPrevious();
    void textAndPixmapIndicatorsAreSeparate();
    void indicatorHidesAfterItsTime_data();
    void indicatorHidesAfterItsTime();

private:
    static QList<QWidget *> indicators(QWidget *parent);
};

QList<QWidget *> tst_DetailsButton::indicators(QWidget *parent)
{
    QList<QWidget *> result;
    for (QWidget *w : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->inherits("Utils::Internal::FadingIndicatorPrivate"))
            result << w;
    }
    return result;
}

void tst_DetailsButton::button()
{
    DetailsButton button;
    QVERIFY(button.isCheckable());
    QCOMPARE(button.text(), QString("Details"));
    QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(button.sizeHint(),
             QSize(button.fontMetrics().horizontalAdvance("Details") + 32, 22));
    QCOMPARE(button.fader(), 0.0f);
    button.setProperty("fader", 0.5f);
    QCOMPARE(button.fader(), 0.5f);

    // Enter and leave are not handled: no hover state of the base button.
    QEvent enter(QEvent::Enter);
    QVERIFY(!QCoreApplication::sendEvent(&button, &enter));
}

void tst_DetailsButton::fadingWidgetStaysVisible()
{
    FadingWidget widget;
    widget.show();
    widget.fadeTo(0.0);
    widget.setOpacity(0.0);
    QVERIFY(widget.isVisible());
    QCOMPARE(widget.palette().color(QPalette::Active, QPalette::Window), QColor(Qt::transparent));
    QCOMPARE(widget.palette().color(QPalette::Disabled, QPalette::Window),
             QColor(Qt::transparent));
}

void tst_DetailsButton::textIndicatorReplacesPrevious()
{
    QWidget parent;
    parent.resize(400, 300);
    FadingIndicator::showText(&parent, "first", FadingIndicator::SmallText);
    QPointer<QWidget> first = indicators(&parent).value(0);
    QVERIFY(first);
    FadingIndicator::showText(&parent, "second", FadingIndicator::LargeText);
    QVERIFY(!first);
    const QList<QWidget *> shown = indicators(&parent);
    QCOMPARE(shown.size(), 1);
    auto label = shown.first()->findChild<QLabel *>();
    QCOMPARE(label->text(), QString("second"));
    QCOMPARE(label->font().pixelSize(), 45);
    QCOMPARE(shown.first()->geometry().center(), parent.rect().center());
}

void tst_DetailsButton::textAndPixmapIndicatorsAreSeparate()
{
    QWidget parent;
    FadingIndicator::showText(&parent, "text");
    FadingIndicator::showPixmap(&parent, ":/utils/images/progressindicator_big.png");
    QCOMPARE(indicators(&parent).size(), 2);
}

// The indicator arms a bare single-shot timer (no QTimer object, so the
// shared watcher misses it); it is a child of the event dispatcher, which
// also knows its interval. Its own event is delivered here to read the
// indicator just before and just after it.
class IndicatorTimer : public QObject
{
public:
    explicit IndicatorTimer(QObject *timer, QWidget *indicator)
        : m_indicator(indicator)
    {
        timer->installEventFilter(this);
    }

    bool visibleBefore = false;
    bool visibleAfter = true;
    int firings = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        visibleBefore = m_indicator->isVisible();
        watched->removeEventFilter(this);
        watched->event(event); // deletes it later
        visibleAfter = m_indicator->isVisible();
        ++firings;
        return true;
    }

private:
    QPointer<QWidget> m_indicator;
};

static QList<QObject *> singleShotTimers()
{
    QList<QObject *> result;
    for (QObject *o : QAbstractEventDispatcher::instance()->children()) {
        if (o->inherits("QSingleShotTimer"))
            result << o;
    }
    return result;
}

void tst_DetailsButton::indicatorHidesAfterItsTime_data()
{
    QTest::addColumn<bool>("pixmap");
    QTest::addColumn<int>("interval");
    QTest::newRow("pixmap") << true << 300;
    QTest::newRow("text") << false << 2500;
}

void tst_DetailsButton::indicatorHidesAfterItsTime()
{
    QFETCH(bool, pixmap);
    QFETCH(int, interval);

    QWidget parent;
    parent.show();
    const QList<QObject *> before = singleShotTimers();
    if (pixmap)
        FadingIndicator::showPixmap(&parent, ":/utils/images/progressindicator_big.png");
    else
        FadingIndicator::showText(&parent, "zoom");
    QWidget *indicator = indicators(&parent).value(0);
    QVERIFY(indicator);
    QVERIFY(indicator->isVisible());

    QList<QObject *> armed = singleShotTimers();
    for (QObject *o : before)
        armed.removeAll(o);
    QCOMPARE(armed.size(), 1);
    const auto infos = QAbstractEventDispatcher::instance()->registeredTimers(armed.first());
    QCOMPARE(infos.size(), 1);
    QCOMPARE(infos.first().interval, interval);

    IndicatorTimer timer(armed.first(), indicator);
    QTRY_VERIFY_WITH_TIMEOUT(!indicator->isVisible(), 30000);
    // Shown until that timer fired, hidden by its firing.
    QCOMPARE(timer.firings, 1);
    QVERIFY(timer.visibleBefore);
    QVERIFY(!timer.visibleAfter);
    QCOMPARE(indicator->parentWidget(), &parent); // hidden, not deleted
}

void tst_DetailsButton::bodyOnlyInDefaultStyle_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<bool>("border");
    QTest::newRow("default") << QByteArray("StyleDefault") << true;
    QTest::newRow("flat") << QByteArray("StyleFlat") << false;
}

void tst_DetailsButton::bodyOnlyInDefaultStyle()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, border);

    Q_INIT_RESOURCE(themes);
    QFile source(":/themes/default.orbelintheme");
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray contents = source.readAll();
    contents.replace("WidgetStyle=StyleDefault", "WidgetStyle=" + style);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("test.orbelintheme"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    auto theme = new Theme("test");
    QSettings settings(file.fileName(), QSettings::IniFormat);
    theme->readSettings(settings);
    setGlobalTheme(theme);

    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto button = new DetailsButton(&window);
    button->resize(button->sizeHint());
    const QImage image = window.grab().toImage();
    // The left border line of the body.
    const QColor left = image.pixelColor(0, button->height() / 2);
    QCOMPARE(left != QColor(Qt::white), border);
    setGlobalTheme(nullptr);
}

QTEST_MAIN(tst_DetailsButton)

#include "tst_detailsbutton.moc"
