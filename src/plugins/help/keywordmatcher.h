#pragma once

#include <QRegExp>
#include <QString>

namespace Help::Internal {

// Finds keywords that contain a text as QString's own search does, only
// faster without case where both are plain ASCII (whose folding is the ASCII
// lower case; any other unit may fold into ASCII). Searches over the whole
// keyword index make this the hot loop.
class KeywordMatcher
{
public:
    // A wildcard pattern, when given, replaces the text; it ignores case.
    explicit KeywordMatcher(const QString &text, const QString &wildcard = QString(),
                            Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // The first position of the text in keyword; -1 when absent. For a
    // wildcard pattern it only tells whether there is a match (0 or -1).
    int indexIn(const QString &keyword) const;

private:
    int asciiIndexOf(const QString &keyword) const;

    QString m_text;
    QString m_folded;
    Qt::CaseSensitivity m_cs = Qt::CaseInsensitive;
    bool m_asciiText = false;
    QRegExp m_pattern;
    bool m_usePattern = false;
};

} // namespace Help::Internal
