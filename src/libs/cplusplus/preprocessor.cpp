/*
 * Turns source text into preprocessed output by reading one token at a time and writing it out. A
 * run sets aside the per-run state in m_state, works until the end-of-file token and then puts the
 * outer state back, so a run may start in the middle of another. Tokens come from a stack of
 * pending buffers first and from the lexer once that stack is empty. Between reading and writing,
 * directives are carried out, skipped lines dropped and identifiers offered for expansion. A
 * pending buffer also remembers the macro that made it, which is what isBlocked searches.
 */
#include "preprocessor.h"

#include "environment.h"
#include "lexer.h"
#include "macro.h"

#include <cstring>

namespace CPlusPlus {

Preprocessor::State::State()
{
    expansionText.reserve(256);
}

// Frees the buffers still pending. The defaulted moves copy the tokenBuffer pointer without
// clearing it, so whoever moves a State must null one side or both would free the same chain.
Preprocessor::State::~State()
{
    deleteTokenBuffers();
}

void Preprocessor::State::deleteTokenBuffers()
{
    while (tokenBuffer) {
        TokenBuffer *next = tokenBuffer->next;
        delete tokenBuffer;
        tokenBuffer = next;
    }
}

Preprocessor::Preprocessor(Client *client, Environment *environment)
    : m_client(client), m_environment(environment)
{
    // The environment is used without a null check in every run, while the client may be null.
    Q_ASSERT(environment);
}

Preprocessor::~Preprocessor() = default;

QByteArray Preprocessor::run(const QString &fileName, const QString &source)
{
    return run(fileName, source.toUtf8(), false, true);
}

QByteArray Preprocessor::run(const QString &fileName, const QByteArray &source,
                             bool noLines, bool markExpansions)
{
    m_depthLimitReached = NoDepthLimit;
    QByteArray result;
    result.reserve(source.size() * 2);
    QByteArray guardName;
    preprocess(fileName, source, &result, &guardName, noLines, markExpansions,
               /*inCondition=*/false, 0, 0, 1);
    // By now preprocess has restored the outer run's state and the environment's file name and
    // line, so the client sees those.
    if (m_client && !guardName.isEmpty())
        m_client->includeGuardFound(guardName);
    return result;
}

void Preprocessor::preprocess(const QString &fileName, const QByteArray &source,
                              QByteArray *result, QByteArray *guardName, bool noLines,
                              bool markExpansions, bool inCondition, unsigned byteBase,
                              unsigned utf16Base, unsigned lineBase)
{
    if (source.isEmpty())
        return;
    // Includes served by the client and directive-line runs nest on the
    // stack; past the limit the run writes nothing.
    if (m_runDepth >= MaxRunDepth) {
        // The check comes before the increment: with 200 runs active m_runDepth is 200 and the
        // next is refused. Nothing has been saved yet, so there is nothing to restore.
        m_depthLimitReached = RunDepthLimit;
        return;
    }
    ++m_runDepth;

    // The buffer stack is a raw chain: ownership moves by hand.
    State saved = std::move(m_state);
    m_state.tokenBuffer = nullptr;
    m_state = State();
    const QString savedFileName = m_environment->currentFileName;
    const QByteArray savedFileNameUtf8 = m_environment->currentFileNameUtf8;
    const unsigned savedLine = m_environment->currentLine;

    m_state.fileName = fileName;
    m_state.source = source;
    // The lexer points into the bytes of m_state.source, so source is set first and must not
    // change during the run. Moving the State aside for a nested run keeps those bytes where they
    // are.
    m_state.lexer.reset(new Lexer(m_state.source.constBegin(), m_state.source.constEnd()));
    m_state.lexer->setClassifyKeywords(false);
    m_state.lexer->setAngleStrings(false);
    m_state.lexer->setReportComments(m_keepsComments);
    m_state.lexer->setPreprocessorNumbers(true);
    m_state.lexer->setDigitSeparators(m_languageFeatures.cxx14);
    m_state.lexer->setScopeAfterLess(m_languageFeatures.cxx11);
    m_state.result = result;
    m_state.noLines = noLines;
    m_state.markExpansions = markExpansions;
    m_state.inCondition = inCondition;
    m_state.byteBase = byteBase;
    m_state.utf16Base = utf16Base;
    m_state.lineBase = lineBase;

    m_environment->currentFileName = fileName;
    m_environment->currentFileNameUtf8 = fileName.toUtf8();
    m_environment->currentLine = 1;

    if (!noLines)
        writeLineMarker(1);

    PreprocessorToken tk;
    tk.source = m_state.source;
    // The end-of-file token goes through the same steps as the others before the loop ends.
    do {
        lex(&tk);
        handleExpansionMarkers(&tk);
        if (isPragmaOperator(tk) && !m_state.inCondition)
            handlePragmaOperator(&tk);
        else
            writeToken(tk);
    } while (tk.isNot(T_EOF_SYMBOL));

    // A guard still open at the end of input is reported too; only GuardClosed can be undone by
    // later tokens.
    if (guardName && (m_state.guardState == GuardInside || m_state.guardState == GuardClosed))
        *guardName = m_state.guardName;

    m_environment->currentFileName = savedFileName;
    m_environment->currentFileNameUtf8 = savedFileNameUtf8;
    m_environment->currentLine = savedLine;
    // The move below overwrites the tokenBuffer pointer without freeing it, so leftover buffers
    // have to go first.
    m_state.deleteTokenBuffers();
    m_state = std::move(saved);
    // Without this, saved's destructor would free the buffers m_state has just taken back.
    saved.tokenBuffer = nullptr;
    --m_runDepth;
}

void Preprocessor::scanFromLexer(PreprocessorToken *tk)
{
    // Sharing the bytes costs an atomic count change; most tokens already share them.
    if (tk->source.constData() != m_state.source.constData())
        tk->source = m_state.source;
    m_state.lexer->scan(tk);
    tk->fromExpansion = false;
    tk->generatedByExpansion = false;
    // Directive-line runs start at the directive's line.
    tk->startLine += m_state.lineBase - 1;
}

bool Preprocessor::continuesDirectiveLine(const PreprocessorToken &tk)
{
    return tk.isNot(T_EOF_SYMBOL) && (!tk.atLineStart || tk.continuesLine);
}

void Preprocessor::lex(PreprocessorToken *tk)
{
    for (;;) {
        // Reading takes from the innermost pending buffer, else from the lexer.
        while (m_state.tokenBuffer && m_state.tokenBuffer->tokens.empty()) {
            // A buffer is dropped at the read after its last token, not with it. Until then
            // isBlocked still finds its macro, so the last token of an expansion is covered as
            // well.
            TokenBuffer *next = m_state.tokenBuffer->next;
            delete m_state.tokenBuffer;
            m_state.tokenBuffer = next;
            if (m_state.bufferDepth)
                --m_state.bufferDepth;
        }
        if (m_state.tokenBuffer) {
            *tk = std::move(m_state.tokenBuffer->tokens.front());
            m_state.tokenBuffer->tokens.pop_front();
        } else {
            scanFromLexer(tk);
        }

        // Looks at tk again after a directive or skipped line without reading, so handleDirective
        // must leave in tk the token to go on with.
        for (;;) {
            if (m_state.readingRaw && !m_state.argumentsFromFile)
                return;
            // The text of a directive line starts a line of its own run, but
            // a "#" there is no directive: "#if #define X" defines nothing.
            if (tk->is(T_POUND) && tk->atLineStart && !tk->generatedByExpansion
                    && !m_state.inCondition) {
                // Tested before skipping(), so directives inside a skipped block still arrive here
                // and can end the skipping.
                handleDirective(tk);
                continue;
            }
            if (tk->atLineStart && tk->isNot(T_EOF_SYMBOL) && skipping()) {
                const bool savedRaw = m_state.readingRaw;
                const bool savedArguments = m_state.argumentsFromFile;
                // Fully raw reading makes the nested lex return at once, with no directive or
                // expansion handled. It stops on the first token of the next line, which the loop
                // then examines for a "#".
                m_state.readingRaw = true;
                m_state.argumentsFromFile = false;
                do {
                    lex(tk);
                } while (tk->isNot(T_EOF_SYMBOL) && !(tk->atLineStart && !tk->continuesLine));
                m_state.readingRaw = savedRaw;
                m_state.argumentsFromFile = savedArguments;
                continue;
            }
            if (m_state.readingRaw)
                return;
            break;
        }

        // Qt's keywords leave here before handleIdentifier, so they are never expanded, even if
        // the environment has macros of those names.
        if (tk->isNot(T_IDENTIFIER) || isQtKeywordName(tk->bytesBegin(), tk->byteLength)) {
            guardBookkeeping(*tk);
            return;
        }
        if (!m_state.inCondition)
            endGuardDetection();
        // Has to come before expansion, since the operand of "defined" must be looked up by name
        // and not replaced.
        if (m_state.inCondition && tk->textIs("defined", 7)) {
            handleDefined(tk);
            return;
        }
        if (m_state.inCondition) {
            if (const int hasInclude = hasIncludeOperator(tk->bytesBegin(), tk->byteLength)) {
                handleHasInclude(tk, hasInclude == 2);
                return;
            }
        }
        if (m_state.expansionStatus == Idle)
            synchronizeOutputLines(*tk);
        countLines(*tk);
        // False means tk is ready for the caller; true means reading goes on with the next token.
        if (!handleIdentifier(tk))
            return;
    }
}

void Preprocessor::guardBookkeeping(const PreprocessorToken &tk)
{
    // Comments and the end of input may stand outside a guard without spoiling it.
    if (tk.isNot(T_EOF_SYMBOL) && tk.isNot(T_COMMENT) && !m_state.inCondition)
        endGuardDetection();
}

// Anything but the guard's own directives before the opening #ifndef or
// after the closing #endif means the file has no include guard.
void Preprocessor::endGuardDetection()
{
    if (m_state.guardState == GuardExpectIfndef) {
        m_state.guardState = GuardNone;
    } else if (m_state.guardState == GuardClosed) {
        m_state.guardState = GuardNone;
        m_state.guardName.clear();
    }
}

bool Preprocessor::isQtKeywordName(const char *name, unsigned size)
{
    // These bounds are the shortest and longest words in the table, and the first-letter test
    // below lists their initials. A new word must fit both or it will never match.
    if (size < 4 || size > 18)
        return false;
    struct Word { const char *text; unsigned size; };
    static const Word words[] = {
        {"SIGNAL", 6}, {"SLOT", 4}, {"Q_SIGNAL", 8}, {"Q_SLOT", 6}, {"Q_SIGNALS", 9},
        {"Q_SLOTS", 7}, {"Q_EMIT", 6}, {"Q_FOREACH", 9}, {"Q_ENUMS", 7}, {"Q_FLAGS", 7},
        {"Q_PROPERTY", 10}, {"Q_INVOKABLE", 11}, {"Q_INTERFACES", 12},
        {"Q_PRIVATE_PROPERTY", 18}, {"signals", 7}, {"slots", 5}, {"emit", 4}, {"foreach", 7}
    };
    const char first = name[0];
    if (first != 'S' && first != 'Q' && first != 's' && first != 'e' && first != 'f')
        return false;
    for (const Word &word : words) {
        // The sizes are compared first, so "Q_SLOT" does not match "Q_SLOTS" and memcmp stays
        // within name, which need not end in a null byte.
        if (word.size == size && word.text[0] == first && std::memcmp(word.text, name, size) == 0)
            return true;
    }
    return false;
}

// Puts one token back to be read next. Successive calls reverse the order: after pushing a and
// then b, b is read first.
void Preprocessor::pushToken(const PreprocessorToken &tk)
{
    if (m_state.tokenBuffer && !m_state.tokenBuffer->macro) {
        m_state.tokenBuffer->tokens.push_front(tk);
        return;
    }
    Tokens tokens;
    tokens.append(tk);
    pushTokens(std::move(tokens), nullptr);
}

// Queues a list to be read in its own order before anything already pending. A list without a
// macro joins the front of a top buffer that has none either; otherwise it gets a new buffer.
void Preprocessor::pushTokens(Tokens tokens, const Macro *macro)
{
    if (!macro && m_state.tokenBuffer && !m_state.tokenBuffer->macro) {
        auto &front = m_state.tokenBuffer->tokens;
        front.insert(front.begin(), tokens.begin(), tokens.end());
        return;
    }
    // With more than 16000 buffers pending, tokens that need a new buffer are dropped. This bounds
    // the chain.
    if (m_state.bufferDepth > 16000)
        return;
    auto buffer = new TokenBuffer;
    // Calling begin() detaches a list shared with the caller, so moving the tokens out leaves the
    // caller's copy intact.
    buffer->tokens.assign(std::make_move_iterator(tokens.begin()),
                          std::make_move_iterator(tokens.end()));
    buffer->macro = macro;
    buffer->next = m_state.tokenBuffer;
    m_state.tokenBuffer = buffer;
    ++m_state.bufferDepth;
}

bool Preprocessor::isBlocked(const Macro *macro) const
{
    // Searches the whole chain, not just the top. With "#define A B" and "#define B A", the A read
    // from B's buffer is blocked because A's buffer still lies below. Buffers don't own their
    // macros, so a macro must outlive its pending buffers. The name test also catches another
    // Macro object of the same name.
    for (const TokenBuffer *it = m_state.tokenBuffer; it; it = it->next) {
        if (it->macro && (it->macro == macro || it->macro->name() == macro->name()))
            return true;
    }
    return false;
}

PreprocessorToken Preprocessor::generatedToken(unsigned kind, const QByteArray &text,
                                               unsigned line, bool quoted) const
{
    // Each generated token carries its text after a line feed, so the
    // spacing rules find the start of its "line" right before it.
    PreprocessorToken tk;
    // Room for the line feed and two quotes.
    tk.source.reserve(text.size() + 3);
    tk.source.append('\n');
    if (quoted)
        tk.source.append('"');
    tk.source.append(text);
    if (quoted)
        tk.source.append('"');
    tk.kind = kind;
    tk.fromExpansion = true;
    tk.generatedByExpansion = true;
    // Skips the line feed. Quoted text ab gives five bytes in source, a byteStart of 1 and a
    // byteLength of 4.
    tk.byteStart = 1;
    tk.byteLength = unsigned(tk.source.size() - 1);
    // Counted separately because the lengths differ outside ASCII: an unquoted é has byteLength 2
    // but utf16Length 1.
    tk.utf16Length = unsigned(QString::fromUtf8(tk.source.constData() + 1, tk.source.size() - 1).size());
    tk.startLine = line;
    return tk;
}

} // namespace CPlusPlus
