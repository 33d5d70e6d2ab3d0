#pragma once

#include <extensionsystem/iplugin.h>

namespace Core::Internal {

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

public slots:
    // Opens a file handed over by the platform as if a second start had
    // forwarded it.
    void fileOpenRequest(const QString &path);
    // Opens forwarded files; returns the document of the first file opened,
    // which then owns the forwarding start's connection, or null.
    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override;

private:
    MainWindow *m_mainWindow = nullptr;
};

} // namespace Core::Internal
