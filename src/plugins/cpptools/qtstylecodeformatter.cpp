/*
 * Decides how far lines of C++ code are indented, from a stack of syntax states and the style
 * settings. computeEntryIndent() works when a new state is entered and sets the indent and padding
 * that following lines start from, plus saved values for a later brace, else or label.
 * adjustLineIndent() then corrects these for one line by its first token and the states on top of
 * the stack. Padding counts columns on top of the indent, so it is worked out as a column minus
 * the indent. The store and fetch methods keep the states with the text blocks.
 */
#include "qtstylecodeformatter.h"

#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>

#include <algorithm>

using namespace CPlusPlus;
using namespace TextEditor;

namespace CppTools {

QtStyleCodeFormatter::QtStyleCodeFormatter()
{
    setTabSize(4);
}

QtStyleCodeFormatter::QtStyleCodeFormatter(const TabSettings &tabSettings,
                                           const CppCodeStyleSettings &settings)
    : m_tabSettings(tabSettings)
    , m_styleSettings(settings)
{
    setTabSize(tabSettings.tabSize);
}

QtStyleCodeFormatter::~QtStyleCodeFormatter() = default;

// Tells the states that a statement without braces can be nested in. Walks over the stack use it
// to climb out of such a nest and stop at the first other state, such as substatement_open.
static bool isBracelessConstruct(int type)
{
    switch (type) {
    case CodeFormatter::substatement:
    case CodeFormatter::if_statement:
    case CodeFormatter::else_clause:
    case CodeFormatter::for_statement:
    case CodeFormatter::statement_with_condition:
    case CodeFormatter::do_statement:
        return true;
    default:
        return false;
    }
}

void QtStyleCodeFormatter::computeEntryIndent(int newState, int *indentDepth,
                                              int *savedIndentDepth, int *paddingDepth,
                                              int *savedPaddingDepth)
{
    const int indentSize = m_tabSettings.indentSize;
    const Tokens &lineTokens = tokens();
    const int index = tokenIndex();
    const Token &token = currentToken();
    const bool firstToken = index == 0;
    const bool lastToken = index == lineTokens.size() - 1;
    const int tokenPosition = visualColumn(int(token.utf16Start));
    const int tokenEnd = tokenPosition + int(token.utf16Length);
    const int nextTokenPosition = lastToken
            ? tokenEnd : visualColumn(int(tokenAtIndex(index + 1).utf16Start));
    // An operator at the end of a line counts as if one blank followed: "<<" at column 8 ends at
    // 10 and gives 11.
    const int spaceOrNextTokenPosition = lastToken ? tokenEnd + 1 : nextTokenPosition;
    // The new entry is not on the stack yet, so state() is the parent it will be placed on.
    const StackEntry parentState = state();

    // These states begin a construct of their own, so the padding of the surrounding code must not
    // leak into it; some set a new one below.
    switch (newState) {
    case defun_open: case class_start: case class_open: case enum_start: case enum_open:
    case namespace_start: case namespace_open: case extern_start: case extern_open:
    case template_start: case if_statement: case else_clause: case for_statement:
    case switch_statement: case statement_with_condition: case do_statement:
    case return_statement: case block_open: case substatement_open: case substatement:
        *paddingDepth = 0;
        break;
    default:
        break;
    }

    // The continuation after an opening parenthesis or template bracket.
    const auto openParenthesis = [&] {
        // In "foo(a," at indent 4, a stands at column 8 and the padding is 4. With nothing after
        // the parenthesis it is two levels at first and one more when there is padding already, so
        // 8 and then 12 for a level of 4.
        if (!lastToken)
            *paddingDepth = nextTokenPosition - *indentDepth;
        else if (*paddingDepth == 0)
            *paddingDepth = 2 * indentSize;
        else
            *paddingDepth += indentSize;
    };

    switch (newState) {
    case namespace_start:
    case extern_start:
        if (firstToken)
            *savedIndentDepth = *indentDepth = tokenPosition;
        break;

    case class_start: case enum_start: case if_statement: case for_statement:
    case switch_statement: case statement_with_condition: case return_statement:
        if (firstToken)
            *savedIndentDepth = *indentDepth = tokenPosition;
        *paddingDepth = 2 * indentSize;
        break;

    case declaration_start:
        if (firstToken)
            *savedIndentDepth = *indentDepth = tokenPosition;
        // Continuations are indented only inside function bodies.
        for (int i = 0; state(i).type != topmost_intro; ++i) {
            // A function body anywhere below on the stack counts, so nested blocks get this
            // padding too; without one the given padding stays.
            if (state(i).type == defun_open) {
                *paddingDepth = 2 * indentSize;
                break;
            }
        }
        break;

    case template_param:
    case arglist_open:
    case condition_paren_open:
    case member_init_nest_open:
        openParenthesis();
        break;

    case ternary_op:
        // In "x = a ? b" the question mark is at column 6 and b at 8. The next line goes to 8, and
        // adjustLineIndent() takes two off for a leading colon, which puts it under the question
        // mark.
        if (!lastToken)
            *paddingDepth = spaceOrNextTokenPosition - *indentDepth;
        else
            openParenthesis();
        break;

    case stream_op:
        *paddingDepth = spaceOrNextTokenPosition - *indentDepth;
        break;
    case stream_op_cont:
        if (firstToken)
            *savedPaddingDepth = *paddingDepth = spaceOrNextTokenPosition - *indentDepth;
        break;

    case assign_open:
        if (parentState.type == assign_open_or_initializer)
            break;
        Q_FALLTHROUGH();
    case assign_open_or_initializer:
        if (!lastToken && m_styleSettings.alignAssignments)
            *paddingDepth = nextTokenPosition - *indentDepth;
        else
            *paddingDepth = 2 * indentSize;
        break;

    case member_init_open:
        *savedPaddingDepth = 0;
        // Two columns are left for the colon and its blank, which member_init_expected adds. At
        // indent 0 a leading colon at column 4 gives 4 and then 6; a colon further in the line
        // gives 2 and then 4 with a level of 4.
        if (firstToken)
            *paddingDepth = tokenPosition - *indentDepth;
        else
            *paddingDepth = indentSize - 2;
        break;

    case member_init_expected:
        *paddingDepth += 2;
        break;

    case member_init:
        *paddingDepth = tokenPosition - *indentDepth;
        if (firstToken)
            *savedPaddingDepth = tokenPosition - *indentDepth - 2;
        break;

    case case_cont:
        if (m_styleSettings.indentStatementsRelativeToSwitchLabels)
            *indentDepth += indentSize;
        break;

    case class_open:
    case defun_open:
    case enum_open:
    case namespace_open: {
        *savedPaddingDepth = 0;
        // With data after the brace the closing one aligns under the opening one.
        const bool followedByData = !lastToken && !tokenAtIndex(index + 1).isComment();
        if (followedByData)
            *savedPaddingDepth = tokenPosition - *indentDepth;

        // Counts the levels: 0 when neither setting is on, 1 for one, 2 for both. With function
        // braces and body both indented by 4, the body is 8 deep.
        const auto levels = [](bool a, bool b) { return (a || b ? 1 : 0) + (a && b ? 1 : 0); };
        if (newState == class_open) {
            *indentDepth += indentSize * levels(
                        m_styleSettings.indentAccessSpecifiers,
                        m_styleSettings.indentDeclarationsRelativeToAccessSpecifiers);
        } else if (newState == defun_open) {
            *indentDepth += indentSize * levels(m_styleSettings.indentFunctionBody,
                                                m_styleSettings.indentFunctionBraces);
        } else if (newState == namespace_open) {
            *indentDepth += indentSize * levels(m_styleSettings.indentNamespaceBody,
                                                m_styleSettings.indentNamespaceBraces);
        } else {
            *indentDepth += indentSize;
        }

        // Can come out negative: in "{ int a;" at column 0 the data is at 2 and the indent may
        // already be 4, which gives -2 and is raised to 0 at the end.
        if (followedByData)
            *paddingDepth = nextTokenPosition - *indentDepth;
        break;
    }

    case for_statement_paren_open:
        *paddingDepth = nextTokenPosition - *indentDepth;
        break;

    case substatement_open:
        *savedPaddingDepth = 0;
        if (parentState.type == switch_statement) {
            if (m_styleSettings.indentSwitchLabels)
                *indentDepth += indentSize;
        } else {
            if (m_styleSettings.indentBlockBody || m_styleSettings.indentBlockBraces)
                *indentDepth += indentSize;
            if (m_styleSettings.indentBlockBody && m_styleSettings.indentBlockBraces)
                *indentDepth += indentSize;
        }
        break;

    case brace_list_open:
        // In "int a[] = { 1," the brace is at column 10 and the 1 at 12: the elements line up at
        // 12 and the closing brace, through the saved padding, at 10.
        if (!lastToken) {
            if (parentState.type == assign_open_or_initializer)
                *savedPaddingDepth = tokenPosition - *indentDepth;
            *paddingDepth = nextTokenPosition - *indentDepth;
        } else {
            if (parentState.type == assign_open_or_initializer)
                *savedPaddingDepth = state(1).savedPadding;
            *paddingDepth = *savedPaddingDepth + indentSize;
        }
        break;

    case block_open:
        // A block after a case label starts again from the label's saved indent, which drops the
        // level that case_cont may have added.
        if (parentState.type == case_cont) {
            *indentDepth = parentState.savedIndent;
            if (m_styleSettings.indentBlocksRelativeToSwitchLabels)
                *indentDepth += indentSize;
        }
        if (m_styleSettings.indentBlockBody)
            *indentDepth += indentSize;
        break;

    // With a level of 4, the condition in "if (a" starts at 4, not past one level, and gets 8 when
    // the setting is on; in "while (a" it starts at 7 and stays there.
    case condition_open:
        *paddingDepth = *savedPaddingDepth = parentState.savedPadding;
        // A condition starting within one level would line up with the body.
        if (m_styleSettings.extraPaddingForConditionsIfConfusingAlign
                && nextTokenPosition - *indentDepth <= indentSize) {
            *paddingDepth = 2 * indentSize;
        } else {
            *paddingDepth = nextTokenPosition - *indentDepth;
        }
        break;

    case substatement:
        *savedPaddingDepth = 0;
        break;

    case maybe_else: {
        // An "else" aligns with its "if"; the line after it returns to the
        // outermost construct without braces.
        int i = 0;
        // For "if (a)" at column 0 holding "if (b)" at 4, the saved indent becomes 4, for an else
        // of the inner one, and the indent 0, where a statement after both goes.
        while (isBracelessConstruct(state(i).type))
            ++i;
        *indentDepth = i > 0 ? state(i - 1).savedIndent : parentState.savedIndent;
        *savedIndentDepth = parentState.savedIndent;
        break;
    }

    case multiline_comment_start:
        *indentDepth = tokenPosition + 2;
        break;
    case multiline_comment_cont:
        *indentDepth = tokenPosition;
        break;

    case cpp_macro:
    case cpp_macro_cont:
        *indentDepth = indentSize;
        break;

    case string_open:
        *paddingDepth = tokenPosition - *indentDepth;
        break;

    default:
        break;
    }

    *indentDepth = std::max(0, *indentDepth);
    *savedIndentDepth = std::max(0, *savedIndentDepth);
    *paddingDepth = std::max(0, *paddingDepth);
    *savedPaddingDepth = std::max(0, *savedPaddingDepth);
}

void QtStyleCodeFormatter::adjustLineIndent(const Tokens &tokens, int lexerState,
                                            int *indentDepth, int *paddingDepth) const
{
    Q_UNUSED(lexerState)
    const int indentSize = m_tabSettings.indentSize;

    StackEntry topState = state(0);
    StackEntry previousState = state(1);
    int topIndex = 0;
    const bool topWasMaybeElse = topState.type == maybe_else;
    // A finished if may still get an else. For any other line the whole nest without braces is
    // over, so the entry under it decides.
    if (topWasMaybeElse) {
        int i = 1;
        while (state(i).type != invalid && isBracelessConstruct(state(i).type))
            ++i;
        topIndex = i;
        topState = state(i);
        previousState = state(i + 1);
    }

    const Token firstToken = tokens.isEmpty() ? Token() : tokens.first();
    const int kind = tokens.isEmpty() ? 0 : int(firstToken.kind);
    const auto tokenKind = [&tokens](int i) {
        return i >= 0 && i < tokens.size() ? int(tokens.at(i).kind) : 0;
    };

    switch (topState.type) {
    case multiline_comment_start:
    case multiline_comment_cont:
        // Lines inside a block comment keep their own indentation.
        if (!tokens.isEmpty()) {
            *indentDepth = visualColumn(int(firstToken.utf16Start));
            return;
        }
        break;
    case substatement:
        *indentDepth += indentSize;
        break;
    case string_open:
        if (!firstToken.isStringLiteral()) {
            *paddingDepth = topState.savedPadding;
            topState = previousState;
            previousState = state(topIndex + 2);
        }
        break;
    default:
        break;
    }

    // The entry that a closing or opening brace lines up with.
    const auto braceIndent = [indentSize](const StackEntry &entry, bool extra,
                                               int *indent) {
        *indent = entry.savedIndent + (extra ? indentSize : 0);
    };

    switch (kind) {
    case T_POUND:
        *indentDepth = 0;
        break;

    case T_IDENTIFIER:
        // Where a statement may begin, a name followed by a colon is a goto label and moves to
        // column 0; in other states, such as within a ternary, the same tokens mean something
        // else.
        if ((topState.type == substatement || topState.type == substatement_open
             || topState.type == case_cont || topState.type == block_open
             || topState.type == defun_open)
                && tokenKind(1) == T_COLON) {
            *indentDepth = 0;
        }
        break;

    case T_COLON:
        if (topState.type == expression && previousState.type == declaration_start)
            *paddingDepth = indentSize;
        else if (topState.type == ternary_op)
            *paddingDepth = *paddingDepth >= 2 ? *paddingDepth - 2 : 0;
        break;

    case T_LESS_LESS:
    case T_GREATER_GREATER:
        // Three columns are the operator and its blank: operands at 8 put a leading "<<" at 5.
        if (topState.type == stream_op || topState.type == stream_op_cont)
            *paddingDepth = *paddingDepth >= 3 ? *paddingDepth - 3 : 0;
        break;

    case T_LBRACE:
        if (topState.type == case_cont) {
            braceIndent(topState, m_styleSettings.indentBlocksRelativeToSwitchLabels, indentDepth);
            *paddingDepth = 0;
        } else if ((topState.type == expression && previousState.type == declaration_start)
                   || topState.type == member_init_open || topState.type == member_init) {
            // A member_init lies on member_init_open, which lies on the declaration, so the owner
            // is one entry further down there.
            const StackEntry &owner = topState.type == member_init ? state(topIndex + 2)
                                                                    : previousState;
            braceIndent(owner, m_styleSettings.indentFunctionBraces, indentDepth);
            *paddingDepth = 0;
        } else if (topState.type == class_start) {
            braceIndent(topState, m_styleSettings.indentClassBraces, indentDepth);
            *paddingDepth = 0;
        } else if (topState.type == enum_start) {
            braceIndent(topState, m_styleSettings.indentEnumBraces, indentDepth);
            *paddingDepth = 0;
        } else if (topState.type == namespace_start) {
            braceIndent(topState, m_styleSettings.indentNamespaceBraces, indentDepth);
            *paddingDepth = 0;
        } else if (topState.type == substatement) {
            // The level added for a substatement suits one without braces and is dropped here:
            // with a saved indent of 0 and a level of 4, "x;" goes to 4 but "{" to 0 unless
            // indentBlockBraces is on.
            braceIndent(topState, m_styleSettings.indentBlockBraces, indentDepth);
            *paddingDepth = 0;
        } else if (topState.type != defun_open && topState.type != brace_list_open
                   && topState.type != block_open && topState.type != substatement_open
                   && !topWasMaybeElse) {
            *indentDepth = topState.savedIndent;
            *paddingDepth = 0;
        }
        break;

    case T_RBRACE: {
        if (topState.type == block_open && previousState.type == case_cont) {
            braceIndent(previousState, m_styleSettings.indentBlocksRelativeToSwitchLabels,
                        indentDepth);
            *paddingDepth = previousState.savedPadding;
            break;
        }
        // Looks for the innermost entry that opened a brace, starting at 0 again rather than at
        // topIndex; the continue steps over unfinished states in between.
        for (int i = 0; state(i).type != topmost_intro; ++i) {
            const StackEntry entry = state(i);
            bool extra = false;
            switch (entry.type) {
            case defun_open: extra = m_styleSettings.indentFunctionBraces; break;
            case class_open: extra = m_styleSettings.indentClassBraces; break;
            case enum_open: extra = m_styleSettings.indentEnumBraces; break;
            case namespace_open: extra = m_styleSettings.indentNamespaceBraces; break;
            case substatement_open: extra = m_styleSettings.indentBlockBraces; break;
            case brace_list_open: case extern_open: case block_open: break;
            default: continue;
            }
            braceIndent(entry, extra, indentDepth);
            *paddingDepth = entry.savedPadding;
            break;
        }
        break;
    }

    case T_CASE:
    case T_DEFAULT:
        for (int i = 0; state(i).type != topmost_intro; ++i) {
            const StackEntry entry = state(i);
            // Whichever is nearer decides: the first label of a switch finds switch_statement, a
            // later one the case_cont of the label before it.
            if (entry.type == switch_statement) {
                braceIndent(entry, m_styleSettings.indentSwitchLabels, indentDepth);
                break;
            }
            if (entry.type == case_cont) {
                *indentDepth = entry.savedIndent;
                break;
            }
        }
        break;

    case T_BREAK:
    case T_CONTINUE:
    case T_RETURN:
        if (topState.type == case_cont) {
            braceIndent(topState, m_styleSettings.indentControlFlowRelativeToSwitchLabels,
                        indentDepth);
        }
        break;

    case T_ELSE:
        // Read from state(0), because topState has moved on to the enclosing construct by now;
        // maybe_else saved the indent of its if there.
        if (topWasMaybeElse)
            *indentDepth = state(0).savedIndent;
        break;

    case T_PUBLIC:
    case T_PROTECTED:
    case T_PRIVATE:
    case T_Q_SIGNALS:
        // Without this setting the class body has the same depth as its access specifiers. With
        // both settings on and a level of 4, the body is at 8 and "public:" at 4.
        if (m_styleSettings.indentDeclarationsRelativeToAccessSpecifiers
                && topState.type == class_open) {
            if (tokenKind(1) == T_COLON || tokenKind(2) == T_COLON
                    || (tokenKind(tokens.size() - 1) == T_COLON
                        && tokenKind(1) == T___ATTRIBUTE__)) {
                braceIndent(topState, m_styleSettings.indentAccessSpecifiers, indentDepth);
            }
        }
        break;

    default:
        break;
    }

    *indentDepth = std::max(0, *indentDepth);
    *paddingDepth = std::max(0, *paddingDepth);
}

// The states are written and read through one class, so this method and fetchBlockData() have to
// stay with it; the lexer state is kept apart, through TextDocumentLayout.
void QtStyleCodeFormatter::storeBlockData(const QTextBlock &block, const BlockStates &record)
{
    Internal::CppCodeFormatterData::store(block, record);
}

bool QtStyleCodeFormatter::fetchBlockData(const QTextBlock &block, BlockStates *record) const
{
    return Internal::CppCodeFormatterData::fetch(block, record);
}

void QtStyleCodeFormatter::storeLexerState(const QTextBlock &block, int state)
{
    TextDocumentLayout::setLexerState(block, state);
}

int QtStyleCodeFormatter::fetchLexerState(const QTextBlock &block) const
{
    return TextDocumentLayout::lexerState(block);
}

} // namespace CppTools
