#pragma once

#include "ioutputparser.h"

namespace ProjectExplorer {

// Removes terminal escape sequences so that the parsers behind it see plain
// text. The state lives from line to line (a sequence may span a line break)
// but belongs to this filter alone, so an unterminated string cannot swallow
// the output of a later chain.
class AnsiFilterParser : public IOutputParser
{
    Q_OBJECT

public:
    AnsiFilterParser();

    void stdOutput(const QString &line) override;
    void stdError(const QString &line) override;

private:
    enum class State { PlainText, AfterEscape, ControlSequence, OtherEscape, String, StringEscape };

    QString filterLine(const QString &line);

    State m_state = State::PlainText;
};

} // namespace ProjectExplorer
