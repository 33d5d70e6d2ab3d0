#pragma once

// What the corpus driver, the corpus test and the front-end benchmark share:
// the compiler's include list and predefined macros, and a preprocessor
// client that serves includes from that list by nested runs.

#include <cplusplus/client.h>
#include <cplusplus/environment.h>
#include <cplusplus/macro.h>
#include <cplusplus/preprocessor.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

namespace CorpusSupport {

const char qtRoot[] = "/usr/include/x86_64-linux-gnu/qt5";
const char stdRoot[] = "/usr/include/c++/12";

// The compiler arguments of a file of the Qt tree: every module's folder.
inline QStringList qtArguments()
{
    QStringList arguments{QStringLiteral("-fPIC"), QStringLiteral("-I"), QLatin1String(qtRoot)};
    const QStringList modules = QDir(QLatin1String(qtRoot)).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                     QDir::Name);
    for (const QString &module : modules)
        arguments << QStringLiteral("-I") << QLatin1String(qtRoot) + '/' + module;
    return arguments;
}

inline QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Each file's arguments, for the driver and the compiler alike.
inline QStringList argumentsFor(const QString &path)
{
    return path.startsWith(QLatin1String(qtRoot)) ? qtArguments() : QStringList();
}

// Every n-th file, so that the sample spreads over the whole tree.
inline QStringList sampled(const QStringList &files, int count)
{
    if (count <= 0 || files.size() <= count)
        return files;
    QStringList sample;
    const double step = double(files.size()) / count;
    for (int i = 0; i < count; ++i)
        sample << files.at(int(i * step));
    return sample;
}

inline bool runProcess(QProcess &process, const QString &program, const QStringList &arguments,
                       int timeoutMs, QString *problem)
{
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        *problem = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        *problem = QStringLiteral("%1 did not finish within %2 s").arg(program).arg(timeoutMs / 1000);
        return false;
    }
    return true;
}

inline QString gccProgram()
{
    return QStringLiteral("g++");
}

// The include search list of `g++ -std=c++11 -E -v` and the macros of
// `-dM -E`, for the given extra arguments (-I folders, for instance); the
// model corpus asks for -std=gnu++17 instead.
struct GccConfiguration
{
    QStringList quoteDirs; // searched for "name" only, after the includer's folder
    QStringList angleDirs; // searched for "name" and <name>
    QByteArray macros;
    QString error;
};

inline GccConfiguration probeGcc(const QStringList &extraArguments = QStringList(),
                                 const QString &standard = QStringLiteral("-std=c++11"))
{
    GccConfiguration configuration;
    QProcess gcc;
    gcc.start(gccProgram(), QStringList{standard, "-E", "-v", "-dM"} + extraArguments
                                + QStringList{"-x", "c++", "/dev/null"});
    if (!gcc.waitForFinished(60000) || gcc.exitStatus() != QProcess::NormalExit
        || gcc.exitCode() != 0) {
        configuration.error = QLatin1String("g++ failed: ") + gcc.errorString()
                              + QString::fromLocal8Bit(gcc.readAllStandardError());
        return configuration;
    }
    configuration.macros = gcc.readAllStandardOutput();
    QStringList *dirs = nullptr;
    for (const QByteArray &line : gcc.readAllStandardError().split('\n')) {
        if (line.startsWith("#include \"...\" search starts here:")) {
            dirs = &configuration.quoteDirs;
        } else if (line.startsWith("#include <...> search starts here:")) {
            dirs = &configuration.angleDirs;
        } else if (line.startsWith("End of search list.")) {
            dirs = nullptr;
        } else if (dirs && line.startsWith(' ')) {
            dirs->append(QDir::cleanPath(QFile::decodeName(line.trimmed())));
        }
    }
    if (configuration.angleDirs.isEmpty())
        configuration.error = QLatin1String("g++ printed no include search list");
    return configuration;
}

// Serves every include by a nested run of the same preprocessor, searching
// the folders as the compiler does; the nested runs' text is dropped, as
// each file would become a document of its own.
class CorpusClient : public CPlusPlus::Client
{
public:
    explicit CorpusClient(const GccConfiguration &configuration)
        : m_dirs(configuration.quoteDirs + configuration.angleDirs)
        , m_firstAngleDir(configuration.quoteDirs.size())
        , m_preprocessor(this, &m_environment)
    {
        m_preprocessor.run(QStringLiteral("<configuration>"), configuration.macros);
    }

    // The marked-up text of one file; its includes are served on the way.
    QByteArray preprocess(const QString &path, const QByteArray &source)
    {
        m_files.push_back({path, -1});
        const QByteArray result = m_preprocessor.run(path, source);
        m_files.pop_back();
        return result;
    }

    CPlusPlus::Preprocessor &preprocessor() { return m_preprocessor; }
    CPlusPlus::Environment &environment() { return m_environment; }

    // Includes no folder had, as "name (from file:line)".
    QStringList missingIncludes;
    int nestedRuns = 0;
    qint64 bytesRead = 0;
    // When set, each nested run's path and text, in the order they finished.
    std::vector<std::pair<QString, QByteArray>> *nestedTexts = nullptr;
    // Whether __has_include searches the folders as an include would; off,
    // it finds nothing, as the C++11 counts were recorded.
    bool answersHasInclude = false;

    void macroRecorded(const CPlusPlus::Macro &) override {}
    void definitionCheckPassed(unsigned, unsigned, unsigned, const CPlusPlus::Macro &) override {}
    void definitionCheckFailed(unsigned, unsigned, const CPlusPlus::ByteSpan &) override {}
    void macroReferenced(unsigned, unsigned, unsigned, const CPlusPlus::Macro &) override {}
    void expansionStarted(unsigned, unsigned, unsigned, const CPlusPlus::Macro &,
                          const QVector<CPlusPlus::MacroArgumentRange> &) override
    {}
    void expansionFinished(unsigned, const CPlusPlus::Macro &) override {}
    // The top file's blocks that conditions left out, as UTF-16 offsets
    // into its source, begin and end.
    std::vector<std::pair<unsigned, unsigned>> skippedBlocks;

    void skippedBlockStarted(unsigned utf16Offset) override
    {
        if (m_files.size() == 1)
            skippedBlocks.emplace_back(utf16Offset, utf16Offset);
    }
    void skippedBlockEnded(unsigned utf16Offset) override
    {
        if (m_files.size() == 1 && !skippedBlocks.empty())
            skippedBlocks.back().second = utf16Offset;
    }

    void includeGuardFound(const QByteArray &name) override
    {
        if (!m_files.empty())
            m_guards.insert(m_files.back().path, name);
    }

    bool includeResolves(const QString &fileName, IncludeType type) override
    {
        int dirIndex = -1;
        return answersHasInclude && !resolve(fileName, type, &dirIndex).isEmpty();
    }

    void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                      const QStringList &) override
    {
        int dirIndex = -1;
        const QString path = resolve(fileName, type, &dirIndex);
        if (path.isEmpty()) {
            const QString from = m_files.empty() ? QString() : m_files.back().path;
            missingIncludes.append(QStringLiteral("%1 (from %2:%3)").arg(fileName, from).arg(line));
            return;
        }
        if (m_onceFiles.contains(path))
            return;
        // A guarded file whose guard is defined would only be skipped through.
        const auto guard = m_guards.constFind(path);
        if (guard != m_guards.constEnd()) {
            const CPlusPlus::Macro *macro = m_environment.lookup(guard.value());
            if (macro && !macro->isUndefinition())
                return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray source = file.readAll();
        bytesRead += source.size();
        static const QRegularExpression pragmaOnce(QStringLiteral("^\\s*#\\s*pragma\\s+once\\b"),
                                                   QRegularExpression::MultilineOption);
        if (source.contains("once") && pragmaOnce.match(QString::fromUtf8(source)).hasMatch())
            m_onceFiles.insert(path);
        ++nestedRuns;
        m_files.push_back({path, dirIndex});
        QByteArray text = m_preprocessor.run(path, source);
        m_files.pop_back();
        if (nestedTexts)
            nestedTexts->emplace_back(path, std::move(text));
    }

private:
    struct OpenFile
    {
        QString path;
        int dirIndex; // where the search found it, -1 outside the list
    };

    QString resolve(const QString &name, IncludeType type, int *dirIndex) const
    {
        if (QFileInfo(name).isAbsolute())
            return isFile(name) ? name : QString();
        int first = m_firstAngleDir;
        if (type == QuotedInclude && !m_files.empty()) {
            const QString local = QFileInfo(m_files.back().path).absolutePath() + '/' + name;
            if (isFile(local))
                return QDir::cleanPath(local);
            first = 0;
        } else if (type == NextInclude && !m_files.empty() && m_files.back().dirIndex >= 0) {
            first = m_files.back().dirIndex + 1;
        }
        for (int i = first; i < m_dirs.size(); ++i) {
            const QString candidate = m_dirs.at(i) + '/' + name;
            if (isFile(candidate)) {
                *dirIndex = i;
                return QDir::cleanPath(candidate);
            }
        }
        return QString();
    }

    // The folders do not change during a run: each candidate is looked at once.
    bool isFile(const QString &path) const
    {
        auto known = m_isFile.constFind(path);
        if (known == m_isFile.constEnd())
            known = m_isFile.insert(path, QFileInfo(path).isFile());
        return known.value();
    }

    QStringList m_dirs;
    int m_firstAngleDir;
    CPlusPlus::Environment m_environment;
    CPlusPlus::Preprocessor m_preprocessor;
    std::vector<OpenFile> m_files;
    QSet<QString> m_onceFiles;
    QHash<QString, QByteArray> m_guards;
    mutable QHash<QString, bool> m_isFile;
};

} // namespace CorpusSupport
