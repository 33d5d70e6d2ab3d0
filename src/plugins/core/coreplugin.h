#pragma once

#include <extensionsystem/iplugin.h>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace Core {

class DesignMode;
class FindPlugin;

namespace Internal {

class EditMode;
class Locator;
class MainWindow;

class CorePlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Core.json")

public:
    CorePlugin();
    ~CorePlugin() override;

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    bool delayedInitialize() override;
    ShutdownMode aboutToShutdown() override;
    // Opens forwarded files; returns the document of the first file opened,
    // which then owns the forwarding start's connection, or null.
    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override;

public slots:
    // Opens a file handed over by the platform as if a second start had
    // forwarded it.
    void fileOpenRequest(const QString &path);

private:
    void parseArguments(const QStringList &arguments);
    static void addPathChooserMenuActions(Utils::PathChooser *pathChooser, QMenu *menu);
    void registerVariables();

    MainWindow *m_mainWindow = nullptr;
    EditMode *m_editMode = nullptr;
    DesignMode *m_designMode = nullptr;
    FindPlugin *m_findPlugin = nullptr;
    Locator *m_locator = nullptr;
};

} // namespace Internal
} // namespace Core
