#pragma once

#include <core/editormanager/editormanager.h>
#include <core/id.h>
#include <debugger/debuggerrunparameters.h>
#include <projectexplorer/abi.h>
#include <projectexplorer/devicesupport/devicemanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/textmark.h>
#include <utils/environment.h>

#include <QFileInfo>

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

} // namespace TestLib
