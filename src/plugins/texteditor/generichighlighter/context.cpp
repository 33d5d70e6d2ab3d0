/*
 * Keeps a context's ordered rules together with a lazily built index of which rules are worth
 * trying at a given character. Rules come in through the adding and setting methods, and the index
 * stores their positions in the list. Whatever changes the list or a rule's captured text here
 * must therefore clear the index's known bits, and the next lookup rebuilds the entry it needs. A
 * copy gets its own rules but refers to the same definition.
 */
#include "context.h"

#include "dynamicrule.h"
#include "highlightdefinition.h"
#include "rule.h"
#include "specificrules.h"

namespace TextEditor {
namespace Internal {

Context::Context() = default;

Context::Context(const Context &other)
    : m_id(other.m_id)
    , m_name(other.m_name)
    , m_lineBeginContext(other.m_lineBeginContext)
    , m_lineEndContext(other.m_lineEndContext)
    , m_fallthroughContext(other.m_fallthroughContext)
    , m_itemData(other.m_itemData)
    , m_fallthrough(other.m_fallthrough)
    , m_dynamic(other.m_dynamic)
    , m_includeRulesRecords(other.m_includeRulesRecords)
    , m_definition(other.m_definition)
    , m_rawDefinition(other.m_rawDefinition)
{
    // Captures are written into the rules themselves, so sharing them would let one copy's
    // captures change another's matches. The candidate index is not copied and starts out empty.
    m_rules.reserve(other.m_rules.size());
    for (const QSharedPointer<Rule> &rule : other.m_rules)
        m_rules.append(rule->duplicate());
}

Context::~Context() = default;

void Context::setName(const QString &name)
{
    m_name = name;
    m_id = name;
}

void Context::appendIdNumber(int number)
{
    // Changes only the id; the name stays. Call it after setName(), which overwrites both:
    // "String" followed by 2 gives the id "String2".
    m_id += QString::number(number);
}

void Context::setLineBeginContext(const QString &context)
{
    m_lineBeginContext = context;
}

void Context::setLineEndContext(const QString &context)
{
    m_lineEndContext = context;
}

void Context::setFallthroughContext(const QString &context)
{
    m_fallthroughContext = context;
}

void Context::setItemData(const QString &itemData)
{
    m_itemData = itemData;
}

void Context::setFallthrough(const QString &fallthrough)
{
    m_fallthrough = toBool(fallthrough);
}

void Context::setDynamic(const QString &dynamic)
{
    m_dynamic = toBool(dynamic);
}

void Context::addRule(const QSharedPointer<Rule> &rule)
{
    m_rules.append(rule);
    m_ruleCandidatesKnown.reset();
}

void Context::addRule(const QSharedPointer<Rule> &rule, int index)
{
    // A stale index hint must not corrupt the list.
    m_rules.insert(qBound(0, index, m_rules.size()), rule);
    // Inserting shifts the positions of later rules, so every cached list may now point at the
    // wrong ones.
    m_ruleCandidatesKnown.reset();
}

void Context::setRules(const QList<QSharedPointer<Rule>> &rules)
{
    m_rules = rules;
    m_ruleCandidatesKnown.reset();
}

const QVector<int> &Context::ruleCandidates(QChar c)
{
    const int asciiCount = 128;
    // 'a' uses entry 97, while 'é' (233) and everything else from 128 up share entry 128.
    const int entry = c.unicode() < asciiCount ? c.unicode() : asciiCount;
    if (m_ruleCandidatesKnown[entry])
        return m_ruleCandidates.at(entry);
    // Sized once to 129 entries and never resized, so filling one entry does not move a list
    // returned earlier for another.
    if (m_ruleCandidates.isEmpty())
        m_ruleCandidates.resize(asciiCount + 1);
    QVector<int> &candidates = m_ruleCandidates[entry];
    // Resetting the known bits leaves the old positions in place, so they must go before
    // refilling.
    candidates.clear();
    for (int i = 0; i < m_rules.size(); ++i) {
        if (entry == asciiCount || mayMatchAt(*m_rules.at(i), c))
            candidates.append(i);
    }
    m_ruleCandidatesKnown.set(entry);
    return candidates;
}

void Context::addIncludeRulesRecord(const IncludeRulesRecord &record)
{
    m_includeRulesRecords.append(record);
}

void Context::clearIncludeRulesRecords()
{
    m_includeRulesRecords.clear();
}

void Context::setDefinition(const QSharedPointer<HighlightDefinition> &definition)
{
    m_definition = definition;
    // The raw pointer does not show when the definition is destroyed; it may be used only after
    // checking the weak one, as liveDefinition() does.
    m_rawDefinition = definition.data();
}

QSharedPointer<HighlightDefinition> Context::definition() const
{
    return m_definition.toStrongRef();
}

void Context::applyCaptures(const QStringList &captures)
{
    for (const QSharedPointer<Rule> &rule : qAsConst(m_rules)) {
        auto dynamicRule = dynamic_cast<DynamicRule *>(rule.data());
        if (dynamicRule && dynamicRule->isDynamic())
            dynamicRule->applyCaptures(captures);
    }
    // New captures can change which characters a dynamic rule may start with, even though the list
    // itself is the same.
    m_ruleCandidatesKnown.reset();
}

} // namespace Internal
} // namespace TextEditor
