// Searches a tree of 50,000 files with pools of 1 and 8 threads, and measures
// how long a canceled search takes to finish.

#include <utils/filesearch.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdio>

using namespace Utils;

// Writes 50 x 10 x 100 small source files into a temporary folder, then times searches, a bare
// walk and cancels over them, printing a line for each run. Each search gets its own file iterator
// and first sets the size of the global thread pool, which stays so until the next one changes it.
// A failed write ends the program before anything is searched.
static const int topDirs = 50;
static const int subDirs = 10;
static const int filesPerDir = 100;

static bool makeTree(const QString &root)
{
    int number = 0;
    for (int d = 0; d < topDirs; ++d) {
        for (int s = 0; s < subDirs; ++s) {
            const QString dir = QString::fromLatin1("%1/d%2/s%3").arg(root).arg(d).arg(s);
            if (!QDir().mkpath(dir))
                return false;
            for (int f = 0; f < filesPerDir; ++f, ++number) {
                QFile file(QString::fromLatin1("%1/f%2.cpp").arg(dir).arg(f));
                if (!file.open(QIODevice::WriteOnly))
                    return false;
                QByteArray contents;
                for (int line = 0; line < 40; ++line) {
                    contents += "    int value" + QByteArray::number(line)
                            + " = compute(input, " + QByteArray::number(number) + ");\n";
                }
                // The number runs through the whole tree from 0 to 49,999, so 7,143 files get this
                // line. It holds one whole word and one near miss: an underscore is a word
                // character, so Needle_x has no word boundary after its last e.
                if (number % 7 == 0)
                    contents += "    // the needle is here, Needle_x is not\n";
                if (file.write(contents) != contents.size())
                    return false;
            }
        }
    }
    return true;
}

static FileIterator *treeFiles(const QString &root)
{
    // Each call makes a new iterator on the heap. The searches are handed the pointer and their
    // callers here do not delete it; timeWalk uses it directly and deletes it itself.
    return new SubDirFileIterator({root}, {"*.cpp"});
}

static void timeSearch(const QString &root, int threads, bool regExp)
{
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QElapsedTimer timer;
    timer.start();
    QFuture<FileSearchResultList> future = regExp
            ? searchFilesRegExp(QLatin1String("ne+dle\\b"), treeFiles(root),
                                QTextDocument::FindFlags())
            : searchFiles(QLatin1String("needle"), treeFiles(root),
                          QTextDocument::FindWholeWords);
    future.waitForFinished();
    // The clock is read before the results are counted. Each result is a batch of matches, so the
    // sizes are summed, while resultCount gives the number of batches.
    const qint64 elapsed = timer.elapsed();
    int matches = 0;
    for (int i = 0; i < future.resultCount(); ++i)
        matches += future.resultAt(i).size();
    std::printf("%-7s pool %d: %6lld ms, %d matches in %d batches (%s)\n",
                regExp ? "regexp" : "plain", threads, elapsed, matches, future.resultCount(),
                qPrintable(future.progressText()));
}

// The directory walk without any search, as one worker sees it.
static void timeWalk(const QString &root)
{
    QElapsedTimer timer;
    timer.start();
    FileIterator *files = treeFiles(root);
    int count = 0;
    for (FileIterator::const_iterator it = files->begin(); it != files->end(); ++it)
        ++count;
    delete files;
    std::printf("walk alone: %d files in %lld ms\n", count, timer.elapsed());
}

static void timeCancel(const QString &root, int threads, int cancelAtProgress)
{
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QFuture<FileSearchResultList> future = searchFiles(QLatin1String("needle"), treeFiles(root),
                                                       QTextDocument::FindFlags());
    // The isFinished test ends the wait if the search is over before its progress gets that far;
    // the printed time is then close to zero. The clock starts after this loop, so only the time
    // from cancel to finish counts.
    while (!future.isFinished() && future.progressValue() < cancelAtProgress)
        QThread::usleep(50);
    QElapsedTimer timer;
    timer.start();
    future.cancel();
    future.waitForFinished();
    std::printf("cancel  pool %d at progress %d: finished %lld ms after the cancel\n",
                threads, cancelAtProgress, timer.elapsed());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.filePath(QLatin1String("tree"));
    QElapsedTimer timer;
    timer.start();
    if (!dir.isValid() || !makeTree(root)) {
        std::fprintf(stderr, "Cannot write the tree\n");
        return 1;
    }
    std::printf("%d files written in %lld ms\n", topDirs * subDirs * filesPerDir,
                timer.elapsed());

    timeSearch(root, 8, false); // warms the file system cache
    timeWalk(root);
    // The warm-up run prints a line too, so the plain search with pool 8 appears twice; the later
    // one is the one to compare.
    for (int threads : {1, 8}) {
        timeSearch(root, threads, false);
        timeSearch(root, threads, true);
    }
    for (int progress : {1, 500})
        timeCancel(root, 8, progress);
    return 0;
}
