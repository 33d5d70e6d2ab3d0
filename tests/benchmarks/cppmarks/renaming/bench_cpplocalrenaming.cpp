// Local renaming in the C++ editor, run by hand:
//   bench_cpplocalrenaming [--uses N] [--keys K] [--rate PER_SECOND]
// A file with a function whose local is used N times (300 by default) is
// opened in a C++ editor; the renaming mode starts on its declaration and K
// keys (40: half letters typed at the end of the name, then as many
// Backspaces) go through it at RATE per second (20). Reported: the time of
// each keystroke (the key, the copy into every other use, the repaint;
// goal: p95 at most 16 ms), the GUI thread's longest stall while typing,
// and the time to start the mode, to end it and to undo the renaming.

#include <cppeditor/cpplocalrenaming.h>

#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using CppEditor::Internal::CppLocalRenaming;

// Outside any namespace, as the resource's init function is.
static void initCppEditorResources()
{
    Q_INIT_RESOURCE(cppeditor);
}

namespace {

QByteArray generatedText(int uses)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "int helper" + n + "(int a)\n{\n    return a + " + n + ";\n}\n\n";
    }
    text += "int compute(int seed)\n{\n    int value = seed;\n";
    for (int i = 0; i < uses - 2; ++i) {
        const QByteArray n = QByteArray::number(i % 300);
        text += "    value += helper" + n + "(" + n + ");\n";
    }
    text += "    return value;\n}\n";
    return text;
}

int intArgument(const QStringList &arguments, const QString &name, int fallback)
{
    const int index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size()
            ? arguments.at(index + 1).toInt() : fallback;
}

// The whole-word uses of the name, as the use-selections updater gives them.
QList<QTextEdit::ExtraSelection> usesOf(TextEditor::TextEditorWidget *widget, const QString &name)
{
    QList<QTextEdit::ExtraSelection> selections;
    const QTextCharFormat format = widget->textDocument()->fontSettings()
            .toTextCharFormat(TextEditor::C_OCCURRENCES);
    const QRegularExpression word(QLatin1String("\\b") + name + QLatin1String("\\b"));
    auto it = word.globalMatch(widget->toPlainText());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(widget->document());
        selection.cursor.setPosition(match.capturedEnd());
        selection.cursor.setPosition(match.capturedStart(), QTextCursor::KeepAnchor);
        selection.format = format;
        selections << selection;
    }
    return selections;
}

double longest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    initCppEditorResources();
    const QStringList arguments = app.arguments();
    const int uses = qMax(3, intArgument(arguments, "--uses", 300));
    const int keys = qMax(2, intArgument(arguments, "--keys", 40));
    const int rate = qMax(1, intArgument(arguments, "--rate", 20));

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    if (!project.write("renaming.cpp", generatedText(uses)) || !project.index({"renaming.cpp"})) {
        std::fprintf(stderr, "cannot write or index the file\n");
        return 1;
    }
    CppEditor::Internal::CppEditorWidget *widget = project.open("renaming.cpp");
    if (!widget) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    widget->resize(1000, 800);
    widget->show();
    TestLib::waitUntil([] { return false; }, 500);
    TestLib::reportMachineLoad("before");

    // The editor's keys go through a renaming of the benchmark's own; the
    // editor handles what it lets through as it handles any key.
    CppLocalRenaming renaming(widget);
    QObject::connect(widget->document(), &QTextDocument::contentsChange,
                     &renaming, &CppLocalRenaming::onContentsChangeOfEditorWidgetDocument);
    QObject::connect(&renaming, &CppLocalRenaming::processKeyPressNormally,
                     [widget](QKeyEvent *e) { QCoreApplication::sendEvent(widget, e); });

    const QString original = widget->toPlainText();
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(TestLib::FollowSymbolProject::position(widget->document(), "int value") + 9);
    widget->setTextCursor(cursor);
    widget->centerCursor();
    widget->viewport()->repaint();

    QElapsedTimer timer;
    timer.start();
    renaming.updateSelectionsForVariableUnderCursor(usesOf(widget, "value"));
    const bool started = renaming.start();
    widget->viewport()->repaint();
    const double startMs = timer.nsecsElapsed() / 1e6;
    if (!started || usesOf(widget, "value").size() != uses) {
        std::fprintf(stderr, "the renaming did not start on %d uses\n", uses);
        return 1;
    }

    QElapsedTimer sinceTick;
    std::vector<double> gaps;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        gaps.push_back(sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    const int letters = keys / 2;
    int pressed = 0;
    bool allUsesFollowed = true;
    std::vector<double> keystrokes;
    std::vector<double> repaints;
    QTimer keyboard;
    keyboard.setTimerType(Qt::PreciseTimer);
    keyboard.setInterval(1000 / rate);
    QObject::connect(&keyboard, &QTimer::timeout, [&] {
        QElapsedTimer key;
        key.start();
        if (pressed < letters) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QLatin1String("x"));
            renaming.handleKeyPress(&event);
        } else {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            renaming.handleKeyPress(&event);
        }
        const qint64 handled = key.nsecsElapsed();
        widget->viewport()->repaint();
        keystrokes.push_back(key.nsecsElapsed() / 1e6);
        repaints.push_back((key.nsecsElapsed() - handled) / 1e6);
        if (++pressed == letters) {
            const QString renamed = QLatin1String("value") + QString(letters, QLatin1Char('x'));
            allUsesFollowed = widget->toPlainText().count(renamed) == uses;
        }
        if (pressed == keys)
            keyboard.stop();
    });

    sinceTick.start();
    heartbeat.start();
    keyboard.start();
    TestLib::waitUntil([&] { return pressed == keys; }, 10 * 60 * 1000);
    TestLib::waitUntil([] { return false; }, 300);
    heartbeat.stop();

    timer.restart();
    renaming.stop();
    widget->viewport()->repaint();
    const double stopMs = timer.nsecsElapsed() / 1e6;

    // The Backspaces went back to the original name; typing once more and
    // undoing that shows the undo of a whole renaming.
    renaming.start();
    for (int i = 0; i < letters; ++i) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QLatin1String("y"));
        renaming.handleKeyPress(&event);
    }
    renaming.stop();
    timer.restart();
    widget->undo();
    widget->viewport()->repaint();
    const double undoMs = timer.nsecsElapsed() / 1e6;
    const bool undone = widget->toPlainText() == original;

    std::printf("%d uses, %d keys at %d per second\n", uses, keys, rate);
    std::printf("%-44s %8s\n", "every use followed the typing", allUsesFollowed ? "yes" : "NO");
    std::printf("%-44s %8s\n", "one undo restored the text", undone ? "yes" : "NO");
    const double p95 = TestLib::percentile(keystrokes, 0.95);
    std::printf("%-44s %8.2f ms  (goal <= 16)\n", "keystroke p95", p95);
    std::printf("%-44s %8.2f ms\n", "keystroke median", TestLib::median(keystrokes));
    std::printf("%-44s %8.2f ms\n", "of which the repaint, median", TestLib::median(repaints));
    std::printf("%-44s %8.2f ms\n", "keystroke longest", longest(keystrokes));
    std::printf("%-44s %8.1f ms  (goal <= 16)\n", "longest GUI gap while typing", longest(gaps));
    std::printf("%-44s %8d of %d\n", "GUI gaps over 16 ms", int(std::count_if(
                    gaps.begin(), gaps.end(), [](double gap) { return gap > 16; })),
                int(gaps.size()));
    std::printf("%-44s %8.2f ms\n", "start on all uses", startMs);
    std::printf("%-44s %8.2f ms\n", "stop", stopMs);
    std::printf("%-44s %8.2f ms\n", "undo of the renaming", undoMs);
    TestLib::reportMachineLoad("after");

    project.tearDown();
    return allUsesFollowed && undone ? 0 : 1;
}
