/*
 * Turns Clang's error output into tasks, one line at a time. stdError() tries its patterns in
 * turn; a match starts a new task and sets m_expectSnippet, so lines that match nothing are then
 * added to that task's description. The summary line flushes the pending task and clears the flag,
 * after which unmatched lines go on to IOutputParser.
 */
#include "clangparser.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

namespace {

Core::Id compileCategory()
{
    static const Core::Id category("Task.Category.Compile");
    return category;
}

Task::TaskType taskType(const QString &severity)
{
    if (severity == QLatin1String("warning"))
        return Task::Warning;
    if (severity == QLatin1String("note"))
        return Task::Unknown;
    // The patterns admit only warning, error and note, so this is the case for "error". A leading
    // "fatal" has a group of its own and does not change the type.
    return Task::Error;
}

} // namespace

ClangParser::ClangParser()
    : m_commandRegExp(QLatin1String(R"(^clang(\+\+)?: +(fatal +)?(warning|error|note): (.*)$)"))
    , m_inLineRegExp(QLatin1String(R"(^In (.*?) included from (.*?):(\d+):$)"))
    // The name's first dot found once (as in the linker parser): the same
    // names, without trying each dot against each place the name may end.
    , m_messageRegExp(QLatin1String(R"(^(<command line>|([A-Za-z]:)?[^:][^:.]*\.[^:]+))")
                      + QLatin1String(R"((:(\d+):\d+|\((\d+)\) *): +(fatal +)?(error|warning|note): (.*)$)"))
    , m_summaryRegExp(QLatin1String(R"(^\d+ (warnings?|errors?)( and \d+ (warnings?|errors?))? generated.$)"))
    , m_codesignRegExp(QLatin1String(R"(^Code ?Sign error: (.*)$)"))
{
    setObjectName(QLatin1String("ClangParser"));
    ORB_CHECK(m_commandRegExp.isValid());
    ORB_CHECK(m_inLineRegExp.isValid());
    ORB_CHECK(m_messageRegExp.isValid());
    ORB_CHECK(m_summaryRegExp.isValid());
    ORB_CHECK(m_codesignRegExp.isValid());
}

void ClangParser::stdError(const QString &line)
{
    const QString lne = rightTrimmed(line);
    const Core::Id category = compileCategory();

    if (m_summaryRegExp.match(lne).hasMatch()) {
        doFlush();
        m_expectSnippet = false;
        return;
    }

    QRegularExpressionMatch match = m_commandRegExp.match(lne);
    if (match.hasMatch()) {
        m_expectSnippet = true;
        // A message from the driver itself names no source position, hence the empty file name and
        // line -1.
        newTask(Task(taskType(match.captured(3)), match.captured(4), Utils::FileName(), -1,
                     category));
        return;
    }

    match = m_inLineRegExp.match(lne);
    if (match.hasMatch()) {
        m_expectSnippet = true;
        newTask(Task(Task::Unknown, lne.trimmed(), Utils::FileName::fromUserInput(match.captured(2)),
                     match.captured(3).toInt(), category));
        return;
    }

    // message := file ( ":" line ":" column | "(" line ")" ) ":" [ "fatal" ] severity ": " text
    match = m_messageRegExp.match(lne);
    if (match.hasMatch()) {
        m_expectSnippet = true;
        bool ok = false;
        // Group 4 holds the line of "main.cpp:12:5: error: x". For "main.cpp(12) : error: x" it is
        // empty, toInt() fails, and group 5 supplies the 12. Adding a group to the pattern shifts
        // these numbers.
        int lineNumber = match.captured(4).toInt(&ok);
        if (!ok)
            lineNumber = match.captured(5).toInt();
        newTask(Task(taskType(match.captured(7)), match.captured(8),
                     Utils::FileName::fromUserInput(match.captured(1)), lineNumber, category));
        return;
    }

    match = m_codesignRegExp.match(lne);
    if (match.hasMatch()) {
        m_expectSnippet = true;
        newTask(Task(Task::Error, match.captured(1), Utils::FileName(), -1, category));
        return;
    }

    if (m_expectSnippet) {
        amendDescription(lne, true);
        return;
    }

    // The line is passed on as it came, without the trimming used for matching.
    IOutputParser::stdError(line);
}

} // namespace ProjectExplorer
