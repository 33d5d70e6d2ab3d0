#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <bitset>

namespace TextEditor {
namespace Internal {

// A named set of keywords of a syntax definition.
class KeywordList
{
public:
    void addKeyword(const QString &keyword);
    bool isKeyword(QStringView word, Qt::CaseSensitivity sensitivity) const;
    bool isKeyword(const QString &word, Qt::CaseSensitivity sensitivity) const
    {
        return isKeyword(QStringView(word), sensitivity);
    }
    const QSet<QString> &keywords() const { return m_keywords; }

private:
    QSet<QString> m_keywords;
    // Views of the strings in m_keywords, so that a word of a line is looked
    // up without copying it.
    QSet<QStringView> m_keywordViews;
    // Most words of a line are no keyword: these turn them away before hashing.
    std::bitset<64> m_lengths; // the last bit: 63 characters or more
    std::bitset<128> m_asciiFirsts;
    bool m_otherFirsts = false;
    // Case-folded copies, so that a case-insensitive lookup is a set lookup too.
    QSet<QString> m_foldedKeywords;
};

} // namespace Internal
} // namespace TextEditor
