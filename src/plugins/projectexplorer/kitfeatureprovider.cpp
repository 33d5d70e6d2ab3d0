/*
 * Answers platform and feature queries by asking each kit the manager holds at that moment;
 * nothing is cached, so changed kits show up in the next call.
 */
#include "kitfeatureprovider.h"

#include "kit.h"
#include "kitmanager.h"

namespace ProjectExplorer {
namespace Internal {

QSet<Core::Id> KitFeatureProvider::availableFeatures(const QString &platform) const
{
    QSet<Core::Id> features;
    for (const Kit *k : KitManager::kits()) {
        const QSet<QString> platforms = k->availablePlatforms();
        // An empty platform asks for all features, and a kit that names no platforms matches any.
        // For "X", a kit listing only "Y" is left out.
        if (platform.isEmpty() || platforms.isEmpty() || platforms.contains(platform))
            features.unite(k->availableFeatures());
    }
    return features;
}

QStringList KitFeatureProvider::availablePlatforms() const
{
    QSet<QString> platforms;
    for (const Kit *k : KitManager::kits())
        platforms.unite(k->availablePlatforms());
    // The values come from a hash set, so their order is unspecified.
    return platforms.values();
}

QString KitFeatureProvider::displayNameForPlatform(const QString &string) const
{
    for (const Kit *k : KitManager::kits()) {
        const QString displayName = k->displayNameForPlatform(string);
        // The first kit with a non-empty name wins, so the order of the kits decides if names
        // differ.
        if (!displayName.isEmpty())
            return displayName;
    }
    return QString();
}

} // namespace Internal
} // namespace ProjectExplorer
