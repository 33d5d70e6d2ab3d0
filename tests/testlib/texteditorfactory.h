#pragma once

#include <core/editormanager/ieditorfactory.h>
#include <texteditor/basetexteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QSharedPointer>
#include <QStringList>

namespace TestLib {

// A text editor whose duplicates share its document, as splits do.
class SharedDocumentTextEditor : public TextEditor::BaseTextEditor
{
public:
    explicit SharedDocumentTextEditor(const TextEditor::TextDocumentPtr &document)
    {
        auto widget = new TextEditor::TextEditorWidget;
        setWidget(widget);
        widget->setTextDocument(document);
        setDuplicateSupported(true);
    }

    Core::IEditor *duplicate() override
    {
        return new SharedDocumentTextEditor(editorWidget()->textDocumentPtr());
    }
};

// Makes real text editors for the files of the given MIME types: a
// BaseTextEditor whose TextEditorWidget shows a TextDocument of its own;
// with setDuplicateSupported, a SharedDocumentTextEditor instead. Tests
// using it depend on the text editor plugin.
class TextEditorFactory : public Core::IEditorFactory
{
public:
    explicit TextEditorFactory(Core::Id id, const QStringList &mimeTypes = {})
    {
        setId(id);
        setDisplayName(id.toString());
        setMimeTypes(mimeTypes);
    }

    void setDuplicateSupported(bool duplicateSupported) { m_duplicateSupported = duplicateSupported; }

    Core::IEditor *createEditor() override
    {
        const TextEditor::TextDocumentPtr document(new TextEditor::TextDocument(id()));
        if (m_duplicateSupported)
            return new SharedDocumentTextEditor(document);
        auto editor = new TextEditor::BaseTextEditor;
        auto widget = new TextEditor::TextEditorWidget;
        editor->setWidget(widget);
        widget->setTextDocument(document);
        return editor;
    }

private:
    bool m_duplicateSupported = false;
};

} // namespace TestLib
