/*
 * Edits the compiler path, flags and ABI of one tool chain. setFromToolchain() copies the chain
 * into the fields, applyImpl() copies them back, and isDirtyImpl() compares the two sides. Between
 * these, a new path or new code generation flags lead to a probe in handleCompilerCommandChange(),
 * which refills the ABI row and leaves the macros it found in m_macros, for applyImpl() to hand to
 * the chain's cache.
 */
#include "gcctoolchainconfigwidget.h"

#include "abiwidget.h"
#include "gcctoolchain.h"

#include <utils/environment.h>
#include <utils/hostosinfo.h>
#include <utils/orbassert.h>
#include <utils/orbprocess.h>
#include <utils/pathchooser.h>

#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>

using namespace Utils;

namespace ProjectExplorer {
namespace Internal {

// The fields and isDirtyImpl() must both go through this one form, or an untouched field would
// compare as changed.
static QString joinFlags(const QStringList &flags)
{
    return OrbProcess::joinArgs(flags, HostOsInfo::hostOs());
}

GccToolChainConfigWidget::GccToolChainConfigWidget(GccToolChain *tc) :
    ToolChainConfigWidget(tc),
    m_compilerCommand(new PathChooser),
    m_abiWidget(new AbiWidget)
{
    ORB_ASSERT(tc, return);

    m_compilerCommand->setExpectedKind(PathChooser::ExistingCommand);
    m_compilerCommand->setCommandVersionArguments(QStringList(QLatin1String("--version")));
    m_compilerCommand->setHistoryCompleter(QLatin1String("PE.Gcc.Command.History"));

    m_mainLayout->addRow(tr("&Compiler path:"), m_compilerCommand);
    m_platformCodeGenFlagsLineEdit = new QLineEdit(this);
    m_platformCodeGenFlagsLineEdit->setText(joinFlags(tc->platformCodeGenFlags()));
    m_mainLayout->addRow(tr("Platform codegen flags:"), m_platformCodeGenFlagsLineEdit);
    m_platformLinkerFlagsLineEdit = new QLineEdit(this);
    m_platformLinkerFlagsLineEdit->setText(joinFlags(tc->platformLinkerFlags()));
    m_mainLayout->addRow(tr("Platform linker flags:"), m_platformLinkerFlagsLineEdit);
    m_mainLayout->addRow(tr("&ABI:"), m_abiWidget);

    m_abiWidget->setEnabled(false);
    addErrorLabel();

    // Filled before the connections are made, so that merely opening the editor neither runs the
    // compiler nor reports a change.
    setFromToolchain();

    connect(m_compilerCommand, &PathChooser::rawPathChanged,
            this, &GccToolChainConfigWidget::handleCompilerCommandChange);
    connect(m_platformCodeGenFlagsLineEdit, &QLineEdit::editingFinished,
            this, &GccToolChainConfigWidget::handlePlatformCodeGenFlagsChange);
    connect(m_platformLinkerFlagsLineEdit, &QLineEdit::editingFinished,
            this, &GccToolChainConfigWidget::handlePlatformLinkerFlagsChange);
    connect(m_abiWidget, &AbiWidget::abiChanged, this, &ToolChainConfigWidget::dirty);
}

GccToolChain *GccToolChainConfigWidget::gccToolChain() const
{
    return static_cast<GccToolChain *>(toolChain());
}

void GccToolChainConfigWidget::applyImpl()
{
    GccToolChain *tc = gccToolChain();
    ORB_ASSERT(tc, return);
    if (tc->isAutoDetected())
        return;

    // The name is read first and written back after the compiler and ABI, so that it stays
    // whatever those setters do to it.
    const QString displayName = tc->displayName();
    tc->setCompilerCommand(m_compilerCommand->fileName());
    tc->setSupportedAbis(m_abiWidget->supportedAbis());
    tc->setTargetAbi(m_abiWidget->currentAbi());
    tc->setDisplayName(displayName);
    tc->setPlatformCodeGenFlags(splitFlags(m_platformCodeGenFlagsLineEdit->text()));
    tc->setPlatformLinkerFlags(splitFlags(m_platformLinkerFlagsLineEdit->text()));

    // Null until a probe has run; without one there is nothing to cache. The macros are filed
    // under the flags just stored, since flags such as -m32 change what the compiler predefines.
    if (m_macros.isNull())
        return;
    tc->addMacrosToCache(tc->platformCodeGenFlags(), m_macros);
}

void GccToolChainConfigWidget::setFromToolchain()
{
    // This silences only the widget's own signals, dirty() above all; the child widgets still emit
    // theirs. The former state is restored instead of false, so that a caller's own block
    // survives.
    const bool wasBlocked = blockSignals(true);
    GccToolChain *tc = gccToolChain();
    m_compilerCommand->setFileName(tc->compilerCommand());
    m_platformCodeGenFlagsLineEdit->setText(joinFlags(tc->platformCodeGenFlags()));
    m_platformLinkerFlagsLineEdit->setText(joinFlags(tc->platformLinkerFlags()));
    // Set after the path, so that the chain's stored ABIs replace whatever a probe started by the
    // path change put there.
    m_abiWidget->setAbis(tc->supportedAbis(), tc->targetAbi());
    if (!m_isReadOnly && !m_compilerCommand->path().isEmpty())
        m_abiWidget->setEnabled(true);
    blockSignals(wasBlocked);
}

bool GccToolChainConfigWidget::isDirtyImpl() const
{
    GccToolChain *tc = gccToolChain();
    ORB_ASSERT(tc, return false);
    return m_compilerCommand->fileName() != tc->compilerCommand()
            || m_platformCodeGenFlagsLineEdit->text() != joinFlags(tc->platformCodeGenFlags())
            || m_platformLinkerFlagsLineEdit->text() != joinFlags(tc->platformLinkerFlags())
            || m_abiWidget->currentAbi() != tc->targetAbi();
}

void GccToolChainConfigWidget::makeReadOnlyImpl()
{
    m_compilerCommand->setReadOnly(true);
    m_abiWidget->setEnabled(false);
    m_platformCodeGenFlagsLineEdit->setEnabled(false);
    m_platformLinkerFlagsLineEdit->setEnabled(false);
    // Remembered for setFromToolchain(), which would otherwise enable the ABI row again on a
    // discard.
    m_isReadOnly = true;
}

void GccToolChainConfigWidget::handleCompilerCommandChange()
{
    const Abi currentAbi = m_abiWidget->currentAbi();
    const bool customAbi = m_abiWidget->isCustomAbi();
    const FileName path = m_compilerCommand->fileName();
    QList<Abi> abiList;

    const QFileInfo fi = path.toFileInfo();
    // A folder can carry the executable bit too, hence the separate test for a file.
    const bool haveCompiler = !path.isEmpty() && fi.isExecutable() && fi.isFile();
    if (haveCompiler) {
        Environment env = Environment::systemEnvironment();
        addCompilerDirToPath(path, env);
        const QStringList flags = splitFlags(m_platformCodeGenFlagsLineEdit->text());
        // The flags in the field take part in the probe, not the chain's stored ones: with -m32 an
        // x86-64 GCC predefines other macros, and these are passed on to probeAbis().
        m_macros = probePredefinedMacros(path, macroProbeOptions() + flags, env.toStringList());
        abiList = probeAbis(path, env.toStringList(), m_macros, flags);
    }
    m_abiWidget->setEnabled(haveCompiler);

    // Keep a custom or still-offered ABI; else the widget picks one itself.
    const Abi toSelect = (customAbi || abiList.contains(currentAbi)) ? currentAbi : Abi();
    // Without a usable compiler the list is empty: a custom ABI is still kept, any other gives way
    // to Abi().
    m_abiWidget->setAbis(abiList, toSelect);
    emit dirty();
}

void GccToolChainConfigWidget::handlePlatformCodeGenFlagsChange()
{
    const QString text = m_platformCodeGenFlagsLineEdit->text();
    const QString normalized = joinFlags(splitFlags(text));
    if (text == normalized)
        handleCompilerCommandChange();
    else
        m_platformCodeGenFlagsLineEdit->setText(normalized);
}

void GccToolChainConfigWidget::handlePlatformLinkerFlagsChange()
{
    const QString text = m_platformLinkerFlagsLineEdit->text();
    const QString normalized = joinFlags(splitFlags(text));
    // The probes never read linker flags, so a change here needs no new run of the compiler.
    if (text == normalized)
        emit dirty();
    else
        m_platformLinkerFlagsLineEdit->setText(normalized);
}

} // namespace Internal
} // namespace ProjectExplorer
