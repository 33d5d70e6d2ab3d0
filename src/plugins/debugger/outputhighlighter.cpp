/*
 * Turns the first character of each text block into a channel number through LogWindow and colours
 * the rest of the block to match.
 */
#include "outputhighlighter.h"

#include "logwindow.h"

#include <utils/theme.h>

#include <QPlainTextEdit>

namespace Debugger::Internal {

OutputHighlighter::OutputHighlighter(QPlainTextEdit *pane)
    : QSyntaxHighlighter(pane->document())
    , m_pane(pane)
{
}

static QColor channelColor(int channel)
{
    using Utils::Theme;
    // A channel not listed gives an invalid colour, which tells highlightBlock to leave the text
    // alone.
    switch (channel) {
    case 0: return Utils::globalThemeColor(Theme::Debugger_LogWindow_LogInput);
    case 3: return Utils::globalThemeColor(Theme::OutputPanes_WarningMessageTextColor);
    case 4: return Utils::globalThemeColor(Theme::OutputPanes_ErrorMessageTextColor);
    case 5: return Utils::globalThemeColor(Theme::Debugger_LogWindow_LogStatus);
    case 6: return Utils::globalThemeColor(Theme::Debugger_LogWindow_LogTime);
    default: return QColor(); // the normal text colour
    }
}

void OutputHighlighter::highlightBlock(const QString &text)
{
    if (text.isEmpty())
        return;
    const QColor color = channelColor(LogWindow::channelForPrefix(text.at(0)));
    // A line of 6 characters gets its colour on positions 1 to 5; a lone prefix has nothing to
    // colour.
    if (color.isValid() && text.size() > 1)
        setFormat(1, text.size() - 1, color);

    QTextCharFormat prefix;
    // Drawn in the background colour at one point, the character is unseen and takes up hardly any
    // width.
    prefix.setForeground(m_pane->palette().color(QPalette::Base));
    prefix.setFontPointSize(1);
    setFormat(0, 1, prefix);
}

} // namespace Debugger::Internal
