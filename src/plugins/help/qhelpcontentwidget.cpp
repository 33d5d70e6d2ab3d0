/*
 * Builds the tree of the help files' contents on a background thread and offers it through an item
 * model. createContents() hands the filter to the provider, whose run() turns the contents blobs
 * into one tree and queues it; a queued signal then has insertContents() swap it for the old tree.
 * m_mutex guards the filter attributes, the queue and the abort flag, which both threads use.
 * Items point to the engine's reader of their file, so a tree has to go before those readers do.
 */
#include "qhelpcontentwidget.h"

#include "qhelpdbreader.h"
#include "qhelpenginecore.h"
#include "qhelpenginecore_p.h"

#include <QDataStream>
#include <QStack>

QHelpContentItem::QHelpContentItem(const QString &title, const QString &link,
                                   QHelpDBReader *reader, QHelpContentItem *parent)
    : m_parent(parent)
    , m_title(title)
    , m_link(link)
    , m_reader(reader)
{
}

QHelpContentItem::~QHelpContentItem()
{
    // Without recursion: a contents blob can nest as deep as it has records.
    QList<QHelpContentItem *> pending;
    // Each item hands its children to the list before it is deleted, so its own destructor finds
    // none. For root, A, B nested in a line, A goes first, then B.
    pending.swap(m_children);
    while (!pending.isEmpty()) {
        QHelpContentItem *item = pending.takeLast();
        pending.append(item->m_children);
        item->m_children.clear();
        delete item;
    }
}

QHelpContentItem *QHelpContentItem::child(int row) const
{
    return m_children.value(row);
}

int QHelpContentItem::childCount() const
{
    return m_children.size();
}

// A linear search, -1 for an item that is no child.
int QHelpContentItem::childPosition(QHelpContentItem *child) const
{
    return m_children.indexOf(child);
}

QString QHelpContentItem::title() const
{
    return m_title;
}

QHelpContentItem *QHelpContentItem::parent() const
{
    return m_parent;
}

// Worked out on each call by a query through the reader, which must therefore still be alive.
QUrl QHelpContentItem::url() const
{
    return m_reader ? m_reader->urlOfPath(m_link) : QUrl();
}

// Takes ownership but does not set the child's parent: the item must have been made with this one
// as its parent.
void QHelpContentItem::appendChild(QHelpContentItem *item)
{
    m_children.append(item);
}

QHelpContentProvider::QHelpContentProvider(QHelpEngineCorePrivate *helpEngine)
    : QHelpProviderThread(helpEngine)
    , m_helpEngine(helpEngine)
{
}

QHelpContentProvider::~QHelpContentProvider()
{
    stopRun();
    qDeleteAll(m_rootItems);
}

void QHelpContentProvider::collectContents(const QString &customFilterName)
{
    // Outside the lock: asking the engine may run its set-up, which stops us.
    const QStringList attributes = m_helpEngine->q->filterAttributes(customFilterName);
    m_mutex.lock();
    m_filterAttributes = attributes;
    m_mutex.unlock();
    // QThread::start() does nothing on a running thread, so a run for the old filter must be
    // stopped first, and trees it has queued are dropped.
    if (isRunning()) {
        stopRun();
        const std::lock_guard<std::mutex> locker(m_mutex);
        qDeleteAll(m_rootItems);
        m_rootItems.clear();
    }
    start(QThread::LowPriority);
}

// stopRun() is called without the lock, since run() needs m_mutex to see the abort flag. A signal
// still on its way then finds the queue empty.
void QHelpContentProvider::stopCollecting()
{
    stopRun();
    const std::lock_guard<std::mutex> locker(m_mutex);
    qDeleteAll(m_rootItems);
    m_rootItems.clear();
}

QHelpContentItem *QHelpContentProvider::rootItem()
{
    const std::lock_guard<std::mutex> locker(m_mutex);
    return m_rootItems.isEmpty() ? nullptr : m_rootItems.dequeue();
}

void QHelpContentProvider::appendContents(QHelpContentItem *root, const QByteArray &contents,
                                          QHelpDBReader *reader)
{
    QDataStream stream(contents);
    QStack<QHelpContentItem *> parents;
    QHelpContentItem *topLevel = nullptr;
    QHelpContentItem *lastItem = nullptr;
    int level = 0;
    qint32 depth = 0;
    QString link;
    QString title;

    // Takes the link and title read last. The item is remembered because a deeper record after it
    // makes it a parent.
    const auto add = [&](QHelpContentItem *parent) {
        lastItem = new QHelpContentItem(title, link, reader, parent);
        parent->appendChild(lastItem);
    };

    // Past the end of the blob the title reads as empty, which ends it too.
    stream >> depth >> link >> title;
    while (!title.isEmpty()) {
        // A pass places the record or drops one parent and tries again. Depths 0, 1, 2, 1 for A,
        // B, C, D put B under A, C under B, and then pop B so that D lands under A.
        for (;;) {
            if (depth == 0) {
                add(root);
                topLevel = lastItem;
                parents.push(lastItem);
                level = 1;
                break;
            }
            // Entries before the blob's first top-level one have nowhere to go.
            if (!topLevel)
                break;
            // However far the depth jumps, one parent is pushed: a record of depth 5 after one of
            // depth 1 becomes its direct child.
            if (depth > level) {
                level = depth;
                parents.push(lastItem);
            }
            if (depth == level) {
                add(parents.isEmpty() ? topLevel : parents.top());
                break;
            }
            // Fallen back past every parent on the stack.
            if (parents.isEmpty()) {
                add(topLevel);
                break;
            }
            parents.pop();
            --level;
        }
        stream >> depth >> link >> title;
    }
}

void QHelpContentProvider::run()
{
    m_mutex.lock();
    auto root = new QHelpContentItem(QString(), QString(), nullptr);
    const QStringList attributes = m_filterAttributes;
    const QStringList fileNames = m_helpEngine->orderedFileNameList;
    m_mutex.unlock();

    for (const QString &fileName : fileNames) {
        m_mutex.lock();
        // Looked at before each file, so a stop waits for the file in hand. The unfinished tree is
        // nobody else's yet and is deleted here.
        if (m_abort) {
            delete root;
            m_abort = false;
            m_mutex.unlock();
            return;
        }
        m_mutex.unlock();

        // This reader lives for one file and serves to fetch the blobs; the items get the engine's
        // reader, which outlasts the loop. A file that cannot be read is passed over.
        QHelpDBReader reader(fileName,
                             QHelpEngineCore::uniquifyConnectionName(
                                 fileName + QLatin1String("FromQHelpContentProvider"),
                                 QThread::currentThread()));
        if (!reader.init())
            continue;
        QHelpDBReader *engineReader = m_helpEngine->fileNameReaderMap.value(fileName);
        const QList<QByteArray> contents = reader.contentsForFilter(attributes);
        for (const QByteArray &blob : contents) {
            if (!blob.isEmpty())
                appendContents(root, blob, engineReader);
        }
    }

    // Emitted under the lock, so that whoever takes the lock after us also
    // comes after the signal's look at our meta-object.
    const std::lock_guard<std::mutex> locker(m_mutex);
    m_rootItems.enqueue(root);
    // A stop that came after the last check would otherwise end the next run at its first file.
    m_abort = false;
    emit finishedSuccessFully();
}

class QHelpContentModelPrivate
{
public:
    QHelpEngineCorePrivate *helpEngine = nullptr;
    QHelpContentItem *rootItem = nullptr;
    QHelpContentProvider *provider = nullptr;
};

QHelpContentModel::QHelpContentModel(QHelpEngineCorePrivate *helpEngine)
    : QAbstractItemModel(helpEngine)
    , d(new QHelpContentModelPrivate)
{
    d->helpEngine = helpEngine;
    d->provider = new QHelpContentProvider(helpEngine);
    // Queued, so insertContents() runs in the model's thread and not under the lock that run()
    // holds while emitting, which rootItem() takes as well.
    connect(d->provider, &QHelpContentProvider::finishedSuccessFully,
            this, &QHelpContentModel::insertContents, Qt::QueuedConnection);
    connect(helpEngine->q, &QHelpEngineCore::readersAboutToBeInvalidated,
            this, [this] { invalidateContents(); });
}

QHelpContentModel::~QHelpContentModel()
{
    // The provider is the engine's child: stop it before our tree goes.
    disconnect(d->provider, nullptr, this, nullptr);
    d->provider->stopCollecting();
    delete d->rootItem;
    delete d;
}

void QHelpContentModel::createContents(const QString &customFilterName)
{
    d->provider->collectContents(customFilterName);
    emit contentsCreationStarted();
}

// No tree is there when stopCollecting() emptied the queue after the signal was sent. Indexes hold
// bare item pointers, so the old tree may be deleted only between the two reset calls.
void QHelpContentModel::insertContents()
{
    QHelpContentItem *newRoot = d->provider->rootItem();
    if (!newRoot)
        return;
    beginResetModel();
    delete d->rootItem;
    d->rootItem = newRoot;
    endResetModel();
    emit contentsCreated();
}

void QHelpContentModel::invalidateContents(bool onShutDown)
{
    // Shutting down, the engine drops its readers once more: no model signal then.
    if (onShutDown) {
        disconnect(d->provider, nullptr, this, nullptr);
        disconnect(d->helpEngine->q, nullptr, this, nullptr);
    } else {
        beginResetModel();
    }
    d->provider->stopCollecting();
    delete d->rootItem;
    d->rootItem = nullptr;
    if (!onShutDown)
        endResetModel();
}

// An invalid index stands for the invisible root, so rowCount() of it counts the top-level
// entries. Null while no tree is there.
QHelpContentItem *QHelpContentModel::contentItemAt(const QModelIndex &index) const
{
    if (index.isValid())
        return static_cast<QHelpContentItem *>(index.internalPointer());
    return d->rootItem;
}

QModelIndex QHelpContentModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!d->rootItem)
        return QModelIndex();
    QHelpContentItem *parentItem = contentItemAt(parent);
    QHelpContentItem *item = parentItem ? parentItem->child(row) : nullptr;
    if (!item)
        return QModelIndex();
    return createIndex(row, column, item);
}

// Entries right below the root report no parent, as the root has no index. For root, A, B the
// parent of B is A at its row in the root, and that of A is invalid.
QModelIndex QHelpContentModel::parent(const QModelIndex &index) const
{
    QHelpContentItem *item = contentItemAt(index);
    if (!item)
        return QModelIndex();
    QHelpContentItem *parentItem = item->parent();
    if (!parentItem || !parentItem->parent())
        return QModelIndex();
    return createIndex(parentItem->parent()->childPosition(parentItem), index.column(), parentItem);
}

int QHelpContentModel::rowCount(const QModelIndex &parent) const
{
    QHelpContentItem *item = contentItemAt(parent);
    return item ? item->childCount() : 0;
}

int QHelpContentModel::columnCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 1;
}

QVariant QHelpContentModel::data(const QModelIndex &index, int role) const
{
    QHelpContentItem *item = contentItemAt(index);
    if (!item || role != Qt::DisplayRole)
        return QVariant();
    return item->title();
}
