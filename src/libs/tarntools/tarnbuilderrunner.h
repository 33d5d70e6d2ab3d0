#pragma once

#include "tarnbuilder.h"

#include <atomic>

class QProcess;

namespace tarn {

class SpawnedProcess;

// Executes one prepared operation at a time: prepare() runs in the builder's
// thread and builds the command line; run() copies, runs a Lua script or
// starts the tool, and leaves success and output for the builder to read
// after finished().
class Builder::Runner : public QThread
{
public:
    explicit Runner(QObject *parent = nullptr) : QThread(parent) {}
    ~Runner() override { acquireResults(); }

    void prepare(const Operation &op);

    static bool isHeader(const QByteArray &fileName);
    static QString unescapeDefine(const QByteArray &define);
    static QStringList splitLines(const QByteArray &bytes);
    static void reportLuaOutput(const char *text, QStringList *output);

    // Called after finished() or wait(), before success and output are read.
    // Qt's own locking is not instrumented, so the thread sanitizer sees the
    // hand-over only through this release/acquire pair.
    void acquireResults() const { m_runs.load(std::memory_order_acquire); }

    QString cmd;
    QStringList args;
    QProcessEnvironment env; // shares its data with no other runner
    QString workingDir;
    QStringList output;
    bool success = true;

protected:
    void run() override;

private:
    void addCompileArgs(const Operation &op);
    void addLinkArgs(const Operation &op);
    void addStaticLibraryArgs(const Operation &op);
    void addMocArgs(const Operation &op);
    QString writeResponseFile(const Operation &op, bool msvcImportLibraries);
    void execute();
    void runCopy();
    void runLua();
    void runProcess();
    void useEnvironment(SpawnedProcess &process);
    void useEnvironment(QProcess &process) const;
    template<typename Process>
    void runTool(Process &process);

    // env as the last spawned tool got it, kept for the next while env
    // stays the same; used in the runner's thread only.
    QProcessEnvironment m_encodedEnv;
    QByteArrayList m_envEntries;
    std::atomic<int> m_runs{0};
};

} // namespace tarn
