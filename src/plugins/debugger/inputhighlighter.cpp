#include "inputhighlighter.h"

#include <utils/theme.h>

namespace Debugger::Internal {

InputHighlighter::InputHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void InputHighlighter::highlightBlock(const QString &text)
{
    // Time-stamp lines read "hh:mm:ss.zzz".
    if (text.size() < 4 || text.at(2) != QLatin1Char(':'))
        return;
    const QColor color = Utils::globalThemeColor(Utils::Theme::Debugger_LogWindow_LogTime);
    if (color.isValid())
        setFormat(1, text.size() - 1, color);
}

} // namespace Debugger::Internal
