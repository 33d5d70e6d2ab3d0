#pragma once

#include "genericproject.h"

#include <core/idocument.h>

namespace GenericProjectManager::Internal {

// One of the four files of a generic project; a change on disk refreshes
// the project with the options given for that file.
class GenericProjectFile : public Core::IDocument
{
    Q_OBJECT

public:
    GenericProjectFile(GenericProject *project, const QString &fileName,
                       GenericProject::RefreshOptions options);

    bool save(QString *errorString, const QString &fileName, bool autoSave) override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;

private:
    GenericProject *m_project;
    GenericProject::RefreshOptions m_options;
};

} // namespace GenericProjectManager::Internal
