#pragma once

#include "startup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace TestLib {

// Keeps the runtime files of an in-process start (the single-instance socket
// among them) in a folder of the test's own; false when it cannot be made.
inline bool useOwnRuntimeFolder(const QString &path)
{
    if (!QDir().mkpath(path)
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ExeOwner)) {
        return false;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    return true;
}

// Writes keys ("group/key") into the user settings file a start with
// `-settingspath settingsPath` reads; false when it cannot be written.
inline bool writeUserSettings(const QString &settingsPath, const QVariantMap &values)
{
    const QString folder = settingsPath + QLatin1String("/SkelbProject");
    if (!QDir().mkpath(folder))
        return false;
    QSettings settings(folder + QLatin1String("/Vortane.ini"), QSettings::IniFormat);
    for (auto it = values.constBegin(), end = values.constEnd(); it != end; ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Runs the whole start-up as `program arguments...` would, in this process.
inline int runVortaneWith(const QByteArray &program, const QStringList &arguments,
                          const std::function<void()> &aboutToRunEventLoop = {})
{
    std::vector<QByteArray> storage{program};
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return runVortane(int(storage.size()), argv.data(), aboutToRunEventLoop);
}

} // namespace TestLib
