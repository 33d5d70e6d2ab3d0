// The test-only driver: cppmodel-index [--qt] [--compiler PATH] [-I FOLDER]...
// [--touch HEADER] FILE|FOLDER...
// Indexes the files as one project part on the tool chain's header paths and
// macros and prints what the code model then holds, one fact a line; with
// --touch, then indexes the header and the files depending on it again, as
// after a change of it.

#include "cppmodelindexrun.h"

#include <core/progressmanager/progressmanager_p.h>

#include <testlib/benchreport.h>

#include <utils/mimetypes/mimedatabase.h>

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program starts: the indexing classifies files by their MIME type.
    Utils::MimeDatabase::readAhead();
    Core::Internal::ProgressManagerPrivate progressManager;

    CppModelIndex::Options options;
    QStringList files;
    QString touched;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == "--qt") {
            CppModelIndex::addQt(&options);
        } else if (argument == "--compiler" && i + 1 < arguments.size()) {
            options.compiler = arguments.at(++i);
        } else if (argument == "-I" && i + 1 < arguments.size()) {
            options.includePaths << arguments.at(++i);
        } else if (argument == "--touch" && i + 1 < arguments.size()) {
            touched = QFileInfo(arguments.at(++i)).absoluteFilePath();
        } else if (QFileInfo(argument).isDir()) {
            files += CppModelIndex::sourceTree(QFileInfo(argument).absoluteFilePath());
        } else {
            files << QFileInfo(argument).absoluteFilePath();
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: cppmodel-index [--qt] [--compiler PATH] [-I FOLDER]... "
                             "[--touch HEADER] FILE|FOLDER...\n");
        return 2;
    }

    QTextStream out(stdout);
    CppModelIndex::Run run(options, files);
    QElapsedTimer timer;
    timer.start();
    if (!CppModelIndex::waitFor(run.start(), 600000)) {
        std::fprintf(stderr, "cppmodel-index: indexing did not finish\n");
        return 1;
    }
    out << "ms " << timer.elapsed() << '\n';
    unsigned revision = 1;
    if (!touched.isEmpty()) {
        QStringList reindex{touched};
        for (const Utils::FileName &file : CppTools::CppModelManager::instance()->snapshot()
                 .filesDependingOn(touched)) {
            reindex << file.toString();
        }
        timer.restart();
        if (!CppModelIndex::waitFor(run.reindex(reindex), 600000))
            return 1;
        out << "reindex-ms " << timer.elapsed() << '\n';
        out << "reindex-files " << reindex.size() << '\n';
        revision = 0; // some documents are at 2 now
    }
    const CppModelIndex::Report report = CppModelIndex::report(
            CppTools::CppModelManager::instance()->snapshot(), files, revision);
    out << "documents " << report.documents << '\n';
    out << "bytes " << report.sourceBytes << '\n';
    out << "peak-kib " << TestLib::peakMemoryKiB() << '\n';
    // Published documents keep only their symbols once indexing is done.
    out << "resident-kib " << TestLib::residentMemoryKiB() << '\n';
    if (revision) {
        for (const QString &line : report.wrongRevisions)
            out << "revision " << line << '\n';
    }
    for (const QString &line : report.unresolved)
        out << "unresolved " << line << '\n';
    for (const QString &line : report.keepingSourceOrAst)
        out << "kept " << line << '\n';
    for (const QString &line : report.reachedWithoutDocument)
        out << "missing " << line << '\n';
    return 0;
}
