#pragma once

// What a debugger engine benchmark runs under: an offscreen application, the
// plugin manager and the debugger settings, with the engines' log messages
// going to a hook (counting them, say) and Qt's own messages silenced, as
// an engine without a run control writes each message as a debug line.

#include <debugger/debuggeractions.h>
#include <debugger/debuggerengine.h>

#include <extensionsystem/pluginmanager.h>

#include <QApplication>

namespace TestLib {

class DebuggerBenchApplication
{
public:
    DebuggerBenchApplication(int &argc, char **argv,
                             const Debugger::Internal::MessageHook &hook = {})
        : m_application((prepare(), argc), argv)
    {
        Debugger::Internal::setDebuggerSettings(&m_settings);
        Debugger::Internal::setShowMessageHook(hook ? hook : [](const QString &, int, int) {});
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }

private:
    static void prepare() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    QApplication m_application;
    ExtensionSystem::PluginManager m_pluginManager;
    Debugger::Internal::DebuggerSettings m_settings;
};

} // namespace TestLib
