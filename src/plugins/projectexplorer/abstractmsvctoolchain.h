#pragma once

#include "abi.h"
#include "headerpath.h"
#include "toolchain.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <utils/environment.h>

namespace ProjectExplorer {
namespace Internal {

// The base of the Microsoft compilers, which only work inside the environment
// a set-up batch file makes. Captures that environment by running the batch
// file and keeps it per base environment; header paths and macros come from it.
class AbstractMsvcToolChain : public ToolChain
{
public:
    AbstractMsvcToolChain(Core::Id typeId, Detection d, const Abi &abi, const QString &vcvarsBat);
    AbstractMsvcToolChain(Core::Id typeId, Detection d);
    AbstractMsvcToolChain(const AbstractMsvcToolChain &other) = default;

    Abi targetAbi() const override;
    bool isValid() const override;
    // Cached per flag list, at most 16 lists, the least recently used dropped first.
    QByteArray predefinedMacros(const QStringList &cxxflags) const override;
    CompilerFlags compilerFlags(const QStringList &cxxflags) const override;
    WarningFlags warningFlags(const QStringList &cflags) const override;
    QList<HeaderPath> systemHeaderPaths(const QStringList &cxxflags,
                                        const Utils::FileName &sysRoot) const override;
    void addToEnvironment(Utils::Environment &env) const override;
    QString makeCommand(const Utils::Environment &env) const override;
    Utils::FileName compilerCommand() const override;
    IOutputParser *outputParser() const override;
    bool operator==(const ToolChain &other) const override;

    QString varsBat() const { return m_vcvarsBat; }

    // Runs the batch file with its argument inside a generated one and
    // collects the variables it leaves set. False (and a warning) on failure.
    static bool generateEnvironmentSettings(const Utils::Environment &env,
                                            const QString &batchFile,
                                            const QString &batchArgs,
                                            QMap<QString, QString> &envPairs);

protected:
    // env with the set-up batch file applied.
    virtual Utils::Environment readEnvironmentSetting(const Utils::Environment &env) const = 0;
    virtual QByteArray msvcPredefinedMacros(const QStringList &cxxflags,
                                            const Utils::Environment &env) const;

    Abi m_abi;
    QString m_vcvarsBat;

private:
    using MacroCacheEntry = QPair<QStringList, QByteArray>;

    mutable QList<MacroCacheEntry> m_predefinedMacros;
    mutable Utils::Environment m_lastEnvironment;
    mutable Utils::Environment m_resultEnvironment;
    mutable QList<HeaderPath> m_headerPaths;
};

// The lines AbstractMsvcToolChain's generated batch file consists of, for "call <callLine>".
QByteArray msvcEnvironmentBatch(const QByteArray &callLine);

// captureOutput := { byte } marker dump marker { byte }
// dump := { piece "\r\n" } piece, where a piece of the form name=value with a
// non-empty value is a variable. False with an error text when a marker is missing.
bool parseMsvcEnvironmentOutput(const QByteArray &output, QMap<QString, QString> *pairs,
                                QString *errorMessage);
// The output without the variable dump between the markers.
QByteArray msvcOutputOutsideMarkers(const QByteArray &output);

// jom (also looked for beside the program) when asked for, else nmake; the
// bare name when neither is in env's PATH.
QString msvcMakeCommand(const Utils::Environment &env, bool useJom);

// Replaces each !NAME! by the value of NAME (upper-cased) in env.
QString winExpandDelayedEnvReferences(QString value, const Utils::Environment &env);

// The macro probe's source and its output: probeOutput := { line "\n" },
// where a line "V<name>=<value>[\r]" becomes "#define <name> <value>".
QByteArray msvcMacroProbeSource();
QByteArray parseMsvcMacroProbeOutput(const QByteArray &output);

} // namespace Internal
} // namespace ProjectExplorer
