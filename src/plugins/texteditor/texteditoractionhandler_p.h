/*
 * Holds the actions, the bound widget and the registration helpers behind the public action
 * handler. Setup fills the action pointers once; after that, editor changes replace the bound
 * widget and the refresh methods adjust the actions to it.
 */
#pragma once

#include "texteditoractionhandler.h"
#include "texteditorwidget.h"

#include <core/id.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
QT_END_NAMESPACE

namespace Core { class ActionContainer; }

namespace TextEditor::Internal {

class TextEditorActionHandlerPrivate : public QObject
{
    // Gives the class a tr() with the named translation context, which the command tables use as
    // well. There is no Q_OBJECT, so connections to this class use function pointers and lambdas,
    // not slot names.
    Q_DECLARE_TR_FUNCTIONS(TextEditor::Internal::TextEditorActionHandler)

public:
    using Handler = std::function<void(TextEditorWidget *)>;
    using CheckableHandler = std::function<void(TextEditorWidget *, bool)>;

    TextEditorActionHandlerPrivate(TextEditorActionHandler *parent, Core::Id contextId,
                                   TextEditorActionHandler::OptionalActions optionalActions);

    void setUpActions();
    QAction *addEditorAction(Core::Id id, const Handler &handler, bool scriptable,
                             const QString &text, const QKeySequence &key, Core::Id menuGroup,
                             Core::ActionContainer *container);
    QAction *addCheckableEditorAction(Core::Id id, const CheckableHandler &handler,
                                      bool scriptable, const QString &text,
                                      const QKeySequence &key, Core::Id menuGroup,
                                      Core::ActionContainer *container);
    QAction *makeEditorAction(Core::Id id, const CheckableHandler &handler, bool scriptable,
                              const QString &text, const QKeySequence &key, Core::Id menuGroup,
                              Core::ActionContainer *container);

    // Both refresh methods need a bound widget.
    void refreshActionStates();
    void refreshCopyActions(bool hasCopyableText);
    void onCurrentEditorChanged(Core::IEditor *editor);

    // The owner, which deletes this object and therefore outlives it.
    TextEditorActionHandler *q;
    // This and the following action pointers are null until setUpActions has run; the actions are
    // children of this object.
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_cutAction = nullptr;
    QAction *m_printAction = nullptr;
    QAction *m_autoIndentAction = nullptr;
    QAction *m_visualizeWhitespaceAction = nullptr;
    QAction *m_textWrappingAction = nullptr;
    QAction *m_unCommentSelectionAction = nullptr;
    QAction *m_unfoldAllAction = nullptr;
    QAction *m_followSymbolAction = nullptr;
    QAction *m_followSymbolInNextSplitAction = nullptr;
    QAction *m_jumpToFileAction = nullptr;
    QAction *m_jumpToFileInNextSplitAction = nullptr;
    QList<QAction *> m_modifyingActions;
    TextEditorActionHandler::OptionalActions m_optionalActions;
    // Turns null by itself when the widget is destroyed, so a late trigger finds no dangling
    // pointer.
    QPointer<TextEditorWidget> m_currentEditorWidget;
    Core::Id m_contextId;
};

} // namespace TextEditor::Internal
