/*
 * Searches the model behind an item view by walking its indexes one at a time from the current
 * one. Both public searches go through find(), which tests the indexes against one expression and
 * makes the first hit the view's current index; nextIndex() and prevIndex() supply the walk and
 * report when it passes the end of the model. An incremental search starts again from a remembered
 * index, while a step starts behind the current row and, on a hit, moves that remembered index.
 * The view's current index is thus both the input and the output of a search.
 */
#include "itemviewfind.h"

#include <aggregation/aggregate.h>
#include <core/find/findtoolbarplaceholder.h>

#include <QFrame>
#include <QPersistentModelIndex>
#include <QRegExp>
#include <QTreeView>
#include <QVBoxLayout>

namespace Core {

struct ItemViewFindPrivate
{
    QAbstractItemView *view = nullptr;
    // Persistent, so that a model changing between keystrokes cannot leave
    // a stale start behind.
    QPersistentModelIndex incrementalFindStart;
    // Outcome of the last incremental search, kept so that findIncremental() can tell a change
    // from a repeat.
    bool incrementalWrappedState = false;
    int role = Qt::DisplayRole;
    bool fetchMoreWhileSearching = false;
};

// The regular expression flag wins when whole words is set too. An invalid pattern never matches
// in QRegExp, so such a search ends as NotFound.
static QRegExp searchExpression(const QString &txt, FindFlags findFlags)
{
    const Qt::CaseSensitivity caseSensitivity = (findFlags & FindCaseSensitive)
            ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (findFlags & FindRegularExpression)
        return QRegExp(txt, caseSensitivity, QRegExp::RegExp);
    if (findFlags & FindWholeWords) {
        // Escaping keeps the text literal between the word boundaries: a.b becomes \ba\.b\b and
        // does not match axb.
        return QRegExp(QLatin1String("\\b") + QRegExp::escape(txt) + QLatin1String("\\b"),
                       caseSensitivity, QRegExp::RegExp);
    }
    return QRegExp(txt, caseSensitivity, QRegExp::FixedString);
}

ItemViewFind::ItemViewFind(QAbstractItemView *view, int role, FetchOption option)
    : d(new ItemViewFindPrivate)
{
    d->view = view;
    d->role = role;
    d->fetchMoreWhileSearching = option == FetchMoreWhileSearching;
}

ItemViewFind::~ItemViewFind()
{
    delete d;
}

bool ItemViewFind::supportsReplace() const
{
    return false;
}

FindFlags ItemViewFind::supportedFindFlags() const
{
    return FindBackward | FindCaseSensitive | FindRegularExpression | FindWholeWords;
}

void ItemViewFind::resetIncrementalSearch()
{
    // An invalid start makes the next findIncremental() begin at the view's current index.
    d->incrementalFindStart = QModelIndex();
    d->incrementalWrappedState = false;
}

// Empty because a hit is marked only by being the view's current index.
void ItemViewFind::clearHighlights()
{
}

QString ItemViewFind::currentFindString() const
{
    return QString();
}

QString ItemViewFind::completedFindString() const
{
    return QString();
}

IFindSupport::Result ItemViewFind::findIncremental(const QString &txt, FindFlags findFlags)
{
    if (!d->incrementalFindStart.isValid()) {
        d->incrementalFindStart = d->view->currentIndex();
        d->incrementalWrappedState = false;
    }
    // Going back to the start lets a longer text hit the same item again and a shortened text
    // return to an earlier one. If nothing matches, the view stays on this start.
    d->view->setCurrentIndex(d->incrementalFindStart);
    bool wrapped = false;
    const Result result = find(txt, findFlags, true, &wrapped);
    // Compared with the last state, so that typing on behind the wrap does not show the indicator
    // for each letter.
    if (wrapped != d->incrementalWrappedState) {
        d->incrementalWrappedState = wrapped;
        showWrapIndicator(d->view);
    }
    return result;
}

IFindSupport::Result ItemViewFind::findStep(const QString &txt, FindFlags findFlags)
{
    bool wrapped = false;
    const Result result = find(txt, findFlags, false, &wrapped);
    if (wrapped)
        showWrapIndicator(d->view);
    if (result == Found) {
        // Further typing continues from this hit. After a failed step the old start stays in
        // force.
        d->incrementalFindStart = d->view->currentIndex();
        d->incrementalWrappedState = false;
    }
    return result;
}

QWidget *ItemViewFind::createSearchableWrapper(QAbstractItemView *view, ColorOption colorOption,
                                               FetchOption fetchOption)
{
    auto widget = new QFrame;
    widget->setFrameStyle(QFrame::NoFrame);
    auto placeHolder = new FindToolBarPlaceHolder(widget);
    placeHolder->setLightColored(colorOption == LightColored);
    auto layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout makes the frame the parent of the view, so the view is deleted with the frame.
    layout->addWidget(view);
    layout->addWidget(placeHolder);

    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(view);
    aggregate->add(new ItemViewFind(view, Qt::DisplayRole, fetchOption));
    return widget;
}

IFindSupport::Result ItemViewFind::find(const QString &txt, FindFlags findFlags,
                                        bool startFromCurrentIndex, bool *wrapped)
{
    *wrapped = false;
    if (txt.isEmpty())
        return NotFound;
    QAbstractItemModel *model = d->view->model();
    // Without a first cell there is neither a fallback start nor an index to wrap to.
    if (!model || !model->hasIndex(0, 0))
        return NotFound;

    QModelIndex currentIndex = d->view->currentIndex();
    if (!currentIndex.isValid())
        currentIndex = model->index(0, 0);
    const bool backward = findFlags & FindBackward;
    const QRegExp expression = searchExpression(txt, findFlags);

    // Stepping on excludes the whole current row, so that another column of
    // the same entry does not count as the next match.
    const auto isExcluded = [&](const QModelIndex &index) {
        return !startFromCurrentIndex && index.row() == currentIndex.row()
               && index.parent() == currentIndex.parent();
    };
    const auto matches = [&](const QModelIndex &index) {
        // A hit becomes the current index, so cells that cannot be selected are passed over.
        return index.isValid() && (model->flags(index) & Qt::ItemIsSelectable)
               && !isExcluded(index)
               && expression.indexIn(model->data(index, d->role).toString()) != -1;
    };

    bool stepWrapped = false;
    // An incremental search tests the current index first, a step begins one index further. With
    // rows A, B and C in one column and B current, a forward step tests C, wraps, tests A and ends
    // at B.
    QModelIndex index = startFromCurrentIndex
            ? currentIndex : followingIndex(currentIndex, backward, &stepWrapped);
    // The first step can already wrap, for instance from the last cell, and has to count as well.
    bool anyWrapped = stepWrapped;
    QModelIndex resultIndex;
    while (index.isValid()) {
        if (matches(index)) {
            resultIndex = index;
            break;
        }
        index = followingIndex(index, backward, &stepWrapped);
        // The walk only descends from column 0: a current index below
        // another column is never met again, a second wrap ends the search.
        if (stepWrapped && anyWrapped)
            break;
        anyWrapped = anyWrapped || stepWrapped;
        if (index == currentIndex)
            break;
    }
    // The caller's wrapped flag is still false here: a wrap is reported only together with a hit.
    if (!resultIndex.isValid())
        return NotFound;

    d->view->setCurrentIndex(resultIndex);
    d->view->scrollTo(resultIndex);
    // A top-level hit has an invalid parent and needs no expanding.
    if (resultIndex.parent().isValid()) {
        if (auto treeView = qobject_cast<QTreeView *>(d->view))
            treeView->expand(resultIndex.parent());
    }
    *wrapped = anyWrapped;
    return Found;
}

QModelIndex ItemViewFind::followingIndex(const QModelIndex &idx, bool backward,
                                         bool *wrapped) const
{
    return backward ? prevIndex(idx, wrapped) : nextIndex(idx, wrapped);
}

// Without the fetch option a search sees only the rows that the model has already loaded.
void ItemViewFind::fetchMoreIfNeeded(const QModelIndex &idx) const
{
    QAbstractItemModel *model = d->view->model();
    if (d->fetchMoreWhileSearching && model->canFetchMore(idx))
        model->fetchMore(idx);
}

// Pre-order over the rows, the columns of a row left to right.
QModelIndex ItemViewFind::nextIndex(const QModelIndex &idx, bool *wrapped) const
{
    *wrapped = false;
    QAbstractItemModel *model = d->view->model();
    if (!idx.isValid())
        return model->index(0, 0);

    const QModelIndex parent = idx.parent();
    // With rows A (child a) and B in two columns, the order is A0, A1, a0, a1, B0, B1, then A0
    // again as a wrap.
    if (idx.column() + 1 < model->columnCount(parent))
        return model->index(idx.row(), idx.column() + 1, parent);

    // Children are looked up below column 0, so return to it from the last column before
    // descending.
    QModelIndex current = model->index(idx.row(), 0, parent);
    fetchMoreIfNeeded(current);
    if (model->rowCount(current) > 0)
        return model->index(0, 0, current);

    // Climbs until a level has a further row. The invalid index stands for the root; once that has
    // no further row either, the walk wraps.
    for (;;) {
        const int row = current.row();
        current = current.parent();
        // Fetch before counting, or the level would seem to end at its last loaded row.
        fetchMoreIfNeeded(current);
        if (row + 1 < model->rowCount(current))
            return model->index(row + 1, 0, current);
        if (!current.isValid()) {
            *wrapped = true;
            return model->index(0, 0);
        }
    }
}

// The reverse of nextIndex(). An invalid idx yields the last cell of the model and does not count
// as a wrap.
QModelIndex ItemViewFind::prevIndex(const QModelIndex &idx, bool *wrapped) const
{
    *wrapped = false;
    QAbstractItemModel *model = d->view->model();
    if (idx.isValid() && idx.column() > 0)
        return model->index(idx.row(), idx.column() - 1, idx.parent());

    QModelIndex current;
    bool descend = true;
    if (idx.isValid()) {
        if (idx.row() > 0) {
            current = model->index(idx.row() - 1, 0, idx.parent());
        } else if (idx.parent().isValid()) {
            current = idx.parent();
            // A parent comes directly before its first child; descending from it would lead back
            // into its own children.
            descend = false;
        } else {
            *wrapped = true;
        }
    }
    // Ends at the last row of the deepest last branch. After a wrap current is still invalid, so
    // the descent starts at the root.
    if (descend) {
        fetchMoreIfNeeded(current);
        while (const int rows = model->rowCount(current))
            current = model->index(rows - 1, 0, current);
    }
    // Going backwards, a row is entered at its last column.
    const QModelIndex parent = current.parent();
    return model->index(current.row(), model->columnCount(parent) - 1, parent);
}

} // namespace Core
