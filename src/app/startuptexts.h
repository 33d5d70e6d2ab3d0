#pragma once

#include <QString>

namespace ExtensionSystem { class PluginSpec; }

// The option help: the application's own options, then those of the plugin
// manager and of the plugins.
QString usageText(const QString &executableName);
// The application's and every plugin's version, and the Core copyright.
QString versionText(const ExtensionSystem::PluginSpec *coreSpec);

void showUsageText(const QString &executableName);
void showVersionText(const ExtensionSystem::PluginSpec *coreSpec);

QString coreLoadFailureMessage(const QString &reason);
