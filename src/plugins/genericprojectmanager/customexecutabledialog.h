#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
QT_END_NAMESPACE

namespace GenericProjectManager {

class CustomExecutableRunConfiguration;

namespace Internal {

class CustomExecutableConfigurationWidget;

// Asks for the program when an unconfigured custom executable is run; the
// run configuration changes only on OK.
class CustomExecutableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CustomExecutableDialog(CustomExecutableRunConfiguration *rc,
                                    QWidget *parent = nullptr);

    void accept() override;

private slots:
    void changed();

private:
    CustomExecutableConfigurationWidget *m_widget;
    QDialogButtonBox *m_buttons;
};

} // namespace Internal
} // namespace GenericProjectManager
