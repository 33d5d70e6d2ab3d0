#include "matchingtext.h"

#include <QTextCursor>

namespace CPlusPlus {

bool MatchingText::shouldInsertMatchingText(QChar lookAhead)
{
    Q_UNUSED(lookAhead)
    return false;
}

bool MatchingText::shouldInsertMatchingText(const QTextCursor &cursor)
{
    Q_UNUSED(cursor)
    return false;
}

QString MatchingText::insertMatchingBrace(const QTextCursor &cursor, const QString &textToProcess,
                                          QChar lookAhead, int *skippedChars)
{
    Q_UNUSED(cursor)
    Q_UNUSED(textToProcess)
    Q_UNUSED(lookAhead)
    *skippedChars = 0;
    return QString();
}

QString MatchingText::insertParagraphSeparator(const QTextCursor &cursor)
{
    Q_UNUSED(cursor)
    return QString();
}

} // namespace CPlusPlus
