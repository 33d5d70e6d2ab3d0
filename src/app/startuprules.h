#pragma once

#include <QString>
#include <QStringList>

// What the start-up takes from the command line before the plugin manager
// sees it.
struct ArgumentScan
{
    QString settingsPath;
    QStringList customPluginPaths;
    bool testMode = false;
};

// Removes "-settingspath" and "-pluginpath" with their values from the
// arguments; "-test" stays for the option parser.
ArgumentScan scanArguments(QStringList *arguments);

// Qt follows any scaling variable the user set; otherwise we scale.
bool highDpiScalingWanted();

// Background work of all plugins shares the global pool, so it gets twice the
// default, and never fewer than four threads.
int globalThreadPoolMaximum(int defaultMaximum);

// The installation's data folder, relative to the executable.
QString installationDataPath();

QStringList defaultPluginSearchPaths();
