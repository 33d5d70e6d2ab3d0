// The editor widget under large documents:
//   - 200,000 lines (about 10 MB) with folded regions and 20,000 marks: a
//     paint of the viewport at the top, the middle and the end, against the
//     same for 2,000 lines (the paint must not grow with the document);
//   - a 100 MB text: one keystroke at its end, with the repaint it causes;
//   - highlight-all with 100,000 matches: the time until the scroll bar shows
//     marks, and the longest event-loop stall while typing meanwhile.
// Limits: each paint 16 ms; a keystroke 16 ms. No peers: absolute bounds.
// Run by hand: bench_texteditorwidget

#include <testlib/benchreport.h>
#include <testlib/marktheme.h>

#include <texteditor/displaysettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/textmark.h>

#include <aggregation/aggregate.h>
#include <core/actionmanager/actionmanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/find/ifindsupport.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/theme.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace TextEditor;

// Shows an 800x600 editor on generated text and times viewport paints, keystrokes and the marks of
// a search in the scroll bar. The cases run one after another from main and share one temporary
// directory, which holds the settings, the theme and the huge text. This colour ties two places
// together: main installs it as the theme's search result colour, and showsSearchMarks looks for
// exactly that pixel value. The plugin, action and progress managers have to exist before the
// cases run. A case that cannot prepare its file returns early, and the exit code stays 0.
static const QRgb searchMarkColor = 0xffff00ff;

static QString sourceLines(int count)
{
    QString text;
    // With six-digit line numbers a line has at most 50 characters including its newline, so the
    // string need not grow while it is filled.
    text.reserve(count * 52);
    for (int line = 0; line < count; ++line) {
        text += QString(line % 5 * 4, ' ') + "value_" + QString::number(line)
                + " = compute(value_" + QString::number(line % 97) + ");\n";
    }
    return text;
}

// Folds ten lines out of every hundred.
static void foldRegions(QTextDocument *doc)
{
    // All indents are set before anything is folded, because a header's region is defined by the
    // indents of the lines below it. Block 100 gets 0 and is a header, blocks 101 to 110 get 1,
    // and 111 to 199 get 0 again.
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        const int inHundred = block.blockNumber() % 100;
        TextDocumentLayout::setFoldingIndent(block, inHundred > 0 && inHundred <= 10 ? 1 : 0);
    }
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        if (block.blockNumber() % 100 == 0)
            TextDocumentLayout::doFoldOrUnfold(block, false);
    }
    auto layout = qobject_cast<TextDocumentLayout *>(doc->documentLayout());
    // The folding was done on the blocks directly, so the layout is told to update and announces
    // its size for the views that depend on it.
    layout->requestUpdate();
    emit layout->documentSizeChanged(layout->documentSize());
}

// Grabbing renders the viewport into a pixmap before the call returns, so the clock covers the
// whole paint. The slowest of five is returned, so a costly first paint at a new position is not
// averaged away.
static qint64 worstPaintMs(TextEditorWidget &widget)
{
    qint64 worst = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        widget.viewport()->grab();
        worst = std::max(worst, clock.elapsed());
    }
    return worst;
}

static void scrollTo(TextEditorWidget &widget, double fraction)
{
    QScrollBar *bar = widget.verticalScrollBar();
    // The maximum is read at each call, so a fraction refers to the current scroll range, with
    // folded lines already taken into account. Fractions run from 0.0 for the top to 1.0 for the
    // end.
    bar->setValue(int(bar->maximum() * fraction));
    QCoreApplication::processEvents();
}

// Renders the scroll bar and scans it until one pixel equals the search colour exactly. A blended
// shade does not count, so a mark has to be painted opaque somewhere to be seen.
static bool showsSearchMarks(TextEditorWidget &widget)
{
    const QImage image = widget.verticalScrollBar()->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == searchMarkColor)
                return true;
        }
    }
    return false;
}

static void paintsAgainstSize(int lines, bool withFoldsAndMarks, const QString &dir)
{
    TextDocumentPtr document(new TextDocument);
    // The name only identifies the document and its marks; nothing is written to this path here.
    const QString fileName = dir + QString("/paint-%1.txt").arg(lines);
    document->setFilePath(Utils::FileName::fromString(fileName));
    document->setPlainText(sourceLines(lines));
    std::vector<std::unique_ptr<TextMark>> marks;
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.resize(800, 600);
    widget.show();
    QCoreApplication::processEvents();
    if (withFoldsAndMarks) {
        foldRegions(widget.document());
        for (int line = 1; line <= lines; line += lines / 20000) {
            marks.push_back(std::make_unique<TextMark>(fileName, line, Core::Id("Bench.Mark")));
            // The vector keeps ownership and the document gets a plain pointer.
            document->addMark(marks.back().get());
        }
    }
    QCoreApplication::processEvents();
    const char *where[] = {"top", "middle", "end"};
    const double fractions[] = {0.0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
        scrollTo(widget, fractions[i]);
        // Kept in a variable so that the characters passed on below outlive the call.
        const QByteArray what = QString("paint, %1 lines%2, %3").arg(lines)
                .arg(withFoldsAndMarks ? " with folds and marks" : "").arg(where[i]).toUtf8();
        TestLib::reportTime(what.constData(), worstPaintMs(widget), 16);
    }
    // The marks are destroyed with the vector, which goes before the document, so they are taken
    // out of the document first.
    for (const auto &mark : marks)
        document->removeMark(mark.get());
}

static void keystrokeAtEnd(const QString &dir)
{
    // Opened from disk: a text of this size is loaded in chunks.
    const QString fileName = dir + "/huge.txt";
    {
        // The inner scope closes the file, and so flushes it, before the document opens it.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray chunk = sourceLines(20000).toUtf8();
        // Writes whole chunks until 100,000,000 bytes are reached, so the file ends up larger by
        // less than one chunk and always ends with a complete line.
        for (qint64 written = 0; written < 100 * 1000 * 1000; written += chunk.size())
            file.write(chunk);
    }
    TextDocumentPtr document(new TextDocument);
    QString error;
    if (document->open(&error, fileName, fileName) != Core::IDocument::OpenResult::Opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(fileName), qPrintable(error));
        return;
    }
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.resize(800, 600);
    widget.show();
    // The cursor goes to the end, and the events this causes are handled, before the first key is
    // timed.
    widget.moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();
    qint64 worst = 0;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        // sendEvent delivers the key at once and repaint() paints without waiting for the event
        // loop, so both fall within the clock. The slowest of the ten keys is reported.
        QCoreApplication::sendEvent(&widget, &press);
        widget.viewport()->repaint();
        worst = std::max(worst, clock.elapsed());
    }
    std::printf("  %d lines, %lld characters\n", document->document()->blockCount(),
                static_cast<long long>(document->document()->characterCount()));
    TestLib::reportTime("keystroke at the end of 100 MB, with repaint", worst, 16);
}

static void highlightAllMatches(const QString &dir)
{
    TextDocumentPtr document(new TextDocument);
    document->setFilePath(Utils::FileName::fromString(dir + "/matches.txt"));
    document->setPlainText(sourceLines(100000));
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.resize(800, 600);
    widget.show();
    QCoreApplication::processEvents();
    auto find = Aggregation::query<Core::IFindSupport>(&widget);

    QElapsedTimer clock;
    clock.start();
    find->highlightAll("compute", {});
    // Each turn grabs and scans the scroll bar, so the reported time includes that polling. After
    // 20 s the loop gives up, and the result is then well over the limit.
    while (!showsSearchMarks(widget) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    TestLib::reportTime("highlight-all, 100,000 matches: marks shown", clock.elapsed(), 1000);

    // Typing restarts the search; the editor must keep answering.
    qint64 longestStall = 0;
    QElapsedTimer tick;
    tick.start();
    QTimer ticker;
    // The timer asks to fire every millisecond, so a longer gap between two timeouts is time in
    // which the event loop could not get to it. restart() returns the gap and begins the next one
    // in the same step.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, tick.restart());
    });
    ticker.start(1);
    widget.moveCursor(QTextCursor::End);
    for (int i = 0; i < 40; ++i) {
        // The keys are due at 0, 40, 80 and so on up to 1560 ms. Naming the widget as context
        // drops a shot still pending when the widget goes.
        QTimer::singleShot(i * 40, &widget, [&widget] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QCoreApplication::sendEvent(&widget, &press);
        });
    }
    clock.restart();
    // Running for 2500 ms leaves about 940 ms after the last key is due, so stalls that follow the
    // typing are recorded as well.
    while (clock.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    TestLib::reportTime("highlight-all, 100,000 matches: longest stall while typing",
                        longestStall, 100);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    // The theme is in place before the first editor is created, so the scroll bar marks are
    // painted in the colour that is searched for.
    TestLib::installMarkTheme(dir.filePath("bench.creatortheme"),
                              {{"TextEditor_SearchResult_ScrollBarColor", searchMarkColor}});
    // Opening a large file reports its progress.
    auto actionManager = std::make_unique<Core::ActionManager>();
    auto progressManager = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    progressManager->init();

    paintsAgainstSize(2000, false, dir.path());
    paintsAgainstSize(200000, true, dir.path());
    highlightAllMatches(dir.path());
    keystrokeAtEnd(dir.path());
    // Goes first, while the action manager and the plugin manager still exist.
    progressManager.reset();
    return 0;
}
