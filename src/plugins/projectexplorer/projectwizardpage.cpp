/*
 * Lets the user choose where a wizard's new files or project go in the project tree, and which
 * version control system takes them. setFiles comes first: it works out the common directory that
 * buildProjectTree and initializeVersionControls rely on. buildProjectTree turns the session's
 * projects into a tree of AddNewTree items while BestTargetFinder watches for the one to
 * preselect, then puts it into the combo box. currentNode reads the choice back, and
 * applyVersionControl creates a repository if needed and adds the files.
 */
#include "projectwizardpage.h"

#include "projectnode.h"
#include "projecttreefileoperations.h"
#include "sessionmanager.h"
#include "sessionnode.h"

#include <core/icore.h>
#include <core/iversioncontrol.h>
#include <core/vcsmanager.h>
#include <utils/itemviews.h>
#include <utils/orbassert.h>
#include <utils/stringutils.h>
#include <utils/treemodel.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace ProjectExplorer::Internal {

// Free functions and plain classes have no tr() of their own, so the translation context is
// spelled out. Strings are looked up under exactly this name.
static QString wizardTr(const char *text)
{
    return QCoreApplication::translate("ProjectWizard", text);
}

// A different context from the page's own tr(): a string moved from one to the other is no longer
// found in the translations.
static QString formTr(const char *text)
{
    return QCoreApplication::translate("ProjectExplorer::Internal::WizardPage", text);
}

// One candidate of the project combo box; items that cannot take the new
// files are shown to keep the tree's shape but cannot be chosen.
class AddNewTree : public Utils::TreeItem
{
public:
    // For items without a node: the invisible root, which cannot be chosen, and the none entry,
    // which can.
    explicit AddNewTree(const QString &displayName, bool canAdd = false)
        : m_displayName(displayName), m_canAdd(canAdd)
    {}
    // A node that cannot take the files itself but has candidates beneath it: m_canAdd stays
    // false.
    AddNewTree(FolderNode *node, const QList<AddNewTree *> &children, const QString &displayName)
        : m_displayName(displayName), m_toolTip(nodeDirectory(node)), m_node(node)
    {
        appendChildren(children);
    }
    // A node that can take the files, with the name and priority it gave for them.
    AddNewTree(FolderNode *node, const QList<AddNewTree *> &children,
               const FolderNode::FilePlacement &info)
        : m_displayName(info.displayName), m_toolTip(nodeDirectory(node)), m_node(node),
          m_canAdd(true), m_priority(info.priority)
    {
        appendChildren(children);
    }

    void appendChildren(const QList<AddNewTree *> &children)
    {
        for (AddNewTree *child : children)
            appendChild(child);
    }

    QVariant data(int column, int role) const override
    {
        Q_UNUSED(column)
        switch (role) {
        case Qt::DisplayRole:
            return m_displayName;
        case Qt::ToolTipRole:
            return m_toolTip;
        case Qt::UserRole:
            // Stored as void * from a FolderNode *, so currentNode has to cast back to exactly
            // that type. Null for the none entry.
            return QVariant::fromValue(static_cast<void *>(m_node));
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(int column) const override
    {
        // No flags at all greys the item out and keeps it from being selected.
        Q_UNUSED(column)
        return m_canAdd ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemFlags();
    }

    QString displayName() const { return m_displayName; }
    FolderNode *node() const { return m_node; }
    int priority() const { return m_priority; }

private:
    QString m_displayName;
    QString m_toolTip;
    FolderNode *m_node = nullptr;
    bool m_canAdd = false;
    // Stays at -1 for items that are no target, so they fall short of the limits in
    // BestTargetFinder and expandTree.
    int m_priority = -1;
};

// Picks the item to preselect while one tree is built: the node the wizard
// was started from, else the deepest project whose directory holds the new
// files, ties going to the higher priority. A project that takes the files
// implicitly leaves nothing to choose.
class BestTargetFinder
{
public:
    explicit BestTargetFinder(const QString &directory) : m_directory(directory) {}

    // Called for targets while the tree is built, children before their parent. As a tie needs a
    // higher priority to win, the item met first stays when both length and priority are equal.
    // The item must have a node.
    void consider(AddNewTree *item, bool isContextNode)
    {
        // Checked ahead of the early return below, so that the text names further projects that
        // take the files implicitly, not just the first.
        if (ProjectNode *project = item->node()->asProjectNode()) {
            if (project->deploysDirectory(m_directory)) {
                m_deploys = true;
                m_deployText += item->displayName() + QLatin1Char('\n');
            }
        }
        if (m_deploys)
            return;

        const QString directory = nodeDirectory(item->node());
        // The added slash keeps the match to whole directory names: "/p/app" holds "/p/app/src"
        // but not "/p/application". The context node passes wherever the files are.
        if (!isContextNode && m_directory != directory
                && !m_directory.startsWith(directory + QLatin1Char('/'))) {
            return;
        }
        const int length = directory.length();
        // For files in "/p/app/src", a project in "/p/app" beats one in "/p", 6 characters against
        // 2. Without being the context node, an item with priority 0 or less is not preselected.
        const bool better = isContextNode
                || (item->priority() > 0
                    && (length > m_bestMatchLength
                        || (length == m_bestMatchLength
                            && item->priority() > m_bestMatchPriority)));
        if (!better)
            return;
        m_bestMatchPriority = item->priority();
        // Nothing replaces the node the user started from.
        m_bestMatchLength = isContextNode ? INT_MAX : length;
        m_bestItem = item;
    }

    // An implicit add found late overrides a best item found earlier, so ask after the whole tree
    // is built.
    AddNewTree *bestItem() const { return m_deploys ? nullptr : m_bestItem; }
    QString deployText() const { return m_deploys ? m_deployText : QString(); }
    // Makes a new item on each call, for the caller to put into a tree. Its text depends on
    // m_deploys, so this too has to wait until the projects have been considered.
    AddNewTree *noneItem() const
    {
        return new AddNewTree(m_deploys ? wizardTr("<Implicitly Add>") : wizardTr("<None>"),
                              true);
    }

private:
    QString m_directory;
    bool m_deploys = false;
    QString m_deployText = wizardTr("The files are implicitly added to the projects:")
            + QLatin1Char('\n');
    AddNewTree *m_bestItem = nullptr;
    int m_bestMatchLength = -1;
    int m_bestMatchPriority = -1;
};

// A node that names the action but also InheritedFromParent is passed over, so the parent that
// really handles it can be offered in its place.
static bool offersOnlyItself(const QList<ProjectAction> &actions, ProjectAction action)
{
    return actions.contains(action) && !actions.contains(InheritedFromParent);
}

// Returns null for a branch without a target, which drops it from the combo box. The items refer
// to the nodes and don't own them.
static AddNewTree *buildFileTargetTree(FolderNode *node, const QStringList &paths,
                                       Node *contextNode, BestTargetFinder *finder)
{
    QList<AddNewTree *> children;
    for (FolderNode *folder : node->subFolderNodes()) {
        if (AddNewTree *child = buildFileTargetTree(folder, paths, contextNode, finder))
            children.append(child);
    }

    // The children are built by now, so a target nested in another target appears below it and
    // both can be chosen.
    if (offersOnlyItself(node->supportedActions(node), AddNewFile)) {
        auto item = new AddNewTree(node, children, node->addTargetInfo(paths, contextNode));
        finder->consider(item, node == contextNode);
        return item;
    }
    if (children.isEmpty())
        return nullptr;
    // Kept as a greyed-out step on the way to the targets beneath it.
    return new AddNewTree(node, children, node->displayName());
}

// The counterpart of buildFileTargetTree for a new project: it walks projects instead of folders,
// and the node must also accept the project file.
static AddNewTree *buildSubProjectTargetTree(ProjectNode *node, const QString &projectPath,
                                             Node *contextNode, BestTargetFinder *finder)
{
    QList<AddNewTree *> children;
    for (ProjectNode *project : node->subProjectNodes()) {
        if (AddNewTree *child = buildSubProjectTargetTree(project, projectPath, contextNode,
                                                          finder)) {
            children.append(child);
        }
    }

    // With no path known yet, the supported action alone decides.
    if (offersOnlyItself(node->supportedActions(node), AddSubProject)
            && (projectPath.isEmpty() || node->acceptsSubProject(projectPath))) {
        auto item = new AddNewTree(node, children,
                                   node->addTargetInfo(QStringList(projectPath), contextNode));
        finder->consider(item, node == contextNode);
        return item;
    }
    if (children.isEmpty())
        return nullptr;
    return new AddNewTree(node, children, node->displayName());
}

// Returns the invisible root, whose children are the combo box's top rows. In sub-project mode the
// first path is taken as the project file; value(0) gives an empty string when there is none.
static AddNewTree *buildTargetTree(SessionNode *root, const QStringList &paths,
                                   Node *contextNode, bool subProject, BestTargetFinder *finder)
{
    QList<AddNewTree *> children;
    for (ProjectNode *project : root->projectNodes()) {
        AddNewTree *child = subProject
                ? buildSubProjectTargetTree(project, paths.value(0), contextNode, finder)
                : buildFileTargetTree(project, paths, contextNode, finder);
        if (child)
            children.append(child);
    }
    // Made after the loop, since its text depends on whether a project takes the files implicitly,
    // but placed first.
    children.prepend(finder->noneItem());
    auto item = new AddNewTree(root->displayName());
    item->appendChildren(children);
    return item;
}

// Builds the form by hand. The widgets are created without a parent and get one when the layouts
// are joined to the page's own. The combo box and version control list are filled later, by
// buildProjectTree and initializeVersionControls.
ProjectWizardPage::ProjectWizardPage(QWidget *parent)
    : Utils::WizardPage(parent)
    , m_projectLabel(new QLabel(formTr("Add to &project:")))
    , m_projectComboBox(new Utils::TreeViewComboBox)
    , m_additionalInfo(new QLabel)
    , m_addToVersionControlLabel(new QLabel(formTr("Add to &version control:")))
    , m_addToVersionControlComboBox(new QComboBox)
    , m_vcsManageButton(new QPushButton)
    , m_filesLabel(new QLabel(formTr("The following files will be added:\n\n\n\n")))
{
    setObjectName(QLatin1String("ProjectExplorer__Internal__WizardPage"));
    resize(397, 248);
    setWindowTitle(formTr("Project Management"));

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QLatin1String("verticalLayout"));
    auto gridLayout = new QGridLayout;
    gridLayout->setObjectName(QLatin1String("gridLayout"));

    m_projectLabel->setObjectName(QLatin1String("projectLabel"));
    m_projectLabel->setBuddy(m_projectComboBox);
    m_projectComboBox->setObjectName(QLatin1String("projectComboBox"));
    // setModel enables it once there is something to choose.
    m_projectComboBox->setEnabled(false);
    gridLayout->addWidget(m_projectLabel, 0, 0);
    gridLayout->addWidget(m_projectComboBox, 0, 1, 1, 2);

    m_additionalInfo->setObjectName(QLatin1String("additionalInfo"));
    m_additionalInfo->setWordWrap(true);
    gridLayout->addWidget(m_additionalInfo, 1, 1, 1, 2);

    m_addToVersionControlLabel->setObjectName(QLatin1String("addToVersionControlLabel"));
    m_addToVersionControlLabel->setBuddy(m_addToVersionControlComboBox);
    m_addToVersionControlComboBox->setObjectName(QLatin1String("addToVersionControlComboBox"));
    m_vcsManageButton->setObjectName(QLatin1String("vcsManageButton"));
    m_vcsManageButton->setText(Core::ICore::msgShowOptionsDialog());
    gridLayout->addWidget(m_addToVersionControlLabel, 2, 0);
    gridLayout->addWidget(m_addToVersionControlComboBox, 2, 1);
    gridLayout->addWidget(m_vcsManageButton, 2, 2);
    verticalLayout->addLayout(gridLayout);

    // The file list can be longer than the page, so it scrolls instead of stretching the wizard.
    auto scrollArea = new QScrollArea;
    scrollArea->setObjectName(QLatin1String("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFrameShadow(QFrame::Plain);
    scrollArea->setWidgetResizable(true);
    auto contents = new QWidget;
    contents->setObjectName(QLatin1String("scrollAreaWidgetContents"));
    auto contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QLatin1String("verticalLayout_2"));
    m_filesLabel->setObjectName(QLatin1String("filesLabel"));
    m_filesLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_filesLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse
                                          | Qt::TextSelectableByMouse
                                          | Qt::TextSelectableByKeyboard);
    contentsLayout->addWidget(m_filesLabel);
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);

    connect(m_projectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ProjectWizardPage::projectChanged);
    connect(m_addToVersionControlComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &ProjectWizardPage::versionControlChanged);
    connect(m_vcsManageButton, &QAbstractButton::clicked, this, &ProjectWizardPage::manageVcs);
    setProperty("shortTitle", tr("Summary"));

    // Changed version control settings refill the list while the page is open, for instance after
    // a visit to the options dialog through manageVcs.
    if (Core::VcsManager *vcsManager = Core::VcsManager::instance()) {
        connect(vcsManager, &Core::VcsManager::configurationChanged,
                this, &ProjectWizardPage::initializeVersionControls);
    }
}

ProjectWizardPage::~ProjectWizardPage()
{
    // Dropping the model changes the combo box's index; this page is half gone by then.
    disconnect(m_projectComboBox, nullptr, this, nullptr);
    delete m_model;
}

// Stores the common directory and shows the files relative to it. Without a common directory the
// files are listed with their full paths.
void ProjectWizardPage::setFiles(const QStringList &files)
{
    // A single file takes the directory it lies in; several take the path they share.
    m_commonDirectory = files.size() == 1 ? QFileInfo(files.first()).absolutePath()
                                          : Utils::commonPath(files);

    QString text = QLatin1String("<qt>");
    text += m_commonDirectory.isEmpty() ? tr("Files to be added:") : tr("Files to be added in");
    text += QLatin1String("<pre>");

    QStringList shownFiles = files;
    if (!m_commonDirectory.isEmpty()) {
        // The label shows rich text, so paths are escaped: a "<" or "&" in a name would otherwise
        // be read as markup.
        text += QDir::toNativeSeparators(m_commonDirectory).toHtmlEscaped()
                + QLatin1String(":\n\n");
        // One more than the directory's length, for the slash: with "/p/app", 7 characters go and
        // "/p/app/src/main.cpp" becomes "src/main.cpp".
        const int prefixSize = m_commonDirectory.size() + 1;
        for (QString &file : shownFiles)
            file.remove(0, prefixSize);
    }
    // Files in sub-directories first.
    std::sort(shownFiles.begin(), shownFiles.end(), [](const QString &a, const QString &b) {
        // The test looks for forward slashes, so the native separators are put in after sorting.
        // "main.cpp", "src/b.cpp", "src/a.cpp" come out as "src/a.cpp", "src/b.cpp", "main.cpp".
        const bool aInSubDirectory = a.contains(QLatin1Char('/'));
        if (aInSubDirectory != b.contains(QLatin1Char('/')))
            return aInSubDirectory;
        return Utils::FileName::fromString(a) < Utils::FileName::fromString(b);
    });
    for (const QString &file : qAsConst(shownFiles))
        text += QDir::toNativeSeparators(file).toHtmlEscaped() + QLatin1Char('\n');
    text += QLatin1String("</pre>");
    m_filesLabel->setText(text);
}

// kind decides whether projects or folders are offered as targets; action decides the label's
// wording.
void ProjectWizardPage::buildProjectTree(Node *context, const QStringList &paths,
                                         Core::IWizardFactory::WizardKind kind,
                                         ProjectAction action)
{
    // Takes the directory as it is now, so setFiles has to run before this.
    BestTargetFinder finder(m_commonDirectory);
    AddNewTree *tree = buildTargetTree(SessionManager::sessionNode(), paths, context,
                                       kind == Core::IWizardFactory::ProjectWizard, &finder);
    setAdditionalInfo(finder.deployText());
    setModel(new Utils::TreeModel(tree, this));
    // Follows setModel, because the item's index is looked up in the new model.
    selectTreeItem(finder.bestItem());
    setSubProjectMode(action == AddSubProject);
}

// Compares addresses and never reads through node, so it can be asked about a node that has been
// deleted.
static bool holdsNode(const FolderNode *folder, const FolderNode *node)
{
    if (folder == node)
        return true;
    const QList<FolderNode *> subFolders = folder->subFolderNodes();
    return std::any_of(subFolders.cbegin(), subFolders.cend(),
                       [node](const FolderNode *sub) { return holdsNode(sub, node); });
}

// A project re-read while the wizard is open replaces its nodes; a node that
// left the project tree since the tree was built is no choice any more.
FolderNode *ProjectWizardPage::currentNode() const
{
    auto node = static_cast<FolderNode *>(
            m_projectComboBox->currentData(Qt::UserRole).value<void *>());
    // Null for the none entry and while the combo box has no current item.
    if (!node)
        return nullptr;
    // The session's tree is searched from its projects down; until the pointer is found there, it
    // must not be dereferenced.
    const QList<ProjectNode *> projects = SessionManager::sessionNode()->projectNodes();
    const bool inTree = std::any_of(projects.cbegin(), projects.cend(),
                                    [node](const ProjectNode *p) { return holdsNode(p, node); });
    return inTree ? node : nullptr;
}

void ProjectWizardPage::setModel(Utils::TreeModel *model)
{
    Utils::TreeModel *previous = m_model;
    m_model = model;
    // The combo box gets the new model before the previous one is deleted, so it is not left with
    // a dead one.
    m_projectComboBox->setModel(model);
    delete previous;
    // The none entry alone leaves nothing to choose.
    m_projectComboBox->setEnabled(model->rowCount(QModelIndex()) > 1);
    expandTree(QModelIndex());
}

// Keeps every parent of a target with a normal or the context priority open.
bool ProjectWizardPage::expandTree(const QModelIndex &index)
{
    // The invisible root has an invalid index and counts as open from the start; other items open
    // when a child asks for it.
    bool expand = !index.isValid();
    const int rows = m_model->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        if (expandTree(m_model->index(row, 0, index)))
            expand = true;
    }

    auto view = static_cast<QTreeView *>(m_projectComboBox->view());
    if (expand)
        view->expand(index);
    else
        view->collapse(index);
    if (expand)
        return true;
    // The model's items are AddNewTree objects, as buildTargetTree makes them, which allows the
    // static cast.
    auto item = static_cast<AddNewTree *>(m_model->itemForIndex(index));
    // A target with priority 100 or more has its parents opened but is not itself expanded for its
    // own sake. One with 50 leaves its branch closed, unless a sibling or selectTreeItem opens it.
    return item && item->priority() >= 100;
}

void ProjectWizardPage::selectTreeItem(AddNewTree *item)
{
    // Without a best item, as when the files are added implicitly, the combo box's choice is left
    // as it is.
    if (!item)
        return;
    const QModelIndex index = m_model->indexForItem(item);
    m_projectComboBox->setCurrentIndex(index);
    auto view = static_cast<QTreeView *>(m_projectComboBox->view());
    // expandTree may have closed this branch for its low priority, so the way up to the selected
    // item is opened again.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        view->expand(parent);
}

void ProjectWizardPage::setSubProjectMode(bool subProject)
{
    m_projectLabel->setText(subProject ? tr("Add as a subproject to project:")
                                       : tr("Add to &project:"));
}

// An empty text hides the label, so that it takes no room in the grid.
void ProjectWizardPage::setAdditionalInfo(const QString &text)
{
    m_additionalInfo->setText(text);
    m_additionalInfo->setVisible(!text.isEmpty());
}

// Refills the version control choices for the common directory, keeping the user's choice where it
// can. Entry 0 is "<None>" and entry n stands for m_activeVersionControls[n - 1], so the two lists
// must be filled in step.
void ProjectWizardPage::initializeVersionControls()
{
    const QList<Core::IVersionControl *> versionControls = Core::VcsManager::versionControls();
    if (versionControls.isEmpty())
        hideVersionControlUiElements();

    // Read before the list and the combo box are cleared below.
    const int chosen = m_addToVersionControlComboBox->currentIndex() - 1;
    Core::IVersionControl *previous = chosen >= 0 && chosen < m_activeVersionControls.size()
            ? m_activeVersionControls.at(chosen) : nullptr;
    m_activeVersionControls.clear();

    QStringList choices(tr("<None>"));
    if (!m_commonDirectory.isEmpty()) {
        // A directory already under version control offers just the system that manages it;
        // otherwise the systems that can create a repository are offered.
        if (Core::IVersionControl *managing
                = Core::VcsManager::findVersionControlForDirectory(m_commonDirectory)) {
            if (managing->supportsOperation(Core::IVersionControl::AddOperation)) {
                choices.append(managing->displayName());
                m_activeVersionControls.append(managing);
                // Tells applyVersionControl to add to the repository and not to create one.
                m_repositoryExists = true;
            }
        } else {
            for (Core::IVersionControl *vc : versionControls) {
                if (vc->supportsOperation(Core::IVersionControl::CreateRepositoryOperation)) {
                    choices.append(vc->displayName());
                    m_activeVersionControls.append(vc);
                }
            }
            m_repositoryExists = false;
        }
    }

    m_addToVersionControlComboBox->clear();
    m_addToVersionControlComboBox->addItems(choices);
    if (m_repositoryExists) {
        // A working copy is there: adding to it is the default.
        if (choices.size() > 1)
            m_addToVersionControlComboBox->setCurrentIndex(1);
    } else {
        // indexOf gives -1 if the earlier choice is gone or there was none, and -1 + 1 selects
        // "<None>". A system now second in the list has index 1 and is entry 2.
        m_addToVersionControlComboBox->setCurrentIndex(
                m_activeVersionControls.indexOf(previous) + 1);
    }
}

// Returns true when there is nothing to do, so "<None>" counts as success. Creating the repository
// comes first, as the files are added to it.
bool ProjectWizardPage::applyVersionControl(const QList<Core::GeneratedFile> &files,
                                            QString *errorMessage)
{
    // Undoes the shift by the "<None>" entry: entry 0 gives -1 and returns at once.
    const int chosen = m_addToVersionControlComboBox->currentIndex() - 1;
    if (chosen < 0 || chosen >= m_activeVersionControls.size())
        return true;
    ORB_ASSERT(!m_commonDirectory.isEmpty(), return false);

    Core::IVersionControl *versionControl = m_activeVersionControls.at(chosen);
    if (!m_repositoryExists) {
        ORB_ASSERT(versionControl->supportsOperation(
                           Core::IVersionControl::CreateRepositoryOperation),
                   return false);
        // A new repository is rooted at the directory the files share, so they lie within it.
        if (!versionControl->vcsCreateRepository(m_commonDirectory)) {
            *errorMessage = tr("A version control system repository could not be created in "
                               "\"%1\".").arg(m_commonDirectory);
            return false;
        }
    }
    // A system that can create a repository need not support adding; the files are then left
    // alone.
    if (versionControl->supportsOperation(Core::IVersionControl::AddOperation)) {
        for (const Core::GeneratedFile &file : files) {
            // Stops at the first failure. Files added before it stay added, and so does a
            // repository just created.
            if (!versionControl->vcsAdd(file.path())) {
                *errorMessage = tr("Failed to add \"%1\" to the version control system.")
                        .arg(file.path());
                return false;
            }
        }
    }
    return true;
}

void ProjectWizardPage::setProjectUiVisible(bool visible)
{
    m_projectLabel->setVisible(visible);
    m_projectComboBox->setVisible(visible);
}

// A tooltip set for the earlier choice would no longer fit, so it goes before listeners hear of
// the change.
void ProjectWizardPage::projectChanged(int index)
{
    Q_UNUSED(index)
    m_projectLabel->setToolTip(QString());
    m_projectComboBox->setToolTip(QString());
    emit projectNodeChanged();
}

// Need not refresh anything afterwards: configurationChanged does that through the constructor's
// connection.
void ProjectWizardPage::manageVcs()
{
    Core::ICore::showOptionsDialog(Core::Id("A.VCS.General"), this);
}

void ProjectWizardPage::hideVersionControlUiElements()
{
    m_addToVersionControlLabel->hide();
    m_addToVersionControlComboBox->hide();
    m_vcsManageButton->hide();
}

} // namespace ProjectExplorer::Internal
