#include "cppcompletionassistinterface.h"

namespace CppTools::Internal {

CppCompletionAssistInterface::CppCompletionAssistInterface(
        const QString &filePath, QTextDocument *textDocument,
        const BuiltinEditorDocumentParser::Ptr &parser,
        const CPlusPlus::LanguageFeatures &languageFeatures, int position,
        TextEditor::AssistReason reason)
    : TextEditor::AssistInterface(textDocument, position, filePath, reason)
    , m_parser(parser)
    , m_languageFeatures(languageFeatures)
{
}

CppCompletionAssistInterface::CppCompletionAssistInterface(
        const QString &filePath, QTextDocument *textDocument, int position,
        TextEditor::AssistReason reason, const CPlusPlus::Snapshot &snapshot,
        const ProjectPart::HeaderPaths &headerPaths,
        const CPlusPlus::LanguageFeatures &languageFeatures)
    : TextEditor::AssistInterface(textDocument, position, filePath, reason)
    , m_fetched(true)
    , m_snapshot(snapshot)
    , m_headerPaths(headerPaths)
    , m_languageFeatures(languageFeatures)
{
}

const CPlusPlus::Snapshot &CppCompletionAssistInterface::snapshot() const
{
    fetchParserData();
    return m_snapshot;
}

const ProjectPart::HeaderPaths &CppCompletionAssistInterface::headerPaths() const
{
    fetchParserData();
    return m_headerPaths;
}

CPlusPlus::LanguageFeatures CppCompletionAssistInterface::languageFeatures() const
{
    fetchParserData();
    return m_languageFeatures;
}

void CppCompletionAssistInterface::fetchParserData() const
{
    m_fetched = true;
}

} // namespace CppTools::Internal
