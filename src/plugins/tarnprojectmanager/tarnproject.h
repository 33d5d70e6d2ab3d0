#pragma once

#include <cpptools/projectinfo.h>
#include <projectexplorer/project.h>
#include <tarntools/tarnapi.h>
#include <utils/environment.h>

#include <QFuture>
#include <QFutureInterface>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace ProjectExplorer {
class BuildConfiguration;
class Kit;
class Target;
} // namespace ProjectExplorer

namespace tarn {
class AbstractJob;
class BuildJob;
class CleanJob;
} // namespace tarn

namespace TarnProjectManager::Internal {

class TarnBuildConfiguration;
class TarnManager;
class TarnParseWorker;
struct TarnParseResult;
class TarnReleaser;
class TarnProductNode;
class TarnProjectFile;
class TarnRootProjectNode;

// The project of one TARN file. A parse runs with a new engine on a thread of
// its own, which also reads what the tree, the watched files and the code
// model take from it; the GUI thread waits for it only briefly, then goes on
// with the old model while isParsing() answers true. What schedules a parse
// goes through a 1 s delay so that a burst of changes parses once.
class TarnProject : public ProjectExplorer::Project
{
    Q_OBJECT

public:
    TarnProject(TarnManager *manager, const QString &fileName);
    ~TarnProject() override;

    QString displayName() const override;
    Core::IDocument *document() const override;
    ProjectExplorer::IProjectManager *projectManager() const override;
    ProjectExplorer::ProjectNode *rootProjectNode() const override;
    QStringList files(FilesMode fileMode) const override;
    bool requiresSpecialDeployment() const override;

    tarn::Project tarnProject() const;
    tarn::Module rootModule() const;
    bool hasRootModule() const;
    bool isParsing() const;
    bool lastParseSucceeded() const;

    // True when the parse ended, successfully, before returning; a parse
    // that goes on beside the GUI thread ends with projectParsingDone, and
    // requests meanwhile give it one follow-up parse.
    bool parseActiveBuildConfiguration();
    bool parse(const QVariantMap &config, const Utils::Environment &environment,
               const QString &buildDirectory);
    // A parse runs or waits for its delay.
    bool hasPendingParse() const;
    // Runs the action at once, or starts a delayed parse and runs it once the
    // pending parse is done; disconnecting the returned connection drops it.
    QMetaObject::Connection whenParsed(QObject *context, const std::function<void()> &action);
    // How long a parse may hold the GUI thread; 0 sends every parse beside
    // it. Answers the budget before.
    static int setInlineParseBudget(int milliseconds);

    // A new job owned by the caller, or null; an empty list builds everything.
    tarn::BuildJob *buildProducts(const tarn::Project::BuildOptions &options,
                                  const QStringList &products, QString *errorMessage);
    tarn::CleanJob *createCleanJob();
    // Tarn projects have no install job.
    tarn::AbstractJob *createInstallJob(const QVariantMap &installOptions);

    static QString productDesignator(const tarn::Product &product);
    static QString executableName(const tarn::Product &product);

    // After a build: the targets again and the code model its information
    // once more.
    void updateTargetsAndCodeModel();

    // The code-model text of the engine's defines: "NAME" is defined as 1,
    // "NAME=VALUE" as VALUE.
    static QByteArray defineLines(const QStringList &defines);
    // What the code model is told of the result's feed. The builder asks
    // the kit's tool chain, so this runs on the project's thread only.
    static void buildCodeModel(ProjectExplorer::Project *project, TarnParseResult &result);

    // Adding files edits the product's Tarn file (tarnaddfiles.cpp).
    bool canEditProjectFiles() const;
    bool addSourceFiles(TarnProductNode *node, const QStringList &filePaths,
                        const tarn::Product &product, QStringList *notAdded);
    static Core::IDocument *findDocumentByPath(const QSet<Core::IDocument *> &documents,
                                               const QString &path);
    static bool makeTarnFileWritable(const QString &path);

signals:
    void projectParsingStarted();
    void projectParsingDone(bool success);

public slots:
    void invalidate();
    void delayParsing();

private slots:
    void takeWorkerResult();
    void targetWasAdded(ProjectExplorer::Target *target);
    void changeActiveTarget(ProjectExplorer::Target *target);
    void buildConfigurationChanged(ProjectExplorer::BuildConfiguration *bc);
    void startParsing();

protected:
    RestoreResult fromMap(const QVariantMap &map, QString *errorMessage) override;

private:
    // The engine's parameters for a build configuration's values and the
    // active kit's tool chain.
    tarn::Project::ParseParams parseParams(const QVariantMap &config,
                                           const Utils::Environment &environment,
                                           const QString &buildDirectory) const;
    bool startParse(const QVariantMap &config, const Utils::Environment &environment,
                    const QString &buildDirectory, bool announce);
    void finishWorkerParse();
    // Without a result the parse failed before the engine ran.
    void handleTarnParsingDone(TarnParseResult *result);
    void startParseProgress();
    void endParseProgress(bool success);
    void reportParseErrors(const QList<tarn::Message> &errors);
    void reportKitWithoutCompiler(const ProjectExplorer::Kit *kit);
    // One watched document per file of the set, registered with the
    // document manager; documents of files that left the set go.
    void syncProjectDocuments(const QSet<QString> &files);
    void feedCodeModel(TarnParseResult &result);
    void refreshCompilerCallData();
    // From the parse's result, or without one from the engine.
    void refreshTargetData(const TarnParseResult *result);
    void refreshApplicationTargets(const TarnParseResult *result);
    void refreshDeploymentData();

    TarnManager *m_manager;
    QString m_projectName;
    QString m_fileName;
    tarn::Project m_tarnProject;
    tarn::Module m_rootModule;
    QSet<Core::IDocument *> m_projectDocuments; // children of the project
    TarnRootProjectNode *m_rootNode = nullptr;
    std::unique_ptr<QFutureInterface<bool>> m_parseProgress;
    QFuture<void> m_codeModelUpdate;
    CppTools::ProjectInfo m_codeModelProjectInfo;
    QPointer<TarnBuildConfiguration> m_currentBuildConfiguration;
    QTimer m_parseDelayTimer;
    bool m_lastParseSucceeded = false;
    QStringList m_files; // of the last parse

    struct ParseRequest
    {
        QVariantMap config;
        Utils::Environment environment;
        QString buildDirectory;
    };
    QByteArray m_feedHash; // of what the code model was last told
    std::unique_ptr<TarnReleaser> m_releaser;
    std::unique_ptr<TarnParseWorker> m_worker;
    std::optional<ParseRequest> m_followUpParse;
};

} // namespace TarnProjectManager::Internal
