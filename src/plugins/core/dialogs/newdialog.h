#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

namespace Core {

class IWizardFactory;

namespace Internal {

// The window in which the user picks a template for a new file or project.
// At most one exists; it deletes itself when closed.
class NewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewDialog(QWidget *parent);
    ~NewDialog() override;

    void setWizardFactories(QList<IWizardFactory *> factories, const QString &defaultLocation,
                            const QVariantMap &extraVariables);
    void showDialog();

    static bool isRunning();

private:
    QList<IWizardFactory *> m_factories;
    QString m_defaultLocation;
    QVariantMap m_extraVariables;
};

} // namespace Internal
} // namespace Core
