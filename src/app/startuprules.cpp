/*
 * Holds start-up decisions that need no plugin: which arguments to take out early, whether to
 * scale, how many pool threads to allow, and where data and plugins lie. The path functions ask
 * for the executable's folder, so the application object must exist before they are called.
 */
#include "startuprules.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

QString withForwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

ArgumentScan scanArguments(QStringList *arguments)
{
    ArgumentScan scan;
    // No increment here, because a removal moves the next argument to index i. The list app,
    // -settingspath, C:\a, -test becomes app, -test, with settingsPath C:/a.
    for (int i = 0; i < arguments->size(); ) {
        const QString argument = arguments->at(i);
        if (argument == QLatin1String("-settingspath")) {
            arguments->removeAt(i);
            // An option given last has no value: it is dropped and the scan result stays as it
            // was.
            if (i == arguments->size())
                break;
            scan.settingsPath = withForwardSlashes(arguments->takeAt(i));
        } else if (argument == QLatin1String("-pluginpath")) {
            arguments->removeAt(i);
            if (i == arguments->size())
                break;
            scan.customPluginPaths.append(withForwardSlashes(arguments->takeAt(i)));
        } else {
            if (argument == QLatin1String("-test"))
                scan.testMode = true;
            ++i;
        }
    }
    return scan;
}

bool highDpiScalingWanted()
{
    return !qEnvironmentVariableIsSet("QT_DEVICE_PIXEL_RATIO")
            && !qEnvironmentVariableIsSet("QT_AUTO_SCREEN_SCALE_FACTOR")
            && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
            && !qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS");
}

int globalThreadPoolMaximum(int defaultMaximum)
{
    // A default of 1 doubles to 2 and is raised to 4; 8 gives 16.
    const int doubled = 2 * defaultMaximum;
    return doubled <= 4 ? 4 : doubled;
}

QString installationDataPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/../share/vortane");
}

QStringList defaultPluginSearchPaths()
{
    // canonicalPath resolves the ".." and symbolic links, and is empty when the folder does not
    // exist.
    const QString rootPath = QDir(QCoreApplication::applicationDirPath()
                                  + QLatin1String("/..")).canonicalPath();
    const QString dataPath = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {rootPath + QLatin1String("/NOT_USED/vortane/plugins"),
            dataPath + QLatin1String("/SkelbProject/vortane/plugins/3.6.1")};
}
