#pragma once

#include "ioutputparser.h"

#include <QRegularExpression>

namespace ProjectExplorer {

// Reads GCC's messages on standard error. The last message is held back
// until a line shows that no continuation follows; an LdParser always
// comes behind it.
class GccParser : public IOutputParser
{
    Q_OBJECT

public:
    GccParser();

    void stdError(const QString &line) override;
    void stdOutput(const QString &line) override;

protected:
    // Emits the pending task first.
    void newTask(const Task &task);
    // Adds a further line to the pending task, if any.
    void amendDescription(const QString &text, bool monospaced);
    void doFlush() override;

private:
    QRegularExpressionMatch matchIncluded(const QString &line) const;

    QRegularExpression m_regExp;
    QRegularExpression m_regExpIncluded;
    QRegularExpression m_regExpGccNames;
    QRegularExpression m_regExpFrom;

    Task m_currentTask;
    int m_lines = 0;
};

} // namespace ProjectExplorer
