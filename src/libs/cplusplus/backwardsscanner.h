#pragma once

#include "simplelexer.h"

#include <QStringRef>
#include <QTextBlock>
#include <QTextCursor>

namespace CPlusPlus {

// The tokens before a text cursor, walked backwards. Index 0 is the first
// token of the cursor's line, startToken() - 1 the last one before the
// cursor; earlier lines are tokenized on demand and get negative indexes,
// up to a maximum number of blocks. Past that limit, before the start of the
// document and after the cursor, an index gives the empty token (kind
// T_EOF_SYMBOL). A copy copies the cache.
//
// With setMaxContinuedBlockCount(), an earlier line that a member access or
// "::" joins to the line after it (".arg(x)" starting the next line, or the
// line ending in "->") is fetched without counting against the maximum, up
// to that many such lines: a long call chain is one expression.
// setMaxTextLength() bounds the lines fetched by their size as well.
class BackwardsScanner
{
public:
    BackwardsScanner(const QTextCursor &cursor, LanguageFeatures languageFeatures,
                     int maxBlockCount = 10, const QString &suffix = QString(),
                     bool skipComments = true);

    // Before the first fetch only.
    void setMaxContinuedBlockCount(int count) { m_maxContinuedBlockCount = count; }
    // Before the first fetch only: an earlier line is fetched only while the
    // text held stays within this many UTF-16 units (0: no such bound).
    void setMaxTextLength(int length) { m_maxTextLength = length; }

    int startToken() const { return m_startToken; }
    // The document position that token offsets are relative to.
    int startPosition() const;

    // The token at startToken() - index: LA(1) is the last one before the
    // cursor. Tokens are copies: fetching may move the cache.
    Token LA(int index) const;
    Token operator[](int index) const;
    // The token's text.
    QStringRef textRef(int index) const;
    QString text(int index) const;
    // The text from the token's start to the end.
    QString mid(int index) const;
    const QString &text() const { return m_text; }

    // The index of the first token of the line that the token at index - 1 is on.
    int startOfLine(int index) const;
    // The index of the opening bracket matching the closer at index - 1, or
    // index when it has none. From C++11 on ">>" closes two "<".
    int startOfMatchingBrace(int index) const;
    // How many template argument lists the token at index can close: 1 for
    // ">", 2 for ">>" from C++11 on, else 0.
    int closedTemplateArgumentLists(int index) const;

    // The user state of the block before this one, 0 when there is none or
    // it holds no state.
    static int previousBlockState(const QTextBlock &block);

private:
    Token fetchToken(int index) const;
    bool fetchPreviousBlock() const;

    mutable Tokens m_tokens;
    mutable int m_offset = 0;
    mutable int m_blocksTokenized = 0;
    mutable int m_continuedBlocksTokenized = 0;
    mutable bool m_exhausted = false;
    mutable QTextBlock m_block;
    mutable SimpleLexer m_tokenize;
    mutable QString m_text;
    int m_maxBlockCount;
    int m_maxContinuedBlockCount = 0;
    int m_maxTextLength = 0;
    int m_startToken;
};

} // namespace CPlusPlus
