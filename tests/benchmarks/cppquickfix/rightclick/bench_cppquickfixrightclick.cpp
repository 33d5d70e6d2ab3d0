// The right-click menu at an undeclared name, run by hand:
//   bench_cppquickfixrightclick [--headers H] [--classes C] [--functions F] [--runs R]
// H generated headers (50 by default) of C classes each (1,000), all indexed
// by the real model manager, one more indexed header that nothing includes,
// and one source of F functions (4,000, five lines each: 20k lines) that
// includes the others. Halfway down, a function uses a name declared nowhere
// and a class of the header not included. The source opens in a C++ editor;
// once its semantic information is current, the context menu with its
// "&Refactor" entries is built as a right-click builds it (marks updated
// synchronously, every registered factory asked, the classes filter
// searched) at each of the two names, R times (20). Reported: the first
// menu and the median and maximum of the runs (goal: at most 100 ms), then
// each factory's median time at the same spots, asked through the
// provider's list.

#include <cppeditor/cppeditorplugin.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppquickfix.h>
#include <cppeditor/cppquickfixassistant.h>

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>
#include <testlib/generatedcppproject.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QTextCursor>

#include <cstdio>
#include <memory>
#include <vector>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppQuickFixInterface;

// Outside any namespace, as the resource's init function is.
static void initCppEditorResources()
{
    // The MIME types of C and C++ files.
    Q_INIT_RESOURCE(cppeditor);
}

namespace {

struct Sizes
{
    int headers = 50;
    int classes = 1000;
    int functions = 4000;
    int runs = 20;
};

QByteArray sourceText(const Sizes &sizes)
{
    QByteArray text = TestLib::generatedIncludes(sizes.headers);
    for (int f = 0; f < sizes.functions; ++f) {
        const QByteArray type = TestLib::generatedClassFor(f, sizes.headers, sizes.classes);
        const QByteArray n = QByteArray::number(f);
        if (f == sizes.functions / 2) {
            text += "int middle(const " + type + " &o)\n{\n"
                    "    SpareWidget *widget = nullptr;\n"
                    "    undeclaredTotal = o.value(" + n + ");\n"
                    "    return undeclaredTotal + (widget != nullptr);\n}\n\n";
        }
        text += "int f" + n + "(const " + type + " &o)\n{\n";
        text += f ? "    return o.value(" + n + ") + f" + QByteArray::number(f - 1) + "(o) * 0;\n"
                  : "    return o.value(0);\n";
        text += "}\n\n";
    }
    return text;
}

struct Spot
{
    const char *what;
    int position;
};

void placeCursor(CppEditorWidget *widget, int position)
{
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(position);
    widget->setTextCursor(cursor);
}

int refactorEntries(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->menu()->title() == QLatin1String("&Refactor"))
            return action->menu()->actions().size();
    }
    return -1;
}

void reportRuns(const char *what, const std::vector<double> &ms, double limitMs)
{
    const double p50 = TestLib::median(ms);
    const double max = ms.empty() ? -1.0 : *std::max_element(ms.begin(), ms.end());
    std::printf("%-60s p50 %7.1f ms  max %7.1f ms  (limit %.0f ms)%s\n", what, p50, max, limitMs,
                max <= limitMs ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    initCppEditorResources();

    Sizes sizes;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const int value = arguments.at(i + 1).toInt();
        if (arguments.at(i) == "--headers")
            sizes.headers = std::max(1, value);
        else if (arguments.at(i) == "--classes")
            sizes.classes = std::max(1, value);
        else if (arguments.at(i) == "--functions")
            sizes.functions = std::max(2, value);
        else if (arguments.at(i) == "--runs")
            sizes.runs = std::max(1, value);
    }

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    QStringList names = TestLib::writeGeneratedHeaders(project, sizes.headers, sizes.classes);
    if (names.isEmpty())
        return 1;
    if (!project.write("spare/sparewidget.h", "#pragma once\nclass SpareWidget\n{\n};\n"))
        return 1;
    names << "spare/sparewidget.h";
    const QByteArray source = sourceText(sizes);
    if (!project.write("main.cpp", source))
        return 1;
    names << "main.cpp";
    std::printf("%d headers, %d classes indexed; main.cpp: %d lines\n", sizes.headers + 1,
                sizes.headers * sizes.classes + 1, int(source.count('\n')));
    TestLib::reportMachineLoad("before indexing");

    QElapsedTimer indexing;
    indexing.start();
    if (!project.index(names, 20 * 60 * 1000)) {
        std::fprintf(stderr, "indexing did not finish\n");
        return 1;
    }
    std::printf("%-60s %7lld ms\n", "index the files", indexing.elapsed());

    CppEditorWidget *widget = project.open("main.cpp", 20 * 60 * 1000);
    if (!widget) {
        std::fprintf(stderr, "main.cpp did not open in a C++ editor in time\n");
        return 1;
    }
    const std::vector<Spot> spots = {
        {"undeclared variable", TestLib::FollowSymbolProject::position(
                 widget->document(), "undeclaredTotal =", 3)},
        {"class of a header not included", TestLib::FollowSymbolProject::position(
                 widget->document(), "SpareWidget *", 3)},
    };
    for (const Spot &spot : spots) {
        if (spot.position < 0) {
            std::fprintf(stderr, "no spot for the %s\n", spot.what);
            return 1;
        }
    }

    const auto provider = CppEditor::Internal::CppEditorPlugin::instance()->quickFixProvider();
    const QList<TextEditor::QuickFixFactory *> factories = provider->quickFixFactories();
    std::printf("%d factories registered\n", int(factories.size()));
    TestLib::reportMachineLoad("before the menus");

    for (const Spot &spot : spots) {
        placeCursor(widget, spot.position);
        std::vector<double> ms;
        int entries = -1;
        for (int run = 0; run <= sizes.runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<QMenu> menu(widget->createRefactorMenu(nullptr));
            const double elapsed = timer.nsecsElapsed() / 1e6;
            if (run == 0) {
                entries = refactorEntries(menu.get());
                const QByteArray what = QByteArray("right-click, first, at the ") + spot.what;
                TestLib::reportTime(what.constData(), qint64(elapsed + 0.5), 100);
            } else {
                ms.push_back(elapsed);
            }
        }
        const QByteArray what = QByteArray("right-click at the ") + spot.what;
        reportRuns(what.constData(), ms, 100);
        std::printf("  \"&Refactor\" entries: %d (the rename command included)\n", entries);

        // The request as the menu makes it, then each factory on its own.
        std::vector<double> requestMs;
        std::vector<std::vector<double>> factoryMs(size_t(factories.size()));
        std::vector<int> offers(size_t(factories.size()), 0);
        for (int run = 0; run < sizes.runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const QSharedPointer<const TextEditor::AssistInterface> interface(
                        new CppQuickFixInterface(widget, TextEditor::Explicit));
            requestMs.push_back(timer.nsecsElapsed() / 1e6);
            for (int i = 0; i < factories.size(); ++i) {
                TextEditor::QuickFixOperations operations;
                QElapsedTimer factoryTimer;
                factoryTimer.start();
                factories.at(i)->matchingOperations(interface, operations);
                factoryMs[size_t(i)].push_back(factoryTimer.nsecsElapsed() / 1e6);
                offers[size_t(i)] = operations.size();
            }
        }
        std::printf("  %-58s %8.3f ms\n", "request (semantic info, snapshot, path)",
                    TestLib::median(requestMs));
        double sum = 0;
        for (int i = 0; i < factories.size(); ++i) {
            const double median = TestLib::median(factoryMs[size_t(i)]);
            sum += median;
            std::printf("  %2d %-55s %8.3f ms  %d offered\n", i + 1,
                        factories.at(i)->metaObject()->className(), median, offers[size_t(i)]);
        }
        std::printf("  %-58s %8.3f ms\n", "all factories (sum of medians)", sum);
    }

    project.tearDown();
    return 0;
}
