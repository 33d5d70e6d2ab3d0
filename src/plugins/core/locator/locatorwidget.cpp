/*
 * Searches the locator's filters while the user types and shows the hits in a popup list. A text
 * change starts a short timer; when it fires, the text picks the filters, and one pool task calls
 * them in turn and reports a batch per filter through a future. A watcher brings the batches back
 * to the widget's thread, where the model points into the future's store instead of copying. A
 * newer text cancels the running search and starts once that one has finished; accepting an entry
 * waits for the same finished signal.
 */
#include "locatorwidget.h"

#include "locator.h"

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/fileiconprovider.h>
#include <core/icore.h>
#include <core/modemanager.h>

#include <utils/fancylineedit.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/progressindicator.h>
#include <utils/stylehelper.h>

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFuture>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMutexLocker>
#include <QRunnable>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QtConcurrent>

#include <algorithm>
#include <vector>

namespace Core {
namespace Internal {

// The results shown, in arrival order. The entries stay in the result store
// of the search that reported them, which the model holds on to: showing a
// filter's hits copies no entry, and the file icons looked up are kept
// beside them by row.
class LocatorModel : public QAbstractListModel
{
public:
    explicit LocatorModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void clear()
    {
        beginResetModel();
        // The blocks point into the stores released here, so they must go within the same reset:
        // no row may be read in between. The icons go too, since they are keyed by row and would
        // otherwise turn up beside the next search's entries.
        releaseSearches();
        m_blocks.clear();
        m_rowCount = 0;
        m_icons.clear();
        endResetModel();
    }

    // Appends the search's results first to end - 1, which it has reported.
    void appendEntries(const QFuture<LocatorFilterEntry> &search, int first, int end)
    {
        // Collected before beginInsertRows(), which needs the number of the last new row. The
        // model's own members change only between the begin and end calls, as views expect.
        QVector<Block> blocks;
        int row = m_rowCount;
        {
            // The future's own store, read in place.
            const QFutureInterface<LocatorFilterEntry> &results = search.d;
            // The search may still be adding batches to this store on its pool thread, so the
            // lookup is locked. The pointers taken from it are used after the lock is gone: later
            // batches are stored separately and don't move the earlier ones.
            QMutexLocker lock(results.mutex());
            const QtPrivate::ResultStoreBase &store = results.resultStoreBase();
            for (int index = first; index < end;) {
                const QtPrivate::ResultIteratorBase result = store.resultAt(index);
                ORB_ASSERT(result != store.end(), break);
                // One block per stored batch, or per part of a batch if the range starts or ends
                // inside it. With batches of 3 and 4 results and a range of 0 to 7, the first pass
                // takes min(3 - 0, 7) = 3 entries from row 0, the second min(4 - 0, 4) = 4 entries
                // from row 3.
                const int count = std::min(result.batchSize() - result.vectorIndex(), end - index);
                blocks.append({result.pointer<LocatorFilterEntry>(), row});
                index += count;
                row += count;
            }
        }
        if (row == m_rowCount)
            return;
        // A search reports several batches but needs to be held only once. Futures compare equal
        // when they share the same state, and the batches of one search arrive together, so
        // comparing with the last one is enough.
        if (m_searches.isEmpty() || !(m_searches.constLast() == search))
            m_searches.append(search);
        beginInsertRows(QModelIndex(), m_rowCount, row - 1);
        m_blocks.append(blocks);
        m_rowCount = row;
        endInsertRows();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rowCount;
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 2;
    }

    // The view asks for these of every row each time it lays out the list;
    // answered as the list model does, without its calls back into ours.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= m_rowCount || column < 0 || column >= 2)
            return QModelIndex();
        return createIndex(row, column);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (index.model() != this || index.row() >= m_rowCount || index.column() >= 2)
            return Qt::ItemNeverHasChildren;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // entryAt() does no range check of its own, so a stale index has to be turned away here.
        if (!index.isValid() || index.row() >= m_rowCount)
            return QVariant();
        const LocatorFilterEntry &entry = entryAt(index.row());
        switch (role) {
        case Qt::DisplayRole:
            if (index.column() == 0)
                return entry.displayName;
            if (index.column() == 1)
                return entry.extraInfo;
            return QVariant();
        case Qt::ToolTipRole:
            if (entry.extraInfo.isEmpty())
                return Utils::plainTextToolTip(entry.displayName);
            return Utils::plainTextToolTip(entry.displayName + QLatin1String("\n\n")
                                           + entry.extraInfo);
        case Qt::DecorationRole:
            if (index.column() != 0)
                return QVariant();
            return icon(index.row(), entry);
        case Qt::ForegroundRole:
            if (index.column() == 1)
                return QColor(Qt::darkGray);
            return QVariant();
        // Hands out a copy of the whole entry with the icon looked up for its row, if there is
        // one. The stored entry is const and stays as the filter reported it.
        case Qt::UserRole: {
            LocatorFilterEntry shown = entry;
            const auto loaded = m_icons.constFind(index.row());
            if (loaded != m_icons.cend()) {
                shown.iconLoaded = true;
                shown.displayIcon = *loaded;
            }
            return QVariant::fromValue(shown);
        }
        default:
            return QVariant();
        }
    }

private:
    // A run of consecutive rows stored together.
    struct Block
    {
        const LocatorFilterEntry *entries;
        // The length is not stored: a block ends where the next one's firstRow begins, and the
        // last one at m_rowCount. The blocks must therefore stay sorted and without gaps.
        int firstRow;
    };

    const LocatorFilterEntry &entryAt(int row) const
    {
        // Finds the first block that starts after the row; the one before it holds the row. With
        // blocks at 0 and 3, row 2 finds the block at 3 and steps back to entry 2 of the first,
        // while row 3 finds the end and steps back to entry 0 of the second. The first block
        // starts at row 0, so for a valid row there is one to step back to.
        const auto next = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), row,
                                           [](int row, const Block &block) {
                                               return row < block.firstRow;
                                           });
        const Block &block = *(next - 1);
        return block.entries[row - block.firstRow];
    }

    // File icons are looked up once, when a row is first painted.
    QIcon icon(int row, const LocatorFilterEntry &entry) const
    {
        // An icon supplied by the filter wins, and an entry without a file name has nothing to
        // look up. iconLoaded counts even when the icon is null, so such a row is left without
        // one.
        if (entry.iconLoaded || entry.fileName.isEmpty() || !entry.displayIcon.isNull())
            return entry.displayIcon;
        auto loaded = m_icons.find(row);
        if (loaded == m_icons.end())
            loaded = m_icons.insert(row, FileIconProvider::icon(QFileInfo(entry.fileName)));
        return *loaded;
    }

    // Freeing a few hundred thousand entries would hold up the next
    // keystroke: the last reference to them is dropped on a pool thread.
    void releaseSearches()
    {
        if (m_searches.isEmpty())
            return;
        // Moving the vector leaves m_searches empty and ready for the next search, while the
        // lambda keeps the futures alive until the pool runs it. It is mutable because clear()
        // changes the captured vector.
        QThreadPool::globalInstance()->start([searches = std::move(m_searches)]() mutable {
            searches.clear();
        });
    }

    QVector<QFuture<LocatorFilterEntry>> m_searches;
    QVector<Block> m_blocks;
    int m_rowCount = 0;
    mutable QHash<int, QIcon> m_icons;
};

// The popup above the field; a tool-tip window so that it never takes the focus.
class CompletionList : public QTreeView
{
public:
    explicit CompletionList(QWidget *parent = nullptr) : QTreeView(parent)
    {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setMaximumWidth(900);
        header()->hide();
        header()->setStretchLastSection(true);
        setWindowFlags(Qt::ToolTip);
    }

    // Call it after setModel(), as it asks the model for an index. The height fits 17 rows and the
    // frame: rows of 20 pixels and a frame of 1 give 17 * 20 + 2 = 342.
    void computePreferredSize()
    {
        const QStyleOptionViewItem option = viewOptions();
        const int rowHeight = itemDelegate()->sizeHint(option, model()->index(0, 0)).height();
        m_preferredSize = QSize(730, 17 * rowHeight + frameWidth() * 2);
    }

    QSize preferredSize() const { return m_preferredSize; }

    void selectNext()
    {
        const int rows = model()->rowCount();
        if (rows == 0)
            return;
        // Starts at the first row when none is current and wraps at the end: in a list of 5, row 4
        // leads to 5, which becomes 0.
        int row = currentIndex().isValid() ? currentIndex().row() + 1 : 0;
        if (row >= rows)
            row = 0;
        setCurrentIndex(model()->index(row, 0));
    }

    void selectPrevious()
    {
        const int rows = model()->rowCount();
        if (rows == 0)
            return;
        // The mirror of selectNext(): starts at the last row when none is current, and goes from
        // row 0 to the last.
        int row = currentIndex().isValid() ? currentIndex().row() - 1 : rows - 1;
        if (row < 0)
            row = rows - 1;
        setCurrentIndex(model()->index(row, 0));
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // Hides the list when its window stops being the active one; other losses of focus leave
        // it open here.
        if (event->reason() == Qt::ActiveWindowFocusReason)
            hide();
        QTreeView::focusOutEvent(event);
    }

private:
    QSize m_preferredSize;
};

namespace {

// The entries not in alreadyAdded, which gains them. Moved, not copied: a
// copy touches every string of the entry.
QVector<LocatorFilterEntry> movedUnique(QList<LocatorFilterEntry> &entries,
                                        QSet<LocatorFilterEntry> &alreadyAdded)
{
    QVector<LocatorFilterEntry> unique;
    unique.reserve(entries.size());
    for (LocatorFilterEntry &entry : entries) {
        // The filter called first wins: a later equal entry is skipped, stays in its list and is
        // freed with it.
        if (alreadyAdded.contains(entry))
            continue;
        // The set must take its copy before the move, which leaves the entry's strings in no state
        // to be hashed or compared.
        alreadyAdded.insert(entry);
        unique.append(std::move(entry));
    }
    return unique;
}

// All the entries, moved on the pool threads: a filter may find hundreds of
// thousands. They are move-constructed straight into the vector's storage:
// growing a vector to its size first constructs every entry in one thread,
// and faulting in some ten thousand fresh pages in one thread costs more
// than the move.
QVector<LocatorFilterEntry> moved(QList<LocatorFilterEntry> &entries)
{
    const int size = entries.size();
    const int stretch = 16384;
    // Short lists are moved in the calling thread, where sharing out the work would not pay.
    if (size <= stretch) {
        QVector<LocatorFilterEntry> all;
        all.reserve(size);
        for (LocatorFilterEntry &entry : entries)
            all.append(std::move(entry));
        return all;
    }
    using Data = QTypedArrayData<LocatorFilterEntry>;
    // Raw storage with room for size entries, none of them constructed yet; its own size still
    // says 0.
    Data *const data = Data::allocate(size_t(size));
    Q_CHECK_PTR(data);
    std::vector<int> starts;
    // The first index of each stretch: 40000 entries give 0, 16384 and 32768, and the last stretch
    // is cut at 40000 by the min() below.
    for (int start = 0; start < size; start += stretch)
        starts.push_back(start);
    LocatorFilterEntry *const to = data->begin();
    // The non-const begin() detaches a shared list. It has to happen here, once, before several
    // threads reach into the entries.
    const auto from = entries.begin();
    // Stretches don't overlap, so the threads need no lock, and the call returns only when all are
    // done, which keeps the captured references valid.
    QtConcurrent::blockingMap(starts, [&](int start) {
        const int end = std::min(start + stretch, size);
        for (int i = start; i < end; ++i)
            new (to + i) LocatorFilterEntry(std::move(from[i]));
    });
    // Set only now that every entry has been constructed, since the size tells the vector how many
    // there are to destroy. The vector below then takes over the allocation without copying it.
    data->size = size;
    return QVector<LocatorFilterEntry>(QArrayDataPointerRef<LocatorFilterEntry>{data});
}

// Calls every filter in turn in one pool task; one batch of results per filter.
class SearchTask : public QRunnable
{
public:
    SearchTask(const QList<ILocatorFilter *> &filters, const QString &searchText)
        : m_filters(filters), m_searchText(searchText)
    {
        // Reported here rather than in run(), so that the future counts as running while the task
        // still waits for a pool thread. startSearch() relies on that to keep a second search from
        // being queued beside it.
        m_future.reportStarted();
    }

    QFuture<LocatorFilterEntry> future() { return m_future.future(); }

    void run() override
    {
        // A list of entries frees each one: the lists are let go once the
        // search has been reported finished.
        QVector<QList<LocatorFilterEntry>> spent;
        // Entries are compared only when several filters could find the same thing. A single
        // filter's results skip the hashing and are kept as they are, repeats included.
        const bool checkDuplicates = m_filters.size() > 1;
        QSet<LocatorFilterEntry> alreadyAdded;
        for (ILocatorFilter *filter : qAsConst(m_filters)) {
            // Cancelling takes effect between filters. A filter that is already at work is handed
            // the future too, and can only be left by returning from matchesFor().
            if (m_future.isCanceled())
                break;
            QList<LocatorFilterEntry> filterResults = filter->matchesFor(m_future, m_searchText);
            QVector<LocatorFilterEntry> uniqueFilterResults = checkDuplicates
                    ? movedUnique(filterResults, alreadyAdded) : moved(filterResults);
            spent.append(std::move(filterResults));
            // A filter without hits reports nothing. If that goes for all of them, no result
            // signal comes and handleSearchFinished() clears the old rows.
            if (!uniqueFilterResults.isEmpty())
                m_future.reportResults(uniqueFilterResults);
        }
        // Reached after a cancel as well: the widget waits for the finished signal to start the
        // next search or accept an entry.
        m_future.reportFinished();
    }

private:
    QFutureInterface<LocatorFilterEntry> m_future;
    const QList<ILocatorFilter *> m_filters;
    const QString m_searchText;
};

} // namespace

LocatorWidget::LocatorWidget(Locator *locator)
    : m_locator(locator),
      m_locatorModel(new LocatorModel(this)),
      m_refreshAction(new QAction(tr("Refresh"), this)),
      m_configAction(new QAction(ICore::msgShowOptionsDialog(), this)),
      m_showPopupTimer(new QTimer(this)),
      m_entriesWatcher(new QFutureWatcher<LocatorFilterEntry>(this)),
      m_showProgressTimer(new QTimer(this))
{
    // Disabled until the locator has loaded its settings. The state is set
    // as setEnabled(false) leaves it, before any child exists, but without
    // the change events: each asks the accessibility plugins, a walk
    // through Qt's plugin registry at start-up.
    setAttribute(Qt::WA_ForceDisabled);
    setAttribute(Qt::WA_Disabled);
    m_filterMenu = new QMenu(this);
    m_fileLineEdit = new Utils::FancyLineEdit(this);

    setFocusProxy(m_fileLineEdit);
    setWindowTitle(tr("Locate..."));
    resize(200, 90);
    QSizePolicy sizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    sizePolicy.setHorizontalStretch(0);
    sizePolicy.setVerticalStretch(0);
    setSizePolicy(sizePolicy);
    setMinimumSize(QSize(200, 0));

    auto layout = new QHBoxLayout(this);
    setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fileLineEdit);

    setWindowIcon(Utils::ImageCache::icon(QLatin1String(":/locator/images/locator.png")));

    // The field's images are read when it is first painted, not at start.
    m_fileLineEdit->setButtonToolTip(Utils::FancyLineEdit::Left, tr("Options"));
    m_fileLineEdit->setButtonVisible(Utils::FancyLineEdit::Left, true);
    m_fileLineEdit->setButtonFocusPolicy(Utils::FancyLineEdit::Left, Qt::ClickFocus);
    m_fileLineEdit->setFocusPolicy(Qt::ClickFocus);
    m_fileLineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);

    m_fileLineEdit->installEventFilter(this);
    // The widget also filters its own events: a ShortcutOverride that the field leaves unaccepted
    // travels up to its parent, and eventFilter() looks for it there.
    installEventFilter(this);

    m_filterMenu->addAction(m_refreshAction);
    m_filterMenu->addAction(m_configAction);
    m_fileLineEdit->setButtonMenu(Utils::FancyLineEdit::Left, m_filterMenu);

    connect(m_refreshAction, &QAction::triggered, m_locator, [this] { m_locator->refresh(); });
    connect(m_configAction, &QAction::triggered, this, &LocatorWidget::showConfigureDialog);
    connect(m_fileLineEdit, &QLineEdit::textChanged, this, &LocatorWidget::showPopup);
    connect(m_entriesWatcher, &QFutureWatcherBase::resultsReadyAt,
            this, &LocatorWidget::addSearchResults);
    connect(m_entriesWatcher, &QFutureWatcherBase::finished,
            this, &LocatorWidget::handleSearchFinished);

    // Each text change restarts this timer, so a burst of typing costs one search: changes at 0,
    // 60 and 120 ms start it at 220 ms.
    m_showPopupTimer->setInterval(100);
    m_showPopupTimer->setSingleShot(true);
    connect(m_showPopupTimer, &QTimer::timeout, this, &LocatorWidget::showPopupNow);

    m_showProgressTimer->setSingleShot(true);
    // The indicator appears only for searches that take longer than this; handleSearchFinished()
    // stops the timer for the shorter ones.
    m_showProgressTimer->setInterval(50);
    connect(m_showProgressTimer, &QTimer::timeout, this, &LocatorWidget::showProgressIndicator);
}

LocatorWidget::~LocatorWidget()
{
    // The running search reads the filters; they must outlive it.
    endRunningSearch();
}

// Cancelling is only a request, and the filter being called runs on until it returns, so the wait
// has to follow. A plain blocking wait could hang when that filter is itself waiting for a call
// into this thread.
void LocatorWidget::endRunningSearch()
{
    // Filters may call into this thread from the search.
    m_entriesWatcher->cancel();
    waitDeliveringQueuedCalls([this] { return m_entriesWatcher->isRunning(); });
}

QTreeView *LocatorWidget::completionList()
{
    return ensureCompletionList();
}

// Creates the popup on first need. Until then m_completionList is null, which is why code that
// doesn't want to create it tests the pointer first.
CompletionList *LocatorWidget::ensureCompletionList()
{
    if (m_completionList)
        return m_completionList;
    m_completionList = new CompletionList(this);
    // The model comes before the next two calls: the header has no section 0 to resize without it,
    // and computePreferredSize() uses it.
    m_completionList->setModel(m_locatorModel);
    m_completionList->header()->resizeSection(0, 300);
    m_completionList->computePreferredSize();
    m_completionList->resize(m_completionList->preferredSize());
    // Results may have arrived before the list existed, when addSearchResults() had no list to
    // select their first row in.
    if (m_locatorModel->rowCount() > 0)
        m_completionList->setCurrentIndex(m_locatorModel->index(0, 0));
    connect(m_completionList, &QAbstractItemView::activated,
            this, &LocatorWidget::scheduleAcceptCurrentEntry);
    return m_completionList;
}

QAbstractItemModel *LocatorWidget::model() const
{
    return m_locatorModel;
}

void LocatorWidget::setUpLineEditImages()
{
    // Called for every paint of the field; the flag lets only the first one through.
    if (m_imagesSetUp)
        return;
    m_imagesSetUp = true;
    m_fileLineEdit->setButtonPixmap(
        Utils::FancyLineEdit::Left,
        Utils::ImageCache::pixmap(
            Utils::StyleHelper::dpiSpecificImageFile(QLatin1String(":/core/images/magnifier.png"))));
    // Filtering brings the clear button and its own placeholder. The button
    // is hidden while the field is empty, and finding its image reads the
    // icon theme's index, so the window's first paint does not wait for it.
    QTimer::singleShot(0, this, [this] {
        // Read when the delayed call runs, not when it is scheduled, so that a text given to
        // setPlaceholderText() in the meantime is the one kept.
        const QString placeholder = m_fileLineEdit->placeholderText();
        m_fileLineEdit->setFiltering(true);
        m_fileLineEdit->setPlaceholderText(placeholder);
    });
}

void LocatorWidget::rebuildFilterMenu()
{
    // clear() deletes only actions that the menu itself owns, such as the separator. The refresh,
    // options and filter actions belong to this widget and can be added again.
    m_filterMenu->clear();
    // Starts as all the actions of the last rebuild. Each filter still listed takes its own out,
    // which keeps its command registered; what remains at the end belongs to filters that are
    // gone, hidden or without a shortcut string.
    QMap<Id, QAction *> previousActions = m_filterActionMap;
    m_filterActionMap.clear();

    const QList<ILocatorFilter *> filters = m_locator->filters();
    for (ILocatorFilter *filter : filters) {
        if (filter->shortcutString().isEmpty() || filter->isHidden())
            continue;
        const Id filterId = filter->id();
        const Id actionId = filterId.withPrefix("Locator.");
        QAction *action = nullptr;
        Command *cmd = nullptr;
        if (previousActions.contains(filterId)) {
            action = previousActions.take(filterId);
            action->setText(filter->displayName());
            cmd = ActionManager::command(actionId);
        } else {
            action = new QAction(filter->displayName(), this);
            cmd = ActionManager::registerAction(action, actionId, Context("Global Context"));
            cmd->setAttribute(Command::CA_UpdateText);
            connect(action, &QAction::triggered, this, &LocatorWidget::filterSelected);
            action->setData(QVariant::fromValue(filter));
        }
        m_filterActionMap.insert(filterId, action);
        m_filterMenu->addAction(cmd ? cmd->action() : action);
    }

    // Filters that are gone take their commands with them.
    for (auto it = previousActions.cbegin(), end = previousActions.cend(); it != end; ++it) {
        // Unregistered first, while the action still exists, under the same prefixed id it was
        // registered with.
        ActionManager::unregisterAction(it.value(), it.key().withPrefix("Locator."));
        delete it.value();
    }

    m_filterMenu->addSeparator();
    m_filterMenu->addAction(m_refreshAction);
    m_filterMenu->addAction(m_configAction);
}

void LocatorWidget::setPlaceholderText(const QString &text)
{
    m_fileLineEdit->setPlaceholderText(text);
}

// Returning true ends the handling of an event: the field never sees the keys taken here. What
// isn't taken falls through to the base class at the end.
bool LocatorWidget::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_fileLineEdit && event->type() == QEvent::Paint) {
        setUpLineEditImages();
    } else if (obj == m_fileLineEdit && event->type() == QEvent::KeyPress) {
        // Any key press ends a pending tooltip request. Only Alt pressed by itself sets it again,
        // so Alt used in a key combination shows no tooltip when released.
        m_possibleToolTipRequest = false;
        if (QToolTip::isVisible())
            QToolTip::hideText();

        auto keyEvent = static_cast<QKeyEvent *>(event);
        switch (keyEvent->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Down:
        case Qt::Key_Up:
            showCompletionList();
            // The field keeps the focus, so the list gets its navigation keys passed on.
            // showCompletionList() has made sure that the list exists.
            QApplication::sendEvent(m_completionList, event);
            return true;
        // Taking Tab and Backtab here also keeps them from moving the focus out of the field.
        case Qt::Key_Tab:
            ensureCompletionList()->selectNext();
            return true;
        case Qt::Key_Backtab:
            ensureCompletionList()->selectPrevious();
            return true;
        case Qt::Key_Escape:
            if (m_completionList)
                m_completionList->hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            scheduleAcceptCurrentEntry();
            return true;
        case Qt::Key_Alt:
            if (keyEvent->modifiers() == Qt::AltModifier) {
                m_possibleToolTipRequest = true;
                return true;
            }
            break;
        default:
            break;
        }
    } else if (obj == m_fileLineEdit && event->type() == QEvent::KeyRelease) {
        if (m_possibleToolTipRequest) {
            m_possibleToolTipRequest = false;
            auto keyEvent = static_cast<QKeyEvent *>(event);
            if (m_completionList && m_completionList->isVisible()
                    && keyEvent->key() == Qt::Key_Alt && keyEvent->modifiers() == Qt::NoModifier) {
                const QModelIndex index = m_completionList->currentIndex();
                if (index.isValid()) {
                    QToolTip::showText(m_completionList->pos()
                                           + m_completionList->visualRect(index).topRight(),
                                       m_locatorModel->data(index, Qt::ToolTipRole).toString());
                    return true;
                }
            }
        }
    } else if (obj == m_fileLineEdit && event->type() == QEvent::FocusOut) {
        auto focusEvent = static_cast<QFocusEvent *>(event);
        // Showing or clicking the popup can take the window activation from the field. The list
        // stays open in that case alone; any other loss of focus hides it.
        if (m_completionList && (focusEvent->reason() != Qt::ActiveWindowFocusReason
                                 || !m_completionList->isActiveWindow())) {
            m_completionList->hide();
        }
    } else if (obj == m_fileLineEdit && event->type() == QEvent::FocusIn) {
        auto focusEvent = static_cast<QFocusEvent *>(event);
        // Coming back to the window with the field still focused neither searches again nor
        // reopens the list.
        if (focusEvent->reason() != Qt::ActiveWindowFocusReason)
            showPopupNow();
    } else if (obj == this && event->type() == QEvent::ShortcutOverride) {
        auto keyEvent = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver Escape as an ordinary key press instead of
        // triggering a shortcut bound to it. The focus moves by a zero timer, after this event has
        // been dealt with.
        if (keyEvent->key() == Qt::Key_Escape && !keyEvent->modifiers()) {
            event->accept();
            QTimer::singleShot(0, this, &LocatorWidget::setFocusToCurrentMode);
            return true;
        }
        // An Alt press reports Alt as its modifier: Qt counts the key itself.
        if ((keyEvent->key() == Qt::Key_Escape || keyEvent->key() == Qt::Key_Alt)
                && keyEvent->modifiers() == Qt::AltModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(obj, event);
}

void LocatorWidget::setFocusToCurrentMode()
{
    ModeManager::setFocusToCurrentMode();
}

void LocatorWidget::showCompletionList()
{
    ensureCompletionList();
    const int border = m_completionList->frameWidth();
    const QSize size = m_completionList->preferredSize();
    // Places the list right above the widget: at a height of 342 and a border of 1 it begins 343
    // pixels above the widget's top edge. Worked out at each showing, as the window may have
    // moved.
    const QRect rect(mapToGlobal(QPoint(-border, -size.height() - border)), size);
    m_completionList->setGeometry(rect);
    m_completionList->show();
}

void LocatorWidget::showPopup()
{
    // Set at once and not when the timer fires, so that Return pressed during the delay is put off
    // by scheduleAcceptCurrentEntry() instead of acting immediately.
    m_updateRequested = true;
    m_showPopupTimer->start();
}

void LocatorWidget::showPopupNow()
{
    // A delayed search still pending would only repeat the one started here.
    m_showPopupTimer->stop();
    startSearch(m_fileLineEdit->text());
    showCompletionList();
}

// Picks the filters and sets searchText to what they should look for. With a filter whose shortcut
// is "f", the text "f main.cpp" gives that filter and "main.cpp". If no filter has the prefix, the
// whole text, spaces included, goes to the filters included by default. Several filters may share
// a prefix, and all of them are then used.
QList<ILocatorFilter *> LocatorWidget::filtersFor(const QString &text, QString &searchText) const
{
    const QList<ILocatorFilter *> filters = m_locator->filters();
    const int whiteSpace = text.indexOf(QLatin1Char(' '));
    if (whiteSpace >= 0) {
        // Stored prefixes keep their case; typing compares without it.
        const QString prefix = text.left(whiteSpace);
        QList<ILocatorFilter *> prefixFilters;
        // Text that begins with a space has an empty prefix, which would otherwise match every
        // filter without a shortcut string.
        if (!prefix.isEmpty()) {
            for (ILocatorFilter *filter : filters) {
                if (prefix.compare(filter->shortcutString(), Qt::CaseInsensitive) == 0)
                    prefixFilters << filter;
            }
        }
        if (!prefixFilters.isEmpty()) {
            searchText = text.mid(whiteSpace + 1);
            return prefixFilters;
        }
    }
    searchText = text;
    QList<ILocatorFilter *> activeFilters;
    for (ILocatorFilter *filter : filters) {
        if (filter->isIncludedByDefault())
            activeFilters.append(filter);
    }
    return activeFilters;
}

void LocatorWidget::startSearch(const QString &text)
{
    m_updateRequested = true;
    // Only the latest text is remembered, so several changes during one search lead to a single
    // restart.
    if (m_entriesWatcher->future().isRunning()) {
        // Started again from handleSearchFinished once the running one has ended.
        m_requestedSearchText = text;
        m_entriesWatcher->future().cancel();
        return;
    }

    m_showProgressTimer->start();
    // The old rows stay on show until the first new batch arrives or the search ends without one,
    // so the list doesn't go blank at every keystroke.
    m_needsClearResult = true;
    QString searchText;
    const QList<ILocatorFilter *> filters = filtersFor(text, searchText);
    // Runs in the widget's thread before the task is queued, so every filter is prepared by the
    // time matchesFor() is called on a pool thread.
    for (ILocatorFilter *filter : filters)
        filter->prepareSearch(searchText);
    auto task = new SearchTask(filters, searchText);
    // Taken before start(), after which the pool deletes the task when it has run. The future
    // shares the results and outlives it.
    const QFuture<LocatorFilterEntry> future = task->future();
    m_entriesWatcher->setFuture(future);
    QThreadPool::globalInstance()->start(task);
}

void LocatorWidget::showProgressIndicator()
{
    if (!m_progressIndicator) {
        // Its image is read on first use.
        m_progressIndicator = new Utils::ProgressIndicator(Utils::ProgressIndicator::Small,
                                                           m_fileLineEdit);
        m_progressIndicator->raise();
    }
    const QSize hint = m_progressIndicator->sizeHint();
    const QWidget *rightButton = m_fileLineEdit->button(Utils::FancyLineEdit::Right);
    // Just left of the field's right button and centred in height: with the button at x 180, a
    // hint of 16 by 16 and a field 24 high, it sits at 164, 4.
    m_progressIndicator->setGeometry(rightButton->geometry().x() - hint.width(),
                                     (m_fileLineEdit->height() - hint.height()) / 2,
                                     hint.width(), hint.height());
    m_progressIndicator->show();
}

void LocatorWidget::handleSearchFinished()
{
    m_showProgressTimer->stop();
    if (m_progressIndicator)
        m_progressIndicator->hide();
    m_updateRequested = false;
    // Tested before isCanceled(), because a requested accept cancels the search too; the other
    // branch would take that for a new text and search again.
    if (m_acceptRequested) {
        acceptCurrentEntry();
        return;
    }
    if (m_entriesWatcher->future().isCanceled()) {
        const QString text = m_requestedSearchText;
        m_requestedSearchText.clear();
        startSearch(text);
        return;
    }
    // Still set when no batch arrived: the rows on show belong to an earlier search and have to
    // go.
    if (m_needsClearResult) {
        m_locatorModel->clear();
        m_needsClearResult = false;
    }
}

void LocatorWidget::scheduleAcceptCurrentEntry()
{
    if (m_updateRequested) {
        // Accepts once the search has ended, on what the list shows then.
        m_acceptRequested = true;
        m_entriesWatcher->future().cancel();
        return;
    }
    acceptCurrentEntry();
}

void LocatorWidget::acceptCurrentEntry()
{
    // Reset before the early returns below, or a request that came to nothing would be carried out
    // at the end of some later search.
    m_acceptRequested = false;
    if (!m_completionList || !m_completionList->isVisible())
        return;
    const QModelIndex index = m_completionList->currentIndex();
    if (!index.isValid())
        return;
    // A copy of its own, as the steps below may lead to the model being cleared while the entry is
    // still in use.
    const LocatorFilterEntry entry = m_locatorModel->data(index, Qt::UserRole)
                                         .value<LocatorFilterEntry>();
    // The rows may be those of a filter that has been taken away, and deleted,
    // since they were found.
    if (!m_locator->filters().contains(entry.filter))
        return;
    m_completionList->hide();
    m_fileLineEdit->clearFocus();
    entry.filter->accept(entry);
}

void LocatorWidget::addSearchResults(int firstIndex, int endIndex)
{
    // The first batch of a search replaces the old rows; later ones are added below it. endIndex
    // is one past the last result, as appendEntries() expects.
    if (m_needsClearResult) {
        m_locatorModel->clear();
        m_needsClearResult = false;
    }
    // Asked after the clearing, so the first row is selected once per search and later batches
    // leave the user's selection alone.
    const bool selectFirst = m_locatorModel->rowCount() == 0;
    m_locatorModel->appendEntries(m_entriesWatcher->future(), firstIndex, endIndex);
    if (selectFirst && m_completionList)
        m_completionList->setCurrentIndex(m_locatorModel->index(0, 0));
}

void LocatorWidget::filterSelected()
{
    QString searchText = tr("<type here>");
    auto action = qobject_cast<QAction *>(sender());
    ORB_ASSERT(action, return);
    auto filter = action->data().value<ILocatorFilter *>();
    ORB_ASSERT(filter, return);
    const QString currentText = m_fileLineEdit->text().trimmed();
    if (!currentText.isEmpty()) {
        searchText = currentText;
        const QList<ILocatorFilter *> filters = m_locator->filters();
        // Replaces a prefix already typed: with "f main" in the field, "f" a known shortcut and
        // the filter "c" chosen, searchText becomes "main" and the field "c main", with the 4
        // characters from position 2 selected. The text is trimmed and can't start with a space,
        // so filters without a shortcut never match here.
        for (ILocatorFilter *otherFilter : filters) {
            const QString prefix = otherFilter->shortcutString() + QLatin1Char(' ');
            if (currentText.startsWith(prefix, Qt::CaseInsensitive)) {
                searchText = currentText.mid(prefix.size());
                break;
            }
        }
    }
    show(filter->shortcutString() + QLatin1Char(' ') + searchText,
         filter->shortcutString().length() + 1, searchText.length());
    startSearch(m_fileLineEdit->text());
    m_fileLineEdit->setFocus();
}

void LocatorWidget::showConfigureDialog()
{
    ICore::showOptionsDialog("Locator");
}

// An empty text leaves the field as it is, and a negative selectionStart selects everything, ready
// to be typed over.
void LocatorWidget::show(const QString &text, int selectionStart, int selectionLength)
{
    if (!text.isEmpty())
        m_fileLineEdit->setText(text);
    m_fileLineEdit->setFocus();
    // If setText() changed the text, it has started the delay timer through textChanged; this
    // stops the timer and searches at once.
    showPopupNow();
    ICore::raiseWindow(ICore::mainWindow());

    // Selecting comes after setText(), which drops any selection. A length of 0 stands for a
    // cursor position only.
    if (selectionStart >= 0) {
        m_fileLineEdit->setSelection(selectionStart, selectionLength);
        if (selectionLength == 0)
            m_fileLineEdit->setCursorPosition(selectionStart);
    } else {
        m_fileLineEdit->selectAll();
    }
}

} // namespace Internal
} // namespace Core
