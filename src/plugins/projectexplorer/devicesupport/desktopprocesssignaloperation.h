#pragma once

#include "idevice.h"

namespace ProjectExplorer {

// Kills and interrupts local processes. Every call works synchronously and
// emits finished() before it returns.
class DesktopProcessSignalOperation : public DeviceProcessSignalOperation
{
    Q_OBJECT

public:
    DesktopProcessSignalOperation();

    void killProcess(const QString &filePath) override;
    void killProcess(qint64 pid) override;
    void interruptProcess(const QString &filePath) override;
    void interruptProcess(qint64 pid) override;

private:
    void killProcessSilently(qint64 pid);
    void interruptProcessSilently(qint64 pid);

    void appendMsgCannotKill(qint64 pid, const QString &why);
    void appendMsgCannotInterrupt(qint64 pid, const QString &why);
};

} // namespace ProjectExplorer
