#pragma once

#include "ioutputparser.h"

#include <QRegularExpression>
#include <QStringList>

namespace ProjectExplorer {

// Reads GNU make's output: follows the directories make enters and leaves,
// reports make's own messages and completes the relative file names of the
// issues found behind it.
class GnuMakeParser : public IOutputParser
{
    Q_OBJECT

public:
    GnuMakeParser();

    void stdOutput(const QString &line) override;
    void stdError(const QString &line) override;
    void setWorkingDirectory(const QString &workingDirectory) override;
    bool hasFatalErrors() const override;

public slots:
    void taskAdded(const ProjectExplorer::Task &task, int linkedOutputLines = 0,
                   int skipLines = 0) override;

private:
    void addDirectory(const QString &dir);
    void reportMakeMessage(const QString &message, const Utils::FileName &file, int line);
    Utils::FileName completedFileName(const Utils::FileName &file) const;

    QRegularExpression m_makeDir;
    QRegularExpression m_makeLine;
    QRegularExpression m_errorInMakefile;

    QStringList m_directories;
    bool m_suppressIssues = false;
    int m_fatalErrorCount = 0;
};

} // namespace ProjectExplorer
