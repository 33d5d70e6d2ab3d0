/*
 * Registers the variables that describe the current project, its kit, its build configuration and
 * the session with the global macro expander. What is handed over are callbacks, not values: they
 * look up the current state whenever they run, so a switch of project or session needs no new
 * registration. The project lookups start at the project tree and go through the active target,
 * and a gap on the way gives an empty text, or "unknown" for the build type. The session variables
 * ask the session manager instead.
 */
#include "projectexplorervariables.h"

#include "buildconfiguration.h"
#include "kit.h"
#include "project.h"
#include "projecttree.h"
#include "sessionmanager.h"
#include "target.h"

#include <core/idocument.h>
#include <utils/macroexpander.h>

#include <QCoreApplication>

namespace ProjectExplorer {
namespace Internal {

namespace {

// Looks the text up under the plugin class's translation context, since a free function has no
// context of its own. A text changed here no longer matches its translation and appears as
// written.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::ProjectExplorerPlugin", text);
}

// The variables follow the tree's current project, not the startup project.
Kit *currentKit()
{
    // Null at either step, no current project or no active target, ends in a null kit, which the
    // callers turn into an empty text.
    Project *project = ProjectTree::currentProject();
    Target *target = project ? project->activeTarget() : nullptr;
    return target ? target->kit() : nullptr;
}

// Takes the same path as currentKit, with one more way to end in null: a target that has no active
// build configuration.
BuildConfiguration *currentBuildConfiguration()
{
    Project *project = ProjectTree::currentProject();
    Target *target = project ? project->activeTarget() : nullptr;
    return target ? target->activeBuildConfiguration() : nullptr;
}

// Goes from the active session's name to its file on each call, so the result follows a change of
// session.
QString sessionFile()
{
    return SessionManager::sessionNameToFileName(SessionManager::activeSession()).toString();
}

} // namespace

void registerProjectExplorerVariables()
{
    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    // One callback serves the whole group of file variables under this prefix. A project may lack
    // a document, so both pointers are tested before the path is read.
    expander->registerFileVariables("CurrentProject", tr("Current project's main file."), [] {
        Project *project = ProjectTree::currentProject();
        Core::IDocument *document = project ? project->document() : nullptr;
        return document ? document->filePath().toString() : QString();
    });
    expander->registerVariable(
            "CurrentProject:BuildPath",
            tr("Full build path of the current project's active build configuration."), [] {
        // Callbacks can run at times when no project is open, hence the null test here and in the
        // callbacks below.
        BuildConfiguration *bc = currentBuildConfiguration();
        return bc ? bc->buildDirectory().toUserOutput() : QString();
    });
    expander->registerVariable("CurrentProject:Name", tr("The name of the current project."), [] {
        Project *project = ProjectTree::currentProject();
        return project ? project->displayName() : QString();
    });
    expander->registerVariable("CurrentKit:Name", tr("The name of the currently active kit."), [] {
        Kit *kit = currentKit();
        return kit ? kit->displayName() : QString();
    });
    expander->registerVariable(
            "CurrentKit:FileSystemName",
            tr("The name of the currently active kit as a filesystem-friendly version."), [] {
        Kit *kit = currentKit();
        return kit ? kit->fileSystemFriendlyName() : QString();
    });
    expander->registerVariable("CurrentKit:Id", tr("The ID of the currently active kit."), [] {
        Kit *kit = currentKit();
        return kit ? kit->id().toString() : QString();
    });
    // Kept for stored tool settings; the device details are not offered here.
    const auto empty = [] { return QString(); };
    // The four device variables share one callback that returns an empty text. Their names stay
    // known to the expander, so a stored text that uses them still expands, with nothing in their
    // place.
    expander->registerVariable(
            "CurrentDevice:HostAddress",
            tr("The host address of the device in the currently active kit."), empty);
    expander->registerVariable(
            "CurrentDevice:SshPort",
            tr("The SSH port of the device in the currently active kit."), empty);
    expander->registerVariable(
            "CurrentDevice:UserName",
            tr("The username with which to log into the device in the currently active kit."),
            empty);
    expander->registerVariable(
            "CurrentDevice:PrivateKeyFile",
            tr("The private key file with which to authenticate when logging into the device "
               "in the currently active kit."), empty);
    expander->registerVariable(
            "CurrentBuild:Name", tr("The currently active build configuration's name."), [] {
        BuildConfiguration *bc = currentBuildConfiguration();
        return bc ? bc->displayName() : QString();
    });
    expander->registerVariable(
            "CurrentBuild:Type", tr("The currently active build configuration's type."), [] {
        BuildConfiguration *bc = currentBuildConfiguration();
        // Without a build configuration the switch runs on Unknown and so reaches the default
        // branch, as does a type not listed here. The results are fixed, untranslated words,
        // because commands and paths may be built from them: a debug configuration gives "debug",
        // no project at all gives "unknown".
        switch (bc ? bc->buildType() : BuildConfiguration::Unknown) {
        case BuildConfiguration::Debug: return QString("debug");
        case BuildConfiguration::Profile: return QString("profile");
        case BuildConfiguration::Release: return QString("release");
        default: return QString("unknown");
        }
    });
    // Both prefixes get the same description and the same callback, so a file variable gives the
    // same result under "Session" and "CurrentSession". They differ in the last argument alone.
    const QString sessionHeading = tr("File where current session is saved.");
    expander->registerFileVariables("Session", sessionHeading, sessionFile);
    expander->registerFileVariables("CurrentSession", sessionHeading, sessionFile, false);
    const QString nameText = tr("Name of current session.");
    // The static function itself is the callback, so the name is read at expansion and not at
    // registration.
    expander->registerVariable("Session:Name", nameText, &SessionManager::activeSession);
    expander->registerVariable("CurrentSession:Name", nameText, &SessionManager::activeSession,
                               false);
}

} // namespace Internal
} // namespace ProjectExplorer
