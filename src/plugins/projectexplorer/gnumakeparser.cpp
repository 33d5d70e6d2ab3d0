/*
 * Passes the lines of a make run through three expressions and forwards those that match none to
 * the next parser. Directory lines keep m_directories up to date, beginning with the working
 * directory; make's own errors and warnings become tasks in reportMakeMessage(). Both these and
 * the tasks of the parsers behind go through taskAdded(), which completes their file names from
 * m_directories and, at the first error, sets m_suppressIssues so that make's later messages no
 * longer become tasks.
 */
#include "gnumakeparser.h"

#include "projectexplorerconstants.h"

#include <utils/orbassert.h>

#include <QDir>
#include <QFileInfo>

namespace ProjectExplorer {

namespace {

// The five groups here come before those of the appended text, which thus start at 6: "make[1]:
// Leaving directory '/b/src'" gives [1] as 5, Leaving as 6 and /b/src as 7.
const char makeExec[] = R"(^(.*?[/\\])?(mingw(32|64)-|g)?make(.exe)?(\[\d+\])?:\s)";
// Group 1 is the file, 4 the line, and the appended message is 5.
const char makefilePattern[] = R"(^((.*?[/\\])?[Mm]akefile(\.[a-zA-Z]+)?):(\d+):\s)";

struct MakeMessage
{
    QString description;
    Task::TaskType type = Task::Error;
    bool fatal = false;
};

// message := "warning: " description | "*** " description | description
MakeMessage parseDescription(const QString &message)
{
    MakeMessage result;
    if (message.startsWith(QLatin1String("warning: "), Qt::CaseInsensitive)) {
        result.description = message.mid(9);
        result.type = Task::Warning;
    } else if (message.startsWith(QLatin1String("*** "))) {
        result.description = message.mid(4);
        result.fatal = true;
    } else {
        result.description = message;
    }
    return result;
}

} // namespace

GnuMakeParser::GnuMakeParser()
    : m_makeDir(QLatin1String(makeExec) + QLatin1String(R"((\w+) directory .(.+).$)"))
    , m_makeLine(QLatin1String(makeExec) + QLatin1String("(.*)$"))
    , m_errorInMakefile(QLatin1String(makefilePattern) + QLatin1String("(.*)$"))
{
    setObjectName(QLatin1String("GnuMakeParser"));
    ORB_CHECK(m_makeDir.isValid());
    ORB_CHECK(m_makeLine.isValid());
    ORB_CHECK(m_errorInMakefile.isValid());
}

void GnuMakeParser::setWorkingDirectory(const QString &workingDirectory)
{
    // Recorded too because make does not have to announce the directory it starts in.
    addDirectory(workingDirectory);
    IOutputParser::setWorkingDirectory(workingDirectory);
}

bool GnuMakeParser::hasFatalErrors() const
{
    return m_fatalErrorCount > 0 || IOutputParser::hasFatalErrors();
}

// Every line of the build passes here; the substring tests spare the
// expressions the lines that cannot match them.
void GnuMakeParser::stdOutput(const QString &line)
{
    if (line.contains(QLatin1String(" directory "))) {
        // Trimmed first: a trailing blank would match as the closing quote and leave the real one
        // in the directory name.
        const QRegularExpressionMatch match = m_makeDir.match(rightTrimmed(line));
        if (match.hasMatch()) {
            // Any other word than Leaving counts as entering. A directory entered twice is listed
            // twice, and leaving it takes out one entry.
            if (match.captured(6) == QLatin1String("Leaving"))
                m_directories.removeOne(match.captured(7));
            else
                addDirectory(match.captured(7));
            return;
        }
    }
    IOutputParser::stdOutput(line);
}

void GnuMakeParser::stdError(const QString &line)
{
    if (line.contains(QLatin1String("make"), Qt::CaseInsensitive)) {
        const QString lne = rightTrimmed(line);
        QRegularExpressionMatch match = m_errorInMakefile.match(lne);
        if (match.hasMatch()) {
            reportMakeMessage(match.captured(5),
                              Utils::FileName::fromUserInput(match.captured(1)),
                              match.captured(4).toInt());
            return;
        }
        match = m_makeLine.match(lne);
        if (match.hasMatch()) {
            reportMakeMessage(match.captured(6), Utils::FileName(), -1);
            return;
        }
    }
    IOutputParser::stdError(line);
}

void GnuMakeParser::reportMakeMessage(const QString &message, const Utils::FileName &file,
                                      int line)
{
    const MakeMessage parsed = parseDescription(message);
    // Counted before the suppression test, so that hasFatalErrors() holds even when the message is
    // not listed.
    if (parsed.fatal)
        ++m_fatalErrorCount;
    if (m_suppressIssues)
        return;
    taskAdded(Task(parsed.type, parsed.description, file, line,
                   Core::Id(Constants::TASK_CATEGORY_BUILDSYSTEM)),
              1, 0);
}

void GnuMakeParser::addDirectory(const QString &dir)
{
    if (!dir.isEmpty())
        m_directories.append(dir);
}

// A relative name is completed only when it names one file below the
// directories make was in; with several matches the owner decides.
Utils::FileName GnuMakeParser::completedFileName(const Utils::FileName &file) const
{
    const QString relative = file.toString();
    if (relative.isEmpty() || !QFileInfo(relative).isRelative())
        return file;
    QStringList found;
    QString foundPath;
    for (const QString &dir : m_directories) {
        const QFileInfo candidate(dir + QLatin1Char('/') + relative);
        if (!candidate.exists())
            continue;
        // The canonical path makes one file seen through two directories or a link count once; the
        // path returned is still the one below the make directory.
        const QString canonical = candidate.canonicalFilePath();
        if (found.contains(canonical))
            continue;
        found.append(canonical);
        foundPath = QDir::cleanPath(candidate.absoluteFilePath());
    }
    if (found.size() != 1)
        return file;
    return Utils::FileName::fromString(foundPath);
}

void GnuMakeParser::taskAdded(const Task &task, int linkedOutputLines, int skipLines)
{
    // Never reset here: after a compiler error, a line such as "make: *** [main.o] Error 1" only
    // adds to the fatal count.
    if (task.type == Task::Error)
        m_suppressIssues = true;
    Task completed = task;
    completed.file = completedFileName(task.file);
    emit addTask(completed, linkedOutputLines, skipLines);
}

} // namespace ProjectExplorer
