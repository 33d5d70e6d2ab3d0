/*
 * Numbers the text styles from zero without gaps, so that a style can index the name table behind
 * nameForStyle() and the last enumerator equals the number of styles.
 */
#pragma once

#include <QVector>

namespace TextEditor {

// The numbers are never stored; style files and settings use nameForStyle().
enum TextStyle : int {
    // Must stay at 0, the first index of the name table. A style inserted anywhere below needs its
    // name inserted at the same position there.
    C_TEXT,
    C_LINK,
    C_SELECTION,
    C_LINE_NUMBER,
    C_SEARCH_RESULT,
    C_SEARCH_SCOPE,
    C_PARENTHESES,
    C_PARENTHESES_MISMATCH,
    C_CURRENT_LINE,
    C_CURRENT_LINE_NUMBER,
    C_OCCURRENCES,
    C_OCCURRENCES_UNUSED,
    C_OCCURRENCES_RENAME,
    C_NUMBER,
    C_STRING,
    C_TYPE,
    C_LOCAL,
    C_FIELD,
    C_ENUMERATION,
    C_VIRTUAL_METHOD,
    C_FUNCTION,
    C_KEYWORD,
    C_PRIMITIVE_TYPE,
    C_OPERATOR,
    C_PREPROCESSOR,
    C_LABEL,
    C_COMMENT,
    C_DOXYGEN_COMMENT,
    C_DOXYGEN_TAG,
    C_VISUAL_WHITESPACE,
    C_QML_LOCAL_ID,
    C_QML_EXTERNAL_ID,
    C_QML_TYPE_ID,
    C_QML_ROOT_OBJECT_PROPERTY,
    C_QML_SCOPE_OBJECT_PROPERTY,
    C_QML_EXTERNAL_OBJECT_PROPERTY,
    C_JS_SCOPE_VAR,
    C_JS_IMPORT_VAR,
    C_JS_GLOBAL_VAR,
    C_QML_STATE_NAME,
    C_BINDING,
    C_DISABLED_CODE,
    C_ADDED_LINE,
    C_REMOVED_LINE,
    C_DIFF_FILE,
    C_DIFF_LOCATION,
    C_DIFF_FILE_LINE,
    C_DIFF_CONTEXT_LINE,
    C_DIFF_SOURCE_LINE,
    C_DIFF_SOURCE_CHAR,
    C_DIFF_DEST_LINE,
    C_DIFF_DEST_CHAR,
    C_LOG_CHANGE_LINE,
    C_WARNING,
    C_WARNING_CONTEXT,
    C_ERROR,
    C_ERROR_CONTEXT,

    // The number of real styles, and the answer for an unknown name.
    C_LAST_STYLE_SENTINEL
};

using TextStyles = QVector<TextStyle>;

namespace Constants {

// Returns a static string, also for a number out of range, so the caller must not free it.
const char *nameForStyle(TextStyle style);
// A null name gives the sentinel too.
TextStyle styleFromName(const char *name);

} // namespace Constants

} // namespace TextEditor
