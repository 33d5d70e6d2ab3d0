#pragma once

#include "consoleprocess.h"
#include "environment.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
QT_BEGIN_NAMESPACE
class QWinEventNotifier;
QT_END_NAMESPACE
#else
QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE
#endif

namespace Utils {

QString stubServerName();

class ConsoleProcessPrivate
{
public:
    ConsoleProcess::ConsoleMode mode = ConsoleProcess::RunMode;
    QString workingDir;
    Environment environment;
    qint64 appPid = 0;
    int appCode = 0;
    QString executable;
    QProcess::ExitStatus appStatus = QProcess::NormalExit;
    QLocalServer stubServer;
    QLocalSocket *stubSocket = nullptr;
    QTemporaryFile *tempFile = nullptr;
    QProcess::ProcessError error = QProcess::UnknownError;
    QString errorString;
    qint64 appMainThreadId = 0;
#ifdef Q_OS_WIN
    PROCESS_INFORMATION *pid = nullptr;
    HANDLE hInferior = NULL;
    QWinEventNotifier *inferiorFinishedNotifier = nullptr;
    QWinEventNotifier *processFinishedNotifier = nullptr;
#else
    // The terminal emulator that runs the stub; present while the stub runs.
    QProcess *terminal = nullptr;
    // Set when the terminal hands the stub over to a process of its own and
    // ends before the stub has connected.
    QTimer *connectTimeout = nullptr;
    // From the connection's peer credentials.
    qint64 stubPid = 0;
    bool appWatched = false;
    // Set by malformed output: nothing the stub sends after it is read.
    bool stubOutputEnded = false;
    QString terminalCommandLine;
#endif
};

} // namespace Utils
