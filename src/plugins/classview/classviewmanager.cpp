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

namespace ClassView::Internal {

namespace {

// Requests and trees cross threads through Qt's event queue, which the thread
// sanitizer does not see: the sender takes the hand-off lock once the
// arguments are made, the receiver first thing.
template <typename Signal, typename... Args>
void handOff(Manager *manager, Signal signal, const Args &...args)
{
    Utils::Internal::passThroughPool();
    (manager->*signal)(args...);
}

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
    connect(this, &Manager::requestDocumentUpdated,
            parser, &Parser::parseDocument, Qt::QueuedConnection);
    connect(parser, &Parser::treeDataUpdate,
            this, &Manager::onTreeDataUpdate, Qt::QueuedConnection);
    connect(this, &Manager::requestTreeDataUpdate,
            parser, &Parser::requestCurrentState, Qt::QueuedConnection);
    connect(this, &Manager::requestResetCurrentState,
            parser, &Parser::resetDataToCurrentState, Qt::QueuedConnection);
    connect(this, &Manager::requestClearCache, parser, &Parser::clearCache, Qt::QueuedConnection);
    connect(this, &Manager::requestClearCacheAll,
            parser, &Parser::clearCacheAll, Qt::QueuedConnection);
    connect(this, &Manager::requestSetFlatMode, parser, &Parser::setFlatMode, Qt::QueuedConnection);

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

    // Requests wait in the parser's queue until the thread runs.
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
                &d->parser, &Parser::removeFiles, Qt::QueuedConnection);
    }
    d->thread.start();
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
        handOff(this, &Manager::requestResetCurrentState, Parser::currentProjects());
    else
        handOff(this, &Manager::requestClearCacheAll);
}

void Manager::onProjectListChanged()
{
    if (state())
        handOff(this, &Manager::requestTreeDataUpdate, Parser::currentProjects());
}

void Manager::onDocumentUpdated(CPlusPlus::Document::Ptr doc)
{
    if (state() && !d->indexingRunning)
        handOff(this, &Manager::requestDocumentUpdated, doc);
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
        handOff(this, &Manager::requestClearCache);
        handOff(this, &Manager::requestResetCurrentState, Parser::currentProjects());
    }
}

void Manager::onTreeDataUpdate(const QSharedPointer<QStandardItem> &result)
{
    Utils::Internal::passThroughPool();
    if (state())
        emit treeDataUpdate(result);
}

void Manager::onRequestTreeDataUpdate()
{
    if (state())
        handOff(this, &Manager::requestTreeDataUpdate, Parser::currentProjects());
}

void Manager::setFlatMode(bool flat)
{
    startParserThread();
    handOff(this, &Manager::requestSetFlatMode, flat, Parser::currentProjects());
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
