#pragma once

#include "builtineditordocumentparser.h"
#include "projectpart.h"

#include <texteditor/codeassist/assistinterface.h>

#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>

#include <QSharedPointer>
#include <QVector>

namespace CPlusPlus {
class CreateBindings;
}

namespace CppTools::Internal {

// One C++ completion request. The parser's snapshot and header paths are
// fetched on the first use, on the worker thread, so that typing never waits
// for a parse. The request carries its own copy of the text, so that the
// worker can take the document of the request before when the text is the
// same instead of building one.
class CppCompletionAssistInterface : public TextEditor::AssistInterface
{
public:
    // parser may be null: then the snapshot and header paths stay empty.
    // plainText is the document's text when the caller has it at hand; else
    // it is read when the request is prepared for the worker.
    CppCompletionAssistInterface(const QString &filePath,
                                 QTextDocument *textDocument,
                                 const BuiltinEditorDocumentParser::Ptr &parser,
                                 const CPlusPlus::LanguageFeatures &languageFeatures,
                                 int position,
                                 TextEditor::AssistReason reason,
                                 const QString &plainText = QString());
    // For callers that already hold the snapshot; nothing is fetched.
    CppCompletionAssistInterface(const QString &filePath,
                                 QTextDocument *textDocument,
                                 int position,
                                 TextEditor::AssistReason reason,
                                 const CPlusPlus::Snapshot &snapshot,
                                 const ProjectPart::HeaderPaths &headerPaths,
                                 const CPlusPlus::LanguageFeatures &languageFeatures);
    ~CppCompletionAssistInterface() override;

    QChar characterAt(int position) const override;
    QString textAt(int position, int length) const override;
    QTextDocument *textDocument() const override;
    using TextEditor::AssistInterface::prepareForAsyncUse;
    void prepareForAsyncUse() override;
    void recreateTextDocument() override;

    const CPlusPlus::Snapshot &snapshot() const;
    const ProjectPart::HeaderPaths &headerPaths() const;
    CPlusPlus::LanguageFeatures languageFeatures() const;

    // Brings the parser up to date and copies its results, once.
    void fetchParserData() const;

    // The binding graph of the file in the snapshot, built on the first
    // call. Consecutive requests on the same snapshot, file and project part
    // share one graph, handed from one request to the next once the last
    // one's typers and items are gone; null without the file's document.
    QSharedPointer<CPlusPlus::CreateBindings> bindings() const;
    // The graphs and the worker documents built for requests so far, for tests.
    static int bindingsBuilt();
    static int textDocumentsBuilt();

private:
    void recordBlockStates(QTextDocument *textDocument);

    QString m_plainText;
    // The lexer states of the lines up to the request's own.
    QVector<int> m_blockStates;
    QTextDocument *m_workerDocument = nullptr;
    BuiltinEditorDocumentParser::Ptr m_parser;
    mutable bool m_fetched = false;
    mutable CPlusPlus::Snapshot m_snapshot;
    mutable ProjectPart::HeaderPaths m_headerPaths;
    mutable ProjectPart::Ptr m_projectPart;
    mutable QSharedPointer<CPlusPlus::CreateBindings> m_bindings;
    CPlusPlus::LanguageFeatures m_languageFeatures;
};

} // namespace CppTools::Internal
