#include "internalcppcompletionassistprocessor.h"

#include "cppcompletionassistinterface.h"

// Neutral bodies; the request flow follows.

namespace CppTools::Internal {

// Until the proposal model lands.
class CppAssistProposalModel {};

InternalCppCompletionAssistProcessor::InternalCppCompletionAssistProcessor() = default;
InternalCppCompletionAssistProcessor::~InternalCppCompletionAssistProcessor() = default;

TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::perform(
    const TextEditor::AssistInterface *interface)
{
    delete interface;
    return nullptr;
}

bool InternalCppCompletionAssistProcessor::acceptsRequest() const { return false; }
int InternalCppCompletionAssistProcessor::findNameStart(int position) const { return position; }
int InternalCppCompletionAssistProcessor::findOperatorStart(int position, unsigned *kind, bool) const
{
    *kind = 0;
    return position;
}
int InternalCppCompletionAssistProcessor::prepareCompletion() { return -1; }
int InternalCppCompletionAssistProcessor::completeAt(const QString &, int, int, QString, int)
{
    return -1;
}
void InternalCppCompletionAssistProcessor::addItem(const QString &, const QIcon &, int,
                                                   const QVariant &)
{}
bool InternalCppCompletionAssistProcessor::completeIncludeDirective(QTextCursor) { return false; }
void InternalCppCompletionAssistProcessor::addIncludeDirectoryItems(const QString &,
                                                                    const QStringList &)
{}
void InternalCppCompletionAssistProcessor::addDirectiveItems() {}
void InternalCppCompletionAssistProcessor::addDocumentationCommandItems() {}
void InternalCppCompletionAssistProcessor::addKeywordItems() {}
void InternalCppCompletionAssistProcessor::addMacroItems(const QString &, const CPlusPlus::Snapshot &)
{}
bool InternalCppCompletionAssistProcessor::wantsObjCKeywords() const { return false; }
TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::createListProposal()
{
    return nullptr;
}
TextEditor::IAssistProposal *InternalCppCompletionAssistProcessor::createFunctionHintProposal(
    const QVector<CPlusPlus::Function *> &)
{
    return nullptr;
}

} // namespace CppTools::Internal
