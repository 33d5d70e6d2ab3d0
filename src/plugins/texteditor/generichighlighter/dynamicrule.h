#pragma once

#include "rule.h"

#include <QStringList>

namespace TextEditor {
namespace Internal {

// A rule whose texts can take the captures of the rule that entered its
// (dynamic) context.
class DynamicRule : public Rule
{
public:
    void setDynamic(const QString &dynamic);
    bool isDynamic() const { return m_dynamic; }

    // This rule, then its dynamic children, recursively.
    virtual void applyCaptures(const QStringList &captures);

protected:
    DynamicRule() = default;
    DynamicRule(const DynamicRule &other) = default;

    virtual void applyCapturesHere(const QStringList &captures) = 0;

    // Replaces each "%N" by capture N; references to missing captures stay as
    // written and inserted text is never scanned again.
    static QString substituteCaptures(const QString &text, const QStringList &captures,
                                      QString (*transform)(const QString &) = nullptr);

private:
    bool m_dynamic = false;
};

} // namespace Internal
} // namespace TextEditor
