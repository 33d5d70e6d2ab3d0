#pragma once

#include "includerulesrecord.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWeakPointer>

#include <bitset>

namespace TextEditor {
namespace Internal {

class HighlightDefinition;
class Rule;

// A context of a syntax definition: its ordered rules and the context
// instructions for line begin, line end and fall-through. Copies (for dynamic
// contexts) duplicate the rules so they can take captures on their own.
class Context
{
public:
    Context();
    Context(const Context &other);
    Context &operator=(const Context &other) = delete;
    ~Context();

    // Sets both the name and the id.
    void setName(const QString &name);
    const QString &name() const { return m_name; }
    const QString &id() const { return m_id; }
    void appendIdNumber(int number);

    void setLineBeginContext(const QString &context);
    const QString &lineBeginContext() const { return m_lineBeginContext; }

    void setLineEndContext(const QString &context);
    const QString &lineEndContext() const { return m_lineEndContext; }

    void setFallthroughContext(const QString &context);
    const QString &fallthroughContext() const { return m_fallthroughContext; }

    void setItemData(const QString &itemData);
    const QString &itemData() const { return m_itemData; }

    void setFallthrough(const QString &fallthrough);
    bool isFallthrough() const { return m_fallthrough; }

    void setDynamic(const QString &dynamic);
    bool isDynamic() const { return m_dynamic; }

    void addRule(const QSharedPointer<Rule> &rule);
    void addRule(const QSharedPointer<Rule> &rule, int index);
    void setRules(const QList<QSharedPointer<Rule>> &rules);
    const QList<QSharedPointer<Rule>> &rules() const { return m_rules; }
    // The indexes (in rules()) of the rules that may match where the line
    // holds c, in order; the others certainly fail there. Valid until the
    // rules change.
    const QVector<int> &ruleCandidates(QChar c);

    void addIncludeRulesRecord(const IncludeRulesRecord &record);
    const QList<IncludeRulesRecord> &includeRulesRecords() const { return m_includeRulesRecords; }
    void clearIncludeRulesRecords();

    // Held weakly: the definition owns its contexts.
    void setDefinition(const QSharedPointer<HighlightDefinition> &definition);
    QSharedPointer<HighlightDefinition> definition() const;
    // Without taking a strong reference; null once the definition is gone.
    HighlightDefinition *liveDefinition() const
    {
        return m_definition.isNull() ? nullptr : m_rawDefinition;
    }

    void applyCaptures(const QStringList &captures);

private:
    QString m_id;
    QString m_name;
    QString m_lineBeginContext;
    QString m_lineEndContext;
    QString m_fallthroughContext;
    QString m_itemData;
    bool m_fallthrough = false;
    bool m_dynamic = false;
    QList<QSharedPointer<Rule>> m_rules;
    // By ASCII character, then one entry (every rule) for the rest; each is
    // worked out when first asked for, again after the rules changed.
    QVector<QVector<int>> m_ruleCandidates;
    std::bitset<129> m_ruleCandidatesKnown;
    QList<IncludeRulesRecord> m_includeRulesRecords;
    QWeakPointer<HighlightDefinition> m_definition;
    HighlightDefinition *m_rawDefinition = nullptr;
};

} // namespace Internal
} // namespace TextEditor
