/*
 * Holds the contents of one syntax definition while it is parsed and answers lookups by name
 * afterwards. Two templates carry the naming rules for contexts, item data and keyword lists
 * alike: creation refuses empty and repeated names, lookup refuses unknown ones, both by throwing.
 * The parse handler catches these exceptions in its callbacks, so a bad name ends the parse with a
 * message. Most setters take raw attribute text and decide here what an empty value means.
 */
#include "highlightdefinition.h"

#include "context.h"
#include "highlighterexception.h"
#include "itemdata.h"
#include "keywordlist.h"

#include <QCoreApplication>

namespace TextEditor {
namespace Internal {

// Any other text, the empty string of an absent attribute included, reads as false.
bool toBool(const QString &text)
{
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The caller gets the same object the hash holds, so it can fill the element in after this
// returns. A throw leaves the hash unchanged.
template <class Element>
static QSharedPointer<Element> createElement(const QString &name,
                                             QHash<QString, QSharedPointer<Element>> *elements)
{
    if (name.isEmpty()) {
        throw HighlighterException(
            QCoreApplication::translate("GenericHighlighter", "Element name is empty."));
    }
    // QHash::insert would silently replace the earlier element, so repeats are caught first.
    if (elements->contains(name)) {
        throw HighlighterException(
            QCoreApplication::translate("GenericHighlighter", "Duplicate element name \"%1\".")
                .arg(name));
    }
    QSharedPointer<Element> element(new Element);
    elements->insert(name, element);
    return element;
}

// Throws instead of returning null, so callers may use the result without a check.
template <class Element>
static QSharedPointer<Element> element(const QString &name,
                                       const QHash<QString, QSharedPointer<Element>> &elements)
{
    const auto it = elements.constFind(name);
    if (it == elements.constEnd()) {
        throw HighlighterException(
            QCoreApplication::translate("GenericHighlighter", "Name \"%1\" not found.").arg(name));
    }
    return it.value();
}

// Each definition starts from this set; a "keywords" element only removes from it or adds to it.
HighlightDefinition::HighlightDefinition()
{
    // The comma occurs twice; a set keeps it once.
    addDelimiters(QLatin1String(".():!+,-<=>%&/;?[]^{|}~\\*, \t"));
}

HighlightDefinition::~HighlightDefinition() = default;

// A non-empty name implies that the context exists: createContext either inserts it or throws
// because it is already there.
bool HighlightDefinition::isValid() const
{
    return !m_initialContext.isEmpty();
}

QSharedPointer<Context> HighlightDefinition::createContext(const QString &name, bool initial)
{
    // Recorded before the creation that may throw. An empty name leaves the definition invalid, as
    // nothing can be stored under it.
    if (initial)
        m_initialContext = name;
    QSharedPointer<Context> context = createElement(name, &m_contexts);
    context->setName(name);
    return context;
}

QSharedPointer<Context> HighlightDefinition::initialContext() const
{
    // Without an initial context this looks up the empty name and throws, so test isValid() first.
    return element(m_initialContext, m_contexts);
}

QSharedPointer<Context> HighlightDefinition::context(const QString &name) const
{
    return element(name, m_contexts);
}

QSharedPointer<ItemData> HighlightDefinition::createItemData(const QString &name)
{
    return createElement(name, &m_itemDatas);
}

QSharedPointer<ItemData> HighlightDefinition::itemData(const QString &name) const
{
    return element(name, m_itemDatas);
}

QSharedPointer<KeywordList> HighlightDefinition::createKeywordList(const QString &name)
{
    return createElement(name, &m_keywordLists);
}

QSharedPointer<KeywordList> HighlightDefinition::keywordList(const QString &name) const
{
    return element(name, m_keywordLists);
}

void HighlightDefinition::setKeywordsSensitive(const QString &sensitivity)
{
    // Keeps the present setting; toBool would read an absent attribute as false and make keywords
    // case-insensitive.
    if (sensitivity.isEmpty())
        return;
    m_keywordCaseSensitivity = toBool(sensitivity) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void HighlightDefinition::addDelimiters(const QString &characters)
{
    for (const QChar c : characters) {
        // The bitmap covers codes 0 to 255: U+00E9 (233) goes there, U+20AC (8364) into the set.
        // removeDelimiters and isDelimiter must split at the same point.
        if (c.unicode() < m_latin1Delimiters.size())
            m_latin1Delimiters.set(c.unicode());
        else
            m_otherDelimiters.insert(c);
    }
}

// Removing a character that is no delimiter does nothing. The parse handler removes before it
// adds, so a character named in both attributes ends up a delimiter.
void HighlightDefinition::removeDelimiters(const QString &characters)
{
    for (const QChar c : characters) {
        if (c.unicode() < m_latin1Delimiters.size())
            m_latin1Delimiters.reset(c.unicode());
        else
            m_otherDelimiters.remove(c);
    }
}

bool HighlightDefinition::isOtherDelimiter(QChar character) const
{
    // The emptiness test spares hashing the character when no delimiter lies beyond Latin-1.
    return !m_otherDelimiters.isEmpty() && m_otherDelimiters.contains(character);
}

void HighlightDefinition::setSingleLineComment(const QString &start)
{
    m_singleLineComment = start;
}

void HighlightDefinition::setSingleLineCommentPosition(const QString &position)
{
    // Any other value leaves the flag as it was; nothing here clears it.
    if (position == QLatin1String("afterwhitespace"))
        m_singleLineCommentAfterWhiteSpaces = true;
}

void HighlightDefinition::setMultiLineCommentStart(const QString &start)
{
    m_multiLineCommentStart = start;
}

void HighlightDefinition::setMultiLineCommentEnd(const QString &end)
{
    m_multiLineCommentEnd = end;
}

void HighlightDefinition::setMultiLineCommentRegion(const QString &region)
{
    m_multiLineCommentRegion = region;
}

void HighlightDefinition::setIndentationBasedFolding(const QString &indentationBasedFolding)
{
    m_indentationBasedFolding = toBool(indentationBasedFolding);
}

} // namespace Internal
} // namespace TextEditor
