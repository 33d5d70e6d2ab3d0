#pragma once

#include "builtineditordocumentparser.h"
#include "projectpart.h"

#include <texteditor/codeassist/assistinterface.h>

#include <cplusplus/snapshot.h>
#include <cplusplus/token.h>

namespace CppTools::Internal {

// One C++ completion request. The parser's snapshot and header paths are
// fetched on the first use, on the worker thread, so that typing never waits
// for a parse.
class CppCompletionAssistInterface : public TextEditor::AssistInterface
{
public:
    // parser may be null: then the snapshot and header paths stay empty.
    CppCompletionAssistInterface(const QString &filePath,
                                 QTextDocument *textDocument,
                                 const BuiltinEditorDocumentParser::Ptr &parser,
                                 const CPlusPlus::LanguageFeatures &languageFeatures,
                                 int position,
                                 TextEditor::AssistReason reason);
    // For callers that already hold the snapshot; nothing is fetched.
    CppCompletionAssistInterface(const QString &filePath,
                                 QTextDocument *textDocument,
                                 int position,
                                 TextEditor::AssistReason reason,
                                 const CPlusPlus::Snapshot &snapshot,
                                 const ProjectPart::HeaderPaths &headerPaths,
                                 const CPlusPlus::LanguageFeatures &languageFeatures);

    const CPlusPlus::Snapshot &snapshot() const;
    const ProjectPart::HeaderPaths &headerPaths() const;
    CPlusPlus::LanguageFeatures languageFeatures() const;

    // Brings the parser up to date and copies its results, once.
    void fetchParserData() const;

private:
    BuiltinEditorDocumentParser::Ptr m_parser;
    mutable bool m_fetched = false;
    mutable CPlusPlus::Snapshot m_snapshot;
    mutable ProjectPart::HeaderPaths m_headerPaths;
    CPlusPlus::LanguageFeatures m_languageFeatures;
};

} // namespace CppTools::Internal
