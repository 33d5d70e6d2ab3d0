/*
 * Checks OpenDocumentsTreeView by itself: its column layout, its settings, when it emits
 * closeActivated, and what its delegate paints. Each test gets a fresh model of three rows and two
 * columns behind a newly shown view. Tests then either send mouse and key events and count signals
 * with spies, or paint one cell into an image and compare pixels. Nothing here acts on
 * closeActivated, so the rows stay in place after a close request.
 */
#include <core/editormanager/opendocumentstreeview.h>

#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QtTest>

#include <memory>

using namespace Core;

class tst_OpenDocumentsTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void setModelLaysOutColumns();
    void viewSettings();
    void middleClickActivatesNothing();
    void pressedCloseCellPaintsDark_data();
    void pressedCloseCellPaintsDark();
    void keysAskToClose_data();
    void keysAskToClose();
    void keyWithoutCurrentIndexAsksNothing();
    void middleClickAsksToClose_data();
    void middleClickAsksToClose();
    void closeButtonPaintedUnderMouse_data();
    void closeButtonPaintedUnderMouse();

private:
    // Declared before the view so that it is destroyed after it, the same order as in cleanup().
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<OpenDocumentsTreeView> m_view;
};

void tst_OpenDocumentsTreeView::initTestCase()
{
    // Test mode moves the standard paths to separate test locations, so a run does not touch the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // closeButtonPaintedUnderMouse() loads its expected icons from :/core/images. With the
    // resources unregistered the icons would be null and paint nothing.
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(style);
    // QSignalSpy stores signal arguments as QVariant; the close tests read the index back from
    // there with value<QModelIndex>().
    qRegisterMetaType<QModelIndex>();
}

void tst_OpenDocumentsTreeView::init()
{
    // Column 1 gets no items. Its cells still have valid indexes, which is all the close column
    // needs for clicks and painting.
    m_model = std::make_unique<QStandardItemModel>(3, 2);
    for (int row = 0; row < 3; ++row)
        m_model->setItem(row, 0, new QStandardItem(QString("doc%1.cpp").arg(row)));
    m_view = std::make_unique<OpenDocumentsTreeView>();
    // setModel() does not take ownership, so m_model has to outlive its use by the view.
    m_view->setModel(m_model.get());
    m_view->resize(200, 200);
    m_view->show();
    // The tests take click positions from visualRect(), so the view must be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_OpenDocumentsTreeView::cleanup()
{
    // The view goes first, because it still points at the model.
    m_view.reset();
    m_model.reset();
}

void tst_OpenDocumentsTreeView::setModelLaysOutColumns()
{
    QHeaderView *header = m_view->header();
    QVERIFY(header->isHidden());
    // A stretching last section would give column 1 the spare width instead of its fixed 16
    // pixels.
    QVERIFY(!header->stretchLastSection());
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
    // The style's minimum section size must not widen the button column.
    QCOMPARE(header->sectionSize(1), 16);
}

void tst_OpenDocumentsTreeView::viewSettings()
{
    QCOMPARE(m_view->indentation(), 0);
    QVERIFY(m_view->uniformRowHeights());
    QCOMPARE(m_view->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(m_view->frameShape(), QFrame::NoFrame);
    QVERIFY(m_view->viewport()->testAttribute(Qt::WA_Hover));
    QCOMPARE(m_view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(m_view->selectionBehavior(), QAbstractItemView::SelectRows);
    // This is a property looked up by name. An unset one reads as an invalid QVariant, which does
    // not equal true, so the check also covers a missing property.
    QCOMPARE(m_view->property("ActivationMode"), QVariant(true));
    QCOMPARE(m_view->header()->sectionResizeMode(1), QHeaderView::Fixed);
}

// A style that activates items on a single click, as the main window's does
// for views that ask for it.
class SingleClickStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Only this hint is overridden; the others go to the base style, so the layout and the
        // click positions stay as they were.
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void tst_OpenDocumentsTreeView::middleClickActivatesNothing()
{
    SingleClickStyle style;
    // setStyle() does not take ownership. The style lives on this function's stack, so the view is
    // given back the default style at the end.
    m_view->setStyle(&style);
    QSignalSpy closing(m_view.get(), &OpenDocumentsTreeView::closeActivated);
    QSignalSpy activated(m_view.get(), &QAbstractItemView::activated);
    const QPoint pos = m_view->visualRect(m_model->index(1, 0)).center();
    // The middle click closes; the view must not also open what it closes.
    QTest::mouseClick(m_view->viewport(), Qt::MiddleButton, {}, pos);
    QCOMPARE(closing.count(), 1);
    QCOMPARE(activated.count(), 0);
    // The left click proves that the style does activate on a single click; without it, the zero
    // count above could pass for the wrong reason. The count of 1 covers both clicks.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(activated.count(), 1);
    m_view->setStyle(nullptr);
}

void tst_OpenDocumentsTreeView::keysAskToClose_data()
{
    // The keys are carried as int and cast back in the test, as int needs no metatype
    // registration.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asks");

    QTest::newRow("delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << true;
    // Delete and Backspace ask only when pressed without modifiers; these two rows pair each key
    // with one modifier.
    QTest::newRow("shift-delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << false;
    QTest::newRow("ctrl-backspace") << int(Qt::Key_Backspace)
                                    << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("other-key") << int(Qt::Key_X) << Qt::KeyboardModifiers() << false;
}

void tst_OpenDocumentsTreeView::keysAskToClose()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, asks);

    // Row 1 is the middle row, so a wrong move of the current index up or down would show in the
    // last check.
    m_view->setCurrentIndex(m_model->index(1, 0));
    QSignalSpy spy(m_view.get(), &OpenDocumentsTreeView::closeActivated);
    QTest::keyClick(m_view.get(), Qt::Key(key), modifiers);
    QCOMPARE(spy.count(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(spy.first().first().value<QModelIndex>(), m_model->index(1, 0));
    // The view keeps its own handling of the key.
    QCOMPARE(m_view->currentIndex().row(), 1);
}

void tst_OpenDocumentsTreeView::keyWithoutCurrentIndexAsksNothing()
{
    // An item view can make a row current by itself when it gets focus, so the current index is
    // cleared explicitly.
    m_view->setCurrentIndex(QModelIndex());
    QSignalSpy spy(m_view.get(), &OpenDocumentsTreeView::closeActivated);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(spy.count(), 0);
}

void tst_OpenDocumentsTreeView::middleClickAsksToClose_data()
{
    QTest::addColumn<int>("row");  // -1: the empty space below the last row
    QTest::addColumn<int>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asks");

    const Qt::KeyboardModifiers none;
    QTest::newRow("middle-on-row") << 2 << int(Qt::MiddleButton) << none << true;
    QTest::newRow("middle-below-rows") << -1 << int(Qt::MiddleButton) << none << false;
    QTest::newRow("middle-with-shift") << 2 << int(Qt::MiddleButton)
                                       << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("left-on-row") << 2 << int(Qt::LeftButton) << none << false;
}

void tst_OpenDocumentsTreeView::middleClickAsksToClose()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, asks);

    const QModelIndex index = row < 0 ? QModelIndex() : m_model->index(row, 0);
    // The fallback point lies 5 pixels above the bottom of the viewport. In a view 200 high the
    // three rows should end well before it, and the next check fails the test if they do not.
    const QPoint pos = index.isValid() ? m_view->visualRect(index).center()
                                       : QPoint(10, m_view->viewport()->height() - 5);
    QVERIFY(index.isValid() || !m_view->indexAt(pos).isValid());
    QSignalSpy spy(m_view.get(), &OpenDocumentsTreeView::closeActivated);
    // Item views receive mouse events on the viewport, and visualRect() uses the same coordinates.
    QTest::mouseClick(m_view->viewport(), Qt::MouseButton(button), modifiers, pos);
    QCOMPARE(spy.count(), asks ? 1 : 0);
    if (asks)
        QCOMPARE(spy.first().first().value<QModelIndex>(), index);
}

// Paints one cell of column 1 under the mouse, the way the view's delegate would.
static QImage paintHoveredCloseCell(OpenDocumentsTreeView *view, const QModelIndex &index,
                                    bool selected)
{
    QStyleOptionViewItem option;
    // Takes palette and state from the viewport. The mouse-over flag is added by hand, since no
    // pointer is over the view.
    option.initFrom(view->viewport());
    option.rect = QRect(0, 0, 16, 16);
    option.state |= QStyle::State_MouseOver;
    if (selected)
        option.state |= QStyle::State_Selected;
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined contents; the fill makes two paintings comparable pixel by pixel.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view->itemDelegate()->paint(&painter, option, index);
    return image;
}

void tst_OpenDocumentsTreeView::closeButtonPaintedUnderMouse_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("dark-button") << false;
    QTest::newRow("light-button-on-selection") << true;
}

void tst_OpenDocumentsTreeView::closeButtonPaintedUnderMouse()
{
    QFETCH(bool, selected);

    const QModelIndex cell = m_model->index(0, 1);
    // Painted before setCloseButtonVisible() is called, so this also shows that the button is
    // visible by default.
    const QImage withButton = paintHoveredCloseCell(m_view.get(), cell, selected);
    m_view->setCloseButtonVisible(false);
    const QImage withoutButton = paintHoveredCloseCell(m_view.get(), cell, selected);

    // Without the button only the background is painted.
    if (!selected)
        QCOMPARE(withoutButton.pixelColor(8, 8), m_view->palette().alternateBase().color());
    QVERIFY(withButton != withoutButton);

    // The button is the icon for the row's state, over the background, in the
    // square that ends at the cell's right edge (QRect::right() of the 16 wide cell is 15).
    QImage expected = withoutButton;
    // The square starts at x = 15 - 16 = -1 and covers -1 to 14. One icon column falls outside the
    // image, and image column 15 keeps the plain background.
    QPainter painter(&expected);
    QIcon(selected ? ":/core/images/closebutton.png" : ":/core/images/darkclosebutton.png")
        .paint(&painter, QRect(15 - 16, 0, 16, 16), Qt::AlignRight | Qt::AlignVCenter);
    // The painter must finish before the image it draws on is compared.
    painter.end();
    QCOMPARE(withButton, expected);

    // The name column never shows it.
    const QModelIndex name = m_model->index(0, 0);
    // The button is still switched off here; the same cell is painted again with it on, and both
    // images must match.
    const QImage nameWithout = paintHoveredCloseCell(m_view.get(), name, selected);
    m_view->setCloseButtonVisible(true);
    QCOMPARE(paintHoveredCloseCell(m_view.get(), name, selected), nameWithout);
}

void tst_OpenDocumentsTreeView::pressedCloseCellPaintsDark_data()
{
    QTest::addColumn<int>("pressedColumn");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("dark");
    // Only a press held on column 1 gives the dark background; releasing it, or pressing the name
    // column, leaves the normal hover colour.
    QTest::newRow("held-on-button") << 1 << false << true;
    QTest::newRow("released") << 1 << true << false;
    QTest::newRow("held-on-name") << 0 << false << false;
}

void tst_OpenDocumentsTreeView::pressedCloseCellPaintsDark()
{
    QFETCH(int, pressedColumn);
    QFETCH(bool, released);
    QFETCH(bool, dark);

    const QModelIndex pressed = m_model->index(0, pressedColumn);
    QWindow *window = m_view->window()->windowHandle();
    // Events sent to the window need window coordinates, so the cell's centre is mapped from the
    // viewport.
    const QPoint pos = m_view->viewport()->mapTo(m_view->window(),
                                                 m_view->visualRect(pressed).center());
    // Through the window, so that the application sees the button held.
    QTest::mousePress(window, Qt::LeftButton, {}, pos);
    if (released)
        QTest::mouseRelease(window, Qt::LeftButton, {}, pos);

    // With the button hidden, only the background and the text can reach the sampled pixel.
    m_view->setCloseButtonVisible(false);
    QStyleOptionViewItem option;
    option.initFrom(m_view->viewport());
    option.rect = QRect(0, 0, 100, 16);
    option.state |= QStyle::State_MouseOver;
    QImage image(100, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_view->itemDelegate()->paint(&painter, option, pressed);
    painter.end();
    // Releases only after painting, since the held button is what the delegate must see. The
    // release also keeps the pressed state from leaking into the next test.
    if (!released)
        QTest::mouseRelease(window, Qt::LeftButton, {}, pos);

    const QPalette palette = m_view->viewport()->palette();
    // Far right of the cell, clear of the name.
    QCOMPARE(image.pixel(98, 1),
             (dark ? palette.dark().color() : palette.alternateBase().color()).rgba());
}

QTEST_MAIN(tst_OpenDocumentsTreeView)

#include "tst_opendocumentstreeview.moc"
