#pragma once

// Feeds lines to an output parser chain and records, in order, what leaves
// it: the tasks that reach the head of the chain, with their linked and
// skipped line counts, and the lines that pass the last parser. `events`
// gives both in one readable list:
//     "task error main.cpp:12 1/1: expected ';'"   (type file:line linked/skip: text)
//     "out some line", "err some line"

#include <projectexplorer/ioutputparser.h>
#include <projectexplorer/task.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace TestLib {

struct ReceivedTask
{
    ProjectExplorer::Task task;
    int linkedOutputLines = 0;
    int skipLines = 0;
};

class OutputParserTester
{
public:
    // Takes ownership of the chain.
    explicit OutputParserTester(ProjectExplorer::IOutputParser *chain) : m_chain(chain)
    {
        m_chain->appendOutputParser(new Tail(this));
        QObject::connect(m_chain.get(), &ProjectExplorer::IOutputParser::addTask,
                         [this](const ProjectExplorer::Task &task, int linked, int skip) {
                             tasks.append({task, linked, skip});
                             events.append(QLatin1String("task ") + summary(tasks.last()));
                         });
    }

    ProjectExplorer::IOutputParser *chain() const { return m_chain.get(); }

    void stdOutput(const QString &line) { m_chain->stdOutput(line); }
    void stdError(const QString &line) { m_chain->stdError(line); }
    void stdError(const QStringList &lines)
    {
        for (const QString &line : lines)
            m_chain->stdError(line);
    }
    void flush() { m_chain->flush(); }

    // Runs `compiler -Wall -c bad.cpp` on the source in a fresh folder and
    // feeds what it writes on standard error to the chain, line by line.
    bool compile(const QString &compiler, const QByteArray &source)
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QLatin1String("bad.cpp")));
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(source) < 0)
            return false;
        file.close();
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(compiler, {QLatin1String("-Wall"), QLatin1String("-c"),
                                 QLatin1String("bad.cpp"), QLatin1String("-o"),
                                 QLatin1String("bad.o")});
        if (!process.waitForFinished(60000))
            return false;
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            m_chain->stdError(line + QLatin1Char('\n'));
        m_chain->flush();
        return true;
    }

    // The errors and warnings received, as "type file:line", sorted.
    QStringList issueLocations() const
    {
        QStringList result;
        for (const ReceivedTask &received : tasks) {
            const ProjectExplorer::Task &task = received.task;
            if (task.type != ProjectExplorer::Task::Unknown) {
                result << QString::fromLatin1("%1 %2:%3")
                              .arg(typeName(task.type), task.file.toString())
                              .arg(task.line);
            }
        }
        result.sort();
        return result;
    }

    static QString summary(const ReceivedTask &received)
    {
        const ProjectExplorer::Task &task = received.task;
        return QString::fromLatin1("%1 %2:%3 %4/%5: %6")
            .arg(typeName(task.type), task.file.toString())
            .arg(task.line)
            .arg(received.linkedOutputLines)
            .arg(received.skipLines)
            .arg(task.description);
    }

    QList<ReceivedTask> tasks;
    QStringList passedOutput;
    QStringList passedErrors;
    QStringList events;

private:
    static QString typeName(ProjectExplorer::Task::TaskType type)
    {
        static const char *const names[] = {"unknown", "error", "warning"};
        return QLatin1String(names[type]);
    }

    class Tail : public ProjectExplorer::IOutputParser
    {
    public:
        explicit Tail(OutputParserTester *tester) : m_tester(tester) {}
        void stdOutput(const QString &line) override
        {
            m_tester->passedOutput.append(line);
            m_tester->events.append(QLatin1String("out ") + line);
        }
        void stdError(const QString &line) override
        {
            m_tester->passedErrors.append(line);
            m_tester->events.append(QLatin1String("err ") + line);
        }

    private:
        OutputParserTester *m_tester;
    };

    std::unique_ptr<ProjectExplorer::IOutputParser> m_chain;
};

} // namespace TestLib
