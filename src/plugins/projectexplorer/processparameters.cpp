#include "processparameters.h"

#include <utils/fileutils.h>
#include <utils/hostosinfo.h>
#include <utils/macroexpander.h>
#include <utils/orbprocess.h>

#include <QDir>
#include <QFileInfo>

namespace ProjectExplorer {

void ProcessParameters::setCommand(const QString &cmd)
{
    m_command = cmd;
    m_effectiveCommand.clear();
}

void ProcessParameters::setArguments(const QString &arguments)
{
    m_arguments = arguments;
    m_effectiveArguments.clear();
}

void ProcessParameters::setWorkingDirectory(const QString &workingDirectory)
{
    m_workingDirectory = workingDirectory;
    m_effectiveWorkingDirectory.clear();
}

QString ProcessParameters::expanded(const QString &text) const
{
    return m_macroExpander ? m_macroExpander->expand(text) : text;
}

QString ProcessParameters::effectiveWorkingDirectory() const
{
    if (m_effectiveWorkingDirectory.isEmpty()) {
        const QString wd = m_environment.expandVariables(expanded(m_workingDirectory));
        m_effectiveWorkingDirectory = QDir::cleanPath(wd);
    }
    return m_effectiveWorkingDirectory;
}

// PATH wins over the working directory, so that a bare "make" never runs a
// program of that name from the checked-out tree.
QString ProcessParameters::effectiveCommand() const
{
    if (m_effectiveCommand.isEmpty()) {
        const QString cmd = expanded(m_command);
        Utils::FileName found = m_environment.searchInPath(cmd);
        if (found.isEmpty())
            found = m_environment.searchInPath(cmd, {effectiveWorkingDirectory()});
        m_effectiveCommand = found.isEmpty() ? cmd : found.toString();
    }
    return m_effectiveCommand;
}

// Macro values are quoted by the host's rules: a value with blanks, quotes or
// shell characters stays one literal argument.
QString ProcessParameters::effectiveArguments() const
{
    if (m_effectiveArguments.isEmpty()) {
        m_effectiveArguments = m_macroExpander ? m_macroExpander->expandProcessArgs(m_arguments)
                                               : m_arguments;
    }
    return m_effectiveArguments;
}

QString ProcessParameters::prettyCommand() const
{
    return QFileInfo(expanded(m_command)).fileName();
}

QString ProcessParameters::prettyArguments() const
{
    const QString args = effectiveArguments();
    const QString workDir = effectiveWorkingDirectory();
    Utils::OrbProcess::ArgumentError error = Utils::OrbProcess::NoArgumentError;
    const Utils::OrbProcess::Arguments prepared = Utils::OrbProcess::prepareArguments(
                args, &error, Utils::HostOsInfo::hostOs(), &m_environment, &workDir);
    if (error != Utils::OrbProcess::NoArgumentError)
        return args;
    return prepared.toDisplayText();
}

QString ProcessParameters::summary(const QString &displayName) const
{
    return QString::fromLatin1("<b>%1:</b> %2 %3")
            .arg(displayName.toHtmlEscaped(),
                 Utils::OrbProcess::quoteArgument(prettyCommand(), Utils::HostOsInfo::hostOs())
                         .toHtmlEscaped(),
                 prettyArguments().toHtmlEscaped());
}

void ProcessParameters::resolveAll()
{
    effectiveCommand();
    effectiveArguments();
    effectiveWorkingDirectory();
}

} // namespace ProjectExplorer
