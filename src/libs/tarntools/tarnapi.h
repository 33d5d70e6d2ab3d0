#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <cstdarg>
#include <cstdint>

class QObject;

namespace tarn {

class BuildJob;
class CleanJob;
class Engine;
class Product;

struct SourceLoc
{
    QString file;
    int row = 0;
    int col = 0;
};

// One message of the engine or of the project; row and column 0 for none.
struct Message
{
    QString text;
    QString file;
    int row = 0;
    int col = 0;

    SourceLoc getLoc() const { return {file, row, col}; }
};

// Where the engine's messages reach the application.
class ILogSink
{
public:
    enum Level { Error, Warning, Info, Debug, Trace };

    virtual ~ILogSink() = default;
    virtual void reportTasks(const QList<Message> &messages) = 0;
    virtual void log(int level, const QString &message, const QString &prefix) = 0;

    static QString levelName(int level);
    static QString levelPrefix(int level);

    int level = Info; // the highest level passed on
};

// Value handles over a parsed module or product declaration; an invalid
// handle answers every query with an empty result.
class Module
{
public:
    Module();
    ~Module();
    Module(const Module &other);
    Module &operator=(const Module &other);

    bool isValid() const;
    QString getName() const;
    QString getFsPath() const;
    QList<Module> getSubs() const;
    QList<Product> getProducts(bool withSources) const;
    // This module's and its submodules' products; kind as Project::getProducts.
    QList<Product> getAllProducts(int kind, bool onlyActive) const;
    void collectFiles(QSet<QString> &files) const;

    struct Data;

private:
    friend class Project;
    friend class Product;
    explicit Module(Data *data);
    QExplicitlySharedDataPointer<Data> d;
};

class Product
{
public:
    // Index 2 holds the defines, 3 the include paths; the others stay empty.
    using IncludePaths = std::array<QStringList, 8>;
    using Artifact = QPair<QString, int>;

    Product();
    ~Product();
    Product(const Product &other);
    Product &operator=(const Product &other);

    bool isValid() const;
    QString getName() const;
    QString getDesig() const;
    QString getExecutableName(bool fromInstance) const;
    bool isActive() const;
    bool isCompiled() const;
    SourceLoc getLoc() const;
    SourceLoc getSourcesLoc() const;
    // The constructor block's "{" ("#row" and "#col" of "#ctr", as the engine
    // counts them); empty file and 0, 0 without a block.
    SourceLoc getSourcesStart() const;
    QStringList getSources(bool withHeaders, bool withGenerated) const;
    // Cheaper than comparing the sources with and without the generated ones.
    bool hasGeneratedSources() const;
    IncludePaths getIncludePaths() const;
    QString getRunFile(bool fallback) const;
    QList<Artifact> getArtifacts() const;
    QVariantMap getProperties() const;

private:
    friend class Module;
    friend class Project;
    explicit Product(Module::Data *data);
    QExplicitlySharedDataPointer<Module::Data> d;
};

// A Tarn project: its engine, the parameters of the last parse and the
// errors since then.
class Project
{
public:
    struct ParseParams
    {
        QString buildDir;
        QList<QPair<QByteArray, QByteArray>> params;
        QByteArrayList targets;
        QProcessEnvironment env;
        QString buildMode; // "debug", anything else is optimized
        QString compilerPath;
        QString toolchain; // "msvc", "gcc" or "clang"
        QString toolchainVersion;
        int cpu = 1;     // ProjectExplorer::Abi::Architecture
        int os = 1;      // ProjectExplorer::Abi::OS
        quint8 wordWidth = 64;
    };

    struct BuildOptions
    {
        bool stopOnError = true;
        bool trackHeaders = false;
        quint8 maxJobs = 0; // 0: the machine's ideal thread count
    };

    explicit Project(const QString &path);
    ~Project();
    Project(const Project &other);
    Project &operator=(const Project &other);

    bool isValid() const;
    // The same engine for the handle's whole life; null without one.
    Engine *engine() const;
    bool parse(const ParseParams &params, ILogSink *sink);
    QList<Message> getErrors() const;
    Module getRoot() const;
    // kind 0 every product, 1 executables, 2 compiled products.
    QList<Product> getProducts(int kind, bool onlyActive) const;
    QSet<QString> getAllModuleFiles() const;

    BuildJob *createBuildJob(const BuildOptions &options, QObject *parent);
    BuildJob *createBuildJob(const QList<Product> &products, const BuildOptions &options,
                             QObject *parent);
    CleanJob *createCleanJob(QObject *parent);

    QString targetExecutable(const Product &product, const QVariantMap &installOptions) const;
    QProcessEnvironment getRunEnvironment(const Product &product,
                                          const QVariantMap &installOptions,
                                          const QProcessEnvironment &environment) const;

    static int defaultJobCount();

    // Parts of the parse that tests check without an engine run.
    static int versionNumber(const QString &version);
    static QString toolchainPrefix(const QString &compilerFileName, const QString &toolchain);

    struct Data;

private:
    static void logToSink(int level, void *data, const char *file, uint32_t loc,
                          const char *format, va_list args);
    BuildJob *withErrors(BuildJob *job) const;
    QExplicitlySharedDataPointer<Data> d;
};

// The messages as lines of "file:row:col text" for the general messages pane.
QString formatMessages(const QList<Message> &messages);

} // namespace tarn
