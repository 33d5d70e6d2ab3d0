/*
 * Loads and saves the code model choices in one QSettings group and supplies the default Clang
 * warning options. Both directions use the same three keys and end by emitting changed, so a
 * listener is told after a load as well as after a save.
 */
#include "cppcodemodelsettings.h"

#include <QSettings>

namespace CppTools {

namespace {

const char settingsGroup[] = "CppTools";
const char useClangCodeModelKey[] = "UseClangCodeModel";
const char extraClangOptionsKey[] = "ExtraClangOptions";
const char pchUsageKey[] = "PCHUsage";

} // namespace

void CppCodeModelSettings::fromSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String(settingsGroup));
    m_useClangCodeModel = settings->value(QLatin1String(useClangCodeModelKey), false).toBool();
    // The default list applies only while the key is absent.
    m_extraClangOptions = settings->value(QLatin1String(extraClangOptionsKey),
                                          defaultExtraClangOptions()).toStringList();
    // Text that is not a number reads as 0, which differs from PchUseNone and so counts as using
    // precompiled headers.
    m_pchUsage = settings->value(QLatin1String(pchUsageKey), int(PchUseNone)).toInt();
    // The group is closed first, so slots of changed find the settings object back in the caller's
    // group.
    settings->endGroup();
    emit changed();
}

void CppCodeModelSettings::toSettings(QSettings *settings)
{
    settings->beginGroup(QLatin1String(settingsGroup));
    settings->setValue(QLatin1String(useClangCodeModelKey), m_useClangCodeModel);
    settings->setValue(QLatin1String(extraClangOptionsKey), m_extraClangOptions);
    settings->setValue(QLatin1String(pchUsageKey), m_pchUsage);
    settings->endGroup();
    emit changed();
}

QStringList CppCodeModelSettings::defaultExtraClangOptions()
{
    return {
        QStringLiteral("-Weverything"),
        QStringLiteral("-Wno-c++98-compat"),
        QStringLiteral("-Wno-c++98-compat-pedantic"),
        QStringLiteral("-Wno-unused-macros"),
        QStringLiteral("-Wno-newline-eof"),
        QStringLiteral("-Wno-exit-time-destructors"),
        QStringLiteral("-Wno-global-constructors"),
        QStringLiteral("-Wno-gnu-zero-variadic-macro-arguments"),
        QStringLiteral("-Wno-documentation"),
        QStringLiteral("-Wno-shadow"),
        QStringLiteral("-Wno-missing-prototypes"),
    };
}

} // namespace CppTools
