#pragma once

#include <core/iwizardfactory.h>

namespace ProjectExplorer {
namespace Internal {

// Tells the wizards which platforms and features the registered kits offer.
class KitFeatureProvider : public Core::IFeatureProvider
{
public:
    QSet<Core::Id> availableFeatures(const QString &platform) const override;
    QStringList availablePlatforms() const override;
    QString displayNameForPlatform(const QString &string) const override;
};

} // namespace Internal
} // namespace ProjectExplorer
