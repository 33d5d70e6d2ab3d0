#pragma once

#include "tarnprojectnodes.h"

#include <cpptools/projectinfo.h>
#include <tarntools/tarnapi.h>

#include <QList>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace TarnProjectManager::Internal {

// Everything a parse gives the project, read from its own engine while
// nothing else knows that engine.
struct TarnParseResult
{
    explicit TarnParseResult(const QString &fileName) : project(fileName) {}

    struct FeedPart
    {
        QString designator;
        tarn::SourceLoc loc;
        tarn::Product::IncludePaths settings;
        QStringList sources;
    };

    struct Application
    {
        QString name;
        QString declarationFile;
        QList<tarn::Product::Artifact> outputs;
    };

    // Sources with headers are taken from the tree's data where a product
    // has no generated ones: finding the headers asks the file system.
    static QList<FeedPart> feedPartsOf(const tarn::Project &project,
                                       const TarnNodes::ModuleData *tree = nullptr);
    static QList<Application> applicationsOf(const tarn::Project &project);

    tarn::Project project;
    bool success = false;
    QList<tarn::Message> errors;
    tarn::Module root;
    QSet<QString> moduleFiles;
    QStringList files; // sorted
    TarnNodes::ModuleData tree;
    QList<FeedPart> feed;
    QByteArray feedHash; // what the code model would be told
    // Built beside the parse when the feed changed.
    std::optional<CppTools::ProjectInfo> codeModel;
    QList<Core::Id> languages;
    QList<Application> applications;
};

// Lets go of what is big to destroy, an engine with its model above all,
// on a thread of its own; one thing at a time.
class TarnReleaser
{
public:
    ~TarnReleaser() { wait(); }

    template<typename T>
    void release(T &&thing)
    {
        wait();
        m_thread = std::thread([held = std::forward<T>(thing)]() mutable { T gone = std::move(held); });
    }

    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// Parses a Tarn file with a new engine on a thread of its own. The thread
// ends with the parse; destroying the worker cancels what can still be
// skipped and waits for the rest.
class TarnParseWorker
{
public:
    // finished runs on the worker's thread once the result can be taken;
    // complete, on the worker's thread too, adds to a successful result.
    using Completion = std::function<void(TarnParseResult &)>;
    TarnParseWorker(const QString &fileName, const tarn::Project::ParseParams &params,
                    tarn::ILogSink *sink, const QSet<QString> &knownNodes,
                    const std::function<void()> &finished, const Completion &complete = {});
    ~TarnParseWorker();

    bool waitForFinished(int milliseconds);
    bool isFinished();
    // Null until finished, and after the first call.
    std::unique_ptr<TarnParseResult> takeResult();

private:
    void run(const QString &fileName, const tarn::Project::ParseParams &params,
             tarn::ILogSink *sink, const QSet<QString> &knownNodes,
             const std::function<void()> &finished, const Completion &complete);

    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::unique_ptr<TarnParseResult> m_result;
    std::atomic<bool> m_canceled{false};
    std::thread m_thread;
};

} // namespace TarnProjectManager::Internal
