#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <functional>

// A real gdb in its machine interface on a program, for tests that read its
// replies line by line; gdb is told to exit when this goes. Every read ends
// 30 s after the start at the latest.
namespace TestLib {

class GdbFixtureProcess
{
public:
    explicit GdbFixtureProcess(const QString &program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No look-ups of debug information over the network.
        env.insert(QLatin1String("DEBUGINFOD_URLS"), QString());
        m_gdb.setProcessEnvironment(env);
        m_gdb.start(QLatin1String("gdb"), {QLatin1String("-nx"), QLatin1String("-q"),
                                           QLatin1String("--interpreter=mi2"), program});
        m_started = m_gdb.waitForStarted(5000);
        m_timer.start();
    }

    ~GdbFixtureProcess()
    {
        if (!m_started)
            return;
        m_gdb.write("-gdb-exit\n");
        if (!m_gdb.waitForFinished(3000)) {
            m_gdb.kill();
            m_gdb.waitForFinished(3000);
        }
    }

    bool isStarted() const { return m_started; }
    void write(const QByteArray &text) { m_gdb.write(text); }

    // Hands each output line, trimmed, to `handle` until it answers true;
    // false when gdb ended or the time ran out first.
    bool readLinesUntil(const std::function<bool(const QByteArray &line)> &handle)
    {
        while (m_timer.elapsed() < 30000) {
            int end;
            while ((end = m_buffer.indexOf('\n')) >= 0) {
                const QByteArray line = m_buffer.left(end).trimmed();
                m_buffer.remove(0, end + 1);
                if (handle(line))
                    return true;
            }
            if (!m_gdb.waitForReadyRead(500) && m_gdb.state() == QProcess::NotRunning)
                return false;
            m_buffer += m_gdb.readAllStandardOutput();
        }
        return false;
    }

private:
    QProcess m_gdb;
    QElapsedTimer m_timer;
    QByteArray m_buffer;
    bool m_started = false;
};

} // namespace TestLib
