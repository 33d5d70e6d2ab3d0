#pragma once

#include <texteditor/texteditorwidget.h>

namespace TextEditor {

// A small editor for short texts outside the editor manager, with a
// document of its own. Edits are reported when the user leaves it.
class SnippetEditorWidget : public TextEditorWidget
{
    Q_OBJECT

public:
    explicit SnippetEditorWidget(QWidget *parent = nullptr);
    ~SnippetEditorWidget() override;

signals:
    void snippetContentChanged();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // No margin: neither line numbers nor marks.
    int computeExtraAreaWidth(int *markWidth = nullptr) const override;
};

} // namespace TextEditor
