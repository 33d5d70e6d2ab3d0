#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

namespace TestLib {

// Loads text into a document; the first "|" in it marks the anchor of the
// returned cursor and the second, if any, its position (none: no selection).
inline QTextCursor setMarkedText(QTextDocument *doc, QString text)
{
    const int anchor = text.indexOf(QLatin1Char('|'));
    text.remove(anchor, 1);
    int position = text.indexOf(QLatin1Char('|'));
    if (position >= 0)
        text.remove(position, 1);
    else
        position = anchor;
    doc->setPlainText(text);
    QTextCursor cursor(doc);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

// The cursor's document text with "|" at the cursor, or at both ends of its
// selection.
inline QString markedText(const QTextCursor &cursor)
{
    QString text = cursor.document()->toPlainText();
    text.insert(cursor.selectionEnd(), QLatin1Char('|'));
    if (cursor.hasSelection())
        text.insert(cursor.selectionStart(), QLatin1Char('|'));
    return text;
}

} // namespace TestLib
