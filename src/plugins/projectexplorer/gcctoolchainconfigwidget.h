#pragma once

#include "toolchainconfigwidget.h"

#include <QByteArray>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace Utils { class PathChooser; }

namespace ProjectExplorer {

class AbiWidget;
class GccToolChain;

namespace Internal {

// The editor of a GCC-family chain. Probes the compiler as its path or code
// generation flags change, so that the ABI row offers what it produces.
class GccToolChainConfigWidget : public ToolChainConfigWidget
{
    Q_OBJECT

public:
    explicit GccToolChainConfigWidget(GccToolChain *tc);

protected:
    void applyImpl() override;
    void discardImpl() override { setFromToolchain(); }
    bool isDirtyImpl() const override;
    void makeReadOnlyImpl() override;

private slots:
    void handleCompilerCommandChange();
    void handlePlatformCodeGenFlagsChange();
    void handlePlatformLinkerFlagsChange();

private:
    void setFromToolchain();
    GccToolChain *gccToolChain() const;

    Utils::PathChooser *m_compilerCommand;
    QLineEdit *m_platformCodeGenFlagsLineEdit = nullptr;
    QLineEdit *m_platformLinkerFlagsLineEdit = nullptr;
    AbiWidget *m_abiWidget;

    bool m_isReadOnly = false;
    QByteArray m_macros;
};

} // namespace Internal
} // namespace ProjectExplorer
