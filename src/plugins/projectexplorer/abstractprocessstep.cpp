#include "abstractprocessstep.h"

#include "ansifilterparser.h"
#include "ioutputparser.h"
#include "project.h"

#include <utils/orbassert.h>
#include <utils/orbprocess.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace ProjectExplorer {

AbstractProcessStep::AbstractProcessStep(BuildStepList *bsl, Core::Id id)
    : BuildStep(bsl, id)
{
}

// The parameters are filled again by the clone's init().
AbstractProcessStep::AbstractProcessStep(BuildStepList *bsl, AbstractProcessStep *source)
    : BuildStep(bsl, source), m_ignoreReturnValue(source->m_ignoreReturnValue)
{
}

AbstractProcessStep::~AbstractProcessStep()
{
    // ~QProcess would report the program's end into this half-destroyed step.
    if (m_process) {
        disconnect(m_process.get(), nullptr, this, nullptr);
        m_process->blockSignals(true);
        m_process->kill();
    }
}

bool AbstractProcessStep::init()
{
    return true;
}

bool AbstractProcessStep::runInGuiThread() const
{
    return true;
}

void AbstractProcessStep::setOutputParser(IOutputParser *parser)
{
    m_outputParserChain = std::make_unique<AnsiFilterParser>();
    m_outputParserChain->appendOutputParser(parser);
    connect(m_outputParserChain.get(), &IOutputParser::addOutput,
            this, &AbstractProcessStep::outputAdded);
    connect(m_outputParserChain.get(), &IOutputParser::addTask,
            this, &AbstractProcessStep::taskAdded);
}

void AbstractProcessStep::appendOutputParser(IOutputParser *parser)
{
    if (!parser)
        return;
    ORB_ASSERT(m_outputParserChain, return);
    m_outputParserChain->appendOutputParser(parser);
}

IOutputParser *AbstractProcessStep::outputParser() const
{
    return m_outputParserChain.get();
}

void AbstractProcessStep::emitFaultyConfigurationMessage()
{
    emit addOutput(tr("Configuration is faulty. Check the Issues view for details."),
                   BuildStep::MessageOutput);
}

void AbstractProcessStep::reportResult(bool success)
{
    if (m_futureInterface)
        m_futureInterface->reportResult(success);
    m_futureInterface = nullptr;
    emit finished();
}

void AbstractProcessStep::run(QFutureInterface<bool> &fi)
{
    m_futureInterface = &fi;
    const QDir wd(m_param.effectiveWorkingDirectory());
    if (!wd.exists() && !wd.mkpath(wd.absolutePath())) {
        emit addOutput(tr("Could not create directory \"%1\"")
                               .arg(QDir::toNativeSeparators(wd.absolutePath())),
                       BuildStep::ErrorMessageOutput);
        reportResult(false);
        return;
    }

    const QString effectiveCommand = m_param.effectiveCommand();
    // A command still relative was found nowhere; never take it from our own folder.
    const QFileInfo commandInfo(effectiveCommand);
    if (!commandInfo.isAbsolute() || !commandInfo.exists()) {
        processStartupFailed();
        reportResult(false);
        return;
    }

    m_process = std::make_unique<Utils::OrbProcess>();
    m_process->setWorkingDirectory(wd.absolutePath());
    m_process->useEnvironment(m_param.environment());
    connect(m_process.get(), &QProcess::readyReadStandardOutput,
            this, &AbstractProcessStep::processReadyReadStdOutput);
    connect(m_process.get(), &QProcess::readyReadStandardError,
            this, &AbstractProcessStep::processReadyReadStdError);
    connect(m_process.get(),
            static_cast<void (QProcess::*)(int, QProcess::ExitStatus)>(&QProcess::finished),
            this, &AbstractProcessStep::slotProcessFinished);

    m_process->setProgramAndArguments(effectiveCommand, m_param.effectiveArguments());
    m_process->start();
    if (!m_process->waitForStarted(30000)) {
        processStartupFailed();
        m_process.reset();
        reportResult(false);
        return;
    }
    processStarted();

    m_timer = std::make_unique<QTimer>();
    connect(m_timer.get(), &QTimer::timeout, this, &AbstractProcessStep::checkForCancel);
    m_timer->start(500);
    m_killProcess = false;
}

void AbstractProcessStep::processStarted()
{
    emit addOutput(tr("Starting: \"%1\" %2")
                           .arg(QDir::toNativeSeparators(m_param.effectiveCommand()),
                                m_param.prettyArguments()),
                   BuildStep::MessageOutput);
}

void AbstractProcessStep::processStartupFailed()
{
    emit addOutput(tr("Could not start process \"%1\" %2")
                           .arg(QDir::toNativeSeparators(m_param.effectiveCommand()),
                                m_param.prettyArguments()),
                   BuildStep::ErrorMessageOutput);
}

void AbstractProcessStep::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (m_outputParserChain)
        m_outputParserChain->flush();

    const QString command = QDir::toNativeSeparators(m_param.effectiveCommand());
    if (status == QProcess::CrashExit) {
        emit addOutput(tr("The process \"%1\" crashed.").arg(command),
                       BuildStep::ErrorMessageOutput);
    } else if (exitCode != 0) {
        emit addOutput(tr("The process \"%1\" exited with code %2.").arg(command, QString::number(exitCode)),
                       BuildStep::ErrorMessageOutput);
    } else {
        emit addOutput(tr("The process \"%1\" exited normally.").arg(command),
                       BuildStep::MessageOutput);
    }
}

bool AbstractProcessStep::processSucceeded(int exitCode, QProcess::ExitStatus status)
{
    if (m_outputParserChain && m_outputParserChain->hasFatalErrors())
        return false;
    return exitCode == 0 && status == QProcess::NormalExit;
}

// The text of a line ends at its first NUL byte; its line end stays so that
// the next line is not joined to it.
static QString decodedLine(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul < 0)
        return QString::fromLocal8Bit(bytes);
    const char *lineEnd = bytes.endsWith("\r\n") ? "\r\n" : bytes.endsWith('\n') ? "\n" : "";
    return QString::fromLocal8Bit(bytes.constData(), nul) + QLatin1String(lineEnd);
}

void AbstractProcessStep::readLines(QProcess::ProcessChannel channel)
{
    m_process->setReadChannel(channel);
    while (m_process && m_process->canReadLine()) {
        const QString line = decodedLine(m_process->readLine());
        if (channel == QProcess::StandardOutput)
            stdOutput(line);
        else
            stdError(line);
    }
}

void AbstractProcessStep::processReadyReadStdOutput()
{
    if (m_process)
        readLines(QProcess::StandardOutput);
}

void AbstractProcessStep::processReadyReadStdError()
{
    if (m_process)
        readLines(QProcess::StandardError);
}

void AbstractProcessStep::stdOutput(const QString &line)
{
    if (m_outputParserChain)
        m_outputParserChain->stdOutput(line);
    emit addOutput(line, BuildStep::NormalOutput, BuildStep::DontAppendNewline);
}

void AbstractProcessStep::stdError(const QString &line)
{
    if (m_outputParserChain)
        m_outputParserChain->stdError(line);
    emit addOutput(line, BuildStep::ErrorOutput, BuildStep::DontAppendNewline);
}

void AbstractProcessStep::checkForCancel()
{
    if (!m_futureInterface || !m_futureInterface->isCanceled() || !m_timer->isActive())
        return;
    if (!m_killProcess) {
        m_process->terminate();
        m_timer->start(5000);
        m_killProcess = true;
        return;
    }
    m_process->kill();
    m_timer->stop();
}

void AbstractProcessStep::slotProcessFinished(int, QProcess::ExitStatus)
{
    m_timer.reset();

    // What is left has no line feed at its end; it still gets shown and parsed.
    const QByteArray restError = m_process->readAllStandardError();
    if (!restError.isEmpty())
        stdError(decodedLine(restError));
    const QByteArray restOutput = m_process->readAllStandardOutput();
    if (!restOutput.isEmpty())
        stdOutput(decodedLine(restOutput));

    cleanUp();
}

void AbstractProcessStep::cleanUp()
{
    const int exitCode = m_process->exitCode();
    const QProcess::ExitStatus status = m_process->exitStatus();
    processFinished(exitCode, status);
    const bool result = processSucceeded(exitCode, status) || m_ignoreReturnValue;

    m_outputParserChain.reset();
    // The process emitted the signal that brought us here: let it return first.
    m_process.release()->deleteLater();

    reportResult(result);
}

Task AbstractProcessStep::resolvedTask(const Task &task) const
{
    Task copy = task;
    QString path = task.file.toString();
    if (path.isEmpty() || !QDir::isRelativePath(path) || !project())
        return copy;

    const QString name = QFileInfo(path).fileName();
    QStringList candidates;
    for (const QString &file : project()->files(Project::AllFiles)) {
        if (QFileInfo(file).fileName() == name)
            candidates << file;
    }
    if (candidates.size() == 1) {
        copy.file = Utils::FileName::fromString(QFileInfo(candidates.first()).absoluteFilePath());
        return copy;
    }

    while (path.startsWith(QLatin1String("../")))
        path.remove(0, 3);
    QString match;
    int matches = 0;
    for (const QString &candidate : qAsConst(candidates)) {
        if (candidate.endsWith(path)) {
            match = candidate;
            ++matches;
        }
    }
    if (matches == 1)
        copy.file = Utils::FileName::fromString(match);
    else
        qDebug().noquote() << "Could not find absolute location of file " + path;
    return copy;
}

void AbstractProcessStep::taskAdded(const Task &task, int linkedOutputLines, int skipLines)
{
    if (m_ignoreReturnValue)
        return;

    if (!m_skipFlush && m_outputParserChain) {
        m_skipFlush = true;
        m_outputParserChain->flush();
        m_skipFlush = false;
    }

    emit addTask(resolvedTask(task), linkedOutputLines, skipLines);
}

void AbstractProcessStep::outputAdded(const QString &string, BuildStep::OutputFormat format)
{
    emit addOutput(string, format, BuildStep::DontAppendNewline);
}

} // namespace ProjectExplorer
