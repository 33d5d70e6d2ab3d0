#include "classviewmanager.h"

#include "classviewconstants.h"
#include "classviewsymbollocation.h"
#include "classviewutils.h"

#include <core/editormanager/editormanager.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/basetexteditor.h>
#include <utils/orderedmapreduce.h>

#include <QMutex>
#include <QMutexLocker>
#include <QStandardItem>
#include <QThread>
#include <QTimer>

#include <deque>
#include <mutex>

namespace ClassView::Internal {

namespace {

Manager *managerInstance = nullptr;

} // namespace

class ManagerPrivate
{
public:
    QMutex mutex;
    Parser parser;
    QThread thread;
    bool state = false;
    bool indexingRunning = false;

    // What crosses between the GUI and the parser's thread goes through these
    // queues, one wake-up event per entry. Qt's event queue would carry the
    // arguments under its own locks, which the thread sanitizer does not see.
    std::mutex parserCallsMutex;
    std::deque<std::function<void(Parser *)>> parserCalls;
    std::mutex treesMutex;
    std::deque<QSharedPointer<QStandardItem>> trees;
};

Manager::Manager(QObject *parent)
    : QObject(parent),
      d(new ManagerPrivate)
{
    managerInstance = this;

    qRegisterMetaType<QSharedPointer<QStandardItem>>("QSharedPointer<QStandardItem>");
    qRegisterMetaType<Parser::Projects>("ClassView::Internal::Parser::Projects");

    connect(this, &Manager::stateChanged, this, &Manager::onStateChanged, Qt::QueuedConnection);

    if (auto session = ProjectExplorer::SessionManager::instance()) {
        connect(session, &ProjectExplorer::SessionManager::projectAdded,
                this, &Manager::onProjectListChanged, Qt::QueuedConnection);
        connect(session, &ProjectExplorer::SessionManager::projectRemoved,
                this, &Manager::onProjectListChanged, Qt::QueuedConnection);
    }
    if (auto progress = Core::ProgressManager::instance()) {
        connect(progress, &Core::ProgressManager::taskStarted,
                this, &Manager::onTaskStarted, Qt::QueuedConnection);
        connect(progress, &Core::ProgressManager::allTasksFinished,
                this, &Manager::onAllTasksFinished, Qt::QueuedConnection);
    }

    Parser *parser = &d->parser;
    connect(this, &Manager::parserCallQueued, parser, [this] { runParserCall(); },
            Qt::QueuedConnection);
    forwardToParser(&Manager::requestDocumentUpdated, &Parser::parseDocument);
    forwardToParser(&Manager::requestTreeDataUpdate, &Parser::requestCurrentState);
    forwardToParser(&Manager::requestResetCurrentState, &Parser::resetDataToCurrentState);
    forwardToParser(&Manager::requestClearCache, &Parser::clearCache);
    forwardToParser(&Manager::requestClearCacheAll, &Parser::clearCacheAll);
    forwardToParser(&Manager::requestSetFlatMode, &Parser::setFlatMode);

    // Queued in the parser's thread as it publishes.
    connect(parser, &Parser::treeDataUpdate, this, [this](const QSharedPointer<QStandardItem> &tree) {
        {
            const std::lock_guard<std::mutex> locker(d->treesMutex);
            d->trees.push_back(tree);
        }
        emit treeQueued(QPrivateSignal());
    }, Qt::DirectConnection);
    connect(this, &Manager::treeQueued, this, &Manager::takeQueuedTree, Qt::QueuedConnection);

    if (auto modelManager = CppTools::CppModelManager::instance()) {
        connect(modelManager, &CppTools::CppModelManager::documentUpdated,
                this, &Manager::onDocumentUpdated, Qt::QueuedConnection);
    }

    // The parser's timer may still run at the end; it is stopped in its own
    // thread, which emits finished, before the parser goes.
    connect(&d->thread, &QThread::finished, parser, [parser] {
        if (auto timer = parser->findChild<QTimer *>(QLatin1String("ClassViewParser::timer")))
            timer->stop();
        // The thread's end is Qt's own wait, unseen as well.
        Utils::Internal::passThroughPool();
    }, Qt::DirectConnection);

    // Calls wait in their queue until the thread runs.
    d->parser.moveToThread(&d->thread);
}

Manager::~Manager()
{
    // The parser's slots must have stopped before it goes.
    Utils::Internal::passThroughPool();
    d->thread.quit();
    d->thread.wait();
    Utils::Internal::passThroughPool();
    delete d;
    managerInstance = nullptr;
}

Manager *Manager::instance()
{
    return managerInstance;
}

bool Manager::canFetchMore(QStandardItem *item, bool skipRoot) const
{
    return d->parser.canFetchMore(item, skipRoot);
}

void Manager::fetchMore(QStandardItem *item, bool skipRoot)
{
    d->parser.fetchMore(item, skipRoot);
}

bool Manager::hasChildren(QStandardItem *item) const
{
    return d->parser.hasChildren(item);
}

// Started by the first request that reaches the parser, so that a run that
// never shows a Class View has no parser thread.
void Manager::startParserThread()
{
    if (d->thread.isRunning())
        return;
    // Until now the parser's caches were empty: removing files changed nothing.
    if (auto modelManager = CppTools::CppModelManager::instance()) {
        connect(modelManager, &CppTools::CppModelManager::aboutToRemoveFiles,
                this, [this](const QStringList &files) {
            queueParserCall([files](Parser *parser) { parser->removeFiles(files); });
        }, Qt::DirectConnection);
    }
    d->thread.start();
}

// A request signal's arguments are copied into the call on the emitting
// thread; the call runs in the parser's thread after those queued before it.
template <typename... Args, typename... Params>
void Manager::forwardToParser(void (Manager::*request)(Args...), void (Parser::*slot)(Params...))
{
    connect(this, request, this, [this, slot](const std::decay_t<Args> &...args) {
        queueParserCall([slot, args...](Parser *parser) { (parser->*slot)(args...); });
    }, Qt::DirectConnection);
}

// Any thread.
void Manager::queueParserCall(std::function<void(Parser *)> call)
{
    {
        const std::lock_guard<std::mutex> locker(d->parserCallsMutex);
        d->parserCalls.push_back(std::move(call));
    }
    emit parserCallQueued(QPrivateSignal());
}

// The parser's thread: one call per wake-up, so that the parser's own events
// come between them as they would between queued signals.
void Manager::runParserCall()
{
    std::function<void(Parser *)> call;
    {
        const std::lock_guard<std::mutex> locker(d->parserCallsMutex);
        if (d->parserCalls.empty())
            return;
        call = std::move(d->parserCalls.front());
        d->parserCalls.pop_front();
    }
    call(&d->parser);
}

void Manager::takeQueuedTree()
{
    QSharedPointer<QStandardItem> tree;
    {
        const std::lock_guard<std::mutex> locker(d->treesMutex);
        if (d->trees.empty())
            return;
        tree = d->trees.front();
        d->trees.pop_front();
    }
    onTreeDataUpdate(tree);
}

bool Manager::state() const
{
    return d->state;
}

void Manager::setState(bool state)
{
    QMutexLocker locker(&d->mutex);
    if (state == d->state)
        return;
    d->state = state;
    if (state)
        startParserThread();
    emit stateChanged(d->state);
}

void Manager::onWidgetVisibilityIsChanged(bool visibility)
{
    // Once shown, the Class View stays active for the rest of the run.
    if (visibility)
        setState(true);
}

void Manager::onStateChanged(bool state)
{
    if (state)
        emit requestResetCurrentState(Parser::currentProjects());
    else
        emit requestClearCacheAll();
}

void Manager::onProjectListChanged()
{
    if (state())
        emit requestTreeDataUpdate(Parser::currentProjects());
}

void Manager::onDocumentUpdated(CPlusPlus::Document::Ptr doc)
{
    if (state() && !d->indexingRunning)
        emit requestDocumentUpdated(doc);
}

void Manager::onTaskStarted(Core::Id type)
{
    if (type != Constants::INDEXING_TASK)
        return;
    // Indexing brings one update per file; the whole tree follows at its end.
    d->indexingRunning = true;
}

void Manager::onAllTasksFinished(Core::Id type)
{
    if (type != Constants::INDEXING_TASK)
        return;
    d->indexingRunning = false;
    if (state()) {
        emit requestClearCache();
        emit requestResetCurrentState(Parser::currentProjects());
    }
}

void Manager::onTreeDataUpdate(const QSharedPointer<QStandardItem> &result)
{
    if (state())
        emit treeDataUpdate(result);
}

void Manager::onRequestTreeDataUpdate()
{
    if (state())
        emit requestTreeDataUpdate(Parser::currentProjects());
}

void Manager::setFlatMode(bool flat)
{
    startParserThread();
    emit requestSetFlatMode(flat, Parser::currentProjects());
}

void Manager::gotoLocation(const QString &fileName, int line, int column)
{
    Core::EditorManager::openEditorAt(fileName, line, column);
}

void Manager::gotoLocations(const QVariantList &locations)
{
    const QSet<SymbolLocation> locationSet = variantListToLocations(locations);
    if (locationSet.isEmpty())
        return;

    // The set's order is the same for the same item, so a second activation
    // at an opened location moves on to the next one.
    SymbolLocation chosen = *locationSet.constBegin();
    if (locationSet.size() > 1) {
        if (auto editor = qobject_cast<TextEditor::BaseTextEditor *>(
                    Core::EditorManager::currentEditor())) {
            const QString file = editor->document()->filePath().toString();
            int line = 0;
            int column = 0;
            editor->convertPosition(editor->position(), &line, &column);
            const SymbolLocation current(file, line, column);
            auto it = locationSet.constFind(current);
            if (it != locationSet.constEnd()) {
                ++it;
                chosen = it == locationSet.constEnd() ? *locationSet.constBegin() : *it;
            }
        }
    }
    gotoLocation(chosen.fileName(), chosen.line(), chosen.column());
}

} // namespace ClassView::Internal
