#pragma once

#include <cplusplus/simplelexer.h>
#include <texteditor/textblockuserdata.h>

#include <QMetaType>
#include <QString>
#include <QStringRef>
#include <QTextBlock>
#include <QVector>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace CppTools {

// An incremental line-by-line state machine over C++ tokens: for every block
// it computes the constructs open at the end of the line and caches them in
// the block, so that indenting a line needs only the state of the line above.
// How much each construct indents and where the cache lives are up to the
// subclass. Built per request on the document's thread.
class CodeFormatter
{
    Q_GADGET

public:
    CodeFormatter();
    virtual ~CodeFormatter();

    // The stored numbers are what the block records keep; keep the order.
    enum StateType : quint8 {
        invalid = 0,

        topmost_intro, // the bottom of every stack

        multiline_comment_start,
        multiline_comment_cont,

        cpp_macro_start, // after '#'
        cpp_macro, // the rest of a preprocessor line
        cpp_macro_cont, // a continued preprocessor line
        cpp_macro_conditional, // a marker: below it the state from before #if

        qt_like_macro,
        label,

        defun_open,
        using_start,

        class_start,
        class_open,
        access_specifier_start,

        member_init_open,
        member_init_expected,
        member_init,
        member_init_nest_open,

        enum_start,
        enum_open,
        brace_list_open,

        namespace_start,
        namespace_open,

        extern_start,
        extern_open,

        declaration_start,
        operator_declaration,

        template_start,
        template_param,

        if_statement,
        maybe_else,
        else_clause,

        for_statement,
        for_statement_paren_open,
        for_statement_init,
        for_statement_condition,
        for_statement_expression,

        switch_statement,
        case_start,
        case_cont,

        statement_with_condition,
        do_statement,
        return_statement,

        block_open,
        substatement,
        substatement_open,

        arglist_open,
        stream_op,
        stream_op_cont,
        ternary_op,
        braceinit_open,

        condition_open,
        condition_paren_open,

        assign_open,
        expression,
        assign_open_or_initializer,

        lambda_instroducer_or_subscribtion,
        lambda_declarator_expected,
        lambda_declarator_or_expression,
        lambda_statement_expected,
        lambda_instroducer,
        lambda_declarator,
        lambda_statement,

        string_open
    };
    Q_ENUM(StateType)

    class StackEntry
    {
    public:
        StackEntry() = default;
        StackEntry(quint16 indent, quint16 padding, quint8 stateType)
            : savedIndent(indent), savedPadding(padding), type(stateType) {}

        bool operator==(const StackEntry &other) const
        {
            return savedIndent == other.savedIndent && savedPadding == other.savedPadding
                   && type == other.type;
        }
        bool operator!=(const StackEntry &other) const { return !(*this == other); }

        quint16 savedIndent = 0;
        quint16 savedPadding = 0;
        quint8 type = invalid;
    };

    // What a block caches: the stacks at its start and end, the depths at its
    // end and the block revision they were computed for (-1: none).
    class BlockStates
    {
    public:
        QVector<StackEntry> beginStack;
        QVector<StackEntry> endStack;
        int indentDepth = 0;
        int paddingDepth = 0;
        int revision = -1;
    };

    // Brings the records of every block before endBlock up to date and
    // invalidates endBlock's own.
    void refreshStatesUpTo(const QTextBlock &endBlock);
    // Recomputes one outdated block and invalidates the one after it.
    void refreshBlockState(const QTextBlock &block);

    // The depths for the first line of block; the previous block's record
    // must be current.
    void indentationFor(const QTextBlock &block, int *indent, int *padding);
    // The depths for a new line after block, whose record must be current.
    void indentationAfter(const QTextBlock &block, int *indent, int *padding);

    void clearBlockStates(QTextDocument *document);
    void recalculateStateAfter(const QTextBlock &block);

    void dump() const;

    static const QVector<StackEntry> &initialStack();

protected:
    virtual void computeEntryIndent(int newState, int *indentDepth, int *savedIndentDepth,
                                    int *paddingDepth, int *savedPaddingDepth) = 0;
    virtual void adjustLineIndent(const CPlusPlus::Tokens &tokens, int lexerState,
                                  int *indentDepth, int *paddingDepth) const = 0;

    virtual void storeBlockData(const QTextBlock &block, const BlockStates &data) = 0;
    virtual bool fetchBlockData(const QTextBlock &block, BlockStates *data) const = 0;

    virtual void storeLexerState(const QTextBlock &block, int state) = 0;
    virtual int fetchLexerState(const QTextBlock &block) const = 0;

    // The entry belowTop places under the top; past the bottom an invalid
    // entry with zero depths.
    StackEntry state(int belowTop = 0) const;
    int stackSize() const { return m_currentState.size(); }
    const QVector<StackEntry> &currentStack() const { return m_currentState; }

    const CPlusPlus::Tokens &tokens() const { return m_tokens; }
    // An empty token (kind 0) outside the line.
    CPlusPlus::Token tokenAtIndex(int index) const;
    int tokenIndex() const { return m_tokenIndex; }
    const CPlusPlus::Token &currentToken() const { return m_currentToken; }
    QStringRef tokenText() const { return tokenText(m_currentToken); }
    QStringRef tokenText(const CPlusPlus::Token &token) const;
    const QString &currentLine() const { return m_currentLine; }

    // The column of the UTF-16 offset in the current line, tabs expanded.
    int visualColumn(int index) const;

    int tabSize() const { return m_tabSize; }
    void setTabSize(int tabSize) { m_tabSize = tabSize; }

private:
    void restoreEndState(const QTextBlock &block);
    void storeEndState(const QTextBlock &block);
    int lexBlock(const QTextBlock &block, bool *endedJoined = nullptr);

    void pushState(int type);
    void popState(bool statementDone = false);
    void replaceState(int type);

    bool startDeclaration();
    bool startStatement();
    bool startExpression(bool alsoExpression = false);
    void handlePreprocessorDirective();
    void dispatch(int lexerState, bool *reexamine);

    QVector<StackEntry> m_beginState;
    QVector<StackEntry> m_currentState;

    CPlusPlus::Tokens m_tokens;
    QString m_currentLine;
    CPlusPlus::Token m_currentToken;
    int m_tokenIndex = 0;

    int m_indentDepth = 0;
    int m_paddingDepth = 0;
    int m_tabSize = 4;
};

namespace Internal {

// The formatter's record of one block, kept in the block's user data.
class CppCodeFormatterData : public TextEditor::CodeFormatterData
{
public:
    ~CppCodeFormatterData() override;

    // Attaches the data to the block's user data when it has none yet.
    static void store(const QTextBlock &block, const CodeFormatter::BlockStates &record);
    // False when the block holds no formatter data.
    static bool fetch(const QTextBlock &block, CodeFormatter::BlockStates *record);

    CodeFormatter::BlockStates m_data;
};

} // namespace Internal
} // namespace CppTools

Q_DECLARE_TYPEINFO(CppTools::CodeFormatter::StackEntry, Q_PRIMITIVE_TYPE);
