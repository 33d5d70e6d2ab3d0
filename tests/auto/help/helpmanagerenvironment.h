#pragma once

#include <core/helpmanager.h>
#include <extensionsystem/pluginmanager.h>

#include <QListWidget>
#include <QScopedPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

// For the settings pages of the help plugin: the shell's help manager, set
// up, with user settings and a help collection in a temporary folder. Needs
// a living plugin manager; one per test function.
class HelpManagerEnvironment
{
public:
    HelpManagerEnvironment()
    {
        if (!m_dir.isValid())
            return;
        ExtensionSystem::PluginManager::setSettings(
                    new QSettings(m_dir.filePath(QStringLiteral("config/Vortane.ini")),
                                  QSettings::IniFormat));
        m_helpManager.reset(new Core::HelpManager);
        Core::HelpManager::setupHelpManager();
    }

    ~HelpManagerEnvironment()
    {
        m_helpManager.reset();
        ExtensionSystem::PluginManager::setSettings(nullptr);
    }

    bool isValid() const { return m_helpManager; }
    Core::HelpManager *helpManager() const { return m_helpManager.data(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QScopedPointer<Core::HelpManager> m_helpManager;
};

inline QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}
