#pragma once

#include <extensionsystem/iplugin.h>

#include <QSharedPointer>

namespace CppTools {

class CppCodeModelSettings;

namespace Internal {

// Brings up the code model: its manager lives as the plugin's child, and
// the code-model settings are read once here and shared.
class CppToolsPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "CppTools.json")

public:
    CppToolsPlugin();
    ~CppToolsPlugin() override;

    static CppToolsPlugin *instance();
    static QSharedPointer<CppCodeModelSettings> codeModelSettings();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

private:
    QSharedPointer<CppCodeModelSettings> m_codeModelSettings;
};

} // namespace Internal
} // namespace CppTools
