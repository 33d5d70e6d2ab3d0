/*
 * Declares the kit aspect that stores a debugger id in a kit, repairs and validates it, and offers
 * static accessors for a given kit. The accessors read the kit through debugger(), while
 * setDebugger() writes the value without checking it, so an unknown id shows only on a later
 * lookup.
 */
#pragma once

#include "debuggeritem.h"

#include <projectexplorer/kitinformation.h>

namespace Debugger {

// The debugger of a kit, stored as the id of a configured debugger.
class DebuggerKitInformation : public ProjectExplorer::KitInformation
{
    Q_OBJECT

public:
    // Distinct bits, so that one check can report several problems, such as ErrorNotFound with
    // ErrorRelativePath.
    enum ConfigurationError {
        NoConfigurationError = 0,
        ErrorNoDebugger = 1,
        ErrorNotFound = 2,
        ErrorNotExecutable = 4,
        ErrorRelativePath = 8
    };
    Q_DECLARE_FLAGS(ConfigurationErrors, ConfigurationError)

    DebuggerKitInformation();

    QVariant defaultValue(const ProjectExplorer::Kit *k) const override;
    QList<ProjectExplorer::Task> validate(const ProjectExplorer::Kit *k) const override;
    void fix(ProjectExplorer::Kit *k) override;
    void setup(ProjectExplorer::Kit *k) override;
    ItemList toUserOutput(const ProjectExplorer::Kit *k) const override;
    ProjectExplorer::KitConfigWidget *createConfigWidget(ProjectExplorer::Kit *k) const override;
    void addToMacroExpander(ProjectExplorer::Kit *kit, Utils::MacroExpander *expander) const override;

    static Core::Id id();
    // Null when the kit has no debugger, still holds the map form, or names an id the registry
    // does not know.
    static const DebuggerItem *debugger(const ProjectExplorer::Kit *kit);
    static void setDebugger(ProjectExplorer::Kit *kit, const QVariant &id);
    static ConfigurationErrors configurationErrors(const ProjectExplorer::Kit *kit);
    static QList<ProjectExplorer::Task> validateDebugger(const ProjectExplorer::Kit *kit);
    static bool isValidDebugger(const ProjectExplorer::Kit *kit);
    static Utils::FileName debuggerCommand(const ProjectExplorer::Kit *kit);
    static int engineType(const ProjectExplorer::Kit *kit);
    static QString version(const ProjectExplorer::Kit *kit);
    static QString displayString(const ProjectExplorer::Kit *kit);
};

} // namespace Debugger

// Lets | on two enumerators give the flags type; it has to stand outside the class that declares
// the flags.
Q_DECLARE_OPERATORS_FOR_FLAGS(Debugger::DebuggerKitInformation::ConfigurationErrors)
