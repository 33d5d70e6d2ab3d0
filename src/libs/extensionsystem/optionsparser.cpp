/*
 * Walks the command line once and hands each token to a chain of checks until one claims it. A
 * check returns true when the token was its own, even if handling it failed; failure is tracked
 * separately in m_hasError, which ends the loop. Results go to the plugin manager's argument list,
 * the plugin specs and the caller's map of application options.
 */
#include "optionsparser.h"

#include "pluginmanager_p.h"
#include "pluginspec_p.h"

#include <QCoreApplication>

namespace ExtensionSystem::Internal {

PluginOptionParser::PluginOptionParser(const QStringList &args,
                                       const QMap<QString, bool> &appOptions,
                                       QMap<QString, QString> *foundAppOptions,
                                       QString *errorString,
                                       PluginManagerPrivate *pmPrivate)
    : m_args(args)
    , m_appOptions(appOptions)
    , m_foundAppOptions(foundAppOptions)
    , m_errorString(errorString)
    , m_pmPrivate(pmPrivate)
    , m_it(args.constBegin())
    , m_end(args.constEnd())
{
}

bool PluginOptionParser::parse()
{
    // The first entry is the program; nextToken() steps over it.
    if (m_errorString)
        m_errorString->clear();
    if (m_foundAppOptions)
        m_foundAppOptions->clear();
    // Drops arguments left by an earlier parse, so that only this command line counts.
    m_pmPrivate->arguments.clear();

    while (!m_hasError) {
        if (!nextToken())
            break;
        if (checkForEndOfOptions())
            break;
        // The order matters. The manager's own options win over application options, and those
        // over plugin options of the same name. The unknown-option check must stay last, because
        // it claims anything that starts with a dash.
        if (checkForLoadOption() || checkForNoLoadOption() || checkForProfilingOption()
            || checkForAppOption() || checkForPluginOption() || checkForUnknownOption()) {
            continue;
        }
        // Reached only by tokens without a leading dash that nobody claimed, such as file names.
        m_pmPrivate->arguments.append(m_currentArg);
    }
    // Done once after the loop, since several load options may each have changed what is enabled.
    if (m_isDependencyRefreshNeeded)
        m_pmPrivate->resolveAllDependencies();
    return !m_hasError;
}

bool PluginOptionParser::nextToken(TokenType type)
{
    // The first comparison keeps the iterator from moving past the end, both for an empty list and
    // when called again after the last token.
    if (m_it == m_end || ++m_it == m_end) {
        if (type == RequiredToken) {
            // m_currentArg still holds the option here, because it is replaced only after a
            // successful step.
            setError(QCoreApplication::translate("PluginManager",
                                                 "The option %1 requires an argument.")
                         .arg(m_currentArg));
        }
        return false;
    }
    m_currentArg = *m_it;
    return true;
}

bool PluginOptionParser::checkForEndOfOptions()
{
    if (m_currentArg != QLatin1String(endOfOptionsOption))
        return false;
    // Everything after the marker is taken literally: in "app -- -load x" the arguments become
    // "-load" and "x", and no plugin is touched.
    while (nextToken())
        m_pmPrivate->arguments.append(m_currentArg);
    return true;
}

bool PluginOptionParser::checkForLoadOption()
{
    return checkForForcingOption(loadOption, true);
}

bool PluginOptionParser::checkForNoLoadOption()
{
    return checkForForcingOption(noLoadOption, false);
}

// "-load" forces one plugin or all on; their required dependencies follow
// through indirect enabling. "-noload" forces them off together with every
// plugin that requires them.
bool PluginOptionParser::checkForForcingOption(const char *option, bool enable)
{
    if (m_currentArg != QLatin1String(option))
        return false;
    // Returns true although the argument is missing: the option was recognised, and the error
    // already set stops the loop.
    if (!nextToken(RequiredToken))
        return true;
    QVector<PluginSpec *> specs;
    // "all" is tested before the lookup, so it can't name a single plugin. It needs no search for
    // dependents, as the list already holds every plugin.
    if (m_currentArg == QLatin1String("all")) {
        specs = m_pmPrivate->pluginSpecs;
    } else if (PluginSpec *spec = namedPlugin()) {
        specs.append(spec);
        if (!enable) {
            const QSet<PluginSpec *> dependents = m_pmPrivate->pluginsRequiring(spec);
            // If B requires A, "-noload A" collects A first and then B.
            specs += QVector<PluginSpec *>(dependents.cbegin(), dependents.cend());
        }
    } else {
        return true;
    }
    for (PluginSpec *spec : qAsConst(specs)) {
        if (enable)
            PluginSpecPrivate::get(spec)->setForceEnabled(true);
        else
            PluginSpecPrivate::get(spec)->setForceDisabled(true);
    }
    m_isDependencyRefreshNeeded = true;
    return true;
}

// Looks up the current token as a plugin name. On null the error is already set, so the caller
// just has to stop.
PluginSpec *PluginOptionParser::namedPlugin()
{
    PluginSpec *spec = m_pmPrivate->pluginByName(m_currentArg);
    if (!spec) {
        setError(QCoreApplication::translate("PluginManager", "The plugin \"%1\" does not exist.")
                     .arg(m_currentArg));
    }
    return spec;
}

bool PluginOptionParser::checkForProfilingOption()
{
    if (m_currentArg != QLatin1String(profileOption))
        return false;
    m_pmPrivate->initProfiling();
    return true;
}

bool PluginOptionParser::checkForAppOption()
{
    if (!m_appOptions.contains(m_currentArg))
        return false;
    // Copied because nextToken() overwrites m_currentArg with the argument, while the option is
    // still needed as the key.
    const QString option = m_currentArg;
    QString argument;
    // Stored even when its argument is missing and the parse fails.
    if (m_appOptions.value(option) && nextToken(RequiredToken))
        argument = m_currentArg;
    // A repeated option replaces its earlier entry, so the last argument wins.
    if (m_foundAppOptions)
        m_foundAppOptions->insert(option, argument);
    return true;
}

// The first plugin in list order that describes the option gets it; later plugins with the same
// option name never see it.
bool PluginOptionParser::checkForPluginOption()
{
    for (PluginSpec *spec : qAsConst(m_pmPrivate->pluginSpecs)) {
        const QVector<PluginArgumentDescription> descriptions = spec->argumentDescriptions();
        for (const PluginArgumentDescription &description : descriptions) {
            if (description.name != m_currentArg)
                continue;
            spec->addArgument(m_currentArg);
            // An empty parameter description marks a plain switch. Otherwise the value follows the
            // option as a separate entry, so "-color red" adds "-color" and then "red".
            if (!description.parameter.isEmpty() && nextToken(RequiredToken))
                spec->addArgument(m_currentArg);
            return true;
        }
    }
    return false;
}

bool PluginOptionParser::checkForUnknownOption()
{
    if (!m_currentArg.startsWith(QLatin1Char('-')))
        return false;
    // A lone "-" ends up here too and is reported as unknown.
    setError(QCoreApplication::translate("PluginManager", "Unknown option %1").arg(m_currentArg));
    return true;
}

void PluginOptionParser::setError(const QString &message)
{
    if (m_errorString)
        *m_errorString = message;
    m_hasError = true;
}

} // namespace ExtensionSystem::Internal
