// Helpers of the back-end tests; those that run the real tarn executable
// define TARN_EXECUTABLE.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace TarnBackendTest {

// Standard input of this process replaced by a pipe whose writer stays open,
// as a terminal's would: a program that reads it waits until this ends.
class HeldStandardInput
{
public:
    HeldStandardInput()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_saved = ::dup(STDIN_FILENO);
        m_writer = fds[1];
        m_ok = m_saved >= 0 && ::dup2(fds[0], STDIN_FILENO) == STDIN_FILENO;
        ::close(fds[0]);
    }
    ~HeldStandardInput()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
        if (m_writer >= 0)
            ::close(m_writer);
    }
    HeldStandardInput(const HeldStandardInput &) = delete;
    HeldStandardInput &operator=(const HeldStandardInput &) = delete;

    bool ok() const { return m_ok; }

private:
    int m_saved = -1;
    int m_writer = -1;
    bool m_ok = false;
};

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline Run runProcess(const QString &dir, const QString &program, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

#ifdef TARN_EXECUTABLE
inline Run runTarn(const QString &dir, const QString &script)
{
    return runProcess(dir, QStringLiteral(TARN_EXECUTABLE), {"-e", script});
}
#endif

inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

inline bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Tarn text of a library with one source, using deps (names separated by blanks).
inline QByteArray libraryDecl(const QByteArray &name, const QByteArray &deps)
{
    return "let " + name + " : Library {\n .sources += ./" + name + ".c\n"
           + (deps.isEmpty() ? QByteArray() : " .deps += [ " + deps + " ]\n") + "}\n";
}

// Tarn text of the default product app, an executable using deps.
inline QByteArray appDecl(const QByteArray &deps)
{
    return "let app! : Executable {\n .sources += ./m.c\n .deps += [ " + deps + " ]\n}\n";
}

// Libraries l0 to l<n-1>, library k using k-1 and k-2, and app using the last:
// the libraries handed down pile up like the Fibonacci numbers unless each
// is kept once.
inline QByteArray deepLibraryGraph(int n)
{
    QByteArray text;
    for (int k = 0; k < n; ++k) {
        QByteArray deps;
        if (k > 0)
            deps = "l" + QByteArray::number(k - 1);
        if (k > 1)
            deps += " l" + QByteArray::number(k - 2);
        text += libraryDecl("l" + QByteArray::number(k), deps);
    }
    return text + appDecl("l" + QByteArray::number(n - 1));
}

} // namespace TarnBackendTest
