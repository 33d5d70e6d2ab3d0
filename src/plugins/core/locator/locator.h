#pragma once

#include "ilocatorfilter.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ExtensionSystem { class IPlugin; }

namespace Core {

class Command;

namespace Internal {

class ExecuteFilter;
class ExternalToolsFilter;
class FileSystemFilter;
class LocatorFiltersFilter;
class LocatorSettingsPage;
class LocatorWidget;
class OpenDocumentsFilter;

// Waits in this thread while running() holds, for pool tasks that end through
// calls queued to this thread (blocking ones among them): those are delivered
// meanwhile, where a plain wait would never end.
void waitDeliveringQueuedCalls(const std::function<bool()> &running);

// Owner of the locator: its field, command, filters and settings.
class Locator : public QObject
{
    Q_OBJECT

public:
    Locator();
    ~Locator() override;

    void initialize(ExtensionSystem::IPlugin *corePlugin);
    void extensionsInitialized();
    bool delayedInitialize();

    QList<ILocatorFilter *> filters();
    QList<ILocatorFilter *> customFilters();
    void setFilters(QList<ILocatorFilter *> f);
    void setCustomFilters(QList<ILocatorFilter *> f);
    int refreshInterval();
    void setRefreshInterval(int interval);

    LocatorWidget *locatorWidget() const;
    // Cancels the running refreshes and search and waits for their end: for
    // filters about to be deleted.
    void endRunningWork();

public slots:
    // An empty list refreshes every filter.
    void refresh(QList<Core::ILocatorFilter *> filters);
    void refresh() { refresh({}); }
    void saveSettings();
    void openLocator();
    void updatePlaceholderText(Core::Command *command);
    void updatePlaceholderText() { updatePlaceholderText(nullptr); }

private:
    void loadSettings();
    void updateWelcomeText();

    LocatorSettingsPage *m_settingsPage = nullptr;
    QPointer<LocatorWidget> m_locatorWidget;
    bool m_settingsInitialized = false;
    QList<ILocatorFilter *> m_filters;
    QList<ILocatorFilter *> m_customFilters;
    QTimer m_refreshTimer;
    // Refreshes may overlap; every one still running reads the filters.
    QList<QFuture<void>> m_refreshTasks;
    OpenDocumentsFilter *m_openDocumentsFilter = nullptr;
    FileSystemFilter *m_fileSystemFilter = nullptr;
    ExecuteFilter *m_executeFilter = nullptr;
    ExternalToolsFilter *m_externalToolsFilter = nullptr;
    ExtensionSystem::IPlugin *m_corePlugin = nullptr;
};

} // namespace Internal
} // namespace Core
