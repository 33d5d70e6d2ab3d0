/*
 * Turns chunks of program output into formatted text at the end of a plain-text editor. The escape
 * code handler splits each chunk into pieces with their own formats; appendMessage() cuts the
 * pieces at carriage returns, and append() inserts the parts through one stored cursor. The
 * cursor, the formats and the pending overwrite flag last from call to call, so a later chunk can
 * replace the line an earlier one left.
 */
#include "outputformatter.h"

#include "ansiescapecodehandler.h"
#include "theme.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

namespace Utils {

class OutputFormatterPrivate
{
public:
    // The run control holding the formatter may outlive the output pane's editor.
    QPointer<QPlainTextEdit> plainTextEdit;
    QTextCharFormat formats[NumberOfFormats];
    QFont font;
    QTextCursor cursor;
    AnsiEscapeCodeHandler escapeCodeHandler;
    // Set after a carriage return and kept until the next append(), so the line is replaced only
    // when further text arrives, even if that comes with a later message.
    bool overwriteOutput = false;
};

OutputFormatter::OutputFormatter()
    : d(new OutputFormatterPrivate)
{}

OutputFormatter::~OutputFormatter()
{
    delete d;
}

QPlainTextEdit *OutputFormatter::plainTextEdit() const
{
    return d->plainTextEdit;
}

void OutputFormatter::setPlainTextEdit(QPlainTextEdit *plainText)
{
    d->plainTextEdit = plainText;
    // Without an editor this is a null cursor, on which the QTextCursor calls do nothing.
    d->cursor = plainText ? plainText->textCursor() : QTextCursor();
    initFormats();
}

void OutputFormatter::appendMessage(const QString &text, OutputFormat format)
{
    appendMessage(text, d->formats[format]);
}

void OutputFormatter::appendMessage(const QString &text, const QTextCharFormat &format)
{
    if (!d->cursor.atEnd())
        d->cursor.movePosition(QTextCursor::End);

    const QList<FormattedPiece> pieces = d->escapeCodeHandler.parseText(
                FormattedPiece(text, format));
    for (const FormattedPiece &piece : pieces) {
        int start = 0;
        int crPos = -1;
        // For "10%\r20%" this appends "10%", sets the flag and moves start to 4; the rest, "20%",
        // then replaces the line.
        while ((crPos = piece.text.indexOf(QLatin1Char('\r'), start)) >= 0) {
            append(piece.text.mid(start, crPos - start), piece.format);
            d->overwriteOutput = true;
            start = crPos + 1;
        }
        if (start < piece.text.count())
            append(piece.text.mid(start), piece.format);
    }
}

QTextCharFormat OutputFormatter::charFormat(OutputFormat format) const
{
    return d->formats[format];
}

void OutputFormatter::append(const QString &text, const QTextCharFormat &format)
{
    if (d->overwriteOutput) {
        // Brings the anchor to the cursor, so that the selection covers just the stretch back to
        // the start of the line, which insertText() then replaces.
        d->cursor.clearSelection();
        d->cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        d->overwriteOutput = false;
    }
    d->cursor.insertText(text, format);
}

void OutputFormatter::clearLastLine()
{
    if (!d->cursor.atEnd())
        d->cursor.movePosition(QTextCursor::End);
    d->cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    d->cursor.removeSelectedText();
}

void OutputFormatter::initFormats()
{
    // A font set before there is an editor is only stored; setPlainTextEdit() comes here again and
    // applies it.
    if (!plainTextEdit())
        return;

    QFont boldFont;
    boldFont.setWeight(QFont::Bold);

    // Only properties set explicitly on the font are taken over, here the weight.
    d->formats[NormalMessage].setFont(boldFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    d->formats[ErrorMessage].setFont(boldFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    d->formats[StandardOutput].setFont(d->font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    d->formats[StandardError].setFont(d->font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    d->formats[DebugMessage].setFont(d->font, QTextCharFormat::FontPropertiesSpecifiedOnly);

    static const struct { OutputFormat format; Theme::Color color; } colors[] = {
        {NormalMessage, Theme::OutputPanes_NormalMessageTextColor},
        {ErrorMessage, Theme::OutputPanes_ErrorMessageTextColor},
        {StandardOutput, Theme::OutputPanes_StdOutTextColor},
        {StandardError, Theme::OutputPanes_StdErrTextColor},
        {DebugMessage, Theme::OutputPanes_DebugTextColor},
    };
    for (const auto &entry : colors)
        d->formats[entry.format].setForeground(globalThemeColor(entry.color));

    // Copied last, when the base formats have both their font and their colour.
    d->formats[StandardOutputInline] = d->formats[StandardOutput];
    d->formats[StandardErrorInline] = d->formats[StandardError];
}

void OutputFormatter::handleLink(const QString &href)
{
    Q_UNUSED(href)
}

QFont OutputFormatter::font() const
{
    return d->font;
}

void OutputFormatter::setFont(const QFont &font)
{
    d->font = font;
    initFormats();
}

void OutputFormatter::flush()
{
    d->escapeCodeHandler.closeFormatScope();
}

} // namespace Utils
