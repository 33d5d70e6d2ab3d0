/*
 * Checks where a scroll bar paints its coloured marks by rendering the widget that carries them
 * into an image and reading one pixel column back as text. initTestCase builds a theme in which
 * three colours stand out from black, and createBar sizes a bar so that mark positions turn into
 * round pixel numbers. One data-driven test covers position, height, merging and priority; the
 * others cover width, repaints and where the marks live while the bar is hidden. The bars borrow a
 * style made in initTestCase, which has to outlive them.
 */
#include <testlib/paintcounter.h>

#include <core/find/highlightscrollbar.h>

#include <utils/theme.h>

#include <QMetaEnum>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

const QRgb kRed = 0xffff0000;
const QRgb kGreen = 0xff00ff00;
const QRgb kBlue = 0xff0000ff;


} // namespace

class tst_HighlightScrollBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void marks_data();
    void marks();
    void markWidth();
    void repaints();
    void hiddenBarMovesMarksIntoOwner();
    void hiddenBarInOwnerKeepsMarks();

private:
    // A test declares the owner before the returned pointer. The bar then dies first and leaves
    // its parent's child list; in the other order the parent would delete the bar and the pointer
    // would delete it again.
    std::unique_ptr<HighlightScrollBar> createBar(int total, QWidget *owner);
    static void showOwner(QWidget *owner);
    static QWidget *overlay(HighlightScrollBar *bar);
    static QImage render(HighlightScrollBar *bar);
    static QString runs(const QImage &image, int x, int grooveTop);

    QTemporaryDir m_dir;
    // Owned here: QStyleFactory::create hands the style to the caller, and QWidget::setStyle does
    // not take it over.
    QStyle *m_fusion = nullptr;
};

void tst_HighlightScrollBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString fileName = m_dir.filePath("marks.creatortheme");
    {
        // The inner scope destroys this writer, which flushes the values to disk before the file
        // is opened again for reading.
        QSettings ini(fileName, QSettings::IniFormat);
        const QMetaEnum colors = QMetaEnum::fromType<Utils::Theme::Color>();
        // Opaque black is the base for the theme colours. A mark painted in an unexpected one
        // shows up in runs() as ff000000 instead of a letter.
        for (int i = 0; i < colors.keyCount(); ++i)
            ini.setValue(QString("Colors/") + colors.key(i), "ff000000");
        const QMetaEnum flags = QMetaEnum::fromType<Utils::Theme::Flag>();
        for (int i = 0; i < flags.keyCount(); ++i)
            ini.setValue(QString("Flags/") + flags.key(i), false);
        // Red is what the tests expect for category A, to which createBar() assigns no colour.
        ini.setValue("Colors/BackgroundColorAlternate", QString::number(kRed, 16));
        ini.setValue("Colors/BackgroundColorDark", QString::number(kGreen, 16));
        ini.setValue("Colors/BackgroundColorHover", QString::number(kBlue, 16));
    }
    QSettings ini(fileName, QSettings::IniFormat);
    auto theme = new Utils::Theme("marks");
    theme->readSettings(ini);
    Utils::setGlobalTheme(theme);
    m_fusion = QStyleFactory::create("Fusion");
    QVERIFY(m_fusion);
}

void tst_HighlightScrollBar::cleanupTestCase()
{
    Utils::setGlobalTheme(nullptr);
    delete m_fusion;
}

// A bar whose groove is 400 pixels high, scrolling over total units.
std::unique_ptr<HighlightScrollBar> tst_HighlightScrollBar::createBar(int total, QWidget *owner)
{
    auto bar = std::make_unique<HighlightScrollBar>(Qt::Vertical, owner);
    bar->setStyle(m_fusion);
    // maximum + pageStep has to equal total. Total 40 gives a page step of 10 and a range of 0 to
    // 30; for total 0, qMin keeps the maximum at 0 instead of -10.
    const int pageStep = qMin(total, 10);
    bar->setPageStep(pageStep);
    bar->setRange(0, total - pageStep);
    bar->resize(bar->sizeHint().width(), 400);
    // The first resize measures what the bar needs besides its groove, the second adds it. If that
    // is 32 pixels, the groove is 368 at first, and a height of 800 - 368 = 432 brings it to 400.
    bar->resize(bar->width(), 800 - bar->grooveRect().height());
    bar->setCategoryColor("B", Utils::Theme::BackgroundColorDark);
    bar->setCategoryColor("C", Utils::Theme::BackgroundColorHover);
    return bar;
}

void tst_HighlightScrollBar::showOwner(QWidget *owner)
{
    owner->resize(100, 900);
    owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(owner));
}

// Gives null unless the bar has exactly one direct child widget. An overlay that has moved to the
// owner is not found here, so tests that hide the bar fetch the pointer beforehand.
QWidget *tst_HighlightScrollBar::overlay(HighlightScrollBar *bar)
{
    const QList<QWidget *> children = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return children.size() == 1 ? children.first() : nullptr;
}

QImage tst_HighlightScrollBar::render(HighlightScrollBar *bar)
{
    QWidget *marks = overlay(bar);
    QImage image(marks->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Paints at once, without the event loop. Leaving out DrawWindowBackground keeps unmarked
    // pixels transparent, which is how runs() tells them from marks.
    marks->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// "top+height:category" for each run of one colour in column x, top counted
// from the groove's top.
QString tst_HighlightScrollBar::runs(const QImage &image, int x, int grooveTop)
{
    const QHash<QRgb, QString> names = {{kRed, "A"}, {kGreen, "B"}, {kBlue, "C"}};
    QStringList result;
    int y = 0;
    while (y < image.height()) {
        const QRgb pixel = image.pixel(x, y);
        int end = y + 1;
        // Marks of one colour that touch or overlap come out as a single run. Transparent gaps
        // form runs too, which the alpha check drops.
        while (end < image.height() && image.pixel(x, end) == pixel)
            ++end;
        if (qAlpha(pixel) != 0) {
            result << QString("%1+%2:%3").arg(y - grooveTop).arg(end - y)
                          .arg(names.value(pixel, QString::number(pixel, 16)));
        }
        y = end;
    }
    return result.join(' ');
}

void tst_HighlightScrollBar::marks_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<float>("spanOffset");
    QTest::addColumn<float>("visibleSpan");
    // "B3@11": category B with priority 3 marks position 11; "A@5" leaves
    // the priority unset.
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("expected");

    // 400 pixels over 1000 units make 0.4 pixels a unit: (500 + 0.5) * 0.4 = 200.2, hence row 200.
    // The mark still gets a full pixel.
    QTest::newRow("total-1000-one-pixel") << 1000 << 0.5f << 0.0f << "A0@0 A0@500"
                                          << "0+1:A 200+1:A";
    // At 10 pixels a unit, position 5 starts at 50. A margin of 3 at both ends leaves 4 of the 10
    // pixels, from 53 on.
    QTest::newRow("total-40-four-pixels-margin-3") << 40 << 0.0f << 0.0f << "A0@5" << "53+4:A";
    QTest::newRow("span-offset") << 40 << 0.5f << 0.0f << "A0@5" << "58+4:A";
    // At one pixel a unit a mark is two pixels high: 10 covers rows 10 and 11, 11 covers rows 11
    // and 12. The next two rows use the same overlap with different priorities.
    QTest::newRow("same-category-merges") << 400 << 0.0f << 0.0f << "A0@10 A0@11" << "10+3:A";
    QTest::newRow("lower-above-is-cut") << 400 << 0.0f << 0.0f << "A2@10 B3@11" << "10+1:A 11+2:B";
    QTest::newRow("higher-above-keeps-its-pixels") << 400 << 0.0f << 0.0f << "B3@10 A2@11"
                                                   << "10+2:B 12+1:A";
    // 500 * 0.4 = 200 and 501 * 0.4 = 200.4 share row 200, so the higher priority takes the one
    // pixel there is.
    QTest::newRow("nothing-left-below-higher") << 1000 << 0.0f << 0.0f << "B3@500 A2@501"
                                               << "200+1:B";
    QTest::newRow("cut-to-nothing") << 1000 << 0.0f << 0.0f << "A2@500 B3@501" << "200+1:B";
    QTest::newRow("higher-priority-wins-position") << 40 << 0.0f << 0.0f << "B2@5 C1@5" << "53+4:B";
    QTest::newRow("unset-priority-counts-0") << 40 << 0.0f << 0.0f << "C@5 B1@5" << "53+4:B";
    QTest::newRow("equal-priority-above-is-cut") << 400 << 0.0f << 0.0f << "A2@10 B2@11"
                                                 << "10+1:A 11+2:B";
    // A visible span above the scroll range is the total: 400 / 80 = 5.
    QTest::newRow("visible-span-widens-total") << 40 << 0.0f << 80.0f << "A0@5" << "25+4:A";
    QTest::newRow("total-0-draws-nothing") << 0 << 0.0f << 0.0f << "A0@0 B0@1" << "";
}

void tst_HighlightScrollBar::marks()
{
    QFETCH(int, total);
    QFETCH(float, spanOffset);
    QFETCH(float, visibleSpan);
    QFETCH(QString, marks);
    QFETCH(QString, expected);

    QWidget owner;
    std::unique_ptr<HighlightScrollBar> bar = createBar(total, &owner);
    showOwner(&owner);
    QCOMPARE(bar->grooveRect().height(), 400);
    QCOMPARE(bar->maximum() + bar->pageStep(), total);
    bar->setSpanOffset(spanOffset);
    bar->setVisibleSpan(visibleSpan);
    for (const QString &mark : marks.split(' ')) {
        const Id category = Id::fromString(mark.left(1));
        const int at = mark.indexOf('@');
        // In "B3@11" the @ is at index 2 and mid(1, 1) yields "3"; in "A@5" it is at index 1 and
        // no priority is set.
        if (at > 1)
            bar->setCategoryPriority(category, mark.mid(1, at - 1).toInt());
        bar->addMark(category, mark.mid(at + 1).toInt());
    }
    const QRect groove = bar->grooveRect();
    QCOMPARE(runs(render(bar.get()), groove.left() + 3, groove.top()), expected);
}

void tst_HighlightScrollBar::markWidth()
{
    QWidget owner;
    std::unique_ptr<HighlightScrollBar> bar = createBar(40, &owner);
    // Marks lie over the bar wherever the bar sits in its parent.
    bar->move(5, 7);
    showOwner(&owner);
    QCOMPARE(overlay(bar.get())->geometry(), bar->rect());
    bar->addMarks("A", {5, 20});
    const QImage image = render(bar.get());
    const QRect groove = bar->grooveRect();
    const int y = groove.top() + 53;
    // These four pixels pin the first and last painted columns to left + 3 and right - 2. The
    // former is the column the other checks read.
    QCOMPARE(image.pixel(groove.left() + 2, y), QRgb(0));
    QCOMPARE(image.pixel(groove.left() + 3, y), kRed);
    QCOMPARE(image.pixel(groove.right() - 2, y), kRed);
    QCOMPARE(image.pixel(groove.right() - 1, y), QRgb(0));

    // Removing marks keeps the colours and priorities of the categories.
    bar->removeMarks("A");
    QCOMPARE(runs(render(bar.get()), groove.left() + 3, groove.top()), QString());
    bar->addMark("B", 5);
    QCOMPARE(runs(render(bar.get()), groove.left() + 3, groove.top()), QString("53+4:B"));
    bar->clearMarks();
    QCOMPARE(runs(render(bar.get()), groove.left() + 3, groove.top()), QString());
}

void tst_HighlightScrollBar::repaints()
{
    QWidget owner;
    std::unique_ptr<HighlightScrollBar> bar = createBar(40, &owner);
    showOwner(&owner);
    // Counts the paints of the overlay, the only child of the scroll bar.
    TestLib::PaintCounter counter;
    overlay(bar.get())->installEventFilter(&counter);
    QTest::qWait(20);
    counter.paints = 0;

    // Changes made in one pass of the event loop cost one paint.
    for (int i = 0; i < 30; ++i)
        bar->addMark("A", i);
    bar->addMarks("B", {1, 2, 3});
    bar->setCategoryPriority("B", 1);
    QTRY_COMPARE(counter.paints, 1);
    // QTRY_COMPARE stops as soon as the count is 1, so wait on to catch a second paint that comes
    // late.
    QTest::qWait(20);
    QCOMPARE(counter.paints, 1);

    // A colour alone is taken at the next paint.
    bar->setCategoryColor("A", Utils::Theme::BackgroundColorHover);
    bar->setVisibleSpan(20);
    bar->setSpanOffset(1);
    QTest::qWait(50);
    QCOMPARE(counter.paints, 1);
    // render() paints the overlay itself, so it follows the last count. Position 0 with offset 1
    // starts at 1 * 10 + 3 = 13; a visible span of 20 is below the total of 40 and leaves the
    // scale alone. C is the letter for blue, now the colour of category A.
    const QRect groove = bar->grooveRect();
    QVERIFY(runs(render(bar.get()), groove.left() + 3, groove.top()).startsWith("13+4:C"));
}

void tst_HighlightScrollBar::hiddenBarMovesMarksIntoOwner()
{
    QWidget owner;
    auto container = new QWidget(&owner);
    std::unique_ptr<HighlightScrollBar> bar = createBar(40, &owner);
    bar->setParent(container);
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWidget *marks = overlay(bar.get());
    QVERIFY(marks);

    bar->hide();
    QCOMPARE(marks->parentWidget(), &owner);
    QVERIFY(marks->isVisible());
    owner.resize(320, 240);
    const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar.get());
    QCOMPARE(marks->geometry(), QRect(320 - extent, 0, extent, 240));

    bar->show();
    QCOMPARE(marks->parentWidget(), bar.get());
    // Back in the bar, the overlay must no longer follow the owner's size, or it would sit at x =
    // 330 - extent.
    owner.resize(330, 250);
    QCOMPARE(marks->geometry().topLeft(), QPoint(0, 0));

    // Marks left in the owner go with the bar: they paint from it.
    bar->hide();
    // QPointer turns null once the overlay is deleted. As a child of the owner it would survive
    // the bar under Qt's parent ownership, so the bar has to see to its deletion.
    QPointer<QWidget> ownerMarks = marks;
    QCOMPARE(ownerMarks->parentWidget(), &owner);
    bar.reset();
    QVERIFY(!ownerMarks);
}

void tst_HighlightScrollBar::hiddenBarInOwnerKeepsMarks()
{
    // A bar placed right in its owner hides together with its marks.
    QWidget owner;
    std::unique_ptr<HighlightScrollBar> bar = createBar(40, &owner);
    showOwner(&owner);
    QWidget *marks = overlay(bar.get());
    bar->hide();
    QCOMPARE(marks->parentWidget(), bar.get());
    QVERIFY(!marks->isVisible());
}

QTEST_MAIN(tst_HighlightScrollBar)

#include "tst_highlightscrollbar.moc"
