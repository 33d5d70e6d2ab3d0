/*
 * Gives callers line, column, selection and edit operations on a text editor without exposing its
 * widget. Nearly everything goes through editorWidget(), which checks the type of the stored
 * widget, and then works on the widget's own cursor or on its private data. Positions are
 * character offsets into the document. Queries such as textCursor and saveState have an answer for
 * a missing widget, while the edits and cursor moves require one. Block selection mode has its own
 * path for reading the selected text and for inserting.
 */
#include "basetexteditor.h"
#include "basetexteditor_p.h"

#include "textdocument.h"
#include "texteditorfactory_p.h"
#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include <core/editormanager/editormanager.h>
#include <utils/orbassert.h>

#include <QTextBlock>
#include <QToolBar>

namespace TextEditor {

using namespace Internal;

BaseTextEditor::BaseTextEditor()
    : d(new BaseTextEditorPrivate)
{
    addContext("Text Editor");
}

BaseTextEditor::~BaseTextEditor()
{
    delete m_widget.data();
    delete d;
}

BaseTextEditor *BaseTextEditor::currentTextEditor()
{
    return qobject_cast<BaseTextEditor *>(Core::EditorManager::currentEditor());
}

TextEditorWidget *BaseTextEditor::editorWidget() const
{
    // The checked cast justifies the static_cast below. Without a TextEditorWidget the result is
    // null, which callers have to expect.
    ORB_ASSERT(qobject_cast<TextEditorWidget *>(m_widget.data()), return nullptr);
    return static_cast<TextEditorWidget *>(m_widget.data());
}

TextDocument *BaseTextEditor::textDocument() const
{
    TextEditorWidget *widget = editorWidget();
    if (!widget)
        return nullptr;
    ORB_CHECK(!widget->d->m_document.isNull());
    return widget->d->m_document.data();
}

QTextCursor BaseTextEditor::textCursor() const
{
    TextEditorWidget *widget = editorWidget();
    return widget ? widget->textCursor() : QTextCursor();
}

void BaseTextEditor::addContext(Core::Id id)
{
    m_context.add(id);
}

TextDocument *BaseTextEditor::document()
{
    return textDocument();
}

QString BaseTextEditor::contextHelpId() const
{
    // Asked lazily: a cursor move clears the widget's stored id.
    TextEditorWidget *widget = editorWidget();
    return widget ? widget->d->hoverContextHelpId() : m_contextHelpId;
}

void BaseTextEditor::setContextHelpId(const QString &id)
{
    // The id goes to the base class as well as to the widget, so an editor without a widget still
    // accepts it.
    IEditor::setContextHelpId(id);
    if (TextEditorWidget *widget = editorWidget())
        widget->setContextHelpId(id);
}

Core::IEditor *BaseTextEditor::duplicate()
{
    // The factory private object that made this editor also builds the copy. An editor with no
    // origin cannot be duplicated and returns null.
    if (d->m_origin)
        return d->m_origin->duplicateTextEditor(this);
    ORB_ASSERT(false, return nullptr);
}

QByteArray BaseTextEditor::saveState() const
{
    TextEditorWidget *widget = editorWidget();
    return widget ? widget->saveState() : QByteArray();
}

bool BaseTextEditor::restoreState(const QByteArray &state)
{
    TextEditorWidget *widget = editorWidget();
    return widget && widget->restoreState(state);
}

int BaseTextEditor::currentLine() const
{
    // Blocks are numbered from 0, lines from 1, so a cursor in the first block gives 1.
    return textCursor().blockNumber() + 1;
}

int BaseTextEditor::currentColumn() const
{
    const QTextCursor cursor = textCursor();
    // Counts from 1, unlike the column of convertPosition. With a block starting at 120 and the
    // cursor at 125 the result is 125 - 120 + 1 = 6.
    return cursor.position() - cursor.block().position() + 1;
}

void BaseTextEditor::gotoLine(int line, int column, bool centerLine)
{
    if (TextEditorWidget *widget = editorWidget())
        widget->gotoLine(line, column, centerLine);
}

QWidget *BaseTextEditor::toolBar()
{
    TextEditorWidget *widget = editorWidget();
    return widget ? widget->toolBar() : nullptr;
}

int BaseTextEditor::columnCount() const
{
    return editorWidget()->columnCount();
}

int BaseTextEditor::rowCount() const
{
    return editorWidget()->rowCount();
}

void BaseTextEditor::finalizeInitialization()
{
}

int BaseTextEditor::position(TextEditorWidget::TextPositionOperation posOp, int at) const
{
    return editorWidget()->position(posOp, at);
}

bool BaseTextEditor::convertPosition(int pos, int *line, int *column) const
{
    return editorWidget()->convertPosition(pos, line, column);
}

QString BaseTextEditor::selectedText() const
{
    // In block selection mode the cursor spans the rectangle's lines whole.
    TextEditorWidget *widget = editorWidget();
    if (widget && widget->d->m_inBlockSelectionMode)
        return widget->d->blockSelectionText();
    return textCursor().selectedText();
}

// Selects length characters after the cursor, up to the document's end; a
// cursor move would step over a surrogate pair or a combining mark as one.
static QTextCursor charactersAfter(QTextCursor cursor, int length)
{
    // characterCount includes the final paragraph separator, so the last valid cursor position is
    // one less. For "abc" it is 4 - 1 = 3; from position 2 a length of 5 is cut to min(7, 3) = 3
    // and selects only "c". A negative length counts as 0.
    const int last = cursor.document()->characterCount() - 1;
    cursor.setPosition(qMin(cursor.position() + qMax(0, length), last), QTextCursor::KeepAnchor);
    return cursor;
}

void BaseTextEditor::remove(int length)
{
    charactersAfter(textCursor(), length).removeSelectedText();
}

void BaseTextEditor::insert(const QString &text)
{
    TextEditorWidget *widget = editorWidget();
    // A block selection covers several lines, so the text has to be typed into the rectangle
    // instead of at the single cursor.
    if (widget->d->m_inBlockSelectionMode)
        widget->d->typeIntoBlockSelection(text);
    else
        widget->insertPlainText(text);
}

void BaseTextEditor::replace(int length, const QString &text)
{
    // insertText replaces the selection it finds, so removal and insertion are one call; at the
    // document's end it merely inserts.
    charactersAfter(textCursor(), length).insertText(text);
}

void BaseTextEditor::setCursorPosition(int pos)
{
    // Setting the cursor ends block selection mode.
    TextEditorWidget *widget = editorWidget();
    QTextCursor cursor = widget->textCursor();
    // Moves the anchor along with the position, which drops any selection; select() keeps the
    // anchor instead.
    cursor.setPosition(pos);
    widget->setTextCursor(cursor);
}

void BaseTextEditor::select(int toPos)
{
    // Setting the cursor ends block selection mode; the selection spanning
    // the rectangle is extended.
    TextEditorWidget *widget = editorWidget();
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(toPos, QTextCursor::KeepAnchor);
    widget->setTextCursor(cursor);
}

} // namespace TextEditor
