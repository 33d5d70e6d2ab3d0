/*
 * Decides which MIME types the registered patterns give for a file name. addGlob() files a pattern
 * either under its extension in a hash or in one of two lists split by weight; matchingGlobs()
 * asks the heavy list first and turns to the hash and the light list when that finds nothing.
 * Matches pass through a result object that keeps the strongest ones. A pattern is classified
 * once, at construction, so that many comparisons need no regular expression.
 */
#include "mimeglobpattern_p.h"

#include <utils/orbassert.h>

#include <QRegExp>

namespace Utils::Internal {

// Keeps ties and drops weaker matches. For "a.tar.gz" with both patterns at weight 50, "*.gz"
// arrives first with length 4; "*.tar.gz" with length 8 then replaces it, and the found suffix
// becomes "tar.gz".
void MimeGlobMatchResult::addMatch(const QString &mimeType, int weight, const QString &pattern)
{
    if (weight < m_weight)
        return;
    bool replace = weight > m_weight;
    if (!replace) {
        // Among equal weights the longer pattern is the more specific one.
        if (pattern.length() < m_matchingPatternLength)
            return;
        replace = pattern.length() > m_matchingPatternLength;
    }
    if (replace) {
        m_matchingMimeTypes.clear();
        m_weight = weight;
        m_matchingPatternLength = pattern.length();
    }
    // Two equally strong patterns may name the same type. Listing it once matters, since a lone
    // candidate lets mimeTypeForFileNameAndData() decide without the content.
    if (!m_matchingMimeTypes.contains(mimeType))
        m_matchingMimeTypes.append(mimeType);
    if (pattern.startsWith(QLatin1String("*.")))
        m_foundSuffix = pattern.mid(2);
}

// m_shape is computed from m_pattern as stored, so m_pattern has to stay declared before it.
MimeGlobPattern::MimeGlobPattern(const QString &pattern, const QString &mimeType,
                                 unsigned weight, Qt::CaseSensitivity caseSensitivity)
    : m_pattern(caseSensitivity == Qt::CaseInsensitive ? pattern.toLower() : pattern)
    , m_mimeType(mimeType)
    , m_weight(weight)
    , m_caseSensitivity(caseSensitivity)
    , m_shape(shapeOf(m_pattern))
{
}

MimeGlobPattern::Shape MimeGlobPattern::shapeOf(const QString &pattern)
{
    if (pattern.isEmpty())
        return Empty;
    const int starCount = pattern.count(QLatin1Char('*'));
    const bool hasBracket = pattern.contains(QLatin1Char('['));
    // "*~", "*.txt": everything after the star is literal.
    if (pattern.at(0) == QLatin1Char('*') && !hasBracket && starCount == 1)
        return Suffix;
    // "README*": everything before the star is literal.
    if (starCount == 1 && pattern.endsWith(QLatin1Char('*')))
        return Prefix;
    if (!hasBracket && starCount == 0 && !pattern.contains(QLatin1Char('?')))
        return Literal;
    return Wildcard;
}

bool MimeGlobPattern::matchPreparedName(const QString &name) const
{
    switch (m_shape) {
    case Empty:
        return false;
    case Suffix:
        // A lone "*" leaves an empty tail here and so matches any name.
        return name.endsWith(QStringView(m_pattern).mid(1));
    case Prefix:
        return name.startsWith(QStringView(m_pattern).left(m_pattern.size() - 1));
    case Literal:
        return name == m_pattern;
    case Wildcard:
        break;
    }
    // Case-sensitive even for case-insensitive patterns, because pattern and name are both
    // lower-cased by now.
    const QRegExp rx(m_pattern, Qt::CaseSensitive, QRegExp::WildcardUnix);
    return rx.exactMatch(name);
}

bool MimeGlobPattern::matchFileName(const QString &fileName) const
{
    return matchPreparedName(isCaseSensitive() ? fileName : fileName.toLower());
}

bool MimeGlobPatternList::hasPattern(const QString &mimeType, const QString &pattern) const
{
    return std::any_of(cbegin(), cend(), [&](const MimeGlobPattern &glob) {
        return glob.pattern() == pattern && glob.mimeType() == mimeType;
    });
}

void MimeGlobPatternList::match(MimeGlobMatchResult &result, const QString &fileName) const
{
    // Lower-cased once for all case-insensitive patterns of the list.
    const QString lowerFileName = fileName.toLower();
    for (const MimeGlobPattern &glob : *this) {
        if (glob.matchPreparedName(glob.isCaseSensitive() ? fileName : lowerFileName))
            result.addMatch(glob.mimeType(), int(glob.weight()), glob.pattern());
    }
}

void MimeGlobPatternList::removeMimeType(const QString &mimeType)
{
    erase(std::remove_if(begin(), end(), [&mimeType](const MimeGlobPattern &glob) {
              return glob.mimeType() == mimeType;
          }),
          end());
}

bool isFastPattern(const QString &pattern)
{
    // The last star at 0 and the last dot at 1 mean there is one of each: "*.txt" passes, while
    // "*.tar.gz" has its last dot at 5 and does not.
    return pattern.lastIndexOf(QLatin1Char('*')) == 0
        && pattern.lastIndexOf(QLatin1Char('.')) == 1
        && !pattern.contains(QLatin1Char('?'))
        && !pattern.contains(QLatin1Char('['));
}

void MimeAllGlobPatterns::addGlob(const MimeGlobPattern &glob)
{
    const QString &pattern = glob.pattern();
    ORB_ASSERT(!pattern.isEmpty(), return);

    // The hash stores neither weight nor case rule, so just default-weight, case-insensitive
    // patterns may go there; a case-sensitive "*.C" of that weight ends up in the low-weight list.
    if (glob.weight() == MimeGlobPattern::DefaultWeight && isFastPattern(pattern)
        && !glob.isCaseSensitive()) {
        QStringList &types = m_fastPatterns[pattern.mid(2).toLower()];
        if (!types.contains(glob.mimeType()))
            types.append(glob.mimeType());
        return;
    }
    MimeGlobPatternList &list = glob.weight() > MimeGlobPattern::DefaultWeight
            ? m_highWeightGlobs : m_lowWeightGlobs;
    if (!list.hasPattern(glob.mimeType(), pattern))
        list.append(glob);
}

void MimeAllGlobPatterns::removeMimeType(const QString &mimeType)
{
    // Emptied entries stay in the hash; matchingGlobs() treats an empty list like a missing one.
    for (QStringList &types : m_fastPatterns)
        types.removeAll(mimeType);
    m_highWeightGlobs.removeMimeType(mimeType);
    m_lowWeightGlobs.removeMimeType(mimeType);
}

QStringList MimeAllGlobPatterns::matchingGlobs(const QString &fileName, QString *foundSuffix) const
{
    MimeGlobMatchResult result;
    m_highWeightGlobs.match(result, fileName);
    // A hit above weight 50 cannot be beaten by the rest, which weigh 50 or less.
    if (result.m_matchingMimeTypes.isEmpty()) {
        const int lastDot = fileName.lastIndexOf(QLatin1Char('.'));
        if (lastDot != -1) {
            const QString extension = fileName.mid(lastDot + 1).toLower();
            const QStringList types = m_fastPatterns.value(extension);
            if (!types.isEmpty()) {
                const QString simplePattern = QLatin1String("*.") + extension;
                for (const QString &type : types)
                    result.addMatch(type, int(MimeGlobPattern::DefaultWeight), simplePattern);
            }
        }
        // Asked even after a hash hit, as a longer pattern of weight 50 may still win.
        m_lowWeightGlobs.match(result, fileName);
    }
    if (foundSuffix)
        *foundSuffix = result.m_foundSuffix;
    return result.m_matchingMimeTypes;
}

// The three containers answer as one index, so they are emptied together.
void MimeAllGlobPatterns::clear()
{
    m_fastPatterns.clear();
    m_highWeightGlobs.clear();
    m_lowWeightGlobs.clear();
}

} // namespace Utils::Internal
