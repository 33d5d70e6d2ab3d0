#pragma once

#include "buildstep.h"
#include "processparameters.h"

#include <QProcess>

#include <memory>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace Utils { class OrbProcess; }

namespace ProjectExplorer {

class IOutputParser;

// A build step that runs one external program on the GUI thread: its output
// goes line by line through the parser chain to the compile output, and the
// issues found get file names resolved against the project's files.
// Subclasses fill in processParameters() and the parsers in init().
class AbstractProcessStep : public BuildStep
{
    Q_OBJECT

public:
    bool init() override;
    void run(QFutureInterface<bool> &fi) override;
    bool runInGuiThread() const override;

    ProcessParameters *processParameters() { return &m_param; }

    // Replaces the chain; a terminal-escape filter always comes first.
    void setOutputParser(IOutputParser *parser);
    void appendOutputParser(IOutputParser *parser);
    IOutputParser *outputParser() const;

    void setIgnoreReturnValue(bool b) { m_ignoreReturnValue = b; }
    void emitFaultyConfigurationMessage();

protected:
    AbstractProcessStep(BuildStepList *bsl, Core::Id id);
    AbstractProcessStep(BuildStepList *bsl, AbstractProcessStep *source);
    ~AbstractProcessStep() override;

    virtual void processStarted();
    virtual void processFinished(int exitCode, QProcess::ExitStatus status);
    virtual void processStartupFailed();
    virtual bool processSucceeded(int exitCode, QProcess::ExitStatus status);
    virtual void stdOutput(const QString &line);
    virtual void stdError(const QString &line);

private slots:
    void processReadyReadStdOutput();
    void processReadyReadStdError();
    void slotProcessFinished(int exitCode, QProcess::ExitStatus status);
    void checkForCancel();
    void cleanUp();
    void taskAdded(const ProjectExplorer::Task &task, int linkedOutputLines = 0,
                   int skipLines = 0);
    void outputAdded(const QString &string, ProjectExplorer::BuildStep::OutputFormat format);

private:
    void readLines(QProcess::ProcessChannel channel);
    void reportResult(bool success);
    Task resolvedTask(const Task &task) const;

    std::unique_ptr<QTimer> m_timer;
    QFutureInterface<bool> *m_futureInterface = nullptr;
    ProcessParameters m_param;
    bool m_ignoreReturnValue = false;
    std::unique_ptr<Utils::OrbProcess> m_process;
    std::unique_ptr<IOutputParser> m_outputParserChain;
    bool m_killProcess = false;
    bool m_skipFlush = false;
};

} // namespace ProjectExplorer
