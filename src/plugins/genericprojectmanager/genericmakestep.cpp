/*
 * Turns the stored make settings into a process run: init checks for a build configuration and a
 * toolchain, fills the process parameters and sets up the output parsers, then leaves the rest to
 * the base class. makeCommand and allArguments build the command line, and the step's panel calls
 * both for its preview. The settings travel through fromMap, toMap and the copying constructor, so
 * a new setting has to be added in all three.
 */
#include "genericmakestep.h"

#include "genericmakestepconfigwidget.h"

#include <projectexplorer/buildconfiguration.h>
#include <projectexplorer/gnumakeparser.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/target.h>
#include <projectexplorer/task.h>
#include <projectexplorer/toolchain.h>
#include <projectexplorer/toolchainkitinformation.h>
#include <utils/hostosinfo.h>
#include <utils/orbprocess.h>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

// The keys below name values in saved settings, so changing one loses what is stored under it. The
// id is repeated in genericmakestepfactory.cpp and must match there.
const char GENERIC_MS_ID[] = "GenericProjectManager.GenericMakeStep";
const char BUILD_TARGETS_KEY[] = "GenericProjectManager.GenericMakeStep.BuildTargets";
const char MAKE_ARGUMENTS_KEY[] = "GenericProjectManager.GenericMakeStep.MakeArguments";
const char MAKE_COMMAND_KEY[] = "GenericProjectManager.GenericMakeStep.MakeCommand";
const char CLEAN_KEY[] = "GenericProjectManager.GenericMakeStep.Clean";

} // namespace

GenericMakeStep::GenericMakeStep(BuildStepList *parent)
    : AbstractProcessStep(parent, Core::Id(GENERIC_MS_ID))
{
    setDefaultDisplayName(tr("Make"));
}

GenericMakeStep::GenericMakeStep(BuildStepList *parent, GenericMakeStep *source)
    : AbstractProcessStep(parent, source),
      m_buildTargets(source->m_buildTargets),
      m_makeArguments(source->m_makeArguments),
      m_makeCommand(source->m_makeCommand),
      m_clean(source->m_clean)
{
    setDefaultDisplayName(tr("Make"));
}

// A missing key gives an empty list, an empty string or false. Whether the restore succeeds is up
// to the base class alone.
bool GenericMakeStep::fromMap(const QVariantMap &map)
{
    m_buildTargets = map.value(QLatin1String(BUILD_TARGETS_KEY)).toStringList();
    m_makeArguments = map.value(QLatin1String(MAKE_ARGUMENTS_KEY)).toString();
    m_makeCommand = map.value(QLatin1String(MAKE_COMMAND_KEY)).toString();
    m_clean = map.value(QLatin1String(CLEAN_KEY)).toBool();
    return AbstractProcessStep::fromMap(map);
}

QVariantMap GenericMakeStep::toMap() const
{
    QVariantMap map = AbstractProcessStep::toMap();
    map.insert(QLatin1String(BUILD_TARGETS_KEY), m_buildTargets);
    map.insert(QLatin1String(MAKE_ARGUMENTS_KEY), m_makeArguments);
    map.insert(QLatin1String(MAKE_COMMAND_KEY), m_makeCommand);
    map.insert(QLatin1String(CLEAN_KEY), m_clean);
    return map;
}

BuildConfiguration *GenericMakeStep::effectiveBuildConfiguration() const
{
    if (BuildConfiguration *bc = buildConfiguration())
        return bc;
    return target() ? target()->activeBuildConfiguration() : nullptr;
}

// Both checks run before giving up, so that one attempt reports a missing configuration and a
// missing toolchain together.
bool GenericMakeStep::init()
{
    BuildConfiguration *bc = effectiveBuildConfiguration();
    if (!bc)
        emit addTask(Task::buildConfigurationMissingTask());

    ToolChain *tc = target() ? ToolChainKitInformation::toolChain(target()->kit()) : nullptr;
    if (!tc)
        emit addTask(Task::compilerMissingTask());

    if (!bc || !tc) {
        emitFaultyConfigurationMessage();
        return false;
    }

    ProcessParameters *pp = processParameters();
    pp->setMacroExpander(bc->macroExpander());
    pp->setWorkingDirectory(bc->buildDirectory().toString());
    // Untranslated compiler messages for the parsers; the build
    // configuration's own environment stays as the user set it.
    Utils::Environment env = bc->environment();
    env.set(QLatin1String("LC_ALL"), QLatin1String("C"));
    pp->setEnvironment(env);
    pp->setCommand(makeCommand(bc->environment()));
    pp->setArguments(allArguments());
    // Comes after the expander, directory, environment, command and arguments, because it resolves
    // the command line from them.
    pp->resolveAll();

    setIgnoreReturnValue(m_clean);

    // Sets the first parser of the chain, to which the kit's parser is appended. The working
    // directory follows once the chain is complete.
    setOutputParser(new GnuMakeParser);
    // A target's kit can go while the target still builds.
    if (IOutputParser *parser = target()->kit() ? target()->kit()->createOutputParser() : nullptr)
        appendOutputParser(parser);
    outputParser()->setWorkingDirectory(pp->effectiveWorkingDirectory());

    return AbstractProcessStep::init();
}

void GenericMakeStep::run(QFutureInterface<bool> &fi)
{
    AbstractProcessStep::run(fi);
}

BuildStepConfigWidget *GenericMakeStep::createConfigWidget()
{
    return new GenericMakeStepConfigWidget(this);
}

bool GenericMakeStep::immutable() const
{
    return false;
}

bool GenericMakeStep::runInGuiThread() const
{
    // run() is called on the GUI thread, so work added to it must not block.
    return true;
}

bool GenericMakeStep::buildsTarget(const QString &target) const
{
    return m_buildTargets.contains(target);
}

// Switching on a target that is already listed, or off one that is not, changes nothing. New
// targets go to the end, and make gets them in that order.
void GenericMakeStep::setBuildTarget(const QString &target, bool on)
{
    const bool builds = buildsTarget(target);
    if (on && !builds)
        m_buildTargets.append(target);
    else if (!on && builds)
        m_buildTargets.removeOne(target);
}

void GenericMakeStep::setClean(bool clean)
{
    m_clean = clean;
}

// The user's override wins, then the toolchain of the target's kit; plain make is left for a step
// without a target or a toolchain.
QString GenericMakeStep::makeCommand(const Utils::Environment &environment) const
{
    if (!m_makeCommand.isEmpty())
        return m_makeCommand;
    if (target()) {
        if (ToolChain *tc = ToolChainKitInformation::toolChain(target()->kit()))
            return tc->makeCommand(environment);
    }
    return QLatin1String("make");
}

QString GenericMakeStep::allArguments() const
{
    // The user's arguments go in as typed and come first: -j4 with the targets all and clean gives
    // -j4 all clean.
    QString arguments = m_makeArguments;
    // The host splits the string again: quoted by its rules, a target stays
    // one argument of make and never reaches a shell as code.
    for (const QString &target : m_buildTargets)
        Utils::OrbProcess::addArg(&arguments, target, Utils::HostOsInfo::hostOs());
    return arguments;
}

} // namespace GenericProjectManager::Internal
