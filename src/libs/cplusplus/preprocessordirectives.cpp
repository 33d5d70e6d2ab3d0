// Directives, the conditional stack and include-guard detection.

#include "preprocessor.h"

#include "environment.h"
#include "lexer.h"
#include "macro.h"

#include <algorithm>

namespace CPlusPlus {

// Carries out the directive lines of the source being read: handleDirective reads the word after
// the "#" and hands the line to the handler for it. The handlers share m_state, where level
// indexes two parallel arrays: skipping says whether text at that depth is dropped, branchTaken
// whether a branch of that conditional was already chosen. #define, #undef and the includes are
// handled only while nothing is skipped, but the conditionals are handled regardless, so that
// nesting stays counted inside dropped text. A handler may leave tokens unread on its line;
// handleDirective reads past them. The client, if there is one, hears of macros, includes and the
// bounds of skipped blocks.
static bool onSameLine(const PreprocessorToken &tk)
{
    return !tk.atLineStart || tk.continuesLine;
}

// Enters with tk on the "#" and leaves with tk on the first token after the directive. The "#" is
// copied because the handlers that close a branch need its offset once tk has moved on.
void Preprocessor::handleDirective(PreprocessorToken *tk)
{
    const bool savedRaw = m_state.readingRaw;
    const bool savedArguments = m_state.argumentsFromFile;
    // Names must arrive unexpanded: with A defined as 1, "#undef A" has to see A and not 1.
    m_state.readingRaw = true;
    m_state.argumentsFromFile = false;
    const PreprocessorToken pound = *tk;

    lex(tk);
    // A lone "#" is a complete directive. tk already holds the first token of the next line, which
    // reading on would lose; this early return has to put both flags back itself.
    if (tk->is(T_EOF_SYMBOL) || (tk->atLineStart && !tk->continuesLine)) {
        m_state.readingRaw = savedRaw;
        m_state.argumentsFromFile = savedArguments;
        return;
    }

    if (tk->is(T_IDENTIFIER)) {
        if (tk->textIs("define", 6)) {
            if (!skipping())
                handleDefineDirective(tk);
        } else if (tk->textIs("ifndef", 6)) {
            handleIfdefDirective(tk, true);
        } else if (tk->textIs("endif", 5)) {
            handleEndifDirective(tk, pound);
        } else {
            // The three words handled above are those a guard is built from, and their handlers
            // move the guard state. Any other word, even an unknown one, goes through
            // endGuardDetection first.
            if (!m_state.inCondition)
                endGuardDetection();
            if (tk->textIs("undef", 5)) {
                if (!skipping())
                    handleUndefDirective(tk);
            } else if (tk->textIs("include", 7) || tk->textIs("import", 6)) {
                if (!skipping())
                    handleIncludeDirective(tk, false);
            } else if (tk->textIs("include_next", 12)) {
                if (!skipping())
                    handleIncludeDirective(tk, true);
            } else if (tk->textIs("if", 2)) {
                handleIfDirective(tk);
            } else if (tk->textIs("ifdef", 5)) {
                handleIfdefDirective(tk, false);
            } else if (tk->textIs("else", 4)) {
                handleElseDirective(tk, pound);
            } else if (tk->textIs("elif", 4)) {
                handleElifDirective(tk, pound);
            }
        }
    }

    skipRestOfDirectiveLine(tk);
    m_state.readingRaw = savedRaw;
    m_state.argumentsFromFile = savedArguments;
}

void Preprocessor::skipRestOfDirectiveLine(PreprocessorToken *tk)
{
    // tk is tested before it is read past, so a handler that has already reached the next line
    // loses no token here.
    while (continuesDirectiveLine(*tk)) {
        if (tk->isComment())
            writeComment(*tk);
        lex(tk);
    }
}

// Stops at the first token that is no comment or lies beyond the directive. A comment beyond it is
// left in tk, unwritten, for whoever reads the next line.
void Preprocessor::lexSkippingComments(PreprocessorToken *tk)
{
    lex(tk);
    while (tk->isComment() && continuesDirectiveLine(*tk)) {
        writeComment(*tk);
        lex(tk);
    }
}

void Preprocessor::handleDefineDirective(PreprocessorToken *tk)
{
    // Offset of the word "define", not of the "#"; the definition length set below counts from
    // here.
    const unsigned defineStart = tk->byteStart;
    lexSkippingComments(tk);
    // A name on the next line is no macro name; that line is left alone.
    if (tk->isNot(T_IDENTIFIER) || !continuesDirectiveLine(*tk))
        return;

    Macro macro;
    macro.setName(tk->text());
    macro.setFileName(m_environment->currentFileName);
    macro.setLine(tk->line());
    macro.setByteOffset(tk->byteStart);
    macro.setUtf16Offset(tk->utf16Start);
    const PreprocessorToken name = *tk;

    lex(tk);
    // Only a "(" that touches the name opens a parameter list: "#define F(x)" takes a parameter,
    // while "#define F (x)" is object-like with the body "(x)".
    if (tk->is(T_LPAREN) && onSameLine(*tk) && !tk->precededBySpace) {
        macro.setFunctionLike(true);
        lexSkippingComments(tk);
        // Here and below, input that ends inside the parameter list leaves before bind, so no
        // macro is defined.
        if (tk->is(T_EOF_SYMBOL))
            return;
        // Tells whether a "..." would stand without a name of its own. "(...)" and "(a, ...)" get
        // the parameter __VA_ARGS__; in "(args...)" the flag is false and args itself takes the
        // remaining arguments.
        bool lastUnnamed = macro.parameters().isEmpty();
        if (tk->is(T_IDENTIFIER) && onSameLine(*tk)) {
            macro.addParameter(tk->text());
            lastUnnamed = false;
            lexSkippingComments(tk);
            if (tk->is(T_EOF_SYMBOL))
                return;
            while (tk->is(T_COMMA) && onSameLine(*tk)) {
                lexSkippingComments(tk);
                if (tk->is(T_EOF_SYMBOL))
                    return;
                if (tk->is(T_IDENTIFIER) && onSameLine(*tk)) {
                    macro.addParameter(tk->text());
                    lastUnnamed = false;
                    lexSkippingComments(tk);
                    if (tk->is(T_EOF_SYMBOL))
                        return;
                } else {
                    lastUnnamed = true;
                }
            }
        }
        if (tk->is(T_DOT_DOT_DOT)) {
            macro.setVariadic(true);
            if (lastUnnamed)
                macro.addParameter("__VA_ARGS__");
            lexSkippingComments(tk);
            if (tk->is(T_EOF_SYMBOL))
                return;
        }
        if (tk->is(T_RPAREN) && onSameLine(*tk))
            lex(tk);
    } else if (m_state.level == 1 && m_state.guardState != GuardNone && !m_state.inCondition) {
        // Only an object-like #define directly inside the outermost conditional can complete a
        // guard.
        guardEvent(false, name);
    }

    Tokens body;
    const Macro *pendingFunctionLike = nullptr;
    PreprocessorToken pendingName;
    while (continuesDirectiveLine(*tk)) {
        // Object-like bodies are queued as stored here, so they need both flags now. For
        // function-like ones substitute sets generatedByExpansion, and only on the body's own
        // tokens, so that names from a call's arguments are still reported to the client.
        tk->fromExpansion = true;
        if (!macro.isFunctionLike())
            tk->generatedByExpansion = true;
        if (m_client) {
            // A function-like name counts as a reference only when "(" follows.
            if (pendingFunctionLike && tk->is(T_LPAREN)) {
                m_client->macroReferenced(m_state.byteBase + pendingName.byteStart,
                                          m_state.utf16Base + pendingName.utf16Start,
                                          pendingName.line(), *pendingFunctionLike);
            }
            pendingFunctionLike = nullptr;
            if (tk->is(T_IDENTIFIER)) {
                // The new macro is not bound yet, so its own name in the body is found only if an
                // earlier definition exists.
                if (const Macro *used = m_environment->lookup(tk->bytesBegin(), int(tk->byteLength))) {
                    if (!used->isFunctionLike()) {
                        m_client->macroReferenced(m_state.byteBase + tk->byteStart,
                                                  m_state.utf16Base + tk->utf16Start,
                                                  tk->line(), *used);
                    } else {
                        pendingFunctionLike = used;
                        pendingName = *tk;
                    }
                }
            }
        }
        if (tk->isComment())
            writeComment(*tk);
        else
            body.append(*tk);
        lex(tk);
    }

    // tk is now the token that ended the line. Its offset counts in m_state.source only if it
    // shares that buffer; otherwise the end is taken from the last body token or the end of the
    // source.
    const bool endInSource = tk->source.constData() == m_state.source.constData();
    // A macro with such a name gets its own call as body text, "NAME(a, b)" for parameters a and
    // b, and the tokens read from its line are not stored.
    if (isQtKeywordName(name.bytesBegin(), name.byteLength)) {
        QByteArray text = macro.name();
        if (macro.isFunctionLike()) {
            text += '(';
            for (int i = 0; i < macro.parameters().size(); ++i) {
                if (i)
                    text += ", ";
                text += macro.parameters().at(i);
            }
            text += ')';
        }
        macro.setBodyText(text);
    } else if (!body.isEmpty()) {
        // The text is cut from the source, so spacing and comments between tokens survive. In
        // "#define A 1 + 2", a line feed and B, the body starts at 10 and B at 16: six bytes,
        // trimmed to "1 + 2". The definition length is 16 - 1 = 15.
        const PreprocessorToken &first = body.first();
        const unsigned end = endInSource ? tk->byteStart : body.last().byteEnd();
        if (first.source.constData() == m_state.source.constData() && end >= first.byteStart)
            macro.setBodyText(m_state.source.mid(int(first.byteStart), int(end - first.byteStart)).trimmed());
        for (PreprocessorToken &bodyToken : body)
            bodyToken.squeeze();
        macro.setBodyTokens(body);
    }
    const unsigned end = endInSource ? tk->byteStart : unsigned(m_state.source.size());
    macro.setDefinitionLength(end - defineStart);

    // The client gets the macro that bind returns, not the local one, which ends with this call.
    Macro *bound = m_environment->bind(macro);
    if (m_client)
        m_client->macroRecorded(*bound);
}

void Preprocessor::handleUndefDirective(PreprocessorToken *tk)
{
    lex(tk);
    if (tk->isNot(T_IDENTIFIER) || !continuesDirectiveLine(*tk))
        return;
    const unsigned byteOffset = m_state.byteBase + tk->byteStart;
    const unsigned utf16Offset = m_state.utf16Base + tk->utf16Start;
    const QByteArray name = tk->text();
    if (m_client) {
        // The reference is looked up before undefine below changes what the name stands for.
        if (const Macro *macro = m_environment->lookup(name))
            m_client->macroReferenced(byteOffset, utf16Offset, tk->line(), *macro);
    }
    synchronizeOutputLines(*tk);
    Macro *record = m_environment->undefine(name);
    if (m_client) {
        record->setByteOffset(byteOffset);
        record->setUtf16Offset(utf16Offset);
        m_client->macroRecorded(*record);
    }
    lex(tk);
}

void Preprocessor::handleIncludeDirective(PreprocessorToken *tk, bool includeNext)
{
    // Switched on for a single token, so that <a/b.h> is read as one literal; elsewhere "<" has to
    // stay an operator.
    m_state.lexer->setAngleStrings(true);
    lex(tk);
    m_state.lexer->setAngleStrings(false);
    const unsigned line = tk->line();

    QByteArray included;
    if (continuesDirectiveLine(*tk)
            && (tk->is(T_STRING_LITERAL) || tk->is(T_ANGLE_STRING_LITERAL))) {
        included = tk->text();
        lex(tk);
    } else {
        // A macro may name the file.
        PreprocessorToken last;
        included = expandRestOfLine(tk, &last);
    }
    included = included.trimmed();
    if (included.isEmpty())
        return;

    Client::IncludeType type;
    if (includeNext)
        type = Client::NextInclude;
    else if (included.at(0) == '"')
        type = Client::QuotedInclude;
    else if (included.at(0) == '<')
        type = Client::AngleInclude;
    else
        return;

    if (m_client) {
        // Strips the delimiters: "a.h" with its quotes has 5 bytes and keeps 3. A lone quote would
        // give a length of -1, which mid takes as "to the end", hence the qMax.
        const QString fileName = QString::fromUtf8(included.mid(1, qMax(0, included.size() - 2)));
        // The included file's directive lines spend from its own budget.
        const ExpansionBudget lineBudget = m_lineBudget;
        m_client->sourceNeeded(line, fileName, type, QStringList());
        m_lineBudget = lineBudget;
    }
}

// The condition is evaluated even inside skipped text, but there the result cannot make the branch
// live.
void Preprocessor::handleIfDirective(PreprocessorToken *tk)
{
    lex(tk);
    PreprocessorToken last;
    const Value value = evaluateCondition(tk, &last);
    // Lets level reach MaxLevel - 1 at most, the same bound as in handleIfdefDirective.
    if (m_state.level > MaxLevel - 2)
        return;
    const bool outerSkips = skipping();
    ++m_state.level;
    const size_t level = size_t(m_state.level);
    m_state.branchTaken[level] = value.value != 0;
    m_state.skipping[level] = outerSkips || value.value == 0;
    // Blocks nested in skipped text are not reported; the client sees only the outermost one.
    if (!outerSkips && value.value == 0)
        startSkippingBlocks(last);
}

void Preprocessor::handleIfdefDirective(PreprocessorToken *tk, bool ifndef)
{
    lex(tk);
    if (tk->isNot(T_IDENTIFIER) || !continuesDirectiveLine(*tk))
        return;
    // Tested before level is raised below, so only an #ifndef outside any conditional can open a
    // guard.
    if (ifndef && m_state.level == 0 && m_state.guardState != GuardNone && !m_state.inCondition)
        guardEvent(true, *tk);

    const Macro *macro = m_environment->lookup(tk->bytesBegin(), int(tk->byteLength));
    if (m_client) {
        const unsigned byteOffset = m_state.byteBase + tk->byteStart;
        const unsigned utf16Offset = m_state.utf16Base + tk->utf16Start;
        if (macro)
            m_client->definitionCheckPassed(byteOffset, utf16Offset, tk->line(), *macro);
        else
            m_client->definitionCheckFailed(byteOffset, utf16Offset,
                                            ByteSpan(tk->bytesBegin(), int(tk->byteLength)));
    }

    // Without a macro the name may still be built in and count as defined. With one, #ifdef holds,
    // and #ifndef holds only for a QT_NO_ name from the configuration, so for such a name both
    // forms hold.
    bool holds;
    if (!macro) {
        const bool builtin = Environment::isBuiltinName(tk->bytesBegin(), int(tk->byteLength))
                || hasIncludeOperator(tk->bytesBegin(), tk->byteLength);
        holds = ifndef ? !builtin : builtin;
    } else if (!ifndef) {
        holds = true;
    } else {
        // A configuration macro of that prefix counts as not defined.
        holds = tk->byteLength >= 6 && std::equal(tk->bytesBegin(), tk->bytesBegin() + 6, "QT_NO_")
                && macro->fileName() == QLatin1String("<configuration>");
    }

    if (m_state.level < MaxLevel - 1) {
        const bool outerSkips = skipping();
        ++m_state.level;
        const size_t level = size_t(m_state.level);
        m_state.branchTaken[level] = holds;
        m_state.skipping[level] = outerSkips || !holds;
        if (!outerSkips && !holds)
            startSkippingBlocks(*tk);
    }
    lex(tk);
}

void Preprocessor::handleElifDirective(PreprocessorToken *tk, const PreprocessorToken &pound)
{
    // With no open conditional an #elif acts as an #if. tk is not advanced first, since
    // handleIfDirective reads on itself.
    if (m_state.level == 0) {
        handleIfDirective(tk);
        return;
    }
    lex(tk);
    const size_t level = size_t(m_state.level);
    // At level 1 this reads slot 0, the state outside all conditionals.
    if (m_state.skipping[level - 1]) {
        m_state.skipping[level] = true;
    } else if (m_state.branchTaken[level]) {
        // Only the first #elif after the chosen branch starts a skipped block; later ones find it
        // open. After "#if 1", the first "#elif 1" reports a start and a second one reports
        // nothing. Neither condition is evaluated.
        if (!m_state.skipping[level]) {
            m_state.skipping[level] = true;
            startSkippingBlocks(pound);
        }
    } else {
        PreprocessorToken last;
        const Value value = evaluateCondition(tk, &last);
        m_state.branchTaken[level] = value.value != 0;
        // This branch was being skipped until now, so the client needs word only when the
        // condition is true.
        m_state.skipping[level] = value.value == 0;
        if (value.value != 0)
            stopSkippingBlocks(pound);
    }
}

void Preprocessor::handleElseDirective(PreprocessorToken *tk, const PreprocessorToken &pound)
{
    lex(tk);
    if (m_state.level == 0)
        return;
    const size_t level = size_t(m_state.level);
    if (m_state.skipping[level - 1]) {
        m_state.skipping[level] = true;
        return;
    }
    // Read before the slot is overwritten: the client is told only of a change between live and
    // skipped text.
    const bool wasSkipping = m_state.skipping[level];
    const bool skipsNow = m_state.branchTaken[level];
    m_state.skipping[level] = skipsNow;
    if (wasSkipping && !skipsNow)
        stopSkippingBlocks(pound);
    else if (!wasSkipping && skipsNow)
        startSkippingBlocks(pound);
}

void Preprocessor::handleEndifDirective(PreprocessorToken *tk, const PreprocessorToken &pound)
{
    if (m_state.level == 0) {
        lex(tk);
        return;
    }
    const size_t level = size_t(m_state.level);
    const bool wasSkipping = m_state.skipping[level];
    // The slot is cleared before level drops, and skipping() is then asked about the enclosing
    // level: the end of a block is reported only where the text around it is live.
    m_state.skipping[level] = false;
    m_state.branchTaken[level] = false;
    --m_state.level;
    if (wasSkipping && !skipping())
        stopSkippingBlocks(pound);
    if (m_state.level == 0 && m_state.guardState != GuardNone && !m_state.inCondition) {
        if (m_state.guardState == GuardExpectIfndef) {
            m_state.guardState = GuardNone;
        } else if (m_state.guardState == GuardInside) {
            m_state.guardState = GuardClosed;
        } else if (m_state.guardState == GuardClosed) {
            m_state.guardState = GuardNone;
            m_state.guardName.clear();
        }
    }
    lex(tk);
}

// Follows "#ifndef A_H", "#define A_H", "#endif" through GuardExpectDefine and GuardInside;
// handleEndifDirective makes the last step to GuardClosed.
void Preprocessor::guardEvent(bool ifndef, const PreprocessorToken &identifier)
{
    switch (m_state.guardState) {
    case GuardExpectIfndef:
        if (ifndef) {
            m_state.guardName = identifier.text();
            m_state.guardState = GuardExpectDefine;
        } else {
            m_state.guardState = GuardNone;
        }
        break;
    case GuardExpectDefine:
        // A #define of another name changes nothing, so the guard's own may still follow it.
        if (!ifndef && identifier.textIs(m_state.guardName.constData(), unsigned(m_state.guardName.size())))
            m_state.guardState = GuardInside;
        break;
    // A further guard event after the closing #endif means that the block did not enclose the
    // whole source, so the name is dropped.
    case GuardClosed:
        m_state.guardState = GuardNone;
        m_state.guardName.clear();
        break;
    case GuardNone:
    case GuardInside:
        break;
    }
}

void Preprocessor::startSkippingBlocks(const PreprocessorToken &tk)
{
    if (!m_client || tk.source.isEmpty())
        return;
    // The UTF-16 offset just after the line feed that ends the token's line.
    const QByteArray &source = tk.source;
    // Bytes are walked while UTF-16 units are counted. After "#if 0" the offset is 5; a space and
    // a two-byte letter make it 7, and the line feed then reports 8, although that is byte 9. A
    // four-byte sequence counts as two units, a surrogate pair. If no line feed follows, nothing
    // is reported.
    unsigned offset = tk.utf16Start + tk.utf16Length;
    for (int i = int(tk.byteEnd()); i < source.size();) {
        const uchar c = uchar(source.at(i));
        if (c == '\n') {
            m_client->skippedBlockStarted(m_state.utf16Base + offset + 1);
            return;
        }
        if (c < 0x80) {
            i += 1;
            offset += 1;
        } else if ((c >> 5) == 0x6) {
            i += 2;
            offset += 1;
        } else if ((c >> 4) == 0xe) {
            i += 3;
            offset += 1;
        } else if ((c >> 3) == 0x1e) {
            i += 4;
            offset += 2;
        } else {
            i += 1;
            offset += 1;
        }
    }
}

// Reports the position just before the "#". In "#if 0", "x", "#endif" on three lines the block
// starts at 6 and the last "#" is at 8, so the end is 7. The subtraction relies on an opening
// directive standing earlier in the source.
void Preprocessor::stopSkippingBlocks(const PreprocessorToken &pound)
{
    if (m_client)
        m_client->skippedBlockEnded(m_state.utf16Base + pound.utf16Start - 1);
}

} // namespace CPlusPlus
