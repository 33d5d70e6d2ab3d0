#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/internalcppcompletionassistprocessor.h>
#include <cpptools/projectpart.h>

#include <cplusplus/simplelexer.h>
#include <testlib/fakecppeditorhandle.h>

#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistproposal.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
#include <QtTest>

#include <memory>
#include <thread>
#include <vector>

using namespace CppTools;
using CppTools::Internal::CppCompletionAssistInterface;

namespace {

const QByteArray header = "struct Item { int first; };\n"
                          "struct Other { int second; };\n"
                          "template <typename T> struct Box { T *get(); T value; };\n";

// One place after "->" on each line, found by the text before it; each
// line ends its statement, so that no expression runs on into the next.
const QByteArray source = "#include \"item.h\"\n"
                          "void f(Item *item, Box<Item> *box)\n"
                          "{\n"
                          "    item->;\n"
                          "    box->;\n"
                          "    box->get()->;\n"
                          "    Box<Item>().get()->;\n"
                          "    Box<Other>().get()->;\n"
                          "}\n";

// A request's list, its proposal alive as long as the answer: its items
// hold the request's typer, and with it the binding graph.
struct Answer
{
    ~Answer()
    {
        if (proposal)
            delete proposal->model();
    }

    QStringList texts() const
    {
        QStringList result;
        auto model = proposal ? dynamic_cast<TextEditor::GenericProposalModel *>(proposal->model())
                              : nullptr;
        for (int i = 0; model && i < model->size(); ++i)
            result << model->text(i);
        return result;
    }

    std::unique_ptr<TextEditor::IAssistProposal> proposal;
};

// What came of a step: the graphs and worker documents built meanwhile.
struct Built
{
    int graphs = 0;
    int documents = 0;
};

} // namespace

// Consecutive completion requests share the binding graph and the worker's
// document while nothing they were made of changes; a change of the
// snapshot, the file or the project part gives the next request new ones.
// Requests run as the code assistant runs them: the parser of an open
// editor, the processor on a thread of its own.
class tst_CompletionCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unchangedSnapshotReusesGraph();
    void changeGivesNewGraph_data();
    void changeGivesNewGraph();
    void graphInUseIsNotShared();
    void expressionTemplatesStayApart();
    void blockStatesAreTheRequests();
    void keptGraphIsBounded();

private:
    QString write(const QString &name, const QByteArray &text);
    void newProjectPart();
    // Right after the first marker in text, or in the source when text is
    // empty.
    std::unique_ptr<Answer> complete(const QByteArray &marker, QByteArray text = QByteArray(),
                                     const QVector<int> &blockStates = QVector<int>());
    Built since(const Built &before) const;
    static Built now();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_mainPath;
    BuiltinEditorDocumentParser::Ptr m_parser;
    std::vector<std::unique_ptr<TestLib::FakeCppEditorHandle>> m_handles;
};

void tst_CompletionCache::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    CppModelManager::instance();
}

// The header and the file as open editors, so that typing in them changes
// what the parser reads.
void tst_CompletionCache::init()
{
    m_dir.reset(new QTemporaryDir);
    const QString headerPath = write("item.h", header);
    m_mainPath = write("main.cpp", source);
    for (const QString &path : {headerPath, m_mainPath}) {
        m_handles.emplace_back(new TestLib::FakeCppEditorHandle(path));
        m_handles.back()->type(path == headerPath ? header : source, 1);
        CppModelManager::instance()->registerCppEditorDocument(m_handles.back().get());
    }
    m_parser.reset(new BuiltinEditorDocumentParser(m_mainPath));
    newProjectPart();
}

void tst_CompletionCache::cleanup()
{
    for (const std::unique_ptr<TestLib::FakeCppEditorHandle> &handle : m_handles)
        CppModelManager::instance()->unregisterCppEditorDocument(handle->filePath());
    m_handles.clear();
    m_parser.reset();
    QThreadPool::globalInstance()->waitForDone();
    m_dir.reset();
}

QString tst_CompletionCache::write(const QString &name, const QByteArray &text)
{
    const QString path = QDir(m_dir->path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The same configuration as a part of its own, as a project's new parse
// gives it.
void tst_CompletionCache::newProjectPart()
{
    ProjectPart::Ptr part(new ProjectPart);
    part->headerPaths = {{m_dir->path(), ProjectPart::HeaderPath::IncludePath}};
    part->languageFeatures.cxx11 = true;
    BaseEditorDocumentParser::Configuration configuration = m_parser->configuration();
    configuration.manualProjectPart = part;
    m_parser->setConfiguration(configuration);
}

std::unique_ptr<Answer> tst_CompletionCache::complete(const QByteArray &marker, QByteArray text,
                                                      const QVector<int> &blockStates)
{
    if (text.isEmpty())
        text = source;
    const int at = text.indexOf(marker);
    const int position = at + marker.size();
    auto answer = std::make_unique<Answer>();
    if (at < 0) {
        qWarning("no place %s", marker.constData());
        return answer;
    }
    QTextDocument document(QString::fromUtf8(text));
    QTextBlock block = document.begin();
    for (int state : blockStates) {
        block.setUserState(state);
        block = block.next();
    }
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = true;
    auto interface = new CppCompletionAssistInterface(m_mainPath, &document, m_parser, features,
                                                      position, TextEditor::ActivationSequence);
    interface->prepareForAsyncUse();
    // The worker's steps, as the assistant's runner takes them, on a thread
    // whose join the thread sanitizer sees (it cannot see QThread::wait's).
    TextEditor::IAssistProposal *proposal = nullptr;
    std::thread worker([interface, &proposal] {
        interface->recreateTextDocument();
        Internal::InternalCppCompletionAssistProcessor processor;
        proposal = processor.perform(interface);
    });
    worker.join();
    answer->proposal.reset(proposal);
    return answer;
}

Built tst_CompletionCache::now()
{
    return {CppCompletionAssistInterface::bindingsBuilt(),
            CppCompletionAssistInterface::textDocumentsBuilt()};
}

Built tst_CompletionCache::since(const Built &before) const
{
    const Built current = now();
    return {current.graphs - before.graphs, current.documents - before.documents};
}

// The first request on a new parse builds the graph; it and the worker's
// document serve every later request of the unchanged file, wherever it asks.
void tst_CompletionCache::unchangedSnapshotReusesGraph()
{
    const Built first = now();
    QVERIFY(complete("item->")->texts().contains("first"));
    QCOMPARE(since(first).graphs, 1);

    const Built before = now();
    const QList<QPair<QByteArray, QString>> requests = {
        {"box->get()->", "first"}, {"Box<Other>().get()->", "second"}, {"    box->", "value"},
        {"item->", "first"}};
    for (const auto &request : requests) {
        const QStringList texts = complete(request.first)->texts();
        QVERIFY2(texts.contains(request.second), qPrintable(request.first + ": " + texts.join(' ')));
    }
    const Built built = since(before);
    QCOMPARE(built.graphs, 0);
    QCOMPARE(built.documents, 0);
}

void tst_CompletionCache::changeGivesNewGraph_data()
{
    QTest::addColumn<QByteArray>("change"); // header, source, part or none
    QTest::addColumn<QByteArray>("text");   // the header's or the source's new text
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("graphs");
    QTest::addColumn<int>("documents");

    QByteArray added = header;
    added.replace("int first;", "int first; int added;");
    QByteArray extra = header;
    extra.replace("T value;", "T value; T extra;");
    QByteArray edited = source;
    edited.replace("{\n", "{\n    struct Local { int local; } *local;\n    local->;\n");

    QTest::newRow("nothing") << QByteArray("none") << QByteArray() << QByteArray("item->")
                             << "first" << 0 << 0;
    QTest::newRow("member-added-in-header")
        << QByteArray("header") << added << QByteArray("item->") << "added" << 1 << 0;
    QTest::newRow("member-of-template-argument-added")
        << QByteArray("header") << added << QByteArray("box->get()->") << "added" << 1 << 0;
    QTest::newRow("member-added-to-template")
        << QByteArray("header") << extra << QByteArray("    box->") << "extra" << 1 << 0;
    QTest::newRow("file-edited")
        << QByteArray("source") << edited << QByteArray("local->") << "local" << 1 << 1;
    QTest::newRow("project-part-replaced")
        << QByteArray("part") << QByteArray() << QByteArray("item->") << "first" << 1 << 0;
}

// The request before the change warms the cache at the same place (the
// changed file's own place when it is edited).
void tst_CompletionCache::changeGivesNewGraph()
{
    QFETCH(QByteArray, change);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, marker);
    QFETCH(QString, listed);
    QFETCH(int, graphs);
    QFETCH(int, documents);

    const QByteArray warmMarker = change == "source" ? QByteArray("item->") : marker;
    const QStringList warm = complete(warmMarker)->texts();
    QVERIFY(!warm.isEmpty());
    if (change == "header")
        QVERIFY(!warm.contains(listed));

    const Built before = now();
    QByteArray requestText;
    if (change == "header") {
        m_handles.front()->type(text, 2);
    } else if (change == "source") {
        m_handles.back()->type(text, 2);
        requestText = text;
    } else if (change == "part") {
        newProjectPart();
    }
    const QStringList texts = complete(marker, requestText)->texts();
    QVERIFY2(texts.contains(listed), qPrintable(texts.join(' ')));
    const Built built = since(before);
    QCOMPARE(built.graphs, graphs);
    QCOMPARE(built.documents, documents);

    // And the new graph is the one kept.
    const Built kept = now();
    QVERIFY(complete(marker, requestText)->texts().contains(listed));
    QCOMPARE(since(kept).graphs, 0);
}

// While a list is shown its graph is the list's; a request meanwhile builds
// its own, and once both lists are gone the next request takes one.
void tst_CompletionCache::graphInUseIsNotShared()
{
    QVERIFY(complete("item->")->texts().contains("first"));
    const Built before = now();
    std::unique_ptr<Answer> shown = complete("box->get()->");
    QVERIFY(shown->texts().contains("first"));
    QCOMPARE(since(before).graphs, 0);

    std::unique_ptr<Answer> meanwhile = complete("Box<Other>().get()->");
    QVERIFY(meanwhile->texts().contains("second"));
    QCOMPARE(since(before).graphs, 1);

    meanwhile.reset();
    shown.reset();
    QVERIFY(complete("item->")->texts().contains("first"));
    QCOMPARE(since(before).graphs, 1);
}

// A graph kept across requests learns instances of the template-ids typed in
// each request's expression: one request's instance never answers another's,
// after the first request's expression is gone.
void tst_CompletionCache::expressionTemplatesStayApart()
{
    const Built before = now();
    for (int round = 0; round < 8; ++round) {
        const QStringList items = complete("Box<Item>().get()->")->texts();
        QVERIFY2(items.contains("first") && !items.contains("second"), qPrintable(items.join(' ')));
        const QStringList others = complete("Box<Other>().get()->")->texts();
        QVERIFY2(others.contains("second") && !others.contains("first"),
                 qPrintable(others.join(' ')));
    }
    QCOMPARE(since(before).graphs, 1);
}

// The worker's document is reused for the same text, with the lexer states
// of each request's own editor: inside a comment there is nothing to list.
void tst_CompletionCache::blockStatesAreTheRequests()
{
    const int line = source.left(source.indexOf("item->")).count('\n');
    CPlusPlus::SimpleLexer lexer;
    lexer("/* open");
    QVector<int> inComment(line, -1);
    inComment[line - 1] = lexer.state();

    QVERIFY(complete("item->")->texts().contains("first"));
    const Built before = now();
    QVERIFY(complete("item->", QByteArray(), inComment)->texts().isEmpty());
    QVERIFY(complete("item->")->texts().contains("first"));
    QCOMPARE(since(before).documents, 0);
}

// The graph keeps a document per typed expression: after a few hundred
// requests it is built afresh rather than kept growing.
void tst_CompletionCache::keptGraphIsBounded()
{
    QVERIFY(complete("item->")->texts().contains("first"));
    const Built before = now();
    int requests = 0;
    while (since(before).graphs == 0 && requests < 1000) {
        ++requests;
        QVERIFY(complete("item->")->texts().contains("first"));
    }
    QCOMPARE(since(before).graphs, 1);
    QVERIFY2(requests > 100, qPrintable(QString::number(requests)));
}

QTEST_GUILESS_MAIN(tst_CompletionCache)

#include "tst_completioncache.moc"
