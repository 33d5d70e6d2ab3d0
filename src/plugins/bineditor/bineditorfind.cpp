/*
 * Turns text from the find tool bar into byte searches and drives them through the widget one
 * stride at a time. findIncremental() and findStep() choose the origin, startSearch() stores it
 * and find() does the work of one call. After NotYetFound, the next call with the same pattern and
 * flags resumes at m_continuePosition, while another pattern or other flags begin afresh. A final
 * answer sets m_continuePosition back to -1.
 */
#include "bineditorfind.h"

#include "bineditorwidget.h"

namespace BinEditor::Internal {

namespace {

// How far the widget searches in one call.
constexpr int kSearchStride = 1024 * 1024;

// Bytes are searched as Latin-1 text. A character that Latin-1 lacks is in no
// byte; the conversion would put a '?' for it and find question marks.
bool isLatin1(const QString &text)
{
    for (const QChar c : text) {
        // The euro sign, U+20AC, is above 0xff and gets refused; U+00E9 passes and becomes the
        // single byte 0xe9.
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

} // namespace

BinEditorFind::BinEditorFind(BinEditorWidget *widget)
    : m_widget(widget)
{
}

bool BinEditorFind::supportsReplace() const
{
    return false;
}

Core::FindFlags BinEditorFind::supportedFindFlags() const
{
    return Core::FindBackward | Core::FindCaseSensitive;
}

void BinEditorFind::resetIncrementalSearch()
{
    // With both positions at -1, the next findIncremental() takes its origin from the selection
    // and starts a new search.
    m_incrementalStart = -1;
    m_continuePosition = -1;
    m_incrementalWrapped = false;
}

void BinEditorFind::clearHighlights()
{
    m_widget->highlightSearchResults(QByteArray(), QTextDocument::FindFlags());
}

QString BinEditorFind::currentFindString() const
{
    return QString();
}

QString BinEditorFind::completedFindString() const
{
    return QString();
}

void BinEditorFind::highlightAll(const QString &txt, Core::FindFlags findFlags)
{
    if (!isLatin1(txt)) {
        clearHighlights();
        return;
    }
    m_widget->highlightSearchResults(txt.toLatin1(),
                                     Core::textDocumentFlagsForFindFlags(findFlags));
}

void BinEditorFind::startSearch(const QByteArray &pattern, Core::FindFlags findFlags, int origin)
{
    // The origin is kept twice: m_continuePosition moves on with each stride, while m_searchOrigin
    // stays put so that a search that went round knows where to stop.
    m_continuePosition = origin;
    m_searchOrigin = origin;
    m_searchWrapped = false;
    m_searchPattern = pattern;
    m_searchFlags = findFlags;
}

int BinEditorFind::find(const QByteArray &pattern, Core::FindFlags findFlags, bool *wrapped)
{
    *wrapped = false;
    if (pattern.isEmpty()) {
        m_widget->setCursorPosition(m_continuePosition);
        return m_continuePosition;
    }
    const int size = m_widget->rangeSize();
    const bool backward = findFlags & Core::FindBackward;
    const QTextDocument::FindFlags flags = Core::textDocumentFlagsForFindFlags(findFlags);
    // Whether a position lies in the part that this search has covered before
    // it went round the end.
    const auto seenBefore = [this, backward](int position) {
        return backward ? position <= m_searchOrigin : position >= m_searchOrigin;
    };
    int from = m_continuePosition;
    for (;;) {
        int result = -1;
        // An origin outside the data, such as -1 when stepping back from offset 0, skips the
        // widget and goes straight to the turn below.
        if (size > 0 && (backward ? from >= 0 : from < size)) {
            from = qBound(0, from, size - 1);
            result = m_widget->find(pattern, from, flags);
        }
        if (result >= 0) {
            *wrapped = m_searchWrapped;
            return result;
        }
        if (result == -2) {
            // Forward from 0, the next call starts at 1048576. After the turn, a next start at or
            // past the origin means that the rest has been searched already.
            const int next = backward ? from - kSearchStride : from + kSearchStride;
            if (m_searchWrapped && seenBefore(next))
                return -1;
            m_continuePosition = next;
            return -2;
        }
        // Only the true end of the data turns the search round, and only once.
        if (m_searchWrapped)
            return -1;
        m_searchWrapped = true;
        // A forward search that began at 0 has covered everything by now, so it ends here instead
        // of starting over.
        from = backward ? size - 1 : 0;
        if (size <= 0 || seenBefore(from))
            return -1;
    }
}

Core::IFindSupport::Result BinEditorFind::findIncremental(const QString &txt,
                                                          Core::FindFlags findFlags)
{
    if (!isLatin1(txt)) {
        resetIncrementalSearch();
        m_lastPattern.clear();
        clearHighlights();
        return NotFound;
    }
    const QByteArray pattern = txt.toLatin1();
    // Changed text starts from the current selection, so a longer text can still match in the
    // place where the shorter one was found.
    if (pattern != m_lastPattern)
        resetIncrementalSearch();
    m_lastPattern = pattern;
    if (m_incrementalStart < 0)
        m_incrementalStart = m_widget->selectionStart();
    if (m_continuePosition < 0 || pattern != m_searchPattern || findFlags != m_searchFlags)
        startSearch(pattern, findFlags, m_incrementalStart);

    bool wrapped = false;
    const int result = find(pattern, findFlags, &wrapped);
    // The indicator marks a change of the wrapped state, so further hits beyond the turn do not
    // show it again.
    if (result >= 0 && wrapped != m_incrementalWrapped) {
        m_incrementalWrapped = wrapped;
        showWrapIndicator(m_widget);
    }
    if (result >= 0) {
        highlightAll(txt, findFlags);
        m_continuePosition = -1;
        return Found;
    }
    if (result == -2)
        return NotYetFound;
    m_continuePosition = -1;
    m_widget->highlightSearchResults(QByteArray(), QTextDocument::FindFlags());
    return NotFound;
}

Core::IFindSupport::Result BinEditorFind::findStep(const QString &txt, Core::FindFlags findFlags)
{
    if (!isLatin1(txt)) {
        m_continuePosition = -1;
        return NotFound;
    }
    const QByteArray pattern = txt.toLatin1();
    // Read now, because a hit overwrites m_incrementalStart below.
    const bool wasReset = m_incrementalStart < 0;
    // Going backward, the origin lies one before the selection, so that the current match is not
    // found again.
    if (m_continuePosition < 0 || pattern != m_searchPattern || findFlags != m_searchFlags) {
        // Forward from one past the current match, which ends at the cursor.
        const int origin = findFlags & Core::FindBackward ? m_widget->selectionStart() - 1
                                                          : m_widget->cursorPosition() + 1;
        startSearch(pattern, findFlags, origin);
    }

    bool wrapped = false;
    const int result = find(pattern, findFlags, &wrapped);
    if (wrapped)
        showWrapIndicator(m_widget);
    if (result >= 0) {
        // A start that is no longer negative also tells the next step that the highlights are in
        // place.
        m_incrementalStart = result;
        m_continuePosition = -1;
        if (wasReset)
            highlightAll(txt, findFlags);
        return Found;
    }
    if (result == -2)
        return NotYetFound;
    m_continuePosition = -1;
    return NotFound;
}

} // namespace BinEditor::Internal
