#include "cppcompletionassistinterface.h"

#include <cplusplus/createbindings.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <memory>

using CPlusPlus::CreateBindings;

namespace CppTools::Internal {

namespace {

QAtomicInt graphsBuilt;
QAtomicInt documentsBuilt;

// A graph grows by the expression documents it keeps; past this many it is
// built afresh rather than kept.
const int keptDocumentLimit = 256;

// What a binding graph of a request is built from.
struct GraphKey
{
    QString fileName;
    CPlusPlus::Snapshot snapshot;
    ProjectPart::Ptr projectPart;

    bool operator==(const GraphKey &other) const
    {
        return fileName == other.fileName && projectPart == other.projectPart
               && snapshot == other.snapshot;
    }
};

// The graph of the latest key, kept between requests. It is leased: one
// request's alone until the last of its typers, contexts and items lets go,
// only then handed to the next; a request meanwhile builds its own. A graph
// of an older key is freed when it comes back, the one left idle when the
// lease of a new key ends, so that no request waits for it.
class GraphCache
{
public:
    static GraphCache &instance()
    {
        static GraphCache cache;
        return cache;
    }

    QSharedPointer<CreateBindings> lease(const GraphKey &key)
    {
        std::unique_ptr<CreateBindings> graph;
        std::shared_ptr<CreateBindings> stale;
        quint64 generation = 0;
        {
            QMutexLocker locker(&m_mutex);
            if (m_key == key) {
                graph = std::move(m_idle);
            } else {
                m_key = key;
                ++m_generation;
                stale = std::move(m_idle);
            }
            generation = m_generation;
        }
        if (!graph) {
            graph = std::make_unique<CreateBindings>(key.snapshot.document(key.fileName),
                                                     key.snapshot);
            graphsBuilt.ref();
        }
        // The stale graph goes with the lease.
        return QSharedPointer<CreateBindings>(
                graph.release(), [this, generation, stale](CreateBindings *leased) {
                    giveBack(std::unique_ptr<CreateBindings>(leased), generation);
                });
    }

private:
    // Whatever is not kept is freed after the lock is let go.
    void giveBack(std::unique_ptr<CreateBindings> graph, quint64 generation)
    {
        if (graph->keptDocumentCount() > keptDocumentLimit)
            return;
        const QMutexLocker locker(&m_mutex);
        if (generation == m_generation)
            std::swap(graph, m_idle);
    }

    QMutex m_mutex;
    GraphKey m_key;
    // Counts the keys, so that a graph coming back knows whether it is current.
    quint64 m_generation = 0;
    std::unique_ptr<CreateBindings> m_idle;
};

// The worker's document of the last request, kept for the next one with the
// same text: building a big file's document took much of a request. Taken
// by one request at a time; while kept it belongs to no thread.
class TextDocumentCache
{
public:
    static TextDocumentCache &instance()
    {
        static TextDocumentCache *cache = [] {
            // Freed with the application, whose fonts a document refers to.
            qAddPostRoutine([] { instance().giveBack(nullptr, QString(), 0); });
            return new TextDocumentCache;
        }();
        return *cache;
    }

    // A document of the text with the states on its first blocks; the
    // caller's until given back.
    QTextDocument *take(const QString &text, const QVector<int> &blockStates)
    {
        QTextDocument *document = nullptr;
        int statesSet = 0;
        {
            const QMutexLocker locker(&m_mutex);
            if (m_document && (m_text.isSharedWith(text) || m_text == text)) {
                std::swap(document, m_document);
                statesSet = m_statesSet;
                m_text.clear();
            }
        }
        if (document) {
            document->moveToThread(QThread::currentThread());
        } else {
            document = new QTextDocument(text);
            documentsBuilt.ref();
        }
        // Lines the request before set beyond this one's go back to no state.
        QTextBlock block = document->begin();
        for (int i = 0; i < qMax(statesSet, blockStates.size()) && block.isValid(); ++i) {
            block.setUserState(i < blockStates.size() ? blockStates.at(i) : -1);
            block = block.next();
        }
        return document;
    }

    // Keeps the document in place of the one kept before; a null one only
    // frees that.
    void giveBack(QTextDocument *document, const QString &text, int statesSet)
    {
        // Only the thread it belongs to can let it go.
        if (document && document->thread() != QThread::currentThread()) {
            delete document;
            document = nullptr;
        }
        if (document)
            document->moveToThread(nullptr);
        QTextDocument *previous = document;
        {
            const QMutexLocker locker(&m_mutex);
            std::swap(previous, m_document);
            m_text = document ? text : QString();
            m_statesSet = statesSet;
        }
        delete previous;
    }

private:
    QMutex m_mutex;
    QTextDocument *m_document = nullptr;
    QString m_text;
    int m_statesSet = 0;
};

} // namespace

CppCompletionAssistInterface::CppCompletionAssistInterface(
        const QString &filePath, QTextDocument *textDocument,
        const BuiltinEditorDocumentParser::Ptr &parser,
        const CPlusPlus::LanguageFeatures &languageFeatures, int position,
        TextEditor::AssistReason reason, const QString &plainText)
    : TextEditor::AssistInterface(textDocument, position, filePath, reason)
    , m_parser(parser)
    , m_languageFeatures(languageFeatures)
    , m_plainText(plainText)
{
    recordBlockStates(textDocument);
}

CppCompletionAssistInterface::CppCompletionAssistInterface(
        const QString &filePath, QTextDocument *textDocument, int position,
        TextEditor::AssistReason reason, const CPlusPlus::Snapshot &snapshot,
        const ProjectPart::HeaderPaths &headerPaths,
        const CPlusPlus::LanguageFeatures &languageFeatures)
    : TextEditor::AssistInterface(textDocument, position, filePath, reason)
    , m_fetched(true)
    , m_snapshot(snapshot)
    , m_headerPaths(headerPaths)
    , m_languageFeatures(languageFeatures)
{
    recordBlockStates(textDocument);
}

CppCompletionAssistInterface::~CppCompletionAssistInterface()
{
    if (m_workerDocument)
        TextDocumentCache::instance().giveBack(m_workerDocument, m_plainText, m_blockStates.size());
}

// On the GUI thread, with the text: the code assistant's hand-over to the
// worker calls nothing a request could record them in.
void CppCompletionAssistInterface::recordBlockStates(QTextDocument *textDocument)
{
    if (!textDocument)
        return;
    const QTextBlock last = textDocument->findBlock(position());
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        m_blockStates.append(block.userState());
        if (block == last)
            break;
    }
}

QChar CppCompletionAssistInterface::characterAt(int position) const
{
    return textDocument()->characterAt(position);
}

QString CppCompletionAssistInterface::textAt(int position, int length) const
{
    return TextEditor::textAt(QTextCursor(textDocument()), position, length);
}

QTextDocument *CppCompletionAssistInterface::textDocument() const
{
    return m_workerDocument ? m_workerDocument : AssistInterface::textDocument();
}

void CppCompletionAssistInterface::prepareForAsyncUse()
{
    if (m_plainText.isNull() && AssistInterface::textDocument())
        m_plainText = AssistInterface::textDocument()->toPlainText();
    AssistInterface::prepareForAsyncUse(m_plainText);
}

void CppCompletionAssistInterface::recreateTextDocument()
{
    // Handed over with a text of the caller's only.
    if (m_plainText.isNull()) {
        AssistInterface::recreateTextDocument();
        return;
    }
    m_workerDocument = TextDocumentCache::instance().take(m_plainText, m_blockStates);
}

const CPlusPlus::Snapshot &CppCompletionAssistInterface::snapshot() const
{
    fetchParserData();
    return m_snapshot;
}

const ProjectPart::HeaderPaths &CppCompletionAssistInterface::headerPaths() const
{
    fetchParserData();
    return m_headerPaths;
}

CPlusPlus::LanguageFeatures CppCompletionAssistInterface::languageFeatures() const
{
    fetchParserData();
    return m_languageFeatures;
}

void CppCompletionAssistInterface::fetchParserData() const
{
    if (m_fetched)
        return;
    m_fetched = true;
    if (!m_parser)
        return;
    // The working copy is the one of this moment, not of the keystroke: the
    // request's own text is carried separately.
    m_parser->update(BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
    m_snapshot = m_parser->snapshot();
    m_headerPaths = m_parser->headerPaths();
    m_projectPart = m_parser->projectPart();
}

QSharedPointer<CreateBindings> CppCompletionAssistInterface::bindings() const
{
    if (m_bindings)
        return m_bindings;
    fetchParserData();
    if (!m_snapshot.contains(fileName()))
        return {};
    m_bindings = GraphCache::instance().lease({fileName(), m_snapshot, m_projectPart});
    return m_bindings;
}

int CppCompletionAssistInterface::bindingsBuilt()
{
    return graphsBuilt.loadAcquire();
}

int CppCompletionAssistInterface::textDocumentsBuilt()
{
    return documentsBuilt.loadAcquire();
}

} // namespace CppTools::Internal
