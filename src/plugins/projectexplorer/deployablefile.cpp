#include "deployablefile.h"

namespace ProjectExplorer {

DeployableFile::DeployableFile(const QString &localFilePath, const QString &remoteDir)
    : m_localFilePath(Utils::FileName::fromString(localFilePath)), m_remoteDir(remoteDir)
{
}

DeployableFile::DeployableFile(const Utils::FileName &localFilePath, const QString &remoteDir)
    : m_localFilePath(localFilePath), m_remoteDir(remoteDir)
{
}

QString DeployableFile::remoteFilePath() const
{
    return m_remoteDir.isEmpty() ? QString() : m_remoteDir + QLatin1Char('/')
                                                   + m_localFilePath.fileName();
}

bool DeployableFile::isValid() const
{
    return !m_localFilePath.isEmpty() && !m_remoteDir.isEmpty();
}

bool operator==(const DeployableFile &d1, const DeployableFile &d2)
{
    return d1.localFilePath() == d2.localFilePath() && d1.remoteDirectory() == d2.remoteDirectory();
}

bool operator!=(const DeployableFile &d1, const DeployableFile &d2)
{
    return !(d1 == d2);
}

uint qHash(const DeployableFile &d)
{
    return qHash(d.localFilePath()) ^ qHash(d.remoteDirectory());
}

} // namespace ProjectExplorer
