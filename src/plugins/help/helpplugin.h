#pragma once

#include <extensionsystem/iplugin.h>

#include <QtGlobal>

namespace Help::Internal {

class HelpViewer;

class HelpPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Help.json")

public:
    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // A viewer of the back end "ORB_HELPVIEWER_BACKEND" names, searchable
    // from the find tool bar.
    static HelpViewer *createHelpViewer(qreal zoom);
};

} // namespace Help::Internal
