/*
 * Checks an event filter that switches a header's resize modes as the header is hidden and shown,
 * and that widens or narrows one chosen column with the view. While hidden, the chosen column
 * stretches and the others fit their contents; once shown, all three become interactive and keep
 * the sizes they had. Each test gets a fresh, still hidden view from init(), so a test must show
 * it and wait for exposure before checking the shown behaviour.
 */
#include <utils/headerviewstretcher.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

using namespace Utils;

class tst_HeaderViewStretcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hiddenLayout();
    void shownResizesStretchedColumn();
    void hideAndShowAgain();
    void resizeLeavesOtherModes();
    void otherObjectsPassThrough();

private:
    QVector<QHeaderView::ResizeMode> modes() const;

    QTreeView *m_view = nullptr;
    QHeaderView *m_header = nullptr;
    HeaderViewStretcher *m_stretcher = nullptr;
};

void tst_HeaderViewStretcher::init()
{
    m_view = new QTreeView;
    // The model is a child of the view, as is the header that owns the stretcher, so deleting the
    // view in cleanup() frees everything.
    auto model = new QStandardItemModel(0, 3, m_view);
    model->setHorizontalHeaderLabels({"Name", "Description", "Id"});
    model->appendRow({new QStandardItem("a name"), new QStandardItem("text"), new QStandardItem("1")});
    m_view->setModel(model);
    m_header = m_view->header();
    // The model is set before this so that the header already has the section with index 1 that is
    // to be stretched.
    m_stretcher = new HeaderViewStretcher(m_header, 1);
    m_view->resize(400, 200);
}

void tst_HeaderViewStretcher::cleanup()
{
    delete m_view;
}

QVector<QHeaderView::ResizeMode> tst_HeaderViewStretcher::modes() const
{
    QVector<QHeaderView::ResizeMode> result;
    for (int i = 0; i < m_header->count(); ++i)
        result.append(m_header->sectionResizeMode(i));
    return result;
}

void tst_HeaderViewStretcher::hiddenLayout()
{
    QCOMPARE(m_stretcher->parent(), m_header);
    QCOMPARE(modes(), QVector<QHeaderView::ResizeMode>({QHeaderView::ResizeToContents,
                                                      QHeaderView::Stretch,
                                                      QHeaderView::ResizeToContents}));
}

void tst_HeaderViewStretcher::shownResizesStretchedColumn()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QCOMPARE(modes(), QVector<QHeaderView::ResizeMode>(3, QHeaderView::Interactive));
    // The stretched layout's sizes are kept.
    const int first = m_header->sectionSize(0);
    const int stretched = m_header->sectionSize(1);
    QVERIFY(stretched > first);

    m_view->resize(450, 200);
    // The 50 pixels gained from 400 to 450 all go to the stretched column. The check retries
    // because the resize may be handled later by the event loop.
    QTRY_COMPARE(m_header->sectionSize(1), stretched + 50);
    QCOMPARE(m_header->sectionSize(0), first);

    // With the header's own minimum lowered to 10, the width of 32 expected below has to come from
    // the stretcher's lower bound.
    m_header->setMinimumSectionSize(10);
    m_view->resize(60, 200);
    QTRY_COMPARE(m_header->sectionSize(1), 32);
}

void tst_HeaderViewStretcher::hideAndShowAgain()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // A width set by hand does not survive hiding: the stretch mode computes the column anew, and
    // showing keeps that computed width.
    m_header->resizeSection(1, 70);
    m_view->hide();
    QCOMPARE(modes(), QVector<QHeaderView::ResizeMode>({QHeaderView::ResizeToContents,
                                                      QHeaderView::Stretch,
                                                      QHeaderView::ResizeToContents}));
    const int stretched = m_header->sectionSize(1);
    QVERIFY(stretched != 70);
    m_view->show();
    QCOMPARE(modes(), QVector<QHeaderView::ResizeMode>(3, QHeaderView::Interactive));
    QCOMPARE(m_header->sectionSize(1), stretched);
}

void tst_HeaderViewStretcher::resizeLeavesOtherModes()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    // A column the owner fixed is not the stretcher's to grow.
    m_header->setSectionResizeMode(1, QHeaderView::Fixed);
    m_header->resizeSection(1, 60);
    m_view->resize(450, 200);
    // Waiting until the header has its new width makes sure the resize was handled; otherwise the
    // unchanged 60 would prove nothing.
    QTRY_COMPARE(m_header->width(), m_view->viewport()->width());
    QCOMPARE(m_header->sectionSize(1), 60);
    QCOMPARE(m_header->sectionResizeMode(1), QHeaderView::Fixed);
}

void tst_HeaderViewStretcher::otherObjectsPassThrough()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    QObject other;
    QHideEvent hide;
    // A hide event for a foreign object must not bring back the hidden layout, and false lets the
    // event travel on.
    QVERIFY(!m_stretcher->eventFilter(&other, &hide));
    QCOMPARE(modes(), QVector<QHeaderView::ResizeMode>(3, QHeaderView::Interactive));
    QShowEvent show;
    // The header's own events are not swallowed either, or the header would miss its show
    // handling.
    QVERIFY(!m_stretcher->eventFilter(m_header, &show));
}

QTEST_MAIN(tst_HeaderViewStretcher)

#include "tst_headerviewstretcher.moc"
