#include "cpplocalrenaming.h"

#include <texteditor/texteditorwidget.h>

namespace CppEditor::Internal {

// In-place renaming is not built yet: the mode never becomes active, so
// every request goes on to the editor's own handling.

CppLocalRenaming::CppLocalRenaming(TextEditor::TextEditorWidget *editorWidget)
    : m_editorWidget(editorWidget)
{
}

bool CppLocalRenaming::start()
{
    return false;
}

bool CppLocalRenaming::isActive() const
{
    return m_renameSelectionIndex != -1;
}

void CppLocalRenaming::stop()
{
}

bool CppLocalRenaming::handleKeyPress(QKeyEvent *e)
{
    Q_UNUSED(e)
    return false;
}

bool CppLocalRenaming::handlePaste()
{
    return false;
}

bool CppLocalRenaming::handleCut()
{
    return false;
}

bool CppLocalRenaming::handleSelectAll()
{
    return false;
}

bool CppLocalRenaming::encourageApply()
{
    return false;
}

void CppLocalRenaming::updateSelectionsForVariableUnderCursor(
        const QList<QTextEdit::ExtraSelection> &selections)
{
    m_selections = selections;
}

void CppLocalRenaming::onContentsChangeOfEditorWidgetDocument(int position, int charsRemoved,
                                                              int charsAdded)
{
    Q_UNUSED(position)
    Q_UNUSED(charsRemoved)
    Q_UNUSED(charsAdded)
}

} // namespace CppEditor::Internal
