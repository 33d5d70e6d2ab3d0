// Macro expansion: built-in names, argument collection, substitution,
// stringification, pasting and the queueing of bodies with their markers.

#include "preprocessor.h"

#include "environment.h"
#include "lexer.h"
#include "macro.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace CPlusPlus {

static bool isExpansionMarker(const PreprocessorToken &tk)
{
    return tk.is(T_EOF_SYMBOL) && tk.fromExpansion && tk.source.isEmpty();
}

bool Preprocessor::handleIdentifier(PreprocessorToken *tk)
{
    // Past the file's budget every name stays as it stands.
    if (expansionsStopped())
        return false;
    // Argument lists are read raw, also those of names out of an
    // expansion: an argument's own expansion may bring commas and
    // parentheses, which must not split it or end the list.
    const bool savedRaw = m_state.readingRaw;
    const bool savedArguments = m_state.argumentsFromFile;
    m_state.readingRaw = true;
    m_state.argumentsFromFile = true;

    if (!tk->fromExpansion)
        expansionBudget().line = tk->line();
    bool expanded = false;
    if (!expandBuiltin(tk)) {
        const Macro *macro = m_environment->lookup(tk->bytesBegin(), int(tk->byteLength));
        if (macro && tk->fromExpansion) {
            // The blocking check walks every pending buffer: deep chains
            // cost their depth at each name, a step about what a byte of
            // text costs.
            if (!spendExpansionBudget(m_state.bufferDepth))
                expanded = true; // gone with the rest of the expansion
            else if (isBlocked(macro))
                macro = nullptr;
        }
        if (macro && !expanded)
            expanded = expandMacro(tk, macro);
    }
    m_state.readingRaw = savedRaw;
    m_state.argumentsFromFile = savedArguments;
    return expanded;
}

bool Preprocessor::expandBuiltin(PreprocessorToken *tk)
{
    if (tk->byteLength != 8 || tk->bytesBegin()[0] != '_' || tk->bytesBegin()[1] != '_')
        return false;
    QByteArray text;
    if (tk->textIs("__LINE__", 8)) {
        text = QByteArray::number(tk->line());
    } else if (tk->textIs("__FILE__", 8)) {
        text = "\"";
        appendEscapedFileName(&text, m_environment->currentFileNameUtf8);
        text += '"';
    } else if (tk->textIs("__DATE__", 8)) {
        text = '"' + QDate::currentDate().toString(Qt::TextDate).toUtf8() + '"';
    } else if (tk->textIs("__TIME__", 8)) {
        text = '"' + QTime::currentTime().toString(Qt::TextDate).toUtf8() + '"';
    } else {
        return false;
    }
    PreprocessorToken value = generatedToken(T_STRING_LITERAL, text, tk->line());
    value.precededBySpace = tk->precededBySpace;
    value.atLineStart = tk->atLineStart;
    if (m_state.markExpansions && !m_state.inCondition) {
        // Written in place, the longer text would shift the columns of what
        // follows on the line: it goes in an expansion block as a macro's.
        queueBody(*tk, nullptr, Tokens{value}, Tokens());
        lex(tk);
        return true;
    }
    *tk = value;
    return true;
}

// Whether a call of the macro left in the text reads close to its expansion.
// One that expands to nothing (a thread-safety annotation after a declarator)
// or to a declaration would read as a declaration of a function named by the
// macro, and break the declarations around it.
bool Preprocessor::readsAsWritten(const Macro &macro) const
{
    const QVector<PreprocessorToken> &body = macro.bodyTokens();
    if (body.isEmpty())
        return false;
    const PreprocessorToken &first = body.first();
    if (first.isNot(T_IDENTIFIER))
        return true;
    switch (Lexer::classify(first.bytesBegin(), int(first.byteLength), m_languageFeatures)) {
    case T_CLASS: case T_ENUM: case T_EXPLICIT: case T_EXTERN: case T_FRIEND: case T_INLINE:
    case T_NAMESPACE: case T_PRIVATE: case T_PROTECTED: case T_PUBLIC: case T_STATIC:
    case T_STATIC_ASSERT: case T_STRUCT: case T_TEMPLATE: case T_TYPEDEF: case T_UNION:
    case T_USING: case T_VIRTUAL:
        return false;
    default:
        return true;
    }
}

bool Preprocessor::expandMacro(PreprocessorToken *tk, const Macro *macro)
{
    const PreprocessorToken identifier = *tk;
    const unsigned line = identifier.line();
    const unsigned byteOffset = m_state.byteBase + identifier.byteStart;
    const unsigned utf16Offset = m_state.utf16Base + identifier.utf16Start;
    const bool reported = m_client && !identifier.generatedByExpansion;

    if (!macro->isFunctionLike()) {
        if (reported)
            m_client->expansionStarted(byteOffset, utf16Offset, line, *macro, {});
        queueBody(identifier, macro, macro->bodyTokens(), Tokens());
        if (reported)
            m_client->expansionFinished(byteOffset, *macro);
        return true;
    }

    // A directive's line is never part of the text: calls in an #if or a
    // computed #include always expand, as the compiler reads them.
    if (!m_expandsFunctionLikeMacros && m_state.expansionStatus != InsideExpansion
        && !m_state.inCondition && readsAsWritten(*macro)) {
        if (m_client)
            m_client->macroReferenced(byteOffset, utf16Offset, line, *macro);
        return false;
    }

    // Calls inside arguments of calls recurse; past the limit the name stays.
    if (m_expansionDepth >= MaxExpansionDepth) {
        m_depthLimitReached = ExpansionDepthLimit;
        return false;
    }
    ++m_expansionDepth;
    QVector<Tokens> arguments;
    Tokens keptMarkers;
    bool collected = collectArguments(tk, &arguments, &keptMarkers);
    if (!collected && isExpansionMarker(*tk) && m_state.markExpansions
            && (m_state.expansionStatus == ExpansionQueued
                || m_state.expansionStatus == InsideExpansion)) {
        // The "(" may follow the expansion that produced the name.
        keptMarkers.append(*tk);
        collected = collectArguments(tk, &arguments, &keptMarkers);
    }
    --m_expansionDepth;
    if (expansionsStopped()) {
        // The budget ran out while the arguments were read: the rest of
        // this call went with the rest of the expansion.
        if (!tk->fromExpansion || isExpansionMarker(*tk))
            pushToken(*tk);
        for (int i = keptMarkers.size() - 1; i >= 0; --i)
            pushToken(keptMarkers.at(i));
        if (identifier.fromExpansion)
            return true;
        *tk = identifier;
        return false;
    }

    const int parameterCount = macro->parameters().size();
    bool accepted = false;
    if (collected) {
        if (macro->isVariadic() && arguments.size() == parameterCount - 1)
            arguments.append(Tokens());
        accepted = arguments.size() == parameterCount
                || (macro->isVariadic() && arguments.size() >= parameterCount)
                || (parameterCount == 0 && arguments.size() == 1 && arguments.first().isEmpty());
    }
    // The end of input ends an argument list, once: bodies that open calls
    // again would otherwise be fed the end of input for ever.
    const bool endedByInput = collected && tk->is(T_EOF_SYMBOL) && !isExpansionMarker(*tk);
    if (accepted && endedByInput) {
        if (m_state.inputEndedArguments)
            accepted = false;
        m_state.inputEndedArguments = true;
    }
    if (!accepted) {
        pushToken(*tk);
        for (int i = keptMarkers.size() - 1; i >= 0; --i)
            pushToken(keptMarkers.at(i));
        *tk = identifier;
        return false;
    }
    if (endedByInput)
        pushToken(*tk);

    if (reported) {
        QVector<MacroArgumentRange> ranges;
        ranges.reserve(arguments.size());
        for (const Tokens &argument : qAsConst(arguments)) {
            if (argument.isEmpty()) {
                ranges.append(MacroArgumentRange());
                continue;
            }
            const PreprocessorToken &first = argument.first();
            const PreprocessorToken &last = argument.last();
            ranges.append(MacroArgumentRange(m_state.byteBase + first.byteStart,
                                             last.byteEnd() - first.byteStart,
                                             m_state.utf16Base + first.utf16Start,
                                             last.utf16End() - first.utf16Start));
        }
        m_client->expansionStarted(byteOffset, utf16Offset, line, *macro, ranges);
    }
    queueBody(identifier, macro, substitute(*macro, arguments, line), keptMarkers,
              endedByInput ? nullptr : tk);
    if (reported)
        m_client->expansionFinished(byteOffset, *macro);
    return true;
}

bool Preprocessor::collectArguments(PreprocessorToken *tk, QVector<Tokens> *arguments,
                                    Tokens *keptMarkers)
{
    lex(tk);
    Tokens comments;
    while (tk->isComment()) {
        comments.append(*tk);
        lex(tk);
    }
    // Kept comments before the "(" go with the call, as those inside its
    // arguments do; written out, they would shift what follows the call.
    // Without a call they are read again after the name, which stays.
    if (tk->isNot(T_LPAREN)) {
        *keptMarkers += comments;
        return false;
    }

    lex(tk);
    arguments->append(Tokens());
    collectOneArgument(tk, &arguments->last(), keptMarkers);
    while (tk->is(T_COMMA) && !expansionsStopped()) {
        lex(tk);
        arguments->append(Tokens());
        collectOneArgument(tk, &arguments->last(), keptMarkers);
    }
    return true;
}

void Preprocessor::collectOneArgument(PreprocessorToken *tk, Tokens *argument,
                                      Tokens *keptMarkers)
{
    int depth = 0;
    for (;;) {
        if (expansionsStopped())
            return;
        if (isExpansionMarker(*tk)) {
            // The list goes on past the end of the expansion that began it;
            // the marker closes that expansion after this call's body.
            keptMarkers->append(*tk);
            lex(tk);
            continue;
        }
        if (tk->is(T_EOF_SYMBOL))
            return;
        if (depth == 0 && (tk->is(T_RPAREN) || tk->is(T_COMMA)))
            return;
        if (tk->is(T_LPAREN))
            ++depth;
        else if (tk->is(T_RPAREN))
            --depth;
        if (m_keepsComments && (tk->is(T_CPP_COMMENT) || tk->is(T_CPP_DOXY_COMMENT))) {
            // Kept inside a macro call, a line comment would swallow the rest.
            QByteArray text = tk->text().mid(2);
            text.replace("*/", "*|");
            argument->append(generatedToken(T_COMMENT, "/*" + text + "*/", tk->line()));
        } else {
            argument->append(*tk);
        }
        lex(tk);
    }
}

// A spliced line inside a token goes (a raw string keeps its bytes); a
// line break left, in a raw string, becomes an escape, as with the
// compiler: the string stays on one line.
static QByteArray stringified(const QVector<PreprocessorToken> &tokens)
{
    QByteArray text;
    for (int i = 0; i < tokens.size(); ++i) {
        const PreprocessorToken &tk = tokens.at(i);
        if (i && tk.precededBySpace)
            text += ' ';
        QByteArray spelling = tk.text();
        if (!tk.isRawStringLiteral() && spelling.contains('\\'))
            spelling.replace("\\\r\n", "").replace("\\\n", "");
        text += spelling;
    }
    QByteArray escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : qAsConst(text)) {
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

Preprocessor::Tokens Preprocessor::substitute(const Macro &macro,
                                              const QVector<Tokens> &arguments, unsigned line)
{
    const int maxTokens = 5000;
    const Tokens &body = macro.bodyTokens();
    const QVector<QByteArray> &parameters = macro.parameters();
    Tokens result;
    result.reserve(qMin(maxTokens, body.size() * 2));
    // Arguments used many times, pasted or stringified may outgrow what the
    // file has left; queueBody then refuses the body.
    const qint64 budgetLeft = expansionBudget().left;
    qint64 bytes = 0;
    // Arguments, read raw, are expanded on their own before they replace a
    // parameter, as the compiler does, so that a call of the same macro
    // inside one is not blocked by this one.
    const auto expandAlone = [this](const Tokens &argument) -> Tokens {
        if (m_state.bufferDepth > 16000 || m_expansionDepth >= MaxExpansionDepth)
            return argument;
        // Read up to an end of its own, not on into the rest of the file,
        // with nothing written: the call's body writes the result.
        PreprocessorToken end;
        end.kind = T_EOF_SYMBOL;
        end.source = QByteArray("\n", 1);
        const char *const endSource = end.source.constData();
        Tokens tokens = argument;
        tokens.append(end);
        const bool savedRaw = m_state.readingRaw;
        const bool savedArguments = m_state.argumentsFromFile;
        const bool savedEnded = m_state.inputEndedArguments;
        const ExpansionStatus savedStatus = m_state.expansionStatus;
        const unsigned savedLine = m_environment->currentLine;
        m_state.readingRaw = false;
        m_state.argumentsFromFile = false;
        m_state.expansionStatus = InsideExpansion;
        ++m_expansionDepth;
        pushTokens(std::move(tokens), nullptr);
        Tokens result;
        PreprocessorToken tk;
        for (;;) {
            lex(&tk);
            if (tk.is(T_EOF_SYMBOL) && tk.source.constData() == endSource)
                break;
            if (tk.is(T_EOF_SYMBOL) && !isExpansionMarker(tk)) {
                pushToken(tk); // past the end: only when a limit dropped it
                break;
            }
            result.append(tk);
        }
        --m_expansionDepth;
        m_state.readingRaw = savedRaw;
        m_state.argumentsFromFile = savedArguments;
        m_state.inputEndedArguments = savedEnded;
        m_state.expansionStatus = savedStatus;
        m_environment->currentLine = savedLine;
        return result;
    };
    QVector<Tokens> expanded(arguments.size());
    QVector<bool> isExpanded(arguments.size(), false);
    const auto expandedArgument = [&](int k, const Tokens &argument) -> Tokens {
        if (!isExpanded.at(k)) {
            isExpanded[k] = true;
            expanded[k] = expandAlone(argument);
        }
        return expanded.at(k);
    };

    for (int i = 0; i < body.size() && result.size() < maxTokens && bytes <= budgetLeft; ++i) {
        const PreprocessorToken &bodyToken = body.at(i);
        const int before = result.size();

        int k = -1;
        if (bodyToken.is(T_IDENTIFIER)) {
            for (int p = 0; p < parameters.size(); ++p) {
                if (bodyToken.textIs(parameters.at(p).constData(), unsigned(parameters.at(p).size()))) {
                    k = p;
                    break;
                }
            }
        }

        if (k >= 0 && k < arguments.size()) {
            Tokens argument = arguments.at(k);
            const bool takesRest = parameters.at(k) == "__VA_ARGS__"
                    || (macro.isVariadic() && k == parameters.size() - 1);
            if (takesRest) {
                for (int j = k + 1; j < arguments.size(); ++j) {
                    argument.append(generatedToken(T_COMMA, ",", line));
                    argument += arguments.at(j);
                }
            }
            if (i > 0 && body.at(i - 1).is(T_POUND)) {
                const unsigned stringLine = argument.isEmpty() ? line : argument.first().line();
                result.append(generatedToken(T_STRING_LITERAL, stringified(argument), stringLine, true));
            } else if (!argument.isEmpty()) {
                const bool pasted = (i > 0 && body.at(i - 1).is(T_POUND_POUND))
                        || (i + 1 < body.size() && body.at(i + 1).is(T_POUND_POUND));
                if (!pasted)
                    argument = expandedArgument(k, argument);
            }
            if (!argument.isEmpty() && !(i > 0 && body.at(i - 1).is(T_POUND))) {
                for (PreprocessorToken &tk : argument) {
                    tk.fromExpansion = true;
                    result.append(tk);
                }
                result[before].precededBySpace = bodyToken.precededBySpace;
                line = argument.last().line();
            }
        } else if (bodyToken.isNot(T_POUND) && bodyToken.isNot(T_POUND_POUND)) {
            PreprocessorToken tk = bodyToken;
            tk.fromExpansion = true;
            tk.generatedByExpansion = true;
            tk.startLine = line;
            result.append(tk);
        }

        for (int j = before; j < result.size(); ++j)
            bytes += result.at(j).byteLength + 1;
        if (i >= 2 && body.at(i - 1).is(T_POUND_POUND) && before >= 1 && result.size() > before) {
            result[before - 1] = paste(result.at(before - 1), result.at(before));
            result.remove(before);
        }
    }
    if (result.size() > maxTokens)
        result.resize(maxTokens);
    result.squeeze();
    return result;
}

PreprocessorToken Preprocessor::paste(const PreprocessorToken &left,
                                      const PreprocessorToken &right) const
{
    PreprocessorToken pasted = generatedToken(T_IDENTIFIER, left.text() + right.text(), left.line());
    pasted.precededBySpace = left.precededBySpace;
    return pasted;
}

static PreprocessorToken expansionMarker(const PreprocessorToken &identifier)
{
    PreprocessorToken marker;
    marker.kind = T_EOF_SYMBOL;
    marker.fromExpansion = true;
    marker.byteStart = identifier.byteStart;
    marker.byteLength = identifier.byteLength;
    marker.startLine = identifier.line();
    return marker;
}

void Preprocessor::queueBody(const PreprocessorToken &identifier, const Macro *macro,
                             Tokens body, const Tokens &keptMarkers,
                             const PreprocessorToken *callEnd)
{
    if (m_state.bufferDepth > 16000)
        return;
    qint64 cost = 1;
    for (const PreprocessorToken &tk : qAsConst(body))
        cost += tk.byteLength + 1;
    if (!spendExpansionBudget(cost)) {
        if (!keptMarkers.isEmpty())
            pushTokens(keptMarkers, nullptr);
        return;
    }

    const bool opensBlock = m_state.markExpansions
            && (m_state.expansionStatus == Idle || m_state.expansionStatus == ExpansionDone);
    if (!body.isEmpty()) {
        body.first().precededBySpace = identifier.precededBySpace;
        body.first().atLineStart = identifier.atLineStart;
        if (opensBlock) {
            const PreprocessorToken marker = expansionMarker(identifier);
            Tokens marked;
            marked.reserve(body.size() + 2 + keptMarkers.size());
            marked.append(marker);
            marked += body;
            marked.append(marker);
            body.swap(marked);
            m_state.expansionStatus = ExpansionQueued;
            m_state.writingExpansion = false;
        }
    } else if (opensBlock) {
        body.append(blanksFor(identifier, callEnd));
    }
    // A marker met on the way closes its expansion after this body.
    body += keptMarkers;
    pushTokens(std::move(body), macro);
}

bool Preprocessor::isPragmaOperator(const PreprocessorToken &tk)
{
    return tk.is(T_IDENTIFIER) && tk.textIs("_Pragma", 7);
}

// The next token of a _Pragma's operand, read as it stands; expansion
// markers and comments on the way are kept in read too.
void Preprocessor::lexPragmaOperand(PreprocessorToken *tk, Tokens *read)
{
    do {
        lex(tk);
        read->append(*tk);
    } while (isExpansionMarker(*tk) || tk->isComment());
}

// "_Pragma ( string-literal )" is a #pragma directive and leaves no token,
// as with the compiler; the markers met on the way still open and close
// their blocks. The operand is not expanded, so that a _Pragma that is no
// operator can be written as it stands and what followed it read again.
void Preprocessor::handlePragmaOperator(PreprocessorToken *tk)
{
    const PreprocessorToken name = *tk;
    Tokens read;
    const bool savedRaw = m_state.readingRaw;
    const bool savedArguments = m_state.argumentsFromFile;
    // A directive line ends the look: it is carried out after the name
    // is written.
    m_state.readingRaw = true;
    m_state.argumentsFromFile = false;
    bool isOperator = false;
    lexPragmaOperand(tk, &read);
    if (tk->is(T_LPAREN)) {
        lexPragmaOperand(tk, &read);
        if (tk->isStringLiteral() && tk->isNot(T_ANGLE_STRING_LITERAL)) {
            lexPragmaOperand(tk, &read);
            isOperator = tk->is(T_RPAREN);
        }
    }
    m_state.readingRaw = savedRaw;
    m_state.argumentsFromFile = savedArguments;

    if (!isOperator) {
        for (int i = read.size() - 1; i >= 0; --i)
            pushToken(read.at(i));
        writeToken(name);
        *tk = name;
        return;
    }

    for (const PreprocessorToken &token : qAsConst(read)) {
        if (isExpansionMarker(token))
            handleExpansionMarker(token);
    }
    const bool outsideBlocks = m_state.expansionStatus == Idle
            || m_state.expansionStatus == ExpansionDone;
    if (!name.fromExpansion && outsideBlocks)
        writeToken(blanksFor(name, tk));
}

Preprocessor::ExpansionBudget &Preprocessor::expansionBudget()
{
    ExpansionBudget &budget = m_state.inCondition ? m_lineBudget : m_state.budget;
    if (!budget.started) {
        budget.started = true;
        budget.left = qMax(qint64(MinExpansionBudget),
                           qint64(ExpansionBudgetFactor) * m_state.source.size());
    }
    return budget;
}

bool Preprocessor::spendExpansionBudget(qint64 cost)
{
    ExpansionBudget &budget = expansionBudget();
    if (budget.exhausted)
        return false;
    budget.left -= cost;
    if (budget.left >= 0)
        return true;
    budget.exhausted = true;
    skipRestOfExpansion();
    if (m_diagnosticHandler) {
        m_diagnosticHandler(budget.line, QStringLiteral("Macro expansion exceeds the limit for "
                                                        "this file; rest of the expansion skipped"));
    }
    return false;
}

// Drops what expansions queued; their markers stay, so that an open
// expansion block still closes.
void Preprocessor::skipRestOfExpansion()
{
    for (TokenBuffer *buffer = m_state.tokenBuffer; buffer; buffer = buffer->next) {
        auto &tokens = buffer->tokens;
        tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                    [](const PreprocessorToken &tk) {
                                        return tk.fromExpansion && !isExpansionMarker(tk);
                                    }),
                     tokens.end());
    }
}

} // namespace CPlusPlus
