#pragma once

#include <QChar>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace TextEditor {
namespace Internal {

class HighlightDefinition;
class ProgressData;

// The base of the matching units of a context. A rule reads its attributes
// from their XML texts and matches at the offset of a ProgressData.
class Rule
{
public:
    explicit Rule(bool endsLeadingSpace = true);
    virtual ~Rule();

    void setContext(const QString &context);
    const QString &context() const { return m_context; }

    void setItemData(const QString &itemData);
    const QString &itemData() const { return m_itemData; }

    void setBeginRegion(const QString &begin);
    const QString &beginRegion() const { return m_beginRegion; }

    void setEndRegion(const QString &end);
    const QString &endRegion() const { return m_endRegion; }

    void setLookAhead(const QString &lookAhead);
    bool isLookAhead() const { return m_lookAhead; }

    void setFirstNonSpace(const QString &firstNonSpace);
    bool isFirstNonSpace() const { return m_firstNonSpace; }

    // Not a decimal integer (the empty text too) means any column: -1.
    void setColumn(const QString &column);
    int column() const { return m_column; }

    bool endsLeadingSpace() const { return m_endsLeadingSpace; }

    void addChild(const QSharedPointer<Rule> &rule);
    const QList<QSharedPointer<Rule>> &children() const { return m_children; }
    bool hasChildren() const { return !m_children.isEmpty(); }

    // Held weakly: the definition owns its contexts and they own the rules.
    void setDefinition(const QSharedPointer<HighlightDefinition> &definition);
    QSharedPointer<HighlightDefinition> definition() const;
    // For matching, which asks for every character: no strong reference is
    // taken. Null once the definition is gone.
    HighlightDefinition *liveDefinition() const
    {
        return m_definition.isNull() ? nullptr : m_rawDefinition;
    }

    // The column and first-non-space conditions, matchHere, then look-ahead.
    // Call only while the offset is below the length. A match may consume
    // nothing (look-ahead, an empty string); the caller has to make progress.
    bool tryMatch(const QString &text, int length, ProgressData *progress);

    // A new rule of the same class; children and the definition are shared.
    virtual QSharedPointer<Rule> duplicate() const = 0;
    virtual void progressEnded();

protected:
    Rule(const Rule &other) = default;
    Rule &operator=(const Rule &other) = delete;

    // Leaves the offset where it was when it fails.
    virtual bool matchHere(const QString &text, int length, ProgressData *progress) = 0;

    using CharPredicate = bool (*)(const QChar &);
    static bool isDecimalDigit(const QChar &c);
    static bool isOctalDigit(const QChar &c);
    static bool isHexDigit(const QChar &c);
    static bool isSpace(const QChar &c);

    static bool matchWhile(const QString &text, int length, ProgressData *progress,
                           CharPredicate predicate);
    static bool matchChar(const QChar &c, const QString &text, int length,
                          ProgressData *progress, bool saveOffset);
    static bool matchEscape(const QString &text, int length, ProgressData *progress,
                            bool saveOffset);
    static bool matchOctalEscape(const QString &text, int length, ProgressData *progress,
                                 bool saveOffset);
    static bool matchHexEscape(const QString &text, int length, ProgressData *progress,
                               bool saveOffset);

private:
    QString m_context;
    QString m_itemData;
    QString m_beginRegion;
    QString m_endRegion;
    bool m_lookAhead = false;
    bool m_firstNonSpace = false;
    int m_column = -1;
    bool m_endsLeadingSpace;
    QList<QSharedPointer<Rule>> m_children;
    QWeakPointer<HighlightDefinition> m_definition;
    HighlightDefinition *m_rawDefinition = nullptr;
};

// Gives a rule class the duplicate that copies it whole (through its copy constructor).
template <class Derived, class Base = Rule>
class DuplicableRule : public Base
{
public:
    using Base::Base;

    QSharedPointer<Rule> duplicate() const override
    {
        return QSharedPointer<Rule>(new Derived(static_cast<const Derived &>(*this)));
    }
};

} // namespace Internal
} // namespace TextEditor
