/*
 * Stores three documentation comment options in a QSettings group and loads them again; a missing
 * key loads as true, the same as the member's default.
 */
#include "commentssettings.h"

#include <QSettings>

namespace CppTools {

static const char kDocumentationCommentsGroup[] = "DocumentationComments";
static const char kEnableDoxygenBlocks[] = "EnableDoxygenBlocks";
static const char kGenerateBrief[] = "GenerateBrief";
static const char kAddLeadingAsterisks[] = "AddLeadingAsterisks";

void CommentsSettings::toSettings(const QString &category, QSettings *s) const
{
    // Paired with endGroup() below, so the caller's own group is current again on return.
    s->beginGroup(category + QLatin1String(kDocumentationCommentsGroup));
    s->setValue(QLatin1String(kEnableDoxygenBlocks), enableDoxygen);
    s->setValue(QLatin1String(kGenerateBrief), generateBrief);
    s->setValue(QLatin1String(kAddLeadingAsterisks), leadingAsterisks);
    s->endGroup();
}

void CommentsSettings::fromSettings(const QString &category, QSettings *s)
{
    s->beginGroup(category + QLatin1String(kDocumentationCommentsGroup));
    // Read before generateBrief, which depends on it: with false stored here and true for the
    // brief, both load as false.
    enableDoxygen = s->value(QLatin1String(kEnableDoxygenBlocks), true).toBool();
    // A brief command only ever comes with a doxygen block.
    generateBrief = enableDoxygen && s->value(QLatin1String(kGenerateBrief), true).toBool();
    leadingAsterisks = s->value(QLatin1String(kAddLeadingAsterisks), true).toBool();
    s->endGroup();
}

// An option added to the class must be compared here too, or settings that differ in it alone
// count as equal.
bool CommentsSettings::equals(const CommentsSettings &other) const
{
    return enableDoxygen == other.enableDoxygen
            && generateBrief == other.generateBrief
            && leadingAsterisks == other.leadingAsterisks;
}

} // namespace CppTools
