#pragma once

#include <core/actionmanager/actionmanager.h>
#include <core/ioutputpane.h>
#include <core/messagemanager.h>
#include <core/outputwindow.h>
#include <extensionsystem/pluginmanager.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace TestLib {

// The General Messages pane of a test, to read what the code under test wrote
// there. Create it once the plugin manager exists and destroy it before.
class GeneralMessages
{
public:
    GeneralMessages()
        : m_actionManager(new Core::ActionManager) // the pane registers actions
        , m_paneHost(new QWidget)
        , m_messageManager(new Core::MessageManager)
    {
        Core::MessageManager::init();
    }

    QString text() const
    {
        const QList<Core::IOutputPane *> panes
            = ExtensionSystem::PluginManager::objectsOfType<Core::IOutputPane>();
        if (panes.size() != 1)
            return QString("<no pane>");
        auto view = qobject_cast<Core::OutputWindow *>(
            panes.first()->outputWidget(m_paneHost.get()));
        return view ? view->toPlainText() : QString("<no view>");
    }

private:
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<QWidget> m_paneHost;
    std::unique_ptr<Core::MessageManager> m_messageManager;
};

} // namespace TestLib
