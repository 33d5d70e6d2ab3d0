#include "customexecutabledialog.h"

#include "customexecutableconfigurationwidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace GenericProjectManager::Internal {

CustomExecutableDialog::CustomExecutableDialog(CustomExecutableRunConfiguration *rc,
                                               QWidget *parent)
    : QDialog(parent),
      m_widget(new CustomExecutableConfigurationWidget(
              rc, CustomExecutableConfigurationWidget::DelayedApply)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto label = new QLabel(tr("Could not find the executable, please specify one."));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(m_widget);

    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CustomExecutableDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    connect(m_widget, &CustomExecutableConfigurationWidget::validChanged,
            this, &CustomExecutableDialog::changed);
}

void CustomExecutableDialog::accept()
{
    m_widget->apply();
    QDialog::accept();
}

void CustomExecutableDialog::changed()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_widget->isValid());
}

} // namespace GenericProjectManager::Internal
