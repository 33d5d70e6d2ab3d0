/*
 * Carries out one build operation at a time: prepare turns an Operation into cmd and args, then
 * the runner's thread copies a file, runs a Lua script or starts an external tool. Builder
 * prepares an idle runner in its own owning thread, starts it, and reads success and output after
 * the thread has finished. No lock guards these fields, so this order is what keeps the two
 * threads apart. Operations for Win32 that link or archive also write a response file during
 * prepare, and a failure there ends the run before any tool starts.
 */
#include "tarnbuilderrunner.h"

#include "spawnedprocess.h"

#include <TARN/tnhost.h>
#include <TARN/tnlib.h>
#include <utils/filereader.h>
#include <utils/filesaver.h>
#include <utils/hostosinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTextCodec>

#include <vector>

namespace tarn {

Q_LOGGING_CATEGORY(runnerLog, "vortane.tarn.builder", QtWarningMsg)

namespace {

// Both limits also bound how long Builder's destructor and onCancel may block, as they wait for
// the runners: a tool that hangs can hold them for the 240 seconds of the second limit.
const int startTimeoutMs = 30000;
const int finishTimeoutMs = 240000;

QString fromUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Without a pattern the values are appended as they are; with one, each value replaces %1, so
// "-I%1" and "inc" give "-Iinc".
void appendAll(QStringList &args, const QByteArrayList &values, const char *pattern = nullptr)
{
    for (const QByteArray &value : values)
        args.append(pattern ? QString::fromLatin1(pattern).arg(fromUtf8(value)) : fromUtf8(value));
}

// One input of a response file, as the tarn runner writes it: in double
// quotes, with the characters a POSIX shell treats specially inside them
// escaped, so that both hosts write the same file.
QByteArray quotedForResponseFile(const QByteArray &path)
{
    QByteArray quoted;
    quoted.reserve(path.size() + 2);
    quoted += '"';
    // On a Windows host the backslash is the path separator and stays single: C:\b\a.obj is only
    // put between quotes, while elsewhere a$b becomes "a\$b".
    const bool escapes = !Utils::HostOsInfo::isWindowsHost();
    for (const char c : path) {
        if (escapes && (c == '$' || c == '`' || c == '"' || c == '\\'))
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Plain function for tn_runLua's callback; data must be the QStringList that runLua passes along
// with it.
void luaReport(const char *text, void *data)
{
    Builder::Runner::reportLuaOutput(text, static_cast<QStringList *>(data));
}

} // namespace

// The comparison is case sensitive, so .H and .HPP need entries of their own and a name ending in
// .Hpp is no header. addMocArgs uses the answer to decide whether to look for a private header.
bool Builder::Runner::isHeader(const QByteArray &fileName)
{
    static const char *const suffixes[] = {".h", ".hh", ".H", ".HPP", ".hpp", ".h++", ".hp", ".hxx"};
    for (const char *suffix : suffixes) {
        if (fileName.endsWith(suffix))
            return true;
    }
    return false;
}

// Defines arrive escaped as for a shell, but the arguments go to the tool as a list without one,
// so a level of escaping is taken off here: NAME=\"a\" becomes NAME="a".
QString Builder::Runner::unescapeDefine(const QByteArray &define)
{
    QByteArray text = define;
    text.replace("\\\\", "\\");
    text.replace("\\\"", "\"");
    return fromUtf8(text);
}

// Decodes tool output in the locale's encoding, unlike the UTF-8 used for paths. Trimming drops
// the \r of Windows line ends but also any indentation. Empty pieces are kept: "a\r\nb\n" gives
// "a", "b" and an empty line, and empty input gives one empty line.
QStringList Builder::Runner::splitLines(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    QStringList lines;
    for (const QByteArray &piece : bytes.split('\n'))
        lines.append(codec->toUnicode(piece.trimmed()));
    return lines;
}

void Builder::Runner::reportLuaOutput(const char *text, QStringList *output)
{
    output->append(QString::fromUtf8(text));
}

void Builder::Runner::prepare(const Operation &op)
{
    // The reset must come before the argument helpers, since writeResponseFile may set success to
    // false and add its message to output.
    output.clear();
    success = true;
    // These two names are no programs: execute compares cmd with them to pick the built-in copy or
    // the Lua interpreter. Builder also shows cmd and args as the command's description.
    if (op.op == Copy)
        cmd = QStringLiteral("copy");
    else if (op.op == LuaScript)
        cmd = QStringLiteral("lua");
    else
        cmd = fromUtf8(op.command);
    args.clear();

    switch (op.op) {
    case Compile:
        addCompileArgs(op);
        break;
    case LinkExecutable:
    case LinkSharedLibrary:
        addLinkArgs(op);
        break;
    case LinkStaticLibrary:
        addStaticLibraryArgs(op);
        break;
    case Moc:
        addMocArgs(op);
        break;
    case Rcc:
        args << fromUtf8(op.getInFile()) << QStringLiteral("-o") << fromUtf8(op.getOutFile())
             << QStringLiteral("-name") << fromUtf8(op.getParam(RccName));
        break;
    case Uic:
        args << fromUtf8(op.getInFile()) << QStringLiteral("-o") << fromUtf8(op.getOutFile());
        break;
    case LuaScript:
        args << fromUtf8(op.getInFile());
        appendAll(args, op.getParams(LuaArgument));
        break;
    case Copy:
        args << fromUtf8(op.getInFile()) << fromUtf8(op.getOutFile());
        break;
    // TN_EnteringProduct does not get here from Builder, which handles it in startOne without
    // taking a runner.
    default:
        break;
    }
}

void Builder::Runner::addCompileArgs(const Operation &op)
{
    appendAll(args, op.getParams(CompilerFlag));
    for (const QByteArray &define : op.getParams(Define))
        args.append(QLatin1String("-D") + unescapeDefine(define));
    // The -D and -I spellings serve all toolchains, as cl accepts a dash in place of the slash;
    // only the output and compile switches below differ.
    appendAll(args, op.getParams(IncludeDir), "-I%1");
    const QString out = fromUtf8(op.getOutFile());
    const QString in = fromUtf8(op.getInFile());
    if (op.toolchain == Msvc)
        args << QStringLiteral("/nologo") << QStringLiteral("/c") << QLatin1String("/Fo") + out << in;
    else if (op.toolchain == Gcc || op.toolchain == Clang)
        args << QStringLiteral("-c") << QStringLiteral("-o") << out << in;
}

void Builder::Runner::addLinkArgs(const Operation &op)
{
    const bool msvc = op.toolchain == Msvc;
    const bool known = op.toolchain == Msvc || op.toolchain == Gcc || op.toolchain == Clang;
    if (msvc)
        args << QStringLiteral("/nologo");
    if (op.op == LinkSharedLibrary && known) {
        if (msvc)
            args << QStringLiteral("/dll");
        else
            args << (op.os == MacOs ? QStringLiteral("-dynamiclib") : QStringLiteral("-shared"));
    }
    appendAll(args, op.getParams(LinkerFlag));
    // The inputs come before the libraries because Unix-style linkers search a static library only
    // for symbols still undefined at that point. For Win32 they go through a file, which keeps
    // long input lists clear of the system's limit on command line length.
    if (op.os == Win32) {
        args.append(QLatin1Char('@') + writeResponseFile(op, msvc));
    } else {
        for (const QByteArray &in : op.getInFiles()) {
            // An input foo.dll is linked through foo.dll.lib, the name that /implib below gives
            // the import library when foo.dll is built. The two spellings must change together,
            // along with the one in writeResponseFile.
            args.append(msvc && in.endsWith(".dll") ? fromUtf8(in) + QLatin1String(".lib")
                                                    : fromUtf8(in));
        }
    }
    appendAll(args, op.getParams(LibraryFile));
    appendAll(args, op.getParams(LibraryDir), msvc ? "/libpath:%1" : "-L%1");
    appendAll(args, op.getParams(LibraryName), msvc ? "%1.lib" : "-l%1");
    for (const QByteArray &framework : op.getParams(Framework))
        args << QStringLiteral("-framework") << fromUtf8(framework);
    appendAll(args, op.getParams(DefinitionFile), msvc ? "/def:%1" : nullptr);
    const QString out = fromUtf8(op.getOutFile());
    if (msvc) {
        args << QLatin1String("/out:") + out;
        if (op.op == LinkSharedLibrary)
            args << QLatin1String("/implib:") + out + QLatin1String(".lib");
    } else if (known) {
        args << QStringLiteral("-o") << out;
    }
}

void Builder::Runner::addStaticLibraryArgs(const Operation &op)
{
    const QString out = fromUtf8(op.getOutFile());
    // Clang for Win32 takes the options of Microsoft's librarian; otherwise Gcc and Clang get the
    // "r" command of ar, which must stand before the archive's name.
    const bool msvcStyle = op.toolchain == Msvc || (op.toolchain == Clang && op.os == Win32);
    if (msvcStyle)
        args << QStringLiteral("/nologo") << QLatin1String("/out:") + out;
    else if (op.toolchain == Gcc || op.toolchain == Clang)
        args << QStringLiteral("r") << out;
    // Passing false keeps .dll inputs under their own names, without the import library suffix.
    if (op.os == Win32)
        args.append(QLatin1Char('@') + writeResponseFile(op, false));
    else
        appendAll(args, op.getInFiles());
}

void Builder::Runner::addMocArgs(const Operation &op)
{
    const QByteArray in = op.getInFile();
    args << fromUtf8(in) << QStringLiteral("-o") << fromUtf8(op.getOutFile());
    for (const QByteArray &define : op.getParams(Define))
        args << QStringLiteral("-D") << unescapeDefine(define);
    if (!isHeader(in))
        return;
    const QFileInfo info(fromUtf8(in));
    // For /src/view.h with a view_p.h beside it, this adds "-p /src -b view_p.h", so that the
    // generated code includes the private header first. completeBaseName cuts only the last
    // suffix: a.b.h looks for a.b_p.h.
    const QString privateHeader = info.completeBaseName() + QLatin1String("_p.h");
    const QString dir = info.absolutePath();
    if (QFileInfo::exists(dir + QLatin1Char('/') + privateHeader))
        args << QStringLiteral("-p") << dir << QStringLiteral("-b") << privateHeader;
}

// The quoted input files, each followed by a blank, in
// <dir of out>/<base of out>.rsp. The file is the IDE's own and is never
// written through a link at its name.
QString Builder::Runner::writeResponseFile(const Operation &op, bool msvcImportLibraries)
{
    // An output /b/app.1.exe gives /b/app.1.rsp. Outputs in one directory that differ only in
    // their last suffix share this name.
    const QFileInfo out(fromUtf8(op.getOutFile()));
    const QString path = out.absolutePath() + QLatin1Char('/') + out.completeBaseName()
                         + QLatin1String(".rsp");
    QByteArray text;
    for (const QByteArray &in : op.getInFiles()) {
        const bool importLibrary = msvcImportLibraries && in.endsWith(".dll");
        text += quotedForResponseFile(importLibrary ? in + ".lib" : in);
        text += ' ';
    }
    Utils::FileSaver saver(path, QIODevice::NotOpen, Utils::SymLinks::Refuse);
    saver.write(text);
    QString reason;
    if (!saver.finalize(&reason)) {
        // A stale response file would link the inputs of an earlier build:
        // the operation fails before its tool runs.
        const QString message = QLatin1String("cannot open rsp file for writing: ") + path;
        qCCritical(runnerLog, "%s", qPrintable(message));
        success = false;
        output << message << reason;
    }
    // The path is returned after a failure too; the caller still appends it, but execute stops on
    // success being false.
    return path;
}

void Builder::Runner::run()
{
    execute();
    // The increment follows the last write to success and output, so a thread that reads the
    // counter with acquire order and sees it also sees both results.
    m_runs.fetch_add(1, std::memory_order_release);
}

void Builder::Runner::execute()
{
    if (!success) // prepare failed already
        return;
    if (cmd == QLatin1String("copy"))
        runCopy();
    else if (cmd == QLatin1String("lua"))
        runLua();
    else
        runProcess();
}

// A FIFO or a device in place of the source would stop this thread, which
// quitting waits for, or fill the disk: only a regular file is copied, and
// only as far as the size it had when it was opened.
void Builder::Runner::runCopy()
{
    const QString source = args.value(0);
    const QString target = args.value(1);
    QString reason;
    QFile in(source);
    bool ok = Utils::FileReader::openRegularFile(&in, QIODevice::NotOpen, &reason);
    if (!ok) {
        // a missing source says enough in the line below
        if (QFileInfo::exists(source))
            reason = QStringLiteral("Cannot open %1 for reading: %2").arg(source, reason);
        else
            reason.clear();
    } else if (in.size() > TN_MAX_COPY_SIZE) {
        ok = false;
        reason = QStringLiteral("Cannot read %1: it is larger than %2 bytes")
                     .arg(source, QString::number(TN_MAX_COPY_SIZE));
    }
    // exists follows links and is false for a dangling one, hence the separate isSymLink test. The
    // old target has to go first because the saver refuses to write through a link.
    if (ok && (QFileInfo::exists(target) || QFileInfo(target).isSymLink()))
        ok = QFile::remove(target);
    if (ok) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        Utils::FileSaver saver(target, QIODevice::NotOpen, Utils::SymLinks::Refuse);
        // Reads at most 1 MiB at a time, so a file of 2.5 MiB takes three rounds. An empty chunk
        // while bytes are still due means the source shrank or could not be read, and ends the
        // loop as a failure.
        for (qint64 left = in.size(); left > 0 && ok;) {
            const QByteArray chunk = in.read(qMin<qint64>(left, 1 << 20));
            ok = !chunk.isEmpty() && saver.write(chunk);
            left -= chunk.size();
        }
        if (ok && !in.atEnd()) // what it gained since it was opened
            ok = false;
        if (!ok && !saver.hasError())
            reason = QStringLiteral("Cannot read %1: it changed while it was copied").arg(source);
        saver.setResult(ok);
        // finalize may fill in a reason only if none is set, so that the message about a changed
        // source is not overwritten.
        ok = saver.finalize(reason.isEmpty() ? &reason : nullptr);
        if (ok)
            QFile::setPermissions(target, in.permissions());
    }
    if (!ok) {
        success = false;
        output.append(QStringLiteral("cannot copy files"));
        if (!reason.isEmpty())
            output.append(reason);
    }
}

void Builder::Runner::runLua()
{
    std::vector<QByteArray> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("lua");
    for (const QString &arg : qAsConst(args))
        storage.push_back(arg.toUtf8());
    std::vector<char *> argv;
    argv.reserve(storage.size() + 1);
    // The pointers refer to the bytes held in storage, which must stay unchanged and alive until
    // tn_runLua returns.
    for (QByteArray &arg : storage)
        argv.push_back(arg.data());
    // The closing null is not counted: a script with one argument gives a count of 3 and four
    // entries in argv.
    argv.push_back(nullptr);
    if (tn_runLua(int(storage.size()), argv.data(), luaReport, &output) == 1)
        success = false;
}

// Unix hosts spawn their tools: a fork of the IDE costs more the larger it
// grows, which a build of many small operations pays on every start.
void Builder::Runner::runProcess()
{
    if (Utils::HostOsInfo::isAnyUnixHost()) {
        SpawnedProcess process;
        runTool(process);
    } else {
        QProcess process;
        // runTool reads the two channels separately. The null device gives a tool that reads its
        // input an immediate end of file instead of a wait.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        runTool(process);
    }
}

// Encoding the environment for every tool took some 15 us of each start;
// a runner encodes it again only when env changed. Copies of one
// environment compare at once.
void Builder::Runner::useEnvironment(SpawnedProcess &process)
{
    // Builder::start gives each runner a fresh copy for every build, so the first comparison of a
    // build goes by content; the assignment below makes later ones share data.
    if (env != m_encodedEnv) {
        m_envEntries = SpawnedProcess::environmentEntries(env);
        m_encodedEnv = env;
    }
    process.setEnvironmentEntries(m_envEntries);
}

void Builder::Runner::useEnvironment(QProcess &process) const
{
    process.setProcessEnvironment(env);
}

// Shared by both process classes, which need the same member names; the overloads of
// useEnvironment cover the one step that differs.
template<typename Process>
void Builder::Runner::runTool(Process &process)
{
    useEnvironment(process);
    process.setWorkingDirectory(workingDir);
    process.start(cmd, args);
    if (!process.waitForStarted(startTimeoutMs)) {
        success = false;
        output << QStringLiteral("cannot start process") << process.errorString();
        return;
    }
    if (!process.waitForFinished(finishTimeoutMs)) {
        success = false;
        output << QStringLiteral("process timeout");
        return; // the process object kills the tool
    }
    // The exit code means something only after a normal exit, so a crashed tool fails whatever its
    // code says.
    success = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (success)
        return;
    // Only a failed tool's output is collected. Both channels are needed, as cl writes its
    // diagnostics to standard output.
    output = splitLines(process.readAllStandardError());
    output += splitLines(process.readAllStandardOutput());
}

} // namespace tarn
