#pragma once

#include <core/context.h>

#include <extensionsystem/iplugin.h>

#include <QPointer>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Core { class IEditor; }

namespace BinEditor {

class BinEditorWidget;

namespace Internal {

// Opens any file in the hex editor, routes the global edit commands to the
// current one and puts the widget factory into the pool for the memory views.
class BinEditorPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.skelbproject.Orbelin.OrbelinPlugin" FILE "BinEditor.json")

public:
    BinEditorPlugin();

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;

    // Called for every new editor; the first one registers the actions.
    void initializeEditor(BinEditorWidget *widget);

private:
    void undoAction();
    void redoAction();
    void copyAction();
    void selectAllAction();
    void updateActions();
    void updateCurrentEditor(Core::IEditor *editor);
    QAction *registerNewAction(const char *id, const QString &text, void (BinEditorPlugin::*slot)());

    Core::Context m_context;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QPointer<BinEditorWidget> m_currentEditor;
};

} // namespace Internal
} // namespace BinEditor
