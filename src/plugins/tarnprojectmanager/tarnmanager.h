#pragma once

#include <projectexplorer/iprojectmanager.h>

#include <QList>

namespace ProjectExplorer { class Kit; }

namespace TarnProjectManager::Internal {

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

    // The name of the kit's profile, set up first when it is stale; empty
    // for no kit.
    QString profileForKit(const ProjectExplorer::Kit *kit);
    static QString profileName(const ProjectExplorer::Kit *kit);

private:
    void setupProfile(const ProjectExplorer::Kit *kit);
    void markAllStale();
    void kitUpdated(ProjectExplorer::Kit *kit);
    void kitRemoved(ProjectExplorer::Kit *kit);

    QList<const ProjectExplorer::Kit *> m_kitsPendingProfile;
    static TarnManager *m_instance;
};

} // namespace TarnProjectManager::Internal
