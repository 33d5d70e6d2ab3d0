#pragma once

#include "utils_global.h"

#include <QString>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace Utils {

// The comment markers of a language; either style may be missing.
class ORBELIN_UTILS_EXPORT CommentMarkers
{
public:
    enum Style {
        NoComment = 0,
        CppComment,
        HashComment
    };

    CommentMarkers() = default;

    // Leaves afterWhitespace as it is.
    void setStyle(Style style);

    bool hasSingleLineStyle() const { return !singleLine.isEmpty(); }
    bool hasMultiLineStyle() const { return !multiLineStart.isEmpty() && !multiLineEnd.isEmpty(); }
    bool isValid() const { return hasSingleLineStyle() || hasMultiLineStyle(); }

    bool afterWhitespace = false; // single-line markers go after leading blanks
    QString singleLine;
    QString multiLineStart;
    QString multiLineEnd;
};

// Comments or uncomments the selection, or the cursor's line, in one undo
// step; the text itself decides which.
ORBELIN_UTILS_EXPORT void uncommentSelection(QPlainTextEdit *edit,
                                             const CommentMarkers &markers);

} // namespace Utils
