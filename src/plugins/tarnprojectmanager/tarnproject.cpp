/*
 * Runs the parses of one project and spreads their results to the node tree, the watched
 * documents, the code model and the targets. Changed settings start a timer that leads through
 * parse and startParse to a TarnParseWorker. finishWorkerParse takes its result on the project's
 * side, and handleTarnParsingDone applies it before projectParsingDone goes out. One worker runs
 * at a time, and a request made meanwhile waits in m_followUpParse. m_parseProgress marks the
 * project as parsing, while m_tarnProject keeps the engine of the last good parse for build and
 * clean jobs.
 */
#include "tarnproject.h"

#include "tarnbuildconfiguration.h"
#include "tarnlogsink.h"
#include "tarnmanager.h"
#include "tarnparamparser.h"
#include "tarnparseworker.h"
#include "tarnprojectfile.h"
#include "tarnprojectmanagerconstants.h"
#include "tarnprojectnodes.h"

#include <core/documentmanager.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectpartbuilder.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/buildtargetinfo.h>
#include <projectexplorer/deploymentdata.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/sysrootkitinformation.h>
#include <projectexplorer/target.h>
#include <projectexplorer/taskhub.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <tarntools/tarnjobs.h>
#include <utils/environment.h>
#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <utility>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// Long enough for a small project's whole parse, short enough for a view.
int s_inlineParseBudget = 20;

// A file with the standard name is called after its folder, so /work/app/TARN gives "app". Another
// file gives its own name up to the first dot, so /work/lib.tarn gives "lib".
QString projectNameFor(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.endsWith(QLatin1String("TARN")) || fileName.endsWith(QLatin1String("TARN.tarn")))
        return QFileInfo(info.absolutePath()).fileName();
    return info.baseName();
}

// The name the engine knows a tool chain by. MinGW counts as gcc; a missing or other tool chain
// gives an empty string.
QString toolchainName(const ToolChain *tc)
{
    if (!tc)
        return QString();
    const Core::Id type = tc->typeId();
    if (type == ProjectExplorer::Constants::GCC_TOOLCHAIN_TYPEID || type == ProjectExplorer::Constants::MINGW_TOOLCHAIN_TYPEID)
        return QStringLiteral("gcc");
    if (type == ProjectExplorer::Constants::CLANG_TOOLCHAIN_TYPEID)
        return QStringLiteral("clang");
    if (type == ProjectExplorer::Constants::MSVC_TOOLCHAIN_TYPEID)
        return QStringLiteral("msvc");
    return QString();
}

} // namespace

TarnProject::TarnProject(TarnManager *manager, const QString &fileName)
    : m_manager(manager),
      m_projectName(projectNameFor(fileName)),
      m_fileName(fileName),
      m_tarnProject(fileName),
      m_releaser(std::make_unique<TarnReleaser>())
{
    // Each start of a running timer begins the second anew, so a burst of changes ends in one
    // parse.
    m_parseDelayTimer.setInterval(1000);
    setId(Constants::PROJECT_ID);
    setProjectContext(Core::Context(Constants::PROJECT_ID));
    setProjectLanguages(Core::Context(Constants::LANGUAGE_CXX));

    connect(this, &Project::activeTargetChanged, this, &TarnProject::changeActiveTarget);
    connect(this, &Project::addedTarget, this, &TarnProject::targetWasAdded);
    connect(this, &Project::environmentChanged, this, &TarnProject::delayParsing);
    connect(&m_parseDelayTimer, &QTimer::timeout, this, &TarnProject::startParsing);

    syncProjectDocuments({m_fileName});
    m_rootNode = new TarnRootProjectNode(this);
    // Whoever deletes the tree first, the pointer is cleared, so the destructor does not delete it
    // again.
    whenTreeDeleted([this] { m_rootNode = nullptr; });
}

TarnProject::~TarnProject()
{
    // Waits for the engine's part of a running parse; nothing of it is seen.
    m_worker.reset();
    // Waits for the thing last handed to the releaser, if its thread is still at work.
    m_releaser.reset();
    m_codeModelUpdate.cancel();
    endParseProgress(false);
    // A project of a session hands its tree to the session node, which
    // deletes it when the project is closed.
    if (m_rootNode && !m_rootNode->parentFolderNode())
        delete m_rootNode;
}

QString TarnProject::displayName() const
{
    return m_projectName;
}

Core::IDocument *TarnProject::document() const
{
    for (Core::IDocument *document : m_projectDocuments) {
        if (document->filePath().toString() == m_fileName)
            return document;
    }
    ORB_ASSERT(false, return nullptr);
}

IProjectManager *TarnProject::projectManager() const
{
    return m_manager;
}

ProjectNode *TarnProject::rootProjectNode() const
{
    return m_rootNode;
}

QStringList TarnProject::files(FilesMode) const
{
    // The list belongs to the last finished parse, so while another is under way callers get
    // nothing rather than old names.
    if (!m_rootModule.isValid() || isParsing())
        return QStringList();
    return m_files;
}

// Brings the watched documents in line with the given files and leaves the documents of unchanged
// files alone. With a and b watched and b and c given, a is deleted, b stays the same object and c
// is made.
void TarnProject::syncProjectDocuments(const QSet<QString> &files)
{
    QSet<QString> newFiles = files;
    // An empty set would drop the project file's own document, which document() looks for, so that
    // file is put in.
    ORB_ASSERT(!newFiles.isEmpty(), newFiles.insert(m_fileName));
    QSet<QString> oldFiles;
    for (Core::IDocument *document : qAsConst(m_projectDocuments))
        oldFiles.insert(document->filePath().toString());
    const QSet<QString> filesToRemove = oldFiles - newFiles;
    for (auto it = m_projectDocuments.begin(); it != m_projectDocuments.end();) {
        if (filesToRemove.contains((*it)->filePath().toString())) {
            delete *it;
            // erase gives the next position, so the iterator is moved on by hand just in the other
            // branch.
            it = m_projectDocuments.erase(it);
        } else {
            ++it;
        }
    }
    QList<Core::IDocument *> added;
    for (const QString &file : newFiles - oldFiles)
        added.append(new TarnProjectFile(this, file));
    Core::DocumentManager::addDocuments(added);
    for (Core::IDocument *document : qAsConst(added))
        m_projectDocuments.insert(document);
}

bool TarnProject::requiresSpecialDeployment() const
{
    return true;
}

tarn::Project TarnProject::tarnProject() const
{
    return m_tarnProject;
}

tarn::Module TarnProject::rootModule() const
{
    return m_rootModule;
}

bool TarnProject::hasRootModule() const
{
    return m_rootModule.isValid();
}

bool TarnProject::isParsing() const
{
    return bool(m_parseProgress);
}

bool TarnProject::lastParseSucceeded() const
{
    return m_lastParseSucceeded;
}

void TarnProject::invalidate()
{
    // Sets the parsing state without starting a worker, so files() is empty until a parse ends.
    startParseProgress();
}

void TarnProject::delayParsing()
{
    m_parseDelayTimer.start();
}

bool TarnProject::parseActiveBuildConfiguration()
{
    Target *target = activeTarget();
    if (!target)
        return false;
    // A configuration of another type gives null here and is treated like a missing one.
    auto bc = qobject_cast<TarnBuildConfiguration *>(target->activeBuildConfiguration());
    if (!bc)
        return false;
    return parse(bc->tarnConfiguration(), bc->environment(), bc->buildDirectory().toString());
}

bool TarnProject::parse(const QVariantMap &config, const Utils::Environment &environment,
                        const QString &buildDirectory)
{
    m_parseDelayTimer.stop();
    // The request replaces one already waiting, so of several changes during a parse just the
    // newest is parsed afterwards. finishWorkerParse picks it up.
    if (m_worker) {
        // The running parse may have read the files before the change.
        m_followUpParse = ParseRequest{config, environment, buildDirectory};
        return false;
    }
    // Comes before startParse, so that isParsing() is already true for the receivers of
    // projectParsingStarted.
    startParseProgress();
    return startParse(config, environment, buildDirectory, true);
}

tarn::Project::ParseParams TarnProject::parseParams(const QVariantMap &config,
                                                    const Utils::Environment &environment,
                                                    const QString &buildDirectory) const
{
    Kit *kit = activeTarget() ? activeTarget()->kit() : nullptr;
    ToolChain *tc = kit ? ToolChainKitInformation::toolChain(kit) : nullptr;

    tarn::Project::ParseParams params;
    params.buildDir = buildDirectory;
    // Just the pairs are used here; if the text has an error, these are the ones read before it.
    params.params = TarnParamParser::parseParams(
                        config.value(QLatin1String(Constants::PARAMS_KEY)).toString())
                        .params;
    params.targets = TarnParamParser::parseTargets(
                         config.value(QLatin1String(Constants::TARGETS_KEY)).toString())
                         .targets;
    // The tool chain adds its own variables to a copy, and the caller's environment stays as it
    // was.
    Utils::Environment env = environment;
    if (tc)
        tc->addToEnvironment(env);
    params.env = env.toProcessEnvironment();
    params.buildMode = config.value(QLatin1String(Constants::BUILD_VARIANT_KEY)).toString();
    // Without a tool chain a default Abi supplies the processor, system and word width, and the
    // compiler fields keep their defaults.
    const Abi abi = tc ? tc->targetAbi() : Abi();
    if (tc) {
        params.compilerPath = tc->compilerCommand().toString();
        params.toolchain = toolchainName(tc);
        if (params.toolchain != QLatin1String("msvc"))
            params.toolchainVersion = tc->version();
    }
    params.cpu = int(abi.architecture());
    params.os = int(abi.os());
    params.wordWidth = abi.wordWidth();
    return params;
}

// Starts the worker and returns true just when the parse has ended within the short wait and
// succeeded. False can therefore also mean that it is still running. Callers set up the progress
// beforehand; a follow-up passes false for announce, as its start was announced with the parse it
// replaces.
bool TarnProject::startParse(const QVariantMap &config, const Utils::Environment &environment,
                             const QString &buildDirectory, bool announce)
{
    Kit *kit = activeTarget() ? activeTarget()->kit() : nullptr;
    // Sets up a profile that is still pending before the engine parses for this kit.
    if (m_manager)
        m_manager->profileForKit(kit);
    ToolChain *tc = kit ? ToolChainKitInformation::toolChain(kit) : nullptr;
    const tarn::Project::ParseParams params = parseParams(config, environment, buildDirectory);

    // The engine could only say that a tool chain without a name is not
    // supported; the user needs to know which kit lacks the compiler.
    if (kit && !tc) {
        m_lastParseSucceeded = false;
        if (announce)
            emit projectParsingStarted();
        reportKitWithoutCompiler(kit);
        // No worker exists on this path, so the call with null ends the progress, clears the model
        // and sends projectParsingDone.
        handleTarnParsingDone(nullptr);
        return false;
    }

    // The keys are gathered here and copied to the worker, so its thread has no need to touch the
    // node tree.
    QSet<QString> knownNodes;
    if (m_rootNode)
        m_rootNode->collectKeys(knownNodes);
    // Called by name: a call that carries nothing hands over only through
    // the worker's lock, which the thread sanitizer follows.
    m_worker = std::make_unique<TarnParseWorker>(
        m_fileName, params, TarnManager::logSink(), knownNodes,
        [this] { QMetaObject::invokeMethod(this, "takeWorkerResult", Qt::QueuedConnection); });
    if (announce)
        emit projectParsingStarted();
    // Blocks the caller for at most the budget, 20 milliseconds unless changed. A parse that is
    // ready by then is applied before this call returns, with projectParsingDone sent on the way.
    // m_worker is tested again because receivers of projectParsingStarted have run in between.
    if (s_inlineParseBudget > 0 && m_worker && m_worker->waitForFinished(s_inlineParseBudget))
        finishWorkerParse();
    // After finishWorkerParse a worker can exist again, when a follow-up was started, and the
    // result of that one is still open.
    return !m_worker && m_lastParseSucceeded;
}

// Reached through a queued call, so the worker it was sent for may be gone and a newer one in its
// place. An unfinished newer worker is left alone; a finished one is taken now, and its own call
// then finds nothing to do.
void TarnProject::takeWorkerResult()
{
    // A parse that ended within the wait was taken then.
    if (m_worker && m_worker->isFinished())
        finishWorkerParse();
}

void TarnProject::finishWorkerParse()
{
    std::unique_ptr<TarnParseResult> result = m_worker->takeResult();
    // Joins the thread, which has published its result by now. The worker has to be gone before
    // the signals below, since a receiver that asks for a parse would otherwise have its request
    // stored as a follow-up with no worker left to pick it up.
    m_worker.reset();
    ORB_ASSERT(result, handleTarnParsingDone(nullptr); return);
    if (m_followUpParse) {
        // Copied because the reset destroys the stored request, and startParse may lead to a new
        // one.
        const ParseRequest request = *m_followUpParse;
        m_followUpParse.reset();
        // The outdated result is dropped without being shown. The progress stays open and
        // projectParsingDone is not sent, so listeners see one parse from the first start to the
        // last end.
        m_releaser->release(std::move(result));
        startParse(request.config, request.environment, request.buildDirectory, false);
        return;
    }
    // The nodes let go of their handles on the way: the old engine then
    // ends with the last one here. A failed parse keeps the engine of the
    // last good one, as the engine itself keeps its model: a clean still
    // finds what that parse built.
    tarn::Project oldProject = m_tarnProject;
    if (result->success)
        m_tarnProject = result->project;
    // Set before handleTarnParsingDone, whose signals can lead receivers to lastParseSucceeded or
    // buildProducts.
    m_lastParseSucceeded = result->success;
    reportParseErrors(result->errors);
    handleTarnParsingDone(result.get());
    // Handed over last, because the steps above still read the result through a plain pointer.
    // release first waits for the thing before it, so this can block for a moment.
    m_releaser->release(std::make_pair(std::move(oldProject), std::move(result)));
}

bool TarnProject::hasPendingParse() const
{
    return m_worker || m_parseDelayTimer.isActive();
}

QMetaObject::Connection TarnProject::whenParsed(QObject *context,
                                                const std::function<void()> &action)
{
    // A parse that is due anyway starts at once, so the action sees the changed settings and need
    // not wait out the timer.
    if (m_parseDelayTimer.isActive()) {
        m_parseDelayTimer.stop();
        parseActiveBuildConfiguration();
    }
    // Nothing is running, or the parse ended within the short wait, so the action runs before the
    // return and the connection given back is empty.
    if (!m_worker) {
        action();
        return {};
    }
    // The handle exists only once connect has returned, but the lambda needs it to disconnect
    // itself after one run. The shared pointer lets the lambda read the value assigned later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &TarnProject::projectParsingDone, context, [connection, action] {
        QObject::disconnect(*connection);
        action();
    });
    return *connection;
}

// Returns the former budget so that a caller can put it back. The value is shared by the projects
// of the process, and zero or less turns the wait off.
int TarnProject::setInlineParseBudget(int milliseconds)
{
    return std::exchange(s_inlineParseBudget, milliseconds);
}

// Applies the end of a parse; null stands for one that brought no result. Model and file list come
// first, then the nodes and documents, and after them the end of the progress. The code model,
// targets and signals follow, so that their receivers find the new state and isParsing() false.
void TarnProject::handleTarnParsingDone(TarnParseResult *result)
{
    const bool success = result && result->success;
    m_rootModule = success ? result->root : tarn::Module();
    if (success) {
        ORB_CHECK(m_rootModule.isValid());
    }
    m_files = success ? result->files : QStringList();
    if (m_rootNode) {
        // After a failure the tree is updated with empty data, so it does not go on showing
        // products of a model that is no longer set.
        TarnNodes::ModuleData none;
        m_rootNode->update(success ? result->tree : none);
    }
    // A valid root module implies success here, so result is not null in this branch.
    if (m_rootModule.isValid()) {
        syncProjectDocuments(result->moduleFiles);
    } else {
        // Without a model the files stay watched, so that fixing an
        // included file parses again.
        QSet<QString> files{m_fileName};
        for (Core::IDocument *document : qAsConst(m_projectDocuments))
            files.insert(document->filePath().toString());
        syncProjectDocuments(files);
    }
    // Ended before fileListChanged, because files() returns an empty list as long as the progress
    // exists.
    endParseProgress(success);
    if (success) {
        feedCodeModel(*result);
        refreshTargetData(result);
        emit fileListChanged();
    }
    emit projectParsingDone(success);
}

void TarnProject::startParseProgress()
{
    if (TaskHub::instance())
        TaskHub::clearTasks(ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM);
    // A progress left over, as after invalidate, is canceled first, so just one entry is open for
    // the project.
    endParseProgress(false);
    m_parseProgress = std::make_unique<QFutureInterface<bool>>();
    // An empty range shows the entry as busy without a percentage, as the length of a parse is not
    // known.
    m_parseProgress->setProgressRange(0, 0);
    if (Core::ProgressManager::instance()) {
        Core::ProgressManager::addTask(QFuture<void>(m_parseProgress->future()),
                                       tr("Reading Project \"%1\"").arg(displayName()),
                                       Constants::PARSE_TASK_ID);
    }
    m_parseProgress->reportStarted();
}

void TarnProject::endParseProgress(bool success)
{
    if (!m_parseProgress)
        return;
    if (!success)
        m_parseProgress->reportCanceled();
    m_parseProgress->reportFinished();
    // The reset is what turns isParsing() false. Cancel and finish must be reported before it, or
    // the progress entry would be left open.
    m_parseProgress.reset();
}

void TarnProject::reportParseErrors(const QList<tarn::Message> &errors)
{
    if (!TaskHub::instance())
        return;
    for (const tarn::Message &error : errors) {
        TaskHub::addTask(Task(Task::Error, error.text, Utils::FileName::fromString(error.file),
                              error.row, ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
    }
}

void TarnProject::reportKitWithoutCompiler(const Kit *kit)
{
    if (!TaskHub::instance())
        return;
    // The issue belongs to a kit and not to a place in a file, hence the empty file name and the
    // line -1.
    TaskHub::addTask(Task(Task::Error,
                          tr("The kit \"%1\" has no compiler.").arg(kit->displayName()),
                          Utils::FileName(), -1,
                          ProjectExplorer::Constants::TASK_CATEGORY_BUILDSYSTEM));
}

// Makes a build job for the named products, or for the whole project if the list is empty. A null
// return means that no job was made; errorMessage is filled just when a product is not found.
tarn::BuildJob *TarnProject::buildProducts(const tarn::Project::BuildOptions &options,
                                           const QStringList &products, QString *errorMessage)
{
    ORB_ASSERT(m_tarnProject.isValid(), return nullptr);
    ORB_ASSERT(!isParsing(), return nullptr);
    // A change is still waiting for its parse, so that is done now. If it fails or outlasts the
    // short wait, there is no job, as the engine would still hold the old model.
    if (m_parseDelayTimer.isActive() && !parseActiveBuildConfiguration())
        return nullptr;
    if (!m_lastParseSucceeded)
        return nullptr;
    if (products.isEmpty())
        return m_tarnProject.createBuildJob(options, nullptr);

    QList<tarn::Product> selected;
    // Fetched after the possible parse above, which may have replaced the engine.
    const QList<tarn::Product> all = m_tarnProject.getProducts(0, false);
    for (const QString &designator : products) {
        const auto it = std::find_if(all.begin(), all.end(), [&designator](const tarn::Product &p) {
            return productDesignator(p) == designator;
        });
        // One unknown designator stops the whole build; the products found before it are not built
        // on their own.
        if (it == all.end()) {
            if (errorMessage)
                *errorMessage = tr("Cannot build: Selected products do not exist anymore.");
            return nullptr;
        }
        selected.append(*it);
    }
    return m_tarnProject.createBuildJob(selected, options, nullptr);
}

tarn::CleanJob *TarnProject::createCleanJob()
{
    // A failed parse does not stand in the way, since m_tarnProject is still the engine of the
    // last good one.
    if (!m_tarnProject.isValid())
        return nullptr;
    return m_tarnProject.createCleanJob(nullptr);
}

tarn::AbstractJob *TarnProject::createInstallJob(const QVariantMap &installOptions)
{
    Q_UNUSED(installOptions)
    return nullptr;
}

// Falls back to the plain name when the engine gives no designator. buildProducts compares with
// this value, so the names passed to it must be made the same way.
QString TarnProject::productDesignator(const tarn::Product &product)
{
    const QString designator = product.getDesig();
    return designator.isEmpty() ? product.getName() : designator;
}

QString TarnProject::executableName(const tarn::Product &product)
{
    return product.getExecutableName(true);
}

void TarnProject::updateTargetsAndCodeModel()
{
    ORB_ASSERT(m_rootModule.isValid(), return);
    // There is no fresh parse result at this point, so the applications are read from the engine.
    refreshTargetData(nullptr);
    refreshCompilerCallData();
}

QByteArray TarnProject::defineLines(const QStringList &defines)
{
    QByteArray lines;
    for (const QString &define : defines) {
        QByteArray line = define.toUtf8();
        // Just the first equals sign separates name and value: "A=x=y" becomes "#define A x=y",
        // "B" becomes "#define B 1" and "C=" defines C as empty.
        const int equals = line.indexOf('=');
        if (equals >= 0)
            line[equals] = ' ';
        else
            line += " 1";
        lines += "#define " + line + '\n';
    }
    return lines;
}

// Turns the feed into project parts and stores them in the result, together with the languages
// found. One builder serves the products in turn, so each setter must be called for each product,
// or the value of the one before would carry over.
void TarnProject::buildCodeModel(Project *project, TarnParseResult &result)
{
    CppTools::ProjectInfo info(project);
    CppTools::ProjectPartBuilder builder(info);
    builder.setQtVersion(CppTools::ProjectPart::Qt5);
    for (const TarnParseResult::FeedPart &product : qAsConst(result.feed)) {
        // The lists are told apart by position alone: 0 and 1 are the C++ and C flags, 2 the
        // defines, 3 and 4 include paths, 5 and 6 framework paths. At least seven entries are
        // needed.
        const tarn::Product::IncludePaths &settings = product.settings;
        builder.setCxxFlags(settings[0]);
        builder.setCFlags(settings[1]);
        builder.setDefines(defineLines(settings[2]));
        CppTools::ProjectPart::HeaderPaths headerPaths;
        const auto addPaths = [&headerPaths](const QStringList &paths,
                                             CppTools::ProjectPart::HeaderPath::Type type) {
            for (const QString &path : paths)
                headerPaths.append({Utils::FileName::fromUserInput(path).toString(), type});
        };
        addPaths(settings[3] + settings[4], CppTools::ProjectPart::HeaderPath::IncludePath);
        addPaths(settings[5] + settings[6], CppTools::ProjectPart::HeaderPath::FrameworkPath);
        builder.setHeaderPaths(headerPaths);
        builder.setDisplayName(product.designator);
        const tarn::SourceLoc &loc = product.loc;
        // Carries the place of the declaration along with the file, as in "/work/TARN:12:1" for
        // row 12 and column 1.
        builder.setProjectFile(QStringLiteral("%1:%2:%3").arg(loc.file, QString::number(loc.row), QString::number(loc.col)));
        for (const Core::Id &language : builder.createProjectPartsForFiles(product.sources)) {
            if (!result.languages.contains(language))
                result.languages.append(language);
        }
    }
    info.finish();
    result.codeModel = std::move(info);
}

// Tells the code model about the parsed products, but just when something it depends on has
// changed. The worker's hash covers the feed, and the kit's compiler and system root are appended
// here before the comparison with the hash of the last update.
void TarnProject::feedCodeModel(TarnParseResult &result)
{
    if (!m_rootModule.isValid())
        return;
    // The parts read the kit's compiler too, so the same files under another
    // compiler are told again.
    QByteArray feedHash = result.feedHash;
    if (const Target *target = activeTarget()) {
        if (Kit *kit = target->kit()) {
            if (const ToolChain *toolChain = ToolChainKitInformation::toolChain(kit)) {
                // The zero bytes keep neighbouring values apart, so text moving from one to the
                // next still changes the hash.
                feedHash += '\0' + toolChain->id() + '\0'
                            + toolChain->compilerCommand().toString().toUtf8() + '\0'
                            + toolChain->targetAbi().toString().toUtf8();
            }
            feedHash += '\0' + SysRootKitInformation::sysRoot(kit).toString().toUtf8();
        }
    }
    // A reparse that changes nothing for the code model ends here and leaves a running update
    // undisturbed.
    if (feedHash == m_feedHash)
        return;
    buildCodeModel(this, result);
    // An update for the former feed may still be running, and its outcome is no longer wanted.
    m_codeModelUpdate.cancel();
    m_feedHash = feedHash;
    for (const Core::Id &language : qAsConst(result.languages))
        setProjectLanguage(language, true);

    const CppTools::ProjectInfo &info = *result.codeModel;
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    m_codeModelUpdate = modelManager->updateProjectInfo(info);
    // Read back from the manager because refreshCompilerCallData later compares it with what the
    // manager holds, and goes on only if nobody has replaced it.
    m_codeModelProjectInfo = modelManager->projectInfo(this);
    ORB_CHECK(m_codeModelProjectInfo == info);
}

// Nothing a reparse needs changes, so the code model does no work.
void TarnProject::refreshCompilerCallData()
{
    CppTools::CppModelManager *modelManager = CppTools::CppModelManager::instance();
    ORB_ASSERT(m_codeModelProjectInfo == modelManager->projectInfo(this), return);
    m_codeModelProjectInfo.setCompilerCallData({});
    const QFuture<void> future = modelManager->updateProjectInfo(m_codeModelProjectInfo);
    ORB_CHECK(future.isFinished());
}

void TarnProject::refreshTargetData(const TarnParseResult *result)
{
    // Applications and deployment data are set on the target before its run configurations are
    // updated, so that the update finds the new values.
    refreshApplicationTargets(result);
    refreshDeploymentData();
    for (Target *target : targets())
        target->updateDefaultRunConfigurations();
}

void TarnProject::refreshApplicationTargets(const TarnParseResult *result)
{
    // The worker has already read the applications for a fresh result; without one the current
    // engine is asked.
    const QList<TarnParseResult::Application> programs
        = result ? result->applications : TarnParseResult::applicationsOf(m_tarnProject);
    BuildTargetInfoList applications;
    for (const TarnParseResult::Application &program : programs) {
        const Utils::FileName declarationFile = Utils::FileName::fromString(program.declarationFile);
        // A program without outputs is still listed, with an empty path. One with outputs gets an
        // entry for each whose second value is set: of two outputs with true and false, just the
        // first is listed.
        if (program.outputs.isEmpty())
            applications.list.append(BuildTargetInfo(program.name, Utils::FileName(), declarationFile));
        for (const tarn::Product::Artifact &output : program.outputs) {
            if (output.second) {
                applications.list.append(BuildTargetInfo(
                    program.name, Utils::FileName::fromString(output.first), declarationFile));
            }
        }
    }
    if (Target *target = activeTarget())
        target->setApplicationTargets(applications);
}

// Tarn projects deploy nothing.
void TarnProject::refreshDeploymentData()
{
    if (Target *target = activeTarget())
        target->setDeploymentData(DeploymentData());
}

void TarnProject::targetWasAdded(Target *target)
{
    connect(target, &Target::activeBuildConfigurationChanged, this, &TarnProject::delayParsing);
    connect(target, &Target::buildDirectoryChanged, this, &TarnProject::delayParsing);
}

void TarnProject::changeActiveTarget(Target *target)
{
    // A target without a kit is treated like no target at all.
    buildConfigurationChanged(target && target->kit() ? target->activeBuildConfiguration()
                                                      : nullptr);
}

void TarnProject::buildConfigurationChanged(BuildConfiguration *bc)
{
    // Without the disconnect, later changes to the former configuration would go on starting
    // parses.
    if (m_currentBuildConfiguration) {
        disconnect(m_currentBuildConfiguration, &TarnBuildConfiguration::tarnConfigurationChanged,
                   this, &TarnProject::delayParsing);
    }
    m_currentBuildConfiguration = qobject_cast<TarnBuildConfiguration *>(bc);
    if (m_currentBuildConfiguration) {
        connect(m_currentBuildConfiguration, &TarnBuildConfiguration::tarnConfigurationChanged,
                this, &TarnProject::delayParsing);
        m_parseDelayTimer.start();
    } else {
        // With no Tarn configuration there is nothing to parse, so just the parsing state is set,
        // as invalidate does.
        startParseProgress();
    }
}

void TarnProject::startParsing()
{
    parseActiveBuildConfiguration();
}

Project::RestoreResult TarnProject::fromMap(const QVariantMap &map, QString *errorMessage)
{
    // The base class restores its part first, and its failure is passed on before a target is
    // added.
    const RestoreResult result = Project::fromMap(map, errorMessage);
    if (result != Ok)
        return result;
    // Made with its default build, deploy and run configurations.
    addTargetForDefaultKit();
    return Ok;
}

} // namespace TarnProjectManager::Internal
