#pragma once

#include <cpptools/baseeditordocumentprocessor.h>
#include <cpptools/cppeditordocumenthandle.h>
#include <cpptools/cppmodelmanager.h>

#include <texteditor/syntaxhighlighter.h>
#include <texteditor/textdocument.h>

#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace TestLib {

// An open C++ editor as the C++ editor will make it: a text document with a
// highlighter, registered with the real code-model manager, whose processor
// the manager's back end makes. Every change of the text is copied for the
// workers at once; the test calls run when the editor would.
class TextDocumentCppEditorHandle : public CppTools::CppEditorDocumentHandle
{
public:
    TextDocumentCppEditorHandle(const QString &filePath, const QString &text,
                                bool withProcessor = true)
        : m_document(new TextEditor::TextDocument)
    {
        m_document->setFilePath(Utils::FileName::fromString(filePath));
        m_document->setSyntaxHighlighter(new PlainHighlighter);
        m_document->setPlainText(text);
        copyContents();
        QObject::connect(m_document->document(), &QTextDocument::contentsChanged,
                         m_document.get(), [this] { copyContents(); });
        CppTools::CppModelManager::instance()->registerCppEditorDocument(this);
        if (withProcessor)
            resetProcessor();
    }

    ~TextDocumentCppEditorHandle() override
    {
        m_processor.reset();
        CppTools::CppModelManager::instance()->unregisterCppEditorDocument(filePath());
    }

    QString filePath() const override { return m_document->filePath().toString(); }
    CppTools::BaseEditorDocumentProcessor *processor() const override { return m_processor.get(); }
    void resetProcessor() override
    {
        m_processor.reset();
        m_processor.reset(CppTools::CppModelManager::instance()->editorDocumentProcessor(
                m_document.get()));
    }

    TextEditor::TextDocument *textDocument() const { return m_document.get(); }
    unsigned currentRevision() const { return unsigned(m_document->document()->revision()); }

    // Types at the end of the text, as a user would.
    void typeAtEnd(const QString &text)
    {
        QTextCursor cursor(m_document->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

private:
    class PlainHighlighter : public TextEditor::SyntaxHighlighter
    {
    protected:
        void highlightBlock(const QString &) override {}
    };

    void copyContents()
    {
        setContents(m_document->plainText().toUtf8(), currentRevision());
    }

    std::unique_ptr<TextEditor::TextDocument> m_document;
    std::unique_ptr<CppTools::BaseEditorDocumentProcessor> m_processor;
};

} // namespace TestLib
