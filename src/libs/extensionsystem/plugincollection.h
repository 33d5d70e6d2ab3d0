#pragma once

#include "extensionsystem_global.h"

#include <QString>
#include <QVector>

namespace ExtensionSystem {

class PluginSpec;

// The plugins of one category in reading order; the specs belong to the
// plugin manager.
class EXTENSIONSYSTEM_EXPORT PluginCollection
{
public:
    explicit PluginCollection(const QString &name);

    QString name() const;
    QVector<PluginSpec *> plugins() const;
    void addPlugin(PluginSpec *spec);

private:
    Q_DISABLE_COPY(PluginCollection)

    QString m_name;
    QVector<PluginSpec *> m_plugins;
};

} // namespace ExtensionSystem
