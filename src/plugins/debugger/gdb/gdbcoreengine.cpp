/*
 * Opens a core file in gdb for inspection. Setup first unpacks a compressed core into a private
 * temporary folder, then finds the program that made it if none was given, and only then starts
 * gdb. The unpacker runs asynchronously, so setup is split: finishCoreSetup picks it up either
 * directly or from the process's signals. Later stages load the program's symbols, hand the core
 * to gdb and ask for stack, modules and threads. The state checks keep that order, and from
 * unpacking on, effectiveCoreFile decides which file is read.
 */
#include "gdbcoreengine.h"

#include "gdbvariantcheck.h"

#include "../debuggerprotocol.h"
#include "../debuggerrunparameters.h"

#include <core/asynchronousmessagebox.h>
#include <utils/elfreader.h>
#include <utils/orbassert.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

namespace Debugger::Internal {

GdbCoreEngine::GdbCoreEngine(const DebuggerRunParameters &parameters)
    : GdbEngine(parameters)
{}

GdbCoreEngine::~GdbCoreEngine()
{
    // A non-null process means the unpacker has not been dealt with by finishCoreSetup, which
    // nulls the pointer. It gets three seconds to end on request and three more after the kill, so
    // destruction can block for about six seconds at worst.
    if (m_coreUnpackProcess) {
        // Ended before its file goes, so nothing writes into the folder after.
        m_coreUnpackProcess->blockSignals(true);
        m_coreUnpackProcess->terminate();
        if (!m_coreUnpackProcess->waitForFinished(3000)) {
            m_coreUnpackProcess->kill();
            m_coreUnpackProcess->waitForFinished(3000);
        }
        m_coreUnpackProcess->deleteLater();
        m_coreUnpackProcess = nullptr;
        if (m_tempCoreFile.isOpen())
            m_tempCoreFile.close();
    }
    // The name stays set after a failed unpacking too, so a partly written core is removed as
    // well. The file goes first, then the folder that held it.
    if (!m_tempCoreName.isEmpty())
        QFile::remove(m_tempCoreName);
    m_tempCoreFolder.reset();
}

// The choice rests on the suffix alone and is case-sensitive: "core.12.gz" gives gzip, while
// "core.12" or "core.GZ" gives an empty string, which the caller takes as a core to be read as it
// is.
QString GdbCoreEngine::unpackerFor(const QString &coreName)
{
    if (coreName.endsWith(QLatin1String(".lzo")))
        return QLatin1String("lzop");
    if (coreName.endsWith(QLatin1String(".gz")))
        return QLatin1String("gzip");
    return QString();
}

void GdbCoreEngine::setupEngine()
{
    CHECK_STATE(state() == EngineSetupRequested);
    showMessage(QLatin1String("TRYING TO START ADAPTER"));
    m_executable = runParameters().executable;
    // Made absolute because the unpacker runs with the temporary folder as its working directory,
    // where a relative name would point elsewhere.
    m_coreName = QFileInfo(runParameters().coreFile).absoluteFilePath();
    unpackCoreIfCompressed();
}

QString GdbCoreEngine::makeTempCoreName()
{
    // A fresh folder for each core keeps the fixed name "core" from clashing with other sessions.
    // Only the name is made here; the file itself comes from lzop or from opening m_tempCoreFile.
    m_tempCoreFolder.reset(new QTemporaryDir(QDir::tempPath() + QLatin1String("/tmpcore-XXXXXX")));
    if (!m_tempCoreFolder->isValid()) {
        m_tempCoreFolder.reset();
        return QString();
    }
    return m_tempCoreFolder->filePath(QLatin1String("core"));
}

void GdbCoreEngine::unpackCoreIfCompressed()
{
    const QString unpacker = unpackerFor(m_coreName);
    if (unpacker.isEmpty()) {
        finishCoreSetup();
        return;
    }
    m_tempCoreName = makeTempCoreName();
    if (m_tempCoreName.isEmpty()) {
        failCoreSetup(tr("Error Loading Core File"),
                      tr("Cannot create a folder for the unpacked core file."));
        return;
    }
    showMessage(tr("Unpacking core file to %1").arg(m_tempCoreName));

    QStringList arguments;
    // The two tools deliver differently. lzop writes the target file itself, so m_tempCoreFile
    // stays closed; gzip writes to standard output, which appendUnpackedCoreData copies into the
    // open file. finishCoreSetup tells the cases apart by whether that file is open.
    if (unpacker == QLatin1String("lzop")) {
        arguments << QLatin1String("-o") << m_tempCoreName << QLatin1String("-x") << m_coreName;
    } else {
        m_tempCoreFile.setFileName(m_tempCoreName);
        if (!m_tempCoreFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            failCoreSetup(tr("Error Loading Core File"),
                          tr("Cannot create the unpacked core file %1.")
                              .arg(m_tempCoreName));
            return;
        }
        arguments << QLatin1String("-c") << QLatin1String("-d") << m_coreName;
    }

    m_coreUnpackProcess = new QProcess(this);
    m_coreUnpackProcess->setWorkingDirectory(QDir::tempPath());
    if (unpacker == QLatin1String("gzip")) {
        connect(m_coreUnpackProcess, &QProcess::readyReadStandardOutput, this,
                &GdbCoreEngine::appendUnpackedCoreData);
    }
    connect(m_coreUnpackProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this, &GdbCoreEngine::finishCoreSetup);
    // A missing unpacker never finishes; without this the setup would wait forever.
    connect(m_coreUnpackProcess, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by the finished signal, which already leads
        // to finishCoreSetup. Handling them here too would run the setup twice.
        if (error != QProcess::FailedToStart)
            return;
        m_unpackStartFailed = true;
        finishCoreSetup();
    });
    m_coreUnpackProcess->start(unpacker, arguments);
}

void GdbCoreEngine::appendUnpackedCoreData()
{
    if (m_coreUnpackProcess)
        m_tempCoreFile.write(m_coreUnpackProcess->readAllStandardOutput());
}

void GdbCoreEngine::failCoreSetup(const QString &title, const QString &message)
{
    Core::AsynchronousMessageBox::warning(title, message);
    notifyEngineSetupFailed();
}

void GdbCoreEngine::finishCoreSetup()
{
    if (m_coreUnpackProcess) {
        QProcess *process = m_coreUnpackProcess;
        // The rest of the output is fetched while m_coreUnpackProcess is still set, since
        // appendUnpackedCoreData does nothing once it is null. The file is closed further down,
        // before gdb gets to read it, so that buffered data has reached it.
        if (m_tempCoreFile.isOpen())
            appendUnpackedCoreData();
        // The flag is needed beside the exit values: a process that never started still reports a
        // normal exit with code 0.
        const bool valid = !m_unpackStartFailed && process->exitStatus() == QProcess::NormalExit
                           && process->exitCode() == 0;
        process->disconnect(this);
        // Deletion is deferred because this method may be running inside a signal of that very
        // process.
        process->deleteLater();
        m_coreUnpackProcess = nullptr;
        if (m_tempCoreFile.isOpen())
            m_tempCoreFile.close();
        if (!valid) {
            failCoreSetup(tr("Error Loading Core File"),
                          tr("The specified file does not appear to be a core file."));
            return;
        }
    }

    // "target core" takes the rest of its line as the name: no quoting helps.
    if (holdsLineBreak(effectiveCoreFile().toLocal8Bit())) {
        failCoreSetup(tr("Error Loading Core File"),
                      tr("The name of the core file holds a line break, which gdb cannot "
                         "read."));
        return;
    }

    // A program chosen by the user is taken unchecked. Otherwise gdb's own report is tried first
    // and the core's notes second; if gdb recognises the core but neither leads to an existing
    // file, setup ends with a message naming the program where a name is known.
    if (m_executable.isEmpty()) {
        const CoreFileSummary summary =
            executableFromCore(runParameters().debuggerCommand, effectiveCoreFile());
        if (summary.isCore) {
            m_executable = summary.executablePath;
            // gdb names the program as it was started ("./walk"); the
            // core's notes hold the file it ran from.
            QString recorded;
            if (m_executable.isEmpty())
                m_executable = programFromCoreNotes(effectiveCoreFile(), &recorded);
            if (m_executable.isEmpty()) {
                const QString named = recorded.isEmpty() ? summary.nameInCore : recorded;
                QString text = tr("No executable to load symbols from specified core.");
                if (!named.isEmpty()) {
                    // The name is the core's: escaped in the box's rich text.
                    text += QLatin1Char(' ')
                            + tr("The core was generated by <i>%1</i>, which was not found. "
                                 "Choose the executable when loading the core.")
                                  .arg(QDir::toNativeSeparators(named).toHtmlEscaped());
                }
                failCoreSetup(tr("Error Loading Symbols"), text);
                return;
            }
        }
    }

    startGdbProcess(QStringList());
}

QString GdbCoreEngine::effectiveCoreFile() const
{
    return m_tempCoreName.isEmpty() ? m_coreName : m_tempCoreName;
}

// For "Core was generated by `./walk -n 5'." the phrase starts at 0 and has 21 characters, so the
// name begins at 23 and runs to the closing quote at 34, giving "./walk -n 5". Without phrase or
// closing quote the result is false and name is left untouched.
bool GdbCoreEngine::nameInCoreOutput(const QByteArray &output, QByteArray *name)
{
    static const QByteArray phrase("Core was generated by");
    const int start = output.indexOf(phrase);
    if (start < 0)
        return false;
    // The phrase, a blank and gdb's opening quote.
    const int begin = start + phrase.size() + 2;
    if (begin > output.size())
        return false;
    const int end = output.indexOf('\'', begin);
    if (end < 0)
        return false;
    *name = output.mid(begin, end - begin);
    return true;
}

// Runs a separate gdb that skips its init files and exits after loading the core. This blocks the
// caller for up to 30 seconds; a timeout or a failed start gives a summary with isCore false,
// which is also the answer for output without the phrase.
GdbCoreEngine::CoreFileSummary GdbCoreEngine::executableFromCore(const QString &debugger,
                                                                 const QString &coreFile)
{
    CoreFileSummary summary;
    // gdb's phrase is only recognisable in its own language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QLatin1String("LC_ALL")))
        environment.insert(QLatin1String("LC_ALL"), QLatin1String("C"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(debugger, {QLatin1String("-nx"), QLatin1String("-batch"), QLatin1String("-c"),
                             coreFile});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(3000);
        return summary;
    }
    QByteArray name;
    if (!nameInCoreOutput(process.readAllStandardOutput(), &name))
        return summary;
    summary.isCore = true;
    summary.nameInCore = QString::fromLocal8Bit(name);
    summary.executablePath = locateCoreExecutable(summary.nameInCore, coreFile);
    return summary;
}

// Tries the name as given, then relative to the core's folder, then with trailing words removed.
// With a core in /tmp/run, "./walk -n 5" becomes "/tmp/run/walk -n 5", then "/tmp/run/walk -n",
// then "/tmp/run/walk". The longest form comes first so that a program path with blanks in it is
// still found.
QString GdbCoreEngine::locateCoreExecutable(const QString &name, const QString &coreFile)
{
    if (QFileInfo(name).isFile())
        return name;
    if (name.isEmpty())
        return name;
    QString path = name;
    if (QFileInfo(name).isRelative()) {
        path = QDir::cleanPath(QFileInfo(coreFile).absolutePath() + QLatin1Char('/') + name);
    }
    if (path.isEmpty() || QFileInfo(path).isFile())
        return path;
    // gdb prints the command line: drop argument words until a file remains.
    QStringList pieces = path.split(QLatin1Char(' '));
    while (!pieces.isEmpty()) {
        const QString candidate = pieces.join(QLatin1Char(' '));
        if (QFileInfo(candidate).isFile())
            return candidate;
        pieces.removeLast();
    }
    return QString();
}

// Returns a path only if that file exists now, while recorded receives whatever the notes held,
// possibly nothing, for use in the error text.
QString GdbCoreEngine::programFromCoreNotes(const QString &coreFile, QString *recorded)
{
    const Utils::ElfCoreNotes notes = Utils::ElfReader(coreFile).readCoreNotes();
    // The kernel's mark on a mapped file that has been removed since.
    static const QByteArray deleted(" (deleted)");
    QByteArray path;
    if (!notes.programName.isEmpty()) {
        for (const QByteArray &file : notes.mappedFiles) {
            QByteArray name = file;
            if (name.endsWith(deleted))
                name.chop(deleted.size());
            // The process's name is its program's file name, cut to 15 bytes by
            // the kernel and to 16 by gdb's "gcore".
            const QByteArray base = name.mid(name.lastIndexOf('/') + 1);
            const QByteArray &shown = notes.programName;
            // A short name must match in full: "walk" does not accept "walker". From 15 bytes on
            // it may have been cut, so "averylongprogra" accepts "averylongprogramname".
            if (base.startsWith(shown) && (base.size() == shown.size() || shown.size() >= 15)) {
                path = file;
                break;
            }
        }
    }
    if (path.isEmpty()) {
        // Without a blank, indexOf gives -1 and left returns the whole command line. Only an
        // absolute path is of use, as the folder the program was started in is not known here.
        const QByteArray first = notes.commandLine.left(notes.commandLine.indexOf(' '));
        if (first.startsWith('/'))
            path = first;
    }
    *recorded = QString::fromLocal8Bit(path);
    return QFileInfo(*recorded).isFile() ? *recorded : QString();
}

void GdbCoreEngine::setupInferior()
{
    checkState(InferiorSetupRequested, __FILE__, __LINE__);
    const QString path = QFileInfo(m_executable).absoluteFilePath();
    DebuggerCommand command("-file-exec-and-symbols " + quoteCommandArgument(path.toLocal8Bit()));
    command.callback = [this](const DebuggerResponse &r) { handleFileExecAndSymbols(r); };
    runCommand(command);
}

void GdbCoreEngine::handleFileExecAndSymbols(const DebuggerResponse &response)
{
    checkState(InferiorSetupRequested, __FILE__, __LINE__);
    if (response.resultClass == ResultDone) {
        showStatusMessage(tr("Symbols found."));
        continueInferiorSetup();
        return;
    }
    const QString message =
        tr("No symbols found in core file <i>%1</i>.").arg(effectiveCoreFile().toHtmlEscaped())
        + QLatin1Char(' ') + tr("This can be caused by a path length limitation in the core file.")
        + QLatin1Char(' ')
        + tr("Try to specify the binary using the <i>Debug->Start Debugging->Attach to Core</i> "
             "dialog.");
    reportInferiorSetupFailure(message);
}

void GdbCoreEngine::runEngine()
{
    checkState(EngineRunRequested, __FILE__, __LINE__);
    // The name goes in unquoted up to the end of the line, which is why finishCoreSetup refuses
    // names with a line break before gdb is started.
    DebuggerCommand command("target core " + effectiveCoreFile().toLocal8Bit());
    command.callback = [this](const DebuggerResponse &r) { handleTargetCore(r); };
    runCommand(command);
}

void GdbCoreEngine::handleTargetCore(const DebuggerResponse &response)
{
    checkState(EngineRunRequested, __FILE__, __LINE__);
    // Reported before the result is looked at, because both outcomes leave the run-requested
    // state, and handleCoreRoundTrip checks for InferiorUnrunnable.
    notifyEngineRunOkAndInferiorUnrunnable();
    if (response.resultClass == ResultDone) {
        showStatusMessage(tr("Attached to core."));
        reloadStack();
        requestModuleList();
        // The value printed is of no interest. gdb works through its commands in order, so this
        // reply shows that the ones sent before it have been handled, and symbol loading can
        // begin.
        DebuggerCommand roundTrip("p 5");
        roundTrip.callback = [this](const DebuggerResponse &r) { handleCoreRoundTrip(r); };
        runCommand(roundTrip);
        return;
    }
    showStatusMessage(tr("Attach to core \"%1\" failed:").arg(runParameters().coreFile)
                      + QLatin1Char('\n') + QString::fromLocal8Bit(response.data["msg"].data()));
    notifyEngineIll();
}

void GdbCoreEngine::handleCoreRoundTrip(const DebuggerResponse &)
{
    checkState(InferiorUnrunnable, __FILE__, __LINE__);
    loadStackSymbols();
    runCommand(DebuggerCommand("-thread-info",
                               [this](const DebuggerResponse &r) { handleThreadInfo(r); }));
    QTimer::singleShot(1000, this, &GdbEngine::loadAllSymbols);
}

void GdbCoreEngine::interruptInferior()
{
    // A core cannot run, so there is nothing to interrupt.
    ORB_ASSERT_STRING("false");
}

void GdbCoreEngine::shutdownEngine()
{
    shutdownGdbProcess();
}

} // namespace Debugger::Internal
