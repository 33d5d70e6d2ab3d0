#pragma once

#include <projectexplorer/iprojectmanager.h>

namespace GenericProjectManager::Internal {

// Opens ".orbelin" files as generic projects.
class Manager : public ProjectExplorer::IProjectManager
{
    Q_OBJECT

public:
    QString mimeType() const override;
    ProjectExplorer::Project *openProject(const QString &fileName, QString *errorString) override;
};

} // namespace GenericProjectManager::Internal
