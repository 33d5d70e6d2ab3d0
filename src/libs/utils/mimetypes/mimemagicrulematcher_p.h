#pragma once

#include "mimemagicrule_p.h"

#include <QList>
#include <QString>

namespace Utils::Internal {

// The rules of one magic group: one type, one priority; any top-level rule decides.
class ORBELIN_UTILS_EXPORT MimeMagicRuleMatcher
{
public:
    MimeMagicRuleMatcher(const QString &mimeType, unsigned priority);

    void addRules(const QList<MimeMagicRule> &rules);
    QList<MimeMagicRule> magicRules() const { return m_list; }

    bool matches(const QByteArray &data) const;

    unsigned priority() const { return m_priority; }
    QString mimetype() const { return m_mimetype; }

private:
    QList<MimeMagicRule> m_list;
    unsigned m_priority;
    QString m_mimetype;
};

} // namespace Utils::Internal
