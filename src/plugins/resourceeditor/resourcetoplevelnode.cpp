/*
 * Mirrors a resource collection file as folder and file nodes and edits its prefixes. The
 * constructor only sets up the icon and the watcher; the children come from update(), first called
 * once the node is in a tree and again by the watcher after each reported change. update() reads
 * the file into lists of new nodes, then matches them against the present children, so that
 * unchanged ones survive. The edit methods write the file and never touch the children themselves.
 */
#include "resourcetoplevelnode.h"

#include "resourcefilenode.h"
#include "resourcefilewatcher.h"
#include "resourcefoldernode.h"
#include "resourcewatcherregistrar.h"
#include "qrceditor/resourcefile.h"

#include <core/documentmanager.h>
#include <core/fileiconprovider.h>
#include <projectexplorer/projectnode.h>
#include <utils/imagecache.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QThread>

using namespace ProjectExplorer;
using namespace ResourceEditor::Internal;

namespace ResourceEditor {

namespace {

using PrefixLang = QPair<QString, QString>;

QString topLevelDisplayName(const Utils::FileName &filePath, const FolderNode *parent)
{
    // The parent comes as an argument because this runs while the base class is being constructed,
    // before the node is in a tree. With a parent at /p, the file /p/res/a.qrc shows as res/a.qrc;
    // without a parent the full path is shown.
    if (parent && filePath.isChildOf(parent->path()))
        return filePath.relativeChildPath(parent->path()).toUserOutput();
    return filePath.toUserOutput();
}

// Kept nodes stay as they are, so that views keep selection and expansion;
// a kept file does not learn a new alias.
void updateFiles(ResourceFolderNode *folder, const QList<FileNode *> &newFiles)
{
    QHash<Utils::FileName, FileNode *> old;
    for (FileNode *file : folder->fileNodes())
        old.insert(file->path(), file);
    QSet<Utils::FileName> kept;
    QList<FileNode *> toAdd;
    for (FileNode *file : newFiles) {
        // Two entries with the same prefix and language may list the same file, which update()
        // filters only within one entry. The later node is dropped here.
        if (kept.contains(file->path())) {
            delete file;
            continue;
        }
        kept.insert(file->path());
        // The node already in the folder wins; the new one was never put in a tree, so it has to
        // be deleted here.
        if (old.contains(file->path()))
            delete file;
        else
            toAdd.append(file);
    }
    QList<FileNode *> toRemove;
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!kept.contains(it.key()))
            toRemove.append(it.value());
    }
    folder->removeFileNodes(toRemove);
    folder->addFileNodes(toAdd);
}

} // namespace

ResourceTopLevelNode::ResourceTopLevelNode(const Utils::FileName &filePath, FolderNode *parent)
    : FolderNode(filePath, FolderNodeType, topLevelDisplayName(filePath, parent))
{
    const QString path = filePath.toString();
    // The function holds its own copy of the path and no pointer to the node, so it does not
    // depend on how long the node lives.
    setIcon(Utils::ImageCache::deferredIcon(
            [path] { return Core::FileIconProvider::icon(QFileInfo(path)); }));
    m_document = new ResourceFileWatcher(this);
    // A project may build its tree on a worker thread; the document manager
    // lives on the GUI thread.
    QThread *guiThread = QCoreApplication::instance()->thread();
    if (QThread::currentThread() == guiThread) {
        Core::DocumentManager::addDocument(m_document);
    } else {
        // Comes before add(): an object can only be pushed away by the thread it lives on, and
        // after add() the GUI thread may pick the watcher up at any moment.
        m_document->moveToThread(guiThread);
        ResourceWatcherRegistrar::add(m_document);
    }
}

ResourceTopLevelNode::~ResourceTopLevelNode()
{
    // Must come before the deletion, or the registrar could hand a dangling pointer to the
    // document manager.
    ResourceWatcherRegistrar::forget(m_document);
    // A watcher made on a worker thread was moved to the GUI thread, so the thread to compare with
    // is the watcher's own, not the one that built the node.
    if (QThread::currentThread() == m_document->thread()) {
        Core::DocumentManager::removeDocument(m_document);
        delete m_document;
    } else {
        m_document->deleteLater();
    }
}

void ResourceTopLevelNode::update()
{
    // The list keeps the order of the file, which the hash does not.
    QList<PrefixLang> pairs;
    QHash<PrefixLang, QList<FileNode *>> filesByPair;
    ResourceFile file(path().toString());
    // When the file does not load, both collections stay empty, and the code below removes all
    // resource folders.
    if (file.load() == Core::IDocument::OpenResult::Opened) {
        const QDir dir = QFileInfo(path().toString()).absoluteDir();
        for (int i = 0; i < file.prefixCount(); ++i) {
            const QString prefix = file.prefix(i);
            const PrefixLang key(prefix, file.lang(i));
            // Entries that repeat a prefix and language share one folder. The test has to precede
            // the operator[] below, which creates the key, and does so even for an entry without
            // files, so that its folder still appears.
            if (!filesByPair.contains(key))
                pairs.append(key);
            // The reference stays valid because nothing is inserted into the hash while the inner
            // loop runs.
            QList<FileNode *> &files = filesByPair[key];
            const QString base = prefix.endsWith(QLatin1Char('/')) ? prefix
                                                                   : prefix + QLatin1Char('/');
            QSet<QString> seen;
            for (int j = 0; j < file.fileCount(i); ++j) {
                const QString fileName = file.file(i, j);
                if (seen.contains(fileName))
                    continue;
                seen.insert(fileName);
                const QString relative = dir.relativeFilePath(fileName);
                QString alias = file.alias(i, j);
                if (alias.isEmpty())
                    alias = relative;
                // Without an alias the path relative to the collection file is used: for /p/a.qrc,
                // prefix "/icons" and file /p/img/x.png give the resource path "/icons/img/x.png"
                // and the display name "img/x.png".
                files.append(new ResourceFileNode(Utils::FileName::fromString(fileName),
                                                  QDir::cleanPath(base + alias), relative));
            }
        }
    }

    QHash<PrefixLang, FolderNode *> oldFolders;
    for (FolderNode *folder : subFolderNodes()) {
        if (auto resourceFolder = dynamic_cast<ResourceFolderNode *>(folder))
            oldFolders.insert({resourceFolder->prefix(), resourceFolder->lang()}, folder);
    }
    QList<FolderNode *> toAdd;
    for (const PrefixLang &key : qAsConst(pairs)) {
        // remove() returns 0 for a key without a folder, which then needs a new one. Each key
        // found is taken out, so oldFolders ends up with just the folders the file no longer has.
        if (!oldFolders.remove(key))
            toAdd.append(new ResourceFolderNode(key.first, key.second, this));
    }
    removeFolderNodes(oldFolders.values());
    addFolderNodes(toAdd);

    // Runs after the new folders are added, so that they get their files in the same pass. take()
    // hands the list over to updateFiles(), which adds or deletes each node in it.
    for (FolderNode *folder : subFolderNodes()) {
        if (auto resourceFolder = dynamic_cast<ResourceFolderNode *>(folder)) {
            updateFiles(resourceFolder,
                        filesByPair.take({resourceFolder->prefix(), resourceFolder->lang()}));
        }
    }
    // Nodes still in the hash were taken by no folder and have no other owner.
    for (const QList<FileNode *> &files : qAsConst(filesByPair))
        qDeleteAll(files);
}

QList<ProjectAction> ResourceTopLevelNode::supportedActions(Node *node) const
{
    if (node != this)
        return {};
    return {AddNewFile, AddExistingFile, AddExistingDirectory, HidePathActions, Rename};
}

bool ResourceTopLevelNode::addFiles(const QStringList &filePaths, QStringList *notAdded)
{
    // The files go to the "/" entry without language, which is created if the file lacks it.
    return addFilesToResource(path(), filePaths, notAdded, QLatin1String("/"), QString());
}

bool ResourceTopLevelNode::removeFiles(const QStringList &filePaths, QStringList *notRemoved)
{
    // Unlike addFiles(), this leaves the collection file alone and passes the request to the
    // parent folder; without a parent it fails.
    return parentFolderNode() && parentFolderNode()->removeFiles(filePaths, notRemoved);
}

FolderNode::FilePlacement ResourceTopLevelNode::addTargetInfo(const QStringList &files,
                                                              Node *context) const
{
    FilePlacement placement{placementText(path(), QLatin1String("/")), -1};
    if (!isImageList(files))
        return placement;
    // For pictures, the project node as context gives 150 and an unrelated one 110, both above the
    // 105 of a prefix folder that is not the context itself.
    if (context == this)
        placement.priority = 120;
    else if (context == projectNode())
        placement.priority = 150;
    else
        placement.priority = 110;
    auto folder = dynamic_cast<ResourceFolderNode *>(context);
    // Adding in this node's own "/" folder raises 110 to 120, level with what that folder gives
    // itself.
    if (folder && folder->prefix() == QLatin1String("/") && folder->parentFolderNode() == this)
        placement.priority = 120;
    return placement;
}

bool ResourceTopLevelNode::showInSimpleTree() const
{
    return true;
}

bool ResourceTopLevelNode::addPrefix(const QString &prefix, const QString &lang)
{
    ResourceFile file(path().toString());
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return false;
    // A refused prefix leaves the file unwritten.
    if (file.addPrefix(prefix, lang) == -1)
        return false;
    return saveResourceFile(file);
}

bool ResourceTopLevelNode::removePrefix(const QString &prefix, const QString &lang)
{
    ResourceFile file(path().toString());
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return false;
    // Prefix and language must both match; the loop ends at the first removal, so the shifted
    // indexes are not used again.
    for (int i = 0; i < file.prefixCount(); ++i) {
        if (file.prefix(i) == prefix && file.lang(i) == lang) {
            file.removePrefix(i);
            return saveResourceFile(file);
        }
    }
    return false;
}

bool ResourceTopLevelNode::removeNonExistingFiles()
{
    ResourceFile file(path().toString());
    if (file.load() != Core::IDocument::OpenResult::Opened)
        return false;
    for (int i = 0; i < file.prefixCount(); ++i) {
        // Counts down, so that a removal only shifts files already checked. An entry that loses
        // all its files stays in the collection.
        for (int j = file.fileCount(i) - 1; j >= 0; --j) {
            if (!QFileInfo::exists(file.file(i, j)))
                file.removeFile(i, j);
        }
    }
    return saveResourceFile(file);
}

} // namespace ResourceEditor
