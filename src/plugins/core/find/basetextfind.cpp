/*
 * Searches and replaces text in a QPlainTextEdit by computing text cursors and handing the result
 * back as the edit's own cursor. Single steps pass through find(), which adds wrapping and the
 * scope limits, then findOne(), which filters by column, then findInDocument(), which chooses
 * between the document's search and a kept copy of the text; replaceAll() enters at findOne().
 * Between these functions a null cursor means no match. The scope, the start of an incremental
 * find and the text copy are shared state in the private struct, and the copy is dropped once the
 * document's revision moves on.
 */
#include "basetextfind.h"

#include <utils/filesearch.h>
#include <utils/orbassert.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QRegExp>
#include <QTextBlock>

namespace Core {

struct BaseTextFindPrivate
{
    explicit BaseTextFindPrivate(QPlainTextEdit *editor) : m_editor(editor), m_widget(editor) {}

    // Guarded, since the edit may be destroyed first; textCursor() then gives a null cursor, which
    // callers test before going on.
    QPointer<QPlainTextEdit> m_editor;
    QPointer<QWidget> m_widget;
    // A null start cursor means that there is no scope. Start and end are set and cleared
    // together, and being cursors they move along with edits to the document.
    QTextCursor m_findScopeStart;
    QTextCursor m_findScopeEnd;
    // Below zero the scope is a plain range of text; from zero on, findOne() also asks the edit
    // about each match.
    int m_findScopeVerticalBlockSelectionFirstColumn = -1;
    int m_findScopeVerticalBlockSelectionLastColumn = -1;
    // Where the typed text is searched from; -1 lets the next findIncremental() take it from the
    // cursor.
    int m_incrementalStartPos = -1;
    bool m_incrementalWrappedState = false;

    // The document's text, kept between the keystrokes of an incremental
    // find: walking a large document block by block copies every block.
    QPointer<QTextDocument> m_plainTextDocument;
    // The connected lambda has no receiver object that would end the connection, so the handle is
    // needed to cut it.
    QMetaObject::Connection m_plainTextConnection;
    QString m_plainText;
    QString m_foldedText;
    bool m_plainTextValid = false;
    // The revision the copy was made at; a different one now means that the copy is stale.
    int m_plainTextRevision = -1;
    // The revision as of the last change signal. An open edit block has
    // raised the revision but signals its changes only when it closes.
    int m_signalledRevision = -1;
    bool m_replacingAll = false;  // every replacement would renew the copy
};

// What QTextDocument::find gives for a fixed string, on the document's text:
// a match never spans blocks, so positions and word boundaries agree.
// Without case, the folded text is searched with the folded pattern: simple
// case folding keeps positions, and it is what a search without case
// compares, while folding every character again per search is slow.
static int findFixedString(const QString &text, const QString &foldedText, const QRegExp &expr,
                           int from, QTextDocument::FindFlags options)
{
    // Equal lengths are the condition for using an index into the folded text as an index into the
    // original. Otherwise, as when findNearby() passes no folded text, the comparison itself
    // ignores case.
    const bool folded = expr.caseSensitivity() == Qt::CaseInsensitive
                        && foldedText.size() == text.size();
    const QString pattern = folded ? expr.pattern().toCaseFolded() : expr.pattern();
    const QString &haystack = folded ? foldedText : text;
    const Qt::CaseSensitivity cs = folded ? Qt::CaseSensitive : expr.caseSensitivity();
    const bool backward = options & QTextDocument::FindBackward;
    // Backwards a match has to start before from: with from 10, the last start to try is 9. From 0
    // there is nothing left to try.
    int offset = from;
    if (backward && --offset < 0)
        return -1;
    // The test for a negative offset matters going backwards: a rejected match at 0 gives -1,
    // which lastIndexOf() would take as the last character.
    while (offset >= 0 && offset <= text.size()) {
        const int index = backward ? haystack.lastIndexOf(pattern, offset, cs)
                                   : haystack.indexOf(pattern, offset, cs);
        if (index < 0)
            return -1;
        if (options & QTextDocument::FindWholeWords) {
            const int end = index + pattern.size();
            // Looks at the characters on both sides of the match; the edges of the text count as
            // word boundaries. For "foo" in "foo foobar foo" searched from 4, the match at 4 is
            // followed by "b", so the search goes on at 8 and returns 11.
            if ((index > 0 && text.at(index - 1).isLetterOrNumber())
                || (end < text.size() && text.at(end).isLetterOrNumber())) {
                offset = backward ? index - 1 : end + 1;
                continue;
            }
        }
        return index;
    }
    return -1;
}

// Whole words and direction are not part of the expression; they travel separately as document
// find flags.
static QRegExp regExpFromFlags(const QString &txt, FindFlags findFlags)
{
    return QRegExp(txt,
                   (findFlags & FindCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive,
                   (findFlags & FindRegularExpression) ? QRegExp::RegExp : QRegExp::FixedString);
}

// The text that replaces the match regexp has just matched exactly.
static QString replacementText(const QRegExp &regexp, const QString &matchedText,
                               const QString &after, FindFlags findFlags)
{
    // Regular expressions come first: with both flags set, the captures are expanded and the case
    // of the match is not carried over. The captures are those of the caller's last exactMatch().
    if (findFlags & FindRegularExpression)
        return Utils::expandRegExpReplacement(after, regexp.capturedTexts());
    if (findFlags & FindPreserveCase)
        return Utils::matchCaseReplacement(matchedText, after);
    return after;
}

static bool spansSeveralBlocks(const QTextCursor &cursor)
{
    // Compares the blocks at the two ends of the selection, position and anchor. The cursor must
    // not be null, as its document is used.
    return cursor.block() != cursor.document()->findBlock(cursor.anchor());
}

BaseTextFind::BaseTextFind(QPlainTextEdit *editor)
    : d(new BaseTextFindPrivate(editor))
{
}

BaseTextFind::~BaseTextFind()
{
    // The document can outlive this object, and the connected lambda reads d, so the connection
    // has to go before d does.
    QObject::disconnect(d->m_plainTextConnection);
    delete d;
}

QTextCursor BaseTextFind::textCursor() const
{
    ORB_ASSERT(d->m_editor, return QTextCursor());
    return d->m_editor->textCursor();
}

void BaseTextFind::setTextCursor(const QTextCursor &cursor)
{
    ORB_ASSERT(d->m_editor, return);
    d->m_editor->setTextCursor(cursor);
}

QTextDocument *BaseTextFind::document() const
{
    ORB_ASSERT(d->m_editor, return nullptr);
    return d->m_editor->document();
}

bool BaseTextFind::isReadOnly() const
{
    ORB_ASSERT(d->m_editor, return true);
    return d->m_editor->isReadOnly();
}

bool BaseTextFind::supportsReplace() const
{
    return !isReadOnly();
}

FindFlags BaseTextFind::supportedFindFlags() const
{
    return FindBackward | FindCaseSensitive | FindRegularExpression | FindWholeWords
           | FindPreserveCase;
}

void BaseTextFind::resetIncrementalSearch()
{
    d->m_incrementalStartPos = -1;
    d->m_incrementalWrappedState = false;
    // A search starts: copy the text now rather than on a keystroke.
    if (QTextDocument *doc = document())
        updateTextCopy(doc, true);
}

void BaseTextFind::clearHighlights()
{
    // An empty text is the request to remove the highlights.
    highlightAll(QString(), FindFlags());
}

QString BaseTextFind::currentFindString() const
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return QString();
    // A selection across lines is no useful search text; defineFindScope() takes such a selection
    // as the scope instead.
    if (cursor.hasSelection() && spansSeveralBlocks(cursor))
        return QString();
    if (cursor.hasSelection())
        return cursor.selectedText();
    if (cursor.atBlockEnd())
        return QString();
    // This moves a copy of the cursor, so the edit's own cursor and selection stay as they are.
    cursor.movePosition(QTextCursor::StartOfWord);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    const QString word = cursor.selectedText();
    // The word movement can also select punctuation or spaces, so the result counts only if it
    // consists of letters, digits and underscores.
    for (const QChar c : word) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QString();
    }
    return word;
}

QString BaseTextFind::completedFindString() const
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return QString();
    // Drops the selection but keeps its start, then extends to the end of the word: with "fo"
    // selected in "foobar" the result is "foobar".
    cursor.setPosition(cursor.selectionStart());
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void BaseTextFind::highlightAll(const QString &txt, FindFlags findFlags)
{
    emit highlightAllRequested(txt, findFlags);
}

IFindSupport::Result BaseTextFind::findIncremental(const QString &txt, FindFlags findFlags)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return NotFound;
    // The start is fixed at the first keystroke, so longer text is searched from the same place
    // and not from behind the last match. With the cursor at 10, "a" may select 12, and "ab" is
    // searched from 10 again.
    if (d->m_incrementalStartPos < 0)
        d->m_incrementalStartPos = cursor.selectionStart();
    cursor.setPosition(d->m_incrementalStartPos);
    bool wrapped = false;
    const bool found = find(txt, findFlags, cursor, &wrapped);
    // The indicator appears when the wrapped state changes, not on each keystroke that still finds
    // a wrapped match.
    if (found && wrapped != d->m_incrementalWrappedState) {
        d->m_incrementalWrappedState = wrapped;
        showWrapIndicator(d->m_widget);
    }
    if (found)
        highlightAll(txt, findFlags);
    else
        highlightAll(QString(), FindFlags());
    return found ? Found : NotFound;
}

IFindSupport::Result BaseTextFind::findStep(const QString &txt, FindFlags findFlags)
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return NotFound;
    bool wrapped = false;
    const bool found = find(txt, findFlags, cursor, &wrapped);
    if (wrapped)
        showWrapIndicator(d->m_widget);
    if (found) {
        // Text typed after a step is searched from the match just reached, with the wrapped state
        // starting afresh.
        d->m_incrementalStartPos = textCursor().selectionStart();
        d->m_incrementalWrappedState = false;
    }
    return found ? Found : NotFound;
}

void BaseTextFind::replace(const QString &before, const QString &after, FindFlags findFlags)
{
    const QTextCursor cursor = replaceInternal(before, after, findFlags);
    if (!cursor.isNull())
        setTextCursor(cursor);
}

QTextCursor BaseTextFind::replaceInternal(const QString &before, const QString &after,
                                          FindFlags findFlags)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return cursor;
    QRegExp regexp = regExpFromFlags(before, findFlags);
    const QString selected = cursor.selectedText();
    // Replaces only when the whole selection matches. Otherwise the cursor comes back unchanged,
    // and replaceStep() simply goes on to the next match. A successful exactMatch() also sets the
    // captures that replacementText() reads.
    if (!regexp.exactMatch(selected))
        return cursor;
    const QString realAfter = replacementText(regexp, selected, after, findFlags);
    const int start = cursor.selectionStart();
    cursor.insertText(realAfter);
    // Inserting leaves the cursor behind the new text, right for going forward. Backwards it must
    // stand before that text, or the next search could match inside the replacement.
    if (findFlags & FindBackward)
        cursor.setPosition(start);
    return cursor;
}

bool BaseTextFind::replaceStep(const QString &before, const QString &after, FindFlags findFlags)
{
    const QTextCursor cursor = replaceInternal(before, after, findFlags);
    if (cursor.isNull())
        return false;
    bool wrapped = false;
    const bool found = find(before, findFlags, cursor, &wrapped);
    if (wrapped)
        showWrapIndicator(d->m_widget);
    // False means that no further match was found; the selected one may still have been replaced.
    return found;
}

int BaseTextFind::replaceAll(const QString &before, const QString &after, FindFlags findFlags)
{
    // Starting at the scope or document start, only a forward walk can find
    // anything; the tool bar passes on the direction of its last step.
    findFlags &= ~FindBackward;
    QTextCursor editCursor = textCursor();
    if (editCursor.isNull())
        return 0;
    const bool hasScope = !d->m_findScopeStart.isNull();
    if (hasScope)
        editCursor.setPosition(d->m_findScopeStart.position());
    else
        editCursor.movePosition(QTextCursor::Start);
    // Sends the searches below to the document's own search; it has to be reset before returning,
    // or later searches would go on without the copy.
    d->m_replacingAll = true;
    const QTextDocument::FindFlags options = textDocumentFlagsForFindFlags(findFlags);
    QRegExp regexp = regExpFromFlags(before, findFlags);
    QTextCursor found = findOne(regexp, editCursor, options);
    bool first = true;
    int count = 0;
    while (!found.isNull()) {
        // Matches come in ascending order, so the first one past the scope ends the loop. The
        // scope end moves with the edits: replacing "ab" by "abc" once turns an end of 100 into
        // 101.
        if (hasScope && (found.selectionStart() < d->m_findScopeStart.position()
                         || found.selectionEnd() > d->m_findScopeEnd.position())) {
            break;
        }
        // An empty match at the place of the last replacement would match
        // there for ever: step over one character instead.
        if (found == editCursor && !first) {
            if (editCursor.atEnd())
                break;
            // Comparing cursors compares their positions, and the position of a match is its end,
            // so equality above means an empty match. Replacing x* by "-" in "abc" first gives
            // "-abc"; the empty match behind the dash is passed over and the next dash goes before
            // "b".
            QTextCursor next = editCursor;
            next.movePosition(QTextCursor::NextCharacter);
            found = findOne(regexp, next, options);
            continue;
        }
        editCursor.setPosition(found.selectionStart());
        // The undo step puts the cursor where its block began: at the first
        // change, not at the start, whose line would also count as changed.
        if (count++ == 0)
            editCursor.beginEditBlock();
        editCursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        const QString matched = found.selectedText();
        // Called for its side effect: it sets the captures that replacementText() expands.
        regexp.exactMatch(matched);
        editCursor.insertText(replacementText(regexp, matched, after, findFlags));
        // The search resumes behind the inserted text, so replacing "a" by "aa" does not match its
        // own result.
        found = findOne(regexp, editCursor, options);
        first = false;
    }
    d->m_replacingAll = false;
    // The edit block was opened at the first replacement, so without one there is none to close.
    if (count > 0)
        editCursor.endEditBlock();
    return count;
}

// Takes start by value and moves it freely to wrap around. The edit's cursor changes only on
// success, and wrapped is set on each path, so it must not be null.
bool BaseTextFind::find(const QString &txt, FindFlags findFlags, QTextCursor start, bool *wrapped)
{
    // Empty text counts as found. When the typed text is erased, this puts the cursor back where
    // the incremental find started.
    if (txt.isEmpty()) {
        setTextCursor(start);
        *wrapped = false;
        return true;
    }
    const QRegExp regexp = regExpFromFlags(txt, findFlags);
    const QTextDocument::FindFlags options = textDocumentFlagsForFindFlags(findFlags);
    const bool backward = findFlags & FindBackward;
    QTextCursor found = findOne(regexp, start, options);
    *wrapped = false;

    if (d->m_findScopeStart.isNull()) {
        if (found.isNull()) {
            start.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
            found = findOne(regexp, start, options);
            if (found.isNull())
                return false;
            *wrapped = true;
        }
    } else if (found.isNull() || !inScope(found.selectionStart(), found.selectionEnd())) {
        // A match outside the scope is treated like none, and the search restarts at the scope's
        // edge. With a scope from 100 to 200, a forward match at 250 leads to a second search from
        // 100; if that leaves the scope too, nothing is found.
        start.setPosition(backward ? d->m_findScopeEnd.position()
                                   : d->m_findScopeStart.position());
        found = findOne(regexp, start, options);
        if (found.isNull() || !inScope(found.selectionStart(), found.selectionEnd()))
            return false;
        *wrapped = true;
    }
    setTextCursor(found);
    return true;
}

// The first match within about this many characters of the cursor, searched
// block by block; -1 when there is none that near.
static const int kNearbyCharacters = 65536;

static int findNearby(const QTextDocument *doc, const QRegExp &expr, int position,
                      QTextDocument::FindFlags options)
{
    const bool backward = options & QTextDocument::FindBackward;
    // A backward match starts before position, so the block to begin with is the one holding the
    // character before it. At position 0 the lower bound keeps the block lookup valid.
    QTextBlock block = doc->findBlock(backward ? qMax(0, position - 1) : position);
    int from = position - block.position();
    int searched = 0;
    while (block.isValid() && searched < kNearbyCharacters) {
        QString text = block.text();
        // toPlainText() turns non-breaking spaces into plain ones, and this gives the block the
        // same form, so both ways of searching agree. One character replaces one, so positions
        // hold.
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        const int index = findFixedString(text, QString(), expr, from, options);
        if (index >= 0)
            return block.position() + index;
        // The limit is checked between blocks, so a block once begun is searched to its end,
        // however long it is.
        searched += block.length();
        block = backward ? block.previous() : block.next();
        from = backward ? block.length() : 0;
    }
    return -1;
}

// Keeps the document's text (and its case-folded form, which a search
// without case reads) until the document changes; fills it only when asked.
void BaseTextFind::updateTextCopy(QTextDocument *doc, bool fill) const
{
    // On first use, or when the edit has been given another document, the change connection moves
    // over and any copy of the former text stops counting.
    if (d->m_plainTextDocument != doc) {
        QObject::disconnect(d->m_plainTextConnection);
        d->m_plainTextDocument = doc;
        d->m_plainTextValid = false;
        d->m_signalledRevision = doc->revision();
        d->m_plainTextConnection = QObject::connect(doc, &QTextDocument::contentsChange, [this] {
            // Recorded even without a copy, because textCopyCanBeKept() compares against it before
            // one is made.
            d->m_signalledRevision = d->m_plainTextDocument->revision();
            if (!d->m_plainTextValid)
                return;
            d->m_plainTextValid = false;
            d->m_plainText.clear();
            d->m_foldedText.clear();
        });
    }
    // Catches changes that have raised the revision but not been signalled yet, as inside an open
    // edit block.
    if (d->m_plainTextValid && doc->revision() != d->m_plainTextRevision) {
        d->m_plainTextValid = false;
        d->m_plainText.clear();
        d->m_foldedText.clear();
    }
    // Without fill the call only drops a stale copy. Even with fill no copy may result, so callers
    // check m_plainTextValid or textCopyCanBeKept().
    if (!fill || d->m_plainTextValid || !textCopyCanBeKept(doc))
        return;
    d->m_plainText = doc->toPlainText();
    d->m_foldedText = d->m_plainText.toCaseFolded();
    d->m_plainTextValid = true;
    d->m_plainTextRevision = doc->revision();
}

// Inside an open edit block a change neither signals nor raises the
// revision again, so a copy made there could not tell it is stale.
bool BaseTextFind::textCopyCanBeKept(const QTextDocument *doc) const
{
    // With 7 signalled and 8 the current revision, an edit block is still open and the answer is
    // no until its changes are signalled.
    return doc->revision() == d->m_signalledRevision;
}

QTextCursor BaseTextFind::findInDocument(const QRegExp &expr, const QTextCursor &from,
                                         QTextDocument::FindFlags options) const
{
    QTextDocument *doc = document();
    // The copy joins blocks with line feeds, where the document's search
    // looks at one block at a time and so never matches a line break.
    const QString &pattern = expr.pattern();
    // Regular expressions, empty patterns, a running replaceAll() and patterns with line breaks
    // all go to the document's own search.
    if (expr.patternSyntax() != QRegExp::FixedString || expr.isEmpty() || d->m_replacingAll
        || pattern.contains(QLatin1Char('\n')) || pattern.contains(QChar::LineSeparator)
        || pattern.contains(QChar::ParagraphSeparator)) {
        return doc->find(expr, from, options);
    }
    updateTextCopy(doc, false);
    if (!d->m_plainTextValid && !textCopyCanBeKept(doc))
        return doc->find(expr, from, options);
    // Starts at the far edge of the selection in the search direction, so the current match is not
    // found again. With 10 to 13 selected, forward starts at 13 and backward looks for starts
    // below 10.
    const int position = from.isNull() ? 0
                         : (options & QTextDocument::FindBackward) ? from.selectionStart()
                                                                   : from.selectionEnd();
    const auto cursorAt = [doc, &expr](int index) {
        QTextCursor found(doc);
        found.setPosition(index);
        // The anchor stays at the start and the position goes to the end, so the match is
        // selected. A fixed string matches exactly its own length.
        found.setPosition(index + expr.pattern().size(), QTextCursor::KeepAnchor);
        return found;
    };
    if (!d->m_plainTextValid) {
        // Most matches lie near the cursor: look there block by block before
        // copying the whole document.
        const int nearby = findNearby(doc, expr, position, options);
        if (nearby >= 0)
            return cursorAt(nearby);
        // The check above has ruled out an open edit block, so this call does leave a valid copy
        // for the search below.
        updateTextCopy(doc, true);
    }
    const int index = findFixedString(d->m_plainText, d->m_foldedText, expr, position, options);
    return index < 0 ? QTextCursor() : cursorAt(index);
}

QTextCursor BaseTextFind::findOne(const QRegExp &expr, const QTextCursor &from,
                                  QTextDocument::FindFlags options) const
{
    QTextDocument *doc = document();
    if (!doc)
        return QTextCursor();
    QTextCursor candidate = findInDocument(expr, from, options);
    if (candidate.isNull() || d->m_findScopeVerticalBlockSelectionFirstColumn < 0)
        return candidate;
    // A block scope: only the editor knows which matches lie in its columns.
    while (!candidate.isNull() && inScope(candidate.selectionStart(), candidate.selectionEnd())) {
        bool inVerticalScope = false;
        // Called by name, so this code needs no knowledge of the edit's class. The direct
        // connection makes the answer available at once; if the call fails, the match counts as
        // outside the columns.
        QMetaObject::invokeMethod(d->m_widget, "inFindScope", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, inVerticalScope),
                                  Q_ARG(QTextCursor, candidate));
        if (inVerticalScope)
            return candidate;
        QTextCursor next = findInDocument(expr, candidate, options);
        // An empty match can be found at the same place again, so the search moves on by one
        // character. If the cursor cannot move, the document's edge is reached and there is no
        // match.
        if (next == candidate) {
            if (!next.movePosition((options & QTextDocument::FindBackward)
                                       ? QTextCursor::PreviousCharacter
                                       : QTextCursor::NextCharacter)) {
                return QTextCursor();
            }
            next = findInDocument(expr, next, options);
        }
        candidate = next;
    }
    return candidate;
}

bool BaseTextFind::inScope(int startPosition, int endPosition) const
{
    if (d->m_findScopeStart.isNull())
        return true;
    // Both edges belong to the scope: with 100 to 200, a match from 195 to 200 lies inside and one
    // from 199 to 202 does not.
    return startPosition >= d->m_findScopeStart.position()
           && endPosition <= d->m_findScopeEnd.position();
}

void BaseTextFind::defineFindScope()
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
    // Without a selection over several lines, asking for a scope removes the existing one.
    if (!cursor.hasSelection() || !spansSeveralBlocks(cursor)) {
        clearFindScope();
        return;
    }
    d->m_findScopeStart = QTextCursor(document());
    d->m_findScopeStart.setPosition(qMax(0, cursor.selectionStart()));
    d->m_findScopeEnd = QTextCursor(document());
    d->m_findScopeEnd.setPosition(cursor.selectionEnd());
    d->m_findScopeVerticalBlockSelectionFirstColumn = -1;
    d->m_findScopeVerticalBlockSelectionLastColumn = -1;
    // Looked up by name: an edit without this property keeps -1 in both columns and gets a plain
    // range as its scope.
    if (d->m_editor->metaObject()->indexOfProperty("verticalBlockSelectionFirstColumn") >= 0) {
        d->m_findScopeVerticalBlockSelectionFirstColumn
            = d->m_editor->property("verticalBlockSelectionFirstColumn").toInt();
        d->m_findScopeVerticalBlockSelectionLastColumn
            = d->m_editor->property("verticalBlockSelectionLastColumn").toInt();
    }
    emit findScopeChanged(d->m_findScopeStart, d->m_findScopeEnd,
                          d->m_findScopeVerticalBlockSelectionFirstColumn,
                          d->m_findScopeVerticalBlockSelectionLastColumn);
    // Removes the selection and puts the cursor at the scope's start, so the next forward search
    // begins inside it.
    cursor.setPosition(d->m_findScopeStart.position());
    setTextCursor(cursor);
}

void BaseTextFind::clearFindScope()
{
    // The null cursors are what find() and inScope() read as no scope, and the signal passes them
    // on to the edit.
    d->m_findScopeStart = QTextCursor();
    d->m_findScopeEnd = QTextCursor();
    d->m_findScopeVerticalBlockSelectionFirstColumn = -1;
    d->m_findScopeVerticalBlockSelectionLastColumn = -1;
    emit findScopeChanged(d->m_findScopeStart, d->m_findScopeEnd,
                          d->m_findScopeVerticalBlockSelectionFirstColumn,
                          d->m_findScopeVerticalBlockSelectionLastColumn);
}

} // namespace Core
