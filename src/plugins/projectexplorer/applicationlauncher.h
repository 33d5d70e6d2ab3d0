#pragma once

#include <utils/outputformat.h>

#include <QProcess>

#include <memory>

namespace Utils { class Environment; }

namespace ProjectExplorer {

struct ApplicationLauncherPrivate;

// Starts one local program, as a plain process or in a terminal, and forwards
// its output, its debug output and its end.
class ApplicationLauncher : public QObject
{
    Q_OBJECT

public:
    enum Mode { Console = 0, Gui = 1 };

    explicit ApplicationLauncher(QObject *parent = nullptr);
    ~ApplicationLauncher() override;

    void setWorkingDirectory(const QString &dir);
    void setEnvironment(const Utils::Environment &env);

    // `args` is one string in the host's quoting.
    void start(Mode mode, const QString &program, const QString &args = QString());
    void stop();
    bool isRunning() const;
    qint64 applicationPID() const;

signals:
    void appendMessage(const QString &message, Utils::OutputFormat format);
    void processStarted();
    void processExited(int exitCode, QProcess::ExitStatus);
    void bringToForegroundRequested(qint64 pid);
    void error(QProcess::ProcessError error);

private slots:
    void handleProcessStarted();
    void guiProcessError();
    void consoleProcessError(const QString &error);
    void readStandardOutput();
    void readStandardError();
    void checkDebugOutput(qint64 pid, const QString &message);
    void processDone(int, QProcess::ExitStatus);
    void bringToForeground();

private:
    std::unique_ptr<ApplicationLauncherPrivate> d;
};

} // namespace ProjectExplorer
