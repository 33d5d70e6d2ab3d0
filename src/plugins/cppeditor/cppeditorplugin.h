#pragma once

#include <core/id.h>
#include <extensionsystem/iplugin.h>

#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace CppEditor::Internal {

class CppCodeModelInspectorDialog;
class CppQuickFixAssistProvider;

// Registers the C and C++ MIME types, the C++ editor factory and the C++
// editor's commands; the commands act on the current C++ editor widget.
class CppEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "CppEditor.json")

public:
    CppEditorPlugin();
    ~CppEditorPlugin() override;

    // Null before construction and after destruction.
    static CppEditorPlugin *instance();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // Null before initialize.
    CppQuickFixAssistProvider *quickFixProvider() const;

signals:
    void typeHierarchyRequested();
    void includeHierarchyRequested();

public slots:
    void openDeclarationDefinitionInNextSplit();
    void openTypeHierarchy();
    void openIncludeHierarchy();
    void findUsages();
    void showPreProcessorDialog();
    void renameSymbolUnderCursor();
    void switchDeclarationDefinition();

private slots:
    void onTaskStarted(Core::Id type);
    void onAllTasksFinished(Core::Id type);
    void inspectCppCodeModel();

private:
    void createActions();
    void setIndexingActionsEnabled(bool enabled);

    // Disabled while the code model indexes, in this order.
    QAction *m_renameSymbolUnderCursorAction = nullptr;
    QAction *m_findUsagesAction = nullptr;
    QAction *m_reparseExternallyChangedFiles = nullptr;
    QAction *m_openTypeHierarchyAction = nullptr;
    QAction *m_openIncludeHierarchyAction = nullptr;

    CppQuickFixAssistProvider *m_quickFixProvider = nullptr;
    // The one inspector window; it deletes itself when closed.
    QPointer<CppCodeModelInspectorDialog> m_cppCodeModelInspectorDialog;
};

} // namespace CppEditor::Internal
