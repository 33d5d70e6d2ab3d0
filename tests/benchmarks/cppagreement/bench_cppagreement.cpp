// How often the code model agrees with clangd-14 on real code, run by hand:
//   bench_cppagreement [--corpus qt|debian] [--files N | --all]
//                      [--identifiers K] [--completions K] [--top T]
//                      [--no-peer] [--record-pins FILE] [--file FILE]... [--list]
// The qt corpus (the default) is Debian's Qt 5 examples' .cpp files, the
// debian one googletest's sources and its gtest and gmock headers with our
// programs/ over the standard library, nlohmann-json and CLI11
// (debiancorpus.h). The sample is N files of it (48 by default, every n-th
// of the sorted list so that it spreads over the corpus; --all takes every
// one; --file names the files instead). Each file in turn is indexed by the
// model manager as a project of its own would be: CXX17 (gcc's
// -std=gnu++17 -fPIC macros) and, for an example, Qt 5, every Qt module
// folder, the file's own folder and a QT_<M>_LIB define for each module; so
// the model knows that file and its headers, as clangd does. The file then
// opens in a C++ editor and, once its semantic information is current, is
// asked:
// - F2 (the editor's linkAt, as the key runs it) on every identifier token
//   outside preprocessor lines and inactive blocks (at most K of them a
//   file, spread over it; 0, the default, takes all). Where a virtual call
//   would open the overrides list, its declaration (F2 without resolving)
//   stands for the answer.
// - completion (the built-in processor, as the assist runs it after an
//   activation character) right after every '.', '->' and '::' that an
//   identifier follows (at most K a file; 0 takes all), the '->' of a
//   trailing return type left out.
// clangd-14 (a new server for each file), on a compile_commands.json with
// the same flags and no limit on its results, answers textDocument/definition
// and textDocument/completion at the same positions. F2 agrees when both
// name the same file and line, or neither answers; a macro's answer is its
// definition for both, and a declaration a macro made agrees when the model
// names the line of the expansion and clangd a line of a #define; so does an
// answer at the name itself where the other has none (all counted apart).
// F2 is on the same entity when it agrees or names another declaration of
// it: the one clangd's textDocument/declaration names, another block of the
// same namespace, the same header of the other compiler's own (stddef.h),
// or another #define of the same macro (a branch for each compiler).
// For completion: the recall of the name written after the operator in our
// list (of all, and of those clangd lists) and the recall of clangd's names
// (keywords and snippets left out), outside connect()'s argument lists too,
// and after each operator apart the recall of clangd's member names (its
// macros, destructors and operators left out).
// Reported: a line a file, the totals against the goals (F2 same place and
// same entity >= 97 %, nothing where clangd finds something <= 1 %,
// completion recall of clangd's members >= 99 % after each operator and, on
// the Qt examples, >= 99.9 % outside connect(), F2 and completion medians
// <= 50 ms), the same totals over the files clangd reads without errors (it
// lacks the headers uic would make, and Vulkan's), the T most frequent
// disagreements there (20 by default) and the latencies, clangd's beside
// ours. --no-peer asks only the model, for its latencies; --list prints
// every F2 disagreement as it is found. --record-pins writes clangd's
// answers in the Debian corpus test's files into FILE: at every position
// where we disagree and at a spread sample of the others (all positions
// are asked unless limited), each row marked with whether we agreed.

#include "clangdpeer.h"
#include "cppmodelindexrun.h"
#include "debiancorpus.h"
#include "snapshotclient.h"

#include <cppeditor/cppeditorwidget.h>

#include <cplusplus/simplelexer.h>

#include <testlib/benchreport.h>
#include <testlib/cppagreement.h>
#include <testlib/followsymbolproject.h>

#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using CppEditor::Internal::CppEditorWidget;

namespace {

const int waitLimitMs = CppAgreement::peerWaitLimitMs;
const int pinnedNamesLimit = 200;
const int requestLimitMs = CppAgreement::peerRequestLimitMs;

using CppAgreement::Peer;
using TestLib::AgreementPlace;
using TestLib::F2Outcome;

const int outcomeCount = int(F2Outcome::Count);

// The files measured, how each is compiled and how reports name them.
struct Corpus
{
    QString description;
    QStringList files;
    std::function<CppModelIndex::Options(const QString &file)> options;
    std::function<QString(const QString &path)> shortName;
    bool qt = false; // connect() argument lists counted apart
};

// An identifier token of the file and a completion place after an operator.
struct Identifier
{
    int position = 0;
    int line = 0;      // from 0, for LSP
    int character = 0; // UTF-16 units
    QString name;
};

struct CompletionSite
{
    int position = 0; // right after the operator
    int line = 0;
    int character = 0;
    QString op;
    QString written;
    bool inConnect = false;
};

// Whether the offset lies in the argument list of a connect() or
// disconnect() call of its statement.
bool insideConnect(const QString &text, int offset)
{
    int depth = 0;
    const int limit = std::max(0, offset - 4000);
    for (int i = offset - 1; i >= limit; --i) {
        const QChar c = text.at(i);
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth > 0) {
                --depth;
                continue;
            }
            int end = i;
            while (end > 0 && text.at(end - 1).isSpace())
                --end;
            int begin = end;
            const auto isNameCharacter = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
            while (begin > 0 && isNameCharacter(text.at(begin - 1)))
                --begin;
            const QStringRef callee = text.midRef(begin, end - begin);
            if (callee == QLatin1String("connect") || callee == QLatin1String("disconnect"))
                return true;
        } else if (depth == 0 && (c == ';' || c == '{' || c == '}')) {
            return false;
        }
    }
    return false;
}

// Whether the '->' that the line's text before ends at starts a trailing
// return type (of a lambda or an `auto f(...)`), not a member access.
bool isTrailingReturn(const QString &before)
{
    static const QRegularExpression specifiers(
            QStringLiteral("(\\s|\\bconst\\b|\\bnoexcept\\b|\\bmutable\\b|&)*$"));
    QString head = before;
    head.remove(specifiers);
    if (!head.endsWith(QLatin1Char(')')))
        return false;
    int depth = 0;
    int open = -1;
    for (int i = head.size() - 1; i >= 0; --i) {
        if (head.at(i) == QLatin1Char(')'))
            ++depth;
        else if (head.at(i) == QLatin1Char('(') && --depth == 0) {
            open = i;
            break;
        }
    }
    if (open < 0)
        return false;
    static const QRegularExpression declarator(
            QStringLiteral("(\\]|\\bauto\\s+[\\w:~]+|\\bauto\\s+operator\\S+)\\s*$"));
    return declarator.match(head.left(open)).hasMatch();
}

// Every identifier outside comments, literals, preprocessor lines and the
// blocks the preprocessor left out, and the operators an identifier follows.
void collectSites(const QTextDocument *document, const QList<CPlusPlus::Document::Block> &skipped,
                  std::vector<Identifier> *identifiers, std::vector<CompletionSite> *sites,
                  int *inactive)
{
    CPlusPlus::SimpleLexer lexer;
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = features.cxx14 = features.cxx17 = true;
    lexer.setLanguageFeatures(features);
    lexer.setSkipComments(true);
    const QString all = document->toPlainText();
    int state = 0;
    bool directive = false;
    bool joined = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const bool continued = directive && joined;
        const CPlusPlus::Tokens tokens = lexer(text, state);
        state = lexer.state();
        joined = lexer.endedJoined();
        directive = continued || (!tokens.isEmpty() && tokens.first().kind == CPlusPlus::T_POUND);
        if (directive)
            continue;
        for (int i = 0; i < tokens.size(); ++i) {
            const CPlusPlus::Token &token = tokens.at(i);
            if (token.kind != CPlusPlus::T_IDENTIFIER)
                continue;
            const int position = block.position() + int(token.utf16Start);
            if (std::any_of(skipped.begin(), skipped.end(),
                            [position](const CPlusPlus::Document::Block &b) {
                                return b.contains(unsigned(position));
                            })) {
                ++*inactive;
                continue;
            }
            Identifier identifier;
            identifier.position = position;
            identifier.line = block.blockNumber();
            identifier.character = int(token.utf16Start);
            identifier.name = text.mid(int(token.utf16Start), int(token.utf16Length));
            identifiers->push_back(identifier);
            if (i == 0)
                continue;
            const CPlusPlus::Token &previous = tokens.at(i - 1);
            if (previous.kind != CPlusPlus::T_DOT && previous.kind != CPlusPlus::T_ARROW
                && previous.kind != CPlusPlus::T_COLON_COLON) {
                continue;
            }
            if (previous.kind == CPlusPlus::T_ARROW
                && isTrailingReturn(text.left(int(previous.utf16Start)))) {
                continue;
            }
            CompletionSite site;
            site.character = int(previous.utf16End());
            site.position = block.position() + site.character;
            site.line = identifier.line;
            site.op = text.mid(int(previous.utf16Start), int(previous.utf16Length));
            site.written = identifier.name;
            site.inConnect = insideConnect(all, site.position);
            sites->push_back(site);
        }
    }
}

// At most count of the items, spread evenly; all with count 0.
template<typename T>
std::vector<T> spread(const std::vector<T> &items, int count)
{
    if (count <= 0 || int(items.size()) <= count)
        return items;
    std::vector<T> picked;
    for (int i = 0; i < count; ++i)
        picked.push_back(items.at(std::size_t(qint64(i) * qint64(items.size()) / count)));
    return picked;
}

// A project part's options for an example's file: every Qt module and the
// example's own folder.
CppModelIndex::Options examplesOptions(const QString &file)
{
    CppModelIndex::Options options;
    options.flags = QStringList{QStringLiteral("-std=gnu++17"), QStringLiteral("-fPIC")};
    const QString root = QLatin1String(CorpusSupport::qtRoot);
    options.includePaths << root;
    const QStringList modules = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &module : modules) {
        options.includePaths << root + '/' + module;
        if (module.startsWith(QLatin1String("Qt")))
            options.defines += "#define QT_" + module.mid(2).toUpper().toUtf8() + "_LIB\n";
    }
    options.includePaths << QFileInfo(file).absolutePath();
    options.qtVersion = CppTools::ProjectPart::Qt5;
    return options;
}


// The completion operators, counted apart.
const char *const operators[] = {".", "->", "::"};
const int operatorCount = 3;

int operatorIndex(const QString &op)
{
    for (int i = 0; i < operatorCount; ++i) {
        if (op == QLatin1String(operators[i]))
            return i;
    }
    return 0;
}

// Completion after one operator, outside connect()'s argument lists.
struct OperatorCounts
{
    int sites = 0;
    int writtenTheirs = 0;      // the written name in clangd's list
    int writtenBoth = 0;        // and in ours
    qint64 theirIdentifiers = 0; // clangd's names, destructors and operators left out
    qint64 theirIdentifiersOurs = 0;

    void add(const OperatorCounts &o)
    {
        sites += o.sites;
        writtenTheirs += o.writtenTheirs;
        writtenBoth += o.writtenBoth;
        theirIdentifiers += o.theirIdentifiers;
        theirIdentifiersOurs += o.theirIdentifiersOurs;
    }
};

struct Counts
{
    int files = 0;
    int peerErrors = 0; // clangd's errors in the files
    int identifiers = 0;
    int inactive = 0;
    int outcomes[outcomeCount] = {};
    int overridesLists = 0; // F2 would open the overrides list
    int peerAnswers = 0;    // identifiers clangd finds something for
    int sites = 0;
    int sitesOutsideConnect = 0;
    int writtenOurs = 0;
    int writtenOursOutsideConnect = 0;
    int writtenTheirs = 0;
    int writtenTheirsOutsideConnect = 0;
    int writtenBothOutsideConnect = 0; // listed by clangd and by us
    qint64 theirNames = 0;
    qint64 theirNamesOurs = 0;
    qint64 theirNamesOutsideConnect = 0;
    qint64 theirNamesOursOutsideConnect = 0;
    qint64 theirIdentifiersOutsideConnect = 0;
    qint64 theirIdentifiersOursOutsideConnect = 0;
    OperatorCounts perOperator[operatorCount];

    void add(const Counts &o)
    {
        files += o.files;
        peerErrors += o.peerErrors;
        identifiers += o.identifiers;
        inactive += o.inactive;
        for (int i = 0; i < outcomeCount; ++i)
            outcomes[i] += o.outcomes[i];
        overridesLists += o.overridesLists;
        peerAnswers += o.peerAnswers;
        sites += o.sites;
        sitesOutsideConnect += o.sitesOutsideConnect;
        writtenOurs += o.writtenOurs;
        writtenOursOutsideConnect += o.writtenOursOutsideConnect;
        writtenTheirs += o.writtenTheirs;
        writtenTheirsOutsideConnect += o.writtenTheirsOutsideConnect;
        writtenBothOutsideConnect += o.writtenBothOutsideConnect;
        theirNames += o.theirNames;
        theirNamesOurs += o.theirNamesOurs;
        theirNamesOutsideConnect += o.theirNamesOutsideConnect;
        theirNamesOursOutsideConnect += o.theirNamesOursOutsideConnect;
        theirIdentifiersOutsideConnect += o.theirIdentifiersOutsideConnect;
        theirIdentifiersOursOutsideConnect += o.theirIdentifiersOursOutsideConnect;
        for (int i = 0; i < operatorCount; ++i)
            perOperator[i].add(o.perOperator[i]);
    }
    int outcome(F2Outcome which) const { return outcomes[int(which)]; }
    // The same place as clangd's definition answer.
    int agreed() const
    {
        return outcome(F2Outcome::Agree) + outcome(F2Outcome::MacroMade)
               + outcome(F2Outcome::BothNothing) + outcome(F2Outcome::NoMove);
    }
    // That or another declaration of the same entity.
    int agreedOnEntity() const
    {
        int sum = 0;
        for (int i = 0; i < outcomeCount; ++i)
            sum += TestLib::agreesOnEntity(F2Outcome(i)) ? outcomes[i] : 0;
        return sum;
    }
};

double percent(qint64 part, qint64 whole)
{
    return whole ? 100.0 * double(part) / double(whole) : -1;
}

// Disagreements grouped by what and which name, with one example each.
struct Example
{
    int count = 0;
    QString where;
    QString ours;
    QString theirs;
};

struct Latencies
{
    std::vector<double> ownF2;
    std::vector<double> ownCompletion;
    std::vector<double> peerF2;
    std::vector<double> peerCompletion;
};

// Rows of the Debian corpus test's pins: clangd's answers at chosen
// positions, and whether the model agreed when they were recorded.
struct Pins
{
    bool recording = false;
    QByteArray text;

    // Every disagreement of a pinned file and a spread sample of the rest.
    static bool wanted(bool agreed, std::size_t index, std::size_t count, int sample)
    {
        return !agreed || index % std::max<std::size_t>(1, count / std::size_t(sample)) == 0;
    }

    void add(const QStringList &fields) { text += fields.join('\t').toUtf8() + '\n'; }
};

struct Run
{
    const Corpus *corpus = nullptr;
    bool peer = true;
    bool listDisagreements = false;
    int identifierLimit = 0;
    int completionLimit = 0;
    Counts total;
    Counts clean; // of the files clangd reads without errors
    Latencies latencies;
    std::map<std::pair<QString, QString>, Example> f2Disagreements;         // (outcome, name)
    std::map<std::pair<QString, QString>, Example> completionMisses;        // (what, name)
    std::map<std::pair<QString, QString>, Example> operatorMisses;          // destructors too
    std::map<std::pair<QString, QString>, Example> macroMisses;
    std::map<std::pair<QString, QString>, Example> siteMisses; // (operator, text before it)
    Pins pins;

    QString placeText(const AgreementPlace &place) const
    {
        return place.isEmpty() ? QStringLiteral("nothing")
                               : QStringLiteral("%1:%2").arg(corpus->shortName(place.file))
                                         .arg(place.line);
    }
};

void note(std::map<std::pair<QString, QString>, Example> *examples, const QString &what,
          const QString &name, const QString &where, const QString &ours, const QString &theirs)
{
    Example &example = (*examples)[{what, name}];
    if (example.count++ == 0) {
        example.where = where;
        example.ours = ours;
        example.theirs = theirs;
    }
}

// What the model answered in one file, at the positions asked.
struct ModelAnswers
{
    QString text;
    CPlusPlus::Snapshot snapshot;
    std::vector<Identifier> identifiers;
    std::vector<AgreementPlace> places;
    std::vector<bool> overrides; // F2 would open the overrides list there
    std::vector<CompletionSite> sites;
    std::vector<QSet<QString>> lists;
};

// The file alone and the headers it reaches, as clangd knows them: the other
// files of the sample would lend definitions of names they share.
bool askModel(const QString &path, Run *run, Counts *counts, ModelAnswers *answers)
{
    CppModelIndex::Run part(run->corpus->options(path), {path});
    if (!CppModelIndex::waitFor(part.start(), waitLimitMs)) {
        std::printf("%s: indexing did not finish\n", qPrintable(path));
        return false;
    }
    Core::IEditor *editor = Core::EditorManager::openEditor(path, "CppEditor.C++Editor");
    auto widget = editor ? qobject_cast<CppEditorWidget *>(editor->widget()) : nullptr;
    const auto current = [widget] { return widget->isSemanticInfoValidExceptLocalUses(); };
    if (!widget || !TestLib::waitUntil(current, waitLimitMs)) {
        std::printf("%s: did not open in a C++ editor in time\n", qPrintable(path));
        return false;
    }
    std::vector<Identifier> allIdentifiers;
    std::vector<CompletionSite> allSites;
    // The semantic information's document does not keep the blocks the
    // preprocessor left out; the indexed one does.
    QList<CPlusPlus::Document::Block> skipped = widget->semanticInfo().doc->skippedBlocks();
    if (const CPlusPlus::Document::Ptr indexed
            = CppTools::CppModelManager::instance()->snapshot().document(path)) {
        skipped += indexed->skippedBlocks();
    }
    collectSites(widget->document(), skipped, &allIdentifiers, &allSites, &counts->inactive);
    answers->identifiers = spread(allIdentifiers, run->identifierLimit);
    answers->sites = spread(allSites, run->completionLimit);

    for (const Identifier &identifier : answers->identifiers) {
        QElapsedTimer timer;
        timer.start();
        bool list = false;
        answers->places.push_back(TestLib::modelF2(widget, identifier.position, &list));
        run->latencies.ownF2.push_back(timer.nsecsElapsed() / 1e6);
        answers->overrides.push_back(list);
    }
    for (const CompletionSite &site : answers->sites) {
        QElapsedTimer timer;
        timer.start();
        answers->lists.push_back(TestLib::modelCompletion(widget, path, site.position,
                                                          requestLimitMs));
        run->latencies.ownCompletion.push_back(timer.nsecsElapsed() / 1e6);
    }
    answers->text = widget->document()->toPlainText();
    answers->snapshot = CppTools::CppModelManager::instance()->snapshot();
    Core::EditorManager::closeAllEditors(false);

    counts->files = 1;
    counts->identifiers = int(answers->identifiers.size());
    counts->sites = int(answers->sites.size());
    for (std::size_t i = 0; i < answers->sites.size(); ++i) {
        const CompletionSite &site = answers->sites.at(i);
        if (!site.inConnect)
            ++counts->sitesOutsideConnect;
        if (answers->lists.at(i).contains(site.written)) {
            ++counts->writtenOurs;
            if (!site.inConnect)
                ++counts->writtenOursOutsideConnect;
        }
    }
    return true;
}

QString whereText(const QString &shortPath, int line, int character)
{
    return QStringLiteral("%1:%2:%3").arg(shortPath).arg(line + 1).arg(character + 1);
}

// Where clangd lacks a header, its silence says nothing of ours: the
// examples come from the files it reads cleanly (clean).
void compareF2(const QString &path, const ModelAnswers &answers, bool clean, Run *run,
               Peer *peer, Counts *counts)
{
    const QString shortPath = run->corpus->shortName(path);
    for (std::size_t i = 0; i < answers.identifiers.size(); ++i) {
        const Identifier &identifier = answers.identifiers.at(i);
        double ms = -1;
        const AgreementPlace theirs = peer->definition(identifier.line, identifier.character, &ms);
        if (ms >= 0)
            run->latencies.peerF2.push_back(ms);
        const AgreementPlace &own = answers.places.at(i);
        const bool overrides = answers.overrides.at(i);
        AgreementPlace declaration;
        bool declarationAsked = false;
        const auto askDeclaration = [&] {
            if (!declarationAsked) {
                declaration = peer->declaration(identifier.line, identifier.character);
                declarationAsked = true;
            }
            return declaration;
        };
        const F2Outcome outcome = TestLib::compareF2(
                answers.snapshot, identifier.name, own, theirs, askDeclaration,
                AgreementPlace::at(path, identifier.line + 1));
        ++counts->outcomes[int(outcome)];
        if (!theirs.isEmpty())
            ++counts->peerAnswers;
        if (overrides)
            ++counts->overridesLists;
        if (!TestLib::agreesOnEntity(outcome) && run->listDisagreements) {
            std::printf("  %s %s: %s, ours %s, theirs %s\n",
                        qPrintable(whereText(shortPath, identifier.line, identifier.character)),
                        qPrintable(identifier.name), TestLib::f2OutcomeName(outcome),
                        qPrintable(run->placeText(own)), qPrintable(run->placeText(theirs)));
        }
        if (!TestLib::agreesOnEntity(outcome) && clean) {
            note(&run->f2Disagreements, QLatin1String(TestLib::f2OutcomeName(outcome)),
                 identifier.name, whereText(shortPath, identifier.line, identifier.character),
                 run->placeText(own) + (overrides ? QStringLiteral(" (overrides list)")
                                                  : QString()),
                 run->placeText(theirs)
                     + (declarationAsked && declaration != theirs
                            ? QStringLiteral(", declaration ") + run->placeText(declaration)
                            : QString()));
        }
        if (run->pins.recording
            && Pins::wanted(TestLib::agreesOnEntity(outcome), i, answers.identifiers.size(),
                            DebianCorpus::pinnedIdentifiers)) {
            run->pins.add({QStringLiteral("f2"), shortPath, QString::number(identifier.line + 1),
                           QString::number(identifier.character), identifier.name,
                           run->placeText(theirs), run->placeText(askDeclaration()),
                           TestLib::agreesOnEntity(outcome)
                               ? QStringLiteral("ok")
                               : QLatin1String(TestLib::f2OutcomeName(outcome)) + ": ours "
                                     + run->placeText(own)});
        }
    }
}

void compareCompletion(const QString &path, const ModelAnswers &answers, bool clean, Run *run,
                       Peer *peer, Counts *counts)
{
    const QString shortPath = run->corpus->shortName(path);
    const QStringList lines = answers.text.split(QLatin1Char('\n'));
    for (std::size_t i = 0; i < answers.sites.size(); ++i) {
        const CompletionSite &site = answers.sites.at(i);
        double ms = -1;
        QSet<QString> macros;
        const QSet<QString> theirs = peer->completion(site.line, site.character, &ms, &macros);
        if (ms >= 0)
            run->latencies.peerCompletion.push_back(ms);
        const QSet<QString> &own = answers.lists.at(i);
        OperatorCounts &perOperator = counts->perOperator[operatorIndex(site.op)];
        if (!site.inConnect)
            ++perOperator.sites;
        const QString where = whereText(shortPath, site.line, site.character);
        if (theirs.contains(site.written)) {
            ++counts->writtenTheirs;
            if (!site.inConnect) {
                ++counts->writtenTheirsOutsideConnect;
                ++perOperator.writtenTheirs;
                if (own.contains(site.written)) {
                    ++counts->writtenBothOutsideConnect;
                    ++perOperator.writtenBoth;
                }
            }
        }
        if (!own.contains(site.written) && clean) {
            const QString what = site.inConnect
                                     ? QStringLiteral("written name missing (in connect)")
                                     : QStringLiteral("written name missing");
            const QString listed = theirs.contains(site.written) ? QStringLiteral("listed")
                                                                 : QStringLiteral("not listed");
            note(&run->completionMisses, what, site.op + site.written, where,
                 QStringLiteral("%1 items").arg(own.size()),
                 QStringLiteral("%1 (%2 items)").arg(listed).arg(theirs.size()));
        }
        int found = 0;
        QStringList expected;
        QStringList missing;
        for (const QString &name : theirs) {
            const bool listed = own.contains(name);
            static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_]\\w*$"));
            const bool member = TestLib::isIdentifierName(name) && !macros.contains(name)
                                && identifier.match(name).hasMatch();
            if (!site.inConnect && TestLib::isIdentifierName(name)) {
                ++counts->theirIdentifiersOutsideConnect;
                if (listed)
                    ++counts->theirIdentifiersOursOutsideConnect;
            }
            if (!site.inConnect && member) {
                ++perOperator.theirIdentifiers;
                if (listed)
                    ++perOperator.theirIdentifiersOurs;
            }
            if (member) {
                expected << name;
                if (!listed)
                    missing << name;
            }
            if (listed) {
                ++found;
            } else if (!site.inConnect && clean) {
                note(member ? &run->completionMisses
                            : macros.contains(name) ? &run->macroMisses : &run->operatorMisses,
                     "clangd's name missing", site.op + name, where,
                     QStringLiteral("%1 items").arg(own.size()),
                     QStringLiteral("%1 items").arg(theirs.size()));
            }
        }
        counts->theirNames += theirs.size();
        counts->theirNamesOurs += found;
        if (!site.inConnect) {
            counts->theirNamesOutsideConnect += theirs.size();
            counts->theirNamesOursOutsideConnect += found;
        }
        // A scope of thousands of names (the global one) makes no readable row.
        if (!missing.isEmpty() && !site.inConnect && clean) {
            missing.sort();
            const QString before = lines.value(site.line).left(site.character).trimmed().right(48);
            Example &example = run->siteMisses[{site.op, before}];
            if (example.count == 0) {
                example.where = where;
                example.ours = QStringLiteral("%1 items").arg(own.size());
                example.theirs = QStringLiteral("%1 of %2 members missing: %3")
                                     .arg(missing.size()).arg(expected.size())
                                     .arg(QStringList(missing.mid(0, 8)).join(' '));
            }
            example.count += missing.size();
        }
        if (run->pins.recording && !expected.isEmpty() && expected.size() <= pinnedNamesLimit
            && Pins::wanted(missing.isEmpty(), i, answers.sites.size(),
                            DebianCorpus::pinnedCompletions)) {
            expected.sort();
            missing.sort();
            run->pins.add({QStringLiteral("completion"), shortPath, QString::number(site.line + 1),
                           QString::number(site.character), site.op + site.written,
                           expected.join(' '),
                           missing.isEmpty() ? QStringLiteral("ok")
                                             : QStringLiteral("missing ") + missing.join(' ')});
        }
    }
}

bool measureFile(const QString &path, Run *run, Peer *peer, Counts *counts)
{
    ModelAnswers answers;
    if (!askModel(path, run, counts, &answers))
        return false;
    if (!peer)
        return true;
    if (!peer->open(path, answers.text)) {
        std::printf("%s: clangd-14 gave no diagnostics in time\n",
                    qPrintable(run->corpus->shortName(path)));
        peer->close();
        return false;
    }
    counts->peerErrors = peer->errors;
    compareF2(path, answers, peer->errors == 0, run, peer, counts);
    compareCompletion(path, answers, peer->errors == 0, run, peer, counts);
    peer->close();
    return true;
}

void printFileLine(const QString &name, const Counts &c, bool peer)
{
    if (!peer) {
        std::printf("%-58s %6d ids %5d sites  written %6.2f %%\n", qPrintable(name), c.identifiers,
                    c.sites, percent(c.writtenOurs, c.sites));
        return;
    }
    std::printf("%-58s %4d %6d %7.2f %7.2f %5d %5d %5d %5d %7.2f %7.2f %7.2f\n",
                qPrintable(name), c.peerErrors, c.identifiers, percent(c.agreed(), c.identifiers),
                percent(c.agreedOnEntity(), c.identifiers), c.outcome(F2Outcome::OursNothing),
                c.outcome(F2Outcome::Different), c.outcome(F2Outcome::TheirsNothing), c.sites,
                percent(c.writtenOurs, c.sites), percent(c.writtenTheirs, c.sites),
                percent(c.theirNamesOurs, c.theirNames));
}

using Examples = std::map<std::pair<QString, QString>, Example>;

void printExamples(const char *title, const Examples &examples, int top)
{
    std::vector<std::pair<std::pair<QString, QString>, Example>> sorted(examples.begin(),
                                                                         examples.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.second.count > b.second.count;
    });
    std::printf("\n%s (%d kinds; the %d most frequent, one example each)\n", title,
                int(sorted.size()), std::min(top, int(sorted.size())));
    for (int i = 0; i < top && i < int(sorted.size()); ++i) {
        const auto &entry = sorted.at(std::size_t(i));
        std::printf("%5dx  %-32s %-22s %s  ours: %s  theirs: %s\n", entry.second.count,
                    qPrintable(entry.first.first), qPrintable(entry.first.second),
                    qPrintable(entry.second.where), qPrintable(entry.second.ours),
                    qPrintable(entry.second.theirs));
    }
}

void printLatency(const char *what, const std::vector<double> &ms)
{
    if (ms.empty()) {
        std::printf("%-34s -\n", what);
        return;
    }
    std::printf("%-34s p50 %7.2f ms  p95 %7.2f ms  max %8.1f ms  (%d requests)\n", what,
                TestLib::percentile(ms, 0.5), TestLib::percentile(ms, 0.95),
                *std::max_element(ms.begin(), ms.end()), int(ms.size()));
}

void printTotals(const char *title, const Counts &t, bool peer)
{
    std::printf("\n%s: %d files, %d identifiers (%d more in inactive blocks left out), %d "
                "completion sites (%d outside connect())\n", title, t.files, t.identifiers,
                t.inactive, t.sites, t.sitesOutsideConnect);
    if (peer) {
        for (int i = 0; i < outcomeCount; ++i)
            std::printf("  F2 %-40s %7d  %6.2f %%\n", TestLib::f2OutcomeName(F2Outcome(i)),
                        t.outcomes[i], percent(t.outcomes[i], t.identifiers));
        std::printf("  F2 where ours opens the overrides list: %d (declaration compared)\n",
                    t.overridesLists);
    }
    if (peer) {
        std::printf("  F2 agreement %6.2f %% (strictly, same place or both nothing: %6.2f %%)\n",
                    percent(t.agreed(), t.identifiers),
                    percent(t.outcome(F2Outcome::Agree) + t.outcome(F2Outcome::BothNothing),
                            t.identifiers));
        std::printf("  F2 on the same entity (that or another declaration of it) %6.2f %%\n",
                    percent(t.agreedOnEntity(), t.identifiers));
        std::printf("  F2 ours nothing where clangd finds something: %6.2f %% of its %d answers\n",
                    percent(t.outcome(F2Outcome::OursNothing), t.peerAnswers), t.peerAnswers);
    }
    std::printf("  completion: written name in our list %6.2f %% (%6.2f %% outside connect())",
                percent(t.writtenOurs, t.sites),
                percent(t.writtenOursOutsideConnect, t.sitesOutsideConnect));
    if (peer)
        std::printf("; in clangd's %6.2f %%", percent(t.writtenTheirs, t.sites));
    std::printf("\n");
    if (peer) {
        std::printf("  completion: written name in our list where clangd lists it, outside "
                    "connect(): %6.2f %% of %d\n",
                    percent(t.writtenBothOutsideConnect, t.writtenTheirsOutsideConnect),
                    t.writtenTheirsOutsideConnect);
        std::printf("  completion: clangd's names in our list %6.2f %% of %lld (%6.2f %% of %lld "
                    "outside connect())\n", percent(t.theirNamesOurs, t.theirNames),
                    static_cast<long long>(t.theirNames),
                    percent(t.theirNamesOursOutsideConnect, t.theirNamesOutsideConnect),
                    static_cast<long long>(t.theirNamesOutsideConnect));
        std::printf("  completion: of these without destructors and operators %6.2f %% of %lld\n",
                    percent(t.theirIdentifiersOursOutsideConnect, t.theirIdentifiersOutsideConnect),
                    static_cast<long long>(t.theirIdentifiersOutsideConnect));
        for (int i = 0; i < operatorCount; ++i) {
            const OperatorCounts &o = t.perOperator[i];
            std::printf("  completion after %-2s %5d sites: clangd's member names in our list "
                        "%6.2f %% of %lld; the written name where clangd lists it %6.2f %% of %d\n",
                        operators[i], o.sites, percent(o.theirIdentifiersOurs, o.theirIdentifiers),
                        static_cast<long long>(o.theirIdentifiers),
                        percent(o.writtenBoth, o.writtenTheirs), o.writtenTheirs);
        }
    }

}

int usage()
{
    std::fprintf(stderr, "usage: bench_cppagreement [--corpus qt|debian] [--files N | --all] "
                         "[--identifiers K] [--completions K] [--top T] [--no-peer] "
                         "[--record-pins FILE] [--file FILE]... [--list]\n");
    return 2;
}

QString qtShortName(const QString &path)
{
    for (const QString &root : {QString(SemCorpus::examplesRoot) + '/',
                                QString(CorpusSupport::qtRoot) + '/'}) {
        if (path.startsWith(root))
            return path.mid(root.size());
    }
    return path;
}

bool qtCorpus(Corpus *corpus)
{
    for (const QString &file : CorpusSupport::filesBelow(QLatin1String(SemCorpus::examplesRoot))) {
        if (file.endsWith(QLatin1String(".cpp")))
            corpus->files << TestLib::canonicalPath(file);
    }
    if (corpus->files.isEmpty()) {
        std::fprintf(stderr, "no .cpp files below %s (qtbase5-examples)\n",
                     SemCorpus::examplesRoot);
        return false;
    }
    corpus->description = QStringLiteral("the .cpp files of ") + SemCorpus::examplesRoot;
    corpus->options = examplesOptions;
    corpus->shortName = qtShortName;
    corpus->qt = true;
    return true;
}

bool debianCorpus(Corpus *corpus)
{
    const QString missing = DebianCorpus::missingPackage();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "not installed: %s\n", qPrintable(missing));
        return false;
    }
    for (const QString &file : DebianCorpus::files())
        corpus->files << TestLib::canonicalPath(file);
    corpus->description = QStringLiteral("googletest's sources and headers and our programs");
    corpus->options = DebianCorpus::options;
    corpus->shortName = DebianCorpus::shortName;
    return true;
}

void printGoal(const char *what, double value, bool met)
{
    std::printf("  %-58s %7.2f: %s\n", what, value, met ? "met" : "MISSED");
}

void printGoals(const Run &run)
{
    const Counts &t = run.total;
    std::printf("\ngoals\n");
    if (run.peer) {
        printGoal("F2 same place as clangd >= 97 %", percent(t.agreed(), t.identifiers),
                  percent(t.agreed(), t.identifiers) >= 97);
        const double entity = percent(t.agreedOnEntity(), t.identifiers);
        printGoal("F2 same entity as clangd >= 97 %", entity, entity >= 97);
        const double nothing = percent(t.outcome(F2Outcome::OursNothing), t.peerAnswers);
        printGoal("F2 nothing where clangd finds something <= 1 %", nothing,
                  nothing >= 0 && nothing <= 1);
        for (int i = 0; i < operatorCount; ++i) {
            const OperatorCounts &o = t.perOperator[i];
            const double recall = percent(o.theirIdentifiersOurs, o.theirIdentifiers);
            const QByteArray what = QByteArray("completion after ") + operators[i]
                                    + ": clangd's names listed >= 99 %";
            printGoal(what.constData(), recall, recall < 0 || recall >= 99);
        }
        if (run.corpus->qt) {
            const double written = percent(t.writtenBothOutsideConnect,
                                           t.writtenTheirsOutsideConnect);
            const double list = percent(t.theirNamesOursOutsideConnect,
                                        t.theirNamesOutsideConnect);
            printGoal("completion outside connect(): written names clangd lists >= 99.9 %",
                      written, written >= 99.9);
            printGoal("completion outside connect(): clangd's names >= 99.9 %", list,
                      list >= 99.9);
        }
    }
    const double f2Median = TestLib::percentile(run.latencies.ownF2, 0.5);
    const double completionMedian = TestLib::percentile(run.latencies.ownCompletion, 0.5);
    printGoal("F2 median <= 50 ms", f2Median, f2Median >= 0 && f2Median <= 50);
    printGoal("completion median <= 50 ms", completionMedian,
              completionMedian >= 0 && completionMedian <= 50);
}

bool writePins(const QString &fileName, const Pins &pins)
{
    const QByteArray header =
            "# clangd-14's answers at positions of a few files of the Debian corpus, and\n"
            "# whether the code model agreed when they were recorded (ok, or why not).\n"
            "# Recorded by: bench_cppagreement --corpus debian --record-pins FILE\n"
            "# f2 FILE LINE COLUMN NAME DEFINITION DECLARATION STATE\n"
            "# completion FILE LINE COLUMN OPERATOR+WRITTEN CLANGD'S-NAMES STATE\n";
    QFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(header + pins.text) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    int fileCount = 48;
    int top = 20;
    QString corpusName = QStringLiteral("qt");
    QString pinsFile;
    QStringList chosen;
    Run run;
    const QStringList arguments = app.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--corpus" && hasValue)
            corpusName = arguments.at(++i);
        else if (argument == "--files" && hasValue)
            fileCount = std::max(1, arguments.at(++i).toInt());
        else if (argument == "--all")
            fileCount = 0;
        else if (argument == "--identifiers" && hasValue)
            run.identifierLimit = std::max(0, arguments.at(++i).toInt());
        else if (argument == "--completions" && hasValue)
            run.completionLimit = std::max(0, arguments.at(++i).toInt());
        else if (argument == "--top" && hasValue)
            top = std::max(1, arguments.at(++i).toInt());
        else if (argument == "--no-peer")
            run.peer = false;
        else if (argument == "--list")
            run.listDisagreements = true;
        else if (argument == "--record-pins" && hasValue)
            pinsFile = arguments.at(++i);
        else if (argument == "--file" && hasValue)
            chosen << TestLib::canonicalPath(QFileInfo(arguments.at(++i)).absoluteFilePath());
        else
            return usage();
    }

    Corpus corpus;
    if (corpusName == "debian") {
        if (!debianCorpus(&corpus))
            return 1;
    } else if (corpusName != "qt" || !pinsFile.isEmpty()) {
        return usage();
    } else if (!qtCorpus(&corpus)) {
        return 1;
    }
    run.corpus = &corpus;
    QStringList files = chosen.isEmpty() ? CorpusSupport::sampled(corpus.files, fileCount)
                                         : chosen;
    if (!pinsFile.isEmpty()) {
        files.clear();
        for (const QString &file : DebianCorpus::pinnedFiles())
            files << TestLib::canonicalPath(file);
        run.pins.recording = true;
    }
    std::printf("%d of the %d files: %s\n", int(files.size()), int(corpus.files.size()),
                qPrintable(corpus.description));

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        return 1;
    }

    QTemporaryDir peerFolder(QDir::tempPath() + "/cppagreement-bench-XXXXXX");
    Peer peer;
    if (run.peer && !peer.prepare(peerFolder.path(), files, corpus.options))
        run.peer = false;

    if (run.peer) {
        std::printf("\n%-58s %4s %6s %7s %7s %5s %5s %5s %5s %7s %7s %7s\n", "file", "errs", "ids",
                    "F2 %", "ent. %", "none", "diff", "extra", "sites", "ours %", "clangd%",
                    "list %");
    }
    TestLib::reportMachineLoad("before the files");
    for (const QString &file : files) {
        Counts counts;
        if (measureFile(file, &run, run.peer ? &peer : nullptr, &counts)) {
            printFileLine(corpus.shortName(file), counts, run.peer);
            run.total.add(counts);
            if (counts.peerErrors == 0)
                run.clean.add(counts);
        }
    }
    TestLib::reportMachineLoad("after the files");

    std::printf("\ncolumns: errs: clangd's errors in the file; F2 %%: the same place as clangd's "
                "answer (same file and line, or both nothing, or a macro's definition); ent. %%: "
                "that or another declaration of the same entity; none: ours "
                "nothing, theirs something; diff: different entities; extra: ours something, "
                "theirs nothing; sites: completions after . -> ::; ours %% / clangd%%: the "
                "written name listed; list %%: clangd's names in our list\n");
    printTotals("all files", run.total, run.peer);
    if (run.peer)
        printTotals("the files clangd-14 reads without errors", run.clean, true);

    std::printf("\nlatency\n");
    printLatency("built-in F2", run.latencies.ownF2);
    printLatency("built-in completion", run.latencies.ownCompletion);
    printLatency("clangd-14 textDocument/definition", run.latencies.peerF2);
    printLatency("clangd-14 textDocument/completion", run.latencies.peerCompletion);

    if (run.peer) {
        std::printf("\nexamples from the files clangd-14 reads without errors\n");
        printExamples("F2 disagreements", run.f2Disagreements, top);
        printExamples("completion misses", run.completionMisses, top);
        printExamples("completion misses of destructors and operators", run.operatorMisses,
                      std::min(top, 10));
        printExamples("completion misses of macros", run.macroMisses, std::min(top, 10));
        printExamples("completion sites missing clangd's members (by the text before the "
                      "operator; counted in names)", run.siteMisses, top);
    }
    printGoals(run);

    project.tearDown();
    if (run.pins.recording && (!run.peer || !writePins(pinsFile, run.pins))) {
        std::fprintf(stderr, "could not record the pins in %s\n", qPrintable(pinsFile));
        return 1;
    }
    return 0;
}
