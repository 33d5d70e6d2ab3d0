#pragma once

#include "propertyprovider.h"

namespace TarnProjectManager::Internal {

// The properties every kit has: sysroot, target OS, tool chain family and
// compiler; what the user stored in the kit's "TarnProjectManager.tarn-properties"
// map wins over them.
class DefaultPropertyProvider : public PropertyProvider
{
    Q_OBJECT

public:
    bool canHandle(const ProjectExplorer::Kit *kit) const override;
    QVariantMap properties(const ProjectExplorer::Kit *kit,
                           const QVariantMap &defaultData) const override;

    // The toolchain prefix of a compiler's file name, which loses it:
    // "arm-linux-gnueabi-g++" gives "arm-linux-gnueabi-" and "g++".
    static QString extractToolchainPrefix(QString *compilerName);
};

} // namespace TarnProjectManager::Internal
