#pragma once

#include "utils_global.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace Utils {

// Names of files, projects and processes are outside input: Qt takes any text
// that looks like markup for rich text. These show such texts as they stand.

// A tool tip that shows the text literally; unchanged when Qt shows it as
// plain text anyway.
ORBELIN_UTILS_EXPORT QString plainTextToolTip(const QString &text);

// A tool tip that is taken for rich text, for markup whose names are
// escaped: an escaped "&amp;" alone would not make Qt take it for markup.
ORBELIN_UTILS_EXPORT QString richTextToolTip(const QString &html);

// A plain text as such a rich tool tip, its line breaks kept: for action tool
// tips, to which a shortcut may be appended in markup.
ORBELIN_UTILS_EXPORT QString plainTextAsRichToolTip(const QString &text);

// A text for a window title in which a "[*]" shows as written: the window
// system takes a single one for the modified mark.
ORBELIN_UTILS_EXPORT QString literalWindowTitle(const QString &text);

// A text for an action or a menu in which an "&" shows as written instead of
// marking the next letter as the mnemonic.
ORBELIN_UTILS_EXPORT QString literalMenuText(const QString &text);

// The lines of a plain text editor's document as they were typed: its plain
// text would turn no-break spaces into blanks and a line separator inside a
// line into a line break.
ORBELIN_UTILS_EXPORT QStringList documentLines(const QTextDocument *document);

// A modal message box as QMessageBox's static functions show one, with the
// text shown as plain text; the button clicked, Cancel when it was closed.
ORBELIN_UTILS_EXPORT QMessageBox::StandardButton
showPlainMessageBox(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                    const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace Utils
