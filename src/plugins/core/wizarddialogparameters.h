/*
 * Bundles the five values in one object: the constructor copies them in, the getters hand out
 * copies, and there are no setters, so a single value cannot be changed afterwards.
 */
#pragma once

#include <core/id.h>

#include <QSet>
#include <QString>
#include <QVariantMap>

namespace Core {

// What a file wizard factory gets to build its wizard window.
class WizardDialogParameters
{
public:
    enum DialogParameterEnum { ForceCapitalLetterForFileName = 0x01 };
    Q_DECLARE_FLAGS(DialogParameterFlags, DialogParameterEnum)

    WizardDialogParameters(const QString &defaultPath, const QString &platform,
                           const QSet<Id> &requiredFeatures, DialogParameterFlags flags,
                           const QVariantMap &extraValues)
        : m_defaultPath(defaultPath)
        , m_selectedPlatform(platform)
        , m_requiredFeatures(requiredFeatures)
        , m_parameterFlags(flags)
        , m_extraValues(extraValues)
    {}

    QString defaultPath() const { return m_defaultPath; }
    QString selectedPlatform() const { return m_selectedPlatform; }
    QSet<Id> requiredFeatures() const { return m_requiredFeatures; }
    DialogParameterFlags flags() const { return m_parameterFlags; }
    QVariantMap extraValues() const { return m_extraValues; }

private:
    QString m_defaultPath;
    QString m_selectedPlatform;
    QSet<Id> m_requiredFeatures;
    DialogParameterFlags m_parameterFlags;
    QVariantMap m_extraValues;
};

} // namespace Core

// Stands at global scope, hence the full name. Without these operators, joining two
// DialogParameterEnum values with | would give a plain int instead of DialogParameterFlags.
Q_DECLARE_OPERATORS_FOR_FLAGS(Core::WizardDialogParameters::DialogParameterFlags)
