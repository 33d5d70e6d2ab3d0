// The "Files on Disk" scope as the find dialog runs it, until the results
// pane has every hit: a common word in a header tree (by default
// /usr/include, *.cpp and *.h), plain and as a regular expression, beside
// `rg --vimgrep` on the same files when ripgrep is installed, spawned as
// from a shell (goal: at most 1.5 times its time). Then the peak memory of
// a search with 20 large modified documents open, and the longest stall of
// the GUI thread while 50,000 files are searched (a 1 ms timer notes the
// gaps between its ticks).
//
//   bench_findinfiles [tree [word [--ripgrep-only]]]

#include <testlib/benchreport.h>
#include <testlib/panesearch.h>
#include <testlib/texteditorpluginenvironment.h>

#include <core/editormanager/editormanager.h>
#include <core/find/findflags.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/findinfiles.h>
#include <texteditor/texteditorwidget.h>
#include <utils/filesearch.h>
#include <utils/fileutils.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

using namespace Core;
using TestLib::median;

namespace {

const char patterns[] = "*.cpp,*.h";

struct Run
{
    double ms = -1;
    int hits = -1;
    double longestStallMs = 0;
};

// One search through the scope, from the find dialog's request until the
// last hit is in the pane.
Run search(TextEditor::FindInFiles *scope, const QString &directory, const QString &text,
           FindFlags flags)
{
    scope->setDirectory(Utils::FileName::fromString(directory));
    const TestLib::PaneSearch pane = TestLib::searchIntoPane(scope, text, flags);
    return {pane.ms, pane.hits, pane.longestStallMs};
}

// ripgrep on the same files, one output line per match as the pane has:
// symbolic links followed and case ignored, as the scope does by default.
// Spawned as from a shell; its output goes to outputFile.
Run ripgrep(const QString &rg, const QString &directory, const QString &text, bool regExp,
            const QString &outputFile)
{
    QStringList arguments = {"--vimgrep", "--no-config", "-L", "-i", "-g", "*.cpp", "-g", "*.h"};
    if (!regExp)
        arguments << "-F";
    arguments << "-e" << text << directory;
    const TestLib::SpawnedRun peer = TestLib::spawnedRun(rg, arguments, outputFile);
    Run run;
    run.ms = peer.ms;
    run.hits = peer.lines;
    return run;
}

// The search engine alone on the same files: no pane, no GUI thread work.
Run engineOnly(const QString &directory, const QString &text, FindFlags flags)
{
    const QStringList filters = QString::fromLatin1(patterns).split(QLatin1Char(','));
    auto files = new Utils::SubDirFileIterator({directory}, filters);
    const QTextDocument::FindFlags textFlags = textDocumentFlagsForFindFlags(flags);
    QElapsedTimer timer;
    timer.start();
    QFuture<Utils::FileSearchResultList> future = (flags & FindRegularExpression)
            ? Utils::searchFilesRegExp(text, files, textFlags)
            : Utils::searchFiles(text, files, textFlags);
    future.waitForFinished();
    Run run;
    run.ms = timer.nsecsElapsed() / 1e6;
    run.hits = 0;
    for (int i = 0; i < future.resultCount(); ++i)
        run.hits += future.resultAt(i).size();
    return run;
}

void compareWithRipgrep(TextEditor::FindInFiles *scope, const QString &tree, const QString &word,
                        const QString &scratch)
{
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    const struct { const char *name; QString text; FindFlags flags; } kinds[] = {
        {"plain", word, FindFlags()},
        {"regexp", word.left(1) + QLatin1Char('[') + word.mid(1, 1) + QLatin1Char(']')
                 + word.mid(2) + QLatin1String("\\b"), FindRegularExpression},
    };
    TestLib::reportMachineLoad("before the comparison");
    std::printf("%s, %s, medians of 5 (the first run warms the file cache):\n",
                qPrintable(tree), patterns);
    for (const auto &kind : kinds) {
        search(scope, tree, kind.text, kind.flags);
        QList<double> ours;
        QList<double> engine;
        QList<double> theirs;
        int hits = 0;
        int rgHits = -1;
        for (int round = 0; round < 5; ++round) {
            const Run run = search(scope, tree, kind.text, kind.flags);
            ours << run.ms;
            hits = run.hits;
            engine << engineOnly(tree, kind.text, kind.flags).ms;
            if (!rg.isEmpty()) {
                const Run rgRun = ripgrep(rg, tree, kind.text, kind.flags & FindRegularExpression,
                                          scratch + QLatin1String("/rg.out"));
                theirs << rgRun.ms;
                rgHits = rgRun.hits;
            }
        }
        const double oursMs = median(ours);
        std::printf("  %-7s %-14s %7.1f ms (engine %6.1f)  %6d hits", kind.name,
                    qPrintable(kind.text), oursMs, median(engine), hits);
        if (theirs.isEmpty()) {
            std::printf("   (rg not installed)\n");
            continue;
        }
        const double rgMs = median(theirs);
        std::printf("   rg %6.1f ms  %6d hits   ratio %.2f%s%s\n", rgMs, rgHits, oursMs / rgMs,
                    oursMs <= 1.5 * rgMs ? "" : "  OVER 1.5x",
                    rgHits == hits ? "" : "  HIT COUNTS DIFFER");
    }
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// 20 documents of 4 MB each, open and changed, so that the search reads
// the editors' text, not the files.
void memoryWithOpenDocuments(TextEditor::FindInFiles *scope, const QString &root)
{
    const QString folder = root + QLatin1String("/open");
    QDir().mkpath(folder);
    QByteArray contents;
    for (int line = 0; contents.size() < 4 * 1024 * 1024; ++line)
        contents += "    result += compute(value" + QByteArray::number(line)
                + ", \"needle\", other);\n";
    const qint64 startKiB = TestLib::peakMemoryKiB();
    for (int i = 0; i < 20; ++i) {
        const QString path = QStringLiteral("%1/doc%2.cpp").arg(folder).arg(i);
        if (!writeFile(path, contents))
            return;
        auto editor = qobject_cast<TextEditor::BaseTextEditor *>(EditorManager::openEditor(path));
        if (editor)
            editor->editorWidget()->appendPlainText(QStringLiteral("// changed"));
    }
    QCoreApplication::processEvents();
    const qint64 openKiB = TestLib::peakMemoryKiB();
    const Run run = search(scope, folder, QStringLiteral("changed"), FindFlags());
    const qint64 searchKiB = TestLib::peakMemoryKiB();
    std::printf("20 open changed documents of 4 MB: peak %lld MB before opening, %lld MB "
                "open, %lld MB after a search (%d hits, %.0f ms)\n",
                startKiB / 1024, openKiB / 1024, searchKiB / 1024, run.hits, run.ms);
    EditorManager::closeAllEditors(false);
}

bool makeTree(const QString &root, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("%1/d%2/s%3").arg(root).arg(i / 1000).arg(i / 100 % 10);
        if (i % 100 == 0 && !QDir().mkpath(dir))
            return false;
        QByteArray contents;
        for (int line = 0; line < 40; ++line)
            contents += "    int value" + QByteArray::number(line) + " = compute(input);\n";
        if (i % 7 == 0)
            contents += "    // the needle is here\n";
        if (!writeFile(QStringLiteral("%1/f%2.cpp").arg(dir).arg(i), contents))
            return false;
    }
    return true;
}

void stallOverManyFiles(TextEditor::FindInFiles *scope, const QString &root)
{
    const QString tree = root + QLatin1String("/tree");
    if (!makeTree(tree, 50000)) {
        std::printf("could not write the 50,000 files\n");
        return;
    }
    search(scope, tree, QStringLiteral("needle"), FindFlags());
    QList<double> stalls;
    QList<double> times;
    int hits = 0;
    for (int round = 0; round < 3; ++round) {
        const Run run = search(scope, tree, QStringLiteral("needle"), FindFlags());
        stalls << run.longestStallMs;
        times << run.ms;
        hits = run.hits;
    }
    std::printf("50,000 files: %.0f ms, %d hits; longest GUI stall %.1f ms (median of 3; "
                "worst %.1f ms)\n", median(times), hits, median(stalls),
                *std::max_element(stalls.begin(), stalls.end()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = app.arguments();
    const QString tree = arguments.value(1, QStringLiteral("/usr/include"));
    const QString word = arguments.value(2, QStringLiteral("static"));

    TestLib::TextEditorPluginEnvironment environment;
    QString error;
    if (!environment.setUp({}, &error)) {
        std::printf("cannot start the plugins: %s\n", qPrintable(error));
        return 1;
    }
    const QList<TextEditor::FindInFiles *> scopes
        = ExtensionSystem::PluginManager::objectsOfType<TextEditor::FindInFiles>();
    if (scopes.isEmpty())
        return 1;
    TextEditor::FindInFiles *scope = scopes.first();
    {
        QSettings settings(environment.dir.filePath("scope.ini"), QSettings::IniFormat);
        settings.setValue("FindInFiles/currentFilter", QLatin1String(patterns));
        scope->readSettings(&settings);
    }

    compareWithRipgrep(scope, tree, word, environment.dir.path());
    if (arguments.value(3) == QLatin1String("--ripgrep-only")) {
        environment.tearDown();
        return 0;
    }
    memoryWithOpenDocuments(scope, environment.dir.path());
    stallOverManyFiles(scope, environment.dir.path());
    environment.tearDown();
    return 0;
}
