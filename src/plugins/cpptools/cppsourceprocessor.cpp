#include "cppsourceprocessor.h"

#include "cpptoolsreuse.h"

#include <core/editormanager/editormanager.h>
#include <cplusplus/macro.h>
#include <utils/orbassert.h>
#include <utils/textfileformat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define ORB_SHA1_INSTRUCTIONS
#endif

using namespace CPlusPlus;

namespace CppTools::Internal {

namespace {

Q_LOGGING_CATEGORY(log, "orb.cpptools.sourceprocessor", QtWarningMsg)

bool isInjectedFile(const QString &fileName)
{
    return fileName.startsWith(QLatin1Char('<')) && fileName.endsWith(QLatin1Char('>'));
}

QString translated(const char *text)
{
    return QCoreApplication::translate("CppSourceProcessor", text);
}

// SHA-1 as QCryptographicHash computes it, through the processor's SHA
// instructions where it has them: a file's fingerprint hashes all of its
// preprocessed text, which the portable code would take as long as a good
// part of the file's parse.
class Sha1
{
public:
    Sha1()
    {
        if (!hasInstructions())
            m_portable = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
    }

    void addData(const char *data, std::size_t size)
    {
        if (m_portable) {
            m_portable->addData(data, int(size));
            return;
        }
        m_length += size;
        if (m_buffered) {
            const std::size_t taken = std::min(size, sizeof(m_buffer) - m_buffered);
            std::memcpy(m_buffer + m_buffered, data, taken);
            m_buffered += taken;
            data += taken;
            size -= taken;
            if (m_buffered < sizeof(m_buffer))
                return;
            processBlocks(m_state, reinterpret_cast<const unsigned char *>(m_buffer), 1);
            m_buffered = 0;
        }
        const std::size_t blocks = size / 64;
        processBlocks(m_state, reinterpret_cast<const unsigned char *>(data), blocks);
        std::memcpy(m_buffer, data + blocks * 64, size - blocks * 64);
        m_buffered = size - blocks * 64;
    }
    void addData(const QByteArray &data) { addData(data.constData(), std::size_t(data.size())); }
    void addData(const char *text) { addData(text, std::strlen(text)); }

    QByteArray result()
    {
        if (m_portable)
            return m_portable->result();
        // The padding: 0x80, zeros, then the length in bits, big-endian.
        const quint64 bits = quint64(m_length) * 8;
        unsigned char tail[72] = {0x80};
        const std::size_t padding = (m_buffered < 56 ? 56 : 120) - m_buffered;
        for (int i = 0; i < 8; ++i)
            tail[padding + std::size_t(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        addData(reinterpret_cast<const char *>(tail), padding + 8);
        QByteArray digest(20, Qt::Uninitialized);
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 4; ++j)
                digest[i * 4 + j] = char(m_state[i] >> (24 - 8 * j));
        }
        return digest;
    }

private:
#ifdef ORB_SHA1_INSTRUCTIONS
    static bool hasInstructions()
    {
        static const bool has = [] {
            unsigned int a = 0, b = 0, c = 0, d = 0;
            const bool sse41 = __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSE4_1) && (c & bit_SSSE3);
            return sse41 && __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
        }();
        return has;
    }

    // The message words of a group of four rounds: from the fifth group on,
    // each from the four groups before it, kept in a ring of four.
    __attribute__((target("sha,sse4.1")))
    static __m128i message(__m128i *w, int group)
    {
        if (group >= 4) {
            __m128i &next = w[group % 4];
            next = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(next, w[(group + 1) % 4]),
                                                    w[(group + 2) % 4]),
                                      w[(group + 3) % 4]);
        }
        return w[group % 4];
    }

    __attribute__((target("sha,sse4.1")))
    static void processBlocks(quint32 *state, const unsigned char *data, std::size_t blocks)
    {
        const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
        __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state)),
                                         0x1b);
        __m128i e = _mm_set_epi32(int(state[4]), 0, 0, 0);
        for (; blocks; --blocks, data += 64) {
            const __m128i abcdSaved = abcd;
            const __m128i eSaved = e;
            __m128i w[4];
            for (int i = 0; i < 4; ++i) {
                w[i] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * i)), byteSwap);
            }
            __m128i previous = abcd; // the state before the last four rounds
            int g = 0;
#define ORB_SHA1_ROUNDS(function)                                                             \
            for (int i = 0; i < 5; ++i, ++g) {                                               \
                const __m128i m = message(w, g);                                             \
                const __m128i we = g ? _mm_sha1nexte_epu32(previous, m) : _mm_add_epi32(e, m); \
                previous = abcd;                                                             \
                abcd = _mm_sha1rnds4_epu32(abcd, we, function);                              \
            }
            ORB_SHA1_ROUNDS(0)
            ORB_SHA1_ROUNDS(1)
            ORB_SHA1_ROUNDS(2)
            ORB_SHA1_ROUNDS(3)
#undef ORB_SHA1_ROUNDS
            e = _mm_sha1nexte_epu32(previous, eSaved);
            abcd = _mm_add_epi32(abcd, abcdSaved);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_shuffle_epi32(abcd, 0x1b));
        state[4] = quint32(_mm_extract_epi32(e, 3));
    }
#else
    static bool hasInstructions() { return false; }
    static void processBlocks(quint32 *, const unsigned char *, std::size_t) {}
#endif

    std::unique_ptr<QCryptographicHash> m_portable;
    quint32 m_state[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    char m_buffer[64];
    std::size_t m_buffered = 0;
    std::size_t m_length = 0;
};

} // namespace

QString CppSourceProcessor::cleanPath(const QString &path)
{
    QString result = QDir::cleanPath(path);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

CppSourceProcessor::CppSourceProcessor(const Snapshot &snapshot, DocumentCallback documentFinished)
    : m_snapshot(snapshot)
    , m_documentFinished(std::move(documentFinished))
    , m_preprocess(this, &m_env)
    , m_defaultCodec(Core::EditorManager::defaultTextCodec())
{
    m_preprocess.setCommentsKept(true);
    m_preprocess.setDiagnosticHandler([this](unsigned line, const QString &text) {
        if (m_currentDoc) {
            m_currentDoc->appendDiagnostic(Document::DiagnosticMessage(
                    Document::DiagnosticMessage::Warning, m_currentDoc->fileName(), line, 0, text));
        }
    });
    m_languageFeatures.flags = ~quint32(0);
    m_preprocess.setLanguageFeatures(m_languageFeatures);
}

// Tokenizes and checks documents, each on its own, on threads of its own:
// nothing the preprocessor does next waits for a document's tree. The text
// of the documents not yet published is bounded, so that a run of large
// headers is not all held at once, nor all their trees.
class CppSourceProcessor::Checker
{
public:
    Checker()
    {
        for (int i = 0; i < WorkerCount; ++i)
            m_workers.emplace_back([this] { work(); });
    }

    ~Checker()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
    }

    // Whether the documents not yet published hold as much text as they may.
    bool isFull()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_waitingBytes >= MaxWaitingBytes;
    }

    // With fingerprint, the document's fingerprint is set before its check.
    void add(const Document::Ptr &document, Document::CheckMode mode, bool fingerprint)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const qint64 bytes = document->utf8Source().size();
        m_waitingBytes += bytes;
        m_jobs.push_back({document, mode, fingerprint, bytes, Job::Waiting, {}});
        // Without a worker waiting, the next to finish takes the job.
        if (m_idleWorkers)
            m_work.notify_one();
    }

    enum Wait { NoWait, WaitForOne, WaitForAll };

    // The checked documents at the head of the queue, in their order; with
    // a wait, at least one or all of them, as far as there are any. An
    // exception of a check is thrown here, on the run's thread, when its
    // document's turn comes.
    QList<Document::Ptr> takeChecked(Wait wait)
    {
        QList<Document::Ptr> checked;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            while (!m_jobs.empty() && m_jobs.front().state == Job::Checked) {
                Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_waitingBytes -= job.bytes;
                if (job.error)
                    std::rethrow_exception(job.error);
                checked.append(job.document);
            }
            if (m_jobs.empty() || wait == NoWait || (wait == WaitForOne && !checked.isEmpty()))
                return checked;
            m_runWaiting = true;
            m_checked.wait(lock);
            m_runWaiting = false;
        }
    }

private:
    // Two keep up with the preprocessor in headers of common code.
    static constexpr int WorkerCount = 2;
    static constexpr qint64 MaxWaitingBytes = 8 * 1024 * 1024;

    struct Job
    {
        Document::Ptr document;
        Document::CheckMode mode;
        bool fingerprint;
        qint64 bytes;
        enum { Waiting, Checking, Checked } state = Waiting;
        std::exception_ptr error;
    };

    void work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            const auto next = std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job &job) {
                return job.state == Job::Waiting;
            });
            if (next == m_jobs.end()) {
                if (m_stopping)
                    return;
                ++m_idleWorkers;
                m_work.wait(lock);
                --m_idleWorkers;
                continue;
            }
            if (m_stopping)
                return;
            // Queued jobs keep their place until taken, and one being checked
            // is not taken.
            Job &job = *next;
            job.state = Job::Checking;
            const Document::Ptr document = job.document;
            const Document::CheckMode mode = job.mode;
            const bool fingerprint = job.fingerprint;
            lock.unlock();
            std::exception_ptr error;
            try {
                if (fingerprint) {
                    document->setFingerprint(
                        computeFingerprint(document->definedMacros(), document->utf8Source()));
                }
                document->tokenize();
                document->check(mode);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            job.state = Job::Checked;
            job.error = error;
            if (m_runWaiting)
                m_checked.notify_one();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;    // for the workers
    std::condition_variable m_checked; // for the run's thread
    std::deque<Job> m_jobs;
    qint64 m_waitingBytes = 0;
    int m_idleWorkers = 0;
    bool m_runWaiting = false;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

CppSourceProcessor::~CppSourceProcessor() = default;

void CppSourceProcessor::setHeaderPaths(const ProjectPart::HeaderPaths &headerPaths)
{
    m_headerPaths.clear();
    QSet<QString> frameworkFolders;
    for (const ProjectPart::HeaderPath &path : headerPaths) {
        if (path.type == ProjectPart::HeaderPath::IncludePath)
            m_headerPaths.append(ProjectPart::HeaderPath(cleanPath(path.path), path.type));
        else
            addFrameworkPath(path, &frameworkFolders);
    }
}

// Frameworks may hold private frameworks of their own, below "Frameworks".
// A folder is entered once: links that lead back would nest without end.
void CppSourceProcessor::addFrameworkPath(const ProjectPart::HeaderPath &frameworkPath,
                                          QSet<QString> *visitedFolders)
{
    ORB_ASSERT(frameworkPath.isFrameworkPath(), return);

    const ProjectPart::HeaderPath cleaned(cleanPath(frameworkPath.path), frameworkPath.type);
    if (!m_headerPaths.contains(cleaned))
        m_headerPaths.append(cleaned);

    const QDir frameworkDir(cleaned.path);
    visitedFolders->insert(frameworkDir.canonicalPath());
    const QStringList filter(QLatin1String("*.framework"));
    const QFileInfoList frameworks = frameworkDir.entryInfoList(filter);
    for (const QFileInfo &framework : frameworks) {
        if (!framework.isDir())
            continue;
        const QFileInfo privateFrameworks(framework.absoluteFilePath() + QLatin1String("/Frameworks"));
        if (privateFrameworks.exists() && privateFrameworks.isDir()
                && !visitedFolders->contains(privateFrameworks.canonicalFilePath())) {
            addFrameworkPath(ProjectPart::HeaderPath(privateFrameworks.absoluteFilePath(),
                                                     frameworkPath.type), visitedFolders);
        }
    }
}

void CppSourceProcessor::run(const QString &fileName, const QStringList &initialIncludes)
{
    sourceNeeded(0, fileName, AngleInclude, initialIncludes);
    publishChecked(Checker::WaitForAll);
}

void CppSourceProcessor::checkAndPublish(const Document::Ptr &document, Document::CheckMode mode,
                                         bool fingerprint)
{
    if (!m_checker)
        m_checker = std::make_unique<Checker>();
    while (m_checker->isFull())
        publishChecked(Checker::WaitForOne);
    m_checker->add(document, mode, fingerprint);
    publishChecked(Checker::NoWait);
}

void CppSourceProcessor::publishChecked(int wait)
{
    if (!m_checker)
        return;
    for (const Document::Ptr &document : m_checker->takeChecked(Checker::Wait(wait))) {
        if (m_documentFinished)
            m_documentFinished(document);
    }
}

void CppSourceProcessor::removeFromSnapshot(const QString &fileName)
{
    m_snapshot.remove(fileName);
}

void CppSourceProcessor::resetEnvironment()
{
    m_env.clear();
    m_processed.clear();
    m_included.clear();
    m_readings.clear();
    m_rereads.clear();
}

bool CppSourceProcessor::getFileContents(const QString &absoluteFilePath, QByteArray *contents,
                                         unsigned *revision, bool *tooLarge) const
{
    *tooLarge = false;
    if (absoluteFilePath.isEmpty() || !contents || !revision)
        return false;

    const Utils::FileName fileName = Utils::FileName::fromString(absoluteFilePath);
    if (m_workingCopy.contains(fileName)) {
        const WorkingCopy::Entry entry = m_workingCopy.get(fileName);
        *contents = entry.first;
        *revision = entry.second;
        return true;
    }

    *revision = 0;
    QString error;
    // The size of a path asked before serves for the read's limit.
    const auto known = m_diskFiles.constFind(absoluteFilePath);
    const Utils::TextFileFormat::ReadResult result
            = known != m_diskFiles.constEnd()
                  ? readFileWithinSizeLimit(absoluteFilePath, known->size, m_defaultCodec,
                                            contents, &error)
                  : readFileWithinSizeLimit(absoluteFilePath, m_defaultCodec, contents, &error);
    if (result == Utils::TextFileFormat::ReadTooLargeError) {
        *tooLarge = true;
        return false;
    }
    if (result != Utils::TextFileFormat::ReadSuccess) {
        qWarning("Error reading file \"%s\": \"%s\".", qPrintable(absoluteFilePath),
                 qPrintable(error));
        return false;
    }
    return true;
}

bool CppSourceProcessor::checkFile(const QString &absoluteFilePath) const
{
    if (absoluteFilePath.isEmpty() || m_included.contains(absoluteFilePath))
        return true;
    // Entered files and the working copy know cleaned names; a candidate
    // keeps the "." and ".." of the name as written.
    const QString cleaned = QDir::cleanPath(absoluteFilePath);
    if (m_included.contains(cleaned) || m_workingCopy.contains(cleaned))
        return true;
    const DiskFile &file = diskFile(absoluteFilePath);
    if (!file.isFile)
        return false;
    if (file.readable < 0) {
#ifdef Q_OS_UNIX
        file.readable = ::access(QFile::encodeName(absoluteFilePath).constData(), R_OK) == 0;
#else
        file.readable = QFileInfo(absoluteFilePath).isReadable();
#endif
    }
    return file.readable;
}

// One stat() a path: a QFileInfo would ask again for the time, and give it
// in local time, which costs a look at the time zone per file.
const CppSourceProcessor::DiskFile &CppSourceProcessor::diskFile(const QString &path) const
{
    auto it = m_diskFiles.find(path);
    if (it != m_diskFiles.end())
        return it.value();
    DiskFile file;
#ifdef Q_OS_UNIX
    struct stat status;
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0) {
        file.exists = true;
        file.isFile = S_ISREG(status.st_mode);
        file.size = qint64(status.st_size);
        file.modifiedMs = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    }
#else
    const QFileInfo info(path);
    file.exists = info.exists();
    file.isFile = info.isFile();
    file.size = info.size();
    file.modifiedMs = info.lastModified().toMSecsSinceEpoch();
#endif
    return m_diskFiles.insert(path, file).value();
}

QString CppSourceProcessor::resolveFile(const QString &fileName, IncludeType type)
{
    if (type != AngleInclude)
        return resolveFile_helper(fileName, type);

    // Angle includes mean the same file for every part of a run.
    const auto cached = m_fileNameCache.constFind(fileName);
    if (cached != m_fileNameCache.constEnd())
        return cached.value();
    const QString resolved = resolveFile_helper(fileName, type);
    m_fileNameCache.insert(fileName, resolved);
    return resolved;
}

QString CppSourceProcessor::resolveFile_helper(const QString &fileName, IncludeType type)
{
    if (isInjectedFile(fileName))
        return fileName;

    if (QFileInfo(fileName).isAbsolute())
        return checkFile(fileName) ? fileName : QString();

    auto headerPathsIt = m_headerPaths.constBegin();
    const auto headerPathsEnd = m_headerPaths.constEnd();
    if (m_currentDoc) {
        if (type == QuotedInclude) {
            const QFileInfo currentFileInfo(m_currentDoc->fileName());
            const QString path = cleanPath(currentFileInfo.absolutePath()) + fileName;
            if (checkFile(path))
                return path;
        } else if (type == NextInclude) {
            // Go on after the header path that found the current file, which
            // is not its own folder for a name like "bits/x.h".
            const QString currentDirPath = m_foundInHeaderPath.value(
                    m_currentDoc->fileName(),
                    cleanPath(QFileInfo(m_currentDoc->fileName()).dir().path()));
            for (; headerPathsIt != headerPathsEnd; ++headerPathsIt) {
                if (headerPathsIt->path == currentDirPath) {
                    ++headerPathsIt;
                    break;
                }
            }
        }
    }

    for (; headerPathsIt != headerPathsEnd; ++headerPathsIt) {
        if (headerPathsIt->isFrameworkPath())
            continue;
        const QString path = headerPathsIt->path + fileName;
        if (m_workingCopy.contains(path) || checkFile(path)) {
            m_foundInHeaderPath.insert(QDir::cleanPath(path), headerPathsIt->path);
            return path;
        }
    }

    const int slash = fileName.indexOf(QLatin1Char('/'));
    if (slash != -1) {
        const QString name = fileName.left(slash) + QLatin1String(".framework/Headers/")
                + fileName.mid(slash + 1);
        for (const ProjectPart::HeaderPath &headerPath : qAsConst(m_headerPaths)) {
            if (!headerPath.isFrameworkPath())
                continue;
            const QString path = headerPath.path + name;
            if (checkFile(path))
                return path;
        }
    }

    return QString();
}

// A header's own includes come first, depth first; each document once until
// the environment is reset.
void CppSourceProcessor::mergeEnvironment(const Document::Ptr &document)
{
    if (!document)
        return;
    const QString fileName = document->fileName();
    if (m_processed.contains(fileName))
        return;
    m_processed.insert(fileName);

    for (const Document::Include &include : document->resolvedIncludes()) {
        const QString includedFile = include.resolvedFileName();
        if (const Document::Ptr includedDoc = m_snapshot.document(includedFile))
            mergeEnvironment(includedDoc);
        else if (!m_included.contains(includedFile))
            sourceNeeded(0, includedFile, AngleInclude, QStringList());
    }

    m_env.bindAll(document->definedMacros());
}

QByteArray CppSourceProcessor::computeFingerprint(const QList<Macro> &macros,
                                                  const QByteArray &preprocessedText)
{
    Sha1 hash;
    hash.addData(preprocessedText);
    for (const Macro &macro : macros) {
        if (macro.isUndefinition()) {
            hash.addData("#undef ");
            hash.addData(macro.name());
        } else {
            hash.addData(macro.name());
            // The body alone does not tell "F(x) x" from "F x" or "F(y) x":
            // a document reused on an equal print must define the same macros.
            if (macro.isFunctionLike()) {
                hash.addData("(");
                for (int i = 0; i < macro.parameters().size(); ++i) {
                    if (i)
                        hash.addData(",");
                    hash.addData(macro.parameters().at(i));
                }
                if (macro.isVariadic())
                    hash.addData("...");
                hash.addData(")");
            }
            hash.addData(" ");
            hash.addData("#define ");
            hash.addData(macro.bodyText());
        }
        hash.addData("\n");
    }
    return hash.result();
}

void CppSourceProcessor::macroRecorded(const Macro &macro)
{
    if (m_currentDoc)
        m_currentDoc->recordMacro(macro);
}

void CppSourceProcessor::recordMacroUse(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                                        const Macro &macro,
                                        const QVector<MacroArgumentRange> &arguments)
{
    if (!m_currentDoc)
        return;
    // The macros of one file share its name: the last answer serves again.
    const QString &fileName = macro.fileName();
    if (!m_revisionKnown || fileName.constData() != m_revisionFileName.constData()
        || fileName.size() != m_revisionFileName.size()) {
        m_revisionFileName = fileName;
        m_revision = m_workingCopy.revision(fileName);
        m_revisionKnown = true;
    }
    if (macro.fileRevision() == m_revision) {
        m_currentDoc->recordMacroUse(macro, bytesOffset, utf16Offset, line, arguments);
        return;
    }
    Macro revised = macro;
    revised.setFileRevision(m_revision);
    m_currentDoc->recordMacroUse(revised, bytesOffset, utf16Offset, line, arguments);
}

void CppSourceProcessor::definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset,
                                               unsigned line, const Macro &macro)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, {});
}

void CppSourceProcessor::definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                                               const ByteSpan &name)
{
    if (m_currentDoc)
        m_currentDoc->recordUndefinedMacroUse(name.toByteArray(), bytesOffset, utf16Offset);
}

void CppSourceProcessor::macroReferenced(unsigned bytesOffset, unsigned utf16Offset,
                                         unsigned line, const Macro &macro)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, {});
}

void CppSourceProcessor::expansionStarted(unsigned bytesOffset, unsigned utf16Offset,
                                          unsigned line, const Macro &macro,
                                          const QVector<MacroArgumentRange> &arguments)
{
    recordMacroUse(bytesOffset, utf16Offset, line, macro, arguments);
}

void CppSourceProcessor::expansionFinished(unsigned, const Macro &)
{
}

void CppSourceProcessor::includeGuardFound(const QByteArray &name)
{
    if (m_currentDoc)
        m_currentDoc->setIncludeGuardName(name);
}

void CppSourceProcessor::skippedBlockStarted(unsigned utf16Offset)
{
    if (m_currentDoc)
        m_currentDoc->beginSkippedBlock(utf16Offset);
}

void CppSourceProcessor::skippedBlockEnded(unsigned utf16Offset)
{
    if (m_currentDoc)
        m_currentDoc->endSkippedBlock(utf16Offset);
}

void CppSourceProcessor::addIncludeWarning(unsigned line, const QString &text)
{
    m_currentDoc->appendDiagnostic(Document::DiagnosticMessage(
            Document::DiagnosticMessage::Warning, m_currentDoc->fileName(), line, 0, text));
}

bool CppSourceProcessor::includeResolves(const QString &fileName, IncludeType type)
{
    return !fileName.isEmpty() && !resolveFile(fileName, type).isEmpty();
}

// Stands for "#pragma once" (or an unreadable file) among the guards.
static const char ReadOnce[] = "#";

bool CppSourceProcessor::hasPragmaOnce(const QByteArray &contents)
{
    static const QRegularExpression pragmaOnce(
            QStringLiteral("^[ \\t]*#[ \\t]*pragma[ \\t]+once\\b"),
            QRegularExpression::MultilineOption);
    // The directive stands on one line: only the lines holding "once" are
    // matched, not the whole file made UTF-16. The search goes through
    // memchr; QByteArray's looks at every byte.
    const std::string_view text(contents.constData(), std::size_t(contents.size()));
    for (std::size_t at = text.find("once"); at != std::string_view::npos;
         at = text.find("once", at)) {
        const std::size_t lineBreak = text.rfind('\n', at);
        const std::size_t start = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (pragmaOnce.match(QString::fromUtf8(text.data() + start, int(end - start)))
                .hasMatch()) {
            return true;
        }
        at = end;
    }
    return false;
}

// The macro of an "#ifndef" or "#if !defined" that opens the file after
// comments and is defined by the next directive: the guard of a document
// made elsewhere, which may not know it.
QByteArray CppSourceProcessor::openingGuard(const QByteArray &contents)
{
    static const QRegularExpression opening(
            QStringLiteral("\\A(?:\\s|//[^\\n]*|/\\*.*?\\*/)*+#[ \\t]*"
                           "(?:ifndef[ \\t]+(\\w+)|if[ \\t]*![ \\t]*defined[ \\t]*\\(?[ \\t]*(\\w+))"
                           "[^\\n]*\\n(?:\\s|//[^\\n]*|/\\*.*?\\*/)*+#[ \\t]*define[ \\t]+(\\w+)"),
            QRegularExpression::DotMatchesEverythingOption);
    // A match within the text up to a line end decides as the whole text
    // would; only an opening not found there is looked for in all of it.
    static const int PrefixBytes = 4096;
    const int cut = contents.size() > PrefixBytes ? contents.indexOf('\n', PrefixBytes) : -1;
    QRegularExpressionMatch match;
    if (cut != -1)
        match = opening.match(QString::fromUtf8(contents.constData(), cut + 1));
    if (!match.hasMatch())
        match = opening.match(QString::fromUtf8(contents));
    if (!match.hasMatch())
        return {};
    const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    // "#ifndef X" then "#error", as in a header meant for one includer, is no guard.
    return name == match.captured(3) ? name.toUtf8() : QByteArray();
}

// A file entered before reads the same again when a guard that is still
// defined, or "#pragma once", covers it.
bool CppSourceProcessor::readsAgain(const QString &absoluteFileName)
{
    auto it = m_guards.find(absoluteFileName);
    if (it == m_guards.end()) {
        // Parsed by an earlier run: the file is read only when its document
        // names no guard.
        const Document::Ptr document = m_snapshot.document(absoluteFileName);
        if (!document)
            return false;
        QByteArray guard = document->includeGuardName();
        QByteArray contents;
        unsigned revision = 0;
        bool tooLarge = false;
        if (guard.isEmpty()) {
            guard = ReadOnce;
            if (getFileContents(absoluteFileName, &contents, &revision, &tooLarge)
                && !hasPragmaOnce(contents)) {
                guard = openingGuard(contents);
            }
        }
        it = m_guards.insert(absoluteFileName, guard);
    } else if (!m_snapshot.contains(absoluteFileName)) {
        return false;
    }
    const QByteArray &guard = it.value();
    if (guard.isEmpty())
        return true;
    return guard != ReadOnce && !m_env.lookup(guard);
}

// The reading goes into the includer's text at the directive, with the
// file's own line markers, so its declarations are the includer's; its
// macros and includes are the includer's as well. A reading equal to one
// the root file has seen adds nothing.
void CppSourceProcessor::readAgain(unsigned line, const QString &absoluteFileName)
{
    int &count = m_rereads[absoluteFileName];
    if (count >= MaxRereadsPerFile || m_preprocess.runDepth() >= Preprocessor::MaxRunDepth)
        return;
    QByteArray contents;
    unsigned revision = 0;
    bool tooLarge = false;
    if (!getFileContents(absoluteFileName, &contents, &revision, &tooLarge))
        return;
    ++count;
    ++m_rereadCount;

    const Document::Ptr includer = m_currentDoc;
    const Document::Ptr reading = Document::create(absoluteFileName);
    m_currentDoc = reading;
    // Without expansion marks: their positions and uses would be taken for
    // the includer's own. Expanded tokens stand on the line of their use.
    const QByteArray text = m_preprocess.run(absoluteFileName, contents, false, false);
    m_currentDoc = includer;

    for (const Macro &macro : reading->definedMacros())
        includer->recordMacro(macro);
    for (const Document::Include &include : reading->resolvedIncludes()) {
        includer->recordInclude(Document::Include(include.unresolvedFileName(),
                                                  include.resolvedFileName(), line,
                                                  include.type()));
    }

    QSet<QByteArray> &seen = m_readings[absoluteFileName];
    if (seen.isEmpty()) {
        const QByteArray first = m_firstReading.value(absoluteFileName);
        if (!first.isEmpty())
            seen.insert(first);
    }
    Sha1 print;
    print.addData(text);
    const QByteArray digest = print.result();
    if (seen.contains(digest))
        return;
    seen.insert(digest);
    m_preprocess.insertIncludedText(text);
    includer->setCarriesOtherFiles(true);
}

void CppSourceProcessor::sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                                      const QStringList &initialIncludes)
{
    if (fileName.isEmpty())
        return;

    const QString resolved = resolveFile(fileName, type);
    const QString absoluteFileName = resolved.isEmpty() ? resolved : QDir::cleanPath(resolved);

    if (m_currentDoc) {
        m_currentDoc->recordInclude(Document::Include(fileName, absoluteFileName, line, type));
        if (absoluteFileName.isEmpty()) {
            addIncludeWarning(line, translated("%1: No such file or directory").arg(fileName));
            return;
        }
    } else if (absoluteFileName.isEmpty()) {
        qCDebug(log) << "Cannot resolve root file" << fileName;
        return;
    }

    if (m_included.contains(absoluteFileName)) {
        if (m_currentDoc && readsAgain(absoluteFileName))
            readAgain(line, absoluteFileName);
        return;
    }
    // Injected files are entered anew by every root file.
    if (!isInjectedFile(absoluteFileName))
        m_included.insert(absoluteFileName);

    if (const Document::Ptr known = m_snapshot.document(absoluteFileName)) {
        mergeEnvironment(known);
        return;
    }

    const DiskFile file = diskFile(absoluteFileName);
    if (skipFileDueToSizeLimit(absoluteFileName, file.size, fileSizeLimitInMb()))
        return;

    QByteArray contents;
    unsigned editorRevision = 0;
    bool tooLarge = false;
    if (!getFileContents(absoluteFileName, &contents, &editorRevision, &tooLarge)) {
        // As for a file too large on disk: no trace, and none of its bytes.
        if (tooLarge)
            return;
        if (m_currentDoc) {
            addIncludeWarning(line, translated("%1: Could not get file contents").arg(fileName));
            return;
        }
    }

    // The preprocessor would refuse the file and leave it empty.
    if (m_currentDoc && m_preprocess.runDepth() >= Preprocessor::MaxRunDepth) {
        addIncludeWarning(line, translated("%1: Include nesting too deep").arg(fileName));
        return;
    }

    qCDebug(log) << "Parsing:" << absoluteFileName << "contents:" << contents.size() << "bytes";

    const Document::Ptr document = Document::create(absoluteFileName);
    document->setEditorRevision(editorRevision);
    document->setLanguageFeatures(m_languageFeatures);
    for (const QString &include : initialIncludes) {
        m_included.insert(include);
        document->recordInclude(Document::Include(include, include, 0, QuotedInclude));
    }
    if (file.exists)
        document->setLastModified(QDateTime::fromMSecsSinceEpoch(file.modifiedMs, Qt::UTC));

    const Document::Ptr previousDocument = m_currentDoc;
    m_currentDoc = document;
    const QByteArray preprocessedCode = m_preprocess.run(absoluteFileName, contents, false, true);

    // Without an older document to compare with, the checker takes the
    // fingerprint too.
    const Document::Ptr older = m_globalSnapshot.document(absoluteFileName);
    if (older) {
        document->setFingerprint(computeFingerprint(document->definedMacros(), preprocessedCode));
        if (older->fingerprint() == document->fingerprint()) {
            m_currentDoc = previousDocument;
            mergeEnvironment(older);
            m_snapshot.insert(older);
            m_todo.remove(absoluteFileName);
            return;
        }
    }

    QByteArray guard = hasPragmaOnce(contents) ? QByteArray(ReadOnce)
                                               : document->includeGuardName();
    // A line or documentation comment before the guard, as most library
    // headers open, hides it from the preprocessor: the opening tells it.
    if (guard.isEmpty())
        guard = openingGuard(contents);
    m_guards.insert(absoluteFileName, guard);
    if (guard.isEmpty()) {
        Sha1 print;
        print.addData(preprocessedCode);
        m_firstReading.insert(absoluteFileName, print.result());
    }

    document->setUtf8Source(preprocessedCode);
    document->holdSourceAndAst();
    m_snapshot.insert(document);
    m_todo.remove(absoluteFileName);
    m_currentDoc = previousDocument;
    checkAndPublish(document,
                    m_workingCopy.contains(document->fileName()) ? Document::CheckWithBodies
                                                                 : Document::CheckWithoutBodies,
                    !older);
}

} // namespace CppTools::Internal
