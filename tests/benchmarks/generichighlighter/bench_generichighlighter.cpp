// The generic highlighter on large files, with the definitions the build
// copies (offscreen):
//   - a 10 MB C++ file (Qt's own headers, repeated) highlighted in full: ms
//     and MB/s; goal: 8 MB/s;
//   - one keystroke in the middle of that file, and "/*" typed near its top;
//   - ms per 10,000 lines of PHP;
//   - the resident size after 10 registrations of the definitions, each
//     followed by a highlighter configured for C++;
//   - the whole process on the C++ file: this program started again with
//     --highlight-only <file> (start-up, the definitions, the file opened in
//     a text document as the editor opens it and highlighted, exit), median
//     wall time of several runs.
// Run by hand: bench_generichighlighter

#include <testlib/benchreport.h>
#include <testlib/countinghighlighter.h>

#include <texteditor/generichighlighter/highlighter.h>
#include <texteditor/generichighlighter/manager.h>
#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>

#include <core/actionmanager/actionmanager.h>
#include <core/icore.h>
#include <core/messagemanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimetype.h>
#include <utils/theme.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace TextEditor;
using TextEditor::Internal::Manager;

static const qint64 cppFileSize = 10 * 1000 * 1000;
static const int phpLines = 10000;
static const double goalMegabytesPerSecond = 8;
static const int wholeProcessRuns = 5;
static const char highlightOnlyOption[] = "--highlight-only";

using CountingHighlighter = TestLib::CountingHighlighter<Highlighter>;

// Sets one format per line and nothing else: what the base class and the
// document cost on their own.
class FloorHighlighter : public SyntaxHighlighter
{
public:
    FloorHighlighter() { setTextFormatCategories({C_KEYWORD}); }
    int calls = 0;

protected:
    void highlightBlock(const QString &text) override
    {
        ++calls;
        setFormat(0, text.size(), formatForCategory(0));
        setCurrentBlockState(0);
    }
};

static long residentMiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4096 / (1024 * 1024) : -1;
}

// Real C++: the Qt headers, in a fixed order, as often as it takes.
static QByteArray cppSource()
{
    QByteArray source;
    QStringList headers;
    QDirIterator it("/usr/include/x86_64-linux-gnu/qt5", {"*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        headers.append(it.next());
    headers.sort();
    for (const QString &header : qAsConst(headers)) {
        QFile file(header);
        if (file.open(QIODevice::ReadOnly))
            source += file.readAll();
        if (source.size() >= cppFileSize)
            break;
    }
    if (source.isEmpty())
        return source;
    while (source.size() < cppFileSize)
        source += source.left(cppFileSize - source.size());
    source.truncate(cppFileSize);
    return source.left(source.lastIndexOf('\n') + 1);
}

static bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

static bool registerDefinitions()
{
    QEventLoop loop;
    QObject::connect(Manager::instance(), &Manager::highlightingFilesRegistered,
                     &loop, &QEventLoop::quit);
    Manager::instance()->registerHighlightingFiles();
    QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

struct Highlighted
{
    std::unique_ptr<QTextDocument> document;
    std::unique_ptr<CountingHighlighter> highlighter;
    QString definitionId;
};

static Highlighted makeHighlighted(const QString &text, const QString &fileName)
{
    Highlighted result;
    result.document.reset(new QTextDocument);
    result.document->setDocumentLayout(new TextDocumentLayout(result.document.get()));
    result.document->setPlainText(text);
    result.highlighter.reset(new CountingHighlighter);
    result.highlighter->setMimeType(Utils::MimeDatabase().mimeTypeForFile(fileName), fileName,
                                    &result.definitionId);
    return result;
}

// A long full pass ends in slices from the event loop.
static void finishPass(const int &calls, int blocks)
{
    while (calls < blocks)
        QCoreApplication::processEvents();
}

// Highlights the whole document and returns the milliseconds.
static qint64 highlightAll(Highlighted &highlighted)
{
    QElapsedTimer clock;
    clock.start();
    highlighted.highlighter->setDocument(highlighted.document.get());
    highlighted.highlighter->rehighlight();
    finishPass(highlighted.highlighter->calls, highlighted.document->blockCount());
    return clock.elapsed();
}

static qint64 typeAt(Highlighted &highlighted, int blockNumber, const QString &text, int *blocks)
{
    QTextCursor cursor(highlighted.document->findBlockByNumber(blockNumber));
    highlighted.highlighter->calls = 0;
    QElapsedTimer clock;
    clock.start();
    cursor.insertText(text);
    const qint64 ms = clock.elapsed();
    *blocks = highlighted.highlighter->calls;
    return ms;
}

// A line of code outside any comment, so that "/*" typed there comments out
// the lines up to the next "*/".
static int codeLineNearTop(const QTextDocument &document)
{
    for (QTextBlock block = document.findBlockByNumber(10); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if ((block.previous().userState() & 0xFFF) == 0 && (block.userState() & 0xFFF) == 0
            && !text.isEmpty() && !text.contains("/*") && !text.contains("*/")
            && !text.startsWith("//")) {
            return block.blockNumber();
        }
    }
    return 10;
}

static double megabytesPerSecond(qint64 bytes, qint64 ms)
{
    return ms > 0 ? bytes / 1e6 / (ms / 1000.0) : 0;
}

// The plugin manager, settings and managers the highlighter needs, in a
// folder of their own.
struct Environment
{
    QTemporaryDir dir;
    ExtensionSystem::PluginManager pluginManager;
    std::unique_ptr<Core::ActionManager> actionManager;
    std::unique_ptr<Core::MessageManager> messageManager;

    bool setUp()
    {
        if (!dir.isValid())
            return false;
        auto settings = new QSettings(dir.filePath("user.ini"), QSettings::IniFormat);
        settings->setValue("TextHighlighterSettings/UserDefinitionFilesPath",
                           dir.filePath("user"));
        settings->setValue("TextHighlighterSettings/FallbackDefinitionFilesPath",
                           Core::ICore::resourcePath() + "/generic-highlighter");
        ExtensionSystem::PluginManager::setSettings(settings);
        actionManager = std::make_unique<Core::ActionManager>();
        messageManager = std::make_unique<Core::MessageManager>();
        if (!registerDefinitions()) {
            std::fprintf(stderr, "the definitions were not registered\n");
            return false;
        }
        return true;
    }
};

// The child of the whole-process figure: the file opened and highlighted as
// the editor does it, nothing more. The editor reads it into its document in
// pieces, behind a progress display.
static int highlightOnly(const QString &fileName)
{
    Environment environment;
    if (!environment.setUp())
        return 1;
    Utils::setGlobalTheme(new Utils::Theme("bench"));
    Core::Internal::ProgressManagerPrivate progressManager;
    progressManager.init();
    TextDocument document;
    QString error;
    if (document.open(&error, fileName, fileName) != Core::IDocument::OpenResult::Opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(fileName), qPrintable(error));
        return 1;
    }
    auto highlighter = new CountingHighlighter;
    highlighter->setTabSettings(document.tabSettings());
    document.setSyntaxHighlighter(highlighter);
    QString definitionId;
    highlighter->setMimeType(Utils::MimeDatabase().mimeTypeForName(document.mimeType()),
                             fileName, &definitionId);
    if (definitionId.isEmpty())
        return 1;
    highlighter->rehighlight();
    finishPass(highlighter->calls, document.document()->blockCount());
    return 0;
}

// The median wall time of this program highlighting the file on its own, or
// -1 when a run fails.
static double wholeProcessMilliseconds(const QString &fileName)
{
    std::vector<double> runs;
    for (int i = 0; i < wholeProcessRuns; ++i) {
        const double ms = TestLib::spawnedMilliseconds(QCoreApplication::applicationFilePath(),
                                                       {highlightOnlyOption, fileName});
        if (ms < 0)
            return -1;
        runs.push_back(ms);
    }
    return TestLib::median(runs);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == highlightOnlyOption)
        return highlightOnly(arguments.at(2));

    Environment environment;
    if (!environment.setUp())
        return 1;
    QTemporaryDir &dir = environment.dir;
    TestLib::reportMachineLoad("at start");
    const long rssAtStart = residentMiB();

    const QByteArray cpp = cppSource();
    const QString cppFile = dir.filePath("big.cpp");
    if (cpp.isEmpty() || !writeFile(cppFile, cpp)) {
        std::fprintf(stderr, "cannot write the C++ file (are the Qt headers installed?)\n");
        return 1;
    }

    // Measured first, while this process is still small and idle.
    const double wholeProcessMs = wholeProcessMilliseconds(cppFile);
    {
        Highlighted highlighted = makeHighlighted(QString::fromUtf8(cpp), cppFile);
        if (highlighted.definitionId.isEmpty()) {
            std::fprintf(stderr, "no definition for C++\n");
            return 1;
        }
        const qint64 elapsed = highlightAll(highlighted);
        const double rate = megabytesPerSecond(cpp.size(), elapsed);
        std::printf("highlight %.1f MB of C++ (%d lines): %lld ms, %.2f MB/s (goal %.0f MB/s)%s\n",
                    cpp.size() / 1e6, highlighted.document->blockCount(),
                    static_cast<long long>(elapsed), rate, goalMegabytesPerSecond,
                    rate >= goalMegabytesPerSecond ? "" : "  BELOW GOAL");
        if (wholeProcessMs < 0) {
            std::printf("  whole process: a run failed\n");
        } else {
            std::printf("  whole process (start-up, definitions, file read and highlighted, exit): "
                        "%.0f ms, %.2f MB/s (median of %d runs)\n",
                        wholeProcessMs, megabytesPerSecond(cpp.size(), qint64(wholeProcessMs)),
                        wholeProcessRuns);
        }

        {
            QTextDocument document;
            document.setDocumentLayout(new TextDocumentLayout(&document));
            document.setPlainText(QString::fromUtf8(cpp));
            FloorHighlighter floor;
            QElapsedTimer clock;
            clock.start();
            floor.setDocument(&document);
            floor.rehighlight();
            finishPass(floor.calls, document.blockCount());
            std::printf("  a highlighter that sets one format per line: %lld ms\n",
                        static_cast<long long>(clock.elapsed()));
        }

        int blocks = 0;
        const int middle = highlighted.document->blockCount() / 2;
        const qint64 keystroke = typeAt(highlighted, middle, "x", &blocks);
        TestLib::reportTime("one keystroke mid-file", keystroke, 16);
        std::printf("  %d block(s) highlighted\n", blocks);
        const qint64 comment = typeAt(highlighted, codeLineNearTop(*highlighted.document), "/*",
                                      &blocks);
        TestLib::reportTime("\"/*\" typed near the top", comment, 100);
        std::printf("  %d block(s) highlighted, up to the next end of a comment\n", blocks);
    }
    QFile::remove(cppFile);

    {
        QFile sample("/usr/share/doc/libsyntax-highlight-engine-kate-perl/examples/samples/"
                     "highlight.php");
        QStringList lines;
        if (sample.open(QIODevice::ReadOnly)) {
            const QStringList sampleLines = QString::fromUtf8(sample.readAll()).split('\n');
            while (lines.size() < phpLines)
                lines += sampleLines.mid(0, phpLines - lines.size());
        }
        if (lines.isEmpty()) {
            std::printf("PHP: no sample file (scripts/common.sh installs it)\n");
        } else {
            Highlighted highlighted = makeHighlighted(lines.join('\n'), "page.php");
            const qint64 ms = highlightAll(highlighted);
            TestLib::reportTime("highlight 10,000 lines of PHP", ms, 500);
        }
    }

    {
        const long before = residentMiB();
        for (int i = 0; i < 10; ++i) {
            if (!registerDefinitions()) {
                std::fprintf(stderr, "registration %d did not finish\n", i + 1);
                return 1;
            }
            Highlighted highlighted = makeHighlighted("int main() { return 0; }\n", "a.cpp");
            highlightAll(highlighted);
        }
        std::printf("resident size: %ld MiB at start, %ld MiB before and %ld MiB after 10 "
                    "re-registrations\n", rssAtStart, before, residentMiB());
    }
    TestLib::reportMachineLoad("at end");
    return 0;
}
