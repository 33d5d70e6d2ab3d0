#pragma once

#include <QObject>

namespace TextEditor {

class TextEditorWidget;

// Names a snippet group and prepares editors for the group's language.
class ISnippetProvider : public QObject
{
    Q_OBJECT

public:
    explicit ISnippetProvider(QObject *parent = nullptr);
    ~ISnippetProvider() override;

    virtual QString groupId() const = 0;
    virtual QString displayName() const = 0;
    // Gives the editor the language's highlighter, indenter and auto-completer.
    virtual void decorateEditor(TextEditorWidget *editor) const = 0;
};

} // namespace TextEditor
