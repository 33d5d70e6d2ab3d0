#include "desktopdeviceprocess.h"

#include <utils/environment.h>
#include <utils/orbassert.h>

namespace ProjectExplorer {
namespace Internal {

DesktopDeviceProcess::DesktopDeviceProcess(const IDevice::ConstPtr &device, QObject *parent)
    : DeviceProcess(device, parent), m_process(new QProcess(this))
{
    connect(m_process, &QProcess::errorOccurred, this, &DeviceProcess::error);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &DeviceProcess::finished);
    connect(m_process, &QProcess::readyReadStandardOutput,
            this, &DeviceProcess::readyReadStandardOutput);
    connect(m_process, &QProcess::readyReadStandardError,
            this, &DeviceProcess::readyReadStandardError);
    connect(m_process, &QProcess::started, this, &DeviceProcess::started);
}

void DesktopDeviceProcess::start(const QString &executable, const QStringList &arguments)
{
    ORB_ASSERT(m_process->state() == QProcess::NotRunning, return);
    m_process->start(executable, arguments);
}

// The outcome is not awaited: there is nobody to report it to.
void DesktopDeviceProcess::interrupt()
{
    device()->signalOperation()->interruptProcess(qint64(m_process->processId()));
}

void DesktopDeviceProcess::terminate()
{
    m_process->terminate();
}

void DesktopDeviceProcess::kill()
{
    m_process->kill();
}

QProcess::ProcessState DesktopDeviceProcess::state() const
{
    return m_process->state();
}

QProcess::ExitStatus DesktopDeviceProcess::exitStatus() const
{
    return m_process->exitStatus();
}

int DesktopDeviceProcess::exitCode() const
{
    return m_process->exitCode();
}

QString DesktopDeviceProcess::errorString() const
{
    return m_process->errorString();
}

Utils::Environment DesktopDeviceProcess::environment() const
{
    return Utils::Environment(m_process->processEnvironment().toStringList(), Utils::OsTypeWindows);
}

void DesktopDeviceProcess::setEnvironment(const Utils::Environment &env)
{
    m_process->setProcessEnvironment(env.toProcessEnvironment());
}

void DesktopDeviceProcess::setWorkingDirectory(const QString &directory)
{
    m_process->setWorkingDirectory(directory);
}

QByteArray DesktopDeviceProcess::readAllStandardOutput()
{
    return m_process->readAllStandardOutput();
}

QByteArray DesktopDeviceProcess::readAllStandardError()
{
    return m_process->readAllStandardError();
}

qint64 DesktopDeviceProcess::write(const QByteArray &data)
{
    return m_process->write(data);
}

} // namespace Internal
} // namespace ProjectExplorer
