/*
 * Links parsers into a chain that lines descend and results climb. By default a parser hands each
 * line, the working directory and the fatal-error question to its child, while the child's output
 * and tasks come back through outputAdded() and taskAdded(). A line goes no further once an
 * override does not call the base method.
 */
#include "ioutputparser.h"

namespace ProjectExplorer {

IOutputParser::~IOutputParser()
{
    delete m_parser;
}

void IOutputParser::appendOutputParser(IOutputParser *parser)
{
    if (!parser)
        return;
    // Only the last parser takes the new one, so a second parser appended here ends up owned by
    // the first.
    if (m_parser) {
        m_parser->appendOutputParser(parser);
        return;
    }
    m_parser = parser;
    connect(parser, &IOutputParser::addOutput, this, &IOutputParser::outputAdded,
            Qt::DirectConnection);
    // Connected to the virtual slot, so an override such as GnuMakeParser's sees the child's tasks
    // and can alter them.
    connect(parser, &IOutputParser::addTask, this, &IOutputParser::taskAdded,
            Qt::DirectConnection);
}

IOutputParser *IOutputParser::childParser() const
{
    return m_parser;
}

void IOutputParser::stdOutput(const QString &line)
{
    if (m_parser)
        m_parser->stdOutput(line);
}

void IOutputParser::stdError(const QString &line)
{
    if (m_parser)
        m_parser->stdError(line);
}

bool IOutputParser::hasFatalErrors() const
{
    return m_parser && m_parser->hasFatalErrors();
}

void IOutputParser::setWorkingDirectory(const QString &workingDirectory)
{
    if (m_parser)
        m_parser->setWorkingDirectory(workingDirectory);
}

void IOutputParser::flush()
{
    // Front to back, each parser before the one it owns.
    for (IOutputParser *p = this; p; p = p->m_parser)
        p->doFlush();
}

QString IOutputParser::rightTrimmed(const QString &in)
{
    QString result = in;
    rightTrim(&result);
    return result;
}

void IOutputParser::rightTrim(QString *in)
{
    int pos = in->length();
    while (pos > 0 && in->at(pos - 1).isSpace())
        --pos;
    in->truncate(pos);
}

void IOutputParser::outputAdded(const QString &string, BuildStep::OutputFormat format)
{
    emit addOutput(string, format);
}

void IOutputParser::taskAdded(const Task &task, int linkedOutputLines, int skipLines)
{
    emit addTask(task, linkedOutputLines, skipLines);
}

void IOutputParser::doFlush()
{
}

} // namespace ProjectExplorer
