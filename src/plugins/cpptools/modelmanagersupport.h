#pragma once

#include <QSharedPointer>
#include <QString>

namespace TextEditor { class TextDocument; }

namespace CppTools {

class BaseEditorDocumentProcessor;
class CppCompletionAssistProvider;

// A code-model back end: completion and the per-editor processors.
class ModelManagerSupport
{
public:
    using Ptr = QSharedPointer<ModelManagerSupport>;

    virtual ~ModelManagerSupport() = default;

    // Owned by the support.
    virtual CppCompletionAssistProvider *completionAssistProvider() = 0;
    // Owned by the caller.
    virtual BaseEditorDocumentProcessor *editorDocumentProcessor(
            TextEditor::TextDocument *baseTextDocument) = 0;
};

class ModelManagerSupportProvider
{
public:
    virtual ~ModelManagerSupportProvider() = default;

    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual ModelManagerSupport::Ptr createModelManagerSupport() = 0;
};

} // namespace CppTools
