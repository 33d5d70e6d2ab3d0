/*
 * Implements a tree view that sizes its columns to their content but keeps the widths the user
 * drags, storing them in QSettings. Those widths live in one map: setSettings() loads it,
 * setModel() and resizeColumns() apply it, and a drag or a toggle changes and saves it. A flag
 * raised by an event filter on the header tells drags from resizes done in code. Call
 * setSettings() before setModel(), since loading alone resizes nothing. Models may ask for
 * resizing or expansion through optional signals.
 */
#include "basetreeview.h"

#include "orbassert.h"
#include "progressindicator.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLabel>
#include <QMap>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QSettings>

namespace Utils {
namespace Internal {

const char ColumnKey[] = "Columns";

// Editing a cell shows its text for selecting and copying only.
class BaseTreeViewDelegate : public QItemDelegate
{
public:
    explicit BaseTreeViewDelegate(QObject *parent) : QItemDelegate(parent) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto label = new QLabel(parent);
        // Without a filled background the cell's own text would show through the label.
        label->setAutoFillBackground(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setText(index.data().toString());
        return label;
    }
};

class BaseTreeViewPrivate : public QObject
{
    Q_OBJECT

public:
    explicit BaseTreeViewPrivate(BaseTreeView *parent) : q(parent) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the move before the header acts on it, so the flag is up when
        // sectionResized arrives. Returning false lets the header carry on with the drag.
        if (event->type() == QEvent::MouseMove
                && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            m_expectUserChanges = true;
        }
        return false;
    }

    // Without a settings object, or with an empty key, nothing is loaded or saved and
    // resizeColumns() does nothing; a drag is still noted in m_userHandled.
    bool hasSettings() const { return m_settings && !m_settingsKey.isEmpty(); }
    void readSettings();
    void saveState();
    void restoreState();
    void handleSectionResized(int logicalIndex, int oldSize, int newSize);
    int suggestedColumnWidth(int column) const;
    void considerItems(int column, QModelIndex start, int *minimum, bool single) const;
    void toggleColumnWidth(int logicalIndex);

public slots:
    void resizeColumns();

public:
    BaseTreeView *q;
    QMap<int, int> m_userHandled; // column -> width the user chose
    QSettings *m_settings = nullptr;
    QString m_settingsKey;
    bool m_expectUserChanges = false;
    ProgressIndicator *m_progressIndicator = nullptr;
};

void BaseTreeViewPrivate::readSettings()
{
    m_userHandled.clear();
    if (!hasSettings())
        return;
    m_settings->beginGroup(m_settingsKey);
    // A flat list of column and width pairs: 0, 120, 2, 80 makes column 0 120 pixels wide and
    // column 2 80.
    QVariantList l = m_settings->value(QLatin1String(ColumnKey)).toList();
    // An odd list is padded so that l.at(i + 1) stays in range. 0, 120, 2 becomes 0, 120, 2, 0,
    // and the width check below then drops the last pair.
    ORB_ASSERT(l.size() % 2 == 0,
               qDebug() << "Odd number of column width entries in" << m_settingsKey; l.append(0));
    for (int i = 0; i < l.size(); i += 2) {
        const int column = l.at(i).toInt();
        const int width = l.at(i + 1).toInt();
        // A bad pair is skipped rather than ending the method, because endGroup() must still run
        // to match beginGroup().
        ORB_ASSERT(column >= 0 && column < 20,
                   qDebug() << "Bad column in" << m_settingsKey << ":" << column; continue);
        ORB_ASSERT(width > 0 && width < 10000,
                   qDebug() << "Bad column width in" << m_settingsKey << ":" << width; continue);
        m_userHandled[column] = width;
    }
    m_settings->endGroup();
}

void BaseTreeViewPrivate::saveState()
{
    if (!hasSettings())
        return;
    m_settings->beginGroup(m_settingsKey);
    QVariantList l;
    for (auto it = m_userHandled.constBegin(), end = m_userHandled.constEnd(); it != end; ++it) {
        const int column = it.key();
        const int width = it.value();
        // Entries for columns the current model lacks stay in the map but are left out of the
        // stored list, which is replaced as a whole. A model must be set once the map has entries.
        ORB_ASSERT(column >= 0 && column < q->model()->columnCount(), continue);
        ORB_ASSERT(width > 0 && width < 10000, continue);
        l.append(column);
        l.append(width);
    }
    m_settings->setValue(QLatin1String(ColumnKey), l);
    m_settings->endGroup();
}

void BaseTreeViewPrivate::restoreState()
{
    if (!hasSettings())
        return;
    QHeaderView *h = q->header();
    for (auto it = m_userHandled.constBegin(), end = m_userHandled.constEnd(); it != end; ++it) {
        const int targetSize = it.value();
        // Makes the header emit sectionResized, which handleSectionResized() ignores while the
        // flag is down.
        if (targetSize > 0 && targetSize != h->sectionSize(it.key()))
            h->resizeSection(it.key(), targetSize);
    }
}

// Only resizes while the left button drags over the header are the user's.
void BaseTreeViewPrivate::handleSectionResized(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (!m_expectUserChanges)
        return;
    m_userHandled[logicalIndex] = newSize;
    saveState();
    // Lowered after one resize, so that a later one made in code is not taken for the user's; the
    // next mouse move of the drag raises it again.
    m_expectUserChanges = false;
}

void BaseTreeViewPrivate::resizeColumns()
{
    QHeaderView *h = q->header();
    ORB_ASSERT(h, return);
    if (!hasSettings())
        return;
    for (int i = 0, n = h->count(); i != n; ++i) {
        // A width the user chose wins over the suggestion. A suggestion of -1, given without a
        // model, fails the test below and leaves the section as it is.
        const int targetSize = m_userHandled.contains(i) ? m_userHandled.value(i)
                                                         : suggestedColumnWidth(i);
        if (targetSize > 0 && targetSize != h->sectionSize(i))
            h->resizeSection(i, targetSize);
    }
}

// Bounded work: the header, up to 100 rows from the first visible one, and
// the rows the model names.
int BaseTreeViewPrivate::suggestedColumnWidth(int column) const
{
    QHeaderView *h = q->header();
    ORB_ASSERT(h, return -1);
    QAbstractItemModel *m = q->model();
    ORB_ASSERT(m, return -1);

    const QFontMetrics fm = q->fontMetrics();
    // With a header text of 50 pixels and an 'm' of 8, the start value is 66; a cell that needs 90
    // raises the result to 90.
    int minimum = fm.horizontalAdvance(m->headerData(column, Qt::Horizontal).toString())
            + 2 * fm.horizontalAdvance(QLatin1Char('m'));
    // In an empty view indexAt() gives an invalid index, and the header's width stands.
    considerItems(column, q->indexAt(QPoint(1, 1)), &minimum, false);

    // The model is asked with an invalid index and can name rows that should count even when out
    // of view. A model that does not know the role yields an empty list.
    const QVariant extraIndices = m->data(QModelIndex(), BaseTreeView::ColumnWidthIndexesRole);
    const QModelIndexList extra = extraIndices.value<QModelIndexList>();
    for (const QModelIndex &index : extra)
        considerItems(column, index, &minimum, true);
    return minimum;
}

void BaseTreeViewPrivate::considerItems(int column, QModelIndex start, int *minimum,
                                        bool single) const
{
    const QFontMetrics fm = q->fontMetrics();
    const int indentation = q->indentation();
    for (int i = 0; i < 100 && start.isValid(); ++i) {
        const QModelIndex cell = start.sibling(start.row(), column);
        int width = fm.horizontalAdvance(cell.data().toString()) + 10;
        // Column 0 is taken to hold the tree, so its text shifts by one indentation per ancestor:
        // a text of 60, the margin of 10 and two ancestors at 20 make 110.
        if (column == 0) {
            for (QModelIndex p = cell.parent(); p.isValid(); p = p.parent())
                width += indentation;
        }
        *minimum = qMax(*minimum, width);
        if (single)
            break;
        // Follows the displayed order, so children of expanded rows count and those of collapsed
        // rows do not. Below the last row the index is invalid and the loop ends.
        start = q->indexBelow(start);
    }
}

void BaseTreeViewPrivate::toggleColumnWidth(int logicalIndex)
{
    QHeaderView *h = q->header();
    const int currentSize = h->sectionSize(logicalIndex);
    const int suggestedSize = suggestedColumnWidth(logicalIndex);
    int targetSize = suggestedSize;
    // Already at the suggested width, the column shrinks instead. With 120 suggested, an 'x' of 6
    // and a header of 45, a column at 120 goes to 60, and the next toggle takes it back to 120.
    if (currentSize == suggestedSize) {
        const QFontMetrics fm = q->fontMetrics();
        const int headerSize = fm.horizontalAdvance(
                    q->model()->headerData(logicalIndex, Qt::Horizontal).toString());
        targetSize = qMax(10 * fm.horizontalAdvance(QLatin1Char('x')), headerSize);
    }
    if (targetSize > 0)
        h->resizeSection(logicalIndex, targetSize);
    // Removed after the resize, so that an entry handleSectionResized() may have made during it
    // goes too. The column then follows its content again.
    m_userHandled.remove(logicalIndex);
    saveState();
}

// The optional model signals are found by signature, so that any model will do.
static void connectBySignature(bool doConnect, QObject *sender, const char *signal,
                               QObject *receiver, const char *slot)
{
    const QMetaObject *senderMeta = sender->metaObject();
    const int signalIndex = senderMeta->indexOfSignal(signal);
    if (signalIndex == -1)
        return;
    const QMetaObject *receiverMeta = receiver->metaObject();
    const int slotIndex = receiverMeta->indexOfSlot(slot);
    // A missing signal is accepted, a missing slot is a coding error. The lookup finds
    // resizeColumns() because it is declared under slots.
    ORB_ASSERT(slotIndex != -1, return);
    const QMetaMethod signalMethod = senderMeta->method(signalIndex);
    const QMetaMethod slotMethod = receiverMeta->method(slotIndex);
    if (doConnect)
        QObject::connect(sender, signalMethod, receiver, slotMethod);
    else
        QObject::disconnect(sender, signalMethod, receiver, slotMethod);
}

static void connectModel(bool doConnect, QAbstractItemModel *model, BaseTreeView *view,
                         BaseTreeViewPrivate *d)
{
    // Signatures must be in Qt's normalized form, without const and reference signs; a signal that
    // is not found is skipped silently.
    connectBySignature(doConnect, model, "columnAdjustmentRequested()", d, "resizeColumns()");
    connectBySignature(doConnect, model, "requestExpansion(QModelIndex)", view, "expand(QModelIndex)");
}

} // namespace Internal

using namespace Internal;

BaseTreeView::BaseTreeView(QWidget *parent)
    : TreeView(parent)
    , d(new BaseTreeViewPrivate(this))
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFrameStyle(QFrame::NoFrame);
    setRootIsDecorated(false);
    setIconSize(QSize(10, 10));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Spares the view measuring row after row, on the condition that all rows have the same
    // height.
    setUniformRowHeights(true);
    setItemDelegate(new BaseTreeViewDelegate(this));

    QHeaderView *h = header();
    h->setDefaultAlignment(Qt::AlignLeft);
    h->setSectionsClickable(true);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the header itself would
    // miss the drag.
    h->viewport()->installEventFilter(d);

    connect(this, &QAbstractItemView::activated, this, &BaseTreeView::rowActivated);
    connect(this, &QAbstractItemView::clicked, this, &BaseTreeView::rowClicked);
    connect(h, &QHeaderView::sectionClicked, d, &BaseTreeViewPrivate::toggleColumnWidth);
    connect(h, &QHeaderView::sectionResized, d, &BaseTreeViewPrivate::handleSectionResized);
}

BaseTreeView::~BaseTreeView()
{
    // The private object has no QObject parent, so it is deleted here, which also cuts its
    // connections to the header before the base class is torn down.
    delete d;
}

void BaseTreeView::setSettings(QSettings *settings, const QByteArray &key)
{
    ORB_ASSERT(!d->m_settings, qDebug() << "DUPLICATED setSettings" << key);
    d->m_settings = settings;
    d->m_settingsKey = QString::fromLatin1(key);
    d->readSettings();
}

void BaseTreeView::setModel(QAbstractItemModel *m)
{
    // Otherwise the old model could still resize or expand this view. Setting the same model again
    // does not double the connections either.
    if (QAbstractItemModel *oldModel = model())
        connectModel(false, oldModel, this, d);
    TreeView::setModel(m);
    if (m) {
        connectModel(true, m, this, d);
        // Comes after TreeView::setModel(), as the header takes its sections from the model's
        // columns.
        d->restoreState();
    }
}

void BaseTreeView::rowActivated(const QModelIndex &)
{
}

void BaseTreeView::rowClicked(const QModelIndex &)
{
}

QModelIndexList BaseTreeView::selectedOrCurrentRows() const
{
    QModelIndexList rows;
    // There is no selection model before a model is set. Selected rows come as indexes in column
    // 0, while the current index added below can lie in another column, so callers should rely on
    // the row.
    if (const QItemSelectionModel *selection = selectionModel())
        rows = selection->selectedRows();
    if (rows.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            rows.append(current);
    }
    return rows;
}

void BaseTreeView::showProgressIndicator()
{
    // Created on first use and then reused; hiding it before that does nothing.
    if (!d->m_progressIndicator) {
        d->m_progressIndicator = new ProgressIndicator(ProgressIndicator::Big);
        d->m_progressIndicator->attachToWidget(this);
    }
    d->m_progressIndicator->show();
}

void BaseTreeView::hideProgressIndicator()
{
    if (d->m_progressIndicator)
        d->m_progressIndicator->hide();
}

void BaseTreeView::mousePressEvent(QMouseEvent *event)
{
    TreeView::mousePressEvent(event);
    // A press on a row is left to the base class; one on the empty area below the rows toggles the
    // column under it, as a click on its header does.
    if (indexAt(event->pos()).isValid())
        return;
    // A press right of the last column has no column to toggle.
    const int column = columnAt(event->x());
    if (column != -1)
        d->toggleColumnWidth(column);
}

} // namespace Utils

#include "basetreeview.moc"
