// Keyboard input of the text editor widget.

#include "texteditorwidget.h"
#include "texteditorwidget_p.h"

#include "autocompleter.h"
#include "fontsettings.h"
#include "indenter.h"
#include "snippets/snippet.h"
#include "tabsettings.h"
#include "textdocument.h"
#include "texteditoroverlay.h"
#include "typingsettings.h"

#include <utils/orbassert.h>
#include <utils/plaintext.h>
#include <utils/tooltip.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <iterator>

namespace TextEditor {

using namespace Internal;

// Keyboard input

namespace Internal {

// Turns key presses into cursor moves, edits and snippet navigation for the text editor widget.
// keyPressEvent() offers a key to a chain of handlers, and the first one that consumes it ends the
// chain; what remains is typed by typeText(), moves the cursor or goes to QPlainTextEdit. Handlers
// mostly work on a copy of the widget's cursor and set it back, so a later step has to fetch
// textCursor() again. The snippet overlay is shared state: while it is visible, edits inside a
// field are synchronised to the linked fields, and an edit outside ends snippet mode. The
// character classes below drive two state machines that find camel-case stops for both cursor
// moves and word deletion.
enum CamelCaseClass { CamelUpper, CamelLower, CamelUnderscore, CamelSpace, CamelOther };

// Digits count as lower case, so "utf8" is one run. QChar::isSpace() also accepts the paragraph
// separator; it is sent on to CamelOther so that the movers stop at a line end instead of skipping
// it like a blank.
static CamelCaseClass camelCaseClass(QChar c)
{
    if (c.isUpper())
        return CamelUpper;
    if (c.isLower() || c.isDigit())
        return CamelLower;
    if (c == QLatin1Char('_'))
        return CamelUnderscore;
    if (c.isSpace() && c != QChar::ParagraphSeparator)
        return CamelSpace;
    return CamelOther;
}

static bool isPrintableText(const QString &text)
{
    // Judges by the first character alone. Tab has to be named because isPrint() rejects it, as it
    // does the control characters that keys such as Escape may carry as text.
    return !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'));
}

static bool isBlankCharacter(QChar c)
{
    // The paragraph separator has a category of its own, so a scan over blanks ends at the line
    // end at the latest.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// True when the text from begin to end is not empty and holds only letters,
// digits and underscores.
static bool isWordRun(const QTextDocument *document, int begin, int end)
{
    // handleWordDeletion() relies on an empty range being refused: with the cursor already at its
    // target, it must go on to smartBackspace() or nothing would be deleted.
    if (begin >= end)
        return false;
    for (int i = begin; i < end; ++i) {
        const QChar c = document->characterAt(i);
        // Half of a surrogate pair is neither letter nor number, so text outside the basic plane
        // makes this false.
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// Steps left and classifies the character now to the right of the cursor. State 0 is the start, 1
// an upper-case run, 2 lower case or digits, 3 underscores, 4 blanks. In "fooBar" from the end it
// reads r and a, then stops before B. Returns false if the cursor cannot move left at all.
bool TextEditorWidgetPrivate::moveToPreviousCamelCaseStop(QTextCursor &cursor,
                                                          QTextCursor::MoveMode mode) const
{
    if (!cursor.movePosition(QTextCursor::Left, mode))
        return false;
    const QTextDocument *doc = q->document();
    int state = 0;
    forever {
        const CamelCaseClass input = camelCaseClass(doc->characterAt(cursor.position()));
        switch (state) {
        case 0:
            // Punctuation or a line end: undo the step and let Qt's own word movement decide from
            // the original position.
            if (input == CamelOther) {
                cursor.movePosition(QTextCursor::Right, mode);
                return cursor.movePosition(QTextCursor::WordLeft, mode);
            }
            state = input == CamelUpper ? 1 : input == CamelLower ? 2
                                             : input == CamelUnderscore ? 3 : 4;
            break;
        case 1:
            if (input != CamelUpper) {
                // The step left went one character past the run, so it is taken back. In "foo_BAR"
                // the underscore ends the run and the cursor returns to just before B.
                cursor.movePosition(QTextCursor::Right, mode);
                return true;
            }
            break;
        case 2:
            // The capital belongs to the word it starts, so there is no step back here, unlike for
            // the other classes that end a lower-case run.
            if (input == CamelUpper)
                return true;
            if (input != CamelLower) {
                cursor.movePosition(QTextCursor::Right, mode);
                return true;
            }
            break;
        case 3:
        case 4:
            // Trailing underscores and blanks are crossed together with the word before them: from
            // behind "foo_" the cursor goes to the start of "foo", not to the underscore.
            if (input == CamelUpper) {
                state = 1;
            } else if (input == CamelLower) {
                state = 2;
            } else if (input == CamelUnderscore) {
                state = 3;
            } else if (state == 3 || input == CamelOther) {
                cursor.movePosition(QTextCursor::Right, mode);
                // Underscores end the move here. Blanks that reach back to the line start stop at
                // column 0; blanks after punctuation leave the rest of the way to WordLeft.
                if (state == 3 || cursor.positionInBlock() == 0)
                    return true;
                return cursor.movePosition(QTextCursor::WordLeft, mode);
            }
            break;
        }
        if (!cursor.movePosition(QTextCursor::Left, mode))
            return true;
    }
}

// Classifies the character to the right of the cursor, then steps over it. State 1 is lower case,
// 4 a first capital, 2 a longer upper-case run, 6 underscores, 7 blanks. Blanks and underscores
// after a word are crossed too, so from the start of "foo_bar" the cursor stops before b. The loop
// needs no check for the document end, because a paragraph separator is CamelOther and ends each
// state.
bool TextEditorWidgetPrivate::moveToNextCamelCaseStop(QTextCursor &cursor,
                                                      QTextCursor::MoveMode mode) const
{
    const QTextDocument *doc = q->document();
    int state = 0;
    forever {
        const CamelCaseClass input = camelCaseClass(doc->characterAt(cursor.position()));
        switch (state) {
        case 0:
            if (input == CamelSpace || input == CamelOther)
                return cursor.movePosition(QTextCursor::WordRight, mode);
            state = input == CamelUpper ? 4 : input == CamelLower ? 1 : 6;
            break;
        case 1:
        case 2:
        case 4:
            if (input == CamelOther)
                return true;
            if (input == CamelUnderscore) {
                state = 6;
            } else if (input == CamelSpace) {
                state = 7;
            } else if (state == 1) {
                if (input == CamelUpper)
                    return true;
            } else if (state == 2) {
                // In "XMLParser" from the start, X gives state 4, M, L and P give state 2, and a
                // reveals that P starts a new word; the cursor is then at 4 and goes back to 3.
                if (input == CamelLower) {
                    // An upper-case run ends before its last letter: XML|Parser.
                    cursor.movePosition(QTextCursor::Left, mode);
                    return true;
                }
            } else {
                // One capital followed by lower case is an ordinary word such as "Bar"; a second
                // capital makes it an upper-case run.
                state = input == CamelUpper ? 2 : 1;
            }
            break;
        case 6:
            if (input == CamelSpace)
                state = 7;
            else if (input != CamelUnderscore)
                return true;
            break;
        case 7:
            if (input != CamelSpace)
                return true;
            break;
        }
        cursor.movePosition(QTextCursor::Right, mode);
    }
}

// Returns true once a movement key has been carried out, false to let the caller pass the event
// on. handleLongLineKey() is asked first and may take the key before the table is searched.
bool TextEditorWidgetPrivate::handleCursorMoveKey(QKeyEvent *e)
{
    if (handleLongLineKey(e))
        return true;
    struct CursorMove {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    };
    // The first matching entry wins. The Home entries are reached when the widget is read-only or
    // when handleHomeKey() declines a later visual line of a wrapped line.
    static const CursorMove moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextChar, QTextCursor::Right, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::KeepAnchor},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, QTextCursor::KeepAnchor},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, QTextCursor::KeepAnchor},
        {QKeySequence::SelectNextLine, QTextCursor::Down, QTextCursor::KeepAnchor},
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfBlock, QTextCursor::EndOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfBlock, QTextCursor::StartOfBlock, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, QTextCursor::MoveAnchor},
    };
    const auto match = std::find_if(std::begin(moves), std::end(moves),
                                    [e](const CursorMove &move) { return e->matches(move.key); });
    if (match == std::end(moves))
        return false;

    QTextCursor cursor = q->textCursor();
    QTextCursor::MoveOperation operation = match->operation;
    const QTextCursor::MoveMode mode = match->mode;
    if (match->key == QKeySequence::SelectNextLine) {
        // Down does nothing on the last visual line; select to the end instead.
        const QTextBlock block = cursor.block();
        const QTextLayout *layout = block.layout();
        const int line = layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
        if (!block.next().isValid() && line == layout->lineCount() - 1)
            operation = QTextCursor::End;
    }

    const bool visualNavigation = cursor.visualNavigation();
    // Visual navigation makes the cursor skip hidden blocks, such as those in a fold. The former
    // setting is put back before the cursor is handed to the widget.
    cursor.setVisualNavigation(true);
    const bool camelCase = m_behaviorSettings.camelCaseNavigation;
    // The camel-case movers replace word moves alone. For other operations
    // moveVerticallyOverLongLine() gets a chance first, and the plain move runs if it declines.
    if (camelCase && operation == QTextCursor::WordRight)
        moveToNextCamelCaseStop(cursor, mode);
    else if (camelCase && operation == QTextCursor::WordLeft)
        moveToPreviousCamelCaseStop(cursor, mode);
    else if (moveVerticallyOverLongLine(cursor, operation, mode))
        ;
    else if (!cursor.movePosition(operation, mode) && mode == QTextCursor::MoveAnchor)
        cursor.clearSelection();
    // A plain move that fails, such as Right at the document end, leaves the selection in place;
    // the branch above drops it so that an unshifted key still deselects.
    cursor.setVisualNavigation(visualNavigation);

    q->setTextCursor(cursor);
    q->ensureCursorVisible();
    return true;
}

// Toggles between the first non-blank character and column 0. With four leading blanks, Home goes
// from column 6 to 4, from 4 to 0, and from 0 back to 4. A line of blanks alone has its end as the
// first target, since the scan halts at the paragraph separator.
void TextEditorWidgetPrivate::smartHome(bool keepAnchor)
{
    QTextCursor cursor = q->textCursor();
    const QTextCursor::MoveMode mode = keepAnchor ? QTextCursor::KeepAnchor
                                                  : QTextCursor::MoveAnchor;
    const int initialPosition = cursor.position();
    const QTextDocument *doc = q->document();
    const int lineStart = cursor.block().position();
    // From inside the leading blanks (or at their end) Home goes to column 0.
    int target = lineStart;
    while (isBlankCharacter(doc->characterAt(target))) {
        ++target;
        // Meeting the starting position during the scan means that the cursor was within the
        // blanks or right behind them.
        if (target == initialPosition)
            break;
    }
    if (target == initialPosition)
        target = lineStart;
    cursor.setPosition(target, mode);
    q->setTextCursor(cursor);
}

// Expects the cursor in or right behind the leading blanks of its line. Searches upwards for the
// nearest non-blank line indented less than the cursor's column and takes over its leading white
// space. From column 8, with lines indented 8 and 4 above, the first is passed over and the second
// chosen. Returns false without an edit if there is none, and the caller then deletes one
// character.
bool TextEditorWidgetPrivate::backspaceToPreviousIndent(QTextCursor &cursor)
{
    const TabSettings &tabSettings = m_document->tabSettings();
    const QTextBlock block = cursor.block();
    const int column = tabSettings.columnAt(block.text(), cursor.positionInBlock());
    for (QTextBlock previous = block.previous(); previous.isValid();
         previous = previous.previous()) {
        const QString text = previous.text();
        if (text.trimmed().isEmpty())
            continue;
        // Columns are compared rather than character counts, so lines that mix tabs and blanks
        // differently still compare correctly.
        if (tabSettings.indentationColumn(text) >= column)
            continue;
        cursor.beginEditBlock();
        // Selects from the cursor back to the line start, so insertText() replaces just that part.
        // Blanks to the right of the cursor stay.
        cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
        cursor.insertText(TabSettings::leadingWhitespace(text));
        cursor.endEditBlock();
        return true;
    }
    return false;
}

// Backspace without a selection, in the way the typing settings choose. It works on the widget's
// cursor and updates it, which lets handleWordDeletion() call it in a loop.
void TextEditorWidgetPrivate::smartBackspace()
{
    QTextCursor cursor = q->textCursor();
    ORB_ASSERT(!cursor.hasSelection(), return);
    const int position = cursor.position();
    if (position == 0)
        return;

    bool inside = false;
    if (m_snippetOverlay->isVisible()) {
        QTextCursor left = cursor;
        // The character to be deleted has to lie in a field, not the cursor: at the very start of
        // a field Backspace would take text in front of it. cursorInsideSnippet() then also ends
        // snippet mode.
        left.setPosition(position - 1);
        inside = cursorInsideSnippet(left);
    }

    const TypingSettings &typingSettings = m_document->typingSettings();
    // The completer comes first. If it reports the key as handled, nothing more may be deleted
    // here.
    if (typingSettings.autoIndent && m_autoCompleter->handleBackspace(cursor))
        return;

    const auto deletePrevious = [&cursor, &inside] {
        if (inside)
            cursor.beginEditBlock();
        cursor.deletePreviousChar();
        if (inside)
            cursor.endEditBlock();
    };
    // Changing indentation is not an edit of a field, so snippet mode ends first. Clearing the
    // flag, which deletePrevious shares by reference, also turns off the synchronisation at the
    // end.
    const auto leaveIfInside = [this, &inside] {
        if (inside)
            leaveSnippetMode();
        inside = false;
    };

    switch (typingSettings.smartBackspaceBehavior) {
    case TypingSettings::BackspaceNone:
        deletePrevious();
        break;
    case TypingSettings::BackspaceFollowsPreviousIndents: {
        const int positionInBlock = cursor.positionInBlock();
        // At column 0 Backspace joins the line to the one above. With four leading blanks, column
        // 4 still counts as indentation, while from column 5 on one character is deleted.
        if (positionInBlock == 0
                || positionInBlock > TabSettings::firstNonSpaceIndex(cursor.block().text())) {
            deletePrevious();
            break;
        }
        leaveIfInside();
        if (!backspaceToPreviousIndent(cursor))
            deletePrevious();
        break;
    }
    case TypingSettings::BackspaceUnindents: {
        const QChar previous = q->document()->characterAt(position - 1);
        if (previous != QLatin1Char(' ') && previous != QLatin1Char('\t')) {
            deletePrevious();
            break;
        }
        leaveIfInside();
        // unindent() sets the widget's cursor itself, hence the return instead of the common
        // ending.
        q->unindent();
        return;
    }
    }

    if (inside)
        m_snippetOverlay->syncEquivalentSelections(cursor);
    q->setTextCursor(cursor);
}

// More than a query: with a filled, visible overlay, a cursor or selection that is not wholly
// within the fields ends snippet mode, which clears the overlay. Call it just before an edit, not
// to look at the state.
bool TextEditorWidgetPrivate::cursorInsideSnippet(const QTextCursor &cursor)
{
    if (!m_snippetOverlay->isVisible() || m_snippetOverlay->isEmpty())
        return false;
    QTextCursor start = cursor;
    start.setPosition(cursor.selectionStart());
    QTextCursor end = cursor;
    end.setPosition(cursor.selectionEnd());
    if (m_snippetOverlay->containsCursor(start) && m_snippetOverlay->containsCursor(end)
            && !m_snippetOverlay->firstSelectionMoved()) {
        return true;
    }
    leaveSnippetMode();
    return false;
}

// Expects the fields in document order. With fields at 10 to 13 and 20 to 24, forward from 13 goes
// to the second and from 24 wraps to the first; backward from 24 goes to the first and from 13
// wraps to the last.
void TextEditorWidgetPrivate::jumpToSnippetField(bool forward)
{
    if (!m_snippetOverlay->isVisible() || m_snippetOverlay->isEmpty())
        return;
    const QList<OverlaySelection> &fields = m_snippetOverlay->selections();
    const int position = q->textCursor().position();
    int index = -1;
    if (forward) {
        for (int i = 0; i < fields.size() && index < 0; ++i) {
            // The test on the end passes over an empty field right at the cursor, which would
            // otherwise be chosen again on each Tab.
            if (fields.at(i).begin.position() >= position && fields.at(i).end.position() > position)
                index = i;
        }
        if (index < 0)
            index = 0;
    } else {
        for (int i = fields.size() - 1; i >= 0 && index < 0; --i) {
            if (fields.at(i).end.position() < position)
                index = i;
        }
        if (index < 0)
            index = fields.size() - 1;
    }
    q->setTextCursor(m_snippetOverlay->cursorForSelection(index));
}

void TextEditorWidgetPrivate::leaveSnippetMode()
{
    // Hidden first, so that the isVisible() checks already see snippet mode as over while the
    // manglers run. These work on the fields and therefore have to come before clear().
    m_snippetOverlay->setVisible(false);
    m_snippetOverlay->applyNameManglers();
    m_snippetOverlay->clear();
}

void TextEditorWidgetPrivate::clearFoldedBlockPreview()
{
    // Minus one stands for no block. A preview still waiting for the timer is cancelled as well,
    // and the viewport is repainted only if a preview was showing.
    m_pendingPreviewFoldBlockNumber = -1;
    m_foldedBlockTimer.stop();
    if (m_previewFoldBlockNumber < 0)
        return;
    m_previewFoldBlockNumber = -1;
    q->viewport()->update();
}

void TextEditorWidgetPrivate::removeLinkHighlight()
{
    m_pendingLinkUpdate = QTextCursor();
    m_lastLinkUpdate = QTextCursor();
    // Equal ends mean that no link is highlighted. The remembered cursors are reset even then;
    // selections and mouse cursor are left alone.
    if (m_currentLink.begin == m_currentLink.end)
        return;
    q->setExtraSelections(TextEditorWidget::OtherSelection, {});
    q->viewport()->setCursor(Qt::IBeamCursor);
    m_currentLink = TextEditorWidget::Link();
    m_linkPressed = false;
}

// A line break, indented like the line before it or by the indenter.
void TextEditorWidgetPrivate::insertNewLine(QKeyEvent *e)
{
    // While a snippet is active, Enter finishes it and goes to the end of the line without
    // inserting a break.
    if (m_snippetOverlay->isVisible()) {
        e->accept();
        leaveSnippetMode();
        QTextCursor cursor = q->textCursor();
        cursor.movePosition(QTextCursor::EndOfBlock);
        q->setTextCursor(cursor);
        return;
    }

    const bool autoIndent = m_document->typingSettings().autoIndent;
    QTextCursor cursor = q->textCursor();
    cursor.beginEditBlock();
    // Called before the break is inserted, within the same edit block, so that any text the
    // completer adds is undone together with the break. The result is the number of further lines
    // below that need indenting.
    int extraBlocks = m_autoCompleter->prepareParagraphSeparator(cursor,
                                                                 m_document->tabSettings());
    cursor.insertBlock();
    // The blanks the line above keeps after the break, not those of the whole
    // line when the break went inside them.
    const QString previousIndentation
            = TabSettings::leadingWhitespace(cursor.block().previous().text());
    // Without auto-indent, a break at column 2 of a line with four leading blanks leaves two above
    // and copies two in front of the remaining two, so the text stays at column 4.
    const auto indentLine = [this, autoIndent, &previousIndentation](QTextCursor &c) {
        if (autoIndent)
            m_document->autoIndent(c);
        else if (!previousIndentation.isEmpty())
            c.insertText(previousIndentation);
    };
    indentLine(cursor);
    cursor.endEditBlock();
    e->accept();

    if (extraBlocks > 0) {
        QTextCursor below = cursor;
        while (extraBlocks-- > 0) {
            below.movePosition(QTextCursor::NextBlock);
            indentLine(below);
        }
        // Shows the lines the completer added.
        q->setTextCursor(below);
    }
    // Back to the new line, after the cursor was set further down for the lines below.
    q->setTextCursor(cursor);
}

static bool altAndShiftHeld(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    return (e->modifiers() & altShift) == altShift;
}

// True when the key was consumed; Home on a later visual line of a wrapped
// line is left to the plain text edit.
bool TextEditorWidgetPrivate::handleHomeKey(QKeyEvent *e)
{
    const bool blockKey = e->matches(QKeySequence::MoveToStartOfBlock)
            || e->matches(QKeySequence::SelectStartOfBlock);
    const bool lineKey = e->matches(QKeySequence::MoveToStartOfLine)
            || e->matches(QKeySequence::SelectStartOfLine);
    if (!blockKey && !lineKey)
        return false;
    // Consumed without a move; handleBlockSelectionKey() has had its turn on this key earlier in
    // keyPressEvent().
    if (altAndShiftHeld(e)) {
        e->accept();
        return true;
    }
    if (lineKey) {
        const QTextCursor cursor = q->textCursor();
        const QTextLine line = cursor.block().layout()->lineForTextPosition(
                    cursor.positionInBlock());
        // On a wrapped line, line number 0 is the first visual line, where smartHome() applies.
        // Further down, the key should go to the start of the visual line instead.
        if (line.isValid() && line.lineNumber() > 0)
            return false;
    }
    smartHome(e->matches(QKeySequence::SelectStartOfBlock)
              || e->matches(QKeySequence::SelectStartOfLine));
    e->accept();
    return true;
}

// Deletes to the previous or next word stop, at camel-case stops if that is set. A selection is
// left to the later handlers, which delete it as a whole.
bool TextEditorWidgetPrivate::handleWordDeletion(QKeyEvent *e)
{
    const bool toStart = e->matches(QKeySequence::DeleteStartOfWord);
    if (!toStart && !e->matches(QKeySequence::DeleteEndOfWord))
        return false;
    if (q->textCursor().hasSelection())
        return false;
    e->accept();

    const bool camelCase = m_behaviorSettings.camelCaseNavigation;
    QTextCursor cursor = q->textCursor();
    const int position = cursor.position();
    if (toStart && m_document->typingSettings().autoIndent) {
        // Leading white space goes indent by indent, as Backspace takes it.
        if (camelCase)
            moveToPreviousCamelCaseStop(cursor, QTextCursor::MoveAnchor);
        else
            cursor.movePosition(QTextCursor::StartOfWord);
        // The local cursor merely finds the target; the widget's cursor has not moved, and
        // smartBackspace() starts from it. In "foo_bar" with camel-case stops the target from 7 is
        // 4, and "bar" goes in one edit.
        const int target = cursor.position();
        // Over letters, digits and underscores every smart Backspace would take
        // exactly one character; take the run in one edit, as a long word would
        // otherwise cost one edit (and one layout of its line) per character.
        if (!m_snippetOverlay->isVisible() && isWordRun(q->document(), target, position)) {
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            q->setTextCursor(cursor);
            return true;
        }
        // A Backspace can take several columns and pass the target, so the test is "at or before".
        // An unchanged position, as at the document start, ends the loop too.
        forever {
            const int before = q->textCursor().position();
            smartBackspace();
            const int after = q->textCursor().position();
            if (after == before || after <= target)
                break;
        }
        return true;
    }

    if (toStart) {
        if (camelCase)
            moveToPreviousCamelCaseStop(cursor, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    } else {
        if (camelCase)
            moveToNextCamelCaseStop(cursor, QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    }
    // Qt adjusts the widget's own cursor when text around it is removed, so it need not be set
    // here.
    cursor.removeSelectedText();
    return true;
}

// A snippet takes Tab and Backtab for moving between fields. Otherwise the typing settings decide
// between shifting by a level and re-indenting the line; in the latter case both keys do the same.
void TextEditorWidgetPrivate::handleTabKey(bool forward)
{
    if (m_snippetOverlay->isVisible() && !m_snippetOverlay->isEmpty()) {
        jumpToSnippetField(forward);
        return;
    }
    QTextCursor cursor = q->textCursor();
    // Starts as the cursor's position, so the comparison further down sees no move unless
    // tabKeyIndents() stores another one.
    int suggestedPosition = cursor.position();
    if (!m_document->typingSettings().tabKeyIndents(q->document(), cursor, &suggestedPosition)) {
        // A rectangle with some width is deleted; one of zero width is shifted like ordinary text.
        if (m_inBlockSelectionMode
                && m_blockSelection.firstVisualColumn() != m_blockSelection.lastVisualColumn()) {
            deleteBlockSelectionText();
        } else {
            forward ? q->indent() : q->unindent();
        }
        return;
    }
    if (suggestedPosition != cursor.position() && !cursor.hasSelection()) {
        cursor.setPosition(suggestedPosition);
        q->setTextCursor(cursor);
    }
    m_document->autoIndent(cursor);
}

// The completer's two bracket settings are saved before they are switched off and restored on the
// way back. Saving has to come first, or the values restored would both be false.
void TextEditorWidgetPrivate::toggleOverwriteMode()
{
    if (!q->overwriteMode()) {
        // Brackets would land on the characters being overwritten.
        m_autoInsertBracketsSetting = m_autoCompleter->isAutoInsertBracketsEnabled();
        m_surroundWithBracketsSetting = m_autoCompleter->isSurroundWithBracketsEnabled();
        m_autoCompleter->setAutoInsertBracketsEnabled(false);
        m_autoCompleter->setSurroundWithBracketsEnabled(false);
        q->setOverwriteMode(true);
        return;
    }
    m_autoCompleter->setAutoInsertBracketsEnabled(m_autoInsertBracketsSetting);
    m_autoCompleter->setSurroundWithBracketsEnabled(m_surroundWithBracketsSetting);
    q->setOverwriteMode(false);
    q->viewport()->update();
}

// Keys handled by their code; true when the key was consumed.
bool TextEditorWidgetPrivate::handleKeyCode(QKeyEvent *e)
{
    const bool readOnly = q->isReadOnly();
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (readOnly)
            return false;
        handleTabKey(e->key() == Qt::Key_Tab);
        e->accept();
        return true;
    case Qt::Key_Backspace: {
        const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier
                | Qt::AltModifier | Qt::MetaModifier;
        // smartBackspace() asserts that there is no selection. Backspace with a selection or with
        // one of these modifiers goes on to QPlainTextEdit.
        if (readOnly || (e->modifiers() & held) || q->textCursor().hasSelection())
            return false;
        smartBackspace();
        e->accept();
        return true;
    }
    case Qt::Key_Insert:
        if (readOnly || e->modifiers() != Qt::NoModifier)
            return false;
        toggleOverwriteMode();
        e->accept();
        return true;
    default:
        return false;
    }
}

// Typed text with the completer's closing text, electric re-indentation,
// overwrite mode and the snippet's linked fields.
void TextEditorWidgetPrivate::typeText(const QString &text)
{
    QTextCursor cursor = q->textCursor();
    // Asked before the typed text is inserted. The result is the text to place behind it, such as
    // a closing bracket, or empty.
    const QString autoText = m_autoCompleter->autoComplete(cursor, text);

    QChar electricChar;
    if (m_document->typingSettings().autoIndent) {
        const Indenter *indenter = m_document->indenter();
        const auto electric = std::find_if(text.cbegin(), text.cend(), [indenter](QChar c) {
            return indenter->isElectricCharacter(c);
        });
        if (electric != text.cend())
            electricChar = *electric;
    }

    // Has to run before the edit block opens, as it may leave snippet mode and let the manglers
    // run.
    const bool inside = m_snippetOverlay->isVisible() && cursorInsideSnippet(cursor);
    // Typing that leads to more than one change is grouped into a single undo step.
    const bool editBlock = !electricChar.isNull() || !autoText.isEmpty() || inside;
    if (editBlock)
        cursor.beginEditBlock();

    // A selection is replaced by the typed text, in overwrite mode too.
    if (q->overwriteMode() && !cursor.hasSelection()) {
        if (!editBlock)
            cursor.beginEditBlock();
        // The line's paragraph separator is never overwritten, nor half of a
        // character: the moves go by whole characters.
        const QTextBlock block = cursor.block();
        // A block's length includes its separator. For "abc" at 100 the length is 4 and the end is
        // 103; typing there selects nothing and inserts.
        const int lineEnd = block.position() + block.length() - 1;
        // Counts code points, not UTF-16 units: a character stored as a surrogate pair overwrites
        // one character, not two.
        for (int i = text.toUcs4().size(); i > 0 && cursor.position() < lineEnd; --i)
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        if (!editBlock)
            cursor.endEditBlock();
    } else {
        cursor.insertText(text);
    }

    if (!autoText.isEmpty()) {
        const int position = cursor.position();
        cursor.insertText(autoText);
        // Leaves the anchor behind the closing text and the position in front of it. Both follow
        // the text if the re-indentation below shifts it.
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    }

    if (!electricChar.isNull() && m_autoCompleter->contextAllowsElectricChars(cursor))
        m_document->autoIndent(cursor, electricChar);

    if (!autoText.isEmpty())
        cursor.setPosition(autoText.length() == 1 ? cursor.position() : cursor.anchor());

    if (editBlock) {
        cursor.endEditBlock();
        if (inside)
            m_snippetOverlay->syncEquivalentSelections(cursor);
    }
    q->setTextCursor(cursor);
}

} // namespace Internal

// The order of the handlers matters: a key that means something special has to be caught before
// its text is considered for typing. Without a document the base class does everything.
void TextEditorWidget::keyPressEvent(QKeyEvent *e)
{
    if (!d->m_document) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    const int key = e->key();
    const bool modifierKey = key == Qt::Key_Shift || key == Qt::Key_Control
            || key == Qt::Key_Meta || key == Qt::Key_Alt;
    if (!modifierKey && d->m_behaviorSettings.mouseHiding)
        viewport()->setCursor(Qt::BlankCursor);
    Utils::ToolTip::hide();
    d->m_lastEditWasLineMove = false;
    d->clearFoldedBlockPreview();

    if (key == Qt::Key_Alt && d->m_behaviorSettings.keyboardTooltips) {
        // Marks a tooltip to be shown when Alt is released. Any other key pressed in between
        // clears the mark, so a shortcut with Alt brings up no tooltip.
        d->m_tooltipOnAltRelease = true;
    } else {
        d->m_tooltipOnAltRelease = false;
        if (key == Qt::Key_Escape && d->m_snippetOverlay->isVisible()) {
            e->accept();
            d->leaveSnippetMode();
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
            return;
        }
    }

    const bool readOnly = isReadOnly();
    const bool overwriting = overwriteMode();

    if (d->handleBlockSelectionKey(e, readOnly))
        return;
    if (!readOnly) {
        // Where line separators are not allowed, their key inserts an ordinary paragraph break.
        if (e->matches(QKeySequence::InsertParagraphSeparator)
                || (!d->m_lineSeparatorsAllowed && e->matches(QKeySequence::InsertLineSeparator))) {
            d->insertNewLine(e);
            return;
        }
        if (d->handleHomeKey(e) || d->handleWordDeletion(e))
            return;
    }
    // Also runs for a read-only widget; handleKeyCode() checks that itself and declines.
    if (d->handleKeyCode(e))
        return;

    const QString text = e->text();
    if (!readOnly && d->m_inBlockSelectionMode && isPrintableText(text)) {
        d->typeIntoBlockSelection(text);
    } else if (key == Qt::Key_H && e->modifiers() == Qt::ControlModifier) {
        e->accept();
        return;
    } else if (readOnly || !isPrintableText(text)) {
        if (!d->handleCursorMoveKey(e)) {
            // cursorInsideSnippet() can end snippet mode, so it stands last and is reached just
            // for a deleting key with the overlay visible.
            const bool fieldEdit = !readOnly
                    && (key == Qt::Key_Delete || key == Qt::Key_Backspace)
                    && d->m_snippetOverlay->isVisible() && d->cursorInsideSnippet(textCursor());
            if (fieldEdit) {
                QTextCursor cursor = textCursor();
                // Edit blocks belong to the document, so this separate cursor also groups the
                // changes QPlainTextEdit makes through its own. The linked fields are synchronised
                // afterwards, from the cursor as it then stands.
                cursor.beginEditBlock();
                QPlainTextEdit::keyPressEvent(e);
                cursor.endEditBlock();
                d->m_snippetOverlay->syncEquivalentSelections(textCursor());
            } else {
                QPlainTextEdit::keyPressEvent(e);
            }
        }
        if (readOnly)
            return;
    } else if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
               != Qt::ControlModifier) {
        // Control with Alt is AltGr: its characters are typed.
        d->typeText(text);
    }

    // Delete changes the text without moving the cursor, so the matching is started explicitly,
    // after 50 milliseconds.
    if (key == Qt::Key_Delete && d->m_parenthesesMatchingEnabled)
        d->m_parenthesesMatchingTimer.start(50);
    if (d->m_contentsChanged && isPrintableText(text) && !overwriting)
        d->m_codeAssistant.process();
}

// Undoes what a held modifier brought up: Control drops the link highlight, Shift may hide the
// tooltip. Alt instead shows the one requested in keyPressEvent(). The base class receives the
// event in each case.
void TextEditorWidget::keyReleaseEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Control:
        d->removeLinkHighlight();
        break;
    case Qt::Key_Shift:
        if (d->m_behaviorSettings.constrainTooltips && Utils::ToolTip::isVisible())
            Utils::ToolTip::hide();
        break;
    case Qt::Key_Alt:
        if (d->m_tooltipOnAltRelease) {
            d->m_tooltipOnAltRelease = false;
            d->processTooltipRequest(textCursor());
        }
        break;
    default:
        break;
    }
    QPlainTextEdit::keyReleaseEvent(e);
}

// In block selection mode the document shifts the rectangle's column on
// every line; the rectangle follows the text.
static void shiftIndentation(TextEditorWidget *widget, TextEditorWidgetPrivate *d, bool doIndent)
{
    int offset = 0;
    const bool blockSelection = d->m_inBlockSelectionMode;
    const int column = d->m_blockSelection.positionColumn;
    TextDocument *document = d->m_document.data();
    const QTextCursor cursor = doIndent
            ? document->indent(widget->textCursor(), blockSelection, column, &offset)
            : document->unindent(widget->textCursor(), blockSelection, column, &offset);
    widget->setTextCursor(cursor, blockSelection);
    if (!blockSelection)
        return;
    // Both columns move by the same offset, so the rectangle keeps its width: columns 4 and 8 with
    // an offset of 4 become 8 and 12.
    d->m_blockSelection.anchorColumn += offset;
    d->m_blockSelection.positionColumn += offset;
    widget->viewport()->update();
}

void TextEditorWidget::indent()
{
    shiftIndentation(this, d, true);
}

void TextEditorWidget::unindent()
{
    shiftIndentation(this, d, false);
}

// Brings the linked fields in line with the one at the cursor; outside snippet mode it does
// nothing.
void TextEditorWidget::encourageApply()
{
    if (!d->m_snippetOverlay->isVisible() || d->m_snippetOverlay->isEmpty())
        return;
    d->m_snippetOverlay->syncEquivalentSelections(textCursor());
}

// Parses first, so a faulty snippet leaves the document untouched. Otherwise it replaces the
// selection of the given cursor with the text, indents it, hands the placeholders to the overlay
// and selects the first one.
void TextEditorWidget::insertCodeSnippet(const QTextCursor &cursorIn, const QString &snippet)
{
    const Snippet::ParseResult result = Snippet::parse(snippet);
    if (!result.success) {
        QString message = QString::fromLatin1("Cannot parse snippet \"%1\".").arg(snippet);
        if (!result.errorMessage.isEmpty())
            message += QLatin1String("\nParse error: ") + result.errorMessage;
        Utils::showPlainMessageBox(QMessageBox::Warning, this,
                                   QLatin1String("Snippet Parse Error"), message);
        return;
    }

    QTextCursor cursor = cursorIn;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int start = cursor.position();
    cursor.insertText(result.text);

    const FontSettings &fontSettings = d->m_document->fontSettings();
    QList<QTextEdit::ExtraSelection> selections;
    QList<const NameMangler *> manglers;
    for (const Snippet::PlaceholderRange &range : result.placeholders) {
        QTextEdit::ExtraSelection selection;
        // Placeholder offsets are relative to the inserted text: with the start at 100, offset 4
        // and length 3 give 104 to 107. The cursors are made before autoIndent() so that Qt shifts
        // them along with the text.
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(start + range.start);
        selection.cursor.setPosition(start + range.start + range.length,
                                     QTextCursor::KeepAnchor);
        selection.format = fontSettings.toTextCharFormat(range.length > 0 ? C_OCCURRENCES
                                                                          : C_OCCURRENCES_RENAME);
        selections.append(selection);
        // One entry per placeholder, so manglers and selections share their index.
        manglers.append(range.mangler);
    }
    // Selects the whole inserted text, so that each of its lines is indented and not just the
    // last.
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    d->m_document->autoIndent(cursor);
    cursor.endEditBlock();

    setExtraSelections(SnippetPlaceHolderSelection, selections);
    d->m_snippetOverlay->setNameManglers(manglers);
    // A snippet without placeholders has no field to select, so the widget's cursor is not set
    // here.
    if (selections.isEmpty())
        return;
    const QTextCursor &first = selections.first().cursor;
    QTextCursor fieldCursor = textCursor();
    fieldCursor.setPosition(first.selectionStart());
    fieldCursor.setPosition(first.selectionEnd(), QTextCursor::KeepAnchor);
    setTextCursor(fieldCursor);
}

} // namespace TextEditor
