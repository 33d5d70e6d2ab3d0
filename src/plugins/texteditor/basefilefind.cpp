/*
 * Runs a find scope's file searches in the background, feeds their hits batch by batch into the
 * results pane, and opens or replaces hits on request. runNewSearch stores the parameters in the
 * search's user data and connects its signals; runSearch reads them back, so a repeated search
 * takes the same path. The watchers map ties a running future watcher to its results tab from
 * runSearch until searchFinished, and the slots find their entry through sender(). The tab may
 * vanish earlier, which the QPointer values show as null. Replacing groups the hits by file and
 * collects one change set per file before applying it.
 */
#include "basefilefind.h"

#include "basefilefind_p.h"
#include "countinglabel.h"
#include "filefindparameters.h"
#include "refactoringchanges.h"
#include "textdocument.h"

#include <aggregation/aggregate.h>
#include <core/dialogs/readonlyfilesdialog.h>
#include <core/documentmanager.h>
#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/find/ifindsupport.h>
#include <core/find/searchresult.h>
#include <core/icore.h>
#include <core/idocument.h>
#include <core/messagemanager.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>

#include <utils/fadingindicator.h>
#include <utils/filesearch.h>
#include <utils/orbassert.h>
#include <utils/plaintext.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPair>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

namespace TextEditor {

using namespace Internal;
using Core::SearchResult;
using Core::SearchResultItem;
using Core::SearchResultWindow;
using Utils::FileSearchResultList;

using SearchWatcher = QFutureWatcher<FileSearchResultList>;

static const int kMaxLineTextLength = 400; // as the file search cuts lines

// Builds a codec list that runs parallel to fileNames. With three names of which only the second
// is open, the codecs are default, the document's own, default. The append must therefore happen
// for every name, or the later files would get their neighbour's codec.
Utils::FileIterator *Internal::openedFilesIterator(const QStringList &fileNames)
{
    const QMap<QString, const QTextCodec *> openedEncodings
        = TextDocument::openedTextDocumentEncodings();
    QTextCodec *defaultCodec = Core::EditorManager::defaultTextCodec();
    QList<QTextCodec *> codecs;
    codecs.reserve(fileNames.size());
    for (const QString &fileName : fileNames) {
        // The iterator's codecs are only read from, never changed.
        auto codec = const_cast<QTextCodec *>(openedEncodings.value(fileName));
        codecs.append(codec ? codec : defaultCodec);
    }
    return new Utils::FileListIterator(fileNames, codecs);
}

BaseFileFind::BaseFileFind()
    : d(new BaseFileFindPrivate)
{
    qRegisterMetaType<FileFindParameters>("TextEditor::Internal::FileFindParameters");
}

BaseFileFind::~BaseFileFind()
{
    // The searches would otherwise run on with nobody to take their results.
    for (SearchWatcher *watcher : d->watchers.keys())
        watcher->cancel();
    // The watchers are QObject children of this object, so they are still alive here and are
    // deleted afterwards by the QObject destructor.
    delete d;
}

bool BaseFileFind::isEnabled() const
{
    return true;
}

QString BaseFileFind::searchToolTip(const QString &findFlagsDescription) const
{
    return toolTip().arg(findFlagsDescription);
}

void BaseFileFind::findAll(const QString &txt, Core::FindFlags findFlags)
{
    runNewSearch(txt, findFlags, SearchResultWindow::FindOnly);
}

void BaseFileFind::replaceAll(const QString &txt, Core::FindFlags findFlags)
{
    // Nothing is replaced yet: txt is the text to look for, and the search merely runs in replace
    // mode. The writing starts in doReplace, once the user presses the replace button in the
    // results pane.
    runNewSearch(txt, findFlags, SearchResultWindow::FindAndReplace);
}

// The combo's present text wins over the stored setting, which counts only while no combo exists
// and setPatternOffered() was called. "*.cpp, ,*.h " gives "*.cpp" and "*.h"; an empty list means
// that no pattern was given.
QStringList BaseFileFind::fileNameFilters() const
{
    QStringList filters;
    if (!d->filterCombo && !d->patternOffered)
        return filters;
    const QString text = d->filterCombo ? d->filterCombo->currentText() : d->filterSetting;
    if (text.isEmpty())
        return filters;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString filter = part.trimmed();
        if (!filter.isEmpty())
            filters.append(filter);
    }
    return filters;
}

QLabel *BaseFileFind::createPatternLabel(QWidget *patternWidget)
{
    auto filePatternLabel = new QLabel(tr("Fi&le pattern:"));
    filePatternLabel->setMinimumWidth(80);
    filePatternLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    filePatternLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filePatternLabel->setBuddy(patternWidget);
    return filePatternLabel;
}

void BaseFileFind::setPatternOffered()
{
    d->patternOffered = true;
}

QWidget *BaseFileFind::createPatternWidget()
{
    auto combo = new QComboBox;
    // The member is a QPointer: when the settings widget is deleted it turns null, and the pattern
    // is taken from filterSetting again.
    d->filterCombo = combo;
    combo->setEditable(true);
    // The combo works directly on filterStrings, so entries added through it are what
    // writeCommonSettings later saves.
    combo->setModel(&d->filterStrings);
    // When the list is full, inserting an entry at the top drops the last one.
    combo->setMaxCount(10);
    combo->setMinimumContentsLength(10);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setInsertPolicy(QComboBox::InsertAtBottom);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setToolTip(tr("List of comma separated wildcard filters"));
    syncComboWithSettings(combo, d->filterSetting);
    return combo;
}

// Falls back in two steps: without stored filters the default becomes the one entry, and without a
// stored current filter the first entry is chosen. So the list holds at least one entry after
// this.
void BaseFileFind::readCommonSettings(QSettings *settings, const QString &defaultFilter)
{
    QStringList filters = settings->value(QLatin1String("filters")).toStringList();
    if (filters.isEmpty())
        filters.append(defaultFilter);
    QString currentFilter = settings->value(QLatin1String("currentFilter")).toString();
    if (currentFilter.isEmpty())
        currentFilter = filters.first();
    // The list has to be filled before the combo is synced, because the sync looks the current
    // filter up among the combo's items.
    d->filterStrings.setStringList(filters);
    d->filterSetting = currentFilter;
    syncComboWithSettings(d->filterCombo, d->filterSetting);
}

// When there is no combo and no pattern was offered, the stored "currentFilter" is left as it is.
void BaseFileFind::writeCommonSettings(QSettings *settings)
{
    settings->setValue(QLatin1String("filters"), d->filterStrings.stringList());
    if (d->filterCombo)
        settings->setValue(QLatin1String("currentFilter"), d->filterCombo->currentText());
    else if (d->patternOffered)
        settings->setValue(QLatin1String("currentFilter"), d->filterSetting);
}

// Case counts, so "*.H" and "*.h" are separate entries. Returns -1 when the text is not in the
// list.
static int exactIndexOf(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// A setting that is missing from the list is shown as edited text without becoming an entry. A
// null combo is accepted, since settings may be read before the widget is made.
void BaseFileFind::syncComboWithSettings(QComboBox *combo, const QString &setting)
{
    if (!combo)
        return;
    const int index = exactIndexOf(combo, setting);
    if (index < 0)
        combo->setEditText(setting);
    else
        combo->setCurrentIndex(index);
}

// Adds the typed text to the list unless it is there already, then selects it. The text is read
// first because inserting and selecting may change what the combo shows.
void BaseFileFind::updateComboEntries(QComboBox *combo, bool onTop)
{
    const QString text = combo->currentText();
    if (exactIndexOf(combo, text) < 0) {
        if (onTop)
            combo->insertItem(0, text);
        else
            combo->addItem(text);
    }
    combo->setCurrentIndex(exactIndexOf(combo, text));
}

void BaseFileFind::runNewSearch(const QString &txt, Core::FindFlags findFlags,
                                SearchResultWindow::ResultMode searchMode)
{
    d->currentFindSupport = nullptr;
    if (d->filterCombo)
        updateComboEntries(d->filterCombo, true);
    SearchResultWindow *window = SearchResultWindow::instance();
    ORB_ASSERT(window, return);
    // Names in the tool tip are plain text, whatever tags they hold.
    const QString tip = Utils::plainTextToolTip(
        searchToolTip(IFindFilter::descriptionForFindFlags(findFlags)));
    SearchResult *search = window->startNewSearch(
        label(), tip, txt, searchMode, SearchResultWindow::PreserveCaseOffered,
        QLatin1String("TextEditor"));
    // The replacement field starts out with the search term itself.
    search->setTextToReplace(txt);
    search->setSearchAgainSupported(true);
    FileFindParameters parameters;
    parameters.text = txt;
    parameters.flags = findFlags;
    parameters.nameFilters = fileNameFilters();
    parameters.additionalParameters = additionalParameters();
    // The search carries its own parameters from here on. Running it again or highlighting its
    // hits uses these, even if the user has since changed the pattern in the settings widget.
    search->setUserData(QVariant::fromValue(parameters));

    // The slots learn which search they serve from sender(), so they have to be reached through
    // these connections and not by plain calls.
    connect(search, &SearchResult::activated, this, &BaseFileFind::openEditor);
    if (searchMode == SearchResultWindow::FindAndReplace)
        connect(search, &SearchResult::replaceButtonClicked, this, &BaseFileFind::doReplace);
    connect(search, &SearchResult::visibilityChanged, this, &BaseFileFind::hideHighlightAll);
    connect(search, &SearchResult::cancelled, this, &BaseFileFind::cancel);
    connect(search, &SearchResult::paused, this, &BaseFileFind::setPaused);
    connect(search, &SearchResult::searchAgainRequested, this, &BaseFileFind::searchAgain);
    connect(search, &SearchResult::requestEnabledCheck, this, &BaseFileFind::recheckEnabled);
    // This relays one signal to another: a change in the scope makes the search emit
    // requestEnabledCheck, so recheckEnabled sees the search as its sender.
    connect(this, &IFindFilter::enabledChanged, search, &SearchResult::requestEnabledCheck);

    runSearch(search);
}

// Serves first runs and repeated ones alike: whatever belongs to a single run, such as the labels,
// the watcher and the file iterator, is made anew here, while the search object and its
// connections are kept.
void BaseFileFind::runSearch(SearchResult *search)
{
    const auto parameters = search->userData().value<FileFindParameters>();
    auto label = new CountingLabel;
    connect(search, &SearchResult::countChanged, label, &CountingLabel::updateCount);
    // A second label is needed because a widget can sit in one place only: one goes into the
    // progress entry, the other into the status bar.
    auto statusLabel = new CountingLabel;
    connect(search, &SearchResult::countChanged, statusLabel, &CountingLabel::updateCount);
    SearchResultWindow::instance()->popup(Core::IOutputPane::ModeSwitch
                                          | Core::IOutputPane::WithFocus);

    auto watcher = new SearchWatcher(this);
    d->watchers.insert(watcher, search);
    // The search waits until the pane took the previous batch.
    watcher->setPendingResultsLimit(1);
    connect(watcher, &SearchWatcher::resultReadyAt, this, &BaseFileFind::displayResult);
    connect(watcher, &SearchWatcher::finished, this, &BaseFileFind::searchFinished);

    Utils::FileIterator *fileIterator = files(parameters.nameFilters,
                                              parameters.additionalParameters);
    const QTextDocument::FindFlags documentFlags
        = Core::textDocumentFlagsForFindFlags(parameters.flags);
    // The texts are taken at this moment. Edits made in open editors while the search runs do not
    // reach this map, which is one reason why addReplacement compares the text again.
    const QMap<QString, QString> openedContents = TextDocument::openedTextDocumentContents();
    const QFuture<FileSearchResultList> future
        = (parameters.flags & Core::FindRegularExpression)
              ? Utils::searchFilesRegExp(parameters.text, fileIterator, documentFlags,
                                         openedContents)
              : Utils::searchFiles(parameters.text, fileIterator, documentFlags,
                                   openedContents);
    // The future is set after the signals are connected, so that no result or finish notice is
    // missed.
    watcher->setFuture(future);

    Core::FutureProgress *progress = Core::ProgressManager::addTask(
        future, tr("Searching"), "Find.Task.Search");
    // Without a progress entry nobody takes the two parentless labels, so they are deleted here.
    // The search itself goes on, as the watcher already has the future.
    if (!progress) {
        delete label;
        delete statusLabel;
        return;
    }
    progress->setWidget(label);
    progress->setStatusBarWidget(statusLabel);
    connect(progress, &Core::FutureProgress::clicked, search, &SearchResult::popup);
}

QList<SearchResultItem> BaseFileFind::searchResultItems(const FileSearchResultList &hits)
{
    QList<SearchResultItem> items;
    items.reserve(hits.size());
    // A search reports the hits of one file one after another: they share
    // one path list, which the results model then compares by reference.
    QString fileName;
    SearchResultItem blank;
    blank.useEditorFont = true;
    const int count = hits.size();
    for (int i = 0; i < count; ++i) {
        // The hits and their lines were made on the search's threads and are
        // cold here: each is asked for a few hits ahead of its copy.
        if (i + 8 < count)
            __builtin_prefetch(&hits.at(i + 8));
        // The address of the line's string is stored in the hit, so the hit must have arrived
        // first: it was requested four rounds earlier. At i = 10 this asks for hit 18 and for the
        // text of hit 14, which was itself requested at i = 6. data_ptr() does not detach the
        // string, so the cast changes nothing.
        if (i + 4 < count)
            __builtin_prefetch(const_cast<QString &>(hits.at(i + 4).lineText).data_ptr());
        const Utils::FileSearchResult &hit = hits.at(i);
        // The check for an empty path list makes the first hit build one even if its file name is
        // empty. Hits from files a, a, b lead to two lists, the first shared by two items.
        if (blank.pathParts.isEmpty() || hit.fileName != fileName) {
            fileName = hit.fileName;
            blank.pathParts = QStringList(QDir::toNativeSeparators(fileName));
        }
        items.append(blank);
        SearchResultItem &item = items.last();
        item.lineText = hit.lineText;
        item.searchTermStart = hit.matchStart;
        item.searchTermLength = hit.matchLength;
        item.lineNumber = hit.lineNumber;
        // addReplacement reads these back: a non-empty list marks a regular expression hit, with
        // the whole match as its first entry.
        item.userData = hit.capturedTexts;
    }
    return items;
}

void BaseFileFind::displayResult(int index)
{
    auto watcher = static_cast<SearchWatcher *>(sender());
    // The pointer is null once the search object was destroyed, although the map entry still
    // exists.
    const QPointer<SearchResult> search = d->watchers.value(watcher);
    if (!search) {
        // The results tab was closed.
        watcher->cancel();
        return;
    }
    // One result of the future is a whole batch of hits, so index counts batches and not hits.
    search->addResults(searchResultItems(watcher->future().resultAt(index)),
                       SearchResult::AppendInOrder);
}

void BaseFileFind::searchFinished()
{
    auto watcher = static_cast<SearchWatcher *>(sender());
    const QPointer<SearchResult> search = d->watchers.value(watcher);
    if (search)
        search->finishSearch(watcher->future().isCanceled());
    // The entry must go before the watcher does, since the destructor and the lookups by search
    // use the map's keys as live objects.
    d->watchers.remove(watcher);
    // The pane holds the hits now. The future's own copies, as many, go with
    // its last reference: that is dropped on a pool thread once the watcher
    // is gone, not in the GUI thread.
    auto lastReference = new QFuture<FileSearchResultList>(watcher->future());
    // destroyed is emitted by the QObject base, after the watcher has released its own future.
    // Deleting the copy earlier would leave the watcher holding the results, to be freed in the
    // GUI thread after all.
    connect(watcher, &QObject::destroyed, [lastReference] {
        QThreadPool::globalInstance()->start([lastReference] { delete lastReference; });
    });
    // The watcher is the sender of the signal being handled, so it cannot be deleted on the spot.
    watcher->deleteLater();
}

void BaseFileFind::cancel()
{
    auto search = qobject_cast<SearchResult *>(sender());
    ORB_ASSERT(search, return);
    // A reverse lookup by value, which gives null when the search has no running watcher.
    SearchWatcher *watcher = d->watchers.key(search);
    ORB_ASSERT(watcher, return);
    // The entry stays in the map for now; the finished signal follows and searchFinished reports
    // the cancelled state and tidies up.
    watcher->cancel();
}

void BaseFileFind::setPaused(bool paused)
{
    auto search = qobject_cast<SearchResult *>(sender());
    ORB_ASSERT(search, return);
    SearchWatcher *watcher = d->watchers.key(search);
    ORB_ASSERT(watcher, return);
    // Resuming is passed on in any state, while pausing a search that no longer runs is ignored.
    if (!paused || watcher->isRunning())
        watcher->setPaused(paused);
}

void BaseFileFind::openEditor(const SearchResultItem &item)
{
    Core::IEditor *editor = nullptr;
    if (!item.pathParts.isEmpty()) {
        editor = Core::EditorManager::openEditorAt(
            QDir::fromNativeSeparators(item.pathParts.first()), item.lineNumber,
            item.searchTermStart, Core::Id(), Core::EditorManager::StayOutOfDesignMode);
    } else {
        // An item without a path carries the file name as its text, and there is no position to
        // jump to.
        editor = Core::EditorManager::openEditor(QDir::fromNativeSeparators(item.lineText));
    }
    // The previous hit's highlights are cleared even if the new editor fails to open or offers no
    // find support. The QPointer is null when that find support no longer exists.
    if (d->currentFindSupport) {
        d->currentFindSupport->clearHighlights();
        d->currentFindSupport = nullptr;
    }
    auto search = qobject_cast<SearchResult *>(sender());
    if (!editor || !search)
        return;
    auto findSupport = Aggregation::query<Core::IFindSupport>(editor->widget());
    if (!findSupport)
        return;
    const auto parameters = search->userData().value<FileFindParameters>();
    d->currentFindSupport = findSupport;
    findSupport->highlightAll(parameters.text, parameters.flags);
}

void BaseFileFind::doReplace(const QString &txt, const QList<SearchResultItem> &items,
                             bool preserveCase)
{
    int replaced = 0;
    const QStringList files = replaceAll(txt, items, preserveCase, &replaced);
    // An empty list means the user cancelled or no file was written; the results pane then stays
    // open.
    if (files.isEmpty())
        return;
    Utils::FadingIndicator::showText(Core::ICore::mainWindow(),
                                     tr("%n occurrences replaced.", nullptr, replaced),
                                     Utils::FadingIndicator::SmallText);
    Core::DocumentManager::notifyFilesChangedInternally(files);
    SearchResultWindow::instance()->hide();
}

void BaseFileFind::hideHighlightAll(bool visible)
{
    // The find support is kept, so that opening another hit later still clears it before
    // highlighting anew.
    if (!visible && d->currentFindSupport)
        d->currentFindSupport->clearHighlights();
}

void BaseFileFind::searchAgain()
{
    auto search = qobject_cast<SearchResult *>(sender());
    ORB_ASSERT(search, return);
    search->restart();
    runSearch(search);
}

QVariant BaseFileFind::getAdditionalParameters(SearchResult *search)
{
    return search->userData().value<FileFindParameters>().additionalParameters;
}

void BaseFileFind::recheckEnabled()
{
    if (auto search = qobject_cast<SearchResult *>(sender()))
        search->setSearchAgainEnabled(isEnabled());
}

static QString fileOf(const SearchResultItem &item)
{
    // value(0) yields an empty string for an item without a path, where first() would need a
    // non-empty list.
    return QDir::fromNativeSeparators(item.pathParts.value(0));
}

// An open document answers for itself, so that its read-only state counts
// even where the disk would allow the write.
static bool isReadOnly(const QString &fileName)
{
    if (const Core::IDocument *document = Core::DocumentModel::documentForFilePath(fileName))
        return document->isFileReadOnly();
    const QFileInfo info(fileName);
    // A file that does not exist is not counted as read-only, so the dialog does not ask about it.
    return info.exists() && !info.isWritable();
}

// The text the search found, when the hit still tells it: a regular
// expression's whole match, or the line's text up to where the search cut it.
static bool foundText(const SearchResultItem &item, const QStringList &capturedTexts,
                      QString *text)
{
    if (!capturedTexts.isEmpty()) {
        *text = capturedTexts.first();
        return true;
    }
    const bool cut = item.lineText.size() > kMaxLineTextLength;
    const int end = item.searchTermStart + item.searchTermLength;
    // Past the cut the line's text is no longer the file's. With start 395 and length 10 in a cut
    // line, the end is 405, beyond 400, so the result is false and the caller goes without the
    // comparison.
    if (end > (cut ? kMaxLineTextLength : item.lineText.size()))
        return false;
    *text = item.lineText.mid(item.searchTermStart, item.searchTermLength);
    return true;
}

// Records the replacement of one hit; false when the file no longer holds
// the found text where the hit says.
static bool addReplacement(const RefactoringFile &file, const SearchResultItem &item,
                           const QString &txt, bool preserveCase, Utils::ChangeSet *changes)
{
    // Hits count lines from 1, blocks from 0. A line beyond the end of the document gives an
    // invalid block, which is refused below.
    const QTextBlock block = file.document()->findBlockByNumber(item.lineNumber - 1);
    const int start = item.searchTermStart;
    const int length = item.searchTermLength;
    // A block's length includes its separator, hence the -1. For "abc" the length is 4: start 1
    // with length 2 ends at 3 and fits, start 2 with length 2 ends at 4 and is refused.
    if (!block.isValid() || start < 0 || length < 0 || start + length > block.length() - 1)
        return false;
    const QString lineText = block.text();
    const QString replacedText = lineText.mid(start, length);
    const QStringList capturedTexts = item.userData.toStringList();
    QString expected;
    if (foundText(item, capturedTexts, &expected) && expected != replacedText)
        return false;

    QString replacement = txt;
    // Captured texts take precedence: for a regular expression hit preserveCase has no effect. For
    // an empty hit the whole line serves as the model for the case.
    if (!capturedTexts.isEmpty())
        replacement = Utils::expandRegExpReplacement(txt, capturedTexts);
    else if (preserveCase)
        replacement = Utils::matchCaseReplacement(length == 0 ? lineText : replacedText, txt);
    // Columns count from 1 here, so start 4 with length 3 becomes columns 5 to 8, the end being
    // exclusive. The document is not touched yet, so the positions of a file's hits all refer to
    // the same unchanged text.
    changes->replace(file.position(item.lineNumber, start + 1),
                     file.position(item.lineNumber, start + length + 1), replacement);
    return true;
}

QStringList BaseFileFind::replaceAll(const QString &txt, const QList<SearchResultItem> &items,
                                     bool preserveCase, int *replacedCount)
{
    // The count is cleared before any early return, so the caller gets 0 when nothing is done.
    if (replacedCount)
        *replacedCount = 0;
    if (items.isEmpty())
        return QStringList();

    // Grouping lets each file be opened and applied once. Hits keep their order within a file, but
    // the order of the files is that of the hash.
    QHash<QString, QList<SearchResultItem>> itemsByFile;
    for (const SearchResultItem &item : items)
        itemsByFile[fileOf(item)].append(item);

    // Read-only files are gathered in a pass of their own, so that cancelling the dialog ends the
    // whole replace before the first file is changed.
    QStringList readOnlyFiles;
    for (auto it = itemsByFile.cbegin(); it != itemsByFile.cend(); ++it) {
        if (isReadOnly(it.key()))
            readOnlyFiles.append(it.key());
    }
    if (!readOnlyFiles.isEmpty()) {
        Core::ReadOnlyFilesDialog roDialog(readOnlyFiles, Core::ICore::mainWindow());
        roDialog.setShowFailWarning(true, tr("Aborting replace."));
        if (roDialog.exec() == Core::ReadOnlyFilesDialog::RO_Cancel)
            return QStringList();
    }

    QStringList changedFiles;
    const RefactoringChanges refactoring;
    for (auto it = itemsByFile.cbegin(); it != itemsByFile.cend(); ++it) {
        const QString fileName = it.key();
        const RefactoringFilePtr file = refactoring.file(fileName);
        Utils::ChangeSet changes;
        QSet<QPair<int, int>> processed;
        int replaced = 0;
        int skipped = 0;
        for (const SearchResultItem &item : it.value()) {
            // The same line and column given twice is one hit: the repeat is neither replaced
            // again nor counted as skipped.
            const QPair<int, int> place(item.lineNumber, item.searchTermStart);
            if (processed.contains(place))
                continue;
            processed.insert(place);
            if (addReplacement(*file, item, txt, preserveCase, &changes))
                ++replaced;
            else
                ++skipped;
        }
        if (skipped > 0) {
            Core::MessageManager::write(
                tr("%n occurrences in %1 were not replaced: the file changed since the search.",
                   nullptr, skipped)
                    .arg(QDir::toNativeSeparators(fileName)));
        }
        // With no hit recorded the file is left alone and does not appear in the result.
        if (replaced == 0)
            continue;
        file->setChangeSet(changes);
        // A failed write is reported by the file itself.
        if (!file->apply())
            continue;
        // Only files that were written count. If three hits in one file are applied and the write
        // of two in another fails, the list holds the first file and the count is 3.
        changedFiles.append(fileName);
        if (replacedCount)
            *replacedCount += replaced;
    }
    return changedFiles;
}

} // namespace TextEditor
