/*
 * Hooks the hex editor into the application: it publishes the two factories, tracks which hex
 * widget is current and sends undo, redo, copy and select all to it. The actions are shared
 * between the hex editors and are created along with the first one. Both a change of the current
 * editor and the undo and redo signals of a widget lead to updateActions(), which reads the state
 * from the current widget.
 */
#include "bineditorplugin.h"

#include "bineditorfactory.h"
#include "bineditorfind.h"
#include "bineditorwidget.h"
#include "bineditorwidgetfactory.h"

#include <aggregation/aggregate.h>
#include <core/actionmanager/actionmanager.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <QAction>

namespace BinEditor::Internal {

BinEditorPlugin::BinEditorPlugin()
    : m_context("BinEditor.BinaryEditor")
{
}

bool BinEditorPlugin::initialize(const QStringList &arguments, QString *errorString)
{
    Q_UNUSED(arguments)
    Q_UNUSED(errorString)
    connect(Core::EditorManager::instance(), &Core::EditorManager::currentEditorChanged,
            this, &BinEditorPlugin::updateCurrentEditor);
    // Both are small; nothing is built for an editor before the first one opens.
    addAutoReleasedObject(new BinEditorFactory(this));
    addAutoReleasedObject(new BinEditorWidgetFactory);
    return true;
}

void BinEditorPlugin::extensionsInitialized()
{
}

QAction *BinEditorPlugin::registerNewAction(const char *id, const QString &text,
                                            void (BinEditorPlugin::*slot)())
{
    // The plugin is the parent, so the action outlives the editor whose opening created it.
    auto action = new QAction(text, this);
    Core::ActionManager::registerAction(action, Core::Id(id), m_context);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void BinEditorPlugin::initializeEditor(BinEditorWidget *widget)
{
    // m_undoAction doubles as the sign that all four actions exist, so they have to be created
    // together.
    if (!m_undoAction) {
        m_undoAction = registerNewAction("Vortane.Undo", tr("&Undo"), &BinEditorPlugin::undoAction);
        m_redoAction = registerNewAction("Vortane.Redo", tr("&Redo"), &BinEditorPlugin::redoAction);
        m_copyAction = registerNewAction("Vortane.Copy", QString(), &BinEditorPlugin::copyAction);
        m_selectAllAction = registerNewAction("Vortane.SelectAll", QString(),
                                              &BinEditorPlugin::selectAllAction);
    }
    // The sender may be a widget that is not current; updateActions() ignores it and asks
    // m_currentEditor.
    connect(widget, &BinEditorWidget::undoAvailable, this, &BinEditorPlugin::updateActions);
    connect(widget, &BinEditorWidget::redoAvailable, this, &BinEditorPlugin::updateActions);

    // The find tool bar asks the focus widget's aggregate for its find support.
    auto aggregate = new Aggregation::Aggregate;
    aggregate->add(new BinEditorFind(widget));
    aggregate->add(widget);
}

void BinEditorPlugin::undoAction()
{
    // The QPointer turns null when its widget is destroyed, so the command then does nothing.
    if (m_currentEditor)
        m_currentEditor->undo();
}

void BinEditorPlugin::redoAction()
{
    if (m_currentEditor)
        m_currentEditor->redo();
}

void BinEditorPlugin::copyAction()
{
    if (m_currentEditor)
        m_currentEditor->copy(false);
}

void BinEditorPlugin::selectAllAction()
{
    if (m_currentEditor)
        m_currentEditor->selectAll();
}

void BinEditorPlugin::updateActions()
{
    // An editor of another kind can become current before the first hex editor opens, while the
    // actions are still null.
    if (!m_undoAction)
        return;
    const bool hasEditor = !m_currentEditor.isNull();
    m_selectAllAction->setEnabled(hasEditor);
    m_undoAction->setEnabled(hasEditor && m_currentEditor->isUndoAvailable());
    m_redoAction->setEnabled(hasEditor && m_currentEditor->isRedoAvailable());
}

void BinEditorPlugin::updateCurrentEditor(Core::IEditor *editor)
{
    // The cast gives null for the widget of any other kind of editor, so the edit commands have no
    // target while one is current.
    BinEditorWidget *widget = editor ? qobject_cast<BinEditorWidget *>(editor->widget()) : nullptr;
    if (widget == m_currentEditor)
        return;
    m_currentEditor = widget;
    updateActions();
}

} // namespace BinEditor::Internal
