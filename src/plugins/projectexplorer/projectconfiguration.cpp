#include "projectconfiguration.h"

#include <utils/macroexpander.h>

namespace ProjectExplorer {

const char CONFIGURATION_ID_KEY[] = "ProjectExplorer.ProjectConfiguration.Id";
const char DISPLAY_NAME_KEY[] = "ProjectExplorer.ProjectConfiguration.DisplayName";
const char DEFAULT_DISPLAY_NAME_KEY[] = "ProjectExplorer.ProjectConfiguration.DefaultDisplayName";

ProjectConfiguration::ProjectConfiguration(QObject *parent, Core::Id id)
    : QObject(parent), m_id(id), m_macroExpander(std::make_unique<Utils::MacroExpander>())
{
    setObjectName(id.toString());
}

ProjectConfiguration::ProjectConfiguration(QObject *parent, const ProjectConfiguration *source)
    : QObject(parent),
      m_id(source->m_id),
      m_defaultDisplayName(source->m_defaultDisplayName),
      m_macroExpander(std::make_unique<Utils::MacroExpander>())
{
    m_displayName = tr("Clone of %1").arg(source->displayName());
}

ProjectConfiguration::~ProjectConfiguration() = default;

Core::Id ProjectConfiguration::id() const
{
    return m_id;
}

QString ProjectConfiguration::displayName() const
{
    return m_displayName.isEmpty() ? m_defaultDisplayName : m_displayName;
}

bool ProjectConfiguration::usesDefaultDisplayName() const
{
    return m_displayName.isEmpty();
}

void ProjectConfiguration::setDisplayName(const QString &name)
{
    if (displayName() == name)
        return;
    m_displayName = name == m_defaultDisplayName ? QString() : name;
    emit displayNameChanged();
}

void ProjectConfiguration::setDefaultDisplayName(const QString &name)
{
    if (m_defaultDisplayName == name)
        return;
    const QString shown = displayName();
    m_defaultDisplayName = name;
    if (displayName() != shown)
        emit displayNameChanged();
}

Utils::MacroExpander *ProjectConfiguration::macroExpander() const
{
    return m_macroExpander.get();
}

bool ProjectConfiguration::fromMap(const QVariantMap &map)
{
    m_id = Core::Id::fromSetting(map.value(QLatin1String(CONFIGURATION_ID_KEY)));
    m_displayName = map.value(QLatin1String(DISPLAY_NAME_KEY)).toString();
    const QVariant defaultName = map.value(QLatin1String(DEFAULT_DISPLAY_NAME_KEY));
    if (defaultName.isValid())
        m_defaultDisplayName = defaultName.toString();
    else if (m_defaultDisplayName.isEmpty())
        m_defaultDisplayName = m_displayName;
    return m_id.isValid();
}

QVariantMap ProjectConfiguration::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(CONFIGURATION_ID_KEY), m_id.toSetting());
    map.insert(QLatin1String(DISPLAY_NAME_KEY), m_displayName);
    map.insert(QLatin1String(DEFAULT_DISPLAY_NAME_KEY), m_defaultDisplayName);
    return map;
}

Core::Id idFromMap(const QVariantMap &map)
{
    return Core::Id::fromSetting(map.value(QLatin1String(CONFIGURATION_ID_KEY)));
}

} // namespace ProjectExplorer
