// cppsem-corpus resolve [--compile-commands FILE] [--declarations] [--trace]
//                       [-I FOLDER | -OPTION]... FILE...
//
// Each file is preprocessed with its real headers into a snapshot (the
// headers checked without bodies, the file with them), then every member
// access and qualified name the file spells itself (not ones a macro made)
// is typed with TypeOfExpression in the scope where it stands, templates
// expanded as completion does. A name counts as resolved when the typer
// answers an item with a declaration or a type. One line a file:
// "FILE<tab>resolved<tab>total<tab>rate", the rate with three decimals.
//
// The compiler options of a file come from the compile_commands.json entry
// for it (-I, -D, -U, -std, -include and -isystem are taken), then from the
// command line. With --declarations, each name is written first as
// "decl<tab>line<tab>column<tab>name<tab>declaration's file<tab>line" (for
// a called name, the best candidate of the call; "-" and 0 when nothing
// declares it), the name's line from 1 and column from 0 in UTF-16 units.
// With --trace, each text is written to standard error as "typing
// LINE:COLUMN TEXT" before it is typed, so that a crash names its input.

#include "snapshotclient.h"

#include <cplusplus/ast.h>
#include <cplusplus/astvisitor.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupitem.h>
#include <cplusplus/symbol.h>
#include <cplusplus/translationunit.h>
#include <cplusplus/typeofexpression.h>
#include <cplusplus/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace CPlusPlus;

namespace {

// One place to type: the text of the expression or name, where it starts
// and the token of the name whose declaration is asked for.
struct Site
{
    QByteArray text;
    unsigned firstToken = 0;
    unsigned nameToken = 0;
    // The whole call when the site is called: its ranked candidates name
    // the overload the arguments choose.
    QByteArray callText;
};

class SiteCollector : public ASTVisitor
{
public:
    SiteCollector(TranslationUnit *unit, const QByteArray &source)
        : ASTVisitor(unit)
        , m_source(source)
    {}

    std::vector<Site> sites;

    bool visit(CallAST *ast) override
    {
        AST *callee = ast->base_expression;
        if (IdExpressionAST *id = callee ? callee->asIdExpression() : nullptr)
            callee = id->name;
        if (callee)
            m_calls.insert(callee, text(ast));
        return true;
    }

    bool visit(MemberAccessAST *ast) override
    {
        if (ast->member_name)
            add(ast, ast->member_name);
        return true;
    }

    bool visit(QualifiedNameAST *ast) override
    {
        if (ast->unqualified_name)
            add(ast, ast->unqualified_name);
        return true;
    }

private:
    // The node's source text, empty when it does not lie in the source.
    QByteArray text(AST *ast) const
    {
        const unsigned first = ast->firstToken();
        const unsigned last = ast->lastToken();
        if (last <= first)
            return QByteArray();
        const Token &begin = tokenAt(first);
        const Token &end = tokenAt(last - 1);
        if (end.byteEnd() <= begin.byteStart || end.byteEnd() > unsigned(m_source.size()))
            return QByteArray();
        return m_source.mid(int(begin.byteStart), int(end.byteEnd() - begin.byteStart));
    }

    void add(AST *ast, NameAST *name)
    {
        const unsigned first = ast->firstToken();
        const unsigned nameToken = name->firstToken();
        if (tokenAt(nameToken).fromExpansion || tokenAt(first).fromExpansion)
            return;
        const QByteArray own = text(ast);
        if (!own.isEmpty())
            sites.push_back({own, first, nameToken, m_calls.value(ast)});
    }

    QByteArray m_source;
    // Callees met so far; a call is visited before its callee.
    QHash<AST *, QByteArray> m_calls;
};

// The options of compile_commands.json that change what the preprocessor sees.
QStringList preprocessorOptions(const QStringList &arguments)
{
    static const char *const withValue[] = {"-I", "-D", "-U", "-include", "-isystem", "-iquote"};
    QStringList options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        bool taken = false;
        for (const char *option : withValue) {
            if (argument == QLatin1String(option) && i + 1 < arguments.size()) {
                options << argument << arguments.at(++i);
                taken = true;
            } else if (argument.startsWith(QLatin1String(option))) {
                options << argument;
                taken = true;
            }
            if (taken)
                break;
        }
        if (!taken && argument.startsWith(QLatin1String("-std=")))
            options << argument;
    }
    return options;
}

QHash<QString, QStringList> readCompileCommands(const QString &path, QString *error)
{
    QHash<QString, QStringList> commands;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return commands;
    }
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        QStringList arguments;
        if (entry.contains(QLatin1String("arguments"))) {
            for (const QJsonValue &argument : entry.value(QLatin1String("arguments")).toArray())
                arguments << argument.toString();
        } else {
            arguments = QProcess::splitCommand(entry.value(QLatin1String("command")).toString());
        }
        const QDir directory(entry.value(QLatin1String("directory")).toString());
        const QString source = QDir::cleanPath(
            directory.absoluteFilePath(entry.value(QLatin1String("file")).toString()));
        commands.insert(source, preprocessorOptions(arguments));
    }
    if (commands.isEmpty())
        *error = QStringLiteral("%1 has no entries").arg(path);
    return commands;
}

bool isResolved(const QList<LookupItem> &items)
{
    for (const LookupItem &item : items) {
        if (item.declaration() || !item.type()->isUndefinedType())
            return true;
    }
    return false;
}

struct Switches
{
    bool declarations = false;
    bool trace = false;
};

int resolveFile(const QString &path, const CorpusSupport::GccConfiguration &configuration,
                const Switches &switches)
{
    Snapshot snapshot;
    const Document::Ptr document = SemCorpus::documentWithHeaders(configuration, path, &snapshot);
    if (!document) {
        std::fprintf(stderr, "cppsem-corpus: cannot read %s\n", qPrintable(path));
        return 1;
    }
    TranslationUnit *unit = document->translationUnit();
    SiteCollector collector(unit, document->utf8Source());
    if (unit->ast())
        collector.accept(unit->ast());

    TypeOfExpression typeOf;
    typeOf.init(document, snapshot);
    typeOf.setExpandTemplates(true);
    int resolved = 0;
    for (const Site &site : collector.sites) {
        int line = 0;
        int column = 0;
        unit->getTokenStartPosition(site.firstToken, &line, &column);
        if (switches.trace) {
            std::fprintf(stderr, "typing %d:%d %s\n", line, column, site.text.constData());
            std::fflush(stderr);
        }
        Scope *scope = document->scopeAt(line, column);
        const QList<LookupItem> items = typeOf(site.text, scope);
        if (isResolved(items))
            ++resolved;
        if (!switches.declarations)
            continue;
        const QList<LookupItem> candidates = site.callText.isEmpty() || items.isEmpty()
            ? items
            : typeOf.resolveReference(site.callText, scope);
        const Symbol *declaration = nullptr;
        for (const LookupItem &item : candidates + items) {
            if ((declaration = item.declaration()))
                break;
        }
        unit->getTokenStartPosition(site.nameToken, &line, &column);
        std::printf("decl\t%d\t%d\t%s\t%s\t%u\n", line, column - 1, unit->spell(site.nameToken),
                    declaration ? declaration->fileName() : "-",
                    declaration ? declaration->line() : 0u);
    }
    const int total = int(collector.sites.size());
    std::printf("%s\t%d\t%d\t%.3f\n", qPrintable(path), resolved, total,
                total ? double(resolved) / total : 1.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) != QLatin1String("resolve") || arguments.size() < 2) {
        std::fprintf(stderr, "usage: cppsem-corpus resolve [--compile-commands FILE] "
                             "[--declarations] [--trace] [-I FOLDER | -OPTION]... FILE...\n");
        return 2;
    }
    arguments.removeFirst();

    QString commandsFile;
    Switches switches;
    QStringList options;
    QStringList files;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--compile-commands") && i + 1 < arguments.size()) {
            commandsFile = arguments.at(++i);
        } else if (argument == QLatin1String("--declarations")) {
            switches.declarations = true;
        } else if (argument == QLatin1String("--trace")) {
            switches.trace = true;
        } else if (argument == QLatin1String("-I") && i + 1 < arguments.size()) {
            options << argument << arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            options << argument;
        } else {
            files << QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
        }
    }

    QHash<QString, QStringList> commands;
    if (!commandsFile.isEmpty()) {
        QString error;
        commands = readCompileCommands(commandsFile, &error);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "cppsem-corpus: %s\n", qPrintable(error));
            return 2;
        }
    }

    // Files of one project mostly share their options.
    QHash<QString, CorpusSupport::GccConfiguration> configurations;
    int status = 0;
    for (const QString &path : qAsConst(files)) {
        const QStringList fileOptions = commands.value(path) + options;
        const QString key = fileOptions.join(QLatin1Char('\n'));
        auto configuration = configurations.find(key);
        if (configuration == configurations.end())
            configuration = configurations.insert(key, CorpusSupport::probeGcc(fileOptions));
        if (!configuration->error.isEmpty()) {
            std::fprintf(stderr, "cppsem-corpus: %s\n", qPrintable(configuration->error));
            return 2;
        }
        status |= resolveFile(path, *configuration, switches);
    }
    return status;
}
