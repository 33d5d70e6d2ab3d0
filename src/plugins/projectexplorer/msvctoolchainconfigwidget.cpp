/*
 * Fills a tool chain page with the compiler's name and the command line that sets up its
 * environment. The constructor builds the rows and then calls setFromToolChain(), which discarding
 * also calls, so the text is put together in one place.
 */
#include "msvctoolchainconfigwidget.h"

#include "msvctoolchain.h"

#include <utils/orbassert.h>

#include <QDir>
#include <QFormLayout>
#include <QLabel>

namespace ProjectExplorer {
namespace Internal {

MsvcToolChainConfigWidget::MsvcToolChainConfigWidget(MsvcToolChain *tc)
    : ToolChainConfigWidget(tc)
    , m_varsBatDisplayLabel(new QLabel(this))
{
    // Names and paths come from settings and the registry: never markup or links.
    auto nameLabel = new QLabel(tc->displayName());
    nameLabel->setTextFormat(Qt::PlainText);
    m_mainLayout->addRow(nameLabel);
    m_varsBatDisplayLabel->setTextFormat(Qt::PlainText);
    m_varsBatDisplayLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_mainLayout->addRow(tr("Initialization:"), m_varsBatDisplayLabel);
    addErrorLabel();
    setFromToolChain();
}

void MsvcToolChainConfigWidget::setFromToolChain()
{
    const auto tc = static_cast<const MsvcToolChain *>(toolChain());
    ORB_ASSERT(tc, return);
    QString text = QDir::toNativeSeparators(tc->varsBat());
    // An argument follows the path after a space, as in C:\tools\setup.bat x64; with none, the
    // path stands alone.
    if (!tc->varsBatArg().isEmpty())
        text += QLatin1Char(' ') + tc->varsBatArg();
    m_varsBatDisplayLabel->setText(text);
}

} // namespace Internal
} // namespace ProjectExplorer
