// Every quick fix over real code, compiled before and after, run by hand:
//   bench_cppquickfixcompile [--positions N] [--files N] [--minutes M] [--jobs J]
//                            [--keep DIR] [--no-meaning] [--no-run]
//                            [--examples-only | --src-only | --programs-only | --debian]
//                            [--compile-commands JSON] [FILE...]
// The corpus is the Qt examples (package qtbase5-examples), compiled as qmake
// would for a widgets application, and the tree's own src/ files with their
// flags from the build's compile_commands.json, and first the console
// programs of tst_quickfixcompile (its data/ and programs/ folders), each at
// every position, built and run under the sanitizers before and after
// (--no-run leaves that out); FILE... takes those files only. Files are taken in a fixed shuffled order, the two corpora
// alternating, until N files (all by default) or M minutes (20) are done; in
// each file N positions (60; 0 for every one) are sampled, the same ones run
// after run. Printed: for each fix kind the operations applied, the distinct
// results compiled, those broken and those whose meaning the compiler could
// check and found changed; then each finding with its first compiler error.
// --keep writes the results of the findings to DIR for reduction.
// --debian takes the agreement benchmark's second corpus instead, with its
// flags (debiancorpus.h): its programs first, each at every position and
// linked with googletest's libraries when they run, then googletest's
// sources and headers in its order, the headers compiled as C++. The system headers it reads
// are mirrored too and found there first, so that a fix never reaches them.

#include "quickfixcompilecheck.h"

#include <debiancorpus.h>

#include <QApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

static const char examplesRoot[] = "/usr/lib/x86_64-linux-gnu/qt5/examples";
static const char qtIncludes[] = "/usr/include/x86_64-linux-gnu/qt5";
static const char programsRoot[] = VORTANE_SOURCE_TREE "/tests/auto/cppeditor/quickfixcompile";

namespace {

QStringList exampleFlags(const QString &path)
{
    QStringList flags{"-std=gnu++17", "-fPIC", "-I" + QFileInfo(path).absolutePath(),
                      QStringLiteral("-I") + qtIncludes};
    for (const char *module : {"QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtSql", "QtXml",
                               "QtConcurrent", "QtPrintSupport", "QtDBus", "QtTest", "QtOpenGL"}) {
        flags << QStringLiteral("-I%1/%2").arg(qtIncludes, module);
        flags << QStringLiteral("-DQT_%1_LIB").arg(QString::fromLatin1(module + 2).toUpper());
    }
    return flags;
}

QList<QuickFixCompile::SourceFile> examples()
{
    QList<QuickFixCompile::SourceFile> files;
    QDirIterator it(examplesRoot, {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({path, exampleFlags(path)});
    }
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return a.path < b.path;
    });
    return files;
}

// The tree's sources with their own flags, less the output and optimisation.
QList<QuickFixCompile::SourceFile> treeSources(const QString &compileCommands)
{
    QList<QuickFixCompile::SourceFile> files;
    QFile file(compileCommands);
    if (!file.open(QIODevice::ReadOnly))
        return files;
    const QString srcRoot = QStringLiteral(VORTANE_SOURCE_TREE "/src/");
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject entry = value.toObject();
        const QString path = entry.value("file").toString();
        if (!path.startsWith(srcRoot) || !path.endsWith(".cpp"))
            continue;
        QStringList arguments = QProcess::splitCommand(entry.value("command").toString());
        if (arguments.isEmpty())
            continue;
        arguments.removeFirst();
        QStringList flags;
        for (int i = 0; i < arguments.size(); ++i) {
            const QString a = arguments.at(i);
            if (a == "-o") {
                ++i;
                continue;
            }
            if (a == "-c" || a == path || a == "-g" || a.startsWith("-O"))
                continue;
            // Relative include folders are the build folder's.
            if (a.startsWith("-I") && a.size() > 2 && !a.startsWith("-I/"))
                flags << "-I" + QDir(entry.value("directory").toString()).absoluteFilePath(a.mid(2));
            else
                flags << a;
        }
        files.append({path, flags});
    }
    std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) {
        return a.path < b.path;
    });
    return files;
}

// The small corpus of the test and the programs beside it.
QList<QuickFixCompile::SourceFile> programs()
{
    QList<QuickFixCompile::SourceFile> files;
    for (const char *folder : {"data", "programs"}) {
        const QDir dir(QString::fromLatin1(programsRoot) + QLatin1Char('/')
                       + QLatin1String(folder));
        for (const QString &name : dir.entryList({"*.cpp"}, QDir::Files, QDir::Name))
            files.append({dir.filePath(name), {"-std=gnu++17"}});
    }
    return files;
}

// The folders a Debian corpus file reads its own headers from.
const QStringList debianRoots{QLatin1String(DebianCorpus::googletestRoot),
                              QLatin1String(DebianCorpus::gtestHeaders),
                              QLatin1String(DebianCorpus::gmockHeaders),
                              QStringLiteral("/usr/include/nlohmann"),
                              QStringLiteral("/usr/include/CLI"), DebianCorpus::programsRoot()};

bool isHeader(const QString &path)
{
    return path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".hpp"));
}

// The files in the agreement benchmark's order, with its flags; the mirror's
// /usr/include comes first so that the copies are read.
QList<QuickFixCompile::SourceFile> debianFiles(const QString &mirroredInclude)
{
    QList<QuickFixCompile::SourceFile> files;
    for (const QString &path : DebianCorpus::files()) {
        const CppModelIndex::Options options = DebianCorpus::options(path);
        QuickFixCompile::SourceFile file{path, {"-I" + mirroredInclude}};
        for (const QString &folder : options.includePaths)
            file.flags << "-I" + folder;
        file.flags << options.flags;
        if (isHeader(path))
            file.flags << QStringLiteral("-x") << QStringLiteral("c++");
        files.append(file);
    }
    return files;
}

template<typename T>
void shuffled(QList<T> &list, quint32 seed)
{
    QRandomGenerator random(seed);
    std::shuffle(list.begin(), list.end(), random);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    QuickFixCompile::Options options;
    options.positionsPerFile = 60;
    options.jobs = qMax(1, QThread::idealThreadCount() - 2);
    int maxFiles = 0;
    double minutes = 20;
    bool examplesOnly = false;
    bool srcOnly = false;
    bool programsOnly = false;
    bool debian = false;
    QString compileCommands = QStringLiteral(VORTANE_BUILD_TREE "/compile_commands.json");
    QStringList named;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString a = arguments.at(i);
        const QString next = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (a == "--positions") {
            options.positionsPerFile = qMax(0, next.toInt());
            ++i;
        } else if (a == "--files") {
            maxFiles = qMax(0, next.toInt());
            ++i;
        } else if (a == "--minutes") {
            minutes = next.toDouble();
            ++i;
        } else if (a == "--jobs") {
            options.jobs = qMax(1, next.toInt());
            ++i;
        } else if (a == "--keep") {
            options.keepFolder = QFileInfo(next).absoluteFilePath();
            ++i;
        } else if (a == "--compile-commands") {
            compileCommands = next;
            ++i;
        } else if (a == "--no-meaning") {
            options.checkMeaning = false;
        } else if (a == "--examples-only") {
            examplesOnly = true;
        } else if (a == "--src-only") {
            srcOnly = true;
        } else if (a == "--programs-only") {
            programsOnly = true;
        } else if (a == "--debian" || (a == "--corpus" && next == "debian")) {
            debian = true;
            i += a == "--corpus";
        } else if (a == "--no-run") {
            options.runPrograms = false;
        } else if (a.startsWith("--")) {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return 2;
        } else {
            named << QFileInfo(a).absoluteFilePath();
        }
    }

    QuickFixCompile::Harness harness;
    QString error;
    if (!harness.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }
    // The fixes edit copies only, neighbours included.
    const QStringList roots = debian ? debianRoots
                                     : QStringList{QString::fromLatin1(examplesRoot),
                                                   QStringLiteral(VORTANE_SOURCE_TREE "/src"),
                                                   QString::fromLatin1(programsRoot)};
    for (const QString &root : roots) {
        if (!harness.mirror(root, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    QList<QuickFixCompile::SourceFile> corpus;
    QString smallRoot;
    if (debian) {
        const QString missing = DebianCorpus::missingPackage();
        if (!missing.isEmpty()) {
            std::fprintf(stderr, "not installed: %s\n", qPrintable(missing));
            return 1;
        }
        const QList<QuickFixCompile::SourceFile> all
                = debianFiles(QDir(harness.scratch()).filePath("mirror") + "/usr/include");
        smallRoot = DebianCorpus::programsRoot();
        for (const QuickFixCompile::SourceFile &file : all) {
            if (named.isEmpty() || named.contains(file.path))
                corpus << file;
        }
        // The programs first, as in the other corpus: they are run too.
        std::stable_partition(corpus.begin(), corpus.end(), [&](const auto &file) {
            return file.path.startsWith(smallRoot + QLatin1Char('/'));
        });
        if (maxFiles > 0 && corpus.size() > maxFiles)
            corpus = corpus.mid(0, maxFiles);
        std::printf("corpus: %d files of googletest's sources and headers and our programs; "
                    "taking %d, %d positions each, %g minutes, %d compilers at once\n",
                    int(all.size()), int(corpus.size()), options.positionsPerFile, minutes,
                    options.jobs);
    } else {
        QList<QuickFixCompile::SourceFile> qt = srcOnly || programsOnly
                ? QList<QuickFixCompile::SourceFile>() : examples();
        QList<QuickFixCompile::SourceFile> tree = examplesOnly || programsOnly
                ? QList<QuickFixCompile::SourceFile>() : treeSources(compileCommands);
        const QList<QuickFixCompile::SourceFile> small = examplesOnly || srcOnly
                ? QList<QuickFixCompile::SourceFile>() : programs();
        if (!named.isEmpty()) {
            for (const QString &path : named) {
                const auto own = std::find_if(tree.begin(), tree.end(),
                                              [&](const auto &f) { return f.path == path; });
                corpus.append(own != tree.end()
                                  ? *own
                                  : QuickFixCompile::SourceFile{path, exampleFlags(path)});
            }
        } else {
            corpus = small;
            shuffled(qt, 1);
            shuffled(tree, 2);
            for (int i = 0; i < qMax(qt.size(), tree.size()); ++i) {
                if (i < qt.size())
                    corpus << qt.at(i);
                if (i < tree.size())
                    corpus << tree.at(i);
            }
        }
        if (maxFiles > 0 && corpus.size() > maxFiles)
            corpus = corpus.mid(0, maxFiles);
        smallRoot = QString::fromLatin1(programsRoot);
        std::printf("corpus: %d programs, %d Qt example files, %d of the tree's src/ files; "
                    "taking up to %d, %d positions each, %g minutes, %d compilers at once\n",
                    int(small.size()), int(qt.size()), int(tree.size()), int(corpus.size()),
                    options.positionsPerFile, minutes, options.jobs);
    }
    std::fflush(stdout);

    QElapsedTimer timer;
    timer.start();
    QuickFixCompile::Counts counts;
    int done = 0;
    for (const QuickFixCompile::SourceFile &file : qAsConst(corpus)) {
        if (minutes > 0 && timer.elapsed() > qint64(minutes * 60000)) {
            std::printf("time is up after %d files\n", done);
            break;
        }
        const int findingsBefore = counts.findings.size();
        const int appliedBefore = counts.applied();
        const int brokenBefore = counts.filesBrokenBefore;
        QElapsedTimer fileTimer;
        fileTimer.start();
        // The programs are small: every position of theirs.
        QuickFixCompile::Options fileOptions = options;
        if (file.path.startsWith(smallRoot + QLatin1Char('/'))) {
            fileOptions.positionsPerFile = 0;
            // mocked.cpp runs its tests.
            if (debian)
                fileOptions.libraries = QStringList{"-lgmock", "-lgtest", "-pthread"};
        }
        if (!harness.check(file, fileOptions, &counts, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file.path), qPrintable(error));
            if (error.contains("outside the scratch folder"))
                return 1;
        }
        ++done;
        std::printf("[%4d %6.1f s] %s: %s, %d applied, %d findings\n", done,
                    fileTimer.elapsed() / 1000.0, qPrintable(file.path),
                    counts.filesBrokenBefore != brokenBefore
                        ? qPrintable("does not compile, skipped: " + counts.brokenBefore.last())
                        : "checked",
                    counts.applied() - appliedBefore, int(counts.findings.size()) - findingsBefore);
        std::fflush(stdout);
    }
    std::printf("\n%d files in %.1f minutes\n%s", done, timer.elapsed() / 60000.0,
                qPrintable(QuickFixCompile::report(counts)));
    std::printf("fixes that wrote a mirrored file away from the copy (compiled with it, then undone):\n");
    for (const QString &line : qAsConst(counts.mirrorWrites))
        std::printf("  %s\n", qPrintable(line));
    std::printf("files that did not compile before:\n");
    for (const QString &line : qAsConst(counts.brokenBefore))
        std::printf("  %s\n", qPrintable(line));
    harness.tearDown();
    return 0;
}
