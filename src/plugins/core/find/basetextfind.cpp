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

    QPointer<QPlainTextEdit> m_editor;
    QPointer<QWidget> m_widget;
    QTextCursor m_findScopeStart;
    QTextCursor m_findScopeEnd;
    int m_findScopeVerticalBlockSelectionFirstColumn = -1;
    int m_findScopeVerticalBlockSelectionLastColumn = -1;
    int m_incrementalStartPos = -1;
    bool m_incrementalWrappedState = false;
};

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
    if (findFlags & FindRegularExpression)
        return Utils::expandRegExpReplacement(after, regexp.capturedTexts());
    if (findFlags & FindPreserveCase)
        return Utils::matchCaseReplacement(matchedText, after);
    return after;
}

static bool spansSeveralBlocks(const QTextCursor &cursor)
{
    return cursor.block() != cursor.document()->findBlock(cursor.anchor());
}

BaseTextFind::BaseTextFind(QPlainTextEdit *editor)
    : d(new BaseTextFindPrivate(editor))
{
}

BaseTextFind::~BaseTextFind()
{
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
}

void BaseTextFind::clearHighlights()
{
    highlightAll(QString(), FindFlags());
}

QString BaseTextFind::currentFindString() const
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return QString();
    if (cursor.hasSelection() && spansSeveralBlocks(cursor))
        return QString();
    if (cursor.hasSelection())
        return cursor.selectedText();
    if (cursor.atBlockEnd())
        return QString();
    cursor.movePosition(QTextCursor::StartOfWord);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    const QString word = cursor.selectedText();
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
    if (d->m_incrementalStartPos < 0)
        d->m_incrementalStartPos = cursor.selectionStart();
    cursor.setPosition(d->m_incrementalStartPos);
    bool wrapped = false;
    const bool found = find(txt, findFlags, cursor, &wrapped);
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
    if (!regexp.exactMatch(selected))
        return cursor;
    const QString realAfter = replacementText(regexp, selected, after, findFlags);
    const int start = cursor.selectionStart();
    cursor.insertText(realAfter);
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
    editCursor.beginEditBlock();
    const QTextDocument::FindFlags options = textDocumentFlagsForFindFlags(findFlags);
    QRegExp regexp = regExpFromFlags(before, findFlags);
    QTextCursor found = findOne(regexp, editCursor, options);
    bool first = true;
    int count = 0;
    while (!found.isNull()) {
        if (hasScope && (found.selectionStart() < d->m_findScopeStart.position()
                         || found.selectionEnd() > d->m_findScopeEnd.position())) {
            break;
        }
        // An empty match at the place of the last replacement would match
        // there for ever: step over one character instead.
        if (found == editCursor && !first) {
            if (editCursor.atEnd())
                break;
            QTextCursor next = editCursor;
            next.movePosition(QTextCursor::NextCharacter);
            found = findOne(regexp, next, options);
            continue;
        }
        ++count;
        editCursor.setPosition(found.selectionStart());
        editCursor.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        const QString matched = found.selectedText();
        regexp.exactMatch(matched);
        editCursor.insertText(replacementText(regexp, matched, after, findFlags));
        found = findOne(regexp, editCursor, options);
        first = false;
    }
    editCursor.endEditBlock();
    return count;
}

bool BaseTextFind::find(const QString &txt, FindFlags findFlags, QTextCursor start, bool *wrapped)
{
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

QTextCursor BaseTextFind::findOne(const QRegExp &expr, const QTextCursor &from,
                                  QTextDocument::FindFlags options) const
{
    QTextDocument *doc = document();
    if (!doc)
        return QTextCursor();
    QTextCursor candidate = doc->find(expr, from, options);
    if (candidate.isNull() || d->m_findScopeVerticalBlockSelectionFirstColumn < 0)
        return candidate;
    // A block scope: only the editor knows which matches lie in its columns.
    while (!candidate.isNull() && inScope(candidate.selectionStart(), candidate.selectionEnd())) {
        bool inVerticalScope = false;
        QMetaObject::invokeMethod(d->m_widget, "inFindScope", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, inVerticalScope),
                                  Q_ARG(QTextCursor, candidate));
        if (inVerticalScope)
            return candidate;
        QTextCursor next = doc->find(expr, candidate, options);
        if (next == candidate) {
            if (!next.movePosition((options & QTextDocument::FindBackward)
                                       ? QTextCursor::PreviousCharacter
                                       : QTextCursor::NextCharacter)) {
                return QTextCursor();
            }
            next = doc->find(expr, next, options);
        }
        candidate = next;
    }
    return candidate;
}

bool BaseTextFind::inScope(int startPosition, int endPosition) const
{
    if (d->m_findScopeStart.isNull())
        return true;
    return startPosition >= d->m_findScopeStart.position()
           && endPosition <= d->m_findScopeEnd.position();
}

void BaseTextFind::defineFindScope()
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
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
    if (d->m_editor->metaObject()->indexOfProperty("verticalBlockSelectionFirstColumn") >= 0) {
        d->m_findScopeVerticalBlockSelectionFirstColumn
            = d->m_editor->property("verticalBlockSelectionFirstColumn").toInt();
        d->m_findScopeVerticalBlockSelectionLastColumn
            = d->m_editor->property("verticalBlockSelectionLastColumn").toInt();
    }
    emit findScopeChanged(d->m_findScopeStart, d->m_findScopeEnd,
                          d->m_findScopeVerticalBlockSelectionFirstColumn,
                          d->m_findScopeVerticalBlockSelectionLastColumn);
    cursor.setPosition(d->m_findScopeStart.position());
    setTextCursor(cursor);
}

void BaseTextFind::clearFindScope()
{
    d->m_findScopeStart = QTextCursor();
    d->m_findScopeEnd = QTextCursor();
    d->m_findScopeVerticalBlockSelectionFirstColumn = -1;
    d->m_findScopeVerticalBlockSelectionLastColumn = -1;
    emit findScopeChanged(d->m_findScopeStart, d->m_findScopeEnd,
                          d->m_findScopeVerticalBlockSelectionFirstColumn,
                          d->m_findScopeVerticalBlockSelectionLastColumn);
}

} // namespace Core
