#pragma once

#include "idevice.h"

#include <QProcess>
#include <QStringList>

namespace Utils { class Environment; }

namespace ProjectExplorer {

// One program started on a device; made by IDevice::createProcess, so callers
// need not know what kind of device runs it.
class DeviceProcess : public QObject
{
    Q_OBJECT

public:
    ~DeviceProcess() override;

    virtual void start(const QString &executable, const QStringList &arguments) = 0;
    virtual void interrupt() = 0;
    virtual void terminate() = 0;
    virtual void kill() = 0;

    virtual QProcess::ProcessState state() const = 0;
    virtual QProcess::ExitStatus exitStatus() const = 0;
    virtual int exitCode() const = 0;
    virtual QString errorString() const = 0;

    // Both apply to the next start.
    virtual Utils::Environment environment() const = 0;
    virtual void setEnvironment(const Utils::Environment &env) = 0;
    virtual void setWorkingDirectory(const QString &directory) = 0;

    virtual QByteArray readAllStandardOutput() = 0;
    virtual QByteArray readAllStandardError() = 0;

    virtual qint64 write(const QByteArray &data) = 0;

signals:
    void started();
    void finished();
    void error(QProcess::ProcessError error);

    void readyReadStandardOutput();
    void readyReadStandardError();

protected:
    explicit DeviceProcess(const IDevice::ConstPtr &device, QObject *parent = nullptr);

    IDevice::ConstPtr device() const;

private:
    // Keeps the device alive as long as the process object.
    const IDevice::ConstPtr m_device;
};

} // namespace ProjectExplorer
