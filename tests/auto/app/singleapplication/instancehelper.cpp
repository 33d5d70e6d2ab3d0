// The other instances of the single-application tests.
//
//   singleapplication_helper peer <id> wait
//       an instance that prints "ready" and runs until standard input ends
//   singleapplication_helper peer <id> probe
//       prints "running" or "not running" (isRunning of the first instance)
//   singleapplication_helper peer <id> send <pid> block|noblock
//       sends standard input as the message; exit code 0 when it was delivered
//   singleapplication_helper vortane <arguments>...
//       the whole start-up; once the plugins run it prints "ready <pid>" and
//       then "message <text>" per forwarded message. Standard input "quit"
//       ends it. With SINGLEAPP_HOLD set, it keeps the forwarding
//       connections, as a plugin that opened a document does, until "release".
//       With SINGLEAPP_ASK set, the question after a failed forwarding prints
//       "question" and takes the answer ("retry", "no" or "yes") from a line
//       of standard input.

#include "messageboxes.h"
#include "qtsingleapplication.h"
#include "startup.h"

#include <extensionsystem/pluginmanager.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

using ExtensionSystem::PluginManager;
using SharedTools::QtSingleApplication;

namespace {

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray readAllInput()
{
    QByteArray input;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(0, buffer, sizeof(buffer))) > 0)
        input.append(buffer, int(count));
    return input;
}

// Calls onLine for every line of standard input and quits at its end.
void watchInput(const std::function<void(const QByteArray &)> &onLine)
{
    auto notifier = new QSocketNotifier(0, QSocketNotifier::Read, qApp);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [=] {
        char buffer[256];
        const ssize_t count = ::read(0, buffer, sizeof(buffer));
        if (count <= 0) {
            notifier->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending->append(buffer, int(count));
        int end;
        while ((end = pending->indexOf('\n')) >= 0) {
            onLine(pending->left(end));
            pending->remove(0, end + 1);
        }
    });
}

int runPeer(int argc, char **argv)
{
    const QString id = QString::fromLocal8Bit(argv[2]);
    const QByteArray command = argv[3];
    QtSingleApplication app(id, argc, argv);
    if (command == "wait") {
        watchInput([](const QByteArray &) { QCoreApplication::quit(); });
        say("ready");
        return QCoreApplication::exec();
    }
    if (command == "probe") {
        say(app.isRunning() ? "running" : "not running");
        return 0;
    }
    if (command == "send" && argc == 6) {
        app.setBlock(std::strcmp(argv[5], "block") == 0);
        const QString message = QString::fromUtf8(readAllInput());
        return app.sendMessage(message, 5000, QByteArray(argv[4]).toLongLong()) ? 0 : 1;
    }
    return 2;
}

// One line of standard input, read byte by byte so that nothing after it is
// taken from the lines that the event loop reads later.
QByteArray readInputLine()
{
    QByteArray line;
    char c;
    while (::read(0, &c, 1) == 1 && c != '\n')
        line.append(c);
    return line;
}

QMessageBox::StandardButton answerFromInput()
{
    say("question");
    const QByteArray answer = readInputLine();
    if (answer == "retry")
        return QMessageBox::Retry;
    if (answer == "no")
        return QMessageBox::No;
    return QMessageBox::Yes;
}

int runStartUp(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("SINGLEAPP_ASK")) {
        MessageBoxHooks hooks;
        hooks.forwardFailureQuestion = &answerFromInput;
        setMessageBoxHooks(hooks);
    }
    const bool hold = qEnvironmentVariableIsSet("SINGLEAPP_HOLD");
    auto held = std::make_shared<QList<QPointer<QObject>>>();
    return runVortane(argc, argv, [hold, held] {
        auto app = qobject_cast<QtSingleApplication *>(qApp);
        // The forwarded files do not exist, so opening them reports an error
        // in a modal box; answer it so that the event loop goes on.
        auto boxCloser = new QTimer(app);
        QObject::connect(boxCloser, &QTimer::timeout, app, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        boxCloser->start(20);
        if (hold) {
            QObject::disconnect(app, &QtSingleApplication::messageReceived,
                                PluginManager::instance(), &PluginManager::remoteArguments);
            QObject::connect(app, &QtSingleApplication::messageReceived, app,
                             [held](const QString &message, QObject *socket) {
                say("message " + message.toUtf8());
                held->append(socket);
                PluginManager::instance()->remoteArguments(message, nullptr);
            });
        } else {
            // After remoteArguments, which may have deleted the connection.
            QObject::connect(app, &QtSingleApplication::messageReceived, app,
                             [](const QString &message) { say("message " + message.toUtf8()); });
        }
        watchInput([held](const QByteArray &line) {
            if (line == "release") {
                for (const QPointer<QObject> &socket : qAsConst(*held))
                    delete socket.data();
                held->clear();
            } else if (line == "quit") {
                QCoreApplication::quit();
            }
        });
        say("ready " + QByteArray::number(QCoreApplication::applicationPid()));
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "peer") == 0)
        return runPeer(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "vortane") == 0)
        return runStartUp(argc - 1, argv + 1);
    return 2;
}
