#pragma once

#include <QAbstractItemModel>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

namespace TestLib {

// A child that does not outlive the test: killed and reaped when it goes.
class ChildProcess : public QProcess
{
public:
    ~ChildProcess() override
    {
        if (state() == NotRunning)
            return;
        kill();
        waitForFinished();
    }
};

using ChildProcesses = std::vector<std::unique_ptr<QProcess>>;

// Runs `count` copies of `program`; empty when one does not start.
inline ChildProcesses startChildren(const QString &program, const QStringList &arguments,
                                    int count)
{
    ChildProcesses children;
    for (int i = 0; i < count; ++i) {
        children.emplace_back(new ChildProcess);
        children.back()->start(program, arguments);
        if (!children.back()->waitForStarted())
            return {};
    }
    return children;
}

// A copy of `program` in `folder` under a name no other process has, so
// that finding or killing processes by their path reaches only ours; empty
// when the copy fails.
inline QString uniqueCopy(const QString &program, const QString &folder, const QString &stem)
{
    const QString path = folder + QLatin1Char('/') + stem
            + QUuid::createUuid().toString(QUuid::Id128).left(12);
    return QFile::copy(program, path) ? path : QString();
}

// The row of a process list model (process ids in column 0) that shows the
// process, -1 when none does.
inline int rowOfProcess(const QAbstractItemModel *model, qint64 pid)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toLongLong() == pid)
            return row;
    }
    return -1;
}

} // namespace TestLib
