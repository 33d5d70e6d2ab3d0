#pragma once

// Indexes files the way a project opened in the program is indexed: one part
// on the real GCC tool chain's header paths and macros, through the code
// model manager. Shared by the cppmodel-index tool, its test and the
// code-model benchmark.

#include <cpptools/cppmodelmanager.h>
#include <cpptools/projectinfo.h>

#include <cplusplus/translationunit.h>
#include <projectexplorer/gcctoolchain.h>

#include <testlib/fakeproject.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <future>
#include <memory>

namespace CppModelIndex {

struct Options
{
    QString compiler = QStringLiteral("/usr/bin/g++");
    QStringList flags = {QStringLiteral("-std=c++17"), QStringLiteral("-fPIC")};
    QStringList includePaths;
    QByteArray defines;
    CppTools::ProjectPart::QtVersion qtVersion = CppTools::ProjectPart::NoQt;
};

// Debian's Qt 5 headers, as a project using these modules is compiled.
inline void addQt(Options *options)
{
    const QString root = QStringLiteral("/usr/include/x86_64-linux-gnu/qt5");
    options->includePaths << root;
    for (const char *module : {"QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtConcurrent"})
        options->includePaths << root + '/' + QLatin1String(module);
    options->defines += "#define QT_CORE_LIB\n#define QT_GUI_LIB\n#define QT_WIDGETS_LIB\n"
                        "#define QT_NETWORK_LIB\n#define QT_CONCURRENT_LIB\n";
    options->qtVersion = CppTools::ProjectPart::Qt5;
}

// The C and C++ files below a folder, sorted.
inline QStringList sourceTree(const QString &folder)
{
    static const QStringList suffixes = {"c", "cc", "cpp", "cxx", "h", "hpp"};
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (suffixes.contains(QFileInfo(file).suffix()))
            files << file;
    }
    files.sort();
    return files;
}

// The kind the MIME database gives a file of a common suffix, without
// waiting for the database to be read; other files ask the database.
inline CppTools::ProjectFile::Kind fileKind(const QString &file)
{
    using CppTools::ProjectFile;
    static const QHash<QString, ProjectFile::Kind> kinds = {
        {"c", ProjectFile::CSource}, {"h", ProjectFile::CHeader},
        {"cc", ProjectFile::CXXSource}, {"cpp", ProjectFile::CXXSource},
        {"cxx", ProjectFile::CXXSource}, {"hpp", ProjectFile::CXXHeader}};
    const int dot = file.lastIndexOf('.');
    if (dot > file.lastIndexOf('/')) {
        const auto kind = kinds.constFind(file.mid(dot + 1));
        if (kind != kinds.constEnd())
            return kind.value();
    }
    return ProjectFile::classify(file);
}

inline CppTools::ProjectPart::Ptr projectPart(const Options &options, const QStringList &files)
{
    CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    part->displayName = QStringLiteral("index");
    part->projectFile = QStringLiteral("/index/TARN");
    for (const QString &file : files)
        part->files.append(CppTools::ProjectFile(file, fileKind(file)));
    for (const QString &path : options.includePaths)
        part->headerPaths.append({path, CppTools::ProjectPart::HeaderPath::IncludePath});
    part->projectDefines = options.defines;
    part->qtVersion = options.qtVersion;
    ProjectExplorer::GccToolChain gcc(ProjectExplorer::ToolChain::ManualDetection);
    gcc.setCompilerCommand(Utils::FileName::fromString(options.compiler));
    // The two probes run at once; the part then reads their cached answers.
    auto headerPaths = std::async(std::launch::async, [&gcc, &options] {
        gcc.systemHeaderPaths(options.flags, Utils::FileName());
    });
    gcc.predefinedMacros(options.flags);
    headerPaths.wait();
    part->evaluateToolchain(&gcc, options.flags, Utils::FileName());
    return part;
}

// Waits with the event loop running, as the program would; the loop sleeps
// until an event comes, so no core is spent polling beside the indexing.
inline bool waitFor(const QFuture<void> &future, int timeoutMs)
{
    if (future.isFinished())
        return true;
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    timeout.start(timeoutMs);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished();
}

// The compiler's command line for a file of the project part, less the file.
inline QStringList compilerArguments(const Options &options)
{
    QStringList arguments{options.compiler};
    arguments << options.flags;
    for (const QString &path : options.includePaths)
        arguments << "-I" + path;
    for (const QByteArray &line : options.defines.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() >= 2 && words.first() == "#define")
            arguments << "-D" + QString::fromUtf8(words.at(1));
    }
    return arguments;
}

// A compile_commands.json in the folder for a language server: every file
// compiled as the project part compiles it.
inline bool writeCompileCommands(const QString &folder, const QStringList &files,
                                 const Options &options)
{
    const QStringList arguments = compilerArguments(options);
    QJsonArray commands;
    for (const QString &file : files) {
        commands.append(QJsonObject{{"directory", folder}, {"file", file},
                                    {"arguments", QJsonArray::fromStringList(
                                         QStringList(arguments) << "-c" << file)}});
    }
    QFile out(folder + "/compile_commands.json");
    return out.open(QIODevice::WriteOnly)
           && out.write(QJsonDocument(commands).toJson()) > 0;
}

// What the model holds after a run.
struct Report
{
    int documents = 0;
    qint64 sourceBytes = 0;            // of the files read from disk
    QStringList wrongRevisions;        // "file revision"
    QStringList unresolved;            // "includer:line: name"
    QStringList keepingSourceOrAst;
    QStringList reachedWithoutDocument;
};

inline Report report(const CPlusPlus::Snapshot &snapshot, const QStringList &roots,
                     unsigned expectedRevision)
{
    Report result;
    QSet<QString> reached(roots.begin(), roots.end());
    for (const CPlusPlus::Document::Ptr &doc : snapshot) {
        ++result.documents;
        const QString name = doc->fileName();
        if (!name.startsWith('<'))
            result.sourceBytes += QFileInfo(name).size();
        if (doc->revision() != expectedRevision)
            result.wrongRevisions << name + ' ' + QString::number(doc->revision());
        if (!doc->utf8Source().isEmpty() || (doc->translationUnit() && doc->translationUnit()->ast()))
            result.keepingSourceOrAst << name;
        for (const CPlusPlus::Document::Include &include : doc->unresolvedIncludes())
            result.unresolved << name + ':' + QString::number(include.line()) + ": "
                                 + include.unresolvedFileName();
        for (const CPlusPlus::Document::Include &include : doc->resolvedIncludes())
            reached.insert(include.resolvedFileName());
    }
    for (const QString &file : reached) {
        if (!snapshot.contains(file))
            result.reachedWithoutDocument << file;
    }
    result.wrongRevisions.sort();
    result.unresolved.sort();
    result.keepingSourceOrAst.sort();
    result.reachedWithoutDocument.sort();
    return result;
}

// One project of the given files fed to the manager; its indexing runs on
// the pool while the caller waits.
class Run
{
public:
    Run(const Options &options, const QStringList &files)
        : m_project(new TestLib::FakeProject(QStringLiteral("index")))
        , m_files(files)
    {
        m_project->ownsTree = true;
        CppTools::ProjectInfo info(m_project.get());
        info.appendProjectPart(projectPart(options, files));
        info.finish();
        m_info = info;
    }

    ~Run()
    {
        QMetaObject::invokeMethod(CppTools::CppModelManager::instance(), "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, m_project.get()));
    }

    QFuture<void> start() { return CppTools::CppModelManager::instance()->updateProjectInfo(m_info); }
    QFuture<void> reindex(const QStringList &files)
    {
        return CppTools::CppModelManager::instance()->updateSourceFiles(
                QSet<QString>(files.begin(), files.end()), CppTools::ProgressAlways);
    }
    const QStringList &files() const { return m_files; }
    ProjectExplorer::Project *project() const { return m_project.get(); }

private:
    std::unique_ptr<TestLib::FakeProject> m_project;
    QStringList m_files;
    CppTools::ProjectInfo m_info;
};

} // namespace CppModelIndex
