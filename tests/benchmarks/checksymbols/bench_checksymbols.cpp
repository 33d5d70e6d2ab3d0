// The semantic highlighting pass over one big file, run by hand:
//   bench_checksymbols [-mb SIZE] [-dump OUT] [FILE]
// Without FILE, a C++ file of SIZE MB (default 10) is made from the tree's own
// sources, as bench_openfile makes it. The file is checked alone (its includes
// are not found, as when it is opened outside a project), then one
// CheckSymbols pass runs to its end on the thread pool. Prints the time of the
// check and of the pass, the results and the machine load; -dump writes the
// results to OUT, a line each, to compare two builds.
// Goal: the pass over 10 MB within 10 s.

#include <cpptools/checksymbols.h>

#include <cplusplus/lookupcontext.h>

#include <testlib/benchreport.h>
#include <testlib/cppsnippet.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>

#include <cstdio>

using namespace CPlusPlus;
using namespace CppTools;
using TextEditor::HighlightingResult;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    double mb = 10;
    QString fileName;
    QString dumpName;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-mb") && i + 1 < args.size()) {
            mb = args.at(++i).toDouble();
        } else if (args.at(i) == QLatin1String("-dump") && i + 1 < args.size()) {
            dumpName = args.at(++i);
        } else if (!args.at(i).startsWith(QLatin1Char('-')) && fileName.isEmpty()) {
            fileName = args.at(i);
        } else {
            std::fprintf(stderr, "usage: %s [-mb SIZE] [-dump OUT] [FILE]\n", argv[0]);
            return 2;
        }
    }
    QByteArray text;
    if (fileName.isEmpty()) {
        text = TestLib::treeSources(QStringLiteral(VORTANE_SOURCE_TREE "/src"), qint64(mb * 1024 * 1024));
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(fileName));
            return 1;
        }
        text = file.readAll();
    }
    std::printf("load %s\n", TestLib::loadAverage().constData());
    std::printf("file %.1f MB, %d lines\n", text.size() / 1048576.0, int(text.count('\n')));

    QElapsedTimer timer;
    timer.start();
    // No marker: the sources hold no NUL.
    const TestLib::CppSnippet snippet(text, {}, QStringLiteral("/big/big.cpp"), '\0');
    std::printf("check %lld ms\n", static_cast<long long>(timer.elapsed()));

    timer.restart();
    const LookupContext context(snippet.document(), snippet.snapshot());
    CheckSymbols *pass = CheckSymbols::create(snippet.document(), context, {});
    QFutureWatcher<HighlightingResult> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &app, &QCoreApplication::quit);
    watcher.setFuture(pass->start());
    app.exec();
    std::printf("pass %lld ms, %d results\n", static_cast<long long>(timer.elapsed()),
                watcher.future().resultCount());
    std::printf("load %s\n", TestLib::loadAverage().constData());
    if (!dumpName.isEmpty()) {
        QFile dump(dumpName);
        if (!dump.open(QIODevice::WriteOnly))
            return 1;
        for (const HighlightingResult &r : watcher.future().results())
            dump.write(QByteArray::number(r.line) + ':' + QByteArray::number(r.column) + ':'
                       + QByteArray::number(r.length) + ' ' + QByteArray::number(r.kind) + '\n');
    }
    return 0;
}
