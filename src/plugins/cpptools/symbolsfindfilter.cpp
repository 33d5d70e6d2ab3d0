#include "symbolsfindfilter.h"

#include "cppindexingsupport.h"
#include "cppmodelmanager.h"
#include "indexitem.h"
#include "symbolsfindfilterconfigwidget.h"

#include <core/editormanager/editormanager.h>
#include <core/find/searchresultwindow.h>
#include <core/ioutputpane.h>
#include <core/progressmanager/futureprogress.h>
#include <core/progressmanager/progressmanager.h>
#include <projectexplorer/project.h>
#include <projectexplorer/sessionmanager.h>

#include <utils/orbassert.h>
#include <utils/orderedmapreduce.h>

#include <QSet>
#include <QSettings>
#include <QStringList>

namespace CppTools::Internal {

using Watcher = QFutureWatcher<Core::SearchResultItem>;

static const char settingsGroup[] = "CppSymbols";
static const char symbolsToSearchKey[] = "SymbolsToSearchFor";
static const char searchScopeKey[] = "SearchScope";
static const char indexingTaskType[] = "CppTools.Task.Index";

static const int allSymbolTypes = SymbolSearcher::Classes | SymbolSearcher::Functions
        | SymbolSearcher::Enums | SymbolSearcher::Declarations;

SymbolsFindFilter::SymbolsFindFilter(CppModelManager *manager)
    : m_manager(manager)
{
    qRegisterMetaType<SymbolSearcher::Parameters>("CppTools::SymbolSearcher::Parameters");
    if (Core::ProgressManager *progressManager = Core::ProgressManager::instance()) {
        connect(progressManager, &Core::ProgressManager::taskStarted,
                this, &SymbolsFindFilter::onTaskStarted);
        connect(progressManager, &Core::ProgressManager::allTasksFinished,
                this, &SymbolsFindFilter::onAllTasksFinished);
    }
}

SymbolsFindFilter::~SymbolsFindFilter() = default;

QString SymbolsFindFilter::id() const
{
    return QLatin1String("CppSymbols");
}

QString SymbolsFindFilter::displayName() const
{
    return tr("C++ Symbols");
}

bool SymbolsFindFilter::isEnabled() const
{
    return m_enabled;
}

void SymbolsFindFilter::findAll(const QString &txt, Core::FindFlags findFlags)
{
    Core::SearchResultWindow *window = Core::SearchResultWindow::instance();
    ORB_ASSERT(window, return);
    Core::SearchResult *search = window->startNewSearch(label(), toolTip(findFlags), txt,
                                                        Core::SearchResultWindow::FindOnly,
                                                        Core::SearchResultWindow::PreserveCaseOffered,
                                                        QString());
    search->setSearchAgainSupported(true);
    connect(search, &Core::SearchResult::activated, this, &SymbolsFindFilter::openEditor);
    connect(search, &Core::SearchResult::cancelled, this, &SymbolsFindFilter::cancel);
    connect(search, &Core::SearchResult::paused, this, &SymbolsFindFilter::setPaused);
    connect(search, &Core::SearchResult::searchAgainRequested,
            this, &SymbolsFindFilter::searchAgain);
    connect(this, &Core::IFindFilter::enabledChanged,
            search, &Core::SearchResult::setSearchAgainEnabled);
    window->popup(Core::IOutputPane::ModeSwitch | Core::IOutputPane::WithFocus);

    SymbolSearcher::Parameters parameters;
    parameters.text = txt;
    parameters.flags = findFlags;
    parameters.types = m_symbolsToSearch;
    parameters.scope = m_scope;
    search->setUserData(QVariant::fromValue(parameters));
    startSearch(search);
}

void SymbolsFindFilter::startSearch(Core::SearchResult *search)
{
    const auto parameters = search->userData().value<SymbolSearcher::Parameters>();
    QSet<QString> projectFileNames;
    if (parameters.scope == SymbolSearcher::SearchProjectsOnly) {
        for (ProjectExplorer::Project *project : ProjectExplorer::SessionManager::projects()) {
            const QStringList files = project->files(ProjectExplorer::Project::AllFiles);
            projectFileNames.unite(QSet<QString>(files.cbegin(), files.cend()));
        }
    }

    auto *watcher = new Watcher;
    m_watchers.insert(watcher, search);
    connect(watcher, &Watcher::finished, this, &SymbolsFindFilter::finish);
    connect(watcher, &Watcher::resultsReadyAt, this, &SymbolsFindFilter::addResults);
    // A paused run gets no batch that would find its search gone.
    connect(search, &QObject::destroyed, watcher, &Watcher::cancel);

    // The searcher reads an empty set as every file, which is not what
    // "Projects only" means when no project lists a file.
    const bool noProjectFiles = parameters.scope == SymbolSearcher::SearchProjectsOnly
            && projectFileNames.isEmpty();
    CppIndexingSupport *indexingSupport = m_manager && !noProjectFiles
            ? m_manager->indexingSupport() : nullptr;
    SymbolSearcher *symbolSearcher = indexingSupport
            ? indexingSupport->createSymbolSearcher(parameters, projectFileNames) : nullptr;
    QFuture<Core::SearchResultItem> future;
    if (symbolSearcher) {
        connect(watcher, &Watcher::finished, symbolSearcher, &QObject::deleteLater);
        future = Utils::Internal::runInGlobalPool<Core::SearchResultItem>(
                    [symbolSearcher](QFutureInterface<Core::SearchResultItem> &futureInterface) {
                        symbolSearcher->runSearch(futureInterface);
                    });
    } else {
        // Nothing to search: the run ends at once, empty.
        QFutureInterface<Core::SearchResultItem> empty;
        empty.reportStarted();
        empty.reportFinished();
        future = empty.future();
    }
    watcher->setFuture(future);

    Core::FutureProgress *progress = Core::ProgressManager::addTask(
                future, tr("Searching for Symbol"), "Find.Task.Search");
    if (progress)
        connect(progress, &Core::FutureProgress::clicked, search, &Core::SearchResult::popup);
}

void SymbolsFindFilter::addResults(int begin, int end)
{
    auto *watcher = static_cast<Watcher *>(sender());
    Core::SearchResult *search = m_watchers.value(watcher);
    if (!search) {
        // The user removed the search from the pane while it ran.
        watcher->cancel();
        return;
    }
    QList<Core::SearchResultItem> items;
    items.reserve(end - begin);
    for (int i = begin; i < end; ++i)
        items.append(watcher->resultAt(i));
    search->addResults(std::move(items), Core::SearchResult::InsertSorted);
}

void SymbolsFindFilter::finish()
{
    auto *watcher = static_cast<Watcher *>(sender());
    if (Core::SearchResult *search = m_watchers.value(watcher))
        search->finishSearch(watcher->isCanceled());
    m_watchers.remove(watcher);
    watcher->deleteLater();
}

// The pane's handle sending; its running watcher, when it still has one.
Watcher *SymbolsFindFilter::watcherOfSender() const
{
    auto *search = qobject_cast<Core::SearchResult *>(sender());
    ORB_ASSERT(search, return nullptr);
    Watcher *watcher = m_watchers.key(search);
    ORB_ASSERT(watcher, return nullptr);
    return watcher;
}

void SymbolsFindFilter::cancel()
{
    if (Watcher *watcher = watcherOfSender())
        watcher->cancel();
}

void SymbolsFindFilter::setPaused(bool paused)
{
    Watcher *watcher = watcherOfSender();
    if (!watcher)
        return;
    if (!paused || watcher->isRunning())
        watcher->setPaused(paused);
}

void SymbolsFindFilter::openEditor(const Core::SearchResultItem &item)
{
    if (!item.userData.canConvert<IndexItem::Ptr>())
        return;
    const IndexItem::Ptr info = item.userData.value<IndexItem::Ptr>();
    if (info)
        Core::EditorManager::openEditorAt(info->fileName(), info->line(), info->column());
}

QWidget *SymbolsFindFilter::createConfigWidget()
{
    return new SymbolsFindFilterConfigWidget(this);
}

void SymbolsFindFilter::writeSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String(settingsGroup));
    settings->setValue(QLatin1String(symbolsToSearchKey), int(m_symbolsToSearch));
    settings->setValue(QLatin1String(searchScopeKey), int(m_scope));
    settings->endGroup();
}

void SymbolsFindFilter::readSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String(settingsGroup));
    m_symbolsToSearch = SymbolSearcher::SymbolTypes(
                settings->value(QLatin1String(symbolsToSearchKey), allSymbolTypes).toInt());
    // A value this version does not know searches the projects, as the
    // tool tip and the option page then say.
    const int scope = settings->value(QLatin1String(searchScopeKey),
                                      int(SymbolSearcher::SearchProjectsOnly)).toInt();
    m_scope = scope == SymbolSearcher::SearchGlobal ? SymbolSearcher::SearchGlobal
                                                    : SymbolSearcher::SearchProjectsOnly;
    settings->endGroup();
    emit symbolsToSearchChanged();
}

void SymbolsFindFilter::onTaskStarted(Core::Id type)
{
    if (type == indexingTaskType) {
        m_enabled = false;
        emit enabledChanged(m_enabled);
    }
}

void SymbolsFindFilter::onAllTasksFinished(Core::Id type)
{
    if (type == indexingTaskType) {
        m_enabled = true;
        emit enabledChanged(m_enabled);
    }
}

void SymbolsFindFilter::searchAgain()
{
    auto *search = qobject_cast<Core::SearchResult *>(sender());
    ORB_ASSERT(search, return);
    search->restart();
    startSearch(search);
}

QString SymbolsFindFilter::label() const
{
    return tr("C++ Symbols:");
}

QString SymbolsFindFilter::toolTip(Core::FindFlags findFlags) const
{
    QStringList types;
    if (m_symbolsToSearch & SymbolSearcher::Classes)
        types.append(tr("Classes"));
    if (m_symbolsToSearch & SymbolSearcher::Functions)
        types.append(tr("Functions"));
    if (m_symbolsToSearch & SymbolSearcher::Enums)
        types.append(tr("Enums"));
    if (m_symbolsToSearch & SymbolSearcher::Declarations)
        types.append(tr("Declarations"));
    return tr("Scope: %1\nTypes: %2\n%3")
            .arg(m_scope == SymbolSearcher::SearchGlobal ? tr("All") : tr("Projects"))
            .arg(types.join(tr(", ")))
            .arg(Core::IFindFilter::descriptionForFindFlags(findFlags));
}

} // namespace CppTools::Internal
