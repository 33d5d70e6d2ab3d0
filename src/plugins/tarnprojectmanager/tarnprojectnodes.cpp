/*
 * Turns the modules, products and source files of a Tarn project into the nodes of the project
 * tree, and later updates that tree in place. Work goes in two steps: productData() and
 * moduleData() gather plain data with a hash per product, optionally with ready-made nodes for
 * what is new, and setModuleData() and setProductData() then merge that data into the existing
 * nodes. Modules are matched by name and products by designator, and an unchanged hash lets a
 * product skip its files. A product's paths pass through a temporary FileTreeNode tree, which
 * setupFolder() compares with the real nodes. The keys from collectKeys() and those tested in
 * moduleDataAt() must be spelled the same way.
 */
#include "tarnprojectnodes.h"

#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"
#include "tarnrunconfiguration.h"

#include <TARN/tnhost.h>
#include <core/fileiconprovider.h>
#include <projectexplorer/target.h>
#include <resourceeditor/resourcetoplevelnode.h>
#include <utils/filereader.h>
#include <utils/imagecache.h>
#include <utils/orbassert.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// The folders and files of a product while its nodes are set up. Absolute
// paths keep their leading "/" on the first segment, so that joining the
// names gives the path back.
struct FileTreeNode
{
    // A node made with a parent enters that parent's lists at once and is owned by it from then
    // on.
    explicit FileTreeNode(const QString &name = QString(), FileTreeNode *parent = nullptr,
                          bool isFile = false)
        : parent(parent), name(name), isFile(isFile)
    {
        if (parent)
            parent->adopt(this);
    }
    // Deletes the whole subtree but does not tell the parent. Before a single node is deleted it
    // must be detached, and children that have moved elsewhere must be cleared from its list, or
    // they would be deleted too.
    ~FileTreeNode() { qDeleteAll(children); }
    Q_DISABLE_COPY(FileTreeNode)

    FileTreeNode *addPart(const QString &part, bool file)
    {
        // A path given twice ends at the same node. The file flag stays as the first caller set
        // it.
        if (FileTreeNode *child = byName.value(part))
            return child;
        return new FileTreeNode(part, this, file);
    }

    // A folder may hold thousands of files: children are found by name.
    void adopt(FileTreeNode *child)
    {
        // The former parent still lists the child after this, so the caller has to clear that
        // list. With equal names, children holds every node while byName keeps the first.
        child->parent = this;
        children.append(child);
        if (!byName.contains(child->name))
            byName.insert(child->name, child);
    }

    // Joins the names up to the top and skips empty ones, such as that of the unnamed root: "/w",
    // "p" and "a.cpp" give "/w/p/a.cpp".
    QString path() const
    {
        QString result = name;
        for (const FileTreeNode *node = parent; node; node = node->parent) {
            if (!node->name.isEmpty())
                result = node->name + QLatin1Char('/') + result;
        }
        return result;
    }

    void detach()
    {
        if (parent) {
            parent->children.removeOne(this);
            // The name may belong to a sibling adopted earlier, whose entry has to stay.
            if (parent->byName.value(name) == this)
                parent->byName.remove(name);
        }
        parent = nullptr;
    }

    static FileTreeNode *moveChildrenUp(FileTreeNode *node);
    static void reorder(FileTreeNode *node, const QString &baseDir);
    static void simplify(FileTreeNode *node);

    QList<FileTreeNode *> children;
    QHash<QString, FileTreeNode *> byName;
    FileTreeNode *parent;
    QString name;
    bool isFile;
};

// Lifts the contents of baseDir to the top of the tree, so that a product's own files are not
// buried under the folders leading to it. With baseDir "/w/p", the tree "/w" > "p" > "a.cpp",
// "src" gets the top entries "/w/p/a.cpp" and "/w/p/src", and "p" is gone. "/w" stays behind,
// perhaps empty, for simplify() to deal with. If no node has that path, the tree is unchanged.
void FileTreeNode::reorder(FileTreeNode *node, const QString &baseDir)
{
    ORB_CHECK(!baseDir.isEmpty());
    if (!baseDir.isEmpty() && node->parent && node->path() == baseDir) {
        // The top node has no name, so the full prefix must go into the child's name for path() to
        // give the same result as before.
        const QString prefix = baseDir + QLatin1Char('/');
        FileTreeNode *top = node;
        while (top->parent)
            top = top->parent;
        for (FileTreeNode *child : qAsConst(node->children)) {
            child->name = prefix + child->name;
            top->adopt(child);
        }
        // The children now belong to the top node; left in this list, they would be deleted along
        // with the node.
        node->children.clear();
        node->byName.clear();
        node->detach();
        delete node;
        return;
    }
    // A copy, because the call may detach and delete the child, and adds entries to the top node's
    // list.
    const QList<FileTreeNode *> children = node->children;
    for (FileTreeNode *child : children)
        reorder(child, baseDir);
}

// Works from the leaves up, so that a folder is judged after its subfolders have been removed or
// folded. In "a" > "b" > "c" > two files, "b" folds first to give "b/c", then "a" folds to give
// "a/b/c". The node passed in may be deleted, so callers must not use it afterwards unless it is
// the root.
void FileTreeNode::simplify(FileTreeNode *node)
{
    // Iterates over a copy, since each call may take its node out of the list and put other nodes
    // in. The checks below read the live list for the same reason.
    const QList<FileTreeNode *> children = node->children;
    for (FileTreeNode *child : children)
        simplify(child);
    if (!node->parent)
        return;
    // Such a folder is left when reorder() has taken away the one subfolder it had.
    if (node->children.isEmpty() && !node->isFile) {
        node->detach();
        delete node;
        return;
    }
    // A single file does not count: its folder stays visible as a folder.
    if (node->children.size() == 1 && !node->children.first()->isFile)
        moveChildrenUp(node);
}

// Replaces a node by its children, each taking the node's name as a prefix, so their paths do not
// change. The children go to the end of the new parent's list. The node is deleted; the root has
// nowhere to move them and is left alone.
FileTreeNode *FileTreeNode::moveChildrenUp(FileTreeNode *node)
{
    ORB_ASSERT(node, return nullptr);
    FileTreeNode *newParent = node->parent;
    if (!newParent)
        return nullptr;
    node->detach();
    for (FileTreeNode *child : qAsConst(node->children)) {
        child->name = node->name + QLatin1Char('/') + child->name;
        newParent->adopt(child);
    }
    node->children.clear();
    node->byName.clear();
    delete node;
    return newParent;
}


// Made when a view first paints it, never before the first window.
QIcon generateIcon()
{
    static const QIcon icon = Utils::ImageCache::deferredIcon([] {
        return QIcon(Core::FileIconProvider::overlayIcon(
            QStyle::SP_DirIcon,
            Utils::ImageCache::icon(QLatin1String(":/tarnprojectmanager/images/productgear.png")),
            QSize(16, 16)));
    });
    return icon;
}

// The search begins at the parent, so a module node gets the module around it and not itself.
TarnProjectNode *parentTarnProjectNode(const Node *node)
{
    for (FolderNode *folder = node->parentFolderNode(); folder;
         folder = folder->parentFolderNode()) {
        if (auto project = dynamic_cast<TarnProjectNode *>(folder))
            return project;
    }
    return nullptr;
}

// Files are added to a product, through its node or a file right below it,
// and only while its project can edit its Tarn files.
QList<ProjectAction> supportedNodeActions(Node *node, bool managesFiles)
{
    TarnProjectNode *owner = nullptr;
    // Product nodes on the way up are passed over, as they are not TarnProjectNode. A null node
    // finds no owner and gets no actions.
    for (FolderNode *folder = node ? node->projectNode() : nullptr; folder && !owner;
         folder = folder->parentFolderNode()) {
        owner = dynamic_cast<TarnProjectNode *>(folder);
    }
    const TarnProject *project = owner ? owner->project() : nullptr;
    if (managesFiles && project && project->canEditProjectFiles())
        return {AddNewFile, AddExistingFile};
    return {};
}

void setupFolder(FolderNode *root, const tarn::Product &product, const FileTreeNode *fileTree,
                 const QString &baseDir, bool updateExisting);

// Brings the nodes below root in line with fileTree. Existing files and folders are first marked
// for removal, and those found again in the tree are unmarked, so that unchanged nodes survive as
// the same objects. updateExisting makes the surviving nodes announce a change even though their
// paths are the same.
void setupFolder(FolderNode *root, const tarn::Product &product, const FileTreeNode *fileTree,
                 const QString &baseDir, bool updateExisting)
{
    // Looked up by path: a folder may hold thousands of files.
    QSet<FileNode *> filesToRemove;
    QMultiHash<Utils::FileName, FileNode *> existingFiles;
    for (FileNode *file : root->fileNodes()) {
        existingFiles.insert(file->path(), file);
        // A TarnFileNode marks where the product is defined and does not come from the file list,
        // so its absence there must not remove it.
        if (!dynamic_cast<TarnFileNode *>(file))
            filesToRemove.insert(file);
    }
    QList<FileNode *> filesToAdd;
    QSet<FolderNode *> foldersToRemove;
    QHash<Utils::FileName, FolderNode *> existingFolders;
    for (FolderNode *folder : root->subFolderNodes()) {
        // Nested project nodes are handled by setModuleData() and must not be touched here.
        if (folder->nodeType() != ProjectNodeType) {
            foldersToRemove.insert(folder);
            existingFolders.insert(folder->path(), folder);
        }
    }

    for (const FileTreeNode *child : fileTree->children) {
        const QString path = child->path();
        const Utils::FileName fileName = Utils::FileName::fromString(path);
        const FileType type = TarnNodes::fileType(product, path);
        // A resource file goes on to the folder branch, because its node has children of its own.
        if (child->isFile && type != ResourceType) {
            FileNode *existing = nullptr;
            // One path can have several nodes, as when the file that defines a product is also
            // among its sources, so the type has to match too. A file whose type has changed gets
            // a new node, and the old one stays marked for removal.
            for (auto it = existingFiles.constFind(fileName);
                 it != existingFiles.cend() && it.key() == fileName; ++it) {
                if (it.value()->fileType() == type)
                    existing = it.value();
            }
            if (existing) {
                filesToRemove.remove(existing);
                if (updateExisting)
                    existing->emitNodeUpdated();
            } else {
                filesToAdd.append(new FileNode(fileName, type, false));
            }
            continue;
        }
        FolderNode *folder = existingFolders.value(fileName);
        const QString displayName = TarnNodes::displayNameFromPath(path, baseDir);
        if (folder) {
            foldersToRemove.remove(folder);
            if (updateExisting)
                folder->emitNodeUpdated();
            folder->setDisplayName(displayName);
        } else {
            if (type == ResourceType) {
                folder = new ResourceEditor::ResourceTopLevelNode(fileName, root);
                folder->setDisplayName(displayName);
            } else {
                folder = new TarnFolderNode(fileName, displayName);
            }
            root->addFolderNodes({folder});
        }
        // A resource node fills itself. A plain folder is filled with its own path as the new
        // base, so names are relative to the parent: "/w/p/src/gui" below "/w/p/src" is shown as
        // "gui".
        if (auto resource = dynamic_cast<ResourceEditor::ResourceTopLevelNode *>(folder))
            resource->update();
        else
            setupFolder(folder, product, child, path, updateExisting);
    }

    // Old nodes go first, so a file whose type has changed does not appear twice in between.
    root->removeFileNodes(filesToRemove.values());
    root->removeFolderNodes(foldersToRemove.values());
    root->addFileNodes(filesToAdd);
}

void setupProductFiles(FolderNode *root, const tarn::Product &product, const QStringList &files,
                       const QString &baseDir, bool updateExisting)
{
    // The nameless root lives on the stack and frees the whole temporary tree on return;
    // setupFolder() must not keep pointers into it.
    FileTreeNode tree;
    for (const QString &path : files) {
        QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // An empty path or a lone "/" has no segments.
        if (parts.isEmpty())
            continue;
        // Splitting drops the leading slash, which is put back here: "/w/p/a.cpp" becomes "/w",
        // "p", "a.cpp".
        if (path.startsWith(QLatin1Char('/')))
            parts.first().prepend(QLatin1Char('/'));
        FileTreeNode *node = &tree;
        for (int i = 0; i < parts.size(); ++i)
            node = node->addPart(parts.at(i), i == parts.size() - 1);
    }
    // The order matters, since reorder() can leave empty or single-child folders behind and
    // simplify() clears them. With baseDir "/w/p" and the files "/w/p/a.cpp" and "/w/lib/c.cpp",
    // the top level ends up holding "/w/p/a.cpp" and "/w/lib".
    FileTreeNode::reorder(&tree, baseDir);
    FileTreeNode::simplify(&tree);
    setupFolder(root, product, &tree, baseDir, updateExisting);
}

} // namespace

namespace TarnNodes {

// Collects what a product node shows, plus a hash over it. Whatever setProductData() displays has
// to go into the hash too, or a change to it alone would be skipped there.
ProductData productData(const tarn::Product &product)
{
    ProductData data;
    data.product = product;
    data.designator = TarnProject::productDesignator(product);
    data.displayName = product.getExecutableName(false);
    data.loc = product.getLoc();
    data.active = product.isActive();
    data.compiled = product.isCompiled();
    data.files = product.getSources(data.compiled, false);

    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString &text) {
        hash.addData(text.toUtf8());
        // The zero byte ends each field. Without it "ab" followed by "c" would hash like "a"
        // followed by "bc".
        hash.addData("\0", 1);
    };
    add(data.designator);
    add(data.displayName);
    add(data.loc.file);
    add(QString::number(data.loc.row));
    add(QLatin1String(data.active ? "active" : "inactive"));
    add(QLatin1String(data.compiled ? "compiled" : "other"));
    for (const QString &file : qAsConst(data.files)) {
        add(file);
        // A resource node lists what its file lists.
        if (fileType(product, file) == ResourceType) {
            Utils::FileReader resource;
            // The contents are hashed so that an edit inside the resource file counts as a change
            // even if the list of sources is the same. A file that can't be read adds just the
            // separator.
            if (resource.fetch(file, QIODevice::NotOpen,
                               TarnProjectManager::Constants::MAX_PROJECT_FILE_SIZE, nullptr)) {
                hash.addData(resource.data());
            }
            hash.addData("\0", 1);
        }
    }
    data.hash = hash.result();
    return data;
}

namespace {

// Gathers a module with its products and submodules. With known set, nodes are also built for
// entries whose key is not in it; with a null known, only data is returned. Once canceled is set,
// the result is incomplete and nothing in it says so. The caller has to check the flag itself,
// because setModuleData() would remove the nodes of everything left out.
ModuleData moduleDataAt(const tarn::Project &project, const tarn::Module &module,
                        const QSet<QString> *known, const std::atomic<bool> *canceled,
                        const QString &key)
{
    ModuleData data;
    data.module = module;
    data.name = module.getName();
    data.fsPath = module.getFsPath();
    const auto isCanceled = [canceled] { return canceled && canceled->load(); };
    for (const tarn::Product &product : module.getProducts(true)) {
        if (isCanceled())
            return data;
        ProductData productData = TarnNodes::productData(product);
        // Keys are the module path, then "|" and the designator: "|app" at the top, "/lib|app" in
        // the module "lib".
        if (known && !known->contains(key + QLatin1Char('|') + productData.designator))
            productData.node = std::make_unique<TarnProductNode>(productData);
        data.products.push_back(std::move(productData));
    }
    for (const tarn::Module &sub : module.getSubs()) {
        if (isCanceled())
            return data;
        const QString subKey = key + QLatin1Char('/') + sub.getName();
        const bool isNew = known && !known->contains(subKey);
        // Below a new module, data alone is enough: the setModuleData() call that follows makes
        // the nodes for everything inside it. Passing known on would build nodes for nested
        // entries one by one instead.
        ModuleData subData = moduleDataAt(project, sub, isNew ? nullptr : known, canceled, subKey);
        if (isNew) {
            subData.node = std::make_unique<TarnProjectNode>(
                Utils::FileName::fromString(subData.fsPath));
            subData.node->setModuleData(project, subData);
        }
        data.subs.push_back(std::move(subData));
    }
    return data;
}

} // namespace

ModuleData moduleData(const tarn::Project &project, const tarn::Module &module,
                      const QSet<QString> *known, const std::atomic<bool> *canceled)
{
    // The top module is represented by an empty key, not by its name, just as in collectKeys().
    return moduleDataAt(project, module, known, canceled, QString());
}

void setupFiles(FolderNode *root, const tarn::Product &product, const QStringList &files,
                const QString &baseDir, bool updateExisting)
{
    setupProductFiles(root, product, files, baseDir, updateExisting);
    // The files shown may no longer be those the hash was made from, so the product node is told.
    // setProductData() takes its shortcut only while m_filesAsHashed holds.
    if (auto productNode = dynamic_cast<TarnProductNode *>(root))
        productNode->filesChangedOutside();
}

FileType fileType(const tarn::Product &product, const QString &path)
{
    if (!product.isValid())
        return UnknownFileType;
    // Only the last segment is searched for a dot, so "/w/v1.2/README" has no suffix. Case is
    // ignored: "Main.CPP" is looked up as ".cpp".
    const QString fileName = QFileInfo(path).fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return UnknownFileType;
    const QString suffix = fileName.mid(dot + 1).toLower();
    const int kind = tn_sourceType(('.' + suffix).toUtf8().constData());
    if (kind == TN_HeaderSource)
        return HeaderType;
    if (kind != TN_OtherSource)
        return SourceType;
    // Reached just for suffixes that tn_sourceType() puts under TN_OtherSource.
    if (suffix == QLatin1String("qrc"))
        return ResourceType;
    if (suffix == QLatin1String("ui"))
        return FormType;
    return UnknownFileType;
}

// Gives the part below base, or name and folder for anything outside it. With base "/w/p",
// "/w/p/src" becomes "src" and "/w/lib" becomes "lib in /w".
QString displayNameFromPath(const QString &path, const QString &base)
{
    QString dir = base;
    // The closing slash keeps "/w/pro/x" from being taken as lying inside "/w/p".
    if (!dir.endsWith(QLatin1Char('/')))
        dir.append(QLatin1Char('/'));
    if (path.startsWith(dir))
        return path.mid(dir.size());
    const QFileInfo info(path);
    return QCoreApplication::translate("Tarn::TarnProjectNode", "%1 in %2")
        .arg(info.fileName(), info.absolutePath());
}

} // namespace TarnNodes

// TarnFileNode

QString TarnFileNode::displayName() const
{
    // A negative line stands for no position; otherwise the number follows the name, as in
    // "name:12".
    if (line() < 0)
        return FileNode::displayName();
    return FileNode::displayName() + QLatin1Char(':') + QString::number(line());
}

// TarnFolderNode

TarnFolderNode::TarnFolderNode(const Utils::FileName &path, const QString &displayName)
    : FolderNode(path, FolderNodeType, displayName)
{
}

QList<ProjectAction> TarnFolderNode::supportedActions(Node *node) const
{
    return supportedNodeActions(node, false);
}

// TarnBaseProjectNode

TarnBaseProjectNode::TarnBaseProjectNode(const Utils::FileName &path)
    : ProjectNode(path)
{
}

QList<ProjectAction> TarnBaseProjectNode::supportedActions(Node *) const
{
    return {};
}

// TarnProductNode

TarnProductNode::TarnProductNode(const tarn::Product &product)
    : TarnProductNode(TarnNodes::productData(product))
{
}

TarnProductNode::TarnProductNode(const TarnNodes::ProductData &data)
    : TarnBaseProjectNode(Utils::FileName::fromString(data.loc.file))
{
    setIcon(generateIcon());
    // Must come before setProductData(), which looks for this node to set its position and gives
    // up without it.
    addFileNodes({new TarnFileNode(Utils::FileName::fromString(data.loc.file), ProjectFileType,
                                   false, data.loc.row)});
    setProductData(data);
}

bool TarnProductNode::isEnabled() const
{
    return m_active;
}

QList<ProjectAction> TarnProductNode::supportedActions(Node *node) const
{
    return supportedNodeActions(node, true);
}

bool TarnProductNode::addFiles(const QStringList &filePaths, QStringList *notAdded)
{
    TarnProjectNode *projectNode = owningProjectNode();
    TarnProject *project = projectNode ? projectNode->project() : nullptr;
    if (!project || !projectNode->tarnProject() || !projectNode->tarnProject()->isValid()) {
        // With no valid project above the node, the whole list is handed back as not added.
        // notAdded may be null.
        if (notAdded)
            *notAdded += filePaths;
        return false;
    }
    return project->addSourceFiles(this, filePaths, m_product, notAdded);
}

bool TarnProductNode::removeFiles(const QStringList &filePaths, QStringList *notRemoved)
{
    const TarnProjectNode *projectNode = owningProjectNode();
    if (notRemoved && (!projectNode || !projectNode->tarnProject()
                       || !projectNode->tarnProject()->isValid())) {
        *notRemoved += filePaths;
    }
    return false;
}

bool TarnProductNode::renameFile(const QString &, const QString &)
{
    return false;
}

QList<RunConfiguration *> TarnProductNode::runConfigurations() const
{
    const TarnProjectNode *projectNode = owningProjectNode();
    // An inactive product, or one with an empty run file, has no run configurations.
    if (!m_active || !projectNode || !projectNode->tarnProject()
        || !projectNode->tarnProject()->isValid() || m_product.getRunFile(true).isEmpty()) {
        return {};
    }
    TarnProject *project = projectNode->project();
    Target *target = project ? project->activeTarget() : nullptr;
    if (!target)
        return {};
    QList<RunConfiguration *> result;
    for (RunConfiguration *rc : target->runConfigurations()) {
        auto tarnRc = qobject_cast<TarnRunConfiguration *>(rc);
        // The designator ties the two together, so it must equal the unique name the run
        // configuration carries.
        if (tarnRc && tarnRc->uniqueProductName() == m_designator)
            result.append(rc);
    }
    return result;
}

void TarnProductNode::setProduct(const tarn::Product &product)
{
    setProductData(TarnNodes::productData(product));
}

// Updates the node from gathered data, whether just constructed or already in the tree. If the
// hash is the same and the files were not changed from outside, names, position and files are left
// as they are.
void TarnProductNode::setProductData(const TarnNodes::ProductData &data)
{
    // No hash has been stored yet, so this is the first call, made from the constructor.
    const bool fresh = m_hash.isEmpty();
    // Stored even when the rest is skipped, so that later calls use the product from the latest
    // data.
    m_product = data.product;
    if (!fresh && data.hash == m_hash && m_filesAsHashed)
        return;
    // The active state shows in isEnabled(), so the nodes that stay must announce the change as
    // well. On the first call there is nothing to refresh.
    const bool updateExisting = !fresh && m_active != data.active;
    setDisplayName(data.displayName);
    const Utils::FileName file = Utils::FileName::fromString(data.loc.file);
    setPath(file);
    const QString productPath = QFileInfo(data.loc.file).absolutePath();

    TarnFileNode *idx = nullptr;
    for (FileNode *node : fileNodes()) {
        if ((idx = dynamic_cast<TarnFileNode *>(node)))
            break;
    }
    ORB_ASSERT(idx, return);
    idx->setPathAndLine(file, data.loc.row);

    setupProductFiles(this, data.product, data.files, productPath, updateExisting);
    // Stored after the files are in place: if the function returns early above, the old hash
    // remains and the next call tries again.
    m_designator = data.designator;
    m_hash = data.hash;
    m_filesAsHashed = true;
    m_active = data.active;
    if (updateExisting)
        emitNodeUpdated();
}

TarnProjectNode *TarnProductNode::owningProjectNode() const
{
    return parentTarnProjectNode(this);
}

// TarnProjectNode

TarnProjectNode::TarnProjectNode(const Utils::FileName &path)
    : TarnBaseProjectNode(path)
{
    setIcon(QIcon());
    addFileNodes({new FileNode(path, ProjectFileType, false)});
}

// Each module asks the one above it. A node that is not yet attached to a parent module gets null.
TarnProject *TarnProjectNode::project() const
{
    auto parent = dynamic_cast<TarnProjectNode *>(parentFolderNode());
    return parent ? parent->project() : nullptr;
}

void TarnProjectNode::setProject(const tarn::Project &tarnProject, const tarn::Module &module)
{
    TarnNodes::ModuleData data = TarnNodes::moduleData(tarnProject, module);
    setModuleData(tarnProject, data);
}

// Merges data into this node and, by recursion, into the modules below it. Ready-made nodes are
// taken out of data, which is why it is not const. Nodes with no counterpart in data are removed,
// so data must be complete.
void TarnProjectNode::setModuleData(const tarn::Project &tarnProject, TarnNodes::ModuleData &data)
{
    // By name and designator, the first of each as the finders answer, so
    // that a module of many products updates in one pass.
    QSet<ProjectNode *> toRemove;
    QHash<QString, TarnProjectNode *> modules;
    QHash<QString, TarnProductNode *> products;
    for (ProjectNode *node : subProjectNodes()) {
        toRemove.insert(node);
        if (auto product = dynamic_cast<TarnProductNode *>(node)) {
            if (!products.contains(product->designator()))
                products.insert(product->designator(), product);
        } else if (auto project = dynamic_cast<TarnProjectNode *>(node)) {
            // Compares the module's own name, since the display name may be a substitute for an
            // empty one.
            if (!modules.contains(project->m_moduleName))
                modules.insert(project->m_moduleName, project);
        }
    }
    QList<ProjectNode *> toAdd;
    for (TarnNodes::ModuleData &sub : data.subs) {
        if (TarnProjectNode *node = modules.value(sub.name)) {
            // The node in the tree is kept and the ready-made one dropped, as can happen if the
            // tree gained the module after its keys were collected.
            sub.node.reset();
            node->setModuleData(tarnProject, sub);
            toRemove.remove(node);
            continue;
        }
        // Ownership leaves data here. A ready-made node was already filled by moduleDataAt();
        // otherwise it is built and filled now.
        TarnProjectNode *node = sub.node.release();
        if (!node) {
            node = new TarnProjectNode(Utils::FileName::fromString(sub.fsPath));
            node->setModuleData(tarnProject, sub);
        }
        toAdd.append(node);
    }
    for (TarnNodes::ProductData &product : data.products) {
        if (TarnProductNode *node = products.value(product.designator)) {
            product.node.reset();
            node->setProductData(product);
            toRemove.remove(node);
            continue;
        }
        toAdd.append(product.node ? product.node.release() : new TarnProductNode(product));
    }

    QString name = data.name;
    // A nameless module takes the project's display name. While it is still detached project()
    // gives null, and the placeholder is used.
    if (name.isEmpty()) {
        const TarnProject *owner = project();
        name = owner ? owner->displayName() : QLatin1String("<unknown>");
    }
    setDisplayName(name);

    removeProjectNodes(toRemove.values());
    addProjectNodes(toAdd);
    m_tarnProject = tarnProject;
    m_module = data.module;
    // Keeps the name as it came, even if empty, because the next merge and the keys depend on it.
    m_moduleName = data.name;
}

void TarnProjectNode::collectKeys(QSet<QString> &keys) const
{
    collectKeys(keys, QString());
}

// Lists what the tree already holds, for use as known in moduleData(). A product "app" in module
// "gui" inside "lib" adds "/lib", "/lib/gui" and "/lib/gui|app".
void TarnProjectNode::collectKeys(QSet<QString> &keys, const QString &prefix) const
{
    for (ProjectNode *node : subProjectNodes()) {
        if (auto product = dynamic_cast<TarnProductNode *>(node)) {
            keys.insert(prefix + QLatin1Char('|') + product->designator());
        } else if (auto module = dynamic_cast<TarnProjectNode *>(node)) {
            const QString key = prefix + QLatin1Char('/') + module->m_moduleName;
            keys.insert(key);
            module->collectKeys(keys, key);
        }
    }
}

// Searches the direct children and does not descend into submodules.
TarnProductNode *TarnProjectNode::findProductNode(const QString &designator) const
{
    for (ProjectNode *node : subProjectNodes()) {
        auto product = dynamic_cast<TarnProductNode *>(node);
        if (product && product->designator() == designator)
            return product;
    }
    return nullptr;
}

TarnProjectNode *TarnProjectNode::findProjectNode(const QString &name) const
{
    for (ProjectNode *node : subProjectNodes()) {
        auto project = dynamic_cast<TarnProjectNode *>(node);
        if (project && project->m_moduleName == name)
            return project;
    }
    return nullptr;
}

// TarnRootProjectNode

TarnRootProjectNode::TarnRootProjectNode(TarnProject *project)
    : TarnProjectNode(project->projectFilePath()), m_project(project)
{
    // Made here, so that product nodes built beside a parse only share it.
    generateIcon();
    // Gives the root a name to show until the first update.
    setDisplayName(project->displayName());
}

// Gathers the data and merges it in one go, on the calling thread.
void TarnRootProjectNode::update()
{
    setProject(m_project->tarnProject(), m_project->rootModule());
}

// Merges data gathered beforehand. It should stem from the tarnProject() the project holds at this
// moment, as that handle is stored in the module nodes along with it.
void TarnRootProjectNode::update(TarnNodes::ModuleData &data)
{
    setModuleData(m_project->tarnProject(), data);
}

} // namespace TarnProjectManager::Internal
