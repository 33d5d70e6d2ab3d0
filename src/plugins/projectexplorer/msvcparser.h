#pragma once

#include "ioutputparser.h"

#include <QRegularExpression>

namespace ProjectExplorer {

// Reads the messages of the Microsoft compiler and linker. The last message
// is held back until a line shows that no eight-blank continuation follows.
class MsvcParser : public IOutputParser
{
    Q_OBJECT

public:
    MsvcParser();

    void stdOutput(const QString &line) override;
    void stdError(const QString &line) override;

private:
    void doFlush() override;
    bool processCompileLine(const QString &line);
    bool processDriverMessage(const QString &line, const QString &prefix, Task::TaskType type);
    void amendContinuation(const QString &line);

    QRegularExpression m_compileRegExp;
    QRegularExpression m_additionalInfoRegExp;

    Task m_lastTask;
    int m_lines = 0;
};

} // namespace ProjectExplorer
