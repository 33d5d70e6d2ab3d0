/*
 * Describes compilers of the GCC family by running them, and provides the factories that detect,
 * create and restore such descriptions. The Clang and MinGW chains derive from the GCC chain,
 * replace only the answers that differ, and inherit its probing hooks, caches and storage. The
 * factories repeat this pattern: detection and restoring live in the base factory, while two
 * virtual hooks choose the kind of chain. The caches belong to one compiler path, so the path has
 * to be set before any query whose answer is to be kept. Const queries may still write to those
 * caches.
 */
#pragma once

#include "abi.h"
#include "headerpath.h"
#include "toolchain.h"
#include "toolchainfactory.h"

#include <QCoreApplication>
#include <QPair>

#include <utils/fileutils.h>

namespace Utils { class Environment; }

namespace ProjectExplorer {

namespace Internal {
class ClangToolChainFactory;
class GccToolChainFactory;
class MingwToolChainFactory;
} // namespace Internal

// A compiler of the GCC family. Answers its queries by running the compiler
// and keeps the answers: macro texts per flag list, header paths and version.
class GccToolChain : public ToolChain
{
    // Gives the class its own tr() context. A subclass without this macro would look up its texts
    // under the parent's name.
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::GccToolChain)

public:
    explicit GccToolChain(Detection d);
    GccToolChain(Core::Id typeId, Detection d);
    // Copies the caches too, so a copy starts with the answers gathered so far. Qt's containers
    // detach on write, so later changes to one chain leave the other alone.
    GccToolChain(const GccToolChain &other) = default;
    ~GccToolChain() override;

    QString version() const override;
    Utils::FileNameList suggestedMkspecList() const override;
    QString typeDisplayName() const override;
    Abi targetAbi() const override;
    bool isValid() const override;
    QByteArray predefinedMacros(const QStringList &cxxflags) const override;
    CompilerFlags compilerFlags(const QStringList &cxxflags) const override;
    WarningFlags warningFlags(const QStringList &cflags) const override;
    QList<HeaderPath> systemHeaderPaths(const QStringList &cxxflags,
                                        const Utils::FileName &sysRoot) const override;
    void addToEnvironment(Utils::Environment &env) const override;
    QString makeCommand(const Utils::Environment &env) const override;
    Utils::FileName compilerCommand() const override;
    IOutputParser *outputParser() const override;
    // The argument may be a chain of another kind, so its type has to be established before
    // members of this class are read from it.
    bool operator==(const ToolChain &other) const override;
    ToolChainConfigWidget *configurationWidget() override;
    // Each subclass overrides this; one that did not would be cloned as its parent class and lose
    // its own behaviour.
    ToolChain *clone() const override;
    QVariantMap toMap() const override;
    bool fromMap(const QVariantMap &data) override;

    virtual QString autoDisplayName() const;

    // A new path clears the caches and announces the change.
    void setCompilerCommand(const Utils::FileName &path);
    QStringList platformCodeGenFlags() const;
    void setPlatformCodeGenFlags(const QStringList &flags);
    QStringList platformLinkerFlags() const;
    void setPlatformLinkerFlags(const QStringList &flags);
    QList<Abi> supportedAbis() const;
    void setSupportedAbis(const QList<Abi> &abis);
    void setTargetAbi(const Abi &abi);

    // The macro cache: at most 16 flag lists, the least recently used dropped first.
    QByteArray cachedMacros(const QStringList &allFlags) const;
    void addMacrosToCache(const QStringList &allFlags, const QByteArray &macros) const;

    // Static, with the compiler, arguments and environment passed in, so it can run without a
    // chain object and cannot touch a chain's caches.
    static QList<HeaderPath> gccHeaderPaths(const Utils::FileName &gcc,
                                            const QStringList &arguments,
                                            const QStringList &env);

protected:
    // A virtual hook: ClangToolChain supplies its own flags here. A call from the GccToolChain
    // constructor would still reach the base version.
    virtual CompilerFlags baseLanguageFlags() const;
    virtual QList<Abi> probeSupportedAbis() const;
    virtual QString probeCompilerVersion() const;
    virtual QStringList adjustProbeArguments(const QStringList &arguments) const;

    // The system environment with this chain's additions, as name=value strings.
    QStringList probeEnvironment() const;

private:
    using MacroCacheEntry = QPair<QStringList, QByteArray>;

    // Entries carry no time stamp, so their position in the list has to record how recently they
    // were used. A lookup that hits therefore reorders the list, which is why it is mutable.
    // QStringList equality respects order: "-m32 -O2" and "-O2 -m32" are different lists.
    mutable QList<MacroCacheEntry> m_macroCache;
    // The cached answers describe this compiler. Change it through setCompilerCommand(); a direct
    // assignment would leave the old compiler's answers in place.
    Utils::FileName m_compilerCommand;
    QStringList m_platformCodeGenFlags;
    QStringList m_platformLinkerFlags;
    // Unlike the caches, the ABI members are not mutable, so const getters cannot refresh them.
    Abi m_targetAbi;
    QList<Abi> m_supportedAbis;
    mutable QList<HeaderPath> m_headerPaths;
    mutable QString m_version;
};

class ClangToolChain : public GccToolChain
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::ClangToolChain)

public:
    explicit ClangToolChain(Detection d);
    ClangToolChain(const ClangToolChain &other) = default;

    Utils::FileNameList suggestedMkspecList() const override;
    QString typeDisplayName() const override;
    CompilerFlags compilerFlags(const QStringList &cxxflags) const override;
    WarningFlags warningFlags(const QStringList &cflags) const override;
    void addToEnvironment(Utils::Environment &env) const override;
    QString makeCommand(const Utils::Environment &env) const override;
    IOutputParser *outputParser() const override;
    ToolChain *clone() const override;

protected:
    CompilerFlags baseLanguageFlags() const override;
};

// Keeps the GCC handling of flags, warnings and compiler output, and adds no fields.
class MingwToolChain : public GccToolChain
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::MingwToolChain)

public:
    explicit MingwToolChain(Detection d);
    MingwToolChain(const MingwToolChain &other) = default;

    Utils::FileNameList suggestedMkspecList() const override;
    QString typeDisplayName() const override;
    QString makeCommand(const Utils::Environment &env) const override;
    ToolChain *clone() const override;
};

namespace Internal {

// Runs a probe; a null result means it failed (and was logged). Standard
// output comes first, then standard error.
QByteArray runGcc(const Utils::FileName &gcc, const QStringList &arguments,
                  const QStringList &env);
// "-xc++", "-E", "-dM"
QStringList macroProbeOptions();
QByteArray probePredefinedMacros(const Utils::FileName &gcc, const QStringList &arguments,
                                 const QStringList &env);
// Takes no flags, so one string per chain is enough to keep the result, whereas macros need an
// entry per flag list.
QString probeVersion(const Utils::FileName &gcc, const QStringList &env);
// Needs the macro text as input, so the macros have to be probed first.
QList<Abi> probeAbis(const Utils::FileName &gcc, const QStringList &env,
                     const QByteArray &macros, const QStringList &extraArgs);
// Receives no compiler path and works from the given texts alone.
QList<Abi> abisFromTriple(const QString &triple, const QByteArray &macros);
QStringList splitFlags(const QString &text);
void addCompilerDirToPath(const Utils::FileName &compiler, Utils::Environment &env);
// What the compiler prints for "-xc++ -E -v -" turned into header paths.
QList<HeaderPath> parseGccHeaderPaths(const QByteArray &output);

// Counts the probe processes started, for tests and benchmarks.
int probeProcessCount();

class GccToolChainFactory : public ToolChainFactory
{
    Q_OBJECT

public:
    GccToolChainFactory();

    QList<ToolChain *> autoDetect(const QList<ToolChain *> &alreadyKnown) override;
    bool canCreate() override;
    ToolChain *create() override;
    bool canRestore(const QVariantMap &data) override;
    ToolChain *restore(const QVariantMap &data) override;

protected:
    // Returns the GCC base type, so shared factory code can use its setters without a cast,
    // whichever subclass was made.
    virtual GccToolChain *newToolChain(bool autoDetected) const;
    // Override together with newToolChain(), so that the id and the created chain agree.
    virtual Core::Id typeId() const;
};

class ClangToolChainFactory : public GccToolChainFactory
{
    Q_OBJECT

public:
    ClangToolChainFactory();

protected:
    GccToolChain *newToolChain(bool autoDetected) const override;
    Core::Id typeId() const override;
};

class MingwToolChainFactory : public GccToolChainFactory
{
    Q_OBJECT

public:
    MingwToolChainFactory();

protected:
    GccToolChain *newToolChain(bool autoDetected) const override;
    Core::Id typeId() const override;
};

} // namespace Internal
} // namespace ProjectExplorer
