#pragma once

#include "toolchainconfigwidget.h"

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace ProjectExplorer {
namespace Internal {

class MsvcToolChain;

// Shows which set-up batch file, with which argument, initialises an MSVC
// compiler; apart from the name there is nothing to edit.
class MsvcToolChainConfigWidget : public ToolChainConfigWidget
{
    Q_OBJECT

public:
    explicit MsvcToolChainConfigWidget(MsvcToolChain *tc);

protected:
    void applyImpl() override {}
    void discardImpl() override { setFromToolChain(); }
    bool isDirtyImpl() const override { return false; }
    void makeReadOnlyImpl() override {}

private:
    void setFromToolChain();

    QLabel *m_varsBatDisplayLabel;
};

} // namespace Internal
} // namespace ProjectExplorer
