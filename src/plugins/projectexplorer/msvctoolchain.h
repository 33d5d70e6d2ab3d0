/*
 * Declares the MSVC tool chain, its factory and the free functions that find installations. The
 * factory's autoDetect() obtains VisualStudioInstallation records from detectVisualStudio(),
 * checks their platforms with hostSupportsPlatform() and vcVarsBatFor(), and names and classifies
 * the tool chains with generateDisplayName() and findAbiOfMsvc().
 */
#pragma once

#include "abstractmsvctoolchain.h"
#include "toolchainfactory.h"

#include <QCoreApplication>

#include <utils/hostosinfo.h>

namespace ProjectExplorer {
namespace Internal {

class WindowsRegistry;

// One set-up batch file of a Windows SDK, a Visual Studio installation or the
// Build Tools, with the argument that picks one host/target platform.
class MsvcToolChain : public AbstractMsvcToolChain
{
    Q_DECLARE_TR_FUNCTIONS(ProjectExplorer::Internal::MsvcToolChain)

public:
    // Decides how findAbiOfMsvc() reads a version: that of an SDK is first translated into a
    // compiler version.
    enum Type { WindowsSDK, VS };
    // A pair reads host_target, so x86_arm runs on x86 and builds for ARM; a single name is both.
    // The numbers are not saved, only the argument text.
    enum Platform {
        x86, amd64, x86_amd64, ia64, x86_ia64, arm, x86_arm, amd64_arm, amd64_x86,
        x86_arm64, amd64_arm64, arm64, arm64_x86, arm64_amd64
    };

    MsvcToolChain(const QString &name, const Abi &abi, const QString &varsBat,
                  const QString &varsBatArg, Detection d = ManualDetection);
    MsvcToolChain();
    MsvcToolChain(const MsvcToolChain &other) = default;

    QString typeDisplayName() const override;
    bool isValid() const override;
    bool operator==(const ToolChain &other) const override;
    ToolChainConfigWidget *configurationWidget() override;
    ToolChain *clone() const override;
    QVariantMap toMap() const override;
    bool fromMap(const QVariantMap &data) override;

    QString varsBatArg() const { return m_varsBatArg; }

    static QString platformName(Platform platform);

protected:
    Utils::Environment readEnvironmentSetting(const Utils::Environment &env) const override;
    QByteArray msvcPredefinedMacros(const QStringList &cxxflags,
                                    const Utils::Environment &env) const override;

private:
    // "/x64" for an SDK or "amd64" for Visual Studio, for instance. Takes part in operator==.
    QString m_varsBatArg;
};

// One found Visual Studio; version 0 means none was found.
class VisualStudioInstallation
{
public:
    QString vsName;
    // The major number, 15 for "15.9.1"; from 15 on the new folder layout applies.
    int version = 0;
    QString path;
    // Folder of the scripts, without a slash at the end, as vcVarsBatFor() adds one.
    QString vcVarsPath;
    QString vcVarsAll;
};

QString vcVarsBatFor(const QString &baseFolder, MsvcToolChain::Platform platform,
                     bool newLayout);
// The host is a parameter, so the answer can be had for another machine than this one.
bool hostSupportsPlatform(MsvcToolChain::Platform platform,
                          Utils::HostOsInfo::HostArchitecture host
                          = Utils::HostOsInfo::hostArchitecture());
Abi findAbiOfMsvc(MsvcToolChain::Type type, MsvcToolChain::Platform platform,
                  const QString &version);
QString generateDisplayName(const QString &name, MsvcToolChain::Type type,
                            MsvcToolChain::Platform platform);

// "ProgramFiles(x86)" of this process, with forward slashes.
QString windowsProgramFilesDir();
VisualStudioInstallation installationFromPathAndVersion(const QString &installationPath,
                                                        int version);
// vswhereOutput := "[" { installation object } "]", in the locator's order.
QList<VisualStudioInstallation> parseVsWhereOutput(const QByteArray &output);
QList<VisualStudioInstallation> detectVisualStudio(const WindowsRegistry &registry);

class MsvcToolChainFactory : public ToolChainFactory
{
    Q_OBJECT

public:
    MsvcToolChainFactory();

    QList<ToolChain *> autoDetect(const QList<ToolChain *> &alreadyKnown) override;
    bool canCreate() override;
    ToolChain *create() override;
    bool canRestore(const QVariantMap &data) override;
    // Returns null if the data lacks a script or a valid ABI.
    ToolChain *restore(const QVariantMap &data) override;
};

} // namespace Internal
} // namespace ProjectExplorer
