/*
 * Works out the indentation of C++ text block by block, running the tokens of a line through a
 * stack of syntactic states. To recalculate a block it restores the end state of the block above,
 * lexes the line, passes the tokens to dispatch and stores the resulting stack and depths. Since a
 * block starts where the one above ended, the states above must be refreshed before its
 * indentation is asked for. Pushing a state saves the depths and lets computeEntryIndent change
 * them; popping restores them. A count of verified blocks, kept with the document, shortens
 * repeated walks.
 */
#include "cppcodeformatter.h"

#include <texteditor/textdocumentlayout.h>
#include <utils/orbassert.h>

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QMetaEnum>
#include <QTextDocument>

using namespace CPlusPlus;

namespace CppTools {

// Qt, moc run, Qt keywords and Objective-C; the C++11 words stay identifiers.
// Digit separators are on: without them the quote in 1'000 opens a character
// literal that swallows the rest of the line.
static const quint32 formatterLanguageFeatures = 23 | 64;
// Bit 7 of a lexer state marks a line continuation.
static const int joinedLineBit = 0x80;

static bool isBlockComment(int kind)
{
    return kind == T_COMMENT || kind == T_DOXY_COMMENT;
}

// Every block keeps its whole stack, so an unbounded one makes deeply nested
// text cost memory quadratic in its length. Real code stays far below this;
// past it pushes are dropped and the indentation is merely wrong.
static const int maxStackDepth = 512;

static quint16 saturated(int depth)
{
    return quint16(qBound(0, depth, 0xffff));
}

CodeFormatter::CodeFormatter() = default;
CodeFormatter::~CodeFormatter() = default;

// The state before the first block. popState refuses to remove topmost_intro, so a stack that
// starts from this one does not run empty.
const QVector<CodeFormatter::StackEntry> &CodeFormatter::initialStack()
{
    static const QVector<StackEntry> stack{StackEntry(0, 0, topmost_intro)};
    return stack;
}

namespace {

// How many leading blocks of a document hold current, chained records. Any
// change of the text lowers it to the block it starts in, so a refresh after
// typing far down the file need not walk every record above it. A document
// without a layout tells only that it changed, not where: then it drops to 0
// (with one, a change without a place changed no text).
class VerifiedBlocks : public QObject
{
public:
    static VerifiedBlocks *of(QTextDocument *document)
    {
        VerifiedBlocks *watch = existing(document);
        if (!watch) {
            watch = new VerifiedBlocks;
            watch->setObjectName(name());
            // QObject requires parent and child to live in the same thread, so the move has to
            // come before setParent.
            watch->moveToThread(document->thread());
            watch->setParent(document);
            // A direct connection lowers the count during the edit itself; with a queued one, a
            // refresh right after the edit could still skip changed blocks. With count 40, an edit
            // in block 12 leaves 12, so blocks 0 to 11 stay verified.
            connect(document, &QTextDocument::contentsChange, watch,
                    [watch, document](int position) {
                watch->m_whereKnown = true;
                if (watch->count > 0)
                    watch->lowerTo(document->findBlock(position).blockNumber());
            }, Qt::DirectConnection);
            connect(document, &QTextDocument::contentsChanged, watch, [watch, document] {
                if (!watch->m_whereKnown
                    && !document->findChild<QAbstractTextDocumentLayout *>(
                        QString(), Qt::FindDirectChildrenOnly)) {
                    watch->count = 0;
                }
                watch->m_whereKnown = false;
            }, Qt::DirectConnection);
        }
        return watch;
    }

    static VerifiedBlocks *existing(const QTextDocument *document)
    {
        return document ? document->findChild<VerifiedBlocks *>(name(), Qt::FindDirectChildrenOnly)
                        : nullptr;
    }

    // Can lower the count but not raise it: with count 10, block 25 leaves 10 and block 4 gives 4.
    // An invalid block has number -1 and gives 0.
    void lowerTo(int blockNumber) { count = qBound(0, blockNumber, count); }

    // A record written at block breaks the chain from there on.
    static void forget(const QTextBlock &block)
    {
        VerifiedBlocks *verified = existing(block.document());
        if (verified && verified->count > 0)
            verified->lowerTo(block.blockNumber());
    }

    int count = 0;

private:
    bool m_whereKnown = false;

    static const QString &name()
    {
        static const QString name = QStringLiteral("CppTools.CodeFormatter.verifiedBlocks");
        return name;
    }
};

} // namespace

// Gives the blocks before endBlock current records whose stacks chain; endBlock itself is not
// computed. The walk first passes over records that still hold, then recalculates from the first
// one that does not, because a changed end state can alter whatever follows.
void CodeFormatter::refreshStatesUpTo(const QTextBlock &endBlock)
{
    // The watch is attached to the document; the text is not changed.
    auto document = const_cast<QTextDocument *>(endBlock.document());
    if (!document)
        return;
    VerifiedBlocks *verified = VerifiedBlocks::of(document);
    const int endNumber = endBlock.blockNumber();

    QVector<StackEntry> previous = initialStack();
    QTextBlock block = document->firstBlock();
    BlockStates record;
    if (verified->count > 0) {
        if (verified->count >= endNumber) {
            // Still check the record the caller reads, in case someone else
            // dropped the user data without touching the text.
            const QTextBlock last = endBlock.previous();
            if (!last.isValid()
                || (fetchBlockData(last, &record) && record.revision == last.revision()
                    && fetchLexerState(last) != -1)) {
                return;
            }
            verified->count = 0;
        } else {
            // Resumes behind the verified part: with count 20, the record of block 19 supplies the
            // expected begin stack and the walk starts at block 20.
            const QTextBlock lastVerified = document->findBlockByNumber(verified->count - 1);
            if (fetchBlockData(lastVerified, &record) && !record.endStack.isEmpty()) {
                previous.swap(record.endStack);
                block = lastVerified.next();
            } else {
                verified->count = 0;
            }
        }
    }
    for (; block.isValid() && block != endBlock; block = block.next()) {
        // Comparing the begin stack with the end stack above catches a line that was not edited
        // itself but whose surroundings changed, such as one below a newly typed brace.
        if (!fetchBlockData(block, &record) || record.revision != block.revision()
            || previous.isEmpty() || record.beginStack.isEmpty()
            || record.beginStack != previous || fetchLexerState(block) == -1) {
            break;
        }
        // A swap spares two reference count updates per block on long walks.
        previous.swap(record.endStack);
    }
    if (block != endBlock) {
        for (; block.isValid() && block != endBlock; block = block.next())
            recalculateStateAfter(block);
        if (endBlock.isValid())
            storeBlockData(endBlock, BlockStates());
    }
    // Has to come last, because storing a record lowers the count again through
    // VerifiedBlocks::forget.
    verified->count = endNumber;
}

// Updates one block from the stored end state and lexer state of the previous one, so those must
// be current. A matching revision returns early without comparing begin stacks; that check is left
// to refreshStatesUpTo.
void CodeFormatter::refreshBlockState(const QTextBlock &block)
{
    if (!block.isValid())
        return;
    BlockStates record;
    if (fetchBlockData(block, &record) && record.revision == block.revision())
        return;
    recalculateStateAfter(block);
    // The next block started from the end state just replaced, so its record goes too. Later
    // blocks keep theirs, as their begin stacks still tell whether they fit.
    const QTextBlock next = block.next();
    if (next.isValid()) {
        VerifiedBlocks::forget(next);
        storeBlockData(next, BlockStates());
    }
}

// Combines the state at the end of the previous block with the tokens of this one. The resulting
// stack is not stored, but lexBlock does write the lexer state of the block.
void CodeFormatter::indentationFor(const QTextBlock &block, int *indent, int *padding)
{
    restoreEndState(block.previous());
    const int lexerState = lexBlock(block);
    ORB_ASSERT(m_currentState.size() >= 1, *indent = m_indentDepth; *padding = m_paddingDepth;
               return);
    adjustLineIndent(m_tokens, lexerState, &m_indentDepth, &m_paddingDepth);
    *indent = m_indentDepth;
    *padding = m_paddingDepth;
}

void CodeFormatter::indentationAfter(const QTextBlock &block, int *indent, int *padding)
{
    restoreEndState(block);
    *indent = m_indentDepth;
    *padding = m_paddingDepth;
    // With no tokens and no text the hook judges an empty line below block; otherwise it would see
    // the line that was lexed last.
    m_tokens.clear();
    m_currentLine.clear();
    adjustLineIndent(m_tokens, fetchLexerState(block), indent, padding);
}

void CodeFormatter::clearBlockStates(QTextDocument *document)
{
    if (!document)
        return;
    if (VerifiedBlocks *verified = VerifiedBlocks::existing(document))
        verified->count = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        storeBlockData(block, BlockStates());
}

// Hands the tokens to the top state one by one. A state may change the stack and ask for the same
// token again, so one token can close several levels: in 'int a = b;' the semicolon leaves
// assign_open, assign_open_or_initializer and declaration_start in turn.
void CodeFormatter::recalculateStateAfter(const QTextBlock &block)
{
    restoreEndState(block.previous());

    bool endedJoined = false;
    // The continuation bit is masked off because the state is compared with 0 and with comment
    // token kinds below, and 0x80 would spoil both tests.
    const int lexerState = lexBlock(block, &endedJoined) & ~joinedLineBit;
    m_tokenIndex = 0;

    if (tokenAtIndex(0).kind == T_POUND) {
        pushState(cpp_macro_start);
        m_tokenIndex = 1;
    }

    while (m_tokenIndex < m_tokens.size()) {
        m_currentToken = m_tokens.at(m_tokenIndex);
        const int sizeBefore = m_currentState.size();
        const StackEntry topBefore = m_currentState.last();
        bool reexamine = false;
        dispatch(lexerState, &reexamine);
        // A pop refused by the guards leaves the stack as it was; dispatching
        // the same token again would never end.
        if (reexamine && sizeBefore == m_currentState.size() && topBefore == m_currentState.last())
            reexamine = false;
        if (!reexamine)
            ++m_tokenIndex;
    }

    const int topState = m_currentState.last().type;
    // The comment runs on, so the next line has to begin in a comment state. A line that was
    // already inside the comment keeps the state it has.
    if (topState != multiline_comment_start && topState != multiline_comment_cont
        && isBlockComment(lexerState)) {
        pushState(multiline_comment_start);
    }
    if (topState == qt_like_macro)
        popState(true);
    // A directive ends with its line unless a backslash joins the next one. The first joined line
    // turns cpp_macro into cpp_macro_cont, which then lasts until a line ends without a backslash.
    if ((topState == cpp_macro || topState == cpp_macro_cont) && !endedJoined)
        popState();
    if (topState == cpp_macro && endedJoined)
        replaceState(cpp_macro_cont);

    storeEndState(block);
}

// Gives the current token to the top state. A case that leaves the stack alone simply consumes the
// token, which is how operands pass. The start functions push as a side effect, so a true result
// from them means the token has been dealt with.
void CodeFormatter::dispatch(int lexerState, bool *reexamine)
{
    const int kind = m_currentToken.kind;
    const auto popAgain = [this, reexamine](bool statementDone) {
        popState(statementDone);
        *reexamine = true;
    };
    const auto replaceAgain = [this, reexamine](int type) {
        replaceState(type);
        *reexamine = true;
    };

    switch (m_currentState.last().type) {
    case topmost_intro:
        startDeclaration();
        break;

    // The last-token test precedes the first-token test because a line holding just the end of a
    // comment meets both, and there the comment is over. Code after the closing mark arrives as
    // another kind and leaves the state.
    case multiline_comment_start:
    case multiline_comment_cont:
        if (!isBlockComment(kind))
            popAgain(false);
        else if (m_tokenIndex == m_tokens.size() - 1 && lexerState == 0)
            popState();
        else if (m_tokenIndex == 0)
            replaceState(multiline_comment_cont);
        break;

    // Conditional directives rearrange the stack but end with a cpp_macro_start on top, which is
    // the entry replaceState then exchanges.
    case cpp_macro_start:
        handlePreprocessorDirective();
        replaceState(cpp_macro);
        break;

    case cpp_macro:
    case cpp_macro_cont:
        break;

    case qt_like_macro:
        if (kind == T_LPAREN)
            pushState(arglist_open);
        else if (kind == T_SEMICOLON)
            popState(true);
        else
            popAgain(false);
        break;

    case label:
        if (kind == T_COLON)
            popState();
        else
            popAgain(false);
        break;

    case defun_open:
        if (!startStatement() && kind == T_RBRACE) {
            popState();
            popState();
        }
        break;

    case using_start:
        if (kind == T_SEMICOLON)
            popState();
        break;

    // A '(' shows that the keyword merely introduced a return type, as in 'struct S f(int a)', so
    // the rest is read as an ordinary declaration.
    case class_start:
        if (kind == T_LBRACE)
            pushState(class_open);
        else if (kind == T_LPAREN)
            replaceAgain(declaration_start);
        else if (kind == T_SEMICOLON)
            popState();
        break;

    // The closing brace is passed down for the level beneath to judge: namespace_start ends with
    // it, while class_start ignores it and waits for the semicolon, as 'struct { int x; } a;'
    // needs.
    case class_open:
    case namespace_open:
        if (!startDeclaration() && kind == T_RBRACE)
            popAgain(false);
        break;

    case access_specifier_start:
        if (kind == T_COLON)
            popState();
        break;

    // In 'A() : a(1), b{2} {' the brace after b is seen by member_init and opens a nested level;
    // the last brace is seen by member_init_open and becomes the function body. A bit-field such
    // as 'int n : 3;' enters these states too, and its semicolon unwinds them.
    case member_init_open:
        if (kind == T_COMMA)
            pushState(member_init_expected);
        else if (kind == T_LBRACE)
            replaceState(defun_open);
        else if (kind == T_SEMICOLON)
            popAgain(false);
        break;

    case member_init_expected:
        if (kind == T_IDENTIFIER)
            replaceState(member_init);
        else if (kind == T_LBRACE || kind == T_SEMICOLON)
            popAgain(false);
        break;

    case member_init:
        if (kind == T_LBRACE || kind == T_LPAREN)
            pushState(member_init_nest_open);
        else if (kind == T_RBRACE || kind == T_RPAREN)
            popState();
        else if (kind == T_SEMICOLON)
            popAgain(false);
        break;

    case member_init_nest_open:
        if (kind == T_RBRACE || kind == T_RPAREN || kind == T_SEMICOLON)
            popAgain(false);
        else
            startExpression(false);
        break;

    case enum_start:
        if (kind == T_LBRACE)
            pushState(enum_open);
        else if (kind == T_LPAREN)
            replaceAgain(declaration_start);
        else if (kind == T_SEMICOLON)
            popState();
        break;

    case enum_open:
        if (kind == T_LBRACE)
            pushState(brace_list_open);
        else if (kind == T_RBRACE)
            popAgain(false);
        break;

    case brace_list_open:
        if (kind == T_LBRACE)
            pushState(brace_list_open);
        else if (kind == T_RBRACE)
            popState();
        break;

    case namespace_start:
        if (kind == T_LBRACE)
            pushState(namespace_open);
        else if (kind == T_RBRACE || kind == T_SEMICOLON)
            popState();
        break;

    // The linkage string decides nothing. In 'extern "C" {' the brace opens a block; in 'extern
    // "C" int f();' the state is dropped and int starts a normal declaration.
    case extern_start:
        if (kind == T_STRING_LITERAL)
            break;
        if (kind == T_LBRACE)
            pushState(extern_open);
        else
            popAgain(false);
        break;

    case extern_open:
        if (!startDeclaration() && kind == T_RBRACE) {
            popState();
            popState();
        }
        break;

    // Identifiers lead here as well, so this state also holds plain statements such as 'f(x);'. A
    // class, struct or enum keyword after other words, as in 'static struct S', switches to the
    // matching state.
    case declaration_start:
        switch (kind) {
        case T_CLASS:
        case T_STRUCT:
            replaceAgain(class_start);
            break;
        case T_ENUM:
            replaceAgain(enum_start);
            break;
        case T_LBRACE:
            pushState(defun_open);
            break;
        case T_RBRACE:
            popAgain(true);
            break;
        case T_SEMICOLON:
            popState(true);
            break;
        case T_EQUAL:
            pushState(assign_open_or_initializer);
            break;
        case T_OPERATOR:
            pushState(operator_declaration);
            break;
        case T_COLON:
            pushState(member_init_open);
            pushState(member_init_expected);
            break;
        // Closes nested template arguments, as in 'QVector<QVector<int>> v;'. In startExpression
        // it would open a stream_op.
        case T_GREATER_GREATER:
            break;
        default:
            startExpression(true);
            break;
        }
        break;

    // Keeps the operator's own symbol from being read as code: the '=' of 'operator=(' starts no
    // assignment, and for 'operator()(' the first pair of brackets is skipped, so
    // declaration_start sees the parameter list next.
    case operator_declaration:
        if (kind != T_LPAREN)
            popState();
        break;

    case template_start:
        if (kind == T_LESS)
            replaceState(template_param);
        break;

    // Angle brackets nest, with one entry for each level. In 'template <class T = A<B<int>>>'
    // three are open; '>>' removes two and '>' the last.
    case template_param:
        if (kind == T_LESS) {
            pushState(template_param);
        } else if (kind == T_GREATER) {
            popState();
        } else if (kind == T_GREATER_GREATER) {
            popState();
            popState();
        }
        break;

    case if_statement:
    case switch_statement:
    case statement_with_condition:
        // "constexpr" arrives as an identifier here.
        if (m_currentState.last().type == if_statement && kind == T_IDENTIFIER
            && tokenText() == QLatin1String("constexpr")) {
            break;
        }
        if (kind == T_LPAREN)
            pushState(condition_open);
        else
            popAgain(true);
        break;

    // popState pushes this state once the branch of an if is complete. Comments pass, so one in
    // front of else does not end the if. Another token completes the whole statement and is then
    // read again by the level beneath.
    case maybe_else:
        if (m_currentToken.isComment()) {
            break;
        } else if (kind == T_ELSE) {
            replaceState(else_clause);
            pushState(substatement);
        } else {
            popAgain(true);
        }
        break;

    case else_clause:
    case do_statement:
        dump();
        ORB_ASSERT(false, );
        popState(true);
        break;

    case for_statement:
        if (kind == T_LPAREN)
            pushState(for_statement_paren_open);
        else
            popAgain(true);
        break;

    // The token is not used up, because in 'for (;;)' the first semicolon already ends the init
    // part.
    case for_statement_paren_open:
        pushState(for_statement_init);
        *reexamine = true;
        break;

    // A ')' this early fits a range-based loop, 'for (int x : list)'. It moves to the last part,
    // which reads the ')' again and turns the bracket level into the loop body.
    case for_statement_init:
        if (kind == T_LPAREN)
            pushState(condition_paren_open);
        else if (kind == T_SEMICOLON)
            replaceState(for_statement_condition);
        else if (kind == T_RPAREN)
            replaceAgain(for_statement_expression);
        break;

    case for_statement_condition:
        if (kind == T_LPAREN)
            pushState(condition_paren_open);
        else if (kind == T_SEMICOLON)
            replaceState(for_statement_expression);
        else if (kind == T_RPAREN)
            replaceAgain(for_statement_expression);
        break;

    case for_statement_expression:
        if (kind == T_LPAREN) {
            pushState(condition_paren_open);
        } else if (kind == T_RPAREN) {
            popState();
            replaceState(substatement);
        }
        break;

    case case_start:
        if (kind == T_COLON)
            replaceState(case_cont);
        break;

    // startStatement would nest a new case inside the old one, so case and default are held back
    // from it. They leave this state first, which puts the labels of a switch side by side.
    case case_cont:
        if (kind != T_CASE && kind != T_DEFAULT && startStatement())
            break;
        if (kind == T_RBRACE || kind == T_CASE || kind == T_DEFAULT)
            popAgain(false);
        break;

    case return_statement:
        if (kind == T_RBRACE)
            popAgain(true);
        else if (kind == T_SEMICOLON)
            popState(true);
        break;

    // The brace finishes a statement, so it can complete an if or a loop as well. After 'if (a) {
    // }' if_statement is on top and popState adds maybe_else.
    case block_open:
    case substatement_open:
        if (!startStatement() && kind == T_RBRACE)
            popState(true);
        break;

    // The brace is tested first because startStatement would push a block_open on top, adding a
    // second level for one brace.
    case substatement:
        if (kind != T_LBRACE && startStatement())
            break;
        if (kind == T_LBRACE)
            replaceState(substatement_open);
        else if (kind == T_SEMICOLON)
            popState(true);
        else if (kind == T_RBRACE)
            popAgain(true);
        break;

    case arglist_open:
        if (kind == T_LBRACE)
            pushState(brace_list_open);
        else if (kind == T_RBRACE)
            popAgain(true);
        else if (kind == T_RPAREN)
            popState();
        else if (kind == T_SEMICOLON)
            popState(true);
        else
            startExpression(false);
        break;

    // The first operator has stream_op and the later ones share one stream_op_cont, so a long
    // chain does not deepen the stack. In 'd << a << b << c;' two entries are open at the
    // semicolon, and both pass it down.
    case stream_op:
    case stream_op_cont:
        if (kind == T_LESS_LESS || kind == T_GREATER_GREATER) {
            if (m_currentState.last().type == stream_op)
                pushState(stream_op_cont);
            else
                replaceState(stream_op_cont);
        } else if (kind == T_COMMA || kind == T_RPAREN || kind == T_SEMICOLON) {
            popAgain(false);
        } else {
            startExpression(false);
        }
        break;

    case ternary_op:
        if (kind == T_COMMA || kind == T_RPAREN || kind == T_SEMICOLON)
            popAgain(false);
        else
            startExpression(false);
        break;

    case braceinit_open:
        if (kind == T_RBRACE)
            popState();
        else if (kind == T_RPAREN)
            popAgain(false);
        else
            startExpression(false);
        break;

    // Inner brackets get a level of their own, so in 'if (f(a) && b)' the ')' after a does not end
    // the condition.
    case condition_open:
        if (kind == T_LPAREN)
            pushState(condition_paren_open);
        else if (kind == T_RPAREN)
            replaceState(substatement);
        break;

    case condition_paren_open:
        if (kind == T_LPAREN)
            pushState(condition_paren_open);
        else if (kind == T_RPAREN)
            popState();
        break;

    case assign_open:
        if (kind == T_COMMA || kind == T_RPAREN || kind == T_SEMICOLON)
            popAgain(false);
        else if (kind == T_RBRACE)
            popAgain(true);
        else
            startExpression(false);
        break;

    case expression:
        if (kind == T_COLON || kind == T_LBRACE) {
            // After a parameter list the ':' or '{' belongs to the declaration.
            if (state(1).type == declaration_start)
                popAgain(false);
            else
                replaceState(substatement_open);
        } else if (kind == T_RBRACE) {
            popAgain(true);
        } else if (kind == T_SEMICOLON) {
            popAgain(false);
        } else {
            startExpression(false);
        }
        break;

    case assign_open_or_initializer:
        if (kind == T_LBRACE) {
            pushState(brace_list_open);
        } else if (kind == T_RBRACE) {
            popAgain(true);
        } else if (kind == T_COMMA || kind == T_RPAREN || kind == T_SEMICOLON) {
            popAgain(false);
        } else {
            pushState(assign_open);
            *reexamine = true;
        }
        break;

    // A '[' may open a capture list or a subscript. Names, '&' and this fit both, so the state
    // waits; '=' or ',' settles it as a capture list, and ']' leaves the question to the token
    // after it.
    case lambda_instroducer_or_subscribtion:
        if (kind == T_IDENTIFIER || kind == T_AMPER || kind == T_THIS) {
            break;
        } else if (kind == T_EQUAL || kind == T_COMMA) {
            replaceState(lambda_instroducer);
        } else if (kind == T_RBRACKET) {
            replaceState(lambda_declarator_expected);
        } else {
            popState();
            popState();
            startExpression(m_currentState.last().type == declaration_start);
        }
        break;

    // A '{' proves a lambda, and '(' still leaves it open. In 'a[i] = 3;' the stack ends in
    // declaration_start, expression and this state; the upper two are popped so that '=' reaches
    // declaration_start and is read as an assignment.
    case lambda_declarator_expected:
        if (kind == T_LBRACE) {
            replaceState(substatement_open);
        } else if (kind == T_LPAREN) {
            replaceState(lambda_declarator_or_expression);
        } else {
            if (m_currentState.size() > 2 && state(2).type == declaration_start)
                popState();
            popAgain(false);
        }
        break;

    // The bracket may hold lambda parameters or call arguments. startDeclaration serves as the
    // test: if it accepts a keyword such as int, the state it pushed is popped again and
    // lambda_declarator waits for the body. Identifiers are sorted out before, since it would
    // accept them too.
    case lambda_declarator_or_expression:
        if (kind == T_IDENTIFIER || kind == T_SEMICOLON) {
            popAgain(false);
        } else if (kind == T_LBRACE) {
            replaceState(substatement_open);
        } else if (kind == T_RPAREN) {
            replaceState(lambda_statement_expected);
        } else if (startDeclaration()) {
            popState();
            replaceState(lambda_declarator);
        } else {
            replaceState(expression);
            pushState(arglist_open);
            *reexamine = true;
        }
        break;

    case lambda_statement_expected:
        if (kind == T_ARROW || kind == T_LBRACKET || kind == T_RBRACKET)
            break;
        if (kind == T_LBRACE)
            replaceState(substatement_open);
        else if (kind == T_MUTABLE)
            replaceState(lambda_declarator);
        else
            popAgain(false);
        break;

    // A ";" before the body: it was no lambda (auto [a, b] = f();).
    case lambda_instroducer:
        if (kind == T_RBRACKET)
            replaceState(lambda_declarator);
        else if (kind == T_SEMICOLON)
            popAgain(false);
        break;

    case lambda_declarator:
        if (kind == T_LBRACE)
            replaceState(substatement_open);
        else if (kind == T_SEMICOLON)
            popAgain(false);
        break;

    case string_open:
        if (!m_currentToken.isStringLiteral())
            popAgain(false);
        break;

    default:
        qWarning() << "Unhandled state" << int(m_currentState.last().type);
        break;
    }
}

// Makes the branches of a conditional start alike. Take a stack T M, where M is the
// cpp_macro_start of this line and C a marker: #if turns it into T M C T M, #else cuts back to C
// and copies T M again, and #endif removes the lower T M C, so the state of the last branch
// carries on.
void CodeFormatter::handlePreprocessorDirective()
{
    int marker = -1;
    int below = -1;
    for (int i = m_currentState.size() - 1; i >= 0; --i) {
        if (m_currentState.at(i).type != cpp_macro_conditional)
            continue;
        if (marker == -1) {
            marker = i;
        } else {
            below = i;
            break;
        }
    }

    const QStringRef directive = tokenText();
    if (directive == QLatin1String("ifdef") || directive == QLatin1String("if")
        || directive == QLatin1String("ifndef")) {
        // The part under the new marker keeps the state from before the
        // conditional; the copy above it is what the branch continues from.
        const int size = m_currentState.size();
        // The appends below bypass the limit in pushState, so the final size is checked up front.
        // With no marker and 300 entries it would be 300 + 1 + 300 = 601, and the stack is left as
        // it is.
        if (size + 1 + size - (marker + 1) > maxStackDepth)
            return;
        pushState(cpp_macro_conditional);
        for (int i = marker + 1; i < size; ++i)
            m_currentState.append(m_currentState.at(i));
    } else if (marker != -1) {
        if (directive == QLatin1String("endif")) {
            m_currentState.erase(m_currentState.begin() + below + 1,
                                 m_currentState.begin() + marker + 1);
        } else if (directive == QLatin1String("else") || directive == QLatin1String("elif")) {
            // The copied entries bring their saved depths along: when dispatch replaces the copied
            // cpp_macro_start, the pop returns to the depths saved at the #if.
            m_currentState.resize(marker + 1);
            for (int i = below + 1; i < marker; ++i)
                m_currentState.append(m_currentState.at(i));
        }
    }
}

// The entry keeps the depths that popState will restore. If computeEntryIndent takes the indent
// from 4 to 8, the entry holds 4, unless the hook changes the saved value too.
void CodeFormatter::pushState(int type)
{
    if (m_currentState.size() >= maxStackDepth)
        return;
    int savedIndent = m_indentDepth;
    int savedPadding = m_paddingDepth;
    computeEntryIndent(type, &m_indentDepth, &savedIndent, &m_paddingDepth, &savedPadding);
    // 16 bits per depth keep the records small; a deeper value sticks at the top.
    m_currentState.append(StackEntry(saturated(savedIndent), saturated(savedPadding), quint8(type)));
}

// With statementDone it also closes the constructs that the statement completes. For 'if (a) b;'
// the semicolon pops declaration_start and substatement, and if_statement gets a maybe_else. If no
// else follows, maybe_else and if_statement go together, which may in turn complete an outer loop.
void CodeFormatter::popState(bool statementDone)
{
    for (;;) {
        ORB_ASSERT(m_currentState.size() > 1, return);
        // A conditional marker has a copied topmost_intro above it, so this test also keeps pops
        // within the current branch.
        if (m_currentState.last().type == topmost_intro)
            return;
        const StackEntry popped = m_currentState.takeLast();
        m_indentDepth = popped.savedIndent;
        m_paddingDepth = popped.savedPadding;
        if (!statementDone)
            return;

        switch (m_currentState.last().type) {
        case substatement:
        case statement_with_condition:
        case for_statement:
        case switch_statement:
        case do_statement:
            break;
        case if_statement:
            // The else was offered and did not come. Without this test a new maybe_else would be
            // pushed and the if would stay open.
            if (popped.type == maybe_else)
                break;
            pushState(maybe_else);
            return;
        // Takes else_clause off; the next round of the loop then removes the if_statement beneath
        // it.
        case else_clause:
            popState(false);
            break;
        default:
            return;
        }
    }
}

// Popping first takes the depths back to those before the old state, so the indents of the two do
// not add up.
void CodeFormatter::replaceState(int type)
{
    popState(false);
    pushState(type);
}

// Pushes the state that the token opens and returns true, or leaves the stack alone and returns
// false so that the caller can try something else. An identifier counts as a declaration, because
// the token kind does not tell a type from a variable.
bool CodeFormatter::startDeclaration()
{
    switch (m_currentToken.kind) {
    case T_IDENTIFIER:
        // Macros known by prefix and labels are recognised just at the start of a line: 'done:
        // x();' has ':' as its second token and becomes a label.
        if (m_tokenIndex == 0) {
            const QStringRef text = tokenText();
            if (text.startsWith(QLatin1String("Q_")) || text.startsWith(QLatin1String("QT_"))
                || text.startsWith(QLatin1String("QML_"))
                || text.startsWith(QLatin1String("QDOC_"))) {
                pushState(qt_like_macro);
            } else if (m_tokens.size() > 1 && m_tokens.at(1).kind == T_COLON) {
                pushState(label);
            } else {
                pushState(declaration_start);
            }
        } else {
            pushState(declaration_start);
        }
        return true;

    case T_Q_PROPERTY:
    case T_Q_PRIVATE_PROPERTY:
    case T_Q_INTERFACES:
    case T_Q_ENUMS:
    case T_Q_FLAGS:
    case T_Q_PRIVATE_SLOT:
    case T_Q_DECLARE_INTERFACE:
    case T_Q_OBJECT:
    case T_Q_GADGET:
        pushState(qt_like_macro);
        return true;

    case T_AUTO:
    case T_CONST:
    case T_FRIEND:
    case T_INLINE:
    case T_STATIC:
    case T_VOLATILE:
    case T___ATTRIBUTE__:
    case T___TYPEOF__:
    case T_BOOL:
    case T_CHAR:
    case T_CHAR16_T:
    case T_CHAR32_T:
    case T_DOUBLE:
    case T_FLOAT:
    case T_INT:
    case T_LONG:
    case T_SHORT:
    case T_SIGNED:
    case T_UNSIGNED:
    case T_VOID:
    case T_WCHAR_T:
        pushState(declaration_start);
        return true;

    case T_CLASS:
    case T_STRUCT:
    case T_UNION:
        pushState(class_start);
        return true;
    case T_ENUM:
        pushState(enum_start);
        return true;
    case T_EXTERN:
        pushState(extern_start);
        return true;
    case T_NAMESPACE:
        pushState(namespace_start);
        return true;
    case T_TEMPLATE:
        pushState(template_start);
        return true;
    case T_USING:
        pushState(using_start);
        return true;

    case T_PUBLIC:
    case T_PROTECTED:
    case T_PRIVATE:
    case T_Q_SIGNALS:
        if (m_currentState.last().type != class_open)
            return false;
        pushState(access_specifier_start);
        return true;

    default:
        return false;
    }
}

bool CodeFormatter::startStatement()
{
    // Declarations are tried first, so identifiers and type keywords are settled before the
    // statement keywords below.
    if (startDeclaration())
        return true;

    switch (m_currentToken.kind) {
    // The expression holds the value; at the semicolon it is left first, and return_statement then
    // ends the statement.
    case T_RETURN:
        pushState(return_statement);
        pushState(expression);
        return true;
    case T_FOR:
        pushState(for_statement);
        return true;
    case T_SWITCH:
        pushState(switch_statement);
        return true;
    case T_IF:
        pushState(if_statement);
        return true;
    case T_WHILE:
    case T_Q_FOREACH:
        pushState(statement_with_condition);
        return true;
    // do_statement ends together with its body. The 'while (x);' behind it is read as a loop of
    // its own, whose body is the lone semicolon.
    case T_DO:
        pushState(do_statement);
        pushState(substatement);
        return true;
    case T_CASE:
    case T_DEFAULT:
        pushState(case_start);
        return true;
    case T_LBRACE:
        pushState(block_open);
        return true;
    default:
        return false;
    }
}

// With alsoExpression an expression entry goes beneath the new state. After the ')' of 'void f(int
// a)' it remains on top, and there a following '{' or ':' is judged.
bool CodeFormatter::startExpression(bool alsoExpression)
{
    int newState = invalid;

    switch (m_currentToken.kind) {
    case T_LPAREN:
        newState = arglist_open;
        break;
    case T_QUESTION:
        newState = ternary_op;
        break;
    case T_LBRACE:
        newState = braceinit_open;
        break;
    case T_LBRACKET:
        newState = lambda_instroducer_or_subscribtion;
        break;

    case T_EQUAL:
    case T_AMPER_EQUAL:
    case T_CARET_EQUAL:
    case T_SLASH_EQUAL:
    case T_EXCLAIM_EQUAL:
    case T_GREATER_GREATER_EQUAL:
    case T_LESS_LESS_EQUAL:
    case T_MINUS_EQUAL:
    case T_PERCENT_EQUAL:
    case T_PIPE_EQUAL:
    case T_PLUS_EQUAL:
    case T_STAR_EQUAL:
    case T_TILDE_EQUAL:
        newState = assign_open;
        break;

    case T_LESS_LESS:
    case T_GREATER_GREATER: {
        // Inside an argument list the operator is a shift, not a stream.
        bool inArgumentList = false;
        // The nearest enclosing level decides. In 'f(1 << 2)' it is arglist_open and nothing is
        // pushed; in 'f([] { d << x; })' the substatement_open of the lambda body comes first, so
        // the operator is a stream.
        for (int i = m_currentState.size() - 1; i >= 0; --i) {
            const int type = m_currentState.at(i).type;
            if (type == arglist_open) {
                inArgumentList = true;
                break;
            }
            if (type == topmost_intro || type == defun_open || type == class_open
                || type == brace_list_open || type == namespace_open || type == extern_open
                || type == substatement_open) {
                break;
            }
        }
        if (!inArgumentList)
            newState = stream_op;
        break;
    }

    default:
        if (m_currentToken.isStringLiteral())
            newState = string_open;
        break;
    }

    if (newState == invalid)
        return false;
    if (alsoExpression)
        pushState(expression);
    pushState(newState);
    return true;
}

// Loads the state in which the line after block starts. An invalid block, as above the first line,
// or one without a record gives the initial stack. m_beginState keeps an unmodified copy for
// storeEndState.
void CodeFormatter::restoreEndState(const QTextBlock &block)
{
    BlockStates record;
    if (block.isValid() && fetchBlockData(block, &record)) {
        m_indentDepth = record.indentDepth;
        m_paddingDepth = record.paddingDepth;
        m_currentState = record.endStack;
        m_beginState = record.endStack;
    } else {
        m_currentState = initialStack();
        m_beginState = initialStack();
        m_indentDepth = 0;
        m_paddingDepth = 0;
    }
}

// The revision later tells whether the text has changed, the begin stack whether the lines above
// still lead to the same state. m_beginState is set by restoreEndState, so that must have run for
// the previous block.
void CodeFormatter::storeEndState(const QTextBlock &block)
{
    if (!block.isValid())
        return;
    BlockStates record;
    record.revision = block.revision();
    record.beginStack = m_beginState;
    record.endStack = m_currentState;
    record.indentDepth = m_indentDepth;
    record.paddingDepth = m_paddingDepth;
    VerifiedBlocks::forget(block);
    storeBlockData(block, record);
}

// Fills m_currentLine and m_tokens and stores the lexer state at the end of the line. It starts
// from the state of the previous block, so that text inside a block comment is read as comment; -1
// means that block has no state yet. The first block starts from 0.
int CodeFormatter::lexBlock(const QTextBlock &block, bool *endedJoined)
{
    int startState = 0;
    const QTextBlock previous = block.previous();
    if (previous.isValid())
        startState = fetchLexerState(previous);
    ORB_ASSERT(startState != -1, return 0);

    LanguageFeatures features;
    features.flags = formatterLanguageFeatures;
    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(features);

    // The newline lets the lexer tell a line continued by a backslash.
    m_currentLine = block.text() + QLatin1Char('\n');
    m_tokens = tokenize(m_currentLine, startState);

    if (endedJoined)
        *endedJoined = tokenize.endedJoined();
    const int lexerState = tokenize.state();
    storeLexerState(block, lexerState);
    return lexerState;
}

// Index 0 is the top state. An index past the bottom gives a default entry, so callers may compare
// the type without checking the depth.
CodeFormatter::StackEntry CodeFormatter::state(int belowTop) const
{
    if (belowTop < 0 || belowTop >= m_currentState.size())
        return StackEntry();
    return m_currentState.at(m_currentState.size() - 1 - belowTop);
}

Token CodeFormatter::tokenAtIndex(int index) const
{
    if (index < 0 || index >= m_tokens.size())
        return Token();
    return m_tokens.at(index);
}

// The result points into m_currentLine, so it must not be kept beyond the next lexBlock, which
// replaces that string.
QStringRef CodeFormatter::tokenText(const Token &token) const
{
    return m_currentLine.midRef(int(token.utf16Start), int(token.utf16Length));
}

// Widens tabs to the next multiple of m_tabSize, which must not be 0. With a tab size of 8 and a
// line of two letters, a tab and a third letter, index 3 gives (2 / 8 + 1) * 8 = 8. An index past
// the end counts the whole line.
int CodeFormatter::visualColumn(int index) const
{
    const int end = qMin(index, m_currentLine.size());
    int column = 0;
    for (int i = 0; i < end; ++i) {
        if (m_currentLine.at(i) == QLatin1Char('\t'))
            column = (column / m_tabSize + 1) * m_tabSize;
        else
            ++column;
    }
    return column;
}

void CodeFormatter::dump() const
{
    const QMetaEnum names = QMetaEnum::fromType<StateType>();
    qDebug() << "Current token index" << m_tokenIndex;
    qDebug() << "Current state:";
    for (const StackEntry &entry : m_currentState)
        qDebug() << names.valueToKey(entry.type) << entry.savedIndent << entry.savedPadding;
    qDebug() << "Current indent depth:" << m_indentDepth;
    qDebug() << "Current padding depth:" << m_paddingDepth;
}

namespace Internal {

CppCodeFormatterData::~CppCodeFormatterData() = default;

// Keeps the record in the code formatter slot of the block's user data. A slot that is empty or
// holds another type gets a new object; otherwise the old record is overwritten in place.
void CppCodeFormatterData::store(const QTextBlock &block, const CodeFormatter::BlockStates &record)
{
    TextEditor::TextBlockUserData *userData = TextEditor::TextDocumentLayout::userData(block);
    if (!userData)
        return;
    auto data = dynamic_cast<CppCodeFormatterData *>(userData->codeFormatterData());
    if (!data) {
        data = new CppCodeFormatterData;
        userData->setCodeFormatterData(data);
    }
    data->m_data = record;
}

// A false result leaves *record untouched, so callers that reuse one record for several blocks
// must test the result before reading it.
bool CppCodeFormatterData::fetch(const QTextBlock &block, CodeFormatter::BlockStates *record)
{
    const TextEditor::TextBlockUserData *userData = TextEditor::TextDocumentLayout::testUserData(block);
    if (!userData)
        return false;
    auto data = dynamic_cast<const CppCodeFormatterData *>(userData->codeFormatterData());
    if (!data)
        return false;
    *record = data->m_data;
    return true;
}

} // namespace Internal
} // namespace CppTools
