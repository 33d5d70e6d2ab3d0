#pragma once

#include <QObject>

namespace TextEditor { class TextDocument; }

namespace CppTools {

// Parses one open C++ editor document in the background and reports what
// it found; this is the part the code-model manager drives.
class BaseEditorDocumentProcessor : public QObject
{
    Q_OBJECT

public:
    explicit BaseEditorDocumentProcessor(TextEditor::TextDocument *document);
    ~BaseEditorDocumentProcessor() override;

    TextEditor::TextDocument *textDocument() const { return m_textDocument; }

    // GUI thread: reparse the document's current text.
    virtual void run() = 0;

private:
    TextEditor::TextDocument *m_textDocument;
};

} // namespace CppTools
