// Editor commands on large documents:
//   - toggle-all folding on 200,000 lines with 20,000 regions (fold, unfold);
//   - a parenthesis match 200,000 lines away, through the editor (cursor moved
//     next to the bracket until the highlight shows) and through the layout's
//     matching alone, in both directions;
//   - Select All + Copy of 100,000 lines: time and peak memory (VmHWM).
// Limits: 200 ms; 50 ms; 1 s. No peers: absolute bounds.
// Run by hand: bench_texteditorcommands

#include <testlib/benchreport.h>
#include <testlib/foldingeditor.h>
#include <testlib/recordparentheses.h>

#include <texteditor/displaysettings.h>
#include <texteditor/textblockuserdata.h>
#include <texteditor/textdocument.h>
#include <texteditor/textdocumentlayout.h>
#include <texteditor/texteditorwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdio>
#include <memory>

using namespace TextEditor;

// Builds large documents in real editor widgets, runs one command at a time on them and hands the
// elapsed milliseconds with a limit to TestLib::reportTime. main calls three cases that share
// nothing but the text from codeLine and the process itself, whose peak memory makes their order
// matter. After each command a case checks that it had its effect and prints an indented note if
// not. Such a note does not change the exit code, which is 0 once the cases have run.
static QString codeLine(int line)
{
    return "    value_" + QString::number(line) + " = compute(value_"
            + QString::number(line % 97) + ", [" + QString::number(line) + "]);";
}

// One region every ten lines: a header and nine indented lines.
static QStringList foldableLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int line = 0; line < count; ++line)
        lines.append(line % 10 == 0 ? "void region_" + QString::number(line) + "()" : codeLine(line));
    return lines;
}

// Uses one editor for both steps: the first toggle folds and the second unfolds, so the order of
// the labels must follow the order of the toggles.
static void toggleFoldAll()
{
    TestLib::FoldingEditor editor(foldableLines(200000));
    // Events left over from building the editor are handled before the clock starts.
    QCoreApplication::processEvents();
    const char *what[] = {"toggle-all folding, 200,000 lines, 20,000 regions: fold",
                          "toggle-all folding, 200,000 lines, 20,000 regions: unfold"};
    for (const char *step : what) {
        QElapsedTimer clock;
        clock.start();
        editor.widget->toggleFoldAll();
        QCoreApplication::processEvents();
        TestLib::reportTime(step, clock.elapsed(), 200);
        // Block 1 is the first indented line under region_0, so it must be hidden after the fold.
        // The comparison is of pointers, which works because step is copied from the array itself.
        if (step == what[0] && editor.block(1).isVisible())
            std::printf("  the regions were not folded\n");
    }
    // The last generated line, 199,999, belongs to a region's body (199999 % 10 is 9), so it
    // becomes visible again only if the last region was unfolded too.
    if (!editor.widget->document()->lastBlock().isVisible())
        std::printf("  the last line is still hidden after unfolding\n");
}

// Moves the cursor and spins the event loop until a parenthesis selection lies more than 1000
// characters from it. The bracket beside the cursor therefore does not count, only a distant
// partner does. After 10 s it gives up and returns the elapsed time, which is far over the
// caller's limit and so shows as a miss.
static qint64 editorMatchMs(TextEditorWidget &widget, int position)
{
    QElapsedTimer clock;
    clock.start();
    QTextCursor cursor = widget.textCursor();
    cursor.setPosition(position);
    widget.setTextCursor(cursor);
    // With a highlight already shown the match runs from a zero timer.
    for (;;) {
        QCoreApplication::processEvents();
        const QList<QTextEdit::ExtraSelection> shown =
                widget.extraSelections(TextEditorWidget::ParenthesesMatchingSelection);
        bool far = false;
        for (const QTextEdit::ExtraSelection &sel : shown)
            far = far || qAbs(sel.cursor.position() - position) > 1000;
        if (far || clock.elapsed() > 10000)
            return clock.elapsed();
    }
}

static void parenthesisMatch()
{
    // "{" on the first line, its partner 200,000 lines below, balanced
    // brackets on every line between.
    QString text = "int main() {\n";
    for (int line = 1; line < 200000; ++line)
        text += codeLine(line) + '\n';
    text += "}\n";
    TextDocumentPtr document(new TextDocument);
    document->setPlainText(text);
    // Comes after setPlainText, because it works on the blocks the document has at that moment.
    TestLib::recordParentheses(document->document());
    TextEditorWidget widget;
    widget.setTextDocument(document);
    DisplaySettings display;
    // editorMatchMs and the settling loop below wait for this highlight; with the setting off they
    // would run until their time limits.
    display.m_highlightMatchingParentheses = true;
    display.m_animateMatchingParentheses = false;
    widget.setDisplaySettings(display);
    widget.resize(800, 600);
    widget.show();
    QApplication::setActiveWindow(&widget);
    widget.setFocus();
    QCoreApplication::processEvents();
    if (!widget.hasFocus())
        std::printf("  the editor has no focus: no match is highlighted\n");

    QTextDocument *doc = widget.document();
    // The offset is 11, just before the brace. The first block starts at position 0, so the index
    // in its text is also the position in the document.
    const int open = doc->firstBlock().text().indexOf('{');
    // The text ends in a newline, so the last block is empty and the one before it holds the
    // closing brace. Adding 1 puts the cursor just behind that brace.
    const int closeAfter = doc->lastBlock().previous().position() + 1;

    // A near match first, so the far one is not held back by the typing delay.
    QTextCursor near = widget.textCursor();
    // Block 1 starts at 13 and its bracket has index 21, which gives position 34.
    near.setPosition(doc->findBlockByNumber(1).position() + codeLine(1).indexOf('('));
    widget.setTextCursor(near);
    QElapsedTimer settle;
    settle.start();
    // Waits at most 2 s for the near highlight; after that the measurements go ahead without it.
    while (widget.extraSelections(TextEditorWidget::ParenthesesMatchingSelection).isEmpty()
           && settle.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    TestLib::reportTime("parenthesis match 200,000 lines down, editor",
                        editorMatchMs(widget, open), 50);
    TestLib::reportTime("parenthesis match 200,000 lines up, editor",
                        editorMatchMs(widget, closeAfter), 50);

    QTextCursor cursor(doc);
    // Starts before the opening brace, so a correct forward match ends its selection at
    // closeAfter, behind the partner.
    cursor.setPosition(open);
    QElapsedTimer clock;
    clock.start();
    TextBlockUserData::MatchType type = TextBlockUserData::matchCursorForward(&cursor);
    TestLib::reportTime("parenthesis match 200,000 lines down, layout", clock.elapsed(), 50);
    if (type != TextBlockUserData::Match || cursor.selectionEnd() != closeAfter)
        std::printf("  forward: no match (type %d, end %d)\n", int(type), cursor.selectionEnd());

    // Moving without keeping the anchor drops the selection made by the forward match. The
    // backward match then starts behind the closing brace and has to reach back to the opening
    // one.
    cursor.setPosition(closeAfter);
    clock.restart();
    type = TextBlockUserData::matchCursorBackward(&cursor);
    TestLib::reportTime("parenthesis match 200,000 lines up, layout", clock.elapsed(), 50);
    if (type != TextBlockUserData::Match || cursor.selectionStart() != open)
        std::printf("  backward: no match (type %d, start %d)\n", int(type), cursor.selectionStart());
}

static void selectAllAndCopy()
{
    QString text;
    for (int line = 0; line < 100000; ++line)
        text += codeLine(line) + '\n';
    TextDocumentPtr document(new TextDocument);
    document->setPlainText(text);
    text.clear();
    TextEditorWidget widget;
    widget.setTextDocument(document);
    widget.resize(800, 600);
    widget.show();
    QCoreApplication::processEvents();

    // VmHWM is a high-water mark that never falls while the process runs, so the difference is
    // only what the copy needs beyond the highest use so far.
    const qint64 peakBefore = TestLib::peakMemoryKiB();
    QElapsedTimer clock;
    clock.start();
    widget.selectAll();
    widget.copy();
    QCoreApplication::processEvents();
    // Taken before the memory is read, so that reading is not part of the time.
    const qint64 elapsed = clock.elapsed();
    const qint64 peakAfter = TestLib::peakMemoryKiB();
    TestLib::reportTime("select all + copy, 100,000 lines", elapsed, 1000);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    // A size of -1 means that the clipboard offered no data at all. The document's own count
    // includes the final paragraph separator.
    std::printf("  %d characters, clipboard text %d characters, html %d characters\n",
                document->document()->characterCount(), copied ? copied->text().size() : -1,
                copied ? copied->html().size() : -1);
    std::printf("  peak memory (VmHWM) before %lld KiB, after %lld KiB (+%lld KiB)\n",
                static_cast<long long>(peakBefore), static_cast<long long>(peakAfter),
                static_cast<long long>(peakAfter - peakBefore));
    // Lets go of the copied text before the next cases run.
    QApplication::clipboard()->clear();
}

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when the platform plugin is
    // chosen. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // Declared after the temporary directory and so destroyed before it, while the settings file's
    // folder still exists.
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));

    // First, while the peak memory is still that of the copy alone.
    selectAllAndCopy();
    toggleFoldAll();
    parenthesisMatch();
    return 0;
}
