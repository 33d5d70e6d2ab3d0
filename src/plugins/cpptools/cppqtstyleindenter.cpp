/*
 * Computes line indentation with a QtStyleCodeFormatter and writes it through the tab settings,
 * either for one line, possibly in answer to a typed character, or for each line a selection
 * touches. The formatter works from states kept per block, so both paths refresh the states up to
 * the first line before asking for its indentation. A typed electric character must pass
 * electricInLine() and then a check that the line still has its automatic indentation. Lines that
 * continue a raw string are left untouched on both paths.
 */
#include "cppqtstyleindenter.h"

#include "cppcodestylepreferences.h"
#include "cppcodestylesettings.h"
#include "cpptoolssettings.h"
#include "qtstylecodeformatter.h"

#include <cplusplus/token.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace CppTools {

// The leading white space of a line that continues a raw string belongs to
// the string: indenting it would change the program.
static bool continuesRawString(const QTextBlock &block)
{
    const QTextBlock previous = block.previous();
    if (!previous.isValid())
        return false;
    // The low seven bits of the lexer state name the token left open.
    const int open = TextEditor::TextDocumentLayout::lexerState(previous) & 0x7f;
    // The comparison needs the raw string kinds to lie next to each other in the token
    // enumeration, with these two at the ends.
    return open >= CPlusPlus::T_RAW_STRING_LITERAL && open <= CPlusPlus::T_RAW_UTF32_STRING_LITERAL;
}

CppQtStyleIndenter::CppQtStyleIndenter()
{
    if (CppToolsSettings *settings = CppToolsSettings::instance())
        m_cppCodeStylePreferences = settings->cppCodeStyle();
}

CppQtStyleIndenter::~CppQtStyleIndenter() = default;

bool CppQtStyleIndenter::isElectricCharacter(const QChar &ch) const
{
    // QChar::Null is not among these, so passing it to indentBlock() indents without the checks
    // made for typed characters.
    switch (ch.unicode()) {
    case '{': case '}': case ':': case ';': case '#': case '<': case '>':
        return true;
    default:
        return false;
    }
}

bool CppQtStyleIndenter::electricInLine(QChar ch, const QString &text)
{
    if (ch == QLatin1Char(';'))
        return text.contains(QLatin1String("break"));

    if (ch == QLatin1Char(':')) {
        static const char *const words[] = {"case", "default", "public", "private",
                                            "protected", "signals", "Q_SIGNALS"};
        for (const char *word : words) {
            if (text.contains(QLatin1String(word)))
                return true;
        }
    }

    // An operator re-indents only the line it starts, not one it continues.
    if (ch == QLatin1Char(':') || ch == QLatin1Char('<') || ch == QLatin1Char('>')) {
        // The first character that is not white space decides: for ':' the line "  : m_a(1)" gives
        // true, while "std::" gives false because it starts with 's'.
        for (const QChar c : text) {
            if (!c.isSpace())
                return c == ch;
        }
        return false;
    }

    return true;
}

CppCodeStyleSettings CppQtStyleIndenter::codeStyleSettings() const
{
    if (m_cppCodeStylePreferences)
        return m_cppCodeStylePreferences->currentCodeStyleSettings();
    return CppCodeStyleSettings();
}

void CppQtStyleIndenter::indentBlock(QTextDocument *document, const QTextBlock &block,
                                     const QChar &typedChar,
                                     const TextEditor::TabSettings &tabSettings)
{
    Q_UNUSED(document)
    QtStyleCodeFormatter codeFormatter(tabSettings, codeStyleSettings());

    codeFormatter.refreshStatesUpTo(block);
    int indent;
    int padding;
    codeFormatter.indentationFor(block, &indent, &padding);

    if (isElectricCharacter(typedChar)) {
        if (!electricInLine(typedChar, block.text()))
            return;

        // A line indented by hand keeps its indentation when the character is typed.
        int newlineIndent;
        int newlinePadding;
        codeFormatter.indentationAfter(block.previous(), &newlineIndent, &newlinePadding);
        // With newline values of 4 and 2, only a line still at column 6 goes on to be indented;
        // one moved to column 8 is left as it is.
        if (tabSettings.indentationColumn(block.text()) != newlineIndent + newlinePadding)
            return;
    }

    if (continuesRawString(block))
        return;
    tabSettings.indentLine(block, indent + padding, padding);
}

void CppQtStyleIndenter::indent(QTextDocument *document, const QTextCursor &cursor,
                                const QChar &typedChar, const TextEditor::TabSettings &tabSettings)
{
    if (!cursor.hasSelection()) {
        indentBlock(document, cursor.block(), typedChar, tabSettings);
        return;
    }

    QTextBlock block = document->findBlock(cursor.selectionStart());
    // This is the block after the last selected one. It is invalid when the selection reaches the
    // last line, which is why the loop also tests isValid(). A selection that ends at the very
    // start of a line still includes that line.
    const QTextBlock end = document->findBlock(cursor.selectionEnd()).next();

    QtStyleCodeFormatter codeFormatter(tabSettings, codeStyleSettings());
    codeFormatter.refreshStatesUpTo(block);

    QTextCursor editCursor = cursor;
    // Groups the changes to all lines into one undo step.
    editCursor.beginEditBlock();
    for (; block.isValid() && block != end; block = block.next()) {
        int indent;
        int padding;
        codeFormatter.indentationFor(block, &indent, &padding);
        if (!continuesRawString(block))
            tabSettings.indentLine(block, indent + padding, padding);
        // Needed after a skipped raw string line too, because the next line's indentation is
        // computed from the state stored here.
        codeFormatter.refreshBlockState(block);
    }
    editCursor.endEditBlock();
}

void CppQtStyleIndenter::setCodeStylePreferences(TextEditor::ICodeStylePreferences *preferences)
{
    // The pointer is kept without taking ownership, so the preferences must live as long as they
    // are used here.
    if (auto cppPreferences = qobject_cast<CppCodeStylePreferences *>(preferences))
        m_cppCodeStylePreferences = cppPreferences;
}

void CppQtStyleIndenter::invalidateCache(QTextDocument *document)
{
    QtStyleCodeFormatter().clearBlockStates(document);
}

} // namespace CppTools
