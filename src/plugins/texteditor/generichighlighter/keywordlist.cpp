#include "keywordlist.h"

#include <algorithm>

namespace TextEditor {
namespace Internal {

void KeywordList::addKeyword(const QString &keyword)
{
    if (keyword.isEmpty())
        return;
    // The stored string never changes, so its view stays valid.
    m_keywordViews.insert(QStringView(*m_keywords.insert(keyword)));
    m_lengths.set(std::min<int>(keyword.size(), int(m_lengths.size()) - 1));
    const ushort first = keyword.at(0).unicode();
    if (first < m_asciiFirsts.size())
        m_asciiFirsts.set(first);
    else
        m_otherFirsts = true;
    m_foldedKeywords.insert(keyword.toCaseFolded());
}

bool KeywordList::isKeyword(QStringView word, Qt::CaseSensitivity sensitivity) const
{
    if (word.isEmpty())
        return false;
    if (sensitivity == Qt::CaseSensitive) {
        if (!m_lengths[std::min<int>(word.size(), int(m_lengths.size()) - 1)])
            return false;
        const ushort first = word.at(0).unicode();
        if (first < m_asciiFirsts.size() ? !m_asciiFirsts[first] : !m_otherFirsts)
            return false;
        return m_keywordViews.contains(word);
    }
    return m_foldedKeywords.contains(word.toString().toCaseFolded());
}

} // namespace Internal
} // namespace TextEditor
