#pragma once

#include <utils/utils_global.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>

namespace Utils::Internal {

class MimeMagicRulePrivate;

// One content test of a type: a string, regular expression or number at an
// offset or within a range of offsets of a sample, refined by nested rules.
class ORBELIN_UTILS_EXPORT MimeMagicRule
{
    Q_DECLARE_TR_FUNCTIONS(Utils::Internal::MimeMagicRule)

public:
    enum Type {
        Invalid = 0,
        String,
        RegExp,
        Host16,
        Host32,
        Big16,
        Big32,
        Little16,
        Little32,
        Byte
    };

    // On failure the rule is Invalid and errorString, when given, says why.
    MimeMagicRule(Type type, const QByteArray &value, int startPos, int endPos,
                  const QByteArray &mask = QByteArray(), QString *errorString = nullptr);
    MimeMagicRule(const MimeMagicRule &other);
    ~MimeMagicRule();

    MimeMagicRule &operator=(const MimeMagicRule &other);
    // Nested rules and the compiled expression take no part.
    bool operator==(const MimeMagicRule &other) const;
    bool operator!=(const MimeMagicRule &other) const { return !(*this == other); }

    Type type() const;
    QByteArray value() const;
    int startPos() const;
    int endPos() const;
    // A string rule's mask as "0x" and hexadecimal digits; other rules' as written.
    QByteArray mask() const;

    bool isValid() const;
    // This rule and, when there are nested rules, at least one of them.
    bool matches(const QByteArray &data) const;

    static Type type(const QByteArray &typeName);
    static QByteArray typeName(Type type);

    // Copied along with the rule, so that a rule list survives being duplicated.
    QList<MimeMagicRule> m_subMatches;

private:
    std::unique_ptr<MimeMagicRulePrivate> d;
};

} // namespace Utils::Internal
