// Typing in a 20,000-line TARN file in the Tarn editor: for plain keys and
// for keys that change the state carried to the next lines ("{", "/*", a
// quote) at the start, the middle and the end, the highlightBlock calls and
// the milliseconds until the keystroke's synchronous work has returned.
// Limit: 16 ms a keystroke. No peers: absolute bounds.
// Run by hand: bench_tarneditor

#include <testlib/benchreport.h>
#include <testlib/countinghighlighter.h>

#include <tarnprojectmanager/tarneditor.h>
#include <tarnprojectmanager/tarnhighlighter.h>

#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <core/find/searchresultwindow.h>
#include <extensionsystem/pluginmanager.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace TarnProjectManager;

namespace {

using CountingHighlighter = TestLib::CountingHighlighter<Highlighter>;

// Modules of products with nested blocks, lists, strings and comments, as a
// large project file has them.
const char *const module[] = {
    "# module %1: the libraries and tools of one part",
    "submod part%1",
    "type Mode%1 = ($debug, $release, $profile)",
    "var mode%1 : Mode%1 = $release",
    "var name%1 = \"part%1 \\\"core\\\"\"",
    "/* options of the products below;",
    "   kept together */",
    "let lib%1 : Library {",
    "    .sources += [ ./src/a%1.cpp ./src/b%1.cpp",
    "                  ./src/c%1.cpp ]",
    "    .include_dirs += ./include",
    "    .defines += [ \"LEVEL=%1\" \"NAME=\\\"x\\\"\" ]",
    "    if mode%1 == $debug {",
    "        .cflags += [ \"-g\" \"-O0\" ] # no optimisation",
    "    } else {",
    "        .cflags += \"-O2\"",
    "    }",
    "}",
    "let tool%1! : Executable {",
    "    .sources += ./tool%1.cpp",
    "    .deps += [ lib%1 ]",
    "    .count = %1 + 2 * (3 - 1)",
    "}",
    "",
};
// typeKeys uses this to find the start of a module, and counts on the entry at index 2 being the
// "type" line.
const int moduleLines = int(sizeof module / sizeof *module);

QByteArray tarnText(int lines)
{
    QByteArray text;
    for (int line = 0; line < lines; ++line)
        text += QByteArray(module[line % moduleLines])
                        .replace("%1", QByteArray::number(line / moduleLines)) + '\n';
    return text;
}

// Until the slices after the synchronous part have coloured the rest.
void waitForIdleHighlighter(CountingHighlighter *highlighter)
{
    // Idle is inferred from the call counter: five rounds in a row without a new call. One call in
    // a round starts the count again, so slices with short pauses between them are waited for.
    // Each round waits at least 20 ms, and the loop gives up after 60 seconds.
    int quietRounds = 0;
    QElapsedTimer clock;
    clock.start();
    while (quietRounds < 5 && clock.elapsed() < 60000) {
        const int before = highlighter->calls;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(20);
        quietRounds = highlighter->calls == before ? quietRounds + 1 : 0;
    }
}

struct Keystroke
{
    const char *name;
    const char *keys; // the last one is timed; the others set it up
};

void typeKeys(EditorWidget *widget, CountingHighlighter *highlighter, const Keystroke &stroke,
              const char *where, double fraction, int runs)
{
    QTextDocument *doc = widget->document();
    std::vector<double> ms;
    std::vector<int> calls;
    const QByteArray keys(stroke.keys);
    for (int run = 0; run < runs; ++run) {
        // A "type" line of a module: no brace or quote of its own to pair with.
        const int near = int((doc->blockCount() - 1) * fraction);
        // Rounds down to the start of a module and adds 2. With 20,001 blocks and fraction 0.5,
        // near is 10000, 10000 % 24 is 16, and the line is 9986. Fraction 1.0 gives 19994, still
        // inside the shortened last module.
        const int line = near - near % moduleLines + 2;
        QTextCursor cursor(doc->findBlockByNumber(line));
        cursor.movePosition(QTextCursor::StartOfBlock);
        widget->setTextCursor(cursor);
        // Remembered before the set-up keys, so that the undo loop takes those back along with the
        // timed one.
        const int stepsBefore = doc->availableUndoSteps();
        for (int i = 0; i < keys.size() - 1; ++i)
            QTest::keyClick(widget, keys.at(i));
        // Colouring still pending from the set-up keys must finish before the counter is cleared,
        // or it would be charged to the timed key.
        waitForIdleHighlighter(highlighter);
        highlighter->calls = 0;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(widget, keys.back());
        // Time and calls are both taken before the event loop is run again, so slices deferred to
        // later turns are left out of both.
        ms.push_back(clock.nsecsElapsed() / 1e6);
        calls.push_back(highlighter->calls);
        waitForIdleHighlighter(highlighter);
        // Goes by the number of undo steps rather than keys, as one keystroke may leave more than
        // one step.
        while (doc->availableUndoSteps() > stepsBefore)
            doc->undo();
        // Undoing changes the text and triggers colouring again, which must not run into the next
        // run.
        waitForIdleHighlighter(highlighter);
    }
    const double median = TestLib::median(ms);
    const QByteArray what = QString("key %1 at the %2: %3 highlightBlock calls, median")
            .arg(stroke.name).arg(where).arg(TestLib::median(calls)).toUtf8();
    // The verdict rests on the median, and a median of exactly 16 ms is already marked. The worst
    // run is printed for information, and neither changes the exit code.
    std::printf("%-60s %9.3f ms  (limit 16 ms; worst %.3f ms)%s\n", what.constData(), median,
                *std::max_element(ms.begin(), ms.end()), median < 16 ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin. A value
    // given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Moves the standard writable locations to test directories, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(tarnprojectmanager);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // These objects live on the stack and are destroyed in reverse order, so the editor created
    // further down goes before the factory and the managers.
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
                new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    Core::ActionManager actionManager;
    // Opening a file reports its progress.
    Core::Internal::ProgressManagerPrivate progressManager;
    progressManager.init();
    ProjectExplorer::SessionManager session;
    TextEditor::TextEditorSettings settings;
    Core::EditorManager editorManager(nullptr);
    Core::SearchResultWindow results(new QWidget);
    EditorFactory factory;

    const int lines = 20000;
    const QString fileName = dir.filePath("TARN");
    {
        // The inner scope closes the file, which flushes what QFile has buffered, before the
        // editor reads it.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(tarnText(lines)) < 0)
            return 1;
    }
    std::unique_ptr<Core::IEditor> editor(factory.createEditor());
    QString error;
    if (!editor || editor->document()->open(&error, fileName, fileName)
                       != Core::IDocument::OpenResult::Opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(fileName), qPrintable(error));
        return 1;
    }
    auto widget = qobject_cast<EditorWidget *>(editor->widget());
    auto document = qobject_cast<TextEditor::TextDocument *>(editor->document());
    if (!widget || !document)
        return 1;
    // The editor's own highlighter, counted.
    auto highlighter = new CountingHighlighter;
    // Installed once the file is open, so the count printed below covers this highlighter's
    // colouring from its installation until it goes idle.
    document->setSyntaxHighlighter(highlighter);
    widget->resize(900, 700);
    widget->show();
    waitForIdleHighlighter(highlighter);
    // The block count is one more than the lines written, 20,001, because the text ends in a
    // newline and an empty block follows it.
    std::printf("  %d lines, %d highlighted while opening\n", widget->document()->blockCount(),
                highlighter->calls);

    TestLib::reportMachineLoad("before");
    const Keystroke strokes[] = {
        {"x", "x"},
        {"{", "{"},
        {"/*", "/*"},
        {"quote", "\""},
    };
    // Paired by index with the fractions below; the loop bound of 3 has to follow if a position is
    // added.
    const char *where[] = {"start", "middle", "end"};
    const double fractions[] = {0.0, 0.5, 1.0};
    // Four strokes at three positions with nine runs each make 108 timed keystrokes.
    for (const Keystroke &stroke : strokes) {
        for (int i = 0; i < 3; ++i)
            typeKeys(widget, highlighter, stroke, where[i], fractions[i], 9);
    }
    TestLib::reportMachineLoad("after");
    return 0;
}
