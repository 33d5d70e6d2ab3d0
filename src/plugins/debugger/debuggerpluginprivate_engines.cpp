#include "debuggerpluginprivate.h"

#include "debuggerengine.h"
#include "debuggermainwindow.h"
#include "debuggerservices.h"
#include "dummyengine.h"
#include "logwindow.h"
#include "snapshothandler.h"
#include "watchhandler.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/idocument.h>
#include <core/imode.h>
#include <core/modemanager.h>
#include <utils/basetreeview.h>
#include <utils/orbassert.h>
#include <utils/savedaction.h>
#include <utils/statuslabel.h>

#include <QAction>
#include <QDir>
#include <QTimer>

namespace Debugger::Internal {

static const char debugModeId[] = "Mode.Debug";

DebuggerEngine *DebuggerPluginPrivate::dummyEngine()
{
    if (!m_dummyEngine) {
        m_dummyEngine = new DummyEngine;
        m_dummyEngine->setParent(this);
        m_dummyEngine->setObjectName(QLatin1String("DummyEngine"));
    }
    return m_dummyEngine;
}

void DebuggerPluginPrivate::switchToEngine(DebuggerEngine *engine)
{
    if (!engine)
        engine = dummyEngine();
    if (m_currentEngine == engine)
        return;
    if (m_currentEngine)
        m_currentEngine->resetLocation();
    m_currentEngine = engine;

    // Before the window exists there are no views; building it applies the
    // current engine's models.
    if (m_debugWindowBuilt)
        setViewModels(engine);

    engine->watchHandler()->loadSessionState();

    if (m_debugWindowBuilt) {
        m_localsView->hideProgressIndicator();
        if (m_mainWindow)
            m_mainWindow->setEngineLanguages(
                DebuggerLanguages(engine->runParameters().languages));
    }
}

void DebuggerPluginPrivate::setViewModels(DebuggerEngine *engine)
{
    // The four watch views share the engine's one watch model.
    m_localsView->setModel(engine->watchModel());
    m_modulesView->setModel(engine->modulesModel());
    m_registerView->setModel(engine->registerModel());
    m_returnView->setModel(engine->watchModel());
    m_sourceFilesView->setModel(engine->sourceFilesModel());
    m_stackView->setModel(engine->stackModel());
    m_threadsView->setModel(engine->threadsModel());
    m_watchersView->setModel(engine->watchModel());
    m_inspectorView->setModel(engine->watchModel());
}

void DebuggerPluginPrivate::showEngine(DebuggerEngine *engine, bool refresh)
{
    ORB_ASSERT(engine, return);
    // Through the dummy engine, so the views take the models anew even when
    // the engine is already current.
    switchToEngine(nullptr);
    switchToEngine(engine);
    if (refresh)
        engine->updateAll();
    engine->updateViews();
}

void DebuggerPluginPrivate::onSessionStarted(DebuggerEngine *engine)
{
    ORB_ASSERT(engine, return);
    ensureDebugWindow();

    if (m_reverseDirectionAction) {
        m_reverseDirectionAction->setChecked(false);
        m_reverseDirectionAction->setEnabled(false);
    }

    Core::IMode *mode = Core::ModeManager::currentMode();
    m_previousMode = mode ? mode->id() : Core::Id();
    Core::ModeManager::activateMode(debugModeId);

    showStatus(tr("Starting debugger \"%1\" for ABI \"%2\"...")
                   .arg(engine->objectName(), engine->runParameters().toolChainAbi.toString()),
               -1);
    ORB_ASSERT(m_logWindow, ;);
    if (m_logWindow) {
        m_logWindow->showOutput(7, startParametersText(engine->runParameters()));
        if (m_debuggerSettings)
            m_logWindow->showOutput(7, m_debuggerSettings->dump());
    }

    ORB_ASSERT(m_snapshotHandler, return);
    m_snapshotHandler->appendSnapshot(engine);
    switchToEngine(engine);
}

void DebuggerPluginPrivate::onSessionFinished(DebuggerEngine *engine)
{
    showStatus(tr("Debugger finished."), -1);

    if (m_snapshotHandler) {
        m_snapshotHandler->removeSnapshot(engine);
        if (m_snapshotHandler->size() == 0) {
            switchToEngine(nullptr);
            if (boolSetting(SwitchModeOnExit))
                returnToPreviousMode();
        } else {
            m_snapshotHandler->activateSnapshot(0);
        }
    } else {
        switchToEngine(nullptr);
    }

    if (Utils::SavedAction *action = settingAction(OperateByInstruction))
        action->setValue(false);
    if (m_logWindow)
        m_logWindow->resetUndoHistory();
}

void DebuggerPluginPrivate::returnToPreviousMode()
{
    Core::IMode *mode = Core::ModeManager::currentMode();
    if (!mode || mode->id() != Core::Id(debugModeId) || !m_previousMode.isValid())
        return;
    // After the current event, so whoever ended the session finishes first.
    const Core::Id previous = m_previousMode;
    QTimer::singleShot(0, [previous] { Core::ModeManager::activateMode(previous); });
    m_previousMode = Core::Id();
}

void DebuggerPluginPrivate::closeDebuggerDocuments()
{
    if (m_reverseDirectionAction) {
        m_reverseDirectionAction->setChecked(false);
        m_reverseDirectionAction->setEnabled(false);
    }

    const bool closeBuffers = boolSetting(CloseBuffersOnExit);
    const bool closeMemoryBuffers = boolSetting(CloseMemoryBuffersOnExit);

    QList<Core::IDocument *> toClose;
    const QList<Core::IDocument *> documents = Core::DocumentModel::openedDocuments();
    for (Core::IDocument *document : documents) {
        if (!document->property("OpenedByDebugger").toBool())
            continue;
        bool close;
        if (document->isModified())
            close = false; // the user's edits are never thrown away
        else if (document->filePath().toString().contains(QLatin1String("qeventdispatcher")))
            close = true;
        else if (document->property("DisassemblerView").toBool())
            close = closeMemoryBuffers;
        else
            close = closeBuffers;
        if (close)
            toClose.append(document);
        else
            document->setProperty("OpenedByDebugger", false);
    }
    if (!toClose.isEmpty())
        Core::EditorManager::closeDocuments(toClose, true);
}

void DebuggerPluginPrivate::setWaitCursor(bool on)
{
    // Without the window there is nothing to set; building it starts idle.
    if (!m_debugWindowBuilt || on == m_waitCursorShown)
        return;
    m_waitCursorShown = on;
    const QCursor cursor(on ? Qt::WaitCursor : Qt::ArrowCursor);
    const QList<QWidget *> windows = {m_breakWindow, m_localsWindow, m_modulesWindow};
    for (QWidget *window : windows) {
        if (window)
            window->setCursor(cursor);
    }
    if (m_logWindow)
        m_logWindow->setCursor(cursor);
    const QList<QWidget *> others = {m_registerWindow, m_returnWindow, m_sourceFilesWindow,
                                     m_stackWindow, m_threadsWindow, m_watchersWindow,
                                     m_snapshotWindow};
    for (QWidget *window : others) {
        if (window)
            window->setCursor(cursor);
    }
}

void DebuggerPluginPrivate::showStatus(const QString &message, int timeout)
{
    showMessage(message, 5, -1);
    if (m_statusLabel)
        m_statusLabel->showStatusMessage(QString(message).remove(QLatin1Char('\n')), timeout);
}

void DebuggerPluginPrivate::showMessage(QString msg, int channel, int timeout)
{
    if (channel == 12) {
        showStatus(msg, timeout);
        return;
    }
    // The log is built with the Debug mode's window, never for a message:
    // until then messages wait, the oldest dropped past the bound.
    if (!m_logWindow) {
        enum { MaximalPendingMessages = 5000 };
        if (m_pendingMessages.size() >= MaximalPendingMessages) {
            m_pendingMessages.removeFirst();
            ++m_droppedMessages;
        }
        m_pendingMessages.append({channel, msg});
        return;
    }
    switch (channel) {
    case 0:
        m_logWindow->showInput(0, msg);
        m_logWindow->showOutput(0, msg);
        break;
    case 1:
        m_logWindow->showInput(8, msg);
        m_logWindow->showOutput(8, msg);
        break;
    case 4:
        msg = QLatin1String("ERROR: ") + msg;
        m_logWindow->showInput(4, msg);
        m_logWindow->showOutput(4, msg);
        break;
    default:
        m_logWindow->showOutput(channel, msg);
        break;
    }
}

void DebuggerPluginPrivate::flushPendingMessages()
{
    ORB_ASSERT(m_logWindow, return);
    if (m_droppedMessages > 0)
        showMessage(QString::fromLatin1("%1 EARLIER MESSAGES DROPPED").arg(m_droppedMessages), 7);
    const QList<QPair<int, QString>> pending = std::move(m_pendingMessages);
    m_pendingMessages.clear();
    m_droppedMessages = 0;
    for (const QPair<int, QString> &message : pending)
        showMessage(message.second, message.first);
}

// The remote channel may carry credentials; the log shows their place only.
static QString maskedRemoteChannel(const QString &channel)
{
    static const QLatin1String key(",password=");
    QString result = channel;
    int from = 0;
    while (true) {
        const int start = result.indexOf(key, from);
        if (start < 0)
            break;
        const int valueStart = start + key.size();
        int end = result.indexOf(QLatin1Char(','), valueStart);
        if (end < 0)
            end = result.size();
        result.replace(valueStart, end - valueStart, QLatin1String("****"));
        from = valueStart + 4;
    }
    return result;
}

QString startParametersText(const DebuggerRunParameters &sp)
{
    QString text;
    text += QLatin1String("Start parameters: '") + sp.displayName + QLatin1String("' mode: ")
            + QString::number(sp.startMode) + QLatin1String("\nABI: ")
            + sp.toolChainAbi.toString() + QLatin1Char('\n');

    text += QLatin1String("Languages: ");
    if (sp.languages == 0)
        text += QLatin1String("any");
    if (sp.languages & 1)
        text += QLatin1String("c++ ");
    if (sp.languages & 2)
        text += QLatin1String("qml");
    text += QLatin1Char('\n');

    if (!sp.executable.isEmpty()) {
        text += QLatin1String("Executable: ") + QDir::toNativeSeparators(sp.executable)
                + QLatin1Char(' ') + sp.processArgs;
        if (sp.useTerminal)
            text += QLatin1String(" [terminal]");
        text += QLatin1Char('\n');
        if (!sp.workingDirectory.isEmpty()) {
            text += QLatin1String("Directory: ") + QDir::toNativeSeparators(sp.workingDirectory)
                    + QLatin1Char('\n');
        }
    }
    if (!sp.debuggerCommand.isEmpty()) {
        text += QLatin1String("Debugger: ") + QDir::toNativeSeparators(sp.debuggerCommand)
                + QLatin1Char('\n');
    }
    if (!sp.coreFile.isEmpty())
        text += QLatin1String("Core: ") + QDir::toNativeSeparators(sp.coreFile) + QLatin1Char('\n');
    if (sp.attachPID > 0) {
        text += QLatin1String("PID: ") + QString::number(sp.attachPID) + QLatin1Char(' ')
                + sp.crashEventParameter + QLatin1Char('\n');
    }
    if (!sp.projectSourceDirectory.isEmpty()) {
        text += QLatin1String("Project: ") + QDir::toNativeSeparators(sp.projectSourceDirectory)
                + QLatin1Char('\n');
        text += QLatin1String("Addtional Search Directories:")
                + sp.additionalSearchDirectories.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    if (!sp.qmlServerAddress.isEmpty()) {
        text += QLatin1String("QML server: ") + sp.qmlServerAddress + QLatin1Char(':')
                + QString::number(sp.qmlServerPort) + QLatin1Char('\n');
    }
    if (!sp.remoteChannel.isEmpty())
        text += QLatin1String("Remote: ") + maskedRemoteChannel(sp.remoteChannel) + QLatin1Char('\n');
    text += QLatin1String("Sysroot: ") + sp.sysRoot + QLatin1Char('\n');
    text += QLatin1String("Debug Source Location: ") + sp.debugSourceLocation.join(QLatin1Char(':'))
            + QLatin1Char('\n');
    return text;
}

void showEngine(DebuggerEngine *engine, bool refresh)
{
    if (dd)
        dd->showEngine(engine, refresh);
}

} // namespace Debugger::Internal
