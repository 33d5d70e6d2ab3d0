#pragma once

#include <QObject>
#include <QVariantMap>

namespace ProjectExplorer { class Kit; }

namespace TarnProjectManager {

// Adds "tarn." build properties of a kit to a map. Providers in the plugin
// pool are asked after the default one, each given what the others made.
class PropertyProvider : public QObject
{
    Q_OBJECT

public:
    virtual bool canHandle(const ProjectExplorer::Kit *kit) const = 0;
    // defaultData with this provider's entries added or replaced.
    virtual QVariantMap properties(const ProjectExplorer::Kit *kit,
                                   const QVariantMap &defaultData) const = 0;
};

} // namespace TarnProjectManager
