#include "newdialog.h"

#include <core/icore.h>

#include <utils/orbassert.h>

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace Core {
namespace Internal {

static bool m_isRunning = false;

NewDialog::NewDialog(QWidget *parent)
    : QDialog(parent)
{
    ORB_CHECK(!m_isRunning);
    m_isRunning = true;
    setAttribute(Qt::WA_DeleteOnClose);
    ICore::registerWindow(this, Context("Core.NewDialog"));

    auto buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(buttonBox);
}

NewDialog::~NewDialog()
{
    // ICore follows the flag through this dialog's destroyed() signal.
    m_isRunning = false;
}

void NewDialog::setWizardFactories(QList<IWizardFactory *> factories,
                                   const QString &defaultLocation,
                                   const QVariantMap &extraVariables)
{
    m_factories = factories;
    m_defaultLocation = defaultLocation;
    m_extraVariables = extraVariables;
}

void NewDialog::showDialog()
{
    show();
}

bool NewDialog::isRunning()
{
    return m_isRunning;
}

} // namespace Internal
} // namespace Core
