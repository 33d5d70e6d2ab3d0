#pragma once

#include <core/idocument.h>

namespace TarnProjectManager::Internal {

class TarnProject;

// A TARN file of an open project; a change on disk schedules a reparse.
class TarnProjectFile : public Core::IDocument
{
    Q_OBJECT

public:
    TarnProjectFile(TarnProject *project, const QString &fileName);

    bool save(QString *errorString, const QString &fileName, bool autoSave) override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;

private:
    TarnProject *m_project;
};

} // namespace TarnProjectManager::Internal
