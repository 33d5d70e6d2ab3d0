#pragma once

#include "startup.h"

#include <core/icore.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTimer>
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

// Starts the program with -settingspath, runs onOpened once the core is open
// and quits with 0 (2 when it never opens within 30 s).
inline int runVortaneUntilOpened(const QByteArray &program, const QString &settingsPath,
                                 const std::function<void()> &onOpened)
{
    return runVortaneWith(program, {"-settingspath", settingsPath}, [onOpened] {
        QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [onOpened] {
            QTimer::singleShot(0, qApp, [onOpened] {
                onOpened();
                QCoreApplication::exit(0);
            });
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });
}

} // namespace TestLib
