/*
 * Holds the support code that grammar rules rest on: lookahead, token matching, nesting limits,
 * recovery after errors, and memos of results already read. A limit is noted first and reported as
 * one message, after which report() holds others back until recovery calls endLimitHit(). Memos
 * are keyed by token index, and splitting or joining a >> renumbers the tokens past it, so entries
 * carry the count of such changes in splitLog and are ignored once stale. A change of the
 * numbering must therefore go through splitShiftRight() and joinSplitsSince().
 */
#include "parser_p.h"

#include "control.h"
#include "keywords.h"
#include "literals.h"
#include "translationunit.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace CPlusPlus {

// Reading starts at token 1, since index 0 stands for a missing token in match(), passOverBraces()
// and identifierOfName().
Parser::Parser(TranslationUnit *translationUnit)
    : translationUnit(translationUnit)
    , control(translationUnit->control())
    , pool(translationUnit->memoryPool())
    , languageFeatures(translationUnit->languageFeatures())
    , gnuExtensionIdentifier(control->findIdentifier("__extension__", 13))
    , complexIdentifier(control->findIdentifier("_Complex", 8))
    , tokenIndex(1)
    , inTemplateArguments(false)
    , inFunctionBody(false)
    , inExpressionStatement(false)
    , expressionDepth(0)
    , statementDepth(0)
    , templateArgumentListMemo(&splitLog)
    , astCache(&unitAstCache)
{
}

Parser::~Parser() = default;

// The depth goes up even when the limit is exceeded. At a depth equal to MaxNestingDepth the
// construct is still read; the next level is refused and reported at the current token.
Parser::NestingGuard::NestingGuard(Parser *parser, const char *construct)
    : m_parser(parser)
    , m_exceeded(++parser->nestingDepth > MaxNestingDepth)
{
    if (!m_exceeded)
        return;
    parser->reportLimit(parser->tokenIndex, construct);
}

// Records a limit without a message. The first one wins: further hits before endLimitHit() leave
// the pending token and construct as they are.
void Parser::noteLimitHit(unsigned index, const char *construct)
{
    // The template-id trials around it fail as they are: each would read
    // the rest of its list again in another way.
    if (templateIdTrials)
        abandonTemplateIdTrials = true;
    if (m_limitState != NoLimitHit)
        return;
    m_limitState = LimitHitUnreported;
    m_pendingLimitToken = index;
    m_pendingLimitConstruct = construct;
}

// In a trial with blocked errors the limit is only noted, and report() gives it later in place of
// the first message outside the trial. The result tells whether a message was handed to error(),
// which may still drop it.
bool Parser::reportLimit(unsigned index, const char *construct)
{
    noteLimitHit(index, construct);
    // One message where the limit is hit, not one per level unwound.
    if (translationUnit->errorsBlocked() || lastNestingErrorToken == index)
        return false;
    error(index, "Reached parse limit for nested %s", construct);
    lastNestingErrorToken = index;
    return true;
}

// Goes to the translation unit past the filter in report(), which uses it for the limit's own
// message. Level 1 is an error, 0 a warning.
void Parser::reportTo(int level, unsigned index, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    translationUnit->report(level, index, format, ap);
    va_end(ap);
}

// Memoises a failure that a limit caused. storeCached() keeps an older entry that is still fresh,
// so the entry is looked up again and marked only if it is a failure.
void Parser::storeLimitFailure(ASTCacheKind kind, unsigned start, bool reported)
{
    storeCached(kind, start, nullptr, start, false);
    const auto it = astCache->find({unsigned(kind), start});
    if (it != astCache->end() && !it->second.result)
        it->second.unreportedLimit = !reported;
}

// A memoised failure is not read again, so a limit first met in a trial would go unmentioned. The
// flag lets the first use outside a trial report it, and is cleared so that this happens once.
void Parser::reportCachedLimit(ASTCacheKind kind, unsigned start, const char *construct)
{
    if (translationUnit->errorsBlocked())
        return;
    const auto it = astCache->find({unsigned(kind), start});
    if (it == astCache->end() || !it->second.unreportedLimit)
        return;
    it->second.unreportedLimit = false;
    reportLimit(start, construct);
}

// Ends the state in which messages are held back; after a reported limit, report() drops what
// follows until this runs.
bool Parser::endLimitHit()
{
    const bool wasHit = m_limitState != NoLimitHit;
    m_limitState = NoLimitHit;
    return wasHit;
}

// Stops before a ; or a closing bracket at the starting depth and leaves it to the caller. The
// three kinds of bracket share one counter. In (a; b) ] the ( makes the depth 1, so the ; is
// passed, the ) brings it back to 0, and the ] ends the skip.
void Parser::skipRestOfConstruct()
{
    int depth = 0;
    for (;; consumeToken()) {
        switch (LA()) {
        case T_EOF_SYMBOL:
            return;
        case T_SEMICOLON:
            if (!depth)
                return;
            break;
        case T_LBRACE:
        case T_LBRACKET:
        case T_LPAREN:
            ++depth;
            break;
        case T_RBRACE:
        case T_RBRACKET:
        case T_RPAREN:
            if (!depth)
                return;
            --depth;
            break;
        default:
            break;
        }
    }
}

// Counts braces only, so a ; is passed, and stops before the } that ends the block around the
// start.
void Parser::skipRestOfBlock()
{
    int depth = 0;
    for (;; consumeToken()) {
        switch (LA()) {
        case T_EOF_SYMBOL:
            return;
        case T_LBRACE:
            ++depth;
            break;
        case T_RBRACE:
            if (!depth)
                return;
            --depth;
            break;
        default:
            break;
        }
    }
}

// Acts only after a reported limit. tok(0) is the token read last: after a ; or } the construct is
// complete, and skipping on would swallow the one that follows.
void Parser::skipRestAfterLimit()
{
    if (m_limitState != LimitHitReported)
        return;
    const int last = tok(0).kind;
    if (last != T_SEMICOLON && last != T_RBRACE)
        skipRestOfConstruct();
}

// Blocks messages for its lifetime. The earlier state is restored, not cleared, so that the end of
// an inner trial does not unblock the outer one.
Parser::ErrorBlocker::ErrorBlocker(TranslationUnit *unit)
    : m_unit(unit)
    , m_previous(unit->blockErrors(true))
{
}

Parser::ErrorBlocker::~ErrorBlocker()
{
    m_unit->blockErrors(m_previous);
}

// Moves in either direction. The index is clamped to the last token: with 10 tokens, 12 becomes 9.
void Parser::rewind(unsigned index)
{
    const unsigned count = translationUnit->tokenCount();
    if (count == 0)
        tokenIndex = 0;
    else
        tokenIndex = index >= count ? count - 1 : index;
}

// On a mismatch nothing is consumed and the token is set to 0, so parsing goes on at the same
// place after the error.
void Parser::match(int kind, unsigned *token)
{
    if (LA() == kind) {
        *token = consumeToken();
        return;
    }
    *token = 0;
    error(tokenIndex, "expected token `%s' got `%s'", Token::name(kind), tok().spell());
}

// Answers with a lookahead count for LA(), 1 being the current token, or 0 for not found. Brackets
// are not balanced, and stopKind is tested first.
int Parser::find(int kind, int stopKind) const
{
    for (int n = 1;; ++n) {
        const int current = LA(n);
        if (current == T_EOF_SYMBOL || current == stopKind)
            return 0;
        if (current == kind)
            return n;
    }
}

void Parser::warning(unsigned index, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    report(0, index, format, ap);
    va_end(ap);
}

void Parser::error(unsigned index, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    report(1, index, format, ap);
    va_end(ap);
}

// Passes over a braced body without reading it; the current token must be the {, whose match is
// asked for before it is consumed. An unclosed body sets close to 0 and moves to the last token,
// as rewind() clamps the count.
void Parser::passOverBraces(unsigned *open, unsigned *close)
{
    const unsigned closeBrace = translationUnit->matchingBraceIndex(tokenIndex);
    *open = consumeToken();
    const bool closed = closeBrace < translationUnit->tokenCount()
                        && translationUnit->tokenKind(closeBrace) == T_RBRACE;
    *close = closed ? closeBrace : 0;
    rewind(closed ? closeBrace + 1 : translationUnit->tokenCount());
}

// Filters messages by the limit state. After a reported limit they are dropped; after an
// unreported one, outside a trial, the limit's error takes the place of the message, even of a
// warning. Otherwise the message goes on unchanged.
void Parser::report(int level, unsigned index, const char *format, va_list ap)
{
    if (m_limitState == LimitHitReported)
        return;
    if (m_limitState != LimitHitUnreported || translationUnit->errorsBlocked()) {
        translationUnit->report(level, index, format, ap);
        return;
    }
    // The first message after a limit met in a trial is that limit's: what
    // goes wrong after it follows from the construct left unread there.
    m_limitState = LimitHitReported;
    reportTo(1, m_pendingLimitToken, "Reached parse limit for nested %s", m_pendingLimitConstruct);
}

// Finds the identifier of a simple name or template-id, taking the last part of a qualified one:
// std::vector<int> gives vector. Other kinds of name give null.
const Identifier *Parser::identifierOfName(NameAST *name) const
{
    if (!name)
        return nullptr;
    if (QualifiedNameAST *qualified = name->asQualifiedName())
        name = qualified->unqualified_name;
    if (!name)
        return nullptr;
    unsigned token = 0;
    if (SimpleNameAST *simple = name->asSimpleName())
        token = simple->identifier_token;
    else if (TemplateIdAST *templateId = name->asTemplateId())
        token = templateId->identifier_token;
    if (!token)
        return nullptr;
    const Token &t = translationUnit->tokenAt(token);
    // Only for this kind may the literal be read as an Identifier.
    if (t.kind != T_IDENTIFIER)
        return nullptr;
    return static_cast<const Identifier *>(t.literal);
}

// auto counts as a type here whatever the language mode, and lookAtStorageClassSpecifier() leaves
// it out.
bool Parser::lookAtBuiltinTypeSpecifier() const
{
    switch (LA()) {
    case T_AUTO:
    case T_DECLTYPE:
    case T___ATTRIBUTE__:
    case T___TYPEOF__:
        return true;
    default:
        return tok().isPrimitiveType();
    }
}

bool Parser::lookAtCvQualifier() const
{
    return LA() == T_CONST || LA() == T_VOLATILE;
}

bool Parser::lookAtClassKey() const
{
    return LA() == T_CLASS || LA() == T_STRUCT || LA() == T_UNION;
}

bool Parser::lookAtFunctionSpecifier() const
{
    return LA() == T_EXPLICIT || LA() == T_INLINE || LA() == T_VIRTUAL;
}

bool Parser::lookAtStorageClassSpecifier() const
{
    switch (LA()) {
    case T_EXTERN:
    case T_FRIEND:
    case T_MUTABLE:
    case T_REGISTER:
    case T_STATIC:
    case T_TYPEDEF:
    case T___THREAD:
        return true;
    case T_CONSTEXPR:
    case T_THREAD_LOCAL:
        return languageFeatures.cxx11;
    default:
        return false;
    }
}

bool Parser::lookAtObjCSelectorName() const
{
    const int kind = LA();
    if (kind == T_IDENTIFIER)
        return true;
    // Keywords and @-keywords, but not the built-in type keywords after them.
    if (kind >= T_ALIGNAS && kind <= T_AT_TRY)
        return true;
    // These are the operators that C++ can also spell as words, such as and for && or compl for ~.
    // Only the kind is tested.
    switch (kind) {
    case T_AMPER:
    case T_AMPER_AMPER:
    case T_AMPER_EQUAL:
    case T_CARET:
    case T_CARET_EQUAL:
    case T_EXCLAIM:
    case T_EXCLAIM_EQUAL:
    case T_PIPE:
    case T_PIPE_EQUAL:
    case T_PIPE_PIPE:
    case T_TILDE:
        return true;
    default:
        return false;
    }
}

// Tells a type parameter from a non-type one that starts with the same keyword: «typename T,» is a
// type parameter, «typename T::type n» is not. It can change tokens: a >> after the name is split
// so that its first half closes this list.
bool Parser::lookAtTypeParameter()
{
    if (LA() != T_CLASS && LA() != T_TYPENAME)
        return false;
    if (LA(2) != T_IDENTIFIER)
        return LA(2) != T_COLON_COLON;
    switch (LA(3)) {
    case T_COMMA:
    case T_EQUAL:
    case T_GREATER:
        return true;
    case T_GREATER_GREATER:
        splitShiftRight(tokenIndex + 2);
        return true;
    default:
        return false;
    }
}

bool Parser::lookAtObjCContextKeyword(int keyword) const
{
    if (LA() != T_IDENTIFIER)
        return false;
    const Identifier *id = static_cast<const Identifier *>(tok().literal);
    return id && classifyObjCTypeQualifier(id->chars(), int(id->size())) == keyword;
}

int Parser::peekQtPropertyAttribute() const
{
    if (LA() != T_IDENTIFIER)
        return QtPropertyNoAttribute;
    const Identifier *id = static_cast<const Identifier *>(tok().literal);
    return id ? classifyQtPropertyAttribute(id->chars(), int(id->size())) : QtPropertyNoAttribute;
}

bool Parser::skipGnuExtension()
{
    // Interned with the tokens when the text has one.
    if (!gnuExtensionIdentifier)
        return false;
    bool skipped = false;
    // Identifiers are interned, so comparing pointers is enough; the loop takes repeated ones.
    while (LA() == T_IDENTIFIER && tok().literal == gnuExtensionIdentifier) {
        consumeToken();
        skipped = true;
    }
    return skipped;
}

// C99's «_Complex float» of the C library's headers: read as the type it is
// made of.
bool Parser::skipComplexSpecifier()
{
    if (!complexIdentifier || LA() != T_IDENTIFIER || tok().literal != complexIdentifier)
        return false;
    consumeToken();
    return true;
}

// One step of recovery. A lambda read before and an attribute are passed as units, since tokens
// inside them could look like the start of a declaration or statement.
void Parser::skipRecoveryToken()
{
    if (LA() == T_LBRACKET) {
        if (const ASTCacheEntry *entry = findLambdaExpression(tokenIndex)) {
            rewind(entry->endIndex);
            return;
        }
    }
    if (LA() == T___ATTRIBUTE__) {
        skipGnuAttributeArguments();
        return;
    }
    consumeToken();
}

// For a caller that has already stepped over the __attribute__ keyword as the failed token: goes
// back one and passes its arguments as well.
void Parser::skipRestOfGnuAttribute()
{
    if (tokenIndex > 1 && translationUnit->tokenKind(tokenIndex - 1) == T___ATTRIBUTE__) {
        rewind(tokenIndex - 1);
        skipGnuAttributeArguments();
    }
}

// Expects the current token to be the attribute keyword. In __attribute__((x)) int the depth goes
// 1, 2, 1, 0 and the skip ends before int. Without parentheses it stops at the next token; a ;, a
// brace or the end of input stops it even inside unclosed ones.
void Parser::skipGnuAttributeArguments()
{
    consumeToken();
    int depth = 0;
    for (;; consumeToken()) {
        switch (LA()) {
        case T_EOF_SYMBOL:
        case T_SEMICOLON:
        case T_LBRACE:
        case T_RBRACE:
            return;
        case T_LPAREN:
            ++depth;
            break;
        case T_RPAREN:
            if (!depth)
                return;
            if (--depth == 0) {
                consumeToken();
                return;
            }
            break;
        default:
            if (!depth)
                return;
        }
    }
}

void Parser::skipUntilDeclaration()
{
    // Called one past the start of the failed declaration. A class specifier
    // read whole there is not read again member by member: every level of
    // classes around it would report its members once more.
    if (const ASTCacheEntry *entry = findClassSpecifier(tokenIndex - 1)) {
        if (entry->endIndex > tokenIndex)
            rewind(entry->endIndex);
    }
    skipRestOfGnuAttribute();
    // Ending the limit state also lets the next declaration report its own errors.
    if (endLimitHit())
        skipRestOfConstruct();
    for (;; skipRecoveryToken()) {
        switch (LA()) {
        case T_EOF_SYMBOL:
        case T_IDENTIFIER:
        case T_COLON_COLON:
        case T_RBRACE:
        case T_SEMICOLON:
        case T_TILDE:
        case T_ASM:
        case T_ENUM:
        case T_EXPORT:
        case T_INLINE:
        case T_NAMESPACE:
        case T_OPERATOR:
        case T_PRIVATE:
        case T_PROTECTED:
        case T_PUBLIC:
        case T_STATIC_ASSERT:
        case T_TEMPLATE:
        case T_USING:
        case T_AT_CLASS:
        case T_AT_END:
        case T_AT_IMPLEMENTATION:
        case T_AT_INTERFACE:
        case T_AT_PROTOCOL:
        case T_Q_SIGNAL:
        case T_Q_SLOT:
        case T_Q_SIGNALS:
        case T_Q_SLOTS:
        case T_Q_INVOKABLE:
        case T_Q_PROPERTY:
        case T_Q_PRIVATE_PROPERTY:
        case T_Q_INTERFACES:
        case T_Q_ENUMS:
        case T_Q_FLAGS:
            return;
        default:
            if (lookAtCvQualifier() || lookAtClassKey() || lookAtFunctionSpecifier()
                || lookAtStorageClassSpecifier()) {
                return;
            }
        }
    }
}

// Returns false only at the end of input. It can stop on the very token it was called on, so a
// caller that loops has to move past the failed one itself.
bool Parser::skipUntilStatement()
{
    skipRestOfGnuAttribute();
    // What is left of a statement cut short at a limit need not end at a
    // ";" («if (1) ; else if (1) ; else ...»): the rest of the block goes.
    if (endLimitHit())
        skipRestOfBlock();
    for (;; skipRecoveryToken()) {
        const int kind = LA();
        switch (kind) {
        case T_EOF_SYMBOL:
            return false;
        case T_IDENTIFIER:
        case T_COLON_COLON:
        case T_LBRACE:
        case T_RBRACE:
        case T_SEMICOLON:
        case T_BREAK:
        case T_CASE:
        case T_CATCH:
        case T_CLASS:
        case T_CONST:
        case T_CONTINUE:
        case T_DEFAULT:
        case T_DO:
        case T_ENUM:
        case T_FOR:
        case T_GOTO:
        case T_IF:
        case T_RETURN:
        case T_STRUCT:
        case T_SWITCH:
        case T_TEMPLATE:
        case T_THROW:
        case T_TRY:
        case T_UNION:
        case T_USING:
        case T_VOLATILE:
        case T_WHILE:
            return true;
        case T_AT_SYNCHRONIZED:
        case T_AT_THROW:
        case T_AT_TRY:
            if (languageFeatures.objectiveC)
                return true;
            break;
        default:
            if (tok().isPrimitiveType())
                return true;
        }
    }
}

// Higher binds tighter: in a + b * c the 13 of * beats the 12 of +. 0 means no binary operator. In
// template arguments > and >> give -1, below every operator, so that they end the argument.
int Parser::precedenceOf(int kind, bool inTemplateArguments)
{
    switch (kind) {
    case T_GREATER:
    case T_GREATER_GREATER:
        if (inTemplateArguments)
            return -1;
        return kind == T_GREATER ? 10 : 11;
    case T_COMMA:
        return 1;
    case T_EQUAL:
    case T_STAR_EQUAL:
    case T_SLASH_EQUAL:
    case T_PERCENT_EQUAL:
    case T_PLUS_EQUAL:
    case T_MINUS_EQUAL:
    case T_GREATER_GREATER_EQUAL:
    case T_LESS_LESS_EQUAL:
    case T_AMPER_EQUAL:
    case T_CARET_EQUAL:
    case T_PIPE_EQUAL:
    case T_TILDE_EQUAL:
        return 2;
    case T_QUESTION:
        return 3;
    case T_PIPE_PIPE:
        return 4;
    case T_AMPER_AMPER:
        return 5;
    case T_PIPE:
        return 6;
    case T_CARET:
        return 7;
    case T_AMPER:
        return 8;
    case T_EQUAL_EQUAL:
    case T_EXCLAIM_EQUAL:
        return 9;
    case T_LESS:
    case T_LESS_EQUAL:
    case T_GREATER_EQUAL:
        return 10;
    case T_LESS_LESS:
        return 11;
    case T_PLUS:
    case T_MINUS:
        return 12;
    case T_STAR:
    case T_SLASH:
    case T_PERCENT:
        return 13;
    case T_DOT_STAR:
    case T_ARROW_STAR:
        return 14;
    default:
        return 0;
    }
}

// Splits a >> into two > tokens, which changes the numbering past it. The change is logged for the
// memos and kept in liveSplits so that it can be undone.
bool Parser::splitShiftRight(unsigned index)
{
    if (!translationUnit->splitShiftRight(index))
        return false;
    splitLog.add(index);
    liveSplits.push_back(index);
    return true;
}

// Undoes splits, latest first: those made since liveSplits had mark entries, as long as they lie
// at index or later.
void Parser::joinSplitsSince(std::size_t mark, unsigned index)
{
    while (liveSplits.size() > mark && liveSplits.back() >= index) {
        // Each join makes the readings across it run again: once the rules
        // of this declaration ran more often than it has tokens, the split
        // stays, so that nested dropped template-ids cannot make the parse
        // quadratic.
        const unsigned read = tokenIndex > declarationStart ? tokenIndex - declarationStart : 0;
        // After 40 tokens of the declaration, 296 rule entries still allow a join and 297 do not.
        if (m_ruleEntries - declarationRuleEntries > read + 256)
            return;
        const unsigned split = liveSplits.back();
        liveSplits.pop_back();
        // Token numbering past it changes back, as at a split.
        if (translationUnit->joinShiftRight(split))
            splitLog.add(split);
    }
}

// Keeps, for each point in the log, the lowest index changed from then on. Changes at 50, 20 and
// 30 leave (1, 20) and (2, 30): 20 replaces 50, as it reaches further back, while 30 matters only
// to entries made after change 1. The change numbers stay sorted, which isStale() needs for its
// binary search.
void Parser::SplitLog::add(unsigned index)
{
    while (!m_minima.empty() && m_minima.back().second >= index)
        m_minima.pop_back();
    m_minima.emplace_back(m_count++, index);
}

// A result is stale if a change made after it was stored lies before its last token. After changes
// at 50, 20 and 30, one stored at count 2 and ending at 25 is still good, as only 30 came later;
// stored at count 1 it is stale, as 25 lies past 20.
bool Parser::SplitLog::isStale(unsigned splitCount, unsigned last) const
{
    if (splitCount == m_count)
        return false;
    const auto lowest = std::lower_bound(m_minima.begin(), m_minima.end(), splitCount,
                                         [](const std::pair<unsigned, unsigned> &minimum,
                                            unsigned count) { return minimum.first < count; });
    return lowest != m_minima.end() && last > lowest->second;
}

Parser::TemplateArgumentListMemo::Map::iterator
Parser::TemplateArgumentListMemo::find(unsigned start)
{
    // A stale entry is erased and counts as missing. The larger of start and end is tested, which
    // covers entries whose end does not lie past their start.
    auto it = m_map.find(start);
    if (it != m_map.end()
        && m_log->isStale(it->second.splitCount, std::max(start, it->second.endIndex))) {
        m_map.erase(it);
        return m_map.end();
    }
    return it;
}

// The count is stamped when the entry is stored, so splits made while the list was read do not
// make it stale. A fresh entry is kept; only a stale one is replaced.
void Parser::TemplateArgumentListMemo::emplace(unsigned start, TemplateArgumentListEntry entry)
{
    entry.splitCount = m_log->count();
    auto it = m_map.find(start);
    if (it == m_map.end())
        m_map.emplace(start, entry);
    else if (m_log->isStale(it->second.splitCount, std::max(start, it->second.endIndex)))
        it->second = entry;
}

// Const for callers, yet it erases a stale entry. The pointer leads into the cache, so it must not
// be kept across changes to it.
const Parser::ASTCacheEntry *Parser::findCached(ASTCacheKind kind, unsigned start) const
{
    const auto it = astCache->find({unsigned(kind), start});
    if (it == astCache->end())
        return nullptr;
    if (splitLog.isStale(it->second.splitCount, std::max(start, it->second.endIndex))) {
        astCache->erase(it);
        return nullptr;
    }
    return &it->second;
}

// The first result for a start stays while it is fresh; a later one replaces it only when it is
// stale.
void Parser::storeCached(ASTCacheKind kind, unsigned start, Managed *node, unsigned endIndex, bool result)
{
    const ASTCacheEntry entry{node, endIndex, splitLog.count(), result, false};
    const auto stored = astCache->emplace(ASTCacheKey{unsigned(kind), start}, entry);
    ASTCacheEntry &old = stored.first->second;
    if (!stored.second && splitLog.isStale(old.splitCount, std::max(start, old.endIndex)))
        old = entry;
}

const Parser::ScanEntry *Parser::freshScanEntry(std::vector<ScanEntry> &memo, unsigned index) const
{
    if (index >= memo.size() || !memo[index].known)
        return nullptr;
    const ScanEntry &entry = memo[index];
    // An entry that ran to the end of input has no end position that a split could move, so only
    // changes before its own index make it stale.
    if (splitLog.isStale(entry.splitCount, entry.toEnd ? index : std::max(index, entry.end)))
        return nullptr;
    return &entry;
}

// Grows the memo to the whole unit at once. Growing invalidates pointers from freshScanEntry(), so
// scanAtStartDepth() takes the values out before it stores anything.
void Parser::storeScanEntry(std::vector<ScanEntry> &memo, unsigned index, unsigned end, bool value,
                            bool toEnd)
{
    if (index >= memo.size())
        memo.resize(std::max<std::size_t>(translationUnit->tokenCount() + 1, index + 1));
    memo[index] = ScanEntry{toEnd ? index : end, splitLog.count(), true, value, toEnd};
}

// A forward scan that passes over bracket groups until `stop` answers for a
// token at the start's depth, or the group around the start ends; every
// position met at the start's depth and every group closed on the way are
// memoised in `memo` and the group memo, so that the scans of one unit read
// each token about once. The groups still open at the end are memoised as
// never closed: the scans from inside each of a run of unclosed groups would
// read all the groups inside it again.
bool Parser::scanAtStartDepth(std::vector<ScanEntry> &memo, unsigned first, ScanStop stop)
{
    if (const ScanEntry *entry = freshScanEntry(memo, first))
        return entry->value;
    std::vector<unsigned> atStartDepth;
    std::vector<unsigned> openGroups;
    bool found = false;
    bool toEnd = false;
    unsigned index = first;
    for (;;) {
        if (openGroups.empty()) {
            if (const ScanEntry *entry = freshScanEntry(memo, index)) {
                found = entry->value;
                toEnd = entry->toEnd;
                index = entry->end;
                break;
            }
            atStartDepth.push_back(index);
        }
        ++m_scannedTokens;
        const int kind = translationUnit->tokenKind(index);
        if (kind == T_EOF_SYMBOL) {
            toEnd = true;
            break;
        }
        if (kind == T_LPAREN || kind == T_LBRACKET || kind == T_LBRACE) {
            if (const ScanEntry *entry = freshScanEntry(groupCloser, index)) {
                // An unclosed group swallows the rest of the input, so this scan cannot find its
                // stop either.
                if (entry->toEnd) {
                    toEnd = true;
                    break;
                }
                index = entry->end + 1;
                continue;
            }
            openGroups.push_back(index++);
            continue;
        }
        if (kind == T_RPAREN || kind == T_RBRACKET || kind == T_RBRACE) {
            // The group around the start ends: no stop at its depth.
            if (openGroups.empty())
                break;
            storeScanEntry(groupCloser, openGroups.back(), index, true);
            openGroups.pop_back();
            ++index;
            continue;
        }
        if (openGroups.empty()) {
            const ScanAnswer answer = stop(kind);
            if (answer != ScanGoesOn) {
                found = answer == ScanFound;
                break;
            }
        }
        ++index;
    }
    if (toEnd) {
        for (unsigned opener : openGroups)
            storeScanEntry(groupCloser, opener, index, true, true);
    }
    for (unsigned position : atStartDepth)
        storeScanEntry(memo, position, index, found, toEnd);
    return found;
}

// A cheap test of a <: false means that no > follows at its depth before a ; or the end of the
// group around it. True is no proof, as a < b && c > d passes too. In < a ( b ; c ) > the ; lies
// inside a group and does not stop the scan.
bool Parser::templateListMayClose(unsigned lessIndex)
{
    return scanAtStartDepth(listMayCloseFrom, lessIndex + 1, [](int kind) {
        if (kind == T_GREATER || kind == T_GREATER_GREATER)
            return ScanFound;
        return kind == T_SEMICOLON ? ScanNotFound : ScanGoesOn;
    });
}

// A class read in a trial had its messages blocked. Its entry therefore serves only other trials;
// outside one the class counts as unread, so that its errors can be reported.
const Parser::ASTCacheEntry *Parser::findClassSpecifier(unsigned start) const
{
    const ASTCacheEntry *entry = findCached(ClassSpecifier, start);
    if (!entry && translationUnit->errorsBlocked())
        entry = findCached(ClassSpecifierInTrial, start);
    return entry;
}

// One kind for each mix of the three flags, so that a result is reused only under the same
// conditions. The enum needs eight values in a row from LambdaExpression: with all three flags set
// the kind is LambdaExpression + 7.
Parser::ASTCacheKind Parser::lambdaCacheKind(bool blocked) const
{
    return ASTCacheKind(LambdaExpression + (blocked ? 1 : 0) + (inTemplateArguments ? 2 : 0)
                        + (inFunctionBody ? 4 : 0));
}

const Parser::ASTCacheEntry *Parser::findLambdaExpression(unsigned start) const
{
    const ASTCacheEntry *entry = findCached(lambdaCacheKind(false), start);
    if (!entry && translationUnit->errorsBlocked())
        entry = findCached(lambdaCacheKind(true), start);
    return entry;
}

// A class body that runs to the end of the input is met again by the
// recovery of each member declaration around it; without the memo every
// level would parse (and report) the levels inside it once more.
bool Parser::parseClassSpecifierOnce(SpecifierListAST *&node, bool *result)
{
    // Set below just before parseClassSpecifier() is called: the next entry here clears it and
    // answers false, which leaves the reading to its caller. As it is cleared at once, classes
    // nested in that one use the cache again.
    if (m_classSpecifierUncached) {
        m_classSpecifierUncached = false;
        return false;
    }
    // Taken before the class is read, so that the entry is filed under the state in which its
    // messages were given or blocked.
    const bool blocked = translationUnit->errorsBlocked();
    if (const ASTCacheEntry *entry = findClassSpecifier(tokenIndex)) {
        // A fresh cell: the old one's `next` may hold what followed it then.
        node = new (pool) SpecifierListAST(static_cast<SpecifierAST *>(entry->node));
        rewind(entry->endIndex);
        *result = true;
        return true;
    }
    const unsigned start = tokenIndex;
    m_classSpecifierUncached = true;
    *result = parseClassSpecifier(node);
    // Only the specifier is kept, not its list cell, and a failed reading is not stored.
    if (*result && node)
        storeCached(blocked ? ClassSpecifierInTrial : ClassSpecifier, start, node->value, tokenIndex, true);
    return true;
}

} // namespace CPlusPlus
