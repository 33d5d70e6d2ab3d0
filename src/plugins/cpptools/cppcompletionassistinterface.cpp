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
    if (m_fetched)
        return;
    m_fetched = true;
    if (!m_parser)
        return;
    // The working copy is the one of this moment, not of the keystroke: the
    // request's own text is carried separately.
    m_parser->update(BaseEditorDocumentParser::InMemoryInfo::fromModelManager());
    m_snapshot = m_parser->snapshot();
    m_headerPaths = m_parser->headerPaths();
}

} // namespace CppTools::Internal
