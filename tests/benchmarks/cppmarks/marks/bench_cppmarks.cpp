// The marks of a member used throughout a file, run by hand:
//   bench_cppmarks [--uses N] [--runs R]
// A generated file has two members, each used N times (2000 by default) in
// functions of ten uses each; it is opened in a real C++ editor, and the
// cursor is put on a use of one member, then of the other, R times (10).
// Reported: the time from the cursor's stop to the marks of all N uses (the
// editor waits 500 ms for the cursor to rest, then searches in the
// background), the longest stall of the GUI thread meanwhile (gaps between
// the ticks of a 1 ms timer; goal: none over 16 ms), and the synchronous
// update that the context menu makes, which blocks by design. The longest
// paint of the editor is shown apart: it is the text editor's, not the
// marking's.

#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppuseselectionsupdater.h>

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <vector>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppUseSelectionsUpdater;
using TextEditor::TextEditorWidget;

namespace {

const int usesPerFunction = 10;

QByteArray generatedSource(int uses)
{
    QByteArray text = "struct Big\n{\n";
    const int functions = (uses + usesPerFunction - 1) / usesPerFunction;
    for (int f = 0; f < functions; ++f)
        text += "    int f" + QByteArray::number(f) + "(int a);\n";
    text += "    int counter = 0;\n    int total = 0;\n};\n\n";
    // The declarations above are uses too.
    int left = uses - 1;
    for (int f = 0; f < functions; ++f) {
        const int here = qMin(usesPerFunction, left);
        left -= here;
        text += "int Big::f" + QByteArray::number(f) + "(int a)\n{\n    int local = a;\n";
        for (int i = 0; i < here; ++i)
            text += "    counter += local;\n    total -= local;\n";
        text += "    return local;\n}\n\n";
    }
    return text;
}

int intArgument(const QStringList &arguments, const QString &name, int fallback)
{
    const int index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size()
            ? arguments.at(index + 1).toInt() : fallback;
}

// The longest paint event of a widget, which the stalls include.
class PaintTimer : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inPaint)
            return false;
        m_inPaint = true;
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(watched, event);
        const double ms = timer.nsecsElapsed() / 1e6;
        longestMs = qMax(longestMs, ms);
        sinceTickMs += ms;
        m_inPaint = false;
        return true;
    }

    double longestMs = 0;
    double sinceTickMs = 0;

private:
    bool m_inPaint = false;
};

bool marksShown(const CppEditorWidget *widget, const QString &name, int count)
{
    const QList<QTextEdit::ExtraSelection> selections
            = widget->extraSelections(TextEditorWidget::CodeSemanticsSelection);
    return selections.size() == count && selections.first().cursor.selectedText() == name;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = app.arguments();
    const int uses = qMax(2, intArgument(arguments, "--uses", 2000));
    const int runs = qMax(1, intArgument(arguments, "--runs", 10));

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    const QByteArray source = generatedSource(uses);
    if (!project.write("big.cpp", source) || !project.index({"big.cpp"})) {
        std::fprintf(stderr, "cannot write or index big.cpp\n");
        return 1;
    }
    CppEditorWidget *widget = project.open("big.cpp");
    if (!widget) {
        std::fprintf(stderr, "cannot open big.cpp\n");
        return 1;
    }
    widget->resize(1000, 800);
    widget->show();
    // Settle what opening started (the first marks included).
    TestLib::waitUntil([widget] { return widget->isSemanticInfoValid(); }, 60000);

    TestLib::reportMachineLoad("before");
    std::printf("%d lines, %d uses of each member, %d runs\n",
                int(source.count('\n')), uses, runs);

    PaintTimer paintTimer;
    widget->viewport()->installEventFilter(&paintTimer);
    std::vector<double> toMarks;
    double longestStall = 0;
    double longestMarkingStall = 0;
    double longestStallOutsidePaint = 0;
    bool allShown = true;
    for (int run = 0; run < runs; ++run) {
        const QString name = run % 2 ? QStringLiteral("total") : QStringLiteral("counter");
        // A use in the middle of the file.
        const int at = TestLib::FollowSymbolProject::position(
                    widget->document(), "    " + name + " ", 4, uses / 2);
        QTextCursor cursor = widget->textCursor();
        cursor.setPosition(at);

        QEventLoop loop;
        QElapsedTimer clock;
        double lastTick = 0;
        double shownAt = -1;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            longestStall = qMax(longestStall, now - lastTick);
            // From the end of the rest on, the stalls are the marking's.
            if (now >= 490) {
                longestMarkingStall = qMax(longestMarkingStall, now - lastTick);
                longestStallOutsidePaint = qMax(longestStallOutsidePaint,
                                                now - lastTick - paintTimer.sinceTickMs);
            }
            paintTimer.sinceTickMs = 0;
            lastTick = now;
            if (marksShown(widget, name, uses)) {
                shownAt = now;
                loop.quit();
            }
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        // The jump itself (scrolling there) is no part of the marking.
        widget->setTextCursor(cursor);
        paintTimer.sinceTickMs = 0;
        clock.start();
        ticker.start();
        loop.exec();
        if (shownAt < 0) {
            allShown = false;
            break;
        }
        toMarks.push_back(shownAt);
    }

    widget->viewport()->removeEventFilter(&paintTimer);

    // The context menu's path, on the GUI thread.
    CppUseSelectionsUpdater updater(widget);
    const std::vector<double> synchronous = TestLib::timedRuns(runs, [&] {
        updater.update(CppUseSelectionsUpdater::Synchronous);
    });

    TestLib::reportMachineLoad("after");
    if (!allShown) {
        std::printf("the marks of all %d uses did not come\n", uses);
        return 1;
    }
    TestLib::reportTime("cursor stop to marks, median (incl. the 500 ms rest)",
                        qint64(TestLib::median(toMarks)), 1000);
    TestLib::reportTime("cursor stop to marks, p95 (incl. the 500 ms rest)",
                        qint64(TestLib::percentile(toMarks, 0.95)), 1000);
    TestLib::reportTime("longest GUI-thread stall, cursor stop to marks", qint64(longestStall), 17);
    TestLib::reportTime("longest GUI-thread stall from the rest's end to the marks",
                        qint64(longestMarkingStall), 17);
    TestLib::reportTime("  the same, the editor's paint left out",
                        qint64(longestStallOutsidePaint), 17);
    TestLib::reportTime("longest paint of the editor meanwhile (in the stall)",
                        qint64(paintTimer.longestMs), 17);
    TestLib::reportTime("synchronous update (context menu), median",
                        qint64(TestLib::median(synchronous)), 250);
    return 0;
}
