#pragma once

#include <utils/environment.h>

#include <QString>

namespace Utils { class MacroExpander; }

namespace ProjectExplorer {

// The program a process step runs, as written (with macros) and as it will
// be started; the effective values are computed once and then cached.
class ProcessParameters
{
public:
    ProcessParameters() = default;

    void setCommand(const QString &cmd);
    QString command() const { return m_command; }
    void setArguments(const QString &arguments);
    QString arguments() const { return m_arguments; }
    void setWorkingDirectory(const QString &workingDirectory);
    QString workingDirectory() const { return m_workingDirectory; }

    // Set these two before asking for any effective value: they clear no cache.
    void setEnvironment(const Utils::Environment &env) { m_environment = env; }
    Utils::Environment environment() const { return m_environment; }
    void setMacroExpander(Utils::MacroExpander *mx) { m_macroExpander = mx; }
    Utils::MacroExpander *macroExpander() const { return m_macroExpander; }

    QString effectiveCommand() const;
    QString effectiveArguments() const;
    QString effectiveWorkingDirectory() const;

    QString prettyCommand() const;
    QString prettyArguments() const;
    QString summary(const QString &displayName) const;

    void resolveAll();

private:
    QString expanded(const QString &text) const;

    QString m_workingDirectory;
    QString m_command;
    QString m_arguments;
    Utils::Environment m_environment;
    Utils::MacroExpander *m_macroExpander = nullptr;

    mutable QString m_effectiveWorkingDirectory;
    mutable QString m_effectiveCommand;
    mutable QString m_effectiveArguments;
};

} // namespace ProjectExplorer
