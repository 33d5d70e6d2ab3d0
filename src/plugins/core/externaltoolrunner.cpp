/*
 * Runs a tool's program as a child process and routes its output to the message pane or into the
 * text that replaces the selection. Construction resolves macros, environment and executable and
 * starts the process; from then on the process signals drive the work. The paths that end a run
 * schedule the runner's own deletion, so nobody else should delete it.
 */
#include "externaltoolrunner.h"

#include "documentmanager.h"
#include "editormanager/editormanager.h"
#include "externaltool.h"
#include "externaltoolmanager.h"
#include "idocument.h"
#include "messagemanager.h"

#include <utils/macroexpander.h>
#include <utils/orbprocess.h>

namespace Core::Internal {

// The tool is copied because the manager may delete the original while the program is still
// running. The run starts here, so an error from resolving is known as soon as the constructor
// returns.
ExternalToolRunner::ExternalToolRunner(const ExternalTool *tool)
    : m_tool(new ExternalTool(tool))
    , m_outputCodec(QTextCodec::codecForLocale())
{
    run();
}

ExternalToolRunner::~ExternalToolRunner() = default;

// Fills the resolved members from the tool, or sets the error and returns false when no executable
// is found.
bool ExternalToolRunner::resolve()
{
    m_resolvedExecutable = Utils::FileName();
    m_resolvedArguments.clear();
    m_resolvedWorkingDirectory.clear();
    m_resolvedEnvironment = Utils::Environment::systemEnvironment();
    // The tool's own changes go in before the search, so a PATH set by the tool decides which
    // executable is found.
    m_resolvedEnvironment.modify(m_tool->environment());

    Utils::MacroExpander *expander = Utils::globalMacroExpander();
    QStringList expandedExecutables;
    for (const QString &executable : m_tool->executables()) {
        const QString expanded = expander->expand(executable);
        expandedExecutables.append(expanded);
        // The first candidate that is found wins; later ones are not even expanded.
        m_resolvedExecutable = m_resolvedEnvironment.searchInPath(expanded);
        if (!m_resolvedExecutable.isEmpty())
            break;
    }
    if (m_resolvedExecutable.isEmpty()) {
        m_hasError = true;
        QStringList lines;
        // All candidates were expanded if none was found, so both lists have the same length and
        // share their indexes.
        for (int i = 0; i < expandedExecutables.size(); ++i) {
            lines.append(tr("Could not find executable for \"%1\" (expanded \"%2\")")
                         .arg(m_tool->executables().at(i), expandedExecutables.at(i)));
        }
        m_errorString = lines.join(QLatin1Char('\n'));
        return false;
    }
    m_resolvedArguments = expander->expandProcessArgs(m_tool->arguments());
    m_resolvedInput = expander->expand(m_tool->input());
    m_resolvedWorkingDirectory = expander->expand(m_tool->workingDirectory());
    return true;
}

void ExternalToolRunner::run()
{
    if (!resolve()) {
        // Deferred deletion is required: this runs inside the constructor, and the caller still
        // reads the error afterwards.
        deleteLater();
        return;
    }
    if (m_tool->modifiesDocument()) {
        if (IDocument *document = EditorManager::currentDocument()) {
            m_expectedFileName = document->filePath().toString();
            // Saving comes first, so that the program works on the current text. If the save
            // doesn't go through, the run is dropped without setting an error.
            if (!DocumentManager::saveModifiedDocument(document)) {
                deleteLater();
                return;
            }
            // Announces the coming change of the file; endExpectedChange takes this back when the
            // run ends.
            DocumentManager::expectFileChange(m_expectedFileName);
        }
    }
    // A child of the runner, so it is destroyed with it. The signals are connected before start()
    // because a failure may be reported from within that call.
    m_process = new Utils::OrbProcess(this);
    connect(m_process, &QProcess::started, this, &ExternalToolRunner::started);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &ExternalToolRunner::finished);
    connect(m_process, &QProcess::errorOccurred, this, &ExternalToolRunner::error);
    connect(m_process, &QProcess::readyReadStandardOutput,
            this, &ExternalToolRunner::readStandardOutput);
    connect(m_process, &QProcess::readyReadStandardError,
            this, &ExternalToolRunner::readStandardError);
    if (!m_resolvedWorkingDirectory.isEmpty())
        m_process->setWorkingDirectory(m_resolvedWorkingDirectory);
    // Macro values arrive quoted (expandProcessArgs), so a document named "$(x);c" stays one
    // literal argument while the user's own variables, pipes and redirections still work.
    m_process->setProgramAndArguments(m_resolvedExecutable.toString(), m_resolvedArguments);
    m_process->useEnvironment(m_resolvedEnvironment);
    MessageManager::write(tr("Starting external tool \"%1\" %2")
                          .arg(m_resolvedExecutable.toUserOutput(), m_resolvedArguments),
                          MessageManager::Silent);
    m_process->start();
}

void ExternalToolRunner::started()
{
    if (!m_resolvedInput.isEmpty())
        m_process->write(m_resolvedInput.toLocal8Bit());
    // Closed even without input, so that a program reading its standard input sees the end instead
    // of waiting forever.
    m_process->closeWriteChannel();
}

void ExternalToolRunner::endExpectedChange()
{
    if (m_tool->modifiesDocument())
        DocumentManager::unexpectFileChange(m_expectedFileName);
}

// Only a normal exit with code 0 may replace the selection, so partial output of a failed program
// never reaches the document. The signal goes through the manager, as the runner itself is
// short-lived.
void ExternalToolRunner::finished(int exitCode, QProcess::ExitStatus status)
{
    ExternalToolManager *manager = ExternalToolManager::instance();
    if (manager && status == QProcess::NormalExit && exitCode == 0
            && (m_tool->outputHandling() == ExternalTool::ReplaceSelection
                || m_tool->errorHandling() == ExternalTool::ReplaceSelection)) {
        emit manager->replaceSelectionRequested(m_processOutput);
    }
    endExpectedChange();
    MessageManager::write(tr("\"%1\" finished").arg(m_resolvedExecutable.toUserOutput()),
                          MessageManager::Silent);
    deleteLater();
}

// A program that failed to start sends no finished(), so the clean-up of that method is repeated
// here.
void ExternalToolRunner::error(QProcess::ProcessError error)
{
    // Other errors leave a running program behind, whose end still comes as finished().
    if (error != QProcess::FailedToStart)
        return;
    MessageManager::write(m_process->errorString());
    endExpectedChange();
    deleteLater();
}

// Common to both channels, each with its own handling. Text that isn't shown is gathered in one
// string, in the order of arrival, until finished() hands it on.
void ExternalToolRunner::readChannel(QProcess::ProcessChannel channel)
{
    const bool isOutput = channel == QProcess::StandardOutput;
    const QByteArray data = isOutput ? m_process->readAllStandardOutput()
                                     : m_process->readAllStandardError();
    const ExternalTool::OutputHandling handling = isOutput ? m_tool->outputHandling()
                                                           : m_tool->errorHandling();
    // Ignored output is still drained so that a chatty program cannot fill memory.
    if (handling == ExternalTool::Ignore)
        return;
    // The converter state carries an incomplete character over to the next read. In UTF-8, the two
    // bytes C3 A9 of one letter may arrive in separate reads; one state per channel keeps the
    // other channel's bytes from coming between them.
    const QString text = m_outputCodec->toUnicode(data.constData(), data.size(),
                                                  isOutput ? &m_outputCodecState
                                                           : &m_errorCodecState);
    if (handling == ExternalTool::ShowInPane)
        MessageManager::write(text);
    else
        m_processOutput.append(text);
}

void ExternalToolRunner::readStandardOutput()
{
    readChannel(QProcess::StandardOutput);
}

void ExternalToolRunner::readStandardError()
{
    readChannel(QProcess::StandardError);
}

} // namespace Core::Internal
