#pragma once

#include <core/id.h>

#include <utils/fileutils.h>

#include <QObject>
#include <QString>

namespace Core {

class InfoBar;
namespace Internal { class IDocumentPrivate; }

// A document backed by a file. Every editor kind derives its document from
// it; the enumeration numbers are exchanged with the editor plugins.
class IDocument : public QObject
{
    Q_OBJECT

public:
    enum class OpenResult { Opened = 0, ReadFailed = 1, CannotHandle = 2 };
    enum ChangeTrigger { InternalTrigger = 0, ExternalTrigger = 1 };
    enum ChangeType { ContentsChanged = 0, PermissionsChanged = 1, FileRemoved = 2 };
    enum ReloadBehavior { AskBeforeReload = 0, ReloadSilently = 1 };
    enum ReloadFlag { ReloadContents = 0, IgnoreChange = 1 };

    explicit IDocument(QObject *parent = nullptr);
    ~IDocument() override;

    // Reads realFileName but takes fileName as the document's file; they
    // differ when an auto-save copy is opened.
    virtual OpenResult open(QString *errorString, const QString &fileName,
                            const QString &realFileName);
    // autoSave writes a copy and leaves path and modified state alone.
    virtual bool save(QString *errorString, const QString &fileName = QString(),
                      bool autoSave = false) = 0;
    virtual bool setContents(const QByteArray &contents);
    virtual void setFilePath(const Utils::FileName &newName);
    virtual bool isFileReadOnly() const;
    virtual QString defaultPath() const = 0;
    virtual QString suggestedFileName() const = 0;
    virtual bool shouldAutoSave() const;
    virtual bool isModified() const = 0;
    virtual bool isSaveAsAllowed() const = 0;
    virtual ReloadBehavior reloadBehavior(ChangeTrigger trigger, ChangeType type) const;
    virtual bool reload(QString *errorString, ReloadFlag flag, ChangeType type) = 0;
    virtual void checkPermissions();

    Id id() const;
    void setId(Id id);

    Utils::FileName filePath() const;

    QString mimeType() const;
    void setMimeType(const QString &mimeType);

    QString displayName() const;
    QString baseDisplayName() const;
    QString preferredDisplayName() const;
    void setPreferredDisplayName(const QString &name);
    void setDisambiguatedName(const QString &name);

    bool isTemporary() const;
    void setTemporary(bool temporary);

    InfoBar *infoBar();

    bool autoSave(QString *errorString, const QString &fileName);
    void setRestoredFrom(const QString &autoSaveName);
    void removeAutoSaveFile();

    bool hasWriteWarning() const;
    void setWriteWarning(bool has);

signals:
    void changed();
    void mimeTypeChanged();
    void aboutToReload();
    void reloadFinished(bool success);
    void filePathChanged(const Utils::FileName &oldName, const Utils::FileName &newName);

private:
    Internal::IDocumentPrivate *d;
};

} // namespace Core
