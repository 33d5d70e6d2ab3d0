#pragma once

#include "ilocatorfilter.h"

#include <utils/orbprocess.h>

#include <QQueue>
#include <QStringList>
#include <QTextCodec>
#include <QTimer>

namespace Core {
namespace Internal {

// Runs the command line typed after "!" in the current document's folder,
// one command at a time, and writes its output to the general messages.
class ExecuteFilter : public ILocatorFilter
{
    Q_OBJECT

public:
    struct CommandRequest
    {
        QString executable;
        QString arguments;
        QString workingDirectory;
    };

    ExecuteFilter();
    ~ExecuteFilter() override;

    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                         const QString &entry) override;
    void accept(LocatorFilterEntry selection) const override;
    void refresh(QFutureInterface<void> &) override {}

private slots:
    void finished(int exitCode, QProcess::ExitStatus exitStatus);
    void readStandardOutput();
    void readStandardError();
    void runHeadCommand();

private:
    QString headCommandLine() const;
    void acceptCommand(const QString &commandLine);

    QQueue<CommandRequest> m_commandQueue;
    QStringList m_history;
    Utils::OrbProcess *m_process = nullptr;
    QTimer m_runTimer;
    int m_startCount = 0; // commands started so far
    QTextCodec::ConverterState m_stdoutState;
    QTextCodec::ConverterState m_stderrState;
};

} // namespace Internal
} // namespace Core
