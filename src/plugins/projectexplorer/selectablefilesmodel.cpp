/*
 * Scans a directory on a pool thread and offers the result as a checkable item model with show and
 * hide filters. startParsing grows a new tree under m_rootForFuture, and buildTreeFinished swaps
 * it in for m_root on the model's thread, so views don't see a tree that is still growing. Check
 * marks spread down to the entries and up as summaries, which the collect methods use to skip
 * unchecked branches. Set the base directory, then the marked files, then scan: the worker reads
 * marks and filters without a lock.
 */
#include "selectablefilesmodel.h"

#include "directoryentries.h"

#include <core/fileiconprovider.h>

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

namespace ProjectExplorer {

namespace {

// Counts down by one for each directory link followed on the way down, and buildTree stops at 0.
// Of five links nested in one another, four are listed with their contents and the fifth appears
// as an empty directory.
const int symlinkBudget = 5;
// Often enough for a label that follows the scan.
const qint64 progressIntervalMs = 20;

// "dir/" for joining names; the root already ends with its slash.
QString withSlash(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

// Unchecked without rows; else checked or unchecked when all rows agree.
Qt::CheckState stateOf(bool hasRows, bool allChecked, bool allUnchecked)
{
    // This test has to come first: without rows nothing has cleared the flags, so both are still
    // true and an empty directory would come out checked.
    if (!hasRows)
        return Qt::Unchecked;
    if (allChecked)
        return Qt::Checked;
    if (allUnchecked)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

// Both flags start as true and can only be cleared. A partially checked child clears both, which
// makes the parent partially checked too.
void noteState(Qt::CheckState state, bool *allChecked, bool *allUnchecked)
{
    if (state != Qt::Checked)
        *allChecked = false;
    if (state != Qt::Unchecked)
        *allUnchecked = false;
}

} // namespace

bool Glob::isMatch(const QString &text) const
{
    switch (mode) {
    case EXACT:
        return text == matchString;
    case ENDSWITH:
        return text.endsWith(matchString);
    case REGEXP:
        return matchRegexp.exactMatch(text);
    }
    return false;
}

// The watcher lives in the model's thread and delivers finished there, so the tree is swapped in
// the thread that the views use.
SelectableFilesModel::SelectableFilesModel(QObject *parent)
    : QAbstractItemModel(parent), m_root(new Tree)
{
    connect(&m_watcher, &QFutureWatcherBase::finished,
            this, &SelectableFilesModel::buildTreeFinished);
}

SelectableFilesModel::~SelectableFilesModel()
{
    // The worker writes through this and m_rootForFuture, so it must have ended before either tree
    // is deleted.
    waitForBuild();
    delete m_rootForFuture;
    delete m_root;
}

void SelectableFilesModel::setBaseDirectory(const QString &baseDir)
{
    m_baseDir = baseDir;
}

void SelectableFilesModel::setInitialMarkedFiles(const QStringList &files)
{
    m_files = QSet<QString>(files.cbegin(), files.cend());
    m_outOfBaseDirFiles.clear();
    // Needs m_baseDir to be set already. The slash keeps siblings with a longer name out: with the
    // base "/p", "/p/a.cpp" is inside and "/pq/b.cpp" is kept as an outside file.
    const QString prefix = m_baseDir + QLatin1Char('/');
    for (const QString &file : files) {
        if (!file.startsWith(prefix))
            m_outOfBaseDirFiles.append(file);
    }
    // From here on a scan checks just the marked files; until this method is called it checks
    // every file.
    m_allFiles = false;
}

// Cancelling just sets a flag that buildTree polls between entries, so the wait lasts until the
// worker has seen it and unwound. The calling thread is blocked meanwhile.
void SelectableFilesModel::waitForBuild()
{
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void SelectableFilesModel::startParsing(const QString &baseDir)
{
    waitForBuild();
    // A cancelled build that never reported its end leaves its partial tree.
    delete m_rootForFuture;
    m_baseDir = baseDir;
    m_rootForFuture = new Tree;
    m_rootForFuture->name = QLatin1String("/");
    m_rootForFuture->fullPath = baseDir;
    m_rootForFuture->isDir = true;

    QFutureInterface<void> future;
    // Reported here rather than in the worker, so that the future counts as running while the task
    // is still queued; otherwise waitForBuild could return before the worker had begun.
    future.reportStarted();
    m_watcher.setFuture(future.future());
    // The copied interface shares its state with the one being watched. The task has to reach
    // reportFinished after a cancelled scan as well, or waitForBuild would not return.
    QThreadPool::globalInstance()->start([this, future]() mutable {
        run(future);
        future.reportFinished();
    });
}

void SelectableFilesModel::cancel()
{
    waitForBuild();
}

void SelectableFilesModel::run(QFutureInterface<void> &fi)
{
    m_futureCount = 0;
    m_lastProgress.invalidate();
    // Starts the chain of resolved paths with the base itself, so that a link back to it is
    // recognised.
    QStringList realPaths(QFileInfo(m_baseDir).canonicalFilePath());
    buildTree(m_baseDir, m_rootForFuture, fi, symlinkBudget, &realPaths);
}

void SelectableFilesModel::buildTreeFinished()
{
    if (!m_rootForFuture)
        return;
    // The reset must begin before the old tree is deleted, because the indexes held by views point
    // straight at its nodes.
    beginResetModel();
    delete m_root;
    m_root = m_rootForFuture;
    m_rootForFuture = nullptr;
    endResetModel();
    emit parsingFinished();
}

// Runs on the worker and fills tree depth first, so a directory's mark can be computed from
// children that are already complete. A cancelled call returns early and leaves its directory at
// the default, unchecked.
void SelectableFilesModel::buildTree(const QString &baseDir, Tree *tree,
                                     QFutureInterface<void> &fi, int symlinkDepth,
                                     QStringList *realPaths)
{
    if (symlinkDepth == 0)
        return;

    const QVector<Internal::DirectoryEntry> entries = Internal::directoryEntries(baseDir);
    // fullPath keeps the form of the scanned path, so a relative base gives relative paths. The
    // absolute form serves for progress and for looking up the initial marks.
    const QString prefix = withSlash(QDir(baseDir).path());
    const QString absolutePrefix = withSlash(QFileInfo(baseDir).absoluteFilePath());
    bool allChecked = true;
    bool allUnchecked = true;
    for (const Internal::DirectoryEntry &entry : entries) {
        const QString absolutePath = absolutePrefix + entry.name;
        if (m_futureCount % 100) {
            reportProgress(absolutePath);
            if (fi.isCanceled())
                return;
        }
        ++m_futureCount;
        auto t = new Tree;
        t->name = entry.name;
        t->fullPath = prefix + entry.name;
        t->parent = tree;
        if (entry.isDir) {
            t->isDir = true;
            // A link back to a directory above would only repeat it; k such
            // links at each level multiplied the tree k-fold per level.
            const QString realPath = entry.isSymLink
                    ? QFileInfo(t->fullPath).canonicalFilePath()
                    : withSlash(realPaths->last()) + entry.name;
            // With the base "/p", inside "/p/a" the chain is "/p", "/p/a". A link there to "/p" is
            // in the chain and stays an empty directory; a link to "/p/b" is followed with one
            // less in the budget. Real directories skip the test, and their path is joined from
            // the parent's without a lookup.
            if (!entry.isSymLink || !realPaths->contains(realPath)) {
                realPaths->append(realPath);
                buildTree(t->fullPath, t, fi, symlinkDepth - (entry.isSymLink ? 1 : 0),
                          realPaths);
                // Keeps the chain to the directories above the current entry, so two sibling links
                // to the same place are both followed.
                realPaths->removeLast();
            }
            // Attached even if its scan was cut short, so that deleting the root also frees a
            // partial subtree.
            tree->childDirectories.append(t);
        } else {
            t->checked = (m_allFiles || m_files.contains(absolutePath))
                             ? Qt::Checked : Qt::Unchecked;
            tree->files.append(t);
            if (!filter(t))
                tree->visibleFiles.append(t);
        }
        noteState(t->checked, &allChecked, &allUnchecked);
    }
    tree->checked = stateOf(!tree->childDirectories.isEmpty() || !tree->visibleFiles.isEmpty(),
                            allChecked, allUnchecked);
}

// A report per entry floods the GUI thread on a large tree and slows the
// scan several times over; one report waits at a time, at most one per
// progressInterval, the rest are dropped.
void SelectableFilesModel::reportProgress(const QString &fileName)
{
    if (m_lastProgress.isValid() && m_lastProgress.elapsed() < progressIntervalMs)
        return;
    // exchange returns the old value: true means that an earlier report still waits in the model's
    // event queue, and this one is dropped. The queued call clears the flag before it emits, so
    // the worker may post again while slots run.
    if (m_progressPending.exchange(true))
        return;
    m_lastProgress.start();
    QMetaObject::invokeMethod(this, [this, fileName] {
        m_progressPending = false;
        emit parsingProgress(fileName);
    }, Qt::QueuedConnection);
}

bool SelectableFilesModel::filter(Tree *t) const
{
    if (t->isDir)
        return false;
    // Initially marked files stay visible whatever the patterns say.
    if (m_files.contains(t->fullPath))
        return false;
    const auto matches = [t](const Glob &g) { return g.isMatch(t->name); };
    // A file must match the show list and then miss the hide list: with "*.cpp" shown and "moc_*"
    // hidden, "moc_a.cpp" is filtered out. For an empty show list none_of is true, which hides all
    // files but the marked ones.
    if (std::none_of(m_showFilesFilter.cbegin(), m_showFilesFilter.cend(), matches))
        return true;
    return std::any_of(m_hideFilesFilter.cbegin(), m_hideFilesFilter.cend(), matches);
}

int SelectableFilesModel::columnCount(const QModelIndex &) const
{
    return 1;
}

int SelectableFilesModel::rowCount(const QModelIndex &parent) const
{
    // The invisible root has one row, the scanned directory. Below it, a directory's rows are its
    // subdirectories followed by its visible files; a file has neither and gives 0.
    if (!parent.isValid())
        return 1;
    auto parentT = static_cast<Tree *>(parent.internalPointer());
    return parentT->childDirectories.size() + parentT->visibleFiles.size();
}

QModelIndex SelectableFilesModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, m_root) : QModelIndex();
    auto parentT = static_cast<Tree *>(parent.internalPointer());
    if (row < parentT->childDirectories.size())
        return createIndex(row, 0, parentT->childDirectories.at(row));
    // With 2 subdirectories and 3 visible files, row 3 is the file at position 1 and row 5 is out
    // of range.
    const int fileRow = row - parentT->childDirectories.size();
    if (fileRow < parentT->visibleFiles.size())
        return createIndex(row, 0, parentT->visibleFiles.at(fileRow));
    return QModelIndex();
}

QModelIndex SelectableFilesModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    auto parent = static_cast<Tree *>(child.internalPointer())->parent;
    if (!parent)
        return QModelIndex();
    // The scanned directory has no parent node to look its row up in, but it is the single top
    // row.
    if (!parent->parent)
        return createIndex(0, 0, parent);
    const Tree *grandParent = parent->parent;
    // Only directories have rows below them.
    return createIndex(grandParent->childDirectories.indexOf(parent), 0, parent);
}

QVariant SelectableFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    auto t = static_cast<Tree *>(index.internalPointer());
    if (role == Qt::DisplayRole)
        return t->name;
    if (role == Qt::CheckStateRole)
        return t->checked;
    if (role == Qt::DecorationRole) {
        // Icons are fetched when a view first asks for them and then kept in the node, which
        // spares the scan that cost.
        if (t->icon.isNull())
            t->icon = Core::FileIconProvider::icon(QFileInfo(t->fullPath));
        return t->icon;
    }
    return QVariant();
}

bool SelectableFilesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    auto t = static_cast<Tree *>(index.internalPointer());
    t->checked = Qt::CheckState(value.toInt());
    // Down first, then up: the parents' summaries are computed from marks that are already final.
    propagateDown(index);
    propagateUp(index);
    emit dataChanged(index, index);
    return false;
}

void SelectableFilesModel::propagateUp(const QModelIndex &index)
{
    const QModelIndex parent = this->parent(index);
    if (!parent.isValid())
        return;
    auto parentT = static_cast<Tree *>(parent.internalPointer());
    bool allChecked = true;
    bool allUnchecked = true;
    for (const Tree *t : qAsConst(parentT->childDirectories))
        noteState(t->checked, &allChecked, &allUnchecked);
    for (const Tree *t : qAsConst(parentT->visibleFiles))
        noteState(t->checked, &allChecked, &allUnchecked);
    const Qt::CheckState newState
        = stateOf(!parentT->childDirectories.isEmpty() || !parentT->visibleFiles.isEmpty(),
                  allChecked, allUnchecked);
    // A directory's mark depends on its rows alone, so once one stays the same, nothing above it
    // can change.
    if (parentT->checked == newState)
        return;
    parentT->checked = newState;
    emit dataChanged(parent, parent);
    propagateUp(parent);
}

void SelectableFilesModel::propagateDown(const QModelIndex &index)
{
    auto t = static_cast<Tree *>(index.internalPointer());
    for (int i = 0; i < t->childDirectories.size(); ++i) {
        t->childDirectories.at(i)->checked = t->checked;
        propagateDown(this->index(i, 0, index));
    }
    // Goes through the hidden files as well, so that one shown by a later filter appears with the
    // mark its directory was given.
    for (Tree *file : qAsConst(t->files))
        file->checked = t->checked;
    // Without rows there is no first or last index to report.
    const int rows = rowCount(index);
    if (rows)
        emit dataChanged(this->index(0, 0, index), this->index(rows - 1, 0, index));
}

Qt::ItemFlags SelectableFilesModel::flags(const QModelIndex &index) const
{
    // Views ask for the invisible root too, which is nothing.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QStringList SelectableFilesModel::selectedPaths() const
{
    QStringList result;
    collectPaths(m_root, &result);
    return result;
}

void SelectableFilesModel::collectPaths(Tree *root, QStringList *result) const
{
    // Collects directories, not files, each before its subdirectories. Partially checked ones are
    // included, as something below them is checked.
    if (root->checked == Qt::Unchecked)
        return;
    result->append(root->fullPath);
    for (Tree *t : qAsConst(root->childDirectories))
        collectPaths(t, result);
}

QStringList SelectableFilesModel::selectedFiles() const
{
    // Files outside the base directory have no row to uncheck, so they are passed through
    // unchanged.
    QStringList result = m_outOfBaseDirFiles;
    collectFiles(m_root, &result);
    return result;
}

QStringList SelectableFilesModel::preservedFiles() const
{
    return m_outOfBaseDirFiles;
}

void SelectableFilesModel::collectFiles(Tree *root, QStringList *result) const
{
    // An unchecked directory has no checked row below it, so the whole branch can be skipped.
    if (root->checked == Qt::Unchecked)
        return;
    for (Tree *t : qAsConst(root->childDirectories))
        collectFiles(t, result);
    for (Tree *t : qAsConst(root->visibleFiles)) {
        if (t->checked == Qt::Checked)
            result->append(t->fullPath);
    }
}

QList<Glob> SelectableFilesModel::parseFilter(const QString &filter)
{
    QList<Glob> result;
    const QStringList list = filter.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : list) {
        const QString entry = part.trimmed();
        Glob g;
        // "Makefile; *.cpp; moc_*" gives an exact name, the suffix ".cpp" and a wildcard. A second
        // star or a question mark, as in "*.c*", also makes it a wildcard, while a lone "*"
        // becomes an empty suffix that matches every name.
        if (!entry.contains(QLatin1Char('*')) && !entry.contains(QLatin1Char('?'))) {
            g.mode = Glob::EXACT;
            g.matchString = entry;
        } else if (entry.startsWith(QLatin1Char('*'))
                   && entry.indexOf(QLatin1Char('*'), 1) == -1
                   && entry.indexOf(QLatin1Char('?'), 1) == -1) {
            g.mode = Glob::ENDSWITH;
            g.matchString = entry.mid(1);
        } else {
            g.mode = Glob::REGEXP;
            g.matchRegexp = QRegExp(entry, Qt::CaseInsensitive, QRegExp::Wildcard);
        }
        result.append(g);
    }
    return result;
}

void SelectableFilesModel::applyFilter(const QString &showFilesFilter,
                                       const QString &hideFilesFilter)
{
    m_showFilesFilter = parseFilter(showFilesFilter);
    m_hideFilesFilter = parseFilter(hideFilesFilter);
    applyFilter(index(0, 0, QModelIndex()));
}

Qt::CheckState SelectableFilesModel::applyFilter(const QModelIndex &index)
{
    bool allChecked = true;
    bool allUnchecked = true;
    auto t = static_cast<Tree *>(index.internalPointer());

    // Subdirectories go first because their new marks enter this directory's summary. They are not
    // filtered themselves, so the row offset of the files stays fixed.
    for (int i = 0; i < t->childDirectories.size(); ++i)
        noteState(applyFilter(this->index(i, 0, index)), &allChecked, &allUnchecked);

    const int rowOffset = t->childDirectories.size();
    QList<Tree *> &visible = t->visibleFiles;

    // Remove the files that are hidden now, one notification per run.
    for (int i = 0; i < visible.size(); ) {
        const bool hidden = filter(visible.at(i));
        int end = i + 1;
        while (end < visible.size() && filter(visible.at(end)) == hidden)
            ++end;
        if (!hidden) {
            i = end;
            continue;
        }
        // With 2 subdirectories and the files a, b, c, d, of which b and c are now hidden, i is 1
        // and end is 3, so rows 3 to 4 go. i then stays at 1, where d has moved.
        beginRemoveRows(index, rowOffset + i, rowOffset + end - 1);
        // A hidden file loses its mark and comes back unchecked when a later filter shows it
        // again.
        for (int k = i; k < end; ++k)
            visible.at(k)->checked = Qt::Unchecked;
        visible.erase(visible.begin() + i, visible.begin() + end);
        endRemoveRows();
    }

    // Merge the files that are shown now; what is visible is a subsequence.
    QList<Tree *> newFiles;
    // Walks files in order, so visibleFiles keeps that order. The removal above left just files
    // that pass the filter, which is why the search below finds visible.at(vi) before the list
    // ends.
    for (Tree *file : qAsConst(t->files)) {
        if (!filter(file))
            newFiles.append(file);
    }
    int vi = 0;
    int ni = 0;
    while (ni < newFiles.size()) {
        if (vi < visible.size() && newFiles.at(ni) == visible.at(vi)) {
            ++vi;
            ++ni;
            continue;
        }
        int end = ni;
        if (vi < visible.size()) {
            while (end < newFiles.size() && newFiles.at(end) != visible.at(vi))
                ++end;
        } else {
            end = newFiles.size();
        }
        // If b and d are visible and a to e should be, three runs are inserted: a, c and e. The
        // last row must be worked out before the loop moves vi.
        beginInsertRows(index, rowOffset + vi, rowOffset + vi + end - ni - 1);
        for (int k = ni; k < end; ++k)
            visible.insert(vi++, newFiles.at(k));
        endInsertRows();
        ni = end;
    }

    for (const Tree *file : qAsConst(visible))
        noteState(file->checked, &allChecked, &allUnchecked);

    const Qt::CheckState newState
        = stateOf(!t->childDirectories.isEmpty() || !visible.isEmpty(), allChecked, allUnchecked);
    if (t->checked != newState) {
        t->checked = newState;
        emit dataChanged(index, index);
    }
    return newState;
}

void SelectableFilesModel::selectAllFiles()
{
    selectAllFiles(m_root);
}

void SelectableFilesModel::selectAllFiles(Tree *root)
{
    // Also checks directories without rows, which applyFilter would set back to unchecked. Hidden
    // files keep their marks.
    root->checked = Qt::Checked;
    for (Tree *t : qAsConst(root->childDirectories))
        selectAllFiles(t);
    for (Tree *t : qAsConst(root->visibleFiles))
        t->checked = Qt::Checked;
}

} // namespace ProjectExplorer
