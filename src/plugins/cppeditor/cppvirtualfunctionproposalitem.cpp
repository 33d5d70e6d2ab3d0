/*
 * Opens the function behind a row of the override list, at the link's line and column, in the
 * other split if the row asks for it.
 */
#include "cppvirtualfunctionproposalitem.h"

#include "cppeditorconstants.h"


#include <core/editormanager/editormanager.h>

namespace CppEditor::Internal {

VirtualFunctionProposalItem::VirtualFunctionProposalItem(
        const TextEditor::TextEditorWidget::Link &link, bool openInSplit)
    : m_link(link)
    , m_openInSplit(openInSplit)
{
}

void VirtualFunctionProposalItem::apply(TextEditor::TextEditorWidget *, int) const
{
    // Tested first, so that the editor manager isn't asked to open an empty path.
    if (m_link.fileName.isEmpty())
        return;

    const Core::EditorManager::OpenEditorFlags flags = m_openInSplit
            ? Core::EditorManager::UseOtherSplit
            : Core::EditorManager::NoFlags;
    Core::EditorManager::openEditorAt(m_link.fileName, m_link.line, m_link.column,
                                      Constants::CPPEDITOR_ID, flags);
}

} // namespace CppEditor::Internal
