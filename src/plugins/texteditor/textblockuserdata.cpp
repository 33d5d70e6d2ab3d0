/*
 * Keeps the editor's data for a text block and searches the recorded parentheses across blocks.
 * Setters replace or free what the block owns, and the destructor unhooks the block from its
 * marks, their document and the layout's folded blocks. The static searches take a cursor, get its
 * block's list through searchableParentheses() and walk from block to block, counting nested pairs
 * until one parenthesis is left over. They rely on the lists being in ascending position, and they
 * report by moving the cursor, whose position stays as it was when nothing is found.
 */
#include "textblockuserdata.h"

#include "textdocument.h"
#include "textdocumentlayout.h"
#include "textmark.h"

#include <QTextBlock>

#include <algorithm>

namespace TextEditor {

CodeFormatterData::~CodeFormatterData() = default;

// Bit-fields take no default initialiser in the class before C++20, so they are set here. Their
// widths limit the setters: the lexer state has 8 bits, so 256 would read back as 0.
TextBlockUserData::TextBlockUserData()
    : m_foldingIndent(0)
    , m_folded(false)
    , m_ifdefedOut(false)
    , m_lexerState(0)
    , m_foldingStartIncluded(false)
    , m_foldingEndIncluded(false)
    , m_formatsInLayout(false)
{}

// Marks still here lose their document with the block that held them.
TextBlockUserData::~TextBlockUserData()
{
    // A list emptied by documentClosing() makes this loop do nothing, which is how marks outlive
    // their blocks during a reload.
    for (TextMark *mark : qAsConst(m_marks)) {
        // The document is asked for before it is reset below; afterwards the mark could no longer
        // lead to the cache that lists it.
        if (TextDocument *document = mark->baseTextDocument())
            document->removeMarkFromMarksCache(mark);
        mark->setBaseTextDocument(nullptr);
        mark->removedFromEditor();
    }
    // The layout keeps plain pointers to its folded blocks, so this one has to leave before it
    // dangles.
    if (m_foldedIn)
        m_foldedIn->m_foldedBlocks.remove(this);
    delete m_codeFormatterData;
}

void TextBlockUserData::addMark(TextMark *mark)
{
    // Keeps the list in ascending priority, with a new mark after those of equal priority: adding
    // a 2 to 1, 2, 2, 3 inserts it at index 3.
    int i = 0;
    while (i < m_marks.size() && m_marks.at(i)->priority() <= mark->priority())
        ++i;
    m_marks.insert(i, mark);
}

bool TextBlockUserData::removeMark(TextMark *mark)
{
    // Only the block's own list changes. The mark's document pointer and the document's cache are
    // the caller's to update, as TextDocument::removeMark() does.
    return m_marks.removeAll(mark) > 0;
}

TextMarks TextBlockUserData::documentClosing()
{
    // Copied first because the list is cleared before the marks are returned. The marks stay in
    // the document's cache, and with a null document they can be added to a block again.
    const TextMarks marks = m_marks;
    for (TextMark *mark : marks)
        mark->setBaseTextDocument(nullptr);
    m_marks.clear();
    return marks;
}

bool TextBlockUserData::setIfdefedOut()
{
    // The result tells whether the flag changed: a second call in a row returns false, so a caller
    // can skip updates.
    const bool wasClear = !m_ifdefedOut;
    m_ifdefedOut = true;
    return wasClear;
}

bool TextBlockUserData::clearIfdefedOut()
{
    const bool wasSet = m_ifdefedOut;
    m_ifdefedOut = false;
    return wasSet;
}

int TextBlockUserData::braceDepthDelta() const
{
    // Folding markers count like braces and round parentheses do not: "} else {" gives 0 and
    // "f({[" gives 2. The character decides here, not the recorded type.
    int delta = 0;
    for (const Parenthesis &p : m_parentheses) {
        switch (p.chr.unicode()) {
        case '{': case '[': case '+':
            ++delta;
            break;
        case '}': case ']': case '-':
            --delta;
            break;
        default:
            break;
        }
    }
    return delta;
}

void TextBlockUserData::setCodeFormatterData(CodeFormatterData *data)
{
    // Passing the pointer already held must not free it. A null pointer frees the old data and
    // leaves none.
    if (m_codeFormatterData != data)
        delete m_codeFormatterData;
    m_codeFormatterData = data;
}

void TextBlockUserData::setParentheses(const Parentheses &parentheses)
{
    // Highlighters build the list with room to spare; the block keeps it long.
    m_parentheses = parentheses;
    m_parentheses.squeeze();
}

void TextBlockUserData::setFormatSpans(const FormatSpan *spans, int count)
{
    // The array is reused while the count stays the same. Otherwise it is freed before the copy,
    // so the spans passed in must not be this block's own array then. A count of 0 leaves a null
    // array and copies nothing.
    if (count != m_formatSpanCount) {
        m_formatSpans.reset(count > 0 ? new FormatSpan[size_t(count)] : nullptr);
        m_formatSpanCount = count;
    }
    std::copy(spans, spans + count, m_formatSpans.get());
}

// Parenthesis searches see only blocks that have parentheses and are not
// ifdefed out.
static const Parentheses *searchableParentheses(const QTextBlock &block)
{
    // The cast is unchecked: user data set on a block of these documents has to be a
    // TextBlockUserData. The returned pointer is into that data and lasts only until the block's
    // parentheses change.
    const auto data = static_cast<const TextBlockUserData *>(block.userData());
    if (!data || data->ifdefedOut() || !data->hasParentheses())
        return nullptr;
    return &data->parentheses();
}

static bool isBlockBrace(QChar c)
{
    // Square brackets are left out here, although braceDepthDelta() counts them.
    return c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('+')
        || c == QLatin1Char('-');
}

static bool isPartner(QChar open, QChar close)
{
    // An opening character not listed accepts any closing one, so a highlighter can record other
    // pairs without a Mismatch.
    switch (open.unicode()) {
    case '{': return close == QLatin1Char('}');
    case '(': return close == QLatin1Char(')');
    case '[': return close == QLatin1Char(']');
    case '+': return close == QLatin1Char('-');
    default: return true;
    }
}

TextBlockUserData::MatchType TextBlockUserData::checkOpenParenthesis(QTextCursor *cursor, QChar c)
{
    QTextBlock block = cursor->block();
    const Parentheses *parens = searchableParentheses(block);
    if (!parens)
        return NoMatch;
    // The cursor stands directly before the opening parenthesis: in a block starting at 100, a
    // cursor at 104 looks for the entry with position 4.
    const int offset = cursor->position() - block.position();
    int i = 0;
    while (i < parens->size() && parens->at(i).pos != offset)
        ++i;
    if (i == parens->size())
        return NoMatch;

    // Nesting goes by type alone, whatever the characters. In "(a(b)c)" from 0, the one opened at
    // 2 raises the count, the one closed at 4 lowers it, and the one closed at 6 is the partner.
    int ignore = 0;
    ++i;
    while (true) {
        for (; i < parens->size(); ++i) {
            const Parenthesis &p = parens->at(i);
            if (p.type == Parenthesis::Opened) {
                ++ignore;
            } else if (ignore > 0) {
                --ignore;
            } else {
                // The anchor is dropped at the opening parenthesis, so the selection takes in both
                // ends, 0 to 7 in "(a(b)c)". A Mismatch selects as well, which lets the caller
                // show the wrong pair.
                cursor->clearSelection();
                cursor->setPosition(block.position() + p.pos + 1, QTextCursor::KeepAnchor);
                return isPartner(c, p.chr) ? Match : Mismatch;
            }
        }
        // The condition also fetches the next list, so the outer loop resumes with a non-empty one
        // or the search ends at the last block.
        do {
            block = block.next();
            if (!block.isValid())
                return NoMatch;
        } while (!(parens = searchableParentheses(block)));
        i = 0;
    }
}

TextBlockUserData::MatchType TextBlockUserData::checkClosedParenthesis(QTextCursor *cursor, QChar c)
{
    QTextBlock block = cursor->block();
    const Parentheses *parens = searchableParentheses(block);
    if (!parens)
        return NoMatch;
    // The mirror of checkOpenParenthesis(): the cursor stands directly behind the closing
    // parenthesis, hence the 1 taken off.
    const int offset = cursor->position() - block.position() - 1;
    int i = parens->size() - 1;
    while (i >= 0 && parens->at(i).pos != offset)
        --i;
    if (i < 0)
        return NoMatch;

    int ignore = 0;
    --i;
    while (true) {
        for (; i >= 0; --i) {
            const Parenthesis &p = parens->at(i);
            if (p.type == Parenthesis::Closed) {
                ++ignore;
            } else if (ignore > 0) {
                --ignore;
            } else {
                cursor->clearSelection();
                // The position goes before the opening parenthesis, so the selection again covers
                // both; isPartner() gets the found character first because it expects the opening
                // one there.
                cursor->setPosition(block.position() + p.pos, QTextCursor::KeepAnchor);
                return isPartner(p.chr, c) ? Match : Mismatch;
            }
        }
        do {
            block = block.previous();
            if (!block.isValid())
                return NoMatch;
        } while (!(parens = searchableParentheses(block)));
        i = parens->size() - 1;
    }
}

TextBlockUserData::MatchType TextBlockUserData::matchCursorBackward(QTextCursor *cursor)
{
    // The selection goes even if nothing matches, so the result holds a selection only for Match
    // or Mismatch.
    cursor->clearSelection();
    const QTextBlock block = cursor->block();
    const Parentheses *parens = searchableParentheses(block);
    if (!parens)
        return NoMatch;
    const int offset = cursor->position() - block.position() - 1;
    for (const Parenthesis &p : *parens) {
        if (p.pos == offset && p.type == Parenthesis::Closed)
            return checkClosedParenthesis(cursor, p.chr);
    }
    return NoMatch;
}

TextBlockUserData::MatchType TextBlockUserData::matchCursorForward(QTextCursor *cursor)
{
    cursor->clearSelection();
    const QTextBlock block = cursor->block();
    const Parentheses *parens = searchableParentheses(block);
    if (!parens)
        return NoMatch;
    const int offset = cursor->position() - block.position();
    for (const Parenthesis &p : *parens) {
        // The type is tested too: a closing parenthesis at the cursor belongs to
        // matchCursorBackward() from the position behind it.
        if (p.pos == offset && p.type == Parenthesis::Opened)
            return checkOpenParenthesis(cursor, p.chr);
    }
    return NoMatch;
}

// Walks back to the unmatched opening parenthesis before the cursor; in the
// cursor's own block only parentheses wholly before the cursor count.
static bool findOpenBackward(QTextCursor *cursor, bool blockBracesOnly, bool onlyInCurrentBlock,
                             QTextCursor::MoveMode mode)
{
    const QTextBlock cursorBlock = cursor->block();
    const int position = cursor->position();
    int ignore = 0;
    for (QTextBlock block = cursorBlock; block.isValid(); block = block.previous()) {
        if (const Parentheses *parens = searchableParentheses(block)) {
            for (int i = parens->size() - 1; i >= 0; --i) {
                const Parenthesis &p = parens->at(i);
                // Skipped before counting, so that an unbalanced round parenthesis cannot disturb
                // the nesting of braces.
                if (blockBracesOnly && !isBlockBrace(p.chr))
                    continue;
                // With the cursor at offset 5, an opening parenthesis at 4 counts but a closing
                // one at 4 does not. From directly behind "(abc)" the search therefore stops at 0,
                // the start of that pair.
                if (block == cursorBlock
                    && p.pos + (p.type == Parenthesis::Closed ? 1 : 0)
                           >= position - block.position()) {
                    continue;
                }
                if (p.type == Parenthesis::Closed) {
                    ++ignore;
                } else if (ignore > 0) {
                    --ignore;
                } else {
                    cursor->setPosition(block.position() + p.pos, mode);
                    return true;
                }
            }
        }
        if (onlyInCurrentBlock)
            return false;
    }
    return false;
}

static bool findClosingForward(QTextCursor *cursor, bool blockBracesOnly, QTextCursor::MoveMode mode)
{
    const QTextBlock cursorBlock = cursor->block();
    const int position = cursor->position();
    int ignore = 0;
    for (QTextBlock block = cursorBlock; block.isValid(); block = block.next()) {
        const Parentheses *parens = searchableParentheses(block);
        if (!parens)
            continue;
        for (const Parenthesis &p : *parens) {
            if (blockBracesOnly && !isBlockBrace(p.chr))
                continue;
            // Mirrors findOpenBackward(): from directly before "(abc)" the opening one at the
            // cursor is skipped, and the cursor ends at 5, behind the closing one.
            if (block == cursorBlock
                && p.pos - (p.type == Parenthesis::Opened ? 1 : 0) < position - block.position()) {
                continue;
            }
            if (p.type == Parenthesis::Opened) {
                ++ignore;
            } else if (ignore > 0) {
                --ignore;
            } else {
                cursor->setPosition(block.position() + p.pos + 1, mode);
                return true;
            }
        }
    }
    return false;
}

static QTextCursor::MoveMode moveMode(bool select)
{
    // KeepAnchor extends whatever selection the cursor already has, as the find functions do not
    // clear it first.
    return select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
}

bool TextBlockUserData::findPreviousOpenParenthesis(QTextCursor *cursor, bool select,
                                                    bool onlyInCurrentBlock)
{
    return findOpenBackward(cursor, false, onlyInCurrentBlock, moveMode(select));
}

bool TextBlockUserData::findNextClosingParenthesis(QTextCursor *cursor, bool select)
{
    return findClosingForward(cursor, false, moveMode(select));
}

bool TextBlockUserData::findPreviousBlockOpenParenthesis(QTextCursor *cursor, bool)
{
    // Only braces and folding markers count here, and the move drops the selection.
    return findOpenBackward(cursor, true, false, QTextCursor::MoveAnchor);
}

bool TextBlockUserData::findNextBlockClosingParenthesis(QTextCursor *cursor)
{
    return findClosingForward(cursor, true, QTextCursor::MoveAnchor);
}

} // namespace TextEditor
