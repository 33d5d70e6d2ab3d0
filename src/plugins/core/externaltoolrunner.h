/*
 * Declares the self-deleting object behind a single run of an external tool. A caller creates it
 * with new, may ask for an error right away, and then lets go of it.
 */
#pragma once

#include <utils/environment.h>
#include <utils/fileutils.h>

#include <QObject>
#include <QProcess>
#include <QTextCodec>

#include <memory>

namespace Utils { class OrbProcess; }

namespace Core::Internal {

class ExternalTool;

// Runs one external tool once on a copy of it and deletes itself when done.
class ExternalToolRunner : public QObject
{
    Q_OBJECT

public:
    // Starts the run at once; the tool is needed only during this call.
    explicit ExternalToolRunner(const ExternalTool *tool);
    ~ExternalToolRunner() override;

    // Covers a missing executable only. A failed start is written to the messages instead.
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }

private:
    void started();
    void finished(int exitCode, QProcess::ExitStatus status);
    void error(QProcess::ProcessError error);
    void readStandardOutput();
    void readStandardError();

    bool resolve();
    void run();
    void readChannel(QProcess::ProcessChannel channel);
    void endExpectedChange();

    std::unique_ptr<ExternalTool> m_tool;
    Utils::FileName m_resolvedExecutable;
    QString m_resolvedArguments;
    QString m_resolvedInput;
    QString m_resolvedWorkingDirectory;
    Utils::Environment m_resolvedEnvironment;
    Utils::OrbProcess *m_process = nullptr;
    QTextCodec *m_outputCodec = nullptr;
    // Separate states, because the reads of the two channels interleave.
    QTextCodec::ConverterState m_outputCodecState;
    QTextCodec::ConverterState m_errorCodecState;
    QString m_processOutput;
    // Set only when the tool modifies documents and one is open.
    QString m_expectedFileName;
    bool m_hasError = false;
    QString m_errorString;
};

} // namespace Core::Internal
