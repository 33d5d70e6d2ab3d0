#pragma once

#include "buildstep.h"
#include "task.h"

#include <QObject>
#include <QString>

namespace ProjectExplorer {

// A parser of tool output and at the same time the chain behind it: every
// parser owns the one that follows it; tasks travel upwards.
class IOutputParser : public QObject
{
    Q_OBJECT

public:
    IOutputParser() = default;
    ~IOutputParser() override;

    virtual void appendOutputParser(IOutputParser *parser);
    IOutputParser *childParser() const;

    virtual void stdOutput(const QString &line);
    virtual void stdError(const QString &line);
    virtual bool hasFatalErrors() const;
    virtual void setWorkingDirectory(const QString &workingDirectory);

    void flush();

    static QString rightTrimmed(const QString &in);
    // In place, without a copy of the rest.
    static void rightTrim(QString *in);

signals:
    void addOutput(const QString &string, ProjectExplorer::BuildStep::OutputFormat format);
    void addTask(const ProjectExplorer::Task &task, int linkedOutputLines = 0, int skipLines = 0);

public slots:
    virtual void outputAdded(const QString &string, ProjectExplorer::BuildStep::OutputFormat format);
    virtual void taskAdded(const ProjectExplorer::Task &task, int linkedOutputLines = 0,
                           int skipLines = 0);

private:
    virtual void doFlush();

    IOutputParser *m_parser = nullptr;
};

} // namespace ProjectExplorer
