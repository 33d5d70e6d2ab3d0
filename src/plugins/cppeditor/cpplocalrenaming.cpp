#include "cpplocalrenaming.h"

#include <texteditor/fontsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <utils/orbassert.h>

#include <QKeyEvent>
#include <QTextCursor>
#include <QVector>

#include <algorithm>

namespace CppEditor::Internal {

// A selection's cursor has its position at the start of the use and its
// anchor at the end; the rename selection keeps that orientation.

CppLocalRenaming::CppLocalRenaming(TextEditor::TextEditorWidget *editorWidget)
    : m_editorWidget(editorWidget)
{
}

bool CppLocalRenaming::start()
{
    stop();

    if (!findRenameSelection(m_editorWidget->textCursor().position()))
        return false;

    updateRenamingSelectionFormat(TextEditor::C_OCCURRENCES_RENAME);
    m_firstRenameChangeExpected = true;
    updateEditorWidgetWithSelections();
    return true;
}

bool CppLocalRenaming::isActive() const
{
    return m_renameSelectionIndex != -1;
}

void CppLocalRenaming::stop()
{
    if (!isActive())
        return;

    updateRenamingSelectionFormat(TextEditor::C_OCCURRENCES);
    updateEditorWidgetWithSelections();
    m_renameSelectionIndex = -1;
    emit finished();
}

bool CppLocalRenaming::handleKeyPress(QKeyEvent *e)
{
    if (!isActive())
        return false;

    QTextCursor cursor = m_editorWidget->textCursor();
    const int position = cursor.position();
    const QTextCursor::MoveMode moveMode = (e->modifiers() & Qt::ShiftModifier)
            ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;

    switch (e->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        stop();
        e->accept();
        return true;
    case Qt::Key_Home:
        if (renameSelectionBegin() < position && position <= renameSelectionEnd()) {
            cursor.setPosition(renameSelectionBegin(), moveMode);
            m_editorWidget->setTextCursor(cursor);
            e->accept();
            return true;
        }
        break;
    case Qt::Key_End:
        if (renameSelectionBegin() <= position && position < renameSelectionEnd()) {
            cursor.setPosition(renameSelectionEnd(), moveMode);
            m_editorWidget->setTextCursor(cursor);
            e->accept();
            return true;
        }
        break;
    case Qt::Key_Backspace:
        // Nothing in front of the name may go.
        if (position == renameSelectionBegin() && !cursor.hasSelection()) {
            e->accept();
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (position == renameSelectionEnd() && !cursor.hasSelection()) {
            e->accept();
            return true;
        }
        break;
    default:
        break;
    }

    startRenameChange();

    // Every edit of the name joins one undo block, so that one undo takes
    // back the whole renaming.
    const bool wantEditBlock = isWithinRenameSelection(position);
    if (wantEditBlock) {
        if (m_firstRenameChangeExpected)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
    }
    emit processKeyPressNormally(e);
    if (wantEditBlock) {
        cursor.endEditBlock();
        // A key that changed nothing (a cursor move) must not make the first
        // real edit join the undo step of whatever came before the renaming.
        if (m_renameSelectionChanged)
            m_firstRenameChangeExpected = false;
    }
    finishRenameChange();
    return true;
}

bool CppLocalRenaming::handlePaste()
{
    if (!isActive())
        return false;

    startRenameChange();
    m_editorWidget->TextEditor::TextEditorWidget::paste();
    finishRenameChange();
    return true;
}

bool CppLocalRenaming::handleCut()
{
    if (!isActive())
        return false;

    startRenameChange();
    m_editorWidget->TextEditor::TextEditorWidget::cut();
    finishRenameChange();
    return true;
}

bool CppLocalRenaming::handleSelectAll()
{
    if (!isActive())
        return false;

    QTextCursor cursor = m_editorWidget->textCursor();
    if (!isWithinRenameSelection(cursor.position()))
        return false;

    cursor.setPosition(renameSelectionEnd());
    cursor.setPosition(renameSelectionBegin(), QTextCursor::KeepAnchor);
    m_editorWidget->setTextCursor(cursor);
    return true;
}

bool CppLocalRenaming::encourageApply()
{
    if (!isActive())
        return false;
    finishRenameChange();
    return true;
}

void CppLocalRenaming::updateSelectionsForVariableUnderCursor(
        const QList<QTextEdit::ExtraSelection> &selections)
{
    ORB_ASSERT(!isActive(), return);
    m_selections = selections;
}

void CppLocalRenaming::onContentsChangeOfEditorWidgetDocument(int position, int charsRemoved,
                                                              int charsAdded)
{
    Q_UNUSED(charsRemoved)

    if (!isActive() || m_modifyingSelections)
        return;

    // Text inserted right before the name pushed the selection's start
    // behind it: the insertion becomes part of the name.
    if (position + charsAdded == renameSelectionBegin()) {
        QTextCursor cursor = renameSelection().cursor;
        cursor.setPosition(renameSelectionEnd());
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        updateRenamingSelectionCursor(cursor);
    }

    m_renameSelectionChanged = isWithinRenameSelection(position)
            && isWithinRenameSelection(position + charsAdded);
    if (!m_renameSelectionChanged)
        stop();
}

QTextEdit::ExtraSelection &CppLocalRenaming::renameSelection()
{
    return m_selections[m_renameSelectionIndex];
}

int CppLocalRenaming::renameSelectionBegin()
{
    return renameSelection().cursor.position();
}

int CppLocalRenaming::renameSelectionEnd()
{
    return renameSelection().cursor.anchor();
}

bool CppLocalRenaming::isWithinRenameSelection(int position)
{
    return renameSelectionBegin() <= position && position <= renameSelectionEnd();
}

bool CppLocalRenaming::findRenameSelection(int cursorPosition)
{
    for (int i = 0, total = m_selections.size(); i < total; ++i) {
        const QTextCursor &cursor = m_selections.at(i).cursor;
        if (cursor.position() <= cursorPosition && cursorPosition <= cursor.anchor()) {
            m_renameSelectionIndex = i;
            return true;
        }
    }
    return false;
}

void CppLocalRenaming::updateRenamingSelectionCursor(const QTextCursor &cursor)
{
    ORB_ASSERT(isActive(), return);
    renameSelection().cursor = cursor;
}

void CppLocalRenaming::updateRenamingSelectionFormat(TextEditor::TextStyle style)
{
    ORB_ASSERT(isActive(), return);
    renameSelection().format = m_editorWidget->textDocument()->fontSettings()
            .toTextCharFormat(style);
}

void CppLocalRenaming::updateEditorWidgetWithSelections()
{
    m_editorWidget->setExtraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection,
                                       m_selections);
}

// Every edit makes the document adjust each of its cursors, so the other
// uses give up theirs while they are rewritten, last use first, each with
// one edit of just the part that differs; their cursors are made anew after.
void CppLocalRenaming::changeOtherSelectionsText(const QString &text)
{
    struct Use { int index; int start; QString old; };
    QVector<Use> uses;
    uses.reserve(m_selections.size());
    for (int i = 0, total = m_selections.size(); i < total; ++i) {
        if (i == m_renameSelectionIndex)
            continue;
        QTextCursor &cursor = m_selections[i].cursor;
        uses.append({i, cursor.selectionStart(), cursor.selectedText()});
        cursor = QTextCursor();
    }
    std::sort(uses.begin(), uses.end(),
              [](const Use &a, const Use &b) { return a.start < b.start; });

    QTextCursor editor(m_editorWidget->document());
    for (int u = uses.size() - 1; u >= 0; --u) {
        const Use &use = uses.at(u);
        if (use.old == text)
            continue;
        const int common = qMin(use.old.size(), text.size());
        int prefix = 0;
        while (prefix < common && use.old.at(prefix) == text.at(prefix))
            ++prefix;
        int suffix = 0;
        while (suffix < common - prefix
               && use.old.at(use.old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix)) {
            ++suffix;
        }
        editor.setPosition(use.start + prefix);
        editor.setPosition(use.start + use.old.size() - suffix, QTextCursor::KeepAnchor);
        editor.insertText(text.mid(prefix, text.size() - prefix - suffix));
    }

    // The rename selection's text is the new one already, so only the other
    // uses before a use shift it.
    int shift = 0;
    for (const Use &use : qAsConst(uses)) {
        const int start = use.start + shift;
        QTextCursor cursor(m_editorWidget->document());
        cursor.setPosition(start + text.size());
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        m_selections[use.index].cursor = cursor;
        shift += text.size() - use.old.size();
    }
}

void CppLocalRenaming::startRenameChange()
{
    m_renameSelectionChanged = false;
}

void CppLocalRenaming::finishRenameChange()
{
    if (!m_renameSelectionChanged)
        return;

    m_modifyingSelections = true;

    QTextCursor cursor = m_editorWidget->textCursor();
    cursor.joinPreviousEditBlock();

    cursor.setPosition(renameSelectionEnd());
    cursor.setPosition(renameSelectionBegin(), QTextCursor::KeepAnchor);
    updateRenamingSelectionCursor(cursor);
    // The widget's copies of the uses would make every cursor detach and
    // the document adjust twice as many while the uses are rewritten.
    m_editorWidget->setExtraSelections(TextEditor::TextEditorWidget::CodeSemanticsSelection, {});
    changeOtherSelectionsText(cursor.selectedText());
    updateEditorWidgetWithSelections();

    cursor.endEditBlock();

    m_modifyingSelections = false;
}

} // namespace CppEditor::Internal
