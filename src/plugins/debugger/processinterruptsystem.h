#pragma once

#include <QString>
#include <QStringList>

namespace Debugger::Internal {

// The system calls that breaking into a local process needs. Abstract so that
// tests can stand in for the operating system.
class ProcessInterruptSystem
{
public:
    ProcessInterruptSystem() = default;
    virtual ~ProcessInterruptSystem();

    // A handle for breaking into the process, or null; lastErrorMessage() says why.
    virtual void *openProcess(qint64 processId) = 0;
    // The system's text for the error of the last failed open or break.
    virtual QString lastErrorMessage() const = 0;
    virtual bool debugBreakProcess(void *processHandle) = 0;
    // Whether the process is a 32-bit one on 64-bit Windows; false when unknown.
    virtual bool isWow64Process(void *processHandle) = 0;
    virtual void closeProcess(void *processHandle) = 0;
    virtual QString applicationDirPath() const = 0;
    // Runs the program to its end, its output going to our own; its exit code,
    // or -2 when it could not be started.
    virtual int runHelper(const QString &program, const QStringList &arguments) = 0;

    // The calls of the operating system we run on.
    static ProcessInterruptSystem &host();

private:
    Q_DISABLE_COPY(ProcessInterruptSystem)
};

} // namespace Debugger::Internal
