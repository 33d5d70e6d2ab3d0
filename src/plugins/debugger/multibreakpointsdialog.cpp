/*
 * Builds a small form for values meant for several breakpoints and hands them out through plain
 * getters and setters. The widgets hold the only copy of each value, so a caller fills them before
 * showing the dialog and reads them after it was accepted; no breakpoint is touched here.
 */
#include "multibreakpointsdialog.h"

#include "debuggercapabilities.h"
#include "debuggerengine.h"
#include "debuggerservices.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace Debugger::Internal {

MultiBreakPointsDialog::MultiBreakPointsDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Edit Breakpoint Properties"));

    m_lineEditCondition = new QLineEdit(this);
    m_spinBoxIgnoreCount = new QSpinBox(this);
    m_spinBoxIgnoreCount->setMinimum(0);
    // A spin box goes up to 99 by default, so without this a count of 500 would be cut to 99.
    m_spinBoxIgnoreCount->setMaximum(INT_MAX);
    m_lineEditThreadSpec = new QLineEdit(this);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto formLayout = new QFormLayout;
    const DebuggerEngine *engine = currentEngine();
    // Without an engine the row is left out too. The edit must then be hidden, as a child widget
    // in no layout would be drawn over the form.
    if (engine && engine->hasCapability(BreakpointConditionCapability))
        formLayout->addRow(tr("&Condition:"), m_lineEditCondition);
    else
        m_lineEditCondition->hide();
    formLayout->addRow(tr("&Ignore count:"), m_spinBoxIgnoreCount);
    formLayout->addRow(tr("&Threads:"), m_lineEditThreadSpec);

    auto verticalLayout = new QVBoxLayout(this);
    verticalLayout->addLayout(formLayout);
    verticalLayout->addWidget(m_buttonBox);
}

QString MultiBreakPointsDialog::condition() const
{
    return m_lineEditCondition->text();
}

int MultiBreakPointsDialog::ignoreCount() const
{
    return m_spinBoxIgnoreCount->value();
}

QString MultiBreakPointsDialog::threadSpec() const
{
    return m_lineEditThreadSpec->text();
}

void MultiBreakPointsDialog::setCondition(const QString &condition)
{
    m_lineEditCondition->setText(condition);
}

void MultiBreakPointsDialog::setIgnoreCount(int ignoreCount)
{
    // The spin box clamps to its range, so -1 becomes 0.
    m_spinBoxIgnoreCount->setValue(ignoreCount);
}

void MultiBreakPointsDialog::setThreadSpec(const QString &threadSpec)
{
    m_lineEditThreadSpec->setText(threadSpec);
}

} // namespace Debugger::Internal
