#pragma once

#include <projectexplorer/ioutputparser.h>

#include <QDir>

namespace TarnProjectManager::Internal {

// Heads a Tarn build's parser chain: the tools run in the build directory,
// so the file names of the issues behind it are made absolute against it.
class TarnParser : public ProjectExplorer::IOutputParser
{
    Q_OBJECT

public:
    TarnParser();

    void setWorkingDirectory(const QString &workingDirectory) override;

public slots:
    void taskAdded(const ProjectExplorer::Task &task, int linkedOutputLines = 0,
                   int skipLines = 0) override;

private:
    QDir m_workingDirectory;
};

} // namespace TarnProjectManager::Internal
