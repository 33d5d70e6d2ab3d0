#pragma once

#include "startup.h"

#include <core/icore.h>
#include <projectexplorer/projectexplorerplugin.h>

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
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

// Runs action delayMs after the start-up has finished. The files and session
// named on the command line open from a queued call to the project explorer
// plugin after coreOpened, which first lets pending events run: a timer
// started at coreOpened can fire in there, before they are open. Once that
// call has been delivered, the next time the event loop is about to wait it
// has returned.
inline void afterStartUp(int delayMs, const std::function<void()> &action)
{
    class StartUpWatcher : public QObject
    {
    public:
        StartUpWatcher(int delayMs, const std::function<void()> &action)
            : QObject(qApp), m_delayMs(delayMs), m_action(action)
        {
            ProjectExplorer::ProjectExplorerPlugin::instance()->installEventFilter(this);
            connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                    this, &StartUpWatcher::loopWaits);
        }

        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall)
                m_restoreDelivered = true;
            return false;
        }

    private:
        void loopWaits()
        {
            if (!m_restoreDelivered || m_done)
                return;
            m_done = true;
            QTimer::singleShot(m_delayMs, qApp, m_action);
            deleteLater();
        }

        int m_delayMs;
        std::function<void()> m_action;
        bool m_restoreDelivered = false;
        bool m_done = false;
    };
    QObject::connect(Core::ICore::instance(), &Core::ICore::coreOpened, qApp, [delayMs, action] {
        new StartUpWatcher(delayMs, action);
    });
}

// Starts the program with -settingspath, runs onOpened once the start-up is done
// and quits with 0 (2 when it never opens within 30 s).
inline int runVortaneUntilOpened(const QByteArray &program, const QString &settingsPath,
                                 const std::function<void()> &onOpened)
{
    return runVortaneWith(program, {"-settingspath", settingsPath}, [onOpened] {
        afterStartUp(0, [onOpened] {
            onOpened();
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(2); });
    });
}

} // namespace TestLib
