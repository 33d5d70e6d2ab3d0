/*
 * Declares the model that the parse handler fills and that rules and contexts are given a shared
 * pointer to. Elements are made through the create methods, which register them by name, and found
 * again through the matching lookups. The initial context is kept as a name and looked up on each
 * request. Delimiter tests are inline for the common Latin-1 case and leave the header only for
 * other characters.
 */
#pragma once

#include <QChar>
#include <QHash>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <bitset>

namespace TextEditor {
namespace Internal {

// Declarations suffice because only shared pointers to these types appear here; code that uses the
// objects needs their own headers.
class Context;
class ItemData;
class KeywordList;

// How every boolean attribute of a syntax definition reads: "true" in any
// letter case or exactly "1".
bool toBool(const QString &text);

// One syntax definition: its contexts, formats and keyword lists by name, and
// the language-wide settings. Lookups and creations throw HighlighterException.
class HighlightDefinition
{
public:
    HighlightDefinition();
    ~HighlightDefinition();

    bool isValid() const;

    // With initial set, this context becomes the one initialContext() returns, replacing an
    // earlier choice.
    QSharedPointer<Context> createContext(const QString &name, bool initial);
    QSharedPointer<Context> initialContext() const;
    QSharedPointer<Context> context(const QString &name) const;
    // Refers to the live hash, so creating a context while iterating over it is not allowed. The
    // contexts themselves can still be changed through the pointers.
    const QHash<QString, QSharedPointer<Context>> &contexts() const { return m_contexts; }

    QSharedPointer<ItemData> createItemData(const QString &name);
    QSharedPointer<ItemData> itemData(const QString &name) const;

    QSharedPointer<KeywordList> createKeywordList(const QString &name);
    QSharedPointer<KeywordList> keywordList(const QString &name) const;

    // "0" makes keywords case-insensitive; empty text changes nothing.
    void setKeywordsSensitive(const QString &sensitivity);
    Qt::CaseSensitivity keywordsSensitive() const { return m_keywordCaseSensitivity; }

    void addDelimiters(const QString &characters);
    void removeDelimiters(const QString &characters);
    bool isDelimiter(QChar character) const
    {
        // The range test must come first, as operator[] of a bitset does not check its index and a
        // QChar can reach 65535.
        if (character.unicode() < m_latin1Delimiters.size())
            return m_latin1Delimiters[character.unicode()];
        return isOtherDelimiter(character);
    }

    void setSingleLineComment(const QString &start);
    const QString &singleLineComment() const { return m_singleLineComment; }

    void setSingleLineCommentPosition(const QString &position);
    bool isSingleLineCommentAfterWhiteSpaces() const { return m_singleLineCommentAfterWhiteSpaces; }

    void setMultiLineCommentStart(const QString &start);
    const QString &multiLineCommentStart() const { return m_multiLineCommentStart; }

    void setMultiLineCommentEnd(const QString &end);
    const QString &multiLineCommentEnd() const { return m_multiLineCommentEnd; }

    void setMultiLineCommentRegion(const QString &region);
    const QString &multiLineCommentRegion() const { return m_multiLineCommentRegion; }

    void setIndentationBasedFolding(const QString &indentationBasedFolding);
    bool isIndentationBasedFolding() const { return m_indentationBasedFolding; }

private:
    // A copy would share its contexts, item data and lists with the original through the pointers,
    // so changing one would change both.
    Q_DISABLE_COPY(HighlightDefinition)

    bool isOtherDelimiter(QChar character) const;

    // Each kind has its own hash, so a keyword list and a context may bear the same name.
    QHash<QString, QSharedPointer<KeywordList>> m_keywordLists;
    QHash<QString, QSharedPointer<Context>> m_contexts;
    QHash<QString, QSharedPointer<ItemData>> m_itemDatas;
    // Empty until an initial context is named; isValid() rests on this alone.
    QString m_initialContext;
    QString m_singleLineComment;
    QString m_multiLineCommentStart;
    QString m_multiLineCommentEnd;
    QString m_multiLineCommentRegion;
    Qt::CaseSensitivity m_keywordCaseSensitivity = Qt::CaseSensitive;
    bool m_singleLineCommentAfterWhiteSpaces = false;
    bool m_indentationBasedFolding = false;
    // Keyword matching asks for every character: Latin-1 in a bitmap, the rest in a set.
    std::bitset<256> m_latin1Delimiters;
    QSet<QChar> m_otherDelimiters;
};

} // namespace Internal
} // namespace TextEditor
