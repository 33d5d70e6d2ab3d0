#pragma once

// What the debugger's whole-program tests reach of the Debug mode's window:
// its commands, the start dialog, its docks, the Debugger Log's text and
// pictures of it all.

#include <debugger/combinedpane.h>
#include <debugger/debuggerdialogs.h>
#include <debugger/debuggerengine.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/icore.h>

#include <utils/statuslabel.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace TestLib {

// Pictures stay beside the test program for a person to look at.
inline QString shotPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(name);
}

inline QAction *commandAction(const char *id)
{
    Core::Command *command = Core::ActionManager::command(Core::Id(id));
    return command ? command->action() : nullptr;
}

inline QDockWidget *debuggerDock(const QString &objectName)
{
    for (QDockWidget *dock :
         Debugger::Internal::dd->m_mainWindow->findChildren<QDockWidget *>()) {
        if (dock->objectName() == objectName)
            return dock;
    }
    return nullptr;
}

inline bool showDebuggerDock(const QString &objectName)
{
    QDockWidget *dock = debuggerDock(objectName);
    if (!dock)
        return false;
    if (!dock->isVisible())
        dock->toggleViewAction()->trigger();
    dock->raise();
    return QTest::qWaitFor([dock] { return dock->isVisible(); }, 5000);
}

// Everything both panes of the Debugger Log hold.
inline QString logText()
{
    using namespace Debugger::Internal;
    if (!dd || !dd->m_logWindow)
        return QString();
    QString text;
    for (QPlainTextEdit *pane : dd->m_logWindow->findChildren<QPlainTextEdit *>())
        text += pane->toPlainText() + QLatin1Char('\n');
    return text;
}

// Triggers the command's menu action when it exists and is enabled.
inline bool triggerEnabled(const char *commandId)
{
    QAction *action = commandAction(commandId);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

inline QString statusLine()
{
    using namespace Debugger::Internal;
    return dd && dd->m_statusLabel ? dd->m_statusLabel->text() : QString();
}

// The text of the log's right pane, which holds everything.
inline QString combinedLog()
{
    using namespace Debugger::Internal;
    const QList<CombinedPane *> panes = dd && dd->m_logWindow
                                            ? dd->m_logWindow->findChildren<CombinedPane *>()
                                            : QList<CombinedPane *>();
    return panes.size() == 1 ? panes.first()->toPlainText() : QString();
}

inline bool grabMainWindow(const QString &name)
{
    QWidget *window = Core::ICore::mainWindow();
    window->resize(1280, 800);
    QTest::qWait(100); // one layout pass for the picture; nothing waits on it
    const bool saved = window->grab().save(shotPath(name));
    qInfo().noquote() << name << shotPath(name);
    return saved;
}

// Runs action as soon as a modal dialog shows; true once it ran.
template <typename Action>
std::function<bool()> whenModal(QObject *context, Action action)
{
    auto done = std::make_shared<bool>(false);
    auto watcher = new QTimer(context);
    watcher->setInterval(10);
    QObject::connect(watcher, &QTimer::timeout, context, [watcher, done, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        watcher->stop();
        watcher->deleteLater();
        action(modal);
        *done = true;
    });
    watcher->start();
    return [done] { return *done; };
}

// Start and Debug External Application with its dialog filled in from
// parameters; beforeAccept sees the filled-in dialog, for a picture. The
// session's engine once it has its run control, or null.
inline Debugger::Internal::DebuggerEngine *startExternalApplication(
    QObject *context, const Debugger::Internal::StartApplicationParameters &parameters,
    const std::function<void(QDialog *)> &beforeAccept = {})
{
    using namespace Debugger::Internal;
    QAction *start = commandAction("Debugger.StartAndDebugApplication");
    if (!start) {
        qWarning("no Start and Debug External Application command");
        return nullptr;
    }
    // By value: the watcher may outlive this call when the dialog is late.
    const auto dialogDone = whenModal(context, [parameters, beforeAccept](QWidget *modal) {
        auto dialog = qobject_cast<StartApplicationDialog *>(modal);
        if (!dialog) {
            qWarning("not the start dialog: %s", qPrintable(modal->windowTitle()));
            return;
        }
        dialog->setParameters(parameters);
        if (beforeAccept)
            beforeAccept(dialog);
        dialog->accept();
    });
    start->trigger();
    if (!QTest::qWaitFor(dialogDone, 10000)) {
        qWarning("the start dialog did not come up");
        return nullptr;
    }
    if (!QTest::qWaitFor([] { return currentEngine() && currentEngine()->runControl(); },
                         10000)) {
        qWarning("the session did not start");
        return nullptr;
    }
    return currentEngine();
}

} // namespace TestLib
