#include "texteditorsettings.h"

#include "fontsettings.h"

#include <utils/orbassert.h>

#include <QApplication>
#include <QPalette>

namespace TextEditor {

static TextEditorSettings *m_instance = nullptr;

TextEditorSettings::TextEditorSettings(QObject *parent)
    : QObject(parent)
{
    ORB_ASSERT(!m_instance, return);
    m_instance = this;
}

TextEditorSettings::~TextEditorSettings()
{
    if (m_instance == this)
        m_instance = nullptr;
}

TextEditorSettings *TextEditorSettings::instance()
{
    return m_instance;
}

const FontSettings &TextEditorSettings::fontSettings()
{
    static const FontSettings defaults;
    return defaults;
}

FormatDescriptions TextEditorSettings::initialFormats()
{
    using FD = FormatDescription;

    FormatDescriptions formats;
    formats.reserve(C_LAST_STYLE_SENTINEL);

    formats.emplace_back(C_TEXT, tr("Text"),
                         tr("Generic text.\nApplied to text, if no other rules matching."));
    formats.emplace_back(C_LINK, tr("Link"), tr("Links that follow symbol under cursor."),
                         QColor(Qt::blue));
    formats.emplace_back(C_SELECTION, tr("Selection"), tr("Selected text."),
                         QApplication::palette().color(QPalette::HighlightedText));
    formats.emplace_back(C_LINE_NUMBER, tr("Line Number"),
                         tr("Line numbers located on the left side of the editor."),
                         FD::AllControlsExceptUnderline);
    formats.emplace_back(C_SEARCH_RESULT, tr("Search Result"),
                         tr("Highlighted search results inside the editor."),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_SEARCH_SCOPE, tr("Search Scope"),
                         tr("Section where the pattern is searched in."),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_PARENTHESES, tr("Parentheses"),
                         tr("Displayed when matching parentheses, square brackets "
                            "or curly brackets are found."));
    formats.emplace_back(C_PARENTHESES_MISMATCH, tr("Mismatched Parentheses"),
                         tr("Displayed when mismatched parentheses, "
                            "square brackets, or curly brackets are found."));
    formats.emplace_back(C_CURRENT_LINE, tr("Current Line"),
                         tr("Line where the cursor is placed in."), FD::ShowBackgroundControl);

    FormatDescription currentLineNumber(C_CURRENT_LINE_NUMBER, tr("Current Line Number"),
                                        tr("Line number located on the left side of the "
                                           "editor where the cursor is placed in."),
                                        QColor(Qt::darkGray), FD::AllControlsExceptUnderline);
    currentLineNumber.format().setBold(true);
    formats.push_back(currentLineNumber);

    formats.emplace_back(C_OCCURRENCES, tr("Occurrences"),
                         tr("Occurrences of the symbol under the cursor.\n"
                            "(Only the background will be applied.)"),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_OCCURRENCES_UNUSED, tr("Unused Occurrence"),
                         tr("Occurrences of unused variables."), QColor(Qt::darkYellow),
                         QTextCharFormat::SingleUnderline);
    formats.emplace_back(C_OCCURRENCES_RENAME, tr("Renaming Occurrence"),
                         tr("Occurrences of a symbol that will be renamed."),
                         FD::ShowBackgroundControl);

    // Colours of the code itself.
    formats.emplace_back(C_NUMBER, tr("Number"), tr("Number literal."), QColor(Qt::darkBlue));
    formats.emplace_back(C_STRING, tr("String"), tr("Character and string literals."),
                         QColor(Qt::darkGreen));
    formats.emplace_back(C_PRIMITIVE_TYPE, tr("Primitive Type"),
                         tr("Name of a primitive data type."), QColor(Qt::darkYellow));
    formats.emplace_back(C_TYPE, tr("Type"), tr("Name of a type."), QColor(Qt::darkMagenta));
    formats.emplace_back(C_LOCAL, tr("Local"), tr("Local variables."));
    formats.emplace_back(C_FIELD, tr("Field"), tr("Class' data members."), QColor(Qt::darkRed));
    formats.emplace_back(C_ENUMERATION, tr("Enumeration"), tr("Applied to enumeration items."),
                         QColor(Qt::darkMagenta));
    formats.emplace_back(C_FUNCTION, tr("Function"), tr("Name of a function."), Format());

    FormatDescription virtualMethod(C_VIRTUAL_METHOD, tr("Virtual Function"),
                                    tr("Name of function declared as virtual."));
    virtualMethod.format().setItalic(true);
    formats.push_back(virtualMethod);

    formats.emplace_back(C_KEYWORD, tr("Keyword"),
                         tr("Reserved keywords of the programming language except "
                            "keywords denoting primitive types."),
                         QColor(Qt::darkYellow));
    formats.emplace_back(C_OPERATOR, tr("Operator"),
                         tr("Operators (for example operator++ or operator-=)."));
    formats.emplace_back(C_PREPROCESSOR, tr("Preprocessor"), tr("Preprocessor directives."),
                         QColor(Qt::darkBlue));
    formats.emplace_back(C_LABEL, tr("Label"), tr("Labels for goto statements."),
                         QColor(Qt::darkRed));
    formats.emplace_back(C_COMMENT, tr("Comment"),
                         tr("All style of comments except Doxygen comments."),
                         QColor(Qt::darkGreen));
    formats.emplace_back(C_DOXYGEN_COMMENT, tr("Doxygen Comment"), tr("Doxygen comments."),
                         QColor(Qt::darkBlue));
    formats.emplace_back(C_DOXYGEN_TAG, tr("Doxygen Tag"), tr("Doxygen tags."),
                         QColor(Qt::blue));
    formats.emplace_back(C_VISUAL_WHITESPACE, tr("Visual Whitespace"),
                         tr("Whitespace.\nWill not be applied to whitespace "
                            "in comments and strings."),
                         QColor(Qt::lightGray));
    formats.emplace_back(C_DISABLED_CODE, tr("Disabled Code"),
                         tr("Code disabled by preprocessor directives."));

    // Diff and version control views.
    formats.emplace_back(C_ADDED_LINE, tr("Added Line"),
                         tr("Applied to added lines in differences (in diff editor)."),
                         QColor(0, 170, 0));
    formats.emplace_back(C_REMOVED_LINE, tr("Removed Line"),
                         tr("Applied to removed lines in differences (in diff editor)."),
                         QColor(Qt::red));
    formats.emplace_back(C_DIFF_FILE, tr("Diff File"),
                         tr("Compared files (in diff editor)."), QColor(Qt::darkBlue));
    formats.emplace_back(C_DIFF_LOCATION, tr("Diff Location"),
                         tr("Location in the files where the difference is (in diff editor)."),
                         QColor(Qt::blue));
    formats.emplace_back(C_LOG_CHANGE_LINE, tr("Log Change Line"),
                         tr("Applied to lines describing changes in VCS log."),
                         Format(QColor(192, 0, 0), QColor()));

    // Diagnostics are underlines only.
    formats.emplace_back(C_ERROR, tr("Error"), tr("Underline color of error diagnostics."),
                         QColor(255, 0, 0), QTextCharFormat::SingleUnderline,
                         FD::ShowUnderlineControl);
    formats.emplace_back(C_ERROR_CONTEXT, tr("Error Context"),
                         tr("Underline color of the contexts of error diagnostics."),
                         QColor(255, 0, 0), QTextCharFormat::DotLine, FD::ShowUnderlineControl);
    formats.emplace_back(C_WARNING, tr("Warning"), tr("Underline color of warning diagnostics."),
                         QColor(255, 190, 0), QTextCharFormat::SingleUnderline,
                         FD::ShowUnderlineControl);
    formats.emplace_back(C_WARNING_CONTEXT, tr("Warning Context"),
                         tr("Underline color of the contexts of warning diagnostics."),
                         QColor(255, 190, 0), QTextCharFormat::DotLine,
                         FD::ShowUnderlineControl);

    return formats;
}

} // namespace TextEditor
