/*
 * Turns GCC's standard error lines into tasks. stdError tries the known message forms in turn,
 * from the most specific to the indented continuation line, and passes what it does not recognise
 * on to the next parser. A recognised message becomes the pending task, which amendDescription can
 * extend and doFlush emits once another message or an unrelated line arrives.
 */
#include "gccparser.h"

#include "ldparser.h"

#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {

namespace {

// Adds two capture groups to each expression it is part of: the file name and, inside it, an
// optional drive letter. The group numbers used in stdError count both.
const char filePattern[] = R"((<command[ -]line>|([A-Za-z]:)?[^:]+):)";
Core::Id compileCategory()
{
    static const Core::Id category("Task.Category.Compile");
    return category;
}

} // namespace

GccParser::GccParser()
    : m_regExp(QLatin1Char('^') + QLatin1String(filePattern)
               + QLatin1String(R"((\d+):(\d+:)?\s+((fatal |#)?(warning|error|note):?\s)?([^\s].+)$)"))
    , m_regExpIncluded(QLatin1String(R"(\bfrom\s)") + QLatin1String(filePattern)
                       + QLatin1String(R"((\d+)(:\d+)?[,:]?$)"))
    , m_regExpGccNames(QLatin1String(
          R"(^(.*?[\\/])?([a-z0-9]+-[a-z0-9]+-[a-z0-9]+-)?(gcc|g\+\+)(-[0-9\.]+)?(\.exe)?: )"))
    , m_regExpFrom(QLatin1String(R"(\bfrom\s)"))
{
    setObjectName(QLatin1String("GCCParser"));
    ORB_CHECK(m_regExp.isValid());
    ORB_CHECK(m_regExpIncluded.isValid());
    ORB_CHECK(m_regExpGccNames.isValid());
    appendOutputParser(new LdParser);
}

void GccParser::stdError(const QString &line)
{
    const QString lne = rightTrimmed(line);
    const Core::Id category = compileCategory();

    // These lines are forwarded without a flush, so one that falls between a message and its
    // continuation does not split the task.
    if (LdParser::isDistributedBuildLine(lne)) {
        IOutputParser::stdError(line);
        return;
    }

    if (lne.startsWith(QLatin1String("ERROR:")) || lne == QLatin1String("* cpp failed")) {
        newTask(Task(Task::Error, lne, Utils::FileName(), -1, category));
        return;
    }

    // The substring tests spare the expressions the lines that cannot match.
    QRegularExpressionMatch match;
    if (lne.contains(QLatin1String("gcc")) || lne.contains(QLatin1String("g++"))) {
        match = m_regExpGccNames.match(lne);
        if (match.hasMatch()) {
            // Only the text behind the program name is passed on, so for "gcc: error: x" the tool
            // message is "error: x".
            newTask(LdParser::toolMessageTask(lne.mid(match.capturedLength())));
            return;
        }
    }

    // message := file ":" line ":" [ column ":" ] blanks [ severity ] text
    match = m_regExp.match(lne);
    if (match.hasMatch()) {
        // For "main.cpp:12:5: error: bad" group 1 is "main.cpp", group 3 "12", group 7 "error" and
        // group 8 "bad". A note matches as well but keeps the type Unknown.
        QString description = match.captured(8);
        const QString severity = match.captured(7);
        Task::TaskType type = Task::Unknown;
        if (severity == QLatin1String("warning")) {
            type = Task::Warning;
        } else if (severity == QLatin1String("error")
                   || description.startsWith(QLatin1String("undefined reference to"))
                   || description.startsWith(QLatin1String("multiple definition of"))) {
            type = Task::Error;
        }
        const QString prefix = match.captured(5);
        // For "#warning text" the expression takes the directive as severity, so it is put back in
        // front of the description.
        if (prefix.startsWith(QLatin1Char('#')))
            description.prepend(prefix);
        newTask(Task(type, description, Utils::FileName::fromUserInput(match.captured(1)),
                     match.captured(3).toInt(), category));
        return;
    }

    match = matchIncluded(lne);
    if (match.hasMatch()) {
        newTask(Task(Task::Unknown, lne.trimmed(), Utils::FileName::fromUserInput(match.captured(1)),
                     match.captured(3).toInt(), category));
        return;
    }

    // A continuation with no task pending is dropped by amendDescription and does not reach the
    // next parser.
    if (lne.startsWith(QLatin1Char(' '))) {
        amendDescription(lne, true);
        return;
    }

    // The flush comes first so that the pending task is emitted ahead of any task the next parser
    // makes from this line.
    doFlush();
    IOutputParser::stdError(line);
}

// The included-from expression's own search, without its cost: it tries every
// "from" against the rest of the line, quadratic on a long line. A match
// holds at most four colons (a drive letter's, the name's, a column's and a
// trailing one), so it starts behind the fifth colon from the end; and the
// name after a "from" runs to the next colon, so every later "from" before
// that colon fails as the first did, except one that starts a drive letter.
QRegularExpressionMatch GccParser::matchIncluded(const QString &line) const
{
    int searchFrom = 0;
    for (int i = line.length() - 1, colons = 0; i >= 0; --i) {
        if (line.at(i) == QLatin1Char(':') && ++colons == 5) {
            searchFrom = i + 1;
            break;
        }
    }
    int failedUpTo = -1;
    QRegularExpressionMatchIterator starts = m_regExpFrom.globalMatch(line, searchFrom);
    while (starts.hasNext()) {
        const QRegularExpressionMatch start = starts.next();
        const int name = start.capturedEnd();
        // In "from x from C:/a.h:3" the first name runs to the colon at 13 and fails. The second
        // name starts at 12, directly before that colon, so it may be a drive letter and is still
        // tried.
        if (name <= failedUpTo && name + 1 != failedUpTo)
            continue;
        const QRegularExpressionMatch match
            = m_regExpIncluded.match(line, start.capturedStart(), QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchoredMatchOption);
        if (match.hasMatch())
            return match;
        failedUpTo = line.indexOf(QLatin1Char(':'), name);
        // The expression needs a colon behind the name, so without one no later start can match
        // either.
        if (failedUpTo < 0)
            return QRegularExpressionMatch();
    }
    return QRegularExpressionMatch();
}

void GccParser::stdOutput(const QString &line)
{
    doFlush();
    IOutputParser::stdOutput(line);
}

void GccParser::newTask(const Task &task)
{
    doFlush();
    m_currentTask = task;
    m_lines = 1;
}

void GccParser::amendDescription(const QString &text, bool monospaced)
{
    if (m_currentTask.isNull())
        return;
    // The added line starts behind the line break: after a description of 10 characters the format
    // begins at 11.
    const int start = m_currentTask.description.length() + 1;
    m_currentTask.description.append(QLatin1Char('\n'));
    m_currentTask.description.append(text);
    if (monospaced) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = text.length() + 1;
        QFont font = TextEditor::TextEditorSettings::fontSettings().font();
        font.setStyleHint(QFont::Monospace);
        range.format.setFont(font);
        m_currentTask.formats.append(range);
    }
    ++m_lines;
}

void GccParser::doFlush()
{
    if (m_currentTask.isNull())
        return;
    // The task is copied and cleared before the signal, so a flush triggered from a connected slot
    // finds nothing pending and cannot emit it twice.
    const Task task = m_currentTask;
    m_currentTask.clear();
    emit addTask(task, m_lines, 1);
    m_lines = 0;
}

} // namespace ProjectExplorer
