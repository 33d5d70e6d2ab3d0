/*
 * Hooks the C++ editor into the application: initialize registers the MIME types, factories and
 * quick-fix provider, then builds the commands and fills two menus with them. Most commands end in
 * a small slot that finds the current C++ editor widget and calls it, or does nothing when another
 * kind of editor is current. The hierarchy commands instead raise a navigation pane and emit a
 * signal. Five actions are kept in members so that they can be disabled while the code model
 * indexes.
 */
#include "cppeditorplugin.h"

#include "cppcodemodelinspectordialog.h"
#include "cppeditorconstants.h"
#include "cppeditorfactory.h"
#include "cppeditorwidget.h"
#include "cppincludehierarchy.h"
#include "cppoutline.h"
#include "cppquickfixassistant.h"
#include "cppquickfixes.h"
#include "cppsnippetprovider.h"
#include "cpptypehierarchy.h"

#include <core/actionmanager/actioncontainer.h>
#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <core/context.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>
#include <core/icore.h>
#include <core/navigationwidget.h>
#include <core/progressmanager/progressmanager.h>
#include <cpptools/cppmodelmanager.h>
#include <utils/mimetypes/mimedatabase.h>

#include <QAction>
#include <QKeySequence>

namespace CppEditor::Internal {

// Set by the constructor and cleared by the destructor, so instance() needs a null check in code
// that may run outside the plugin's lifetime.
static CppEditorPlugin *m_instance = nullptr;

// The C++ editor widget of the current editor, or null.
static CppEditorWidget *currentCppEditorWidget()
{
    Core::IEditor *editor = Core::EditorManager::currentEditor();
    // The cast also gives null for an editor whose widget is of another class, so callers have one
    // null check for both cases.
    return editor ? qobject_cast<CppEditorWidget *>(editor->widget()) : nullptr;
}

CppEditorPlugin::CppEditorPlugin()
{
    m_instance = this;
}

CppEditorPlugin::~CppEditorPlugin()
{
    m_instance = nullptr;
}

CppEditorPlugin *CppEditorPlugin::instance()
{
    return m_instance;
}

// Only the factories and the commands: the MIME definitions are read at the
// first MIME query, and an editor's machinery waits for its first file.
bool CppEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    Utils::MimeDatabase::addMimeTypes(QLatin1String(Constants::MIMETYPES_FILE));
    // The factory names the C++ MIME types, so their definitions are added before it is made.
    addAutoReleasedObject(new CppEditorFactory);
    addAutoReleasedObject(new CppOutlineWidgetFactory);
    addAutoReleasedObject(new CppTypeHierarchyFactory);
    addAutoReleasedObject(new CppIncludeHierarchyFactory);
    addAutoReleasedObject(new CppSnippetProvider);
    // Kept in a member as well as handed over, because the widget asks for it through
    // quickFixProvider() when it builds its Refactor menu.
    m_quickFixProvider = new CppQuickFixAssistProvider;
    addAutoReleasedObject(m_quickFixProvider);
    registerQuickFixes(this);
    createActions();
    // A host may run without a progress manager; the indexing actions then simply stay enabled.
    if (Core::ProgressManager *progressManager = Core::ProgressManager::instance()) {
        connect(progressManager, &Core::ProgressManager::taskStarted,
                this, &CppEditorPlugin::onTaskStarted);
        connect(progressManager, &Core::ProgressManager::allTasksFinished,
                this, &CppEditorPlugin::onAllTasksFinished);
    }
    return true;
}

// Nothing is left to do here, as the whole set-up happens in initialize.
void CppEditorPlugin::extensionsInitialized()
{
}

CppQuickFixAssistProvider *CppEditorPlugin::quickFixProvider() const
{
    return m_quickFixProvider;
}

// Registers the commands first and fills the menus afterwards. The order matters: addTo looks each
// command up by id and silently skips an unknown one, so a command registered after the menu code
// would be absent from the menu with no error.
void CppEditorPlugin::createActions()
{
    using Core::ActionManager;
    using Core::Command;
    // Hosts without an action manager get no commands.
    if (!ActionManager::instance())
        return;

    // Commands with the first context work while a C++ editor is active; those with the global one
    // work everywhere.
    const Core::Context context(Constants::CPPEDITOR_ID);
    const Core::Context globalContext("Global Context");
    Core::ActionContainer *contextMenu = ActionManager::createMenu(Constants::M_CONTEXT);
    // The context menu is created here, but the Tools menu is only looked up and may be null,
    // which is checked before it is filled.
    Core::ActionContainer *cppToolsMenu = ActionManager::actionContainer(Constants::M_TOOLS_CPP);

    // Skips a missing container or command, so the lists below may name commands that another
    // plugin registers.
    const auto addTo = [](Core::ActionContainer *container, Core::Id id) {
        Command *command = ActionManager::command(id);
        if (container && command)
            container->addAction(command);
    };
    // Creates an action owned by the plugin, registers it under its id and connects it to a plugin
    // slot. The shortcut is merely the default, and an empty sequence means none. The returned
    // action needs keeping only where it is to be disabled during indexing.
    const auto newAction = [this](const QString &text, Core::Id id, const QKeySequence &shortcut,
                                  bool scriptable, void (CppEditorPlugin::*slot)(),
                                  const Core::Context &actionContext) {
        auto action = new QAction(text, this);
        Command *command = ActionManager::registerAction(action, id, actionContext, scriptable);
        command->setDefaultKeySequence(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    newAction(tr("Additional Preprocessor Directives..."), Constants::OPEN_PREPROCESSOR_DIALOG,
              QKeySequence(), false, &CppEditorPlugin::showPreProcessorDialog, context);
    newAction(tr("Switch Between Function Declaration/Definition"),
              Constants::SWITCH_DECLARATION_DEFINITION, QKeySequence(tr("Shift+F2")), true,
              &CppEditorPlugin::switchDeclarationDefinition, context);
    newAction(tr("Open Function Declaration/Definition in Next Split"),
              Constants::OPEN_DECLARATION_DEFINITION_IN_NEXT_SPLIT,
              QKeySequence(tr("Ctrl+E, Shift+F2")), true,
              &CppEditorPlugin::openDeclarationDefinitionInNextSplit, context);
    m_findUsagesAction = newAction(tr("Find Usages"), Constants::FIND_USAGES,
                                   QKeySequence(tr("Ctrl+Shift+U")), false,
                                   &CppEditorPlugin::findUsages, context);
    m_openTypeHierarchyAction = newAction(tr("Open Type Hierarchy"),
                                          Constants::OPEN_TYPE_HIERARCHY,
                                          QKeySequence(tr("Ctrl+Shift+T")), false,
                                          &CppEditorPlugin::openTypeHierarchy, context);
    m_openIncludeHierarchyAction = newAction(tr("Open Include Hierarchy"),
                                             Constants::OPEN_INCLUDE_HIERARCHY,
                                             QKeySequence(tr("Ctrl+Shift+I")), false,
                                             &CppEditorPlugin::openIncludeHierarchy, context);
    m_renameSymbolUnderCursorAction = newAction(tr("Rename Symbol Under Cursor"),
                                                Constants::RENAME_SYMBOL_UNDER_CURSOR,
                                                QKeySequence(tr("CTRL+SHIFT+R")), false,
                                                &CppEditorPlugin::renameSymbolUnderCursor,
                                                context);

    // Built by hand because its trigger goes straight to the model manager, while newAction
    // connects to slots of this plugin.
    m_reparseExternallyChangedFiles = new QAction(tr("Reparse Externally Changed Files"), this);
    ActionManager::registerAction(m_reparseExternallyChangedFiles, Constants::UPDATE_CODEMODEL,
                                  globalContext);
    connect(m_reparseExternallyChangedFiles, &QAction::triggered,
            CppTools::CppModelManager::instance(),
            &CppTools::CppModelManager::updateModifiedSourceFiles);

    newAction(tr("Inspect C++ Code Model..."), Constants::INSPECT_CPP_CODEMODEL,
              QKeySequence(tr("Ctrl+Shift+F12")), false, &CppEditorPlugin::inspectCppCodeModel,
              globalContext);

    // The order of the ids is the order of the menu entries.
    for (const char *id : {"CppTools.SwitchHeaderSource", "TextEditor.FollowSymbolUnderCursor",
                           Constants::SWITCH_DECLARATION_DEFINITION, Constants::FIND_USAGES,
                           Constants::OPEN_TYPE_HIERARCHY, Constants::OPEN_INCLUDE_HIERARCHY}) {
        addTo(contextMenu, id);
    }
    // Named in the menu, where the widget looks for it.
    QAction *refactorPlace = nullptr;
    // Marks the place for the Refactor submenu: createRefactorMenu in the widget copies these
    // entries and inserts the submenu right after the one that bears this name. Renaming or
    // dropping it moves the submenu to the end of the copied entries.
    Command *separator = contextMenu->addSeparator(globalContext, Core::Id(), &refactorPlace);
    refactorPlace->setObjectName(QLatin1String(Constants::M_REFACTORING_MENU_INSERTION_POINT));
    separator->action()->setObjectName(
        QLatin1String(Constants::M_REFACTORING_MENU_INSERTION_POINT));
    contextMenu->addSeparator(globalContext);
    contextMenu->addSeparator(context);
    addTo(contextMenu, "TextEditor.AutoIndentSelection");
    addTo(contextMenu, "TextEditor.UnCommentSelection");

    // Without a Tools menu the context menu above is still complete.
    if (!cppToolsMenu)
        return;
    for (const char *id : {"TextEditor.FollowSymbolUnderCursor",
                           Constants::OPEN_PREPROCESSOR_DIALOG,
                           Constants::SWITCH_DECLARATION_DEFINITION,
                           "TextEditor.FollowSymbolUnderCursorInNextSplit",
                           Constants::OPEN_DECLARATION_DEFINITION_IN_NEXT_SPLIT,
                           Constants::FIND_USAGES, Constants::OPEN_TYPE_HIERARCHY,
                           Constants::OPEN_INCLUDE_HIERARCHY,
                           Constants::RENAME_SYMBOL_UNDER_CURSOR}) {
        addTo(cppToolsMenu, id);
    }
    cppToolsMenu->addSeparator();
    addTo(cppToolsMenu, Constants::UPDATE_CODEMODEL);
    cppToolsMenu->addSeparator();
    addTo(cppToolsMenu, Constants::INSPECT_CPP_CODEMODEL);
}

// The pointers stay null when createActions returned early for want of an action manager, hence
// the check on each.
void CppEditorPlugin::setIndexingActionsEnabled(bool enabled)
{
    for (QAction *action : {m_renameSymbolUnderCursorAction, m_findUsagesAction,
                            m_reparseExternallyChangedFiles, m_openTypeHierarchyAction,
                            m_openIncludeHierarchyAction}) {
        if (action)
            action->setEnabled(enabled);
    }
}

void CppEditorPlugin::onTaskStarted(Core::Id type)
{
    if (type == Constants::INDEXING_TASK)
        setIndexingActionsEnabled(false);
}

// Reacts to the end of the last task of this type rather than of a single one, so overlapping
// indexing runs do not enable the actions too early.
void CppEditorPlugin::onAllTasksFinished(Core::Id type)
{
    if (type == Constants::INDEXING_TASK)
        setIndexingActionsEnabled(true);
}

void CppEditorPlugin::inspectCppCodeModel()
{
    // The pointer turns null once the window has deleted itself, so a closed inspector is made
    // anew and an open one is just raised.
    if (m_cppCodeModelInspectorDialog) {
        Core::ICore::raiseWindow(m_cppCodeModelInspectorDialog);
        return;
    }
    m_cppCodeModelInspectorDialog = new CppCodeModelInspectorDialog(Core::ICore::mainWindow());
    m_cppCodeModelInspectorDialog->show();
}

// False asks for the usual split and true for the other one; the widget combines this with the
// user's setting for opening links.
void CppEditorPlugin::switchDeclarationDefinition()
{
    if (CppEditorWidget *widget = currentCppEditorWidget())
        widget->switchDeclarationDefinition(false);
}

void CppEditorPlugin::openDeclarationDefinitionInNextSplit()
{
    if (CppEditorWidget *widget = currentCppEditorWidget())
        widget->switchDeclarationDefinition(true);
}

void CppEditorPlugin::findUsages()
{
    if (CppEditorWidget *widget = currentCppEditorWidget())
        widget->findUsages();
}

void CppEditorPlugin::renameSymbolUnderCursor()
{
    if (CppEditorWidget *widget = currentCppEditorWidget())
        widget->renameSymbolUnderCursor();
}

void CppEditorPlugin::showPreProcessorDialog()
{
    if (CppEditorWidget *widget = currentCppEditorWidget())
        widget->showPreProcessorWidget();
}

// The pane is raised before the signal goes out, so that a view brought up by that call is there
// to receive the request. Without a navigation widget the signal is emitted all the same.
void CppEditorPlugin::openTypeHierarchy()
{
    if (!currentCppEditorWidget())
        return;
    if (Core::NavigationWidget *navigation = Core::NavigationWidget::instance())
        navigation->activateSubWidget(Constants::TYPE_HIERARCHY_ID);
    emit typeHierarchyRequested();
}

// Works in the same order as openTypeHierarchy: pane first, signal second.
void CppEditorPlugin::openIncludeHierarchy()
{
    if (!currentCppEditorWidget())
        return;
    if (Core::NavigationWidget *navigation = Core::NavigationWidget::instance())
        navigation->activateSubWidget(Constants::INCLUDE_HIERARCHY_ID);
    emit includeHierarchyRequested();
}

} // namespace CppEditor::Internal
