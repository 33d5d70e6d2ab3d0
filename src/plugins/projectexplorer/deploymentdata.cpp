#include "deploymentdata.h"

#include <QSet>

namespace ProjectExplorer {

void DeploymentData::addFile(const DeployableFile &file)
{
    if (!m_files.contains(file))
        m_files << file;
}

bool DeploymentData::operator==(const DeploymentData &other) const
{
    return QSet<DeployableFile>(m_files.begin(), m_files.end())
           == QSet<DeployableFile>(other.m_files.begin(), other.m_files.end());
}

} // namespace ProjectExplorer
