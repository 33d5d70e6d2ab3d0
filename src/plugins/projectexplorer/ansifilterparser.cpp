/*
 * Strips terminal escape sequences from build output before passing it to the next parser in the
 * chain. Both output channels go through filterLine(), a state machine that copies characters only
 * in the PlainText state. They share one state, which carries over from call to call, so calls
 * must come in output order.
 */
#include "ansifilterparser.h"

namespace ProjectExplorer {

namespace {

const ushort escape = 0x1b;
const ushort singleCharacterCsi = 0x9b;
const ushort bell = 0x07;

bool inRange(ushort c, ushort first, ushort last)
{
    return c >= first && c <= last;
}

} // namespace

AnsiFilterParser::AnsiFilterParser()
{
    setObjectName(QLatin1String("AnsiFilterParser"));
}

void AnsiFilterParser::stdOutput(const QString &line)
{
    IOutputParser::stdOutput(filterLine(line));
}

void AnsiFilterParser::stdError(const QString &line)
{
    IOutputParser::stdError(filterLine(line));
}

// escape-sequence := ESC ( string-introducer string-body string-terminator
//                        | "[" control-sequence | 0x40-0x5f | other-escape )
//                  | CSI control-sequence
QString AnsiFilterParser::filterLine(const QString &line)
{
    // Most build output holds no sequence at all: share the line, copy nothing.
    if (m_state == State::PlainText && !line.contains(QChar(escape))
            && !line.contains(QChar(singleCharacterCsi))) {
        return line;
    }
    // For ESC [ 3 1 m r e d, ESC leads to AfterEscape and "[" to ControlSequence; "3" and "1" lie
    // below 0x40 and are dropped, "m" (0x6d) ends the sequence, and "red" is what remains.
    QString result;
    result.reserve(line.length());
    for (const QChar ch : line) {
        const ushort c = ch.unicode();
        switch (m_state) {
        case State::PlainText:
            if (c == escape)
                m_state = State::AfterEscape;
            else if (c == singleCharacterCsi)
                m_state = State::ControlSequence;
            else
                result.append(ch);
            break;
        case State::AfterEscape:
            // These four and "[" lie within 0x40-0x5f themselves, so they must be tested before
            // that range, which otherwise ends the escape after one character.
            if (c == 'P' || c == ']' || c == '^' || c == '_')
                m_state = State::String;
            else if (c == '[')
                m_state = State::ControlSequence;
            else if (inRange(c, 0x40, 0x5f))
                m_state = State::PlainText;
            else
                m_state = State::OtherEscape;
            break;
        case State::ControlSequence:
            if (inRange(c, 0x40, 0x7e))
                m_state = State::PlainText;
            break;
        case State::OtherEscape:
            // In ESC ( B the "(" led here and "B" (0x42) ends the sequence.
            if (inRange(c, 0x40, 0x5f))
                m_state = State::PlainText;
            break;
        case State::String:
            if (c == bell)
                m_state = State::PlainText;
            else if (c == escape)
                m_state = State::StringEscape;
            break;
        case State::StringEscape:
            // A string ends at BEL or at ESC followed by a backslash; ESC before another character
            // leaves the string open.
            m_state = c == '\\' ? State::PlainText : State::String;
            break;
        }
    }
    return result;
}

} // namespace ProjectExplorer
