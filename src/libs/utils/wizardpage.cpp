/*
 * Collects field names until the page has a Wizard, then passes them on; QWizardPage does the
 * actual field registration.
 */
#include "wizardpage.h"

#include "wizard.h"

namespace Utils {

WizardPage::WizardPage(QWidget *parent)
    : QWizardPage(parent)
{
}

void WizardPage::addedToWizard()
{
    auto wiz = qobject_cast<Wizard *>(wizard());
    if (!wiz)
        return;

    for (const QString &name : qAsConst(m_toRegister))
        wiz->addFieldName(name);
    // Cleared so that adding the page again does not report a name twice.
    m_toRegister.clear();
}

bool WizardPage::handleReject()
{
    return false;
}

bool WizardPage::handleAccept()
{
    return false;
}

void WizardPage::registerNamedField(const QString &name, QWidget *widget,
                                    const char *property, const char *changedSignal)
{
    // Before the page is added, wizard() is null and the name has to wait.
    if (auto wiz = qobject_cast<Wizard *>(wizard()))
        wiz->addFieldName(name);
    else
        m_toRegister.insert(name);

    registerField(name, widget, property, changedSignal);
}

} // namespace Utils
