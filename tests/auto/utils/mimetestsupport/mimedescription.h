/*
 * Turns parsed MIME definitions into lines of text, so that two reads can be compared as string
 * lists and a difference can be read directly. describe() puts the overall result first, then one
 * line per definition, then the warnings, and calls describeRule() for each magic rule. Nothing is
 * sorted, so a different order counts as a difference.
 */
#pragma once

// Definitions as text, for comparing what two reads of a file hand on.

#include <utils/mimetypes/mimemagicrule_p.h>
#include <utils/mimetypes/mimemagicrulematcher_p.h>
#include <utils/mimetypes/mimetypeparser_p.h>

#include <QString>
#include <QStringList>

namespace MimeTest {

// Calls itself for nested rules. Leaving out the type names, a rule A from 0 to 0 with a nested B
// from 1 to 1 reads A@0:0[B@1:1].
inline QString describeRule(const Utils::Internal::MimeMagicRule &rule)
{
    using Utils::Internal::MimeMagicRule;
    // Latin-1 turns every byte into a character of its own, so values that are not valid UTF-8
    // stay distinguishable.
    QString text = QString::fromLatin1(MimeMagicRule::typeName(rule.type())) + QLatin1Char(' ')
                   + QString::fromLatin1(rule.value()) + QLatin1Char('@')
                   + QString::number(rule.startPos()) + QLatin1Char(':')
                   + QString::number(rule.endPos());
    if (!rule.m_subMatches.isEmpty()) {
        QStringList nested;
        for (const MimeMagicRule &sub : rule.m_subMatches)
            nested.append(describeRule(sub));
        text += QLatin1Char('[') + nested.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    return text;
}

// Everything a read hands on, in order, and what it warned of.
inline QStringList describe(const Utils::Internal::MimeDefinitions &definitions,
                            const QStringList &warnings)
{
    using namespace Utils::Internal;
    QStringList result{QString::fromLatin1("ok %1 %2").arg(definitions.ok)
                           .arg(definitions.errorMessage)};
    for (const MimeDefinitions::Definition &definition : definitions.definitions) {
        // Name and validity are written separately, since a definition carries its name beside the
        // type object.
        QString line = definition.name + (definition.type.isValid() ? " valid " : " invalid ")
                       + definition.type.comment() + " globs";
        for (const MimeGlobPattern &glob : definition.globs)
            line += ' ' + glob.pattern() + '/' + QString::number(glob.weight());
        line += " parents " + definition.parents.join(',') + " aliases "
                + definition.aliases.join(',');
        // Each group keeps its own entry, so two groups of equal priority differ from one group
        // holding the rules of both.
        for (const MimeMagicRuleMatcher &matcher : definition.magicMatchers) {
            line += " magic " + QString::number(matcher.priority());
            for (const MimeMagicRule &rule : matcher.magicRules())
                line += ' ' + describeRule(rule);
        }
        result.append(line);
    }
    return result + warnings;
}

} // namespace MimeTest
