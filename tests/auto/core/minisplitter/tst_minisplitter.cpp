/*
 * Checks a MiniSplitter from the outside: its construction through both constructors, the colour
 * its handle paints and the margins and mask that widen the grab area. The data functions supply
 * the rows, makeSplitter() builds a fresh two-pane splitter for each row, and the test functions
 * look at handle 1, the one between the two panes. initTestCase() runs before the data functions,
 * so the border colours they read already follow from the base colour set there.
 */
#include <core/minisplitter.h>

#include <utils/stylehelper.h>

#include <QLabel>
#include <QtTest>

#include <memory>

// QtTest stores column values by meta type, so QMargins must be declared before
// handleMargins_data() makes a column of it.
Q_DECLARE_METATYPE(QMargins)

using namespace Core;

class tst_MiniSplitter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void handlePaintsBorderColor_data();
    void handlePaintsBorderColor();
    void handleMargins_data();
    void handleMargins();
};

// The caller owns the splitter and, through it, the labels, because addWidget() reparents them.
// Two panes are the least that gives a usable handle 1, as QSplitter keeps handle 0 hidden.
static std::unique_ptr<MiniSplitter> makeSplitter(bool byOrientation, Qt::Orientation orientation,
                                                  MiniSplitter::SplitterStyle style)
{
    std::unique_ptr<MiniSplitter> splitter;
    if (byOrientation) {
        splitter.reset(new MiniSplitter(orientation, style));
    } else {
        // This constructor takes a parent and no orientation, so the orientation has to be set
        // afterwards.
        splitter.reset(new MiniSplitter(nullptr, style));
        splitter->setOrientation(orientation);
    }
    splitter->addWidget(new QLabel("left"));
    splitter->addWidget(new QLabel("right"));
    return splitter;
}

void tst_MiniSplitter::initTestCase()
{
    // Without a base colour both variants would be black.
    Utils::StyleHelper::setBaseColor(QColor(0x66, 0x66, 0x66));
}

void tst_MiniSplitter::construction_data()
{
    QTest::addColumn<bool>("byOrientation");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("style");

    QTest::newRow("parent-dark") << false << Qt::Horizontal << int(MiniSplitter::Dark);
    QTest::newRow("parent-light") << false << Qt::Horizontal << int(MiniSplitter::Light);
    QTest::newRow("orientation-dark") << true << Qt::Vertical << int(MiniSplitter::Dark);
    QTest::newRow("orientation-light") << true << Qt::Vertical << int(MiniSplitter::Light);
}

void tst_MiniSplitter::construction()
{
    QFETCH(bool, byOrientation);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, style);

    auto splitter = makeSplitter(byOrientation, orientation, MiniSplitter::SplitterStyle(style));
    QCOMPARE(splitter->handleWidth(), 1);
    QVERIFY(!splitter->childrenCollapsible());
    QCOMPARE(splitter->property("minisplitter"), QVariant(true));
    QCOMPARE(splitter->orientation(), orientation);

    auto handle = dynamic_cast<Internal::MiniSplitterHandle *>(splitter->handle(1));
    QVERIFY(handle);
    QCOMPARE(handle->isLightColored(), style == MiniSplitter::Light);
    QCOMPARE(handle->orientation(), orientation);
    QVERIFY(handle->testAttribute(Qt::WA_MouseNoMask));
}

void tst_MiniSplitter::handlePaintsBorderColor_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("dark") << int(MiniSplitter::Dark) << Utils::StyleHelper::borderColor(false);
    QTest::newRow("light") << int(MiniSplitter::Light) << Utils::StyleHelper::borderColor(true);
}

void tst_MiniSplitter::handlePaintsBorderColor()
{
    QFETCH(int, style);
    QFETCH(QColor, expected);
    // If both variants had the same colour, a handle painted in the wrong one would still pass.
    QVERIFY(Utils::StyleHelper::borderColor(false) != Utils::StyleHelper::borderColor(true));

    auto splitter = makeSplitter(true, Qt::Horizontal, MiniSplitter::SplitterStyle(style));
    splitter->resize(200, 100);
    splitter->show();
    QVERIFY(QTest::qWaitForWindowExposed(splitter.get()));

    QSplitterHandle *handle = splitter->handle(1);
    const QImage image = handle->grab().toImage();
    QVERIFY(!image.isNull());
    // With margins of 2 on the left and right the handle is 2 + 1 + 2 = 5 pixels wide. The centre
    // of the contents is therefore at x = 2, on the painted line.
    QCOMPARE(image.pixel(handle->contentsRect().center()), expected.rgba());
}

void tst_MiniSplitter::handleMargins_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QMargins>("margins");

    // A horizontal splitter sets its panes side by side, so the handle is an upright line and the
    // extra room lies left and right of it.
    QTest::newRow("horizontal") << Qt::Horizontal << QMargins(2, 0, 2, 0);
    QTest::newRow("vertical") << Qt::Vertical << QMargins(0, 2, 0, 2);
}

// The handle is wider than the line it draws, so the mouse finds it easily.
void tst_MiniSplitter::handleMargins()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QMargins, margins);

    auto splitter = makeSplitter(true, orientation, MiniSplitter::Dark);
    splitter->resize(200, 200);
    splitter->show();
    QVERIFY(QTest::qWaitForWindowExposed(splitter.get()));
    QSplitterHandle *handle = splitter->handle(1);
    QCOMPARE(handle->contentsMargins(), margins);
    // Only the one-pixel middle line is drawn.
    const QRect line = handle->contentsRect();
    QCOMPARE(orientation == Qt::Horizontal ? line.width() : line.height(), 1);
    // The mask cuts painting down to the line. WA_MouseNoMask, checked in construction(), keeps
    // the margins open to the mouse all the same.
    QCOMPARE(handle->mask(), QRegion(line));
}

QTEST_MAIN(tst_MiniSplitter)

#include "tst_minisplitter.moc"
