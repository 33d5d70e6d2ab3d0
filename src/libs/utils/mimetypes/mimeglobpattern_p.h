#pragma once

#include <utils/utils_global.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Utils::Internal {

// Collects the candidates of one file-name lookup: only the heaviest, and among
// those the longest, patterns survive.
class ORBELIN_UTILS_EXPORT MimeGlobMatchResult
{
public:
    void addMatch(const QString &mimeType, int weight, const QString &pattern);

    QStringList m_matchingMimeTypes;
    int m_weight = 0;
    int m_matchingPatternLength = 0;
    QString m_foundSuffix;
};

// One file-name pattern of one type; case-insensitive patterns are kept lower-cased.
class ORBELIN_UTILS_EXPORT MimeGlobPattern
{
public:
    static constexpr unsigned DefaultWeight = 50;

    MimeGlobPattern(const QString &pattern, const QString &mimeType,
                    unsigned weight = DefaultWeight,
                    Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive);

    bool matchFileName(const QString &fileName) const;

    const QString &pattern() const { return m_pattern; }
    const QString &mimeType() const { return m_mimeType; }
    unsigned weight() const { return m_weight; }
    Qt::CaseSensitivity caseSensitivity() const { return m_caseSensitivity; }
    bool isCaseSensitive() const { return m_caseSensitivity == Qt::CaseSensitive; }

private:
    friend class MimeGlobPatternList;

    // Which comparison the pattern needs, decided once.
    enum Shape { Empty, Suffix, Prefix, Literal, Wildcard };
    static Shape shapeOf(const QString &pattern);
    // name is lower-cased already when the pattern is case-insensitive.
    bool matchPreparedName(const QString &name) const;

    QString m_pattern;
    QString m_mimeType;
    unsigned m_weight;
    Qt::CaseSensitivity m_caseSensitivity;
    Shape m_shape;
};

class ORBELIN_UTILS_EXPORT MimeGlobPatternList : public QList<MimeGlobPattern>
{
public:
    bool hasPattern(const QString &mimeType, const QString &pattern) const;
    void match(MimeGlobMatchResult &result, const QString &fileName) const;
    void removeMimeType(const QString &mimeType);
};

// True for "*.ext": the shape that the index answers with one hash lookup.
ORBELIN_UTILS_EXPORT bool isFastPattern(const QString &pattern);

// The glob index: the common "*.ext" patterns by extension, the rest in two
// lists split at the default weight.
class ORBELIN_UTILS_EXPORT MimeAllGlobPatterns
{
public:
    using PatternsMap = QHash<QString, QStringList>;

    void addGlob(const MimeGlobPattern &glob);
    void removeMimeType(const QString &mimeType);
    // fileName is a name without directory part.
    QStringList matchingGlobs(const QString &fileName, QString *foundSuffix) const;
    void clear();

    PatternsMap m_fastPatterns;
    MimeGlobPatternList m_highWeightGlobs;
    MimeGlobPatternList m_lowWeightGlobs;
};

} // namespace Utils::Internal
