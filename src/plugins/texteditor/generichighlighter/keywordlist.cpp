/*
 * Fills a keyword set and answers whether a word belongs to it. addKeyword() keeps several
 * structures in step: the set that owns the strings, a hash table of views into them, the filters
 * by length and first character, and a case-folded set. A case-sensitive lookup passes the filters
 * and then probes the table, while any other goes to the folded set.
 */
#include "keywordlist.h"

#include <algorithm>

namespace TextEditor {
namespace Internal {

void KeywordList::addKeyword(const QString &keyword)
{
    if (keyword.isEmpty() || m_keywords.contains(keyword))
        return;
    // The stored string never changes, so its view stays valid.
    const QStringView view(*m_keywords.insert(keyword));
    // Half the slots stay free, so that probing meets a null slot and ends. Eight keywords fit in
    // 16 slots; the ninth gives 18 > 16, and the table doubles to 32.
    if (2 * (m_viewCount + 1) > int(m_views.size())) {
        const std::vector<QStringView> views = std::move(m_views);
        const std::vector<uint> hashes = std::move(m_hashes);
        const size_t slotCount = std::max<size_t>(16, 2 * views.size());
        m_views.assign(slotCount, QStringView());
        m_hashes.assign(slotCount, 0);
        m_viewCount = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            if (!views[i].isNull())
                insertView(views[i], hashes[i]);
        }
    }
    insertView(view, qHash(view));
    m_lengths.set(std::min<int>(keyword.size(), int(m_lengths.size()) - 1));
    const ushort first = keyword.at(0).unicode();
    if (first < m_asciiFirsts.size())
        m_asciiFirsts.set(first);
    else
        m_otherFirsts = true;
    m_foldedKeywords.insert(keyword.toCaseFolded());
}

void KeywordList::insertView(QStringView view, uint hash)
{
    const size_t mask = m_views.size() - 1;
    size_t slot = hash & mask;
    while (!m_views[slot].isNull())
        slot = (slot + 1) & mask;
    m_views[slot] = view;
    m_hashes[slot] = hash;
    ++m_viewCount;
}

bool KeywordList::isKeyword(QStringView word, Qt::CaseSensitivity sensitivity,
                            KeywordHash *hash) const
{
    if (word.isEmpty())
        return false;
    if (sensitivity == Qt::CaseSensitive) {
        // An empty list has no length bit set, so this also returns before the mask is worked out
        // from a table without slots.
        if (!m_lengths[std::min<int>(word.size(), int(m_lengths.size()) - 1)])
            return false;
        const ushort first = word.at(0).unicode();
        if (first < m_asciiFirsts.size() ? !m_asciiFirsts[first] : !m_otherFirsts)
            return false;
        // A known hash is used as it stands, so the caller must pass one that belongs to this same
        // word.
        if (!hash->known) {
            hash->value = qHash(word);
            hash->known = true;
        }
        const size_t mask = m_views.size() - 1;
        for (size_t slot = hash->value & mask; !m_views[slot].isNull(); slot = (slot + 1) & mask) {
            if (m_hashes[slot] == hash->value && m_views[slot] == word)
                return true;
        }
        return false;
    }
    return m_foldedKeywords.contains(word.toString().toCaseFolded());
}

} // namespace Internal
} // namespace TextEditor
