/*
 * Edits the entry of one prefix and language inside a resource collection file. The edit methods
 * share one course: a fresh ResourceFile is loaded from the top-level node's path, the entry is
 * looked up, changed and written through saveResourceFile. No entry index outlives a call, since
 * another edit may have moved the entry. The node's children are not touched here; they follow
 * when the top-level node rereads the file.
 */
#include "resourcefoldernode.h"

#include "resourcetoplevelnode.h"
#include "qrceditor/resourcefile.h"

#include <core/documentmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QCoreApplication>

using namespace ProjectExplorer;

namespace ResourceEditor::Internal {

bool saveResourceFile(ResourceFile &file)
{
    Core::DocumentManager::expectFileChange(file.fileName());
    // The result is held back so that the expectation is withdrawn after a failed save too.
    const bool saved = file.save();
    Core::DocumentManager::unexpectFileChange(file.fileName());
    return saved;
}

bool addFilesToResource(const Utils::FileName &resourceFile, const QStringList &filePaths,
                        QStringList *notAdded, const QString &prefix, const QString &lang)
{
    // Filled up front, so that a file that does not load reports every path as not added; once it
    // is loaded, the list restarts empty and takes the paths the entry already holds.
    if (notAdded)
        *notAdded = filePaths;
    ResourceFile file(resourceFile.toString());
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return false;
    int index = file.indexOfPrefix(prefix, lang);
    if (index == -1)
        index = file.addPrefix(prefix, lang);
    if (notAdded)
        notAdded->clear();
    for (const QString &path : filePaths) {
        if (file.contains(index, path)) {
            if (notAdded)
                notAdded->append(path);
        } else {
            file.addFile(index, path);
        }
    }
    return saveResourceFile(file);
}

QString placementText(const Utils::FileName &resourceFile, const QString &prefix)
{
    // Both names go into one arg() call, so a "%2" inside the file name is not taken for the
    // second placeholder.
    return QCoreApplication::translate("ResourceTopLevelNode", "%1 Prefix: %2")
            .arg(resourceFile.fileName(), prefix);
}

bool isImageList(const QStringList &files)
{
    // The first file decides for the whole list; an empty list is no image list.
    return !files.isEmpty()
           && Utils::MimeDatabase().mimeTypeForFile(files.first()).name().startsWith(
                   QLatin1String("image/"));
}

static Utils::FileName folderPath(const ResourceTopLevelNode *parent, const QString &prefix)
{
    // Not a directory on disk: the prefix is appended to the path of the collection file itself.
    // The language takes no part, so two folders that differ only in language have the same path.
    Utils::FileName path = parent->path();
    path.appendPath(prefix);
    return path;
}

ResourceFolderNode::ResourceFolderNode(const QString &prefix, const QString &lang,
                                       ResourceTopLevelNode *parent)
    : FolderNode(folderPath(parent, prefix)), m_topLevelNode(parent), m_prefix(prefix),
      m_lang(lang)
{
}

QString ResourceFolderNode::displayName() const
{
    if (m_lang.isEmpty())
        return m_prefix;
    return m_prefix + QLatin1String(" (") + m_lang + QLatin1Char(')');
}

QList<ProjectAction> ResourceFolderNode::supportedActions(Node *) const
{
    QList<ProjectAction> actions = {AddNewFile, AddExistingFile, AddExistingDirectory,
                                    RemoveFile, Rename, HidePathActions};
    // The top-level node adds its files to this very prefix.
    if (m_prefix == QLatin1String("/") && m_lang.isEmpty())
        actions.append(InheritedFromParent);
    return actions;
}

bool ResourceFolderNode::addFiles(const QStringList &filePaths, QStringList *notAdded)
{
    return addFilesToResource(m_topLevelNode->path(), filePaths, notAdded, m_prefix, m_lang);
}

bool ResourceFolderNode::removeFiles(const QStringList &filePaths, QStringList *notRemoved)
{
    if (notRemoved)
        *notRemoved = filePaths;
    ResourceFile file(m_topLevelNode->path().toString());
    const int index = loadOwnPrefix(file);
    if (index == -1)
        return false;
    // After a removal j stays, because the next file moves into the freed place: with three files,
    // removing index 1 brings the third one to index 1. Paths that match nothing remain in
    // notRemoved and do not make the call fail.
    for (int j = 0; j < file.fileCount(index);) {
        const QString fileName = file.file(index, j);
        if (!filePaths.contains(fileName)) {
            ++j;
            continue;
        }
        if (notRemoved)
            notRemoved->removeOne(fileName);
        file.removeFile(index, j);
    }
    return saveResourceFile(file);
}

bool ResourceFolderNode::renameFile(const QString &filePath, const QString &newFilePath)
{
    ResourceFile file(m_topLevelNode->path().toString());
    const int index = loadOwnPrefix(file);
    if (index == -1)
        return false;
    for (int j = 0; j < file.fileCount(index); ++j) {
        // The first match ends the search; without a match nothing is written.
        if (file.file(index, j) == filePath) {
            file.replaceFile(index, j, newFilePath);
            return saveResourceFile(file);
        }
    }
    return false;
}

FolderNode::FilePlacement ResourceFolderNode::addTargetInfo(const QStringList &files,
                                                            Node *context) const
{
    FilePlacement placement{placementText(m_topLevelNode->path(), displayName()), -1};
    if (isImageList(files))
        placement.priority = context == this ? 120 : 105;
    return placement;
}

int ResourceFolderNode::loadOwnPrefix(ResourceFile &file) const
{
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return -1;
    return file.indexOfPrefix(m_prefix, m_lang);
}

// This node keeps its old prefix and language. At the rebuild the renamed entry no longer matches
// them, so it gets a new folder node.
bool ResourceFolderNode::renamePrefix(const QString &prefix, const QString &lang)
{
    ResourceFile file(m_topLevelNode->path().toString());
    const int index = loadOwnPrefix(file);
    if (index == -1 || !file.replacePrefixAndLang(index, prefix, lang))
        return false;
    return saveResourceFile(file);
}

} // namespace ResourceEditor::Internal
