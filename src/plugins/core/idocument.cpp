#include "idocument.h"

#include "editormanager/autosaverecords.h"
#include "infobar.h"

#include <utils/orbassert.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Core {
namespace Internal {

class IDocumentPrivate
{
public:
    ~IDocumentPrivate() { delete infoBar; }

    QString mimeType;
    Utils::FileName filePath;
    QString preferredDisplayName;
    QString disambiguatedName;
    QString autoSaveName;
    InfoBar *infoBar = nullptr;
    Id id;
    bool temporary = false;
    bool writeWarning = false;
    bool restored = false;
};

} // namespace Internal

static const char kRestoredAutoSave[] = "RestoredAutoSave";

IDocument::IDocument(QObject *parent)
    : QObject(parent)
    , d(new Internal::IDocumentPrivate)
{
}

IDocument::~IDocument()
{
    removeAutoSaveFile();
    delete d;
}

IDocument::OpenResult IDocument::open(QString *errorString, const QString &fileName,
                                      const QString &realFileName)
{
    return OpenResult::CannotHandle;
}

bool IDocument::setContents(const QByteArray &contents)
{
    return false;
}

void IDocument::setFilePath(const Utils::FileName &newName)
{
    if (d->filePath == newName)
        return;
    const Utils::FileName oldName = d->filePath;
    d->filePath = newName;
    emit filePathChanged(oldName, newName);
    emit changed();
}

bool IDocument::isFileReadOnly() const
{
    if (d->filePath.isEmpty())
        return false;
    return !d->filePath.toFileInfo().isWritable();
}

bool IDocument::shouldAutoSave() const
{
    return false;
}

IDocument::ReloadBehavior IDocument::reloadBehavior(ChangeTrigger trigger, ChangeType type) const
{
    if (type == PermissionsChanged)
        return ReloadSilently;
    if (type == ContentsChanged && trigger == InternalTrigger && !isModified())
        return ReloadSilently;
    return AskBeforeReload;
}

void IDocument::checkPermissions()
{
}

Id IDocument::id() const
{
    ORB_ASSERT(d->id.isValid(), return d->id);
    return d->id;
}

void IDocument::setId(Id id)
{
    d->id = id;
}

Utils::FileName IDocument::filePath() const
{
    return d->filePath;
}

QString IDocument::mimeType() const
{
    return d->mimeType;
}

void IDocument::setMimeType(const QString &mimeType)
{
    if (d->mimeType == mimeType)
        return;
    d->mimeType = mimeType;
    emit mimeTypeChanged();
}

QString IDocument::displayName() const
{
    return d->disambiguatedName.isEmpty() ? baseDisplayName() : d->disambiguatedName;
}

QString IDocument::baseDisplayName() const
{
    return d->preferredDisplayName.isEmpty() ? d->filePath.fileName() : d->preferredDisplayName;
}

QString IDocument::preferredDisplayName() const
{
    return d->preferredDisplayName;
}

void IDocument::setPreferredDisplayName(const QString &name)
{
    if (d->preferredDisplayName == name)
        return;
    d->preferredDisplayName = name;
    emit changed();
}

void IDocument::setDisambiguatedName(const QString &name)
{
    d->disambiguatedName = name;
}

bool IDocument::isTemporary() const
{
    return d->temporary;
}

void IDocument::setTemporary(bool temporary)
{
    d->temporary = temporary;
}

InfoBar *IDocument::infoBar()
{
    if (!d->infoBar)
        d->infoBar = new InfoBar;
    return d->infoBar;
}

// The copy holds the same text as the original, so it must not be readable by
// more people: it gets owner read/write at most. The saver keeps an existing
// target's permissions and needs both bits to replace it, so they are set on
// the (created if missing) copy before it is written. Returns whether the
// copy was created here.
static bool restrictAutoSavePermissions(const QString &fileName)
{
    const QFile::Permissions ownerReadWrite = QFile::ReadOwner | QFile::WriteOwner
                                              | QFile::ReadUser | QFile::WriteUser;
    QFile copy(fileName);
    const bool create = !copy.exists();
    // Whatever else holds the name (a folder, a device) is not the copy: it
    // keeps its permissions, and the save reports the failure.
    if (!create && !QFileInfo(fileName).isFile())
        return false;
    if (create && !copy.open(QIODevice::WriteOnly))
        return false;
    copy.close();
    copy.setPermissions(ownerReadWrite);
    return create;
}

bool IDocument::autoSave(QString *errorString, const QString &fileName)
{
    // A link planted at the copy's name would take the text where it points.
    if (QFileInfo(fileName).isSymLink()) {
        if (errorString) {
            *errorString = tr("Cannot write %1: it is a symbolic link, which is not written "
                              "through.").arg(QDir::toNativeSeparators(fileName));
        }
        return false;
    }
    const bool created = restrictAutoSavePermissions(fileName);
    if (!save(errorString, fileName, true)) {
        // An empty copy left behind would later pass for newer work.
        if (created)
            QFile::remove(fileName);
        return false;
    }
    d->autoSaveName = fileName;
    Internal::AutoSaveRecords::add(fileName);
    return true;
}

void IDocument::setRestoredFrom(const QString &autoSaveName)
{
    d->autoSaveName = autoSaveName;
    d->restored = true;
    InfoBarEntry info(Id(kRestoredAutoSave),
                      tr("File was restored from auto-saved copy. "
                         "Select Save to confirm or Revert to Saved to discard changes."));
    infoBar()->addInfo(info);
}

void IDocument::removeAutoSaveFile()
{
    if (d->autoSaveName.isEmpty())
        return;
    QFile::remove(d->autoSaveName);
    Internal::AutoSaveRecords::remove(d->autoSaveName);
    d->autoSaveName.clear();
    if (d->restored) {
        d->restored = false;
        infoBar()->removeInfo(Id(kRestoredAutoSave));
    }
}

bool IDocument::hasWriteWarning() const
{
    return d->writeWarning;
}

void IDocument::setWriteWarning(bool has)
{
    d->writeWarning = has;
}

} // namespace Core
