/*
 * Builds the help, version and core failure texts as strings; the show functions pass the first
 * two to a preformatted box, while the failure message is left to the caller to display. The
 * plugin manager writes its lines to the same stream, so the help passes it the same column
 * positions.
 */
#include "startuptexts.h"

#include "messageboxes.h"

#include <extensionsystem/pluginmanager.h>
#include <extensionsystem/pluginspec.h>

#include <QCoreApplication>
#include <QTextStream>

using namespace ExtensionSystem;

namespace {

const int optionIndentation = 4;
// Counted from the start of the line, not from the option.
const int descriptionIndentation = 34;

struct UsageLine
{
    const char *option;
    const char *description;
};

// Not translated: the texts name the command line as typed.
const UsageLine usageLines[] = {
    {"-help", "Display this help"},
    {"-version", "Display program version"},
    {"-client", "Attempt to connect to already running first instance"},
    {"-settingspath <path>", "Override the default path where user settings are stored"},
    {"-pid <pid>", "Attempt to connect to instance given by pid"},
    {"-block", "Block until editor is closed"},
    {"-pluginpath <path>", "Add a custom search path for plugins"},
};

} // namespace

QString usageText(const QString &executableName)
{
    QString text;
    QTextStream str(&text);
    str << "Usage: " << executableName << " [OPTION]... [FILE]...\n"
        << "Options:\n";
    for (const UsageLine &line : usageLines) {
        // The option is padded to 34 - 4 = 30 characters: "-version" has 8 and gets 22 spaces. A
        // longer option would not be cut, and its description would follow without a gap.
        str << QString(optionIndentation, QLatin1Char(' '))
            << QString::fromLatin1(line.option)
                   .leftJustified(descriptionIndentation - optionIndentation)
            << line.description << '\n';
    }
    PluginManager::formatOptions(str, optionIndentation, descriptionIndentation);
    PluginManager::formatPluginOptions(str, optionIndentation, descriptionIndentation);
    str.flush();
    return text;
}

// coreSpec is read without a check, so it must not be null; runInApplication gets here only after
// coreIsUsable has accepted it.
QString versionText(const PluginSpec *coreSpec)
{
    QString text;
    QTextStream str(&text);
    str << '\n' << "Vortane" << ' ' << coreSpec->version() << " based on Qt " << qVersion()
        << "\n\n";
    PluginManager::formatPluginVersions(str);
    str << '\n' << coreSpec->copyright() << '\n';
    str.flush();
    return text;
}

void showUsageText(const QString &executableName)
{
    showPreformattedBox(usageText(executableName));
}

void showVersionText(const PluginSpec *coreSpec)
{
    showPreformattedBox(versionText(coreSpec));
}

QString coreLoadFailureMessage(const QString &reason)
{
    // The reason goes in after the lookup, so the text to translate stays constant.
    return QCoreApplication::translate("Application", "Failed to load core: %1").arg(reason);
}
