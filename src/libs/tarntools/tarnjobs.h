#pragma once

#include "tarnapi.h"
#include "tarnbuilder.h"

#include <QByteArrayList>
#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

namespace tarn {

class Engine;

// The outcome of one tool run, as the build step shows it.
struct ProcessResult
{
    bool success = true;
    QString workingDir;
    QStringList stdErr;
};

// Long-running work of a Tarn step: started once, deleted after taskFinished.
class AbstractJob : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;

    QList<Message> errors;

public slots:
    virtual void cancel() {}

signals:
    void taskStarted(const QString &description, int maxValue);
    void taskProgress(int curValue);
    void taskFinished(bool success);
};

// Runs the operations of the selected products on a builder.
class BuildJob : public AbstractJob
{
    Q_OBJECT

public:
    BuildJob(QObject *parent, Engine *engine, const QProcessEnvironment &env,
             const QByteArrayList &targets, int threadCount, bool stopOnError, bool trackHeaders);
    ~BuildJob() override;

    void start() override;
    void cancel() override;

    // The collected operation list, for the step's checks and for tests.
    QList<Builder::Operation> operations() const;

    class Imp;

signals:
    void reportCommandDescription(const QString &highlight, const QString &message);
    void reportProcessResult(const tarn::ProcessResult &result);

protected slots:
    void reportResult(bool success, const QStringList &stdErr);

private:
    Imp *imp;
};

// Deletes the output files of the selected products, below the root build
// directory only.
class CleanJob : public AbstractJob
{
    Q_OBJECT

public:
    CleanJob(QObject *parent, Engine *engine, const QByteArrayList &targets);

    void start() override;

    QStringList files;

private:
    QString m_buildDir;
};

// The visitor context of a build job: turns the engine's callbacks into the
// operation list, one group number per operation outside a parallel section.
struct OpCollector
{
    static int beginOp(int op, const char *command, int toolchain, int os, void *data);
    static void param(int kind, const char *value, void *data);
    static void endOp(void *data);
    static void fork(int n, void *data);

    QByteArray intern(const char *text);

    QList<Builder::Operation> ops;
    Builder::Operation current;
    int opCounter = 0;
    bool inParallel = false;
    QHash<QByteArray, QByteArray> strings;
};

} // namespace tarn

Q_DECLARE_METATYPE(tarn::ProcessResult)
