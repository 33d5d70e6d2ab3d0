// cppfe-corpus pp [-I FOLDER | -OPTION]... FILE...
//
// Preprocesses each file as the code model would, its includes served by
// nested runs from the compiler's include list (for the options given),
// the compiler's predefined macros bound first as "<configuration>". Writes
// each file's marked-up text to standard output, includes that no folder
// has to standard error.

#include "corpusclient.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) != QLatin1String("pp") || arguments.size() < 2) {
        std::fprintf(stderr, "usage: cppfe-corpus pp [-I FOLDER | -OPTION]... FILE...\n");
        return 2;
    }
    arguments.removeFirst();

    QStringList gccArguments;
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-I") && i + 1 < arguments.size()) {
            gccArguments << argument << arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            gccArguments << argument;
        } else {
            files << argument;
        }
    }

    const CorpusSupport::GccConfiguration configuration = CorpusSupport::probeGcc(gccArguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "cppfe-corpus: %s\n", qPrintable(configuration.error));
        return 2;
    }

    CorpusSupport::CorpusClient client(configuration);
    int status = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cppfe-corpus: cannot read %s\n", qPrintable(path));
            status = 1;
            continue;
        }
        const QByteArray result = client.preprocess(path, file.readAll());
        std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
    }
    for (const QString &missing : client.missingIncludes)
        std::fprintf(stderr, "cppfe-corpus: missing include %s\n", qPrintable(missing));
    std::fflush(stdout);
    return status;
}
