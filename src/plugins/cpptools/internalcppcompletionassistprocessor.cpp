/*
 * Works out what to offer at the cursor of a C++ editor. perform takes over the request, lets
 * acceptsRequest turn down automatic ones, and has prepareCompletion look backwards for the
 * operator and the expression before it. completeAt then evaluates that expression in the scope at
 * the cursor and picks the kind of completion. Items gather in m_completions, a function hint in
 * m_hintProposal, and m_positionForProposal keeps where the proposal starts; a returned position
 * of -1 means no proposal. The typer inside m_model has to be set up by prepareTyper before
 * completeAt uses it.
 */
#include "internalcppcompletionassistprocessor.h"

#include "cppassistproposal.h"
#include "cppassistproposalitem.h"
#include "cppassistproposalmodel.h"
#include "cppcompletionassistinterface.h"
#include "cppcompletionassistprovider.h"
#include "cppfunctionhintmodel.h"
#include "cpptoolsreuse.h"
#include "documentationtags.h"

#include <cplusplus/backwardsscanner.h>
#include <cplusplus/expressionundercursor.h>
#include <cplusplus/simplelexer.h>
#include <cplusplus/symbols.h>
#include <cplusplus/typeofexpression.h>
#include <texteditor/codeassist/functionhintproposal.h>
#include <texteditor/convenience.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

using namespace CPlusPlus;

namespace CppTools::Internal {

namespace {

// Reads the request text backwards from a position to tell whether a '&' or
// "::" is an argument of a connect call.
class ConnectCallScanner
{
public:
    // The position is that of the next character to read, and a successful match moves it to the
    // left. A pattern that fails halfway leaves it moved, so another pattern needs a new scanner.
    ConnectCallScanner(int position, const CppCompletionAssistInterface *request)
        : m_position(position), m_request(request)
    {}

    // connect(
    bool matchesConnectOpen()
    {
        // The text is read from right to left, so the pieces of a pattern are matched in reverse:
        // first the parenthesis, then the name.
        return matchText(QLatin1String("(")) && matchText(QLatin1String("connect"));
    }

    // an expression, ',' and '&'
    bool matchesArgumentComma()
    {
        return matchText(QLatin1String("&")) && matchText(QLatin1String(","))
               && skipExpression();
    }

    // connect(, an expression, ',', '&', an expression, ','
    bool matchesFirstTwoArguments()
    {
        return matchText(QLatin1String(",")) && skipExpression() && matchesArgumentComma()
               && matchesConnectOpen();
    }

private:
    void skipWhiteSpace()
    {
        while (m_position >= 0 && m_request->characterAt(m_position).isSpace())
            --m_position;
    }

    bool matchText(const QString &text)
    {
        if (m_position < 0)
            return false;
        if (text.isEmpty())
            return true;
        skipWhiteSpace();
        // The text has to end at the position. For "connect" ending at 6 begin is 0, and the
        // position then becomes -1, which means that nothing is left to read.
        const int begin = m_position - (text.length() - 1);
        if (begin < 0)
            return false;
        // What stands before the match is not looked at, so "disconnect(" matches as well.
        if (m_request->textAt(begin, text.length()) != text)
            return false;
        m_position = begin - 1;
        return true;
    }

    bool skipExpression()
    {
        if (m_position < 0)
            return false;
        skipWhiteSpace();
        QTextCursor tc(m_request->textDocument());
        // The position names a character, while a cursor stands between two, so it goes one
        // further to have that character in front of it.
        tc.setPosition(qMax(0, m_position + 1));
        ExpressionUnderCursor expressionUnderCursor(m_request->languageFeatures());
        const QString expression = expressionUnderCursor(tc);
        if (expression.isEmpty())
            return false;
        // In "connect(a," the expression "a" moves the position from 8 to 7, the parenthesis.
        m_position -= expression.length();
        return true;
    }

    int m_position;
    const CppCompletionAssistInterface *m_request;
};

// The tokens of the cursor's line, comments kept, and the one before the cursor.
struct LineTokens
{
    LineTokens(const QTextCursor &cursor, LanguageFeatures features)
        : text(cursor.block().text())
    {
        SimpleLexer tokenize;
        tokenize.setLanguageFeatures(features);
        tokenize.setSkipComments(false);
        // The lexer gets the state in which the previous line ended, so that a line inside a
        // multi-line comment is read as a comment.
        tokens = tokenize(text, BackwardsScanner::previousBlockState(cursor.block()));
        // The cursor stands after the character just typed, hence the 1 taken off to find the
        // token that holds it. When there is none, index stays -1 and before stays a default
        // token.
        index = SimpleLexer::tokenBefore(tokens, qMax(0, cursor.positionInBlock() - 1));
        if (index != -1)
            before = tokens.at(index);
    }

    // Refers to the text of this object without a copy, so the result must not outlive it. The
    // index has to be a valid one.
    QStringRef textOf(int tokenIndex) const
    {
        const Token &token = tokens.at(tokenIndex);
        return text.midRef(int(token.utf16Start), int(token.utf16Length));
    }

    // "#include <...", "#include \"...", or the same with include_next or import.
    bool isIncludeLine(bool allowImport, bool exactlyThreeTokens) const
    {
        // The '#', the directive and the file name make three tokens. acceptsRequest wants exactly
        // these, while findOperatorStart allows more behind them, such as a comment.
        if (exactlyThreeTokens ? tokens.size() != 3 : tokens.size() < 3)
            return false;
        if (tokens.at(0).kind != T_POUND || tokens.at(1).kind != T_IDENTIFIER)
            return false;
        const QStringRef directive = textOf(1);
        return directive == QLatin1String("include")
               || directive == QLatin1String("include_next")
               || (allowImport && directive == QLatin1String("import"));
    }

    QString text;
    Tokens tokens;
    int index = -1;
    Token before;
};

bool isIncludeLiteral(unsigned kind)
{
    return kind == T_STRING_LITERAL || kind == T_ANGLE_STRING_LITERAL;
}

// Whether a macro's expansion can end a qualifier: an attribute, or nothing,
// cannot.
bool makesNoName(const QByteArray &expansion, LanguageFeatures features)
{
    QString text;
    // The output of the preprocessor can hold lines that start with '#', such as line markers;
    // they are no part of the expansion.
    for (const QByteArray &line : expansion.split('\n')) {
        if (!line.trimmed().startsWith('#'))
            text += QString::fromUtf8(line) + QLatin1Char(' ');
    }
    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(features);
    const Tokens tokens = tokenize(text);
    // A name can end in an identifier or in the '>' of its template arguments, where two closing
    // ones may form a single token. A word that is no macro comes back as itself and so counts as
    // a name.
    return tokens.isEmpty()
           || (tokens.last().kind != T_IDENTIFIER && tokens.last().kind != T_GREATER
               && tokens.last().kind != T_GREATER_GREATER);
}

// The qualified name that ends the text before a "::", without a macro before
// it that makes no name: "API_ ::std" qualifies with "::std", the trailing
// return type "(S *s) -> std" with "std". Null where that is the whole text.
QString qualifierAtEnd(const QString &expression, const TypeOfExpression &typer,
                       LanguageFeatures features)
{
    SimpleLexer tokenize;
    tokenize.setLanguageFeatures(features);
    const Tokens tokens = tokenize(expression);
    int start = tokens.size();
    int i = tokens.size() - 1;
    // Goes backwards by a name and the "::" before it, while start follows the leftmost token that
    // still belongs. For "API_ ::std" start goes 2, 1, 0; when API_ expands to nothing, start
    // becomes 1 and "::std" remains.
    while (i >= 0) {
        int j = i;
        if (tokens.at(j).kind == T_GREATER || tokens.at(j).kind == T_GREATER_GREATER) {
            // Back over the template arguments.
            int depth = 0;
            // For "map<int, list<int>>" the closing token sets depth to 2; it falls to 1 at the
            // '<' of list and to 0 at that of map. The step after the loop then leaves j on the
            // name map.
            for (; j >= 0; --j) {
                const unsigned kind = tokens.at(j).kind;
                if (kind == T_GREATER)
                    ++depth;
                else if (kind == T_GREATER_GREATER)
                    depth += 2;
                else if (kind == T_LESS && --depth == 0)
                    break;
            }
            --j;
        }
        if (j < 0 || tokens.at(j).kind != T_IDENTIFIER)
            break;
        start = j;
        i = j - 1;
        if (i < 0 || tokens.at(i).kind != T_COLON_COLON)
            break;
        start = i--;
    }
    if (start < tokens.size() && tokens.at(start).kind == T_IDENTIFIER) {
        const Token &first = tokens.at(start);
        const QString name = expression.mid(int(first.utf16Start), int(first.utf16Length));
        if (makesNoName(typer.preprocess(name.toUtf8()), features))
            ++start;
    }
    // A null text tells completeAt that a second try would only evaluate the same expression
    // again. An empty text that is not null means that no qualifier is left and the global scope
    // is offered, so the two must stay distinct.
    if (start == 0)
        return QString();
    if (start >= tokens.size())
        return QLatin1String("");
    return expression.mid(int(tokens.at(start).utf16Start));
}

} // namespace

// The processor owns the model until createListProposal hands it to the proposal.
InternalCppCompletionAssistProcessor::InternalCppCompletionAssistProcessor()
    : m_model(new CppAssistProposalModel)
{
}

InternalCppCompletionAssistProcessor::~InternalCppCompletionAssistProcessor() = default;

TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::perform(
    const TextEditor::AssistInterface *interface)
{
    // The processor takes over the request, or deletes it when it is of another type, so the
    // caller must not delete it. A request that is already held skips this step.
    if (m_request.data() != interface) {
        auto request = dynamic_cast<const CppCompletionAssistInterface *>(interface);
        // Only the C++ provider's own requests carry the parser and features.
        if (!request) {
            delete interface;
            return nullptr;
        }
        m_request.reset(request);
    }

    if (interface->reason() != TextEditor::Explicit && !acceptsRequest())
        return nullptr;

    if (prepareCompletion() == -1)
        return nullptr;

    if (m_hintProposal) {
        // The hint belongs to the caller from here on, and clearing the member keeps it from being
        // given out twice. A hint goes before any items collected.
        TextEditor::IAssistProposal *hint = m_hintProposal;
        m_hintProposal = nullptr;
        return hint;
    }
    return createListProposal();
}

bool InternalCppCompletionAssistProcessor::acceptsRequest() const
{
    const int position = m_request->position();
    unsigned kind = T_EOF_SYMBOL;
    const int start = findOperatorStart(position, &kind, true);

    if (start != position) {
        if (kind == T_POUND) {
            // Only a '#' that opens its line starts a directive.
            QTextCursor tc(m_request->textDocument());
            tc.setPosition(start);
            // With the cursor just after the '#', a distance of 1 means that it stands in the
            // first column. An indented '#' does not open the list by itself.
            return position - tc.block().position() == 1;
        }
        return true;
    }

    // Without an operator, wait for three characters of a name.
    if (isValidIdentifierChar(m_request->characterAt(position)))
        return false;
    const int nameStart = findNameStart(position);
    // With "std" at the start of the text, 3 - 0 is not below 3 and the name passes; "st" does
    // not.
    if (position - nameStart < 3)
        return false;
    // Keeps a number such as 1000 from opening the list.
    if (!isValidFirstIdentifierChar(m_request->characterAt(nameStart)))
        return false;

    QTextCursor tc(m_request->textDocument());
    tc.setPosition(position);
    const LanguageFeatures features = m_request->languageFeatures();
    const LineTokens line(tc, features);
    if (line.before.isComment())
        return false;
    if (line.before.isLiteral())
        return line.isIncludeLine(features.objectiveC, true);
    return true;
}

// A position of -1 stands for the cursor of the request. The result equals the position when no
// identifier character comes before it.
int InternalCppCompletionAssistProcessor::findNameStart(int position) const
{
    if (position == -1)
        position = m_request->position();
    while (isValidIdentifierChar(m_request->characterAt(position - 1)))
        --position;
    return position;
}

// Answers where the operator before the position starts and sets kind to match; the position
// itself together with T_EOF_SYMBOL means that there is none. activationLength sees three
// characters and no context, so the steps after it withdraw an operator that lies in a comment or
// a literal or that has another meaning in its line.
int InternalCppCompletionAssistProcessor::findOperatorStart(int position, unsigned *kind,
                                                            bool wantCall) const
{
    // Near the start of the text the positions asked for are negative; a null character stands in
    // for those.
    const auto characterAt = [this](int p) { return p < 0 ? QChar() : m_request->characterAt(p); };
    int start = position
                - CppCompletionAssistProvider::activationLength(characterAt(position - 1),
                                                                characterAt(position - 2),
                                                                characterAt(position - 3),
                                                                kind, wantCall, true);
    if (start == position) {
        *kind = T_EOF_SYMBOL;
        return start;
    }

    const auto reset = [&] {
        *kind = T_EOF_SYMBOL;
        start = position;
    };

    QTextCursor tc(m_request->textDocument());
    tc.setPosition(position);

    if (*kind == T_STRING_LITERAL) {
        // A quote that is not the last character opens no include name.
        const QString lineText = tc.block().text().left(tc.positionInBlock());
        // When the text before the cursor is "#include" with a blank and a quote, the quote is at
        // 9 and the length is 10, so the operator stays. At the closing quote of a file name the
        // first quote lies further left, and the operator is dropped.
        if (lineText.indexOf(QLatin1Char('"')) < lineText.length() - 1)
            reset();
    }

    if (*kind == T_COMMA) {
        ExpressionUnderCursor expressionUnderCursor(m_request->languageFeatures());
        // A comma outside of a call, as between two declared variables, has no function to give a
        // hint for.
        if (expressionUnderCursor.startOfFunctionCall(tc) == -1)
            reset();
    }

    if (*kind == T_EOF_SYMBOL)
        return start;

    const LineTokens line(tc, m_request->languageFeatures());
    const Token &tk = line.before;

    // After a comma, start moves back to that comma. In "connect(a, &" the cursor is at 12, the
    // '&' at 11 and the comma at 9, so 12 - 2 - 1 gives 9, and the expression read from there is
    // the argument before the comma.
    if (*kind == T_AMPER && line.index > 0) {
        const Token &previous = line.tokens.at(line.index - 1);
        if (previous.kind == T_COMMA)
            start = position - int(tk.utf16Start - previous.utf16Start) - 1;
    } else if (*kind == T_DOXY_COMMENT) {
        if (tk.kind != T_DOXY_COMMENT && tk.kind != T_CPP_DOXY_COMMENT)
            reset();
    } else if (tk.isComment()
               || (tk.isLiteral() && *kind != T_STRING_LITERAL && *kind != T_ANGLE_STRING_LITERAL
                   && *kind != T_SLASH && *kind != T_DOT)) {
        reset();
    } else if (*kind == T_SLASH && !isIncludeLiteral(tk.kind)) {
        reset();
    } else if (*kind == T_LPAREN) {
        // The token before the '(' must be able to end the name of something callable, which rules
        // out "if (" and "= (". A '(' that is the first token of its line is accepted without this
        // test.
        if (line.index > 0) {
            const unsigned previous = line.tokens.at(line.index - 1).kind;
            // ">>" closes nested template arguments of the callee in C++11.
            if (previous != T_IDENTIFIER && previous != T_GREATER
                && previous != T_GREATER_GREATER && previous != T_SIGNAL
                && previous != T_SLOT) {
                reset();
            }
        }
    } else if (isIncludeLiteral(*kind) || *kind == T_SLASH
               || (*kind == T_DOT && isIncludeLiteral(tk.kind))) {
        // The third token has to be the file name, so a '<' that compares two values or a quote
        // that opens an ordinary string is dropped here.
        if (!line.isIncludeLine(true, false) || !isIncludeLiteral(line.tokens.at(2).kind)) {
            reset();
        } else if (*kind == T_DOT) {
            // The dot of a file name: the delimiter before the name is the operator.
            start = findNameStart(start);
            // In "#include <foo." the dot is at 13 and the name starts at 10, so the '<' at 9
            // becomes the operator. The proposal then covers "foo." as a whole and not just what
            // follows the dot.
            start -= CppCompletionAssistProvider::activationLength(characterAt(start - 1),
                                                                   characterAt(start - 2),
                                                                   characterAt(start - 3),
                                                                   kind, wantCall, false);
        }
    }

    return start;
}

// Returns where the proposal starts, or -1 for none. Documentation commands, directives and
// includes return before an expression is read, so they work without a typer and without a
// document in the snapshot. The other kinds end in completeAt.
int InternalCppCompletionAssistProcessor::prepareCompletion()
{
    if (m_request->languageFeatures().objectiveC && completeObjCMessage())
        return m_positionForProposal;

    const int startOfName = findNameStart();
    m_positionForProposal = startOfName;
    m_model->setCompletionOperator(T_EOF_SYMBOL);

    int endOfOperator = m_positionForProposal;
    // Blanks between the operator and the name are passed over, so "p-> na" still finds the arrow.
    // The proposal itself keeps starting at the name.
    while (m_request->characterAt(endOfOperator - 1).isSpace())
        --endOfOperator;

    unsigned kind = T_EOF_SYMBOL;
    int endOfExpression = findOperatorStart(endOfOperator, &kind, true);
    m_model->setCompletionOperator(kind);

    if (kind == T_DOXY_COMMENT) {
        addDocumentationCommandItems();
        return m_positionForProposal;
    }

    if (kind == T_POUND) {
        addDirectiveItems();
        m_positionForProposal = startOfName;
        return m_positionForProposal;
    }

    if (kind == T_STRING_LITERAL || kind == T_ANGLE_STRING_LITERAL || kind == T_SLASH) {
        QTextCursor c(m_request->textDocument());
        c.setPosition(endOfExpression);
        // endOfExpression is the place of the delimiter or the last slash itself, so the text to
        // replace begins one further. For "#include <sys/" the slash is at 13 and the proposal
        // starts at 14.
        if (completeIncludeDirective(c))
            m_positionForProposal = endOfExpression + 1;
        return m_positionForProposal;
    }

    ExpressionUnderCursor expressionUnderCursor(m_request->languageFeatures());
    QTextCursor tc(m_request->textDocument());

    if (kind == T_COMMA) {
        tc.setPosition(endOfExpression);
        const int start = expressionUnderCursor.startOfFunctionCall(tc);
        if (start == -1) {
            m_model->setCompletionOperator(T_EOF_SYMBOL);
            return -1;
        }
        // From here on a comma is treated like the '(' of its call. In "f(a, " start is 1, so the
        // hint is placed at 2 and the expression read up to 1 is the callee "f".
        endOfExpression = start;
        m_positionForProposal = start + 1;
        kind = T_LPAREN;
        m_model->setCompletionOperator(kind);
    }

    QString expression;
    int startOfExpression = m_request->position();
    if (kind != T_EOF_SYMBOL) {
        tc.setPosition(endOfExpression);
        expression = expressionUnderCursor(tc);
        startOfExpression = endOfExpression - expression.length();
        const int beforeExpression = startOfExpression - 1;

        if (kind == T_AMPER) {
            // Matches the first argument of a connect call, as in "connect(a, &", or the third, as
            // in "connect(a, &A::f, b, &". The two patterns use separate scanners because a failed
            // match may have moved the first one.
            if (beforeExpression >= 0
                && (ConnectCallScanner(beforeExpression, m_request.data()).matchesConnectOpen()
                    || ConnectCallScanner(beforeExpression, m_request.data())
                           .matchesFirstTwoArguments())) {
                kind = ConnectClassNameTrigger;
            } else {
                // A plain address-of: complete the name being typed.
                expression.clear();
                kind = T_EOF_SYMBOL;
                // findOperatorStart may have set endOfExpression back to a comma, so both ends
                // return to the start of the name.
                startOfExpression = endOfExpression = m_positionForProposal;
            }
        } else if (kind == T_COLON_COLON && beforeExpression >= 0) {
            ConnectCallScanner secondArgument(beforeExpression, m_request.data());
            ConnectCallScanner fourthArgument(beforeExpression, m_request.data());
            // In "connect(a, &A::" the expression is "A" with the '&' before it at 11. The scanner
            // reads '&', ',' and "a", arrives at "connect(", and signals are offered. For the
            // fourth argument two more arguments have to be read before "connect(", and slots are
            // offered.
            if (secondArgument.matchesArgumentComma() && secondArgument.matchesConnectOpen())
                kind = ConnectSignalTrigger;
            else if (fourthArgument.matchesArgumentComma()
                     && fourthArgument.matchesFirstTwoArguments())
                kind = ConnectSlotTrigger;
        } else if (kind == T_LPAREN) {
            if (expression.endsWith(QLatin1String("SIGNAL"))) {
                kind = T_SIGNAL;
            } else if (expression.endsWith(QLatin1String("SLOT"))) {
                kind = T_SLOT;
            } else if (m_request->position() != startOfName) {
                // A name typed after the '(': complete it globally. Blanks
                // after the '(' or a ',' still give the hint.
                expression.clear();
                // In "foo(ba" the cursor is at 6 and the name starts at 4, so "ba" is completed as
                // a plain name. In "foo( " both are 5, and the call keeps its hint.
                kind = T_EOF_SYMBOL;
                m_positionForProposal = startOfName;
                startOfExpression = m_request->position();
            }
        }
        // completeAt takes the operator from the model and not as a parameter, so the final kind
        // has to be stored before the call.
        m_model->setCompletionOperator(kind);
    }

    // Without an expression the scope is looked up near the cursor. Going back over the blanks
    // puts that place on the last character written before them.
    if (kind == T_EOF_SYMBOL && expression.isEmpty()) {
        while (startOfExpression > 0 && m_request->characterAt(startOfExpression).isSpace())
            --startOfExpression;
    }

    int line = 0;
    int column = 0;
    TextEditor::Convenience::convertPosition(m_request->textDocument(), startOfExpression, &line,
                                             &column);
    return completeAt(m_request->fileName(), line, column, expression, endOfExpression);
}

// Evaluates the expression in the scope at the line and column and completes for the operator kept
// in m_model. Returns m_positionForProposal, or -1 when nothing is found or the file is not in the
// snapshot. Without results it tries another reading first: the end of a qualifier, "this", or a
// declaration with constructor arguments.
int InternalCppCompletionAssistProcessor::completeAt(const QString &fileName, int line,
                                                     int column, QString expression,
                                                     int endOfExpression)
{
    expression = expression.trimmed();

    const Document::Ptr thisDocument = prepareTyper(fileName);
    if (!thisDocument)
        return -1;
    TypeOfExpression &typeOfExpression = *m_model->typeOfExpression();

    Scope *scope = thisDocument->scopeAt(line, column);
    ORB_ASSERT(scope != 0, return -1);

    const unsigned kind = m_model->completionOperator();
    if (expression.isEmpty()) {
        // Nothing before "::" means the global scope, and without an operator there is no
        // expression to evaluate, so both lead to the global completion.
        if (kind == T_EOF_SYMBOL || kind == T_COLON_COLON) {
            // Builds the typer's lookup context for the global completion.
            (void) typeOfExpression(expression.toUtf8(), scope);
            return completeGlobal(scope) ? m_positionForProposal : -1;
        }
        if (kind == T_SIGNAL || kind == T_SLOT)
            expression = QLatin1String("this");
    }

    QList<LookupItem> results
        = typeOfExpression(expression.toUtf8(), scope, TypeOfExpression::Preprocess);

    // The text read before "::" can hold more than the qualifier, such as a macro or the arrow of
    // a trailing return type. Its end is tried alone only after the whole text has failed, so an
    // expression that evaluates is left as it is.
    if (results.isEmpty() && kind == T_COLON_COLON) {
        const QString qualifier
                = qualifierAtEnd(expression, typeOfExpression, m_request->languageFeatures());
        if (!qualifier.isNull()) {
            if (qualifier.isEmpty())
                return completeGlobal(scope) ? m_positionForProposal : -1;
            results = typeOfExpression(qualifier.toUtf8(), scope, TypeOfExpression::Preprocess);
        }
    }

    if (results.isEmpty()) {
        if (kind == T_SIGNAL || kind == T_SLOT) {
            // Signals of the class we are in, when the sender is not known.
            if (!(expression.isEmpty() || expression == QLatin1String("this"))) {
                // Not repeated when the first try was made with "this" already, since the same
                // lookup would fail again.
                expression = QLatin1String("this");
                results = typeOfExpression(expression.toUtf8(), scope);
            }
            if (results.isEmpty())
                return -1;
        } else if (kind == T_LPAREN) {
            // "Type name(": the constructors of the type.
            int index = endOfExpression;
            while (m_request->characterAt(index - 1).isSpace())
                --index;
            // For "Foo bar(" endOfExpression is 7 and the name starts at 4; the expression in
            // front of that is "Foo".
            index = findNameStart(index);

            QTextCursor tc(m_request->textDocument());
            tc.setPosition(index);
            ExpressionUnderCursor expressionUnderCursor(m_request->languageFeatures());
            const QString baseExpression = expressionUnderCursor(tc);

            const QList<LookupItem> newResults = typeOfExpression(baseExpression.toUtf8(), scope,
                                                                  TypeOfExpression::Preprocess);
            for (const LookupItem &result : newResults) {
                // One class among the results is enough, and completeCall then gets the whole
                // list. If none is a class, the text is no declaration of this form and there is
                // no proposal.
                if (result.type()->isClassType())
                    return completeCall(newResults, endOfExpression, true) ? m_positionForProposal
                                                                          : -1;
            }
            return -1;
        } else if (kind == ConnectClassNameTrigger) {
            return completeGlobal(scope) ? m_positionForProposal : -1;
        } else {
            return -1;
        }
    }

    // For the connect kinds the alternatives are joined with ||, so the general completion runs
    // only when the specific one found nothing, and the two lists do not mix.
    switch (kind) {
    case T_DOT:
    case T_ARROW:
        return completeMemberAccess(results) ? m_positionForProposal : -1;
    case T_COLON_COLON:
        return completeQualifiedScope(results) ? m_positionForProposal : -1;
    case T_LPAREN:
        return completeCall(results, endOfExpression, false) ? m_positionForProposal : -1;
    case T_SIGNAL:
        return completeSignalsOrSlots(results, MacroSignals) ? m_positionForProposal : -1;
    case T_SLOT:
        return completeSignalsOrSlots(results, MacroSlots) ? m_positionForProposal : -1;
    case ConnectClassNameTrigger:
        if (completeConnectClassName(results, scope) || completeGlobal(scope))
            return m_positionForProposal;
        return -1;
    case ConnectSignalTrigger:
        if (completeSignalsOrSlots(results, PointerSignals) || completeQualifiedScope(results))
            return m_positionForProposal;
        return -1;
    case ConnectSlotTrigger:
        if (completeSignalsOrSlots(results, PointerSlots) || completeQualifiedScope(results))
            return m_positionForProposal;
        return -1;
    default:
        return -1;
    }
}

// Sets up the typer in m_model if it has no bindings yet, reusing those of the request. A null
// answer means that the snapshot has no document for the file; the typer may then be without a
// context, and completeAt stops.
Document::Ptr InternalCppCompletionAssistProcessor::prepareTyper(const QString &fileName)
{
    const Snapshot &snapshot = m_request->snapshot();
    const Document::Ptr document = snapshot.document(fileName);
    TypeOfExpression &typeOfExpression = *m_model->typeOfExpression();
    // An Objective-C message that found nothing has set it up already.
    if (document && typeOfExpression.bindings().isNull())
        typeOfExpression.init(document, snapshot, m_request->bindings());
    return document;
}

// The items are plain pointers, held by m_completions until createListProposal passes them to the
// model or deletes them as duplicates.
void InternalCppCompletionAssistProcessor::addItem(const QString &text, const QIcon &icon,
                                                   int order, const QVariant &data)
{
    auto item = new CppAssistProposalItem;
    item->setText(text);
    item->setIcon(icon);
    item->setOrder(order);
    item->setData(data);
    m_completions.append(item);
}

bool InternalCppCompletionAssistProcessor::completeIncludeDirective(QTextCursor cursor)
{
    QString directoryPrefix;
    if (m_model->completionOperator() == T_SLASH) {
        // The cursor stands before the last slash, so the text to its left ends with the
        // directory: "#include <sys/" gives the prefix "sys". The operator changes from the slash
        // to the kind of the opening delimiter.
        const QString lineText = cursor.block().text().left(cursor.positionInBlock());
        int delimiter = lineText.indexOf(QLatin1Char('"'));
        if (delimiter == -1) {
            delimiter = lineText.indexOf(QLatin1Char('<'));
            m_model->setCompletionOperator(T_ANGLE_STRING_LITERAL);
        } else {
            m_model->setCompletionOperator(T_STRING_LITERAL);
        }
        if (delimiter != -1)
            directoryPrefix = lineText.mid(delimiter + 1);
    }

    ProjectPart::HeaderPaths headerPaths = m_request->headerPaths();
    // The folder of the file itself is searched as well, for either delimiter. It is added only
    // when the header paths do not hold it yet, which keeps its entries from being collected
    // twice.
    const ProjectPart::HeaderPath currentFilePath(QFileInfo(m_request->fileName()).path(),
                                                  ProjectPart::HeaderPath::IncludePath);
    if (!headerPaths.contains(currentFilePath))
        headerPaths.append(currentFilePath);

    // The shared MIME data gives ".h" to C headers alone.
    const Utils::MimeDatabase mimeDatabase;
    const QStringList suffixes
        = mimeDatabase.mimeTypeForName(QLatin1String("text/x-c++hdr")).suffixes()
          + mimeDatabase.mimeTypeForName(QLatin1String("text/x-chdr")).suffixes();

    for (const ProjectPart::HeaderPath &headerPath : qAsConst(headerPaths)) {
        QString directory = headerPath.path;
        if (!directoryPrefix.isEmpty()) {
            directory += QLatin1Char('/');
            directory += directoryPrefix;
            // In a framework path the prefix is the name of a framework: path "/F" and prefix
            // "Cocoa" give "/F/Cocoa.framework/Headers".
            if (headerPath.isFrameworkPath())
                directory += QLatin1String(".framework/Headers");
        }
        addIncludeDirectoryItems(directory, suffixes);
    }

    return !m_completions.isEmpty();
}

void InternalCppCompletionAssistProcessor::addIncludeDirectoryItems(const QString &directory,
                                                                    const QStringList &suffixes)
{
    // One level only, and no file is opened: this runs while the user types.
    QDirIterator it(directory, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fileInfo = it.fileInfo();
        const QString suffix = fileInfo.suffix();
        // An entry without a suffix passes, which lets in most folders and headers such as
        // "vector". Folders are tested too, so one with a dot in its name is left out unless it
        // ends like a header.
        if (!suffix.isEmpty() && !suffixes.contains(suffix))
            continue;
        QString text = fileInfo.fileName();
        // The slash marks the entry as a folder and, once inserted, is the operator from which the
        // next level can be completed.
        if (fileInfo.isDir())
            text += QLatin1Char('/');
        addItem(text, m_icons.keywordIcon());
    }
}

void InternalCppCompletionAssistProcessor::addDirectiveItems()
{
    for (const QString &directive : m_preprocessorCompletions)
        addItem(directive);
    if (wantsObjCKeywords())
        addItem(QLatin1String("import"));
}

void InternalCppCompletionAssistProcessor::addDocumentationCommandItems()
{
    // The numbers of the tags count from 1, and DocumentationTagCount itself is still a valid one.
    for (int kind = 1; kind <= DocumentationTagCount; ++kind)
        addItem(QLatin1String(documentationTagText(kind)), m_icons.keywordIcon());
}

void InternalCppCompletionAssistProcessor::addKeywordItems()
{
    // Both ends are included. The ranges rely on the order of the token kinds, so a keyword placed
    // outside of them would not be offered.
    const auto addRange = [this](int first, int last) {
        for (int kind = first; kind <= last; ++kind)
            addItem(QLatin1String(Token::name(kind)), m_icons.keywordIcon(), -2);
    };
    addRange(T_ALIGNAS, T___TYPEOF__);
    if (wantsObjCKeywords())
        addRange(T_AT_CATCH, T_AT_TRY);
    addRange(T_BOOL, T_WCHAR_T);
    // The Qt words of the token table are no keywords to offer.

    if (m_request->languageFeatures().cxx11) {
        // These two are keywords only in certain places and identifiers to the lexer, so no token
        // range holds them.
        addItem(QLatin1String("override"), m_icons.keywordIcon(), -2);
        addItem(QLatin1String("final"), m_icons.keywordIcon(), -2);
    }
}

void InternalCppCompletionAssistProcessor::addMacroItems(const QString &fileName,
                                                         const Snapshot &snapshot)
{
    QSet<QString> processed;
    QSet<QString> definedMacros;

    // Includes first, so that a later #undef in this file wins.
    std::function<void(const QString &)> collect = [&](const QString &name) {
        // processed ends the recursion when headers include each other and spares a header that is
        // reached twice. A name without a document in the snapshot is passed over.
        const Document::Ptr document = snapshot.document(name);
        if (!document || processed.contains(document->fileName()))
            return;
        processed.insert(document->fileName());

        for (const Document::Include &include : document->resolvedIncludes())
            collect(include.resolvedFileName());

        for (const Macro &macro : document->definedMacros()) {
            // If an included header defines MAX and this file undefines it, the name goes into the
            // set and out again, and is not offered. The place of the cursor plays no part.
            const QString macroName = macro.decodedName();
            if (macro.isUndefinition())
                definedMacros.remove(macroName);
            else
                definedMacros.insert(macroName);
        }
    };
    collect(fileName);

    for (const QString &macroName : qAsConst(definedMacros))
        addItem(macroName, m_icons.macroIcon(), -2);
}

bool InternalCppCompletionAssistProcessor::wantsObjCKeywords() const
{
    // The language features alone do not decide: the file must also have the MIME type of an
    // Objective-C or Objective-C++ source, so a C++ source gets none of these words.
    if (!m_request->languageFeatures().objectiveC)
        return false;
    const Utils::MimeType mimeType = Utils::MimeDatabase().mimeTypeForFile(m_request->fileName());
    return mimeType.matchesName(QLatin1String("text/x-objcsrc"))
           || mimeType.matchesName(QLatin1String("text/x-objc++src"));
}

TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::createListProposal()
{
    // The first of items with the same text stays; snippets and selectors,
    // which carry their text as data, all stay.
    QSet<QString> seen;
    // Erasing invalidates the iterator, so the loop goes on with the one that erase returns. The
    // list holds plain pointers, which is why a dropped item is deleted by hand.
    for (auto it = m_completions.begin(); it != m_completions.end();) {
        TextEditor::AssistProposalItem *item = *it;
        const bool hasTextData = item->data().canConvert<QString>();
        if (hasTextData) {
            ++it;
            continue;
        }
        if (seen.contains(item->text())) {
            delete item;
            it = m_completions.erase(it);
            continue;
        }
        seen.insert(item->text());
        if (auto cppItem = dynamic_cast<CppAssistProposalItem *>(item)) {
            // A single function that takes arguments is marked too, not just one that shares its
            // name with others.
            if (!cppItem->isOverloaded()) {
                if (Symbol *symbol = qvariant_cast<Symbol *>(item->data())) {
                    if (Function *function = symbol->type()->asFunctionType()) {
                        if (function->hasArguments())
                            cppItem->markAsOverloaded();
                    }
                }
            }
        }
        ++it;
    }

    // The model takes over the items, so the list is cleared without deleting them. take then
    // gives the model to the proposal and leaves m_model null, so the typer and the operator
    // cannot be reached through it afterwards.
    m_model->loadContent(m_completions);
    m_completions.clear();
    return new CppAssistProposal(m_positionForProposal, m_model.take());
}

TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::createFunctionHintProposal(
    const QVector<Function *> &functions)
{
    // The model works with the typer that completeAt has set up, so this must not run before it.
    // For a comma the position lies just after the '(' of the call, and the hint covers the
    // arguments typed so far.
    auto model = new CppFunctionHintModel(functions, m_model->typeOfExpression());
    return new TextEditor::FunctionHintProposal(m_positionForProposal, model);
}

} // namespace CppTools::Internal
