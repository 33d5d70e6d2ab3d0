#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;
QT_END_NAMESPACE

namespace Debugger::Internal {

// Edits the condition, ignore count and thread of several breakpoints at
// once. Without condition support in the current engine the condition row is
// not shown, but its edit still carries the value written back.
class MultiBreakPointsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MultiBreakPointsDialog(QWidget *parent = nullptr);

    QString condition() const;
    int ignoreCount() const;
    QString threadSpec() const;

    void setCondition(const QString &condition);
    void setIgnoreCount(int ignoreCount);
    void setThreadSpec(const QString &threadSpec);

private:
    QLineEdit *m_lineEditCondition;
    QSpinBox *m_spinBoxIgnoreCount;
    QLineEdit *m_lineEditThreadSpec;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Debugger::Internal
