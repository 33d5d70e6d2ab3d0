#include <core/editormanager/opendocumentstreeview.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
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
    void keysAskToClose_data();
    void keysAskToClose();
    void keyWithoutCurrentIndexAsksNothing();
    void middleClickAsksToClose_data();
    void middleClickAsksToClose();
    void closeButtonPaintedUnderMouse_data();
    void closeButtonPaintedUnderMouse();

private:
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<OpenDocumentsTreeView> m_view;
};

void tst_OpenDocumentsTreeView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(core);
    Q_INIT_RESOURCE(style);
    qRegisterMetaType<QModelIndex>();
}

void tst_OpenDocumentsTreeView::init()
{
    m_model = std::make_unique<QStandardItemModel>(3, 2);
    for (int row = 0; row < 3; ++row)
        m_model->setItem(row, 0, new QStandardItem(QString("doc%1.cpp").arg(row)));
    m_view = std::make_unique<OpenDocumentsTreeView>();
    m_view->setModel(m_model.get());
    m_view->resize(200, 200);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_OpenDocumentsTreeView::cleanup()
{
    m_view.reset();
    m_model.reset();
}

void tst_OpenDocumentsTreeView::setModelLaysOutColumns()
{
    QHeaderView *header = m_view->header();
    QVERIFY(header->isHidden());
    QVERIFY(!header->stretchLastSection());
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
    // The style's minimum section size must not widen the button column.
    QCOMPARE(header->sectionSize(1), 16);
}

void tst_OpenDocumentsTreeView::keysAskToClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("asks");

    QTest::newRow("delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << true;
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
    const QPoint pos = index.isValid() ? m_view->visualRect(index).center()
                                       : QPoint(10, m_view->viewport()->height() - 5);
    QVERIFY(index.isValid() || !m_view->indexAt(pos).isValid());
    QSignalSpy spy(m_view.get(), &OpenDocumentsTreeView::closeActivated);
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
    option.initFrom(view->viewport());
    option.rect = QRect(0, 0, 16, 16);
    option.state |= QStyle::State_MouseOver;
    if (selected)
        option.state |= QStyle::State_Selected;
    QImage image(16, 16, QImage::Format_ARGB32);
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
    const QImage withButton = paintHoveredCloseCell(m_view.get(), cell, selected);
    m_view->setCloseButtonVisible(false);
    const QImage withoutButton = paintHoveredCloseCell(m_view.get(), cell, selected);

    // Without the button only the background is painted.
    if (!selected)
        QCOMPARE(withoutButton.pixelColor(8, 8), m_view->palette().alternateBase().color());
    QVERIFY(withButton != withoutButton);
}

QTEST_MAIN(tst_OpenDocumentsTreeView)

#include "tst_opendocumentstreeview.moc"
