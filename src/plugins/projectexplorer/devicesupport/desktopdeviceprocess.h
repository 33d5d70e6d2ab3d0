/*
 * Declares a device process that works through a single QProcess, so that code written against the
 * DeviceProcess interface can also run programs on the local machine.
 */
#pragma once

#include "deviceprocess.h"

namespace ProjectExplorer {
namespace Internal {

// A QProcess behind the device process interface.
class DesktopDeviceProcess : public DeviceProcess
{
    Q_OBJECT

public:
    DesktopDeviceProcess(const IDevice::ConstPtr &device, QObject *parent = nullptr);

    void start(const QString &executable, const QStringList &arguments) override;
    void interrupt() override;
    void terminate() override;
    void kill() override;

    QProcess::ProcessState state() const override;
    QProcess::ExitStatus exitStatus() const override;
    int exitCode() const override;
    QString errorString() const override;

    Utils::Environment environment() const override;
    void setEnvironment(const Utils::Environment &env) override;
    void setWorkingDirectory(const QString &directory) override;

    QByteArray readAllStandardOutput() override;
    QByteArray readAllStandardError() override;

    qint64 write(const QByteArray &data) override;

private:
    // The pointer itself is const, so the constructor has to set it in its initializer list, and
    // the same QProcess serves this object from then on.
    QProcess * const m_process;
};

} // namespace Internal
} // namespace ProjectExplorer
