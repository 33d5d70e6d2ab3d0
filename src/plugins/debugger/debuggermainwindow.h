#pragma once

#include "debuggerrunparameters.h"

#include <utils/fancymainwindow.h>

#include <QFlags>

#include <functional>

QT_BEGIN_NAMESPACE
class QDockWidget;
QT_END_NAMESPACE

namespace Core { class IMode; }
namespace ProjectExplorer { class RunConfiguration; }

namespace Debugger {


namespace Internal { class DebuggerMainWindowPrivate; }

// The Debug mode's window: the editor area in the centre, the debugger views
// in docks around it, and one saved dock layout for C++ alone and one for C++
// with QML, shown after the languages of the session or the startup project.
class DebuggerMainWindow : public Utils::FancyMainWindow
{
    Q_OBJECT

public:
    // Which debuggers a run configuration asks for; the run configuration
    // aspect that knows it belongs to the engine side and is handed in here.
    using RunConfigurationLanguages
        = std::function<DebuggerLanguages(ProjectExplorer::RunConfiguration *)>;

    DebuggerMainWindow();
    ~DebuggerMainWindow() override;

    QWidget *createModeWidget(Core::IMode *mode);
    QDockWidget *addDebuggerDock(DebuggerLanguage language, QWidget *widget);
    void setLanguageToolBar(DebuggerLanguage language, QWidget *widget);
    void addDockActionsToViewsMenu();
    void handleModeChange(Core::IMode *mode);
    void setEngineLanguages(DebuggerLanguages languages);

    void restoreLayoutSettings();
    void saveLayoutSettings();

    void setRunConfigurationLanguages(const RunConfigurationLanguages &languages);
    // Called after "Memory..." was triggered; it asks for the address and
    // opens the current engine's memory view.
    void setMemoryEditorOpener(const std::function<void()> &opener);

private:
    Internal::DebuggerMainWindowPrivate *d;
};

} // namespace Debugger

