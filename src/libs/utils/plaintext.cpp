/*
 * Prepares texts so that Qt shows them literally, by escaping or doubling the characters it would
 * interpret. plainTextAsRichToolTip escapes its text and leaves it to richTextToolTip to add a tag
 * where the result would not pass for markup.
 */
#include "plaintext.h"

#include <QTextDocument>

namespace Utils {

QString plainTextToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Rich text would collapse line breaks and runs of blanks; the pre style keeps them.
    return QLatin1String("<p style=\"white-space:pre\">") + text.toHtmlEscaped()
            + QLatin1String("</p>");
}

QString richTextToolTip(const QString &html)
{
    // Without an entity plain and rich text look the same.
    if (!html.contains(QLatin1Char('&')) || Qt::mightBeRichText(html))
        return html;
    // An inline element, so that text appended after it stays in line.
    return QLatin1String("<span>") + html + QLatin1String("</span>");
}

QString plainTextAsRichToolTip(const QString &text)
{
    // Escaping has to come first, or the inserted tags would be escaped too: "a<b", a line break
    // and "c" become "a&lt;b<br>c".
    return richTextToolTip(text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
}

QString literalWindowTitle(const QString &text)
{
    QString result = text;
    // replace() works in place, hence the copy.
    return result.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QString literalMenuText(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QStringList documentLines(const QTextDocument *document)
{
    // The raw text separates blocks with U+2029, so an empty document gives one empty line.
    return document->toRawText().split(QChar::ParagraphSeparator);
}

QMessageBox::StandardButton showPlainMessageBox(QMessageBox::Icon icon, QWidget *parent,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace Utils
