#pragma once

#include <core/editormanager/editormanager.h>
#include <core/id.h>
#include <debugger/debuggeritem.h>
#include <debugger/debuggeritemmanager.h>
#include <debugger/debuggerkitinformation.h>
#include <debugger/debuggerrunparameters.h>
#include <projectexplorer/devicekitinformation.h>
#include <projectexplorer/kit.h>
#include <projectexplorer/kitmanager.h>
#include <projectexplorer/toolchainmanager.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <utils/environment.h>

#include <testlib/kitenvironment.h>

#include <QFileInfo>
#include <QStandardPaths>

// What the gdb session tests share with the step benchmark.
namespace TestLib {

// A session of `program` under `gdb` as Start and Debug External Application
// makes it on the desktop kit.
inline Debugger::DebuggerRunParameters externalGdbRunParameters(const QString &program,
                                                                const QString &gdb)
{
    Debugger::DebuggerRunParameters rp;
    rp.startMode = Debugger::StartExternalProgram;
    rp.executable = program;
    rp.displayName = QFileInfo(program).fileName();
    rp.environment = Utils::Environment::systemEnvironment();
    rp.masterEngineType = Debugger::GdbEngineType;
    rp.cppEngineType = Debugger::GdbEngineType;
    rp.languages = Debugger::CppLanguage;
    rp.debuggerCommand = gdb;
    rp.toolChainAbi = ProjectExplorer::Abi::hostAbi();
    rp.device = ProjectExplorer::DeviceManager::instance()->find(
        Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_ID));
    return rp;
}

// The line of the location mark in the current editor when it shows
// `fileName`; 0 when there is none.
inline int markedLine(const QString &fileName)
{
    auto editor = qobject_cast<TextEditor::BaseTextEditor *>(Core::EditorManager::currentEditor());
    if (!editor || QFileInfo(editor->document()->filePath().toString()).canonicalFilePath()
                       != QFileInfo(fileName).canonicalFilePath()) {
        return 0;
    }
    for (TextEditor::TextMark *mark : editor->textDocument()->marks()) {
        if (mark->category() == Core::Id("Debugger.Mark.Location"))
            return mark->lineNumber();
    }
    return 0;
}

// The user's kit for the whole-program tests: the host compiler, the desktop
// device and `gdb` as its debugger, registered with the managers (which own
// them). Null when the kit could not be set up.
inline ProjectExplorer::Kit *registerSystemGdbKit(const QString &gdb, const char *kitId,
                                                  TestLib::TestToolChain **toolChain)
{
    Debugger::DebuggerItem item;
    item.setEngineType(Debugger::GdbEngineType);
    item.setCommand(Utils::FileName::fromString(gdb));
    item.setUnexpandedDisplayName(QLatin1String("System GDB"));
    item.setAbis({ProjectExplorer::Abi::hostAbi()});
    const QVariant debuggerId = Debugger::DebuggerItemManager::registerDebugger(item);
    *toolChain = new TestLib::TestToolChain(QLatin1String("Host Compiler"));
    if (!ProjectExplorer::ToolChainManager::registerToolChain(*toolChain))
        return nullptr;
    auto kit = new ProjectExplorer::Kit(Core::Id(kitId));
    kit->setUnexpandedDisplayName(QLatin1String("Desktop"));
    ProjectExplorer::ToolChainKitInformation::setToolChain(kit, *toolChain);
    ProjectExplorer::DeviceKitInformation::setDeviceId(
        kit, Core::Id(ProjectExplorer::Constants::DESKTOP_DEVICE_ID));
    Debugger::DebuggerKitInformation::setDebugger(kit, debuggerId);
    ProjectExplorer::KitManager::registerKit(kit);
    return Debugger::DebuggerKitInformation::isValidDebugger(kit) ? kit : nullptr;
}

// The system's gdb for a whole-program test, empty when it is not installed.
// The environment loses what would send gdb or the debugger elsewhere: symbol
// downloads and another debugger's path.
inline QString systemGdbForSession()
{
    qunsetenv("DEBUGINFOD_URLS");
    qunsetenv("ORB_DEBUGGER_PATH");
    return QStandardPaths::findExecutable(QLatin1String("gdb"));
}

// The kit of registerSystemGdbKit for a test's whole run: registered in
// initTestCase, removed in cleanupTestCase while the managers still live.
class SystemGdbKit
{
public:
    bool registerKit(const QString &gdb, const char *kitId)
    {
        m_kit = registerSystemGdbKit(gdb, kitId, &m_toolChain);
        return m_kit;
    }

    void deregisterKit()
    {
        if (m_kit)
            ProjectExplorer::KitManager::deregisterKit(m_kit);
        if (m_toolChain)
            ProjectExplorer::ToolChainManager::deregisterToolChain(m_toolChain);
        m_kit = nullptr;
        m_toolChain = nullptr;
    }

    ProjectExplorer::Kit *kit() const { return m_kit; }

private:
    ProjectExplorer::Kit *m_kit = nullptr;
    TestLib::TestToolChain *m_toolChain = nullptr;
};

} // namespace TestLib
