#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <bitset>
#include <vector>

namespace TextEditor {
namespace Internal {

// The hash of a word of a line, worked out by the first list that needs it,
// so that the other lists of the rules tried there need not.
struct KeywordHash
{
    uint value = 0;
    bool known = false;
};

// A named set of keywords of a syntax definition.
class KeywordList
{
public:
    void addKeyword(const QString &keyword);
    bool isKeyword(QStringView word, Qt::CaseSensitivity sensitivity) const
    {
        KeywordHash hash;
        return isKeyword(word, sensitivity, &hash);
    }
    bool isKeyword(const QString &word, Qt::CaseSensitivity sensitivity) const
    {
        return isKeyword(QStringView(word), sensitivity);
    }
    bool isKeyword(QStringView word, Qt::CaseSensitivity sensitivity, KeywordHash *hash) const;
    const QSet<QString> &keywords() const { return m_keywords; }

private:
    void insertView(QStringView view, uint hash);

    QSet<QString> m_keywords;
    // Views of the strings in m_keywords with their hashes, in open slots (a
    // power of two of them, at most half used), so that a word of a line is
    // looked up without copying it and with a hash that every list shares.
    std::vector<QStringView> m_views;
    std::vector<uint> m_hashes;
    int m_viewCount = 0;
    // Most words of a line are no keyword: these turn them away before hashing.
    std::bitset<64> m_lengths; // the last bit: 63 characters or more
    std::bitset<128> m_asciiFirsts;
    bool m_otherFirsts = false;
    // Case-folded copies, so that a case-insensitive lookup is a set lookup too.
    QSet<QString> m_foldedKeywords;
};

} // namespace Internal
} // namespace TextEditor
