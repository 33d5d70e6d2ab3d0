#pragma once

#include <utils/fileutils.h>

#include <QHash>
#include <QMetaType>
#include <QString>

namespace ProjectExplorer {

// One deployment entry: a local file and the remote directory it goes to.
class DeployableFile
{
public:
    DeployableFile() = default;
    DeployableFile(const QString &localFilePath, const QString &remoteDir);
    DeployableFile(const Utils::FileName &localFilePath, const QString &remoteDir);

    Utils::FileName localFilePath() const { return m_localFilePath; }
    QString remoteDirectory() const { return m_remoteDir; }
    QString remoteFilePath() const;

    bool isValid() const;

private:
    Utils::FileName m_localFilePath;
    QString m_remoteDir;
};

bool operator==(const DeployableFile &d1, const DeployableFile &d2);
bool operator!=(const DeployableFile &d1, const DeployableFile &d2);
uint qHash(const DeployableFile &d);

} // namespace ProjectExplorer

Q_DECLARE_METATYPE(ProjectExplorer::DeployableFile)
