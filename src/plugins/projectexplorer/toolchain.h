#pragma once

#include "task.h"

#include "abi.h"
#include "headerpath.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <core/id.h>
#include <utils/fileutils.h>

namespace Utils { class Environment; }

namespace ProjectExplorer {

namespace Internal { class ToolChainPrivate; }

class IOutputParser;
class Kit;
class ToolChainConfigWidget;

// A compiler with the settings it is run with. Not a QObject: changes are
// announced through the tool chain manager, which owns registered ones.
class ToolChain
{
public:
    enum Detection {
        ManualDetection,
        AutoDetection,
        AutoDetectionFromSettings
    };

    enum CompilerFlag {
        NoFlags = 0,
        StandardCxx11 = 0x1,
        StandardC99 = 0x2,
        StandardC11 = 0x4,
        GnuExtensions = 0x8,
        MicrosoftExtensions = 0x10,
        BorlandExtensions = 0x20,
        OpenMP = 0x40,
        // 0x80 stays free: the code model reads it as its Objective-C flag.
        StandardCxx14 = 0x100,
        StandardCxx17 = 0x200,
        StandardCxx98 = 0x400
    };
    Q_DECLARE_FLAGS(CompilerFlags, CompilerFlag)

    // One bit per warning category.
    enum WarningFlag {
        WarningsDefault = 0,
        WarningsAsErrors = 1 << 0,
        WarningsAll = 1 << 1,
        WarningsExtra = 1 << 2,
        WarnUnusedLocals = 1 << 3,
        WarnUnusedParams = 1 << 4,
        WarnUnusedFunctions = 1 << 5,
        WarnUnusedResult = 1 << 6,
        WarnUnusedValue = 1 << 7,
        WarnDocumentation = 1 << 8,
        WarnUninitializedVars = 1 << 9,
        WarnHiddenLocals = 1 << 10,
        WarnUnknownPragma = 1 << 11,
        WarnDeprecated = 1 << 12,
        WarnSignedComparison = 1 << 13,
        WarnIgnoredQualifiers = 1 << 14,
        WarnOverloadedVirtual = 1 << 15,
        WarnEffectiveCxx = 1 << 16,
        WarnNonVirtualDestructor = 1 << 17
    };
    Q_DECLARE_FLAGS(WarningFlags, WarningFlag)

    virtual ~ToolChain();

    QByteArray id() const;
    Core::Id typeId() const;
    Detection detection() const;
    bool isAutoDetected() const;

    QString displayName() const;
    void setDisplayName(const QString &name);
    // For the manager only.
    void setDetection(Detection d);

    virtual QString version() const;
    virtual Utils::FileNameList suggestedMkspecList() const;
    virtual Utils::FileName suggestedDebugger() const;
    virtual QString typeDisplayName() const = 0;
    virtual Abi targetAbi() const = 0;
    virtual bool isValid() const = 0;
    virtual QByteArray predefinedMacros(const QStringList &cxxflags) const = 0;
    virtual CompilerFlags compilerFlags(const QStringList &cxxflags) const = 0;
    virtual WarningFlags warningFlags(const QStringList &cflags) const = 0;
    virtual QList<HeaderPath> systemHeaderPaths(const QStringList &cxxflags,
                                                const Utils::FileName &sysRoot) const = 0;
    virtual void addToEnvironment(Utils::Environment &env) const = 0;
    virtual QString makeCommand(const Utils::Environment &env) const = 0;
    virtual Utils::FileName compilerCommand() const = 0;
    // The caller owns the parser.
    virtual IOutputParser *outputParser() const = 0;
    virtual bool operator==(const ToolChain &other) const;
    // The caller owns the widget.
    virtual ToolChainConfigWidget *configurationWidget() = 0;
    virtual bool canClone() const;
    virtual ToolChain *clone() const = 0;
    virtual QVariantMap toMap() const;
    virtual QList<Task> validateKit(const Kit *k) const;

protected:
    ToolChain(Core::Id typeId, Detection d);
    // A clone: new id, manual, "Clone of" the source's name.
    explicit ToolChain(const ToolChain &other);

    // Subclasses call this after any change of their data.
    void toolChainUpdated();
    virtual bool fromMap(const QVariantMap &data);

private:
    ToolChain &operator=(const ToolChain &) = delete;

    Internal::ToolChainPrivate *const d;

    friend class ToolChainFactory;
};

} // namespace ProjectExplorer

Q_DECLARE_OPERATORS_FOR_FLAGS(ProjectExplorer::ToolChain::CompilerFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProjectExplorer::ToolChain::WarningFlags)
