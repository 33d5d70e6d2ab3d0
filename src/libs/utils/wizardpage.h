#pragma once

#include "utils_global.h"

#include <QSet>
#include <QWizardPage>

namespace Utils {

// Page base that registers its fields under a name and tells its Wizard.
class ORBELIN_UTILS_EXPORT WizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit WizardPage(QWidget *parent = nullptr);

    virtual void addedToWizard();

    // Hooks for pages that want to take over the wizard's reject and accept
    // handling; the base takes neither.
    virtual bool handleReject();
    virtual bool handleAccept();

    void registerNamedField(const QString &name, QWidget *widget,
                            const char *property = nullptr,
                            const char *changedSignal = nullptr);

signals:
    // A page can report an error that the wizard should show.
    void reportError(const QString &errorMessage);

private:
    QSet<QString> m_toRegister;
};

} // namespace Utils
