/*
 * Translates between style numbers and their names through one table, by index in one direction
 * and by linear search in the other.
 */
#include "textstyles.h"

#include <cstring>

namespace TextEditor::Constants {

// Indexed by TextStyle, so the order must follow the enum. Too many names fail to compile, but a
// missing one shifts those after it and leaves a null pointer at the end.
static const char *const styleNames[C_LAST_STYLE_SENTINEL + 1] = {
    "Text",
    "Link",
    "Selection",
    "LineNumber",
    "SearchResult",
    "SearchScope",
    "Parentheses",
    "ParenthesesMismatch",
    "CurrentLine",
    "CurrentLineNumber",
    "Occurrences",
    "Occurrences.Unused",
    "Occurrences.Rename",
    "Number",
    "String",
    "Type",
    "Local",
    "Field",
    "Static",
    "VirtualMethod",
    "Function",
    "Keyword",
    "PrimitiveType",
    "Operator",
    "Preprocessor",
    "Label",
    "Comment",
    "Doxygen.Comment",
    "Doxygen.Tag",
    "VisualWhitespace",
    "QmlLocalId",
    "QmlExternalId",
    "QmlTypeId",
    "QmlRootObjectProperty",
    "QmlScopeObjectProperty",
    "QmlExternalObjectProperty",
    "JsScopeVar",
    "JsImportVar",
    "JsGlobalVar",
    "QmlStateName",
    "Binding",
    "DisabledCode",
    "AddedLine",
    "RemovedLine",
    "DiffFile",
    "DiffLocation",
    "DiffFileLine",
    "DiffContextLine",
    "DiffSourceLine",
    "DiffSourceChar",
    "DiffDestLine",
    "DiffDestChar",
    "LogChangeLine",
    "Warning",
    "WarningContext",
    "Error",
    "ErrorContext",
    "LastStyleSentinel"
};

const char *nameForStyle(TextStyle style)
{
    // The sentinel passes this check because it has an entry of its own.
    if (style < 0 || style > C_LAST_STYLE_SENTINEL)
        return "Unknown Style";
    return styleNames[style];
}

TextStyle styleFromName(const char *name)
{
    if (!name)
        return C_LAST_STYLE_SENTINEL;
    // Matches exact case: "Link" gives 1, while "link" runs through the loop and gives the
    // sentinel.
    for (int i = 0; i < C_LAST_STYLE_SENTINEL; ++i) {
        if (std::strcmp(name, styleNames[i]) == 0)
            return TextStyle(i);
    }
    return C_LAST_STYLE_SENTINEL;
}

} // namespace TextEditor::Constants
