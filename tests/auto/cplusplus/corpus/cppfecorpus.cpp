// cppfe-corpus pp [-I FOLDER | -OPTION]... FILE...
// cppfe-corpus parse [--qt] [-I FOLDER | -OPTION]... FILE...
//
// Preprocesses each file as the code model would, its includes served by
// nested runs from the compiler's include list (for the options given),
// the compiler's predefined macros bound first as "<configuration>". pp
// writes each file's marked-up text to standard output, includes that no
// folder has to standard error.
//
// parse preprocesses each file alone, parses the text as C++11 (Objective-C
// off, the Qt words too unless --qt switches on all three Qt bits) and
// writes "FILE<tab>errors<tab>warnings" a line; tree nodes whose token ranges
// are out of order and tokens whose positions do not point at their
// spellings go to standard error and make the exit status 1.

#include "corpusclient.h"
#include "positioncheck.h"

#include <cplusplus/control.h>
#include <cplusplus/diagnosticclient.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <testlib/astrangecheck.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <memory>

namespace {

class CountingDiagnostics : public CPlusPlus::DiagnosticClient
{
public:
    void report(int level, const CPlusPlus::StringLiteral *, unsigned, unsigned, const char *,
                va_list) override
    {
        ++(level == Warning ? warnings : errors);
    }

    int errors = 0;
    int warnings = 0;
};

// Answers false when the tree's ranges are out of order or a token's
// position is not where it is spelled.
bool parseFile(const QString &path, const QByteArray &text, bool qt)
{
    using namespace CPlusPlus;
    const QByteArray name = QFile::encodeName(path);
    Control control;
    CountingDiagnostics diagnostics;
    control.setDiagnosticClient(&diagnostics);
    TranslationUnit unit(&control, control.stringLiteral(name.constData(), unsigned(name.size())));
    LanguageFeatures features;
    features.cxx11 = true;
    features.qtMacros = qt;
    features.qtPrivateMacros = qt;
    features.qtKeywords = qt;
    unit.setLanguageFeatures(features);
    unit.setSource(text.constData(), std::size_t(text.size()));
    unit.tokenize();
    unit.parse();
    std::printf("%s\t%d\t%d\n", name.constData(), diagnostics.errors, diagnostics.warnings);
    const QByteArray faults = unit.ast() ? TestLib::AstRangeCheck::check(unit.ast(), &unit)
                                         : QByteArray();
    if (!faults.isEmpty()) {
        std::fprintf(stderr, "cppfe-corpus: %s: token ranges out of order:\n%s",
                     name.constData(), faults.constData());
    }
    // After the parse, so that split ">>" tokens are looked at too.
    const QByteArray misplaced = CorpusSupport::PositionCheck::check(
        unit, [](const QByteArray &fileName) {
            QFile file(QFile::decodeName(fileName));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        });
    if (!misplaced.isEmpty()) {
        std::fprintf(stderr, "cppfe-corpus: %s: tokens not at their spellings:\n%s",
                     name.constData(), misplaced.constData());
    }
    return faults.isEmpty() && misplaced.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0);
    if ((mode != QLatin1String("pp") && mode != QLatin1String("parse")) || arguments.size() < 2) {
        std::fprintf(stderr,
                     "usage: cppfe-corpus pp|parse [--qt] [-I FOLDER | -OPTION]... FILE...\n");
        return 2;
    }
    arguments.removeFirst();
    const bool parse = mode == QLatin1String("parse");

    QStringList gccArguments;
    QStringList files;
    bool qt = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (parse && argument == QLatin1String("--qt")) {
            qt = true;
        } else if (argument == QLatin1String("-I") && i + 1 < arguments.size()) {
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

    // Each parsed file starts from the configuration alone, so that its
    // counts do not depend on the files before it.
    auto client = std::make_unique<CorpusSupport::CorpusClient>(configuration);
    QStringList missingIncludes;
    bool used = false;
    int status = 0;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cppfe-corpus: cannot read %s\n", qPrintable(path));
            status = 1;
            continue;
        }
        if (parse && used) {
            missingIncludes += client->missingIncludes;
            client = std::make_unique<CorpusSupport::CorpusClient>(configuration);
        }
        const QByteArray result = client->preprocess(path, file.readAll());
        used = true;
        if (!parse)
            std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
        else if (!parseFile(path, result, qt))
            status = 1;
        std::fflush(stdout);
    }
    missingIncludes += client->missingIncludes;
    for (const QString &missing : qAsConst(missingIncludes))
        std::fprintf(stderr, "cppfe-corpus: missing include %s\n", qPrintable(missing));
    std::fflush(stdout);
    return status;
}
