#include "ldparser.h"

#include <utils/orbassert.h>

namespace ProjectExplorer {

namespace {

// A name with a dot inside, written as "[^:][^:.]*\." rather than "[^:]+\.":
// the same names, but the dot is found once instead of trying every dot of
// a long name against the rest of the line.
const char filePattern[] = R"((([A-Za-z]:)?[^:][^:.]*\.[^:]+):)";
const char positionPattern[] = R"((\d+|\(\..+?[+-]0x[a-fA-F0-9]+\)):)";
Core::Id compileCategory()
{
    static const Core::Id category("Task.Category.Compile");
    return category;
}

} // namespace

LdParser::LdParser()
    : m_ranlib(QLatin1String(R"(ranlib(.exe)?: (file: (.*) has no symbols)$)"))
    , m_regExpLinker(QLatin1String("^") + QLatin1String(filePattern) + QLatin1Char('(')
                     + QLatin1String(filePattern) + QLatin1String(")?(")
                     + QLatin1String(positionPattern) + QLatin1String(R"()?\s(.+)$)"))
    , m_regExpGccNames(QLatin1String(
          R"(^(.*[\\/])?([a-z0-9]+-[a-z0-9]+-[a-z0-9]+-)?(ld|gold)(-[0-9\.]+)?(\.exe)?: )"))
{
    setObjectName(QLatin1String("LdParser"));
    ORB_CHECK(m_ranlib.isValid());
    ORB_CHECK(m_regExpLinker.isValid());
    ORB_CHECK(m_regExpGccNames.isValid());
}

bool LdParser::isDistributedBuildLine(const QString &line)
{
    return line.startsWith(QLatin1String("orbdist ")) || line.startsWith(QLatin1String("distcc["));
}

// tool-message := tool-name ": " [ "warning: " | "fatal: " ] description
Task LdParser::toolMessageTask(const QString &message)
{
    QString description = message;
    Task::TaskType type = Task::Error;
    if (description.startsWith(QLatin1String("warning: "))) {
        type = Task::Warning;
        description = description.mid(9);
    } else if (description.startsWith(QLatin1String("fatal: "))) {
        description = description.mid(7);
    }
    return Task(type, description, Utils::FileName(), -1, compileCategory());
}

void LdParser::stdError(const QString &line)
{
    const QString lne = rightTrimmed(line);
    if (isDistributedBuildLine(lne) || lne.contains(QLatin1String("ar: creating "))) {
        IOutputParser::stdError(line);
        return;
    }

    const Core::Id category = compileCategory();
    if (lne.startsWith(QLatin1String("collect2:"))) {
        emit addTask(Task(Task::Error, lne, Utils::FileName(), -1, category), 1, 0);
        return;
    }

    // The substring tests spare the expressions the lines that cannot match.
    // The ranlib message ends the line and holds no line feed: tried on
    // other lines, the expression would run every "ranlib" to the line's end.
    QRegularExpressionMatch match
        = lne.endsWith(QLatin1String(" has no symbols")) && lne.contains(QLatin1String("ranlib"))
              ? m_ranlib.match(lne, lne.lastIndexOf(QLatin1Char('\n')) + 1)
              : QRegularExpressionMatch();
    if (match.hasMatch()) {
        emit addTask(Task(Task::Warning, match.captured(2), Utils::FileName(), -1, category), 1, 0);
        return;
    }

    match = lne.contains(QLatin1String("ld")) ? m_regExpGccNames.match(lne)
                                               : QRegularExpressionMatch();
    if (match.hasMatch()) {
        emit addTask(toolMessageTask(lne.mid(match.capturedLength())), 1, 0);
        return;
    }

    // linker-message := object ":" [ source ":" ] [ position ":" ] blank description
    match = m_regExpLinker.match(lne);
    if (match.hasMatch()) {
        bool ok = false;
        int lineNumber = match.captured(7).toInt(&ok);
        if (!ok)
            lineNumber = -1;
        Utils::FileName file = Utils::FileName::fromUserInput(match.captured(1));
        const QString sourceFile = match.captured(4);
        if (!sourceFile.isEmpty() && !sourceFile.startsWith(QLatin1String("(.text"))
                && !sourceFile.startsWith(QLatin1String("(.data"))) {
            file = Utils::FileName::fromUserInput(sourceFile);
        }
        QString description = match.captured(8).trimmed();
        Task::TaskType type = Task::Error;
        if (description.startsWith(QLatin1String("At global scope"))
                || description.startsWith(QLatin1String("At top level"))
                || description.startsWith(QLatin1String("instantiated from "))
                || description.startsWith(QLatin1String("In "))
                || description.startsWith(QLatin1String("first defined here"))) {
            type = Task::Unknown;
        } else if (description.startsWith(QLatin1String("warning: "), Qt::CaseInsensitive)) {
            type = Task::Warning;
            description = description.mid(9);
        }
        emit addTask(Task(type, description, file, lineNumber, category), 1, 0);
        return;
    }

    IOutputParser::stdError(line);
}

} // namespace ProjectExplorer
