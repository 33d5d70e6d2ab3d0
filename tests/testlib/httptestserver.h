/*
 * Takes each connection from its first bytes to a table lookup: accept() gathers input up to the
 * blank line that ends the headers, received() counts the path and either parks the socket or
 * passes it to respond(), which writes the reply and closes. Three hashes, keyed by the path as it
 * stands in the request line, carry the answers, the counts and the parked sockets between these
 * steps. Qt signals drive the work, so the server's thread must run an event loop. Call listen()
 * before base() or url(), which read the port it obtained.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace TestLib {

// A plain HTTP server on 127.0.0.1 that answers each path from a table and
// counts the requests; a path it does not know gets a 404, a held path no
// answer until release().
class HttpTestServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray location;
    };

    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::accept);
        // With no port given the system picks a free one, so servers running side by side do not
        // collide.
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QUrl url(const QString &path) const { return QUrl(base() + path); }

    void clear() { m_answers.clear(); m_hits.clear(); m_held.clear(); }
    void answer(const QByteArray &path, const Answer &answer) { m_answers.insert(path, answer); }
    void redirect(const QByteArray &path, const QByteArray &location)
    {
        m_answers.insert(path, {302, QByteArray(), location});
    }
    // The key alone marks the path as held; its list stays empty until a request arrives.
    void hold(const QByteArray &path) { m_held.insert(path, {}); }
    // Answers the held requests of a path from the table, and later ones too.
    void release(const QByteArray &path)
    {
        // take() drops the key too, so later requests for the path are answered at once.
        const QList<QPointer<QTcpSocket>> sockets = m_held.take(path);
        for (const QPointer<QTcpSocket> &socket : sockets) {
            // The pointer is null when the client hung up while waiting and its socket was
            // deleted.
            if (socket)
                respond(socket, path);
        }
    }
    int hits(const QByteArray &path) const { return m_hits.value(path); }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Headers may come in several reads, so each connection keeps its own buffer, shared
            // with the lambda that outlives this loop.
            auto request = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                request->append(socket->readAll());
                // "GET /a HTTP/1.1" split at spaces gives "/a" at index 1; the method is ignored.
                if (request->contains("\r\n\r\n"))
                    received(socket, request->split(' ').value(1));
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void received(QTcpSocket *socket, const QByteArray &path)
    {
        ++m_hits[path];
        auto held = m_held.find(path);
        if (held != m_held.end())
            held->append(socket);
        else
            respond(socket, path);
    }

    void respond(QTcpSocket *socket, const QByteArray &path)
    {
        const Answer answer = m_answers.value(path, {404, "missing", QByteArray()});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n"
                          "Connection: close\r\nContent-Length: "
                          + QByteArray::number(answer.body.size()) + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        socket->write(head + "\r\n" + answer.body);
        // Closes only after the pending bytes are written, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, int> m_hits;
    QHash<QByteArray, QList<QPointer<QTcpSocket>>> m_held;
};

} // namespace TestLib
