#include "outputcollector.h"

#include <utils/hostosinfo.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace Debugger::Internal {

// A program that writes without pause must not hold the event loop.
static const int maxBytesPerRead = 1 << 20;

OutputCollector::~OutputCollector()
{
    // The receiver may be half gone already; nothing is handed over now.
    blockSignals(true);
    close();
}

bool OutputCollector::listen()
{
    if (Utils::HostOsInfo::isWindowsHost())
        return listenOnSocket();
    return openTerminal();
}

bool OutputCollector::listenOnSocket()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &OutputCollector::newConnection);
    return m_server->listen(QString::fromLatin1("orbelin-%1-%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(rand()));
}

void OutputCollector::newConnection()
{
    // Only the first client is the program's terminal; later ones are
    // closed at once.
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    if (m_socket) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_socket = socket;
    connect(m_socket, &QLocalSocket::readyRead, this, &OutputCollector::bytesAvailable);
}

bool OutputCollector::openTerminal()
{
#ifdef Q_OS_UNIX
    if (m_masterFd >= 0)
        return true;
    m_errorString.clear();
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        m_errorString = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const auto fail = [this, fd] {
        m_errorString = QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return false;
    };
    // Neither gdb nor the program inherits our side.
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || fcntl(fd, F_SETFL, O_NONBLOCK) != 0)
        return fail();
    if (grantpt(fd) != 0 || unlockpt(fd) != 0)
        return fail();
    char name[256];
    if (ptsname_r(fd, name, sizeof name) != 0)
        return fail();
    // The program's bytes arrive as written: no "\r\n" for each "\n".
    termios attributes;
    if (tcgetattr(fd, &attributes) != 0)
        return fail();
    attributes.c_oflag &= ~tcflag_t(OPOST);
    if (tcsetattr(fd, TCSANOW, &attributes) != 0)
        return fail();

    m_masterFd = fd;
    m_slaveName = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_masterFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &OutputCollector::bytesAvailable);
    return true;
#else
    m_errorString = QLatin1String("No pseudo terminals on this system.");
    return false;
#endif
}

void OutputCollector::shutdown()
{
    if (m_masterFd >= 0)
        readTerminal();
    else if (m_socket)
        bytesAvailable();
    close();
}

void OutputCollector::close()
{
    delete m_server; // takes the connection with it
    m_server = nullptr;
    m_socket = nullptr;
#ifdef Q_OS_UNIX
    delete m_notifier;
    m_notifier = nullptr;
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_slaveFd = -1;
    if (m_masterFd >= 0)
        releaseTerminal(m_masterFd);
    m_masterFd = -1;
    m_slaveName.clear();
#endif
}

void OutputCollector::releaseTerminal(int masterFd)
{
#ifdef Q_OS_UNIX
    pid_t group = 0;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || ioctl(masterFd, TIOCGPGRP, &group) != 0 || group <= 0) {
        ::close(masterFd);
        return;
    }
    // A program still has this as its terminal (one the user detached from):
    // closing our side would hang it up, which kills it. Its output is read
    // and dropped until it lets go.
    auto notifier = new QSocketNotifier(masterFd, QSocketNotifier::Read, app);
    connect(notifier, &QSocketNotifier::activated, notifier, [notifier, masterFd] {
        char buffer[4096];
        for (int i = 0; i < 256; ++i) {
            const ssize_t n = ::read(masterFd, buffer, sizeof buffer);
            if (n > 0 || (n < 0 && errno == EINTR))
                continue;
            if (n < 0 && errno == EAGAIN)
                return;
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(masterFd);
            return;
        }
    });
#else
    Q_UNUSED(masterFd)
#endif
}

QString OutputCollector::serverName() const
{
    if (m_server)
        return m_server->fullServerName();
    return m_slaveName;
}

QString OutputCollector::errorString() const
{
    if (m_socket)
        return m_socket->errorString();
    if (m_server)
        return m_server->errorString();
    return m_errorString;
}

void OutputCollector::bytesAvailable()
{
    if (m_masterFd >= 0) {
        readTerminal();
        return;
    }
    if (m_socket) {
        const QByteArray bytes = m_socket->readAll();
        if (!bytes.isEmpty())
            emit byteDelivery(bytes);
    }
}

void OutputCollector::readTerminal()
{
#ifdef Q_OS_UNIX
    QByteArray bytes;
    bool ended = false;
    char buffer[4096];
    while (bytes.size() < maxBytesPerRead) {
        const ssize_t n = ::read(m_masterFd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, int(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // EIO: the last handle on the program's side was closed, so
            // this program's output is complete.
            ended = n == 0 || errno == EIO;
            break;
        }
    }
    if (ended && m_slaveFd < 0 && m_notifier) {
        // Without a handle on the program's side the terminal reports a
        // hang-up until someone opens it again (a rerun): hold one open.
        m_slaveFd = ::open(m_slaveName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_slaveFd < 0)
            m_notifier->setEnabled(false);
    } else if (ended && m_notifier) {
        // Hung up although we hold the program's side: nothing more will come.
        m_notifier->setEnabled(false);
    }
    if (!bytes.isEmpty())
        emit byteDelivery(bytes);
#endif
}

} // namespace Debugger::Internal
