#pragma once

#include "helpwidget.h"

#include <core/helpmanager.h>
#include <extensionsystem/iplugin.h>

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace Core {
class Context;
class IMode;
} // namespace Core

namespace Help::Internal {

class CentralWidget;
class DocSettingsPage;
class FilterSettingsPage;
class HelpIndexFilter;
class HelpMode;
class HelpViewer;
class LocalHelpManager;
class OpenPagesManager;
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

    // Of the links, the one into the Qt library's documentation of the
    // highest version, else the first; the fragment of a winning Qt link goes
    // to highlightId, which is cleared otherwise.
    static QUrl pickBestLink(const QMap<QString, QUrl> &links, QString *highlightId);

    // The online page for a help address into the Qt library's documentation
    // (the file being missing is the caller's check); else the address as is.
    static QString onlineAddress(const QUrl &url);

    // The page shown when no documentation belongs to the help id.
    static QString noDocumentationPage(const QString &id);

    // Null until the Help mode or a help request first needs them.
    CentralWidget *centralWidget() const { return m_centralWidget; }
    HelpWidget *sideBarHelpWidget() const { return m_sideBarHelpWidget; }
    HelpWidget *externalWindow() const { return m_externalWindow; }

private slots:
    void modeChanged(Core::IMode *mode, Core::IMode *old);
    void showContextHelp();
    void activateIndex();
    void activateContents();
    void saveExternalWindowSettings();
    void showLinkInHelpMode(const QUrl &source);
    void showLinksInHelpMode(const QMap<QString, QUrl> &links, const QString &key);
    void slotHideRightPane();
    void updateSideBarSource();
    void updateSideBarSource(const QUrl &newUrl);
    void setupHelpEngineIfNeeded();
    void highlightSearchTermsInContextHelp();
    void handleHelpRequest(const QUrl &url, Core::HelpManager::HelpViewerLocation location);
    void slotOpenSupportPage();
    void slotReportBug();

private:
    void loadTranslations();
    void createSettingsPages();
    void createActions();
    void createLocatorFilters();
    void ensureCentralWidget();
    void finishSetupIfNeeded();
    void activateHelpMode();

    HelpViewer *viewerForLocation(Core::HelpManager::HelpViewerLocation location);
    bool roomForSideBySide() const;
    void ensureSideBarHelpWidget();
    HelpViewer *externalWindowViewer();
    HelpWidget *newHelpWidget(const Core::Context &context, HelpWidget::Style style);

    HelpMode *m_helpMode = nullptr;
    QWidget *m_modeWidget = nullptr;
    CentralWidget *m_centralWidget = nullptr;
    HelpWidget *m_sideBarHelpWidget = nullptr;
    DocSettingsPage *m_docSettingsPage = nullptr;
    FilterSettingsPage *m_filterSettingsPage = nullptr;
    LocalHelpManager *m_localHelpManager = nullptr;
    OpenPagesManager *m_openPagesManager = nullptr;
    HelpIndexFilter *m_indexFilter = nullptr;
    RemoteHelpFilter *m_remoteFilter = nullptr;
    bool m_setupNeeded = true;
    bool m_setupQueued = false;
    QString m_contextHelpHighlightId;
    QPointer<HelpWidget> m_externalWindow;
    QRect m_externalWindowState;
};

} // namespace Help::Internal
