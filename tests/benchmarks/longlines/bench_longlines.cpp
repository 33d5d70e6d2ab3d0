// The editor on one very long line, for three lines: "int x;", a million tabs
// and "int y;" (wider than a layout's 2^25 pixels); a 1.66 MB minified C line
// with highlighting formats; a 4.8 MB line of "a<". For each, at the line's
// end:
//   - a keystroke with the repaint it causes, and a paint of the view;
//   - the processor time the cursor takes while it blinks for a few seconds;
//   - for comparison, what a layout of the whole block costs: the base
//     plain-text layout on a keystroke, and two position lookups on it.
// No limits: it prints the figures. Run by hand, under nice:
// bench_longlines [tabs|minified|angles]

#include <testlib/editorfixture.h>
#include <testlib/tokenhighlighter.h>

#include <texteditor/displaysettings.h>
#include <texteditor/fontsettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

using namespace TextEditor;

namespace {

QString repeated(const QString &unit, int length)
{
    QString line;
    line.reserve(length + unit.size());
    for (int i = 0; line.size() < length; ++i)
        line += unit.arg(i % 1000);
    line.truncate(length);
    return line;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What laying the block out whole costs: a keystroke on a plain-text layout,
// and two position lookups near the end of the laid out line.
void wholeBlock(const QString &text, const QFont &font, qreal tabDistance)
{
    QTextDocument document;
    auto layout = new QPlainTextDocumentLayout(&document);
    document.setDocumentLayout(layout);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabDistance);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    QTextBlock block = document.firstBlock();
    layout->blockBoundingRect(block);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QElapsedTimer clock;
    clock.start();
    cursor.insertText(QStringLiteral("x"));
    layout->blockBoundingRect(block);
    const qint64 keystroke = clock.elapsed();
    block.layout()->setCacheEnabled(true);
    const QTextLine line = block.layout()->lineAt(0);
    line.cursorToX(block.length() - 2);
    clock.restart();
    for (int i = 0; i < 5; ++i) {
        line.cursorToX(block.length() - 2);
        line.cursorToX(block.length() - 3);
    }
    std::printf("  whole block: keystroke %lld ms, two lookups %.1f ms\n", keystroke,
                clock.nsecsElapsed() / 5e6);
    std::fflush(stdout);
}

void measure(const char *name, const QString &text, bool highlight)
{
    TestLib::SettingsEnvironment environment;
    environment.setUp();
    TextDocumentPtr document(new TextDocument);
    document->setPlainText(text);
    if (highlight)
        document->setSyntaxHighlighter(new TestLib::TokenHighlighter);
    TextEditorWidget widget;
    // Unwrapped from the start: wrapping the line is a benchmark of its own.
    widget.setLineWrapMode(QPlainTextEdit::NoWrap);
    widget.setTextDocument(document);
    FontSettings fontSettings = document->fontSettings();
    fontSettings.setFamily(QStringLiteral("DejaVu Sans Mono"));
    fontSettings.setFontSize(10);
    document->setFontSettings(fontSettings);
    DisplaySettings display;
    display.m_textWrapping = false;
    display.m_highlightCurrentLine = true;
    widget.setDisplaySettings(display);
    widget.resize(800, 600);
    widget.show();
    QTest::qWaitForWindowExposed(&widget);
    if (highlight)
        document->syntaxHighlighter()->rehighlight();
    QApplication::processEvents();

    std::printf("%s (%d characters)\n", name, int(text.size()));
    std::fflush(stdout);
    QTextCursor cursor = widget.textCursor();
    cursor.movePosition(QTextCursor::EndOfBlock);
    widget.setTextCursor(cursor);
    widget.ensureCursorVisible();
    widget.viewport()->grab();

    QElapsedTimer clock;
    clock.start();
    const int keystrokes = 5;
    for (int i = 0; i < keystrokes; ++i) {
        QTest::keyClick(&widget, Qt::Key_X);
        widget.viewport()->grab();
    }
    const double keystroke = clock.nsecsElapsed() / 1e6 / keystrokes;
    clock.restart();
    for (int i = 0; i < 10; ++i)
        widget.viewport()->grab();
    const double paint = clock.nsecsElapsed() / 1e7;
    std::printf("  editor: keystroke with its repaint %.1f ms, paint %.1f ms, "
                "horizontal range %d px\n",
                keystroke, paint, widget.horizontalScrollBar()->maximum());

    // The cursor blinks only in the active window's focus widget.
    widget.activateWindow();
    widget.setFocus();
    QApplication::setCursorFlashTime(1000);
    QApplication::processEvents();
    const double cpu = cpuSeconds();
    clock.restart();
    QTest::qWait(4000);
    std::printf("  blinking: %.1f %% of a core\n",
                100 * (cpuSeconds() - cpu) / (clock.nsecsElapsed() / 1e9));
    std::fflush(stdout);

    wholeBlock(text, document->fontSettings().font(),
               document->document()->defaultTextOption().tabStopDistance());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (only.isEmpty() || only == "tabs")
        measure("tabs", "int x;" + QString(1000000, QLatin1Char('\t')) + "int y;", false);
    if (only.isEmpty() || only == "minified")
        measure("minified", repeated("int f%1(int a){return a*2+g(a,\"s t\");}", 1660000), true);
    if (only.isEmpty() || only == "angles")
        measure("angles", QStringLiteral("a<").repeated(2400000), false);
    return 0;
}
