/*
 * Turns the output lines of cl and the linker into tasks. Both entry points try a line against the
 * known message forms and leave to IOutputParser what fits none. A recognised message waits in
 * m_lastTask, with its line count in m_lines, while stdOutput() appends indented lines to it.
 * processCompileLine() sends the waiting message off through doFlush() before it tries its own
 * match, so it has to run before any other code fills m_lastTask.
 */
#include "msvcparser.h"

#include <utils/orbassert.h>

#include <utility>

namespace ProjectExplorer {

namespace {

Core::Id compileCategory()
{
    static const Core::Id category("Task.Category.Compile");
    return category;
}
const char continuationIndent[] = "        ";

Task::TaskType taskType(const QString &severity)
{
    if (severity == QLatin1String("warning"))
        return Task::Warning;
    if (severity == QLatin1String("error"))
        return Task::Error;
    return Task::Unknown;
}

// location := "cl" | "LINK" | file [ "(" line ")" ]
std::pair<Utils::FileName, int> parseFileName(const QString &text)
{
    const QString location = text.trimmed();
    // Here the tool names itself instead of a file, so the task gets an empty file name and line
    // -1.
    if (location == QLatin1String("cl") || location == QLatin1String("LINK"))
        return {Utils::FileName(), -1};
    QString fileText = text;
    int line = -1;
    if (text.endsWith(QLatin1Char(')'))) {
        const int open = text.lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            bool ok = false;
            // For "a.cpp(12)" open is 5 and the length 9, so mid(6, 2) yields "12". Brackets
            // without a plain number, as in "dir(x86)", stay part of the file name.
            const int number = text.mid(open + 1, text.length() - open - 2).toInt(&ok);
            if (ok) {
                fileText = text.left(open);
                line = number;
            }
        }
    }
    return {Utils::FileName::fromUserInput(Utils::FileUtils::normalizePathName(fileText)), line};
}

} // namespace

// "a.cpp(12) : error C2065: text" gives "a.cpp(12)" as capture 1, "error" as 3 and "C2065: text"
// as 4. The second expression captures "could be " or "or ", the file, the line and the text. The
// callers use these numbers, so a new group must not capture.
MsvcParser::MsvcParser()
    : m_compileRegExp(QLatin1String(R"(^(cl|LINK|.+[^ ]) ?: (Command line |fatal )?(warning|error) )")
                      + QLatin1String(R"(([A-Z]+\d\d\d\d ?:.*)$)"))
    , m_additionalInfoRegExp(QLatin1String(R"(^        (?:(could be |or )\s*')?(.*)\((\d+)\) : (.*)$)"))
{
    setObjectName(QLatin1String("MsvcParser"));
    ORB_CHECK(m_compileRegExp.isValid());
    ORB_CHECK(m_additionalInfoRegExp.isValid());
}

void MsvcParser::stdOutput(const QString &line)
{
    const QRegularExpressionMatch match = m_additionalInfoRegExp.match(line);
    // Notes with a file position have the same indent and must become tasks of their own. The test
    // comes before processCompileLine(), whose flush would send off the message that is to be
    // extended.
    if (line.startsWith(QLatin1String(continuationIndent)) && !match.hasMatch()) {
        amendContinuation(line);
        return;
    }
    if (processCompileLine(line))
        return;
    if (processDriverMessage(line, QLatin1String("Error:"), Task::Error)
            || processDriverMessage(line, QLatin1String("Warning:"), Task::Warning)) {
        return;
    }
    if (match.hasMatch()) {
        QString description = match.captured(1) + match.captured(4).trimmed();
        // The expression consumes the opening quote; the closing one is still the last character
        // of the text.
        if (!match.captured(1).isEmpty())
            description.chop(1);
        m_lastTask = Task(Task::Unknown, description,
                          Utils::FileName::fromUserInput(match.captured(2)),
                          match.captured(3).toInt(), compileCategory());
        m_lines = 1;
        return;
    }
    IOutputParser::stdOutput(line);
}

void MsvcParser::stdError(const QString &line)
{
    // There is no continuation test on this channel: an indented line ends the waiting message as
    // well.
    if (processCompileLine(line))
        return;
    if (processDriverMessage(line, QLatin1String("Error:"), Task::Error))
        return;
    IOutputParser::stdError(line);
}

// The lines after a message's first one are shown in italics.
void MsvcParser::amendContinuation(const QString &line)
{
    if (m_lastTask.isNull())
        return;
    QString &description = m_lastTask.description;
    description.append(QLatin1Char('\n'));
    // The array's size includes the terminating null, hence 9 - 1 = 8 characters to skip.
    description.append(line.midRef(int(sizeof(continuationIndent)) - 1));
    // Trimmed in place: lines come with their line ends, and a copy of the
    // whole description per line would be quadratic in a long message.
    rightTrim(&description);
    ++m_lines;
    // One range covers all continuation lines, so a further line only moves its end.
    if (!m_lastTask.formats.isEmpty()) {
        QTextLayout::FormatRange &range = m_lastTask.formats.first();
        range.length = description.length() - range.start;
        return;
    }
    const int firstLineEnd = description.indexOf(QLatin1Char('\n'));
    // A blank continuation is trimmed away and must not put the first line in italics.
    if (firstLineEnd < 0)
        return;
    // With "abc\ndef" firstLineEnd is 3, so the range starts at 4 and is 3 long.
    QTextLayout::FormatRange range;
    range.start = firstLineEnd + 1;
    range.length = description.length() - range.start;
    range.format.setFontItalic(true);
    m_lastTask.formats.append(range);
}

bool MsvcParser::processCompileLine(const QString &line)
{
    doFlush();
    const QRegularExpressionMatch match = m_compileRegExp.match(line);
    if (!match.hasMatch())
        return false;
    const std::pair<Utils::FileName, int> position = parseFileName(match.captured(1));
    m_lastTask = Task(taskType(match.captured(3)), match.captured(4).trimmed(), position.first,
                      position.second, compileCategory());
    m_lines = 1;
    return true;
}

// Overwrites m_lastTask without a flush; callers must have gone through processCompileLine()
// first, or the waiting message is lost.
bool MsvcParser::processDriverMessage(const QString &line, const QString &prefix,
                                      Task::TaskType type)
{
    if (!line.startsWith(prefix))
        return false;
    m_lastTask = Task(type, line.mid(prefix.length()).trimmed(), Utils::FileName(), -1,
                      compileCategory());
    m_lines = 1;
    return true;
}

void MsvcParser::doFlush()
{
    if (m_lastTask.isNull())
        return;
    const Task task = m_lastTask;
    // Cleared before the signal, so that a slot that leads back here finds nothing to send a
    // second time.
    m_lastTask.clear();
    emit addTask(task, m_lines, 1);
}

} // namespace ProjectExplorer
