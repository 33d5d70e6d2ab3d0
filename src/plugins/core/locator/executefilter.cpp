#include "executefilter.h"

#include <core/icore.h>
#include <core/messagemanager.h>

#include <utils/environment.h>
#include <utils/macroexpander.h>
#include <utils/plaintext.h>

#include <QMessageBox>

namespace Core {
namespace Internal {

namespace {

void writeOutput(const QByteArray &data, QTextCodec::ConverterState *state)
{
    QString text = QTextCodec::codecForLocale()->toUnicode(data.constData(), data.size(), state);
    // The pane ends every text with a line break of its own.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // A chunk that only began a character would otherwise show as an empty line.
    if (!text.isEmpty())
        MessageManager::write(text);
}

} // namespace

ExecuteFilter::ExecuteFilter()
{
    setId("Execute custom commands");
    setDisplayName(tr("Execute Custom Commands"));
    setShortcutString(QLatin1String("!"));
    setPriority(High);
    setIncludedByDefault(false);

    m_process = new Utils::OrbProcess(this);
    m_process->useEnvironment(Utils::Environment::systemEnvironment());
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &ExecuteFilter::finished);
    connect(m_process, &QProcess::readyReadStandardOutput,
            this, &ExecuteFilter::readStandardOutput);
    connect(m_process, &QProcess::readyReadStandardError,
            this, &ExecuteFilter::readStandardError);

    m_runTimer.setParent(this); // a member, so it goes before the base class deletes children
    m_runTimer.setSingleShot(true);
    connect(&m_runTimer, &QTimer::timeout, this, &ExecuteFilter::runHeadCommand);
}

ExecuteFilter::~ExecuteFilter()
{
    // Its finished signal must not reach a half-destroyed filter.
    m_process->disconnect(this);
}

QList<LocatorFilterEntry> ExecuteFilter::matchesFor(QFutureInterface<LocatorFilterEntry> &future,
                                                    const QString &entry)
{
    QList<LocatorFilterEntry> value;
    if (!entry.isEmpty())
        value.append(LocatorFilterEntry(this, entry, QVariant()));
    QList<LocatorFilterEntry> others;
    const Qt::CaseSensitivity cs = caseSensitivity(entry);
    const QStringList history = m_history;
    for (const QString &item : history) {
        if (future.isCanceled())
            break;
        if (item == entry)
            continue;
        LocatorFilterEntry filterEntry(this, item, QVariant());
        (item.startsWith(entry, cs) ? value : others).append(filterEntry);
    }
    value.append(others);
    return value;
}

void ExecuteFilter::accept(LocatorFilterEntry selection) const
{
    // The history and the queue are this filter's own running state.
    const_cast<ExecuteFilter *>(this)->acceptCommand(selection.displayName.trimmed());
}

void ExecuteFilter::acceptCommand(const QString &commandLine)
{
    const int index = m_history.indexOf(commandLine);
    if (index != 0) {
        if (index > 0)
            m_history.removeAt(index);
        m_history.prepend(commandLine);
    }

    bool found = false;
    QString workingDirectory = Utils::globalMacroExpander()->value("CurrentDocument:Path", &found);
    if (!found || workingDirectory.isEmpty())
        workingDirectory = Utils::globalMacroExpander()->value("CurrentProject:Path");

    CommandRequest request;
    request.workingDirectory = workingDirectory;
    const int blank = commandLine.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        request.executable = commandLine;
    } else {
        request.executable = commandLine.left(blank);
        request.arguments = commandLine.mid(blank + 1);
    }

    if (m_process->state() != QProcess::NotRunning) {
        const int asked = m_startCount;
        const QString info = tr("Previous command is still running (\"%1\").\n"
                                "Do you want to kill it?").arg(headCommandLine());
        // The command line is shown as typed.
        const int answer = Utils::showPlainMessageBox(QMessageBox::Question,
                                                      ICore::dialogParent(),
                                                      tr("Kill Previous Process?"), info,
                                                      QMessageBox::Yes | QMessageBox::No
                                                          | QMessageBox::Cancel,
                                                      QMessageBox::Yes);
        if (answer == QMessageBox::Cancel)
            return;
        // The box runs its own event loop: the command asked about may have
        // ended meanwhile, and the next one must not be killed in its place.
        if (answer == QMessageBox::Yes && asked == m_startCount
                && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
        }
    }
    m_commandQueue.enqueue(request);
    // Between two commands the timer starts the next one.
    if (m_process->state() == QProcess::NotRunning && !m_runTimer.isActive())
        runHeadCommand();
}

void ExecuteFilter::finished(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QString commandName = headCommandLine();
    if (exitStatus == QProcess::NormalExit && exitCode == 0)
        MessageManager::write(tr("Command \"%1\" finished.").arg(commandName));
    else
        MessageManager::write(tr("Command \"%1\" failed.").arg(commandName));

    if (!m_commandQueue.isEmpty())
        m_commandQueue.dequeue();
    if (!m_commandQueue.isEmpty())
        m_runTimer.start(500);
}

void ExecuteFilter::readStandardOutput()
{
    writeOutput(m_process->readAllStandardOutput(), &m_stdoutState);
}

void ExecuteFilter::readStandardError()
{
    writeOutput(m_process->readAllStandardError(), &m_stderrState);
}

void ExecuteFilter::runHeadCommand()
{
    // The head is running already.
    if (m_process->state() != QProcess::NotRunning)
        return;
    while (!m_commandQueue.isEmpty()) {
        const CommandRequest &head = m_commandQueue.head();
        const Utils::FileName fullPath
            = Utils::Environment::systemEnvironment().searchInPath(head.executable);
        if (fullPath.isEmpty()) {
            MessageManager::write(tr("Could not find executable for \"%1\".")
                                      .arg(head.executable));
            m_commandQueue.dequeue();
            continue;
        }
        MessageManager::write(tr("Starting command \"%1\".").arg(headCommandLine()));
        m_process->setWorkingDirectory(head.workingDirectory);
        m_process->setProgramAndArguments(fullPath.toString(), head.arguments);
        m_process->start();
        m_process->closeWriteChannel();
        if (m_process->waitForStarted(1000)) {
            ++m_startCount;
            return;
        }
        MessageManager::write(tr("Could not start process: %1.").arg(m_process->errorString()));
        m_commandQueue.dequeue();
    }
}

QString ExecuteFilter::headCommandLine() const
{
    if (m_commandQueue.isEmpty())
        return QString();
    const CommandRequest &head = m_commandQueue.head();
    if (head.arguments.isEmpty())
        return head.executable;
    return head.executable + QLatin1Char(' ') + head.arguments;
}

} // namespace Internal
} // namespace Core
