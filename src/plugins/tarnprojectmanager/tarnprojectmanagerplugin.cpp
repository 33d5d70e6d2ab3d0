/*
 * Registers the TARN factories, editor support and menu actions, and keeps those actions in step
 * with what the user works on. Three targets are tracked separately: the startup project, the node
 * and project selected in the tree, and the node and project of the current editor's file. Signals
 * from the session, tree, editors, build manager and parses update these targets, then recompute
 * the state of the actions that depend on them. A triggered build ends in buildFiles or
 * buildProducts, which write the request into the active build configuration just for the moment
 * the build is queued.
 */
#include "tarnprojectmanagerplugin.h"

#include "tarnbuildconfiguration.h"
#include "tarnbuildstep.h"
#include "tarncleanstep.h"
#include "tarndeployconfigurationfactory.h"
#include "tarneditor.h"
#include "tarninstallstep.h"
#include "tarnmanager.h"
#include "tarnproject.h"
#include "tarnprojectmanagerconstants.h"
#include "tarnprojectnodes.h"
#include "tarnrunconfiguration.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/idocument.h>
#include <projectexplorer/buildmanager.h>
#include <projectexplorer/projectexplorerconstants.h>
#include <projectexplorer/projectexplorerplugin.h>
#include <projectexplorer/projecttree.h>
#include <projectexplorer/sessionmanager.h>
#include <projectexplorer/target.h>
#include <texteditor/texteditorsettings.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/orbassert.h>
#include <utils/parameteraction.h>
#include <utils/plaintext.h>

#include <QAction>
#include <QKeySequence>

using namespace ProjectExplorer;

namespace TarnProjectManager::Internal {

namespace {

// A second MIME type beside Constants::MIME_TYPE; initialize maps both to the one language id
// below, so the text editor settings treat both kinds of file alike.
const char TARN_FILE_MIME_TYPE[] = "text/x-tarn-file";
const char LANGUAGE_TARN[] = "TARN";

// Answers the product that a node belongs to, so a source file leads to the product listing it. A
// null node, or one whose project node is not a product, gives null, which callers use as the test
// for "not in a product".
TarnProductNode *productNodeOf(const Node *node)
{
    return node ? dynamic_cast<TarnProductNode *>(node->projectNode()) : nullptr;
}

// A name from the project as a menu shows it: a single '&' would mark the
// next letter as the shortcut and vanish.
QString menuText(const QString &name)
{
    return Utils::literalMenuText(name);
}

// The designators of the active executables a subproject declares, its
// submodules' included.
QStringList executableDesignators(const TarnProjectNode *subproject)
{
    // Stays empty when no product matches; buildSubprojectProducts relies on that to tell that
    // there is nothing to build.
    QStringList designators;
    for (const tarn::Product &product : subproject->module().getAllProducts(1, true))
        designators.append(TarnProject::productDesignator(product));
    return designators;
}

} // namespace

TarnProjectManagerPlugin::TarnProjectManagerPlugin() = default;

// The order matters here: the actions are created first, then the signals are connected, and the
// initial state is computed last, since the update methods dereference the actions without a
// check.
bool TarnProjectManagerPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    using Core::ActionManager;
    using Core::Command;

    const Core::Context projectContext(Constants::PROJECT_ID);

    // Only named here: the database reads the file when it is first asked.
    Utils::MimeDatabase::addMimeTypes(
        QLatin1String(":/tarnprojectmanager/TarnProjectManager.mimetypes.xml"));
    // Settings for the language are looked up by MIME type, so both types need an entry of their
    // own.
    TextEditor::TextEditorSettings::registerMimeTypeForLanguageId(Constants::MIME_TYPE,
                                                                  LANGUAGE_TARN);
    TextEditor::TextEditorSettings::registerMimeTypeForLanguageId(TARN_FILE_MIME_TYPE,
                                                                  LANGUAGE_TARN);

    // The pointers are handed to the plugin's object handling and not kept, so nothing here
    // deletes them.
    addAutoReleasedObject(new EditorFactory);
    addAutoReleasedObject(new TarnManager);
    addAutoReleasedObject(new TarnBuildConfigurationFactory);
    addAutoReleasedObject(new TarnBuildStepFactory);
    addAutoReleasedObject(new TarnCleanStepFactory);
    addAutoReleasedObject(new TarnInstallStepFactory);
    addAutoReleasedObject(new TarnDeployConfigurationFactory);
    addAutoReleasedObject(new TarnRunConfigurationFactory);

    Core::ActionContainer *mbuild = ActionManager::actionContainer("ProjectExplorer.Menu.Build");
    Core::ActionContainer *mproject = ActionManager::actionContainer("Project.Menu.Project");
    Core::ActionContainer *msubproject = ActionManager::actionContainer("Project.Menu.SubProject");
    Core::ActionContainer *mfile = ActionManager::actionContainer("Project.Menu.File");
    const Core::Context globalContext("Global Context");

    using Slot = void (TarnProjectManagerPlugin::*)();
    // Connects, registers and places one action. Without keys the command gets no default
    // shortcut, and without a container it is still registered but appears in no menu. The slot
    // must take no arguments; the checked flag of triggered is dropped.
    const auto add = [this](QAction *action, Slot slot, const char *id,
                            const Core::Context &context, Core::ActionContainer *container,
                            const char *group, const QString &keys = QString(),
                            bool updateText = false) {
        connect(action, &QAction::triggered, this, slot);
        Command *command = ActionManager::registerAction(action, id, context);
        command->setAttribute(Command::CA_Hide);
        // The texts of these actions change with the current file, product or subproject, so the
        // command has to follow them. The description is fixed from the initial text, for instance
        // "Build File", and so names the command without any file name.
        if (updateText) {
            command->setAttribute(Command::CA_UpdateText);
            command->setDescription(action->text());
        }
        if (!keys.isEmpty())
            command->setDefaultKeySequence(QKeySequence(keys));
        if (container)
            container->addAction(command, group);
        return command;
    };
    // The first text shows while the parameter is empty, the pattern once it is set. AlwaysEnabled
    // keeps an empty parameter from disabling the action, because updateBuildActions decides the
    // enabled state itself.
    const auto parameterAction = [this](const QString &text, const QString &pattern) {
        return new Utils::ParameterAction(text, pattern, Utils::ParameterAction::AlwaysEnabled,
                                          this);
    };

    using P = TarnProjectManagerPlugin;
    const char buildGroup[] = "ProjectExplorer.Group.Build";
    const char treeGroup[] = "Project.Group.Build";
    // The actions come in pairs: the plain member serves the Build menu and acts on the startup
    // project or the editor's file, while the one ending in Ctx serves the project tree and acts
    // on the selected node.
    m_reparseTarn = new QAction(tr("Reparse TARN"), this);
    add(m_reparseTarn, &P::reparseCurrentProject, "Tarn.Reparse", projectContext, mbuild,
        buildGroup);
    m_reparseTarnCtx = new QAction(tr("Reparse TARN"), this);
    add(m_reparseTarnCtx, &P::reparseSelectedProject, "Tarn.ReparseCtx", projectContext,
        mproject, treeGroup);
    m_buildFileCtx = new QAction(tr("Build"), this);
    add(m_buildFileCtx, &P::buildFileContextMenu, "Tarn.BuildFileCtx", projectContext, mfile,
        "ProjectFile.Group.Other");
    m_buildFile = parameterAction(tr("Build File"), tr("Build File \"%1\""));
    add(m_buildFile, &P::buildFile, "Tarn.BuildFile", globalContext, mbuild, buildGroup,
        tr("Ctrl+Alt+B"), true);
    m_buildProductCtx = new QAction(tr("Build"), this);
    add(m_buildProductCtx, &P::buildProductContextMenu, "Tarn.BuildProductCtx", projectContext,
        msubproject, treeGroup);
    m_buildProduct = parameterAction(tr("Build Product"), tr("Build Product \"%1\""));
    add(m_buildProduct, &P::buildProduct, "Tarn.BuildProduct", globalContext, mbuild, buildGroup,
        tr("Ctrl+Alt+Shift+B"), true);
    m_buildSubprojectCtx = new QAction(tr("Build"), this);
    add(m_buildSubprojectCtx, &P::buildSubprojectContextMenu, "Tarn.BuildSubprojectCtx",
        projectContext, msubproject, treeGroup);
    m_buildSubproject = parameterAction(tr("Build Subproject"), tr("Build Subproject \"%1\""));
    add(m_buildSubproject, &P::buildSubproject, "Tarn.BuildSubproduct", globalContext, mbuild,
        buildGroup, tr("Ctrl+Shift+B"), true);

    Core::ActionContainer *contextMenu = ActionManager::createMenu("Tarn.ContextMenu");
    contextMenu->addAction(ActionManager::command("TextEditor.FollowSymbolUnderCursor"));
    m_findUsages = new QAction(tr("Find Usages"), this);
    connect(m_findUsages, &QAction::triggered, this, &TarnProjectManagerPlugin::onFindUsages);
    // Registered for the TARN editor's context rather than the global one, so the shortcut does
    // not take effect in other editors.
    Command *findUsages = ActionManager::registerAction(m_findUsages, "Tarn.FindUsages",
                                                        Core::Context("Tarn.Editor"));
    findUsages->setKeySequence(QKeySequence(tr("Ctrl+Shift+U")));
    contextMenu->addAction(findUsages);
    contextMenu->addSeparator();
    contextMenu->addAction(ActionManager::command("TextEditor.AutoIndentSelection"));
    contextMenu->addAction(ActionManager::command("TextEditor.UnCommentSelection"));

    // From here on the tracked targets change through signals alone; each handler first stores or
    // looks up its target and then updates the actions that read it.
    connect(ProjectTree::instance(), &ProjectTree::currentNodeChanged,
            this, &TarnProjectManagerPlugin::nodeSelectionChanged);
    connect(BuildManager::instance(), &BuildManager::buildStateChanged,
            this, &TarnProjectManagerPlugin::buildStateChanged);
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            this, &TarnProjectManagerPlugin::currentEditorChanged);
    SessionManager *session = SessionManager::instance();
    connect(session, &SessionManager::projectAdded, this, &TarnProjectManagerPlugin::projectWasAdded);
    connect(session, &SessionManager::projectRemoved, this, &TarnProjectManagerPlugin::projectWasRemoved);
    connect(session, &SessionManager::startupProjectChanged,
            this, &TarnProjectManagerPlugin::currentProjectWasChanged);

    // No signal may arrive for some time after startup, so the actions get their state now instead
    // of staying enabled by default.
    updateContextActions();
    m_reparseTarn->setEnabled(reparseActionEnabled(m_currentProject));
    updateBuildActions();
    return true;
}

void TarnProjectManagerPlugin::extensionsInitialized()
{
}

void TarnProjectManagerPlugin::projectWasAdded(Project *project)
{
    // Projects of other kinds share the session; the cast gives null for them and they are left
    // alone.
    auto tarnProject = qobject_cast<TarnProject *>(project);
    if (!tarnProject)
        return;
    // Both signals go to one slot, which asks the project for isParsing() instead of relying on
    // which signal came. The success flag of projectParsingDone is dropped, since a failed parse
    // frees the actions just as a successful one does.
    connect(tarnProject, &TarnProject::projectParsingStarted,
            this, &TarnProjectManagerPlugin::parsingStateChanged);
    connect(tarnProject, &TarnProject::projectParsingDone,
            this, &TarnProjectManagerPlugin::parsingStateChanged);
}

void TarnProjectManagerPlugin::currentProjectWasChanged(Project *project)
{
    // A startup project of another kind, or none, is stored as null, and reparseActionEnabled
    // answers false for null.
    m_currentProject = qobject_cast<TarnProject *>(project);
    m_reparseTarn->setEnabled(reparseActionEnabled(m_currentProject));
}

void TarnProjectManagerPlugin::projectWasRemoved()
{
    // The removed project may have owned the editor's file, so the node and project are looked up
    // again before the build actions read them.
    refreshEditorNodeAndProject();
    updateBuildActions();
}

void TarnProjectManagerPlugin::nodeSelectionChanged(Node *node, Project *project)
{
    // Node and project are stored together, because the context actions check and use them as a
    // pair.
    m_selectedNode = node;
    m_selectedProject = qobject_cast<TarnProject *>(project);
    updateContextActions();
}

// One project can be the startup project, the selected one and the editor's at once, so the three
// checks are independent and not alternatives.
void TarnProjectManagerPlugin::buildStateChanged(Project *project)
{
    if (project == m_currentProject)
        m_reparseTarn->setEnabled(reparseActionEnabled(m_currentProject));
    if (project == m_selectedProject)
        updateContextActions();
    // Comes before the comparison below, which would otherwise test against the project of an
    // earlier lookup.
    refreshEditorNodeAndProject();
    if (project == m_editorProject)
        updateBuildActions();
}

void TarnProjectManagerPlugin::parsingStateChanged()
{
    // sender() is null when the slot is called directly rather than by a signal; the project is
    // then unknown and all actions are updated.
    auto project = qobject_cast<TarnProject *>(sender());
    if (!project || project == m_currentProject)
        m_reparseTarn->setEnabled(reparseActionEnabled(m_currentProject));
    if (!project || project == m_selectedProject)
        updateContextActions();
    refreshEditorNodeAndProject();
    if (!project || project == m_editorProject)
        updateBuildActions();
}

void TarnProjectManagerPlugin::currentEditorChanged()
{
    refreshEditorNodeAndProject();
    updateBuildActions();
}

// Derives the tree's context actions from the selected node and project. While the project builds
// or parses, enabled is false, which disables or hides all four.
void TarnProjectManagerPlugin::updateContextActions()
{
    TarnProject *project = m_selectedProject;
    Node *node = m_selectedNode;
    const bool enabled = project && !BuildManager::isBuilding(project) && !project->isParsing()
                         && node && node->isEnabled();
    const bool isFile = project && node && node->nodeType() == FileNodeType;
    const bool isProduct = project && productNodeOf(node);
    // The root node is a project node too, but building it would mean the whole project, so it
    // does not count as a subproject.
    const bool isSubproject = project && dynamic_cast<TarnProjectNode *>(node)
                              && node != project->rootProjectNode();

    m_reparseTarnCtx->setEnabled(enabled);
    m_buildFileCtx->setEnabled(enabled && isFile);
    // The product and subproject actions are both labelled "Build" and sit in the same menu group,
    // so they are hidden rather than greyed out when they do not apply.
    m_buildProductCtx->setVisible(enabled && isProduct);
    m_buildSubprojectCtx->setVisible(enabled && isSubproject);
}

// Derives the three Build menu actions from the editor's node. Visibility follows from where the
// file sits in the project, the enabled state from whether the project is idle. With no node the
// defaults hold: everything is hidden, disabled and without a name.
void TarnProjectManagerPlugin::updateBuildActions()
{
    bool enabled = false;
    bool fileVisible = false;
    bool productVisible = false;
    bool subprojectVisible = false;
    QString fileName;
    QString productName;
    QString subprojectName;

    if (Node *node = m_editorNode) {
        TarnProject *project = m_editorProject;
        enabled = project && !BuildManager::isBuilding(project) && !project->isParsing();
        fileName = node->path().fileName();
        fileVisible = project && dynamic_cast<TarnBaseProjectNode *>(node->projectNode());
        if (TarnProductNode *product = productNodeOf(node)) {
            productVisible = true;
            productName = product->displayName();
            // A file in product "app" directly below the root shows Build Product "app" but no
            // subproject action; if "app" sits in subproject "tools", Build Subproject "tools"
            // shows as well.
            auto subproject = dynamic_cast<TarnProjectNode *>(product->parentFolderNode());
            if (project && subproject && subproject != project->rootProjectNode()) {
                subprojectVisible = true;
                subprojectName = subproject->displayName();
            }
        }
    }

    const struct {
        Utils::ParameterAction *action;
        bool visible;
        QString name;
    } actions[] = {{m_buildFile, fileVisible, fileName},
                   {m_buildProduct, productVisible, productName},
                   {m_buildSubproject, subprojectVisible, subprojectName}};
    for (const auto &entry : actions) {
        entry.action->setEnabled(enabled);
        entry.action->setVisible(entry.visible);
        entry.action->setParameter(menuText(entry.name));
    }
}

// Looks up the current document's node and project, or clears both when there is no document. A
// missing editor manager counts as having no document. The project becomes null for a file of
// another kind of project while the node may still be set, so users of the pair check both.
void TarnProjectManagerPlugin::refreshEditorNodeAndProject()
{
    Core::IDocument *document = Core::EditorManager::instance()
                                    ? Core::EditorManager::currentDocument()
                                    : nullptr;
    if (!document) {
        m_editorNode = nullptr;
        m_editorProject = nullptr;
        return;
    }
    m_editorNode = SessionManager::nodeForFile(document->filePath().toString());
    m_editorProject = qobject_cast<TarnProject *>(SessionManager::projectForFile(document->filePath()));
}

// False for null, so callers can pass a project pointer without checking it first.
bool TarnProjectManagerPlugin::reparseActionEnabled(TarnProject *project) const
{
    return project && !BuildManager::isBuilding(project) && !project->isParsing();
}

void TarnProjectManagerPlugin::buildFileContextMenu()
{
    // The menu entry belongs to a selected node, so a missing node or project is a programming
    // error and is asserted; the editor variants such as buildFile simply return, as having no
    // file open is normal.
    ORB_ASSERT(m_selectedNode, return);
    ORB_ASSERT(m_selectedProject, return);
    buildSingleFile(m_selectedProject, m_selectedNode->path().toString());
}

void TarnProjectManagerPlugin::buildFile()
{
    if (!m_editorProject || !m_editorNode)
        return;
    buildSingleFile(m_editorProject, m_editorNode->path().toString());
}

void TarnProjectManagerPlugin::buildProductContextMenu()
{
    ORB_ASSERT(m_selectedNode, return);
    ORB_ASSERT(m_selectedProject, return);
    // Takes the selected node itself, unlike buildProduct, which starts from a file and asks for
    // the product around it.
    auto productNode = dynamic_cast<TarnProductNode *>(m_selectedNode);
    ORB_ASSERT(productNode, return);
    buildProducts(m_selectedProject, {TarnProject::productDesignator(productNode->product())});
}

void TarnProjectManagerPlugin::buildProduct()
{
    if (!m_editorProject || !m_editorNode)
        return;
    // A file outside any product gives null here and nothing is built.
    if (TarnProductNode *product = productNodeOf(m_editorNode))
        buildProducts(m_editorProject, {TarnProject::productDesignator(product->product())});
}

void TarnProjectManagerPlugin::buildSubprojectContextMenu()
{
    ORB_ASSERT(m_selectedNode, return);
    ORB_ASSERT(m_selectedProject, return);
    auto subProject = dynamic_cast<TarnProjectNode *>(m_selectedNode);
    ORB_ASSERT(subProject, return);
    buildSubprojectProducts(m_selectedProject, subProject);
}

// Walks up from the editor's file to the nearest subproject and builds that one. For a file in
// product "app" of subproject "tools", the first round finds the product node and steps to its
// parent, the second builds "tools".
void TarnProjectManagerPlugin::buildSubproject()
{
    if (!m_editorNode || !m_editorProject)
        return;
    FolderNode *node = dynamic_cast<TarnBaseProjectNode *>(m_editorNode->projectNode());
    // Stopping at the root keeps a file that lies in no subproject from building the whole
    // project; a parent that is no project node turns into null and ends the walk too.
    while (node && node != m_editorProject->rootProjectNode()) {
        auto subproject = dynamic_cast<TarnProjectNode *>(node);
        if (!subproject) {
            node = dynamic_cast<TarnProjectNode *>(node->parentFolderNode());
            continue;
        }
        buildSubprojectProducts(m_editorProject, subproject);
        return;
    }
}

void TarnProjectManagerPlugin::buildSubprojectProducts(TarnProject *project,
                                                       const TarnProjectNode *subproject)
{
    // A subproject of libraries only has nothing to build on its own.
    const QStringList products = executableDesignators(subproject);
    // An empty list must not go further: buildProducts asserts on it, and for
    // TarnProject::buildProducts an empty list means everything.
    if (!products.isEmpty())
        buildProducts(project, products);
}

void TarnProjectManagerPlugin::reparseSelectedProject()
{
    reparseProject(m_selectedProject);
}

void TarnProjectManagerPlugin::reparseCurrentProject()
{
    reparseProject(m_currentProject);
}

void TarnProjectManagerPlugin::reparseProject(TarnProject *project)
{
    // The result is not needed: it is also false for a parse that continues beside the GUI thread,
    // and the actions are updated through the project's parsing signals.
    if (project)
        project->parseActiveBuildConfiguration();
}

void TarnProjectManagerPlugin::onFindUsages()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    // With no editor, or one whose widget is not a TARN editor, the cast gives null and the
    // request is ignored.
    if (auto widget = qobject_cast<EditorWidget *>(editor ? editor->widget() : nullptr))
        widget->onFindUsages();
}

void TarnProjectManagerPlugin::buildSingleFile(TarnProject *project, const QString &file)
{
    // One file alone, with the tags "obj" and "hpp" as the active ones; product builds set no
    // tags.
    buildFiles(project, {file}, {QStringLiteral("obj"), QStringLiteral("hpp")});
}

namespace {

// The project's active Tarn build configuration once modified documents are
// saved; null when there is none or the user cancelled.
TarnBuildConfiguration *preparedConfiguration(TarnProject *project)
{
    Target *target = project->activeTarget();
    if (!target)
        return nullptr;
    auto bc = qobject_cast<TarnBuildConfiguration *>(target->activeBuildConfiguration());
    // The configuration is checked before saving, so the user is not asked about modified files
    // when there is nothing to build with.
    if (!bc || !ProjectExplorerPlugin::saveModifiedFiles())
        return nullptr;
    return bc;
}

// Takes no files or products: the steps get these from the configuration, so they must be set
// before this call.
void queueBuild(TarnBuildConfiguration *bc)
{
    BuildManager::buildList(
        bc->stepList(ProjectExplorer::Constants::BUILDSTEPS_BUILD),
        ProjectExplorerPlugin::stepDisplayName(ProjectExplorer::Constants::BUILDSTEPS_BUILD));
}

} // namespace

// Sets the request on the shared build configuration, queues the build and takes the request back.
// Returning early on a missing configuration or a cancelled save leaves the configuration
// untouched.
void TarnProjectManagerPlugin::buildFiles(TarnProject *project, const QStringList &files,
                                          const QStringList &activeFileTags)
{
    ORB_ASSERT(project, return);
    ORB_ASSERT(!files.isEmpty(), return);
    TarnBuildConfiguration *bc = preparedConfiguration(project);
    if (!bc)
        return;
    bc->setChangedFiles(files);
    bc->setActiveFileTags(activeFileTags);
    // Cleared so that a product selection does not narrow the file build as well.
    bc->setProducts({});
    queueBuild(bc);
    // The configuration also serves ordinary builds; left in place, the file list and tags would
    // carry over to the next one.
    bc->setChangedFiles({});
    bc->setActiveFileTags({});
}

// The counterpart of buildFiles with the roles swapped: products are set and the changed files
// cleared. The active file tags are not touched, as buildFiles empties them after its own use.
void TarnProjectManagerPlugin::buildProducts(TarnProject *project, const QStringList &products)
{
    ORB_ASSERT(project, return);
    ORB_ASSERT(!products.isEmpty(), return);
    TarnBuildConfiguration *bc = preparedConfiguration(project);
    if (!bc)
        return;
    bc->setChangedFiles({});
    bc->setProducts(products);
    queueBuild(bc);
    // Back to the empty list, so that a later build of this configuration is not limited to these
    // products.
    bc->setProducts({});
}

} // namespace TarnProjectManager::Internal
