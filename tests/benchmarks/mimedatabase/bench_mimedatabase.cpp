// The MIME database at start-up and under load, with the machine's shared
// database (or the built-in copy when none is installed):
//   - a simulated start in which five plugins add their definition files with
//     queries in between, each of which rebuilds the store;
//   - the same five files followed by one query: a single rebuild;
//   - 10,000 lookups by name on one thread against 8 threads doing 10,000 each.
// Run by hand: bench_mimedatabase

#include <utils/mimetypes/mimedatabase.h>
#include <utils/mimetypes/mimeprovider_p.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace Utils;

// Writes five small plugin definition files into a temporary folder, points the XDG data folders
// there, then runs three timings in a fixed order. The first registers the files one by one
// through MimeDatabase with queries in between and sorts those queries by duration. The second
// loads the same files into a provider of its own, so nothing registered earlier affects it. The
// last measures lookups on a database that the first has already filled and queried, so it has to
// run after it.
static const char machineDatabasePath[] = "/usr/share/mime/packages/freedesktop.org.xml";
static const int lookupsPerThread = 10000;

// The kind of file each plugin registers.
static const char *const pluginDefinitions[] = {
    "<mime-type type=\"application/x-tarn\"><sub-class-of type=\"text/plain\"/>"
    "<comment>Tarn project file</comment><glob pattern=\"TARN\"/><glob pattern=\"TARN.tarn\"/>"
    "</mime-type><mime-type type=\"application/x-tarn-include\">"
    "<sub-class-of type=\"text/plain\"/><glob pattern=\"*.tarn\"/></mime-type>",
    "<mime-type type=\"text/x-asm\"><sub-class-of type=\"text/plain\"/>"
    "<comment>Assembler</comment><glob pattern=\"*.asm\"/></mime-type>"
    "<mime-type type=\"text/x-gas\"><glob pattern=\"*.s\" weight=\"70\"/>"
    "<glob pattern=\"*.S\" case-sensitive=\"true\"/></mime-type>",
    "<mime-type type=\"text/x-chdr\"><sub-class-of type=\"text/x-csrc\"/>"
    "<comment>C header</comment><glob pattern=\"*.h\" weight=\"30\"/></mime-type>"
    "<mime-type type=\"text/x-c++hdr\"><sub-class-of type=\"text/x-chdr\"/>"
    "<comment>C++ header</comment><glob pattern=\"*.hpp\"/><glob pattern=\"*.h\"/>"
    "<magic priority=\"50\"><match type=\"string\" value=\"#ifndef \" offset=\"0:2000\"/>"
    "<match type=\"string\" value=\"#include \" offset=\"0:2000\"/></magic></mime-type>",
    "<mime-type type=\"application/x-generic-project\"><sub-class-of type=\"text/plain\"/>"
    "<comment>Generic project</comment><glob pattern=\"*.orbelin\"/><glob pattern=\"*.files\"/>"
    "<glob pattern=\"*.includes\"/><glob pattern=\"*.config\"/></mime-type>",
    "<mime-type type=\"application/vnd.qt.xml.resource\"><sub-class-of type=\"application/xml\"/>"
    "<comment>Qt resource file</comment><glob pattern=\"*.qrc\"/></mime-type>",
};

// Sixteen names, so 10,000 lookups go round the list exactly 625 times. Some match plugin
// patterns, such as TARN literally and lib.tarn by suffix, while unknown.zzz fits none of them.
static const char *const lookupNames[] = {
    "main.cpp", "widget.h", "TARN", "lib.tarn", "startup.s", "module.qrc", "notes.txt",
    "archive.tar.gz", "picture.png", "Makefile", "project.files", "README", "data.json",
    "script.py", "style.css", "unknown.zzz",
};

// Any failure ends the program through qFatal, so callers need no check. The result of mkpath can
// be ignored because a missing folder makes open() fail.
static void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
}

// Nanoseconds keep the fraction that elapsed() would drop: 20,000 ns gives 0.02 ms, not 0.
static double milliseconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// One query after each registration, as when plugins initialise while others
// already ask for types. A query that rebuilds the store takes far longer than
// a plain one; that difference counts the rebuilds.
static void simulatedStart(const QStringList &pluginFiles)
{
    MimeDatabase db;
    // Sorted by duration alone: a query of 7 ms counts as a rebuild, one of 0.02 ms or of exactly
    // 5.0 ms as plain.
    std::vector<double> rebuilds;
    std::vector<double> plainQueries;
    const auto query = [&](const char *name) {
        QElapsedTimer timer;
        timer.start();
        // Only the name is matched, so these files need not exist.
        db.mimeTypeForFile(QString::fromLatin1(name), MimeDatabase::MatchExtension);
        // Read before the push_back below, so that a growing vector does not add to the measured
        // time.
        const double ms = milliseconds(timer);
        (ms > 5.0 ? rebuilds : plainQueries).push_back(ms);
    };
    // Five files with three queries each make 15 queries. If only the first query after each
    // registration rebuilds, the report shows 5 rebuilds and 10 plain queries.
    for (const QString &file : pluginFiles) {
        MimeDatabase::addMimeTypes(file);
        query("main.cpp");
        query("widget.h");
        query("lib.tarn");
    }
    // The start value has to be 0.0: with an int 0, accumulate would add up in int and cut off
    // each fraction.
    const auto sum = [](const std::vector<double> &values) {
        return std::accumulate(values.cbegin(), values.cend(), 0.0);
    };
    const double rebuildTime = sum(rebuilds);
    // max_element returns the end iterator for an empty vector, which must not be dereferenced.
    const double longest
        = rebuilds.empty() ? 0.0 : *std::max_element(rebuilds.cbegin(), rebuilds.cend());
    std::printf("simulated start: %d addMimeTypes, %d queries, %d rebuilds, %.1f ms in rebuilds "
                "(%.1f ms each on average, longest %.1f ms), plain queries %.3f ms on average\n",
                int(pluginFiles.size()), int(rebuilds.size() + plainQueries.size()),
                int(rebuilds.size()), rebuildTime,
                rebuilds.empty() ? 0.0 : rebuildTime / rebuilds.size(), longest,
                plainQueries.empty() ? 0.0 : sum(plainQueries) / plainQueries.size());
}

// All files registered before the first query: the store is built once.
static void singleRebuild(const QStringList &pluginFiles)
{
    // A separate provider starts without the files that simulatedStart() registered, and adding
    // them stays outside the timed part.
    Internal::MimeXMLProvider provider;
    for (const QString &file : pluginFiles)
        provider.addFile(file);
    QElapsedTimer timer;
    timer.start();
    // The result is dropped; the query is here because it makes the provider build its store.
    provider.mimeTypeForName(QStringLiteral("text/plain"));
    std::printf("one rebuild with all %d files: %.1f ms\n", int(pluginFiles.size()),
                milliseconds(timer));
}

static void lookups()
{
    MimeDatabase db;
    const int nameCount = int(sizeof(lookupNames) / sizeof(lookupNames[0]));
    QStringList names;
    for (int i = 0; i < nameCount; ++i)
        names.append(QString::fromLatin1(lookupNames[i]));
    // Captures by reference, so db and names must outlive every thread that runs it. at() only
    // reads the shared list, whereas operator[] on a non-const list could detach it.
    const auto run = [&db, &names] {
        for (int i = 0; i < lookupsPerThread; ++i)
            db.mimeTypeForFile(names.at(i % names.size()), MimeDatabase::MatchExtension);
    };

    QElapsedTimer timer;
    timer.start();
    // The baseline runs on the calling thread, before any other thread exists.
    run();
    const double single = milliseconds(timer);
    std::printf("1 thread x %d mimeTypeForFile by name: %.1f ms (%.2f us per lookup)\n",
                lookupsPerThread, single, single * 1000 / lookupsPerThread);

    const int threadCount = 8;
    std::vector<QThread *> threads;
    // Created before the clock restarts, so the parallel time covers starting and running the
    // threads but not constructing them.
    for (int i = 0; i < threadCount; ++i)
        threads.push_back(QThread::create(run));
    timer.restart();
    for (QThread *thread : threads)
        thread->start();
    for (QThread *thread : threads) {
        // Deleting a QThread that still runs is fatal, so each is joined first. The total
        // therefore lasts until the slowest thread is done.
        thread->wait();
        delete thread;
    }
    const double parallel = milliseconds(timer);
    // The time per lookup is wall time over all 80,000 lookups. With 50 ms for one thread and 100
    // ms for eight, it prints 1.25 us and 2.0x the time for 8x the work; perfect scaling would
    // give 1.0x.
    std::printf("%d threads x %d mimeTypeForFile by name: %.1f ms (%.2f us per lookup, "
                "%.1fx the time of one thread for %dx the work)\n",
                threadCount, lookupsPerThread, parallel,
                parallel * 1000 / (threadCount * lookupsPerThread), parallel / single, threadCount);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        qFatal("No temporary folder");

    // Only the shared database and the plugin files below are read.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("home")));
    // Both variables have to be set before simulatedStart() makes the first MIME query.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath("system")));
    const bool machineDatabase = QFile::exists(QLatin1String(machineDatabasePath));
    if (machineDatabase) {
        // QFile::copy does not create missing folders, so the packages folder has to exist first.
        QDir().mkpath(dir.filePath("system/mime/packages"));
        QFile::copy(QLatin1String(machineDatabasePath),
                    dir.filePath("system/mime/packages/freedesktop.org.xml"));
    }
    std::printf("shared database: %s\n", machineDatabase ? machineDatabasePath : "built-in copy");

    QStringList pluginFiles;
    int index = 0;
    for (const char *definitions : pluginDefinitions) {
        const QString path = dir.filePath(QString("plugins/plugin%1.mimetypes.xml").arg(++index));
        // The definitions are bare mime-type elements; the root element with its namespace is
        // added here to make each one a complete document.
        writeFile(path, QByteArray("<?xml version=\"1.0\"?>\n<mime-info xmlns="
                                   "\"http://www.freedesktop.org/standards/shared-mime-info\">")
                            + definitions + "</mime-info>\n");
        pluginFiles.append(path);
    }

    simulatedStart(pluginFiles);
    singleRebuild(pluginFiles);
    lookups();
    return 0;
}
