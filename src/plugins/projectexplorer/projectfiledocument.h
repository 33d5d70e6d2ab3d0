#pragma once

#include <core/idocument.h>

namespace ProjectExplorer {

// A file that describes an open project: never saved through the editors,
// reloaded silently, and a change on disk (not of its permissions alone)
// calls fileChanged, whatever the user chose for outside changes of
// documents, so that the project follows its files.
class ProjectFileDocument : public Core::IDocument
{
    Q_OBJECT

public:
    ProjectFileDocument(QObject *parent, Core::Id id, const QString &mimeType,
                        const QString &fileName);

    bool save(QString *errorString, const QString &fileName, bool autoSave) override;
    QString defaultPath() const override;
    QString suggestedFileName() const override;
    bool isModified() const override;
    bool isSaveAsAllowed() const override;
    ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const override;
    bool reload(QString *errorString, ReloadFlag flag, ChangeType type) override;

protected:
    virtual void fileChanged() = 0;
};

} // namespace ProjectExplorer
