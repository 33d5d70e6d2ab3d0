/*
 * Turns the message Windows gives for a file in use into a compile error task with advice, and
 * records a fatal error. Each line, matched or not, still goes on to the base parser.
 */
#include "osparser.h"

namespace ProjectExplorer {

OsParser::OsParser()
{
    setObjectName(QLatin1String("OsParser"));
}

void OsParser::stdError(const QString &line)
{
    IOutputParser::stdError(line);
}

void OsParser::stdOutput(const QString &line)
{
    // Only surrounding white space is forgiven; a longer line with this text inside does not
    // match.
    if (line.trimmed() == QLatin1String("The process cannot access the file because it is "
                                        "being used by another process.")) {
        emit addTask(Task(Task::Error,
                          tr("The process can not access the file because it is being used by "
                             "another process.\nPlease close all running instances of your "
                             "application before starting a build."),
                          Utils::FileName(), -1, Core::Id("Task.Category.Compile")));
        m_hasFatalError = true;
    }
    IOutputParser::stdOutput(line);
}

bool OsParser::hasFatalErrors() const
{
    return m_hasFatalError || IOutputParser::hasFatalErrors();
}

} // namespace ProjectExplorer
