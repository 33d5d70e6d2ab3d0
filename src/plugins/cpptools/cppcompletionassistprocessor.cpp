#include "cppcompletionassistprocessor.h"

namespace CppTools {

CppCompletionAssistProcessor::CppCompletionAssistProcessor(int snippetItemOrder)
    : m_snippetCollector(QString(), QIcon(), snippetItemOrder)
{
}

CppCompletionAssistProcessor::~CppCompletionAssistProcessor() = default;

void CppCompletionAssistProcessor::addSnippetItems()
{
}

} // namespace CppTools
