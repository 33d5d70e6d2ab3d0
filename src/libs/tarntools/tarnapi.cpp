/*
 * Puts object handles over the engine's integer references and turns build settings into engine
 * parameters. Project::parse() checks and translates the settings and runs the engine; getRoot()
 * then leads to Module and Product handles, which hold no model data and ask the engine when
 * called. Messages come back through logToSink, which stores errors in the project and passes text
 * to the sink. References hold only until the next parse, so handles must be fetched again after
 * it.
 */
#include "tarnapi.h"

#include "engine.h"
#include "tarnjobs.h"

#include <projectexplorer/abi.h>
#include <utils/hostosinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <limits>

namespace tarn {

QString ILogSink::levelName(int level)
{
    switch (level) {
    case Error: return QStringLiteral("error");
    case Warning: return QStringLiteral("warning");
    case Info: return QStringLiteral("info");
    case Debug: return QStringLiteral("debug");
    case Trace: return QStringLiteral("trace");
    default: return {};
    }
}

QString ILogSink::levelPrefix(int level)
{
    if (level == Info)
        return {};
    const QString name = levelName(level);
    return name.isEmpty() ? QString() : name.toUpper() + QStringLiteral(": ");
}

// Shared by module and product handles.
struct Module::Data : QSharedData
{
    Data(Engine *engine, int reference) : engine(engine), reference(reference) {}
    // Counted, so a handle keeps the engine alive even after its project is gone.
    QExplicitlySharedDataPointer<Engine> engine;
    int reference = 0;
};

struct Project::Data : QSharedData
{
    // Handles can keep the engine alive longer than this object, whose address the engine holds as
    // logger data; without the reset a later message would go through a dangling pointer.
    ~Data()
    {
        if (engine)
            engine->setLogger(nullptr, nullptr);
    }

    QString path;
    QExplicitlySharedDataPointer<Engine> engine;
    QList<Message> errors;
    // Not owned; stays set after parse() returns, until the next parse() replaces it.
    ILogSink *sink = nullptr;
    Engine::ParseParams params;
    QProcessEnvironment env;
};

namespace {

// Reference 0 becomes null data, so the handle built on it is invalid. The new Data has no owner
// yet: wrap it in a Module or Product at once.
Module::Data *handleData(Engine *engine, int ref)
{
    return ref ? new Module::Data(engine, ref) : nullptr;
}

// The lexer counts a file's first line from column 0 and every later line
// from 1; callers get 1-based columns throughout.
int oneBasedColumn(int row, int col)
{
    // Row 1, column 0 gives 1; row 7, column 4 stays 4.
    return row == 1 ? col + 1 : col;
}

} // namespace

// Module

Module::Module() = default;
Module::~Module() = default;
Module::Module(const Module &other) = default;
Module &Module::operator=(const Module &other) = default;
Module::Module(Data *data) : d(data) {}

bool Module::isValid() const
{
    // Says only that the handle was made from a nonzero reference; a later parse, which makes the
    // reference stale, does not show here.
    return d;
}

QString Module::getName() const
{
    return d ? QString::fromUtf8(d->engine->getString(d->reference, "#name")) : QString();
}

QString Module::getFsPath() const
{
    return d ? d->engine->getPath(d->reference, "#file") : QString();
}

QList<Module> Module::getSubs() const
{
    QList<Module> result;
    if (!d)
        return result;
    for (int ref : d->engine->getSubModules(d->reference))
        result.append(Module(handleData(d->engine.data(), ref)));
    return result;
}

QList<Product> Module::getProducts(bool withSources) const
{
    QList<Product> result;
    if (!d)
        return result;
    for (int ref : d->engine->getAllProducts(d->reference, withSources ? 1 : 0, false))
        result.append(Product(handleData(d->engine.data(), ref)));
    return result;
}

QList<Product> Module::getAllProducts(int kind, bool onlyActive) const
{
    QList<Product> result;
    if (!d)
        return result;
    // The caller's kinds lie one below the engine's: 0 becomes 1, 1 becomes 2 for executables, 2
    // becomes 3 for compiled products. Other values, such as -1, become 0 and take every product.
    const int engineKind = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 3 : 0;
    QList<int> refs;
    d->engine->collectProducts(d->reference, refs, engineKind, onlyActive);
    for (int ref : qAsConst(refs))
        result.append(Product(handleData(d->engine.data(), ref)));
    return result;
}

// Walks the submodules depth first and adds each module's file to one shared set, so a file
// reached twice counts once.
void Module::collectFiles(QSet<QString> &files) const
{
    if (!d)
        return;
    files.insert(getFsPath());
    for (const Module &sub : getSubs())
        sub.collectFiles(files);
}

// Product

Product::Product() = default;
Product::~Product() = default;
Product::Product(const Product &other) = default;
Product &Product::operator=(const Product &other) = default;
Product::Product(Module::Data *data) : d(data) {}

bool Product::isValid() const
{
    return d;
}

QString Product::getName() const
{
    return d ? QString::fromUtf8(d->engine->getString(d->reference, "#name")) : QString();
}

QString Product::getDesig() const
{
    return d ? QString::fromUtf8(d->engine->getDesig(d->reference)) : QString();
}

QString Product::getExecutableName(bool fromInstance) const
{
    if (!d)
        return {};
    if (fromInstance) {
        const int inst = d->engine->getObject(d->reference, "#inst");
        const QByteArray name = d->engine->getString(inst, "name");
        // The instance's name may be empty; the declared name then stands in.
        if (!name.isEmpty())
            return QString::fromUtf8(name);
    }
    return getName();
}

bool Product::isActive() const
{
    return d && d->engine->isActive(d->reference);
}

bool Product::isCompiled() const
{
    return d && d->engine->isa(d->reference, "CompiledProduct");
}

SourceLoc Product::getLoc() const
{
    if (!d)
        return {};
    // The file is known through the owner, so a product without one gets an empty place.
    const int owner = d->engine->getOwner(d->reference);
    if (!owner)
        return {};
    const int row = d->engine->getInteger(d->reference, "#row");
    return {d->engine->getPath(owner, "#file"), row,
            oneBasedColumn(row, d->engine->getInteger(d->reference, "#col"))};
}

// A place of the product's constructor block, as the engine counts it.
static SourceLoc blockPlace(const Module::Data *d, const char *rowField, const char *colField)
{
    if (!d)
        return {};
    // The place belongs to the constructor block, not to the declaration that getLoc reports; a
    // product without such a block yields an empty place.
    const int ctr = d->engine->getObject(d->reference, "#ctr");
    if (!ctr)
        return {};
    return {d->engine->getPath(ctr, "#file"), d->engine->getInteger(ctr, rowField),
            d->engine->getInteger(ctr, colField)};
}

SourceLoc Product::getSourcesLoc() const
{
    return blockPlace(d.data(), "#endrow", "#endcol");
}

SourceLoc Product::getSourcesStart() const
{
    return blockPlace(d.data(), "#row", "#col");
}

// With withHeaders set, looks beside each C, C++ or Objective-C source for headers sharing its
// base name and puts them ahead of the sources. For /p/foo.cpp in a folder with foo.h, foo.hpp and
// foo_p.h, the result is /p/foo.h, /p/foo_p.h, /p/foo.cpp: the suffix loop stops at the first hit,
// while the _p.h header is looked for separately.
QStringList Product::getSources(bool withHeaders, bool withGenerated) const
{
    if (!d)
        return {};
    const QStringList sources = d->engine->getAllSources(d->reference, withGenerated);
    if (!withHeaders)
        return sources;
    static const QStringList sourceSuffixes = {".cpp", ".c", ".cc", ".c++", ".cxx", ".m", ".mm"};
    static const QStringList headerSuffixes = {".h", ".hh", ".hpp", ".h++", ".hp", ".hxx"};
    // Seven lookups per source, almost all of them for files that do not
    // exist: each folder is listed once instead, and only names it holds are
    // looked up (a broken link is listed but does not exist).
    const bool caseSensitive = Utils::HostOsInfo::fileNameCaseSensitivity() == Qt::CaseSensitive;
    QHash<QString, QSet<QString>> listings;
    // Lists a folder on its first request and answers later ones from the cache. The reference
    // points into the hash, so use it only until the next insertion; the loop below fetches one
    // per source.
    const auto listing = [&](const QString &folder) -> const QSet<QString> & {
        auto it = listings.find(folder);
        if (it == listings.end()) {
            QSet<QString> names;
            const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System
                                         | QDir::NoDotAndDotDot;
            // Where the host ignores case, names are folded to lower case here and again on
            // lookup, so Foo.H in the folder matches foo.h.
            for (const QString &entry : QDir(folder).entryList(filter, QDir::Unsorted))
                names.insert(caseSensitive ? entry : entry.toLower());
            it = listings.insert(folder, names);
        }
        return *it;
    };
    // An empty listing may be a folder that cannot be read: look it up then.
    const auto exists = [caseSensitive](const QSet<QString> &names, const QString &folder,
                                        const QString &name) {
        if (!names.isEmpty() && !names.contains(caseSensitive ? name : name.toLower()))
            return false;
        return QFileInfo::exists(folder + '/' + name);
    };
    QStringList headers;
    for (const QString &source : sources) {
        const bool isSource = std::any_of(sourceSuffixes.begin(), sourceSuffixes.end(),
                                          [&source](const QString &suffix) {
                                              return source.endsWith(suffix);
                                          });
        if (!isSource)
            continue;
        const QFileInfo info(source);
        const QString folder = info.absolutePath();
        const QSet<QString> &names = listing(folder);
        const QString name = info.fileName();
        // Cuts at the last dot: foo.bar.cpp looks for foo.bar.h.
        const QString base = name.left(name.lastIndexOf('.'));
        for (const QString &suffix : headerSuffixes) {
            if (exists(names, folder, base + suffix)) {
                headers.append(folder + '/' + base + suffix);
                break;
            }
        }
        if (exists(names, folder, base + "_p.h"))
            headers.append(folder + '/' + base + "_p.h");
    }
    return headers + sources;
}

bool Product::hasGeneratedSources() const
{
    return d && d->engine->hasGeneratedSources(d->reference);
}

Product::IncludePaths Product::getIncludePaths() const
{
    IncludePaths paths;
    if (!d)
        return paths;
    // Slot 2 takes the defines and slot 3 the include paths; nothing else is filled.
    for (const QByteArray &define : d->engine->getDefines(d->reference))
        paths[2].append(QString::fromUtf8(define));
    paths[3] = d->engine->getIncludePaths(d->reference);
    return paths;
}

QString Product::getRunFile(bool fallback) const
{
    if (!d)
        return {};
    QString path;
    // The engine's own path wins. Only when it is missing and fallback is set is one composed from
    // the build root, the owning module's #rdir and the executable name: /b, app and tool give
    // /b/app/tool.
    const int inst = d->engine->getObject(d->reference, "#inst");
    if (inst)
        path = d->engine->getPath(inst, "#product");
    if (path.isEmpty() && fallback) {
        const int globals = d->engine->getGlobals();
        const int module = d->engine->getOwningModule(d->reference);
        // One arg() call with three strings replaces in a single pass, so a %1 inside a folder
        // name is left alone; chained calls would expand it.
        path = QStringLiteral("%1/%2/%3")
                   .arg(d->engine->getPath(globals, "root_build_dir"),
                        QString::fromUtf8(d->engine->getString(module, "#rdir")),
                        getExecutableName(true));
    }
    return path;
}

QList<Product::Artifact> Product::getArtifacts() const
{
    // Asks without the fallback, so a merely composed path is not listed as an artifact.
    const QString runFile = getRunFile(false);
    if (runFile.isEmpty())
        return {};
    return {{runFile, 1}};
}

QVariantMap Product::getProperties() const
{
    return {};
}

// Project

Project::Project(const QString &path)
    : d(new Data)
{
    // Naming the TARN file or its folder comes to the same: /p/TARN and /p both give /p.
    if (path.endsWith(QLatin1String("TARN")) || path.endsWith(QLatin1String("TARN.tarn")))
        d->path = QFileInfo(path).absolutePath();
    else
        d->path = path;
    d->engine = new Engine;
    d->engine->setLogger(logToSink, d.data());
}

Project::~Project() = default;
Project::Project(const Project &other) = default;
Project &Project::operator=(const Project &other) = default;

bool Project::isValid() const
{
    return d->engine;
}

Engine *Project::engine() const
{
    return d->engine.data();
}

// Packs the dotted version in base 100, last part lowest: 12.2.0 gives 12 * 10000 + 2 * 100 + 0 =
// 120200, while 12.2 gives 1202, so only versions with equally many parts compare. A part that is
// not a number up to 65535 counts as 0.
int Project::versionNumber(const QString &version)
{
    const QStringList parts = version.split('.');
    double sum = 0;
    for (int j = 0; j < parts.size(); ++j)
        sum += parts.at(j).toUShort() * std::pow(100.0, parts.size() - 1 - j);
    // A number an int cannot hold would convert to anything.
    return sum < double(std::numeric_limits<int>::max()) ? int(sum)
                                                         : std::numeric_limits<int>::max();
}

// Keeps what stands before the compiler's name: for gcc, arm-none-eabi-g++-12 loses -12, then the
// three characters of g++, leaving arm-none-eabi-. A plain gcc leaves an empty prefix.
QString Project::toolchainPrefix(const QString &compilerFileName, const QString &toolchain)
{
    QString name = compilerFileName;
    // The .exe must go first, since the version pattern matches only at the end of the name.
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    // g++-12, clang++-14: a version suffix is not part of the prefix.
    static const QRegularExpression version(QStringLiteral("-[0-9]+(\\.[0-9]+)*$"));
    name.remove(version);
    // gcc and g++ are equally long, so one cut serves both; clang++ is two characters longer than
    // clang and needs the test.
    if (toolchain == QLatin1String("gcc"))
        name.chop(3);
    else if (toolchain == QLatin1String("clang"))
        name.chop(name.endsWith(QLatin1String("clang++")) ? 7 : 5);
    else if (toolchain == QLatin1String("msvc"))
        name.chop(2);
    return name;
}

// Translates the settings, rejecting those that have no engine name here, then parses. A rejection
// adds its text to the error list, without telling the sink, and returns before the engine is
// called.
bool Project::parse(const ParseParams &params, ILogSink *sink)
{
    if (!d->engine)
        return false;
    d->errors.clear();
    // Set before the engine runs, since logToSink reads it during the parse; with null, errors are
    // still collected.
    d->sink = sink;
    Engine::ParseParams &ep = d->params;
    ep.params = params.params;
    ep.targets = params.targets;
    ep.rootSourceDir = d->path.toUtf8();
    ep.buildDir = params.buildDir.toUtf8();
    ep.buildMode = params.buildMode == QLatin1String("debug") ? "debug" : "optimized";

    const auto fail = [this](const QString &text) {
        d->errors.append({text, {}, 0, 0});
        return false;
    };
    if (params.toolchain != QLatin1String("gcc") && params.toolchain != QLatin1String("clang")
        && params.toolchain != QLatin1String("msvc")) {
        return fail(QStringLiteral("toolchain not supported: ") + params.toolchain);
    }
    ep.toolchain = params.toolchain.toUtf8();
    ep.toolchainVer = versionNumber(params.toolchainVersion);
    const QFileInfo compiler(params.compilerPath);
    ep.toolchainPath = compiler.absolutePath().toUtf8();
    ep.toolchainPrefix = toolchainPrefix(compiler.fileName(), params.toolchain).toUtf8();

    // Indexed by the number of Abi::Architecture, so the order of the names must follow that enum,
    // as oses below must follow Abi::OS.
    static const char *const cpus[] = {"arm", "x86", "ia64", "mips", "ppc"};
    if (params.cpu < 0 || params.cpu > 4) {
        return fail(QStringLiteral("toolchain architecture not supported: ")
                    + ProjectExplorer::Abi::toString(
                        ProjectExplorer::Abi::Architecture(params.cpu)));
    }
    ep.cpu = cpus[params.cpu];
    static const char *const oses[] = {"freebsd", "linux", "macos", "unix", "win32"};
    if (params.os < 0 || params.os > 4) {
        return fail(QStringLiteral("toolchain operating system not supported: ")
                    + ProjectExplorer::Abi::toString(ProjectExplorer::Abi::OS(params.os)));
    }
    ep.os = oses[params.os];
    switch (params.wordWidth) {
    case 16: case 32: case 64: case 128:
        ep.wordSize = QByteArray::number(params.wordWidth);
        break;
    default:
        return fail(QStringLiteral("toolchain word width not supported: ")
                    + ProjectExplorer::Abi::toString(int(params.wordWidth)));
    }
    // Kept for the build jobs; only settings that passed the checks above change it.
    d->env = params.env;
    return d->engine->parse(ep, true);
}

QList<Message> Project::getErrors() const
{
    return d->errors;
}

Module Project::getRoot() const
{
    if (!d->engine)
        return {};
    // With reference 0 the handle is invalid, and getProducts and getAllModuleFiles come out
    // empty.
    return Module(handleData(d->engine.data(), d->engine->getRootModule()));
}

QList<Product> Project::getProducts(int kind, bool onlyActive) const
{
    return getRoot().getAllProducts(kind, onlyActive);
}

QSet<QString> Project::getAllModuleFiles() const
{
    QSet<QString> files;
    getRoot().collectFiles(files);
    return files;
}

BuildJob *Project::createBuildJob(const BuildOptions &options, QObject *parent)
{
    if (!d->engine)
        return nullptr;
    // Cleared before the job is made: errors logged during its construction land in this list, and
    // withErrors then copies them, without leftovers from the parse.
    d->errors.clear();
    return withErrors(new BuildJob(parent, d->engine.data(), d->env, d->params.targets,
                                   options.maxJobs, options.stopOnError, options.trackHeaders));
}

BuildJob *Project::createBuildJob(const QList<Product> &products, const BuildOptions &options,
                                  QObject *parent)
{
    if (!d->engine)
        return nullptr;
    d->errors.clear();
    QByteArrayList targets;
    for (const Product &product : products)
        targets.append(product.getDesig().toUtf8());
    return withErrors(new BuildJob(parent, d->engine.data(), d->env, targets, options.maxJobs,
                                   options.stopOnError, options.trackHeaders));
}

// What the engine could not plan is the job's to report with its result.
BuildJob *Project::withErrors(BuildJob *job) const
{
    job->errors = d->errors;
    return job;
}

CleanJob *Project::createCleanJob(QObject *parent)
{
    if (!d->engine)
        return nullptr;
    // Takes the targets given to parse(), even if a build job was made for other products.
    return new CleanJob(parent, d->engine.data(), d->params.targets);
}

QString Project::targetExecutable(const Product &product, const QVariantMap &) const
{
    return product.getRunFile(true);
}

QProcessEnvironment Project::getRunEnvironment(const Product &, const QVariantMap &,
                                               const QProcessEnvironment &environment) const
{
    return environment;
}

int Project::defaultJobCount()
{
    return qMax(1, QThread::idealThreadCount());
}

// Levels from 4 up are stored as errors and, if the sink's level admits them, logged; level 3 goes
// to the sink as a task only; lower ones are just logged.
void Project::logToSink(int level, void *data, const char *file, uint32_t loc,
                        const char *format, va_list args)
{
    auto project = static_cast<Data *>(data);
    char buffer[2000];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    const QString text = QString::fromUtf8(buffer);
    // Engine levels rise with severity, sink levels with detail, so a message passes when its sink
    // level is at most the sink's own. Numbers outside the table count as Error.
    static const int sinkLevels[] = {ILogSink::Trace, ILogSink::Debug, ILogSink::Info,
                                     ILogSink::Warning, ILogSink::Error, ILogSink::Error};
    const int sinkLevel = level >= 0 && level <= 5 ? sinkLevels[level] : ILogSink::Error;
    ILogSink *sink = project->sink;
    if (level >= 3) {
        Message message{text, file ? QString::fromUtf8(file) : QString(), 0, 0};
        // The row sits in the low 20 bits and the column above: 0x00300002 is row 2, column 3. Row
        // 0 means no place, and both stay 0.
        if ((loc & 0xFFFFFu) != 0) {
            message.row = int(loc & 0xFFFFFu);
            message.col = oneBasedColumn(message.row, int(loc >> 20));
        }
        if (level >= 4) {
            project->errors.append(message);
            // The pane's line names the place too, as the issue does.
            if (sink && sinkLevel <= sink->level && !message.file.isEmpty()) {
                sink->log(sinkLevel, formatMessages({message}), ILogSink::levelPrefix(sinkLevel));
                return;
            }
        } else {
            if (sink && sink->level >= ILogSink::Warning)
                sink->reportTasks({message});
            return;
        }
    }
    if (sink && sinkLevel <= sink->level)
        sink->log(sinkLevel, text, ILogSink::levelPrefix(sinkLevel));
}

QString formatMessages(const QList<Message> &messages)
{
    static const QRegularExpression endsWithRow(QStringLiteral(":[0-9]+$"));
    static const QRegularExpression endsWithRowCol(QStringLiteral(":[0-9]+:[0-9]+$"));
    QStringList lines;
    for (const Message &message : messages) {
        QString line;
        if (!message.file.isEmpty()) {
            line = QDir::toNativeSeparators(message.file);
            // A file text that already ends in a number is taken to carry its row, and one ending
            // in two its column as well, so neither is doubled: a.tarn:3 with row 3 and column 5
            // becomes a.tarn:3:5.
            if (message.row >= 1 && !endsWithRow.match(line).hasMatch())
                line += ':' + QString::number(message.row);
            if (message.col >= 1 && !endsWithRowCol.match(line).hasMatch())
                line += ':' + QString::number(message.col);
        }
        // Without a file the line is just the message text.
        if (!line.isEmpty())
            line += ' ';
        line += message.text;
        lines.append(line);
    }
    return lines.join('\n');
}

} // namespace tarn
