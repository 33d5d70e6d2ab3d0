#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <algorithm>

namespace TestLib {

// A minimal language-server client over a started process: requests and
// notifications with their length headers, and the messages as they come.
class LspClient
{
public:
    explicit LspClient(QProcess *process) : m_process(process) {}

    void send(const QJsonObject &message)
    {
        QJsonObject full = message;
        full.insert("jsonrpc", "2.0");
        const QByteArray body = QJsonDocument(full).toJson(QJsonDocument::Compact);
        m_process->write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // The initialize request for a root folder with the given id, its answer
    // awaited, then the initialized notification; false when the server
    // stopped or did not answer in time.
    bool initialize(const QString &rootFolder, int id, int timeoutMs,
                    const QJsonObject &capabilities = QJsonObject())
    {
        send({{"id", id}, {"method", "initialize"},
              {"params", QJsonObject{{"processId", int(QCoreApplication::applicationPid())},
                                     {"rootUri", QUrl::fromLocalFile(rootFolder).toString()},
                                     {"capabilities", capabilities}}}});
        for (;;) {
            const QJsonObject message = next(timeoutMs);
            if (message.isEmpty())
                return false;
            if (message.value("id").toInt() == id && !message.contains("method"))
                break;
        }
        send({{"method", "initialized"}, {"params", QJsonObject()}});
        return true;
    }

    // The next message, or an empty object when none came in time.
    QJsonObject next(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const int headerEnd = m_buffer.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                int length = -1;
                for (const QByteArray &line : m_buffer.left(headerEnd).split('\n')) {
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                }
                if (length >= 0 && m_buffer.size() >= headerEnd + 4 + length) {
                    const QByteArray body = m_buffer.mid(headerEnd + 4, length);
                    m_buffer.remove(0, headerEnd + 4 + length);
                    return QJsonDocument::fromJson(body).object();
                }
            }
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || m_process->state() != QProcess::Running)
                return {};
            if (m_process->waitForReadyRead(std::min(left, 1000)))
                m_buffer += m_process->readAllStandardOutput();
        }
    }

    // Waits for the diagnostics published for that version of the document,
    // skipping other messages; false when they did not come in time.
    bool waitForDiagnostics(const QString &uri, int version, int timeoutMs)
    {
        for (;;) {
            const QJsonObject message = next(timeoutMs);
            if (message.isEmpty())
                return false;
            if (message.value("method").toString() != "textDocument/publishDiagnostics")
                continue;
            const QJsonObject params = message.value("params").toObject();
            if (params.value("uri").toString() == uri && params.value("version").toInt() == version)
                return true;
        }
    }

    // Asks the server to stop and waits for its end, killing it when it
    // takes more than 10 s.
    void shutdown(int id)
    {
        send({{"id", id}, {"method", "shutdown"}});
        next(10000);
        send({{"method", "exit"}});
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process->waitForFinished();
    }

private:
    QProcess *m_process;
    QByteArray m_buffer;
};

} // namespace TestLib
