#pragma once

#include <cplusplus/dependencytable.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>

namespace tarn {

// Runs the operation list of one build on a fixed set of runner threads,
// group by group. Scheduling, up-to-date checks and every signal happen in
// the owning thread; the builder's own thread only runs an event loop.
class Builder : public QThread
{
    Q_OBJECT

public:
    enum OpCode : quint8 {
        Compile = 0,
        LinkExecutable = 1,
        LinkSharedLibrary = 2,
        LinkStaticLibrary = 3,
        Moc = 4,
        Rcc = 5,
        Uic = 6,
        LuaScript = 7,
        Copy = 8,
        TN_EnteringProduct = 9
    };

    enum ParamKind : quint8 {
        InFile = 0,
        OutFile = 1,
        CompilerFlag = 2,
        Define = 3,
        IncludeDir = 4,
        LinkerFlag = 5,
        LibraryDir = 6,
        LibraryName = 7,
        LibraryFile = 8,
        Framework = 9,
        DefinitionFile = 10,
        RccName = 11,
        LuaArgument = 12
    };

    enum Toolchain : quint8 { Msvc = 1, Gcc = 2, Clang = 3 };
    enum Os : quint8 { Linux = 1, MacOs = 2, Win32 = 3 };

    struct Parameter
    {
        quint8 kind = 0;
        QByteArray value;
    };

    struct Operation
    {
        qint32 group = 0;
        quint8 op = 0;
        quint8 toolchain = 0;
        quint8 os = 0;
        QByteArray command;
        QList<Parameter> params;

        QByteArrayList getParams(quint8 kind) const;
        QByteArray getParam(quint8 kind) const;
        QByteArrayList getInFiles() const { return getParams(InFile); }
        QByteArray getInFile() const { return getParam(InFile); }
        QByteArray getOutFile() const { return getParam(OutFile); }
    };

    class Runner;

    // A threadCount below 1 means the machine's ideal thread count.
    Builder(int threadCount, bool stopOnError, bool trackHeaders, QObject *parent = nullptr);
    ~Builder() override;

    // A run whose list misses operations (complete false) fails as if its
    // first operation had: with stopOnError nothing runs.
    void start(const QList<Operation> &ops, const QString &sourceDir, const QString &buildDir,
               const QProcessEnvironment &env, bool complete = true);

    bool isOutdated(const Operation &op) const;

    int runnerCount() const { return runners.size(); }

public slots:
    void onCancel();

signals:
    void taskStarted(const QString &description, int maxValue);
    void taskProgress(int curValue);
    void taskFinished(bool success);
    void reportCommandDescription(const QString &highlight, const QString &message);
    void reportResult(bool success, const QStringList &stdErr);

protected slots:
    void onFinished();
    void onStarted();
    void onQuit();

protected:
    void run() override;

private:
    void scheduleNext();
    bool startOne();
    void endRun();
    void waitForRunners();

    QList<Operation> ops;
    QString sourceDir;
    QString buildDir;
    QVector<Runner *> runners;
    QList<Runner *> idle;
    int currentGroup = 0;
    int progress = 0;
    CPlusPlus::DependencyTable deps;
    QString currentProduct;
    bool success = true;
    bool cancelled = false;
    bool done = false;
    bool quitting = false; // taskFinished is being emitted, the thread told to leave
    int pendingStarts = 0; // thread starts whose started() has not reached onStarted
    bool stopOnError = false;
    bool trackHeaders = false;
    std::atomic<int> m_runs{0};
};

} // namespace tarn
