#pragma once

#include "client.h"
#include "preprocessortoken.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <bitset>
#include <deque>
#include <functional>
#include <memory>

namespace CPlusPlus {

class Environment;
class Lexer;
class Macro;

// Turns one C or C++ file into marked-up text: directives carried out,
// macros expanded from the environment, the line structure kept with line
// markers and every expansion wrapped with the file positions of its tokens.
// A client may run the same engine again from inside its callbacks; each
// run saves and restores the per-run state.
class Preprocessor
{
public:
    // Why a nested run or an argument expansion was refused.
    enum DepthLimit {
        NoDepthLimit,
        RunDepthLimit,       // too many runs inside runs (includes, directive lines)
        ExpansionDepthLimit  // macro calls nested too deep inside arguments
    };
    static constexpr int MaxRunDepth = 200;
    static constexpr int MaxExpansionDepth = 256;
    // The expansion work one file may cost: bytes of the tokens its
    // expansions make and steps of the blocking check, a multiple of its
    // size, never less than the floor. Past it the file's expansions stop
    // and the rest of it is read as it stands, with one diagnostic.
    static constexpr int ExpansionBudgetFactor = 64;
    static constexpr int MinExpansionBudget = 8 << 20;

    // Told of what a run gave up on, with the line where it did.
    using DiagnosticHandler = std::function<void(unsigned line, const QString &text)>;

    Preprocessor(Client *client, Environment *environment);
    ~Preprocessor();
    Preprocessor(const Preprocessor &) = delete;
    Preprocessor &operator=(const Preprocessor &) = delete;

    QByteArray run(const QString &fileName, const QString &source);
    QByteArray run(const QString &fileName, const QByteArray &source,
                   bool noLines = false, bool markExpansions = true);

    bool expandsFunctionLikeMacros() const { return m_expandsFunctionLikeMacros; }
    void setFunctionLikeExpansion(bool on) { m_expandsFunctionLikeMacros = on; }
    bool keepsComments() const { return m_keepsComments; }
    void setCommentsKept(bool on) { m_keepsComments = on; }
    // The text's language; of it the lexer takes only the digit separators
    // and the C++11 reading of «<::».
    LanguageFeatures languageFeatures() const { return m_languageFeatures; }
    void setLanguageFeatures(LanguageFeatures features) { m_languageFeatures = features; }

    // The latest refusal since run() was last called; a refused run writes
    // nothing, a refused expansion leaves the macro name as it stands.
    DepthLimit depthLimitReached() const { return m_depthLimitReached; }
    int runDepth() const { return m_runDepth; }
    // For a client's sourceNeeded: text read from an included file (with its
    // own line markers) goes into the including file's output at the
    // directive; the including file's lines go on after it.
    void insertIncludedText(const QByteArray &text);
    void setDiagnosticHandler(const DiagnosticHandler &handler) { m_diagnosticHandler = handler; }

    // A condition's value, as the compiler keeps it: intmax_t or uintmax_t.
    struct Value
    {
        int kind = 0; // 0 signed, 1 unsigned
        qint64 value = 0;
    };
    class ExpressionEvaluator;

private:
    enum ExpansionStatus { Idle, ExpansionQueued, InsideExpansion, ExpansionDone };
    enum GuardState { GuardNone, GuardExpectIfndef, GuardExpectDefine, GuardInside, GuardClosed };
    enum { MaxLevel = 512 };

    struct ExpansionBudget
    {
        qint64 left = 0;
        bool started = false; // left is set at the run's first expansion
        bool exhausted = false;
        unsigned line = 0; // of the name in the text whose expansion spends
    };

    struct TokenBuffer
    {
        std::deque<PreprocessorToken> tokens;
        const Macro *macro = nullptr;
        TokenBuffer *next = nullptr;
    };

    struct State
    {
        State();
        State(State &&) = default;
        State &operator=(State &&) = default;
        ~State();
        void deleteTokenBuffers();

        QString fileName;
        QByteArray source;
        std::unique_ptr<Lexer> lexer;
        std::bitset<MaxLevel> skipping;
        std::bitset<MaxLevel> branchTaken;
        int level = 0;
        unsigned bufferDepth = 0;
        TokenBuffer *tokenBuffer = nullptr;
        bool readingRaw = false;
        // Raw reading of an argument list from the file still carries out
        // directives and skips lines, so conditionals may pick arguments.
        bool argumentsFromFile = false;
        bool markExpansions = true;
        bool noLines = false;
        bool inCondition = false;
        unsigned byteBase = 0;
        unsigned utf16Base = 0;
        QByteArray *result = nullptr;
        unsigned lineBase = 1;
        ExpansionStatus expansionStatus = Idle;
        bool writingExpansion = false; // output is expansionText, else *result
        QByteArray expansionText;
        QVector<QPair<int, int>> expansionTokenPositions;
        GuardState guardState = GuardExpectIfndef;
        QByteArray guardName;
        PreprocessorToken openMarker; // of the expansion being collected
        bool inputEndedArguments = false;
        // The line that holds byte lineScanEnd of source starts at lineScanStart.
        unsigned lineScanStart = 0;
        unsigned lineScanEnd = 0;
        ExpansionBudget budget;
    };

    using Tokens = QVector<PreprocessorToken>;

    void preprocess(const QString &fileName, const QByteArray &source, QByteArray *result,
                    QByteArray *guardName, bool noLines, bool markExpansions, bool inCondition,
                    unsigned byteBase, unsigned utf16Base, unsigned lineBase);

    // Past this column on a line, blanks no longer keep a token's column.
    static constexpr unsigned MaxKeptColumn = 4096;
    // Appends the bytes of one line blanked, white space kept: one blank
    // per UTF-16 unit, as columns count them.
    static void appendBlanked(QByteArray *out, const char *begin, const char *end);

    // Token reading
    void lex(PreprocessorToken *tk);
    void scanFromLexer(PreprocessorToken *tk);
    bool skipping() const { return m_state.skipping[size_t(m_state.level)]; }
    void guardBookkeeping(const PreprocessorToken &tk);
    void endGuardDetection();
    void pushToken(const PreprocessorToken &tk);
    void pushTokens(Tokens tokens, const Macro *macro);
    bool isBlocked(const Macro *macro) const;
    PreprocessorToken generatedToken(unsigned kind, const QByteArray &text, unsigned line,
                                     bool quoted = false) const;
    static bool isQtKeywordName(const char *name, unsigned size);
    static bool continuesDirectiveLine(const PreprocessorToken &tk);
    static void appendEscapedFileName(QByteArray *out, const QByteArray &name);

    // Directives
    void handleDirective(PreprocessorToken *tk);
    void skipRestOfDirectiveLine(PreprocessorToken *tk);
    void lexSkippingComments(PreprocessorToken *tk);
    void handleDefineDirective(PreprocessorToken *tk);
    void handleUndefDirective(PreprocessorToken *tk);
    void handleIncludeDirective(PreprocessorToken *tk, bool includeNext);
    void handleIfDirective(PreprocessorToken *tk);
    void handleIfdefDirective(PreprocessorToken *tk, bool ifndef);
    void handleElifDirective(PreprocessorToken *tk, const PreprocessorToken &pound);
    void handleElseDirective(PreprocessorToken *tk, const PreprocessorToken &pound);
    void handleEndifDirective(PreprocessorToken *tk, const PreprocessorToken &pound);
    void guardEvent(bool ifndef, const PreprocessorToken &identifier);
    void startSkippingBlocks(const PreprocessorToken &tk);
    void stopSkippingBlocks(const PreprocessorToken &pound);

    // Expansion
    bool handleIdentifier(PreprocessorToken *tk);
    bool expandBuiltin(PreprocessorToken *tk);
    bool readsAsWritten(const Macro &macro) const;
    bool expandMacro(PreprocessorToken *tk, const Macro *macro);
    bool collectArguments(PreprocessorToken *tk, QVector<Tokens> *arguments, Tokens *keptMarkers);
    void collectOneArgument(PreprocessorToken *tk, Tokens *argument, Tokens *keptMarkers);
    Tokens substitute(const Macro &macro, const QVector<Tokens> &arguments, unsigned line);
    PreprocessorToken paste(const PreprocessorToken &left, const PreprocessorToken &right) const;
    void queueBody(const PreprocessorToken &identifier, const Macro *macro, Tokens body,
                   const Tokens &keptMarkers, const PreprocessorToken *callEnd = nullptr);
    ExpansionBudget &expansionBudget();
    bool expansionsStopped() const
    {
        return (m_state.inCondition ? m_lineBudget : m_state.budget).exhausted;
    }
    bool spendExpansionBudget(qint64 cost);
    void skipRestOfExpansion();
    PreprocessorToken blanksFor(const PreprocessorToken &identifier,
                                const PreprocessorToken *callEnd) const;

    // The _Pragma operator
    static bool isPragmaOperator(const PreprocessorToken &tk);
    void handlePragmaOperator(PreprocessorToken *tk);
    void lexPragmaOperand(PreprocessorToken *tk, Tokens *read);

    // Conditions and directive-line expansion
    QByteArray expandRestOfLine(PreprocessorToken *tk, PreprocessorToken *lastToken);
    Value evaluateCondition(PreprocessorToken *tk, PreprocessorToken *lastToken);
    void handleDefined(PreprocessorToken *tk);
    void handleHasInclude(PreprocessorToken *tk, bool next);
    // 0 none, 1, 2 for _next, 3 for __has_builtin
    static int hasIncludeOperator(const char *name, unsigned size);

    // Output
    QByteArray &output() { return m_state.writingExpansion ? m_state.expansionText : *m_state.result; }
    void handleExpansionMarkers(PreprocessorToken *tk);
    void handleExpansionMarker(const PreprocessorToken &marker);
    void writeToken(const PreprocessorToken &tk);
    void writeComment(const PreprocessorToken &tk);
    void startNewOutputLine();
    void writeLineMarker(unsigned line);
    void writeExpansionBlock(const PreprocessorToken &marker);
    void synchronizeOutputLines(const PreprocessorToken &tk, bool forced = false);
    void writeLeadingSpace(const PreprocessorToken &tk, bool forced);
    void countLines(const PreprocessorToken &tk);
    unsigned lineStart(const PreprocessorToken &tk);

    Client *m_client;
    Environment *m_environment;
    bool m_expandsFunctionLikeMacros = true;
    bool m_keepsComments = false;
    LanguageFeatures m_languageFeatures;
    State m_state;
    int m_runDepth = 0;
    int m_expansionDepth = 0;
    DepthLimit m_depthLimitReached = NoDepthLimit;
    // Directive-line runs spend from the budget of their file's run.
    ExpansionBudget m_lineBudget;
    DiagnosticHandler m_diagnosticHandler;
};

} // namespace CPlusPlus
