#pragma once

#include <auto/help/helpfixture.h>
#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <help/openpagesmanager.h>

#include <memory>

// Help widget tests: the help fixture's settings and collection, the action
// manager with the advanced edit menu the font size commands go to, the help
// manager and the open pages manager.
class HelpWidgetEnvironment
{
public:
    bool setUp(QString *error)
    {
        if (!m_help.setUp({}, error))
            return false;
        // The side bar and close button icons.
        Q_INIT_RESOURCE(core);
        m_actionManager = std::make_unique<Core::ActionManager>();
        Core::ActionManager::createMenu("Vortane.Menu.Edit.Advanced")
            ->appendGroup("Vortane.Group.Edit.Font");
        m_help.startHelpManager();
        startOpenPages();
        return true;
    }

    void tearDown()
    {
        m_openPages.reset();
        m_help.stopHelpManager();
        m_actionManager.reset();
    }

    // A fresh manager, so that every test starts without pages.
    void startOpenPages()
    {
        m_openPages.reset();
        m_openPages = std::make_unique<Help::Internal::OpenPagesManager>();
    }

    HelpFixture::Environment &help() { return m_help; }

private:
    HelpFixture::Environment m_help;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<Help::Internal::OpenPagesManager> m_openPages;
};
