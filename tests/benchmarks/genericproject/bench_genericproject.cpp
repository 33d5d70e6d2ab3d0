// Generic projects at scale, medians of several runs. A project listing
// 50,000 files in 2,000 folders on a g++ kit: opening it (construct, restore
// and the first refresh, which fills the tree and hands the parts to the
// code model) should take at most 1 s; then a refresh after one line of its
// .files list changed, one and 1,000 files removed through the project (the
// second should cost about as much as the first), the hand-over of the
// parts after an include folder is added, and the resident memory once
// open. Then the import wizard's file page on a tree of 100,000 files: the
// longest gap of a 10 ms heartbeat on the GUI thread while it scans, and how
// long Back takes to stop a scan under way.
//
//   bench_genericproject [runs]  (default 5)

#include <genericprojectmanager/filesselectionwizardpage.h>
#include <genericprojectmanager/genericbuildconfigurationfactory.h>
#include <genericprojectmanager/genericmakestepfactory.h>
#include <genericprojectmanager/genericproject.h>
#include <genericprojectmanager/genericprojectwizard.h>
#include <genericprojectmanager/genericprojectwizarddialog.h>
#include <genericprojectmanager/manager.h>
#include <testlib/benchreport.h>
#include <testlib/buildqueueenvironment.h>
#include <testlib/kitenvironment.h>

#include <core/documentmanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/wizarddialogparameters.h>
#include <cpptools/cppmodelmanager.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/selectablefilesmodel.h>
#include <projectexplorer/sessionmanager.h>
#include <utils/filewizardpage.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace GenericProjectManager::Internal;
using ProjectExplorer::FolderNode;
using ProjectExplorer::Project;
using ProjectExplorer::SessionManager;

namespace {

// 40 modules of 50 folders, each with 15 sources and 10 headers.
const int projectModules = 40;
const int projectFoldersPerModule = 50;
const int projectSources = 15;
const int projectHeaders = 10;
// 20 modules of 50 folders, each with 60 sources, 30 headers and 10 objects.
const int wizardModules = 20;
const int wizardFoldersPerModule = 50;
const int wizardFilesPerFolder = 100;

// The factory's dialog, reachable from here.
class ImportWizard : public GenericProjectWizard
{
public:
    using GenericProjectWizard::create;
};

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// Written as the project writes its own lists: the document manager expects
// it and reloads nothing on its own.
bool writeList(const QString &path, const QStringList &lines)
{
    Core::DocumentManager::expectFileChange(path);
    QFile file(path);
    const QByteArray data = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && file.write(data) == data.size();
    file.close();
    Core::DocumentManager::unexpectFileChange(path);
    return written;
}

// "m<i>/s<j>" below the root, each with its files; gives the files' relative
// paths and, in `folders`, the folders'.
QStringList writeTree(const QString &root, int modules, int foldersPerModule,
                      const QStringList &fileNames, QStringList *folders)
{
    QStringList files;
    for (int m = 0; m < modules; ++m) {
        for (int s = 0; s < foldersPerModule; ++s) {
            const QString folder = QStringLiteral("m%1/s%2").arg(m).arg(s);
            if (!QDir().mkpath(root + QLatin1Char('/') + folder))
                return {};
            folders->append(folder);
            for (const QString &name : fileNames) {
                const QString file = folder + QLatin1Char('/') + name;
                if (!touch(root + QLatin1Char('/') + file))
                    return {};
                files.append(file);
            }
        }
    }
    return files;
}

QStringList numberedNames(const char *stem, const char *suffix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QString::fromLatin1(stem) + QString::number(i) + QLatin1String(suffix));
    return names;
}

int countFiles(FolderNode *folder)
{
    int count = folder->fileNodes().size();
    for (FolderNode *sub : folder->subFolderNodes())
        count += countFiles(sub);
    return count;
}

// The indexer's work on the pool ends, and what it queued for the GUI
// thread is delivered, before the next step is timed.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The longest gap between the ticks of a 10 ms timer on the GUI thread; a
// mark splits the gaps that ended before it from the one under way.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }

    qint64 longestGap() const { return qMax(m_longest, m_clock.elapsed() - m_last); }
    qint64 longestEndedGap() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

struct ProjectRun
{
    double openMs = -1;
    double partsInOpenMs = -1;
    double oneLineMs = -1;
    double removeOneMs = -1;
    double removeThousandMs = -1;
    double handOverMs = -1;
    double handOverReturnMs = -1;
    qint64 rssBeforeKiB = -1;
    qint64 rssOpenKiB = -1;
    qint64 rssIndexedKiB = -1;
};

// The generic project on disk, opened and changed once per run.
class ProjectFixture
{
public:
    bool write(const QString &root)
    {
        m_root = root;
        QStringList names = numberedNames("f", ".cpp", projectSources);
        names += numberedNames("f", ".h", projectHeaders);
        m_listed = writeTree(root, projectModules, projectFoldersPerModule, names, &m_folders);
        m_projectFile = root + QLatin1String("/app.orbelin");
        // Unlisted, for the one-line change.
        return !m_listed.isEmpty() && touch(root + QLatin1String("/m0/s0/spare.cpp"))
               && touch(m_projectFile)
               && writeList(root + QLatin1String("/app.config"), {"#define BENCH 1"});
    }

    int fileCount() const { return m_listed.size(); }
    int folderCount() const { return m_folders.size(); }

    bool run(Manager *manager, ProjectRun *run) const
    {
        // The lists as the import wizard writes them, every folder an
        // include folder; each run is a first open.
        QFile::remove(m_projectFile + QLatin1String(".user"));
        if (!writeList(m_root + QLatin1String("/app.files"), m_listed)
            || !writeList(m_root + QLatin1String("/app.includes"), m_folders)) {
            return false;
        }
        settle();
        CppTools::CppModelManager *model = CppTools::CppModelManager::instance();
        QElapsedTimer clock;
        double partsMs = -1;
        GenericProject *project = nullptr;
        const QMetaObject::Connection parts = QObject::connect(
                model, &CppTools::CppModelManager::projectPartsUpdated, [&](Project *updated) {
                    if (updated == project && partsMs < 0)
                        partsMs = msSince(clock);
                });

        run->rssBeforeKiB = TestLib::residentMemoryKiB();
        clock.start();
        project = new GenericProject(manager, m_projectFile);
        QString error;
        if (project->restoreSettings(&error) != Project::Ok) {
            std::fprintf(stderr, "cannot open: %s\n", qPrintable(error));
            delete project;
            return false;
        }
        SessionManager::addProject(project);
        run->openMs = msSince(clock);
        run->partsInOpenMs = partsMs;
        run->rssOpenKiB = TestLib::residentMemoryKiB();
        // The three lists have nodes of their own.
        const bool complete = countFiles(project->rootProjectNode()) == m_listed.size() + 3
                              && !model->projectInfo(project).projectParts().isEmpty();
        settle();
        run->rssIndexedKiB = TestLib::residentMemoryKiB();

        const bool changed = complete && oneLineChange(project, run);
        settle();
        const bool handedOver = changed && handOver(project, &clock, &partsMs, run);
        settle();
        const bool removed = handedOver && removals(project, run);
        QObject::disconnect(parts);
        SessionManager::removeProject(project);
        settle();
        if (!complete)
            std::fprintf(stderr, "the tree or the code model lacks files after opening\n");
        return complete && changed && handedOver && removed;
    }

private:
    // One listed file exchanged for an unlisted one, as an editor's save of
    // the list does it; the list document then refreshes the files.
    bool oneLineChange(GenericProject *project, ProjectRun *run) const
    {
        QStringList lines = m_listed;
        const int line = lines.size() / 2;
        const QString dropped = m_root + QLatin1Char('/') + lines.at(line);
        lines[line] = QStringLiteral("m0/s0/spare.cpp");
        if (!writeList(m_root + QLatin1String("/app.files"), lines))
            return false;
        QElapsedTimer clock;
        clock.start();
        project->refresh(GenericProject::Files);
        run->oneLineMs = msSince(clock);
        const QStringList files = project->files(Project::AllFiles);
        return files.size() == m_listed.size()
               && files.contains(m_root + QLatin1String("/m0/s0/spare.cpp"))
               && !files.contains(dropped);
    }

    // One more include folder: the parts change and go to the code model.
    bool handOver(GenericProject *project, QElapsedTimer *clock, double *partsMs,
                  ProjectRun *run) const
    {
        if (!writeList(m_root + QLatin1String("/app.includes"), m_folders + QStringList{"."}))
            return false;
        *partsMs = -1;
        clock->start();
        project->refresh(GenericProject::Configuration);
        run->handOverReturnMs = msSince(*clock);
        run->handOverMs = *partsMs;
        return *partsMs >= 0 && project->includePaths().size() == m_folders.size() + 1;
    }

    // One file, then 1,000 spread over as many folders.
    bool removals(GenericProject *project, ProjectRun *run) const
    {
        const int before = project->files(Project::AllFiles).size();
        QElapsedTimer clock;
        clock.start();
        project->removeFiles({m_root + QLatin1Char('/') + m_listed.first()});
        run->removeOneMs = msSince(clock);
        settle();
        QStringList paths;
        for (int i = 1; paths.size() < 1000; i += 50)
            paths.append(m_root + QLatin1Char('/') + m_listed.at(i));
        clock.start();
        project->removeFiles(paths);
        run->removeThousandMs = msSince(clock);
        settle();
        return project->files(Project::AllFiles).size() == before - 1001
               && countFiles(project->rootProjectNode()) == before - 1001 + 3;
    }

    QString m_root;
    QString m_projectFile;
    QStringList m_listed;
    QStringList m_folders;
};

struct WizardRun
{
    double scanMs = -1;
    qint64 scanGapMs = -1;
    qint64 longestGapMs = -1;
    double backMs = -1;
};

// The import wizard on the tree: Next to the file page, the scan to its end,
// Back and Next again, and Back while that scan is under way.
bool runWizard(const QString &tree, WizardRun *run)
{
    ImportWizard factory;
    const Core::WizardDialogParameters parameters(tree, QString(), {}, {}, {});
    std::unique_ptr<GenericProjectWizardDialog> wizard(
            static_cast<GenericProjectWizardDialog *>(factory.create(nullptr, parameters)));
    wizard->findChild<Utils::FileWizardPage *>()->setFileName(QStringLiteral("app"));
    wizard->show();
    QCoreApplication::processEvents();
    const auto filePage = [&wizard] {
        return qobject_cast<FilesSelectionWizardPage *>(wizard->currentPage());
    };

    {
        Heartbeat heartbeat;
        QElapsedTimer clock;
        QMetaObject::Connection finished;
        QTimer::singleShot(50, [&] {
            clock.start();
            wizard->next();
            // After the page's own handler: the gaps that ended before it
            // are those of the scan.
            auto model = filePage()->findChild<ProjectExplorer::SelectableFilesModel *>();
            finished = QObject::connect(
                    model, &ProjectExplorer::SelectableFilesModel::parsingFinished,
                    [&] { run->scanGapMs = heartbeat.longestEndedGap(); });
        });
        if (!TestLib::waitUntil([&] { return clock.isValid() && filePage()
                                             && filePage()->isComplete(); }, 600000)) {
            return false;
        }
        run->scanMs = msSince(clock);
        // What the end of the scan makes the GUI thread do counts too.
        TestLib::waitUntil([] { return false; }, 200);
        run->longestGapMs = heartbeat.longestGap();
        QObject::disconnect(finished);
    }
    if (wizard->selectedFiles().size() < wizardModules * wizardFoldersPerModule * 80)
        return false;

    wizard->back();
    wizard->next();
    // Early in the scan: a second scan of the same tree is faster than the first.
    TestLib::waitUntil([] { return false; }, 5);
    if (!filePage() || filePage()->isComplete()) {
        std::fprintf(stderr, "the scan ended before Back\n");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    wizard->back();
    run->backMs = msSince(clock);
    TestLib::waitUntil([] { return false; }, 100);
    return true;
}

template<typename Run, typename Field>
double medianOf(const std::vector<Run> &runs, Field field)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(double(run.*field));
    return TestLib::median(values);
}

void reportMs(const char *what, double ms, qint64 limitMs)
{
    TestLib::reportTime(what, qint64(ms + 0.5), limitMs);
}

// A figure without a goal of its own.
void reportMs(const char *what, double ms)
{
    std::printf("%-60s %6.0f ms\n", what, ms);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? qMax(1, std::atoi(argv[1])) : 5;
    TestLib::reportMachineLoad("before");

    // Files are classified as in the program, with the C++ editor's types.
    Utils::MimeDatabase::addMimeTypes(
            QStringLiteral(VORTANE_SOURCE_DIR "/src/plugins/cppeditor/CppEditor.mimetypes.xml"));
    QTemporaryDir dir;
    TestLib::KitEnvironment kits(dir.filePath("settings"));
    kits.startKitManager();
    kits.loadKits();
    ProjectExplorer::Kit *kit = ProjectExplorer::KitManager::defaultKit();
    if (!kit) {
        std::fprintf(stderr, "no default kit\n");
        return 1;
    }
    if (QFileInfo::exists(QStringLiteral("/usr/bin/g++")))
        TestLib::useCompiler(kit, QStringLiteral("/usr/bin/g++"));
    else
        std::printf("no /usr/bin/g++: the kit has no tool chain\n");
    // The target of a first open gets its build configuration as in the
    // program.
    GenericBuildConfigurationFactory configurationFactory;
    GenericMakeStepFactory stepFactory;
    ExtensionSystem::PluginManager::addObject(&configurationFactory);
    ExtensionSystem::PluginManager::addObject(&stepFactory);
    Core::DocumentManager documents(nullptr);
    Core::Internal::ProgressManagerPrivate progress;
    SessionManager session;
    ProjectExplorer::ProjectTree projectTree;
    Manager manager;

    ProjectFixture fixture;
    QElapsedTimer writing;
    writing.start();
    if (!fixture.write(QFileInfo(dir.filePath("app")).absoluteFilePath())) {
        std::fprintf(stderr, "cannot write the project\n");
        return 1;
    }
    std::printf("project: %d files in %d folders, written in %lld ms\n", fixture.fileCount(),
                fixture.folderCount(), static_cast<long long>(writing.elapsed()));
    std::fflush(stdout);

    std::vector<ProjectRun> projectRuns;
    for (int i = 0; i < runs; ++i) {
        ProjectRun run;
        if (!fixture.run(&manager, &run)) {
            std::fprintf(stderr, "project run %d failed\n", i + 1);
            return 1;
        }
        std::printf("  run %d: open %.0f ms (parts at %.0f), one line %.0f, remove 1 %.0f, "
                    "remove 1,000 %.0f, hand-over %.0f ms\n",
                    i + 1, run.openMs, run.partsInOpenMs, run.oneLineMs, run.removeOneMs,
                    run.removeThousandMs, run.handOverMs);
        std::fflush(stdout);
        projectRuns.push_back(run);
    }
    std::printf("medians of %d runs:\n", runs);
    const double openMs = medianOf(projectRuns, &ProjectRun::openMs);
    reportMs("open: construct, restore, first refresh, into the session", openMs, 1000);
    reportMs("  the code model has the parts, from the start of the open",
             medianOf(projectRuns, &ProjectRun::partsInOpenMs));
    // "Far cheaper" than the open: a tenth of it.
    const qint64 cheapLimit = qMax<qint64>(1, qint64(openMs / 10));
    reportMs("refresh after a one-line change of the .files list",
             medianOf(projectRuns, &ProjectRun::oneLineMs), cheapLimit);
    const double removeOne = medianOf(projectRuns, &ProjectRun::removeOneMs);
    reportMs("removeFiles, one file", removeOne);
    // Linear in the list, not in the list times the files removed.
    reportMs("removeFiles, 1,000 files in 1,000 folders",
             medianOf(projectRuns, &ProjectRun::removeThousandMs),
             qMax<qint64>(1, qint64(2 * removeOne)));
    reportMs("hand-over after an include folder is added: parts in the model",
             medianOf(projectRuns, &ProjectRun::handOverMs));
    reportMs("  refresh(Configuration) returned",
             medianOf(projectRuns, &ProjectRun::handOverReturnMs));
    const ProjectRun &first = projectRuns.front();
    std::printf("resident memory, first open: %lld KiB before, %lld KiB open (+%lld), "
                "%lld KiB once the empty files are indexed (+%lld)\n",
                static_cast<long long>(first.rssBeforeKiB),
                static_cast<long long>(first.rssOpenKiB),
                static_cast<long long>(first.rssOpenKiB - first.rssBeforeKiB),
                static_cast<long long>(first.rssIndexedKiB),
                static_cast<long long>(first.rssIndexedKiB - first.rssBeforeKiB));
    std::fflush(stdout);

    const QString tree = QFileInfo(dir.filePath("import")).absoluteFilePath();
    QStringList names = numberedNames("w", ".cpp", 60);
    names += numberedNames("w", ".h", 30);
    names += numberedNames("w", ".o", wizardFilesPerFolder - 90);
    QStringList folders;
    writing.restart();
    const int treeFiles = writeTree(tree, wizardModules, wizardFoldersPerModule, names,
                                    &folders).size();
    if (treeFiles == 0) {
        std::fprintf(stderr, "cannot write the import tree\n");
        return 1;
    }
    std::printf("import tree: %d files in %d folders, written in %lld ms\n", treeFiles,
                int(folders.size()), static_cast<long long>(writing.elapsed()));
    std::vector<WizardRun> wizardRuns;
    for (int i = 0; i < runs; ++i) {
        WizardRun run;
        if (!runWizard(tree, &run)) {
            std::fprintf(stderr, "wizard run %d failed\n", i + 1);
            return 1;
        }
        std::printf("  run %d: scan %.0f ms, longest gap %lld ms (%lld before its end), "
                    "Back %.1f ms\n", i + 1, run.scanMs,
                    static_cast<long long>(run.longestGapMs),
                    static_cast<long long>(run.scanGapMs), run.backMs);
        std::fflush(stdout);
        wizardRuns.push_back(run);
    }
    std::printf("medians of %d runs:\n", runs);
    reportMs("file page: scan shown, from Next", medianOf(wizardRuns, &WizardRun::scanMs));
    reportMs("  longest heartbeat gap while scanning",
             medianOf(wizardRuns, &WizardRun::scanGapMs), 50);
    reportMs("  longest heartbeat gap, the end of the scan shown included",
             medianOf(wizardRuns, &WizardRun::longestGapMs), 50);
    reportMs("  Back during the scan", medianOf(wizardRuns, &WizardRun::backMs), 50);
    TestLib::reportMachineLoad("after");

    ExtensionSystem::PluginManager::removeObject(&stepFactory);
    ExtensionSystem::PluginManager::removeObject(&configurationFactory);
    return 0;
}
