#pragma once

#include "assistenums.h"

#include <QObject>

namespace TextEditor {

class CodeAssistantPrivate;
class CompletionSettings;
class IAssistProvider;
class TextEditorWidget;

// The per-editor controller of completion, quick-fix and follow-symbol
// requests: starts them, runs their processors and keeps the popup of the
// proposal in step with the typing.
class CodeAssistant : public QObject
{
    Q_OBJECT

public:
    CodeAssistant();
    ~CodeAssistant() override;

    // Nothing works before the assistant is bound to its editor.
    void configure(TextEditorWidget *editorWidget);
    // After each key the editor processed.
    void process();
    // After a popup forwarded a key to the editor.
    void notifyChange();
    bool isActive() const;

    void invoke(AssistKind assistKind, IAssistProvider *provider = nullptr);
    void dismiss();

    void updateFromCompletionSettings(const TextEditor::CompletionSettings &settings);

signals:
    // A threaded request's runner ended, or an asynchronous proposal arrived.
    void finished();

private:
    Q_DISABLE_COPY(CodeAssistant)

    CodeAssistantPrivate *d;
};

} // namespace TextEditor
