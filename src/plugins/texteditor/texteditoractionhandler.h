#pragma once

#include <core/id.h>

#include <QObject>

namespace Core { class IEditor; }

namespace TextEditor {

class TextEditorWidget;

namespace Internal { class TextEditorActionHandlerPrivate; }

// The editor commands of one editor kind: registers them under the kind's
// context and forwards them to the widget of the current editor of that kind.
class TextEditorActionHandler : public QObject
{
    Q_OBJECT

public:
    enum OptionalActionsFlags {
        NoOptionalActions = 0,
        AutoIndentSelection = 1,
        UnCommentSelection = 2,
        UnFoldAll = 4,
        FollowSymbolUnderCursor = 8,
        JumpToFileUnderCursor = 16
    };
    using OptionalActions = uint;

    TextEditorActionHandler(QObject *parent, Core::Id contextId,
                            OptionalActions optionalActions = NoOptionalActions);
    ~TextEditorActionHandler() override;

    // Null when the editor's widget is no TextEditorWidget.
    virtual TextEditorWidget *widgetForEditor(Core::IEditor *editor) const;

private:
    Q_DISABLE_COPY(TextEditorActionHandler)
    Internal::TextEditorActionHandlerPrivate *d;
};

} // namespace TextEditor
