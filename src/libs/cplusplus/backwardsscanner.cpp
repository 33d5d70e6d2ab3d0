#include "backwardsscanner.h"

namespace CPlusPlus {

BackwardsScanner::BackwardsScanner(const QTextCursor &cursor, LanguageFeatures languageFeatures,
                                   int maxBlockCount, const QString &suffix, bool skipComments)
    : m_block(cursor.block())
    , m_maxBlockCount(maxBlockCount)
    , m_startToken(0)
{
    Q_UNUSED(suffix)
    m_tokenize.setLanguageFeatures(languageFeatures);
    m_tokenize.setSkipComments(skipComments);
}

int BackwardsScanner::startPosition() const
{
    return m_block.position();
}

const Token &BackwardsScanner::LA(int index) const
{
    return fetchToken(m_startToken - index);
}

const Token &BackwardsScanner::operator[](int index) const
{
    return fetchToken(index);
}

const Token &BackwardsScanner::fetchToken(int index) const
{
    Q_UNUSED(index)
    static const Token empty;
    return empty;
}

QStringRef BackwardsScanner::textRef(int index) const
{
    Q_UNUSED(index)
    return QStringRef();
}

QString BackwardsScanner::text(int index) const
{
    return textRef(index).toString();
}

QString BackwardsScanner::mid(int index) const
{
    Q_UNUSED(index)
    return QString();
}

int BackwardsScanner::startOfLine(int index) const
{
    return index;
}

int BackwardsScanner::startOfMatchingBrace(int index) const
{
    return index;
}

int BackwardsScanner::previousBlockState(const QTextBlock &block)
{
    Q_UNUSED(block)
    return 0;
}

} // namespace CPlusPlus
