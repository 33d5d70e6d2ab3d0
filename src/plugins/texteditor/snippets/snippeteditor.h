#pragma once

#include <texteditor/texteditorwidget.h>

namespace TextEditor {

// A small editor for short texts outside the editor manager, with a
// document of its own.
class SnippetEditorWidget : public TextEditorWidget
{
    Q_OBJECT

public:
    explicit SnippetEditorWidget(QWidget *parent = nullptr);
    ~SnippetEditorWidget() override;
};

} // namespace TextEditor
