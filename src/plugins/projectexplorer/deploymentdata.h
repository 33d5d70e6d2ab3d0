#pragma once

#include "deployablefile.h"

#include <QList>

namespace ProjectExplorer {

// The files a project manager wants deployed; compared as a set.
class DeploymentData
{
public:
    void setFileList(const QList<DeployableFile> &files) { m_files = files; }
    void addFile(const DeployableFile &file);
    QList<DeployableFile> allFiles() const { return m_files; }
    int fileCount() const { return m_files.count(); }

    bool operator==(const DeploymentData &other) const;
    bool operator!=(const DeploymentData &other) const { return !(*this == other); }

private:
    QList<DeployableFile> m_files;
};

} // namespace ProjectExplorer
