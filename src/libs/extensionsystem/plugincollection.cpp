/*
 * Stores a named group of plugin specs as an append-only list, keeping insertion order and without
 * checking for duplicates.
 */
#include "plugincollection.h"

namespace ExtensionSystem {

PluginCollection::PluginCollection(const QString &name)
    : m_name(name)
{
}

QString PluginCollection::name() const
{
    return m_name;
}

QVector<PluginSpec *> PluginCollection::plugins() const
{
    return m_plugins;
}

void PluginCollection::addPlugin(PluginSpec *spec)
{
    m_plugins.append(spec);
}

} // namespace ExtensionSystem
