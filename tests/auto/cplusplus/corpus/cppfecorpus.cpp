// cppfe-corpus pp [-I FOLDER | -OPTION]... FILE...
// cppfe-corpus parse [--qt] [-I FOLDER | -OPTION]... FILE...
// cppfe-corpus bind [--tags] [-I FOLDER | -OPTION]... FILE...
// cppfe-corpus model [--messages] [--compiler] [-I FOLDER | -OPTION]... FILE...
// cppfe-corpus members [-I FOLDER | -OPTION]... FILE NAME...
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
//
// bind preprocesses and parses each file as a document (C++11, Qt words
// off), binds it with bodies and writes "FILE<tab>symbols<tab>diagnostics"
// a line. With --tags, each of the file's named symbols is written first as
// "tag<tab>kind<tab>enclosing path<tab>name<tab>line<tab>signature", the
// kinds named as the tags tool names them, and each block that conditions
// left out as "skipped<tab>first line<tab>last line".
//
// model reads each file as a C++17 project with Qt would have the code
// model read it (modelcorpus.h): the compiler's list and macros for
// -std=gnu++17, a source with its own folder and the Qt folders, a header
// through a file that includes it alone; every header reached becomes a
// document of the snapshot. It writes "FILE<tab>diagnostics" a line, the
// parse and semantic messages of all the snapshot's documents and the
// includes found nowhere; with --messages each of them first as
// "message<tab>file<tab>line<tab>text", and with --compiler a third
// column, 1 when `g++ -std=gnu++17 -fsyntax-only` takes the file, else 0.
//
// members reads FILE (a source, as model does) and writes, for each
// qualified class NAME, "class<tab>NAME<tab>definitions found" and then
// "member<tab>NAME<tab>member<tab>declarations" for each distinct name of
// a function, typedef, alias, nested type or using-declaration its
// definitions declare, blanks removed ("operator[]", "~map",
// "operatorbool"), with the number of members of that name (overloads).

#include "corpusclient.h"
#include "modelcorpus.h"
#include "positioncheck.h"
#include "snapshotclient.h"

#include <cplusplus/classornamespace.h>
#include <cplusplus/control.h>
#include <cplusplus/diagnosticclient.h>
#include <cplusplus/document.h>
#include <cplusplus/literals.h>
#include <cplusplus/lookupcontext.h>
#include <cplusplus/names.h>
#include <cplusplus/overview.h>
#include <cplusplus/symbols.h>
#include <cplusplus/symbolvisitor.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <cpptools/cppmodelmanager.h>

#include <testlib/astrangecheck.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>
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

QString identifierText(const CPlusPlus::Name *name)
{
    if (const CPlusPlus::QualifiedNameId *qualified = name->asQualifiedNameId())
        name = qualified->name();
    const CPlusPlus::Identifier *identifier = name->identifier();
    if (identifier && !name->asOperatorNameId() && !name->asConversionNameId()
        && !name->asDestructorNameId())
        return QString::fromUtf8(identifier->chars(), int(identifier->size()));
    return CPlusPlus::Overview().prettyName(name);
}

// The qualifiers a name carries itself, as in "void A::B<T>::f() {}",
// without template arguments.
QStringList qualifiersOf(const CPlusPlus::Name *name)
{
    QStringList qualifiers;
    const CPlusPlus::QualifiedNameId *qualified = name ? name->asQualifiedNameId() : nullptr;
    for (const CPlusPlus::Name *base = qualified ? qualified->base() : nullptr; base;) {
        const CPlusPlus::QualifiedNameId *outer = base->asQualifiedNameId();
        qualifiers.prepend(identifierText(outer ? outer->name() : base));
        base = outer ? outer->base() : nullptr;
    }
    return qualifiers;
}

// The names of the enclosing namespaces, classes, enums and functions;
// template scopes add nothing, unnamed ones "<anonymous>".
QString enclosingPath(const CPlusPlus::Symbol *symbol)
{
    QStringList path;
    for (const CPlusPlus::Scope *scope = symbol->enclosingScope(); scope;
         scope = scope->enclosingScope()) {
        if (scope->asTemplate() || scope->asBlock())
            continue;
        if (!scope->asNamespace() && !scope->asClass() && !scope->asEnum() && !scope->asFunction())
            break;
        if (!scope->enclosingScope())
            break; // the global namespace
        const QStringList own = qualifiersOf(scope->name());
        path = own + QStringList{scope->name() ? identifierText(scope->name())
                                               : QStringLiteral("<anonymous>")} + path;
    }
    return (path + qualifiersOf(symbol->name())).join(QLatin1String("::"));
}

class TagWriter : public CPlusPlus::SymbolVisitor
{
public:
    TagWriter(const QByteArray &fileName, bool print) : m_fileName(fileName), m_print(print)
    {
        m_signature.printReturnTypes = false;
        m_signature.printArgumentNames = true;
        m_signature.printDefaultArguments = true;
    }

    int count = 0;

    bool preVisit(CPlusPlus::Symbol *) override
    {
        ++count;
        return true;
    }

    bool visit(CPlusPlus::Namespace *symbol) override { return write(symbol, "namespace"); }
    bool visit(CPlusPlus::Class *symbol) override
    {
        return write(symbol, symbol->isUnion() ? "union" : symbol->isStruct() ? "struct" : "class");
    }
    bool visit(CPlusPlus::Enum *symbol) override { return write(symbol, "enum"); }
    bool visit(CPlusPlus::Function *symbol) override
    {
        return write(symbol, "function", m_signature.prettyType(symbol->type()));
    }
    bool visit(CPlusPlus::Declaration *symbol) override
    {
        const CPlusPlus::Scope *scope = symbol->enclosingScope();
        while (scope && scope->asTemplate())
            scope = scope->enclosingScope();
        if (symbol->isTypedef())
            return write(symbol, "typedef");
        if (scope && scope->asEnum())
            return write(symbol, "enumerator");
        if (symbol->type()->asFunctionType())
            return write(symbol, "prototype", m_signature.prettyType(symbol->type()));
        // Out of its class, a static member's name is qualified.
        if ((scope && scope->asClass()) || symbol->name()->asQualifiedNameId())
            return write(symbol, "member");
        return write(symbol, "variable");
    }

private:
    bool write(CPlusPlus::Symbol *symbol, const char *kind, const QString &signature = QString())
    {
        if (!m_print || !symbol->name() || qstrcmp(symbol->fileName(), m_fileName.constData()) != 0)
            return true;
        std::printf("tag\t%s\t%s\t%s\t%u\t%s\n", kind, qPrintable(enclosingPath(symbol)),
                    qPrintable(identifierText(symbol->name())), symbol->line(),
                    qPrintable(signature));
        return true;
    }

    QByteArray m_fileName;
    bool m_print;
    CPlusPlus::Overview m_signature;
};

void writeSkippedLines(const QString &source,
                       const std::vector<std::pair<unsigned, unsigned>> &blocks)
{
    for (const auto &block : blocks) {
        const int first = source.leftRef(int(block.first)).count(QLatin1Char('\n')) + 1;
        const int last = source.leftRef(int(block.second)).count(QLatin1Char('\n')) + 1;
        std::printf("skipped\t%d\t%d\n", first, last);
    }
}

void bindFile(const QString &path, const QByteArray &text, bool tags)
{
    using namespace CPlusPlus;
    const Document::Ptr document = Document::create(path);
    LanguageFeatures features;
    features.cxx11 = true;
    document->setLanguageFeatures(features);
    document->setUtf8Source(text);
    document->check();
    const QByteArray name = QFile::encodeName(path);
    TagWriter writer(name, tags);
    writer.accept(document->globalNamespace());
    std::printf("%s\t%d\t%d\n", name.constData(), writer.count,
                int(document->diagnosticMessages().size()));
}

struct ModelSwitches
{
    bool messages = false;
    bool compiler = false;
};

// The file's snapshot as the code model would build it; null when the file
// cannot be read.
CPlusPlus::Document::Ptr modelDocument(const QString &path,
                                       const CorpusSupport::GccConfiguration &configuration,
                                       CPlusPlus::Snapshot *snapshot, QStringList *missing)
{
    QByteArray source;
    QString name = path;
    if (CorpusSupport::isSource(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        source = file.readAll();
    } else {
        if (!QFileInfo(path).isFile())
            return {};
        source = CorpusSupport::includingText(path);
        name = CorpusSupport::includingPath(path);
    }
    SemCorpus::SnapshotClient client(configuration, CorpusSupport::modelFeatures());
    client.answersHasInclude = true;
    const CPlusPlus::Document::Ptr document = client.process(name, source);
    *snapshot = client.snapshot();
    *missing = client.missingIncludes;
    return document;
}

CorpusSupport::GccConfiguration modelConfiguration(const QString &path,
                                                   const QStringList &extraArguments)
{
    CorpusSupport::GccConfiguration configuration
        = CorpusSupport::probeGcc(CorpusSupport::modelArguments(path) + extraArguments,
                                  CorpusSupport::modelStandard());
    // What the code model puts before every project's macros.
    configuration.macros.prepend(CppTools::CppModelManager::configurationFileContents());
    configuration.macros.append(CppTools::CppModelManager::configurationFileTail());
    return configuration;
}

QByteArray oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .toUtf8();
}

int modelFile(const QString &path, const QStringList &extraArguments,
              const ModelSwitches &switches)
{
    using namespace CPlusPlus;
    const CorpusSupport::GccConfiguration configuration = modelConfiguration(path, extraArguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "cppfe-corpus: %s\n", qPrintable(configuration.error));
        return 2;
    }
    Snapshot snapshot;
    QStringList missing;
    if (!modelDocument(path, configuration, &snapshot, &missing)) {
        std::fprintf(stderr, "cppfe-corpus: cannot read %s\n", qPrintable(path));
        return 1;
    }
    int diagnostics = missing.size();
    // In file order, so that the messages of two runs compare.
    std::map<QString, Document::Ptr> documents;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it)
        documents.emplace(it.value()->fileName(), it.value());
    for (const auto &entry : documents) {
        const QList<Document::DiagnosticMessage> messages = entry.second->diagnosticMessages();
        diagnostics += messages.size();
        if (!switches.messages)
            continue;
        for (const Document::DiagnosticMessage &message : messages) {
            std::printf("message\t%s\t%u\t%s\n", qPrintable(message.fileName()), message.line(),
                        oneLine(message.text()).constData());
        }
    }
    if (switches.messages) {
        for (const QString &include : qAsConst(missing))
            std::printf("message\t-\t0\tmissing include %s\n", oneLine(include).constData());
    }
    const QByteArray name = QFile::encodeName(path);
    if (switches.compiler) {
        QString problem;
        const bool accepted = CorpusSupport::compilerAccepts(path, &problem);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "cppfe-corpus: %s\n", qPrintable(problem));
            return 2;
        }
        std::printf("%s\t%d\t%d\n", name.constData(), diagnostics, accepted ? 1 : 0);
    } else {
        std::printf("%s\t%d\n", name.constData(), diagnostics);
    }
    std::fflush(stdout);
    return 0;
}

const CPlusPlus::Name *qualifiedName(CPlusPlus::Control *control, const QString &text)
{
    const CPlusPlus::Name *name = nullptr;
    for (const QString &part : text.split(QLatin1String("::"), Qt::SkipEmptyParts)) {
        const QByteArray chars = part.toUtf8();
        const CPlusPlus::Name *identifier = control->identifier(chars.constData(),
                                                                quint32(chars.size()));
        name = name ? control->qualifiedNameId(name, identifier) : identifier;
    }
    return name;
}

// The name a member is known by, or empty for what is not counted (data
// members, friends, unnamed members).
QString memberName(CPlusPlus::Symbol *member)
{
    using namespace CPlusPlus;
    if (Template *templ = member->asTemplate())
        member = templ->declaration();
    if (!member || !member->name() || member->isFriend() || member->name()->asAnonymousNameId())
        return QString();
    if (Declaration *declaration = member->asDeclaration()) {
        if (!declaration->isTypedef() && !declaration->type()->asFunctionType())
            return QString();
    } else if (!member->asFunction() && !member->asClass() && !member->asEnum()
               && !member->asForwardClassDeclaration() && !member->asUsingDeclaration()) {
        return QString();
    }
    const Name *name = member->name();
    if (const QualifiedNameId *qualified = name->asQualifiedNameId()) {
        if (!member->asUsingDeclaration())
            return QString(); // a definition out of its class
        name = qualified->name();
    }
    return Overview().prettyName(name).remove(QLatin1Char(' '));
}

int membersOf(const QString &path, const QStringList &classNames, const QStringList &extraArguments)
{
    using namespace CPlusPlus;
    const CorpusSupport::GccConfiguration configuration = modelConfiguration(path, extraArguments);
    if (!configuration.error.isEmpty()) {
        std::fprintf(stderr, "cppfe-corpus: %s\n", qPrintable(configuration.error));
        return 2;
    }
    Snapshot snapshot;
    QStringList missing;
    const Document::Ptr document = modelDocument(path, configuration, &snapshot, &missing);
    if (!document) {
        std::fprintf(stderr, "cppfe-corpus: cannot read %s\n", qPrintable(path));
        return 1;
    }
    const LookupContext context(document, snapshot);
    Control control;
    for (const QString &className : classNames) {
        ClassOrNamespace *binding = context.lookupType(qualifiedName(&control, className),
                                                       document->globalNamespace());
        std::map<QString, int> names; // with the number of declarations
        int definitions = 0;
        for (Symbol *symbol : binding ? binding->symbols() : QList<Symbol *>()) {
            Class *klass = symbol->asClass();
            if (!klass)
                continue;
            ++definitions;
            for (int i = 0; i < klass->memberCount(); ++i) {
                const QString name = memberName(klass->memberAt(i));
                if (!name.isEmpty())
                    ++names[name];
            }
        }
        const QByteArray printed = className.toUtf8();
        std::printf("class\t%s\t%d\n", printed.constData(), definitions);
        for (const auto &name : names) {
            std::printf("member\t%s\t%s\t%d\n", printed.constData(),
                        name.first.toUtf8().constData(), name.second);
        }
    }
    std::fflush(stdout);
    return 0;
}

// The model and members modes: each file with its own arguments.
int modelMain(const QString &mode, const QStringList &arguments)
{
    ModelSwitches switches;
    QStringList extraArguments;
    QStringList operands;
    const bool members = mode == QLatin1String("members");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!members && argument == QLatin1String("--messages")) {
            switches.messages = true;
        } else if (!members && argument == QLatin1String("--compiler")) {
            switches.compiler = true;
        } else if (argument == QLatin1String("-I") && i + 1 < arguments.size()) {
            extraArguments << argument << arguments.at(++i);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            extraArguments << argument;
        } else {
            operands << argument;
        }
    }
    if (operands.size() < (members ? 2 : 1)) {
        std::fprintf(stderr, "usage: cppfe-corpus model [--messages] [--compiler] "
                             "[-I FOLDER | -OPTION]... FILE...\n"
                             "       cppfe-corpus members [-I FOLDER | -OPTION]... FILE NAME...\n");
        return 2;
    }
    if (members) {
        const QString path = QDir::cleanPath(QFileInfo(operands.first()).absoluteFilePath());
        return membersOf(path, operands.mid(1), extraArguments);
    }
    int status = 0;
    for (const QString &operand : qAsConst(operands)) {
        const int fileStatus = modelFile(QDir::cleanPath(QFileInfo(operand).absoluteFilePath()),
                                         extraArguments, switches);
        if (fileStatus == 2)
            return 2;
        status |= fileStatus;
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0);
    const bool bind = mode == QLatin1String("bind");
    if (mode == QLatin1String("model") || mode == QLatin1String("members"))
        return modelMain(mode, arguments.mid(1));
    if ((mode != QLatin1String("pp") && mode != QLatin1String("parse") && !bind)
        || arguments.size() < 2) {
        std::fprintf(stderr, "usage: cppfe-corpus pp|parse [--qt]|bind [--tags] "
                             "[-I FOLDER | -OPTION]... FILE...\n"
                             "       cppfe-corpus model [--messages] [--compiler] "
                             "[-I FOLDER | -OPTION]... FILE...\n"
                             "       cppfe-corpus members [-I FOLDER | -OPTION]... FILE NAME...\n");
        return 2;
    }
    arguments.removeFirst();
    // Both give each file a fresh client and write one line per file.
    const bool parse = mode == QLatin1String("parse") || bind;

    QStringList gccArguments;
    QStringList files;
    bool qt = false;
    bool tags = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (parse && !bind && argument == QLatin1String("--qt")) {
            qt = true;
        } else if (bind && argument == QLatin1String("--tags")) {
            tags = true;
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
        const QByteArray source = file.readAll();
        const QByteArray result = client->preprocess(path, source);
        used = true;
        if (!parse) {
            std::fwrite(result.constData(), 1, size_t(result.size()), stdout);
        } else if (bind) {
            if (tags)
                writeSkippedLines(QString::fromUtf8(source), client->skippedBlocks);
            bindFile(path, result, tags);
        } else if (!parseFile(path, result, qt)) {
            status = 1;
        }
        std::fflush(stdout);
    }
    missingIncludes += client->missingIncludes;
    for (const QString &missing : qAsConst(missingIncludes))
        std::fprintf(stderr, "cppfe-corpus: missing include %s\n", qPrintable(missing));
    std::fflush(stdout);
    return status;
}
