#pragma once

#include <QChar>
#include <QString>

QT_BEGIN_NAMESPACE
class QTextCursor;
QT_END_NAMESPACE

namespace CPlusPlus {

// What the editor adds by itself when the user types a bracket or a quote,
// and what closes a brace after Enter.
class MatchingText
{
public:
    // Whether a closer may be inserted before this character.
    static bool shouldInsertMatchingText(QChar lookAhead);
    // The same for the character at the end of the cursor's selection.
    static bool shouldInsertMatchingText(const QTextCursor &cursor);

    // The text to insert after the typed text; *skippedChars counts the
    // typed characters that only overwrite the same ones after the cursor.
    static QString insertMatchingBrace(const QTextCursor &cursor, const QString &textToProcess,
                                       QChar lookAhead, int *skippedChars);
    // The text to add after a line break typed right behind "{".
    static QString insertParagraphSeparator(const QTextCursor &cursor);
};

} // namespace CPlusPlus
