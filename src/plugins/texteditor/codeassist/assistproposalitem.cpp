/*
 * Stores what a proposal entry shows and inserts, and applies it to an editor. apply() picks one
 * of three virtual steps by the type held in m_data, so a subclass can replace a single step or
 * the whole choice. implicitlyApplies() tests for the same types, and the two must change together
 * if a new kind of data is added.
 */
#include "assistproposalitem.h"

#include "quickfixoperation.h"

#include <texteditor/texteditorwidget.h>

#include <QTextCursor>

namespace TextEditor {

AssistProposalItem::AssistProposalItem() = default;

AssistProposalItem::~AssistProposalItem() = default;

QString AssistProposalItem::text() const
{
    return m_text;
}

// Only a string is a snippet: numbers, bools and byte arrays also convert to one.
static bool isSnippet(const QVariant &data)
{
    return data.userType() == QMetaType::QString;
}

// True for an item with no data or with data of another kind, the case in which apply() inserts
// plain text.
bool AssistProposalItem::implicitlyApplies() const
{
    return !isSnippet(m_data) && !m_data.canConvert<QuickFixOperation::Ptr>();
}

bool AssistProposalItem::prematurelyApplies(const QChar &typedCharacter) const
{
    Q_UNUSED(typedCharacter)
    return false;
}

void AssistProposalItem::apply(TextEditorWidget *editorWidget, int basePosition) const
{
    if (isSnippet(m_data)) {
        applySnippet(editorWidget, basePosition);
    } else if (m_data.canConvert<QuickFixOperation::Ptr>()) {
        applyQuickFix(editorWidget, basePosition);
    } else {
        applyContextualContent(editorWidget, basePosition);
    }
}

// The typed prefix, from the base position to the cursor, becomes the text.
void AssistProposalItem::applyContextualContent(TextEditorWidget *editorWidget,
                                                int basePosition) const
{
    // Taken before setTextCursor() moves the editor's cursor to the base position, which would
    // lose the end of the typed prefix.
    const int currentPosition = editorWidget->position();
    QTextCursor cursor = editorWidget->textCursor();
    cursor.setPosition(basePosition);
    editorWidget->setTextCursor(cursor);
    cursor.setPosition(currentPosition, QTextCursor::KeepAnchor);
    // Inserting over a selection replaces it: with a base of 10 and the cursor at 13, three typed
    // characters give way to the text.
    cursor.insertText(m_text);
    editorWidget->encourageApply();
}

void AssistProposalItem::applySnippet(TextEditorWidget *editorWidget, int basePosition) const
{
    QTextCursor cursor = editorWidget->textCursor();
    // With nothing selected in the editor, the anchor stays at the typing position, so this
    // selects the prefix backwards and the snippet call receives that selection.
    cursor.setPosition(basePosition, QTextCursor::KeepAnchor);
    editorWidget->insertCodeSnippet(cursor, m_data.toString());
}

// The operation runs without the editor or the base position. A null pointer in the data does
// nothing; it does not fall back to inserting the text.
void AssistProposalItem::applyQuickFix(TextEditorWidget *editorWidget, int basePosition) const
{
    Q_UNUSED(editorWidget)
    Q_UNUSED(basePosition)
    if (const QuickFixOperation::Ptr operation = m_data.value<QuickFixOperation::Ptr>())
        operation->perform();
}

void AssistProposalItem::setText(const QString &text)
{
    m_text = text;
}

const QString &AssistProposalItem::detail() const
{
    return m_detail;
}

void AssistProposalItem::setDetail(const QString &detail)
{
    m_detail = detail;
}

const QIcon &AssistProposalItem::icon() const
{
    return m_icon;
}

void AssistProposalItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
}

const QVariant &AssistProposalItem::data() const
{
    return m_data;
}

// The type stored here decides how the item applies: even an empty QString makes it a snippet, and
// m_text is then not inserted by apply().
void AssistProposalItem::setData(const QVariant &data)
{
    m_data = data;
}

int AssistProposalItem::order() const
{
    return m_order;
}

void AssistProposalItem::setOrder(int order)
{
    m_order = order;
}

} // namespace TextEditor
