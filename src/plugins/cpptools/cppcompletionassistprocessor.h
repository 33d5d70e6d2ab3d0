#pragma once

#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/snippets/snippetassistcollector.h>

#include <cplusplus/icons.h>

#include <QList>
#include <QStringList>

namespace TextEditor {
class AssistProposalItem;
class IAssistProposal;
}

namespace CppTools {

// What every C++ completion processor shares: the directive names, the icons
// and the snippet items.
class CppCompletionAssistProcessor : public TextEditor::IAssistProcessor
{
public:
    explicit CppCompletionAssistProcessor(int snippetItemOrder = 0);
    ~CppCompletionAssistProcessor() override;

protected:
    void addSnippetItems();

    int m_positionForProposal = -1;
    // Owned until loaded into a model: clear the list when handing them over,
    // the destructor deletes what is left.
    QList<TextEditor::AssistProposalItem *> m_completions;
    const QStringList m_preprocessorCompletions;
    TextEditor::IAssistProposal *m_hintProposal = nullptr;
    CPlusPlus::Icons m_icons;

private:
    TextEditor::SnippetProposalCollector m_snippetCollector;
};

} // namespace CppTools
