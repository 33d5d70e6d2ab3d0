// Typing into a large C++ file, run by hand:
//   bench_cppeditortyping [--size MB] [--chars N] [--rate PER_SECOND] [--real]
// A generated file of MB megabytes (5 by default) is opened in the C++
// editor document; N characters (100) are typed at RATE per second (20) at
// the end of its middle line, as a comment. Reported: the processing runs
// asked for (goal: at most 8), the UTF-8 conversions of the text the code
// model was served while typing (goal: one per run), the GUI thread's
// stalls (gaps between the ticks of a 1 ms timer; goal: none over 16 ms),
// the p95 time of one keystroke and what gathering the whole text from the
// text document and encoding it costs (the document only encodes). By default
// the processor only counts; --real parses with the code model's own one
// and waits for its semantic info.

#include <cppeditor/cppeditordocument.h>

#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppeditordocumenthandle.h>
#include <cpptools/cppmodelmanager.h>

#include <core/progressmanager/progressmanager_p.h>
#include <projectexplorer/sessionmanager.h>

#include <testlib/assistenvironment.h>
#include <testlib/benchreport.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using CppTools::BaseEditorDocumentProcessor;
using CppTools::CppModelManager;

namespace {

// Counts the runs in front of the code model's processor, or of none.
class CountingProcessor : public BaseEditorDocumentProcessor
{
public:
    CountingProcessor(TextEditor::TextDocument *document, BaseEditorDocumentProcessor *inner)
        : BaseEditorDocumentProcessor(document), m_inner(inner)
        , m_parser(new CppTools::BuiltinEditorDocumentParser(document->filePath().toString()))
    {
        if (!m_inner)
            return;
        connect(inner, &BaseEditorDocumentProcessor::codeWarningsUpdated,
                this, &BaseEditorDocumentProcessor::codeWarningsUpdated);
        connect(inner, &BaseEditorDocumentProcessor::ifdefedOutBlocksUpdated,
                this, &BaseEditorDocumentProcessor::ifdefedOutBlocksUpdated);
        connect(inner, &BaseEditorDocumentProcessor::cppDocumentUpdated,
                this, &BaseEditorDocumentProcessor::cppDocumentUpdated);
        connect(inner, &BaseEditorDocumentProcessor::semanticInfoUpdated,
                this, &BaseEditorDocumentProcessor::semanticInfoUpdated);
    }

    void run() override
    {
        ++runs;
        if (onRun)
            onRun();
        if (m_inner)
            m_inner->run();
    }
    void semanticRehighlight() override { if (m_inner) m_inner->semanticRehighlight(); }
    void recalculateSemanticInfoDetached(bool force) override
    {
        if (m_inner)
            m_inner->recalculateSemanticInfoDetached(force);
    }
    CppTools::SemanticInfo recalculateSemanticInfo() override
    {
        return m_inner ? m_inner->recalculateSemanticInfo() : CppTools::SemanticInfo();
    }
    CPlusPlus::Snapshot snapshot() override
    {
        return m_inner ? m_inner->snapshot() : CPlusPlus::Snapshot();
    }
    QSharedPointer<CppTools::BaseEditorDocumentParser> parser() override
    {
        return m_inner ? m_inner->parser() : m_parser;
    }
    bool isParserRunning() const override { return m_inner && m_inner->isParserRunning(); }

    int runs = 0;
    std::function<void()> onRun;

private:
    std::unique_ptr<BaseEditorDocumentProcessor> m_inner;
    QSharedPointer<CppTools::BaseEditorDocumentParser> m_parser;
};

class BenchDocument : public CppEditor::Internal::CppEditorDocument
{
public:
    explicit BenchDocument(bool real) : m_real(real) {}
    CountingProcessor *counting = nullptr;

protected:
    BaseEditorDocumentProcessor *createProcessor() override
    {
        BaseEditorDocumentProcessor *inner
                = m_real ? CppModelManager::instance()->editorDocumentProcessor(this) : nullptr;
        counting = new CountingProcessor(this, inner);
        return counting;
    }

private:
    const bool m_real;
};

QByteArray generatedText(qint64 bytes)
{
    QByteArray text;
    text.reserve(int(bytes + 256));
    for (int i = 0; text.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "int function" + n + "(int a)\n{\n    return a + " + n + ";\n}\n\n";
    }
    return text;
}

int intArgument(const QStringList &arguments, const QString &name, int fallback)
{
    const int index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size()
            ? arguments.at(index + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = app.arguments();
    const int megabytes = intArgument(arguments, "--size", 5);
    const int chars = intArgument(arguments, "--chars", 100);
    const int rate = qMax(1, intArgument(arguments, "--rate", 20));
    const bool real = arguments.contains("--real");

    TestLib::AssistEnvironment environment;
    if (!environment.setUp())
        return 1;
    Core::Internal::ProgressManagerPrivate progressManager;
    ProjectExplorer::SessionManager session;

    QTemporaryDir dir;
    const QString path = dir.filePath("large.cpp");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
                || file.write(generatedText(qint64(megabytes) * 1024 * 1024)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    TestLib::reportMachineLoad("before");
    auto document = std::make_unique<BenchDocument>(real);
    QString error;
    QElapsedTimer openTimer;
    openTimer.start();
    if (document->open(&error, path, path) != Core::IDocument::OpenResult::Opened) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 openMs = openTimer.elapsed();
    CppTools::CppEditorDocumentHandle *handle = CppModelManager::instance()->cppEditorDocument(path);
    CountingProcessor *processor = document->counting;
    if (!handle || !processor)
        return 1;

    unsigned lastInfoRevision = 0;
    QObject::connect(document.get(), &CppEditor::Internal::CppEditorDocument::semanticInfoUpdated,
                     [&](const CppTools::SemanticInfo &info) { lastInfoRevision = info.revision; });
    const auto currentRevision = [&] { return unsigned(document->document()->revision()); };
    if (real && !TestLib::waitUntil([&] { return lastInfoRevision == currentRevision(); },
                                    10 * 60 * 1000)) {
        std::fprintf(stderr, "the first parse did not finish\n");
        return 1;
    }

    // A conversion makes a new buffer; the copy kept here stops the old one
    // from being reused for it.
    QByteArray lastSeen = handle->contents();
    int conversions = 0;
    const auto sample = [&] {
        const QByteArray now = handle->contents();
        if (now.constData() != lastSeen.constData()) {
            ++conversions;
            lastSeen = now;
        }
    };
    processor->onRun = sample;
    const int runsBefore = processor->runs;

    QElapsedTimer sinceTick;
    std::vector<double> gaps;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        gaps.push_back(sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
        sample();
    });

    const QTextBlock middle = document->document()->findBlockByNumber(
                document->document()->blockCount() / 2);
    QTextCursor cursor(middle);
    cursor.movePosition(QTextCursor::EndOfBlock);
    const QString typed = QLatin1String("// ") + QString(chars, QLatin1Char('t'));

    int typedCount = 0;
    std::vector<double> keystrokes;
    QTimer keyboard;
    keyboard.setTimerType(Qt::PreciseTimer);
    keyboard.setInterval(1000 / rate);
    QObject::connect(&keyboard, &QTimer::timeout, [&] {
        QElapsedTimer key;
        key.start();
        cursor.insertText(typed.at(typedCount));
        keystrokes.push_back(key.nsecsElapsed() / 1e6);
        if (++typedCount == chars)
            keyboard.stop();
    });

    // The same ticks before typing: the load of the machine and whatever the
    // opening left to do.
    sinceTick.start();
    heartbeat.start();
    TestLib::waitUntil([] { return false; }, 2000);
    const std::vector<double> idleGaps = gaps;
    gaps.clear();
    keyboard.start();
    const bool done = TestLib::waitUntil([&] {
        if (typedCount < chars || !processor->runs)
            return false;
        return real ? lastInfoRevision == currentRevision()
                    : handle->revision() == currentRevision() && processor->runs > runsBefore;
    }, 10 * 60 * 1000);
    // What the last run's results still do on the GUI thread.
    TestLib::waitUntil([] { return false; }, 300);
    heartbeat.stop();
    if (!done) {
        std::fprintf(stderr, "the last run did not come\n");
        return 1;
    }

    QElapsedTimer conversionTimer;
    conversionTimer.start();
    const QString plain = document->plainText();
    const double plainMs = conversionTimer.nsecsElapsed() / 1e6;
    conversionTimer.restart();
    const QByteArray converted = plain.toUtf8();
    const double utf8Ms = conversionTimer.nsecsElapsed() / 1e6;
    const auto longest = [](const std::vector<double> &values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    const auto over16 = [](const std::vector<double> &values) {
        return int(std::count_if(values.begin(), values.end(), [](double v) { return v > 16; }));
    };

    const int runs = processor->runs - runsBefore;

    std::printf("file %d MB (%d bytes), %s processor, opened in %lld ms\n", megabytes,
                converted.size(), real ? "the code model's" : "a counting", (long long)openMs);
    std::printf("%-44s %8d  (goal <= 8)\n", "processing runs while typing", runs);
    std::printf("%-44s %8d  (goal <= runs)\n", "UTF-8 conversions served", conversions);
    std::printf("%-44s %8.1f ms  (goal <= 16)\n", "longest GUI gap", longest(gaps));
    std::printf("%-44s %8d of %d\n", "GUI gaps over 16 ms", over16(gaps), int(gaps.size()));
    std::printf("%-44s %8.1f ms, %d over 16 ms of %d\n", "2 s after opening: longest gap", longest(idleGaps),
                over16(idleGaps), int(idleGaps.size()));
    std::printf("%-44s %8.2f ms\n", "keystroke p95", TestLib::percentile(keystrokes, 0.95));
    std::printf("%-44s %8.2f ms + %.2f ms\n", "gathering the whole text + its UTF-8", plainMs,
                utf8Ms);
    TestLib::reportMachineLoad("after");

    document.reset();
    environment.tearDown();
    return 0;
}
