#pragma once

#include <projectexplorer/iprojectmanager.h>

#include <QList>
#include <QVariantMap>

#include <memory>

namespace ProjectExplorer { class Kit; }

namespace TarnProjectManager::Internal {

class DefaultPropertyProvider;
class TarnLogSink;

// Opens "TARN" and "TARN.tarn" files as Tarn projects and keeps the Tarn
// profile of every kit, refreshed when the kit changes.
class TarnManager : public ProjectExplorer::IProjectManager
{
    Q_OBJECT

public:
    TarnManager();
    ~TarnManager() override;

    QString mimeType() const override;
    ProjectExplorer::Project *openProject(const QString &fileName, QString *errorString) override;

    static TarnManager *instance();
    // Every parse's sink; null while no manager exists.
    static TarnLogSink *logSink();
    // The highest level of engine messages passed on, from the text of
    // TARN_LOG_LEVEL: a number clamped to 0..4, else 2.
    static int logLevel(const QString &value);

    // The name of the kit's profile, set up first when it is stale; empty
    // for no kit.
    QString profileForKit(const ProjectExplorer::Kit *kit);
    static QString profileName(const ProjectExplorer::Kit *kit);
    // The kit's "tarn." build properties: the default provider's, then
    // those of each provider in the plugin pool that takes the kit.
    QVariantMap kitProperties(const ProjectExplorer::Kit *kit) const;

private:
    void setupProfile(const ProjectExplorer::Kit *kit);
    void markAllStale();
    void kitUpdated(ProjectExplorer::Kit *kit);
    void kitRemoved(ProjectExplorer::Kit *kit);

    std::unique_ptr<DefaultPropertyProvider> m_defaultPropertyProvider;
    QList<const ProjectExplorer::Kit *> m_kitsPendingProfile;
    TarnLogSink *m_logSink = nullptr;
    static TarnManager *m_instance;
};

} // namespace TarnProjectManager::Internal
