#pragma once

#include <core/helpmanager.h>
#include <extensionsystem/iplugin.h>

#include <QtGlobal>

namespace Help::Internal {

class DocSettingsPage;
class FilterSettingsPage;
class HelpIndexFilter;
class HelpViewer;
class LocalHelpManager;
class RemoteHelpFilter;

class HelpPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "Help.json")

public:
    HelpPlugin();
    ~HelpPlugin() override;

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    ShutdownMode aboutToShutdown() override;

    // A viewer of the back end "ORB_HELPVIEWER_BACKEND" names, searchable
    // from the find tool bar.
    static HelpViewer *createHelpViewer(qreal zoom);

    // Replaces the filters of older versions and the user's "Unfiltered" by
    // one "Unfiltered" without attributes, made the current filter.
    static void installUnfilteredFilter();

private slots:
    void showContextHelp();
    void activateIndex();
    void activateContents();
    void setupHelpEngineIfNeeded();
    void handleHelpRequest(const QUrl &url, Core::HelpManager::HelpViewerLocation location);
    void slotOpenSupportPage();
    void slotReportBug();

private:
    void loadTranslations();
    void createSettingsPages();
    void createActions();
    void createLocatorFilters();

    LocalHelpManager *m_localHelpManager = nullptr;
    DocSettingsPage *m_docSettingsPage = nullptr;
    FilterSettingsPage *m_filterSettingsPage = nullptr;
    HelpIndexFilter *m_indexFilter = nullptr;
    RemoteHelpFilter *m_remoteFilter = nullptr;
};

} // namespace Help::Internal
