#pragma once

// A mode stack with a real mode manager, so that place holders see the mode
// signals in the order the main window gives them.

#include <core/actionmanager/actionmanager.h>
#include <core/fancytabwidget.h>
#include <core/imode.h>
#include <core/minisplitter.h>
#include <core/modemanager.h>

#include <extensionsystem/pluginmanager.h>

#include <QLabel>
#include <QList>
#include <QSettings>
#include <QWidget>

class ModeFixture
{
public:
    explicit ModeFixture(const QString &settingsFile)
    {
        m_pluginManager = new ExtensionSystem::PluginManager;
        ExtensionSystem::PluginManager::setSettings(
            new QSettings(settingsFile, QSettings::IniFormat));
        m_actionManager = new Core::ActionManager;
        m_modeStack = new Core::Internal::FancyTabWidget;
        m_modeManager = new Core::ModeManager(nullptr, m_modeStack);
        Core::ModeManager::init();
        m_modeStack->resize(1200, 800);
    }

    ~ModeFixture()
    {
        for (Core::IMode *mode : qAsConst(m_modes))
            ExtensionSystem::PluginManager::removeObject(mode);
        delete m_modeManager;
        delete m_modeStack;
        qDeleteAll(m_modes);
        delete m_actionManager;
        delete m_pluginManager;
    }

    // The widget becomes the mode's page; the mode stack owns it.
    Core::IMode *addMode(Core::Id id, int priority, QWidget *widget)
    {
        auto mode = new Core::IMode;
        mode->setId(id);
        mode->setDisplayName(id.toString());
        mode->setPriority(priority);
        mode->setWidget(widget);
        m_modes.append(mode);
        ExtensionSystem::PluginManager::addObject(mode);
        return mode;
    }

    void activate(Core::Id id) { Core::ModeManager::activateMode(id); }

    // A mode page laid out like the Edit mode's: the editing area takes the
    // stretch, so a place holder added beside it keeps the width it is given.
    static Core::MiniSplitter *editingPage()
    {
        auto splitter = new Core::MiniSplitter(Qt::Horizontal);
        splitter->addWidget(new QLabel("editor"));
        splitter->setStretchFactor(0, 1);
        return splitter;
    }

    QWidget *window() const { return m_modeStack; }

private:
    ExtensionSystem::PluginManager *m_pluginManager;
    Core::ActionManager *m_actionManager;
    Core::Internal::FancyTabWidget *m_modeStack;
    Core::ModeManager *m_modeManager;
    QList<Core::IMode *> m_modes;
};
