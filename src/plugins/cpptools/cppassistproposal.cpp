#include "cppassistproposal.h"

#include "cppassistproposalmodel.h"

#include <texteditor/texteditorwidget.h>

#include <QTextCursor>

namespace CppTools::Internal {

CppAssistProposal::CppAssistProposal(int basePosition, CppAssistProposalModel *model)
    : GenericProposal(basePosition, model)
    , m_dotToArrow(model->dotToArrow())
{
}

CppAssistProposal::~CppAssistProposal() = default;

bool CppAssistProposal::isCorrective() const
{
    return m_dotToArrow;
}

// The '.' sits just before the base position; the cursor and the base keep
// their place after it.
void CppAssistProposal::makeCorrection(TextEditor::TextEditorWidget *editorWidget)
{
    QTextCursor cursor = editorWidget->textCursor();
    const int position = cursor.position();
    cursor.setPosition(basePosition() - 1);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("->"));
    cursor.setPosition(position + 1);
    editorWidget->setTextCursor(cursor);
    moveBasePosition(1);
}

} // namespace CppTools::Internal
