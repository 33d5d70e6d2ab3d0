/*
 * Shows the project's files as a tree and keeps it in step with the lists. Edits made in the tree
 * are passed to the project; refresh() compares the old file set with the new one, groups the
 * difference by relative folder, adds, removes and finally prunes empty folders. findFolder() and
 * createFolder() share m_folders, which holds entries only while refresh() runs, so they rely on
 * refresh() having filled it.
 */
#include "genericprojectnode.h"

#include "genericproject.h"

#include <core/idocument.h>
#include <projectexplorer/filenode.h>
#include <resourceeditor/resourcetoplevelnode.h>
#include <utils/hostosinfo.h>

#include <QDir>
#include <QFileInfo>

using namespace ProjectExplorer;

namespace GenericProjectManager::Internal {

namespace {

// A directory that is a root ("/", "C:/") already ends in "/".
QString withSlash(const QString &directory)
{
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

QString directoryOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    // Keep the root's own slash: "/a.cpp" lies in "/", "C:/a.cpp" in "C:/".
    if (slash == 0 || (slash == 2 && path.at(1) == QLatin1Char(':')))
        return path.left(slash + 1);
    return path.left(slash);
}

FileType fileTypeOf(const QString &path)
{
    return path.endsWith(QLatin1String(".qrc")) ? ResourceType : SourceType;
}

bool isResource(const FolderNode *folder)
{
    return dynamic_cast<const ResourceEditor::ResourceTopLevelNode *>(folder);
}

// The folders below `folder` by path; a resource file's own folders are its.
void collectFolders(FolderNode *folder, QHash<QString, FolderNode *> &folders)
{
    for (FolderNode *subFolder : folder->subFolderNodes()) {
        if (isResource(subFolder))
            continue;
        // findFolder() meets this folder only if the key equals the string folderPath() builds for
        // it, trailing slash included.
        folders.insert(subFolder->path().toString(), subFolder);
        collectFolders(subFolder, folders);
    }
}

// Removes the folders below `folder` that hold nothing, the deepest first,
// one call per parent.
void pruneEmptySubFolders(FolderNode *folder)
{
    QList<FolderNode *> empty;
    for (FolderNode *subFolder : folder->subFolderNodes()) {
        // A resource file stands for itself, listed files or not.
        if (isResource(subFolder))
            continue;
        // Has to come before the test: if "a" holds only an empty "b", b is taken out here and a
        // then counts as empty too.
        pruneEmptySubFolders(subFolder);
        if (subFolder->subFolderNodes().isEmpty() && subFolder->fileNodes().isEmpty())
            empty.append(subFolder);
    }
    if (!empty.isEmpty())
        folder->removeFolderNodes(empty);
}

} // namespace

GenericProjectNode::GenericProjectNode(GenericProject *project, Core::IDocument *projectFile)
    : ProjectNode(projectFile->filePath()),
      m_project(project),
      m_projectFile(projectFile)
{
    // Only the last suffix is dropped: "my.app.orbelin" shows as "my.app".
    setDisplayName(projectFile->filePath().toFileInfo().completeBaseName());
}

QList<ProjectAction> GenericProjectNode::supportedActions(Node *) const
{
    return {AddNewFile, AddExistingFile, AddExistingDirectory, RemoveFile, Rename};
}

bool GenericProjectNode::addFiles(const QStringList &filePaths, QStringList *)
{
    return m_project->addFiles(filePaths);
}

bool GenericProjectNode::removeFiles(const QStringList &filePaths, QStringList *)
{
    return m_project->removeFiles(filePaths);
}

// Refuses every request, in line with supportedActions(), which offers removal from the list but
// no deletion.
bool GenericProjectNode::deleteFiles(const QStringList &)
{
    return false;
}

bool GenericProjectNode::canRenameFile(const QString &, const QString &)
{
    return true;
}

bool GenericProjectNode::renameFile(const QString &filePath, const QString &newFilePath)
{
    return m_project->renameFile(filePath, newFilePath);
}

bool GenericProjectNode::showInSimpleTree() const
{
    return true;
}

// The project must already hold its new list, since files() is read here. With a and b before and
// b and c now, a is removed, c is added and b keeps its node.
void GenericProjectNode::refresh(const QSet<QString> &oldFiles)
{
    // The lists keep their own nodes, listed or not.
    const QSet<QString> listFiles{m_project->filesFileName(), m_project->includesFileName(),
                                  m_project->configFileName()};
    const QStringList files = m_project->files(Project::AllFiles);
    const QSet<QString> newFiles = QSet<QString>(files.cbegin(), files.cend()) - listFiles;
    const QSet<QString> before = oldFiles - listFiles;
    const QSet<QString> removed = before - newFiles;
    const QSet<QString> added = newFiles - before;
    const QString baseDirectory = m_projectFile->filePath().toFileInfo().absolutePath();
    // One look-up per folder instead of a walk over its siblings.
    m_folders.clear();
    collectFolders(this, m_folders);

    const QHash<QString, QStringList> addedGroups = groupFilesByFolder(baseDirectory, added);
    for (auto it = addedGroups.cbegin(); it != addedGroups.cend(); ++it) {
        const QStringList components = folderComponents(it.key());
        FolderNode *folder = findFolder(components, components.size());
        if (!folder)
            folder = createFolder(components, components.size());
        QList<FileNode *> nodes;
        QList<ResourceEditor::ResourceTopLevelNode *> resources;
        for (const QString &path : it.value()) {
            const Utils::FileName fileName = Utils::FileName::fromString(path);
            if (fileTypeOf(path) == ResourceType) {
                auto resource = new ResourceEditor::ResourceTopLevelNode(fileName, folder);
                // Named as the files beside it are: the folder above tells the path.
                resource->setDisplayName(fileName.fileName());
                resources.append(resource);
            } else {
                nodes.append(new FileNode(fileName, SourceType, false));
            }
        }
        folder->addFileNodes(nodes);
        for (ResourceEditor::ResourceTopLevelNode *resource : qAsConst(resources)) {
            folder->addFolderNodes({resource});
            resource->update();
        }
    }

    const QHash<QString, QStringList> removedGroups = groupFilesByFolder(baseDirectory, removed);
    for (auto it = removedGroups.cbegin(); it != removedGroups.cend(); ++it) {
        const QStringList components = folderComponents(it.key());
        FolderNode *folder = findFolder(components, components.size());
        if (!folder)
            continue;
        const QSet<QString> paths(it.value().cbegin(), it.value().cend());
        QList<FileNode *> nodes;
        for (FileNode *node : folder->fileNodes()) {
            if (paths.contains(node->path().toString()))
                nodes.append(node);
        }
        folder->removeFileNodes(nodes);
        QList<FolderNode *> resources;
        // Resource files were added as folder nodes, so they are looked for here and not among the
        // file nodes; the isResource() test keeps an ordinary folder from being removed by its
        // path.
        for (FolderNode *node : folder->subFolderNodes()) {
            if (isResource(node) && paths.contains(node->path().toString())) {
                resources.append(node);
            }
        }
        folder->removeFolderNodes(resources);
    }

    // Emptied before the pruning, so that no pointer to a folder taken out of the tree stays in
    // the map.
    m_folders.clear();
    // Left until both passes are done: if the only file of "src" is replaced by another, the
    // folder's node stays instead of being removed and made again.
    pruneEmptySubFolders(this);
}

// For a project in "/p/demo" and the components "src" and "gui", a count of 1 gives "/p/demo/src/"
// and 2 gives "/p/demo/src/gui/". A ".." is not resolved: "../lib" gives "/p/demo/../lib/", the
// same string at each look-up.
QString GenericProjectNode::folderPath(const QStringList &components, int count) const
{
    QString path = withSlash(m_projectFile->filePath().toFileInfo().absolutePath());
    for (int i = 0; i < count; ++i)
        path += components.at(i) + QLatin1Char('/');
    return path;
}

FolderNode *GenericProjectNode::findFolder(const QStringList &components, int count) const
{
    // No components means the project node itself, which m_folders does not hold. The cast is
    // needed because refresh() adds to and removes from the result.
    if (count == 0)
        return const_cast<GenericProjectNode *>(this);
    // Each folder lies in the one for the components before its own.
    return m_folders.value(folderPath(components, count));
}

// Call it only when findFolder() found nothing, or the path gets a second node. Missing parents
// come by recursion: for "src/gui/x" with only "src" present, gui is attached to src, then x to
// gui.
FolderNode *GenericProjectNode::createFolder(const QStringList &components, int count)
{
    if (count == 0)
        return this;
    auto folder = new FolderNode(Utils::FileName::fromString(folderPath(components, count)),
                                 FolderNodeType, components.at(count - 1));
    FolderNode *parent = findFolder(components, count - 1);
    if (!parent)
        parent = createFolder(components, count - 1);
    parent->addFolderNodes({folder});
    m_folders.insert(folder->path().toString(), folder);
    return folder;
}

QHash<QString, QStringList> groupFilesByFolder(const QString &baseDirectory,
                                               const QSet<QString> &paths)
{
    const QString prefix = withSlash(baseDirectory);
    const QDir base(baseDirectory);
    const Qt::CaseSensitivity cs = Utils::HostOsInfo::fileNameCaseSensitivity();
    QHash<QString, QStringList> groups;
    for (const QString &path : paths) {
        const QString directory = directoryOf(path);
        QString key;
        // The prefix ends in a slash, so "/p/demo2" does not pass for a folder below "/p/demo";
        // "/p/demo/src" gives the key "src".
        if (directory.size() > prefix.size() && directory.startsWith(prefix, cs)) {
            key = directory.mid(prefix.size());
        } else {
            // The base directory itself comes here too, as it is not longer than the prefix; its
            // "." becomes the empty key below.
            key = base.relativeFilePath(directory);
            if (key.endsWith(QLatin1Char('/')))
                key.chop(1);
            if (key == QLatin1String("."))
                key.clear();
        }
        groups[key].append(path);
    }
    return groups;
}

QStringList folderComponents(const QString &key)
{
    // Splitting an empty string gives one empty component, which would stand for a nameless folder
    // instead of the project node.
    return key.isEmpty() ? QStringList() : key.split(QLatin1Char('/'));
}

// `folder` must be a child of `parent`. It may be gone from the tree on return, so the caller
// should not go on using it.
void pruneEmptyFolders(FolderNode *parent, FolderNode *folder)
{
    if (isResource(folder))
        return;
    pruneEmptySubFolders(folder);
    if (folder->subFolderNodes().isEmpty() && folder->fileNodes().isEmpty())
        parent->removeFolderNodes({folder});
}

} // namespace GenericProjectManager::Internal
