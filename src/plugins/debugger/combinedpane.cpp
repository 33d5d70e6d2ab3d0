#include "combinedpane.h"

#include "outputhighlighter.h"

#include <QTextBlock>

namespace Debugger::Internal {

CombinedPane::CombinedPane(LogWindow *logWindow)
    : DebuggerPane(logWindow)
{
    new OutputHighlighter(this);
}

void CombinedPane::gotoResult(int number)
{
    const QString token = QString::number(number);
    const QString patterns[] = {token + QLatin1Char('^'),
                                QLatin1Char('>') + token + QLatin1Char('^'),
                                QString::fromLatin1("dtoken(\"%1\")@").arg(token)};
    QTextDocument *doc = document();
    QTextCursor cursor(doc);
    while (true) {
        QTextCursor found = doc->find(patterns[0], cursor, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            found = doc->find(patterns[2], cursor, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            return;
        cursor = found;
        const QString line = cursor.block().text();
        for (const QString &pattern : patterns) {
            if (line.startsWith(pattern)) {
                setFocus();
                cursor.movePosition(QTextCursor::StartOfBlock);
                if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor))
                    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                setTextCursor(cursor);
                ensureCursorVisible();
                return;
            }
        }
        if (!cursor.movePosition(QTextCursor::NextBlock))
            return;
    }
}

} // namespace Debugger::Internal
