/*
 * Declares the version 11 upgrade step, whose private helpers share the kits and the old Qt and
 * tool chain data through the members during an upgrade() call.
 */
#pragma once

#include "versionupgrader.h"

#include <QMap>

#include <utility>
#include <vector>

namespace ProjectExplorer {

class Kit;

namespace Internal {

class UserFileAccessor;

// Regroups the targets of a version 11 file (one per platform of a former
// project manager) into one target per kit.
class UserFileVersion11Upgrader : public VersionUpgrader
{
public:
    explicit UserFileVersion11Upgrader(UserFileAccessor *accessor);
    ~UserFileVersion11Upgrader() override;

    int version() const override { return 11; }
    QString versionName() const override { return QLatin1String("2.6pre1"); }
    QVariantMap upgrade(const QVariantMap &map) override;

private:
    class ToolChainExtras
    {
    public:
        QString mkspec;
        QString debugger;
    };
    using KitTarget = std::pair<Kit *, QVariantMap>;

    void readOldQtVersions();
    void readOldToolChains();
    void processTarget(const QVariantMap &target, int position, int activeTarget);
    Kit *matchingKit(const Kit *kit) const;
    QVariantMap &targetOf(Kit *kit);
    void addBuildConfigurationTo(Kit *kit, const QVariantMap &map, int position, int active);
    void addDeployConfigurationTo(Kit *kit, const QVariantMap &map, int position, int active);
    void setRunConfigurationsOf(Kit *kit, const QMap<int, QVariantMap> &table, int active,
                                const QString &directory);
    bool isKnownDebugger(const QString &path) const;

    static int trailingNumber(const QString &key);
    static QString sdkRootOfQmake(const QString &path);
    static QString sysrootBaseOfQmake(const QString &path);

    // Not owned, and may be null: the file then counts as not shared and the project directory is
    // empty.
    UserFileAccessor *m_accessor;
    // One entry per kit, in the order in which matchingKit() tries them. Kits that KitManager does
    // not know belong to this object.
    std::vector<KitTarget> m_kitTargets;
    // Keyed by the id as written in toolChains.xml.
    QMap<QString, ToolChainExtras> m_toolChainExtras;
    // Keyed by Qt version id, never negative; holds no empty paths.
    QMap<int, QString> m_qtVersionSysroots;
};

} // namespace Internal
} // namespace ProjectExplorer
